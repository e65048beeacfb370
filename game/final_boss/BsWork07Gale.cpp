/*
 * Carries the gale attack from the manager's request down to the last small shell. The manager
 * waits for mRequest, plans one cell of side, lane and speed rank per gale, starts pooled gales on
 * them and waits until they are idle. A gale flies out harmlessly, comes back across its origin
 * able to hit, and drops shells on the way. A shell bursts into eight small ones unless it is
 * caught; a caught one can be thrown to the gale's origin, where it leaves a cHiddenAttack.
 * mActionHash ties these together: the works compare it to decide what may start, and 0 marks a
 * gale as free.
 */
#include "game/final_boss/BsWork07Gale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/final_boss/cFirstForm.h"

QEL_DEFINE_DTI(BsWork07::FirstForm::cGaleManager, cActWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cGale, BsWork07::FirstForm::cEshWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cGaleShell, BsWork07::FirstForm::cEmWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cGaleDisunionShell, BsWork07::FirstForm::cEshWork)

namespace BsWork07::FirstForm {
namespace {

// The hit parameters refer to these records by pointer, so they need static storage.
const HitAttackData kGaleAttack[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};
const HitAttackData kShellAttack[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};
const HitAttackData kMiniAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};

// Compared with mActionHash, so the strings must match the names given when the actions start. A
// renamed action with an old string here would make checks such as forceQuit fail without notice.
constexpr uint32_t kActiveHash = hashName("coActionActive");
constexpr uint32_t kMoveHash = hashName("coActionMove");
constexpr uint32_t kForceQuitHash = hashName("coActionForceQuit");
constexpr uint32_t kStayHash = hashName("coActionStay");
constexpr uint32_t kCatchedHash = hashName("coActionCatched");
constexpr uint32_t kDestroyHash = hashName("coActionDestroy");
constexpr float kPi = 3.14159265358979f;

// Stops the position motions of its work when the coroutine that holds it
// ends, however it ends.
struct MotionStop {
  // The velocity motions are set to run for kForever, so a flight that is cut off would otherwise
  // leave its work gliding. The link is weak because the work may be gone before the coroutine's
  // locals are.
  QelTWeakPointer<cWork> work;
  ~MotionStop() {
    if (!work) return;
    work->mObjController.stopTween(QelObjController::kPosX);
    work->mObjController.stopTween(QelObjController::kPosY);
  }
};

using Cells = std::vector<cGaleParam>;

bool holds(const Cells& cells, const cGaleParam& c) {
  return std::any_of(cells.begin(), cells.end(), [&](const cGaleParam& o) { return o.sameAs(c); });
}

template <class F>
std::array<int32_t, 3> countBy(const Cells& cells, F&& field) {
  // The field's value is used directly as an index, so it must lie in 0 to 2.
  std::array<int32_t, 3> n{};
  for (const cGaleParam& c : cells) ++n[static_cast<size_t>(field(c))];
  return n;
}

// The first index with the most (or the fewest) entries.
int32_t firstMost(const std::array<int32_t, 3>& n) { return int32_t(std::max_element(n.begin(), n.end()) - n.begin()); }
int32_t firstFewest(const std::array<int32_t, 3>& n) { return int32_t(std::min_element(n.begin(), n.end()) - n.begin()); }

// Gives cells.size() when nothing matches. A caller must check for that or already know from its
// counts that a match exists.
size_t firstWith(const Cells& cells, int32_t cGaleParam::*field, int32_t value) {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].*field == value) return i;
  return cells.size();
}

float stageValue(const std::array<float, 3>& table, int32_t index) {
  return tableAt(table, static_cast<std::size_t>(index));
}

}  // namespace

// ---- manager ----

cGaleManager::cGaleManager(int32_t a, int32_t b, int32_t c, int32_t d) : cActWork(a, b, c, d) {
  mVisible = 0;
  setHitEnable(false);
  setTerrainMode(QelAdjustControl::kFly);
  setTerrainHitBox(0, 0, mAdjustControl->mHitBox.mWidth, mAdjustControl->mHitBox.mHeight, 0);
}

cGaleManager::~cGaleManager() {
  // The gales also belong to a scene task group, so dropping the shared pointers is not enough;
  // they are asked to end first.
  for (QelTSharedPointer<cGale>& g : mGales) {
    if (g) g->setKill(true);
    g = nullptr;
  }
  mOwner = nullptr;
}

