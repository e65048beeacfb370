// Gimmick 22: the vehicle fetcher's trigger (pilot on foot, vehicle inside
// the watch rectangle, pilot more than 64 pixels above it), its facing, the
// fetch flag's 31 frames, the move of the parked vehicle and of its record,
// and the walk to the end marker and back home.
#include <gtest/gtest.h>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/gimmicks/cGmkWork22.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoSideGimmicks.h"

namespace {

constexpr uint32_t kArea = 0x1000013;

class GmkWork22Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    for (const auto& [name, package] : qeldemo::sideGimmickPackages()) addPackage(name, package);
    addPackage(playertest::kPackage, playertest::playerPackage());
  }
  // A fetcher of marker number 1 placed by set data at (50, 40), its watch
  // rectangle (100, 0) to (300, 100) and its end marker at `endX`; a parked
  // vehicle at (vx, vy) facing left; a pilot at (px, py) unless `pilot` is
  // false.
  void start(float endX, float vx, float vy, float px, float py, bool pilot = true,
             cTestPlayer::Form form = cTestPlayer::kPilot) {
    QelSSetEng::getInstance()->registerSetKinds();
    mScene->context().mAreaHolder =
        areaSetData({{"main", {0x60007}, {qelsetdata::Entry{0x60007, 50, 40, 0, 0, 1, 0, 0}}}},
                    {{"Set22AreaL1", 100, 0}, {"Set22AreaR1", 300, 100}, {"Set22EndPos1", endX, 20}});
    layer = QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "main");
    game().mAreaCode = kArea;
    vehicle = actor(new cActWork);
    vehicle->setDirection(cActWork::kDirLeft);
    vehicle->setPosition(vx, vy, 0);
    game().setParkedVehicleWork(vehicle);
    game().setParkedVehicle(vx, vy, 0, 1, kArea);
    if (pilot) {
      // Player kinds 0, 3, 6: the vehicles; 1 the side-view pilot.
      player = place(new cTestPlayer(form, form == cTestPlayer::kVehicle ? 0 : 1), 5);
      game().setPlayer(player);
      player->setPosition(px, py, 0);
    }
    frames(2);
    fetcher = cGmkWork22::castFrom(onlyWork(layer));
    ASSERT_NE(fetcher, nullptr);
  }
  // Frames until the fetch flag is set, at most `limit`.
  int untilFetch(int limit = 10) {
    int n = 0;
    while (!checkGameFlag(cGmkWork22::kFetchingFlag) && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
  bool fetches() { return untilFetch() < 10; }
  QelSetLayer* layer = nullptr;
  cActWork* vehicle = nullptr;
  cTestPlayer* player = nullptr;
  cGmkWork22* fetcher = nullptr;
};

TEST_F(GmkWork22Test, ThePilotMustStandMoreThan64PixelsAboveAVehicleInsideTheRectangle) {
  struct Case {
    const char* what;
    float vx, vy, py;
    bool pilot;
    cTestPlayer::Form form;
    bool fetch;
  };
  const Case cases[] = {
      {"64 above", 200, 50, 114, true, cTestPlayer::kPilot, false},
      {"64.01 above", 200, 50, 114.01f, true, cTestPlayer::kPilot, true},
      {"on the rectangle's corner", 300, 100, 170, true, cTestPlayer::kPilot, true},
      {"right of the rectangle", 300.5f, 50, 170, true, cTestPlayer::kPilot, false},
      {"below the rectangle", 200, -0.5f, 170, true, cTestPlayer::kPilot, false},
      {"in a vehicle", 200, 50, 170, true, cTestPlayer::kVehicle, false},
      {"no player", 200, 50, 170, false, cTestPlayer::kPilot, false},
  };
  for (const Case& c : cases) {
    start(400, c.vx, c.vy, 20, c.py, c.pilot, c.form);
    EXPECT_EQ(fetches(), c.fetch) << c.what;
    for (QelWorkBase* w : {static_cast<QelWorkBase*>(fetcher), static_cast<QelWorkBase*>(vehicle),
                           static_cast<QelWorkBase*>(player)})
      if (w != nullptr) w->setKill(true);
    player = nullptr;
    setGameFlag(cGmkWork22::kFetchingFlag, false);
    frames(2);
  }
}

TEST_F(GmkWork22Test, TheFetchFlagLasts31FramesAndTheVehicleMovesWithItsRecordsArea) {
  start(260, 200, 50, 20, 200);
  ASSERT_TRUE(fetches());
  EXPECT_EQ(fetcher->mObjController.mPosition, QelVec3(200, 50, 0)) << "it shows up at the vehicle";
  EXPECT_TRUE(fetcher->isFacingLeft() == false) << "the end marker lies to its right";
  int n = 0;
  while (checkGameFlag(cGmkWork22::kFetchingFlag)) {
    EXPECT_EQ(vehicle->mObjController.mPosition, QelVec3(200, 50, 0)) << "frame " << n;
    frames(1);
    ++n;
  }
  EXPECT_EQ(n, 31);
  // The pilot comes down, so the fetcher does not fetch again once home.
  player->setPosition(20, 0, 0);
  EXPECT_EQ(vehicle->mObjController.mPosition, QelVec3(260, 20, 0));
  EXPECT_EQ(vehicle->mObjController.mBasePosition, QelVec3(260, 20, 0));
  QelVec3 parked;
  game().getParkedVehiclePos(parked);
  EXPECT_EQ(parked, QelVec3(260, 20, 0));
  EXPECT_EQ(game().getParkedVehicleArea(), kArea);
  EXPECT_EQ(game().mGameRecord[cGameManager::kRecParkLeft], 1) << "the vehicle's own facing";
  // It walks right at 2 a frame after the bloom, then goes home.
  int walk = 0;
  while (fetcher->mActionHash == hashName("coActionWarpMA") && walk < 200) {
    frames(1);
    ++walk;
  }
  EXPECT_EQ(fetcher->mObjController.mPosition, QelVec3(50, 40, 0));
  EXPECT_EQ(fetcher->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_NEAR(walk, qeldemo::kFetcherBloomFrames - 31 + 60 / 2, 3);
}

TEST_F(GmkWork22Test, AMarkerAtTheCentreFacesRightAndEndsTheWalkAtOnce) {
  start(200, 200, 50, 20, 200);
  ASSERT_TRUE(fetches());
  EXPECT_FALSE(fetcher->isFacingLeft());
  frames(31);
  player->setPosition(20, 0, 0);
  int walk = 0;
  while (fetcher->mActionHash == hashName("coActionWarpMA") && walk < 100) {
    frames(1);
    ++walk;
  }
  EXPECT_NEAR(walk, qeldemo::kFetcherBloomFrames - 31, 2) << "the bloom, then no walk";
}

TEST_F(GmkWork22Test, AVehicleThatIsGoneLeavesTheRecordAsItWas) {
  start(260, 200, 50, 20, 200);
  vehicle->setKill(true);
  ASSERT_TRUE(fetches());
  frames(35);
  QelVec3 parked;
  game().getParkedVehiclePos(parked);
  EXPECT_EQ(parked, QelVec3(200, 50, 0));
  cWork::SPtr made(createWorkByName("cGmkWork22", 0, 7, 0, 0));
  ASSERT_NE(cGmkWork22::castFrom(made.get()), nullptr);
  EXPECT_EQ(made->mCreateArgs[1], 7);
}

}  // namespace
