/*
 * Runs a core and its ring as separate actors that share state held by the core. The core owns its
 * cells through the shared pointers in mCells, and each cell points back only weakly through
 * mMaster. One coroutine turns mRingAngle, another swells and shrinks mRingSpread, and every cell
 * works out its own place from both. A lost cell leaves through removeCell, which notes its index
 * in mMissing; a watcher coroutine reads that list and switches the core to the repair action,
 * which fills the gaps. mActionHash and mSubActionHash keep a flare and a repair from overlapping.
 */
#include "game/enemies_side/cEmWorkS08.h"

#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI_ABSTRACT(cEmWorkS08, cEmWork)
QEL_DEFINE_DTI(EmWorkS08::cCoreCell, cEmWorkS08)
QEL_DEFINE_DTI(EmWorkS08::cCommonCell, cEmWorkS08)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 16, 16};
constexpr HitAttackData kRectAttrs[2] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kRectKinds[2] = {0, 0};
constexpr int32_t kRingCounts[2] = {5, 8};
constexpr int32_t kRepairCounts[2] = {2, 3};
constexpr int32_t kCellGroup = 6;
// Each mask covers two bits of the terrain result and is tested for non-zero, so either bit counts
// as contact on that side.
constexpr uint32_t kFloor = 0x44u, kCeiling = 0x88u, kWallLeft = 0x22u, kWallRight = 0x11u;
// These numbers also serve as handles: stopCoroutines takes one to end an attack or a timer, so
// those two must not share theirs with another coroutine.
constexpr uint32_t kAttackPriority = 144, kTimerPriority = 126, kRepairCheckPriority = 127, kPivotPriority = 129;
constexpr uint32_t kCellPosPriority = 385;
constexpr float kPi = 3.1415927f;

}  // namespace

// ---- the shared base ----

// Set data holds the placement ints; read unsigned, a negative one counts as
// past the last row and takes it, so no table is read out of range.
cEmWorkS08::cEmWorkS08(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(uint32_t(a) > 2 ? 2 : a, b != 0 ? 1 : 0, c, d, userWord) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
}

cEmWorkS08::~cEmWorkS08() = default;

uint32_t cEmWorkS08::trackHash(int32_t index) {
  static const std::array<uint32_t, kTrackCount> table = {hashName("Core_Wait"), hashName("Common_Wait"),
                                                          hashName("Common_Regeneration")};
  // An index outside the table falls back to the core's waiting track.
  return index >= 0 && index < kTrackCount ? table[size_t(index)] : table[0];
}

int32_t cEmWorkS08::ringCount() const { return kRingCounts[sizeIndex() != 0 ? 1 : 0]; }
int32_t cEmWorkS08::repairCount() const { return kRepairCounts[sizeIndex() != 0 ? 1 : 0]; }

void cEmWorkS08::setupCell(int32_t track, int32_t layer, int32_t adjustMode, const char* label) {
  cResourceDesc desc;
  desc.mOsbName = "Emv08_01.osb";
  desc.mMainTrack = trackHash(track);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv08_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(trackHash(track));
  desc.mPaletteLabels[2] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kRectAttrs;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kRectKinds;
  desc.mRectKindCount = 2;
  desc.mHitParamLabel = label;
  desc.mDrawLayer = layer;
  desc.mFacePlayer = 0;
  setupResource(desc);
  setTerrainMode(adjustMode);
  setDispSortRect(this, mSeq.get(), kSortRect);
  // The absolute value comes first so that the sign depends on the facing alone: a scale of -1 on
  // a cell facing right becomes 1 again.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
}

bool cEmWorkS08::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coMainChild);
  QEL_CO_END();
}

// The base kind only idles; coMain reaches the core's and the cell's own behaviour through this
// virtual call.
bool cEmWorkS08::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

