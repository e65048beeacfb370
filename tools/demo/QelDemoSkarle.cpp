#include "tools/demo/QelDemoSkarle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/demo/QelDemoSounds.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr float kPi = 3.14159265358979f;

// The unit's atlas, 32 by 16: the PibBo (16 by 16), the bit and the trail
// dot (8 by 8 each).
constexpr uint32_t kUnitW = 32, kUnitH = 16;
constexpr AtlasRegion kPibBo{0, 0, 16, 16}, kBit{16, 0, 8, 8}, kDot{24, 0, 8, 8};

double dist(uint32_t x, uint32_t y, const AtlasRegion& r) {
  const double u = double(x - r.x) + 0.5 - r.w / 2.0, v = double(y - r.y) + 0.5 - r.h / 2.0;
  return std::sqrt(u * u + v * v);
}

// A round pot-bellied robot with one eye, a glowing diamond, a soft dot.
uint32_t unitTexel(uint32_t x, uint32_t y) {
  if (kPibBo.contains(x, y)) {
    const double d = dist(x, y, kPibBo);
    const uint32_t ly = y - kPibBo.y, lx = x - kPibBo.x;
    if (d > 7.5) return 0;
    if (ly >= 5 && ly <= 7 && lx >= 6 && lx <= 9) return 0xFF60F0FFu;
    if (d > 6.5) return 0xFF30406Cu;
    return ly < 8 ? 0xFFD8C8F0u : 0xFFA890D0u;
  }
  if (kBit.contains(x, y)) {
    const int dx = std::abs(int(x - kBit.x) * 2 - 7), dy = std::abs(int(y - kBit.y) * 2 - 7);
    if (dx + dy > 8) return 0;
    return dx + dy > 5 ? 0xFF8060E0u : 0xFFF0E0FFu;
  }
  if (kDot.contains(x, y)) return argb(std::max(0.0, 1.0 - dist(x, y, kDot) / 4.0), 0xC0A0FF);
  return 0;
}

// The effect atlas, 64 by 32: a spark, a ring, a feather, a cloth, the
// thread (64 by 4 under them) and the lock mark.
constexpr uint32_t kFxW = 64, kFxH = 32;
constexpr AtlasRegion kSpark{0, 0, 16, 16}, kRing{16, 0, 16, 16}, kFeather{32, 0, 16, 16}, kCloth{48, 0, 16, 16},
    kThread{0, 16, 64, 4}, kMark{0, 20, 12, 12}, kBeam{16, 20, 16, 4}, kCasing{32, 20, 4, 4};

uint32_t fxTexel(uint32_t x, uint32_t y) {
  if (kSpark.contains(x, y)) {
    const int dx = std::abs(int(x - kSpark.x) * 2 - 15), dy = std::abs(int(y - kSpark.y) * 2 - 15);
    return std::min(dx, dy) <= 2 || dx + dy < 8 ? 0xFFFFF0A0u : 0;
  }
  if (kRing.contains(x, y)) {
    const double d = dist(x, y, kRing);
    return d > 5.5 && d < 7.5 ? 0xFFA0E0FFu : 0;
  }
  if (kFeather.contains(x, y)) {
    const int lx = int(x - kFeather.x), ly = int(y - kFeather.y);
    return std::abs(lx - ly) <= 2 ? 0xFFFFFFFFu : std::abs(lx - ly) <= 4 ? 0xFFC0D0F0u : 0;
  }
  if (kCloth.contains(x, y)) {
    const int ly = int(y - kCloth.y);
    return (int(x - kCloth.x) + ly / 3) % 4 == 0 ? 0xFFE0A0C0u : 0xFFF0D0E0u;
  }
  if (kThread.contains(x, y)) return y - kThread.y == 1 || y - kThread.y == 2 ? 0xFFE0F0FFu : 0x80A0C0FFu;
  if (kMark.contains(x, y)) {
    const int lx = int(x - kMark.x), ly = int(y - kMark.y);
    const bool edge = lx == 0 || ly == 0 || lx == 11 || ly == 11;
    const bool gap = (lx > 3 && lx < 8) || (ly > 3 && ly < 8);
    return edge && !gap ? 0xFFFF5050u : 0;
  }
  if (kBeam.contains(x, y)) return y - kBeam.y == 1 || y - kBeam.y == 2 ? 0xFFFFFFFFu : 0xC060E0FFu;
  if (kCasing.contains(x, y)) return 0xFFE0C060u;
  return 0;
}

