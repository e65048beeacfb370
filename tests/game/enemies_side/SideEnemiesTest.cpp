/*
 * Sets four kinds of side-view enemy on small tile maps and checks how they move, attack, guard,
 * take hits and are placed. Each test builds the stage, then the player, then the enemy, because
 * an enemy may read both when it starts. Rec notes sounds in place of playing them, and at() keeps
 * a reference so that a killed enemy can still be read. step() runs frames one by one and logs new
 * bubbles in gBubbles under the shared count gFrame; frames run through until() or frames() add
 * nothing to either.
 */
#include <cmath>
#include <vector>

#include "game/enemies_side/cEmWorkS01.h"
#include "game/enemies_side/cEmWorkS02.h"
#include "game/enemies_side/cEmWorkS03.h"
#include "game/enemies_side/cEmWorkS05.h"
#include "game/actor/cSideMoveControl.h"
#include "game/effects/cEffPlayer.h"
#include "game/enemy_shots/cEshWorkS03.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// An enemy of the class that notes the sounds it plays.
template <class E>
struct Rec : E {
  // The three arguments go straight to the enemy's constructor and its last two stay 0. What they
  // mean depends on the class: for cEmWorkS01 the tests pass the surface, the variant and the
  // placement rule.
  Rec(int32_t a = 0, int32_t b = 0, int32_t c = 0) : E(a, b, c, 0, 0) {}
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  std::vector<uint32_t> sounds;
};

// The bubbles blown so far, with the frame each came in.
struct Bubble {
  // Holding a reference also keeps the address in use. noteNewBubbles() tells bubbles apart by
  // address, and without this a new bubble could take the place of a freed one and pass for known.
  cEshWork::SPtr shot;
  int frame;
  QelVec3 at;  // where it was in that frame, and how it crawled
  // -1 when the bubble had no crawling control in that frame; its speed is then 0.
  int type;
  float speed;
};
// Global, so it outlives a test: SetUp() clears it along with gFrame, and TearDown() clears it
// again to let go of the bubbles before the scene is taken down.
std::vector<Bubble> gBubbles;
int gFrame = 0;

// The floor's top is y 16.
constexpr float kFloor = 16.0f;

}  // namespace

class SideEnemiesTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS01Package, qeldemo::s01Package());
    addPackage(qeldemo::kS02Package, qeldemo::s02Package());
    addPackage(qeldemo::kS03Package, qeldemo::s03Package());
    addPackage(qeldemo::kS05Package, qeldemo::s05Package());
    gBubbles.clear();
    gFrame = 0;
  }
  void TearDown() override {
    gBubbles.clear();
    held.clear();
    EnemySceneTest::TearDown();
  }
  template <class E>
  E* at(E* e, float x, float y) {
    // The position is set after the enemy joins its layer but before a frame runs, so its first
    // update already starts from there.
    place(e, 6);
    e->setPosition(x, y, 0);
    held.push_back(e);
    return e;
  }
  // Looks for bubbles after each single frame and not once at the end, so that each one is logged
  // with the frame it appeared in and the position it had then.
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      ++gFrame;
      frames(1);
      noteNewBubbles();
    }
  }
  void noteNewBubbles() {
    // Walks the whole layer each time and skips what is no bubble or is already logged, so calling
    // it twice in one frame adds nothing.
    for (const auto& c : mScene->context().layerTask(cEshWorkS03::kTaskGroup)->getChildren()) {
      auto* b = dynamic_cast<cEshWorkS03*>(c.get());
      if (b == nullptr) continue;
      bool seen = false;
      for (const Bubble& known : gBubbles) seen = seen || known.shot.get() == b;
      if (seen) continue;
      const auto* crawler = cEshS03MoveControl::dtiCast(b->getMoveControl());
      gBubbles.push_back({cEshWork::SPtr(b), gFrame, pos(b), crawler ? crawler->mType : -1,
                          crawler ? crawler->mSpeed : 0.0f});
    }
  }
  std::vector<cEmWork::SPtr> held;
};

// ---- S05 ----

TEST_F(SideEnemiesTest, TheWalkerWalksAtItsSpeedWithAFootstepEveryTwentyFrames) {
  openStage();
  playerAt({380, 200, 0});  // far above to the right: never behind it
  auto* s = at(new Rec<cEmWorkS05>, 100, kFloor);
  step(1);
  // Measured after the first frame, so that starting up is not counted: the remaining 59 frames at
  // 1.2 each give 70.8 pixels.
  const float x = pos(s).x;
  step(59);
  EXPECT_NEAR(pos(s).x - x, 59 * 1.2f, 0.05f);
  EXPECT_EQ(s->count(cEmWorkS05::kFootstepSound), 3) << "frames 1, 21 and 41";
  EXPECT_NEAR(pos(s).y, kFloor, 0.5f) << "its box is 7 high";
}

