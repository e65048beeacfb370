/*
 * Draws the equipment pages of the pause menu by code and writes them as packages of named tracks,
 * in Japanese and in English. A page builder draws its cells into an Atlas and sets its words
 * through a Writer on that atlas; the tracks refer to the cell numbers these return, and the atlas
 * goes into the package last, once no word has failed. Layout constants feed both the row markers
 * and the cursor anchors, which keeps the two aligned. The second set's pages are the pilot's and
 * the tank's with small extra packages merged in, while the guest has a page of her own. The help
 * lines are a separate table, used for the text data and for the font's characters.
 */
#include "tools/demo/QelDemoSubScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoLayout.h"
#include "tools/demo/QelDemoWords.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;
using namespace layout;

// Lengths in frames: a page opening or closing, its text layer coming or going, a monitor
// picture's fade, and one full blink of a shortcut button.
constexpr float kOpenFrames = 12, kTextFrames = 8, kFadeFrames = 6, kBlinkFrames = 16;
constexpr uint32_t kInk = 0xFFF0F0F8u;

// A node that lasts the frames and draws nothing: it gives a track its length.
w::Node timer(float frames) {
  // The scale stays 1 throughout, so the keys matter by their times alone. For 8 frames they stand
  // at 0, 8 and 9, the last one past the track's end.
  w::Node n;
  n.name = "timer";
  n.tracks = {{w::kScaleX, {{0, w::kLinear, 1}, {frames, w::kStep, 1}, {frames + 1, w::kStep, 1}}}};
  return n;
}

Texel framed(uint32_t w, uint32_t h, uint32_t fill, uint32_t rim) {
  // The rim is two pixels wide: at width 16 it takes columns 0, 1, 14 and 15. The test adds 2 to x
  // instead of taking 2 from the width, which would wrap round for an unsigned width below 2.
  return [=](uint32_t x, uint32_t y) { return x < 2 || y < 2 || x + 2 >= w || y + 2 >= h ? rim : fill; };
}
// A fill of 0 has no alpha, so what lies behind the frame shows through its inside.
Texel outline(uint32_t w, uint32_t h, uint32_t rim) { return framed(w, h, 0, rim); }

// A page's background with its base's wash already laid in where the base
// stands (412 x 206 at y -6, inside the base's rim). The page draws its
// base after the monitor, so the base carries its rim alone: a wash of its
// own would veil the monitor's picture and caption.
Texel washedPage(uint32_t bg, uint32_t wash) {
  return [=](uint32_t x, uint32_t y) {
    // The base's inside in page pixels. Its left edge is 208 - 206 = 2 and its top, for y -6, is
    // 126 - 103 = 23; the two-pixel rim brings these to 4 and 25, and likewise the right and
    // bottom limits to 412 and 227. Moving or resizing the base means changing these four numbers.
    if (x < 4 || x >= 412 || y < 25 || y >= 227) return bg;
    const uint32_t a = wash >> 24;
    uint32_t out = 0xFF000000u;
    for (uint32_t shift : {0u, 8u, 16u}) {
      const uint32_t under = (bg >> shift) & 0xFFu, over = (wash >> shift) & 0xFFu;
      // Ordinary blending by the wash's alpha, with 127 added to round to the nearest. Ground
      // 0xFF081020 under wash 0x60183050 has alpha 96, so the lowest byte is (32 * 159 + 80 * 96 +
      // 127) / 255 = 50 and the pixel comes out as 0xFF0E1C32.
      out |= ((under * (255 - a) + over * a + 127) / 255) << shift;
    }
    return out;
  };
}

// The count's slash, a pixel wider than the font's: its one thin diagonal
// blurs out of reach of the contrast the digits keep when the page is
// drawn full screen.
uint32_t countSlash(Atlas& a, Writer& t) {
  Words thin;
  // Does nothing once an earlier word has failed. The 0 returned then is just a placeholder: t.ok
  // stays false, and the page builder gives up on the package before it is used.
  if (!t.ok || !renderWords("/", 10, thin, t.error)) {
    t.ok = false;
    return 0;
  }
  Words wide;
  // One column more than the thin slash, since the widened stroke reaches one pixel further right.
  wide.width = thin.width + 1;
  wide.height = thin.height;
  wide.coverage.assign(size_t{wide.width} * wide.height, 0);
  for (uint32_t y = 0; y < thin.height; ++y)
    for (uint32_t x = 0; x < wide.width; ++x) {
      // The wide picture's last column has no pixel of its own in the thin one, so it counts as
      // empty and takes just its left neighbour.
      const uint8_t here = x < thin.width ? thin.coverage[y * thin.width + x] : 0;
      const uint8_t left = x > 0 ? thin.coverage[y * thin.width + x - 1] : 0;
      // A pixel keeps the stronger of its own coverage and its left neighbour's, so a thin row of
      // 0, 200, 0 becomes 0, 200, 200, 0. Taking the larger value instead of the sum keeps the
      // result within a byte.
      wide.coverage[y * wide.width + x] = std::max(here, left);
    }
  // White ink and no rim colour, the same as the digits, so the slash takes the row's colour as
  // they do.
  return a.addWords(wide.width, wide.height, inked(wide, 0xFFFFFFFFu, 0u), "/");
}

// Pads the number to two digits, so "g_text" and 1 give "g_text01". The name is cut at 31
// characters, which the short prefixes used here stay well under.
std::string numbered(const char* prefix, int n) {
  char s[32];
  std::snprintf(s, sizeof s, "%s%02d", prefix, n);
  return s;
}

// ---- The page's layout ----
// Main weapons on the left, sub-weapons in the middle with the key and extra
// items under them, counters and the monitor on the right, the shortcut
// buttons in the title bar; the strip under y -100 is the help line's.
constexpr float kMainX = -140, kMainTop = 72, kMainStep = 16;
// Five rows, from y 70 down to y 2.
constexpr float kSubX = 10, kSubTop = 70, kSubStep = 17;
constexpr float kCounterX = 150, kCounterTop = 70, kCounterStep = 17;
// Two columns, half of kKeyColumn to either side of kKeyX, at x -48 and -12, with three rows at y
// -40, -61 and -82.
constexpr float kKeyX = -30, kKeyTop = -40, kKeyStep = 21, kKeyColumn = 36;
// Top and step equal the keys', so the extra items stand level with the key rows beside them.
constexpr float kExtraX = 53, kExtraTop = -40, kExtraStep = 21;
// The centre of the 104 by 80 screen, which therefore covers x 98 to 202 and y -86 to -6.
constexpr float kMonitorX = 150, kMonitorY = -46;
// The shortcut buttons in the title bar name the keyboard's key and the
// pad's trigger alike; the bound weapon's icon stands in their right half.
constexpr uint32_t kShortcutWidth = 42;
// With a width of 42 the buttons cover x 122 to 164 and 166 to 208: two pixels lie between them,
// and the right one ends exactly at the page's edge. A wider button or a shift to the right would
// leave the page.
constexpr float kShortcutLX = 143, kShortcutRX = 187, kShortcutNameX = -8;
// Compared as a string so that the letters count and not the pointers. Whatever is not "ZL" gets
// the right-hand name.
const char* shortcutName(const char* side) { return side == std::string("ZL") ? "U/L2" : "O/R2"; }

// One window of a page. The same record serves the pilot's, the tank's and the guest's pages, with
// x and y as the window's centre and the size including its rim.
struct Box {
  const char* node;  // the frame's node in the text layer
  // The frame's own track; with "_Select" added it also names the highlight's track.
  const char* track;
  float x, y, w, h;
  const char* ja;
  const char* en;
};
// The gun window has to stay first, because the guard frame in pilotPackage takes its place from
// entry 0. The order is also the one subScreenBoxes hands out.
const Box kBoxes[] = {
    {"gun", "Gun", kMainX, 12, 128, 158, "メインウェポン", "Main Weapons"},
    {"sub", "Sub", kSubX, 40, 160, 100, "サブウェポン", "Sub Weapons"},
    {"counter", "Counter", kCounterX, 52, 108, 76, "カウンター", "Counters"},
    {"key", "Key", kKeyX, -58, 80, 76, "キー", "Keys"},
    {"extra", "Extra", kExtraX, -58, 78, 76, "エクストラ", "Extras"},
};

// A track of one frame, for whatever stands still on the page.
w::Track still1(const std::string& name, std::vector<w::Node> nodes) { return {name, 1, std::move(nodes)}; }

