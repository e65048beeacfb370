/*
 * Builds sprite packages for two characters on foot, plus tracks that other packages can take in,
 * all from formulas and short key lists. One texel function paints the figure, pilotPackage puts
 * it on cell 0, and poseTrack turns each track name into a pose. Weapon and hit-shape functions
 * append to a package they are given, tying their tracks to cells by index, so cells must be added
 * in the expected order and the rectangle list must reach each index before it is written.
 * Rectangles in list1 touch or attack, those in list2 defend or guard. writePilotData serialises
 * the three finished packages and stores them.
 */
#include "tools/demo/QelDemoPilots.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A pilot 12 wide and 20 tall standing on the bottom edge of its 16 by 24
// cell: a helmet, a suit, boots. The colours are the character's.
struct Look {
  // Each colour carries its alpha in the top byte, so 0xFF there is opaque, while a texel of 0 is
  // left empty.
  uint32_t suit, trim, visor;
};

// Samples at texel centres, with y counted down from the top row: y = 23 gives v = 0.5 at the
// soles, y = 0 gives 23.5. The tests run from helmet to legs and the first match wins; what
// matches none stays transparent.
uint32_t pilotTexel(const Look& look, uint32_t x, uint32_t y) {
  const double u = x + 0.5, v = 24.0 - (y + 0.5);  // v upward from the feet
  const double hx = u - 8.0, hy = v - 17.0;
  // The visor lies only right of the helmet's centre, so the figure faces right, and a negative
  // kScaleX turns it to the left.
  if (hx * hx + hy * hy <= 16.0) return hx > 0.5 && hy > -1.5 && hy < 1.5 ? look.visor : look.trim;
  // Columns 4 and 11 take the trim and the six between them the suit.
  if (v >= 6.0 && v < 13.5 && u >= 4.0 && u < 12.0) return (u < 5.0 || u >= 11.0) ? look.trim : look.suit;
  // The legs fill columns 4 to 6 and 8 to 10, leaving column 7 open between them; the two lowest
  // rows are the dark boots.
  if (v < 6.0 && ((u >= 4.5 && u < 7.5) || (u >= 8.5 && u < 11.5))) return v < 2.0 ? 0xFF202020u : look.suit;
  return 0;
}

// Both step keys carry the same value, so the slot stays constant whatever the length of the track
// that holds it.
w::KeyTrack hold(uint32_t slot, float value) { return {slot, {{0, w::kStep, value}, {1, w::kStep, value}}}; }

// Ends on the value it began with, so a repeat shows no jump: swing(slot, 12, 13, 12) is 12 at
// frame 0, 13 at 6 and 12 again at 12. The length is the period of this slot alone and may differ
// from the track's.
w::KeyTrack swing(uint32_t slot, float from, float to, float length) {
  w::KeyTrack t{slot, {{0, w::kLinear, from}, {length / 2, w::kLinear, to}, {length, w::kLinear, from}}};
  t.loops = true;
  return t;
}

// The height of 12 is half the 24 of the cell, which puts the feet at 0. Extras follow the two
// holds, so a pose that moves kPosY leaves two key tracks for that slot. poseTrack hands the
// node's name to restSlots, so the two must agree.
w::Node body(std::vector<w::KeyTrack> extra = {}) {
  w::Node n;
  n.name = "body";
  n.tracks = {hold(w::kCell, 0), hold(w::kPosY, 12)};
  for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
  return n;
}

