// The cut-in demo's allies: Pellit's passes, trail and fairy missiles,
// Oyla's shells, Zudrel's drive, braking and volleys with their lock-on
// markers, what becomes of the shots once their NPC is gone, flights of no
// length and the makers the demo is given.
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/gimmicks/cNpcWorkCutIn.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoNpcs.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
using Pellit = cNpcWorkPellit;
using PellitShot = cNpcWorkPellit::cEffWorkPellit;
using Oyla = cNpcWorkOyla;
using OylaShell = cNpcWorkOyla::cEffWorkOyla;
using Zudrel = cNpcWorkZudrel;
using ZudrelShot = cNpcWorkZudrel::cEffWorkZudrel;

// Fixture for the cut-in allies and their shots. The tests step the scene frame by frame and look
// up whatever the allies have fired among the children of layer task 8.
class NpcCutInTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    for (const auto& [name, package] : qeldemo::cutInPackages()) addPackage(name, package);
  }
  // Joins a work to the allies' group and keeps a strong reference in held, so that a test can
  // still ask a killed work for its state. The works stay in held in the order of these calls,
  // which one test relies on when it drops a single entry.
  template <class W>
  W* ally(W* work) {
    EXPECT_EQ(cNpcWorkCutIn::joinAllyGroup(work), work);
    held.emplace_back(work);
    return work;
  }
  // The live works of class W in group 8.
  template <class W>
  std::vector<W*> inGroup8(int32_t kind = -1) {
    std::vector<W*> out;
    // Works already killed but still in the tree are left out, so a falling count means that shots
    // have ended. A kind of -1 takes all works of the class; otherwise the first creation argument
    // must match. Callers take the last entry as the newest.
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      if (W* w = W::castFrom(child.get()); w != nullptr && !w->isKill() && (kind < 0 || w->mCreateArgs[0] == kind))
        out.push_back(w);
    return out;
  }
  QelVec3 camera() {
    QelVec3 c;
    getCameraPos(c);
    return c;
  }
  static QelVec3 pos(cActWork* w) { return w->mObjController.mPosition; }
  std::vector<cWork::SPtr> held;
  // Most expected positions below are offsets from this point.
  const QelVec3 target{100, 50, 0};
};

TEST_F(NpcCutInTest, PellitsPassesRunFromBelowTheTargetToAnUpperCornerOfTheView) {
  Pellit* p = ally(Pellit::create(target));
  // The start is 160 left of the target and 112 below it: 100 - 160 and 50 - 112.
  EXPECT_EQ(pos(p), QelVec3(-60, -62, 0));
  EXPECT_EQ(p->mStart, QelVec3(-60, -62, 0));
  frames(1);
  EXPECT_EQ(p->mDirection, 0);
  EXPECT_FLOAT_EQ(p->mObjController.mRotation.z, -kPi / 6);
  // The pass ends 16 pixels outside the view's upper right corner, which lies 208 and 120 from the
  // camera position.
  const QelVec3 end = camera() + QelVec3(208 + 16, 120 + 16, 0);
  const float length = std::hypot(end.x + 60, end.y + 62);
  // The pass time is the straight distance from start to end at 2.6 pixels a frame.
  EXPECT_FLOAT_EQ(p->mPassTime, length / 2.6f);
  // Counting starts at 1 because one frame of the pass has already run. The bound of 1000 keeps a
  // pass that never ends from hanging the test.
  int passFrames = 1;
  while (p->mActionHash == hashName("coActionMove") && passFrames < 1000) {
    frames(1);
    ++passFrames;
  }
  EXPECT_NEAR(passFrames, std::ceil(length / 2.6f), 1.0);
  // Within the last frame's step: the tweens move in whole frames.
  EXPECT_NEAR(pos(p).x, end.x, 5.0f);
  EXPECT_NEAR(pos(p).y, end.y, 5.0f);
  // After its stay the second pass starts right of the target, facing left
  // (and has taken its first step).
  while (p->mActionHash == hashName("coActionStay")) frames(1);
  // The second start mirrors the first about the target: 100 + 160 is 260.
  EXPECT_NEAR(pos(p).x, 260.0f, 0.1f);
  EXPECT_NEAR(pos(p).y, -62.0f, 3.0f);
  EXPECT_EQ(p->mDirection, 1);
  // Facing left is made by a negative x scale, so the tilt changes its sign as well.
  EXPECT_LT(p->mObjController.mScale.x, 0.0f);
  EXPECT_FLOAT_EQ(p->mObjController.mRotation.z, kPi / 6);
  // It keeps no main sequence: commands 5 and 6 change nothing.
  p->onEventCommand(5, 0, 0);
  p->onEventCommand(6, hashName("Explosion"), 0);
  // The visible body is held in mBody, not in mObjSeq; it still plays Wait after both commands.
  EXPECT_EQ(p->mObjSeq, nullptr);
  EXPECT_EQ(p->mBody.get()->trackHash(), hashName("Wait"));
  EXPECT_EQ(p->mBody.get()->mParams.mVisible, 1);
}

