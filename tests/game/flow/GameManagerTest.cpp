// The game manager as the game sees it: its flags with their linked pairs
// and achievements, the game record, storing into and loading from the
// save-data image, the resume point, the area records and the groups.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cHitParamTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "port/store/QelPortStore.h"
#include "tests/game/support/AreaSetData.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using GM = cGameManager;
using Bytes = std::vector<uint8_t>;

// Copies the whole save-data image, so later writes to the live image can be compared with its
// earlier state byte by byte.
Bytes gameManagerSnapshot(const cDataManager& dm) { return Bytes(dm.image(), dm.image() + dm.imageSize()); }

// A store client that notes the achievements it is given.
class AchievementStore : public QelStoreBackend, public QelStoreUserStats {
 public:
  bool init() override { return true; }
  void shutdown() override {}
  void runCallbacks() override {}
  // The object is both the store client and its statistics interface, so everything granted ends
  // up in this one object.
  QelStoreUserStats* userStats() override { return this; }
  QelStoreApps* apps() override { return nullptr; }
  bool requestCurrentStats() override { return true; }
  bool setAchievement(const char* name) override {
    // Stored as a string of its own, so the note does not depend on how long the caller's name
    // lives. The order of granting is kept and a repeated grant would show up twice.
    set.push_back(name);
    return true;
  }
  bool storeStats() override {
    ++stored;
    return true;
  }
  std::vector<std::string> set;
  // Counts the calls to storeStats, which lets a test tell granting an achievement from saving the
  // statistics.
  int stored = 0;
};

class GameManager : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = mApp->getGameManager();
    data = mApp->getDataManager();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(data, nullptr);
  }
  // Lists the indexes of all set flags in ascending order, using the public query. Comparing this
  // list catches flags that were set by mistake as well as missing ones, and its ordering is
  // relied on by the binary search in the slot test.
  std::vector<int32_t> setFlags() const {
    std::vector<int32_t> out;
    for (int32_t f = 0; f < GM::kGameFlagCount; ++f)
      if (game->isGameFlag(f)) out.push_back(f);
    return out;
  }
  GM* game = nullptr;
  cDataManager* data = nullptr;
};

TEST_F(GameManager, FlagsOf307To344SetTheirPartner38Higher) {
  struct Case {
    int32_t flag;
    bool on;
    std::vector<int32_t> after;
  };
  // The link covers 307 to 344 and goes one way: 307 sets 307 + 38 = 345, and 344 sets 382. Flags
  // 306 and 345 lie just outside the range and set nothing else, so a partner never sets a further
  // partner. Flag 856 is the last valid index.
  const Case cases[] = {
      {310, true, {310, 348}}, {307, true, {307, 345}}, {344, true, {344, 382}},
      {345, true, {345}},       {306, true, {306}},       {856, true, {856}},
  };
  for (const Case& c : cases) {
    // Partners set by the case before would otherwise still be in the list.
    game->clearGameFlags();
    game->setGameFlag(c.flag, c.on);
    EXPECT_EQ(setFlags(), c.after) << "flag " << c.flag;
  }
  game->clearGameFlags();
  game->setGameFlag(344, true);
  game->setGameFlag(344, false);
  EXPECT_TRUE(setFlags().empty()) << "clearing 344 clears 382";
  // Indexes outside the flags read clear and change nothing.
  game->setGameFlag(857, true);
  // A negative index is tried as well as the one just past the end, since the flag number is
  // signed.
  game->setGameFlag(-1, true);
  EXPECT_TRUE(setFlags().empty());
  EXPECT_FALSE(game->isGameFlag(857));
  EXPECT_FALSE(game->isGameFlag(-1));
}

