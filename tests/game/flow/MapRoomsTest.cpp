// Rooms over the stage's screen cells, the mini-map of an area, the
// multilayer switches and the once-per-frame sound requests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cMiniMapManager.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "game/flow/cMultilayerFlag.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

class MapRooms : public GameTest {
 protected:
  // Rooms of a stage whose screen cells carry the codes.
  void build(uint8_t across, uint8_t down, std::vector<uint32_t> codes) {
    if (!mScene) startScene();
    startStageScroll(cellMap(across, down, std::move(codes)));
    frames(1);  // the scene points the scroll engine at its scroll
    rooms.buildRooms();
  }
  static QelVec3 at(int32_t column, int32_t row) { return QelVec3(416.0f * column + 10, 240.0f * row + 10, 0); }
  cMapRoomMgr rooms;
};

TEST_F(MapRooms, OneCodeEverywhereIsRoomOneAndSeparateRegionsGetTheirOwnNumbers) {
  build(1, 1, {3});
  for (int32_t r = 0; r < 64; r += 21)
    for (int32_t c = 0; c < 64; c += 21) EXPECT_EQ(rooms.room(c, r), 1) << "column " << c << ", row " << r;
  EXPECT_EQ(rooms.room(63, 63), 1);

  // Column 1 is coded 5; columns 2 and up repeat the table's last column.
  build(3, 1, {3, 5, 3});
  EXPECT_EQ(rooms.room(0, 10), 1);
  EXPECT_EQ(rooms.room(1, 10), 2);
  EXPECT_EQ(rooms.room(2, 10), 3);
  EXPECT_EQ(rooms.room(63, 0), 3);
}

TEST_F(MapRooms, ACellCoded14JoinsTheRoomAboveItButNeverASideNeighbour) {
  // row 1:  3  3  5
  // row 0:  3 14 14   (columns past 2 and rows past 1 repeat the edges)
  build(3, 2, {3, 14, 14, 3, 3, 5});
  EXPECT_EQ(rooms.room(0, 0), 1);
  EXPECT_EQ(rooms.room(1, 1), 1);
  EXPECT_EQ(rooms.room(1, 0), 1) << "below room 1";
  EXPECT_EQ(rooms.room(2, 0), 255) << "beside room 1, below room 2";
  EXPECT_EQ(rooms.room(2, 1), 2);
  EXPECT_EQ(rooms.room(40, 40), 2);
  // A 14 or 15 the row scan reaches before any room is no room.
  build(2, 1, {14, 15});
  EXPECT_EQ(rooms.room(0, 0), 255);
  EXPECT_EQ(rooms.room(1, 0), 255);
}

TEST_F(MapRooms, OneCellOfOneAreaAnswersForTheRoomBelowIt) {
  // Rows 0 to 4 coded 3, rows 5 and up coded 4.
  build(1, 6, {3, 3, 3, 3, 3, 4});
  ASSERT_EQ(rooms.room(14, 4), 1);
  ASSERT_EQ(rooms.room(14, 5), 2);
  EXPECT_EQ(rooms.getRoomId(at(14, 5), 0x2000004u), 1);
  EXPECT_EQ(rooms.getRoomId(at(14, 5), 0x2000005u), 2);
  EXPECT_EQ(rooms.getRoomId(at(13, 5), 0x2000004u), 2);
  EXPECT_EQ(rooms.getRoomId(at(14, 6), 0x2000004u), 2);
}

TEST_F(MapRooms, PositionsOffTheGridAreInNoRoom) {
  build(1, 1, {3});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float x, y;
    uint8_t room;
  } cases[] = {{26623.0f, 15359.0f, 1}, {0.0f, 0.0f, 1},     {26624.0f, 10.0f, 255}, {10.0f, 15360.0f, 255},
               {-1.0f, 10.0f, 255},     {10.0f, -0.5f, 255}, {nan, 10.0f, 255},      {10.0f, nan, 255},
               {-1e30f, 1e30f, 255}};
  for (const auto& c : cases) {
    rooms.setPosition(QelVec3(c.x, c.y, 0));
    EXPECT_EQ(rooms.updateRoom(0), c.room) << "at " << c.x << ", " << c.y;
  }
  rooms.setPosition(at(0, 0));
  rooms.updateRoom(0);
  rooms.setPosition(QelVec3(-5, 0, 0));
  EXPECT_EQ(rooms.updateRoom(0), 255);
  EXPECT_EQ(rooms.mPrevRoom, 1);
  EXPECT_EQ(rooms.mCurRoom, 255);
}

