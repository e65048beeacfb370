/*
 * Builds the cockpit, icon and area counter packages from small drawn cells. Each builder adds
 * pictures to an atlas, records tracks by the cell numbers it gets back, and builds the atlas into
 * the package last. The frame tracks also carry invisible marker nodes whose names and positions
 * say where gauges, icons and menu entries belong, so layout lives in the data. One cockpit
 * builder serves three pilot sets, sharing the common parts and branching where their gauges and
 * menus differ. The packages are drawn anew on every request and written out by name.
 */
#include "tools/demo/QelDemoCockpits.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoSubScreen.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// Colours here are full 0xAARRGGBB values, and inside this function the parameter hides the argb
// helper.
Texel solid(uint32_t argb) {
  return [=](uint32_t, uint32_t) { return argb; };
}

// A filled box with a one-pixel rim.
Texel box(uint32_t width, uint32_t height, uint32_t fill, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) { return x == 0 || y == 0 || x + 1 == width || y + 1 == height ? rim : fill; };
}

// An outline only.
Texel outline(uint32_t width, uint32_t height, uint32_t rim) { return box(width, height, 0u, rim); }

// The cockpit's frame: a dark plate with a lighter rim and a band behind the gauges.
Texel framePicture(uint32_t width, uint32_t height, uint32_t tint) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    // The rings are tested from the outside in: a pale rim of one pixel, then one pixel of the
    // pilot's tint. The order matters, because the second test is also true on the rim.
    if (x < 1 || y < 1 || x + 1 >= width || y + 1 >= height) return 0xFFE0E8F0u;
    if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) return tint;
    // The darker band ends at 70, just past the last life cell, which is centred at 66 and reaches
    // 69. The first icon column starts at 71 for a 14 pixel icon centred at 78.
    return x < 70 ? 0xE0181C28u : 0xC0202838u;
  };
}

// 3 by 5 digits and 5 by 7 letters, a row of bits each, top row first.
const uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
const std::map<char, std::vector<uint8_t>> kLetters = {
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0E}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {':', {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00}}};

// A glyph of `rows` (bit w - 1 on the left), scaled up by `scale`.
Texel glyph(const uint8_t* rows, uint32_t w, uint32_t scale, uint32_t ink) {
  // Only the pointer is copied, so the rows must outlive the texel; both glyph tables are static.
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const uint32_t gx = x / scale, gy = y / scale;
    // For a 3-wide glyph at scale 2, x = 0 gives gx 0 and a shift of 2, the left bit, and x = 5
    // gives gx 2 and a shift of 0. The cell must be exactly w * scale wide, since a larger gx
    // would wrap the unsigned shift.
    return (rows[gy] >> (w - 1 - gx)) & 1 ? ink : 0u;
  };
}

// The digit indexes the table directly and must be 0 to 9.
uint32_t addDigit(Atlas& a, int digit, uint32_t ink, uint32_t scale = 1) {
  return a.add(3 * scale, 5 * scale, glyph(kDigits[digit], 3, scale, ink));
}
// The lookup throws for a character with no entry, so a new label needs its rows added to kLetters
// first.
uint32_t addLetter(Atlas& a, char letter, uint32_t ink) { return a.add(5, 7, glyph(kLetters.at(letter).data(), 5, 1, ink)); }

// A key track has played to its end once the time passes its next-to-last
// key, so the timed tracks below end with two keys.

