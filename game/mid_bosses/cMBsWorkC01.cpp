/*
 * Runs a mid-boss built from a wall that crosses the view and carries cores, with one class
 * playing the main wall, a second wall for one pattern, and the cores. The main wall's action
 * creates the cores, moves, waits until all of them have reported themselves gone, retreats and
 * goes to a lottery that sets up the next pattern. Cores follow their wall through mMaster and
 * pass the damage they take up that link, so the main wall's hit points decide the fight. The
 * coroutines talk through mStateFlags: burning stops a wall, its erasure releases the cores, and
 * the dying flag orders the final scene. Level, shot mask and core hit points have to be set on a
 * wall before it creates its cores, which copy them.
 */
#include "game/mid_bosses/cMBsWorkC01.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/record/HitParamData.h"
#include "game/bosses/cEffBossDead.h"
#include "game/effects/cEffWork01.h"
#include "game/enemy_shots/cEshWork00.h"

QEL_DEFINE_DTI(cMBsWorkC01, cMBsWork)

namespace {

using Ctl = QelObjController;

const HitAttackData kBodyAttacks[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr int32_t kUnitSortRect[4] = {0, 0, 20, 20};
constexpr int32_t kWallSortRect[4] = {0, 0, 0, 0};
constexpr float kMoveLimit = 16.0f;
constexpr float kNearMargin = 16.0f;
// Reach is how far from home() a wall starts and travel is how far it may run, so a run ends past
// home. The right wall starts at +224 and moves -396, ending at -172; the front wall starts at
// +136 in y and moves -232, ending at -96.
constexpr float kSideReach = 224.0f, kSideTravel = 396.0f, kFrontReach = 136.0f, kFrontTravel = 232.0f;
constexpr float kSideSpeed = 0.37f, kFrontSpeed = 0.23f, kDSpread = 0.1f;
// coActionMove starts braking 65 before the end of the run, at 331 of 396 for a side wall and 167
// of 232 for the front one. In the two-wall pattern a gap of 130 between the walls also starts it.
constexpr float kSlowRun = 65.0f, kMeetGap = 130.0f;
constexpr float kRetreatPush = 0.3f, kRetreatFrames = 2.0f;
constexpr float kSwingReach = 28.0f, kEscapeSpeed = 3.0f;
constexpr int32_t kBurstEffect = 4, kBurstLayer = 23, kVapourLayer = 8;

// The track constants index this table, so both must keep the same order. Each wall's erase track
// must also stay directly after its flame track, because coActionBurn plays the flame index plus
// one.
constexpr const char* kTrackNames[cMBsWorkC01::kTrackCount] = {
    "Core_apper",         "Core",           "Core_attack",         "Cell_apper",         "Cell",
    "Wall_AB_side",       "Wall_AB_side_flame", "Wall_AB_side_erase", "Wall_C_front",     "Wall_C_front_flame",
    "Wall_C_front_erase", "Wall_D_right",   "Wall_D_right_flame",  "Wall_D_right_erase", "Wall_D_left",
    "Wall_D_left_flame",  "Wall_D_left_erase"};

// A null rectangle counts as no flame. Either attack type or the element alone is enough.
bool isFlameRect(const HitAttackData* rect) {
  return rect != nullptr && (rect->mAttackType == cMBsWorkC01::kFlameTypeA ||
                             rect->mAttackType == cMBsWorkC01::kFlameTypeB ||
                             rect->mElement == cMBsWorkC01::kFlameAilment);
}

// The player shot with definition word 10 whose first creation integer is
// one of the two given.
bool isSparedShot(cHitWork* work, int32_t first, int32_t second) {
  return work != nullptr && work->getType() == kWorkKindPlayerShot && work->mWorkDef == cMBsWorkC01::kSparedShotDef &&
         (work->mCreateArgs[0] == first || work->mCreateArgs[0] == second);
}

// The retreat and fly-off tweens are started with kForever, so they go on moving the object until
// their channel is erased here.
void stopTween(cWork& w, int32_t channel) { w.mObjController.mMotions.erase(channel); }

}  // namespace

// The names are hashed once, on the first call. An index outside the table throws through at()
// instead of reading past the end.
uint32_t cMBsWorkC01::trackHash(int32_t index) {
  static const auto table = [] {
    std::array<uint32_t, kTrackCount> t{};
    for (int32_t i = 0; i < kTrackCount; ++i) t[static_cast<size_t>(i)] = hashName(kTrackNames[i]);
    return t;
  }();
  return table.at(static_cast<size_t>(index));
}

// For a core, b is its hit points, read later by applyHitParam, and c is its row.
cMBsWorkC01::cMBsWorkC01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  if (isUnit()) {
    // The row indexes kUnitOffsets all through a core's life, so it is clamped once here.
    mUnitIndex = static_cast<uint8_t>(std::clamp(c, 0, kUnitRows - 1));
    mCellSeq.load(kPackage, this, kSeqLayer);
    mCellSeq.play(trackHash(kCellAppear));
    // The cell stays hidden until the wall has burnt or the core makes its escape.
    if (QelObjSeq* s = mCellSeq.get()) s->mParams.mVisible = 0;
    desc.mMainTrack = trackHash(kCore);
  } else {
    mWallSound.setup(this, kWallSound, kSoundGroup);
    desc.mMainTrack = trackHash(kWallAB);
  }
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsc01_01.osp"));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mPaletteLabels[2] = hashName("Critical");
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 60;
  desc.mBox[3] = 60;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mDrawLayer = kSeqLayer;
  setupResource(desc);
  addBodyYSort(isUnit() ? kUnitSortRect : kWallSortRect, 0.0f);
  setLinkFlipScale(true);
  setTerrainMode(QelAdjustControl::kFree);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cMBsWorkC01::~cMBsWorkC01() {
  mWallSound.stop(0.0f);
  mLoopSound.stop(0.0f);
}

// The set's param byte becomes the first creation integer, the role, so a, b and c each move one
// place along and the set name travels as the user word.
QelWorkBase* cMBsWorkC01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkC01* work = new cMBsWorkC01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Gives null for a missing wall or a row outside the table. The x offset is mirrored by facing: 0
// adds o[0] and 1 subtracts it. Level and shot mask are filled in before attaching because
// coActionMainCore reads them once, at its start.
cMBsWorkC01* cMBsWorkC01::createUnit(cMBsWorkC01* wall, const QelVec3& point, int32_t facing, int32_t row,
                                     uint8_t level, int32_t unitHp) {
  if (wall == nullptr || row < 0 || row >= kUnitRows) return nullptr;
  cMBsWorkC01* unit = new cMBsWorkC01(kUnit, unitHp, row, 0, 0);
  const float* o = kUnitOffsets[row];
  unit->setPosition(point.x - static_cast<float>(2 * facing - 1) * o[0], point.y + o[1], point.z);
  unit->faceTo(facing);
  unit->mLevel = level;
  unit->mShotMask = wall->mShotMask;
  unit->mMaster = wall;
  unit->attachToLayer(kPieceGroup, nullptr);
  return unit;
}

// The second wall gets no hit points of its own to lose: isHpEmpty and damageMaster both defer to
// the master. It fetches shot mask and core hit points itself in coActionAtkPatternDForL.
cMBsWorkC01* cMBsWorkC01::createLeftWall(cMBsWorkC01* master, const QelVec3& point, uint8_t level) {
  cMBsWorkC01* wall = new cMBsWorkC01(kLeftWall, 0, 0, 0, 0);
  wall->setPosition(point.x, point.y, point.z);
  wall->mLevel = level;
  wall->mMaster = master;
  wall->attachToLayer(kPieceGroup, nullptr);
  return wall;
}

// Yields exactly three set bits out of five, one bit for each core of a pattern. Each bit is an
// even draw until three are set or the bits left are all needed.
uint8_t cMBsWorkC01::drawShotMask() {
  uint8_t mask = 0;
  int32_t set = 0;
  for (int32_t bit = 0; bit < 5; ++bit) {
    if (getRandom() % 100 < 50) {
      mask = static_cast<uint8_t>(mask | (1u << bit));
      ++set;
    }
    if (set == 3) break;
    // Too few drawn to reach three: the rest are all set.
    if (bit == 2 && set == 0) return static_cast<uint8_t>(mask | 0x1c);
    // The one bit already set must be among 0 to 2, since none by bit 2 has returned above, so
    // bits 3 and 4 are both still free. With bit 1 drawn, 0x02 becomes 0x1a.
    if (bit == 3 && set == 1) return static_cast<uint8_t>(mask | 0x18);
    if (bit == 4 && set == 2) return static_cast<uint8_t>(mask | 0x10);
  }
  return mask;
}

// Draws without repeats from a bag whose set bits are the patterns already used. With n = 3 and
// bag 001, it picks 1 or 2; if 2, the bag is 101 and the next call must give 1.
uint8_t cMBsWorkC01::drawPattern(uint8_t n) {
  uint8_t open[4];
  uint8_t count = 0;
  for (uint8_t i = 0; i < n && i < 4; ++i)
    if ((mPatternBag & (1u << i)) == 0) open[count++] = i;
  const uint8_t pick = count > 0 ? open[getRandom() % count] : 0;
  mPatternBag |= 1u << pick;
  // Taking the last open pattern empties the whole bag, that pattern's bit included, so the next
  // round may begin with the one just played.
  if (count == 1) mPatternBag = 0;
  return pick;
}

// Called before the lottery raises mLevel. A boss that begins at level 0 therefore plays its first
// pattern and the other two of A, B and C, then D at level 2, and after that draws from all four.
// The forced D leaves the bag untouched.
uint8_t cMBsWorkC01::choosePattern() {
  if (mLevel <= 1) return drawPattern(3);
  if (mLevel == 2) return kPatternD;
  return drawPattern(4);
}

cMBsWorkC01* cMBsWorkC01::boss() {
  cMBsWorkC01* at = this;
  // A unit's wall, then the left wall's master: two links at most.
  for (int32_t i = 0; i < 3 && at != nullptr && !at->isMaster(); ++i) at = at->mMaster.get();
  return at != nullptr && at->isMaster() ? at : nullptr;
}

// Front rows 5 to 9 keep their x offset whatever the facing; the side rows are mirrored when
// facing left.
QelVec3 cMBsWorkC01::unitOffset() const {
  const float* o = kUnitOffsets[mUnitIndex];
  const bool frontRow = mUnitIndex >= 5 && mUnitIndex <= 9;
  return QelVec3(isFacingLeft() && !frontRow ? -o[0] : o[0], o[1], 0.0f);
}

void cMBsWorkC01::playTableTrack(int32_t index) { mSeq.play(trackHash(index)); }

void cMBsWorkC01::showMain(bool shown) {
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = shown ? 1 : 0;
}

bool cMBsWorkC01::isMainHidden() const {
  const QelObjSeq* s = mSeq.get();
  return s != nullptr && s->mParams.mVisible == 0;
}

void cMBsWorkC01::playOneShot(uint32_t label, uint32_t group) {
  SoundSPtr sound;
  playSound(sound, label, group, 0.0f, kSoundPriority);
}

void cMBsWorkC01::faceTo(int32_t direction) { setDirection(direction); }

// ---- hit hooks ----

bool cMBsWorkC01::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Without a scene context the distance is taken as 0, which counts as near, so the loops waiting
  // for something to leave the view keep waiting.
  return (scenes != nullptr ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f) <= kNearMargin;
}

