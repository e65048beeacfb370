#pragma once
// The nine projectiles of boss 02, drawn from its package: a rock thrown up
// into the ceiling, rocks that fall and bounce across the arena floor, a
// bomb that lands, swells and bursts into a blast and two flames, flames
// that creep outward along the floor, spikes that ride the boss's legs and
// a railgun bolt aimed at a point. Every shot keeps a weak link to the boss
// and ends the frame after the boss has ended; a kind outside 0 to 8 does
// nothing but wait for that.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkBs02 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkBs02)
 public:
  using SPtr = QelTSharedPointer<cEshWorkBs02>;

  enum Kind : int32_t {
    kRockReady = 0,
    kRockLeft = 1,
    kRockRight = 2,
    kBomb = 3,
    kFlameLeft = 4,
    kFlameRight = 5,
    kSpikeLeft = 6,
    kSpikeRight = 7,
    kRailGun = 8,
  };
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  // The rocks and the bomb are drawn behind the boss.
  static constexpr int32_t kBackLayer = 6;
  static constexpr uint32_t kWorkDef = 20;
  static constexpr const char* kPackage = "Bs02_01.osb";
  static constexpr uint32_t kBoxAttribute = 0x80010000u;
  static constexpr float kMoveLimit = 16.0f;
  static constexpr float kGravity = -0.375f;
  static constexpr float kRockUpSpeed = 10.0f, kRockRollSpeed = 3.0f, kRockFallSpeed = -5.0f;
  static constexpr float kBounceKeep = 0.9f, kLeastBounce = 1.0f;
  // Half the rock's width and the flames' step along the floor.
  static constexpr float kRockHalfWidth = 16.0f, kFlameStep = 16.0f;
  static constexpr float kBombSwell = 60.0f, kBombFuse = 52.0f;
  static constexpr float kBlastRise = 24.0f, kBlastLife = 40.0f;
  static constexpr float kFlameBurn = 20.0f, kFlameSpread = 10.0f;
  static constexpr float kSpikeHold = 240.0f;
  static constexpr uint32_t kBombLandSound = 0x69f8bf53u, kFlameSound = 0xb05c408fu;
  static constexpr uint32_t kSpikeOutSound = 0x261c10a4u, kSpikeInSound = 0x28746b31u;

  cEshWorkBs02() : cEshWorkBs02(0, 0, 0, 0) {}
  cEshWorkBs02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWorkBs02() override;

  static cEshWorkBs02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot of the kind at the position (the spikes take theirs from the
  // boss), linked to the master (none for null), in scene task group 7; null
  // when no scene has that group. Only the railgun reads the target.
  static cEshWorkBs02* create(cWork* master, int32_t kind, const QelVec3& position, const QelVec3& target,
                              int32_t userWord);

  // The arena's x bounds by the master's first creation value (0 or 1);
  // false for a missing master or another index, which is reported once.
  bool getArena(float& left, float& right) const;

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionRockReady(QEL_CO_PARAMS);
  bool coActionRock(QEL_CO_PARAMS);
  bool coActionBomb(QEL_CO_PARAMS);
  bool coActionBombFire(QEL_CO_PARAMS);
  bool coSubBootBombFire(QEL_CO_PARAMS);
  bool coActionSpike(QEL_CO_PARAMS);
  bool coSubSpikeSetPos(QEL_CO_PARAMS);
  bool coActionRailGun(QEL_CO_PARAMS);

  cObjSeq mSeq;
  cEshMasterLink mMasterLink;
  QelVec3 mTargetPos;
  // The bomb's blast while it lives.
  QelTWeakPointer<cWork> mBlast;

 private:
  bool isMasterAlive() const;
  bool hasLanded();
  void playShotSound(uint32_t label);
};
