#pragma once
// The on-foot base of the newer side-view framework. On cPlSideBase it adds
// what a pilot on foot does in a side-view stage: crouching and crawling,
// ladders, boarding the parked vehicle and hopping out of it, hit-stun that
// keeps a pilot crouched under a low ceiling, back doors with a short pause
// and the button prompt beside a wall switch. A concrete pilot starts the
// change checks it uses from its own startNormalChecks.
#include <cstdint>

#include "game/players/cPlSideBase.h"

class cHudButton;

class cPlSideHumanBase : public cPlSideBase {
  QEL_DECLARE_DTI(cPlSideHumanBase)
 public:
  using SPtr = QelTSharedPointer<cPlSideHumanBase>;

  // Level-0 state codes of a pilot on foot.
  enum HumanState : uint8_t { kStateCrouch = 10, kStateCrawl = 11, kStateLadder = 12, kStateClimb = 13, kStateBoard = 14 };
  // The map-code kinds of ladders and of the ladder tops.
  static constexpr uint32_t kKindLadder = 11, kKindLadderTop = 12;
  // Terrain boxes: standing, crouching ({x offset, y offset, width, height}).
  static const int32_t kBoxes[2][4];
  static constexpr float kLadderSpeed = 0.6f;
  static constexpr float kBoardHop = 12.0f;
  static constexpr float kGetOffHop = 16.0f;
  static constexpr float kPromptHeight = 30.0f;
  static constexpr int32_t kPromptKind = 4;
  static constexpr int32_t kBackDoorFrames = 8;
  static constexpr uint32_t kSoundBoard = 0x4b878b73;
  // The event the area scripts get once the vehicle is boarded.
  static constexpr int32_t kBoardedEvent = 9;

  cPlSideHumanBase() : cPlSideHumanBase(0, 0, 0, 0) {}
  cPlSideHumanBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSideHumanBase() override;

  static cPlSideHumanBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- Virtual operations, in slot order ----
  virtual bool coActionCrouch(QEL_CO_PARAMS);
  virtual bool coSubActionCrouch_Check(QEL_CO_PARAMS);
  virtual bool coActionLadder(QEL_CO_PARAMS);
  virtual bool coSubActionLadder_Check(QEL_CO_PARAMS);
  virtual bool coActionGetOnTheVehicle(QEL_CO_PARAMS);
  virtual bool coSubAction_ChangeCheck_To_Ladder(QEL_CO_PARAMS);
  virtual bool coSubAction_ChangeCheck_To_Crouch(QEL_CO_PARAMS);
  virtual bool coSubAction_ChangeCheck_To_GetOnTheVehicle(QEL_CO_PARAMS);
  virtual void startCrouchChecks();
  virtual float getCrawlSpeed() { return 0.25f; }
  virtual bool canGrabLadder();
  virtual bool canCrouch();
  virtual bool canGetOnVehicle();
  virtual bool canStandUp(bool requested);
  // The sub-weapon key (28) also keeps a wall switch pressed: no sub-weapon
  // while a switch prompt shows or a switch is held.
  virtual bool canUseSubWeapon();

  // ---- Overrides ----
  void getSetupParam(cSetupParam& out) override;
  int32_t getHitRectIndex() override;
  bool canAttack() override;
  bool canAttackHold() override;
  float getSeqSpeed() override;
  uint32_t getAdjustFlagsOn() override;
  uint32_t getAdjustFlagsOff() override;
  bool isGravityEnabled() override;
  void updateSideStatus() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDamage(QEL_CO_PARAMS) override;
  bool coAction_Warp_BackDoor_Main(QEL_CO_PARAMS) override;
  void findLandingPos(const cLandingInfo& info) override;
  uint8_t* getHpRef() override;

  // ---- Non-virtual ----
  bool isLadderAt(bool includeTop);
  void updateSwitchPrompt();
  bool coStateFlag_VehicleGetOff_Check(QEL_CO_PARAMS);
  // Whether the standing box meets a solid corner where the pilot stands.
  bool isStandingBoxBlocked();
  cHudButton* prompt() const;

  float mVehicleReach = 11.0f;
  QelTWeakPointer<cHudButton> mPromptHud;
  int32_t mSwitchPressed = 0;
};
