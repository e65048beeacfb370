#pragma once
// The save-data image: every persistent byte of the game in one buffer of
// 245,121 bytes that the save file holds as it stands. A head names the
// position and size of every block, so readers and writers go through the
// descriptors and a file written with other block positions still loads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object/QelObject.h"
#include "engine/platform/storage/QelSharedBuffer.h"

struct QelReadFailure;

// One block of the image: where it lies and how long it is; empty (null data)
// when the descriptor that names it does not fit the image.
struct cSaveBlock {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

class cDataManager : public QelObject {
  QEL_DECLARE_DTI(cDataManager)

 public:
  using SPtr = QelTSharedPointer<cDataManager>;

  static constexpr uint32_t kImageSize = 245121;
  static constexpr uint32_t kMagic = 0xae9f2304u;
  // The image head; the save file's head is its first 16 bytes.
  static constexpr uint32_t kHeadSize = 40;
  static constexpr uint32_t kFileHeadSize = 16;
  static constexpr int32_t kSlotCount = 36;

  // Head words (byte offsets).
  static constexpr uint32_t kHeadMagic = 0, kHeadLength = 4, kHeadPlainSum = 8, kHeadStoredSum = 12;
  static constexpr uint32_t kHeadSystemDescSize = 16, kHeadSystemDescOffset = 20;
  static constexpr uint32_t kHeadSlotDescSize = 24, kHeadSlotDescOffset = 28, kHeadSlotCount = 32;

  // Canonical layout: the system descriptor, the slot descriptors, then the
  // slot blocks grouped by kind (all A blocks, all B, all C, all D).
  static constexpr uint32_t kSystemDescOffset = 40, kSystemDescSize = 32;
  static constexpr uint32_t kSlotDescOffset = 321, kSlotDescSize = 36;
  static constexpr int32_t kSystemBlockCount = 4;
  static constexpr uint32_t kSystemBlockSize[kSystemBlockCount] = {204, 9, 20, 16};
  static constexpr uint32_t kSystemBlockOffset[kSystemBlockCount] = {72, 276, 285, 305};

  // System blocks.
  enum SystemBlock : int32_t { kSettings = 0, kAssignment = 1, kSystemFlags = 2, kSystemReserved = 3 };
  // Slot blocks: A the resume record, B the game flags, C the 48 area map
  // records, D the slot summary.
  enum SlotBlock : int32_t { kResume = 0, kGameFlags = 1, kAreaMaps = 2, kSummary = 3 };
  static constexpr int32_t kSlotBlockCount = 4;
  static constexpr uint32_t kSlotBlockSize[kSlotBlockCount] = {120, 108, 6528, 8};
  static constexpr uint32_t kSlotBlockBase[kSlotBlockCount] = {1617, 5937, 9825, 244833};
  static constexpr uint32_t kAreaMapRecordCount = 48, kAreaMapRecordSize = 136;

  // Settings block (system block 0).
  static constexpr uint32_t kSetLanguage = 0, kSetOptionOff = 1, kSetConfirmSwap = 2, kSetWindowed = 8,
                            kSetWindowSize = 9, kSetCalibrated = 10, kSetPadCodes = 12,
                            kSetKeyboardCodes = 108;
  static constexpr int32_t kButtonSlotCount = 24;

  cDataManager() = default;

  // A new zero-filled image with the canonical head and descriptors and the
  // settings defaults; every slot cleared.
  void init();
  // Writes head words 16 to 35 and every descriptor; touches no data block.
  // Returns the image size.
  uint32_t layout();
  // Zero-fills blocks A to D of a slot; a slot outside 0 to 35 does nothing.
  void clearSlot(int32_t slot);
  // Copies blocks A to D of `source` over `destination`, each through its own
  // descriptor; does nothing unless both slots are 0 to 35.
  void copySlot(int32_t destination, int32_t source);
  // The bytes of a slot's blocks A to D one after the other (empty for a
  // slot outside 0 to 35), and the same bytes put back, as a change the
  // file never received is undone.
  std::vector<uint8_t> slotBytes(int32_t slot) const;
  void putSlotBytes(int32_t slot, const std::vector<uint8_t>& bytes);
  // Takes the whole unscrambled content of a save file (head included) and
  // copies it block by block, reading the file through its own descriptors: a
  // smaller file block leaves the rest of the image block, a larger one is cut,
  // a block is cut at the end of the file. A file shorter than the head, or
  // one whose descriptors do not lie inside it, is refused (false) before
  // anything is copied, so the image stays as it was; `why` then says which
  // read failed.
  bool load(const uint8_t* file, size_t size, QelReadFailure* why = nullptr);

  // The blocks of the image, located through its descriptors; empty for a
  // block or slot number out of range.
  cSaveBlock systemBlock(int32_t block) const;
  cSaveBlock slotBlock(int32_t slot, int32_t block) const;
  // The settings byte at `at` (kSet...), or `fallback` when the settings
  // block does not reach it.
  uint8_t setting(uint32_t at, uint8_t fallback) const;
  // The slot played last: the first word of the reserved system block, 0
  // when the block is shorter than a word. Any value a file holds comes
  // back as it stands; the file select checks it against its slots.
  int32_t lastSlot() const;
  // Whether the slot holds a game: the used flag, the first byte of its
  // summary block, is set. A slot outside 0 to 35 holds none.
  bool isSlotUsed(int32_t slot) const;

  uint8_t* image() const { return mImage ? mImage->data() : nullptr; }
  uint32_t imageSize() const { return mImage ? static_cast<uint32_t>(mImage->size()) : 0; }
  const QelSharedBuffer::SPtr& imageBuffer() const { return mImage; }

  // Set whenever game state is stored into the image, cleared by a save.
  uint8_t mModified = 0;
  // Set when a save file that could not be loaded could not be moved aside
  // either: no save of this image may replace it.
  uint8_t mFileProtected = 0;
  // The boot's notices the player was told in this run (cSceneBoot::Notice
  // bits): one that the run cannot save is told once.
  uint8_t mToldNotice = 0;

 private:
  QelSharedBuffer::SPtr mImage;
};
