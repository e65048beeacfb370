#include "tools/demo/QelDemoCredits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr float kScreenW = 416.0f, kScreenH = 240.0f;
// Backdrops are small washes stretched eightfold: the black and the
// thank-you backdrops over the screen, each area's as a band of sky along
// the top, where the rising names end under it.
constexpr uint32_t kWashW = 52, kWashH = 30, kBandH = 8;
constexpr float kBandY = 120.0f - kBandH * 4.0f;
constexpr uint16_t kFadeFrames = 20;

w::Node anchor(const char* name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// Stretches the cell's quad eightfold.
void stretch(w::Cell& cell) {
  for (size_t v = 0; v + 4 < cell.vertices.size(); v += 5) {
    cell.vertices[v] *= kScreenW / kWashW;
    cell.vertices[v + 1] *= kScreenH / kWashH;
  }
}

// A vertical wash from `top` to `bottom`.
Texel wash(uint32_t height, uint32_t top, uint32_t bottom) {
  return [=](uint32_t, uint32_t y) {
    const uint32_t t = height > 1 ? y * 255 / (height - 1) : 0;
    uint32_t c = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const uint32_t a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      c |= ((a * (255 - t) + b * t) / 255) << shift;
    }
    return c;
  };
}

void addFades(w::Package& p, const std::vector<const char*>& groups) { paletteFades(p, groups, kFadeFrames); }

struct Area {
  const char* track;
  const char* palette;
  uint32_t from, to;
};
const Area kAreas[] = {
    {"Scr_AreaA_Set", "StaffRoll_SCR01.osp", 0xFF183860u, 0xFF60A0D0u},
    {"Scr_AreaB_Set", "StaffRoll_SCR02.osp", 0xFF204818u, 0xFF80C060u},
    {"Scr_AreaC_Set", "StaffRoll_SCR03.osp", 0xFF583818u, 0xFFD0A060u},
    {"Scr_AreaD_Set", "StaffRoll_SCR04.osp", 0xFF401850u, 0xFFB070D0u},
    {"Scr_AreaE_Set", "StaffRoll_SCR05.osp", 0xFF104848u, 0xFF50C0C0u},
    {"Scr_AreaF_Set", "StaffRoll_SCR06.osp", 0xFF581818u, 0xFFE07050u},
    {"Scr_AreaG_Set", "StaffRoll_SCR07.osp", 0xFF303030u, 0xFFB0B0B8u},
    {"Scr_AreaOmega_Set", "StaffRoll_SCR08.osp", 0xFF080818u, 0xFF5048A0u},
};

w::Package staffRollPackage() {
  w::Package p;
  Atlas a;
  const uint32_t black = a.add(kWashW, kWashH, [](uint32_t, uint32_t) { return 0xFF000000u; });
  std::vector<uint32_t> washes;
  for (const Area& area : kAreas) washes.push_back(a.add(kWashW, kBandH, wash(kBandH, area.to, area.from)));
  a.build(p);
  for (w::Cell& c : p.cells) stretch(c);
  p.tracks.push_back({"BG_Black", 60, {still("bg", black)}});
  for (size_t i = 0; i < std::size(kAreas); ++i)
    p.tracks.push_back({kAreas[i].track, 60, {still("bg", washes[i], 0.0f, kBandY)}});
  // Where the tank and the characters stand, on the ground line.
  p.tracks.push_back({"MA_PL", 10, {anchor("MA_PL", 120.0f, -88.0f)}});
  p.tracks.push_back({"MA_Other", 10, {anchor("MA_Other", 40.0f, -88.0f), anchor("MA_Sorrim", 60.0f, -40.0f)}});
  std::vector<const char*> groups;
  for (const Area& area : kAreas) groups.push_back(area.palette);
  addFades(p, groups);
  return p;
}

