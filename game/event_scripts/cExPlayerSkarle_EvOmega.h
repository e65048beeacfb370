#pragma once
// The guest pilot's final-area scripts. The side view keeps the arrival's
// flags and auto-save, the first form's wake-up and the finale's fade, and
// sets the flag the standard pilots' boarding demo would; the guest keeps
// its own character and form for the second form and its song goes on
// through the last demos. Its rush reward is a plain item of its own. The
// top view keeps the end of boss 5's rematch.
#include "engine/core/object/QelSharedInstance.h"
#include "game/event_scripts/cEvOmega_Side.h"
#include "game/event_scripts/cEvOmega_Top.h"
#include "game/event_scripts/cExPlayerSkarle_EvBase.h"

class cExPlayerSkarle_EvOmega_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvOmega_Side, cEvOmega_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvOmega_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Omega Side";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  // The guest's rush reward at the base's place: a plain item.
  static constexpr float kItemX = 12272.0f, kItemY = 1488.0f;
  static constexpr int32_t kItemGotFlag = 342;
  // The character and form kept for the second form when there is no
  // player: the guest on foot.
  static constexpr int32_t kGuestCharacter = 2, kGuestForm = 1;

  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  ~cExPlayerSkarle_EvOmega_Side() override;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoOmega01(QEL_CO_PARAMS);
  bool coDemoOmega07(QEL_CO_PARAMS);
  bool coDemoOmega08(QEL_CO_PARAMS);
  bool coDemoGnrtOmegaSide(QEL_CO_PARAMS);
  bool coBossStartDemo_Omega_BS_07_2ND(QEL_CO_PARAMS);
  bool coBossEndDemo_Omega_BS_07(QEL_CO_PARAMS);
  bool coBossEndDemo_Omega_BS_07_2ND(QEL_CO_PARAMS);

  // The item of event 158 while it lies on the map.
  QelTWeakPointer<QelObject> mGuestItem;
};

class cExPlayerSkarle_EvOmega_Top : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvOmega_Top, cEvOmega_Top> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvOmega_Top)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Omega Top";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kDefault, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  void ownBossEnd(int32_t boss);
  bool coBossEndDemo_Omega_BS_05_2ND(QEL_CO_PARAMS);
};
