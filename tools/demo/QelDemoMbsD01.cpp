/*
 * Draws a ship, its shots and its shield minion into one package, and builds the side-view stage
 * they appear in: a scroll map of one row of screens, the object sets placed on it and the room
 * map. The package part works by frame number, which is the texture column, the display cell and
 * the rectangle index alike. The stage part works in tiles of 16 pixels for the map and in pixels
 * with y upwards for the objects, so floor height and arena positions have to agree between the
 * two. The write function runs the builders and stops at the first file that fails.
 */
#include "tools/demo/QelDemoMbsD01.h"

#include <cmath>
#include <cstdint>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCellW = 64, kCellH = 48;
// The order is that of the texture strip, and the package builder makes the display cells in the
// same order; insert a new frame before kFrames.
enum Frame : uint32_t {
  kShip0, kShip1, kCharged, kShield, kSilhouette, kJet, kGlow, kBeam, kStriker, kBlast, kMinion, kMinionShield,
  kShieldShell, kThunder, kThunderSpark, kFrames
};
constexpr uint32_t kTexW = kCellW * kFrames, kTexH = kCellH;

double sq(double v) { return v * v; }

// A grey-blue hull with a red cockpit, pointing right; the charged frame
// glows violet, the silhouette is a dark small hull.
uint32_t hull(double u, double v, uint32_t body, uint32_t rim, bool flame) {
  // Below 1 inside the hull's ellipse; the outer part above 0.75 takes the rim colour.
  const double e = sq(u / 0.8) + sq(v / 0.35);
  if (e < 1.0) {
    if (sq((u - 0.35) / 0.2) + sq((v - 0.08) / 0.12) < 1.0) return argb(1, 0xD03030);
    return argb(1, e > 0.75 ? rim : body);
  }
  // Reached only outside the hull, so the flame shows just where it sticks out behind the tail.
  if (flame && u < -0.75 && u > -0.98 && std::fabs(v) < 0.12) return argb(1, 0xFFB040);
  return 0u;
}

uint32_t d01Texel(uint32_t x, uint32_t y) {
  const uint32_t frame = x / kCellW;
  const double u = ((x % kCellW) + 0.5) / kCellW * 2 - 1, v = 1 - (y + 0.5) / kCellH * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (frame) {
    case kShip0: return hull(u, v, 0x6080A0, 0x304050, true);
    case kShip1: return hull(u, v, 0x6888A8, 0x304050, false);
    case kCharged:
      // The ring comes before the hull, so it stays whole where the flame would cross it.
      if (r > 0.8 && r < 0.95) return argb(0.8, 0xC060FF);
      return hull(u, v, 0x9070D0, 0x503080, true);
    case kShield: return r > 0.78 && r < 0.95 ? argb(0.7, 0x60E0FF) : (r <= 0.78 ? argb(0.15, 0x60E0FF) : 0u);
    // Tripling the coordinates shrinks the hull to a third, about 17 pixels long.
    case kSilhouette: return hull(u * 3, v * 3, 0x202838, 0x101418, false);
    case kJet: return std::fabs(v) < 0.15 && u < 0 && u > -0.6 ? argb(1, 0xFFD060) : 0u;
    case kGlow: return r < 0.2 ? argb(1, 0xFF60A0) : 0u;
    case kBeam: return std::fabs(u) < 0.08 ? argb(1, std::fabs(u) < 0.03 ? 0xFFFFFF : 0xFF4080) : 0u;
    case kStriker: return r < 0.18 ? argb(1, r < 0.08 ? 0xFFFFA0 : 0x40C0FF) : 0u;
    case kBlast: return r < 0.7 ? argb(1, r < 0.35 ? 0xFFF0A0 : 0xFF7020) : 0u;
    case kMinion: return r < 0.35 ? argb(1, r > 0.28 ? 0x205080 : 0x40A0E0) : 0u;
    case kMinionShield: return r > 0.5 && r < 0.62 ? argb(0.8, 0x80F0FF) : 0u;
    case kShieldShell: return r < 0.16 ? argb(1, r < 0.07 ? 0xFFFFFF : 0x80F0FF) : 0u;
    case kThunder: {
      // A zig-zag bolt the cell's height.
      const double x = 0.12 * std::sin(v * 9.0);
      return std::fabs(u - x) < 0.05 ? argb(1, 0xFFFF80) : (std::fabs(u - x) < 0.1 ? argb(0.5, 0xA0C0FF) : 0u);
    }
    case kThunderSpark: return std::fabs(u) < 0.2 && std::fabs(v + 0.85) < 0.12 ? argb(1, 0xFFFFA0) : 0u;
    default: return 0u;
  }
}