// Needs mPlacedPos to be set already, since the ground probe starts there. Without a hit the
// manager's own height stands in for the ground, and return flights are measured from it.
void cGaleManager::attachOwner(const QelTWeakPointer<cFirstForm>& owner) {
  mOwner = owner;
  uint8_t hit = 0;
  const float ground = queryMapPoint(*this, mPlacedPos, kProbeTiles, 0, &hit);
  mBaseHeight = hit ? ground : mPlacedPos.y;
}

// In standby there is nothing to quit, and during a quit the hash already differs, so a repeated
// call does nothing.
void cGaleManager::forceQuit() {
  if (mActionHash == kActiveHash)
    switchAction(static_cast<Coroutine>(&cGaleManager::coActionForceQuit), "coActionForceQuit");
}

// Takes the first threshold that is not below the damage count: 0 gives 3 gales, 1 gives 4 and 2
// gives 6. A higher count matches no row and keeps the last index, so it gives 6 as well. Six is
// also the most that planCells can place at two per lane.
int32_t cGaleManager::galeCount(uint32_t damageCount) {
  static const std::array<uint32_t, 3> kThresholds = {0, 1, 2};
  static const std::array<int32_t, 3> kCounts = {3, 4, 6};
  size_t index = 2;
  for (size_t i = 0; i < kThresholds.size(); ++i)
    if (kThresholds[i] >= damageCount) {
      index = i;
      break;
    }
  return std::clamp(kCounts[index], 3, 6);
}