// How a track of the tables moves the figure, by its name: the plain
// poses; "_Attack" adds a forward lean. The one-shot poses (landing,
// damage, death, getting up, looking back) end.
w::Track poseTrack(const std::string& name) {
  // The length test comes first because size() - 7 would wrap round on a shorter name.
  // "Move_Attack" gives the base "Move"; plain "Attack" has six letters, so it stays a pose of its
  // own and gets no lean.
  const bool attack = name.size() > 7 && name.compare(name.size() - 7, 7, "_Attack") == 0;
  const std::string base = attack ? name.substr(0, name.size() - 7) : name;
  std::vector<w::KeyTrack> keys;
  // Kept by the poses that set no length, such as "Jump", "Fall" and "Swimming". A name that no
  // branch knows also ends here, as a still figure of 30 frames, without any error.
  float length = 30;
  if (base == "Move" || base == "SyagamiMove") {
    keys.push_back(swing(w::kPosY, 12, 13, 12));
    length = 12;
  } else if (base == "LookingBack") {
    // The width runs from 1 to -1 and so passes 0 at frame 5, where the figure is edge-on; from
    // frame 10 it stays mirrored.
    keys.push_back({w::kScaleX, {{0, w::kLinear, 1}, {10, w::kLinear, -1}, {20, w::kLinear, -1}}});
    length = 20;
  } else if (base == "Wait" || base == "Attack") {
    keys.push_back(swing(w::kScaleY, 1.0f, 0.96f, 40));
    length = 40;
  } else if (base == "Jump" || base == "GetOff") {
    keys.push_back(hold(w::kRotZ, 8));
  } else if (base == "Fall") {
    keys.push_back(hold(w::kRotZ, -6));
  } else if (base == "Landing" || base == "GetOff_Landing") {
    keys.push_back({w::kScaleY, {{0, w::kLinear, 0.8f}, {6, w::kLinear, 1}}});
    length = 6;
  } else if (base == "Swimming") {
    keys.push_back(swing(w::kRotZ, -10, 10, 30));
  } else if (base == "Climb") {
    keys.push_back(swing(w::kPosX, -1, 1, 16));
    length = 16;
  } else if (base == "Damage") {
    keys.push_back(hold(w::kRotZ, -20));
    length = 16;
  } else if (base == "Death" || base == "FallDown") {
    // Ends lying at 90 degrees, the angle from which "GetUp" starts, so the two join without a
    // jump.
    keys.push_back({w::kRotZ, {{0, w::kLinear, 0}, {12, w::kLinear, 90}}});
    length = 12;
  } else if (base == "GetUp") {
    keys.push_back({w::kRotZ, {{0, w::kLinear, 90}, {8, w::kLinear, 0}}});
    length = 8;
  } else if (base == "UnchainDDF" || base == "Shell_NekoPunch") {
    // The pulse repeats every 8 frames inside a track of 46, so the track ends 6 frames into the
    // sixth pulse, at a width of about 1.1.
    keys.push_back(swing(w::kScaleX, 1.0f, 1.2f, 8));
    length = 46;
  }
  // A test for the start of the base name, so "Syagami", "SyagamiMove" and their "_Attack" forms
  // are all lowered. No branch above sets kScaleY for these names, so the slot is keyed once.
  if (base.rfind("Syagami", 0) == 0) keys.push_back(hold(w::kScaleY, 0.6f));
  if (attack) keys.push_back(hold(w::kPosX, 1));
  // The poses above turn the figure by degrees; every pose gives each slot
  // the poses move, so that no tilt, squash, turn or lean outlasts its own.
  std::vector<w::Track> pose{{name, length, {body(keys)}}};
  // Angles above must stay in degrees. Tracks built without poseTrack multiply by kDegree
  // themselves; doing both would convert twice.
  turnsFromDegrees(pose);
  // A new pose that moves another slot needs that slot's rest value in this list, or its last
  // value could carry over into the next pose.
  restSlots(pose, "body", {{w::kRotZ, 0.0f}, {w::kScaleX, 1.0f}, {w::kScaleY, 1.0f}, {w::kPosX, 0.0f}});
  return pose[0];
}

w::PaletteAnime anime(const char* name, std::vector<w::AnimeFrame> frames, bool loops) {
  w::PaletteAnime a;
  a.hash = hashName(name);
  // 0 marks an animation that repeats, 0xFFFF one that runs once.
  a.loop = loops ? 0 : 0xFFFF;
  a.frames = std::move(frames);
  return a;
}

