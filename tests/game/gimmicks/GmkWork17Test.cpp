// Gimmick 17, the summon pads, on an idle stage with a stand-in pilot on
// foot: stepping on a pad records the resume point, the call is offered only
// where a pilot may call the vehicle, and the call moves the parked vehicle
// under the scene-init pause between two 15-frame fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/hud/cHudButton.h"
#include "game/scenes/cScenePauseManager.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tests/game/support/IdleStage.h"

namespace {

// A pilot on foot (definition word 1) that always stands on the ground.
struct TestPilot : cPlWork {
  TestPilot() { mWorkDef = 1; }
  bool isGrounded() override { return grounded; }
  bool grounded = true;
};

// A pad that notes the sounds it plays.
template <class P>
struct SoundPad : P {
  using P::P;
  void playSound(cWork::SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class GmkWork17Test : public GameTest {
 protected:
  // The list is filled in the constructor so that it is in place before GameTest::SetUp runs.
  GmkWork17Test() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    stage = startScene<cIdleStage>();
    for (const char* name : {"Set17_01.osb", "Set17_02.osb", "Set17_03.osb"})
      addPackage(name, movingPackage({"Before_Wait", "Ride", "After_Wait", "Beam_Wait", "Beam_Close", "LandingPoint"},
                                     10));
    frames(1);
    ASSERT_NE(game().getDemo(), nullptr);
    game().getDemo()->setScene(stage);
    // The demo's own fade-in runs first.
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          // The sequence is looked up again on every poll because it, and its fade, may not exist
          // in the first frames.
          EvCmdSeq::cEventSequence* seq = game().getEventSequence();
          return seq != nullptr && seq->getFade() != nullptr && seq->getFadeState() == 0;
        },
        60, "the screen clear"));
    game().mAreaCode = 0x1000002;
    pilot = place(new TestPilot, 5);
    game().setPlayer(pilot);
    // The pilot waits far from (200, 32) and (400, 32), where the tests put their pads, so a new
    // pad starts with nobody on it.
    moveTo(500, 500);
    frames(2);
  }
  void TearDown() override {
    // The player pointer is cleared before the base class tears the stage down, so the game
    // manager does not keep the pilot past this point.
    game().setPlayer(nullptr);
    GameTest::TearDown();
  }
  cGameManager& game() { return *getGameManager(); }
  void moveTo(float x, float y) { pilot->setPosition(x, y, 0); }
  template <class P>
  SoundPad<P>* pad(float x, float y, int32_t option = 0) {
    // The option goes in as the second constructor argument; the pad one test passes 1 and later
    // reads it back from mPadOption.
    auto* p = new SoundPad<P>(0, option, 0, 0);
    p->setPosition(x, y, 0);
    return place(p, 2);
  }
  // Steps on the pad and waits for its call to come up.
  void stepOn(cGmkWork17Base* p) {
    moveTo(p->mObjController.mPosition.x, p->mObjController.mPosition.y);
    // Fifteen frames cover both the step and the delay before mActive rises. A pad that refuses
    // gets the same time, so a missing call means refusal and not an early look.
    frames(15);
  }
  cHudButton* prompt(cGmkWork17Base* p) { return p->mPrompt.get(); }
  bool scenePaused() { return stage->getPauseManager()->stackSize() != 0; }

  cIdleStage* stage = nullptr;
  TestPilot* pilot = nullptr;
};

TEST_F(GmkWork17Test, SteppingOnAPadRecordsTheResumePointAndOffersTheCall) {
  auto* p = pad<cGmkWork17_02>(200, 32);
  frames(3);
  EXPECT_EQ(p->mActionHash, hashName("coActionWait"));
  EXPECT_EQ(p->mWorkDef, 5u);
  // Both offsets are 15.5 pixels (215.5 - 200 and 47.5 - 32), just inside the 16-pixel reach on
  // each axis.
  moveTo(215.5f, 47.5f);
  // One frame is enough for the action change, the sound, flag 690, the resume point and
  // mSummoned. Only the call itself needs the longer wait further down.
  frames(1);
  EXPECT_EQ(p->mActionHash, hashName("coActionMove"));
  EXPECT_EQ(std::count(p->sounds.begin(), p->sounds.end(), cGmkWork17Base::kStepSound), 1);
  EXPECT_EQ(p->sounds.front(), cGmkWork17Base::kBeamSound) << "the beam hums while it is near the screen";
  EXPECT_TRUE(game().isGameFlag(690));
  EXPECT_EQ(game().mResumePointUpdate, 1);
  QelVec3 resume;
  game().getResumePos(resume);
  EXPECT_EQ(resume, QelVec3(200, 32, 0));
  EXPECT_EQ(cGmkWork17_01ShareParams::find()->mSummoned, 1);
  frames(15);
  EXPECT_EQ(p->mActive, 1);
  ASSERT_NE(prompt(p), nullptr);
  // The button may still be waiting in mRequestedButton or already be on show in mShownButton, so
  // either one is accepted.
  EXPECT_EQ(prompt(p)->mRequestedButton == cHudButton::kX || prompt(p)->mShownButton == cHudButton::kX, true);
  EXPECT_EQ(cGmkWork17_01ShareParams::find()->mSummonPad.get(), p);
  moveTo(216, 32);
  // Stepping off takes effect in two stages: mActive falls in the first frame, and the prompt and
  // the record's mSummonPad are gone after the second.
  frames(1);
  EXPECT_EQ(p->mActive, 0) << "16 pixels away is off the pad";
  frames(1);
  EXPECT_EQ(prompt(p), nullptr);
  EXPECT_EQ(cGmkWork17_01ShareParams::find()->mSummonPad.get(), nullptr);
}

