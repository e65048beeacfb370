// The planet map's two event states on a booted map: the map warp carries
// the player to the marker of its destination (or leaves it where it is
// without one) and lets the keys go again, cut short while key 35 is held;
// the tackle holds until the contact and fades out; the new-planet run
// ends at once with nothing to show.
#include <gtest/gtest.h>

#include "game/events/cEventNewPlanetState.h"
#include "game/events/cEventSorrimTackle.h"
#include "game/events/cEventStageSelectWarp.h"
#include "game/players/cPlSDorran.h"
#include "tests/game/events/EventStatesFixture.h"

namespace {

using Warp = cEventStageSelectWarp;
using Tackle = cEventSorrimTackle;

// The fixture tests start an event state through its request method, step frames so that the
// control takes it up, and then step on while reading the control's active state and the state's
// own step and flag fields. All the states come from one shared control, and the game flags, the
// player kind and the held key are shared too, so the warp tests release the key once their run is
// over. The two plain tests call static lookups and need no booted map.
class PlanetMapStates : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    flatStage();
    player = dorran(QelVec3(100, 48, 0));
    settle(player);
    // Warp5 is the one marker, at x 300 while the player starts at x 100. A warp to 5 therefore
    // shows in the position, and a warp to 7 finds no marker.
    boot(0x1000002, {{"Warp5", 300.0f, 48.0f, 0}});
  }
  // Runs until the control has no active state (at most the limit).
  bool runUntilIdle(int limit) {
    // The check follows the frame, so at least one frame runs. A control that never took up a
    // request counts as idle too, which is why the warp tests first assert that their state is
    // active.
    for (int i = 0; i < limit; ++i) {
      frames(1);
      if (!control->active()) return true;
    }
    return false;
  }
  cPlSDorran* player = nullptr;
};

TEST_F(PlanetMapStates, TheMapWarpHeldShortPlacesThePlayerOnItsMarkerAndFreesTheKeys) {
  Warp* warp = control->stageSelectWarpState();
  ASSERT_NE(warp, nullptr);
  // Held before the request, so the key is already down in the warp's first frame.
  hold(Warp::kSkipKey, true);
  warp->requestWarp(5);
  frames(2);
  ASSERT_EQ(control->active(), warp);
  ASSERT_TRUE(runUntilIdle(400)) << "the cut-short warp ends";
  hold(Warp::kSkipKey, false);
  EXPECT_EQ(pos(player).x, 300.0f);
  EXPECT_EQ(warp->mStep, Warp::kIdle);
  EXPECT_EQ(warp->mFlags, 0u);
  EXPECT_FALSE(warp->mNotice.get()) << "the notice link is dropped";
}

TEST_F(PlanetMapStates, TheSkipKeyOrTheGuestsShipCutsTheWarpShort) {
  Warp* warp = control->stageSelectWarpState();
  // Ends the run in at most the limit of frames; how many it took.
  auto run = [&](bool key, int32_t kind, int limit) {
    // Kind and key are set before the request and put back after the run, so that the next run
    // starts from the same situation.
    game->setPlayerKind(kind);
    hold(Warp::kSkipKey, key);
    warp->requestWarp(5);
    // These two starting frames are left out of the count in each run, which keeps the counts
    // comparable.
    frames(2);
    EXPECT_EQ(control->active(), warp);
    int took = 0;
    // Reaching the limit ends the loop with the warp possibly still active, so the callers check
    // the control themselves as well.
    while (took < limit && control->active()) {
      frames(1);
      ++took;
    }
    hold(Warp::kSkipKey, false);
    game->setPlayerKind(0);
    return took;
  };
  // The frames the key-cut run took are the measure for the other two runs.
  const int key = run(true, 0, 600);
  EXPECT_FALSE(control->active()) << "the skip key cuts the animation";
  EXPECT_EQ(run(false, 6, 600), key) << "the guest's ship always does";
  EXPECT_FALSE(control->active());
  // With 30 frames more than the cut run needed, a warp that is still active was not cut short.
  run(false, 0, key + 30);
  EXPECT_TRUE(control->active()) << "without either the warp's animation plays on";
}

TEST_F(PlanetMapStates, AMapWarpWithoutItsMarkerLeavesThePlayerAndEndsCleanly) {
  Warp* warp = control->stageSelectWarpState();
  hold(Warp::kSkipKey, true);
  warp->requestWarp(7);
  frames(2);
  // Read while the warp is already active, so the comparison covers the rest of the run and not
  // the settling before it.
  const float x = pos(player).x;
  ASSERT_TRUE(runUntilIdle(400));
  hold(Warp::kSkipKey, false);
  EXPECT_EQ(pos(player).x, x);
  EXPECT_EQ(warp->mStep, Warp::kIdle);
}

TEST(PlanetMapWarpTable, RowsGiveTheirArrivalEventsAndRegionFlags) {
  // Each row holds the table row, its arrival event and its region flag, with -1 for none. Rows 1
  // and 9 have a flag but no event; 14 and -1 have neither.
  const int32_t rows[][3] = {{0, 12, 40}, {1, -1, 39}, {4, 29, 43}, {9, -1, 39}, {12, 57, 45}, {14, -1, -1}, {-1, -1, -1}};
  for (const auto& r : rows) {
    EXPECT_EQ(Warp::arrivalEvent(r[0]), r[1]) << "row " << r[0];
    EXPECT_EQ(Warp::arrivalFlag(r[0]), r[2]) << "row " << r[0];
  }
}