TEST_F(MapRooms, RoomsPastThe254thAreNoRoomAndTheFillEnds) {
  // A checkerboard: every cell of the grid is a room of its own.
  std::vector<uint32_t> codes(64 * 64);
  for (size_t n = 0; n < codes.size(); ++n) codes[n] = 1 + ((n / 64 + n % 64) & 1);
  build(64, 64, codes);
  EXPECT_EQ(rooms.room(0, 0), 1);
  EXPECT_EQ(rooms.room(1, 0), 2);
  EXPECT_EQ(rooms.room(61, 3), 254);
  EXPECT_EQ(rooms.room(62, 3), 255);
  EXPECT_EQ(rooms.room(63, 63), 255);
}

TEST_F(MapRooms, WithoutAStageScrollTheGridIsEmpty) {
  build(1, 1, {3});
  rooms.buildRooms(nullptr);
  EXPECT_EQ(rooms.room(0, 0), 0);
}

// A mini-map resource filed under "Stage01".
class MiniMap : public GameTest {
 protected:
  static constexpr uint32_t kName = hashName("Stage01");
  cResMiniMapData* makeMap(uint32_t width, uint32_t height) {
    res = new cResMiniMapData("Stage01");
    res->mWidth = width;
    res->mHeight = height;
    res->mWord = 0x1234;
    res->mCellWords.assign(size_t{width} * height, 0);
    res->mCellValues.assign(size_t{width} * height, 0);
    return res.get();
  }
  // The centre of a mini-map cell (row 0 at the top of the map).
  QelVec3 cellPos(int32_t column, int32_t row) const {
    return QelVec3(416.0f * column + 200, 240.0f * (res->mHeight - 1 - row) + 100, 0);
  }
  bool bit(uint32_t n) const { return (visited[n >> 5] >> (n & 31)) & 1; }

  cResMiniMapData::SPtr res;
  cMiniMapManager map;
  // The area's record and, after it, the next one.
  uint32_t visited[64] = {};
};

TEST_F(MiniMap, VisitingAGroupCellRevealsItsGroupFiveStepsRoundDiagonalsIncluded) {
  makeMap(13, 6);
  // A run of group 2: down the diagonal from (0, 0) to (4, 4), then along
  // row 4 to (8, 4). (0, 3) is group 2 too but touches no other group 2
  // cell; (1, 0) is group 3.
  std::vector<std::pair<int, int>> run = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}};
  auto setGroup = [&](int c, int r, uint32_t g) { res->mCellWords[size_t(r) * 13 + c] = g << 16; };
  setGroup(0, 0, 2);
  for (auto [c, r] : run) setGroup(c, r, 2);
  setGroup(0, 3, 2);
  setGroup(1, 0, 3);
  ASSERT_TRUE(map.setMap(kName, visited));
  map.visit(cellPos(0, 0));
  EXPECT_TRUE(map.cell(0, 0)->mVisited);
  for (size_t k = 0; k < run.size(); ++k) {
    const auto [c, r] = run[k];
    const bool within = k < 5;  // (5, 4) is the fifth step
    EXPECT_EQ(map.cell(c, r)->mVisited, within) << "cell " << c << ", " << r;
    EXPECT_EQ(bit(uint32_t(r) * 13 + c), within) << "bit of cell " << c << ", " << r;
  }
  EXPECT_FALSE(map.cell(0, 3)->mVisited) << "not joined to the group's run";
  EXPECT_FALSE(map.cell(1, 0)->mVisited) << "another group";
  EXPECT_FALSE(map.cell(2, 0)->mVisited) << "no group";
}