// The left wall answers for its master, and a vanished master counts as empty. That ends its
// movement and makes its cores die.
bool cMBsWorkC01::isHpEmpty() {
  if (variant() == kLeftWall) {
    cMBsWorkC01* master = mMaster.get();
    return master == nullptr || master->isHpEmpty();
  }
  return getHp() < 1;
}

// Until it burns, a wall takes a hit only if every contact in the group is flame; a single other
// contact rejects the whole group. The count keeps an empty group from passing. Cores and burning
// walls go by the base class's answer alone.
bool cMBsWorkC01::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (!cMBsWork::acceptsHit(attacker, group)) return false;
  if (isUnit() || (mStateFlags & kBurning) != 0) return true;
  size_t contacts = 0;
  for (const auto* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list) {
      if (!isFlameRect(getContactOpponentRect(c))) return false;
      ++contacts;
    }
  return contacts > 0;
}

// A hit on a wall costs no hit points. It just raises kBurning, which coActionBurn, the pattern
// action and the cores are all polling.
void cMBsWorkC01::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  if (isUnit()) {
    cMBsWork::onDamage(contact, fresh, result, killed);
    return;
  }
  if ((mStateFlags & kBurning) != 0 || isSparedShot(getContactOpponentWork(contact), 5, 6)) return;
  mStateFlags |= kBurning;
}

