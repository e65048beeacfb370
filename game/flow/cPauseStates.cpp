#include "game/flow/cPauseStates.h"

#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneHitPass.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cScenePauseManager.h"

QEL_DEFINE_DTI(cPauseSceneInitState, cPauseBaseState)
QEL_DEFINE_DTI(cPauseGameStopState, cPauseBaseState)
QEL_DEFINE_DTI(cPauseMenuState, cPauseBaseState)
QEL_DEFINE_DTI(cPausePlSpecialAttackState, cPauseBaseState)
QEL_DEFINE_DTI(cPauseWarpState, cPauseBaseState)
QEL_DEFINE_DTI(cPauseStageSelectInfo, cPauseBaseState)
QEL_DEFINE_DTI(cPauseAreaMoveAfterState, cPauseBaseState)
QEL_DEFINE_DTI(cPauseEvDemoState, cPauseBaseState)

namespace {
// The layers the stage's gimmicks, actors, effects, items and the screen
// overlay run on.
constexpr uint32_t kStageLayers = pauseLayers({2, 4, 5, 6, 7, 8, 10, 30});
}  // namespace

void cPauseSceneInitState::apply(bool on) { applyLayers({0, kStageLayers, false}, on); }

void cPauseGameStopState::apply(bool on) { applyLayers({kStageLayers, 0, false}, on); }

void cPauseMenuState::apply(bool on) {
  suspendLayers(pauseLayerRange(0, 30, {20}), on);
  if (cScene* scene = getCurrentScene()) scene->getPauseManager()->mMenuPaused = on ? 1 : 0;
  if (QelSSetEng* sets = QelSSetEng::getInstance())
    if (QelSetState* state = sets->currentSetState()) state->mPause = on ? 1 : 0;
  cSceneHitPass::clearGroups();
}

void cPausePlSpecialAttackState::apply(bool on) {
  applyLayers({pauseLayers({2, 5, 6, 10, 30}), pauseLayers({7}), false}, on);
}

void cPauseWarpState::apply(bool on) {
  applyLayers({pauseLayerRange(0, 28, {1, 2, 6, 19}), pauseLayers({2, 6}), true}, on);
}

void cPauseStageSelectInfo::apply(bool on) {
  applyLayers({pauseLayerRange(0, 28, {1, 2, 3, 4, 6, 19}), pauseLayers({2, 4, 6}), true}, on);
}

void cPauseAreaMoveAfterState::apply(bool on) {
  applyLayers({pauseLayerRange(0, 28, {1, 2, 3, 4, 5, 6, 8, 17, 19}), pauseLayers({2, 6}), true}, on);
}

void cPauseEvDemoState::apply(bool on) {
  QelTSharedPointer<QelTask> held = mDemo.lock();
  auto* demo = static_cast<EvCmdSeq::cDemo*>(held.get());
  cScene* scene = demo ? demo->getScene() : nullptr;
  cApplication* app = scene ? scene->getApplication() : nullptr;
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  // Enemies and bosses join the enemy group, enemy shots their own group,
  // and every work with a hit control the hit-work group; a work listed
  // twice is only set twice.
  for (int32_t index : {cWorkGroup::kEnemies, cWorkGroup::kHitWorks, cWorkGroup::kEnemyShots}) {
    cWorkGroup* group = game->getWorkGroup(index);
    if (!group) continue;
    group->forEach([&](QelWorkBase* work) {
      const uint32_t kind = work->getType();
      if (kind != kWorkKindEnemy && kind != kWorkKindBoss && kind != kWorkKindEnemyShot) return;
      if (on && demo->isParticipant(work)) return;
      work->setSuspended(on);
    });
  }
}
