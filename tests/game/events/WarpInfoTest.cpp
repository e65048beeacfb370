// The warp table: its lists of the map's door markers, the nearest-door
// search, the current entry and the resets for a map and for a new game.
#include <cstring>
#include <string>
#include <vector>

#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

// Markers keep their facing as a 32-bit word holding the bits of a float. The bytes are copied,
// not converted: 1.0f becomes 0x3F800000, where a cast would give 1.
int32_t facingWord(float f) {
  int32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// Builds an entry as the lists hold it, so a test can fill a list directly without going through
// area data and setupForMap.
QelSetMarker marker(float x, float y, float facing = 1.0f) { return QelSetMarker{0, x, y, facingWord(facing)}; }

// The tests work on the game manager's own warp table, reached through plain pointers that own
// nothing. They either fill its lists by hand or write area data with setMarkers and let
// setupForMap build them.
class WarpInfo : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    game = mApp->getGameManager();
    warp = game->mWarp.get();
  }
  // The scene's area data with these markers.
  void setMarkers(const std::vector<qelsetdata::Marker>& markers) {
    // The markers are written into a real area image, with one empty set beside them, so that they
    // are found by name the way a loaded area's are.
    const std::vector<uint8_t> raw = qelsetdata::writeSetData({qelsetdata::Set{"main", {}, {}}}, markers);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(raw.size())));
    std::memcpy(file->data(), raw.data(), raw.size());
    QelResSetData::SPtr data(new QelResSetData("area.stb"));
    data->setData(file);
    // The scene context refers to the area data in two places; both are given the same object
    // before the frame runs.
    mScene->context().mSetState.mAreaHolder = data;
    mScene->context().mAreaHolder = data;
    frames(1);
  }
  cGameManager* game = nullptr;
  cWarpInfo* warp = nullptr;
};

// Each kind has a list of fixed length, indexed by the number in the marker's name. Only Dungeon
// 0, 1, 2 and 4 exist in range, yet the list has 30 places and place 3 is empty; Dungeon30 lies
// past the end and is left out. An index can therefore be used as a door number, but each place
// must be checked for a value.
TEST_F(WarpInfo, ListsHoldEveryNumberAndAMissingMarkerLeavesItsPlaceEmpty) {
  setMarkers({{"Dungeon0", 10, 10, 0}, {"Dungeon1", 20, 10, 0}, {"Dungeon2", 30, 10, 0}, {"Dungeon4", 50, 10, 0},
              {"Dungeon30", 60, 10, 0}, {"Side39", 70, 0, 0}, {"Base1", 80, 0, 0}, {"Boss0", 90, 0, 0},
              {"Inner05", 5, 5, 0}});
  warp->setupForMap();
  const auto& dungeon = warp->mLists[cWarpInfo::kDungeon];
  ASSERT_EQ(dungeon.size(), 30u) << "Dungeon 0 to 29";
  EXPECT_FALSE(dungeon[3].has_value()) << "the missing number 3 is an empty entry";
  ASSERT_TRUE(dungeon[4].has_value());
  EXPECT_EQ(dungeon[4]->x, 50.0f) << "number 4 keeps its place";
  EXPECT_EQ(warp->mLists[cWarpInfo::kSide].size(), 40u);
  EXPECT_TRUE(warp->mLists[cWarpInfo::kSide][39].has_value());
  EXPECT_EQ(warp->mLists[cWarpInfo::kBaseList].size(), 2u);
  EXPECT_TRUE(warp->mLists[cWarpInfo::kBaseList][1].has_value());
  // "Inner05" does not count as Inner 5: the name must carry the plain number.
  for (const auto& m : warp->mLists[cWarpInfo::kInner]) EXPECT_FALSE(m.has_value()) << "no leading zeros";
  EXPECT_TRUE(warp->mLists[cWarpInfo::kBossList].empty()) << "Boss markers only in a fight spanning maps";

  // The data already holds Boss0; only this flag makes the second setup read it, and the list then
  // has its full 8 places.
  warp->mFlags = cWarpInfo::kFlagMarked;
  warp->setupForMap();
  ASSERT_EQ(warp->mLists[cWarpInfo::kBossList].size(), 8u);
  EXPECT_TRUE(warp->mLists[cWarpInfo::kBossList][0].has_value());
}