void cMBsWorkC01::scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  if (isWall()) {
    result.mDamage = 0;
    return;
  }
  cMBsWork::scaleTakenDamage(contact, fresh, result);
  cMBsWorkC01* wall = mMaster.get();
  if (wall == nullptr) return;
  // The boss loses no more than the core has left: a core with 10 points hit for 25 passes on 10.
  // The base class has to scale the damage first, so that the boss pays the scaled amount.
  wall->damageMaster(std::min<int32_t>(getHp(), result.mDamage));
  // Kept for the death scene: the position is where the bomb goes off, and the row decides which
  // core escapes.
  wall->recordHitUnit(mObjController.mPosition, mUnitIndex);
}

void cMBsWorkC01::damageMaster(int32_t amount) {
  if (variant() == kLeftWall) {
    if (cMBsWorkC01* master = mMaster.get()) master->damageMaster(amount);
    return;
  }
  if (amount <= 0 || getHp() < 1) return;
  // The amount is capped by a core's hit points, which applyHitParam limits to 0x7fff, so its
  // negative fits in int16_t.
  changeHp(static_cast<int16_t>(-amount));
  // Cores hit in the same pass as the last one find the death started.
  if (getHp() < 1) goDie();
}

void cMBsWorkC01::recordHitUnit(const QelVec3& position, uint8_t row) {
  if (variant() == kLeftWall) {
    if (cMBsWorkC01* master = mMaster.get()) master->recordHitUnit(position, row);
    return;
  }
  mLastHitPos = position;
  mLastHitUnit = row;
}

bool cMBsWorkC01::acceptsTriggerFrom(const QelHitContact& contact, cHitWork* toucher) {
  // Refused for walls alone; cores still react to these shots. They are not the pair, 5 and 6,
  // that onDamage ignores.
  if (isWall() && isSparedShot(toucher, 0, 1)) return false;
  return cMBsWork::acceptsTriggerFrom(contact, toucher);
}

void cMBsWorkC01::applyHitParam() {
  HitParamData data;
  loadHitParam(data);
  CharaHitRecord record;
  // A core's hit points come from its creation integer, the share worked out by the boss, while
  // its reactions and drop type still come from the table record.
  record.mHp = isUnit() ? static_cast<int16_t>(std::clamp(mCreateArgs[1], 0, 0x7fff)) : data.mHp;
  std::copy(std::begin(data.mHitReactionReaction), std::end(data.mHitReactionReaction), record.mReactions);
  std::copy(std::begin(data.mElementReaction), std::end(data.mElementReaction), record.mElements);
  record.mDropType = data.mDropType;
  useCharaHitControlFrom(record);
}

