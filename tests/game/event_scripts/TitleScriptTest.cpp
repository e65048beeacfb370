// The title script: the opening's whole command list queued before the
// talk-demo mode begins and run as one batch, demo flag 15 cleared at each
// start and set at its end or after a skip, the first run skippable, and
// no opening at all for the guest pilot.
#include "game/event_scripts/cEvTitle.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using TitleScript = ScriptTest;

TEST_F(TitleScript, TheOpeningIsOneBatchThatEndsWithFlag15AfterAFullRunOrASkip) {
  boot(new cEvTitle(demo));
  demo->setFlagBit(cEvTitle::kEndFlag, true);
  ASSERT_TRUE(request(cEvTitle::kOpeningEvent));
  EXPECT_FALSE(demo->checkFlagBit(cEvTitle::kEndFlag)) << "cleared at the start";
  frames(1);
  EXPECT_EQ(seq->commandCount(), 82u) << "queued before the talk-demo mode begins";
  EXPECT_NE(seq->state(), EvCmdSeq::cEventSequence::kRunning);
  // The pictures' packages and the narration's table are missing here: each
  // picture ends at once, each narration turns its one page by itself.
  int n = 0;
  while (!demo->checkFlagBit(cEvTitle::kEndFlag) && n < 5000) {
    frames(1);
    ++n;
  }
  EXPECT_GT(n, 60 + 240 + 120 + 120 + 30 + 90) << "the batch's own waits at least";
  EXPECT_TRUE(game()->isSystemFlag(cEvTitle::kSystemFlag));
  EXPECT_FALSE(demoRunning());

  // Again, and skipped in its first frames: the first run may be skipped too.
  std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
  ASSERT_TRUE(request(cEvTitle::kOpeningEvent));
  EXPECT_FALSE(demo->checkFlagBit(cEvTitle::kEndFlag));
  for (const int atFrame : {5, 60}) {
    SCOPED_TRACE(atFrame);
    frames(atFrame);
    skip();
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(cEvTitle::kEndFlag); }, 60, "flag 15"));
    EXPECT_TRUE(seq->isEnd());
    EXPECT_TRUE(game()->isSystemFlag(cEvTitle::kSystemFlag));
    ASSERT_TRUE(request(cEvTitle::kOpeningEvent));
  }
}

TEST_F(TitleScript, TheGuestPilotGetsNoOpening) {
  demo->mGuestScript = 1;
  demo->bootEvents(EvCmdSeq::cDemo::kOpeningMap, 0);
  EXPECT_FALSE(request(cEvTitle::kOpeningEvent)) << "the scene then moves on at once";
  frames(5);
  EXPECT_EQ(seq->commandCount(), 0u);
}

}  // namespace