TEST_F(NpcCutInTest, PellitTrailsAPuffEverySevenFramesAndFiresThreeMissilesFromMidPass) {
  Pellit* p = ally(Pellit::create(target));
  std::vector<uint32_t> puffFrames, missileFrames;
  std::vector<float> puffSides;
  size_t puffs = 0, missiles = 0;
  for (uint32_t f = 1; p->mActionHash != hashName("coActionStay") && f < 1000; ++f) {
    // The position is read before the frame runs, because a puff is placed beside the body as it
    // was before that frame's step.
    const float x = pos(p).x;
    frames(1);
    std::vector<PellitShot*> now = inGroup8<PellitShot>(Pellit::kTrailSmoke);
    // A new puff shows as a rise in the number of live ones. The count is stored again every
    // frame, since older puffs end in the meantime and lower it.
    if (now.size() > puffs) {
      puffFrames.push_back(f);
      puffSides.push_back(now.back()->mPlacedPos.x - x);
    }
    puffs = now.size();
    const size_t m = inGroup8<PellitShot>(Pellit::kFairyMissile).size();
    if (m > missiles) missileFrames.push_back(f);
    missiles = m;
  }
  ASSERT_GT(puffFrames.size(), 4u);
  for (size_t i = 1; i < puffFrames.size(); ++i) {
    EXPECT_EQ(puffFrames[i] - puffFrames[i - 1], 7u) << i;
    // Right, left, right: 4 pixels beside the body as it was that frame.
    EXPECT_FLOAT_EQ(puffSides[i], i % 2 == 0 ? 4.0f : -4.0f) << i;
  }
  ASSERT_EQ(missileFrames.size(), 3u);
  // The first missile leaves at half the pass time and the others follow 8 and 16 frames later.
  EXPECT_NEAR(missileFrames[0], std::ceil(p->mPassTime / 2), 1.0) << "halfway through the pass";
  EXPECT_EQ(missileFrames[1] - missileFrames[0], 8u);
  EXPECT_EQ(missileFrames[2] - missileFrames[1], 8u);
}

TEST_F(NpcCutInTest, AFairyMissileBurstsNearItsTarget) {
  // The burst point is known only as a range, 56 pixels either side of the target in x and 40 in y
  // (44 to 156 and 10 to 90), so eight missiles are tried.
  for (int i = 0; i < 8; ++i) {
    PellitShot* m = ally(PellitShot::create(QelVec3(0, 0, 0), target, Pellit::kFairyMissile, nullptr));
    for (int f = 0; f < 200 && m->mActionHash != hashName("coActionExplosion"); ++f) frames(1);
    ASSERT_EQ(m->mActionHash, hashName("coActionExplosion"));
    EXPECT_EQ(m->mSeq.get()->trackHash(), hashName("Explosion"));
    // In flight the missile may be turned; its burst is drawn upright.
    EXPECT_EQ(m->mObjController.mRotation.z, 0.0f);
    EXPECT_GE(pos(m).x, 44.0f - 0.01f);
    EXPECT_LE(pos(m).x, 156.0f + 0.01f);
    EXPECT_GE(pos(m).y, 10.0f - 0.01f);
    EXPECT_LE(pos(m).y, 90.0f + 0.01f);
    // It ends once its burst has played.
    frames(25);
    EXPECT_TRUE(m->isKill());
  }
}

TEST_F(NpcCutInTest, WithoutPellitItsPuffsEndAtOnceAndItsMissilesFlyOn) {
  Pellit* p = ally(Pellit::create(target));
  while (inGroup8<PellitShot>(Pellit::kFairyMissile).empty()) frames(1);
  const std::vector<PellitShot*> puffs = inGroup8<PellitShot>(Pellit::kTrailSmoke);
  ASSERT_FALSE(puffs.empty());
  PellitShot* missile = inGroup8<PellitShot>(Pellit::kFairyMissile)[0];
  const QelVec3 before = pos(missile);
  p->setKill(true);
  // The test gives up its own reference too, so that nothing here keeps Pellit alive. The missile
  // is still in the tree, which keeps the raw pointer usable.
  held.clear();
  frames(2);
  EXPECT_TRUE(inGroup8<PellitShot>(Pellit::kTrailSmoke).empty());
  ASSERT_FALSE(missile->isKill());
  EXPECT_NE(pos(missile), before);
  EXPECT_EQ(missile->mActionHash, hashName("coActionFairyMissile"));
}

