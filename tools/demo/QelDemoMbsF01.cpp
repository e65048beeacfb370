/*
 * Produces a tank boss's sprite package and the stage it is fought in, and writes both out as data
 * files. The sprites come from a painted one-row atlas whose cell numbers also index the quads and
 * rectangles, and separate tracks for turret, caterpillar, jug, drill and effects share lengths so
 * that they can run side by side. The stage is two screens of tiles, four object sets, a start
 * marker and a small room map. The boss's fight is not part of those sets: a separate function
 * appends it, shifted as asked, to a set the caller supplies.
 */
#include "tools/demo/QelDemoMbsF01.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The atlas: one row of 48 by 32 cells.
constexpr uint32_t kCellW = 48, kCellH = 32;
// The order is the atlas order from left to right. Quads and rectangles are indexed by the same
// values, so a new cell goes before kCellCount and needs a case in draw.
enum Cell : uint32_t {
  kBody = 0,
  kBodyShot,
  kBodyStrike,
  kCaterpillar,
  kCaterpillarMove,
  kJug,
  kDrill,
  kHover,
  kFlash,
  kSmoke,
  kCharge,
  kShell,
  kMissile,
  kBlast,
  kBeam,
  kCellCount
};
// The beam's cell is stretched along x: this long, from the muzzle forward.
constexpr float kBeamLength = 240.0f;

// Drawn in cell space: u from -1 (left) to 1, v from -1 (bottom) to 1. The
// machine faces +x.
uint32_t draw(uint32_t cell, double u, double v) {
  // Shapes are tested front to back within a case, the first match giving the colour; a result of
  // 0 is transparent.
  switch (cell) {
    case kBody:
    case kBodyShot:
    case kBodyStrike: {
      // A turret box with a long barrel; the strike frame glows.
      const bool barrel = u > 0.2 && u < 0.95 && v > 0.05 && v < 0.25;
      // The barrel is tested before the box and so lies over it from u = 0.2 to 0.55. Only its
      // tip, beyond u = 0.8, lights up in the shot frame.
      if (barrel) return argb(1, cell == kBodyShot && u > 0.8 ? 0xFFE060 : 0x404850);
      if (std::fabs(u) < 0.55 && v > -0.3 && v < 0.45) {
        // The barrel already covers v up to 0.25 here, which leaves the upper part of this window
        // in view.
        if (u > 0.2 && u < 0.4 && v > 0.2 && v < 0.35) return argb(1, 0x60E0FF);
        return argb(1, cell == kBodyStrike ? 0xE07030 : 0x7A8A50);
      }
      return 0u;
    }
    case kCaterpillar:
    case kCaterpillarMove: {
      if (v > -0.2 || v < -0.95 || std::fabs(u) > 0.7) return 0u;
      const double phase = cell == kCaterpillarMove ? 0.5 : 0.0;
      // Adding 6 keeps the argument positive: u = -0.7 gives 1.8, where fmod of a negative number
      // would be negative and break the stripes. The phase of 0.5 is half a stripe period, so the
      // two cells swap dark and light and the tread seems to roll when they alternate.
      return argb(1, std::fmod(u * 6 + 6 + phase, 1.0) < 0.5 ? 0x202020 : 0x505050);
    }
    case kJug: {
      // An ellipse about v = 0.1, some 0.55 wide and 0.47 high on each side of its centre.
      const double d = std::sqrt(u * u * 1.6 + (v - 0.1) * (v - 0.1) * 2.2);
      if (d > 0.7) return 0u;
      if (std::fabs(u - 0.25) < 0.1 && std::fabs(v - 0.2) < 0.1) return argb(1, 0xFFFFFF);
      return argb(1, 0xC04080);
    }
    case kDrill: {
      // A cone pointing to +x.
      if (u < 0.1 || u > 0.95) return 0u;
      // The half height shrinks from 0.425 at u = 0.1 to zero at the tip, u = 0.95. The guard
      // above keeps u positive, so the stripes below need no offset for fmod.
      const double half = (0.95 - u) * 0.5;
      if (std::fabs(v + 0.4) > half) return 0u;
      return argb(1, std::fmod(u * 8, 1.0) < 0.5 ? 0xB0B0C0 : 0x707080);
    }
    case kHover:
      return std::fabs(u) < 0.6 && v > -0.9 && v < -0.5 ? argb(0.9, 0x80C0FF) : 0u;
    case kFlash: {
      const double d = std::sqrt(u * u + v * v);
      // Opacity fades from 1 at the centre to 0.5 at the rim, where the flash is cut off.
      return d < 0.5 ? argb(1 - d, 0xFFF080) : 0u;
    }
    case kSmoke: {
      const double d = std::sqrt(u * u + v * v);
      return d < 0.45 ? argb(0.7, 0xA0A0A0) : 0u;
    }
    case kCharge: {
      const double d = std::sqrt(u * u + v * v);
      return d < 0.5 && d > 0.3 ? argb(0.9, 0x60FFFF) : 0u;
    }
    case kShell:
      return std::fabs(u) < 0.3 && std::fabs(v) < 0.15 ? argb(1, 0xFFD040) : 0u;
    case kMissile: {
      if (std::fabs(v) > 0.12 || std::fabs(u) > 0.35) return 0u;
      return argb(1, u > 0.2 ? 0xFF4040 : 0xE0E0F0);
    }
    case kBlast: {
      const double d = std::sqrt(u * u + v * v);
      if (d > 0.6) return 0u;
      return argb(1.2 - d, d < 0.3 ? 0xFFFFA0 : 0xFF8020);
    }
    case kBeam: {
      // The colour depends on v alone, so stretching the cell along x does not distort the beam.
      const double a = std::fabs(v);
      if (a > 0.4) return 0u;
      return argb(1, a < 0.15 ? 0xFFFFFF : 0x60E0FF);
    }
    default:
      return 0u;
  }
}