// Cores and the left wall ask up the mMaster chain, so every piece reports the main wall's fight.
// A broken link gives kNoFightId.
int32_t cMBsWorkC01::getBossId() {
  if (!isMaster()) {
    cMBsWorkC01* master = mMaster.get();
    return master != nullptr ? master->getBossId() : kNoFightId;
  }
  return variant() == kMasterAlt ? 31 : 12;
}

// ---- appearance and start ----

void cMBsWorkC01::placeForPattern(uint8_t pattern) {
  const QelVec3 h = home();
  switch (pattern) {
    case kPatternB:
      mCenterOffset = QelVec3(56.0f, 0.0f, 0.0f);
      playTableTrack(kWallAB);
      faceTo(kDirLeft);
      setControllerPosition(h - QelVec3(kSideReach, 0.0f, 0.0f));
      break;
    case kPatternC:
      mCenterOffset = QelVec3(0.0f, 56.0f, 0.0f);
      playTableTrack(kWallC);
      faceTo(kDirRight);
      setControllerPosition(h + QelVec3(0.0f, kFrontReach, 0.0f));
      break;
    case kPatternD:
      mCenterOffset = QelVec3(-56.0f, 0.0f, 0.0f);
      playTableTrack(kWallDRight);
      faceTo(kDirRight);
      setControllerPosition(h + QelVec3(kSideReach, 0.0f, 0.0f));
      break;
    default:
      mCenterOffset = QelVec3(-56.0f, 0.0f, 0.0f);
      playTableTrack(kWallAB);
      faceTo(kDirRight);
      setControllerPosition(h + QelVec3(kSideReach, 0.0f, 0.0f));
      break;
  }
}

void cMBsWorkC01::placeFirstPattern() {
  // Integer division: 400 points give each core 10, so a row of five carries at most an eighth of
  // the boss's hit points.
  mUnitHp = getHpMax() / 40;
  mPattern = static_cast<uint8_t>(getRandom() % 3);
  placeForPattern(mPattern);
  // The opening pattern is marked as used so that the lottery doesn't repeat it within the first
  // round.
  mPatternBag |= 1u << mPattern;
}

