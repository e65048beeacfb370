// The guest's Cantra gauge as its owner drives it: the bar's rise and fall
// toward the guest's value, its bounds, the anchor, events and the end
// request.
#include <cmath>
#include <limits>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudCantraGauge.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;

// Sets the guest's gauge value directly and watches a cHudCantraGauge chase it frame by frame.
// SetUp selects guest kind 7, which makes the guest information object that the value is written
// into. The gauge helper creates the HUD object and runs one frame, so a test gets it back with
// its first value already read. Bar width and position are taken from the bar's local matrix. The
// shown value climbs by two a frame but drops in a single frame.
class CantraGaugeTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    addPackage("Cokpit01_Pl03.osb",
               trackPackage({{"Cantra_Frame", 60, {{"SP", 7, 3}}}, {"SP01_Cantra", 60}, {"SP02_Cantra", 60}}));
    getGameManager()->setGuestInfo(7);
    ASSERT_NE(cPlSkarleInformation::getInstance(), nullptr);
  }
  // Needs the guest information object to exist, so call it while the guest kind set in SetUp is
  // still in force.
  static void setCantra(float v) {
    cPlSkarleInformation::getInstance()->mWeaponGauge[cExtraPlayerUtility::kGaugeIndex] = v;
  }
  // A second call replaces the held gauge, so a pointer from an earlier call must not be used
  // afterwards.
  cHudCantraGauge* gauge(QelVec3 anchor = QelVec3()) {
    cHudCantraGauge::BootParam param;
    param.anchor = anchor;
    held = cHudCantraGauge::create(param);
    frames(1);
    return held.get();
  }
  // The bar's width: the x scale of its local transform.
  float width() const { return held->bar()->mParams.mLocalMatrix[0]; }

  cHudCantraGauge::SPtr held;
};

TEST_F(CantraGaugeTest, BarRisesTwoPointsAFrameAndFallsAtOnce) {
  setCantra(0);
  cHudCantraGauge* g = gauge();
  EXPECT_EQ(g->getParent(), mScene->context().layerTask(cHudCantraGauge::kSceneLayer));
  EXPECT_EQ(g->frame()->layer(), cHudCantraGauge::kDrawLayer);
  EXPECT_EQ(g->frame()->trackHash(), hashName("Cantra_Frame"));
  EXPECT_EQ(g->bar()->trackHash(), hashName("SP01_Cantra"));
  EXPECT_EQ(g->spareBar()->trackHash(), hashName("SP02_Cantra"));
  EXPECT_FALSE(g->spareBar()->mParams.mVisible);
  EXPECT_EQ(width(), 0.0f);
  // The bar sits at the frame's node.
  EXPECT_EQ(g->bar()->mParams.mLocalMatrix[12], 7.0f);
  EXPECT_EQ(g->bar()->mParams.mLocalMatrix[13], 3.0f);

  setCantra(100);
  // From 0 to 100 at two a frame takes exactly 50 frames, with no frame of delay at the start.
  for (int f = 1; f <= 50; ++f) {
    frames(1);
    ASSERT_EQ(g->mShownValue, 2 * f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(width(), cHudCantraGauge::kFullWidth);
  frames(3);
  EXPECT_EQ(g->mShownValue, 100);

  setCantra(37.9f);
  frames(1);
  EXPECT_EQ(g->mShownValue, 37) << "falls at once, truncated";
  EXPECT_FLOAT_EQ(width(), 37 * 24 / 100.0f);
  // From 37 the first step gives 39; only one point is left to the truncated 40, so the second
  // step is cut short instead of reaching 41.
  setCantra(40.5f);
  frames(1);
  EXPECT_EQ(g->mShownValue, 39);
  frames(1);
  EXPECT_EQ(g->mShownValue, 40) << "a rise within the step lands on the value";
  EXPECT_FALSE(g->spareBar()->mParams.mVisible);
}

TEST_F(CantraGaugeTest, ValuesOutsideTheRangeShowTheNearestBound) {
  const struct {
    float value;
    int16_t shown;
  } cases[] = {{-5.0f, 0},
               {250.0f, 100},
               {1e9f, 100},
               {-1e9f, 0},
               {std::numeric_limits<float>::infinity(), 100},
               {std::numeric_limits<float>::quiet_NaN(), 0}};
  cHudCantraGauge* g = gauge();
  for (const auto& c : cases) {
    // A fall takes one frame, so each case starts from 0; the 60 frames then exceed the 50 a full
    // rise needs.
    setCantra(0);
    frames(1);
    // C++ defines no result for converting NaN, infinity or a float too large for the integer
    // type, so the bound has to be applied before the conversion.
    setCantra(c.value);
    frames(60);
    EXPECT_EQ(g->mShownValue, c.shown) << c.value;
    EXPECT_GE(width(), 0.0f) << c.value;
    EXPECT_LE(width(), cHudCantraGauge::kFullWidth) << c.value;
  }
  // The first value shown is the one read at the start, not a rise.
  setCantra(80);
  EXPECT_EQ(gauge()->mShownValue, 80);
}

TEST_F(CantraGaugeTest, WithoutTheGuestTheBarIsEmpty) {
  setCantra(90);
  // Changing the guest kind removes the information object, so the 90 has to be written before
  // this line.
  getGameManager()->setGuestInfo(1);
  ASSERT_EQ(cPlSkarleInformation::getInstance(), nullptr);
  cHudCantraGauge* g = gauge();
  frames(10);
  EXPECT_EQ(g->mShownValue, 0);
  EXPECT_EQ(width(), 0.0f);
}

TEST_F(CantraGaugeTest, FollowsTheAnchorHidesDuringEventsAndEndsOnRequest) {
  setCantra(0);
  cHudCantraGauge* g = gauge(QelVec3(40, 60, 0));
  EXPECT_EQ(g->mObjController.mPosition, QelVec3(40, 55, 0)) << "hangs five above the anchor";
  g->mAnchor = QelVec3(-12, 8, 0);
  frames(1);
  EXPECT_EQ(g->mObjController.mPosition, QelVec3(-12, 3, 0));

  mScene->setPlayerKeyLock(true);
  setCantra(20);
  // Four frames at two points each reach 8 of the 20, which shows that hiding does not stop the
  // count.
  frames(4);
  EXPECT_FALSE(g->frame()->mParams.mVisible);
  EXPECT_FALSE(g->bar()->mParams.mVisible);
  EXPECT_EQ(g->mShownValue, 8) << "keeps tracking the value while hidden";
  mScene->setPlayerKeyLock(false);
  frames(1);
  EXPECT_TRUE(g->frame()->mParams.mVisible);
  EXPECT_TRUE(g->bar()->mParams.mVisible);
  // The end of the event restores the frame and bar without revealing the spare bar.
  EXPECT_FALSE(g->spareBar()->mParams.mVisible);

  g->mEndRequest = 1;
  frames(1);
  EXPECT_TRUE(g->isKill());
}

}  // namespace