// The node has position keys but no cell, so it draws nothing. Both keys hold the same value,
// which keeps the seat at one point.
w::Node jugSeat() {
  w::Node n;
  n.name = "Jug";
  n.tracks = {{w::kPosX, {{0, w::kStep, kMbsF01SeatX}, {1, w::kStep, kMbsF01SeatX}}},
              {w::kPosY, {{0, w::kStep, kMbsF01SeatY}, {1, w::kStep, kMbsF01SeatY}}}};
  return n;
}

// A body track: the cells in turn, with the seat node.
w::Track bodyTrack(const char* name, const std::vector<uint32_t>& cells, float length, bool once) {
  // The length given is that of the whole track and is shared out among the cells, so the list
  // must not be empty: four cells over 40 frames would get 10 each. The last argument, 14, is the
  // one the caterpillar, hover and drill tracks pass as well.
  w::Track t = cellTrack(name, cells, length / static_cast<float>(cells.size()), once, 14.0f);
  t.nodes.push_back(jugSeat());
  return t;
}

// A beam track: its node sits half the beam's length ahead, so the beam
// starts at the muzzle.
w::Track beamTrack(const char* name, const std::vector<uint32_t>& cells, float frame, bool once) {
  w::Track t = cellTrack(name, cells, frame, once);
  // The quad is centred on its node, so moving the node by 240 / 2 = 120 makes the beam run from 0
  // to 240. The second key is at the track's end, so the shift holds throughout. It relies on
  // cellTrack having made the first node.
  t.nodes[0].tracks.push_back({w::kPosX, {{0, w::kStep, kBeamLength / 2}, {t.length, w::kStep, kBeamLength / 2}}});
  return t;
}

}  // namespace

