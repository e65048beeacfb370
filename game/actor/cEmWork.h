#pragma once
// The base of every enemy, boss, mid-boss and enemy-like part. On top of the
// acting work it keeps the body sequence and a hidden second sequence that
// shares the body's private palette and plays its palette animations, the
// battle tasks (hit reactions, counter reception, status effect), the
// per-frame damage record, the shadow, standard shells, a chain of sprite
// matrix controls for shakes and hops, and the virtual operations through
// which enemy classes tune ailments, stops, blows, falls and death.
//
// Coroutine keys: 113 hit reactions, 128 the action (384 a second slot),
// 256 the terrain adjustment, 512 counter reception and the top-view jump,
// 1280 stops, 1281 the damage blink, 1283 the fall. Stuns, freezes and the
// stop gimmicks pause 128, 144, 256 and 384; every coroutine that pauses
// them, freezes the sprite or clears hit bytes undoes that when it ends,
// however it ends.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cActWork.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cObjSeq.h"

class cBaseWorkObjSeqControl;
class cQelObjSeqMatControl;

class cEmWork : public cActWork {
  QEL_DECLARE_DTI(cEmWork)
 public:
  using SPtr = QelTSharedPointer<cEmWork>;
  class cEmDamageCommonInfo;
  class cTopJumpInfo;
  class cDamageBlinkMember;

  // Coroutine keys of the enemy's own behaviours.
  static constexpr uint32_t kHitCheckPriority = 113;
  static constexpr uint32_t kSecondActionPriority = 384;
  static constexpr uint32_t kCounterPriority = 512;
  static constexpr uint32_t kStopPriority = 1280;
  static constexpr uint32_t kBlinkPriority = 1281;
  static constexpr uint32_t kFallPriority = 1283;
  // The layer of the hidden palette sequence and the default body layer.
  static constexpr int32_t kSeqLayer = 18;
  // Blink levels: the index into mPaletteLabels.
  enum BlinkLevel : int32_t { kBlinkNone = 0, kBlinkDamage = 1, kBlinkCritical = 2 };
  // Bits of the terrain adjust control's owner flag word the enemy uses.
  static constexpr uint32_t kAdjustFloorDamage = 0x80000;
  static constexpr uint32_t kAdjustSideEnemy = 0x2000000;

  // What an enemy class fills in before setupResource.
  struct cResourceDesc {
    cResourceDesc();
    const char* mOsbName = nullptr;
    uint32_t mMainTrack = 0xffffffffu;
    int32_t mPaletteGroup = -1;
    int32_t mDamageTrack = -1;
    uint32_t mPaletteLabels[3];
    // x, y, width, height of the terrain box, and its pass-through bits.
    int32_t mBox[4] = {0, 0, 8, 8};
    uint32_t mBoxFlags = 0;
    const HitAttackData* mRectAttrs = nullptr;
    uint32_t mRectAttrCount = 0;
    const uint32_t* mRectKinds = nullptr;
    uint32_t mRectKindCount = 0;
    const char* mHitParamLabel = nullptr;
    QelVec3 mCenterOffset;
    int32_t mDrawLayer = kSeqLayer;
    uint8_t mHitRectFromAnim = 1;
    // Set: mBox's y is the bottom edge, so the box centre is y + height / 2.
    uint8_t mBoxFromBottom = 1;
    uint8_t mFacePlayer = 1;
    uint8_t mCrushCheck = 0;
    // The rectangles of a plain body: one contact attack of power 1 with no
    // element and one defence word.
    void useContactBody();
  };

  // Argument records of the coroutines that take one.
  struct QelCoArgscoDamageBlink : QelTask::QelCoArgs {
    explicit QelCoArgscoDamageBlink(int32_t kind = kBlinkDamage) : kind(kind) {}
    int32_t kind;
  };
  struct QelCoArgscoActionStopBlock : QelTask::QelCoArgs {
    // 1 when the hit that made the block was the carried-block attack.
    explicit QelCoArgscoActionStopBlock(int32_t carried = 0) : carried(carried) {}
    int32_t carried;
  };
  struct QelCoArgscoTopJump : QelTask::QelCoArgs {
    QelTSharedPointer<cTopJumpInfo> info;
  };

  cEmWork() : cEmWork(0, 0, 0, 0, 0) {}
  cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWork() override;