// Cells of the effect atlas.
enum FxCell : uint32_t {
  kCellSpark,
  kCellRing,
  kCellFeather,
  kCellCloth,
  kCellThread,
  kCellMark,
  kCellBeam,
  kCellCasing,
  // The spark and the ring again, carrying an attack rectangle (record 0)
  // of 16 and of 32 pixels: the cells of the sub-weapons' shots.
  kCellShotSpark,
  kCellShotRing,
  // The ring once more with a body rectangle of 16 pixels: the water bubble
  // a TideSnare catch is held in, which a dash's contact strikes.
  kCellSnareBubble,
};

// The sub-weapon shots' and the lightning's tracks: (name, hurts, loops).
struct ShotTrack {
  const char* name;
  bool hurts;
  bool loops;
  bool ring;
};
const ShotTrack kShotTracks[] = {
    {"Stormscale_Normal_Side_In", false, false, false}, {"Stormscale_Normal_Side_Loop", false, true, false},
    {"Stormscale_Normal_Side_Out", false, false, false}, {"Stormscale_Lock_Side_In", false, false, true},
    {"Stormscale_Lock_Side_Loop", true, true, true},     {"Stormscale_Lock_Side_Out", false, false, true},
    {"Stormscale_Normal_Top_In", false, false, false},  {"Stormscale_Normal_Top_Loop", false, true, false},
    {"Stormscale_Normal_Top_Out", false, false, false}, {"Stormscale_Lock_Top_In", false, false, true},
    {"Stormscale_Lock_Top_Loop", true, true, true},     {"Stormscale_Lock_Top_Out", false, false, true},
    {"FlintNovar_Side_Loop", true, true, false},        {"FlintNovar_Side_Out", false, false, false},
    {"HookVertex_Cone", true, true, true},              {"HookVertex_Cone_Out", false, false, true},
    {"GlowTrap_Shell", true, true, false},              {"GlowTrap_Bome_In", true, false, true},
    {"GlowTrap_Bome_Loop", true, true, true},           {"GlowTrap_Bome_Out", false, false, true},
    {"GustCoil_In", true, false, true},                 {"GustCoil_Loop", true, true, true},
    {"GustCoil_Out", false, false, true},               {"T.Snare_Shell", true, true, false},
    {"T.Snare_Shell_End", false, false, false},
    {"FlintNovar_Top_Right_Loop", true, true, false},   {"FlintNovar_Top_Right_Out", false, false, false},
    {"FlintNovar_Top_RightUp_Loop", true, true, false}, {"FlintNovar_Top_RightUp_Out", false, false, false},
};

// The cell an effect track shows.
uint32_t fxCellOf(const std::string& track) {
  auto has = [&](const char* part) { return track.find(part) != std::string::npos; };
  if (has("Fumiro")) return kCellFeather;
  if (has("SilkPike")) return kCellCloth;
  if (has("HookVertex_Thread")) return kCellThread;
  if (has("Marker")) return kCellMark;
  if (has("Ring") || has("ShockWave") || has("ModeCantra") || has("Sonic")) return kCellRing;
  return kCellSpark;
}

// The tracks that loop until their effect changes them.
bool loops(const std::string& track) {
  return track == "HookVertex_Thread" || track == "HookVertex_Marker_Loop" || track == "ModeCantra_Side" ||
         track == "ModeCantra_Top" || track.rfind("LockMarker", 0) == 0;
}

// Every body track the side-view guest's actions play.
const char* const kSkarleBodyTracks[] = {
    "Wait",          "Attack",         "Landing",         "Landing_Attack",       "GetOff_Landing",
    "Move",          "Move_Attack",    "Jump",            "Jump_Attack",          "KickClimb",
    "GetOff",        "Fall",           "Fall_Attack",     "Swimming",             "Swimming_Attack",
    "Damage",        "Death",          "LookingBack",     "Syagami",              "Syagami_Attack",
    "SyagamiMove",   "SyagamiMove_Attack", "Climb",       "Dash",                 "Dash_Attack",
    "Hovering",      "Hovering_Attack", "RiftSprint",     "RiftSprint_Up",        "RiftSprint_Down",
    "RiftSprint_TurnUp", "RiftSprint_TurnDown", "RiftSprint_TurnTop", "RiftSprint_TurnUnder", "RiftSprint_Front",
    "RiftSprint_Back", "RiftSprint_Touch", "ReloadCrash",  "ReloadCrash_Landing",  "Reload",
};

}  // namespace

