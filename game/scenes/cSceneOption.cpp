/*
 * Runs the settings screen as a chain of steps: load, read the settings into members, build the
 * screen, let the player choose, store, save, fade out and leave. During the choosing, mMenuId
 * names the menu to run: coSelect calls its coroutine in a loop, the list menu sets the next id
 * and the other menus set it back to the list. Picked buttons, language, decide type and window
 * size wait in members until applySettings stores them. The display mode, the keyboard bindings
 * and the deletion of the saves take effect while the menu is still open.
 */
#include "game/scenes/cSceneOption.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelInputTypes.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudOption.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"

QEL_DEFINE_DTI(cSceneOptionParams, cSceneParams)
QEL_DEFINE_SCENE_DTI(cSceneOption, cScene)

using namespace cMenuScene;

namespace {

using Item = cHudOption::Item;
// Rows are known by index, so their order matters: coSelectMain turns rows 0 to 5 into the menu
// ids 1 to 6 and row 6 into the deletion, and showOptionList writes values into rows 2 to 5. The
// last row is the one that leaves.
constexpr Item kOptionList[] = {{"MENU_CONTROLLER_SETTING", 0}, {"MENU_KEYBORD_SETTING", 0},
                                {"MENU_DECIDE_CANCEL", 3},      {"MENU_LANGUAGE", 3},
                                {"MENU_DISPLAY_MODE", 3},       {"MENU_RESOLUTION", 3},
                                {"MENU_DELETE_ALL_SAVE", 0},    {"MENU_BACK", 1}};
// The first three rows match the full list, so the same row-to-id step serves both; here row 3
// leaves.
constexpr Item kOptionListInGame[] = {
    {"MENU_CONTROLLER_SETTING", 0}, {"MENU_KEYBORD_SETTING", 0}, {"MENU_DECIDE_CANCEL", 3}, {"MENU_BACK", 1}};
// In this and the other value lists the row index is the value stored, and the last row is the way
// back. Three items therefore offer the values 0 and 1.
constexpr Item kDecideItems[] = {{"CONFIRM_TYPE_A", 3}, {"CONFIRM_TYPE_B", 3}, {"MENU_BACK", 1}};
constexpr Item kLanguageItems[] = {{"LANGUAGE_JAPANESE", 0}, {"LANGUAGE_EHGLISH", 0}, {"MENU_BACK", 1}};
constexpr Item kDisplayItems[] = {{"DISPLAY_MODE_FULL", 3}, {"DISPLAY_MODE_WINDOW", 3}, {"MENU_BACK", 1}};
constexpr Item kResolutionItems[] = {{"RESOLUTION_SIZE_0", 3}, {"RESOLUTION_SIZE_1", 3}, {"RESOLUTION_SIZE_2", 3},
                                     {"RESOLUTION_SIZE_3", 3}, {"MENU_BACK", 1}};
// Rows 0 to 7 stand for the actions in the order of mButtons, row 8 resets them and row 9 goes
// back; coSelectKeyConfig tests for 8 and 9 by number.
constexpr Item kControllerItems[] = {
    {"CONTROLS_JUMP", 3},       {"CONTROLS_MAIN_ATK", 3},   {"CONTROLS_SUB_ATK", 3},        {"CONTROLS_RIDE", 3},
    {"CONTROLS_SEL_WEP", 3},    {"CONTROLS_DIR_LOCK", 3},   {"CONTROLS_SHORTCUT_1", 3},     {"CONTROLS_SHORTCUT_2", 3},
    {"CONTROLS_RESET_CONTROL", 2}, {"MENU_BACK", 1}};
constexpr Item kKeyboardItems[] = {
    {"CONTROLS_PAD_UP", 3},     {"CONTROLS_PAD_DOWN", 3},   {"CONTROLS_PAD_LEFT", 3},   {"CONTROLS_PAD_RIGHT", 3},
    // Rows 5 and 6 edit slots 6 and 5: the default assignment gives the
    // main attack to slot 5 and the sub attack to slot 6, so each row names
    // the attack its key fires in play.
    {"CONTROLS_JUMP", 3},       {"CONTROLS_SUB_ATK", 3},    {"CONTROLS_MAIN_ATK", 3},   {"CONTROLS_RIDE", 3},
    {"CONTROLS_SEL_WEP", 3},    {"CONTROLS_DIR_LOCK", 3},   {"CONTROLS_SHORTCUT_1", 3}, {"CONTROLS_SHORTCUT_2", 3},
    {"CONTROLS_GAME_MENU_SCREEN", 3}, {"CONTROLS_WEAPON_SELECT_SCREEN", 3}, {"CONTROLS_RESET_CONTROL", 2},
    {"MENU_BACK", 1}};
// The binding slot each of the first 14 rows edits. Slots 12 and 13 have no row, so row 12 edits
// slot 14 and row 13 slot 15.
constexpr int32_t kKeyboardSlots[14] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 14, 15};
// The keyboard menu's order source: the list keeps the 14 slots, so
// position r is row r.
constexpr int32_t kKeyboardOrder[24] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, -1, -1, 14, 15,
                                        -1, -1, -1, -1, -1, -1, -1, -1};
