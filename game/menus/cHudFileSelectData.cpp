/*
 * Draws one save slot's record as many small sprites and four texts, placed at nodes of the window
 * sequence or at fixed coordinates. showSlotData clears the old contents, fetches three blocks of
 * the slot and passes them to drawRecord, which picks one of three layouts from the pilot code.
 * The add helpers read the record through mSummary and mFlags, which are set for the length of one
 * showing and reset by clear. Sprites made by makeSprite are also registered in mPalettes, through
 * which setPalette and the fades reach them. The window has to be set before a slot is shown,
 * because positions are looked up while drawing.
 */
#include "game/menus/cHudFileSelectData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudFileSelect::cHudFileSelectData, cHudWork)

namespace {

using Data = cHudFileSelect::cHudFileSelectData;
using Icon = Data::Icon;
// Marks table entries that need no unlocking: flag() answers true for this number before it looks
// at a bit.
constexpr int32_t A = Data::kAlways;

// Each package is paired with the palette group of the same stem, and makeSprite has to get the
// two together.
constexpr const char* kData = "Data.osb";
constexpr const char* kDataGroup = "Data_01.osp";
constexpr const char* kIcons = "Icon_Weapon.osb";
constexpr const char* kIconGroup = "Icon_Weapon.osp";
constexpr const char* kCockpit = "Cokpit01.osb";
constexpr const char* kCockpitGroup = "Cokpit01.osp";
constexpr const char* kCockpit2 = "Cokpit01_Pl02.osb";
constexpr const char* kCockpit2Group = "Cokpit01_Pl02.osp";
constexpr const char* kCockpit3 = "Cokpit01_Pl03.osb";
constexpr const char* kCockpit3Group = "Cokpit01_Pl03.osp";
constexpr const char* kGuestData = "Data_Pl03.osb";
constexpr const char* kGuestDataGroup = "Data_Pl03.osp";
constexpr const char* kGuestItems = "Item_Pl03.osb";
constexpr const char* kGuestItemGroup = "Item_Pl03.osp";
constexpr const char* kTextTable = "sys_save.tb2";
// Horizontal scale of a full gauge bar; a gauge at 0.5 is drawn with scale 15.5.
constexpr float kBarLength = 31.0f;

// Summary, status and flag fields the panel reads.
constexpr uint32_t kPilotCode = 1, kVehicleLife = 25, kSpecial = 26, kPilotLife = 29, kTopGun = 30, kGun = 40,
                   kArea = 83;
// Byte offsets into the status block. The time takes the four bytes from offset 4 on.
constexpr uint32_t kStatusUsed = 0, kStatusMode = 1, kStatusClear = 2, kStatusTime = 4;
constexpr int32_t kVehicleFlag = 305;

// Area names from index 2 (B) to 7 (G); A and the last area show none.
constexpr const char* kAreaNames[] = {nullptr, nullptr, "AreaB", "AreaC", "AreaD", "AreaE", "AreaF", "AreaG", nullptr};
// The name, picture and text tables share one index, the area, and hold kLastArea + 1 entries
// each. A new area needs an entry in all three.
constexpr const char* kAreaPictures[] = {"AreaImage_A", "AreaImage_A", "AreaImage_B", "AreaImage_C", "AreaImage_D",
                                         "AreaImage_E", "AreaImage_F", "AreaImage_G", "AreaImage_O"};
constexpr const char* kAreaTexts[] = {"AREA_A", "AREA_A", "AREA_B", "AREA_C", "AREA_D",
                                      "AREA_E", "AREA_F", "AREA_G", "AREA_OMEGA"};
// Indexed by number minus one. Eight entries cover both users, the count of eight coin flags and
// the six keys.
constexpr const char* kNumberIcons[] = {"01_Icon", "02_Icon", "03_Icon", "04_Icon",
                                        "05_Icon", "06_Icon", "07_Icon", "08_Icon"};

// In these icon tables the order is the display order, since addIconRow fills the nodes from the
// first unlocked entry on.
constexpr Icon kRowA[] = {{"G-CRUSHER", A}, {"A-CLUSTER", 309}, {"R-BUSTER", 310}};
constexpr Icon kRowB[] = {{"MISSILE", A},   {"H-MISSILE", 312}, {"BURN", 313},    {"SPIRAL", 314},
                          {"REPULSION", 315}, {"IMPACT", 316},  {"FA-BLAST", 311}};
constexpr Icon kRowC[] = {{"HOVER", 307}, {"R-JUMP", 308}};
constexpr Icon kRowD[] = {{"GRENADE", A},   {"SEARCH", 318},  {"TORCH", 319},   {"F-SPHERE", 320},
                          {"F-STRIKER", 321}, {"R-COMET", 322}, {"A-COMET", 323}, {"A-CHANGER", 324}};
constexpr Icon kRowE[] = {{"R-STRIKER", A}, {"S-ATTACKER", 325}, {"B-REFLECTOR", 326}};

constexpr Icon kLismeD[] = {{"I-HIX_E", A}};
constexpr Icon kLismeE[] = {{"UNCHAINEDDF_E", A}};
constexpr Icon kLismeA[] = {{"CRUSHER_A", A}, {"A-BLAST_A", A}};
constexpr Icon kLismeB[] = {{"MISSILE_A", A}, {"SPARK_A", A}, {"W-BIND_A", A}};
constexpr Icon kLismeC[] = {{"AQUA-SYS_A", A}, {"W-BOOSTER_A", A}};

constexpr Icon kGuestB[] = {{"MISSILE_Sub", A},    {"H-MISSILE_Sub", 312}, {"BURN_Sub", 313},
                            {"SPIRAL_Sub", 314},  {"REPULSION_Sub", 315}, {"IMPACT_Sub", 316},
                            {"FA-BLAST_Sub", 311}};
constexpr Icon kGuestD[] = {{"FlintNovar_Sub", A},   {"HookVertex_Sub", 326}, {"GlowTrap_Sub", 325},
                            {"GustCoil_Sub", 427},   {"ChaseGel_Sub", 322},   {"RingBlad_Sub", 429},
                            {"SilkPike_Sub", 318},   {"KissOfCantra_Sub", 321}, {"ZapFlurry_Sub", 323}};
constexpr Icon kGuestE[] = {{"TwinRuin_Sub", A}};
constexpr Icon kGuestExtra[] = {{"Reachwire_Sub", 320}, {"Ampliser_Sub", 324}};
// One entry for each lamp of the guest's level row. The first three are lit from the start, the
// others by their flags.
constexpr int32_t kGuestLevels[] = {A, A, A, 317, 319, 431};

// Indexed by palette scheme: white for normal, a grey of about 0.74 for dimmed.
const float kTextColours[2][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {189.0f / 255, 190.0f / 255, 189.0f / 255, 1.0f}};

// Takes the length from the array type, so the count passed to addIconRow follows the table when
// entries are added.
template <size_t N>
constexpr size_t countOf(const Icon (&)[N]) {
  return N;
}

// The end is requested before the list lets go, since afterwards the panel has no pointer left to
// ask through.
void endAll(std::vector<QelTSharedPointer<QelObjSeq>>& list) {
  for (QelTSharedPointer<QelObjSeq>& seq : list)
    if (seq) seq->requestEnd();
  list.clear();
}

void endOne(QelTSharedPointer<QelObjSeq>& seq) {
  if (seq) seq->requestEnd();
  seq.reset();
}

// The area index comes from the save file: one past the tables is named
// once and drawn as nothing.
void reportArea(uint32_t area) {
  // Shared by all panels and slots, so a damaged save prints one line per run however often it is
  // shown.
  static bool reported = false;
  if (!reported) std::fprintf(stderr, "file select: area index %u has no name, picture or text\n", area);
  reported = true;
}

// A play time from the save file: no number or below zero reads as zero,
// one past the last whole frame a float holds below 2^31 as that frame.
float playFrames(const uint8_t* status) {
  // Copied bytewise because the field sits in a raw byte block, where a float pointer could break
  // alignment and aliasing rules.
  float frames = 0.0f;
  std::memcpy(&frames, status + kStatusTime, sizeof frames);
  // The finite test is needed beside the sign test, as NaN compares false with zero. Infinity
  // reads as zero as well, while a finite 3e9 is capped below.
  if (!std::isfinite(frames) || frames < 0.0f) return 0.0f;
  return std::min(frames, 2147483520.0f);
}

}  // namespace

