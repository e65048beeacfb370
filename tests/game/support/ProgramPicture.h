#pragma once
// What the window shows of the program: booted on the demo data with the
// game's hooks, frame-exact on the software device, captured from the back
// buffer. The save file asks for the smallest window, where the scenes'
// 416 x 240 target meets the back buffer pixel for pixel.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/setup/cGameHooks.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

class ProgramPictureTest : public ::testing::Test {
 protected:
  // Settings bytes of the save file: windowed, size index 0 (416 x 240), and
  // whether the pads were calibrated.
  static constexpr uint32_t kWindowed = 8, kWindowSize = 9, kCalibrated = 10;

  void start(bool calibrated) {
    QelTestEngineSetup setup;
    setup.name = std::string("picture-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setup.controllers = false;
    setup.writeData = [calibrated](const std::string& folder, std::string* error) {
      if (!writeDemoDataOnce(folder, error)) return false;
      // The save file lives where the engine will look for it: the test
      // engine points the writable data folder into the scratch folder.
      setenv("XDG_DATA_HOME", (folder + "/xdg-data").c_str(), 1);
      cDataManager image;
      qelsave::buildDefaultImage(image);
      qelsave::setSetting(image, kWindowed, 1);
      qelsave::setSetting(image, kWindowSize, 0);
      qelsave::setSetting(image, kCalibrated, calibrated ? 1 : 0);
      const std::string dir = qelWritableDataFolder();
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      if (!qelsave::writeFile(dir + "/" + cTaskBackup::kFileName, qelsave::encodeSaveFile(image))) {
        if (error) *error = "the save file could not be written in " + dir;
        return false;
      }
      return true;
    };
    setup.installHooks = &installGameHooks;
    mEngine = std::make_unique<QelTestEngine>(setup);
    ASSERT_TRUE(mEngine->start());
    mApp = getCurrentApplication();
    ASSERT_NE(mApp, nullptr) << "the bootstrap made the application";
  }
  void TearDown() override {
    mLoaders.clear();
    mApp = nullptr;
    mEngine.reset();
    qelGameHooks() = qelDefaultGameHooks();
  }

  cSceneManager* manager() const { return mApp->getSceneManager(); }
  std::string topName() const {
    cScene* top = manager() ? manager()->topScene() : nullptr;
    return top ? top->getDTI()->getName() : "";
  }
  ::testing::AssertionResult runTo(const std::string& scene, uint32_t maxFrames) {
    return mEngine->runUntil([&] { return topName() == scene; }, maxFrames, scene.c_str());
  }
  // Boots to the logo, waits out its fade-in and changes to the scene of
  // that record; false when it is not on top within ten frames.
  ::testing::AssertionResult startOnScene(const QelDTI* scene) {
    if (::testing::AssertionResult r = runTo("cSceneLogo", 60); !r) return r;
    if (!mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 60, "the fade-in"))
      return ::testing::AssertionFailure() << "the logo's fade-in";
    manager()->changeScene(scene, nullptr, 1);
    return runTo(scene->getName(), 10);
  }
  // Reads the packages as a scene reads them, the loaders running with the
  // frames (the textures are made through the frame's command buffer), and
  // waits until all are ready.
  ::testing::AssertionResult loadPackages(const std::vector<const char*>& names, const char* what) {
    for (const char* name : names) mLoaders.emplace_back(new QelResUpdaterLoadOSB(name));
    return mEngine->runUntil(
        [&] {
          for (const auto& p : mLoaders)
            if (!p->resource() || !p->resource()->isReady()) return false;
          return true;
        },
        60, what);
  }
  // Plays `frames` frames and draws the pixels of the last alone, for the
  // capture after it: every frame clears and draws the window whole, so the
  // picture is the one all of them drawn would leave. Then the pixels are
  // skipped or drawn as before. Answers the frames played, as stepFrames.
  uint32_t stepFramesToPicture(uint32_t frames) {
    const bool skipped = qelGpuPixelsSkipped();
    uint32_t played = 0;
    if (frames > 1) {
      qelGpuSetPixelsSkipped(true);
      played = mEngine->stepFrames(frames - 1);
    }
    if (played + 1 == frames) {
      qelGpuSetPixelsSkipped(false);
      played += mEngine->stepFrames(1);
    }
    qelGpuSetPixelsSkipped(skipped);
    return played;
  }
  // A test whose pictures are taken after stepFramesToPicture alone skips
  // the pixels of every other frame; drawPixels draws them again.
  static void skipPixels() { qelGpuSetPixelsSkipped(true); }
  static void drawPixels() { qelGpuSetPixelsSkipped(false); }
  // A logical key pressed for one frame through the keyboard key the live
  // configuration gives it.
  void tap(int32_t logical) {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
    mEngine->keyDown(vk);
    mEngine->stepFrames(1);
    mEngine->keyUp(vk);
  }
  // The opening's batch of commands runs: a skip now cuts it.
  bool openingRuns() const {
    cGameManager* game = mApp->getGameManager();
    EvCmdSeq::cEventSequence* seq = game && game->getDemo() ? game->getDemo()->getEventSequence() : nullptr;
    return seq && seq->state() == EvCmdSeq::cEventSequence::kRunning;
  }
  QelGpuImage capture() const {
    QelGpuImage img;
    EXPECT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    return img;
  }
  // Compares the window with tests/golden/<folder>/<name>.png: empty on a
  // match, what differs otherwise.
  static std::string matchGolden(const QelGpuImage& img, const std::string& folder, const std::string& name) {
    const char* tmp = std::getenv("QEL_TEST_TMP");
    const std::string actualDir = tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
    return qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/" + folder, actualDir, name, img.width, img.height,
                          img.pixels);
  }

  std::unique_ptr<QelTestEngine> mEngine;
  cApplication* mApp = nullptr;
  std::vector<QelResUpdaterLoadOSB::SPtr> mLoaders;
};
