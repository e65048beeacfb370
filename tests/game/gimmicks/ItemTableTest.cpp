// The item-kind tables: records and labels by type and kind, which items may
// still appear, how collecting records flags (through the counted sets for
// type 11), the guest table's own records and top-view capsules, and the
// life-up's effect on the player's maxima.
#include <gtest/gtest.h>

#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/gimmicks/cGmkWork05.h"
#include "tests/game/gimmicks/ItemFixture.h"

namespace {

using itemtest::kSideArea;
using itemtest::kTopArea;

cItem00Info& normal() { return *cItem00Info::normal(); }
cItem00Info& guest() { return *cItem00Info::guest(); }

TEST_F(ItemTest, RecordsAndLabelsFollowTypeAndKind) {
  // Types 45 and -3 both yield the Life_S record, not null. The lookup that can return null is
  // getOwnRecord, which a later test uses.
  EXPECT_EQ(normal().getRecord(45, 0)->mTrack, hashName("Life_S"));
  EXPECT_EQ(normal().getRecord(-3, 0)->mTrack, hashName("Life_S"));
  const cItemKindRecord* key = normal().getRecord(10, 0);
  EXPECT_EQ(key->mTrack, hashName("Key01"));
  // A type's flags are consecutive from mFirstFlag, one for each kind, so the six keys use 248 to
  // 253; kind 2 is flag 250.
  EXPECT_EQ(key->mFirstFlag, 248);
  EXPECT_EQ(key->mKinds, 6);
  EXPECT_EQ(key->mMessage, 1);
  struct Case {
    int32_t type, kind;
    const char* label;
  };
  // The first kind past a type's last shows the label of kind 0 again: type 9 has kinds 0 to 6, so
  // 7 reads MAP_A. For the area maps the type picks the letter and the kind the number, so 38 with
  // kind 1 is MAP_F-02.
  for (const Case c : {Case{9, 0, "MAP_A"}, Case{9, 6, "MAP_G"}, Case{9, 7, "MAP_A"}, Case{10, 5, "KEY_06"},
                       Case{10, 6, "KEY_01"}, Case{33, 2, "MAP_A-03"}, Case{33, 3, "MAP_A-01"}, Case{38, 1, "MAP_F-02"},
                       Case{39, 3, "MAP_G-04"}, Case{22, 0, "R-BASTAR"}, Case{44, 0, "KEY_13"}, Case{50, 0, "LIFEUP_00"}})
    EXPECT_STREQ(normal().getLabel(c.type, c.kind), c.label) << c.type << "/" << c.kind;
  EXPECT_STREQ(guest().getLabel(8, 0), "SKARLE_LIFEUP");
  EXPECT_STREQ(guest().getLabel(12, 0), "SKARLE_SUB7");
  EXPECT_STREQ(guest().getLabel(9, 1), "MAP_B");
}

TEST_F(ItemTest, AMapWhoseFlagsAreAllSetIsNoLongerCreated) {
  EXPECT_FALSE(normal().isAnyMapCollected());
  EXPECT_TRUE(normal().mayDrop(38, 0));
  normal().setCollected(38, 0, true);  // flag 280
  EXPECT_TRUE(flag(280));
  EXPECT_TRUE(normal().isAnyMapCollected()) << "the first map of 33 to 39";
  EXPECT_TRUE(normal().mayDrop(38, 1));
  // This sets 281, the second and last flag of type 38. From here the type is refused as a whole,
  // whichever of its two kinds is asked for.
  normal().setCollected(38, 1, true);
  EXPECT_FALSE(normal().mayDrop(38, 0));
  EXPECT_FALSE(normal().mayDrop(38, 1));
  EXPECT_TRUE(normal().mayDrop(38, 2)) << "a kind past the type's kinds";
  EXPECT_EQ(normal().countCollected(38), 2);
  // Type 9's maps are no area maps.
  cItem00Info::normal()->setCollected(9, 0, true);
  // With 280 and 281 cleared by hand, the type 9 map is the only one still recorded, so the false
  // below shows that it is not counted.
  game().setGameFlag(280, false);
  game().setGameFlag(281, false);
  EXPECT_FALSE(normal().isAnyMapCollected());
}

TEST_F(ItemTest, QuestItemsAppearOnlyWhileTheirQuestRuns) {
  for (int32_t type : {40, 41, 42}) {
    EXPECT_FALSE(normal().mayDrop(type, 0)) << type;
    // The quest flags follow the types: 170 for type 40, 171 for 41 and 172 for 42.
    game().setGameFlag(170 + type - 40, true);
    EXPECT_TRUE(normal().mayDrop(type, 0)) << type;
  }
  // Quest flag 171 is still set here, so the refusal comes from the collected record alone.
  normal().setCollected(41, 0, true);
  EXPECT_FALSE(normal().mayDrop(41, 0)) << "taken";
}

TEST_F(ItemTest, TypeElevenCountsThroughTheCountedSetOfItsMap) {
  // Outside counted maps every kind may drop and collecting records nothing.
  normal().setCollected(11, 2, true);
  EXPECT_TRUE(normal().mayDrop(11, 2));
  EXPECT_FALSE(flag(383 + 2));
  // Map 22 of area group 2: set 3, flags 400 to 405.
  game().mAreaCode = kTopArea;
  EXPECT_TRUE(normal().mayDrop(11, 2));
  normal().setCollected(11, 2, true);
  // The flag is the set's first plus the kind: 400 + 2.
  EXPECT_TRUE(flag(402));
  EXPECT_FALSE(normal().mayDrop(11, 2));
  EXPECT_TRUE(normal().mayDrop(11, 8)) << "kinds of 8 and more";
  EXPECT_EQ(cGmkWork05::getCountNum(), 1);
}

TEST_F(ItemTest, TheGuestTableHasItsOwnRecordsAndTopViewCapsules) {
  // select takes a pilot number and changes the table that current() returns to everyone; the
  // second call leaves the normal table selected.
  cItem00Info::select(7);
  EXPECT_EQ(cItem00Info::current(), cItem00Info::guest());
  cItem00Info::select(5);
  EXPECT_EQ(cItem00Info::current(), cItem00Info::normal());
  EXPECT_EQ(guest().getRecord(2, kTopArea)->mTrack, hashName("SP_S_T"));
  EXPECT_EQ(guest().getRecord(2, kSideArea)->mTrack, hashName("Sp_S"));
  EXPECT_EQ(normal().getRecord(2, kTopArea)->mTrack, hashName("Sp_S")) << "the normal table has none";
  EXPECT_EQ(guest().getRecord(12, kSideArea)->mTrack, hashName("RinBlade"));
  EXPECT_EQ(normal().getOwnRecord(12), nullptr);
  // One collected sub-weapon sets two flags, 318 and 356, yet counts once.
  guest().setCollected(12, 0, true);
  EXPECT_TRUE(flag(318));
  EXPECT_TRUE(flag(356));
  EXPECT_EQ(guest().countCollected(12), 1);
  EXPECT_TRUE(guest().isAnySubWeaponCollected());
  EXPECT_TRUE(guest().mayDrop(46, 0));
  game().setGameFlag(429, true);
  EXPECT_FALSE(guest().mayDrop(46, 0));
  EXPECT_FALSE(normal().mayDrop(46, 0)) << "only the guest knows type 46";
}

TEST_F(ItemTest, ALifeUpRaisesTheMaximumAndFillsBothStoredBytes) {
  EXPECT_EQ(getPlayerMaxHp(1), 8);
  game().vehicleHp() = 3;
  game().pilotHp() = 2;
  normal().setCollected(8, 0, true);
  // The record comes first: both bytes are filled to 9, the maximum that already includes this
  // life-up, and not to the earlier 8.
  normal().onCollect(8);
  EXPECT_EQ(getPlayerMaxHp(1), 9);
  EXPECT_EQ(game().vehicleHp(), 9);
  EXPECT_EQ(game().pilotHp(), 9);
  normal().setCollected(32, 4, true);
  EXPECT_EQ(getPlayerMaxGauge(1), 120);
}

}  // namespace
