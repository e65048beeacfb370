#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cPlWork.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// A player whose actions raise a notice bit in a coroutine of the given
// priority every frame while `raise` is set.
struct NoticePlayer : cTestPlayer {
  using cTestPlayer::cTestPlayer;
  bool coRaise(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (raise) {
        mActionNotice->mNoticeFlags |= cPlActionNoticeData::kNoticeShot;
        mActionNotice->mNoticeKind = 7;
      }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  bool raise = true;
};

class PlLandingTest : public PlayerSceneTest {
 protected:
  void TearDown() override {
    PlayerSceneTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Tile rows top first ('#' block); the map is `rows` tiles tall.
  void stage(std::vector<std::string> rows) {
    setupMapCodeTable(false);
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
  }
  // A column of 32 tiles: blocks at the rows (from the bottom) given.
  static std::vector<std::string> column(int height, std::vector<int> blockRows) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(4, '.'));
    for (int r : blockRows) rows[static_cast<size_t>(height - 1 - r)] = "####";
    return rows;
  }
  cTestPlayer* land(const QelVec3& at, bool search, float direction = 1.0f, int32_t view = cActWork::kViewSide) {
    cTestPlayer* p = place(new cTestPlayer(cTestPlayer::kPilot, 1, view), 5);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.searchGround = search;
    info.direction = direction;
    info.actorByte = 6;
    p->findLandingPos(info);
    return p;
  }
  static QelVec3 pos(cWork* w) {
    QelVec3 p;
    w->getPosition(p);
    return p;
  }
};

TEST_F(PlLandingTest, TheSearchStepsDownThroughUpToThreeBlocksToTheGroundBelow) {
  struct Case {
    const char* what;
    std::vector<int> blocks;
    float startY, landedY;
  };
  // Tile row r spans y 16r to 16r + 16.
  for (const Case& c : {Case{"three stacked blocks, no ground", {3, 4, 5}, 88.0f, 88.0f},
                        Case{"three stacked blocks over a floor", {0, 3, 4, 5}, 88.0f, 16.0f},
                        Case{"open air over a floor", {0}, 88.0f, 16.0f},
                        Case{"ground 90 tiles down", {0}, 90 * 16.0f + 8.0f, 16.0f},
                        Case{"ground 110 tiles down is out of reach", {0}, 110 * 16.0f + 8.0f, 110 * 16.0f + 8.0f}}) {
    SCOPED_TRACE(c.what);
    stage(column(120, c.blocks));
    cTestPlayer* p = land({24.0f, c.startY, 3.0f}, true);
    EXPECT_EQ(pos(p), QelVec3(24.0f, c.landedY, 3.0f));
    EXPECT_EQ(p->mPlacedPos, pos(p));
    EXPECT_EQ(p->mObjController.mBasePosition, pos(p));
    p->setKill(true);
    frames(1);
  }
  // Without the search the position is taken as it is.
  cTestPlayer* p = land({24.0f, 88.0f, 0.0f}, false);
  EXPECT_EQ(pos(p), QelVec3(24.0f, 88.0f, 0.0f));
}

TEST_F(PlLandingTest, TheDirectionTurnsASideViewPlayerAndFlipsALinkedScaleOnce) {
  cTestPlayer* p = land({}, false, -1.0f);
  EXPECT_EQ(p->mDirection, cActWork::kDirLeft);
  EXPECT_EQ(p->mObjController.mScale.x, 1.0f);  // no linked scale
  p->setDirection(cActWork::kDirRight);
  p->mLinkFlipScale = true;
  cPlWork::cLandingInfo info;
  info.direction = -1.0f;
  p->findLandingPos(info);
  EXPECT_EQ(p->mDirection, cActWork::kDirLeft);
  EXPECT_EQ(p->mObjController.mScale.x, -1.0f);
  p->findLandingPos(info);  // already facing left
  EXPECT_EQ(p->mObjController.mScale.x, -1.0f);
  info.direction = 0.0f;
  p->findLandingPos(info);
  EXPECT_EQ(p->mDirection, cActWork::kDirRight);
  EXPECT_EQ(p->mObjController.mScale.x, 1.0f);
  // A top-view player keeps its facing.
  cTestPlayer* top = land({}, false, -1.0f, cActWork::kViewTop);
  EXPECT_EQ(top->mDirection, cActWork::kDirRight);
}

TEST_F(PlLandingTest, TheTerrainStateBecomesGroundAndTheTopViewGetsItsOwnGroundState) {
  cTestPlayer* side = land({}, false);
  cTestPlayer* top = land({}, false, 1.0f, cActWork::kViewTop);
  EXPECT_EQ(side->mAdjustControl->mNextState, QelAdjustControl::kGround);
  EXPECT_EQ(top->mAdjustControl->mNextState, QelAdjustControl::kGround);
  ASSERT_NE(top->mAdjustControl->getState(QelAdjustControl::kGround), nullptr);
  EXPECT_EQ(top->mAdjustControl->getState(QelAdjustControl::kGround)->getDTI(),
            cTRV2TopAdjustControlGround::staticDTI());
  const QelAdjustControlState* sideGround = side->mAdjustControl->getState(QelAdjustControl::kGround);
  EXPECT_TRUE(sideGround == nullptr || sideGround->getDTI() != cTRV2TopAdjustControlGround::staticDTI());
}

TEST_F(PlLandingTest, TheActorByteIsTakenUnlessTheFourthByteIsSet) {
  cTestPlayer* p = land({}, false);
  EXPECT_EQ(p->mSpareByte1, 6);
  cTestPlayer* kept = place(new cTestPlayer, 5);
  kept->mSpareByte1 = 2;
  kept->mSpareByte3 = 1;
  cPlWork::cLandingInfo info;
  info.actorByte = 6;
  kept->findLandingPos(info);
  EXPECT_EQ(kept->mSpareByte1, 2);
}

TEST_F(PlLandingTest, NoticesLastFromTheCoroutineThatSetsThemToThePlayersNextFrame) {
  // The reset runs first in bucket 0, ahead of coroutines started there
  // before the landing, so a notice raised at priority 0 or at the actions'
  // priority is seen after the frame and gone one frame after its raiser
  // stops.
  NoticePlayer* acting = place(new NoticePlayer, 5);
  acting->startCoroutine(&NoticePlayer::coRaise, nullptr, 128);
  NoticePlayer* early = place(new NoticePlayer, 5);
  early->startCoroutine(&NoticePlayer::coRaise, nullptr, 0);
  cPlWork::cLandingInfo info;
  acting->findLandingPos(info);
  early->findLandingPos(info);
  frames(2);
  for (NoticePlayer* p : {acting, early}) {
    EXPECT_EQ(p->mActionNotice->mNoticeFlags, cPlActionNoticeData::kNoticeShot);
    EXPECT_EQ(p->mActionNotice->mNoticeKind, 7);
    p->raise = false;
  }
  frames(1);
  for (NoticePlayer* p : {acting, early}) {
    EXPECT_EQ(p->mActionNotice->mNoticeFlags, 0u);
    EXPECT_EQ(p->mActionNotice->mNoticeKind, cPlActionNoticeData::kNoKind);
  }
}

}  // namespace