// A node that only marks a place.
w::Node marker(const std::string& name, float x, float y) {
  w::Node n;
  n.name = name;
  // With no cell track there is nothing to draw; the node has just a name and a fixed position.
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

void addStill(w::Package& p, const std::string& track, uint32_t cell, float x = 0, float y = 0, float length = 1) {
  p.tracks.push_back({track, length, {still("sprite", cell, x, y)}});
}

std::string numbered(const char* prefix, int n) {
  char buf[32];
  // At least two digits are written, so numbered("Life", 1) is "Life01" and numbered("", 7) is
  // "07". Text beyond 31 characters would be cut.
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

// The frame's place markers: named nodes and, for a menu column, its
// entries from kMenuTop down.
struct Places {
  std::vector<w::Node> nodes;
  void at(const std::string& name, float x, float y) { nodes.push_back(marker(name, x, y)); }
  void row(const char* prefix, int count, float x0, float dx, float y) {
    // Numbering starts at 1 and x0 belongs to that first entry: eight life cells from 10 in steps
    // of 8 end with "Life08" at 66.
    for (int i = 1; i <= count; ++i) at(numbered(prefix, i), x0 + dx * float(i - 1), y);
  }
  void column(const char* prefix, int count, float x) {
    // Y grows upwards, so later entries get lower values: the first stands at -36 and the seventh
    // at -36 - 16 * 6 = -132.
    for (int i = 1; i <= count; ++i) at(numbered(prefix, i), x, kMenuTop - kMenuStep * float(i - 1));
  }
};

// The plate is 20 wide and ends at 142; the 5 pixel label begins at 142.5, so the two sit side by
// side without overlapping.
constexpr float kPlateX = 132.0f, kLabelX = 145.0f, kIconY = -12.0f;
// The icon columns, right of the eight cells and left of the plate.
constexpr float kColumn1 = 78.0f, kColumn2 = 96.0f, kColumn3 = 114.0f;

// The parts every cockpit package has: plate, labels, life cells, menu
// frame, equip mark, cursor and the two digit sets.
void addCommonParts(Atlas& a, w::Package& p, uint32_t tint) {
  const uint32_t vehicle = a.add(20, 14, box(20, 14, 0xFF2E8A5Au, 0xFFB0F0C0u));
  const uint32_t pilot = a.add(20, 14, box(20, 14, 0xFF3A5EB0u, 0xFFC0D0FFu));
  addStill(p, "P_MA", vehicle, kPlateX, kIconY);
  addStill(p, "P_Hu", pilot, kPlateX, kIconY);
  // The changes flash between the two plates and settle on the new one.
  auto change = [&](const char* name, uint32_t from, uint32_t to) {
    w::Node n = still("sprite", from, kPlateX, kIconY);
    // This replaces the keys of the node's first track, the one that picks the cell. The picture
    // alternates every 5 frames and stays on the new plate from 15. The extra key after
    // kPlateChangeFrames makes frame 20 the next-to-last key, where the track counts as finished.
    n.tracks[0].keys = {{0, w::kStep, float(from)},  {5, w::kStep, float(to)},
                        {10, w::kStep, float(from)}, {15, w::kStep, float(to)},
                        {kPlateChangeFrames, w::kStep, float(to)}, {kPlateChangeFrames + 1, w::kStep, float(to)}};
    p.tracks.push_back({name, kPlateChangeFrames, {n}});
  };
  change("P_Change01", vehicle, pilot);
  change("P_Change02", pilot, vehicle);
  for (char c : {'S', 'G', 'I'}) addStill(p, std::string(1, c), addLetter(a, c, 0xFFFFF0A0u), kLabelX, kIconY);
  struct Cell {
    const char* track;
    uint32_t fill;
  };
  const Cell lives[] = {{"Life_MA01", 0xFF40D070u}, {"Life_MA01_Decrease", 0xFFD04040u},
                        {"Life_MA02", 0xFFE0F060u}, {"Life_MA02_Decrease", 0xFFF08040u},
                        {"Life_Hu01", 0xFF50A0FFu}, {"Life_Hu01_Decrease", 0xFFD04060u},
                        {"Life_Hu02", 0xFF80F0FFu}, {"Life_Hu02_Decrease", 0xFFF07060u}};
  // Cells are 6 wide and their markers 8 apart, which leaves a 2 pixel gap between them.
  for (const Cell& c : lives) addStill(p, c.track, a.add(6, 6, box(6, 6, c.fill, 0xFF101010u)));
  addStill(p, "Select", a.add(16, 16, box(16, 16, 0xC0101828u, tint)));
  // The offset puts the mark at the upper right corner of the icon it is placed on.
  addStill(p, "E", addLetter(a, 'E', 0xFFFFE040u), 6, 5);
  addStill(p, "Cursor", a.add(18, 18, outline(18, 18, 0xFFFFFFFFu)));
  for (int d = 0; d < 10; ++d) {
    // Each digit gets two tracks, a white "07" and a yellow "07M", with different offsets so both
    // can be placed on the same marker.
    addStill(p, numbered("", d), addDigit(a, d, 0xFFFFFFFFu), 0, -6);
    addStill(p, numbered("", d) + "M", addDigit(a, d, 0xFFFFE060u), 5, -4);
  }
}

// The energy and counter bars, one unit long, stretched by the cockpit.
void addBars(Atlas& a, w::Package& p) {
  struct Bar {
    const char* track;
    uint32_t fill;
  };
  const Bar bars[] = {{"SP01", 0xFF40E0A0u},      {"SP02", 0xFF40C0FFu},  {"SP01_Lack", 0xFFE04040u},
                      {"SP02_Lack", 0xFFA02020u}, {"SP_Decrease", 0xFFF0F0F0u}, {"EX_Lack", 0xFFA040E0u},
                      {"CT", 0xFFFFA030u},        {"CT_Decrease", 0xFFF0F0F0u}};
  // A bar one pixel wide in a single colour can be stretched to any length without showing a seam
  // or a rim.
  for (const Bar& b : bars) addStill(p, b.track, a.add(1, 4, solid(b.fill), true));
}

void addGunCells(Atlas& a, w::Package& p) {
  addStill(p, "Gun", a.add(6, 5, box(6, 5, 0xFFFFC040u, 0xFF101010u)));
  addStill(p, "Gun_Decrease", a.add(6, 5, box(6, 5, 0xFFD04040u, 0xFF101010u)));
  addStill(p, "Gun_Selact_Lv", a.add(6, 5, box(6, 5, 0xFFFFFFFFu, 0xFFFFC040u)));
  // The outline's clear inside is 6 by 5, exactly one gun cell, so it rings the cell without
  // covering it.
  addStill(p, "Gun_Select_Lv_Shield", a.add(8, 7, outline(8, 7, 0xFF60E0FFu)));
  addStill(p, "Gun_Shield", a.add(6, 7, box(6, 7, 0xFF60E0FFu, 0xFF204060u)), 4, -13);
}

void addEnergyCells(Atlas& a, w::Package& p) {
  const std::pair<const char*, uint32_t> cells[] = {{"SP", 0xFF40E0A0u},
                                                    {"SP_Decrease", 0xFFD04040u},
                                                    {"SP_02", 0xFF40C0FFu},
                                                    {"SP_02_Decrease", 0xFFF08040u}};
  for (const auto& [track, fill] : cells) addStill(p, track, a.add(6, 5, box(6, 5, fill, 0xFF101010u)));
}

// The dash cells: lit, filling in, emptying, empty, and six steps of recharge.
void addDashCells(Atlas& a, w::Package& p) {
  const uint32_t on = a.add(5, 5, box(5, 5, 0xFFFF60C0u, 0xFF401030u));
  const uint32_t off = a.add(5, 5, box(5, 5, 0xFF281020u, 0xFF401030u));
  addStill(p, "Blitz_On", on);
  addStill(p, "Blitz_Off", off);
  // The first picture holds for half the length, then the second. With kDashInFrames at 12 the
  // change comes at 6, and the keys at 12 and 13 let the track end at 12.
  auto timed = [&](const char* name, float length, uint32_t first, uint32_t second) {
    w::Node n = still("sprite", first);
    n.tracks[0].keys = {{0, w::kStep, float(first)},
                        {length / 2, w::kStep, float(second)},
                        {length, w::kStep, float(second)},
                        {length + 1, w::kStep, float(second)}};
    p.tracks.push_back({name, length, {n}});
  };
  timed("Blitz_In", kDashInFrames, off, on);
  timed("Blitz_Out", kDashOutFrames, on, off);
  for (uint32_t step = 1; step <= 6; ++step) {
    // Step 1 has no lit rows and step 6 has all five.
    const uint32_t filled = step - 1;
    addStill(p, numbered("Blitz", int(step)), a.add(5, 5, [=](uint32_t, uint32_t y) {
               // Rows count from the top, so 4 - y is the height above the bottom row: at step 3
               // two rows are filled, y = 4 and y = 3. The subtraction cannot wrap because the
               // cell is 5 high.
               return 4 - y < filled ? 0xFFFF60C0u : (y == 0 || y == 4 ? 0xFF401030u : 0xFF281020u);
             }));
  }
}

// Wide enough that the last letter of a gauge's row keeps clear of the rim.
constexpr uint32_t kFrameWidth = 156;

w::Package cockpitPackage(int pilotSet) {
  const uint32_t tints[3] = {0xFF50C0FFu, 0xFFFF9040u, 0xFFFF60C0u};
  // The set must be 0, 1 or 2; it is used as an index without a check.
  const uint32_t tint = tints[pilotSet];
  Atlas a;
  w::Package p;
  const uint32_t frame = a.add(kFrameWidth, 28, framePicture(kFrameWidth, 28, tint));
  addCommonParts(a, p, tint);
  addBars(a, p);
  // The side frame.
  Places side;
  side.row("Life", 8, 10, 8, -6);
  side.at("Main00", kColumn1, kIconY);
  side.at("Sub00", kColumn2, kIconY);
  // Set 1 shows its energy as eight separate cells and needs a marker for each, while the other
  // sets mark a single point for the gauge.
  if (pilotSet == 1) {
    addEnergyCells(a, p);
    side.row("SP", 8, 10, 8, -14);
    side.column("Main", 1, kColumn1);
    side.column("Sub", 3, kColumn2);
  } else {
    side.at("SP", 10, -14);
    side.column("Main", 3, kColumn1);
    side.column("Sub", 7, kColumn2);
  }
  // The top frame.
  Places top;
  top.row("Life", 8, 10, 8, -6);
  if (pilotSet == 0) {
    addGunCells(a, p);
    top.row("Lv", 8, 10, 8, -13);
    top.at("CP", 11, -20);
    // Names ending in 00 mark the icon on the cockpit itself; the numbered entries from 01 hang
    // below it.
    top.at("Gun00", kColumn1, kIconY);
    top.at("Bomb00", kColumn2, kIconY);
    top.at("Counter00", kColumn3, kIconY);
    // Gun entry 0 sits at "Gun08", the top of its column.
    for (int i = 1; i <= 8; ++i) top.at(numbered("Gun", i), kColumn1, kMenuTop - kMenuStep * float(8 - i));
    top.column("Bomb", 8, kColumn2);
    top.column("Counter", 3, kColumn3);
  } else if (pilotSet == 1) {
    top.at("CP", 10, -16);
    top.at("I-HIX00", kColumn1, kIconY);
    top.at("Counter00", kColumn2, kIconY);
    top.column("I-HIX", 1, kColumn1);
    top.column("Counter", 1, kColumn2);
  } else {
    top.at("SP", 10, -13);
    top.at("CP", 11, -24);
    top.at("Main00", kColumn1, kIconY);
    top.at("Sub00", kColumn2, kIconY);
    top.at("Counter00", kColumn3, kIconY);
    top.column("Main", 1, kColumn1);
    top.column("Sub", 6, kColumn2);
    top.column("Counter", 1, kColumn3);
  }
  // The dash cells belong to set 2 in both views. In the top view the row at -19 fits between the
  // "SP" marker at -13 and the "CP" marker at -24.
  if (pilotSet == 2) {
    addDashCells(a, p);
    side.row("Blitz", 6, 10, 7, -20);
    top.row("Blitz", 6, 10, 7, -19);
  }
  // Half of the 156 by 28 frame puts its upper left corner at the origin, so marker x counts from
  // the left edge and y runs from 0 down to -28. Changing the frame's size means changing this
  // offset too.
  side.nodes.insert(side.nodes.begin(), still("frame", frame, kFrameWidth / 2.0f, -14));
  top.nodes.insert(top.nodes.begin(), still("frame", frame, kFrameWidth / 2.0f, -14));
  p.tracks.push_back({"Frame_Open_Side", 1, side.nodes});
  p.tracks.push_back({"Frame_Open_Top", 1, top.nodes});
  // Tracks hold cell numbers, which are fixed when a picture is added, so they can be recorded
  // before this build. It must follow the last add.
  a.build(p);
  return p;
}

// One icon per name: a coloured tile whose hue and stripes tell the weapons apart.
w::Package iconPackage(const std::vector<std::string>& names) {
  Atlas a;
  w::Package p;
  for (size_t i = 0; i < names.size(); ++i) {
    const uint32_t hue[6] = {0xFFE05050u, 0xFF50C050u, 0xFF5080E0u, 0xFFE0C040u, 0xFFC050E0u, 0xFF40D0D0u};
    const uint32_t fill = hue[i % 6];
    // The position in the list decides the look: entry 13 gets hue 1 and three stripes, on rows 3,
    // 6 and 9. A name inserted earlier shifts the look of those after it.
    const uint32_t stripes = uint32_t(i / 6) + 1;
    const uint32_t cell = a.add(14, 14, [=](uint32_t x, uint32_t y) -> uint32_t {
      if (x == 0 || y == 0 || x == 13 || y == 13) return 0xFF101010u;
      // Testing y >= 3 first keeps the unsigned y - 3 from wrapping.
      return y >= 3 && y < 3 + stripes * 3 && (y - 3) % 3 == 0 ? 0xFFFFFFFFu : fill;
    });
    addStill(p, names[i], cell);
  }
  a.build(p);
  return p;
}

// The counted keys' counter stands below the cockpit over whatever the map
// shows there, so its colon and digits are white on a dark plate two pixels
// wider on each side.
w::Package areaCounterPackage() {
  Atlas a;
  w::Package p;
  constexpr uint32_t kPlate = 0xE0141820u, kMargin = 2;
  const auto plated = [&a](uint32_t w, uint32_t h, Texel ink) {
    return a.add(w + 2 * kMargin, h + 2 * kMargin, [=](uint32_t x, uint32_t y) -> uint32_t {
      // The margin is tested first, so the glyph is asked only for texels inside its own w by h
      // area; glyph has no bounds check of its own.
      if (x < kMargin || y < kMargin || x >= w + kMargin || y >= h + kMargin) return kPlate;
      const uint32_t c = ink(x - kMargin, y - kMargin);
      // A clear texel of the glyph shows the plate, so the character sits on a solid background.
      return c != 0 ? c : kPlate;
    });
  };
  addStill(p, "Colon", plated(5, 7, glyph(kLetters.at(':').data(), 5, 1, 0xFFFFFFFFu)), 8, 0);
  for (int d = 0; d < 10; ++d)
    addStill(p, std::string(1, char('0' + d)), plated(6, 10, glyph(kDigits[d], 3, 2, 0xFFFFFFFFu)), 8, 0);
  a.build(p);
  return p;
}

}  // namespace

std::vector<std::pair<std::string, w::Package>> cockpitPackages() {
  const std::vector<std::string> weaponIcons = {
      "G-CRUSHER", "A-CLUSTER", "R-BUSTER",  "MISSILE",   "H-MISSILE", "BURN",       "SPIRAL",      "REPULSION",
      "IMPACT",    "FA-BLAST",  "G-VOLLAN",  "STINGER",   "SPLASHER",  "PERSISTER",  "ABSORBER",    "WHIP",
      "EX-CHARGE", "WIDE",      "GRENADE",   "SEARCH",    "TORCH",     "F-SPHERE",   "F-STRIKER",   "R-COMET",
      "A-COMET",   "A-CHANGER", "R-STRIKER", "S-ATTACKER", "B-REFLECTOR", "CRUSHER_A", "MISSILE_A", "SPARK_A",
      "W-BIND_A",  "I-HIX_E",   "UNCHAINEDDF_E",
      // What the file select's data panel shows besides.
      "HOVER", "R-JUMP", "A-BLAST_A", "AQUA-SYS_A", "W-BOOSTER_A", "Key_Icon", "01_Icon", "02_Icon", "03_Icon",
      "04_Icon", "05_Icon", "06_Icon", "07_Icon", "08_Icon", "Coin_Icon", "X_Icon", "Zudrel_Icon", "Oyla_Icon",
      "Grass_Icon", "Pellit_Icon", "Booster_Icon"};
  std::vector<std::string> icons = weaponIcons;
  // The sub-screen's icons are appended after the weapons, so adding to them leaves the weapons'
  // hues and stripes as they are.
  for (const std::string& t : subScreenIconTracks()) icons.push_back(t);
  const std::vector<std::string> guestIcons = {
      "G-CRUSHER_Sub",  "A-CLUSTER_Sub",  "R-BUSTER_Sub",  "MISSILE_Sub",    "H-MISSILE_Sub",   "BURN_Sub",
      "SPIRAL_Sub",     "REPULSION_Sub",  "IMPACT_Sub",    "FA-BLAST_Sub",   "PhotonLaser_Sub", "FlintNovar_Sub",
      "DropCatch_Sub",  "HookVertex_Sub", "GlowTrap_Sub",  "GustCoil_Sub",   "ChaseGel_Sub",    "RingBlad_Sub",
      "SilkPike_Sub",   "KissOfCantra_Sub", "TwinRuin_Sub", "ZapFlurry_Sub", "Reachwire_Sub", "Ampliser_Sub",
      // The guest's pause lists.
      "CantreTrigger_Sub", "MarshVeil_Sub", "Extender_Sub", "Overtuner_Sub", "TERRUN\xE2\x80\x90SYS_Sub", "HOVER_Sub",
      "DIVE_Sub", "R-JUMP_Sub", "Equipment_Iconp", "Key_Iconp", "01_Iconp", "02_Iconp", "03_Iconp", "04_Iconp",
      "05_Iconp", "06_Iconp"};
  // The argument selects the pilot set, so file names and set numbers must stay paired.
  return {{"Cokpit01.osb", cockpitPackage(0)},
          {"Cokpit01_Pl02.osb", cockpitPackage(1)},
          {"Cokpit01_Pl03.osb", cockpitPackage(2)},
          {"Icon_Weapon.osb", iconPackage(icons)},
          {"Item_Pl03.osb", iconPackage(guestIcons)},
          {"Set05_01.osb", areaCounterPackage()}};
}

bool writeCockpitData(const QelDataPathContext& ctx, std::string* error) {
  // The first failed write ends the loop and returns false, and later packages are not attempted.
  for (const auto& [name, package] : cockpitPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
