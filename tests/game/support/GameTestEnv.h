#pragma once
// Fixture of the game's tests: the test engine headless and frame-exact with
// the services a scene uses, an application made current, and a scene run
// under the application's root task. Packages are built with the writer in
// tools/objseq and filed in the resource pool under their names.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "tests/support/QelTestEngine.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A scene of class S of the application under the root task; it runs from
  // the next frame.
  template <class S = cScene>
  S* startScene() {
    S* scene = new S(mManager.get(), nullptr, nullptr, nullptr);
    mScene = scene;
    QelSApplication::getInstance()->rootTask()->addChild(scene);
    return scene;
  }
  // Puts the work last on a layer of the running scene.
  template <class W>
  W* place(W* work, int layer) {
    mScene->context().layerTask(layer)->addChild(work);
    work->QelObjParams::mParent = &mScene->context().layerTask(layer)->mParams;
    return work;
  }
  void frames(uint32_t n) { ASSERT_EQ(mEngine->stepFrames(n), n); }
  // Presses or lets go the keyboard key the configuration binds first to
  // the logical key.
  void hold(int32_t logical, bool down);
  // Holds the key for one frame, then lets it go for one: the press frame is
  // the first of the two.
  void tap(int32_t logical);

  // Files the package in the resource pool under `name` without its folders,
  // as the loaders do.
  void addPackage(const std::string& name, const qelosbwriter::Package& p);
  // Files the package under each of the names, writing it once.
  void addPackages(const std::vector<std::string>& names, const qelosbwriter::Package& p);

  // A stage scroll of the map (one screen by default), made the running scene's.
  QelScroll* startStageScroll(const qelscroll::Map& map = qelscroll::basicMap(1, 1));

  // A map whose screen cells are 416 by 240 (26 by 15 tiles of 16) and carry
  // the codes, `across` to a row, the bottom row first; points past the table
  // read its nearest edge cell.
  static qelscroll::Map cellMap(uint8_t across, uint8_t down, std::vector<uint32_t> codes);

  // A package of one quad node "body" moving along x, with the tracks given.
  static qelosbwriter::Package movingPackage(std::vector<std::string> tracks = {"main"}, float length = 30);


  // "Shader.osb" with one pass drawing into a render target of the size.
  static qelosbwriter::Package shaderPackage(const char* target, uint32_t width, uint32_t height);


  // A fixture that needs the program's window (closing it, its display mode)
  // sets this before SetUp.
  bool mMainWindow = false;
  // A fixture that reads a game pad sets this before SetUp: one scripted pad
  // (pad 0) is attached and the controllers are enumerated at start-up.
  bool mPad = false;
  // Further services a fixture asks for, by start-up table name.
  std::vector<std::string> mExtraSingletons;
  // Writes the data folder the engine starts with, when set.
  std::function<bool(const std::string& folder, std::string* error)> mWriteData;
  // Gives the test an empty data folder of its own in its scratch folder, for
  // fixtures that write data files: without one the data root is the
  // program's folder, shared with the tests running beside it. Before SetUp.
  void useOwnDataFolder();
  std::unique_ptr<QelTestEngine> mEngine;
  cApplication::SPtr mApp;
  cSceneManager::SPtr mManager;
  cScene::SPtr mScene;
  std::vector<QelResObjSeq::SPtr> mPackages;

 private:
  // Builds the written package and files it under the name.
  void fileBytes(const std::string& name, const qelosbwriter::Bytes& bytes);
};

// A work that notes each frame's visits of its coroutines in a shared log.
struct LogWork : cWork {
  explicit LogWork(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      log->push_back(name);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::vector<std::string>* log;
  std::string name;
};

// A work that runs the function from its main coroutine every frame.
struct CallWork : cWork {
  explicit CallWork(std::function<void()> f) : f(std::move(f)) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      f();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::function<void()> f;
};