// mLayer is set in the initialiser list because makeSprite in the body already uses it. The
// "NoData" sprite is made once and kept: clear leaves it alone, and showSlotData switches its
// visibility.
Data::cHudFileSelectData(int32_t a, int32_t b, int32_t c, int32_t layer) : cHudWork(a, b, c, layer), mLayer(layer) {
  mEmpty = makeSprite(kData, "NoData", kDataGroup);
  // Overrides the mLayer + 1 from makeSprite, so the marker lies one layer below the contents.
  mEmpty->setLayer(layer);
  mStatusGroup = hashName(kDataGroup);
}

Data::~cHudFileSelectData() = default;

// A later change of window does not move sprites already drawn; they take their new places at the
// next showSlotData.
void Data::setWindow(QelObjSeq* window) { mWindow = window; }

// Static, so a caller can ask without a panel. With no application or no save data the answer is
// false, and the block's size is checked before its first byte is read.
bool Data::slotHasData(int32_t slot) {
  if (slot < 0 || slot >= int32_t(cHudFileSelect::kSlotCount)) return false;
  cApplication* app = getApplication();
  cDataManager* save = app ? app->getDataManager() : nullptr;
  const cSaveBlock status = save ? save->slotBlock(slot, cDataManager::kSummary) : cSaveBlock{};
  return status && status.size > kStatusUsed && status.data[kStatusUsed] != 0;
}

