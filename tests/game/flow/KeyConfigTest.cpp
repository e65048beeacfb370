// Logical keys through the engine's own input path: keys and pad buttons go
// in as scripted device input, the application's key configurations are
// built from a save image as the game builds them, and the tests ask the
// application what the game would see.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/wnd/QelMessageBox.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cKeyAssignment.h"
#include "port/input/QelPortKeys.h"
#include "port/input/QelPortPad.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr int kVkL = qelvk::kA + ('L' - 'A');
constexpr int kVkQ = qelvk::kA + ('Q' - 'A');
constexpr int kVkE = qelvk::kA + ('E' - 'A');
constexpr int kVkC = qelvk::kA + ('C' - 'A');

class KeyConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    QelTestEngineSetup setup;
    setup.name = "key-config";
    setup.writeData = &qeldemo::writeResidentDemoData;
    setup.pixels = false;  // keys are checked, never pictures
    setup.installHooks = [] { qelGameHooks().preUpdateApp = &KeyConfig::runInFrame; };
    engine = std::make_unique<QelTestEngine>(setup);
    pad = engine->attachPad();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(engine->start());
    app = new cApplication();
    qelsave::buildDefaultImage(image);
  }
  void TearDown() override {
    sInFrame = nullptr;
    app = nullptr;
    engine.reset();
    qelPortDetachAllScriptedPads();
  }

  // The configurations as the game rebuilds them from the image.
  void rebuild() {
    const cSaveBlock settings = image.systemBlock(cDataManager::kSettings);
    app->mKeyConfig.rebuild(readKeyCodeColumns(image), assignment, settings.data[cDataManager::kSetConfirmSwap]);
  }
  void setActive(bool active) {
    QelWinMsg m;
    m.kind = QelWinMsgKind::Activate;
    m.active = active;
    QelSFrameWindow::getInstance()->wndProc(m);
  }

  // Runs `f` inside the next frame's update, where windows may be built.
  void inFrame(std::function<void()> f) {
    sInFrame = std::move(f);
    engine->stepFrames(1);
    sInFrame = nullptr;
  }
  static void runInFrame() {
    if (sInFrame) sInFrame();
  }
  static std::function<void()> sInFrame;

  std::unique_ptr<QelTestEngine> engine;
  int pad = -1;
  cDataManager image;
  uint8_t assignment[9] = {4, 5, 6, 7, 8, 9, 10, 11, 13};
  cApplication::SPtr app;
};

std::function<void()> KeyConfig::sInFrame;

TEST_F(KeyConfig, DefaultSlotsAndAssignmentAnswerTheirKeys) {
  rebuild();
  struct Case {
    int32_t key;
    int vk;
    bool held;
  };
  const Case cases[] = {
      {kKeyJump, qelvk::kSpace, true},    {kKeyAttack1, kVkL, true},       {kKeyDecide, qelvk::kSpace, true},
      {kKeyDecide, qelvk::kReturn, true}, {kKeyCancel, kVkL, true},        {kKeyCancel, qelvk::kEscape, true},
      {kKeyBtnL, kVkQ, true},             {kKeyBtnR, kVkE, true},          {kKeyMultiLeft, qelvk::kLeft, true},
      {kKeyMultiLeft, qelvk::kA, true},   {kKeyJump, kVkC, false},         {kKeyJump, qelvk::kReturn, false},
  };
  for (const Case& c : cases) {
    engine->keyDown(c.vk);
    engine->stepFrames(1);
    EXPECT_EQ(app->isKeyOn(c.key), c.held) << kLogicalKeyNames[c.key] << " with key 0x" << std::hex << c.vk;
    EXPECT_EQ(app->isKeyTrigger(c.key), c.held) << kLogicalKeyNames[c.key] << " pressed";
    engine->releaseKeys();
    engine->stepFrames(1);
  }
}

TEST_F(KeyConfig, DebugKeysAreNeverReported) {
  engine->keyDown(qelvk::k0);
  engine->keyDown(qelvk::k0 + 9);
  engine->stepFrames(2);
  EXPECT_TRUE(app->mKeyConfig.mKeyboard.test(kKeyDebug0, cKeyTest::kHeld)) << "the configuration has the key";
  EXPECT_TRUE(app->mKeyConfig.mKeyboard.test(kKeyDebug1, cKeyTest::kHeld));
  for (int32_t k : {40, 41, 42, -1}) EXPECT_FALSE(app->isKeyOn(k)) << "key " << k;
}

TEST_F(KeyConfig, ConfirmSwapExchangesDecideAndCancelOnThePad) {
  for (uint8_t swap : {0, 1}) {
    qelsave::setSetting(image, cDataManager::kSetConfirmSwap, swap);
    rebuild();
    engine->padButton(pad, qelpad::kB, true);
    engine->stepFrames(1);
    EXPECT_EQ(app->isKeyOn(kKeyDecide), swap == 1) << "Decide on button 1, swap " << int(swap);
    EXPECT_EQ(app->isKeyOn(kKeyCancel), swap == 0) << "Cancel on button 1, swap " << int(swap);
    engine->padButton(pad, qelpad::kB, false);
    engine->padButton(pad, qelpad::kA, true);
    engine->stepFrames(1);
    EXPECT_EQ(app->isKeyOn(kKeyDecide), swap == 0) << "Decide on button 0, swap " << int(swap);
    EXPECT_EQ(app->isKeyOn(kKeyCancel), swap == 1) << "Cancel on button 0, swap " << int(swap);
    engine->padButton(pad, qelpad::kA, false);
    engine->stepFrames(1);
  }
}

