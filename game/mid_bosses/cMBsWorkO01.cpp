/*
 * Runs the fight from an invisible manager that owns the floor manager and the bodies. Setup
 * decides from the boss and game flags whether there is a fight, creates the parts with one common
 * water line, waits for the floor and brings in the large body. Bodies move from the waiting list
 * to the active one as they are released, and the life left on both lists becomes the manager's
 * hit points. When these run out, the manager's death waits for the active bodies to finish
 * theirs.
 */
#include "game/mid_bosses/cMBsWorkO01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"

QEL_DEFINE_DTI(cMBsWorkO01, cMBsWork)
QEL_DEFINE_DTI(MBsWorkO01::cManager, cMBsWorkO01)
QEL_DEFINE_DTI(MBsWorkO01::cEffect, cEffWork)

namespace {

constexpr float kTile = 16.0f;
// Seven bodies in the order the manager makes them.
constexpr const char* kBodyClasses[7] = {
    "MBsWorkO01::cLarge", "MBsWorkO01::cMiddle", "MBsWorkO01::cMiddle", "MBsWorkO01::cSmall",
    "MBsWorkO01::cSmall", "MBsWorkO01::cSmall",  "MBsWorkO01::cSmall",
};
constexpr int32_t kBodyLayer = 6, kFloorLayer = 2;

bool gameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

QelScroll* stageScroll() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr ? context->mScroll.stageScroll() : nullptr;
}

// The top of the stage scroll's map, or 0 without one.
float mapTop(const QelScroll& scroll) {
  const QelScroll::QelLayer* l = scroll.layer(0);
  return l != nullptr ? static_cast<float>(l->rows() * scroll.tileHeight()) : 0.0f;
}

// Flooring instead of truncating keeps negative coordinates in their own tile: 37 gives 40, and -5
// gives -8.
float snapToTileCentre(float v) { return std::floor(v / kTile) * kTile + kTile / 2.0f; }

}  // namespace

// The first integer is folded to 0 or 1 because isRematch() compares for equality: 5 becomes 1, -3
// becomes 0.
cMBsWorkO01::cMBsWorkO01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a <= 0 ? 0 : 1, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  setTerrainMode(2);
}

cMBsWorkO01::~cMBsWorkO01() = default;

