// The extras, the instruction pages and the in-game menu on the demo data,
// as a player drives them.
#include <cstring>
#include <filesystem>

#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudHowToPlay.h"
#include "game/menus/cHudPauseMenu.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneExtra.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneGameMenu.h"
#include "game/scenes/cSceneHowToPlay.h"
#include "game/scenes/cSceneOption.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"

namespace {

// Shared ground for the menu scenes: each is pushed onto the stack by name, driven by key taps,
// and counted as left once the stack is empty. The image, the language and the save file are put
// into a known state first, since tests check package names and whether a file was written.
class SceneMenus : public FrontEndTest {
 protected:
  SceneMenus() { mWriteData = &writeDemoDataOnce; }
  void SetUp() override {
    FrontEndTest::SetUp();
    data = mApp->getDataManager();
    qelsave::buildDefaultImage(*data);
    mApp->getGameManager()->loadSystemData(*data, -1);
    // Language 1 makes the shared instruction pages load from the package ending in _En, which the
    // cases below expect.
    mApp->setLanguage(1);
    // With no file at the start, one found later must have been written by the test's own actions.
    std::filesystem::remove(cTaskBackup::filePath());
  }
  void key(int32_t logical) {
    tap(logical);
    frames(1);
  }
  template <class S>
  S* push(const char* name, cSceneParams* params) {
    mMgr->pushScene(name, params, true, false);
    auto* scene = dynamic_cast<S*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr) << name;
    return scene;
  }
  bool leaves() { return mEngine->runUntil([&] { return mMgr->records().empty(); }, 300, "the screen leaves"); }
  bool popupStands(cHudPopupWindow* popup) { return popup && popup->isAction("coWait"); }
  // Answers the popup standing: yes is the second choice.
  void answer(const std::function<cHudPopupWindow*()>& popup, bool yes) {
    // The popup is passed as a function and looked up again on every poll, because it may not
    // exist yet when this is called.
    ASSERT_TRUE(mEngine->runUntil([&] { return popupStands(popup()); }, 200, "the popup stands"));
    // One press to the right is enough only because the cursor starts on no.
    if (yes) key(kKeyMultiRight);
    key(kKeyDecide);
  }
  // The play time is a float kept in the second word of the summary, so its bits are copied rather
  // than its value converted.
  void setPlayTime(float t) { std::memcpy(&mApp->getGameManager()->mSlotSummary[1], &t, 4); }

  cDataManager* data = nullptr;
};

TEST_F(SceneMenus, TheInstructionPagesStopAtBothEndsAndFromTheGameShowThePilotsSet) {
  struct Case {
    int32_t mode, playerKind, pageSet;
    const char* package;
  };
  // Outside the game, mode 0 shows set 0 even for player kind 6. From the game the kind decides: 6
  // gives set 3 from its own package, while 4 gives set 1 from the common one.
  for (const Case c : {Case{0, 6, 0, "HowToPlay_En.osb"}, Case{1, 6, 3, "HowToPlay_Pl03.osb"},
                       Case{1, 4, 1, "HowToPlay_En.osb"}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", player " << c.playerKind);
    mApp->getGameManager()->setPlayerKind(c.playerKind);
    setPlayTime(100.0f);
    cSceneHowToPlayParams::SPtr p(new cSceneHowToPlayParams);
    p->mMode = c.mode;
    auto* scene = push<cSceneHowToPlay>("cSceneHowToPlay", p.get());
    ASSERT_TRUE(mEngine->runUntil([&] { return scene->mStep == cSceneHowToPlay::kStepPages; }, 200, "pages"));
    EXPECT_EQ(scene->mPageSet, c.pageSet);
    ASSERT_TRUE(scene->mHud);
    EXPECT_EQ(QelString(scene->mHud->package()).toStdString(), c.package);
    const int32_t count = scene->mHud->pageCount();
    key(kKeyBtnL);
    EXPECT_EQ(scene->mHud->page(), 0) << "no wrap at the first page";
    // The last page is count - 1 steps away, so count + 2 presses push three times against the
    // end.
    for (int i = 0; i < count + 2; ++i) key(kKeyBtnR);
    EXPECT_EQ(scene->mHud->page(), count - 1) << "no wrap at the last page";
    key(kKeyCancel);
    ASSERT_TRUE(leaves());
    const float t = cMenuScene::playTime(mApp.get());
    if (c.mode == 1) EXPECT_GT(t, 100.0f);
    else EXPECT_EQ(t, 100.0f) << "no play time outside the game";
  }
}