// Draws random cells and then repairs them step by step, so the order of the steps matters: later
// ones rely on the lane counts that steps 2 and 3 establish. The result can hold fewer cells than
// asked for, because step 6 drops duplicates.
std::vector<cGaleParam> cGaleManager::planCells(int32_t count, float baseHeight) {
  Cells cells;
  const size_t want = static_cast<size_t>(std::clamp(count, 0, kLanes * kRanks * 2));
  // 1. Draw distinct cells; past the cap, the cells not yet drawn in order.
  for (int32_t draw = 0; draw < kMaxDraws && cells.size() < want; ++draw) {
    cGaleParam c;
    c.side = static_cast<int32_t>(getRandom() & 1u);
    c.speedRank = static_cast<int32_t>(getRandom() % 3u);
    c.lane = static_cast<int32_t>(getRandom() % 3u);
    c.baseHeight = baseHeight;
    if (!holds(cells, c)) cells.push_back(c);
  }
  // Walks the cells by number, rank fastest, then lane, then side. With three lanes and three
  // ranks, key 11 is side 1, lane 0, rank 2.
  for (int32_t key = 0; key < 2 * kLanes * kRanks && cells.size() < want; ++key) {
    cGaleParam c;
    c.side = key / (kLanes * kRanks);
    c.lane = key / kRanks % kLanes;
    c.speedRank = key % kRanks;
    c.baseHeight = baseHeight;
    if (!holds(cells, c)) cells.push_back(c);
  }
  const auto lane = [](const cGaleParam& c) { return c.lane; };
  const auto rank = [](const cGaleParam& c) { return c.speedRank; };
  // 2. Every lane gets a cell, taken from the fullest lane.
  for (std::array<int32_t, 3> n = countBy(cells, lane); cells.size() >= 3;) {
    const auto empty = std::find(n.begin(), n.end(), 0);
    if (empty == n.end()) break;
    const int32_t to = int32_t(empty - n.begin()), from = firstMost(n);
    cells[firstWith(cells, &cGaleParam::lane, from)].lane = to;
    --n[static_cast<size_t>(from)];
    ++n[static_cast<size_t>(to)];
  }
  // 3. No lane holds more than two: the first cell of an over-full lane
  // moves to the emptiest and is drawn again until it is distinct; past the
  // cap it takes the first free speed rank and side there.
  for (std::array<int32_t, 3> n = countBy(cells, lane);;) {
    const auto over = std::find_if(n.begin(), n.end(), [](int32_t v) { return v > 2; });
    if (over == n.end()) break;
    const int32_t from = int32_t(over - n.begin()), to = firstFewest(n);
    const size_t at = firstWith(cells, &cGaleParam::lane, from);
    cGaleParam c = cells[at];
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
    c.lane = to;
    bool distinct = false;
    for (int32_t draw = 0; draw < kMaxDraws && !distinct; ++draw) {
      c.speedRank = static_cast<int32_t>(getRandom() % 3u);
      c.side = static_cast<int32_t>(getRandom() & 1u);
      distinct = !holds(cells, c);
    }
    // The target lane holds at most one cell at this point, so one of the first two tries is free.
    for (int32_t k = 0; k < 2 * kRanks && !distinct; ++k) {
      c.side = k / kRanks;
      c.speedRank = k % kRanks;
      distinct = !holds(cells, c);
    }
    cells.push_back(c);
    --n[static_cast<size_t>(from)];
    ++n[static_cast<size_t>(to)];
  }
  // 4. Every speed rank gets a cell, taken from the rank with the most.
  for (std::array<int32_t, 3> n = countBy(cells, rank); cells.size() >= 3;) {
    const auto empty = std::find(n.begin(), n.end(), 0);
    if (empty == n.end()) break;
    const int32_t to = int32_t(empty - n.begin()), from = firstMost(n);
    cells[firstWith(cells, &cGaleParam::speedRank, from)].speedRank = to;
    --n[static_cast<size_t>(from)];
    ++n[static_cast<size_t>(to)];
  }
  // 5. Two cells of one lane fly to different sides.
  for (int32_t s = 0; s < 2; ++s)
    for (int32_t l = 0; l < kLanes; ++l) {
      const auto same = std::count_if(cells.begin(), cells.end(),
                                      [&](const cGaleParam& c) { return c.lane == l && c.side == s; });
      if (same > 1) {
        // A lane has at most two cells by now, so both are on side s and either may turn. The pass
        // for side 1 then finds one cell there and does not turn it back.
        cGaleParam& first = cells[firstWith(cells, &cGaleParam::lane, l)];
        first.side = 1 - first.side;
      }
    }
  // 6. Each side spreads its speed ranks; a cell that becomes the same as
  // another is dropped. The bookkeeping always moves a count from a rank
  // with more than one to one with fewer, so it ends; the bound is a guard.
  for (int32_t s = 0; s < 2; ++s) {
    // After step 5 a side has at most one cell per lane, so these counts add up to three at most;
    // {2,0,1} evens out to {1,1,1} in one move.
    std::array<int32_t, 3> n{};
    for (const cGaleParam& c : cells)
      if (c.side == s) ++n[static_cast<size_t>(c.speedRank)];
    for (int32_t guard = 0; guard < 32; ++guard) {
      const auto high = std::find_if(n.begin(), n.end(), [](int32_t v) { return v > 1; });
      if (high == n.end()) break;
      const int32_t from = int32_t(high - n.begin()), to = firstFewest(n);
      if (from == to) break;
      const size_t at = firstWith(cells, &cGaleParam::speedRank, from);
      if (at < cells.size()) {
        cGaleParam c = cells[at];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        c.speedRank = to;
        if (!holds(cells, c)) cells.push_back(c);
      }
      ++n[static_cast<size_t>(to)];
      --n[static_cast<size_t>(from)];
    }
  }
  if (cells.size() > want) cells.resize(want);
  return cells;
}

// Reuses idle gales before making new ones, so the pool grows just when a plan needs more than are
// free. If the first form is gone, the damage count is taken as 0 and three gales fly.
void cGaleManager::spawnGales() {
  cFirstForm* owner = mOwner.get();
  const int32_t count = galeCount(owner != nullptr ? owner->mDamageCount : 0u);
  for (const cGaleParam& cell : planCells(count, mBaseHeight)) {
    cGale* gale = nullptr;
    for (const auto& g : mGales)
      if (g && g->mActionHash == 0) {
        gale = g.get();
        break;
      }
    if (gale == nullptr) {
      gale = new cGale(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
      // coActionMove starts from mPlacedPos and measures its distances from it, so the gale needs
      // its origin before startMove.
      placeSubActor(*gale, mPlacedPos);
      gale->mOwner = mOwner;
      gale->attachToLayer(kShotGroup, nullptr);
      mGales.push_back(gale);
    }
    // Records the action hash before it returns, so the search for the next cell passes over this
    // gale.
    gale->startMove(cell);
  }
}

bool cGaleManager::isAllGalesIdle() const {
  return std::all_of(mGales.begin(), mGales.end(), [](const auto& g) { return !g || g->mActionHash == 0; });
}

// Unlike isAllGalesIdle, an empty slot fails the test. An empty list passes it, which is why
// coActionActive checks for that first; it would wait forever otherwise.
bool cGaleManager::allGalesIn(uint32_t actionHash) const {
  return std::all_of(mGales.begin(), mGales.end(), [&](const auto& g) { return g && g->mActionHash == actionHash; });
}

bool cGaleManager::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cGaleManager::coActionStandby), "coActionStandby");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGaleManager::coActionStandby(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mRequest) QEL_CO_YIELD();
  // Cleared on pickup, not at the end of the attack: a request made while gales still fly is kept
  // and starts the next round as soon as standby returns. Several such requests count as one.
  mRequest = 0;
  switchAction(static_cast<Coroutine>(&cGaleManager::coActionActive), "coActionActive");
  QEL_CO_END();
}