namespace MBsWorkO01 {

// ---- the manager ----

cManager::cManager(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWorkO01(a, b, c, d, userWord) {
  setHitEnable(false);
}

cManager::~cManager() {
  if (mFloorManager) mFloorManager->setKill(true);
  killAll(mActiveBodies);
  killAll(mWaitingBodies);
  mFloorManager = nullptr;
}

void cManager::killAll(BodyList& bodies) {
  for (const cBase::SPtr& b : bodies)
    if (b) b->setKill(true);
  bodies.clear();
}

QelWorkBase* cManager::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                     uint32_t setName) {
  cManager* work = new cManager(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cManager::canDespawn() { return isRematch() || gameFlag(kRematchFlag); }

bool cManager::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The first match runs until boss 13 is beaten. The rematch needs boss 13 beaten, flag 305 set
    // and boss 14 not yet beaten. Without a fight, the dead flag is added only when the match is
    // over: a rematch whose flag 305 is unset is killed without it.
    const bool firstBeaten = gameFlag(getBossBeatenFlag(kFirstBossId));
    const bool rematchBeaten = gameFlag(getBossBeatenFlag(kRematchBossId));
    const bool rematchOpen = gameFlag(kRematchFlag);
    bool fight = true, spend = false;
    if (!isRematch()) {
      fight = !firstBeaten;
      spend = firstBeaten;
    } else {
      fight = firstBeaten && rematchOpen && !rematchBeaten;
      spend = firstBeaten && rematchOpen;
    }
    if (!fight) {
      if (spend) mWorkFlags |= kWorkFlagDead;
      setKill(true);
      QEL_CO_RETURN();
    }
  }
  startBattleTasks();
  while (isFloorPending()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  QEL_CO_END();
}

// Waits first for the floor manager's ready mark, then for that of its lowest piece. A missing
// manager or piece counts as not pending, so the appearance cannot hang on it.
bool cManager::isFloorPending() const {
  if (!mFloorManager) return false;
  if (mFloorManager->mReady == 0) return true;
  const QelTSharedPointer<cGmkWork97>& lowest = mFloorManager->mLowestPiece;
  return lowest && lowest->mBodyReady == 0;
}

// Without a probe hit the manager's own height is used. For a height of 100 the snapped centre is
// 104; if the tiles at 104 and 120 are water and the one at 136 is dry, p.y ends at 120 and the
// result is 128. If the tile at 104 is not water, the result is 100, unsnapped.
float cManager::findWaterLine() {
  const QelVec3 at = mObjController.mPosition;
  uint8_t hit = 0;
  const float probed = queryMapPoint(*this, at, kWaterProbeTiles, 0, &hit);
  const float height = hit ? probed : at.y;
  QelVec3 p(snapToTileCentre(at.x), snapToTileCentre(height), 0.0f);
  if (!matchMapCodeKind(kWaterClass, getMapTileCodeAt(p))) return height;
  const QelScroll* scroll = stageScroll();
  const float top = scroll != nullptr ? mapTop(*scroll) : 0.0f;
  // The climb stops at the top of the map, water or not.
  while (p.y + kTile < top && matchMapCodeKind(kWaterClass, getMapTileCodeAt(QelVec3(p.x, p.y + kTile, 0.0f))))
    p.y += kTile;
  return p.y + kTile - kTile / 2.0f;
}

// `range` must be above 0 because of the modulo, and a `count` above `range` yields just `range`
// values. With count 4 and range 6, draws of 8, 2, 5, 9 and 12 give 2, 5, 3, 0. A generator stuck
// on 7 gives 1, then 0, 2, 3 from the second loop.
std::vector<int32_t> cManager::drawDistinct(int32_t count, int32_t range, uint32_t (*next)()) {
  std::vector<int32_t> out;
  const auto add = [&](int32_t v) {
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  };
  for (int32_t n = 0; n < kMaxDraws && static_cast<int32_t>(out.size()) < count; ++n)
    add(static_cast<int32_t>(next() % static_cast<uint32_t>(range)));
  for (int32_t v = 0; v < range && static_cast<int32_t>(out.size()) < count; ++v) add(v);
  return out;
}

// Each middle body's split takes two entries from the front, so four serve both splits without
// repeating a row.
void cManager::fillSmallRowPool() { mSmallRowPool = drawDistinct(kSmallBodies, kSmallRows, &getRandom); }

void cManager::startBattleTasks() {
  cMBsWorkO01::startBattleTasks();
  const float water = findWaterLine();
  const QelVec3 at = mObjController.mPosition;
  {
    cWork::SPtr made(createWorkByName("MBsWorkO01::c2ndFloorManager", variant(), 0, 0, 0));
    mFloorManager = c2ndFloorManager::dtiCast(made.get());
    if (mFloorManager) {
      mFloorManager->setControllerPosition(at);
      mFloorManager->mWaterLineY = water;
      mFloorManager->attachToLayer(kFloorLayer, nullptr);
    }
  }
  for (const char* name : kBodyClasses) {
    cWork::SPtr made(createWorkByName(name, mCreateArgs[0], mCreateArgs[1], mCreateArgs[2], mCreateArgs[3]));
    cBase::SPtr body(cBase::dtiCast(made.get()));
    if (!body) continue;
    body->setPosition(at.x, at.y, at.z);
    body->mManager = this;
    body->mWaterLineY = water;
    body->attachToLayer(kBodyLayer, nullptr);
    mWaitingBodies.push_back(body);
  }
  fillSmallRowPool();
}

cBase* cManager::firstWaiting(int32_t sizeType) const {
  for (const cBase::SPtr& b : mWaitingBodies)
    if (b && b->getSizeType() == sizeType) return b.get();
  return nullptr;
}

// The body is added before it is erased, so a list refers to it throughout. One that is not
// waiting is ignored, so a second call cannot enter it twice.
void cManager::activate(cBase* body) {
  auto it = std::find_if(mWaitingBodies.begin(), mWaitingBodies.end(),
                         [&](const cBase::SPtr& b) { return b.get() == body; });
  if (it == mWaitingBodies.end()) return;
  mActiveBodies.push_back(*it);
  mWaitingBodies.erase(it);
}

void cManager::initSharedHp() {
  int32_t sum = 0;
  for (const BodyList* list : {&mActiveBodies, &mWaitingBodies})
    for (const cBase::SPtr& b : *list)
      if (b) sum += b->getHpMax();
  if (cHitControlChara* hp = charaHitControl()) {
    hp->mHpMax = sum;
    hp->mHp = std::max(sum, 0);
  }
}

// If the bodies hold 100 in all and the large one loses 30, the manager goes to 70. Unreleased
// bodies count too, so the large body's death does not end the fight while the others still have
// life.
void cManager::updateSharedHp() {
  int32_t sum = 0;
  for (const BodyList* list : {&mActiveBodies, &mWaitingBodies})
    for (const cBase::SPtr& b : *list)
      if (b) sum += b->getHp();
  cHitControlChara* hp = charaHitControl();
  if (hp == nullptr || sum == hp->mHp) return;
  hp->mHp = std::clamp(sum, 0, std::max(hp->mHpMax, 0));
}

bool cManager::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kHitCheckPriority);
  startCoroutine(&cManager::coHPControl, nullptr, kSharePriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cManager::coHPControl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Looks for the mark that a body sets in its coMain(). Only active bodies are asked, so the sum
  // is not taken before coEventAppearanceMain() has released one.
  while (std::none_of(mActiveBodies.begin(), mActiveBodies.end(),
                      [](const cBase::SPtr& b) { return b && b->mReady != 0; }))
    QEL_CO_YIELD();
  initSharedHp();
  for (;;) {
    updateSharedHp();
    if (isHpEmpty()) {
      startActionDieCommon();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cManager::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cBase::SPtr large;);
  QEL_CO_BEGIN();
  // Held in the coroutine's locals because the body is used again after the waits below. Without a
  // large body, the notices and the floor's start still run.
  L.large = firstWaiting(cBase::kLarge);
  if (L.large) {
    L.large->startAppear();
    activate(L.large.get());
  }
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  notifyBossAppearanceStart();
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  if (mFloorManager) {
    if (mFloorManager->mLowestPiece) mFloorManager->mLowestPiece->mShown = 0;
    mFloorManager->startActionActive();
  }
  if (L.large) L.large->startBound();
  QEL_CO_END();
}

bool cManager::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kSharePriority);
  if (mFloorManager) {
    mFloorManager->stopCoroutines(kActionPriority);
    mFloorManager->stopCoroutines(kSecondActionPriority);
    mFloorManager->mActionHash = 0;
    mFloorManager->stopCoroutines(kPatternPriority);
    mFloorManager->resetFloor();
  }
  notifyBossDefeated();
  stopMove();
  // A guard sets each body's mark when its death coroutine ends, even if cut short, so this wait
  // cannot hang on an interrupted death. Bodies still on the waiting list are not looked at.
  while (std::any_of(mActiveBodies.begin(), mActiveBodies.end(),
                     [](const cBase::SPtr& b) { return b && b->mDeathDone == 0; }))
    QEL_CO_YIELD();
  if (mFloorManager) mFloorManager->startActionAfterDead();
  notifyBossDeathEnd();
  QEL_CO_END();
}