// A picture the game draws in every language: each language's words, the
// Japanese over the English, read alike in both.
bool bilingualPackage(w::Package& p, const char* japanese, const char* english, uint32_t size,
                      const std::vector<std::string>& tracks, float length, std::string* error) {
  Words ja, en;
  if (!renderWords(japanese, size, ja, error) || !renderWords(english, size, en, error)) return false;
  Atlas a(512);
  const uint32_t top = a.addWords(ja.width, ja.height, inked(ja, 0xFFF8F0E0u, 0xC0201008u), japanese, kPairedWords);
  const uint32_t under = a.addWords(en.width, en.height, inked(en, 0xFFF8F0E0u, 0xC0201008u), english, kPairedWords);
  const float gap = float(ja.height + en.height) / 4.0f + 2.0f;
  for (const std::string& t : tracks)
    p.tracks.push_back({t, length, {still("words", top, 0, gap), still("words_en", under, 0, -gap)}});
  a.build(p);
  return true;
}

struct Line {
  const char* ja;
  const char* en;
};
// Written with the characters the default font carries for the menus.
const Line kLines[] = {
    {"キャスト", "Cast"},
    {"コード", "Code"},
    {"デモ", "Demo data"},
    {"画面", "Pictures drawn by code"},
    {"サウンド", "Sound"},
    {"ゲスト", "Guests"},
    {"プレイ", "Thank you for playing"},
};

// The guest pilot's credits open with her and her support unit.
const Line kGuestLines[] = {
    {"ゲストパイロット", "Guest pilot"},
    {"スカール", "Skarle"},
    {"サポートユニット", "Support unit"},
    {"ピボ", "Pibbo"},
    {"コード", "Code"},
    {"デモ", "Demo data"},
    {"画面", "Pictures drawn by code"},
    {"サウンド", "Sound"},
    {"遊んでくれてありがとう", "Thank you for playing"},
};

template <size_t N>
qeltexttable::Source staffTable(const Line (&lines)[N]) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  std::vector<std::pair<std::string, std::vector<std::string>>> pages;
  for (const Line& l : lines) pages.push_back({"", {l.ja, l.en}});
  s.sections.push_back(qeltexttable::section("STAFF_000", s.languages, pages));
  return s;
}

// A thank-you backdrop: a vertical wash over the screen, its track and its
// palette fades under the names the credits ask for.
w::Package thanksBackdrop(const char* track, const char* palette, uint32_t top, uint32_t bottom) {
  w::Package p;
  Atlas a;
  a.add(kWashW, kWashH, wash(kWashH, top, bottom));
  a.build(p);
  stretch(p.cells[0]);
  p.tracks.push_back({track, 60, {still("bg", 0)}});
  addFades(p, {palette});
  return p;
}

// ---- The cast who ride beside the tank through the areas ----
// Each is drawn facing right (the roll mirrors them to face the way the
// tank goes), its cells centred on a node raised so that its lowest row
// stands on the roll's ground line.

constexpr double kCastPi = 3.14159265358979323846;

uint32_t shade(uint32_t c, double f) {
  uint32_t out = c & 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const double v = std::min(255.0, ((c >> shift) & 0xFF) * f);
    out |= uint32_t(v) << shift;
  }
  return out;
}

bool inDisc(double x, double y, double cx, double cy, double r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }

// Tolvek: a round rolling robot, copper shell with a lit eye and a band
// whose spokes turn with the frame (four frames a turn of a quarter).
Texel tolvekTexel(int frame) {
  return [=](uint32_t ux, uint32_t uy) -> uint32_t {
    const double x = ux + 0.5, y = uy + 0.5, cx = 12, cy = 12;
    if (!inDisc(x, y, cx, cy, 11.5)) return 0;
    if (!inDisc(x, y, cx, cy, 10.5)) return 0xFF40200Cu;
    if (inDisc(x, y, 15.5, 8.5, 3.2)) return inDisc(x, y, 16.2, 8.0, 1.4) ? 0xFFFFFFC0u : 0xFF40E0FFu;
    const double a = std::atan2(y - cy, x - cx) + frame * kCastPi / 8;
    const double r = std::hypot(x - cx, y - cy);
    if (r > 6.5 && r < 9.5 && std::fmod(a + 8 * kCastPi, kCastPi / 2) < kCastPi / 6) return 0xFF603010u;
    return shade(0xFFC87838u, 1.25 - (x + y) / 48.0);
  };
}

