#include "tools/savefile/QelSaveFileTool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/data/QelByteReader.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "game/actor/cPlShortcut.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cTaskBackup.h"

namespace qelsave {

namespace {

using DM = cDataManager;

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

void put32(uint8_t* p, uint32_t v) {
  for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
}

bool isCanonical(const Layout& l) {
  if (l.moved) return false;
  for (int i = 0; i < 4; ++i) {
    if (l.systemSize[i] != DM::kSystemBlockSize[i] || l.slotSize[i] != DM::kSlotBlockSize[i]) return false;
  }
  return true;
}

// Appends a file block of `size` bytes holding the image block's bytes,
// padded or cut to that size; answers its position.
uint32_t emitBlock(Bytes& out, const cSaveBlock& from, uint32_t size) {
  const uint32_t at = static_cast<uint32_t>(out.size());
  out.resize(out.size() + size, kPadByte);
  if (from) std::memcpy(out.data() + at, from.data, std::min(size, from.size));
  return at;
}

// The record's parked vehicle (its area, x, y and depth, facing right), as
// the game writes it when the pilot gets out.
Bytes parkedRecord(uint32_t area, const float at[2]) {
  Bytes b(cGameManager::kRecParkLeft + 1 - cGameManager::kRecParkArea, 0);
  put32(b.data(), area);
  std::memcpy(b.data() + (cGameManager::kRecParkPos - cGameManager::kRecParkArea), at, 2 * sizeof(float));
  return b;
}

// The flag of the sixth region reached on the planet map.
constexpr int32_t kRegionFFlag = 38 + 6;

// Word index of a slot block's {size, offset} pair in its descriptor.
constexpr uint32_t kSlotPairWord[4] = {0, 2, 4, 7};

}  // namespace

void buildDefaultImage(cDataManager& data) {
  data.init();
  writePadCodes(data, kDefaultPadCodes);
  writeKeyboardCodes(data, kDefaultKeyboardCodes);
  setAssignment(data, kDefaultAssignment);
}

void setSetting(cDataManager& data, uint32_t offset, uint8_t value) {
  const cSaveBlock s = data.systemBlock(DM::kSettings);
  if (s && offset < s.size) s.data[offset] = value;
}

void setPadCode(cDataManager& data, int32_t slot, int32_t code) {
  const cSaveBlock s = data.systemBlock(DM::kSettings);
  if (s && slot >= 0 && slot < kButtonSlots) put32(s.data + DM::kSetPadCodes + 4 * slot, static_cast<uint32_t>(code));
}

void setKeyboardCode(cDataManager& data, int32_t slot, int32_t code) {
  const cSaveBlock s = data.systemBlock(DM::kSettings);
  if (s && slot >= 0 && slot < kButtonSlots)
    put32(s.data + DM::kSetKeyboardCodes + 4 * slot, static_cast<uint32_t>(code));
}

void setAssignment(cDataManager& data, const uint8_t* nine) {
  const cSaveBlock a = data.systemBlock(DM::kAssignment);
  if (a) std::memcpy(a.data, nine, std::min<uint32_t>(a.size, 9));
}

void setSystemFlag(cDataManager& data, int32_t flag, bool on) {
  const cSaveBlock f = data.systemBlock(DM::kSystemFlags);
  if (!f || flag < 0 || flag >= 150) return;
  uint8_t* word = f.data + 4 * (flag / 32);
  uint32_t v = get32(word);
  const uint32_t bit = 1u << (flag % 32);
  put32(word, on ? v | bit : v & ~bit);
}

bool setGameFlagBit(cDataManager& data, int32_t slot, int32_t flag, bool on) {
  const cSaveBlock flags = data.slotBlock(slot, DM::kGameFlags);
  if (!flags || flag < 0 || uint32_t(flag) / 8 >= flags.size) return false;
  const uint8_t bit = uint8_t(1u << (flag % 8));
  flags.data[flag / 8] = on ? uint8_t(flags.data[flag / 8] | bit) : uint8_t(flags.data[flag / 8] & ~bit);
  return true;
}

bool gameFlagBit(const cDataManager& data, int32_t slot, int32_t flag) {
  const cSaveBlock flags = data.slotBlock(slot, DM::kGameFlags);
  return flags && flag >= 0 && uint32_t(flag) / 8 < flags.size && (flags.data[flag / 8] >> (flag % 8) & 1) != 0;
}

bool setSlotBytes(cDataManager& data, int32_t slot, int32_t block, uint32_t offset, const Bytes& bytes) {
  const cSaveBlock b = data.slotBlock(slot, block);
  if (!b || offset > b.size || bytes.size() > b.size - offset) return false;
  if (!bytes.empty()) std::memcpy(b.data + offset, bytes.data(), bytes.size());
  return true;
}

bool setUsedSlot(cDataManager& data, int32_t slot, const SlotContents& c) {
  const cSaveBlock summary = data.slotBlock(slot, DM::kResume);
  const cSaveBlock flags = data.slotBlock(slot, DM::kGameFlags);
  const cSaveBlock status = data.slotBlock(slot, DM::kSummary);
  if (!summary || summary.size < 84 || !flags || !status || status.size < 8) return false;
  for (int32_t f : c.flags)
    if (f < 0 || uint32_t(f) / 8 >= flags.size) return false;
  const std::pair<uint32_t, uint8_t> fields[] = {{1, c.pilotCode}, {25, c.vehicleLife}, {26, c.special},
                                                 {29, c.pilotLife}, {30, c.topGun},     {40, c.gun},
                                                 {83, c.area}};
  for (const auto& [at, value] : fields) summary.data[at] = value;
  // The saved bits below the unsaved flags are the flags themselves; a flag
  // with a twin brings it, as setting it in play does.
  for (int32_t f : c.flags) {
    flags.data[f / 8] |= uint8_t(1u << (f % 8));
    const int32_t twin = f < cGameManager::kFirstUnsavedFlag ? cGameManager::linkedFlagOf(f) : -1;
    if (twin >= 0 && uint32_t(twin) / 8 < flags.size) flags.data[twin / 8] |= uint8_t(1u << (twin % 8));
  }
  status.data[0] = 1;
  status.data[1] = c.mode;
  status.data[2] = c.clear;
  std::memcpy(status.data + 4, &c.playFrames, sizeof c.playFrames);
  return true;
}

void setResume(cDataManager& data, int32_t slot, uint32_t area, const float start[2]) {
  Bytes resume(cGameManager::kResValue + 4 - cGameManager::kResArea, 0);
  const float pos[3] = {start[0], start[1], 0.0f}, facing = 1.0f;
  put32(resume.data(), area);
  put32(resume.data() + (cGameManager::kResMapId - cGameManager::kResArea), area);
  std::memcpy(resume.data() + (cGameManager::kResPos - cGameManager::kResArea), pos, sizeof pos);
  std::memcpy(resume.data() + (cGameManager::kResValue - cGameManager::kResArea), &facing, 4);
  setSlotBytes(data, slot, DM::kResume, cGameManager::kResArea, resume);
}

void buildDemoImage(cDataManager& data) {
  buildDefaultImage(data);
  // The first pilot in area C with two keys, some weapons and coins; the
  // second pilot with the vehicle in area E; the guest in the last area,
  // cleared.
  setUsedSlot(data, 0, {0, 6, 150, 5, 3, 2, 3, 0, 0, 60.0f * 60 * 42 + 60 * 17, {248, 249, 309, 312, 313, 307, 286, 287, 294}});
  // The second set's pilot is armed (flag 38), which her set's pause
  // sub-screen waits for as well.
  setUsedSlot(data, 1, {3, 4, 5, 8, 0, 0, 5, 1, 0, 60.0f * 3600 * 2 + 60 * 5, {248, 249, 250, 305, kDemoLismeShotFlag}});
  setUsedSlot(data, 10, {6, 8, 100, 12, 0, 0, 8, 2, 1, 60.0f * 3600 * 9 + 60 * 59 * 60, {317, 319, 312, 326, 320}});
  // Each resumes on a stage the demo has: area C's side stage by its pad,
  // planet E's third middle stage on its pad, and for the guest's cleared
  // game the first stage's start.
  setResume(data, kDemoAreaCSlot, kDemoAreaCArea, kDemoAreaCStart);
  setResume(data, kDemoAreaESlot, kDemoAreaEArea, kDemoAreaEStart);
  setResume(data, kDemoGuestClearedSlot, kDemoVehicle2Area, kDemoVehicle2Start);
  // The guest's game is played in the guest's pilot set, as her new game
  // starts it: the final area keeps only such a game's pilot.
  setSlotBytes(data, kDemoGuestClearedSlot, DM::kResume, cGameManager::kRecMode, {2});
  // The first pilot at the start of area A's top-view dungeon, off the
  // tank, the main gun at level 7 with the first shell selected and two
  // types on the shortcut keys. Saved bit 683 holds game flag 685: the
  // take-off is behind.
  setUsedSlot(data, kDemoDungeonSlot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 6 + 60 * 40, {248, 683}});
  setResume(data, kDemoDungeonSlot, kDemoDungeonArea, kDemoDungeonStart);
  setSlotBytes(data, kDemoDungeonSlot, DM::kResume, cPlShortcut::kTopViewTable,
               {kDemoDungeonShortcuts[0], kDemoDungeonShortcuts[1]});
  // Slot 13 resumes where slot 2 does, with the sub-weapons from TORCH to
  // A-CHANGER and the B-REFLECTOR taken, ammunition, the counter gauge
  // full, a flash striker and the S-ATTACKER on the shortcut keys.
  std::vector<int32_t> armed = {248, 683, 326};
  for (int32_t f = 319; f <= 324; ++f) armed.push_back(f);
  setUsedSlot(data, kDemoArmedSlot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 7 + 60 * 5, armed});
  setResume(data, kDemoArmedSlot, kDemoDungeonArea, kDemoDungeonStart);
  setSlotBytes(data, kDemoArmedSlot, DM::kResume, cPlShortcut::kTopViewTable,
               {kDemoArmedShortcuts[0], kDemoArmedShortcuts[1]});
  setSlotBytes(data, kDemoArmedSlot, DM::kResume, cGameManager::kRecCounterGauge, {100});
  setSlotBytes(data, kDemoArmedSlot, DM::kResume, cGameManager::kRecPilotSubWeaponAmmo,
               Bytes(std::begin(kDemoArmedAmmo), std::end(kDemoArmedAmmo)));
  // Slot 12: the first pilot at the eaters' room's doorway with the whip.
  setUsedSlot(data, kDemoEatersSlot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 8 + 60 * 12, {248, 683}});
  setResume(data, kDemoEatersSlot, kDemoDungeonArea, kDemoEatersStart);
  setSlotBytes(data, kDemoEatersSlot, DM::kResume, cGameManager::kRecPilotMainWeapon, {kDemoEatersWeapon});
  // Slot 5: the first set's tank in area A's first stage, at the door to
  // the screens behind its east wall.
  setUsedSlot(data, kDemoSequenceSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 31, {248}});
  setResume(data, kDemoSequenceSlot, kDemoVehicle2Area, kDemoSequenceStart);
  // Slot 7: the first set's tank in the same stage, at the door to the
  // growths', fliers' and hanger's screens.
  setUsedSlot(data, kDemoFliersSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 12 + 60 * 30, {248}});
  setResume(data, kDemoFliersSlot, kDemoVehicle2Area, kDemoFliersStart);
  // Slot 6: the first set's tank in the same stage, at the door from the
  // fliers' screens to the storm callers', plants' and cell clusters'.
  setUsedSlot(data, kDemoStormsSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 13 + 60 * 10, {248}});
  setResume(data, kDemoStormsSlot, kDemoVehicle2Area, kDemoStormsStart);
  // Slot 9: the first set's tank on pad 01 of area A's first stage after its
  // boss, every warp hole unlocked and the medium planets of the other areas
  // shown on the planet map, and medium planet D-1 due to appear there;
  // area A's arrival talk, which names its planet (flag 96), the map's
  // first talk and its arrival talks have been heard (flags 104, 106, 115,
  // 124, 125, 130, 138 and 152).
  const std::vector<int32_t> mapFlags = {307, 248, 249, 250, 251, 252, 253, 48, 49, 50, 51, 64, 70, 262 + 11, 96};
  std::vector<int32_t> heard = mapFlags;
  heard.insert(heard.end(), {104, 106, 115, 124, 125, 130, 138, 152});
  setUsedSlot(data, kDemoMapSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 12 + 60 * 5, heard});
  setResume(data, kDemoMapSlot, kDemoVehicle2Area, kDemoMapStart);
  // Slot 30: as slot 9, the map's talks not heard yet.
  setUsedSlot(data, kDemoMapTalkSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 12 + 60 * 5, mapFlags});
  setResume(data, kDemoMapTalkSlot, kDemoVehicle2Area, kDemoMapStart);
  // Slot 11: the first pilot in the pit room's corridor.
  setUsedSlot(data, kDemoPitSlot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 8 + 60 * 30, {248, 683}});
  setResume(data, kDemoPitSlot, kDemoDungeonArea, kDemoPitStart);
  // The second set's vehicle at the start of area A, with 8 of 8 life and
  // gauge points and its pilot's 8, the pilot armed as in slot 1. The
  // stage's talks are the first pilot's landing, behind both of the second
  // set's files there.
  const auto [arrival, step, sand] = kDemoFirstStageTalkFlags;
  setUsedSlot(data, kDemoVehicle2Slot,
              {3, 8, 8, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 25 + 60 * 3, {248, kDemoLismeShotFlag, arrival, step, sand}});
  setResume(data, kDemoVehicle2Slot, kDemoVehicle2Area, kDemoVehicle2Start);
  setSlotBytes(data, kDemoVehicle2Slot, DM::kResume, cGameManager::kRecVehicle2SubWeapon, {kDemoVehicle2SubWeapon});
  // The first set's tank at the same start with its special weapons.
  setUsedSlot(data, kDemoSpWeaponsSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 12 + 60 * 44, {248, 311, 314, 315, 316}});
  setResume(data, kDemoSpWeaponsSlot, kDemoVehicle2Area, kDemoVehicle2Start);
  setSlotBytes(data, kDemoSpWeaponsSlot, DM::kResume, cGameManager::kRecVehicleSubWeapon, {kDemoSpecialsSubWeapon});
  setSlotBytes(data, kDemoSpWeaponsSlot, DM::kResume, cPlShortcut::kVehicleTable,
               {kDemoSpecialsShortcuts[0], kDemoSpecialsShortcuts[1]});
  // The first pilot on foot before the second boss's arena in area B.
  setUsedSlot(data, kDemoBs02Slot, {1, 8, 100, 8, 0, 0, 2, 0, 0, 60.0f * 60 * 31 + 60 * 20, {248, kDemoBs02Flag}});
  setResume(data, kDemoBs02Slot, kDemoBs02Area, kDemoBs02Start);
  // The second pilot on foot at that start, her puff allowed.
  setUsedSlot(data, kDemoLismeSlot,
              {4, 8, 8, 8, 0, 0, 1, 1, 0, 60.0f * 60 * 3 + 60 * 9, {248, kDemoLismeShotFlag, arrival, step, sand}});
  setResume(data, kDemoLismeSlot, kDemoVehicle2Area, kDemoVehicle2Start);
  // The mid-boss arenas' doors: the pilot armed as in slot 2, and the tank.
  setUsedSlot(data, kDemoMidBossA01Slot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 2, {248, 683}});
  setResume(data, kDemoMidBossA01Slot, kDemoMidBossA01Area, kDemoMidBossA01Start);
  setUsedSlot(data, kDemoMidBossA02Slot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 4, {248}});
  setResume(data, kDemoMidBossA02Slot, kDemoMidBossA02Area, kDemoMidBossA02Start);
  // Slot 22: the first set's tank at the start of the fourth boss's stage.
  // The boss's talk was heard in an earlier fight (flag 136): its start demo
  // is the appearance alone. The tank can take off from the pad (flag 307)
  // and hole 4, by which region 5 was reached, is open (flag 250).
  setUsedSlot(data, kDemoBs04Slot, {0, 8, 100, 8, 0, 0, 5, 0, 0, 60.0f * 60 * 52 + 60 * 30, {248, 250, 307, 136, 104}});
  setResume(data, kDemoBs04Slot, kDemoBs04Area, kDemoBs04Start);
  // Slot 16: the first set's tank at the doorway of mid-boss F01's arena.
  // It came down on the second planet F's pad, so it hovers and takes off
  // again (flag 307), the sixth region is reached and the arrival talks of
  // both planets F and the planet map's first talk are behind it.
  setUsedSlot(data, kDemoMbsF01Slot,
              {0, 8, 100, 8, 0, 0, 6, 0, 0, 60.0f * 60 * 40 + 60 * 16, {248, 307, 104, 142, 144, kRegionFFlag}});
  setResume(data, kDemoMbsF01Slot, kDemoMbsF01Area, kDemoMbsF01Start);
  // Slot 20: the first pilot on foot before the third boss's arena.
  // The boss's talk was heard in an earlier fight (flag 122): its start demo
  // is the appearance alone.
  setUsedSlot(data, kDemoBs03Slot, {1, 8, 100, 8, 0, 0, 3, 0, 0, 60.0f * 60 * 35 + 60 * 30, {248, 122}});
  setResume(data, kDemoBs03Slot, kDemoBs03Area, kDemoBs03Start);
  // Slot 17: the tank at the start of mid-boss D01's stage, the guardian's
  // first talk heard (flag 126).
  setUsedSlot(data, kDemoMbsD01Slot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 36 + 60 * 7, {248, 126}});
  setResume(data, kDemoMbsD01Slot, kDemoMbsD01Area, kDemoMbsD01Start);
  // Slot 26: the second pilot with her puff at the slimes' room's start.
  setUsedSlot(data, kDemoSlimeRoomSlot, {4, 8, 8, 8, 0, 0, 1, 1, 0, 60.0f * 60 * 12 + 60 * 26, {248, kDemoLismeShotFlag}});
  setResume(data, kDemoSlimeRoomSlot, kDemoSlimeRoomArea, kDemoSlimeRoomStart);
  // Slot 27: the first pilot at the door of mid-boss C01's hall.
  setUsedSlot(data, kDemoMbsC01Slot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 6, {248, 683}});
  setResume(data, kDemoMbsC01Slot, kDemoMbsC01Area, kDemoMbsC01Start);
  // Slot 28: the first pilot at the door of mid-boss D02's court.
  setUsedSlot(data, kDemoMbsD02Slot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 8, {248, 683}});
  setResume(data, kDemoMbsD02Slot, kDemoMbsD02Area, kDemoMbsD02Start);
  // Slot 29: the first set's tank at the west end of mid-boss E01's room,
  // the talk of the first map found (flag 100) heard long ago in area A.
  setUsedSlot(data, kDemoMbsE01Slot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 10, {248, 100, 131}});
  setResume(data, kDemoMbsE01Slot, kDemoMbsE01Area, kDemoMbsE01Start);
  // Slot 33: the first set's tank at the west end of the final boss's arena.
  setUsedSlot(data, kDemoBs07Slot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 12, {248}});
  setResume(data, kDemoBs07Slot, kDemoBs07Area, kDemoBs07Start);
  // Slot 35: the first set's tank at the west end of the final boss's second arena.
  setUsedSlot(data, kDemoBs07SecondSlot, {0, 8, 100, 8, 0, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 14, {248}});
  setResume(data, kDemoBs07SecondSlot, kDemoBs07Area, kDemoBs07SecondStart);
  // Slot 21: the first pilot at the start of the top view's gimmick room.
  setUsedSlot(data, kDemoTopGimmickSlot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 12, {248, 683, 51}});
  setResume(data, kDemoTopGimmickSlot, kDemoTopGimmickArea, kDemoTopGimmickStart);
  // Slot 25: the first set's tank at the door of mid-boss O01's first room.
  setUsedSlot(data, kDemoMbsO01Slot, {0, 8, 100, 8, 0, 0, 8, 0, 0, 60.0f * 60 * 70 + 60 * 25, {248, 160, 305}});
  setResume(data, kDemoMbsO01Slot, kDemoMbsO01Area, kDemoMbsO01Start);
  // Slot 31: the first pilot at the foot of the corridor to mid-boss B01's bush room.
  setUsedSlot(data, kDemoMbsB01Slot, {2, 8, 100, 8, 7, 0, 1, 0, 0, 60.0f * 60 * 9 + 60 * 12, {248, 683}});
  setResume(data, kDemoMbsB01Slot, kDemoMbsB01Area, kDemoMbsB01Start);
  // Slot 23: the first pilot at the foot of the passage up to the fifth
  // boss's arena. The boss's talk was heard in an earlier fight (flag 147):
  // its start demo is the appearance alone. The pilot came in through the
  // side map's door, the area's arrival talk and the planet map's first
  // talk heard, the map of F-1 on the way taken (flag 280), the sixth
  // region reached, and left the tank, which hovers
  // (flag 307) and so takes off again, on the side map's pad 01.
  setUsedSlot(data, kDemoBs05Slot,
              {2, 8, 100, 8, 0, 0, 6, 0, 0, 60.0f * 60 * 52 + 60 * 8, {248, 147, 142, 104, 307, 280, kRegionFFlag}});
  setResume(data, kDemoBs05Slot, kDemoBs05Area, kDemoBs05Start);
  setSlotBytes(data, kDemoBs05Slot, DM::kResume, cGameManager::kRecParkArea, parkedRecord(kDemoAreaFSideArea, kDemoBs05Tank));
  // Slot 32: the first pilot on foot in area F's side view, before its door,
  // out of the tank, which hovers and waits on pad 01; the sixth region
  // reached and the planet map's first talk heard.
  setUsedSlot(data, kDemoAreaFSideSlot,
              {1, 8, 100, 8, 0, 0, 6, 0, 0, 60.0f * 60 * 51 + 60 * 40, {248, 142, 104, 307, kRegionFFlag}});
  setResume(data, kDemoAreaFSideSlot, kDemoAreaFSideArea, kDemoAreaFSideStart);
  setSlotBytes(data, kDemoAreaFSideSlot, DM::kResume, cGameManager::kRecParkArea,
               parkedRecord(kDemoAreaFSideArea, kDemoBs05Tank));
  // Slot 24: the first set's tank at the start of the middle area G-4, the
  // talk before its boss heard, so the fight's start demo is the appearance.
  // This late the tank hovers, which takes it back up onto the ledge for the
  // next hard landing on the boss.
  setUsedSlot(data, kDemoBs06Slot,
              {0, 8, 100, 8, 0, 0, 7, 0, 0, 60.0f * 60 * 61 + 60 * 3, {248, kDemoBs06TalkFlag, kDemoHoverFlag}});
  setResume(data, kDemoBs06Slot, kDemoBs06Area, kDemoBs06Start);
  setSlotBytes(data, kDemoBs06Slot, DM::kResume, cGameManager::kRecAbility, {kDemoBs06Abilities, 0, 0, 0});
  // Slot 34: the same start, the sixth boss's talk heard.
  setUsedSlot(data, kDemoBadEndingSlot, {0, 8, 100, 8, 0, 0, 7, 0, 0, 60.0f * 60 * 61 + 60 * 5, {248, kDemoBs06TalkFlag}});
  setResume(data, kDemoBadEndingSlot, kDemoBs06Area, kDemoBs06Start);
  // Slot 8: that start again, with the story flags that lead on to the final area.
  setUsedSlot(data, kDemoFinalAreaSlot,
              {0, 8, 100, 8, 0, 0, 7, 0, 0, 60.0f * 60 * 61 + 60 * 7,
               {248, kDemoBs06TalkFlag, kDemoStoryFlags[0], kDemoStoryFlags[1], kDemoStoryFlags[2]}});
  setResume(data, kDemoFinalAreaSlot, kDemoBs06Area, kDemoBs06Start);
}

