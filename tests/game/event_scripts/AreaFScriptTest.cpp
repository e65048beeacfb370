// Area F's scripts as a player meets them: the side view's regions, the
// crack demo with its two skip paths, the mid-boss's end demo, and the top
// view's one-at-a-time item drops and boss 5's demos.
#include <bit>

#include "game/event_scripts/cEvF_Side.h"
#include "game/event_scripts/cEvF_Top.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Needs no engine, as the region test is a plain function of two coordinates. The points sit on
// borders and just beyond them.
TEST(AreaFRegions, TheElevenRegionsHoldTheirBordersAndNothingBetween) {
  struct Case {
    float x, y;
    bool inside;
  };
  // Borders belong to a region: (768, 960) and (2736, 2880) are inside, while 767.9 across or
  // 2880.1 down is already out.
  const Case cases[] = {
      {768, 960, true},     {2736, 2880, true},   {767.9f, 1000, false}, {1000, 2880.1f, false},
      {3000, 1520, true},   {3000, 1521, false},  {3500, 1400, true},    {3500, 1327, false},
      {4100, 1712, true},   {4000, 1800, false},  {4144, 832, true},     {4100, 840, false},
      {6624, 736, true},    {6625, 900, false},   {5504, 1616, true},    {5503, 1600, false},
      {5560, 1600, true},   {0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInAreaFRegion(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

class AreaF : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_f.tb2", {"F-01", "F-02-1", "F-02-2", "F-02-3", "F-03", "F-04", "F-05-1", "F-05-2", "F-05-3",
                                 "F-05-4", "F-05-5", "F-06", "F-07-1", "F-07-2", "F-07-3", "F-08", "F-09", "F-10"});
    addTalks("txt_item_get.tb2", {"KEY_05", "KEY_12", "FA-BLAST"});
    for (const char* stem : {"Demo23", "Demo24", "Demo25"})
      addPackage(std::string(stem) + ".osb", menutest::package({{stem, 10, {menutest::standing("picture", 0, 0, 10)}}}));
  }
  // The crack's stand-in, which keeps what it is sent.
  RecordingWork* crack() {
    // Made and registered on the first call, then reused. After mCrack is reset, the next call
    // registers a new one with an empty log.
    if (!mCrack) {
      mCrack = new RecordingWork;
      demo->registWork(hashName(cEvF_Side::kCrack), mCrack.get());
    }
    return mCrack.get();
  }
  // Gives the values sent to the crack in order and leaves out other commands. It reads mCrack
  // directly, so crack() must have been called before.
  std::vector<uint32_t> crackValues() const {
    std::vector<uint32_t> v;
    for (const RecordingWork::Message& m : mCrack->log)
      if (m.command == cEvF_Side::kCrackCommand) v.push_back(m.a);
    return v;
  }
  Pages read(bool* popupSeen = nullptr) {
    return readPages([&] {
      if (seq->getPopup()) {
        // Only ever set to true, so the caller has to start it at false. A null pointer means the
        // caller does not care.
        if (popupSeen) *popupSeen = true;
        tap(kDecide);
      }
      if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
    });
  }
  // Marks a demo as seen by writing the packed bit itself: flag 48 is bit 16 of word 1.
  void seen(int32_t systemFlag) { game()->mSystemFlags[systemFlag / 32] |= 1u << (systemFlag % 32); }
  QelTSharedPointer<RecordingWork> mCrack;
};

