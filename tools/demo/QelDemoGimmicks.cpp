/*
 * Draws the pictures of pickups, switches, gates, doors, summoning pads and pillars with code, and
 * writes them as packages to the "osb" data. Each package builder adds its pictures to an atlas,
 * keeps the cell numbers it gets back or relies on the order of adding, builds the atlas into a
 * package once every picture is in, and then adds named tracks whose nodes show those cells.
 * Positions are cell centres with y growing upwards, so half a picture's size as offset rests its
 * edge on the origin. The list of packages pairs each result with its file name, merging in
 * cockpit packages where a file is shared, and the writer saves them in that order.
 */
#include "tools/demo/QelDemoGimmicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoCockpits.h"
#include "tools/demo/QelDemoPlanetSelect.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A capsule: a rounded pill with a bright band across it.
Texel capsule(uint32_t width, uint32_t height, uint32_t rgb) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    // Up to 0.4 from the middle the distance counts v alone, which gives the straight sides;
    // beyond that the remaining 0.6 is scaled to 1 (0.36 is its square), which rounds the ends. In
    // a 12 by 8 capsule the leftmost column has u = -0.917 and so keeps rows 2 to 5.
    const double r = std::sqrt(std::max(0.0, std::fabs(u) - 0.4) * std::max(0.0, std::fabs(u) - 0.4) / 0.36 + v * v);
    if (std::fabs(u) > 1 || r >= 1) return 0u;
    // The band is tested before the rim, so it runs to both ends. It covers two rows at either
    // height in use: 3 and 4 of 8, 4 and 5 of 10.
    if (std::fabs(v) < 0.2) return argb(1, 0xFFFFFF);
    return argb(1, r > 0.8 ? 0x202020 : rgb);
  };
}

// A round token with a dark rim and a lighter centre.
Texel token(uint32_t size, uint32_t rgb, uint32_t centre) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    if (d >= 1) return 0u;
    return argb(1, d > 0.8 ? 0x202020 : d < 0.35 ? centre : rgb);
  };
}

// A key: a ring with a bit.
Texel keyPicture(uint32_t size, uint32_t rgb) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    // The ring's centre lies left of the middle and its outer edge reaches u = 0, so the shaft,
    // starting at -0.05, joins it without a gap. At size 16 the shaft is rows 7 and 8, and the bit
    // is columns 12 and 13 in rows 4 to 7, pointing up.
    const double d = std::sqrt((u + 0.45) * (u + 0.45) + v * v);
    if (d < 0.45 && d > 0.2) return argb(1, rgb);
    if (u > -0.05 && u < 0.9 && std::fabs(v) < 0.12) return argb(1, rgb);
    if (u > 0.55 && u < 0.7 && v > -0.45 && v < 0) return argb(1, rgb);
    return 0u;
  };
}

// A folded map: a parchment square with a route on it.
Texel mapPicture(uint32_t size, uint32_t route) {
  return [=](uint32_t x, uint32_t y) {
    if (x == 0 || y == 0 || x + 1 == size || y + 1 == size) return argb(1, 0x604020);
    if (x == size / 2) return argb(1, 0xC0A070);
    // The route is the one-pixel diagonal from the lower left to the upper right, where x + y is
    // size - 1. The casts matter: the unsigned difference would wrap instead of going negative.
    // The fold is tested first and so crosses over the route.
    if (std::abs(int(x) - int(size - 1 - y)) < 1) return argb(1, route);
    return argb(1, 0xF0E0B0);
  };
}

// A solid block with a lighter rim: switches, gates and doors.
Texel block(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    // The two-pixel rim takes up the whole picture when a side is 4 or less, so the pressed
    // switches (16 by 3, 16 by 4 and 4 by 16) show entirely in the rim colour. Adding 2 to x and
    // y, rather than taking it from the size, keeps the unsigned arithmetic from wrapping.
    if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) return argb(1, rim);
    if ((x + y) % 12 < 2) return argb(1, rim);
    return argb(1, rgb);
  };
}

