// The program as a player starts it, headless, with the game's hooks on the
// demo data: a first run shows the calibration stand-in, both logos, the
// opening and the title with its music; a second run from the same program
// folder skips the calibration; the quit box over the title answers its keys.
// Without a data folder the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/QelGameStart.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/flow/cAppCloseConfirm.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/setup/cGameHooks.h"
#include "port/input/QelPortKeys.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

std::string topScene() {
  cApplication* app = getCurrentApplication();
  cScene* top = app && app->getSceneManager() ? app->getSceneManager()->topScene() : nullptr;
  return top ? top->getDTI()->getName() : "";
}

// The scenes a run shows in turn, each once, until the title has played its
// music for a while; Escape and Start are pressed where a player would.
std::vector<std::string> runToTheTitle(QelTestEngine& engine) {
  std::vector<std::string> shown;
  float loudest = 0.0f;
  for (uint32_t frame = 0; frame < 1200 && loudest < 0.01f; ++frame) {
    const std::string top = topScene();
    if (!top.empty() && (shown.empty() || shown.back() != top)) shown.push_back(top);
    // Escape stops the calibration, P is Start.
    const int key = top == "cSceneCalibration" ? 0x1B : top == "cSceneOPDemo" ? 'P' : 0;
    if (key != 0 && frame % 20 == 10) engine.keyDown(key);
    if (frame % 20 == 11) engine.releaseKeys();
    if (engine.stepFrames(1) != 1) break;
    if (top == "cSceneTitle")
      for (float s : engine.frameMix()) loudest = std::max(loudest, std::abs(s));
  }
  EXPECT_GE(loudest, 0.01f) << "the title music was not heard";
  return shown;
}

TEST(ProgramBoot, AFirstRunCalibratesAndASecondGoesStraightToTheLogos) {
  const fs::path kept = qelTestScratchFolder("program-boot-kept");
  auto run = [&](bool first) {
    QelTestEngineSetup setup;
    setup.name = "program-boot";
    setup.writeData = [&](const std::string& folder, std::string* error) {
      if (!first) fs::copy(kept, fs::path(folder) / "xdg-data", fs::copy_options::recursive);
      return qelWriteSharedData("demo", &qeldemo::writeDemoData, folder, error);
    };
    setup.installHooks = &installGameHooks;
    setup.pixels = false;  // the boot is checked by its scenes and sound, not its pictures
    QelTestEngine engine(setup);
    EXPECT_TRUE(engine.start());
    const std::vector<std::string> shown = runToTheTitle(engine);
    if (first) fs::copy(fs::path(engine.folder()) / "xdg-data", kept, fs::copy_options::recursive);
    return shown;
  };
  EXPECT_EQ(run(true), (std::vector<std::string>{"cSceneBoot", "cSceneCalibration", "cSceneBoot", "cSceneLogo",
                                                 "cSceneOPDemo", "cSceneTitle"}));
  EXPECT_EQ(run(false), (std::vector<std::string>{"cSceneBoot", "cSceneLogo", "cSceneOPDemo", "cSceneTitle"}));
}

// Closing the window at the title shows the quit box; its keys are its own.
TEST(ProgramBoot, TheQuitBoxTakesItsKeysAndTheTitleNeverSeesThem) {
  QelTestEngineSetup setup;
  setup.name = "program-quit-box";
  setup.writeData = [](const std::string& folder, std::string* error) {
    return qelWriteSharedData("demo", &qeldemo::writeDemoData, folder, error);
  };
  setup.installHooks = &installGameHooks;
  setup.pixels = false;
  QelTestEngine engine(setup);
  ASSERT_TRUE(engine.start());
  runToTheTitle(engine);
  ASSERT_EQ(topScene(), "cSceneTitle");
  engine.stepFrames(30);
  engine.requestClose();
  engine.stepFrames(2);
  ASSERT_TRUE(cAppCloseConfirm::isOpen());
  // Return is Decide on the keyboard too; it answers the focused "No".
  engine.keyDown(qelvk::kReturn);
  engine.stepFrames(1);
  EXPECT_FALSE(cAppCloseConfirm::isOpen());
  engine.stepFrames(120);
  engine.releaseKeys();
  EXPECT_EQ(topScene(), "cSceneTitle") << "the title took the press that answered the box";
  // The arrows reach "Yes".
  engine.requestClose();
  engine.stepFrames(2);
  ASSERT_TRUE(cAppCloseConfirm::isOpen());
  engine.keyDown(qelvk::kRight);
  engine.stepFrames(1);
  engine.releaseKeys();
  engine.keyDown(qelvk::kReturn);
  EXPECT_LT(engine.stepFrames(30), 30u) << "the program ends";
}

TEST(ProgramBoot, AMissingDataFolderIsNamedBeforeTheStart) {
  const fs::path dir = qelTestScratchFolder("program-no-data");
  std::string error;
  ASSERT_TRUE(qelWriteSharedData("demo", &qeldemo::writeDemoData, dir.string(), &error)) << error;
  fs::create_directories(dir / "empty");
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  EXPECT_TRUE(qelCheckDataFolder());
  fs::current_path(dir / "empty");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(qelCheckDataFolder());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("DataHash was not found"), std::string::npos);
  fs::current_path(before);
}

}  // namespace
