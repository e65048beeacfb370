#pragma once
// The guest pilot's scripts of areas C, E and F. Area C keeps the camera
// pan to boss 3 and the bosses' rewards; area E keeps its arrival flag and
// the mid-boss's placements, its two item messages and the area map; area
// F keeps its story flags, the crack and its key, the mid-boss's rewards
// with the guest's fourth sub-weapon, the top view's drops and boss 5's
// item.
#include "game/event_scripts/cEvC.h"
#include "game/event_scripts/cEvE_Side.h"
#include "game/event_scripts/cEvF_Side.h"
#include "game/event_scripts/cEvF_Top.h"
#include "game/event_scripts/cExPlayerSkarle_EvBase.h"

class cExPlayerSkarle_EvC_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvC_Side, cEvC_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvC_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area C Side";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoC01(QEL_CO_PARAMS);
  bool coBossStartDemo_C_BS03(QEL_CO_PARAMS);
};

class cExPlayerSkarle_EvC_Top : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvC_Top, cEvC_Top> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvC_Top)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area C Top";
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  void ownBossEnd(int32_t boss);
  bool coBossEndDemo_C_MBS_C01(QEL_CO_PARAMS);
};

class cExPlayerSkarle_EvE_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvE_Side, cEvE_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvE_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area E Side";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoE01(QEL_CO_PARAMS);
  bool coBossEndDemo_E_MBS_E01(QEL_CO_PARAMS);
};

class cExPlayerSkarle_EvF_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvF_Side, cEvF_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvF_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area F Side";
  static constexpr cGuestOps kOps{cGuestOp::kForwards, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoF01(QEL_CO_PARAMS);
  bool coDemoF02(QEL_CO_PARAMS);
  bool coDemoF03(QEL_CO_PARAMS);
  bool coDemoF08(QEL_CO_PARAMS);
  bool coDemoF09(QEL_CO_PARAMS);
  bool coDemoF10(QEL_CO_PARAMS);
  bool coBossEndDemoMBSAreaF01(QEL_CO_PARAMS);
};

class cExPlayerSkarle_EvF_Top : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvF_Top, cEvF_Top> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvF_Top)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area F Top";
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kForwards};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
};
