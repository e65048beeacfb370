#pragma once
// The player's counter to the gale attack. When a water attack catches a
// gale shell, the shell wraps itself in a water bind: a bubble that turns
// into a solid body once the player is clear of it. Struck by attack type
// 38, the bubble sends its shell back to the boss's home, bubble and all,
// where the shell turns into a hidden attack: a hit box on the player's side
// that only the first form can take and that vanishes with its first strike.
#include <cstdint>

#include "game/final_boss/BsWork07FirstForm.h"

namespace BsWork07::FirstForm {

class cGaleShell;

class cEffWaterBind : public ::cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cEffWaterBind)
 public:
  using SPtr = QelTSharedPointer<cEffWaterBind>;
  static constexpr const char* kPackage = "Pl_Omelle_Effect.osb";
  static constexpr const char* kPalette = "Pl_Omelle_Effect.osp";
  static constexpr int32_t kLayer = 22, kCarriedLayer = 19;
  static constexpr float kSize = 40.0f;
  static constexpr uint32_t kBodyCategory = 0x2010010u;
  static constexpr uint32_t kThrowType = 38;
  struct QelCoArgscoMain : QelTask::QelCoArgs {};

  cEffWaterBind() : cEffWaterBind(0, 0, 0, 0, 0) {}
  cEffWaterBind(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEffWaterBind() override;
  static cEffWaterBind* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Whether boxes around two centres are apart on an axis: the bubble's
  // half size and the other box's half size, one pixel of margin each.
  static bool isApart(float bubble, float other, float otherSize);

  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  void startDestroy();
  // Taken along by the thrown shell: out of the hit engine, its body
  // unlinked and drawn under the boss.
  void carryAway();
  // Whether the body is linked (solid for other actors).
  bool isSolid() const;
  // Where the bubble stands in the world.
  QelVec3 worldPos() const;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);

  cObjSeq mObjSeq;
  QelTWeakPointer<cGaleShell> mShell;
  QelTWeakPointer<cFirstForm> mOwner;
  bool mSolid = false;
};

class cHiddenAttack : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cHiddenAttack)
 public:
  using SPtr = QelTSharedPointer<cHiddenAttack>;

  cHiddenAttack() : cHiddenAttack(0, 0, 0, 0, 0) {}
  cHiddenAttack(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cHiddenAttack() override;
  static cHiddenAttack* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  bool onDamageDealt(const QelHitContact&, uint8_t) override { return true; }
  void onStrikeDestroy() override;
  bool coMainChild(QEL_CO_PARAMS) override;

  QelTWeakPointer<cFirstForm> mOwner;
};

}  // namespace BsWork07::FirstForm
