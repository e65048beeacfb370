#pragma once
// The base of the top-view player shots. A boot block places and registers
// the shot at its shooter; a sprite-setup record gives it its sprite (one
// start track, or one of two direction tables turned to the pilot's eight
// directions), hit records and terrain box. On its first frame the shot is
// swept from the shooter to its start point through the terrain, the part
// a wall stopped showing as a sprite offset until the column is clear;
// then its main action runs at key 128 while end watchers at key 272 raise
// its end flags (time, terrain, screen), and once an end flag is up its end
// action runs. Every link it keeps is weak.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPshWork.h"
#include "game/player_shots/cPshCountControl.h"

struct HitAttackData;
class cPshWorkTopControlBase;

class cPshWorkTopBase : public cPshWork {
  QEL_DECLARE_DTI(cPshWorkTopBase)
 public:
  using SPtr = QelTSharedPointer<cPshWorkTopBase>;

  static constexpr uint32_t kEndWatchPriority = 272;
  static constexpr uint32_t kOffsetReturnPriority = 0;
  static constexpr float kDefaultTimeLimit = 10800.0f;
  static constexpr float kMoveLimit = 32.0f;
  static constexpr float kScreenMargin = 16.0f;
  static constexpr int32_t kLayer = 20;

  struct cBootParam {
    cPshWorkTopControlBase* mControl = nullptr;
    cPshTopCountControl* mCountControl = nullptr;
    cWork* mShooter = nullptr;
    QelVec3 mPos;
    QelVec3 mShooterOffset;
    QelVec3 mShooterVelocity;
    // The shooter's id: its task node's context word.
    uint32_t mIdText = 0;
    int32_t mCreateParam[4] = {};
    int32_t mDir = 0;
    // Frames; 0 or less: no limit.
    float mTimeLimit = kDefaultTimeLimit;
    float mSpeed = 0.0f;
    float mAngle = 0.0f;
    int32_t mSeqIndex = 0;
    uint8_t mIgnoreTerrain = 0;
    uint8_t mPierce = 0;
    uint8_t mPassGuard = 0;
    uint8_t mEndOffScreen = 1;
  };

  struct cSeqParam {
    const char* mFileName = nullptr;
    uint32_t mStartTrack = 0;
    const uint32_t* mStraightTracks = nullptr;
    const uint32_t* mDiagonalTracks = nullptr;
    int32_t mTerrainBox[4] = {0, 0, 8, 8};
    uint32_t mTerrainFlags = 0x08910000u;
    const HitAttackData* mAttackRecords = nullptr;
    uint32_t mAttackCount = 0;
    const uint32_t* mSubRecords = nullptr;
    uint32_t mSubCount = 0;
    uint8_t mDirectional = 0;
  };

  // The table entry and turn of a direction.
  struct cDirTrack {
    bool straight = true;
    float angle = 0.0f;
  };
  static cDirTrack pickDirTrack(uint8_t directional, int32_t dir);

  static void initBootParam(cBootParam& block) { block = cBootParam{}; }
  static void initSeqParam(cSeqParam& param) { param = cSeqParam{}; }

  // A block whose shooter is null or being removed makes a shot that is
  // not registered and removes itself at once.
  cPshWorkTopBase(int32_t workDef, const cBootParam& block);
  ~cPshWorkTopBase() override;

  static cPshWorkTopBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setupSeq(const cSeqParam& param);
  void setupDirSeq(uint8_t directional, int32_t dir, const uint32_t* straight, const uint32_t* diagonal);
  void playSeq(uint32_t track) { mSeq.play(track); }
  void updateSeqTransform();
  void setMoveValue(float vx, float vy);
  void setMoveFromVector(const QelVec3& point);
  void startMove();
  void removeFromCountControl();
  // Whether the shot was made without a live shooter.
  bool isOrphan() const { return mOrphan; }

 protected:
  // For a shot that stands at its own boot position: it lives on without a
  // shooter.
  void standWithoutShooter();

 public:

