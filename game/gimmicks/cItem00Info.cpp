/*
 * Answers what the item code needs to know about a pick-up type and kind: its track, label, flags,
 * whether it may appear and what collecting it does. Fixed arrays hold the data, and persistence
 * goes through the game manager's flags, apart from the counted sets of type 11 that cGmkWork05
 * handles. Callers fetch the current table and use its virtual methods; the guest table looks for
 * a row of its own first and falls back to the normal methods for most other types. select() swaps
 * the current table by player kind. Collecting has two steps in a fixed order: setCollected()
 * writes the flags, then onCollect() applies the effect, which may depend on those flags.
 */
#include "game/gimmicks/cItem00Info.h"

#include <algorithm>
#include <iterator>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork05.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cItem00Info, QelObject)
QEL_DEFINE_DTI(cItem00_Skarle_Info, cItem00Info)

namespace {

// Builds one row, hashing the track name because cItmWork00::setup() plays a track by its hash.
constexpr cItemKindRecord rec(const char* track, int32_t first, int32_t kinds, int32_t message) {
  return cItemKindRecord{hashName(track), first, kinds, message};
}

// The index is the item type, so rows must keep their order. The flag ranges must not run into
// each other: type 33 has three kinds and takes flags 262 to 264, and type 34 starts at 265. A
// first flag of -1 marks a capsule that can be collected again and again.
const cItemKindRecord kNormal[cItem00Info::kTypeCount] = {
    rec("Life_S", -1, 0, 0),         rec("Life_L", -1, 0, 0),        rec("Sp_S", -1, 0, 0),
    rec("Sp_L", -1, 0, 0),           rec("Gun_S", -1, 0, 0),         rec("Gun_L", -1, 0, 0),
    rec("Sub_S", -1, 0, 0),          rec("Sub_L", -1, 0, 0),         rec("LifeUp", 327, 8, 1),
    rec("Map", 254, 8, 1),           rec("Key01", 248, 6, 1),        rec("Key02", 383, 8, 0),
    rec("SEARCH", 318, 1, 1),        rec("TORCH", 319, 1, 1),        rec("F-SPHERE", 320, 1, 1),
    rec("F-STRIKER", 321, 1, 1),     rec("R-COMET", 322, 1, 1),      rec("A-COMET", 323, 1, 1),
    rec("A-CHANGER", 324, 1, 1),     rec("S-ATTACKER", 325, 1, 1),   rec("B-REFLECTOR", 326, 1, 1),
    rec("A-CLUSTER", 309, 1, 1),     rec("R-BUSTER", 310, 1, 1),     rec("FA-BLAST", 311, 1, 1),
    rec("H-MISSILE", 312, 1, 1),     rec("REPULSION", 315, 1, 1),    rec("IMPACT", 316, 1, 1),
    rec("BURN", 313, 1, 1),          rec("SPIRAL", 314, 1, 1),       rec("R-JUMP", 308, 1, 1),
    rec("HOVER", 307, 1, 1),         rec("LifeUp_Lisme", 340, 4, 1), rec("SPUp", 335, 5, 1),
    rec("Map02", 262, 3, 1),         rec("Map02", 265, 4, 1),        rec("Map02", 269, 4, 1),
    rec("Map02", 273, 4, 1),         rec("Map02", 277, 3, 1),        rec("Map02", 280, 2, 1),
    rec("Map02", 282, 4, 1),         rec("Quest_Zudrel", 286, 8, 0), rec("Quest_Oyla", 294, 1, 0),
    rec("Quest_Pellit", 295, 1, 0),  rec("EN-GUARD", 317, 1, 1),     rec("KeyRifle", 306, 1, 1),
};

// Labels of the types with one label for every kind; the map and key
// types pick theirs by kind below.
const char* const kLabels[cItem00Info::kTypeCount] = {
    "LIFEUP_00",  "LIFEUP_00",  "LIFEUP_00",   "LIFEUP_00",     "LIFEUP_00",         "LIFEUP_00",
    "LIFEUP_00",  "LIFEUP_00",  "LIFEUP_00",   nullptr,         nullptr,             "LIFEUP_00",
    "SUB_SEARCH", "SUB_TORCH",  "SUB_FLASH",   "SUB_STRIKER",   "SUB_COMET",         "SUB_ABSOLUTE",
    "SUB_AXEL",   "COUNTER_SHIFT", "COUNTER_REFLECTOR", "A-CLUSTER", "R-BASTAR",     "MA-BLAST",
    "H-MISSILE",  "REPULSION",  "IMPACT",      "BARN",          "SPIRAL",            "R-JUMP",
    "HOVER",      "LIFEUP_01",  "SPUP_00",     nullptr,         nullptr,             nullptr,
    nullptr,      nullptr,      nullptr,       nullptr,         "KEY_07",            "KEY_09",
    "KEY_11",     "E_GUARD",    "KEY_13",
};
// Seven labels serve eight map kinds; getLabel() gives kind 7 the first label.
const char* const kMapLabels[] = {"MAP_A", "MAP_B", "MAP_C", "MAP_D", "MAP_E", "MAP_F", "MAP_G"};
const char* const kKeyLabels[] = {"KEY_01", "KEY_02", "KEY_03", "KEY_04", "KEY_05", "KEY_06"};
// Types 33 to 39: each map's labels by kind, kind 0 (and any kind without
// a label of its own) first.
const char* const kAreaMapLabels[7][4] = {
    {"MAP_A-01", "MAP_A-02", "MAP_A-03", nullptr},    {"MAP_B-01", "MAP_B-02", "MAP_B-03", "MAP_B-04"},
    {"MAP_C-01", "MAP_C-02", "MAP_C-03", "MAP_C-04"}, {"MAP_D-01", "MAP_D-02", "MAP_D-03", "MAP_D-04"},
    {"MAP_E-01", "MAP_E-02", "MAP_E-03", nullptr},    {"MAP_F-01", "MAP_F-02", nullptr, nullptr},
    {"MAP_G-01", "MAP_G-02", "MAP_G-03", "MAP_G-04"},
};

// Every type listed here needs a recorded row in kNormal, because isAnySubWeaponCollected() reads
// its first flag without testing for -1.
constexpr int32_t kSubWeaponTypes[] = {12, 13, 14, 15, 16, 17, 24, 25, 26, 27, 28, 29};
constexpr int32_t kFirstMapType = 33, kLastMapType = 39;
// The quests whose items appear only while they run: types 40 to 42 and
// their game flags.
constexpr int32_t kFirstQuestType = 40, kFirstQuestFlag = 170;

// A guest row replaces the normal record of its type. A type without a row keeps the normal one.
struct GuestRecord {
  int32_t type;
  cItemKindRecord record;
  // Written together with the record's own flag when the item is collected, so one guest pick-up
  // leaves two marks.
  int32_t guestFlag;
  const char* label;
};
// Types 12 to 20 and 43 reuse the normal table's first flags, so collecting one under either table
// marks it for both: type 12 is flag 318 in each. Types 23, 45 and 46 have flags of their own.
// Types 13, 43 and 45 share a track and a label but are recorded separately.
const GuestRecord kGuest[] = {
    {12, rec("RinBlade", 318, 1, 1), 356, "SKARLE_SUB7"},     {13, rec("SurgeUp", 319, 1, 1), 357, "SKARLE_EX3"},
    {14, rec("Lengthener", 320, 1, 1), 358, "SKARLE_EX1"},    {15, rec("SilkPike", 321, 1, 1), 359, "SKARLE_SUB8"},
    {16, rec("GustCoil", 322, 1, 1), 360, "SKARLE_SUB5"},     {17, rec("KissOfCantra", 323, 1, 1), 361, "SKARLE_SUB9"},
    {18, rec("Maxforge", 324, 1, 1), 362, "SKARLE_EX2"},      {19, rec("HookVertex", 325, 1, 1), 363, "SKARLE_SUB3"},
    {20, rec("PlungeCatch", 326, 1, 1), 364, "SKARLE_SUB2"},  {23, rec("GlowTrap", 427, 1, 1), 428, "SKARLE_SUB4"},
    {43, rec("SurgeUp", 317, 1, 1), 355, "SKARLE_EX3"},       {45, rec("SurgeUp", 431, 1, 1), 432, "SKARLE_EX3"},
    {46, rec("StalkerFluid", 429, 1, 1), 430, "SKARLE_SUB6"},
};
// Tracks for types 0 to 7 in top-view areas. The order must match the first eight rows of kNormal,
// since the type is the index.
const cItemKindRecord kGuestTopCapsules[8] = {
    rec("Life_S_T", -1, 0, 0), rec("Life_L_T", -1, 0, 0), rec("SP_S_T", -1, 0, 0), rec("SP_L_T", -1, 0, 0),
    rec("Gun_S_T", -1, 0, 0),  rec("Gun_L_T", -1, 0, 0),  rec("Sub_S_T", -1, 0, 0), rec("Sub_L_T", -1, 0, 0),
};
// Each type here has a row in kGuest, including 46, which lies outside the normal table.
constexpr int32_t kGuestSubWeaponTypes[] = {20, 19, 23, 16, 12, 15, 17, 46};
constexpr int32_t kGuestType45 = 45, kGuestType46 = 46;
// The warp that type 46 opens in its area, and the flag that records it.
constexpr uint32_t kWarpOpenArea = 0x8000010;
constexpr int32_t kWarpOpenFlag = 305;

// Null means that the guest set has nothing of its own for the type. The rows are static, so items
// may keep pointers to their records for as long as they live.
const GuestRecord* guestRecord(int32_t type) {
  for (const GuestRecord& g : kGuest)
    if (g.type == type) return &g;
  return nullptr;
}

template <size_t N>
bool contains(const int32_t (&list)[N], int32_t type) {
  return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

// Without a game manager a flag reads as clear, so callers that must not treat that as "not
// collected yet" test for the manager themselves, as mayDrop() does.
bool gameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}
void putGameFlag(int32_t flag, bool value) {
  if (cGameManager* game = getGameManager()) game->setGameFlag(flag, value);
}

// The flags of a record set among its kinds.
int32_t countFlags(const cItemKindRecord& r) {
  if (r.mFirstFlag < 0 || getGameManager() == nullptr) return 0;
  int32_t n = 0;
  for (int32_t k = 0; k < r.mKinds; ++k) n += gameFlag(r.mFirstFlag + k) ? 1 : 0;
  return n;
}

// The view is read from bits 16 to 23 of the area code. For 0x08010000 the shift gives 0x0801 and
// the mask leaves 1, a top view; 0x8000010 leaves 0.
bool isTopViewArea(uint32_t areaCode) { return ((areaCode >> 16) & 0xff) == 1; }

// The slot starts on the normal table, so current() has a table to return even before the first
// select().
cItem00Info::SPtr& currentSlot() {
  static cItem00Info::SPtr slot(cItem00Info::normal());
  return slot;
}

// The player's hit points refitted to its maximum, which a life-up or
// gauge-up may have raised.
void refitHp(cPlWork& player) { player.setHp(player.getHp(), player.getMaxHp(cPlWork::kOwnKind)); }

}  // namespace