namespace EmWorkS08 {

// ---- the core ----

cCoreCell::cCoreCell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkS08(a, b, c, d, userWord) {
  setupCell(kCoreWait, kSeqLayer, 1, "EMV08_01");
}

// onKilled empties the map beforehand, so cells already playing their death are not cut short
// here.
cCoreCell::~cCoreCell() {
  for (auto& [index, cell] : mCells)
    if (cell) cell->setKill(true);
  mCells.clear();
  mMissing.clear();
}

// The set values move up one place: param picks the movement (1 up and down, 2 left and right,
// otherwise standing), a the size, b whether homing is allowed, and c the starting direction.
QelWorkBase* cCoreCell::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t setName) {
  cCoreCell* work = new cCoreCell(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// The map holds the owning reference; the returned pointer is only borrowed. regrown travels as
// the cell's fourth argument, where its coMainChild looks for 1 to play the regrowth.
cCommonCell* cCoreCell::makeCell(int32_t index, int32_t regrown) {
  QelTSharedPointer<cCommonCell> cell(
      new cCommonCell(mCreateArgs[0], mCreateArgs[1], mCreateArgs[2], regrown, static_cast<int32_t>(getContextWord())));
  cell->mMaster = this;
  cell->mCellIndex = index;
  cell->mRadius = regrown != 0 ? 0.0f : kRingRadius;
  // Needs the master, index and radius set above: without a master it returns without placing
  // anything.
  cell->placeOnRing();
  cell->mLayerIndex = kCellGroup;
  if (hasSceneTaskGroup(kCellGroup)) cell->attachToLayer(kCellGroup, nullptr);
  mCells[index] = cell;
  return cell.get();
}

void cCoreCell::spawnRing() {
  for (int32_t i = 0; i < ringCount(); ++i) makeCell(i, 0);
}

void cCoreCell::regrowMissing() {
  // Working from a copy lets the list be emptied first, so it starts fresh for later losses. With
  // 1 and 3 missing, new cells grow at exactly those two indices.
  const std::list<int32_t> missing = mMissing;
  mMissing.clear();
  for (int32_t index : missing) makeCell(index, 1);
}

void cCoreCell::removeCell(cCommonCell* cell) {
  if (cell == nullptr) return;
  auto it = mCells.find(cell->mCellIndex);
  // The entry must be this very cell. A repeated call, or a late one from an old cell whose index
  // has since regrown, therefore changes nothing.
  if (it == mCells.end() || it->second.get() != cell) return;
  mCells.erase(it);
  mMissing.push_back(cell->mCellIndex);
  if (!mCells.empty()) return;
  // With the last cell gone the flare is cut off before it can tidy up after itself. Its spread
  // and rest are cleared here, so a regrown ring starts at its normal radius, and clearing the
  // hash releases a repair that waits for the flare.
  stopCoroutines(kAttackPriority);
  mSubActionHash = 0;
  mRingSpread = 0.0f;
  mAttackWait = 0.0f;
}

// True once 2 of 5 or 3 of 8 cells are gone and the tile beside the touched surface is of the
// right kind. With several contacts the floor wins, then the ceiling, the left wall and the right
// wall; with none the answer is no.
bool cCoreCell::needsRepair() {
  if (int32_t(mMissing.size()) < repairCount()) return false;
  const QelVec3& p = mObjController.mPosition;
  // Snaps to the middle of the 16-unit tile: x = 37 gives 2 * 16 + 8 = 40. With y = 50, cy is 56,
  // so the floor test reads at 24 and the ceiling test at 72.
  const float cx = std::floor(p.x / 16.0f) * 16.0f + 8.0f, cy = std::floor(p.y / 16.0f) * 16.0f + 8.0f;
  const uint32_t flags = mAdjustControl ? mAdjustControl->mResult.flags : 0u;
  QelVec3 test;
  if ((flags & kFloor) != 0) test = QelVec3(cx, cy - 32.0f, 0.0f);
  else if ((flags & kCeiling) != 0) test = QelVec3(cx, cy + 16.0f, 0.0f);
  else if ((flags & kWallLeft) != 0) test = QelVec3(cx - 32.0f, cy, 0.0f);
  else if ((flags & kWallRight) != 0) test = QelVec3(cx + 16.0f, cy, 0.0f);
  else return false;
  QelScroll* scroll = gmkStageScroll();
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return scroll != nullptr && codes != nullptr && codes->isMapCodeKind20(scroll->getMapCode(test));
}

// A fourth argument of 1 or 2 forces the direction; otherwise a patrol sets out toward the player.
// Positive means up or right. A player exactly level sends the vertical patrol down, one exactly
// in line sends the horizontal patrol right.
float cCoreCell::getStartDirection() {
  if (mCreateArgs[3] == 1) return 1.0f;
  if (mCreateArgs[3] == 2) return -1.0f;
  QelVec3 p;
  getTargetPlayerPos(p, true);
  if (mCreateArgs[0] == 1) return p.y > mObjController.mPosition.y ? 1.0f : -1.0f;
  if (mCreateArgs[0] == 2) {
    QelVec3 c;
    getCenterPos(c);
    return p.x < c.x ? -1.0f : 1.0f;
  }
  return 1.0f;
}

void cCoreCell::homingStep() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  QelVec3 u = p - mObjController.mPosition;
  const float len = std::sqrt(u.x * u.x + u.y * u.y);
  // Scaling the unit vector keeps the total speed at 2 in every direction: an offset of (30, 40)
  // has length 50 and gives velocities 1.2 and 1.6. A player exactly on the core gives zero
  // instead of a division by zero.
  u = len > 0.0f ? QelVec3(u.x / len, u.y / len, 0.0f) : QelVec3();
  setMoveLimitX(std::fabs(2.0f * u.x));
  setMoveLimitY(std::fabs(2.0f * u.y));
  setTweenVelocity(QelObjController::kPosX, 2.0f * u.x, 40.0f);
  setTweenVelocity(QelObjController::kPosY, 2.0f * u.y, 40.0f);
}

bool cCoreCell::isPlayerWithin(float half) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3& at = mObjController.mPosition;
  // Tests a square, not a circle: with a half width of 80, a player 70 away on both axes counts,
  // though the distance is about 99.
  return std::fabs(p.x - at.x) <= half && std::fabs(p.y - at.y) <= half;
}