// Indexed by menu id, with the list's own title first.
constexpr const char* kTitles[] = {"TITLE_OPTIIONS",   "MENU_CONTROLLER_SETTING", "MENU_KEYBORD_SETTING",
                                   "MENU_DECIDE_CANCEL", "MENU_LANGUAGE",         "MENU_DISPLAY_MODE",
                                   "MENU_RESOLUTION"};
constexpr const char* kDecideTexts[] = {"CONFIRM_TYPE_A", "CONFIRM_TYPE_B"};
constexpr const char* kLanguageTexts[] = {"LANGUAGE_JAPANESE", "LANGUAGE_EHGLISH"};
constexpr const char* kDisplayTexts[] = {"DISPLAY_MODE_FULL", "DISPLAY_MODE_WINDOW"};
constexpr const char* kSizeTexts[] = {"RESOLUTION_SIZE_0", "RESOLUTION_SIZE_1", "RESOLUTION_SIZE_2",
                                      "RESOLUTION_SIZE_3"};
// Key ids 0 to 82. The key table gives 71 the middle and 72 the right
// mouse button; their labels follow the buttons.
constexpr const char* kKeyLabels[83] = {
    nullptr, "KEY_A", "KEY_B", "KEY_C", "KEY_D", "KEY_E", "KEY_F", "KEY_G", "KEY_H", "KEY_I", "KEY_J", "KEY_K",
    "KEY_L", "KEY_M", "KEY_N", "KEY_O", "KEY_P", "KEY_Q", "KEY_R", "KEY_S", "KEY_T", "KEY_U", "KEY_V", "KEY_W",
    "KEY_X", "KEY_Y", "KEY_Z", "KEY_ENTER", "KEY_LEFT", "KEY_RIGHT", "KEY_UP", "KEY_DOWN", "KEY_TAB",
    "KEY_DELETE", nullptr, "KEY_BS", "KEY_ESC", "KEY_F1", "KEY_F2", "KEY_F3", "KEY_F4", "KEY_F5", "KEY_F6",
    "KEY_F7", "KEY_F8", "KEY_F9", "KEY_F10", "KEY_F11", "KEY_F12", "KEY_0", "KEY_1", "KEY_2", "KEY_3", "KEY_4",
    "KEY_5", "KEY_6", "KEY_7", "KEY_8", "KEY_9", "KEY_NUM0", "KEY_NUM1", "KEY_NUM2", "KEY_NUM3", "KEY_NUM4",
    "KEY_NUM5", "KEY_NUM6", "KEY_NUM7", "KEY_NUM8", "KEY_NUM9", "KEY_SPACE", "KEY_MOUSE_L", "KEY_MOUSE_M",
    "KEY_MOUSE_R", "KEY_MOUSE_EX1", "KEY_MOUSE_EX2", "KEY_SHIFT_L", "KEY_SHIFT_R", "KEY_CONTROL_L",
    "KEY_CONTROL_R", "KEY_ALT_L", "KEY_ALT_R", "KEY_END", "KEY_HOME",
};
// Logical keys 8-11 and 16-19 stand for the buttons 4 to 11.
constexpr int32_t kButtonKeys[8] = {8, 9, 10, 11, 16, 17, 18, 19};
constexpr const char* kReleaseLabel = "CONTROLS_RELEASE_ANY_KEY";

// Without a data manager the block is empty, and putSetting then writes nothing.
cSaveBlock settingsOf(cApplication* app) {
  cDataManager* data = app ? app->getDataManager() : nullptr;
  return data ? data->systemBlock(cDataManager::kSettings) : cSaveBlock{};
}

uint8_t setting(cApplication* app, uint32_t at) {
  const cDataManager* data = app ? app->getDataManager() : nullptr;
  return data ? data->setting(at, 0) : 0;
}

void putSetting(cApplication* app, uint32_t at, uint8_t value) {
  // The offset must lie inside the block: with a size of 5, offsets 0 to 4 are written and a
  // higher one is dropped without notice.
  const cSaveBlock s = settingsOf(app);
  if (s && s.size > at) s.data[at] = value;
}

// An index outside the table gives the first entry, so a stored value of 7 in a table of two still
// shows a text.
const char* textOf(const char* const* table, int32_t count, int32_t index) {
  return index >= 0 && index < count ? table[index] : table[0];
}

}  // namespace

// Null comes back for ids 0 and 34 as well as for ids out of range, so callers have to check.
const char* cSceneOption::keyLabel(int32_t id) { return id >= 0 && id < 83 ? kKeyLabels[id] : nullptr; }