TEST_F(GmkWork17Test, TheCallIsRefusedWhereThePilotMayNotCallTheVehicle) {
  struct Case {
    const char* what;
    uint32_t area;
    int32_t kind;   // the player kind; 7 is of pilot set 2
    bool flag305;
    QelVec3 parked;  // in this area
    bool grounded;
    bool offered;
  };
  const QelVec3 far(1000, 32, 0);
  // The group is the top byte of the area code, so 0x8000010 is group 0x08. The vehicle at (223.5,
  // 47.5) is 23.5 by 15.5 pixels from the pad and blocks the call, while at x 224 it is exactly 24
  // across and no longer does. Kind 7 is refused in group 0x08 even with flag 305 set, yet
  // accepted in 0x1000002.
  for (const Case& c : {Case{"plain", 0x1000002, 1, false, far, true, true},
                        Case{"vehicle within 24 by 16", 0x1000002, 1, false, {223.5f, 47.5f, 0}, true, false},
                        Case{"vehicle 24 across", 0x1000002, 1, false, {224, 32, 0}, true, true},
                        Case{"airborne", 0x1000002, 1, false, far, false, false},
                        Case{"group 0x08 without 305", 0x8000010, 1, false, far, true, false},
                        Case{"group 0x08 with 305", 0x8000010, 1, true, far, true, true},
                        Case{"pilot set 2 in group 0x08", 0x8000010, 7, true, far, true, false},
                        Case{"pilot set 2 elsewhere", 0x1000002, 7, false, far, true, true}}) {
    SCOPED_TRACE(c.what);
    // Every condition is written again for each case before its pad is made, so nothing carries
    // over from the previous row.
    game().mAreaCode = c.area;
    game().setPlayerKind(c.kind);
    game().setGameFlag(305, c.flag305);
    game().setParkedVehicle(c.parked.x, c.parked.y, c.parked.z, 0, c.area);
    pilot->grounded = c.grounded;
    auto* p = pad<cGmkWork17_02>(200, 32);
    stepOn(p);
    EXPECT_EQ(p->mActive != 0, c.offered);
    EXPECT_EQ(prompt(p) != nullptr, c.offered);
    // The old pad is removed and the pilot moved away, because the next case puts its pad on the
    // same spot and has to step onto it anew.
    p->setKill(true);
    moveTo(500, 500);
    frames(2);
  }
}

TEST_F(GmkWork17Test, TheTopViewPadRecordsTheResumePointButNeverOffersTheCall) {
  auto* p = pad<cGmkWork17_03>(200, 32);
  moveTo(208, 32);
  frames(3);
  EXPECT_EQ(p->mActionHash, hashName("coActionWait")) << "8 pixels away is off the top-view pad";
  // The top-view pad has a reach of 8 pixels, half that of the side-view one: 7.5 on both axes is
  // on it, 8 is not.
  moveTo(207.5f, 39.5f);
  // This is longer than the 15 frames in which the other pads raise their call, so an inactive pad
  // here is not merely a late one.
  frames(20);
  EXPECT_EQ(p->mActionHash, hashName("coActionMove"));
  QelVec3 resume;
  game().getResumePos(resume);
  EXPECT_EQ(resume, QelVec3(200, 32, 0));
  EXPECT_EQ(p->mActive, 0);
  EXPECT_EQ(prompt(p), nullptr);
  tap(kKeyBtnY);
  // Forty frames would be time enough for both 15-frame fades and the move between them, had the
  // button started a call.
  frames(40);
  QelVec3 parked;
  game().getParkedVehiclePos(parked);
  EXPECT_NE(parked, QelVec3(200, 32, 0));
}