// A window's frame: a white rim and, inside its top, a white title band
// with the title in dark words. The frame's focus colour tints the rim and
// the band, so the title reads dark on the band's colour, focused or not.
std::vector<w::Node> titledFrame(Atlas& a, Writer& t, const Box& b, bool english) {
  // The nodes are centred on the track's origin, not on the window's place on the page: the frame
  // is hung on the marker named by the box, and adding b.x and b.y here would move it twice.
  const uint32_t rim = a.add(uint32_t(b.w), uint32_t(b.h), outline(uint32_t(b.w), uint32_t(b.h), 0xFFFFFFFFu));
  // Four pixels narrower than the frame, so the band fits between the two side rims.
  const uint32_t band = a.add(uint32_t(b.w) - 4, 12, solid(0xFFFFFFFFu));
  // Small enough that the words stand inside the band, with no rim round
  // the dark letters.
  const uint32_t title = t.words(english ? b.en : b.ja, 9, 0xFF081020u, "", 0u);
  // Places the band just under the top rim. For the gun window of height 158 this is 71.5, so the
  // 12-pixel band covers 65.5 to 77.5 and meets the rim, which runs from 77 to 79.
  const float y = b.h / 2 - 7.5f;
  return {still("frame", rim), still("band", band, 0, y), still("title", title, 0, y)};
}

// The shortcut window's markers, the same on the pilot's and the tank's page.
void appendShortcutMarkers(std::vector<w::Node>& n, float frames) {
  // A bound weapon's icon stands 12 right of its button's centre, clear of the button's name,
  // which is drawn 8 to the left. The frame names start with ZL and ZR, as do the button tracks'
  // sides.
  n.push_back(marker("Shortcut", 84, 108, frames));
  n.push_back(marker("Shortcut1", 84, 130, frames));
  n.push_back(marker("ZL_frame", kShortcutLX, 108, frames));
  n.push_back(marker("ZL_Icon", kShortcutLX + 12, 108, frames));
  n.push_back(marker("ZR_frame", kShortcutRX, 108, frames));
  n.push_back(marker("ZR_Icon", kShortcutRX + 12, 108, frames));
}

// The text layer's nodes: frames, rows, digits, the shortcut buttons and
// the name plate; "Text_In" and "Text_Out" hold them all and last their
// frames.
std::vector<w::Node> textNodes(float frames) {
  // Called once with 1 for the resting layer and twice with the text length for its coming and
  // going. All three have the same places, so nothing jumps when one track follows another.
  std::vector<w::Node> n;
  for (const Box& b : kBoxes) n.push_back(marker(b.node, b.x, b.y, frames));
  // Eight rows, 16 apart, from y 72 down to -40.
  for (int i = 0; i < 8; ++i) {
    const float y = kMainTop - kMainStep * float(i);
    n.push_back(marker(numbered("g_text", i + 1), kMainX + 14, y, frames));
    n.push_back(marker(numbered("g_icon", i + 1), kMainX - 46, y, frames));
  }
  // The names with the "m_" prefix share the first gun row's place, so one main weapon can stand
  // where the first of eight would.
  n.push_back(marker("m_text01", kMainX + 14, kMainTop, frames));
  n.push_back(marker("m_icon01", kMainX - 46, kMainTop, frames));
  for (int l = 0; l < 5; ++l) {
    const float y = kSubTop - kSubStep * float(l);
    n.push_back(marker(numbered("s_text", l + 1), kSubX - 22, y, frames));
    n.push_back(marker(numbered("s_icon", l + 1), kSubX - 64, y, frames));
    // Five places for the count in each row, 8 pixels apart from x 48 to 80. The name joins two
    // numbers: row 1, place 3 is "01_03".
    for (int k = 1; k <= 5; ++k)
      n.push_back(marker(numbered((numbered("", l + 1) + "_").c_str(), k), kSubX + 30 + 8 * float(k), y, frames));
  }
  for (int p = 0; p < 3; ++p) {
    const float y = kCounterTop - kCounterStep * float(p);
    n.push_back(marker(numbered("c_text", p + 1), kCounterX + 10, y, frames));
    n.push_back(marker(numbered("c_icon", p + 1), kCounterX - 40, y, frames));
  }
  // p % 2 picks the column and p / 2, in whole numbers, the row. Item 3 lands in column 1 of row
  // 1, at x -12 and y -61.
  for (int p = 0; p < 6; ++p)
    n.push_back(marker(numbered("k_icon", p + 1), kKeyX - kKeyColumn / 2 + kKeyColumn * float(p % 2),
                       kKeyTop - kKeyStep * float(p / 2), frames));
  for (int p = 0; p < 3; ++p) n.push_back(marker(numbered("e_icon", p + 1), kExtraX - 20, kExtraTop - kExtraStep * float(p), frames));
  appendShortcutMarkers(n, frames);
  n.push_back(marker("Pilot_Null", -170, 120, frames));
  // Keeps the layer at its full length whatever the markers hold.
  n.push_back(timer(frames));
  return n;
}

// The places the cursor goes to. Heights are worked out with the same formulas as in textNodes, so
// a change to one has to be made in the other or the cursor leaves its row. List rows use the
// window's middle as x, for a bar laid across the row, while keys and extra items use the icon's
// own place, for the ring.
std::vector<w::Node> anchorNodes() {
  std::vector<w::Node> n;
  for (int i = 0; i < 8; ++i) n.push_back(marker(numbered("g_", i + 1), kMainX, kMainTop - kMainStep * float(i)));
  for (int l = 0; l < 5; ++l) n.push_back(marker(numbered("s_", l + 1), kSubX, kSubTop - kSubStep * float(l)));
  for (int p = 0; p < 3; ++p)
    n.push_back(marker(numbered("c_", p + 1), kCounterX, kCounterTop - kCounterStep * float(p)));
  for (int p = 0; p < 6; ++p)
    n.push_back(marker(numbered("k_", p + 1), kKeyX - kKeyColumn / 2 + kKeyColumn * float(p % 2),
                       kKeyTop - kKeyStep * float(p / 2)));
  for (int p = 0; p < 3; ++p) n.push_back(marker(numbered("e_", p + 1), kExtraX - 20, kExtraTop - kExtraStep * float(p)));
  return n;
}

// The first name is the track's and the second the words drawn, so the shown spelling can change
// without renaming the track: "A-comet" shows as "A-Comet". The list is built once and shared by
// later calls.
const std::vector<std::tuple<const char*, const char*>>& rowNames() {
  static const std::vector<std::tuple<const char*, const char*>> names = {
      {"G-Vollan", "G-Vollan"},   {"Stinger", "Stinger"},       {"Splasher", "Splasher"},   {"Persister", "Persister"},
      {"Absorber", "Absorber"},   {"Whip", "Whip"},             {"Ex-Charge", "Ex-Charge"}, {"Wide", "Wide"},
      {"Grenade", "Grenade"},     {"Search", "Search"},         {"Torch", "Torch"},         {"F-Sphere", "F-Sphere"},
      {"F-Striker", "F-Striker"}, {"R-Comet", "R-Comet"},       {"A-comet", "A-Comet"},     {"A-Changer", "A-Changer"},
      {"R-Striker", "R-Striker"}, {"S-Attacker", "S-Attacker"}, {"B-Reflector", "B-Reflector"}};
  return names;
}

