// A replay into area B's first middle stage, the slimes' room, from boot on
// the demo data: a save whose first slot holds the demo save's slot 26 is
// continued from the file select. The three slimes of the group warn and
// fire in step while the second pilot stands by the start; she cleans the
// one on the west wall with her puff, walks east and cleans the one on the
// floor, jumps under the low ceiling to clean the last, and once the whole
// group is clean the barrier is gone and she walks on past it, and up the
// three platforms behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork25.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoScriptedRoom.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Every frame: the area, the slimes of the room and the frame each first
// reported its shot done.
struct SlimeWatch : ReplayWatch {
  void look() override {
    ++frame;
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    cGameManager* game = getGameManager();
    if (context == nullptr || game == nullptr) return;
    area = game->getAreaCode();
    for (const auto& c : context->layerTask(2)->getChildren()) {
      const cGmkWork25Slime* s = cGmkWork25Slime::dtiCast(c.get());
      if (s == nullptr) continue;
      int& first = shot[s];
      if (first == 0 && s->has(cGmkWork25Slime::kShotDone)) first = frame;
      int& clean = cleaned[s];
      if (clean == 0 && s->has(cGmkWork25Slime::kCleaned)) clean = frame;
    }
    bool solid = false;
    for (const auto& c : context->layerTask(2)->getChildren())
      if (const cGmkWork25Wall* w = cGmkWork25Wall::dtiCast(c.get())) solid = solid || w->isSolid();
    if (solid) lastSolid = frame;
    if (cWork* p = game->getPlayer()) {
      playerX = p->mObjController.mPosition.x;
      // A height held for two frames is one she stood at, to the pixel.
      const float y = p->mObjController.mPosition.y;
      const float pixel = std::round(y);
      if (y == playerY && (standingHeights.empty() || standingHeights.back() != pixel)) standingHeights.push_back(pixel);
      playerY = y;
    }
  }
  int frame = 0;
  uint32_t area = 0;
  std::map<const void*, int> shot, cleaned;
  int lastSolid = 0;
  float playerX = 0, playerY = 0;
  std::vector<float> standingHeights;
};

TEST(SlimeRoomReplay, TheRecordedLogPasses_TheGroupFiresInStepIsCleanedTheBarrierOpensAndThePlatformsAreClimbed) {
  QelTSharedPointer<SlimeWatch> watch;
  GameReplaySetup setup;
  setup.name = "slime-room";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoSlimeRoomSlot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new SlimeWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kScriptedRoomArea);
    ASSERT_EQ(watch->shot.size(), 3u) << "the room's three slimes";
    int first = -1, lastClean = 0;
    for (const auto& [slime, at] : watch->shot) {
      EXPECT_GT(at, 0) << "each slime fired";
      if (first < 0) first = at;
      EXPECT_EQ(at, first) << "in step";
      const int clean = watch->cleaned[slime];
      EXPECT_GT(clean, at) << "cleaned after the volley";
      lastClean = std::max(lastClean, clean);
    }
    // The barrier stood until the frame the last of the group was clean,
    // and is gone by the time she walks past it.
    EXPECT_EQ(watch->lastSolid + 1, lastClean);
    EXPECT_LT(watch->lastSolid, watch->frame);
    EXPECT_GT(watch->playerX, qeldemo::kScriptedRoomBarrierX + 32.0f) << "past the barrier";
    // Past it she climbs the three platforms one jump each, from the floor
    // to the top one.
    const std::vector<float> heights = watch->standingHeights;
    ASSERT_GE(heights.size(), 4u);
    EXPECT_EQ(std::vector<float>(heights.end() - 4, heights.end()),
              (std::vector<float>{qeldemo::kScriptedRoomFloorY, 64.0f, 96.0f, qeldemo::kScriptedRoomTopPlatformY}));
  };
  checkGameReplay("slime-room.replay", setup);
}

}  // namespace
