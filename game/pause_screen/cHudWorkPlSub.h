#pragma once
// The pilot-set-1 pause menu's page of the pilot on foot: main weapons,
// sub-weapons, counters, key items and extra items, the monitor that follows
// the focused panel and the two shortcut buttons. The direction keys move
// the cursor inside the focused panel and the focus between panels; decide
// equips; keys 18 and 19 bind the row under the cursor to a shortcut.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class cHudWorkSubWinBase;
class cHudWorkSubWinMainWeaponVer2;
class cHudWorkSubWinSubWeapon;
class cHudWorkSubWinCounter;
class cHudWorkSubWinExtra;
class cHudWorkSubWinKey;
class cHudWorkSubMonitor;
class cHudWorkSubShortCut;

class cHudWorkPlSub : public cHudWorkPoseMenuBase {
  QEL_DECLARE_DTI(cHudWorkPlSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkPlSub>;
  enum Panel : int32_t { kMain = 0, kSub = 1, kKey = 2, kExtra = 3, kNone = 4, kCounter = 5 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  // The monitor's pages.
  enum Page : uint8_t { kPageMain = 0, kPageSub = 1, kPageAxel = 2, kPageCounter = 3, kPageKeyEx = 4 };

  cHudWorkPlSub() : cHudWorkPlSub(0, 0, 0, 0) {}
  cHudWorkPlSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPlSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkPlSub* create(cHudWork* pauseMenu);

  void resetFocus() override;
  bool coActionIn(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionChange(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  // The label of the row under the cursor of the focused panel.
  QelString getInfoText();
  // Hands the focus to the neighbour on that side, with the old cursor
  // position, and asks the monitor for the new panel's page. Focus requests
  // are the callers'.
  void moveFocus(int32_t direction);

  QelTSharedPointer<QelObjSeq> mBgSeq;
  QelTSharedPointer<QelObjSeq> mMenuSeq;
  QelTSharedPointer<QelObjSeq> mFrameSeq;
  QelTSharedPointer<QelObjSeq> mNameSeq;
  QelTSharedPointer<QelObjSeq> mTextSeq;
  QelTSharedPointer<QelObjSeq> mTopSeq;
  QelTSharedPointer<cHudWorkSubWinMainWeaponVer2> mMainWin;
  QelTSharedPointer<cHudWorkSubWinSubWeapon> mSubWin;
  QelTSharedPointer<cHudWorkSubWinCounter> mCounterWin;
  QelTSharedPointer<cHudWorkSubWinExtra> mExtraWin;
  QelTSharedPointer<cHudWorkSubWinKey> mKeyWin;
  QelTSharedPointer<cHudWorkSubMonitor> mMonitor;
  QelTSharedPointer<cHudWorkSubShortCut> mShortCut;
  int32_t mFocusPanel = kMain;
  uint8_t mEndRequest = 0;

 private:
  cHudWorkSubWinBase* window(int32_t panel) const;
  // One frame of keys for the focused panel; true when the focus moved.
  // `code` becomes the equipment code of the row under the cursor.
  bool handleKeys(int32_t& code);
  bool keyRepeat(int32_t key);
  void focusOut();
  // The focus enters the sub-weapon window: page 2 on the line of the
  // sub-weapon 7, else page 1.
  void enterSub(const QelVec3& at, int32_t side);
  // The sub-weapon 7 page follows the cursor line; true when it changed.
  bool followAxelLine();
  void requestPage(uint8_t page);
};