cItem00Info* cItem00Info::normal() {
  static const SPtr table(new cItem00Info);
  return table.get();
}

cItem00Info* cItem00Info::guest() {
  static const SPtr table(new cItem00_Skarle_Info);
  return table.get();
}

cItem00Info* cItem00Info::current() { return currentSlot().get(); }

// Kinds 6 to 8 are the ones that give 2 when divided by 3, which is the same pilot set for which
// cItmWork00 picks the guest package. The two tests have to agree, or tracks would be looked up in
// the wrong package.
void cItem00Info::select(int32_t playerKind) {
  currentSlot() = (playerKind >= 6 && playerKind <= 8) ? guest() : normal();
}

const cItemKindRecord* cItem00Info::normalRecord(int32_t type) {
  return type >= 0 && type < kTypeCount ? &kNormal[type] : nullptr;
}

// The result is never null: the null entries in kLabels are types 9, 10 and 33 to 39, and these
// return before that array is read.
const char* cItem00Info::getLabel(int32_t type, int32_t kind) {
  if (type < 0 || type >= kTypeCount) return "LIFEUP_00";
  if (type == 9) return kind >= 1 && kind <= 6 ? kMapLabels[kind] : kMapLabels[0];
  if (type == 10) return kind >= 1 && kind <= 5 ? kKeyLabels[kind] : kKeyLabels[0];
  if (type >= kFirstMapType && type <= kLastMapType) {
    // Type 36 with kind 2 reads row 3, column 2, "MAP_D-03". Type 33 with kind 3 finds a null
    // entry and falls back to "MAP_A-01".
    const char* const* labels = kAreaMapLabels[type - kFirstMapType];
    return kind >= 1 && kind <= 3 && labels[kind] != nullptr ? labels[kind] : labels[0];
  }
  return kLabels[type];
}

