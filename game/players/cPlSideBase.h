#pragma once
// The base of the newer side-view player framework. Its keys come from the
// key-input framework (cPlSideKeyInput.h), its movement from its own move
// control (cPlSideMoveControl.h), its actions are coroutines at priority
// 128 switched by check coroutines (cPlSideBaseActions.cpp), and the hits
// and terrain cells of the frame are gathered in query records
// (cPlSideWorkHit.h). A subclass supplies the resources and the body track
// of every state.
//
// The frame, in priority order: 0 coMain (side-door walks), 96 keys and
// facing, 128 the action and its checks, 136/144 attack input and attack,
// 256 movement and terrain (coAdjust), 384 sub-actions, 392 the body track,
// 408 the status update and then the reset of the frame's hit records.
//
// Coordinates grow upward in y; speeds are pixels per frame step.
#include <cstdint>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/players/cPlSideKeyInput.h"
#include "game/players/cPlSideMoveControl.h"
#include "game/players/cPlSideWorkHit.h"

class cAtari_ObjSeq;

class cPlSideBase : public cPlWork {
  QEL_DECLARE_DTI(cPlSideBase)
 public:
  using SPtr = QelTSharedPointer<cPlSideBase>;
  using Coroutine = bool (cPlSideBase::*)(QEL_CO_PARAMS);
  using Key = cPlSide_KeyInput_Control::Key;

  // Level-0 state codes.
  enum State : uint8_t {
    kStateStand = 0,
    kStateWalk = 1,
    kStateRise = 2,
    kStateFall = 3,
    kStateSwim = 4,
    kStateDamage = 5,
    kStateDead = 6,
    kStateFallDead = 7,
    kStateBackDoor = 8,
    kStateSideDoor = 9,
  };
  // mSideStatus bits.
  enum SideStatus : uint32_t {
    kStatusTurned = 0x1,
    kStatusLanding = 0x2,
    kStatusGrounded = 0x4,
    kStatusHasLanded = 0x8,
    kStatusHasLeftGround = 0x10,
    kStatusInWater = 0x20,
    kStatusWaterUpperLeft = 0x40,
    kStatusWaterLowerLeft = 0x80,
    kStatusWaterUpperRight = 0x100,
    kStatusWaterLowerRight = 0x200,
    kStatusWaterCorners = 0x3c0,
    kStatusPrevWater = 0x7c00,
    kStatusGotOff = 0x8000,
    kStatusInDoor = 0x10000,
  };
  // Coroutine priorities.
  enum Priority : uint32_t {
    kPriMain = 0,
    kPriInput = 96,
    kPriAction = 128,
    kPriAttackInput = 136,
    kPriAttack = 144,
    kPriAdjust = 256,
    kPriSubAction = 384,
    kPriSeq = 392,
    kPriPost = 408,
    kPriHitRect = 512,
  };
  // Jump kinds of setJumpVelocity.
  enum JumpKind : int32_t { kJumpNormal = 0, kJumpLow = 1, kJumpHop = 2, kJumpWater = 3, kJumpClimb = 4, kJumpLaunch = 5 };
  // The map-code kinds the framework tests.
  static constexpr uint32_t kKindWater = 15, kKindFallDamage = 20, kKindFloorDamage = 13;
  static constexpr int32_t kBodyLayer = 20;
  static constexpr float kLandingTime = 6.0f;
  static constexpr float kDamageTime = 30.0f;
  static constexpr float kKnockBack = 2.0f;
  static constexpr uint32_t kSoundDoor = 0x6812892a;

  // What setupWork builds the work from.
  struct cSetupParam {
    const char* mSeqFile = nullptr;
    uint32_t mPaletteHash = 0;
    int32_t mBox[4] = {0, 6, 12, 12};
    uint32_t mAdjustFlags = 0x18100000u;
    // Table A: the defence rectangles; table B: the attack rectangles.
    std::vector<QelHitRect> mHitShapesA;
    std::vector<QelHitRect> mHitShapesB;
    QelVec3 mCenterOffset{0.0f, 8.0f, 0.0f};
    const int32_t (*mHitRectTable)[4] = nullptr;
    int32_t mHitRectCount = 0;
  };

