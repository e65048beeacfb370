/*
 * Runs a row-cursor panel as coroutines that poll request bytes: coMain watches for the end
 * request while the action it started opens the panel and then serves focus changes. A host sets
 * mStartRequest, mFocusRequest and mEndRequest, and the coroutines act on them when they next
 * look. Derived windows create their sequences and fill in the look members up front, because
 * opening plays and hangs them straight away. The virtual hooks run at fixed points of opening,
 * focus change and closing, so a window changes its rows there and leaves the waiting to this
 * class.
 */
#include "game/pause_screen/windows/cHudWorkSubWinBase.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cHudWorkSubWinBase, cHudWork)

#define QEL_SUB_ROW_NAMES(prefix)                                                                     \
  {hashName(prefix "01"), hashName(prefix "02"), hashName(prefix "03"), hashName(prefix "04"),       \
   hashName(prefix "05"), hashName(prefix "06"), hashName(prefix "07"), hashName(prefix "08")}
const uint32_t cHudWorkSubWinBase::kRowAnchors[kRowNodeCount] = QEL_SUB_ROW_NAMES("g_");
const uint32_t cHudWorkSubWinBase::kRowTextNodes[kRowNodeCount] = QEL_SUB_ROW_NAMES("g_text");
const uint32_t cHudWorkSubWinBase::kRowIconNodes[kRowNodeCount] = QEL_SUB_ROW_NAMES("g_icon");
#undef QEL_SUB_ROW_NAMES

cHudWorkSubWinBase::cHudWorkSubWinBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {}

cHudWorkSubWinBase::~cHudWorkSubWinBase() {
  mFrameSeq.reset();
  mLayoutSeq.reset();
  mTextSeq.reset();
  mCursorSeq.reset();
  mSelectSeq.reset();
}

void cHudWorkSubWinBase::createWindowSeqs(const char* package, uint32_t cursorTrack, int32_t cursorLayer,
                                          uint32_t layoutTrack) {
  mSelectSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  mLayoutSeq = makeSubSeq(*this, package, kSubLayerBody, layoutTrack ? layoutTrack : hashName("Cursor_Null"));
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_Null"));
  mCursorSeq = makeSubSeq(*this, package, cursorLayer, cursorTrack, false);
  mFrameSeq = makeSubSeq(*this, package, kSubLayerBody);
}

// The end request is polled here and not in the actions, so it takes effect even while
// coActionWait is still opening the panel or waiting for its start.
bool cHudWorkSubWinBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkSubWinBase::coActionWait, hashName("coActionWait"));
  while (mEndRequest == 0) QEL_CO_YIELD();
  changeAction(&cHudWorkSubWinBase::coActionEnd, hashName("coActionEnd"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cHudWorkSubWinBase::startMain() { changeAction(&cHudWorkSubWinBase::coActionMain, hashName("coActionMain")); }

bool cHudWorkSubWinBase::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mWindowLook) {
    QEL_CO_CALL(coOpenWindow);
    // coOpenWindow has already waited for the start request and called startMain; going on would
    // show the select highlight with the plain look and start coActionMain a second time.
    QEL_CO_RETURN();
  }
  while (mStartRequest == 0) QEL_CO_YIELD();
  showSubSeq(mSelectSeq.get(), true);
  playSubTrack(mSelectSeq.get(), hashName("Gun_Select"));
  setSubColor(mSelectSeq.get(), kSubFocusIn);
  startMain();
  QEL_CO_END();
}

bool cHudWorkSubWinBase::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mFocusRequest == 1) {
      // Cleared before the hook runs, so a request that the hook itself sets survives until the
      // next frame.
      mFocusRequest = 0;
      showSubSeq(mCursorSeq.get(), false);
      showSubSeq(mSelectSeq.get(), false);
      setSubColor(mFrameSeq.get(), mFrameOutColor);
      onFocusOut();
    } else if (mFocusRequest == 2) {
      mFocusRequest = 0;
      showSubSeq(mCursorSeq.get(), true);
      showSubSeq(mSelectSeq.get(), true);
      setSubColor(mFrameSeq.get(), kSubFocusIn);
      onFocusIn();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSubWinBase::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mWindowLook) QEL_CO_CALL(coCloseWindow);
  QEL_CO_END();
}

void cHudWorkSubWinBase::moveCursor(int8_t step) {
  // Without rows a negative step would leave the cursor at -1, and the
  // anchors would then be read before their table.
  stepSubCursor(mCursor, step, mRowCount);
  updateCursor();
}

void cHudWorkSubWinBase::onFocusIn() {
  // The row count alone does not bound the table: cursor 7 is the last valid index ("g_08"), and 8
  // is refused even if more rows are counted.
  if (mRowCount <= 0 || mCursor < 0 || mCursor >= kRowNodeCount) return;
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kRowAnchors[mCursor]);
}

void cHudWorkSubWinBase::getCursorPos(QelVec3& out) { out = subNodeWorldPos(mLayoutSeq.get(), kRowAnchors[0]); }

bool cHudWorkSubWinBase::coOpenWindow(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> textIn;);
  QEL_CO_BEGIN();
  // The player is kept in the coroutine's locals because the wait for its end spans frames.
  L.textIn = playSubTrack(mTextSeq.get(), hashName("Text_In"));
  // Rows are built after "Text_In" has started and before the panel waits, so they are in place
  // while the text layer animates in.
  buildRows();
  showSubSeq(mFrameSeq.get(), true);
  playSubTrack(mFrameSeq.get(), mFrameTrack);
  setSubColor(mFrameSeq.get(), mFrameOpenColor);
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), mFrameNode);
  while (!QelObjSeq::QelPlayer::isEnded(L.textIn.get())) QEL_CO_YIELD();
  while (mStartRequest == 0) QEL_CO_YIELD();
  showSubSeq(mSelectSeq.get(), mSelectShown);
  playSubTrack(mSelectSeq.get(), mSelectTrack);
  // Comes before startMain so that a window can set its starting state before coActionMain handles
  // the first focus request.
  onStarted();
  startMain();
  QEL_CO_END();
}

bool cHudWorkSubWinBase::coCloseWindow(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> textOut;);
  QEL_CO_BEGIN();
  L.textOut = playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  onClosing();
  showSubSeq(mSelectSeq.get(), false);
  showSubSeq(mCursorSeq.get(), false);
  showSubSeq(mFrameSeq.get(), false);
  // With mWaitTextOut the end of "Text_Out" is tested only after each full wait: a track that ends
  // at frame 70 lets closing finish at frame 120. Without it one wait of 60 frames is enough,
  // however long the track is.
  QEL_CO_WAIT(static_cast<int32_t>(kCloseWait));
  while (mWaitTextOut && !QelObjSeq::QelPlayer::isEnded(L.textOut.get())) QEL_CO_WAIT(static_cast<int32_t>(kCloseWait));
  // coMain has left its polling loop by now, so clearing the byte starts nothing again.
  mEndRequest = 0;
  QEL_CO_END();
}
