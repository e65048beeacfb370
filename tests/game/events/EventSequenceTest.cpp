// The event command sequence as scripts see it: when a list counts as
// finished, the fade waits and the fade modes, stopping, the frame's cap on
// immediate commands, the nested key lock, commands whose object is
// missing, and owned texts.
#include <string>
#include <vector>

#include "game/events/EvCmdSeqCommand.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cEvCmd;
using EvCmdSeq::cEventSequence;
using HudWorkFade::cFade;

class EventSequence : public EventTest {};

TEST_F(EventSequence, AListEndingInAYieldOrAWaitFinishesInALaterFrame) {
  struct Case {
    const char* what;
    std::vector<cEvCmd> list;
    int finishedAfter;
  };
  const Case cases[] = {
      {"empty", {}, 1},
      {"immediate only", {cEvCmd(5, 20, 1), cEvCmd(27)}, 1},
      {"ending in 0", {cEvCmd(5, 20, 1), cEvCmd(0)}, 2},
      {"two yields", {cEvCmd(0), cEvCmd(0)}, 3},
      // The wait is set in frame 1 and counted down in frames 2 and 3.
      {"ending in 1", {cEvCmd(1, 2.0f)}, 4},
      {"a wait of 0.5", {cEvCmd(1, 0.5f)}, 3},
  };
  for (const Case& c : cases) {
    for (const cEvCmd& cmd : c.list) seq->pushCommand(cmd);
    seq->run();
    EXPECT_EQ(framesUntilEnd(), c.finishedAfter) << c.what;
  }
  EXPECT_TRUE(demo->checkFlagBit(20));
}

TEST_F(EventSequence, AFadeWaitRightAfterTheFadeWaitsThroughTheWholeTransition) {
  run({cEvCmd(3, 0, 10.0f), cEvCmd(4), cEvCmd(5, 21, 1)});
  std::vector<int32_t> statesBeforeFlag;
  for (int n = 0; n < 40 && !demo->checkFlagBit(21); ++n) {
    statesBeforeFlag.push_back(fade()->mState);
    frames(1);
  }
  ASSERT_TRUE(demo->checkFlagBit(21));
  EXPECT_EQ(fade()->mState, cFade::kCovered);
  // Clear while the fade had not taken the request yet, then fading out for
  // the ten frames; the sequence runs before the fade, so it sees the
  // covered screen in the frame after.
  std::vector<int32_t> expected = {cFade::kClear};
  expected.insert(expected.end(), 10, cFade::kFadingOut);
  expected.push_back(cFade::kCovered);
  EXPECT_EQ(statesBeforeFlag, expected);
}

TEST_F(EventSequence, AFadeOfNoLengthDoesNotHoldTheWaitForEver) {
  // The fade goes from clear to covered and back inside one of its frames.
  run({cEvCmd(3, 0, 0.0f), cEvCmd(4), cEvCmd(5, 22, 1)});
  frames(3);
  EXPECT_EQ(fade()->mState, cFade::kCovered);
  EXPECT_TRUE(demo->checkFlagBit(22));
  run({cEvCmd(3, 1, 0.0f), cEvCmd(4)});
  EXPECT_EQ(framesUntilEnd(10), 2);
  EXPECT_EQ(fade()->mState, cFade::kClear);
}

TEST_F(EventSequence, FadeModesQueueTheirCommands) {
  using K = cFade::Kind;
  using HudWorkFade::FadeArg;
  // Each queued command as its kind and first two words.
  using Queued = std::vector<std::vector<uint32_t>>;
  const auto f = [](float v) { return FadeArg(v).bits; };
  const auto i = [](int32_t v) { return FadeArg(v).bits; };
  const uint32_t fadeOut = K::kFadeOut, fadeIn = K::kFadeIn;
  struct Case {
    int32_t mode;
    float time;
    Queued queued;
  };
  // Colours are alpha, then red: black (0, 0), white (0, 1).
  const Case cases[] = {
      {0, 36, {{K::kDuration, f(36), 0}, {K::kColor, f(0), f(0)}, {fadeOut, 0, 0}}},
      {0x27, 12, {{K::kDuration, f(12), 0}, {K::kColor, f(0), f(1)}, {K::kPattern, i(1), 0}, {K::kLayer, i(28), 0},
                  {fadeIn, 0, 0}}},
      {8, 36, {{K::kDuration, f(36), 0}, {K::kColor, f(0), f(0)}, {K::kPattern, i(2), 0}, {fadeOut, 0, 0}}},
      {16 | 0x40, 5, {{K::kDuration, f(5), 0}, {K::kColor, f(0), f(0)}, {K::kPattern, i(3), 0},
                      {K::kLayer, i(32), 0}, {fadeOut, 0, 0}}},
      // Bits 2 and 3 together name no kind.
      {12 | 0x81, 5, {{K::kDuration, f(5), 0}, {K::kColor, f(0), f(0)}, {K::kLayer, i(32), 0}, {fadeIn, 0, 0}}},
      {257, 300, {{K::kWait, f(300), 0}, {K::kDuration, f(36), 0}, {K::kColor, f(0), f(0)}, {fadeIn, 0, 0}}},
  };
  for (const Case& c : cases) {
    seq->setupFade(c.mode, c.time);
    Queued queued;
    for (const HudWorkFade::FadeCommand& q : fade()->commands())
      queued.push_back({static_cast<uint32_t>(q.kind), q.a.bits, q.b.bits});
    EXPECT_EQ(queued, c.queued) << "mode " << c.mode;
    EXPECT_TRUE(seq->isFadeBusy()) << "mode " << c.mode << ": pending until seen";
    for (int n = 0; n < 60 && seq->isFadeBusy(); ++n) frames(1);
  }
}

