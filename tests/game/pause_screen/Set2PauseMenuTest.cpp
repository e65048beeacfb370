// The pilot-set-2 pause menu: the vehicle's page locked until game flag 305
// is set, paging that the vehicle's close request does not hold, and the
// closing that ends once the pilot's page has left the task tree.
#include <gtest/gtest.h>

#include "game/pause_screen/cHudWorkLismeSub.h"
#include "game/pause_screen/cHudWorkOmelleSub.h"
#include "game/pause_screen/cHudWorkPauseMenuLisme.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Set2Menu = menutest::Hearing<cHudWorkPauseMenuLisme>;
using Kind = cHudWorkPauseMenuBase::PageKind;

class Set2PauseMenuTest : public SubScreenTest {
 protected:
  Set2Menu* open(int32_t order, int32_t page) {
    Set2Menu* m = new Set2Menu(0, order, page, 0);
    attachSubPanel(*host(), m);
    frames(uint32_t(subtest::kMenuInLength) + 2);
    EXPECT_EQ(m->mPilotSub->mIsOpened, 1);
    return m;
  }
  void done(Set2Menu* m) {
    m->setKill(true);
    frames(1);
  }
};

TEST_F(Set2PauseMenuTest, WithoutTheVehicleItsPageIsNeverReached) {
  for (int32_t order : {0, 1}) {
    for (int32_t asked : {0, 1}) {
      Set2Menu* m = open(order, asked);
      EXPECT_EQ(m->mFirstPage, 1);
      EXPECT_EQ(m->mPage, 1) << "order " << order << " asked " << asked;
      EXPECT_EQ(m->mPageKind[0], Kind::kPageVehicle);
      EXPECT_EQ(m->mPageKind[1], Kind::kPagePilot) << "whatever the order";
      EXPECT_EQ(m->mVehicleSub->mVisible, 0);
      EXPECT_EQ(m->mPilotSub->mIsActive, 1);
      EXPECT_FALSE(shown(m->mButtonL.get()));
      tap(kSubKeyPrevPage);
      frames(2);
      EXPECT_EQ(m->mPage, 1);
      EXPECT_EQ(m->count(kSubSoundPage), 0);
      done(m);
    }
  }
  Set2Menu* m = open(0, 1);
  tap(kSubKeyNextPage);
  frames(31);
  EXPECT_EQ(m->mPage, 2);
  EXPECT_TRUE(shown(m->mButtonL.get()));
  tap(kSubKeyPrevPage);
  frames(31);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_FALSE(shown(m->mButtonL.get())) << "hidden again on the first reachable page";
  tap(kSubKeyPrevPage);
  frames(31);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_EQ(m->count(kSubSoundPage), 2);
}

TEST_F(Set2PauseMenuTest, WithTheVehicleThePagesFollowTheOrder) {
  setFlags({cHudWorkPauseMenuLisme::kVehicleFlag});
  Set2Menu* m = open(0, 1);
  EXPECT_EQ(m->mFirstPage, 0);
  EXPECT_EQ(m->mPageKind[0], Kind::kPagePilot);
  EXPECT_EQ(m->mVehicleSub->mVisible, 1);
  EXPECT_TRUE(shown(m->mButtonL.get()));
  tap(kSubKeyPrevPage);
  frames(31);
  EXPECT_EQ(m->mPage, 0);
  EXPECT_FALSE(shown(m->mButtonL.get()));
  EXPECT_EQ(m->mPilotSub->mIsActive, 1);
}

TEST_F(Set2PauseMenuTest, TheVehiclesCloseRequestLetsThePageTurnThenCloses) {
  setFlags({cHudWorkPauseMenuLisme::kVehicleFlag});
  Set2Menu* m = open(1, 0);
  m->mVehicleSub->mCloseRequest = 1;
  tap(kSubKeyNextPage);
  EXPECT_EQ(m->count(kSubSoundPage), 1);
  frames(31);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_EQ(m->count(kSubSoundClear), 1) << "closed once the slide is over";
}

TEST_F(Set2PauseMenuTest, TheMenuHasClosedWhenThePilotsPageHasGone) {
  Set2Menu* m = open(0, 1);
  m->mPilotSub->resetFocus();
  frames(2);
  EXPECT_STREQ(m->mTextWin->mLabel.c_str(), m->mPilotSub->getInfoText().c_str());
  tap(kSubKeyClose);
  EXPECT_EQ(m->mVehicleSub->mEndRequest, 1);
  frames(uint32_t(subtest::kMenuOutLength) - 2);
  EXPECT_EQ(m->mFinished, 0);
  frames(4);
  EXPECT_EQ(m->mFinished, 1);
  EXPECT_FALSE(m->mPilotSub.get()) << "the menu has let go of the pilot's page";
  EXPECT_EQ(m->mPage, 1);
  frames(2);
  EXPECT_EQ(m->mFinished, 1);
}

}  // namespace
