/*
 * Fires the rifle shot of a pilot on foot and checks where it stops, when it ends and what it
 * leaves behind. The shot runs a fixed range, rests there until its life is over, and ends early
 * on walls, targets or the screen's edge. Every ending tested leaves one puff, and a shooter that
 * is a pilot on foot is told once. Movement and age both follow the shot's own time scale.
 */
#include <cmath>
#include <string>
#include <vector>

#include "game/players/cPlSHumanBase.h"
#include "game/player_shots/cPshWorkS02.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/player_shots/ShotFixture.h"

namespace {

// A pilot on foot that counts its ended gun shots.
struct Pilot : cPlSHumanBase {
  uint8_t* getHpRef() override { return &hp; }
  void onGunShotEnd() override { ++told; }
  uint8_t hp = 8;
  int told = 0;
};

class RifleShotTest : public ShotTest {
 protected:
  // A pilot standing at the point who fires one rifle shot from the muzzle
  // offset (10, 8) toward its facing.
  cPshWorkS02* fire(const QelVec3& at, int32_t facing = 0, float timeScale = 1.0f) {
    // The pilot is positioned before the shot is attached, since the muzzle is taken from it, and
    // the time scale is set before placing so that the first frame already uses it.
    pilot = place(new Pilot, 4);
    pilot->setPosition(at.x, at.y, at.z);
    cPshWorkS02* shot = new cPshWorkS02;
    shot->attachToShooter(pilot, 10.0f, 8.0f, facing);
    shot->mLocalTimeScale = timeScale;
    place(shot, 5);
    // Keeps the shot readable after it is killed; firing again releases the one before.
    held = shot;
    return shot;
  }
  ::testing::AssertionResult puffAt(float x, float y) {
    // Demands exactly one puff, so a doubled ending fails as surely as a missing one, and then
    // allows half a pixel on each axis.
    std::vector<cEffWork00*> puffs = effectsPlaying("KeyRifle_Hit");
    if (puffs.size() != 1) return ::testing::AssertionFailure() << puffs.size() << " puffs";
    const QelVec3 p = pos(puffs[0]);
    if (std::fabs(p.x - x) > 0.5f || std::fabs(p.y - y) > 0.5f)
      return ::testing::AssertionFailure() << "puff at (" << p.x << ", " << p.y << ")";
    return ::testing::AssertionSuccess();
  }
  Pilot* pilot = nullptr;
  cPshWorkS02::SPtr held;
};

TEST_F(RifleShotTest, InTheOpenItStopsAtItsRangeAndEndsWhenItsLifeRunsOut) {
  openStage();
  struct Case {
    int32_t facing;
    float muzzleX, endX;
  };
  // The range is 112 pixels from the muzzle: 110 + 112 is 222. Facing 1 mirrors the offset as
  // well, so 100 - 10 is 90 and 90 - 112 is -22.
  for (const Case& c : {Case{0, 110.0f, 222.0f}, Case{1, 90.0f, -22.0f}}) {
    cPshWorkS02* shot = fire({100, 100, 0}, c.facing);
    EXPECT_EQ(pos(shot).x, c.muzzleX) << "facing " << c.facing;
    EXPECT_EQ(pos(shot).y, 108.0f);
    EXPECT_EQ(shot->mObjController.mScale.x, c.facing == 1 ? -1.0f : 1.0f);
    // The motion of 30 frames runs twice a frame: done after 15.
    frames(14);
    EXPECT_GT(std::fabs(pos(shot).x - c.endX), 1.0f) << "facing " << c.facing;
    frames(1);
    EXPECT_NEAR(pos(shot).x, c.endX, 0.01f) << "facing " << c.facing;
    frames(15);
    EXPECT_NEAR(pos(shot).x, c.endX, 0.01f) << "it rests at its range";
    EXPECT_FALSE(shot->isKill());
    EXPECT_TRUE(effectsPlaying("KeyRifle_Hit").empty());
    // Thirty frames have run and the shot still lives; the next one ends it.
    frames(1);
    EXPECT_TRUE(shot->isKill()) << "30 frames of life";
    EXPECT_TRUE(puffAt(c.endX, 108.0f));
    EXPECT_EQ(pilot->told, 1);
    frames(20);
    EXPECT_EQ(pilot->told, 1) << "told once";
    ASSERT_FALSE(effects.flashes.empty());
    EXPECT_EQ(effects.flashes.back().kind, 0);
    EXPECT_EQ(effects.flashes.back().facing, c.facing);
    EXPECT_EQ(effects.flashes.back().position.x, c.muzzleX);
    pilot->setKill(true);
    frames(1);
  }
  EXPECT_EQ(effects.flashes.size(), 2u);
}

TEST_F(RifleShotTest, WallsKindSixteenCodesAndTargetsEndItAtOnceWithThePuffThere) {
  struct Case {
    const char* name;
    char tile;
    bool enemy;
    float maxX;
  };
  // The column at tile 10 spans x 160 to 176. A wall stops the shot before 160, while a kind 16
  // tile or the enemy at 168 may let it into the column.
  for (const Case& c : {Case{"wall", '#', false, 160.0f}, Case{"kind 16", 'k', false, 176.0f},
                        Case{"enemy", '.', true, 176.0f}}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (std::string& r : rows) r[10] = c.tile;
    rows.push_back(std::string(26, '#'));
    stage(rows);
    std::vector<std::string> hits;
    HitActor* enemy = nullptr;
    if (c.enemy) {
      enemy = place(new HitActor(&hits, "E", 1, 168, 108), 5);
      enemy->useCharaHitControl(100);
      enemy->defend(0, 0, 16);
    }
    cPshWorkS02* shot = fire({140, 100, 0});
    frames(12);
    // Twelve frames are fewer than the 15 the full range takes, so an end by now comes from the
    // obstacle.
    EXPECT_TRUE(ended(shot) || shot->isKill()) << c.name;
    std::vector<cEffWork00*> puffs = effectsPlaying("KeyRifle_Hit");
    ASSERT_EQ(puffs.size(), 1u) << c.name;
    EXPECT_GT(pos(puffs[0]).x, 150.0f) << c.name;
    EXPECT_LT(pos(puffs[0]).x, c.maxX) << c.name;
    EXPECT_EQ(pilot->told, 1) << c.name;
    if (c.enemy) EXPECT_EQ(shot->mHit, 1);
    else EXPECT_EQ(shot->mTerrainHit, 1) << c.name;
    pilot->setKill(true);
    if (enemy) enemy->setKill(true);
    frames(20);
  }
}

TEST_F(RifleShotTest, ASlowedShotMovesAndAgesAtItsOwnTimeStep) {
  openStage();
  cPshWorkS02* shot = fire({100, 100, 0}, 0, 0.5f);
  frames(15);
  // The motion that takes 15 frames at full speed takes 30 here, so after 15 the shot has covered
  // 56 of its 112 pixels.
  EXPECT_NEAR(pos(shot).x, 110.0f + 56.0f, 0.01f) << "half way at half speed";
  frames(15);
  EXPECT_NEAR(pos(shot).x, 222.0f, 0.01f);
  frames(30);
  EXPECT_FALSE(shot->isKill()) << "60 frames of its own time";
  frames(1);
  EXPECT_TRUE(shot->isKill());
  EXPECT_TRUE(puffAt(222.0f, 108.0f));
}

TEST_F(RifleShotTest, LeavingTheScreenStillLeavesThePuffAndAStrangerIsNotTold) {
  openStage();
  // A shooter that is no pilot on foot: nothing is told, the shot ends as usual.
  cActWork* turret = place(new cActWork, 4);
  // The stage is 26 tiles of 16 pixels wide, which makes 416.
  const float right = 416.0f;
  turret->setPosition(right + 10.0f, 100, 0);
  // Built by hand because fire() would place a pilot on foot as the shooter.
  cPshWorkS02* shot = new cPshWorkS02;
  shot->attachToShooter(turret, 10.0f, 8.0f, 0);
  place(shot, 5);
  held = shot;
  frames(12);
  ASSERT_TRUE(ended(shot) || shot->isKill());
  std::vector<cEffWork00*> puffs = effectsPlaying("KeyRifle_Hit");
  ASSERT_EQ(puffs.size(), 1u);
  // The muzzle is at 436 and the full range would reach 548, so a puff short of 516 shows that
  // leaving the screen ended the shot.
  EXPECT_LT(pos(puffs[0]).x, right + 100.0f) << "ended before its range, off screen";
}

}  // namespace
