#include <cmath>
#include <vector>

#include "game/enemies_side/cEmWorkS01.h"
#include "game/enemies_side/cEmWorkS02.h"
#include "game/enemies_side/cEmWorkS03.h"
#include "game/enemies_side/cEmWorkS05.h"
#include "game/enemies_side/cEshWorkS03.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// An enemy of the class that notes the sounds it plays.
template <class E>
struct Rec : E {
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

// The bubbles' spawn blocks, with the frame each came in.
struct Bubble {
  cEshWorkS03::cCreateInfo info;
  int frame;
};
std::vector<Bubble> gBubbles;
int gFrame = 0;
cWork* recordBubble(const cEshWorkS03::cCreateInfo& info) {
  gBubbles.push_back({info, gFrame});
  return nullptr;
}

// The floor's top is y 16.
constexpr float kFloor = 16.0f;

}  // namespace

class SideEnemiesTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    addPackage(qeldemo::kS01Package, qeldemo::s01Package());
    addPackage(qeldemo::kS02Package, qeldemo::s02Package());
    addPackage(qeldemo::kS03Package, qeldemo::s03Package());
    addPackage(qeldemo::kS05Package, qeldemo::s05Package());
    EnemySceneTest::SetUp();
    gBubbles.clear();
    gFrame = 0;
    cEshWorkS03::setMaker(&recordBubble);
  }
  void TearDown() override {
    cEshWorkS03::setMaker(nullptr);
    held.clear();
    EnemySceneTest::TearDown();
  }
  template <class E>
  E* at(E* e, float x, float y) {
    place(e, 6);
    e->setPosition(x, y, 0);
    held.push_back(e);
    return e;
  }
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      ++gFrame;
      frames(1);
    }
  }
  // Puts the player so that its centre (what the enemies aim at) is the point.
  void playerCentreAt(cTestPlayer* p, float x, float y) {
    p->setPosition(x, y, 0);
    QelVec3 c;
    p->getCenterPos(c);
    p->setPosition(x - (c.x - x), y - (c.y - y), 0);
  }
  std::vector<cEmWork::SPtr> held;
};

// ---- S05 ----

TEST_F(SideEnemiesTest, TheWalkerWalksAtItsSpeedWithAFootstepEveryTwentyFrames) {
  openStage();
  playerAt({380, 200, 0});  // far above to the right: never behind it
  auto* s = at(new Rec<cEmWorkS05>, 100, kFloor);
  step(1);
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
  for (const Case& c : {Case{1, 26, 16, true}, Case{2, 39, 24, true}, Case{3, 39, 24, false}}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (int r = 0; r < c.tiles; ++r) rows[static_cast<size_t>(13 - r)].replace(15, 11, std::string(11, '#'));
    rows.push_back(std::string(26, '#'));
    stage(rows);
    playerAt({380, 220, 0});
    auto* s = at(new Rec<cEmWorkS05>, 180, kFloor);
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
  playerCentreAt(p, 150, kFloor + 4);
  const int n = until([&] { return s->isFacingLeft(); }, 60);
  EXPECT_GE(n, 33);
  EXPECT_LE(n, 36);
  EXPECT_LT(s->mObjController.mScale.x, 0.0f);
}

TEST_F(SideEnemiesTest, TheFlowerWalkerStandsStill) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  auto* s = at(new Rec<cEmWorkS05>(2), 200, kFloor);
  step(2);
  playerCentreAt(p, 150, kFloor + 4);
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
  step(200);
  ASSERT_EQ(gBubbles.size(), 3u);
  EXPECT_NEAR(gBubbles[0].frame, first, 1.0f);
  EXPECT_EQ(gBubbles[1].frame - gBubbles[0].frame, 6) << "the wait of 5 runs out on the 6th frame";
  EXPECT_EQ(gBubbles[2].frame - gBubbles[1].frame, 6);
  const cEshWorkS03::cCreateInfo& b = gBubbles[0].info;
  EXPECT_EQ(b.mPos.x, 208.0f);
  EXPECT_EQ(b.mPos.y, kFloor + 8.0f);
  EXPECT_EQ(b.mDirection, cActWork::kDirRight);
  EXPECT_EQ(b.mSpeed, 2.0f);
  EXPECT_EQ(b.mLayer, 21);
  EXPECT_STREQ(b.mFileName, "Emv03_01.osb");
  EXPECT_EQ(s->count(cEmWorkS03::kBubbleSound), 3);
  EXPECT_EQ(s->mGuardRequest, 0) << "a player level with its feet never makes it guard";
}

TEST_F(SideEnemiesTest, ThePlayerAboveInFrontRaisesTheGuardDuringABurst) {
  openStage();
  cTestPlayer* p = playerAt({300, kFloor, 0});
  playerCentreAt(p, 260, kFloor + 60);
  auto* s = at(new Rec<cEmWorkS03>, 200, kFloor);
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
  auto* s = at(new Rec<cEmWorkS01>, 170, 72);
  step(1);
  EXPECT_EQ(s->mSurface, cEmWorkS01::kFloor);
  EXPECT_EQ(pos(s).y, 72.0f);
  ASSERT_GT(until([&] { return s->mSurface == cEmWorkS01::kWallMinusX; }, 60), 0);
  EXPECT_EQ(s->mMoveDir, cEmWorkS01::kDown);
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
  rows[6] = std::string(26, '#');
  rows.push_back(std::string(26, '#'));
  stage(rows);
  playerAt({40, 220, 0});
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
  ASSERT_GT(until([&] { return s->isKill() || (s->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0; }, 60), 0);
  EXPECT_LT(pos(s).x, 160.0f) << "the front probe touched it at x 153";
}

TEST_F(SideEnemiesTest, ASurfaceOutsideZeroToThreeIsTheFloorAndAFallEndsBelowTheMap) {
  std::vector<std::string> rows(15, std::string(26, '.'));
  stage(rows);  // no floor at all
  playerAt({40, 220, 0});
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
  EXPECT_NEAR(std::fabs(pos(s).x - x), 48.0f, 1.5f);
  EXPECT_EQ(s->mActionHash, hashName("coActionWait"));
}

// ---- the set kinds ----

TEST_F(SideEnemiesTest, EachSetKindCreatesItsEnemyAtTheEntrysPosition) {
  openStage();
  playerAt({40, 220, 0});
  const QelVec3 where(120, 40, 0);
  struct Case {
    QelWorkBase* (*create)(const QelVec3&, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t);
    uint8_t param;
    float y;
    const char* label;
  };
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
