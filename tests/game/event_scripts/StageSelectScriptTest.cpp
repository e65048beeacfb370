// The space map's script as a player meets it: the first talk once the
// ship is there, reported as event 10 for the skip, the closed planet's
// talk, and the arrival talks over their pictures with no fade.
#include "game/event_scripts/cEvStageSelect.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Fixture that gives each case the talk labels its pages are checked against and the three picture
// packages of the arrival talks.
class StageSelect : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_a.tb2", {"A-09", "A-10", "A-11"});
    addTalks("demo_area_b.tb2", {"B-08"});
    addTalks("demo_area_c.tb2", {"C-06-1", "C-06-2"});
    addTalks("demo_area_d.tb2", {"D-01", "D-06"});
    addTalks("demo_area_e.tb2", {"E-08"});
    addTalks("demo_area_f.tb2", {"F-11"});
    // The stem Demo11 becomes Demo11.osb, the name the arrival cases compare with picture().
    for (const char* stem : {"Demo11", "Demo12", "Demo13"})
      addPackage(std::string(stem) + ".osb", menutest::package({{stem, 10, {menutest::standing("picture", 0, 0, 10)}}}));
  }
  // The fixture holds the ship while the game is handed its bare pointer, so a case that sets it
  // as the player takes it back with nullptr at its end.
  QelTSharedPointer<RecordingWork> ship{new RecordingWork};
};

TEST_F(StageSelect, TheFirstTalkWaitsForTheShipAndPlaysOncePerGame) {
  game()->setPlayer(nullptr);
  boot(new cEvStageSelect(demo));
  EXPECT_EQ(untilTalk(30), -1) << "no ship yet";
  game()->setPlayer(ship.get());
  frames(1);
  EXPECT_EQ(demo->mRunningEvent, 10) << "reported right after the start";
  ASSERT_GE(untilTalk(), 0);
  // This skip comes before system flag 9 is set. The talk must still be up two frames later and
  // then be read to its end.
  skip();
  frames(2);
  EXPECT_TRUE(talking()) << "a first playing cannot be skipped";
  EXPECT_EQ(readPages(), (Pages{"A-09"}));
  EXPECT_TRUE(game()->isSystemFlag(9));

  // The next visit: main starts it again and it returns at once.
  demo->endEvents();
  boot(new cEvStageSelect(demo));
  EXPECT_EQ(untilTalk(60), -1);
  EXPECT_FALSE(request(10));

  // Once heard to its end, a replay may be skipped.
  game()->setGameFlag(104, false);
  // Clearing game flag 104 is enough for the request to be accepted again. System flag 9 stays set
  // from the first hearing, and the skip that did nothing then now ends the talk.
  ASSERT_TRUE(request(10));
  ASSERT_GE(untilTalk(), 0);
  skip();
  frames(2);
  EXPECT_FALSE(talking());
  game()->setPlayer(nullptr);
}

TEST_F(StageSelect, TheClosedPlanetsTalkPlaysTheFirstTimeOnly) {
  boot(new cEvStageSelect(demo));
  EXPECT_TRUE(request(11));
  EXPECT_EQ(readPages(), (Pages{"A-10"}));
  EXPECT_TRUE(game()->isSystemFlag(10));
  EXPECT_FALSE(request(11));
}

TEST_F(StageSelect, ArrivalTalksPlayOverTheirPictureWithoutAFadeAndStopTheTune) {
  struct Case {
    int32_t event, gameFlag, systemFlag;
    const char* picture;
    Pages pages;
  };
  // From event 20 up the system flag equals the event number and the game flag is 95 higher, as in
  // 20 and 115; event 12 breaks the pattern with 11 and 106. Event 30 stays last because it leaves
  // the screen dark, which would carry over into a later row.
  const Case cases[] = {
      {12, 106, 11, "Demo12.osb", {"A-11"}}, {20, 115, 20, "Demo12.osb", {"B-08"}},
      {29, 124, 29, "Demo11.osb", {"C-06-1", "C-06-2"}}, {35, 130, 35, "Demo13.osb", {"D-06"}},
      {43, 138, 43, "Demo11.osb", {"E-08"}}, {57, 152, 57, "Demo12.osb", {"F-11"}},
      {30, 125, 30, "", {"D-01"}},
  };
  boot(new cEvStageSelect(demo));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Each row starts the tune anew, since the row before has ended it and the check on getBGM()
    // would otherwise pass by itself.
    mScene->playBGM(0.0f, 0x1234, 0x8000);
    ASSERT_TRUE(request(c.event));
    std::string seen;
    bool faded = false;
    const Pages pages = readPages([&] {
      // The last name seen is kept because the picture may be gone once the pages are read.
      if (!picture().empty()) seen = picture();
      if (talking() && fade()->mState != HudWorkFade::cFade::kClear) faded = true;
    });
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(seen, c.picture);
    EXPECT_EQ(faded, c.event == 30) << "only the talk without a picture is faded";
    EXPECT_TRUE(game()->isGameFlag(c.gameFlag));
    EXPECT_TRUE(game()->isSystemFlag(c.systemFlag));
    EXPECT_NE(mScene->getBGM().first, 0x1234);
    EXPECT_FALSE(request(c.event)) << "once per game";
  }
  EXPECT_NE(fade()->mState, HudWorkFade::cFade::kClear) << "event 30 leaves the screen dark";
}

}  // namespace
