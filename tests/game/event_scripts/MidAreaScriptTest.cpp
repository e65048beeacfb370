// The middle areas' scripts as a player meets them: the reward items of
// cleared rushes, the demo-flag bits the mid-boss fights hold, the meetings with the rivals and their
// skips, the guardian's second fight, and the branch after boss 06.
#include <bit>
#include <cstring>

#include "game/event_scripts/cEvMidACD.h"
#include "game/event_scripts/cEvMidEG.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Fixture that plays one middle-area script at a time against a made-up save. A test boots a
// script, asks the demo for a boss demo or an event, lets read or runUntil advance it, and then
// checks flags, pages and recorded commands. Demo-flag bits carry the handshake: bit 8 marks the
// boss's turn, bit 12 is the answer given to it, bit 9 marks the end of a start demo and bit 11
// the end of an end demo. Tests that loop over cases share one demo, so leftovers must be cleared
// between cases.
class MidArea : public ScriptTest {
 protected:
  // The labels added here double as the page texts that the tests expect, so a test that reads
  // another talk needs its label added to the right table first.
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_d.tb2", {"D-02", "D-03-1", "D-03-1-SE", "D-03-2", "D-03-3", "D-03-4", "D-04", "D-05"});
    addTalks("demo_area_e.tb2", {"E-06", "E-07"});
    addTalks("demo_area_g.tb2", {"G-01", "G-02-1", "G-02-2", "G-03-1", "G-03-2", "G-04-1", "G-04-2", "G-05",
                                 "G-06-1", "G-06-2"});
    addTalks("txt_item_get.tb2", {"MAP_G-01"});
    for (const char* stem : {"Demo13", "Demo21"})
      addPackage(std::string(stem) + ".osb", menutest::package({{stem, 10, {menutest::standing("picture", 0, 0, 10)}}}));
    // The entry inside this package is named Demo11 and not after its own file, unlike the two
    // packages above, so it cannot join their loop.
    addPackage("Demo36.osb", menutest::package({{"Demo11", 10, {menutest::standing("picture", 0, 0, 10)}}}));
  }
  // Reads the pages, answering the boss's turn and the popup.
  Pages read(bool* popupSeen = nullptr, int32_t skipOn = -1) {
    // The callback plays both the player and the boss while the pages are collected. It holds no
    // state of its own beyond popupSeen and skipLabel, so one read can deal with a popup, a boss's
    // turn and a skip in whatever order they come.
    return readPages([&] {
      if (seq->getPopup()) {
        if (popupSeen) *popupSeen = true;
        tap(kDecide);
      }
      // Bit 12 is set just when it is still clear, so one turn of the boss gets one answer.
      if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
      // skipOn is merely a switch: any value from 0 up allows a skip, and skipLabel picks the talk
      // during which it is pressed. Resetting the label afterwards keeps the skip to a single
      // press per read, so a test must set skipLabel again before its next skipping read.
      if (skipOn >= 0 && shownTalk().find(skipLabel) != std::string::npos) {
        skip();
        skipLabel = "\x01";
      }
    });
  }
  // Marks an event as already viewed. The flags are packed 32 to a word: flag 61 is bit 29 of word
  // 1. The index is not checked, so it must lie within the array.
  void seen(int32_t systemFlag) { game()->mSystemFlags[systemFlag / 32] |= 1u << (systemFlag % 32); }
  // Puts the save and the listed demo bits back to a blank start. Call it before setting up a
  // case's own flags, since it wipes all game and system flags.
  void freshSave() {
    std::memset(game()->mGameFlags, 0, sizeof game()->mGameFlags);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    for (int32_t bit : {2, 3, 4, 9, 11, 12, 15, 16, 17, 18, 19}) demo->setFlagBit(bit, false);
  }
  RecordingWork* work(const char* name) {
    // The list keeps a counted reference, so the returned raw pointer stays usable at least until
    // works is cleared or the fixture ends.
    works.emplace_back(new RecordingWork);
    demo->registWork(hashName(name), works.back().get());
    return works.back().get();
  }
  std::string skipLabel = "\x01";
  std::vector<QelTSharedPointer<RecordingWork>> works;
};

