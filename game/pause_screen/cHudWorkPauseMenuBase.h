#pragma once
// What the game-menu host knows of the pilots' pause menus: the base with
// the page the menu shows and its finished byte, and the creation functions
// of the three pilot sets' menus. A set without a registered function makes
// no menu.
#include <cstdint>

#include "game/actor/cHudWork.h"

class cHudWorkPauseMenuBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkPauseMenuBase)
 public:
  using SPtr = QelTSharedPointer<cHudWorkPauseMenuBase>;
  cHudWorkPauseMenuBase() : cHudWorkPauseMenuBase(0, 0, 0, 0) {}
  // The page starts as the third creation integer.
  cHudWorkPauseMenuBase(int32_t a, int32_t b, int32_t c, int32_t d)
      : cHudWork(a, b, c, d), mPage(static_cast<uint8_t>(c)) {}
  ~cHudWorkPauseMenuBase() override;

  // What a page holds.
  enum PageKind : uint8_t { kPagePilot = 0, kPageVehicle = 1, kPageMap = 2 };

  uint8_t mPage = 0;
  // What each of the three pages holds; the menus set it.
  uint8_t mPageKind[3] = {};
  // Set by the menu when it has closed.
  uint8_t mFinished = 0;
};

// Makes the pause menu of a pilot set with the owner and four creation
// integers; null for none. Sets 0 to 2 are the two main pilots and the guest.
using cPauseMenuCreator = cHudWorkPauseMenuBase* (*)(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
constexpr int32_t kPauseMenuSetCount = 3;
// A null function takes the set's registration back; sets outside 0 to 2
// are ignored.
void setPauseMenuCreator(int32_t pilotSet, cPauseMenuCreator creator);
// Null for a set outside 0 to 2 or without a function.
cHudWorkPauseMenuBase* createPauseMenu(int32_t pilotSet, cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