TEST_F(SideEnemiesTest, TheWalkerHopsStepsByTheirHeightAndTurnsBackAtOneTooHigh) {
  struct Case {
    int tiles;
    float rise, frames;
    bool over;
  };
  // A hop rises 26 for a step one tile (16) high and 39 for two tiles (32), enough to clear both.
  // Three tiles are 48 high, so the same 39 falls short and the walker has to turn back.
  for (const Case& c : {Case{1, 26, 16, true}, Case{2, 39, 24, true}, Case{3, 39, 24, false}}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    // Row 14 will be the floor, so row 13 lies right on it and the step is built upward from
    // there. It starts at column 15, x 240, and runs to the map's right edge, so a walker that
    // gets over it has ground to go on.
    for (int r = 0; r < c.tiles; ++r) rows[static_cast<size_t>(13 - r)].replace(15, 11, std::string(11, '#'));
    rows.push_back(std::string(26, '#'));
    stage(rows);
    playerAt({380, 220, 0});
    auto* s = at(new Rec<cEmWorkS05>, 180, kFloor);
    // Stops in the first frame with a hop height set, so that the height and length of the hop are
    // read before the landing can change them.
    ASSERT_GT(until([&] { return s->mHopHeight > 0.0f; }, 80), 0) << c.tiles;
    EXPECT_EQ(s->mHopHeight, c.rise) << c.tiles;
    EXPECT_EQ(s->mHopFrames, c.frames) << c.tiles;
    EXPECT_EQ(s->count(cEmWorkS05::kHopSound), 1);
    step(60);
    if (c.over) {
      EXPECT_GT(pos(s).x, 240.0f) << c.tiles;
      EXPECT_NEAR(pos(s).y, kFloor + 16.0f * c.tiles, 0.5f) << c.tiles;
      EXPECT_FALSE(s->isFacingLeft());
    } else {
      EXPECT_TRUE(s->isFacingLeft()) << "turned back";
      EXPECT_LT(pos(s).x, 240.0f);
    }
    s->setKill(true);
    step(1);
  }
}

TEST_F(SideEnemiesTest, AWalkerSkidsAboutThirtyFourFramesBeforeTurningToAPlayerBehind) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  auto* s = at(new Rec<cEmWorkS05>, 200, kFloor);
  step(2);
  ASSERT_FALSE(s->isFacingLeft()) << "it faced the player at its start";
  // Level with the walker and 50 behind it. The start position was far above, where a player on
  // either side does not make it turn.
  playerCentreAt(p, 150, kFloor + 4);
  const int n = until([&] { return s->isFacingLeft(); }, 60);
  EXPECT_GE(n, 33);
  EXPECT_LE(n, 36);
  // Facing left shows in the sprite as a negative x scale, so both have to change together.
  EXPECT_LT(s->mObjController.mScale.x, 0.0f);
}

TEST_F(SideEnemiesTest, TheFlowerWalkerStandsStill) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  auto* s = at(new Rec<cEmWorkS05>(2), 200, kFloor);
  step(2);
  playerCentreAt(p, 150, kFloor + 4);
  // The same player behind makes the ordinary walker turn within 36 frames; 90 frames leave no
  // doubt that this one ignores him.
  step(90);
  EXPECT_NEAR(pos(s).x, 200.0f, 0.01f);
  EXPECT_FALSE(s->isFacingLeft());
}

// ---- S03 ----

TEST_F(SideEnemiesTest, TheBlowerBurstsThreeBubblesFiveFramesApartAfterItsTimer) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  playerCentreAt(p, 300, kFloor + 8);  // level with its feet: below its centre
  auto* s = at(new Rec<cEmWorkS03>, 200, kFloor);
  const float first = s->mAttackTimer;
  ASSERT_TRUE(first == 150.0f || first == 180.0f);
  // Long enough for the later timer: 180 frames and two gaps of 6 end the burst at about frame
  // 192.
  step(200);
  ASSERT_EQ(gBubbles.size(), 3u);
  EXPECT_NEAR(gBubbles[0].frame, first, 1.0f);
  EXPECT_EQ(gBubbles[1].frame - gBubbles[0].frame, 6) << "the wait of 5 runs out on the 6th frame";
  EXPECT_EQ(gBubbles[2].frame - gBubbles[1].frame, 6);
  // Blown 8 ahead at 24, it settled on the floor and crawls on at 2 a frame.
  auto* b = static_cast<cEshWorkS03*>(gBubbles[0].shot.get());
  EXPECT_GE(gBubbles[0].at.x, 208.0f);
  EXPECT_LE(gBubbles[0].at.x, 210.0f);
  EXPECT_EQ(gBubbles[0].at.y, kFloor + 4.0f);
  EXPECT_EQ(gBubbles[0].type, cSideTerrainMoveControl::kFloorRight);
  EXPECT_EQ(gBubbles[0].speed, 2.0f);
  ASSERT_NE(b->mSeq.get(), nullptr);
  EXPECT_EQ(b->mSeq.get()->trackHash(), hashName("Bubble"));
  EXPECT_EQ(b->mCreateArgs[0], 0);
  EXPECT_EQ(s->count(cEmWorkS03::kBubbleSound), 3);
  EXPECT_EQ(s->mGuardRequest, 0) << "a player level with its feet never makes it guard";
}

TEST_F(SideEnemiesTest, ThePlayerAboveInFrontRaisesTheGuardDuringABurst) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  playerCentreAt(p, 260, kFloor + 60);
  auto* s = at(new Rec<cEmWorkS03>, 200, kFloor);
  // Cuts the wait short, so that the burst begins at once with the player already above and in
  // front.
  s->mAttackTimer = 2;
  step(6);
  EXPECT_EQ(s->mGuardRequest, 1);
  EXPECT_EQ(s->mSeq.get()->trackHash(), hashName("Gard_In"));
  EXPECT_EQ(s->count(cEmWorkS03::kGuardSound), 1);
  playerCentreAt(p, 320, kFloor + 60);  // beyond 96 in front: the guard drops
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionStay"); }, 30), 0);
}

