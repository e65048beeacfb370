// The save file's bytes as the running game reads them once they are in the
// application's image: the system load with the application there, so that
// the key configuration is rebuilt from the file's code columns and
// assignment, every slot's load, the window size the settings name, the
// settings bytes the boot, calibration and option scenes read, the slot the
// file select opens on and its test of which slots hold a save. Input as for the save-file
// target: the first byte's bit 0 set gives the plain file, checksummed and
// scrambled here first; the other bits pick the slot the game loads. The
// window size is one of the four the game has, and no slot outside the file
// select's 18 holds a save. A settings byte is the block's own where the
// block reaches it and the caller's fallback past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/resource/QelRes.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudFileSelectData.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// One application for every input, its image put back after each.
struct App {
  App() {
    QelSResPool::create();
    app = new cApplication();
    cDataManager& data = *app->getDataManager();
    pristine.assign(data.image(), data.image() + data.imageSize());
  }
  cApplication* app;
  std::vector<uint8_t> pristine;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
  if (size == 0 || size - 1 > static_cast<size_t>(cTaskBackup::kMaxFileSize)) return 0;
  static App* app = new App;
  cDataManager& data = *app->app->getDataManager();
  cGameManager& game = *app->app->getGameManager();
  // Exactly the file's bytes, so a read past them is caught.
  const uint32_t n = static_cast<uint32_t>(size - 1);
  std::unique_ptr<uint8_t[]> file(new uint8_t[n == 0 ? 1 : n]);
  if (n != 0) std::memcpy(file.get(), in + 1, n);
  if (in[0] & 1) cTaskBackup::encodeSystemFile(file.get(), n);
  if (cTaskBackup::decodeSystemFile(file.get(), n, &data) == cTaskBackup::kOk) {
    game.loadSystemData(data, (in[0] >> 1) % cDataManager::kSlotCount);
    const int32_t windowSize = game.readWindowSizeIndex();
    check(windowSize >= 0 && windowSize <= 3);
    const cSaveBlock settings = data.systemBlock(cDataManager::kSettings);
    for (uint32_t at : {cDataManager::kSetLanguage, cDataManager::kSetOptionOff, cDataManager::kSetConfirmSwap,
                        cDataManager::kSetWindowed, cDataManager::kSetWindowSize, cDataManager::kSetCalibrated,
                        cDataManager::kSystemBlockSize[cDataManager::kSettings], settings.size}) {
      const uint8_t fallback = static_cast<uint8_t>(0xA5 ^ at);
      check(data.setting(at, fallback) == (settings && at < settings.size ? settings.data[at] : fallback));
    }
    const cSaveBlock reserved = data.systemBlock(cDataManager::kSystemReserved);
    int32_t last = 0;
    if (reserved && reserved.size >= 4) std::memcpy(&last, reserved.data, 4);
    check(data.lastSlot() == last);
    for (int32_t slot = -1; slot <= 18; ++slot) {
      const bool used = cHudFileSelect::cHudFileSelectData::slotHasData(slot);
      check(!used || (slot >= 0 && slot < 18));
    }
  }
  std::memcpy(data.image(), app->pristine.data(), app->pristine.size());
  return 0;
}
