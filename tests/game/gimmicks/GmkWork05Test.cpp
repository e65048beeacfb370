// The counted door: which maps count and with which set of game flags, how
// many flags a door needs, where the player must stand, and the door's
// opening, after which it stops nothing, draws under the actors and stays
// open.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/events/cWarpInfo.h"
#include "game/gimmicks/cGmkWork05.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

constexpr float kOpenLength = 20;

// Area group 2, top view, map 5 (counted through the return slot), map 22
// and 23 (counted whatever the slot), group 4 map 30, and the first area.
constexpr uint32_t kGroup2Map5 = 0x2010005, kGroup2Map22 = 0x2010016, kGroup2Map23 = 0x2010017;
constexpr uint32_t kGroup4Map30 = 0x401001E, kFirstArea = 0x1000002, kGroup2Side22 = 0x2000016;

// Doors and the static count functions both read the area code and return slot kept by the game
// object, so a test calls area() first, then hold(), then makes its doors. The held pointers keep
// a door readable after it has ended.
class GmkWork05Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    namespace w = qelosbwriter;
    w::Package p = w::stillPackage();
    for (const char* wall : {"N", "S", "W", "E"}) {
      w::addStillTrack(p, std::string("Door_") + wall + "_wait0", 1);
      // The west door has no opening track.
      if (std::string(wall) != "W") w::addStillTrack(p, std::string("Door_") + wall + "_open", kOpenLength);
    }
    addPackage("Set05_01.osb", p);
    addPackage("Set05_02.osb", p);
    player = actor(new TestPlayer);
    game().setPlayer(player);
    frames(1);
  }
  void area(uint32_t code, int32_t slot4 = -1) {
    game().mAreaCode = code;
    game().mWarp->mReturnSlot = slot4;
  }
  cGmkWork05* door(int32_t wall, int32_t needed, float x = 100, float y = 100) {
    cGmkWork05* d = actor(new cGmkWork05(wall, needed, 0, 0, 0, 0));
    d->setPosition(x, y, 0);
    held.push_back(d);
    return d;
  }
  // Writes the flags directly, starting from the current set's first one. Outside a counted map
  // the set index is 0, so calling this before area() would fill set 0. It only adds flags and
  // never clears earlier ones.
  void hold(int32_t count) {
    const int32_t first = cGmkWork05::countSetFirstFlag(cGmkWork05::getCountSetIndex());
    for (int32_t i = 0; i < count; ++i) game().setGameFlag(first + i, true);
  }
  static bool solid(cGmkWork05* d) {
    QelObjAdjust::SPtr body = d->mAdjustControl->getObjAdjust();
    return body && body->isLinked();
  }
  TestPlayer* player = nullptr;
  std::vector<cGmkWork05::SPtr> held;
};

TEST_F(GmkWork05Test, CountedMapsAndTheirSets) {
  struct Case {
    uint32_t code;
    int32_t slot4;
    bool counts;
    int32_t set;
  };
  // For map 5 the slots 1, 2 and 4 select sets 0, 1 and 2. Index 0 is also the answer for a map
  // that does not count, so the index alone proves nothing and isCountArea() has to be asked too.
  // The side-view map 22 shares its group and map number with a counted map and still does not
  // count.
  for (const Case c : {Case{kGroup2Map5, 1, true, 0}, Case{kGroup2Map5, 2, true, 1}, Case{kGroup2Map5, 4, true, 2},
                       Case{kGroup2Map5, 3, false, 0}, Case{kGroup2Map5, -1, false, 0}, Case{kGroup2Map22, 2, true, 3},
                       Case{kGroup2Map23, -1, true, 4}, Case{kGroup4Map30, -1, true, 5}, Case{0x401001F, -1, false, 0},
                       Case{kGroup2Side22, 1, false, 0}, Case{kFirstArea, 1, false, 0}}) {
    area(c.code, c.slot4);
    EXPECT_EQ(cGmkWork05::isCountArea(), c.counts) << std::hex << c.code << " slot " << c.slot4;
    EXPECT_EQ(cGmkWork05::getCountSetIndex(), c.set) << std::hex << c.code << " slot " << c.slot4;
  }
}

TEST_F(GmkWork05Test, CountFlagsStayInsideTheCurrentSet) {
  area(kGroup2Map5, 2);  // set 1: flags 389 to 391
  cGmkWork05::setCountFlag(2);
  EXPECT_TRUE(game().isGameFlag(391));
  EXPECT_EQ(cGmkWork05::getCountNum(), 1);
  // The index is relative to the set: 389 + 3 would be 392 and 389 - 1 would be 388, both
  // belonging to neighbouring sets, so both calls must leave the flags alone.
  cGmkWork05::setCountFlag(3);  // would be set 2's first flag
  cGmkWork05::setCountFlag(-1);
  EXPECT_FALSE(game().isGameFlag(392));
  EXPECT_FALSE(game().isGameFlag(388));
  // Map 22 uses set 3 whatever the slot holds.
  area(kGroup2Map22, 1);
  cGmkWork05::setCountFlag(0);
  EXPECT_TRUE(game().isGameFlag(400));
  // Outside counted maps nothing is set and nothing is held.
  area(kFirstArea, 1);
  cGmkWork05::setCountFlag(0);
  EXPECT_FALSE(game().isGameFlag(383));
  EXPECT_EQ(cGmkWork05::getCountNum(), 0);
}