void cCoreCell::onKilled(cHitLastHit& lastHit) {
  cEmWork::onKilled(lastHit);
  const auto cells = mCells;
  // The map is emptied and each master reset before the cells start dying, so a dying cell has no
  // core left to report to.
  mCells.clear();
  for (auto& [index, cell] : cells) {
    cell->mMaster.reset();
    cell->startActionDieCommon();
  }
}

void cCoreCell::onStopBlockStart() {
  // removeCell erases from mCells, so the walk needs its own copy, which also keeps each cell
  // alive until its death action has started. Unlike in onKilled, the indices go to mMissing and
  // the ring can be regrown.
  const auto cells = mCells;
  for (auto& [index, cell] : cells) {
    removeCell(cell.get());
    cell->mMaster.reset();
    cell->startActionDieCommon();
  }
}

void cCoreCell::startMovementAction() {
  switch (mCreateArgs[0]) {
    case 1:
      changeAction(&cCoreCell::coActionMoveUD, "coActionMoveUD");
      break;
    case 2:
      changeAction(&cCoreCell::coActionMoveLR, "coActionMoveLR");
      break;
    default:
      changeAction(&cCoreCell::coActionStay, "coActionStay");
      break;
  }
}

bool cCoreCell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The ring is made here and not in the constructor because createFromSet positions the core only
  // after construction, and the cells are placed around that position.
  spawnRing();
  startCoroutine(&cCoreCell::coCheckRepair, nullptr, kRepairCheckPriority);
  startCoroutine(&cCoreCell::coPivot, nullptr, kPivotPriority);
  startMovementAction();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cCoreCell::coPivot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Three degrees per unit of delta time, so a full turn takes 120. The angle falls, and
    // wrapping keeps it in range: 2 - 3 = -1 becomes 359.
    mRingAngle -= 3.0f * getDeltaTime();
    if (mRingAngle < 0.0f) mRingAngle += 360.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cCoreCell::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cCoreCell::coSubActionPLSearch, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cCoreCell::coActionMoveUD(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coMovePatrol, new QelCoArgscoMovePatrol(QelObjController::kPosY));
  QEL_CO_END();
}

bool cCoreCell::coActionMoveLR(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coMovePatrol, new QelCoArgscoMovePatrol(QelObjController::kPosX));
  QEL_CO_END();
}

