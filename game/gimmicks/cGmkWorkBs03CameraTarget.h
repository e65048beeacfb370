#pragma once
// An invisible point the camera follows during boss-start demos: each move
// takes the camera over where it stands and glides to a fixed place with
// eased speed (the tween channels 0 and 1 carry x and y). Area scripts
// create it and pick the move; the final area's demo also starts two moves
// by demo command 7 through the name "GmkBs03CameraTarget". It has no type
// record of its own and is never placed by set data. When it goes, the
// camera follows the player again.
#include <cstdint>

#include "game/gimmicks/cGmkWork.h"

class cGmkWorkBs03CameraTarget : public cGmkWork {
 public:
  using SPtr = QelTSharedPointer<cGmkWorkBs03CameraTarget>;
  static constexpr const char* kDemoName = "GmkBs03CameraTarget";
  static constexpr const char* kMarkerName = "DEMO_COME_LISME_TO_OMELLE";
  static constexpr int32_t kCmdMove = 7;
  static constexpr uint32_t kDemoNamePriority = 768;
  enum Move : int32_t {
    kMoveBs03 = 1, kMoveBs03Second, kMoveBs02, kMoveOmegaSotrim, kMoveOmegaOmelle, kMoveRemove
  };

  cGmkWorkBs03CameraTarget();
  ~cGmkWorkBs03CameraTarget() override;

  // A new target on task group 2 of the scene context.
  static SPtr create();
  // Moves 1 to 6; any other does nothing.
  void startMove(int32_t type);
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionMoveBs03_2nd(QEL_CO_PARAMS);
  bool coActionMoveBs02(QEL_CO_PARAMS);
  bool coActionMoveOmegaSotrim(QEL_CO_PARAMS);
  bool coActionMoveOmegaOmelle(QEL_CO_PARAMS);
  bool coActionRemove(QEL_CO_PARAMS);
  bool coSetRecvDemoMsgEnable(QEL_CO_PARAMS);

  // One glide: where to, after how long, and its two phases. A target
  // coordinate of kStay keeps the axis where the camera was; the marker's x
  // (less 64) replaces x for the move that heads for it. Without a
  // decelerating phase the glide ends three quarters of the way.
  struct Glide {
    float x, y;
    float delay;
    float accelFrames, planned, decelFrames;
    bool toMarker;
  };
  static constexpr float kStay = -1.0e30f;

 private:
  struct QelCoArgscoGlide : QelTask::QelCoArgs {
    explicit QelCoArgscoGlide(const Glide* glide = nullptr) : glide(glide) {}
    const Glide* glide;
  };
  bool coGlide(QEL_CO_PARAMS);
  // The work stands where the camera is, and the camera follows it.
  void takeOverCamera();
};