const cItemKindRecord* cItem00Info::getRecord(int32_t type, uint32_t) {
  const cItemKindRecord* r = normalRecord(type);
  return r != nullptr ? r : &kNormal[0];
}

// Tells whether an item may still appear. A capsule may at any time; a recorded kind may until its
// flag is set. Type 33 with kind 2, for example, depends on flag 264.
bool cItem00Info::mayDrop(int32_t type, int32_t kind) {
  if (getApplication() == nullptr || getGameManager() == nullptr) return false;
  const cItemKindRecord* r = normalRecord(type);
  if (r == nullptr) return false;
  if (r->mFirstFlag < 0) return true;
  // A quest item needs its quest running as well as its own flag clear: type 41 needs flag 171 set
  // and flag 294 clear.
  if (type >= kFirstQuestType && type < kFirstQuestType + 3 && !gameFlag(kFirstQuestFlag + type - kFirstQuestType))
    return false;
  // In a counting area, kinds below 8 are looked up in the flags of the area's current set rather
  // than in this type's record. Elsewhere, and for higher kinds, the item may always appear.
  if (type == kTypeCounted) {
    if (kind >= kCountedKinds || !cGmkWork05::isCountArea()) return true;
    return !gameFlag(cGmkWork05::countSetFirstFlag(cGmkWork05::getCountSetIndex()) + kind);
  }
  // A kind outside the record has no flag that could rule it out, so it may appear every time.
  if (kind < 0 || kind >= r->mKinds) return true;
  return !gameFlag(r->mFirstFlag + kind);
}