// A node showing `cell` that bobs 2 pixels up and down once a second.
w::Node bobbing(uint32_t cell) {
  w::Node n;
  n.name = "body";
  // The height goes from 0 to 2 at frame 30 and back to 0 at frame 60, so the cycle ends where it
  // began and repeats without a jump. The item tracks are 60 frames long to match.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {60, w::kStep, float(cell)}, {61, w::kStep, float(cell)}}, true, 0},
              {w::kPosY, {{0, w::kLinear, 0}, {30, w::kLinear, 2}, {60, w::kLinear, 0}, {61, w::kLinear, 0}}, true, 0}};
  return n;
}

// A node showing `cell` at (x, y), its scale along an axis going from one
// value to another over the length (1 to 1 stands still).
w::Node growing(uint32_t cell, float x, float y, w::Slot axis, float from, float to, float length) {
  w::Node n;
  n.name = "body";
  // The cell and position are keyed to the same value at both ends; the chosen scale axis alone
  // changes, linearly. The length passed here should equal the length of the track holding the
  // node, or the motion is cut short or ends early.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}},
              {w::kPosX, {{0, w::kStep, x}, {length, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length, w::kStep, y}}},
              {axis, {{0, w::kLinear, from}, {length, w::kLinear, to}}}};
  return n;
}

// The cockpits' package of a name, which the gimmicks' share.
w::Package cockpitPackage(const std::string& name) {
  // Returns a copy of the first package with this name. An unknown name gives an empty package and
  // no error, so a renamed cockpit file would go unnoticed here.
  for (const auto& [n, p] : cockpitPackages())
    if (n == name) return p;
  return w::Package();
}

// Ties a track name to a picture; several names may share one picture. The number is used directly
// as the atlas cell.
struct ItemTrack {
  const char* name;
  int picture;
};

}  // namespace

