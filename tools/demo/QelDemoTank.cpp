/*
 * Paints the tank's hull, turrets, hatch, drill and wheels texel by texel and builds the body,
 * tyre and effect packages around them. The body parts share one atlas whose regions become cells
 * in a fixed order, and the tracks refer to these cells by number. Turns are written in degrees
 * and converted once all tracks are in the list. vehicleBodyPalettes gives body and tyres their
 * colour flashes under a hash taken from the package name. writeTankData writes the results, the
 * body and effects also under add-on names, and stops at the first failure.
 */
#include "tools/demo/QelDemoTank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoShots.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr double kPi = 3.14159265358979323846;

// The body atlas, 64 by 32: the hull (32 by 16) top left, the turret at the
// three aim levels (16 by 16 each) beside and below it.
constexpr uint32_t kAtlasW = 64, kAtlasH = 32;
using Region = AtlasRegion;
// The regions must not overlap, since bodyTexel gives a texel to the first one that contains it.
// The 16 by 16 square at (48, 16) is free and stays clear.
constexpr Region kHull{0, 0, 32, 16};
constexpr Region kTurrets[3] = {{32, 0, 16, 16}, {48, 0, 16, 16}, {16, 16, 16, 16}};
constexpr Region kHatch{0, 16, 16, 16};
// The Spiral drill drawn over the diving tank.
constexpr Region kDrill{32, 16, 16, 16};

uint32_t drillTexel(uint32_t x, uint32_t y) {
  // A cone pointing down with a spiral groove.
  const uint32_t lx = x - kDrill.x, ly = y - kDrill.y;
  // half goes from 1 in row 0 to 8 in row 15. The half-open test below makes a row 2 * half texels
  // wide, so 2 in row 0 and all 16 in row 15.
  const int half = int(ly) / 2 + 1;
  const int dx = int(lx) - 8;
  if (dx < -half || dx >= half) return 0;
  // Adding 16, a multiple of 4, keeps the left operand positive without shifting the groove. At
  // row 0 and dx -1 the sum without it is -1, whose remainder -1 would pick the light tone; with
  // it the remainder is 3 and the texel is dark.
  return (int(ly) + dx + 16) % 4 < 2 ? 0xFFE0E0E8u : 0xFF8890A0u;
}

uint32_t hullTexel(uint32_t x, uint32_t y) {
  // Rounded hull over a darker track band; rivets along the top.
  const uint32_t lx = x - kHull.x, ly = y - kHull.y;
  // The order of the tests matters. The track band comes first and so has no outline or cut
  // corners. The corners come before the outline, so the side lines start at row 3 and the top
  // line runs from column 3 to 28.
  if (ly >= 11) return (lx + ly) % 4 == 0 ? 0xFF303020u : 0xFF4A4A38u;
  if (ly < 3 && (lx < 3 || lx > 28)) return 0;
  if (lx == 0 || lx == 31 || ly == 0) return 0xFF2E3A1Cu;
  // The remainder puts the rivets at columns 3, 9, 15, 21 and 27.
  if (ly == 4 && lx % 6 == 3) return 0xFFD8D8A0u;
  return ly < 6 ? 0xFF7C9440u : 0xFF5E7430u;
}

constexpr VehicleGunLook kTurretLook{5.0, 3.0, 9.0, 10.0, 1.2, 8.5, 0xFF8CA850u, 0xFF6A8238u, 0xFF3C3C3Cu, 0xFF202020u};

uint32_t bodyTexel(uint32_t x, uint32_t y) {
  if (kHull.contains(x, y)) return hullTexel(x, y);
  // Levels 0, 1 and 2 become barrel angles of 0, 45 and 90 degrees, in the order of the cells that
  // turretCell picks.
  for (int level = 0; level < 3; ++level)
    if (kTurrets[level].contains(x, y)) return vehicleGunTexel(kTurrets[level], level * 45.0, x, y, kTurretLook);
  if (kHatch.contains(x, y)) return vehicleHatchTexel(kHatch, 12, x, y, 0xFF2E3A1Cu, 0xFF9AB060u);
  if (kDrill.contains(x, y)) return drillTexel(x, y);
  return 0;
}

