#pragma once
// The body of the pause menu's pages of the pilot on foot: main weapons,
// counters, key items and extra items, the monitor that follows the focused
// panel and the two shortcut buttons. Decide equips; keys 18 and 19 bind
// the row under the cursor to a shortcut where the focused panel allows it.
//
// `Windows` names the panel classes of one pilot set (Main, Counter, Key,
// Monitor, ShortCut) and its `Panel` and `Page` numbers. A page derives from
// its instance, creates its windows in its own order between the frame and
// the texts, and fills the hooks where its set differs: how the focus moves
// and what the keys do in each panel. The member definitions live in
// cHudWorkPilotSubBaseImpl.h, included by each page's own file, which
// instantiates its form there.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class cHudWorkSubWinBase;
class cHudWorkSubWinExtra;

template <class Windows>
class cHudWorkPilotSubBase : public cHudWorkPoseMenuBase {
 public:
  using MainWin = typename Windows::Main;
  using CounterWin = typename Windows::Counter;
  using KeyWin = typename Windows::Key;
  using Monitor = typename Windows::Monitor;
  using ShortCut = typename Windows::ShortCut;
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

  // What a page's set draws: its column of the sub-screen package and the
  // parts package of its top frame.
  struct Look {
    int32_t column;
    const char* topPackage;
  };
  // Makes the background, the monitor, the frame and the menu; the page
  // makes its windows next and then calls makeTexts().
  cHudWorkPilotSubBase(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  ~cHudWorkPilotSubBase() override;

  void resetFocus() override;
  bool coActionIn(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionChange(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  // The label of the row under the cursor of the focused panel.
  QelString getInfoText();
  // Hands the focus to the neighbour on that side and asks the monitor for
  // its page; focus requests are the callers'.
  virtual void moveFocus(int32_t direction) = 0;

  QelTSharedPointer<QelObjSeq> mBgSeq;
  QelTSharedPointer<QelObjSeq> mMenuSeq;
  QelTSharedPointer<QelObjSeq> mFrameSeq;
  QelTSharedPointer<QelObjSeq> mNameSeq;
  QelTSharedPointer<QelObjSeq> mTextSeq;
  QelTSharedPointer<QelObjSeq> mTopSeq;
  QelTSharedPointer<MainWin> mMainWin;
  QelTSharedPointer<Monitor> mMonitor;
  QelTSharedPointer<CounterWin> mCounterWin;
  QelTSharedPointer<cHudWorkSubWinExtra> mExtraWin;
  QelTSharedPointer<KeyWin> mKeyWin;
  QelTSharedPointer<ShortCut> mShortCut;
  int32_t mFocusPanel = Windows::kMain;
  uint8_t mEndRequest = 0;

 protected:
  // The text, top frame and name tracks, after the windows.
  void makeTexts();
  virtual cHudWorkSubWinBase* window(int32_t panel) const;
  // The set's sub-weapon window; null where the set has none.
  virtual cHudWorkSubWinBase* subWeapons() const { return nullptr; }
  // One frame of keys for the focused panel; true when the focus moved.
  // `code` becomes the equipment code of the row under the cursor.
  virtual bool handleKeys(int32_t& code) = 0;
  // Whether the row under the cursor of `panel` can be bound to a shortcut.
  virtual bool isAssignable(int32_t panel) const { return panel == Windows::kMain || panel == Windows::kCounter; }
  // The shortcut buttons when the focused panel cannot bind: only unfocused,
  // or also told that the focus left them.
  virtual void shortcutsUnfocused();
  // The closing has ended.
  virtual void onClosed() {}

  // The decide key was pressed: plays the decide sound and decides `w`.
  void decideKey(cHudWorkSubWinBase* w);
  // The focus leaves the focused panel for its neighbour on that side;
  // answers true for handleKeys.
  bool leave(int32_t direction);
  void focusOut();
  void requestPage(uint8_t page);
  // The focus enters the main weapons or the counters where the cursor
  // was, and the monitor turns to their page.
  void enterMain(const QelVec3& at);
  void enterCounter(const QelVec3& at);
  // The focus crosses sideways between the key items and the extra items,
  // which share the monitor's page.
  void crossKeyExtra(const QelVec3& at, int32_t direction);

 private:
  const char* mPackage;
  const char* mTopPackage;
};
