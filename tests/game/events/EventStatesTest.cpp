// The event-state control's poll (priority, the one active slot, giving up
// at a step boundary, the receiver talk) with recording states in its
// slots, and the player-death state through the notices the player sends.
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/events/cEventStateControl.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cDemo;
using HudWorkFade::cFade;

const char* const kNames[] = {"death", "warp", "boss", "planet", "mapwarp", "tackle", "camlimit", "wormhole", "guide"};

class EventStates : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    demo->bootEvents(0x1000002, cDemo::kBootEventStates);
    control = demo->getEventStates();
    ASSERT_NE(control, nullptr);
  }
  // Every slot a recording state answering false, but for the answers given.
  void record(const std::vector<std::pair<int, std::function<bool()>>>& answers = {}) {
    for (int i = 0; i < 9; ++i) {
      std::function<bool()> answer;
      for (const auto& [slot, a] : answers)
        if (slot == i) answer = a;
      cEventBaseState::SPtr s = new RecordingState(&log, kNames[i], answer);
      (i < 6 ? control->mExclusive[i] : control->mAlways[i - 6]) = s;
    }
  }
  std::vector<std::string> poll() {
    log.clear();
    control->update();
    return log;
  }
  cEventStateControl* control = nullptr;
  std::vector<std::string> log;
};

TEST_F(EventStates, WithNothingActiveAllNineArePolledInOrder) {
  record();
  EXPECT_EQ(poll(), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  EXPECT_EQ(control->active(), nullptr);
}

TEST_F(EventStates, TheActiveStateAloneRunsUntilItGivesUpAndThenTheOthersAreCandidatesAgain) {
  bool warpHolds = true, warpBoundary = false;
  record({{1, [&] {
             if (warpBoundary) {
               warpBoundary = false;
               return false;
             }
             return warpHolds;
           }}});
  EXPECT_EQ(poll(), (std::vector<std::string>{"death", "warp", "camlimit", "wormhole", "guide"}));
  EXPECT_EQ(poll(), (std::vector<std::string>{"warp", "camlimit", "wormhole", "guide"})) << "no pre-emption";

  // Giving up at a step boundary: active again in the same poll.
  warpBoundary = true;
  EXPECT_EQ(poll(), (std::vector<std::string>{"warp", "death", "warp", "camlimit", "wormhole", "guide"}));
  EXPECT_EQ(control->active(), control->mExclusive[1].get());

  warpHolds = false;
  EXPECT_EQ(poll().size(), 1u + 9u);
  EXPECT_EQ(control->active(), nullptr);
}

// The scene's layer still holds a dropped demo's task: it must run nothing
// more, or the states would be called after whoever set them up has gone.
TEST_F(EventStates, ADroppedDemoPollsItsStatesNoMore) {
  record();
  frames(1);
  EXPECT_EQ(log.size(), 9u) << "one poll a frame";
  log.clear();
  getGameManager()->dropDemo();
  frames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventStates, ADeathDuringAnotherStateWaitsForTheFirstPollAfterIt) {
  bool warpHolds = true;
  control->mExclusive[1] = new RecordingState(&log, "warp", [&] { return warpHolds; });
  control->update();
  notifyPlayerDead();
  for (int i = 0; i < 5; ++i) control->update();
  cEventPlDeadState* death = control->plDeadState();
  EXPECT_EQ(death->mStep, cEventPlDeadState::kIdle);
  EXPECT_EQ(death->mFlags.mStart, 1) << "the start flag stays set";
  warpHolds = false;
  control->update();
  EXPECT_EQ(death->mStep, cEventPlDeadState::kDead) << "in that same poll";
  EXPECT_EQ(control->active(), death);
}

TEST_F(EventStates, ADeathFadesOutWithTheSideWipeAndRaisesTheRetry) {
  getGameManager()->mAreaCode = 0x1000002;
  notifyPlayerDead();
  frames(1);
  cEventPlDeadState* death = control->plDeadState();
  EXPECT_EQ(death->mStep, cEventPlDeadState::kDead);
  EXPECT_TRUE(hasFlag("cEventPlDeadState"));
  EXPECT_EQ(mScene->playerKeyLockCount(), 1);
  frames(30);
  EXPECT_EQ(death->mStep, cEventPlDeadState::kDead) << "until the death sequence is over";

  notifyPlayerDeadEnd();
  int n = 0;
  while (!demo->checkFlag(cDemo::kFlagRetry) && n < 100) {
    frames(1);
    ++n;
  }
  EXPECT_GE(n, 36) << "the fade runs first";
  EXPECT_EQ(fade()->mState, cFade::kCovered);
  EXPECT_EQ(fade()->mPattern, cFade::kSide);
  frames(10);
  EXPECT_EQ(death->mStep, cEventPlDeadState::kDone);
  EXPECT_EQ(control->active(), death) << "it keeps the slot";
  EXPECT_TRUE(isEventBusy());
}

TEST_F(EventStates, AnEndWithoutAStartOnAMapOfAnotherViewRetriesWithoutAFade) {
  getGameManager()->mAreaCode = 0x1020002;
  notifyPlayerDeadEnd();
  control->update();
  cEventPlDeadState* death = control->plDeadState();
  EXPECT_EQ(death->mStep, cEventPlDeadState::kFadeRequest);
  EXPECT_EQ(seq->keyLockCount(), 1);
  EXPECT_FALSE(hasFlag("cEventPlDeadState")) << "no name and no music stop without a start";
  control->update();
  EXPECT_FALSE(demo->checkFlag(cDemo::kFlagRetry));
  control->update();
  EXPECT_TRUE(demo->checkFlag(cDemo::kFlagRetry)) << "in the poll after the request";
  EXPECT_EQ(fade()->mState, cFade::kClear) << "no fade";
}

}  // namespace