// The reset and back rows have no slot and give -1.
int32_t cSceneOption::keyboardRowSlot(int32_t row) { return row >= 0 && row < 14 ? kKeyboardSlots[row] : -1; }

const char* cSceneOption::keyboardRowLabel(int32_t row) {
  return row >= 0 && row < static_cast<int32_t>(std::size(kKeyboardItems)) ? kKeyboardItems[row].label : nullptr;
}

// Both arrays must hold 24 entries; slots without a row on the screen are compared too.
bool cSceneOption::bindingsDiffer(const int32_t* a, const int32_t* b) {
  return std::memcmp(a, b, sizeof(int32_t) * 24) != 0;
}

cSceneOption::cSceneOption(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneMenu(owner, window, params, previous) {
  // Parameters that are null or of another type leave the mode at its initial value.
  if (auto* p = dynamic_cast<cSceneOptionParams*>(params)) mMode = p->mMode;
  initButtonLabels();
}

// A popup still open when the scene ends is told to end as well, not just released.
cSceneOption::~cSceneOption() { dropPopup(); }

// ---- The step chain ----

bool cSceneOption::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mStep = kStepLoad;
  QEL_CO_CALL(coSceneLoad);
  // A scene killed during a step goes no further. The same check follows the later steps, so a
  // kill during the selection leaves the choices still held in members unstored.
  if (isKill()) QEL_CO_RETURN();
  // Must come before coSceneInit, which shows these values in the rows.
  loadSettings();
  // Runs beside the step chain, so the time spent in the menu counts towards the game below.
  if (mMode == kModeInGame) startCoroutine(&cSceneOption::sceneUpdatePlayTime, nullptr, kPlayTimePriority);
  mStep = kStepInit;
  QEL_CO_CALL(coSceneInit);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeIn;
  QEL_CO_CALL(coFadeIn);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepSelect;
  QEL_CO_CALL(coSelect);
  if (isKill()) QEL_CO_RETURN();
  // Puts the choices into the game manager and the save image first; the save that follows writes
  // what it finds there.
  applySettings();
  mStep = kStepSave;
  QEL_CO_CALL(coSaveData);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeOut;
  QEL_CO_CALL(coFadeOut);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepLeave;
  leave(*this);
  QEL_CO_END();
}

bool cSceneOption::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Option.osb|parts.osb|GraphicText02.osb", "Wallpaper01.osb",
                                                  "Popup.osb|Cursor.osb|black.osb"}));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({kOptionTable, kPopupTable}));
  QEL_CO_END();
}

bool cSceneOption::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  initButtonLabels();
  mHud = new cHudOption(0, 0, 0, 0);
  mHud->buildLayout();
  addHud(*this, mHudList, mHud.get());
  addWallpaper(*this, mHudList);
  // Comes last because it writes into the rows and title of the layout built above.
  showOptionList();
  QEL_CO_END();
}

cHudWork* cSceneOption::menuHud() const { return mHud.get(); }

bool cSceneOption::sceneUpdatePlayTime(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The loop has no exit of its own; each resume adds one time step.
  for (;;) {
    addPlayTime(getApplication(), getTimeStep());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Settings ----

void cSceneOption::loadSettings() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  // Without a game manager the buttons keep the values they had.
  if (game)
    for (int32_t i = 0; i < kActions; ++i) mButtons[i] = game->mAssignment[i];
  // Held as the opposite of the stored byte and turned round again in applySettings. A stored 0
  // becomes 1 here and goes back as 0; a stored 5 becomes 0 and goes back as 1.
  mReservedFlag = setting(app, cDataManager::kSetOptionOff) == 0 ? 1 : 0;
  mDecideType = setting(app, cDataManager::kSetConfirmSwap) != 0 ? 1 : 0;
  // Any language other than 0 counts as 1, the second row of the language menu.
  mLanguage = app && app->getLanguage() != 0 ? 1 : 0;
  // The window's present state wins over the stored setting, which is brought into line on the
  // next line.
  mDisplayMode = qelDisplayMode().windowed != 0 ? 1 : 0;
  putSetting(app, cDataManager::kSetWindowed, static_cast<uint8_t>(mDisplayMode));
  // Kept as the raw byte; screenSizeRow turns it into a row wherever one is needed.
  mScreenSize = setting(app, cDataManager::kSetWindowSize);
}

void cSceneOption::applySettings() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  // Set before the language byte is stored below, since that byte is read back from the
  // application.
  if (app) app->setLanguage(mLanguage);
  // The eight buttons are stored as they stand: they were kept distinct by
  // the swaps of the controller menu.
  if (game)
    for (int32_t i = 0; i < kActions; ++i) game->mAssignment[i] = static_cast<uint8_t>(mButtons[i]);
  if (cDataManager* data = app ? app->getDataManager() : nullptr) {
    const cSaveBlock block = data->systemBlock(cDataManager::kAssignment);
    // Copies nine bytes at most and fewer if the block is smaller: a block of 6 takes the first 6.
    if (game && block) std::memcpy(block.data, game->mAssignment, block.size < 9 ? block.size : 9);
  }
  putSetting(app, cDataManager::kSetConfirmSwap, static_cast<uint8_t>(mDecideType != 0 ? 1 : 0));
  putSetting(app, cDataManager::kSetOptionOff, static_cast<uint8_t>(mReservedFlag == 0 ? 1 : 0));
  putSetting(app, cDataManager::kSetLanguage, static_cast<uint8_t>(app ? app->getLanguage() : 0));
  // Called once the assignment and the confirm type are stored, so that whatever it reads of them
  // is already new.
  if (game) game->applyKeyConfig();
  putSetting(app, cDataManager::kSetWindowed, static_cast<uint8_t>(mDisplayMode));
  putSetting(app, cDataManager::kSetWindowSize, static_cast<uint8_t>(mScreenSize));
  if (app) app->requestWindowMode(mDisplayMode == 1, screenSizeRow(mScreenSize));
}

