// The first form's gale attack and the counter to it: how many gales start
// and in which cells, the pool they come from, a gale's flight, the shells
// it drops, their catch, burst and throw, the bubble that turns solid once
// the player is clear of it, and the hidden attack that only the form takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/guest/cPsh_Skarle_DashShots.h"
#include "tests/game/final_boss/Bs07Fixture.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

using namespace BsWork07::FirstForm;
using BsWork07::cFirstForm;


// Every lane holds at most two cells, of different sides, and no two cells
// are the same.
void expectBalanced(const std::vector<cGaleParam>& cells, const char* what) {
  // Besides the upper limit, each of the three lanes must hold at least one cell, so a plan that
  // leaves a lane empty fails even when its cells are all different.
  for (int32_t lane = 0; lane < 3; ++lane) {
    std::vector<int32_t> sides;
    for (const cGaleParam& c : cells)
      if (c.lane == lane) sides.push_back(c.side);
    EXPECT_LE(sides.size(), 2u) << what << " lane " << lane;
    EXPECT_GE(sides.size(), 1u) << what << " lane " << lane;
    if (sides.size() == 2) EXPECT_NE(sides[0], sides[1]) << what << " lane " << lane;
  }
  std::set<int32_t> keys;
  for (const cGaleParam& c : cells) keys.insert(c.key());
  EXPECT_EQ(keys.size(), cells.size()) << what;
}

TEST(Bs07GalePlan, CountsByDamageAndAPlanWithoutASceneEndsBalanced) {
  // The number of gales grows with the reactions taken: three, then four, then six. Higher counts
  // such as 9 stay at six, which is two cells in each of the three lanes.
  EXPECT_EQ(cGaleManager::galeCount(0), 3);
  EXPECT_EQ(cGaleManager::galeCount(1), 4);
  EXPECT_EQ(cGaleManager::galeCount(2), 6);
  EXPECT_EQ(cGaleManager::galeCount(9), 6);
  // Without a scene every draw is 0: the capped draws fill in order.
  for (int32_t n : {3, 4, 6}) {
    const std::vector<cGaleParam> cells = cGaleManager::planCells(n, 40.0f);
    // A plan may hold fewer cells than were asked for, but not fewer than one per lane: a request
    // for six may return three to six.
    EXPECT_LE(cells.size(), size_t(n));
    EXPECT_GE(cells.size(), 3u);
    expectBalanced(cells, "no scene");
    for (const cGaleParam& c : cells) EXPECT_EQ(c.baseHeight, 40.0f);
  }
}

// Builds the parts of the gale attack one by one, so that a manager, a gale or a shell can be
// tested without waiting for the form to attack. The helpers place an actor first and attach it to
// its layer last, so its links and targets are set before it joins the scene.
class Bs07GaleTest : public Bs07Test {
 protected:
  void SetUp() override {
    Bs07Test::SetUp();
    arena(true, true);
    player = playerAt(QelVec3(200, 40, 0));
  }
  cGaleManager* manager(cFirstForm* owner) {
    cGaleManager* m = new cGaleManager(0, 0, 0, 0);
    placeSubActor(*m, home);
    // The owner is attached before the manager enters the scene, since the number of gales depends
    // on the owner's damage count.
    m->attachOwner(owner);
    m->attachToLayer(kManagerGroup, nullptr);
    return m;
  }
  int32_t busy(cGaleManager* m) {
    return int32_t(std::count_if(m->gales().begin(), m->gales().end(), [](const auto& g) { return g->mActionHash != 0; }));
  }
  cGaleShell* shellAt(const QelVec3& at) {
    cGaleShell* s = new cGaleShell(0, 0, 0, 0);
    placeSubActor(*s, at);
    // A shell dropped by a gale is not used here, so the point it flies back to when thrown is
    // given by hand.
    s->mReturnTarget = home;
    s->attachToLayer(kShotGroup, nullptr);
    return s;
  }
  static cHitResultData ofType(uint32_t type) {
    cHitResultData r;
    r.mAttack.mAttackType = type;
    return r;
  }
  const QelVec3 home{512.0f, 96.0f, 0.0f};
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07GaleTest, SixGalePlansKeepTwoCellsOfDifferentSidesPerLane) {
  // With a scene the draws vary, so one plan proves little. Forty plans are checked, and a full
  // plan of six must have exactly two cells in each lane.
  for (int run = 0; run < 40; ++run) {
    const std::vector<cGaleParam> cells = cGaleManager::planCells(6, 32.0f);
    expectBalanced(cells, "six");
    if (cells.size() == 6)
      for (int32_t lane = 0; lane < 3; ++lane)
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [&](const cGaleParam& c) { return c.lane == lane; }), 2)
            << "run " << run << " lane " << lane;
  }
}

