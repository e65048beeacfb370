#include "tools/demo/QelDemoPlanetMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The map: 15 screens across and 18 down of 26 x 15 tiles of 16 pixels.
// Regions 1 to 3 fill the top six screen rows, 4 to 6 the middle six and 7
// the bottom six under the first column; columns of 6, 5 and 4 screens.
constexpr uint32_t kTilesX = 26, kTilesY = 15, kAcross = 15, kDown = 18;
constexpr uint32_t kColumnScreens[3] = {6, 5, 4};
// Tile 0 is empty space, tile 1 the solid rim round each region, tiles 2 to
// 8 the stars of regions 1 to 7 with their zone bits, tile 9 the stars of
// the sixth region's part round the second planet F (zone 33).
constexpr uint32_t kZoneBits[8] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x800000, 0x400000};
constexpr uint16_t kSecondFTile = 9;
constexpr float kSecondFReach = 48.0f;

int32_t regionOf(uint32_t column, uint32_t row) {
  if (row == 2) return column == 0 ? 7 : 0;
  return int32_t(row * 3 + column + 1);
}

uint32_t starTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == 0) return 0xFF000008u;
  if (tile == 1) return (x + y) % 4 == 0 ? 0xFF304080u : 0xFF101830u;
  static const uint32_t kTint[8] = {0x0C1830, 0x10182C, 0x181028, 0x0C2018, 0x201810, 0x18101C, 0x101010, 0x1C1020};
  const uint32_t seed = (x * 73 + y * 151 + tile * 37) % 211;
  if (seed == 0) return 0xFFFFFFF0u;
  if (seed == 7) return 0xFF8090C0u;
  return 0xFF000000u | kTint[tile - 2];
}

struct Art {
  Atlas atlas{512};
  w::Package p;
  std::vector<w::CellRects> rects;
  uint32_t add(uint32_t width, uint32_t height, const Texel& texel, w::CellRects r = {}) {
    rects.push_back(std::move(r));
    return atlas.add(width, height, texel);
  }
  void track(const std::string& name, std::vector<w::Node> nodes, float length = 1) {
    p.tracks.push_back({name, length, std::move(nodes)});
  }
};

// The tiles of a screen within reach of the second planet F (screen sx
// across, sy down from the top) become its zone's.
void markSecondF(std::vector<uint16_t>& tiles, uint32_t sx, uint32_t sy) {
  const MapPlanet& f = kMapFarPlanets[3];
  static_assert(kMapFarPlanets[3].index == 5, "the second planet F");
  const float height = float(kDown * kTilesY * 16);
  for (uint32_t ty = 0; ty < kTilesY; ++ty)
    for (uint32_t tx = 0; tx < kTilesX; ++tx) {
      const float x = float((sx * kTilesX + tx) * 16 + 8), y = height - float((sy * kTilesY + ty) * 16 + 8);
      uint16_t& t = tiles[ty * kTilesX + tx];
      if (t != 1 && std::fabs(x - f.x) < kSecondFReach && std::fabs(y - f.y) < kSecondFReach) t = kSecondFTile;
    }
}

Texel disc(uint32_t size, uint32_t inner, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    const double c = (size - 1) / 2.0, dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
    if (r > c) return 0u;
    const bool band = std::sin((dx + dy) * 0.3) > 0.7;
    return r > c - 2 ? argb(1, rim) : argb(1, band ? rim : inner);
  };
}

Texel ring(uint32_t size, uint32_t colour) {
  return [=](uint32_t x, uint32_t y) {
    const double c = (size - 1) / 2.0, dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
    return r <= c && r > c - 3 ? argb(1, colour) : 0u;
  };
}

Texel blank() {
  return [](uint32_t, uint32_t) { return 0u; };
}

}  // namespace