// The pilot's package: page, windows, rows' names, digits, buttons and
// monitor, with the titles in the package's language.
bool pilotPackage(w::Package& p, bool english, std::string* error) {
  // The atlas and the writer belong to this one call, and the cell numbers they return are good
  // for this package alone. A failed word does not stop the drawing: it is noted in t.ok, which is
  // looked at once at the end.
  Atlas a(512);
  Writer t{a, error};
  // Fills the whole 416 by 240 screen. The wash here has to go with the 412 by 206 base drawn two
  // lines below, since washedPage works from that size and place.
  const uint32_t page = a.add(416, 240, washedPage(0xFF081020u, 0x60183050u));
  p.tracks.push_back(still1("Bg_Anime", {still("bg", page)}));
  const uint32_t base = a.add(412, 206, outline(412, 206, 0xFF4060A0u));
  p.tracks.push_back({"Base_Menu_In01", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, false, 0.2f)}});
  // The same movement as the opening with the closing flag set, so the two tracks share cell,
  // place and length.
  p.tracks.push_back({"Base_Menu_Out", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, true, 0.2f)}});
  p.tracks.push_back({"Text_Null", 1, textNodes(1)});
  p.tracks.push_back({"Text_In", kTextFrames, textNodes(kTextFrames)});
  p.tracks.push_back({"Text_Out", kTextFrames, textNodes(kTextFrames)});
  // Holds no timer and lasts one frame: the anchors are looked at for their places, not played.
  p.tracks.push_back({"Cursor_Null", 1, anchorNodes()});
  // Frames: white rims the focus colours tint, the title above the rim;
  // the select highlight is a soft wash over the frame.
  for (const Box& b : kBoxes) {
    // The frame hangs on its node: its own place is the node's.
    p.tracks.push_back(still1(b.track, titledFrame(a, t, b, english)));
    // Four pixels less each way, so the highlight fills the inside and leaves the rim uncovered.
    const uint32_t wash = a.add(uint32_t(b.w) - 4, uint32_t(b.h) - 4, solid(0x3040C0FFu));
    // Unlike the frame, the highlight carries its own place on the page and does not hang on the
    // window's marker.
    p.tracks.push_back(still1(std::string(b.track) + "_Select", {still("select", wash, b.x, b.y)}));
  }
  // Four pixels larger each way than the 128 by 158 gun window, so this rim runs just outside the
  // window's own and both can be seen.
  const uint32_t guard = a.add(132, 162, outline(132, 162, 0xFFFF6060u));
  p.tracks.push_back(still1("En_Frame", {still("guard", guard, kBoxes[0].x, kBoxes[0].y)}));
  // Cursors: a bar over a row, a pair of bars over a line of two, a ring
  // around an icon.
  const uint32_t bar = a.add(124, 15, outline(124, 15, 0xFFFFFFFFu));
  // As wide as the inside of the 160-pixel sub-weapon window. It is the same size as the coloured
  // bar next to it, so the two coincide when a track shows both.
  const uint32_t line = a.add(156, 15, outline(156, 15, 0xFFFFFFFFu));
  const uint32_t pair = a.add(156, 15, outline(156, 15, 0xFF40FFC0u));
  // Two pixels larger on each side than the 16 by 16 icon frame drawn in the vehicle's package, so
  // the rim surrounds an icon without covering it.
  const uint32_t ring = a.add(20, 20, outline(20, 20, 0xFFFFFFFFu));
  p.tracks.push_back(still1("Cursor_Select", {still("cursor", bar)}));
  p.tracks.push_back(still1("Cursor_Change", {still("cursor", pair)}));
  p.tracks.push_back(still1("Cursor_Change_Select", {still("cursor", pair), still("both", line)}));
  p.tracks.push_back(still1("Cursor_Icon", {still("cursor", ring)}));
  // The weapons' names read alike in both languages.
  for (const auto& [track, words] : rowNames())
    p.tracks.push_back(still1(track, {still("name", t.words(words, 10, kInk, kSharedWords), 0, 0)}));
  // The count's digits, thin strokes in the row's colour: white, with no
  // dark rim to eat into them.
  for (int d = 0; d <= 9; ++d)
    p.tracks.push_back(still1(std::to_string(d), {still("digit", t.words(std::to_string(d), 10, 0xFFFFFFFFu, "", 0u))}));
  // The node is called "digit", as in the tracks of the figures 0 to 9, so the slash can be
  // treated as one more of them.
  p.tracks.push_back(still1("Slash", {still("digit", countSlash(a, t))}));
  p.tracks.push_back(still1("Shortcut", {still("label", t.words(english ? "Shortcuts" : "ショートカット", 10, 0xFFFFFFFFu))}));
  for (const char* side : {"ZL", "ZR"}) {
    const uint32_t box = a.add(kShortcutWidth, 16, outline(kShortcutWidth, 16, 0xFFB8C8E8u));
    // The lit state keeps the size of the plain one and adds a half-clear fill, so the button does
    // not shift while it blinks.
    const uint32_t lit = a.add(kShortcutWidth, 16, framed(kShortcutWidth, 16, 0x8040FFC0u, 0xFF40FFC0u));
    const uint32_t name = t.words(shortcutName(side), 8, kInk);
    // This string hides the function of the same name for the rest of the loop, which is why the
    // calls below spell out qeldemo::still.
    const std::string still = std::string("Button_") + side;
    p.tracks.push_back(still1(still, {qeldemo::still("button", box), qeldemo::still("name", name, kShortcutNameX, 0)}));
    // Shows the plain and the lit button for 8 frames each, which makes up the 16 of a full blink.
    w::Track blink = cellTrack(still + "_Anime", {box, lit}, kBlinkFrames / 2, false, 0.0f, "button");
    // The cell track moves the button alone. The name is added as a second node, or it would
    // vanish while the button blinks.
    blink.nodes.push_back(qeldemo::still("name", name, kShortcutNameX, 0));
    p.tracks.push_back(blink);
  }
  // The monitor: the rifle picture of page 0, the figure and its parts.
  std::vector<w::Node> places = {marker("Root", kMonitorX, kMonitorY), marker("Sub", kMonitorX - 10, kMonitorY + 18),
                                 marker("Sub_Axl", kMonitorX - 10, kMonitorY - 2),
                                 marker("Counter", kMonitorX + 10, kMonitorY + 18),
                                 marker("KeyEx", kMonitorX + 10, kMonitorY - 20)};
  // Named places on the monitor, given in page coordinates around its centre. The four parts keep
  // within 10 pixels sideways and 20 up or down of it.
  p.tracks.push_back({"Monitor_Null", 1, places});
  const uint32_t screen = a.add(104, 80, framed(104, 80, 0xC0102030u, 0xFF4060A0u));
  p.tracks.push_back({"Base_Menu_In02", kOpenFrames, {growing("screen", screen, kMonitorX, kMonitorY, kOpenFrames, false, 0.2f)}});
  // Three boxes make the rifle: the barrel over the full width in rows 4 to 8, the stock in the
  // first 18 columns below it, and the grip in columns 30 to 35. The rest stays clear.
  const uint32_t rifle = a.add(70, 14, [](uint32_t x, uint32_t y) {
    return (y >= 4 && y < 9) || (x < 18 && y >= 9) || (x >= 30 && x < 36 && y >= 9 && y < 13) ? 0xFFC0C8D8u : 0u;
  });
  const uint32_t caption = t.words(english ? "Key rifle" : "キーライフル", 10, kInk);
  p.tracks.push_back(still1("KeyRifle", {still("screen", screen, kMonitorX, kMonitorY),
                                         still("rifle", rifle, kMonitorX, kMonitorY + 4),
                                         still("caption", caption, kMonitorX, kMonitorY - 26)}));
  // One loop makes both fades, and the name tells which closes. The caption is left out, so it
  // appears with the resting picture alone.
  for (const char* fade : {"KeyRifle_In", "KeyRifle_Out"})
    p.tracks.push_back({fade, kFadeFrames, {still("screen", screen, kMonitorX, kMonitorY),
                                            growing("rifle", rifle, kMonitorX, kMonitorY + 4, kFadeFrames,
                                                    fade == std::string("KeyRifle_Out"), 0.2f)}});
  // The subtraction is unsigned and wraps left of the centre, but the square still comes out
  // right: for x 7 it wraps to 2^32 - 3, whose square in 32 bits is 9. Comparing the distance
  // itself instead of its square would not work this way.
  const uint32_t figure = a.add(20, 44, [](uint32_t x, uint32_t y) {
    const bool head = y < 12 && (x - 10) * (x - 10) + (y - 6) * (y - 6) <= 30;
    const bool body = y >= 12 && x >= 4 && x < 16;
    return head || body ? 0xFF70A0E0u : 0u;
  });
  // The figure hangs from "Root", which the monitor places.
  auto figureTrack = [&](const char* name, float frames, bool closing) {
    w::Node root;
    // The same name as the first place of "Monitor_Null", so the figure can be hung there; the
    // body refers to it by this name as its parent.
    root.name = "Root";
    root.tracks = {holdKey(w::kModA, 1.0f)};
    std::vector<w::Node> n = {root};
    // A length of 1 asks for the resting figure. Anything longer is a fade, and only then does the
    // closing flag count.
    w::Node body = frames > 1 ? growing("figure", figure, 0, 0, frames, closing, 0.2f) : still("figure", figure);
    body.parent = "Root";
    n.push_back(body);
    p.tracks.push_back({name, frames, n});
  };
  figureTrack("Dorran", 1, false);
  figureTrack("Dorran_In", kFadeFrames, false);
  figureTrack("Dorran_Out", kFadeFrames, true);
  // The lit and the dimmed mark have the same size, so a part keeps its outline when it goes out.
  const uint32_t glow = a.add(14, 14, framed(14, 14, 0x80FFE040u, 0xFFFFE040u));
  const uint32_t dim = a.add(14, 14, framed(14, 14, 0x40806020u, 0x80806020u));
  // Offsets are from the track's own origin. The tank's parts further down add the monitor's place
  // instead, so the two lists cannot be swapped.
  const std::tuple<const char*, float, float> parts[] = {
      {"Dorran_Sub", 8, 6}, {"Dorran_Axl", 8, -4}, {"Dorran_Counter", -8, 6}, {"Dorran_KeyEx", -8, -12}};
  for (const auto& [track, x, y] : parts) {
    p.tracks.push_back(still1(track, {still("part", glow, x, y)}));
    // The dimmed mark runs as a closing movement over 6 frames, while the lit one above stands
    // still.
    p.tracks.push_back({std::string(track) + "_dark", kFadeFrames, {growing("part", dim, x, y, kFadeFrames, true, 0.2f)}});
  }
  // Words that failed have left unusable cell numbers in the tracks by now, so the package is
  // given up and the atlas is not built into it. The writer was handed the caller's error string
  // for the message.
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// ---- The tank's page ----
// Main weapons on the left, sub-weapons in the middle with the passengers
// under them, maneuvers and the monitor on the right; the shortcut buttons
// and the name plate as on the pilot's page.
constexpr float kTankMainX = -140, kTankMainTop = 56, kTankStep = 16;
// Seven rows, from y 78 down to -18, in steps of kTankStep like the tank's other lists.
constexpr float kTankSubX = 0, kTankSubTop = 78;
// Four rows at y 72, 56, 40 and 24, inside a window that reaches from y 0 to 96.
constexpr float kTankManeuverX = 142, kTankManeuverTop = 72;
constexpr float kTankPassengerX = 0, kTankPassengerY = -74;