TEST_F(GameManager, CompletedFlagSetsUnlockTheirAchievementsWhileTheModeAllows) {
  AchievementStore store;
  // The client has to be in place before the store is initialised, which is when it is first used.
  qelStoreSetBackend(&store);
  ASSERT_TRUE(qelStoreInit());
  game->mGameRecord[GM::kRecMode] = 2;
  // 307 to 343 is 37 flags. Their partners 345 to 381 are set along with them, but the mode alone
  // must hold the achievement back.
  for (int32_t f = 307; f <= 343; ++f) game->setGameFlag(f, true);
  EXPECT_TRUE(store.set.empty()) << "mode 2 grants nothing for the 37-flag set";
  // Changing the mode grants nothing by itself, because the check runs when a flag is set. That is
  // why an unrelated flag is set next.
  game->mGameRecord[GM::kRecMode] = 1;
  game->setGameFlag(5, true);  // any flag runs both checks
  EXPECT_EQ(store.set, (std::vector<std::string>{"NEW_ACHIEVEMENT_1_14"}));
  // Emptied so the next comparison sees just what the second set grants.
  store.set.clear();
  // Back in mode 2 the four flags 34 to 37 still unlock theirs, so the mode restricts the larger
  // set and not this one. The larger set is complete all along and must not be granted a second
  // time here.
  game->mGameRecord[GM::kRecMode] = 2;
  for (int32_t f = 34; f <= 37; ++f) game->setGameFlag(f, true);
  EXPECT_EQ(store.set, (std::vector<std::string>{"NEW_ACHIEVEMENT_1_15"}));
  EXPECT_EQ(store.stored, 2) << "statistics stored after each";
  // The client is a local object. The store is shut down while it still exists and then told to
  // forget it, so no pointer to it is left when the test ends.
  qelStoreShutdown();
  qelStoreSetBackend(nullptr);
}

// Checks the state the fixture leaves behind, with no setup of its own: the record's start values,
// the default assignment, and the code columns written into the image.
TEST_F(GameManager, ResetRecordAndSystemDefaults) {
  const uint8_t* r = game->mGameRecord;
  EXPECT_EQ(r[GM::kRecPlayerKind], 2) << "after initSystemData";
  EXPECT_EQ(r[GM::kRecVehicleHp], 8);
  EXPECT_EQ(r[GM::kRecPilotHp], 8);
  EXPECT_EQ(r[GM::kRecCounterGauge], 100);
  EXPECT_EQ(Bytes(r + 32, r + 40), (Bytes{10, 8, 4, 6, 3, 8, 4, 10}));
  EXPECT_EQ(r[GM::kRecAbility], 1);
  EXPECT_EQ(Bytes(game->mAssignment, game->mAssignment + 9), (Bytes{4, 5, 6, 7, 8, 9, 10, 11, 13}));
  // The image took the default code columns.
  const cKeyCodeColumns columns = readKeyCodeColumns(*data);
  EXPECT_EQ(std::memcmp(columns.pad, kDefaultPadCodes, sizeof columns.pad), 0);
  EXPECT_EQ(std::memcmp(columns.keyboard, kDefaultKeyboardCodes, sizeof columns.keyboard), 0);
  EXPECT_EQ(game->readWindowSizeIndex(), 2);
  for (uint8_t stored : {0, 1, 2, 3, 4, 255}) {
    // Written straight into the image, because readWindowSizeIndex reads the setting from there at
    // each call. Indexes 0, 1 and 3 come back as stored, and anything else, such as 4 or 255, is
    // answered with 2.
    data->systemBlock(cDataManager::kSettings).data[cDataManager::kSetWindowSize] = stored;
    EXPECT_EQ(game->readWindowSizeIndex(), stored == 0 || stored == 1 || stored == 3 ? stored : 2) << +stored;
  }
}

