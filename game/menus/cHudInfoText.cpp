/*
 * Keeps one line of text in place and scrolls it when it is too wide. setup builds the text and
 * its start position; show then sets a label, measures it and starts coScroll, which waits and
 * then calls scrollStep once per resume. They share mWidth and mStart, and setup has to run before
 * show has any effect.
 */
#include "game/menus/cHudInfoText.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudInfoText, cHudWork)

cHudInfoText::cHudInfoText() : cHudInfoText(0, 0, 0, 0) {}
cHudInfoText::cHudInfoText(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudInfoText::~cHudInfoText() = default;

void cHudInfoText::setup() {
  mLayout = createObjSeq("Sub_Pl01_Parts.osb", nullptr, false);
  mLayout->playTrack(hashName("Text_Null"), mTrackName.c_str(), true);
  // The layout is used for its Text_Null position alone, so it stays invisible.
  mLayout->mParams.mVisible = 0;
  mText = new cHudTextBase;
  mText->createTextSprite(kTextTable, kTextLayer, 0, 0);
  mText->setContextWord(getContextWord());
  mText->mLayerIndex = mLayerIndex;
  addChild(mText.get());
  mText->QelObjParams::mParent = this;
  getNodeLocalPos(mLayout.get(), hashName("Text_Null"), mStart);
  mStart.x = kStartX;
  mText->setControllerPosition(mStart);
}

void cHudInfoText::show(const char* label) {
  if (!mText) return;
  mText->setText(label);
  const cTextSprite* sprite = mText->textSprite();
  // Without a sprite the width is 0, which scrollStep treats as a fitting line.
  mWidth = sprite && sprite->sprite() ? sprite->sprite()->bounds[2] * sprite->mLocalMatrix[0] : 0.0f;
  mText->setControllerPosition(mStart);
  changeAction(&cHudInfoText::coScroll, hashName("coScroll"));
}

void cHudInfoText::scrollStep() {
  if (!mText || mWidth <= kFitWidth) return;
  QelVec3 at = mText->mObjController.mPosition;
  at.x -= getDeltaTime();
  if (at.x + mWidth < kLeftEdge) at.x = mStart.x + kViewWidth;
  mText->setControllerPosition(at);
}

bool cHudInfoText::coScroll(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kScrollDelay));
  for (;;) {
    scrollStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudInfoText::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// There is no animation: both paths only clear mFading.
bool cHudInfoText::coFadeIn(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  mFading = false;
  QEL_CO_END();
}

bool cHudInfoText::coFadeOut(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  mFading = false;
  QEL_CO_END();
}
