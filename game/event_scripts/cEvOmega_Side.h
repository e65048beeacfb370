#pragma once
// The final area's side-view script: the arrival, the rival's attack, the
// pilot's boarding as the second heroine arrives, the meeting with Hobb,
// the area's rush reward, and the final boss's demos in both its forms with
// the player change between them and the mark of the last fight's end.
#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSharedInstance.h"
#include "game/event_scripts/cEvMidParts.h"
#include "game/events/cTaskEvent.h"

class cEvOmega_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvOmega_Side)
 public:
  static constexpr const char* kTable = "demo_area_omega.tb2";
  // Demo-flag bits: a skip was asked for; the pilot has boarded.
  static constexpr int32_t kSkipBit = 22, kBoardedBit = 23;
  static constexpr int32_t kFirstFormId = 18, kSecondFormId = 19;
  // The cut-in's full-charge and shot steps raise these.
  static constexpr int32_t kChargeEndBit = 20, kShotEndBit = 21;
  static constexpr const char* kCutInName = "AxelBlastDemo";
  static constexpr const char* kFirstFormName = "BS07_FIRST_FORM";
  // The first form's work-definition word, which the finale ends.
  static constexpr uint32_t kFirstFormDef = 1280;
  static constexpr QelVec3 kChangePoint{17185.0f, 272.0f, 0.0f};
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 0, 1856}, {7904, 1200, 8320, 720}, kTriggerTopBottomFromHeight},
      {{0, 0, 0, 2048}, {14144, 960, 14560, 480}, kTriggerTopBottomFromHeight},
      {{17056, 240, 17568, 528}, {17056, 240, 17568, 528}, 0}};
  static constexpr cEvRushItem kItem = {12272.0f, 1488.0f, 31, 2, 342};  // "LIFEUP_01"

  cEvOmega_Side() = default;
  explicit cEvOmega_Side(EvCmdSeq::cDemo* demo);
  ~cEvOmega_Side() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Omega Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoOmega01(QEL_CO_PARAMS);
  bool coDemoOmega04(QEL_CO_PARAMS);
  bool coDemoOmega04Skip(QEL_CO_PARAMS);
  bool coDemoOmega05(QEL_CO_PARAMS);
  bool coDemoOmega07(QEL_CO_PARAMS);
  bool coDemoOmega08(QEL_CO_PARAMS);
  bool coDemoGnrtOmegaSide(QEL_CO_PARAMS);
  bool coBossStartDemo_Omega_BS_07(QEL_CO_PARAMS);
  bool coBossEndDemo_Omega_BS_07(QEL_CO_PARAMS);
  bool coBossStartDemo_Omega_BS_07_2ND(QEL_CO_PARAMS);
  bool coBossEndDemo_Omega_BS_07_2ND(QEL_CO_PARAMS);

  // The rival hidden, the pilot at the marker "DEMO_APPEAR_OMELLE" facing
  // left and in its vehicle; sent straight to the works.
  void skipPlacement();
  // The player replaced by the character's form (the first pilot's first
  // form unless given) at the change point with
  // full hit points and gauge, the camera and the current room with it.
  void changePlayerForSecondForm() { changePlayerForSecondForm(0, 0); }
  void changePlayerForSecondForm(int32_t character, int32_t form);
  // The finale's end of the first form: its boss work loses its hit
  // points and dies.
  void finishFirstForm();
  // The warp gate's tiles open or closed on the stage scroll.
  static void showWarpGate(bool open);

  QelTWeakPointer<QelObject> mItem;
  QelVec3 mDemoPos;
  QelTWeakPointer<QelTask> mWarning;
  QelTWeakPointer<QelObject> mCameraTarget;
  int32_t mBootWord = 0;
  int32_t mBootEvent = 65;
  // The first form's fall asks for the finale, and so does the trigger in
  // the room its end demo sets the pilot down in: the finale plays once
  // while these events run. A visit that begins with the first form already
  // beaten plays it from that trigger.
  bool mFinalePlayed = false;

 private:
  void startCameraTargetMove(int32_t move);
  // Whether the finale may go on past its wait for the cut-in's bit: the
  // bit is set, or the cut-in's work is gone (said once).
  bool cutInStepDone(int32_t bit);
};