bool cManager::coRemoveCheck(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t room = cScene::kNoRoom;);
  QEL_CO_BEGIN();
  // The room is taken once from the placed position, not the current one. Without a room this
  // coroutine ends and removes nothing.
  if (cGameManager* gm = getGameManager()) L.room = gm->getRoomId(mPlacedPos);
  if (L.room == cScene::kNoRoom) QEL_CO_RETURN();
  for (;;) {
    if (hasLeftRoom(L.room) && (isRematch() || gameFlag(kRematchFlag))) {
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- the split effect ----

cEffect::cEffect(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  mEffSeq.load(cMBsWorkO01::kPackage, this, kDrawLayer);
  setWorkDef(0);
}

cEffect::~cEffect() = default;

uint32_t cEffect::getSplitEffectTrackHash(int32_t kind) {
  return kind == 0 ? hashName("Large_Split_Eff") : hashName("Middle_Split_Eff");
}

bool cEffect::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionKey);
  mActionHash = hashName("coActionSeqPlay");
  startCoroutine(&cEffect::coActionSeqPlay, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffect::coActionSeqPlay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mEffSeq.play(getSplitEffectTrackHash(mCreateArgs[0]));
  while (!mEffSeq.hasPlayedOut()) QEL_CO_YIELD();
  // The effect removes itself after one play, so the split that creates it keeps no pointer to it.
  setKill(true);
  QEL_CO_END();
}

}  // namespace MBsWorkO01
