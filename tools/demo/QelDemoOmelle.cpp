/*
 * Draws a small vehicle's body into one atlas texture and builds the package of tracks that
 * animate it. bodyTexel() picks the painter for each atlas region, and omelleBodyPackage() cuts
 * the same regions into cells. The tracks from bodyTracks() refer to those cells by number, so the
 * region list, the cell order and the numbers in the nodes have to agree. writeOmelleData() turns
 * the package into bytes and files it.
 */
#include "tools/demo/QelDemoOmelle.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoTank.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The atlas, 64 by 32: the hull (32 by 16) top left, the cannon at the
// three aim levels (16 by 16 each) beside and below it, the open hatch.
constexpr uint32_t kAtlasW = 64, kAtlasH = 32;
using Region = AtlasRegion;
constexpr Region kHull{0, 0, 32, 16};
// Indexed by aim level; the third lies under the hull's right half, and the region right of it
// stays clear.
constexpr Region kCannons[3] = {{32, 0, 16, 16}, {48, 0, 16, 16}, {16, 16, 16, 16}};
constexpr Region kHatch{0, 16, 16, 16};
constexpr uint32_t kHullColour = 0xFF3878C0u;

// An egg-shaped hull on two wheels, a light band round its middle.
uint32_t hullTexel(uint32_t x, uint32_t y) {
  const double u = (double(x - kHull.x) + 0.5 - 16.0) / 15.0, v = (double(y - kHull.y) + 0.5 - 7.0) / 7.0;
  const uint32_t ly = y - kHull.y, lx = x - kHull.x;
  // The lowest four rows belong to the wheels and return before the ellipse is tested, so the gap
  // between the wheels stays clear.
  if (ly >= 12) {
    // The cast to int comes before the subtraction because unsigned values would wrap left of a
    // wheel's centre. The remainder repeats one wheel at columns 8 and 24, each nine columns wide.
    const int dx = int(lx % 16) - 8;
    return dx * dx <= 16 ? 0xFF202830u : 0;
  }
  const double d = u * u + v * v;
  if (d > 1.0) return 0;
  // The dark rim is tested before the light band, so the band stops short of the outline.
  if (d > 0.8) return 0xFF183058u;
  if (ly == 6 || ly == 7) return 0xFFA8D0F0u;
  return v < 0 ? kHullColour : 0xFF2C5C98u;
}

// A short thick cannon from the hull's top at the angle (0, 45, 90 up).
constexpr VehicleGunLook kCannonLook{4.0, 3.0, 6.25, 9.0, 1.8, 7.5, 0xFF5890D0u, 0xFF5890D0u, 0xFF304860u, 0xFFF0E060u};

uint32_t bodyTexel(uint32_t x, uint32_t y) {
  // The regions don't overlap, so the order of these tests doesn't affect the result.
  if (kHull.contains(x, y)) return hullTexel(x, y);
  for (int level = 0; level < 3; ++level)
    if (kCannons[level].contains(x, y)) return vehicleGunTexel(kCannons[level], level * 45.0, x, y, kCannonLook);
  if (kHatch.contains(x, y)) return vehicleHatchTexel(kHatch, 10, x, y, 0xFF183058u, 0xFF88B8E8u);
  return 0;
}

// Cells: 0 hull, 1 to 3 the cannon by aim level, 4 the hatch.
w::Node hullNode(std::vector<w::KeyTrack> extra = {}) {
  w::Node n;
  n.name = "body";
  n.tracks = {holdKey(w::kCell, 0), holdKey(w::kPosY, 8.0f)};
  for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
  return n;
}

w::Node cannonNode(int level, std::vector<w::KeyTrack> extra = {}) {
  w::Node n;
  n.name = "cannon";
  // The cell track has to stay first: bodyTracks() replaces tracks[0] to change the cannon's
  // picture during a track.
  n.tracks = {holdKey(w::kCell, float(1 + level)), holdKey(w::kPosX, 2.0f), holdKey(w::kPosY, 18.0f)};
  for (w::KeyTrack& t : extra) n.tracks.push_back(std::move(t));
  return n;
}

