// The common script: area A's shared talks, the receiver talks' records and
// how one plays (who calls by the player's seat, its flags, twice over),
// and the skip tables of every script.
#include "game/event_scripts/cEvA_Side.h"
#include "game/event_scripts/cEvA_Top.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/event_scripts/cEvTitle.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// Labels count on within a run of events, not across the table: 98 opens a run at RCV-DORRAN01, so
// 116 is 116 - 98 + 1 = 19, and 117 starts the next run at 01. The run from 127 keeps counting
// over 139, which has no record: 138 is RCV-BS12 and 140 is RCV-BS14.
TEST(CommonScriptRecords, ReceiverLabelsCountAlongEachRunAndPickTheirPictures) {
  struct Case {
    int32_t event;
    const char* file;
    const char* label;
    const char* vehicle;
    const char* pilot;
  };
  const Case cases[] = {
      {75, "demo_area_a.tb2", "RCV-A-01", "Demo10.osb", "Demo16.osb"},
      {76, "demo_area_a.tb2", "RCV-A-02", "Demo10.osb", "Demo16.osb"},
      {78, "demo_area_b.tb2", "RCV-B-02", "Demo10.osb", "Demo14.osb"},
      {80, "demo_area_c.tb2", "RCV-C-02", "Demo12.osb", "Demo15.osb"},
      {87, "demo_area_f.tb2", "RCV-F-02", "Demo10.osb", "Demo16.osb"},
      {92, "demo_area_omega.tb2", "RCV-OMEGA03", "Demo29.osb", "Demo29.osb"},
      {94, "demo_receiver.tb2", "RCV_COMMON01", "Demo11.osb", "Demo17.osb"},
      {97, "demo_receiver.tb2", "RCV_COMMON04", "Demo12.osb", "Demo15.osb"},
      {98, "demo_receiver.tb2", "RCV-DORRAN01", "Demo10.osb", "Demo16.osb"},
      {116, "demo_receiver.tb2", "RCV-DORRAN19", "Demo10.osb", "Demo16.osb"},
      {117, "demo_receiver.tb2", "RCV-VANTOR01", "Demo10.osb", "Demo16.osb"},
      {126, "demo_receiver.tb2", "RCV-VANTOR10", "Demo10.osb", "Demo16.osb"},
      {127, "demo_receiver.tb2", "RCV-BS01", "Demo13.osb", "Demo15.osb"},
      {138, "demo_receiver.tb2", "RCV-BS12", "Demo13.osb", "Demo15.osb"},
      {140, "demo_receiver.tb2", "RCV-BS14", "Demo13.osb", "Demo15.osb"},
      {142, "demo_receiver.tb2", "RCV-BS16", "Demo13.osb", "Demo15.osb"},
      {145, "demo_receiver.tb2", "RCV-BS19", "Demo13.osb", "Demo15.osb"},
      {147, "demo_receiver.tb2", "RCV-BS21", "Demo29.osb", "Demo29.osb"},
      {149, "demo_receiver.tb2", "RCV-BS23", "Demo19.osb", "Demo19.osb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    cEvCommon::QelCoArgsRecvTalk r;
    ASSERT_TRUE(cEvCommon::findRecvTalk(c.event, r));
    EXPECT_EQ(r.mFile, c.file);
    EXPECT_EQ(r.mLabel, c.label);
    EXPECT_EQ(r.mVehicleOsb, c.vehicle);
    EXPECT_EQ(r.mPilotOsb, c.pilot);
    // The track is the package's stem, the palette the stem with ".osp".
    EXPECT_EQ(r.mVehicleTrack + ".osb", c.vehicle);
    EXPECT_EQ(r.mPilotOsp, r.mPilotTrack + ".osp");
    // Two flags belong to a talk and both follow from its number: the game flag is the number plus
    // 98, so talk 75 uses game flag 173, and the system flag is the number itself.
    EXPECT_EQ(r.mHeardFlag, c.event + 98);
    EXPECT_EQ(r.mSystemFlag, c.event);
  }
  // No record: 139, the talks with their own coroutines, numbers outside.
  for (int32_t n : {74, 77, 79, 139, 141, 148, 150}) {
    cEvCommon::QelCoArgsRecvTalk r;
    EXPECT_FALSE(cEvCommon::findRecvTalk(n, r)) << n;
  }
}

class CommonScript : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
  }
};

