#pragma once
// The guest pilot's page of the pilot-set-3 pause menu: lists of the main
// weapon, the sub-weapons of both views, the keys, the counter and the
// extra items, the monitor and the four shortcut buttons. The host keeps a
// copy of the guest's choices, loaded when it opens and written back to the
// guest information when its closing has ended; only the current view's
// sub-weapon is written. It is hidden while it opens or closes off screen.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkListPageBase.h"

class cHudWorkSubListSkarleWeaponMain;
class cHudWorkSubListSkarleWeaponSub;
class cHudWorkSubListSkarleShortcut;
class cHudWorkSubListSkarleWeaponCounter;
class cHudWorkSubListSkarleMisc;
class cHudWorkSubListSkarleKey;
class cHudWorkSubSkarleMonitor;

extern template class cHudWorkListPageBase<cHudWorkSubSkarleMonitor, 7>;

class cHudWorkSkarleSub : public cHudWorkListPageBase<cHudWorkSubSkarleMonitor, 7> {
  QEL_DECLARE_DTI(cHudWorkSkarleSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSkarleSub>;
  // 3 and 4 are never focused.
  enum Panel : int32_t { kMain = 0, kSub = 1, kKey = 2, kNone = 3, kShortcut = 4, kCounter = 5, kMisc = 6 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  static const int32_t kNeighbours[kPanels][4];

  cHudWorkSkarleSub() : cHudWorkSkarleSub(0, 0, 0, 0) {}
  cHudWorkSkarleSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSkarleSub() override;
  static cHudWorkSkarleSub* create(cHudWork* pauseMenu);

  // Marks the lists from the copy; the focus and the cursors stay.
  void resetFocus() override { refreshLists(); }
  bool coActionMain(QEL_CO_PARAMS) override;
  bool coActionChange(QEL_CO_PARAMS);

  // The neighbour on that side, past empty key and extra-item lists.
  int32_t nextPanel(int32_t focused, int32_t direction) const;
  // Puts the focused row's item on button 0 to 3 (side ZL, side ZR, top
  // ZL, top ZR); false for a sub-weapon of the other view.
  bool assignShortcut(int32_t button);
  // Without a guest information the copy is zero and nothing is written.
  void loadEquipment();
  void saveEquipment();
  void refreshLists();

  QelTSharedPointer<cHudWorkSubListSkarleWeaponMain> mMainList;
  QelTSharedPointer<cHudWorkSubListSkarleWeaponSub> mSubList;
  QelTSharedPointer<cHudWorkSubListSkarleShortcut> mShortcutList;
  QelTSharedPointer<cHudWorkSubListSkarleWeaponCounter> mCounterList;
  QelTSharedPointer<cHudWorkSubListSkarleMisc> mMiscList;
  QelTSharedPointer<cHudWorkSubListSkarleKey> mKeyList;
  int32_t mMainWeapon = 0;
  int32_t mSideSubWeapon = 0;
  int32_t mTopSubWeapon = 0;
  int32_t mCounter = 0;
  int32_t mShortcutItems[4] = {};
  int32_t mIsTopView = 0;

 protected:
  void loadCopy() override;
  void onMenuOpened() override;
  void writeBack() override { saveEquipment(); }

 private:
  // The change the next coActionChange makes.
  void beginChange(int32_t panel, int32_t entry, int32_t column);
  int32_t rowsOf(int32_t panel) const;
  int32_t mChangePanel = 0, mChangeEntry = 0, mChangeColumn = 0;
  // The copy was loaded and is not yet written back.
  bool mCopyHeld = false;
};
