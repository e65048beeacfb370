/*
 * Runs the columns of wind or ice that an enemy calls up: each measures the room above it, stands
 * until released or until its master is gone, then slides forward to a wall or, for the sandstorm,
 * to the end of its travel. coMain hands over to the virtual coMainChild, and later actions
 * replace one another through changeAction, with gravity and block landing running beside them as
 * coroutines. The ice storm owns its blocks through shared pointers in mBlocks, listed from the
 * bottom up, while each block points back weakly and takes itself off the list when it shatters.
 */
#include "game/enemies_side/cEmWorkS06Storms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"

QEL_DEFINE_DTI(EmWorkS06::cEshWork, ::cEshWork)
QEL_DEFINE_DTI(EmWorkS06::cSandstorm, EmWorkS06::cEshWork)
QEL_DEFINE_DTI(EmWorkS06::cIceStorm, EmWorkS06::cEshWork)
QEL_DEFINE_DTI(EmWorkS06::cIceBlock, EmWorkS06::cEshWork)

namespace EmWorkS06 {
namespace {

// Contact bits tested against mAdjustControl->mResult.flags; either bit of the pair for the facing
// side counts as a wall.
constexpr uint32_t kWallRight = 0x11u, kWallLeft = 0x22u;
constexpr uint32_t kAdjustNone = 0, kAdjustColumn = 1, kAdjustBlock = 2;
constexpr float kGravity = 0.375f;
constexpr float kFallCap = 16.0f;
// The storm's hit rectangles come with its animation; these tables give
// them their attack (power 1) and defence words.
constexpr HitAttackData kRectAttrs[3] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kRectKinds[3] = {0, 0, 0};

// Kept in StormTrack order, since stormTrackHash indexes this table with the enum value; the two
// must change together.
const char* const kStormTrackNames[kStormTrackCount] = {
    "Storm_6cell_Start", "Storm_6Cell", "Storm_6Cell_End", "Storm_5cell_Start", "Storm_5Cell", "Storm_5Cell_End",
    "Storm_4cell_Start", "Storm_4Cell", "Storm_4Cell_End", "Storm_3cell_Start", "Storm_3Cell", "Storm_3Cell_End",
    "Storm_2cell_Start", "Storm_2Cell", "Storm_2Cell_End", "IceStorm_6cell",     "IceStorm_5cell", "IceStorm_4cell",
    "IceStorm_3cell",    "IceStorm_2cell", "IceBlock"};

// The entry of cells 2 to 5 of a four-entry table, or the fallback.
int32_t byCells(int32_t cells, int32_t first, const int32_t (&rows)[4], int32_t otherwise) {
  // With first = 2, 4 cells read row 2, while 6 cells give i = 4, past the table, so the fallback
  // answers.
  const int32_t i = cells - first;
  return i >= 0 && i < 4 ? rows[i] : otherwise;
}

uint32_t wallAhead(const ::cEshWork& w) { return w.isFacingLeft() ? kWallLeft : kWallRight; }

}  // namespace

uint32_t stormTrackHash(int32_t index) {
  // Built on the first call and kept, so each name is hashed once.
  static const auto table = [] {
    std::array<uint32_t, kStormTrackCount> t{};
    for (int32_t i = 0; i < kStormTrackCount; ++i) t[size_t(i)] = hashName(kStormTrackNames[i]);
    return t;
  }();
  return index >= 0 && index < kStormTrackCount ? table[size_t(index)] : table[0];
}
int32_t startTrackFor(int32_t n) { return byCells(n, 2, {kStorm2Start, kStorm3Start, kStorm4Start, kStorm5Start}, kStorm6Start); }
int32_t loopTrackFor(int32_t n) { return byCells(n, 2, {kStorm2, kStorm3, kStorm4, kStorm5}, kStorm6); }
// Starts at 3 where the other lookups start at 2, so here the two-cell track is the fallback: 6
// cells read row 3, kStorm6End, and 2 cells fall through to kStorm2End.
int32_t endTrackFor(int32_t n) { return byCells(n, 3, {kStorm3End, kStorm4End, kStorm5End, kStorm6End}, kStorm2End); }
int32_t iceTrackFor(int32_t n) { return byCells(n, 2, {kIce2, kIce3, kIce4, kIce5}, kIce6); }

int32_t cellsUnder(float height, int32_t low) {
  // Adding 0.5 before the floor rounds halves up: a height of 70 gives 4.875 and so 4 cells, 72
  // gives exactly 5. Both limits are tested as floats, so an extreme height never reaches the
  // integer cast.
  const float cells = std::floor(height / 16.0f + 0.5f);
  if (!(cells >= float(low))) return low;  // also a NaN height
  return cells >= float(kMaxCells) ? kMaxCells : int32_t(cells);
}

// ---- the shared base ----

cEshWork::cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : ::cEshWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // The tables have static storage, so these pointers stay valid for the life of the work; the
  // counts must match the table lengths.
  mHitParams->mAttackData = kRectAttrs;
  mHitParams->mAttackDataCount = 3;
  mHitParams->mDefenceKinds = kRectKinds;
  mHitParams->mDefenceKindCount = 3;
  mSubSeq.loadWithHitParams(kPackage, this, kStormLayer, true);
  setLinkFlipScale(true);
}