TEST_F(CommonScript, AnswersItsNumbersOnly) {
  // The area script is a plain cTaskEvent, and the notice goes straight to the common script, so
  // args.started is that script's own answer. Each pass ends the demo and boots again, so the next
  // number is asked with nothing left running.
  boot(new cTaskEvent(demo));
  for (int32_t n : {5, 6, 75, 77, 88, 141, 148, 149}) {
    cEventNoticeArgs args;
    args.number = n;
    common->dispatchNotice(EvCmdSeq::cDemo::kNoticeStartEvent, &args);
    EXPECT_TRUE(args.started) << n;
    demo->endEvents();
    boot(new cTaskEvent(demo));
  }
  // These go through the demo's normal request, which has both scripts to ask, so false means that
  // neither of them took the number.
  for (int32_t n : {1, 2, 4, 7, 74, 139, 150, 159}) EXPECT_FALSE(request(n)) << n;
}

TEST_F(CommonScript, ANumberBothScriptsKnowStartsBothDemos) {
  std::vector<std::string> log;
  boot(new RecordingEvent(demo, &log, "area"));
  ASSERT_TRUE(request(5));
  EXPECT_EQ(log, std::vector<std::string>{"area event 5"}) << "asked first";
  // The log is filled during the request itself, but the common demo's flag 99 is read after a
  // frame, once its demo has had a step to run.
  frames(1);
  EXPECT_TRUE(game()->isGameFlag(99)) << "the common script's demo started too";
}

TEST_F(CommonScript, AReceiverTalkShowsWhoCallsByTheSeatAndPlaysEachTimeItIsAsked) {
  boot(new cTaskEvent(demo));
  cTestPlayer* player = place(new cTestPlayer(cTestPlayer::kVehicle), 5);
  game()->setPlayer(player);
  struct Case {
    int32_t kind;
    const char* picture;
  };
  // Both passes ask for talk 98. The second starts with game flag 196 and system flag 98 already
  // set by the first, so it also shows that a heard talk is not refused. Only the player kind
  // differs: 0 shows the record's vehicle picture, 1 its pilot picture.
  for (const Case c : {Case{0, "Demo10.osb"}, Case{1, "Demo16.osb"}}) {
    SCOPED_TRACE(c.picture);
    game()->setPlayerKind(c.kind);
    ASSERT_TRUE(request(98));
    // A receiver talk is tracked by mRunningSecondEvent and demo bit 7, apart from mRunningEvent
    // and bit 6, which the skip tests below use for the area's demos.
    EXPECT_EQ(demo->mRunningSecondEvent, 98);
    frames(1);
    EXPECT_TRUE(demo->checkFlagBit(7)) << "the receiver talk runs";
    EXPECT_TRUE(game()->isGameFlag(98 + 98)) << "heard before it plays";
    ASSERT_TRUE(mEngine->runUntil([&] { return !picture().empty(); }, 200, "the caller's picture"));
    EXPECT_EQ(picture(), c.picture);
    ASSERT_GE(untilTalk(), 0);
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          if (talking()) tap(kDecide);
          return !demo->checkFlagBit(7);
        },
        2000, "the end of the receiver talk"));
    EXPECT_TRUE(game()->isSystemFlag(98));
    EXPECT_TRUE(game()->isGameFlag(98 + 98));
    // A lock left behind here would carry over into the next pass, so the talk must give back what
    // it took.
    EXPECT_EQ(seq->keyLockCount(), 0);
  }
}

TEST_F(CommonScript, AReceiverTalkIsSkippedByItsOwnTableWhileItRuns) {
  boot(new cTaskEvent(demo));
  // Sets system flag 98 directly, word 3 and bit 2, so the skip is allowed without a complete
  // playing first.
  game()->mSystemFlags[98 / 32] |= 1u << (98 % 32);
  ASSERT_TRUE(request(98));
  ASSERT_GE(untilTalk(), 0);
  skip();
  frames(2);
  EXPECT_FALSE(talking());
  ASSERT_TRUE(mEngine->runUntil([&] { return !demo->checkFlagBit(7); }, 200, "the receiver talk's end"));
}

