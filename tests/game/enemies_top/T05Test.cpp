/*
 * Drives a cEmWorkT05 through its fan of five shells, its hunt for cEmWorkT01 prey and the swarm
 * of cEmWorkT05_2 members it releases after swallowing one. An unclaimed prey sets the predation
 * flag; a completed catch leads to the swarm blast, and the die action then keeps the eater alive
 * but invisible until its swarm count is back to 0. Losing the prey on the way ends the predation
 * without a blast. Tests follow this path through the action hash, the state flags and the counted
 * sounds, stepping frames in between. Cases that share a scene remove their actors before the next
 * one starts.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/enemies_top/cEmWorkT05.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/enemies_top/EaterFixture.h"

namespace {

using RecT05 = eatertest::SoundNoter<cEmWorkT05>;

class T05Test : public EaterSceneTest {
 protected:
  void SetUp() override {
    EaterSceneTest::SetUp();
    openTop();
  }
  RecT05* t05(const QelVec3& at) { return enemy(new RecT05, at); }
  static bool predating(const cEmWorkT05* e) { return (e->mStateFlags & cEmWorkT05::kPredation) != 0; }
  // Steps until the fan's five shells have flown a frame; their headings
  // in shell degrees (0 along +x, 90 along +y), sorted.
  std::vector<int> fanHeadings() {
    std::vector<cEshWork00*> fan;
    // Needs exactly five live shells, so leftovers of an earlier fan would spoil the count. A
    // timeout gives an empty list, which matches no expected fan.
    if (until([&] { return (fan = shells()).size() == 5; }, 40) < 0) return {};
    std::vector<QelVec3> from;
    for (cEshWork00* s : fan) from.push_back(pos(s));
    frames(2);
    std::vector<int> out;
    for (size_t i = 0; i < fan.size(); ++i) {
      const QelVec3 d = pos(fan[i]) - from[i];
      double deg = std::atan2(d.y, d.x) * 180.0 / 3.14159265358979;
      // Tenths of a degree as whole numbers let 22.5 compare exactly, as 225, and round away the
      // small float error of the positions.
      out.push_back(static_cast<int>(std::lround(deg * 10)));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(T05Test, TheFanCoversTheQuarterThePlayerStandsIn) {
  struct Case {
    const char* what;
    QelVec3 offset;  // from the aim point, 20 above the origin
    std::vector<int> tenths;
  };
  // The aim angles in the names count from straight up toward the right, unlike the headings: 0 is
  // up and 90 is right. Both borders belong to the upper right quarter, so these two cases expect
  // the same fan.
  const Case cases[] = {
      {"straight above (aim 0)", {0, 60, 0}, {0, 225, 450, 675, 900}},
      {"straight right (aim 90)", {60, 0, 0}, {0, 225, 450, 675, 900}},
      {"below right", {40, -40, 0}, {-900, -675, -450, -225, 0}},
      {"below left", {-40, -40, 0}, {-1575, -1350, -1125, -900, 1800}},
      {"above left", {-40, 40, 0}, {900, 1125, 1350, 1575, 1800}},
  };
  for (const Case& c : cases) {
    RecT05* e = t05({200, 100, 0});
    keyPlayer({200 + c.offset.x, 120 + c.offset.y, 0});
    // Headings in (-180, 180].
    EXPECT_EQ(fanHeadings(), c.tenths) << c.what;
    // The sound plays once for a shell, not once for the fan.
    EXPECT_EQ(e->count(cEmWorkT05::kFanSound), 5) << c.what;
    e->setKill(true);
    // Shells outlive their shooter's case unless removed here, and fanHeadings would then not find
    // exactly five.
    for (cEshWork00* s : shells()) s->setKill(true);
    frames(2);
  }
}

TEST_F(T05Test, ItFiresAgainOnlyOnceNoShellOfTheLastFanLives) {
  RecT05* e = t05({200, 120, 0});
  keyPlayer({330, 200, 0});
  int fans = 0;
  for (int n = 0; n < 300; ++n) {
    // Both values are read before the step; afterwards the live count would already include the
    // shells of a new fan.
    const int before = e->countLiveShots();
    const int sounds = e->count(cEmWorkT05::kFanSound);
    frames(1);
    const int fired = e->count(cEmWorkT05::kFanSound) - sounds;
    if (fired == 0) continue;
    ++fans;
    EXPECT_EQ(before, 0) << "frame " << n << ": a fan while a shell of the last one lived";
    EXPECT_EQ(fired, 5) << "frame " << n << ": every fan fires all five";
  }
  // The first fan has no earlier shells to wait for, so at least two are needed for the rule to be
  // tested at all.
  EXPECT_GE(fans, 2);
}

TEST_F(T05Test, OnlyAnUnclaimedPreyVariantIsTaken) {
  struct Case {
    const char* what;
    int32_t variant;
    bool claimed;
    bool taken;
  };
  for (const Case& c : {Case{"prey", cEmWorkT01::kPrey, false, true},
                        Case{"claimed prey", cEmWorkT01::kPrey, true, false},
                        Case{"alone variant", cEmWorkT01::kAlone, false, false}}) {
    RecT05* e = t05({200, 100, 0});
    keyPlayer({200, 20, 0});
    cEmWorkT01* t = prey({200, 160, 0}, c.variant);
    t->mIsPreyTaken = c.claimed ? 1 : 0;
    EXPECT_EQ(until([&] { return predating(e); }, 60) > 0, c.taken) << c.what;
    if (c.taken) EXPECT_EQ(t->mIsPreyTaken, 1) << c.what << ": the eater claims it";
    // Both go, since a prey left alive could be taken in the next case.
    e->setKill(true);
    t->setKill(true);
    frames(2);
  }
}

TEST_F(T05Test, DuringAPredationEveryHitIsGuardedButAreaEffectsStillApply) {
  RecT05* e = t05({200, 100, 0});
  keyPlayer({200, 20, 0});
  frames(2);
  const int32_t full = e->getHp();
  // This hit outside a predation proves that strike does harm; without it the guarded hits below
  // would pass even if they never landed.
  strike(e, 1);
  EXPECT_LT(e->getHp(), full) << "an ordinary hit hurts";
  frames(20);
  // The baseline is read after the first hit, so it is already below full.
  const int32_t before = e->getHp();
  prey({200, 170, 0});
  ASSERT_GT(until([&] { return predating(e); }, 60), 0);
  for (uint32_t type : {1u, 17u, 30u}) {
    strike(e, type);
    EXPECT_EQ(e->getHp(), before) << "type " << type << " is guarded";
  }
  EXPECT_TRUE(e->acceptsAreaEffect());
}

TEST_F(T05Test, APreyLostMidPullIsGivenUpAndTheTentacleRetractsAtSixPixels) {
  RecT05* e = t05({200, 100, 0});
  keyPlayer({200, 20, 0});
  cEmWorkT01* t = prey({200, 175, 0});
  ASSERT_GT(until([&] { return e->count(cEmWorkT05::kCatchSound) > 0; }, 120), 0);
  frames(1);
  ASSERT_TRUE(predating(e));
  const QelVec3 tip = e->mTentacle.mTip;
  // More than 12 leaves room for two retract steps of 6, so the step measured below is a whole one
  // and not cut short at the end.
  ASSERT_GT(tip.length(), 12.0f) << "the tip is out at the prey";
  t->setKill(true);
  frames(1);
  EXPECT_NEAR((tip - e->mTentacle.mTip).length(), 6.0f, 1e-3f) << "one retract step";
  ASSERT_GT(until([&] { return !predating(e); }, 60), 0);
  EXPECT_EQ(t->mIsPreyTaken, 1) << "the lost prey keeps its mark";
  EXPECT_EQ(e->mActionHash, hashName("coActionPredation")) << "no swarm blast";
  EXPECT_FALSE(e->isKill());
}

TEST_F(T05Test, ARealPreyGlidesInIsTakenAndTheSwarmBlastReleases61Members) {
  RecT05* e = t05({200, 100, 0});
  keyPlayer({200, 20, 0});
  cEmWorkT01* t = prey({280, 200, 0});
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionSwarmBlast"); }, 600), 0);
  frames(2);
  EXPECT_TRUE(t->isKill()) << "the prey is swallowed";
  EXPECT_EQ(t->mSeq.get()->mParams.mVisible, 0);
  EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 1);
  std::set<cEmWorkT05_2*> members;
  // Holding the members keeps their addresses in use. If one were freed, a later member could get
  // the same address, the set would take it for a known one and the count would fall short of 61.
  std::vector<cEmWorkT05_2::SPtr> keep;
  int lastSeen = -1;
  for (int n = 0; n < 400 && !e->isKill(); ++n) {
    frames(1);
    for (cEmWorkT05_2* m : inGroup7<cEmWorkT05_2>())
      if (members.insert(m).second) {
        keep.emplace_back(m);
        lastSeen = n;
      }
    // The eater enters its die action before the swarm is gone and is not yet killed; these frames
    // are the ones to check.
    if (e->mActionHash == hashName("coActionDieCommon") && !e->isKill()) {
      ASSERT_EQ(e->mSeq.get()->mParams.mVisible, 0) << "frame " << n << ": invisible while the swarm lives";
      ASSERT_EQ(e->mLoopSound.mLabel, cEmWorkT05::kLoopSound) << "frame " << n << ": the loop sound is kept";
    }
  }
  EXPECT_EQ(members.size(), 61u);
  // A last new member after frame 0 shows that the swarm comes out over time and not all at once.
  EXPECT_GT(lastSeen, 0);
  EXPECT_TRUE(e->isKill()) << "gone once the last member left the screen margin";
  EXPECT_EQ(e->mSwarmCount, 0);
  EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u) << "the hit shape is off";
}

TEST_F(T05Test, WithAnotherTimeStepOnlyExactMultiplesOfThreeRelease) {
  struct Case {
    float scale;
    size_t members;
  };
  // A count of 0 is no expected value here; it marks the case that is checked against a range
  // instead.
  for (const Case& c : {Case{1.5f, 61u}, Case{0.7f, 0u}}) {
    RecT05* e = t05({200, 100, 0});
    keyPlayer({200, 20, 0});
    prey({200, 160, 0});
    ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionSwarmBlast"); }, 300), 0);
    // Changed once the blast has begun, so the pull before it runs at the normal rate. At 1.5 the
    // elapsed time goes 0, 1.5, 3.0 without rounding error, so no multiple of three is missed.
    e->mObjController.mTarget->mLocalTimeScale = c.scale;
    std::set<cEmWorkT05_2*> members;
    std::vector<cEmWorkT05_2::SPtr> keep;
    for (int n = 0; n < 400 && e->mActionHash == hashName("coActionSwarmBlast"); ++n) {
      frames(1);
      for (cEmWorkT05_2* m : inGroup7<cEmWorkT05_2>())
        if (members.insert(m).second) keep.emplace_back(m);
    }
    if (c.members != 0) {
      EXPECT_EQ(members.size(), c.members) << "scale " << c.scale;
    } else {
      // 0.7 adds up to a multiple of 3.0 exactly only now and then.
      EXPECT_GE(members.size(), 1u) << "scale " << c.scale << ": elapsed 0 releases one";
      // Even without rounding, steps of 0.7 meet a multiple of three just once in 30 frames (21,
      // 42, 63), which makes 14 at most in the loop's 400 frames.
      EXPECT_LT(members.size(), 20u) << "scale " << c.scale;
    }
    for (cEmWorkT05_2* m : inGroup7<cEmWorkT05_2>()) m->setKill(true);
    e->setKill(true);
    frames(2);
  }
}

TEST_F(T05Test, AMemberFliesStraightThroughTerrainAndOnlyALiveParentCounts) {
  topStage(std::vector<std::string>(15, std::string(26, '#')));
  RecT05* e = t05({200, 100, 0});
  // Set by hand because the members are made directly and not by a blast. Two leaves a visible
  // drop to 1 when the first one reports.
  e->mSwarmCount = 2;
  // The angle counts from straight up toward the right, so half of pi flies along +x.
  cEmWorkT05_2* m = cEmWorkT05_2::create({200, 120, 0}, 3.14159265f / 2, e);
  ASSERT_NE(m, nullptr);
  cEmWorkT05_2::SPtr keep(m);
  frames(3);
  EXPECT_NEAR(pos(m).x, 200.0f + 3.0f * 3, 0.01f) << "3 pixels a frame to the right, through solid tiles";
  EXPECT_NEAR(pos(m).y, 120.0f, 0.01f);
  EXPECT_STREQ(m->getHitParamLabel(), "EMH05_02");
  EXPECT_EQ(m->getViewType(), cActWork::kViewSide);
  EXPECT_FALSE(m->acceptsAreaEffect());
  // Far outside the screen margin, which ends the member without waiting for it to fly there.
  m->mObjController.mPosition.x = 2000.0f;
  frames(2);
  EXPECT_TRUE(m->isKill());
  EXPECT_EQ(e->mSwarmCount, 1);
  cEmWorkT05_2* orphan = cEmWorkT05_2::create({200, 120, 0}, 0.0f, e);
  cEmWorkT05_2::SPtr keepOrphan(orphan);
  // The parent must go before the orphan leaves; in the other order the count would drop as it did
  // for the first member.
  e->setKill(true);
  frames(1);
  orphan->mObjController.mPosition.y = 2000.0f;
  frames(2);
  EXPECT_TRUE(orphan->isKill());
  EXPECT_EQ(e->mSwarmCount, 1) << "a member whose parent is gone does not report";
}

TEST_F(T05Test, TheRangeQueryTakesCentresStrictlyInsideTheRadius) {
  RecT05* a = t05({100, 84, 0});  // centre (100, 100)
  RecT05* b = t05({180, 84, 0});  // centre (180, 100): 80 away
  frames(1);
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  ASSERT_NE(enemies, nullptr);
  std::vector<cEmWork*> near, all;
  enemies->getEmWorkListInRange(80.0f, {100, 100, 0}, near);
  EXPECT_EQ(near, std::vector<cEmWork*>{a}) << "exactly 80 away is outside";
  // The largest finite float as radius takes in the whole group; the list comes in the order the
  // enemies were placed.
  enemies->getEmWorkListInRange(3.4028235e38f, {100, 100, 0}, all);
  EXPECT_EQ(all, (std::vector<cEmWork*>{a, b}));
}

}  // namespace
