/*
 * Builds the guest's top-view body package and, separately, the support unit's top-view tracks.
 * The body starts from a list of track names handed to the shared pilot drawer, then gains two
 * cells with hit rectangles, the tracks that show them and a palette animation before it is
 * serialised. The support unit's tracks are appended to a package the caller owns, whose cells
 * must already be in place.
 */
#include "tools/demo/QelDemoSkarleTop.h"

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoSkarle.h"

namespace qeldemo {

namespace w = qelosbwriter;

namespace {

const char* const kDirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
const char* const kFamilies[] = {"Wait", "Wait_Gun", "Move", "Move_Gun", "Dash", "Dash_Gun",
                                 "Rolling", "Reload", "Fall", "Death"};

// Two equal step keys, at frames 0 and 1, so there is nothing to interpolate between them.
w::KeyTrack hold(uint32_t slot, float value) { return {slot, {{0, w::kStep, value}, {1, w::kStep, value}}}; }

// An invisible node that shows a cell (its rectangles do the work) or none.
w::Node shapeNode(const char* name, int cell, float y) {
  w::Node n;
  n.name = name;
  // A negative cell adds no cell key, so the node has a name and a place but brings no rectangle.
  if (cell >= 0) n.tracks.push_back(hold(w::kCell, float(cell)));
  n.tracks.push_back(hold(w::kPosY, y));
  n.tracks.push_back(hold(w::kModA, 0));
  return n;
}

}  // namespace

// Ten families in eight directions, the counter pose and eight jumps give 89 names. The direction
// comes first here ("LeftDown_Wait"), but last in the support unit's names ("Bit_LeftDown").
std::vector<std::string> skarleTopBodyTracks() {
  std::vector<std::string> names;
  for (const char* family : kFamilies)
    for (const char* d : kDirs) names.push_back(std::string(d) + "_" + family);
  names.push_back("Counter_Pose");
  // TwinRuin's image comes down onto the pilot on these.
  for (const char* d : kDirs) names.push_back(std::string(d) + "_Jump");
  return names;
}

w::Package skarleTopPackage() {
  // The guest in violet and white, as on its side-view body.
  w::Package p = pilotBodyPackage(0xFF7050C8u, 0xFFF0F0FFu, 0xFF60F0FFu, "Pl_Skarle_01.osp", skarleTopBodyTracks());
  // Cell 1 carries the body's defence rectangle, cell 2 the dash's search
  // square: a touch trigger (record 0 of the pilot's records).
  const uint32_t defCell = static_cast<uint32_t>(p.cells.size());
  // defCell was read before this push, so it is the index of this cell, and defCell + 1 that of
  // the next. Another cell pushed in between would shift the search square.
  p.cells.push_back(w::quadCell(12, 16));
  p.cells.push_back(w::quadCell(kSkarleTopSearchSize, kSkarleTopSearchSize));
  // Rectangles are matched to cells by index, so the list must reach defCell + 1 before the two
  // writes below.
  p.cellRects.resize(defCell + 2);
  p.cellRects[defCell].list2 = {{0, 0, 12, 16, 0}};
  p.cellRects[defCell + 1].list1 = {{0, 0, kSkarleTopSearchSize, kSkarleTopSearchSize, 0}};
  p.tracks.push_back({"Atari", 60, {shapeNode("AtariDef", -1, 0), shapeNode("AtariAtk", -1, 0)}});
  p.tracks.push_back({"Atari_DefNormal", 60, {shapeNode("def", int(defCell), 8)}});
  p.tracks.push_back({"Atari_DefSearch", 60, {shapeNode("def", int(defCell), 8)}});
  p.tracks.push_back({"Atari_AtkSearch", 60, {shapeNode("search", int(defCell + 1), 8)}});
  p.tracks.push_back({"Atari_None", 60, {shapeNode("none", -1, 0)}});
  for (const char* name : {"Mask", "Mask2"}) p.tracks.push_back({name, 60, {shapeNode("mask", -1, 0)}});
  // The song mode's glow joins the pilot's palette animations.
  if (!p.paletteGroups.empty()) {
    w::PaletteGroup& g = p.paletteGroups[0];
    g.palettes.push_back(0xFFC080FFu);
    // Taken after the push, so it points at the new colour: with four palettes before, glow is 4.
    const uint16_t glow = static_cast<uint16_t>(g.palettes.size() - 1);
    w::PaletteAnime cantra;
    cantra.hash = hashName("ModeCantra");
    cantra.loop = 0;
    // The frames pair the new colour with palette 0, 8 for each.
    cantra.frames = {{glow, 8}, {0, 8}};
    g.animes.push_back(cantra);
  }
  return p;
}

void addSkarleWarUrnTopTracks(w::Package& p) {
  constexpr uint32_t kUrnCell = 0, kBitCell = 1;
  const char* const drawn[5] = {"LeftDown", "Down", "Left", "LeftUp", "Up"};
  for (const char* weapon : {"FlintNova", "RingBlade", "SilkPike", "KissOfCantra"})
    for (const char* d : drawn) p.tracks.push_back({std::string("Pot_") + weapon + "_" + d, 60, {still("body", kUrnCell)}});
  for (const char* d : drawn) p.tracks.push_back({std::string("Bit_") + d, 60, {still("body", kBitCell)}});
  // The robot's move tracks spell two of their directions their own way.
  const char* const moveDirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "UP", "RightUP"};
  // One index reads both tables, so their orders must match: i = 6 gives "PibBo_Transform_Up" but
  // "PibBo_Move_UP".
  for (int i = 0; i < 8; ++i) {
    p.tracks.push_back({std::string("PibBo_Transform_") + kDirs[i], 30, {still("body", kUrnCell)}});
    p.tracks.push_back({std::string("PibBo_Return_") + kDirs[i], 20, {still("body", kUrnCell)}});
    p.tracks.push_back({std::string("PibBo_Move_") + moveDirs[i], 60, {still("body", kUrnCell)}});
  }
  p.tracks.push_back({"LightPibBo_Transform", 20, {still("body", kUrnCell)}});
  // TwinRuin's support-unit image: its take-off, its cuts from either side
  // and its stay before coming down.
  for (const char* light : {"LightPibBo_Takeoff_Left", "LightPibBo_Attack_Right", "LightPibBo_Attack_Left",
                            "LightPibBo_Stay"})
    p.tracks.push_back({light, 20, {still("body", kUrnCell)}});
  // With the default arguments all eight bits rotate: a root, eight rotation nodes and eight bits,
  // 17 nodes in all. A period of 240 turns them 1.5 degrees a frame, one of 20 turns them 18.
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_Default", 24.0f, 240.0f));
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_RingBlade_Shot", 32.0f, 20.0f));
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_FlintNova", 20.0f, 60.0f));
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_FlintNova_Lock", 12.0f, 90.0f));
  for (const char* shot : {"Move_Bit_Top_SilkPike_Shot_00", "Move_Bit_Top_SilkPike_Shot_01", "Move_Bit_Top_SilkPike_Lock_Shot"})
    p.tracks.push_back(skarleFormationTrack(shot, 24.0f, 12.0f));
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_KissOfCantra_Base", 28.0f, 120.0f));
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Top_KissOfCantra_Shot", 16.0f, 10.0f));
  for (int i = 0; i < 8; ++i) {
    p.tracks.push_back({std::string("PibBo_KCantra_ChargeStart_") + kDirs[i], 30, {still("body", kUrnCell)}});
    p.tracks.push_back({std::string("PibBo_KCantra_ChargeAttack_") + kDirs[i], 20, {still("body", kUrnCell)}});
  }
}

bool writeSkarleTopData(const QelDataPathContext& ctx, std::string* error) {
  // Stores the body package alone; the support unit's tracks go out with the urn package in
  // writeSkarleData.
  return put(ctx, "osb", std::string("Addon:1:") + kSkarleTopPackage, w::writePackage(skarleTopPackage()), error);
}

}  // namespace qeldemo