// Leaves exactly one cell, index 0, and no rectangles. Callers count on this when they number the
// cells they add.
w::Package pilotPackage(const Look& look, const char* paletteName, const std::vector<std::string>& tracks) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(16, 24, [&](uint32_t x, uint32_t y) { return pilotTexel(look, x, y); }));
  p.cells.push_back(w::quadCell(16, 24));
  for (const std::string& name : tracks) p.tracks.push_back(poseTrack(name));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  w::PaletteGroup g;
  g.hash = hashName(paletteName);
  // The animations below pick these by position: 0 the suit, 1 white, 2 pale yellow. "Damage"
  // alternates 1 and 0, and "MuzzleFlash" shows 2 once and returns to 0, so a reordering here has
  // to be repeated there.
  g.palettes = {look.suit, 0xFFFFFFFFu, 0xFFFFF0A0u};
  g.animes = {anime("Wait", {{0, 1}}, true), anime("Damage", {{1, 4}, {0, 4}}, true),
              anime("MuzzleFlash", {{2, 3}, {0, 3}}, false)};
  p.paletteGroups = {g};
  return p;
}

// These strings both name the tracks and choose their motion in poseTrack, so a misspelt one still
// yields a track, but one that stands still.
const std::vector<std::string> kDorranTracks = {
    "Wait",           "Move",           "Syagami",     "SyagamiMove", "Jump",        "Fall",
    "Landing",        "Swimming",       "Attack",      "Move_Attack", "Syagami_Attack", "SyagamiMove_Attack",
    "Jump_Attack",    "Fall_Attack",    "Landing_Attack", "Swimming_Attack", "Damage", "Death",
    "GetOff",         "GetOff_Landing", "Climb",       "LookingBack"};
// "Shell_NekoPunch" is posed like the rest at first; lismeBodyPackage then moves it to a cell of
// its own.
const std::vector<std::string> kLismeTracks = {
    "Wait",       "Move",         "Syagami",        "SyagamiMove", "Jump",   "Fall",   "Landing",
    "Attack",     "UnchainDDF",   "Jump_Attack",    "Fall_Attack", "Landing_Attack", "Damage", "Death",
    "GetOff",     "GetOff_Landing", "Climb",        "LookingBack", "Shell_NekoPunch", "FallDown", "GetUp"};

const char* const kTopDirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
// Runs parallel to kTopDirs, with y upward. Diagonals are not shortened to unit length, so a reach
// of 14 becomes about 19.8 along them.
constexpr float kTopDirVectors[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Needed because poseTrack chooses the motion by name: given "Left_Move" directly it would know no
// such pose and return a still figure.
w::Track renamed(w::Track t, const std::string& name) {
  t.name = name;
  return t;
}

// An invisible node that shows a cell (its rectangles do the work) or none.
w::Node shapeNode(const char* name, int cell, float y) {
  w::Node n;
  n.name = name;
  // A negative cell adds no cell key at all, rather than falling back to cell 0, which holds the
  // figure in her top-view package.
  if (cell >= 0) n.tracks.push_back(hold(w::kCell, float(cell)));
  n.tracks.push_back(hold(w::kPosY, y));
  n.tracks.push_back(hold(w::kModA, 0));
  return n;
}

}  // namespace

// The last number of a rectangle is the record in list1 and the attribute bits in list2.
// addWhipTracks uses the same pair, so a change of kTopPunchSize alters the whip's shape too.
w::CellRects topPunchRects() {
  // The attack rectangle of record 0 and a guard rectangle over it: what
  // attacks the punch is guarded.
  constexpr uint32_t kGuardAttr = 1u << 26;
  const int32_t size = int32_t(kTopPunchSize);
  return {{{0, 0, size, size, 0}}, {{0, 0, size, size, kGuardAttr}}};
}

// The order is that of kTopDirs, which addTopPunchTracks relies on when it takes name and vector
// by the same index.
std::vector<std::string> topPunchTracks() {
  std::vector<std::string> names;
  for (const char* d : kTopDirs) names.push_back(std::string("Shell_") + d + "_CatPunch");
  return names;
}