qelscroll::Map planetMapScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  constexpr uint32_t kTiles = 10, kTextureWidth = 16 * kTiles;
  m.textureWidth = kTextureWidth;
  m.textureHeight = 16;
  m.diffuse.resize(size_t{kTextureWidth} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < kTextureWidth; ++x) {
      const uint32_t c = starTexel(x / 16, x % 16, y);
      std::memcpy(&m.diffuse[(y * kTextureWidth + x) * 4], &c, 4);
    }
  for (uint32_t t = 0; t < kTiles; ++t) m.uvs.push_back({float(t) / float(kTiles), 1.0f});
  m.codes = {0, 16};
  for (uint32_t bit : kZoneBits) m.codes.push_back(bit);
  // One screen per region cell: its stars, with the rim on the region's
  // outer edges (the holes are the only way between regions).
  m.screensAcross = kAcross;
  m.screensDown = kDown;
  // A far layer (id 128 or more) draws behind every map object; the
  // terrain queries still read it, the first layer.
  qelscroll::Layer layer;
  layer.across = kAcross;
  layer.down = kDown;
  layer.id = 200;
  for (uint32_t sy = 0; sy < kDown; ++sy) {
    const uint32_t row = sy / 6;
    uint32_t firstColumnScreen = 0;
    for (uint32_t column = 0, sx = 0; column < 3; ++column) {
      for (uint32_t i = 0; i < kColumnScreens[column]; ++i, ++sx) {
        const int32_t region = regionOf(column, row);
        std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, region ? uint16_t(region + 1) : 0);
        if (region) {
          const bool left = i == 0, right = i + 1 == kColumnScreens[column];
          const bool top = sy % 6 == 0, bottom = sy % 6 == 5;
          for (uint32_t ty = 0; ty < kTilesY; ++ty)
            for (uint32_t tx = 0; tx < kTilesX; ++tx)
              if ((left && tx == 0) || (right && tx + 1 == kTilesX) || (top && ty == 0) || (bottom && ty + 1 == kTilesY))
                tiles[ty * kTilesX + tx] = 1;
          if (region == 6) markSecondF(tiles, sx, sy);
        }
        layer.screens.push_back(uint16_t(m.screens.size()));
        m.screens.push_back(std::move(tiles));
      }
      firstColumnScreen += kColumnScreens[column];
    }
    (void)firstColumnScreen;
  }
  m.layers.push_back(layer);
  return m;
}

std::vector<qelsetdata::Set> planetMapSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3"}) sets.push_back({name, {}, {}});
  sets[0].kinds = {0x60100, 0x60101, 0x60102, 0x60024};
  sets[0].entries = {
      {0x60100, kMapPlanetA[0], kMapPlanetA[1], 0, 0, 0, 0, 0},  // large planet A
      {0x60100, kMapPlanetB[0], kMapPlanetB[1], 0, 0, 1, 0, 0},  // large planet B
      {0x60102, kMapHole0[0], kMapHole0[1], 0, 0, 0, 0x1, 0},    // row 0, region 1 to 2, lands at Warp1
      {0x60102, kMapHole1[0], kMapHole1[1], 0, 0, 1, 0x0, 0},    // row 1, region 2 to 1, lands at Warp0
      // Row 8 from region 1 down into region 4 (lock 1, flag 249), and row 9 back.
      {0x60102, kMapHole8[0], kMapHole8[1], 0, 0, 8, 0x8, 0},
      {0x60102, kMapHole9[0], kMapHole9[1], 0, 0, 9, 0x9, 0},
      // Medium planet D-1 in region 4, due to appear once the region is reached.
      {0x60101, kMapPlanetD1[0], kMapPlanetD1[1], 0, 0, kMapNewPlanet, 0, 0},
      // Medium planet G-4 in region 7.
      {0x60101, kMapPlanetG4[0], kMapPlanetG4[1], 0, 0, kMapPlanetG4Index, 0, 0},
      // A wall of four tiles beside planet A.
      {0x60024, kMapPlanetA[0] + 96, kMapPlanetA[1] + 96, 0, 0, 0, 4, 0},
  };
  for (const MapPlanet& p : kMapFarPlanets) sets[0].entries.push_back({0x60100, p.x, p.y, 0, 0, p.index, 0, 0});
  for (const MapMedium& m : kMapFarMediums) sets[0].entries.push_back({0x60101, m.x, m.y, 0, 0, m.index, 0, 0});
  // Each far hole lands beside the hole of the row back (n xor 1); the
  // destination's decimal digits are written as hexadecimal ones.
  for (const MapHole& h : kMapFarHoles)
    sets[0].entries.push_back({0x60102, h.x, h.y, 0, 0, h.row, h.row ^ 1, 0});
  for (const MapMedium& m : kMapAreaGMediums) sets[0].entries.push_back({0x60101, m.x, m.y, 0, 0, m.index, 0, 0});
  for (const MapMedium& m : kMapNearMediums) sets[0].entries.push_back({0x60101, m.x, m.y, 0, 0, m.index, 0, 0});
  sets[0].entries.push_back({0x60101, kMapPlanetB2.x, kMapPlanetB2.y, 0, 0, kMapPlanetB2.index, 0, 0});
  return sets;
}

