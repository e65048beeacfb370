// The option screen on the demo data as a player drives it: the list from
// the title and from the in-game menu, the value menus, the window mode,
// deleting all save data, and the controller and keyboard assignment.
#include <cstring>
#include <filesystem>

#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelInputTypes.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cKeyConfig.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudOption.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneOption.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"

namespace {

using SO = cSceneOption;

// Plays the option screen from its list into the value, controller and keyboard menus. Tests
// compare four places that change at different times: the scene's own fields, the application, the
// save image and the file on disk. Most settings stay in the scene until it ends, while keyboard
// codes go into the image at once.
class SceneOption : public FrontEndTest {
 protected:
  SceneOption() { mWriteData = &writeDemoDataOnce; }
  void SetUp() override {
    FrontEndTest::SetUp();
    data = mApp->getDataManager();
    qelsave::buildDefaultImage(*data);
    mApp->getGameManager()->loadSystemData(*data, -1);
    // The display mode is shared by the whole program, so a switch requested in one test would
    // otherwise still be pending in the next.
    qelDisplayMode() = QelDisplayMode{};
    mApp->setLanguage(1);
    std::filesystem::remove(cTaskBackup::filePath());
  }
  SO* open(int32_t mode = 0) {
    cSceneOptionParams::SPtr p(new cSceneOptionParams);
    p->mMode = mode;
    mMgr->pushScene("cSceneOption", p.get(), true, false);
    auto* scene = dynamic_cast<SO*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr);
    EXPECT_TRUE(mEngine->runUntil([&] { return scene->mStep == SO::kStepSelect; }, 300, "the screen is in"));
    frames(1);
    return scene;
  }
  void key(int32_t logical) {
    tap(logical);
    frames(1);
  }
  // A keyboard key by its key id, pressed for a frame.
  void rawKey(int32_t id) {
    // Takes a keyboard slot id instead of a logical key, so a test can press keys such as F1 that
    // the other helper has no name for. The key is down for one frame and up for one, so a repeat
    // counts as a new press.
    mEngine->keyDown(keyboardSlotVirtualKey(id));
    frames(1);
    mEngine->keyUp(keyboardSlotVirtualKey(id));
    frames(1);
  }
  void down(int n = 1) {
    for (int i = 0; i < n; ++i) key(kKeyMultiDown);
  }
  void up(int n = 1) {
    for (int i = 0; i < n; ++i) key(kKeyMultiUp);
  }
  bool leaves() { return mEngine->runUntil([&] { return mMgr->records().empty(); }, 300, "the screen leaves"); }
  std::string rowText(SO* scene, uint32_t row, bool value) const {
    cHudOption::cHudOptionMenu* e = scene->mHud->entry(row);
    // A missing row, text or sprite gives an empty string, so the comparison in the test fails
    // instead of a null pointer being followed.
    cHudTextBase* t = e ? (value ? e->value() : e->label()) : nullptr;
    return t && t->textSprite() ? t->textSprite()->mText.toStdString() : "";
  }
  bool fileWritten() const { return std::filesystem::exists(cTaskBackup::filePath()); }
  // Read from the image and not from the scene, so it shows what has really been stored.
  int32_t keyboardCode(int32_t slot) const { return readKeyCodeColumns(*data).keyboard[slot]; }

  cDataManager* data = nullptr;
};