// Clones the palette before registering the sprite, so that an animation played on it does not
// recolour others from the same package. The caller must store the returned pointer in one of the
// panel's members or lists, or clear cannot end the sprite.
QelObjSeq* Data::makeSprite(const char* package, const char* track, const char* group) {
  QelObjSeq* seq = createObjSeq(package, nullptr, false);
  seq->clonePalette();
  seq->playTrack(hashName(track), mTrackName.c_str(), true);
  seq->setLayer(mLayer + 1);
  mPalettes.add(seq, hashName(group));
  return seq;
}

// The list takes the reference; the returned pointer is for callers that go on to scale the
// sprite.
QelObjSeq* Data::addAt(std::vector<QelTSharedPointer<QelObjSeq>>& list, const char* package, const char* track,
                       const char* group, const QelVec3& at) {
  QelObjSeq* seq = makeSprite(package, track, group);
  seq->mParams.mLocalMatrix.setTranslation(at);
  list.push_back(seq);
  return seq;
}

// A node that is not found gives the default vector, the same position drawRecord passes for the
// titles.
QelVec3 Data::nodePos(const char* name) const {
  QelVec3 at;
  if (!getNodeLocalPos(mWindow.get(), hashName(name), at)) return QelVec3();
  return at;
}

// Tests one bit of the flag block, counted from the lowest bit of 32-bit words. Flag 305 is in
// word 9 (bytes 36 to 39), bit 17. While no record is set, and for negative numbers or words past
// the block's end, the answer is false.
bool Data::flag(int32_t n) const {
  if (n == kAlways) return true;
  if (!mFlags || n < 0) return false;
  const uint32_t word = uint32_t(n) / 32;
  if ((word + 1) * 4 > cDataManager::kSlotBlockSize[cDataManager::kGameFlags]) return false;
  uint32_t bits = 0;
  // Builds the word from single bytes, lowest first, so the result depends on neither the host's
  // byte order nor the block's alignment.
  for (int i = 0; i < 4; ++i) bits |= uint32_t(mFlags[word * 4 + i]) << (8 * i);
  return (bits >> (uint32_t(n) % 32)) & 1u;
}

// Returns the panel to the state before a record was drawn, apart from the "NoData" marker's
// visibility. It also works on a panel that has shown nothing, as empty pointers are skipped.
void Data::clear() {
  endOne(mAreaPicture);
  for (QelTSharedPointer<cHudTextBase>& text : mTexts) {
    if (text) text->setKill(true);
    text.reset();
  }
  endOne(mStatusTitle);
  mStatusGroup = hashName(kDataGroup);
  endAll(mTitles);
  endAll(mIcons);
  endAll(mGauges);
  endAll(mCells);
  // Comes after the sprites above have been ended and released, so that the palette list is tidied
  // with their references already gone.
  mPalettes.prune();
  // The pointers lead into the old slot's blocks and must not outlive its contents.
  mSummary = mFlags = nullptr;
}