std::vector<qelsetdata::Marker> planetMapMarkers() {
  std::vector<qelsetdata::Marker> markers = {{"PlanetA", kMapPlanetA[0], kMapPlanetA[1], 0},
          {"PlanetB", kMapPlanetB[0], kMapPlanetB[1], 0},
          {"Warp0", kMapWarp0[0], kMapWarp0[1], 0},
          {"Warp1", kMapWarp1[0], kMapWarp1[1], 0},
          {"Warp8", kMapWarp8[0], kMapWarp8[1], 0},
          {"Warp9", kMapWarp9[0], kMapWarp9[1], 0},
          {"Sorrim", kMapSorrim[0], kMapSorrim[1], 0},
          {"PlanetSorrim", kMapSorrim[0], kMapSorrim[1], 0}};
  for (const MapPlanet& p : kMapFarPlanets) markers.push_back({p.marker, p.x, p.y, 0});
  for (const MapMedium& m : kMapFarMediums) markers.push_back({m.marker, m.x, m.y, 0});
  // Where a planet's appearance shows its region when the ship is in
  // another: each region's large planet (D-1 for region 4, the first F for
  // region 6).
  markers.push_back({"AreaA", kMapPlanetA[0], kMapPlanetA[1], 0});
  markers.push_back({"AreaB", kMapPlanetB[0], kMapPlanetB[1], 0});
  markers.push_back({"AreaD", kMapPlanetD1[0], kMapPlanetD1[1], 0});
  for (const MapPlanet& p : kMapFarPlanets)
    if (p.index != 5) markers.push_back({std::string("Area") + p.marker[6], p.x, p.y, 0});
  // D-1 and G-4 take the ship back to themselves too.
  markers.push_back({"PlanetMidD1", kMapPlanetD1[0], kMapPlanetD1[1], 0});
  markers.push_back({"PlanetMidG4", kMapPlanetG4[0], kMapPlanetG4[1], 0});
  for (const MapHole& h : kMapFarHoles)
    markers.push_back({"Warp" + std::to_string(h.row), h.x, h.y + kMapArrivalOffsetY, 0});
  // Area G's middle planets put the ship back on themselves after a
  // take-off, where the next one comes out.
  for (const MapMedium& m : kMapAreaGMediums)
    markers.push_back({std::string("PlanetMidG") + m.stem[2], m.x, m.y, 0});
  for (const MapMedium& m : kMapNearMediums) markers.push_back({m.marker, m.x, m.y, 0});
  markers.push_back({kMapPlanetB2.marker, kMapPlanetB2.x, kMapPlanetB2.y, 0});
  return markers;
}

namespace {

// The ship: an arrow facing right (its straight tracks) and one facing
// up-right (the slanted ones), flames while it moves.
constexpr uint32_t kShipBody = 0x60A0F0, kGuestShipBody = 0xE06048;
Texel shipTexel(bool slanted, int flame, uint32_t body) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    int u = int(x) - 12, v = 12 - int(y);
    if (slanted) {
      const int ru = (u + v), rv = (v - u);
      u = ru * 7 / 10;
      v = rv * 7 / 10;
    }
    if (u >= -8 && u <= 8 && std::abs(v) <= (8 - u) / 2) return argb(1, std::abs(v) <= 1 ? 0xFFFFFF : body);
    if (flame > 0 && u < -8 && u >= -8 - 3 * flame && std::abs(v) <= 2) return argb(1, flame > 1 ? 0x80E0FF : 0xFFA040);
    return 0u;
  };
}

void addShipTracks(Art& a, uint32_t body) {
  const char* const names[2][3] = {{"Cursor", "Cursor_Move", "Cursor_MoveUp"},
                                   {"Cursor_Naname", "Cursor_Naname_Move", "Cursor_Naname_MoveUP"}};
  for (int slanted = 0; slanted < 2; ++slanted)
    for (int flame = 0; flame < 3; ++flame)
      a.track(names[slanted][flame], {still("ship", a.add(25, 25, shipTexel(slanted, flame, body)))});
}