  // ---- Own virtual operations, in slot order ----
  virtual bool coEnd(QEL_CO_PARAMS);
  virtual bool coSeqChangeAttribute(QEL_CO_PARAMS);
  virtual bool coTimerEnd(QEL_CO_PARAMS);
  virtual bool coAdjustEnd(QEL_CO_PARAMS);
  virtual bool coScreenOutEnd(QEL_CO_PARAMS);
  virtual bool coActionMainStart(QEL_CO_PARAMS);
  virtual bool coActionEndStart(QEL_CO_PARAMS);
  virtual bool isEnd();
  virtual bool isContactEnd();
  virtual bool isTouchTarget(cWork* work);
  virtual bool usesDirSeq() { return false; }
  virtual bool acceptsSeqIndex(const QelHitContact& contact) {
    (void)contact;
    return true;
  }
  virtual bool givesSeqIndex(const QelHitContact& contact) {
    (void)contact;
    return false;
  }

  struct QelCoArgscoSeqOneShot : QelTask::QelCoArgs {
    explicit QelCoArgscoSeqOneShot(uint32_t track) : track(track) {}
    uint32_t track;
  };
  bool coSeqOneShot(QEL_CO_PARAMS);
  bool coSeqBaseOffsetReturn(QEL_CO_PARAMS);

  // ---- Inherited operations ----
  bool main(QEL_CO_PARAMS) override;
  float getScreenMargin() override { return mScreenMargin; }
  // With shapes from the animation a hit lands only from an opponent whose
  // hit parameters carry the shape-flag word, and a sensor contact is the
  // opponent's: its second list, by its rectangle's index.
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool isSensorContact(const QelHitContact& contact) override;
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  int32_t getViewType() override { return kViewTop; }
  void getForwardVec(QelVec3& out) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cPshWorkTopControlBase> mControl;
  QelTWeakPointer<cPshTopCountControl> mCountControl;
  QelTWeakPointer<cWork> mShooter;
  cObjSeq mSeq;
  const uint32_t* mActiveTracks = nullptr;
  QelVec3 mPos;
  QelVec3 mShooterVelocity;
  float mScreenMargin = kScreenMargin;
  float mTimeLimit = kDefaultTimeLimit;
  float mSpeed = 0.0f;
  float mAngle = 0.0f;
  float mSeqAngle = 0.0f;
  QelVec3 mSeqOffset;
  QelVec3 mSeqBaseOffset;
  int32_t mSeqIndex = 0;
  int32_t mDir = 0;
  uint8_t mIgnoreTerrain = 0;
  uint8_t mPierce = 0;
  uint8_t mPassGuard = 0;
  uint8_t mEndOffScreen = 1;
  uint8_t mTouched = 0;
  uint8_t mEndRequest = 0;
  uint8_t mTimedOut = 0;
  uint8_t mTerrainHit = 0;
  uint8_t mDamageDealt = 0;
  uint8_t mGuarded = 0;

 private:
  // One object-controller update and one terrain step.
  void stepTerrain();
  bool mOrphan = false;
};

// The base of the top-view weapon controls: it fills boot blocks from the
// firing pilot.
class cPshWorkTopControlBase : public cPshWorkControlBase {
  QEL_DECLARE_DTI(cPshWorkTopControlBase)
 public:
  using SPtr = QelTSharedPointer<cPshWorkTopControlBase>;

  static cPshWorkTopControlBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  virtual bool canFire() { return true; }
  // The number of weapon types; a type at or above it means none.
  virtual int32_t getTypeCount() { return 1; }
  // The muzzle offset for a direction; none outside 0 to 7.
  virtual QelVec3 getDirOffset(int32_t dir);
  // False, the block untouched, when the pilot is not a top-view pilot;
  // otherwise whether the type chosen is below getTypeCount.
  virtual bool prepareShot(cWork* pilot, cPshWorkTopBase::cBootParam& block);
  virtual int32_t getType(cWork* pilot) {
    (void)pilot;
    return mWeaponType;
  }
  virtual uint32_t getTypeMask(cWork* pilot, int32_t which) {
    (void)pilot;
    (void)which;
    return 0;
  }
  virtual bool hasBit(uint32_t mask, int32_t bit) { return bit >= 0 && bit < 32 && (mask >> bit & 1u) != 0; }

  int32_t mMaxType = 0;
};
