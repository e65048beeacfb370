// The event task base: waits, the boss appearance handshake outside talk
// demos, the default boss demos' flags, the item-get demo without an item,
// the boss-start talk without music, system flags and the default script.
#include <string>
#include <vector>

#include "game/events/cEv0000.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/hud/cHudPL.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cDemo;

class EventTask : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    task = new cTaskEvent(demo);
    demo->registEvent(hashName("main"), task.get());
  }
  // Starts the coroutine with the record on the task; true once it ended.
  template <class C>
  QelTask::QelCoArgs::SPtr start(C coroutine, QelTask::QelCoArgs* args = nullptr) {
    QelTask::QelCoArgs::SPtr record = args ? args : new QelTask::QelCoArgs;
    task->startCoroutine(coroutine, record.get(), cTaskEvent::kEventPriority);
    return record;
  }
  // Frames until the record ends, at most `limit`.
  int framesUntil(const QelTask::QelCoArgs::SPtr& record, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (record->isEnd()) return n;
    }
    return -1;
  }
  cTaskEvent::SPtr task;
};

TEST_F(EventTask, WaitsCountTheTaskTimeStep) {
  struct Case {
    float time;
    int endsInFrame;
  };
  for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{0.5f, 2}, Case{1, 2}, Case{3, 4}}) {
    auto record = start(&cTaskEvent::coWait, new cTaskEvent::QelCoArgscoWait(c.time));
    EXPECT_EQ(framesUntil(record), c.endsInFrame) << "time " << c.time;
  }
}

TEST_F(EventTask, TheBossAppearanceOutsideATalkDemoWaitsForTheBossAlone) {
  auto record = start(&cTaskEvent::coBossAppearDemo);
  frames(1);
  EXPECT_TRUE(demo->checkFlagBit(8)) << "the appearance step, at once";
  frames(20);
  EXPECT_FALSE(record->isEnd());
  demo->setFlagBit(12, true);
  EXPECT_EQ(framesUntil(record), 1) << "no 15-frame waits outside a talk demo";
  EXPECT_FALSE(demo->mPause.state()->mActive) << "the demo pause is neither released nor taken";
}

TEST_F(EventTask, DefaultBossDemosRaiseTheirFlagsHoweverTheyEnd) {
  demo->startBossStartDemo(0);
  frames(3);
  EXPECT_TRUE(demo->checkFlagBit(8));
  EXPECT_FALSE(demo->checkFlagBit(9));
  // Stopped before the boss may appear.
  task->stopCoroutines(cTaskEvent::kEventPriority);
  EXPECT_TRUE(demo->checkFlagBit(9)) << "raised when the demo's frame goes";

  demo->startBossEndDemo(0);
  EXPECT_FALSE(demo->checkFlagBit(11));
  frames(1);
  EXPECT_TRUE(demo->checkFlagBit(11));
}

TEST_F(EventTask, TheItemDemoWithoutABossDropEndsAtOnce) {
  auto record = start(&cTaskEvent::coGetItemDemo, new cTaskEvent::QelCoArgsItem(3));
  EXPECT_EQ(framesUntil(record), 1);
  EXPECT_FALSE(demo->checkFlagBit(10));
  EXPECT_EQ(seq->keyLockCount(), 0);
}

TEST_F(EventTask, DropsSpawnItemsByTypeKindAndEventByteAndTheLinkFollowsTheLast) {
  cItmWork00* plain = task->dropDefaultItem(QelVec3(10, 20, 0));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mCreateArgs[0], 1) << "the default type";
  EXPECT_EQ(plain->mCreateArgs[1], 0) << "the default kind";
  EXPECT_EQ(plain->mCreateArgs[3], 0) << "no event item";
  EXPECT_EQ(task->droppedItem(), plain);
  cItmWork00* event = task->dropItem(QelVec3(30, 20, 0), 3, 0);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->mCreateArgs[0], 3);
  EXPECT_EQ(event->mCreateArgs[3], 1) << "dropItem makes an event item";
  EXPECT_EQ(task->droppedItem(), event);
  EXPECT_EQ(task->dropItem(QelVec3(), 45, 0), nullptr) << "a type the table refuses";
  EXPECT_EQ(task->droppedItem(), nullptr) << "and the link is emptied";
}

TEST_F(EventTask, TheBossStartTalkQueuesNoMusicForNoBGM) {
  struct Case {
    int32_t id, sub;
    size_t queued;
  };
  // The talk and its wait; with music first the stop, a wait and the play.
  for (const Case c : {Case{-1, -1, 2}, Case{5, 6, 5}}) {
    auto record = start(&cTaskEvent::coCommonTalkBossStart,
                        new cTaskEvent::QelCoArgscoCommonTalkBossStart("talk.tb2", "LABEL", 1, 2, c.id, c.sub, true));
    size_t most = 0;
    for (int n = 0; n < 300 && !record->isEnd(); ++n) {
      frames(1);
      if (n == 0) demo->setFlagBit(12, true);
      most = std::max(most, seq->commandCount());
    }
    ASSERT_TRUE(record->isEnd());
    EXPECT_EQ(most, c.queued) << "BGM " << c.id << ", " << c.sub;
    EXPECT_FALSE(task->isBusy());
    EXPECT_TRUE(getGameManager()->isSystemFlag(2));
  }
}