TEST_F(NpcCutInTest, APellitEffectOfAnotherKindEndsAtOnce) {
  PellitShot* odd = ally(PellitShot::create(QelVec3(0, 0, 0), target, 2, nullptr));
  frames(1);
  EXPECT_TRUE(odd->isKill());
}

TEST_F(NpcCutInTest, AnOylaShellShrinksAndSpinsOnItsWayAndBurstsWhereItArrives) {
  // The first element of the sequence's local matrix is read as the shell's scale.
  auto scale = [](OylaShell* s) { return s->mSeq.get()->mParams.mLocalMatrix[0]; };
  struct Case {
    QelVec3 from;
    float startRotation;
    float spin;
  };
  // A shell bursts early once its NPC is gone, so the full flights need a living owner.
  Oyla* owner = ally(Oyla::create(QelVec3(0, 500, 0)));
  // Both shells start 90 pixels from the target, one on each side. The one from the right starts
  // half a turn round and spins the other way.
  for (const Case c : {Case{QelVec3(10, 50, 0), 0.0f, -0.025f}, Case{QelVec3(190, 50, 0), kPi, 0.025f}}) {
    OylaShell* s = ally(OylaShell::create(c.from, target, owner));
    frames(1);  // 90 pixels at 3 a frame: 30 frames
    EXPECT_FLOAT_EQ(s->mFlightTime, 30.0f);
    // The first frame still draws progress 0. The scale falls from 1.5 to 0.5 over the 30 frames,
    // so it is 1.0 after 15 more, and after another 14, at progress 29, it is about 0.533, which
    // the tolerance of 0.034 allows.
    EXPECT_FLOAT_EQ(scale(s), 1.5f);
    EXPECT_NEAR(s->mObjController.mRotation.z, c.startRotation + c.spin, 1e-5f);
    frames(15);
    EXPECT_FLOAT_EQ(scale(s), 1.0f);
    frames(14);
    EXPECT_NEAR(scale(s), 0.5f, 0.034f);
    // This frame completes the flight: progress 30 of 30 brings the burst at the target.
    frames(1);
    EXPECT_EQ(s->mActionHash, hashName("coActionExplosion"));
    EXPECT_NEAR(pos(s).x, target.x, 0.01f);
    EXPECT_NEAR(pos(s).y, target.y, 0.01f);
    EXPECT_EQ(s->mSeq.get()->trackHash(), hashName("Detonation"));
    frames(30);
    EXPECT_EQ(s->mSeq.get()->trackHash(), hashName("Detonation_End"));
    frames(31);
    EXPECT_TRUE(s->isKill());
  }
  // Without its NPC a shell bursts where it is.
  OylaShell* s = ally(OylaShell::create(QelVec3(10, 50, 0), target, owner));
  frames(5);
  // Only a few frames at 3 pixels each have passed, so the shell is still well short of x 50 when
  // it bursts, far from its target at 100.
  owner->setKill(true);
  frames(2);
  EXPECT_EQ(s->mActionHash, hashName("coActionExplosion"));
  EXPECT_LT(pos(s).x, 50.0f);
}

TEST_F(NpcCutInTest, FlightsOfNoLengthBurstAtOnce) {
  // Start and target are the same, so the distance and the flight time are 0. Progress worked out
  // as elapsed over total would be 0 / 0, and the checks make sure that no such value reaches the
  // scale or the position.
  OylaShell* shell = ally(OylaShell::create(target, target, nullptr));
  PellitShot* missile = ally(PellitShot::create(QelVec3(), QelVec3(), Pellit::kFairyMissile, nullptr));
  frames(2);
  EXPECT_EQ(shell->mActionHash, hashName("coActionExplosion"));
  EXPECT_EQ(pos(shell), target);
  EXPECT_TRUE(std::isfinite(shell->mSeq.get()->mParams.mLocalMatrix[0]));
  EXPECT_FALSE(std::isnan(pos(missile).x));
}

