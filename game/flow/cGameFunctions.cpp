/*
 * Answers which resources, sound groups and map files belong to a player kind, area or planet, and
 * applies a few changes to the current game's state. A kind is character * 3 + form, where forms 0
 * and 1 are side view and form 2 is top view. An area code packs the planet in its top byte, the
 * view in bits 16 to 23 and the area number in its low byte. Lookups by kind, area number or
 * planet report a bad index and return null, which the callers here test before they touch a
 * table.
 */
#include "game/flow/cGameFunctions.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cWorkSeqSetup.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"

namespace {

// Each bad index is named once: the values come from the save or from event
// data and may repeat every frame.
void reportOnce(const char* table, int64_t value) {
  // Both statics last for the whole run and are shared by all threads, hence the lock. The set
  // orders the table name by its address, not its text, so a message repeats if the same words
  // come from a different string.
  static std::mutex lock;
  static std::set<std::pair<const char*, int64_t>> reported;
  std::lock_guard<std::mutex> guard(lock);
  if (reported.insert({table, value}).second)
    std::fprintf(stderr, "game tables: %s %lld does not exist; nothing is used for it\n", table,
                 static_cast<long long>(value));
}

void appendNames(cNameList& list, std::initializer_list<const char*> names) {
  for (const char* name : names) list.emplace_back(name);
}

void terrunResources(cNameList& list) {
  appendNames(list, {"Pl_G-Vantor_01.osb", "Pl_G-Vantor_03.osb", "Pl01_Shell_S.osb", "Pl01_SubWeapon_S.osb",
                     "Pl01_Effect.osb", "Pl_G-Vantor_02.osb"});
}
void sideDorranResources(cNameList& list) { appendNames(list, {"Pl_Dorran_02.osb", "Pl01_Shell_S.osb"}); }
void sideLismeResources(cNameList& list) {
  appendNames(list, {"Pl_Lisme_02.osb", "Pl01_Shell_S.osb", "Pl_Lisme_Effect.osb"});
}
void giantPibboResources(cNameList& list) {
  appendNames(list, {"Addon:1:Pl_GiantPibbo_01.osb", "Addon:1:Pl_GiantPibbo_Shell.osb",
                     "Addon:1:Pl_GiantPibbo_SubWeapon_S.osb", "Addon:1:Pl_GiantPibbo_Effect.osb",
                     "Pl_G-Vantor_02.osb", "Pl01_Effect.osb"});
}
void omelleResources(cNameList& list) {
  appendNames(list, {"Pl_Omelle_01.osb", "Pl_Omelle_Effect.osb", "Pl01_Effect.osb"});
}
void sideSkarleResources(cNameList& list) {
  appendNames(list, {"Addon:1:Pl_Skarle_02.osb", "Addon:1:Pl_Skarle_Effect.osb", "Addon:1:Pl_Skarle_WarUrn.osb",
                     "Pl01_Effect.osb"});
}
void topSkarleResources(cNameList& list) {
  appendNames(list, {"Addon:1:Pl_Skarle_01.osb", "Addon:1:Pl_Skarle_Effect.osb"});
}
void topLismeResources(cNameList& list) {
  appendNames(list, {"Pl_Lisme_01.osb", "Pl_Lisme_Effect.osb", "Pl01_Shell_T.osb"});
}
void topDorranResources(cNameList& list) {
  appendNames(list, {"Pl_Dorran_01.osb", "Pl01_Shell_T.osb|Pl01_Thunder.osb", "Pl01_SubWeapon_T.osb", "Counter.osb"});
}

// Row order is part of the contract: three rows per character, two side-view forms and then the
// top-view one, because the code below computes indices. Kind 5, for example, is character 1, form
// 2: cPlTLisme.
const cPlayerKindInfo kPlayerKinds[kPlayerKindCount] = {
    {"cPlSMATerrun", terrunResources, 0, "GROUP_TRV2_PLV01"},
    {"cPlSDorran", sideDorranResources, 0, "GROUP_TRV2_PLH01"},
    {"cPlTDorran", topDorranResources, 1, "GROUP_TRV2_PLH01"},
    {"cPlSMAOmelle", omelleResources, 2, "GROUP_TRV2_PLV02"},
    {"cPlSLisme", sideLismeResources, 2, "GROUP_TRV2_PLH02"},
    {"cPlTLisme", topLismeResources, 3, "GROUP_TRV2_PLH02"},
    {"cPlSMAGiantPibbo", giantPibboResources, 4, "GROUP_TRV2_PLV01"},
    {"cPlSSkarle", sideSkarleResources, 4, "Addon:1:GROUP_TRV2_PLH03"},
    {"cPlTSkarle", topSkarleResources, 5, "Addon:1:GROUP_TRV2_PLH03"},
};

// Character 2 covers kinds 6 to 8.
constexpr int32_t kGuestCharacter = 2;
constexpr const char* kGuestSoundGroup = "Addon:1:f7a4145c";

// Indexed by the low byte of an area code, so an entry's position is its area number. Names may
// repeat: areas 0 and 2 share Area_A_Side.mapb.
const char* const kMapFiles[kMapFileCount] = {
    "Area_A_Side.mapb", "Area_A_Top.mapb",      "Area_A_Side.mapb",     "Area_A_Top.mapb",
    "Area_B_Side.mapb", "Area_B_Top.mapb",      "Area_C_Side.mapb",     "Area_C_Top.mapb",
    "Area_D_Side_Sub.mapb", "Area_D_Side_Sub.mapb", "Area_E_Side.mapb", "Area_E_Top.mapb",
    "Area_F_Side.mapb", "Area_F_Top.mapb",      "Area_G_Side.mapb",     "Area_G_Side.mapb",
    "Area_O_Side.mapb", "Area_O_Top.mapb",      "Area_A_Mid1.mapb",     "Area_A_Mid2.mapb",
    "Area_A_Mid3.mapb", "Area_B_Mid1.mapb",     "Area_B_Mid2.mapb",     "Area_B_Mid3.mapb",
    "Area_B_Mid4.mapb", "Area_C_Mid1.mapb",     "Area_C_Mid2.mapb",     "Area_C_Mid3.mapb",
    "Area_C_Mid4.mapb", "Area_D_Mid1.mapb",     "Area_D_Mid2.mapb",     "Area_D_Mid3.mapb",
    "Area_D_Mid4.mapb", "Area_E_Mid1.mapb",     "Area_E_Mid2.mapb",     "Area_E_Mid3.mapb",
    "Area_F_Mid1.mapb", "Area_F_Mid2.mapb",     "Area_G_Mid1.mapb",     "Area_G_Mid2.mapb",
    "Area_G_Mid3.mapb", "Area_G_Side.mapb",     "Area_F_Side.mapb",     "Area_F_Top.mapb",
    "Area_D_Side_Sub.mapb",
};

// One row per planet, ended by the first -1 unless all columns are used. 0x501000b reads as planet
// 5, top view, area 11, which is Area_E_Top.mapb.
const int32_t kPlanetAreas[kPlanetCount][kPlanetAreaCount] = {
    {0x0000000, 0x0010001, -1, -1, -1, -1},
    {0x1000002, 0x1010003, 0x1000012, 0x1000013, 0x1000014, -1},
    {0x2000004, 0x2010005, 0x2000015, 0x2010016, 0x2010017, 0x2000018},
    {0x3000006, 0x3010007, 0x3000019, 0x300001a, 0x301001b, 0x301001c},
    {0x400002c, 0x4010009, 0x400001d, 0x401001e, 0x400001f, 0x4010020},
    {0x500000a, 0x501000b, 0x5010021, 0x5000022, 0x5000023, -1},
    {0x600000c, 0x601000d, 0x6000024, 0x6010025, -1, -1},
    {0x700000e, 0x701000f, 0x7000026, 0x7000027, 0x7010028, 0x7000029},
    {0x8000010, 0x8010011, -1, -1, -1, -1},
};

// The guest has its own versions of two side-view maps.
struct MapReplacement {
  int32_t character;
  uint32_t areaNumber;
  const char* file;
};
constexpr MapReplacement kMapReplacements[] = {
    {kGuestCharacter, 10, "Addon:1:Area_E_Side.mapb"},
    {kGuestCharacter, 16, "Addon:1:Area_O_Side.mapb"},
};

bool isTopView(uint32_t areaCode) { return ((areaCode >> 16) & 0xff) == 1; }

// The main tank has a planet of its own colours.
constexpr uint32_t kTankPlanet = 8;
// Reads the area code at the moment of the call, so the vehicle names below change with the
// current planet. Without a game manager the answer is false.
bool onTankPlanet() {
  cGameManager* game = getGameManager();
  return game != nullptr && (game->getAreaCode() >> 24) == kTankPlanet;
}


}  // namespace

