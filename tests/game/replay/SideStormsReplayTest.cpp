// A replay of the storm callers, the plants and the cell clusters behind the
// third door pair east of area A's first stage, from boot on the demo data:
// the demo save's slot 6 is continued from the file select, the tank goes in
// at the door at the west end of the fliers' screens and comes out behind
// their east wall. Under the low ceiling a sandstorm pushes it back and it
// shoots down blocks of an ice storm; a plant ducks a shot and spits a
// burst; between the hanging walls a cluster regrows at least two of the
// cells the tank shot and dies whole when its core is shot. Every package
// and sound of theirs loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/enemies_side/cEmWorkS06.h"
#include "game/enemies_side/cEmWorkS06Storms.h"
#include "game/enemies_side/cEmWorkS07.h"
#include "game/enemies_side/cEmWorkS08.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoSideCells.h"
#include "tools/demo/QelDemoSidePlants.h"
#include "tools/demo/QelDemoSideStorms.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the stage showed, seen every frame.
struct StormsWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    cPlSMATerrun* tank = game != nullptr ? cPlSMATerrun::dtiCast(game->getPlayer()) : nullptr;
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    cWorkGroup* enemies = game != nullptr ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
    if (tank == nullptr || context == nullptr || enemies == nullptr) return;
    const float x = tank->mObjController.mPosition.x;
    furthest = std::max(furthest, x);
    bool sand = false;
    int blocks = 0;
    for (const auto& c : context->layerTask(7)->getChildren()) {
      sand |= EmWorkS06::cSandstorm::dtiCast(c.get()) != nullptr;
      blocks += EmWorkS06::cIceBlock::dtiCast(c.get()) != nullptr;
    }
    // Pushed: carried back west while a sandstorm blows.
    if (sand && x < lastX - 0.5f) pushed = true;
    sandstorm |= sand;
    mostBlocks = std::max(mostBlocks, blocks);
    if (blocks < lastBlocks) blocksBroken += lastBlocks - blocks;
    lastBlocks = blocks;
    lastX = x;
    std::map<const void*, size_t> ring;
    enemies->forEach([&](QelWorkBase* work) {
      if (const cEmWorkS07* plant = cEmWorkS07::dtiCast(work)) {
        ducked |= plant->mActionHash == hashName("coActionAvoid");
        burst |= plant->mActionHash == hashName("coActionAttack");
      }
      if (const EmWorkS08::cCoreCell* core = EmWorkS08::cCoreCell::dtiCast(work)) {
        ring[core] = core->mCells.size();
        auto before = rings.find(core);
        if (before != rings.end() && core->mCells.size() > before->second)
          regrown[core] += int(core->mCells.size() - before->second);
      }
    });
    for (const auto& [core, cells] : rings)
      if (ring.count(core) == 0 && regrown[core] >= 2) killedAfterRegrowth = true;
    rings = std::move(ring);
  }
  float furthest = 0.0f, lastX = 0.0f;
  bool sandstorm = false, pushed = false, ducked = false, burst = false, killedAfterRegrowth = false;
  int mostBlocks = 0, lastBlocks = 0, blocksBroken = 0;
  std::map<const void*, size_t> rings;
  std::map<const void*, int> regrown;
};

TEST(SideStormsReplay, TheRecordedLogPasses_TheTankMeetsTheStormsThePlantsAndTheCells) {
  QelTSharedPointer<StormsWatch> watch;
  GameReplaySetup setup;
  setup.name = "side-storms-plants-cells";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoStormsSlot));
    EXPECT_GT(watch->furthest, 4700.0f) << "through the door and up to the hanging walls";
    EXPECT_TRUE(watch->sandstorm) << "a sandstorm was called";
    EXPECT_TRUE(watch->pushed) << "and pushed the tank back";
    EXPECT_GT(watch->mostBlocks, 0) << "an ice storm froze into blocks";
    EXPECT_GT(watch->blocksBroken, 0) << "and the tank shot them down";
    EXPECT_TRUE(watch->ducked) << "a plant ducked a shot";
    EXPECT_TRUE(watch->burst) << "and spat a burst";
    EXPECT_TRUE(watch->killedAfterRegrowth) << "a cluster regrew two cells and died with its core";
  });
  ::testing::internal::CaptureStderr();
  checkGameReplay("side-storms-plants-cells.replay", setup);
  const std::string theirs[] = {qeldemo::kS06Package,
                                qeldemo::kS07Package,
                                qeldemo::kS08Package,
                                qelSoundOnDemandName(cEmWorkS06::kStormSounds[0]),
                                qelSoundOnDemandName(cEmWorkS07::kDuckSound),
                                qelSoundOnDemandName(EmWorkS08::cCoreCell::kRepairSound),
                                qelSoundOnDemandName(EmWorkS08::cCommonCell::kRegrowSound)};
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    for (const std::string& name : theirs) EXPECT_EQ(line.find(name), std::string::npos) << line;
}

}  // namespace