// Its hit shape: a touch trigger over a sensing square.
void addShipHit(Art& a) {
  a.track("PLHit", {still("hit", a.add(1, 1, blank(), {{{0, 0, 12, 12, 0}}, {{0, 0, 12, 12, 0}}}))});
}

// The guest's ship, her giant flying between the planets: the same arrow in
// her giant's red, from the add-on folder.
w::Package guestShipSprites() {
  Art a;
  addShipTracks(a, kGuestShipBody);
  addShipHit(a);
  a.atlas.build(a.p);
  a.p.cellRects = a.rects;
  return a.p;
}

}  // namespace

w::Package planetMapSprites() {
  Art a;
  // The planets: A green, B sand; their cursor ring and selection frame.
  const uint32_t planetA = a.add(64, 64, disc(64, 0x3C8C50, 0x60B0E0));
  const uint32_t planetB = a.add(64, 64, disc(64, 0xC8A060, 0xF0D890));
  const uint32_t cursor = a.add(76, 76, ring(76, 0xFFE060));
  const uint32_t select = a.add(84, 84, ring(84, 0x60E0FF));
  const uint32_t planetHit = a.add(1, 1, blank(), {{}, {{0, 0, 64, 64, 0}}});
  a.track("PlanetA", {still("body", planetA)});
  a.track("PlanetB", {still("body", planetB)});
  for (const char* letter : {"A", "B"}) {
    a.track(std::string("Planet") + letter + "_Cursor", {still("cursor", cursor)});
    a.track(std::string("Planet") + letter + "_Slect", {still("select", select)});
    a.track(std::string("Planet") + letter + "_Hit", {still("hit", planetHit)});
  }
  // C ice blue and wide, E red, the Fs a pair of grey moons, G deep violet;
  // their tracks as the large-planet table names them.
  struct Far {
    const char *body, *cursor, *select, *hit;
    uint32_t size, inner, rim;
  };
  for (const Far& f : {Far{"PlanetC", "PlanetC_Cursor", "PlanetC_Slect", "PlanetC_Hit", 72, 0x80C8E8, 0xE0F8FF},
                       Far{"PlanetE", "PlanetE_Cursor", "PlanetE_Slect", "PlanetE_Hit", 64, 0xC04830, 0xF09070},
                       Far{"PlanetF01", "PlanetF_Cursor01", "PlanetF_Slect01", "PlanetF01_Hit", 56, 0x707880, 0xB0B8C0},
                       Far{"PlanetF02", "PlanetF_Cursor02", "PlanetF_Slect02", "PlanetF02_Hit", 48, 0x908070, 0xD0C0A8},
                       Far{"PlanetG", "PlanetG_Cursor", "PlanetG_Slect", "PlanetG_Hit", 64, 0x302860, 0xA080F0}}) {
    a.track(f.body, {still("body", a.add(f.size, f.size, disc(f.size, f.inner, f.rim)))});
    a.track(f.cursor, {still("cursor", a.add(f.size + 12, f.size + 12, ring(f.size + 12, 0xFFE060)))});
    a.track(f.select, {still("select", a.add(f.size + 20, f.size + 20, ring(f.size + 20, 0x60E0FF)))});
    const int32_t side = int32_t(f.size);
    a.track(f.hit, {still("hit", a.add(1, 1, blank(), {{}, {{0, 0, side, side, 0}}}))});
  }
  // The tunnels: a violet whirl, grey when locked, with its cursor.
  const uint32_t tunnel = a.add(40, 40, disc(40, 0x6030A0, 0xC080FF));
  const uint32_t locked = a.add(40, 40, disc(40, 0x404048, 0x808088));
  const uint32_t tunnelCursor = a.add(52, 52, ring(52, 0xFFE060));
  const uint32_t tunnelHit = a.add(1, 1, blank(), {{}, {{0, 0, 40, 40, 0}}});
  // Medium planet D-1: its body, the new mark over it and its appearance
  // growing from nothing; the medium planets' cursor, frame and hit shape.
  const uint32_t medium = a.add(32, 32, disc(32, 0x8060C0, 0xC0A0F0));
  const uint32_t mark = a.add(12, 12, disc(12, 0xFF4040, 0xFFFFFF));
  const uint32_t mediumCursor = a.add(44, 44, ring(44, 0xFFE060));
  const uint32_t mediumSelect = a.add(50, 50, ring(50, 0x60E0FF));
  a.track("D_1_Planet", {still("body", medium)});
  a.track("D_1_Planet_New", {still("body", medium), still("mark", mark, 14, 14)});
  {
    w::Node grow = still("body", medium);
    for (uint32_t slot : {uint32_t(w::kScaleX), uint32_t(w::kScaleY)})
      grow.tracks.push_back({slot, {{0, w::kLinear, 0.0f}, {50, w::kStep, 1.0f}, {59, w::kStep, 1.0f}}});
    a.track("D_1_Planet_New_In", {grow}, 58);
  }
  // Medium planet G-4 wears planet G's body, cursor, frame and hit shape;
  // its new mark and appearance are its own.
  {
    const uint32_t g4 = a.add(64, 64, disc(64, 0x302860, 0xA080F0));
    a.track("PlanetG_New", {still("body", g4), still("mark", mark, 30, 30)});
    w::Node grow = still("body", g4);
    for (uint32_t slot : {uint32_t(w::kScaleX), uint32_t(w::kScaleY)})
      grow.tracks.push_back({slot, {{0, w::kLinear, 0.0f}, {50, w::kStep, 1.0f}, {59, w::kStep, 1.0f}}});
    a.track("PlanetG_New_In", {grow}, 58);
  }
  a.track("M_Cursor", {still("cursor", mediumCursor)});
  a.track("M_Select", {still("select", mediumSelect)});
  a.track("Planet_M_Hit", {still("hit", a.add(1, 1, blank(), {{}, {{0, 0, 32, 32, 0}}}))});
  a.track("Tunnel", {still("tunnel", tunnel)});
  a.track("Tunnel_Lock", {still("tunnel", locked)});
  a.track("Tunnel_Cursor", {still("cursor", tunnelCursor)});
  a.track("TunnelHit", {still("hit", tunnelHit)});
  addShipTracks(a, kShipBody);
  // The Sorrim ship: a crimson wedge (drawn facing right, turned round by
  // the work) and its speed line.
  const uint32_t sorrim = a.add(32, 20, [](uint32_t x, uint32_t y) -> uint32_t {
    const int u = int(x) - 4, v = int(y) - 10;
    if (u >= 0 && std::abs(v) <= (28 - u) * 10 / 28) return argb(1, std::abs(v) <= 2 ? 0xFFD040 : 0xC02030);
    return 0u;
  });
  const uint32_t line = a.add(24, 2, [](uint32_t x, uint32_t) { return argb(1.0 - x / 24.0, 0xFFB0B0); });
  a.track("Sorrim", {still("body", sorrim)});
  a.track("Sorrim_Line", {still("line", line, -24, 0)});
  addShipHit(a);
  // Medium planets E-2 ochre, E-3 marsh green, F-1 slate, A-3 leaf green:
  // each with the new mark and its appearance growing from nothing; last in
  // the atlas.
  struct FarMedium {
    uint32_t inner, rim;
  };
  constexpr FarMedium kFarMediumLooks[] = {
      {0xB08040, 0xE0C080}, {0x507840, 0x90C070}, {0x606878, 0xA0A8B8}, {0x3C8C50, 0xA0E080}};
  static_assert(std::size(kFarMediumLooks) == std::size(kMapFarMediums));
  auto mediumPlanet = [&](const std::string& stem, const FarMedium& look) {
    const uint32_t body = a.add(32, 32, disc(32, look.inner, look.rim));
    a.track(stem + "_Planet", {still("body", body)});
    a.track(stem + "_Planet_New", {still("body", body), still("mark", mark, 14, 14)});
    w::Node grow = still("body", body);
    for (uint32_t slot : {uint32_t(w::kScaleX), uint32_t(w::kScaleY)})
      grow.tracks.push_back({slot, {{0, w::kLinear, 0.0f}, {50, w::kStep, 1.0f}, {59, w::kStep, 1.0f}}});
    a.track(stem + "_Planet_New_In", {grow}, 58);
  };
  for (size_t i = 0; i < std::size(kMapFarMediums); ++i) mediumPlanet(kMapFarMediums[i].stem, kFarMediumLooks[i]);
  // G-1 dusk rose, G-2 pale gold, G-3 deep teal, after them; then A-1 sky
  // blue, B-1 moss, B-3 rust and D-4 violet.
  constexpr FarMedium kAreaGLooks[] = {{0x905070, 0xD090B0}, {0xA09050, 0xE0D090}, {0x306868, 0x70B0B0}};
  static_assert(std::size(kAreaGLooks) == std::size(kMapAreaGMediums));
  constexpr FarMedium kNearLooks[] = {
      {0x4078B0, 0x90C0F0}, {0x607030, 0xA0B070}, {0x904830, 0xD09070}, {0x604090, 0xA080D0}};
  static_assert(std::size(kNearLooks) == std::size(kMapNearMediums));
  for (size_t i = 0; i < std::size(kMapAreaGMediums); ++i) mediumPlanet(kMapAreaGMediums[i].stem, kAreaGLooks[i]);
  for (size_t i = 0; i < std::size(kMapNearMediums); ++i) mediumPlanet(kMapNearMediums[i].stem, kNearLooks[i]);
  // B-2 sand yellow, last.
  mediumPlanet(kMapPlanetB2.stem, {0xA08830, 0xE0C870});
  a.atlas.build(a.p);
  a.p.cellRects = a.rects;
  return a.p;
}

