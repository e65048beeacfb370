// A generator table's bytes as the rush generators read them, in a running
// scene of the headless engine: the bytes are the common spawner's table
// file, the spawner reads it through its reader task and loads the rows of
// the table's first group it can name, and every row comes out of a gate as
// the set kind its enemy number names, created with the row's arguments and
// run for some frames. The area rooms and boss 06's rush load their rows
// from the same bytes under their own table names. After the frames the rush
// is stopped and every work it made must be gone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "game/gimmicks/cGnrtResData.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/support/QelTestEngine.h"
#include "tools/objseq/QelOsbWriter.h"

namespace {
using namespace GmkWorkGnrt;

void check(bool ok) {
  if (!ok) std::abort();
}

// Frames a rush runs: the gates open, wait and release their enemies within
// this, and the enemies then live for some frames.
constexpr uint32_t kRushFrames = 100;
// The spawner's interval: longer than a gate takes to release its enemy.
constexpr int32_t kInterval = 40;

// One engine, application and scene for every input.
struct RushRig {
  RushRig() {
    QelTestEngineSetup setup;
    // A scratch folder of the process's own, with a data folder in it.
    setup.name = "fuzz-gnrt-rush-" + std::to_string(::getpid());
    setup.mainWindow = false;
    setup.controllers = false;
    setup.pixels = false;
    setup.singletons = {"QelSGraEng",    "QelSSceneGraphEng", "QelSResPool",      "QelSApplication", "QelSHitEng",
                        "QelSScrollEng", "QelSSetEng",        "QelSSceneContext", "QelSStorageEng",  "QelSInputEng"};
    setup.writeData = [](const std::string& folder, std::string*) {
      std::error_code ec;
      std::filesystem::create_directories(folder + "/DataHash", ec);
      return !ec;
    };
    engine = std::make_unique<QelTestEngine>(setup);
    // The engine runs in its scratch folder; the fuzzer's paths are the
    // caller's.
    std::error_code ec;
    const std::filesystem::path caller = std::filesystem::current_path(ec);
    check(engine->start());
    static std::string folder;
    folder = engine->folder();
    std::atexit([] {
      std::error_code gone;
      std::filesystem::remove_all(folder, gone);
    });
    for (const char* name : {cGmkWorkGnrtCommon::kTableName, "gnrt_tbl_C.gtb", cGmkWorkGnrtBs06::kTableName}) {
      paths.push_back(qelResolveDataPath(name, kQelPathShared));
      check(!paths.back().empty());
      std::filesystem::create_directories(std::filesystem::path(paths.back()).parent_path(), ec);
    }
    std::filesystem::current_path(caller, ec);
    installGameSetKinds();
    // The registry indexes the set kinds as at start-up.
    QelSSetEng::getInstance()->registerSetKinds();
    app = new cApplication;
    setCurrentApplication(app.get());
    manager = new cSceneManager(app.get(), nullptr, nullptr);
    addGatePackage();
  }

  // The gates' package: each size's opening, waiting and closing tracks,
  // short, filed in the resource pool as the loaders file it.
  void addGatePackage() {
    namespace w = qelosbwriter;
    w::Package p = w::stillPackage();
    for (const char* size : {"S", "M", "L"}) {
      w::addStillTrack(p, std::string("Open_") + size, 4);
      w::addStillTrack(p, std::string("Wait_") + size, 60);
      w::addStillTrack(p, std::string("Close_") + size, 2);
    }
    const w::Bytes bytes = w::writePackage(p);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    gates = new QelResObjSeq(extractFileName(cGmkWorkGnrtBase::kGatePackage));
    std::string reason;
    check(qelBuildObjSeq(*gates, *file, reason));
  }

