// A replay into area B's first middle stage, the slimes' room, from boot on
// the demo data: a save whose first slot holds the demo save's slot 26 is
// continued from the file select. The second pilot walks east toward the
// slimes and releases her puff; the three slimes of the group warn and
// fire in step, and the barrier stands until they are clean.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
    }
    for (const auto& c : context->layerTask(2)->getChildren())
      if (const cGmkWork25Wall* w = cGmkWork25Wall::dtiCast(c.get())) barrierSolid = w->isSolid();
  }
  int frame = 0;
  uint32_t area = 0;
  std::map<const void*, int> shot;
  bool barrierSolid = false;
};

TEST(SlimeRoomReplay, TheRecordedLogPasses_TheGroupFiresInStep) {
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
    int first = -1;
    for (const auto& [slime, at] : watch->shot) {
      EXPECT_GT(at, 0) << "each slime fired";
      if (first < 0) first = at;
      EXPECT_EQ(at, first) << "in step";
    }
    EXPECT_TRUE(watch->barrierSolid) << "the group is not clean yet";
  };
  checkGameReplay("slime-room.replay", setup);
}

}  // namespace
