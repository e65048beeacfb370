// The pilot-set-1 pause menu as the game menu makes it and a player presses
// its keys: the opening page by the page order and the page asked for, the
// page buttons, the 30-frame slide, the selection repair, and the closing
// that waits for the pilot's host.
#include <gtest/gtest.h>

#include "game/menus/cHudMiniMap.h"
#include "game/pause_screen/cHudWorkPauseMenuDorran.h"
#include "game/pause_screen/cHudWorkPlSub.h"
#include "game/pause_screen/cHudWorkVantorSub.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Menu = menutest::Hearing<cHudWorkPauseMenuDorran>;
using Kind = cHudWorkPauseMenuBase::PageKind;

// The fixture owns the host that each menu is attached to. Menu wraps the real pause menu and
// counts the sounds it asks for, which is how the tests tell a key that was read from one that was
// ignored.
class PauseMenuTest : public SubScreenTest {
 protected:
  Menu* open(int32_t order, int32_t page) {
    Menu* m = new Menu(0, order, page, 0);
    attachSubPanel(*host(), m);
    // Two frames past the entry track, because keys are meant to be pressed only on an opened
    // menu. The check below watches the pilot's host, the one that the closing waits for as well.
    frames(uint32_t(subtest::kMenuInLength) + 2);
    EXPECT_EQ(m->mPilotSub->mIsOpened, 1);
    return m;
  }
  static bool buttonShown(const QelTSharedPointer<QelObjSeq>& seq) { return shown(seq.get()); }
  static float xOf(cHudWork* w) { return w->mObjController.mPosition.x; }
};

TEST_F(PauseMenuTest, TheOpeningPageByThePageOrderAndThePageAskedFor) {
  struct Case {
    int32_t order, page;
    Kind kinds[2];
    float pilotX;
    bool pilotActive, leftShown, rightShown;
  };
  // Pages stand 416 apart and mBaseX is the x of page 1: 416, 0 and -416 for pages 0, 1 and 2.
  // With order 0 the pilot is page 0, at mBaseX - 416, so opening on page 1 puts it at -416. With
  // order 1 the pilot is page 1, at mBaseX itself, so opening on page 2 gives -416 again.
  const Case cases[] = {
      {0, 0, {Kind::kPagePilot, Kind::kPageVehicle}, 0.0f, true, false, true},
      {0, 1, {Kind::kPagePilot, Kind::kPageVehicle}, -416.0f, false, true, true},
      {1, 1, {Kind::kPageVehicle, Kind::kPagePilot}, 0.0f, true, true, true},
      {1, 2, {Kind::kPageVehicle, Kind::kPagePilot}, -416.0f, false, true, false},
      // A page the table has none for opens as page 1.
      {1, 7, {Kind::kPageVehicle, Kind::kPagePilot}, 0.0f, true, true, true},
  };
  for (const Case& c : cases) {
    Menu* m = open(c.order, c.page);
    const int32_t page = c.page > 2 ? 1 : c.page;
    EXPECT_EQ(m->mPage, page);
    EXPECT_EQ(m->mPageKind[0], c.kinds[0]);
    EXPECT_EQ(m->mPageKind[1], c.kinds[1]);
    EXPECT_EQ(m->mPageKind[2], Kind::kPageMap);
    EXPECT_FLOAT_EQ(m->mBaseX, cHudWorkPauseMenuDorran::baseXFor(page));
    EXPECT_FLOAT_EQ(xOf(m->mPilotSub.get()), c.pilotX) << "order " << c.order << " page " << c.page;
    EXPECT_EQ(m->mPilotSub->mIsActive, c.pilotActive ? 1 : 0);
    EXPECT_EQ(buttonShown(m->mButtonL), c.leftShown);
    EXPECT_EQ(buttonShown(m->mButtonR), c.rightShown);
    // The map is optional, so its checks run only when the menu has one. As page 2 it stands at
    // mBaseX + 416, which is 0 when it is the page shown.
    if (m->mMiniMap) {
      EXPECT_EQ(m->mMiniMap->mInputActive, page == 2 ? 1 : 0);
      EXPECT_FLOAT_EQ(xOf(m->mMiniMap.get()), m->mBaseX + 416.0f);
    }
    m->setKill(true);
    // One frame after the kill, before the next case opens its menu on the same host.
    frames(1);
  }
}

TEST_F(PauseMenuTest, TheSlideTakesThirtyFramesReadsNoKeyAndEndsExactlyOnThePage) {
  Menu* m = open(0, 1);
  tap(kSubKeyPrevPage);
  EXPECT_EQ(m->count(kSubSoundPage), 1);
  // The page number changes with the key press, not with the end of the slide; only mBaseX and the
  // active flags show that a slide is still running.
  EXPECT_EQ(m->mPage, 0);
  EXPECT_EQ(m->mPilotSub->mIsActive, 0) << "no host reads keys while the pages slide";
  for (int i = 0; i < 10; ++i) frames(1);
  const float midway = m->mBaseX;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 416.0f);
  tap(kSubKeyNextPage);
  EXPECT_EQ(m->count(kSubSoundPage), 1) << "a key during the slide is not read";
  // With the frames already run this goes past the slide's end, so the checks below also show that
  // the position holds once it is reached.
  frames(30);
  EXPECT_EQ(m->mBaseX, 416.0f) << "exact at the end";
  EXPECT_EQ(xOf(m->mPilotSub.get()), 0.0f);
  EXPECT_EQ(m->mPage, 0);
  EXPECT_EQ(m->mPilotSub->mIsActive, 1);
  EXPECT_FALSE(buttonShown(m->mButtonL));
  EXPECT_TRUE(buttonShown(m->mButtonR));
  // Page 0 has no page to its left.
  tap(kSubKeyPrevPage);
  frames(2);
  EXPECT_EQ(m->count(kSubSoundPage), 1);
  EXPECT_EQ(m->mPage, 0);
  // Across to the map page, which takes the input and hides the right button.
  for (int step = 0; step < 2; ++step) {
    tap(kSubKeyNextPage);
    // The slide has to end before the next key, since a key pressed during it is dropped: 30
    // frames and one to spare.
    frames(31);
  }
  EXPECT_EQ(m->mPage, 2);
  EXPECT_EQ(m->mBaseX, -416.0f);
  EXPECT_EQ(m->mPilotSub->mIsActive, 0);
  EXPECT_FALSE(buttonShown(m->mButtonR));
  EXPECT_TRUE(buttonShown(m->mButtonL));
  if (m->mMiniMap) EXPECT_EQ(m->mMiniMap->mInputActive, 1);
  tap(kSubKeyNextPage);
  frames(2);
  EXPECT_EQ(m->count(kSubSoundPage), 3) << "page 2 has no page to its right";
}

