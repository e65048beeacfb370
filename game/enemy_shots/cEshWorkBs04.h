#pragma once
// The seven projectiles of boss 04's heads: an energy ball that charges in
// the mouth and flies at the player; a fireball thrown in a parabola onto a
// point, where it becomes a fire pillar; a gravity ball drifting across the
// arena, tied to the head by a beam of chained segments that knock the
// player up; the segments themselves; a special attack that drags a ball
// across the arena, dashes at the player three times and lands in rows of
// growing fire pillars; and those pillars. Every shot keeps a weak link to
// its master and ends when the master has ended or run out of hit points;
// a master that is not a boss-04 head reads as a head in none of its
// actions.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshBs04Head;

class cEshWorkBs04 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkBs04)
 public:
  using SPtr = QelTSharedPointer<cEshWorkBs04>;

  enum Kind : int32_t {
    kEnergy = 0,
    kFire = 1,
    kGravity = 2,
    kBeam = 3,
    kSpecial = 4,
    kPillarLeft = 5,
    kPillarRight = 6,
  };
  enum PillarSize : int32_t { kSmall = 0, kMiddle = 1, kLarge = 2 };
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21, kChargeLayer = 18, kPillarLayer = 16;
  static constexpr uint32_t kWorkDef = 22;
  static constexpr const char* kPackage = "Bs04_01.osb";
  static constexpr uint32_t kBoxAttribute = 0x80010000u;
  static constexpr float kMoveLimit = 16.0f;
  static constexpr float kGravityAccel = -0.375f;
  static constexpr float kShotSpeed = 5.0f;
  static constexpr float kChargeBase = 90.0f, kChargeStep = 50.0f;
  static constexpr float kMinUpAngle = 120.0f, kMaxDownAngle = -100.0f;
  static constexpr float kSegmentLength = 31.0f, kShortestBeam = 16.0f;
  static constexpr float kWallReach = 640.0f;
  static constexpr float kPillarHold = 180.0f, kNextPillar = 30.0f, kSpecialPillarGap = 40.0f;
  static constexpr float kRestAtArrival = 60.0f, kDashFrames = 70.0f;
  static constexpr int32_t kDashes = 3;
  static constexpr float kSortAbove = 100.0f, kBeamSortAbove = 200.0f;
  static constexpr uint32_t kSubActionPriority = 144;
  static constexpr uint32_t kChargeSound = 0x79d53b05u, kReleaseSound = 0x72c0c09eu, kThrowSound = 0x864f441du,
                            kPillarSound = 0xf6f956d3u, kHumSound = 0x6b3795c9u, kVanishSound = 0x16fc9863u;

  cEshWorkBs04() : cEshWorkBs04(0, 0, 0, 0) {}
  cEshWorkBs04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWorkBs04() override;

  static cEshWorkBs04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot of the kind with parameter b (both stored from bytes) at the
  // position, linked to the master (none for null), in scene task group 7;
  // null when no scene has that group. The fireball lands on the target.
  static cEshWorkBs04* create(cWork* master, int32_t kind, int32_t b, const QelVec3& position,
                              const QelVec3& target, int32_t userWord);

  // Whether the gravity ball's drift is over (by its pattern b).
  bool isGravityDone();
  // The first live gravity ball that is not this one, or null.
  cEshWorkBs04* findOtherGravityBall();
  // The x of the first wall within 640 pixels to the right of the point.
  float findWallRight(const QelVec3& from);

  bool isTriggerContact(const QelHitContact& contact) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionEnergy(QEL_CO_PARAMS);
  bool coActionFire(QEL_CO_PARAMS);
  bool coActionGravity(QEL_CO_PARAMS);
  bool coSubGravityBootBeam(QEL_CO_PARAMS);
  bool coActionBeam(QEL_CO_PARAMS);
  bool coActionSpecial(QEL_CO_PARAMS);
  bool coActionFirePillar(QEL_CO_PARAMS);
  bool coSubBootNextFirePillar(QEL_CO_PARAMS);

  cObjSeq mSeq;
  cEshMasterLink mMasterLink;
  QelVec3 mTargetPos;
  uint8_t mArrived = 0;

 private:
  int32_t kind() const { return mCreateArgs[0]; }
  int32_t param() const { return mCreateArgs[1]; }
  bool isMasterAlive() const;
  // The master as a boss-04 head, null when it is gone or another work.
  cEshBs04Head* head() const;
  // The head's current action; -1 without a head.
  int32_t headAction() const;
  bool isHeadHolding() const;
  void sortAboveHead(float above);
  void playShotSound(uint32_t label);
  // Waits for the main sequence's track to play out.
  bool trackDone() const { return mSeq.hasPlayedOut(); }
  // Constant motion of 5 pixels a frame toward the point.
  void dashToward(const QelVec3& point);
};