// Cells: 0 hull, 1 to 3 the turret by aim level, 4 the open hatch.
constexpr float kHullY = 8.0f, kTurretX = 1.0f, kTurretY = 18.0f;

w::Node hullNode(std::vector<w::KeyTrack> extra = {}) {
  w::Node n;
  n.name = "body";
  n.tracks = {holdKey(w::kCell, 0), holdKey(w::kPosY, kHullY)};
  for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
  return n;
}

// The cell comes in as a track and not as a number because the GunBarrel tracks switch pictures
// midway; the other callers pass a held one from turretCell.
w::Node turretNode(std::vector<w::KeyTrack> cell, std::vector<w::KeyTrack> extra = {}) {
  w::Node n;
  n.name = "turret";
  n.tracks = std::move(cell);
  n.tracks.push_back(holdKey(w::kPosX, kTurretX));
  n.tracks.push_back(holdKey(w::kPosY, kTurretY));
  for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
  return n;
}

// Cell 0 is the hull, so aim level 0 is cell 1 and level 2 is cell 3.
w::KeyTrack turretCell(int level) { return holdKey(w::kCell, float(1 + level)); }

std::vector<w::Track> bodyTracks() {
  std::vector<w::Track> tracks;
  const char* const levels[3] = {"00", "45", "90"};
  for (int level = 0; level < 3; ++level) {
    const std::string l = levels[level];
    // Waiting: the hull breathes a little.
    tracks.push_back({"Wait_" + l, 60, {hullNode({swingKey(w::kScaleY, 1.0f, 0.96f, 60)}), turretNode({turretCell(level)})}});
    // The turnaround squeezes the hull through its middle.
    tracks.push_back({"Turnaround_" + l, 8,
                      {hullNode({{w::kScaleX, {{0, w::kLinear, -1}, {8, w::kLinear, 1}}}}),
                       turretNode({turretCell(level)}, {{w::kScaleX, {{0, w::kLinear, -1}, {8, w::kLinear, 1}}}})}});
    // Only the hull tilts, by 4 degrees; the turret keeps its aim.
    tracks.push_back({"Jump_" + l, 30, {hullNode({holdKey(w::kRotZ, 4)}), turretNode({turretCell(level)})}});
    tracks.push_back({"Landing_" + l, 6,
                      {hullNode({{w::kScaleY, {{0, w::kLinear, 0.8f}, {6, w::kLinear, 1}}}}), turretNode({turretCell(level)})}});
  }
  tracks.push_back({"Move", 20, {hullNode({swingKey(w::kPosY, kHullY, kHullY + 0.5f, 20)}), turretNode({turretCell(0)})}});
  for (int level = 1; level < 3; ++level) {
    // Cell number `level` shows the aim one step lower, because the turret cells start at 1.
    // GunBarrel_45 therefore shows cell 1 (level 00) for three frames and cell 2 (level 45) from
    // frame 3 on.
    w::KeyTrack cell{w::kCell, {{0, w::kStep, float(level)}, {3, w::kStep, float(level + 1)}, {6, w::kStep, float(level + 1)}}};
    tracks.push_back({std::string("GunBarrel_") + levels[level], 6, {hullNode(), turretNode({cell})}});
  }
  {
    w::Node hatch;
    hatch.name = "hatch";
    // The hatch moves from y 14 to y 20 over the track's 10 frames, while hull and turret hold
    // still.
    hatch.tracks = {holdKey(w::kCell, 4), holdKey(w::kPosX, -4), {w::kPosY, {{0, w::kLinear, 14}, {10, w::kLinear, 20}}}};
    tracks.push_back({"GetOff", 10, {hullNode(), turretNode({turretCell(0)}), hatch}});
  }
  tracks.push_back({"Spiral_Wait_00", 30, {hullNode({swingKey(w::kRotZ, -6, 6, 30)}), turretNode({turretCell(0)})}});
  // The spin's start ends on a whole turn, where the spin itself starts.
  tracks.push_back({"Spiral_Rot_Start_00", 12,
                    {hullNode({{w::kRotZ, {{0, w::kLinear, 0}, {12, w::kLinear, 360}}}}), turretNode({turretCell(0)})}});
  {
    // A looping track ends at its second-last key.
    w::KeyTrack spin{w::kRotZ, {{0, w::kLinear, 0}, {10, w::kLinear, 360}, {20, w::kLinear, 720}}};
    // The second-last key is at frame 10, which is also the track's length, and lies a whole turn
    // from the first, so the repeat shows no jump. The last key only carries the same 36 degrees a
    // frame onward.
    spin.loops = true;
    tracks.push_back({"Spiral_Rotation_00", 10, {hullNode({spin}), turretNode({turretCell(0)})}});
  }
  {
    // The drill of the Spiral shot (cell 5): it grows in, then turns; the
    // parts ring around it.
    const auto drill = [](std::vector<w::KeyTrack> extra) {
      w::Node n;
      n.name = "drill";
      n.tracks = {holdKey(w::kCell, 5), holdKey(w::kPosY, 2)};
      for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
      return n;
    };
    // The drill reaches full height at frame 8, the track's length; the key at frame 9 holds it
    // there.
    tracks.push_back({"Spiral_Drill_Start", 8,
                      {drill({{w::kScaleY, {{0, w::kLinear, 0.2f}, {8, w::kLinear, 1}, {9, w::kStep, 1}}}})}});
    w::KeyTrack wobble{w::kScaleX, {{0, w::kLinear, 1}, {4, w::kLinear, 0.8f}, {8, w::kLinear, 1}}};
    wobble.loops = true;
    tracks.push_back({"Spiral_Drill", 8, {drill({wobble})}});
    tracks.push_back({"Spiral_Drill_Naname", 8, {drill({wobble, holdKey(w::kRotZ, 30)})}});
    const auto parts = [](float tilt) {
      w::Node n;
      n.name = "parts";
      // The tilt is added to each key, so the turn starts tilted but still closes: a tilt of 30
      // gives 30, 390 and 750 degrees. The parts are half-size copies of the drill's cell.
      w::KeyTrack spin{w::kRotZ, {{0, w::kLinear, tilt}, {8, w::kLinear, tilt + 360}, {16, w::kLinear, tilt + 720}}};
      spin.loops = true;
      n.tracks = {holdKey(w::kCell, 5), holdKey(w::kScaleX, 0.5f), holdKey(w::kScaleY, 0.5f), spin};
      return n;
    };
    tracks.push_back({"Spiral_Parts_Start", 8, {parts(0)}});
    tracks.push_back({"Spiral_Parts", 8, {parts(0)}});
    tracks.push_back({"Spiral_Parts_Naname", 8, {parts(30)}});
  }
  tracks.push_back({"R-Junp_00", 20, {hullNode({holdKey(w::kRotZ, -10)}), turretNode({turretCell(0)})}});
  tracks.push_back({"R-Junp_45", 20, {hullNode({holdKey(w::kRotZ, -10)}), turretNode({turretCell(1)})}});
  // The turns above are in degrees.
  turnsFromDegrees(tracks);
  // These lists name the slots that some tracks of a node key and others leave out: the body turns
  // in Jump but not in Wait, and the turret scales only in the turnaround. The parts node needs no
  // list because each of its tracks keys the same slots.
  restSlots(tracks, "body", {{w::kRotZ, 0.0f}, {w::kScaleX, 1.0f}, {w::kScaleY, 1.0f}});
  restSlots(tracks, "turret", {{w::kScaleX, 1.0f}});
  restSlots(tracks, "drill", {{w::kRotZ, 0.0f}, {w::kScaleX, 1.0f}, {w::kScaleY, 1.0f}});
  return tracks;
}

