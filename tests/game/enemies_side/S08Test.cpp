// The cell cluster S08 as a player meets it: the ring turning round its
// core, flaring when the player comes close, losing cells and regrowing
// them in their places when the core rests beside a kind-20 tile, homing
// in on the player only when asked to, and dying whole with its core.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/actor/cHitResultData.h"
#include "game/enemies_side/cEmWorkS08.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideCells.h"

namespace {

using EmWorkS08::cCommonCell;
using EmWorkS08::cCoreCell;

// Joined to the solid bit for the 'k' tiles, so they block like plain floor and differ only in
// this bit.
constexpr uint32_t kKind20 = 0x00080000u;

class S08Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS08Package, qeldemo::s08Package());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // A floor two tiles deep whose top is at y 32; the lower row is of kind 20
  // when `supply` is set.
  void floorStage(bool supply) {
    // The upper floor row is plain '#' in both variants, so the supply tiles lie one row below the
    // surface the core comes down on.
    std::vector<std::string> rows(13, std::string(52, '.'));
    rows.push_back(std::string(52, '#'));
    rows.push_back(std::string(52, supply ? 'k' : '#'));
    startStageScroll(
        qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'k', enemytest::kSolid | kKind20}}));
  }
  // `move` 1 patrols up and down and 2 from side to side; for the vertical patrol `dir` 1 starts
  // upward and 2 downward. Size 0 has a ring of five cells and 1 a ring of eight. `homing` is the
  // set's int 3.
  cCoreCell* core(const QelVec3& at, int32_t move = 0, int32_t size = 0, int32_t homing = 0, int32_t dir = 0) {
    cCoreCell* c = cCoreCell::dtiCast(cCoreCell::createFromSet(at, 0x10008, uint8_t(move), size, homing, dir, 0));
    place(c, 6);
    held.emplace_back(c);
    return c;
  }
  // Kills a cell without an attacker, handing onKilled a blank last hit before the death action
  // starts. The core's mCells and mMissing change within this call, so tests may read them with no
  // frame in between.
  static void kill(cCommonCell* cell) {
    cHitLastHit hit;
    cell->onKilled(hit);
    cell->startActionDieCommon();
  }
  // The keys come in the order mCells is walked, and the regrowth test expects them ascending.
  static std::vector<int32_t> indices(const cCoreCell* c) {
    std::vector<int32_t> out;
    for (const auto& [i, cell] : c->mCells) out.push_back(i);
    return out;
  }
  std::vector<cWork::SPtr> held;
};

TEST_F(S08Test, TheRingSitsAt25AroundTheCoreAndTurnsThreeDegreesAFrame) {
  floorStage(false);
  playerAt({600, 200, 0});
  for (const int32_t size : {0, 1}) {
    cCoreCell* c = core({200, 32, 0}, 0, size);
    frames(2);
    ASSERT_EQ(int(c->mCells.size()), size != 0 ? 8 : 5);
    const float angle = c->mRingAngle;
    frames(10);
    // The angle falls by 3 a frame, so ten frames take off 30. Adding 360 before the remainder
    // covers the wrap: from 10 to 340 gives 10 - 340 + 360 = 30.
    EXPECT_NEAR(std::fmod(angle - c->mRingAngle + 360.0f, 360.0f), 30.0f, 0.01f);
    for (const auto& [i, cell] : c->mCells) {
      // Places are spread evenly from the ring's angle: cell 1 stands 72 degrees on in a ring of
      // five and 45 in a ring of eight.
      const float a = (float(i) * 360.0f / float(c->ringCount()) + c->mRingAngle) * 3.1415927f / 180.0f;
      EXPECT_NEAR(pos(cell.get()).x, pos(c).x + 25 * std::cos(a), 0.05f) << "cell " << i;
      EXPECT_NEAR(pos(cell.get()).y, pos(c).y + 25 * std::sin(a), 0.05f) << "cell " << i;
    }
    c->setKill(true);
    frames(1);
  }
}