TEST_F(SceneOption, FromTheInGameMenuFourRowsAndTheOtherSettingsGoBackUnchanged) {
  qelsave::setSetting(*data, cDataManager::kSetLanguage, 1);
  qelsave::setSetting(*data, cDataManager::kSetWindowSize, 7);  // damaged: counts as 2
  qelDisplayMode().windowed = 0;
  // The application's language now differs from the 1 in the image, which shows which of the two
  // is written back when the scene ends.
  mApp->setLanguage(0);
  SO* scene = open(SO::kModeInGame);
  EXPECT_EQ(scene->mHud->count(), 4u);
  const float before = cMenuScene::playTime(mApp.get());
  // One cancel is enough: it moves to the last of the four rows, number 3, and the scene then
  // leaves without another key.
  key(kKeyCancel);
  EXPECT_EQ(scene->mCursor, 3) << "cancel goes to the back row";
  ASSERT_TRUE(leaves());
  EXPECT_GT(cMenuScene::playTime(mApp.get()), before) << "play time runs while opened from the game";
  EXPECT_EQ(imageSetting(cDataManager::kSetLanguage), 0) << "the application's language";
  EXPECT_EQ(imageSetting(cDataManager::kSetWindowed), 0);
  // The damaged 7 is handed back as it was and not replaced by the 2 it counts as.
  EXPECT_EQ(imageSetting(cDataManager::kSetWindowSize), 7);
  EXPECT_TRUE(fileWritten());
}

TEST_F(SceneOption, TheDisplayRowFollowsTheWindowAndWindowModeTakesTheStoredSize) {
  qelsave::setSetting(*data, cDataManager::kSetWindowSize, 1);
  qelDisplayMode().windowed = 1;
  SO* scene = open();
  EXPECT_EQ(scene->mHud->count(), 8u);
  EXPECT_EQ(rowText(scene, 4, true), "Window");
  qelDisplayMode().windowed = 0;  // switched by other means
  frames(1);
  EXPECT_EQ(scene->mDisplayMode, 0);
  EXPECT_EQ(rowText(scene, 4, true), "Full Screen");
  // A new size chosen first is not the one the window takes.
  down(5);
  key(kKeyDecide);
  down(2);           // from the stored size
  key(kKeyDecide);  // 1664 x 960
  key(kKeyCancel);
  EXPECT_EQ(scene->mScreenSize, 3);
  EXPECT_EQ(scene->mMenuId, SO::kMenuList);
  up(1);
  key(kKeyDecide);
  down(1);
  key(kKeyDecide);  // window
  key(kKeyCancel);
  frames(2);
  const QelDisplayMode& mode = qelDisplayMode();
  // Only a request is checked here. Its 832 x 480 belongs to the stored size 1; the newly chosen
  // size 3 would have given 1664 x 960.
  EXPECT_EQ(mode.switchPending, 1);
  EXPECT_EQ(mode.requestedWindowed, 1);
  EXPECT_EQ(mode.requestedWidth, 832);
  EXPECT_EQ(mode.requestedHeight, 480);
  EXPECT_EQ(imageSetting(cDataManager::kSetWindowed), 1);
  EXPECT_EQ(imageSetting(cDataManager::kSetWindowSize), 1) << "the new size waits for the scene's end";
}

TEST_F(SceneOption, CancelKeepsTheLastDecidedValue) {
  SO* scene = open();
  down(3);
  key(kKeyDecide);
  // The language menu opens on the current 1, so one step up is 0. After that is decided, the step
  // back down to 1 moves only the cursor, and cancel keeps 0.
  up(1);
  key(kKeyDecide);  // Japanese
  down(1);          // English, not decided
  key(kKeyCancel);
  EXPECT_EQ(scene->mLanguage, 0);
  EXPECT_EQ(mApp->getLanguage(), 1) << "nothing is applied before the scene ends";
  key(kKeyCancel);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(mApp->getLanguage(), 0);
  EXPECT_EQ(imageSetting(cDataManager::kSetLanguage), 0);
}