const Box kTankBoxes[] = {
    {"main", "Main", kTankMainX, 36, 120, 88, "メインウェポン", "Main Weapons"},
    {"sub", "Sub", kTankSubX, 30, 150, 140, "サブウェポン", "Sub Weapons"},
    {"maneuver", "Maneuver", kTankManeuverX, 48, 116, 96, "マニューバー", "Maneuvers"},
    {"passenger", "Passenger", kTankPassengerX, -64, 150, 44, "パッセンジャー", "Passengers"},
};

// The tank's counterpart of textNodes, with the same rule: the places do not depend on the length,
// so the resting, coming and going layers fit together.
std::vector<w::Node> tankTextNodes(float frames) {
  std::vector<w::Node> n;
  for (const Box& b : kTankBoxes) n.push_back(marker(b.node, b.x, b.y, frames));
  for (int i = 0; i < 3; ++i) {
    const float y = kTankMainTop - kTankStep * float(i);
    n.push_back(marker(numbered("m_text", i + 1), kTankMainX + 14, y, frames));
    n.push_back(marker(numbered("m_icon", i + 1), kTankMainX - 40, y, frames));
  }
  for (int i = 0; i < 7; ++i) {
    const float y = kTankSubTop - kTankStep * float(i);
    n.push_back(marker(numbered("s_text", i + 1), kTankSubX + 10, y, frames));
    n.push_back(marker(numbered("s_icon", i + 1), kTankSubX - 50, y, frames));
  }
  for (int i = 0; i < 4; ++i) {
    const float y = kTankManeuverTop - kTankStep * float(i);
    n.push_back(marker(numbered("ma_text", i + 1), kTankManeuverX - 6, y, frames));
    n.push_back(marker(numbered("ma_icon", i + 1), kTankManeuverX - 44, y, frames));
  }
  // Row 0 has no switch: rows 1 to 3 take "OnOff01" to "OnOff03".
  for (int i = 1; i < 4; ++i)
    n.push_back(marker(numbered("OnOff", i), kTankManeuverX + 40, kTankManeuverTop - kTankStep * float(i), frames));
  // The two portraits stand 30 to either side of the window's middle, which leaves 40 pixels
  // between cards 20 wide.
  for (int i = 0; i < 2; ++i) n.push_back(marker(numbered("p_icon", i + 1), kTankPassengerX - 30 + 60 * float(i), kTankPassengerY, frames));
  appendShortcutMarkers(n, frames);
  n.push_back(marker("Terrun-Vantor_Null", -170, 120, frames));
  n.push_back(timer(frames));
  return n;
}

// Repeats the heights of tankTextNodes without the offsets for text and icon. A row added to one
// list needs its anchor here as well. The switches have none, since they belong to their
// maneuver's row.
std::vector<w::Node> tankAnchorNodes() {
  std::vector<w::Node> n;
  for (int i = 0; i < 3; ++i) n.push_back(marker(numbered("m_", i + 1), kTankMainX, kTankMainTop - kTankStep * float(i)));
  for (int i = 0; i < 7; ++i) n.push_back(marker(numbered("s_", i + 1), kTankSubX, kTankSubTop - kTankStep * float(i)));
  for (int i = 0; i < 4; ++i)
    n.push_back(marker(numbered("ma_", i + 1), kTankManeuverX, kTankManeuverTop - kTankStep * float(i)));
  for (int i = 0; i < 2; ++i) n.push_back(marker(numbered("p_", i + 1), kTankPassengerX - 30 + 60 * float(i), kTankPassengerY));
  return n;
}

