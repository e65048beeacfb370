/*
 * Builds the world a game test runs in and takes it down again. SetUp starts the engine with its
 * services, then makes the application current and gives it a scene manager; TearDown releases
 * these from the scene outwards and stops the engine last. The other helpers make resources in
 * memory: a writer turns a description into bytes, and the engine's own loader builds the resource
 * from them, so tests need no asset files. Key presses go through the application's live key
 * configuration.
 */
#include "tests/game/support/GameTestEnv.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoWriter.h"

// Stores the function without running it; the folder is made when the engine starts. The
// error_code form of create_directories reports failure instead of throwing, and an existing
// folder counts as success.
void GameTest::useOwnDataFolder() {
  mWriteData = [](const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder + "/DataHash", ec);
    if (ec && error != nullptr) *error = ec.message();
    return !ec;
  };
}

void GameTest::SetUp() {
  QelTestEngineSetup setup;
  setup.name = "game";
  setup.mainWindow = mMainWindow;
  setup.controllers = mPad;
  setup.singletons = {"QelSGraEng", "QelSSceneGraphEng", "QelSResPool", "QelSApplication",
                      "QelSHitEng", "QelSScrollEng",     "QelSSetEng",  "QelSSceneContext"};
  setup.singletons.insert(setup.singletons.end(), mExtraSingletons.begin(), mExtraSingletons.end());
  setup.writeData = mWriteData;
  mEngine = std::make_unique<QelTestEngine>(setup);
  if (mPad) {
    // The pad has to be there before start(), which is when the controllers are enumerated.
    ASSERT_EQ(mEngine->attachPad(), 0);
  }
  ASSERT_TRUE(mEngine->start());
  // What the program's first frame installs before it makes the application.
  installGameSetKinds();
  mApp = new cApplication;
  setCurrentApplication(mApp.get());
  // The scenes' link to the application; it is not in the tree.
  mManager = new cSceneManager(mApp.get(), nullptr, nullptr);
}

// The order matters: the scene goes first, the work groups are emptied while the application is
// still current, and the engine stops after everything that uses its services has been released.
void GameTest::TearDown() {
  if (mScene) mScene->detach();
  mScene.reset();
  for (int i = 0; i < cWorkGroup::kCount; ++i) getWorkGroup(i)->removeAll();
  mPackages.clear();
  mManager.reset();
  setCurrentApplication(nullptr);
  mApp.reset();
  mEngine->stop();
}

void GameTest::addPackage(const std::string& name, const qelosbwriter::Package& p) { addPackages({name}, p); }

void GameTest::addPackages(const std::vector<std::string>& names, const qelosbwriter::Package& p) {
  const qelosbwriter::Bytes bytes = qelosbwriter::writePackage(p);
  // Each name gets a resource of its own, built from the same bytes.
  for (const std::string& name : names) fileBytes(name, bytes);
}

void GameTest::fileBytes(const std::string& name, const qelosbwriter::Bytes& bytes) {
  QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  std::memcpy(file->data(), bytes.data(), bytes.size());
  QelResObjSeq::SPtr res(new QelResObjSeq(extractFileName(name)));
  std::string reason;
  // A failed assertion returns from this function alone: the package is not kept, and the calling
  // test runs on, marked as failed.
  ASSERT_TRUE(qelBuildObjSeq(*res, *file, reason)) << name << ": " << reason;
  mPackages.push_back(res);
}

// Needs a running scene, since the scroll is entered in its context. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
QelScroll* GameTest::startStageScroll(const qelscroll::Map& map) {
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

qelscroll::Map GameTest::cellMap(uint8_t across, uint8_t down, std::vector<uint32_t> codes) {
  qelscroll::Map m = qelscroll::basicMap(1, 1);
  m.screenWidth = 26;
  m.screenHeight = 15;
  // The tile list must match the new screen size, here 26 * 15 = 390 tiles, all 0.
  m.screens[0].assign(size_t{26} * 15, 0);
  m.cells2Across = across;
  m.cells2Down = down;
  m.cells2 = std::move(codes);
  return m;
}

// The body's x rises by one per unit of time, so with length 30 it stands at 10 at time 10, while
// y stays at 5.
qelosbwriter::Package GameTest::movingPackage(std::vector<std::string> tracks, float length) {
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

qelosbwriter::Package GameTest::shaderPackage(const char* target, uint32_t width, uint32_t height) {
  namespace w = qelosbwriter;
  w::Package p;
  p.longForm = true;
  p.targets.push_back({target, width, height, 0});
  // A pass resource needs a shader set of its own.
  p.shaders.push_back({"vs", 0, {1, 2, 3}, {0xfe, 0xff, 0, 0}, {{2, 0, 0, "POSITION"}}});
  p.shaders.push_back({"ps", 1, {}, {0xff, 0xff, 0, 0}, {}});
  p.shaderSets.push_back({"plain", {{0, "vs", "ps", 0}}});
  QelSceneGraph::QelPassParams pass;
  // The pass finds its target by the hash of the name, so this must be the name the target was
  // added under above.
  pass.renderTargetHash = hashName(target);
  w::Bytes record(100);
  // The record is the raw first 100 bytes of the struct, so a change to its layout changes what is
  // written.
  std::memcpy(record.data(), &pass, 100);
  p.passes.push_back(record);
  return p;
}

void GameTest::hold(int32_t logical, bool down) {
  // Looked up on each call, so a binding changed during a test is followed.
  const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
  if (down) mEngine->keyDown(vk);
  else mEngine->keyUp(vk);
}

void GameTest::tap(int32_t logical) {
  hold(logical, true);
  frames(1);
  hold(logical, false);
  // The frame after the release lets the key be seen as up, so a second tap counts as a new press.
  frames(1);
}

bool writeDemoDataOnce(const std::string& folder, std::string* error) {
  return qelWriteSharedData("demo", &qeldemo::writeDemoData, folder, error);
}