// The same colour as the upper hull in hullTexel; change the two together so that palette 0 still
// agrees with the drawn body.
constexpr uint32_t kTankHull = 0xFF7C9440u;

w::PaletteAnime anime(const char* name, std::vector<w::AnimeFrame> frames, bool loops) {
  w::PaletteAnime a;
  a.hash = hashName(name);
  // The field is inverted against the parameter: 0 marks a looping anime and 0xFFFF one that does
  // not loop.
  a.loop = loops ? 0 : 0xFFFF;
  a.frames = std::move(frames);
  return a;
}

}  // namespace

// Draws one gun picture as a dome with a barrel at the given angle. The texel must lie inside r,
// since the offsets are unsigned and would wrap. The flip to v upward makes a positive angle raise
// the barrel: in a region 16 high, the top row has v 15.5 and the bottom row 0.5.
uint32_t vehicleGunTexel(const AtlasRegion& r, double angleDeg, uint32_t x, uint32_t y, const VehicleGunLook& look) {
  const double u = double(x - r.x) + 0.5, v = double(r.h - (y - r.y)) - 0.5;  // v upward
  const double dx = u - look.cx, dy = v - look.cy;
  // The dome is tested before the barrel, so it covers the barrel's root at every angle.
  if (dx * dx + dy * dy <= look.domeRadius2) return dy > 1.0 ? look.domeTop : look.dome;
  const double a = angleDeg * kPi / 180.0;
  // Turns the offset into the barrel's own axes, so one straight rectangle test serves all angles.
  // At 45 degrees an offset of (4, 4) has along 5.66 and across 0, which is on the barrel's centre
  // line.
  const double along = dx * std::cos(a) + dy * std::sin(a);
  const double across = -dx * std::sin(a) + dy * std::cos(a);
  if (along >= 0.0 && along <= look.length && std::fabs(across) <= look.halfWidth)
    return along > look.tipFrom ? look.tip : look.barrel;
  return 0;
}