// Takes the length of the whole track and shares it out, so 16 frames over two cells give 8 each.
// The list must not be empty, as its size is the divisor.
w::Track track(const std::string& name, std::vector<uint32_t> cells, float length, bool once) {
  return cellTrack(name, cells, length / static_cast<float>(cells.size()), once, 0.0f, "Root");
}

// A one-shot track whose "Root" node moves by dy over its length.
w::Track drift(const std::string& name, uint32_t cell, float length, float dy) {
  w::Track t = track(name, {cell}, length, true);
  // Adds a linear move from 0 to dy to the track's first node; the last key sits on the track's
  // length, so the full distance is reached just as it ends.
  t.nodes[0].tracks.push_back({w::kPosY, {{0, w::kLinear, 0.0f}, {length, w::kLinear, dy}}});
  return t;
}

// A rectangle without offset from the cell's origin; one that sits elsewhere is written out in
// full, as for kThunderSpark.
w::HitRect rect(int32_t width, int32_t height, uint32_t attr) { return {0, 0, width, height, attr}; }

}  // namespace

w::Package mbsD01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kTexW, kTexH, d01Texel));
  // Cells are shown at the size they are drawn, so rectangle sizes compare directly with the art:
  // the hull is 0.8 * 64 = 51 pixels long, its defence 48.
  for (uint32_t i = 0; i < kFrames; ++i)
    p.cells.push_back(w::quadCell(float(kCellW), float(kCellH), float(i * kCellW) / kTexW, 0.0f,
                                  float((i + 1) * kCellW) / kTexW, 1.0f));
  // The guard bit of a rectangle's attribute word.
  constexpr uint32_t guard = 1u << 26;
  // The silhouette and the jet keep these empty lists, so the Orbit tracks and the second half of
  // Enter have no contact.
  p.cellRects.assign(kFrames, {});
  for (uint32_t c : {kShip0, kShip1}) p.cellRects[c] = {{rect(44, 16, 0)}, {rect(48, 20, 0)}};
  // The charge hurts on contact; hits on its rim are guarded and break it.
  p.cellRects[kCharged] = {{rect(48, 20, 0)}, {rect(56, 28, 2 | guard)}};
  p.cellRects[kShield] = {{rect(56, 40, 1)}, {rect(60, 44, 1 | guard)}};
  p.cellRects[kGlow] = {{rect(8, 8, 0)}, {}};
  p.cellRects[kBeam] = {{rect(8, 40, 0)}, {rect(8, 40, 0)}};
  p.cellRects[kStriker] = {{rect(8, 8, 0)}, {rect(8, 8, 0)}};
  p.cellRects[kBlast] = {{rect(36, 36, 0)}, {}};
  p.cellRects[kMinion] = {{rect(20, 20, 0)}, {rect(22, 22, 0)}};
  p.cellRects[kMinionShield] = {{rect(36, 36, 0)}, {rect(40, 40, guard)}};
  p.cellRects[kShieldShell] = {{rect(8, 8, 0)}, {}};
  p.cellRects[kThunder] = {{rect(10, 48, 0)}, {}};
  // The spark is drawn at v = -0.85, which is about 20 pixels below the middle of a 48-pixel cell;
  // the offset of -21 follows it there.
  p.cellRects[kThunderSpark] = {{{0, -21, 12, 6, 0}}, {}};
  enemyPalette(p, "Mbsd01_01.osp");
  // The ship.
  p.tracks.push_back(track("Move", {kShip0, kShip1}, 16, false));
  p.tracks.push_back(track("Enter", {kShip1, kSilhouette}, kMbsD01EnterLength, true));
  // Y points up, so the negative distance sinks the ship and the positive one below lifts it.
  p.tracks.push_back(drift("Out_Sink", kShip0, kMbsD01OutLength, -kMbsD01OutDrop));
  p.tracks.push_back(drift("Out_Float", kShip0, kMbsD01OutLength, kMbsD01OutDrop));
  p.tracks.push_back(track("Orbit_S", {kSilhouette}, 8, false));
  p.tracks.push_back(track("Orbit_L", {kJet}, 8, false));
  p.tracks.push_back(track("Orbit_L_Flip", {kJet}, 8, false));
  // Swaps cells every 4 frames, and the rectangles with them: the guarded rim belongs to the
  // charged cell only.
  p.tracks.push_back(track("Energy", {kCharged, kShip0}, 8, false));
  p.tracks.push_back(track("Energy_End", {kShip1, kShip0}, kMbsD01EnergyEndLength, true));
  p.tracks.push_back(track("Shield_Start", {kShield}, kMbsD01ShieldLength, true));
  p.tracks.push_back(track("Shield_Wait", {kShield}, 8, false));
  p.tracks.push_back(track("Shield_End", {kShield}, kMbsD01ShieldLength, true));
  // The shots.
  p.tracks.push_back(track("Laser", {kBeam}, 8, false));
  p.tracks.push_back(track("Laser_S", {kGlow}, 8, false));
  p.tracks.push_back(track("Strikershot_Start", {kStriker}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Strikershot", {kStriker}, 8, false));
  p.tracks.push_back(track("Strikershot_End", {kBlast}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Explosion", {kBlast}, kMbsD01ExplosionLength, true));
  // The shield minion.
  p.tracks.push_back(track("Fshield_Body_Wait", {kMinion}, 8, false));
  p.tracks.push_back(track("Fshield_Body_Expansion", {kMinion}, 8, false));
  p.tracks.push_back(track("Fshield_Start", {kMinionShield}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Fshield_Wait", {kMinionShield}, 8, false));
  p.tracks.push_back(track("Fshield_End", {kMinionShield}, kMbsD01ShotLength, true));
  // The shield minion's shell and thunder column.
  p.tracks.push_back(track("Fshield_Shell", {kShieldShell}, 8, false));
  p.tracks.push_back(track("Fshield_Shell_End", {kBlast}, kMbsD01ShotLength, true));
  // The cell is listed twice but the length is shared between the two, so the track is no longer
  // for it.
  p.tracks.push_back(track("Thunder", {kThunder, kThunder}, kMbsD01ThunderLength, true));
  p.tracks.push_back(track("Thunder_Shell_start", {kThunderSpark}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Thunder_Shell", {kThunderSpark}, 8, false));
  p.tracks.push_back(track("Thunder_Shell_End", {kThunderSpark}, kMbsD01ShotLength, true));
  paletteShaded(p);
  return p;
}

namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
// The values index both the tile art and the collision codes, so kTileKinds and m.codes must grow
// with them.
enum Tile : uint16_t { kOpen = 0, kRock = 1, kPlate = 2 };
constexpr uint32_t kTileKinds = 3;

// A violet dusk, the area's rock and the arenas' dark plates.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 7 + y * 5) % 31 == 0 ? 0xFF503870u : 0xFF281838u;
    case kRock: return (x + y) % 5 == 0 ? 0xFF604830u : 0xFF907050u;
    default: return y == 0 ? 0xFFA0A8C0u : ((x + y * 2) % 11 == 0 ? 0xFF404860u : 0xFF585E78u);
  }
}

// The object sets take the arenas' places from kMbsD01ArenaLeft instead, so a change here must be
// matched there.
bool isArena(uint32_t screen) { return screen == 1 || screen == 3; }

}  // namespace

qelscroll::Map mbsD01StageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileKinds, tileTexel);
  // Rock and plate share code 16; they differ in looks alone.
  m.codes = {0, 16, 16};
  // A floor two tiles deep, plated under the arenas; walls at both ends.
  qelscroll::Layer l;
  for (uint32_t screen = 0; screen < kMbsD01StageScreens; ++screen) {
    // Rows count from the top, so the floor is rows 13 and 14, and the tile at row 13, column 2
    // has index 13 * 26 + 2 = 340.
    std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kOpen);
    for (uint32_t x = 0; x < kTilesX; ++x)
      for (uint32_t row = kTilesY - 2; row < kTilesY; ++row) tiles[row * kTilesX + x] = isArena(screen) ? kPlate : kRock;
    // Runs after the floor, so the end walls replace its outermost tiles and reach the full
    // height.
    for (uint32_t row = 0; row < kTilesY; ++row) {
      if (screen == 0) tiles[row * kTilesX] = kRock;
      if (screen + 1 == kMbsD01StageScreens) tiles[row * kTilesX + kTilesX - 1] = kRock;
    }
    // The size before the push is the index the new screen is about to get; taken afterwards it
    // would be one too high.
    l.screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(std::move(tiles));
  }
  l.across = kMbsD01StageScreens;
  l.down = 1;
  m.layers.push_back(l);
  m.screensAcross = kMbsD01StageScreens;
  m.screensDown = 1;
  return m;
}

std::vector<qelsetdata::Set> mbsD01StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 where the tank comes down, so it can take off again.
  sets[0].kinds = {0x60004, 0x600FF, 0x600FE, 0x600FC, 0x20131, 0x6001A};
  // This assignment replaces the list, so it has to come before the loop that appends the arenas'
  // objects.
  sets[0].entries = {{0x60004, kAreaBStart[0], kMbsD01Floor, 0, 0, 0, 0, 0}};
  // Each arena as the first boss's room is: the trigger box just inside
  // the arena's screen, the walk-in mark a little further, the camera frame
  // on the screen; the ship at the screen's middle with its move box the
  // screen's size around it, and the platform stream's rectangle, 400
  // wide and 256 high, standing on the floor.
  const float screenW = float(kTilesX * 16), screenH = float(kTilesY * 16);
  const int32_t box[2] = {int32_t(screenW), int32_t(screenH)};
  for (int32_t i = 0; i < 2; ++i) {
    const float left = kMbsD01ArenaLeft[i], middle = left + screenW / 2;
    // One number joins the trigger box, the walk-in mark and the camera frame of an arena; the
    // ship's entry carries the arena's index i instead.
    const uint8_t fight = uint8_t(kMbsD01Fights[i]);
    sets[0].entries.push_back({0x600FF, left + 48.0f, kMbsD01Floor + 24.0f, 0, fight, 96, 48, 0});
    sets[0].entries.push_back({0x600FE, left + 96.0f, kMbsD01Floor + 8.0f, 0, fight, 0, 0, 0});
    sets[0].entries.push_back({0x600FC, middle, screenH / 2, 0, fight, int32_t(screenW), int32_t(screenH), 0});
    sets[0].entries.push_back({0x20131, middle, screenH / 2, 0, uint8_t(i), box[0], box[1], 0});
    // 128 is half the height of 256, which puts the rectangle's foot on the floor; change the two
    // together.
    sets[0].entries.push_back({0x6001A, middle, kMbsD01Floor + 128.0f, 0, 0, 400, 256, 0});
  }
  return sets;
}