// Only adds tracks: the cell and its rectangles must be supplied by the caller, as lismeTopPackage
// does with cell 2.
void addTopPunchTracks(w::Package& p, uint32_t cell) {
  for (int i = 0; i < 8; ++i) {
    w::Node n;
    n.name = "punch";
    // The 8 raises the origin to the middle of the 16-high body. "LeftDown" lands at (-14, -6) and
    // "Up" at (0, 22).
    const float x = kTopDirVectors[i][0] * kTopPunchReach, y = kTopDirVectors[i][1] * kTopPunchReach + 8.0f;
    n.tracks = {hold(w::kCell, float(cell)), hold(w::kPosX, x), hold(w::kPosY, y),
                {w::kModA, {{0, w::kLinear, 0.9f}, {kTopPunchLength, w::kStep, 0}, {kTopPunchLength + 1, w::kStep, 0}}},
                {w::kScaleX, {{0, w::kLinear, 0.6f}, {kTopPunchLength, w::kStep, 1.2f}, {kTopPunchLength + 1, w::kStep, 1.2f}}}};
    p.tracks.push_back({topPunchTracks()[i], kTopPunchLength, {n}});
  }
}

w::Package lismeTopPackage() {
  w::Package p = pilotPackage({0xFFD05890u, 0xFFF8E8F0u, 0xFFFFE040u}, "Pl_Lisme_01.osp", {"Death", "UnchainDDF"});
  // Each pair is the ending of the track name and the pose it borrows, so "CatPunch" moves like
  // "Attack". Four families in eight directions make 32 tracks.
  const std::pair<const char*, const char*> families[4] = {
      {"Wait", "Wait"}, {"Move", "Move"}, {"CatPunch", "Attack"}, {"Fall", "Fall"}};
  for (const auto& [family, pose] : families) {
    for (const char* d : kTopDirs) {
      w::Track t = renamed(poseTrack(pose), std::string(d) + "_" + family);
      // Falling shrinks her into the pit.
      if (std::string(family) == "Fall")
        for (uint32_t slot : {w::kScaleX, w::kScaleY})
          t.nodes[0].tracks.push_back({slot, {{0, w::kLinear, 1}, {30, w::kLinear, 0.2f}}});
      p.tracks.push_back(t);
    }
  }
  // Cell 1 carries the body's defence rectangle, cell 2 the punch's attack
  // rectangle.
  p.cells.push_back(w::quadCell(12, 16));
  // The third cell, hence index 2 in the rectangles and in the call to addTopPunchTracks below. A
  // cell inserted earlier would shift these fixed numbers.
  p.cells.push_back(w::quadCell(kTopPunchSize, kTopPunchSize));
  // One entry per cell; cell 0 keeps empty lists, so drawing the figure brings no hit shape with
  // it.
  p.cellRects.resize(3);
  p.cellRects[1].list2 = {{0, 0, 12, 16, 0}};
  p.cellRects[2] = topPunchRects();
  p.tracks.push_back({"Atari", 60, {shapeNode("AtariDef", -1, 0), shapeNode("AtariAtk", -1, 0)}});
  // At height 8 the 16-high rectangle covers the body from 0 to 16.
  p.tracks.push_back({"Atari_DefNormal", 60, {shapeNode("def", 1, 8)}});
  p.tracks.push_back({"Atari_None", 60, {shapeNode("none", -1, 0)}});
  addTopPunchTracks(p, 2);
  return p;
}

// The colours repeat those of dorranBodyPackage and must be changed together with them, or the two
// views would differ.
uint32_t dorranTopTexel(uint32_t x, uint32_t y) {
  return pilotTexel({0xFF3C6CC8u, 0xFFE8E8F0u, 0xFF40E0FFu}, x, y);
}

namespace {
// The track with its cell keys moved to the cell.
w::Track onCell(w::Track t, uint32_t cell) {
  // Rewrites every key of every cell track, since poseTrack always writes cell 0, which in a
  // shared package may be some other picture.
  for (w::Node& n : t.nodes)
    for (w::KeyTrack& k : n.tracks)
      if (k.slot == w::kCell)
        for (auto& key : k.keys) key.value = float(cell);
  return t;
}
}  // namespace

