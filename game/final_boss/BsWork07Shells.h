#pragma once
// The second form's plain shells: the straight shot (normal or charged), the
// water ball that sticks to the first surface it meets and bursts into five
// diffusion shells, those diffusion shells, and the shock wave that stands
// where it was made while its animation's keys carry its hit rectangles.
#include <cstdint>

#include "game/final_boss/BsWork07SecondForm.h"

namespace BsWork07::SecondForm {

class cNormalShell : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cNormalShell)
 public:
  using SPtr = QelTSharedPointer<cNormalShell>;
  static constexpr float kSpeed = 6.0f, kChargedSpeed = 8.0f;
  static constexpr uint32_t kSound = 0x3f3bb51au, kChargedSound = 0xb4005bbdu;

  cNormalShell() : cNormalShell(0, 0, 0, 0, 0) {}
  cNormalShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cNormalShell() override;
  static cNormalShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Only the first shell of a charged volley is charged.
  bool isCharged() const { return mCreateArgs[2] != 0 && mCreateArgs[1] == 0; }

  bool onDamageDealt(const QelHitContact&, uint8_t) override { return true; }
  void onStrikeDestroy() override;
  void onBossDefeated() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);

  float mAngle = 0.0f;
};

class cBlueShell : public cEmWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cBlueShell)
 public:
  using SPtr = QelTSharedPointer<cBlueShell>;
  static constexpr uint32_t kKillingType = 9;
  static constexpr float kSpeed = 3.5f, kGravity = -0.25f, kBoxSize = 16.0f;
  static constexpr float kFuse = 150.0f, kLongFuse = 180.0f, kFlashTime = 60.0f;
  static constexpr uint32_t kSound = 0x3a11eabbu, kChargedSound = 0xb98b3006u, kStickSound = 0xca0c45cau,
                            kSplitSound = 0x8ed3071eu, kDieSound = 0x92272c26u;

  struct QelCoArgsFuse : QelTask::QelCoArgs {
    explicit QelCoArgsFuse(float fuse = kFuse) : fuse(fuse) {}
    float fuse;
  };

  cBlueShell() : cBlueShell(0, 0, 0, 0, 0) {}
  cBlueShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cBlueShell() override;
  static cBlueShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "BS07_02_SHELL_03"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool canStopBlock() override { return false; }
  void onBossDefeated() override;
  bool coMainChild(QEL_CO_PARAMS) override;

  // Attaches to a surface reported this frame in the way of the motion.
  bool stickToSurface();
  void startFlash();
  void spawnDiffusion();
  // The angle of diffusion shell i (0 to 4): the spread angle, +20, -20,
  // +40, -40.
  static float diffusionAngle(float spread, int32_t i);

  bool coActionMoveNormal(QEL_CO_PARAMS);
  bool coActionMoveCharge(QEL_CO_PARAMS);
  bool coActionSplit(QEL_CO_PARAMS);

  float mMoveAngle = 0.0f;
  float mLobHeight = 0.0f;
  float mLobDistance = 0.0f;
  float mSpreadAngle = 90.0f;
};

class cBlueDiffusionShell : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cBlueDiffusionShell)
 public:
  using SPtr = QelTSharedPointer<cBlueDiffusionShell>;
  static constexpr float kSpeed = 2.0f, kFastSpeed = 3.0f, kFadeFrames = 6.0f;

  cBlueDiffusionShell() : cBlueDiffusionShell(0, 0, 0, 0, 0) {}
  cBlueDiffusionShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cBlueDiffusionShell() override;
  static cBlueDiffusionShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void onStrikeDestroy() override;
  void onBossDefeated() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);

  float mAngle = 0.0f;
};

class cYellowShell : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cYellowShell)
 public:
  using SPtr = QelTSharedPointer<cYellowShell>;
  static constexpr uint32_t kSound = 0x6de16dc1u, kChargedSound = 0x57f17cfcu;
  static constexpr float kShakeAmplitude = 15.0f, kShakeFrames = 30.0f;

  cYellowShell() : cYellowShell(0, 0, 0, 0, 0) {}
  cYellowShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cYellowShell() override;
  static cYellowShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);
  bool coActionCharge(QEL_CO_PARAMS);
};

}  // namespace BsWork07::SecondForm