TEST_F(GmkWork17Test, ANewSceneCountsNoPadSummonedUntilOneIsSteppedOn) {
  // The resume point is put exactly on the pad's position in the current area, while the pilot
  // stays at (500, 500). Whatever the pads do here comes from stored state and not from being
  // stepped on.
  game().setResumePoint(0x1000002, 200, 32, 0, 0);
  auto* p = pad<cGmkWork17_02>(200, 32);
  frames(3);
  EXPECT_EQ(p->mActionHash, hashName("coActionMove")) << "no pad record yet: the resume point decides";
  // get() makes the scene's record, which find() elsewhere only looks up. Once it exists with no
  // pad summoned, it overrules the matching resume point for both pads.
  cGmkWork17_01ShareParams::get();
  auto* q = pad<cGmkWork17_02>(200, 32);
  frames(15);
  EXPECT_FALSE(q->isSummonedHere()) << "the scene's record says nothing was stepped on";
  EXPECT_EQ(q->mActionHash, hashName("coActionWait"));
  EXPECT_EQ(p->mActionHash, hashName("coActionWait")) << "the first pad gives its call up as well";
}

TEST_F(GmkWork17Test, AnotherPadBecomingTheResumePointSendsTheFirstBackToWaiting) {
  auto* a = pad<cGmkWork17_02>(200, 32);
  auto* b = pad<cGmkWork17_02>(400, 32);
  stepOn(a);
  EXPECT_EQ(a->mActive, 1);
  stepOn(b);
  EXPECT_EQ(b->mActive, 1);
  // Stepping off is enough to lower mActive, so the return to coActionWait is the check that shows
  // pad a reacting to the resume point moving to (400, 32).
  EXPECT_EQ(a->mActionHash, hashName("coActionWait"));
  EXPECT_EQ(a->mActive, 0);
  EXPECT_EQ(prompt(a), nullptr);
}

TEST_F(GmkWork17Test, TheCallFadesOutMovesTheVehicleAndFadesInUnderTheInitPause) {
  // The vehicle starts 800 pixels from the pad, well outside the 24 by 16 zone that would refuse
  // the call.
  game().setParkedVehicle(1000, 32, 0, 1, 0x1000002);
  auto* p = pad<cGmkWork17_02>(200, 32);
  stepOn(p);
  ASSERT_EQ(p->mActive, 1);
  tap(kKeyBtnY);
  EXPECT_EQ(p->mActive, 0);
  EXPECT_TRUE(scenePaused());
  EvCmdSeq::cEventSequence* seq = game().getEventSequence();
  ASSERT_NE(seq, nullptr);
  int fadeOut = 1;  // the tap's second frame
  // Fade state 2 is the black screen and 0 the clear one. The limit of 40 ends the loop if black
  // is never reached, and the range check below then fails.
  while (seq->getFadeState() != 2 && fadeOut < 40) {
    frames(1);
    ++fadeOut;
  }
  EXPECT_NEAR(fadeOut, 15, 2) << "the screen goes black in 15 frames";
  // The vehicle is moved only once the screen is black, so two frames are allowed for that before
  // its position is read.
  frames(2);
  QelVec3 parked;
  game().getParkedVehiclePos(parked);
  EXPECT_EQ(parked, QelVec3(200, 32, 0));
  EXPECT_EQ(game().recordByte(cGameManager::kRecParkLeft), 0) << "parked facing right";
  EXPECT_TRUE(scenePaused());
  ASSERT_TRUE(mEngine->runUntil([&] { return seq->getFadeState() == 0; }, 30, "faded in"));
  frames(2);
  EXPECT_FALSE(scenePaused()) << "the pause ends with the fade";
  // The pilot has not left the pad, but the vehicle is now at distance zero, inside the zone that
  // refuses a call.
  EXPECT_EQ(p->mActive, 0) << "the vehicle stands on the pad now";
}

TEST_F(GmkWork17Test, PadOneStaysSilentUntilAPadIsUsedAndKeepsItsOptionOnGroupSixMaps) {
  game().mAreaCode = 0x6000010;
  auto* p = pad<cGmkWork17_01>(200, 32, 1);
  frames(3);
  EXPECT_EQ(p->mActionHash, hashName("coActionSilentWait"));
  moveTo(200, 32);
  frames(1);
  EXPECT_TRUE(p->sounds.empty()) << "stepped on in silence";
  // Silence affects only the sounds: the step still stores the pad's option and sets flag 690 in
  // the same frame.
  EXPECT_EQ(game().mPadOption, 1);
  EXPECT_TRUE(game().isGameFlag(690));
  frames(15);
  EXPECT_EQ(p->mActive, 1);
  moveTo(500, 500);
  // Moving the resume point to x 900 by hand has the effect of another pad being used. This pad
  // then goes to the ordinary coActionWait, not back to its silent wait.
  game().setResumePoint(0x6000010, 900, 32, 0, 0);
  frames(2);
  EXPECT_EQ(p->mActionHash, hashName("coActionWait"));
}

}  // namespace
