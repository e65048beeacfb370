/*
 * Checks how the menu cursor joins two end caps and a stretched centre into one bar over a row,
 * and that a second setup swaps the three pieces for new ones. The fixture starts a scene and runs
 * one frame before it places the cursor. Each test then calls setup before it reads a piece.
 * Positions and scales come straight from the pieces' local matrices and are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/menus/cHudCursor.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace {

class MenuCursorTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    startScene();
    frames(1);
    mCursor = place(new cHudCursor(0, 1, 1, 0), 18);
  }
  // In the local matrix, elements 12 and 13 are the translation, and 0 and 5 are the x and y
  // scales.
  static float x(const QelObjSeq* s) { return s->mParams.mLocalMatrix[12]; }
  static float y(const QelObjSeq* s) { return s->mParams.mLocalMatrix[13]; }
  static float scaleX(const QelObjSeq* s) { return s->mParams.mLocalMatrix[0]; }

  cHudCursor* mCursor = nullptr;
};

TEST_F(MenuCursorTest, PiecesStretchOverTheRow) {
  struct Case {
    int32_t alignment, verticalMode;
    float width, cap;
    float left, centreScale, right, y;
  };
  // The right cap stands at left + width, and the centre scale is (width + 2 * cap) / 8. Width 100
  // with cap 4 gives 108 / 8 = 13.5. Centred, the left cap is at -(width + cap) / 2, here -52,
  // which puts the right one at 48.
  const Case cases[] = {
      {1, 1, 0, 0, 0, 0, 0, 8},            // zero scale, caps on one point
      {1, 1, 60, 0, -30, 7.5f, 30, 8},     // centred: -w/2 to w/2
      {1, 2, 68, 0, -34, 8.5f, 34, 8},
      {0, 0, 263, 0, 0, 263 / 8.0f, 263, 0},  // starts at the origin
      {0, 3, 100, 4, -4, 13.5f, 96, 0},
      {1, 0, 100, 4, -52, 13.5f, 48, 0},
  };
  for (const Case& c : cases) {
    mCursor->setup(c.alignment, c.verticalMode, 30, c.width, c.cap);
    const QelObjSeq* left = mCursor->piece(cHudCursor::kLeft);
    const QelObjSeq* centre = mCursor->piece(cHudCursor::kCenter);
    const QelObjSeq* right = mCursor->piece(cHudCursor::kRight);
    const std::string what = "alignment " + std::to_string(c.alignment) + " width " + std::to_string(c.width);
    EXPECT_EQ(x(left), c.left) << what;
    EXPECT_EQ(x(centre), c.left) << what;
    EXPECT_EQ(scaleX(centre), c.centreScale) << what;
    EXPECT_EQ(centre->mParams.mLocalMatrix[5], 1.0f) << what;
    EXPECT_EQ(x(right), c.right) << what;
    for (const QelObjSeq* s : {left, centre, right}) EXPECT_EQ(y(s), c.y) << what;
    EXPECT_EQ(mCursor->totalWidth(), 2 * c.cap + c.width) << what;
  }
  // A later width keeps alignment, mode and caps.
  mCursor->setWidth(20);
  // With cap 4 still in force, -(20 + 4) / 2 = -12, then -12 + 20 = 8, and 28 / 8 = 3.5.
  EXPECT_EQ(x(mCursor->piece(cHudCursor::kLeft)), -12.0f);
  EXPECT_EQ(x(mCursor->piece(cHudCursor::kRight)), 8.0f);
  EXPECT_EQ(scaleX(mCursor->piece(cHudCursor::kCenter)), 3.5f);
}

TEST_F(MenuCursorTest, ASecondSetupReplacesThePieces) {
  mCursor->setup(1, 1, 30, 60, 0);
  const char* tracks[] = {"Cursor01_Left", "Cursor01_Center", "Cursor01_Right"};
  // These references keep the first three pieces alive after the second setup, so their parent and
  // count can still be read.
  QelObjSeq::SPtr old[3];
  for (int32_t p = 0; p < cHudCursor::kPieceCount; ++p) {
    old[p] = mCursor->piece(cHudCursor::Piece(p));
    EXPECT_EQ(old[p]->trackHash(), hashName(tracks[p]));
    EXPECT_EQ(old[p]->layer(), 30);
    EXPECT_EQ(old[p]->getParent(), mCursor);
  }
  frames(1);
  mCursor->setup(1, 1, 29, 60, 0);
  frames(1);
  size_t pieces = 0;
  // The cast picks out the sequences, so a child of another type does not upset the count.
  for (const auto& child : mCursor->getChildren()) pieces += dynamic_cast<QelObjSeq*>(child.get()) != nullptr;
  EXPECT_EQ(pieces, 3u) << "the old pieces left the tree";
  for (int32_t p = 0; p < cHudCursor::kPieceCount; ++p) {
    EXPECT_EQ(old[p]->getParent(), nullptr);
    EXPECT_EQ(old[p]->refCount(), 1) << "held only here";
    EXPECT_EQ(mCursor->piece(cHudCursor::Piece(p))->layer(), 29);
  }
}

}  // namespace