w::Package mbsF01Package() {
  w::Package p;
  p.longForm = true;
  // Splits the atlas column into a cell and a place in it: x = 300 is column 12 of cell 6, so u =
  // -0.479. Rows count from the top, hence the flip that makes v point up.
  p.textures.push_back(texture(kCellW * kCellCount, kCellH, [](uint32_t x, uint32_t y) {
    const uint32_t cell = x / kCellW;
    const double u = ((x % kCellW) + 0.5) / kCellW * 2 - 1, v = 1 - (y + 0.5) / kCellH * 2;
    return draw(cell, u, v);
  }));
  addStripCells(p, kCellW * kCellCount, kCellH, kCellCount, kCellW);
  {
    const float u0 = float(kBeam) / float(kCellCount), u1 = float(kBeam + 1) / float(kCellCount);
    // Replaces the plain quad that the strip just made, so it has to come after that call. The
    // texture range stays the beam's own column, 14/15 to 1; the quad alone grows to 240 by 16.
    p.cells[kBeam] = w::quadCell(kBeamLength, 16.0f, u0, 0.0f, u1, 1.0f);
  }
  // Attack and defence rectangles: the body, the tracks, the jug and the drill.
  p.cellRects.assign(kCellCount, {});
  // The first list is attack and the second defence: the turret can be struck but does no harm by
  // touch, while the caterpillar below has both.
  p.cellRects[kBody] = p.cellRects[kBodyShot] = p.cellRects[kBodyStrike] = {{}, {{0, 2, 28, 20, 0}}};
  p.cellRects[kCaterpillar] = p.cellRects[kCaterpillarMove] = {{{0, -9, 32, 10, 0}}, {{0, -9, 32, 10, 0}}};
  p.cellRects[kJug] = {{{0, 2, 20, 16, 1}}, {{0, 2, 20, 16, 0}}};
  p.cellRects[kDrill] = {{{12, -6, 20, 10, 1}}, {}};
  // The shots: shell, missile (also struck), blast, beam, and the spark.
  p.cellRects[kShell] = {{{0, 0, 14, 8, 0}}, {}};
  p.cellRects[kMissile] = {{{0, 0, 16, 6, 0}}, {{0, 0, 16, 6, 0}}};
  // Rectangles belong to the cell and not to a track, so all tracks that show the smoke cell carry
  // these, the second half of "Explosion" included.
  p.cellRects[kSmoke] = {{{0, 0, 20, 20, 0}}, {{0, 0, 20, 20, 0}}};
  p.cellRects[kFlash] = {{{0, 0, 12, 12, 0}}, {}};
  p.cellRects[kBlast] = {{{0, 0, 28, 28, 0}}, {}};
  // Uses the same constant as the quad, so the reach of the beam and its picture change together.
  p.cellRects[kBeam] = {{{0, 0, int32_t(kBeamLength), 10, 0}}, {}};
  enemyPalette(p, "Mbsf01_01.osp", {"Wait", "Damage", "Strong", "Strong_Damage", "Strong_End", "MuzzleFlash"});
  // One length for both riders' boost tracks. The body rows pass it whole and the jug rows pass
  // half for each of two cells, so matching steps last equally long.
  const float step = kMbsF01BoostStepLength;
  // The number means different things by helper: bodyTrack takes the whole length, cellTrack and
  // beamTrack the time per cell. "Turn" thus passes the full turn length and "Turn_Caterpillar" a
  // third of it for three cells, and both end together. "Explosion" and "Axelblast_Start" pass the
  // full effect length for each of two cells and so last twice that long.
  p.tracks = {
      bodyTrack("Wait", {kBody, kBody}, 40, false),
      bodyTrack("Shot", {kBodyShot, kBody}, kMbsF01ShotLength, true),
      bodyTrack("Turn", {kBody, kBodyShot, kBody}, kMbsF01TurnLength, true),
      bodyTrack("Cooldown", {kBody, kBodyStrike, kBody, kBodyStrike}, kMbsF01CoolDownLength, true),
      bodyTrack("Drilltrain_Omen", {kBodyStrike, kBody}, 20, false),
      bodyTrack("Boost_Pellit_In", {kBody, kBody}, step, true),
      bodyTrack("Boost_Pellit_Landing", {kBody, kBodyStrike}, step, true),
      bodyTrack("Boost_Pellit_AttackOmen", {kBodyStrike, kBody}, step, true),
      bodyTrack("Boost_Pellit_Attack", {kBodyStrike, kBodyStrike}, step, true),
      bodyTrack("Boost_Pellit_AttackReturn", {kBody, kBodyStrike}, step, true),
      bodyTrack("Boost_Pellit_OutLanding", {kBody, kBody}, step, true),
      cellTrack("Caterpillar_Wait", {kCaterpillar, kCaterpillar}, 20, false, 14.0f),
      cellTrack("Caterpillar_Move", {kCaterpillar, kCaterpillarMove}, 4, false, 14.0f),
      cellTrack("Caterpillar_Move_back", {kCaterpillarMove, kCaterpillar}, 4, false, 14.0f),
      cellTrack("Turn_Caterpillar", {kCaterpillar, kCaterpillarMove, kCaterpillar}, kMbsF01TurnLength / 3, true, 14.0f),
      cellTrack("Drilltrain_Omen_Caterpillar", {kCaterpillarMove, kCaterpillar}, 3, false, 14.0f),
      cellTrack("Boost_Jug_In", {kJug, kJug}, step / 2, false),
      cellTrack("Boost_Jug_Landing", {kJug, kJug}, step / 2, true),
      cellTrack("Boost_Jug_AttackOmen", {kJug, kJug}, step / 2, true),
      cellTrack("Boost_Jug_Attack", {kJug, kJug}, step / 2, true),
      cellTrack("Boost_Jug_AttackReturn", {kJug, kJug}, step / 2, true),
      cellTrack("Boost_Jug_OutLanding", {kJug, kJug}, step / 2, true),
      cellTrack("Boost_Jug_Out", {kJug, kJug}, step / 2, false),
      cellTrack("Hover_Shell", {kHover, kHover}, 10, false, 14.0f),
      cellTrack("Hover_Shell_End", {kHover, kHover}, 4, true, 14.0f),
      cellTrack("Drilltrain", {kDrill, kDrill}, 10, false, 14.0f),
      cellTrack("Drilltrain_L", {kDrill, kDrill}, 6, false, 14.0f),
      cellTrack("Drilltrain_End", {kDrill, kDrill}, 8, true, 14.0f),
      cellTrack("Drilltrain_L_End", {kDrill, kDrill}, 8, true, 14.0f),
      cellTrack("Axelblast_Charge", {kCharge, kFlash}, 4, false),
      cellTrack("Muzzleflash", {kFlash, kFlash}, kMbsF01EffectLength / 2, true),
      cellTrack("Turn_Smoke", {kSmoke, kSmoke}, kMbsF01EffectLength / 2, true),
      cellTrack("Cooldown_Smoke", {kSmoke, kSmoke}, kMbsF01EffectLength / 2, true),
      cellTrack("Fairymissile_Smoke_S", {kSmoke, kSmoke}, kMbsF01EffectLength / 2, true),
      cellTrack("Axelblast_Muzzleflash", {kFlash, kCharge}, kMbsF01EffectLength / 2, true),
      cellTrack("Maingun", {kShell, kShell}, 8, false),
      cellTrack("Fairymissile", {kMissile, kMissile}, 8, false),
      cellTrack("Fairymissile_Smoke_L", {kSmoke, kSmoke}, 20, false),
      cellTrack("Fairymissile_Smoke_L_End", {kSmoke, kSmoke}, kMbsF01EffectLength / 2, true),
      cellTrack("Spark", {kFlash, kFlash}, kMbsF01EffectLength / 2, true),
      cellTrack("Explosion", {kBlast, kSmoke}, kMbsF01EffectLength, true),
      beamTrack("Axelblast_Start", {kCharge, kBeam}, kMbsF01EffectLength, true),
      beamTrack("Axelblast", {kBeam, kBeam}, 4, false),
      beamTrack("Axelblast_Turn", {kBeam, kBeam}, 4, false),
      beamTrack("Axelblast_End", {kBeam, kCharge}, kMbsF01EffectLength / 2, true),
  };
  // Repeats the label list given to enemyPalette above; the two have to be kept alike.
  paletteShaded(p, {"Wait", "Damage", "Strong", "Strong_Damage", "Strong_End", "MuzzleFlash"});
  return p;
}

