#pragma once
// The pilot-set-2 pause menu's page of the pilot on foot: one main weapon and
// one counter side by side, the key items and extra items side by side under
// the counter, the monitor and the two shortcut buttons. There is no
// sub-weapon window. When its closing has ended the host leaves the task
// tree with all its panels.
#include <cstdint>

#include "game/pause_screen/cHudWorkPilotSubBase.h"

class cHudWorkSubWinLismeMain;
class cHudWorkSubWinLismeCounter;
class cHudWorkSubWinLismeKey;
class cHudWorkSubLismeMonitor;
class cHudWorkSubLismeShortCut;

struct cHudWorkLismeSubWindows {
  using Main = cHudWorkSubWinLismeMain;
  using Counter = cHudWorkSubWinLismeCounter;
  using Key = cHudWorkSubWinLismeKey;
  using Monitor = cHudWorkSubLismeMonitor;
  using ShortCut = cHudWorkSubLismeShortCut;
  // 3 takes no input and shows no text.
  enum Panel : int32_t { kMain = 0, kKey = 1, kExtra = 2, kNone = 3, kCounter = 4 };
  enum Page : uint8_t { kPageMain = 0, kPageCounter = 1, kPageKeyEx = 2 };
};
extern template class cHudWorkPilotSubBase<cHudWorkLismeSubWindows>;

class cHudWorkLismeSub : public cHudWorkPilotSubBase<cHudWorkLismeSubWindows> {
  QEL_DECLARE_DTI(cHudWorkLismeSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkLismeSub>;
  using Panel = cHudWorkLismeSubWindows::Panel;
  using enum cHudWorkLismeSubWindows::Panel;
  using Page = cHudWorkLismeSubWindows::Page;
  using enum cHudWorkLismeSubWindows::Page;

  cHudWorkLismeSub() : cHudWorkLismeSub(0, 0, 0, 0) {}
  cHudWorkLismeSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkLismeSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkLismeSub* create(cHudWork* pauseMenu);

  void moveFocus(int32_t direction) override;

 protected:
  bool handleKeys(int32_t& code) override;
  // The shortcut buttons are also told that the focus left them.
  void shortcutsUnfocused() override;
  // The page leaves the task tree with its panels at once.
  void onClosed() override { setKill(true); }
};
