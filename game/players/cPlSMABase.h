#pragma once
// The base of the side-view vehicles a pilot drives. On the player base it
// adds the vehicle's nine coroutines, its per-frame action step (door entry,
// escape, hover, getting off, swimming or jumping, the gun's aim, the
// horizontal move and the body track), its answer to damage and death, the
// attack gate every vehicle shares (keys, shortcut buttons, per-counter shot
// limits, the SP-exhausted restriction), its timers, and the movement and
// terrain rules (cPlSMAMove.cpp). The concrete vehicles plug in their
// attacks, body tracks and SP through the virtual operations.
//
// Coordinates: y grows upward; the position is the bottom centre of the
// collision box. Speeds are units per second, integrated with getMoveSpeed;
// per-frame changes are scaled by that step times 60. Timers are frames
// counted down by the work's frame step.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"

class cEffWork;
class cEffWork00;
class cPshWork;

// The vehicle block of cPlSMABase: the members from the landed flag through
// the event move, which the constructor and the placement clear at once.
struct cPlSMAVehicleBlock {
  uint8_t mLanded = 0;
  uint32_t mStateFlags = 0;
  float mLandingPoseTimer = 0.0f;
  float mMainAttackCooldown = 0.0f;
  // Where the vehicle left the ground; -1 while grounded or rising.
  float mFallStartY = 0.0f;
  uint8_t mJumpState = 0;
  uint8_t mJumpHeld = 0;
  uint8_t mTurned = 0;
  uint8_t mHoverStartMark = 0;
  float mJumpTimer = 0.0f;
  float mHoverTick = 0.0f;
  float mBobTimer = 0.0f;
  // Horizontal travel wrapped into [0, 40): the tyres read it.
  float mTreadPhase = 0.0f;
  float mRechargeTick = 0.0f;
  float mAimChangeTimer = 0.0f;
  uint8_t mAimLevel = 0;
  uint8_t mTargetAimLevel = 0;
  uint8_t mShotCounters[10] = {};
  uint8_t mWaterBits = 0;
  float mHorizontalLockTimer = 0.0f;
  int32_t mEventMode = 0;
  float mEventTarget[2] = {};
  uint32_t mEventKind = 0;
  uint32_t mEventCount = 0;
  float mEventAxis = 0.0f;
  uint8_t mPaletteState = 0;
  float mFirePoseTimer = 0.0f;
  float mSpecialTimer = 0.0f;
  // Depth of the sinking ground under the vehicle, 0 to 16.
  float mSinkDepth = 0.0f;
};

class cPlSMABase : public cPlWork, public cPlSMAVehicleBlock {
  QEL_DECLARE_DTI(cPlSMABase)
 public:
  using SPtr = QelTSharedPointer<cPlSMABase>;

  // State flags (mStateFlags). The top byte lasts one frame.
  enum StateFlag : uint32_t {
    kStateHover = 0x1,
    kStateSwim = 0x2,
    kStateDoorEntry = 0x4,
    kStateSpExhausted = 0x8,
    kStateEscape = 0x10,
    kStateNoGravity = 0x40,
    kStateWallCling = 0x80,
    kStateBurnSpark = 0x100,
    kStateSpiral = 0x200,
    kStateTopSpeedAlt = 0x400,
    kStateFullAbCharge = 0x800,
    kStateHoverByKey = 0x1000,
    kStateSideWarpWalk = 0x2000,
    kStateSpecial = 0x10000,
    kStateDeepSinkGround = 0x20000,
    kStateSinkGround = 0x40000,
    kStateSinking = 0x80000,
    kStateAppearing = 0x100000,
    kStateFrozen = 0x200000,
    kStateScriptedGround = 0x400000,
    kStateHazardHit = 0x800000,
    kStateLandingSmall = 0x1000000,
    kStateLandingMedium = 0x2000000,
    kStateLandingLarge = 0x4000000,
    kStateEscapeStarted = 0x8000000,
    kStateAppearingFrame = 0x10000000,
    kStateRecoilJumpEnded = 0x20000000,
  };
  static constexpr uint32_t kFrameStateMask = 0xff000000u;