TEST_F(PlanetMapStates, TheTackleSeesAContactOfItsStartFrameFadesOutAndKeepsTheContactBit) {
  Tackle* tackle = control->sorrimTackleState();
  ASSERT_NE(tackle, nullptr);
  tackle->requestTackle(0);
  // Set after the request and with an or, because the start request lives in the same flag word
  // and an assignment would wipe it.
  tackle->mFlags |= Tackle::kContact;
  frames(2);
  ASSERT_EQ(control->active(), tackle);
  EXPECT_EQ(tackle->mStep, Tackle::kFade) << "the hold saw the contact on its first call";
  ASSERT_TRUE(runUntilIdle(120));
  EXPECT_EQ(tackle->mStep, Tackle::kIdle);
  EXPECT_EQ(tackle->mFlags, Tackle::kContact) << "the start request is taken, the contact left";
  EXPECT_TRUE(stageScene->getCamera()->mScriptMode) << "the camera stays held";
}

TEST_F(PlanetMapStates, TheTackleHoldsTheCameraUntilTheContact) {
  Tackle* tackle = control->sorrimTackleState();
  tackle->requestTackle(0);
  frames(30);
  EXPECT_EQ(control->active(), tackle);
  EXPECT_EQ(tackle->mStep, Tackle::kHold);
  tackle->mFlags |= Tackle::kContact;
  ASSERT_TRUE(runUntilIdle(120));
}

TEST_F(PlanetMapStates, TheNewPlanetRunWithNothingDueEndsOnceTheCameraIsStill) {
  cEventNewPlanetState* state = control->newPlanetState();
  ASSERT_NE(state, nullptr);
  game->setGameFlag(262 + 5, true);  // due, but region 2 was never reached
  state->requestNewPlanets(0);
  frames(1);
  ASSERT_TRUE(runUntilIdle(10));
  EXPECT_EQ(state->mStep, 0);
  EXPECT_EQ(state->mFlags, 0u);
  EXPECT_TRUE(state->mNewPlanets.empty());
}

TEST_F(PlanetMapStates, NewPlanetsOfTheShipsRegionWithoutTheirWorksEndTheRunWithoutAFade) {
  cEventNewPlanetState* state = control->newPlanetState();
  game->mCosmosId = 2;
  // Flag 40 stands for region 2 and 41 for region 3, so the due C-1 must be left out while B-1 and
  // B-2 are taken.
  game->setGameFlag(40, true);       // region 2 reached
  game->setGameFlag(41, false);      // region 3 never
  game->setGameFlag(262 + 3, true);  // B-1 and B-2 due in region 2
  game->setGameFlag(262 + 4, true);
  game->setGameFlag(262 + 7, true);  // C-1 due in region 3
  state->requestNewPlanets(0);
  frames(2);
  ASSERT_EQ(control->active(), state);
  EXPECT_EQ(state->mNewPlanets.count(3), 0u) << "region 3 was never reached";
  ASSERT_EQ(state->mNewPlanets.count(2), 1u);
  EXPECT_EQ(state->mNewPlanets[2].size(), 2u);
  bool faded = false;
  for (int i = 0; i < 300 && control->active(); ++i) {
    // Sampled before every frame, because a substep that comes and goes during the run would not
    // show at its end.
    faded = faded || state->mSubStep == 3 || state->mSubStep == 5;
    frames(1);
  }
  EXPECT_FALSE(control->active()) << "the missing B-1 ends region 2 and the run";
  EXPECT_FALSE(faded) << "the ship's own region needs no camera move";
  // The same indexes 3 and 4, counted from 47 here, stay unset because neither planet was shown.
  EXPECT_FALSE(game->isGameFlag(47 + 3));
  EXPECT_FALSE(game->isGameFlag(47 + 4));
}

TEST(PlanetMapNewPlanets, MediumIndexesMapToTheirRegionsAndNumbers) {
  // The number counts from the region's first index: region 3 starts at 7, so index 10 gives
  // number 3.
  const int32_t rows[][3] = {{0, 1, 0}, {2, 1, 2}, {3, 2, 0}, {10, 3, 3}, {11, 4, 0}, {17, 5, 2}, {19, 6, 1}, {23, 7, 3}};
  for (const auto& r : rows) {
    int32_t region = 0, number = 0;
    ASSERT_TRUE(cEventNewPlanetState::regionOf(r[0], region, number)) << r[0];
    EXPECT_EQ(region, r[1]) << r[0];
    EXPECT_EQ(number, r[2]) << r[0];
  }
  int32_t region = 0, number = 0;
  EXPECT_FALSE(cEventNewPlanetState::regionOf(24, region, number));
  EXPECT_STREQ(cEventNewPlanetState::regionMarker(4), "AreaD");
  EXPECT_STREQ(cEventNewPlanetState::regionMarker(12), "AreaA");
}

}  // namespace
