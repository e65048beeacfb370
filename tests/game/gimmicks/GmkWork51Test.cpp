// Gimmick 51: the push area's packed size and strengths, the inclusive
// edges, the step every work inside gets (zero strengths included) through
// its terrain, walls that stop it, and the marker that wraps only along a
// pushed axis.
#include <gtest/gtest.h>

#include "game/gimmicks/cGmkWork51.h"
#include "tests/game/gimmicks/TopGimmickFixture.h"

namespace {

class GmkWork51Test : public TopGimmickTest {
 protected:
  cGmkWork51* area(int32_t strength, uint32_t packed, const QelVec3& at = {200, 120, 0}) {
    cGmkWork51* g = gimmick(new cGmkWork51(strength, static_cast<int32_t>(packed), 0, 0, 0), at);
    frames(1);
    return g;
  }
  static uint32_t pack(uint32_t w, uint32_t h, uint32_t sx, uint32_t xdir, uint32_t sy, uint32_t ydir) {
    return w | h << 8 | sx << 16 | xdir << 20 | sy << 24 | ydir << 28;
  }
  cTestPlayer* walker(float x, float y) {
    cTestPlayer* p = topPlayer({x, y, 0});
    p->setTerrainMode(QelAdjustControl::kGround);
    getWorkGroup(cWorkGroup::kPlayers)->add(p);
    return p;
  }
};

TEST_F(GmkWork51Test, ThePackedParametersGiveTheAreaAndThePush) {
  topStage();
  struct Case {
    int32_t strength;
    uint32_t packed;
    float width, height, pushX, pushY;
  };
  const Case cases[] = {
      {1, pack(2, 1, 15, 1, 0, 0), 32, 16, -8, 0},
      {0, pack(0, 0, 15, 0, 15, 0), 16, 16, 4, 4},      // 0 cells count as one; strength 0 gives 4.0
      {1, pack(4, 3, 3, 8, 6, 15), 64, 48, -1.6f, -3.2f}, // any direction bits reverse
      {2, pack(1, 1, 0, 0, 0, 0), 16, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    cGmkWork51* g = area(c.strength, c.packed);
    EXPECT_EQ(g->mWidth, c.width);
    EXPECT_EQ(g->mHeight, c.height);
    EXPECT_EQ(g->mHalfWidth, c.width / 2);
    EXPECT_EQ(g->mHalfHeight, c.height / 2);
    EXPECT_FLOAT_EQ(g->mPushX, c.pushX);
    EXPECT_FLOAT_EQ(g->mPushY, c.pushY);
    g->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork51Test, WorksInsideOrOnTheEdgeArePushedEachFrame) {
  topStage();
  area(1, pack(2, 1, 15, 1, 0, 0));
  struct Case {
    float x, y;
    bool pushed;
  };
  for (const Case& c : {Case{200, 120, true}, Case{216, 120, true}, Case{184, 128, true}, Case{216.5f, 120, false},
                        Case{200, 128.5f, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    cTestPlayer* p = walker(c.x, c.y);
    frames(1);
    EXPECT_FLOAT_EQ(p->mObjController.mPosition.x, c.pushed ? c.x - 8.0f : c.x);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork51Test, ZeroStrengthsStillStepTheTerrainOnce) {
  topStage();
  cGmkWork51* g = area(0, pack(2, 2, 0, 0, 0, 0));
  cTestPlayer* p = walker(200, 120);
  frames(1);
  p->mObjController.mMoveDelta = QelVec3(5, 5, 0);
  g->pushWorks();
  EXPECT_EQ(p->mObjController.mMoveDelta.x, 0.0f) << "the zero step replaced the delta";
  EXPECT_EQ(p->mObjController.mMoveDelta.y, 0.0f);
  EXPECT_EQ(p->mObjController.mPosition.x, 200.0f);
}

TEST_F(GmkWork51Test, AWallStopsThePush) {
  std::vector<std::string> rows(15, std::string(26, '.'));
  for (std::string& r : rows) r[15] = '#';
  topStage(rows);
  area(1, pack(8, 2, 15, 0, 0, 0), {200, 120, 0});
  cTestPlayer* p = walker(200, 120);
  frames(20);
  EXPECT_NEAR(p->mObjController.mPosition.x, 240.0f - 8.0f, 0.01f) << "against the wall's west face";
}

TEST_F(GmkWork51Test, TheMarkerWrapsOnlyAlongAPushedAxis) {
  struct Case {
    float offset, step, push, extent, after;
  };
  const Case cases[] = {
      {15, 1, 2, 32, 17 - 32},   // past the half width: back by the width
      {10, 1, 2, 32, 12},
      {-15, 1, -2, 32, -17 + 32},
      {40, 1, 0, 32, 40},        // no push: never wraps
      {-40, 1, 0, 32, -40},
      {15, 0.5f, 2, 32, 16},     // the time step scales the drift; exactly half does not wrap
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(cGmkWork51::driftMarker(c.offset, c.step, c.push, c.extent), c.after) << c.offset << " " << c.push;
}

}  // namespace
