// The demo's final-area map holds the places the final area's script sends
// the pilot, the rival, the camera and the first form to: each stands in
// the open over a floor,
// the finale's trigger holds the point the pilot is set down at once the
// first form is beaten, fight 19's trigger the point the finale leaves him
// at, and the script's camera frames of the two halls lie in the open.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvOmega_Side.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/demo/QelDemoMbsO01Stage.h"

namespace {

class OmegaFinalAreaMap : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    startStageScroll(qeldemo::mbsO01StageScroll());
    scroll = QelSScrollEng::getInstance()->stageScroll();
    ASSERT_NE(scroll, nullptr);
  }
  bool solid(float x, float y) const { return (scroll->getMapCode(QelVec3(x, y, 0)) & 0xff) == 16; }
  // The first solid tile's top under the point, or -1.
  float floorUnder(float x, float y) const {
    for (float at = y; at >= 0.0f; at -= 16.0f)
      if (solid(x, at)) return (float(int(at) / 16) + 1.0f) * 16.0f;
    return -1.0f;
  }
  const QelScroll* scroll = nullptr;
};

TEST_F(OmegaFinalAreaMap, TheScriptsPlacesStandInTheOpenOverTheirFloors) {
  struct Place {
    const char* what;
    float x, y, floor;
  };
  using qeldemo::kOmegaHallFloor;
  const QelVec3 change = cEvOmega_Side::kChangePoint;
  const Place places[] = {
      {"the pilot set down after the first form", change.x, change.y, qeldemo::kOmegaChangeFloor},
      {"the finale's stand point", 17262.0f, 1232.0f, kOmegaHallFloor},
      {"the first form in the finale", 17262.0f, 1344.0f, kOmegaHallFloor},
      {"the door into the first form's hall", qeldemo::kOmegaFirstDoorX, kOmegaHallFloor + 8.0f, kOmegaHallFloor},
      {"the first form's home", qeldemo::kOmegaFirstHomeX, kOmegaHallFloor + 64.0f, kOmegaHallFloor},
      {"the second form's home", qeldemo::kOmegaSecondHomeX, kOmegaHallFloor + 8.0f, kOmegaHallFloor},
      {"the door east of O01's rooms", qeldemo::kMbsO01DoorX, qeldemo::kMbsO01Floor + 8.0f, qeldemo::kMbsO01Floor},
      {"the arrival's start", qeldemo::kOmegaArrivalX, qeldemo::kOmegaLedgeFloor + 8.0f, qeldemo::kOmegaLedgeFloor},
      {"Omelle's place", qeldemo::kOmegaOmelleX, qeldemo::kOmegaLedgeFloor + 8.0f, qeldemo::kOmegaLedgeFloor},
      {"the place the camera looks at on Omelle's coming", qeldemo::kOmegaMeetX - 64.0f, 840.0f,
       qeldemo::kOmegaLedgeFloor},
      {"the door down from the ledge", qeldemo::kOmegaLedgeDoorX, qeldemo::kOmegaLedgeFloor + 8.0f,
       qeldemo::kOmegaLedgeFloor},
      {"the door's partner in the west end", qeldemo::kOmegaWestDoorX, qeldemo::kMbsO01Floor + 8.0f,
       qeldemo::kMbsO01Floor},
      // The rival's machine flies in over the ledge, where the script's
      // camera pans to it.
      {"the rival's home", qeldemo::kOmegaRivalX, qeldemo::kOmegaRivalY, qeldemo::kOmegaLedgeFloor},
      {"the camera's point on the rival", 12072.0f, 840.0f, qeldemo::kOmegaLedgeFloor},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    EXPECT_FALSE(solid(p.x, p.y));
    EXPECT_EQ(floorUnder(p.x, p.y), p.floor);
  }
  // The script's camera frame of the room below: its inside is open and
  // walled, so the pilot set down there stays in it until the finale.
  const cEvCamArea& room = cEvOmega_Side::kCamAreas[2];
  EXPECT_FALSE(solid(room.limit[0] + 8.0f, room.limit[1] + 24.0f));
  EXPECT_FALSE(solid(room.limit[2] - 8.0f, room.limit[3] - 8.0f));
  EXPECT_TRUE(solid(room.limit[0] - 8.0f, room.limit[1] + 24.0f));
  EXPECT_TRUE(solid(room.limit[2] + 8.0f, room.limit[1] + 24.0f));
}