  // Coroutine keys.
  enum Key : uint32_t {
    kKeyInputCo = 96,
    kKeyAction = 128,
    kKeyAttackInput = 136,
    kKeyAttack = 144,
    kKeyAdjust = 256,
    kKeyActionCompanion = 384,
    kKeySeq = 392,
    kKeyTire = 407,
    kKeyPostProc = 408,
  };

  // Jump states.
  enum JumpState : uint8_t { kJumpIdle = 0, kJumpSquat = 1, kJumpRise = 2, kJumpFall = 3 };
  // Event move modes.
  enum EventMode : int32_t { kEventNone = 0, kEventWalk = 1, kEventStop = 2 };
  // Placement modes (the first spawn value the work is made with).
  enum Placement : int32_t { kPlaceAppear = 0, kPlaceOnGround = 1 };
  // Water bits.
  static constexpr uint8_t kWaterFeet = 0x4, kWaterAbove = 0x2;
  // Bits of the vehicle-ability byte.
  static constexpr uint8_t kAbilitySwim = 0x1, kAbilityRecoilWall = 0x2, kAbilityHover = 0x4;
  static constexpr int32_t kShotCounterCount = 10;
  // The body's draw layer, and the terrain box's ignore bits (19 and 28).
  static constexpr int32_t kBodyLayer = 20;
  static constexpr uint32_t kBodyPassMask = 0x10080000u;
  // Body track indices (getSeqIndex); 21 is none.
  static constexpr int32_t kSeqCount = 21;
  static constexpr int32_t kSeqNone = 21;
  // The game flags the vehicles read.
  static constexpr int32_t kFlagEscape = 307, kFlagHover = 345, kFlagRecoilWall = 346;

  cPlSMABase() : cPlSMABase(0, 0, 0, 0) {}
  cPlSMABase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSMABase() override;