// ---- The screen ----

void cSceneOption::setTitle(const char* label) {
  if (mHud && mHud->title()) mHud->title()->setText(label);
}

void cSceneOption::showMenuCursor(bool shown) {
  if (mHud && mHud->cursor()) mHud->cursor()->mVisible = shown ? 1 : 0;
}

void cSceneOption::showOptionList() {
  if (!mHud) return;
  setTitle(textOf(kTitles, 7, mMenuId));
  const bool inGame = mMode == kModeInGame;
  // The items are set before their texts, since the texts belong to the rows of the new list.
  mHud->setItems(inGame ? kOptionListInGame : kOptionList, inGame ? 4 : 8);
  if (!inGame) {
    mHud->setItemText(4, textOf(kDisplayTexts, 2, mDisplayMode));
    mHud->setItemText(5, kSizeTexts[screenSizeRow(mScreenSize)]);
  }
  mHud->setItemText(2, textOf(kDecideTexts, 2, mDecideType));
  // In a game row 3 is the way back, so a language text must not be written there.
  if (!inGame) mHud->setItemText(3, textOf(kLanguageTexts, 2, mLanguage));
  mHud->moveCursor(static_cast<uint32_t>(mCursor));
}

// ---- The option list and the value menus ----

bool cSceneOption::coSelect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Cleared on each round; coSelectMain sets it when the player leaves, and that alone ends the
    // loop.
    mLeave = false;
    if (mMenuId == kMenuController) {
      QEL_CO_CALL(coSelectKeyConfig);
    } else if (mMenuId == kMenuKeyboard) {
      QEL_CO_CALL(coSelectKeyboardConfig);
    } else if (mMenuId == kMenuDecide) {
      QEL_CO_CALL(coSelectDecideBtn);
    } else if (mMenuId == kMenuLanguage) {
      QEL_CO_CALL(coSelectLanguage);
    } else if (mMenuId == kMenuDisplay) {
      QEL_CO_CALL(coSelectDisplayMode);
    } else if (mMenuId == kMenuResolution) {
      QEL_CO_CALL(coSelectScreenSize);
    } else if (mMenuId == kMenuDeleteAll) {
      QEL_CO_CALL(coDeleteSaveConfirm);
    } else {
      // An id that matches no menu falls back to the list instead of looping with nothing to run.
      mMenuId = kMenuList;
      QEL_CO_CALL(coSelectMain);
    }
    if (mLeave) QEL_CO_RETURN();
    // The key that ended one menu is not read again by the next.
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneOption::coSelectMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t back = 7; int32_t count = 8;);
  QEL_CO_BEGIN();
  mLeave = false;
  showOptionList();
  // The index of the last row, 3 in a game and 7 otherwise; the count is one more.
  L.back = mMode == kModeInGame ? 3 : 7;
  L.count = L.back + 1;
  // The cursor is a member, so coming back from a menu lands on the row that opened it. A position
  // the present list does not have, such as 5 in a game, becomes 0.
  if (mCursor < 0 || mCursor >= L.count) mCursor = 0;
  mHud->moveCursor(static_cast<uint32_t>(mCursor));
  setTitle(kTitles[kMenuList]);
  showMenuCursor(true);
  for (;;) {
    // The display row follows the window, whoever changed it.
    if (const int32_t windowed = qelDisplayMode().windowed != 0 ? 1 : 0; windowed != mDisplayMode) {
      mDisplayMode = windowed;
      // The list shown in a game has no display row to update.
      if (mMode != kModeInGame) mHud->setItemText(4, kDisplayTexts[mDisplayMode]);
    }
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      break;
    }
    if (isKeyTrigger(kKeyCancel)) {
      // Cancel acts like choosing the back row: with the cursor moved there, the test after the
      // loop leaves the scene.
      mCursor = L.back;
      mHud->moveCursor(static_cast<uint32_t>(mCursor));
      playSE(kCancelSound, kMenuSoundWord);
      break;
    }
    if (cApplication* app = getApplication(); app && app->updateMenuCursor(mCursor, L.count)) {
      mHud->moveCursor(static_cast<uint32_t>(mCursor));
      playSE(kCursorSound, kMenuSoundWord);
    }
    QEL_CO_YIELD();
  }
  // Row 5 gives id 6, the resolution menu; row 6 gives the deletion.
  if (mCursor == L.back) mLeave = true;
  else mMenuId = mCursor <= 5 ? mCursor + 1 : kMenuDeleteAll;
  QEL_CO_END();
}

