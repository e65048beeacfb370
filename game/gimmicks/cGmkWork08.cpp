/*
 * Turns a hit sand or snow cell into a short-lived work that throws up pieces or clears the snow.
 * The two create functions check scene, area and tile, measure the run of equal cells with
 * findRegion, and refuse if a live work of the same type already covers its centre. They fill in
 * the region, and for a launcher the hit cell, after construction, before the coroutines need
 * them. From coMain a launcher spawns pieces and waits for them, while a destroyer steps
 * destroyRow through its rows. Constructors and destructors keep the scene's share lists, whose
 * links are weak, up to date.
 */
#include "game/gimmicks/cGmkWork08.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork08, cGmkWork)
QEL_DEFINE_DTI(GmkWork08::cLaunchBase, cGmkWork08)
QEL_DEFINE_DTI(GmkWork08::cLauncher, GmkWork08::cLaunchBase)
QEL_DEFINE_DTI(GmkWork08::cLaunchedObject, GmkWork08::cLaunchBase)
QEL_DEFINE_DTI(GmkWork08::cDestroyerFlowingSnow, cGmkWork08)
QEL_DEFINE_DTI(GmkWork08::cShareParams, cSceneShareParams)

namespace {

constexpr const char* kPackage = "Set08_01.osb";
constexpr int32_t kDrawLayer = 27;

// The launcher's hidden attack: {kind 1, element 0, power 50, 1, type 13, 0}.
const HitAttackData kLauncherAttack{1, 0, 50.0f, 1, 13, 0};
const uint32_t kZeroWord = 0;

QelScroll* scroll() { return gmkStageScroll(); }

uint32_t attributeLayer(const QelScroll& s) { return s.getLayerIndex(1); }
uint32_t pictureLayer(const QelScroll& s) { return s.getLayerIndex(0); }

// Takes signed cells because the searches step to -1; the sign tests come before the casts, which
// would turn -1 into a huge index.
bool inGrid(const QelScroll& s, uint32_t layer, int32_t column, int32_t row) {
  const QelScroll::QelLayer* l = s.layer(layer);
  return l != nullptr && column >= 0 && row >= 0 && uint32_t(column) < l->columns() && uint32_t(row) < l->rows();
}

bool coversCentre(const GmkWork08::cRegion& live, const GmkWork08::cRegion& fresh) {
  return live.covers(fresh.centreColumn, fresh.centreRow);
}

}  // namespace

cGmkWork08::cGmkWork08(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  // Subclasses start with their terrain state set to free; a launched piece switches to kFly
  // itself once it is back at its launch height.
  mHitFlags &= ~kAutoHp;
  mAdjustControl->mNextState = QelAdjustControl::kFree;
}

bool cGmkWork08::isSandSnowArea() {
  cGameManager* game = getGameManager();
  const uint32_t area = game != nullptr ? game->getAreaCode() : 0;
  return game != nullptr && (area == kAreaA || area == kAreaB);
}

namespace GmkWork08 {

// Integer halves make the reach symmetric about the centre. Width 3 centred on 11 covers columns
// 10 to 12; width 4 centred on 12 covers 10 to 14.
bool cRegion::covers(int32_t column, int32_t row) const {
  return std::abs(column - centreColumn) <= width / 2 && std::abs(row - centreRow) <= height / 2;
}

// Walks outward from the given cell in four directions and never looks at the diagonals, so a run
// that bends is measured only along the cross through that cell. The cell itself is not tested:
// the result is at least 1 by 1 whatever tile it holds.
cRegion findRegion(int32_t c, int32_t r, uint16_t v) {
  cRegion out;
  QelScroll* s = scroll();
  if (s == nullptr) return out;
  const uint32_t layer = attributeLayer(*s);
  // Cells outside the grid end a run (they read 0, which would otherwise
  // match a search for 0 without end).
  auto is = [&](int32_t column, int32_t row) {
    return inGrid(*s, layer, column, row) && s->getTile(layer, column, row) == v;
  };
  int32_t left = c, right = c, low = r, high = r;
  while (is(left - 1, r)) --left;
  while (is(right + 1, r)) ++right;
  while (is(c, low - 1)) --low;
  while (is(c, high + 1)) ++high;
  out.width = right - left + 1;
  out.height = high - low + 1;
  // With an even width the centre is the right one of the two middle cells: columns 10 to 13 give
  // width 4 and centre 12.
  out.centreColumn = out.width / 2 + left;
  out.centreRow = out.height / 2 + low;
  return out;
}

// ---- Share parameters ----

cShareParams* cShareParams::current() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}