TEST_F(Bs07GaleTest, AttacksReuseIdleGalesAndTheForceQuitEndsThemOnlyWhileActive) {
  cFirstForm* f = form(home, false);
  cGaleManager* m = manager(f);
  frames(1);
  EXPECT_FLOAT_EQ(m->mBaseHeight, bs07test::kFloorTop);
  // In standby the quit request has to be ignored. If it were remembered, it could end the attack
  // that is requested next.
  m->forceQuit();
  frames(1);
  EXPECT_EQ(m->mActionHash, hashName("coActionStandby")) << "no quit out of turn";
  // Two reactions ask for the largest attack, so the pool is filled before the smaller one is
  // tried.
  f->mDamageCount = 2;
  m->mRequest = 1;
  frames(2);
  ASSERT_EQ(m->mActionHash, hashName("coActionActive"));
  const size_t largest = m->gales().size();
  EXPECT_GE(largest, 3u);
  EXPECT_LE(largest, 6u);
  EXPECT_EQ(busy(m), int32_t(largest));
  m->forceQuit();
  ASSERT_GT(until([&] { return m->mActionHash == hashName("coActionStandby"); }, 30), 0);
  EXPECT_EQ(busy(m), 0);
  f->mDamageCount = 0;
  m->mRequest = 1;
  frames(2);
  // The second attack asks for three gales and the pool holds at least three idle ones. An
  // unchanged size shows that none were created.
  EXPECT_EQ(m->gales().size(), largest) << "the second attack takes idle gales from the pool";
  EXPECT_LE(busy(m), 3);
  EXPECT_GE(busy(m), 3 - 1);
}

TEST_F(Bs07GaleTest, AGaleFliesOutInItsLaneTurnsBackAndCrossesTheArenaDroppingShells) {
  cGale* g = new cGale(0, 0, 0, 0);
  placeSubActor(*g, home);
  g->attachToLayer(kShotGroup, nullptr);
  cGaleParam cell;
  cell.lane = 0;
  cell.speedRank = 2;
  cell.side = 1;
  cell.baseHeight = bs07test::kFloorTop;
  g->startMove(cell);
  frames(1);
  EXPECT_EQ(g->mActionHash, hashName("coActionMove"));
  EXPECT_LT(pos(g).x, home.x) << "side 1 flies toward -x";
  // The home is at y 96, so the middle line of the wave in lane 0 is at 96 - 32 = 64.
  EXPECT_NEAR(g->mSineBaseY, home.y - 32.0f, 1e-3f) << "lane 0 starts 32 below the home";
  EXPECT_EQ(g->mHitFlags & cHitWork::kHitEnable, 0u) << "harmless on the way out";
  float furthest = home.x;
  ASSERT_GT(until([&] {
              // The turning point falls between two checks of the action, so the smallest x is
              // recorded in every frame of the wait. It must reach 512 - 320 = 192 or less.
              furthest = std::min(furthest, pos(g).x);
              return g->mActionHash == hashName("coActionGale");
            }, 400), 0);
  EXPECT_LE(furthest, home.x - 320.0f) << "out to 320 from the home before it turns";
  frames(1);
  EXPECT_EQ(g->mDirection, 0) << "it comes back facing +x";
  // On the way back the wave's middle line is measured from the floor instead of the home: 32 + 32
  // = 64.
  EXPECT_NEAR(g->mSineBaseY, bs07test::kFloorTop + 32.0f, 1e-3f);
  EXPECT_NE(g->mHitFlags & cHitWork::kHitEnable, 0u);
  size_t dropped = 0;
  ASSERT_GT(until([&] {
              // Shells burst while the gale is still flying, so the largest number alive at once
              // is kept. A count taken after the flight could miss them.
              dropped = std::max(dropped, live<cGaleShell>(kShotGroup).size());
              return g->mActionHash == 0;
            }, 1200), 0);
  EXPECT_GT(pos(g).x, home.x + 256.0f) << "it leaves on the far side";
  EXPECT_GE(dropped, 1u);
  EXPECT_EQ(g->mVisible, 0);
}