// Everything is first given a value the reset would have to change. resetForMap reduces the flags
// to kFlagMarked and clears lists, gates and nearest doors, but keeps the entry slot, the return
// slot and the Boss cursor, which must survive a change of map. resetAll clears those too.
TEST_F(WarpInfo, TheMapResetKeepsTheMarkedFightAndTheEntryAndDropsTheRest) {
  warp->mFlags = 0x7FF;
  warp->mLists[cWarpInfo::kInner] = {marker(1, 1)};
  warp->mGates[2] = QelVec3(5, 5, 0);
  warp->mNearest[cWarpInfo::kSide] = 3;
  warp->mSlots[cWarpInfo::kSlotEntryIndex] = 2;
  warp->mReturnSlot = 4;
  warp->mBossCursor = 3;
  warp->resetForMap();
  EXPECT_EQ(warp->mFlags, cWarpInfo::kFlagMarked);
  EXPECT_TRUE(warp->mLists[cWarpInfo::kInner].empty());
  EXPECT_EQ(warp->mGates[2].x, 0.0f);
  EXPECT_EQ(warp->mNearest[cWarpInfo::kSide], -1);
  EXPECT_EQ(warp->mSlots[cWarpInfo::kSlotEntryIndex], 2);
  EXPECT_EQ(warp->mReturnSlot, 4);
  EXPECT_EQ(warp->mBossCursor, 3);

  warp->mWormhole = 1;
  warp->resetAll();
  EXPECT_EQ(warp->mFlags, 0u);
  EXPECT_EQ(warp->mReturnSlot, -1);
  EXPECT_EQ(warp->mSlots[cWarpInfo::kSlotEntryIndex], -1);
  EXPECT_EQ(warp->mEntryMap, cWarpInfo::kFirstMap);
  EXPECT_EQ(warp->mWormhole, 0);
  // resetAll does not put the table back to its constructed state: the cursor becomes 1 here,
  // against 0 in a new object.
  EXPECT_EQ(warp->mBossCursor, 1) << "a new game's first Boss marker";
  EXPECT_EQ(cWarpInfo().mBossCursor, 0) << "a new table starts at 0";
}

// The search takes the first entry in the box, not the closest: of markers at x 400, 105 and 100,
// searched from 100, number 1 wins although number 2 is an exact hit. At 115 the offset of 15 is
// beyond the 10 allowed for Dungeon but within the 20 for Inner. For kind 1 the Dungeon limits
// grow to 20 across and 15 up, so an offset of 18 across is found and 16 up is not.
TEST_F(WarpInfo, NearestDoorSearch) {
  const QelVec3 at(100, 100, 0);
  struct Case {
    const char* what;
    int32_t kind;  // player kind
    std::vector<QelSetMarker> dungeon, inner;
    QelVec3 gate;
    int32_t dungeonIndex, innerIndex;
    bool gateFound;
  };
  // The terrain box is 20 by 20 (a top-view pilot's, kind 2): Dungeon doors
  // within 10 and 10, the other kinds within 20 and 20.
  const Case cases[] = {
      {"lower number wins", 2, {marker(400, 0), marker(105, 100), marker(100, 100)}, {}, {}, 1, -1, false},
      {"half box for Dungeon, whole box for Inner", 2, {marker(115, 100)}, {marker(115, 100)}, {}, -1, 0, false},
      {"gates win over Dungeon markers", 2, {marker(100, 100)}, {}, QelVec3(104, 96, 0), 1, -1, true},
      {"a gate out of the half box", 2, {marker(100, 100)}, {}, QelVec3(112, 100, 0), 0, -1, false},
      {"side-view pilots search a box twice as wide", 1, {marker(118, 100)}, {}, {}, 0, -1, false},
      {"and one and a half times as high", 1, {marker(100, 116)}, {}, {}, -1, -1, false},
      {"vehicles find no Dungeon door", 3, {marker(100, 100)}, {marker(100, 100)}, {}, -1, 0, false},
  };
  for (const Case& c : cases) {
    warp->resetAll();
    warp->mLists[cWarpInfo::kDungeon].assign(c.dungeon.begin(), c.dungeon.end());
    warp->mLists[cWarpInfo::kInner].assign(c.inner.begin(), c.inner.end());
    // The gate goes in place 1 while those cases have a marker only at place 0, so the resulting
    // index tells which of the two was found.
    warp->mGates[1] = c.gate;
    warp->findNearestAt(at, 20.0f, 20.0f, c.kind);
    EXPECT_EQ(warp->mNearest[cWarpInfo::kDungeon], c.dungeonIndex) << c.what;
    EXPECT_EQ(warp->mNearest[cWarpInfo::kInner], c.innerIndex) << c.what;
    EXPECT_EQ(warp->mFoundGate.x != 0.0f, c.gateFound) << c.what;
    // A gate gives an index but no marker, so code reading the nearest Dungeon marker must allow
    // for an empty one.
    if (c.gateFound) EXPECT_FALSE(warp->mNearestMarker[cWarpInfo::kDungeon].has_value()) << c.what;
  }
  // The last case left Inner at 0, so this also shows that a search with no player clears old
  // results.
  warp->findNearest(nullptr);
  for (int32_t k = 0; k < cWarpInfo::kDoorKindCount; ++k) EXPECT_EQ(warp->mNearest[k], -1);
}