  // A scene of its own for each input, so no work one rush leaves behind
  // (a shot, an effect) runs into the next. The engine's frame-exact mode
  // is the process's: it is on only while this target steps frames, so the
  // targets run after it in one process poll their threads' work as ever.
  void startScene() {
    qelSetFrameExact(true);
    scene = new cScene(manager.get(), nullptr, nullptr, nullptr);
    QelSApplication::getInstance()->rootTask()->addChild(scene.get());
    engine->stepFrames(1);
  }
  void endScene() {
    scene->detach();
    scene.reset();
    for (int i = 0; i < cWorkGroup::kCount; ++i) getWorkGroup(i)->removeAll();
    engine->stepFrames(1);
    qelSetFrameExact(false);
  }

  void writeTables(const uint8_t* data, size_t size) {
    for (const std::string& path : paths) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
      check(static_cast<bool>(out));
    }
  }

  template <class W>
  W* place(W* work, int layer) {
    scene->context().layerTask(layer)->addChild(work);
    work->QelObjParams::mParent = &scene->context().layerTask(layer)->mParams;
    return work;
  }

  std::unique_ptr<QelTestEngine> engine;
  std::vector<std::string> paths;
  cApplication::SPtr app;
  cSceneManager::SPtr manager;
  cScene::SPtr scene;
  QelResObjSeq::SPtr gates;
};

// The common spawner's selector for a group: groups 0 to 20, then 50 up.
int32_t selectorOf(const cGnrtGroupMap& groups) {
  for (const auto& [id, rows] : groups) {
    if (id < 21) return id;
    if (id >= 50) return id - 29;
  }
  return 0;
}

// The rows a generator loads, against those the parse kept for its group.
void checkRows(cGmkWorkGnrtBase& g, const cGnrtGroupMap& groups, int32_t group) {
  g.loadRows();
  const auto kept = group >= 0 && group <= 255 ? groups.find(static_cast<uint8_t>(group)) : groups.end();
  check(g.mRows.size() == (kept == groups.end() ? 0 : kept->second.size()));
  g.mRows.clear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RushRig* rig = new RushRig;
  cGnrtGroupMap groups;
  parseGnrtTable(data, size, groups, nullptr);
  rig->writeTables(data, size);
  clearTableRegistry();
  rig->startScene();

  // The area room and boss 06 read their tables at once, outside a rush.
  for (const char* name : {"gnrt_tbl_C.gtb", cGmkWorkGnrtBs06::kTableName}) {
    requestTableLoad(name);
    for (int i = 0; i < 4 && !isTableLoaded(name); ++i) rig->engine->stepFrames(1);
    check(isTableLoaded(name));
  }
  for (int32_t variant = 0; variant < 3; ++variant) {
    cAreaC::SPtr room(new cAreaC(variant, 0, 0, 0));
    checkRows(*room, groups, room->getGroupId());
  }
  {
    cGmkWorkGnrtBs06::SPtr boss = cGmkWorkGnrtBs06::create(QelVec3());
    boss->mRushGroup = groups.empty() ? 0 : groups.begin()->first;
    checkRows(*boss, groups, boss->mRushGroup);
  }

  // The spawner at the origin, where the player's position reads without a
  // player: inside its room from the first frame. Eight alive at most, the
  // next row at once.
  const int32_t selector = selectorOf(groups);
  QelTWeakPointer<cGmkWorkGnrtBase> spawner = rig->place(
      cGmkWorkGnrtBase::dtiCast(cGmkWorkGnrtCommon::createFromSet(QelVec3(), cGmkWorkGnrtCommon::kSetKind,
                                                                    static_cast<uint8_t>(selector), 0, 0, kInterval, 0)),
      2);
  rig->engine->stepFrames(kRushFrames);
  check(spawner.get() != nullptr);
  std::vector<QelTWeakPointer<QelWorkBase>> made(spawner->mSpawned.begin(), spawner->mSpawned.end());
  spawner->stopRush();
  spawner->setKill(true);
  rig->engine->stepFrames(2);
  check(spawner.get() == nullptr);
  for (const QelTWeakPointer<QelWorkBase>& work : made) check(work.get() == nullptr || work->isKill());
  rig->endScene();
  clearTableRegistry();
  return 0;
}