namespace {

// A screen of 26 by 15 tiles of 16 units measures 416 by 240, the size the fight's camera frame
// uses.
constexpr uint32_t kTilesX = 26, kTilesY = 15, kScreens = 2;
enum Tile : uint16_t { kOpen = 0, kPlate = 1, kRivet = 2 };
// Has to equal the number of values in Tile, since it tells tileStrip how many kinds to paint.
constexpr uint32_t kTileKinds = 3;

// Dark sky, steel plates and the arena's riveted walls.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  // Colours here are written out with full alpha in the top byte, unlike the sprite cells, which
  // go through argb.
  switch (tile) {
    case kOpen: return (x + y * 3) % 23 == 0 ? 0xFF283040u : 0xFF181C28u;
    case kPlate: return y == 0 || x == 0 ? 0xFF8890A0u : ((x + y) % 9 == 0 ? 0xFF505868u : 0xFF687080u);
    default: {
      const int u = int(x % 8) - 4, v = int(y % 8) - 4;
      // With offsets from -4 to 3, the sum stays below 3 just for -1, 0 and 1 on both axes, so
      // each rivet is a 3 by 3 dot, repeated every 8 texels.
      return u * u + v * v < 3 ? 0xFFB0B8C0u : 0xFF4A5060u;
    }
  }
}

}  // namespace

