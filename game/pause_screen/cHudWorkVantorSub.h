#pragma once
// The pilot-set-1 pause menu's page of the tank: main weapons, sub-weapons,
// maneuvers and passengers, the monitor and the tank's two shortcut
// buttons. The main weapons, sub-weapons and maneuvers form a ring left to
// right; the passengers sit under the sub-weapons. Choosing the first
// passenger starts a receiver talk, which holds the pause menu until its
// task has ended; choosing the second asks for the wormhole and closes the
// whole menu.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class QelTask;
class cGameManager;
class cHudWorkSubWinBase;
class cHudWorkSubWinMaMain;
class cHudWorkSubWinMaSub;
class cHudWorkSubWinMaManeuver;
class cHudWorkSubWinPassenger;
class cHudWorkSubMaMonitor;
class cHudWorkSubMaShortCut;

class cHudWorkVantorSub : public cHudWorkPoseMenuBase {
  QEL_DECLARE_DTI(cHudWorkVantorSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkVantorSub>;
  enum Panel : int32_t { kMain = 0, kSub = 1, kPassenger = 2, kManeuver = 5 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  enum Page : uint8_t { kPageMain = 0, kPageSub = 1, kPageManeuver = 2, kPagePassenger = 3 };
  static constexpr uint32_t kSoundWormhole = 0xed29ad62u, kSoundTalk = 0xc0286fb5u;
  static constexpr int32_t kWormholeAchievement = 13;

  // Makes the receiver talk's task for the game manager; null when no talk
  // can be made, which ends the talk on its next frame.
  using TalkCreator = QelTask* (*)(cGameManager& game);
  static void setTalkCreator(TalkCreator creator);
  static TalkCreator talkCreator();

  cHudWorkVantorSub() : cHudWorkVantorSub(0, 0, 0, 0) {}
  cHudWorkVantorSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkVantorSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkVantorSub* create(cHudWork* pauseMenu);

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
  QelTSharedPointer<cHudWorkSubMaMonitor> mMonitor;
  QelTSharedPointer<cHudWorkSubWinMaMain> mMainWin;
  QelTSharedPointer<cHudWorkSubWinMaSub> mSubWin;
  QelTSharedPointer<cHudWorkSubWinPassenger> mPassengerWin;
  QelTSharedPointer<cHudWorkSubMaShortCut> mShortCut;
  QelTSharedPointer<cHudWorkSubWinMaManeuver> mManeuverWin;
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