TEST_F(KeyConfig, AssigningAnotherActionsSlotSwapsTheTwo) {
  rebuild();
  const cKeyCodeColumns columns = readKeyCodeColumns(image);
  setAssignment(app->mKeyConfig.mPad, columns, assignment, 0, 5);
  EXPECT_EQ(assignment[0], 5) << "Jump";
  EXPECT_EQ(assignment[1], 4) << "Attack1 takes Jump's former slot";
  for (int i = 2; i < 9; ++i) EXPECT_EQ(assignment[i], kDefaultAssignment[i]) << "action " << i;
  EXPECT_EQ(app->mKeyConfig.mPad.mCodes[kKeyAttack1][0], 0) << "Attack1's pad code follows at once";

  rebuild();
  engine->padButton(pad, qelpad::kB, true);
  engine->stepFrames(1);
  EXPECT_TRUE(app->isKeyOn(kKeyJump)) << "Jump on slot 5 (button 1)";
  EXPECT_FALSE(app->isKeyOn(kKeyAttack1));
  engine->padButton(pad, qelpad::kB, false);
  engine->padButton(pad, qelpad::kA, true);
  engine->stepFrames(1);
  EXPECT_TRUE(app->isKeyOn(kKeyAttack1)) << "Attack1 on slot 4 (button 0)";

  // A value that names no pad slot clears the key's first pad code only.
  setAssignment(app->mKeyConfig.mPad, columns, assignment, 2, 99);
  EXPECT_EQ(assignment[2], 6);
  EXPECT_EQ(app->mKeyConfig.mPad.mCodes[kKeyAttack2][0], 0);
}

TEST_F(KeyConfig, LoadedValuesAreCheckedBeforeTheyIndex) {
  // Jump's entry is out of the 24 slots: it takes its default slot 4 (Space).
  assignment[0] = 200;
  // 268 would read as 12 (L) in a byte, 257 as pad button 1: both mean none.
  qelsave::setKeyboardCode(image, 5, 268);
  qelsave::setPadCode(image, 4, 257);
  rebuild();
  engine->keyDown(qelvk::kSpace);
  engine->keyDown(kVkL);
  engine->padButton(pad, qelpad::kB, true);
  engine->stepFrames(1);
  EXPECT_TRUE(app->isKeyOn(kKeyJump)) << "Jump on its default slot";
  EXPECT_FALSE(app->mKeyConfig.mKeyboard.test(kKeyAttack1, cKeyTest::kHeld)) << "Attack1 has no keyboard code";
  EXPECT_EQ(app->mKeyConfig.mKeyboard.mCodes[kKeyAttack1][0], 0);
  EXPECT_FALSE(app->mKeyConfig.mPad.test(kKeyJump, cKeyTest::kHeld)) << "Jump keeps its pad code, not button 1";
}

TEST_F(KeyConfig, NothingIsReportedWhileTheWindowIsInactive) {
  rebuild();
  engine->keyDown(qelvk::kSpace);
  engine->stepFrames(1);
  ASSERT_TRUE(app->isKeyOn(kKeyJump));
  setActive(false);
  EXPECT_FALSE(app->isKeyOn(kKeyJump)) << "held, but the window is inactive";
  EXPECT_FALSE(app->isKeyTrigger(kKeyJump));
  EXPECT_FALSE(app->isKeyboardDecideTrigger());
  setActive(true);
  EXPECT_TRUE(app->isKeyOn(kKeyJump));
  EXPECT_TRUE(app->isKeyboardDecideTrigger()) << "Space is the keyboard's Decide";
}

TEST_F(KeyConfig, NothingIsReportedWhileAMessageBoxHasTheFocus) {
  rebuild();
  engine->keyDown(qelvk::kSpace);
  engine->stepFrames(1);
  ASSERT_TRUE(app->isKeyOn(kKeyJump)) << "no focused window does not block";
  std::unique_ptr<QelMessageBox> box;
  inFrame([&] { box = std::make_unique<QelMessageBox>(QelString("Quit"), QelString("Quit the game?")); });
  ASSERT_NE(QelSWndEng::getInstance()->focusWindow(), nullptr);
  EXPECT_FALSE(app->isKeyOn(kKeyJump)) << "the box has the focus";
  EXPECT_TRUE(app->mKeyConfig.test(kKeyJump, cKeyTest::kHeld, QelSWndEng::getInstance()->focusWindow()))
      << "the main view's own focus does not block";
}

TEST_F(KeyConfig, AHeldKeyRepeats16FramesAfterThePressThenEvery6) {
  rebuild();
  engine->keyDown(qelvk::kSpace);
  std::vector<int> repeats;
  for (int frame = 0; frame < 40; ++frame) {
    engine->stepFrames(1);
    if (app->isKeyRepeat(kKeyJump)) repeats.push_back(frame);
    ASSERT_TRUE(app->isKeyOn(kKeyJump)) << "frame " << frame;
    ASSERT_EQ(app->isKeyTrigger(kKeyJump), frame == 0) << "frame " << frame;
  }
  EXPECT_EQ(repeats, (std::vector<int>{0, 16, 22, 28, 34}));
}

}  // namespace