TEST_F(PauseMenuTest, TheInformationTextIsBlankDuringTheSlideAndOnTheMapPage) {
  setFlags({318});
  Menu* m = open(0, 0);
  m->mPilotSub->resetFocus();
  frames(2);
  // Copied into a string because the label is replaced by the blank as soon as the page turns.
  const std::string onPilot = m->mTextWin->mLabel.c_str();
  EXPECT_EQ(onPilot, std::string(m->mPilotSub->getInfoText().c_str()));
  tap(kSubKeyNextPage);
  EXPECT_STREQ(m->mTextWin->mLabel.c_str(), "");
  frames(31);
  tap(kSubKeyNextPage);
  frames(31);
  EXPECT_EQ(m->mPage, 2);
  EXPECT_STREQ(m->mTextWin->mLabel.c_str(), "") << "the map page keeps the blank";
}

// Each selection is tested against the flag of its own value: sub-weapon 3 belongs to flag 358, so
// having 357 set does not save it, while counter 2 stays because 364 is set. The repair happens in
// the constructor, so no frame is run, and the menus, never attached to the host, are deleted
// directly.
TEST_F(PauseMenuTest, SelectionsWhoseFlagIsNotSetAreResetBeforeTheHostsAreBuilt) {
  setFlags({357, 364, 348, 349});
  game().pilotSubWeapon() = 3;     // 358 not set
  game().pilotCounter() = 2;       // 364 set
  game().vehicleMainWeapon() = 1;  // 347 not set
  game().vehicleSubWeapon() = 6;   // 349 set
  Menu* m = new Menu(0, 0, 1, 0);
  EXPECT_EQ(game().pilotSubWeapon(), 0);
  EXPECT_EQ(game().pilotCounter(), 2);
  EXPECT_EQ(game().vehicleMainWeapon(), 0);
  EXPECT_EQ(game().vehicleSubWeapon(), 6);
  delete m;
  // Zero is never tested; a value past the table has no owner.
  game().pilotSubWeapon() = 0;
  game().vehicleSubWeapon() = 9;
  m = new Menu(0, 0, 1, 0);
  EXPECT_EQ(game().pilotSubWeapon(), 0);
  EXPECT_EQ(game().vehicleSubWeapon(), 0);
  delete m;
}

TEST_F(PauseMenuTest, TheMenuHasClosedOnlyOnceThePilotsHostHasEndedItsClosing) {
  for (int32_t key : {int32_t(kSubKeyClose), int32_t(kSubKeyCancel)}) {
    Menu* m = open(0, 1);
    tap(key);
    EXPECT_EQ(m->count(kSubSoundClear), 1);
    EXPECT_EQ(m->mPilotSub->mEndRequest, 1);
    EXPECT_EQ(m->mVehicleSub->mEndRequest, 1) << "the others close alongside";
    EXPECT_EQ(m->mTextWin->mEndRequest, 1);
    if (m->mMiniMap) EXPECT_EQ(m->mMiniMap->mCloseRequest, 1);
    // Together with the next four frames this brackets the end of the closing track: still
    // unfinished shortly before it, finished shortly after.
    frames(uint32_t(subtest::kMenuOutLength) - 2);
    EXPECT_EQ(m->mFinished, 0);
    frames(4);
    EXPECT_EQ(m->mFinished, 1);
    EXPECT_EQ(m->mPage, 1);
    m->setKill(true);
    frames(1);
  }
}

TEST_F(PauseMenuTest, TheTanksCloseRequestClosesTheMenuWithoutAKeyAndHoldsThePages) {
  Menu* m = open(1, 0);
  m->mVehicleSub->mCloseRequest = 1;
  // The key and the tank's request meet in the same frame, which shows that the request is looked
  // at before the page keys.
  tap(kSubKeyNextPage);
  EXPECT_EQ(m->count(kSubSoundPage), 0) << "no page turns once the tank asks to close";
  EXPECT_EQ(m->count(kSubSoundClear), 1);
  EXPECT_EQ(m->mPilotSub->mEndRequest, 1);
  frames(uint32_t(subtest::kMenuOutLength) + 2);
  EXPECT_EQ(m->mFinished, 1);
  EXPECT_EQ(m->mPage, 0);
}

TEST_F(PauseMenuTest, TheStripShowsTheTanksRowOnTheTanksPage) {
  Menu* m = open(1, 0);
  m->mVehicleSub->resetFocus();
  frames(2);
  EXPECT_STREQ(m->mTextWin->mLabel.c_str(), "GVANTOR_SUB_CRUSHER");
}

}  // namespace