qelscroll::Map mbsF01StageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileKinds, tileTexel);
  // One code per tile kind in the order of Tile: open has 0, while plate and rivet share 16 and
  // differ only in looks.
  m.codes = {0, 16, 16};
  // Rows from the top. Both screens share the floor row and the ceiling
  // row; the corridor is closed on the west, the arena on the east, and the
  // arena's west wall has a doorway three tiles high above the floor.
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  // The height of the doorway in whole tiles; a rest is cut off. An opening of 48 units gives 48 /
  // 16 = 3.
  const uint32_t doorRows = uint32_t((kMbsF01DoorTop - kMbsF01Floor) / 16.0f);
  for (uint32_t screen = 0; screen < kScreens; ++screen) {
    // Row by row from the top and open throughout, so the loops below need to set only the solid
    // tiles.
    std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kOpen);
    for (uint32_t x = 0; x < kTilesX; ++x) tiles[at(x, 0)] = tiles[at(x, kTilesY - 1)] = kPlate;
    for (uint32_t row = 0; row < kTilesY; ++row) {
      if (screen == 0) tiles[at(0, row)] = kPlate;
      if (screen == 1) {
        // Runs after the floor and ceiling were laid, so the corners at this end become rivets
        // instead of plates.
        tiles[at(kTilesX - 1, row)] = kRivet;
        // With three door rows the wall fills rows 0 to 10, rows 11 to 13 stay open, and row 14 is
        // the floor laid above.
        if (row < kTilesY - 1 - doorRows) tiles[at(0, row)] = kRivet;
      }
    }
    m.screens.push_back(tiles);
  }
  qelscroll::Layer l;
  // Names the screens by the order they were pushed: corridor first, arena to its right. The layer
  // and the map both have to state the same two across and one down.
  l.screens = {0, 1};
  l.across = kScreens;
  l.down = 1;
  m.layers.push_back(l);
  m.screensAcross = kScreens;
  m.screensDown = 1;
  return m;
}