qelscroll::Map areaBSideScroll() {
  // Three screens of sky over a floor two tiles deep, walls at both ends.
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  m.textureWidth = 32;
  m.textureHeight = 16;
  m.diffuse.resize(size_t{32} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      const uint32_t c = x < 16 ? 0u : ((x + y) % 5 == 0 ? 0xFF806030u : 0xFFB08850u);
      std::memcpy(&m.diffuse[(y * 32 + x) * 4], &c, 4);
    }
  m.uvs = {{0.0f, 1.0f}, {0.5f, 1.0f}};
  m.codes = {0, 16};
  m.screensAcross = kAreaBScreens;
  m.screensDown = 1;
  qelscroll::Layer layer;
  layer.across = kAreaBScreens;
  layer.down = 1;
  for (uint32_t screen = 0; screen < kAreaBScreens; ++screen) {
    std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, 0);
    for (uint32_t x = 0; x < kTilesX; ++x)
      for (uint32_t row = kTilesY - 2; row < kTilesY; ++row) tiles[row * kTilesX + x] = 1;
    for (uint32_t row = 0; row < kTilesY; ++row) {
      if (screen == 0) tiles[row * kTilesX] = 1;
      if (screen + 1 == kAreaBScreens) tiles[row * kTilesX + kTilesX - 1] = 1;
    }
    layer.screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(std::move(tiles));
  }
  m.layers.push_back(layer);
  return m;
}

