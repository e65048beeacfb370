// EshBs05Boss 05's shots as a player meets them, fired by a stand-in boss (work
// kind 2, definition word 5) over a floor whose top is y 16 with a wall
// whose face is x 320.
#include <cmath>
#include <vector>

#include "game/actor/cWorkKind.h"
#include "game/enemy_shots/cEshWorkBs05.h"
#include "game/gimmicks/cGmkWork13.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBossShots.h"

namespace {

// Drives boss 05's eye shots, rocks and lasers through a scene and checks their flight, lifetime,
// tracks and end. The idle boss serves as master only where a test passes it; otherwise a shot has
// none, and the master's height and hit points play no part. Tests make a shot, adjust its public
// fields or the boss, then step frames until a track or a kill flag shows the next stage. Shots,
// shields and boss share one list of references, which keeps them readable after their end.
struct EshBs05Boss : cEmWork {
  EshBs05Boss() {
    setType(kWorkKindBoss);
    setWorkDef(5);
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  bool isHpEmpty() override { return empty; }
  bool empty = false;
};

// A player shot of the given definition word.
struct PlayerShot : cHitWork {
  explicit PlayerShot(uint32_t def) {
    setType(kWorkKindPlayerShot);
    setWorkDef(def);
  }
};

class EshBs05Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs05Package, qeldemo::bs05ShotPackage());
    // A wall in column 20 of 16 pixel cells has its face at x 320.
    openStage({20});
    boss = place(new EshBs05Boss, 6);
    // High up on purpose: terrain counts for an eye shot from 80 below its master, here y 320, so
    // shots made with this master lower down can hit it at once.
    boss->setPosition(160, 400, 0);
    held.emplace_back(boss);
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Unlike the boss 04 fixture, a null master is passed on as it is. The meaning of a and b
  // depends on the kind; for an eye shot a is its angle in degrees and b picks its lifetime.
  cEshWorkBs05* shot(int32_t kind, const QelVec3& at, int32_t a = 0, int32_t b = 0, cWork* master = nullptr) {
    cEshWorkBs05* s = cEshWorkBs05::create(master, kind, at, a, b);
    held.emplace_back(s);
    return s;
  }
  cGmkWork13* shield(float x, bool standing) {
    cGmkWork13* g = new cGmkWork13(cGmkWork13::kBoss, cGmkWork13::kBlockA, 0, 0);
    g->setPosition(x, 40, 0);
    g->mIsOn = standing;
    held.emplace_back(g);
    return g;
  }
  static bool plays(const cEshWorkBs05* s, const char* name) { return track(s->mSeq.get()) == hashName(name); }
  // The direction the shot now moves in, degrees from +y toward +x.
  static float heading(const cEshWorkBs05* s) {
    // Swapping the usual arguments puts 0 on +y and lets angles grow toward +x: a velocity of (3,
    // 0) gives 90, and (-3, 0) gives -90, which the next line turns into 270.
    float d = std::atan2(s->mVelocityX, s->mVelocityY) * 180.0f / 3.14159265f;
    return d < 0 ? d + 360.0f : d;
  }
  EshBs05Boss* boss = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(EshBs05Test, AnEyeShotFliesThreePixelsAFrameAlongItsAngle) {
  struct Case {
    int32_t angle;
    float dx, dy;
  };
  for (const Case c : {Case{0, 0, 3}, Case{90, 3, 0}, Case{180, 0, -3}, Case{270, -3, 0}}) {
    cEshWorkBs05* s = shot(cEshWorkBs05::kEyeShot, {160, 120, 0}, c.angle);
    // Lets the shot get under way, so that the difference taken next covers one full frame of
    // flight.
    frames(2);
    const QelVec3 before = pos(s);
    frames(1);
    EXPECT_NEAR(pos(s).x - before.x, c.dx, 1e-3f) << c.angle;
    EXPECT_NEAR(pos(s).y - before.y, c.dy, 1e-3f) << c.angle;
    EXPECT_TRUE(plays(s, "Shell1_loop"));
  }
}

TEST_F(EshBs05Test, AnEyeShotLeavesAWallAt35DegreesFromItsNormal) {
  // Toward the floor and +x; its own start y - 80 lets the terrain in.
  cEshWorkBs05* down = shot(cEshWorkBs05::kEyeShot, {100, 150, 0}, 135);
  // The heading starts at 135 and can only drop below 90 by turning upward off the floor. The
  // floor's normal is 0 degrees, and the shot leaves 35 from it on the side it was travelling to.
  ASSERT_GT(until([&] { return heading(down) < 90.0f; }, 80), 0);
  EXPECT_NEAR(heading(down), 35.0f, 1e-3f);
  // Toward +y and the wall on +x; the master high above lets the terrain in at once.
  cEshWorkBs05* up = shot(cEshWorkBs05::kEyeShot, {260, 60, 0}, 45, 0, boss);
  ASSERT_GT(until([&] { return heading(up) > 180.0f; }, 60), 0);
  // This wall faces -x, so its normal is 270 degrees, and 270 + 35 is 305.
  EXPECT_NEAR(heading(up), 305.0f, 1e-3f);
}

TEST_F(EshBs05Test, AboveItsLimitAnEyeShotPassesThroughTerrain) {
  boss->setPosition(160, 40, 0);
  // 80 below the master is y -40: the floor never counts.
  cEshWorkBs05* s = shot(cEshWorkBs05::kEyeShot, {100, 60, 0}, 180, 0, boss);
  // Thirty frames at 3 pixels take the shot from y 60 to about -30, well under the floor's top but
  // still above the limit of -40.
  frames(30);
  EXPECT_LT(pos(s).y, 16.0f);
  EXPECT_FLOAT_EQ(heading(s), 180.0f);
}

TEST_F(EshBs05Test, EyeShotsLiveTheirLifetimeThenFade) {
  for (const int32_t b : {0, 1}) {
    cEshWorkBs05* s = shot(cEshWorkBs05::kEyeShot, {160, 120, 0}, 0, b);
    // Standing still, the shot can meet no wall, so only its lifetime ends it: about 300 frames
    // for b 0 and 180 for b 1.
    s->mSpeed = 0.0f;
    const int fade = until([&] { return plays(s, "Shell1_end"); }, 400);
    EXPECT_NEAR(fade, b == 0 ? 301 : 181, 2) << b;
    const int gone = until([&] { return s->isKill(); }, 60);
    EXPECT_NEAR(gone, qeldemo::kBs05ShellEnd, 2);
  }
}

TEST_F(EshBs05Test, TheMastersLastHitPointEndsEyeShotsAndLasersButNotRocks) {
  cEshWorkBs05* eye = shot(cEshWorkBs05::kEyeShot, {160, 120, 0}, 90, 0, boss);
  cEshWorkBs05* laser = shot(cEshWorkBs05::kLaser, {160, 120, 0}, 0, 0, boss);
  cEshWorkBs05* rock = shot(cEshWorkBs05::kRock, {100, 16, 0}, 20, 0, boss);
  frames(5);
  boss->empty = true;
  frames(1);
  // Read after the frame in which the boss ran out, so any later change would mean the shot still
  // flies while it fades.
  const float x = pos(eye).x;
  EXPECT_TRUE(plays(eye, "Shell1_end"));
  EXPECT_TRUE(laser->isKill());
  frames(2);
  EXPECT_EQ(pos(eye).x, x) << "it stops where it is";
  EXPECT_FALSE(rock->isKill());
  EXPECT_GT(until([&] { return eye->isKill(); }, 30), 0);
  // The rock carries on to its own end within the time allowed.
  EXPECT_GT(until([&] { return rock->isKill(); }, 100), 0);
}

TEST_F(EshBs05Test, WithoutAMasterAnEyeShotIsNeverCutShort) {
  cEshWorkBs05* s = shot(cEshWorkBs05::kEyeShot, {160, 120, 0}, 0, 1);
  s->mSpeed = 0.0f;
  // Ten frames short of the 180 that b 1 allows, so the loop must still be playing.
  frames(170);
  EXPECT_TRUE(plays(s, "Shell1_loop"));
}

TEST_F(EshBs05Test, APlayerShotWithWord11PutsOutAnEyeShot) {
  cEshWorkBs05* s = shot(cEshWorkBs05::kEyeShot, {160, 120, 0}, 90, 0, boss);
  frames(2);
  PlayerShot other(4), quench(cEshWorkBs05::kQuenchingShotDef);
  EXPECT_FALSE(s->checkDestroyOnHit(&other, 1));
  EXPECT_TRUE(plays(s, "Shell1_loop"));
  // The result is false for both shots: the quenching one does not destroy the eye shot on the
  // spot but marks it as ending, and the closing track starts in the next frame.
  EXPECT_FALSE(s->checkDestroyOnHit(&quench, 1));
  frames(1);
  EXPECT_TRUE(plays(s, "Shell1_end"));
  EXPECT_NE(s->mShotFlags & cEshWorkBs05::kFlagEnding, 0u);
  cEshWorkBs05* rock = shot(cEshWorkBs05::kRock, {100, 16, 0}, 0, 0, boss);
  frames(1);
  // The same shot leaves a rock unmarked, so quenching belongs to the eye shot alone among these
  // two.
  rock->checkDestroyOnHit(&quench, 1);
  EXPECT_EQ(rock->mShotFlags & cEshWorkBs05::kFlagEnding, 0u);
}

TEST_F(EshBs05Test, ARockFallsOntoItsMarkerAndArmsOnlyNearTheGround) {
  // There is no floor at y 120, so this rock ends by its fall time and not by landing.
  cEshWorkBs05* r = shot(cEshWorkBs05::kRock, {100, 120, 0}, 0, 0, boss);
  frames(1);
  EXPECT_EQ(pos(r).y, 220.0f) << "it waits 100 above its ground point";
  ASSERT_NE(r->mMarkerLink.master(), nullptr);
  frames(1);
  int fell = 0;
  bool armedHigh = false;
  while (!plays(r, "Rock_bomb_1") && !plays(r, "Rock_bomb_2") && fell < 60) {
    // Taken before the step because the marker, placed relative to the rock, lags one frame: with
    // the rock at 190 before the step, the marker's offset after it is -70.
    const float y = pos(r).y;
    // Hits may be on only within 8 of the ground point: at y 130 they must be off, at 128 they may
    // be on.
    armedHigh = armedHigh || ((r->mHitFlags & cHitWork::kHitEnable) != 0 && y - 120.0f > 8.0f);
    frames(1);
    ++fell;
    // Placed before the frame's move, the marker holds the ground point as of the frame before.
    if (!plays(r, "Rock_bomb_1") && !plays(r, "Rock_bomb_2"))
      EXPECT_FLOAT_EQ(r->mMarkerLink.master()->mObjController.mPosition.y, 120.0f - y) << "the marker stays down";
  }
  EXPECT_FALSE(armedHigh);
  // 100 pixels at 3 a frame is a little over 33 frames.
  EXPECT_NEAR(fell, 100.0f / 3.0f, 2.0f);
  EXPECT_NE(r->mHitFlags & cHitWork::kHitEnable, 0u);
  // A floor under the fall ends it early.
  cEshWorkBs05* early = shot(cEshWorkBs05::kRock, {200, 16, 0}, 0, 0, boss);
  const int landed = until([&] { return plays(early, "Rock_bomb_1") || plays(early, "Rock_bomb_2"); }, 60);
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, fell + 1) << "it bursts on the floor before its fall time is up";
}

