// Gimmick 06's lobbed shell: the arc, its shrinking, the target it follows
// and its end, with stand-ins for the gimmick and boss 02.
#include <vector>

#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWorkGmk06.h"
#include "game/gimmicks/cGmkWork.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBossShots.h"

namespace {

// Lobs gimmick 06's shells through a scene and checks their arc, their target and their burst. A
// shell has the gimmick as master and reaches the boss through it, so the fixture links the two
// before any shell is made. Tests set a shell's flight time, and for a minion its target link,
// after creating it but before the first frame. They then move or kill the target in mid-flight
// and look at where the shell ends up.
struct EshGmk06Boss : cEmWork, cEshBs02Boss {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  // Answers the origin for the other parts, so a shell that asks for the wrong one lands visibly
  // far from the leg.
  QelVec3 getFootholdPos(int32_t part) override { return part == kLegR2 ? leg : QelVec3(0, 0, 0); }
  QelVec3 leg{300, 60, 0};
};

// Gimmick 06 as its shells read it: the boss it supports against.
struct Gimmick : cGmkWork, cEshGmk06Master {
  Gimmick() : cGmkWork(0, 0, 0, 0, 0) {}
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  cWork* getBossWork() override { return boss.master(); }
  cEshMasterLink boss;
};

class EshGmk06Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kGmk06Package, qeldemo::gmk06ShellPackage());
    openStage();
    boss = place(new EshGmk06Boss, 6);
    gimmick = place(new Gimmick, 2);
    gimmick->boss.linkToMaster(boss);
    held = {cWork::SPtr(boss), cWork::SPtr(gimmick)};
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  cEshWorkGmk06* shell(int32_t kind, const QelVec3& target, float flight = 60.0f) {
    cEshWorkGmk06* s = cEshWorkGmk06::create(gimmick, kind, {100, 40, 0}, target, 3);
    // Replaces the time the shell was made with, so the arc's numbers do not depend on how high
    // the target lies.
    s->mFlightTime = flight;
    held.emplace_back(s);
    return s;
  }
  static bool bursting(const cEshWorkGmk06* s) { return track(s->mSeq.get()) == hashName("Shell_End"); }
  EshGmk06Boss* boss = nullptr;
  Gimmick* gimmick = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST(EshGmk06, FlightTimesShortenWithTheTargetsRise) {
  struct Case {
    float rise, frames;
  };
  // Each 12 pixels of rise take one frame off 60: 240 gives 40 and 480 gives 20. A target below
  // the start stays at 60, and 900, which would come to -15, stops at 20.
  for (const Case c : {Case{-100, 60}, Case{0, 60}, Case{240, 40}, Case{480, 20}, Case{900, 20}})
    EXPECT_FLOAT_EQ(cEshWorkGmk06::flightTimeFor(c.rise), c.frames) << c.rise;
}

TEST_F(EshGmk06Test, TheShellArcs200AboveItsLineAndShrinksOntoItsTarget) {
  cEshWorkGmk06* s = shell(cEshWorkGmk06::kFixed, {300, 40, 0});
  EXPECT_EQ(s->mHitParams->mAttackGroup, 0u) << "the player's side";
  EXPECT_EQ(s->getContextWord(), 3u);
  // One frame to start and 30 of the 60 in flight: halfway from x 100 to 300 is 200, and the arc's
  // top is 200 above the line at y 40.
  frames(31);
  EXPECT_NEAR(pos(s).x, 200.0f, 1e-3f);
  EXPECT_NEAR(pos(s).y, 240.0f, 1e-3f);
  EXPECT_NEAR(s->mSeqMatControl->mScale.x, 1.0f, 1e-5f);
  EXPECT_EQ(s->mHitFlags & cHitWork::kHitEnable, 0u) << "harmless in flight";
  // Hits come on in the very frame of landing, and the burst starts one frame later.
  const int rest = until([&] { return (s->mHitFlags & cHitWork::kHitEnable) != 0; }, 60);
  EXPECT_EQ(rest, 30);
  EXPECT_EQ(pos(s).x, 300.0f);
  EXPECT_EQ(pos(s).y, 40.0f);
  EXPECT_EQ(s->mSeqMatControl->mScale.x, 1.0f);
  frames(1);
  EXPECT_TRUE(bursting(s));
  EXPECT_GT(until([&] { return s->isKill(); }, 30), 0);
}

TEST_F(EshGmk06Test, WithoutItsGimmickOrAFlightTimeTheShellLandsAtOnce) {
  cEshWorkGmk06* orphan = shell(cEshWorkGmk06::kFixed, {300, 40, 0});
  // Its time of 0 alone must bring it down, which is why it is checked while the gimmick still
  // lives.
  cEshWorkGmk06* unset = shell(cEshWorkGmk06::kFixed, {250, 40, 0}, 0.0f);
  cEshWorkGmk06* made = cEshWorkGmk06::dtiCast(static_cast<QelObjectBase*>(QelDTI::findByName("cEshWorkGmk06")->create()));
  ASSERT_NE(made, nullptr);
  cEshWorkGmk06::SPtr keep(made);
  EXPECT_FLOAT_EQ(made->mFlightTime, 60.0f) << "a shell made by name never divides by an unset time";
  frames(10);
  EXPECT_EQ(pos(unset).x, 250.0f);
  // The other shell is only 10 frames into its flight of 60; losing its master puts it on its
  // target in the next frame, and it bursts in the one after.
  gimmick->setKill(true);
  frames(1);
  EXPECT_EQ(pos(orphan).x, 300.0f);
  EXPECT_EQ(pos(orphan).y, 40.0f);
  frames(1);
  EXPECT_TRUE(bursting(orphan));
}

TEST_F(EshGmk06Test, TheTargetFollowsTheBossOnlyWhenItsKindSaysSo) {
  cEshWorkGmk06* fixed = shell(cEshWorkGmk06::kFixed, {300, 40, 0});
  cEshWorkGmk06* leg = shell(cEshWorkGmk06::kRightLeg, {300, 40, 0});
  frames(5);
  // Moved after launch: only a shell that reads the leg again in flight can end at (340, 80).
  boss->leg = QelVec3(340, 80, 0);
  until([&] { return bursting(fixed) && bursting(leg); }, 80);
  EXPECT_EQ(pos(fixed).x, 300.0f);
  EXPECT_EQ(pos(leg).x, 340.0f);
  EXPECT_EQ(pos(leg).y, 80.0f);
}

TEST_F(EshGmk06Test, AShellAtAMinionBreaksItUnlessItWasKilledFirst) {
  for (const bool killedFirst : {false, true}) {
    SCOPED_TRACE(killedFirst);
    cEmWorkBs02* minion = new cEmWorkBs02;
    // Keeps the minion readable after its kill, when its break request is checked.
    held.emplace_back(minion);
    minion->setPosition(320, 60, 0);
    cEshWorkGmk06* s = shell(cEshWorkGmk06::kMinion, {0, 0, 0});
    // The shell takes its target from this link, not from the zero point given at creation.
    s->mTargetLink.linkToMaster(minion);
    // Gives the shell time to note the minion's position, the point it keeps if the minion is
    // killed.
    frames(10);
    if (killedFirst) minion->setKill(true);
    until([&] { return bursting(s); }, 80);
    EXPECT_EQ(minion->mBreakRequest, killedFirst ? 0 : 1);
    EXPECT_EQ(pos(s).x, 320.0f) << "a lost target keeps its last point";
  }
}

}  // namespace