// The link is weak, so the tests read a null result as "no item lies there".
cItmWork00* itemOf(const QelTWeakPointer<QelObject>& link) { return cItmWork00::dtiCast(link.get()); }

TEST_F(MidArea, ARushRewardDropsOnceWhileItLiesAndNeverAfterItsCollection) {
  struct Case {
    const char* what;
    int32_t event;
    cEvRushItem item;
  };
  const Case cases[] = {{"C4", 152, cEvMidC_4::kItem},
                        {"D1 tank", 153, cEvMidD_1::kTankItem},
                        {"D1 map", 154, cEvMidD_1::kMapItem},
                        {"E1", 155, cEvMidE_1::kItem}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshSave();
    QelTWeakPointer<QelObject>* link = nullptr;
    // The link is the script's own member, so the test sees exactly what the script tracks. Area D
    // keeps two: event 153 maps to mItems[0] and event 154 to mItems[1].
    if (c.event == 152) link = &boot(new cEvMidC_4(demo))->mItem;
    else if (c.event == 155) link = &boot(new cEvMidE_1(demo))->mItem;
    else link = &boot(new cEvMidD_1(demo))->mItems[c.event - 153];
    EXPECT_FALSE(request(c.event)) << "answers 1: no running event is recorded";
    EXPECT_EQ(demo->mRunningEvent, EvCmdSeq::cDemo::kNoEvent);
    frames(1);
    cItmWork00* first = itemOf(*link);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mObjController.mPosition.x, c.item.x);
    EXPECT_EQ(first->mObjController.mPosition.y, c.item.y);
    request(c.event);
    frames(1);
    EXPECT_EQ(itemOf(*link), first) << "no second item while the first lies there";
    // The item has to be gone before the next request. Otherwise the old item would still fill the
    // link, and a null link could not show that the got flag stopped the drop.
    first->setKill(true);
    frames(2);
    game()->setGameFlag(c.item.gotFlag, true);
    request(c.event);
    frames(1);
    EXPECT_EQ(itemOf(*link), nullptr) << "collected: nothing drops";
    // Clearing the flag again shows that the flag alone blocks the drop, not the fact that an item
    // was dropped earlier.
    game()->setGameFlag(c.item.gotFlag, false);
    request(c.event);
    frames(1);
    EXPECT_NE(itemOf(*link), nullptr) << "vanished and not collected: it drops again";
    demo->endEvents();
    frames(2);
  }
}

TEST_F(MidArea, AGotFlagOutsideTheGameFlagsDropsNothing) {
  cEvMidC_4* area = boot(new cEvMidC_4(demo));
  QelTWeakPointer<QelObject> link;
  // These are the nearest values outside the valid range on either side: valid flags run from 0 to
  // kGameFlagCount - 1.
  for (int32_t flag : {-1, cGameManager::kGameFlagCount}) {
    dropRushItem(*area, link, {100.0f, 100.0f, 15, 0, flag});
    EXPECT_EQ(link.get(), nullptr) << flag;
  }
}

TEST_F(MidArea, MidBossFightsHoldTheirDemoFlagBitAndTheA02EndDemosPlayNoBossTune) {
  struct Case {
    int row;  // which script
    int32_t boss, bit;
  };
  // The bit belongs to the boss and not to the script: row 3 uses bits 15, 17 and 16 for bosses
  // 26, 28 and 35. A bit may be reused by another script, as 15 is by rows 0, 3 and 4.
  const Case cases[] = {{0, 4, 15}, {1, 37, 16}, {2, 20, 18}, {3, 26, 15}, {3, 28, 17}, {3, 35, 16},
                        {4, 29, 17}, {4, 31, 16}, {4, 38, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " boss " << c.boss);
    freshSave();
    switch (c.row) {
      case 0: boot(new cEvMidA_1(demo)); break;
      case 1: boot(new cEvMidC_3(demo)); break;
      case 2: boot(new cEvMidD_1(demo)); break;
      case 3: boot(new cEvMidG_2(demo)); break;
      default: boot(new cEvMidG_3(demo)); break;
    }
    demo->startBossStartDemo(c.boss);
    EXPECT_TRUE(demo->checkFlagBit(c.bit));
    // No boss object takes part, so the condition itself answers the boss's turn while it waits
    // for bit 9.
    ASSERT_TRUE(mEngine->runUntil([&] {
      if (demo->checkFlagBit(8)) demo->setFlagBit(12, true);
      return demo->checkFlagBit(9);
    }, 200, "the start demo's end"));
    EXPECT_TRUE(demo->checkFlagBit(c.bit)) << "held for the fight";
    // Silences the fight's music first, so that the tune read below is one started by the end
    // demo.
    mScene->stopBGM(0.0f);
    demo->startBossEndDemo(c.boss);
    // No frame has run since the call, so the bit must be released by startBossEndDemo itself and
    // not by a later step of the demo.
    EXPECT_FALSE(demo->checkFlagBit(c.bit));
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(11); }, 200, "the end demo's end"));
    if (c.boss == 4 || c.boss == 20)
      EXPECT_NE(mScene->getBGM().first, int32_t(cTaskEvent::kBossEndBGM)) << "the map's own tune, not the boss end";
    demo->endEvents();
    frames(2);
  }
}