TEST_F(EshBs05Test, TheLaserBendsWhileAStandingShieldIsNear) {
  struct Case {
    float shieldX;
    bool standing;
    int32_t a, b;
    const char* loop;
  };
  // The laser is at x 160, so a shield at 400 is 240 away and bends it, while one at 600 is 440
  // away, past the reach of 400. a picks which bent loop plays, and b 1 keeps the beam straight
  // whatever stands there.
  for (const Case c : {Case{400, true, 0, 0, "eff_laser_loop_b"}, Case{400, true, 1, 0, "eff_laser_loop_c"},
                       Case{400, false, 0, 0, "eff_laser_loop"}, Case{400, true, 0, 1, "eff_laser_loop"},
                       Case{600, true, 0, 0, "eff_laser_loop"}}) {
    SCOPED_TRACE(c.loop);
    cGmkWork13* g = shield(c.shieldX, c.standing);
    cEshWorkBs05* laser = shot(cEshWorkBs05::kLaser, {160, 120, 0}, c.a, c.b, boss);
    const int charge = until([&] { return plays(laser, "eff_laser_shoot"); }, 400);
    EXPECT_NEAR(charge, 301, 1);
    // The loop track is chosen when the firing track ends, so it can be checked only from here on.
    ASSERT_GT(until([&] { return !plays(laser, "eff_laser_shoot"); }, 60), 0);
    EXPECT_TRUE(plays(laser, c.loop));
    // The shield falls mid-beam: the bent beam straightens, a plain one stays.
    g->mIsOn = !g->mIsOn;
    frames(2);
    const bool bends = c.b == 0 && c.shieldX - 160 < 400;
    EXPECT_TRUE(plays(laser, bends && !g->mIsOn ? "eff_laser_loop"
                             : bends          ? (c.a == 1 ? "eff_laser_loop_c" : "eff_laser_loop_b")
                                              : "eff_laser_loop"));
    const int beam = until([&] { return laser->isKill(); }, 200);
    EXPECT_NEAR(beam, 120 + qeldemo::kBs05LaserEnd, 3);
    // Lets go of this case's shield and laser before the next case makes its own; the boss is
    // shared by the cases and is held again.
    held.clear();
    held.emplace_back(boss);
  }
}

}  // namespace
