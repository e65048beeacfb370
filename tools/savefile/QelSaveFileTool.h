#pragma once
// Builds save files the way the game writes them, and files the game must
// cope with: the default image with edits to its fields and slot blocks,
// written with both head checksums and the payload scrambled with the save
// keys; optionally with zero checksums, its blocks moved elsewhere or sized
// otherwise, cut short or with a byte flipped. Reads them back for a dump.
#include <cstdint>
#include <string>
#include <vector>

class cDataManager;

namespace qelsave {

using Bytes = std::vector<uint8_t>;

// The image of a first run as the game saves it: cDataManager::init, the
// default pad and keyboard code columns in the settings block and the
// default button assignment.
void buildDefaultImage(cDataManager& data);

// Field edits of an image.
void setSetting(cDataManager& data, uint32_t offset, uint8_t value);
void setPadCode(cDataManager& data, int32_t slot, int32_t code);
void setKeyboardCode(cDataManager& data, int32_t slot, int32_t code);
void setAssignment(cDataManager& data, const uint8_t* nine);
void setSystemFlag(cDataManager& data, int32_t flag, bool on);
// One game flag's bit of a slot, and nothing else (not its twin); false
// when the slot or the flag is out of range.
bool setGameFlagBit(cDataManager& data, int32_t slot, int32_t flag, bool on);
bool gameFlagBit(const cDataManager& data, int32_t slot, int32_t flag);
// Writes `bytes` into block 0-3 (A-D) of a slot at `offset`; false when it
// does not fit.
bool setSlotBytes(cDataManager& data, int32_t slot, int32_t block, uint32_t offset, const Bytes& bytes);

// The fields of a used slot the file select shows: the summary bytes (A),
// the game flags set (B) and the status (D) with its play time.
struct SlotContents {
  uint8_t pilotCode = 0, vehicleLife = 0, special = 0, pilotLife = 0, topGun = 0, gun = 0, area = 0;
  uint8_t mode = 0, clear = 0;
  float playFrames = 0;
  std::vector<int32_t> flags;
};
// Marks the slot used and writes the contents; false when the slot or a
// flag is out of range.
bool setUsedSlot(cDataManager& data, int32_t slot, const SlotContents& contents);
// Makes the slot resume in the area (its own map) at the start, facing right.
void setResume(cDataManager& data, int32_t slot, uint32_t area, const float start[2]);
// The demo's save: the default image with one used slot of each pilot set
// (slots 0, 1 and 10, so both pages show one), and slot 2 resuming at the
// start of area A's top-view dungeon (the marker of the demo's dungeon map)
// as the first pilot, the main gun at level 7 and the shortcut keys on the
// Splasher (entry 3) and the Ex_Charge (entry 7); slot 13 resumes there too,
// armed with sub-weapons and counters; slot 12 at the eaters' room, slot 11
// in the pit room's corridor; slot 5 at the door to the first stage's east
// screens, slot 7 at the door further east to the fliers' screens, slot 6
// at the door from those to the storm callers' screens; slot 9 on area A's
// pad 01 after its boss; slot 15 before the second boss's arena in area
// B. A flag with a twin (307 to 344) is
// written with it, as setting it in play does.
void buildDemoImage(cDataManager& data);
// The three slots of the pilot sets resume on stages the demo holds: slot 0
// (the first set's tank, area C) at the start of area C's side stage by its
// landing pad, slot 1 (the second set's vehicle, planet E) on pad 01 at the
// start of planet E's third middle stage. Slot 10 (the third set's vehicle,
// its game cleared) resumes at the start of area A's first stage, whose
// object set the demo has in the guest's version, as it has no guest map
// of the last area.
inline constexpr int32_t kDemoAreaCSlot = 0, kDemoAreaESlot = 1, kDemoGuestClearedSlot = 10;
inline constexpr uint32_t kDemoAreaCArea = 0x3000006, kDemoAreaEArea = 0x5000023;
inline constexpr float kDemoAreaCStart[2] = {200.0f, 40.0f};
inline constexpr float kDemoAreaEStart[2] = {5472.0f, 184.0f};
inline constexpr int32_t kDemoDungeonSlot = 2;
inline constexpr uint32_t kDemoDungeonArea = 0x1010003;
inline constexpr float kDemoDungeonStart[2] = {64.0f, 120.0f};
inline constexpr uint8_t kDemoDungeonShortcuts[2] = {3, 7};
// Slot 13: as slot 2, armed with sub-weapons and counters: the flash
// striker (entry 13) and the S-ATTACKER (entry 18) on the shortcut keys,
// and the eight sub-weapons' ammunition.
inline constexpr int32_t kDemoArmedSlot = 13;
inline constexpr uint8_t kDemoArmedShortcuts[2] = {13, 18};
inline constexpr uint8_t kDemoArmedAmmo[8] = {10, 8, 4, 6, 3, 8, 4, 2};
// Slot 12 resumes at the doorway of the dungeon's eaters' room as the first
// pilot, the whip (main weapon 5) in hand.
inline constexpr int32_t kDemoEatersSlot = 12;
inline constexpr float kDemoEatersStart[2] = {392.0f, 1320.0f};
inline constexpr uint8_t kDemoEatersWeapon = 5;
// Slot 5 resumes in area A's first stage as the first set's tank, at the
// door beside the wall at the stage's east end (marker Inner2, facing right).
inline constexpr int32_t kDemoSequenceSlot = 5;
inline constexpr float kDemoSequenceStart[2] = {2032.0f, 40.0f};
// Slot 7 resumes there too as the first set's tank, at the door beside the
// wall at the east end of those screens' long floor (marker Inner10, facing
// right), which leads to the growths, the fliers and the hanger.
inline constexpr int32_t kDemoFliersSlot = 7;
inline constexpr float kDemoFliersStart[2] = {2864.0f, 40.0f};
// Slot 6 resumes there too as the first set's tank, at the door at the west
// end of the fliers' screens (marker Inner12, facing right), which leads
// behind their east wall to the storm callers, the plants and the cell
// clusters, and to the pool room's door beside them.
inline constexpr int32_t kDemoStormsSlot = 6;
inline constexpr float kDemoStormsStart[2] = {3040.0f, 40.0f};
// Slot 9 resumes in area A's first stage as the first set's tank after the
// area's boss (flag 307), standing on pad 01 by the dungeon's door, with the
// six warp-hole locks open, the medium planets 1 to 4, 17 and 23 shown on
// the planet map and medium planet 11 (D-1) due to appear there, and the
// map's first talk and arrival talks heard (flags 104 to 152); the tank's
// take-off from the pad opens the map.
inline constexpr int32_t kDemoMapSlot = 9;
inline constexpr float kDemoMapStart[2] = {1224.0f, 40.0f};
// Slot 30 resumes as slot 9 with none of the map's talks heard yet: the
// map's first talk comes once the ship is on it, and landing on planet B
// plays that planet's arrival talks.
inline constexpr int32_t kDemoMapTalkSlot = 30;
// Slot 11 resumes in the corridor to the dungeon's pit room as the first
// pilot with the main gun.
inline constexpr int32_t kDemoPitSlot = 11;
inline constexpr float kDemoPitStart[2] = {392.0f, 1800.0f};
// Slot 14 resumes at the start of area A's first stage as the second pilot
// set's vehicle (player kind 3), its gauge full and the spark selected as
// its sub-weapon. No new game reaches that set's vehicle.
inline constexpr int32_t kDemoVehicle2Slot = 14;
// The game flags of the first stage's talks (the arrival, the rock step and
// the sinking sand): the first pilot's landing, whose pages are his and his
// support's whoever plays. The second set's files on that stage (slots 4
// and 14) have them heard.
inline constexpr int32_t kDemoFirstStageTalkFlags[3] = {96, 97, 98};
inline constexpr uint32_t kDemoVehicle2Area = 0x1000002;
inline constexpr float kDemoVehicle2Start[2] = {96.0f, 40.0f};
inline constexpr uint8_t kDemoVehicle2SubWeapon = 1;

// Slot 3 resumes at the start of area A's first stage as the first set's
// tank with its special weapons taken (FullAB, Spiral, Repulsion, Impact:
// pick-up flags 311, 314, 315, 316), its SP full, the Repulsion selected and
// the Spiral and the FullAB on the vehicle shortcut keys.
inline constexpr int32_t kDemoSpWeaponsSlot = 3;
inline constexpr uint8_t kDemoSpecialsSubWeapon = 4;
inline constexpr uint8_t kDemoSpecialsShortcuts[2] = {7, 10};

// Slot 4 resumes there as the second pilot on foot (player kind 4) with
// flag 38, which gives her the puff.
inline constexpr int32_t kDemoLismeSlot = 4;
// Slots 18 and 19 resume at the doors of the first area's mid-boss arenas,
// maps of their own: 18 as the first pilot in the top-view hall of the
// spinner (area code 0x2010017), 19 as the first set's tank on the side-view
// floor of the flier (0x1000012), each on its map's start marker.
inline constexpr int32_t kDemoMidBossA01Slot = 18, kDemoMidBossA02Slot = 19;
inline constexpr uint32_t kDemoMidBossA01Area = 0x2010017, kDemoMidBossA02Area = 0x1000012;
inline constexpr float kDemoMidBossA01Start[2] = {416.0f, 40.0f};
inline constexpr float kDemoMidBossA02Start[2] = {64.0f, 40.0f};
inline constexpr int32_t kDemoLismeShotFlag = 38;

// Slot 15 resumes in area B's side stage as the first pilot on foot, a
// screen west of the second boss's arena, with game flag 6, without which
// the giant and its trigger box do not stand.
inline constexpr int32_t kDemoBs02Slot = 15;
inline constexpr uint32_t kDemoBs02Area = 0x2000004;
inline constexpr float kDemoBs02Start[2] = {10200.0f, 1960.0f};
inline constexpr int32_t kDemoBs02Flag = 6;

// Slot 22 resumes at the start of planet E's third middle stage as the
// first set's tank, one screen before the fourth boss's arena.
inline constexpr int32_t kDemoBs04Slot = 22;
inline constexpr uint32_t kDemoBs04Area = 0x5000023;
inline constexpr float kDemoBs04Start[2] = {5472.0f, 184.0f};

// Slot 16 resumes on area F's side map, on the shelf its second pad lands
// on, as the first set's tank before the doorway of mid-boss F01's arena.
inline constexpr int32_t kDemoMbsF01Slot = 16;
inline constexpr uint32_t kDemoMbsF01Area = 0x600002a;
inline constexpr float kDemoMbsF01Start[2] = {2944.0f, 744.0f};
// Slot 17 resumes on the guardian's stage of area D's sub map as the first
// set's tank at the start, a screen west of mid-boss D01's first arena.
inline constexpr int32_t kDemoMbsD01Slot = 17;
inline constexpr uint32_t kDemoMbsD01Area = 0x400002c;
inline constexpr float kDemoMbsD01Start[2] = {200.0f, 40.0f};

// Slot 20 resumes in area C's side stage as the first pilot on foot, on the
// plain floor a few steps west of the third boss's arena, the boss's talk
// heard in an earlier fight (flag 122).
inline constexpr int32_t kDemoBs03Slot = 20;
inline constexpr uint32_t kDemoBs03Area = 0x3000006;
inline constexpr float kDemoBs03Start[2] = {480.0f, 24.0f};

// Slot 26 resumes at the start of area B's first middle stage (0x2000015),
// the slimes' room, as the second pilot on foot with her puff (flag 38),
// whose attacks clean them.
inline constexpr int32_t kDemoSlimeRoomSlot = 26;
inline constexpr uint32_t kDemoSlimeRoomArea = 0x2000015;
inline constexpr float kDemoSlimeRoomStart[2] = {64.0f, 40.0f};

// Slot 27 resumes as the first pilot armed as in slot 2 at the door of
// mid-boss C01's hall (area C's top-view map, area code 0x3010007).
inline constexpr int32_t kDemoMbsC01Slot = 27;
inline constexpr uint32_t kDemoMbsC01Area = 0x3010007;
inline constexpr float kDemoMbsC01Start[2] = {624.0f, 40.0f};
// Slot 28 resumes there too at the door of mid-boss D02's court (area code
// 0x401001e).
inline constexpr int32_t kDemoMbsD02Slot = 28;
inline constexpr uint32_t kDemoMbsD02Area = 0x401001e;
inline constexpr float kDemoMbsD02Start[2] = {2704.0f, 648.0f};
// Slot 29 resumes as the first set's tank at the west end of mid-boss E01's
// room on area E's side map (area code 0x500000a), the area's arrival talk
// heard (flag 131).
inline constexpr int32_t kDemoMbsE01Slot = 29;
inline constexpr uint32_t kDemoMbsE01Area = 0x500000a;
// Slot 25 resumes as the first set's tank at the door of mid-boss O01's
// first room in area Omega's side view (area code 0x8000010), the area's
// arrival seen (game flag 160) and game flag 305 set, so that the rematch
// in the room beyond opens once the first match is won.
inline constexpr int32_t kDemoMbsO01Slot = 25;
inline constexpr uint32_t kDemoMbsO01Area = 0x8000010;
inline constexpr float kDemoMbsO01Start[2] = {360.0f, 40.0f};
inline constexpr float kDemoMbsE01Start[2] = {2592.0f, 1720.0f};
// Slot 33 resumes as the first set's tank at the west end of the final
// boss's arena (area code 0x7000027), before the first form.
inline constexpr int32_t kDemoBs07Slot = 33;
inline constexpr uint32_t kDemoBs07Area = 0x7000027;
inline constexpr float kDemoBs07Start[2] = {96.0f, 40.0f};
// Slot 35 resumes as the first set's tank at the west end of the final
// boss's second arena, on the same map east of the first.
inline constexpr int32_t kDemoBs07SecondSlot = 35;
inline constexpr float kDemoBs07SecondStart[2] = {1728.0f, 40.0f};
// Slot 31 resumes as the first pilot at the foot of the corridor up to
// mid-boss B01's bush room (area code 0x4010020).
inline constexpr int32_t kDemoMbsB01Slot = 31;
inline constexpr uint32_t kDemoMbsB01Area = 0x4010020;
inline constexpr float kDemoMbsB01Start[2] = {416.0f, 40.0f};

// Slot 23 resumes in area F's top-view map as the first pilot, at the foot
// of the passage up to the fifth boss's arena, the tank parked on the side
// map.
inline constexpr int32_t kDemoBs05Slot = 23;
inline constexpr uint32_t kDemoBs05Area = 0x601000d;
inline constexpr float kDemoBs05Start[2] = {224.0f, 48.0f};
// Its tank waits on pad 01 of area F's side map, as slot 32's does.
inline constexpr float kDemoBs05Tank[2] = {200.0f, 16.0f};

// Slot 32 resumes in area F's side view as the first pilot on foot, west of
// the door into the area's top-view map and of the trigger of the crack's
// demo, the area's arrival talk heard (game flag 142), the tank parked on
// pad 01.
inline constexpr int32_t kDemoAreaFSideSlot = 32;
inline constexpr uint32_t kDemoAreaFSideArea = 0x600000c;
inline constexpr float kDemoAreaFSideStart[2] = {760.0f, 24.0f};

// Slot 24 resumes in the middle area G-4 as the first set's tank at the
// area's start, on the ledge west of the sixth boss's floor, with the talk
// before the boss heard (game flag 157) and the hover.
inline constexpr int32_t kDemoBs06Slot = 24;
inline constexpr uint32_t kDemoBs06Area = 0x7000029;
inline constexpr float kDemoBs06Start[2] = {120.0f, 296.0f};
inline constexpr int32_t kDemoBs06TalkFlag = 157;
// The tank's hover there: game flag 345 and ability bit 4 beside the swim's 1.
inline constexpr int32_t kDemoHoverFlag = 345;
inline constexpr uint8_t kDemoBs06Abilities = 0x5;
// Slot 34 resumes there too, for the fight whose end leads to the bad
// ending.
inline constexpr int32_t kDemoBadEndingSlot = 34;
// Slot 8 resumes there as well with the three story flags of areas B, E and
// F (game flags 296 to 298), so that the boss's end demo leads on into the
// final area and a player can play it through to the true ending.
inline constexpr int32_t kDemoFinalAreaSlot = 8;
inline constexpr int32_t kDemoStoryFlags[3] = {296, 297, 298};

// Slot 21 resumes as the first pilot on foot at the start of area B's
// second middle stage (0x2010016), the room of the top view's area gimmicks,
// 32 pixels north of its start marker.
inline constexpr int32_t kDemoTopGimmickSlot = 21;
inline constexpr uint32_t kDemoTopGimmickArea = 0x2010016;
inline constexpr float kDemoTopGimmickStart[2] = {264.0f, 72.0f};

// How the blocks of a file are arranged. Canonical: exactly the image.
// Moved: the descriptors elsewhere (the slot descriptors 40 bytes apart) and
// the blocks in another order (slot 35's first, the system blocks last).
// A file block larger than the image's is padded with kPadByte.
struct Layout {
  bool moved = false;
  uint32_t systemSize[4] = {204, 9, 20, 16};
  uint32_t slotSize[4] = {120, 108, 6528, 8};
};
constexpr uint8_t kPadByte = 0xEE;

struct FileOptions {
  Layout layout;
  bool zeroChecksums = false;
  // The file's length; the cut comes before the checksums, so a cut file
  // still passes them and reaches the image's own checks. -1 keeps it whole.
  int64_t cutTo = -1;
  // A byte flipped (XOR 0xFF) after everything else; -1 flips none.
  int64_t flipAt = -1;
};

// The unscrambled file content of an image in a layout.
Bytes arrange(const cDataManager& data, const Layout& layout);
// The file "SystemData.bin" as the game writes it.
Bytes encodeSaveFile(const cDataManager& data, const FileOptions& options = {});
// Checks a file as the game's load does (head length, both checksums) and
// unscrambles it; on failure `error` says why.
bool decodeSaveFile(const Bytes& file, Bytes& plain, std::string& error);
// A readable account of a file: head, checks, settings, code columns,
// assignment, system flags and the slots that hold anything.
std::string dumpSaveFile(const Bytes& file);

bool readFile(const std::string& path, Bytes& out);
bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace qelsave
