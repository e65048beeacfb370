/*
 * Turns a planet's slot into a game flag, the flag into an item kind and icon number, and the icon
 * number into a hashed track name. All three steps read constant tables and the objects hold no
 * state, so calls may come in any order. The derived class looks in its own small tables first and
 * falls back to the base lookup, so it lists only what differs. Icon numbers tie the tables
 * together: what classifyItemFlag writes is the index that getIconTrack reads.
 */
#include "game/menus/cHudStageSelectIconInfo.h"

#include <iterator>

#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cHudStageSelectIconInfo, QelObject)
QEL_DEFINE_DTI(cHudStageSelect_Skarle_IconInfo, cHudStageSelectIconInfo)

namespace {

using Info = cHudStageSelectIconInfo;

// Rows 0 to 5 the large planets (two groups of seven slots), rows 6 to 29
// the medium planets (four slots). Each group is packed from its first slot
// and ends with an empty one.
constexpr uint16_t kItems[30][Info::kLargeSlots] = {
    {307, 318, 327, 0, 0, 0, 0, 254, 262},
    {325, 308, 0, 0, 0, 0, 0, 255, 265, 267, 269, 248, 296},
    {313, 0, 0, 0, 0, 0, 0, 256, 270, 249, 250},
    {314, 315, 332, 338, 0, 0, 0, 277, 278, 279, 297},
    {323, 0, 0, 0, 0, 0, 0, 259, 263, 280, 252, 253},
    {311, 334, 0, 0, 0, 0, 0, 281, 298},
    {312, 264}, {324}, {268, 273}, {320}, {322, 328}, {317}, {316}, {309, 271},
    {329}, {319}, {335, 321}, {336, 274, 276}, {330, 326}, {310, 337}, {257, 331}, {266, 333, 258},
    {272}, {251}, {275}, {339}, {283}, {284}, {285}, {}};
// Medium planets are counted from 0 but stored after the large ones: medium planet 0 is row 6, and
// planet 23 is row 29, the empty row.
constexpr int32_t kLargeRows = 6, kMediumRow = 6, kMediumRows = 24;

struct IconTracks {
  const char* frame;
  const char* filled;
};
// The position in this table is the icon number. Entries 9 to 28 must keep the order of flags 307
// to 326, because their number is worked out by subtraction.
constexpr IconTracks kIcons[] = {
    {"LifeUp_Icon_Base", "LifeUp_Icon"}, {"LifeUp_Icon_Base", "LifeUp_Icon"}, {"LifeUp_Icon_Base", "SPUp_Icon"},
    {"Map01_Icon_Base", "Map01_Icon"},   {"Map02_Icon_Base", "Map02_Icon"},   {"Key_Icon_Base", "Key_Icon01"},
    {"Quest_Base", "Zudrel_Icon"},       {"Quest_Base", "Oyla_Icon"},         {"Quest_Base", "Pellit_Icon"},
    {"Weapon_Base", "HOVER_Sub"},        {"Weapon_Base", "R-JUMP_Sub"},       {"Weapon_Base", "A-CLUSTER_Sub"},
    {"Weapon_Base", "R-BUSTER_Sub"},     {"Weapon_Base", "FA-BLAST_Sub"},     {"Weapon_Base", "H-MISSILE_Sub"},
    {"Weapon_Base", "BURN_Sub"},         {"Weapon_Base", "SPIRAL_Sub"},       {"Weapon_Base", "REPULSION_Sub"},
    {"Weapon_Base", "IMPACT_Sub"},       {"Weapon_Base", "EN-GUARD_Sub"},     {"Weapon_Base", "SEARCH_Sub"},
    {"Weapon_Base", "TORCH_Sub"},        {"Weapon_Base", "F-SPHERE_Sub"},     {"Weapon_Base", "F-STRIKER_Sub"},
    {"Weapon_Base", "R-COMET_Sub"},      {"Weapon_Base", "A-COMET_Sub"},      {"Weapon_Base", "A-CHANGER_Sub"},
    {"Weapon_Base", "S-ATTACKER_Sub"},   {"Weapon_Base", "B-REFLECTOR_Sub"}};

// The guest's sub-weapon icons 19 to 30.
constexpr int32_t kGuestFirstIcon = 19;
// Indexed by icon less 19, so flag 317 gives icon 19 and entry 0. The twelve entries end at icon
// 30.
constexpr const char* kGuestWeapons[] = {"ZapFlurry_Sub",    "RingBlad_Sub", "ZapFlurry_Sub",  "Reachwire_Sub",
                                         "SilkPike_Sub",     "GustCoil_Sub", "KissOfCantra_Sub", "Ampliser_Sub",
                                         "HookVertex_Sub",   "DropCatch_Sub", "GlowTrap_Sub",  "ZapFlurry_Sub"};

// Classification: flags first to last give the kind, and the icon is the
// flag less `iconBase` (or `icon` itself when iconBase is 0).
struct FlagRange {
  // Both ends of the range are inclusive.
  uint32_t first, last;
  int32_t kind, icon, iconBase;
};
// Flags in the gaps, such as 286 to 295, match no row and so count as no item.
constexpr FlagRange kRanges[] = {{248, 253, Info::kKey, 5, 0},        {254, 261, Info::kMap, 3, 0},
                                 {262, 285, Info::kMap, 4, 0},        {296, 298, Info::kQuest, 0, 290},
                                 {307, 326, Info::kSubWeapon, 0, 298}, {327, 334, Info::kLifeUp, 1, 0},
                                 {335, 339, Info::kSpecialUp, 2, 0}};
// Searched before kRanges. Flags 296 to 298 are listed as kNone on purpose: a match ends the
// search, so the base table never gets to call them quest items. Flags 427 and 431 get the fixed
// icons 29 and 30, just past the end of kIcons.
constexpr FlagRange kGuestRanges[] = {{296, 298, Info::kNone, 0, 0},
                                      {317, 326, Info::kSubWeapon, 0, 298},
                                      {427, 427, Info::kSubWeapon, 29, 0},
                                      {431, 431, Info::kSubWeapon, 30, 0}};

// The first matching range wins. Without a match kind and icon are left untouched, so the caller
// sets its defaults beforehand.
template <size_t N>
bool classify(const FlagRange (&ranges)[N], uint32_t flag, int32_t& kind, int32_t& icon) {
  for (const FlagRange& r : ranges)
    if (flag >= r.first && flag <= r.last) {
      kind = r.kind;
      // Flag 310 with iconBase 298 gives icon 12, "R-BUSTER_Sub"; flag 330 has iconBase 0 and
      // takes the fixed icon 1.
      icon = r.iconBase ? int32_t(flag) - r.iconBase : r.icon;
      return true;
    }
  return false;
}

// The guest's own entries of the large planets: planet, slot, flag.
struct SlotOverride {
  int32_t planet, slot;
  uint16_t flag;
};
// Planet 3 gains an item in its first empty slot. On planet 5 flag 427 takes slot 1 and the 334
// that stood there moves to slot 2, which keeps the group packed.
constexpr SlotOverride kGuestSlots[] = {{3, 4, 431}, {5, 1, 427}, {5, 2, 334}};

}  // namespace