TEST_F(SideEnemiesTest, ThePlayerWalkingIntoTheBlowerIsPushedToTwentyFourPixels) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  auto* s = at(new Rec<cEmWorkS03>, 200, kFloor);
  step(2);
  // The player is put 10 pixels from the blower's middle, first on its right and then on its left.
  // He must come out on the side he went in, at 200 + 24 and 200 - 24.
  for (float from : {210.0f, 190.0f}) {
    playerCentreAt(p, from, kFloor + 10);
    step(2);
    QelVec3 c;
    p->getCenterPos(c);
    EXPECT_NEAR(c.x, from > 200 ? 224.0f : 176.0f, 0.01f) << from;
  }
  (void)s;
}

// ---- S01 ----

TEST_F(SideEnemiesTest, ACrawlerWrapsABlocksEdgeOntoItsSideFaceAndDownToTheFloor) {
  // A block over columns 8 to 11 (x 128 to 192), three tiles high (y 16 to 64).
  std::vector<std::string> rows(14, std::string(26, '.'));
  for (int r = 11; r <= 13; ++r) rows[static_cast<size_t>(r)].replace(8, 4, "####");
  rows.push_back(std::string(26, '#'));
  stage(rows);
  playerAt({40, 220, 0});
  // The block's top is at y 64 and the crawler rides 8 pixels off its surface, so at 72 it starts
  // already in contact. From x 170 it heads for the edge at 192.
  auto* s = at(new Rec<cEmWorkS01>, 170, 72);
  step(1);
  EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor);
  EXPECT_EQ(pos(s).y, 72.0f);
  ASSERT_GT(until([&] { return s->mSurface == cEmWorkS01::kWallMinusX; }, 60), 0);
  EXPECT_EQ(s->mMoveDir, cEmWorkS01::kDown);
  // Crawling down the block's right face, it keeps the same 8 pixels to the side that it kept
  // above the top: 192 + 8 = 200.
  EXPECT_EQ(pos(s).x, 200.0f) << "8 pixels off the face at x 192";
  ASSERT_GT(until([&] { return s->mSurface == cEmWorkS01::kFloor; }, 80), 0);
  EXPECT_EQ(s->mMoveDir, cEmWorkS01::kRight) << "away from the wall";
  EXPECT_EQ(pos(s).y, kFloor + 8.0f);
  step(10);
  EXPECT_GT(pos(s).x, 205.0f);
}

TEST_F(SideEnemiesTest, AClimberMeetingACeilingGoesOnUpsideDownAwayFromTheWall) {
  // A wall at column 12 (x 192) up to a ceiling row 8 (y 96 to 112).
  std::vector<std::string> rows(14, std::string(26, '.'));
  for (int r = 0; r < 14; ++r) rows[static_cast<size_t>(r)][12] = '#';
  // Row 6 from the top is the eighth above the floor row, so its underside is at 8 * 16 = 128. It
  // spans the whole map, so there is ceiling to follow on the left of the wall.
  rows[6] = std::string(26, '#');
  rows.push_back(std::string(26, '#'));
  stage(rows);
  playerAt({40, 220, 0});
  // The wall's left face is at 12 * 16 = 192, and 184 is the usual 8 pixels off it.
  auto* s = at(new Rec<cEmWorkS01>(cEmWorkS01::kWallPlusX, 0, 0), 184, 40);
  step(1);
  EXPECT_EQ(s->mMoveDir, cEmWorkS01::kUp);
  ASSERT_GT(until([&] { return s->mSurface == cEmWorkS01::kCeiling; }, 120), 0);
  EXPECT_EQ(s->mMoveDir, cEmWorkS01::kLeft);
  EXPECT_EQ(s->mSpriteRotation, 180.0f);
  step(10);
  EXPECT_LT(pos(s).x, 180.0f);
}

TEST_F(SideEnemiesTest, TheBodyBlowNeedsThePlayerWithinTwoPixelsOfTheLine) {
  openStage();
  cTestPlayer* p = playerAt({40, 220, 0});
  auto* s = at(new Rec<cEmWorkS01>, 100, kFloor + 8);
  step(1);
  const float x = pos(s).x;
  // No frame runs inside this loop, so the crawler stays at x while the player is moved around it.
  // Exactly 2 pixels still counts on both sides; 3 does not.
  for (float dx : {-2.0f, 0.0f, 2.0f, 3.0f, -3.0f}) {
    playerCentreAt(p, x + dx, 120);
    EXPECT_EQ(s->checkBodyBlowChance(), std::fabs(dx) <= 2.0f) << dx;
  }
  playerCentreAt(p, x, 120);
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionBodyBlow"); }, 3), 0);
  EXPECT_EQ(s->count(cEmWorkS01::kBlowSound), 1);
}

TEST_F(SideEnemiesTest, AnyProbeOnKindTwentyKillsTheCrawler) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows.push_back(std::string(26, '#'));
  rows[14][10] = 'k';
  startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'k', 0x00080000u | enemytest::kSolid}}));
  playerAt({40, 220, 0});
  auto* s = at(new Rec<cEmWorkS01>, 130, kFloor + 8);
  // A work may be marked dead before it is killed, so either sign ends the wait.
  ASSERT_GT(until([&] { return s->isKill() || (s->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0; }, 60), 0);
  EXPECT_LT(pos(s).x, 160.0f) << "the front probe touched it at x 153";
}

