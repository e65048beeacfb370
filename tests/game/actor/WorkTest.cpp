/*
 * Places small probe works on numbered layers of a running scene, steps frames and reads what
 * their coroutines left in public fields: the order within a frame, the timing of delayed sounds.
 * The free work functions are asked twice, once with neither scene nor game, where they must
 * answer defaults, and once through the GameTest fixture. The colour cycle, type lookup and spawn
 * tests use no scene and call their objects directly.
 */
#include <cmath>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/task/QelFrameState.h"
#include "game/actor/cColorCycle.h"
#include "game/actor/cSharedRecords.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// Moves one unit along x each frame from its main coroutine (key 0) and
// checks, from a coroutine it starts at 512 after the base's post process,
// whether the node already carries this frame's position.
struct OrderWork : cWork {
  OrderWork() { startCoroutine(&OrderWork::coCheck, nullptr, kPostProcPriority); }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      mObjController.mPosition.x += 1.0f;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  bool coCheck(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      ++checks;
      // Element 12 is the matrix's x translation. Main has already moved the position this frame,
      // so a post process that ran too late would leave the matrix one unit behind and be counted
      // here.
      if (mLocalMatrix[12] != mObjController.mPosition.x) ++stale;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  int checks = 0;
  int stale = 0;
};

TEST_F(GameTest, PostProcessRunsBeforeLaterThreadsOfItsBucket) {
  startScene();
  frames(1);
  OrderWork* w = place(new OrderWork, 5);
  frames(10);
  // Shows that the check ran in each of the ten frames; otherwise a count of zero stale frames
  // would prove nothing.
  EXPECT_EQ(w->checks, 10);
  EXPECT_EQ(w->stale, 0) << "a later 512 thread saw the node before the post process applied it";
}

// Requests a sound from its first frame; the probe after it on layer 30
// notes in which frames the scene held a request.
struct WorkSoundWork : cWork {
  WorkSoundWork(uint32_t label, uint32_t group, float delay) : label(label), group(group), delay(delay) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    playSound(handle, label, group, delay, kSoundPriority);
    QEL_CO_END();
  }
  uint32_t label, group;
  float delay;
  SoundSPtr handle;
};
struct RequestProbe : cWork {
  explicit RequestProbe(cScene* scene) : scene(scene) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (frame = 1;; ++frame) {
      // The probe sits on layer 30 and the requesting work on layer 5, so a request made in a
      // frame is noted under that same frame's number.
      if (scene->getMultiSeCtrlManager()->requestCount() > 0) heard.push_back(frame);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cScene* scene;
  int frame = 0;
  std::vector<int> heard;
};

TEST_F(GameTest, DelayedSoundPlaysOnceAfterTheScaledDelay) {
  struct Case {
    float delay, timeScale;
    // The frames in which a request must be seen, counted from 1. The wait lasts delay / timeScale
    // frames and the request follows in the next: 3 / 1 + 1 = 4, and 3 / 0.5 + 1 = 7.
    std::vector<int> heard;
  };
  const Case cases[] = {
      {0.0f, 1.0f, {1}},  // at once
      {3.0f, 1.0f, {4}},  // three frames of waiting
      {3.0f, 0.5f, {7}},  // slowed time waits twice as long
      {3.0f, 0.0f, {}},   // stopped time never plays it
  };
  cScene* scene = startScene();
  frames(1);
  for (const Case& c : cases) {
    RequestProbe* probe = place(new RequestProbe(scene), 30);
    WorkSoundWork* w = place(new WorkSoundWork(0x1234u, cWork::kSoundGroup, c.delay), 5);
    // Set before the first frame is stepped, so the whole delay is counted at this scale.
    w->mLocalTimeScale = c.timeScale;
    // Far beyond the latest expected frame, 7, so a second or late request would appear in the
    // list as well.
    frames(40);
    EXPECT_EQ(probe->heard, c.heard) << "delay " << c.delay << " time scale " << c.timeScale;
    probe->setKill(true);
    w->setKill(true);
    frames(1);
  }
}

TEST_F(GameTest, AllOnesLabelAndGroupPlayNothing) {
  cScene* scene = startScene();
  frames(1);
  struct Case {
    uint32_t label, group;
    bool plays;
  };
  // Silence needs all ones in both values; with just one of them the request still goes out.
  const Case cases[] = {{0xFFFFFFFFu, 0xFFFFFFFFu, false}, {0xFFFFFFFFu, 0x8001u, true}, {0x1234u, 0xFFFFFFFFu, true}};
  for (const Case& c : cases) {
    RequestProbe* probe = place(new RequestProbe(scene), 30);
    place(new WorkSoundWork(c.label, c.group, 0.0f), 5);
    frames(2);
    EXPECT_EQ(probe->heard.size(), c.plays ? 1u : 0u) << std::hex << "label " << c.label << " group " << c.group;
    probe->setKill(true);
    frames(1);
  }
}

TEST(WorkWithoutScene, EveryFunctionAnswersItsDefault) {
  cWork::SPtr w(new cWork);
  cWork::SoundSPtr sound;
  w->playSoundEx(sound, 1, cWork::kSoundGroup, 1.0f, 1.0f, 0.0f, cWork::kSoundPriority);
  EXPECT_FALSE(sound);
  EXPECT_EQ(getCurrentScene(), nullptr);
  EXPECT_EQ(getRandom(), 0u);
  EXPECT_EQ(randFloat(), 0.0f);
  float rect[4];
  getCameraViewRect(rect);
  // With no camera the view is the 416 by 240 screen centred on the origin, so the edges lie at
  // half of each size.
  EXPECT_EQ(rect[0], -208.0f);
  EXPECT_EQ(rect[1], -120.0f);
  EXPECT_EQ(rect[2], 208.0f);
  EXPECT_EQ(rect[3], 120.0f);
  // The sequence is made, but no display sort knows it.
  QelObjSeq* seq = w->createObjSeq(nullptr, nullptr, false);
  ASSERT_NE(seq, nullptr);
  const int32_t r[4] = {1, 2, 3, 4};
  setDispSortRect(w.get(), seq, r);
  addDispSortObjSeq(w.get(), seq, 1.0f);
  std::vector<cDispRectData*> rects;
  getDispRectList(w.get(), rects);
  EXPECT_TRUE(rects.empty());
  w->removeSortSprite(seq);
  EXPECT_TRUE(w->isNearScreen());
  // The game in progress: none.
  setGameFlag(3, true);
  // The write above had no game to land in, so reading the flag back gives false.
  EXPECT_FALSE(checkGameFlag(3));
  EXPECT_EQ(getAreaCode(), 0u);
  EXPECT_FALSE(isAreaCodeType1());
  EXPECT_EQ(getEventSequence(), nullptr);
}

TEST_F(GameTest, WorkFunctionsReachTheCurrentScene) {
  cScene* scene = startScene();
  frames(1);
  ASSERT_EQ(getCurrentScene(), scene);
  scene->getCamera()->mPosition = QelVec3(100.0f, 50.0f, 0.0f);
  float rect[4];
  getCameraViewRect(rect);
  // The rectangle follows the camera: 100 - 208 = -108 on the left, and 50 + 120 = 170 for the
  // last element.
  EXPECT_EQ(rect[0], -108.0f);
  EXPECT_EQ(rect[3], 170.0f);
  // The application's generator, from its seed.
  mApp->mRand.reset();
  // Without the reset, any number drawn during the earlier frame would shift the sequence and this
  // value would not come first.
  EXPECT_EQ(getRandom(), 3701687786u);
}

// The game flags and the area code's parts, through the game manager.
TEST_F(GameTest, WorkFunctionsReachTheGameInProgress) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  setGameFlag(310, true);
  EXPECT_TRUE(checkGameFlag(310));
  // Writing flag 310 also sets 310 + 38 = 348.
  EXPECT_TRUE(game->isGameFlag(348)) << "the flags 307 to 344 mirror onto +38";
  setGameFlag(310, false);
  EXPECT_FALSE(checkGameFlag(310));
  // A negative index is answered with false.
  EXPECT_FALSE(checkGameFlag(-1));
  struct Case {
    uint32_t code, number, group;
    bool top;
  };
  // The number comes from the low byte and the group from the top byte: 0x8010105 gives 5 and 8,
  // and the bits between them do not leak into either. Of these rows only the one in group 8
  // answers true.
  const Case kCases[] = {{0x1000002, 2, 1, false}, {0x8010105, 5, 8, true}, {0x3020007, 7, 3, false}};
  for (const Case& c : kCases) {
    game->mAreaCode = c.code;
    EXPECT_EQ(getAreaCode(), c.code);
    EXPECT_EQ(getAreaNumber(), c.number) << std::hex << c.code;
    EXPECT_EQ(getAreaGroup(), c.group) << std::hex << c.code;
    EXPECT_EQ(isAreaCodeType1(), c.top) << std::hex << c.code;
  }
  EXPECT_EQ(getEventSequence(), game->getEventSequence());
}

