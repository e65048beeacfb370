#pragma once
// The base of the sub-screen's row-cursor panels ("windows"): five
// sequences, the request bytes a host drives it with, the cursor and the row
// count, and the coroutine skeleton: coMain starts coActionWait, which waits
// for the start request and starts coActionMain; the end request starts
// coActionEnd. Windows read no keys: the host reads them and calls the
// operations below.
//
// Most windows open and close alike: they describe their frame and select
// tracks in the look members and set mWindowLook, and coActionWait and
// coActionEnd then run coOpenWindow and coCloseWindow.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

class cHudWorkSubWinBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkSubWinBase)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinBase>;
  // The anchor, text and icon nodes of the eight rows of the main-weapon
  // table ("g_01", "g_text01", "g_icon01" and on).
  static constexpr int32_t kRowNodeCount = 8;
  static const uint32_t kRowAnchors[kRowNodeCount];
  static const uint32_t kRowTextNodes[kRowNodeCount];
  static const uint32_t kRowIconNodes[kRowNodeCount];
  static constexpr float kCloseWait = 60.0f;

  cHudWorkSubWinBase() : cHudWorkSubWinBase(0, 0, 0, 0) {}
  cHudWorkSubWinBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinBase() override;

  bool coMain(QEL_CO_PARAMS) override;

  virtual int32_t getStatus(int32_t) { return 0; }
  // Waits for the start request and starts coActionMain with the select
  // highlight shown; with mWindowLook, coOpenWindow.
  virtual bool coActionWait(QEL_CO_PARAMS);
  // Consumes one focus request a frame: 1 focus out, 2 focus in; another
  // value is left in place.
  virtual bool coActionMain(QEL_CO_PARAMS);
  // Ends at once; with mWindowLook, coCloseWindow.
  virtual bool coActionEnd(QEL_CO_PARAMS);
  // Steps and wraps inside the rows, then updateCursor (also for step 0).
  // Without rows the cursor stays 0.
  virtual void moveCursor(int8_t step);
  virtual void updateCursor() {}
  virtual void decide() {}
  virtual void setStartRequest(uint8_t request) { mStartRequest = request; }
  virtual void setFocusRequest(uint8_t request) { mFocusRequest = request; }
  virtual void onFocusOut() {}
  // Hangs the cursor on the anchor of the cursor row; nothing without rows.
  virtual void onFocusIn();
  // The world position of anchor "g_01".
  virtual void getCursorPos(QelVec3& out);
  // The position's y, nothing changed.
  virtual float enterAtPos(QelVec3 position) { return position.y; }
  virtual QelString getInfoText() { return QelString(); }

  QelObjSeq::SPtr mSelectSeq;
  QelObjSeq::SPtr mCursorSeq;
  QelObjSeq::SPtr mTextSeq;
  QelObjSeq::SPtr mLayoutSeq;
  QelObjSeq::SPtr mFrameSeq;
  uint8_t mStartRequest = 0;
  uint8_t mFocusRequest = 0;
  int8_t mCursor = 0;
  int8_t mRowCount = 0;
  uint8_t mEndRequest = 0;

 protected:
  // The five sequences of the window's package, as most windows make them:
  // select hidden, layout playing its track ("Cursor_Null" unless told),
  // text playing "Text_Null", cursor playing the cursor track and hidden,
  // frame without a track.
  void createWindowSeqs(const char* package, uint32_t cursorTrack, int32_t cursorLayer = kSubLayerBody,
                        uint32_t layoutTrack = 0);
  // Builds the rows at opening; the base has none.
  virtual void buildRows() {}
  // Runs at the start request, before coActionMain starts.
  virtual void onStarted() {}
  // Runs at the start of closing, after "Text_Out": rows hang on their
  // nodes of the text layer again and extra sequences hide.
  virtual void onClosing() {}

  // Opening: "Text_In", the rows, the frame on its track, node and opening
  // colour; then the end of "Text_In" and the start request; then the
  // select highlight on its track (shown when mSelectShown) and coActionMain.
  bool coOpenWindow(QEL_CO_PARAMS);
  // Closing: "Text_Out", onClosing, select, cursor and frame hidden, 60
  // frames, the end request cleared; with mWaitTextOut the wait repeats
  // until "Text_Out" has ended.
  bool coCloseWindow(QEL_CO_PARAMS);
  void startMain();

  bool mWindowLook = false;
  uint32_t mFrameTrack = 0;
  uint32_t mFrameNode = 0;
  uint32_t mSelectTrack = 0;
  bool mSelectShown = false;
  bool mWaitTextOut = false;
  SubColor mFrameOpenColor = kSubFocusOut;
  SubColor mFrameOutColor = kSubFocusOutSet2;
};