TEST_F(CommonScript, SkipTablesAllowAnEventOnceItsSystemFlagIsSet) {
  struct Case {
    const char* script;
    cTaskEvent* task;
    int32_t event, systemFlag;  // system flag 150: always; -1: not in the table
  };
  // The cases below hold raw pointers, so these shared pointers must live as long as the table is
  // used.
  cTaskEvent::SPtr side = new cEvA_Side(demo), top = new cEvA_Top(demo), title = new cEvTitle(demo),
                   shared = new cEvCommon(demo);
  const Case cases[] = {
      {"side", side.get(), 2, 1},     {"side", side.get(), 3, 2},     {"side", side.get(), 4, 3},
      {"side", side.get(), 9, 8},     {"side", side.get(), 7, -1},    {"top", top.get(), 7, 6},
      {"top", top.get(), 8, 7},       {"top", top.get(), 2, -1},      {"title", title.get(), 1, 150},
      {"title", title.get(), 2, -1},  {"common", shared.get(), 5, 4}, {"common", shared.get(), 6, 5},
      {"common", shared.get(), 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << " event " << c.event);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    // The running demo is set up by hand: its number, bit 6 and a long wait in the sequence. No
    // demo coroutine is started, so a sequence that leaves the running state was stopped by the
    // skip notice.
    demo->mRunningEvent = c.event;
    demo->setFlagBit(6, true);
    seq->pushCommand(EvCmdSeq::cEvCmd(EvCmdSeq::cEventSequence::kWait, 100.0f));
    seq->run();
    c.task->dispatchNotice(EvCmdSeq::cDemo::kNoticeSkip, nullptr);
    // With all system flags cleared, only a row marked 150 may stop the sequence, here the title's
    // event 1. The other rows must still be waiting.
    EXPECT_EQ(seq->isEnd() || seq->state() == EvCmdSeq::cEventSequence::kStopping, c.systemFlag == 150);
    if (c.systemFlag >= 0 && c.systemFlag < 150) {
      // For the side view's event 9 this sets system flag 8, word 0 and bit 8, and the same notice
      // is then let through. Rows with -1 have no flag to set and skip this step.
      game()->mSystemFlags[c.systemFlag / 32] |= 1u << (c.systemFlag % 32);
      c.task->dispatchNotice(EvCmdSeq::cDemo::kNoticeSkip, nullptr);
      EXPECT_NE(seq->state(), EvCmdSeq::cEventSequence::kRunning) << "allowed after one complete run";
    }
    frames(3);
    seq->stop();
    frames(3);
    // No demo running: nothing is skipped whatever the table says.
    demo->setFlagBit(6, false);
    // The system flag from above is still set, so for the rows that have one, the cleared bit 6 is
    // what keeps this second wait running.
    seq->pushCommand(EvCmdSeq::cEvCmd(EvCmdSeq::cEventSequence::kWait, 100.0f));
    seq->run();
    c.task->dispatchNotice(EvCmdSeq::cDemo::kNoticeSkip, nullptr);
    EXPECT_EQ(seq->state(), EvCmdSeq::cEventSequence::kRunning);
    seq->stop();
    frames(3);
  }
  // The receiver table, on the second running event while a receiver talk runs.
  for (int32_t n : {75, 138, 140, 149}) {
    SCOPED_TRACE(n);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    game()->mSystemFlags[n / 32] |= 1u << (n % 32);
    // Bit 6 is still clear from the loop above and bit 7 is raised here, so permission to skip has
    // to come from the receiver talk's number.
    demo->mRunningEvent = cTaskEvent::kEventPriority;  // not in the area table
    demo->mRunningSecondEvent = n;
    demo->setFlagBit(7, true);
    seq->pushCommand(EvCmdSeq::cEvCmd(EvCmdSeq::cEventSequence::kWait, 100.0f));
    seq->run();
    shared->dispatchNotice(EvCmdSeq::cDemo::kNoticeSkip, nullptr);
    EXPECT_NE(seq->state(), EvCmdSeq::cEventSequence::kRunning);
    frames(3);
  }
  // Bit 7 stays set from the loop and the flag of 139 is raised too, so every other condition for
  // a skip is met and the missing row alone refuses it.
  demo->mRunningSecondEvent = 139;
  game()->mSystemFlags[139 / 32] |= 1u << (139 % 32);
  seq->pushCommand(EvCmdSeq::cEvCmd(EvCmdSeq::cEventSequence::kWait, 100.0f));
  seq->run();
  shared->dispatchNotice(EvCmdSeq::cDemo::kNoticeSkip, nullptr);
  EXPECT_EQ(seq->state(), EvCmdSeq::cEventSequence::kRunning) << "139 has no receiver talk";
  seq->stop();
}

}  // namespace
