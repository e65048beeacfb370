#pragma once
// The base of the non-player characters that stand in stages and demos: an
// acting work typed as an NPC, standing on the ground, whose sprite follows
// its facing, and which event scripts show, hide, animate and set acting.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cActWork.h"

class QelObjSeq;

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

  // The sprite, a child task of this work (so valid while the work lives);
  // null until setupResource makes it.
  QelObjSeq* mObjSeq = nullptr;
  // The track name used with the sprite.
  QelString mTrackName{"main"};
};
