#include "tools/demo/QelDemoBs02Body.h"

#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kSwatch = 16, kSwatches = 9;
enum Swatch : uint32_t { kStone, kHead, kStrip, kDoor, kBroken, kDust, kSpark, kFrozen, kRock };
constexpr uint32_t kColours[kSwatches] = {0x806850, 0xA08060, 0xE0A030, 0x302018, 0xC03020,
                                          0xD0C090, 0xFFF060, 0x7090C0, 0x686058};

uint32_t swatchTexel(uint32_t x, uint32_t y) {
  const uint32_t s = x / kSwatch, u = x % kSwatch;
  const bool rim = u == 0 || u == kSwatch - 1 || y == 0 || y == kSwatch - 1;
  return argb(1, rim ? 0x201810 : kColours[s]);
}

// The cells: one quad per use, each sampling its swatch.
struct CellDef {
  Swatch swatch;
  float width, height;
};
enum CellIndex : uint32_t {
  kHeadCell, kTorsoCell, kArmCell, kLegCell, kFootCell, kStrip80, kStrip56, kStrip48, kDoorCell, kBrokenCell,
  kDustCell, kSparkCell, kFrozenTorso, kRockCell, kCellCount
};
constexpr CellDef kCells[kCellCount] = {
    {kHead, 96, 40},   {kStone, 128, 40},  {kStone, 40, 48},  {kStone, 40, 40},  {kStone, 64, 16},
    {kStrip, 80, 8},   {kStrip, 56, 8},    {kStrip, 48, 8},   {kDoor, 24, 32},   {kBroken, 24, 32},
    {kDust, 96, 32},   {kSpark, 32, 32},   {kFrozen, 128, 80}, {kRock, 16, 16},
};

// A node with its cell and place, held for the whole track.
w::Node part(const std::string& name, uint32_t cell, float x, float y) { return still(name, cell, x, y); }

struct BodyNode {
  const char* name;
  uint32_t cell;
  float x, y;
  const char* foothold;  // the part's sub-track, or null
};
// head + body2 + body1 is the head's place; body1 + body2 the torso's.
// A pilot climbs the footholds to the doors: they rise in steps of 32,
// within his jump (legs 32, arms 64, torso 96, head 128 above the feet),
// and each stands 14 pixels beside the one below it that it would shadow,
// so his head clears it as he jumps up. The head's door and the left arm's
// lie 40 apart across and 64 up.
constexpr BodyNode kTorso[] = {{"body1", kTorsoCell, 0, 48, "Ashiba_body"}, {"body2", kTorsoCell, 0, 40, nullptr}};
constexpr BodyNode kLimbs[] = {
    {"head", kHeadCell, 0, 20, "Ashiba_head"},      {"arm_r2", kArmCell, -80, 60, "Ashiba_arm_r"},
    {"arm_l2", kArmCell, 80, 60, "Ashiba_arm_l"},  {"leg_r2", kLegCell, -40, 20, "Ashiba_leg_r"},
    {"leg_l2", kLegCell, 40, 20, "Ashiba_leg_l"},
};
constexpr float kFootX = 40.0f, kFootY = 8.0f;

enum Look { kNormal, kFrozenLook, kWalkLeft, kWalkRight };

// A held value over the length; looping from the length back to 0.
void holdFor(w::KeyTrack& k, float length, bool loops) {
  const float v = k.keys.front().value;
  k.keys = {{0, w::kStep, v}, {length, w::kStep, v}};
  if (loops) k.keys.push_back({length + 1, w::kStep, v});
  k.loops = loops;
}

// The giant's parts; a walking look moves the planted foot's x (and its
// leg with it) 64 pixels over times 70 to 140.
w::Track body(const std::string& name, float length, bool loops, Look look, bool withTorso) {
  w::Track t{name, length, {}};
  for (const BodyNode& b : kTorso) {
    if (!withTorso) break;
    w::Node n = part(b.name, look == kFrozenLook ? uint32_t(kFrozenTorso) : b.cell, b.x, b.y);
    if (b.foothold) {
      n.attachObject = kBs02Package;
      n.attachTrack = b.foothold;
    }
    t.nodes.push_back(n);
  }
  for (const BodyNode& b : kLimbs) {
    w::Node n = part(b.name, b.cell, b.x, b.y);
    n.attachObject = kBs02Package;
    n.attachTrack = b.foothold;
    t.nodes.push_back(n);
  }
  for (const char* foot : {"leg_r3", "leg_l3"}) {
    const bool right = foot[4] == 'r';
    const float x = right ? -kFootX : kFootX;
    w::Node n = part(foot, kFootCell, x, kFootY);
    const bool planted = (look == kWalkLeft && right) || (look == kWalkRight && !right);
    if (planted) {
      // The planted foot slides back under the body while the body goes on.
      const float to = look == kWalkLeft ? x + kBs02Step : x - kBs02Step;
      w::KeyTrack slide{w::kPosX, {{0, w::kStep, x}, {70, w::kLinear, x}, {138, w::kStep, to}, {length, w::kStep, to}}};
      n.tracks[1] = slide;
      for (w::Node& leg : t.nodes)
        if (leg.name == (right ? "leg_r2" : "leg_l2")) leg.tracks[1] = slide;
    }
    t.nodes.push_back(n);
  }
  if (loops)
    for (w::Node& n : t.nodes)
      for (w::KeyTrack& k : n.tracks) holdFor(k, length, true);
  return t;
}

// A track of one node showing the cell for the length.
w::Track shown(const std::string& name, const std::string& node, uint32_t cell, float length, bool loops,
               float y = 0, float x = 0) {
  w::Node n = part(node, cell, x, y);
  for (w::KeyTrack& k : n.tracks) holdFor(k, length, loops);
  return {name, length, {n}};
}

}  // namespace

