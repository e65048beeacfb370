#pragma once
// The attackers of gimmick 12's third-boss body. The arm flies off the
// bottom of the view, comes back in the lane the body orders (dropping in
// from above at an x, or from a side edge at a y), punches along it or
// fires a burst of 16 vulcan shells, then flies back up and docks. Guarded
// hits push it back; the first two damaging hits of an attack blow it back
// 80 pixels and the attack resumes, the third or a wall ends the attack.
// An arm whose body is gone after its return began falls out of the view.
// The vulcan shell flies straight at 5 a frame and, guarded, glances off
// at 25 to 35 degrees.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss03/cBsWork03Common.h"

class cGmkWork12;

class cEshGmkWork12Arm : public cEmWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshGmkWork12Arm)
 public:
  using SPtr = QelTSharedPointer<cEshGmkWork12Arm>;
  static constexpr const char* kPackage = "Bs03_01.osb";
  static constexpr int32_t kSceneLayer = 7;
  static constexpr int32_t kNone = 255;
  enum Phase : int32_t { kPhaseLaunched = 0, kPhaseOffScreen = 1, kPhaseEntering = 2, kPhaseAttackOver = 3, kPhaseDocked = 4 };
  enum Command : int32_t { kCmdPunch = 0, kCmdVulcan = 1, kCmdReturn = 2, kCmdEnd = 3 };
  enum Approach : int32_t { kFromTop = 0, kFromSide = 1 };
  static constexpr uint32_t kBreakingAttackType = 10;
  static constexpr float kBlowDistance = 80.0f, kBlowFrames = 32.0f, kBlowRest = 120.0f;
  static constexpr int16_t kBlowsPerAttack = 3;
  static constexpr float kWallShake = 6.0f, kHitShake = 3.0f, kShakeFrames = 30.0f;
  static constexpr int32_t kVulcanShots = 16;
  static constexpr float kVulcanGap = 8.0f;
  static constexpr uint32_t kContactLeftWall = 0x11, kContactRightWall = 0x22;
  static constexpr uint32_t kPunch1Sound = 0xb820a21fu, kPunch2Sound = 0x23704752u, kVulcanLoopSound = 0xb2ed9779u,
                            kVulcanEndSound = 0x8bb08d34u;

  struct QelCoArgsDirection : QelTask::QelCoArgs {
    explicit QelCoArgsDirection(float direction = 1.0f) : direction(direction) {}
    float direction;
  };

  cEshGmkWork12Arm() : cEshGmkWork12Arm(0, 0, 0, 0, 0) {}
  cEshGmkWork12Arm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cEshGmkWork12Arm() override;
  static cEshGmkWork12Arm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // An arm at the position for the shoulder, linked to the body; the
  // creator hangs it on a layer.
  static cEshGmkWork12Arm* create(const QelVec3& position, int32_t side, cWork* owner);

  const char* getHitParamLabel() override { return "BS03"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool isOwnerGone() const;
  void orderEnd();
  // How far the highest floor under the arm's span lies below its punch
  // height (arm y - 24); 0 when no floor is met.
  float findLandingFloor();
  // +1 facing right, -1 facing left.
  float forward() const { return 1.0f - 2.0f * float(mDirection); }
  uint32_t attackTrack() const;

  bool coLoopSePunchAttacknCtrl(QEL_CO_PARAMS);
  bool coLoopSeVulcanAttackCtrl(QEL_CO_PARAMS);
  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionAttackStartTop(QEL_CO_PARAMS);
  bool coActionAttackStartSide(QEL_CO_PARAMS);
  bool coActionAttackStartEnd(QEL_CO_PARAMS);
  bool coActionPunch(QEL_CO_PARAMS);
  bool coActionVulcan(QEL_CO_PARAMS);
  bool coActionBlow(QEL_CO_PARAMS);
  bool coActionEndBlow(QEL_CO_PARAMS);
  bool coActionReturn(QEL_CO_PARAMS);
  bool coSubActionReturn(QEL_CO_PARAMS);
  bool coActionReturnCancel(QEL_CO_PARAMS);
  bool coEnd(QEL_CO_PARAMS);

  int32_t mSide = 1;
  int32_t mPhase = kPhaseLaunched;
  int32_t mCommand = kNone;
  int32_t mApproach = kNone;
  float mLane = 0.0f;
  uint8_t mHitDealt = 0;
  uint8_t mHitPlayer = 0;
  uint8_t mKnockBackEnabled = 0;
  uint8_t mBlowEnabled = 0;
  float mPush[2] = {0.0f, 0.0f};
  // Knock-back per axis: velocity and deceleration.
  float mKnockVelocity[2] = {0.0f, 0.0f};
  float mKnockAccel[2] = {0.0f, 0.0f};
  int16_t mBlowCount = 0;
  int8_t mBlowDirection = 0;
  QelTWeakPointer<cWork> mOwner;
  cWorkSoundControl::SPtr mPunchSound;
  cWorkSoundControl::SPtr mVulcanSound;

 private:
  void setShown(bool on);
  bool isShown() const;
  void setKnockBack(bool on);
  void playTrack(const char* name);
  void startAction(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  float cameraY() const;
};

class cEshGmkWork12VulcanShel : public cEshWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshGmkWork12VulcanShel)
 public:
  using SPtr = QelTSharedPointer<cEshGmkWork12VulcanShel>;
  static constexpr int32_t kSceneLayer = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kSpeed = 5.0f;
  static constexpr uint32_t kFireSound = 0x4e413afbu;

  cEshGmkWork12VulcanShel() : cEshGmkWork12VulcanShel(0, 0, 0, 0, 0) {}
  cEshGmkWork12VulcanShel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cEshGmkWork12VulcanShel() override;
  static cEshGmkWork12VulcanShel* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A shell on scene layer 7; null when the scene has no such layer.
  static cEshGmkWork12VulcanShel* create(const QelVec3& position, int32_t facing, bool alternate);
  // The glancing heading in radians for a draw r in [0, 1).
  static float deflectAngle(int32_t facing, bool alternate, float r);

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;

  cObjSeq mSeq;
  uint8_t mAlternate = 0;
  uint8_t mGuarded = 0;

 private:
  uint32_t terrainFlags() const;
};