// Without save data it returns before clear, so whatever was shown stays up.
void Data::showSlotData(int32_t slot) {
  cApplication* app = getApplication();
  cDataManager* save = app ? app->getDataManager() : nullptr;
  if (!save) return;
  clear();
  const bool inRange = slot >= 0 && slot < int32_t(cHudFileSelect::kSlotCount);
  // The local names differ from the block names: summary holds the kResume block, while status
  // holds the kSummary block, the one slotHasData tests.
  const cSaveBlock summary = inRange ? save->slotBlock(slot, cDataManager::kResume) : cSaveBlock{};
  const cSaveBlock flags = inRange ? save->slotBlock(slot, cDataManager::kGameFlags) : cSaveBlock{};
  const cSaveBlock status = inRange ? save->slotBlock(slot, cDataManager::kSummary) : cSaveBlock{};
  // All three blocks must be present besides the used byte, because drawRecord reads from each
  // without asking again.
  const bool used = summary && flags && status && status.data[kStatusUsed] != 0;
  mEmpty->mParams.mVisible = used ? 0 : 1;
  if (used) drawRecord(summary.data, flags.data, status.data);
}

// Overwrites the entry for t, so the earlier text must have been killed by clear. The panel
// becomes both task parent and parameter parent of the new text.
cHudTextBase* Data::addText(Text t, float x, float y) {
  QelTSharedPointer<cHudTextBase>& text = mTexts[t];
  text = new cHudTextBase;
  text->createTextSprite(kTextTable, mLayer + 1, 0, 2);
  text->setControllerPosition(QelVec3(x, y, 0.0f));
  text->setContextWord(getContextWord());
  text->mLayerIndex = mLayerIndex;
  addChild(text.get());
  text->QelObjParams::mParent = this;
  return text.get();
}

// Unlocked icons close up to the left of the node numbering. With flag 309 off and 310 on, kRowA
// puts "G-CRUSHER" at Icon_weapon_A01 and "R-BUSTER" at Icon_weapon_A02. The prefix already ends
// in 0, so the node names fit up to nine icons, the length of the longest table.
void Data::addIconRow(const char* package, const char* group, const Icon* table, size_t count, const char* prefix) {
  uint32_t shown = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!flag(table[i].flag)) continue;
    const std::string node = std::string(prefix) + std::to_string(shown + 1);
    addAt(mIcons, package, table[i].track, group, nodePos(node.c_str()));
    ++shown;
  }
}

// Fills up to three places without gaps: next moves on only when something was drawn. Flag 296
// takes the first place instead of the coin count.
void Data::addExtraIcons() {
  static const char* const kNodes[] = {"Icon_Extra01", "Icon_Extra02", "Icon_Extra03"};
  uint32_t next = 0;
  auto at = [&]() {
    const QelVec3 n = nodePos(kNodes[next]);
    return QelVec3(n.x - 8.0f, n.y + 8.0f, n.z);
  };
  if (flag(296)) {
    addAt(mIcons, kIcons, "Zudrel_Icon", kIconGroup, at());
    ++next;
  } else {
    int32_t coins = 0;
    for (int32_t f : {286, 287, 288, 289, 290, 291, 292, 293}) coins += flag(f) ? 1 : 0;
    if (coins > 0) {
      // Coin, cross and number share one place. The number index is coins - 1, which is why a
      // count of zero must not get here.
      const QelVec3 place = at();
      addAt(mIcons, kIcons, "Coin_Icon", kIconGroup, place);
      addAt(mIcons, kIcons, "X_Icon", kIconGroup, place);
      addAt(mIcons, kIcons, kNumberIcons[coins - 1], kIconGroup, place);
      ++next;
    }
  }
  // Flag 297 wins over 294, as 298 does over 295 below: one icon is shown even when both are set.
  if (flag(297) || flag(294)) {
    addAt(mIcons, kIcons, flag(297) ? "Oyla_Icon" : "Grass_Icon", kIconGroup, at());
    ++next;
  }
  // At most two places are taken by now, so next is still a valid index, and nothing after this
  // needs it advanced.
  if (flag(298) || flag(295)) addAt(mIcons, kIcons, flag(298) ? "Pellit_Icon" : "Booster_Icon", kIconGroup, at());
}