// The scale is the facing of the nearest Side door, handed out by pointer. A null pointer means no
// door is near: from x 500 the marker at 100 is far outside the box, and the earlier result is
// dropped.
TEST_F(WarpInfo, TheNearestSideDoorGivesTheWalkThroughScale) {
  warp->mLists[cWarpInfo::kSide] = {marker(100, 100, -1.0f)};
  warp->findNearestAt(QelVec3(100, 100, 0), 20, 20, 2);
  ASSERT_NE(warp->getWarpObjectScale(), nullptr);
  EXPECT_EQ(*warp->getWarpObjectScale(), -1.0f);
  warp->findNearestAt(QelVec3(500, 100, 0), 20, 20, 2);
  EXPECT_EQ(warp->getWarpObjectScale(), nullptr);
}

// The entry kind selects the list: 0 is Dungeon, 2 is Side and 5 is the Base list here. An empty
// place, a list with nothing in it, index -1 and an index past the end all give null. The facing
// comes back as a float, so the stored word is turned back.
TEST_F(WarpInfo, TheCurrentEntryByKind) {
  warp->mLists[cWarpInfo::kDungeon] = {marker(1, 1), marker(2, 2)};
  warp->mLists[cWarpInfo::kSide] = {std::nullopt, marker(3, 3, -1.0f)};
  warp->mLists[cWarpInfo::kBaseList] = {marker(5, 5)};
  struct Case {
    int32_t kind, index;
    bool found;
    float x, facing;
  };
  const Case cases[] = {
      {0, 1, true, 2, 1.0f}, {2, 1, true, 3, -1.0f}, {2, 0, false, 0, 0}, {5, 0, true, 5, 1.0f},
      {4, 0, false, 0, 0},   {0, -1, false, 0, 0},   {0, 9, false, 0, 0},
  };
  for (const Case& c : cases) {
    warp->mSlots[cWarpInfo::kSlotEntryKind] = c.kind;
    warp->mSlots[cWarpInfo::kSlotEntryIndex] = c.index;
    const cWarpInfo::Entry* e = warp->getCurrentEntry();
    ASSERT_EQ(e != nullptr, c.found) << "kind " << c.kind << " index " << c.index;
    if (!e) continue;
    EXPECT_EQ(e->x, c.x);
    EXPECT_EQ(e->facing, c.facing);
  }
}

// While the Boss list has markers, it takes the place of the Dungeon list: the argument stays 0
// throughout, yet the results are 12, 11 and 10 as the area code and the cursor change.
TEST_F(WarpInfo, DungeonEntriesUseTheBossMarkersOfAFightSpanningMaps) {
  warp->mLists[cWarpInfo::kDungeon] = {marker(1, 1)};
  warp->mLists[cWarpInfo::kBossList] = {marker(10, 0), marker(11, 0), marker(12, 0)};
  warp->mFoundGate = QelVec3(7, 8, 0);
  // Top view: the marker at the cursor, with the gate copied.
  game->mAreaCode = 0x2010005;
  warp->mBossCursor = 2;
  EXPECT_EQ(warp->getDungeonEntry(0)->x, 12.0f);
  EXPECT_EQ(warp->mMarkedPos[0], 7.0f);
  EXPECT_EQ(warp->mBossCursor, 2);
  // Side view: the second marker, and the cursor moves on.
  game->mAreaCode = 0x2000005;
  // Cleared so that the zero checked below proves the side view does not copy the gate.
  warp->mMarkedPos[0] = 0.0f;
  EXPECT_EQ(warp->getDungeonEntry(0)->x, 11.0f);
  EXPECT_EQ(warp->mBossCursor, 3);
  EXPECT_EQ(warp->mMarkedPos[0], 0.0f);
  // A cursor of 0 still takes the first, with the copy.
  warp->mBossCursor = 0;
  EXPECT_EQ(warp->getDungeonEntry(0)->x, 10.0f);
  EXPECT_EQ(warp->mMarkedPos[0], 7.0f);
  // No Boss marker: the Dungeon list.
  warp->mLists[cWarpInfo::kBossList].clear();
  // With the Boss list empty the argument counts again: 0 gives the only Dungeon marker and 1 is
  // past the end.
  EXPECT_EQ(warp->getDungeonEntry(0)->x, 1.0f);
  EXPECT_EQ(warp->getDungeonEntry(1), nullptr);
}

}  // namespace