// Works on a package filled elsewhere, so both cell numbers come from the caller, and the figure's
// picture must already be on figureCell.
void addDorranTopTracks(w::Package& p, uint32_t figureCell, uint32_t defCell) {
  // Four of the eight families share the "Attack" pose and differ in name only.
  const std::pair<const char*, const char*> families[8] = {
      {"Wait", "Wait"}, {"Wait_Gun", "Attack"},  {"Move", "Move"},         {"Move_Gun", "Move_Attack"},
      {"Fall", "Fall"}, {"Whip", "Attack"}, {"R-STRIKER", "Attack"}, {"S-ATTACKER", "Attack"}};
  for (const auto& [family, pose] : families) {
    for (const char* d : kTopDirs) {
      w::Track t = onCell(renamed(poseTrack(pose), std::string(d) + "_" + family), figureCell);
      if (std::string(family) == "Fall")
        for (uint32_t slot : {w::kScaleX, w::kScaleY})
          t.nodes[0].tracks.push_back({slot, {{0, w::kLinear, 1}, {30, w::kLinear, 0.2f}}});
      p.tracks.push_back(t);
    }
  }
  p.tracks.push_back(onCell(poseTrack("Death"), figureCell));
  p.tracks.push_back(onCell(renamed(poseTrack("UnchainDDF"), "B-REFLECTOR"), figureCell));
  if (p.cellRects.size() <= defCell) p.cellRects.resize(defCell + 1);
  p.cellRects[defCell].list2 = {{0, 0, 12, 16, 0}};
  p.tracks.push_back({"Atari", 60, {shapeNode("AtariDef", -1, 0), shapeNode("AtariAtk", -1, 0)}});
  p.tracks.push_back({"Atari_DefNormal", 60, {shapeNode("def", int(defCell), 8)}});
  p.tracks.push_back({"Atari_DefR_Striker", 60, {shapeNode("def", int(defCell), 8)}});
  p.tracks.push_back({"Atari_DefSearch", 60, {shapeNode("def", int(defCell), 8)}});
  // The S-ATTACKER dash's search: a touch rectangle of the pilot's trigger
  // record 0 around the body, on a cell of its own.
  const uint32_t searchCell = uint32_t(p.cells.size());
  // searchCell was read before this push and therefore names the cell added here: with five cells
  // present it is 5.
  p.cells.push_back(w::quadCell(24, 24, 0, 0, 0, 0));
  p.cellRects.resize(searchCell + 1);
  p.cellRects[searchCell].list1 = {{0, 0, 24, 24, 0}};
  p.tracks.push_back({"Atari_AtkSearch", 60, {shapeNode("search", int(searchCell), 8)}});
  p.tracks.push_back({"Atari_None", 60, {shapeNode("none", -1, 0)}});
  p.tracks.push_back({"Mask", 60, {shapeNode("mask", -1, 0)}});
  p.tracks.push_back({"Mask2", 60, {shapeNode("mask", -1, 0)}});
}