w::Package itemPackage(bool guest) {
  Atlas atlas(128);
  // These values serve as cell numbers, so the add calls below must stay in this order, one for
  // each value before kCount. A picture added in the middle needs its enum value and its size
  // entry at the same place.
  enum Picture { kLifeS, kLifeL, kSpS, kSpL, kGunS, kGunL, kSubS, kSubL, kUp, kKey, kMap, kQuest, kWeapon, kCount };
  atlas.add(12, 8, capsule(12, 8, 0xE03030));
  atlas.add(16, 10, capsule(16, 10, 0xE03030));
  atlas.add(12, 8, capsule(12, 8, 0x3060E0));
  atlas.add(16, 10, capsule(16, 10, 0x3060E0));
  atlas.add(12, 8, capsule(12, 8, 0xE0C020));
  atlas.add(16, 10, capsule(16, 10, 0xE0C020));
  atlas.add(12, 8, capsule(12, 8, 0x30C040));
  atlas.add(16, 10, capsule(16, 10, 0x30C040));
  atlas.add(16, 16, token(16, 0xF060A0, 0xFFFFFF));
  atlas.add(16, 16, keyPicture(16, 0xF0C020));
  atlas.add(16, 16, mapPicture(16, 0xC02020));
  atlas.add(16, 16, token(16, 0x8040C0, 0xF0E060));
  atlas.add(16, 16, token(16, 0x20A0C0, 0xE0FFFF));
  w::Package p;
  atlas.build(p);
  // Every cell carries the pickup rectangle of its size (attack list, record 0).
  const uint32_t sizes[kCount][2] = {{12, 8}, {16, 10}, {12, 8}, {16, 10}, {12, 8}, {16, 10}, {12, 8},
                                     {16, 10}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}};
  // The rectangles are matched to cells by position, so this table repeats the sizes of the add
  // calls. Each one is centred on its cell: a small capsule gets 0, 0, 12, 8.
  for (const auto& s : sizes) p.cellRects.push_back({{{0, 0, int32_t(s[0]), int32_t(s[1]), 0}}, {}});
  std::vector<ItemTrack> tracks = {
      {"Life_S", kLifeS}, {"Life_L", kLifeL}, {"Sp_S", kSpS}, {"Sp_L", kSpL}, {"Gun_S", kGunS}, {"Gun_L", kGunL},
      {"Sub_S", kSubS}, {"Sub_L", kSubL}, {"LifeUp", kUp}, {"Map", kMap}, {"Key01", kKey}, {"Key02", kKey},
      {"SEARCH", kWeapon}, {"TORCH", kWeapon}, {"F-SPHERE", kWeapon}, {"F-STRIKER", kWeapon}, {"R-COMET", kWeapon},
      {"A-COMET", kWeapon}, {"A-CHANGER", kWeapon}, {"S-ATTACKER", kWeapon}, {"B-REFLECTOR", kWeapon},
      {"A-CLUSTER", kWeapon}, {"R-BUSTER", kWeapon}, {"FA-BLAST", kWeapon}, {"H-MISSILE", kWeapon},
      {"REPULSION", kWeapon}, {"IMPACT", kWeapon}, {"BURN", kWeapon}, {"SPIRAL", kWeapon}, {"R-JUMP", kWeapon},
      {"HOVER", kWeapon}, {"LifeUp_Lisme", kUp}, {"SPUp", kUp}, {"Map02", kMap}, {"Quest_Zudrel", kQuest},
      {"Quest_Oyla", kQuest}, {"Quest_Pellit", kQuest}, {"EN-GUARD", kWeapon}, {"KeyRifle", kKey}};
  // The guest's names come on top of the common ones, which stay in her package too, and reuse the
  // same pictures.
  if (guest) {
    const std::vector<ItemTrack> own = {
        {"Life_S_T", kLifeS}, {"Life_L_T", kLifeL}, {"SP_S_T", kSpS}, {"SP_L_T", kSpL}, {"Gun_S_T", kGunS},
        {"Gun_L_T", kGunL}, {"Sub_S_T", kSubS}, {"Sub_L_T", kSubL}, {"RinBlade", kWeapon}, {"SurgeUp", kUp},
        {"Lengthener", kWeapon}, {"SilkPike", kWeapon}, {"GustCoil", kWeapon}, {"KissOfCantra", kWeapon},
        {"Maxforge", kUp}, {"HookVertex", kWeapon}, {"PlungeCatch", kWeapon}, {"GlowTrap", kWeapon},
        {"StalkerFluid", kQuest}};
    tracks.insert(tracks.end(), own.begin(), own.end());
  }
  for (const ItemTrack& t : tracks) p.tracks.push_back({t.name, 60, {bobbing(uint32_t(t.picture))}});
  return p;
}

// Both switch pictures rest on the origin: 6 high centred at 3, and 3 high centred at 1.5. The
// push halves the height from 6 to 3 over 10 frames, the height of the pressed picture. The ladder
// piece hangs below its origin, from 0 to -16.
w::Package switchLadderPackage() {
  Atlas atlas(64);
  const uint32_t off = atlas.add(16, 6, block(16, 6, 0xC03030, 0xFF8080));
  const uint32_t on = atlas.add(16, 3, block(16, 3, 0x30C040, 0x90FF90));
  const uint32_t rungs = atlas.add(16, 16, [](uint32_t x, uint32_t y) {
    return (x < 3 || x > 12 || y % 5 == 0) ? argb(1, 0xC08040) : 0u;
  });
  w::Package p;
  atlas.build(p);
  p.tracks.push_back({"Wait_Off", 1, {still("body", off, 0, 3)}});
  p.tracks.push_back({"Wait_On", 1, {still("body", on, 0, 1.5f)}});
  p.tracks.push_back({"Off_On", 10, {growing(off, 0, 3, w::kScaleY, 1.0f, 0.5f, 10)}});
  p.tracks.push_back({"Hashigo01", 1, {still("body", rungs, 0, -8)}});
  return p;
}

