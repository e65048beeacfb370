// The S15 fliers as a player meets them: a single creature dives past a
// player within reach and comes back; the thief form steals a seed in view
// and carries it off; a group eats its food in a ring, loses member pairs
// as it is hurt, is pushed back by a loss while eating, and scatters. The
// seed gimmick is a stand-in of the seed form (its class name, first value
// 2, a state word and the carried hook).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmWorkS15.h"
#include "game/gimmicks/cGmkWork.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace s15test {

// The seed form of gimmick 24, as far as the S15 uses it.
class cGmkWork24 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork24)
 public:
  static constexpr uint32_t kCarried = 0x20;
  explicit cGmkWork24(int32_t form = 2) : cGmkWork(form, 0, 0, 0, 0) {}
  // Takes the seed out of play once it is grabbed: it can no longer be hit, and kCarried goes up
  // in mState, which the grab test reads back.
  void startCarried() override {
    mAdjustControl->mNextState = 0;
    setHitEnable(false);
    mState |= kCarried;
  }
  uint32_t mState = 0;
};
QEL_DEFINE_DTI(cGmkWork24, cGmkWork)

}  // namespace s15test

namespace {

using s15test::cGmkWork24;
using Creature = cEmWorkS15::cEffWorkEmS15;

struct S15 : cEmWorkS15 {
  explicit S15(int32_t form) : cEmWorkS15(form, 0, 0, 0, 0) {}
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  bool in(const char* action) const { return mActionHash == hashName(action); }
  // Element 0 carries the sign of the x scale as long as the member is not turned, so a negative
  // value means a member flipped left to right.
  bool mirrored(int32_t k) const { return mMemberSeqs[k].get()->mParams.mLocalMatrix[0] < 0.0f; }
  // Elements 12 to 14 hold the translation. It is the member's offset within the group and not its
  // place on the map, so it can be compared with kRing and kFormation directly.
  QelVec3 member(int32_t k) const {
    const QelMatrix& m = mMemberSeqs[k].get()->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], m[14]);
  }
  std::vector<uint32_t> sounds;
};

class S15Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS15Package, qeldemo::s15Package());
    openStage();
    frames(60);  // the camera settles on the stage
    // The tests about the view's edge place things relative to this settled position, so they do
    // not depend on where the stage puts the camera.
    getCameraPos(camera);
    player = playerAt({380, 16, 0});
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  S15* s15(int32_t form, float x, float y) {
    S15* s = new S15(form);
    s->setPosition(x, y, 0);
    place(s, 6);
    held.emplace_back(s);
    return s;
  }
  cGmkWork24* seed(float x, float y, int32_t form = 2) {
    cGmkWork24* g = new cGmkWork24(form);
    g->setPosition(x, y, 0);
    place(g, 2);
    held.emplace_back(g);
    return g;
  }
  int creatures() { return static_cast<int>(live<Creature>(cEmWorkS15::kEffectGroup).size()); }
  // The attacker stands dx to the side, but its attack is offset by -dx, so the hit still lands on
  // the target's centre. With dx -6 it stands 6 to the left and strikes 6 to its right. The cast
  // drops fractions, so dx should be a whole number.
  void strikeFrom(cWork* target, float dx, uint32_t type, float power) {
    QelVec3 c;
    target->getCenterPos(c);
    HitAttackData record = attackOf(power);
    record.mAttackType = type;
    HitActor* a = place(new HitActor(nullptr, "A", 0, c.x + dx, c.y), 5);
    a->setAttacks({record});
    a->attack(static_cast<int32_t>(-dx), 0, 8, 0);
    frames(1);
    a->setKill(true);
  }
  QelVec3 camera;
  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(S15Test, TheDamageFilterScalesByFormAndAttackTypeAndTruncates) {
  struct Case {
    int32_t form;
    uint32_t type;
    int16_t damage, taken;
  };
  // Form 0 takes damage as it comes. The other forms scale it by type: types 1 and 2 count 30
  // times for forms 1 and 2 and 15 times for form 3, types 40, 45 and 46 count 1.5 times, and the
  // rest shown a tenth. Fractions are cut: 3 * 1.5 = 4.5 gives 4 and 19 * 0.1 = 1.9 gives 1. The
  // last row, 3000 * 15 = 45000, stops at 32767, the most an int16_t holds.
  const Case cases[] = {{0, 1, 3, 3},  {0, 44, 3, 3},  {0, 7, 3, 3},   {1, 1, 2, 60},   {2, 2, 1, 30},
                        {1, 40, 3, 4}, {2, 46, 1, 1},  {1, 7, 5, 0},   {2, 0, 19, 1},   {3, 1, 2, 30},
                        {3, 45, 3, 4}, {3, 14, 9, 0},  {1, 47, 30, 3}, {3, 2, 3000, 32767}};
  for (const Case& c : cases) {
    S15* s = s15(c.form, 200, 100);
    cHitResultData r;
    r.mDamage = c.damage;
    r.mAttack.mAttackType = c.type;
    s->filterTakenDamage(QelHitContact(), r);
    EXPECT_EQ(r.mDamage, c.taken) << c.form << " " << c.type << " " << c.damage;
    s->setKill(true);
  }
  // Through a real hit: 3 of type 40 take 4 of the variant's 12.
  S15* s = s15(1, 200, 100);
  frames(1);
  const int32_t hp = s->getHp();
  strikeFrom(s, 0, 40, 3);
  EXPECT_EQ(s->getHp(), hp - 4);
}

