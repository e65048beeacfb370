/*
 * Answers where stage tiles carry a flow and turns that flow on or off cell by cell. A query first
 * searches the scene's shared list of region works; on a miss it reads the flow layer, measures
 * the region around the cell and creates a work, whose constructor enters it in the list. A switch
 * request searches that list alone, so a region without a work is not switched. The sweep then
 * runs as a coroutine on the region's work, going by columns or rows according to the direction
 * and handing each cell to one rewrite routine.
 */
#include "game/gimmicks/cGmkWork14.h"

#include <algorithm>

#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork14, cGmkWork)
QEL_DEFINE_DTI(GmkWork14::cShareParams, cSceneShareParams)

namespace {

// First tile of each set's run of six: two stopped tiles, then one per direction in eDir order.
// Set 0 spans 18 to 23, so 18 and 19 are stopped, 20 flows right and 23 flows down.
constexpr uint16_t kSetFirst[2] = {18, 25};
// Running arrows by set and direction: the first of three tiles.
constexpr uint16_t kArrows[2][4] = {{3360, 3364, 3372, 3368}, {3456, 3460, 3468, 3464}};
// Distance from a running arrow tile back to its stopped twin, for example from 3360 to 3344.
constexpr uint16_t kArrowStopped = 16;
constexpr uint16_t kPanelStep = 8;

// The layer of a header id, or null when no layer has it (an index of 0
// for a missing id would read the terrain layer as flow tiles).
const QelScroll::QelLayer* layerOf(const QelScroll& s, uint8_t id, uint32_t& index) {
  index = s.getLayerIndex(id);
  const QelScroll::QelLayer* l = s.layer(index);
  return l != nullptr && l->id() == id ? l : nullptr;
}

bool flowMap() {
  cGameManager* game = getGameManager();
  if (game == nullptr || getApplication() == nullptr) return false;
  const uint32_t code = game->getAreaCode();
  return code == cGmkWork14::kMapA || code == cGmkWork14::kMapB;
}

}  // namespace

namespace GmkWork14 {
cShareParams* cShareParams::current() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}
}  // namespace GmkWork14

cGmkWork14::cGmkWork14(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHitFlags &= ~(kHitEnable | kAutoHp);
  // The list holds weak pointers, so registering does not keep the work alive. Without shared
  // parameters the work exists but no query finds it.
  if (GmkWork14::cShareParams* share = GmkWork14::cShareParams::current()) share->mWorks.push_back(this);
}

cGmkWork14::~cGmkWork14() {
  if (GmkWork14::cShareParams* share = GmkWork14::cShareParams::current()) {
    auto& list = share->mWorks;
    // Testing for an empty link as well as for this work also sweeps out entries of works that are
    // already gone.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const QelTWeakPointer<cGmkWork14>& w) { return !w || w.get() == this; }),
               list.end());
  }
}

bool cGmkWork14::isMember(int32_t set, uint16_t tile) {
  return set >= 0 && set < 2 && tile >= kSetFirst[set] && tile < kSetFirst[set] + 6;
}

// Skips the two stopped tiles, so the remainder is the eDir value: in set 1, tile 29 gives 29 - 27
// = 2, kUp. A stopped tile belongs to the set but yields kNone.
int32_t cGmkWork14::tileDirection(int32_t set, uint16_t tile) {
  if (!isMember(set, tile) || tile < kSetFirst[set] + 2) return kNone;
  return tile - (kSetFirst[set] + 2);
}

// Accepts the left half of each row of 16 tiles, less the exceptions. A tile moved on by
// kPanelStep lands in the right half and fails this test, so 96 becomes 104 once and later sweeps
// leave it there.
bool cGmkWork14::isPanelTile(uint16_t tile) {
  static constexpr uint16_t kExcluded[] = {149, 164, 165, 166, 177, 178, 247, 263, 279};
  if (tile < 96 || tile > 291 || tile % 16 >= 8) return false;
  return std::find(std::begin(kExcluded), std::end(kExcluded), tile) == std::end(kExcluded);
}

cGmkWork14::Flow cGmkWork14::getFlowAt(const QelVec3& position) {
  Flow none;
  if (::getCurrentScene() == nullptr) return none;
  GmkWork14::cShareParams* share = GmkWork14::cShareParams::current();
  QelScroll* scroll = gmkStageScroll();
  if (share == nullptr || !flowMap() || scroll == nullptr) return none;
  const int32_t c = gmkCellOf(position.x), r = gmkCellOf(position.y);
  // Existing works come first, so a region already measured does not get a second work.
  for (const QelTWeakPointer<cGmkWork14>& link : share->mWorks)
    if (cGmkWork14* w = link.get(); w != nullptr && !w->isKill() && w->contains(c, r))
      return {w->direction(), w->flowSet()};
  uint32_t layer = 0;
  if (layerOf(*scroll, kFlowLayer, layer) == nullptr) return none;
  const uint16_t t = scroll->getTile(layer, c, r);
  for (int32_t set = 0; set < 2; ++set) {
    if (!isMember(set, t)) continue;
    int32_t dir = kNone;
    // Tests one cell for the walks below and keeps the direction of the first directional tile
    // met. Stopped tiles extend the region without deciding its direction.
    auto member = [&](int32_t column, int32_t row) {
      const uint16_t tile = scroll->getTile(layer, column, row);
      if (!isMember(set, tile)) return false;
      if (dir == kNone) dir = tileDirection(set, tile);
      return true;
    };
    // All four walks start at the asked cell and end one cell outside the region, hence the
    // corrections by one below: members in columns 4 to 9 leave left at 3 and right at 10. Only
    // this row and this column are examined, so the region is taken to be a filled rectangle.
    int32_t left = c, right = c, low = r, high = r;
    while (member(left, r)) --left;
    while (member(right, r)) ++right;
    while (member(c, low)) --low;
    while (member(c, high)) ++high;
    // With nothing but stopped tiles on the cross there is no direction to store, so no work is
    // made.
    if (dir == kNone) continue;
    // Set and direction travel as creation values, which flowSet() and direction() read back.
    cGmkWork14* work = new cGmkWork14(set, dir, 0, 0);
    work->mRegion[0] = left + 1;
    work->mRegion[1] = low + 1;
    work->mRegion[2] = right - 1;
    work->mRegion[3] = high - 1;
    work->attachToLayer(2, nullptr);
    return {dir, set};
  }
  return none;
}

