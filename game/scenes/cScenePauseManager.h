#pragma once
// The scene's pause stack: states queued by their controls, applied oldest
// first once per frame. The oldest active state is the one in force; a state
// queued behind it waits, un-applied, until every older entry has ended.
#include <cstdint>
#include <list>

#include "game/flow/cPauseBaseState.h"

class cPauseStackData : public QelObject {
  QEL_DECLARE_DTI(cPauseStackData)
 public:
  using SPtr = QelTSharedPointer<cPauseStackData>;
  cPauseBaseState::SPtr mState;
  // The state's active flag as last applied.
  bool mApplied = false;
};

class cScenePauseManager : public QelObject {
  QEL_DECLARE_DTI(cScenePauseManager)
 public:
  using SPtr = QelTSharedPointer<cScenePauseManager>;

  void pushPause(cPauseBaseState* state);
  // Applies and lifts the queued states; true while a pause is in force.
  bool update();
  // Applies one entry when its state's flag changed; returns the flag.
  bool applyEntry(cPauseStackData& entry);

  uint32_t stackSize() const { return static_cast<uint32_t>(mStack.size()); }
  // Set by the menu pause: the scene's post-update skips the hit work then.
  bool isHitStop() const { return mMenuPaused != 0; }

  std::list<cPauseStackData::SPtr> mStack;
  uint8_t mMenuPaused = 0;
};