Bytes arrange(const cDataManager& data, const Layout& layout) {
  if (data.image() == nullptr) return {};
  if (isCanonical(layout)) return Bytes(data.image(), data.image() + data.imageSize());

  const uint32_t gap = layout.moved ? 4 : 0;
  const uint32_t systemDesc = DM::kHeadSize + gap;
  const uint32_t slotStride = DM::kSlotDescSize + gap;
  Bytes out(data.image(), data.image() + DM::kHeadSize);
  put32(out.data() + DM::kHeadSystemDescSize, DM::kSystemDescSize);
  put32(out.data() + DM::kHeadSystemDescOffset, systemDesc);
  put32(out.data() + DM::kHeadSlotDescSize, slotStride);
  out.resize(systemDesc + DM::kSystemDescSize, 0);

  uint32_t systemAt[4] = {};
  uint32_t slotAt[DM::kSlotCount][4] = {};
  auto emitSystem = [&] {
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t b = layout.moved ? 3 - i : i;
      systemAt[b] = emitBlock(out, data.systemBlock(b), layout.systemSize[b]);
    }
  };
  if (!layout.moved) emitSystem();
  const uint32_t slotDesc = static_cast<uint32_t>(out.size());
  put32(out.data() + DM::kHeadSlotDescOffset, slotDesc);
  put32(out.data() + DM::kHeadSlotCount, DM::kSlotCount);
  out.resize(slotDesc + slotStride * DM::kSlotCount, 0);
  if (layout.moved) {
    for (int32_t slot = DM::kSlotCount - 1; slot >= 0; --slot) {
      for (int32_t b = 0; b < 4; ++b) slotAt[slot][b] = emitBlock(out, data.slotBlock(slot, b), layout.slotSize[b]);
    }
    emitSystem();
  } else {
    for (int32_t b = 0; b < 4; ++b) {
      for (int32_t slot = 0; slot < DM::kSlotCount; ++slot)
        slotAt[slot][b] = emitBlock(out, data.slotBlock(slot, b), layout.slotSize[b]);
    }
  }

  for (int32_t b = 0; b < 4; ++b) {
    put32(out.data() + systemDesc + 8 * b, layout.systemSize[b]);
    put32(out.data() + systemDesc + 8 * b + 4, systemAt[b] - systemDesc);
  }
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(DM::kSlotCount); ++slot) {
    uint8_t* d = out.data() + slotDesc + slotStride * slot;
    for (int32_t b = 0; b < 4; ++b) {
      put32(d + 4 * kSlotPairWord[b], layout.slotSize[b]);
      put32(d + 4 * kSlotPairWord[b] + 4, slotAt[slot][b] - (slotDesc + slotStride * slot));
    }
    put32(d + 4 * 6, layout.slotSize[DM::kAreaMaps] / DM::kAreaMapRecordSize);
  }
  return out;
}