const char* Info::getOsbName() const { return "Item.osb"; }

uint32_t Info::getIconTrack(int32_t icon, int8_t filled) const {
  if (icon < 0 || icon >= int32_t(std::size(kIcons))) return 0;
  return hashName(filled ? kIcons[icon].filled : kIcons[icon].frame);
}

// Calls the virtual lookups, so the guest's large-planet slots also apply through this entry
// point.
int32_t Info::getItemFlag(int32_t layout, int32_t planet, int32_t slot) const {
  if (layout == kLargeLayout) return getLargePlanetItemFlag(planet, slot);
  if (layout == kMediumLayout) return getMediumPlanetItemFlag(planet, slot);
  return -1;
}

uint16_t Info::getLargePlanetItemFlag(int32_t planet, int32_t slot) const {
  if (planet < 0 || planet >= kLargeRows || slot < 0 || slot >= kLargeSlots) return 0;
  return kItems[planet][slot];
}

uint16_t Info::getMediumPlanetItemFlag(int32_t planet, int32_t slot) const {
  if (planet < 0 || planet >= kMediumRows || slot < 0 || slot >= kMediumSlots) return 0;
  // The range check uses the medium planet's own count; the row offset is added only afterwards.
  return kItems[kMediumRow + planet][slot];
}

// Test the returned kind for "no item", not the icon: icon 0 is also a real entry of the icon
// table.
int32_t Info::classifyItemFlag(uint32_t flag, int32_t& icon) const {
  int32_t kind = kNone;
  icon = 0;
  if (!classify(kRanges, flag, kind, icon)) icon = 0;
  return kind;
}

const char* cHudStageSelect_Skarle_IconInfo::getOsbName() const { return "Item_Pl03.osb"; }

uint32_t cHudStageSelect_Skarle_IconInfo::getIconTrack(int32_t icon, int8_t filled) const {
  const int32_t own = icon - kGuestFirstIcon;
  // Icons 0 to 18 keep the base tracks.
  if (own < 0 || own >= int32_t(std::size(kGuestWeapons))) return Info::getIconTrack(icon, filled);
  return hashName(filled ? kGuestWeapons[own] : "Weapon_Base");
}

uint16_t cHudStageSelect_Skarle_IconInfo::getLargePlanetItemFlag(int32_t planet, int32_t slot) const {
  for (const SlotOverride& o : kGuestSlots)
    if (o.planet == planet && o.slot == slot) return o.flag;
  return Info::getLargePlanetItemFlag(planet, slot);
}

int32_t cHudStageSelect_Skarle_IconInfo::classifyItemFlag(uint32_t flag, int32_t& icon) const {
  int32_t kind = kNone;
  icon = 0;
  if (classify(kGuestRanges, flag, kind, icon)) return kind;
  // Reached for flags without a guest row, such as maps and keys, and for sub-weapons 307 to 316,
  // which therefore keep their base icons.
  return Info::classifyItemFlag(flag, icon);
}
