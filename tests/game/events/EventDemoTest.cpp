// The demo controller: booting a map's events, event requests and what
// they record, the default start fade, skips, and work messages to the
// player.
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cPlWork.h"
#include "game/events/cEv0000.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cGmkWork20.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cDemo;
using EvCmdSeq::getRunningEventNo;
using EvCmdSeq::requestEvent;
using HudWorkFade::cFade;

// Fixture that can replace the booted scripts with tasks that record what they are told. Both
// write to one log, so a case can check the order of the calls as well as their content.
class EventDemo : public EventTest {
 protected:
  // Registers recording tasks under "main" and "common".
  void registerTasks(bool mainKnows, bool commonKnows) {
    // The last argument fixes whether the task accepts event requests, so a case that needs
    // another answer registers new tasks.
    mainTask = new RecordingEvent(demo, &log, "main", mainKnows);
    commonTask = new RecordingEvent(demo, &log, "common", commonKnows);
    demo->registEvent(hashName("main"), mainTask.get());
    demo->registEvent(hashName("common"), commonTask.get());
  }
  std::vector<std::string> log;
  cTaskEvent::SPtr mainTask, commonTask;
};

TEST_F(EventDemo, BootingRegistersTheDefaultScriptsAndTellsThemNoticeZero) {
  // Area number 0 has no script of its own.
  demo->bootEvents(0x1000000, cDemo::kBootEventStates);
  // The script is looked up by its role, "main", while its own name and name hash remain those of
  // Test_Stage.
  cTaskEvent* area = demo->findEvent(hashName("main"));
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->getEventName(), "Test_Stage");
  EXPECT_EQ(area->getEventNameHash(), hashName("Test_Stage"));
  cTaskEvent* common = demo->findEvent(hashName("common"));
  ASSERT_NE(common, nullptr);
  EXPECT_STREQ(common->getEventName(), "Common");
  EXPECT_EQ(common->getDemo(), demo);
  ASSERT_NE(demo->getEventStates(), nullptr);
  EXPECT_EQ(demo->mMapId, 0x1000000u);

  // A task registered under a used key ends the one there.
  cTaskEvent::SPtr held = area;
  registerTasks(true, true);
  // The shared pointer keeps the replaced task alive for this check; the bare area pointer would
  // not.
  EXPECT_TRUE(held->isKill());
  demo->broadcastEventNotice(cDemo::kNoticeBoot);
  // The keys are hashes, so this is not alphabetical order, which would put common first.
  EXPECT_EQ(log, (std::vector<std::string>{"main boot", "common boot"})) << "ascending key order";
}

// In the first row main already accepts, yet common must still be asked; stopping at the first yes
// would lose the second log line.
TEST_F(EventDemo, RequestsAskBothTasksAndStartWhenEitherDoes) {
  struct Case {
    bool mainKnows, commonKnows, started;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{false, false, false}}) {
    log.clear();
    registerTasks(c.mainKnows, c.commonKnows);
    // Without this reset the 5 of an earlier row would still stand in the last one, where no task
    // accepts and no event may be recorded.
    demo->mRunningEvent = cDemo::kNoEvent;
    EXPECT_EQ(requestEvent(demo, 5), c.started) << c.mainKnows << c.commonKnows;
    EXPECT_EQ(log, (std::vector<std::string>{"main event 5", "common event 5"})) << "both are asked";
    EXPECT_EQ(demo->mRunningEvent, c.started ? 5 : cDemo::kNoEvent);
  }
  EXPECT_FALSE(requestEvent(nullptr, 5));
}

TEST_F(EventDemo, SecondEventsLeaveTheRunningEventAndTheMusicToRestoreAlone) {
  registerTasks(true, false);
  mApp->mBgmCue = 7;
  mApp->mBgmId = 8;
  // Event 80 is recorded as a second event and leaves the tune to restore at (-1, -1), whereas
  // event 12 below becomes the running event and stores the current cue and id, (7, 8).
  EXPECT_TRUE(requestEvent(demo, 80));
  EXPECT_EQ(demo->mRunningSecondEvent, 80);
  EXPECT_EQ(demo->mRunningEvent, cDemo::kNoEvent);
  EXPECT_EQ(demo->mRestoreBGM, (std::pair<int32_t, int32_t>(-1, -1)));

  EXPECT_TRUE(requestEvent(demo, 12));
  EXPECT_EQ(demo->mRunningEvent, 12);
  EXPECT_EQ(demo->mRestoreBGM, (std::pair<int32_t, int32_t>(7, 8)));
  EXPECT_EQ(getRunningEventNo(demo), cDemo::kNoEvent) << "outside a demo";
  // mRunningEvent already holds 12, but getRunningEventNo reports it only while demo flag 6 is
  // set.
  demo->setFlagBit(6, true);
  EXPECT_EQ(getRunningEventNo(demo), 12);
  EXPECT_EQ(getRunningEventNo(nullptr), cDemo::kNoEvent);
  // The made-up tune is taken back so that it does not outlast the case.
  mApp->mBgmCue = mApp->mBgmId = -1;
}

