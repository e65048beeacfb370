#pragma once
// A detached arm of the third boss. Launched, it flies down and out of
// sight and waits ready and invisible; on the boss's command it shows
// itself at the commanded point to punch across a floor level or to sweep
// down the room firing vulcan shells, and goes back to ready when done.
// Player attacks are guarded and push it; counter-type hits get through
// and knock it away, and the second knock-away in one attack sends it out
// of the room.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/bosses/boss03/cBsWork03Common.h"

class cBsWork03;

class cEshBsWork03Arm : public cEmWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshBsWork03Arm)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork03Arm>;
  enum State : int32_t { kStateAppearing = 0, kStateAttacking = 1, kStateReady = 2 };
  enum Command : int32_t { kCommandPunch = 0, kCommandShootDown = 1, kCommandReturn = 2, kCommandNone = 255 };
  enum AttackKind : int32_t { kAttackPunch = 0, kAttackShootDown = 1, kAttackNone = 255 };
  static constexpr uint32_t kCounterAttackType = 10;
  static constexpr int32_t kAttackLayer = 15;
  static constexpr float kLaunchSpeed = 8.0f, kLaunchFrames = 60.0f, kLaunchDepth = 128.0f;
  static constexpr float kPunchReach = 384.0f, kPunchSpeed = 3.6f, kPunchAccel = 0.1125f;
  static constexpr float kBounce = 32.0f, kBounceFrames = 16.0f;
  static constexpr float kGuardRecoil = 0.4f, kGuardPush = 0.03f;
  static constexpr float kBlowDistance = 80.0f, kBlowFrames = 32.0f, kBlowRest = 120.0f;
  static constexpr float kSweepSpeed = 4.0f, kSweepInFrames = 26.0f, kSweepPause = 30.0f;
  static constexpr float kDescent = 1.7f, kSweepFloor = 92.0f, kShotInterval = 8.0f;
  static constexpr float kFall = 0.375f;
  static constexpr uint32_t kSweepEndSound = 0x8BB08D34u, kKnockOutSound = 0xB698FFDDu;
  static constexpr uint32_t kPunchSound1 = 0xB820A21Fu, kPunchSound2 = 0x23704752u, kVulcanLoopSound = 0xB2ED9779u;

  struct QelCoArgsTeleport : QelTask::QelCoArgs {
    explicit QelCoArgsTeleport(bool teleport = true) : teleport(teleport) {}
    bool teleport;
  };
  struct QelCoArgsDirection : QelTask::QelCoArgs {
    explicit QelCoArgsDirection(int8_t direction = 0) : direction(direction) {}
    int8_t direction;
  };
  struct QelCoArgsNone : QelTask::QelCoArgs {};

  cEshBsWork03Arm() : cEshBsWork03Arm(0, 0, 0, 0) {}
  // (0, 0, 0, variant)
  cEshBsWork03Arm(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshBsWork03Arm() override;

  static cEshBsWork03Arm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEshBsWork03Arm* create(const QelVec3& position, int32_t side, cBsWork03* boss, const QelVec3& home,
                                 float floorY, int32_t variant);

  // Idle: ready with no command pending.
  bool isIdle() const { return mCommand == kCommandNone && mState >= kStateReady; }
  // Writes a command; the arm takes it on its next frame.
  void command(int32_t command, const QelVec3& target, bool endAfterReturn);

  const char* getHitParamLabel() override { return "BS03"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool isTargetable() override { return (mHitFlags & kHitEnable) != 0 && !isUntargetable(); }
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionPunch(QEL_CO_PARAMS);
  bool coActionShootDown(QEL_CO_PARAMS);
  bool coActionBlow(QEL_CO_PARAMS);
  bool coActionEndBlow(QEL_CO_PARAMS);
  bool coActionReturnCancel(QEL_CO_PARAMS);
  bool coActionAttackEndAfWait(QEL_CO_PARAMS);
  bool coLoopSePunchAttacknCtrl(QEL_CO_PARAMS);
  bool coLoopSeShootDownAttackCtrl(QEL_CO_PARAMS);

  int32_t variant() const { return clampVariant(mCreateArgs[3]); }
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }

  int32_t mSide = 1;
  int32_t mState = kStateAppearing;
  int32_t mCommand = kCommandNone;
  int32_t mAttackKind = kAttackNone;
  QelVec3 mTarget;
  bool mHitSomething = false;
  bool mHitPlayer = false;
  bool mRecoilOn = false;
  bool mBlowable = false;
  bool mEndAfterReturn = false;
  float mRecoilImpulse[2] = {0.0f, 0.0f};
  float mGuardPush = 0.0f;
  float mRecoilVelX = 0.0f, mRecoilAccX = 0.0f;
  float mRecoilVelY = 0.0f, mRecoilAccY = 0.0f;
  int16_t mBlowCount = 0;
  int8_t mKnockDir = 0;
  float mHomeX = 0.0f;
  float mFloorY = 0.0f;
  QelTWeakPointer<cBsWork03> mOwner;

 private:
  void enter(bool (cEshBsWork03Arm::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args);
  void show(bool on);
  void playTrack(const char* name);
  void setFacingTo(int32_t facing);
  // The damage of the attacker's record for the contact's rectangle; false
  // when the attacker or the record cannot be found.
  bool contactDamage(const QelHitContact& contact, float& damage, QelVec3& toAttacker);
};
