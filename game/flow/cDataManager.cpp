#include "game/flow/cDataManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/object/QelAssert.h"
#include "game/flow/cSaveBytes.h"

namespace {

// Created by name, the data manager comes with its image.
cDataManager* createInitialised() {
  cDataManager* m = new cDataManager();
  m->init();
  return m;
}

using cSaveBytes::put32;

// A block as a descriptor names it. Offsets in descriptors are relative to
// the descriptor itself; positions are summed in 64 bits so that no stored
// value can wrap round to a place inside the buffer.
struct BlockRef {
  uint64_t pos = 0;
  uint32_t size = 0;
};

// Word index of each block's {size, offset} pair in a descriptor: the system
// descriptor holds four plain pairs; a slot descriptor keeps C's record count
// between the C and D pairs.
constexpr uint32_t kSystemPairWord[cDataManager::kSystemBlockCount] = {0, 2, 4, 6};
constexpr uint32_t kSlotPairWord[cDataManager::kSlotBlockCount] = {0, 2, 4, 7};

// Reads the blocks of one descriptor at `at`; the reader fails when the
// descriptor does not lie inside its bytes.
template <size_t N>
void readRefs(QelByteReader& r, uint64_t at, uint32_t descriptorSize, const uint32_t (&pairWord)[N],
              const char* what, BlockRef (&out)[N]) {
  if (r.bytes(at, descriptorSize, what) == nullptr) return;
  for (size_t i = 0; i < N; ++i) {
    out[i].size = r.u32(at + 4 * pairWord[i], what);
    out[i].pos = at + r.u32(at + 4 * pairWord[i] + 4, what);
  }
}

uint64_t slotDescriptorPos(QelByteReader& r, int32_t slot) {
  const uint64_t base = r.u32(cDataManager::kHeadSlotDescOffset, "slot descriptor offset");
  const uint64_t stride = r.u32(cDataManager::kHeadSlotDescSize, "slot descriptor size");
  return base + stride * static_cast<uint64_t>(slot);
}

uint64_t systemDescriptorPos(QelByteReader& r) {
  return r.u32(cDataManager::kHeadSystemDescOffset, "system descriptor offset");
}

// Copies a file block over an image block: the file's size, but never more
// than the image block holds nor more than the file has from its position.
void copyBlock(uint8_t* image, const BlockRef& to, const uint8_t* file, uint64_t fileSize, const BlockRef& from) {
  const uint64_t available = from.pos < fileSize ? fileSize - from.pos : 0;
  const uint64_t n = std::min<uint64_t>({from.size, to.size, available});
  if (n > 0) std::memcpy(image + to.pos, file + from.pos, static_cast<size_t>(n));
}

}  // namespace

QEL_DEFINE_DTI_IMPL(cDataManager, &QelObject::sDTI, 0, createInitialised())

void cDataManager::init() {
  QelSharedBuffer::SPtr fresh(new QelSharedBuffer(static_cast<int32_t>(kImageSize)));
  std::memset(fresh->data(), 0, kImageSize);
  {
    QelSharedLockScope lock;
    mImage = fresh;
  }
  layout();
  uint8_t* img = image();
  put32(img + kHeadMagic, kMagic);
  put32(img + kHeadLength, kFileHeadSize);
  put32(img + kHeadPlainSum, 0);
  put32(img + kHeadStoredSum, 0);
  const cSaveBlock settings = systemBlock(kSettings);
  std::memset(settings.data, 0, settings.size);
  settings.data[kSetOptionOff] = 1;
  settings.data[kSetWindowed] = 1;
  settings.data[kSetWindowSize] = 2;
  for (int32_t b = kAssignment; b < kSystemBlockCount; ++b) {
    const cSaveBlock block = systemBlock(b);
    std::memset(block.data, 0, block.size);
  }
  for (int32_t slot = 0; slot < kSlotCount; ++slot) clearSlot(slot);
}

uint32_t cDataManager::layout() {
  uint8_t* img = image();
  if (!QEL_ASSERT(img != nullptr && imageSize() == kImageSize, "run cDataManager::init before using the image"))
    return kImageSize;
  put32(img + kHeadSystemDescSize, kSystemDescSize);
  put32(img + kHeadSystemDescOffset, kSystemDescOffset);
  put32(img + kHeadSlotDescSize, kSlotDescSize);
  put32(img + kHeadSlotDescOffset, kSlotDescOffset);
  put32(img + kHeadSlotCount, kSlotCount);
  put32(img + 36, 0);
  for (int32_t b = 0; b < kSystemBlockCount; ++b) {
    uint8_t* pair = img + kSystemDescOffset + 4 * kSystemPairWord[b];
    put32(pair, kSystemBlockSize[b]);
    put32(pair + 4, kSystemBlockOffset[b] - kSystemDescOffset);
  }
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot) {
    const uint32_t at = kSlotDescOffset + kSlotDescSize * slot;
    for (int32_t b = 0; b < kSlotBlockCount; ++b) {
      uint8_t* pair = img + at + 4 * kSlotPairWord[b];
      put32(pair, kSlotBlockSize[b]);
      put32(pair + 4, kSlotBlockBase[b] + kSlotBlockSize[b] * slot - at);
    }
    put32(img + at + 4 * 6, kAreaMapRecordCount);
  }
  return kImageSize;
}

