#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/flow/cDispSortManager.h"
#include "tests/game/actor/ActActors.h"

namespace {

using Effect = cEffBrokenPiece02;

constexpr uint32_t kOneWay = 0x80000000u | 16;  // kind 0
constexpr uint32_t kSinkFloor = 0x00100000u;    // kind 10, no shape
const uint32_t kParts[] = {hashName("P0"), hashName("P1"), hashName("P2"), hashName("P3")};

// Debris of "Debris.osb" with four parts over a stage drawn by the test; the
// view shows the map from its origin.
class EffBrokenPieceTest : public ActTest {
 protected:
  void SetUp() override {
    ActTest::SetUp();
    setupMapCodeTable(false);
    addPackage("Debris.osb", movingPackage({"P0", "P1", "P2", "P3"}));
  }
  void TearDown() override {
    ActTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Rows top first, 16 pixels each, the last row at y 0 to 16.
  void stage(const std::vector<std::string>& rows) {
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}, {'=', kOneWay}, {'s', kSinkFloor}}));
  }
  // `count` pieces of `parts` parts at the position, aimed along +x.
  static Effect::cCreateInfo block(int32_t count, int32_t parts, const QelVec3& at = {100.0f, 60.0f, 0.0f}) {
    Effect::cCreateInfo info;
    info.set(0, at.x, at.y, at.z, 1.0f, 0.0f, 0.0f, count, "Debris.osb", parts, kParts, 8.0f, 0.3f, 0.5f);
    return info;
  }
  // One piece that starts exactly at the position and flies along the
  // direction at the speed.
  static Effect::cCreateInfo single(const QelVec3& at, const QelVec3& dir, float speed) {
    Effect::cCreateInfo info = block(1, 1, at);
    info.direction = dir;
    info.speed = speed;
    info.angleSpread = 0.0f;
    info.speedVariation = 0.0f;
    info.spreadX = info.spreadY = 0.0f;
    return info;
  }
  Effect::SPtr make(const Effect::cCreateInfo& info) {
    Effect::SPtr e(Effect::create(info));
    return e;
  }
  static int partOf(const Effect::cPiece& piece) {
    QelObjSeq* seq = piece.seq.get();
    if (seq == nullptr) return -1;
    for (int i = 0; i < 4; ++i)
      if (seq->trackHash() == kParts[i]) return i;
    return -1;
  }
  static std::vector<int> partsOf(const Effect& e) {
    std::vector<int> out;
    for (const Effect::cPiece& p : e.mPieces) out.push_back(partOf(p));
    return out;
  }
  static QelVec3 worldOf(const Effect& e, const Effect::cPiece& p) { return e.mObjController.mPosition + p.offset; }
  static bool ended(const Effect& e) { return e.getParent() == nullptr; }
};

TEST_F(EffBrokenPieceTest, PiecesTakeWholeRoundsOfPartsThenRandomPartsWithoutRepeats) {
  // Many effects, so the random draws take many values.
  for (int run = 0; run < 24; ++run) {
    Effect::cCreateInfo info = block(5, 2);
    Effect::SPtr distinct = make(info);
    ASSERT_TRUE(distinct);
    const std::vector<int> a = partsOf(*distinct);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + 4), (std::vector<int>{0, 1, 0, 1})) << "run " << run;
    EXPECT_TRUE(a[4] == 0 || a[4] == 1) << "run " << run;

    info.distinctParts = false;
    Effect::SPtr mixed = make(info);
    const std::vector<int> b = partsOf(*mixed);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], 0) << "run " << run;
    EXPECT_EQ(b[1], 1) << "run " << run;
    EXPECT_NE(b[2], b[3]) << "run " << run << ": a random round uses both parts before repeating";
    EXPECT_TRUE(b[4] == 0 || b[4] == 1) << "run " << run;

    Effect::SPtr few = make(block(3, 4));
    const std::vector<int> c = partsOf(*few);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], 0) << "run " << run;
    EXPECT_NE(c[1], c[2]) << "run " << run;
    EXPECT_GE(std::min(c[1], c[2]), 0) << "run " << run;
  }
}