TEST_F(MiniMap, CellsCarryTheirResourceWordsAndHiddenSidesReadOneUntilVisited) {
  makeMap(2, 2);
  // Sides 3, 2, 3, 0 in the low nibbles, group 0, mark 7.
  res->mCellWords[1] = 0x07000000u | 0x0323u;
  res->mCellValues[1] = 99;
  res->mIcons.push_back({-3, 4, 8, 1, 2, 3});
  visited[0] = 1u << 2;  // cell 2 visited before
  ASSERT_TRUE(map.setMap(kName, visited));
  EXPECT_EQ(map.gridWidth(), 2u);
  EXPECT_EQ(map.gridHeight(), 2u);
  EXPECT_EQ(map.word(), 0x1234u);
  ASSERT_EQ(map.icons().size(), 1u);
  EXPECT_EQ(map.icons()[0].mX, -3);
  EXPECT_TRUE(map.cell(0, 1)->mVisited);

  cMiniMapManager::RoomCell c = map.getRoomCell(1, 0);
  EXPECT_EQ(c.mValue, 99u);
  EXPECT_EQ(c.mMark, 7);
  EXPECT_EQ(std::vector<int>(c.mSide, c.mSide + 4), (std::vector<int>{1, 2, 1, 0}));
  map.visit(cellPos(1, 0));
  EXPECT_TRUE(bit(1));
  c = map.getRoomCell(1, 0);
  EXPECT_EQ(std::vector<int>(c.mSide, c.mSide + 4), (std::vector<int>{3, 2, 3, 0}));

  for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    c = map.getRoomCell(col, row);
    EXPECT_EQ(c.mValue + c.mMark + c.mSide[0] + c.mSide[1] + c.mSide[2] + c.mSide[3], 0u)
        << "empty outside the grid at " << col << ", " << row;
  }
  // Positions off the map fall on the edge cells.
  int32_t col, row;
  map.posToCell(QelVec3(-500, -500, 0), col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(0, 1));
  map.posToCell(QelVec3(1e9f, 1e9f, 0), col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(1, 0));
  EXPECT_EQ(map.posToRoomIndex(QelVec3(500, 10, 0)), 3u);
}

TEST_F(MiniMap, VisitedBitsStopAtTheRecordsThousandTwentyFourthBit) {
  // 40 x 30 cells number up to 1199; the record's bits end at 1023. Cells
  // 1000 to 1199 (rows 25 to 29) are one group.
  makeMap(40, 30);
  for (size_t n = 1000; n < 1200; ++n) res->mCellWords[n] = 2u << 16;
  for (int w = 32; w < 64; ++w) visited[w] = 0xFFFFFFFFu;  // the next record
  ASSERT_TRUE(map.setMap(kName, visited));
  EXPECT_FALSE(map.cell(1100 % 40, 1100 / 40)->mVisited) << "read from the next record";
  for (int w = 32; w < 64; ++w) visited[w] = 0;
  map.visit(cellPos(1026 % 40, 1026 / 40));
  for (uint32_t n : {1021u, 1026u, 1031u, 1186u}) EXPECT_TRUE(map.cell(n % 40, n / 40)->mVisited) << "cell " << n;
  EXPECT_FALSE(map.cell(1020 % 40, 1020 / 40)->mVisited) << "six steps away";
  EXPECT_TRUE(bit(1021));
  EXPECT_TRUE(bit(1023));
  EXPECT_FALSE(bit(1020));
  for (int w = 32; w < 64; ++w) EXPECT_EQ(visited[w], 0u) << "word " << w << " of the next record";
}

TEST_F(MiniMap, AnUnknownMapLeavesAnEmptyGridAndMaxGroupReadsTheTopBytes) {
  makeMap(3, 1);
  res->mCellWords = {0x05000000u, 0x09020000u, 0x01000000u};
  EXPECT_EQ(cMiniMapManager::getMaxGroup(kName), 9u);
  EXPECT_EQ(cMiniMapManager::getMaxGroup(hashName("Nowhere")), 0u);
  ASSERT_TRUE(map.setMap(kName, visited));
  EXPECT_FALSE(map.setMap(hashName("Nowhere"), visited));
  EXPECT_EQ(map.gridWidth(), 0u);
  EXPECT_FALSE(map.cells());
  map.visit(QelVec3(10, 10, 0));  // nothing to visit
  EXPECT_EQ(visited[0], 0u);
}

struct FakeGame : cMiniMapIconQuery {
  int32_t kind = 0;
  std::vector<int32_t> flags;
  int32_t playerKind() const override { return kind; }
  bool isGameFlag(int32_t f) const override { return std::find(flags.begin(), flags.end(), f) != flags.end(); }
};