bool writePlanetMapData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, "set_Space.stb", stb->mode,
                                    qelsetdata::writeSetData(planetMapSets(), planetMapMarkers(), "Space.scb"),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "Space.scb", scb->mode, qelscroll::writeMap(planetMapScroll()), scb->flags,
                                    scb->key, error) &&
         put(ctx, "osb", "Addon:1:Pl_GiantPibbo_02.osb", w::writePackage(guestShipSprites()), error) &&
         writeAreaBSide(ctx, error) && writeFarPlanetStages(ctx, error);
}

namespace {

// A stage of three screens of floor with its start marker and pad 01 beside
// it, where a landing comes down and the tank takes off again.
// `extra` joins the pad on the first layer.
bool writePadStage(const QelDataPathContext& ctx, const char* setName, const char* scrollName, std::string* error,
                   const std::vector<qelsetdata::Entry>& extra = {}) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 where the tank comes down, so it can take off again.
  sets[0].kinds = {0x60004};
  sets[0].entries = {{0x60004, kAreaBStart[0], 32, 0, 0, 0, 0, 0}};
  for (const qelsetdata::Entry& e : extra) {
    if (std::find(sets[0].kinds.begin(), sets[0].kinds.end(), e.kind) == sets[0].kinds.end()) sets[0].kinds.push_back(e.kind);
    sets[0].entries.push_back(e);
  }
  const std::vector<qelsetdata::Marker> markers = {{"Start0", kAreaBStart[0], kAreaBStart[1], 1}};
  return qeldatatool::writeDataFile(ctx, setName, stb->mode, qelsetdata::writeSetData(sets, markers, scrollName),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, scrollName, scb->mode, qelscroll::writeMap(areaBSideScroll()), scb->flags,
                                    scb->key, error);
}

