// The guest's pause menu: the slash behind the pages at a quarter of their
// place the other way, resting and during the slide, and the closing that
// waits for the guest's page to write its choices back.
#include <gtest/gtest.h>

#include "game/actor/cPlayerInformationBase.h"
#include "game/pause_screen/cHudWorkGPibboSub.h"
#include "game/pause_screen/cHudWorkPauseMenuSkarle.h"
#include "game/pause_screen/cHudWorkSkarleSub.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Set3Menu = menutest::Hearing<cHudWorkPauseMenuSkarle>;

class Set3PauseMenuTest : public SubScreenTest {
 protected:
  Set3Menu* open(int32_t order, int32_t page) {
    Set3Menu* m = new Set3Menu(0, order, page, 0);
    attachSubPanel(*host(), m);
    frames(uint32_t(subtest::kGuestMenuInLength) + 4);
    EXPECT_EQ(m->mPilotSub->mIsOpened, 1);
    return m;
  }
  static float slashX(Set3Menu* m) { return m->mSlash->mObjController.mPosition.x; }
};

TEST_F(Set3PauseMenuTest, TheSlashRestsAQuarterOfThePagesTheOtherWay) {
  for (int32_t page : {0, 1, 2}) {
    Set3Menu* m = open(0, page);
    EXPECT_FLOAT_EQ(slashX(m), -0.25f * cHudWorkPauseMenuSkarle::baseXFor(page)) << "page " << page;
    EXPECT_TRUE(plays(m->mSlash->mSlashSeq.get(), "Slash"));
    m->setKill(true);
    frames(1);
  }
  Set3Menu* m = open(0, 0);
  EXPECT_FLOAT_EQ(slashX(m), -104.0f);
  tap(kSubKeyNextPage);
  frames(14);
  EXPECT_GT(slashX(m), -104.0f);
  EXPECT_LT(slashX(m), 0.0f);
  EXPECT_FLOAT_EQ(slashX(m), -0.25f * m->mBaseX) << "each step of the slide";
  frames(20);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_FLOAT_EQ(slashX(m), 0.0f);
  tap(kSubKeyNextPage);
  frames(31);
  EXPECT_FLOAT_EQ(slashX(m), 104.0f);
}

TEST_F(Set3PauseMenuTest, TheMenuClosesOnceTheGuestsPageHasWrittenItsChoicesBack) {
  game().setGuestInfo(6);
  cPlSkarleInformation* info = game().getGuestInfo();
  ASSERT_NE(info, nullptr);
  info->mShortcut[0] = 1;
  Set3Menu* m = open(0, 0);
  m->mPilotSub->mShortcutItems[0] = 0;
  tap(kSubKeyClose);
  EXPECT_EQ(m->mVehicleSub->mEndRequest, 1);
  EXPECT_EQ(m->mFinished, 0);
  frames(uint32_t(subtest::kMenuOutLength) + 2);
  EXPECT_EQ(m->mFinished, 1);
  EXPECT_EQ(info->mShortcut[0], 0);
  game().setGuestInfo(0);
}

}  // namespace
