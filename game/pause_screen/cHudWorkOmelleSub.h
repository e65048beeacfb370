#pragma once
// The pilot-set-2 pause menu's page of the vehicle: main weapons,
// sub-weapons, maneuvers and passengers in the tank page's layout, the
// monitor and two shortcut buttons. Unlike the first tank's page, the main
// weapon of code 2 can be neither equipped nor bound, the maneuvers have no
// switch to decide, and the wormhole passenger unlocks nothing.
#include <cstdint>

#include "game/pause_screen/cHudWorkVehicleSubBase.h"

class cHudWorkSubWinOmlMain;
class cHudWorkSubWinOmlSub;
class cHudWorkSubWinOmlManeuver;
class cHudWorkSubWinOmlPassenger;
class cHudWorkSubOmlMonitor;
class cHudWorkSubOmlShortCut;

struct cHudWorkOmelleSubWindows {
  using Main = cHudWorkSubWinOmlMain;
  using Sub = cHudWorkSubWinOmlSub;
  using Passenger = cHudWorkSubWinOmlPassenger;
  using Maneuver = cHudWorkSubWinOmlManeuver;
  using Monitor = cHudWorkSubOmlMonitor;
  using ShortCut = cHudWorkSubOmlShortCut;
};
extern template class cHudWorkVehicleSubBase<cHudWorkOmelleSubWindows>;

class cHudWorkOmelleSub : public cHudWorkVehicleSubBase<cHudWorkOmelleSubWindows> {
  QEL_DECLARE_DTI(cHudWorkOmelleSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkOmelleSub>;
  // The main weapon that can be neither equipped nor bound.
  static constexpr int32_t kLockedCode = 2;

  cHudWorkOmelleSub() : cHudWorkOmelleSub(0, 0, 0, 0) {}
  cHudWorkOmelleSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkOmelleSub() override;
  // A new host under the pause menu, on its layer and hung from it.
  static cHudWorkOmelleSub* create(cHudWork* pauseMenu);

 protected:
  int32_t listKeys(cHudWorkSubWinBase* list) override;
  int32_t subShortcutCode() override;
  bool canBind(int32_t code) override { return code != kLockedCode; }
  // The receiver talk is made by the first tank page's creator.
  QelTask* createTalk(cGameManager& game) override;
};
