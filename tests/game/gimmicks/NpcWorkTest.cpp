// The generic NPC: its four characters (files, names, idle tracks), facing,
// the game flags that hide it or hand its part to a mid-boss, the event
// commands 5 to 7, a character index outside the table and its set kind.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cNpcWork00.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

struct CharacterRow {
  const char* file;
  const char* name;
  const char* idle;
};
const CharacterRow kRows[] = {
    {"Demo_Oyla.osb", "NPC OYLA", "N_Wait"},
    {"Demo_Pellit.osb", "NPC PELLIT", "Wait"},
    {"Demo_Tolvek.osb", "NPC ZUDREL", "Wait"},
    {"Addon:1:Npc_Omelle.osb", "NPC OMELLE", "Wait_Stop"},
};
constexpr int32_t kOylaFlag = 133;
constexpr int32_t kPellitFlag = 146;

class NpcTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    // Each package has the idle tracks of all four and one more.
    for (const CharacterRow& row : kRows) addPackage(row.file, movingPackage({"N_Wait", "Wait", "Wait_Stop", "Talk"}));
  }
  cNpcWork00* npc(int32_t character, int32_t facing = 0) {
    cNpcWork00* n = actor(new cNpcWork00(character, facing, 0, 0, 0));
    held.push_back(n);
    return n;
  }
  EvCmdSeq::cDemo& demo() { return *game().getDemo(); }
  static uint8_t visible(cNpcWork00* n) { return n->mObjSeq->mParams.mVisible; }
  std::vector<cNpcWork00::SPtr> held;
};

TEST_F(NpcTest, EachCharacterShowsItsFileUnderItsNameInItsIdlePose) {
  game().setGameFlag(kOylaFlag, true);
  game().setGameFlag(kPellitFlag, true);
  for (int32_t i = 0; i < 4; ++i) {
    const CharacterRow& row = kRows[i];
    cNpcWork00* n = npc(i);
    EXPECT_EQ(n->getType(), 10u);
    EXPECT_EQ(n->mAdjustControl->mNextState, 2);
    frames(1);
    ASSERT_NE(n->mObjSeq, nullptr) << row.name;
    ASSERT_TRUE(n->mObjSeq->resource()) << row.name;
    EXPECT_EQ(n->mObjSeq->resource()->name(), extractFileName(row.file)) << "pooled without its folders";
    EXPECT_EQ(n->mObjSeq->layer(), 9) << row.name;
    EXPECT_EQ(n->mObjSeq->trackHash(), hashName(row.idle)) << row.name;
    EXPECT_EQ(visible(n), 1) << row.name;
    EXPECT_EQ(n->mActionHash, hashName("coActionStay")) << row.name;
    EXPECT_EQ(demo().findWork(hashName(row.name)), n) << row.name;
  }
}

TEST_F(NpcTest, TheLowFourBitsOfTheSecondValueChooseTheFacing) {
  struct Case {
    int32_t word;
    int32_t direction;
  };
  for (const Case c : {Case{1, 0}, Case{0x21, 0}, Case{0, 1}, Case{2, 1}, Case{0x10, 1}}) {
    cNpcWork00* n = npc(2, c.word);
    frames(1);
    EXPECT_EQ(n->mDirection, c.direction) << "word " << c.word;
    // The sprite follows the facing: mirrored when facing left.
    EXPECT_EQ(n->mObjController.mScale.x < 0, c.direction == 1) << "word " << c.word;
  }
}

TEST_F(NpcTest, WithoutItsFlagOylaIsHiddenButKeepsItsNameAndItsCommands) {
  cNpcWork00* n = npc(0);
  frames(1);
  EXPECT_EQ(visible(n), 0);
  EXPECT_EQ(demo().findWork(hashName("NPC OYLA")), n);
  demo().sendWorkMessage(hashName("NPC OYLA"), 5, 1);
  EXPECT_EQ(visible(n), 1);
  demo().sendWorkMessage(hashName("NPC OYLA"), 5, 0x100);
  EXPECT_EQ(visible(n), 0);
  // Pellit has its own flag; the last two have none.
  cNpcWork00* pellit = npc(1);
  cNpcWork00* zudrel = npc(2);
  frames(1);
  EXPECT_EQ(visible(pellit), 0);
  EXPECT_EQ(visible(zudrel), 1);
}

