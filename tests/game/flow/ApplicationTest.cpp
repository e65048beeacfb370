// The game as the engine starts it: the bootstrap's application with its
// main view and scene manager, the soft reset, the idle mouse cursor, the
// language, the window requests, the menu cursor and the quit confirmation.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndButton.h"
#include "engine/graphics/wnd/QelWndFrame.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cAppCloseConfirm.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/gimmicks/cGnrtResData.h"
#include "game/setup/cGameHooks.h"
#include "port/input/QelPortKeys.h"
#include "port/store/QelPortStore.h"
#include "port/window/QelPortWindow.h"
#include "tests/game/support/GameTestEnv.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestWindow.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

// Counts from the code of A, so it works for capital letters only: kVk('C') is kA + 2.
constexpr int kVk(char c) { return qelvk::kA + (c - 'A'); }
// The keyboard's codes: BtnL Q, BtnR E (fixed), Start P; Select is I by the
// built-in codes and Y once the boot applied the save file's columns, Jump C
// or Space: the tests hold both.
constexpr int kVkBtnL = kVk('Q'), kVkBtnR = kVk('E'), kVkStart = kVk('P');
constexpr int kVkSelect[2] = {kVk('I'), kVk('Y')};
constexpr int kVkJump[2] = {kVk('C'), qelvk::kSpace};

// A store client that reports a game language.
struct LanguageStore : QelStoreBackend, QelStoreApps {
  // Keeps the pointer without copying the text, so the string has to outlive the store. The tests
  // pass literals.
  explicit LanguageStore(const char* language) : language(language) {}
  bool init() override { return true; }
  void shutdown() override {}
  void runCallbacks() override {}
  // No user statistics are offered. The object serves as its own apps interface, which is all the
  // language query needs.
  QelStoreUserStats* userStats() override { return nullptr; }
  QelStoreApps* apps() override { return this; }
  const char* getCurrentGameLanguage() override { return language; }
  const char* language;
};

class ApplicationLanguage : public GameTest {
 protected:
  // Set in the constructor because gtest runs it before SetUp, where the environment is built. The
  // language tests read the font engine's state, so it has to exist.
  ApplicationLanguage() { mExtraSingletons = {"QelSFontEng"}; }
};

TEST_F(ApplicationLanguage, TheStartLanguageComesFromTheStore) {
  struct Case {
    const char* store;
    int32_t language;
  };
  // A null store means that no client is installed. Only "japanese" gives language 0. "german"
  // gives English here, although the settings can select German.
  for (const Case c : {Case{nullptr, 1}, Case{"japanese", 0}, Case{"german", 1}, Case{"english", 1}}) {
    std::unique_ptr<LanguageStore> store;
    if (c.store) {
      store = std::make_unique<LanguageStore>(c.store);
      // The backend has to be in place before the init, which starts the store through it.
      qelStoreSetBackend(store.get());
      ASSERT_TRUE(qelStoreInit());
    }
    // The constructor picks the start language. The static query has to give the same answer, and
    // the font engine has to have been told the matching code.
    cApplication::SPtr app(new cApplication);
    EXPECT_EQ(app->getLanguage(), c.language) << (c.store ? c.store : "no store");
    EXPECT_EQ(cApplication::getSteamLanguage(), c.language) << (c.store ? c.store : "no store");
    EXPECT_STREQ(QelSFontEng::getInstance()->mLanguage.c_str(), c.language == 0 ? "ja" : "en");
    // The store is shut down and detached while the backend still exists, since the unique_ptr
    // frees it at the end of this pass.
    qelStoreShutdown();
    qelStoreSetBackend(nullptr);
  }
  // The applications made in the loop were local to it, so the fixture's own is made the current
  // one again.
  setCurrentApplication(mApp.get());
}