TEST_F(GameTest, NearScreenMarginIsInclusive) {
  startScene();
  frames(1);
  cWork::SPtr w(new cWork);
  // The view is 416 wide: its right edge lies at 208.
  w->mObjController.mPosition = QelVec3(208.0f + 256.0f, 0.0f, 0.0f);
  // 464 is exactly the right edge plus the margin of 256 and still counts as near; half a unit
  // further does not.
  EXPECT_TRUE(w->isNearScreen());
  w->mObjController.mPosition = QelVec3(208.0f + 256.5f, 0.0f, 0.0f);
  EXPECT_FALSE(w->isNearScreen());
  w->mObjController.mPosition = QelVec3(0.0f, -120.0f - 256.0f, 0.0f);
  EXPECT_TRUE(w->isNearScreen());
}

TEST(WorkScriptTypes, WorkAnswersItsTypeThroughEveryBase) {
  cWork::SPtr w(new cWork);
  // The same object is asked through three base pointers, so each base's virtual call must reach
  // the answer of cWork and not its own.
  const QelTaskNode* node = w.get();
  const QelObjParams* params = w.get();
  const cDebugPrint* debug = w.get();
  ASSERT_NE(node->getKVRTypeInfo(), nullptr);
  EXPECT_STREQ(node->getKVRTypeInfo()->getName(), "cWork");
  EXPECT_EQ(params->getKVRTypeInfo(), node->getKVRTypeInfo());
  EXPECT_EQ(debug->getKVRTypeInfo(), node->getKVRTypeInfo());
  EXPECT_NE(QelKVRTypeInfo::find(hashName("cWork::SPtr")), nullptr);
  // A plain cDebugPrint still names itself, which shows that the work's answer above is an
  // override.
  EXPECT_STREQ(cDebugPrint().getKVRTypeInfo()->getName(), "cDebugPrint");
  EXPECT_EQ(w->getDTI(), QelDTI::findByName("cWork"));
  EXPECT_EQ(w->mWorkDef, 0u);
  EXPECT_EQ(w->mActionHash, 0u);
  EXPECT_EQ(w->mKeyMode, cWork::kKeyFree);
}