TEST_F(SideEnemiesTest, ASurfaceOutsideZeroToThreeIsTheFloorAndAFallEndsBelowTheMap) {
  std::vector<std::string> rows(15, std::string(26, '.'));
  stage(rows);  // no floor at all
  playerAt({40, 220, 0});
  // 7 is no surface. The crawler falls back to the floor and notes it in mBadSurfaceReported
  // instead of using the value.
  auto* s = at(new Rec<cEmWorkS01>(7, 0, 0), 100, 120);
  step(1);
  EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor);
  EXPECT_EQ(s->mBadSurfaceReported, 1);
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionFall"); }, 5), 0);
  ASSERT_GT(until([&] { return s->isKill(); }, 200), 0) << "never a live work falling for ever";
}

// ---- S02 ----

TEST_F(SideEnemiesTest, TheShooterFiresOneShellAtAPlayerInFront) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  // 100 pixels ahead and near the shooter's own height, where it can see him.
  playerCentreAt(p, 250, kFloor + 10);
  auto* s = at(new Rec<cEmWorkS02>, 150, kFloor);
  ASSERT_GT(until([&] { return !shells().empty(); }, 120), 0);
  EXPECT_EQ(shells().size(), 1u);
  EXPECT_EQ(s->count(cEmWorkS02::kShotSound), 1);
  EXPECT_NEAR(pos(shells()[0]).x, 162.0f, 4.1f);
}

TEST_F(SideEnemiesTest, TheFlowerShooterNeverMovesOrAttacks) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  playerCentreAt(p, 200, kFloor + 10);
  // The flag 0x10 in the second argument makes this one the flower. The player stands 50 ahead,
  // closer than the one who draws a shell in the test above.
  auto* s = at(new Rec<cEmWorkS02>(0, 0x10), 150, kFloor);
  step(300);
  EXPECT_NEAR(pos(s).x, 150.0f, 0.01f);
  EXPECT_TRUE(shells().empty());
  EXPECT_EQ(s->mActionHash, hashName("coActionFlowerWait"));
}

TEST_F(SideEnemiesTest, AWalkOfFortyEightPixelsEndsInATenFrameWait) {
  openStage();
  playerAt({40, 220, 0});
  auto* s = at(new Rec<cEmWorkS02>, 200, kFloor);
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionMove"); }, 400), 0);
  const float x = pos(s).x;
  ASSERT_GT(until([&] { return s->mActionHash != hashName("coActionMove"); }, 80), 0);
  // The shooter may set off either way, so only the length of the walk is compared.
  EXPECT_NEAR(std::fabs(pos(s).x - x), 48.0f, 1.5f);
  EXPECT_EQ(s->mActionHash, hashName("coActionWait"));
}

// ---- the set kinds ----

TEST_F(SideEnemiesTest, EachSetKindCreatesItsEnemyAtTheEntrysPosition) {
  openStage();
  playerAt({40, 220, 0});
  const QelVec3 where(120, 40, 0);
  struct Case {
    // The four classes share this signature, so one table can hold them all. The third argument is
    // the one that the cases vary.
    QelWorkBase* (*create)(const QelVec3&, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t);
    uint8_t param;
    float y;
    const char* label;
  };
  // The entry hangs at y 40, above the floor at 16. S01 and an S05 with param 1 stay at that
  // height, while S02, S03 and an S05 with param 0 are set down on the floor.
  const Case cases[] = {{&cEmWorkS01::createFromSet, 0, 40, "EMV01_01"},
                        {&cEmWorkS02::createFromSet, 0, kFloor, "EMV02_01"},
                        {&cEmWorkS03::createFromSet, 0, kFloor, "EMV03_01"},
                        {&cEmWorkS05::createFromSet, 1, 40, "EMV05_01"},
                        {&cEmWorkS05::createFromSet, 0, kFloor, "EMV05_01"}};
  for (const Case& c : cases) {
    cEmWork* e = cEmWork::dtiCast(c.create(where, 0, c.param, 0, 0, 0, 0));
    ASSERT_NE(e, nullptr);
    held.push_back(e);
    EXPECT_EQ(pos(e).x, where.x) << c.label;
    EXPECT_NEAR(pos(e).y, c.y, 0.01f) << c.label;
    EXPECT_STREQ(e->getHitParamLabel(), c.label);
  }
}

// ---- hits, guards and deaths ----


class SideEnemiesHitTest : public SideEnemiesTest {
 protected:
  // The attack lasts one frame and its actor is then killed, so one call gives one chance to hit.
  // The spot is given freely, because some tests aim beside the enemy's centre.
  void strikeAt(const QelVec3& p, uint32_t type, float power = 1.0f) {
    HitAttackData record = attackOf(power);
    record.mAttackType = type;
    HitActor* a = place(new HitActor(nullptr, "A", 0, p.x, p.y), 5);
    a->setAttacks({record});
    a->attack(0, 0, 8, 0);
    step(1);
    a->setKill(true);
  }
  void strike(cWork* target, uint32_t type, float power = 1.0f) {
    QelVec3 c;
    target->getCenterPos(c);
    strikeAt(c, type, power);
  }
};

