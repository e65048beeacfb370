#pragma once
// The pilot-set-1 pause menu's page of the pilot on foot: main weapons,
// sub-weapons, counters, key items and extra items, the monitor that follows
// the focused panel and the two shortcut buttons. The direction keys move
// the cursor inside the focused panel and the focus between panels; decide
// equips; keys 18 and 19 bind the row under the cursor to a shortcut.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/pause_screen/cHudWorkPilotSubBase.h"

class cHudWorkSubWinMainWeaponVer2;
class cHudWorkSubWinSubWeapon;
class cHudWorkSubWinCounter;
class cHudWorkSubWinKey;
class cHudWorkSubMonitor;
class cHudWorkSubShortCut;

struct cHudWorkPlSubWindows {
  using Main = cHudWorkSubWinMainWeaponVer2;
  using Counter = cHudWorkSubWinCounter;
  using Key = cHudWorkSubWinKey;
  using Monitor = cHudWorkSubMonitor;
  using ShortCut = cHudWorkSubShortCut;
  enum Panel : int32_t { kMain = 0, kSub = 1, kKey = 2, kExtra = 3, kNone = 4, kCounter = 5 };
  // The monitor's pages.
  enum Page : uint8_t { kPageMain = 0, kPageSub = 1, kPageAxel = 2, kPageCounter = 3, kPageKeyEx = 4 };
};
extern template class cHudWorkPilotSubBase<cHudWorkPlSubWindows>;

class cHudWorkPlSub : public cHudWorkPilotSubBase<cHudWorkPlSubWindows> {
  QEL_DECLARE_DTI(cHudWorkPlSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkPlSub>;
  using Panel = cHudWorkPlSubWindows::Panel;
  using enum cHudWorkPlSubWindows::Panel;
  using Page = cHudWorkPlSubWindows::Page;
  using enum cHudWorkPlSubWindows::Page;

  cHudWorkPlSub() : cHudWorkPlSub(0, 0, 0, 0) {}
  cHudWorkPlSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPlSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkPlSub* create(cHudWork* pauseMenu);

  // Hands the focus to the neighbour on that side, with the old cursor
  // position, and asks the monitor for the new panel's page. Focus requests
  // are the callers'.
  void moveFocus(int32_t direction) override;

  QelTSharedPointer<cHudWorkSubWinSubWeapon> mSubWin;

 protected:
  cHudWorkSubWinBase* window(int32_t panel) const override;
  cHudWorkSubWinBase* subWeapons() const override;
  bool handleKeys(int32_t& code) override;
  bool isAssignable(int32_t panel) const override;

 private:
  // The focus enters the sub-weapon window: page 2 on the line of the
  // sub-weapon 7, else page 1.
  void enterSub(const QelVec3& at, int32_t side);
  // The sub-weapon 7 page follows the cursor line; true when it changed.
  bool followAxelLine();
};