std::vector<w::Track> bodyTracks() {
  std::vector<w::Track> tracks;
  const char* const levels[3] = {"00", "45", "90"};
  // Scale X runs from -1 through 0 at frame 4 to 1, so the picture starts mirrored, narrows to
  // nothing and opens the right way round. Hull and cannon both get it and so turn together.
  const w::KeyTrack squeeze{w::kScaleX, {{0, w::kLinear, -1}, {8, w::kLinear, 1}}};
  for (int level = 0; level < 3; ++level) {
    const std::string l = levels[level];
    tracks.push_back({"Wait_" + l, 40, {hullNode({swingKey(w::kPosY, 8.0f, 8.5f, 40)}), cannonNode(level)}});
    // The level turnaround has no suffix.
    tracks.push_back({level == 0 ? std::string("Turnaround") : "Turnaround_" + l, 8,
                      {hullNode({squeeze}), cannonNode(level, {squeeze})}});
    tracks.push_back({"Jump_" + l, 30, {hullNode({holdKey(w::kRotZ, 6)}), cannonNode(level)}});
    tracks.push_back({"Landing_" + l, 6,
                      {hullNode({{w::kScaleY, {{0, w::kLinear, 0.75f}, {6, w::kLinear, 1}}}}), cannonNode(level)}});
  }
  tracks.push_back({"Move", 12, {hullNode({swingKey(w::kRotZ, -3, 3, 12)}), cannonNode(0)}});
  for (int level = 1; level < 3; ++level) {
    w::Node cannon = cannonNode(level);
    // Steps from the previous level's cell to this one's halfway through. For level 1 that is cell
    // 1 at frame 0 and cell 2 at frame 3; the key at 6 repeats cell 2 to reach the track's length.
    cannon.tracks[0] = {w::kCell, {{0, w::kStep, float(level)}, {3, w::kStep, float(level + 1)}, {6, w::kStep, float(level + 1)}}};
    tracks.push_back({std::string("GunBarrel_") + levels[level], 6, {hullNode(), cannon}});
  }
  {
    w::Node hatch;
    hatch.name = "hatch";
    // The hatch rises from 12 to 18 over the ten frames of the track.
    hatch.tracks = {holdKey(w::kCell, 4), holdKey(w::kPosX, -5), {w::kPosY, {{0, w::kLinear, 12}, {10, w::kLinear, 18}}}};
    tracks.push_back({"GetOff", 10, {hullNode(), cannonNode(0), hatch}});
  }
  // The turns above are in degrees.
  turnsFromDegrees(tracks);
  // These are the hull slots that only some tracks key: Jump and Move turn it, Turnaround scales
  // X, Landing scales Y. The values are neutral, no turn and full size.
  restSlots(tracks, "body", {{w::kRotZ, 0.0f}, {w::kScaleX, 1.0f}, {w::kScaleY, 1.0f}});
  restSlots(tracks, "cannon", {{w::kScaleX, 1.0f}});
  return tracks;
}

}  // namespace

w::Package omelleBodyPackage() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kAtlasW, kAtlasH, bodyTexel));
  // The order fixes the cell numbers: hullNode() uses 0, cannonNode() 1 plus the level, and the
  // hatch 4.
  p.cells = {atlasCell(kHull, kAtlasW, kAtlasH), atlasCell(kCannons[0], kAtlasW, kAtlasH), atlasCell(kCannons[1], kAtlasW, kAtlasH), atlasCell(kCannons[2], kAtlasW, kAtlasH),
             atlasCell(kHatch, kAtlasW, kAtlasH)};
  p.tracks = bodyTracks();
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  // Built from the same colour the hull is painted with, so a change to kHullColour reaches both.
  p.paletteGroups = {vehicleBodyPalettes(kOmelleBodyPackage, kHullColour)};
  return p;
}

bool writeOmelleData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kOmelleBodyPackage, w::writePackage(omelleBodyPackage()), error);
}

}  // namespace qeldemo