  static cEmWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Virtual operations, in slot order. "By class" values come from tables
  // indexed by getAilmentClass; a class outside 0 to 2 reads class 0.
  virtual int32_t getAilmentClass();
  virtual float getStunTime();
  virtual float getStrongStunTime();
  virtual float getStunParam();
  virtual float getFlameTime();
  virtual float getElectricTime();
  virtual float getFreezeTime();
  virtual float getFreezeParam();
  virtual bool canStopBlock();
  virtual int32_t getSpriteSizeClass();
  virtual float getStopParam();
  virtual bool getStopBlockOption();
  virtual void onStopBlockStart();
  virtual bool coActionStopBlock(QEL_CO_PARAMS);
  virtual bool canStopCloth();
  virtual bool getStopClothOption();
  virtual bool coActionStopCloth(QEL_CO_PARAMS);
  virtual bool canBeBlownAway();
  virtual void onDamageBlowStart();
  virtual void onDamageBlowEnd();
  virtual bool coActionDamageBlow(QEL_CO_PARAMS);
  virtual bool coDamageBlowMove(QEL_CO_PARAMS);
  virtual void setStopTarget(cQelObjSeqMatControl* control, float offset);
  virtual void freezeSeq();
  virtual void unfreezeSeq();
  virtual bool coStop(QEL_CO_PARAMS);
  virtual bool acceptsAreaEffect();
  virtual cObjSeq& getDirObjSeq();
  virtual void updateDirSeq();
  virtual uint32_t getDirSeqHash();
  virtual bool checkTopSeqSwitch(uint32_t current, uint32_t next) {
    (void)current;
    (void)next;
    return false;
  }
  virtual bool checkTopSeqKeep(uint32_t current) {
    (void)current;
    return false;
  }
  virtual bool isDamageEnabled();
  virtual bool coActionDieDef(QEL_CO_PARAMS);
  virtual bool coFallCommon(QEL_CO_PARAMS);
  virtual bool coHitActionCheck(QEL_CO_PARAMS);
  virtual bool coDamageBlink(QEL_CO_PARAMS);
  virtual void startHitActionCheck();
  virtual void startBattleTasks();
  virtual void applyHitParam();
  virtual void onFallStart();
  virtual void onLand();
  virtual void stopMove();
  virtual void startFallCommon();
  virtual void onReleased();
  virtual void vanishNoDrop();

  // Overrides.
  const char* getHitParamLabel() override;
  void postHitUpdate() override;
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  void onGeneratorRelease(int32_t reason) override;
  void onPurifyStart() override;
  void onPurifyEnd() override;

  // Resources and sequences.
  void setupResource(const cResourceDesc& desc);
  void playPaletteAnime(uint32_t labelHash);
  QelVec3 getSeqPos() const;
  uint32_t getCurrentTrack() const;
  bool isSeqPlaying() const;
  bool coObjSeqControl(QEL_CO_PARAMS);
  // Installs a new eight-direction sequence control, releasing the one
  // before. Only the first install starts coObjSeqControl (priority 512, at
  // the front of its bucket); later ones only replace the control it uses.
  void createTop8DirObjSeqControl();

  // Shells. Each shell gets the running phase, which then advances by the
  // enemy's frame step, wrapped by the length of the shell's track.
  cWork* fireAimedShell(int32_t type, const QelVec3& start, float speed, int32_t wordA, int32_t wordB);
  cWork* createShellInPhase(int32_t type, const QelVec3& start, float angleDeg, float speed, int32_t wordA,
                            int32_t wordB);

  // The shadow; each does nothing once the shadow is gone.
  void createShadow(int32_t tableIndex);
  void setShadowOffset(const QelVec3& offset);
  QelVec3 getShadowPos();
  void setShadowSeqFlag(uint8_t flag);
  void setShadowLayer(int32_t layer);
  void playPartTrack(uint32_t trackHash);

  // Damage reactions and ailments (cEmWorkDamage.cpp).
  void recordDamage(const QelHitContact& contact, const cHitResultData& result);
  bool isStunnedOrFrozen();
  void startStop();
  void startActionDieCommon();
  QelTSharedPointer<cEmDamageCommonInfo> getDamageCommonInfo() const;

  // Falls (cEmWorkStops.cpp).
  bool isFallableKind();

  // Counter reception and the top-view jump (cEmWorkCounter.cpp).
  bool coCounterReception(QEL_CO_PARAMS);
  bool coTopJump(QEL_CO_PARAMS);
  void getCounterEffectPos(QelVec3& out);
  void startTopJump(float height, float duration);
  bool isTopJumping() const;
  float getTopJumpProgress() const;

  // The owner flag word of the terrain adjust control.
  uint32_t& adjustFlagWord();