// The vehicle's package: the tank's page, and the icon frame the pilot's
// rows take from it.
bool vehiclePackage(w::Package& p, bool english, std::string* error) {
  // Built on the same plan as the pilot's page: cells and words first go to the atlas, tracks
  // refer to them, and the result counts only if no word failed.
  Atlas a(512);
  Writer t{a, error};
  // A rim with a clear inside, so an icon shown in it stays visible.
  const uint32_t frame = a.add(16, 16, outline(16, 16, 0xFF8090B0u));
  p.tracks.push_back(still1("Icon_Frame", {still("frame", frame)}));
  p.tracks.push_back(still1("Bg_Anime", {still("bg", a.add(416, 240, washedPage(0xFF081420u, 0x60183828u)))}));
  const uint32_t base = a.add(412, 206, outline(412, 206, 0xFF40A080u));
  p.tracks.push_back({"Base_Menu_In01", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, false, 0.2f)}});
  p.tracks.push_back({"Base_Menu_Out", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, true, 0.2f)}});
  p.tracks.push_back({"Text_Null", 1, tankTextNodes(1)});
  p.tracks.push_back({"Text_In", kTextFrames, tankTextNodes(kTextFrames)});
  p.tracks.push_back({"Text_Out", kTextFrames, tankTextNodes(kTextFrames)});
  p.tracks.push_back({"Cursor-Null", 1, tankAnchorNodes()});
  for (const Box& b : kTankBoxes) {
    p.tracks.push_back(still1(b.track, titledFrame(a, t, b, english)));
    const uint32_t wash = a.add(uint32_t(b.w) - 4, uint32_t(b.h) - 4, solid(0x3040C0FFu));
    p.tracks.push_back(still1(std::string(b.track) + "_Select", {still("select", wash, b.x, b.y)}));
  }
  // Cursors: a bar over a row (its switch's word on a maneuver row) and a
  // ring around a portrait.
  const uint32_t bar = a.add(108, 15, outline(108, 15, 0xFFFFFFFFu));
  // The words for a switch are cells of their own, used both with the cursor's bar and alone, so
  // the word looks the same whether or not its row is selected.
  const uint32_t on = t.words(english ? "ON" : "オン", 8, 0xFF40FFC0u), off = t.words(english ? "OFF" : "オフ", 8, 0xFFC8CCD8u);
  p.tracks.push_back(still1("Cursor_Select", {still("cursor", bar)}));
  // The 40 equals the distance of the "OnOff" markers from the maneuver rows' anchors. The word
  // drawn with the cursor therefore falls exactly where the unselected row shows it; change both
  // together.
  p.tracks.push_back(still1("Cursor_On_Select", {still("cursor", bar), still("switch", on, 40, 0)}));
  p.tracks.push_back(still1("Cursor_Off_Select", {still("cursor", bar), still("switch", off, 40, 0)}));
  // Without the bar the word sits at the track's origin, ready to stand on an "OnOff" marker,
  // which already includes the 40.
  p.tracks.push_back(still1("Cursor_On", {still("switch", on)}));
  p.tracks.push_back(still1("Cursor_Off", {still("switch", off)}));
  // Four pixels larger on each side than the 20-pixel card. Two of them are the rim, so a
  // two-pixel gap stays clear around the portrait.
  p.tracks.push_back(still1("Cursor_Passenger_Select", {still("cursor", a.add(28, 28, outline(28, 28, 0xFFFFFFFFu)))}));
  // Track name first, drawn words second, as in rowNames. The names are drawn once for either
  // language.
  const std::pair<const char*, const char*> names[] = {
      {"G-Crusher", "G-Crusher"}, {"A-Cluater", "A-Cluster"}, {"R-Buster", "R-Buster"},   {"Missile", "Missile"},
      {"H-Missile", "H-Missile"}, {"Burn", "Burn"},           {"Spiral", "Spiral"},       {"Repulsion", "Repulsion"},
      {"Impact", "Impact"},       {"Fa-Blast", "Fa-Blast"},   {"Terrun-Sys", "Terrun-Sys"}, {"Dive", "Dive"},
      {"Hover", "Hover"},         {"R-Jump", "R-Jump"}};
  for (const auto& [track, words] : names)
    p.tracks.push_back(still1(track, {still("name", t.words(words, 10, kInk, kSharedWords))}));
  // The passengers' portraits: a face in a card, each its own colour.
  const auto face = [](uint32_t skin, uint32_t hair) {
    // Returns a texel that keeps its own copies of the two colours, because it is run after this
    // helper has returned.
    return [=](uint32_t x, uint32_t y) -> uint32_t {
      // The card's edge is one pixel wide and comes first, so neither face nor hair can cut into
      // it.
      if (x == 0 || y == 0 || x == 19 || y == 19) return 0xFFB8C8E8u;
      // Made signed before the subtraction, since dy is negative above the face's middle.
      const int dx = int(x) - 10, dy = int(y) - 11;
      if (dx * dx + dy * dy <= 30) return skin;
      // Hair is a larger circle set three pixels higher and cut off at row 9. The face was tested
      // before it and stays in front: at column 10, row 6 is skin and row 5 is hair.
      return y < 9 && dx * dx + (int(y) - 8) * (int(y) - 8) <= 56 ? hair : 0xFF182838u;
    };
  };
  p.tracks.push_back(still1("Lisme_Icon", {still("face", a.add(20, 20, face(0xFFF0D0B0u, 0xFFE0A050u)))}));
  p.tracks.push_back(still1("Hobb_Icon", {still("face", a.add(20, 20, face(0xFFB0E0B0u, 0xFF506090u)))}));
  p.tracks.push_back(still1("Shortcut", {still("label", t.words(english ? "Shortcuts" : "ショートカット", 10, 0xFFFFFFFFu))}));
  for (const char* side : {"ZL", "ZR"}) {
    const uint32_t box = a.add(kShortcutWidth, 16, outline(kShortcutWidth, 16, 0xFFB8C8E8u));
    const uint32_t lit = a.add(kShortcutWidth, 16, framed(kShortcutWidth, 16, 0x8040FFC0u, 0xFF40FFC0u));
    const uint32_t name = t.words(shortcutName(side), 8, kInk);
    const std::string still = std::string("Button_") + side;
    p.tracks.push_back(still1(still, {qeldemo::still("button", box), qeldemo::still("name", name, kShortcutNameX, 0)}));
    // The tank's buttons blink at the same pace and use the same names as the pilot's, and the
    // name again needs a node of its own to stay up.
    w::Track blink = cellTrack(still + "_Anime", {box, lit}, kBlinkFrames / 2, false, 0.0f, "button");
    blink.nodes.push_back(qeldemo::still("name", name, kShortcutNameX, 0));
    p.tracks.push_back(blink);
  }
  // The monitor: the tank with the part the focused panel is about lit.
  const uint32_t screen = a.add(104, 80, framed(104, 80, 0xC0102030u, 0xFF40A080u));
  p.tracks.push_back({"Base_Menu_In02", kOpenFrames, {growing("screen", screen, kMonitorX, kMonitorY, kOpenFrames, false, 0.2f)}});
  // The empty screen, for when no part is to be shown.
  p.tracks.push_back(still1("G-Vantor", {still("screen", screen, kMonitorX, kMonitorY)}));
  // Hull, wheels and gun are boxes in one picture. The wheels repeat every 12 columns and are 8
  // wide, but the limits 4 and 56 trim the first and the last to 6.
  const uint32_t hull = a.add(60, 24, [](uint32_t x, uint32_t y) {
    const bool body = y >= 6 && y < 18 && x >= 4 && x < 56;
    const bool wheel = y >= 18 && (x % 12) >= 2 && (x % 12) < 10 && x >= 4 && x < 56;
    const bool gun = y >= 2 && y < 6 && x >= 30 && x < 60;
    return body || wheel || gun ? 0xFF80C0A0u : 0u;
  });
  const uint32_t glow = a.add(14, 14, framed(14, 14, 0x80FFE040u, 0xFFFFE040u));
  // Offsets are from the monitor's centre. For the main gun, 22 and 14 put the mark over the
  // barrel, which lies 0 to 30 right of the centre and 12 to 16 above it once the hull is raised
  // by 6.
  const std::tuple<const char*, float, float, const char*, const char*> pages[] = {
      {"G-Vantor_Main", 22, 14, "主砲", "Main gun"},
      {"G-Vantor_Sub", -10, 14, "サブウェポン", "Sub weapon"},
      {"G-Vantor_Maneuver", -18, -6, "駆動系", "Drive"},
      {"G-Vantor_Passenger", 4, 4, "乗員", "Crew"}};
  for (const auto& [track, gx, gy, ja, en] : pages)
    p.tracks.push_back(still1(track, {still("hull", hull, kMonitorX, kMonitorY + 6),
                                      still("part", glow, kMonitorX + gx, kMonitorY + gy),
                                      still("caption", t.words(english ? en : ja, 10, kInk), kMonitorX, kMonitorY - 26)}));
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// ---- The second set's pages ----
// The first set's pages with the second set's words, pictures and rows.

// A monitor picture: the screen with a caption and a lit part.
w::Track monitorStill(Atlas& a, Writer& t, const std::string& name, const char* caption, float gx, float gy,
                      uint32_t body) {
  // The screen and the mark are drawn anew on every call, so the helper needs nothing from the
  // caller's atlas but the body's cell.
  const uint32_t screen = a.add(104, 80, framed(104, 80, 0xC0102030u, 0xFF4060A0u));
  const uint32_t glow = a.add(14, 14, framed(14, 14, 0x80FFE040u, 0xFFFFE040u));
  return still1(name, {still("screen", screen, kMonitorX, kMonitorY), still("body", body, kMonitorX, kMonitorY + 6),
                       still("part", glow, kMonitorX + gx, kMonitorY + gy),
                       still("caption", t.words(caption, 10, kInk), kMonitorX, kMonitorY - 26)});
}

// Holds just what the pilot's page lacks for her: a window for her one main weapon, two weapon
// names and three monitor pictures. It is merged with the pilot's package when written, and uses
// that page's constants for its places.
bool lismeExtras(w::Package& p, bool english, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  const uint32_t rim = a.add(128, 40, outline(128, 40, 0xFFFFFFFFu));
  p.tracks.push_back(still1("Main", {still("frame", rim), still("title", t.words(english ? "Main Weapon" : "メインウェポン", 10, 0xFFFFFFFFu), 0, 12)}));
  // The window is 128 by 40 and the highlight 124 by 36, leaving the rim free. Its place is 8
  // under the first gun row, as the window has its title above the weapon's name.
  p.tracks.push_back(still1("Main_Select", {still("select", a.add(124, 36, solid(0x3040C0FFu)), kMainX, kMainTop - 8)}));
  for (const char* name : {"I-Hix", "Unchained.D.D.F"}) p.tracks.push_back(still1(name, {still("name", t.words(name, 10, kInk))}));
  const uint32_t figure = a.add(20, 44, [](uint32_t x, uint32_t y) {
    const bool head = y < 12 && (x - 10) * (x - 10) + (y - 6) * (y - 6) <= 30;
    return head || (y >= 12 && x >= 5 && x < 15) ? 0xFFE0A050u : 0u;
  });
  const std::tuple<const char*, float, float, const char*, const char*> pages[] = {
      {"Lisme_Main", 8, 6, "銃", "Gun"}, {"Lisme_Counter", -8, 6, "必殺技", "Special"},
      {"Lisme_KeyEx", -8, -12, "アイテム", "Items"}};
  // The language decides the caption alone; places and figure are the same in both.
  for (const auto& [track, gx, gy, ja, en] : pages) p.tracks.push_back(monitorStill(a, t, track, english ? en : ja, gx, gy, figure));
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// Adds names to the tank's page and nothing else. They are the same in both languages, so there is
// no language to pass.
bool omelleExtras(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  for (const char* name : {"Crusher", "A-Blast", "Spark", "W.Bind", "Aqua-Sys", "S.Booster"})
    p.tracks.push_back(still1(name, {still("name", t.words(name, 10, kInk))}));
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// ---- The guest's pages ----
// The guest's lists stand on one layout; the tank's lists use the tank
// page's frames and rows with its own backgrounds.
constexpr float kGuestGunX = -140, kGuestGunY = 72, kGuestCounterX = -140, kGuestCounterY = 26;
// Sub-weapon rows are 15 apart, tighter than the 16 and 17 of the other pages; five of them fit in
// a window 82 high.
constexpr float kGuestMiscX = -140, kGuestMiscY = -20, kGuestSubTop = 76, kGuestSubStep = 15;
// The sub-weapons' two columns: each row's icon at its column's left, its
// name beside it.
constexpr float kGuestSubLeft = -66, kGuestSubPitch = 112;
// Six keys in a single row, from x -30 to 70.
constexpr float kGuestKeyX = -30, kGuestKeyY = -76, kGuestKeyStep = 20;
// Her four shortcut buttons, a pair for each view, name the keyboard's key
// and the pad's trigger like the pilot's, the bound weapon's icon in their
// right part.
constexpr uint32_t kGuestShortcutWidth = 36;
// Both offsets are from the button's centre. At a width of 36 they put the name and the icon on
// opposite halves.
constexpr float kGuestShortcutNameX = -8, kGuestShortcutIconX = 9;

// The sub-weapon window is worked out from its columns: centre -66 - 8 + 112 + 6 = 44 and width 2
// * 112 + 12 = 236, so it reaches from x -74 to 162. A changed pitch resizes it, but the heights
// are plain numbers and do not follow the step.
const Box kGuestBoxes[] = {
    {"gun", "Gun", kGuestGunX, kGuestGunY - 6, 124, 30, "メインウェポン", "Main Weapon"},
    {"counter", "Counter", kGuestCounterX, kGuestCounterY - 6, 124, 30, "カウンター", "Counter"},
    {"misc", "Misc", kGuestMiscX, kGuestMiscY - 14, 124, 46, "エクストラ", "Extras"},
    {"sub", "Sub", kGuestSubLeft - 8 + kGuestSubPitch + 6, 39, 2 * kGuestSubPitch + 12, 82, "サブウェポン", "Sub Weapons"},
    {"key", "Key", kGuestKeyX + 50, kGuestKeyY, 136, 30, "キー", "Keys"},
};

// The guest's sub-weapon cells: line 0 both views, then the side view on
// the left and the top view on the right.
constexpr int kGuestSubCell[9][2] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1}, {3, 1}};

