// The first boss's web as the boss and the player meet it: four strands
// cutting the view's four corners, read back as stored, shot onto their
// places one after the other, hurting the player through their rectangles,
// and gone once the boss is defeated.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "tests/game/bosses/Bs01Fixture.h"

namespace {

// A web that notes its sounds.
struct RecYarn : cEffBs01Yarn {
  // Noting the call and clearing the handle means no sound is really started, so the test can
  // count crackles by label and group alone.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    sounds.push_back({label, group});
    out = nullptr;
  }
  std::vector<enemytest::Sound> sounds;
};

class Bs01YarnTest : public Bs01SceneTest {
 protected:
  // The web's strand sprites, in the order they were made.
  static std::vector<QelObjSeq*> strands(cEffBs01Yarn* web) {
    // Other kinds of children are passed over by the cast, so an index here counts strand sprites
    // only. The pointers are borrowed from the web and must not outlive it.
    std::vector<QelObjSeq*> out;
    for (const auto& c : web->getChildren())
      if (auto* seq = dynamic_cast<QelObjSeq*>(c.get())) out.push_back(seq);
    return out;
  }
  // Elements 12 to 14 of the local matrix hold the translation, which is relative to the web.
  // Callers therefore subtract the web's position from strand points before comparing.
  static QelVec3 translation(const QelObjSeq* seq) {
    const QelMatrix& m = seq->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], m[14]);
  }
};

TEST_F(Bs01YarnTest, FourStrandsCutTheFourCornersAndReadBackAsStored) {
  std::set<int32_t> startEdges;
  // One web could have all its starts on the same kind of edge, so the edges are gathered over
  // eight webs, 32 strands, before both are demanded.
  for (int web = 0; web < 8; ++web) {
    cEffBs01Yarn::SPtr y(cEffBs01Yarn::create(nullptr));
    ASSERT_TRUE(y);
    frames(2);
    const QelVec3 p = y->mObjController.mPosition, c = camera();
    EXPECT_EQ(p, c) << "the web stands at the camera";
    // The view is 416 by 240 around the camera, hence the half sizes 208 and 120.
    const float left = c.x - 208, right = c.x + 208, top = c.y - 120, bottom = c.y + 120;
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < 4; ++i) {
      const cEffBs01Yarn::cStrand s = y->getStrand(i);
      kinds.insert(s.kind);
      // Which of the two points lies on the side edge; the other is on the
      // top or bottom edge.
      const float sideX = s.kind <= 1 ? right : left;
      // Kind 0 is the right and bottom edge, 1 right and top, 2 left and top, 3 left and bottom.
      const float capY = s.kind == 0 || s.kind == 3 ? bottom : top;
      // If neither point lies on the side edge this is false, the end is taken for the side point,
      // and the check on side.x below fails.
      const bool startOnSide = s.start.x == sideX;
      const QelVec3 side = startOnSide ? s.start : s.end, cap = startOnSide ? s.end : s.start;
      startEdges.insert(startOnSide ? 1 : 0);
      EXPECT_EQ(side.x, sideX) << "kind " << s.kind;
      EXPECT_LE(std::fabs(side.y - p.y), 64.0f) << "kind " << s.kind;
      EXPECT_EQ(cap.y, capY) << "kind " << s.kind;
      // The sign folds left corners onto right ones: kind 0 may meet its edge from 16 to 112 right
      // of the web's centre, kind 2 from 16 to 112 left of it.
      const float dx = (s.kind <= 1 ? 1.0f : -1.0f) * (cap.x - p.x);
      EXPECT_GE(dx, 16.0f) << "kind " << s.kind;
      EXPECT_LE(dx, 112.0f) << "kind " << s.kind;
      const QelVec3 d = s.end - s.start;
      const float length = d.length();
      // This has to stop the test, because the next lines divide by the length.
      ASSERT_GT(length, 0.0f);
      EXPECT_NEAR(s.direction.x, d.x / length, 1e-5f);
      EXPECT_NEAR(s.direction.y, d.y / length, 1e-5f);
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3})) << "one strand per corner";
    y->setKill(true);
    frames(1);
  }
  EXPECT_EQ(startEdges.size(), 2u) << "after the swaps a start lies on either edge";
}

TEST_F(Bs01YarnTest, AStrandIndexOutsideTheFourReadsAsZero) {
  cEffBs01Yarn::SPtr y(cEffBs01Yarn::create(nullptr));
  frames(2);
  // -1 and 4 are the nearest indices on each side of the valid 0 to 3.
  for (int32_t i : {-1, 4, 1000}) {
    const cEffBs01Yarn::cStrand s = y->getStrand(i);
    EXPECT_EQ(s.start, QelVec3()) << i;
    EXPECT_EQ(s.direction, QelVec3()) << i;
  }
}

