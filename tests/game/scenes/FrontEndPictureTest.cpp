// What the window shows of the front end: the program from boot on the demo
// data with the game's hooks, frame-exact on the software device, captured
// from the back buffer. The save file asks for the smallest window, where the
// scenes' 416 x 240 target meets the back buffer pixel for pixel.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameHooks.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudTitleMenu.h"
#include "game/scenes/cSceneTitle.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr const char* kGoldenDir = QEL_SOURCE_DIR "/tests/golden/game/scenes";

std::string actualDir() {
  const char* tmp = std::getenv("QEL_TEST_TMP");
  return tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
}

// Settings bytes of the save file: windowed, size index 0 (416 x 240), and
// whether the pads were calibrated.
constexpr uint32_t kWindowed = 8, kWindowSize = 9, kCalibrated = 10;

class FrontEndPicture : public ::testing::Test {
 protected:
  void start(bool calibrated) {
    QelTestEngineSetup setup;
    setup.name = std::string("picture-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setup.controllers = false;
    setup.writeData = [calibrated](const std::string& folder, std::string* error) {
      if (!qeldemo::writeDemoData(folder, error)) return false;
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
  // A logical key pressed for one frame through the keyboard key the live
  // configuration gives it.
  void tap(int32_t logical) {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
    mEngine->keyDown(vk);
    mEngine->stepFrames(1);
    mEngine->keyUp(vk);
  }
  QelGpuImage capture() const {
    QelGpuImage img;
    EXPECT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    return img;
  }
  std::string matchGolden(const char* name) const {
    const QelGpuImage img = capture();
    return qelMatchGolden(kGoldenDir, actualDir(), name, img.width, img.height, img.pixels);
  }
  // The fade overlay at the alpha, fading in from white.
  bool whiteFadeAt(float alpha) const {
    const QelObjSeq* overlay = manager() ? manager()->fadeOverlay() : nullptr;
    return overlay && manager()->isFading() && overlay->mParams.mLocalAddColor[0] == 1.0f &&
           overlay->mParams.mLocalColor[3] == alpha;
  }

  std::unique_ptr<QelTestEngine> mEngine;
  cApplication* mApp = nullptr;
};

TEST_F(FrontEndPicture, TheFirstLogoOnTheEighthFrameOfItsWhiteFadeIn) {
  start(true);
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  // Frame c of a 16-frame fade-in leaves the overlay at 1 - c / 16.
  ASSERT_TRUE(mEngine->runUntil([&] { return whiteFadeAt(1.0f - 8.0f / 16.0f); }, 60, "frame 8 of the fade-in"));
  const std::string diff = matchGolden("logo_white_fade_in_frame_8");
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(FrontEndPicture, TheTitleAfterItsFadeInWithTheCursorOnOptions) {
  start(true);
  ASSERT_TRUE(runTo("cSceneOPDemo", 400)) << "both logos run their whole time";
  ASSERT_TRUE(mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 30, "the opening"));
  tap(kKeyStart);
  ASSERT_TRUE(runTo("cSceneTitle", 10));
  auto* title = static_cast<cSceneTitle*>(manager()->topScene());
  ASSERT_TRUE(mEngine->runUntil(
      [&] { return title->menu() && !title->menu()->isFading() && !manager()->fadeOverlay()->mParams.mVisible; },
      60, "the menu's fade-in"));
  tap(kKeyMultiDown);
  ASSERT_EQ(title->mCursor, 1) << "the cursor moved on the press";
  const std::string diff = matchGolden("title_cursor_on_options");
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
