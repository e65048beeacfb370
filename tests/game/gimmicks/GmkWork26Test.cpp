// Gimmick 26: the floating patrol hazard's legs by type, range, speed and
// start direction, the turn at a wall, its contact damage that costs it
// nothing, and the shadow that follows it and ends with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/math/QelRand.h"
#include "game/effects/cEffWork02.h"
#include "game/gimmicks/cGmkWork26.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/gimmicks/TopGimmickFixture.h"

namespace {

class GmkWork26Test : public TopGimmickTest {
 protected:
  cGmkWork26* hazard(int32_t type, int32_t range, int32_t speed, int32_t direction,
                     const QelVec3& at = {208, 120, 0}) {
    return gimmick(new cGmkWork26(type, range, speed, direction, 0), at);
  }
  // The hazard's coordinate on its axis (x or y), less the placement's,
  // after each of `n` frames.
  std::vector<float> trace(cGmkWork26* g, bool horizontal, int n) {
    std::vector<float> out;
    const QelVec3 home = g->mPlacedPos;
    for (int f = 0; f < n; ++f) {
      frames(1);
      const QelVec3& p = g->mObjController.mPosition;
      out.push_back(horizontal ? p.x - home.x : p.y - home.y);
    }
    return out;
  }
};

TEST_F(GmkWork26Test, TypesRangesSpeedsAndStartDirectionsShapeTheLegs) {
  topStage();
  struct Case {
    int32_t type, range, speed, direction;
    bool horizontal;
    float low, high;  // the ends reached, from the placement
    float firstStep;  // the first frame's move
  };
  const Case cases[] = {
      {0, 0, 0, 0, false, -72, 72, 3},      // range 0 is 144: centred, 72 either way
      {0, 100, 0, 2, false, -51, 51, -3},   // direction 2 starts towards -y; a leg ends past its end
      {1, 60, 0, 0, false, -60, 0, -3},     // towards -y and back
      {2, 144, 1, 0, false, 0, 145, 5},     // speed 1 is 5.0
      {3, 96, 0, 0, true, -48, 48, -3},     // a positive start ends up towards -x
      {3, 96, 0, 3, true, -48, 48, 3},      // and a negative one towards +x
      {4, 48, 0, 0, true, 0, 48, 3},
      {5, 48, 0, 7, true, -48, 0, -3},      // the direction counts for the centred types only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " range " << c.range << " dir " << c.direction);
    cGmkWork26* g = hazard(c.type, c.range, c.speed, c.direction);
    EXPECT_EQ(g->mWorkDef, cGmkWork26::kWorkDef);
    const std::vector<float> t = trace(g, c.horizontal, 200);
    EXPECT_FLOAT_EQ(t[1] - t[0], c.firstStep);
    EXPECT_FLOAT_EQ(*std::min_element(t.begin(), t.end()), c.low);
    EXPECT_FLOAT_EQ(*std::max_element(t.begin(), t.end()), c.high);
    g->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork26Test, AType2LegOf144At3PixelsTakes48FramesEachWay) {
  topStage();
  cGmkWork26* g = hazard(2, 144, 0, 0);
  const std::vector<float> t = trace(g, false, 150);
  const auto top = std::find(t.begin(), t.end(), 144.0f);
  ASSERT_NE(top, t.end());
  const auto bottom = std::find(top, t.end(), 0.0f);
  ASSERT_NE(bottom, t.end());
  EXPECT_EQ(bottom - top, 48);
  const auto top2 = std::find(bottom, t.end(), 144.0f);
  EXPECT_EQ(top2 - bottom, 48);
  EXPECT_EQ(t[0], 3.0f) << "moving from the first frame";
}

TEST_F(GmkWork26Test, OtherTypesStandStill) {
  topStage();
  for (int32_t type : {6, 9, -1}) {
    cGmkWork26* g = hazard(type, 64, 1, 0);
    const std::vector<float> x = trace(g, true, 20);
    EXPECT_EQ(g->mSpeed, 0.0f) << type;
    EXPECT_EQ(g->mRange, 0.0f) << type;
    EXPECT_EQ(g->mAxis, cGmkWork26::kVertical) << type;
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 0.0f) << type;
    EXPECT_FALSE(g->isAtTurnPoint(0)) << type;
    g->setKill(true);
  }
}

TEST_F(GmkWork26Test, DirectionFourFollowsTheRandomDraw) {
  topStage();
  for (int i = 0; i < 6; ++i) {
    QelRand copy = mApp->mRand;
    const bool positive = (copy.next() & 1u) != 0;
    cGmkWork26* g = hazard(0, 96, 0, 4);
    const std::vector<float> t = trace(g, false, 2);
    EXPECT_EQ(t[1] - t[0] > 0.0f, positive) << i;
    g->setKill(true);
  }
}

TEST_F(GmkWork26Test, AWallTurnsItEarlyAndItTravelsBackFromWhereItStopped) {
  // A wall column 4 tiles right of the placement's tile.
  std::vector<std::string> rows(15, std::string(26, '.'));
  for (std::string& r : rows) r[17] = '#';
  topStage(rows);
  cGmkWork26* g = hazard(4, 144, 0, 0, {208, 120, 0});
  const std::vector<float> x = trace(g, true, 120);
  const float reach = *std::max_element(x.begin(), x.end());
  // The box's right edge (12 past the centre) stops at the wall's left edge.
  EXPECT_NEAR(reach, 272.0f - 12.0f - 208.0f, 0.01f);
  const float back = *std::min_element(x.begin(), x.end());
  EXPECT_TRUE(back <= 0.0f && back > -3.0f) << back << ": back to the placement, on 3-pixel steps";
  const auto stop = std::max_element(x.begin(), x.end());
  EXPECT_FLOAT_EQ(*(stop + 1), reach - 3.0f) << "the return leg starts where it stopped";
}

TEST_F(GmkWork26Test, TouchingItHurtsAndItNeverLosesHitPoints) {
  topStage();
  cGmkWork26* g = hazard(0, 0, 0, 0, {208, 120, 0});
  // On the players' side of the hit groups.
  HitActor* under = place(new HitActor(nullptr, "under", 0, 208, 132), 5);
  under->useCharaHitControl(1000);
  under->defend(0, 0, 16);
  ASSERT_GT(until([&] { return under->getHp() < 1000; }, 30), 0) << "the touch hurts";
  EXPECT_EQ(under->getHp(), 999);
  frames(60);
  EXPECT_FALSE(g->isKill());
  EXPECT_EQ(g->mHitFlags & cHitWork::kAutoHp, 0u);
  EXPECT_EQ(g->charaHitControl(), nullptr) << "no hit points to lose";
  under->setKill(true);
}

TEST_F(GmkWork26Test, ItsShadowFollowsItAndEndsWithIt) {
  topStage();
  cGmkWork26* g = hazard(3, 0, 0, 0);
  QelTWeakPointer<cEffWork02> shadow(g->shadow());
  ASSERT_TRUE(shadow.get());
  EXPECT_EQ(shadow.get()->mOwner.get(), g);
  QelObjSeq* seq = shadow.get()->mSeq.get();
  EXPECT_EQ(seq ? seq->trackHash() : 0u, cEffWork02::sizeTrack(cGmkWork26::kShadowIndex));
  frames(20);
  // Hung in the hazard's transform, 20 below it.
  EXPECT_EQ(shadow.get()->QelObjParams::mParent, static_cast<QelObjParams*>(g));
  EXPECT_EQ(shadow.get()->mObjController.mPosition.y, -20.0f);
  EXPECT_EQ(shadow.get()->mObjController.mPosition.x, 0.0f);
  g->setKill(true);
  frames(2);
  held.clear();
  frames(1);
  EXPECT_EQ(shadow.get(), nullptr) << "the shadow ends with it";
}

}  // namespace
