#pragma once
// The five shots of the side-view guest's sub-weapons, on one base that
// refills the Cantra gauge when a sub-weapon hurts an enemy or a boss: 1.5
// for a hit, and for a kill 2.5 on the ground or in an area of type 1, else
// 5.0.
// - FlintNova: a spark riding one of bits 0 to 3 while the ring fires.
// - HookVertex: a cone from the pilot's centre that catches the first work
//   it hurts; invisible while fired from the ground.
// - GlowTrap: a mine flying on its angle, or homing on a target, that
//   explodes where it ends.
// - GustCoil: a wind that lives 45 frames, launches the pilot once when it
//   stands above it and touches only what is near the screen.
// - TideSnare: a shell flying on its angle until something ends it.
#include <cstdint>

#include "game/player_shots/cPshWorkSideBase.h"

class cPsh_Skarle_S02Base : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPsh_Skarle_S02Base)
 public:
  static constexpr int32_t kWorkDef = 13;
  static constexpr const char* kFile = "Pl_Skarle_Effect.osb";
  // The weight of a sub-weapon hit in the Cantra refill: 1.5 for a hit.
  static constexpr int32_t kGaugeHitKind = 2;

  // The sprite and the one attack record of the shot.
  cPsh_Skarle_S02Base(const cBootParam& block, const char* track, int32_t layer, const HitAttackData* attack);
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  // Raises the end request the frame the shot's player is gone.
  bool coPlayerGoneEnd(QEL_CO_PARAMS);

 protected:
  void play(const char* track) { mSeq.play(hashName(track)); }
  bool ended() const { return mSeq.isTrackEnded(); }
};

class cPsh_Skarle_S02_FlintNova : public cPsh_Skarle_S02Base {
  QEL_DECLARE_DTI(cPsh_Skarle_S02_FlintNova)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02_FlintNova>;
  cPsh_Skarle_S02_FlintNova() : cPsh_Skarle_S02_FlintNova(cBootParam{}) {}
  explicit cPsh_Skarle_S02_FlintNova(const cBootParam& block);
  static cPsh_Skarle_S02_FlintNova* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

class cPsh_Skarle_S02_HookVertex : public cPsh_Skarle_S02Base {
  QEL_DECLARE_DTI(cPsh_Skarle_S02_HookVertex)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02_HookVertex>;
  static constexpr uint32_t kSoundHook = 0x6dc83cf4u;
  static constexpr int32_t kHitEffectKind = 10;
  cPsh_Skarle_S02_HookVertex() : cPsh_Skarle_S02_HookVertex(cBootParam{}) {}
  explicit cPsh_Skarle_S02_HookVertex(const cBootParam& block);
  static cPsh_Skarle_S02_HookVertex* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  cWork* getHookedWork() const { return mHookedWork.get(); }

  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  QelTWeakPointer<cWork> mHookedWork;
  uint8_t mHooked = 0;
};

class cPsh_Skarle_S02_GlowTrap : public cPsh_Skarle_S02Base {
  QEL_DECLARE_DTI(cPsh_Skarle_S02_GlowTrap)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02_GlowTrap>;
  static constexpr float kTurnRate = 4.0f;
  static constexpr float kBlastTime = 40.0f;
  static constexpr uint32_t kSoundBlast = 0xe799c51du;
  cPsh_Skarle_S02_GlowTrap() : cPsh_Skarle_S02_GlowTrap(cBootParam{}) {}
  explicit cPsh_Skarle_S02_GlowTrap(const cBootParam& block);
  static cPsh_Skarle_S02_GlowTrap* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  void setHomingTarget(cWork* target) { mHomingTarget = target; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  QelTWeakPointer<cWork> mHomingTarget;
};

class cPsh_Skarle_S02_GustCoil : public cPsh_Skarle_S02Base {
  QEL_DECLARE_DTI(cPsh_Skarle_S02_GustCoil)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02_GustCoil>;
  static constexpr float kBlowHalfWidth = 32.0f, kBlowHalfHeight = 256.0f;
  static constexpr float kBlowImpulse = 64.0f;
  static constexpr float kScreenReach = 64.0f;
  cPsh_Skarle_S02_GustCoil() : cPsh_Skarle_S02_GustCoil(cBootParam{}) {}
  explicit cPsh_Skarle_S02_GustCoil(const cBootParam& block);
  static cPsh_Skarle_S02_GustCoil* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Within 32 pixels across and 256 up or down of the coil's centre, both
  // bounds in.
  bool isInBlowArea(const QelVec3& point);

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool coSubActionBlow(QEL_CO_PARAMS);
};

class cPsh_Skarle_S02_T_Snare : public cPsh_Skarle_S02Base {
  QEL_DECLARE_DTI(cPsh_Skarle_S02_T_Snare)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02_T_Snare>;
  cPsh_Skarle_S02_T_Snare() : cPsh_Skarle_S02_T_Snare(cBootParam{}) {}
  explicit cPsh_Skarle_S02_T_Snare(const cBootParam& block);
  static cPsh_Skarle_S02_T_Snare* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};