cSaveBlock cDataManager::systemBlock(int32_t block) const {
  if (block < 0 || block >= kSystemBlockCount || image() == nullptr) return {};
  QelByteReader r(image(), imageSize());
  BlockRef refs[kSystemBlockCount];
  readRefs(r, systemDescriptorPos(r), kSystemDescSize, kSystemPairWord, "system descriptor", refs);
  const BlockRef& b = refs[block];
  if (!r.ok() || !r.has(b.pos, b.size)) return {};
  return {image() + b.pos, b.size};
}

uint8_t cDataManager::setting(uint32_t at, uint8_t fallback) const {
  const cSaveBlock settings = systemBlock(kSettings);
  return settings && settings.size > at ? settings.data[at] : fallback;
}

int32_t cDataManager::lastSlot() const {
  const cSaveBlock block = systemBlock(kSystemReserved);
  if (!block || block.size < 4) return 0;
  int32_t v;
  std::memcpy(&v, block.data, 4);
  return v;
}

bool cDataManager::isSlotUsed(int32_t slot) const {
  const cSaveBlock summary = slotBlock(slot, kSummary);
  return summary && summary.size > 0 && summary.data[0] != 0;
}

cSaveBlock cDataManager::slotBlock(int32_t slot, int32_t block) const {
  if (slot < 0 || slot >= kSlotCount || block < 0 || block >= kSlotBlockCount || image() == nullptr) return {};
  QelByteReader r(image(), imageSize());
  BlockRef refs[kSlotBlockCount];
  readRefs(r, slotDescriptorPos(r, slot), kSlotDescSize, kSlotPairWord, "slot descriptor", refs);
  const BlockRef& b = refs[block];
  if (!r.ok() || !r.has(b.pos, b.size)) return {};
  return {image() + b.pos, b.size};
}

void cDataManager::clearSlot(int32_t slot) {
  for (int32_t b = 0; b < kSlotBlockCount; ++b) {
    const cSaveBlock block = slotBlock(slot, b);
    if (block) std::memset(block.data, 0, block.size);
  }
}

void cDataManager::copySlot(int32_t destination, int32_t source) {
  if (destination == source) return;
  for (int32_t b = 0; b < kSlotBlockCount; ++b) {
    const cSaveBlock to = slotBlock(destination, b);
    const cSaveBlock from = slotBlock(source, b);
    if (to && from) std::memmove(to.data, from.data, std::min(to.size, from.size));
  }
}

std::vector<uint8_t> cDataManager::slotBytes(int32_t slot) const {
  std::vector<uint8_t> bytes;
  for (int32_t b = 0; b < kSlotBlockCount; ++b)
    if (const cSaveBlock block = slotBlock(slot, b)) bytes.insert(bytes.end(), block.data, block.data + block.size);
  return bytes;
}

void cDataManager::putSlotBytes(int32_t slot, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  for (int32_t b = 0; b < kSlotBlockCount; ++b) {
    const cSaveBlock block = slotBlock(slot, b);
    if (!block) continue;
    const size_t n = std::min<size_t>(block.size, bytes.size() - std::min(at, bytes.size()));
    if (n > 0) std::memcpy(block.data, bytes.data() + at, n);
    at += block.size;
  }
}

bool cDataManager::load(const uint8_t* file, size_t size, QelReadFailure* why) {
  if (image() == nullptr || file == nullptr) {
    if (why) *why = QelReadFailure{"save image", 0, kImageSize, 0};
    return false;
  }
  // Every descriptor of the file is read and checked before the first byte
  // is copied: a refused file leaves the image exactly as it was.
  QelByteReader r(file, size);
  r.bytes(0, kHeadSize, "save head");
  BlockRef fileSystem[kSystemBlockCount];
  readRefs(r, systemDescriptorPos(r), kSystemDescSize, kSystemPairWord, "system descriptor", fileSystem);
  BlockRef fileSlots[kSlotCount][kSlotBlockCount];
  for (int32_t slot = 0; slot < kSlotCount && r.ok(); ++slot)
    readRefs(r, slotDescriptorPos(r, slot), kSlotDescSize, kSlotPairWord, "slot descriptor", fileSlots[slot]);
  if (!r.ok()) {
    if (why) *why = r.failure();
    return false;
  }

  // The image keeps the canonical layout whatever the file said.
  layout();
  QelByteReader img(image(), imageSize());
  BlockRef system[kSystemBlockCount];
  readRefs(img, systemDescriptorPos(img), kSystemDescSize, kSystemPairWord, "system descriptor", system);
  for (int32_t b = 0; b < kSystemBlockCount; ++b) copyBlock(image(), system[b], file, size, fileSystem[b]);
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    BlockRef to[kSlotBlockCount];
    readRefs(img, slotDescriptorPos(img, slot), kSlotDescSize, kSlotPairWord, "slot descriptor", to);
    for (int32_t b = 0; b < kSlotBlockCount; ++b) copyBlock(image(), to[b], file, size, fileSlots[slot][b]);
  }
  layout();
  return true;
}