void addMainGunTracks(w::Package& p, uint32_t cell) {
  // Grows the list only when it is too short; an unconditional resize would drop the rectangles of
  // later cells.
  if (p.cellRects.size() <= cell) p.cellRects.resize(cell + 1);
  const int32_t size = int32_t(kMainShellSize);
  p.cellRects[cell].list1 = {{0, 0, size, size, 0}};
  // Straight shells point right, diagonal ones right and up; the element
  // forms tint them.
  const std::pair<const char*, uint32_t> forms[4] = {{"", 0xFFF0A0}, {"_F", 0xFF8040}, {"_T", 0xFFFF60}, {"_I", 0x80E0FF}};
  for (const char* dir : {"Lv1_Right", "Lv1_RightUp"}) {
    for (const auto& form : forms) {
      const char* suffix = form.first;
      const uint32_t rgb = form.second;
      w::Node n;
      n.name = "shell";
      // Takes one colour byte as a fraction: 0xFF8040 gives 1.0 for red, about 0.50 for green and
      // 0.25 for blue.
      const auto c = [&](uint32_t shift) { return float((rgb >> shift) & 0xFF) / 255.0f; };
      n.tracks = {hold(w::kCell, float(cell)), hold(w::kModR, c(16)), hold(w::kModG, c(8)), hold(w::kModB, c(0)),
                  hold(w::kScaleX, 1.4f)};
      if (std::string(dir) == "Lv1_RightUp") n.tracks.push_back(hold(w::kRotZ, 45 * kDegree));
      w::Track t{std::string(dir) + suffix, 30, {n}};
      p.tracks.push_back(t);
    }
  }
  // The Stinger's needle and its stab.
  for (const char* name : {"Lv2_Right", "Lv2_RightUp", "Lv2_Right_Stab", "Lv2_RightUp_Stab"}) {
    w::Node n;
    n.name = "needle";
    n.tracks = {hold(w::kCell, float(cell)), hold(w::kModR, 1.0f), hold(w::kModG, 0.5f), hold(w::kModB, 0.9f),
                hold(w::kScaleX, 1.8f), hold(w::kScaleY, 0.4f)};
    // The search also matches "Lv2_RightUp_Stab", which an exact comparison with the direction
    // would miss.
    if (std::string(name).find("RightUp") != std::string::npos) n.tracks.push_back(hold(w::kRotZ, 45 * kDegree));
    p.tracks.push_back({name, 30, {n}});
  }
  // The charge shots: small, charged and full, the full one in its forms.
  const std::pair<const char*, float> charges[3] = {{"Lv7_01", 1.0f}, {"Lv7_02", 1.6f}, {"Lv7_03", 2.2f}};
  for (const auto& charge : charges) {
    for (const char* dir : {"_Right", "_RightUp"}) {
      const bool full = std::string(charge.first) == "Lv7_03";
      for (const char* form : {"", "_F", "_T", "_I"}) {
        // Element forms exist for the full charge alone: two tracks each for "Lv7_01" and "Lv7_02"
        // and eight for "Lv7_03", twelve in all. The forms share one look and differ in name.
        if (!full && *form != 0) continue;
        w::Node n;
        n.name = "charge";
        n.tracks = {hold(w::kCell, float(cell)), hold(w::kModR, 0.5f), hold(w::kModG, 0.8f), hold(w::kModB, 1.0f),
                    hold(w::kScaleX, charge.second), hold(w::kScaleY, charge.second)};
        p.tracks.push_back({std::string(charge.first) + dir + form, 30, {n}});
      }
    }
  }
  // The Wide waves: a tall bar, wider and brighter by kind.
  const std::pair<const char*, float> waves[3] = {{"Lv8_01", 1.2f}, {"Lv8_02", 1.8f}, {"Lv8_03", 2.6f}};
  for (const auto& wave : waves) {
    for (const char* dir : {"_Right", "_RightUp"}) {
      w::Node n;
      n.name = "wave";
      n.tracks = {hold(w::kCell, float(cell)), hold(w::kModR, 0.6f), hold(w::kModG, 0.9f), hold(w::kModB, 1.0f),
                  hold(w::kScaleY, wave.second), hold(w::kScaleX, 0.6f)};
      if (std::string(dir) == "_RightUp") n.tracks.push_back(hold(w::kRotZ, 45 * kDegree));
      p.tracks.push_back({std::string(wave.first) + dir, 30, {n}});
    }
  }
  for (const char* hit : {"Lv7_02_Hit", "Lv7_03_Hit", "Lv7_01_Hit", "Lv1_F_Hit", "Lv1_T_Hit", "Lv1_I_Hit"}) {
    w::Node n;
    n.name = "hit";
    // Cell 0 carries no rectangle: the burst hurts nothing.
    n.tracks = {hold(w::kCell, 0),
                {w::kScaleX, {{0, w::kLinear, 1}, {8, w::kStep, 2.5f}, {9, w::kStep, 2.5f}}},
                {w::kScaleY, {{0, w::kLinear, 1}, {8, w::kStep, 2.5f}, {9, w::kStep, 2.5f}}},
                {w::kModA, {{0, w::kLinear, 1}, {8, w::kStep, 0}, {9, w::kStep, 0}}}};
    p.tracks.push_back({hit, 8, {n}});
  }
}

