// The guest's monitors: the pilot's slides each change out and in and shows
// sub-weapons and extra items at once; the tank's switches in the frame it
// is asked; a record without tracks ends its waits at once.
#include <gtest/gtest.h>

#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// Opens a monitor on the fixture's host and plays the host's part by writing an item number and a
// change flag straight into its fields. Frames are then stepped, and the track playing, the shown
// item and the flag tell how far the change has come. The flag stays at 1 while a change is
// running and falls to 0 at its end, so it serves as both request and busy sign.
class GuestMonitorTest : public SubScreenTest {
 protected:
  template <class M>
  M* open() {
    M* m = M::create(host());
    // A new monitor passes through opening states before it takes requests. The loop gives it at
    // most 30 frames, and the check below reports one that never arrived.
    for (int i = 0; i < 30 && m->mActionHash != hashName("coActionMain"); ++i) frames(1);
    EXPECT_EQ(m->mActionHash, hashName("coActionMain"));
    return m;
  }
  static void request(cHudWorkSubMonitorBase* m, uint8_t item) {
    m->mRequestedItem = item;
    m->mChangeRequest = 1;
  }
};

TEST_F(GuestMonitorTest, ThePilotsMonitorSlidesTheOldItemOutAndTheNewOneIn) {
  auto* m = open<cHudWorkSubSkarleMonitor>();
  ASSERT_EQ(m->mShownItem, 0);
  request(m, 5);
  frames(1);
  // The out-track belongs to the item being left, here item 0, not to the requested one.
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Varrin_Out"));
  frames(uint32_t(subtest::kMonitorStepLength));
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Counter_In"));
  EXPECT_EQ(m->mShownItem, 5);
  EXPECT_EQ(m->mChangeRequest, 1) << "held until the in-track has ended";
  frames(uint32_t(subtest::kMonitorStepLength));
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Counter"));
  EXPECT_EQ(m->mChangeRequest, 0);
}

TEST_F(GuestMonitorTest, ASubWeaponShownAtOnceLeavesByItsOwnOutTrack) {
  auto* m = open<cHudWorkSubSkarleMonitor>();
  m->showSubWeaponItem(3);
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Pibbo_GlowTrap"));
  // Sub-weapons and extra items share one number range with the other items: sub-weapon 3 is item
  // 10 and extra item 1 is item 17.
  EXPECT_EQ(m->mShownItem, 10);
  request(m, 0);
  frames(1);
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Pibbo_Out"));
  // Called while the out-track from the request still plays; the new item counts as shown without
  // a frame in between.
  m->showMiscItem(1);
  EXPECT_EQ(m->mShownItem, 17);
  m->showSubWeaponItem(9);
  EXPECT_EQ(m->mShownItem, 17) << "no sub-weapon 9";
}

TEST_F(GuestMonitorTest, TheTanksMonitorSwitchesInTheFrameItIsAsked) {
  auto* m = open<cHudWorkSubGPibboMonitor>();
  request(m, 5);
  frames(1);
  EXPECT_TRUE(plays(m->mItemSeq.get(), "G-Vantor_Maneuver"));
  EXPECT_EQ(m->mChangeRequest, 0);
  request(m, 3);
  frames(1);
  EXPECT_EQ(m->mChangeRequest, 0) << "an item without a track changes nothing and ends";
  EXPECT_TRUE(plays(m->mItemSeq.get(), "G-Vantor_Maneuver"));
}

class GuestMonitorWithoutKeysTest : public GuestMonitorTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp and the test body.
  GuestMonitorWithoutKeysTest() { mSkipNode = "Monitor_Skarle_Key_In"; }
};

TEST_F(GuestMonitorWithoutKeysTest, RecordsWithoutTracksEndTheirWaitsAtOnce) {
  auto* m = open<cHudWorkSubSkarleMonitor>();
  request(m, 3);
  frames(uint32_t(subtest::kMonitorStepLength) + 1);
  EXPECT_EQ(m->mShownItem, 3);
  request(m, 2);
  // Two frames have to cover both leaving item 3 and bringing in item 2, so neither side may wait
  // out a step length.
  frames(2);
  EXPECT_EQ(m->mShownItem, 2);
  EXPECT_EQ(m->mChangeRequest, 0) << "a package without the keys' in-track does not hold the change";
  EXPECT_TRUE(plays(m->mItemSeq.get(), "Monitor_Skarle_Key"));
}

}  // namespace
