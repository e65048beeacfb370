#pragma once
// The pilot-set-1 pause menu's page of the tank: main weapons, sub-weapons,
// maneuvers and passengers, the monitor and the tank's two shortcut
// buttons. The main weapons, sub-weapons and maneuvers form a ring left to
// right; the passengers sit under the sub-weapons. Choosing the first
// passenger starts a receiver talk, which holds the pause menu until its
// task has ended; choosing the second asks for the wormhole and closes the
// whole menu.
#include <cstdint>

#include "game/pause_screen/cHudWorkVehicleSubBase.h"

class cHudWorkSubWinMaMain;
class cHudWorkSubWinMaSub;
class cHudWorkSubWinMaManeuver;
class cHudWorkSubWinPassenger;
class cHudWorkSubMaMonitor;
class cHudWorkSubMaShortCut;

struct cHudWorkVantorSubWindows {
  using Main = cHudWorkSubWinMaMain;
  using Sub = cHudWorkSubWinMaSub;
  using Passenger = cHudWorkSubWinPassenger;
  using Maneuver = cHudWorkSubWinMaManeuver;
  using Monitor = cHudWorkSubMaMonitor;
  using ShortCut = cHudWorkSubMaShortCut;
};
extern template class cHudWorkVehicleSubBase<cHudWorkVantorSubWindows>;

class cHudWorkVantorSub : public cHudWorkVehicleSubBase<cHudWorkVantorSubWindows> {
  QEL_DECLARE_DTI(cHudWorkVantorSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkVantorSub>;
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

 protected:
  int32_t listKeys(cHudWorkSubWinBase* list) override;
  int32_t subShortcutCode() override;
  void onWormhole() override;
  QelTask* createTalk(cGameManager& game) override;
};