w::Package gatePackage() {
  Atlas atlas(256);
  const uint32_t swOff = atlas.add(16, 8, block(16, 8, 0xC03030, 0xFF8080));
  const uint32_t swOn = atlas.add(16, 4, block(16, 4, 0x30C040, 0x90FF90));
  const uint32_t swOffH = atlas.add(8, 16, block(8, 16, 0xC03030, 0xFF8080));
  const uint32_t swOnH = atlas.add(4, 16, block(4, 16, 0x30C040, 0x90FF90));
  struct Colour {
    const char* name;
    uint32_t rgb, rim;
  };
  w::Package p;
  std::vector<std::pair<std::string, w::Node>> tracks;
  const Colour colours[3] = {{"Green", 0x20A040, 0x80F0A0}, {"Blue", 0x2050C0, 0x80B0FF}, {"Red", 0xC02020, 0xFF9090}};
  uint32_t cells[3][2];
  for (int i = 0; i < 3; ++i) {
    // Index 1 is the upright gate and index 0 the lying one; the tracks below pick their cells by
    // the same numbers.
    cells[i][1] = atlas.add(32, 112, block(32, 112, colours[i].rgb, colours[i].rim));
    cells[i][0] = atlas.add(112, 32, block(112, 32, colours[i].rgb, colours[i].rim));
  }
  const uint32_t tall = atlas.add(32, 104, block(32, 104, colours[1].rgb, colours[1].rim));
  atlas.build(p);
  // The switch's cells carry a trigger rectangle (the gimmick's record 1);
  // the gates block through their bodies.
  p.cellRects.resize(p.cells.size());
  // These lists are filled after the resize, which gives every cell an entry; the gates' entries
  // stay empty. Each rectangle has its picture's full size, so the pressed switch's is half as
  // deep as the raised one's.
  p.cellRects[swOff].list1 = {{0, 0, 16, 8, 1}};
  p.cellRects[swOn].list1 = {{0, 0, 16, 4, 1}};
  p.cellRects[swOffH].list1 = {{0, 0, 8, 16, 1}};
  p.cellRects[swOnH].list1 = {{0, 0, 4, 16, 1}};
  constexpr float kRise = 16;
  p.tracks.push_back({"Switch_V_wait0", 1, {still("body", swOff, 0, 4)}});
  p.tracks.push_back({"Switch_V_wait1", 1, {still("body", swOn, 0, 2)}});
  p.tracks.push_back({"Switch_V_push", 8, {growing(swOff, 0, 4, w::kScaleY, 1.0f, 0.5f, 8)}});
  p.tracks.push_back({"Switch_H_wait0", 1, {still("body", swOffH, 4, 0)}});
  p.tracks.push_back({"Switch_H_wait1", 1, {still("body", swOnH, 2, 0)}});
  p.tracks.push_back({"Switch_H_push", 8, {growing(swOffH, 4, 0, w::kScaleX, 1.0f, 0.5f, 8)}});
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("Type") + colours[i].name;
    // Half of 112 is 56, so an upright gate stands on its origin and a lying one extends to the
    // right of it.
    p.tracks.push_back({name + "_V_wait", 1, {still("body", cells[i][1], 0, 56)}});
    p.tracks.push_back({name + "_H_wait", 1, {still("body", cells[i][0], 56, 0)}});
    // The colours get different sets of tracks by their place in the array: red has the waits
    // alone, blue also the closing "_in" tracks, and green both "_in" and "_out". Reordering the
    // colours would change which gate can do what.
    if (i == 2) continue;
    p.tracks.push_back({name + "_V_in", kRise, {growing(cells[i][1], 0, 56, w::kScaleY, 0.0f, 1.0f, kRise)}});
    p.tracks.push_back({name + "_H_in", kRise, {growing(cells[i][0], 56, 0, w::kScaleX, 0.0f, 1.0f, kRise)}});
    if (i != 0) continue;
    p.tracks.push_back({name + "_V_out", kRise, {growing(cells[i][1], 0, 56, w::kScaleY, 1.0f, 0.0f, kRise)}});
    p.tracks.push_back({name + "_H_out", kRise, {growing(cells[i][0], 56, 0, w::kScaleX, 1.0f, 0.0f, kRise)}});
  }
  p.tracks.push_back({"TypeBlue104_V_wait", 1, {still("body", tall, 0, 52)}});
  p.tracks.push_back({"TypeBlue104_V_in", kRise, {growing(tall, 0, 52, w::kScaleY, 0.0f, 1.0f, kRise)}});
  return p;
}