namespace {

// The creation steps both entry points share: a scene with its share
// parameters, the area, a map and the cell's tile; the region through it.
bool prepare(int32_t column, int32_t row, uint16_t& value, cRegion& region, cShareParams*& share) {
  if (::getCurrentScene() == nullptr) return false;
  share = cShareParams::current();
  if (share == nullptr || !cGmkWork08::isSandSnowArea()) return false;
  QelScroll* s = scroll();
  if (s == nullptr) return false;
  value = s->getTile(attributeLayer(*s), column, row);
  // findRegion relies on this test, as it does not check the starting cell. The outputs are
  // complete only when prepare returns true.
  if (value != cGmkWork08::kSand && value != cGmkWork08::kSnow) return false;
  region = findRegion(column, row, value);
  return true;
}

// Compares only the new region's centre with the live regions, so a second hit along the same row
// run is refused while the first work lives. Works already marked for kill are skipped although
// their links may still be in the list, which lets a new one start at once.
template <class W>
bool anyLiveCovers(const std::vector<QelTWeakPointer<W>>& list, const cRegion& region) {
  for (const QelTWeakPointer<W>& link : list)
    if (W* w = link.get(); w != nullptr && !w->isKill() && coversCentre(w->mRegion, region)) return true;
  return false;
}

// Puts the work on the corner of the cell, without the 8 pixel half-cell offset: column 12 gives x
// 192.
void placeOnLayer2(cGmkWork08* work, int32_t column, int32_t row) {
  work->setPosition(float(column * 16), float(row * 16), 0.0f);
  work->attachToLayer(2, nullptr);
}

}  // namespace

cLauncher* createLauncherAtCell(int32_t column, int32_t row) {
  uint16_t value = 0;
  cRegion region;
  cShareParams* share = nullptr;
  if (!prepare(column, row, value, region, share)) return nullptr;
  if (value != cGmkWork08::kSand && value != cGmkWork08::kSnow) return nullptr;
  // Has to come before the launcher is created, because its constructor adds it to this same list.
  if (anyLiveCovers(share->mLaunchers, region)) return nullptr;
  cLauncher* launcher = new cLauncher(value == cGmkWork08::kSnow ? 1 : 0, 0, 0, 0);
  // The constructor has already started the sequence, but the region is known only here, so the
  // scale of one unit per cell is applied afterwards.
  launcher->mRegion = region;
  if (QelObjSeq* seq = launcher->mSeq.get())
    seq->mParams.mLocalMatrix.setScaling(QelVec3(float(region.width), float(region.height), 1.0f));
  launcher->mHitColumn = column;
  launcher->mHitRow = row;
  placeOnLayer2(launcher, region.centreColumn, region.centreRow);
  return launcher;
}

cDestroyerFlowingSnow* createDestroyerAtCell(int32_t column, int32_t row) {
  uint16_t value = 0;
  cRegion region;
  cShareParams* share = nullptr;
  if (!prepare(column, row, value, region, share)) return nullptr;
  if (value != cGmkWork08::kSnow) return nullptr;
  if (anyLiveCovers(share->mDestroyers, region)) return nullptr;
  cDestroyerFlowingSnow* destroyer = new cDestroyerFlowingSnow(0, 0, 0, 0);
  destroyer->mRegion = region;
  placeOnLayer2(destroyer, region.centreColumn, region.centreRow);
  return destroyer;
}

