// The rooms of the demo's maps that hold the final boss's forms. The forms
// lie in the first two set layers, whose works are made only in the
// player's room and kept while the player stays in it: a form whose room
// reached the rematch arenas on G-2 would stand there as the rematches'
// boss, and a second form whose room took in the room the pilot is set
// down in after the first form would act before its fight began.
#include <gtest/gtest.h>

#include "game/flow/cMapRoomMgr.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/demo/QelDemoMbsO01Stage.h"

namespace {

class Bs07Rooms : public GameTest {
 protected:
  void build(const qelscroll::Map& map) {
    if (!mScene) startScene();
    startStageScroll(map);
    frames(1);  // the scene points the scroll engine at its scroll
    rooms.buildRooms();
  }
  uint8_t roomAt(float x, float y, uint32_t area) const { return rooms.getRoomId(QelVec3(x, y, 0), area); }
  cMapRoomMgr rooms;
};

TEST_F(Bs07Rooms, OnG2TheFormsArenasAreOneRoomAndTheLandingWithTheRematchesAnother) {
  using namespace qeldemo;
  build(bs07StageScroll());
  const uint32_t area = kBs07StageArea;
  const uint8_t forms = roomAt(kBs07HomeX, kBs07HomeY, area);
  const uint8_t landing = roomAt(kBs07LandingStartX, kBs07Floor + 8, area);
  EXPECT_NE(forms, cMapRoomMgr::kNoRoom);
  EXPECT_NE(landing, cMapRoomMgr::kNoRoom);
  EXPECT_NE(forms, landing);
  EXPECT_EQ(roomAt(kBs07SecondHomeX, kBs07Floor + 8, area), forms) << "the second form, in its arena";
  EXPECT_EQ(roomAt(kBs07SecondStartX, kBs07Floor + 8, area), forms) << "where the demo slot starts by it";
  for (float x : {kBs07MapItemX, kBs07Bs03BossX, kBs07Bs04BossX})
    EXPECT_EQ(roomAt(x, kBs07Floor + 16, area), landing) << "x " << x << " lies in the landing's room";
}

TEST_F(Bs07Rooms, InTheFinalAreaTheSecondFormsArenaAndTheRoomUnderItAreRoomsApart) {
  using namespace qeldemo;
  build(mbsO01StageScroll());
  const uint32_t area = kMbsO01Area;
  const uint8_t first = roomAt(kOmegaFirstHomeX, kOmegaHallFloor + 64, area);
  const uint8_t second = roomAt(kOmegaSecondHomeX, kOmegaHallFloor + 8, area);
  const uint8_t below = roomAt(kOmegaChangeX, kOmegaChangeY, area);
  for (uint8_t room : {first, second, below}) EXPECT_NE(room, cMapRoomMgr::kNoRoom);
  EXPECT_NE(first, second);
  EXPECT_NE(second, below);
  EXPECT_NE(first, below);
  EXPECT_EQ(roomAt(kOmegaStandX, kOmegaStandY, area), second) << "the finale's stand point, in the arena";
  EXPECT_EQ(roomAt(kOmegaBelowDoorX, kOmegaChangeY, area), below) << "the door up, in the room under it";
  EXPECT_EQ(roomAt(kOmegaFirstTriggerX, kOmegaHallFloor + 24, area), first);
}

}  // namespace