// Fills columns 0 to 10 and rows 0 to size of the region, both ends included, so a size of 12
// takes 13 rows. The rim runs down both sides and along the last row; the first row has none. size
// must stay below the region's height, as nothing here clips to it.
uint32_t vehicleHatchTexel(const AtlasRegion& r, uint32_t size, uint32_t x, uint32_t y, uint32_t rim, uint32_t fill) {
  const uint32_t lx = x - r.x, ly = y - r.y;
  if (ly > size || lx > 10) return 0;
  return ly == size || lx == 0 || lx == 10 ? rim : fill;
}

w::PaletteGroup vehicleBodyPalettes(const std::string& packageName, uint32_t hullColour) {
  std::string group = packageName;
  // Only the last extension is replaced: "Pl_G-Vantor_03.osb" gives "Pl_G-Vantor_03.osp". A name
  // without a dot just gets the ending added.
  const size_t dot = group.rfind('.');
  if (dot != std::string::npos) group = group.substr(0, dot);
  w::PaletteGroup g;
  g.hash = hashName((group + ".osp").c_str());
  // Palettes of one colour each: 0 the hull's own, 1 white, 2 the grey of
  // the exhausted state, 3 the red of the burn.
  g.palettes = {hullColour, 0xFFFFFFFFu, 0xFF808080u, 0xFFD04020u};
  // In each frame pair the first number is the palette and the second its duration. The sequences
  // that end a state or a flash close on the colour to return to: MuzzleFlash ends on 0, the hull,
  // but SystemCrash_MuzzleFlash on 2, so that a shot in the exhausted state goes back to grey.
  g.animes = {
      anime("Wait", {{0, 1}}, true),
      anime("Damage", {{1, 4}, {0, 4}}, true),
      anime("MuzzleFlash", {{1, 3}, {0, 3}}, false),
      anime("SystemCrash_Start", {{1, 4}, {2, 4}, {1, 4}, {2, 4}}, false),
      anime("SystemCrash", {{2, 1}}, true),
      anime("SystemCrash_End", {{2, 4}, {0, 4}, {2, 4}, {0, 4}}, false),
      anime("SystemCrash_Damage", {{1, 4}, {2, 4}}, true),
      anime("SystemCrash_MuzzleFlash", {{1, 3}, {2, 3}}, false),
      anime("Burn_Start", {{3, 1}}, false),
      anime("Burn", {{3, 3}, {1, 3}}, true),
      anime("Burn_End", {{3, 4}, {0, 4}}, false),
  };
  return g;
}

