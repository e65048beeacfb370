// The save-file writer: files it writes carry both checksums and load back
// into an image block for block; its damaged files fail the checks they aim at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "game/flow/cDataManager.h"
#include "game/actor/cPlShortcut.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cTaskBackup.h"
#include "tests/support/QelTestScratch.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using DM = cDataManager;
using qelsave::Bytes;

uint32_t word(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

struct Edited {
  DM data;
  Edited() {
    qelsave::buildDefaultImage(data);
    qelsave::setSetting(data, DM::kSetLanguage, 1);
    const uint8_t nine[9] = {5, 4, 6, 7, 8, 9, 10, 11, 13};
    qelsave::setAssignment(data, nine);
    qelsave::setSystemFlag(data, 149, true);
    EXPECT_TRUE(qelsave::setSlotBytes(data, 3, DM::kAreaMaps, 6527, {0x7F}));
    EXPECT_FALSE(qelsave::setSlotBytes(data, 3, DM::kAreaMaps, 6528, {1})) << "past the block";
  }
};

TEST(SaveFileTool, DefaultImageHoldsTheDefaultCodeColumnsAndAssignment) {
  DM data;
  qelsave::buildDefaultImage(data);
  const cKeyCodeColumns c = readKeyCodeColumns(data);
  for (int s = 0; s < kButtonSlots; ++s) {
    EXPECT_EQ(c.pad[s], kDefaultPadCodes[s]) << "pad slot " << s;
    EXPECT_EQ(c.keyboard[s], kDefaultKeyboardCodes[s]) << "keyboard slot " << s;
  }
  EXPECT_EQ(c.pad[4], 0);
  EXPECT_EQ(c.keyboard[4], 69) << "Space";
  // As the game saves a first run: without it every action would read slot 0.
  const cSaveBlock a = data.systemBlock(DM::kAssignment);
  ASSERT_GE(a.size, 9u);
  EXPECT_EQ(0, std::memcmp(a.data, kDefaultAssignment, 9));
}

TEST(SaveFileTool, UsedSlotsCarryTheirSummaryFlagsAndStatus) {
  DM data;
  qelsave::buildDemoImage(data);
  // One used slot of each pilot set, on both pages of the file select, and
  // the second set's vehicle in slot 14; slot 12 at the eaters' room with
  // the whip, slot 11 by the pit room; slots 5, 6 and 7 the first set's
  // tank by the first stage's east doors, slot 9 the same tank on the stage's
  // pad 01; slot 3 the tank at the stage's start with its special weapons
  // and slot 4 the second pilot on foot there; slot 15 the first pilot
  // before area B's boss arena; slot 16 the tank before mid-boss F01's
  // arena, slot 17 at the start of mid-boss D01's stage; slot 8 the tank
  // before the sixth boss with the story flags that lead on to the final
  // area.
  for (int32_t slot = 0; slot < 18; ++slot) {
    const cSaveBlock status = data.slotBlock(slot, DM::kSummary);
    EXPECT_NE(status.data[0], 0) << "slot " << slot;
    EXPECT_EQ(data.slotBlock(slot, DM::kResume).data[1] / 3,
              slot == 1 || slot == 4 || slot == 14 ? 1 : slot == 10 ? 2 : 0)
        << slot;
  }
  for (int32_t flag : qelsave::kDemoStoryFlags) {
    EXPECT_TRUE(qelsave::gameFlagBit(data, qelsave::kDemoFinalAreaSlot, flag)) << flag;
    EXPECT_FALSE(qelsave::gameFlagBit(data, qelsave::kDemoBadEndingSlot, flag)) << flag;
  }
  // A weapon flag brings its twin 38 higher, as in play.
  const auto bit = [&](int32_t slot, int32_t f) {
    return word(data.slotBlock(slot, DM::kGameFlags).data + 4 * (f / 32)) >> (f % 32) & 1u;
  };
  for (const int32_t f : {309, 312, 313}) EXPECT_EQ(bit(0, f + 38), 1u) << f;
  EXPECT_EQ(bit(10, 364), 1u);
  for (const int32_t f : {319, 320, 321, 322, 323, 324, 326}) EXPECT_EQ(bit(13, f) & bit(13, f + 38), 1u) << f;
  EXPECT_EQ(bit(13, 318) | bit(13, 356), 0u);
  for (const int32_t f : {311, 314, 315, 316}) EXPECT_EQ(bit(qelsave::kDemoSpWeaponsSlot, f + 38), 1u) << f;
  const uint8_t* specials = data.slotBlock(qelsave::kDemoSpWeaponsSlot, DM::kResume).data;
  EXPECT_EQ(specials[cPlShortcut::kVehicleTable], 7) << "the Spiral on the first shortcut";
  EXPECT_EQ(specials[cPlShortcut::kVehicleTable + 1], 10) << "the FullAB on the second";
  EXPECT_EQ(data.slotBlock(qelsave::kDemoEatersSlot, DM::kResume).data[cGameManager::kRecPilotMainWeapon],
            qelsave::kDemoEatersWeapon);
  EXPECT_EQ(data.slotBlock(14, DM::kResume).data[1], 3) << "the second set's vehicle";
  EXPECT_EQ(data.slotBlock(qelsave::kDemoBs02Slot, DM::kResume).data[1], 1) << "the first pilot on foot";
  EXPECT_EQ(bit(qelsave::kDemoBs02Slot, qelsave::kDemoBs02Flag), 1u) << "the giant's encounter is enabled";
  // The first stage's talks, the first pilot's landing, are behind the
  // second set's files there and ahead of the first set's.
  for (const int32_t flag : qelsave::kDemoFirstStageTalkFlags) {
    EXPECT_TRUE(qelsave::gameFlagBit(data, qelsave::kDemoLismeSlot, flag)) << flag;
    EXPECT_TRUE(qelsave::gameFlagBit(data, qelsave::kDemoVehicle2Slot, flag)) << flag;
    EXPECT_FALSE(qelsave::gameFlagBit(data, qelsave::kDemoSpWeaponsSlot, flag)) << flag;
  }
  for (const int32_t slot : {qelsave::kDemoSequenceSlot, qelsave::kDemoFliersSlot, qelsave::kDemoStormsSlot})
    EXPECT_EQ(data.slotBlock(slot, DM::kResume).data[1], 0) << "the first set's tank in slot " << slot;
  qelsave::SlotContents c;
  c.area = 7;
  c.mode = 2;
  c.playFrames = 59.5f;
  c.flags = {0, 305, 863};
  ASSERT_TRUE(qelsave::setUsedSlot(data, 4, c));
  EXPECT_EQ(data.slotBlock(4, DM::kResume).data[83], 7);
  const uint8_t* flags = data.slotBlock(4, DM::kGameFlags).data;
  EXPECT_EQ(word(flags + 4 * (305 / 32)) >> (305 % 32) & 1u, 1u) << "flag n is bit n mod 32 of word n / 32";
  EXPECT_EQ(flags[0] & 1, 1);
  EXPECT_EQ(flags[107] & 0x80, 0x80);
  const uint8_t* status = data.slotBlock(4, DM::kSummary).data;
  float frames = 0;
  std::memcpy(&frames, status + 4, 4);
  EXPECT_EQ(frames, 59.5f);
  EXPECT_EQ(status[1], 2);
  c.flags = {864};
  DM fresh;
  qelsave::buildDefaultImage(fresh);
  EXPECT_FALSE(qelsave::setUsedSlot(fresh, 8, c)) << "past the flag block";
  EXPECT_EQ(fresh.slotBlock(8, DM::kSummary).data[0], 0) << "nothing written";
  EXPECT_FALSE(qelsave::setUsedSlot(data, 36, {}));
  // One flag's own bit, without its twin, and nothing out of range.
  ASSERT_TRUE(qelsave::setGameFlagBit(data, 8, 309, true));
  EXPECT_TRUE(qelsave::gameFlagBit(data, 8, 309));
  EXPECT_EQ(bit(8, 309), 1u);
  EXPECT_EQ(bit(8, 309 + 38), 0u) << "the twin is left alone";
  ASSERT_TRUE(qelsave::setGameFlagBit(data, 8, 309, false));
  EXPECT_FALSE(qelsave::gameFlagBit(data, 8, 309));
  for (const auto& [slot, f] : {std::pair{8, -1}, {8, 864}, {36, 0}, {-1, 0}}) {
    EXPECT_FALSE(qelsave::setGameFlagBit(data, slot, f, true)) << slot << " " << f;
    EXPECT_FALSE(qelsave::gameFlagBit(data, slot, f)) << slot << " " << f;
  }
}

TEST(SaveFileTool, WrittenFileHasItsHeadChecksumsAndScrambledPayload) {
  Edited e;
  const Bytes file = qelsave::encodeSaveFile(e.data);
  ASSERT_EQ(file.size(), 245121u);
  EXPECT_EQ(word(file.data()), 0xae9f2304u);
  EXPECT_EQ(word(file.data() + 4), 16u);
  // Undo the scramble by hand: B, then A.
  Bytes plain = file;
  const uint32_t n = static_cast<uint32_t>(plain.size() - 16);
  EXPECT_EQ(word(file.data() + 12), cTaskBackup::checksum(file.data() + 16, n));
  unscrambleData(kQelKeySaveB, plain.data() + 16, n);
  unscrambleData(kQelKeySaveA, plain.data() + 16, n);
  EXPECT_EQ(word(file.data() + 8), cTaskBackup::checksum(plain.data() + 16, n));
  EXPECT_EQ(std::memcmp(plain.data() + 16, e.data.image() + 16, n), 0) << "the payload is the image";
  EXPECT_NE(std::memcmp(file.data() + 16, e.data.image() + 16, 64), 0) << "and it is scrambled";

  DM loaded;
  loaded.init();
  Bytes decoded;
  std::string error;
  ASSERT_TRUE(qelsave::decodeSaveFile(file, decoded, error)) << error;
  ASSERT_TRUE(loaded.load(decoded.data(), decoded.size()));
  EXPECT_EQ(std::memcmp(loaded.image() + 16, e.data.image() + 16, n), 0);
}

TEST(SaveFileTool, DamagedFilesFailTheCheckTheyAimAt) {
  Edited e;
  struct Case {
    const char* name;
    qelsave::FileOptions options;
    const char* error;  // empty: the file decodes
  };
  qelsave::FileOptions zero, flipped, cut, moved;
  zero.zeroChecksums = true;
  flipped.flipAt = 1000;
  cut.cutTo = 30;
  moved.layout.moved = true;
  const Case cases[] = {
      {"zero checksums", zero, "checksum of the stored bytes differs"},
      {"flipped byte", flipped, "checksum of the stored bytes differs"},
      {"cut short", cut, ""},
      {"moved blocks", moved, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = qelsave::encodeSaveFile(e.data, c.options);
    if (c.options.zeroChecksums) {
      EXPECT_EQ(word(file.data() + 8) | word(file.data() + 12), 0u);
    }
    Bytes plain;
    std::string error;
    EXPECT_EQ(qelsave::decodeSaveFile(file, plain, error), std::strlen(c.error) == 0);
    EXPECT_EQ(error, c.error);
  }
  // Moved blocks land in place; the cut file gets past the checksums and is
  // refused by the image.
  Bytes plain;
  std::string error;
  ASSERT_TRUE(qelsave::decodeSaveFile(qelsave::encodeSaveFile(e.data, moved), plain, error));
  EXPECT_NE(plain.size(), 245121u);
  DM loaded;
  loaded.init();
  ASSERT_TRUE(loaded.load(plain.data(), plain.size()));
  EXPECT_EQ(std::memcmp(loaded.image() + 16, e.data.image() + 16, 245121 - 16), 0);
  ASSERT_TRUE(qelsave::decodeSaveFile(qelsave::encodeSaveFile(e.data, cut), plain, error));
  EXPECT_FALSE(loaded.load(plain.data(), plain.size()));
}

TEST(SaveFileTool, CommandLineWritesAndDumpsAFile) {
  const std::string dir = qelTestScratchFolder("qelsave");
  const std::string file = dir + "/SystemData.bin";
  const std::string dump = dir + "/dump.txt";
  const std::string write = std::string(QEL_QELSAVE_EXE) + " write " + file +
                            " --setting 2=1 --key 4=27 --assign 5,4,6,7,8,9,10,11,13 --flag 7 --slot 3:1:0=9";
  ASSERT_EQ(std::system(write.c_str()), 0) << write;
  Bytes bytes;
  ASSERT_TRUE(qelsave::readFile(file, bytes));
  EXPECT_EQ(bytes.size(), 245121u);
  ASSERT_EQ(std::system((std::string(QEL_QELSAVE_EXE) + " dump " + file + " > " + dump).c_str()), 0);
  Bytes text;
  ASSERT_TRUE(qelsave::readFile(dump, text));
  const std::string out(text.begin(), text.end());
  for (const char* expect : {"confirm swap 1", "assignment: 5 4 6", "system flags set: 7\n", "slot 3: B: 1 non-zero bytes",
                             "keyboard codes: 23 19 1 4 27"}) {
    EXPECT_NE(out.find(expect), std::string::npos) << "no \"" << expect << "\" in\n" << out;
  }
  EXPECT_NE(std::system((std::string(QEL_QELSAVE_EXE) + " write " + file + " --slot 36:0:0=1").c_str()), 0)
      << "a slot outside the table is an error";
}

}  // namespace