w::Track skarleFormationTrack(const std::string& name, float radius, float period,
                              const std::vector<int>& withoutRotation, const std::vector<int>& bits) {
  w::Track t{name, period, {}};
  w::Node root;
  root.name = "Root";
  root.tracks = {holdKey(w::kPosX, 0.0f)};
  t.nodes.push_back(root);
  for (int i : bits) {
    const std::string bit = "Bit" + std::to_string(i);
    const bool rotates = std::find(withoutRotation.begin(), withoutRotation.end(), i) == withoutRotation.end();
    if (rotates) {
      w::Node rot;
      rot.name = bit + "_Rot";
      rot.parent = "Root";
      // Radians: an eighth of a turn apart.
      const float a = kPi / 4.0f * float(i);
      // A looping key track runs to its last key but one; the last closes it.
      w::KeyTrack turn{w::kRotZ,
                       {{0, w::kLinear, a}, {period, w::kLinear, a + 2.0f * kPi}, {period + 1, w::kLinear, a}}};
      turn.loops = true;
      rot.tracks = {turn};
      t.nodes.push_back(rot);
    }
    w::Node n;
    n.name = bit;
    n.parent = rotates ? bit + "_Rot" : "Root";
    n.tracks = {holdKey(w::kPosX, radius)};
    t.nodes.push_back(n);
  }
  return t;
}

