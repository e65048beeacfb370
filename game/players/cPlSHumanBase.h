#pragma once
// The base of the two main characters on foot in side-view stages. On the
// player base it runs a fixed set of coroutines, one per priority key:
// event steering (96), the current action (128), attack input (136), the
// current attack (144), the terrain step (256), the body track (392) and
// the per-frame timers (408). The common action walks, crawls, jumps,
// climbs ladders and swims (cPlSHumanMove.cpp); damage, death, boarding
// the parked vehicle and gates replace it (cPlSHumanActions.cpp). The
// characters fill in their attacks and body tracks through the virtual
// operations.
//
// Coordinates: y grows upward; the position is the bottom centre of the
// terrain box. Speeds are units per second, integrated with getMoveSpeed;
// per-frame changes are scaled by that step times 60. Timers are frames
// counted down by the work's frame step.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cPlWork.h"

class cEffPlayer;
class cHudButton;

// The members from the grounded mark through the muzzle flash, which the
// placement clears at once.
struct cPlSHumanBlock {
  uint8_t mWasGrounded = 0;
  uint32_t mStatus = 0;
  // Where the current fall began; -1 when none.
  float mFallStartY = 0.0f;
  uint8_t mJumpsLeft = 0;
  float mLandTimer = 0.0f;
  float mPoseTimer = 0.0f;
  uint8_t mShotCount = 0;
  float mLadderBlockTimer = 0.0f;
  // Bit 2: water 16 above the feet; bit 4: water at the feet.
  uint8_t mWaterBits = 0;
  int32_t mEventMode = 0;
  float mEventTarget[3] = {};
  int32_t mEventKind = 0;
  float mEventAxis = 0.0f;
  float mLaunchTimer = 0.0f;
  uint8_t mFlashIndex = 0;
  float mFlashTimer = 0.0f;
};

class cPlSHumanBase : public cPlWork, public cPlSHumanBlock {
  QEL_DECLARE_DTI(cPlSHumanBase)
 public:
  using SPtr = QelTSharedPointer<cPlSHumanBase>;
  using Coroutine = bool (cPlSHumanBase::*)(QEL_CO_PARAMS);

  // Status bits (mStatus).
  enum Status : uint32_t {
    kStatusCrouch = 1u << 0,
    kStatusGetOff = 1u << 1,
    kStatusLadder = 1u << 2,
    kStatusSwim = 1u << 3,
    kStatusGate = 1u << 4,
    kStatusNoGravity = 1u << 6,
    kStatusBoarding = 1u << 19,
    kStatusLaunched = 1u << 20,
    kStatusWalkPaused = 1u << 21,
    kStatusAdjustFree = 1u << 22,
    kStatusHazardHit = 1u << 23,
  };
  // Coroutine keys.
  enum Key : uint32_t {
    kKeyEvent = 96,
    kKeyAction = 128,
    kKeyAttackInput = 136,
    kKeyAttack = 144,
    kKeyAdjust = 256,
    kKeyActionCompanion = 384,
    kKeySeq = 392,
    kKeyPostProc = 408,
  };
  // Event steering modes.
  enum EventMode : int32_t { kEventNone = 0, kEventWalk = 1, kEventStop = 2, kEventDowned = 4 };
  // Event walk kinds with a meaning of their own.
  static constexpr int32_t kWalkWarp = 3, kWalkNone = 4;
  // Water bits.
  static constexpr uint8_t kWaterAbove = 0x2, kWaterFeet = 0x4;
  // The ignore bit of the terrain box while on a ladder: one-way platforms
  // (the ladder tops) let the pilot through.
  static constexpr uint32_t kLadderPassBit = 0x80000000u;
  // The ignore bits of the terrain box the characters are made with.
  static constexpr uint32_t kBoxPassBits = 0x80000u;
  // Body track index meaning none.
  static constexpr int32_t kTrackNone = 22;

  cPlSHumanBase() : cPlSHumanBase(0, 0, 0, 0) {}
  cPlSHumanBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSHumanBase() override;

