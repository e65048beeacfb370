// The save file as the boot reads it: stored bytes through the head and
// checksum checks and both unscramble passes into the image, then what the
// game manager takes from the system blocks and every slot, and the key
// configuration from the code columns and the assignment. The first byte
// picks the form of the rest and the slot: bit 0 clear, the bytes as stored;
// set, the plain file, which is given its checksums and scrambling here
// first, as a save writes it, so that mutations reach the image and the game
// state rather than stop at the checksums. The other bits choose the slot
// the game loads (one a run, as the game does). A refused file leaves the
// image as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cKeyConfigSet.h"
#include "game/flow/cTaskBackup.h"

namespace {
// One image for every input, put back after each: a fresh image per input
// would cost more than the load itself.
struct Image {
  Image() {
    data.init();
    pristine.assign(data.image(), data.image() + data.imageSize());
  }
  cDataManager data;
  std::vector<uint8_t> pristine;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
  if (size == 0 || size - 1 > static_cast<size_t>(cTaskBackup::kMaxFileSize)) return 0;
  static Image* image = new Image;
  cDataManager& data = image->data;
  // Exactly the file's bytes, so a read past them is caught.
  const uint32_t n = static_cast<uint32_t>(size - 1);
  std::unique_ptr<uint8_t[]> file(new uint8_t[n == 0 ? 1 : n]);
  if (n != 0) std::memcpy(file.get(), in + 1, n);
  if (in[0] & 1) cTaskBackup::encodeSystemFile(file.get(), n);
  const uint32_t status = cTaskBackup::decodeSystemFile(file.get(), n, &data);
  if (status != cTaskBackup::kOk) {
    if (std::memcmp(image->pristine.data(), data.image(), image->pristine.size()) != 0) std::abort();
    return 0;
  }
  if (data.imageSize() != cDataManager::kImageSize) std::abort();
  {
    cGameManager game;
    game.loadSystemData(data, -1);
    game.loadSlotData(data, (in[0] >> 1) % cDataManager::kSlotCount);
    const cSaveBlock assignment = data.systemBlock(cDataManager::kAssignment);
    const cSaveBlock settings = data.systemBlock(cDataManager::kSettings);
    if (assignment.size >= 9) {
      cKeyConfigSet keys;
      keys.buildDefault();
      keys.rebuild(readKeyCodeColumns(data), assignment.data,
                   settings.size > cDataManager::kSetConfirmSwap ? settings.data[cDataManager::kSetConfirmSwap] : 0);
    }
  }
  std::memcpy(data.image(), image->pristine.data(), image->pristine.size());
  return 0;
}
