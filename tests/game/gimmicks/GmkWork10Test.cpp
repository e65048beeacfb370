// Gimmick 10, the shutter gate of the boss-03 arena: the pass check that
// closes the arena gate behind a player and calls the body in, the hits
// that break it (and those that do not), and the flags that bring its state
// back on a later visit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork10.h"
#include "game/gimmicks/cGmkWork12.h"
#include "game/gimmicks/cGmkWork12Arm.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tools/demo/QelDemoGmk10.h"

namespace {

// The map below has one solid row at the bottom, one 16-pixel tile high, so things standing on the
// ground are at y 16. Player steps and the gate's expected height both use this value.
constexpr float kGmkWork10GateX = 500.0f, kGmkWork10Floor = 16.0f;

// The fixture sets one player and one gate column in a flat room. Tests make gates with gate(),
// move the player with walkTo() or bring in a striker with strike(), then read the gate's state,
// track and flags.
class GmkWork10Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kGmk10Package, qeldemo::gmk10Package());
    addPackage(cGmkWork12::kPackage, movingPackage({"stay_armed", "punch_back"}, 20));
    // 19 open rows over one solid row, 60 tiles wide, give a room of 960 pixels, so the gate at x
    // 500 has open ground on both sides.
    std::vector<std::string> rows(19, std::string(60, '.'));
    rows.push_back(std::string(60, '#'));
    stage(rows);
    cTaskCamera* camera = mScene->getCamera();
    // With no target and script mode on, the camera stays at the gate while the player walks
    // through it.
    camera->mFollow[0] = nullptr;
    camera->mScriptMode = true;
    camera->setPosition(QelVec3(kGmkWork10GateX, 136, 0), false);
    // The tank: the arena gate closes behind vehicles and the guest only.
    player = playerAt({kGmkWork10GateX - 60.0f, kGmkWork10Floor, 0}, cTestPlayer::kVehicle, cActWork::kViewSide);
    player->mWorkDef = 0;
  }
  void TearDown() override {
    // The references are dropped before the base class takes the scene down, so no gate or body is
    // kept alive past it.
    held.clear();
    EnemySceneTest::TearDown();
  }
  // A gate standing on the floor below the point, made as its set kind makes it.
  cGmkWork10* gate(int32_t variant, int32_t cells, int32_t broken, int32_t closed) {
    // The point is in the air at y 100 on purpose: the gate has to find the floor at 16 itself.
    // The last two numbers are indexes, not flags: broken 3 means flag 787 + 3 = 790, closed 2
    // means flag 819 + 2 = 821.
    cGmkWork10* g = cGmkWork10::dtiCast(static_cast<QelObjectBase*>(
        cGmkWork10::createFromSet({kGmkWork10GateX, 100, 0}, 0x60011, uint8_t(variant), cells, broken, closed, 0)));
    place(g, 2);
    held.push_back(g);
    return g;
  }
  // The striker stays for two frames so that the hit is found and answered, then one more frame
  // lets its removal take effect. Its x against the gate's picks the side the gate is struck from.
  void strike(float x, uint32_t type) {
    GmkStriker* s = place(new GmkStriker(x, 40, type), 7);
    frames(2);
    s->setKill(true);
    frames(1);
  }
  // One frame with the player at x.
  void walkTo(float x) {
    // Moving and stepping together gives the gate a hit pass at each position; several moves
    // before one frame would hide the touch from it.
    player->setPosition(x, kGmkWork10Floor, 0);
    frames(1);
  }
  static uint32_t track(const cGmkWork10* g) { return g->mSeq.get()->trackHash(); }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }

  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

// Touching the gate is not enough to close it: the player must leave on the side opposite to the
// one entered from.
TEST_F(GmkWork10Test, TheArenaGateClosesOnlyBehindAPlayerWhoPassesThroughAndCallsTheBody) {
  cGmkWork10* g = gate(1, 3, 0, 2);
  frames(2);
  EXPECT_EQ(g->mObjController.mPosition.y, kGmkWork10Floor) << "put on the ground";
  ASSERT_EQ(g->mState, cGmkWork10::kStateSet);
  EXPECT_FALSE(g->isBodyEnabled()) << "open";
  // Into the trigger, past the gate's middle, and back out on the same side.
  for (float x = kGmkWork10GateX - 40.0f; x <= kGmkWork10GateX + 8.0f; x += 4.0f) walkTo(x);
  // The player has been 8 pixels past the middle by now, so leaving on the near side shows that
  // crossing the middle alone does not close the gate.
  for (float x = kGmkWork10GateX + 8.0f; x >= kGmkWork10GateX - 40.0f; x -= 4.0f) walkTo(x);
  EXPECT_TRUE(acting(g, "coActionStay"));
  EXPECT_EQ(g->mState, cGmkWork10::kStateSet);
  // Through it: it closes on the first frame the touch is missed.
  int lastTouch = -1, closed = -1;
  // 24 steps of 4 pixels run from x 460 to x 552, well past the gate, so a gate that stays open
  // ends the loop with closed still at -1.
  for (int step = 0; step < 24 && closed < 0; ++step) {
    walkTo(kGmkWork10GateX - 40.0f + 4.0f * float(step));
    if (g->mTouched) lastTouch = step;
    if (acting(g, "coActionClose")) closed = step;
  }
  ASSERT_GT(lastTouch, 0);
  // If step n is the last with a touch, the hit pass of step n + 1 misses the player, and the gate
  // acts on that in step n + 2.
  EXPECT_EQ(closed, lastTouch + 2) << "the frame after the hit pass that missed it";
  EXPECT_EQ(g->mState, cGmkWork10::kStateOn);
  EXPECT_TRUE(g->isBodyEnabled());
  EXPECT_TRUE(getGameManager()->isGameFlag(819 + 2));
  EXPECT_EQ(track(g), hashName("3cell_Start"));
  // The key looked up is the gate's closed index, 2, and not its broken index, 0.
  ASSERT_GT(until([&] { return cGmkWork12::findByKey(2) != nullptr; }, 30), 0) << "once the start track ends";
  cGmkWork12* body = cGmkWork12::findByKey(2);
  // The reference keeps the body readable after the gate has sent it away.
  held.push_back(body);
  EXPECT_EQ(body->mAppearRequest, 1);
  EXPECT_EQ(body->mObjController.mPosition.x, kGmkWork10GateX);
  frames(2);
  EXPECT_EQ(track(g), hashName("3cell_on"));
  // Breaking it sends the body away.
  strike(kGmkWork10GateX + 6.0f, 10);
  EXPECT_EQ(body->mEscapeRequest, 1);
  EXPECT_EQ(g->mState, cGmkWork10::kStateOff);
}

