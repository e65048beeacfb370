// The on-foot base of the newer side-view framework: crouching, hit-stun
// under a low ceiling, ladders, boarding the parked vehicle and arrivals
// out of the vehicle.
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cKeyConfig.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/players/SidePlayerFixture.h"

namespace {

// The running action is known only by the hash of its name, so the text must match the name given
// to changeAction exactly; a misspelt one just reads as not running.
bool sideHumanDoing(cPlSideBase* p, const char* action) { return p->mActionHash == hashName(action); }
using SideH = cPlSideHumanBase;

}  // namespace

class SideHumanTest : public SidePlayerTest {
 protected:
  // Registers the pilot as the game's player and in the players' group before its landing is
  // worked out. The kind decides how it arrives: the default 9 simply stands at the given
  // position, while 3 and 6 hop out of a vehicle.
  cTestSideHuman* human(const QelVec3& at, int32_t kind = 9) {
    cTestSideHuman* p = place(new cTestSideHuman, 4);
    game->setPlayer(p);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo info;
    info.kind = kind;
    info.position = at;
    info.direction = 1.0f;
    p->findLandingPos(info);
    return p;
  }
};

TEST_F(SideHumanTest, CrouchingLastsUntilUpOrJumpIsPressed) {
  flatStage();
  cTestSideHuman* p = human(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  hold(kKeyMultiDown, true);
  frames(2);
  EXPECT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  EXPECT_EQ(p->stateCode(), SideH::kStateCrouch);
  // The hit box is 4 high while crouching and 12 while standing, which decides where the pilot
  // fits.
  EXPECT_EQ(p->mAdjustControl->mHitBox.mHeight, 4);
  frames(10);
  EXPECT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  // Letting go of Down does not end the crouch; it takes a press of Up, as further below, or a
  // jump.
  hold(kKeyMultiDown, false);
  frames(5);
  EXPECT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  // Crawling at a quarter pixel a frame.
  hold(kKeyMultiRight, true);
  frames(20);
  EXPECT_EQ(p->stateCode(), SideH::kStateCrawl);
  EXPECT_FLOAT_EQ(move(p)->mSpeed.x, 0.25f);
  hold(kKeyMultiRight, false);
  tap(kKeyMultiUp);
  EXPECT_TRUE(sideHumanDoing(p, "coActionNormal"));
  frames(2);
  EXPECT_EQ(p->mAdjustControl->mHitBox.mHeight, 12);
}

TEST_F(SideHumanTest, AHitUnderALowCeilingKeepsThePilotCrouched) {
  // A nearly flat floor about 9.5 above the second row's bottom, a ceiling
  // on the row above: the crouching box fits, the standing one does not.
  std::vector<std::string> rows(11, std::string(26, '.'));
  rows.push_back(std::string(26, '.'));
  rows.push_back(std::string(26, '#'));
  // The rows run from top to bottom, so this one spans y 16 to 32 with the solid row starting at
  // 32. A floor at about 25.5 leaves some 6.5 of room: enough for the crouching box of 4, too
  // little for the standing one of 12.
  rows.push_back(std::string(26, 'n'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cTestSideHuman* p = human(QelVec3(100.0f, 26.0f, 0.0f));
  frames(3);
  // The crouch is entered directly, without the Down key, so no held key can explain why the pilot
  // stays down later.
  p->changeAction(&SideH::coActionCrouch, "coActionCrouch");
  frames(3);
  ASSERT_EQ(p->getHitRectIndex(), 1);
  ASSERT_TRUE(p->isStandingBoxBlocked());
  // Up does not stand it up here.
  tap(kKeyMultiUp);
  EXPECT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  hitFromTheRight(p);
  frames(1);
  EXPECT_TRUE(sideHumanDoing(p, "coActionDamage"));
  // Under the ceiling the hit-stun comes without the hop and without the knock-back, so both
  // speeds stay zero.
  EXPECT_EQ(move(p)->mFallVelocity.y, 0.0f);
  EXPECT_EQ(move(p)->mSpeed.x, 0.0f);
  // With the frame above this makes the 30 frames of hit-stun. The standing box is still blocked
  // when they end, so the pilot goes back to crouching and not to the normal action.
  frames(29);
  EXPECT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  // In the open the same hit stands the pilot up, with the hop and the
  // knock-back, and ends in the normal action.
}

TEST_F(SideHumanTest, AHitInTheOpenStandsThePilotUp) {
  flatStage();
  cTestSideHuman* p = human(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  // Down is tapped and not held, so nothing asks for a new crouch when the hit-stun ends.
  tap(kKeyMultiDown);
  frames(1);
  ASSERT_TRUE(sideHumanDoing(p, "coActionCrouch"));
  hitFromTheRight(p);
  frames(1);
  EXPECT_TRUE(sideHumanDoing(p, "coActionDamage"));
  EXPECT_LT(move(p)->mSpeed.x, 0.0f);
  frames(30);
  EXPECT_TRUE(sideHumanDoing(p, "coActionNormal"));
}

TEST_F(SideHumanTest, ALadderIsLeftAtTheBottomAndCentresTheClimber) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Column 6 covers x 96 to 112, with its centre at 104. Rows 6 to 13 make a ladder of eight tiles
  // from the floor at y 16 up to 144.
  for (int r = 6; r < 14; ++r) rows[r][6] = 'H';
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cTestSideHuman* p = human(QelVec3(101.0f, 16.0f, 0.0f));
  frames(3);
  hold(kKeyMultiUp, true);
  frames(2);
  ASSERT_TRUE(sideHumanDoing(p, "coActionLadder"));
  frames(40);
  EXPECT_EQ(p->stateCode(), SideH::kStateClimb);
  EXPECT_GT(p->mObjController.mPosition.y, 30.0f);
  // The pilot began at 101, three units off the centre, so the tolerance of 1 passes only if the
  // climb has moved it sideways.
  EXPECT_NEAR(p->mObjController.mPosition.x, 104.0f, 1.0f);
  hold(kKeyMultiUp, false);
  frames(2);
  // Without a key the pilot hangs on: the ladder action goes on and only the state code changes
  // from climbing to holding.
  EXPECT_EQ(p->stateCode(), SideH::kStateLadder);
  hold(kKeyMultiDown, true);
  // The climb down ends by itself when the feet reach the floor; the limit of 200 frames keeps a
  // pilot that never gets there from hanging the test.
  for (int i = 0; i < 200 && sideHumanDoing(p, "coActionLadder"); ++i) frames(1);
  hold(kKeyMultiDown, false);
  EXPECT_TRUE(sideHumanDoing(p, "coActionNormal"));
  EXPECT_NEAR(p->mObjController.mPosition.y, 16.0f, 1.0f);
}

TEST_F(SideHumanTest, BoardingHopsOntoTheVehicleAndEndsThePilotAtItsPeak) {
  flatStage();
  // The tank gets off, which parks it; the framework pilot takes the place
  // of the pilot it made.
  cPlSMATerrun* tank = place(new cPlSMATerrun, 4);
  tank->mCreateArgs[0] = cPlSMABase::kPlaceOnGround;
  game->setPlayer(tank);
  game->getWorkGroup(cWorkGroup::kPlayers)->add(tank);
  cPlWork::cLandingInfo info;
  info.position = QelVec3(100, 16, 0);
  info.direction = 1.0f;
  tank->findLandingPos(info);
  frames(2);
  // Getting off parks the tank and puts a pilot of the game's own in its place as the player,
  // which is ended below before the framework pilot is made.
  tap(kKeyRide);
  ASSERT_NE(game->getParkedVehicle(), nullptr);
  if (cWork* first = getPlayer()) first->setKill(true);
  cTestSideHuman* p = human(QelVec3(108.0f, 16.0f, 0.0f));
  p->mWorkDef = 1;
  // Boarding ends the pilot, yet its kill flag and position are read afterwards, so this reference
  // has to hold it until the reset at the end.
  cTestSideHuman::SPtr keep(p);
  frames(20);
  tap(kKeyRide);
  ASSERT_TRUE(sideHumanDoing(p, "coActionGetOnTheVehicle"));
  EXPECT_EQ(p->stateCode(), SideH::kStateBoard);
  // The pilot stood at 108 and is moved to the tank's x of 100 before it rises.
  EXPECT_EQ(p->mObjController.mPosition.x, 100.0f);
  int rising = 0;
  while (!p->isKill() && rising < 40) {
    frames(1);
    ++rising;
  }
  EXPECT_TRUE(p->isKill());
  // More than 10 frames shows that the pilot really hops first and is not ended at once. It is
  // ended 12 above the floor, at about y 28.
  EXPECT_GT(rising, 10);
  EXPECT_NEAR(p->mObjController.mPosition.y, 16.0f + 12.0f, 2.0f);
  cPlSMATerrun* again = cPlSMATerrun::dtiCast(getPlayer());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(game->getParkedVehicle(), nullptr);
  keep.reset();
  frames(3);
}

TEST_F(SideHumanTest, ArrivalsOutOfTheVehicleHop16Pixels) {
  flatStage();
  struct Case {
    int32_t kind;
    bool gotOff;
  };
  for (const Case& c : {Case{3, true}, Case{6, true}, Case{9, false}, Case{4, false}}) {
    SCOPED_TRACE(c.kind);
    // Each kind gets its own place: 3 lands at x 180, 4 at 220, 6 at 300 and 9 at 420.
    cTestSideHuman* p = human(QelVec3(60.0f + 40.0f * static_cast<float>(c.kind), 16.0f, 0.0f), c.kind);
    cTestSideHuman::SPtr keep(p);
    // The landing itself sets this status, before a frame has run. It lasts through the first
    // frame of the hop and is cleared by the end of the 30.
    EXPECT_EQ(p->hasSideStatus(cPlSideBase::kStatusGotOff), c.gotOff);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      peak = std::max(peak, p->mObjController.mPosition.y - 16.0f);
      if (i == 0 && c.gotOff) EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusGotOff));
    }
    EXPECT_NEAR(peak, c.gotOff ? 16.0f : 0.0f, 2.0f);
    EXPECT_FALSE(p->hasSideStatus(cPlSideBase::kStatusGotOff));
    // Each case ends its pilot and runs a frame before the next one makes another player.
    p->setKill(true);
    frames(1);
  }
}