TEST_F(ApplicationLanguage, WithoutTheStoreTheStartLanguageIsTheSystemLocalesWhereTheGameHasIt) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    int32_t language;
  };
  // LC_ALL wins over LC_MESSAGES, and that over LANG. "C" in LC_ALL gives English although both
  // others are Japanese, while an empty LC_ALL counts as unset and lets LANG decide. Only the
  // language part matters: "ja", "ja_JP" and "ja_JP.UTF-8" are all Japanese.
  for (const Case c : {Case{nullptr, nullptr, nullptr, 1}, Case{nullptr, nullptr, "ja_JP.UTF-8", 0},
                       Case{nullptr, nullptr, "de_DE.UTF-8", 1}, Case{nullptr, "ja_JP", "en_GB", 0},
                       Case{"C", "ja_JP", "ja_JP", 1}, Case{"", nullptr, "ja", 0}}) {
    const char* values[] = {c.all, c.messages, c.lang};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Each variable is either set or removed in every case, so nothing from the host's environment
    // or the previous case shows through.
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(cApplication::getSteamLanguage(), c.language)
        << "LC_ALL " << (c.all ? c.all : "unset") << ", LC_MESSAGES " << (c.messages ? c.messages : "unset")
        << ", LANG " << (c.lang ? c.lang : "unset");
  }
  // The last case leaves LANG Japanese, which would change the start language in later tests of
  // the same process.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

TEST_F(ApplicationLanguage, ASettingOutsideTheLanguageTableIsTakenAsEnglish) {
  struct Case {
    int32_t index, language;
    const char* code;
  };
  // The table runs from 0 to 11. The first index past it, the largest byte and a negative value
  // all fall back to 1.
  const Case cases[] = {{0, 0, "ja"}, {1, 1, "en"}, {4, 4, "de"}, {11, 11, "ko"}, {12, 1, "en"}, {255, 1, "en"},
                        {-1, 1, "en"}};
  for (const Case& c : cases) {
    // Starts from Japanese each time. Otherwise an English result could be left over from the case
    // before and prove nothing about the second call.
    mApp->setLanguage(0);
    mApp->setLanguage(c.index);
    EXPECT_EQ(mApp->getLanguage(), c.language) << "settings byte " << c.index;
    EXPECT_EQ(mApp->getFallbackLanguage(), -1);
    EXPECT_STREQ(QelSFontEng::getInstance()->mLanguage.c_str(), c.code) << "settings byte " << c.index;
  }
}

TEST_F(ApplicationLanguage, FontsKnowTheGamesColourNamesAndButtonGlyphs) {
  // The colours are keyed by the hash of their name.
  const auto& colours = QelSFontEng::getInstance()->mColorNames;
  const auto orange = colours.find(hashName("orange"));
  ASSERT_NE(orange, colours.end());
  EXPECT_EQ(orange->second.g, 0.5f);
  // at() throws for a missing name, so this also checks that red is there.
  EXPECT_EQ(colours.at(hashName("red")).g, 0.0f) << "the game's red is pure";
}

TEST(ApplicationWindow, SizeIndicesOutsideTheTableGiveTheDefaultSize) {
  struct Case {
    int32_t index, w, h;
    bool known;
  };
  // The sizes in the table are whole multiples of 416 by 240: index 1 is twice that and index 3
  // four times. The default of 1248 by 720 is three times.
  for (const Case c : {Case{0, 416, 240, true}, Case{1, 832, 480, true}, Case{3, 1664, 960, true},
                       Case{7, 1248, 720, false}, Case{-1, 1248, 720, false}}) {
    int32_t w = 0, h = 0;
    // An unknown index returns false but still fills in the default, so a caller can use the size
    // without looking at the result.
    EXPECT_EQ(cApplication::windowSize(c.index, w, h), c.known) << c.index;
    EXPECT_EQ(w, c.w) << c.index;
    EXPECT_EQ(h, c.h) << c.index;
  }
}

