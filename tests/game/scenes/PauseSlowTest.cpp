/*
 * Drives the pause stack and the slow manager against a real scene context and reads the result
 * from the local time scale of its layer tasks. Both managers write that same field, so the tests
 * also fix when a manager must leave it alone. Requests or states are registered first, then each
 * update call stands for one frame, and the scales are read after it. The two groups share one
 * fixture under two names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/scenes/cScenePauseManager.h"
#include "game/scenes/cSlowManager.h"

namespace {

// A current scene context with its 32 layer tasks.
class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The managers are constructed without a context, so the fixture's one has to be the current
    // one before they update.
    QelSSceneContext::create()->setCurrent(&context);
    context.initialize(416.0f, 240.0f, root.get(), nullptr, &camera);
  }
  // The singleton goes while the context it was given still exists, since members are destroyed
  // after TearDown.
  void TearDown() override { QelSSceneContext::destroy(); }
  float scale(int layer) { return context.layerTask(layer)->mParams.mLocalTimeScale; }

  QelTask::SPtr root{new QelTask};
  QelObjParams camera;
  QelSceneContext context;
};

// A state that notes its applies and freezes the layers it is given.
struct NoteState : cPauseBaseState {
  // The log is borrowed and must outlive the state; two states may share one, which records the
  // order of their applies.
  NoteState(std::vector<std::string>* log, std::string name, std::vector<int> frozen)
      : log(log), name(std::move(name)), frozen(std::move(frozen)) {}
  // Writes the stop bytes of its own layers on both calls, so an off call clears what the on call
  // set.
  void apply(bool on) override {
    log->push_back(name + (on ? " on" : " off"));
    for (int l : frozen) mFreeze[l] = on;
  }
  std::vector<std::string>* log;
  std::string name;
  std::vector<int> frozen;
};

using PauseStack = Layers;

TEST_F(PauseStack, EmptyStackChangesNothing) {
  cScenePauseManager m;
  // A scale other than 1.0 reveals a write: an update without a change must not undo a slowdown
  // set on the layer.
  context.layerTask(3)->mParams.mLocalTimeScale = 0.25f;
  EXPECT_FALSE(m.update());
  EXPECT_EQ(scale(3), 0.25f);
}

TEST_F(PauseStack, StateEndedBeforeTheUpdateIsNeverApplied) {
  std::vector<std::string> log;
  cScenePauseManager m;
  QelTSharedPointer<NoteState> s(new NoteState(&log, "s", {4}));
  context.layerTask(4)->mParams.mLocalTimeScale = 0.5f;
  m.pushPause(s.get());
  s->mActive = false;
  EXPECT_FALSE(m.update());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scale(4), 0.5f) << "no layer touched";
  // The ended state is dropped in the same update, without an off call, because it was never on.
  EXPECT_EQ(m.stackSize(), 0u);
}

TEST_F(PauseStack, OldestActiveStateIsInForceAndTheNextTakesOverInTheSameUpdate) {
  std::vector<std::string> log;
  cScenePauseManager m;
  QelTSharedPointer<NoteState> a(new NoteState(&log, "A", {2})), b(new NoteState(&log, "B", {7}));
  m.pushPause(a.get());
  a->mActive = true;
  m.pushPause(b.get());
  b->mActive = true;
  EXPECT_TRUE(m.update());
  EXPECT_EQ(log, (std::vector<std::string>{"A on"}));
  EXPECT_EQ(scale(2), 0.0f);
  EXPECT_EQ(scale(7), 1.0f);
  EXPECT_TRUE(m.update());
  EXPECT_EQ(log.size(), 1u) << "nothing changes while A holds";
  a->mActive = false;
  // One update turns A off, removes it and turns B on, so no frame runs unpaused between them.
  // Layer 2 returns to 1.0 as layer 7 stops.
  EXPECT_TRUE(m.update());
  EXPECT_EQ(log, (std::vector<std::string>{"A on", "A off", "B on"}));
  EXPECT_EQ(scale(2), 1.0f);
  EXPECT_EQ(scale(7), 0.0f);
  EXPECT_EQ(m.stackSize(), 1u);
}

TEST_F(PauseStack, AChangeResetsEveryLayerEvenWithoutStopBytes) {
  std::vector<std::string> log;
  cScenePauseManager m;
  for (int l = 0; l < 32; ++l) context.layerTask(l)->mParams.mLocalTimeScale = 0.5f;
  // The state freezes nothing, so the 1.0 on every layer comes from the reset that goes with a
  // change of state.
  QelTSharedPointer<NoteState> s(new NoteState(&log, "s", {}));
  m.pushPause(s.get());
  s->mActive = true;
  EXPECT_TRUE(m.update());
  for (int l = 0; l < 32; ++l) EXPECT_EQ(scale(l), 1.0f) << "layer " << l;
}

TEST_F(PauseStack, ControlPushesOnceAndItsDestructionEndsThePause) {
  // Without a current scene the state is only marked active.
  auto control = std::make_unique<cPauseControl<cPauseAreaMoveState>>();
  control->start();
  control->start();
  EXPECT_TRUE(control->state()->mActive);
  // The second reference keeps the state alive after its control is gone, so its flag can still be
  // read.
  QelTSharedPointer<cPauseAreaMoveState> held(control->state());
  control.reset();
  EXPECT_FALSE(held->mActive);
}

using Slow = Layers;

TEST_F(Slow, GroupRequestHoldsThenRecoversAndDrivesItsLayers) {
  cSlowManager m;
  // Channels 3, 4, 5 and 7 at a quarter for 6 frames, recovering 0.4 a frame.
  m.addTaskSlow(6.0f, 0.25f, 0xb8, 0.4f);
  for (int f = 1; f <= 6; ++f) {
    m.update(1.0f);
    EXPECT_EQ(scale(6), 0.25f) << "held, update " << f;
  }
  m.update(1.0f);
  EXPECT_FLOAT_EQ(scale(6), 0.65f) << "channel 4 drives layer 6; recovery on the 7th update";
  EXPECT_FLOAT_EQ(scale(7), 0.65f);
  EXPECT_FLOAT_EQ(scale(10), 0.65f);
  EXPECT_EQ(scale(2), 1.0f) << "channel 0 untouched";
  EXPECT_FLOAT_EQ(m.mChannelRates[3], 0.65f) << "channel 3 recovers but drives no layer";
  // 0.65 + 0.4 would be 1.05; the rate stops at 1.0.
  m.update(1.0f);
  EXPECT_EQ(scale(6), 1.0f);
  ASSERT_EQ(m.mTasks.size(), 1u) << "a request at 1.0 everywhere goes one update later";
  m.update(1.0f);
  EXPECT_TRUE(m.mTasks.empty());
}

TEST_F(Slow, RecoveryIsClampedForGroupsOnlyAndFullSpeedRequestsGoAtOnce) {
  cSlowManager m;
  m.addTaskSlow(0.0f, 0.5f, 1, 0.0f);
  m.addTaskSlow(0.0f, 0.5f, 1, 2.5f);
  EXPECT_EQ(m.mTasks.front().mRecovery, 0.001f);
  EXPECT_EQ(m.mTasks.back().mRecovery, 1.0f);
  m.mTasks.clear();
  // Five frames were asked for, yet the request goes at the first update because it slows nothing.
  m.addTaskSlow(5.0f, 1.5f, 0xff, 0.5f);
  m.update(1.0f);
  EXPECT_TRUE(m.mTasks.empty());
  EXPECT_EQ(scale(2), 1.0f) << "a rate above 1 cannot lower the minimum below 1";

  QelWorkBase::SPtr w(new QelWorkBase);
  // A work's recovery is not raised to 0.001 as a group's is, so 0 means slowed until replaced.
  m.setWorkSlow(w.get(), 0.0f, 0.5f, 0.0f);
  for (int f = 0; f < 10; ++f) m.update(1.0f);
  EXPECT_EQ(w->mLocalTimeScale, 0.5f) << "a recovery of 0 keeps the work slowed";
  m.setWorkSlow(w.get(), 0.0f, 0.5f, 0.5f);
  ASSERT_EQ(m.mWorks.size(), 1u) << "the entry is replaced";
  m.update(1.0f);
  EXPECT_EQ(m.mWorks.size(), 1u) << "landing on 1.0 keeps the entry one more update";
  m.update(1.0f);
  EXPECT_TRUE(m.mWorks.empty());
  EXPECT_EQ(w->mLocalTimeScale, 1.0f);
  m.setWorkSlow(w.get(), 0.0f, 0.5f, 0.0f);
  // With a recovery of 0 the entry would not end by itself, so the empty list shows that the
  // manager neither keeps the work alive nor keeps its entry.
  w.reset();
  m.update(1.0f);
  EXPECT_TRUE(m.mWorks.empty()) << "a gone work drops its entry";
}

}  // namespace