// ---- Player kinds ----

const cPlayerKindInfo* getPlayerKindInfo(int32_t kind) {
  if (kind < 0 || kind >= kPlayerKindCount) {
    reportOnce("player kind", kind);
    return nullptr;
  }
  return &kPlayerKinds[kind];
}

// Lists the resources of all three forms of the character, not just the form asked for. Names are
// appended without looking for duplicates: kind 3 brings in Pl01_Effect.osb twice, from rows 3 and
// 0.
void getPlayerResources(cNameList& list, int32_t kind) {
  if (getPlayerKindInfo(kind) == nullptr) return;
  const int32_t character = kind / 3, form = kind % 3;
  for (int32_t k = character * 3; k < character * 3 + 3; ++k) kPlayerKinds[k].appendResources(list);
  // Character 1 in a side-view form also needs the side-view rows of character 0, so kind 4
  // appends rows 3, 4, 5, 0 and 1, while kind 5 stops after row 5.
  if (character == 1 && form != 2)
    for (int32_t k = 0; k < 2; ++k) kPlayerKinds[k].appendResources(list);
}

// The view comes from the area code and the form within the kind is ignored. Kind 4 in area
// 0x2000004 gives the groups of rows 3, 4, 0 and 1; in 0x2010005 it gives only that of row 5.
void getPlayerSoundGroups(cNameList& list, int32_t kind, uint32_t areaCode) {
  if (getPlayerKindInfo(kind) == nullptr) return;
  const int32_t character = kind / 3;
  if (isTopView(areaCode)) {
    list.emplace_back(kPlayerKinds[character * 3 + 2].soundGroup);
  } else {
    list.emplace_back(kPlayerKinds[character * 3].soundGroup);
    list.emplace_back(kPlayerKinds[character * 3 + 1].soundGroup);
    if (character == 1)
      for (int32_t k = 0; k < 2; ++k) list.emplace_back(kPlayerKinds[k].soundGroup);
  }
  if (character == kGuestCharacter) list.emplace_back(kGuestSoundGroup);
}