bool cCoreCell::coMovePatrol(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cCoreCell> self; int32_t channel = 0; float d = 1.0f;
                ~QelCoLocalImpl() override {
                  // Stops the tween however the patrol ends, so its endless velocity does not
                  // carry over into the next action. The weak pointer covers a core that is
                  // already gone.
                  if (cCoreCell* w = self.get()) w->mObjController.stopTween(channel);
                });
  QEL_CO_BEGIN_ARGS(QelCoArgscoMovePatrol);
  L.self = this;
  L.channel = A.channel;
  L.d = getStartDirection();
  startCoroutine(&cCoreCell::coSubActionPLSearch, nullptr, kActionPriority);
  if (L.channel == QelObjController::kPosY) setMoveLimitY(1.0f);
  else setMoveLimitX(1.0f);
  setTweenVelocity(L.channel, L.d, QelObjController::kForever);
  for (;;) {
    // Turning round takes two passes: contact ahead stops the tween, and the next pass finds the
    // channel empty, flips the direction and sets off again.
    if (!hasTweenChannel(L.channel)) {
      L.d = -L.d;
      setTweenVelocity(L.channel, L.d, QelObjController::kForever);
    } else {
      const bool vertical = L.channel == QelObjController::kPosY;
      // Only the side being moved toward is checked. Contact with the surface just left may still
      // be reported, and would otherwise turn the core straight back.
      const uint32_t ahead = vertical ? (L.d > 0.0f ? kCeiling : kFloor) : (L.d > 0.0f ? kWallRight : kWallLeft);
      if ((mAdjustControl->mResult.flags & ahead) != 0) mObjController.stopTween(L.channel);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cCoreCell::coActionMoveHoming(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cCoreCell::coSubActionPLSearch, nullptr, kActionPriority);
  for (;;) {
    // Aims once and keeps that course until the next call, so a player who moves in between can
    // sidestep it.
    homingStep();
    QEL_CO_WAIT(80);
  }
  QEL_CO_END();
}

// A flare already under way is allowed to finish first; no new one can begin, since the search
// refuses to attack during this action. The glow then lasts 120 before the cells return, and the
// core rests another 60 before moving.
bool cCoreCell::coActionRepair(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<cWorkSoundControl> sound;
                ~QelCoLocalImpl() override {
                  if (sound) sound->stop(0.0f);
                });
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl();
  L.sound->setup(this, kRepairSound, kSoundGroup);
  while (mSubActionHash == hashName("coAttack")) QEL_CO_YIELD();
  L.sound->play();
  playPaletteAnime(hashName("Supply"));
  QEL_CO_WAIT(120);
  regrowMissing();
  playPaletteAnime(mPaletteLabels[kBlinkNone]);
  L.sound->stop(0.0f);
  QEL_CO_WAIT(60);
  // mHomedOnce is set whenever the homing search ends, even at once for a core that may not home,
  // so the argument has to be tested as well.
  if (mHomedOnce != 0 && mCreateArgs[2] != 0) changeAction(&cCoreCell::coActionMoveHoming, "coActionMoveHoming");
  else startMovementAction();
  QEL_CO_END();
}