std::vector<w::Node> guestNodes(float frames) {
  std::vector<w::Node> n;
  for (const Box& b : kGuestBoxes) n.push_back(marker(b.node, b.x, b.y, frames));
  // A row has its icon 44 left of its name. The name's marker is near the row's middle because the
  // weapon tracks draw their words a further 24 to the right.
  const auto row = [&](const std::string& text, const std::string& icon, float x, float y) {
    n.push_back(marker(text, x + 2, y, frames));
    n.push_back(marker(icon, x - 42, y, frames));
  };
  row("g_text01", "g_icon01", kGuestGunX, kGuestGunY - 8);
  row("c_text01", "c_icon01", kGuestCounterX, kGuestCounterY - 8);
  for (int i = 0; i < 2; ++i) row(numbered("m_text", i + 1), numbered("m_icon", i + 1), kGuestMiscX, kGuestMiscY - 8 - 16 * float(i));
  for (int i = 0; i < 9; ++i) {
    const float left = kGuestSubLeft + kGuestSubPitch * float(kGuestSubCell[i][1]);
    const float y = kGuestSubTop - kGuestSubStep * float(kGuestSubCell[i][0]) - 8;
    n.push_back(marker(numbered("s_text", i + 1), left + 42, y, frames));
    n.push_back(marker(numbered("s_icon", i + 1), left + 12, y, frames));
  }
  for (int i = 0; i < 6; ++i) n.push_back(marker(numbered("k_icon", i + 1), kGuestKeyX + kGuestKeyStep * float(i), kGuestKeyY - 4, frames));
  n.push_back(marker("Shortcut", 12, 108, frames));
  // Buttons of 36 pixels at these places leave 2 pixels within a pair and 6 between the pairs,
  // which sets the two views apart.
  const std::tuple<const char*, float> buttons[] = {{"ZL_frame_side", 70}, {"ZR_frame_side", 108}, {"ZL_frame_top", 150},
                                                    {"ZR_frame_top", 188}};
  for (const auto& [name, x] : buttons) {
    n.push_back(marker(name, x, 108, frames));
    std::string icon = name;
    // Turns "ZL_frame_side" into "ZL_Icon_side". The 5 is the length of "frame", and each name in
    // the list has to contain that word: without it the replace would throw.
    icon.replace(icon.find("frame"), 5, "Icon");
    n.push_back(marker(icon, x + kGuestShortcutIconX, 108, frames));
  }
  n.push_back(marker("Pilot_Null", -170, 120, frames));
  n.push_back(timer(frames));
  return n;
}