// The descent onto planet B: an amber sky over the sand-coloured planet.
bool writeAreaBDescent(const QelDataPathContext& ctx, std::string* error) {
  const Texel sky = [](uint32_t, uint32_t y) {
    const uint32_t t = y * 255 / 240;
    return 0xFF000000u | (40 + t / 2) << 16 | (20 + t / 3) << 8 | (40 + t / 8);
  };
  const Texel planet = disc(320, 0xC8A060, 0xF0D890);
  // The descents into B-1, B-2 and B-3 show the same sky and planet.
  const std::vector<uint8_t> body = w::writePackage(descentPackage("Planet", 320, 320, planet, -260, -120, 0.7f, 1.3f));
  return put(ctx, "osb", "Descent_Cloud_B.osb", w::writePackage(descentClouds(sky)),
             error) &&
         put(ctx, "osb", "Descent_BG_B.osb", body, error) && put(ctx, "osb", "Descent_BG_B_Mid01.osb", body, error) &&
         put(ctx, "osb", "Descent_BG_B_Mid02.osb", body, error) && put(ctx, "osb", "Descent_BG_B_Mid03.osb", body, error);
}

}  // namespace

namespace {

// A far planet's picture, which its stages load, and the descent onto it:
// a sky in the planet's tint over the planet; the middle areas' descents
// (named by the area) show the same sky.
bool writeFarDescent(const QelDataPathContext& ctx, char letter, uint32_t inner, uint32_t rim,
                     const std::vector<std::string>& backgrounds, std::string* error) {
  const Texel sky = [rim](uint32_t, uint32_t y) {
    const uint32_t t = y * 255 / 240;
    const uint32_t r = (rim >> 16 & 0xFF) * t / 640, g = (rim >> 8 & 0xFF) * t / 640, b = (rim & 0xFF) * t / 640;
    return 0xFF000000u | (12 + r) << 16 | (12 + g) << 8 | (20 + b);
  };
  const std::string l(1, letter);
  const w::Package planet = picture({"Planet_" + l, "Planet"}, 64, 64, disc(64, inner, rim));
  if (!put(ctx, "osb", "Planet_" + l + ".osb", w::writePackage(planet), error) ||
      !put(ctx, "osb", "Descent_Cloud_" + l + ".osb",
           w::writePackage(descentClouds(sky)), error))
    return false;
  const w::Package body = descentPackage("Planet", 320, 320, disc(320, inner, rim), -260, -120, 0.7f, 1.3f);
  for (const std::string& name : backgrounds)
    if (!put(ctx, "osb", name, w::writePackage(body), error)) return false;
  return true;
}

}  // namespace

std::vector<qelsetdata::Entry> areaESideEntries() {
  // The arrival talk where the ship sets the tank down, and east of it the
  // map of E-2, which brings that planet out on the planet map.
  // Between them the box of the talks about the three parts (events 39 and
  // 40: E-04 while any is missing, E-05 once all are found), which play
  // only after event 0, the box where the door out of mid-boss E01's room
  // comes out.
  return {{0x6001D, kAreaBStart[0], 64, 0, uint8_t(kAreaEArrivalEvent), 8 << 8 | 8, 0, 0},
          {0x70000, kAreaEMapItemX, 40, 0, uint8_t(kAreaEMapItemType), kAreaEMapItemKind, 0, 0},
          {0x6001D, kAreaEPartsTalkX, 64, 0, uint8_t(kAreaEPartsMissingEvent), 4 << 8 | 8, 0, 0},
          {0x6001D, kAreaEPartsTalkX, 64, 0, uint8_t(kAreaEPartsFoundEvent), 4 << 8 | 8, 0, 0},
          {0x6001D, kAreaEPartsTalkX, 64, 0, uint8_t(kAreaEOylaQuestEvent), 4 << 8 | 8, 0, 0},
          {0x6001D, kAreaEPartsTalkX, 64, 0, uint8_t(kAreaEOylaGrassEvent), 4 << 8 | 8, 0, 0},
          {0x70000, kAreaEGrassX, 40, 0, uint8_t(kAreaEGrassItemType), 0, 0, 0},
          {0x6001D, kAreaEEventZeroX, 64, 0, 0, 4 << 8 | 8, 0, 0}};
}