// Handles attribute and picture tiles in separate passes over the widened columns, then adds
// vapour for about half of the cells cleared. The grid test inside the lambda is what ends the
// widening at the map's edge. A row without snow yields no vapour and no sound.
void destroyRow(int32_t a, int32_t b, int32_t row, cWork* owner) {
  QelScroll* s = scroll();
  if (s == nullptr) return;
  const uint32_t attr = attributeLayer(*s), picture = pictureLayer(*s);
  auto snow = [&](int32_t column) {
    return inGrid(*s, attr, column, row) && s->getTile(attr, column, row) == cGmkWork08::kSnow;
  };
  while (a - 1 >= 0 && snow(a - 1)) --a;
  while (snow(b + 1)) ++b;
  std::vector<int32_t> cleared;
  for (int32_t x = a; x <= b; ++x)
    if (snow(x)) {
      // Once rewritten, the cell no longer matches kSnow, so it ends later runs and a launcher's
      // side walk stops there.
      s->setTile(attr, x, row, cGmkWork08::kClearedSnow);
      cleared.push_back(x);
    }
  for (int32_t x = a; x <= b; ++x) {
    if (!inGrid(*s, picture, x, row)) continue;
    const uint16_t t = s->getTile(picture, x, row);
    if (t < cGmkWork08::kSnowPictureFirst || t > cGmkWork08::kSnowPictureLast) continue;
    // Shifts the picture to its cleared counterpart, 1728 to 1712 for example. The result lies
    // outside the tested range, so a second pass leaves it alone.
    s->setTile(picture, x, row, uint16_t(t - cGmkWork08::kClearedShift));
    // A 1730 picture in the row above is changed along with this row. When the destroyer reaches
    // that row next, the tile is 1714 and is not shifted again.
    if (inGrid(*s, picture, x, row - 1) && s->getTile(picture, x, row - 1) == cGmkWork08::kSnowPictureLast)
      s->setTile(picture, x, row - 1, uint16_t(cGmkWork08::kSnowPictureLast - cGmkWork08::kClearedShift));
  }
  size_t n = cleared.size();
  // The number of cells to leave without vapour, half rounded up: of 5 cleared cells k is 3 and
  // two burst, while a single cell gives k 1 and none.
  const size_t k = size_t(std::floor(double(n) * 0.5 + 0.5));
  bool burst = false;
  while (k < n) {
    const size_t i = getRandom() % n;
    const int32_t x = cleared[i];
    actEffects().createBattleEffect(QelVec3(float(x * 16 + 8), float(row * 16 + 8), 0.0f), kDrawLayer, 1, owner,
                                    kBattleEffectVapor, 0.0f);
    // Erasing the chosen cell keeps it from being drawn twice.
    cleared.erase(cleared.begin() + std::ptrdiff_t(i));
    --n;
    burst = true;
  }
  if (burst && owner != nullptr) {
    cWork::SoundSPtr sound;
    owner->playSound(sound, cDestroyerFlowingSnow::kSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
  }
}

// ---- Launcher ----

cLauncher::cLauncher(int32_t a, int32_t b, int32_t c, int32_t d) : cLaunchBase(a, b, c, d) {
  // The attack stays off until coActionGenerate turns it on for the time of the launching.
  mHitFlags &= ~kHitEnable;
  mHitParams->mAttackData = &kLauncherAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = &kZeroWord;
  mHitParams->mDefenceKindCount = 1;
  if (cShareParams* share = cShareParams::current()) share->mLaunchers.push_back(this);
  mSeq.loadWithHitParams(kPackage, this, kDrawLayer, true);
  mSeq.play(hashName("Hide_Attack"));
}

// Takes its remaining pieces with it. They are killed directly and not through onEnd, which would
// erase from mObjects while this loop walks it.
cLauncher::~cLauncher() {
  for (const QelTWeakPointer<cLaunchedObject>& link : mObjects)
    if (cLaunchedObject* o = link.get()) o->setKill(true);
  mObjects.clear();
  if (cShareParams* share = cShareParams::current()) cShareParams::drop(share->mLaunchers, this);
}

// The position is only the region's centre, so the allowed distance grows with the longer side: a
// run 20 cells wide and 3 high counts as near up to 320 pixels off screen. Without a scene context
// the distance is 0 and the answer is true.
bool cLauncher::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  const float distance = scenes ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f;
  return distance <= float(std::max(mRegion.width, mRegion.height) * 16);
}