// Draws up to eight cells from right to left, cell 0 at n.x + 28 and cell 7 at n.x. Points beyond
// eight turn cells into doubled ones, again from the right: a count of 11 gives three doubled and
// five single cells. From 16 on all eight are doubled.
void Data::addLifeCells(const char* package, const char* group, const char* node, const char* single,
                        const char* doubled, uint8_t count) {
  const QelVec3 n = nodePos(node);
  const int32_t cells = std::min<int32_t>(count, 8);
  for (int32_t i = 0; i < cells; ++i) {
    const bool twice = count > 7 && i + 8 < count;
    addAt(mGauges, package, twice ? doubled : single, group, QelVec3(n.x + 28.0f - 4.0f * float(i), n.y, n.z));
  }
}

// The stored byte is a percentage of one bar. At 150 the first bar is full and a second one,
// "SP02", is drawn over it with scale 15.5; at 100 or less there is no second bar.
void Data::addSpecialGauge(const char* package, const char* group) {
  const QelVec3 n = nodePos("SP");
  float f = float(mSummary[kSpecial]) / 100.0f, e = 0.0f;
  if (f > 1.0f) {
    e = f - 1.0f;
    f = 1.0f;
  }
  QelObjSeq* bar = addAt(mGauges, package, "SP", group, n);
  bar->mParams.mLocalMatrix.setScaling(QelVec3(kBarLength * f, 1.0f, 1.0f));
  bar->mParams.mLocalMatrix.translate(n);
  if (e > 0.0f) {
    QelObjSeq* over = addAt(mGauges, package, "SP02", group, n);
    over->mParams.mLocalMatrix.setScaling(QelVec3(kBarLength * e, 1.0f, 1.0f));
    over->mParams.mLocalMatrix.translate(n);
  }
}