TEST_F(SceneMenus, TheGuestModeAsksShowsItsPagesAndStartsTheGuestsFileSelect) {
  auto* scene = push<cSceneExtra>("cSceneExtra", nullptr);
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->mStep == cSceneExtra::kStepSelect; }, 200, "the list"));
  frames(1);
  // The first visit is cancelled back to the list, which shows that the pages can be opened again.
  // The second is left open for the steps after the loop.
  for (int visit = 1; visit <= 2; ++visit) {
    key(kKeyDecide);
    answer(systemPopup, false);  // the notice: any answer goes on
    ASSERT_TRUE(mEngine->runUntil([&] { return scene->mPages && !systemPopup(); }, 200, "the pages"));
    EXPECT_EQ(scene->mPagesMade, visit) << "a new page screen each visit";
    EXPECT_EQ(QelString(scene->mPages.get()->package()).toStdString(), "HowToPlay_Pl03.osb");
    frames(30);
    if (visit == 1) {
      key(kKeyCancel);
      ASSERT_TRUE(mEngine->runUntil([&] { return scene->mMode == cSceneExtra::kModeList; }, 100, "back to the list"));
      frames(2);
    }
  }
  // Moving to page 1 first matters: on page 0 a view that had been rebuilt after the no would look
  // the same as one that was kept.
  key(kKeyBtnR);
  const int32_t page = scene->mPages.get()->page();
  EXPECT_EQ(page, 1);
  key(kKeyDecide);
  answer(systemPopup, false);
  ASSERT_TRUE(mEngine->runUntil([&] { return !systemPopup(); }, 100, "the question closes"));
  frames(2);
  ASSERT_TRUE(scene->mPages);
  EXPECT_EQ(scene->mPages.get()->page(), page) << "a no keeps the page view";
  key(kKeyDecide);
  answer(systemPopup, true);
  ASSERT_TRUE(runTo("cSceneFileSelect", 200));
  auto* files = static_cast<cSceneFileSelect*>(mMgr->topScene());
  EXPECT_EQ(files->mGuestMode, 1);
  // The file select is alone on the stack, so cancelling it cannot lead back to the extras.
  EXPECT_EQ(stack(), std::vector<std::string>{"cSceneFileSelect"}) << "the extras were replaced";
}

TEST_F(SceneMenus, TheExtrasBackRowSavesTheFile) {
  auto* scene = push<cSceneExtra>("cSceneExtra", nullptr);
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->mStep == cSceneExtra::kStepSelect; }, 200, "the list"));
  frames(1);
  // The back row is the second one, a single step below the guest mode.
  key(kKeyMultiDown);
  key(kKeyDecide);
  ASSERT_TRUE(leaves());
  EXPECT_TRUE(std::filesystem::exists(cTaskBackup::filePath()));
}

// Opens the in-game menu and keeps its parameters in a member, because the menu reports its result
// through them and tests read it after the menu has left the stack. Each open() makes new
// parameters, so a result from an earlier menu cannot be mistaken for a new one.
class GameMenu : public SceneMenus {
 protected:
  cSceneGameMenu* open(int32_t row = 0) {
    params = new cSceneGameMenuParams;
    params->mCursorRow = row;
    auto* menu = push<cSceneGameMenu>("cSceneGameMenu", params.get());
    EXPECT_TRUE(mEngine->runUntil([&] { return menu->mReady; }, 200, "the menu is in"));
    frames(1);
    return menu;
  }
  cSceneGameMenuParams::SPtr params;
};

TEST_F(GameMenu, AnInitialRowOutsideTheMenuStartsOnTheFirstAndClosingWritesNothing) {
  // Row 3 is in the menu and is kept; 6 is one past the last row and -1 is before the first, so
  // both start on row 0.
  for (int32_t row : {3, 6, -1}) {
    SCOPED_TRACE(row);
    setPlayTime(50.0f);
    cSceneGameMenu* menu = open(row);
    EXPECT_EQ(menu->mCursor, row == 3 ? 3 : 0);
    // The 7 is a marker: closing must leave it as it is, while a confirmed retry or exit would
    // replace it.
    params->mResult = 7;
    key(row == 3 ? kKeyCancel : kKeySelect);  // cancel, or the menu key
    ASSERT_TRUE(leaves());
    EXPECT_EQ(menu->mOutcome, cSceneGameMenu::kClosed);
    EXPECT_EQ(params->mResult, 7) << "nothing written";
    EXPECT_GT(cMenuScene::playTime(mApp.get()), 50.0f) << "play time ran while open";
  }
}