w::Package bs02Package(bool withTorso) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kSwatch * kSwatches, kSwatch, swatchTexel));
  for (const CellDef& c : kCells) {
    const float u0 = float(c.swatch * kSwatch) / float(kSwatch * kSwatches);
    const float u1 = float((c.swatch + 1) * kSwatch) / float(kSwatch * kSwatches);
    p.cells.push_back(w::quadCell(c.width, c.height, u0, 0.0f, u1, 1.0f));
  }
  // The body parts take hits but do not hurt: the player climbs them. The
  // strips and effects carry no rectangles.
  p.cellRects.resize(kCellCount);
  for (uint32_t c : {kHeadCell, kTorsoCell, kArmCell, kLegCell, kFrozenTorso})
    p.cellRects[c] = {{}, {{0, 0, int32_t(kCells[c].width), int32_t(kCells[c].height), 0}}};
  p.cellRects[kRockCell] = {{{0, 0, 12, 12, 0}}, {{0, 0, 16, 16, 0}}};
  enemyPalette(p, "Bs02_01.osp", {"Wait", "Damage", "Critical", "N_Wait"});

  struct BodyTrack {
    const char* name;
    float length;
    bool loops;
    Look look;
  };
  const BodyTrack tracks[] = {
      {"Wait", kBs02WaitLength, true, kNormal},          {"Wait_l", kBs02WaitLength, true, kNormal},
      {"Move_r", kBs02MoveLength, false, kWalkLeft},     {"Move_l", kBs02MoveLength, false, kWalkRight},
      {"Change_lr", kBs02TurnLength, false, kNormal},    {"Change_rl", kBs02TurnLength, false, kNormal},
      {"Freeze_r", kBs02FreezeLength, false, kFrozenLook}, {"Freeze_l", kBs02FreezeLength, false, kFrozenLook},
      {"Freeze_wait", kBs02WaitLength, true, kFrozenLook}, {"Startup_r", kBs02StartupLength, false, kNormal},
      {"Startup_l", kBs02StartupLength, false, kNormal}, {"Thunder_omen_r", 120, true, kNormal},
      {"Thunder_omen_l", 120, true, kNormal},            {"Thunder_shoot_r", 30, false, kNormal},
      {"Thunder_shoot_l", 30, false, kNormal},           {"Thunder_end_r", 30, false, kNormal},
      {"Thunder_end_l", 30, false, kNormal},             {"Toge_omen_r", 60, false, kNormal},
      {"Toge_omen_l", 60, false, kNormal},               {"Shitbomb_start_r", 30, false, kNormal},
      {"Shitbomb_start_l", 30, false, kNormal},          {"ShitBomb_loop_r", 40, true, kNormal},
      {"ShitBomb_loop_l", 40, true, kNormal},            {"Shitbomb_end_r", 30, false, kNormal},
      {"Shitbomb_end_l", 30, false, kNormal},            {"Death1_r", kBs02DeathLength, false, kFrozenLook},
      {"Death1_l", kBs02DeathLength, false, kFrozenLook}, {"Death2", kBs02DeathLength, true, kFrozenLook},
  };
  for (const BodyTrack& b : tracks) p.tracks.push_back(body(b.name, b.length, b.loops, b.look, withTorso));

  // The foothold strips the parts hold, on top of each part.
  const struct {
    const char* track;
    const char* node;
    uint32_t cell;
    float x, y;
  } footholds[] = {{"Ashiba_head", "ashiba_head", kStrip80, 70, 20},
                   {"Ashiba_body", "ashiba_body", kStrip80, -24, 8},
                   {"Ashiba_arm_r", "ashiba_arm_r", kStrip80, -38, 4},
                   {"Ashiba_arm_l", "ashiba_arm_l", kStrip56, 26, 4},
                   {"Ashiba_leg_r", "Asihiba_leg_r", kStrip48, 0, 12},
                   {"Ashiba_leg_l", "ashiba_leg_l", kStrip48, 0, 12}};
  for (const auto& f : footholds)
    p.tracks.push_back(shown(f.track, f.node, f.cell, kBs02WaitLength, true, f.y, f.x));

  // The wind's warning, in and out over each foothold.
  const char* parts[] = {"head", "body", "arm_r", "arm_l", "leg_r", "leg_l"};
  for (const char* part : parts)
    for (const char* stage : {"omen", "in", "out"})
      p.tracks.push_back(shown(std::string("asiba_") + part + "_" + stage, "wind", kDustCell, kBs02EffectLength,
                               false, 16));
  p.tracks.push_back(shown("Doorbroken1", "door", kBrokenCell, kBs02EffectLength, false));
  p.tracks.push_back(shown("Doorbroken2", "door", kBrokenCell, kBs02WaitLength, true));
  p.tracks.push_back(shown("Ef_Thunder_omen", "spark", kSparkCell, kBs02EffectLength, false));
  p.tracks.push_back(shown("Ef_sunakemuri", "dust", kDustCell, kBs02EffectLength, false, 16));
  p.tracks.push_back(shown("Ef_sunakemuri_gray", "dust", kDustCell, kBs02EffectLength, false, 16));
  // The rock minion's landed look; its flight is the shots' "Shell_Stone1".
  p.tracks.push_back(shown("Shell_Stone4", "rock", kRockCell, 20, true));
  w::Package out = merged(p, bs02ShotPackage());
  paletteShaded(out, {"Wait", "Damage", "Critical", "N_Wait"});
  return out;
}

bool writeBs02BodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs02Package, w::writePackage(bs02Package()), error);
}

}  // namespace qeldemo