bool cCoreCell::coCheckRepair(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Without the name check the repair would restart on every pass, because mMissing stays full
    // until regrowMissing runs.
    if (mActionHash != hashName("coActionRepair") && needsRepair())
      changeAction(&cCoreCell::coActionRepair, "coActionRepair");
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cCoreCell::coSubActionPLSearch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cCoreCell::coSubActionPLHomingSearch, nullptr, kActionPriority);
  for (;;) {
    if (mAttackWait <= 0.0f && !mCells.empty() && mSubActionHash != hashName("coAttack") &&
        mActionHash != hashName("coActionRepair") && isPlayerWithin80()) {
      stopCoroutines(kAttackPriority);
      // Set only after the stop above: ending an older attack clears this hash in its locals'
      // destructor and would wipe out the new value.
      mSubActionHash = hashName("coAttack");
      startCoroutine(&cCoreCell::coAttack, nullptr, kAttackPriority);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cCoreCell::coSubActionPLHomingSearch(QEL_CO_PARAMS) {
  // However the search ends, it never starts again.
  QEL_CO_LOCALS(QelTWeakPointer<cCoreCell> self;
                ~QelCoLocalImpl() override {
                  if (cCoreCell* w = self.get()) w->mHomedOnce = 1;
                });
  QEL_CO_BEGIN();
  L.self = this;
  if (mCreateArgs[2] == 0 || mHomedOnce != 0) QEL_CO_RETURN();
  for (;;) {
    if (isPlayerWithin128()) {
      // During a repair the search just ends. The flag its locals set then makes the repair itself
      // finish by homing.
      if (mActionHash != hashName("coActionRepair"))
        changeAction(&cCoreCell::coActionMoveHoming, "coActionMoveHoming");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Swells the spread from 0 to 46 and back, taking the ring from radius 25 out to 71 and home
// again. The locals clear mSubActionHash on every exit, which lets the next flare or a waiting
// repair go ahead.
bool cCoreCell::coAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cCoreCell> self; QelTSharedPointer<cWorkSoundControl> sound;
                ~QelCoLocalImpl() override {
                  if (cCoreCell* w = self.get()) w->mSubActionHash = 0;
                });
  QEL_CO_BEGIN();
  L.self = this;
  L.sound = new cWorkSoundControl();
  L.sound->setup(this, kAttackSound, kSoundGroup);
  L.sound->play();
  for (;;) {
    mRingSpread += getDeltaTime();
    if (mRingSpread >= kMaxSpread) break;
    QEL_CO_YIELD();
  }
  // Removes the overshoot and holds the exact maximum for one pass.
  mRingSpread = kMaxSpread;
  QEL_CO_YIELD();
  for (;;) {
    mRingSpread -= getDeltaTime();
    if (mRingSpread <= 0.0f) break;
    QEL_CO_YIELD();
  }
  mRingSpread = 0.0f;
  // A timer still running would count mAttackWait down alongside the new one and shorten the rest.
  stopCoroutines(kTimerPriority);
  mAttackWait = kAttackRest;
  startCoroutine(&cCoreCell::coUpdateTimer, nullptr, kTimerPriority);
  QEL_CO_END();
}

bool cCoreCell::coUpdateTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mAttackWait > 0.0f) {
    mAttackWait -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- the common cell ----

cCommonCell::cCommonCell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkS08(a, b, c, d, userWord) {
  setupCell(kCommonWait, 27, 0, "EMV08_02");
  // A regrown cell starts at the core's centre, a first one directly on the ring.
  mRadius = d != 0 ? 0.0f : cCoreCell::kRingRadius;
}

cCommonCell::~cCommonCell() = default;

void cCommonCell::placeOnRing() {
  cCoreCell* core = mMaster.get();
  if (core == nullptr) return;
  // Spaces the cells evenly and adds the shared turn. In a ring of 8, index 2 at ring angle 0 sits
  // at 90 degrees, 25 straight above the core, or 71 at full spread.
  const float a = (float(mCellIndex) * (360.0f / float(core->ringCount())) + core->mRingAngle) * kPi / 180.0f;
  const float r = mRadius + core->mRingSpread;
  const QelVec3& c = core->mObjController.mPosition;
  setControllerPosition(QelVec3(c.x + std::cos(a) * r, c.y + std::sin(a) * r, c.z));
}

void cCommonCell::onKilled(cHitLastHit& lastHit) {
  cEmWork::onKilled(lastHit);
  // The master is empty when the core itself released this cell, and then there is nothing to
  // report.
  if (cCoreCell* core = mMaster.get()) core->removeCell(this);
}

bool cCommonCell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cCommonCell::coUpdatePos, nullptr, kCellPosPriority);
  if (mCreateArgs[3] == 1) changeAction(&cCommonCell::coActionRepair, "coActionRepair");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cCommonCell::coUpdatePos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // A cell whose core has gone dies with it instead of circling nothing.
    if (!mMaster && mActionHash != hashName("coActionDieCommon")) {
      startActionDieCommon();
      QEL_CO_RETURN();
    }
    // Once the core has let go of a dying cell this does nothing, so the cell stays where it last
    // was.
    placeOnRing();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Runs two things side by side: the regeneration track plays while a second coroutine widens
// mRadius, which coUpdatePos turns into a slide outward from the core. L.grow is that coroutine's
// handle, and the action ends only when both are done.
bool cCommonCell::coActionRepair(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr grow;);
  QEL_CO_BEGIN();
  L.grow = new QelTask::QelCoArgs();
  startCoroutine(&cCommonCell::coSubActionRepair, L.grow.get(), kActionPriority);
  emside::playSe(*this, kRegrowSound);
  mSeq.play(trackHash(kCommonRegeneration));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(trackHash(kCommonWait));
  while (!L.grow->isEnd()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cCommonCell::coSubActionRepair(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Grows by one per unit of delta time, so reaching the ring takes 25; the assignment after the
    // loop trims the overshoot.
    mRadius += getDeltaTime();
    if (mRadius >= cCoreCell::kRingRadius) break;
    QEL_CO_YIELD();
  }
  mRadius = cCoreCell::kRingRadius;
  QEL_CO_END();
}

}  // namespace EmWorkS08
