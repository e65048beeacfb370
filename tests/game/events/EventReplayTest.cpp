// A replay from a stage start: the stage boots its map's events (the
// default script as the area task), covers the screen and fades it in; a
// test event then plays its command list in talk-demo mode: a fade out and
// in, a 60-frame wait, a background faded in and out with "In" and "Out",
// a camera shake. The hash follows the fade, the sequence, the demo flags,
// the key lock, the camera and the backgrounds.
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "game/events/EvCmdSeqCommand.h"
#include "game/events/cTaskEvent.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/events/EventTestEnv.h"
#include "tests/game/replay/FixtureReplay.h"

namespace {

using EvCmdSeq::cDemo;
using EvCmdSeq::cEvCmd;
using HudWorkFade::cFade;

constexpr uint32_t kFirstArea = 0x1000002;
constexpr int32_t kTestEventNo = 1;

// The test event: waits for the start fade, then runs its commands.
class TestEvent : public cTaskEvent {
 public:
  explicit TestEvent(cDemo* demo) : cTaskEvent(demo) {}
  int32_t startEvent(int32_t, int32_t number) override {
    if (number != kTestEventNo) return kNoSuchEvent;
    startCoroutine(&TestEvent::coDemo, nullptr, kEventPriority);
    return kStarted;
  }
  bool coDemo(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    while (!getDemo()->mStartFadeDone) QEL_CO_YIELD();
    beginDemo();
    QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(false));
    pushEvCmd(cEvCmd(3, 0, 20.0f));
    pushEvCmd(cEvCmd(4));
    pushEvCmd(cEvCmd(3, 1, 20.0f));
    pushEvCmd(cEvCmd(4));
    pushEvCmd(cEvCmd(1, 60.0f));
    pushEvCmd(cEvCmd(18, 1, "Bg.osb", hashName("Demo"), 29, hashName("Bg.osp")));
    pushEvCmd(cEvCmd(22, 1));
    pushEvCmd(cEvCmd(2, 14, 6.0f, 20.0f));
    pushEvCmd(cEvCmd(1, 20.0f));
    pushEvCmd(cEvCmd(23, 1));
    pushEvCmd(cEvCmd(24, 1));
    runEvCmd();
    while (!isEvCmdEnd()) QEL_CO_YIELD();
    QEL_CO_CALL(coEndTalkDemo);
    endDemo();
    mDone = true;
    QEL_CO_END();
  }
  bool mDone = false;
};

// One run of the stage under the test engine, made and torn down per play.
class ReplayStage : public MenuTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage("Bg.osb", eventtest::bgPackage());
    stage = startScene<cIdleStage>();
    frames(1);
    cGameManager* game = getGameManager();
    game->dropDemo();
    demo = game->getDemo();
    demo->setScene(stage);
    demo->mDemoFlags = 0;
    demo->bootEvents(kFirstArea, cDemo::kDefaultBootFlags);
    cTaskEvent* area = demo->findEvent(hashName("main"));
    ASSERT_NE(area, nullptr);
    EXPECT_STREQ(area->getEventName(), "Area A Side") << "the first area's script";
    event = new TestEvent(demo);
    demo->registEvent(hashName("common"), event.get());
    EXPECT_TRUE(EvCmdSeq::requestEvent(demo, kTestEventNo));
    qelAddStateHashField(&hashEvents, this);
  }
  void end() {
    qelRemoveStateHashField(&hashEvents, this);
    event.reset();
    TearDown();
  }
  static void hashEvents(QelStateHasher& h, void* user) {
    ReplayStage* s = static_cast<ReplayStage*>(user);
    cDemo* demo = s->demo;
    EvCmdSeq::cEventSequence* seq = demo->getEventSequence();
    h.addValue(demo->mDemoFlags);
    h.addValue(demo->mStartFadeDone);
    h.addValue(seq->state());
    h.addValue(static_cast<uint32_t>(seq->commandCount()));
    h.addValue(seq->getFadeState());
    h.addValue(s->stage->playerKeyLockCount());
    h.addValue(static_cast<uint8_t>(demo->getBg()->isEmpty()));
    const cTaskCamera* camera = s->stage->getCamera();
    h.addValue(camera->mShakeOffset.x);
    h.addValue(camera->mShakeOffset.y);
  }

  cSceneStage* stage = nullptr;
  cDemo* demo = nullptr;
  QelTSharedPointer<TestEvent> event;
};

TEST(EventReplay, TheRecordedLogPasses_StageStartAndTestEvent) {
  checkFixtureReplay<ReplayStage>("event-stage-start.replay", [](ReplayStage& s) {
    EXPECT_TRUE(s.event->mDone) << "the test event ran to its end";
    EXPECT_TRUE(s.demo->getEventSequence()->isEnd());
    EXPECT_EQ(s.demo->getEventSequence()->getFadeState(), cFade::kClear) << "the screen is clear";
    EXPECT_EQ(s.stage->playerKeyLockCount(), 0) << "the keys are unlocked";
    EXPECT_TRUE(s.demo->getBg()->isEmpty());
    EXPECT_FALSE(s.demo->checkFlag(cDemo::kFlagDemoRunning));
  });
}

}  // namespace
