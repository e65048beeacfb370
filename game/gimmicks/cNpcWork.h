#pragma once
// The base of the non-player characters that stand in stages and demos: an
// acting work typed as an NPC, standing on the ground, whose sprite follows
// its facing, and which event scripts show, hide, animate and set acting.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cActWork.h"


class cNpcWork : public cActWork {
  QEL_DECLARE_DTI(cNpcWork)
 public:
  using SPtr = QelTSharedPointer<cNpcWork>;

  // Event commands of the NPCs; the others go to the acting work.
  enum NpcCommand : int32_t {
    kCmdSetVisible = 5,  // the sprite's visible byte := low byte of a
    kCmdPlayTrack = 6,   // plays the track of hash a, b the restart value
    kCmdSetAction = 7,   // setAction(a)
  };

  cNpcWork() : cNpcWork(0, 0, 0, 0, 0) {}
  // The four creation values go to the acting work, the user word into the
  // task node's user word.
  cNpcWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  static cNpcWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // What every set kind's create function does with its new NPC: the
  // entry's position becomes the position, the base position and the placed
  // position.
  static cNpcWork* placeFromSet(cNpcWork* npc, const QelVec3& pos);

  // Virtual operations, in slot order.
  // Restarts the NPC's action coroutine by number.
  virtual void setAction(int32_t action) { (void)action; }
  // Creates the NPC's sequences and registrations.
  virtual void setupResource() {}
  // Per-frame idle motion.
  virtual void updateIdleMotion() {}

  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coMain(QEL_CO_PARAMS) override;

  // Plays the track on the sprite with the name record and node reset;
  // nothing without a sprite.
  void playTrack(uint32_t trackHash, float restart);
  void playTrack(const char* track) { playTrack(hashName(track), 0.0f); }

  // Registers the NPC for event scripts under the name once the game
  // manager's demo controller exists, looking for it every frame. The name
  // must outlive the NPC (a literal).
  static constexpr uint32_t kDeferredRegisterPriority = 768;
  void registerDemoNameDeferred(const char* name);
  bool coSetRecvDemoMsgEnable(QEL_CO_PARAMS);

  // The sprite, a child task of this work; empty until setupResource makes
  // it, and again once the sequence has ended (anything may end it), when
  // commands 5 and 6 do nothing.
  QelTWeakPointer<QelObjSeq> mObjSeq;
  // The track name used with the sprite.
  QelString mTrackName{"main"};
  const char* mDeferredDemoName = nullptr;

 protected:
  // The action change (switchAction) for a coroutine of the NPC's class.
  // An action that ends by changing to the next hands over within the frame.
  template <class Class>
  void changeAction(bool (Class::*action)(QEL_CO_PARAMS), const char* name) {
    switchAction(static_cast<Coroutine>(action), name);
  }
  // The main sequence of the package on the layer, kept as the NPC's sprite.
  QelObjSeq* createMainSeq(const char* package, int32_t layer);
};