TEST_F(GameManager, SlotStoredAndLoadedBackSkipsFlags683And684) {
  // Every third flag, flag 685 and the last seven are set. The pattern includes 684, which a slot
  // does not keep, and leaves 683 clear.
  for (int32_t f = 0; f < GM::kGameFlagCount; ++f)
    if (f % 3 == 0 || f == 685 || f >= 850) game->setGameFlag(f, true);
  // Taken from the manager and not from the pattern, because some of the flags bring partners: 309
  // also sets 347, which is no multiple of three.
  const std::vector<int32_t> stored = setFlags();
  // Records 42 and 43 are the same memory as 12 and 13, so writing them here would overwrite the
  // values 112 and 113. The highest value, 100 + 47 = 147, still fits a byte.
  for (uint32_t area = 0; area < GM::kAreaRecordCount; ++area)
    if (area != 42 && area != 43) game->getAreaMapData(area)[5] = static_cast<uint8_t>(100 + area);
  game->mSlotSummary[0] = 0x0201;
  game->mSlotSummary[1] = 123456;
  game->setResumePoint(0x2000004, 10.0f, 20.0f, 0.0f, 7);
  // Taken after the changes in memory and before the store, so any difference in the image comes
  // from storing.
  const Bytes before = gameManagerSnapshot(*data);
  game->storeSaveData(*data, 3);
  EXPECT_EQ(data->mModified, 1);

  // Only slot 3 and the system blocks changed; flag 685 sits in bit 683.
  for (int32_t slot = 0; slot < cDataManager::kSlotCount; ++slot) {
    if (slot == 3) continue;
    for (int32_t b = 0; b < cDataManager::kSlotBlockCount; ++b) {
      const cSaveBlock blk = data->slotBlock(slot, b);
      // Turns the block's address into an offset in the image, which finds the same bytes in the
      // earlier copy.
      const size_t at = static_cast<size_t>(blk.data - data->image());
      EXPECT_TRUE(std::equal(blk.data, blk.data + blk.size, before.begin() + static_cast<long>(at)))
          << "slot " << slot << " block " << b;
    }
  }
  const cSaveBlock flagBlock = data->slotBlock(3, cDataManager::kGameFlags);
  // Leaving out flags 683 and 684 moves the later ones down by two, so 685 - 2 = 683. That is bit
  // 3 of byte 85, as 85 * 8 + 3 = 683.
  EXPECT_EQ((flagBlock.data[683 / 8] >> (683 % 8)) & 1, 1) << "bit 683 holds flag 685";
  const cSaveBlock maps = data->slotBlock(3, cDataManager::kAreaMaps);
  // The slot has a record of its own for area 42 although memory does not, so 12's value is stored
  // in both places: 100 + 12 = 112.
  EXPECT_EQ(maps.data[42 * GM::kAreaRecordSize + 5], 112) << "record 42 stored from area 12";
  EXPECT_EQ(maps.data[43 * GM::kAreaRecordSize + 5], 113);
  const cSaveBlock summary = data->slotBlock(3, cDataManager::kSummary);
  // Both summary words are stored with the low byte first: 0x0201 becomes 1, 2, 0, 0, and 123456,
  // which is 0x1e240, becomes 0x40, 0xe2, 1, 0.
  EXPECT_EQ(Bytes(summary.data, summary.data + 8), (Bytes{1, 2, 0, 0, 0x40, 0xe2, 1, 0}));

  // Everything changes in memory; flags 683 and 684 take values of their own.
  game->clearGameFlags();
  // Bit 683 of the slot is set by flag 685. A load that forgot the two-flag gap would turn flag
  // 683 on, and clearing it here makes that visible.
  game->setGameFlag(683, false);
  game->setGameFlag(684, true);
  game->mSlotSummary[0] = game->mSlotSummary[1] = 0;
  // Clears all records with one call, which relies on them lying one after another from area 0.
  std::memset(game->getAreaMapData(0), 0, GM::kAreaRecordCount * GM::kAreaRecordSize);
  game->resetGameRecord();
  maps.data[42 * GM::kAreaRecordSize + 5] = 42;  // the stored record 42 wins over 12's own
  game->loadSlotData(*data, 3);

  // The expected list is what was stored without 683 and 684, plus the 684 set in memory just
  // before loading, since loading must leave those two as it finds them.
  std::vector<int32_t> expect;
  for (int32_t f : stored)
    if (f != 683 && f != 684) expect.push_back(f);
  // Puts 684 at its sorted place. The search needs the list in ascending order, which setFlags
  // gives.
  expect.insert(std::lower_bound(expect.begin(), expect.end(), 684), 684);
  EXPECT_EQ(setFlags(), expect);
  // Memory shared by areas 12 and 42 ends up with the value of record 42, so during a load that
  // record must be applied after record 12.
  EXPECT_EQ(game->getAreaMapData(12)[5], 42);
  EXPECT_EQ(game->getAreaMapData(13)[5], 113);
  EXPECT_EQ(game->getAreaMapData(47)[5], 147);
  EXPECT_EQ(game->mSlotSummary[0], 0x0201u);
  EXPECT_EQ(game->mSlotSummary[1], 123456u);
  QelVec3 pos;
  game->getResumePos(pos);
  EXPECT_EQ(pos.x, 10.0f);
  EXPECT_EQ(pos.y, 20.0f);
  EXPECT_EQ(game->mGameRecord[GM::kRecPlayerKind], 2) << "the record comes back from the resume record";
}

