// The stage-start caption: the guest's group plays it with its two cues and
// ends when it has played; the other groups load nothing and stay.
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudStartDemo.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;
using Caption = Hearing<cHudStartDemo>;

// Both captions built with new and captions made by class name are expected to have their sequence
// at once, so the package has to be registered in SetUp, before a test creates one. The track's
// 100 frames are the yardstick for the frame counts below.
class StartDemoTest : public HudTest {
 protected:
  static constexpr float kLength = 100;
  void SetUp() override {
    HudTest::SetUp();
    addPackage("Start.osb", trackPackage({{"Start", kLength}}));
  }
};

TEST_F(StartDemoTest, TheGuestsCaptionSoundsItsSecondCueOnceAtSixtySevenAndEndsWithItsTrack) {
  Caption* c = attach(new Caption(cHudStartDemo::kCaptionGroup), cHudStartDemo::kSceneLayer);
  // The caption detaches itself during the loop. This reference keeps the object alive so that its
  // cues, kill flag and parent can still be read afterwards.
  QelTSharedPointer<cHudStartDemo> keep(c);
  ASSERT_TRUE(c->mSeq.get());
  EXPECT_EQ(c->mSeq.get()->layer(), cHudStartDemo::kDrawLayer);
  const uint32_t start = now();
  std::vector<float> timeAtCue;
  // The 200-frame limit is twice the track's length, so a caption that never ends fails the parent
  // check below instead of hanging the test.
  while (c->getParent() != nullptr && now() - start < 200) {
    const size_t heard = c->heard.size();
    const float before = c->mSeq.getTime();
    frames(1);
    // The caption's time as the frame began, when the work looks at it.
    if (c->heard.size() > heard && c->heard.back().label == cHudStartDemo::kSecondCue) timeAtCue.push_back(before);
  }
  EXPECT_EQ(c->mActionHash, hashName("coActStartDemoSkarle"));
  ASSERT_EQ(c->heard.size(), 2u);
  EXPECT_EQ(c->heard[0].label, cHudStartDemo::kFirstCue);
  EXPECT_EQ(c->heard[0].frame, start);
  EXPECT_EQ(c->heard[0].group, 0x8001u);
  EXPECT_EQ(c->count(cHudStartDemo::kSecondCue), 1);
  ASSERT_EQ(timeAtCue.size(), 1u);
  EXPECT_EQ(timeAtCue[0], cHudStartDemo::kSecondCueTime) << "the first frame at 67, not one later";
  EXPECT_TRUE(c->isKill()) << "it ends itself once the track has played";
  EXPECT_EQ(c->getParent(), nullptr);
  // The track takes 100 frames, which leaves fewer than ten for the caption to notice the end and
  // leave its layer.
  EXPECT_LT(now() - start, 110u);
}

TEST_F(StartDemoTest, OtherGroupsLoadNothingAndStayUntilTheirOwnerEndsThem) {
  for (int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    Caption* c = attach(new Caption(kind), cHudStartDemo::kSceneLayer);
    EXPECT_EQ(c->mSeq.get(), nullptr);
    // Three times the track's length: a caption that ended with the track would be long gone.
    frames(300);
    EXPECT_NE(c->getParent(), nullptr);
    EXPECT_FALSE(c->isKill());
    EXPECT_TRUE(c->heard.empty());
    EXPECT_EQ(c->mActionHash, 0u);
    c->detach(true);
  }
  std::vector<QelString> list;
  for (int32_t kind : {0, 1, 2}) cHudStartDemo::addResources(list, kind);
  // The three kinds append to the same list, so a single entry shows that two of them add nothing.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].c_str(), "Start.osb");
}

TEST_F(StartDemoTest, ByNameEveryKindLoadsTheCaptionAndTheFirstValueIsTheKind) {
  for (int32_t kind : {0, 2}) {
    SCOPED_TRACE(kind);
    QelTSharedPointer<cHudStartDemo> c(cHudStartDemo::castFrom(QelDTI::findByName("cHudStartDemo")->create()));
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->mSeq.get()) << "loaded for every kind";
    EXPECT_EQ(c->mSeq.get()->trackHash(), hashName("Start"));
    // Creation by name passes no kind, so the value is written between creating and attaching, and
    // mKind is compared with it once the caption has run.
    c->mCreateArgs[0] = kind;
    c->attachToLayer(mScene.get(), cHudStartDemo::kSceneLayer);
    frames(150);
    EXPECT_EQ(c->mKind, kind);
    EXPECT_EQ(c->getParent() == nullptr, kind == 2) << "only the guest's caption ends itself";
    c->detach(true);
  }
}

TEST_F(StartDemoTest, WithoutItsPackageTheGuestsCaptionEndsInsteadOfHoldingTheStart) {
  Caption* c = attach(new Caption(cHudStartDemo::kCaptionGroup), cHudStartDemo::kSceneLayer);
  QelTSharedPointer<cHudStartDemo> keep(c);
  // A package without the caption's track: nothing plays.
  c->mSeq.end();
  // Three frames are far short of the second cue at 67 and of the track's end, so the caption can
  // only have left because nothing plays.
  frames(3);
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(c->count(cHudStartDemo::kSecondCue), 0);
}

}  // namespace