w::Package countedDoorPackage() {
  Atlas atlas(128);
  const uint32_t across = atlas.add(64, 16, block(64, 16, 0x806030, 0xE0C070));
  const uint32_t down = atlas.add(32, 64, block(32, 64, 0x806030, 0xE0C070));
  w::Package p;
  atlas.build(p);
  constexpr float kOpen = 20;
  struct Wall {
    const char* name;
    uint32_t cell;
    float x, y;
    w::Slot axis;
  };
  // Each door shrinks along its 64-pixel side, the north and south ones in width, the west and
  // east ones in height. They stop at a tenth, so about 6 pixels stay visible when open.
  for (const Wall& wall : {Wall{"N", across, 0, 8, w::kScaleX}, Wall{"S", across, 0, -24, w::kScaleX},
                           Wall{"W", down, -16, 0, w::kScaleY}, Wall{"E", down, 16, 0, w::kScaleY}}) {
    const std::string door = std::string("Door_") + wall.name;
    p.tracks.push_back({door + "_wait0", 1, {still("body", wall.cell, wall.x, wall.y)}});
    p.tracks.push_back({door + "_open", kOpen, {growing(wall.cell, wall.x, wall.y, wall.axis, 1.0f, 0.1f, kOpen)}});
  }
  return p;
}

w::Package summonPadPackage(uint32_t rgb, uint32_t light, bool well) {
  Atlas atlas(128);
  const uint32_t dark = atlas.add(32, 6, block(32, 6, 0x404850, rgb));
  const uint32_t lit = atlas.add(32, 6, block(32, 6, rgb, light));
  constexpr uint32_t kShaftW = 36, kShaftH = 18;
  const uint32_t shaft = atlas.add(kShaftW, kShaftH, [](uint32_t x, uint32_t y) {
    // Walls and bottom are two pixels thick and the top is left open, where the deck closes it.
    if (x < 2 || x >= kShaftW - 2 || y >= kShaftH - 2) return 0xFF404850u;
    return y % 5 == 2 ? 0xFF262C36u : 0xFF14181Eu;
  });
  // A pale column of light, brightest at its centre line.
  const uint32_t beam = atlas.add(20, 96, [=](uint32_t x, uint32_t y) {
    const double u = std::fabs((x + 0.5) / 20 * 2 - 1);
    // The opacity falls to the sides and also down the picture: at the centre it is about 0.48 in
    // the top row and 0.1 in the bottom row.
    return argb((1.0 - u) * 0.5 * (1.0 - y / 120.0), light);
  });
  const uint32_t ring = atlas.add(32, 32, [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / 16 - 1, v = (y + 0.5) / 16 - 1;
    const double d = std::sqrt(u * u + v * v);
    return d < 1 && d > 0.75 ? argb(1, light) : 0u;
  });
  w::Package p;
  atlas.build(p);
  constexpr float kRide = 20, kClose = 20, kLanding = 30;
  // The shaft's top meets the floor line, where the deck stands.
  const auto deck = [&](w::Node body) {
    std::vector<w::Node> nodes;
    // With a well, the shaft goes into every deck track, so it stays in view from waiting through
    // the ride to the end. Its 18 rows span 0 to -18, right under the deck at 0 to 6.
    if (well) nodes.push_back(still("shaft", shaft, 0, -float(kShaftH) / 2));
    nodes.push_back(std::move(body));
    return nodes;
  };
  p.tracks.push_back({"Before_Wait", 1, deck(still("body", dark, 0, 3))});
  p.tracks.push_back({"Ride", kRide, deck(growing(lit, 0, 3, w::kScaleY, 0.5f, 1.0f, kRide))});
  p.tracks.push_back({"After_Wait", 1, deck(still("body", lit, 0, 3))});
  p.tracks.push_back({"Beam_Wait", 1, {still("body", beam, 0, 48)}});
  p.tracks.push_back({"Beam_Close", kClose, {growing(beam, 0, 48, w::kScaleX, 1.0f, 0.0f, kClose)}});
  // The width alone grows, from about 6 to 48 pixels, so the ring opens as an ellipse at constant
  // height.
  p.tracks.push_back({"LandingPoint", kLanding, {growing(ring, 0, 16, w::kScaleX, 0.2f, 1.5f, kLanding)}});
  return p;
}

