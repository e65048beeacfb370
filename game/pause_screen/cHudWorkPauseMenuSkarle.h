#pragma once
// The pause menu of pilot set 3, the guest: the guest's page, the tank's
// page and the area map, slid between like the first set's menu, with a
// slash behind the pages that slides a quarter of their way the other way.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"

class QelObjSeq;
class cHudMiniMap;
class cHudWorkSkarleSub;
class cHudWorkPoseMenuBase;
class cHudWorkSubTextWin;
class cHudWorkGPibboSub;

// The slash drawn behind the guest's pages.
class cHudWorkPauseMenuSkarleSlash : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkPauseMenuSkarleSlash)
 public:
  cHudWorkPauseMenuSkarleSlash() : cHudWork(0, 0, 0, 0) {}
  ~cHudWorkPauseMenuSkarleSlash() override;
  QelTSharedPointer<QelObjSeq> mSlashSeq;
};

class cHudWorkPauseMenuSkarle : public cHudWorkPauseMenuBase {
  QEL_DECLARE_DTI(cHudWorkPauseMenuSkarle)
 public:
  static constexpr float kPageWidth = 416.0f;
  static constexpr float kSlideFrames = 30.0f;
  // The slash moves this part of the pages' way, the other way.
  static constexpr float kSlashRate = -0.25f;

  cHudWorkPauseMenuSkarle() : cHudWorkPauseMenuSkarle(0, 0, 1, 0) {}
  // b is the page order (0: the pilot's page first), c the page to open on.
  cHudWorkPauseMenuSkarle(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuSkarle() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 3.
  static void install();

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  struct LerpArgs : QelTask::QelCoArgs {
    explicit LerpArgs(float direction = 0.0f) : direction(direction) {}
    float direction;
  };
  // Slides the three pages one page width in the direction (LerpArgs, +1
  // right) over 30 frames of scaled time, exact at the end.
  bool lerp(QEL_CO_PARAMS);

  // The host on the page, null for the map page and an absent host.
  cHudWorkPoseMenuBase* hostOn(int32_t page) const;
  // x of the page slot 1 at rest on the page; a page outside 0 to 2 rests
  // as page 1.
  static float baseXFor(int32_t page);

  QelTSharedPointer<cHudWorkSkarleSub> mPilotSub;
  QelTSharedPointer<cHudWorkGPibboSub> mVehicleSub;
  QelTSharedPointer<cHudMiniMap> mMiniMap;
  QelTSharedPointer<cHudWorkSubTextWin> mTextWin;
  QelTSharedPointer<QelObjSeq> mButtonL;
  QelTSharedPointer<QelObjSeq> mButtonR;
  QelTSharedPointer<cHudWorkPauseMenuSkarleSlash> mSlash;
  float mBaseX = 0.0f;
  float mPageX[3] = {};
  QelTSharedPointer<cHudWork> mPages[3];
 private:
  void placePages(float baseX);
  void setMapInput(uint8_t active);
  void deactivateHosts();
  void setInfoText(const QelString& text);
  bool vehicleBusy() const;
  bool vehicleCloses() const;
};
