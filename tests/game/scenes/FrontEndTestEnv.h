#pragma once
// Fixture of the front-end scenes: the game's test fixture with the storage
// and input engines, a data folder of small packages under the names the
// boot, logo, title and placeholder scenes load, and a scene manager in the
// tree. Tests start the game at the boot scene, as the application does, and
// press logical keys through the keyboard keys the configuration gives them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneCalibration.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/savefile/QelSaveFileTool.h"

class FrontEndTest : public GameTest {
 protected:
  FrontEndTest() {
    mExtraSingletons = {"QelSStorageEng", "QelSInputEng", "QelSSoundEng"};
    mWriteData = [this](const std::string& folder, std::string* error) {
      const qeldatatool::Kind* kind = qeldatatool::findKind("osb");
      for (const auto& [name, tracks] : mFiles) {
        qelosbwriter::Package p = movingPackage(tracks);
        if (auto fades = mFades.find(name); fades != mFades.end()) addFades(p, fades->second);
        if (!qeldatatool::writeDataFile(qeldatatool::folderContext(folder + "/DataHash"), name, kind->mode,
                                        qelosbwriter::writePackage(p), kind->flags, kind->key, error))
          return false;
      }
      return true;
    };
  }
  void SetUp() override {
    GameTest::SetUp();
    addPackage("black.osb", movingPackage({"BlackBg"}));
    mMgr = new cSceneManager(mApp.get(), nullptr, &mDrawRoot);
    QelSApplication::getInstance()->rootTask()->addChild(mMgr.get());
  }
  void TearDown() override {
    mMgr->detach();
    mMgr.reset();
    GameTest::TearDown();
  }

  void boot() { mMgr->pushScene("cSceneBoot", nullptr, true, false); }
  std::string topName() const {
    cScene* top = mMgr->topScene();
    return top ? top->getDTI()->getName() : "";
  }
  std::vector<std::string> stack() const {
    std::vector<std::string> names;
    for (const cSceneManager::Record& r : mMgr->records()) names.push_back(r.type->getName());
    return names;
  }
  // Steps until the named scene is on top; false after maxFrames.
  bool runTo(const std::string& scene, uint32_t maxFrames = 600) {
    return mEngine->runUntil([&] { return topName() == scene; }, maxFrames, scene.c_str());
  }

  // The keyboard key that sends a logical key in the current configuration.
  int keyOf(int32_t logical) const {
    return keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
  }
  void press(int32_t logical) { mEngine->keyDown(keyOf(logical)); }
  void release(int32_t logical) { mEngine->keyUp(keyOf(logical)); }
  // A press seen in the next frame, released after it.
  void tap(int32_t logical) {
    press(logical);
    frames(1);
    release(logical);
  }

  // A keyboard key by its virtual key, down for one frame and up after it.
  void tapRaw(int virtualKey) {
    mEngine->keyDown(virtualKey);
    frames(1);
    mEngine->keyUp(virtualKey);
  }
  // Passes the boot's notice of a save file it could not load or write, a
  // Decide every few frames, until the scene is on top; false after
  // maxFrames.
  bool passNotice(const std::string& scene, uint32_t maxFrames = 900) {
    for (uint32_t f = 0; f < maxFrames; f += 10) {
      if (topName() == scene) return true;
      tap(kNoticeDecide);
      frames(9);
    }
    return topName() == scene;
  }
  static constexpr int32_t kNoticeDecide = 36;
  // Stops the calibration with Escape once it reads keys.
  void stopCalibration() {
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          auto* c = dynamic_cast<cSceneCalibration*>(mMgr->topScene());
          return c && c->mStep == cSceneCalibration::kStepCalibrate;
        },
        120, "the calibration reads keys"));
    frames(15);
    tapRaw(0x1B);
  }

  // A save file of the default image with the settings given.
  void putSaveFile(const std::map<uint32_t, uint8_t>& settings) {
    cDataManager image;
    qelsave::buildDefaultImage(image);
    for (const auto& [at, value] : settings) qelsave::setSetting(image, at, value);
    putFileBytes(qelsave::encodeSaveFile(image));
  }
  void putFileBytes(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path());
    ASSERT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), bytes));
  }
  std::vector<uint8_t> fileBytes(const std::string& path = cTaskBackup::filePath()) const {
    std::vector<uint8_t> b;
    qelsave::readFile(path, b);
    return b;
  }
  uint8_t imageSetting(uint32_t at) const {
    return mApp->getDataManager()->systemBlock(cDataManager::kSettings).data[at];
  }

  // The sequences of the top scene that play the track.
  static bool showsTrack(cScene* scene, const char* track) {
    if (!scene) return false;
    for (const auto& child : scene->getChildren()) {
      auto* seq = dynamic_cast<QelObjSeq*>(child.get());
      if (seq && seq->resource() && seq->trackHash() == hashName(track)) return true;
    }
    return false;
  }

  // Palette groups whose "In" and "Out" take the frames given.
  struct Fade {
    const char* group;
    uint16_t inFrames, outFrames;
  };
  static void addFades(qelosbwriter::Package& p, const std::vector<Fade>& fades) {
    p.paletteRows = 2;
    p.palette.assign(size_t{2} * 256 * 4, 0);
    for (const Fade& f : fades)
      p.paletteGroups.push_back({hashName(f.group), 1, 0, 1, {0xff000000u, 0xffffffffu},
                                 {{hashName("In"), 0xFFFF, {{0, uint16_t(f.inFrames - 1)}, {1, 1}}},
                                  {hashName("Out"), 0xFFFF, {{1, uint16_t(f.outFrames - 1)}, {0, 1}}}}});
  }

  // Package name -> its tracks; a test may drop or add files before SetUp.
  std::map<std::string, std::vector<std::string>> mFiles = {
      {"Boot01.osb", {"Boot01"}},
      {"Boot01_En.osb", {"Boot01"}},
      {"Boot02.osb", {"Boot02"}},
      {"Title.osb", {"TitleLogo", "GameStart", "Options", "Controller_Settings", "HowToPlay", "Extra", "Quit_Game",
                     "Line_Shitazi", "Line_Kettei", "Ver"}},
      {"Title_En.osb",
       {"TitleLogo", "GameStart", "Options", "Controller_Settings", "HowToPlay", "Extra", "Quit_Game",
        "Line_Shitazi", "Line_Kettei", "Ver"}},
      {"parts.osb", {"Tire01"}},
  };
  // The title's fades take 16 frames.
  std::map<std::string, std::vector<Fade>> mFades = {
      {"Title.osb", {{"Pallet.osp", 16, 16}}},
      {"Title_En.osb", {{"Pallet.osp", 16, 16}}},
      {"parts.osb", {{"Parts_P.osp", 16, 16}}},
  };
  QelObjParams mDrawRoot;
  cSceneManager::SPtr mMgr;
};
