#pragma once
// The pilot-set-2 pause menu's page of the vehicle: main weapons,
// sub-weapons, maneuvers and passengers in the tank page's layout, the
// monitor and two shortcut buttons. Unlike the first tank's page, the main
// weapon of code 2 can be neither equipped nor bound, the maneuvers have no
// switch to decide, and the wormhole passenger unlocks nothing.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class QelTask;
class cGameManager;
class cHudWorkSubWinBase;
class cHudWorkSubWinOmlMain;
class cHudWorkSubWinOmlSub;
class cHudWorkSubWinOmlManeuver;
class cHudWorkSubWinOmlPassenger;
class cHudWorkSubOmlMonitor;
class cHudWorkSubOmlShortCut;

class cHudWorkOmelleSub : public cHudWorkPoseMenuBase {
  QEL_DECLARE_DTI(cHudWorkOmelleSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkOmelleSub>;
  enum Panel : int32_t { kMain = 0, kSub = 1, kPassenger = 2, kManeuver = 5 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  enum Page : uint8_t { kPageMain = 0, kPageSub = 1, kPageManeuver = 2, kPagePassenger = 3 };
  static constexpr uint32_t kSoundWormhole = 0xed29ad62u, kSoundTalk = 0xc0286fb5u;
  // The main weapon that can be neither equipped nor bound.
  static constexpr int32_t kLockedCode = 2;

  // The receiver talk is made by the first tank page's creator.


  cHudWorkOmelleSub() : cHudWorkOmelleSub(0, 0, 0, 0) {}
  cHudWorkOmelleSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkOmelleSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkOmelleSub* create(cHudWork* pauseMenu);

  void resetFocus() override;
  bool isBusy() override { return mIsTalking != 0; }
  bool coActionIn(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionChange(QEL_CO_PARAMS);
  bool coActionTalk(QEL_CO_PARAMS);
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
  QelTSharedPointer<cHudWorkSubOmlMonitor> mMonitor;
  QelTSharedPointer<cHudWorkSubWinOmlMain> mMainWin;
  QelTSharedPointer<cHudWorkSubWinOmlSub> mSubWin;
  QelTSharedPointer<cHudWorkSubWinOmlPassenger> mPassengerWin;
  QelTSharedPointer<cHudWorkSubOmlShortCut> mShortCut;
  QelTSharedPointer<cHudWorkSubWinOmlManeuver> mManeuverWin;
  int32_t mFocusPanel = kMain;
  uint8_t mEndRequest = 0;
  uint8_t mCloseRequest = 0;
  uint8_t mIsTalking = 0;

 private:
  cHudWorkSubWinBase* window(int32_t panel) const;
  // One frame of keys for the focused panel: 1 the focus moved, 2 a talk
  // starts, 0 neither. `code` becomes the shortcut code of the row under
  // the cursor (0 where none can be bound).
  int32_t handleKeys(int32_t& code);
  bool keyRepeat(int32_t key);
  void focusOut();
  void requestPage(uint8_t page);
};
