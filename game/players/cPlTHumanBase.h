#pragma once
// The base of every pilot on foot in a top-view stage. On the player base it
// walks in eight directions, decodes the attack keys into three attack
// requests, drives the body, hit-shape and terrain-overlay sequences, falls
// into pits and comes back at the last safe spot for one floor damage,
// takes floor damage, lingers its guard, follows a script's walk, stop or
// turn, collects the works that touch it each frame, keeps the energy
// guard, dies, and writes its hit points to the game record every frame.
// The pilots fill in their sprites, attacks and weapons through the
// virtual operations.
//
// Coroutine keys: input 96, actions 128, attack input 136, attack main
// 144, body sequences 392, post processing and the contact reset 408; the
// update of coMain runs ahead of them all. Timers are frames counted down
// by the work's frame step; y grows upward, so down is -y.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/effects/cEffPilotReads.h"
#include "game/players/cPlTopRecords.h"

struct HitAttackData;
class cEffWork02;

class cPlTHumanBase : public cPlWork, public cTHumanCounterPoints {
  QEL_DECLARE_DTI(cPlTHumanBase)
 public:
  using SPtr = QelTSharedPointer<cPlTHumanBase>;
  using Coroutine = bool (cPlTHumanBase::*)(QEL_CO_PARAMS);

  enum ActionState : int32_t { kStand = 0, kWalk = 1, kFalling = 2, kDead = 3 };
  // Bits of mInputFlags.
  enum InputBit : uint32_t {
    kFreeToAct = 1u << 0,
    kKeyAPress = 1u << 1,
    kKeyAHold = 1u << 2,
    kKeyBPress = 1u << 3,
    kKeyBHold = 1u << 4,
    kKeyCPress = 1u << 5,
    kKeyCHold = 1u << 6,
    kKey32Press = 1u << 7,
    kKey32Hold = 1u << 8,
    kKey33Press = 1u << 9,
    kKey33Hold = 1u << 10,
    kRequestA = 1u << 11,
    kRequestB = 1u << 12,
    kRequestC = 1u << 13,
    kPressedA = 1u << 14,
    kPressedB = 1u << 15,
    kPressedC = 1u << 16,
    kSpecialRequest = 1u << 17,
    kSpare18 = 1u << 18,
    kDirLock = 1u << 19,
    kGuardActive = 1u << 20,
    kFloorImmune = 1u << 21,
    kGuardLingering = 1u << 22,
    kOverPit = 1u << 23,
  };
  enum Key : uint32_t {
    kKeyInput = 96,
    kKeyAction = 128,
    kKeyAttackInput = 136,
    kKeyAttackMain = 144,
    kKeyActionCompanion = 384,
    kKeySeq = 392,
    kKeyPost = 408,
  };
  static constexpr int32_t kNoDir = 8;
  static constexpr int32_t kDown = 1;
  static constexpr int32_t kBodyLayer = 20;
  static constexpr float kGuardLinger = 6.0f;
  static constexpr float kPitProbe = 6.0f;
  static constexpr float kFallHideTime = 4.0f, kFallTime = 30.0f;
  static constexpr float kDeathShake = 16.0f, kDeathShakeTime = 10.0f, kDeathDelay = 30.0f;
  static constexpr uint32_t kDamageSound = 0x4d19a298u;
  // Map-code classes the pilot reads.
  static constexpr uint32_t kClassPit = 10, kClassDamageFloor = 13, kClassSlideFloor = 17,
                            kClassForceDamageFloor = 20, kClassPitCover = 26, kClassSlowA = 27, kClassSlowB = 28;

  // What the concrete pilot hands to setupResources.
  struct cBootRecord {
    uint32_t mWorkDef = 0;
    const char* mFileName = nullptr;
    uint32_t mPaletteKey = 0;
    int32_t mTerrainBox[4] = {0, 0, 12, 12};
    uint32_t mTerrainFlags = 0x8900000u;
    const HitAttackData* mAttackRecords = nullptr;
    uint32_t mAttackCount = 0;
    const uint32_t* mSubRecords = nullptr;
    uint32_t mSubCount = 0;
    QelVec3 mCenterOffset{0.0f, 8.0f, 0.0f};
    uint8_t mEnergyGuard = 0;
  };
  // The defaults: the shared records.
  static void initBootRecord(cBootRecord& record);

