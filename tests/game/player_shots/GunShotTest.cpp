/*
 * Fires main-gun shots, ejected cartridges and missiles from a test vehicle and follows them until
 * they end. Each test places a shooter, attaches a shot to it and runs frames, then looks at the
 * hit flags, the effects playing, the camera shake and the counters reported through onShotEnd. A
 * shot that ends on something leaves a spark, one that leaves the screen does not, and the counter
 * is told either way.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/flow/cTaskCamera.h"
#include "game/player_shots/cPshWorkS01.h"
#include "game/players/cPlSMABase.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/player_shots/ShotFixture.h"
#include "tools/demo/QelDemoBattle.h"

namespace {

// A vehicle that notes which live-shot counters its shots tell.
struct Vehicle : cPlSMABase {
  void onShotEnd(int32_t counter) override { told.push_back(counter); }
  std::vector<int32_t> told;
};

class GunShotTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    // The package is added after the base has set up and before any shot needs its sprites.
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    vehicle = new Vehicle;
  }
  void TearDown() override {
    vehicle = nullptr;
    ShotTest::TearDown();
  }
  // A main-gun shot from the vehicle standing at the point, at the muzzle
  // offset (14, 12).
  cPshWorkS01* fire(const QelVec3& at, int32_t level, int32_t aim = 0, int32_t facing = 0, int32_t strong = 0) {
    // The vehicle is moved before the shot is attached, because the start is its position plus the
    // offset: from (100, 100) the shot begins at (114, 112).
    vehicle->setPosition(at.x, at.y, at.z);
    cPshWorkS01* shot = new cPshWorkS01(level, aim, strong, 0);
    shot->attachToVehicle(vehicle.get(), 14.0f, 12.0f, facing, 20);
    place(shot, 5);
    // The extra reference keeps a killed shot readable, so mHit and mTerrainHit can be checked
    // after its end.
    held.push_back(cPshWork::SPtr(shot));
    return shot;
  }
  HitActor* enemyAt(float x, float y) {
    HitActor* e = place(new HitActor(&hits, "E", 1, x, y), 5);
    e->useCharaHitControl(1000);
    e->defend(0, 0, 16);
    return e;
  }
  // A wall column at tile 16 (x 256 to 272) over the floor.
  void wallStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (std::string& r : rows) r[16] = '#';
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  // The sign of the amplitude does not matter to the tests, so its absolute value is taken.
  float shake() { return std::fabs(mScene->getCamera()->mShakeAmplitude.x); }

  QelTSharedPointer<Vehicle> vehicle;
  std::vector<cPshWork::SPtr> held;
  std::vector<std::string> hits;
};

TEST_F(GunShotTest, EachLevelEndsOnATargetWithItsSparkAndTellsItsCounter) {
  struct Case {
    int32_t level;
    const char* spark;
    std::vector<int32_t> told;
    float speed;
  };
  // Counters do not equal levels: level 0 tells 0, level 1 tells none, level 2 tells 1 and level 3
  // tells 2.
  for (const Case& c : {Case{0, "G-Crusher_Hit", {0}, 5.5f}, Case{1, "NormalShot_Hit", {}, 5.5f},
                        Case{2, "A-Cluster_Hit", {1}, 4.5f}, Case{3, "Bomb_S", {2}, 12.0f}}) {
    openStage();
    // One vehicle serves all four levels, so the counters told before must be forgotten.
    vehicle->told.clear();
    HitActor* enemy = enemyAt(200, 112);
    cPshWorkS01* shot = fire({100, 100, 0}, c.level);
    frames(1);
    EXPECT_NEAR(pos(shot).x, 114.0f + c.speed, 0.01f) << "level " << c.level;
    EXPECT_GT(untilKilled(shot, 40), 0) << "level " << c.level;
    EXPECT_EQ(shot->mHit, 1) << "level " << c.level;
    EXPECT_EQ(effectsPlaying(c.spark).size(), 1u) << "level " << c.level;
    EXPECT_EQ(vehicle->told, c.told) << "level " << c.level;
    if (c.level == 3) EXPECT_EQ(shake(), 2.0f);
    // The target is removed and its spark gets time to finish, so the next level meets one enemy.
    enemy->setKill(true);
    frames(30);
  }
}

TEST_F(GunShotTest, TheClusterShellPassesWallsWhereACrusherStops) {
  wallStage();
  // The two shots fly at heights 112 and 132, both across the wall column.
  cPshWorkS01* crusher = fire({200, 100, 0}, 0);
  cPshWorkS01* cluster = fire({200, 120, 0}, 2, 0, 0, 1);
  EXPECT_GT(untilKilled(crusher, 30), 0);
  EXPECT_EQ(crusher->mTerrainHit, 1);
  EXPECT_LT(pos(crusher).x, 256.0f);
  EXPECT_EQ(effectsPlaying("G-Crusher_Hit").size(), 1u);
  // At 4.5 pixels a frame the shell needs about 45 frames from x 214 to the stage's right edge at
  // 416, so 60 more are enough.
  frames(60);
  EXPECT_EQ(cluster->mTerrainHit, 0) << "the cluster shell has no terrain";
  EXPECT_TRUE(cluster->isKill()) << "ended off screen";
  EXPECT_TRUE(effectsPlaying("A-Cluster_Hit").empty()) << "leaving the screen spawns nothing";
  EXPECT_EQ(vehicle->told, (std::vector<int32_t>{0, 1}));
}

TEST_F(GunShotTest, ABusterLeavingTheScreenShakesNothingAndSpawnsNothing) {
  openStage();
  cPshWorkS01* buster = fire({300, 60, 0}, 3);
  frames(30);
  EXPECT_TRUE(buster->isKill());
  // Or-ing the flags checks that neither an enemy nor terrain ended the shot.
  EXPECT_EQ(buster->mHit | buster->mTerrainHit, 0);
  EXPECT_EQ(shake(), 0.0f);
  EXPECT_TRUE(effectsPlaying("Bomb_S").empty());
  EXPECT_EQ(vehicle->told, std::vector<int32_t>{2});
}

TEST_F(GunShotTest, AimSetsTheDirectionTrackAndFlash) {
  openStage();
  struct Case {
    int32_t level, aim, facing;
    float vx, vy, rotation;
    int32_t flash;
  };
  // 8192 of 65535 units is an eighth of a turn, 45 degrees, so d is about 3.89.
  const float d = 5.5f * std::cos(8192.0f / 65535.0f * 6.28318531f);
  // The level 3 case rescales d from speed 5.5 to 12, about 8.49 on each axis. Facing 1 negates
  // the x part alone, and aim 2 points straight up whichever way the vehicle faces.
  for (const Case& c : {Case{0, 0, 0, 5.5f, 0.0f, 0.0f, 1}, Case{0, 1, 0, d, 5.5f * std::sin(8192.0f / 65535.0f * 6.28318531f), 0.0f, 2},
                        Case{0, 2, 1, 0.0f, 5.5f, 90.0f, 1}, Case{3, 1, 1, -12.0f * d / 5.5f, 12.0f * d / 5.5f, 0.0f, 8},
                        Case{1, 0, 1, -5.5f, 0.0f, 0.0f, 3}}) {
    // Cleared for each case so that exactly one flash, this shot's, is found at index 0.
    effects.flashes.clear();
    cPshWorkS01* shot = fire({100, 100, 0}, c.level, c.aim, c.facing);
    EXPECT_EQ(shot->mObjController.mScale.x, c.facing == 1 ? -1.0f : 1.0f);
    frames(1);
    EXPECT_NEAR(shot->mVelocity[0], c.vx, 0.001f) << "level " << c.level << " aim " << c.aim;
    EXPECT_NEAR(shot->mVelocity[1], c.vy, 0.001f) << "level " << c.level << " aim " << c.aim;
    ASSERT_EQ(effects.flashes.size(), 1u);
    EXPECT_EQ(effects.flashes[0].kind, c.flash) << "level " << c.level << " aim " << c.aim;
    EXPECT_EQ(effects.flashes[0].rotation, c.rotation);
    EXPECT_EQ(effects.flashes[0].facing, c.facing);
    shot->setKill(true);
    frames(1);
  }
}

TEST_F(GunShotTest, ACartridgeBurstsOnTheFloorAndGoesQuietlyOffTheEdge) {
  openStage();
  vehicle->setPosition(200, 16, 0);
  cPshWorkS01Cardridge* onFloor = new cPshWorkS01Cardridge;
  onFloor->attachToShooter(vehicle.get(), -4.0f, 12.0f, 0);
  place(onFloor, 5);
  held.push_back(cPshWork::SPtr(onFloor));
  EXPECT_GT(untilKilled(onFloor, 60), 0);
  EXPECT_EQ(onFloor->mTerrainHit, 1);
  EXPECT_EQ(effectsPlaying("A-Cluster_Cartridge_Bomb").size(), 1u);
  // It started at x 196, four pixels behind the vehicle, so a smaller x means it moved against the
  // facing.
  EXPECT_LT(pos(onFloor).x, 196.0f) << "thrown backwards";

  // The first cartridge's burst must be over before the second is checked for having none.
  frames(30);
  // Two pixels from the left edge, the backward throw takes the cartridge off screen before it can
  // reach the floor.
  vehicle->setPosition(2, 100, 0);
  cPshWorkS01Cardridge* offEdge = new cPshWorkS01Cardridge;
  offEdge->attachToShooter(vehicle.get(), 0.0f, 0.0f, 0);
  place(offEdge, 5);
  held.push_back(cPshWork::SPtr(offEdge));
  frames(30);
  EXPECT_TRUE(offEdge->isKill());
  EXPECT_EQ(offEdge->mTerrainHit | offEdge->mHit, 0);
  EXPECT_TRUE(effectsPlaying("A-Cluster_Cartridge_Bomb").empty());
  EXPECT_TRUE(vehicle->told.empty()) << "no counter for a cartridge";
}

TEST_F(GunShotTest, ThreeMissilesFlyStraightAndAsTwoMirroredWaves) {
  openStage();
  vehicle->setPosition(40, 100, 0);
  cPshWorkS03* m[3];
  for (int32_t wave = 0; wave < 3; ++wave) {
    m[wave] = new cPshWorkS03(0, wave);
    m[wave]->attachToVehicle(vehicle.get(), 14.0f, 12.0f, 0);
    place(m[wave], 5);
    held.push_back(cPshWork::SPtr(m[wave]));
  }
  float peak = 0.0f;
  for (int f = 0; f < 40; ++f) {
    frames(1);
    EXPECT_EQ(pos(m[0]).y, 112.0f) << "frame " << f;
    // Waves 1 and 2 must lie equally far above and below the line at 112 on every frame.
    EXPECT_NEAR(pos(m[1]).y - 112.0f, -(pos(m[2]).y - 112.0f), 0.001f) << "frame " << f;
    EXPECT_EQ(pos(m[1]).x, pos(m[0]).x);
    peak = std::max(peak, std::fabs(pos(m[1]).y - 112.0f));
  }
  EXPECT_NEAR(pos(m[0]).x, 54.0f + 6.0f * 40, 0.01f);
  EXPECT_LE(peak, 32.0f);
  // The height is sampled once a frame and may miss the exact crest, hence a range just under 32.
  EXPECT_GT(peak, 31.9f) << "an amplitude of 32";
  // By now the missiles are far past the right edge; each tells counter 4 as it leaves.
  frames(60);
  EXPECT_EQ(vehicle->told, (std::vector<int32_t>{4, 4, 4}));
}

}  // namespace