TEST_F(S15Test, APlayerWithin80By72TriggersTheDiveAndOnePixelMoreDoesNot) {
  struct Case {
    float dx, dy;
    bool dives;
  };
  // Both limits count as within reach, even together in the corner at (80, 72).
  for (const Case c : {Case{80, 72, true}, Case{-80, -72, true}, Case{81, 0, false}, Case{0, 73, false}}) {
    S15* s = s15(0, 200, 100);
    playerCentreAt(player, 200 + c.dx, 100 + c.dy);
    frames(1);
    EXPECT_EQ(s->in("coActionSingleAttack"), c.dives) << c.dx << "," << c.dy;
    s->setKill(true);
    frames(1);
  }
}

TEST_F(S15Test, TheDiveAimsPastANearPlayerAndShortOfAFarOneThenRecovers128Ahead) {
  S15* s = s15(0, 200, 100);
  struct Case {
    float px, aim;
  };
  // The creature is at x 200. Up to 48 away it aims 32 past the player: 240 gives 272 and 248
  // gives 280. From 49 on it aims 32 short: 249 gives 217, and 150, which is 50 to the left, gives
  // 182. A player straight below counts as being to the left, so 200 gives 168.
  for (const Case c : {Case{240, 272}, Case{248, 280}, Case{249, 217}, Case{150, 182}, Case{200, 168}}) {
    playerCentreAt(player, c.px, 60);
    EXPECT_EQ(s->getAttackTarget().x, c.aim) << c.px;
    EXPECT_EQ(s->getAttackTarget().y, 60.0f);
  }
  s->setKill(true);
  frames(1);
  S15* d = s15(0, 200, 100);
  playerCentreAt(player, 240, 60);
  frames(1);
  ASSERT_TRUE(d->in("coActionSingleAttack"));
  // The way from (200, 100) to (272, 60) is about 82 pixels, or 41 frames at 2 a frame. The other
  // 30 or so frames are not spent travelling.
  frames(71);
  EXPECT_NEAR(pos(d).x, 272.0f, 1.0f) << "it reached the point past the player at 2 a frame";
  EXPECT_NEAR(pos(d).y, 60.0f, 1.0f);
  playerCentreAt(player, 60, 200);  // out of reach from now on
  ASSERT_GT(until([&] { return d->in("coActionSingleStay"); }, 120), 0);
  // Back at rest it has just begun to wander (2 a frame).
  EXPECT_NEAR(pos(d).x, 400.0f, 2.5f) << "128 on past the point";
  EXPECT_NEAR(pos(d).y, 100.0f, 2.5f) << "back at its height";
  EXPECT_EQ(d->mAttackCooldown, cEmWorkS15::kCooldown);
}

TEST_F(S15Test, TheRecoveryStopsAtTheViewsEdge) {
  S15* d = s15(0, camera.x + 150, 100);
  // The player is 20 ahead, so the dive aims at camera.x + 170 + 32 = camera.x + 202. A full
  // recovery of 128 would end at camera.x + 330, far outside the view, which ends 208 from the
  // camera.
  playerCentreAt(player, camera.x + 170, 60);
  frames(1);
  ASSERT_TRUE(d->in("coActionSingleAttack"));
  playerCentreAt(player, camera.x - 150, 200);
  ASSERT_GT(until([&] { return d->in("coActionSingleStay"); }, 200), 0);
  EXPECT_LE(pos(d).x + 8.0f, camera.x + 208.0f + 3.0f);
}