TEST_F(MidArea, TheRivalsFirstMeetingCannotBeSkippedUntilSeenAndTheSecondFightShowsOnlyTheBoss) {
  RecordingWork* castell = work("Castell");
  boot(new cEvMidD_2(demo));
  demo->startBossStartDemo(cEvMidD_2::kBossId);
  EXPECT_EQ(demo->mRunningEvent, 33);
  skipLabel = "D-04";
  EXPECT_EQ(read(nullptr, 0), (Pages{"D-04"})) << "a skip before one full viewing is refused";
  // The system flag has the same number as the event, 33. It records a viewing across saves, while
  // game flag 128 belongs to the current save.
  EXPECT_TRUE(game()->isSystemFlag(33));
  ASSERT_FALSE(castell->log.empty());
  EXPECT_EQ(castell->log[0].command, 7);
  EXPECT_EQ(castell->log[0].a, 0u);

  // After one viewing (game flag 128 cleared as on a new save).
  game()->setGameFlag(128, false);
  demo->setFlagBit(9, false);
  demo->startBossStartDemo(cEvMidD_2::kBossId);
  skipLabel = "D-04";
  // The pages are ignored because a skip may cut the text at any point; what counts is that the
  // demo still reaches its end bit.
  read(nullptr, 0);
  EXPECT_TRUE(demo->checkFlagBit(9));

  // The second fight: appearance only, and the end demo returns at once.
  demo->setFlagBit(9, false);
  castell->log.clear();
  // Game flag 128 is left alone this time, so the script treats the meeting as already held in
  // this save.
  demo->startBossStartDemo(cEvMidD_2::kBossId);
  EXPECT_EQ(read(), Pages{});
  EXPECT_TRUE(castell->log.empty());
  // With game flag 129 set, the end demo finishes within two frames, and system flag 34 stays
  // clear because a shortened demo is no viewing.
  game()->setGameFlag(129, true);
  demo->startBossEndDemo(cEvMidD_2::kBossId);
  EXPECT_EQ(demo->mRunningEvent, 34);
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(11));
  EXPECT_FALSE(game()->isSystemFlag(34));
}

