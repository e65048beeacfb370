// The save-data image: its fresh state and layout, slot copies, and loads of
// files through their own descriptors, including files it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/object/QelDTI.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using DM = cDataManager;
using Bytes = std::vector<uint8_t>;

// Reads four bytes with the lowest first, so 04 23 9f ae gives 0xae9f2304. The top byte is cast
// before its shift because a byte of 0x80 or more shifted by 24 would not fit an int. Going byte
// by byte also allows odd addresses such as the slot descriptors at 321.
uint32_t word(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}
// The inverse of word(), lowest byte first, with no alignment needed. The caller must make sure
// that four bytes are there.
void setWord(uint8_t* p, uint32_t v) {
  for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
}

// A copy, so later changes to the image do not reach it.
Bytes snapshot(const DM& dm) { return Bytes(dm.image(), dm.image() + dm.imageSize()); }

// Every slot block filled with bytes that name its slot, block and position.
void fillSlots(DM& dm, uint8_t salt) {
  // Values wrap at 256. At equal positions slots 3 and 5 differ by 14, so a copy between them
  // shows. Writing goes through the blocks only, which leaves head and descriptors as they were.
  for (int32_t slot = 0; slot < DM::kSlotCount; ++slot) {
    for (int32_t b = 0; b < DM::kSlotBlockCount; ++b) {
      const cSaveBlock blk = dm.slotBlock(slot, b);
      for (uint32_t i = 0; i < blk.size; ++i) blk.data[i] = static_cast<uint8_t>(slot * 7 + b * 31 + i + salt);
    }
  }
  // The system blocks are filled too, so the settings defaults are gone after this call.
  for (int32_t b = 0; b < DM::kSystemBlockCount; ++b) {
    const cSaveBlock blk = dm.systemBlock(b);
    for (uint32_t i = 0; i < blk.size; ++i) blk.data[i] = static_cast<uint8_t>(b * 13 + i + salt);
  }
}

// The first byte where two images differ, for the failure message.
std::string firstDifference(const Bytes& a, const uint8_t* b) {
  // b must hold at least a.size() bytes. The streamed message is built only when an expectation
  // fails, so the scan costs nothing in a passing run.
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " -> " + std::to_string(b[i]);
  }
  return "none";
}

// The first condition has no lower bound, so it covers the head as well as the system descriptor.
bool inDescriptors(uint32_t at) {
  return at < DM::kSystemDescOffset + DM::kSystemDescSize ||
         (at >= DM::kSlotDescOffset && at < DM::kSlotDescOffset + DM::kSlotDescSize * DM::kSlotCount);
}

TEST(DataManager, FreshImageHasTheCanonicalHeadDescriptorsAndSettingsDefaults) {
  DM dm;
  dm.init();
  ASSERT_EQ(dm.imageSize(), 245121u);
  const uint8_t* img = dm.image();
  // The words that the refusal cases below change are 5 (byte 20, system descriptor offset), 6
  // (byte 24, slot descriptor stride) and 7 (byte 28, offset of the first slot descriptor).
  const uint32_t head[10] = {0xae9f2304u, 16, 0, 0, 32, 40, 36, 321, 36, 0};
  for (int w = 0; w < 10; ++w) EXPECT_EQ(word(img + 4 * w), head[w]) << "head word at " << 4 * w;
  // Pairs of size and offset, the offset counted from the descriptor's own start at 40: 40 + 32 =
  // 72 for the settings, then 276, 285 and 305. The last block ends at 305 + 16 = 321, where the
  // slot descriptors begin.
  const uint32_t system[8] = {204, 32, 9, 236, 20, 245, 16, 265};
  for (int w = 0; w < 8; ++w) EXPECT_EQ(word(img + 40 + 4 * w), system[w]) << "system descriptor word " << w;
  // Slot offsets also count from their own descriptor, so they differ from slot to slot: the first
  // block gives 1617 - 321 = 1296 for slot 0 and 1737 - 357 = 1380 for slot 1. Blocks of one kind
  // lie together for all 36 slots. The word 48 stands between the third and the fourth pair.
  for (uint32_t i = 0; i < 36; ++i) {
    const uint8_t* d = img + 321 + 36 * i;
    const uint32_t at = 321 + 36 * i;
    const uint32_t expect[9] = {120,  1617 + 120 * i - at,  108, 5937 + 108 * i - at, 6528,
                                9825 + 6528 * i - at, 48, 8, 244833 + 8 * i - at};
    for (int w = 0; w < 9; ++w) EXPECT_EQ(word(d + 4 * w), expect[w]) << "slot " << i << " descriptor word " << w;
  }
  // Outside head and descriptors only three settings bytes are not zero: 1 and 8 hold 1, 9 holds
  // 2. The assertion stops at the first wrong byte instead of reporting up to 245,000 of them.
  for (uint32_t at = 72; at < dm.imageSize(); ++at) {
    if (inDescriptors(at)) continue;
    const uint8_t expect = at == 72 + 1 || at == 72 + 8 ? 1 : at == 72 + 9 ? 2 : 0;
    ASSERT_EQ(img[at], expect) << "image byte " << at;
  }
}

