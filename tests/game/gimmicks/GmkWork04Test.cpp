// Gimmick 04: the surface each variant mounts on, the switch pressed by a
// touch (on a wall only in the player's special state), gates rising near
// the player with their body, the green gate falling once its switch is
// pressed, the blue gate kept across visits and the red gate's flag.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/gimmicks/cGmkWork04.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr float kTrackLength = 8;

// A gate that notes its sounds.
struct SoundGate : cGmkWork04 {
  using cGmkWork04::cGmkWork04;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class GmkWork04Test : public GmkTest {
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
    for (const char* t : {"Switch_H_wait0", "Switch_V_wait0", "Switch_H_wait1", "Switch_V_wait1", "Switch_H_push",
                          "Switch_V_push", "TypeGreen_H_wait", "TypeGreen_V_wait", "TypeGreen_H_in", "TypeGreen_V_in",
                          "TypeGreen_H_out", "TypeGreen_V_out", "TypeBlue_H_wait", "TypeBlue_V_wait", "TypeBlue_H_in",
                          "TypeBlue_V_in", "TypeBlue104_V_wait", "TypeBlue104_V_in", "TypeRed_H_wait"})
      w::addStillTrack(p, t, kTrackLength);
    addPackage("Set04_01.osb", p);
    // A floor on row 0 (top at y 16) and a wall in column 0 (right edge at
    // x 16) up to row 10.
    std::vector<std::string> rows(16, "S.........................");
    for (int r = 0; r < 5; ++r) rows[r] = "..........................";
    rows[15] = "SSSSSSSSSSSSSSSSSSSSSSSSSS";
    startStageScroll(qelscroll::terrainMap(rows, {{'S', 16}}));
    player = actor(new TestPlayer);
    player->moveTo(380, 200);
    game().setPlayer(player);
    frames(1);
  }
  SoundGate* gate(int32_t variant, int32_t link, float x, float y) {
    SoundGate* g = actor(new SoundGate(variant, link, 0, 0));
    g->setPosition(x, y, 0);
    held.push_back(g);
    return g;
  }
  static bool shown(cGmkWork04* g) { return g->mSeq.get() && g->mSeq.get()->mParams.mVisible != 0; }
  TestPlayer* player = nullptr;
  std::vector<cGmkWork04::SPtr> held;
};

TEST_F(GmkWork04Test, EachVariantMountsOnItsNearestAllowedSurface) {
  struct Case {
    int32_t variant;
    float x, y;
    int32_t mount;
  };
  // (40, 24): the floor 8 below, the wall 24 to the left. (20, 100): the
  // wall 4 to the left, the floor 84 below. (300, 40): no wall within 240.
  for (const Case c : {Case{0, 40, 24, 1}, Case{2, 20, 100, 2}, Case{3, 20, 100, 1}, Case{4, 40, 24, 2},
                       Case{4, 300, 40, 1}, Case{1, 300, 24, 1}}) {
    SoundGate* g = gate(c.variant, 0, c.x, c.y);
    frames(1);
    EXPECT_EQ(g->mMount, c.mount) << "variant " << c.variant << " at " << c.x << ", " << c.y;
  }
}

TEST_F(GmkWork04Test, ARedGateWithoutAWallShowsAndBlocksNothing) {
  SoundGate* red = gate(4, 0, 300, 40);
  SoundGate* wallRed = gate(4, 0, 40, 24);
  frames(2);
  EXPECT_EQ(red->mSeq.get()->player(), nullptr) << "no track for a floor mount";
  EXPECT_FALSE(red->isBodyEnabled());
  EXPECT_EQ(wallRed->mSeq.get()->trackHash(), hashName("TypeRed_H_wait"));
  EXPECT_TRUE(wallRed->isBodyEnabled());
  QelTWeakPointer<cGmkWork04> link = wallRed;
  held.clear();
  game().setGameFlag(cGmkWork04::kRedFlag, true);
  frames(2);
  EXPECT_FALSE(link) << "flag 5 removes it";
  SoundGate* again = gate(4, 0, 40, 24);
  frames(1);
  EXPECT_TRUE(again->isKill()) << "absent once flag 5 is set";
}

