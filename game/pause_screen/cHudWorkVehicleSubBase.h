#pragma once
// The body of the pause menu's vehicle pages: main weapons, sub-weapons,
// maneuvers and passengers, the monitor and the vehicle's two shortcut
// buttons. The main weapons, sub-weapons and maneuvers form a ring left to
// right; the passengers sit under the sub-weapons. Choosing the first
// passenger starts a receiver talk, which holds the pause menu until its
// task has ended; choosing the second asks for the wormhole and closes the
// whole menu.
//
// `Windows` names the panel classes of one pilot set (Main, Sub, Passenger,
// Maneuver, Monitor, ShortCut). A page derives from its instance and fills
// the hooks where its set differs. The member definitions live in
// cHudWorkVehicleSubBaseImpl.h, included by each page's own file, which
// instantiates its form there.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class QelTask;
class cGameManager;
class cHudWorkSubWinBase;

template <class Windows>
class cHudWorkVehicleSubBase : public cHudWorkPoseMenuBase {
 public:
  using MainWin = typename Windows::Main;
  using SubWin = typename Windows::Sub;
  using PassengerWin = typename Windows::Passenger;
  using ManeuverWin = typename Windows::Maneuver;
  using Monitor = typename Windows::Monitor;
  using ShortCut = typename Windows::ShortCut;

  enum Panel : int32_t { kMain = 0, kSub = 1, kPassenger = 2, kManeuver = 5 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  enum Page : uint8_t { kPageMain = 0, kPageSub = 1, kPageManeuver = 2, kPagePassenger = 3 };
  static constexpr uint32_t kSoundWormhole = 0xed29ad62u, kSoundTalk = 0xc0286fb5u;

  // What a page's set draws: its column of the sub-screen package, its
  // parts package and its name track.
  struct Look {
    int32_t column;
    const char* partsPackage;
    uint32_t name;
  };
  cHudWorkVehicleSubBase(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  ~cHudWorkVehicleSubBase() override;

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
  QelTSharedPointer<Monitor> mMonitor;
  QelTSharedPointer<MainWin> mMainWin;
  QelTSharedPointer<SubWin> mSubWin;
  QelTSharedPointer<PassengerWin> mPassengerWin;
  QelTSharedPointer<ShortCut> mShortCut;
  QelTSharedPointer<ManeuverWin> mManeuverWin;
  int32_t mFocusPanel = kMain;
  uint8_t mEndRequest = 0;
  uint8_t mCloseRequest = 0;
  uint8_t mIsTalking = 0;

 protected:
  // The main weapons' or maneuvers' frame after the cursor keys: decides
  // what the decide key asks of `list` and answers the shortcut code of the
  // row under the cursor (0 where none can be bound).
  virtual int32_t listKeys(cHudWorkSubWinBase* list) = 0;
  // The shortcut code of the sub-weapon under the cursor (0: none).
  virtual int32_t subShortcutCode() = 0;
  // Whether `code` may be bound to a shortcut button.
  virtual bool canBind(int32_t) { return true; }
  // The wormhole was asked for.
  virtual void onWormhole() {}
  // Makes the receiver talk's task; null when no talk can be made.
  virtual QelTask* createTalk(cGameManager& game) = 0;

  // The decide key was pressed: plays the decide sound.
  bool decideKey();

 private:
  cHudWorkSubWinBase* window(int32_t panel) const;
  // One frame of keys for the focused panel: 1 the focus moved, 2 a talk
  // starts, 0 neither. `code` becomes the shortcut code of the row under
  // the cursor (0 where none can be bound).
  int32_t handleKeys(int32_t& code);
  void focusOut();
  void requestPage(uint8_t page);
};