namespace {

// A soft round puff, white at its heart; the effects tint it.
uint32_t puffTexel(uint32_t x, uint32_t y) {
  const double u = (x + 0.5) / 16.0 - 1.0, v = (y + 0.5) / 16.0 - 1.0;
  const double d = std::sqrt(u * u + v * v);
  if (d >= 1.0) return 0;
  // Alpha falls evenly with the distance, so even the texels next to the centre stay just below
  // full: texel (15, 16) gets 244. The colour is white throughout, and the tint keys of puffTrack
  // give the hue.
  const uint32_t a = uint32_t((1.0 - d) * 255.0 + 0.5);
  return a << 24 | 0xFFFFFFu;
}

// A puff that grows from `from` to `to` and fades over the length, tinted.
w::Track puffTrack(const std::string& name, float length, float from, float to, uint32_t rgb, float rise = 0) {
  w::Node n;
  n.name = "puff";
  const auto channel = [&](uint32_t shift) { return float((rgb >> shift) & 0xFF) / 255.0f; };
  // Both scale tracks share their keys, so the puff stays round. Its height starts at 4 and ends
  // at 4 + rise, so a negative rise sinks it: Hover, with -3, ends at 1.
  n.tracks = {holdKey(w::kCell, 0),
              {w::kScaleX, {{0, w::kLinear, from}, {length, w::kLinear, to}}},
              {w::kScaleY, {{0, w::kLinear, from}, {length, w::kLinear, to}}},
              {w::kPosY, {{0, w::kLinear, 4}, {length, w::kLinear, 4 + rise}}},
              {w::kModA, {{0, w::kLinear, 1}, {length, w::kLinear, 0}}},
              holdKey(w::kModR, channel(16)),
              holdKey(w::kModG, channel(8)),
              holdKey(w::kModB, channel(0))};
  return {name, length, {n}};
}

}  // namespace

// The name goes only into the hash of the palette group. Packages built with different names have
// the same pictures, cells and tracks.
w::Package tankBodyPackage(const std::string& name) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kAtlasW, kAtlasH, bodyTexel));
  // The order is fixed by the numbers in bodyTracks: hull 0, turrets 1 to 3, hatch 4, drill 5. A
  // new cell belongs at the end.
  p.cells = {atlasCell(kHull, kAtlasW, kAtlasH), atlasCell(kTurrets[0], kAtlasW, kAtlasH), atlasCell(kTurrets[1], kAtlasW, kAtlasH), atlasCell(kTurrets[2], kAtlasW, kAtlasH),
             atlasCell(kHatch, kAtlasW, kAtlasH), atlasCell(kDrill, kAtlasW, kAtlasH)};
  // The drill attacks what it touches.
  p.cellRects.resize(p.cells.size());
  // Index 5 is the drill's cell and needs the resize above. The rectangle belongs to the cell and
  // not to a node, so the Spiral_Parts tracks, which draw cell 5 too, refer to the same record.
  p.cellRects[5].list1.push_back({0, 0, 16, 16, 0});
  p.tracks = bodyTracks();
  p.paletteRows = 1;
  // One palette row is 256 entries of four values, 1024 in all, so this size goes together with
  // paletteRows.
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {vehicleBodyPalettes(name, kTankHull)};
  return p;
}