bool cGaleManager::coActionActive(QEL_CO_PARAMS) {
  // The loop sound belongs to the coroutine's locals, so it also stops when forceQuit replaces
  // this action halfway.
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound; ~QelCoLocalImpl() {
    if (sound) sound->stop(0.0f);
  });
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kLoopSound, kSoundGroup);
  playOneShot(*this, kStartSound);
  spawnGales();
  while (!mGales.empty() && allGalesIn(kMoveHash)) QEL_CO_YIELD();
  // Reached as soon as one gale has left coActionMove, so the loop starts with the first return
  // flight and not with the launch.
  L.sound->play();
  while (!isAllGalesIdle()) QEL_CO_YIELD();
  L.sound->stop(0.0f);
  switchAction(static_cast<Coroutine>(&cGaleManager::coActionStandby), "coActionStandby");
  QEL_CO_END();
}

// Idle gales ignore the call, so just those in flight burst. Standby comes back after the last has
// cleared its hash.
bool cGaleManager::coActionForceQuit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (const auto& g : mGales)
    if (g) g->forceQuit();
  while (!isAllGalesIdle()) QEL_CO_YIELD();
  switchAction(static_cast<Coroutine>(&cGaleManager::coActionStandby), "coActionStandby");
  QEL_CO_END();
}

// ---- gale ----

cGale::cGale(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : cEshWork(a, b, c, d, setTag) {
  useAttackDamage(kGaleAttack);
}

cGale::~cGale() = default;

// Ranks run from slow to fast in both phases: rank 0 leaves at 2.0 and crosses at 0.8, rank 2 at
// 2.5 and 1.5. Different ranks thus pull gales apart on the way out and on the way back.
float cGale::outboundSpeed(int32_t rank) { return stageValue({2.0f, 2.25f, 2.5f}, rank); }
float cGale::crossingSpeed(int32_t rank) { return stageValue({0.8f, 1.1f, 1.5f}, rank); }
float cGale::returnLaneOffset(int32_t lane) { return stageValue({32.0f, 96.0f, 144.0f}, lane); }

// Does by hand what changeAction does for the other actions, because that helper has no way to
// pass the cell. The hash must equal kMoveHash, which the manager waits on.
void cGale::startMove(const cGaleParam& cell) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coActionMove");
  startCoroutine(&cGale::coActionMove, new QelCoArgsCell(cell), kActionPriority);
}

void cGale::forceQuit() {
  // An idle gale has to be left out, or it would show a burst where its last flight ended.
  if (mActionHash == 0 || mActionHash == kForceQuitHash) return;
  changeAction(&cGale::coActionForceQuit, "coActionForceQuit");
}