// The event mark travels as the fourth create word, where cItmWork00 later looks for its event
// bits.
cItmWork00* cItem00Info::create(int32_t type, int32_t kind, bool eventItem, int32_t spareWord) {
  return new cItmWork00(type, kind, 0, eventItem ? 1 : 0, spareWord);
}

bool cItem00Info::isAnySubWeaponCollected() {
  for (int32_t type : kSubWeaponTypes)
    if (gameFlag(kNormal[type].mFirstFlag)) return true;
  return false;
}

bool cItem00Info::isSubWeaponType(int32_t type) { return contains(kSubWeaponTypes, type); }

// Counts through the virtual countCollected(). The guest set has no rows for types 33 to 39, so
// both tables give the same answer.
bool cItem00Info::isAnyMapCollected() {
  for (int32_t type = kFirstMapType; type <= kLastMapType; ++type)
    if (countCollected(type) > 0) return true;
  return false;
}

bool cItem00Info::isMapType(int32_t type) { return type >= kFirstMapType && type <= kLastMapType; }

void cItem00Info::setCollected(int32_t type, int32_t kind, bool value) {
  const cItemKindRecord* r = normalRecord(type);
  if (r == nullptr || r->mFirstFlag < 0) return;
  if (type == kTypeCounted && kind >= 0 && kind < kCountedKinds) {
    cGmkWork05::setCountFlag(kind);
    return;
  }
  // The range test protects the neighbouring types: kind 3 of type 33 would be flag 265, which
  // belongs to type 34.
  if (kind >= 0 && kind < r->mKinds) putGameFlag(r->mFirstFlag + kind, value);
}

int32_t cItem00Info::countCollected(int32_t type) {
  const cItemKindRecord* r = normalRecord(type);
  return r != nullptr ? countFlags(*r) : 0;
}

int32_t cItem00Info::getKindCount(int32_t type) {
  const cItemKindRecord* r = normalRecord(type);
  return r != nullptr ? r->mKinds : 0;
}

const cItemKindRecord* cItem00Info::getOwnRecord(int32_t) { return nullptr; }

// Expects the flags to be written already, so that the maximum read here includes the item just
// taken.
void cItem00Info::onCollect(int32_t type) {
  cPlWork* player = getPlayer();
  if (type == kTypeLifeUp || type == kTypeLifeUpLisme) {
    // Hit points are fitted to the new maximum first; the recovery below then works against that
    // maximum.
    if (player != nullptr) refitHp(*player);
    const int32_t max = player != nullptr ? player->getMaxHp(cPlWork::kOwnKind) : 8;
    if (player != nullptr) {
      player->changeHp(static_cast<int16_t>(max));
      player->addGauge(static_cast<int8_t>(max));
    }
    if (cGameManager* game = getGameManager()) {
      // Rounds the player kind down to the first of its group of three. Kind 7 gives group 2, so
      // the vehicle value comes from kind 6 and the pilot value from kind 7. Both stored values
      // are refilled, whichever of the two is being played, and even when there is no player
      // object.
      const int32_t group = game->playerKind() / 3;
      game->vehicleHp() = static_cast<uint8_t>(getPlayerMaxHp(group * 3));
      game->pilotHp() = static_cast<uint8_t>(getPlayerMaxHp(group * 3 + 1));
    }
  } else if (type == kTypeGaugeUp) {
    if (player != nullptr) {
      refitHp(*player);
      // The low byte of the work definition selects which player's gauge maximum is added.
      player->addSp(getPlayerMaxGauge(static_cast<int32_t>(player->mWorkDef & 0xff)));
    }
  }
}

