#include <cmath>
#include <cstdint>
#include <vector>

#include "game/actor/cSideTerrainMoveControl.h"
#include "tests/game/actor/MoveControlFixture.h"

namespace {

using Crawler = cSideTerrainMoveControl;
using Types = std::vector<int>;

// A solid block with an attribute bit no kind of the table uses.
constexpr uint32_t kPassable = 0x00008000u | 16;

// An owner that asks for turning back at floor edges: every update clears
// the frame's bits, so it sets the bit again each time.
struct TurningCrawler : Crawler {
  bool update(cWork* work) override {
    const bool active = Crawler::update(work);
    mFlags |= kFlagTurnAtEdges;
    return active;
  }
};

// Crawlers with an 8 by 8 box at speed 1.
class SideTerrainMoveControl : public MoveControlTest {
 protected:
  Crawler::SPtr crawl(cActWork* work, bool leftward, float speed = 1.0f, bool turning = false) {
    Crawler::SPtr c(turning ? new TurningCrawler : new Crawler);
    c->startOnFloor(work, speed, leftward);
    work->setMoveControl(c.get());
    return c;
  }
  cActWork* crawler(float x, float y, int32_t ignoreBits = 0) { return spawn({x, y, 0}, 8, 8, ignoreBits); }
  // The types the crawler takes over the frames, each change once.
  Types run(const Crawler& c, uint32_t n, uint32_t* firstChange = nullptr) {
    Types seen{c.mType};
    for (uint32_t i = 1; i <= n; ++i) {
      frames(1);
      if (c.mType != seen.back()) {
        if (firstChange != nullptr && seen.size() == 1) *firstChange = i;
        seen.push_back(c.mType);
      }
    }
    return seen;
  }
};

// A block at x 64 to 112, y 48 to 80, with room around it.
const std::vector<std::string> kFloatingBlock = {
    "................", "................", "................", "....###.........",
    "....###.........", "................", "................", "................",
};

TEST_F(SideTerrainMoveControl, StartOnFloorSnapsOntoTheGround) {
  setTerrain(kFloatingBlock);
  cActWork* w = crawler(80, 100);
  Crawler::SPtr c = crawl(w, true, 1.5f);
  EXPECT_EQ(pos(w).y, 84.0f);
  EXPECT_EQ(c->mType, Crawler::kFloorLeft);
  EXPECT_EQ(c->mPrevType, Crawler::kFloorLeft);
  EXPECT_EQ(c->mFlags, 3u);
  EXPECT_EQ(c->mSpeed, 1.5f);
  EXPECT_TRUE(c->mActive);
  // Created idle: detached, turning allowed, nothing else.
  Crawler fresh;
  EXPECT_EQ(fresh.mType, 0);
  EXPECT_EQ(fresh.mFlags, 1u);
}

TEST_F(SideTerrainMoveControl, CrawlsAllTheWayAroundABlock) {
  setTerrain(kFloatingBlock);
  struct Case {
    bool turning;
    bool canTurn;
    Types types;
  };
  // Turning back needs both 0x10 and 0x1; otherwise the floor's edges wrap
  // down the side, under the block, up the other side and back on top.
  for (const Case& k : {Case{false, true, {2, 7, 9, 4, 2}}, Case{true, true, {2, 3, 2}},
                        Case{true, false, {2, 7, 9, 4, 2}}}) {
    cActWork* w = crawler(72, 84);
    Crawler::SPtr c = crawl(w, false, 1.0f, k.turning);
    if (!k.canTurn) c->mFlags &= ~Crawler::kFlagCanTurn;
    frames(1);
    EXPECT_EQ(run(*c, k.turning && k.canTurn ? 100 : 200), k.types) << "turning " << k.turning << ", can turn " << k.canTurn;
    // Still hugging the block.
    EXPECT_GE(pos(w).x, 54.0f);
    EXPECT_LE(pos(w).x, 122.0f);
    EXPECT_GE(pos(w).y, 42.0f);
    EXPECT_LE(pos(w).y, 86.0f);
    w->setKill(true);
  }
}

TEST_F(SideTerrainMoveControl, WallsAndCeilingsNeverTurnBack) {
  setTerrain(kFloatingBlock);
  // Down the block's right face with turning asked for: it wraps under the
  // block and goes on along its underside.
  cActWork* w = crawler(116, 70);
  Crawler::SPtr c = crawl(w, false, 1.0f, true);
  c->setType(Crawler::kLeftWallDown);
  w->setPosition(116, 70, 0);
  EXPECT_EQ(run(*c, 60), (Types{7, 9}));
}

TEST_F(SideTerrainMoveControl, ClimbsAWallAndTurnsAlongTheCeiling) {
  setTerrain({"################", ".............###", ".............###", ".............###", "################"});
  cActWork* w = crawler(180, 20);
  Crawler::SPtr c = crawl(w, false);
  EXPECT_EQ(run(*c, 80), (Types{2, 4, 9}));
  const float x = pos(w).x;
  frames(5);
  EXPECT_NEAR(pos(w).x, x - 5, 1e-3f);
  EXPECT_NEAR(pos(w).y, 60.0f, 0.01f);  // the box's top against the ceiling at 64
}

TEST_F(SideTerrainMoveControl, RecordsWhetherTheSurfaceIsAPlatform) {
  struct Case {
    char tile;
    bool platform;
  };
  for (const Case& k : {Case{'=', true}, Case{'#', false}}) {
    setTerrain({"................", std::string(16, k.tile)});
    cActWork* w = crawler(80, 30);
    Crawler::SPtr c = crawl(w, false);
    frames(1);
    EXPECT_EQ((c->mFlags & Crawler::kFlagPlatformKind) != 0, k.platform) << k.tile;
    EXPECT_EQ(c->mType, Crawler::kFloorRight) << k.tile;
    w->setKill(true);
  }
}

TEST_F(SideTerrainMoveControl, FailedWrapFallsOrDetaches) {
  // The crawler starts on blocks it passes (x 64 to 112, y 48 to 64), over a
  // floor at y 16: its side is empty at once, and the wrap meets nothing.
  setTerrain({"................", "....ppp.........", "................", "................", "################"},
             {{'p', kPassable}});
  struct Case {
    const char* name;
    bool leftward;
    bool fall;
    Types types;
  };
  for (const Case& k : {Case{"right, falls", false, true, {2, 1, 2}}, Case{"left, falls", true, true, {3, 1, 3}},
                        Case{"right, detaches", false, false, {2, 0}}}) {
    cActWork* w = crawler(88, 70, kPassable & 0xffffff00u);
    Crawler::SPtr c = crawl(w, k.leftward, 2.0f);
    EXPECT_EQ(pos(w).y, 68.0f) << k.name << ": the ground probe sees every tile";
    if (!k.fall) c->mFlags &= ~Crawler::kFlagFallOnLoss;
    EXPECT_EQ(run(*c, 40), k.types) << k.name;
    if (k.fall) {
      EXPECT_EQ(pos(w).y, 20.0f) << k.name << ": on the floor";
      EXPECT_EQ(c->mPrevType, Crawler::kFalling) << k.name;
    } else {
      // Flies on along its last angle, whatever it meets.
      const QelVec3 before = pos(w);
      frames(10);
      EXPECT_NEAR(pos(w).x, before.x + 20, 1e-3f) << k.name;
      EXPECT_EQ(pos(w).y, before.y) << k.name;
      EXPECT_EQ(c->mType, Crawler::kDetached) << k.name;
    }
    w->setKill(true);
  }
}

TEST_F(SideTerrainMoveControl, SamplesTheWorkMayPassCountAsAir) {
  // Blocks to x 128, then blocks carrying a bit the second crawler passes.
  setTerrain({"................", "########pppppppp", "................", "................", "................"},
             {{'p', kPassable}});
  struct Case {
    int32_t ignoreBits;
    Types types;
  };
  for (const Case& k : {Case{0, {2}}, Case{kPassable & 0xffffff00u, {2, 7}}}) {
    cActWork* w = crawler(110, 68, k.ignoreBits);
    Crawler::SPtr c = crawl(w, false);
    EXPECT_EQ(run(*c, 40), k.types) << std::hex << k.ignoreBits;
    w->setKill(true);
  }
}

TEST_F(SideTerrainMoveControl, ASlopeSampleEndsTheSide) {
  struct Case {
    char tile;
    uint32_t change;  // the frame of the first type change, 0 for none
  };
  // The right sample (x + 4) reaches the tile at x 128 after 24 frames; both
  // slope shapes are solid 2 below the tile's top at its left edge.
  for (const Case& k : {Case{'#', 0}, Case{'o', 24}, Case{'A', 24}}) {
    std::string row = "########........";
    row[8] = k.tile;
    setTerrain({"................", "................", row});
    cActWork* w = crawler(100, 20);
    Crawler::SPtr c = crawl(w, false);
    uint32_t change = 0;
    run(*c, 30, &change);
    EXPECT_EQ(change, k.change) << k.tile;
    w->setKill(true);
  }
}

TEST_F(SideTerrainMoveControl, SideSamplesEndFarFromTheOriginAndWithoutAPosition) {
  // Far out a float does not advance by the 8-unit sample step, and a
  // position that is not a number has no range: both walks end.
  setTerrain(kFloatingBlock);
  struct Case {
    QelVec3 at;
    int32_t width;
  };
  for (const Case& k : {Case{{1e9f, 84, 0}, 512}, Case{{NAN, 84, 0}, 8}}) {
    cActWork* w = spawn(k.at, k.width, 8);
    Crawler c;
    c.mType = Crawler::kFloorRight;
    EXPECT_EQ(c.probeSurface(w), 0u) << k.at.x;
    c.mType = Crawler::kRightWallUp;
    EXPECT_EQ(c.probeSurface(w), 0u) << k.at.x;
    w->setKill(true);
  }
}

}  // namespace