w::Package tankTirePackage() {
  // Three wheels in a row that roll as the tyre control turns them.
  w::Package p = picture({"main"}, 8, 8, [](uint32_t x, uint32_t y) {
    // Measured from texel (4, 4), squared distances above 16 are cut away to leave a disc. The
    // light hub and the cross of spokes make the turning visible.
    const int dx = int(x) - 4, dy = int(y) - 4;
    const int d = dx * dx + dy * dy;
    if (d > 16) return 0u;
    return d <= 2 || (dx == 0 || dy == 0) ? 0xFF909090u : 0xFF202020u;
  });
  // Drops the tracks that came with the picture, so that the rolling "main" built below takes
  // their place; the texture and cell stay.
  p.tracks.clear();
  w::Track roll{"main", 20, {}};
  for (int i = 0; i < 3; ++i) {
    // The three wheels stand at x -10, 0 and 10.
    w::Node wheel = still("wheel" + std::to_string(i), 0, -10.0f + 10.0f * i, 4.0f);
    w::KeyTrack spin{w::kRotZ, {{0, w::kLinear, 0}, {20, w::kLinear, -360}, {40, w::kLinear, -720}}};
    // As with the body's spin, the second-last key is at the track's length, here frame 20 and one
    // whole backward turn.
    spin.loops = true;
    wheel.tracks.push_back(spin);
    roll.nodes.push_back(wheel);
  }
  p.tracks.push_back(roll);
  // The tyre control's tracks: one wheel or mudguard each. "Rolling" turns
  // a quarter turn a frame over its four frames, which the control picks by
  // the distance travelled; the motion tracks tilt, squash or spin it.
  const auto wheelTrack = [](const std::string& name, float length, std::vector<w::KeyTrack> keys, bool loop) {
    w::Node n = still("wheel", 0);
    for (w::KeyTrack& k : keys) {
      k.loops = loop;
      n.tracks.push_back(k);
    }
    return w::Track{name, length, {n}};
  };
  // The extra key one frame past the length repeats the end value, so the slot has a held value
  // there.
  const auto ramp = [](uint32_t slot, float from, float to, float length) {
    return w::KeyTrack{slot, {{0, w::kLinear, from}, {length, w::kLinear, to}, {length + 1, w::kStep, to}}};
  };
  // Frames 0 to 3 are the four poses. The second-last key, at frame 4, closes the turn at -360,
  // and the one at frame 5 lies past the loop.
  p.tracks.push_back(wheelTrack("Rolling", 4,
                                {{w::kRotZ, {{0, w::kStep, 0}, {1, w::kStep, -90}, {2, w::kStep, -180},
                                             {3, w::kStep, -270}, {4, w::kStep, -360}, {5, w::kStep, -450}}}},
                                true));
  // A mudguard is the wheel picture flattened: 8 by 8 becomes 12 by 2.8. Its node has a name of
  // its own, apart from the "wheel" rest values below.
  for (const char* name : {"Mudguard", "Mudguard_Rear"}) {
    w::Node n = still("guard", 0, 0, 4);
    n.tracks.push_back(holdKey(w::kScaleX, 1.5f));
    n.tracks.push_back(holdKey(w::kScaleY, 0.35f));
    p.tracks.push_back({name, 1, {n}});
  }
  // The Dive and Hovering tracks chain by value: the start ramps to what the middle track holds,
  // and the end ramps back from it. Change 90 or 0.5 in all three, or the wheel jumps between
  // them.
  p.tracks.push_back(wheelTrack("Dive_Start", 8, {ramp(w::kRotZ, 0, 90, 8)}, false));
  p.tracks.push_back(wheelTrack("Dive", 8, {holdKey(w::kRotZ, 90)}, false));
  p.tracks.push_back(wheelTrack("Dive_End", 8, {ramp(w::kRotZ, 90, 0, 8)}, false));
  p.tracks.push_back(wheelTrack("Hovering_Start", 8, {ramp(w::kScaleY, 1, 0.5f, 8)}, false));
  p.tracks.push_back(wheelTrack("Hovering", 8, {holdKey(w::kScaleY, 0.5f)}, false));
  p.tracks.push_back(wheelTrack("Hovering_End", 8, {ramp(w::kScaleY, 0.5f, 1, 8)}, false));
  p.tracks.push_back(wheelTrack("Spiral_Start", 6, {ramp(w::kRotZ, 0, -180, 6)}, false));
  // Both names get the same motion, one backward turn in 8 frames.
  for (const char* name : {"Spiral", "Spiral_Naname"})
    p.tracks.push_back(
        wheelTrack(name, 8, {{w::kRotZ, {{0, w::kLinear, 0}, {8, w::kLinear, -360}, {16, w::kLinear, -720}}}}, true));
  p.tracks.push_back(wheelTrack("Spiral_End", 6, {ramp(w::kRotZ, -180, -360, 6)}, false));
  // The turns above are in degrees.
  turnsFromDegrees(p.tracks);
  // The Hovering tracks key only the height and the others only the turn, so both slots are listed
  // here.
  restSlots(p.tracks, "wheel", {{w::kRotZ, 0.0f}, {w::kScaleY, 1.0f}});
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {vehicleBodyPalettes(kTankTirePackage, kTankHull)};
  return p;
}