TEST_F(SideEnemiesHitTest, EachEnemyTakesItsHitPointsFromItsRowAndDiesThroughTheBase) {
  openStage();
  playerAt({380, 220, 0});
  struct Case {
    cEmWork* enemy;
    int16_t hp;
  };
  // The enemies stand at least 70 pixels apart, so a strike of size 8 on one does not reach the
  // next.
  const Case cases[] = {{at(new Rec<cEmWorkS01>, 60, kFloor + 8), 60},
                        {at(new Rec<cEmWorkS02>, 130, kFloor), 32},
                        {at(new Rec<cEmWorkS03>, 220, kFloor), 12},
                        {at(new Rec<cEmWorkS05>(2), 320, kFloor), 32}};
  step(2);
  for (const Case& c : cases) {
    EXPECT_EQ(c.enemy->getHp(), c.hp) << c.enemy->getHitParamLabel();
    strike(c.enemy, 7, 2.0f);
    EXPECT_LT(c.enemy->getHp(), c.hp) << c.enemy->getHitParamLabel();
  }
  // 100 is more than the largest row value, 60, so each enemy gets a blow meant to kill it. The 90
  // frames after that leave time for the deaths to run.
  for (const Case& c : cases) strike(c.enemy, 7, 100.0f);
  step(90);
  for (const Case& c : cases)
    EXPECT_TRUE(c.enemy->isKill() || (c.enemy->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0)
        << c.enemy->getHitParamLabel();
}

TEST_F(SideEnemiesHitTest, TheRaisedGuardStopsGroupAUntilBrokenAndNeverGroupB) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  playerCentreAt(p, 260, kFloor + 60);
  auto* s = at(new Rec<cEmWorkS03>, 200, kFloor);
  // As in the guard test above, a short timer starts the burst at once, and the player overhead
  // then brings up the guard.
  s->mAttackTimer = 2;
  step(8);
  ASSERT_EQ(s->mActionHash, hashName("coActionGuard"));
  // Over the guard rectangle and the body at once.
  const QelVec3 guardSpot(214, kFloor + 48, 0);
  const int16_t hp = s->getHp();
  strikeAt(guardSpot, 5);
  step(1);
  EXPECT_EQ(s->getHp(), hp) << "group A: blocked by the raised guard";
  EXPECT_EQ(s->mGuardBroken, 0);
  // Type 10 does two things in one hit: it takes hit points through the raised guard and it breaks
  // the guard.
  strikeAt(guardSpot, 10);
  EXPECT_LT(s->getHp(), hp) << "group B: through the guard";
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionGuardBreak"); }, 3), 0);
  EXPECT_EQ(s->mGuardBroken, 1);
  EXPECT_EQ(s->mSeq.get()->trackHash(), hashName("Gard_Break"));
  const int16_t broken = s->getHp();
  step(20);
  // Same type and same spot as the first strike, which was blocked. What differs is the broken
  // guard, so that alone explains the damage.
  strikeAt(guardSpot, 5);
  step(1);
  EXPECT_LT(s->getHp(), broken) << "group A passes while the guard is broken";
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionStay"); }, 80), 40) << "a stun of 60 frames";
  EXPECT_EQ(s->mGuardBroken, 0);
}

// ---- S01's edges ----

TEST_F(SideEnemiesTest, ACrawlerTurnsBackAtAOneWayPlatformsEnd) {
  // A one-way platform over columns 6 to 9 (x 96 to 160), its top at y 64.
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Row 11 covers y 48 to 64. With nothing solid under it there is no side face to crawl onto,
  // unlike the block that the crawler wraps around.
  rows[11].replace(6, 4, "====");
  rows.push_back(std::string(26, '#'));
  startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'=', 0x80000000u | enemytest::kSolid}}));
  playerAt({380, 220, 0});
  auto* s = at(new Rec<cEmWorkS01>, 140, 72);
  ASSERT_GT(until([&] { return s->mMoveDir == cEmWorkS01::kLeft; }, 40), 0);
  EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor);
  // The turn comes with the crawler's middle within the last 8 pixels before the end at 160. At
  // the other end the same margin gives 96 + 8 = 104.
  EXPECT_GE(pos(s).x, 152.0f);
  EXPECT_LE(pos(s).x, 160.0f);
  EXPECT_EQ(pos(s).y, 72.0f);
  ASSERT_GT(until([&] { return s->mMoveDir == cEmWorkS01::kRight; }, 80), 0) << "and at the other end again";
  EXPECT_LE(pos(s).x, 104.0f);
  EXPECT_EQ(pos(s).y, 72.0f);
}

TEST_F(SideEnemiesTest, KindEighteenNeitherHoldsNorHidesThePlayer) {
  // Kind-18 tiles: one over the crawler's head, a run of them ahead in the
  // floor it crawls on.
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Column 6 spans x 96 to 112 and row 12 spans y 32 to 48, so the tile sits between the crawler
  // at (104, 24) and the player put above it.
  rows[12][6] = 'k';
  rows.push_back(std::string(26, '#'));
  rows[14].replace(10, 16, std::string(16, 'k'));
  startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'k', 0x00010000u | enemytest::kSolid}}));
  cTestPlayer* p = playerAt({380, 220, 0});
  auto* s = at(new Rec<cEmWorkS01>, 104, kFloor + 8);
  step(1);
  playerCentreAt(p, pos(s).x, 200);
  EXPECT_TRUE(s->checkBodyBlowChance()) << "a kind-18 tile over its head does not hide the player";
  playerCentreAt(p, 380, 220);
  // The floor ahead is kind 18 from x 160: it wraps down the face at x 160.
  ASSERT_GT(until([&] { return s->mSurface == cEmWorkS01::kWallMinusX; }, 80), 0);
  // The solid floor ends at column 10, x 160. The crawler treats the kind-18 run behind it as
  // empty and hangs 8 pixels off that end face.
  EXPECT_EQ(pos(s).x, 168.0f);
}