TEST_F(NpcCutInTest, OylaDropsTwoShellsTenFramesApartFromTheTopEdge) {
  Oyla* o = ally(Oyla::create(target));
  EXPECT_EQ(pos(o), target);
  std::vector<uint32_t> at;
  for (uint32_t f = 1; f <= 140; ++f) {
    // The count is taken before the frame and compared after it, so each new shell is noted with
    // the frame that made it.
    const size_t n = inGroup8<OylaShell>().size();
    frames(1);
    std::vector<OylaShell*> now = inGroup8<OylaShell>();
    if (now.size() > n) {
      at.push_back(f);
      OylaShell* s = now.back();
      // Each shell has its own target, up to 56 pixels to either side of Oyla's and up to 40 above
      // it. It starts 96 to the right of that point, at the view's top edge, 120 above the camera
      // position.
      EXPECT_NEAR(s->mTarget.x, target.x, 56.0f);
      EXPECT_GE(s->mTarget.y, target.y);
      EXPECT_LE(s->mTarget.y, target.y + 40.0f);
      EXPECT_EQ(s->mPlacedPos, QelVec3(s->mTarget.x + 96, camera().y + 120, 0));
    }
  }
  // 140 frames hold one volley of two, the 120 frames of stay and the first shell of the next
  // volley; its second shell would fall outside.
  ASSERT_EQ(at.size(), 3u) << "a volley, 120 frames of stay, the next";
  EXPECT_EQ(at[1] - at[0], 10u);
  EXPECT_EQ(o->mObjSeq, nullptr);
}

TEST_F(NpcCutInTest, ZudrelDrivesInBrakesOverTwentyFramesAndComesToRestNearTheTarget) {
  Zudrel* z = ally(Zudrel::create(target));
  EXPECT_EQ(pos(z), QelVec3(-220, camera().y - 76, 0));
  uint32_t brakeFrame = 0, restFrame = 0;
  for (uint32_t f = 1; f < 400 && restFrame == 0; ++f) {
    frames(1);
    const float v = z->mObjController.channelVelocity(QelObjController::kPosX);
    // The drive runs at 8 pixels a frame, so the first frame below that speed is taken as the
    // start of braking.
    if (brakeFrame == 0 && v < 8.0f) brakeFrame = f;
    // The Stop_Right track marks the rest and also ends the loop; if it never comes, restFrame
    // stays 0 and the assertion below fails.
    if (z->mSeq.get()->trackHash() == hashName("Stop_Right")) restFrame = f;
  }
  ASSERT_NE(restFrame, 0u);
  EXPECT_NEAR(restFrame - brakeFrame, 20, 1);
  EXPECT_NEAR(pos(z).x, target.x + 104, 4.0f);
  // The dust clouds of the drive are mirrored; the exhaust is not.
}

TEST_F(NpcCutInTest, ZudrelsDriveDustIsMirroredAndItsExhaustIsNot) {
  ally(Zudrel::create(target));
  // After 30 frames Zudrel is still driving in, so both kinds of smoke are alive at the same time.
  frames(30);
  const std::vector<ZudrelShot*> dust = inGroup8<ZudrelShot>(Zudrel::kDashSmoke);
  const std::vector<ZudrelShot*> exhaust = inGroup8<ZudrelShot>(Zudrel::kSmoke);
  ASSERT_FALSE(dust.empty());
  ASSERT_FALSE(exhaust.empty());
  for (ZudrelShot* d : dust) EXPECT_LT(d->mObjController.mScale.x, 0.0f);
  for (ZudrelShot* e : exhaust) EXPECT_GT(e->mObjController.mScale.x, 0.0f);
  EXPECT_EQ(dust[0]->mSeq.get()->layer(), 19);
  EXPECT_EQ(exhaust[0]->mSeq.get()->layer(), 19);
}

