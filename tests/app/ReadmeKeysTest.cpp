// The keys the README names are the game's. Its key tables and the keys its
// road names are read from README.md: a first start's key configuration
// holds exactly the keys of every row, on the keyboard and on the pad; and a
// player's run from the demo save, written as the README's demo-save step
// writes it, presses each screen's keys where the README says they act and
// sees them act: the file select's and the pause sub-screen's pages, the
// take-off from pad 01, the planet map's boost and Info, F11, the quit box
// and the soft reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWnd.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cAppCloseConfirm.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudGameMenu.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"
#include "game/players/cPlSMABase.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneStageSelect.h"
#include "game/setup/cGameHooks.h"
#include "port/input/QelPortKeys.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelDemoSave.h"

namespace {

using KeySet = std::set<int32_t>;

// ---- The README's tables ----

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) out.push_back(trim(cell));
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<Table> readTables(const std::string& text) {
  std::vector<Table> tables;
  std::stringstream in(text);
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '|') {
      inTable = false;
      continue;
    }
    if (!inTable) {
      tables.push_back({cells(line), {}});
      inTable = true;
    } else if (line.rfind("|---", 0) != 0) {
      tables.back().rows.push_back(cells(line));
    }
  }
  return tables;
}

std::string readme() {
  std::ifstream in(QEL_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const Table* findTable(const std::vector<Table>& tables, const std::vector<std::string>& header) {
  for (const Table& t : tables)
    if (t.header == header) return &t;
  return nullptr;
}

// A row's label: its text before any explanation in brackets.
std::string label(const std::string& cell) { return trim(cell.substr(0, cell.find(" ("))); }

// ---- Key names as the README writes them ----

// Keyboard codes of the input engine: 1-26 A-Z, 27 Return, 28-31 the
// arrows, 36 Escape, 47 F11, 69 Space.
const std::map<std::string, KeySet> kKeyboardNames = [] {
  std::map<std::string, KeySet> names = {{"Return", {27}}, {"Left", {28}}, {"Right", {29}}, {"Up", {30}},
                                         {"Down", {31}},   {"Escape", {36}}, {"F11", {47}}, {"Space", {69}},
                                         {"the arrow keys", {28, 29, 30, 31}}, {"none", {}}};
  for (char c = 'A'; c <= 'Z'; ++c) names[std::string(1, c)] = {c - 'A' + 1};
  return names;
}();
// Pad codes of SDL's game-controller layout as the pad layer reports it:
// buttons 0 A, 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 6 Back, 7 Start, 8 and
// 9 the stick presses; 32-35 the left stick, 36 and 37 the triggers, 44-47
// the D-pad.
const std::map<std::string, KeySet> kPadNames = {
    {"A", {0}}, {"B", {1}}, {"X", {2}}, {"Y", {3}}, {"left shoulder", {4}}, {"right shoulder", {5}},
    {"Back", {6}}, {"Start", {7}}, {"left stick press", {8}}, {"right stick press", {9}},
    {"left trigger", {36}}, {"right trigger", {37}}, {"left stick", {32, 33, 34, 35}},
    {"D-pad", {44, 45, 46, 47}}, {"none", {}}};

// The keys of a cell ("W A S D or the arrow keys", "Q, K, Y and P") in the
// order written, each name's codes as a set; a name the table lacks fails.
std::vector<KeySet> parseKeys(const std::string& cell, const std::map<std::string, KeySet>& names) {
  std::string text = cell;
  for (const char* joint : {", ", " or ", " and "})
    for (size_t at; (at = text.find(joint)) != std::string::npos;) text.replace(at, std::string(joint).size(), "|");
  std::vector<KeySet> keys;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '|');) {
    part = trim(part);
    if (auto it = names.find(part); it != names.end()) {
      keys.push_back(it->second);
      continue;
    }
    std::stringstream words(part);
    for (std::string word; words >> word;) {
      auto it = names.find(word);
      if (it == names.end()) {
        ADD_FAILURE() << "the README names a key \"" << word << "\" (in \"" << cell << "\") that no test knows";
        continue;
      }
      keys.push_back(it->second);
    }
  }
  return keys;
}