  cPlSideBase() : cPlSideBase(0, 0, 0, 0) {}
  cPlSideBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSideBase() override;

  static cPlSideBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- Virtual operations, in slot order ----
  virtual void getSetupParam(cSetupParam& out);
  virtual void setupResources() = 0;
  virtual QelTSharedPointer<cAtari_ObjSeq> createHitShapeSeq();
  virtual uint32_t getDefenceTrack() { return 0; }
  virtual uint32_t getAttackTrack() { return 0; }
  virtual bool canAttack() { return true; }
  virtual bool canAttackHold() { return true; }
  virtual uint32_t getSeqTrack() = 0;
  virtual bool isStateCodeUnchanged(uint32_t track, uint32_t previous);
  using cActWork::isFacingLeft;
  virtual bool isFacingLeft(uint32_t track) {
    (void)track;
    return mDirection == kDirLeft;
  }
  virtual bool isSeqVisible() { return true; }
  virtual float getSeqSpeed() { return 1.0f; }
  virtual QelVec3 getSeqOffset() { return {}; }
  virtual uint32_t getAdjustFlagsOn();
  virtual uint32_t getAdjustFlagsOff();
  virtual int32_t getHitRectIndex() { return 0; }
  virtual void setupMoveParam(cPlSideMoveControl* control, cPlSideMoveControl::cMoveParam* param);
  virtual bool isGravityEnabled();
  virtual bool canTurn() { return true; }
  virtual void playDamageSE();
  virtual void onDeadPose() {}
  virtual void playJumpSE();
  virtual void playSplashSE();
  virtual void playLandSE();
  virtual void onDamageStart() {}
  virtual void onSplash() {}
  virtual bool coUpdateSetup(QEL_CO_PARAMS);
  virtual bool coUpdateInput(QEL_CO_PARAMS);
  virtual bool coUpdateAttackInput(QEL_CO_PARAMS);
  virtual bool coUpdateAttackMain(QEL_CO_PARAMS);
  virtual bool coUpdateSeq(QEL_CO_PARAMS);
  virtual bool coUpdatePost(QEL_CO_PARAMS);
  virtual bool coUpdateHitInfoReset(QEL_CO_PARAMS);
  virtual bool coActionNormal(QEL_CO_PARAMS);
  virtual bool coActionUnderwater(QEL_CO_PARAMS);
  virtual bool coActionDamage(QEL_CO_PARAMS);
  virtual bool coActionDead(QEL_CO_PARAMS);
  virtual bool coActionDead_Main(QEL_CO_PARAMS);
  virtual bool coActionFallDead(QEL_CO_PARAMS);
  virtual bool coActionFallDead_Main(QEL_CO_PARAMS);
  virtual bool coAction_Warp_BackDoor(QEL_CO_PARAMS);
  virtual bool coAction_Warp_BackDoor_Main(QEL_CO_PARAMS);
  virtual bool coAction_Warp_SideDoor(QEL_CO_PARAMS);
  virtual bool coSubActionCheck(QEL_CO_PARAMS);
  virtual bool coSubActionUnderwater_Check(QEL_CO_PARAMS);
  virtual bool coSubAction_ChangeCheck_To_Underwater(QEL_CO_PARAMS);
  virtual bool coSubAction_ChangeCheck_To_Warp(QEL_CO_PARAMS);
  virtual bool coSubAction_BlowCancelCheck_To_Normal(QEL_CO_PARAMS);
  virtual void checkSideDoorWarp();
  virtual void updateAttack() {}
  virtual void updateHitShapeSeq();
  virtual void updateSideStatus();
  virtual void updateFacing();
  virtual void setJumpVelocity(cPlSideMoveControl* control, int32_t kind);
  virtual void startNormalChecks();
  virtual void updateNormalMove(cPlSideMoveControl* control);
  virtual void updateMoveX(cPlSideMoveControl* control);
  virtual void updateJumpInput(cPlSideMoveControl* control);
  virtual void updateMoveState(cPlSideMoveControl* control);
  virtual void startUnderwaterChecks();
  virtual void updateUnderwaterMove(cPlSideMoveControl* control);
  virtual bool canJumpOutOfWater();
  virtual bool canClimbOutOfWater();
  virtual void onBackDoorStand() {}
  virtual void onSideDoorStart() {}