void Data::drawRecord(const uint8_t* summary, const uint8_t* flags, const uint8_t* status) {
  // Must be set before the first flag() or gauge call, which read the record through these
  // members.
  mSummary = summary;
  mFlags = flags;
  const uint32_t area = summary[kArea];
  // An index past the tables leaves out the area's name, picture and text, and the rest of the
  // record is still drawn.
  if (area > uint32_t(kLastArea)) {
    reportArea(area);
  } else {
    if (kAreaNames[area]) addAt(mTitles, kData, kAreaNames[area], kDataGroup, QelVec3());
    mAreaPicture = makeSprite(kData, kAreaPictures[area], kDataGroup);
  }

  if (area <= uint32_t(kLastArea)) addText(kAreaText, 118.0f, -180.0f)->setLabelText(kAreaTexts[area]);
  addText(kTimeCaption, 114.0f, -203.0f)->setLabelText("SAVEDATA_TIME");
  addText(kTimeValue, 184.0f, -203.0f)->setLiteralText(makeTimeText(playFrames(status)).c_str());
  if (cTextSprite* key = addText(kKeyCaption, 114.0f, -224.0f)->textSprite())
    key->setTextByLabel(0, 2, "SAVEDATA_KEY");

  // Flags 248 to 253 stand for keys 1 to 6. Held keys close up but keep their number: with 249 and
  // 252 set, "02_Icon" is at x 151 and "05_Icon" at x 167.
  uint32_t keys = 0;
  for (int32_t k = 1; k <= 6; ++k) {
    if (!flag(247 + k)) continue;
    const QelVec3 at(151.0f + 16.0f * float(keys), -208.0f, 0.0f);
    addAt(mIcons, kIcons, "Key_Icon", kIconGroup, at);
    addAt(mIcons, kIcons, kNumberIcons[k - 1], kIconGroup, at);
    ++keys;
  }

  // Codes 3 to 5 give set 1 and 6 to 8 give set 2; any other code falls to the last branch.
  const int32_t set = summary[kPilotCode] / 3;
  bool vehicle = true;
  if (set == 1) {
    mStatusTitle = makeSprite(kData, "StatusTitle_Lisme_Before", kDataGroup);
    mStatusGroup = hashName(kDataGroup);
    addAt(mTitles, kData, "PilotFace_Lisme", kDataGroup, QelVec3());
    addIconRow(kIcons, kIconGroup, kLismeD, countOf(kLismeD), "Icon_weapon_D0");
    addIconRow(kIcons, kIconGroup, kLismeE, countOf(kLismeE), "Icon_weapon_E0");
    // In this set the vehicle's title, cells, weapon rows and life depend on the flag. The other
    // sets keep vehicle true.
    vehicle = flag(kVehicleFlag);
    if (vehicle) {
      // Switches the track on the sprite already made, so its palette registration stays valid.
      mStatusTitle->playTrack(hashName("StatusTitle_Lisme_After"), mTrackName.c_str(), true);
      addAt(mTitles, kData, "OMELETitle", kDataGroup, QelVec3());
      const QelVec3 n = nodePos("SP");
      // Here the special byte is a number of cells, not a percentage: 5 gives five cells, 4 units
      // apart, and more than 8 still gives eight.
      const int32_t cells = std::min<int32_t>(summary[kSpecial], 8);
      for (int32_t i = 0; i < cells; ++i)
        addAt(mCells, kCockpit2, "SP", kCockpit2Group, QelVec3(n.x + 4.0f * float(i), n.y, n.z));
      addIconRow(kIcons, kIconGroup, kLismeA, countOf(kLismeA), "Icon_weapon_A0");
      addIconRow(kIcons, kIconGroup, kLismeB, countOf(kLismeB), "Icon_weapon_B0");
      addIconRow(kIcons, kIconGroup, kLismeC, countOf(kLismeC), "Icon_weapon_C0");
    }
    addLifeCells(kCockpit, kCockpitGroup, "Life_Hu", "Life_Hu01", "Life_Hu02", summary[kPilotLife]);
  } else if (set == 2) {
    mStatusTitle = makeSprite(kGuestData, "StatusTitle_Dorran", kGuestDataGroup);
    // Has to name the group of the package the title came from, since statusTitleGroup() hands it
    // out for that title.
    mStatusGroup = hashName(kGuestDataGroup);
    addAt(mTitles, kGuestData, "PilotFace_Dorran", kGuestDataGroup, QelVec3());
    addAt(mTitles, kGuestData, "G-VANTORTitle", kGuestDataGroup, QelVec3());
    // Lamps close up as icons do: with 319 as the one set flag of the last three, it lights
    // Blitz04.
    int32_t shown = 0;
    for (int32_t f : kGuestLevels) {
      if (!flag(f)) continue;
      const std::string node = "Blitz0" + std::to_string(shown + 1);
      addAt(mIcons, kCockpit3, "Blitz_On", kCockpit3Group, nodePos(node.c_str()));
      ++shown;
    }
    const QelVec3 gun = nodePos("Gun");
    // Drawn at full length without reading a value from the record.
    QelObjSeq* full = addAt(mGauges, kCockpit3, "SP", kCockpit3Group, gun);
    full->mParams.mLocalMatrix.setScaling(QelVec3(kBarLength, 1.0f, 1.0f));
    full->mParams.mLocalMatrix.translate(gun);
    addSpecialGauge(kCockpit3, kCockpit3Group);
    addIconRow(kIcons, kIconGroup, kRowA, countOf(kRowA), "Icon_weapon_A0");
    addIconRow(kIcons, kIconGroup, kRowC, countOf(kRowC), "Icon_weapon_C0");
    addIconRow(kGuestItems, kGuestItemGroup, kGuestB, countOf(kGuestB), "Icon_weapon_B0");
    addIconRow(kGuestItems, kGuestItemGroup, kGuestD, countOf(kGuestD), "Icon_weapon_D0");
    addIconRow(kGuestItems, kGuestItemGroup, kGuestE, countOf(kGuestE), "Icon_weapon_E0");
    // Uses the same nodes as addExtraIcons, which this branch does not call, but without that
    // method's offset of 8.
    addIconRow(kGuestItems, kGuestItemGroup, kGuestExtra, countOf(kGuestExtra), "Icon_Extra0");
    addLifeCells(kCockpit3, kCockpit3Group, "Life_Hu", "Life_Hu01", "Life_Hu02", summary[kPilotLife]);
  } else {
    // These go into mTitles and mStatusTitle stays empty, so statusTitle() returns null for this
    // layout and users must allow for it.
    for (const char* t : {"StatusTitle_Dorran", "PilotFace_Dorran", "G-VANTORTitle"})
      addAt(mTitles, kData, t, kDataGroup, QelVec3());
    const QelVec3 gun = nodePos("Gun");
    // The byte is the highest level's index, not a count: 3 gives four cells, and the cap of 7
    // gives eight.
    const int32_t top = std::min<int32_t>(summary[kTopGun], 7);
    // The chosen level's cell replaces the plain one. If kGun lies above top, no cell is marked.
    for (int32_t i = 0; i <= top; ++i)
      addAt(mGauges, kCockpit, i == summary[kGun] ? "Gun_Selact_Lv" : "Gun", kCockpitGroup,
            QelVec3(gun.x + 4.0f * float(i), gun.y, gun.z));
    addSpecialGauge(kCockpit, kCockpitGroup);
    addIconRow(kIcons, kIconGroup, kRowA, countOf(kRowA), "Icon_weapon_A0");
    addIconRow(kIcons, kIconGroup, kRowB, countOf(kRowB), "Icon_weapon_B0");
    addIconRow(kIcons, kIconGroup, kRowC, countOf(kRowC), "Icon_weapon_C0");
    addIconRow(kIcons, kIconGroup, kRowD, countOf(kRowD), "Icon_weapon_D0");
    addIconRow(kIcons, kIconGroup, kRowE, countOf(kRowE), "Icon_weapon_E0");
    addExtraIcons();
    addLifeCells(kCockpit, kCockpitGroup, "Life_Hu", "Life_Hu01", "Life_Hu02", summary[kPilotLife]);
  }
  // Uses the common cockpit package even for the guest set, whose pilot life comes from its own.
  if (vehicle) addLifeCells(kCockpit, kCockpitGroup, "Life_MA", "Life_MA01", "Life_MA02", summary[kVehicleLife]);

  if (status[kStatusMode] == 1) addAt(mTitles, kData, "Info_Unlimited", kDataGroup, QelVec3());
  else if (status[kStatusMode] == 2) addAt(mTitles, kData, "Info_Destroyer", kDataGroup, QelVec3());
  if (status[kStatusClear] != 0) addAt(mTitles, kData, "Info_Clear", kDataGroup, QelVec3());
}

