/*
 * Checks how a work waits, starts coroutines by name and reports its detachment. The coroutine
 * tests drive update() by hand, one frame counter step per call, and the works note the frame
 * numbers that are compared afterwards. The group tests need no frames: they attach, detach and
 * destroy works and look at which groups still list them. Frame state is global, so a test that
 * changes the step has to put it back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelWorkGroup.h"
#include "engine/core/text/QelHashName.h"

namespace {

// A work whose main waits `frames` through waitProc and notes the frame in
// which it continues.
struct WaitingWork : QelWorkBase {
  float frames = 0;
  int frame = 0;
  // Negative means still waiting. Frames are numbered from 1, so no recorded frame can be mistaken
  // for it, and the test loop stops on the first other value.
  int continuedIn = -1;
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(frames));
    continuedIn = frame;
    QEL_CO_WAIT(1000);
    QEL_CO_END();
  }
};

// Saves the global frame step before the constructor body overwrites it and restores it on scope
// exit, so neither the next case nor another test inherits it.
struct StepScope {
  explicit StepScope(float step) : saved(qelFrameState().frameStep) { qelFrameState().frameStep = step; }
  ~StepScope() { qelFrameState().frameStep = saved; }
  float saved;
};

TEST(WorkBase, WaitProcCountsScaledFrames) {
  struct Case { float frames, step, timeScale; int continuesIn; };
  // The expected frames follow from taking step times scale off the wait at each yield. 2.5 at
  // step 1 goes 1.5, 0.5, -0.5: three yields, on in frame 4. 3 at step 2 goes 1, -1: two yields,
  // on in frame 3.
  const Case cases[] = {
      {3.0f, 1.0f, 1.0f, 4},   // three yields, on in the fourth frame
      {0.0f, 1.0f, 1.0f, 1},   // at once, without yielding
      {-2.0f, 1.0f, 1.0f, 1},
      {3.0f, 1.0f, 0.5f, 7},   // slowed time waits twice as long
      {3.0f, 2.0f, 1.0f, 3},   // a larger frame step waits fewer frames
      {2.5f, 1.0f, 1.0f, 4},
  };
  for (const Case& c : cases) {
    StepScope step(c.step);
    QelTSharedPointer<WaitingWork> w(new WaitingWork);
    w->frames = c.frames;
    w->mLocalTimeScale = c.timeScale;
    // World values are cached per frame counter, which the application
    // advances once per frame.
    for (w->frame = 1; w->frame <= 10 && w->continuedIn < 0; ++w->frame) {
      ++qelFrameState().frameCounter;
      w->update();
    }
    EXPECT_EQ(w->continuedIn, c.continuesIn) << "frames " << c.frames << " step " << c.step << " scale " << c.timeScale;
  }
}

TEST(WorkBase, CreatedBlankThroughScriptLayer) {
  QelTSharedPointer<QelWorkBase> w(new QelWorkBase);
  for (int32_t a : w->mCreateArgs) EXPECT_EQ(a, 0);
  EXPECT_EQ(w->mWorkFlags, 0u);
  EXPECT_EQ(w->mLayerIndex, 0);
  QelTSharedPointer<QelWorkBase> v(new QelWorkBase(1, -2, 3, 4));
  EXPECT_EQ(v->mCreateArgs[1], -2);
  EXPECT_EQ(v->mCreateArgs[3], 4);
  // Asked through either base, the work names the same script type.
  const QelTaskNode* node = w.get();
  const QelObjParams* params = w.get();
  ASSERT_NE(node->getKVRTypeInfo(), nullptr);
  EXPECT_EQ(node->getKVRTypeInfo(), params->getKVRTypeInfo());
  EXPECT_STREQ(node->getKVRTypeInfo()->getName(), "QelWorkBase");
}

// Works whose scripts start coroutines by name: the derived class registers
// one of its own and finds its base's.
struct FlashWork : QelWorkBase {
  std::vector<std::string> log;
  int frame = 0;
  bool coFlash(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    // With step and time scale at 1 this yields in frames 1 and 2, so the entry below is logged in
    // frame 3.
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(2.0f));
    log.push_back("flash@" + std::to_string(frame));
    QEL_CO_END();
  }
  QEL_TASK_SCRIPT_CO_TABLE();
};
QEL_CO_TABLE_BEGIN(FlashWork, QelWorkBase)
  QEL_CO_ENTRY(coFlash)
QEL_CO_TABLE_END()

struct PulseWork : FlashWork {
  bool coPulse(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    log.push_back("pulse@" + std::to_string(frame));
    QEL_CO_END();
  }
  QEL_TASK_SCRIPT_CO_TABLE();
};
// The second name is the class whose table is searched next: coFlash, started on a PulseWork, is
// found through FlashWork.
QEL_CO_TABLE_BEGIN(PulseWork, FlashWork)
  QEL_CO_ENTRY(coPulse)
QEL_CO_TABLE_END()

TEST(TaskScript, StartsCoroutinesByHashedNameThroughTheMostDerivedTable) {
  QelTSharedPointer<PulseWork> w(new PulseWork);
  // Starting through the script base shows that the lookup goes by the object's real class, not by
  // the pointer's type.
  QelResTaskScript::QelTaskScript* script = w.get();
  EXPECT_TRUE(script->startCoroutineByHash(hashName("coFlash"), nullptr, 128));
  EXPECT_TRUE(script->startCoroutineByHash(hashName("coPulse"), nullptr, 128));
  EXPECT_FALSE(script->startCoroutineByHash(hashName("coMissing"), new QelTask::QelCoArgs, 128));
  EXPECT_FALSE(script->startCoroutineByHash(hashName("waitProc"), nullptr, 128)) << "only registered coroutines start";
  QelTSharedPointer<QelWorkBase> plain(new QelWorkBase);
  EXPECT_FALSE(plain->startCoroutineByHash(hashName("coFlash"), nullptr, 128)) << "a class without a table starts none";
  // The frame is still 0 up to here, so an entry "pulse@0" would mean that starting a coroutine
  // already ran its body.
  for (w->frame = 1; w->frame <= 4; ++w->frame) {
    ++qelFrameState().frameCounter;
    w->update();
  }
  EXPECT_EQ(w->log, (std::vector<std::string>{"pulse@1", "flash@3"}));
}

// The count lives in the test, so it can still be read after the work and its handlers are gone.
struct CountingHandler : QelWorkBase::QelHandler {
  explicit CountingHandler(int* count) : count(count) {}
  void onWorkDetach(QelWorkBase*) override { ++*count; }
  int* count;
};

std::vector<QelWorkBase*> members(const QelWorkGroup& g) { return {g.members().begin(), g.members().end()}; }

TEST(WorkGroup, DetachedWorkLeavesEveryGroup) {
  QelTaskNode::SPtr root(new QelTaskNode);
  QelWorkBase::SPtr a(new QelWorkBase), b(new QelWorkBase), c(new QelWorkBase);
  for (auto* w : {a.get(), b.get(), c.get()}) root->addChild(w);
  QelWorkGroup g1, g2;
  g1.add(a.get());
  g1.add(b.get());
  g1.add(c.get());
  g2.add(b.get());
  g2.add(c.get());
  int told = 0;
  b->addHandler(new CountingHandler(&told));

  b->detach();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(members(g1), (std::vector<QelWorkBase*>{a.get(), c.get()}));
  EXPECT_EQ(members(g2), (std::vector<QelWorkBase*>{c.get()}));

  // Attached again, the work is in no group until it is added again; its
  // spent handlers do nothing on the next detachment.
  root->addChild(b.get());
  EXPECT_EQ(g1.size(), 2u);
  // The counting handler stays registered across a detach, unlike the groups' handlers, so told
  // rises from 1 to 2 while g1 keeps its two members.
  b->detach();
  EXPECT_EQ(g1.size(), 2u);
  EXPECT_EQ(told, 2);
}

TEST(WorkGroup, WorkWithoutParentCallsNoHandler) {
  int told = 0;
  {
    // This work never gets a parent, so neither the explicit detach nor the destruction at the end
    // of the block may count. The check follows the block to cover both.
    QelWorkBase::SPtr w(new QelWorkBase);
    w->addHandler(new CountingHandler(&told));
    w->detach();
  }
  EXPECT_EQ(told, 0);
}

// A group does not keep its members alive: w dies with its block while both groups list it. Its
// destruction has to take it out of them, or they would keep a dangling pointer.
TEST(WorkGroup, AWorkDestroyedOutsideAnyTreeLeavesItsGroups) {
  QelWorkGroup g1, g2;
  QelWorkBase::SPtr kept(new QelWorkBase);
  g1.add(kept.get());
  {
    QelWorkBase::SPtr w(new QelWorkBase);
    g1.add(w.get());
    g2.add(w.get());
  }
  EXPECT_EQ(members(g1), std::vector<QelWorkBase*>{kept.get()});
  EXPECT_EQ(g2.size(), 0u);
}

TEST(WorkGroup, GroupGoneBeforeItsMembers) {
  QelTaskNode::SPtr root(new QelTaskNode);
  QelWorkBase::SPtr w(new QelWorkBase);
  root->addChild(w.get());
  auto group = std::make_unique<QelWorkGroup>();
  group->add(w.get());
  // The cast holds only while the group's handler is the first one on the work, so add no other
  // before it. The handler outlives the group, whose destruction must clear the handler's pointer
  // back to it.
  auto* handler = static_cast<QelWorkGroup::QelWorkGroupHandler*>(w->handlers().front().get());
  EXPECT_EQ(handler->group(), group.get());
  group.reset();
  EXPECT_EQ(handler->group(), nullptr);
  w->detach();  // must not touch the freed group's list
  EXPECT_EQ(root->getChildren().size(), 0u);
}

}  // namespace
