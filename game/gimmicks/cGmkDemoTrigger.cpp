/*
 * Turns the positions of the player and the camera into timed or one-off actions. The trigger
 * waits until the scene's events have booted, then compares the player with its rectangle once per
 * pass and requests its event on the change from outside to inside. The spawner splits its work
 * between two coroutines that share mElapsed: coMain adds time while the camera is in the area and
 * the limit is not reached, and coSubChkBoot compares the sum with a drawn interval, spawns and
 * sets it back to zero. The subclass supplies the interval table, the area, the limit and the
 * spawning.
 */
#include "game/gimmicks/cGmkDemoTrigger.h"

#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cSceneSub.h"

QEL_DEFINE_DTI_ABSTRACT(cGmkEndlessPopBase, cActWork)
QEL_DEFINE_DTI(cGmkEndlessPopEmT02, cGmkEndlessPopBase)

namespace {

// The low byte of a fully solid map code.
constexpr uint32_t kSolidCode = 16;

// Only the low byte counts, so 0x0110 is as solid as 0x10.
bool isSolidCode(uint32_t code) { return (code & 0xff) == kSolidCode; }

bool eventsStarted() {
  cSceneSub* scene = cSceneSub::dtiCast(::getCurrentScene());
  return scene != nullptr && scene->mEventsBooted;
}

bool cameraPosition(QelVec3& out) {
  cScene* scene = ::getCurrentScene();
  cTaskCamera* camera = scene ? scene->getCamera() : nullptr;
  if (!camera) return false;
  out = camera->mPosition;
  return true;
}

const float kT02Intervals[] = {150.0f, 180.0f, 210.0f};

}  // namespace

// ---- the demo trigger ----

