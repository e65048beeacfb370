#pragma once
// The side-view guest's sub-weapon control. Once a frame it reads the
// sub-weapon key, checks the selected weapon's gauge against its cost and
// asks the support unit to start the weapon; it keeps the four FlintNova
// shots on bits 0 to 3 while the unit's FlintNova fires, makes the shots the
// unit's weapon controllers ask for, and keeps the two dash-contact shots
// on the pilot while it dashes. Every shot is held by weak link: a removed
// shot simply empties its slot.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/guest/cPsh_Skarle_DashShots.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cEffSkarle_WarUrn_Side_Control;
class cPlSkarleInformation;
class cWork;

class cPsh_Skarle_S02Control : public cPshWorkSideControlBase {
  QEL_DECLARE_DTI(cPsh_Skarle_S02Control)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02Control>;
  enum Weapon : int32_t { kFlintNova = 0, kCantra = 1, kHookVertex = 2, kGlowTrap = 3, kGustCoil = 4, kTideSnare = 5 };
  static constexpr int32_t kFlintNovaSlots = 4;
  static constexpr int32_t kShotLayer = 5;
  static constexpr float kGlowTrapSpeed = 3.2f;
  static constexpr float kGustCoilLife = 45.0f;
  static constexpr uint32_t kSoundGlowTrap = 0xf1bcc666u, kSoundGustCoil = 0x3206fc6cu, kSoundTideSnare = 0x82afb8bcu;

  static cPsh_Skarle_S02Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Once a frame from the pilot's status step; nothing without the guest's
  // information or with a player that is not a side-view pilot.
  void update(cWork* player, cEffSkarle_WarUrn_Side_Control* unit);
  // The shots the support unit's weapon controllers ask for; each is null,
  // and pays nothing, when the player is not a player work.
  cPsh_Skarle_S02_HookVertex* fireHookVertex(cWork* player, float angle);
  cPsh_Skarle_S02_GlowTrap* fireGlowTrap(cWork* player, const QelVec3& position, bool homing, cWork* target,
                                         float angle);
  cPsh_Skarle_S02_GustCoil* fireGustCoil(cWork* player, const QelVec3& position);
  cPsh_Skarle_S02_T_Snare* fireT_Snare(cWork* player, const QelVec3& position, float angle, float speed);
  // The work the HookVertex shot has caught; null without one.
  cWork* getHookedWork();
  // The current block-move shot's hit flag; false without one.
  bool isBlockMoveHit();

  // Whether the gauge of the side weapon holds its cost (a cost equal to
  // the gauge is enough), and paying it.
  static bool canPay(cPlSkarleInformation& info, int32_t weapon);
  static void pay(cPlSkarleInformation& info, int32_t weapon);

  QelTWeakPointer<cPshWorkSideBase> mFlintNova[kFlintNovaSlots];
  QelTWeakPointer<cPsh_Skarle_S02_HookVertex> mHookVertex;
  QelTWeakPointer<cPsh_Skarle_BlockMove> mBlockMove;
  QelTWeakPointer<cPsh_Skarle_Hit_BurnSpark> mBurnSpark;

 private:
  void updateFlintNova(cWork* player, cEffSkarle_WarUrn_Side_Control* unit);
  void updateDashShots(cWork* player);
  // The boot record from the player; false when it is not a player work.
  bool prepare(cWork* player, cPshWorkSideBase::cBootParam& block);
  static void noticeShot(cWork* player);
};