// A scheme other than 1 counts as normal. Texts are not registered in mPalettes, so their colour
// is written directly, skipping entries that are empty or have no sprite.
void Data::setPalette(int32_t scheme) {
  const int32_t s = scheme == 1 ? 1 : 0;
  for (const QelTSharedPointer<cHudTextBase>& text : mTexts) {
    cTextSprite* sprite = text ? text->textSprite() : nullptr;
    if (sprite)
      for (int i = 0; i < 4; ++i) sprite->mLocalColor[i] = kTextColours[s][i];
  }
  mPalettes.playAll(hashName(s == 1 ? "Dark" : "Wait"));
}

// Has no work of its own per frame; the endless yield keeps the task alive while others call into
// the panel.
bool Data::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool Data::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadePanel, new QelCoArgscoFadePanel(hashName("In")));
  QEL_CO_END();
}

bool Data::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadePanel, new QelCoArgscoFadePanel(hashName("Out")));
  QEL_CO_END();
}

bool Data::coFadePanel(QEL_CO_PARAMS) {
  // A resume value of -1 skips the body: the fade state is dropped and the coroutine reports that
  // it is done.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadePanel);
  mPalettes.playAll(A.anime);
  // The wait follows the "NoData" sprite's player for the whole panel, because that sprite exists
  // whichever slot is shown, even while invisible.
  mFadePlayer = mPalettes.findPlayer(mEmpty.get());
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}