bool writeMbsD01Data(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  // Both kinds are looked up before anything is written, so a missing one leaves no partial set of
  // files.
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  const std::vector<qelsetdata::Marker> markers = {{"Start0", kAreaBStart[0], kAreaBStart[1], 1}};
  qelmapb::Map rooms;
  rooms.width = kMbsD01StageScreens;
  for (uint32_t s = 0; s < kMbsD01StageScreens; ++s)
    rooms.cellWords.push_back(qelmapb::cellWord(s == 0 ? 0 : 1, s + 1 == kMbsD01StageScreens ? 0 : 1, 0, 0, 0, 1));
  // The chain stops at the first failure: files written before it stay, later ones are not
  // attempted. The set data also stores the scroll's name, so it takes the same constant the
  // scroll file is written under.
  return put(ctx, "osb", kMbsD01Package, w::writePackage(mbsD01Package()), error) &&
         qeldatatool::writeDataFile(ctx, kMbsD01StageSet, stb->mode,
                                    qelsetdata::writeSetData(mbsD01StageSets(), markers, kMbsD01StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMbsD01StageScroll, scb->mode, qelscroll::writeMap(mbsD01StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kMbsD01StageMap, rooms, error) &&
         // D-1 and D-3 have no stage here, but every stage of the planet
         // reads the maps of all its areas: each is one room, never visited.
         qelmapb::writeMap(ctx, "Area_D_Mid1.mapb", qelmapb::Map(), error) &&
         qelmapb::writeMap(ctx, "Area_D_Mid3.mapb", qelmapb::Map(), error);
}

}  // namespace qeldemo