TEST_F(GameManager, SlotOutsideTheTableStoresAndLoadsNothing) {
  game->setGameFlag(1, true);
  // Cleared first, so a store that wrongly went through would be seen by the mark as well as by
  // the bytes.
  data->mModified = 0;
  const Bytes before = gameManagerSnapshot(*data);
  for (int32_t slot : {36, 1000}) {
    game->storeSaveData(*data, slot);
    EXPECT_EQ(gameManagerSnapshot(*data), before) << "slot " << slot;
    EXPECT_EQ(data->mModified, 0);
    game->loadSlotData(*data, slot);
    // Storing and loading treat a negative slot differently: a load does nothing at all, while the
    // store further down still writes the system part.
    game->loadSlotData(*data, -1);
    // A refused load must also not clear what is in memory, so the flag set at the start is still
    // there.
    EXPECT_EQ(setFlags(), (std::vector<int32_t>{1}));
  }
  // A negative slot stores the system part alone.
  game->mSystemFlags[0] = 0x5;
  game->storeSaveData(*data, -1);
  EXPECT_EQ(data->systemBlock(cDataManager::kSystemFlags).data[0], 0x5);
  EXPECT_EQ(data->mModified, 1);
}

TEST_F(GameManager, LoadSystemDataTakesAssignmentAndSystemFlagsThenTheSlot) {
  // The default assignment with its first two entries exchanged, so it cannot be mistaken for the
  // default.
  const uint8_t swapped[9] = {5, 4, 6, 7, 8, 9, 10, 11, 13};
  std::memcpy(data->systemBlock(cDataManager::kAssignment).data, swapped, 9);
  // Flags are packed eight to a byte from the lowest bit: 18 * 8 + 5 = 149, and 0x20 is bit 5.
  data->systemBlock(cDataManager::kSystemFlags).data[18] = 0x20;  // flag 149
  // Bit 1 of the first byte is game flag 1. Finding it after the load shows that the slot was read
  // along with the system part.
  data->slotBlock(2, cDataManager::kGameFlags).data[0] = 0x02;
  game->loadSystemData(*data, 2);
  EXPECT_EQ(Bytes(game->mAssignment, game->mAssignment + 9), Bytes(swapped, swapped + 9));
  EXPECT_TRUE(game->isSystemFlag(149));
  EXPECT_FALSE(game->isSystemFlag(150));
  EXPECT_EQ(setFlags(), (std::vector<int32_t>{1}));
}

// The gauge is refilled by the character's vehicle even when the record names a pilot: kind 4 gets
// 8 because kind 3 runs on 8, while kinds 2 and 8 get 100.
TEST_F(GameManager, RestoreRefillsByTheRecordsCharacter) {
  struct Case {
    uint8_t kind;
    uint8_t vehicleHp, gauge, pilotHp;
  };
  // Vehicle kinds 0 and 6 run on a gauge of 100, kind 3 on 8; nothing is
  // collected yet, so every hit-point maximum is 8.
  const Case cases[] = {{1, 8, 100, 8}, {2, 8, 100, 8}, {4, 8, 8, 8}, {3, 8, 8, 8}, {8, 8, 100, 8}};
  for (const Case& c : cases) {
    game->mGameRecord[GM::kRecPlayerKind] = c.kind;
    // Four different low values, so a pool that is not refilled can be told from the others.
    game->mGameRecord[GM::kRecVehicleHp] = 1;
    game->mGameRecord[GM::kRecGauge] = 2;
    game->mGameRecord[GM::kRecPilotHp] = 3;
    game->mGameRecord[GM::kRecCounterGauge] = 4;
    // The kind is copied into the resume record here, so it has to be in the game record before
    // this call.
    game->setResumePoint(0x1000002, 0.0f, 0.0f, 0.0f, 0);
    game->mGameRecord[GM::kRecPlayerKind] = 0;  // the resume record's kind counts
    game->restoreResumePoint(false);
    const uint8_t* r = game->mGameRecord;
    EXPECT_EQ(r[GM::kRecPlayerKind], c.kind);
    EXPECT_EQ(r[GM::kRecVehicleHp], c.vehicleHp) << "kind " << +c.kind;
    EXPECT_EQ(r[GM::kRecGauge], c.gauge) << "kind " << +c.kind;
    EXPECT_EQ(r[GM::kRecPilotHp], c.pilotHp) << "kind " << +c.kind;
    // The counter's gauge returns to 100 for each of these kinds, including those whose vehicle
    // gauge is 8.
    EXPECT_EQ(r[GM::kRecCounterGauge], 100);
  }
}

