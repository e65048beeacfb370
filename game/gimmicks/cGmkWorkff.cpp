#include "game/gimmicks/cGmkWorkff.h"

#include <cstdio>

#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_DTI(cGmkWorkff, cGmkBaseEventBoss)

namespace {

constexpr int32_t kSpanningFightArea2 = 10;
constexpr int32_t kSpanningFightOther = 26;
constexpr int32_t kFlagFightOver = 4;
constexpr int32_t kFlagFightOpen = 6;

bool validBossNumber(int32_t boss) { return boss >= 0 && boss < kBossFightCount; }

}  // namespace

cGmkWorkff::cGmkWorkff(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkBaseEventBoss(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkff::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWorkff* work = new cGmkWorkff(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkff::isRemovedByProgress() const {
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  const bool marked = game->mWarp && game->mWarp->isMarked();
  const int32_t boss = bossNumber();
  if (boss == kSpanningFightArea2 &&
      (marked || game->isGameFlag(kFlagFightOver) || !game->isGameFlag(kFlagFightOpen)))
    return true;
  return marked && boss == kSpanningFightOther;
}

bool cGmkWorkff::isScreenFading() const {
  cScene* scene = ::getCurrentScene();
  cSceneManager* manager = scene != nullptr ? scene->mOwner : nullptr;
  return manager != nullptr && (manager->isFading() || manager->fadeState() != cSceneManager::kClear);
}

void cGmkWorkff::removeForGood() {
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
}

bool cGmkWorkff::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!validBossNumber(bossNumber())) {
    // Set data names a fight the boss table does not have: the box could
    // only start a fight without a row, so it never fires.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Boss trigger with boss number %d (valid 0 to 38): it never fires\n", bossNumber());
    }
    removeForGood();
    QEL_CO_RETURN();
  }
  if (!isBossAlive(bossNumber()) || isRemovedByProgress()) removeForGood();
  QEL_CO_END();
}

bool cGmkWorkff::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3& at = mObjController.mPosition;
    const float w = static_cast<float>(static_cast<uint32_t>(mCreateArgs[1]));
    const float h = static_cast<float>(static_cast<uint32_t>(mCreateArgs[2]));
    mTriggerRect = TriggerRect{at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
  }
  for (;;) {
    if (!isScreenFading()) {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      const TriggerRect& r = mTriggerRect;
      // While another fight runs, its record keeps its code: a box stood on
      // then (a demo may set the player down on the next fight's box before
      // the running one is over) waits until that fight has finished, and
      // fires if the player is still on it.
      const int32_t running = getBossEventCode();
      const bool otherFight = running != cEventBossRecord::kNoBoss && running != bossNumber();
      if (!otherFight && r.left <= player.x && player.x <= r.right && r.bottom <= player.y && player.y <= r.top) {
        if (!isKill()) setBossEventCode(bossNumber());
        removeForGood();
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
