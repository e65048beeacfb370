// Areas C and D as a player meets them: area C's arrival talks answered
// once, boss 3's start demo with its pan and its end demo's item and talk,
// the mid-boss's end demo; area D's scripts answer nothing and keep the
// base boss demos.
#include "game/event_scripts/cEvC.h"
#include "game/event_scripts/cEvD.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Fixture for areas C and D. Only area C's talks are registered, since area D's scripts are
// expected to start none.
class AreaC : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_c.tb2", {"C-01-1", "C-01-2", "C-01-3", "C-02", "C-03", "C-04", "C-05-1", "C-05-2"});
  }
  void appearWhenAsked() {
    if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
  }
};

TEST_F(AreaC, TheArrivalTalksPlayOnceAndAreThenUnanswered) {
  boot(new cEvC_Side(demo));
  EXPECT_TRUE(request(24));
  EXPECT_EQ(readPages(), (Pages{"C-01-1", "C-01-2", "C-01-3"}));
  EXPECT_TRUE(request(25));
  EXPECT_EQ(readPages(), (Pages{"C-02"}));
  // Each talk leaves two marks: a game flag, 119 or 120, and a system flag with the event's own
  // number.
  for (int32_t f : {119, 120}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
  for (int32_t f : {24, 25}) EXPECT_TRUE(game()->isSystemFlag(f)) << f;
  EXPECT_FALSE(request(24));
  EXPECT_FALSE(request(25));
}

// The first fight goes through pan, appearance, removal and talk in that order. The second runs on
// the same booted area, so it meets the flags the first one set.
TEST_F(AreaC, BossThreesStartDemoPansTalksOnceAndRemovesTheTarget) {
  cEvC_Side* area = boot(new cEvC_Side(demo));
  demo->startBossStartDemo(cEvC_Side::kBossId);
  EXPECT_TRUE(demo->checkFlagBit(15));
  EXPECT_EQ(demo->mRunningEvent, 27);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 100, "the boss's turn"));
  ASSERT_NE(area->cameraTarget(), nullptr);
  EXPECT_EQ(area->cameraTarget()->mActionHash, hashName("coActionMove"));
  // Taken while the area still has its link; the removal starts as soon as bit 12 is answered.
  QelTWeakPointer<QelObject> held(area->cameraTarget());
  // Answered by hand rather than from a callback, so the target can be checked in the two frames
  // between the appearance and the end of the talk.
  demo->setFlagBit(12, true);
  frames(2);
  if (auto* t = static_cast<cGmkWorkBs03CameraTarget*>(held.get()))
    EXPECT_EQ(t->mActionHash, hashName("coActionRemove")) << "removed once the boss has appeared";
  EXPECT_EQ(readPages(), (Pages{"C-04"}));
  EXPECT_TRUE(demo->checkFlagBit(9));
  EXPECT_TRUE(game()->isSystemFlag(27));

  // The second fight: the appearance only.
  demo->setFlagBit(9, false);
  demo->setFlagBit(12, false);
  // Word 0 holds system flags 0 to 31, so this also wipes flag 27 from the first fight. The talk
  // must stay away all the same, which shows that it does not depend on that flag.
  game()->mSystemFlags[0] = 0;
  demo->startBossStartDemo(cEvC_Side::kBossId);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 50, "the boss's turn"));
  demo->setFlagBit(12, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "the start demo's end"));
  EXPECT_FALSE(talking());
}

// Both runs of a case share one booted area, so the second meets the flags of the first: no pages,
// but the same tune and the same finishing bit.
TEST_F(AreaC, TheEndDemosGiveTheItemEachTimeAndTheTalkOnce) {
  struct Case {
    bool top;
    int32_t boss, event;
    Pages first;
  };
  for (const Case& c : {Case{false, 30, 28, {"C-05-1", "C-05-2"}}, Case{true, 12, 26, {"C-03"}}}) {
    SCOPED_TRACE(c.boss);
    if (c.top)
      boot(new cEvC_Top(demo));
    else
      boot(new cEvC_Side(demo));
    for (int run = 0; run < 2; ++run) {
      demo->setFlagBit(11, false);
      demo->startBossEndDemo(c.boss);
      EXPECT_EQ(demo->mRunningEvent, c.event);
      // The callback is empty because an end demo has no appearance to answer. Reading also
      // carries the demo to its end, which is why bit 11 can be checked straight after.
      EXPECT_EQ(readPages([&] {}), run == 0 ? c.first : Pages{});
      EXPECT_TRUE(demo->checkFlagBit(11));
      EXPECT_EQ(mScene->getBGM().first, int32_t(cTaskEvent::kBossEndBGM)) << "the tune plays each time";
    }
    EXPECT_TRUE(game()->isSystemFlag(c.event));
    demo->endEvents();
    frames(2);
  }
  // Checked after both cases: the flags gathered from the side and the top view must outlast the
  // change of area.
  for (int32_t f : {121, 313, 123, 250}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
}

TEST_F(AreaC, OtherBossesAndAreaDGetTheBaseDemos) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The conditional operator needs one common type, and pointers to different classes derived
    // from one base do not convert to each other, hence the casts.
    cTaskEvent* area = i == 0 ? static_cast<cTaskEvent*>(new cEvC_Side(demo))
                     : i == 1 ? static_cast<cTaskEvent*>(new cEvD_Side(demo))
                              : static_cast<cTaskEvent*>(new cEvD_Top(demo));
    boot(area);
    for (int32_t n : {0, 13, 26, 30, 35}) {
      // Fresh arguments for each number, so a started mark from one notice cannot show up in the
      // next. Numbers 24 and 25 are not in the list, because area C's side view does answer those.
      cEventNoticeArgs args{0, n};
      area->dispatchNotice(7, &args);
      EXPECT_FALSE(args.started) << n;
    }
    demo->setFlagBit(9, false);
    demo->startBossStartDemo(31);
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 50, "the base start demo"));
    demo->setFlagBit(12, true);
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "its end"));
    demo->setFlagBit(12, false);
    // Bit 15 is what boss 3's own start demo raises. That it stays down shows the base demo ran
    // instead.
    EXPECT_FALSE(demo->checkFlagBit(15));
    demo->endEvents();
    frames(2);
  }
  EXPECT_STREQ(cEvD_Top(nullptr).getEventName(), "Area D Top");
}

}  // namespace
