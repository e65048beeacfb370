#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cPshWork.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/actor/MoveControlFixture.h"

namespace {

const HitAttackData kShotAttack = attackOf(3.0f);

// A player shot with one 16-pixel attack rectangle in its own list.
struct ListShot : cPshWork {
  explicit ListShot(int32_t userWord = 0) : cPshWork(0, 0, 0, 0, userWord) {
    mHitParams->mAttackData = &kShotAttack;
    mHitParams->mAttackDataCount = 1;
    mHitRectList.mAttackRects.push_back({0, 0, 16, 16, 0});
  }
};

// An enemy shot whose sprite is a bare sequence of its own; it hits with a
// fixed rectangle handed over after its post process, as sequences do.
struct SeqShot : cEshWork {
  explicit SeqShot(int32_t userWord = 0) : cEshWork(0, 0, 0, 0, userWord) {
    setTerrainHitBox(0, 0, 8, 8, 0);
    mHitParams->mAttackData = &kShotAttack;
    mHitParams->mAttackDataCount = 1;
    rects.mAttackRects.push_back({0, 0, 16, 16, 0});
    startCoroutine(&SeqShot::coRects, nullptr, kPostProcPriority);
  }
  QelObjSeq* getShotObjSeq() override { return hasSeq ? &seq : nullptr; }
  bool coRects(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      rects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Where the sprite is drawn relative to the body.
  float spriteX() const { return seq.mParams.mLocalMatrix[12]; }
  float spriteY() const { return seq.mParams.mLocalMatrix[13]; }
  QelVec3 body() const { return mObjController.mPosition; }
  bool hasOffset() const { return mSeqMatControl->next() != nullptr; }

  QelObjSeq seq;
  bool hasSeq = true;
  cHitRectList rects;
};

// The terrain stops a box a hair short of a tile face.
::testing::AssertionResult near(const QelVec3& a, const QelVec3& b) {
  const float d = std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
  if (d < 0.01f && a.z == b.z) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

bool isMember(int32_t group, QelWorkBase* work) {
  for (QelWorkBase* m : getWorkGroup(group)->members())
    if (m == work) return true;
  return false;
}

class ShotHits : public HitTest {
 protected:
  // The damage entries of the log, in order; an ordinary hit held over
  // later frames is only ignored.
  std::vector<std::string> damages() const {
    std::vector<std::string> out;
    for (const std::string& e : log)
      if (e.find(":damage") != std::string::npos) out.push_back(e);
    return out;
  }
};

TEST_F(ShotHits, EachBaseTakesItsSideItsGroupAndItsTerrainState) {
  struct Case {
    cActWork* shot;
    uint32_t type, hitGroup;
    int32_t group, otherGroup, state;
  };
  cActWork* psh = place(new ListShot(77), 5);
  cActWork* esh = place(new SeqShot(78), 5);
  for (const Case& c : {Case{psh, kWorkKindPlayerShot, 0, cWorkGroup::kPlayerShots, cWorkGroup::kEnemyShots,
                             QelAdjustControl::kFree},
                        Case{esh, kWorkKindEnemyShot, 1, cWorkGroup::kEnemyShots, cWorkGroup::kPlayerShots,
                             QelAdjustControl::kFly}}) {
    EXPECT_EQ(c.shot->getType(), c.type);
    EXPECT_EQ(c.shot->getContextWord(), c.type == kWorkKindPlayerShot ? 77u : 78u) << "the user word";
    EXPECT_EQ(c.shot->mHitParams->mAttackGroup, c.hitGroup);
    EXPECT_EQ(c.shot->mHitParams->mDefenceGroup, c.hitGroup);
    EXPECT_NE(c.shot->mHitFlags & cHitWork::kHitEnable, 0u);
    EXPECT_EQ(c.shot->mAdjustControl->mNextState, c.state);
    EXPECT_TRUE(isMember(c.group, c.shot));
    EXPECT_FALSE(isMember(c.otherGroup, c.shot));
  }
  EXPECT_TRUE(cPshWork::staticDTI()->isAbstract());
  EXPECT_TRUE(cEshWork::staticDTI()->isAbstract());
  EXPECT_STREQ(static_cast<cPshWork*>(psh)->mSeqName.c_str(), "main");

  frames(1);
  EXPECT_EQ(psh->mAdjustControl->mState, QelAdjustControl::kFree);
  EXPECT_EQ(esh->mAdjustControl->mState, QelAdjustControl::kFly);
  // Membership ends with the work, whether it ran in a tree or never did.
  psh->setKill(true);
  esh->setKill(true);
  frames(2);
  EXPECT_TRUE(getWorkGroup(cWorkGroup::kPlayerShots)->members().empty());
  EXPECT_TRUE(getWorkGroup(cWorkGroup::kEnemyShots)->members().empty());
  {
    cPshWork::SPtr loose(new ListShot);
    cEshWork::SPtr looseEnemy(new SeqShot);
    EXPECT_TRUE(isMember(cWorkGroup::kPlayerShots, loose.get()));
  }
  EXPECT_TRUE(getWorkGroup(cWorkGroup::kPlayerShots)->members().empty());
  EXPECT_TRUE(getWorkGroup(cWorkGroup::kEnemyShots)->members().empty());
}

TEST_F(ShotHits, ShotsHitOnlyTheOtherSide) {
  // Player shots share group 0 with the player, enemy shots group 1 with
  // the enemies; the hit pass pairs only the two sides.
  HitActor* enemy = receiver(50, 0, 0);
  HitActor* player = place(new HitActor(&log, "P", 0, 100, 0), 5);
  player->useCharaHitControl(50);
  player->defend(0, 0, 16);
  ListShot* psh = place(new ListShot, 5);
  SeqShot* esh = place(new SeqShot, 5);
  esh->setPosition(100, 0, 0);
  frames(2);
  EXPECT_EQ(damages(), (std::vector<std::string>{"P:damage 3", "R:damage 3"}));
  (void)enemy;

  // Swapped over, each shot overlaps its own side and hits nothing.
  log.clear();
  psh->setPosition(100, 0, 0);
  esh->setPosition(0, 0, 0);
  frames(3);
  EXPECT_TRUE(damages().empty()) << damages().front();
}

TEST_F(ShotHits, TheListIsRegisteredEveryFrameAfterThePostProcessAtTheShotsNode) {
  ListShot* shot = place(new ListShot, 5);
  shot->setPosition(200, 0, 0);
  frames(4);
  // A receiver that turns up later, where the shot has moved to, is hit:
  // the rectangles were handed over again after the post process emptied
  // the sets, and they follow the shot's node.
  receiver(40, -100, 0);
  shot->setPosition(-100, 0, 0);
  frames(2);
  EXPECT_EQ(damages(), (std::vector<std::string>{"R:damage 3"}));
  EXPECT_EQ(shot->mHitParams->mAttackRects.size(), 1u);
}

TEST_F(ShotHits, APlayerShotMirrorsItsSpriteWhenFacingLeftAndDoesNotMoveByItself) {
  ListShot* shot = place(new ListShot, 5);
  EXPECT_TRUE(shot->mLinkFlipScale);
  EXPECT_EQ(shot->mObjController.mScale.x, 1.0f);
  shot->setDirection(cActWork::kDirLeft);
  shot->setTweenVelocity(QelObjController::kPosX, 4.0f, QelObjController::kForever);
  frames(3);
  EXPECT_EQ(shot->mLocalMatrix[0], -1.0f) << "the drawn sprite is mirrored";
  EXPECT_EQ(shot->mObjController.mPosition.x, 0.0f) << "the base adjust only waits";
  shot->setDirection(cActWork::kDirRight);
  frames(1);
  EXPECT_EQ(shot->mLocalMatrix[0], 1.0f);
}

// Terrain-offset spawns on a stage of 16-pixel tiles, drawn top row first;
// the map's row 0 (y 0 to 16) is the last string.
class ShotTerrain : public MoveControlTest {
 protected:
  QelScroll* stage(const std::vector<std::string>& rowsTopFirst) {
    return startStageScroll(qelscroll::terrainMap(rowsTopFirst, terrainLegend()));
  }
  SeqShot* shot() { return place(new SeqShot, 5); }
  static constexpr float kInf = std::numeric_limits<float>::infinity();
};

// 16 columns; column 8 (x 128 to 144) is a wall, and the column test runs
// through column 9 (x 144 to 160).
std::vector<std::string> wallBehind(int col9SolidRow, int col10SolidRow = -1) {
  std::vector<std::string> rows(16, "........#.......");
  auto put = [&](int row, int column) {
    if (row >= 0) rows[15 - row][column] = '#';
  };
  put(col9SolidRow, 9);
  put(col10SolidRow, 10);
  return rows;
}

TEST_F(ShotTerrain, AShellAimedIntoAWallStopsAtTheFaceAndFollowsItsSpriteOnceTheColumnIsClear) {
  std::vector<std::string> rows(16, "........########");
  QelScroll* scroll = stage(rows);
  SeqShot* s = shot();
  s->spawnWithTerrainOffset(110, 40, 0, 150, 40);
  EXPECT_TRUE(near(s->body(), QelVec3(124, 40, 0))) << "the box's right edge on the wall face";
  frames(1);
  EXPECT_EQ(s->spriteX(), 26.0f) << "the sprite shows at the target";
  EXPECT_EQ(s->spriteY(), 0.0f);
  ASSERT_TRUE(s->hasOffset());
  frames(5);
  EXPECT_TRUE(near(s->body(), QelVec3(124, 40, 0)));

  // Open the tiles of column 9 that the column from the body's lower edge
  // (36) to 5 pixels above the sprite's top (49) passes: rows 2 and 3.
  for (int32_t row : {2, 3}) scroll->setTile(0, 9, row, 0);
  ASSERT_FALSE(s->isSolidAt({150, 40, 0}));
  frames(1);
  EXPECT_TRUE(near(s->body(), QelVec3(150, 40, 0)));
  EXPECT_FALSE(s->hasOffset()) << "the offset left the chain";
  EXPECT_EQ(s->spriteX(), 0.0f);
  frames(3);
  EXPECT_TRUE(near(s->body(), QelVec3(150, 40, 0))) << "the shot stays where it landed";
}

TEST_F(ShotTerrain, TheColumnIsTestedAtBothSideEdgesFromTheLowerEdgeToFivePixelsBeyond) {
  // Body stopped at (124, 40) with an 8 by 8 box; the column samples y 36,
  // 44 and 49 at the box edges around the target.
  struct Case {
    float targetX;
    int col9Row, col10Row;
    bool clear;
  };
  const Case cases[] = {
      {150, -1, -1, true},  // nothing in the way
      {150, 1, -1, true},   // below the body's lower edge
      {150, 2, -1, false},  // through the box
      {150, 3, -1, false},  // the 5 pixels beyond (49)
      {150, 4, -1, true},   // above them
      {152, -1, 2, true},   // edges 148 and 156 both in column 9
      {156, -1, 2, false},  // the right edge (160) in column 10
      {155, -1, 2, true},   // the right edge (159) still in column 9
      {158, 2, -1, false},  // the left edge (154) in column 9, the right in 10
  };
  for (const Case& c : cases) {
    stage(wallBehind(c.col9Row, c.col10Row));
    SeqShot* s = shot();
    s->spawnWithTerrainOffset(110, 40, 0, c.targetX, 40);
    frames(1);
    EXPECT_NEAR(s->body().x, c.clear ? c.targetX : 124.0f, 0.01f) << c.targetX << " " << c.col9Row << " " << c.col10Row;
    EXPECT_EQ(s->hasOffset(), !c.clear);
    s->setKill(true);
  }
}

TEST_F(ShotTerrain, TheColumnIsWalkedInEightPixelSteps) {
  // A ceiling (row 4, y 64 to 80) over column 2 stops the body at y 60; the
  // target is 60 pixels above. The column then runs from 56 to 129 in steps
  // 56, 64, ..., 128 and 129.
  std::vector<std::string> rows(16, "................");
  rows[15 - 4][2] = '#';
  QelScroll* scroll = stage(rows);
  SeqShot* s = shot();
  s->spawnWithTerrainOffset(40, 56, 0, 40, 120);
  EXPECT_TRUE(near(s->body(), QelVec3(40, 60, 0)));
  frames(2);
  ASSERT_TRUE(s->hasOffset());
  EXPECT_EQ(s->spriteY(), 60.0f);
  scroll->setTile(0, 2, 4, 0);

  // A thin solid body between two samples (y 65 to 71) is missed; one that
  // reaches the next sample (y 65 to 73) is not.
  struct Blocker : cActWork {};
  cActWork* thin = place(new Blocker, 4);
  thin->setPosition(40, 68, 0);
  thin->mAdjustControl->createObjAdjust(nullptr, {40, 68, 32, 6}, 16, {});
  cActWork* thick = place(new Blocker, 4);
  thick->setPosition(40, 69, 0);
  thick->mAdjustControl->createObjAdjust(nullptr, {40, 69, 32, 8}, 16, {});
  frames(1);
  ASSERT_TRUE(s->isSolidAt({40, 72, 0}));
  ASSERT_TRUE(s->hasOffset()) << "the thick body blocks the sample at 72";
  thick->setKill(true);
  frames(2);
  ASSERT_TRUE(s->isSolidAt({40, 66, 0}));
  EXPECT_TRUE(near(s->body(), QelVec3(40, 120, 0))) << "the thin body lies between 64 and 72";
}

TEST_F(ShotTerrain, ARemainderUnderAPixelStartsNothing) {
  // A wall at column 8 and a ceiling over column 7 at row 4 stop the body at
  // (124, 60).
  std::vector<std::string> rows(16, "........#.......");
  rows[15 - 4][7] = '#';
  stage(rows);
  struct Case {
    float tx, ty;
    bool offset;
  };
  for (const Case& c : {Case{124.9f, 60.9f, false}, Case{125.0f, 60.0f, true}, Case{124.0f, 61.0f, true},
                        Case{124.5f, 61.5f, true}}) {
    SeqShot* s = shot();
    s->spawnWithTerrainOffset(110, 56, 0, c.tx, c.ty);
    EXPECT_TRUE(near(s->body(), QelVec3(124, 60, 0)));
    frames(1);
    EXPECT_EQ(s->hasOffset(), c.offset) << c.tx << ", " << c.ty;
    s->setKill(true);
  }
}

TEST_F(ShotTerrain, WithoutASequenceOrWhenStoppedTheOffsetEnds) {
  stage(std::vector<std::string>(16, "........########"));
  SeqShot* bare = shot();
  bare->hasSeq = false;
  bare->spawnWithTerrainOffset(110, 40, 0, 150, 40);
  SeqShot* stopped = shot();
  stopped->spawnWithTerrainOffset(110, 40, 0, 150, 40);
  frames(1);
  EXPECT_FALSE(bare->hasOffset());
  EXPECT_TRUE(near(bare->body(), QelVec3(124, 40, 0))) << "the body does not jump to the target";
  ASSERT_TRUE(stopped->hasOffset());
  stopped->stopCoroutines(cActWork::kMainPriority);
  EXPECT_FALSE(stopped->hasOffset());
  EXPECT_EQ(stopped->spriteX(), 0.0f) << "the sprite is back on the body";
  EXPECT_TRUE(near(stopped->body(), QelVec3(124, 40, 0)));
}

TEST_F(ShotTerrain, TheColumnWalkEndsForAnyPositionAndOffset) {
  stage(std::vector<std::string>(16, "................"));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    QelVec3 position, offset;
    bool walked;
  };
  const Case cases[] = {
      // Edges that are not finite: nothing to walk, the body stays.
      {{nan, 40, 0}, {20, 0, 0}, false},
      {{40, nan, 0}, {0, 20, 0}, false},
      {{40, 40, 0}, {kInf, 0, 0}, false},
      {{40, 40, 0}, {0, kInf, 0}, false},
      {{40, 40, 0}, {0, -kInf, 0}, false},
      // Taller than any stage.
      {{40, 40, 0}, {0, 1e30f, 0}, false},
      // Far out, where adding 8 to a float changes nothing, and farther.
      {{40, 1e9f, 0}, {0, 500, 0}, true},
      {{40, 3e38f, 0}, {0, 500, 0}, true},
      // An ordinary long way up through nothing.
      {{40, 40, 0}, {0, 1000, 0}, true},
  };
  for (const Case& c : cases) {
    SeqShot* s = shot();
    s->setPosition(c.position.x, c.position.y, c.position.z);
    s->startCoroutine(&cEshWork::coSeqTerrainOffsetReturn,
                      new cEshWork::QelCoArgscoSeqTerrainOffsetReturn(c.offset), cActWork::kMainPriority);
    frames(2);
    EXPECT_EQ(s->hasOffset(), !c.walked) << c.position.y << " " << c.offset.x << " " << c.offset.y;
    if (c.walked) {
      EXPECT_EQ(s->body().y, c.position.y + c.offset.y) << c.position.y;
    }
    s->setKill(true);
  }
}

}  // namespace
