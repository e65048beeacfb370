#include "game/pause_screen/windows/cHudWorkSubTextWin.h"

#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"

QEL_DEFINE_DTI(cHudWorkSubTextWin, cHudWork)

namespace {
constexpr const char* kPartsPackages[3] = {"Sub_Pl01_Parts.osb", "Sub_Pl02_Parts.osb", "Sub_Pl03_Parts.osb"};
constexpr uint32_t kTextNull = hashName("Text_Null");
}  // namespace

const char* cHudWorkSubTextWin::partsPackage(int32_t pilotSet) {
  return kPartsPackages[pilotSet >= 0 && pilotSet <= 2 ? pilotSet : 0];
}

cHudWorkSubTextWin::cHudWorkSubTextWin(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {
  const char* package = partsPackage(a);
  mTextFrameSeq = makeSubSeq(*this, package, kSubLayerOverlay, kTextNull);
  mMaskSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_Mask01"), false);
  mBottomSeq = makeSubSeq(*this, package, kSubLayerOverlay, hashName("Base_Bottom"), false);
  mBaseSeq = makeSubSeq(*this, package, kSubLayerOverlay);
  mText = new cHudTextBase;
  mText->createTextSprite(kTextTable, kSubLayerText, 0, 0);
  if (cTextSprite* sprite = mText->textSprite()) sprite->mPassIndex = kSubLayerText;
  attachSubPanel(*this, mText.get());
  hangText();
}

void cHudWorkSubTextWin::hangText() {
  QelObjSeq::QelNode* node = mTextFrameSeq ? mTextFrameSeq->findNode(kTextNull) : nullptr;
  if (mText && node) mText->QelObjParams::mParent = &node->mParams;
}

cHudWorkSubTextWin::~cHudWorkSubTextWin() {
  mText.reset();
  mBaseSeq.reset();
  mBottomSeq.reset();
  mMaskSeq.reset();
  mTextFrameSeq.reset();
}

cHudWorkSubTextWin* cHudWorkSubTextWin::create(cHudWork* pauseMenu, int32_t pilotSet) {
  return createSubPanel<cHudWorkSubTextWin>(pauseMenu, pilotSet);
}

float cHudWorkSubTextWin::textX() const { return mText ? mText->mObjController.mPosition.x : 0.0f; }

void cHudWorkSubTextWin::setTextX(float x) {
  if (!mText) return;
  QelVec3 at = mText->mObjController.mPosition;
  at.x = x;
  mText->setControllerPosition(at);
}

void cHudWorkSubTextWin::setText(QelString label) {
  if (std::strcmp(label.c_str(), mLabel.c_str()) == 0) return;
  mLabel = label;
  float width = 0.0f;
  if (mText) {
    hangText();
    // A label the table lacks leaves the sprite's text alone: blank it first.
    mText->setLiteralText("");
    mText->setLabelText(mLabel.c_str());
    const cTextSprite* sprite = mText->textSprite();
    if (sprite && sprite->sprite()) width = sprite->sprite()->bounds[2];
  }
  setTextX(0.0f);
  mWrapDistance = width + kWrapMargin;
  mScrolled = 0.0f;
  mScrollDelay = kStandFrames;
  mRestartX = kRestartX;
}

void cHudWorkSubTextWin::tick() {
  const float d = getDeltaTime();
  if (mScrollDelay >= 0.0f) {
    mScrollDelay -= d;
    return;
  }
  setTextX(textX() - d);
  mScrolled += d;
  if (mScrolled >= mWrapDistance) {
    mScrolled = -mRestartX;
    setTextX(mRestartX);
  }
}

bool cHudWorkSubTextWin::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkSubTextWin::coActionWait, hashName("coActionWait"));
  for (;;) {
    tick();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mBaseSeq.get(), hashName("Base_01_In"));
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  showSubSeq(mMaskSeq.get(), true);
  showSubSeq(mBottomSeq.get(), true);
  showSubSeq(mBaseSeq.get(), false);
  changeAction(&cHudWorkSubTextWin::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mEndRequest == 0) QEL_CO_YIELD();
  changeAction(&cHudWorkSubTextWin::coActionEnd, hashName("coActionEnd"));
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  if (mText) mText->QelObjParams::mVisible = 0;
  showSubSeq(mMaskSeq.get(), false);
  showSubSeq(mBottomSeq.get(), false);
  showSubSeq(mBaseSeq.get(), true);
  L.close = playSubTrack(mBaseSeq.get(), hashName("Base_01_Out"));
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  QEL_CO_END();
}
