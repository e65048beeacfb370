#pragma once
// The pause menu of pilot set 1: three pages side by side, each one screen
// wide (the pilot's host, the vehicle's host, the area map), slid between by
// the page keys, and the two page buttons. The page on screen when the menu
// has closed is what the game menu hands back for the next opening.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"

class QelObjSeq;
class cHudMiniMap;
class cHudWorkPlSub;
class cHudWorkPoseMenuBase;
class cHudWorkSubTextWin;
class cHudWorkVantorSub;

class cHudWorkPauseMenuDorran : public cHudWorkPauseMenuBase {
  QEL_DECLARE_DTI(cHudWorkPauseMenuDorran)
 public:
  static constexpr float kPageWidth = 416.0f;
  static constexpr float kSlideFrames = 30.0f;

  cHudWorkPauseMenuDorran() : cHudWorkPauseMenuDorran(0, 0, 1, 0) {}
  // b is the page order (0: the pilot's page first), c the page to open on.
  cHudWorkPauseMenuDorran(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuDorran() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 1.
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

  QelTSharedPointer<cHudWorkPlSub> mPilotSub;
  QelTSharedPointer<cHudWorkVantorSub> mVehicleSub;
  QelTSharedPointer<cHudMiniMap> mMiniMap;
  QelTSharedPointer<cHudWorkSubTextWin> mTextWin;
  QelTSharedPointer<QelObjSeq> mButtonL;
  QelTSharedPointer<QelObjSeq> mButtonR;
  float mBaseX = 0.0f;
  float mPageX[3] = {};
  QelTSharedPointer<cHudWork> mPages[3];
 private:
  // Resets each selection whose owning flag is not set.
  void repairSelections();
  void placePages(float baseX);
  void setMapInput(uint8_t active);
  void deactivateHosts();
  void setInfoText(const QelString& text);
  bool vehicleBusy() const;
  bool vehicleCloses() const;
};