// Only the character is taken from the kind; the new form follows from the view and the entry
// type. Entry type 1 leaves kind, position and facing untouched.
void applyMapEntryKind(int32_t kind, uint32_t areaCode, int32_t entryType) {
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  const int32_t character = kind / 3;
  const bool top = isTopView(areaCode);
  float* pos = game->mStartPos;
  switch (entryType) {
    case 1:
      return;
    case 2:
    case 3:
      game->setPlayerKind(character * 3 + (top ? 2 : 1));
      // A top-view entry moves the start position 32 units along the facing: -1 and 1 shift x, -2
      // lowers y, and any other value raises y. Side-view entries keep the position.
      if (top) {
        const float facing = game->mStartFacing;
        if (facing == -1.0f) pos[0] -= 32.0f;
        else if (facing == 1.0f) pos[0] += 32.0f;
        else if (facing == -2.0f) pos[1] -= 32.0f;
        else pos[1] += 32.0f;
      }
      break;
    // This type ignores the view and always picks a form 1 kind facing 1.0. Character 0 becomes
    // kind 4 as well, so the character can change here.
    case 7:
      game->setPlayerKind(character == kGuestCharacter ? 7 : 4);
      game->mStartFacing = 1.0f;
      break;
    default:
      // The guest starts side view in form 1, the others in form 0: kind 8 becomes 7, while kind 5
      // becomes 3. In top view each character takes form 2.
      game->setPlayerKind(character * 3 + (top ? 2 : (character == kGuestCharacter ? 1 : 0)));
      break;
  }
}

