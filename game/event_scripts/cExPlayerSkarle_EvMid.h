/*
 * Declares the guest's middle-area scripts as thin layers over the standard ones. Each class
 * passes itself and its base script to cExPlayerSkarle_Variant, which can then reach the class's
 * kOps table and its own methods at compile time. The table says, slot by slot, how a call is
 * handled, and a slot marked kOwn goes with an own method declared in the same class. Those
 * methods pick a row from tables in the source file, and the coroutines declared beside them are
 * what some of the rows start.
 */
#pragma once
// The guest pilot's middle-area scripts: the camera areas and item drops of
// their bases stay, the rivals' rematches lose their talks but keep their
// placements and items, the guardian's defeat always gives the area G map,
// and the end of boss 06 always takes the story on to the final area.
#include "game/event_scripts/cEvMidACD.h"
#include "game/event_scripts/cEvMidEG.h"
#include "game/event_scripts/cExPlayerSkarle_EvBase.h"

// Changes only the end of a boss fight; the coroutine its row starts is the base's.
class cExPlayerSkarle_EvMidA_1 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidA_1, cEvMidA_1> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidA_1)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid A1";
  // Read the slots by position: the second is the boss start, the third the boss end and the
  // fourth the start of an event. Here only the third is kOwn, so ownBossEnd is the one own
  // method.
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossEnd(int32_t boss);
};

// Has no own method and no kOwn slot, so it needs no table in the source file, only its type
// information.
class cExPlayerSkarle_EvMidC_3 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidC_3, cEvMidC_3> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidC_3)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid C3";
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
};

class cExPlayerSkarle_EvMidC_4 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidC_4, cEvMidC_4> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidC_4)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid C4";
  // Only the event slot is kOwn; both boss slots are kForwards, and no boss method is declared.
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kForwards, cGuestOp::kForwards, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  // Returns what startGuestEvent answers for the number; word plays no part in the choice.
  int32_t ownStartEvent(int32_t word, int32_t number);
};

class cExPlayerSkarle_EvMidD_1 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidD_1, cEvMidD_1> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidD_1)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid D1";
  // Own boss end and own events, but the boss start is left at kBase, so the table row for boss 20
  // has no start coroutine.
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kOwn, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  int32_t ownStartEvent(int32_t word, int32_t number);
  void ownBossEnd(int32_t boss);
};

// The one middle script here with a coroutine of its own for both the start and the end of a
// fight.
class cExPlayerSkarle_EvMidD_2 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidD_2, cEvMidD_2> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidD_2)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid D2";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  // Public, as are the other coroutines, because the tables in the source file take their
  // addresses from outside the class.
  bool coBossStartDemo_D_MBS_D02(QEL_CO_PARAMS);
  bool coBossEndDemo_D_MBS_D02(QEL_CO_PARAMS);
};

// Its debug name is the E3 script's, as the guest's tables have it.
class cExPlayerSkarle_EvMidE_1 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidE_1, cEvMidE_1> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidE_1)
 public:
  // Two classes share this string, so it can't tell E1 from E3; use the type information for that.
  static constexpr const char* kName = "ExPlayerSkarle : Mid E3";
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kForwards, cGuestOp::kForwards, cGuestOp::kOwn};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  int32_t ownStartEvent(int32_t word, int32_t number);
};

// Both boss slots are kOwn, yet no coroutine is declared: the row for boss 21 works through its
// numbers alone.
class cExPlayerSkarle_EvMidE_3 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidE_3, cEvMidE_3> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidE_3)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Mid E3";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
};

class cExPlayerSkarle_EvMidG_1 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidG_1, cEvMidG_1> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidG_1)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Mid G1";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  // Started by the row of boss 17, whose start side names no coroutine.
  bool coBossEndDemo_G_MBS_D01_2ND(QEL_CO_PARAMS);
};

// Like C3, a variant without own methods.
class cExPlayerSkarle_EvMidG_2 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidG_2, cEvMidG_2> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidG_2)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Mid G2";
  static constexpr cGuestOps kOps{cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kBase, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
};

// Takes four bosses, 27, 29, 31 and 38; the coroutine below serves only the first.
class cExPlayerSkarle_EvMidG_3 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidG_3, cEvMidG_3> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidG_3)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Mid G3";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coBossEndDemo_D_MBS_D02_2ND(QEL_CO_PARAMS);
};

// Handles boss 36 alone, and its end coroutine replaces the shared close with one of its own.
class cExPlayerSkarle_EvMidG_4 : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMidG_4, cEvMidG_4> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMidG_4)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Mid G4";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coBossEndDemo_G_BS_06(QEL_CO_PARAMS);
};

// Its events stay at kDefault; what the guest gains here comes from the end of boss 11.
class cExPlayerSkarle_EvMid_Grd : public cExPlayerSkarle_Variant<cExPlayerSkarle_EvMid_Grd, cEvMid_Grd> {
  QEL_DECLARE_DTI(cExPlayerSkarle_EvMid_Grd)
 public:
  static constexpr const char* kName = "ExPlayerSkarle : Area Mid Grd";
  static constexpr cGuestOps kOps{cGuestOp::kEmpty, cGuestOp::kOwn, cGuestOp::kOwn, cGuestOp::kDefault};
  using cExPlayerSkarle_Variant::cExPlayerSkarle_Variant;
  void ownBossStart(int32_t boss);
  void ownBossEnd(int32_t boss);
  bool coBossEndDemo_D_MBS_D01(QEL_CO_PARAMS);
};