void addWhipTracks(w::Package& p, uint32_t cell) {
  if (p.cellRects.size() <= cell) p.cellRects.resize(cell + 1);
  // The lash's attack rectangle of record 0 and a guard rectangle over it,
  // from the body's centre toward the direction.
  p.cellRects[cell] = topPunchRects();
  // Each angle matches its offset, (1, 1) with 45 for instance, so the lash points away from the
  // body.
  const struct {
    const char* name;
    float x, y, angle;  // degrees
  } lashes[5] = {{"Lv6_Right", 1, 0, 0}, {"Lv6_RightUp", 1, 1, 45}, {"Lv6_RightDown", 1, -1, -45},
                 {"Lv6_Up", 0, 1, 90}, {"Lv6_Down", 0, -1, -90}};
  for (const auto& l : lashes) {
    w::Node n;
    n.name = "lash";
    const float reach = kWhipReach;
    // "Lv6_RightUp" sits at (20, 28) and "Lv6_Down" at (0, -12). The width grows from 0.4 to 1.6
    // in the first 6 frames and then holds to the end.
    n.tracks = {hold(w::kCell, float(cell)), hold(w::kPosX, l.x * reach), hold(w::kPosY, l.y * reach + 8.0f),
                hold(w::kRotZ, l.angle * kDegree), hold(w::kModR, 1.0f), hold(w::kModG, 0.85f), hold(w::kModB, 0.4f),
                {w::kScaleX, {{0, w::kLinear, 0.4f}, {6, w::kLinear, 1.6f}, {kWhipLength, w::kStep, 1.6f}}},
                hold(w::kScaleY, 0.8f)};
    p.tracks.push_back({l.name, kWhipLength, {n}});
  }
}

void addMainGunSprayTracks(w::Package& p, uint32_t cell) {
  // Cells of their own, taken at the end of the package: the flame spray's
  // shell names record 1; the orb carries its attack rectangle and a guard
  // rectangle over it, so the attacks that touch it are guarded.
  constexpr uint32_t kGuardAttr = 1u << 26;
  // Both indices are taken from the current end of the list, so cells the caller already numbered
  // keep their places.
  const uint32_t flameCell = uint32_t(p.cells.size());
  p.cells.push_back(w::quadCell(6, 6));
  const uint32_t orbCell = uint32_t(p.cells.size());
  p.cells.push_back(w::quadCell(kAbsorberOrbSize, kAbsorberOrbSize));
  // Reaching orbCell also covers flameCell, which is one lower, so a single resize serves both
  // writes below.
  if (p.cellRects.size() <= orbCell) p.cellRects.resize(orbCell + 1);
  p.cellRects[flameCell].list1 = {{0, 0, 6, 6, 1}};
  const int32_t orb = int32_t(kAbsorberOrbSize);
  p.cellRects[orbCell].list1 = {{0, 0, orb, orb, 0}};
  p.cellRects[orbCell].list2 = {{0, 0, orb, orb, kGuardAttr}};
  const auto tinted = [](const char* name, float cellIndex, float r, float g, float b, float scale) {
    w::Node n;
    n.name = name;
    // The order matters: the orb's opening replaces entries 4 and 5, the two scales. A track
    // inserted before them would make it overwrite a colour instead.
    n.tracks = {hold(w::kCell, cellIndex), hold(w::kModR, r), hold(w::kModG, g), hold(w::kModB, b),
                hold(w::kScaleX, scale), hold(w::kScaleY, scale)};
    return n;
  };
  // The spray's shells, small drops.
  p.tracks.push_back({"Lv3_Right", 30, {tinted("drop", float(cell), 0.5f, 0.8f, 1.0f, 0.75f)}});
  p.tracks.push_back({"Lv3_Right_F", 30, {tinted("drop", float(flameCell), 1.0f, 0.5f, 0.2f, 1.0f)}});
  // The Persister: a ring, plain or icy, and its fading end.
  p.tracks.push_back({"Lv4_Right", 30, {tinted("ring", float(cell), 0.7f, 1.0f, 0.4f, 1.2f)}});
  p.tracks.push_back({"Lv4_Right_I", 30, {tinted("ring", float(cell), 0.6f, 0.9f, 1.0f, 1.2f)}});
  const auto fading = [](const char* name) {
    w::Node n;
    n.name = "end";
    // Cell 0 carries no rectangle: the end hurts nothing.
    n.tracks = {hold(w::kCell, 0),
                {w::kScaleX, {{0, w::kLinear, 1.2f}, {8, w::kStep, 0.2f}, {9, w::kStep, 0.2f}}},
                {w::kScaleY, {{0, w::kLinear, 1.2f}, {8, w::kStep, 0.2f}, {9, w::kStep, 0.2f}}},
                {w::kModA, {{0, w::kLinear, 1}, {8, w::kStep, 0}, {9, w::kStep, 0}}}};
    return w::Track{name, 8, {n}};
  };
  p.tracks.push_back(fading("Lv4_Right_End"));
  p.tracks.push_back(fading("Lv4_Right_I_End"));
  // The Absorber's orb by direction: it opens, glows, flashes white when
  // it absorbs, and closes.
  for (const char* dir : {"Down", "Up", "Right", "RightUp", "RightDown"}) {
    const std::string d(dir);
    w::Node opening = tinted("orb", float(orbCell), 0.4f, 1.0f, 0.6f, 1.0f);
    // Replaces the constant scale instead of adding a second track for the slot; the orb grows
    // from 0.3 to full size in 6 frames.
    opening.tracks[4] = {w::kScaleX, {{0, w::kLinear, 0.3f}, {6, w::kStep, 1}, {7, w::kStep, 1}}};
    opening.tracks[5] = {w::kScaleY, {{0, w::kLinear, 0.3f}, {6, w::kStep, 1}, {7, w::kStep, 1}}};
    p.tracks.push_back({"Lv5_" + d + "_Start", 6, {opening}});
    p.tracks.push_back({"Lv5_" + d, 30, {tinted("orb", float(orbCell), 0.4f, 1.0f, 0.6f, 1.0f)}});
    // Here the word stands before the direction, as in "Lv5_Flash_Up", whereas start and end
    // follow it, as in "Lv5_Up_Start".
    p.tracks.push_back({"Lv5_Flash_" + d, 30, {tinted("orb", float(orbCell), 1.0f, 1.0f, 1.0f, 1.15f)}});
    // The closing track shows cell 0, not the orb's cell, so attack and guard end as soon as it
    // begins.
    w::Track closing = fading(("Lv5_" + d + "_End").c_str());
    p.tracks.push_back(closing);
  }
}

