// The storm caller S06 and its storms as a player meets them: waking when
// the player comes into the area ahead of it, patrolling and clamping to
// its stretch, calling and pushing storms, dying off the sand on the sand
// maps; sandstorms as tall as the room, shrinking and blowing away; ice
// storms freezing into stacks of blocks that slide, fall and shatter.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkS06.h"
#include "game/flow/cGameManager.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideStorms.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

using EmWorkS06::cIceBlock;
using EmWorkS06::cIceStorm;
using EmWorkS06::cSandstorm;

// The same tiles behave differently under the two area codes: under this one the sand run bounds
// the caller's stretch and a landing on bare ground kills it, under the plain one neither holds.
constexpr uint32_t kSandArea = 0x600000C;
constexpr uint32_t kPlainArea = 0x1000002;
// In 16-pixel tiles this makes a stage 832 wide and 240 high.
constexpr int kColumns = 52, kRows = 15;

// Builds stages from rows of characters and places callers and storms on them. What s06 and storm
// make is kept in held, so raw pointers stay readable after a kill. A test that waits for a work
// to be really removed must clear held first.
class S06Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS06Package, qeldemo::s06Package());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Rows top first: '#' solid, 's' solid sand (attribute tile 176), 'i'
  // solid snow (178); the floor's top at y 16 unless the rows say otherwise.
  void sandStage(uint32_t area, std::vector<std::string> rows) {
    getGameManager()->mAreaCode = area;
    std::vector<qelscroll::TileLayer> layers(2);
    layers[0].id = 0;
    layers[1].id = 1;
    for (auto& l : layers) l.tiles.assign(size_t{kColumns} * kRows, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
      // Rows are written top first but stored bottom first: of 15 rows, the last one written (r =
      // 14) becomes row 0, the floor.
      const size_t row = rows.size() - 1 - r;  // bottom first
      for (size_t c = 0; c < rows[r].size() && c < size_t(kColumns); ++c) {
        const char ch = rows[r][c];
        if (ch == '.') continue;
        // Any character but '.' is solid in layer 0. Layer 1 carries just the surface kind, so '#'
        // leaves it at 0 and counts as bare ground.
        layers[0].tiles[row * kColumns + c] = 1;
        if (ch == 's') layers[1].tiles[row * kColumns + c] = cEmWorkS06::kSandTile;
        if (ch == 'i') layers[1].tiles[row * kColumns + c] = cEmWorkS06::kSnowTile;
      }
    }
    startStageScroll(qelscroll::tileMap(kColumns, kRows, layers, 256, {0, enemytest::kSolid}));
  }
  // A plain stage: a floor at y 16, a ceiling `ceiling` tiles above it (0:
  // none), solid columns at the walls.
  void plainStage(int ceiling = 0, const std::vector<int>& walls = {}) {
    std::vector<std::string> rows(14, std::string(kColumns, '.'));
    // The floor row is added later, so index 13 is the row right above it. A ceiling of 1 marks
    // rows[12], whose underside is at y 32, one open tile above the floor's top at 16.
    if (ceiling > 0) rows[size_t(13 - ceiling)] = std::string(kColumns, '#');
    // A column c covers x from 16 * c to 16 * c + 16, so wall 23 begins at x 368. With a ceiling
    // of 0 and no walls, the rows stay open.
    for (std::string& r : rows)
      for (int c : walls) r[size_t(c)] = '#';
    rows.push_back(std::string(kColumns, '#'));
    sandStage(kPlainArea, rows);
  }
  cEmWorkS06* s06(int32_t spawn, int32_t kind, const QelVec3& at, int32_t facing = 1, int32_t keep = 0) {
    auto* e = cEmWorkS06::dtiCast(cEmWorkS06::createFromSet(at, 0x10006, uint8_t(spawn), kind, keep, facing, 0));
    place(e, 6);
    held.emplace_back(e);
    return e;
  }
  template <class T>
  T* storm(const char* cls, const QelVec3& at, int32_t keep = 0, int32_t facing = cActWork::kDirRight) {
    // Made by its class name, with no master linked. A test that wants the storm to wait must link
    // one before it runs a frame.
    cWork::SPtr made(createWorkByName(cls, 0, 0, keep, 0));
    T* s = T::dtiCast(made.get());
    // A work that is not a T gives null and is let go here, without being placed or held.
    if (s == nullptr) return nullptr;
    s->setPosition(at.x, at.y, at.z);
    emside::faceTo(*s, facing);
    place(s, 7);
    held.push_back(made);
    return s;
  }
  std::vector<cWork::SPtr> held;
};