TEST_F(SideEnemiesTest, LosingAllContactFallsOrKicksAndAFallEndsOnTheFloor) {
  for (int32_t variant : {0, 1}) {
    openStage();
    cTestPlayer* p = playerAt({380, 220, 0});
    playerCentreAt(p, 300, kFloor + 10);
    // At y 120 no surface is near, so contact is lost at once. Variant 0 falls and variant 1 kicks
    // toward the player on its right.
    auto* s = at(new Rec<cEmWorkS01>(0, variant, 0), 100, 120);
    step(2);
    EXPECT_EQ(s->mActionHash, hashName(variant == 1 ? "coActionKick" : "coActionFall")) << variant;
    if (variant == 0) {
      ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionMove"); }, 90), 0);
      EXPECT_EQ(pos(s).y, kFloor + 8.0f);
      EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor);
    } else {
      EXPECT_EQ(s->count(cEmWorkS01::kKickSound), 1);
      ASSERT_GT(until([&] { return s->getCurrentTrack() == hashName("Attack_Back"); }, 120), 30);
      EXPECT_EQ(s->count(cEmWorkS01::kKickLandSound), 1);
      EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor) << "it struck the ground short of the player";
    }
    s->setKill(true);
    step(1);
  }
}

TEST_F(SideEnemiesTest, TheKickerSwitchesToAKickOnlyAfterALongFlightFarFromThePlayer) {
  struct Case {
    float playerY;
    bool kick;
  };
  // The launch starts at y 24, so after 64 pixels the crawler is near y 88. A player at 216 is
  // then about 128 above it and it kicks; one at 150 is about 62 above it and it flies on to the
  // ceiling.
  for (const Case& c : {Case{216, true}, Case{150, false}}) {
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows[0] = rows[14] = std::string(26, '#');
    stage(rows);
    cTestPlayer* p = playerAt({380, 220, 0});
    auto* s = at(new Rec<cEmWorkS01>(0, 1, 0), 100, kFloor + 8);
    step(1);
    playerCentreAt(p, pos(s).x, c.playerY);
    ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionBodyBlow"); }, 3), 0);
    playerCentreAt(p, pos(s).x + 60, c.playerY);  // out of the line: the launch goes on
    const int n = until([&] { return s->mActionHash != hashName("coActionBodyBlow"); }, 90);
    ASSERT_GT(n, 0) << c.playerY;
    if (c.kick) {
      EXPECT_EQ(s->mActionHash, hashName("coActionKick"));
      // The switch comes in the first frames after 64 pixels of flight, so the upper limit of 70
      // leaves room for a single step.
      EXPECT_GT(pos(s).y - s->mBlowStartPos.y, 64.0f);
      EXPECT_LT(pos(s).y - s->mBlowStartPos.y, 70.0f);
    } else {
      EXPECT_EQ(s->mActionHash, hashName("coActionMove"));
      EXPECT_EQ(s->mSurface, cEmWorkS01::kCeiling) << "it flew on to the ceiling and clung";
    }
    s->setKill(true);
    step(1);
  }
}

