#pragma once
// A pause state: which layer tasks of the running scene stand still while a
// game situation lasts. The scene's pause manager applies the oldest active
// state and lifts it when it ends; after each change it sets every layer's
// time scale from the state's freeze table (0.0 frozen, 1.0 otherwise).
#include <cstdint>
#include <initializer_list>

#include "engine/core/object/QelObject.h"

// Which layers a pause state stops, as bit masks over the layer indexes 0 to
// 31, and whether it empties the hit engine's registrations.
struct cPauseLayerSet {
  uint32_t suspended = 0;
  uint32_t frozen = 0;
  bool clearsHits = false;
};

// The mask of the listed layers.
constexpr uint32_t pauseLayers(std::initializer_list<int> layers) {
  uint32_t mask = 0;
  for (int layer : layers) mask |= 1u << layer;
  return mask;
}
// The mask of layers first to last without the listed ones.
constexpr uint32_t pauseLayerRange(int first, int last, std::initializer_list<int> except = {}) {
  uint32_t mask = 0;
  for (int layer = first; layer <= last; ++layer) mask |= 1u << layer;
  return mask & ~pauseLayers(except);
}

class cPauseBaseState : public QelObject {
  QEL_DECLARE_DTI(cPauseBaseState)
 public:
  using SPtr = QelTSharedPointer<cPauseBaseState>;
  static constexpr int kLayers = 32;

  // on = true pauses; on = false undoes exactly the same writes.
  virtual void apply(bool on) { (void)on; }

  bool mActive = false;
  bool mFreeze[kLayers] = {};

 protected:
  // Sets (on) or clears the suspended flag of the masked layer tasks of the
  // current scene; nothing without a current scene or scene context.
  static void suspendLayers(uint32_t mask, bool on);
  // The common form of apply: suspends and freezes the given layers, then
  // empties the hit engine when the set asks for it (for on and off alike).
  void applyLayers(const cPauseLayerSet& layers, bool on);
};

// The owner of one pause state: starting it queues the state on the current
// scene's pause manager; clearing the state's active flag, or destroying the
// control, ends the pause at the manager's next run.
class cBasePauseControl {
 public:
  virtual ~cBasePauseControl() = default;
};

template <class State>
class cPauseControl : public cBasePauseControl {
 public:
  cPauseControl() : mState(new State) {}
  ~cPauseControl() override { mState->mActive = false; }
  cPauseControl(const cPauseControl&) = delete;
  cPauseControl& operator=(const cPauseControl&) = delete;

  void start() { qelStartPause(mState.get()); }
  State* state() const { return mState.get(); }

 private:
  QelTSharedPointer<State> mState;
};

// Queues the state on the current scene's pause manager unless it is
// active already, then marks it active.
void qelStartPause(cPauseBaseState* state);

// The pause of a room-to-room camera move: the stage and its actors stop,
// the player and the camera go on.
class cPauseAreaMoveState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseAreaMoveState)
 public:
  void apply(bool on) override;
};
