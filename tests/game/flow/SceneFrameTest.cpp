/*
 * Runs a scene one frame at a time and checks the order of what happens in it by comparing a log
 * of strings. The scene's coroutines, its hit works and two plain works on higher layers write to
 * that log through a global pointer that SetUp sets and TearDown clears. SetUp also runs the works
 * for one frame, so a test starts with registrations already in the hit engine. Tests then either
 * run a frame and compare what it noted, or look at time scales, suspension and the pause stack
 * directly.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/hit/QelSHitEng.h"
#include "game/actor/cHitWork.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cScenePauseManager.h"
#include "game/scenes/cSlowManager.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// Null outside a running test, in which case note() drops the string.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
  if (gLog) gLog->push_back(s);
}

// A hit work that notes its four hooks and its contacts, and registers one
// 16 by 16 box at the origin every frame from its main coroutine.
struct RecHitWork : cHitWork {
  RecHitWork(std::string name, uint32_t group) : name(std::move(name)), params(new QelHitParams(this)) {
    params->mAttackGroup = params->mDefenceGroup = group;
    // The lambda captures nothing and finds its work through the owner given to params in the
    // constructor, so these params must belong to a RecHitWork for the cast to hold.
    params->mCallback = [](QelHitParams* p, QelHitParams::Results&) {
      note("hit:" + static_cast<RecHitWork*>(p->getOwner())->name);
    };
    rect.mWidth = rect.mHeight = 16;
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      note("work:" + name);
      // assign() replaces last frame's set instead of adding to it, so the work registers one box
      // however long it runs.
      params->mAttackRects.assign(1, QelHitRectSet(this, 1, &rect));
      params->mDefenceRects.assign(1, QelHitRectSet(this, 1, &rect));
      QelSHitEng::getInstance()->registerHitParams(params.get());
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void preHitUpdate() override {
    QelHitContext* c = QelSHitEng::getInstance()->getContext();
    size_t listed = 0;
    // Counts the attack sets of all groups, so a "+" means that some work's registration is left,
    // not necessarily this one's.
    for (auto& [g, list] : c->mAttackLists) listed += list.size();
    note("pre:" + name + (listed ? "+" : ""));
  }
  void postHitUpdate() override { note("post:" + name); }
  void submitHitEntries() override { note("submit:" + name); }
  void clearHitEntries() override { note("clear:" + name); }
  std::string name;
  QelHitParams::SPtr params;
  QelHitRect rect;
};

// The scene's own coroutines note themselves: main at 0, sceneMain at 256.
struct RecScene : cScene {
  using cScene::cScene;
  bool main(QEL_CO_PARAMS) override {
    // A coroutine frame whose resume is -1 leaves no note, though the base main is called either
    // way.
    if (coFrame->resume != -1) note("main");
    return cScene::main(coCtx, coFrame);
  }
  bool sceneMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      note("sceneMain");
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

// A pause that is active from its start until the test clears it.
struct HoldPause : cPauseBaseState {
  void apply(bool on) override { note(on ? "pause on" : "pause off"); }
};

class SceneFrame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gLog = &log;
    scene = startScene<RecScene>();
    frames(1);
    a = place(new RecHitWork("A", 0), 5);
    b = place(new RecHitWork("B", 1), 5);
    getWorkGroup(cWorkGroup::kHitWorks)->add(a);
    getWorkGroup(cWorkGroup::kHitWorks)->add(b);
    place(new LogWork(&log, "layer29"), cTaskCamera::kLayer);
    place(new LogWork(&log, "layer30"), 30);
    // A and B register their boxes in this frame, which is why the first frame() of a test already
    // finds them in the pre-hit hooks.
    frames(1);
  }
  void TearDown() override {
    // Cleared before the base teardown, so anything noted during it is dropped.
    gLog = nullptr;
    GameTest::TearDown();
  }
  // Returns a copy, so an earlier result stays as it was when the next call clears the log.
  std::vector<std::string> frame() {
    log.clear();
    frames(1);
    return log;
  }
  std::vector<std::string> log;
  RecScene* scene = nullptr;
  RecHitWork* a = nullptr;
  RecHitWork* b = nullptr;
};

using Log = std::vector<std::string>;
// The pre-hit hooks still see last frame's registrations ("+"): the
// pre-update drops them only after the hooks.
const Log kWorks = {"main", "sceneMain", "pre:A+", "pre:B+", "work:A", "work:B", "layer29", "layer30"};
// Takes head by value and appends to that copy, which leaves kWorks unchanged.
Log with(Log head, const Log& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The hooks run phase by phase, not work by work: both post hooks, both submits, then the
// contacts, then both clears. Within a phase the works come in the order in which they were added
// to the group.
TEST_F(SceneFrame, OneFrameRunsInItsFixedOrder) {
  // A (groups 0) and B (groups 1) overlap: A hears its contacts in
  // endGroup(0), B in endGroup(1).
  EXPECT_EQ(frame(), with(kWorks, {"post:A", "post:B", "submit:A", "submit:B", "hit:A", "hit:B", "clear:A", "clear:B"}));
}

TEST_F(SceneFrame, InputLockAndRoomMoveSkipTheHitPass) {
  scene->context().mInputLock = true;
  EXPECT_EQ(frame(), with(kWorks, {"post:A", "post:B"})) << "input lock";
  // Lifted again so that the second expectation depends on the room move alone. The works still
  // run in that frame, because the pause for a room move is started by its post-update and applied
  // by the next main.
  scene->context().mInputLock = false;
  scene->getCamera()->mScriptMode = true;  // a far goal keeps the move going
  scene->getCamera()->mScriptPoint = QelVec3(1000, 0, 0);
  scene->getCamera()->mRoomMove = true;
  EXPECT_EQ(frame(), with(kWorks, {"post:A", "post:B"})) << "room move";
}

TEST_F(SceneFrame, HitStopSkipsHooksAndPass) {
  // Unlike the input lock, this drops the post-hit hooks too, so the log ends with the layer
  // works.
  scene->getPauseManager()->mMenuPaused = 1;
  EXPECT_EQ(frame(), kWorks);
}

TEST_F(SceneFrame, ActivePauseEmptiesRegistrationsInMain) {
  Log f = frame();
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[2], "pre:A+");
  cPauseControl<HoldPause> pause;
  pause.start();
  f = frame();
  ASSERT_GE(f.size(), 4u);
  // The pause note comes between "main" and "sceneMain" and shifts the rest by one: A's pre-hit
  // note is now f[3] instead of f[2]. frame() clears the log after start(), so the note was made
  // in the frame itself.
  EXPECT_EQ(f[1], "pause on");
  EXPECT_EQ(f[3], "pre:A") << "main emptied the registrations";
}

TEST_F(SceneFrame, GroupWalkSurvivesAHookRemovingAnotherWork) {
  struct Remover : RecHitWork {
    using RecHitWork::RecHitWork;
    // Notes itself first, then detaches the victim in the middle of the walk. With the order R, B,
    // A, the work B is gone before its turn, and A must still get its own. The pointer is cleared
    // so that later frames leave the victim alone.
    void postHitUpdate() override {
      RecHitWork::postHitUpdate();
      if (victim) victim->detach();
      victim = nullptr;
    }
    QelWorkBase* victim = nullptr;
  };
  Remover* r = place(new Remover("R", 2), 6);
  getWorkGroup(cWorkGroup::kHitWorks)->add(r);
  // Move R to the front of the walk and let it remove B, the next one.
  getWorkGroup(cWorkGroup::kHitWorks)->removeAll();
  getWorkGroup(cWorkGroup::kHitWorks)->add(r);
  getWorkGroup(cWorkGroup::kHitWorks)->add(b);
  getWorkGroup(cWorkGroup::kHitWorks)->add(a);
  r->victim = b;
  const Log f = frame();
  std::vector<std::string> post;
  // rfind() with position 0 can match only at the start, which makes it a prefix test.
  for (const std::string& s : f)
    if (s.rfind("post:", 0) == 0) post.push_back(s);
  EXPECT_EQ(post, (Log{"post:R", "post:A"}));
}

TEST_F(SceneFrame, SlowMotionRunsOnlyWithAnEmptyPauseStack) {
  // Slows A to 0.5 with a recovery of 0.1 a frame, so one frame gives 0.6.
  scene->getSlowManager()->setWorkSlow(a, 0.0f, 0.5f, 0.1f);
  frames(1);
  EXPECT_FLOAT_EQ(a->mLocalTimeScale, 0.6f);
  cPauseControl<HoldPause> pause;
  pause.start();
  frames(3);
  EXPECT_FLOAT_EQ(a->mLocalTimeScale, 0.6f) << "no recovery while paused";
  // Both frames below count, 0.6 + 0.1 + 0.1 = 0.8, so the pause has left the stack by the time
  // the first of them reaches the slow-motion step.
  pause.state()->mActive = false;
  frames(2);
  EXPECT_FLOAT_EQ(a->mLocalTimeScale, 0.8f);
}

TEST_F(SceneFrame, RoomMoveStartsAndEndsTheAreaMovePause) {
  QelSceneContext& c = scene->context();
  // A far goal keeps the camera moving for a while.
  scene->getCamera()->mScriptMode = true;
  scene->getCamera()->mScriptPoint = QelVec3(1000, 0, 0);
  scene->getCamera()->mRoomMove = true;
  frames(1);  // the post-update starts the pause
  EXPECT_FALSE(c.layerTask(5)->isSuspended());
  frames(1);  // the next main applies it
  EXPECT_TRUE(c.layerTask(5)->isSuspended());
  EXPECT_FALSE(c.layerTask(2)->isSuspended());
  EXPECT_FALSE(c.layerTask(29)->isSuspended());
  // The pause treats the layers in different ways: layer 5 is suspended, layers 2 and 6 get a time
  // scale of 0, and layer 7 keeps its 1.
  EXPECT_EQ(c.layerTask(2)->mParams.mLocalTimeScale, 0.0f);
  EXPECT_EQ(c.layerTask(6)->mParams.mLocalTimeScale, 0.0f);
  EXPECT_EQ(c.layerTask(7)->mParams.mLocalTimeScale, 1.0f);
  scene->getCamera()->mRoomMove = false;
  // Two frames again: one whose post-update can see the move end, and one whose main can undo the
  // pause.
  frames(2);
  EXPECT_FALSE(c.layerTask(5)->isSuspended());
  EXPECT_EQ(c.layerTask(2)->mParams.mLocalTimeScale, 1.0f);
  EXPECT_EQ(scene->getPauseManager()->stackSize(), 0u);
}

struct CheckHitWork : RecHitWork {
  CheckHitWork(std::function<void()> f) : RecHitWork("C", 2), f(std::move(f)) {}
  // Replaces the note of the base class, so the callback's expectations run inside the frame, at
  // the moment the post-hit hooks are called.
  void postHitUpdate() override { f(); }
  std::function<void()> f;
};

TEST_F(SceneFrame, PostUpdateSettlesTheFrameBeforeThePostHitHooks) {
  // Layer 30 marks what the post-update's first steps overwrite; the post-hit
  // hook then finds every one of them done.
  QelObjParams* stage = &startStageScroll()->mParams;
  scene->getScrollControl()->mColor[0] = 0.5f;
  cWork* slowed = place(new cWork, 5);
  scene->getSlowManager()->setWorkSlow(slowed, 100.0f, 0.5f, 0.0f);
  QelObjSeq::SPtr seq(new QelObjSeq);
  seq->setLayer(0);
  scene->getDispSortManager()->registObjSeq(slowed, seq.get(), 0.0f);
  int checked = 0;
  // Writes 9 over the values late in the frame, so the check cannot pass on what was there before.
  // The tint, for instance, is 9 here and must read 0.5, the scroll control's colour, in the hook.
  place(new CallWork([&] {
          stage->mLocalColor[0] = 9.0f;
          slowed->mLocalTimeScale = 9.0f;
          seq->mParams.mLocalMatrix.setElement(14, 9.0f);
          scene->playMultiSE(1, cWork::kSoundGroup);
          scene->getCamera()->mRoomMove = true;
        }),
        30);
  CheckHitWork* check = place(new CheckHitWork([&] {
                                EXPECT_EQ(stage->mLocalColor[0], 0.5f) << "scroll tint";
                                EXPECT_EQ(slowed->mLocalTimeScale, 0.5f) << "slow motion";
                                EXPECT_EQ(seq->mParams.mLocalMatrix[14], 1000.0f) << "display sort";
                                EXPECT_EQ(scene->getMultiSeCtrlManager()->requestCount(), 0u) << "multi-SE";
                                EXPECT_EQ(scene->getPauseManager()->stackSize(), 1u) << "area-move sync";
                                ++checked;
                              }),
                              6);
  getWorkGroup(cWorkGroup::kHitWorks)->add(check);
  frames(1);
  // Without this count the test would pass even if the hook never ran.
  EXPECT_EQ(checked, 1);
}

}  // namespace