bool cMBsWorkC01::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isMaster()) QEL_CO_RETURN();
  // The wall takes its place before the wait, so it is already at its starting point when the
  // appearance is allowed to begin.
  placeFirstPattern();
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coEventAppearanceStart, new QelCoArgscoEventAppearanceStart);
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkC01::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cMBsWorkC01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isMaster()) {
    // The opening draw covers patterns 0 to 2, so the main wall can start here without checking
    // for the two-wall pattern.
    changeAction(&cMBsWorkC01::coActionAtkPatternABC, "coActionAtkPatternABC");
  } else if (variant() == kLeftWall) {
    setControllerPosition(home() - QelVec3(kSideReach, 0.0f, 0.0f));
    playTableTrack(kWallDLeft);
    changeAction(&cMBsWorkC01::coActionAtkPatternDForL, "coActionAtkPatternDForL");
  } else {
    changeAction(&cMBsWorkC01::coActionMainCore, "coActionMainCore");
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cMBsWorkC01::goDie() {
  // The running action is recognised by the hash of its name, so this text must match the one
  // given to changeAction below. Without the test, a second lethal hit would restart the death
  // from the beginning.
  if (mActionHash == hashName("coActionDieCommon")) return;
  changeAction(&cMBsWorkC01::coActionDieCommon, "coActionDieCommon", new QelCoArgscoActionDieCommon);
}

void cMBsWorkC01::goLottery() { changeAction(&cMBsWorkC01::coActionLottery, "coActionLottery"); }

// ---- the lottery and the patterns ----

bool cMBsWorkC01::coActionLottery(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  {
    const uint8_t pattern = choosePattern();
    setHitEnable(true);
    showMain(true);
    // Clears what the last pattern left behind. A leftover kMoveEnd would end the new movement at
    // once, and a leftover kBurning would set the new wall alight.
    mStateFlags = 0;
    faceTo(kDirRight);
    mUnitsGone = 0;
    mLevel = static_cast<uint8_t>(std::min<int32_t>(mLevel + 1, kMaxLevel));
    // Drawn before the pattern action starts, because each core copies the mask when it is
    // created.
    mShotMask = drawShotMask();
    mPattern = pattern;
    placeForPattern(pattern);
    if (pattern == kPatternD)
      changeAction(&cMBsWorkC01::coActionAtkPatternDForR, "coActionAtkPatternDForR");
    else
      changeAction(&cMBsWorkC01::coActionAtkPatternABC, "coActionAtkPatternABC");
  }
  QEL_CO_END();
}

bool cMBsWorkC01::coActionAtkPatternABC(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLoopSound.setup(this, kLoopSound, kSoundGroup);
  mLoopSound.play();
  startCoroutine(&cMBsWorkC01::coActionBurn, nullptr, kActionPriority);
  {
    const float f = speedFactor(mLevel);
    if (mPattern == kPatternC)
      startCoroutine(&cMBsWorkC01::coActionMove, new QelCoArgsMove(true, -kFrontTravel, -kFrontSpeed * f, true),
                     kActionPriority);
    else
      startCoroutine(&cMBsWorkC01::coActionMove,
                     new QelCoArgsMove(false, facingSign() * kSideTravel, facingSign() * kSideSpeed * f, true),
                     kActionPriority);
    // Rows 0 to 4 are the side wall's cores, 5 to 9 the front wall's, 10 to 12 the right wall's
    // and 13 to 14 the left wall's.
    const int32_t first = mPattern == kPatternC ? 5 : 0;
    for (int32_t row = first; row < first + 5; ++row)
      createUnit(this, mObjController.mPosition, mDirection, row, mLevel, mUnitHp);
  }
  while (mUnitsGone < 5) {
    if (mStateFlags & kBurning) {
      // Fire ends the wall's run early, but the action still waits below for all five cores, which
      // fly off by themselves once the wall is erased.
      mStateFlags |= kStop | kMoveEnd;
      break;
    }
    mLoopSound.play();
    QEL_CO_YIELD();
  }
  setHitEnable(false);
  while (mUnitsGone < 5) QEL_CO_YIELD();
  mWallSound.stop(0.0f);
  mLoopSound.stop(0.0f);
  // Has to come before the retreat tween: coActionMove writes the position afresh each frame from
  // its own base and offset and would undo the tween's movement.
  mStateFlags |= kMoveEnd;
  if (mPattern == kPatternC)
    setTweenVelocityAccel(Ctl::kPosY, 0.0f, kRetreatPush / kRetreatFrames, Ctl::kForever);
  else
    setTweenVelocityAccel(Ctl::kPosX, 0.0f, -facingSign() * kRetreatPush / kRetreatFrames, Ctl::kForever);
  playOneShot(kRetreatSound);
  while (isNearScreen()) QEL_CO_YIELD();
  stopTween(*this, Ctl::kPosX);
  stopTween(*this, Ctl::kPosY);
  goLottery();
  QEL_CO_END();
}

bool cMBsWorkC01::coActionAtkPatternDForR(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLoopSound.setup(this, kLoopSound, kSoundGroup);
  mLoopSound.play();
  startCoroutine(&cMBsWorkC01::coActionBurn, nullptr, kActionPriority);
  // The left wall is created at home and moves itself to its side in coMain. Cores made here count
  // towards this wall's three; the left wall keeps its own count of two.
  createLeftWall(this, home(), mLevel);
  for (int32_t row = 10; row < 13; ++row) createUnit(this, mObjController.mPosition, kDirRight, row, mLevel, mUnitHp);
  // The spread makes the right wall faster than the left. At a speed factor of 1 they run at 0.47
  // and 0.27, so they close 0.74 a frame and meet left of the middle.
  startCoroutine(&cMBsWorkC01::coActionMove,
                 new QelCoArgsMove(false, -kSideTravel, -(kSideSpeed * speedFactor(mLevel) + kDSpread), true),
                 kActionPriority);
  while (mUnitsGone < 3) {
    if (mStateFlags & kBurning) {
      mStateFlags |= kStop | kMoveEnd;
      break;
    }
    mLoopSound.play();
    QEL_CO_YIELD();
  }
  setHitEnable(false);
  while (mUnitsGone < 3) QEL_CO_YIELD();
  mWallSound.stop(0.0f);
  mStateFlags |= kMoveEnd;
  setTweenVelocityAccel(Ctl::kPosX, 0.0f, kRetreatPush / kRetreatFrames, Ctl::kForever);
  playOneShot(kRetreatSound);
  while (isNearScreen()) QEL_CO_YIELD();
  stopTween(*this, Ctl::kPosX);
  while ((mStateFlags & kLeftWallDone) == 0) QEL_CO_YIELD();
  mLoopSound.stop(0.0f);
  goLottery();
  QEL_CO_END();
}

bool cMBsWorkC01::coActionAtkPatternDForL(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkC01::coActionBurn, nullptr, kActionPriority);
  // Must happen before the cores are created below, as they take both values from this wall.
  if (cMBsWorkC01* master = mMaster.get()) {
    mShotMask = master->mShotMask;
    mUnitHp = master->mUnitHp;
  }
  for (int32_t row = 13; row < 15; ++row) createUnit(this, mObjController.mPosition, kDirLeft, row, mLevel, mUnitHp);
  startCoroutine(&cMBsWorkC01::coActionMove,
                 new QelCoArgsMove(false, kSideTravel, kSideSpeed * speedFactor(mLevel) - kDSpread, true),
                 kActionPriority);
  startCoroutine(&cMBsWorkC01::coActionCheckMaster, nullptr, kCheckPriority);
  while (mUnitsGone < 2) {
    if (cMBsWorkC01* master = mMaster.get()) {
      const float gap = master->mObjController.mPosition.x - mObjController.mPosition.x;
      // The left wall does the meeting test for both. If the walls have touched or crossed, it
      // snaps to the master's x and freezes the pair; within 130 it just makes both brake.
      if (gap <= 0.0f) {
        mObjController.mPosition.x = master->mObjController.mPosition.x;
        mStateFlags |= kStop;
        master->mStateFlags |= kStop;
      } else if (gap <= kMeetGap && (mStateFlags & kSlow) == 0) {
        mStateFlags |= kSlow;
        master->mStateFlags |= kSlow;
      }
    }
    if (mStateFlags & kBurning) {
      mStateFlags |= kStop | kMoveEnd;
      break;
    }
    QEL_CO_YIELD();
  }
  setHitEnable(false);
  while (mUnitsGone < 2) QEL_CO_YIELD();
  mStateFlags |= kMoveEnd;
  mWallSound.stop(0.0f);
  setTweenVelocityAccel(Ctl::kPosX, 0.0f, -kRetreatPush / kRetreatFrames, Ctl::kForever);
  playOneShot(kRetreatSound);
  while (isNearScreen()) QEL_CO_YIELD();
  stopTween(*this, Ctl::kPosX);
  // Raised before the kill, since the master holds its lottery until it sees this flag.
  if (cMBsWorkC01* master = mMaster.get()) master->mStateFlags |= kLeftWallDone;
  setKill(true);
  QEL_CO_END();
}

