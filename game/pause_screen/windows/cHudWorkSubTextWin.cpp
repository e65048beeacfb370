/*
 * Shows a line of text that scrolls through a strip and starts over when it has left. coMain
 * starts the action chain of opening, waiting for mEndRequest and closing, and itself moves and
 * clips the text on every pass, whatever action is running. setText changes the label and resets
 * the scroll state that tick advances. The text hangs on a node of mTextFrameSeq, so that sequence
 * has to exist first and be released last.
 */
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"

#include <algorithm>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelSOSprite.h"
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
  // Needs both the frame sequence and the text, so it comes at the end.
  hangText();
}

void cHudWorkSubTextWin::hangText() {
  QelObjSeq::QelNode* node = mTextFrameSeq ? mTextFrameSeq->findNode(kTextNull) : nullptr;
  // This is a bare pointer into the frame sequence's node. If the node is not found, the present
  // parent stays.
  if (mText && node) mText->QelObjParams::mParent = &node->mParams;
}

cHudWorkSubTextWin::~cHudWorkSubTextWin() {
  // The text goes first because its mParent points into mTextFrameSeq, which is released last.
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
  // The same label again changes nothing, so a host may repeat it without sending the text back to
  // its start.
  if (std::strcmp(label.c_str(), mLabel.c_str()) == 0) return;
  mLabel = label;
  float width = 0.0f;
  if (mText) {
    hangText();
    // A label the table lacks leaves the sprite's text alone: blank it first.
    mText->setLiteralText("");
    mText->setLabelText(mLabel.c_str());
    // The layout is in the font's pixels; the ticker moves the text in its
    // parent's units, which the sprite's scale maps them to.
    const cTextSprite* sprite = mText->textSprite();
    // A right bound of 400 at a scale of 0.5 gives a width of 200. Without a sprite the width
    // stays 0 and the wrap distance is the margin alone.
    if (sprite && sprite->sprite()) width = sprite->sprite()->bounds[2] * sprite->mScale;
  }
  setTextX(0.0f);
  mWrapDistance = width + kWrapMargin;
  mScrolled = 0.0f;
  mScrollDelay = kStandFrames;
  mRestartX = kRestartX;
}

void cHudWorkSubTextWin::tick() {
  const float d = getDeltaTime();
  // The test includes 0: with a delta time of 1, a delay of 2 goes to 1, 0 and -1, so the text
  // stands for three passes and moves on the fourth.
  if (mScrollDelay >= 0.0f) {
    mScrollDelay -= d;
    return;
  }
  setTextX(textX() - d);
  mScrolled += d;
  if (mScrolled >= mWrapDistance) {
    // mScrolled stays the negative of the text's x. If the wrap distance is 250 and the restart is
    // 300, the text jumps from -250 to 300 and mScrolled becomes -300, so the next pass covers
    // 550. The standing delay is not repeated.
    mScrolled = -mRestartX;
    setTextX(mRestartX);
  }
}

void cHudWorkSubTextWin::clipText() {
  cTextSprite* text = mText ? mText->textSprite() : nullptr;
  QelSOSprite* sprite = text && text->sprite() ? text->sprite()->sprite.get() : nullptr;
  if (!sprite) return;
  // The strip's box as drawn now: the open strip, or the one opening or
  // closing. Nothing shown clips nothing.
  float box[4] = {0, 0, 0, 0};
  bool any = false;
  for (QelObjSeq* seq : {mBottomSeq.get(), mBaseSeq.get()}) {
    if (!seq || !seq->mParams.isWorldVisible()) continue;
    for (QelObjSeq::QelNode* node : seq->usedNodes()) {
      float b[4];
      if (!node->mParams.mVisible || !node->mSprite || !node->mSprite->worldBounds(b)) continue;
      // The first box found replaces the zeros; otherwise the minimums could stick at 0 and
      // stretch the area to the origin.
      if (!any) std::memcpy(box, b, sizeof box);
      box[0] = std::min(box[0], b[0]);
      box[1] = std::min(box[1], b[1]);
      box[2] = std::max(box[2], b[2]);
      box[3] = std::max(box[3], b[3]);
      any = true;
    }
    // The first sequence that yields a box decides alone; the other is looked at only when this
    // one has none.
    if (any) break;
  }
  // Corners become position and size: {100, 590, 900, 650} turns into {100, 590, 800, 60}.
  const float scissor[4] = {box[0], box[1], any ? box[2] - box[0] : 0.0f, box[3] - box[1]};
  std::memcpy(sprite->mScissor, scissor, sizeof scissor);
}

bool cHudWorkSubTextWin::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkSubTextWin::coActionWait, hashName("coActionWait"));
  for (;;) {
    tick();
    // Runs after tick and on every pass, since the strip's box changes while its opening and
    // closing tracks play.
    clipText();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mBaseSeq.get(), hashName("Base_01_In"));
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  // The opening sequence is exchanged for the standing strip and mask in one pass, so no yield
  // falls between the two.
  showSubSeq(mMaskSeq.get(), true);
  showSubSeq(mBottomSeq.get(), true);
  showSubSeq(mBaseSeq.get(), false);
  changeAction(&cHudWorkSubTextWin::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionMain(QEL_CO_PARAMS) {
  // An end request made during opening is kept in mEndRequest and acted on here, after the opening
  // track has finished.
  QEL_CO_BEGIN();
  while (mEndRequest == 0) QEL_CO_YIELD();
  changeAction(&cHudWorkSubTextWin::coActionEnd, hashName("coActionEnd"));
  QEL_CO_END();
}

bool cHudWorkSubTextWin::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  // The text is hidden before the strip starts to close; the exchange made at opening is then
  // reversed so that mBaseSeq can play the way out.
  if (mText) mText->QelObjParams::mVisible = 0;
  showSubSeq(mMaskSeq.get(), false);
  showSubSeq(mBottomSeq.get(), false);
  showSubSeq(mBaseSeq.get(), true);
  L.close = playSubTrack(mBaseSeq.get(), hashName("Base_01_Out"));
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  QEL_CO_END();
}