KeySet joined(const std::vector<KeySet>& keys) {
  KeySet all;
  for (const KeySet& k : keys) all.insert(k.begin(), k.end());
  return all;
}

// ---- What each row means ----

enum class Kind {
  kSame,        // every logical key of the row answers to exactly these keys
  kDirections,  // the four directions together answer to these keys
  kChord,       // held together: each logical key answers to one of them
  kNoKey,       // the window's own keys, no logical key
};
struct Meaning {
  std::vector<int32_t> keys;
  Kind kind = Kind::kSame;
};
const std::map<std::string, Meaning> kMeanings = {
    {"Move", {{kKeyMultiLeft, kKeyMultiRight, kKeyMultiUp, kKeyMultiDown}, Kind::kDirections}},
    {"Jump", {{kKeyJump}}},
    {"Attack 1", {{kKeyAttack1}}},
    {"Attack 2", {{kKeyAttack2}}},
    {"Ride", {{kKeyRide}}},
    {"Weapon change", {{kKeyWepChange}}},
    {"Rotation fix", {{kKeyRotFix}}},
    {"Shortcut 1", {{kKeyShortCut1}}},
    {"Shortcut 2", {{kKeyShortCut2}}},
    {"Shortcut 3", {{kKeyShortCut3}}},
    {"Decide", {{kKeyDecide}}},
    {"Cancel", {{kKeyCancel}}},
    {"Start", {{kKeyMenu, kKeyStart}}},
    {"Select", {{kKeySelect}}},
    // The screens' own: the vehicle's escape, the ship's boost, the planet
    // map's Info, the pages, the soft reset's four.
    {"Take off", {{kKeyBtnY}}},
    {"Call the tank", {{kKeyBtnY}}},
    {"Boost", {{kKeyCancel}}},
    {"Info", {{kKeyBtnX}}},
    {"Page before", {{kKeyBtnL}}},
    {"Next page", {{kKeyBtnR}}},
    {"Soft reset", {{kKeyBtnL, kKeyBtnR, kKeyStart, kKeySelect}, Kind::kChord}},
    {"Window or full screen", {{}, Kind::kNoKey}},
    {"Choose YES or NO", {{}, Kind::kNoKey}},
    {"Answer", {{}, Kind::kNoKey}},
};
// The screens' keys a player cannot do without: the README must name them.
const char* const kRequiredScreenKeys[] = {"Take off", "Info", "Page before", "Next page", "Soft reset",
                                           "Window or full screen"};

struct Row {
  std::string label;
  std::string keyboardCell;
  std::vector<KeySet> keyboard;
  std::vector<KeySet> pad;
  Meaning meaning;
};

struct Readme {
  std::vector<Row> actions;  // the key table
  std::vector<Row> screens;  // the screens' own keys
  const Row* find(const std::string& name) const {
    for (const auto* rows : {&actions, &screens})
      for (const Row& r : *rows)
        if (r.label == name) return &r;
    return nullptr;
  }
  // The first key a row names, as a virtual key.
  int key(const std::string& name, size_t index = 0) const;
};

Readme parseReadme() {
  Readme out;
  const std::vector<Table> tables = readTables(readme());
  const Table* actions = findTable(tables, {"Action", "Keyboard", "Pad"});
  const Table* screens = findTable(tables, {"Where", "What", "Keyboard", "Pad"});
  EXPECT_NE(actions, nullptr) << "the README has no key table (Action | Keyboard | Pad)";
  EXPECT_NE(screens, nullptr) << "the README has no table of the screens' keys (Where | What | Keyboard | Pad)";
  auto take = [](const Table* table, size_t labelColumn, std::vector<Row>& rows) {
    if (!table) return;
    for (const auto& cell : table->rows) {
      if (cell.size() != table->header.size()) {
        ADD_FAILURE() << "a README key row has " << cell.size() << " cells: " << cell[0];
        continue;
      }
      Row row;
      row.label = label(cell[labelColumn]);
      const auto meaning = kMeanings.find(row.label);
      if (meaning == kMeanings.end()) {
        ADD_FAILURE() << "the README names keys for \"" << row.label << "\", which no test presses";
        continue;
      }
      row.meaning = meaning->second;
      row.keyboardCell = cell[labelColumn + 1];
      row.keyboard = parseKeys(cell[labelColumn + 1], kKeyboardNames);
      row.pad = parseKeys(cell[labelColumn + 2], kPadNames);
      rows.push_back(row);
    }
  };
  take(actions, 0, out.actions);
  take(screens, 1, out.screens);
  return out;
}