TEST(ColorCycle, AlphaBlinkFollowsItsWaveAndEnds) {
  QelObjParams node;
  QelObjController controller(&node);
  cColorCycle cycle(&node);
  cycle.startAlphaBlink(6.0f, 20.0f, 0.0f, 1.0f);
  // Frame by frame as a work's post process runs it.
  std::vector<float> alpha;
  // One frame more than the duration of 20, so that the last entry shows the alpha after the cycle
  // has ended.
  for (int f = 1; f <= 21; ++f) {
    ++qelFrameState().frameCounter;
    controller.apply();
    cycle.update();
    cycle.apply(controller);
    alpha.push_back(node.mLocalColor[3]);
  }
  // Entry n holds the alpha after frame n + 1. The phase grows by pi / period each frame, so with
  // a period of 6 it is pi / 2, pi and 3 pi / 2 after 3, 6 and 9 frames, where the wave is low,
  // high and low again.
  EXPECT_NEAR(alpha[2], 0.0f, 1e-5f) << "after 3 frames";
  EXPECT_NEAR(alpha[5], 1.0f, 1e-5f) << "after 6 frames";
  EXPECT_NEAR(alpha[8], 0.0f, 1e-5f) << "after 9 frames";
  // Key 3 is the alpha channel, the same index as in the node's colour.
  EXPECT_FALSE(cycle.isRunning(3));
  EXPECT_EQ(alpha[20], 1.0f) << "after the cycle";
}

TEST(ColorCycle, BoundsAreClampedSwappedAndAZeroPeriodIsATenth) {
  QelObjParams node;
  cColorCycle cycle(&node);
  // The low bound 1.5 is limited to 1 and the high bound -0.5 to 0; as they then stand the wrong
  // way round, they change places.
  cycle.startAlphaBlink(4.0f, -1.0f, 1.5f, -0.5f);
  const cColorCycle::Cycle& c = cycle.mCycles.at(3);
  EXPECT_EQ(c.low, 0.0f);
  EXPECT_EQ(c.high, 1.0f);
  cycle.startAlphaBlink(0.0f, -1.0f, 0.0f, 1.0f);
  // A period of zero would make the speed a division by zero, so 0.1 takes its place.
  EXPECT_FLOAT_EQ(cycle.mCycles.at(3).speed, 3.1415927f / 0.1f);
  // A negative duration runs on.
  for (int f = 0; f < 1000; ++f) cycle.update();
  EXPECT_TRUE(cycle.isRunning(3));
}

TEST(EmSpawnParam, KindMissingFromTheTableSpawnsNothing) {
  cEmSpawnParam p;
  p.category = 1;
  p.number = 0x7777;  // no enemy of that number
  EXPECT_EQ(p.spawn(QelVec3(), 0), nullptr);
}

}  // namespace