TEST(DataManager, LayoutReturnsTheSizeAndTheLastBlockEndsTheImage) {
  DM dm;
  dm.init();
  // Laying out an image that init() has already laid out must give the same size again.
  EXPECT_EQ(dm.layout(), 245121u);
  const cSaveBlock last = dm.slotBlock(35, DM::kSummary);
  ASSERT_TRUE(last);
  // Slot 35's summary starts at 244833 + 35 * 8 = 245113 and is 8 bytes long, which gives 245121
  // with no bytes left over.
  EXPECT_EQ(last.data + last.size, dm.image() + dm.imageSize());
  EXPECT_EQ(dm.slotBlock(0, DM::kResume).data, dm.image() + 1617);
  EXPECT_EQ(dm.systemBlock(DM::kAssignment).data, dm.image() + 276);
}

// init() is not called here: an object made through its DTI must arrive with the image laid out,
// while the local objects of the other cases call init() themselves.
TEST(DataManager, CreatedByNameComesWithItsImage) {
  QelDTI* dti = QelDTI::findByName("cDataManager");
  ASSERT_NE(dti, nullptr);
  DM::SPtr dm(DM::castFrom(dti->create()));
  ASSERT_TRUE(dm);
  EXPECT_EQ(dm->imageSize(), 245121u);
  EXPECT_EQ(word(dm->image()), DM::kMagic);
}

TEST(DataManager, CopySlotTouchesOnlyTheDestination) {
  DM dm;
  dm.init();
  fillSlots(dm, 0);
  const Bytes before = snapshot(dm);
  // The destination comes first: slot 3 is copied over slot 5.
  dm.copySlot(5, 3);
  Bytes expect = before;
  // A slot's blocks are not contiguous, so each is patched at its own place; the first moves from
  // 1977 to 2217. The bytes come from the snapshot, so a copy that damaged its source would show
  // as well.
  for (int32_t b = 0; b < DM::kSlotBlockCount; ++b) {
    const cSaveBlock from = dm.slotBlock(3, b), to = dm.slotBlock(5, b);
    std::memcpy(expect.data() + (to.data - dm.image()), before.data() + (from.data - dm.image()), from.size);
  }
  EXPECT_EQ(std::memcmp(expect.data(), dm.image(), expect.size()), 0) << firstDifference(expect, dm.image());

  dm.clearSlot(5);
  for (int32_t b = 0; b < DM::kSlotBlockCount; ++b) {
    const cSaveBlock blk = dm.slotBlock(5, b);
    for (uint32_t i = 0; i < blk.size; ++i) ASSERT_EQ(blk.data[i], 0) << "slot 5 block " << b << " byte " << i;
  }
}

TEST(DataManager, SlotsOutsideTheTableDoNothing) {
  DM dm;
  dm.init();
  fillSlots(dm, 9);
  const Bytes before = snapshot(dm);
  // -1 and 36 are the nearest values outside 0 to 35. A bad slot is tried both as destination and
  // as source, since either alone must stop the copy.
  for (int32_t bad : {-1, 36, 1000}) {
    dm.clearSlot(bad);
    dm.copySlot(bad, 3);
    dm.copySlot(3, bad);
    EXPECT_FALSE(dm.slotBlock(bad, DM::kResume)) << "slot " << bad;
  }
  // Blocks are numbered 0 to 3 in both tables, so 4 is the first invalid one; the block returned
  // then tests as false.
  EXPECT_FALSE(dm.slotBlock(0, 4));
  EXPECT_FALSE(dm.systemBlock(4));
  EXPECT_EQ(std::memcmp(before.data(), dm.image(), before.size()), 0) << firstDifference(before, dm.image());
}

