#pragma once
// One of the fifth boss's six eyes. Hidden and idle until the body's volley
// calls it: it shows, charges for 90 frames under its counter-chance mark,
// flashes and fires one eye shot from its centre, then opens again. A
// stunning or freezing hit during the charge cancels the shot: the eye
// freezes at time 10 of its loop for 90 frames. Only attack types 33, 35
// and 52 reach an eye, and none takes its hit points.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/boss05/cBsWork05.h"

class cBsWork05_Eye : public cBsWork05_Base {
  QEL_DECLARE_DTI(cBsWork05_Eye)
 public:
  using SPtr = QelTSharedPointer<cBsWork05_Eye>;

  static constexpr int32_t kLayer = 15, kFlashLayer = 23;
  static constexpr int32_t kTaskGroup = 6;
  static constexpr float kChargeTime = 90.0f, kFlashLead = 12.0f, kFrozenTime = 10.0f, kFrozenWait = 90.0f;
  static constexpr uint32_t kChargeSound = 0x1582DAEu, kFireSound = 0x142711Cu;
  static constexpr uint32_t kShotPriority = 1282;

  struct Row {
    char letter;
    QelVec3 centre;
    int32_t display[4];
    int32_t shotValue;
  };
  static const Row kRows[6];

  struct QelCoArgsShot : QelTask::QelCoArgs {};

  cBsWork05_Eye() : cBsWork05_Eye(0, 1, 0, 0) {}
  cBsWork05_Eye(int32_t variant, int32_t b, int32_t index, int32_t d);
  ~cBsWork05_Eye() override = default;
  static cBsWork05_Eye* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // An eye of the variant at the position in scene task group 6, or null.
  static cBsWork05_Eye* create(int32_t variant, const QelVec3& position, int32_t index);

  // Shows the eye and runs its charge and shot as its action.
  void startShot();
  bool isShotRunning() const { return (mPhaseFlags & kPhaseShotRunning) != 0; }
  // The eye's row; an index outside 0 to 5 reads row 0.
  int32_t index() const;
  // "eye_<letter>_<kind>" of this eye.
  uint32_t trackOf(const char* kind) const;

  // Overrides.
  const char* getHitParamLabel() override { return "BS05_EYE"; }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  float getStrongStunTime() override { return 60.0f; }
  float getStunParam() override { return 2.0f; }
  void freezeSeq() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;

  bool coShot(QEL_CO_PARAMS);
  bool coEffShot(QEL_CO_PARAMS);

  float mChargeTime = kChargeTime;

 private:
  bool trackRunning() const;
};