TEST_F(NpcTest, CommandsPlayATrackAndRestartTheStay) {
  cNpcWork00* n = npc(3);
  frames(1);
  n->onEventCommand(6, hashName("Talk"), 0);
  EXPECT_EQ(n->mObjSeq->trackHash(), hashName("Talk"));
  // Only action 0 exists.
  n->onEventCommand(7, 1, 0);
  frames(1);
  EXPECT_EQ(n->mObjSeq->trackHash(), hashName("Talk"));
  n->mActionHash = 0;
  n->onEventCommand(7, 0, 0);
  frames(1);
  EXPECT_EQ(n->mObjSeq->trackHash(), hashName("Wait_Stop"));
  EXPECT_EQ(n->mActionHash, hashName("coActionStay"));
  // Other commands are the acting work's: 3 turns it.
  n->onEventCommand(3, 1, 0);
  EXPECT_EQ(n->mDirection, 0);
}

TEST_F(NpcTest, CommandsBeforeTheSequenceExistsAreIgnored) {
  cNpcWork00 n(0, 0, 0, 0, 0);
  n.onEventCommand(5, 1, 0);
  n.onEventCommand(6, hashName("Talk"), 0);
  EXPECT_EQ(n.mObjSeq, nullptr);
  n.onEventCommand(3, 0, 0);
  EXPECT_EQ(n.mDirection, 1);
}

TEST_F(NpcTest, ACharacterIndexOutsideTheTableShowsNothing) {
  for (int32_t i : {4, -1, 1000}) {
    cNpcWork00* n = npc(i);
    frames(2);
    EXPECT_EQ(n->mObjSeq, nullptr) << i;
    n->onEventCommand(5, 1, 0);
    n->onEventCommand(6, hashName("Wait"), 0);
    EXPECT_EQ(n->mObjSeq, nullptr) << i;
    EXPECT_FALSE(demo().isParticipant(n)) << i;
  }
}

TEST_F(NpcTest, WithItsFlagTheNpcHandsItsPartToTheMidBossOfItsStage) {
  struct Case {
    int32_t character, flag;
    bool e01;  // which mid-boss is on the stage
    bool told;
  };
  for (const Case c : {Case{0, kOylaFlag, true, true}, Case{1, kPellitFlag, false, true},
                       Case{0, kOylaFlag, false, false}, Case{1, kPellitFlag, true, false}}) {
    game().setGameFlag(c.flag, true);
    cEmWork* boss = c.e01 ? static_cast<cEmWork*>(actor(new cMBsWorkE01)) : actor(new cMBsWorkF01);
    cEmWork::SPtr hold(boss);
    frames(1);
    ASSERT_EQ(demo().findWork(hashName(c.e01 ? "MBS_OYLA" : "MBS_PELLIT")), boss);
    cNpcWork00* n = npc(c.character);
    frames(1);
    const std::string which = "character " + std::to_string(c.character) + (c.e01 ? " with E01" : " with F01");
    // Command 5 with 0 hides the mid-boss. (Its hit shape is off either way:
    // a mid-boss waits with hits off until its battle starts.)
    EXPECT_EQ(boss->mVisible == 0, c.told) << which;
    EXPECT_EQ(visible(n), 1) << which;
    boss->setKill(true);
    n->setKill(true);
    frames(1);
    game().setGameFlag(c.flag, false);
  }
}

TEST_F(NpcTest, TheSetKindPlacesTheNpcAtItsEntry) {
  QelSetLayer* layer = startSetLayer({"main", {0xA0000}, {qelsetdata::Entry{0xA0000, 50, 40, 0, 2, 1, 0, 0}}});
  ASSERT_NE(layer, nullptr);
  // The layer loads its kinds' packages first, a frame or more each.
  for (int i = 0; i < 60 && !layer->isReady(); ++i) frames(1);
  frames(2);
  cNpcWork00* n = cNpcWork00::castFrom(onlyWork(layer));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->characterIndex(), 2);
  EXPECT_EQ(n->mDirection, 0);
  EXPECT_EQ(n->mWorkDef, 0u);
  EXPECT_EQ(n->getContextWord(), hashName("main"));
  EXPECT_EQ(n->mPlacedPos, QelVec3(50, 40, 0));
  EXPECT_EQ(n->mObjController.mBasePosition, QelVec3(50, 40, 0));
  EXPECT_EQ(demo().findWork(hashName("NPC ZUDREL")), n);
}

}  // namespace
