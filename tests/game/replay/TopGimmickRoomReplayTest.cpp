// Replay top-gimmick-room continues the demo save's slot 21 from the file
// select into the top view's gimmick room: the first pilot walks north from
// the start, is hit by the patrol hazards, is stopped by the block that is
// on for pilots, tries the side passage and is stopped by the flame wall,
// goes round the block past the moving block, and at the north end is
// carried by the push area into the slow field round the exit. On the way
// he has taken the two counted keys, below the flame wall and in the east
// lane, so the counted door in the north wall opens when he steps in front
// of it, and he walks through into the rush rooms' screen, where area B's
// and area F's rooms are made and read their own marks.
#include <gtest/gtest.h>

#include "game/actor/cHitWork.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/CountedDoorSeen.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopGimmickRoom.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

namespace demo = qeldemo;

// What the pilot went through, seen every frame in the room.
struct TopGimmickRoomReplayRoomWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr || game->getAreaCode() != demo::kTopGimmickRoomArea) return;
    cHitWork* pilot = cHitWork::dtiCast(game->getPlayer());
    if (pilot == nullptr) return;
    ++frames;
    const QelVec3 p = pilot->mObjController.mPosition;
    const int32_t hp = pilot->getHp();
    if (startHp < 0) startHp = hp;
    if (hp < startHp) hit = true;
    // Held against the block's south face on the main way, and against the
    // flame wall's in the side passage.
    const bool still = frames > 1 && p.y == last.y && p.x == last.x;
    const float blockLeft = demo::kTopGimmickBlockX - 64.0f, blockRight = demo::kTopGimmickBlockX + 64.0f;
    if (still && p.x > blockLeft && p.x < blockRight && p.y > 200 && p.y < demo::kTopGimmickBlockY) stoppedByBlock = true;
    if (still && p.x < 112 && p.y > 180 && p.y < demo::kTopGimmickWallY[0]) stoppedByWall = true;
    if (p.x > blockRight && p.y > demo::kTopGimmickBlockY) wentRound = true;
    if (pilot->mLocalTimeScale < 1.0f) slowed = true;
    if (p.y > last.y + 1.9f && p.y > demo::kTopGimmickPushY - 32.0f) pushed = true;
    last = p;
    door.look();
  }
  CountedDoorSeen door;
  int frames = 0;
  int32_t startHp = -1;
  QelVec3 last;
  bool hit = false, stoppedByBlock = false, stoppedByWall = false, wentRound = false, slowed = false,
       pushed = false;
};

TEST(TopGimmickRoomReplay, TheRecordedLogPasses_ThePilotMeetsEveryGimmickOfTheRoom) {
  QelTSharedPointer<TopGimmickRoomReplayRoomWatch> watch;
  GameReplaySetup setup;
  setup.name = "top-gimmick-room";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoTopGimmickSlot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new TopGimmickRoomReplayRoomWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_GT(watch->frames, 0) << "the room was reached";
    EXPECT_TRUE(watch->hit) << "a patrol hazard hit the pilot";
    EXPECT_TRUE(watch->stoppedByBlock) << "the block stopped him";
    EXPECT_TRUE(watch->stoppedByWall) << "the flame wall stopped him";
    EXPECT_TRUE(watch->wentRound) << "round the block past the moving block";
    EXPECT_TRUE(watch->pushed) << "the push area carried him";
    EXPECT_TRUE(watch->slowed) << "the slow field slowed him";
    watch->door.expectMet();
  };
  checkGameReplay("top-gimmick-room.replay", setup);
}

}  // namespace