// The menu's record is a sub scene's parameters, found by its type name.
TEST(GameMenuParams, AreSubSceneParameters) {
  // The parent links are compared by pointer, up two levels: the menu's parameters, then
  // cSceneSubParams, then cSceneParams.
  const QelDTI* sub = QelDTI::findByName("cSceneSubParams");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(cSceneGameMenuParams::sDTI.getParent(), sub);
  EXPECT_EQ(sub->getParent(), &cSceneParams::sDTI);
}

TEST_F(GameMenu, DeclinedQuestionsKeepTheMenuAndAYesWritesTheResult) {
  cSceneGameMenu* menu = open(2);
  // The menu variable is captured by reference, so after the second open() the same function looks
  // at the new menu's popup.
  auto popup = [&] { return menu->mPopup.get(); };
  key(kKeyDecide);
  answer(popup, false);
  ASSERT_TRUE(mEngine->runUntil([&] { return !menu->mPopup; }, 100, "closed"));
  frames(2);
  EXPECT_EQ(menu->mOutcome, cSceneGameMenu::kNone);
  EXPECT_EQ(topName(), "cSceneGameMenu");
  // Three steps from row 2 reach row 5, the exit row.
  key(kKeyMultiDown);
  key(kKeyMultiDown);
  key(kKeyMultiDown);
  key(kKeyDecide);  // exit
  answer(popup, true);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(params->mResult, cSceneGameMenuParams::kQuitToTitle);
  menu = open(2);
  key(kKeyDecide);
  answer(popup, true);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(params->mResult, cSceneGameMenuParams::kRetry);
}

TEST_F(GameMenu, SavingShowsSavedOnlyWhenTheFileIsWrittenAndTheMenuStays) {
  // The written save comes first. The failing round then puts a plain file in the folder's place,
  // so no save file can be created under that path.
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the save fails" : "the save is written");
    const std::filesystem::path folder = std::filesystem::path(cTaskBackup::filePath()).parent_path();
    if (failing) {
      std::filesystem::remove_all(folder);
      qelsave::writeFile(folder.string(), {1, 2, 3});
    }
    cSceneGameMenu* menu = open(4);
    key(kKeyDecide);
    const char* result = failing ? "SAVE_FAILED" : "SAVED";
    ASSERT_TRUE(mEngine->runUntil([&] { return std::string(menu->mPopupLabel) == result; }, 300, result));
    // The label alone is not enough: the popup must also have reached its waiting state before the
    // key that dismisses it.
    ASSERT_TRUE(mEngine->runUntil([&] { return popupStands(menu->mPopup.get()); }, 100, "stands"));
    key(kKeyDecide);
    ASSERT_TRUE(mEngine->runUntil([&] { return !menu->mPopup; }, 100, "closed"));
    frames(2);
    EXPECT_EQ(menu->mCursor, 4);
    EXPECT_EQ(menu->mOutcome, cSceneGameMenu::kNone);
    EXPECT_EQ(std::filesystem::is_regular_file(cTaskBackup::filePath()), !failing);
    key(kKeyCancel);
    ASSERT_TRUE(leaves());
    // Clears either the folder with the save or the plain file standing in for it, so nothing
    // carries over to the next round.
    std::filesystem::remove_all(folder);
  }
}

TEST_F(GameMenu, TheOptionsOpenOverTheMenuWithTheirInGameRowsAndComeBack) {
  cSceneGameMenu* menu = open(3);
  key(kKeyDecide);
  ASSERT_TRUE(runTo("cSceneOption", 200));
  auto* option = static_cast<cSceneOption*>(mMgr->topScene());
  EXPECT_EQ(option->mMode, cSceneOption::kModeInGame);
  // The menu stays on the stack below the options, so its pointer remains good and its cursor can
  // be checked when they close.
  EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneGameMenu", "cSceneOption"}));
  ASSERT_TRUE(mEngine->runUntil([&] { return option->mStep == cSceneOption::kStepSelect; }, 200, "the options"));
  frames(1);
  key(kKeyCancel);
  ASSERT_TRUE(runTo("cSceneGameMenu", 200));
  ASSERT_TRUE(mEngine->runUntil([&] { return menu->mReady; }, 200, "the menu is back"));
  EXPECT_EQ(menu->mCursor, 3);
}

}  // namespace