Bytes encodeSaveFile(const cDataManager& data, const FileOptions& options) {
  Bytes file = arrange(data, options.layout);
  if (options.cutTo >= 0 && static_cast<uint64_t>(options.cutTo) < file.size())
    file.resize(static_cast<size_t>(options.cutTo));
  if (file.size() >= DM::kFileHeadSize) {
    uint8_t* payload = file.data() + DM::kFileHeadSize;
    const uint32_t n = static_cast<uint32_t>(file.size() - DM::kFileHeadSize);
    put32(file.data() + DM::kHeadPlainSum, cTaskBackup::checksum(payload, n));
    scrambleData(kQelKeySaveA, payload, n);
    scrambleData(kQelKeySaveB, payload, n);
    put32(file.data() + DM::kHeadStoredSum, cTaskBackup::checksum(payload, n));
    if (options.zeroChecksums) {
      put32(file.data() + DM::kHeadPlainSum, 0);
      put32(file.data() + DM::kHeadStoredSum, 0);
    }
  }
  if (options.flipAt >= 0 && static_cast<uint64_t>(options.flipAt) < file.size())
    file[static_cast<size_t>(options.flipAt)] ^= 0xFF;
  return file;
}

bool decodeSaveFile(const Bytes& file, Bytes& plain, std::string& error) {
  plain.clear();
  if (file.size() < DM::kFileHeadSize) {
    error = "shorter than the 16-byte head";
    return false;
  }
  if (get32(file.data() + DM::kHeadLength) > DM::kHeadSize) {
    error = "head length above 40";
    return false;
  }
  const uint32_t n = static_cast<uint32_t>(file.size() - DM::kFileHeadSize);
  if (cTaskBackup::checksum(file.data() + DM::kFileHeadSize, n) != get32(file.data() + DM::kHeadStoredSum)) {
    error = "checksum of the stored bytes differs";
    return false;
  }
  plain = file;
  uint8_t* payload = plain.data() + DM::kFileHeadSize;
  unscrambleData(kQelKeySaveB, payload, n);
  unscrambleData(kQelKeySaveA, payload, n);
  if (cTaskBackup::checksum(payload, n) != get32(plain.data() + DM::kHeadPlainSum)) {
    error = "checksum of the plain bytes differs";
    plain.clear();
    return false;
  }
  return true;
}

