// The camera-limit areas the middle-area and final-area scripts register
// when they are made, with their bounds taken up from a map of 2400 pixels,
// none without a controller, and area C's fixed frame while its first rush
// runs.
#include <functional>
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvMidACD.h"
#include "game/event_scripts/cEvMidEG.h"
#include "game/event_scripts/cEvOmega_Side.h"
#include "game/events/cEventCamLimitState.h"
#include "tests/game/events/EventStatesFixture.h"

namespace {

using Rect = std::vector<float>;

// Fixture for scripts whose constructors register camera limits. The stage scroll has to be
// running before a script is made, because the bounds are worked out from the map's height at that
// moment.
class MidCamLimits : public EventStatesTest {
 protected:
  // Thirty screens of five 16-pixel rows: 2400 pixels high.
  void tallMap(std::vector<qelscroll::Sequence> sequences = {}) {
    qelscroll::Map m = qelscroll::basicMap(1, 30);
    m.sequences = std::move(sequences);
    m.screenHeight = 5;
    // Each screen is brought to the new size, so the new height must be set first. Added cells
    // repeat the screen's first cell, or 0 if the screen was empty.
    for (auto& screen : m.screens) screen.resize(size_t{m.screenWidth} * m.screenHeight, screen.empty() ? 0 : screen[0]);
    startStageScroll(m);
  }
};

TEST_F(MidCamLimits, EachScriptRegistersItsAreasInOrderFromTheMapsHeight) {
  tallMap();
  const QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
  ASSERT_NE(scroll, nullptr);
  // All the vertical bounds expected below hold for this height alone; another map height would
  // need a new table.
  ASSERT_EQ(scroll->getMapHeight(), 2400.0f);
  boot(0x1000012);
  cEventCamLimitState* limits = control->camLimitState();
  ASSERT_NE(limits, nullptr);
  struct Case {
    const char* what;
    std::function<cTaskEvent*()> make;
    std::vector<std::pair<Rect, Rect>> areas;
  };
  // Each lambda delays construction until its case is reached, since making the script is the very
  // act under test. Rectangles list the limit first and then the trigger, left edge first. A
  // trigger may reach above the map's top, as E3's does with -240.
  const Case cases[] = {
      {"A1", [&] { return new cEvMidA_1(demo); }, {{{0, 0, 2080, 1072}, {1664, 240, 2080, 720}}}},
      {"C3", [&] { return new cEvMidC_3(demo); }, {{{2000, 944, 2576, 1440}, {2000, 944, 2576, 1440}}}},
      {"D1", [&] { return new cEvMidD_1(demo); }, {{{0, 0, 10400, 1312}, {9984, 240, 10400, 720}}}},
      {"D2", [&] { return new cEvMidD_2(demo); }, {{{0, 0, 0, 1344}, {2496, 1200, 2912, 1680}}}},
      {"E3", [&] { return new cEvMidE_3(demo); }, {{{0, 0, 6368, 64}, {5824, -240, 6656, 240}}}},
      {"G1", [&] { return new cEvMidG_1(demo); }, {{{0, 0, 1760, 768}, {1248, 480, 2080, 960}}}},
      {"G3",
       [&] { return new cEvMidG_3(demo); },
       {{{2424, 2624, 2984, 3120}, {2080, 720, 3328, 1200}},
        {{0, 0, 0, 2912}, {1248, 480, 1664, 1440}},
        {{0, 0, 0, 1808}, {1248, -480, 1664, 0}}}},
      {"Grd", [&] { return new cEvMid_Grd(demo); }, {{{0, 0, 2176, 1008}, {1664, 0, 2496, 480}}}},
      {"Omega side",
       [&] { return new cEvOmega_Side(demo); },
       {{{0, 0, 0, 1856}, {7904, 1200, 8320, 1680}},
        {{0, 0, 0, 2048}, {14144, 1440, 14560, 1920}},
        {{17056, 240, 17568, 528}, {17056, 240, 17568, 528}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Constructors add to this shared list, so without clearing it A1's area would still sit at
    // index 0 when C3 is compared.
    limits->mAreas.clear();
    cTaskEvent::SPtr script(c.make());
    // Stops the test on a wrong count, which keeps the indexing below within bounds.
    ASSERT_EQ(limits->mAreas.size(), c.areas.size());
    for (size_t i = 0; i < c.areas.size(); ++i) {
      const cEventCamLimitState::Area& a = limits->mAreas[i];
      EXPECT_EQ(Rect(a.limit.v, a.limit.v + 4), c.areas[i].first) << "area " << i;
      EXPECT_EQ(Rect(a.trigger.v, a.trigger.v + 4), c.areas[i].second) << "area " << i;
    }
  }
}

TEST_F(MidCamLimits, WithoutAControllerNothingIsRegistered) {
  // Both scripts are made before boot and given a null controller, so the list checked afterwards
  // must still be empty.
  cTaskEvent::SPtr script(new cEvMidA_1(nullptr));
  cTaskEvent::SPtr omega(new cEvOmega_Side(nullptr));
  boot(0x1000012);
  EXPECT_TRUE(control->camLimitState()->mAreas.empty());
}

TEST_F(MidCamLimits, TheFinalAreasWarpGateShowsOpenOnceHobbIsMet) {
  const uint32_t open = hashName("Warp_open_A"), closed = hashName("Warp_close_A");
  tallMap({{open, 0, 1, 0, {{0, 4}}}, {closed, 0, 1, 0, {{0, 4}}}});
  QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
  ASSERT_NE(scroll, nullptr);
  boot(0x8000010);
  for (bool met : {false, true}) {
    SCOPED_TRACE(met);
    game->setGameFlag(164, met);
    // The gate is chosen in the constructor, with no frame run afterwards, so the flag has to be
    // set before this line.
    cTaskEvent::SPtr script(new cEvOmega_Side(demo));
    EXPECT_EQ(scroll->isSequencePlaying(open), met);
    EXPECT_EQ(scroll->isSequencePlaying(closed), !met);
    // Both sequences are stopped so that the closed gate from the first pass cannot still be
    // playing when the second pass is checked.
    scroll->stopSequence(open);
    scroll->stopSequence(closed);
  }
}

TEST_F(MidCamLimits, AreaCsRushHoldsItsCameraFrameUntilCleared) {
  boot(0x3000019);
  cTaskEvent::SPtr area(new cEvMidC_1(demo));
  // The script was made without the fixture's boot, so it is registered by hand before events are
  // requested through the demo.
  demo->registEvent(hashName("main"), area.get());
  cEventCamLimitState* limits = control->camLimitState();
  ASSERT_NE(limits, nullptr);
  const float held[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  struct Case {
    bool earlier;
    float left;
  };
  // The first pass has no override, so event 150 sets its own frame with left edge 2080. The
  // second sets 1, 2, 3, 4 beforehand, and event 150 must leave the left edge at 1. Event 151
  // releases the frame in both, which also gives the second pass a clean start.
  for (const Case c : {Case{false, 2080.0f}, Case{true, 1.0f}}) {
    SCOPED_TRACE(c.earlier);
    if (c.earlier) area->setCameraLimit(held);
    EXPECT_FALSE(EvCmdSeq::requestEvent(demo, 150));
    ASSERT_TRUE(limits->mFlags & cEventCamLimitState::kRequested);
    EXPECT_EQ(limits->mLimit.v[0], c.left) << "an override already held is kept";
    EXPECT_FALSE(EvCmdSeq::requestEvent(demo, 151));
    EXPECT_FALSE(limits->mFlags & cEventCamLimitState::kRequested);
  }
}

}  // namespace
