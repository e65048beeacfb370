#pragma once
// Mid-boss C01, a top-view fight against sweeping walls. Each attack
// pattern brings a wall (two closing walls in pattern D) across the room;
// the wall carries cores that emerge as it moves and shoot or swing by the
// pattern's level. Walls take no damage: what the cores take is passed on
// to the boss, up to each core's remaining points. A flame attack sets a
// wall alight, which erases it and lets its cores drift away in cells. A
// lottery picks the next pattern once every core of the last one is gone.
//
// One class plays every piece, chosen by the first creation integer: 0 and
// 1 the boss itself (fights 12 and 31) and the wall of patterns A to C and
// the right wall of D, 2 the left wall of D, 3 a core. Angles count from +x
// toward +y. Coroutine keys: 128 actions, 113 the master check, 512 vapour.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class cMBsWorkC01 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkC01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkC01>;
  static constexpr uint32_t kWorkDef = 289;
  static constexpr uint32_t kSetKind = 0x20121;
  static constexpr const char* kPackage = "Mbsc01_01.osb";
  static constexpr int32_t kSeqLayer = 7, kPieceGroup = 6;
  static constexpr uint32_t kCheckPriority = 113, kVapourPriority = 512;
  enum Variant : int32_t { kMaster = 0, kMasterAlt = 1, kLeftWall = 2, kUnit = 3 };
  enum Pattern : uint8_t { kPatternA = 0, kPatternB = 1, kPatternC = 2, kPatternD = 3 };
  static constexpr uint8_t kMaxLevel = 8;
  static constexpr int32_t kUnitRows = 15;
  static constexpr float kUnitOffsets[kUnitRows][2] = {
      {24, 80},  {56, 48},  {8, 16},   {40, -32}, {72, -80}, {-104, 24}, {-72, 72}, {24, 56},
      {72, 8},   {136, 56}, {8, 80},   {24, 32},  {40, -80}, {24, 48},   {40, -32}};
  // Bits of mStateFlags.
  enum StateBits : uint32_t {
    kStop = 1u << 0,
    kSlow = 1u << 1,
    kBurning = 1u << 2,
    kErased = 1u << 3,
    kCoreShown = 1u << 5,
    kMoveEnd = 1u << 6,
    kLeftScreen = 1u << 7,
    kDying = 1u << 8,
    kLeftWallDone = 1u << 9,
  };
  // Track indices.
  enum Track : int32_t {
    kCoreAppear = 0, kCore, kCoreAttack, kCellAppear, kCell,
    kWallAB, kWallABFlame, kWallABErase, kWallC, kWallCFlame, kWallCErase,
    kWallDRight, kWallDRightFlame, kWallDRightErase, kWallDLeft, kWallDLeftFlame, kWallDLeftErase, kTrackCount
  };
  // Sounds.
  static constexpr uint32_t kWallSound = 0x57A3EED9u, kLoopSound = 0xE6EAA7EEu, kFireSound = 0x0D528696u,
                            kRetreatSound = 0xB3CF2D93u, kCoreAppearSound = 0x0E1E8A12u,
                            kSwingSound = 0xE15DD546u, kShotSound = 0xE1681426u;
  // Flame: the attack types and the ailment word that set a wall alight.
  static constexpr uint32_t kFlameTypeA = 22, kFlameTypeB = 23, kFlameAilment = 1;
  // The player shot that walls ignore: definition word 10, first creation
  // integer 5 or 6 for hits and 0 or 1 for touch triggers.
  static constexpr uint32_t kSparedShotDef = 10;

  struct QelCoArgsMove : QelTask::QelCoArgs {
    QelCoArgsMove(bool alongY, float distance, float speed, bool stop)
        : alongY(alongY), distance(distance), speed(speed), stop(stop) {}
    bool alongY;
    float distance, speed;
    bool stop;
  };
  struct QelCoArgsAlongY : QelTask::QelCoArgs {
    explicit QelCoArgsAlongY(bool alongY = false) : alongY(alongY) {}
    bool alongY;
  };
  struct QelCoArgsPoint : QelTask::QelCoArgs {
    explicit QelCoArgsPoint(const QelVec3& point = QelVec3()) : point(point) {}
    QelVec3 point;
  };

  cMBsWorkC01() : cMBsWorkC01(0, 0, 0, 0, 0) {}
  cMBsWorkC01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkC01() override;

  static cMBsWorkC01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  static cMBsWorkC01* createUnit(cMBsWorkC01* wall, const QelVec3& point, int32_t facing, int32_t row,
                                 uint8_t level, int32_t unitHp);
  static cMBsWorkC01* createLeftWall(cMBsWorkC01* master, const QelVec3& point, uint8_t level);
  static uint32_t trackHash(int32_t index);
  // Exactly three of the five shot bits, each drawn at even odds.
  static uint8_t drawShotMask();
  // The speed factor of a level.
  static float speedFactor(uint8_t level) { return static_cast<float>(level) * 0.11f + 1.0f; }

  // Overrides.
  bool isNearScreen() override;
  const char* getHitParamLabel() override { return "MBS_C01"; }
  bool isHpEmpty() override;
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getViewType() override { return kViewTop; }
  bool acceptsTriggerFrom(const QelHitContact& contact, cHitWork* toucher) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool acceptsAreaEffect() override { return isUnit() && (mStateFlags & kCoreShown) != 0; }
  void applyHitParam() override;
  void stopMove() override { cMBsWork::stopMove(); }
  int32_t getBossId() override;
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coSubActionDieBomb(QEL_CO_PARAMS) override;
  bool isTargetable() override { return isUnit() && !isUntargetable(); }
  bool isTargetableEx() override { return isUnit() && (mStatusFlags & kStatusUntargetable) == 0; }
  bool isLockOnTarget() override { return isTargetable(); }

  // Coroutines.
  bool coActionLottery(QEL_CO_PARAMS);
  bool coActionAtkPatternABC(QEL_CO_PARAMS);
  bool coActionAtkPatternDForR(QEL_CO_PARAMS);
  bool coActionAtkPatternDForL(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionBurn(QEL_CO_PARAMS);
  bool coActionMainCore(QEL_CO_PARAMS);
  bool coActionAppearCore(QEL_CO_PARAMS);
  bool coActionAppearCell(QEL_CO_PARAMS);
  bool coActionCheckMaster(QEL_CO_PARAMS);
  bool coActionMoveCore(QEL_CO_PARAMS);
  bool coActionShotCore(QEL_CO_PARAMS);
  bool coActionCoreDead(QEL_CO_PARAMS);
  bool coActionCoreEscape(QEL_CO_PARAMS);
  bool coEffectVaper(QEL_CO_PARAMS);

  void setMaster(cMBsWorkC01* master) { mMaster = master; }
  void placeFirstPattern();
  // Draws a pattern below n from the bag (see mPatternBag).
  uint8_t drawPattern(uint8_t n);
  // The lottery's pick by the running level: the bag of three at levels 0
  // and 1, pattern D at level 2, the bag of four from level 3.
  uint8_t choosePattern();
  void countUnitGone() { ++mUnitsGone; }
  void damageMaster(int32_t amount);
  void recordHitUnit(const QelVec3& position, uint8_t row);
  void playTableTrack(int32_t index);

  int32_t variant() const { return mCreateArgs[0]; }
  bool isMaster() const { return variant() == kMaster || variant() == kMasterAlt; }
  bool isUnit() const { return variant() == kUnit; }
  bool isWall() const { return !isUnit(); }
  QelVec3 home() const { return mPlacedPos; }
  // The boss itself: this for a master, else the master up the links.
  cMBsWorkC01* boss();
  // A unit's offset from its wall, mirrored for a left-facing wall except
  // the rows of pattern C.
  QelVec3 unitOffset() const;

  QelTWeakPointer<cMBsWorkC01> mMaster;
  cWorkSoundControl mWallSound;
  uint8_t mPattern = 0;
  uint8_t mLevel = 0;
  uint8_t mUnitIndex = 0;
  uint8_t mUnitsGone = 0;
  uint8_t mShotMask = 0;
  uint8_t mLastHitUnit = 0;
  int32_t mUnitHp = 0;
  QelVec3 mLastHitPos;
  cObjSeq mCellSeq;
  uint32_t mPatternBag = 0;
  uint32_t mStateFlags = 0;
  // The pattern coroutine's wall loop.
  cWorkSoundControl mLoopSound;

 protected:
  // A wall's placement for a pattern: hit centre, track, facing, position.
  void placeForPattern(uint8_t pattern);
  void setHitOn(bool on) { setHitEnable(on); }
  void showMain(bool shown);
  bool isMainHidden() const;
  void playOneShot(uint32_t label, uint32_t group = kSoundGroup);
  float facingSign() const { return static_cast<float>(2 * mDirection - 1); }
  void faceTo(int32_t direction);
  bool trackPlayedOut() const { return mSeq.hasPlayedOut(); }
  void goDie();
  void goLottery();
};