  cPlTHumanBase() : cPlTHumanBase(0, 0, 0, 0) {}
  cPlTHumanBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlTHumanBase() override;

  static cPlTHumanBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setupResources(const cBootRecord& record);

  // ---- Own virtual operations, in slot order ----
  virtual bool hasEventData() { return static_cast<bool>(mEventData); }
  virtual bool updateEventControl();
  virtual float getFacingAngle();
  virtual float getSpecialGauge() { return 0.0f; }
  virtual void addSpecialGauge(float amount) { (void)amount; }
  virtual uint32_t getBodySeqHash() = 0;
  virtual bool keepsSeqTime(uint32_t current, uint32_t next) = 0;
  virtual float getSeqSpeed() { return 1.0f; }
  virtual bool isSeqMirrored(uint32_t track) {
    (void)track;
    return false;
  }
  virtual bool isBodyVisible() { return !(mActionState == kFalling && mActionStep == 1); }
  virtual QelVec3 getBodyOffset();
  virtual uint32_t getDefShapeSeqHash() = 0;
  virtual uint32_t getAtkShapeSeqHash() = 0;
  virtual QelVec3 getAtkShapeOffset() { return QelVec3(); }
  virtual uint32_t getTerrainEffSeqHash() = 0;
  virtual bool isTerrainEffVisible() { return mTerrainKind == 1 || mTerrainKind == 2; }
  // Label and group of the death sound; -1 for none.
  virtual void getDeadSoundId(int32_t& label, int32_t& group) {
    label = -1;
    group = -1;
  }
  virtual float getDeadWaitFrames() { return 60.0f; }
  virtual uint32_t getTerrainCheckMask() { return mActionState == kFalling ? 0x089800FFu : 0x08980000u; }
  virtual bool coUpdateSetup(QEL_CO_PARAMS);
  virtual bool coUpdateInput(QEL_CO_PARAMS);
  virtual bool coUpdateAttackInput(QEL_CO_PARAMS);
  virtual bool coUpdateAttackMain(QEL_CO_PARAMS);
  virtual bool coUpdateSeq(QEL_CO_PARAMS);
  virtual bool coUpdatePost(QEL_CO_PARAMS);
  virtual bool coUpdateHitInfoReset(QEL_CO_PARAMS);
  virtual bool coActionNormal(QEL_CO_PARAMS);
  virtual bool coActionFall(QEL_CO_PARAMS);
  virtual bool coActionDead(QEL_CO_PARAMS);
  virtual bool coSubActionCheck(QEL_CO_PARAMS);
  virtual float getWalkSpeed() { return 1.8f; }
  virtual float getMoveAccel() { return 0.05f; }
  virtual float getMoveDecel() { return 0.05f; }
  virtual float getTerrainSpeedRate() { return mTerrainKind == 1 || mTerrainKind == 2 ? 0.6f : 1.0f; }
  virtual void setupCharacter() {}
  virtual void armGuardLinger();
  virtual void startAttackA() {}
  virtual void startAttackB() {}
  virtual void startAttackC() {}
  virtual void startAttackD() {}
  virtual void onDamageTaken() {}
  virtual bool isGuardActive() { return false; }
  virtual bool isFloorDamageImmune() { return false; }
  virtual bool isOnDamageFloor();
  virtual bool isOnForceDamageFloor();
  virtual bool isOnSlideFloor();
  virtual bool isOnPitCover();
  // False with `out` the spot to keep as safe; true when all four points
  // are over a pit.
  virtual bool checkPitUnder(QelVec3& out);
  virtual bool canAttack() { return true; }
  virtual bool canAttackA() { return true; }
  virtual bool canAttackB() { return true; }
  virtual bool canAttackC() { return true; }
  virtual void readAttackInputA();
  virtual void readAttackInputB();
  virtual void readAttackInputC();
  virtual void updateTopStatus();
  virtual void updateWeapons() {}
  virtual void updateShadow();
  virtual void storeHpToGameInfo();
  virtual void updateSpecialAction();
  virtual void applyMove(float speed, const QelVec3& dir, float rate);
  virtual void updateMove();
  virtual bool canMove() { return mActionState != kFalling && mActionState != kDead; }
  virtual bool isMoveInputEnabled() { return (mInputFlags & kFreeToAct) != 0; }
  virtual bool isDirLockEnabled() { return (mInputFlags & kFreeToAct) != 0; }
  virtual bool isAttackInputEnabled() { return (mInputFlags & kFreeToAct) != 0; }
  virtual void updateMoveDir();
  virtual void updateDirLock();
  virtual void updateAttackInput();
  virtual int32_t getAttackKeyA() { return 27; }
  virtual int32_t getAttackKeyB() { return 28; }
  virtual int32_t getAttackKeyC() { return 29; }
  virtual bool isKey30Hold() { return isKeyHold(30); }
  virtual bool isKey31Hold() { return isKeyHold(31); }
  virtual bool isUpKeyHold() { return isKeyHold(24); }
  virtual bool isDownKeyHold() { return isKeyHold(25); }
  virtual bool isLeftKeyHold() { return isKeyHold(22); }
  virtual bool isRightKeyHold() { return isKeyHold(23); }
  virtual bool isShadowVisible() { return mActionState != kFalling && mTerrainKind == 0; }