TEST_F(EventDemo, AWorkMessageOfNineTurnsThePlayerByEighths) {
  struct Player : cPlWork {
    void setEventData(const cPlEventData& data) override { got.push_back(data); }
    std::vector<cPlEventData> got;
  };
  QelTSharedPointer<Player> player = place(new Player, 5);
  getGameManager()->setPlayer(player.get());
  // The 2 counts eighths of a turn: 2 times 45 degrees is 90 degrees, whose cosine and sine give
  // the direction (0, 1). The tolerance allows for float rounding in both.
  demo->sendWorkMessage(hashName("PlWork"), 9, 2);
  ASSERT_EQ(player->got.size(), 1u);
  EXPECT_EQ(player->got[0].mType, 3);
  EXPECT_NEAR(player->got[0].mPosition.x, 0.0f, 1e-6f);
  EXPECT_NEAR(player->got[0].mPosition.y, 1.0f, 1e-6f);
  EXPECT_EQ(player->got[0].mPosition.z, 0.0f);
  // The player is a local of this case, so the game must let go of it before it goes out of scope.
  getGameManager()->setPlayer(nullptr);
}

class EventDemoStart : public EventDemo {
 protected:
  // The flags are set in the constructor so that they are in place before SetUp runs.
  EventDemoStart() { mStartBootFlags = cDemo::kDefaultBootFlags; }
};

TEST_F(EventDemoStart, TheDefaultStartFadeCoversAtOnceAndFadesInOver36Frames) {
  ASSERT_NE(fade(), nullptr);
  EXPECT_EQ(fade()->mState, cFade::kCovered);
  int done = 0;
  std::vector<int32_t> states;
  // The loop ends with the start fade, and done holds the frames run: 1 for queuing plus 36 of
  // waiting make 37. A fade that never finished would leave 60.
  for (int n = 1; n <= 60 && !demo->mStartFadeDone; ++n) {
    frames(1);
    states.push_back(fade()->mState);
    done = n;
  }
  // The fade is queued in the first of these frames, then 36 frames pass.
  EXPECT_EQ(done, 37) << "the start fade waits its 36 frames";
  EXPECT_EQ(fade()->mPattern, cFade::kBlack) << "mode 133: the plain fade";
  frames(3);
  EXPECT_EQ(fade()->mState, cFade::kClear);
  // A jump from covered straight to clear would pass the checks above, so the fading state must
  // have been seen on the way.
  EXPECT_NE(std::find(states.begin(), states.end(), cFade::kFadingIn), states.end());
}

class EventDemoKeys : public EventDemo {
 protected:
  void pressSkip() {
    tap(38);
    // One more frame after the tap gives the demo time to pass the skip on to the tasks.
    frames(1);
  }
};

TEST_F(EventDemoKeys, SkipsAreBroadcastAlsoDuringAReceiverTalkButTheStatesWait) {
  demo->bootEvents(0x1000002, cDemo::kBootEventStates);
  // Booting registers the default scripts, so the recording tasks have to come after it to take
  // their places.
  registerTasks(true, true);
  demo->mRecvTalk = 1;
  notifyPlayerDead();
  pressSkip();
  EXPECT_EQ(log, (std::vector<std::string>{"main skip", "common skip"}));
  EXPECT_EQ(demo->getEventStates()->plDeadState()->mStep, cEventPlDeadState::kIdle) << "the states wait";

  log.clear();
  // The receiver talk is still on, so the permission is all that differs from the first press.
  demo->mSkipAllowed = 0;
  pressSkip();
  EXPECT_TRUE(log.empty()) << "skipping not allowed";
  demo->mRecvTalk = 0;
  frames(1);
  // The death was notified only once, before the talk ended; the notice must have been kept
  // through the wait to take effect now.
  EXPECT_EQ(demo->getEventStates()->plDeadState()->mStep, cEventPlDeadState::kDead);
}

TEST_F(EventDemo, AMapBootedWithItsGimmickBitGetsOneBedrockManagerFromBothSetUps) {
  auto count = [&] {
    size_t n = 0;
    // Managers are counted by type among the children of layer 2, whatever created them.
    for (const auto& child : mScene->context().layerTask(2)->getChildren())
      if (cGmkWork20::castFrom(child.get()) != nullptr) ++n;
    return n;
  };
  getGameManager()->mAreaCode = 0x1000013;
  demo->bootEvents(0x1000013, cDemo::kBootEventStates | cDemo::kBootMapGimmicks);
  // The talk is created twice on top of the boot, and neither call may add another manager.
  demo->createTalk();
  demo->createTalk();
  frames(1);
  EXPECT_EQ(count(), 1u);
  getGameManager()->mAreaCode = 0x1010003;
  demo->bootEvents(0x1010003, cDemo::kBootEventStates);
  frames(1);
  EXPECT_EQ(count(), 1u) << "without the bit, and in a top view, no second one";
}

}  // namespace
