// Unscrambled save-file content of any shape into the save-data image: a
// refused file leaves the image byte for byte as it was, an accepted one
// leaves it with its own size and canonical head and descriptors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/data/QelByteReader.h"
#include "game/flow/cDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static cDataManager* fresh = [] {
    cDataManager* m = new cDataManager();
    m->init();
    return m;
  }();
  // One used image for every input, put back after each: building a fresh
  // one per input costs more than the load itself. Every state the image
  // has lies in its bytes, descriptors included.
  static cDataManager* used = [] {
    cDataManager* m = new cDataManager();
    m->init();
    std::memset(m->image() + cDataManager::kHeadSize, 0x5A, 64);
    return m;
  }();
  static const std::vector<uint8_t> before(used->image(), used->image() + used->imageSize());
  cDataManager& dm = *used;
  struct PutBack {
    ~PutBack() { std::memcpy(used->image(), before.data(), before.size()); }
  } putBack;
  QelReadFailure why;
  // Through a copy of exactly `size` bytes, so a read past it is caught.
  std::vector<uint8_t> file(data, data + size);
  const bool ok = dm.load(file.data(), file.size(), &why);
  if (dm.imageSize() != cDataManager::kImageSize) std::abort();
  if (!ok) {
    if (!why || std::memcmp(before.data(), dm.image(), before.size()) != 0) std::abort();
    return 0;
  }
  // Head words 16 on and every descriptor are the canonical ones.
  auto same = [&](uint32_t from, uint32_t to) { return std::memcmp(dm.image() + from, fresh->image() + from, to - from) == 0; };
  if (!same(16, 72) || !same(cDataManager::kSlotDescOffset, 1617)) std::abort();
  return 0;
}