w::Package dorranBodyPackage() {
  return pilotPackage({0xFF3C6CC8u, 0xFFE8E8F0u, 0xFF40E0FFu}, "Pl_Dorran_02.osp", kDorranTracks);
}

// Look is private to this source, so the colours come one by one; their order must match its
// fields. Track names follow the rules of poseTrack.
w::Package pilotBodyPackage(uint32_t suit, uint32_t trim, uint32_t visor, const char* paletteName,
                            const std::vector<std::string>& tracks) {
  return pilotPackage({suit, trim, visor}, paletteName, tracks);
}

w::Package lismeBodyPackage() {
  w::Package p = pilotPackage({0xFFD05890u, 0xFFF8E8F0u, 0xFFFFE040u}, "Pl_Lisme_02.osp", kLismeTracks);
  // Her puff's track draws the figure's quad as a cell of its own, centred
  // on the puff, which carries the puff's attack square.
  p.cells.push_back(w::quadCell(16, 24));
  // Sized after the push, so back() is the entry of the puff's new cell and the figure's own cell
  // stays without rectangles.
  p.cellRects.resize(p.cells.size());
  p.cellRects.back().list1 = {{0, 0, 16, 16, 0}};
  const float puffCell = float(p.cells.size() - 1);
  for (w::Track& t : p.tracks) {
    if (t.name != "Shell_NekoPunch") continue;
    for (w::KeyTrack& k : t.nodes.front().tracks) {
      // Swaps whole key tracks in place and leaves the pulsing width alone. Height 0 replaces the
      // standing height of 12, which would lift the picture off the puff's centre.
      if (k.slot == w::kCell) k = hold(w::kCell, puffCell);
      if (k.slot == w::kPosY) k = hold(w::kPosY, 0);
    }
  }
  return p;
}

bool writePilotData(const QelDataPathContext& ctx, std::string* error) {
  // Stops at the first package that fails, leaving those stored before it in place; later ones are
  // not even built.
  return put(ctx, "osb", kDorranBodyPackage, w::writePackage(dorranBodyPackage()), error) &&
         put(ctx, "osb", kLismeBodyPackage, w::writePackage(lismeBodyPackage()), error) &&
         put(ctx, "osb", kLismeTopPackage, w::writePackage(lismeTopPackage()), error);
}

}  // namespace qeldemo