TEST_F(SideEnemiesTest, PlacementRuleThreeSetsTheStartingDirectionOnEachSurface) {
  // A closed box: walls at columns 0 and 25, floor and ceiling rows.
  std::vector<std::string> rows(15, std::string(26, '.'));
  rows[0] = rows[14] = std::string(26, '#');
  for (std::string& r : rows) r[0] = r[25] = '#';
  stage(rows);
  cTestPlayer* p = playerAt({200, 100, 0});
  using S = cEmWorkS01;
  struct Case {
    int32_t surface, rule;
    float x, y, px, py;
    int32_t dir, facing;
  };
  // Rule 0 goes right on floor and ceiling and up on walls, rule 2 goes left and rule 1 goes down.
  // Rule 4 goes toward the player: from x 100 a player at 50 means left, and from y 100 one at 150
  // means up. On the ceiling the body is upside down, so moving right is facing left.
  const Case cases[] = {
      {S::kFloor, 0, 100, 30, 200, 100, S::kRight, cActWork::kDirRight},
      {S::kFloor, 2, 100, 30, 200, 100, S::kLeft, cActWork::kDirLeft},
      {S::kFloor, 4, 100, 30, 50, 100, S::kLeft, cActWork::kDirLeft},
      {S::kFloor, 4, 100, 30, 200, 100, S::kRight, cActWork::kDirRight},
      {S::kCeiling, 0, 100, 200, 200, 100, S::kRight, cActWork::kDirLeft},
      {S::kCeiling, 2, 100, 200, 200, 100, S::kLeft, cActWork::kDirRight},
      {S::kCeiling, 4, 100, 200, 50, 100, S::kLeft, cActWork::kDirRight},
      {S::kWallPlusX, 0, 390, 100, 200, 100, S::kUp, cActWork::kDirRight},
      {S::kWallPlusX, 1, 390, 100, 200, 100, S::kDown, cActWork::kDirLeft},
      {S::kWallPlusX, 4, 390, 100, 200, 50, S::kDown, cActWork::kDirLeft},
      {S::kWallPlusX, 4, 390, 100, 200, 150, S::kUp, cActWork::kDirRight},
      {S::kWallMinusX, 0, 30, 100, 200, 100, S::kUp, cActWork::kDirLeft},
      {S::kWallMinusX, 1, 30, 100, 200, 100, S::kDown, cActWork::kDirRight},
      {S::kWallMinusX, 4, 30, 100, 200, 150, S::kUp, cActWork::kDirLeft},
      {S::kWallMinusX, 4, 30, 100, 200, 50, S::kDown, cActWork::kDirRight},
  };
  for (const Case& c : cases) {
    playerCentreAt(p, c.px, c.py);
    auto* s = at(new Rec<cEmWorkS01>(c.surface, 0, c.rule), c.x, c.y);
    // Called directly, with no frame run since the crawler was placed, so the checks see the
    // starting direction before it has moved or wrapped.
    s->setupSurface();
    EXPECT_EQ(s->mMoveDir, c.dir) << c.surface << " " << c.rule << " " << c.py;
    EXPECT_EQ(s->mDirection, c.facing) << c.surface << " " << c.rule << " " << c.py;
    EXPECT_EQ(s->mMoveAngle, cEmWorkS01::travelAngle(c.dir));
    // The body sits 8 pixels off its surface.
    const QelVec3 at = pos(s);
    // The floor's top is 16 and the ceiling's underside 14 * 16 = 224, which gives 24 and 216. The
    // walls' inner faces are at x 16 and 400, which gives 24 and 392. The table starts crawlers
    // some pixels off these values, so setupSurface() has to pull them into place.
    if (c.surface == S::kFloor) EXPECT_EQ(at.y, 24.0f);
    if (c.surface == S::kCeiling) EXPECT_EQ(at.y, 216.0f);
    if (c.surface == S::kWallPlusX) EXPECT_EQ(at.x, 392.0f);
    if (c.surface == S::kWallMinusX) EXPECT_EQ(at.x, 24.0f);
    s->setKill(true);
  }
}

TEST_F(SideEnemiesTest, AKickAimedAtAPlayerOnTheCrawlerKeepsItsAngle) {
  openStage();
  cTestPlayer* p = playerAt({380, 220, 0});
  auto* s = at(new Rec<cEmWorkS01>(0, 1, 0), 100, kFloor + 8);
  step(1);
  s->mMoveAngle = 33.0f;
  // With the player at the origin, his centre is his own centre offset. Taking it off the
  // crawler's position then puts that centre exactly on the crawler, where there is no direction
  // to aim in.
  p->setPosition(0, 0, 0);
  QelVec3 c;
  p->getCenterPos(c);
  p->setPosition(pos(s).x - c.x, pos(s).y - c.y, 0);
  s->aimKick();
  EXPECT_EQ(s->mMoveAngle, 33.0f);
  EXPECT_TRUE(std::isfinite(s->mMoveAngle));
  playerCentreAt(p, pos(s).x - 50, pos(s).y + 50);
  s->aimKick();
  // 50 left and 50 up is 135 degrees, counted from the right through up.
  EXPECT_NEAR(s->mMoveAngle, 135.0f, 0.01f);
  EXPECT_TRUE(s->isFacingLeft());
  EXPECT_EQ(s->getCurrentTrack(), hashName("Kick_RightDown"));
}

// ---- S02's edges ----

TEST_F(SideEnemiesTest, TheJumpAndShootAttackFiresOnceAtTheTopAndOnceOnLanding) {
  struct Case {
    float moveTo;
    float distance;
  };
  // The jump's width depends on how far off the player is: up to 160 pixels it covers 48, and from
  // 161 on it covers 96.
  for (const Case& c : {Case{160, 48}, Case{161, 96}}) {
    openStage();
    cTestPlayer* p = playerAt({380, kFloor, 0});
    playerCentreAt(p, 250, kFloor + 10);
    auto* s = at(new Rec<cEmWorkS02>(2, 0), 100, kFloor);
    ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionAttackJumpShot"); }, 60), 0);
    playerCentreAt(p, 100 + c.moveTo, kFloor + 200);  // out of its sight, the distance stands
    ASSERT_GT(until([&] { return s->count(cEmWorkS02::kJumpSound) == 1; }, 40), 0);
    EXPECT_EQ(s->moveControl()->mWalkDistance, c.distance) << c.moveTo;
    const float x = pos(s).x;
    ASSERT_GT(until([&] { return s->count(cEmWorkS02::kShotSound) == 1; }, 40), 0);
    EXPECT_LE(s->getTweenVelocity(QelObjController::kPosY), 0.0f) << "at the top";
    ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionWait"); }, 80), 0);
    EXPECT_EQ(s->count(cEmWorkS02::kShotSound), 2) << "one at the top, one on landing";
    EXPECT_NEAR(pos(s).x - x, c.distance, 4.0f) << "it lands on the floor's contact";
    s->setKill(true);
    // Shells left in flight would carry over into the next case, so they are removed with the
    // shooter.
    for (cEshWork00* sh : shells()) sh->setKill(true);
    step(1);
  }
}