// Moves along one axis by rebuilding the position as base plus offset, so outside changes to that
// coordinate are overwritten while it runs. kStop freezes the offset but keeps the coroutine
// alive; kMoveEnd or an empty boss ends it.
bool cMBsWorkC01::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float base = 0.0f; float offset = 0.0f; float factor = 1.0f; float slowPoint = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMove);
  L.base = A.alongY ? mObjController.mPosition.y : mObjController.mPosition.x;
  L.slowPoint = std::fabs(A.distance) - kSlowRun;
  for (;;) {
    if ((mStateFlags & kMoveEnd) != 0 || isHpEmpty()) break;
    if ((mStateFlags & kStop) == 0) {
      if (mStateFlags & kSlow) {
        // Braking takes 0.01 off the factor each frame until it is down to about 0.3, roughly 70
        // frames from 1.0. The factor does not rise again within a run.
        if (L.factor > 0.3f) L.factor -= 0.01f;
      } else if (std::fabs(L.offset) >= L.slowPoint) {
        mStateFlags |= kSlow;
      }
      // With stop set, the offset is pinned to the exact distance, so a last step that overshot is
      // taken back and the wall waits there.
      if (std::fabs(L.offset) >= std::fabs(A.distance) && A.stop)
        L.offset = A.distance;
      else
        L.offset += A.speed * L.factor;
      (A.alongY ? mObjController.mPosition.y : mObjController.mPosition.x) = L.base + L.offset;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkC01::coActionBurn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t flame = 0;);
  QEL_CO_BEGIN();
  while ((mStateFlags & kBurning) == 0) QEL_CO_YIELD();
  if (QelObjSeq* palette = mSubSeq.get()) {
    palette->clearPaletteAnimes();
    palette->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), hashName("Flame"));
  }
  mStateFlags |= kStop;
  playOneShot(kFireSound);
  // The left wall is tested by role first because its mPattern is not set when it is created; the
  // main wall goes by its pattern.
  L.flame = variant() == kLeftWall      ? kWallDLeftFlame
            : mPattern == kPatternC     ? kWallCFlame
            : mPattern == kPatternD     ? kWallDRightFlame
                                        : kWallABFlame;
  playTableTrack(L.flame);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  playTableTrack(L.flame + 1);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  showMain(false);
  // Raised once the erase track has played out and the wall is hidden. The cores wait for it
  // before they fly off.
  mStateFlags |= kErased;
  if (QelObjSeq* palette = mSubSeq.get()) {
    palette->clearPaletteAnimes();
    palette->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
  mWallSound.play();
  QEL_CO_END();
}

// ---- units ----