// ---- Stage-map files ----

const char* getMapFileName(uint32_t areaNumber) {
  if (areaNumber >= kMapFileCount) {
    reportOnce("map file of area", areaNumber);
    return nullptr;
  }
  return kMapFiles[areaNumber];
}

// Zero stands for an area number outside the table. The guest's replacement maps are not
// considered here, only in getPlanetMapFiles.
uint32_t getMapFileHash(uint32_t areaCode) {
  const char* file = getMapFileName(areaCode & 0xff);
  return file != nullptr ? hashName(file) : 0;
}

const int32_t* getPlanetAreas(int32_t planet) {
  if (planet < 0 || planet >= kPlanetCount) {
    reportOnce("planet", planet);
    return nullptr;
  }
  return kPlanetAreas[planet];
}

// Takes a character (0 to 2), not a player kind.
void getPlanetMapFiles(int32_t planet, int32_t character, cNameList& list) {
  const int32_t* areas = getPlanetAreas(planet);
  if (areas == nullptr) return;
  // The -1 test must come before the lookup: masked to its low byte, -1 would give 255, past the
  // end of kMapFiles.
  for (int32_t i = 0; i < kPlanetAreaCount && areas[i] != -1; ++i) {
    const uint32_t area = static_cast<uint32_t>(areas[i]) & 0xff;
    // Read without a range check, so each area number entered in kPlanetAreas must stay below
    // kMapFileCount.
    const char* file = kMapFiles[area];
    // For character 2 on planet 5, area 10 becomes Addon:1:Area_E_Side.mapb while the planet's
    // other areas keep the shared files.
    for (const MapReplacement& r : kMapReplacements)
      if (r.character == character && r.areaNumber == area) file = r.file;
    list.emplace_back(file);
  }
}

const char* getVehicleOsbName(int32_t type) {
  switch (type) {
    case 0: return onTankPlanet() ? "Pl_G-Vantor_03.osb" : "Pl_G-Vantor_01.osb";
    case 1: return "Pl_Omelle_01.osb";
    case 2: return "Pl_GiantPibbo_01.osb";
    default: return "Pl_G-Vantor_02.osb";
  }
}

uint32_t getVehicleOspHash(int32_t type) {
  switch (type) {
    case 0: return hashName(onTankPlanet() ? "Pl_G-Vantor_03.osp" : "Pl_G-Vantor_01.osp");
    case 1: return hashName("Pl_Omelle_01.osp");
    case 2: return hashName("Pl_GiantPibbo_01.osp");
    default: return hashName("Pl_G-Vantor_01.osp");
  }
}

// ---- Record values ----

void setAbilityFlag(uint32_t mask, bool on) {
  // The mask holds the bits themselves, not a bit number, and may carry several. Clearing 4 in a
  // word of 5 leaves 1; other bits are kept. The record bytes change in place, and without a game
  // manager nothing happens.
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  uint8_t* word = game->mGameRecord + cGameManager::kRecAbility;
  const uint32_t flags = cSaveBytes::get32(word);
  cSaveBytes::put32(word, on ? flags | mask : flags & ~mask);
}

// ---- Object sequences ----

QelTSharedPointer<QelObjSeq> createObjSeq(const char* packageName, uint32_t userValue, QelObjParams* userBuffer) {
  // The folder part of the package name does not count towards the hash, and a null name binds
  // with hash 0. The given parent is the node whose world depth the display sort subtracts; with a
  // null parent it subtracts 0.
  QelTSharedPointer<QelObjSeq> seq(new QelObjSeq);
  seq->setContextWord(userValue);
  seq->mParams.mParent = userBuffer;
  qelBindSceneSeq(*seq, packageName != nullptr ? hashName(extractFileName(packageName).c_str()) : 0);
  return seq;
}