TEST_F(MidArea, TheRivalsEndDemoHidesItAndASkipLeavesOutOnlyTheSecondTalk) {
  struct Case {
    bool castell;
    bool skipped;
    Pages pages;
  };
  const Case cases[] = {{false, false, {"G-02-1", "G-02-2"}},
                        {false, true, {"G-02-1"}},
                        {true, false, {"G-04-1", "G-04-2"}},
                        {true, true, {"G-04-1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.castell ? "Castell" : "SORRIM") << " skipped " << c.skipped);
    freshSave();
    // Drops the previous case's recorder, so log[0] and log.back() below speak of this case alone.
    works.clear();
    RecordingWork* rival = work(c.castell ? "Castell" : "SORRIM");
    const int32_t boss = c.castell ? cEvMidG_3::kBossId : cEvMidG_1::kBossId;
    const int32_t systemFlag = c.castell ? 61 : 59;
    if (c.castell) boot(new cEvMidG_3(demo));
    else boot(new cEvMidG_1(demo));
    // Must come before the demo starts, as a skip is refused for an event that has not been
    // viewed.
    if (c.skipped) seen(systemFlag);
    demo->startBossEndDemo(boss);
    skipLabel = c.castell ? "G-04-1" : "G-02-1";
    const Pages pages = read(nullptr, c.skipped ? 0 : -1);
    ASSERT_EQ(pages.size(), c.pages.size());
    // With position 0, rfind can match at the very start only, so this is a prefix test: a page
    // cut to "G-0" passes against "G-02-1".
    EXPECT_EQ(c.pages[0].rfind(pages[0], 0), 0u) << "the first talk, cut short by the skip";
    if (!c.skipped) EXPECT_EQ(pages, c.pages);
    EXPECT_TRUE(game()->isGameFlag(c.castell ? 285 : 283));
    EXPECT_TRUE(game()->isSystemFlag(systemFlag));
    EXPECT_TRUE(demo->checkFlagBit(11));
    ASSERT_GE(rival->log.size(), 3u);
    EXPECT_EQ(rival->log.back().command, 5) << "the hide batch still runs";
    EXPECT_EQ(rival->log.back().a, 0u);
    // Arguments are recorded as raw 32-bit words. A position has to be turned back into a float:
    // 0x44B60000 reads as 1456.
    EXPECT_EQ(std::bit_cast<float>(rival->log[0].a), c.castell ? 1456.0f : 1550.0f);
    demo->endEvents();
    frames(2);
  }
}

TEST_F(MidArea, TheGuardiansSecondDefeatPlacesBothAndEndsWithoutTalkOrMap) {
  RecordingWork* sorrim = work("SORRIM");
  boot(new cEvMid_Grd(demo));
  game()->setGameFlag(127, true);
  // No start demo runs in this test, so the bit that a fight would hold is set by hand to show
  // that the end demo releases it.
  demo->setFlagBit(15, true);
  demo->startBossEndDemo(cEvMid_Grd::kBossId);
  EXPECT_FALSE(demo->checkFlagBit(15));
  bool popup = false;
  EXPECT_EQ(read(&popup), Pages{});
  EXPECT_FALSE(popup);
  ASSERT_EQ(sorrim->log.size(), 2u);
  EXPECT_EQ(std::bit_cast<float>(sorrim->log[0].a), 1950.0f);
  EXPECT_FALSE(game()->isSystemFlag(32));
  EXPECT_TRUE(demo->checkFlagBit(3));
  EXPECT_TRUE(demo->checkFlagBit(11));

  // The first defeat plays the talks and the map's popup.
  game()->setGameFlag(127, false);
  // Bit 11 is still set from the second defeat and would make this demo look finished from the
  // outset.
  demo->setFlagBit(11, false);
  demo->startBossEndDemo(cEvMid_Grd::kBossId);
  EXPECT_EQ(read(&popup), (Pages{"D-03-1", "D-03-1-SE", "D-03-2", "D-03-3", "D-03-4"}));
  EXPECT_TRUE(popup);
  EXPECT_TRUE(game()->isGameFlag(282));
  EXPECT_TRUE(game()->isSystemFlag(32));
}

TEST_F(MidArea, BossSixsEndDemoGoesOnToTheFinalAreaOnlyWithAllThreeFlags) {
  cEvMidG_4* area = boot(new cEvMidG_4(demo));
  for (int state = 0; state < 8; ++state) {
    SCOPED_TRACE(state);
    freshSave();
    // The three low bits of state become flags 296 to 298. State 5 is binary 101, so 296 and 298
    // are set, 297 is clear, and the demo must take the bit 2 branch; state 7 alone leads to bit
    // 4.
    for (int i = 0; i < 3; ++i) game()->setGameFlag(296 + i, (state >> i) & 1);
    // Seen before: the demo returns at once and the branch still runs.
    game()->setGameFlag(158, true);
    area->startBossEndDemo(cEvMidG_4::kBossId);
    frames(2);
    EXPECT_TRUE(demo->checkFlagBit(11));
    EXPECT_EQ(demo->checkFlagBit(4), state == 7);
    EXPECT_EQ(demo->checkFlagBit(2), state != 7);
    EXPECT_EQ(game()->isSystemFlag(63), state == 7);
  }
  freshSave();
  demo->startBossEndDemo(cEvMidG_4::kBossId);
  EXPECT_EQ(read(), (Pages{"G-06-1", "G-06-2"}));
  EXPECT_EQ(picture(), "");
  EXPECT_TRUE(demo->checkFlagBit(2));
}

TEST_F(MidArea, TheBossTalksPlayOnceAndLaterFightsShowOnlyTheBoss) {
  struct Case {
    int row;
    int32_t boss, event;
    Pages pages;
  };
  const Case cases[] = {{0, 21, 41, {"E-06"}}, {1, 17, 58, {"G-01"}}, {2, 36, 62, {"G-05"}}, {3, 11, 31, {"D-02"}},
                        {4, 27, 60, {"G-03-1", "G-03-2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss);
    freshSave();
    switch (c.row) {
      case 0: boot(new cEvMidE_3(demo)); break;
      case 1: boot(new cEvMidG_1(demo)); break;
      case 2: boot(new cEvMidG_4(demo)); break;
      case 3: boot(new cEvMid_Grd(demo)); break;
      default: boot(new cEvMidG_3(demo)); break;
    }
    // Both runs share one save. The first plays the talk and leaves its mark, so the second must
    // show no pages yet still reach bit 9.
    for (int run = 0; run < 2; ++run) {
      demo->setFlagBit(9, false);
      demo->startBossStartDemo(c.boss);
      EXPECT_EQ(demo->mRunningEvent, c.event);
      EXPECT_EQ(read(), run == 0 ? c.pages : Pages{}) << "run " << run;
      EXPECT_TRUE(demo->checkFlagBit(9));
    }
    EXPECT_TRUE(game()->isSystemFlag(c.event));
    demo->endEvents();
    frames(2);
  }
}

TEST_F(MidArea, TheBossThreeRematchRemovesItsCameraTargetOnlyWhileItLives) {
  cEvMidG_2* area = boot(new cEvMidG_2(demo));
  for (bool goneFirst : {false, true}) {
    SCOPED_TRACE(goneFirst);
    demo->setFlagBit(9, false);
    demo->setFlagBit(12, false);
    demo->startBossStartDemo(cEvMidG_2::kBs03Id);
    // Stops while the demo waits for the boss, the moment at which the camera target exists and
    // can be inspected.
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 100, "the boss's turn"));
    auto* target = static_cast<cGmkWorkBs03CameraTarget*>(area->mCameraTarget.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->mActionHash, hashName("coActionMoveBs03_2nd"));
    // A separate weak link, so the target can be followed whatever the script does with its own
    // link.
    QelTWeakPointer<QelObject> held(target);
    if (goneFirst) {
      target->setKill(true);
      frames(2);
      ASSERT_EQ(held.get(), nullptr);
    }
    demo->setFlagBit(12, true);
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "the start demo's end"));
    // When the target was killed early, held is null, and reaching bit 9 without it is the whole
    // check for that pass.
    if (auto* t = static_cast<cGmkWorkBs03CameraTarget*>(held.get()))
      EXPECT_EQ(t->mActionHash, hashName("coActionRemove"));
  }
}

TEST_F(MidArea, EventsTheScriptsDoNotKnowAreUnansweredAndE2KeepsTheBaseDemos) {
  cEvMidE_2* area = boot(new cEvMidE_2(demo));
  // Event 155 belongs to E1, as the reward test shows, so this also proves that E2 does not answer
  // for its neighbour.
  for (int32_t n : {0, 150, 155, 158}) {
    cEventNoticeArgs args{0, n};
    area->dispatchNotice(7, &args);
    EXPECT_FALSE(args.started) << n;
  }
  // Boss 21 has a talk in E3. Through E2 the same number must run without any talk and without
  // holding bit 15.
  demo->startBossStartDemo(21);
  ASSERT_TRUE(mEngine->runUntil([&] {
    if (demo->checkFlagBit(8)) demo->setFlagBit(12, true);
    return demo->checkFlagBit(9);
  }, 200, "the base start demo's end"));
  EXPECT_FALSE(talking());
  EXPECT_FALSE(demo->checkFlagBit(15));
}

}  // namespace