// The settings byte and the last slot as the scenes read them: the block's
// own bytes where it reaches them, the fallback (or slot 0) where an image's
// descriptor names a shorter block or one outside the image.
TEST(DataManager, SettingsAndTheLastSlotReadOnlyWhatTheirBlocksHold) {
  struct Case {
    const char* name;
    uint32_t settingsSize, reservedSize;
    bool reservedOutside;
    uint8_t calibrated, language;  // read with fallbacks 0x77 and 0x66
    int32_t lastSlot;
  };
  // A size of 10 still holds the language byte but not the calibration byte. The last slot needs
  // four bytes, so a reserved block of three gives slot 0 rather than a partial number.
  const Case cases[] = {
      {"canonical", 204, 16, false, 1, 2, 17},
      {"settings cut before the calibration byte", 10, 16, false, 0x77, 2, 17},
      {"empty settings, a reserved block of three bytes", 0, 3, false, 0x77, 0x66, 0},
      {"reserved block beyond the image", 204, 16, true, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DM dm;
    dm.init();
    // The values go in while the descriptors are still canonical; once those are changed below,
    // the blocks may no longer reach these bytes.
    dm.systemBlock(DM::kSettings).data[DM::kSetCalibrated] = 1;
    dm.systemBlock(DM::kSettings).data[DM::kSetLanguage] = 2;
    const int32_t slot = 17;
    std::memcpy(dm.systemBlock(DM::kSystemReserved).data, &slot, 4);
    setWord(dm.image() + DM::kSystemDescOffset, c.settingsSize);
    // Words 6 and 7 are the size and offset of the fourth system block. An offset of kImageSize,
    // counted from the descriptor, lies past the end of the image.
    setWord(dm.image() + DM::kSystemDescOffset + 4 * 6, c.reservedSize);
    if (c.reservedOutside) setWord(dm.image() + DM::kSystemDescOffset + 4 * 7, DM::kImageSize);
    EXPECT_EQ(dm.setting(DM::kSetCalibrated, 0x77), c.calibrated);
    EXPECT_EQ(dm.setting(DM::kSetLanguage, 0x66), c.language);
    // With a size of 10 this byte still exists in the image, so it is the block's size, not the
    // image's, that must bring the fallback.
    EXPECT_EQ(dm.setting(c.settingsSize, 0x55), 0x55) << "the byte just past the block";
    EXPECT_EQ(dm.lastSlot(), c.lastSlot);
  }
}

// A source image whose blocks are all distinct, and a target image that was
// used before (other bytes everywhere), so every copied and every kept byte shows.
struct LoadCase {
  // The salts 100 and 50 keep the two images 50 apart at every block byte, so no byte can match by
  // chance.
  DM source;
  DM target;
  LoadCase() {
    qelsave::buildDefaultImage(source);
    fillSlots(source, 100);
    target.init();
    fillSlots(target, 50);
  }
};

TEST(DataManager, LoadGoesByTheFilesOwnDescriptors) {
  struct Case {
    const char* name;
    bool moved;
    uint32_t flagsSize;  // file size of every B block
    uint32_t resumeSize;  // file size of every A block
  };
  // With 50 of 108 bytes in the file, bytes 50 to 107 of each B block stay the target's. Of the
  // 200 bytes of a larger A block only the first 120 have room; the rest must not spill into the
  // next slot.
  const Case cases[] = {
      {"canonical", false, 108, 120},
      {"moved", true, 108, 120},
      {"smaller B blocks", false, 50, 120},
      {"larger A blocks", true, 108, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCase lc;
    qelsave::Layout layout;
    layout.moved = c.moved;
    layout.slotSize[DM::kGameFlags] = c.flagsSize;
    layout.slotSize[DM::kResume] = c.resumeSize;
    const Bytes file = qelsave::arrange(lc.source, layout);
    const Bytes before = snapshot(lc.target);
    ASSERT_TRUE(lc.target.load(file.data(), file.size()));

    // Expected: the source's blocks, except the part of a B block the file
    // did not hold; the head and descriptors are the canonical ones.
    Bytes expect = snapshot(lc.source);
    // The first 16 bytes are expected from the target, not from the file.
    std::memcpy(expect.data(), before.data(), 16);
    for (int32_t slot = 0; slot < DM::kSlotCount; ++slot) {
      const cSaveBlock b = lc.target.slotBlock(slot, DM::kGameFlags);
      const size_t at = static_cast<size_t>(b.data - lc.target.image());
      // Runs only for the smaller B blocks; at 108 there is nothing to restore.
      for (uint32_t i = c.flagsSize; i < b.size; ++i) expect[at + i] = before[at + i];
    }
    EXPECT_EQ(std::memcmp(expect.data(), lc.target.image(), expect.size()), 0)
        << firstDifference(expect, lc.target.image());
  }
}

TEST(DataManager, AFileCutShortLoadsWhatItHolds) {
  LoadCase lc;
  Bytes file = qelsave::arrange(lc.source, {});
  // The cut at 5987 leaves all descriptors, which end at 1617, and all A blocks, which end at
  // 5937, so the load succeeds. Slot 1's B block starts at 6045 and keeps its old bytes.
  const uint32_t cut = 5937 + 50;  // inside slot 0's B block
  file.resize(cut);
  const Bytes before = snapshot(lc.target);
  ASSERT_TRUE(lc.target.load(file.data(), file.size()));
  Bytes expect = before;
  std::memcpy(expect.data() + 40, lc.source.image() + 40, cut - 40);
  EXPECT_EQ(std::memcmp(expect.data(), lc.target.image(), expect.size()), 0) << firstDifference(expect, lc.target.image());
}

TEST(DataManager, FilesWithHeadsOrDescriptorsOutsideThemAreRefusedWhole) {
  struct Case {
    const char* name;
    int64_t size;       // -1 keeps the whole file
    // Cases that shorten the file leave this 0, so no word is written past the end of a resized
    // buffer.
    uint32_t wordAt;    // head or descriptor word to change, 0 for none
    uint32_t value;
  };
  const uint32_t slotDesc35 = 321 + 36 * 35;
  // Most cases sit right at a limit. 32 bytes from kImageSize - 31 end one byte too far, and 1616
  // bytes lack the last byte of slot 35's descriptor. In 32 bits a stride of 0x7FFFFFFF would put
  // slot 2's descriptor at 319, and an offset of 0xFFFFFFFF slot 1's at 35, both inside the file.
  const Case cases[] = {
      {"empty", 0, 0, 0},
      {"shorter than the head", 39, 0, 0},
      {"head only", 40, 0, 0},
      {"system descriptor past the end", -1, 20, DM::kImageSize - 31},
      {"system descriptor far past the end", -1, 20, 0xFFFFFFF0u},
      {"slot descriptors past the end", -1, 28, DM::kImageSize - 36 * 35},
      {"slot descriptor stride wraps in 32 bits", -1, 24, 0x7FFFFFFFu},
      {"slot descriptor offset wraps in 32 bits", -1, 28, 0xFFFFFFFFu},
      {"cut inside the last slot descriptor", slotDesc35 + 35, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCase lc;
    Bytes file = qelsave::arrange(lc.source, {});
    if (c.size >= 0) file.resize(static_cast<size_t>(c.size));
    if (c.wordAt != 0) setWord(file.data() + c.wordAt, c.value);
    const Bytes before = snapshot(lc.target);
    QelReadFailure why;
    EXPECT_FALSE(lc.target.load(file.data(), file.size(), &why));
    EXPECT_TRUE(static_cast<bool>(why));
    // Even a fault in the last descriptor must leave every byte alone, so all descriptors have to
    // be checked before the first block is copied.
    EXPECT_EQ(std::memcmp(before.data(), lc.target.image(), before.size()), 0)
        << firstDifference(before, lc.target.image());
  }
}

TEST(DataManager, BlockOffsetsDoNotWrapRoundInto32Bits) {
  // Slot 0's A block offset of -256 would, wrapped in 32 bits, point at bytes
  // inside the file; summed in 64 bits it lies past the end and copies nothing.
  LoadCase lc;
  Bytes file = qelsave::arrange(lc.source, {});
  // Word 1 of slot 0's descriptor. Wrapped, 321 + 0xFFFFFF00 would be 65. Unlike a descriptor
  // outside the file, a block outside it does not make the load fail; only that block is skipped.
  setWord(file.data() + 321 + 4, 0xFFFFFF00u);
  const Bytes before = snapshot(lc.target);
  ASSERT_TRUE(lc.target.load(file.data(), file.size()));
  const cSaveBlock a = lc.target.slotBlock(0, DM::kResume);
  const size_t at = static_cast<size_t>(a.data - lc.target.image());
  EXPECT_EQ(std::memcmp(a.data, before.data() + at, a.size), 0) << "slot 0 block A keeps its bytes";
  EXPECT_EQ(word(lc.target.image() + 321 + 4), 1617u - 321u) << "the descriptor is canonical again";
}

TEST(SaveChecksum, CarryIsOredIntoBitZero) {
  const Bytes one = {0xFF};
  EXPECT_EQ(cTaskBackup::checksum(one.data(), one.size()), 0x00FF);
  const std::string abc = "abc";
  EXPECT_EQ(cTaskBackup::checksum(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()), 0x0126);
  // 257 * 0xFF is 0xFFFF, and the final 2 makes 0x10001. The low half is already 1, so a carry
  // ORed in leaves 1 where an added one would give 2.
  Bytes carry(257, 0xFF);
  carry.push_back(0x02);
  EXPECT_EQ(cTaskBackup::checksum(carry.data(), carry.size()), 0x0001);
  EXPECT_EQ(cTaskBackup::checksum(nullptr, 0), 0);
}

}  // namespace