TEST_F(SceneOption, DeletingAllSavesResetsTheBindingsAndKeepsTheScenesSettings) {
  qelsave::SlotContents c;
  ASSERT_TRUE(qelsave::setUsedSlot(*data, 4, c));
  int32_t keys[24];
  std::memcpy(keys, kDefaultKeyboardCodes, sizeof keys);
  // A code other than the default, so that the reset can be seen at the end.
  keys[0] = 5;
  writeKeyboardCodes(*data, keys);
  // Set before the scene opens so that the scene holds it; it is written back when the scene ends.
  qelsave::setSetting(*data, cDataManager::kSetConfirmSwap, 1);
  SO* scene = open();
  for (bool yes : {false, true}) {
    down(6);
    key(kKeyDecide);
    ASSERT_TRUE(mEngine->runUntil([&] { return scene->mPopup && scene->mPopup->isAction("coWait"); }, 100, "asks"));
    if (yes) key(kKeyMultiRight);
    key(kKeyDecide);
    if (!yes) {
      ASSERT_TRUE(mEngine->runUntil([&] { return !scene->mPopup; }, 100, "a no closes"));
      EXPECT_TRUE(cHudFileSelect::cHudFileSelectData::slotHasData(4));
      // Returns to row 0, so that down(6) reaches the delete row again in the second round.
      up(6);
      continue;
    }
    // A yes leads to a second question. Nothing is deleted until that is answered with yes too.
    ASSERT_TRUE(mEngine->runUntil([&] { return std::string(scene->mPopupLabel) == "SAVE_DELETE_ALL_MSG2"; }, 100, "asks again"));
    frames(2);
    key(kKeyMultiRight);
    key(kKeyDecide);
    ASSERT_TRUE(mEngine->runUntil([&] { return std::string(scene->mPopupLabel) == "SAVE_DELETED"; }, 300, "deleted"));
    ASSERT_TRUE(mEngine->runUntil([&] { return scene->mPopup && scene->mPopup->isAction("coWait"); }, 100, "stands"));
    key(kKeyDecide);
    ASSERT_TRUE(mEngine->runUntil([&] { return !scene->mPopup; }, 100, "closes"));
  }
  EXPECT_FALSE(cHudFileSelect::cHudFileSelectData::slotHasData(4));
  EXPECT_EQ(keyboardCode(0), kDefaultKeyboardCodes[0]);
  EXPECT_EQ(scene->mMenuId, SO::kMenuList);
  key(kKeyCancel);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(imageSetting(cDataManager::kSetConfirmSwap), 1) << "the scene's decide type is written over the reset";
}

TEST_F(SceneOption, ACaughtButtonHeldByAnotherActionIsSwappedAndNothingIsCaughtWhileInactive) {
  SO* scene = open();
  key(kKeyDecide);  // controller setting
  ASSERT_EQ(scene->mButtons[0], 4);
  ASSERT_EQ(scene->mButtons[2], 6);
  key(kKeyDecide);  // jump: waiting
  EXPECT_EQ(rowText(scene, 0, false), "Press the key to assign");
  // The scene keeps waiting while inactive: the later press of X is caught without choosing the
  // jump row again.
  QelSInputEng::getInstance()->active = 0;
  tap(kKeyBtnX);
  frames(3);
  EXPECT_EQ(scene->mButtons[0], 4) << "another window is active";
  QelSInputEng::getInstance()->active = 1;
  tap(kKeyBtnX);
  frames(2);
  // X is button 6, which the sub attack held. Jump takes 6 and the sub attack gets jump's old 4,
  // so no button serves two actions and none is left without one.
  EXPECT_EQ(scene->mButtons[0], 6);
  EXPECT_EQ(scene->mButtons[2], 4) << "sub attack takes jump's old button";
  EXPECT_EQ(rowText(scene, 0, false), "Jump");
  EXPECT_EQ(rowText(scene, 2, true), "A Button");
  // The first cancel leaves the controller menu, the second the list.
  key(kKeyCancel);
  key(kKeyCancel);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(mApp->getGameManager()->mAssignment[0], 6);
  EXPECT_EQ(data->systemBlock(cDataManager::kAssignment).data[2], 4);
}

