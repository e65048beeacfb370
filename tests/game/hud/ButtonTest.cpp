// The button prompt as its owners drive it: glyph requests, hiding,
// following a work, the end request and the kind-12 animation.
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudButton.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;

// Drives a cHudButton by writing its public fields and stepping the scene, then reads the glyph's
// track, visibility and play time. A write has no effect until a following frames() call, so the
// tests pair the two. The track lengths filed in SetUp are the numbers the frame counts are
// measured against. The fixture keeps created buttons in a list of shared pointers, so a test can
// still ask one for its parent after it has left its layer.
class ButtonTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    std::vector<TrackSpec> tracks;
    for (const char* t : {"Up", "Down", "Left", "Right", "A", "B", "X", "Y", "L", "R", "ZL", "ZR"})
      tracks.push_back({t, 30});
    tracks.push_back({"Hobb_In", 10});
    tracks.push_back({"Hobb_Loop", 20});
    tracks.push_back({"Hobb_Out", 8});
    addPackage("Button.osb", trackPackage(tracks));
  }
  cHudButton* button(int32_t kind = 0) {
    held.push_back(cHudButton::create(kind));
    return held.back().get();
  }
  static float time(cHudButton* b) { return b->glyph()->player()->mTime; }

  std::vector<cHudButton::SPtr> held;
};

TEST_F(ButtonTest, RequestsSwitchTheGlyphInTheirFrameAndHidingForgetsIt) {
  cHudButton* b = button();
  EXPECT_EQ(b->getParent(), mScene->context().layerTask(cHudButton::kSceneLayer));
  EXPECT_EQ(b->glyph()->layer(), cHudButton::kDrawLayer);
  b->mRequestedButton = cHudButton::kA;
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("A"));
  EXPECT_TRUE(b->glyph()->mParams.mVisible);
  EXPECT_EQ(b->mShownButton, cHudButton::kA);
  EXPECT_EQ(b->mRequestedButton, cHudButton::kNone);
  frames(5);
  // The first A frame left the time at 1, five more made 6 and this one makes 7; a restart would
  // read 1.
  b->mRequestedButton = cHudButton::kA;
  frames(1);
  EXPECT_EQ(time(b), 7.0f) << "the shown button is not started again";
  b->mRequestedButton = cHudButton::kB;
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("B")) << "a new one switches in the same frame";
  EXPECT_EQ(time(b), 1.0f);
  b->mShow = 0;
  frames(1);
  EXPECT_FALSE(b->glyph()->mParams.mVisible);
  EXPECT_EQ(b->mShownButton, cHudButton::kNone) << "hiding forgets the shown button";
  frames(3);
  b->mShow = 1;
  b->mRequestedButton = cHudButton::kB;
  frames(1);
  EXPECT_TRUE(b->glyph()->mParams.mVisible);
  EXPECT_EQ(time(b), 1.0f) << "the same button plays again after a hide";
  // A request with show 0 plays the track hidden.
  b->mShow = 0;
  b->mRequestedButton = cHudButton::kX;
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("X"));
  EXPECT_FALSE(b->glyph()->mParams.mVisible);
}

TEST_F(ButtonTest, NumbersOutsideTheTableShowUp) {
  // Entries 11 and 12 below are the last before the fallback, so 13 is the first number past the
  // table; -2 covers the negative side.
  for (int32_t n : {13, 99, -2}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(cHudButton::buttonTrack(n), hashName("Up"));
  }
  EXPECT_EQ(cHudButton::buttonTrack(11), hashName("ZR"));
  EXPECT_EQ(cHudButton::buttonTrack(12), hashName("Hobb_In"));
  cHudButton* b = button();
  // The same fallback must hold when the number arrives as a request and not through the static
  // lookup.
  b->mRequestedButton = 40;
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("Up"));
}

TEST_F(ButtonTest, TheEndRequestEndsIt) {
  cHudButton* b = button(6);
  frames(1);
  b->mEndRequest = 1;
  frames(2);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(ButtonTest, KindTwelvePlaysInLoopsAndEndsOnlyAfterItsExit) {
  cHudButton* b = button(cHudButton::kKindHobb);
  frames(10);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("Hobb_In"));
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("Hobb_Loop")) << "after the 10 frames of the entry";
  // Forty frames are two passes of the 20-frame loop track, so the end request arrives well after
  // the entry.
  frames(40);
  b->mEndRequest = 1;
  frames(1);
  EXPECT_EQ(b->glyph()->trackHash(), hashName("Hobb_Out"));
  // One frame switched to the 8-frame exit track; eight more still find the button on its layer,
  // and two more see it gone.
  frames(8);
  EXPECT_NE(b->getParent(), nullptr) << "the exit plays to its end";
  frames(2);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(ButtonTest, ItFollowsItsTargetAndStaysWhereTheTargetEnded) {
  cHudButton* b = button();
  cWork* target = place(new cWork, 5);
  target->setControllerPosition(QelVec3(40, 20, 0));
  b->setFollowTarget(target);
  // The offset is added to the target's position: 20 + 16 gives y 36, while x stays 40.
  b->mOffset = QelVec3(0, 16, 0);
  frames(1);
  EXPECT_EQ(b->mObjController.mPosition, QelVec3(40, 36, 0));
  EXPECT_EQ(b->mObjController.mBasePosition, QelVec3(40, 36, 0));
  target->setControllerPosition(QelVec3(50, 20, 0));
  frames(1);
  EXPECT_EQ(b->mObjController.mPosition.x, 50.0f);
  // The button must keep its last followed place, offset included, once the target is gone. The
  // test does not touch the target pointer after this.
  target->setKill(true);
  frames(2);
  EXPECT_EQ(b->mObjController.mPosition, QelVec3(50, 36, 0));
  std::vector<QelString> list;
  cHudButton::addResources(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].c_str(), "Button.osb");
}

}  // namespace