bool cMBsWorkC01::coActionMainCore(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 offset; bool alongY = false;);
  QEL_CO_BEGIN();
  L.offset = unitOffset();
  L.alongY = mUnitIndex >= 5 && mUnitIndex <= 9;
  // From level 7 on, every core swings and none shoots. At levels 1 to 6 the cores picked by the
  // mask shoot, and at level 0 they do neither.
  if (mLevel >= 7) {
    startCoroutine(&cMBsWorkC01::coActionMoveCore, new QelCoArgsAlongY(L.alongY), kActionPriority);
  } else if (mLevel >= 1) {
    // The remainder gives each core of a pattern its own bit, even across two walls: rows 10 to 12
    // use bits 0 to 2, and rows 13 and 14 use bits 3 and 4.
    const int32_t bit = mUnitIndex % 5;
    if (mShotMask & (1u << bit)) startCoroutine(&cMBsWorkC01::coActionShotCore, nullptr, kActionPriority);
  }
  startCoroutine(&cMBsWorkC01::coActionCheckMaster, nullptr, kCheckPriority);
  startCoroutine(&cMBsWorkC01::coActionAppearCell, nullptr, kActionPriority);
  startCoroutine(&cMBsWorkC01::coActionAppearCore, new QelCoArgsAlongY(L.alongY), kActionPriority);
  for (;;) {
    {
      cMBsWorkC01* wall = mMaster.get();
      if (wall == nullptr) break;
      if (wall->mStateFlags & kBurning) {
        // Copied to the core so that its own coroutines see it: the cell's appearance begins and
        // the swing ends.
        mStateFlags |= kBurning;
        break;
      }
      // Puts the core back on its row every frame. coActionMoveCore adds its whole offset on top,
      // so without this reset the swing would pile up.
      setControllerPosition(wall->mObjController.mPosition + L.offset);
    }
    QEL_CO_YIELD();
  }
  // A unit whose wall is gone waits here for its master check.
  for (;;) {
    {
      cMBsWorkC01* wall = mMaster.get();
      if (wall != nullptr && (wall->mStateFlags & kErased) != 0) break;
    }
    QEL_CO_YIELD();
  }
  if (L.alongY)
    setTweenVelocity(Ctl::kPosY, -kFrontSpeed, Ctl::kForever);
  else
    setTweenVelocity(Ctl::kPosX, facingSign() * kSideSpeed, Ctl::kForever);
  while (!isNearScreen()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  while (isNearScreen()) QEL_CO_YIELD();
  stopTween(*this, Ctl::kPosX);
  stopTween(*this, Ctl::kPosY);
  // Tells coActionCoreDead that this core got away, so it gives no burst and no item.
  mStateFlags |= kLeftScreen;
  changeAction(&cMBsWorkC01::coActionCoreDead, "coActionCoreDead");
  QEL_CO_END();
}

bool cMBsWorkC01::coActionAppearCore(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float threshold = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAlongY);
  setHitEnable(false);
  showMain(false);
  // The core stays hidden and cannot be hit until its coordinate differs in size from home()'s by
  // its row's offset plus a margin. A side row offset by 20 appears at 75.
  L.threshold = A.alongY ? kUnitOffsets[mUnitIndex][1] + 35.0f : kUnitOffsets[mUnitIndex][0] + 55.0f;
  for (;;) {
    {
      const float h = A.alongY ? home().y : home().x;
      const float p = A.alongY ? mObjController.mPosition.y : mObjController.mPosition.x;
      if (std::fabs(std::fabs(h) - std::fabs(p)) >= L.threshold) break;
    }
    QEL_CO_YIELD();
  }
  setHitEnable(true);
  showMain(true);
  playOneShot(kCoreAppearSound);
  playTableTrack(kCoreAppear);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTableTrack(kCore);
  // Raised after the appearance track ends; the shot and swing coroutines wait for it.
  mStateFlags |= kCoreShown;
  QEL_CO_END();
}

bool cMBsWorkC01::coActionAppearCell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mStateFlags & kBurning) == 0) QEL_CO_YIELD();
  startCoroutine(&cMBsWorkC01::coEffectVaper, new QelCoArgsPoint(mObjController.mPosition), kVapourPriority);
  // The same wait as the flame in coActionBurn, so the cell begins to form as the wall begins to
  // vanish.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  if (QelObjSeq* s = mCellSeq.get()) s->mParams.mVisible = 1;
  mCellSeq.play(trackHash(kCellAppear));
  while (!mCellSeq.hasPlayedOut()) QEL_CO_YIELD();
  mCellSeq.play(trackHash(kCell));
  QEL_CO_END();
}

// Each chosen core fires once. The angle is taken after the second wait, so the shell heads for
// where the target is at firing, not where it was when the attack track began.
bool cMBsWorkC01::coActionShotCore(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mStateFlags & kCoreShown) == 0) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mCounterTime = 30.0f;
  playTableTrack(kCoreAttack);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  {
    QelVec3 from;
    getCenterPos(from);
    cEshWork00::createEnemyShell(this, 0, from, 2.0f, getAngleToTarget(from), 0, 0.0f, 1, 1);
  }
  playTableTrack(kCore);
  QEL_CO_END();
}