bool cSceneOption::coSelectCommon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = 0; int32_t back = 0;);
  QEL_CO_BEGIN_ARGS(CommonArgs);
  // The last row is the way back. With a count of 3 it is row 2, and a start value other than 0 or
  // 1 puts the cursor on row 0.
  L.back = A.count - 1;
  L.choice = *A.value >= 0 && *A.value < L.back ? *A.value : 0;
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      if (L.choice == L.back) QEL_CO_RETURN();
      // Deciding on a value marks it and writes it through the caller's pointer, but the menu
      // stays open; the player may decide again before going back.
      mHud->setSelected(static_cast<uint32_t>(L.choice));
      *A.value = L.choice;
    } else if (isKeyTrigger(kKeyCancel)) {
      // Cancel closes the menu without undoing: a value decided earlier in this visit stays.
      playSE(kCancelSound, kMenuSoundWord);
      L.choice = L.back;
      mHud->moveCursor(static_cast<uint32_t>(L.choice));
      QEL_CO_RETURN();
    } else if (cApplication* app = getApplication(); app && app->updateMenuCursor(L.choice, A.count)) {
      mHud->moveCursor(static_cast<uint32_t>(L.choice));
      playSE(kCursorSound, kMenuSoundWord);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The four value menus: the items, the cursor and the mark on the value,
// the choice on a copy, stored when the menu returns.
bool cSceneOption::coSelectValue(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t value = 0;);
  QEL_CO_BEGIN_ARGS(ValueArgs);
  // The array's address also tells the menus apart further down, so callers must pass the arrays
  // defined above and not copies of them.
  mHud->setItems(static_cast<const Item*>(A.items), static_cast<uint32_t>(A.count));
  if (A.title) setTitle(A.title);
  L.value = *A.field;
  {
    // A stored value without a row (a damaged byte) marks the row it counts as.
    const int32_t row = A.items == kResolutionItems ? screenSizeRow(L.value) : (L.value >= 0 && L.value < A.count - 1 ? L.value : 0);
    // The corrected row replaces the value itself. In a menu of 3 items a stored 9 becomes 0, and
    // this is written to the field on return even if the player decides nothing.
    L.value = row;
    mHud->moveCursor(static_cast<uint32_t>(row));
    mHud->setSelected(static_cast<uint32_t>(row));
  }
  if (A.items == kDecideItems) {
    mHud->setItemText(0, "CONFIRM_TYPE_A_TXT");
    mHud->setItemText(1, "CONFIRM_TYPE_B_TXT");
  }
  // The pointer to L.value stays good while the called menu runs, because L lasts across the
  // yields of this coroutine.
  QEL_CO_CALL_ARGS(coSelectCommon, new CommonArgs(&L.value, A.count));
  *A.field = L.value;
  // Without this coSelect would open the same menu again.
  mMenuId = kMenuList;
  QEL_CO_END();
}

bool cSceneOption::coSelectDecideBtn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The null title leaves the list's title standing.
  QEL_CO_CALL_ARGS(coSelectValue, new ValueArgs(kDecideItems, 3, &mDecideType, nullptr));
  QEL_CO_END();
}

bool cSceneOption::coSelectLanguage(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only the member changes here; the application is given the language in applySettings.
  QEL_CO_CALL_ARGS(coSelectValue, new ValueArgs(kLanguageItems, 3, &mLanguage, "MENU_LANGUAGE"));
  QEL_CO_END();
}

bool cSceneOption::coSelectScreenSize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coSelectValue, new ValueArgs(kResolutionItems, 5, &mScreenSize, "MENU_RESOLUTION"));
  QEL_CO_END();
}

bool cSceneOption::coSelectDisplayMode(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coSelectValue, new ValueArgs(kDisplayItems, 3, &mDisplayMode, "MENU_DISPLAY_MODE"));
  {
    // Applied at once, at the stored size, not one chosen in this visit.
    cApplication* app = getApplication();
    // Reached on each return from the menu, even when the mode is unchanged. If the player first
    // picks size row 2 and then windowed mode, the window opens at the old size and takes row 2 in
    // applySettings.
    putSetting(app, cDataManager::kSetWindowed, static_cast<uint8_t>(mDisplayMode));
    if (app) app->requestWindowMode(mDisplayMode == 1, screenSizeRow(setting(app, cDataManager::kSetWindowSize)));
  }
  QEL_CO_END();
}

