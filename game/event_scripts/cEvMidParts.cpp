/*
 * Turns the scripts' constant tables into live game objects: camera rectangles are converted to
 * map coordinates and registered, and a reward is dropped through the calling task. Both helpers
 * return without effect when the task has no scene or there is no game manager.
 */
#include "game/event_scripts/cEvMidParts.h"

#include <cstdio>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cTaskEvent.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItmWork00.h"

void addCamAreas(cTaskEvent& task, std::span<const cEvCamArea> areas) {
  cGameManager* game = task.getScene() ? getGameManager() : nullptr;
  EvCmdSeq::cDemo* controller = game ? game->getDemo() : nullptr;
  cEventStateControl* states = controller ? controller->getEventStates() : nullptr;
  if (!states) return;
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  const QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
  // Read once per call, so areas already registered do not follow a later change of map height.
  const float h = scroll ? scroll->getMapHeight() : 0.0f;
  for (const cEvCamArea& a : areas) {
    float limit[4], trigger[4];
    for (int i = 0; i < 4; ++i) {
      // The low four bits serve the limit and the high four the trigger: the mask 0xA0 has bits 5
      // and 7, so just trigger[1] and trigger[3] are flipped.
      limit[i] = (a.fromHeight >> i) & 1u ? h - a.limit[i] : a.limit[i];
      trigger[i] = (a.fromHeight >> (i + 4)) & 1u ? h - a.trigger[i] : a.trigger[i];
    }
    states->addCamLimitArea(limit, trigger);
  }
}

void dropRushItem(cTaskEvent& task, QelTWeakPointer<QelObject>& link, const cEvRushItem& item) {
  const cGameManager* game = task.getScene() ? getGameManager() : nullptr;
  if (!game) return;
  // Tested before isGameFlag so that an index out of range never reaches it.
  if (item.gotFlag < 0 || item.gotFlag >= cGameManager::kGameFlagCount) {
    // Shared by all callers, so just the first bad item of a run is reported.
    static bool logged = false;
    if (!logged)
      std::fprintf(stderr, "Rush reward: got-flag %d of item %d/%d lies outside the game flags; nothing drops\n",
                   item.gotFlag, item.type, item.kind);
    logged = true;
    return;
  }
  if (game->isGameFlag(item.gotFlag) || link.get()) return;
  link = task.dropItem(QelVec3(item.x, item.y, 0.0f), item.type, item.kind);
}