  const char* mOsbName = nullptr;
  QelTWeakPointer<cEmWork> mDamageShare;
  QelTSharedPointer<cEmDamageCommonInfo> mDamageInfo;
  QelTWeakPointer<cWork> mShadow;
  QelTWeakPointer<cWork> mStatusEffect;
  QelTSharedPointer<cBaseWorkObjSeqControl> mDirSeqControl;
  cObjSeq mSeq;
  QelTSharedPointer<cQelObjSeqMatControl> mSeqMatControl;
  cObjSeq mSubSeq;
  int32_t mPaletteGroup = -1;
  int32_t mDamageTrack = -1;
  cBaseWorkMoveControl::SPtr mBlowSavedMoveControl;
  cBaseWorkMoveControl::SPtr mFallSavedMoveControl;
  uint32_t mPaletteLabels[3];
  QelTSharedPointer<cDamageBlinkMember> mDamageBlink;
  float mShotPhase = 0.0f;
  float mAttackSignHold = 0.0f;
  float mAttackSignTime = 0.0f;
  float mCounterTime = 0.0f;
  QelVec3 mCounterEffectOffset;
  QelTWeakPointer<cTopJumpInfo> mTopJump;
  uint8_t mStopActive = 0;
  uint8_t mStopBlockActive = 0;
  uint8_t mStopClothActive = 0;
  uint8_t mFacePlayerAtStart = 0;
  uint8_t mCrushCheck = 0;

 protected:
  // The action change of the enemies: ends the coroutines of the
  // action keys (128 and 384), records the action's hashed name and starts
  // it at 128, last in the bucket being run, so the new action runs in this
  // same frame.
  void changeAction(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args = nullptr) {
    changeAction(static_cast<Coroutine>(action), name, args);
  }
  // The body sequence sorted by y in the current scene's display sort on
  // the body layer, with the rectangle its depth is read from; nothing
  // without a scene.
  void addBodyYSort(const int32_t rect[4], float key);
  // The class index the per-class tables are read with: 0 to 2.
  int32_t tableClass();
  // Pauses or resumes the action keys 128, 144, 256 and 384.
  void pauseActionKeys(bool paused);
  // A stop's hold: the sprite frozen and the action keys paused, or both undone.
  void holdForStop(bool hold);
  // What a stop gimmick is made with.
  cEmStopInfo stopInfo(bool option);
  // Moves the enemy so that its centre lies on the gimmick's position.
  void followGimmick(cWork* gimmick);
  // Sets the main sequence's palette animation to label `level`.
  void showBlinkLevel(int32_t level);
};

// The damage record of one frame: the damaging hits of the last collision
// pass, ORed together.
class cEmWork::cEmDamageCommonInfo : public QelObject {
  QEL_DECLARE_DTI(cEmDamageCommonInfo)
 public:
  using SPtr = QelTSharedPointer<cEmDamageCommonInfo>;
  // Bits of mAttackBitsEx.
  enum ExBits : uint32_t {
    kType35 = 0x01,
    kPurify = 0x02,        // type 36
    kStopBlock = 0x04,     // type 39
    kCarriedBlock = 0x08,  // type 46
    kClothRelease = 0x10,  // type 48
    kCloth = 0x20,         // type 49
    kAlwaysStun = 0x40,    // type 52
    kKindOne = 0x80,
    kGroupA = 0x100,
    kGroupB = 0x200,
    kGroupD = 0x400,
    kGroupE = 0x800,
    kGroupF = 0x1000,
    kStunExtended = 0x2000,
    kBlowAway = 0x4000,
    kFlame = 0x8000,
    kElectrical = 0x10000,
    kFreeze = 0x20000,
  };
  // Adds one damaging hit taken by `enemy`.
  void record(cEmWork& enemy, const QelHitContact& contact, const cHitResultData& result);
  // The mAttackBits bit of an attack type; 0 for types without one.
  static uint32_t attackBit(uint32_t attackType);

  QelVec3 mContactPos;
  QelVec3 mPushDir;
  uint32_t mAttackBits = 0;
  uint32_t mAttackBitsEx = 0;
  int16_t mDamage = 0;
  uint8_t mMaxReaction = 0;
};

class cEmWork::cTopJumpInfo : public QelObject {
  QEL_DECLARE_DTI(cTopJumpInfo)
 public:
  using SPtr = QelTSharedPointer<cTopJumpInfo>;
  float mJumpDuration = 0.0f;
  float mJumpHeight = 0.0f;
  // 1 at creation, then the fraction of the jump left; 0 when done.
  float mJumpProgress = 1.0f;
};

class cEmWork::cDamageBlinkMember : public QelObject {
  QEL_DECLARE_DTI(cDamageBlinkMember)
 public:
  using SPtr = QelTSharedPointer<cDamageBlinkMember>;
  int32_t mBlinkLevel = kBlinkNone;
  uint32_t mReserved[3] = {};
};