cEshWork::~cEshWork() = default;

bool cEshWork::isMasterAlive() {
  cWork* master = mMaster.master();
  cHitWork* hit = cHitWork::dtiCast(master);
  // A master that is not a cHitWork has no hit points to check and counts as alive while it
  // exists. A lost master counts as dead, which sets a waiting storm free.
  return master != nullptr && (hit == nullptr || !hit->isHpEmpty());
}

void cEshWork::playStormTrack(int32_t index) { mSubSeq.play(stormTrackHash(index)); }

bool cEshWork::probeCeiling(uint32_t tiles, float& contactY) {
  if (!mAdjustControl) return false;
  QelAdjustControlGetDataResult r;
  QelAdjustControl::getDataSpanY(mAdjustControl.get(), mObjController.mPosition, 0, tiles, true, 0, r);
  // contactY stays untouched here, and both callers then fall back on the full six cells.
  if (!r.mHit) return false;
  contactY = r.mContact.y;
  return true;
}

void cEshWork::enterScene(::cEshWork* work, const QelVec3& at, int32_t direction, uint32_t userWord) {
  // Everything is set before attachToLayer, so the work joins its group already placed, turned and
  // carrying the user word.
  work->setContextWord(userWord);
  work->setPosition(at.x, at.y, at.z);
  emside::faceTo(*work, direction);
  work->mLayerIndex = kTaskGroup;
  work->attachToLayer(kTaskGroup, nullptr);
}

bool cEshWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coMainChild);
  QEL_CO_END();
}

bool cEshWork::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // cIceBlock has no override of its own, so a block idles here until release() starts its move
  // action.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWork::coSubActionMove(QEL_CO_PARAMS) {
  // The destructor runs however the coroutine ends, so the fall tween does not outlive it; the
  // weak pointer covers a work that has gone first.
  QEL_CO_LOCALS(QelTWeakPointer<cEshWork> self;
                ~QelCoLocalImpl() override {
                  if (cEshWork* w = self.get()) w->mObjController.stopTween(QelObjController::kPosY);
                });
  QEL_CO_BEGIN();
  L.self = this;
  setMoveLimitY(kFallCap);
  for (;;) {
    // isGrounded is virtual, so an ice block also takes the block below it as ground. The loop
    // never ends by itself: a work that loses its footing later falls again, starting from speed
    // 0.
    if (isGrounded()) {
      QEL_CO_YIELD();
      continue;
    }
    setTweenVelocityAccel(QelObjController::kPosY, 0.0f, -kGravity, QelObjController::kForever);
    do {
      QEL_CO_YIELD();
    } while (!isGrounded());
    mObjController.stopTween(QelObjController::kPosY);
  }
  QEL_CO_END();
}

// ---- the sandstorm ----

cSandstorm::cSandstorm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEshWork(a, b, c, d, userWord) {
  setTerrainMode(kAdjustNone);
  mHitFlags |= kHitEnable;
}

cSandstorm::~cSandstorm() = default;

void cSandstorm::setColumnBox(int32_t cells) { setTerrainHitBox(0, cells * 8, 16, cells * 16 - 1, 0); }

void cSandstorm::measureCells() {
  float contact = 0.0f;
  // Without a ceiling in reach both counts keep their default of 6. The constructor left the
  // terrain mode at kAdjustNone, and it is switched on only once the box fits the measured height.
  if (probeCeiling(kMaxCells, contact)) mCellMax = mCellCount = cellsUnder(contact - mObjController.mPosition.y, kMinCells);
  setColumnBox(mCellCount);
  setTerrainMode(kAdjustColumn);
}

void cSandstorm::shrinkCells(float elapsed) {
  float r = 0.0f;
  // A non-zero third create argument leaves r at 0, so the column keeps its measured height for
  // the whole run.
  if (mCreateArgs[2] == 0) r = std::clamp(elapsed / kTravel, 0.0f, 1.0f);
  // The loss grows with the share of travel done: from 6 cells at elapsed 90, r is 0.375 and 4 *
  // 0.375 + 0.5 gives 2, leaving 4 cells. From that height the steps come at 30, 90, 150 and 210.
  const int32_t k = mCellMax - int32_t(float(mCellMax - kMinCells) * r + 0.5f);
  // Box and track change only on a step, so the loop track is not played anew on each frame.
  if (k == mCellCount) return;
  mCellCount = k;
  setColumnBox(k);
  playStormTrack(loopTrackFor(k));
}