  static cPlSMABase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- Virtual operations, in slot order ----
  virtual QelObject* getSubShotControl() { return nullptr; }
  virtual void emitParticles(int32_t level) { (void)level; }
  virtual float getSpinValue() { return 0.0f; }
  virtual void startCoroutines();
  virtual void stopActionCoroutines();
  virtual bool onMainFrame();
  virtual bool co_updateDefaultInput(QEL_CO_PARAMS);
  virtual void updateDefaultInput();
  virtual void resetJumpState();
  virtual bool co_updateCommonAction(QEL_CO_PARAMS);
  virtual bool co_updateDieAction(QEL_CO_PARAMS);
  virtual bool co_updateDamageAction(QEL_CO_PARAMS);
  virtual bool co_updateEscape(QEL_CO_PARAMS);
  virtual void updateFallStart();
  // True while the door entry holds the rest of the step.
  virtual bool updateDoorWait();
  virtual bool checkEscape();
  virtual bool isEscapeAllowed();
  virtual bool isGroundedOrRising();
  virtual bool checkGetOff();
  virtual bool checkHover() { return false; }
  virtual void updatePalette() {}
  virtual void updateJump();
  virtual bool co_updateAttackInput(QEL_CO_PARAMS);
  virtual void updateAttackInput() {}
  virtual bool co_attackNone(QEL_CO_PARAMS);
  virtual bool co_adjustNormal(QEL_CO_PARAMS);
  virtual void updateAdjust();
  virtual void updateVerticalMove();
  virtual void checkHazardFloor();
  virtual void updatePostAdjust();
  virtual void playLandingEffect();
  virtual bool co_postAttackNone(QEL_CO_PARAMS);
  virtual bool co_updateSeq(QEL_CO_PARAMS);
  virtual bool co_SeqTire(QEL_CO_PARAMS);
  virtual bool co_plBasePostProc(QEL_CO_PARAMS);
  virtual void updateTimers();
  virtual bool canBeHitDuringAction() { return true; }
  virtual bool canAct();
  virtual bool canMainAttack();
  virtual bool canFireMainType(int32_t type);
  virtual bool isMainTypeTriggered(int32_t type) { return type != 1; }
  virtual bool canSubAttack();
  virtual bool canFireSubType(int32_t type);
  virtual bool isSubTypeTriggered(int32_t type) { return type != 1; }
  virtual bool checkMainAttackKey();
  virtual bool checkSubAttackKey();
  virtual int32_t getMainType();
  // Counter n's live-shot limit, and a shot of counter n ending: its count
  // goes down by one, never below 0. Every side-view vehicle shares them.
  virtual uint8_t getShotLimit(int32_t counter);
  virtual void onShotEnd(int32_t counter);
  virtual float getMaxRunSpeed() { return 135.0f; }
  virtual float getMaxRunSpeedAlt() { return 270.0f; }
  virtual float getJumpSpeed();
  virtual float getGravity() { return 768.0f; }
  // Per frame; the vertical limit is 60 times it.
  virtual float getMaxFallSpeed() { return 7.0f; }
  virtual bool isJumpTriggered();
  virtual bool isDownTriggered();
  virtual bool isUpTriggered();
  virtual void setSeqRequest(int32_t index, uint8_t restart, float startTime, uint8_t flag) {
    (void)index;
    (void)restart;
    (void)startTime;
    (void)flag;
  }
  virtual uint32_t getSeqHash() { return 0; }
  virtual int32_t getSeqIndex() { return 0; }
  virtual float getSeqTime() { return 0.0f; }
  virtual bool isSeqEnded() { return true; }
  virtual void updateSeqDisplay() { updatePalette(); }
  virtual const char* getBodyOsbName() { return nullptr; }
  virtual void hideSprite() {}
  // The body tracks the side-view vehicles share, by the gun's aim: wait
  // 0 to 2, move 3, turn 4 to 6, jump and fall 9 to 11, landing 12 to 14.
  virtual int32_t getWaitSeqIndex() { return mAimLevel; }
  virtual int32_t getMoveSeqIndex() { return 3; }
  virtual int32_t getJumpSeqIndex() { return 9 + mAimLevel; }
  virtual int32_t getFallSeqIndex() { return 9 + mAimLevel; }
  virtual int32_t getLandingSeqIndex() { return 12 + mAimLevel; }
  virtual int32_t getTurnSeqIndex() { return 4 + mAimLevel; }
  virtual float getEffectOffsetY() { return 6.5f; }
  virtual void onDamageReceived();
  virtual void addSpAmount(int32_t amount) { (void)amount; }
  virtual void addSpPercent(int32_t percent) { (void)percent; }

  // The numbered forms the shots call.
  uint8_t getShotLimit0() { return getShotLimit(0); }
  void onShotEnd0() { onShotEnd(0); }

  // ---- Inherited operations ----
  bool main(QEL_CO_PARAMS) override;
  bool isGrounded() override;
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  void setEventData(const cPlEventData& data) override;
  bool isEventControlled() override { return mEventMode != kEventNone; }
  void findLandingPos(const cLandingInfo& info) override;
  bool isKey24Input() override;
  float getMoveAxisX() override;
  void resetSpecialTimer() override { mFallStartY = -1.0f; }
  void enterSpecialState(const QelHitContact& contact) override;
  uint8_t* getHpRef() override;

  // ---- The attack gate's inputs ----
  bool checkMainAttackInput();
  bool checkSubAttackInput();
  int32_t getActiveMainType();
  int32_t getActiveSubType();

