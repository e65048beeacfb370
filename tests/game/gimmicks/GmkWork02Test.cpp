// Gimmick 02: the rock formation's hit counting by attack group, the break
// that sends its pieces to their resting places and sets its flag, the
// formation found broken on a later visit, its pieces and bodies ending
// after it, and the sway of area A's side view.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitParams.h"
#include "game/event_scripts/cEvA_Side_ShareParams.h"
#include "game/gimmicks/cGmkWork02.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tools/demo/QelDemoStageGimmicks.h"

namespace {

// Places rock formations, strikes them or sets their flag beforehand, and follows the result
// through three levels: the formation, its pieces and the pieces' bodies. A counted hit leads to
// kBroken, which hides the intact sprite, turns off the formation's own body and hit shape, shows
// the pieces and sets the game flag at kFirstFlag plus the formation's number. That flag is what a
// later formation with the same number reads to start out broken. The tests run two frames after
// placing a formation before they look at its pieces. The constants are attack types, one for each
// kind of hit the formation tells apart.
constexpr uint32_t kGroupA = 3, kGroupB = 8, kOutside = 20;

class GmkWork02Test : public StageGimmickTest {
 protected:
  void SetUp() override {
    StageGimmickTest::SetUp();
    addPackage("Set02_01.osb", qeldemo::rockFormationPackage());
    startStageScroll();
    frames(1);
  }
  // Not held: the test sees it through weak links only, so removing it
  // lets it go.
  cGmkWork02* formation(int32_t type, int32_t flag, int32_t facing = 0, float x = 200, float y = 100) {
    cGmkWork02* g = place(new cGmkWork02(type, flag, facing, 0), 2);
    g->setPosition(x, y, 0);
    return g;
  }
  // Aims at the formation's own position. The callers read the outcome right after the call, with
  // no frame in between.
  void strike(const cGmkWork02* g, uint32_t type) {
    StageGimmickTest::strike(g->mObjController.mPosition.x, g->mObjController.mPosition.y, type);
  }
  // A sequence that does not exist counts as hidden, just like one whose visible flag is 0.
  static bool visible(const cObjSeq& seq) { return seq.get() != nullptr && seq.get()->mParams.mVisible != 0; }
  // Reads the local matrix, so the result is the sprite's offset and not its place in the world.
  // The sequence must exist.
  static QelVec3 translation(const cObjSeq& seq) {
    const float* m = seq.get()->mParams.mLocalMatrix.values();
    return QelVec3(m[12], m[13], m[14]);
  }
  // True only if every body is alive and linked. A piece with no bodies gives false, so an empty
  // list cannot pass as having its bodies on.
  static bool bodiesOn(const cGmkWork02DivBlock& piece) {
    for (const auto& weak : piece.mBodies)
      if (weak.get() == nullptr || !weak.get()->isBodyLinked()) return false;
    return !piece.mBodies.empty();
  }
};

TEST_F(GmkWork02Test, OnlyGroupsAAndBCountAndAGroupBHitOrTheThirdGroupAHitBreaks) {
  struct Case {
    const char* what;
    std::vector<uint32_t> hits;
    int breaksOn;  // 1-based; 0 never
  };
  // Two of A then B breaks on the third hit, just as three of A do, so it is the single B that
  // shows this group needs no earlier hits.
  const Case cases[] = {{"outside groups A and B", {kOutside, kOutside, kOutside, kOutside}, 0},
                        {"two of A, then B", {kGroupA, kGroupA, kGroupB}, 3},
                        {"three of A", {kGroupA, kGroupA, kGroupA}, 3},
                        {"one of B", {kGroupB}, 1}};
  // Each case takes a flag number of its own, because a break sets the game flag and a formation
  // with the same number would then start out broken.
  int32_t flag = 0;
  for (const Case& c : cases) {
    cGmkWork02* g = formation(0, flag);
    frames(2);
    ASSERT_EQ(g->mPieces.size(), 2u);
    for (size_t i = 0; i < c.hits.size(); ++i) {
      strike(g, c.hits[i]);
      const bool broken = (g->mState & cGmkWork02::kBroken) != 0;
      // Once broken it stays broken, so every hit from breaksOn onward expects true; 0 expects
      // false throughout.
      EXPECT_EQ(broken, c.breaksOn != 0 && int(i) + 1 >= c.breaksOn) << c.what << ", hit " << i + 1;
    }
    if (c.breaksOn == 0) EXPECT_EQ(g->mHitCount, 0u) << c.what;
    EXPECT_EQ(game().isGameFlag(cGmkWork02::kFirstFlag + flag), c.breaksOn != 0) << c.what;
    g->setKill(true);
    frames(3);
    ++flag;
  }
}

TEST_F(GmkWork02Test, TheBreakSendsThePiecesToTheirPlacesWithTheirBodiesOn) {
  cGmkWork02* g = formation(0, 0);
  frames(2);
  EXPECT_TRUE(visible(g->mBody));
  EXPECT_TRUE(g->isBodyEnabled());
  for (const auto& piece : g->mPieces) {
    EXPECT_FALSE(visible(piece->mSeq));
    EXPECT_TRUE(bodiesOn(*piece)) << "the hidden pieces carry the shape";
  }
  strike(g, kGroupB);
  EXPECT_FALSE(visible(g->mBody));
  EXPECT_FALSE(g->isBodyEnabled());
  EXPECT_EQ(g->mHitFlags & cHitWork::kHitEnable, 0u);
  cGmkWork02DivBlock* first = g->mPieces[0].get();
  EXPECT_TRUE(visible(first->mSeq));
  EXPECT_FALSE(bodiesOn(*first)) << "off while sliding";
  // Thirty frames are enough for the slide to end. The first piece of type 0 rests 176 to the
  // right and 48 up: 200 + 176 = 376 and 100 + 48 = 148.
  frames(30);
  EXPECT_FALSE(first->mMoving);
  EXPECT_EQ(first->mObjController.mPosition.x, 376.0f);
  EXPECT_EQ(first->mObjController.mPosition.y, 148.0f);
  EXPECT_TRUE(bodiesOn(*first));
  EXPECT_EQ(first->mBodies[0].get()->mObjController.mPosition.x, 376.0f) << "the bodies follow their piece";
}

TEST_F(GmkWork02Test, AFormationWhoseFlagIsSetIsFoundBrokenWithItsPiecesAtRest) {
  // Set before the formation is made, so no hit is needed to break it.
  game().setGameFlag(cGmkWork02::kFirstFlag + 5, true);
  cGmkWork02* g = formation(2, 5, 1);
  frames(2);
  EXPECT_NE(g->mState & cGmkWork02::kBroken, 0u);
  EXPECT_EQ(g->mHitFlags & cHitWork::kHitEnable, 0u) << "no hit shape";
  EXPECT_FALSE(visible(g->mBody)) << "no intact sprite";
  ASSERT_EQ(g->mPieces.size(), 3u);
  for (const auto& piece : g->mPieces) {
    EXPECT_TRUE(visible(piece->mSeq));
    EXPECT_EQ(piece->mObjController.mPosition.x, piece->mTarget.x);
    EXPECT_EQ(piece->mObjController.mPosition.y, piece->mTarget.y);
    EXPECT_TRUE(bodiesOn(*piece));
  }
  // Facing 1 mirrors the offset about the formation's x: 200 + 32 = 232, where the other facing
  // would give 168.
  EXPECT_EQ(g->mPieces[1]->mTarget.x, 232.0f) << "facing left: 32 to the right, not the left";
}

TEST_F(GmkWork02Test, RemovingTheFormationEndsItsPiecesAndThenTheirBodies) {
  cGmkWork02* g = formation(1, 0);
  frames(2);
  // The links are gathered before the kill, while the pieces can still be reached through the
  // formation, and are weak so that the test itself keeps nothing alive.
  std::vector<QelTWeakPointer<cGmkWork02DivBlock>> pieces;
  std::vector<QelTWeakPointer<cGmkWork02ObjAdj>> bodies;
  for (const auto& piece : g->mPieces) {
    pieces.emplace_back(piece.get());
    for (const auto& body : piece->mBodies) bodies.push_back(body);
  }
  ASSERT_EQ(bodies.size(), 4u);
  g->setKill(true);
  auto piecesEnded = [&] {
    for (const auto& p : pieces)
      if (p.get() != nullptr && !p.get()->isKill()) return false;
    return true;
  };
  auto bodiesEnded = [&] {
    for (const auto& b : bodies)
      if (b.get() != nullptr && !b.get()->isKill()) return false;
    return true;
  };
  // -1 means not ended yet, and only the first frame that meets each condition is kept. The end
  // passes down one level a frame: pieces gone in frame 2 put the bodies in frame 3, well within
  // the six frames run.
  int pieceFrame = -1, bodyFrame = -1;
  for (int f = 1; f <= 6; ++f) {
    frames(1);
    if (pieceFrame < 0 && piecesEnded()) pieceFrame = f;
    if (bodyFrame < 0 && bodiesEnded()) bodyFrame = f;
  }
  ASSERT_GT(pieceFrame, 0);
  EXPECT_LE(pieceFrame, 2);
  EXPECT_EQ(bodyFrame, pieceFrame + 1);
}

TEST_F(GmkWork02Test, OnAreaASideViewTheSpritesSwayWithTheSharedOffset) {
  cGmkWork02* g = formation(0, 0);
  frames(2);
  const QelVec3 still = translation(g->mBody);
  EXPECT_EQ(still.x, 0.0f) << "no share object: the sprites keep their place";
  // The resting offset is read before this call, since from here on there is a share object for
  // the sprites to follow.
  cEvA_Side_ShareParams* sway = cEvA_Side_ShareParams::get(mScene.get());
  ASSERT_NE(sway, nullptr);
  sway->mAmplitude = 1.2f;
  sway->mLayer0Offset = QelVec3(3.0f, 4.4f, 0.0f);
  frames(1);
  const QelVec3 body = translation(g->mBody);
  // The amplitude is added to the layer offset on both axes: x is 3.0 + 1.2 = 4.2, and y is 4.4 +
  // 1.2 = 5.6, rounded to 6. For a piece it counts twice: 3.0 + 2.4 = 5.4, and 4.4 + 2.4 = 6.8,
  // rounded to 7.
  EXPECT_FLOAT_EQ(body.x, 4.2f);
  EXPECT_FLOAT_EQ(body.y, 6.0f) << "y rounded to the pixel";
  const QelVec3 piece = translation(g->mPieces[0]->mSeq);
  EXPECT_FLOAT_EQ(piece.x, 5.4f) << "the pieces twice the amplitude";
  EXPECT_FLOAT_EQ(piece.y, 7.0f);
}

TEST_F(GmkWork02Test, ATypeOrFlagOutsideTheTablesPlacesNothing) {
  // Each pair has one value out of range. Flag number 165 is game flag 856, so 166 would be 857,
  // one past the last.
  for (auto [type, flag] : {std::pair{4, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 166}}) {
    cGmkWork02* g = formation(type, flag);
    // formation() keeps no reference, so this one lets the killed work still be read below.
    cGmkWork02::SPtr hold(g);
    EXPECT_FALSE(g->hasValidSettings()) << type << "," << flag;
    frames(2);
    EXPECT_TRUE(g->isKill());
    EXPECT_TRUE(g->mPieces.empty());
  }
  cGmkWork02* last = formation(0, 165);
  EXPECT_TRUE(last->hasValidSettings()) << "flag 856, the last game flag";
}

}  // namespace