TEST_F(GameManager, RestoreWithReloadKeepsTheResumeRecordAndPlayTime) {
  // A restore with reload reads the slot named here, so it has to match the slot stored below.
  game->mSlot = 4;
  game->setGameFlag(9, true);
  game->mSlotSummary[0] = 0x201;
  game->mSlotSummary[1] = 50;
  game->storeSaveData(*data, 4);
  game->clearGameFlags();
  game->mSlotSummary[0] = 0;
  // Differs from the stored 50, which shows whether the play time came from memory or from the
  // slot.
  game->mSlotSummary[1] = 999;
  // Set after the store, so the slot holds an older resume record. Reloading must not bring that
  // one back over this one.
  game->setResumePoint(0x3000006, 1.0f, 2.0f, 3.0f, 0);
  game->restoreResumePoint(true);
  // The flag was cleared after the store, so it can only have returned through the reload.
  EXPECT_TRUE(game->isGameFlag(9)) << "flags reloaded";
  EXPECT_EQ(game->mSlotSummary[0], 0x201u);
  EXPECT_EQ(game->mSlotSummary[1], 999u) << "play time kept";
  QelVec3 pos;
  game->getResumePos(pos);
  EXPECT_EQ(pos.z, 3.0f) << "resume record kept";
}

// A new game retried before anything stored its slot: the image's empty
// slot names no game, so its used flag and the guest stay, while the
// progress goes back to a new game's.
TEST_F(GameManager, RestoreWithReloadOfASlotNoSaveStoredKeepsTheUsedFlagAndTheGuest) {
  game->startNewGame();
  // Nothing in this test stores slot 5, so the image holds no game there when the restore reloads
  // it.
  game->mSlot = 5;
  game->mSlotSummary[0] = 1;
  game->setPlayerKind(6);
  // Kind 6 together with this call is what gives the manager a guest to keep; the check below
  // makes sure there is one before the restore.
  game->setPilotMode(game->playerKind());
  ASSERT_NE(game->getGuestInfo(), nullptr);
  game->setResumePoint(0x1000002, 96.0f, 40.0f, 0.0f, 0);
  game->setGameFlag(9, true);
  game->setGameFlag(GM::kFirstUnsavedFlag, true);
  // Stands for explored map data, which counts as progress and is expected to be cleared along
  // with flag 9.
  game->getAreaMapData(2)[0] = 0xff;
  game->restoreResumePoint(true);
  EXPECT_EQ(game->mSlotSummary[0], 1u) << "the used flag the next save stores";
  EXPECT_NE(game->getGuestInfo(), nullptr) << "the guest's information stays";
  EXPECT_EQ(game->playerKind(), 6);
  EXPECT_FALSE(game->isGameFlag(9)) << "a new game's progress";
  EXPECT_TRUE(game->isGameFlag(GM::kFirstUnsavedFlag)) << "flags a slot does not keep stay";
  EXPECT_EQ(game->getAreaMapData(2)[0], 0);
  QelVec3 pos;
  game->getResumePos(pos);
  EXPECT_EQ(pos.x, 96.0f) << "resume record kept";
}

// Equal pointers mean shared memory, so a change made through one area shows in the other. The
// index is unsigned: 48 and the largest value both answer null, and callers have to be ready for
// that.
TEST_F(GameManager, AreaRecordsShareTwelveAndThirteenAndEndAt47) {
  EXPECT_EQ(game->getAreaMapData(42), game->getAreaMapData(12));
  EXPECT_EQ(game->getAreaMapData(43), game->getAreaMapData(13));
  EXPECT_NE(game->getAreaMapData(47), nullptr);
  EXPECT_EQ(game->getAreaMapData(48), nullptr);
  EXPECT_EQ(game->getAreaMapData(0xffffffffu), nullptr);
}

// The second byte of the first summary word holds the difficulty, where 2 selects the hard table
// and 1 the normal one. The tables are compared by address, and the choice is made anew at each
// call, so a change takes effect at once.
TEST_F(GameManager, DifficultyInTheSummaryChoosesTheHardHitTable) {
  game->mSlotSummary[0] = 2u << 8;
  EXPECT_EQ(&HitParam::currentTable(), &HitParam::hardTable());
  game->mSlotSummary[0] = 1u << 8;
  EXPECT_EQ(&HitParam::currentTable(), &HitParam::normalTable());
}