namespace GmkDemoTrigger {

cGmkDemoTrigger::cGmkDemoTrigger(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkDemoTrigger::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                            int32_t c, uint32_t) {
  // The set entry's param becomes creation value 0, so event numbers run from 0 to 255. The next
  // value is the packed size: 0x0A06 gives 10 by 6 tiles, or 160 by 96 pixels.
  cGmkDemoTrigger* work = new cGmkDemoTrigger(param, a, b, c, 0);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkDemoTrigger::isPlayerInside() {
  QelVec3 player;
  getTargetPlayerPos(player, false);
  const QelVec3& at = mObjController.mPosition;
  // Half a 16-pixel tile is 8, so 10 tiles reach 80 pixels to either side of the position. With a
  // width or height of 0 no point is strictly inside and the event is never requested.
  const float halfW = static_cast<float>(widthTiles()) * 8.0f;
  const float halfH = static_cast<float>(heightTiles()) * 8.0f;
  return at.x - halfW < player.x && player.x < at.x + halfW && at.y - halfH < player.y && player.y < at.y + halfH;
}

bool cGmkDemoTrigger::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cGmkDemoTrigger::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool inside = false;);
  QEL_CO_BEGIN();
  while (!eventsStarted()) QEL_CO_YIELD();
  // Starting as outside makes a player who already stands in the rectangle count as entering on
  // the first pass.
  L.inside = false;
  for (;;) {
    {
      const bool now = isPlayerInside();
      if (now && !L.inside) {
        cGameManager* game = getGameManager();
        EvCmdSeq::requestEvent(game ? game->getDemo() : nullptr, eventNumber());
      }
      // Stored on every pass, so standing inside requests nothing more and leaving arms the
      // trigger again.
      L.inside = now;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

}  // namespace GmkDemoTrigger

// ---- the endless spawner ----

cGmkEndlessPopBase::cGmkEndlessPopBase(int32_t a, int32_t b, int32_t c, int32_t d) : cActWork(a, b, c, d) {
  setType(kWorkKindGimmick);
  setContextWord(0);
}

// Without a table the interval is 0, which coSubChkBoot meets on every pass, so a subclass must
// set its table before the coroutines run.
float cGmkEndlessPopBase::drawInterval() {
  if (mIntervals == nullptr || mIntervalCount == 0) return 0.0f;
  return mIntervals[getRandom() % mIntervalCount];
}

bool cGmkEndlessPopBase::isCameraInArea() {
  QelVec3 camera;
  if (!cameraPosition(camera)) return false;
  const QelVec3& at = mObjController.mPosition;
  return at.x - mAreaWidth / 2 <= camera.x && camera.x <= at.x + mAreaWidth / 2 && at.y - mAreaHeight / 2 <= camera.y &&
         camera.y <= at.y + mAreaHeight / 2;
}

bool cGmkEndlessPopBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkEndlessPopBase::coSubChkBoot, nullptr, kActionPriority, true);
  for (;;) {
    // The count is held while paused, not reset: a camera that leaves at 100 of 150 frames finds
    // 50 still to go when it returns.
    if (isCameraInArea() && !isLimitReached()) mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkEndlessPopBase::coSubChkBoot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float interval = 0.0f;);
  QEL_CO_BEGIN();
  L.interval = drawInterval();
  for (;;) {
    if (mElapsed >= L.interval) {
      spawn();
      // Drawn again even when spawn() found no free place, so a blocked attempt waits a whole new
      // interval and does not retry on the next pass.
      L.interval = drawInterval();
      mElapsed = 0.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The two tables are paired by index. A check point lies within 208 by 120 pixels of the camera
// centre and its spawn point beyond that: the tile is tested at x -202 and the enemy appears at
// -240.
const QelVec3 cGmkEndlessPopEmT02::kCheckOffsets[kCandidateCount] = {
    {-202, -48, 0}, {-202, 64, 0}, {-40, 116, 0}, {176, 116, 0}, {202, 64, 0}, {202, -48, 0}};
const QelVec3 cGmkEndlessPopEmT02::kSpawnOffsets[kCandidateCount] = {
    {-240, -48, 0}, {-240, 64, 0}, {-40, 128, 0}, {176, 128, 0}, {240, 64, 0}, {240, -48, 0}};

cGmkEndlessPopEmT02::cGmkEndlessPopEmT02(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkEndlessPopBase(a, b, c, d) {
  setWorkDef(kWorkDef);
  mAreaWidth = 416.0f;
  mAreaHeight = 240.0f;
  mIntervals = kT02Intervals;
  mIntervalCount = static_cast<uint32_t>(std::size(kT02Intervals));
}

QelWorkBase* cGmkEndlessPopEmT02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                                int32_t c, uint32_t) {
  cGmkEndlessPopEmT02* work = new cGmkEndlessPopEmT02(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkEndlessPopEmT02::isLimitReached() {
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (!enemies) return false;
  std::vector<cEmWork*> list;
  enemies->getEmWorkList(list);
  // spawn() passes the group and the 1 matched here. T02s of another spawner with the same group
  // therefore count too, while those created with a different second value do not.
  uint32_t count = 0;
  for (cEmWork* enemy : list)
    if (enemy->mWorkDef == cEmWorkT02::kWorkDef && enemy->mCreateArgs[0] == mCreateArgs[0] &&
        enemy->mCreateArgs[1] == 1)
      ++count;
  return count >= kLiveLimit;
}

bool cGmkEndlessPopEmT02::isCandidateFree(const QelVec3& point) {
  return !isSolidCode(getMapTileCodeAt(point)) && !isSolidCode(getObjAdjustCodeAt(point, mAdjustControl.get()));
}

void cGmkEndlessPopEmT02::spawn() {
  QelVec3 camera;
  cameraPosition(camera);
  int32_t order[kCandidateCount] = {0, 1, 2, 3, 4, 5};
  // The partner index is always below i, which is why i starts at 1. It also means that no index
  // keeps its own place, so candidate 0 is never tried first.
  for (int32_t i = 1; i < kCandidateCount; ++i) std::swap(order[i], order[getRandom() % static_cast<uint32_t>(i)]);
  // The first free candidate gets the one enemy of this call; when all six are solid, nothing is
  // created.
  for (int32_t k : order) {
    const QelVec3& check = kCheckOffsets[k];
    if (!isCandidateFree(QelVec3(camera.x + check.x, camera.y + check.y, camera.z + check.z))) continue;
    const QelVec3& off = kSpawnOffsets[k];
    cEmWorkT02::SPtr enemy(new cEmWorkT02(mCreateArgs[0], 1, 0, 0, static_cast<int32_t>(getContextWord())));
    enemy->setPosition(camera.x + off.x, camera.y + off.y, camera.z + off.z);
    enemy->attachToLayer(kEnemyLayer, nullptr);
    return;
  }
}
