// The shield minion's D01 shots in a running scene: the thunder column that
// builds itself down to the floor and throws its sparks from the lowest
// segment, the column over a hole that stops at the stage's lower edge, the
// sparks that end at a wall, the shield shell that homes once, the
// shield's default shot maker, and the striker shot's aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsD01.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsD01.h"

namespace {

using Shot = cEshWorkMBsD01;

// A fixture for D01 shots on a one-screen stage with 16-pixel tiles. SetUp loads the demo package
// and builds the terrain, shot() puts a shot into layer 7, and shots() and heights() read that
// same layer back, which is how the tests find segments and sparks that a shot made by itself. The
// tests step the scene with frames() or until() and then compare positions, tracks and velocities.
class EshMBsD01Test : public EnemySceneTest {
 protected:
  static constexpr float kFloor = 16.0f;
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsD01Package, qeldemo::mbsD01Package());
    // One screen: the floor row with a hole at column 4, a wall at column 20.
    std::vector<std::string> rows(15, std::string(26, '.'));
    // Rows run from the top down, so the last of the 15 is the floor. At 16 pixels a tile its top
    // lies at y 16, which is kFloor.
    rows[14] = std::string(26, '#');
    // Column 4 spans x 64 to 80, so a column of thunder dropped at x 72 falls through the middle
    // of the hole.
    rows[14][4] = '.';
    for (std::string& r : rows) r[20] = '#';
    stage(rows);
    // The centre of the stage: 26 columns give 416 / 2 = 208 and 15 rows give 240 / 2 = 120.
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    frames(1);
  }
  Shot* shot(int32_t kind, const QelVec3& at, int32_t facing = 0) {
    Shot* s = Shot::create(at, kind, facing, 0, 0);
    s->attachToLayer(7, nullptr);
    return s;
  }
  std::vector<Shot*> shots(int32_t kind) {
    std::vector<Shot*> out;
    for (Shot* s : live<Shot>(7))
      if (s->kind() == kind) out.push_back(s);
    return out;
  }
  // Sorted upwards, so that expected lists start with the lowest segment and do not depend on the
  // order in which live() returns the shots.
  std::vector<float> heights(int32_t kind) {
    std::vector<float> out;
    for (Shot* s : shots(kind)) out.push_back(pos(s).y);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(EshMBsD01Test, ThunderTwoHundredAboveTheFloorGetsTwoSegmentsAndSparksFromTheLowest) {
  playerAt({100, kFloor, 0});
  // Held weakly because the shot can go away while the scene runs; the last check reads an empty
  // pointer as the column having ended.
  QelTWeakPointer<Shot> start = shot(Shot::kThunderStart, {200, kFloor + 200.0f, 0});
  frames(1);
  // The start is at y 216 and segments are 68 apart: 148, then 80. A third would be at 12, under
  // the floor's top at 16, so the column ends with two.
  EXPECT_EQ(heights(Shot::kThunderMain), (std::vector<float>{kFloor + 64.0f, kFloor + 132.0f}))
      << "segments 68 and 136 below the start, all in its first frame";
  ASSERT_TRUE(start);
  EXPECT_EQ(start->mActionHash, hashName("coActionThunderMain"));
  frames(10);
  std::vector<Shot*> sparks = shots(Shot::kThunderShell);
  ASSERT_EQ(sparks.size(), 2u) << "only the lowest segment throws sparks";
  EXPECT_NE(sparks[0]->mDirection, sparks[1]->mDirection) << "one each way";
  // The comparison is exact, so it has to come while the sparks are still standing; they pick up
  // speed some frames after they appear.
  for (Shot* s : sparks) EXPECT_EQ(pos(s), QelVec3(200, kFloor, 0)) << "on the floor below it";
  EXPECT_GT(until([&] { return !start || start->isKill(); }, static_cast<int>(qeldemo::kMbsD01ThunderLength)), 0)
      << "the column lives as long as its track";
}

TEST_F(EshMBsD01Test, ThunderOverAHoleStopsAtTheStagesLowerEdgeOrItsSegmentCap) {
  playerAt({300, kFloor, 0});
  shot(Shot::kThunderStart, {72, 216, 0});
  frames(1);
  // From 216 the steps of 68 give 148, 80 and 12. The next would be -56, past the stage's lower
  // edge.
  EXPECT_EQ(heights(Shot::kThunderMain), (std::vector<float>{12.0f, 80.0f, 148.0f})) << "none below y 0";
  frames(12);
  EXPECT_TRUE(shots(Shot::kThunderShell).empty()) << "no floor, no sparks";
  // Waits out the first column's track, so that its three segments are not counted with those of
  // the next column.
  frames(static_cast<uint32_t>(qeldemo::kMbsD01ThunderLength));
  // Far above the stage the segment cap comes first.
  shot(Shot::kThunderStart, {72, 68.0f * 100.0f, 0});
  // From y 6800 it would take about 100 steps of 68 to reach the lower edge, so a count equal to
  // the cap shows that the cap ended the column.
  frames(1);
  EXPECT_EQ(shots(Shot::kThunderMain).size(), static_cast<size_t>(Shot::kMaxThunderSegments));
}

TEST_F(EshMBsD01Test, ThunderSparksRunAlongTheFloorUntilAWallAhead) {
  playerAt({60, kFloor, 0});
  QelTWeakPointer<Shot> right = shot(Shot::kThunderShell, {280, kFloor, 0}, 0);
  // A spark starts with no velocity, so the test waits for the first frame with one before it
  // reads the speed.
  ASSERT_GT(until([&] { return right->getTweenVelocity(QelObjController::kPosX) != 0.0f; }, 20), 0);
  EXPECT_FLOAT_EQ(right->getTweenVelocity(QelObjController::kPosX), 3.0f);
  // The wall's face is at x 320, 40 pixels from the start. At 3 pixels a frame that takes about 14
  // frames, well within the limit of 40.
  ASSERT_GT(until([&] { return track(right->mSeq.get()) == hashName("Thunder_Shell_End"); }, 40), 0);
  EXPECT_LT(pos(right.get()).x, 320.0f) << "stopped at the wall";
  EXPECT_GT(until([&] { return !right || right->isKill(); }, 10), 0);
}

TEST_F(EshMBsD01Test, ShieldShellHomesOnceAtTwoPixelsAFrame) {
  cTestPlayer* p = playerAt({200, kFloor, 0});
  playerCentreAt(p, 200, 100);
  frames(1);
  struct Case {
    const char* what;
    QelVec3 at;
    int32_t facing;
    float vx, vy;
  };
  // The aim is the offset to the player's centre at (200, 100), scaled to length 2: (100, 0) gives
  // (2, 0) and (0, -80) gives (0, -2). In the last case the offset is zero and has no direction,
  // so the facing decides and 1 means left.
  for (const Case& c : {Case{"player right", {100, 100, 0}, 0, 2.0f, 0.0f},
                        Case{"player below", {200, 180, 0}, 0, 0.0f, -2.0f},
                        Case{"player on it, facing left", {200, 100, 0}, 1, -2.0f, 0.0f}}) {
    QelTWeakPointer<Shot> s = shot(Shot::kShieldShell, c.at, c.facing);
    frames(1);
    ASSERT_TRUE(s) << c.what;
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), c.vx, 1e-4f) << c.what;
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosY), c.vy, 1e-4f) << c.what;
    s->setKill(true);
    frames(1);
  }
  // Once aimed it keeps its line: moving the player does not turn it.
  QelTWeakPointer<Shot> s = shot(Shot::kShieldShell, {100, 100, 0});
  frames(2);
  // The player is now almost straight above the shot, so a second aim would show as a large upward
  // velocity.
  playerCentreAt(p, 100, 200);
  frames(3);
  EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosY), 0.0f, 1e-4f);
  // Sets the hit mark by hand in place of a real contact; the next frame must switch to the end
  // track.
  s->mHitSomething = 1;
  frames(1);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Fshield_Shell_End")) << "it ends on a hit";
}