w::Package skarleWarUrnPackage() {
  w::Package p;
  p.textures.push_back(texture(kUnitW, kUnitH, unitTexel));
  for (const AtlasRegion& r : {kPibBo, kBit, kDot}) p.cells.push_back(atlasCell(r, kUnitW, kUnitH));
  p.tracks.push_back({"main", 60, {still("body", 0)}});
  p.tracks.push_back({"Bit_Side", 60, {still("body", 1)}});
  w::Node line = still("Root", 2);
  line.trailPoints = 20;
  line.trailWidth = 2;
  p.tracks.push_back({"Line03", 60, {line}});
  p.tracks.push_back(skarleFormationTrack("Move_Bit_Side_Default", 28.0f, 240.0f));
  // The side weapons' formations: (name, radius, period, bits). The
  // GlowTrap's shot, turn and locked tracks end, so their periods are short.
  const struct {
    const char* name;
    float radius, period;
    std::vector<int> bits;
  } formations[] = {
      {"Move_Bit_Side_FlintNova", 20.0f, 60.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_FlintNova_Lock", 12.0f, 90.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_HookVertex_0_3", 16.0f, 120.0f, {0, 1, 2, 3}},
      {"Move_Bit_Side_HookVertex_4_7", 16.0f, 120.0f, {4, 5, 6, 7}},
      {"Move_Bit_Side_GlowTrap_Shot", 24.0f, 20.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_GlowTrap_Rot", 24.0f, 24.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_GlowTrap_Lock_Shot_00", 20.0f, 20.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_GlowTrap_Lock_Shot_01", 20.0f, 20.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_GlowTrap_Lock_Shot_02", 20.0f, 20.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_GustCoil", 32.0f, 45.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"Move_Bit_Side_TideSnare_00", 24.0f, 200.0f, {0, 1, 2, 3, 4}},
      {"Move_Bit_Side_TideSnare_01", 12.0f, 120.0f, {5, 6, 7}},
  };
  for (const auto& f : formations) p.tracks.push_back(skarleFormationTrack(f.name, f.radius, f.period, {}, f.bits));
  // The extra trails between bits: two points each.
  w::Node segment = still("Root", 2);
  segment.trailPoints = 2;
  segment.trailWidth = 1;
  p.tracks.push_back({"Line01", 60, {segment}});
  // The urn's body of each weapon, the urn riding beside the giant in the
  // guest's credits, and the robot's transformation (its second sound falls
  // at 20 frames), stay, move and return.
  for (const char* body : {"Pot_FlintNova_Side", "Pot_HookVertex_Side", "Pot_GlowTrap_Side", "Pot_GustCoil_Side",
                           "Pot_TrackerMire_Side", "Urn_FlintNova_Side", "PibBo_Stay_Side", "PibBo_Move_Side"})
    p.tracks.push_back({body, 60, {still("body", 0)}});
  for (const char* once : {"PibBo_Transform_Side", "PibBo_Return_Side"})
    p.tracks.push_back(cellTrack(once, {0, 0, 0}, 10.0f, true));
  addSkarleWarUrnTopTracks(p);
  enemyPalette(p, "Pl_Skarle_WarUrn.osp",
               {"Pot_FlintNova", "Pot_CantraTrigger", "Pot_HookVertex", "Pot_GlowTrap", "Pot_GustCoil",
                "Pot_TrackerMire", "Pot_RingBlade", "Pot_SilkPike", "Pot_KissOfCantra", "PibBo_KCantra_ChargeStart",
                "PibBo_KCantra_ChargeAttack"});
  return p;
}

std::vector<std::string> skarleEffectTracks() {
  std::vector<std::string> t = {"Dead_Top",
                                "PhotonLaser_Normal_Hit_Side",
                                "PhotonLaser_Normal_Hit_Top",
                                "PhotonLaser_Lock_Hit_Side",
                                "PhotonLaser_Lock_Hit_Top",
                                "ShotFire_Side",
                                "DashSonic_side_Right",
                                "DashSonic_side_RightUp",
                                "DashSonic_side_RightDown",
                                "HookVertex_Hit",
                                "RingBlade_Hit",
                                "KissOfCantra_Normal_Hit",
                                "KissOfCantra_Charge_Hit",
                                "Fumiro_Side_Feather",
                                "Fumiro_Top_Feather",
                                "TwinRuin_Ht",
                                "KissOfCantra_Charging_Ring_In",
                                "KissOfCantra_Charging_Ring_Out",
                                "HookVertex_Thread",
                                "HookVertex_Marker_In",
                                "HookVertex_Marker_Loop",
                                "HookVertex_Marker_Out",
                                "ModeCantra_Side_In",
                                "ModeCantra_Side",
                                "ModeCantra_Top_In",
                                "ModeCantra_Top",
                                "LockMarker_Side",
                                "LockMarker_Top",
                                "PhotonLaser_Lock_Shell"};
  for (const char* size : {"S", "M", "L"}) {
    t.push_back(std::string("SilkPike_") + size + "_Open");
    t.push_back(std::string("SilkPike_") + size + "_Cut");
  }
  const char* const dirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
  for (const char* dir : dirs) {
    for (const char* set : {"ShotFire_Top_", "DashSonic_Top_", "KissOfCantra_Charge_ShockWave_"})
      t.push_back(std::string(set) + dir);
    // The normal set's right-up track is spelled as the game asks for it.
    t.push_back(std::string("KissOfCantra_Normal_ShockWave_") + (std::string(dir) == "RightUp" ? "RighUp" : dir));
  }
  return t;
}

w::Package skarleEffectPackage() {
  w::Package p;
  p.textures.push_back(texture(kFxW, kFxH, fxTexel));
  for (const AtlasRegion& r : {kSpark, kRing, kFeather, kCloth, kThread, kMark, kBeam, kCasing, kSpark, kRing, kRing})
    p.cells.push_back(atlasCell(r, kFxW, kFxH));
  p.cellRects.resize(p.cells.size());
  p.cellRects[kCellShotSpark].list1.push_back({0, 0, 16, 16, 0});
  p.cellRects[kCellShotRing].list1.push_back({0, 0, 32, 32, 0});
  p.cellRects[kCellSnareBubble].list2.push_back({0, 0, 16, 16, 0});
  // The TideSnare's water bubble round a caught enemy of each size class
  // (20, 40 and 56 pixels): held, blinking before it bursts, and the burst,
  // which has no body left to strike.
  const std::pair<const char*, float> snareSizes[3] = {{"S", 20.0f}, {"M", 40.0f}, {"L", 56.0f}};
  for (const auto& [size, side] : snareSizes) {
    const float scale = side / 16.0f;
    const auto bubble = [&](const std::string& name, uint32_t cell, float length, bool blink, float grow) {
      w::Node n;
      n.name = "bubble";
      n.tracks = {holdKey(w::kCell, float(cell)),
                  {w::kScaleX, {{0, w::kLinear, scale}, {length, w::kLinear, scale * grow}}},
                  {w::kScaleY, {{0, w::kLinear, scale}, {length, w::kLinear, scale * grow}}}};
      if (blink)
        n.tracks.push_back({w::kModA, {{0, w::kStep, 0.9f}, {length / 2, w::kStep, 0.3f}, {length, w::kStep, 0.9f}}});
      p.tracks.push_back({name, length, {n}});
    };
    bubble(std::string("T.Snare_") + size, kCellSnareBubble, 30.0f, false, 1.0f);
    bubble(std::string("T.Snare_Sign_") + size, kCellSnareBubble, 8.0f, true, 1.0f);
    bubble(std::string("T.Snare_End_") + size, kCellRing, 12.0f, false, 1.4f);
  }
  for (const ShotTrack& t : kShotTracks) {
    const uint32_t cell = t.hurts ? (t.ring ? kCellShotRing : kCellShotSpark) : (t.ring ? kCellRing : kCellSpark);
    p.tracks.push_back(cellTrack(t.name, {cell, cell, cell}, 6.0f, !t.loops));
  }
  // The RingBlade's blade: a quick opening, the sweep's loop and a short
  // fade, so that a volley sweeps before the next one 20 frames on.
  p.tracks.push_back(cellTrack("RingBlade_In", {kCellShotRing}, 2.0f, true));
  p.tracks.push_back(cellTrack("RingBlade_Loop", {kCellShotRing, kCellShotRing}, 4.0f, false));
  p.tracks.push_back(cellTrack("RingBlade_Out", {kCellRing, kCellRing}, 2.0f, true));
  // The SilkPike lance of each direction: its quick firing, the waiting
  // and flying loop, which hurts, and the hit on a wall.
  for (const char* dir : {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"}) {
    const std::string lance = std::string("SilkPike_") + dir;
    p.tracks.push_back(cellTrack(lance + "_firing", {kCellCloth}, 3.0f, true));
    p.tracks.push_back(cellTrack(lance + "_Loop", {kCellShotSpark}, 6.0f, false));
    p.tracks.push_back(cellTrack(lance + "_Before_Loop", {kCellShotSpark, kCellShotSpark}, 6.0f, false));
    p.tracks.push_back(cellTrack(lance + "_HIt", {kCellCloth, kCellSpark}, 4.0f, true));
  }
  // The KissOfCantra shell of each direction: charging, the plain shell,
  // which hurts, and the charged one, whose damage object hurts instead.
  for (const char* dir : {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"}) {
    p.tracks.push_back(cellTrack(std::string("KissOfCantra_Charging_") + dir, {kCellRing, kCellSpark}, 4.0f, false));
    p.tracks.push_back(cellTrack(std::string("KissOfCantra_Normal_Shell_") + dir, {kCellShotSpark}, 6.0f, false));
    p.tracks.push_back(cellTrack(std::string("KissOfCantra_Charge_Shell_") + dir, {kCellRing}, 6.0f, false));
  }
  p.tracks.push_back(cellTrack("KissOfCantra_Charge_Shell_Atari", {kCellShotRing}, 6.0f, false));
  // TwinRuin's damage object on a struck enemy, and its harmless miss.
  p.tracks.push_back(cellTrack("TwinRuinAtari", {kCellShotRing}, 6.0f, false));
  p.tracks.push_back(cellTrack("TwinRuinAtariMiss", {kCellRing}, 6.0f, false));
  // A bolt: the thread from the shot along +x, 32 pixels at scale 1 (64 in
  // the top view).
  for (const char* bolt : {"FlintNovar_Lock_Side_Loop", "FlintNovar_Lock_Side_Out"})
    p.tracks.push_back({bolt, 60, {still("Root", kCellThread, 32.0f, 0.0f)}});
  for (const char* bolt : {"FlintNovar_Lock_Top_Loop", "FlintNovar_Lock_Top_Out"})
    p.tracks.push_back({bolt, 60, {still("Root", kCellThread, 32.0f, 0.0f)}});
  // The photon laser's beam, 16 pixels from its start at scale 1, and its
  // hit-shape tracks (the rectangles are the shots' own).
  for (const char* beam : {"PhotonLaser_Normal_Side", "PhotonLaser_Normal_Top"})
    p.tracks.push_back({beam, 60, {still("Root", kCellBeam, 8.0f, 0.0f)}});
  for (const char* shape : {"PhotonLaser_Normal_Side_Atari", "PhotonLaser_Normal_Top_Atari", "PhotonLaser_Normal_Hit_Atari"}) {
    w::Node none;
    none.name = "none";
    p.tracks.push_back({shape, 60, {none}});
  }
  p.tracks.push_back({"Yakkyou_Side", 60, {still("Root", kCellCasing)}});
  for (const std::string& name : skarleEffectTracks()) {
    if (name == "PhotonLaser_Lock_Shell") {
      // The lock-on line draws through this strip's points.
      w::Node strip = still("Root", kCellThread);
      strip.trailPoints = 100;
      strip.trailWidth = 2;
      p.tracks.push_back({name, 60, {strip}});
      continue;
    }
    const uint32_t cell = fxCellOf(name);
    p.tracks.push_back(cellTrack(name, {cell, cell, cell}, 6.0f, !loops(name)));
  }
  return p;
}

w::Package skarleBodyPackage() {
  // The body: the guest in violet and white posing every track of its
  // actions, then the two effects of its package and the hit-shape tracks.
  std::vector<std::string> tracks(std::begin(kSkarleBodyTracks), std::end(kSkarleBodyTracks));
  w::Package body = pilotBodyPackage(0xFF7050C8u, 0xFFF0F0FFu, 0xFF60F0FFu, "Pl_Skarle_02.osp", tracks);
  w::Package fx;
  fx.textures.push_back(texture(kFxW, kFxH, fxTexel));
  for (const AtlasRegion& r : {kSpark, kRing}) fx.cells.push_back(atlasCell(r, kFxW, kFxH));
  fx.tracks.push_back(cellTrack("Eff_RiftSprint_End", {kCellRing, kCellRing, kCellRing}, 6.0f, true));
  fx.tracks.push_back(cellTrack("Eff_Hovering_End", {kCellSpark, kCellSpark, kCellSpark}, 6.0f, true));
  w::Package p = merged(body, fx);
  for (const char* name : {"Atari", "Atari_None"}) {
    w::Node none;
    none.name = "none";
    p.tracks.push_back({name, 60, {none}});
  }
  // The dash's contact square around the body, a rectangle of attack record
  // 0 on an unseen cell of its own: what the two contact shots riding the
  // dashing pilot touch.
  const uint32_t dashCell = uint32_t(p.cells.size());
  p.cells.push_back(w::quadCell(float(kSkarleDashContactSize), float(kSkarleDashContactSize), 0, 0, 0, 0));
  p.cellRects.resize(dashCell + 1);
  p.cellRects[dashCell].list1 = {{0, 0, kSkarleDashContactSize, kSkarleDashContactSize, 0}};
  w::Node contact;
  contact.name = "contact";
  contact.tracks = {holdKey(w::kCell, float(dashCell)), holdKey(w::kPosY, kSkarleDashContactY), holdKey(w::kModA, 0)};
  p.tracks.push_back({"Atari_AtkSearch_Dash", 60, {contact}});
  // The song mode's glow joins the pilot's palette animations.
  if (!p.paletteGroups.empty()) {
    w::PaletteGroup& g = p.paletteGroups[0];
    g.palettes.push_back(0xFFC080FFu);
    const uint16_t glow = static_cast<uint16_t>(g.palettes.size() - 1);
    w::PaletteAnime cantra;
    cantra.hash = hashName("ModeCantra");
    cantra.loop = 0;
    cantra.frames = {{glow, 8}, {0, 8}};
    g.animes.push_back(cantra);
  }
  return p;
}

bool writeSkarleData(const QelDataPathContext& ctx, std::string* error) {
  // The guest's sound groups hold the placeholder Cantra song, the one the
  // support unit plays: the set's group and the song's own.
  const std::vector<uint8_t> song = demoSoundGroup(0xF7A4145Cu);
  if (song.empty()) return false;
  for (const char* group : {"Addon:1:Sounds/GROUP_TRV2_PLH03.bigrp", "Addon:1:Sounds/f7a4145c.bigrp"})
    if (!put(ctx, "plain", group, song, error)) return false;
  if (!put(ctx, "osb", std::string("Addon:1:") + kSkarleBodyPackage, w::writePackage(skarleBodyPackage()), error))
    return false;
  return put(ctx, "osb", std::string("Addon:1:") + kSkarleWarUrnPackage, w::writePackage(skarleWarUrnPackage()),
             error) &&
         put(ctx, "osb", std::string("Addon:1:") + kSkarleEffectPackage, w::writePackage(skarleEffectPackage()),
             error);
}

}  // namespace qeldemo