// Sorrim's machine: a dark red wedge of a flier with a glass canopy and
// a jet under it whose flame flickers between two lengths.
Texel sorrimTexel(int frame) {
  return [=](uint32_t ux, uint32_t uy) -> uint32_t {
    const double x = ux + 0.5, y = uy + 0.5;
    // Hull: from a blunt tail at x 2 to a point at x 46, rows 6 to 15.
    const double top = 6 + std::max(0.0, (x - 30) * 0.35), bottom = 15 - std::max(0.0, (x - 34) * 0.45);
    if (x > 2 && x < 46 && y > top && y < bottom) {
      if (inDisc(x, y, 26, 8, 4.5) && y < 9.5) return y < 7.5 ? 0xFFE0F0FFu : 0xFF80B8E0u;
      if (y > bottom - 2) return 0xFF301010u;
      if (std::abs(y - 11) < 0.6 && x < 38) return 0xFFE0C040u;
      return shade(0xFFA02828u, 1.2 - y / 30.0);
    }
    // Canopy above the hull.
    if (inDisc(x, y, 26, 8, 4.5) && y <= top) return y < 5 ? 0xFFE0F0FFu : 0xFF80B8E0u;
    // Tail fin.
    if (x > 3 && x < 9 && y > 1 && y <= 6 && x - 3 > (6 - y) * 0.8) return 0xFF701818u;
    // The jet under the hull.
    const double flame = frame % 2 ? 7.0 : 4.5;
    if (y >= 15 && y < 15 + flame && std::abs(x - 18) < (15 + flame - y) * 0.45) return y < 17 ? 0xFFFFF0A0u : 0xFFFF9030u;
    return 0;
  };
}

// Pellit: a small yellow drill cart on two wheels; the drill's groove and
// the wheels' spokes move with the frame (three frames).
Texel pellitTexel(int frame) {
  return [=](uint32_t ux, uint32_t uy) -> uint32_t {
    const double x = ux + 0.5, y = uy + 0.5;
    for (double wx : {9.0, 23.0}) {
      if (inDisc(x, y, wx, 18, 4.5)) {
        if (!inDisc(x, y, wx, 18, 3.5)) return 0xFF202020u;
        const double a = std::atan2(y - 18, x - wx) + frame * 2 * kCastPi / 9;
        return std::fmod(a + 8 * kCastPi, 2 * kCastPi / 3) < 0.5 ? 0xFF202020u : 0xFF909090u;
      }
    }
    // Drill cone pointing right from the nose.
    if (x >= 28 && x < 38 && std::abs(y - 11) < (38 - x) * 0.45)
      return std::fmod(x + y + frame * 1.5, 4.0) < 2 ? 0xFFE8E8F0u : 0xFF8890A0u;
    // Body with a cab on top.
    if (x > 3 && x < 28 && y > 7 && y < 16) return y < 9 ? 0xFFFFF080u : shade(0xFFE8B820u, 1.1 - y / 40.0);
    if (x > 7 && x < 17 && y > 2 && y <= 7) return (x > 9 && x < 15 && y > 3 && y < 6.5) ? 0xFF60A8D0u : 0xFFC09010u;
    return 0;
  };
}

// Oyla: a small teal walker, one big eye in a round head, two legs that
// stride in turn (two frames).
Texel oylaTexel(int frame) {
  return [=](uint32_t ux, uint32_t uy) -> uint32_t {
    const double x = ux + 0.5, y = uy + 0.5;
    if (inDisc(x, y, 11, 9, 8.5)) {
      if (inDisc(x, y, 14, 8, 3.5)) return inDisc(x, y, 15, 8, 1.6) ? 0xFF101820u : 0xFFFFFFFFu;
      return shade(0xFF38B0A0u, 1.2 - y / 40.0);
    }
    // Legs from the hips (y 16) to the feet (y 26), swung ahead and behind.
    const double swing = frame % 2 ? 3.0 : -3.0;
    for (double side : {-1.0, 1.0}) {
      const double hip = 11 + side * 4, foot = hip + side * swing;
      if (y >= 16 && y < 26) {
        const double t = (y - 16) / 10, lx = hip + (foot - hip) * t;
        if (std::abs(x - lx) < 1.3) return side < 0 ? 0xFF207060u : 0xFF289080u;
      }
      if (y >= 26 && y < 28 && x > foot - 2 && x < foot + 3) return 0xFF184840u;
    }
    return 0;
  };
}