// ---- Deleting all save data ----

void cSceneOption::openPopup(int32_t style, const char* label) {
  // Any earlier popup goes first, so the scene holds one at most and the label is empty if the new
  // one cannot be made.
  dropPopup();
  mPopup = makePopup(*this, style, label, 0);
  if (mPopup) mPopupLabel = label;
}

// False without a popup, which lets the loops that wait on an action end instead of hanging.
bool cSceneOption::popupIs(const char* action) const { return mPopup && mPopup->isAction(action); }

void cSceneOption::dropPopup() {
  killPopup(mPopup);
  mPopupLabel = "";
}

bool cSceneOption::coDeleteSaveConfirm(QEL_CO_PARAMS) {
  // The deletion needs choice 1 twice, once for each question. If no popup can be made, the waits
  // fall through, the choice stays at -1 and nothing is deleted.
  QEL_CO_LOCALS(int32_t choice = -1; bool confirmed = false;);
  QEL_CO_BEGIN();
  // The menu's cursor is hidden while the popup takes the input and shown again at the end.
  showMenuCursor(false);
  openPopup(0, "SAVE_DELETE_ALL_MSG");
  while (popupIs("coOpen")) QEL_CO_YIELD();
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  if (L.choice == 1 && mPopup) {
    mPopupLabel = "SAVE_DELETE_ALL_MSG2";
    mPopup->nextText("SAVE_DELETE_ALL_MSG2");
    while (popupIs("coWait")) QEL_CO_YIELD();
    // Cleared so that the 1 given to the first question does not stand as the answer to the
    // second.
    L.choice = -1;
    while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
    L.confirmed = L.choice == 1;
  }
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  // The question popup has closed by now; a new one of another style carries the progress and the
  // result.
  if (L.confirmed) {
    openPopup(1, "SAVE_DELETING");
    while (popupIs("coOpen")) QEL_CO_YIELD();
    // Ends only after the write, and coSave keeps the message up for its minimum time.
    QEL_CO_CALL(coDeleteSave);
    // "Deleted" only when the file holds the deletion.
    if (mLastSaveStatus == cTaskBackup::kOk) {
      mPopupLabel = "SAVE_DELETED";
      if (mPopup) mPopup->nextText("SAVE_DELETED");
      playSE(kDeletedSound, kResultSoundWord);
    } else {
      mPopupLabel = "SAVE_FAILED";
      if (mPopup) mPopup->nextText("SAVE_FAILED");
    }
    while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
    if (mPopup) mPopup->close();
    while (popupIs("coClose")) QEL_CO_YIELD();
  }
  dropPopup();
  mMenuId = kMenuList;
  showMenuCursor(true);
  QEL_CO_END();
}

bool cSceneOption::coDeleteSave(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // These locals have a block of their own because the coroutine is left and entered again at
    // the call below; a value needed after a yield has to live in L or in a member.
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    cDataManager* data = app ? app->getDataManager() : nullptr;
    if (game) {
      game->initSystemData(app);
      if (data) game->storeSaveData(*data, -1);
    }
    if (data) {
      // Zeroed after storeSaveData, so that anything it put into these two blocks is wiped as
      // well.
      for (int32_t block : {cDataManager::kSystemFlags, cDataManager::kSystemReserved}) {
        const cSaveBlock b = data->systemBlock(block);
        if (b) std::memset(b.data, 0, b.size);
      }
      for (int32_t slot = 0; slot < cDataManager::kSlotCount; ++slot) data->clearSlot(slot);
    }
  }
  // One write covers the system part, the two blocks and all the slots.
  QEL_CO_CALL(coSave);
  QEL_CO_END();
}

// ---- The controller menu ----

void cSceneOption::initButtonLabels() {
  static constexpr const char* kLabels[8] = {"CONTROLS_BTN_A", "CONTROLS_BTN_B", "CONTROLS_BTN_X",
                                             "CONTROLS_BTN_Y", "CONTROLS_BTN_L", "CONTROLS_BTN_R",
                                             "CONTROLS_BTN_ZL", "CONTROLS_BTN_ZR"};
  mButtonLabels.clear();
  // The keys are the button numbers 4 to 11, the same numbers mButtons holds and coKeyConfigInput
  // produces.
  for (int32_t i = 0; i < 8; ++i) mButtonLabels[4 + i] = kLabels[i];
}

void cSceneOption::updateButtonLabels() {
  if (!mHud) return;
  // A button without a label leaves its row's text as it was.
  for (int32_t i = 0; i < kActions; ++i)
    if (auto it = mButtonLabels.find(mButtons[i]); it != mButtonLabels.end())
      mHud->setItemText(static_cast<uint32_t>(i), it->second);
}

