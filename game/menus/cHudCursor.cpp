/*
 * Lays out the bar from two caps and a centre scaled across the total width. setup ends earlier
 * pieces, makes new ones and finishes through setWidth, which does all the positioning and can be
 * called again on its own.
 */
#include "game/menus/cHudCursor.h"

#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cHudCursor, cHudWork)

namespace {
constexpr const char* kTracks[cHudCursor::kPieceCount] = {"Cursor01_Left", "Cursor01_Center", "Cursor01_Right"};
}

void cHudCursor::endPieces() {
  for (QelObjSeq::SPtr& piece : mPieces) {
    if (piece) piece->requestEnd();
    piece.reset();
  }
}

void cHudCursor::setup(int32_t alignment, int32_t verticalMode, int32_t layer, float innerWidth, float capWidth) {
  endPieces();
  for (int32_t p = 0; p < kPieceCount; ++p) {
    mPieces[p] = createObjSeq(kPackage, nullptr, false);
    mPieces[p]->playTrack(hashName(kTracks[p]), mTrackName.c_str(), true);
    mPieces[p]->setLayer(layer);
  }
  mAlignment = alignment;
  mVerticalMode = verticalMode;
  mInnerWidth = innerWidth;
  mCapWidth = capWidth;
  // Comes last because it reads the alignment, vertical mode and cap width stored above.
  setWidth(innerWidth);
}

void cHudCursor::setWidth(float innerWidth) {
  mInnerWidth = innerWidth;
  // With caps of 8 and an inner width of 100, alignment 1 gives x0 -54 and the right cap at 46;
  // other alignments give -8 and 92. The total is 116, so the centre scales by 14.5.
  const float x0 = mAlignment == 1 ? -0.5f * (mCapWidth + innerWidth) : -mCapWidth;
  const float y = mVerticalMode == 1 || mVerticalMode == 2 ? 8.0f : 0.0f;
  mTotalWidth = 2.0f * mCapWidth + innerWidth;
  if (QelObjSeq* left = mPieces[kLeft].get()) left->mParams.mLocalMatrix.setTranslation(QelVec3(x0, y, 0.0f));
  if (QelObjSeq* center = mPieces[kCenter].get()) {
    QelMatrix& m = center->mParams.mLocalMatrix;
    m.setScaling(QelVec3(mTotalWidth / kCenterPictureWidth, 1.0f, 1.0f));
    m.setElement(12, x0);
    m.setElement(13, y);
    m.setElement(14, 0.0f);
  }
  if (QelObjSeq* right = mPieces[kRight].get())
    right->mParams.mLocalMatrix.setTranslation(QelVec3(x0 + innerWidth, y, 0.0f));
}