// The program from its first frame with the game's hooks, headless and
// frame-exact. The application is the bootstrap's, kept by its main view.
class AppRun : public ::testing::Test {
 protected:
  // Starts the whole program for each test. The order matters: the display mode is reset before
  // the engine reads it, and the application exists only once the engine has started.
  void SetUp() override {
    QelTestEngineSetup setup;
    // The name includes the running test's, so each test has an engine name of its own.
    setup.name = std::string("app-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setup.controllers = false;
    setup.writeData = &qeldemo::writeResidentDemoData;
    setup.pixels = false;  // checked by state and windows, never by pictures
    // The wrapper goes in after the game's own hooks, so that installing those can't replace it.
    // It takes the place of the pre-update hook and therefore has to call preFrameHook itself, or
    // the soft reset would never be looked at.
    setup.installHooks = [] {
      installGameHooks();
      // Windows are built inside a frame; the soft reset runs first.
      qelGameHooks().preUpdateApp = [] {
        preFrameHook();
        if (sInFrame) std::exchange(sInFrame, nullptr)();
      };
    };
    // The display mode is global to the process, so a switch to full screen in one test would
    // otherwise carry over into the next.
    qelDisplayMode() = QelDisplayMode();
    engine = std::make_unique<QelTestEngine>(setup);
    ASSERT_TRUE(engine->start());
    app = getCurrentApplication();
    ASSERT_NE(app, nullptr) << "the bootstrap made the application";
    // A fixed client size keeps the window layout, and with it the points that click() aims at,
    // the same in every test.
    ASSERT_TRUE(qelTestResizeClient(*engine, 1024, 768));
  }
  void TearDown() override {
    sInFrame = nullptr;
    // Dropped before the engine, because the main view owns the application and takes it down with
    // it.
    app = nullptr;
    // The engine shuts down while the game's hooks are still installed. The defaults come back
    // only afterwards.
    engine.reset();
    qelGameHooks() = qelDefaultGameHooks();
    qelDisplayMode() = QelDisplayMode();
  }

  void inFrame(std::function<void()> f) {
    sInFrame = std::move(f);
    engine->stepFrames(1);
  }
  // Press and release each get a frame of their own. In a single frame the key would be up again
  // before the game had looked at it.
  void tap(int vk) {
    engine->keyDown(vk);
    engine->stepFrames(1);
    engine->keyUp(vk);
    engine->stepFrames(1);
  }
  // The toolkit's windows named `name`, anywhere under the root view.
  static void findWindows(QelTaskNode* node, const char* name, std::vector<QelWnd*>& out) {
    for (const auto& child : node->getChildren()) {
      // Tasks that are not windows fail the cast and are only passed through on the way down.
      if (auto* w = dynamic_cast<QelWnd*>(child.get()); w && std::string(w->mName.c_str()) == name) out.push_back(w);
      // The search goes on below a match too, so nested windows of the same name are all found.
      findWindows(child.get(), name, out);
    }
  }
  // Returns an empty list when no window has the name. The pointers are borrowed and last only as
  // long as the windows do.
  static std::vector<QelWnd*> windows(const char* name) {
    std::vector<QelWnd*> out;
    findWindows(QelSWndEng::getInstance()->rootView(), name, out);
    return out;
  }
  void click(QelWnd* w) {
    // Elements 12 and 13 of the matrix are its translation, the window's place on the screen. They
    // are read once at the start, because the click may remove the window.
    const QelMatrix& m = w->getWorldMatrix();
    const float x = m[12], y = m[13];
    // The pointer gets a frame to arrive before the button goes down, so the press finds the
    // window already under it.
    engine->mouseMove(x, y);
    engine->stepFrames(1);
    engine->mouseButton(1, true, x, y);
    engine->stepFrames(1);
    engine->mouseButton(1, false, x, y);
    engine->stepFrames(1);
  }

  static inline std::function<void()> sInFrame;
  std::unique_ptr<QelTestEngine> engine;
  // Borrowed: the main view keeps the application alive.
  cApplication* app = nullptr;
};

TEST_F(AppRun, TheBootstrapBuildsTheMainViewWithItsSceneManagerAndTheDefaults) {
  engine->stepFrames(3);
  // The frames before this would have exposed an application that nothing holds on to.
  ASSERT_EQ(getCurrentApplication(), app) << "nothing but the view keeps the application";
  QelWndView* view = app->getMainView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(QelSWndEng::getInstance()->focusWindow(), view) << "the main view has the keyboard";
  cSceneManager* manager = app->getSceneManager();
  ASSERT_NE(manager, nullptr);
  // The manager runs among the view's window tasks and points back to the view, its draw root and
  // the application. A restart replaces the manager, so these links must not be taken from an old
  // one.
  EXPECT_EQ(manager->getParent(), view->windowTasks());
  EXPECT_EQ(manager->window(), view);
  EXPECT_EQ(manager->drawRoot(), app->mainDrawRoot());
  EXPECT_EQ(manager->application(), app);
  EXPECT_EQ(qelDefaultTextSize(), 12.0f);
  EXPECT_EQ(qelDefaultLineSpacing(), 4.0f);
  EXPECT_NE(QelSWndEng::getInstance()->findIconPart("PartsIconResetPos"), nullptr);
  EXPECT_NE(QelSWndEng::getInstance()->findIconPart("PartsIconSize"), nullptr);
  // The boot writes the first save file with the soft reset refused, then
  // allows it again.
  EXPECT_TRUE(engine->runUntil([&] { return app->isSoftResetAllowed(); }, 120, "the first file is written"));
  EXPECT_EQ(app->getLanguage(), cApplication::kLanguageEnglish) << "without a store client or a locale";
}

TEST_F(AppRun, SoftResetWantsTheFourKeysHeldAndOneOfThemNew) {
  // A first boot writes the save file with the combination refused.
  engine->stepFrames(60);
  ASSERT_TRUE(engine->runUntil([&] { return app->isSoftResetAllowed(); }, 600, "the boot allows the soft reset"));
  // Lets go of everything for a frame first, so that all the keys count as newly pressed. Both
  // Select codes go down because which one is in force depends on whether the boot has applied the
  // save file.
  auto pressAll = [&] {
    engine->releaseKeys();
    engine->stepFrames(1);
    for (int vk : {kVkBtnL, kVkBtnR, kVkStart, kVkSelect[0], kVkSelect[1]}) engine->keyDown(vk);
    engine->stepFrames(1);
  };
  cSceneManager* first = app->getSceneManager();
  cGameManager* game = app->getGameManager();
  // A marker for progress: the same game manager is read again after the restart, and the flag has
  // to be gone.
  game->setGameFlag(5, true);
  for (int vk : {kVkBtnL, kVkBtnR, kVkStart}) engine->keyDown(vk);
  // Three keys held over several frames must not be enough.
  engine->stepFrames(3);
  ASSERT_EQ(app->getSceneManager(), first) << "three of the four keys";
  EXPECT_TRUE(game->isGameFlag(5));
  // Only Select is new in this frame while the other three are already held, the least that sets
  // off a restart.
  for (int vk : kVkSelect) engine->keyDown(vk);
  engine->stepFrames(1);
  cSceneManager* second = app->getSceneManager();
  // The old manager is only compared by address from here on, never used.
  EXPECT_NE(second, first) << "the fourth key's press restarts";
  EXPECT_FALSE(game->isGameFlag(5)) << "the game's progress is dropped";
  // The new manager starts with a single scene, so nothing of the earlier scene stack is carried
  // over.
  ASSERT_EQ(second->records().size(), 1u);
  EXPECT_STREQ(second->records().front().type->getName(), "cSceneBoot") << "the game starts again at the boot";
  EXPECT_EQ(app->mBgmCue, -1);
  // All four keys are still down but none is new. Without that condition the game would restart on
  // every frame they are held.
  engine->stepFrames(5);
  EXPECT_EQ(app->getSceneManager(), second) << "keys held on from the last frame do nothing";
  // All four pressed in one frame while the combination is refused.
  app->setSoftResetAllowed(false);
  pressAll();
  EXPECT_EQ(app->getSceneManager(), second) << "refused while the flag is clear";
  app->setSoftResetAllowed(true);
  // Releases and presses again, since keys still held from the refused attempt would not count as
  // new.
  pressAll();
  EXPECT_NE(app->getSceneManager(), second) << "accepted again once the flag is set";
}

TEST_F(AppRun, TheMenuCursorWrapsAndUpWinsOverDown) {
  struct Case {
    bool up, down;
    int32_t cursor, count, after;
    bool moved;
  };
  // A cursor outside the menu behaves as if it were first put on the nearest entry: 9 of 4 becomes
  // 3, so up gives 2 and down wraps to 0, and -3 becomes 0, so up wraps to 3 and down gives 1. An
  // empty or negative count gives 0 and no move. With one entry the wrap lands on the same place,
  // which is not a move either.
  const Case cases[] = {
      {true, false, 0, 4, 3, true},    {false, true, 3, 4, 0, true},   {false, true, 9, 4, 0, true},
      {true, false, 9, 4, 2, true},    {true, false, -3, 4, 3, true},  {false, true, -3, 4, 1, true},
      {true, true, 1, 4, 0, true},     {true, false, 2, 0, 0, false},  {false, true, 5, -1, 0, false},
      {false, false, 2, 4, 2, false},  {true, false, 0, 1, 0, false},  {false, true, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    if (c.up) engine->keyDown(qelvk::kUp);
    if (c.down) engine->keyDown(qelvk::kDown);
    // The frame turns the keys into a new press, which updateMenuCursor then reads.
    engine->stepFrames(1);
    int32_t cursor = c.cursor;
    const std::string what = "cursor " + std::to_string(c.cursor) + " of " + std::to_string(c.count) +
                             (c.up ? " up" : "") + (c.down ? " down" : "");
    EXPECT_EQ(app->updateMenuCursor(cursor, c.count), c.moved) << what;
    EXPECT_EQ(cursor, c.after) << what;
    // Without a frame with the keys up, the next case's key would be held on and not newly
    // pressed.
    engine->releaseKeys();
    engine->stepFrames(1);
  }
}

TEST_F(AppRun, TheWindowTakesTheRequestedSizeThenFullScreen) {
  QelPortWindow* window = qelMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(qelDisplayMode().windowed, 1);
  // Asks for a window while already in one, so only the size request may remain. Index 7 is
  // outside the table and gives the default size.
  app->requestWindowMode(true, 7);
  EXPECT_EQ(qelDisplayMode().switchPending, 0) << "already windowed: no switch";
  // Requests are only noted when made. The frames that follow carry them out.
  engine->stepFrames(2);
  int32_t w = 0, h = 0;
  window->clientSize(w, h);
  EXPECT_EQ(w, 1248) << "size index 7 is not in the table";
  EXPECT_EQ(h, 720);
  app->requestWindowMode(false, 0);
  EXPECT_EQ(qelDisplayMode().sizeRequestPending, 0) << "full screen asks for no size";
  engine->stepFrames(2);
  EXPECT_EQ(qelDisplayMode().windowed, 0);
}

TEST_F(AppRun, TheCursorHidesAfterThirtyStillFramesButNeverWhileTheQuitBoxIsOpen) {
  engine->mouseMove(10, 10);
  // This frame takes in the move and counts as the first. With 28 more the cursor has rested for
  // 29 and still shows, and the next one hides it.
  engine->stepFrames(1);
  ASSERT_TRUE(qelPortCursorShown());
  engine->stepFrames(28);
  EXPECT_TRUE(qelPortCursorShown()) << "29 frames after the move";
  engine->stepFrames(1);
  EXPECT_FALSE(qelPortCursorShown()) << "30 frames after the move";
  engine->mouseMove(12, 10);
  engine->stepFrames(1);
  EXPECT_TRUE(qelPortCursorShown()) << "a move shows it";
  engine->requestClose();
  // Twice the hiding time, so the cursor would be gone by now if the open box did not hold it.
  engine->stepFrames(60);
  EXPECT_TRUE(cAppCloseConfirm::isOpen());
  EXPECT_TRUE(qelPortCursorShown()) << "the box is open";
  // Pointing at a button of the box moves the pointer too; press Return on
  // "No", where the focus starts.
  tap(qelvk::kReturn);
  ASSERT_FALSE(cAppCloseConfirm::isOpen());
  // The full 30 frames are given again after the box has closed.
  engine->stepFrames(30);
  EXPECT_FALSE(qelPortCursorShown()) << "closed again, the cursor rests";
  // With the pointer outside the window the cursor keeps the state it had, hidden in this case.
  qelPortPostPointerLeave();
  engine->stepFrames(1);
  EXPECT_FALSE(qelPortCursorShown()) << "outside the window nothing changes";
}

TEST_F(AppRun, TwoCloseRequestsShowOneBoxAndItsNoGoesBackToTheGame) {
  app->setLanguage(1);
  // Jump goes down before the box opens and is never released in this test. The later checks thus
  // see the same held key blocked and then given back.
  for (int vk : kVkJump) engine->keyDown(vk);
  engine->stepFrames(1);
  ASSERT_TRUE(app->isKeyOn(kKeyJump));
  engine->requestClose();
  // A second request before the first box has appeared must not add another.
  engine->requestClose();
  engine->stepFrames(2);
  ASSERT_TRUE(engine->running()) << "a close request alone never ends the game";
  std::vector<QelWnd*> yes = windows("Yes"), no = windows("No");
  ASSERT_EQ(yes.size(), 1u) << "one box";
  ASSERT_EQ(no.size(), 1u);
  EXPECT_STREQ(static_cast<QelWndButton*>(yes[0])->mCaption.c_str(), "YES");
  EXPECT_STREQ(static_cast<QelWndButton*>(no[0])->mCaption.c_str(), "NO");
  QelWndFrame* frame = nullptr;
  // Walks up from the button to the frame around it, because only the frame has the title.
  for (QelWnd* w = yes[0]; w && !frame; w = w->parentWnd()) frame = dynamic_cast<QelWndFrame*>(w);
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(frame->mTitle.c_str(), "Tarvane - QUIT GAME");
  EXPECT_FALSE(app->isKeyOn(kKeyJump)) << "no game keys while the box is open";
  // Looks at the first layer of the current scene. It answers false when there is no scene or no
  // such layer, so the check behind the open box also proves that both exist.
  const auto sceneStands = [this] {
    cScene* scene = app->getCurrentScene();
    QelSceneTaskRoot* layer = scene ? scene->context().layerTask(0) : nullptr;
    return layer && layer->isSuspended();
  };
  EXPECT_TRUE(sceneStands()) << "the game stands still behind the box";
  click(no[0]);
  EXPECT_FALSE(cAppCloseConfirm::isOpen());
  EXPECT_TRUE(windows("Yes").empty()) << "the box is gone";
  EXPECT_TRUE(engine->running());
  // No key was pressed again: the held Jump counts as on as soon as the box is closed.
  EXPECT_TRUE(app->isKeyOn(kKeyJump)) << "the keys are back";
  // The scene's layer starts running again in the frames after the close, not within the click
  // itself.
  engine->stepFrames(2);
  EXPECT_FALSE(sceneStands()) << "the game goes on once the box is gone";
  // A later request shows the box again, in Japanese now.
  app->setLanguage(0);
  engine->requestClose();
  engine->stepFrames(2);
  // Searched for again, because the earlier pointers belonged to the box that has closed.
  yes = windows("Yes");
  ASSERT_EQ(yes.size(), 1u);
  EXPECT_STREQ(static_cast<QelWndButton*>(yes[0])->mCaption.c_str(), "\xe3\x81\xaf\xe3\x81\x84");
  // Its "No" closes it too; an open box would outlive this engine and keep
  // the next one from showing its own.
  no = windows("No");
  ASSERT_EQ(no.size(), 1u);
  click(no[0]);
  EXPECT_FALSE(cAppCloseConfirm::isOpen());
  EXPECT_TRUE(engine->running());
}

TEST_F(AppRun, WithoutAnApplicationTheBoxIsEnglishAndYesEndsTheProgram) {
  // The application is taken away only while the box is built, so its captions have to do without
  // a language setting. The main view still owns it, so the pointer stays good for putting it
  // back.
  setCurrentApplication(nullptr);
  engine->requestClose();
  engine->stepFrames(2);
  setCurrentApplication(app);
  std::vector<QelWnd*> yes = windows("Yes");
  ASSERT_EQ(yes.size(), 1u);
  EXPECT_STREQ(static_cast<QelWndButton*>(yes[0])->mCaption.c_str(), "YES");
  click(yes[0]);
  // Yes destroys the window, and the engine notices in the frames after the click.
  engine->stepFrames(2);
  EXPECT_FALSE(engine->running()) << "the window was destroyed";
  EXPECT_FALSE(cAppCloseConfirm::isOpen());
}

// A second run in the same process (a test's second fight) must read the
// rush tables again: one kept from the first run would start its waves a
// frame earlier than the first run's did.
TEST_F(AppRun, TheNextRunStartsWithoutTheGeneratorTablesOfTheLast) {
  const char* table = "gnrt_tbl_BS06.gtb";
  GmkWorkGnrt::requestTableLoad(table);
  // Proves that the table really was registered in the first run. Otherwise the last check would
  // pass without showing anything.
  ASSERT_TRUE(GmkWorkGnrt::isTableRegistered(table));
  app = nullptr;
  // The old engine has to be gone before SetUp makes the next one, because assigning the new
  // engine would otherwise build it while the old one still ran.
  engine.reset();
  SetUp();
  EXPECT_NE(getCurrentApplication(), nullptr);
  // The new run has not asked for the table, so an entry here could only come from the run before.
  EXPECT_FALSE(GmkWorkGnrt::isTableRegistered(table));
}

}  // namespace