void cGale::dropShell() {
  cGaleShell* shell = new cGaleShell(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
  shell->mOwner = mOwner;
  placeSubActor(*shell, mObjController.mPosition);
  // The target is fixed at the drop: the gale's origin, not the place the shell falls from.
  shell->mReturnTarget = mPlacedPos;
  shell->attachToLayer(kShotGroup, nullptr);
  playOneShot(*this, kDropSound);
}

// The sign comes from mDirection, so faceSide goes first: direction 0 at speed 2.25 gives -(0 - 1)
// * 2.25 = +2.25, and direction 1 gives -2.25.
void cGale::fly(float speed) {
  setMoveLimitX(std::fabs(speed));
  setTweenVelocity(QelObjController::kPosX, -(2.0f * float(mDirection) - 1.0f) * speed, QelObjController::kForever);
}

void cGale::faceSide(int32_t facing) {
  setDirection(facing);
  mFacingSet = true;
}

bool cGale::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN_ARGS(QelCoArgsCell);
  L.stop.work = this;
  {
    // Starts at the origin again because a reused gale still stands where its last flight ended.
    // Lane 1 keeps the origin's height; lanes 0 and 2 shift to either side of it.
    QelVec3 start = mPlacedPos;
    if (A.cell.lane == 0) start.y -= kLaneShift;
    if (A.cell.lane == 2) start.y += kLaneShift;
    setControllerPosition(start);
    // The sine coroutine writes y on each tick from these two members, so they are set before it
    // starts. At time 0 the sine is 0 and the gale does not jump.
    mSineBaseY = start.y;
    mSineTime = 0.0f;
    mVisible = 1;
    setHitEnable(false);
  }
  playTrackByIndex(kGaleAppear);
  setSeqLayer(17);
  faceSide(A.cell.side);
  // Runs at the action's own priority, so stopping the action stops the curve too.
  startCoroutine(&cGale::coSubActionSineCurve, new QelCoArgsSine(kOutPeriod, kOutAmplitude), kActionPriority);
  fly(outboundSpeed(A.cell.speedRank));
  while (std::fabs(mObjController.mPosition.x - mPlacedPos.x) < kTurnDistance) QEL_CO_YIELD();
  fly(kTurnSpeed);
  while (std::fabs(mObjController.mPosition.x - mPlacedPos.x) < kOutDistance) QEL_CO_YIELD();
  {
    // Copied because A belongs to this coroutine, which the next lines stop; the new arguments
    // must not be built from it afterwards.
    const cGaleParam cell = A.cell;
    stopCoroutines(kActionPriority);
    stopCoroutines(kSecondActionPriority);
    mActionHash = hashName("coActionGale");
    startCoroutine(&cGale::coActionGale, new QelCoArgsCell(cell), kActionPriority);
  }
  QEL_CO_END();
}

bool cGale::coActionGale(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN_ARGS(QelCoArgsCell);
  L.stop.work = this;
  playTrackByIndex(kGaleFly);
  // Turns round to cross the origin: a gale of side 0 went out towards +x and now faces 1, which
  // flies towards -x.
  faceSide(A.cell.side == 0 ? 1 : 0);
  setSeqLayer(21);
  {
    // Keeps x, far out from the origin, and changes the height to one measured from the ground:
    // lane 0 flies at baseHeight + 32, lane 2 at baseHeight + 144.
    QelVec3 at = mObjController.mPosition;
    at.y = A.cell.baseHeight + returnLaneOffset(A.cell.lane);
    setControllerPosition(at);
    mSineBaseY = at.y;
    mSineTime = 0.0f;
    setHitEnable(true);
  }
  startCoroutine(&cGale::coSubActionSineCurve, new QelCoArgsSine(kReturnPeriod, kReturnAmplitude), kActionPriority);
  fly(kTurnSpeed);
  while (std::fabs(mObjController.mPosition.x - mPlacedPos.x) > kTurnDistance) QEL_CO_YIELD();
  // The slow stretch reaches from kTurnDistance on one side of the origin to the same distance on
  // the other. Shells can drop within it, and passing its far end finishes the flight.
  fly(crossingSpeed(A.cell.speedRank));
  startCoroutine(&cGale::coSubActionGale, new QelCoArgs, kActionPriority);
  while (std::fabs(mObjController.mPosition.x - mPlacedPos.x) <= kTurnDistance) QEL_CO_YIELD();
  mVisible = 0;
  setHitEnable(false);
  becomeIdle();
  QEL_CO_END();
}

