// The key-input control of the newer side-view players, from the pad and
// from scripted walks.
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/SidePlayerFixture.h"

using Key = cPlSide_KeyInput_Control::Key;

namespace {

// This frame's keys but the decide key, which the keyboard binds with the
// jump.
uint32_t keys(const cPlSideBase* p) { return p->mKeyControl ? p->mKeyControl->mKeys[0] & ~1u : 0xffffffffu; }

}  // namespace

TEST_F(SidePlayerTest, PadKeysFollowTheSceneThroughTheKeyLock) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  // A player without a key control would read 0xffffffff here, so the 0 also shows that the
  // control was made during the two set-up frames.
  EXPECT_EQ(keys(p), 0u);
  hold(kKeyMultiRight, true);
  hold(kKeyAttack2, true);
  frames(1);
  EXPECT_TRUE(p->key(Key::kRightHold));
  EXPECT_TRUE(p->key(Key::kSubPress));
  EXPECT_TRUE(p->key(Key::kSubHold));
  frames(1);
  // The press bit lasts one frame and the hold bit stays as long as the key is down.
  EXPECT_FALSE(p->key(Key::kSubPress));
  EXPECT_TRUE(p->key(Key::kSubHold));
  // Scripted mode: every key locked but the scripted one, which reads as set
  // for every test.
  p->mKeyMode = cWork::kKeyLocked;
  // Right and the sub attack are still down on the pad, so the exact mask below shows that the
  // lock hides them. The scripted key sets the press and hold bits, not the release bit.
  p->mScriptedKey = kKeyJump;
  frames(1);
  EXPECT_EQ(keys(p), 1u << Key::kJumpPress | 1u << Key::kJumpHold);
  p->mKeyMode = cWork::kKeyFree;
  p->mScriptedKey = -1;
  hold(kKeyMultiRight, false);
  hold(kKeyAttack2, false);
}

TEST_F(SidePlayerTest, PressHoldAndReleaseOfTheJumpAndKey30) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  struct Case {
    int32_t logical;
    int32_t press, held, released;
  };
  for (const Case& c : {Case{kKeyJump, Key::kJumpPress, Key::kJumpHold, Key::kJumpRelease},
                        Case{kKeyWepChange, Key::kKey30Press, Key::kKey30Hold, Key::kKey30Release}}) {
    SCOPED_TRACE(c.logical);
    hold(c.logical, true);
    frames(1);
    // Whole masks are compared, so a stray bit of another key fails too. The sequence is press and
    // hold, hold alone, release alone, then 0, which also leaves a clean start for the second
    // case.
    EXPECT_EQ(keys(p), 1u << c.press | 1u << c.held);
    frames(2);
    EXPECT_EQ(keys(p), 1u << c.held);
    hold(c.logical, false);
    frames(1);
    EXPECT_EQ(keys(p), 1u << c.released);
    frames(1);
    EXPECT_EQ(keys(p), 0u);
  }
}

TEST_F(SidePlayerTest, AxesGiveRightAndUpThePriority) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  struct Case {
    std::vector<int32_t> held;
    float x, y;
  };
  // Opposite keys do not cancel to 0: left with right gives 1 and up with down gives 1, while left
  // or down alone gives -1.
  for (const Case& c : {Case{{kKeyMultiLeft}, -1.0f, 0.0f}, Case{{kKeyMultiLeft, kKeyMultiRight}, 1.0f, 0.0f},
                        Case{{kKeyMultiDown}, 0.0f, -1.0f}, Case{{kKeyMultiUp, kKeyMultiDown}, 0.0f, 1.0f}}) {
    for (int32_t k : c.held) hold(k, true);
    frames(1);
    EXPECT_EQ(p->mKeyControl->mAxisX, c.x);
    EXPECT_EQ(p->mKeyControl->mAxisY, c.y);
    // The keys go up and a frame passes so that the next case does not inherit them.
    for (int32_t k : c.held) hold(k, false);
    frames(1);
  }
}

TEST_F(SidePlayerTest, AWalkEndsWithin4PixelsAndThePadTakesOver) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  // The pad key points away from the walk's target and is down from the start, so any pad key that
  // leaks through the walk would show up in the masks.
  hold(kKeyMultiLeft, true);
  cPlEventData walk;
  walk.mType = cPlEventData::kWalkTo;
  // 3.9 is just inside the 4 pixels. The target's y is 0 while the player was placed at 16, so the
  // height difference does not keep the walk going.
  walk.mPosition = QelVec3(p->mObjController.mPosition.x + 3.9f, 0.0f, 0.0f);
  p->setEventData(walk);
  EXPECT_TRUE(p->isEventControlled());
  frames(1);
  EXPECT_EQ(keys(p), 0u);
  // The walk is gone after this frame, but the frame itself still gave no keys; the pad is read
  // again from the next one.
  EXPECT_FALSE(p->isEventControlled());
  frames(1);
  EXPECT_TRUE(p->key(Key::kLeftHold));
  hold(kKeyMultiLeft, false);
}

TEST_F(SidePlayerTest, NestedWalksRunTheOlderOneOnceMore) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  const float x = p->mObjController.mPosition.x;
  cPlEventData walk;
  walk.mType = cPlEventData::kWalkTo;
  walk.mPosition = QelVec3(x - 200.0f, 0.0f, 0.0f);
  p->setEventData(walk);
  frames(1);
  EXPECT_TRUE(p->key(Key::kLeftHold));
  // The newer walk is already there: it ends at once, and the older one,
  // flagged ended, writes its left key once more before it goes.
  walk.mPosition = QelVec3(p->mObjController.mPosition.x, 0.0f, 0.0f);
  p->setEventData(walk);
  // The three are the pad's own operation at the bottom, the older walk and the newer one. One
  // leaves in each of the next two frames: 3, 2, 1.
  ASSERT_EQ(p->mKeyControl->mOperations.size(), 3u);
  frames(1);
  EXPECT_EQ(keys(p), 0u);
  EXPECT_EQ(p->mKeyControl->mOperations.size(), 2u);
  frames(1);
  EXPECT_EQ(keys(p), 1u << Key::kLeftHold);
  EXPECT_EQ(p->mKeyControl->mOperations.size(), 1u);
  frames(1);
  EXPECT_EQ(keys(p), 0u);
  EXPECT_FALSE(p->isEventControlled());
}

TEST_F(SidePlayerTest, AWalkWhoseWorkHasGoneEndsAtOnce) {
  cPlSide_KeyInput_Control::SPtr control(new cPlSide_KeyInput_Control);
  control->pushOperation<cPlSide_KeyInput_OperationBase>();
  auto* walk = control->pushOperation<cPlSide_KeyInput_Operation_Event_Move>();
  ASSERT_NE(walk, nullptr);
  // The target is far off, so reaching it cannot be what ends the walk.
  walk->mTargetPos = QelVec3(500.0f, 0.0f, 0.0f);
  {
    // The work lives only inside these braces: the update below runs with an owner that was set
    // and has since been destroyed.
    cWork::SPtr owner(new cWork);
    cPlSide_KeyInput_InformationBase::castFrom(control->mInformation.get())->setOwner(owner.get());
  }
  EXPECT_TRUE(control->update());
  EXPECT_EQ(control->mKeys[0], 0u);
  // The walk is removed and the pad's operation at the bottom remains.
  EXPECT_EQ(control->mOperations.size(), 1u);
  // The pad without an owner reads nothing, and the stack stays.
  EXPECT_TRUE(control->update());
  EXPECT_EQ(control->mOperations.size(), 1u);
}