// ---- the caller ----

TEST_F(S06Test, ThePlayerWakesItOnlyInsideTheSearchAreaAndItStaysActive140FramesAfter) {
  plainStage();
  struct Case {
    int32_t facing;  // int 4: 1 right, 2 left
    float dx, dy;    // player centre from the feet
    bool wakes;
  };
  // The area reaches 144 ahead and 112 up from the feet, edges included: (144, 112) wakes it,
  // while 145 across or 113 up does not. One unit behind the feet is already outside, for either
  // facing.
  const Case cases[] = {
      {1, 144, 112, true},  {1, 145, 50, false}, {1, 50, 113, false}, {1, -1, 50, false},
      {2, -144, 0, true},   {2, -145, 0, false}, {2, 1, 20, false},   {1, 0, 0, true},
  };
  for (const Case& c : cases) {
    cTestPlayer* p = playerAt({0, 0, 0});
    cEmWorkS06* e = s06(0, 0, {300, 16, 0}, c.facing);
    playerCentreAt(p, 300 + c.dx, 16 + c.dy);
    frames(30);
    EXPECT_EQ(e->mActive != 0, c.wakes) << c.facing << " " << c.dx << "," << c.dy;
    // Both are killed and given a frame to go, so that the next case meets just its own player and
    // caller.
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(S06Test, AHuntGivesUpAfter140FramesOutOfSightAndWalksHome) {
  plainStage();
  cTestPlayer* p = playerAt({0, 0, 0});
  cEmWorkS06* e = s06(0, 0, {300, 16, 0});
  playerCentreAt(p, 420, 40);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionHoming"); }, 10), 0);
  frames(1);
  ASSERT_EQ(e->mActive, 1);
  playerCentreAt(p, 800, 200);  // far above and ahead: out of both areas
  // The wait is counted from the frame the player jumps out of reach, and the one frame of slack
  // covers where in the frame the counter runs.
  const int n = until([&] { return e->mActive == 0; }, 400);
  EXPECT_GE(n, 140);
  EXPECT_LE(n, 141);
  EXPECT_LE(pos(e).x, 300 + 72.0f) << "clamped to home +72 while hunting";
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionStay"); }, 400), 0);
  EXPECT_NEAR(pos(e).x, 300, 1.0f);
}

TEST_F(S06Test, APatrolWalks48PausesThirtyAndTurnsAtAWall) {
  plainStage(0, {23});  // a wall from x 368
  playerAt({40, 200, 0});
  cEmWorkS06* e = s06(1, 0, {300, 16, 0});
  // The terrain box stands 4 above the feet: it settles 4 into the floor first.
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionPatrol"); }, 10), 0);
  const float x0 = pos(e).x;
  // It walks one unit a frame, so 48 frames cover the whole leg of 48.
  frames(48);
  EXPECT_NEAR(pos(e).x, x0 + 48, 1.01f);
  const float x1 = pos(e).x;
  // One frame short of the pause of thirty. The five frames after it cross the end of the pause
  // and leave a few for walking.
  frames(29);
  EXPECT_EQ(pos(e).x, x1) << "pausing";
  frames(5);
  EXPECT_GT(pos(e).x, x1) << "walking again";
  float furthest = 0;
  ASSERT_GT(until([&] {
              // The furthest point is recorded inside the condition, because by the time the turn
              // is seen it may already be walking back.
              furthest = std::max(furthest, pos(e).x);
              return e->isFacingLeft();
            }, 300),
            0);
  // Half its width is 8, so it must stop by 368 - 8 = 360. Its own limit would be 300 + 72 = 372,
  // behind the wall, so the limit cannot be what turned it.
  EXPECT_LE(furthest, 368.0f - 8.0f + 0.5f) << "the wall turned it";
  EXPECT_LE(furthest, 300 + 72.0f);
}

TEST_F(S06Test, OnASandMapItsStretchIsTheSandRunLessHalfItsWidth) {
  // Ten bare tiles put the start of the sand at 10 * 16 = 160, and eight sand tiles end it at 288.
  // The right limit sits 1/256 inside that edge before the half width comes off.
  sandStage(kSandArea, {std::string(10, '#') + std::string(8, 's') + std::string(34, '#')});
  playerAt({40, 200, 0});
  cEmWorkS06* e = s06(1, 0, {200, 16, 0});
  frames(2);
  EXPECT_FLOAT_EQ(e->mMoveLimitLeft, 160 + 8);
  EXPECT_FLOAT_EQ(e->mMoveLimitRight, 288 - 1.0f / 256 - 8);
  plainStage();
  cEmWorkS06* plain = s06(1, 0, {200, 16, 0});
  frames(2);
  EXPECT_FLOAT_EQ(plain->mMoveLimitLeft, 200 - 72);
  EXPECT_FLOAT_EQ(plain->mMoveLimitRight, 200 + 72);
}

TEST_F(S06Test, AFallEndingOffTheSandKillsOnlyOnASandMap) {
  for (const uint32_t area : {kSandArea, kPlainArea}) {
    for (const char landing : {'#', 's', 'i'}) {
      std::vector<std::string> rows(14, std::string(kColumns, '.'));
      rows.push_back(std::string(kColumns, landing));
      sandStage(area, rows);
      playerAt({40, 220, 0});
      cEmWorkS06* e = s06(1, 0, {200, 80, 0});  // no ground within 16 below: it falls
      ASSERT_GT(until([&] { return e->mActionHash != hashName("coActionFall"); }, 60), 0);
      // Snow counts as good ground on the sand map too, so one of the six combinations is deadly:
      // bare ground under the sand area code.
      const bool dies = area == kSandArea && landing == '#';
      EXPECT_EQ(e->mActionHash == hashName("coActionDieCommon") || e->isKill(), dies)
          << std::hex << area << " " << landing;
      e->setKill(true);
      frames(1);
    }
  }
}

TEST_F(S06Test, AnAttackCallsItsStormPushesItAndRestsSixtyFrames) {
  for (const int32_t kind : {cEmWorkS06::kSandstorm, cEmWorkS06::kIceStorm}) {
    plainStage();
    cTestPlayer* p = playerAt({0, 0, 0});
    cEmWorkS06* e = s06(0, kind, {200, 16, 0});
    playerCentreAt(p, 280, 30);
    ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 10), 0);
    EmWorkS06::cEshWork* s = nullptr;
    ASSERT_GT(until([&] {
                // The storm is picked by its master, not just by its class: a called storm is not
                // in held and is not killed between the rounds, so one from the first round could
                // still be live in the second.
                for (EmWorkS06::cEshWork* w : live<EmWorkS06::cEshWork>(7))
                  if (w->mMaster.master() == e) s = w;
                return s != nullptr;
              }, 60),
              0);
    EXPECT_EQ(s->mMaster.master(), e);
    EXPECT_EQ(kind == cEmWorkS06::kSandstorm, cSandstorm::dtiCast(s) != nullptr);
    EXPECT_EQ(pos(s), pos(e));
    ASSERT_GT(until([&] { return e->mActionHash != hashName("coActionAttack"); }, 200), 0);
    EXPECT_FLOAT_EQ(e->mAttackWait, 60 - 0.0f) << "the rest starts with the next action";
    const int again = until([&] { return e->mActionHash == hashName("coActionAttack"); }, 200);
    // The rest is counted down after the attack ends, so the next attack cannot begin sooner than
    // 60 frames later even with the player still in reach.
    EXPECT_GE(again, 60);
    for (cWork::SPtr& w : held) w->setKill(true);
    p->setKill(true);
    frames(2);
    held.clear();
  }
}