TEST_F(GameManager, WorkGroupsAreTheManagers) {
  EXPECT_EQ(getWorkGroup(cWorkGroup::kGimmicks), game->getWorkGroup(cWorkGroup::kGimmicks));
  EXPECT_EQ(getWorkGroup(-1), nullptr);
  EXPECT_EQ(getWorkGroup(cWorkGroup::kCount), nullptr);
  // The free function finds the manager through the current application, so without one it has to
  // answer null and not fail.
  setCurrentApplication(nullptr);
  EXPECT_EQ(getWorkGroup(cWorkGroup::kPlayers), nullptr) << "no application, no groups";
  // Put back so that the fixture's teardown finds the application it set up.
  setCurrentApplication(mApp.get());
}

TEST_F(GameManager, ParkedVehicleAreaTreatsTheTwinAreasAsOne) {
  // The area is stored as 12 (0x0c). Area 42 (0x2a) must match too, whereas the neighbouring area
  // 13 must not.
  game->setParkedVehicle(1.0f, 2.0f, 3.0f, 1, 0x600000c);
  EXPECT_TRUE(game->isParkedVehicleArea(0x600002a));
  EXPECT_TRUE(game->isParkedVehicleArea(0x600000c));
  EXPECT_FALSE(game->isParkedVehicleArea(0x600000d));
  QelVec3 pos;
  game->getParkedVehiclePos(pos);
  EXPECT_EQ(pos.y, 2.0f);
  EXPECT_EQ(game->mGameRecord[GM::kRecParkLeft], 1);
}

TEST_F(GameManager, ResumePointCarriesTheWarpMapIntoTheNextStart) {
  // This map is saved with the resume point. Another value takes its place below, so that it has
  // to come back from the resume record.
  game->mWarp->mEntryMap = 0x5000022;
  game->setResumePoint(0x500000a, 64.0f, 32.0f, 0.0f, 0xbf800000u);  // facing -1.0
  game->mWarp->mEntryMap = 0x1000002;
  // Kind 1 starts at the resume point. The saved map becomes the entry map again, and the one it
  // replaces moves to the previous entry map.
  game->setStartPosition(1);
  EXPECT_EQ(game->mStartPos[0], 64.0f);
  EXPECT_EQ(game->mStartFacing, -1.0f);
  EXPECT_EQ(game->mWarp->mEntryMap, 0x5000022u);
  EXPECT_EQ(game->mWarp->mPrevEntryMap, 0x1000002u);
  // Without an entry the warp start answers nothing.
  QelVec3 pos{5.0f, 5.0f, 5.0f};
  float facing = 0.0f;
  EXPECT_FALSE(game->getStartPos(pos, facing));
  // Overwrites the 5s with the zero vector when there is no entry, while getStartPos reports the
  // lack through its result.
  game->getStartPosOrDefault(pos);
  EXPECT_EQ(pos.x, 0.0f);
  // Inner door 1, facing left (the direction word holds the float's bits).
  game->mWarp->mLists[cWarpInfo::kInner] = {std::nullopt, QelSetMarker{0, 100.0f, 40.0f, int32_t(0xbf800000u)}};
  // The entry is found in two steps: this slot chooses the list and the next one the index in it.
  // Index 0 of the list is empty, so 1 must reach the second element.
  game->mWarp->mSlots[cWarpInfo::kSlotEntryKind] = cWarpInfo::kInner;
  game->mWarp->mSlots[cWarpInfo::kSlotEntryIndex] = 1;
  EXPECT_TRUE(game->getStartPos(pos, facing));
  EXPECT_EQ(pos.x, 100.0f);
  EXPECT_EQ(facing, -1.0f);
}

