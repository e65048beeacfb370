/*
 * Declares one cTaskEvent subclass for each stretch of these areas, pairing constexpr tables
 * (points, boss ids, demo-flag bits, camera rectangles) with the coroutines that play its scenes.
 * main is the task's own coroutine, while startEvent or the startBoss overrides take a number from
 * outside to choose a scene. A class with a kCamAreas table defines its demo constructor out of
 * line; the others hand the controller straight to the base. Objects that a scene spawns are held
 * through weak links, so the task does not own them.
 */
#pragma once
// The middle areas of areas E and G and the guardian area: camera-limit
// areas, area E's rush reward, the talks before boss fights, the rivals'
// end demos on their second meeting, the guardian's first defeat with the
// area G map, and the demo after boss 06 that decides the way on to the
// endings.
#include "engine/core/object/QelSharedInstance.h"
#include "game/event_scripts/cEvMidParts.h"
#include "game/events/cTaskEvent.h"

// A boss id and the demo-flag bit its fight holds (read by the receiver
// talk); the fight gets the base demos.
struct cEvBossBit {
  int32_t boss, bit;
};

// The one class here driven by event numbers instead of boss ids, hence startEvent in place of the
// startBoss overrides.
class cEvMidE_1 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidE_1)
 public:
  // In field order: the point (1456, 1320), item type 9, kind 4 and got-flag 258. Once game flag
  // 258 is set, dropRushItem drops nothing for this entry.
  static constexpr cEvRushItem kItem = {1456.0f, 1320.0f, 9, 4, 258};  // "MAP_E"

  cEvMidE_1() = default;
  explicit cEvMidE_1(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  ~cEvMidE_1() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid E1"; }
  uint32_t getEventNameHash() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoGnrtMidE1(QEL_CO_PARAMS);

  // Fits the link parameter of dropRushItem, which refuses a second drop while this still resolves
  // to a live item.
  QelTWeakPointer<QelObject> mItem;
};

class cEvMidE_2 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidE_2)
 public:
  cEvMidE_2() = default;
  explicit cEvMidE_2(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid E2"; }
  uint32_t getEventNameHash() override;
};

class cEvMidE_3 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidE_3)
 public:
  static constexpr int32_t kBossId = 21;
  // The extra bit 3 also measures the limit's bottom from the map's bottom. On a map 3000 high the
  // limit's bottom becomes 3000 - 2336 = 664, and the trigger runs from 3000 - 2640 = 360 down to
  // 3000 - 2160 = 840.
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 6368, 2336}, {5824, 2640, 6656, 2160}, uint8_t((1u << 3) | kTriggerTopBottomFromHeight)}};

  cEvMidE_3() = default;
  explicit cEvMidE_3(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid E3"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_E_BS04(QEL_CO_PARAMS);
  bool coBossEndDemo_E_BS04(QEL_CO_PARAMS);
};

class cEvMidG_1 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidG_1)
 public:
  // A boss id and a demo-flag bit are separate number ranges, so the 17 here has nothing to do
  // with the bit 17 in the tables of other classes.
  static constexpr int32_t kBossId = 17, kSkipBit = 16;
  // The limit is used as written; just the trigger's top and bottom are converted. A map 2400 high
  // gives a trigger from 480 to 960.
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 1760, 768}, {1248, 1920, 2080, 1440}, kTriggerTopBottomFromHeight}};

  cEvMidG_1() = default;
  explicit cEvMidG_1(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid G1"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_G_MBS_D01_2ND(QEL_CO_PARAMS);
  bool coBossEndDemo_G_MBS_D01_2ND(QEL_CO_PARAMS);
};

class cEvMidG_2 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidG_2)
 public:
  static constexpr int32_t kBs03Id = 35, kBs03Bit = 16;
  // Boss 26 holds bit 15 and boss 28 bit 17. With kBs03Bit at 16 the three fights keep distinct
  // bits; a new entry must not reuse one of them.
  static constexpr cEvBossBit kBaseBosses[] = {{26, 15}, {28, 17}};

  cEvMidG_2() = default;
  explicit cEvMidG_2(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  ~cEvMidG_2() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid G2"; }
  uint32_t getEventNameHash() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartBs03(QEL_CO_PARAMS);
  bool coBossEndBs03(QEL_CO_PARAMS);

  // A weak link can turn null when its object goes, so test it at each use.
  QelTWeakPointer<QelObject> mCameraTarget;
};

class cEvMidG_3 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidG_3)
 public:
  static constexpr int32_t kBossId = 27, kBossBit = 18, kSkipBit = 19;
  // Together with kBossBit and kSkipBit these fill bits 15 to 19 with no overlap.
  static constexpr cEvBossBit kBaseBosses[] = {{29, 17}, {31, 16}, {38, 15}};
  // The second and third triggers share the columns 1248 to 1664 but not the rows: on a map 4000
  // high they cover 2080 to 3040 and 1120 to 1600. Keep them apart when changing a value, since
  // the distances count upward and the larger number is the top edge.
  static constexpr cEvCamArea kCamAreas[] = {
      {{2424, 2624, 2984, 3120}, {2080, 1680, 3328, 1200}, kTriggerTopBottomFromHeight},
      {{0, 0, 0, 2912}, {1248, 1920, 1664, 960}, kTriggerTopBottomFromHeight},
      {{0, 0, 0, 1808}, {1248, 2880, 1664, 2400}, kTriggerTopBottomFromHeight}};

  cEvMidG_3() = default;
  explicit cEvMidG_3(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid G3"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_D_MBS_D02_2ND(QEL_CO_PARAMS);
  bool coBossEndDemo_D_MBS_D02_2ND(QEL_CO_PARAMS);
};

class cEvMidG_4 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidG_4)
 public:
  static constexpr int32_t kBossId = 36;

  cEvMidG_4() = default;
  explicit cEvMidG_4(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid G4"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_G_BS_06(QEL_CO_PARAMS);
  bool coBossEndDemo_G_BS_06(QEL_CO_PARAMS);
};

class cEvMid_Grd : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMid_Grd)
 public:
  static constexpr int32_t kBossId = 11, kSkipBit = 15;
  // The trigger depends on the stage scroll being there when the areas are registered: with a
  // height of 0 it would lie at -2400 to -1920, above the map.
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 2176, 1008}, {1664, 2400, 2496, 1920}, kTriggerTopBottomFromHeight}};

  cEvMid_Grd() = default;
  explicit cEvMid_Grd(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid Grd"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_D_MBS_D01(QEL_CO_PARAMS);
  bool coBossEndDemo_D_MBS_D01(QEL_CO_PARAMS);
};
