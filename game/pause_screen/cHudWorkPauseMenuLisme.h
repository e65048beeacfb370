#pragma once
// The pause menu of pilot set 2: the pilot's page, the vehicle's page and
// the area map, slid between like the first set's menu. Until game flag 305
// is set the vehicle is not yet available: its page is hidden on page 0,
// the pilot stays on page 1 and page 0 cannot be reached. The lock is
// decided when the menu is made.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"

class QelObjSeq;
class cHudMiniMap;
class cHudWorkLismeSub;
class cHudWorkPoseMenuBase;
class cHudWorkSubTextWin;
class cHudWorkOmelleSub;

class cHudWorkPauseMenuLisme : public cHudWorkPauseMenuBase {
  QEL_DECLARE_DTI(cHudWorkPauseMenuLisme)
 public:
  static constexpr float kPageWidth = 416.0f;
  static constexpr float kSlideFrames = 30.0f;
  // Owning the vehicle unlocks its page.
  static constexpr int32_t kVehicleFlag = 305;

  cHudWorkPauseMenuLisme() : cHudWorkPauseMenuLisme(0, 0, 1, 0) {}
  // b is the page order (0: the pilot's page first), c the page to open on.
  cHudWorkPauseMenuLisme(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuLisme() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 2.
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

  QelTSharedPointer<cHudWorkLismeSub> mPilotSub;
  QelTSharedPointer<cHudWorkOmelleSub> mVehicleSub;
  QelTSharedPointer<cHudMiniMap> mMiniMap;
  QelTSharedPointer<cHudWorkSubTextWin> mTextWin;
  QelTSharedPointer<QelObjSeq> mButtonL;
  QelTSharedPointer<QelObjSeq> mButtonR;
  float mBaseX = 0.0f;
  float mPageX[3] = {};
  QelTSharedPointer<cHudWork> mPages[3];
  // The lowest page the player can reach: 1 while the vehicle is locked.
  uint8_t mFirstPage = 0;
 private:
  void placePages(float baseX);
  void setMapInput(uint8_t active);
  void deactivateHosts();
  void setInfoText(const QelString& text);
  bool vehicleBusy() const;
  bool vehicleCloses() const;
  // True once the pilot's host has left the task tree.
  bool pilotGone() const;
};
