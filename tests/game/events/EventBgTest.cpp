// Event backgrounds driven by the event commands: track and palette
// backgrounds, their busy wait, ending during "In", replacing an id, and
// packages that are pooled, or cannot be loaded.
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/EvCmdSeqCommand.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cEvCmd;
using EvCmdSeq::cHudWorkBg;
using eventtest::kBgInLength;
using eventtest::kBgOutLength;
using eventtest::kBgTrackLength;

constexpr int32_t kDoneFlag = 23;

class EventBg : public EventTest {
 protected:
  static cEvCmd create(int32_t id, const char* package, bool palette) {
    return cEvCmd(18, id, package, hashName("Demo"), 29, palette ? hashName("Bg.osp") : 0u);
  }
  // Frames until the done flag is set, at most `limit`.
  int framesUntilDone(int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (demo->checkFlagBit(kDoneFlag)) return n;
    }
    return -1;
  }
};

TEST_F(EventBg, TheBusyWaitLastsTheFirstTrackOrTheInAnimation) {
  struct Case {
    bool palette;
    float length;
  };
  for (const Case c : {Case{false, kBgTrackLength}, Case{true, kBgInLength}}) {
    demo->setFlagBit(kDoneFlag, false);
    run({create(1, "Bg.osb", c.palette), cEvCmd(22, 1), cEvCmd(5, kDoneFlag, 1)});
    const int n = framesUntilDone();
    EXPECT_GE(n, static_cast<int>(c.length)) << (c.palette ? "palette" : "track");
    // Besides the animation: the frame the work is made in, the frame its
    // sequence starts in and, for a palette animation, its end step.
    EXPECT_LE(n, static_cast<int>(c.length) + 3) << (c.palette ? "palette" : "track");
    cHudWorkBg* work = bg->find(1);
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(work->mBusy);
    EXPECT_EQ(work->sequence()->layer(), 29);
    EXPECT_EQ(work->sequence()->trackHash(), hashName("Demo"));
    // A pooled package is used at once: the picture exists from its first frame.
    bg->endAll();
    frames(30);
    EXPECT_TRUE(bg->isEmpty());
  }
}

TEST_F(EventBg, EndingDuringInFinishesInThenPlaysOut) {
  run({create(3, "Bg.osb", true)});
  frames(2);
  QelTWeakPointer<cHudWorkBg> work = bg->find(3);
  ASSERT_NE(work.get(), nullptr);
  ASSERT_TRUE(work->mBusy) << "still in \"In\"";
  run({cEvCmd(23, 3), cEvCmd(24, 3), cEvCmd(5, kDoneFlag, 1)});
  const int n = framesUntilDone();
  // What is left of "In", then all of "Out", then the frame it goes in.
  EXPECT_GE(n, static_cast<int>(kBgInLength + kBgOutLength) - 2);
  EXPECT_EQ(work.get(), nullptr);
}

TEST_F(EventBg, ASecondCreateWithAUsedIdReplacesTheEntryAndTheOldWorkRunsOn) {
  run({create(1, "Bg.osb", false)});
  frames(2);
  cHudWorkBg::SPtr first = bg->find(1);
  ASSERT_NE(first, nullptr);
  run({create(1, "Bg.osb", false), cEvCmd(19, 1, 0, hashName("Other"))});
  frames(20);
  cHudWorkBg* second = bg->find(1);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.get());
  EXPECT_FALSE(first->isKill()) << "the earlier work keeps running";
  EXPECT_EQ(second->sequence()->trackHash(), hashName("Other")) << "commands reach the new entry";
  EXPECT_EQ(first->sequence()->trackHash(), hashName("Demo"));
  first->mEndRequest = true;
  frames(2);
  EXPECT_TRUE(first->isKill());
  EXPECT_FALSE(bg->isGone(1));
}

TEST_F(EventBg, APackageThatCannotBeLoadedEndsItsBackground) {
  run({create(4, "Missing.osb", false), cEvCmd(22, 4), cEvCmd(24, 4), cEvCmd(5, kDoneFlag, 1)});
  EXPECT_GT(framesUntilDone(30), 0) << "the waits do not hold for ever";
  EXPECT_TRUE(bg->isGone(4));
}

TEST_F(EventBg, RequestsForAnAbsentIdDoNothing) {
  run({cEvCmd(19, 9, 0, hashName("Demo")), cEvCmd(20, 9, 0, 0, 3), cEvCmd(21, 9, 0, hashName("In")), cEvCmd(23, 9),
       cEvCmd(22, 9), cEvCmd(24, 9), cEvCmd(5, kDoneFlag, 1)});
  EXPECT_EQ(framesUntilDone(), 1);
  EXPECT_FALSE(bg->isBusy(9));
  EXPECT_TRUE(bg->isGone(9));
}

}  // namespace
