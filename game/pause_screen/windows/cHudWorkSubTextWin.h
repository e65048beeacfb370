#pragma once
// The help strip under the pause menu's pages: every frame the pause menu
// hands it the text-table label of the focused row, and the strip shows the
// label's text from "txt_info.tb2" as a ticker. A new label stands still
// for 61 frames, then scrolls left a pixel a frame (scaled by the work's
// time step) until it has moved its width plus 64, jumps to x 380 and
// scrolls on; each later wrap comes after 380 + width + 64 more. What runs
// beyond the strip's ends is not drawn.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

class cHudTextBase;

class cHudWorkSubTextWin : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkSubTextWin)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubTextWin>;
  static constexpr const char* kTextTable = "txt_info.tb2";
  static constexpr float kStandFrames = 60.0f;
  static constexpr float kWrapMargin = 64.0f;
  static constexpr float kRestartX = 380.0f;

  cHudWorkSubTextWin() : cHudWorkSubTextWin(0, 0, 0, 0) {}
  // a: the pilot set (0 to 2), which picks the parts package.
  cHudWorkSubTextWin(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubTextWin() override;
  // A new strip under the pause menu, on its layer and hung from it.
  static cHudWorkSubTextWin* create(cHudWork* pauseMenu, int32_t pilotSet);
  // The parts package of a pilot set; set 0's for one outside 0 to 2.
  static const char* partsPackage(int32_t pilotSet);

  // Shows the label's text from the start of the ticker; the label shown
  // already changes nothing.
  void setText(QelString label);
  float textX() const;

  // Opens the strip and runs the ticker every frame.
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  QelObjSeq::SPtr mTextFrameSeq;
  QelObjSeq::SPtr mMaskSeq;
  QelObjSeq::SPtr mBottomSeq;
  QelObjSeq::SPtr mBaseSeq;
  float mScrollDelay = 0.0f;
  QelTSharedPointer<cHudTextBase> mText;
  QelString mLabel;
  float mWrapDistance = 0.0f;
  float mScrolled = 0.0f;
  uint8_t mEndRequest = 0;
  float mRestartX = 0.0f;

 private:
  void setTextX(float x);
  // The text hangs on node "Text_Null" of the frame sequence.
  void hangText();
  void tick();
  // The ticker shows only inside the strip it runs on: the text's sprite
  // is cut to the strip's box as drawn this frame.
  void clipText();
};