TEST_F(NpcCutInTest, ZudrelFiresSixShellsEightFramesApartEachAnnouncedByAMarker) {
  Zudrel* z = ally(Zudrel::create(target));
  while (z->mActionHash != hashName("coActionShoot")) frames(1);
  // Frames are counted from the start of coActionShoot, not from Zudrel's creation.
  std::vector<uint32_t> shots;
  std::map<uint32_t, bool> shotOn;
  size_t shells = 0;
  for (uint32_t f = 1; f < 200; ++f) {
    frames(1);
    // The track is noted for every frame, since the check after the loop looks at the frames
    // following each shot.
    shotOn[f] = z->mSeq.get()->trackHash() == hashName("Shot_On");
    std::vector<ZudrelShot*> now = inGroup8<ZudrelShot>(Zudrel::kShell);
    if (now.size() > shells) {
      shots.push_back(f);
      ZudrelShot* s = now.back();
      // Shells leave from a fixed point on the vehicle, 18 to the left of its position and 80
      // above it.
      EXPECT_EQ(s->mPlacedPos, pos(z) + QelVec3(-18, 80, 0));
      // The flight time depends only on the height difference between Zudrel and the shell's own
      // target; the horizontal distance plays no part.
      EXPECT_FLOAT_EQ(s->mFlightTime, Zudrel::flightTime(s->mTarget.y - pos(z).y));
      // The newest marker stands exactly where the newest shell will come down.
      EXPECT_EQ(inGroup8<ZudrelShot>(Zudrel::kLockOn).back()->mPlacedPos, s->mTarget);
    }
    shells = now.size();
  }
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_NEAR(shots[0], 61, 1) << "after the 60 frames of the sign";
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 8u);
  // Within the 8 frames from one shot to the next, Shot_On shows for the first 4 and not for the
  // last 4.
  for (uint32_t s : shots)
    for (uint32_t f = s; f < s + 8; ++f) EXPECT_EQ(shotOn[f], f < s + 4) << "frame " << f - s << " after a shot";
}

TEST_F(NpcCutInTest, AShellFliesAnArcAndMarkersAndShellsEndWithTheirNpc) {
  // The 20 is the flight time in frames and the last argument the owning NPC, here none.
  ZudrelShot* alone = ally(ZudrelShot::create(Zudrel::kShell, 0, QelVec3(0, 0, 0), QelVec3(100, 0, 0), 20, nullptr));
  frames(1);
  EXPECT_TRUE(alone->isKill()) << "a shell without its NPC ends at once";
  Zudrel* z = ally(Zudrel::create(target));
  ZudrelShot* shell = ally(ZudrelShot::create(Zudrel::kShell, 0, QelVec3(0, 0, 0), QelVec3(100, 0, 0), 20, z));
  ZudrelShot* marker = ally(ZudrelShot::create(Zudrel::kLockOn, 0, QelVec3(100, 0, 0), QelVec3(100, 0, 0), 20, z));
  // The first frame is progress 0, so 11 frames are needed to reach 10 of 20.
  frames(11);  // halfway: 200 pixels above the line, scale 1
  EXPECT_NEAR(pos(shell).x, 50.0f, 0.01f);
  EXPECT_NEAR(pos(shell).y, 200.0f, 0.01f);
  EXPECT_FLOAT_EQ(shell->mSeq.get()->mParams.mLocalMatrix[0], 1.0f);
  EXPECT_FALSE(marker->isKill());
  z->setKill(true);
  // held contains the lone shell, Zudrel, the second shell and the marker, in that order, so index
  // 1 is Zudrel. The other two must stay held, as they are asked for isKill afterwards.
  held.erase(held.begin() + 1);
  frames(2);
  EXPECT_TRUE(shell->isKill());
  EXPECT_TRUE(marker->isKill());
}

TEST_F(NpcCutInTest, AShellsFlightTimeFollowsItsRise) {
  // The time is 60 frames less one for every 12 pixels of rise, kept between 20 and 60: a rise of
  // 120 gives 50 and 480 gives 20, while 600 stays at 20 and -10 at 60.
  for (const auto& [rise, frames] : {std::pair{-10.0f, 60.0f}, {0.0f, 60.0f}, {240.0f, 40.0f}, {480.0f, 20.0f},
                                    {600.0f, 20.0f}, {120.0f, 50.0f}})
    EXPECT_FLOAT_EQ(Zudrel::flightTime(rise), frames) << rise;
}

TEST_F(NpcCutInTest, TheCutInDemoIsGivenTheThreeAllies) {
  struct Case {
    int32_t ally;
    const QelDTI* type;
  };
  // The ally numbers are 0 for Pellit, 1 for Oyla and 2 for Zudrel. A number on either side of
  // that range makes nothing, so a caller has to expect null.
  for (const Case c : {Case{0, Pellit::staticDTI()}, Case{1, Oyla::staticDTI()}, Case{2, Zudrel::staticDTI()}}) {
    cWork::SPtr made(createCutInAlly(c.ally, target));
    ASSERT_TRUE(made) << c.ally;
    EXPECT_TRUE(qelKindOf(made.get(), c.type)) << c.ally;
    // The target has to be handed on to the ally, since its path and its shots are worked out from
    // it.
    EXPECT_EQ(cNpcWorkCutIn::castFrom(made.get())->mTarget, target);
  }
  EXPECT_EQ(createCutInAlly(3, target), nullptr);
  EXPECT_EQ(createCutInAlly(-1, target), nullptr);
}

}  // namespace