TEST_F(S08Test, EnoughDeadCellsArmTheRepairOnlyBesideAKind20Tile) {
  struct Case {
    int32_t size;
    int killed;
    bool supply;
    float y;  // 40: sinking onto the floor; 120: rising into the open
    bool repairs;
  };
  // A ring of five needs two dead cells and a ring of eight needs three. The last two cases have
  // four dead, more than enough, and fail only for want of the tile: one has no supply in the
  // floor, the other rises away from it.
  const Case cases[] = {
      {0, 1, true, 40, false}, {0, 2, true, 40, true},  {1, 2, true, 40, false}, {1, 3, true, 40, true},
      {0, 4, false, 40, false}, {0, 4, true, 120, false},
  };
  for (const Case& k : cases) {
    floorStage(k.supply);
    playerAt({600, 200, 0});
    // Only a touch of the terrain tells the core where it is: it moves up
    // and down, starting downward (upward from the mid-air spot).
    cCoreCell* c = core({200, k.y, 0}, 1, k.size, 0, k.y < 100 ? 2 : 1);
    frames(3);
    // A killed cell leaves mCells at once, so begin() gives a different living cell each time
    // round.
    for (int n = 0; n < k.killed; ++n) kill(c->mCells.begin()->second.get());
    // Long enough to sink to the floor and start the repair, but shorter than the 120-frame glow,
    // so a core that repairs is still in that action when checked.
    frames(100);
    EXPECT_EQ(c->mActionHash == hashName("coActionRepair"), k.repairs)
        << "size " << k.size << " killed " << k.killed << " supply " << k.supply << " y " << k.y;
    c->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(S08Test, RegrownCellsTakeTheDeadCellsPlacesInDeathOrderAndGrowOut) {
  floorStage(true);
  playerAt({600, 200, 0});
  cCoreCell* c = core({200, 40, 0}, 1, 0, 0, 2);  // sinking onto the floor
  frames(3);
  // Cell 3 dies before cell 1, so the order of death differs from the order of index and the later
  // checks can tell which one is followed.
  kill(c->mCells.at(3).get());
  kill(c->mCells.at(1).get());
  EXPECT_EQ(std::vector<int32_t>(c->mMissing.begin(), c->mMissing.end()), (std::vector<int32_t>{3, 1}));
  ASSERT_GT(until([&] { return c->mActionHash == hashName("coActionRepair"); }, 10), 0);
  const QelVec3 resting = pos(c);
  frames(119);
  EXPECT_EQ(pos(c), resting) << "still while repairing";
  EXPECT_EQ(c->mCells.size(), 3u) << "glowing";
  ASSERT_GT(until([&] { return c->mCells.size() == 5u; }, 5), 0);
  EXPECT_TRUE(c->mMissing.empty());
  std::vector<cCommonCell*> fresh;
  // A 1 in mCreateArgs[3] marks a cell made by the repair, which leaves out the three that
  // survived.
  for (cCommonCell* cell : live<cCommonCell>(6))
    if (cell->mCreateArgs[3] == 1) fresh.push_back(cell);
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0]->mCellIndex, 3) << "made in the order they died";
  EXPECT_EQ(fresh[1]->mCellIndex, 1);
  // A regrown cell starts near the core's centre and moves out to the ring's normal 25 within 30
  // frames, rather than appearing in its place.
  EXPECT_LT(fresh[0]->mRadius, 2.0f);
  frames(30);
  EXPECT_FLOAT_EQ(fresh[0]->mRadius, 25.0f);
  EXPECT_EQ(indices(c), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  ASSERT_GT(until([&] { return c->mActionHash == hashName("coActionMoveUD"); }, 70), 0) << "back to its patrol";
}

TEST_F(S08Test, TheAttackFlaresTheRingTo46AndStopsWhenTheLastCellDies) {
  floorStage(false);
  cTestPlayer* p = playerAt({0, 0, 0});
  cCoreCell* c = core({200, 32, 0});
  playerCentreAt(p, 260, 60);
  // The attack is a sub-action with its own hash, running beside the main action, so mActionHash
  // does not show it.
  ASSERT_GT(until([&] { return c->mSubActionHash == hashName("coAttack"); }, 5), 0);
  // The condition is tried after each frame, so it also samples the spread and catches the peak,
  // which is gone by the time the attack ends.
  float peak = 0;
  ASSERT_GT(until([&] {
              peak = std::max(peak, c->mRingSpread);
              return c->mSubActionHash == 0;
            }, 200),
            0);
  EXPECT_FLOAT_EQ(peak, 46.0f);
  EXPECT_FLOAT_EQ(c->mRingSpread, 0.0f);
  EXPECT_GT(c->mAttackWait, 25.0f) << "a rest of 30 before the next";
  ASSERT_GT(until([&] { return c->mSubActionHash == hashName("coAttack"); }, 40), 0);
  // Lets the second attack get under way first. The loop ends because each kill takes a cell out
  // of mCells, and the checks after it run with no further frame, so the last kill itself must
  // stop the attack and reset the spread.
  frames(10);
  while (!c->mCells.empty()) kill(c->mCells.begin()->second.get());
  EXPECT_EQ(c->mSubActionHash, 0u);
  EXPECT_EQ(c->mRingSpread, 0.0f);
}

TEST_F(S08Test, ARepairDueDuringAnAttackWaitsForItsEnd) {
  floorStage(true);
  cTestPlayer* p = playerAt({0, 0, 0});
  cCoreCell* c = core({200, 40, 0}, 1, 0, 0, 2);
  playerCentreAt(p, 260, 60);
  ASSERT_GT(until([&] { return c->mSubActionHash == hashName("coAttack"); }, 5), 0);
  kill(c->mCells.at(0).get());
  kill(c->mCells.at(2).get());
  frames(12);
  // The repair takes over as main action while the attack still runs; it is the glow inside it
  // that waits.
  EXPECT_EQ(c->mActionHash, hashName("coActionRepair"));
  // With the player far off no second attack can begin, so the count below starts from the end of
  // this one.
  playerCentreAt(p, 600, 200);
  const int attackLeft = until([&] { return c->mSubActionHash == 0; }, 200);
  ASSERT_GT(attackLeft, 0);
  // Counted from the attack's end: had the glow begun with the repair action, the cells would be
  // back in fewer than 120 frames.
  const int regrown = until([&] { return c->mCells.size() == 5u; }, 200);
  EXPECT_GE(regrown, 120) << "the glow starts once the attack is over";
  EXPECT_LE(regrown, 122);
}

TEST_F(S08Test, HomingStartsWithin128OnlyWithInt3AndAgainAfterEveryRepair) {
  for (const int32_t homing : {0, 1}) {
    floorStage(true);
    cTestPlayer* p = playerAt({0, 0, 0});
    cCoreCell* c = core({200, 120, 0}, 2, 0, homing, 1);
    playerCentreAt(p, 700, 150);
    frames(20);
    EXPECT_EQ(c->mActionHash, hashName("coActionMoveLR"));
    // The core is moving, so the player is placed from its position at this moment and not from
    // where it was set down.
    playerCentreAt(p, pos(c).x + 129, 150);
    frames(1);
    EXPECT_EQ(c->mActionHash, hashName("coActionMoveLR")) << "129 away";
    playerCentreAt(p, pos(c).x + 127, 150);
    frames(2);
    EXPECT_EQ(c->mActionHash == hashName("coActionMoveHoming"), homing != 0) << "int 3 " << homing;
    c->setKill(true);
    p->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(S08Test, AfterARepairOnlyACoreWithInt3GoesHoming) {
  for (const int32_t homing : {0, 1}) {
    floorStage(true);
    playerAt({600, 200, 0});  // never within 128: the first action never homes
    cCoreCell* c = core({200, 40, 0}, 1, 0, homing, 2);
    frames(3);
    kill(c->mCells.at(0).get());
    kill(c->mCells.at(1).get());
    ASSERT_GT(until([&] { return c->mActionHash == hashName("coActionRepair"); }, 10), 0);
    ASSERT_GT(until([&] { return c->mActionHash != hashName("coActionRepair"); }, 200), 0);
    // The player is still some 400 pixels away, so homing after a repair does not ask for the 128
    // range that the first action needs.
    EXPECT_EQ(c->mActionHash, hashName(homing != 0 ? "coActionMoveHoming" : "coActionMoveUD")) << "int 3 " << homing;
    c->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(S08Test, KillingTheCoreKillsEveryCellAndACellOutlivesNoCore) {
  floorStage(false);
  playerAt({600, 200, 0});
  cCoreCell* c = core({200, 32, 0});
  frames(3);
  // The core lets go of its cells as it dies, so the test needs its own links; weak ones do not
  // keep a cell alive.
  std::vector<QelTWeakPointer<cCommonCell>> cells;
  for (const auto& [i, cell] : c->mCells) cells.emplace_back(cell.get());
  cHitLastHit hit;
  c->onKilled(hit);
  EXPECT_TRUE(c->mCells.empty());
  for (auto& w : cells) {
    ASSERT_TRUE(w);
    EXPECT_EQ(w->mActionHash, hashName("coActionDieCommon"));
  }
  cCoreCell* other = core({300, 32, 0});
  frames(3);
  cCommonCell* orphan = other->mCells.begin()->second.get();
  QelTWeakPointer<cCommonCell> link = orphan;
  // Drops the test's own reference so that it does not keep the core alive. setKill then removes
  // the core without going through onKilled, the other way for cells to lose it.
  held.clear();
  other->setKill(true);
  frames(3);
  // A cell may be freed, marked for removal or playing its death. The order matters: the link is
  // tested before anything is read through it.
  EXPECT_TRUE(!link || link->isKill() || link->mActionHash == hashName("coActionDieCommon"));
}

}  // namespace