TEST_F(EventTask, SystemFlagsStopAt149) {
  task->setSystemFlag(149);
  EXPECT_TRUE(getGameManager()->isSystemFlag(149));
  const uint32_t before[5] = {getGameManager()->mSystemFlags[0], getGameManager()->mSystemFlags[1],
                              getGameManager()->mSystemFlags[2], getGameManager()->mSystemFlags[3],
                              getGameManager()->mSystemFlags[4]};
  for (int32_t flag : {150, 160, -1}) task->setSystemFlag(flag);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(getGameManager()->mSystemFlags[i], before[i]) << "word " << i;
}

// The default script stays after its first frame, so that a boss box in an
// area without a script of its own still gets the default start demo.
TEST_F(EventTask, ABareTaskStartsNoEventAndTheDefaultScriptStaysToStartABossFight) {
  EXPECT_FALSE(EvCmdSeq::requestEvent(demo, 3)) << "a bare task answers no such event";
  EXPECT_EQ(demo->mRunningEvent, cDemo::kNoEvent);

  QelTSharedPointer<cEv0000> script = new cEv0000(demo);
  EXPECT_STREQ(script->getEventName(), "Test_Stage");
  demo->registEvent(hashName("main"), script.get());
  frames(1);
  EXPECT_EQ(script->liveThreads(), 1) << "its main idles";
  EXPECT_FALSE(EvCmdSeq::requestEvent(demo, 3)) << "and answers no event";
  demo->startBossStartDemo(1);
  frames(2);
  EXPECT_TRUE(demo->checkFlag(cDemo::kFlagBossAppearStep)) << "the default start demo lets the boss appear";
}

TEST_F(EventTask, TalkDemoModeHoldsTheStageAndLetsItGoAgain) {
  gHudPLVisible = true;
  auto begin = start(&cTaskEvent::coBeginTalkDemo, new cTaskEvent::QelCoArgscoBeginTalkDemo(false));
  frames(1);
  EXPECT_TRUE(task->isBusy());
  EXPECT_TRUE(demo->mPause.state()->mActive) << "the event-demo pause";
  EXPECT_EQ(mScene->playerKeyLockCount(), 1);
  EXPECT_FALSE(gHudPLVisible) << "the cockpit slides out";
  EXPECT_TRUE(hasFlag(cTaskEvent::kDemoSwitch)) << "the stage opens no menu";
  // Its 35-frame wait began in the first frame.
  EXPECT_EQ(framesUntil(begin), 35);

  auto end = start(&cTaskEvent::coEndTalkDemo);
  EXPECT_EQ(framesUntil(end), 16) << "15 frames, then it lets go";
  EXPECT_FALSE(task->isBusy());
  EXPECT_FALSE(demo->mPause.state()->mActive);
  EXPECT_EQ(mScene->playerKeyLockCount(), 0);
  EXPECT_TRUE(gHudPLVisible);
  EXPECT_FALSE(hasFlag(cTaskEvent::kDemoSwitch));
}

TEST_F(EventTask, TheItemDemoFreesThePlayerUntilTheBossDropIsTakenAndAStopStillEndsTheBossDemo) {
  // Its first frame puts the item in the game manager's hit works, where
  // the demo looks for a boss drop.
  cItmWork00::SPtr item = place(new cItmWork00(1, 0, 0, 16), 5);
  frames(1);
  seq->lockPlayerKey(true);
  auto drop = start(&cTaskEvent::coBossEndDemoDefaultItemDrop, new cTaskEvent::QelCoArgsItem(3));
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(10)) << "the item may be taken";
  EXPECT_EQ(seq->keyLockCount(), 0) << "the player walks to it";
  EXPECT_FALSE(demo->checkFlagBit(11));
  demo->setFlagBit(13, true);
  EXPECT_EQ(framesUntil(drop), 1);
  EXPECT_EQ(seq->keyLockCount(), 1) << "locked again once taken";
  EXPECT_TRUE(demo->checkFlagBit(11));

  // Stopped while it waits for the item: the end flag is raised all the same.
  demo->setFlagBit(11, false);
  demo->setFlagBit(13, false);
  drop = start(&cTaskEvent::coBossEndDemoDefaultItemDrop, new cTaskEvent::QelCoArgsItem(3));
  frames(2);
  task->stopCoroutines(cTaskEvent::kEventPriority);
  EXPECT_TRUE(demo->checkFlagBit(11));
}

}  // namespace