int Readme::key(const std::string& name, size_t index) const {
  const Row* row = find(name);
  if (row == nullptr || index >= row->keyboard.size() || row->keyboard[index].size() != 1) {
    ADD_FAILURE() << "the README gives no single key " << index << " for \"" << name << "\"";
    return 0;
  }
  return keyboardSlotVirtualKey(*row->keyboard[index].begin());
}

// ---- The game ----

std::string sceneOnTop() {
  cApplication* app = getCurrentApplication();
  cScene* top = app && app->getSceneManager() ? app->getSceneManager()->topScene() : nullptr;
  return top ? top->getDTI()->getName() : "";
}

// The codes a logical key answers to on one configuration (a pad's code 0 is
// its button A, a keyboard's is none).
KeySet codesOf(const cKeyConfig& config, int32_t key) {
  KeySet codes;
  for (int32_t i = 0; i < config.mCount[key] && i < kKeyCodesPerKey; ++i)
    if (config.isPad() || config.mCodes[key][i] != 0) codes.insert(config.mCodes[key][i]);
  return codes;
}

std::string names(const KeySet& codes) {
  std::string s;
  for (int32_t c : codes) s += (s.empty() ? "" : " ") + std::to_string(c);
  return "{" + s + "}";
}

void checkRow(const Row& row, const cKeyConfig& config, const std::vector<KeySet>& named, const char* device) {
  SCOPED_TRACE(row.label + " on the " + device);
  const KeySet all = joined(named);
  const Meaning& m = row.meaning;
  if (m.kind == Kind::kNoKey) return;
  KeySet held;
  for (int32_t key : m.keys) {
    const KeySet codes = codesOf(config, key);
    held.insert(codes.begin(), codes.end());
    if (m.kind == Kind::kSame)
      EXPECT_EQ(names(codes), names(all)) << kLogicalKeyNames[key] << " answers to other keys than the README's";
    if (m.kind == Kind::kDirections) EXPECT_FALSE(codes.empty() && !all.empty()) << kLogicalKeyNames[key];
    if (m.kind == Kind::kChord) {
      bool one = false;
      for (int32_t c : codes) one |= all.count(c) != 0;
      EXPECT_TRUE(one) << "none of the README's keys is " << kLogicalKeyNames[key];
    }
  }
  if (m.kind != Kind::kSame) EXPECT_TRUE(std::includes(held.begin(), held.end(), all.begin(), all.end()))
      << "the README names " << names(all) << ", the game's keys are " << names(held);
  if (m.kind == Kind::kDirections) EXPECT_EQ(names(held), names(all));
}

QelTestEngineSetup programSetup(const char* name, std::function<void()> hooks) {
  QelTestEngineSetup setup;
  setup.name = name;
  setup.writeData = [](const std::string& folder, std::string* error) {
    return qelWriteSharedData("demo", &qeldemo::writeDemoData, folder, error);
  };
  setup.installHooks = std::move(hooks);
  // Keys are checked by what the game does, never by its pictures.
  setup.pixels = false;
  setup.drawScene = false;
  setup.listen = false;
  return setup;
}

// A key pressed for one frame, then let go for one.
void tap(QelTestEngine& engine, int vk) {
  engine.keyDown(vk);
  engine.stepFrames(1);
  engine.keyUp(vk);
  engine.stepFrames(1);
}

