#pragma once
// The pause menu of pilot set 3, the guest: the guest's page, the tank's
// page and the area map, slid between like the first set's menu, with a
// slash behind the pages that slides a quarter of their way the other way.
#include <cstdint>

#include "game/pause_screen/cHudWorkGPibboSub.h"
#include "game/pause_screen/cHudWorkPauseMenuPages.h"
#include "game/pause_screen/cHudWorkSkarleSub.h"

// The slash drawn behind the guest's pages.
class cHudWorkPauseMenuSkarleSlash : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkPauseMenuSkarleSlash)
 public:
  cHudWorkPauseMenuSkarleSlash() : cHudWork(0, 0, 0, 0) {}
  ~cHudWorkPauseMenuSkarleSlash() override;
  QelTSharedPointer<QelObjSeq> mSlashSeq;
};

class cHudWorkPauseMenuSkarle : public cHudWorkPauseMenuPages<cHudWorkSkarleSub, cHudWorkGPibboSub> {
  QEL_DECLARE_DTI(cHudWorkPauseMenuSkarle)
 public:
  // The slash moves this part of the pages' way, the other way.
  static constexpr float kSlashRate = -0.25f;

  cHudWorkPauseMenuSkarle() : cHudWorkPauseMenuSkarle(0, 0, 1, 0) {}
  // b is the page order (0: the guest's page first), c the page to open on.
  cHudWorkPauseMenuSkarle(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuSkarle() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 3.
  static void install();

  QelTSharedPointer<cHudWorkPauseMenuSkarleSlash> mSlash;

 protected:
  void placeExtras(float baseX) override { setPageX(mSlash.get(), kSlashRate * baseX); }
};