  // ---- Inherited operations ----
  bool main(QEL_CO_PARAMS) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  void getCenterPos(QelVec3& out) override;
  bool isGuardEffective(const QelHitContact& guard) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  int32_t getViewType() override { return kViewTop; }
  void getForwardVec(QelVec3& out) override;
  void getFacingVec(QelVec3& out) override;
  void setEventData(const cPlEventData& data) override;
  bool isEventControlled() override { return mEventData && mEventData->mMode != cPlTEventData::kHold; }
  int32_t getForwardKey() override { return mFacingDir; }
  void findLandingPos(const cLandingInfo& info) override;
  bool isKey24Input() override { return true; }
  void getAnchorPos(QelVec3& out) override { getPosition(out); }
  void checkFloorDamage() override;
  uint8_t* getHpRef() override;
  bool isEnergyGuardReady() override { return mEnergyGuard && mEnergyGuard->mTimer <= 0.0f; }
  bool isEnergyGuardEmpty() override;
  // The counter-point shells give their points to the special gauge.
  void giveCounterPoints(float amount) override { addSpecialGauge(amount); }

  // ---- Not virtual ----
  void setMoveDir(int32_t dir);
  QelVec3 getMoveDirVector() const;
  cPlTopOnSearchInfo::SPtr getSearchInfo() const { return mSearchInfo; }
  // Stops keys 128 and 384, names the action, starts it at 128.
  void changeAction(Coroutine action, const char* name);
  bool isActionNamed(const char* name) const;
  bool hasInput(uint32_t bits) const { return (mInputFlags & bits) != 0; }
  // The terrain attribute under a point (tiles and bodies).
  uint32_t attrAt(const QelVec3& point);
  bool isClassAt(uint32_t kind, const QelVec3& point);
  // The four points at the position plus and minus the pit probe on both
  // axes, in the order (+x, +y), (-x, +y), (+x, -y), (-x, -y).
  void pitPoints(QelVec3 out[4]) const;
  cEffWork02* shadow() const;
  QelObjSeq* bodySeq() const { return mBody.get(); }
  // The terrain box's corners all on the class.
  bool boxOnClass(uint32_t kind);

  // ---- Members ----
  cObjSeq mBody;
  cObjSeq mAtariSeq;
  cObjSeq mTerrainEffSeq;
  int32_t mMoveDir = kNoDir;
  int32_t mPrevMoveDir = kNoDir;
  int32_t mFacingDir = kDown;
  int32_t mActionState = kStand;
  int32_t mPrevActionState = kStand;
  int32_t mTerrainKind = 0;
  int32_t mActionStep = 0;
  int32_t mPrevActionStep = 0;
  uint32_t mInputFlags = 0;
  float mGuardLinger = 0.0f;
  QelVec3 mSafePos;
  QelTWeakPointer<cEffWork02> mShadow;
  cPlTEventData::SPtr mEventData;
  cPlTopOnSearchInfo::SPtr mSearchInfo;
  cPlTopEnergyGuardControl::SPtr mEnergyGuard;
  uint32_t mPaletteKey = 0;
  // The hashed name the sprite package is pooled under.
  uint32_t mPackageHash = 0;
};