// Taps the key until `acted` holds within the frames after a tap, a few
// times at most: a screen that is still opening takes no key, and a key the
// screen does not use never acts.
::testing::AssertionResult tapUntil(QelTestEngine& engine, int vk, const std::function<bool()>& acted,
                                    const std::string& what, int tries = 8, uint32_t frames = 40) {
  for (int i = 0; i < tries && engine.running(); ++i) {
    tap(engine, vk);
    if (engine.runUntil(acted, frames, what.c_str())) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "key " << vk << " never did: " << what;
}

TEST(ReadmeKeys, TheKeyTablesAreTheKeysOfANewSaveFile) {
  const Readme doc = parseReadme();
  for (const char* name : kRequiredScreenKeys)
    EXPECT_NE(doc.find(name), nullptr) << "the README names no key for " << name;
  QelTestEngine engine(programSetup("readme-first-start", &installGameHooks));
  ASSERT_TRUE(engine.start());
  // A first start: the controller settings, which Escape skips on the
  // keyboard as the README says, then the logos.
  ASSERT_TRUE(engine.runUntil([] { return sceneOnTop() == "cSceneCalibration"; }, 300, "the controller settings"));
  ASSERT_TRUE(
      tapUntil(engine, qelvk::kEscape, [] { return sceneOnTop() == "cSceneLogo"; }, "skip the controller settings"));
  const cKeyConfigSet& config = getCurrentApplication()->mKeyConfig;
  for (const auto* rows : {&doc.actions, &doc.screens})
    for (const Row& row : *rows) {
      checkRow(row, config.mKeyboard, row.keyboard, "keyboard");
      checkRow(row, config.mPad, row.pad, "pad");
    }
}

// Every key the road's table names ("Take off (I)") is the key its row in
// the key tables gives.
TEST(ReadmeKeys, TheRoadNamesTheKeysOfTheKeyTables) {
  const Readme doc = parseReadme();
  const std::vector<Table> tables = readTables(readme());
  const Table* road = findTable(tables, {"Where", "What to do there", "Key"});
  ASSERT_NE(road, nullptr) << "the README has no road table (Where | What to do there | Key)";
  const std::regex item(R"(\s*([^,()]+?)\s*\(([^)]*)\)\s*,?)");
  for (const auto& cell : road->rows) {
    ASSERT_EQ(cell.size(), 3u);
    SCOPED_TRACE(cell[0]);
    std::string rest = cell[2];
    int items = 0;
    for (std::smatch m; std::regex_search(rest, m, item) && m.position(0) == 0; rest = m.suffix()) {
      ++items;
      const Row* row = doc.find(m[1]);
      if (row == nullptr) {
        ADD_FAILURE() << "the road names \"" << m[1] << "\", which the key tables do not";
        continue;
      }
      EXPECT_EQ(joined(parseKeys(m[2], kKeyboardNames)), joined(row->keyboard))
          << "the road gives " << m[1] << " as \"" << m[2] << "\", the key table as \"" << row->keyboardCell << "\"";
    }
    EXPECT_GT(items, 0) << "no key";
    EXPECT_EQ(trim(rest), "") << "the road's keys are written as Action (keys), Action (keys)";
  }
}

// ---- A player's run from the demo save ----

cHudWorkPauseMenuBase* pauseMenu() {
  cSceneStage* stage = cSceneStage::dtiCast(::getCurrentScene());
  QelSceneTaskRoot* layer = stage ? stage->context().layerTask(cSceneStage::kPauseScreenLayer) : nullptr;
  if (!layer) return nullptr;
  for (const auto& child : layer->getChildren())
    if (auto* host = cHudGameMenu::castFrom(child.get())) return host->pauseMenu();
  return nullptr;
}

// The stage's pad 01, where the tank takes off and lands.
cGmkWork17_01* padOne() {
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts ? contexts->current() : nullptr;
  if (!context) return nullptr;
  for (int32_t layer = 0; layer < 32; ++layer)
    for (const auto& child : context->layerTask(layer)->getChildren())
      if (cGmkWork17_01* pad = cGmkWork17_01::dtiCast(child.get())) return pad;
  return nullptr;
}

float playerX() {
  QelVec3 at;
  if (cPlWork* player = getPlayer()) player->getPosition(at);
  return at.x;
}

// The README's key for one direction of Move: the one of its Move keys
// that the game gives that direction first.
int moveKey(const Readme& doc, int32_t direction) {
  const Row* move = doc.find("Move");
  const int32_t code = getCurrentApplication()->mKeyConfig.mKeyboard.mCodes[direction][0];
  if (!move || !joined(move->keyboard).count(code)) {
    ADD_FAILURE() << "the README's Move keys lack the game's " << kLogicalKeyNames[direction];
    return 0;
  }
  return keyboardSlotVirtualKey(code);
}

bool inTank() { return dynamic_cast<cPlSMABase*>(getPlayer()) != nullptr; }

// Holds the key until `reached` holds, at most `frames` frames.
::testing::AssertionResult holdUntil(QelTestEngine& engine, int vk, const std::function<bool()>& reached,
                                     uint32_t frames, const char* what) {
  engine.keyDown(vk);
  ::testing::AssertionResult done = engine.runUntil(reached, frames, what);
  engine.keyUp(vk);
  engine.stepFrames(1);
  return done;
}

cSceneFileSelect* fileSelect() {
  cApplication* app = getCurrentApplication();
  cScene* top = app && app->getSceneManager() ? app->getSceneManager()->topScene() : nullptr;
  auto* select = dynamic_cast<cSceneFileSelect*>(top);
  return select && select->mHud && select->mStep == cSceneFileSelect::kStepSelect ? select : nullptr;
}

// The file select's page shows a file in each of its nine rows.
bool pageShowsFiles(uint32_t firstSlot) {
  cSceneFileSelect* select = fileSelect();
  if (!select || select->mHud->mFirstSlot != firstSlot) return false;
  for (uint32_t row = 0; row < 9; ++row) {
    const auto* slot = select->mHud->row(row);
    if (!slot || !slot->marker() || slot->marker()->mParams.mVisible != 0) return false;
  }
  return true;
}

std::string focusedButton() {
  const QelSWndEng* wnd = QelSWndEng::getInstance();
  const QelWnd* focus = wnd ? wnd->focusWindow() : nullptr;
  if (!focus) return "";
  QelString name = focus->mName;
  return name.c_str();
}

// The README's keys for the quit box: closing the window opens it, its
// choosing keys reach YES and NO, its answer key answers the one chosen.
void answerQuitBox(QelTestEngine& engine, const Readme& doc, const char* answer) {
  engine.requestClose();
  ASSERT_TRUE(engine.runUntil([] { return cAppCloseConfirm::isOpen(); }, 5, "closing the window opens the quit box"));
  EXPECT_EQ(focusedButton(), "No");
  const Row* choose = doc.find("Choose YES or NO");
  ASSERT_NE(choose, nullptr);
  std::set<std::string> reached;
  for (size_t i = 0; i < choose->keyboard.size(); ++i) {
    tap(engine, doc.key("Choose YES or NO", i));
    reached.insert(focusedButton());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"Yes", "No"})) << "the README's choosing keys";
  for (size_t i = 0; focusedButton() != answer && i < choose->keyboard.size(); ++i)
    tap(engine, doc.key("Choose YES or NO", i));
  ASSERT_EQ(focusedButton(), answer);
  tap(engine, doc.key("Answer"));
}