  // ---- The action step and its parts ----
  // One frame of co_updateCommonAction; true when the action changed.
  bool updateCommonAction();
  void updateHoverFuel();
  void checkSwim();
  void updateSwimMove();
  void updateAim();
  // The raised aim of key 31: the target level 1, or 2 standing with up
  // held; a raised gun without up keeps its target.
  void pickRaisedAim();
  void updateHorizontalMove();
  void selectBodySeq();
  void updateWaterState();
  void checkWaterSurface();
  void updateSinkState();
  bool isUnderWater() const { return (mWaterBits & (kWaterFeet | kWaterAbove)) == (kWaterFeet | kWaterAbove); }

  // ---- Small queries ----
  int32_t playerKind() const { return static_cast<int32_t>(mWorkDef & 0xff); }
  int32_t pilotSet() const { return playerKind() / 3; }
  bool hasState(uint32_t flags) const { return (mStateFlags & flags) != 0; }
  bool isHovering() const { return hasState(kStateHover); }
  bool isSwimming() const { return hasState(kStateSwim); }
  bool isExhausted() const { return hasState(kStateSpExhausted); }
  // The vehicle-ability byte; 0 without a game manager.
  static uint8_t abilityBits();
  static bool gameFlag(int32_t flag);
  // A map code at a point, with the solid bodies' where the tile is empty.
  uint32_t mapCodeAt(const QelVec3& point);
  // Whether the kind's rule matches the code.
  static bool isClass(uint32_t kind, uint32_t code);
  // The adjust control's contact bits of its last step.
  uint32_t contactBits() const;

  // Action changes: stop keys 128 and 384, name the action, start it.
  void changeAction(bool (cPlSMABase::*action)(QEL_CO_PARAMS), const char* name);
  // The attack coroutine at key 144 under its name.
  void changeAttack(bool (cPlSMABase::*attack)(QEL_CO_PARAMS), const char* name);
  // Stops what runs at the key, then starts the coroutine there.
  void restartAt(uint32_t key, bool (cPlSMABase::*coroutine)(QEL_CO_PARAMS));
  // The facing turns to `direction`; the sprite mirrors when it changes.
  void turnTo(int32_t direction);
  // The shortcut button's code (0 none, 1 to 3 main types, 4 to 10 sub weapons).
  static uint8_t shortcutCode(int32_t which);
  // The speed moved toward 0 by at most the step.
  static float decaySpeed(float speed, float step);

  // The body every side-view vehicle sets up the same way: the package's
  // sequence on draw layer 20 with its own palette copy, playing the first
  // track, as the player's second sequence; the blink overlay of the
  // palette group; mirroring with the facing; the display-sort rectangle;
  // the hull's defence rectangle registered every frame; the terrain box
  // from the collision size and the hit centre.
  void setUpBody(cObjSeq& body, const char* fileName, uint32_t paletteGroup, uint32_t firstTrack);
  bool coRegistHitRect(QEL_CO_PARAMS);

  // ---- Members, in declaration order ----
  void clearBlock() { static_cast<cPlSMAVehicleBlock&>(*this) = cPlSMAVehicleBlock{}; }

  uint32_t mCollisionWidth = 18;
  uint32_t mCollisionHeight = 14;
  float mBottomProbeHeight = 1.0f;
  float mWaterProbeHeight = 16.0f;
  QelTWeakPointer<cEffWork00> mSplashLink;
  // Horizontal and vertical speed, units per second.
  float mSpeedX = 0.0f;
  float mSpeedY = 0.0f;
  // Added to the body sprite's height by the body track display.
  float mBodyOffset = 0.0f;
  // The escape effect while it rises.
  QelTWeakPointer<cEffWork> mEscapeEffect;
  // The tyre control the effects' makers set up for this vehicle.
  QelObject::SPtr mTireControl;
  // Remaining distance of the escape drive (see co_updateEscape).
  float mEscapeDistance = 0.0f;
  // The hull's fixed hit rectangles.
  cHitRectList mHitRects;
};