// A complete page and not an addition to the pilot's, written without merging. Its track names
// differ in places, with "Base_Menu_In" and "Text_Wait" where the pilot has "Base_Menu_In01" and
// "Text_Null".
bool skarlePackage(w::Package& p, bool english, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  // Her page is plain under its base's rim: the rows her lists leave out of
  // focus stand in the game's grey, which needs the darker ground.
  const uint32_t page = a.add(416, 240, solid(0xFF201020u));
  // Here the ground itself opens and closes with the page, while the pilot's and the tank's stand
  // still.
  for (const char* bg : {"BG_In", "BG_Out"}) p.tracks.push_back({bg, kOpenFrames, {growing("bg", page, 0, 0, kOpenFrames, bg == std::string("BG_Out"), 0.9f)}});
  const uint32_t base = a.add(412, 206, outline(412, 206, 0xFFA060C0u));
  p.tracks.push_back({"Base_Menu_In", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, false, 0.2f)}});
  p.tracks.push_back(still1("Base_Menu", {still("base", base, 0, -6)}));
  p.tracks.push_back({"Base_Menu_Out", kOpenFrames, {growing("base", base, 0, -6, kOpenFrames, true, 0.2f)}});
  // One frame for the resting layer, then the same nodes at the length of the movement.
  p.tracks.push_back({"Text_Wait", 1, guestNodes(1)});
  p.tracks.push_back({"Text_In", kTextFrames, guestNodes(kTextFrames)});
  p.tracks.push_back({"Text_Out", kTextFrames, guestNodes(kTextFrames)});
  for (const Box& b : kGuestBoxes) {
    const uint32_t rim = a.add(uint32_t(b.w), uint32_t(b.h), outline(uint32_t(b.w), uint32_t(b.h), 0xFFFFFFFFu));
    // The title stands 6 above the frame, not in a band inside it, and is white with the writer's
    // usual rim. For a window 30 high this is y 21 from its centre.
    p.tracks.push_back(still1(b.track, {still("frame", rim), still("title", t.words(english ? b.en : b.ja, 10, 0xFFFFFFFFu), 0, b.h / 2 + 6)}));
    const uint32_t wash = a.add(uint32_t(b.w) - 4, uint32_t(b.h) - 4, solid(0x30C040FFu));
    p.tracks.push_back(still1(std::string(b.track) + "_Select", {still("select", wash, b.x, b.y)}));
  }
  p.tracks.push_back(still1("Shortcut", {still("label", t.words(english ? "Shortcuts" : "ショートカット", 10, 0xFFFFFFFFu))}));
  // The cursor stands clear of the row's words above and below.
  const uint32_t bar = a.add(120, 17, outline(120, 17, 0xFFFFFFFFu)), ring = a.add(20, 20, outline(20, 20, 0xFFFFFFFFu));
  // Four names for one picture. The bar is moved 40 to the right, so it runs from 20 left of the
  // place it is put on to 100 right of it.
  for (const char* cursor : {"Cursor_Gun", "Cursor_Counter", "Cursor_Misc", "Cursor_Sub"})
    p.tracks.push_back(still1(cursor, {still("cursor", bar, 40, 0)}));
  p.tracks.push_back(still1("Cursor_Icon", {still("cursor", ring)}));
  p.tracks.push_back(still1("Icon_Frame", {still("frame", a.add(16, 16, outline(16, 16, 0xFFB090C0u)))}));
  p.tracks.push_back(still1("Shortcut_Icon", {still("slot", a.add(14, 14, outline(14, 14, 0xFF806890u)))}));
  // The words are the track names themselves, so a new spelling here changes both what is shown
  // and what the track is found by.
  for (const char* name : {"PhotonLaser", "TwinRuin", "Extender", "Overtuner", "FlintNovar", "CantreTrigger", "HookVertex",
                           "GlowTrap", "GustCoil", "MarshVeil", "RingBlad", "SilkPike", "KissOfCantra"})
    p.tracks.push_back(still1(name, {still("name", t.words(name, 10, kInk, kSharedWords), 24, 0)}));
  for (const char* side : {"ZL", "ZR"}) {
    const uint32_t box = a.add(kGuestShortcutWidth, 16, outline(kGuestShortcutWidth, 16, 0xFFE0C8E8u));
    const uint32_t lit = a.add(kGuestShortcutWidth, 16, framed(kGuestShortcutWidth, 16, 0x80FF60C0u, 0xFFFF60C0u));
    const uint32_t name = t.words(shortcutName(side), 8, kInk);
    // Named differently from the string in the other two pages, so still() can be called here
    // without its namespace.
    const std::string button = std::string("Button_") + side;
    p.tracks.push_back(still1(button, {still("button", box), still("name", name, kGuestShortcutNameX, 0)}));
    w::Track blink = cellTrack(button + "_Anime", {box, lit}, kBlinkFrames / 2, false, 0.0f, "button");
    blink.nodes.push_back(still("name", name, kGuestShortcutNameX, 0));
    p.tracks.push_back(blink);
  }
  // The monitor: the guest, her companion and their pictures.
  const uint32_t screen = a.add(104, 80, framed(104, 80, 0xC0201030u, 0xFFA060C0u));
  p.tracks.push_back(still1("Monitor_BG", {still("screen", screen, kMonitorX, kMonitorY)}));
  const uint32_t guest = a.add(20, 44, [](uint32_t x, uint32_t y) {
    const bool head = y < 12 && (x - 10) * (x - 10) + (y - 6) * (y - 6) <= 30;
    return head || (y >= 12 && x >= 4 && x < 16) ? 0xFFE070C0u : 0u;
  });
  // A disc with a squared radius of 90, about 9.5 pixels, which just fits the 24 by 20 cell. The
  // unsigned differences are squared, so their wrapping does no harm.
  const uint32_t companion = a.add(24, 20, [](uint32_t x, uint32_t y) {
    return (x - 12) * (x - 12) + (y - 10) * (y - 10) <= 90 ? 0xFF70E0C0u : 0u;
  });
  // The captions name her weapons, alike in both languages, but for her keys.
  const auto picture = [&](const std::string& name, uint32_t body, const char* caption, const char* language = kSharedWords) {
    p.tracks.push_back(still1(name, {still("body", body, kMonitorX - 20, kMonitorY + 6),
                                     still("caption", t.words(caption, 10, kInk, language), kMonitorX + 10, kMonitorY - 26)}));
  };
  // Makes the pair of fades for a stem. They show the body alone, and the caption comes with the
  // resting picture of the full name.
  const auto fades = [&](const std::string& stem, uint32_t body) {
    for (const char* end : {"_In", "_Out"})
      p.tracks.push_back({stem + end, kFadeFrames, {growing("body", body, kMonitorX - 20, kMonitorY + 6, kFadeFrames,
                                                            end == std::string("_Out"), 0.2f)}});
  };
  fades("Monitor_Varrin", guest);
  fades("Monitor_Pibbo", companion);
  // The same stem has a resting picture below, so the fades and the picture share their place and
  // body and join without a jump.
  fades("Monitor_Counter", guest);
  fades("Monitor_Skarle_Key", guest);
  picture("Monitor_Varrin_Gun", guest, "PhotonLaser");
  picture("Monitor_Varrin_Extender", guest, "Extender");
  picture("Monitor_Counter", guest, "TwinRuin");
  picture("Monitor_Skarle_Key", guest, english ? "Keys" : "キー", "");
  picture("Monitor_Pibbo_Overtuner", companion, "Overtuner");
  // The weapon's name serves three times: in the track's name, as the caption, and through the
  // loop for the companion's picture.
  for (const char* weapon : {"FlintNovar", "CantraTrigger", "HookVertex", "GlowTrap", "GustCoil", "MarshVeel",
                             "RingBlade", "SilkPike", "KissOfCantra"})
    picture(std::string("Monitor_Pibbo_") + weapon, companion, weapon);
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// What the guest needs on top of the tank's page: a ground that opens and closes, a slot for
// shortcut icons and a second ring for portraits. None of it has words, so both languages get the
// same.
bool pibboExtras(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  const uint32_t page = a.add(416, 240, solid(0xFF181020u));
  for (const char* bg : {"BG_In", "BG_Out"}) p.tracks.push_back({bg, kOpenFrames, {growing("bg", page, 0, 0, kOpenFrames, bg == std::string("BG_Out"), 0.9f)}});
  // Two pixels larger on each side than the passenger cursor of the tank's page, so this ring can
  // lie around that one.
  p.tracks.push_back(still1("Cursor_Passenger_Base", {still("base", a.add(32, 32, outline(32, 32, 0xFFFF60C0u)))}));
  p.tracks.push_back(still1("Shortcut_Icon", {still("slot", a.add(14, 14, outline(14, 14, 0xFF806890u)))}));
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// The parts of the guest's pause menu: the first set's with the slash
// behind the pages and the top bar's closing.
bool guestPartsExtras(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  const uint32_t slash = a.add(64, 200, [](uint32_t x, uint32_t y) {
    // Worked out with signed numbers, as the difference is negative left of the stroke. The
    // stroke's middle moves from column 0 at the top to 63 at the bottom and is 7 pixels wide: in
    // row 100 it covers columns 29 to 35.
    const int d = int(x) - int(y) * 64 / 200;
    return d >= -3 && d <= 3 ? 0x60FF80C0u : 0u;
  });
  p.tracks.push_back(still1("Slash", {still("slash", slash)}));
  // The last of the 20 rows is the bright lower edge; the rest is a quarter-clear wash.
  const uint32_t bar = a.add(410, 20, [](uint32_t, uint32_t y) { return y == 19 ? 0xFFE0B8E8u : 0x40382068u; });
  p.tracks.push_back({"Base_Top01_Out", kOpenFrames, {growing("top", bar, 0, 108, kOpenFrames, true, 0.2f)}});
  if (!t.ok) return false;
  a.build(p);
  return true;
}

using Lines = std::vector<std::tuple<const char*, const char*, const char*>>;
// Label, Japanese, English. The text data and the list of characters for the font are both taken
// from this table, so a new line needs no second entry.
Lines infoLines() {
  return {
      {"DORRAN_SUB_GUN1", "標準の連射銃", "The standard rapid-fire gun"},
      {"DORRAN_SUB_GUN2", "貫通する細い弾を撃つ", "Fires thin shots that pierce"},
      {"DORRAN_SUB_GUN3", "弾が広がって飛ぶ", "Shots that spread as they fly"},
      {"DORRAN_SUB_GUN4", "敵を追い続ける弾", "Shots that keep after their target"},
      {"DORRAN_SUB_GUN5", "敵の弾を吸収する", "Soaks up enemy shots"},
      {"DORRAN_SUB_GUN6", "しなる光のムチ", "A lash of bending light"},
      {"DORRAN_SUB_GUN7", "ためて大きな弾を放つ", "Charge up for one large shot"},
      {"DORRAN_SUB_GUN8", "広い範囲を撃つ", "Covers a wide area"},
      {"DORRAN_SUB_GRANADE", "投げて爆発させる", "Throw it and it blows up"},
      {"DORRAN_SUB_SEARCH", "近くの敵を探して飛ぶ", "Seeks out a nearby enemy"},
      {"DORRAN_SUB_TORCH", "前方を焼き払う炎", "A flame that sweeps ahead"},
      {"DORRAN_SUB_FLASH", "周りを回る光の球", "Orbs of light that circle you"},
      {"DORRAN_SUB_STRIKER", "地面を走る衝撃", "A shock that runs along the floor"},
      {"DORRAN_SUB_COMET", "跳ね返る流星", "A comet that rebounds"},
      {"DORRAN_SUB_ABSOLUTE", "すべてを貫く流星", "A comet nothing stops"},
      {"DORRAN_SUB_AXEL", "時間の流れを変える", "Bends the flow of time"},
      {"DORRAN_SUB_REFLEX", "敵の弾をはじき返す", "Strikes enemy shots back"},
      {"DORRAN_SUB_SHIFT", "素早く横へかわす", "Dodges quickly aside"},
      {"DORRAN_SUB_REFLECTER", "弾を防ぐ光の盾", "A shield of light against shots"},
      {"DORRAN_SUB_KEY1", "最初の扉を開く鍵", "The key to the first door"},
      {"DORRAN_SUB_KEY2", "地下への扉を開く鍵", "The key to the way down"},
      {"DORRAN_SUB_KEY3", "塔の扉を開く鍵", "The key to the tower"},
      {"DORRAN_SUB_KEY4", "古い門を開く鍵", "The key to the old gate"},
      {"DORRAN_SUB_KEY5", "研究所の鍵", "The laboratory's key"},
      {"DORRAN_SUB_KEY6", "最後の扉を開く鍵", "The key to the last door"},
      {"DORRAN_SUB_KEY7", "集めたコイン", "The coins collected"},
      {"DORRAN_SUB_KEY8", "ズードレルの部品", "A part for Zudrel"},
      {"DORRAN_SUB_KEY9", "不思議な草", "A strange grass"},
      {"DORRAN_SUB_KEY10", "オイラの部品", "A part for Oyla"},
      {"DORRAN_SUB_KEY11", "ブースターの部品", "A booster part"},
      {"DORRAN_SUB_KEY12", "ペリットの部品", "A part for Pellit"},
      {"LISME_SUB_I-HIX", "リスメの銃", "Lisme's gun"},
      {"LISME_SUB_UNCHAIN", "リスメの必殺技", "Lisme's special move"},
      {"LISME_SUB_KEY13", "鍵のかかった銃", "The locked rifle"},
      {"GVANTOR_SUB_CRUSHER", "戦車の主砲、連射もできる", "The tank's main gun; hold to fire again"},
      {"GVANTOR_SUB_A-CLUSTER", "弾が割れて広がる", "Shells that burst into a spread"},
      {"GVANTOR_SUB_R-BASTER", "六連発の回転弾倉", "A six-round revolving cylinder"},
      {"GVANTOR_SUB_MISSILE", "三発のミサイル", "A volley of three missiles"},
      {"GVANTOR_SUB_H-MISSILE", "敵を追うミサイル", "Missiles that home in"},
      {"GVANTOR_SUB_BARN", "前方を焼く炎", "A flame that scorches ahead"},
      {"GVANTOR_SUB_SPIRAL", "らせんを描く弾", "A shot that spirals"},
      {"GVANTOR_SUB_REPULSION", "敵を押し返す波", "A wave that pushes enemies back"},
      {"GVANTOR_SUB_IMPACT", "地面を揺らす衝撃", "A blow that shakes the ground"},
      {"GVANTOR_SUB_FA-BLAST", "画面全体を撃つ", "A blast across the whole screen"},
      {"GVANTOR_SUB_TERRUN-SYS", "戦車の基本走行", "The tank's drive; always on"},
      {"GVANTOR_SUB_DIVE", "水中を進める", "Lets the tank move under water"},
      {"GVANTOR_SUB_HOVER", "空中に浮かぶ", "Hovers in the air for a while"},
      {"GVANTOR_SUB_R-JUMP", "壁を蹴って跳ぶ", "Jumps off the walls"},
      {"GVANTOR_SUB_LISME", "リスメと話す", "Talk with Lisme"},
      {"GVANTOR_SUB_HOBB", "ホッブのワームホールで戦車を呼ぶ", "Hobb's wormhole brings the tank to you"},
      {"OMELLE_SUB_CRUSHER", "オメルの主砲", "Omelle's main gun"},
      {"OMELLE_SUB_A-BLAST", "まだうてない主砲", "A main gun not yet usable"},
      {"OMELLE_SUB_MISSILE", "三発のミサイル", "A volley of three missiles"},
      {"OMELLE_SUB_SPARK", "はじける光の弾", "Sparks that scatter"},
      {"OMELLE_SUB_WATER", "水の中で敵をとらえる", "Binds enemies under water"},
      {"OMELLE_SUB_AQUA", "水の中を進める", "Moves through the water"},
      {"OMELLE_SUB_SPLASH", "水の上を走る", "Skims over the water"},
      {"OMELLE_SUB_LISME", "リスメと話す", "Talk with Lisme"},
      {"OMELLE_SUB_HOBB", "ホッブのワームホールで戦車を呼ぶ", "Hobb's wormhole brings the tank to you"},
      {"SKARLE_MAIN", "スカーレの光の銃", "Skarle's photon laser"},
      {"SKARLE_COUNTER", "敵の弾をはじき返す", "Cancels enemy shots"},
      {"SKARLE_EX1", "ゲージをのばす", "Lengthens the gauges"},
      {"SKARLE_EX2", "ゲージがはやくたまる", "The gauges refill faster"},
      {"SKARLE_SUB1", "まっすぐ飛ぶ光の弾", "A bolt of light that flies straight"},
      {"SKARLE_SUB2", "敵を追う弾", "Shots that home in"},
      {"SKARLE_SUB3", "フックをかけて飛ぶ", "A thread to swing across"},
      {"SKARLE_SUB4", "地面にしかけるわな", "A trap laid on the floor"},
      {"SKARLE_SUB5", "敵を押し返す波", "A gust that pushes enemies back"},
      {"SKARLE_SUB6", "水の上を走れる", "Lets you walk on the marsh"},
      {"SKARLE_SUB7", "周りを回る光の球", "Blades that circle you"},
      {"SKARLE_SUB8", "前方を貫く", "A pike that reaches ahead"},
      {"SKARLE_SUB9", "音で敵を攻撃する", "A song that calms enemies"},
      {"SKARLE_CRUSHER", "戦車の主砲", "The tank's main gun"},
      {"SKARLE_RETURN", "ホッブのワームホールで戦車を呼ぶ", "Hobb's wormhole brings the tank to you"},
  };
}

}  // namespace