std::string dumpSaveFile(const Bytes& file) {
  std::string s;
  char line[256];
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(line, sizeof line, fmt, args...);
    s += line;
  };
  add("size %zu (an image is %u)\n", file.size(), DM::kImageSize);
  if (file.size() >= DM::kFileHeadSize) {
    add("magic 0x%08x, head length %u, plain sum 0x%04x, stored sum 0x%04x\n", get32(file.data()),
        get32(file.data() + 4), get32(file.data() + 8), get32(file.data() + 12));
  }
  Bytes plain;
  std::string error;
  if (!decodeSaveFile(file, plain, error)) {
    add("not loadable: %s\n", error.c_str());
    return s;
  }
  cDataManager data;
  buildDefaultImage(data);
  QelReadFailure why;
  if (!data.load(plain.data(), plain.size(), &why)) {
    add("refused by the image: %s\n", why.describe().c_str());
    return s;
  }
  const cSaveBlock set = data.systemBlock(DM::kSettings);
  add("settings: language %u, option %u, confirm swap %u, windowed %u, size %u, calibrated %u\n",
      set.data[DM::kSetLanguage], set.data[DM::kSetOptionOff], set.data[DM::kSetConfirmSwap],
      set.data[DM::kSetWindowed], set.data[DM::kSetWindowSize], set.data[DM::kSetCalibrated]);
  const cKeyCodeColumns columns = readKeyCodeColumns(data);
  s += "pad codes:";
  for (int32_t code : columns.pad) add(" %d", code);
  s += "\nkeyboard codes:";
  for (int32_t code : columns.keyboard) add(" %d", code);
  s += "\nassignment:";
  const cSaveBlock a = data.systemBlock(DM::kAssignment);
  for (uint32_t i = 0; i < a.size; ++i) add(" %u", a.data[i]);
  s += "\nsystem flags set:";
  const cSaveBlock f = data.systemBlock(DM::kSystemFlags);
  for (int32_t flag = 0; flag < 150; ++flag) {
    if (get32(f.data + 4 * (flag / 32)) & (1u << (flag % 32))) add(" %d", flag);
  }
  s += "\n";
  static const char kBlockName[4] = {'A', 'B', 'C', 'D'};
  for (int32_t slot = 0; slot < DM::kSlotCount; ++slot) {
    std::string used;
    for (int32_t b = 0; b < 4; ++b) {
      const cSaveBlock blk = data.slotBlock(slot, b);
      const auto nonZero = std::count_if(blk.data, blk.data + blk.size, [](uint8_t v) { return v != 0; });
      if (nonZero == 0) continue;
      std::snprintf(line, sizeof line, " %c: %ld non-zero bytes", kBlockName[b], static_cast<long>(nonZero));
      used += line;
    }
    if (!used.empty()) add("slot %d:%s\n", slot, used.c_str());
  }
  return s;
}

bool readFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // In one read: a save is read after every leg of a long replay.
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) return false;
  out.resize(static_cast<size_t>(size));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace qelsave