bool cSandstorm::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  measureCells();
  changeAction(&cSandstorm::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSandstorm::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playStormTrack(startTrackFor(mCellCount));
  while (!mSubSeq.hasPlayedOut()) QEL_CO_YIELD();
  // mReleased is a flag, so a release during the start track is not lost: the wait that follows
  // ends at once.
  playStormTrack(loopTrackFor(mCellCount));
  while (mReleased == 0 && isMasterAlive()) QEL_CO_YIELD();
  changeAction(&cSandstorm::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cSandstorm::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEshWork::coSubActionMove, nullptr, kActionPriority);
  setMoveLimitX(kSpeed);
  setTweenVelocity(QelObjController::kPosX, kSpeed * facingSign(), QelObjController::kForever);
  for (;;) {
    if ((mAdjustControl->mResult.flags & wallAhead(*this)) != 0) break;
    // Counts two for each unit of delta time, so the kTravel of 240 is used up after 120 units.
    L.elapsed += 2.0f * getDeltaTime();
    shrinkCells(L.elapsed);
    if (L.elapsed >= kTravel) break;
    QEL_CO_YIELD();
  }
  shrinkCells(L.elapsed);
  changeAction(&cSandstorm::coActionDelete, "coActionDelete");
  QEL_CO_END();
}

