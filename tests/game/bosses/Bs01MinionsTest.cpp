// The first boss's minions as the boss and the player meet them: the
// dropped spider's walk, leap and wait for the order to fire, the placed
// spider's free cycle, and the horde shells homing in from their fan or
// aimed at once, each gone with the boss's defeat when the boss made it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "tests/game/bosses/Bs01Fixture.h"

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The angle of a vector in [0, 360).
float angleOf(const QelVec3& v) {
  const float a = std::atan2(v.y, v.x) * kRadToDeg;
  // atan2 answers between -180 and 180 degrees; a downward vector's -90 becomes 270.
  return a < 0.0f ? a + 360.0f : a;
}
float angleGap(float a, float b) {
  // Takes the shorter way round the circle: 350 and 10 differ by 340, which folds to 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// Adds makers for the two minions to the running scene. Each one made is also kept in a list of
// strong handles, so a test may go on reading it through a plain pointer after it has been killed.
class Bs01MinionsTest : public Bs01SceneTest {
 protected:
  // A boss stand-in the minions can name as their owner.
  cWork* boss() {
    if (!mBoss) mBoss = place(new cWork, 6);
    return mBoss.get();
  }
  cEmBs01* drop(const QelVec3& end0, const QelVec3& end1, const QelVec3& landing) {
    cEmBs01::cCreateInfo info;
    info.owner = boss();
    info.end0 = end0;
    info.end1 = end1;
    info.landing = landing;
    cEmBs01* spider = cEmBs01::create(info);
    held.push_back(spider);
    return spider;
  }
  // The owner decides how the shell behaves: with one it leaves along the given angle and belongs
  // to the boss, with null it aims at the player and outlasts the boss's defeat.
  cEmBs01_03* fire(const QelVec3& at, float angle, cWork* owner) {
    cEmBs01_03::cCreateInfo info;
    info.owner = owner;
    info.position = at;
    info.angle = angle;
    cEmBs01_03* shell = cEmBs01_03::create(info);
    held.push_back(shell);
    return shell;
  }
  std::vector<cWork::SPtr> held;
  cWork::SPtr mBoss;
};

TEST_F(Bs01MinionsTest, TheLeapTakesAtLeast30FramesAndDistanceOver16BeyondThat) {
  struct Case {
    // The cases fit frames = distance / 1.6, but never fewer than 30, and speed = distance /
    // frames. So 80 takes 50 frames at 1.6, while 20 would need only 12.5, is held at 30 and moves
    // at 20 / 30. Both rules meet at 48. NaN and negative distances count as zero, which keeps the
    // speed finite.
    float distance, frames, speed;
  };
  for (const Case& c : {Case{0.0f, 30.0f, 0.0f}, Case{20.0f, 30.0f, 20.0f / 30.0f}, Case{48.0f, 30.0f, 1.6f},
                        Case{80.0f, 50.0f, 1.6f}, Case{160.0f, 100.0f, 1.6f}, Case{NAN, 30.0f, 0.0f},
                        Case{-5.0f, 30.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(cEmBs01::leapFrames(c.distance), c.frames) << c.distance;
    EXPECT_FLOAT_EQ(cEmBs01::leapSpeed(c.distance), c.speed) << c.distance;
  }
}

TEST_F(Bs01MinionsTest, ADroppedSpiderWalksLeapsAndIsHittableOnlyOnceLanded) {
  const QelVec3 end0{20, 200, 0}, end1{100, 240, 0}, landing{140, 180, 0};
  cEmBs01* s = drop(end0, end1, landing);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mWorkDef, cEmBs01::kWorkDef);
  EXPECT_EQ(pos(s), end0) << "placed on its first end point";
  EXPECT_FALSE(hittable(s));
  frames(2);
  EXPECT_EQ(layerOf(s->mSeq.get()), 23) << "walking above the scenery";
  EXPECT_EQ(track(s->mSeq.get()), hashName("Move"));
  // Here (60, 220), halfway between the two end points.
  const QelVec3 middle = (end0 + end1) * 0.5f;
  const int walk = until([&] { return track(s->mSeq.get()) == hashName("Wait"); }, 200);
  ASSERT_GT(walk, 0);
  // The allowance of two steps covers a walk that stops within a step or so of the exact middle.
  EXPECT_LE((pos(s) - middle).length(), 2 * cEmBs01::kWalkSpeed) << "the walk ends on the strand's middle";
  // Measured from where the spider really stopped. From the exact middle it would be about 89.4, a
  // leap of some 56 frames, so this case lies above the floor of 30.
  const float d = (landing - pos(s)).length();
  int leap = 0;
  // Becoming hittable is the sign of landing; the limit of 300 keeps a spider that never lands
  // from hanging the test.
  while (!hittable(s) && leap < 300) {
    frames(1);
    ++leap;
    const QelVec3 p = pos(s);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  // The leap starts and its end is seen a frame or two after the frames it lasts.
  EXPECT_NEAR(leap, cEmBs01::leapFrames(d), 3.0f) << "distance " << d;
  EXPECT_LE((pos(s) - landing).length(), 1.0f) << "landed on its landing point";
  EXPECT_EQ(layerOf(s->mSeq.get()), 18);
  // Without the order it stays there, hittable, and fires nothing.
  frames(600);
  // Ten seconds' worth of frames at 60 a second would show any shot fired on a timer of its own.
  EXPECT_TRUE(hittable(s));
  EXPECT_LE((pos(s) - landing).length(), 1.0f);
  EXPECT_TRUE(shells().empty());
  // The order is a plain field on the spider, written here in the boss's place.
  s->mFireOrder = 1;
  frames(1);
  // One less than the full window, because the frame just stepped has already been counted off.
  EXPECT_EQ(s->mCounterTime, cEmBs01::kCounterWindow - 1.0f) << "the counter window opens";
  const int shot = until([&] { return !shells().empty(); }, 100);
  EXPECT_NEAR(shot, 39, 2) << "30 frames of warning and 9 into the attack";
  // Then the free cycle: a wait and the glide toward the player.
  EXPECT_GT(until([&] { return track(s->mSeq.get()) == hashName("Move"); }, 200), 0);
  // The glide is recognised by its move control, the same type that the placed spider uses.
  EXPECT_NE(cZOR680MoveControl::dtiCast(s->getMoveControl()), nullptr);
}

TEST_F(Bs01MinionsTest, ASpiderOnItsLandingPointOrWithoutOneLeaps30FramesInPlace) {
  const QelVec3 end0{60, 200, 0}, end1{100, 200, 0};
  // The first landing point is the strand's own middle, so the leap has no length and no
  // direction; the second has no usable x. Both must give the shortest leap and leave the spider
  // where it is.
  for (const QelVec3 landing : {QelVec3(80, 200, 0), QelVec3(NAN, 200, 0)}) {
    SCOPED_TRACE(landing.x);
    cEmBs01* s = drop(end0, end1, landing);
    ASSERT_GT(until([&] { return track(s->mSeq.get()) == hashName("Wait"); }, 200), 0);
    const QelVec3 at = pos(s);
    int leap = 0;
    while (!hittable(s) && leap < 300) {
      frames(1);
      ++leap;
      ASSERT_TRUE(std::isfinite(pos(s).x) && std::isfinite(pos(s).y));
      // The height of the jump is in the sprite's own matrix and not in the work's position, so a
      // NaN there would slip past the check above.
      const QelMatrix& m = s->mSeq.get()->mParams.mLocalMatrix;
      ASSERT_TRUE(std::isfinite(m[12]) && std::isfinite(m[13])) << "the jump lifts the sprite by a number";
    }
    EXPECT_NEAR(leap, 30, 2);
    EXPECT_LE((pos(s) - at).length(), 1.0f);
  }
}

TEST_F(Bs01MinionsTest, APlacedSpiderStalksAndFiresOnItsOwn) {
  cEmBs01* s = static_cast<cEmBs01*>(cEmBs01::createFromSet({60, 60, 0}, 0x10201, 0, 0, 0, 0, 0));
  held.push_back(s);
  // createFromSet only makes the spider; it runs once it is on a layer, here 6, the layer its set
  // kind names.
  mScene->context().layerTask(6)->addChild(s);
  frames(2);
  EXPECT_TRUE(hittable(s));
  EXPECT_EQ(track(s->mSeq.get()), hashName("Wait"));
  const float before = (pos(player) - pos(s)).length();
  // The first wait has to last more than 25 frames and end within 40.
  ASSERT_GT(until([&] { return track(s->mSeq.get()) == hashName("Move"); }, 40), 25);
  {
    const cZOR680MoveControl* glide = cZOR680MoveControl::dtiCast(s->getMoveControl());
    ASSERT_NE(glide, nullptr);
    // Any of the three speeds is accepted, since the test does not fix which one the spider takes.
    EXPECT_TRUE(glide->mSpeed == 0.75f || glide->mSpeed == 1.0f || glide->mSpeed == 1.25f) << glide->mSpeed;
    EXPECT_LE(glide->mHomingTimer, 128.0f);
    EXPECT_GT(glide->mHomingTimer, 60.0f);
    EXPECT_EQ(glide->mNearRadius, 16.0f);
    EXPECT_EQ(glide->mAccRate, 0.01f);
  }
  ASSERT_GT(until([&] { return s->mCounterTime > 0.0f; }, 400), 0);
  // The timer may already have lost a frame when it is first seen, hence the margin of 2.
  EXPECT_GT(s->mCounterTime, cEmBs01::kCounterWindow - 2.0f) << "the counter window opens when the glide ends";
  EXPECT_NEAR(until([&] { return !shells().empty(); }, 100), 39, 2);
  EXPECT_LT((pos(player) - pos(s)).length(), before) << "it came closer before it fired";
  defeatBoss();
  frames(3);
  EXPECT_FALSE(s->isKill()) << "a placed spider does not leave with the boss";
}

TEST_F(Bs01MinionsTest, BossFiredShellsFanOutTurnTowardThePlayerAndRiseFor120Frames) {
  // The order matters further down, where the shell at index 2, fired along 0, is picked out by
  // its place in this list.
  const float fan[8] = {180, 120, 0, 60, 40, 80, 100, 140};
  const QelVec3 from{208, 60, 0};  // below the player
  std::vector<cEmBs01_03*> shellsMade;
  for (float a : fan) shellsMade.push_back(fire(from, a, boss()));
  std::vector<QelVec3> last;
  // Noted before any frame runs, so that the difference after one frame is the shell's first step
  // alone.
  for (cEmBs01_03* s : shellsMade) last.push_back(pos(s));
  frames(1);
  for (size_t i = 0; i < 8; ++i) {
    const QelVec3 step = pos(shellsMade[i]) - last[i];
    EXPECT_NEAR(step.length(), 1.0f, 1e-3f) << i;
    // The shell may already have turned by up to 1.6 degrees in this frame; the rest is room for
    // rounding.
    EXPECT_LE(angleGap(angleOf(step), fan[i]), 1.7f) << "shell " << i << " starts along its fan angle";
    EXPECT_EQ(layerOf(shellsMade[i]->mSeq.get()), 23);
    EXPECT_EQ(shellsMade[i]->mSatellites.size(), 6u);
  }
  // Turning at most 1.6 degrees a frame toward the player, every frame.
  cEmBs01_03* side = shellsMade[2];  // fired along 0, the player up and left
  // Read from the move control itself, because angles worked out from positions would carry
  // rounding into the limit on the turn.
  float angle = cTargetTrackingMoveControl::dtiCast(side->getMoveControl())->mAngle;
  for (int n = 0; n < 20; ++n) {
    frames(1);
    const float now = cTargetTrackingMoveControl::dtiCast(side->getMoveControl())->mAngle;
    EXPECT_LE(angleGap(now, angle), 1.6f + 1e-3f);
    // The lower bound shows that the shell is really turning; the upper one alone would also pass
    // for a shell flying straight.
    EXPECT_GT(angleGap(now, angle), 1.0f) << "it turns from the first frame, frame " << n;
    angle = now;
  }
  // With the 1 and 20 frames before, this makes 119, the last stretch on the raised layer; the two
  // frames after it reach 121, past the change at 120.
  frames(98);
  EXPECT_EQ(layerOf(side->mSeq.get()), 23);
  frames(2);
  EXPECT_EQ(layerOf(side->mSeq.get()), 18) << "back among the scenery after 120 frames";
}

TEST_F(Bs01MinionsTest, APlacedShellStartsAimedAtItsTarget) {
  const QelVec3 from{60, 200, 0};
  cEmBs01_03* s = fire(from, 0.0f, nullptr);
  frames(1);
  QelVec3 centre;
  s->getCenterPos(centre);
  const QelVec3 step = pos(s) - from;
  QelVec3 target;
  player->getCenterPos(target);
  // The angle passed was 0, so a step toward the player shows that it was not used.
  EXPECT_LE(angleGap(angleOf(step), angleOf(target - from)), 2.0f) << "no fan angle: straight at the player";
  // No rise either: the shell is on the lower layer from its first frame.
  EXPECT_EQ(layerOf(s->mSeq.get()), 18);
}

TEST_F(Bs01MinionsTest, SatellitesWobbleWithin10PixelsAndCarryTheShellsHitShape) {
  cEmBs01_03* s = fire({100, 100, 0}, 90.0f, nullptr);
  for (int n = 0; n < 60; ++n) {
    frames(1);
    for (const cZakoSpiderData::SPtr& sat : s->mSatellites) {
      // The satellite's matrix is relative to the shell, so elements 12 and 13 are its offset from
      // the body.
      const QelMatrix& m = sat->mSprite->mParams.mLocalMatrix;
      EXPECT_LE(std::fabs(m[12]), 10.0f);
      EXPECT_LE(std::fabs(m[13]), 10.0f);
      // Compares pointers: the satellites share the shell's one hit parameter object and hold no
      // copies.
      EXPECT_EQ(sat->mSprite->hitParams(), s->mHitParams.get());
    }
  }
  // Seven rectangle sets of attack: the body's and the six satellites'.
  EXPECT_EQ(s->mHitParams->mAttackRects.size(), 7u);
}

TEST_F(Bs01MinionsTest, WhatTheBossMadeLeavesWithItsDefeat) {
  // The fixture's list still holds strong handles, so being marked as killed is what tells here; a
  // null pointer would count as gone too.
  QelTWeakPointer<cEmBs01> spider = drop({20, 200, 0}, {100, 240, 0}, {140, 180, 0});
  QelTWeakPointer<cEmBs01_03> owned = fire({100, 100, 0}, 0.0f, boss());
  QelTWeakPointer<cEmBs01_03> placed = fire({300, 100, 0}, 0.0f, nullptr);
  frames(10);
  defeatBoss();
  frames(3);
  EXPECT_TRUE(!spider || spider->isKill());
  EXPECT_TRUE(!owned || owned->isKill());
  ASSERT_TRUE(placed);
  EXPECT_FALSE(placed->isKill());
}

TEST_F(Bs01MinionsTest, VariantOneOfTheShellIsASideViewShellOfItsOwnLabel) {
  struct Case {
    int32_t a;
    const char* label;
    int32_t view;
  };
  // The variant is the byte after the kind. A value of 2 falls back to the label and view of
  // variant 0, so only 1 makes the side-view shell.
  for (const Case& c : {Case{0, "BS01_03", cActWork::kViewTop}, Case{1, "BS01_04", cActWork::kViewSide},
                        Case{2, "BS01_03", cActWork::kViewTop}}) {
    cEmBs01_03::SPtr s(static_cast<cEmBs01_03*>(
        cEmBs01_03::createFromSet({10, 10, 0}, 0x10202, static_cast<uint8_t>(c.a), 0, 0, 0, 0)));
    EXPECT_STREQ(s->getHitParamLabel(), c.label) << c.a;
    EXPECT_EQ(s->getViewType(), c.view) << c.a;
  }
}

TEST_F(Bs01MinionsTest, TheSetKindsMakeTheMinions) {
  int found = 0;
  for (int i = 0; i < qelSetKindCount(); ++i) {
    const QelSetKindRecord& r = qelSetKindTable()[i];
    if (r.kind != 0x10201 && r.kind != 0x10202) continue;
    ++found;
    EXPECT_EQ(r.layer, 6u);
    EXPECT_FLOAT_EQ(r.margin, 32.0f);
    // Only the low half of the kind is passed, so 0x10201 arrives as 0x201 and the create function
    // must make the right minion without the upper half.
    cWork::SPtr w(static_cast<cWork*>(r.create({30, 40, 0}, r.kind & 0xffff, 0, 0, 0, 0, 0)));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->mObjController.mPosition, QelVec3(30, 40, 0));
    if (r.kind == 0x10201) EXPECT_NE(cEmBs01::dtiCast(w.get()), nullptr);
    else EXPECT_NE(cEmBs01_03::dtiCast(w.get()), nullptr);
  }
  // Catches a kind that is missing from the table as well as one listed twice, neither of which
  // the checks in the loop would notice.
  EXPECT_EQ(found, 2);
}

}  // namespace

namespace {

// Made without a current scene, a web, spider or shell would never run: none is made.
TEST(Bs01MinionsCreate, NoCurrentSceneMakesNothing) {
  // A plain TEST without the fixture, so no scene has been started when the three create functions
  // are called.
  EXPECT_EQ(cEffBs01Yarn::create(nullptr), nullptr);
  EXPECT_EQ(cEmBs01::create(cEmBs01::cCreateInfo()), nullptr);
  EXPECT_EQ(cEmBs01_03::create(cEmBs01_03::cCreateInfo()), nullptr);
}

}  // namespace