size_t cLauncher::liveObjects() const {
  size_t n = 0;
  for (const QelTWeakPointer<cLaunchedObject>& link : mObjects)
    if (cLaunchedObject* o = link.get(); o != nullptr && !o->isKill()) ++n;
  return n;
}

void cLauncher::forget(cLaunchedObject* object) { cShareParams::drop(mObjects, object); }

// Reads the tile at the moment of launch, not the stored region, so a cell changed in the meantime
// launches nothing. The false result is what ends a side walk.
bool cLauncher::launchAt(int32_t column) {
  QelScroll* s = scroll();
  if (s == nullptr) return false;
  const uint16_t want = material() == 1 ? kSnow : kSand;
  if (s->getTile(attributeLayer(*s), column, mHitRow) != want) return false;
  spawnLaunchedObject(column, mHitRow);
  return true;
}

void cLauncher::spawnLaunchedObject(int32_t column, int32_t row) {
  cLaunchedObject* object = new cLaunchedObject(material(), 0, 0, 0);
  // Centred on the column, level with the row's corner; mHome keeps this point as the height at
  // which the fall is checked.
  object->setPosition(float(column * 16 + 8), float(row * 16), 0.0f);
  object->mHome = object->mObjController.mPosition;
  object->mOwner = this;
  object->attachToLayer(2, nullptr);
  mObjects.push_back(object);
}

bool cLauncher::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cLauncher::coActionGenerate, "coActionGenerate");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cLauncher::coActionGenerate(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitFlags |= kHitEnable;
  {
    SoundSPtr sound;
    playSound(sound, kSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (scroll() != nullptr) launchAt(mHitColumn);
  if (mRegion.width > 1) {
    // Set before the two side coroutines start, since each takes one off as it ends and the loop
    // below waits for 0.
    mSideThreads = 2;
    startCoroutine(&cLauncher::coSubActionGenerate, new QelCoArgsSide(-1), kActionPriority);
    startCoroutine(&cLauncher::coSubActionGenerate, new QelCoArgsSide(1), kActionPriority);
    while (mSideThreads > 0) QEL_CO_YIELD();
  }
  // The attack ends with the last launch, while pieces may still be in the air. The launcher must
  // outlive them, because its destructor would kill them in flight.
  mHitFlags &= ~kHitEnable;
  while (liveObjects() > 0) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cLauncher::coSubActionGenerate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t column = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsSide);
  // The hit cell was launched by the caller, so each side starts one cell away. The wait precedes
  // each launch: the cell three columns out follows after 4.5 frames.
  L.column = mHitColumn + A.direction;
  for (;;) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSideStep));
    if (!launchAt(L.column)) break;
    L.column += A.direction;
  }
  --mSideThreads;
  QEL_CO_END();
}

// ---- Launched object ----

cLaunchedObject::cLaunchedObject(int32_t a, int32_t b, int32_t c, int32_t d) : cLaunchBase(a, b, c, d) {
  mSeq.load(kPackage, this, kDrawLayer);
  const int32_t width = size() == 1 ? 32 : 16;
  // The flag word goes with the box: its probes take sinking sand as empty.
  setTerrainHitBox(0, 0, width, 16, 0x10000000);
}

uint32_t cLaunchedObject::track(int32_t phase) const {
  static const char* const kNames[12] = {"Sand_1cell_up",   "Sand_1cell_stop", "Sand_1cell_down", "Sand_2cell_up",
                                         "Sand_2cell_stop", "Sand_2cell_down", "Snow_1cell_up",   "Snow_1cell_stop",
                                         "Snow_1cell_down", "Snow_2cell_up",   "Snow_2cell_stop", "Snow_2cell_down"};
  static uint32_t hashes[12] = {};
  if (hashes[0] == 0)
    for (int i = 0; i < 12; ++i) hashes[i] = hashName(kNames[i]);
  // Three phases per size, two sizes per material: a snow piece of size 0 in phase 1 gives (0 + 2)
  // * 3 + 1 = 7, Snow_1cell_stop. The order of kNames must keep to this.
  return hashes[(size() + material() * 2) * 3 + phase];
}

