#pragma once
// Area B's side-view script: the arrival talk (event 13) and boss 02's
// demos: before the fight a camera pan to the boss and its talk (a second
// talk and tune once the top view's second story talk has been heard),
// after it the placements of the player, the boss and the demo character
// Zudrel, the talks and the item. While the player is inside the arena's
// approach the camera keeps the bottom of the map out of sight.
#include "engine/core/object/QelSharedInstance.h"
#include "game/events/cTaskEvent.h"

class cGmkWorkBs03CameraTarget;

class cEvB_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvB_Side)
 public:
  static constexpr const char* kTable = "demo_area_b.tb2";
  static constexpr int32_t kBossId = 10, kBossFlag = 15, kSkipBit = 16;
  static constexpr int32_t kBossStartEvent = 18, kBossEndEvent = 19;
  static constexpr uint32_t kBossBGM = 0xc65c2206, kBGMSub = 0x8000;
  // The camera-limit area from the map's height H (map pixels): the limit
  // (left, top, right, bottom) holds the visible area's bottom at H - 624
  // while the player is inside x 9984 to 11648, y H - 960 to H - 480.
  static void camLimit(float mapHeight, float limit[4], float area[4]);

  cEvB_Side() = default;
  explicit cEvB_Side(EvCmdSeq::cDemo* demo);
  ~cEvB_Side() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area B Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  cGmkWorkBs03CameraTarget* cameraTarget() const;

  bool coDemoB01(QEL_CO_PARAMS);
  bool coBossStartDemo_B_BS02(QEL_CO_PARAMS);
  bool coBossEndDemo_B_BS02(QEL_CO_PARAMS);

 private:
  // Starts the target's removal and lets go of it, when it is still there.
  void removeCameraTarget();

  QelTWeakPointer<QelObject> mCameraTarget;
};