// Shifts the whole fight by dx and dy, so the same room can be placed elsewhere in another stage.
// It appends to what the set holds and does not look for duplicates, so a second call on one set
// adds the kinds and entries again.
void addMbsF01Fight(qelsetdata::Set& set, float dx, float dy) {
  const float middle = (kMbsF01ArenaLeft + kMbsF01ArenaRight) / 2.0f + dx;
  const float entry = kMbsF01ArenaLeft + 48.0f + dx;
  const float floor = kMbsF01Floor + dy;
  // Placed as the first boss's room is: the trigger box just inside the
  // doorway, the walk-in mark a little further, the camera frame on the
  // arena screen, the shutter across the doorway and the boss by the east
  // wall.
  for (uint32_t kind : {0x600FFu, 0x600FEu, 0x600FCu, 0x600FAu, 0x20151u}) set.kinds.push_back(kind);
  // The kinds used here are the five pushed above. Boxes are given by centre and size: the
  // trigger, at height 24 and 48 high, stands on the floor, and the shutter covers the 16 units
  // just west of the arena's left edge. The camera frame sits at height 120, half of 240, and so
  // follows dy rather than the floor. The four room entries share the fight's number, which is
  // narrowed to one byte; the boss's entry has 0.
  const std::vector<qelsetdata::Entry> fight = {
      {0x600FF, entry, floor + 24.0f, 0, uint8_t(kMbsF01Fight), 96, 48, 0},
      {0x600FE, entry + 48.0f, floor + 8.0f, 0, uint8_t(kMbsF01Fight), 0, 0, 0},
      {0x600FC, middle, 120.0f + dy, 0, uint8_t(kMbsF01Fight), 416, 240, 0},
      {0x600FA, kMbsF01ArenaLeft - 8.0f + dx, floor + 24.0f, 0, uint8_t(kMbsF01Fight), 16, 48, 0},
      {0x20151, kMbsF01BossX + dx, floor + 16.0f, 0, 0, 0, 0, 0},
  };
  set.entries.insert(set.entries.end(), fight.begin(), fight.end());
}

std::vector<qelsetdata::Set> mbsF01StageSets() {
  std::vector<qelsetdata::Set> sets;
  // The later three sets stay empty but are still present by name; the first one alone gets
  // entries.
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 under the start, so the tank that lands here takes off again,
  // and in the empty arena Pellit's booster, which lies there only while
  // her quest runs.
  sets[0].kinds = {0x60004, 0x70000};
  // Both kinds used here are listed in the set's kinds above; a new kind of entry needs adding
  // there too.
  sets[0].entries = {
      {0x60004, kMbsF01StartX, kMbsF01Floor, 0, 0, 0, 0, 0},
      {0x70000, kMbsF01BoosterX, kMbsF01Floor + 8.0f, 0, uint8_t(kMbsF01BoosterType), 0, 0, 0},
  };
  return sets;
}

// The start lies right over the pad, at the same x and 8 units above the floor.
std::vector<qelsetdata::Marker> mbsF01StageMarkers() { return {{"Start0", kMbsF01StartX, kMbsF01Floor + 8.0f, 0}}; }

bool writeMbsF01Data(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  // Checked before anything is written, so a missing kind leaves no half-finished set of files.
  // The caller may pass a null error.
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map rooms;
  rooms.width = kScreens;
  // The first argument is 0 in the leftmost room and the second is 0 in the rightmost, so the two
  // rooms get (0, 1) and (1, 0).
  for (uint32_t s = 0; s < kScreens; ++s)
    rooms.cellWords.push_back(qelmapb::cellWord(s == 0 ? 0 : 1, s + 1 == kScreens ? 0 : 1, 0, 0, 0, 1));
  // Writes the package, the set data, the scroll and the room map in that order and stops at the
  // first failure, leaving the files already written in place. Mode, flags and key come from the
  // data tool's entry for each kind, so they are not repeated here.
  return put(ctx, "osb", kMbsF01Package, w::writePackage(mbsF01Package()), error) &&
         qeldatatool::writeDataFile(ctx, kMbsF01StageSet, stb->mode,
                                    qelsetdata::writeSetData(mbsF01StageSets(), mbsF01StageMarkers(),
                                                             kMbsF01StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMbsF01StageScroll, scb->mode, qelscroll::writeMap(mbsF01StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kMbsF01StageMap, rooms, error);
}

}  // namespace qeldemo
