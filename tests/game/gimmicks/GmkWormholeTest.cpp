// Gimmicks 33 and 34: the exit wormhole a warp shows, and the summoning
// wormhole with the character who opens it, told by the wormhole event
// state's flags: called (2), ready (4), entered (8), and option byte 2 for
// the alternative warp.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkDTI.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cWarpInfo.h"
#include "game/gimmicks/cGmkWork33.h"
#include "game/gimmicks/cGmkWork34.h"
#include "game/menus/cHudMessageWindow.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"

namespace {

using qeldemo::kHobbAppearFrames;
using qeldemo::kHobbCroakFrames;
using qeldemo::kHobbOutFrames;

// The notices reach the real wormhole state's record.
struct RealWormholeLink : RecordingEventStates {
  // Handing out the real state's own record means that flags raised by the gimmick are seen by the
  // state's next update, and the other way round.
  cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return &state->mRecord; }
  cEventHobbWormholeState::SPtr state{new cEventHobbWormholeState};
};

class GmkWormholeTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    startStageScroll();
    // The packages are registered before any gimmick is made, as the gimmicks' sequences come from
    // them.
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    player = actor(new TestPlayer);
    player->moveTo(300, 40);
    game().setPlayer(player);
  }
  void TearDown() override {
    // The game's pointer to the player is cleared and the held works are released while the engine
    // still runs; the base tears down what they depend on last.
    game().setPlayer(nullptr);
    held.clear();
    GmkTest::TearDown();
  }
  cGmkWork34_Wormhole* summoner(int32_t altWarp = 0, QelVec3 at = QelVec3(100, 40, 0)) {
    QelWorkBase* made = cGmkWork34::createFromSet(at, cGmkWork34::kSetKind, cGmkWork34::kWormhole, altWarp, 0, 0, 0);
    cGmkWork34_Wormhole* hole = cGmkWork34_Wormhole::dtiCast(made);
    // The strong pointer is taken before the wormhole is placed, so a test can still read it after
    // it has ended itself.
    held.emplace_back(hole);
    place(hole, 2);
    return hole;
  }
  cGmkWork34_Hobb* hobbOf(cGmkWork34_Wormhole* hole) { return cGmkWork34_Hobb::dtiCast(hole->hobb()); }
  uint32_t flags() const { return states.wormhole.mFlags; }
  // The bit is added and not assigned, so flags already raised by the wormhole stay as they are.
  void call() { states.wormhole.mFlags |= 0x2; }
  static bool in(cWork* w, const char* action) { return w->mActionHash == hashName(action); }
  // A work whose sequence has not been made yet counts as invisible, so this can be asked from the
  // first frame on.
  static bool visible(cObjSeq& seq) { return seq.get() != nullptr && seq.get()->mParams.mVisible != 0; }

  TestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
  RealWormholeLink real;
};