TEST_F(S06Test, AnInterruptedAttackReleasesItsStormAtOnce) {
  plainStage();
  cTestPlayer* p = playerAt({0, 0, 0});
  cEmWorkS06* e = s06(0, cEmWorkS06::kSandstorm, {200, 16, 0});
  playerCentreAt(p, 280, 30);
  ASSERT_GT(until([&] { return !live<cSandstorm>(7).empty(); }, 60), 0);
  cSandstorm* s = live<cSandstorm>(7).front();
  frames(2);
  EXPECT_EQ(s->mReleased, 0);
  // No frame runs between the stop and the check below, so the release has to happen within the
  // stop itself. An attack that is cut short would otherwise leave its storm waiting for a master
  // that is still alive.
  e->stopCoroutines(cActWork::kActionPriority);  // what a stop block does to the action
  EXPECT_EQ(s->mReleased, 1);
  EXPECT_GT(until([&] { return s->mActionHash == hashName("coActionMove"); }, 20), 0);
}

TEST_F(S06Test, ABlowAwayEndsInDeath) {
  plainStage();
  playerAt({40, 200, 0});
  cEmWorkS06* e = s06(0, 0, {200, 16, 0});
  frames(2);
  EXPECT_TRUE(e->canBeBlownAway());
  e->onDamageBlowEnd();
  frames(1);
  EXPECT_TRUE(e->mActionHash == hashName("coActionDieCommon") || e->isKill());
}

