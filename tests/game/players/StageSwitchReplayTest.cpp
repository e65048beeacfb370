// The first stage's gate switch in a booted game, as a player meets it: the
// tank presses it on its recorded drive along the stage by rolling over it,
// and the first character on foot presses it by standing on it. The
// switch's package comes from its set kind's files, which the set layer
// loads: without them it had no sprite and no trigger rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "game/actor/cActWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/gimmicks/cGmkWork04.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

constexpr float kSwitchX = 880.0f;

cGameManager* gameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

// The first set layer's living gimmick 04 of a variant, or null.
cGmkWork04* stageGimmick04(int32_t variant) {
  cSceneStage* stage = cSceneStage::dtiCast(getCurrentApplication()->getSceneManager()->topScene());
  if (stage == nullptr) return nullptr;
  auto found = stage->context().mNamedSets.find(hashName("Layer1"));
  if (found == stage->context().mNamedSets.end()) return nullptr;
  for (const auto& [index, slot] : static_cast<QelSetLayer*>(found->second.get())->slots())
    if (cGmkWork04* g = cGmkWork04::dtiCast(slot.work.get()); g && !g->isKill() && g->variant() == variant) return g;
  return nullptr;
}
cGmkWork04* stageSwitch() { return stageGimmick04(cGmkWork04::kSwitch); }

QelReplayLog loadLog(const char* name) {
  std::ifstream in(gameReplayPath(name));
  std::stringstream text;
  text << in.rdbuf();
  QelReplayLog log;
  std::string error;
  EXPECT_TRUE(parseGameReplay(log, text.str(), &error)) << error;
  return log;
}

// Where the player stood in the frame the switch's flag turned on; NaN
// while it is off. Runs every frame as a state-hash field adding nothing.
struct PressWatch {
  float x = NAN;
  int32_t kind = -1;
};
PressWatch gPress;

void watchPress(QelStateHasher&, void*) {
  cGameManager* game = gameManager();
  if (game == nullptr || !std::isnan(gPress.x) || !game->isGameFlag(cGmkWork04::kSwitchFlag)) return;
  if (cActWork* player = cActWork::dtiCast(game->getPlayer())) {
    gPress.x = player->mObjController.mPosition.x;
    gPress.kind = game->playerKind();
  }
}

TEST(StageSwitchReplay, TheTankPressesTheGateSwitchAsItDrivesOverIt) {
  gPress = {};
  GameReplaySetup setup;
  setup.name = "stage-switch-tank";
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&watchPress, nullptr); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&watchPress, nullptr);
    cGmkWork04* sw = stageSwitch();
    ASSERT_NE(sw, nullptr) << "the switch stands near the tank";
    ASSERT_NE(sw->mSeq.get(), nullptr);
    EXPECT_NE(sw->mSeq.get()->resource().get(), nullptr) << "its package was loaded";
    EXPECT_EQ(sw->mSeq.get()->trackHash(), hashName("Switch_V_push")) << "shown pressed";
    // The green gate in front of the pond fell for it: the tank drove on
    // past it to the ledge.
    EXPECT_EQ(stageGimmick04(cGmkWork04::kGreen), nullptr) << "the green gate is down";
  };
  playGameReplay(loadLog("tank-first-stage.replay"), setup);
  ASSERT_FALSE(std::isnan(gPress.x)) << "the tank never pressed the switch";
  EXPECT_EQ(gPress.kind, 0) << "pressed by the tank";
  // The tank's half width is 12, the switch's 8.
  EXPECT_LE(std::fabs(gPress.x - kSwitchX), 20.0f) << "pressed where the switch stands";
}

TEST(StageSwitchReplay, TheFirstCharacterOnFootPressesTheGateSwitch) {
  GameReplaySetup setup;
  setup.name = "stage-switch-pilot";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine& engine) {
    cGameManager* game = gameManager();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->playerKind(), 1) << "the first character on foot";
    ASSERT_FALSE(game->isGameFlag(cGmkWork04::kSwitchFlag)) << "the recorded walk leaves the switch alone";
    cActWork* pilot = cActWork::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr);
    // On the ground short of the switch; a second for the camera and the
    // set layer to follow, then onto it.
    pilot->setPosition(kSwitchX - 40.0f, 32.0f, 0.0f);
    engine.stepFrames(60);
    ASSERT_NE(stageSwitch(), nullptr) << "the switch stands near the pilot";
    EXPECT_FALSE(game->isGameFlag(cGmkWork04::kSwitchFlag)) << "not pressed from beside it";
    pilot->setPosition(kSwitchX, 32.0f, 0.0f);
    engine.stepFrames(10);
    EXPECT_TRUE(game->isGameFlag(cGmkWork04::kSwitchFlag)) << "the pilot stands on the switch";
  };
  playGameReplay(loadLog("pilot-first-stage.replay"), setup);
}

}  // namespace
