#pragma once
// Fixture of the game's tests: the test engine headless and frame-exact with
// the services a scene uses, an application made current, and a scene run
// under the application's root task. Packages are built with the writer in
// tools/objseq and filed in the resource pool under their names.
#include <cstring>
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
  void SetUp() override {
    QelTestEngineSetup setup;
    setup.name = "game";
    setup.mainWindow = mMainWindow;
    setup.controllers = false;
    setup.singletons = {"QelSGraEng", "QelSSceneGraphEng", "QelSResPool", "QelSApplication",
                        "QelSHitEng", "QelSScrollEng",     "QelSSetEng",  "QelSSceneContext"};
    setup.singletons.insert(setup.singletons.end(), mExtraSingletons.begin(), mExtraSingletons.end());
    setup.writeData = mWriteData;
    mEngine = std::make_unique<QelTestEngine>(setup);
    ASSERT_TRUE(mEngine->start());
    mApp = new cApplication;
    setCurrentApplication(mApp.get());
    // The scenes' link to the application; it is not in the tree.
    mManager = new cSceneManager(mApp.get(), nullptr, nullptr);
  }
  void TearDown() override {
    if (mScene) mScene->detach();
    mScene.reset();
    for (int i = 0; i < cWorkGroup::kCount; ++i) getWorkGroup(i)->removeAll();
    mPackages.clear();
    mManager.reset();
    setCurrentApplication(nullptr);
    mApp.reset();
    mEngine->stop();
  }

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

  // Files the package in the resource pool under `name` without its folders,
  // as the loaders do.
  void addPackage(const std::string& name, const qelosbwriter::Package& p) {
    const qelosbwriter::Bytes bytes = qelosbwriter::writePackage(p);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    QelResObjSeq::SPtr res(new QelResObjSeq(extractFileName(name)));
    std::string reason;
    ASSERT_TRUE(qelBuildObjSeq(*res, *file, reason)) << name << ": " << reason;
    mPackages.push_back(res);
  }
  // A stage scroll of the map (one screen by default), made the running scene's.
  QelScroll* startStageScroll(const qelscroll::Map& map = qelscroll::basicMap(1, 1)) {
    const qelscroll::Bytes bytes = qelscroll::writeMap(map);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    QelResScroll::SPtr res(new QelResScroll("stage.scb"));
    std::string reason;
    EXPECT_TRUE(qelBuildScroll(*res, *file, reason)) << reason;
    QelScroll::SPtr scroll = QelScroll::create(res->data().get(), res->textureSet().get(), QelScroll::kStageWindow,
                                               1.0f, 0.0f, reason);
    EXPECT_TRUE(scroll) << reason;
    mScene->context().mScroll.mStageScroll = scroll.get();
    return scroll.get();
  }
  // A map whose screen cells are 416 by 240 (26 by 15 tiles of 16) and carry
  // the codes, `across` to a row, the bottom row first; points past the table
  // read its nearest edge cell.
  static qelscroll::Map cellMap(uint8_t across, uint8_t down, std::vector<uint32_t> codes) {
    qelscroll::Map m = qelscroll::basicMap(1, 1);
    m.screenWidth = 26;
    m.screenHeight = 15;
    m.screens[0].assign(size_t{26} * 15, 0);
    m.cells2Across = across;
    m.cells2Down = down;
    m.cells2 = std::move(codes);
    return m;
  }
  // A package of one quad node "body" moving along x, with the tracks given.
  static qelosbwriter::Package movingPackage(std::vector<std::string> tracks = {"main"}, float length = 30) {
    namespace w = qelosbwriter;
    w::Package p;
    p.cells.push_back(w::quadCell(8, 8));
    for (const std::string& name : tracks) {
      w::Node body;
      body.name = "body";
      body.tracks = {{w::kPosX, {{0, w::kLinear, 0}, {length, w::kLinear, length}}},
                     {w::kPosY, {{0, w::kStep, 5}, {1, w::kStep, 5}}},
                     {w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
      w::Node tail;
      tail.name = "tail";
      tail.trailPoints = 7;  // eight points with the head
      tail.trailWidth = 2;
      tail.tracks = {{w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
      p.tracks.push_back({name, length, {body, tail}});
    }
    return p;
  }

  // "Shader.osb" with one pass drawing into a render target of the size.
  static qelosbwriter::Package shaderPackage(const char* target, uint32_t width, uint32_t height) {
    namespace w = qelosbwriter;
    w::Package p;
    p.longForm = true;
    p.targets.push_back({target, width, height, 0});
    // A pass resource needs a shader set of its own.
    p.shaders.push_back({"vs", 0, {1, 2, 3}, {0xfe, 0xff, 0, 0}, {{2, 0, 0, "POSITION"}}});
    p.shaders.push_back({"ps", 1, {}, {0xff, 0xff, 0, 0}, {}});
    p.shaderSets.push_back({"plain", {{0, "vs", "ps", 0}}});
    QelSceneGraph::QelPassParams pass;
    pass.renderTargetHash = hashName(target);
    w::Bytes record(100);
    std::memcpy(record.data(), &pass, 100);
    p.passes.push_back(record);
    return p;
  }

  // A fixture that needs the program's window (closing it, its display mode)
  // sets this before SetUp.
  bool mMainWindow = false;
  // Further services a fixture asks for, by start-up table name.
  std::vector<std::string> mExtraSingletons;
  // Writes the data folder the engine starts with, when set.
  std::function<bool(const std::string& folder, std::string* error)> mWriteData;
  std::unique_ptr<QelTestEngine> mEngine;
  cApplication::SPtr mApp;
  cSceneManager::SPtr mManager;
  cScene::SPtr mScene;
  std::vector<QelResObjSeq::SPtr> mPackages;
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