// ---- the storms ----

TEST_F(S06Test, AStormIsAsTallAsTheRoomAboveItFromTwoToSixCells) {
  struct Case {
    int ceiling;  // tiles above the floor, 0 none
    int sand, ice;
  };
  // Sandstorms hold to between 2 and 6 cells, ice storms to between 1 and 6. Under a ceiling of 1
  // the sandstorm still has 2 cells where the ice storm has 1, a ceiling of 7 gives both 6, and no
  // ceiling counts as full height.
  for (const Case c : {Case{1, 2, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{6, 6, 6}, Case{7, 6, 6}, Case{0, 6, 6}}) {
    plainStage(c.ceiling);
    playerAt({40, 200, 0});
    cSandstorm* s = storm<cSandstorm>("EmWorkS06::cSandstorm", {200, 16, 0});
    cIceStorm* i = storm<cIceStorm>("EmWorkS06::cIceStorm", {300, 16, 0});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(i, nullptr);
    frames(2);
    EXPECT_EQ(s->mCellCount, c.sand) << "ceiling " << c.ceiling;
    EXPECT_EQ(s->mCellMax, c.sand);
    ASSERT_EQ(int(i->mBlocks.size()), c.ice) << "ceiling " << c.ceiling;
    float y = 16;
    // Blocks are listed from the bottom up, the first at the storm's own height: 16, 32, 48 and so
    // on.
    for (const auto& b : i->mBlocks) {
      EXPECT_EQ(pos(b.get()).y, y);
      y += 16;
    }
    for (cWork::SPtr& w : held) w->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(S06Test, AMasterlessSandstormMovesAtOnceShrinksAndBlowsAwayAfter120Frames) {
  for (const int32_t keep : {0, 1}) {
    plainStage();
    playerAt({40, 200, 0});
    cSandstorm* s = storm<cSandstorm>("EmWorkS06::cSandstorm", {100, 16, 0}, keep);
    ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionMove"); }, 30), 0);
    const float x0 = pos(s).x;
    frames(60);
    // Without keep it is down from 6 cells to 4 halfway and to 2 at the end. With keep it stays at
    // 6 throughout.
    EXPECT_EQ(s->mCellCount, keep != 0 ? 6 : 4) << "keep " << keep;
    const int n = until([&] { return s->mActionHash == hashName("coActionDelete"); }, 200);
    EXPECT_NEAR(float(n + 60), 120, 1.0f);
    // Two units a frame over 120 frames make 240.
    EXPECT_NEAR(pos(s).x - x0, 240, 3.0f);
    EXPECT_EQ(s->mCellCount, keep != 0 ? 6 : 2);
    // The weak link does not keep the storm alive. Once held is cleared, an empty link proves that
    // the storm was removed, and the raw pointer must not be used any more.
    QelTWeakPointer<cSandstorm> link = s;
    held.clear();
    ASSERT_GT(until([&] { return !link; }, 60), 0) << "removed after its end track";
  }
}

TEST_F(S06Test, ASandstormWaitsForItsLiveMasterAndStopsAtAWall) {
  plainStage(0, {16});  // a wall from x 256
  playerAt({40, 200, 0});
  enemytest::Firer* master = firerAt({100, 16, 0});
  cSandstorm* s = storm<cSandstorm>("EmWorkS06::cSandstorm", {200, 16, 0});
  // Linked before the first frame runs. A storm that finds no master starts to move at once, as in
  // the test above.
  s->mMaster.linkToMaster(master);
  frames(40);
  EXPECT_EQ(s->mActionHash, hashName("coActionStay")) << "its master still spins";
  master->setKill(true);
  frames(3);
  EXPECT_EQ(s->mActionHash, hashName("coActionMove")) << "a master gone releases it";
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionDelete"); }, 60), 0);
  EXPECT_LT(pos(s).x, 256.0f);
  // A sandstorm that lives out its time has shrunk to 2 cells, so more than that means it ended
  // early.
  EXPECT_GT(s->mCellCount, 2) << "stopped by the wall, not by time";
}

TEST_F(S06Test, IceBlocksSlideFallOntoTheGroundAndTheStormGoesWithItsLastBlock) {
  plainStage(0, {30});  // a wall from x 480
  playerAt({40, 200, 0});
  cIceStorm* i = storm<cIceStorm>("EmWorkS06::cIceStorm", {200, 16, 0});
  frames(2);
  ASSERT_EQ(i->mBlocks.size(), 6u);
  std::vector<cIceBlock*> blocks;
  for (const auto& b : i->mBlocks) blocks.push_back(b.get());
  EXPECT_EQ(blocks[0]->mHitFlags & cHitWork::kHitEnable, 0u) << "harmless while forming";
  ASSERT_GT(until([&] { return (blocks[0]->mHitFlags & cHitWork::kHitEnable) != 0; }, 40), 0);
  frames(10);
  EXPECT_EQ(blocks[0]->mActionHash, hashName("coActionMove")) << "no master: released";
  blocks[0]->shatter(1.0f);  // the bottom block is shot away
  frames(40);
  EXPECT_FLOAT_EQ(pos(blocks[1]).y, 16.0f) << "fell to the ground";
  // Each remaining block rests on the one below it, so the whole stack came down by one block and
  // kept its spacing of 16.
  for (size_t k = 2; k < blocks.size(); ++k) EXPECT_FLOAT_EQ(pos(blocks[k]).y, pos(blocks[k - 1]).y + 16);
  QelTWeakPointer<cIceStorm> link = i;
  held.clear();
  // The link is tested first, so the raw pointer is read only while the storm still exists.
  ASSERT_GT(until([&] { return !link || i->isKill(); }, 300), 0) << "every block shattered at the wall";
  for (size_t k = 1; k < blocks.size(); ++k) EXPECT_EQ(blocks[k]->mBroken, 1);
}

TEST_F(S06Test, AnIceStormWithNoRoomForABlockEndsAtOnce) {
  plainStage(1);  // the ceiling's underside at y 32
  playerAt({40, 200, 0});
  // From y 25 to the ceiling at 32 there are 7 units, under the 8 that half a cell takes, so not
  // even one block is made.
  cIceStorm* i = storm<cIceStorm>("EmWorkS06::cIceStorm", {200, 25, 0});  // less than half a cell below it
  frames(2);
  EXPECT_TRUE(i->mBlocks.empty());
  EXPECT_TRUE(i->isKill());
}

}  // namespace
