#pragma once
// Area C's two scripts. The side view plays the two arrival talks (events
// 24 and 25), the talk before boss 3 with a camera pan to it and the
// boss's end demo with its item and talk, and registers the area's
// camera-limit rectangle; the top view has its mid-boss's end demo.
#include "engine/core/object/QelSharedInstance.h"
#include "game/events/cTaskEvent.h"

class cGmkWorkBs03CameraTarget;

class cEvC_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvC_Side)
 public:
  static constexpr const char* kTable = "demo_area_c.tb2";
  static constexpr int32_t kBossId = 30, kBossFlag = 15;
  // The limit and its area are one rectangle (left, top, right, bottom).
  static constexpr float kCamLimit[4] = {1568.0f, 720.0f, 2079.0f, 1120.0f};

  cEvC_Side() = default;
  explicit cEvC_Side(EvCmdSeq::cDemo* demo);
  ~cEvC_Side() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area C Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  cGmkWorkBs03CameraTarget* cameraTarget() const;

  bool coDemoC01(QEL_CO_PARAMS);
  bool coDemoC02(QEL_CO_PARAMS);
  bool coBossStartDemo_C_BS03(QEL_CO_PARAMS);
  bool coBossEndDemo_C_BS03(QEL_CO_PARAMS);

 protected:
  // The camera's pan to boss 3 while it appears: a new camera target moves
  // to the boss; the end sends it away, after the appearance or when the
  // demo stops.
  void startCameraPan();
  void endCameraPan();
  QelTWeakPointer<QelObject> mCameraTarget;
};

class cEvC_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvC_Top)
 public:
  static constexpr int32_t kBossId = 12, kBossFlag = 15;

  cEvC_Top() = default;
  explicit cEvC_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area C Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossEndDemo_C_MBS_C01(QEL_CO_PARAMS);
};