TEST(ReadmeKeys, FromTheDemoSaveEveryScreensKeysActWhereTheReadmeSaysTheyDo) {
  const Readme doc = parseReadme();
  ASSERT_FALSE(doc.screens.empty());
  std::string message;
  QelTestEngine engine(programSetup("readme-screens", [&message] {
    installGameHooks();
    // As `scripts/play --demo-save` writes it, into the save folder the game reads.
    EXPECT_EQ(qelsave::installDemoSave(qelWritableDataFolder(), message), qelsave::DemoSaveResult::kWritten)
        << message;
  }));
  ASSERT_TRUE(engine.start());
  std::set<std::string> acted;
  const int decide = doc.key("Decide");

  // The controller settings are done: the logos, the opening and the title,
  // each passed with Decide, and Game Start opens the file select.
  std::set<std::string> shown;
  for (uint32_t f = 0; f < 1500 && sceneOnTop() != "cSceneFileSelect"; ++f) {
    shown.insert(sceneOnTop());
    if (f % 30 == 29) tap(engine, decide);
    else engine.stepFrames(1);
  }
  EXPECT_EQ(shown.count("cSceneCalibration"), 0u) << "the demo save's controller settings are done";
  ASSERT_TRUE(engine.runUntil([] { return fileSelect() != nullptr; }, 300, "Decide reaches the file select"));
  EXPECT_EQ(getCurrentApplication()->getLanguage(), cApplication::kLanguageEnglish) << "no locale: English";
  EXPECT_TRUE(pageShowsFiles(0)) << "the first page's nine files";

  // The page keys, each of them: the second page, back, and again.
  auto onPage = [](uint32_t first) { return [first] { return pageShowsFiles(first); }; };
  const Row* next = doc.find("Next page");
  ASSERT_NE(next, nullptr);
  for (size_t i = 0; i < next->keyboard.size(); ++i) {
    EXPECT_TRUE(tapUntil(engine, doc.key("Next page", i), onPage(9), "the file select's second page"));
    if (i + 1 < next->keyboard.size())
      EXPECT_TRUE(tapUntil(engine, doc.key("Page before"), onPage(0), "the file select's first page"));
  }
  acted.insert("file select pages");

  // File 10 heads the second page: the tank on area A's pad 01 after its boss.
  ASSERT_TRUE(tapUntil(engine, decide, [] { return !fileSelect() || !fileSelect()->mPopupLabel.empty(); },
                       "File 10's question"));
  ASSERT_TRUE(tapUntil(engine, decide, [] { return cSceneStage::dtiCast(::getCurrentScene()) != nullptr; },
                       "File 10 resumes", 2, 900));

  // Start opens the pause sub-screen; its page keys slide it, Start closes it.
  auto settled = [](int32_t page) {
    return [page] {
      cHudWorkPauseMenuBase* menu = pauseMenu();
      return menu && menu->mPage == page;
    };
  };
  ASSERT_TRUE(tapUntil(engine, doc.key("Start"), [] { return pauseMenu() != nullptr; }, "the pause sub-screen",
                       20, 60));
  ASSERT_EQ(pauseMenu()->mPage, 1) << "the tank's page";
  for (size_t i = 0; i < next->keyboard.size(); ++i) {
    EXPECT_TRUE(tapUntil(engine, doc.key("Page before"), settled(0), "the pilot's page"));
    EXPECT_TRUE(tapUntil(engine, doc.key("Next page", i), settled(1), "the tank's page again"));
  }
  EXPECT_TRUE(tapUntil(engine, doc.key("Next page"), settled(2), "the area map's page"));
  acted.insert("pause pages");
  ASSERT_TRUE(tapUntil(engine, doc.key("Start"), [] {
    cSceneStage* stage = cSceneStage::dtiCast(::getCurrentScene());
    return stage && !stage->mMenuOpen;
  }, "Start closes the pause sub-screen"));

  // Off the pad to the east, out of the tank, back onto the pad on foot;
  // the pad's call brings the tank onto it, and Ride gets in again.
  ASSERT_NE(padOne(), nullptr);
  QelVec3 pad;
  padOne()->getPosition(pad);
  ASSERT_TRUE(holdUntil(engine, moveKey(doc, kKeyMultiRight), [&] { return playerX() > pad.x + 40.0f; }, 300,
                        "the tank drives east off the pad"));
  ASSERT_TRUE(tapUntil(engine, doc.key("Ride"), [] { return getPlayer() && !inTank(); }, "the pilot gets out"));
  ASSERT_TRUE(holdUntil(engine, moveKey(doc, kKeyMultiLeft), [] { return padOne() && padOne()->mActive != 0; }, 300,
                        "the pilot walks back onto the pad, whose call comes up"));
  ASSERT_TRUE(tapUntil(engine, doc.key("Call the tank"), [&] {
    QelVec3 parked;
    getGameManager()->getParkedVehiclePos(parked);
    return parked.x == pad.x;
  }, "the tank comes onto the pad", 4, 120));
  acted.insert("Call the tank");
  ASSERT_TRUE(tapUntil(engine, doc.key("Ride"), &inTank, "the pilot gets in on the pad"));

  // Take off from pad 01.
  ASSERT_TRUE(tapUntil(engine, doc.key("Take off"), [] {
    auto* tank = dynamic_cast<cPlSMABase*>(getPlayer());
    return cSceneStageSelect::current() || (tank && (tank->mStateFlags & cPlSMABase::kStateEscape));
  }, "the tank takes off"));
  acted.insert("Take off");
  ASSERT_TRUE(engine.runUntil([] {
    cSceneStageSelect* map = cSceneStageSelect::current();
    return map && map->ship() && map->mSelectKind != cSceneStageSelect::kNothing;
  }, 1500, "the planet map, the ship over planet A"));

  // Boost while held.
  const Row* boost = doc.find("Boost");
  if (boost) {
    for (size_t i = 0; i < boost->keyboard.size(); ++i) {
      const int vk = doc.key("Boost", i);
      engine.keyDown(vk);
      // The map takes no keys while it shows its arrival.
      EXPECT_TRUE(engine.runUntil([] { return cSceneStageSelect::current()->ship()->mBoost == 1; }, 600, "boost"));
      engine.keyUp(vk);
      EXPECT_TRUE(engine.runUntil([] { return cSceneStageSelect::current()->ship()->mBoost == 0; }, 5, "no boost"));
    }
    acted.insert("Boost");
  }

  // Info opens the panel and closes it again.
  const Row* info = doc.find("Info");
  ASSERT_NE(info, nullptr);
  for (size_t i = 0; i < info->keyboard.size(); ++i) {
    EXPECT_TRUE(tapUntil(engine, doc.key("Info", i), [] { return cSceneStageSelect::current()->mInfoOpen; },
                         "the Info panel opens"));
    EXPECT_TRUE(tapUntil(engine, doc.key("Info", i), [] { return !cSceneStageSelect::current()->mInfoOpen; },
                         "the Info panel closes"));
  }
  acted.insert("Info");

  // F11 switches to full screen and back.
  const uint8_t windowed = qelDisplayMode().windowed;
  EXPECT_TRUE(tapUntil(engine, doc.key("Window or full screen"), [&] { return qelDisplayMode().windowed != windowed; },
                       "full screen"));
  EXPECT_TRUE(tapUntil(engine, doc.key("Window or full screen"), [&] { return qelDisplayMode().windowed == windowed; },
                       "the window again"));
  acted.insert("Window or full screen");

  // Closing the window asks; NO goes back to the map.
  answerQuitBox(engine, doc, "No");
  EXPECT_TRUE(engine.runUntil([] { return !cAppCloseConfirm::isOpen(); }, 5, "NO closes the quit box"));
  engine.stepFrames(30);
  EXPECT_TRUE(engine.running());
  EXPECT_NE(cSceneStageSelect::current(), nullptr) << "NO went back to the planet map";

  // The soft reset: the four held together go back to the start.
  const Row* reset = doc.find("Soft reset");
  ASSERT_NE(reset, nullptr);
  for (size_t i = 0; i < reset->keyboard.size(); ++i) engine.keyDown(doc.key("Soft reset", i));
  EXPECT_TRUE(engine.runUntil([] { return cSceneStageSelect::current() == nullptr && sceneOnTop() == "cSceneLogo"; },
                              300, "the soft reset's logos"));
  engine.releaseKeys();
  acted.insert("Soft reset");

  // YES ends the program.
  answerQuitBox(engine, doc, "Yes");
  EXPECT_LT(engine.stepFrames(30), 30u) << "YES ends the program";
  acted.insert("Choose YES or NO");
  acted.insert("Answer");

  for (const Row& row : doc.screens) {
    const bool pages = row.label == "Page before" || row.label == "Next page";
    EXPECT_TRUE(pages ? acted.count("file select pages") && acted.count("pause pages") : acted.count(row.label) != 0)
        << row.label << " was never pressed where the README says it acts";
  }
}

}  // namespace
