#pragma once
// The top-view guest's EX weapon control. The weapon the information
// selects fires with the weapon key: FlintNova's four sparks ride bits 0 to
// 3 while the support unit's FlintNova formation fires, the Cantra mode is
// switched on by a press, and each RingBlade volley sends two blades round
// the pilot every 20 frame units. Every weapon's shots are listed in its own
// count control, and every shot is held by weak link, so a removed shot
// only empties its slot.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cEffSkarle_WarUrn_Base_Control;
class cEffSkarle_WarUrn_Top_Control;
class cPlSkarleInformation;
class cPshWorkSkarleT02FlintsNovar;
class cPshWorkSkarleT02RingBlade;
class cPshWorkSkarleT02SilkPike;
class cPshWorkSkarleT02KissOfCantra;
class cWork;

class cPshWorkSkarleT02Control : public cPshWorkTopControlBase {
  QEL_DECLARE_DTI(cPshWorkSkarleT02Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02Control>;
  enum Weapon : int32_t { kFlintNova = 0, kCantra = 1, kRingBlade = 2, kSilkPike = 3, kKissOfCantra = 4 };
  static constexpr int32_t kShotLimit = 5;
  static constexpr int32_t kFlintNovaSlots = 4;
  static constexpr int32_t kSceneLayer = 5;
  static constexpr float kRingBladeCoolDown = 20.0f;
  static constexpr float kRingBladeRadius = 40.0f, kRingBladeLockRadius = 30.0f;
  static constexpr float kSilkPikeCoolDown = 20.0f;
  static constexpr float kFullCharge = 50.0f;
  static constexpr float kChargedCost = 100.0f;
  static constexpr float kChargedRaise = -10.0f;
  static constexpr int32_t kHalfCostFlag = 362;
  static constexpr float kSilkPikeHoldBack = 30.0f;
  static constexpr uint32_t kSoundRingBlade = 0xba363f91u;
  // The action-notice bits of a RingBlade volley and of FlintNova.
  static constexpr uint32_t kNoticeRingBlade = 0x1, kNoticeFlintNova = 0x2;
  // The guest's states the weapons read: fall, death and TwinRuin.
  static constexpr int32_t kStateFalling = 2, kStateDead = 3, kStateTwinRuin = 6;

  cPshWorkSkarleT02Control();
  static cPshWorkSkarleT02Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Once a frame from the player's component step, after the support
  // unit's own update. Nothing unless the player is the top-view guest and
  // the guest's information exists.
  virtual void update(cWork* player, cEffSkarle_WarUrn_Base_Control* unit);
  // The weapon key held with attacks allowed: the selected weapon's fire
  // step.
  virtual void fire(cWork* player, cEffSkarle_WarUrn_Base_Control* unit);
  void setTarget(cWork* target);

  // Whether the information's gauge (index 0 for 9 or more) holds its cost;
  // a gauge equal to the cost is enough. False without the information.
  bool hasGauge(int32_t gauge) const;
  // Subtracts the cost from the gauge, clamped to 0..100.
  static void pay(cPlSkarleInformation& info, int32_t gauge, float cost);

  int32_t getTypeCount() override { return kShotLimit; }
  int32_t getType(cWork*) override { return mWeaponIndex; }

  // The count control of a weapon index; null outside 0 to 4.
  cPshTopCountControl* countControl(int32_t weapon) const;

  int32_t mWeaponIndex = 0;
  int32_t mLastWeaponIndex = 0;
  cPshTopCountControl::SPtr mCount[kShotLimit];
  float mRingBladeCoolDown = 0.0f;
  float mSilkPikeCoolDown = 0.0f;
  float mKissOfCantraCharge = 0.0f;
  uint8_t mFired = 0;
  uint8_t mCancel = 0;
  uint8_t mLockOnHasTarget = 0;
  QelTWeakPointer<cWork> mTarget;
  uint8_t mSilkPikeRequest = 0;
  int32_t mSilkPikeAlternation = 1;
  QelTWeakPointer<cPshWorkSkarleT02FlintsNovar> mFlintNova[kFlintNovaSlots];
  QelTWeakPointer<cPshWorkSkarleT02SilkPike> mSilkPike[2];
  QelTWeakPointer<cPshWorkSkarleT02RingBlade> mRingBlade[2];
  QelTWeakPointer<cPshWorkSkarleT02KissOfCantra> mKissOfCantra;

 private:
  void fireRingBlade(cWork* player, cEffSkarle_WarUrn_Top_Control* unit, cPshWorkTopBase::cBootParam block);
  void fireSilkPike(cWork* player, cEffSkarle_WarUrn_Top_Control* unit);
  void updateSilkPike(cWork* player, cEffSkarle_WarUrn_Top_Control* unit, int32_t state);
  void fireKissOfCantra(cWork* player, cEffSkarle_WarUrn_Top_Control* unit);
  void updateKissOfCantra(cWork* player, cEffSkarle_WarUrn_Top_Control* unit, int32_t state);
  void updateFlintNova(cWork* player, cEffSkarle_WarUrn_Top_Control* unit, int32_t state);
  static int32_t stateOf(cWork* player);
  static void notice(cWork* player, uint32_t bit);
};
