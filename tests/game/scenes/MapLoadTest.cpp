// Stage maps read by the storage engine into pooled mini-map resources, in
// the background or waited for, and the byte layout their parse accepts.
#include <cstring>
#include <string>
#include <vector>

#include "game/scenes/cResUpdaterLoadMap.h"
#include "game/scenes/record/MiniMapLayout.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/mapb/QelMapbWriter.h"

namespace {

// A 3 by 2 grid where the first and last cells carry non-zero words, so a parse that mixes up the
// cell order or stride shows in the checks. The values 10 to 15 differ for the same reason.
qelmapb::Map sampleMap() {
  qelmapb::Map m;
  m.width = 3;
  m.height = 2;
  m.word = 0x1234;
  m.cellWords = {qelmapb::cellWord(1, 2, 3, 4, 5, 6), 0, 0, 0, 0, qelmapb::cellWord(0, 0, 0, 0, 9, 1)};
  m.cellValues = {10, 11, 12, 13, 14, 15};
  m.icons = {{-16, 40, 6, 1, 2, 3}};
  return m;
}

class MapLoad : public GameTest {
 protected:
  // The extra singleton and the data writer are set in the constructor because SetUp runs after
  // it.
  MapLoad() {
    mExtraSingletons = {"QelSStorageEng"};
    mWriteData = [](const std::string& folder, std::string* error) {
      const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
      qelmapb::Map bad = sampleMap();
      qelmapb::Bytes damaged = qelmapb::write(bad);
      // Inverting the first byte always changes it, so this file reads from disk without error and
      // fails only in the parse. It is written with the plain kind's mode, flags and key.
      damaged[0] ^= 0xFF;
      const qeldatatool::Kind* plain = qeldatatool::findKind("plain");
      return qelmapb::writeMap(ctx, "Maps/Stage01.mapb", sampleMap(), error) &&
             qeldatatool::writeDataFile(ctx, "Maps/Damaged.mapb", plain->mode, damaged, plain->flags, plain->key,
                                        error);
    };
  }
  // The fixture's members outlive TearDown, so the loaders are released here, before the base
  // takes the game down.
  void TearDown() override {
    held.clear();
    GameTest::TearDown();
  }
  // The returned pointer is borrowed: held keeps the reference until TearDown. Growth of the
  // vector moves the smart pointers and not the loaders, so earlier results of load stay valid.
  cResUpdaterLoadMap* load(const std::string& path, cResUpdaterLoadMap::RunMode mode) {
    held.push_back(new cResUpdaterLoadMap(path, mode));
    return held.back().get();
  }
  std::vector<cResUpdaterLoadMap::SPtr> held;
};

TEST_F(MapLoad, ATaskLoadsTheMapAndASecondNameWithOtherFoldersSharesIt) {
  cResUpdaterLoadMap* first = load("Maps/Stage01.mapb", cResUpdaterLoadMap::kAsTask);
  EXPECT_FALSE(first->isDone());
  ASSERT_TRUE(mEngine->runUntil([&] { return first->isDone(); }, 10, "map loaded"));
  EXPECT_EQ(first->statusWord(), 0);
  cResMiniMapData::SPtr map = first->result();
  ASSERT_NE(map.get(), nullptr);
  EXPECT_EQ(map->name(), "Stage01.mapb");
  EXPECT_EQ(cResMiniMapData::find(hashName("Stage01.mapb")), map.get()) << "filed under the file name";
  EXPECT_EQ(map->mSize, qelmapb::write(sampleMap()).size());
  EXPECT_EQ(map->mWidth, 3u);
  EXPECT_EQ(map->mHeight, 2u);
  EXPECT_EQ(map->mWord, 0x1234u);
  // cellWord(1, 2, 3, 4, 5, 6) packs its first four arguments as nibbles from the lowest up,
  // giving 0x4321, then 5 and 6 as the two upper bytes, giving 0x06054321.
  EXPECT_EQ(map->cellWord(0), 0x06054321u);
  EXPECT_EQ(map->cellWord(5) >> 16, 0x0109u);
  EXPECT_EQ(map->cellValue(4), 14u);
  // The grid has 3 * 2 = 6 cells, so 6 is the first index outside it and reads as 0.
  EXPECT_EQ(map->cellValue(6), 0u) << "past the grid";
  ASSERT_EQ(map->mIcons.size(), 1u);
  EXPECT_EQ(map->mIcons[0].mX, -16);
  EXPECT_EQ(map->mIcons[0].mWord, 3u);

  // No file was written under this path. The lookup goes by file name alone, and map still holds
  // the first resource, so the loader finds it without a read. Two different maps with the same
  // file name would therefore be taken for one.
  cResUpdaterLoadMap* second = load("Other/Place/Stage01.mapb", cResUpdaterLoadMap::kAsTask);
  EXPECT_TRUE(second->isDone()) << "done at construction";
  EXPECT_EQ(second->result().get(), map.get());
  EXPECT_EQ(second->getParent(), nullptr) << "nothing to run";
}

TEST_F(MapLoad, AReadErrorLeavesStatusOneAndNoResult) {
  cResUpdaterLoadMap* loader = load("Maps/Missing.mapb", cResUpdaterLoadMap::kAsTask);
  ASSERT_TRUE(mEngine->runUntil([&] { return loader->isDone(); }, 10, "read failed"));
  EXPECT_EQ(loader->statusWord(), 1);
  EXPECT_EQ(loader->result().get(), nullptr);
  // A failed read leaves no entry under the name, so a later load cannot pick up an empty map by
  // mistake.
  EXPECT_EQ(cResMiniMapData::find(hashName("Missing.mapb")), nullptr);
}

TEST_F(MapLoad, TheWaitedModeFinishesInItsConstructorInFrameExactMode) {
  // No frame runs between construction and the checks, unlike in the task mode.
  cResUpdaterLoadMap* loader = load("Maps/Stage01.mapb", cResUpdaterLoadMap::kWaited);
  EXPECT_TRUE(loader->isDone());
  ASSERT_NE(loader->result().get(), nullptr);
  EXPECT_EQ(loader->result()->mWidth, 3u);
  cResUpdaterLoadMap* missing = load("Maps/Missing.mapb", cResUpdaterLoadMap::kWaited);
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->statusWord(), 1);
}

