#pragma once
// The two invisible shots that ride on the side-view guest while it dashes
// (its ground dash and RiftSprint). Neither deals damage: what they bring is
// the hit itself, its attack type and the reaction the target's hit
// parameters give it. The block-move shot touches only the enemy shots and
// gimmicks a dash moves, and its hit flag tells the pilot it struck one; it
// lives six frames and the sub-weapon control makes a fresh one after it.
// The burn-spark shot touches enemies, bosses and most other works and lives
// until the control ends it. Both follow the pilot and end themselves the
// frame the pilot is gone.
#include <cstdint>

#include "game/player_shots/cPshWorkSideBase.h"

class cPsh_Skarle_DashContactBase : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPsh_Skarle_DashContactBase)
 public:
  static constexpr int32_t kWorkDef = 13;
  static constexpr const char* kFile = "Pl_Skarle_02.osb";
  static constexpr const char* kTrack = "Atari_AtkSearch_Dash";
  static constexpr int32_t kDrawLayer = 26;
  static constexpr int32_t kShotLayer = 5;

  cPsh_Skarle_DashContactBase(const cBootParam& block, const HitAttackData* attack);

  // The boot record for a player work: false when the work is not one.
  static bool prepare(cWork* player, float life, cBootParam& block);

  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  void getForwardVec(QelVec3& out) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
};

class cPsh_Skarle_BlockMove : public cPsh_Skarle_DashContactBase {
  QEL_DECLARE_DTI(cPsh_Skarle_BlockMove)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_BlockMove>;
  static constexpr float kLife = 6.0f;
  static constexpr uint32_t kAttackType = 38;
  // What it may touch: enemy shots of this definition, gimmicks of this one.
  static constexpr uint32_t kEnemyShotDef = 10, kGimmickDef = 42;

  cPsh_Skarle_BlockMove() : cPsh_Skarle_BlockMove(cBootParam{}) {}
  explicit cPsh_Skarle_BlockMove(const cBootParam& block);
  static cPsh_Skarle_BlockMove* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Null when the work is not a player.
  static cPsh_Skarle_BlockMove* create(cWork* player);

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;

  uint8_t mHit = 0;
};

class cPsh_Skarle_Hit_BurnSpark : public cPsh_Skarle_DashContactBase {
  QEL_DECLARE_DTI(cPsh_Skarle_Hit_BurnSpark)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_Hit_BurnSpark>;
  static constexpr uint32_t kAttackType = 10;
  // Enemy shots of this definition are touched unless their first creation
  // word is 1; gimmicks of the other definition never are.
  static constexpr uint32_t kEnemyShotDef = 9, kGimmickDef = 23;

  cPsh_Skarle_Hit_BurnSpark() : cPsh_Skarle_Hit_BurnSpark(cBootParam{}) {}
  explicit cPsh_Skarle_Hit_BurnSpark(const cBootParam& block);
  static cPsh_Skarle_Hit_BurnSpark* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Null when the work is not a player.
  static cPsh_Skarle_Hit_BurnSpark* create(cWork* player);

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
};