// One character's package: its frames in one atlas, the tracks showing
// them in turn (`frame` frames each) and its still tracks the first.
w::Package castPackage(uint32_t width, uint32_t height, int frames, const std::function<Texel(int)>& texel,
                       const std::vector<std::string>& moving, float frame, const std::vector<std::string>& stills,
                       float bob = 0.0f) {
  w::Package p;
  Atlas a;
  std::vector<uint32_t> cells;
  for (int f = 0; f < frames; ++f) cells.push_back(a.add(width, height, texel(f)));
  a.build(p);
  const float y = float(height) / 2.0f;
  for (const std::string& name : moving) {
    if (bob == 0.0f) {
      p.tracks.push_back(cellTrack(name, cells, frame, false, y));
      continue;
    }
    // A bobbing flier: the frames four times over one rise and fall.
    std::vector<uint32_t> loop;
    for (int i = 0; i < 4; ++i) loop.insert(loop.end(), cells.begin(), cells.end());
    w::Track t = cellTrack(name, loop, frame, false);
    t.nodes[0].tracks.push_back(swingKey(w::kPosY, y, y + bob, t.length));
    p.tracks.push_back(t);
  }
  for (const std::string& name : stills) p.tracks.push_back(cellTrack(name, {cells[0]}, 60, false, y));
  return p;
}

bool writeCast(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", "Demo_Tolvek.osb",
             w::writePackage(castPackage(24, 24, 4, tolvekTexel, {"Rolling"}, 6, {"Wait"})), error) &&
         put(ctx, "osb", "Demo_Sorrim.osb",
             w::writePackage(castPackage(48, 24, 2, sorrimTexel, {"Hover"}, 4, {}, 4.0f)), error) &&
         put(ctx, "osb", "Demo_Pellit.osb",
             w::writePackage(castPackage(40, 24, 3, pellitTexel, {"Rolling"}, 5, {"Wait"})), error) &&
         put(ctx, "osb", "Demo_Oyla.osb",
             w::writePackage(castPackage(24, 28, 2, oylaTexel, {"Move"}, 10, {"N_Wait"})), error);
}

}  // namespace

bool writeCreditsData(const QelDataPathContext& ctx, std::string* error) {
  w::Package thanksPicture, thankScene;
  // The guest's backdrop comes with her add-on files, in her violet.
  return bilingualPackage(thanksPicture, "遊んでくれてありがとう！", "Thank you for playing!", 20, {"In", "Out"}, 20,
                          error) &&
         bilingualPackage(thankScene, "ありがとう！", "Thank you!", 28, {"Thank"}, 60, error) &&
         put(ctx, "osb", "StaffRoll.osb", w::writePackage(staffRollPackage()), error) &&
         put(ctx, "osb", "StaffRoll02.osb", w::writePackage(thanksPicture), error) &&
         put(ctx, "osb", "Demo35.osb",
             w::writePackage(thanksBackdrop("Demo35", "Demo35.osp", 0xFF304878u, 0xFF101830u)), error) &&
         put(ctx, "osb", "Addon:1:Demo_Skarle.osb",
             w::writePackage(thanksBackdrop("Demo_Skarle", "Demo_Skarle.osp", 0xFF583878u, 0xFF181030u)), error) &&
         put(ctx, "osb", "Thank.osb", w::writePackage(thankScene), error) &&
         writeCast(ctx, error) && qeltexttable::writeTable(ctx, kStaffRollTable, staffTable(kLines), error) &&
         qeltexttable::writeTable(ctx, kGuestStaffRollTable, staffTable(kGuestLines), error);
}

}  // namespace qeldemo