TEST_F(SideEnemiesHitTest, DamageInAJumpHopsBackThirtyTwoWideAwayFromTheHit) {
  for (const bool cameraMoved : {false, true}) {
    for (const float side : {1.0f, -1.0f}) {
      SCOPED_TRACE(cameraMoved ? "camera moved far away" : "camera at the start");
      SCOPED_TRACE(side > 0 ? "hit from its right" : "hit from its left");
      openStage();
      if (cameraMoved) {
        // The hit's side is read on the map, wherever the screen shows.
        cTaskCamera* camera = mScene->getCamera();
        camera->mScriptMode = true;
        camera->setPosition(QelVec3(2000.0f, 1000.0f, 0.0f), false);
      }
      cTestPlayer* p = playerAt({380, kFloor, 0});
      playerCentreAt(p, 200, kFloor + 10);
      auto* s = at(new Rec<cEmWorkS02>(1, 0), 100, kFloor);
      ASSERT_GT(until([&] { return s->count(cEmWorkS02::kJumpSound) == 1; }, 400), 0);
      // A few frames after the jump sound the shooter is in the air, which is the state this test
      // needs the hit to find.
      step(5);
      QelVec3 c;
      s->getCenterPos(c);
      // The strike lands 6 pixels to one side of the centre, near enough to hit and far enough to
      // have a side. A hit from the right (side 1) must give a walk distance of -32, to the left.
      strikeAt(QelVec3(c.x + 6 * side, c.y, 0), 7);
      step(1);
      EXPECT_EQ(s->mActionHash, hashName("coActionHitBack"));
      EXPECT_EQ(s->moveControl()->mWalkDistance, -32.0f * side) << "away from the hit";
      EXPECT_EQ(s->moveControl()->mJumpHeight, 16.0f);
      const float x = pos(s).x;
      ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionWait"); }, 60), 0);
      // From mid-air the hop falls further than it rose, so it covers more.
      EXPECT_LT((pos(s).x - x) * side, -28.0f);
      s->setKill(true);
      step(1);
    }
  }
}

TEST_F(SideEnemiesTest, ALandingOnKindFifteenShowsNoDust) {
  for (bool special : {false, true}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    rows.push_back(std::string(26, special ? 'w' : '#'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'w', 0x08000000u | enemytest::kSolid}}));
    playerAt({380, 220, 0});
    auto* s = at(new Rec<cEmWorkS02>, 100, kFloor);
    step(2);
    int dust = 0;
    // Called directly after two frames on the floor, so the tile under the shooter decides the
    // effect and no jump is needed.
    s->landingEffect();
    // A killed effect can still be in the layer, so only live ones are counted.
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      if (auto* e = cEffPlayer::castFrom(child.get())) dust += e->isKill() ? 0 : 1;
    EXPECT_EQ(dust, special ? 0 : 1) << special;
    s->setKill(true);
    step(1);
  }
}

TEST_F(SideEnemiesTest, TheShooterTurnsAtItsPatrolLimitEvenMidWalk) {
  openStage();
  playerAt({40, 220, 0});
  auto* s = at(new Rec<cEmWorkS02>, 200, kFloor);
  step(1);
  // Moving the home point puts the shooter 100 out from the start. Only 28 pixels are left to the
  // limit of 128, so a walk to the right has to end before its usual 48.
  s->mHomeX = 200 - 100;  // 100 out to its right already
  s->setDirection(cActWork::kDirRight);
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionMove"); }, 400), 0);
  ASSERT_GT(until([&] { return s->mActionHash != hashName("coActionMove"); }, 80), 0);
  // The shooter may have walked left, back toward its home, where the limit is not reached. The
  // checks therefore apply only to a walk that ended still facing right.
  if (!s->isFacingLeft()) {
    EXPECT_EQ(s->mActionHash, hashName("coActionTurn"));
    EXPECT_GE(pos(s).x - s->mHomeX, 128.0f);
    EXPECT_LT(pos(s).x - s->mHomeX, 130.0f) << "mid-walk, not after 48";
  }
}

// ---- S05's edge ----

TEST_F(SideEnemiesTest, AfterAFailedHopTheWalkerIgnoresAPlayerBehindUntilHeLeavesOnce) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  for (int r = 11; r <= 13; ++r) rows[static_cast<size_t>(r)].replace(15, 11, std::string(11, '#'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  // The player stands by the wall: behind the walker once it turns back.
  cTestPlayer* p = playerAt({380, 220, 0});
  // The wall starts at x 240, so the player at 232 is in front as the walker comes up and behind
  // it after the failed hop.
  playerCentreAt(p, 232, kFloor + 4);
  auto* s = at(new Rec<cEmWorkS05>, 180, kFloor);
  ASSERT_GT(until([&] { return s->isFacingLeft(); }, 150), 0);
  EXPECT_NE(s->mStateFlags & cEmWorkS05::kTurnedBack, 0);
  // Longer than the 36 frames in which an ordinary walker would skid and turn to a player behind
  // it.
  step(60);
  EXPECT_TRUE(s->isFacingLeft()) << "it walks on";
  playerCentreAt(p, 380, 220);
  // One frame with the player out of the way is enough to clear kTurnedBack. After that a player
  // behind counts again.
  step(1);
  EXPECT_EQ(s->mStateFlags & cEmWorkS05::kTurnedBack, 0);
  playerCentreAt(p, pos(s).x + 20, kFloor + 4);
  ASSERT_GT(until([&] { return !s->isFacingLeft(); }, 60), 30) << "a skid, then the turn";
}