TEST_F(EshMBsD01Test, TheShieldThrowsItsOwnShotsByDefault) {
  playerAt({300, kFloor, 0});
  // The shot maker belongs to the class, not to one shield, so it is set to null here to get the
  // default whatever was set before.
  cEmWorkMBsD01::setShotMaker(nullptr);
  cEmWorkMBsD01::SPtr shield(createMBsD01Shield({150, 150, 0}, 0, cActWork::kDirLeft, nullptr));
  enemytest::Firer* playerShot = firerAt({150, 150, 0});
  playerShot->setType(kWorkKindPlayerShot);
  QelHitContact contact;
  // The contact points into the firer's own hit parameters, so the firer has to be there for as
  // long as the contact is used.
  contact.mOther.mParams = playerShot->mHitParams.get();
  shield->onGuarded(contact, 1);
  std::vector<Shot*> made = live<Shot>(7);
  ASSERT_EQ(made.size(), 1u) << "a guarded player shot throws a shield shell";
  EXPECT_EQ(made[0]->kind(), Shot::kShieldShell);
  EXPECT_EQ(pos(made[0]), QelVec3(150, 150, 0));
  EXPECT_EQ(made[0]->mDirection, cActWork::kDirLeft);
}

TEST_F(EshMBsD01Test, StrikerRowOneFliesStraightAheadWhenThePlayerIsBehindOrAbove) {
  cTestPlayer* p = playerAt({100, kFloor, 0});
  struct Case {
    const char* where;
    QelVec3 player;
    float vx, vy;
  };
  // The shot at (200, 100) facing right; row 1 turns the aim by 0.
  for (const Case& c : {Case{"behind", {120, 100, 0}, 2.0f, 0.0f}, Case{"above ahead", {260, 180, 0}, 2.0f, 0.0f},
                        Case{"below ahead", {260, 40, 0}, 1.4142136f, -1.4142136f}}) {
    playerCentreAt(p, c.player.x, c.player.y);
    frames(1);
    // Calls create directly because the fixture's shot() passes row 0 and this test needs row 1.
    Shot::SPtr s(Shot::create({200, 100, 0}, Shot::kStrikerShot, 0, 0, 1));
    s->attachToLayer(7, nullptr);
    // The velocity is read after the shot's track length and three more frames, once the launch is
    // over.
    frames(static_cast<uint32_t>(qeldemo::kMbsD01ShotLength) + 3);
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), c.vx, 1e-4f) << c.where;
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosY), c.vy, 1e-4f) << c.where;
    s->setKill(true);
    frames(1);
  }
}

}  // namespace