TEST_F(AreaF, TheCrackDemoOpensTheCrackOnceAndEndsWithItsKey) {
  cEvF_Side* area = boot(new cEvF_Side(demo));
  // The value the script holds before any event has run; the demo below replaces it with its own
  // number.
  EXPECT_EQ(area->mCurrentEvent, 159);
  crack();
  ASSERT_TRUE(request(48));
  bool popup = false;
  EXPECT_EQ(read(&popup), (Pages{"F-02-1", "F-02-2", "F-02-3"}));
  EXPECT_TRUE(popup);
  EXPECT_EQ(area->mCurrentEvent, 48);
  // Value 1 starts the opening and value 2 is the final state. A normal run sends just the 1,
  // since a 2 on top would mean that the fallback ran as well.
  EXPECT_EQ(crackValues(), (std::vector<uint32_t>{1})) << "the queued start; bit 18 then spares the fallback";
  for (int32_t f : {143, 252}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
  EXPECT_TRUE(game()->isSystemFlag(48));
  EXPECT_FALSE(request(48));
}

// The three cases cross two things: what the talk window reports when the skip is pressed, and
// whether system flag 48 allows the skip.
TEST_F(AreaF, ASkipDuringTheCrackTalkSendsTheFinalStateByTheWindowsState) {
  struct Case {
    int32_t windowValue;
    bool allowed;  // system flag 48 set
  };
  for (const Case c : {Case{2, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << "window " << c.windowValue << " allowed " << c.allowed);
    cEvF_Side* area = boot(new cEvF_Side(demo));
    mCrack.reset();
    crack();
    // The demo sets flag 143 itself and is refused once it has run, so every round has to clear
    // it.
    game()->setGameFlag(143, false);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    if (c.allowed) seen(48);
    ASSERT_TRUE(request(48));
    ASSERT_TRUE(mEngine->runUntil([&] { return seq->getTalkWindowValue() == c.windowValue; }, 400, "the window state"));
    skip();
    // This holds for the refused skip too: at window value 2 the crack goes to its final state
    // although the talk carries on.
    if (c.windowValue == 2)
      EXPECT_EQ(crackValues(), (std::vector<uint32_t>{2})) << "sent at once";
    EXPECT_TRUE(demo->checkFlagBit(cEvF_Side::kCrackBit));
    bool popup = false;
    const Pages pages = read(&popup);
    EXPECT_TRUE(popup) << "the key message follows";
    if (c.allowed) {
      EXPECT_EQ(crackValues(), (std::vector<uint32_t>{2})) << "no fallback: bit 18 marks it handled";
      // The skip may fall before or after the first page counts as read, so none or one page is
      // accepted, but never the full talk.
      EXPECT_TRUE(pages.empty() || pages.size() == 1u);
    } else {
      EXPECT_EQ(pages, (Pages{"F-02-1", "F-02-2", "F-02-3"})) << "refused: the talk goes on";
    }
    EXPECT_TRUE(game()->isSystemFlag(48));
    EXPECT_FALSE(area->isBusy());
    demo->endEvents();
    frames(2);
  }
}

// The watcher coroutine is started by itself, without the demo around it, to show what it does
// when there is no talk to wait for.
TEST_F(AreaF, TheSkipWatcherNeverLeavesTheCrackHalfOpen) {
  cEvF_Side* area = boot(new cEvF_Side(demo));
  crack();
  // No talk at all: the window reads 0 at once.
  area->startCoroutine(&cEvF_Side::coDemoF02Skip, nullptr, 31);
  frames(2);
  EXPECT_EQ(crackValues(), (std::vector<uint32_t>{2}));
  // Five more frames give a watcher that kept running the time to send the value again.
  frames(5);
  EXPECT_EQ(crackValues(), (std::vector<uint32_t>{2})) << "sent once";
}

// The pads' switch must be cleared within the first frame, long before the talk; the placements
// are checked when the talk opens.
TEST_F(AreaF, TheMidBossEndDemoPlacesBothAndClearsThePadsSwitch) {
  QelTSharedPointer<RecordingWork> player(new RecordingWork), pellit(new RecordingWork);
  game()->setPlayer(player.get());
  cEvF_Side* area = boot(new cEvF_Side(demo));
  demo->registWork(hashName("MBS_PELLIT"), pellit.get());
  // The shared parameters exist once the side view is booted. The check comes first because the
  // next line writes through the pointer.
  cGmkWork17_01ShareParams* pads = cGmkWork17_01ShareParams::get();
  ASSERT_NE(pads, nullptr);
  pads->mSummoned = 1;
  demo->startBossEndDemo(cEvF_Side::kMidBossId);
  EXPECT_FALSE(demo->checkFlagBit(15));
  EXPECT_EQ(demo->mRunningEvent, 51);
  frames(1);
  EXPECT_EQ(pads->mSummoned, 0);
  ASSERT_GE(untilTalk(500), 0);
  ASSERT_EQ(player->log.size(), 2u);
  EXPECT_EQ(std::bit_cast<float>(player->log[0].a), 3200.0f);
  EXPECT_EQ(std::bit_cast<float>(player->log[0].b), 752.0f);
  EXPECT_EQ(player->log[1].a, 0u) << "facing left";
  // Pellit is placed like the player, with a position and a facing. At 3048 it faces right (1) and
  // the player at 3200 faces left (0), so they look at each other across 152 units.
  ASSERT_EQ(pellit->log.size(), 2u);
  EXPECT_EQ(std::bit_cast<float>(pellit->log[0].a), 3048.0f);
  EXPECT_EQ(pellit->log[1].a, 1u);
  EXPECT_EQ(area->mCurrentEvent, 51);
  bool popup = false;
  EXPECT_EQ(read(&popup), (Pages{"F-05-1", "F-05-2", "F-05-3", "F-05-4", "F-05-5"}));
  EXPECT_TRUE(popup);
  EXPECT_TRUE(game()->isSystemFlag(51));
  game()->setPlayer(nullptr);
}

// Flag 146 opens event 54. Flag 149 opens 55 until 295 is set; from then on 56 takes over, until
// 151 closes it.
TEST_F(AreaF, TheTalkChainAnswersByItsFlags) {
  boot(new cEvF_Side(demo));
  struct Case {
    std::vector<int32_t> flags;
    int32_t event;
    bool answered;
  };
  const Case cases[] = {{{}, 54, false}, {{146}, 54, true}, {{149}, 55, true}, {{149, 295}, 55, false},
                        {{149}, 56, false}, {{149, 295}, 56, true}, {{149, 295, 151}, 56, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    std::memset(game()->mGameFlags, 0, sizeof game()->mGameFlags);
    for (int32_t f : c.flags) game()->setGameFlag(f, true);
    EXPECT_EQ(request(c.event), c.answered);
    // Plays the talk to its end, so the next case does not ask for an event while one is still
    // running.
    if (c.answered) read();
    if (c.answered && c.event == 56) EXPECT_TRUE(game()->isGameFlag(298));
  }
}

// Item slot 0 belongs to event 156 and slot 1 to event 157. The true from request only says that
// the event was answered; whether an item fell is read from the slot a frame later.
TEST_F(AreaF, TheTopViewDropsOneItemAtATime) {
  cEvF_Top* area = boot(new cEvF_Top(demo));
  EXPECT_NE(area->mIceFloor.get(), nullptr);
  ASSERT_TRUE(request(156));
  frames(1);
  cItmWork00* first = area->droppedItemOf(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mObjController.mPosition.x, 1040.0f);
  EXPECT_TRUE(request(156)) << "answered, but nothing is dropped while the first lies there";
  frames(1);
  EXPECT_EQ(area->droppedItemOf(0), first);
  // The item is only marked for removal here, and the script's link to it is empty after the next
  // frames.
  first->setKill(true);
  frames(2);
  EXPECT_EQ(area->droppedItemOf(0), nullptr);
  request(156);
  frames(1);
  // Checked only for being there: a new item may be given the old one's address, so comparing
  // pointers would prove nothing.
  EXPECT_NE(area->droppedItemOf(0), nullptr) << "gone: a new one";
  game()->setGameFlag(323, true);
  request(157);
  frames(1);
  EXPECT_EQ(area->droppedItemOf(1), nullptr) << "flag 323 stops event 157";
}

// Here the boss appears before the talk, and the demo waits at bit 8 for the answer.
TEST_F(AreaF, BossFiveAppearsBeforeItsTalk) {
  boot(new cEvF_Top(demo));
  demo->startBossStartDemo(cEvF_Top::kBossId);
  EXPECT_TRUE(demo->checkFlagBit(18));
  // The wait ends on whichever comes first, the call for the boss or a talk, and the check below
  // then tells which one it was.
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8) || talking(); }, 200, "the appearance"));
  EXPECT_FALSE(talking()) << "the boss comes first";
  // The read helper also answers the boss's call, without which the talk would not begin.
  EXPECT_EQ(read(), (Pages{"F-06"}));
  EXPECT_TRUE(demo->checkFlagBit(9));
  demo->startBossEndDemo(cEvF_Top::kBossId);
  EXPECT_FALSE(demo->checkFlagBit(18));
  EXPECT_EQ(read(), (Pages{"F-07-1", "F-07-2", "F-07-3"}));
  EXPECT_TRUE(game()->isSystemFlag(53));
}

}  // namespace