// Positive Y is up. A missing Y motion counts as not rising.
bool cLaunchedObject::isRising() const {
  auto it = mObjController.mMotions.find(QelObjController::kPosY);
  return it != mObjController.mMotions.end() && it->second.velocity > 0.0f;
}

// Leaves the owner's list before the kill; the owner link is weak and may already be null.
void cLaunchedObject::onEnd() {
  mHitFlags &= ~kHitEnable;
  if (cLauncher* owner = mOwner.get()) owner->forget(this);
  setKill(true);
}

bool cLaunchedObject::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cLaunchedObject::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cLaunchedObject::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cLaunchedObject::coSubActionMove, nullptr, kActionPriority);
  {
    // Speed squared over twice the gravity, 51.6224 / 0.4033, gives a rise of about 128 pixels, or
    // eight cells.
    const float v = std::sqrt(kLaunchSpeedSquared);
    setMoveLimitY(v);
    QelObjController::Motion m;
    m.velocity = v;
    m.acceleration = kGravity;
    m.duration = QelObjController::kForever;
    mObjController.mMotions[QelObjController::kPosY] = m;
  }
  while (isRising()) QEL_CO_YIELD();
  // Raises the Y limit from the launch speed, about 7.2, to 80 for the fall.
  setMoveLimitY(std::max(kFallLimit, std::sqrt(kLaunchSpeedSquared)));
  while (mObjController.mPosition.y > mHome.y) QEL_CO_YIELD();
  // Terrain is left out until the piece has dropped back to its launch height; only then can the
  // adjust result end it.
  setTerrainMode(QelAdjustControl::kFly);
  while ((mAdjustControl->mResult.flags & 0x44) == 0) QEL_CO_YIELD();
  onEnd();
  QEL_CO_END();
}

bool cLaunchedObject::coSubActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(track(0));
  while (isRising()) QEL_CO_YIELD();
  // The stop track plays once at the top. A missing sequence or player also ends the wait, so the
  // coroutine cannot hang here.
  mSeq.play(track(1));
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && !mSeq.isEnd()) QEL_CO_YIELD();
  mSeq.play(track(2));
  QEL_CO_END();
}

// ---- Flowing-snow destroyer ----

cDestroyerFlowingSnow::cDestroyerFlowingSnow(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork08(a, b, c, d) {
  if (cShareParams* share = cShareParams::current()) share->mDestroyers.push_back(this);
}

cDestroyerFlowingSnow::~cDestroyerFlowingSnow() {
  if (cShareParams* share = cShareParams::current()) cShareParams::drop(share->mDestroyers, this);
}

bool cDestroyerFlowingSnow::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  const float distance = scenes ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f;
  return distance <= float(std::max(mRegion.width, mRegion.height) * 16);
}

bool cDestroyerFlowingSnow::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cDestroyerFlowingSnow::coActionDestroy, "coActionDestroy");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cDestroyerFlowingSnow::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t row = 0;);
  QEL_CO_BEGIN();
  // Works from the highest row index down, one row past the run where rounding up adds it: height
  // 3 centred on 11 visits rows 13 to 9, five calls 10 frames apart.
  L.row = mRegion.centreRow + int32_t(std::ceil(mRegion.height * 0.5));
  while (L.row >= mRegion.centreRow - int32_t(std::ceil(mRegion.height * 0.5))) {
    {
      const int32_t hw = int32_t(std::ceil(mRegion.width * 0.5));
      destroyRow(mRegion.centreColumn - hw, mRegion.centreColumn + hw, L.row, this);
    }
    --L.row;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(float(kRowFrames)));
  }
  setKill(true);
  QEL_CO_END();
}

}  // namespace GmkWork08