TEST_F(GmkWormholeTest, TheWholeJourneyFromTheCallToTheEntry) {
  cGmkWork34_Wormhole* hole = summoner();
  frames(5);
  EXPECT_FALSE(visible(hole->mSeq)) << "invisible until it opens";
  EXPECT_EQ(hole->hobb(), nullptr);
  call();
  frames(30);
  EXPECT_EQ(hole->hobb(), nullptr) << "30 frames after the call";
  // The character is made on the 31st frame after the call, once the full 30 have gone by.
  frames(1);
  cGmkWork34_Hobb* hobb = hobbOf(hole);
  ASSERT_NE(hobb, nullptr);
  EXPECT_EQ(hole->mStage, 1);
  // The player stands at x 300, and 300 + 24 = 324.
  EXPECT_EQ(hobb->mObjController.mPosition, QelVec3(324, 40, 0)) << "24 beside the pilot";
  EXPECT_EQ(hobb->mLayerIndex, 4);
  // Together with the two frames below this brackets the delay: after 14 frames the appearance has
  // not begun, after 16 it has.
  frames(14);
  EXPECT_NE(hobb->mSeq.get()->trackHash(), hashName("Hobb_Appearance"));
  frames(2);
  EXPECT_TRUE(visible(hobb->mSeq));
  EXPECT_EQ(hobb->mSeq.get()->trackHash(), hashName("Hobb_Appearance")) << "it appears 15 frames in";
  ASSERT_TRUE(mEngine->runUntil([&] { return in(hole, "coActOpen"); }, 200, "the wormhole opens"));
  EXPECT_EQ(hobb->mStage, 2);
  EXPECT_TRUE(visible(hole->mSeq));
  // An open and visible wormhole is not yet ready: the flag that allows entry waits for the
  // character to leave.
  EXPECT_EQ(flags() & 0x4, 0u);
  ASSERT_TRUE(mEngine->runUntil([&] { return in(hobb, "coActLeave"); }, 60, "the character leaves"));
  // The wormhole at x 100 lies to the left of the character at 324, so it turns that way to walk
  // in.
  EXPECT_TRUE(hobb->isFacingLeft());
  ASSERT_TRUE(mEngine->runUntil([&] { return (flags() & 0x4) != 0; }, 100, "the wormhole is ready"));
  EXPECT_EQ(hole->hobb(), nullptr) << "the character has gone";
  // Exactly 16 away is outside; 15 inside.
  player->moveTo(116, 40);
  frames(5);
  EXPECT_EQ(flags() & 0x8, 0u);
  player->moveTo(100, 56);
  frames(5);
  EXPECT_EQ(flags() & 0x8, 0u);
  // 15 away on both axes is about 21 in a straight line, yet it counts as inside. The test is
  // therefore a box around (100, 40), with both differences under 16, and not a circle.
  player->moveTo(115, 55);
  frames(1);
  EXPECT_NE(flags() & 0x8, 0u);
  // The entry flag is raised one frame before the closing action begins.
  frames(1);
  EXPECT_TRUE(in(hole, "coActClose"));
  EXPECT_EQ(states.wormhole.mFlagBytes[2], 0) << "no alternative warp asked for";
}

TEST_F(GmkWormholeTest, ThroughTheWormholeStateTheEntryRaisesTheWarpRequest) {
  cEventHobbWormholeState* state = real.state.get();
  setEventStateLink(&real);
  // The state is not a task itself here, so a small work calls its update() as the frames run,
  // letting state and wormhole answer each other through the shared record.
  place(new CallWork([state] { state->update(); }), 1);
  cGmkWork34_Wormhole* hole = summoner();
  // The flags are cleared first, so the request found at the end must have been raised by this
  // entry.
  game().mWarp->mFlags = 0;
  state->mRecord.mFlags |= cEventHobbWormholeState::kRequested;
  frames(2);
  EXPECT_NE(state->mRecord.mFlags & cEventHobbWormholeState::kGo, 0u) << "go";
  ASSERT_TRUE(mEngine->runUntil([&] { return state->mStep == cEventHobbWormholeState::kWalkIn; }, 400, "opened"));
  // Opening the wormhole does not mark the warp yet; that happens when the player goes in.
  EXPECT_EQ(game().mWarp->mWormhole, 0);
  player->moveTo(100, 40);
  ASSERT_TRUE(mEngine->runUntil([&] { return state->mStep >= cEventHobbWormholeState::kWarp; }, 10, "entered"));
  frames(1);
  EXPECT_EQ(game().mWarp->mWormhole, 1);
  EXPECT_NE(game().mWarp->mFlags & cWarpInfo::kRequestSlot, 0u) << "the warp request is raised";
  EXPECT_TRUE(in(hole, "coActClose"));
}

TEST_F(GmkWormholeTest, AMessageWindowDelaysTheWholeSequenceADemoOnlyTheCharacter) {
  cGmkWork34_Wormhole* hole = summoner();
  cWork::SPtr window(cHudMessageWindow::create("none"));
  ASSERT_TRUE(cHudMessageWindow::isOpen());
  call();
  // 60 frames are well past the 31 after which the character would otherwise be there.
  frames(60);
  EXPECT_EQ(hole->hobb(), nullptr);
  window->setKill(true);
  window = nullptr;
  frames(2);
  ASSERT_FALSE(cHudMessageWindow::isOpen());
  game().getDemo()->setFlagBit(6, true);
  // The 30-frame count runs on under the demo flag, and only the making of the character is held.
  // That is why a single frame is enough once the flag is cleared.
  frames(60);
  EXPECT_EQ(hole->hobb(), nullptr) << "the demo holds back the character";
  game().getDemo()->setFlagBit(6, false);
  frames(1);
  EXPECT_NE(hole->hobb(), nullptr) << "at once: the 30 frames went by during the demo";
}