w::Package tankEffectPackage() {
  w::Package p;
  p.textures.push_back(texture(32, 32, puffTexel));
  // The one cell, index 0, is what puffTrack holds. The scales multiply its 16 units, so Death_MA
  // grows from 16 to 80.
  p.cells.push_back(w::quadCell(16, 16));
  p.tracks = {
      puffTrack("Smoke", 18, 0.6f, 1.6f, 0xC8C0A8),
      puffTrack("SPCharge_Landing_S", 20, 0.8f, 2.0f, 0x60C0FF, 4),
      puffTrack("SPCharge_Landing_M", 24, 1.0f, 2.8f, 0x60E0FF, 6),
      puffTrack("SPCharge_Landing_L", 30, 1.2f, 3.6f, 0xA0FFFF, 8),
      puffTrack("Death_MA", 40, 1.0f, 5.0f, 0xFF8030, 10),
      puffTrack("Submergence_S_MA", 16, 0.8f, 1.8f, 0x80B0FF, 6),
      puffTrack("Submergence_S_Hu", 16, 0.5f, 1.2f, 0x80B0FF, 4),
      puffTrack("Poison_S_MA", 16, 0.8f, 1.8f, 0xB060E0, 6),
      puffTrack("Poison_S_Hu", 16, 0.5f, 1.2f, 0xB060E0, 4),
      // The vehicles' motion effects and the tank's particles.
      puffTrack("Hover", 12, 0.5f, 1.0f, 0xE0D8C0, -3),
      puffTrack("Hover_End", 8, 1.0f, 0.3f, 0xE0D8C0, -2),
      puffTrack("R-Junp_Wall", 12, 0.6f, 1.8f, 0xFFF0C0),
      puffTrack("Dive", 10, 0.4f, 0.9f, 0x80C0FF),
      puffTrack("Vernier", 6, 0.5f, 0.8f, 0xFFA040, -4),
      puffTrack("G-Vantor", 20, 1.4f, 1.6f, 0x7C9440),
      puffTrack("SPCharge_Particle_S", 12, 0.3f, 0.2f, 0x60E0FF),
      puffTrack("SPCharge_Particle_M", 12, 0.45f, 0.3f, 0x60E0FF),
      puffTrack("SPCharge_Particle_L", 12, 0.6f, 0.4f, 0xA0FFFF),
      // The flash of the recharged SP and of the full FullAB charge.
      puffTrack("Recharge", 30, 1.0f, 4.0f, 0x80FFFF, 6),
  };
  return p;
}

std::vector<std::string> tankPlaceholderNames() { return {"Pl01_Shell_S.osb", "Pl01_SubWeapon_S.osb"}; }

// Writes the packages one by one and returns false at the first failure, leaving the later ones
// unwritten.
bool writeTankData(const QelDataPathContext& ctx, std::string* error) {
  if (!put(ctx, "osb", kTankBodyPackage, w::writePackage(tankBodyPackage()), error)) return false;
  // A second body with the same drawing; the name is passed so that its palette group gets a hash
  // of its own.
  if (!put(ctx, "osb", "Pl_G-Vantor_03.osb", w::writePackage(tankBodyPackage("Pl_G-Vantor_03.osb")), error))
    return false;
  if (!put(ctx, "osb", kTankTirePackage, w::writePackage(tankTirePackage()), error)) return false;
  if (!put(ctx, "osb", kTankEffectPackage, w::writePackage(tankEffectPackage()), error)) return false;
  // The third pilot set's tank in the add-on folder: the tank's body,
  // shells, sub weapons and effects under its own names.
  const std::pair<const char*, w::Package> addon[] = {
      {"Pl_GiantPibbo_01.osb", tankBodyPackage(kAddonBodyPackage)},
      {"Pl_GiantPibbo_Shell.osb", shellPackage()},
      {"Pl_GiantPibbo_SubWeapon_S.osb", subWeaponPackage()},
      {"Pl_GiantPibbo_Effect.osb", tankEffectPackage()},
  };
  // All four packages are built in the array before the first of them is written. The prefix is
  // joined to the file name only here.
  for (const auto& [name, package] : addon)
    if (!put(ctx, "osb", std::string("Addon:1:") + name, w::writePackage(package), error)) return false;
  // The shells and sub weapons come with the tank's weapons: a dot for now.
  for (const std::string& name : tankPlaceholderNames()) {
    const w::Package dot = picture({"main"}, 4, 4, [](uint32_t, uint32_t) { return 0xFFFFE080u; });
    if (!put(ctx, "osb", name, w::writePackage(dot), error)) return false;
  }
  return true;
}

}  // namespace qeldemo