bool writeFarPlanetStages(const QelDataPathContext& ctx, std::string* error) {
  struct Stage {
    const char *group, *set, *scroll;
    uint32_t music;
    std::vector<double> notes;
    std::vector<qelsetdata::Entry> extra = {};
  };
  const Stage stages[] = {
      {"Sounds/GROUP_TRV2_AREA_C.bigrp", "set_c_s00.stb", "Area_C_Side.scb", 0x227b39cbu,
       {261.6, 329.6, 392.0, 329.6, 293.7, 349.2, 440.0, 349.2}},
      // Area E's side view holds mid-boss E01's room (QelDemoMidBossArenas).
      {"Sounds/GROUP_TRV2_AREA_E.bigrp", nullptr, nullptr, 0x51996cedu,
       {196.0, 233.1, 293.7, 233.1, 220.0, 261.6, 329.6, 261.6}},
      // Area F's side view has a map of its own (QelDemoAreaFSide).
      {"Sounds/GROUP_TRV2_AREA_F.bigrp", nullptr, nullptr, 0x6928867eu,
       {174.6, 220.0, 261.6, 220.0, 164.8, 207.7, 246.9, 207.7}},
      {"Sounds/GROUP_TRV2_AREA_G.bigrp", "set_g_s00.stb", "Area_G_Side.scb", 0xc65c2206u,
       {146.8, 185.0, 220.0, 277.2, 220.0, 185.0, 164.8, 196.0}},
  };
  // C ice blue, E red, F grey, G deep violet, as on the planet map.
  if (!writeFarDescent(ctx, 'C', 0x80C8E8, 0xE0F8FF, {"Descent_BG_C.osb"}, error) ||
      !writeFarDescent(ctx, 'E', 0xC04830, 0xF09070,
                       {"Descent_BG_E.osb", "Descent_BG_E_Mid02.osb", "Descent_BG_E_Mid03.osb"}, error) ||
      !writeFarDescent(ctx, 'F', 0x707880, 0xB0B8C0, {"Descent_BG_F_01.osb", "Descent_BG_F_Mid01.osb", "Descent_BG_F_02.osb"}, error) ||
      !writeFarDescent(ctx, 'G', 0x302860, 0xA080F0,
                       {"Descent_BG_G.osb", "Descent_BG_G_Mid01.osb", "Descent_BG_G_Mid02.osb", "Descent_BG_G_Mid03.osb"},
                       error))
    return false;
  for (const Stage& st : stages) {
    QelSoundGroupWriter group;
    group.addPcm(rangeCue(st.music, music(st.notes, 0.25, 3500), true));
    if (!put(ctx, "plain", st.group, group.finish(), error) ||
        (st.set != nullptr && !writePadStage(ctx, st.set, st.scroll, error, st.extra)))
      return false;
  }
  // Planet D's stages load its picture, in the violet of D-1 on the planet
  // map, and the area's sound group, empty: area D plays no tune of its own
  // and its stages' sounds are loaded on demand. The descents into D-1 and
  // D-4 show the same sky and planet.
  if (!writeFarDescent(ctx, 'D', 0x8060C0, 0xC0A0F0, {"Descent_BG_D_Mid01.osb", "Descent_BG_D_Mid04.osb"}, error) ||
      !put(ctx, "plain", "Sounds/GROUP_TRV2_AREA_D.bigrp", QelSoundGroupWriter().finish(), error))
    return false;
  // Area G's side view: a room a screen on its map page.
  return qelmapb::writeMap(ctx, "Area_G_Side.mapb", arena::roomsOf(kAreaBScreens, 1), error);
}

bool writeAreaBSide(const QelDataPathContext& ctx, std::string* error) {
  // The area's tune, and the planet's picture the stage loads.
  QelSoundGroupWriter group;
  group.addPcm(rangeCue(kAreaBMusic, music({233.1, 277.2, 311.1, 277.2, 233.1, 207.7, 233.1, 261.6}, 0.25, 3500), true));
  const w::Package planet = picture({"Planet_B", "Planet"}, 64, 64, disc(64, 0xC8A060, 0xF0D890));
  return put(ctx, "plain", "Sounds/GROUP_TRV2_AREA_B.bigrp", group.finish(), error) &&
         put(ctx, "osb", "Planet_B.osb", w::writePackage(planet), error) &&
         writeAreaBDescent(ctx, error) && writePadStage(ctx, "set_b_s00.stb", "Area_B_Side.scb", error);
}

}  // namespace qeldemo