TEST_F(OmegaFinalAreaMap, TheFinaleAndTheSecondFightStartWhereTheScriptPutsThePilot) {
  const QelVec3 change = cEvOmega_Side::kChangePoint;
  bool finale = false, second = false, wake = false;
  for (const qelsetdata::Set& set : qeldemo::mbsO01StageSets())
    for (const qelsetdata::Entry& e : set.entries) {
      if (e.kind == 0x6001D) {
        // A demo trigger's box: its width and height in tiles, round it.
        const float halfW = float((e.a >> 8) & 0xff) * 8.0f, halfH = float(e.a & 0xff) * 8.0f;
        const bool holds = e.x - halfW < change.x && change.x < e.x + halfW && e.y - halfH < change.y &&
                           change.y < e.y + halfH;
        if (e.param == qeldemo::kOmegaFinaleEvent) finale = holds;
        if (e.param == qeldemo::kOmegaWakeEvent)
          wake = e.x < qeldemo::kOmegaFirstTriggerX && floorUnder(e.x, e.y) == qeldemo::kOmegaHallFloor;
      }
      if (e.kind == 0x600FF && e.param == 19)
        second = std::abs(e.x - 17262.0f) < float(e.a) / 2 && std::abs(e.y - 1232.0f) < float(e.b) / 2;
    }
  EXPECT_TRUE(finale) << "the finale's trigger holds the change point";
  EXPECT_TRUE(second) << "fight 19's trigger holds the finale's stand point";
  EXPECT_TRUE(wake) << "the waking talk comes before fight 18, in the hall";
}

// The item entries of one item type in a stage's sets.
std::vector<qelsetdata::Entry> itemsOfType(uint8_t type, const std::vector<qelsetdata::Set>& sets) {
  std::vector<qelsetdata::Entry> found;
  for (const qelsetdata::Set& set : sets)
    for (const qelsetdata::Entry& e : set.entries)
      if (e.kind == 0x70000 && e.param == type) found.push_back(e);
  return found;
}

// The guest answers no rival, so her set alone lays her item on the ledge,
// in the open over its floor, on her way from the arrival to the door down.
TEST_F(OmegaFinalAreaMap, OnlyTheGuestsSetLaysHerItemOnTheLedgeBetweenTheArrivalAndTheDoor) {
  EXPECT_TRUE(itemsOfType(qeldemo::kOmegaGuestItemType, qeldemo::mbsO01StageSets()).empty());
  const std::vector<qelsetdata::Entry> guest = itemsOfType(qeldemo::kOmegaGuestItemType, qeldemo::mbsO01GuestStageSets());
  ASSERT_EQ(guest.size(), 1u);
  const qelsetdata::Entry& item = guest[0];
  EXPECT_GT(item.x, qeldemo::kOmegaArrivalX);
  EXPECT_LT(item.x, qeldemo::kOmegaLedgeDoorX);
  EXPECT_FALSE(solid(item.x, item.y));
  EXPECT_EQ(floorUnder(item.x, item.y), qeldemo::kOmegaLedgeFloor);
}

// The pilot's set lays two large life refills, each in the open over its
// floor where the vehicle passes: one in the corridor between mid-boss
// O01's rooms, on its way from the first match to the rematch, and one in
// the first form's hall between its door and the waking talk; the guest's
// has none.
TEST_F(OmegaFinalAreaMap, LifeRefillsLieBetweenMidBossO01sRoomsAndBeforeTheFirstForm) {
  EXPECT_TRUE(itemsOfType(qeldemo::kMbsO01RefillType, qeldemo::mbsO01GuestStageSets()).empty());
  const std::vector<qelsetdata::Entry> pilot = itemsOfType(qeldemo::kMbsO01RefillType, qeldemo::mbsO01StageSets());
  ASSERT_EQ(pilot.size(), 2u);
  const qelsetdata::Entry& corridor = pilot[0];
  EXPECT_GT(corridor.x, qeldemo::kMbsO01Room1X + qeldemo::kMbsO01RoomWidth);
  EXPECT_LT(corridor.x, qeldemo::kMbsO01Room2X);
  EXPECT_FALSE(solid(corridor.x, corridor.y));
  EXPECT_EQ(floorUnder(corridor.x, corridor.y), qeldemo::kMbsO01Floor);
  const qelsetdata::Entry& hall = pilot[1];
  EXPECT_GT(hall.x, qeldemo::kOmegaFirstDoorX);
  EXPECT_LT(hall.x, qeldemo::kOmegaWakeX);
  EXPECT_FALSE(solid(hall.x, hall.y));
  EXPECT_EQ(floorUnder(hall.x, hall.y), qeldemo::kOmegaHallFloor);
}

// A fight's trigger whose fight is still shut when it is placed is gone
// for the rest of the stage: the rematch's must lie beyond its kind's reach
// of the camera framed on the first room, so it is placed only once the
// first match is won.
TEST(OmegaFinalAreaSets, TheRematchsTriggerLiesBeyondReachOfTheFirstMatchsCamera) {
  float firstFrame = -1.0f, rematchTrigger = -1.0f;
  for (const qelsetdata::Set& set : qeldemo::mbsO01StageSets())
    for (const qelsetdata::Entry& e : set.entries) {
      if (e.kind == 0x600FC && e.param == 13) firstFrame = e.x;
      if (e.kind == 0x600FF && e.param == 14) rematchTrigger = e.x;
    }
  ASSERT_GE(firstFrame, 0.0f);
  ASSERT_GE(rematchTrigger, 0.0f);
  const float halfScreen = 26 * 16 / 2.0f;
  const float reach = QelSSetEng::findSetKind(6, 0xFF).margin + halfScreen;
  EXPECT_GT(rematchTrigger - firstFrame, reach);
  EXPECT_LT(rematchTrigger, qeldemo::kOmegaHobbTriggerX) << "and still comes before Hobb";
}

}  // namespace