bool cGale::coSubActionSineCurve(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsSine);
  for (;;) {
    mSineTime += getDeltaTime();
    {
      QelVec3 at = mObjController.mPosition;
      // A full wave takes one period, and a quarter of it reaches the full amplitude. Only y is
      // replaced, so the x given by the velocity motion is kept.
      at.y = mSineBaseY + std::sin(2.0f * kPi / A.period * mSineTime) * A.amplitude;
      setControllerPosition(at);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGale::coSubActionGale(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.timer = 180.0f + 120.0f * randFloat();
  for (;;) {
    if (L.timer > 0.0f) L.timer -= getDeltaTime();
    // A timer that has run out waits at or below 0 until the gale is near its origin, then starts
    // anew. With randFloat in 0 to 1, the gap between shells is 180 to 300.
    if (L.timer <= 0.0f && std::fabs(mObjController.mPosition.x - mPlacedPos.x) <= kTurnDistance) {
      L.timer = 180.0f + 120.0f * randFloat();
      dropShell();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGale::coActionForceQuit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kEffectKind, 0.0f);
  }
  mVisible = 0;
  setHitEnable(false);
  mObjController.stopTween(QelObjController::kPosX);
  mObjController.stopTween(QelObjController::kPosY);
  becomeIdle();
  QEL_CO_END();
}

// ---- gale shell ----

cGaleShell::cGaleShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : cEmWork(a, b, c, d, setTag) {
  cResourceDesc desc;
  // Fills the shared defaults first, since it resets the descriptor; setupResource comes last
  // because it takes the finished one.
  initResourceDesc(desc);
  desc.mMainTrack = getSubActorTrackHash(kGaleShell);
  desc.mDamageTrack = static_cast<int32_t>(getSubActorTrackHash(kGaleShell));
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kShellAttack;
  desc.mRectAttrCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
}

cGaleShell::~cGaleShell() { releaseWaterBind(); }

bool cGaleShell::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  const uint32_t type = result.mAttack.mAttackType;
  // Catches count just while the shell is in coActionStay. The action change leaves that state, so
  // a second catch does not restart the hold.
  if ((type == kCatchTypeA || type == kCatchTypeB) && mActionHash == kStayHash)
    changeAction(&cGaleShell::coActionCatched, "coActionCatched");
  return false;
}

void cGaleShell::startMove() {
  // Throwing replaces coActionCatched and with it the countdown that would let the held shell die.
  if (mActionHash == kCatchedHash) changeAction(&cGaleShell::coActionMove, "coActionMove");
}

void cGaleShell::disunion() {
  for (int32_t i = 0; i < 8; ++i) {
    cGaleDisunionShell* mini = new cGaleDisunionShell(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    // Spreads the eight over the full circle, from 0 to 315 degrees. coActionMove reads the angle
    // when it sets the velocity, so it is set here, right after creation.
    mini->mAngle = 45.0f * float(i);
    mini->mOwner = mOwner;
    placeSubActor(*mini, mObjController.mPosition);
    mini->attachToLayer(kShotGroup, nullptr);
  }
}

cEffWaterBind* cGaleShell::waterBind() const {
  cEffWaterBind* bind = mWaterBind.get();
  // A bind already marked for kill counts as none, so callers need just the null check.
  return bind != nullptr && !bind->isKill() ? bind : nullptr;
}

// Releases an earlier bind first, so the shell refers to one at a time.
void cGaleShell::startWaterBind() {
  releaseWaterBind();
  cEffWaterBind* bind = new cEffWaterBind(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
  bind->mShell = this;
  bind->mOwner = mOwner;
  bind->attachToLayer(kEffectGroup, this);
  mWaterBind = bind;
}

void cGaleShell::releaseWaterBind() {
  cEffWaterBind* bind = waterBind();
  mWaterBind = nullptr;
  if (bind == nullptr) return;
  // Detached from the shell before its burst so that it can outlast it. Position, direction and
  // scale are copied over because it no longer has the shell to go by.
  bind->attachToLayer(kEffectGroup, nullptr);
  placeSubActor(*bind, mObjController.mPosition);
  bind->setDirection(mDirection);
  bind->mObjController.mScale = mObjController.mScale;
  bind->startDestroy();
}

bool cGaleShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGaleShell::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGaleShell::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mVisible = 1;
  setHitEnable(true);
  playTrackByIndex(kGaleShellStart);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playTrackByIndex(kGaleShell);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kHangFrames));
  playTrackByIndex(kGaleShellStandby);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStandbyFrames));
  // The small shells are already flying while this one plays its end track; it removes itself
  // after that.
  disunion();
  playOneShot(*this, kBurstSound);
  playTrackByIndex(kGaleShellEnd);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// Holds the shell harmless and frozen for kCaughtFrames. If startMove does not come in that time,
// it dies here and may still drop an item.
bool cGaleShell::coActionCatched(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  startWaterBind();
  freezeSeq();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCaughtFrames));
  startActionDieCommon();
  QEL_CO_END();
}