TEST_F(GmkWork04Test, AGreenGateWhoseSwitchWasPressedFirstRisesThenFalls) {
  SoundGate* green = gate(1, 3, 200, 24);
  frames(2);
  EXPECT_FALSE(shown(green));
  EXPECT_FALSE(green->isBodyEnabled());
  game().setGameFlag(712 + 3, true);
  player->moveTo(250, 100);
  frames(2);
  EXPECT_TRUE(green->isBodyEnabled());
  EXPECT_EQ(green->mSeq.get()->trackHash(), hashName("TypeGreen_V_in"));
  EXPECT_EQ(green->sounds.front(), cGmkWork04::kRiseSound);
  QelTWeakPointer<cGmkWork04> link = green;
  ASSERT_TRUE(mEngine->runUntil([&] { return link && link->mSeq.get()->trackHash() == hashName("TypeGreen_V_out"); },
                                20, "falling"));
  EXPECT_FALSE(green->isBodyEnabled());
  EXPECT_EQ(green->sounds.back(), cGmkWork04::kFallSound);
  held.clear();
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 20, "gone"));
  // Made again with the flag set it is gone at once.
  SoundGate* again = gate(1, 3, 200, 24);
  frames(1);
  EXPECT_TRUE(again->isKill());
}

TEST_F(GmkWork04Test, ABlueGateRisesWithinItsRangeAndStaysAcrossVisits) {
  SoundGate* blue = gate(2, 1, 200, 24);
  frames(2);
  // Floor mount: x -90 to 90, y -16 to 176 from the gate, bounds included.
  player->moveTo(291, 100);
  frames(2);
  EXPECT_FALSE(blue->isBodyEnabled());
  player->moveTo(290, 200);
  frames(2);
  EXPECT_TRUE(blue->isBodyEnabled());
  EXPECT_TRUE(game().isGameFlag(722 + 1));
  ASSERT_TRUE(mEngine->runUntil([&] { return blue->mActionHash == hashName("coActionAfterWait"); }, 20, "risen"));
  frames(5);
  EXPECT_TRUE(blue->isBodyEnabled());
  // The next visit finds it standing.
  SoundGate* next = gate(2, 1, 200, 24);
  frames(2);
  EXPECT_EQ(next->mSeq.get()->trackHash(), hashName("TypeBlue_V_wait"));
  EXPECT_TRUE(next->isBodyEnabled());
  EXPECT_TRUE(next->sounds.empty());
}

TEST_F(GmkWork04Test, AFloorSwitchIsPressedByATouchAndAWallSwitchOnlyInTheSpecialState) {
  SoundGate* floor = gate(0, 2, 40, 24);
  SoundGate* wall = gate(0, 4, 20, 100);
  frames(2);
  ASSERT_EQ(floor->mMount, 1);
  ASSERT_EQ(wall->mMount, 2);
  EXPECT_EQ(floor->mSeq.get()->trackHash(), hashName("Switch_V_wait0"));
  QelHitContact contact;
  wall->onTriggerTouched(contact, 1);
  floor->onTriggerTouched(contact, 1);
  frames(2);
  EXPECT_TRUE(game().isGameFlag(712 + 2));
  EXPECT_EQ(floor->mSeq.get()->trackHash(), hashName("Switch_V_push"));
  EXPECT_FALSE(game().isGameFlag(712 + 4)) << "the player is not in its special state";
  EXPECT_EQ(wall->mSeq.get()->trackHash(), hashName("Switch_H_wait0"));
}

TEST_F(GmkWork04Test, ALinkIndexOutsideTheGameFlagsIsRefused) {
  for (const int32_t link : {-1, 200, 100000}) {
    SoundGate* g = gate(2, link, 200, 24);
    player->moveTo(200, 40);
    frames(3);
    EXPECT_FALSE(g->isBodyEnabled()) << link;
    EXPECT_EQ(g->mVisible, 0) << link;
  }
  for (int32_t f = 700; f < cGameManager::kGameFlagCount; ++f) EXPECT_FALSE(game().isGameFlag(f)) << f;
}

}  // namespace
