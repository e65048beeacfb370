// The timer face: made by class name, its four digits show "0", and it
// ends a frame after its end request.
#include <string>
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudTimer.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;

TEST_F(HudTest, TheTimerShowsZerosAndEndsAFrameAfterItsRequest) {
  std::vector<TrackSpec> digits;
  // Each digit's track is named after the digit, so comparing track hashes tells which digit a
  // node shows.
  for (int d = 0; d <= 9; ++d) digits.push_back({std::to_string(d)});
  w::Package p = trackPackage(digits);
  // The face: four digit nodes whose sub-sequences start on "9".
  w::Track base{"Base", 60, {}};
  // The nodes attach tracks of the very package they belong to. Starting them on "9" means that a
  // "0" found later was set by the timer and not left over from the data.
  for (int i = 0; i < 4; ++i) {
    w::Node n;
    n.name = "Time" + std::to_string(i);
    n.attachObject = "Timer.osb";
    n.attachTrack = "9";
    // The step keys hold each node at ten times its index, so the four stand at x 0, 10, 20 and 30
    // through the 60-frame track.
    n.tracks = {{w::kPosX, {{0, w::kStep, 10.0f * i}, {60, w::kStep, 10.0f * i}, {61, w::kStep, 0}}}};
    base.nodes.push_back(n);
  }
  p.tracks.push_back(base);
  addPackage("Timer.osb", p);

  cHudTimer::SPtr timer(cHudTimer::castFrom(QelDTI::findByName("cHudTimer")->create()));
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->mObjController.mPosition, QelVec3());
  timer->attachToLayer(mScene.get(), 18);
  EXPECT_EQ(timer->mSeq->layer(), cHudTimer::kDrawLayer);
  frames(1);
  EXPECT_EQ(timer->mSeq->trackHash(), hashName("Base"));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    QelObjSeq::QelNode* node = timer->mSeq->findNode(hashName(("Time" + std::to_string(i)).c_str()));
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->mSubSequence);
    EXPECT_EQ(node->mSubSequence->trackHash(), hashName("0"));
  }
  EXPECT_EQ(timer->mActionHash, hashName("coActionMain"));
  frames(3);
  // Ending takes three frames: the first clears the action while the face is still visible, the
  // second hides the face, and the third takes the timer off its layer.
  timer->mEndRequest = true;
  frames(1);
  EXPECT_EQ(timer->mActionHash, 0u);
  EXPECT_TRUE(timer->mSeq->mParams.mVisible) << "hidden only on the next frame";
  frames(1);
  EXPECT_FALSE(timer->mSeq->mParams.mVisible);
  frames(1);
  EXPECT_EQ(timer->getParent(), nullptr);
}

}  // namespace