bool cSandstorm::coActionDelete(QEL_CO_PARAMS) {
  // Killing from the destructor removes the storm whether the end track plays out or the action is
  // cut short.
  QEL_CO_LOCALS(QelTWeakPointer<cSandstorm> self;
                ~QelCoLocalImpl() override {
                  if (cSandstorm* w = self.get()) w->setKill(true);
                });
  QEL_CO_BEGIN();
  L.self = this;
  emside::playSe(*this, kBlowSound);
  playStormTrack(endTrackFor(mCellCount));
  while (!mSubSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- the ice storm ----

cIceStorm::cIceStorm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEshWork(a, b, c, d, userWord) {
  mHitFlags |= kHitEnable;
}

cIceStorm::~cIceStorm() {
  // A shattered block is no longer on the list, so one still playing its break sound is left to
  // end by itself.
  for (const QelTSharedPointer<cIceBlock>& b : mBlocks)
    if (b) b->setKill(true);
  mBlocks.clear();
}

void cIceStorm::buildBlocks() {
  int32_t n = kMaxCells;
  float contact = 0.0f;
  // The low limit of 0 allows an empty stack, unlike the sandstorm's minimum of 2: a contact 40
  // above the feet gives 3 blocks, at offsets 0, 16 and 32, and one 7 above gives none.
  if (probeCeiling(kMaxCells, contact)) n = cellsUnder(contact - mObjController.mPosition.y, 0);
  const QelVec3 at = mObjController.mPosition;
  for (int32_t i = 0; i < n; ++i) {
    QelTSharedPointer<cIceBlock> block(new cIceBlock(0, 0, 0, 0, 0));
    block->mStorm = this;
    // The bottom block goes in first; cIceBlock::isGrounded relies on this order to find what lies
    // below.
    mBlocks.push_back(block);
    enterScene(block.get(), QelVec3(at.x, at.y + 16.0f * float(i), at.z), mDirection, getContextWord());
  }
}

void cIceStorm::removeBlock(cIceBlock* block) {
  mBlocks.remove_if([block](const QelTSharedPointer<cIceBlock>& b) { return b.get() == block; });
  if (mBlocks.empty()) setKill(true);
}

bool cIceStorm::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cIceStorm::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cIceStorm::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  buildBlocks();
  // With no room for a block nothing would ever end the storm.
  if (mBlocks.empty()) {
    setKill(true);
    QEL_CO_RETURN();
  }
  playStormTrack(iceTrackFor(int32_t(mBlocks.size())));
  while (!mSubSeq.hasPlayedOut()) QEL_CO_YIELD();
  // From here the blocks stand in for the storm: it is hidden, and its hit flag goes off as theirs
  // go on. It must stay in existence as the owner of the list until removeBlock empties it.
  if (QelObjSeq* seq = mSubSeq.get()) seq->mParams.mVisible = 0;
  mHitFlags &= ~kHitEnable;
  for (const QelTSharedPointer<cIceBlock>& b : mBlocks) b->mHitFlags |= kHitEnable;
  while (mReleased == 0 && isMasterAlive()) QEL_CO_YIELD();
  {
    // A block's release can shatter it at once and shorten the list.
    const std::list<QelTSharedPointer<cIceBlock>> blocks = mBlocks;
    for (const QelTSharedPointer<cIceBlock>& b : blocks) b->release();
  }
  QEL_CO_END();
}

// ---- the ice block ----

cIceBlock::cIceBlock(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEshWork(a, b, c, d, userWord) {
  playStormTrack(kIceBlockTrack);
  setTerrainHitBox(0, 8, 16, 16, 0);
  setTerrainMode(kAdjustBlock);
  mHitFlags &= ~kHitEnable;
}

cIceBlock::~cIceBlock() = default;

bool cIceBlock::isGrounded() {
  if (cHitWork::isGrounded()) return true;
  cIceStorm* storm = mStorm.get();
  if (storm == nullptr) return false;
  const float y = mObjController.mPosition.y;
  for (const QelTSharedPointer<cIceBlock>& b : storm->mBlocks) {
    // Stopping at itself means only blocks lower in the stack can carry it. With blocks at 0, 16
    // and 32, once the middle one shatters the top one falls until y <= 16, and mLandY becomes 16.
    if (b.get() == this) break;
    const float top = b->mObjController.mPosition.y + 16.0f;
    if (y <= top) {
      // The query only records the landing; coPostActionMove moves the block.
      mLanded = 1;
      mLandY = top;
      return true;
    }
  }
  return false;
}

void cIceBlock::onKilled(cHitLastHit& lastHit) {
  cActWork::onKilled(lastHit);
  // Debris flies away from the attacker, or against the facing when no attacker is known.
  float sign = isFacingLeft() ? 1.0f : -1.0f;
  if (cWork* attacker = cWork::castFrom(lastHit.mOpponent.get())) sign = isTargetLeft(attacker) != 0 ? 1.0f : -1.0f;
  shatter(sign);
}

void cIceBlock::release() {
  // Clears both priorities that coActionMove is about to fill with its gravity and landing
  // coroutines.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  changeAction(&cIceBlock::coActionMove, "coActionMove");
}

void cIceBlock::shatter(float sign) {
  // A kill and a wall can both lead here; the flag turns the second call into nothing, so debris
  // and removal happen once.
  if (mBroken != 0) return;
  mBroken = 1;
  static const uint32_t kPieces[3] = {hashName("Ice1"), hashName("Ice2"), hashName("Ice3")};
  cEffBrokenPiece02::cCreateInfo info;
  info.userWord = int32_t(getContextWord());
  info.position = QelVec3(mObjController.mPosition.x, mObjController.mPosition.y + 8.0f, mObjController.mPosition.z);
  info.count = 3;
  info.spriteFile = kPackage;
  info.partCount = 3;
  info.partHashes = kPieces;
  info.direction = QelVec3(sign, 0.0f, 0.0f);
  info.speed = 4.5f;
  cEffBrokenPiece02::create(info);
  // Off the list, the block no longer carries those above it, which then fall; the storm ends if
  // this was the last.
  if (cIceStorm* storm = mStorm.get()) storm->removeBlock(this);
  mHitFlags &= ~kHitEnable;
}

bool cIceBlock::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cIceBlock> self; SoundSPtr sound;
                ~QelCoLocalImpl() override {
                  if (cIceBlock* w = self.get()) w->mObjController.stopTween(QelObjController::kPosX);
                });
  QEL_CO_BEGIN();
  L.self = this;
  startCoroutine(&cEshWork::coSubActionMove, nullptr, kActionPriority);
  startCoroutine(&cIceBlock::coPostActionMove, nullptr, kSecondActionPriority);
  setMoveLimitX(kSpeed);
  setTweenVelocity(QelObjController::kPosX, kSpeed * facingSign(), QelObjController::kForever);
  while ((mAdjustControl->mResult.flags & wallAhead(*this)) == 0) QEL_CO_YIELD();
  mObjController.stopTween(QelObjController::kPosX);
  shatter(isFacingLeft() ? 1.0f : -1.0f);
  // The block stays, with its hit flag off, until the sound ends; without a sound the wait is over
  // at once.
  playSound(L.sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
  while (L.sound && L.sound->isPlaying()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cIceBlock::coPostActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mLanded != 0) {
      // Lifts the block back onto the top that isGrounded found, since a fall step can overshoot
      // it: a block at 13 over a top of 16 goes to 16. Clearing the flag applies each landing
      // once.
      mObjController.mPosition.y = mObjController.mBasePosition.y = mLandY;
      mLanded = 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

}  // namespace EmWorkS06
