/*
 * Sends messages to the main window object and checks what comes out: window, text and key events,
 * changes of display mode, device resets and the saved placement. A message goes in either
 * directly through the window's dispatch or as a posted platform event that a pump delivers; key
 * presses and size settings can leave a request that fw->update() carries out later. Events gather
 * in the input engine until a test takes them. Start options, display mode, hooks, scripted keys
 * and the quit state are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/app/QelDropTarget.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelSettingsFile.h"

namespace fs = std::filesystem;

namespace {

fs::path settingsFolder() {
  const char* base = std::getenv("QEL_TEST_TMP");
  return fs::path(base ? base : fs::temp_directory_path().string()) / "h4app" / "settings";
}

void writeSettings(const std::string& text) {
  // The folder is the same for all tests, so it is wiped first and no key from an earlier one
  // survives.
  fs::remove_all(settingsFolder());
  fs::create_directories(settingsFolder());
  std::ofstream(settingsFolder() / "settings.ini") << text;
}

std::vector<std::string> fileNamesOf(QelWindowEvent& e) {
  std::vector<std::string> out;
  for (QelString& n : e.fileNames) out.push_back(n.toStdString());
  return out;
}

class FrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qelStartConfig().setDefaults();
    qelDisplayMode() = QelDisplayMode();
    qelPortResetQuit();
    qelPortSetScriptedKeys(true);
    graphics.keepLog = true;
    qelSetFrameGraphics(&graphics);
    // A failure here ends SetUp, and gtest then skips the test body, so input and fw are not used
    // while null.
    ASSERT_TRUE(qelPortVideoInit());
    // The input engine exists before the window and outlives it, because the window's messages
    // turn into its events.
    input = QelSInputEng::create();
    fw = QelTSingleton<QelSFrameWindow>::create();
    fw->setSettingsFolder(settingsFolder().string());
  }
  void TearDown() override {
    QelTSingleton<QelSFrameWindow>::destroy();
    QelSInputEng::destroy();
    qelSetFrameGraphics(nullptr);
    qelGameHooks() = qelDefaultGameHooks();
    qelPortSetScriptedKeys(false);
    qelPortResetQuit();
    qelDisplayMode() = QelDisplayMode();
    qelPortFlushMessages();
  }
  void createWindow() {
    ASSERT_TRUE(fw->create(false));
    qelPortPumpMessages();  // the events of creation
    take();
  }
  // Replaces the three lists with the events since the last call, so indexes start at 0 again
  // after each take.
  void take() { input->takeEvents(win, text, keys); }
  QelWinMsg msg(QelWinMsgKind kind, int x = 0, int y = 0) {
    QelWinMsg m;
    m.kind = kind;
    m.x = x;
    m.y = y;
    return m;
  }
  // Reaches the window at once, without the queue, so no pump is needed before take().
  void send(const QelWinMsg& m) { fw->window()->dispatch(m); }

  QelDiscardFrameGraphics graphics;
  QelSInputEng* input = nullptr;
  QelSFrameWindow* fw = nullptr;
  std::vector<QelWindowEvent> win;
  std::vector<QelTextEvent> text;
  std::vector<QelKeyEvent> keys;
};

TEST_F(FrameWindow, OpensAtTheSavedPlacementAndFallsBackOnUnusableOnes) {
  writeSettings("WinPosX=40\nWinPosY=30\nWinWidth=640\nWinHeight=480\n");
  // The file stores a size, the rectangle holds edges: 40 + 640 = 680 and 30 + 480 = 510.
  EXPECT_EQ(fw->loadPlacement(), (QelRect{40, 30, 680, 510}));
  const QelRect d = qelPortDisplayBounds(0);
  // A placement is refused as a whole if its size is unusable or no display shows any of it. A key
  // that is missing or not a number takes its own default instead: with WinPosY=5 and nothing else
  // readable the bottom edge is 5 + 768 = 773. The smallest size kept is 416 by 240, so a width of
  // 415 is refused although the height is fine.
  const struct { const char* what; std::string text; QelRect expected; } cases[] = {
      {"no file", "", kQelDefaultPlacement},
      {"zero width", "WinPosX=10\nWinPosY=10\nWinWidth=0\nWinHeight=480\n", kQelDefaultPlacement},
      {"negative height", "WinWidth=640\nWinHeight=-5\n", kQelDefaultPlacement},
      {"right of every display", "WinPosX=" + std::to_string(d.right + 50) + "\nWinWidth=640\nWinHeight=480\n",
       kQelDefaultPlacement},
      {"above every display", "WinPosY=-2000\nWinWidth=640\nWinHeight=480\n", kQelDefaultPlacement},
      {"garbage keeps that default", "WinPosX=abc\nWinPosY=5\nnoise line\n", QelRect{0, 5, 1024, 773}},
      {"partly visible is kept", "WinPosX=-100\nWinPosY=-100\nWinWidth=640\nWinHeight=480\n",
       QelRect{-100, -100, 540, 380}},
      {"too large to create", "WinWidth=30000\nWinHeight=20000\n", kQelDefaultPlacement},
      {"larger than every display", "WinWidth=" + std::to_string(d.width() + 1) + "\nWinHeight=480\n",
       kQelDefaultPlacement},
      {"one pixel", "WinPosX=10\nWinPosY=10\nWinWidth=1\nWinHeight=1\n", kQelDefaultPlacement},
      {"narrower than the smallest view", "WinWidth=415\nWinHeight=480\n", kQelDefaultPlacement},
      {"the smallest view is kept", "WinWidth=416\nWinHeight=240\n", QelRect{0, 0, 416, 240}},
  };
  for (const auto& c : cases) {
    // Removing the folder tests a missing file; writing the empty text would leave an empty one.
    if (c.text.empty()) fs::remove_all(settingsFolder());
    else writeSettings(c.text);
    EXPECT_EQ(fw->loadPlacement(), c.expected) << c.what;
  }
  writeSettings("WinPosX=40\nWinPosY=30\nWinWidth=640\nWinHeight=480\n");
  createWindow();
  EXPECT_EQ(fw->window()->outerRect(), (QelRect{40, 30, 680, 510}));
  EXPECT_EQ(qelMainWindow(), fw->window());
  EXPECT_EQ(fw->getRegistryKeyPath().rfind("Software\\Varsk\\", 0), 0u);
}

TEST_F(FrameWindow, CloseSavesThePlacementAndTheEmptyHookEndsTheProgram) {
  writeSettings("WinPosX=20\nWinPosY=10\nWinWidth=700\nWinHeight=500\n");
  createWindow();
  // Moved away from the loaded placement, so the saved values must come from the window: width 860
  // - 60 = 800 and height 670 - 70 = 600.
  fw->window()->setOuterRect(QelRect{60, 70, 860, 670});
  qelPortPostCloseRequest();
  EXPECT_FALSE(qelPortPumpMessages());  // the quit message ended the loop
  EXPECT_FALSE(fw->window()->alive());
  EXPECT_EQ(qelMainWindow(), nullptr);
  QelSettingsFile saved(settingsFolder().string());
  ASSERT_TRUE(saved.load());
  int32_t x = 0, y = 0, w = 0, h = 0;
  saved.getInt("WinPosX", x);
  saved.getInt("WinPosY", y);
  saved.getInt("WinWidth", w);
  saved.getInt("WinHeight", h);
  EXPECT_EQ((QelRect{x, y, x + w, y + h}), (QelRect{60, 70, 860, 670}));
}

TEST_F(FrameWindow, DamagedPlacementStartsAtTheDefaultsAndIsRewrittenOnClose) {
  for (const char* text : {"WinPosX=5\nWinPosY=5\nWinWidth=30000\nWinHeight=20000\n", "WinWidth=1\nWinHeight=1\n"}) {
    writeSettings(text);
    createWindow();
    EXPECT_EQ(fw->window()->outerRect(), kQelDefaultPlacement) << text;
    qelPortPostCloseRequest();
    EXPECT_FALSE(qelPortPumpMessages());
    EXPECT_EQ(fw->loadPlacement(), kQelDefaultPlacement) << text;
    std::ifstream in(settingsFolder() / "settings.ini");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "WinHeight=768\nWinPosX=0\nWinPosY=0\nWinWidth=1024\n") << text;
    // The next start is a fresh program.
    QelTSingleton<QelSFrameWindow>::destroy();
    // The close has raised the quit state, which must be cleared before the second round pumps
    // again.
    qelPortResetQuit();
    fw = QelTSingleton<QelSFrameWindow>::create();
    fw->setSettingsFolder(settingsFolder().string());
  }
}

TEST_F(FrameWindow, StoreClientFixesTheSizeAndCursorMessagesFollowTheHitTest) {
  writeSettings("");
  ASSERT_TRUE(fw->create(true));
  EXPECT_FALSE(fw->window()->isResizable());
  QelWinMsg cursor = msg(QelWinMsgKind::SetCursor);
  cursor.hitTest = 1;  // client area: the toolkit's shape, no default handling
  EXPECT_TRUE(fw->wndProc(cursor));
  cursor.hitTest = 12;  // a sizing border: the sizing shape, then default handling
  EXPECT_FALSE(fw->wndProc(cursor));
  EXPECT_TRUE(fw->wndProc(msg(QelWinMsgKind::ImeStartComposition)));
}

TEST_F(FrameWindow, CloseHookThatAnswersFalseKeepsTheWindow) {
  writeSettings("");
  qelGameHooks().openAppCloseConfirm = [] { return false; };
  createWindow();
  qelPortPostCloseRequest();
  EXPECT_TRUE(qelPortPumpMessages());
  EXPECT_TRUE(fw->window()->alive());
  EXPECT_TRUE(fs::exists(settingsFolder() / "settings.ini"));
}

TEST_F(FrameWindow, FullScreenRoundTripRestoresTheExactRectangle) {
  writeSettings("WinPosX=33\nWinPosY=44\nWinWidth=720\nWinHeight=540\n");
  createWindow();
  const QelRect before = fw->window()->outerRect();
  // Two presses before the next pass switch once: each requests the opposite of the mode in force.
  send([&] { QelWinMsg m = msg(QelWinMsgKind::KeyDown); m.virtualKey = qelvk::kF11; return m; }());
  send([&] { QelWinMsg m = msg(QelWinMsgKind::KeyDown); m.virtualKey = qelvk::kF11; return m; }());
  graphics.executed.clear();
  // The key presses leave a pending request; update() carries it out and clears switchPending. The
  // first command is a device reset at the window's own 720 by 540, not at the size of the
  // display.
  fw->update();
  EXPECT_EQ(qelDisplayMode().windowed, 0);
  EXPECT_EQ(qelDisplayMode().switchPending, 0);
  EXPECT_EQ(qelDisplayMode().savedWindowRect, before);
  ASSERT_FALSE(graphics.executed.empty());
  EXPECT_EQ(graphics.executed[0].id, kQelCmdReset);
  EXPECT_EQ(graphics.executed[0].width, 720);
  EXPECT_EQ(graphics.executed[0].height, 540);
  EXPECT_FALSE(graphics.executed[0].windowed);
  EXPECT_FALSE(qelPortCursorShown());
  qelPortPumpMessages();
  send([&] { QelWinMsg m = msg(QelWinMsgKind::KeyDown); m.virtualKey = qelvk::kF11; return m; }());
  fw->update();
  qelPortPumpMessages();
  EXPECT_EQ(qelDisplayMode().windowed, 1);
  EXPECT_EQ(fw->window()->outerRect(), before);
  EXPECT_TRUE(qelPortCursorShown());
}

TEST_F(FrameWindow, SizeRequestCentresOnTheWorkAreaAndNeverGoesNegative) {
  writeSettings("");
  createWindow();
  const QelRect work = fw->window()->workArea();
  QelDisplayMode& mode = qelDisplayMode();
  mode.sizeRequestPending = 1;
  mode.requestedWidth = 640;
  mode.requestedHeight = 480;
  // The request counts for the client area and is used up by one update(). On a work area 1920
  // wide the left edge would be 960 - 320 = 640.
  fw->update();
  EXPECT_EQ(mode.sizeRequestPending, 0);
  QelRect r = fw->window()->outerRect();
  EXPECT_EQ(r.left, (work.width() >> 1) - 320);
  EXPECT_EQ(r.top, (work.height() >> 1) - 240);
  int32_t cw = 0, ch = 0;
  fw->window()->clientSize(cw, ch);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
  mode.sizeRequestPending = 1;
  // 400 more than the work area would put the edges at about -200, so both are held at 0.
  mode.requestedWidth = static_cast<uint16_t>(work.width() + 400);
  mode.requestedHeight = static_cast<uint16_t>(work.height() + 400);
  fw->update();
  r = fw->window()->outerRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

TEST_F(FrameWindow, PointerEventsAreCentredWithYUpAndDragDeltas) {
  writeSettings("");
  createWindow();
  graphics.width = 800;
  graphics.height = 600;
  // Positions count from the centre of an 800 by 600 buffer, y upwards: (410, 290) becomes (10,
  // 10). The first delta is measured from pixel (0, 0), which gives 400 and -300. The press at
  // (410, 290) then stays the reference point: the release at (440, 260) gives 30 and 30, and the
  // move to (450, 250) still gives 40 and 40.
  send(msg(QelWinMsgKind::MouseMove, 400, 300));
  send(msg(QelWinMsgKind::MouseMove, 410, 290));
  send(msg(QelWinMsgKind::LButtonDown, 410, 290));
  send(msg(QelWinMsgKind::MouseMove, 420, 280));
  send(msg(QelWinMsgKind::MouseMove, 430, 270));  // delta stays against the press point
  send(msg(QelWinMsgKind::LButtonUp, 440, 260));
  send(msg(QelWinMsgKind::MouseMove, 450, 250));  // after the drag: the last point is still the press point
  take();
  struct Want { int kind; float x, y, dx, dy; };
  const Want want[] = {
      {kQelEvMove, 0, 0, 400, -300}, {kQelEvMove, 10, 10, 10, 10}, {kQelEvLeftDown, 10, 10, 0, 0},
      {kQelEvMove, 20, 20, 10, 10},  {kQelEvMove, 30, 30, 20, 20}, {kQelEvLeftUp, 40, 40, 30, 30},
      {kQelEvMove, 50, 50, 40, 40},
  };
  ASSERT_EQ(win.size(), std::size(want));
  for (size_t i = 0; i < win.size(); ++i) {
    EXPECT_EQ(win[i].kind, want[i].kind) << "event " << i;
    EXPECT_FLOAT_EQ(win[i].x, want[i].x) << "event " << i;
    EXPECT_FLOAT_EQ(win[i].y, want[i].y) << "event " << i;
    EXPECT_FLOAT_EQ(win[i].deltaX, want[i].dx) << "event " << i;
    EXPECT_FLOAT_EQ(win[i].deltaY, want[i].dy) << "event " << i;
  }
  // Odd back-buffer sizes: the lower half gets the extra row.
  graphics.width = 801;
  graphics.height = 601;
  send(msg(QelWinMsgKind::MouseMove, 0, 0));
  take();
  // At the top edge y is 301, the rounded-up half of 601, while x uses 400, the rounded-down half
  // of 801.
  EXPECT_FLOAT_EQ(win[0].x, -400.0f);
  EXPECT_FLOAT_EQ(win[0].y, 301.0f);
}

TEST_F(FrameWindow, ModifiersAreOneValueForPointersAndBitsForKeys) {
  writeSettings("");
  createWindow();
  qelPortSetScriptedKey(qelvk::kLShift, true);
  qelPortSetScriptedKey(qelvk::kLControl, true);
  send(msg(QelWinMsgKind::LButtonDown, 5, 5));
  QelWinMsg key = msg(QelWinMsgKind::KeyDown);
  key.virtualKey = qelvk::kA;
  send(key);
  // Pressed after the key message, so the key event has just the Shift and Control bits, 1 + 2 =
  // 3. The pointer events hold one value: 2 while Shift and Control are down, 4 once this key
  // joins them.
  qelPortSetScriptedKey(qelvk::kRMenu, true);
  send(msg(QelWinMsgKind::RButtonDown, 5, 5));
  take();
  ASSERT_EQ(win.size(), 2u);
  EXPECT_EQ(win[0].modifiers, 2);
  EXPECT_EQ(win[1].modifiers, 4);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].slot, kQelSlotA);
  EXPECT_EQ(keys[0].modifiers, 3);
}

TEST_F(FrameWindow, KeyAndCharacterMessagesBecomeKeyAndTextEvents) {
  writeSettings("");
  createWindow();
  for (int vk : {qelvk::kBack, qelvk::kDelete, qelvk::kLShift, qelvk::kShift, qelvk::kReturn}) {
    QelWinMsg m = msg(QelWinMsgKind::KeyDown);
    m.virtualKey = vk;
    send(m);
  }
  for (uint32_t c : {uint32_t('a'), 9u, 31u, 127u, 200u}) {
    QelWinMsg m = msg(QelWinMsgKind::Char);
    m.charCode = c;
    send(m);
  }
  take();
  ASSERT_EQ(keys.size(), 3u);  // Shift itself and codes above 127 make none
  EXPECT_EQ(keys[0].slot, kQelSlotBackspace);
  EXPECT_EQ(keys[1].slot, kQelSlotDelete);
  EXPECT_EQ(keys[2].slot, kQelSlotReturn);
  // Backspace and Delete give a text event from the key message, Return gives none. Of the five
  // characters 'a' and tab get through; 31, 127 and 200 are dropped.
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0].kind, kQelTextBackspace);
  EXPECT_EQ(text[1].kind, kQelTextDelete);
  EXPECT_EQ(text[2].kind, kQelTextEntered);
  EXPECT_EQ(text[2].text.toStdString(), "a");
  EXPECT_EQ(text[3].text.toStdString(), "\t");
}

TEST_F(FrameWindow, PlatformKeyAndTextEventsArriveThroughThePump) {
  writeSettings("");
  createWindow();
  qelPortPostKeyDown(qelvk::kA + ('F' - 'A'));
  qelPortPostTextInput("f");
  qelPortPostTextInput("\xE3\x81\x82");  // a kana
  qelPortPumpMessages();
  take();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].slot, 6);
  // The key makes no text and the text makes no key event. The three bytes of the kana arrive as
  // one event.
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].text.toStdString(), "f");
  EXPECT_EQ(text[1].kind, kQelTextEntered);
  EXPECT_EQ(text[1].text.toStdString(), "\xE3\x81\x82");
}

TEST_F(FrameWindow, CompositionGivesTheTargetClauseInUtf16Units) {
  writeSettings("");
  createWindow();
  QelWinMsg m = msg(QelWinMsgKind::ImeComposition);
  m.imeFlags = kQelImeCompString | kQelImeCompAttr | kQelImeCompClause;
  m.compositionText = "\xE3\x81\x8B\xE3\x81\xAA\xF0\x9F\x98\x80";  // two kana and an emoji (a surrogate pair)
  m.compositionAttributes = {0, 3, 1, 1};
  send(m);
  m.compositionAttributes = {0, 0, 0, 0};
  send(m);
  m.imeFlags = kQelImeCompString;  // not all three: nothing
  send(m);
  m.imeFlags = kQelImeResultString;
  m.resultText = "done";
  send(m);
  send(msg(QelWinMsgKind::ImeEndComposition));
  take();
  // Five messages give four events, since the one with the text flag alone makes none. Attributes
  // stand for UTF-16 units, and the emoji takes two: {0, 3, 1, 1} marks a clause that starts at 1
  // and is 3 long. With no marked unit the start is the text's length, 1 + 1 + 2 = 4, and the
  // length is 0.
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0].kind, kQelTextComposing);
  EXPECT_EQ(text[0].clauseStart, 1);
  EXPECT_EQ(text[0].clauseLength, 3);
  EXPECT_EQ(text[1].clauseStart, 4);
  EXPECT_EQ(text[1].clauseLength, 0);
  EXPECT_EQ(text[2].kind, kQelTextEntered);
  EXPECT_EQ(text[2].text.toStdString(), "done");
  EXPECT_EQ(text[3].kind, kQelTextCompositionEnded);
}

TEST_F(FrameWindow, DroppedFilesArriveWithEveryNameInOrder) {
  writeSettings("");
  createWindow();
  qelPortPostDrop({"/tmp/one.txt", "/tmp/caf\xC3\xA9 two.png", "/tmp/three"});
  qelPortPumpMessages();
  take();
  const std::vector<std::string> names = {"/tmp/one.txt", "/tmp/caf\xC3\xA9 two.png", "/tmp/three"};
  // One drop from the platform makes two events, first an enter and then the drop, and both carry
  // the names.
  ASSERT_EQ(win.size(), 2u);
  EXPECT_EQ(win[0].kind, kQelEvDragEnter);
  EXPECT_EQ(fileNamesOf(win[0]), names);
  EXPECT_EQ(win[1].kind, kQelEvDrop);
  EXPECT_EQ(fileNamesOf(win[1]), names);
}

TEST_F(FrameWindow, DragOverAndLeaveCarryNoNamesAndLeaveReportsTheLastPoint) {
  writeSettings("");
  createWindow();
  graphics.width = 200;
  graphics.height = 100;
  QelDropTarget target;
  const QelRect outer = fw->window()->outerRect();
  target.dragOver(outer.left + 150, outer.top + 20);
  target.dragLeave();
  std::vector<std::string> none;
  target.drop(&none, outer.left + 100, outer.top + 50);
  take();
  ASSERT_EQ(win.size(), 3u);
  EXPECT_EQ(win[0].kind, kQelEvDragOver);
  EXPECT_EQ(win[1].kind, kQelEvDragLeave);
  // The drop target takes screen positions. In a 200 by 100 buffer 150 - 100 = 50 and 50 - 20 =
  // 30; leaving has no position of its own and repeats this one.
  EXPECT_FLOAT_EQ(win[1].x, 50.0f);
  EXPECT_FLOAT_EQ(win[1].y, 30.0f);
  EXPECT_TRUE(win[0].fileNames.empty() && win[1].fileNames.empty());
  EXPECT_EQ(win[2].kind, kQelEvDrop);
  EXPECT_FLOAT_EQ(win[2].x, 0.0f);
}

TEST_F(FrameWindow, DeactivationReleasesHeldKeysAndSizeResetsTheDevice) {
  writeSettings("");
  createWindow();
  qelPortSetScriptedKey(qelvk::kSpace, true);
  input->update();
  EXPECT_TRUE(input->findDevice(0).held(kQelSlotSpace));
  QelWinMsg off = msg(QelWinMsgKind::Activate);
  off.active = false;
  send(off);
  EXPECT_EQ(qelDisplayMode().windowActive, 0);
  // The key is still scripted as down; it counts as released because the window is inactive, and
  // as a new press once the window is active again.
  input->update();
  EXPECT_FALSE(input->findDevice(0).held(kQelSlotSpace));
  QelWinMsg on = msg(QelWinMsgKind::Activate);
  on.active = true;
  send(on);
  input->update();
  EXPECT_TRUE(input->findDevice(0).pressed(kQelSlotSpace));

  graphics.executed.clear();
  fw->window()->setOuterRect(QelRect{0, 0, 500, 400});
  qelPortPumpMessages();
  ASSERT_FALSE(graphics.executed.empty());
  EXPECT_EQ(graphics.executed.back().id, kQelCmdReset);
  EXPECT_EQ(graphics.executed.back().width, 500);
  EXPECT_EQ(graphics.executed.back().height, 400);
  EXPECT_TRUE(graphics.executed.back().windowed);
}

}  // namespace