TEST_F(S15Test, TheThiefFliesToASeedInViewGrabsItAndRisesOffScreenWithIt) {
  S15* s = s15(2, 150, 100);
  // The seed is 100 away and the flight covers about 84, so the thief grabs it from some 16 pixels
  // off.
  cGmkWork24* g = seed(250, 100);
  frames(1);
  ASSERT_GT(until([&] { return s->in("coActionSingleGetSeed"); }, 5), 0);
  EXPECT_EQ(s->getCurrentTrack(), hashName("E_Attack"));
  const int flight = until([&] { return s->mCarrying != 0; }, 100);
  EXPECT_NEAR(flight, 42, 3) << "84 pixels at 2 a frame";
  EXPECT_EQ(s->count(cEmWorkS15::kGrabSound), 1);
  EXPECT_EQ(g->mState & cGmkWork24::kCarried, cGmkWork24::kCarried);
  const float y = pos(s).y;
  frames(10);
  EXPECT_NEAR(pos(s).y - y, 50.0f, 0.5f) << "5 a frame upward";
  EXPECT_NEAR(pos(g).y, pos(s).y - 5.0f, 0.01f) << "the seed goes with it, placed before the frame's move";
  ASSERT_GT(until([&] { return s->isKill(); }, 200), 0);
  EXPECT_TRUE(g->isKill());
}

TEST_F(S15Test, AThiefWhoseSeedVanishesWandersAgainAndKillingACarrierRemovesItsSeed) {
  S15* s = s15(2, 150, 100);
  cGmkWork24* g = seed(250, 100);
  frames(10);
  ASSERT_TRUE(s->in("coActionSingleGetSeed"));
  g->setKill(true);
  ASSERT_GT(until([&] { return s->in("coActionSingleStay"); }, 5), 0);
  EXPECT_EQ(s->getCurrentTrack(), hashName("E_Move"));
  // A seed of another form is no seed.
  seed(160, 100, 1);
  frames(10);
  EXPECT_FALSE(s->in("coActionSingleGetSeed"));
  // A second thief grabs one and is destroyed carrying it.
  S15* t = s15(2, 300, 100);
  cGmkWork24* h = seed(310, 100);
  ASSERT_GT(until([&] { return t->mCarrying != 0; }, 40), 0);
  t->startActionDieCommon();
  frames(1);
  EXPECT_EQ(effectsPlaying("Death_M"), 1);
  // The reference in held would keep the dead carrier in memory. Dropping it lets the carrier go,
  // and its seed must follow within two frames. The pointer t must not be used after this.
  held.erase(std::remove(held.begin(), held.end(), cWork::SPtr(t)), held.end());
  frames(2);
  EXPECT_TRUE(h->isKill()) << "the carried seed went with its carrier";
}

TEST_F(S15Test, AGroupLosesMembers3And4ThenMembers1And2AsItsHitPointsFall) {
  seed(200, 160);  // its food, out of reach for now
  S15* s = s15(cEmWorkS15::kGroupForm, 200, 60);
  frames(1);
  ASSERT_TRUE(s->in("coActionGroupStay")) << "the seed in view is its food";
  const int32_t max = s->getHpMax();
  // Leaves the group exactly the truncated share. With 48 hit points, 48 * 0.667 gives 32, so 16
  // are taken away; the second step leaves 48 * 0.334, cut to 16. addHp() is used because a strike
  // would be scaled by the damage filter.
  s->addHp(-(max - static_cast<int32_t>(max * 0.667f)));
  frames(1);
  EXPECT_FALSE(s->isMemberPresent(3));
  EXPECT_FALSE(s->isMemberPresent(4));
  EXPECT_TRUE(s->isMemberPresent(1));
  // Each lost member breaks into six creatures with one sound, so a pair adds 12 creatures and 2
  // sounds. The counts further down include this first pair.
  EXPECT_EQ(creatures(), 12);
  EXPECT_EQ(s->count(cEmWorkS15::kScatterSound), 2);
  s->addHp(-(s->getHp() - static_cast<int32_t>(max * 0.334f)));
  frames(1);
  EXPECT_FALSE(s->isMemberPresent(1));
  EXPECT_FALSE(s->isMemberPresent(2));
  EXPECT_TRUE(s->isMemberPresent(0));
  EXPECT_EQ(creatures(), 24);
  EXPECT_EQ(s->count(cEmWorkS15::kScatterSound), 4);
}