  // ---- Inherited operations ----
  bool isGrounded() override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  void getForwardVec(QelVec3& out) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool main(QEL_CO_PARAMS) override;
  void setEventData(const cPlEventData& data) override;
  bool isEventControlled() override;
  void findLandingPos(const cLandingInfo& info) override;
  bool isKey24Input() override { return (mSideStatus & kStatusInDoor) != 0; }
  void leaveSpecialState() override { mSideStatus &= ~kStatusInDoor; }
  void checkFloorDamage() override;
  // A launch of kind 5 (160 pixels).
  void enterSpecialState(const QelHitContact& contact) override;
  // A launch from the height; 0 for a height of 0.
  void onHitImpulse(float source, float height) override;
  float getMoveAxisX() override { return mKeyControl ? mKeyControl->mAxisX : 0.0f; }

  // ---- Non-virtual operations ----
  // Writing a level clears every deeper one.
  void setStateCode(uint8_t code, int32_t level = 0);
  uint8_t stateCode(int32_t level = 0) const { return level >= 0 && level < 4 ? mStateCode[level] : 0; }
  cPlSideMoveControl* createMoveControl();
  // The actor's move control when it is this framework's; null otherwise.
  cPlSideMoveControl* moveControl() const;
  void stopMove();
  // The hit-stun's 16-pixel hop and the knock-back of 2 away from the
  // attacker of this frame's damage record.
  void startKnockBack();
  // This frame's damage record without creating one.
  WorkHit::cDamageData* getDamageData() const;
  void setupWork(const cSetupParam& param);
  // Stops 128 and 384, names the action and starts it at 128.
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name) {
    stopActions(name);
    startCoroutine(action, nullptr, kPriAction);
  }
  // The same with the action's argument record.
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args) {
    stopActions(name);
    startCoroutine(action, args, kPriAction);
  }
  // Appends a check behind the running action at 128.
  template <class C>
  void startCheck(bool (C::*check)(QEL_CO_PARAMS)) {
    startCoroutine(check, nullptr, kPriAction);
  }
  // coMain's loop: the side-door check every frame, after the first action.
  bool coMainLoop(QEL_CO_PARAMS);
  bool key(int32_t k) const { return mKeyControl && mKeyControl->isOn(k); }
  float axisX() const { return mKeyControl ? mKeyControl->mAxisX : 0.0f; }
  float axisY() const { return mKeyControl ? mKeyControl->mAxisY : 0.0f; }
  bool hasSideStatus(uint32_t bits) const { return (mSideStatus & bits) != 0; }
  uint32_t terrainFlags() const;
  // The map code at a point: the tile's, or where its shape is empty the
  // code of a solid piece covering it.
  uint32_t mapCodeAt(const QelVec3& point) const;
  static bool isMapCodeKind(uint32_t kind, uint32_t code);
  void playSideSound(uint32_t label);
  QelObjSeq* body() const { return mBody.get(); }
  bool coRegistHitRect(QEL_CO_PARAMS);

  // ---- Members ----
  cPlSide_KeyInput_Control::SPtr mKeyControl;
  QelTWeakPointer<cPlSide_KeyInput_Operation_Event_Move> mEventMove;
  WorkHit::cInformation::SPtr mHitInfo;
  QelTSharedPointer<cAtari_ObjSeq> mHitShapeSeq;
  const int32_t (*mHitRectTable)[4] = nullptr;
  int32_t mHitRectCount = 0;
  int32_t mWarpStep = 0;
  uint8_t mStateCode[4] = {};
  uint8_t mPrevStateCode[4] = {};
  uint32_t mSideStatus = 0;
  float mLandingTimer = 0.0f;
  int32_t mPrevFacing = 0;
  cObjSeq mBody;
  cHitRectList mHitShapes;

 private:
  void stopActions(const char* name);
  // The box index coAdjust last applied; -2 before its first frame.
  int32_t mAppliedBoxIndex = -2;
};