TEST_F(GmkWormholeTest, AGroupTwoPilotNeverSeesTheCharacterYetItsAltWarpIsSetAndTheWormholeOpens) {
  // Integer division by 3 gives the pilot's group, so 7 falls into group 2.
  player->setWorkDef(7);  // 7 / 3 = 2
  cGmkWork34_Wormhole* hole = summoner(1);
  call();
  frames(31);
  EXPECT_EQ(states.wormhole.mFlagBytes[2], 1) << "set before the group test";
  frames(2);
  EXPECT_EQ(hole->hobb(), nullptr);
  // No character has to appear, walk and leave, so the ready flag comes within 40 frames, far
  // sooner than in the full journey.
  ASSERT_TRUE(mEngine->runUntil([&] { return (flags() & 0x4) != 0; }, 40, "ready without waiting"));
}

TEST_F(GmkWormholeTest, WithoutAPlayerTheWormholeWaitsForOne) {
  cGmkWork34_Wormhole* hole = summoner();
  game().setPlayer(nullptr);
  call();
  // 90 frames are three times the wait, so the count is long over. The wormhole neither gives up
  // nor ends itself, and makes the character on the first frame that has a player.
  frames(90);
  EXPECT_EQ(hole->hobb(), nullptr);
  EXPECT_FALSE(hole->isKill());
  game().setPlayer(player);
  frames(1);
  EXPECT_NE(hole->hobb(), nullptr);
}

TEST_F(GmkWormholeTest, TheExitWormholeOpensEightHigherForItsOwnFramesAndClears) {
  // The mark is set beforehand so that create() can be seen to clear it.
  game().mWarp->mWormhole = 1;
  cGmkWork33_Wormhole* hole = cGmkWork33_Wormhole::create(QelVec3(80, 40, 0), 60.0f);
  cWork::SPtr keep(hole);
  EXPECT_EQ(game().mWarp->mWormhole, 0);
  EXPECT_EQ(hole->mObjController.mPosition, QelVec3(80, 48, 0));
  EXPECT_EQ(hole->mLayerIndex, 3);
  EXPECT_EQ(hole->mWorkDef, cGmkWork33::kWorkDef);
  hole->mLocalTimeScale = 0.5f;
  // At half speed the 60 frames last 120, so after 110 the wormhole is still open, and 15 more
  // make 125, past the end.
  frames(110);
  EXPECT_TRUE(in(hole, "coActShowIdle")) << "60 frames of its own time step are 120 at half speed";
  frames(15);
  EXPECT_TRUE(in(hole, "coActClose"));
  ASSERT_TRUE(mEngine->runUntil([&] { return hole->isKill(); }, 60, "it closes"));
  // One made by class name has no open time: it closes at once.
  cWork::SPtr made(createWorkByName("cGmkWork33_Wormhole", 0, 0, 0, 0));
  cGmkWork33_Wormhole* bare = cGmkWork33_Wormhole::dtiCast(made.get());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->mOpenTime, 0.0f);
}

TEST_F(GmkWormholeTest, SetDataMakesTheWormholeOrTheCharacterAndNothingElse) {
  // A first value of 2 names neither kind and gives null, so a caller has to be ready for that.
  EXPECT_EQ(cGmkWork34::createFromSet(QelVec3(), cGmkWork34::kSetKind, 2, 0, 0, 0, 0), nullptr);
  QelWorkBase::SPtr hobb(cGmkWork34::createFromSet(QelVec3(10, 20, 0), cGmkWork34::kSetKind, 1, 1, 0, 0, 0));
  ASSERT_NE(cGmkWork34_Hobb::dtiCast(hobb.get()), nullptr);
  EXPECT_EQ(cGmkWork34::dtiCast(hobb.get())->mCreateArgs[0], 1);
  EXPECT_EQ(cGmkWork34::dtiCast(hobb.get())->mCreateArgs[1], 1);
  // Making it by class name leaves no room for the kind, so a 0 takes the first place, 5 moves to
  // index 1 and the last value, 8, becomes the context word.
  cWork::SPtr made(createWorkByName("cGmkWork34_Wormhole", 5, 6, 7, 8));
  cGmkWork34* w = cGmkWork34::dtiCast(made.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mCreateArgs[0], 0);
  EXPECT_EQ(w->mCreateArgs[1], 5) << "the four values move up one";
  EXPECT_EQ(w->getContextWord(), 8u);
}

}  // namespace