bool cMBsWorkC01::coActionMoveCore(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float offset = 0.0f; float step = 1.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAlongY);
  while ((mStateFlags & kCoreShown) == 0) QEL_CO_YIELD();
  playOneShot(kSwingSound, kSoundGroup);
  while (!isHpEmpty() && (mStateFlags & kBurning) == 0) {
    L.offset += L.step;
    {
      // Swings across the wall's line of travel: on x for the front wall, on y for the side walls.
      // The offset goes from 0 to 28 in 28 frames, then takes 56 to reach -28.
      QelVec3 p = mObjController.mPosition;
      (A.alongY ? p.x : p.y) += L.offset;
      setControllerPosition(p);
    }
    if (std::fabs(L.offset) >= kSwingReach) {
      L.step = -L.step;
      playOneShot(kSwingSound, 0);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkC01::coActionCheckMaster(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // With its own hit points spent, the object is already dying by another path, so this watch
    // must not start a second death.
    if (getHp() < 1) QEL_CO_RETURN();
    {
      cMBsWorkC01* wall = mMaster.get();
      if (wall == nullptr || wall->isHpEmpty()) {
        goDie();
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- deaths ----

bool cMBsWorkC01::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // On the main wall this flag holds back the left wall and the escaping core until
  // coSubActionDieBomb clears it.
  mStateFlags |= kDying;
  if (isMaster()) {
    mWallSound.stop(0.0f);
    mLoopSound.stop(0.0f);
    QEL_CO_CALL_ARGS(coActionDieDef, new QelCoArgscoActionDieDef);
    QEL_CO_RETURN();
  }
  if (isUnit()) {
    QEL_CO_CALL(coActionCoreDead);
    QEL_CO_RETURN();
  }
  for (;;) {
    {
      cMBsWorkC01* master = mMaster.get();
      if (master == nullptr || (master->mStateFlags & kDying) == 0) break;
    }
    QEL_CO_YIELD();
  }
  // An escaping core waits on the wall that carried it, which may be this one, so the flag is
  // dropped as soon as the master's is.
  mStateFlags &= ~kDying;
  playTableTrack(kWallDLeftErase);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cMBsWorkC01::coSubActionDieBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    info.position = mLastHitPos;
    info.focus = mLastHitPos;
    info.width = info.height = kDieBombSize;
    L.effect = info.create();
  }
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  playTableTrack(mPattern == kPatternC ? kWallCErase : mPattern == kPatternD ? kWallDRightErase : kWallABErase);
  // Cleared as the erase track starts, so that the left wall's erasure and the core's escape begin
  // alongside it rather than after it.
  mStateFlags &= ~kDying;
  while (!trackPlayedOut()) QEL_CO_YIELD();
  showMain(false);
  setShadowSeqFlag(0);
  while (L.effect) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkC01::coActionCoreDead(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cMBsWorkC01> wall; QelVec3 home; bool escape = false;);
  QEL_CO_BEGIN();
  cMBsWork::stopMove();
  setHitEnable(false);
  // Wall and home point are kept in the coroutine's locals because the wall may be gone by the
  // time the escape needs them.
  L.wall = mMaster;
  if (cMBsWorkC01* wall = L.wall.get()) {
    L.home = wall->home();
    // Reports this core to its wall. The pattern actions wait for the full count, so a death that
    // skipped this would hold the wall in place for good.
    wall->countUnitGone();
    // The core whose damage ended the boss is the boss's record, whichever
    // wall carried it.
    cMBsWorkC01* master = wall->boss();
    // Rows differ within a pattern, so at most one core matches the last one hit, and it flees
    // instead of bursting.
    L.escape = wall->isHpEmpty() && master != nullptr && master->mLastHitUnit == mUnitIndex;
  }
  if (L.escape) {
    while (L.wall && (L.wall->mStateFlags & kDying) != 0) QEL_CO_YIELD();
    QEL_CO_CALL_ARGS(coActionCoreEscape, new QelCoArgsPoint(L.home));
    setKill(true);
    QEL_CO_RETURN();
  }
  if ((mStateFlags & kLeftScreen) == 0 && !isMainHidden()) {
    QelVec3 centre;
    getCenterPos(centre);
    cEffWork01::createBattleEffect(this, kBurstEffect, 0.0f, centre, kBurstLayer, true);
    cMBsWorkC01* wall = L.wall.get();
    // Cores that die along with the boss drop nothing, since the wall's hit points are empty by
    // then.
    if (wall != nullptr && !wall->isHpEmpty() && (mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  }
  endAsDefeated();
  QEL_CO_END();
}

bool cMBsWorkC01::coActionCoreEscape(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsPoint);
  if (QelObjSeq* s = mCellSeq.get()) s->mParams.mVisible = 1;
  mCellSeq.play(trackHash(kCell));
  {
    const QelVec3 p = mObjController.mPosition;
    // The home point sets just the sign on each axis, so the core flies diagonally at 3 on both,
    // about 4.2 in all. It does not stop at that point but goes on until it is out of view.
    setTweenVelocity(Ctl::kPosX, A.point.x >= p.x ? kEscapeSpeed : -kEscapeSpeed, Ctl::kForever);
    setTweenVelocity(Ctl::kPosY, A.point.y >= p.y ? kEscapeSpeed : -kEscapeSpeed, Ctl::kForever);
  }
  while (isNearScreen()) QEL_CO_YIELD();
  stopTween(*this, Ctl::kPosX);
  stopTween(*this, Ctl::kPosY);
  QEL_CO_END();
}

bool cMBsWorkC01::coEffectVaper(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelObjSeq::SPtr seq;);
  QEL_CO_BEGIN_ARGS(QelCoArgsPoint);
  L.seq = createObjSeq(kPackage, nullptr, false);
  if (L.seq) {
    L.seq->setLayer(kVapourLayer);
    // The point is turned into an offset from the core's present position, as the sequence's local
    // matrix expects a relative place.
    L.seq->mParams.mLocalMatrix.setTranslation(A.point - mObjController.mPosition);
    L.seq->playTrack(hashName("WaterVapor"));
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(90.0f));
  if (L.seq) L.seq->requestEnd();
  L.seq = nullptr;
  QEL_CO_END();
}
