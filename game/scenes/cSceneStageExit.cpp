// Leaving the stage: the exit code chooses the next scene, which replaces
// the stage; the area's events are closed and the faders reset.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneGame.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneTypes.h"

namespace {

constexpr int32_t kFlagTrueEnding = 29;
constexpr int32_t kFlagSpecialRoute = 28;

// The scene type of the class name, or null when no scene of that name can
// be built.
const QelDTI* sceneTypeNamed(const std::string& name) {
  // Built once, on the first call and before the lookup below; the variable itself is not read.
  [[maybe_unused]] static const cSceneTypeTable kGameScenes = gameSceneTypes();
  const QelDTI* type = QelDTI::findByName(name.c_str());
  // A type that is not a scene type fails the cast, as does a name with no type, so callers test
  // one null for both.
  return dynamic_cast<const cSceneDTI*>(type) ? type : nullptr;
}

}  // namespace

cSceneStage::~cSceneStage() {
  // A duration of 0 sets the volume at once and ends a fade still under way, so the next scene
  // starts at full volume.
  setFaderA(1.0f, 0.0f);
  setFaderB(1.0f, 0.0f);
  mMapList.clear();
}

// Ends the events as setExitCode does, but also lets the demo go: it loses its pointer to this
// scene before it is marked for killing and dropped by the manager.
void cSceneStage::sceneEnd() {
  cGameManager* g = game();
  EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr;
  if (!demo) return;
  demo->broadcastEventNotice(EvCmdSeq::cDemo::kNoticeSceneExit);
  demo->endEvents();
  demo->setScene(nullptr);
  demo->setKill(true);
  g->dropDemo();
}

bool cSceneStage::sceneSubExit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) scenes->resetScene();
  {
    cGameManager* g = game();
    cSceneParams::SPtr params;
    // Exit codes double as entry modes: the 1, 2 and 7 passed here are the modes the next stage's
    // sceneSubMain switches on.
    auto stage = [&](uint32_t area, int32_t mode) {
      cSceneStageParams::SPtr p(new cSceneStageParams);
      p->mAreaCode = static_cast<int32_t>(area);
      p->mEntryMode = mode;
      params = p;
      mNextScene = "cSceneStage";
    };
    switch (mExitCode) {
      case kExitRetry: {
        uint32_t area = cGameManager::kFirstArea;
        if (g) {
          // The resume point is restored first because the area is then read out of it; without a
          // manager the retry starts in kFirstArea.
          g->restoreResumePoint(!g->isGameFlag(kFlagSpecialRoute));
          g->setGameFlag(kFlagTakenOff, true);
          std::memcpy(&area, g->mResume + cGameManager::kResArea, 4);
        }
        stage(area, kExitRetry);
        break;
      }
      case kExitWarp: stage(g ? g->mWarp->mEntryMap : cGameManager::kFirstArea, kExitWarp); break;
      case kExitPlanetMap: {
        cSceneStageSelectParams::SPtr p(new cSceneStageSelectParams);
        const uint32_t area = g ? g->getAreaCode() : mAreaCode;
        p->mPlanet = getPlanetNumber(area);
        if (area == 0x600000c || area == 0x600002a) {
          // These two areas share one choice: leaving 0x600000c with mPlanet6Map at 1 gives the
          // planet number of 0x600002a, and leaving 0x600002a with it at 0 gives that of
          // 0x600000c.
          const bool second = g && g->mPlanet6Map != 0;
          p->mPlanet = getPlanetNumber(second ? 0x600002a : 0x600000c);
        }
        p->mMode = cSceneStageSelectParams::kModeFromStage;
        p->mAutoSave = 1;
        // Where the ship left the map: it comes back there when the planet
        // has no marker of its own on the map.
        if (g) std::copy(std::begin(g->mMapReturnPos), std::end(g->mMapReturnPos), p->mShipPos);
        if (g) {
          g->clearTemporaryFlags();
          g->eraseShareInfo(cGameManager::kBsWork02ShareKey);
        }
        params = p;
        mNextScene = cSceneGame::kStageSelectScene;
        break;
      }
      case kExitEnding:
        if (g) {
          g->clearTemporaryFlags();
          g->eraseShareInfo(cGameManager::kBsWork02ShareKey);
        }
        // Pilot kind 2 is tested before the flag, so kFlagTrueEnding has no say in its ending.
        if (pilotKind() == 2) mNextScene = "cSceneExPlayerEndingDemo";
        else mNextScene = g && g->isGameFlag(kFlagTrueEnding) ? "cSceneEDTrueDemo" : "cSceneEDBadDemo";
        break;
      case kExitSpecial: stage(0x8000010, kExitSpecial); break;
      default: break;
    }
    // A code without a case leaves the name empty, which ends as a null type and takes the way
    // back to the title.
    const QelDTI* type = mNextScene.empty() ? nullptr : sceneTypeNamed(mNextScene);
    if (mOwner && type) {
      mOwner->changeScene(type, params.get(), 1);
    } else if (mOwner) {
      // The layers are gone: staying would leave nothing running.
      mNextSceneRefused = true;
      std::fprintf(stderr, "Stage: the next scene \"%s\" cannot be created; back to the title\n",
                   mNextScene.c_str());
      mOwner->popSceneTo(sceneTypeNamed("cSceneTitle"));
    }
  }
  QEL_CO_END();
}