TEST_F(Bs07GaleTest, AShellIsCaughtOnlyByWaterWhileItHangsAndBurstsIntoEightOtherwise) {
  struct Case {
    uint32_t type;
    bool caught;
  };
  // Attack types 39 and 46 wrap the hanging shell in a bubble. Types 38 and 1 do not, although 38
  // is the type that later throws a shell already caught.
  for (const Case& c : {Case{39, true}, Case{46, true}, Case{38, false}, Case{1, false}}) {
    cGaleShell* s = shellAt(home + QelVec3(0, 150, 0));
    frames(2);
    ASSERT_EQ(s->mActionHash, hashName("coActionStay"));
    cHitResultData r = ofType(c.type);
    // The callback returns false in the caught cases as well as in the others, so the outcome has
    // to be read from the action and the bubble a frame later.
    EXPECT_FALSE(s->onDamageApplied(QelHitContact(), 1, r));
    frames(1);
    EXPECT_EQ(s->mActionHash == hashName("coActionCatched"), c.caught) << "type " << c.type;
    EXPECT_EQ(s->waterBind() != nullptr, c.caught) << "type " << c.type;
    s->setKill(true);
    frames(2);
  }
  {
    // A shell already caught keeps its bubble when water hits it again.
    cGaleShell* s = shellAt(home + QelVec3(0, 150, 0));
    frames(2);
    cHitResultData r = ofType(39);
    s->onDamageApplied(QelHitContact(), 1, r);
    frames(1);
    cEffWaterBind* bind = s->waterBind();
    s->onDamageApplied(QelHitContact(), 1, r);
    frames(1);
    EXPECT_EQ(s->waterBind(), bind);
    s->setKill(true);
    frames(2);
  }
  shellAt(home + QelVec3(0, 150, 0));
  // No hit is given here: a shell left alone bursts by itself within the wait.
  ASSERT_GT(until([&] { return live<cGaleDisunionShell>(kShotGroup).size() == 8; }, 400), 0);
  std::set<int> angles;
  for (cGaleDisunionShell* m : live<cGaleDisunionShell>(kShotGroup)) angles.insert(int(m->mAngle));
  // Eight pieces share the full circle, 360 / 8 = 45 degrees apart. The set would shrink if two
  // had the same angle.
  EXPECT_EQ(angles, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
  frames(3);
  for (cGaleDisunionShell* m : live<cGaleDisunionShell>(kShotGroup)) {
    // The offset from the burst point is projected on the direction of the piece's angle. A
    // positive result means it moved outward; for 180 degrees the cosine is -1, so x must have
    // fallen.
    const QelVec3 d = pos(m) - (home + QelVec3(0, 150, 0));
    const float a = m->mAngle * 3.14159265f / 180.0f;
    EXPECT_GT(d.x * std::cos(a) + d.y * std::sin(a), 0.0f) << "angle " << m->mAngle << " flies outward";
  }
}

TEST_F(Bs07GaleTest, SmallShellsEndAtTerrainOrBeyondTheViewInAnOpenArena) {
  cGaleDisunionShell* up = new cGaleDisunionShell(0, 0, 0, 0);
  up->mAngle = 90.0f;
  placeSubActor(*up, home + QelVec3(0, 200, 0));
  up->attachToLayer(kShotGroup, nullptr);
  cGaleDisunionShell* down = new cGaleDisunionShell(0, 0, 0, 0);
  down->mAngle = 270.0f;
  placeSubActor(*down, home + QelVec3(0, 100, 0));
  down->attachToLayer(kShotGroup, nullptr);
  QelTWeakPointer<cGaleDisunionShell> u = up, d = down;
  ASSERT_GT(until([&] { return !d || d->isKill(); }, 120), 0) << "the floor ends it";
  ASSERT_GT(until([&] { return !u || u->isKill(); }, 600), 0) << "past the view it ends too";
}

TEST_F(Bs07GaleTest, AStruckBubbleThrowsItsShellHomeOnceWhereItBecomesAHiddenAttack) {
  cGaleShell* s = shellAt(home + QelVec3(160, 150, 0));
  frames(2);
  cHitResultData water = ofType(39);
  s->onDamageApplied(QelHitContact(), 1, water);
  frames(2);
  cEffWaterBind* bind = s->waterBind();
  ASSERT_NE(bind, nullptr);
  cHitResultData other = ofType(39);
  bind->onDamageApplied(QelHitContact(), 1, other);
  frames(1);
  EXPECT_EQ(s->mActionHash, hashName("coActionCatched")) << "only type 38 throws";
  cHitResultData strike = ofType(38);
  bind->onDamageApplied(QelHitContact(), 1, strike);
  frames(1);
  ASSERT_EQ(s->mActionHash, hashName("coActionMove"));
  EXPECT_NE(s->mStatusFlags & cActWork::kStatusNoDrop, 0u) << "a thrown shell drops nothing";
  frames(10);
  const QelVec3 mid = pos(s);
  // The shell is already flying when the second strike lands. A restart would bring it back toward
  // its starting point at x 672, so its distance from there must not shrink by more than 1.
  bind->onDamageApplied(QelHitContact(), 1, strike);
  frames(1);
  EXPECT_NE(pos(s), home + QelVec3(160, 150, 0)) << "a second strike does not restart the flight";
  EXPECT_GT(std::fabs(pos(s).x - (home.x + 160.0f)), std::fabs(mid.x - (home.x + 160.0f)) - 1.0f);
  QelTWeakPointer<cGaleShell> shell = s;
  ASSERT_GT(until([&] { return !live<cHiddenAttack>(kShotGroup).empty(); }, 60), 0);
  // The hidden attack must appear exactly at the return target, because that is where the form
  // stands when it is meant to be struck.
  EXPECT_EQ(pos(live<cHiddenAttack>(kShotGroup)[0]), home);
  frames(2);
  EXPECT_TRUE(!shell || shell->isKill());
  ASSERT_GT(until([&] { return live<cEffWaterBind>(kEffectGroup).empty(); }, 60), 0) << "the bubble ends with it";
}

TEST_F(Bs07GaleTest, TheGuestsDashContactReachesABubbleHerSnareMadeAndNotTheShellItself) {
  addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
  cGaleShell* s = shellAt(home + QelVec3(160, 150, 0));
  frames(2);
  cPsh_Skarle_BlockMove::SPtr dash = cPsh_Skarle_BlockMove::create(player);
  ASSERT_TRUE(dash);
  // The dash is asked about its targets directly, without moving the player. It refuses the
  // hanging shell and accepts the bubble, so the bubble has to exist before she can throw
  // anything.
  EXPECT_FALSE(dash->canHitTarget(s, QelHitContact())) << "the hanging shell is not hers to push";
  cHitResultData snare = ofType(46);
  s->onDamageApplied(QelHitContact(), 1, snare);
  frames(1);
  cEffWaterBind* bind = s->waterBind();
  ASSERT_NE(bind, nullptr);
  EXPECT_TRUE(dash->canHitTarget(bind, QelHitContact())) << "her dash, attack type 38, throws the shell back";
}

TEST_F(Bs07GaleTest, TheBubbleTurnsSolidOnlyOnceThePlayersBoxIsClearOfIt) {
  struct Case {
    float d, size;
    bool apart;
  };
  // 40 / 2 + 1 + size / 2 + 1.
  for (const Case& c : {Case{30.0f, 16.0f, false}, Case{30.5f, 16.0f, true}, Case{-30.5f, 16.0f, true},
                        Case{22.0f, 0.0f, false}, Case{22.5f, 0.0f, true}})
    EXPECT_EQ(cEffWaterBind::isApart(100.0f, 100.0f + c.d, c.size), c.apart) << c.d << " " << c.size;
  const QelAdjustHitBox& box = player->mAdjustControl->mHitBox;
  // The shell is centred on the player's terrain box by adding the box's offsets, so the bubble
  // starts with the player inside it.
  cGaleShell* s = shellAt(pos(player) + QelVec3(float(box.mOffsetX), float(box.mOffsetY), 0.0f));
  frames(2);
  cHitResultData water = ofType(46);
  s->onDamageApplied(QelHitContact(), 1, water);
  frames(2);
  cEffWaterBind* bind = s->waterBind();
  ASSERT_NE(bind, nullptr);
  const QelVec3 at = pos(player);
  frames(10);
  EXPECT_FALSE(bind->isSolid());
  EXPECT_NEAR(pos(player).x, at.x, 0.5f) << "the player inside is not pushed out";
  // A move of 120 along x exceeds the limit for any bubble less than 196 wide, since 20 + 1 + 98 +
  // 1 = 120.
  player->setPosition(at.x + 120.0f, at.y, 0.0f);
  frames(2);
  EXPECT_TRUE(bind->isSolid());
}

TEST_F(Bs07GaleTest, TheHiddenAttackHitsOnlyTheFormAndEndsWithItsFirstStrike) {
  cFirstForm* f = form(home);
  ASSERT_GT(until([&] { return f->mActionHash == hashName("coActionRainB"); }, 200), 0);
  cHiddenAttack::SPtr probe = new cHiddenAttack(0, 0, 0, 0);
  cGaleShell::SPtr shell = new cGaleShell(0, 0, 0, 0);
  cHitContactGroup g;
  // The filter is asked directly, with a probe that is not in the scene, so the form's hit count
  // is still 0 for the real strike below.
  EXPECT_TRUE(probe->allowsHitOn(f, g));
  EXPECT_FALSE(probe->allowsHitOn(player, g));
  EXPECT_FALSE(probe->allowsHitOn(shell.get(), g));
  EXPECT_FALSE(probe->allowsHitOn(nullptr, g));
  cHiddenAttack* hidden = new cHiddenAttack(0, 0, 0, 0);
  // The attack is placed on the form itself, so the two overlap at once and a real collision has
  // to deliver the hit.
  placeSubActor(*hidden, home);
  hidden->attachToLayer(kShotGroup, nullptr);
  QelTWeakPointer<cHiddenAttack> weak = hidden;
  const int32_t hp = player->getHp();
  ASSERT_GT(until([&] { return f->mHitCount == 1; }, 30), 0) << "the form took the strike";
  frames(2);
  EXPECT_TRUE(!weak || weak->isKill());
  // The count is read again two frames later to show that one attack does not strike twice while
  // it is ending.
  EXPECT_EQ(f->mHitCount, 1u);
  EXPECT_EQ(player->getHp(), hp);
}

}  // namespace
