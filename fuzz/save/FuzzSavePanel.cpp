// The save file's bytes as the scenes that show them read them, in a
// running scene of the headless engine: the file select's data panel draws
// every slot (area, pilot code, life and gauge cells, keys, weapons and play
// time come from the save) and steps a frame, so its texts lay out; the
// options screen reads its settings. Input as for the save-file target: the
// first byte's bit 0 set gives the plain file, checksummed and scrambled
// here first. The panel shows a slot only when the file marks it used, and
// the options' values are the menus' own. A slot whose bytes the process has
// drawn before is not drawn again (see PanelRig::firstDrawing).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/platform/app/QelSApplication.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/scenes/cSceneOption.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/support/QelTestEngine.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

using Panel = cHudFileSelect::cHudFileSelectData;

// One engine, application, scene and panel for every input, the image put
// back after each.
struct PanelRig {
  PanelRig() {
    QelTestEngineSetup setup;
    // A scratch folder of the process's own: fuzz jobs run side by side.
    setup.name = "fuzz-save-panel-" + std::to_string(::getpid());
    setup.mainWindow = false;
    setup.controllers = false;
    setup.pixels = false;
    setup.singletons = {"QelSGraEng", "QelSSceneGraphEng", "QelSResPool",    "QelSApplication", "QelSHitEng",
                        "QelSScrollEng", "QelSSetEng",     "QelSSceneContext", "QelSStorageEng", "QelSInputEng"};
    engine = std::make_unique<QelTestEngine>(setup);
    // The engine runs in its scratch folder; the fuzzer's paths are the
    // caller's.
    std::error_code ec;
    const std::filesystem::path caller = std::filesystem::current_path(ec);
    check(engine->start());
    std::filesystem::current_path(caller, ec);
    // The rig lives as long as the process; its scratch folder goes with it.
    static std::string folder;
    folder = engine->folder();
    std::atexit([] {
      std::error_code gone;
      std::filesystem::remove_all(folder, gone);
    });
    installGameSetKinds();
    app = new cApplication;
    setCurrentApplication(app.get());
    manager = new cSceneManager(app.get(), nullptr, nullptr);
    scene = new cScene(manager.get(), nullptr, nullptr, nullptr);
    QelSApplication::getInstance()->rootTask()->addChild(scene.get());
    engine->stepFrames(1);
    panel = new Panel(0, 0, 0, 20);
    scene->context().layerTask(18)->addChild(panel.get());
    panel->QelObjParams::mParent = &scene->context().layerTask(18)->mParams;
    option = new cSceneOption(manager.get(), nullptr, nullptr, nullptr);
    cDataManager& data = *app->getDataManager();
    pristine.assign(data.image(), data.image() + data.imageSize());
  }
  std::unique_ptr<QelTestEngine> engine;
  cApplication::SPtr app;
  cSceneManager::SPtr manager;
  cScene::SPtr scene;
  QelTSharedPointer<Panel> panel;
  QelTSharedPointer<cSceneOption> option;
  std::vector<uint8_t> pristine;

  // What the panel draws for a slot comes from the slot's blocks alone, and
  // each drawing starts from a cleared panel. A mutated file mostly changes
  // one slot or none, and drawing the other 35 again would only repeat
  // drawings this process has made: a slot is drawn the first time its
  // blocks' bytes are met. An input run alone draws each of its slots.
  bool firstDrawing(const std::string& key) {
    if (drawn.size() >= kMaxDrawn) drawn.clear();
    return drawn.insert(std::hash<std::string>{}(key)).second;
  }
  static constexpr size_t kMaxDrawn = size_t{1} << 20;
  std::unordered_set<size_t> drawn;
};

// The bytes a slot's drawing reads: its resume, flag and summary blocks;
// every slot the panel shows as empty has the one empty key.
std::string slotKey(const cDataManager& data, int32_t slot) {
  if (!Panel::slotHasData(slot)) return {};
  std::string key = "slot";
  for (int32_t block : {cDataManager::kResume, cDataManager::kGameFlags, cDataManager::kSummary}) {
    const cSaveBlock b = data.slotBlock(slot, block);
    // A used slot without a block: kept apart, so the panel's check sees it.
    if (!b) return "missing block " + std::to_string(slot);
    key.append(reinterpret_cast<const char*>(b.data), b.size);
  }
  return key;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
  if (size == 0 || size - 1 > static_cast<size_t>(cTaskBackup::kMaxFileSize)) return 0;
  static PanelRig* rig = new PanelRig;
  cDataManager& data = *rig->app->getDataManager();
  // Exactly the file's bytes, so a read past them is caught.
  const uint32_t n = static_cast<uint32_t>(size - 1);
  std::unique_ptr<uint8_t[]> file(new uint8_t[n == 0 ? 1 : n]);
  if (n != 0) std::memcpy(file.get(), in + 1, n);
  if (in[0] & 1) cTaskBackup::encodeSystemFile(file.get(), n);
  if (cTaskBackup::decodeSystemFile(file.get(), n, &data) == cTaskBackup::kOk) {
    for (int32_t slot = -1; slot <= int32_t(cHudFileSelect::kSlotCount); ++slot) {
      if (!rig->firstDrawing(slotKey(data, slot))) continue;
      rig->panel->showSlotData(slot);
      check(rig->panel->emptyMarker()->mParams.mVisible == (Panel::slotHasData(slot) ? 0 : 1));
      rig->engine->stepFrames(1);
    }
    rig->panel->showSlotData(-1);
    rig->option->loadSettings();
    rig->engine->stepFrames(1);
  }
  std::memcpy(data.image(), rig->pristine.data(), rig->pristine.size());
  return 0;
}
