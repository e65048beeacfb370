#pragma once
// Gimmick 21: the flower walker, a moving platform. It waits half buried
// with the flower on its head (a solid body) showing; once the player has
// stood on it for 30 frames it rises 64 pixels and walks at 1.5 pixels a
// frame, hops up steps one tile high, turns round at walls (or, with spawn
// parameter 1 = 1, stands before them) and sinks back when the player has
// been off it for 60 frames. A fresh hit of attack type 13 makes it jump 80
// pixels high. Its front flower is drawn in front of a rider.
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork21 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork21)
 public:
  using SPtr = QelTSharedPointer<cGmkWork21>;
  static constexpr uint32_t kWorkDef = 18;
  static constexpr uint32_t kAttackTypeJump = 13;
  static constexpr float kWalkSpeed = 1.5f;
  static constexpr float kRideFrames = 30.0f, kOffFrames = 60.0f;
  static constexpr float kStepHeight = 32.0f, kStepFrames = 30.0f;
  static constexpr float kHitJumpHeight = 80.0f, kHitJumpFrames = 60.0f;
  static constexpr float kWaitOffset = -16.0f;
  static constexpr int32_t kFlowerLayer = 15, kRiddenFlowerLayer = 27;
  static constexpr uint32_t kRiseSound = 0xD7B120C4, kLandSound = 0xCD3278C4, kJumpSound = 0xA16B7839,
                            kSinkSound = 0x70493B1B, kWalkSound = 0x4D43792F;
  // The controller's wall bits: tile walls and pushing bodies either way.
  static constexpr uint32_t kWallBits = 0x33;
  enum Look : int32_t { kWaiting, kRising, kWalking, kStanding, kJumping, kLanding, kSinking };

  // A body-offset table: the offset the entry step starts from, then the
  // offsets and the timer values at which they are reached.
  struct OffsetSteps {
    float entryFrom;
    const float* offsets;
    const float* times;
    int32_t count;
  };

  struct QelCoArgscoActionJump : QelTask::QelCoArgs {
    QelCoArgscoActionJump(float h, float d) : height(h), duration(d) {}
    float height, duration;
  };
  struct QelCoArgscoBodySteps : QelTask::QelCoArgs {
    explicit QelCoArgscoBodySteps(const OffsetSteps* t) : table(t) {}
    const OffsetSteps* table;
  };

  cGmkWork21() : cGmkWork21(0, 0, 0, 0) {}
  cGmkWork21(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork21() override;

  static cGmkWork21* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Puts the walker on the ground found within 240 pixels below the entry
  // and raises it by 16; without ground it stays at the entry, raised.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // Whether the game's current player rests on the work's solid body: any
  // hit work with a body can ask it.
  static bool isPlayerRiding(cHitWork& carrier);
  bool isPlayerRiding() { return isPlayerRiding(*this); }

  void setupResources();
  void setLook(int32_t look);
  // Moves the body to the offset, the origin the other way, so the body
  // keeps its place on screen.
  void setBodyOffset(float from, float to);
  bool isStepAhead();
  bool checkWall();
  void updateWalkSound();
  void installTopGround();
  float bodyTrackLength() const;

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionExtend(QEL_CO_PARAMS);
  bool coActionWalk(QEL_CO_PARAMS);
  bool coActionStandStay(QEL_CO_PARAMS);
  bool coActionJump(QEL_CO_PARAMS);
  bool coActionLand(QEL_CO_PARAMS);
  bool coActionBuried(QEL_CO_PARAMS);
  // The steps of a table over the body track, then its end.
  bool coBodySteps(QEL_CO_PARAMS);

  cWorkSoundControl mWalkSound;
  cObjSeq mFlowerFrontSeq;
  cObjSeq mFlowerBackSeq;
  cObjSeq mBodySeq;
  bool mTurnPending = false;
  float mBodyOffset = kWaitOffset;
};
