#pragma once
// The second form's two shells with hit points of their own: the red drill,
// which bores into the first surface it meets, throws out smoke and knocks
// two or three blocks out of the wall before it dies (charged, it raises a
// row of tall drills from the floor toward both walls), and the green melon,
// which grows from 12 to 104 pixels as it rolls, turns on the floor, the
// ceiling and the walls and leaves through the ceiling.
#include <cfloat>
#include <cstdint>
#include <vector>

#include "game/final_boss/BsWork07SecondForm.h"

namespace BsWork07::SecondForm {

class cShellEffect;

class cRedShell : public cEmWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cRedShell)
 public:
  using SPtr = QelTSharedPointer<cRedShell>;
  static constexpr float kSpeed = 5.0f, kBoreFrames = 180.0f, kBoreDepth = 16.0f, kBoxWidth = 16.0f;
  static constexpr float kRowStart = 16.0f, kRowStep = 24.0f, kRowFrames = 10.0f;
  static constexpr int32_t kBoreLayer = 7;
  static constexpr uint32_t kSound = 0x56704d8bu, kBoreSound = 0xa5729fe9u, kRowSound = 0xa985de15u,
                            kBlockSound = 0x48511864u;
  // The wall side a drill bores into: 0 floor, 1 ceiling, 2 right, 3 left.
  enum Side : int32_t { kFloorSide = 0, kCeilingSide = 1, kRightSide = 2, kLeftSide = 3 };

  struct QelCoArgsBore : QelTask::QelCoArgs {
    QelCoArgsBore(const QelVec3& tip = QelVec3(), int32_t side = kFloorSide) : tip(tip), side(side) {}
    QelVec3 tip;
    int32_t side;
  };
  struct QelCoArgsSign : QelTask::QelCoArgs {
    explicit QelCoArgsSign(float sign = 1.0f) : sign(sign) {}
    float sign;
  };

  cRedShell() : cRedShell(0, 0, 0, 0, 0) {}
  cRedShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cRedShell() override;
  static cRedShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The terrain box {x, y, width, height} of a normal (0) or charged (1) drill.
  static const int32_t* getHitRect(uint32_t charged);
  // The angle a knocked-out block flies at, from the table entry, for a
  // drill facing right (0) or left (1).
  static float blockAngle(uint32_t entry, int32_t facing);
  // The side of the first contact in the flags, -1 without one.
  static int32_t contactSide(uint32_t flags);

  const char* getHitParamLabel() override { return "BS07_02_SHELL_01"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool canStopBlock() override { return false; }
  void onBossDefeated() override;
  bool coMainChild(QEL_CO_PARAMS) override;

  void spawnShellEffect(const QelVec3& tip, int32_t side);
  cShellEffect* acquireShellEffect(const QelVec3& point);
  void spawnBlock(const QelVec3& tip);
  void spawnChargeChild(const QelVec3& point);

  bool coActionNormal(QEL_CO_PARAMS);
  bool coSubActionNormal(QEL_CO_PARAMS);
  bool coSubActionGenerateEffect(QEL_CO_PARAMS);
  bool coActionCharge(QEL_CO_PARAMS);
  bool coSubActionCharge(QEL_CO_PARAMS);
  bool coActionChargeChild(QEL_CO_PARAMS);

  std::vector<QelTSharedPointer<cShellEffect>> mShellEffects;
  float mRightWallX = 0.0f;
  float mLeftWallX = 0.0f;
  // Set when the 180 frames of boring are over; the rows of a charged drill
  // still running.
  bool mBored = false;
  int32_t mRowsRunning = 0;
};

class cGreenShell : public cEmWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cGreenShell)
 public:
  using SPtr = QelTSharedPointer<cGreenShell>;
  static constexpr uint32_t kKillingType = 11;
  static constexpr float kSpeed = 3.0f, kStartSize = 12.0f, kMaxSize = 104.0f, kArtSize = 96.0f;
  static constexpr float kSpin = 0.08726647f;
  static constexpr int32_t kGrowPriority = 129;
  static constexpr uint32_t kSound = 0x2c693ed7u, kTurnSound = 0x51a9565du, kDieSound = 0xc8fae25au;

  cGreenShell() : cGreenShell(0, 0, 0, 0, 0) {}
  cGreenShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cGreenShell() override;
  static cGreenShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "BS07_02_SHELL_02"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool canStopBlock() override { return false; }
  void onBossDefeated() override;
  bool coMainChild(QEL_CO_PARAMS) override;

  void setSize();
  void setMoveDir(const QelVec3& dir);
  float forward() const { return mDirection == 0 ? 1.0f : -1.0f; }

  bool coActionMove(QEL_CO_PARAMS);
  bool coSpread(QEL_CO_PARAMS);

  QelVec3 mMoveDir;
  float mSize = kStartSize;
  float mCeilingLimit = FLT_MAX;
};

}  // namespace BsWork07::SecondForm