void cSceneOption::resetButtonAssign() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  // The game manager's own assignment is reset at once and then copied back, unlike a picked
  // button, which waits for applySettings.
  game->resetAssignment();
  for (int32_t i = 0; i < kActions; ++i) mButtons[i] = game->mAssignment[i];
}

bool cSceneOption::coSelectKeyConfig(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t cursor = 0;);
  QEL_CO_BEGIN();
  L.cursor = 0;
  mHud->setItems(kControllerItems, 10);
  mHud->moveCursor(0);
  setTitle("MENU_CONTROLLER_SETTING");
  updateButtonLabels();
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      if (L.cursor == 9) break;
      if (L.cursor == 8) {
        resetButtonAssign();
        updateButtonLabels();
      } else {
        // The called step leaves the row's text empty, and a swap may have changed another row, so
        // all rows are written again afterwards.
        QEL_CO_CALL_ARGS(coKeyConfigInput, new RowArgs(L.cursor));
        updateButtonLabels();
      }
    } else if (isKeyTrigger(kKeyCancel)) {
      // Shows the cursor on the back row before closing; the buttons changed in this visit are
      // kept.
      L.cursor = 9;
      mHud->moveCursor(9);
      playSE(kCancelSound, kMenuSoundWord);
      break;
    } else if (cApplication* app = getApplication(); app && app->updateMenuCursor(L.cursor, 10)) {
      mHud->moveCursor(static_cast<uint32_t>(L.cursor));
      playSE(kCursorSound, kMenuSoundWord);
    }
    QEL_CO_YIELD();
  }
  mMenuId = kMenuList;
  QEL_CO_END();
}

bool cSceneOption::coKeyConfigInput(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t button = 0;);
  QEL_CO_BEGIN_ARGS(RowArgs);
  L.button = -1;
  mHud->setItemLabel(static_cast<uint32_t>(A.row), kReleaseLabel);
  mHud->setItemText(static_cast<uint32_t>(A.row), "");
  // The press of Decide that opened this step must pass first, or it could be caught as the new
  // button.
  QEL_CO_YIELD();
  while (L.button < 0) {
    // Nothing is caught while another program's window is the active one.
    if (const QelSInputEng* input = QelSInputEng::getInstance(); input && input->active)
      for (int32_t i = 0; i < 8 && L.button < 0; ++i)
        if (isKeyTrigger(kButtonKeys[i])) L.button = 4 + i;
    // Also runs after a button is caught, so the menu does not read the same press as Decide or
    // Cancel. Example of the numbering: logical key 16 is entry 4 of kButtonKeys and gives button
    // 8.
    QEL_CO_YIELD();
  }
  {
    // If another action has the pressed button, it takes this row's old one, which keeps the eight
    // distinct. With button 4 on row 0 and 5 on row 1, pressing 5 for row 0 leaves 5 on row 0 and
    // 4 on row 1.
    const int32_t old = mButtons[A.row];
    for (int32_t i = 0; i < kActions; ++i)
      if (i != A.row && mButtons[i] == L.button) mButtons[i] = old;
    mButtons[A.row] = L.button;
  }
  mHud->setItemLabel(static_cast<uint32_t>(A.row), kControllerItems[A.row].label);
  playSE(kDecideSound, kMenuSoundWord);
  QEL_CO_END();
}

// ---- The keyboard menu ----

void cSceneOption::storeKeyboard(const int32_t* bindings) {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  // The codes are stored before the key configuration is applied. Without a game manager the
  // change stays in mKeyList only.
  game->storeKeyboardCodes(bindings);
  game->applyKeyConfig();
}

void cSceneOption::updateKeyboardRows() {
  // The 14 key rows scroll through 8 places. From the top, moving to row 10 sets the first row to
  // 3 and the cursor to place 7; going up to row 2 then sets the first row to 2 and the cursor to
  // place 0.
  if (mKeyCursor <= 13) {
    if (mKeyCursor < mKeyFirst) mKeyFirst = mKeyCursor;
    if (mKeyCursor - mKeyFirst > 7) mKeyFirst = mKeyCursor - 7;
  }
  // The reset and back rows sit at the fixed places 8 and 9, and reaching them does not scroll the
  // keys.
  mKeyVisible = mKeyCursor == kKeyboardResetRow ? 8 : mKeyCursor == kKeyboardBackRow ? 9 : mKeyCursor - mKeyFirst;
  if (!mHud) return;
  for (int32_t i = 0; i < 8 && static_cast<uint32_t>(i) < mHud->count(); ++i) {
    // With a first row of 3, place 2 shows row 5, whose key comes from slot 6.
    const int32_t row = mKeyFirst + i;
    mHud->setItemLabel(static_cast<uint32_t>(i), keyboardRowLabel(row));
    const int32_t slot = keyboardRowSlot(row);
    const char* label = slot >= 0 ? keyLabel(mKeyList.bindings[slot]) : nullptr;
    // A key without a label (none bound, or a damaged binding) shows nothing.
    mHud->setItemText(static_cast<uint32_t>(i), label ? label : "");
  }
  if (mHud->count() > 8) mHud->setItemLabel(8, "CONTROLS_RESET_CONTROL");
  if (mHud->count() > 9) mHud->setItemLabel(9, "MENU_BACK");
}