TEST_F(Bs01YarnTest, StrandsFlyOntoTheirPlacesOneAfterTheOtherAndTheWebCrackles) {
  RecYarn* y = place(new RecYarn, cEffBs01Yarn::kLayer);
  cEffBs01Yarn::SPtr hold(y);
  frames(1);
  // The shot coroutine runs from the frame after the main one started it.
  std::vector<int> madeAt;
  int frame = 0;
  for (; frame < 200; ++frame) {
    // The sprites are counted before the frame is run, so madeAt holds the loop frame at which
    // each was first seen. Two made in one frame would get equal entries and fail the spacing of
    // 15.
    const size_t n = strands(y).size();
    while (madeAt.size() < n) madeAt.push_back(frame);
    if (frame == 70) EXPECT_TRUE(y->sounds.empty()) << "no crackle before 75 frames";
    frames(1);
  }
  ASSERT_EQ(madeAt.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(madeAt[i] - madeAt[i - 1], 15) << "strand " << i;
  const std::vector<QelObjSeq*> seqs = strands(y);
  for (int i = 0; i < 4; ++i) {
    const cEffBs01Yarn::cStrand s = y->getStrand(i);
    // Strand points are stored in scene coordinates, the sprite's in the web's. The resting place
    // is rounded down, not to nearest: a middle of -33.5 rests at -34.
    const QelVec3 middle = (s.start + s.end) * 0.5f - y->mObjController.mPosition;
    const QelVec3 at = translation(seqs[i]);
    EXPECT_EQ(at.x, std::floor(middle.x)) << "strand " << i << " rests on its middle";
    EXPECT_EQ(at.y, std::floor(middle.y)) << "strand " << i;
    EXPECT_EQ(seqs[i]->layer(), cEffBs01Yarn::kStrandDrawLayer);
    EXPECT_EQ(seqs[i]->trackHash(), hashName("web_animation")) << "idle after 60 frames";
  }
  // About 200 frames have run by now, so this also shows that the crackle does not repeat in that
  // time.
  ASSERT_EQ(y->sounds.size(), 1u);
  EXPECT_EQ(y->sounds[0].label, cEffBs01Yarn::kCrackleSound);
  EXPECT_EQ(y->sounds[0].group, cEffBs01Yarn::kSoundGroup);
}

TEST_F(Bs01YarnTest, AStrandStartsOneLengthBeforeItsStartAndReachesItsMiddleIn15Frames) {
  cEffBs01Yarn::SPtr y(cEffBs01Yarn::create(nullptr));
  frames(1);
  ASSERT_EQ(strands(y.get()).size(), 1u);
  QelObjSeq* first = strands(y.get())[0];
  const cEffBs01Yarn::cStrand s = y->getStrand(0);
  // The flight is start + half * (3t - 2). At t = 0 the factor is -2, a whole length before the
  // start; at t = 1/15 it is -1.8; at t = 1 it is 1, the strand's middle.
  const QelVec3 half = (s.end - s.start) * 0.5f, start = s.start - y->mObjController.mPosition;
  QelVec3 at = translation(first);
  // Elapsed 1 of 15: s = 1/15 * 3 - 2.
  const QelVec3 expect = start + half * (3.0f / 15.0f - 2.0f);
  EXPECT_NEAR(at.x, expect.x, 1e-3f);
  EXPECT_NEAR(at.y, expect.y, 1e-3f);
  EXPECT_EQ(first->trackHash(), hashName("web_set"));
  // With the frame already run this makes 15 of 15. The position is compared exactly here because
  // the landed strand is rounded down, while in flight it keeps its fraction.
  frames(14);
  at = translation(first);
  EXPECT_EQ(at.x, std::floor(start.x + half.x));
  EXPECT_EQ(at.y, std::floor(start.y + half.y));
}

TEST_F(Bs01YarnTest, ALaidStrandHurtsThePlayerOnItsLine) {
  cEffBs01Yarn::SPtr y(cEffBs01Yarn::create(nullptr));
  // Strands come 15 frames apart and fly for 15, so the fourth is down about 60 frames in. At 90
  // all four have passed and been laid without touching the player.
  frames(90);
  EXPECT_EQ(player->getHp(), player->getHpMax()) << "nothing of the web reaches the middle of the screen";
  const cEffBs01Yarn::cStrand s = y->getStrand(0);
  const QelVec3 middle = (s.start + s.end) * 0.5f;
  player->setPosition(middle.x, middle.y, middle.z);
  frames(30);
  EXPECT_LT(player->getHp(), player->getHpMax()) << "the strand's rectangles count as the web's";
}

TEST_F(Bs01YarnTest, TheWebEndsOnceTheBossIsDefeated) {
  // The test holds the web only weakly; a strong pointer would keep it alive and the last check
  // could never see it go.
  QelTWeakPointer<cEffBs01Yarn> y = cEffBs01Yarn::create(nullptr);
  frames(100);
  ASSERT_TRUE(y);
  defeatBoss();
  frames(3);
  EXPECT_FALSE(y);
}

}  // namespace