// ---- The guest table ----

const char* cItem00_Skarle_Info::getLabel(int32_t type, int32_t kind) {
  // The guest row is tried first. Types 45 and 46 always match there, so they never reach the
  // normal lookup, which would answer with type 0's label.
  if (const GuestRecord* g = guestRecord(type)) return g->label;
  switch (type) {
    case kTypeLifeUp: return "SKARLE_LIFEUP";
    case kTypeGaugeUp: return "SKARLE_SPUP";
    case 44: return "SKARLE_KEYRIFLE";
    default: return cItem00Info::getLabel(type, kind);
  }
}

// Looks in three places in order: the guest's own row, the top-view capsules, then the normal
// table. Type 3 is therefore "SP_L_T" in a top view and "Sp_L" elsewhere, which makes the record
// depend on the area as well as the type.
const cItemKindRecord* cItem00_Skarle_Info::getRecord(int32_t type, uint32_t areaCode) {
  if (const cItemKindRecord* own = getOwnRecord(type)) return own;
  if (isTopViewArea(areaCode) && type >= 0 && type < 8) return &kGuestTopCapsules[type];
  return cItem00Info::getRecord(type, areaCode);
}

bool cItem00_Skarle_Info::mayDrop(int32_t type, int32_t kind) {
  // The normal table has no record for these two types and would refuse them, so they are decided
  // here by their single flag, whatever the kind. Both must keep a row in kGuest, as the lookup
  // result is used without a null test.
  if (type == kGuestType45 || type == kGuestType46) {
    if (getApplication() == nullptr || getGameManager() == nullptr) return false;
    return !gameFlag(guestRecord(type)->record.mFirstFlag);
  }
  return cItem00Info::mayDrop(type, kind);
}

cItmWork00* cItem00_Skarle_Info::create(int32_t type, int32_t kind, bool eventItem, int32_t spareWord) {
  return new cItmWork00_Skarle(type, kind, 0, eventItem ? 1 : 0, spareWord);
}

bool cItem00_Skarle_Info::isAnySubWeaponCollected() {
  for (int32_t type : kGuestSubWeaponTypes) {
    // Area code 0 is not a top view, and the listed types have rows of their own, so the area has
    // no effect on the result.
    const cItemKindRecord* r = getRecord(type, 0);
    if (r->mFirstFlag >= 0 && gameFlag(r->mFirstFlag)) return true;
  }
  return false;
}

bool cItem00_Skarle_Info::isSubWeaponType(int32_t type) { return contains(kGuestSubWeaponTypes, type); }

// For a type with a guest row the kind is ignored and two flags are written: type 12 sets 318,
// which the normal table also reads, and 356.
void cItem00_Skarle_Info::setCollected(int32_t type, int32_t kind, bool value) {
  if (const GuestRecord* g = guestRecord(type)) {
    if (g->record.mFirstFlag != -1) putGameFlag(g->record.mFirstFlag, value);
    putGameFlag(g->guestFlag, value);
    return;
  }
  cItem00Info::setCollected(type, kind, true);
}

// Type 23 is counted by flag 427 here, whereas the normal table counts it by flag 311.
int32_t cItem00_Skarle_Info::countCollected(int32_t type) {
  if (const GuestRecord* g = guestRecord(type)) return countFlags(g->record);
  return cItem00Info::countCollected(type);
}

int32_t cItem00_Skarle_Info::getKindCount(int32_t type) {
  if (const GuestRecord* g = guestRecord(type)) return g->record.mKinds;
  return cItem00Info::getKindCount(type);
}

const cItemKindRecord* cItem00_Skarle_Info::getOwnRecord(int32_t type) {
  const GuestRecord* g = guestRecord(type);
  return g != nullptr ? &g->record : nullptr;
}

// Type 46 opens a warp instead of giving the player anything, and only in the one area that has
// it. Taken elsewhere, it leaves the warp flag untouched.
void cItem00_Skarle_Info::onCollect(int32_t type) {
  if (type != kGuestType46) {
    cItem00Info::onCollect(type);
    return;
  }
  cGameManager* game = getGameManager();
  if (game == nullptr || game->getAreaCode() != kWarpOpenArea) return;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  // The scroll may be absent at any step of the lookup. The flag below is set even so, which
  // records the warp as open when there is no sequence to start.
  if (QelScroll* scroll = context != nullptr ? context->mScroll.stageScroll() : nullptr)
    scroll->startSequence(hashName("Warp_open_A"));
  game->setGameFlag(kWarpOpenFlag, true);
}