bool cGaleShell::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 start; QelVec3 middle; float t = 0.0f;);
  QEL_CO_BEGIN();
  playOneShot(*this, kThrowSound);
  // Read in coActionDieDef: a thrown shell leaves no item.
  mStatusFlags |= kStatusNoDrop;
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kThrownLayer);
  if (cEffWaterBind* bind = waterBind()) bind->carryAway();
  L.start = mObjController.mPosition;
  // The halfway point lies midway between start and target, moved by kThrowLift in y, which bends
  // the path into an arc. From x 100 to x 300 it is at x 200.
  L.middle = (L.start + mReturnTarget) * 0.5f + QelVec3(0.0f, kThrowLift, 0.0f);
  // Keeps the sign of the x scale, or a mirrored shell would flip over while it grows.
  mObjController.tween(QelObjController::kScaleX, 0, true, kThrowScale * (mObjController.mScale.x < 0 ? -1.0f : 1.0f),
                       kThrowFrames);
  mObjController.tween(QelObjController::kScaleY, 0, true, kThrowScale, kThrowFrames);
  do {
    L.t += getDeltaTime();
    setControllerPosition(getBezier2Through(L.start, L.middle, mReturnTarget, std::min(L.t / kThrowFrames, 1.0f), true));
    // Yields just while time is left, so the final step goes on to the hit in the same tick. The
    // curve parameter is capped at 1 because a long tick can overshoot kThrowFrames.
    if (L.t < kThrowFrames) QEL_CO_YIELD();
  } while (L.t < kThrowFrames);
  setControllerPosition(mReturnTarget);
  {
    cHiddenAttack* hidden = new cHiddenAttack(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    hidden->mOwner = mOwner;
    placeSubActor(*hidden, mReturnTarget);
    hidden->attachToLayer(kShotGroup, nullptr);
  }
  startActionDieCommon();
  QEL_CO_END();
}

bool cGaleShell::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kEffectKind, 0.0f);
  }
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  setKill(true);
  QEL_CO_END();
}

// ---- small shell ----

cGaleDisunionShell::cGaleDisunionShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag) {
  useAttackDamage(kMiniAttack);
  // Shown and able to hit from construction, where a gale stays hidden until it is launched.
  setCollisions(true);
  QelAdjustHitBox& box = mAdjustControl->mHitBox;
  box.mOffsetX = 0;
  box.mOffsetY = 0;
  setTerrainMode(QelAdjustControl::kFly);
}

cGaleDisunionShell::~cGaleDisunionShell() = default;

void cGaleDisunionShell::onStrikeDestroy() {
  // A shell already fading keeps its fade; a further strike would restart it.
  if (mActionHash != kDestroyHash) changeAction(&cGaleDisunionShell::coActionDestroy, "coActionDestroy");
}

bool cGaleDisunionShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGaleDisunionShell::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGaleDisunionShell::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  playTrackByIndex(kGaleShellMini);
  {
    // Splits one speed over the two axes: at 45 degrees both get about 0.71 * kSpeed, at 90
    // degrees x gets nearly nothing. Neither part exceeds the limits set to kSpeed.
    const float a = mAngle * kPi / 180.0f;
    setMoveLimitX(kSpeed);
    setMoveLimitY(kSpeed);
    setTweenVelocity(QelObjController::kPosX, kSpeed * std::cos(a), QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, kSpeed * std::sin(a), QelObjController::kForever);
  }
  // One that meets no terrain (an open arena) ends once it is well off the
  // screen, as the other shells do.
  while ((mAdjustControl->mResult.flags & 0xffu) == 0 && isNearScreen()) QEL_CO_YIELD();
  // Leaving this action ends its locals, and MotionStop halts the shell so that it fades where it
  // stopped.
  changeAction(&cGaleDisunionShell::coActionDestroy, "coActionDestroy");
  QEL_CO_END();
}

bool cGaleDisunionShell::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Switched off before the fade, so a shell that is still visible no longer hits. Unlike a gale
  // it is not reused and is removed when its alpha motion has ended.
  setHitEnable(false);
  mObjController.tween(QelObjController::kColorA, 0, true, 0.0f, kFadeFrames);
  while (mObjController.mMotions.count(QelObjController::kColorA) != 0) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

}  // namespace BsWork07::FirstForm
