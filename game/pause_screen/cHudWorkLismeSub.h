#pragma once
// The pilot-set-2 pause menu's page of the pilot on foot: one main weapon and
// one counter side by side, the key items and extra items side by side under
// the counter, the monitor and the two shortcut buttons. There is no
// sub-weapon window. When its closing has ended the host leaves the task
// tree with all its panels.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class cHudWorkSubWinBase;
class cHudWorkSubWinLismeMain;
class cHudWorkSubWinLismeCounter;
class cHudWorkSubWinExtra;
class cHudWorkSubWinLismeKey;
class cHudWorkSubLismeMonitor;
class cHudWorkSubLismeShortCut;

class cHudWorkLismeSub : public cHudWorkPoseMenuBase {
  QEL_DECLARE_DTI(cHudWorkLismeSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkLismeSub>;
  // 3 takes no input and shows no text.
  enum Panel : int32_t { kMain = 0, kKey = 1, kExtra = 2, kNone = 3, kCounter = 4 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  enum Page : uint8_t { kPageMain = 0, kPageCounter = 1, kPageKeyEx = 2 };

  cHudWorkLismeSub() : cHudWorkLismeSub(0, 0, 0, 0) {}
  cHudWorkLismeSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkLismeSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkLismeSub* create(cHudWork* pauseMenu);

  void resetFocus() override;
  bool coActionIn(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionChange(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  // The label of the row under the cursor of the focused panel.
  QelString getInfoText();
  // Hands the focus to the neighbour on that side and asks the monitor for
  // its page; focus requests are the callers'.
  void moveFocus(int32_t direction);

  QelTSharedPointer<QelObjSeq> mBgSeq;
  QelTSharedPointer<QelObjSeq> mMenuSeq;
  QelTSharedPointer<QelObjSeq> mFrameSeq;
  QelTSharedPointer<QelObjSeq> mNameSeq;
  QelTSharedPointer<QelObjSeq> mTextSeq;
  QelTSharedPointer<QelObjSeq> mTopSeq;
  QelTSharedPointer<cHudWorkSubWinLismeMain> mMainWin;
  QelTSharedPointer<cHudWorkSubLismeMonitor> mMonitor;
  QelTSharedPointer<cHudWorkSubWinLismeCounter> mCounterWin;
  QelTSharedPointer<cHudWorkSubWinExtra> mExtraWin;
  QelTSharedPointer<cHudWorkSubWinLismeKey> mKeyWin;
  QelTSharedPointer<cHudWorkSubLismeShortCut> mShortCut;
  int32_t mFocusPanel = kMain;
  uint8_t mEndRequest = 0;

 private:
  cHudWorkSubWinBase* window(int32_t panel) const;
  // One frame of keys for the focused panel; true when the focus moved.
  // `code` becomes the equipment code of the row under the cursor.
  bool handleKeys(int32_t& code);
  bool keyRepeat(int32_t key);
  void focusOut();
  void requestPage(uint8_t page);
};