TEST_F(MapLoad, ARefusedFileGivesAnEmptyMap) {
  cResUpdaterLoadMap* loader = load("Maps/Damaged.mapb", cResUpdaterLoadMap::kWaited);
  ASSERT_TRUE(loader->isDone());
  // The status word tells of the read, not of the parse: a refused file still gives 0 and a
  // non-null map. A caller learns of the refusal from the empty grid or from refusal().
  EXPECT_EQ(loader->statusWord(), 0);
  cResMiniMapData::SPtr map = loader->result();
  ASSERT_NE(map.get(), nullptr);
  EXPECT_EQ(map->cellCount(), 0u);
  EXPECT_TRUE(map->mIcons.empty());
  EXPECT_FALSE(map->refusal().empty());
}

TEST(MiniMapParse, TheLayoutIsCheckedWhole) {
  using namespace MiniMapLayout;
  const qelmapb::Bytes good = qelmapb::write(sampleMap());
  // Each call starts from a fresh copy of the good bytes, so one patched case differs from them in
  // a single 32-bit word.
  auto patched = [&](uint32_t at, uint32_t value) {
    qelmapb::Bytes b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  qelmapb::Bytes longer = good;
  longer.push_back(0);
  qelmapb::Map wide;
  wide.width = 65;
  qelmapb::Map many;
  many.icons.resize(kMaxIcons + 1);
  struct Case {
    const char* what;
    qelmapb::Bytes bytes;
  };
  // The huge height also covers overflow: 3 * 0xFFFFFFFF does not fit 32 bits. The last case
  // claims two icons where the data holds one.
  const Case cases[] = {
      {"empty", {}},
      {"head cut short", qelmapb::Bytes(good.begin(), good.begin() + 20)},
      {"bad magic", patched(kOffMagic, 0x4250414E)},
      {"size word too small", patched(kOffSize, 24)},
      {"cells cut short", qelmapb::Bytes(good.begin(), good.end() - 21)},
      {"trailing byte", longer},
      {"zero width", patched(kOffWidth, 0)},
      {"grid wider than the rooms", qelmapb::write(wide)},
      {"huge height", patched(kOffHeight, 0xFFFFFFFF)},
      {"too many icons", qelmapb::write(many)},
      {"icon count past the data", patched(kOffIconCount, 2)},
  };
  for (const Case& c : cases) {
    // A new map for each case, so the emptiness checked below cannot come from, or be spoiled by,
    // an earlier parse. In the empty case the data pointer may be null with size 0.
    cResMiniMapData::SPtr map(new cResMiniMapData("case.mapb"));
    std::string reason;
    EXPECT_FALSE(map->parse(c.bytes.data(), c.bytes.size(), reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    EXPECT_EQ(map->cellCount(), 0u) << c.what;
    EXPECT_TRUE(map->mCellWords.empty()) << c.what;
  }
  // The unchanged bytes must pass, which shows that the refusals above come from the damage done
  // to them.
  cResMiniMapData::SPtr map(new cResMiniMapData("good.mapb"));
  std::string reason;
  EXPECT_TRUE(map->parse(good.data(), good.size(), reason)) << reason;
}

}  // namespace
