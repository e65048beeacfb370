#pragma once
// The guest pilot's common script and its scripts of areas A and B. The
// common script plays nothing and ignores skips. Area A keeps the side
// view's camera area and bob and sets the flags of the arrival and of the
// talk after the boss without a talk; its top view gives the bosses' item
// drops with the default demos. Area B keeps its arrival flag, the field's
// story flags with the jump item and the key check, and the two bosses'
// placements and rewards.
#include "game/event_scripts/cEvA_Side.h"
#include "game/event_scripts/cEvA_Top.h"
#include "game/event_scripts/cEvB_Side.h"
#include "game/event_scripts/cEvB_Top.h"
#include "game/event_scripts/cExPlayerSkarle_EvBase.h"

class cExPlayerSkarle_EvCommon : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvCommon, cTaskEvent> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvCommon)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Common";
  static constexpr cGuestOps kOps{cGuestOp::kDefault, cGuestOp::kDefault, cGuestOp::kDefault, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
};

class cExPlayerSkarle_EvA_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvA_Side, cEvA_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvA_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area A Side";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kDefault, cGuestOp::kDefault, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  bool coDemoA01(QEL_CO_PARAMS);
  bool coDemoA08(QEL_CO_PARAMS);
};

// The event of the base (the dungeon's chains) is a placement and stays.
class cExPlayerSkarle_EvA_Top : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvA_Top, cEvA_Top> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvA_Top)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area A Top";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kBase};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
};

class cExPlayerSkarle_EvB_Side : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvB_Side, cEvB_Side> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvB_Side)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area B Side";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoB01(QEL_CO_PARAMS);
  bool coBossEndDemo_B_BS02(QEL_CO_PARAMS);
};

class cExPlayerSkarle_EvB_Top : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvB_Top, cEvB_Top> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvB_Top)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area B Top";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;

  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coDemoB04(QEL_CO_PARAMS);
  bool coDemoB09(QEL_CO_PARAMS);
  bool coDemoB10(QEL_CO_PARAMS);
  bool coDemoB11(QEL_CO_PARAMS);
  bool coBossEndDemo_B_MBS_B01(QEL_CO_PARAMS);
};
