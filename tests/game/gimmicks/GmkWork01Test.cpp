// Gimmick 01: a switch registers itself at the player standing on it and,
// pressed, sets its group's flag; every ladder of the group then grows a
// cell every 6 frames, or stands complete when the flag was set before it
// was made. The cells' codes follow the tiles above and below the ladder.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/gimmicks/cGmkWork01.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// A ladder that notes its sounds.
struct SoundLadder : cGmkWork01_Ladder {
  using cGmkWork01_Ladder::cGmkWork01_Ladder;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class GmkWork01Test : public GmkTest {
 protected:
  void TearDown() override {
    GmkTest::TearDown();
    QelMapCodeManager::destroy();
  }
  void SetUp() override {
    GmkTest::SetUp();
    setupMapCodeTable(false);
    namespace w = qelosbwriter;
    w::Package p = w::stillPackage();
    for (const char* t : {"Wait_Off", "Wait_On", "Hashigo01"}) w::addStillTrack(p, t, 1);
    w::addStillTrack(p, "Off_On", 10);
    addPackage("Set01_01.osb", p);
    player = actor(new TestPlayer);
    player->moveTo(500, 500);
    game().setPlayer(player);
    frames(1);
  }
  // A map of 80 tiles, so the ladder codes 68 to 71 are tiles of it; tile
  // 1 ('A') is a floor and tile 2 ('B') carries bit 0x10. The rows are
  // given top first: `bottom` is row 0.
  QelScroll* stage(const std::vector<std::string>& rowsTopFirst) {
    std::map<char, uint32_t> legend;
    legend['A'] = 16;
    legend['B'] = 0x10;
    for (int i = 0; i < 78; ++i) legend[static_cast<char>(0x80 + i)] = 0;
    return startStageScroll(qelscroll::terrainMap(rowsTopFirst, legend));
  }
  cGmkWork01_Sw* button(int32_t group, float x, float y) {
    cGmkWork01_Sw* s = actor(new cGmkWork01_Sw(0, group, 0, 0));
    s->setup(QelVec3(x, y, 0), 0x6001F);
    held.push_back(s);
    return s;
  }
  SoundLadder* ladder(int32_t group, int32_t length, float x = 40, float y = 120) {
    SoundLadder* l = actor(new SoundLadder(1, group, length, 0));
    l->setup(QelVec3(x, y, 0), 0x6001F);
    held.push_back(l);
    return l;
  }
  cGmkWork01_ShareParams* share() { return cGmkWork01_ShareParams::current(); }
  // The tile of the column and row of layer 0.
  uint16_t tile(int32_t col, int32_t row) {
    return mScene->context().mScroll.stageScroll()->getTile(0, col, row);
  }
  TestPlayer* player = nullptr;
  std::vector<cGmkWork01::SPtr> held;
};

TEST_F(GmkWork01Test, ASwitchRegistersOnlyAPlayerCloserThan16OnBothAxes) {
  stage({"AAAAAAAAAA"});
  cGmkWork01_Sw* s = button(0, 80, 40);
  EXPECT_EQ(s->mObjController.mPosition, QelVec3(80, 16, 0)) << "put on the ground";
  struct Case {
    float dx, dy;
    bool registered;
  };
  for (const Case c : {Case{0, 0, true}, Case{15.5f, -15.5f, true}, Case{16, 0, false}, Case{0, -16, false},
                       Case{-16, 0, false}, Case{0, 16, false}}) {
    player->moveTo(80 + c.dx, 16 + c.dy);
    frames(1);
    EXPECT_EQ(share()->mSwitch.get() == s, c.registered) << c.dx << ", " << c.dy;
  }
}

TEST_F(GmkWork01Test, SwitchesOfOneGroupShareTheFlagAndEveryLadderGrows) {
  stage({"AAAAAAAAAA"});
  cGmkWork01_Sw* a = button(1, 80, 16);
  cGmkWork01_Sw* b = button(1, 120, 16);
  cGmkWork01_Sw* other = button(2, 140, 16);
  SoundLadder* l = ladder(1, 2);
  frames(1);
  share()->pressSwitch();  // nothing registered: nothing happens
  player->moveTo(80, 16);
  frames(1);
  share()->pressSwitch();
  frames(2);
  EXPECT_TRUE(game().isGameFlag(687));
  EXPECT_FALSE(game().isGameFlag(688));
  EXPECT_EQ(a->mActionHash, hashName("coActChange"));
  EXPECT_EQ(b->mActionHash, hashName("coActOffIdle")) << "shows its on state on the next visit";
  EXPECT_EQ(other->mActionHash, hashName("coActOffIdle"));
  ASSERT_TRUE(mEngine->runUntil([&] { return a->mActionHash == hashName("coActOnIdle"); }, 20, "on"));
  frames(1);
  EXPECT_EQ(share()->mSwitch.get(), nullptr) << "a pressed switch withdraws";
  ASSERT_TRUE(mEngine->runUntil([&] { return l->mActionHash == hashName("coActOnIdle"); }, 30, "grown"));
  EXPECT_EQ(button(1, 160, 16)->mActionHash, hashName("coActOnIdle")) << "made with the flag set";
}

TEST_F(GmkWork01Test, ALadderGrowsACellEverySixFramesDownward) {
  stage({"AAAAAAAAAA"});
  SoundLadder* l = ladder(0, 3, 40, 120);  // column 2, rows 7 down to 4
  frames(2);
  EXPECT_EQ(l->mActionHash, hashName("coActOffIdle"));
  game().setGameFlag(686, true);
  std::vector<int> grownAt;
  for (int f = 1; f <= 30; ++f) {
    frames(1);
    const int cells = (tile(2, 7) != 0) + (tile(2, 6) != 0) + (tile(2, 5) != 0) + (tile(2, 4) != 0);
    if (grownAt.size() < static_cast<size_t>(cells)) grownAt.push_back(f);
  }
  ASSERT_EQ(grownAt.size(), 4u);
  for (size_t i = 1; i < grownAt.size(); ++i) EXPECT_EQ(grownAt[i] - grownAt[i - 1], 6) << "cell " << i;
  EXPECT_EQ(tile(2, 7), 68) << "the top cell with no ladder above";
  EXPECT_EQ(tile(2, 6), 70);
  EXPECT_EQ(tile(2, 4), 71) << "the last cell";
  EXPECT_EQ(tile(2, 3), 0);
  EXPECT_EQ(l->sounds.size(), 4u) << "one per cell while no voice holds a slot";
  EXPECT_EQ(l->sounds[0], cGmkWork01_Ladder::kSegmentSound);
}

TEST_F(GmkWork01Test, ALadderWhoseFlagIsSetStandsCompleteWithoutSound) {
  stage({"AAAAAAAAAA"});
  game().setGameFlag(689, true);
  SoundLadder* l = ladder(3, 2);
  frames(1);
  EXPECT_EQ(tile(2, 7), 68);
  EXPECT_EQ(tile(2, 6), 70);
  EXPECT_EQ(tile(2, 5), 71);
  EXPECT_TRUE(l->sounds.empty());
}

TEST_F(GmkWork01Test, TheFirstCellsFollowTheTilesAboveAndBelow) {
  // The ladder at row 7 of column 2; the rows above (8) and below (6).
  struct Case {
    const char* above;  // row 8
    const char* below;  // row 6
    int32_t length;
    uint16_t top, second;
  };
  for (const Case c : {Case{".", ".", 0, 68, 0}, Case{"B", ".", 0, 70, 0}, Case{"B", ".", 1, 70, 71},
                       Case{".", "B", 2, 68, 69}, Case{"B", "B", 2, 70, 70}, Case{".", ".", 1, 68, 71}}) {
    std::vector<std::string> rows(16, "..........");
    rows[15 - 8][2] = c.above[0];
    rows[15 - 6][2] = c.below[0];
    rows[15] = "AAAAAAAAAA";
    stage(rows);
    game().setGameFlag(686, true);
    cGmkWork01_Ladder::SPtr l(ladder(0, c.length));
    frames(1);
    EXPECT_EQ(tile(2, 7), c.top) << c.above << "/" << c.below << " length " << c.length;
    if (c.length > 0) EXPECT_EQ(tile(2, 6), c.second) << c.above << "/" << c.below << " length " << c.length;
    l->setKill(true);
    held.clear();
    frames(1);
  }
}

}  // namespace