TEST_F(GmkWork10Test, OnlyABreakingHitBreaksItOnceAndTheFlagsBringTheStateBack) {
  cGmkWork10* g = gate(0, 4, 3, 0);
  frames(2);
  ASSERT_EQ(g->mState, cGmkWork10::kStateOn) << "any other variant starts closed";
  // Attack type 5 meets the guard while type 10, from the same place, gets through, so the two
  // strikes differ by type alone.
  strike(kGmkWork10GateX + 6.0f, 5);
  EXPECT_EQ(g->mState, cGmkWork10::kStateOn) << "held off";
  strike(kGmkWork10GateX + 6.0f, 10);
  EXPECT_EQ(g->mState, cGmkWork10::kStateOff);
  EXPECT_FALSE(g->isBodyEnabled());
  EXPECT_TRUE(getGameManager()->isGameFlag(787 + 3));
  EXPECT_EQ(track(g), hashName("R_4cell_Break")) << "struck from the right";
  ASSERT_GT(until([&] { return track(g) == hashName("4cell_off"); }, 40), 0);
  strike(kGmkWork10GateX - 6.0f, 10);
  EXPECT_EQ(track(g), hashName("4cell_off")) << "a broken gate plays nothing";
  EXPECT_TRUE(acting(g, "coActionStay"));
  // A later visit.
  EXPECT_EQ(gate(0, 4, 3, 0)->mState, cGmkWork10::kStateOff);
  // The new gate uses broken index 9, whose flag is still clear, so the closed flag 824 alone
  // decides its state.
  getGameManager()->setGameFlag(819 + 5, true);
  EXPECT_EQ(gate(1, 4, 9, 5)->mState, cGmkWork10::kStateOn) << "a closed arena gate";
}

TEST_F(GmkWork10Test, TheArmBreaksItUnlessItFiresItsVulcanWhichItNeitherBreaksNorIsHeldOffBy) {
  cGmkWork10* g = gate(2, 5, 1, 0);
  // The arm is never attached to a layer, so the action names written below stay as the test sets
  // them.
  cEshGmkWork12Arm::SPtr arm = new cEshGmkWork12Arm;
  arm->setPosition(kGmkWork10GateX - 40.0f, 40, 0);
  frames(2);
  QelHitContact c;
  c.mOther.mParams = arm->mHitParams.get();
  arm->mActionHash = hashName("coActionVulcan");
  // The guard gives the same answer for the vulcan and for the punch; what tells them apart is the
  // gate's state one frame later.
  EXPECT_FALSE(g->isGuardEffective(c)) << "not held off";
  frames(1);
  EXPECT_EQ(g->mState, cGmkWork10::kStateOn) << "not broken";
  arm->mActionHash = hashName("coActionPunch");
  EXPECT_FALSE(g->isGuardEffective(c)) << "a breaking hit";
  frames(1);
  EXPECT_EQ(g->mState, cGmkWork10::kStateOff);
  // The arm stands at x 460, left of the gate, so the track has no R_ before its name.
  EXPECT_EQ(track(g), hashName("5cell_Break")) << "from the left";
}

// Both kinds of bad set data must be harmless: a height without a type removes the gate, and an
// index outside the table gives flag -1, which stores nothing.
TEST_F(GmkWork10Test, AHeightOfNoTypeRemovesTheGateAndFlagsOutsideTheTableAreRefused) {
  cGmkWork10* none = gate(0, 6, 0, 0);
  EXPECT_EQ(none->mType, cGmkWork10::kNoType);
  cGmkWork10* far = gate(1, 8, 100, 40);
  frames(2);
  EXPECT_TRUE(none->isKill());
  EXPECT_EQ(far->closedFlag(), -1) << "819 + 40 is past the game flags";
  EXPECT_EQ(far->brokenFlag(), -1);
  // Both changes go through setState with no flag behind them, so the state lives in this gate
  // object alone.
  far->setState(cGmkWork10::kStateOn);
  far->setState(cGmkWork10::kStateOff);
  EXPECT_EQ(far->mState, cGmkWork10::kStateOff) << "the state holds for the visit";
  EXPECT_EQ(gate(1, 8, 100, 40)->mState, cGmkWork10::kStateSet) << "but not beyond it";
  // Without the refusal, index -1 would reach flag 819 - 1 = 818, which is not a closed flag.
  EXPECT_EQ(gate(1, 8, -1, -1)->closedFlag(), -1) << "nor does a negative index reach other flags";
}

}  // namespace
