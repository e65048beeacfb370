// A replay of the mimics and the small fliers in the pool room high over area
// A's first stage, from boot on the demo data: the demo save's slot 6 is
// continued from the file select, the tank goes in at the door at the west
// end of the fliers' screens, comes out behind their east wall, drives to
// the pool room's door a little further on and comes out on the room's high
// bank. The pilot gets off and
// walks up to the SP pickup on the bank until it unmasks and hops away, to
// the HP pickup at the pool's edge until it unmasks, down through the pool
// under the small flier until it dives at him, and on to the retry point at
// the far end until it rises. The group of fliers finds no food and
// scatters. Every package and sound of theirs loads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/enemies_side/cEmWorkS14.h"
#include "game/enemies_side/cEmWorkS15.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoSideEnemies.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Which mimic forms unmasked and which fliers dived or scattered, seen every
// frame.
struct PoolWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    cWorkGroup* enemies = game != nullptr ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
    if (game == nullptr || enemies == nullptr) return;
    onFoot |= game->getPlayer() != nullptr && cPlSMATerrun::dtiCast(game->getPlayer()) == nullptr;
    enemies->forEach([&](QelWorkBase* work) {
      if (const cEmWorkS14* mimic = cEmWorkS14::dtiCast(work)) {
        if (mimic->mActionHash != hashName("coActionFakeStay") && mimic->mActionHash != 0)
          unmasked.insert(mimic->form());
        hopped |= mimic->mActionHash == hashName("coActionSpJump");
        rose |= mimic->mActionHash == hashName("coActionRetryPointAttack");
      }
      if (const cEmWorkS15* flier = cEmWorkS15::dtiCast(work)) {
        dived |= !flier->isGroup() && flier->mActionHash == hashName("coActionSingleAttack");
        scattered |= flier->isGroup() && flier->mActionHash == hashName("coActionGroupEscape");
      }
    });
  }
  std::set<int32_t> unmasked;
  bool onFoot = false, hopped = false, rose = false, dived = false, scattered = false;
};

TEST(SidePoolRoomReplay, TheRecordedLogPasses_ThePilotUnmasksEveryMimicAndDrawsADive) {
  QelTSharedPointer<PoolWatch> watch;
  GameReplaySetup setup;
  setup.name = "side-pool-tricksters";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoStormsSlot));
    EXPECT_TRUE(watch->onFoot) << "the pilot got off in the pool room";
    EXPECT_EQ(watch->unmasked, (std::set<int32_t>{cEmWorkS14::kHpForm, cEmWorkS14::kSpForm, cEmWorkS14::kRetryForm}));
    EXPECT_TRUE(watch->hopped) << "the SP form hopped";
    EXPECT_TRUE(watch->rose) << "the retry point rose to fire";
    EXPECT_TRUE(watch->dived) << "a single flier dived at the pilot";
    EXPECT_TRUE(watch->scattered) << "the group found no food and scattered";
  });
  ::testing::internal::CaptureStderr();
  checkGameReplay("side-pool-tricksters.replay", setup);
  const std::string theirs[] = {qeldemo::kS14Package, qeldemo::kS14RetryPackage, qeldemo::kS15Package,
                                qelSoundOnDemandName(cEmWorkS14::kSpRevealSound),
                                qelSoundOnDemandName(cEmWorkS14::kHpRevealSound),
                                qelSoundOnDemandName(cEmWorkS15::kSingleLoopSound)};
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    for (const std::string& name : theirs) EXPECT_EQ(line.find(name), std::string::npos) << line;
}

}  // namespace