TEST_F(EffBrokenPieceTest, ABlockWithoutAFileOrWithoutPartsForItsPiecesCreatesNothing) {
  struct Case {
    const char* what;
    Effect::cCreateInfo info;
  };
  Effect::cCreateInfo noHashes = block(3, 2);
  noHashes.partHashes = nullptr;
  Effect::cCreateInfo noFile = block(3, 2);
  noFile.spriteFile = nullptr;
  // Pieces with no part at all: no round of parts could ever end.
  Effect::cCreateInfo noParts = block(3, 0);
  Effect::cCreateInfo noPartsNotDistinct = noParts;
  noPartsNotDistinct.distinctParts = false;
  const size_t before = mScene->context().layerTask(8)->getChildren().size();
  for (const Case& c : {Case{"no part hashes", noHashes}, Case{"no sprite file", noFile},
                        Case{"pieces with part count 0", noParts},
                        Case{"pieces with part count 0, parts not distinct", noPartsNotDistinct}}) {
    EXPECT_EQ(Effect::create(c.info), nullptr) << c.what;
  }
  EXPECT_EQ(mScene->context().layerTask(8)->getChildren().size(), before);
  // With no pieces there is nothing to show a part: made, over at once.
  Effect::SPtr empty = make(block(0, 0));
  ASSERT_TRUE(empty);
  frames(2);
  EXPECT_TRUE(ended(*empty));
}

TEST_F(EffBrokenPieceTest, AnEffectOnLayer8TakesTheBlocksSettings) {
  Effect::cCreateInfo info = block(2, 2, {120.0f, 70.0f, 0.0f});
  info.userWord = 77;
  info.layer = 12;
  info.randomFlipX = info.randomFlipY = false;
  info.scale = {2.0f, 3.0f, 1.0f};
  const Effect::cBox boxes[] = {{0, 0, 4, 6}, {0, 0, 8, 2}};
  info.boxes = boxes;
  Effect::SPtr e = make(info);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->getContextWord(), 77u);
  EXPECT_EQ(e->mLayerIndex, 8);
  EXPECT_EQ(e->getParent(), mScene->context().layerTask(8));
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(120.0f, 70.0f, 0.0f));
  EXPECT_EQ(e->mAccel, QelVec3(0.0f, -0.375f, 0.0f));
  EXPECT_EQ(e->mOffScreenMargin, 32.0f);
  EXPECT_EQ(e->mMotionMode, Effect::kMotionBounce);
  EXPECT_TRUE(e->mBlockSolid);
  for (size_t i = 0; i < 2; ++i) {
    const Effect::cPiece& p = e->mPieces[i];
    ASSERT_NE(p.seq.get(), nullptr);
    EXPECT_EQ(p.seq->layer(), 12);
    EXPECT_EQ(p.seq->getParent(), e.get());
    EXPECT_EQ(p.scale, QelVec3(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(p.box.width, boxes[i].width);
    EXPECT_EQ(p.box.height, boxes[i].height);
    // Around +x, within the angle spread; the speed is the lowest, 6, give
    // or take the spread of 2 (negated for a random subset).
    const float speed = p.velocity.length();
    EXPECT_GE(speed, 4.0f - 1e-4f);
    EXPECT_LE(speed, 8.0f + 1e-4f);
    EXPECT_LE(std::fabs(std::atan2(p.velocity.y, p.velocity.x)), 0.3f * 1.5707964f + 1e-5f);
    EXPECT_LE(std::fabs(p.offset.x), 4.0f);
    EXPECT_LE(std::fabs(p.offset.y), 4.0f);
  }
  // Random flips replace the scale's sign and size.
  info.randomFlipX = info.randomFlipY = true;
  std::set<float> flips;
  for (int run = 0; run < 8; ++run) {
    Effect::SPtr f = make(info);
    for (const Effect::cPiece& p : f->mPieces) {
      EXPECT_EQ(std::fabs(p.scale.x), 1.0f);
      EXPECT_EQ(std::fabs(p.scale.y), 1.0f);
      flips.insert(p.scale.x);
    }
  }
  EXPECT_EQ(flips.size(), 2u);
  // A piece's node is drawn at its offset with its scale.
  frames(1);
  const Effect::cPiece& p = e->mPieces[0];
  const float* m = p.seq->mParams.mLocalMatrix.values();
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[5], 3.0f);
  EXPECT_FLOAT_EQ(m[12], p.offset.x);
  EXPECT_FLOAT_EQ(m[13], p.offset.y);
}