// A round pillar standing 48 high: shaded from its left edge, its top a
// lighter cap. The depth sort draws it by its foot.
Texel pillar(uint32_t rgb, uint32_t cap) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 2 || x > 17) return 0u;
    if (y < 6) return argb(1, cap);
    // The shade is 0.55 at columns 2 and 17 and nearly 1 between them. It never exceeds 1, so no
    // colour channel can spill into its neighbour when they are packed again; a red of 128 becomes
    // 70 at the edge.
    const double shade = 0.55 + 0.45 * std::sin((x - 2) / 15.0 * 3.14159);
    const uint32_t r = uint32_t(((rgb >> 16) & 0xff) * shade), g = uint32_t(((rgb >> 8) & 0xff) * shade),
                   b = uint32_t((rgb & 0xff) * shade);
    return argb(1, r << 16 | g << 8 | b);
  };
}

// Makes one still track for each name, with its first colour for the body and the second for the
// cap. The 48-high picture is centred at 24, which puts the foot on the origin that the depth sort
// goes by.
w::Package sceneryPackage(std::initializer_list<std::pair<const char*, std::pair<uint32_t, uint32_t>>> pillars) {
  Atlas atlas(128);
  std::vector<std::pair<const char*, uint32_t>> cells;
  for (const auto& [track, colours] : pillars) cells.push_back({track, atlas.add(20, 48, pillar(colours.first, colours.second))});
  w::Package p;
  atlas.build(p);
  for (const auto& [track, cell] : cells) p.tracks.push_back({track, 1, {still("body", cell, 0, 24)}});
  return p;
}

std::vector<std::pair<std::string, w::Package>> gimmickPackages() {
  // The guest's items share their file with the guest's weapon icons, the
  // door with the area counter's digits.
  // Both item packages carry the planet map's icons besides.
  return {{"Item.osb", withStageSelectIcons(itemPackage(false))},
          {"Item_Pl03.osb", withStageSelectIcons(merged(cockpitPackage("Item_Pl03.osb"), itemPackage(true)))},
          {"Set01_01.osb", switchLadderPackage()},
          {"Set04_01.osb", gatePackage()},
          {"Set05_01.osb", merged(cockpitPackage("Set05_01.osb"), countedDoorPackage())},
          {"Set17_01.osb", summonPadPackage(0x20A0E0, 0xC0F0FF, true)},
          {"Set17_02.osb", summonPadPackage(0x20C060, 0xC0FFD0)},
          {"Set17_03.osb", summonPadPackage(0xC0A020, 0xFFF0B0)},
          {"MapEff_A.osb", sceneryPackage({{"MapEff_A01", {0x808890, 0xC0C8D0}}})},
          {"MapEff_F.osb",
           sceneryPackage({{"SandPillar", {0xC09050, 0xF0D090}}, {"SnowPillar", {0xB0C8E0, 0xFFFFFF}}})}};
}

// All packages are built before the first is written. The first failed write ends the run with
// false, and files written before it stay in place.
bool writeGimmickData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, package] : gimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