TEST_F(GameManager, NewMapAndNewGameDropWhatTheyOwn) {
  // The test holds its own reference, so the actor stays alive and a null answer later means the
  // registration was dropped.
  QelWorkBase::SPtr actor(new QelWorkBase);
  game->registerActWork(7, actor.get());
  game->setGameFlag(3, true);
  game->mSlotSummary[0] = 5;
  game->mSlotSummary[1] = 6;
  game->getAreaMapData(7)[0] = 1;
  game->mGameRecord[GM::kRecVehicleHp] = 1;
  game->mWarp->mFlags = cWarpInfo::kFlagMarked | 0x4;
  game->mWarp->mEntryMap = 0x3000006;
  ASSERT_NE(game->getShareInfo(GM::kBsWork02ShareKey, GM::cGameShareInfo::staticDTI()), nullptr);
  // getDemo makes the controller if there is none, and a running demo is marked on it. The flags
  // read 0 after initMap because that controller is gone.
  game->getDemo()->mDemoFlags = EvCmdSeq::cDemo::kFlagDemoRunning;

  game->initMap();
  EXPECT_EQ(game->findActWork(7), nullptr);
  EXPECT_EQ(game->getDemoFlags(), 0u) << "demo dropped";
  EXPECT_EQ(game->mWarp->mFlags, cWarpInfo::kFlagMarked) << "only the marked fight survives a new map";
  EXPECT_EQ(game->mWarp->mEntryMap, 0x3000006u);
  // Game flags are progress and outlast a change of map; the new game below is what clears them.
  EXPECT_TRUE(game->isGameFlag(3));

  game->startNewGame();
  EXPECT_TRUE(setFlags().empty());
  EXPECT_EQ(game->mSlotSummary[0], 0u);
  EXPECT_EQ(game->mSlotSummary[1], 0u);
  EXPECT_EQ(game->getAreaMapData(7)[0], 0);
  EXPECT_EQ(game->mGameRecord[GM::kRecVehicleHp], 8);
  EXPECT_EQ(game->mWarp->mFlags, 0u);
  // A new map keeps the entry map, but a new game sets it back to the first one.
  EXPECT_EQ(game->mWarp->mEntryMap, cWarpInfo::kFirstMap);
  // Asked by erasing, since getShareInfo with a type would make the entry again. The result is the
  // number removed, so 0 means there was none.
  EXPECT_EQ(game->eraseShareInfo(GM::kBsWork02ShareKey), 0u) << "shared info dropped";
}

TEST_F(GameManager, DemoControllerAndSharedInfoAreMadeOnFirstUse) {
  // The two queries must work before any demo controller exists, and come before getDemo because
  // that call makes one.
  EXPECT_EQ(game->getDemoFlags(), 0u);
  EXPECT_EQ(game->getEventSequence(), nullptr);
  EvCmdSeq::cDemo* demo = game->getDemo();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(game->getDemo(), demo);
  demo->mDemoFlags = (1u << 6) | (1u << 14) | (1u << 15) | 1u;
  // The answer is a word of its own and not a masked copy: bits 0, 6, 14 and 15 go in, and 0x1 and
  // 0x100 come out, although bit 8 was never set.
  EXPECT_EQ(game->getDemoFlags(), 0x101u) << "the demo-running and stop-at-once bits";
  game->beginRecvTalk();
  EXPECT_EQ(demo->mRecvTalk, 1);
  game->endRecvTalk();
  EXPECT_EQ(demo->mRecvTalk, 0);

  GM::cGameShareInfo* info = game->getShareInfo(4, GM::cGameShareInfo::staticDTI());
  ASSERT_NE(info, nullptr);
  // Without a type the call can still find an existing entry, and it must be the same object.
  EXPECT_EQ(game->getShareInfo(4, nullptr), info);
  EXPECT_EQ(game->getShareInfo(5, cWarpInfo::staticDTI()), nullptr) << "a type that is no shared info";
  EXPECT_EQ(game->eraseShareInfo(4), 1u);
  EXPECT_EQ(game->eraseShareInfo(4), 0u);
}

TEST_F(GameManager, StartPositionFromTheSetLayersStartMarkers) {
  QelSetState state;
  state.mAreaHolder = areaSetData({qelsetdata::Set{"main", {}, {}}},
                                  {{"Start0", 32.0f, 48.0f, -3}, {"Start1", 64.0f, 80.0f, 0x3f800000}});
  // The engine keeps a pointer to this local state, so it is taken away again before the test
  // ends.
  QelSSetEng::getInstance()->setCurrentSetState(&state);
  struct Case {
    int32_t kind;
    uint32_t area;
    float x, facing;
  };
  // The area decides the marker and the kind decides how its value is read. Kinds 0 and 4 use the
  // sign, so -3 becomes -1.0. Kind 3 takes the value's bits as a float, and 0x3f800000 is 1.0.
  const Case cases[] = {
      {0, 0x1000002, 32.0f, -1.0f},  // a negative marker value faces left
      {3, 0x600002a, 64.0f, 1.0f},  // that area starts at "Start1" with the marker's value as facing
      {4, 0x600002a, 64.0f, 1.0f},   // and so does a landing there, facing by the value's sign
      {4, 0x600000c, 32.0f, -1.0f},
  };
  for (const Case& c : cases) {
    // The start marker is chosen by the manager's area code, so it has to be set before the call.
    game->mAreaCode = c.area;
    game->setStartPosition(c.kind);
    EXPECT_EQ(game->mStartPos[0], c.x) << "kind " << c.kind;
    EXPECT_EQ(game->mStartFacing, c.facing) << "kind " << c.kind;
  }
  QelSSetEng::getInstance()->setCurrentSetState(nullptr);
  game->setStartPosition(0);
  EXPECT_EQ(game->mStartPos[0], 0.0f) << "no set layer: the zero vector";
  EXPECT_EQ(game->mStartFacing, 1.0f);
}