TEST_F(EventSequence, StopOnlyActsOnARunningSequence) {
  seq->pushCommand(cEvCmd(0));
  seq->stop();
  EXPECT_EQ(seq->commandCount(), 1u) << "not running: nothing changes";
  EXPECT_EQ(seq->state(), cEventSequence::kFinished);
}

TEST_F(EventSequence, StopUncoversACoveredScreenUnlessFlag14AsksOtherwise) {
  for (const bool atOnce : {true, false}) {
    run({cEvCmd(3, 0, 4.0f), cEvCmd(4), cEvCmd(1, 100.0f)});
    frames(12);
    ASSERT_EQ(fade()->mState, cFade::kCovered);
    demo->setFlagBit(14, atOnce);
    seq->stop();
    EXPECT_EQ(seq->state(), cEventSequence::kStopping);
    EXPECT_EQ(seq->commandCount(), 0u);
    const int n = framesUntilEnd(100);
    if (atOnce) {
      EXPECT_EQ(n, 1);
      frames(40);
      EXPECT_EQ(fade()->mState, cFade::kCovered) << "the covered screen stays covered";
    } else {
      EXPECT_GT(n, 1);
      EXPECT_EQ(fade()->mState, cFade::kClear) << "finished once the screen is clear";
      EXPECT_EQ(fade()->mPattern, cFade::kCenter) << "a fade-in resets the pattern";
    }
  }
}

TEST_F(EventSequence, AtMost255ImmediateCommandsRunInOneFrame) {
  for (int i = 0; i < 300; ++i) seq->pushCommand(cEvCmd(27));
  seq->run();
  frames(1);
  EXPECT_EQ(seq->commandCount(), 45u);
  EXPECT_FALSE(seq->isEnd());
  frames(1);
  EXPECT_TRUE(seq->isEnd());
}

TEST_F(EventSequence, TheKeyLockNestsAndForgetsAGoneScene) {
  run({cEvCmd(8, 1), cEvCmd(8, 1), cEvCmd(8, 0)});
  frames(1);
  EXPECT_EQ(seq->keyLockCount(), 1);
  EXPECT_EQ(mScene->playerKeyLockCount(), 1) << "two locks and one unlock leave the keys locked";
  seq->lockPlayerKey(false);
  EXPECT_EQ(mScene->playerKeyLockCount(), 0);
  seq->lockPlayerKey(false);
  EXPECT_EQ(seq->keyLockCount(), 0) << "an unlock without a lock does nothing";

  seq->lockPlayerKey(true);
  cEventSequence::SPtr keep = seq;
  mScene->detach();
  mScene.reset();
  seq->lockPlayerKey(false);
  EXPECT_EQ(seq->keyLockCount(), 1) << "the locked scene is gone: the count stays";
}

TEST_F(EventSequence, CommandsWhoseObjectIsMissingGoOn) {
  // A sequence of no controller: nothing it reaches exists.
  cEventSequence::SPtr lone = cEventSequence::create(nullptr);
  frames(1);
  const int32_t immediate[] = {5, 6, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24,
                               25, 26, 27, 28, 31, 32, 99, -1};
  for (int32_t code : immediate) lone->pushCommand(cEvCmd(code, 3, 1, 2, 3, 4.0f, 5));
  // Talks still yield a frame each.
  lone->pushCommand(cEvCmd(15, "talk.tb2", "LABEL", 1));
  lone->pushCommand(cEvCmd(16, "talk.tb2", "LABEL", 1));
  lone->run();
  frames(1);
  EXPECT_EQ(lone->commandCount(), 1u) << "everything up to the first talk in one frame";
  frames(2);
  EXPECT_TRUE(lone->isEnd());
  lone->setKill(true);
}

TEST_F(EventSequence, ACommandKeepsItsOwnCopyOfEachText) {
  std::string file = "first.tb2";
  cEvCmd talk(15, file.c_str(), std::string("LABEL"), 1);
  file.assign("overwritten and longer than before");
  seq->pushCommand(talk);
  ASSERT_STREQ(talk.param[0].text(), "first.tb2");
  EXPECT_EQ(talk.param[2].text(), nullptr) << "a number is no text";
  EXPECT_EQ(talk.param[2].asByte(), 1);
  EXPECT_EQ(cEvCmd(1, 2.5f).param[0].asInt(), 2) << "a float read as an int truncates";
  EXPECT_EQ(cEvCmd(1, 30).param[0].asFloat(), 30.0f) << "an int read as a float counts as that many";
}

TEST_F(EventSequence, ASpawnedWorkIsRegisteredUnderItsName) {
  cEmSpawnParam gimmick;
  gimmick.category = 6;
  gimmick.number = 0xFF;
  run({cEvCmd(26, "DEMO_GIMMICK", QelVec3(10, 20, 0), gimmick), cEvCmd(0)});
  frames(1);
  QelWorkBase* work = demo->findWork(hashName("DEMO_GIMMICK"));
  ASSERT_NE(work, nullptr);
  ASSERT_EQ(seq->spawnedWorks().size(), 1u);
  EXPECT_EQ(seq->spawnedWorks().front().get(), work);
  work->setKill(true);
  frames(3);
  ASSERT_EQ(demo->findWork(hashName("DEMO_GIMMICK")), nullptr) << "the work has gone";
  run({});
  frames(1);
  EXPECT_TRUE(seq->spawnedWorks().empty()) << "links to ended works go when a list ends";

  // No spawn record: nothing is made.
  run({cEvCmd(26, "NOTHING", QelVec3(), 5)});
  frames(1);
  EXPECT_EQ(demo->findWork(hashName("NOTHING")), nullptr);
}

}  // namespace