TEST_F(SceneOption, TheKeyboardMenuTakesKeysButNeverNavigationKeysAndSavesOnlyChanges) {
  // Leaving without a change writes nothing.
  SO* scene = open();
  down(1);
  key(kKeyDecide);
  EXPECT_EQ(scene->mMenuId, SO::kMenuKeyboard);
  rawKey(kQelSlotEscape);
  frames(2);
  EXPECT_EQ(scene->mMenuId, SO::kMenuList);
  EXPECT_FALSE(fileWritten());

  key(kKeyDecide);
  rawKey(kQelSlotReturn);  // up: assign
  frames(16);
  // These keys are ignored without ending the wait, which is why F1 is taken below with no further
  // press of Return.
  for (int32_t nav : {kQelSlotReturn, kQelSlotLeft, kQelSlotUp, kQelSlotEnd}) rawKey(nav);
  EXPECT_EQ(keyboardCode(0), kDefaultKeyboardCodes[0]) << "navigation keys are never taken";
  rawKey(kQelSlotF1);
  frames(1);
  EXPECT_EQ(keyboardCode(0), kQelSlotF1) << "stored at once";
  EXPECT_EQ(rowText(scene, 0, true), "F1");
  frames(16);
  // Escape while waiting ends the assignment and changes nothing.
  rawKey(kQelSlotReturn);
  frames(16);
  rawKey(kQelSlotEscape);
  frames(1);
  EXPECT_EQ(keyboardCode(0), kQelSlotF1);
  EXPECT_EQ(rowText(scene, 0, false), "Up");
  // The list scrolls: row 13 shows as visible row 7, reset as row 8.
  down(13);
  EXPECT_EQ(scene->mKeyFirst, 6);
  EXPECT_EQ(scene->mKeyVisible, 7);
  down(1);
  EXPECT_EQ(scene->mKeyFirst, 6);
  EXPECT_EQ(scene->mKeyVisible, 8);
  down(1);
  key(kKeyDecide);  // back
  frames(4);
  EXPECT_EQ(scene->mMenuId, SO::kMenuList);
  EXPECT_TRUE(fileWritten()) << "a change saves the file";

  // Reset, then leave: the defaults differ from the F1 the menu opened with.
  std::filesystem::remove(cTaskBackup::filePath());
  key(kKeyDecide);
  // The menu opens on row 0 again, so two steps up wrap past the back row 15 to the reset row 14.
  up(2);
  key(kKeyDecide);
  EXPECT_EQ(keyboardCode(0), kDefaultKeyboardCodes[0]) << "reset at once";
  rawKey(kQelSlotEscape);
  frames(4);
  EXPECT_TRUE(fileWritten());
}

}  // namespace

namespace {

// Each keyboard row that names an action edits the slot the default
// assignment gives that action, so the list reads as the keys play.
TEST(SceneOptionKeyboardRows, EachActionRowEditsTheSlotItsActionIsAssigned) {
  // The action is an index into kDefaultAssignment, counted from jump as 0.
  const struct {
    const char* label;
    int32_t action;  // from the first action key
  } rows[] = {{"CONTROLS_JUMP", 0}, {"CONTROLS_MAIN_ATK", 1}, {"CONTROLS_SUB_ATK", 2}, {"CONTROLS_RIDE", 3},
              {"CONTROLS_SEL_WEP", 4}, {"CONTROLS_DIR_LOCK", 5}, {"CONTROLS_SHORTCUT_1", 6},
              {"CONTROLS_SHORTCUT_2", 7}};
  for (const auto& r : rows) {
    // Rows are found by label, so moving a row in the list does not break the test. The search
    // ends at the first row without a label, and -1 means that no row matched.
    int32_t found = -1;
    for (int32_t row = 0; cSceneOption::keyboardRowLabel(row) != nullptr; ++row)
      if (std::strcmp(cSceneOption::keyboardRowLabel(row), r.label) == 0) found = row;
    ASSERT_GE(found, 0) << r.label << " has a row";
    EXPECT_EQ(cSceneOption::keyboardRowSlot(found), kDefaultAssignment[r.action]) << r.label;
  }
}

}  // namespace