// Hands out the pilot's windows with their places, so that other code need not repeat the layout.
// The list is filled on the first call and lives until the program ends, so the reference stays
// good.
const std::vector<SubScreenBox>& subScreenBoxes() {
  static const std::vector<SubScreenBox> boxes = [] {
    std::vector<SubScreenBox> out;
    for (const Box& b : kBoxes) out.push_back({b.node, b.x, b.y, b.w, b.h});
    // The monitor is not among the boxes and is added by hand. Its 104 by 80 repeats the screen
    // cell in pilotPackage and has to follow it.
    out.push_back({"monitor", kMonitorX, kMonitorY, 104, 80});
    return out;
  }();
  return boxes;
}

// The hyphen is written as its three UTF-8 bytes. The last escape ends before the S because S is
// no hexadecimal digit; a letter from A to F there would be read as part of the number.
std::vector<std::string> subScreenIconTracks() {
  // The first maneuver's hyphen is U+2010, as the window names the track.
  return {"Equipment_Icon", "Base_Icon", "KeyRifle_Icon", "Shortcut_Icon", "TERRUN\xE2\x80\x90SYS", "DIVE"};
}

// Appends one section per label and leaves those already present alone. The source's languages
// must be set beforehand, and the two texts are passed with Japanese first.
void addSubScreenInfoLines(qeltexttable::Source& info) {
  for (const auto& [label, ja, en] : infoLines())
    info.sections.push_back(qeltexttable::section(label, info.languages, {{"", {ja, en}}}));
}

// Labels and English texts are left out; just the Japanese characters are wanted. Repeated lines
// stay in the list.
std::vector<std::string> subScreenJapaneseTexts() {
  std::vector<std::string> out;
  for (const auto& [label, ja, en] : infoLines()) out.push_back(ja);
  return out;
}

bool writeSubScreenData(const QelDataPathContext& ctx, std::string* error) {
  w::Package ja, en, tankJa, tankEn;
  // All four packages of the first set are built before any is written, so a word that cannot be
  // drawn leaves no half-written set.
  if (!pilotPackage(ja, false, error) || !pilotPackage(en, true, error) || !vehiclePackage(tankJa, false, error) ||
      !vehiclePackage(tankEn, true, error))
    return false;
  if (!put(ctx, "osb", "Sub_Pl01_Dorran.osb", w::writePackage(ja), error) ||
      !put(ctx, "osb", "Sub_Pl01_Dorran_En.osb", w::writePackage(en), error) ||
      !put(ctx, "osb", "Sub_Pl01_G-Vantor.osb", w::writePackage(tankJa), error) ||
      !put(ctx, "osb", "Sub_Pl01_G-Vantor_En.osb", w::writePackage(tankEn), error))
    return false;
  // The second set's and the guest's pages, by language; the guest's lie in
  // the add-on data folder.
  for (const bool english : {false, true}) {
    // English files differ from the Japanese by this ending alone.
    const std::string tail = english ? "_En.osb" : ".osb";
    // Declared inside the loop so that each language starts from empty packages; the builders
    // append tracks and would otherwise add the second language to the first.
    w::Package pilot, tank, lisme, omelle, skarle, pibbo;
    if (!pilotPackage(pilot, english, error) || !vehiclePackage(tank, english, error) ||
        !lismeExtras(lisme, english, error) || !omelleExtras(omelle, error) || !skarlePackage(skarle, english, error) ||
        !pibboExtras(pibbo, error))
      return false;
    // The pilot's page serves Lisme and the tank's serves both Omelle and the guest, each with its
    // own extras. A failure on the English round leaves the Japanese files already written.
    if (!put(ctx, "osb", "Sub_Pl02_Lisme" + tail, w::writePackage(merged(pilot, lisme)), error) ||
        !put(ctx, "osb", "Sub_Pl02_Omelle" + tail, w::writePackage(merged(tank, omelle)), error) ||
        !put(ctx, "osb", "Addon:1:Sub_Pl03_Skalre" + tail, w::writePackage(skarle), error) ||
        !put(ctx, "osb", "Addon:1:Sub_Pl03_GiantPibbo" + tail, w::writePackage(merged(tank, pibbo)), error))
      return false;
  }
  return true;
}

bool guestPartsPackage(const w::Package& parts, w::Package& out, std::string* error) {
  w::Package extras;
  // The result is assigned only after the extras were built, so on failure the caller's package
  // keeps what it held.
  if (!guestPartsExtras(extras, error)) return false;
  out = merged(parts, extras);
  return true;
}

}  // namespace qeldemo