TEST_F(GmkWork05Test, TheSecondValueSaysHowManyFlagsADoorNeeds) {
  area(kGroup2Map5, 4);  // set 2: eight flags
  player->moveTo(100, 100);
  struct Case {
    int32_t value, held;
    bool opens;
  };
  // A value of 0 still needs one flag, and 12 is cut to the eight flags the set has. 0x105 needs
  // 5, its low byte; taken whole it would be cut to 8 and five flags would not be enough.
  for (const Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 1, true}, Case{3, 2, false}, Case{3, 3, true},
                       Case{12, 7, false}, Case{12, 8, true}, Case{0x105, 5, true}}) {
    // hold() only adds, so without this the eight flags of the case before would still be set when
    // the last case claims to hold five.
    for (int32_t f = 392; f < 400; ++f) game().setGameFlag(f, false);
    hold(c.held);
    cGmkWork05* d = door(0, c.value);
    EXPECT_EQ(d->isOpenable(), c.opens) << "value " << c.value << " holding " << c.held;
  }
}

TEST_F(GmkWork05Test, ANorthDoorOpensForAPlayerInItsApproachArea) {
  area(kGroup2Map22);
  hold(1);
  cGmkWork05* d = door(0, 1);
  frames(1);
  // The door is at x 100, so 133 is 33 to the side and 132 is 32, the last place that counts. The
  // y stays the same, which leaves x as the one difference between refusal and opening.
  player->moveTo(133, 132);
  frames(3);
  EXPECT_FALSE(d->isOpen());
  EXPECT_TRUE(solid(d));
  player->moveTo(132, 132);
  frames(2);
  EXPECT_EQ(d->mSeq.get()->trackHash(), hashName("Door_N_open"));
  EXPECT_TRUE(solid(d)) << "still solid while it opens";
  ASSERT_TRUE(mEngine->runUntil([&] { return d->isOpen(); }, 40, "open"));
  EXPECT_FALSE(solid(d));
  EXPECT_EQ(d->mSeq.get()->layer(), 7);
  // The player leaves the approach area with the flags still set, so a door that followed the
  // player's position would shut here.
  player->moveTo(400, 400);
  frames(10);
  EXPECT_TRUE(d->isOpen()) << "it never closes";
  EXPECT_FALSE(solid(d));
}

TEST_F(GmkWork05Test, WithoutAnOpeningTrackTheDoorOpensAtOnce) {
  area(kGroup2Map22);
  hold(1);
  // Direction 2 is the west door, whose package was given a waiting track and no opening one.
  cGmkWork05* d = door(2, 1);
  player->moveTo(100, 100);
  frames(2);
  EXPECT_TRUE(d->isOpen());
}

TEST_F(GmkWork05Test, OutsideCountedMapsADoorNeverOpens) {
  area(kFirstArea);
  // Set 0's first flag, 383, is among these, so the door stays shut because of the map and not for
  // want of flags.
  for (int32_t f = 383; f < 413; ++f) game().setGameFlag(f, true);
  cGmkWork05* d = door(1, 1);
  player->moveTo(100, 100);
  frames(5);
  EXPECT_FALSE(d->isOpen());
  EXPECT_TRUE(solid(d));
}

TEST_F(GmkWork05Test, TheSetKindsPickThePackage) {
  area(kGroup2Map22);
  // No frame runs before the checks, so the position, variant and closed-door track must already
  // be in place when createFromSet returns. The low part of the kind, 0x0A, comes back as the work
  // definition 10.
  cGmkWork05::SPtr a(cGmkWork05::dtiCast(cGmkWork05::createFromSet(QelVec3(40, 50, 0), 0x6000A, 3, 2, 0, 0, 0)));
  cGmkWork05::SPtr b(cGmkWork05::dtiCast(cGmkWork05::createFromSet(QelVec3(40, 50, 0), 0x6002C, 0, 0, 0, 0, 0)));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->mVariant, 0);
  EXPECT_EQ(b->mVariant, 1);
  EXPECT_EQ(a->direction(), 3);
  EXPECT_EQ(a->neededCount(), 2);
  EXPECT_EQ(a->mObjController.mPosition, QelVec3(40, 50, 0));
  EXPECT_EQ(a->mWorkDef, 10u);
  EXPECT_EQ(a->mSeq.get()->trackHash(), hashName("Door_E_wait0"));
  EXPECT_EQ(b->mSeq.get()->resource()->name(), "Set05_02.osb");
}

}  // namespace
