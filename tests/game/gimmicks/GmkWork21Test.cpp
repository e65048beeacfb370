// Gimmick 21: the flower walker rises after 30 ridden frames with its
// overshoot, walks at 1.5, hops a one-tile step, turns or stands at walls,
// sinks after 60 frames without a rider, jumps at a hit of attack type 13,
// walks silently off screen, and refuses hits it cannot read.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkDTI.h"
#include "game/gimmicks/cGmkWork21.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoSideGimmicks.h"

namespace {

struct SoundWalker : cGmkWork21 {
  using cGmkWork21::cGmkWork21;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class GmkWork21Test : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::sideGimmickPackages()) addPackage(name, package);
  }
  // A floor on map row 0 (top at y 16), and the rows given above it, the
  // bottom one first (each a string of 64 columns; 'S' solid); a walker at
  // column 10 facing right, `param` its first creation integer.
  SoundWalker* start(std::vector<std::string> above = {}, int32_t param = 0, float x = 168, int32_t facing = 1) {
    std::vector<std::string> rows(16, std::string(64, '.'));
    rows[15] = std::string(64, 'S');
    for (size_t i = 0; i < above.size(); ++i) rows[14 - i] = above[i];
    setupMapCodeTable(false);
    startStageScroll(qelscroll::terrainMap(rows, {{'S', 16}}));
    cameraAt(208, 120);
    player = actor(new TestPlayer);
    game().setPlayer(player);
    player->moveTo(x, 200);
    walker = new SoundWalker(param, 0, 0, facing);
    QelWorkBase* made = placeWalker(walker, QelVec3(x, 40, 0));
    place(static_cast<cGmkWork21*>(made), 2);
    step();
    return walker;
  }
  static QelWorkBase* placeWalker(cGmkWork21* w, const QelVec3& at) {
    // The set kind's placement, on a walker of the test's class.
    QelVec3 p = at;
    w->setControllerPosition(at);
    if (w->mAdjustControl->putOnGround(at)) p = w->mObjController.mPosition;
    w->setPosition(p.x, p.y + 16.0f, p.z);
    return w;
  }
  void ride(bool on) {
    if (on) walker->mAdjustControl->addRider(player->mAdjustControl.get());
    else walker->mAdjustControl->removeRider(player->mAdjustControl.get());
  }
  bool in(const char* action) const { return walker->mActionHash == hashName(action); }
  // Frames until the walker is in the action, at most `limit`.
  int until(const char* action, int limit = 400) {
    int n = 0;
    while (!in(action) && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  float y() const { return walker->mObjController.mPosition.y; }
  float x() const { return walker->mObjController.mPosition.x; }
  void risen() {
    ride(true);
    ASSERT_LT(until("coActionWalk"), 400);
  }
  void hit(uint32_t attackType) {
    shot(x(), y() - 40, 0, 8, attackType);
    step();
    endShots();
  }
  TestPlayer* player = nullptr;
  SoundWalker* walker = nullptr;
};

TEST_F(GmkWork21Test, ItWaitsOnTheGroundRaisedBy16AndWithoutGroundWhereItWasPut) {
  start();
  EXPECT_FLOAT_EQ(y(), 32) << "ground top 16, raised by 16";
  EXPECT_TRUE(in("coActionStay"));
  QelTSharedPointer<QelWorkBase> far(cGmkWork21::createFromSet(QelVec3(100, 600, 0), 0x60012, 0, 0, 0, 0, 0));
  EXPECT_EQ(static_cast<cGmkWork21*>(far.get())->mObjController.mPosition, QelVec3(100, 616, 0));
  cWork::SPtr made(createWorkByName("cGmkWork21", 1, 0, 0, 2));
  ASSERT_NE(cGmkWork21::castFrom(made.get()), nullptr);
  EXPECT_TRUE(static_cast<cGmkWork21*>(made.get())->isFacingLeft()) << "parameter 4 = 2 faces left";
}

TEST_F(GmkWork21Test, ThirtyConsecutiveRiddenFramesRaiseItWithTheOvershoot) {
  start();
  ride(true);
  step(20);
  ride(false);
  step(1);
  ride(true);
  EXPECT_EQ(until("coActionExtend", 100), 31) << "stepping off started the count again";
  const float base = y() - 8;  // the entry step already raised the origin by 8
  std::vector<float> offsets{walker->mBodyOffset};
  float top = y();
  while (in("coActionExtend")) {
    step();
    top = std::max(top, y());
    if (walker->mBodyOffset != offsets.back()) offsets.push_back(walker->mBodyOffset);
  }
  EXPECT_EQ(offsets, (std::vector<float>{-24, -40, -56, -72, -83, -81, -79, -80}));
  EXPECT_FLOAT_EQ(top - base, 67) << "3 pixels past the rise";
  EXPECT_FLOAT_EQ(y() - base, 64);
  EXPECT_EQ(walker->sounds.front(), cGmkWork21::kRiseSound);
}

TEST_F(GmkWork21Test, ItWalksAtOneAndAHalfAndSinksOnlyAfterSixtyFramesOff) {
  start();
  risen();
  step(2);
  const float x0 = x();
  step(10);
  EXPECT_FLOAT_EQ(x() - x0, 15);
  ride(false);
  step(40);
  ride(true);
  step(1);
  ride(false);
  EXPECT_EQ(until("coActionBuried", 200), 61) << "back on within 60 frames kept it walking";
  EXPECT_EQ(until("coActionStay", 200), int(qeldemo::kWalkerBuriedFrames));
  EXPECT_FLOAT_EQ(walker->mBodyOffset, -16);
  EXPECT_FLOAT_EQ(y(), 32) << "down 64 again";
}

TEST_F(GmkWork21Test, AOneTileStepWithFreeCellsAboveIsHoppedAndATallerWallTurnsIt) {
  // Column 20 holds a one-tile step; a tall wall stands at column 40.
  std::string step1(64, '.'), tall(64, '.');
  step1[20] = 'S';
  for (int c = 20; c < 64; ++c) step1[c] = 'S';
  tall[40] = 'S';
  start({step1, tall, tall, tall, tall, tall, tall});
  risen();
  ASSERT_LT(until("coActionJump"), 200);
  const float x0 = x(), y0 = y();
  int n = 0;
  float top = y0;
  while (in("coActionJump") && n < 100) {
    step();
    ++n;
    top = std::max(top, y());
  }
  // Up to 32 pixels and down over 30 frames; it lands early on the step.
  EXPECT_LE(n, 30);
  EXPECT_NEAR(x() - x0, 1.5f * float(n), 1.5f);
  EXPECT_GT(top - y0, 16);
  EXPECT_LE(top - y0, 32);
  EXPECT_TRUE(in("coActionLand"));
  ASSERT_LT(until("coActionWalk"), 100);
  EXPECT_FLOAT_EQ(y(), 32 + 80) << "on the step, whose top is at 32";
  EXPECT_FLOAT_EQ(walker->mBodyOffset, -80);
  // At the tall wall it turns round and walks back.
  int turned = 0;
  while (!walker->isFacingLeft() && turned < 300) {
    step();
    ++turned;
  }
  ASSERT_TRUE(walker->isFacingLeft());
  EXPECT_LT(x(), 40 * 16);
  EXPECT_FLOAT_EQ(walker->getTweenVelocity(0), -1.5f);
  EXPECT_TRUE(in("coActionWalk"));
}

TEST_F(GmkWork21Test, ParameterOneStandsAtAWallSinksAndFacesBackAtTheNextRise) {
  std::string wall(64, '.');
  wall[20] = 'S';
  start({wall, wall, wall, wall, wall, wall, wall}, 1);
  risen();
  ASSERT_LT(until("coActionStandStay"), 200);
  EXPECT_TRUE(walker->mTurnPending);
  ride(false);
  EXPECT_EQ(until("coActionBuried"), 61);
  ASSERT_LT(until("coActionStay"), 100);
  EXPECT_FALSE(walker->isFacingLeft());
  ride(true);
  ASSERT_LT(until("coActionExtend"), 100);
  EXPECT_TRUE(walker->isFacingLeft());
  EXPECT_FALSE(walker->mTurnPending);
}

TEST_F(GmkWork21Test, AttackTypeThirteenMakesTheBuriedWalkerJumpOnceAndLandOnItsBody) {
  start();
  hit(11);
  EXPECT_TRUE(in("coActionStay"));
  hit(13);
  ASSERT_TRUE(in("coActionJump"));
  const float y0 = y();
  step(10);
  const float rising = y();
  hit(13);
  step(1);
  EXPECT_GT(y(), rising) << "a second hit does not start the jump again";
  EXPECT_GT(y() - y0, 20);
  ASSERT_LT(until("coActionLand", 100), 100);
  ASSERT_LT(until("coActionWalk", 100), 100);
  EXPECT_FLOAT_EQ(walker->mBodyOffset, -80);
}

TEST_F(GmkWork21Test, FarFromTheScreenItWalksSilently) {
  start();
  risen();
  step(2);
  EXPECT_TRUE(walker->mWalkSound.isPlaying() || walker->mWalkSound.mLabel == cGmkWork21::kWalkSound);
  cameraAt(208 + 2000, 120);
  step(2);
  EXPECT_FALSE(walker->mWalkSound.isPlaying());
  EXPECT_EQ(walker->mWalkSound.mSound, nullptr);
  cameraAt(208, 120);
  step(2);
  EXPECT_EQ(walker->mWalkSound.mLabel, cGmkWork21::kWalkSound);
}

TEST_F(GmkWork21Test, AHitItCannotReadIsRefused) {
  start();
  CellAttacker* a = shot(x(), y() - 40, 0, 8, 13);
  step();
  cHitContactGroup group;
  group.mFresh = 1;
  EXPECT_FALSE(walker->acceptsHit(a, group)) << "no contact";
  // The attacker's record 0 is of type 13; index 5 lies past its table.
  QelHitRect past{0, 0, 8, 8, 5}, first{0, 0, 8, 8, 0};
  QelHitContact c;
  c.mOther.mParams = a->mHitParams.get();
  c.mOther.mRect = &first;
  group.mOrdinary.push_back(c);
  EXPECT_TRUE(walker->acceptsHit(a, group));
  group.mOrdinary.front().mOther.mRect = &past;
  EXPECT_FALSE(walker->acceptsHit(a, group)) << "an index past the attack table";
  group.mOrdinary.front().mOther.mRect = &first;
  group.mFresh = 0;
  EXPECT_FALSE(walker->acceptsHit(a, group)) << "not fresh";
  group.mFresh = 1;
  endShots();
  step(2);
  EXPECT_FALSE(walker->acceptsHit(a, group)) << "the attacker is gone";
}

}  // namespace