TEST_F(EffBrokenPieceTest, RandomSubsetsAreTheOnlyPieceForOneAndOneToThreeOfFour) {
  // Each start value is negated for the members of a fresh subset: with one
  // piece every value is, so the offsets are never positive and the speed
  // never above the lowest.
  Effect::cCreateInfo info = block(1, 1);
  info.speedVariation = 1.0f;  // speeds 4 to 8 around the direction
  info.angleSpread = 0.0f;
  for (int run = 0; run < 16; ++run) {
    Effect::SPtr e = make(info);
    const Effect::cPiece& p = e->mPieces[0];
    EXPECT_LE(p.offset.x, 0.0f) << "run " << run;
    EXPECT_LE(p.offset.y, 0.0f) << "run " << run;
    EXPECT_LE(p.velocity.x, 4.0f + 1e-5f) << "run " << run;
    EXPECT_GE(p.velocity.x, 0.0f) << "run " << run;
  }
  // Four pieces: the negative x offsets are one, two or three, and each
  // size shows up.
  std::set<int> sizes;
  for (int run = 0; run < 40; ++run) {
    Effect::SPtr e = make(block(4, 1));
    int negative = 0;
    for (const Effect::cPiece& p : e->mPieces) negative += p.offset.x < 0.0f ? 1 : 0;
    EXPECT_GE(negative, 1) << "run " << run;
    EXPECT_LE(negative, 3) << "run " << run;
    sizes.insert(negative);
  }
  EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

TEST_F(EffBrokenPieceTest, LifetimesEndInTheBlinkOutThroughTheColourCycle) {
  struct Case {
    const char* what;
    float lifetime;
    int32_t mode;
    uint32_t runningFrames;  // frames before the blink starts
  };
  const Case cases[] = {
      {"default in mode 2", -1.0f, Effect::kMotionFreeLong, 60},
      {"default in mode 0", -1.0f, Effect::kMotionFree, 20},
      {"default in mode 1", -1.0f, Effect::kMotionBounce, 20},
      {"no lifetime", 0.0f, Effect::kMotionFree, 0},
  };
  stage({std::string(32, '.')});
  for (const Case& c : cases) {
    // Pieces that stay where they are, on screen.
    Effect::cCreateInfo info = single({100.0f, 60.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
    info.accel = {0.0f, 0.0f, 0.0f};
    info.lifetime = c.lifetime;
    info.motionMode = c.mode;
    Effect::SPtr e = make(info);
    if (c.runningFrames > 0) {
      frames(c.runningFrames - 1);
      EXPECT_EQ(e->mPhase, 0) << c.what;
      EXPECT_EQ(e->QelObjParams::mLocalColor[3], 1.0f) << c.what;
    }
    frames(1);
    EXPECT_EQ(e->mPhase, 1) << c.what;
    // The alpha blinks between 0 and 1 for 20 frames, then the effect is
    // over and its pieces with it.
    QelTWeakPointer<QelObjSeq> seq;
    seq = e->mPieces[0].seq.get();
    float low = 1.0f;
    for (int f = 0; f < 20; ++f) {
      EXPECT_FALSE(ended(*e)) << c.what << ", blink frame " << f;
      low = std::min(low, e->QelObjParams::mLocalColor[3]);
      frames(1);
    }
    EXPECT_LT(low, 0.1f) << c.what;
    frames(2);
    EXPECT_TRUE(ended(*e)) << c.what;
    EXPECT_TRUE(e->mPieces.empty()) << c.what;
    e.reset();
    EXPECT_EQ(seq.get(), nullptr) << c.what << ": the pieces went with the effect";
  }
}

TEST_F(EffBrokenPieceTest, PiecesOffTheScreenLeaveAndTheLastOneEndsTheEffect) {
  stage({std::string(32, '.')});
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  ASSERT_EQ(scenes->getOffScreenDistance({100.0f, 60.0f, 0.0f}), 0.0f) << "the test expects the point on screen";
  // A fast piece and a still one: the fast one leaves alone.
  Effect::cCreateInfo info = single({100.0f, 60.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
  info.accel = {0.0f, 0.0f, 0.0f};
  info.lifetime = 1000.0f;
  info.motionMode = Effect::kMotionFree;
  info.count = 2;
  Effect::SPtr e = make(info);
  e->mPieces[1].velocity = {24.0f, 0.0f, 0.0f};
  QelObjSeq::SPtr still(e->mPieces[0].seq.get()), fast(e->mPieces[1].seq.get());
  uint32_t n = 0;
  float lastSeen = 0.0f;
  while (e->mPieces.size() == 2 && n++ < 100) {
    lastSeen = scenes->getOffScreenDistance(worldOf(*e, e->mPieces[1]));
    frames(1);
  }
  ASSERT_EQ(e->mPieces.size(), 1u);
  // It left once it was more than the margin of 32 out, not before.
  EXPECT_LE(lastSeen, 32.0f);
  EXPECT_GT(lastSeen, 32.0f - 24.0f);
  EXPECT_EQ(e->mPieces[0].seq.get(), still.get());
  frames(1);
  EXPECT_EQ(fast->getParent(), nullptr) << "the piece's sequence was ended";
  EXPECT_FALSE(ended(*e));
  // The other piece goes too, and the effect with it, long before its lifetime.
  e->mPieces[0].velocity = {0.0f, -24.0f, 0.0f};
  frames(20);
  EXPECT_TRUE(ended(*e));
  EXPECT_EQ(e->mPhase, 0);
}

TEST_F(EffBrokenPieceTest, ZeroSizeBoxesBounceOnBlocksAndPassOneWayTilesUpward) {
  // Floor row y 0-16; a one-way row at y 64-80; a ceiling at y 160-176 over
  // x 192-224 and a wall at x 288-304 from y 16 up.
  std::vector<std::string> rows(15, std::string(32, '.'));
  rows[14] = std::string(32, '#');
  rows[10] = std::string(32, '=');
  rows[4].replace(12, 2, "##");
  for (int r = 0; r < 14; ++r) rows[static_cast<size_t>(r)][18] = '#';
  stage(rows);
  struct Trace {
    float minY = 1e9f, maxY = -1e9f;
    std::vector<QelVec3> velocities;
  };
  auto run = [&](const QelVec3& at, const QelVec3& dir, float speed, QelVec3 accel, uint32_t n) {
    Effect::cCreateInfo info = single(at, dir, speed);
    info.accel = accel;
    info.lifetime = 1000.0f;
    Effect::SPtr e = make(info);
    Trace t;
    for (uint32_t f = 0; f < n && !e->mPieces.empty(); ++f) {
      frames(1);
      if (e->mPieces.empty()) break;
      const QelVec3 w = worldOf(*e, e->mPieces[0]);
      t.minY = std::min(t.minY, w.y);
      t.maxY = std::max(t.maxY, w.y);
      t.velocities.push_back(e->mPieces[0].velocity);
    }
    e->setKill(true);
    return t;
  };
  const QelVec3 gravity{0.0f, -0.375f, 0.0f};
  // Toward -y onto the floor: it turns up short of it, at 30 to 60 percent
  // of its speed.
  {
    Trace t = run({40.0f, 40.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 8.0f, gravity, 6);
    EXPECT_GE(t.minY, 16.0f);
    auto up = std::find_if(t.velocities.begin(), t.velocities.end(), [](const QelVec3& v) { return v.y > 0.0f; });
    ASSERT_NE(up, t.velocities.end()) << "no bounce";
    ASSERT_NE(up, t.velocities.begin());
    const float before = std::fabs((up - 1)->y - 0.375f);
    EXPECT_GE(up->y, 0.3f * before - 1e-3f);
    EXPECT_LE(up->y, 0.6f * before + 1e-3f);
  }
  // Toward +y under the ceiling: the vertical velocity is reversed, its size kept.
  {
    Trace t = run({208.0f, 140.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 8.0f, {0.0f, 0.0f, 0.0f}, 4);
    EXPECT_LT(t.maxY, 160.0f);
    ASSERT_GE(t.velocities.size(), 3u);
    EXPECT_FLOAT_EQ(t.velocities[0].y, 8.0f);
    EXPECT_FLOAT_EQ(t.velocities.back().y, -8.0f);
  }
  // Toward +x into the wall: reversed.
  {
    Trace t = run({270.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 8.0f, {0.0f, 0.0f, 0.0f}, 4);
    ASSERT_GE(t.velocities.size(), 3u);
    EXPECT_FLOAT_EQ(t.velocities.back().x, -8.0f);
  }
  // Up through the one-way row, then down onto it from above: it passes
  // going up and bounces on its top coming down.
  {
    Trace t = run({40.0f, 30.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 8.0f, gravity, 40);
    EXPECT_GT(t.maxY, 80.0f) << "passed upward";
    auto firstDown = std::find_if(t.velocities.begin(), t.velocities.end(), [](const QelVec3& v) { return v.y < 0; });
    ASSERT_NE(firstDown, t.velocities.end());
    auto bounced = std::find_if(firstDown, t.velocities.end(), [](const QelVec3& v) { return v.y > 0; });
    EXPECT_NE(bounced, t.velocities.end()) << "bounced on the top of the one-way row";
  }
  // Starting inside the one-way row moving down: it falls through.
  {
    Trace t = run({40.0f, 72.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, {0.0f, 0.0f, 0.0f}, 6);
    EXPECT_LT(t.minY, 60.0f);
    for (const QelVec3& v : t.velocities) EXPECT_LT(v.y, 0.0f);
  }
}

TEST_F(EffBrokenPieceTest, AboveTheCollisionCeilingPiecesFallThroughBlocks) {
  std::vector<std::string> rows(4, std::string(32, '.'));
  rows[3] = std::string(32, '#');
  stage(rows);
  Effect::cCreateInfo info = single({40.0f, 40.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 8.0f);
  info.collisionCeiling = 20.0f;  // the floor is tested from below 20 only
  info.lifetime = 1000.0f;
  Effect::SPtr e = make(info);
  frames(3);
  ASSERT_FALSE(e->mPieces.empty());
  EXPECT_LT(worldOf(*e, e->mPieces[0]).y, 16.0f);
}

// Top-view throws: the ground plane with bounces of the height.
TEST_F(EffBrokenPieceTest, AThrownPieceStopsBouncingAtTheThirdContactAndSinksOnKind10) {
  // Tile column 10 (x 160-176) of every row is solid; x 224 to 256 sinks.
  std::vector<std::string> rows(15, std::string(32, '.'));
  for (std::string& r : rows) {
    r[10] = '#';
    r.replace(14, 2, "ss");
  }
  stage(rows);
  Effect::cCreateInfo info = single({100.0f, 60.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
  info.motionMode = Effect::kMotionTopThrow;
  info.liftSpeed = 3.0f;
  info.accel = {0.0f, -0.375f, 0.0f};
  info.lifetime = 1000.0f;
  Effect::SPtr e = make(info);
  Effect::cPiece* p = &e->mPieces[0];
  EXPECT_EQ(p->liftSpeed0, 3.0f);
  std::vector<float> vxAtContact;
  int32_t bounces = 0;
  for (int f = 0; f < 200 && p->bounceCount < 3; ++f) {
    frames(1);
    p = &e->mPieces[0];
    if (p->bounceCount != bounces) {
      bounces = p->bounceCount;
      EXPECT_GE(p->height, 0.0f) << "bounce " << bounces;
      // Each contact halves the ground speed and lowers the relaunch.
      vxAtContact.push_back(p->velocity.x);
      if (bounces < 3) {
        EXPECT_FLOAT_EQ(p->liftSpeed, (1.0f - bounces / 3.0f) * 3.0f) << "bounce " << bounces;
      }
    }
    // The piece is drawn over its ground point at its height.
    EXPECT_FLOAT_EQ(p->offset.y, p->ground.y + p->height);
  }
  ASSERT_EQ(p->bounceCount, 3);
  ASSERT_EQ(vxAtContact.size(), 3u);
  EXPECT_FLOAT_EQ(vxAtContact[1], vxAtContact[0] * 0.5f);
  EXPECT_EQ(p->height, 0.0f);
  EXPECT_EQ(p->liftSpeed, 0.0f);
  // From then on it stays on the ground, its animation stopped, its speed
  // halved every frame.
  const float vx = p->velocity.x;
  frames(1);
  p = &e->mPieces[0];
  EXPECT_EQ(p->height, 0.0f);
  EXPECT_EQ(p->bounceCount, 3);
  EXPECT_FLOAT_EQ(p->velocity.x, vx * 0.5f);
  EXPECT_EQ(p->seq->mParams.mLocalTimeScale, 0.0f);
  EXPECT_EQ(p->sinking, 0);

  // Thrown fast toward the solid column: the ground step stops short of
  // its face and turns back.
  Effect::cCreateInfo wall = info;
  wall.position = {150.0f, 60.0f, 0.0f};
  wall.speed = 12.0f;
  Effect::SPtr w = make(wall);
  frames(1);
  const Effect::cPiece& q = w->mPieces[0];
  EXPECT_FLOAT_EQ(w->mObjController.mPosition.x + q.ground.x, 159.0f);
  EXPECT_LT(q.velocity.x, 0.0f);

  // Landing on the sinking floor: the piece sinks, fades and disappears.
  Effect::cCreateInfo sinkInfo = info;
  sinkInfo.position = {236.0f, 60.0f, 0.0f};
  sinkInfo.speed = 0.0f;
  Effect::SPtr s = make(sinkInfo);
  QelObjSeq::SPtr seq(s->mPieces[0].seq.get());
  int f = 0;
  while (s->mPieces[0].sinking == 0 && f++ < 100) frames(1);
  ASSERT_EQ(s->mPieces[0].sinking, 1) << "it never sank";
  EXPECT_EQ(s->mPieces[0].bounceCount, 1) << "the first contact already sinks";
  frames(1);
  EXPECT_EQ(seq->layer(), Effect::kSinkDrawLayer);
  const float y0 = s->mPieces[0].offset.y;
  frames(10);
  const Effect::cPiece& r = s->mPieces[0];
  EXPECT_LT(r.scale.x, 1.0f);
  EXPECT_GT(r.scale.x, 0.0f);
  EXPECT_EQ(r.scale.x, seq->mParams.mLocalColor[0]);
  EXPECT_LT(r.offset.y, y0);
  frames(25);
  EXPECT_EQ(seq->mParams.mVisible, 0);
  EXPECT_EQ(s->mPieces[0].sinkStep, 2);
}

}  // namespace