TEST(MiniMapIcons, ShowAsTheGamesFlagsAndCharacterSay) {
  const struct {
    int32_t playerKind;
    std::vector<int32_t> flags;
    uint32_t kind, value, index;
    bool shown;
  } cases[] = {
      {0, {}, 0, 1, 0, false},       {0, {164}, 0, 1, 0, true},     {6, {164}, 0, 1, 0, false},
      {6, {429}, 0, 1, 0, true},     {0, {}, 0, 2, 0, true},        {0, {1}, 6, 0, 0, false},
      {0, {1}, 6, 0, 37, true},      {0, {336}, 7, 1, 1, false},    {0, {328}, 7, 0, 1, false},
      {0, {}, 8, 1, 1, true},        {6, {}, 8, 1, 1, false},       {3, {341}, 8, 0, 1, false},
      {0, {256}, 9, 0, 2, false},    {0, {263}, 9, 1, 1, false},    {0, {250}, 9, 2, 2, false},
      {0, {}, 9, 2, 8, false},       {0, {430}, 9, 5, 24, false},   {0, {}, 9, 5, 26, false},
      {0, {}, 10, 0, 1, false},      {0, {116}, 10, 0, 1, true},    {0, {116, 286}, 10, 0, 1, false},
      {0, {}, 10, 0, 11, true},      {0, {}, 16, 0, 12, false},     {0, {133}, 16, 0, 12, true},
      {0, {133, 303}, 16, 0, 12, false}, {0, {133, 302}, 16, 0, 14, false}, {0, {133}, 16, 0, 14, true},
      {0, {133, 302, 303, 304}, 16, 0, 15, true}, {0, {133, 302, 303, 304}, 16, 0, 13, false},
      {0, {32}, 16, 0, 28, true},    {6, {32}, 16, 0, 28, false},   {0, {}, 99, 0, 0, true},
  };
  for (const auto& c : cases) {
    FakeGame g;
    g.kind = c.playerKind;
    g.flags = c.flags;
    EXPECT_EQ(cMiniMapManager::checkIconCondition(&g, c.kind, c.value, c.index), c.shown)
        << "kind " << c.kind << " value " << c.value << " index " << c.index << " player kind " << c.playerKind;
  }
  // Without a game in progress.
  EXPECT_TRUE(cMiniMapManager::checkIconCondition(nullptr, 6, 0, 0));
  EXPECT_TRUE(cMiniMapManager::checkIconCondition(nullptr, 7, 0, 0));
  EXPECT_TRUE(cMiniMapManager::checkIconCondition(nullptr, 9, 5, 30));
  EXPECT_FALSE(cMiniMapManager::checkIconCondition(nullptr, 10, 0, 3));
}

TEST(MultilayerFlags, ANameSetTwiceIsClearedAtOnce) {
  cMultilayerFlag f;
  f.setFlag("Hud Fade");
  f.setFlag("Pl App");
  f.setFlag("Hud Fade");
  EXPECT_EQ(f.flags().size(), 3u);
  f.clearFlag("Hud Fade");
  EXPECT_EQ(f.flags(), std::vector<uint32_t>{hashName("Pl App")});
}

class MultiSe : public GameTest {
 protected:
  MultiSe() { mExtraSingletons = {"QelSSoundEng", "QelSStorageEng"}; }
};

// Requests a sound twice, and once with another group word, every frame.
struct RequestWork : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      frames.push_back({scene->playMultiSE(0x1234u, 0x0102u), scene->playMultiSE(0x1234u, 0x0102u),
                        scene->playMultiSE(0x1234u, 0x0103u)});
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cScene* scene = nullptr;
  std::vector<std::vector<cScene::SoundSPtr>> frames;
};

TEST_F(MultiSe, ASoundIsPlayedOncePerKeyAndFrame) {
  cScene* scene = startScene();
  auto* w = place(new RequestWork, 5);
  w->scene = scene;
  frames(2);
  ASSERT_EQ(w->frames.size(), 2u) << "one request round a frame";
  for (size_t f = 0; f < 2; ++f) {
    const auto& s = w->frames[f];
    ASSERT_TRUE(s[0]) << "frame " << f;
    EXPECT_EQ(s[0], s[1]) << "the second request of frame " << f << " gets the first one's sound";
    EXPECT_NE(s[0], s[2]) << "another group word is another key";
  }
  EXPECT_NE(w->frames[0][0], w->frames[1][0]) << "the next frame plays it again";
}

}  // namespace