  static cPlSHumanBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- Virtual operations, in slot order ----
  virtual void startActionCoroutines();
  virtual void stopActionCoroutines();
  virtual bool isMainActive() { return true; }
  virtual bool co_updateDefaultInput(QEL_CO_PARAMS);
  virtual void updateEventControl();
  virtual void onActionStart() {}
  virtual bool co_updateCommonAction(QEL_CO_PARAMS);
  virtual bool co_updateChangeAction(QEL_CO_PARAMS);
  virtual bool co_updateDieAction(QEL_CO_PARAMS);
  virtual bool co_updateDamageAction(QEL_CO_PARAMS);
  virtual void checkFallDamage();
  virtual bool isFallSafe();
  virtual bool checkChangeAction();
  virtual bool checkLadderGrab();
  virtual bool co_updateAttackInput(QEL_CO_PARAMS);
  virtual void updateAttackInput() {}
  virtual bool co_attackNone(QEL_CO_PARAMS);
  virtual bool co_adjustNormal(QEL_CO_PARAMS);
  virtual void adjustNormal();
  virtual void adjustMove();
  virtual void adjustHazard();
  virtual void adjustLand();
  virtual bool co_postAttackNone(QEL_CO_PARAMS);
  virtual bool co_updateSeq(QEL_CO_PARAMS);
  virtual void onSeqUpdate() {}
  virtual bool isDamageAccepted() { return true; }
  virtual bool isHazardCode(uint32_t code);
  virtual bool canAttack();
  virtual bool isAttackKeyPressed();
  virtual uint8_t getMaxShots() { return 0; }
  virtual void onShotRemoved() {}
  virtual bool isAuxFlag() { return false; }
  virtual void onAuxNotice() {}
  virtual float getWalkSpeed() { return 75.0f; }
  virtual float getCrawlSpeed() { return 18.0f; }
  virtual float getJumpSpeed() { return 190.0f; }
  virtual float getLadderJumpSpeed() { return 160.0f; }
  virtual float getGravity() { return 475.0f; }
  virtual float getAuxSpeed() { return 60.0f; }
  virtual float getGetOffJumpSpeed() { return 120.0f; }
  virtual float getMaxFallStep() { return 7.0f; }
  virtual bool canJump();
  virtual bool isCrouchKey();
  virtual bool isStandKey();
  virtual bool isInSolid();
  virtual void requestTrack(int32_t index, bool restart = false, float startTime = 0.0f, bool hold = false);
  virtual uint32_t getTrackHash() { return 0; }
  virtual int32_t getTrackIndex() { return 0; }
  virtual float getTrackTime() { return 0.0f; }
  virtual bool isTrackEnded() { return true; }
  virtual void applyTrackRequest() { onSeqUpdate(); }
  virtual const char* getBodyFileName() { return nullptr; }
  virtual void hideBody() {}
  virtual float getTrackTime2() { return 0.0f; }
  virtual int32_t trackStand() { return 0; }
  virtual int32_t trackWalk() { return 0; }
  virtual int32_t trackCrouch() { return 0; }
  virtual int32_t trackCrawl() { return 0; }
  virtual int32_t trackJump() { return 0; }
  virtual int32_t trackFall() { return 0; }
  virtual int32_t trackLanding() { return 0; }
  virtual int32_t trackSwim() { return 0; }
  virtual bool isGetOffTrack() { return false; }
  virtual int32_t trackGetOff() { return 0; }
  virtual int32_t trackGetOffLanding() { return 0; }
  virtual int32_t trackClimb() { return 0; }
  virtual int32_t trackDamage() { return 0; }
  virtual int32_t trackDeath() { return 0; }
  virtual int32_t trackGateEnter() { return 0; }
  // The death sound's label (-1 none) and group.
  virtual void getDeathSound(uint32_t& label, uint32_t& group) {
    label = 0xffffffffu;
    group = kSoundGroup;
  }
  virtual void onLand(bool silent);
  virtual void leaveLadder();
  // The on-foot gun shot's call when it ends.
  virtual void onGunShotEnd() { onShotRemoved(); }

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

  // ---- The common action's steps (cPlSHumanMove.cpp) ----
  void jumpInput();
  void crouchInput();
  void moveHorizontal();
  void ladderMove();
  void updateSwim();
  void swimMove();
  // The body track of this frame (last step of the common action).
  void selectTrack();
  // The switch prompt over the pilot near a floor switch.
  void updateSwitchPrompt();

  // ---- Switching ----
  // Stops keys 128 and 384, names the action, starts it at 128.
  void changeAction(Coroutine action, const char* name);
  // Stops 144, names the attack, starts it there.
  void changeAttack(Coroutine attack, const char* name);
  void restartAt(uint32_t key, Coroutine coroutine);

  // ---- Small queries ----
  int32_t playerKind() const { return static_cast<int32_t>(mWorkDef & 0xff); }
  bool hasStatus(uint32_t bits) const { return (mStatus & bits) != 0; }
  bool isCrouching() const { return hasStatus(kStatusCrouch); }
  bool isOnLadder() const { return hasStatus(kStatusLadder); }
  bool isSwimming() const { return hasStatus(kStatusSwim); }
  bool isActionNamed(const char* name) const;
  // A map code at a point, with the solid bodies' where the tile is empty.
  uint32_t mapCodeAt(float x, float y);
  static bool isClass(uint32_t kind, uint32_t code);
  // The adjust control's contact bits of its last step.
  uint32_t contactBits() const;
  // The facing turns to `direction`; the sprite mirrors when it changes.
  void turnTo(int32_t direction);
  void playPilotSound(uint32_t label);
  cHudButton* buttonPrompt() const;

  bool co_plBasePostProc(QEL_CO_PARAMS);
  bool coRegistHitRect(QEL_CO_PARAMS);

  void clearBlock() { static_cast<cPlSHumanBlock&>(*this) = cPlSHumanBlock{}; }

  // ---- Members ----
  int32_t mBoxWidth = 8;
  int32_t mBoxHeight = 12;
  int32_t mBoxHeightCrouch = 4;
  // Horizontal and vertical speed, units per second.
  float mSpeedX = 0.0f;
  float mSpeedY = 0.0f;
  QelTWeakPointer<cHudButton> mButtonPrompt;
  QelTWeakPointer<cEffPlayer> mSplash;
  // The body's fixed hit rectangles, handed to the hit pass every frame.
  cHitRectList mHitRects;
};