TEST_F(S15Test, AGroupRingsFor31AndEats151FramesThenRemovesItsFoodAndScatters) {
  cGmkWork24* food = seed(200, 70);
  S15* s = s15(cEmWorkS15::kGroupForm, 200, 60);
  ASSERT_GT(until([&] { return s->in("coActionGroupEatFormCircle"); }, 5), 0);
  const int ring = until([&] { return s->in("coActionGroupEat"); }, 60);
  EXPECT_GE(ring, 30);
  EXPECT_LE(ring, 31);
  for (int32_t k = 0; k < cEmWorkS15::kMembers; ++k) {
    EXPECT_EQ(s->mirrored(k), cEmWorkS15::kMirroredWhileEating[k]) << k;
    EXPECT_EQ(s->member(k).x, cEmWorkS15::kRing[k].x) << k;
  }
  const int eat = until([&] { return food->isKill(); }, 200);
  EXPECT_GE(eat, 150);
  EXPECT_LE(eat, 151);
  EXPECT_TRUE(s->isKill());
  EXPECT_EQ(creatures(), 36);
}

TEST_F(S15Test, ALossWhileEatingPushesTheGroup80AwayFromItsAttackerForItsRest) {
  seed(200, 70);
  S15* s = s15(cEmWorkS15::kGroupForm, 200, 60);
  ASSERT_GT(until([&] { return s->in("coActionGroupEat"); }, 60), 0);
  frames(10);
  const float x = pos(s).x;
  const int32_t hp = s->getHp();
  // Type 1 counts 15 times against the group form, so a power of 2 takes 30.
  strikeFrom(s, -6, 1, 2);  // from its left: 30 of its 48
  ASSERT_EQ(s->getHp(), hp - 30);
  frames(1);
  ASSERT_TRUE(s->in("coActionGroupEatEnd"));
  EXPECT_FALSE(s->isFacingLeft()) << "it faces away from the attacker";
  // 18 of 48 hit points are left. That is below the first limit of 32, so members 3 and 4 are
  // gone, and above the second of 16, so members 0 to 2 are still there to check.
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(s->mirrored(k)) << k;
    EXPECT_EQ(s->member(k).x, cEmWorkS15::kFormation[k].x) << k;
  }
  frames(40);
  EXPECT_NEAR(pos(s).x - x, 80.0f, 2.5f);
  // One frame and then 40 have passed since the push began, which leaves about 49 of the 90.
  const int rest = until([&] { return s->in("coActionGroupStay"); }, 120);
  EXPECT_GE(rest, 48);
  EXPECT_LE(rest, 52) << "90 frames from the start of the push";
}

TEST_F(S15Test, AGroupWithoutFoodOrPast1200FramesScattersInto36Creatures) {
  S15* hungry = s15(cEmWorkS15::kGroupForm, 200, 60);
  frames(1);
  EXPECT_TRUE(hungry->isKill());
  EXPECT_EQ(creatures(), 36);
  EXPECT_EQ(hungry->count(cEmWorkS15::kScatterSound), 6);
  seed(360, 200);
  S15* old = s15(cEmWorkS15::kGroupForm, 60, 60);
  frames(1);
  ASSERT_TRUE(old->in("coActionGroupStay"));
  // The first frame brings the life time to 1199 and the group stays; the second brings it to 1200
  // and it scatters. The seed in view rules out hunger as the cause.
  old->mLifeTime = 1198.0f;
  frames(1);
  EXPECT_FALSE(old->isKill());
  frames(1);
  EXPECT_TRUE(old->isKill());
}

TEST_F(S15Test, TheLoopSoundPlaysOnlyWithinFiveTilesOfTheViewAndEveryCreatureFliesUpAndOff) {
  // The view ends 208 from the camera. The far creature is 100 beyond that edge, more than five
  // tiles of 16 (80 pixels), while the near one is well inside.
  S15* near = s15(0, camera.x + 100, camera.y);
  S15* far = s15(0, camera.x + 208 + 100, camera.y);
  frames(5);
  EXPECT_GT(near->count(cEmWorkS15::kSingleLoopSound), 0);
  EXPECT_EQ(far->count(cEmWorkS15::kSingleLoopSound), 0);
  Creature* c = Creature::createAt({200, 100, 0});
  c->attachToLayer(cEmWorkS15::kEffectGroup, nullptr);
  held.emplace_back(c);
  frames(10);
  EXPECT_NEAR(std::hypot(pos(c).x - 200.0f, pos(c).y - 100.0f), 20.0f, 0.5f) << "2 a frame";
  // At the flattest angle, 30 degrees, 20 pixels of flight rise 20 * 0.5 = 10, so 9.9 is the lower
  // limit with a little room for rounding.
  EXPECT_GT(pos(c).y - 100.0f, 9.9f) << "between 30 and 150 degrees";
  ASSERT_GT(until([&] { return c->isKill(); }, 400), 0);
}

}  // namespace