// A nonzero off stops the flow, zero starts it. Only the first live region holding the cell is
// swept.
void cGmkWork14::switchFlowAt(const QelVec3& position, int32_t off) {
  GmkWork14::cShareParams* share = GmkWork14::cShareParams::current();
  if (share == nullptr) return;
  const int32_t c = gmkCellOf(position.x), r = gmkCellOf(position.y);
  for (const QelTWeakPointer<cGmkWork14>& link : share->mWorks)
    if (cGmkWork14* w = link.get(); w != nullptr && !w->isKill() && w->contains(c, r)) {
      w->startCoroutine(&cGmkWork14::coFlowControl, new QelCoArgsSweep(c, r, off), kSweepPriority);
      return;
    }
}

// Looks up each layer by id and skips an absent one. Arrow and flow tiles change only from the
// expected opposite state, so repeating a sweep leaves them as they are.
void cGmkWork14::rewriteCell(int32_t column, int32_t row, int32_t off) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr) return;
  const int32_t set = flowSet(), dir = direction();
  uint32_t index = 0;
  if (layerOf(*scroll, kArrowLayer, index) != nullptr) {
    const uint16_t t = scroll->getTile(index, column, row);
    // k finds which of the three arrow tiles the cell holds and keeps it across the change. In set
    // 0, upward arrows run as 3372 to 3374 and stop as 3356 to 3358.
    for (uint16_t k = 0; k < 3; ++k) {
      const uint16_t running = uint16_t(kArrows[set][dir] + k);
      if (off == 0 && t == running - kArrowStopped) scroll->setTile(index, column, row, running);
      if (off != 0 && t == running) scroll->setTile(index, column, row, uint16_t(running - kArrowStopped));
    }
  }
  if (layerOf(*scroll, kPanelLayer, index) != nullptr) {
    const uint16_t t = scroll->getTile(index, column, row);
    if (isPanelTile(t)) scroll->setTile(index, column, row, uint16_t(t + kPanelStep));
  }
  if (layerOf(*scroll, kFlowLayer, index) != nullptr) {
    const uint16_t t = scroll->getTile(index, column, row);
    const uint16_t dirTile = uint16_t(kSetFirst[set] + 2 + dir);
    // Either stopped tile can start, but stopping writes the first of the two.
    if (off == 0 && (t == kSetFirst[set] || t == kSetFirst[set] + 1)) scroll->setTile(index, column, row, dirTile);
    if (off != 0 && t == dirTile) scroll->setTile(index, column, row, kSetFirst[set]);
  }
}

bool cGmkWork14::coFlowControl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsSweep);
  // kRight and kLeft are the two lowest directions, so this comparison picks the horizontal sweep.
  if (direction() <= kLeft)
    startCoroutine(&cGmkWork14::coFlowControlLR, new QelCoArgsSweep(A.column, A.row, A.off), kSweepPriority);
  else
    startCoroutine(&cGmkWork14::coFlowControlUD, new QelCoArgsSweep(A.column, A.row, A.off), kSweepPriority);
  QEL_CO_END();
}

bool cGmkWork14::coFlowControlLR(QEL_CO_PARAMS) {
  // Kept as coroutine locals because both values must outlast the wait between columns.
  QEL_CO_LOCALS(int32_t column = 0; int32_t step = 1;);
  QEL_CO_BEGIN_ARGS(QelCoArgsSweep);
  L.step = direction() == kRight ? 1 : -1;
  // Starts one column against the flow from the given cell and runs to the region's far edge.
  // Flowing right from column 10 with last column 13, it rewrites 9 to 13, one column per wait;
  // columns further back stay unchanged.
  L.column = A.column - L.step;
  while (L.step > 0 ? L.column <= mRegion[2] : L.column >= mRegion[0]) {
    for (int32_t row = mRegion[1]; row <= mRegion[3]; ++row) rewriteCell(L.column, row, A.off);
    L.column += L.step;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(float(kSweepFrames)));
  }
  QEL_CO_END();
}

bool cGmkWork14::coFlowControlUD(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t row = 0; int32_t step = 1;);
  QEL_CO_BEGIN_ARGS(QelCoArgsSweep);
  // Up means growing row numbers, so an upward sweep ends at the last row and a downward one at
  // the first.
  L.step = direction() == kUp ? 1 : -1;
  L.row = A.row - L.step;
  while (L.step > 0 ? L.row <= mRegion[3] : L.row >= mRegion[1]) {
    for (int32_t column = mRegion[0]; column <= mRegion[2]; ++column) rewriteCell(column, L.row, A.off);
    L.row += L.step;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(float(kSweepFrames)));
  }
  QEL_CO_END();
}