bool cSceneOption::coSelectKeyboardConfig(QEL_CO_PARAMS) {
  // Return and Escape are read directly beside the logical keys, whose bindings this menu changes.
  QEL_CO_LOCALS(cKeyConfigInput nav{kQelSlotReturn, kQelSlotEscape, kQelSlotLeft, kQelSlotRight, kQelSlotUp,
                                    kQelSlotDown};
                int32_t saved[24] = {}; int32_t result = 0; bool resetChosen = false; bool backChosen = false;
                bool leave = false;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cKeyCodeColumns columns;
    if (cDataManager* data = app ? app->getDataManager() : nullptr) columns = readKeyCodeColumns(*data);
    // The bindings as they were on entry, kept to tell at the end whether anything has changed.
    cKeyConfigInput::copyTable24(L.saved, columns.keyboard);
    mKeyList = cKeyConfigInput::KeyList{};
    cKeyConfigInput::setKeyOrder(mKeyList, kKeyboardOrder);
    cKeyConfigInput::copyBindings(mKeyList, L.saved);
  }
  mKeyCursor = mKeyFirst = mKeyVisible = 0;
  mHud->setItems(kKeyboardItems, kKeyboardShown);
  mHud->moveCursor(0);
  setTitle("MENU_KEYBORD_SETTING");
  updateKeyboardRows();
  // Takes in the keys already held, so the press that opened this menu does not count as new in
  // the loop.
  L.nav.pollKeys();
  QEL_CO_YIELD();
  while (!L.leave) {
    L.nav.pollKeys();
    if (isKeyTrigger(kKeyCancel) || L.nav.isPressed(kQelSlotEscape)) {
      L.leave = true;
      break;
    }
    if (isKeyTrigger(kKeyDecide) || L.nav.isPressed(kQelSlotReturn)) {
      L.resetChosen = L.backChosen = false;
      if (mKeyCursor == kKeyboardResetRow) {
        L.resetChosen = true;
        // The defaults are shown and put into use straight away; the file is written when the menu
        // closes, if they differ from the bindings on entry.
        cKeyConfigInput::copyBindings(mKeyList, kDefaultKeyboardCodes);
        updateKeyboardRows();
        storeKeyboard(mKeyList.bindings);
      } else if (mKeyCursor == kKeyboardBackRow) {
        L.backChosen = true;
        L.leave = true;
        break;
      } else {
        playSE(kDecideSound, kMenuSoundWord);
        // Lets the deciding key pass before the list starts to listen for the new one.
        QEL_CO_YIELD();
        // Assigning the row's key.
        mKeyList.position = mKeyCursor;
        updateKeyboardRows();
        // The screen is addressed by place, not by row: row 10 may stand at place 7.
        mHud->setItemLabel(static_cast<uint32_t>(mKeyVisible), kReleaseLabel);
        mHud->setItemText(static_cast<uint32_t>(mKeyVisible), "");
        for (;;) {
          // Asked once a frame until the list reports something other than waiting.
          L.result = cKeyConfigInput::stepKeyOrder(mKeyList);
          if (L.result != cKeyConfigInput::kListWaiting) break;
          QEL_CO_YIELD();
        }
        // Puts the row's label and key text back, whichever way the input ended.
        updateKeyboardRows();
        if (L.result == cKeyConfigInput::kListAssigned) {
          // Only an assigned key is stored; any other result just plays the cancel sound.
          storeKeyboard(mKeyList.bindings);
          playSE(kDecideSound, kMenuSoundWord);
        } else {
          playSE(kCancelSound, kMenuSoundWord);
        }
        // The key just used is not seen as pressed next frame.
        L.nav.pollKeys();
      }
    } else if (cApplication* app = getApplication(); app && app->updateMenuCursor(mKeyCursor, kKeyboardRows)) {
      // The cursor counts rows and the screen counts places, so the place is worked out here
      // before the cursor is drawn.
      updateKeyboardRows();
      mHud->moveCursor(static_cast<uint32_t>(mKeyVisible));
      playSE(kCursorSound, kMenuSoundWord);
    }
    QEL_CO_YIELD();
  }
  // Bindings that end as they began cause no write. Otherwise the file is saved here already,
  // without waiting for the save at the end of the scene.
  if (bindingsDiffer(mKeyList.bindings, L.saved)) {
    if (L.backChosen) playSE(kDecideSound, kMenuSoundWord);
    storeKeyboard(mKeyList.bindings);
    QEL_CO_CALL(coSaveData);
  }
  mMenuId = kMenuList;
  QEL_CO_END();
}
