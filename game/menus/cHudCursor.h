#pragma once
// The menu cursor: a horizontal bar over the selected row, drawn from three
// pieces of "Cursor.osb" (left cap, centre, right cap) so that one small
// picture stretches to any width. The owner moves the element itself and
// calls setWidth when the row's width changes.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudCursor : public cHudWork {
  QEL_DECLARE_DTI(cHudCursor)
 public:
  using SPtr = QelTSharedPointer<cHudCursor>;
  enum Piece { kLeft, kCenter, kRight, kPieceCount };
  static constexpr const char* kPackage = "Cursor.osb";
  // The centre piece's picture is this wide; its x scale stretches it.
  static constexpr float kCenterPictureWidth = 8.0f;

  cHudCursor() : cHudCursor(0, 0, 0, 0) {}
  cHudCursor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

  // Makes the three pieces anew (ending those of an earlier call) on the
  // draw layer, then lays them out. Alignment 1 centres the bar on the
  // element's origin, any other value starts it there; vertical modes 1 and
  // 2 raise the pieces to y 8.
  void setup(int32_t alignment, int32_t verticalMode, int32_t layer, float innerWidth, float capWidth);
  void setWidth(float innerWidth);

  QelObjSeq* piece(Piece p) const { return mPieces[p].get(); }
  float totalWidth() const { return mTotalWidth; }

 private:
  void endPieces();

  QelObjSeq::SPtr mPieces[kPieceCount];
  float mTotalWidth = 0.0f;
  float mInnerWidth = 0.0f;
  float mCapWidth = 0.0f;
  int32_t mAlignment = 0;
  int32_t mVerticalMode = 0;
};