TEST_F(GameManager, KeyConfigurationComesFromTheImagesColumns) {
  int32_t codes[kButtonSlots];
  std::memcpy(codes, kDefaultKeyboardCodes, sizeof codes);
  codes[4] = 5;  // Jump's slot on E
  // Writes the image's column alone. The keys in use do not change until a valid player kind is
  // set, as the checks below show.
  game->storeKeyboardCodes(codes);
  game->setPlayerKind(9);
  EXPECT_NE(mApp->mKeyConfig.mKeyboard.mCodes[26][0], 5) << "kind 9 is ignored";
  EXPECT_EQ(game->mGameRecord[GM::kRecPlayerKind], 2);
  game->setPlayerKind(4);
  // The default assignment gives the first action slot 4, and slot 4 now holds code 5, so key 26
  // takes 5.
  EXPECT_EQ(mApp->mKeyConfig.mKeyboard.mCodes[26][0], 5);
  EXPECT_EQ(game->mGameRecord[GM::kRecPlayerKind], 4);

  std::memcpy(codes, kDefaultPadCodes, sizeof codes);
  game->storePadCodes(codes);
  // Storing pad codes also marks the pad as calibrated.
  EXPECT_EQ(data->systemBlock(cDataManager::kSettings).data[cDataManager::kSetCalibrated], 1);
  game->mAssignment[0] = 7;
  // The assignment exists in memory and in the image. Both are changed here because
  // resetAssignment has to put both back.
  data->systemBlock(cDataManager::kAssignment).data[0] = 7;
  game->resetAssignment();
  EXPECT_EQ(game->mAssignment[0], 4);
  EXPECT_EQ(data->systemBlock(cDataManager::kAssignment).data[0], 4);
  // The nine actions map to the keys from 26 upwards, so action 8 is 26 + 8 = 34, and an index
  // past them answers -1.
  EXPECT_EQ(GM::actionKey(0), 26);
  EXPECT_EQ(GM::actionKey(8), 34);
  EXPECT_EQ(GM::actionKey(9), -1);
}

TEST_F(GameManager, RoomsAndSwitchesFollowTheMap) {
  game->mMultilayerFlag.setFlag("Hud Fade");
  game->initMap();
  EXPECT_TRUE(game->mMultilayerFlag.flags().empty()) << "a new map starts without switches";
  game->mAreaCode = 0x1000002;
  // The x value is 64 columns of 416 units, since 64 * 416 = 26624, which puts it just past the
  // last column.
  const QelVec3 far{26624.0f, 100.0f, 0.0f};
  game->updatePlayerRoom(far);
  QelVec3 pos;
  game->getRoomPos(pos);
  // The position is kept even though it belongs to no room.
  EXPECT_EQ(pos.x, 26624.0f);
  EXPECT_EQ(game->getRoomId(far), 255) << "column 64 is outside the grid";
  // A negative coordinate gives 255 too and must not be rounded into column 0.
  EXPECT_EQ(game->getRoomId(QelVec3{-1.0f, 0.0f, 0.0f}), 255);
  // The grid's place is given in 32-bit words, hence the factor of 4 for the byte index. The value
  // 9 is there to be wiped by the binding below.
  game->getAreaMapData(5)[4 * GM::kAreaRecordGridWord] = 9;
  game->bindAreaMap(0x1234u, 5);
  EXPECT_EQ(game->getAreaMapData(5)[4 * GM::kAreaRecordGridWord], 0) << "an unknown map has an empty grid";
  game->bindAreaMap(0x1234u, 48);  // no record: nothing to bind
  // The icon rules read the manager's player kind and flags.
  game->mGameRecord[GM::kRecPlayerKind] = 6;
  EXPECT_FALSE(cMiniMapManager::checkIconCondition(game, 8, 0, 0)) << "kind 8 never shows for character 2";
}

}  // namespace
