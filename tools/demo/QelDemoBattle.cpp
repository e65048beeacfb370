#include "tools/demo/QelDemoBattle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr double kPi = 3.14159265358979323846;

// ---- pictures ----

// Mixes two colours (0xRRGGBB) by t in [0, 1].
uint32_t mix(uint32_t from, uint32_t to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  uint32_t c = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    c |= uint32_t(a + (b - a) * t + 0.5) << shift;
  }
  return c;
}

// Where a texel lies in its picture: (-1..1, -1..1), y upwards.
struct Unit {
  double x, y;
};
Unit unit(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  return {(x + 0.5) / width * 2.0 - 1.0, 1.0 - (y + 0.5) / height * 2.0};
}

// A disc whose alpha falls off towards its rim; `core` of the radius is solid.
Texel softDisc(uint32_t width, uint32_t height, uint32_t inner, uint32_t outer, double core, double alpha = 1.0) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    const double d = std::sqrt(u.x * u.x + u.y * u.y);
    if (d >= 1.0) return 0u;
    const double a = d <= core ? 1.0 : 1.0 - (d - core) / (1.0 - core);
    return argb(a * alpha, mix(inner, outer, d));
  };
}

// A ring between the two radii, brightest in its middle.
Texel ring(uint32_t width, uint32_t height, uint32_t rgb, double from, double to) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    const double d = std::sqrt(u.x * u.x + u.y * u.y);
    if (d < from || d >= to) return 0u;
    const double mid = (from + to) / 2, half = (to - from) / 2;
    return argb(1.0 - std::fabs(d - mid) / half * 0.8, rgb);
  };
}

// A star of `points` rays, white at its centre.
Texel star(uint32_t width, uint32_t height, uint32_t rgb, int points, double inner) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    const double d = std::sqrt(u.x * u.x + u.y * u.y);
    const double theta = std::atan2(u.y, u.x) + kPi / 2;
    const double reach = inner + (1.0 - inner) * std::pow(std::fabs(std::cos(points * theta / 2)), 3.0);
    if (d >= reach) return 0u;
    return argb(1.0 - 0.6 * d / reach, mix(0xFFFFFF, rgb, d / reach * 1.5));
  };
}

// A flame: a drop narrowing upwards, yellow inside and red at its edge.
Texel flame(uint32_t width, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    const double v = (u.y + 1.0) / 2.0;  // 0 at the bottom
    const double half = v < 0.25 ? std::sqrt(std::max(0.0, 1.0 - std::pow((0.25 - v) / 0.25, 2.0)))
                                 : std::pow(1.0 - (v - 0.25) / 0.75, 0.8);
    if (half <= 0.0 || std::fabs(u.x) >= half) return 0u;
    const double edge = std::fabs(u.x) / half;
    return argb(1.0 - edge * edge * 0.7, mix(0xFFF080, 0xE03010, std::max(edge, v)));
  };
}

// A lightning bolt: a zigzag of `turns` legs from the top to the bottom.
Texel bolt(uint32_t width, uint32_t height, int turns, bool flipped) {
  return [=](uint32_t x, uint32_t y) {
    const double fy = (y + 0.5) / height;
    const double leg = fy * turns;
    const double t = leg - std::floor(leg);
    const bool odd = (int(std::floor(leg)) % 2 == 1) != flipped;
    const double cx = (odd ? 1.0 - t : t) * (width - 6) + 3;
    const double d = std::fabs(x + 0.5 - cx);
    if (d > 2.5) return 0u;
    return argb(1.0 - d / 3.0, d < 1.0 ? 0xFFFFFF : 0xFFE840);
  };
}

// Shards: three triangles pointing outwards.
Texel shards(uint32_t width, uint32_t height, uint32_t rgb) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    for (int i = 0; i < 3; ++i) {
      const double a = i * 2.0 * kPi / 3.0 + 0.4;
      // Along and across the shard's axis.
      const double along = u.x * std::cos(a) + u.y * std::sin(a), across = -u.x * std::sin(a) + u.y * std::cos(a);
      if (along > 0.2 && along < 0.95 && std::fabs(across) < (0.95 - along) * 0.45)
        return argb(1.0, mix(0xFFFFFF, rgb, along));
    }
    return 0u;
  };
}

// An ice block: a pale square with a bright rim and a glint across it.
Texel iceBlock(uint32_t width, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) return argb(0.9, 0xE8FFFF);
    const int glint = int(x) - int(y);
    if (glint > 4 && glint < 8) return argb(0.7, 0xFFFFFF);
    return argb(0.45, 0x60C8F0);
  };
}

// A warning mark: a red "!" on a yellow disc.
Texel sign(uint32_t width, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    if (u.x * u.x + u.y * u.y >= 1.0) return 0u;
    const bool bar = std::fabs(u.x) < 0.18 && u.y > -0.2 && u.y < 0.7;
    const bool dot = std::fabs(u.x) < 0.18 && u.y > -0.65 && u.y < -0.38;
    return argb(1.0, bar || dot ? 0xD01818 : 0xFFD830);
  };
}

// A streak along x, thin at both ends.
Texel streak(uint32_t width, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const Unit u = unit(x, y, width, height);
    const double half = 1.0 - u.x * u.x;
    if (std::fabs(u.y) >= half) return 0u;
    return argb(1.0 - std::fabs(u.y) / half * 0.6, mix(0xFFFFFF, 0xFFC040, std::fabs(u.y) / half));
  };
}

// Pictures in one texture, on a grid of 64-pixel slots, eight a row.
class Grid {
 public:
  static constexpr uint32_t kSlot = 64, kColumns = 8;
  // Adds the picture; answers its slot.
  uint32_t add(uint32_t width, uint32_t height, const Texel& texel) {
    mPictures.push_back({width, height, texel});
    return uint32_t(mPictures.size() - 1);
  }
  // The texture, and one cell per picture at its own size.
  void build(w::Package& p) const {
    const uint32_t rows = (uint32_t(mPictures.size()) + kColumns - 1) / kColumns;
    const uint32_t tw = kSlot * kColumns, th = kSlot * rows;
    w::Texture t{"diffuse", tw, th, 0, w::Bytes(size_t{tw} * th * 4, 0)};
    for (uint32_t i = 0; i < mPictures.size(); ++i) {
      const Picture& pic = mPictures[i];
      const uint32_t ox = (i % kColumns) * kSlot, oy = (i / kColumns) * kSlot;
      for (uint32_t y = 0; y < pic.height; ++y)
        for (uint32_t x = 0; x < pic.width; ++x) {
          const uint32_t c = pic.texel(x, y);
          std::memcpy(&t.pixels[(size_t{oy + y} * tw + ox + x) * 4], &c, 4);
        }
    }
    p.textures.push_back(t);
    for (uint32_t i = 0; i < mPictures.size(); ++i) p.cells.push_back(cell(i, mPictures[i].width, mPictures[i].height));
  }
  // A cell of the picture drawn at another size.
  w::Cell cell(uint32_t index, float width, float height) const {
    const uint32_t rows = (uint32_t(mPictures.size()) + kColumns - 1) / kColumns;
    const float tw = float(kSlot * kColumns), th = float(kSlot * rows);
    const float ox = float((index % kColumns) * kSlot), oy = float((index / kColumns) * kSlot);
    const Picture& pic = mPictures[index];
    return w::quadCell(width, height, ox / tw, oy / th, (ox + pic.width) / tw, (oy + pic.height) / th);
  }

 private:
  struct Picture {
    uint32_t width, height;
    Texel texel;
  };
  std::vector<Picture> mPictures;
};

// ---- tracks ----

// Blend modes of a node: alpha blended without depth writes, and additive.
constexpr uint32_t kBlended = 2, kAdditive = 3;

struct Motion {
  float scaleFrom = 1, scaleTo = 1;
  // The alpha stays 1 until `fadeFrom`, then falls to 0 at the length.
  float fadeFrom = -1;
  float fromX = 0, fromY = 0, toX = 0, toY = 0;
  float delay = 0;  // hidden (alpha 0) until then
};

w::KeyTrack linear(uint32_t slot, float length, float from, float to) {
  return {slot, {{0, w::kLinear, from}, {length, w::kLinear, to}}};
}

// One picture moving, growing and fading over the length.
w::Node moving(const std::string& name, uint32_t cell, float length, const Motion& m, uint32_t blend) {
  w::Node n;
  n.name = name;
  n.colorBlend = blend;
  const float start = m.delay;
  // Holds `from` until the start, then runs to `to` at the length.
  auto ramp = [&](uint32_t slot, float from, float to) {
    w::KeyTrack t{slot, {{0, w::kLinear, from}}};
    if (start > 0) t.keys.push_back({start, w::kLinear, from});
    t.keys.push_back({length, w::kLinear, to});
    return t;
  };
  n.tracks.push_back({w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}});
  n.tracks.push_back(ramp(w::kScaleX, m.scaleFrom, m.scaleTo));
  n.tracks.push_back(ramp(w::kScaleY, m.scaleFrom, m.scaleTo));
  n.tracks.push_back(ramp(w::kPosX, m.fromX, m.toX));
  n.tracks.push_back(ramp(w::kPosY, m.fromY, m.toY));
  w::KeyTrack alpha{w::kModA, {}};
  if (start > 0) alpha.keys.push_back({0, w::kStep, 0});
  alpha.keys.push_back({start, w::kLinear, 1});
  if (m.fadeFrom > start) alpha.keys.push_back({m.fadeFrom, w::kLinear, 1});
  alpha.keys.push_back({length, w::kLinear, m.fadeFrom >= 0 ? 0.0f : 1.0f});
  n.tracks.push_back(alpha);
  return n;
}

// Every key track of the node loops from its first key to its last: a
// looping key track ends at its next-to-last key, so a closing key follows.
w::Node looping(w::Node n) {
  for (w::KeyTrack& t : n.tracks) {
    t.loops = true;
    t.loopKey = 0;
    const w::Key last = t.keys.back();
    t.keys.push_back({last.time + 1, w::kStep, last.value});
  }
  return n;
}

// Keys alternating between two values every `period` frames over the length.
w::KeyTrack alternating(uint32_t slot, float length, float period, float a, float b, uint32_t interp) {
  w::KeyTrack t{slot, {}};
  bool first = true;
  for (float time = 0; time <= length + 0.001f; time += period, first = !first)
    t.keys.push_back({time, interp, first ? a : b});
  return t;
}

struct Cells {
  uint32_t spark, hit, slash, critical, deathRing, flash, flame, iceShards, vapour, boltA, boltB, smoke, bomb, signShards,
      dust, stunStar, ice, hyper, glow, signSmall, signLarge;
  uint32_t shadows[7];
};

void addTrack(w::Package& p, const std::string& name, float length, std::vector<w::Node> nodes) {
  p.tracks.push_back({name, length, std::move(nodes)});
}

// A burst: one picture growing and fading.
void burst(w::Package& p, const std::string& name, uint32_t cell, float length, float from, float to, float fade,
           uint32_t blend = kAdditive) {
  Motion m;
  m.scaleFrom = from;
  m.scaleTo = to;
  m.fadeFrom = fade;
  addTrack(p, name, length, {moving("body", cell, length, m, blend)});
}

// A death: a flash under a widening ring, and for the larger ones rings
// that follow at `stagger` frames.
void death(w::Package& p, const std::string& name, const Cells& c, float length, float size, int rings,
           float stagger) {
  std::vector<w::Node> nodes;
  Motion flash;
  flash.scaleFrom = 0.6f * size;
  flash.scaleTo = 1.2f * size;
  flash.fadeFrom = 2;
  nodes.push_back(moving("flash", c.flash, length * 0.5f, flash, kAdditive));
  for (int i = 0; i < rings; ++i) {
    Motion m;
    m.scaleFrom = 0.3f * size;
    m.scaleTo = 1.6f * size;
    m.delay = stagger * float(i);
    m.fadeFrom = m.delay + (length - m.delay) * 0.4f;
    // Later rings a little off the centre, so the larger deaths spread.
    m.fromX = m.toX = float((i * 37) % 21 - 10) * size * float(i > 0);
    m.fromY = m.toY = float((i * 53) % 17 - 8) * size * float(i > 0);
    nodes.push_back(moving("ring" + std::to_string(i), c.deathRing, length, m, kBlended));
  }
  addTrack(p, name, length, std::move(nodes));
}

// Three puffs of one picture flying out from the centre.
void scatter(w::Package& p, const std::string& name, uint32_t cell, float length, float reach, uint32_t blend) {
  std::vector<w::Node> nodes;
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2.0 * kPi / 3.0 + 0.5;
    Motion m;
    m.scaleFrom = 1.0f;
    m.scaleTo = 0.5f;
    m.fadeFrom = length * 0.5f;
    m.toX = float(std::cos(a) * reach);
    m.toY = float(std::sin(a) * reach);
    nodes.push_back(moving("piece" + std::to_string(i), cell, length, m, blend));
  }
  addTrack(p, name, length, std::move(nodes));
}

// Smoke or vapour rising while it grows.
void rising(w::Package& p, const std::string& name, uint32_t cell, float length, float from, float to, float rise) {
  Motion m;
  m.scaleFrom = from;
  m.scaleTo = to;
  m.fadeFrom = length * 0.3f;
  m.toY = rise;
  addTrack(p, name, length, {moving("body", cell, length, m, kBlended)});
}

// Dash dust: three puffs drifting along (dx, dy), one after another.
void dust(w::Package& p, const std::string& name, uint32_t cell, float dx, float dy) {
  constexpr float kLength = 16, kReach = 20;
  std::vector<w::Node> nodes;
  for (int i = 0; i < 3; ++i) {
    Motion m;
    m.delay = 2.0f * float(i);
    m.scaleFrom = 0.6f;
    m.scaleTo = 1.4f;
    m.fadeFrom = m.delay + 4;
    // Each puff starts a little further back along the way.
    m.fromX = -dx * 6.0f * float(i);
    m.fromY = -dy * 6.0f * float(i);
    m.toX = m.fromX + dx * kReach;
    m.toY = m.fromY + dy * kReach;
    nodes.push_back(moving("puff" + std::to_string(i), cell, kLength, m, kBlended));
  }
  addTrack(p, name, kLength, std::move(nodes));
}

// A flame flickering in height; `loops` keeps it going past its length.
w::Node flickering(const std::string& name, uint32_t cell, float length, float size) {
  w::Node n;
  n.name = name;
  n.colorBlend = kAdditive;
  n.tracks.push_back({w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}});
  n.tracks.push_back(linear(w::kScaleX, length, size, size));
  n.tracks.push_back(alternating(w::kScaleY, length, 3, size, size * 1.25f, w::kLinear));
  n.tracks.push_back(linear(w::kPosY, length, 2, 2));
  return n;
}

}  // namespace

w::Package battlePackage() {
  w::Package p;
  p.longForm = true;
  Grid g;
  Cells c{};
  c.spark = g.add(24, 24, star(24, 24, 0x80E0FF, 4, 0.15));
  c.hit = g.add(24, 24, ring(24, 24, 0xFFA040, 0.45, 1.0));
  c.slash = g.add(40, 12, streak(40, 12));
  c.critical = g.add(40, 40, star(40, 40, 0xFF4020, 8, 0.2));
  c.deathRing = g.add(48, 48, ring(48, 48, 0xFFB060, 0.55, 1.0));
  c.flash = g.add(32, 32, softDisc(32, 32, 0xFFFFFF, 0xFFC060, 0.3));
  c.flame = g.add(20, 28, flame(20, 28));
  c.iceShards = g.add(16, 16, shards(16, 16, 0x80E8FF));
  c.vapour = g.add(24, 24, softDisc(24, 24, 0xFFFFFF, 0xE0F0FF, 0.2, 0.7));
  c.boltA = g.add(24, 32, bolt(24, 32, 4, false));
  c.boltB = g.add(24, 32, bolt(24, 32, 4, true));
  c.smoke = g.add(32, 32, softDisc(32, 32, 0x909090, 0x606060, 0.35, 0.8));
  c.bomb = g.add(48, 48, softDisc(48, 48, 0xFFF0A0, 0xF04010, 0.5));
  c.signShards = g.add(24, 24, shards(24, 24, 0xE02020));
  c.dust = g.add(16, 16, softDisc(16, 16, 0xC8B898, 0x9C8C70, 0.3, 0.8));
  c.stunStar = g.add(12, 12, star(12, 12, 0xFFE020, 5, 0.4));
  c.ice = g.add(32, 32, iceBlock(32, 32));
  c.hyper = g.add(56, 56, star(56, 56, 0xFFF060, 12, 0.35));
  c.glow = g.add(40, 40, softDisc(40, 40, 0xF0FFF0, 0x80FFA0, 0.2, 0.8));
  c.signSmall = g.add(16, 16, sign(16, 16));
  c.signLarge = g.add(24, 24, sign(24, 24));
  const uint32_t shadow = g.add(32, 12, softDisc(32, 12, 0x000000, 0x000000, 0.5, 0.5));
  g.build(p);
  // The shadows: one soft ellipse drawn at seven sizes.
  const float shadowSizes[7][2] = {{24, 8}, {16, 6}, {24, 8}, {32, 10}, {48, 14}, {64, 18}, {96, 24}};
  for (int i = 0; i < 7; ++i) {
    c.shadows[i] = uint32_t(p.cells.size());
    p.cells.push_back(g.cell(shadow, shadowSizes[i][0], shadowSizes[i][1]));
  }

  // The battle-effect kinds.
  burst(p, "Guard", c.spark, 12, 0.6f, 1.3f, 4);
  burst(p, "Damage_S", c.hit, 10, 0.5f, 1.3f, 4);
  {
    Motion m;
    m.scaleFrom = 0.3f;
    m.scaleTo = 1.4f;
    m.fadeFrom = 4;
    w::Node n = moving("body", c.slash, 10, m, kAdditive);
    // Grows along its length only.
    n.tracks[2] = linear(w::kScaleY, 10, 1, 1);
    addTrack(p, "Damage_Right_T", 10, {n});
  }
  {
    Motion star;
    star.scaleFrom = 0.5f;
    star.scaleTo = 1.5f;
    star.fadeFrom = 6;
    Motion ringMotion;
    ringMotion.scaleFrom = 0.4f;
    ringMotion.scaleTo = 2.0f;
    ringMotion.fadeFrom = 4;
    addTrack(p, "CriticalDamage", 16,
             {moving("body", c.critical, 16, star, kAdditive), moving("ring", c.hit, 16, ringMotion, kAdditive)});
  }
  death(p, "Death_M", c, 24, 1.0f, 1, 0);
  death(p, "Death_L", c, 30, 1.3f, 2, 6);
  addTrack(p, "Frame_M", 20, {looping(flickering("body", c.flame, 20, 1.0f))});
  addTrack(p, "Frame_L", 24, {looping(flickering("body", c.flame, 24, 1.6f))});
  scatter(p, "Frozen32_16", c.iceShards, 20, 20, kBlended);
  rising(p, "WaterVapor", c.vapour, 20, 0.6f, 1.4f, 12);
  {
    w::Node n;
    n.name = "body";
    n.colorBlend = kAdditive;
    n.tracks.push_back(alternating(w::kCell, 8, 2, float(c.boltA), float(c.boltB), w::kStep));
    addTrack(p, "Thunder_M", 8, {looping(n)});
  }
  rising(p, "Smoke_S", c.smoke, 24, 0.4f, 0.9f, 10);
  rising(p, "Smoke_M", c.smoke, 30, 0.7f, 1.4f, 14);
  rising(p, "Smoke", c.smoke, 36, 1.0f, 2.0f, 18);
  burst(p, "Bomb_crst", c.bomb, 20, 0.3f, 1.4f, 8);
  // The small bomb, one blast of the flame explosion: its cell's attack
  // rectangle names the first record of a work that loads it with hit
  // parameters (a plain effect has none).
  burst(p, "Bomb_S", c.bomb, 16, 0.2f, 0.8f, 6);
  // The large blast of a boss's bomb, hitting through the same rectangle.
  burst(p, "Bomb_LL", c.bomb, 40, 0.6f, 2.4f, 24);
  scatter(p, "Attack_Sign_M_Break", c.signShards, 16, 16, kAdditive);
  death(p, "Death_Boss_M", c, 40, 1.5f, 3, 8);
  death(p, "Death_Boss_L", c, 50, 1.8f, 4, 8);
  death(p, "Death_Boss_LL", c, 64, 2.2f, 6, 8);
  death(p, "Death_MBoss", c, 40, 1.4f, 3, 6);
  const float diagonal = float(std::sqrt(0.5));
  dust(p, "Dash_Smoke_Down", c.dust, 0, -1);
  dust(p, "Dash_Smoke_RightDown", c.dust, diagonal, -diagonal);
  dust(p, "Dash_Smoke_Right", c.dust, 1, 0);
  dust(p, "Dash_Smoke_RightUp", c.dust, diagonal, diagonal);
  dust(p, "Dash_Smoke_Up", c.dust, 0, 1);

  // The shadows.
  const char* shadowTracks[7] = {"Shadow_PL", "Shadow_SS", "Shadow_S", "Shadow_M",
                                 "Shadow_L",  "Shadow_LL", "Shadow_Boss01"};
  for (int i = 0; i < 7; ++i)
    addTrack(p, shadowTracks[i], 1, {[&] {
               w::Node n = still("body", c.shadows[i]);
               n.colorBlend = kBlended;
               return n;
             }()});
  // The first boss's shadow shrinking as it leaves the ground and growing
  // as it drops back.
  {
    Motion out;
    out.scaleTo = 0.0f;
    addTrack(p, "Shadow_Boss01_Out", 12, {moving("body", c.shadows[6], 12, out, kBlended)});
    Motion in;
    in.scaleFrom = 0.2f;
    addTrack(p, "Shadow_Boss01_In", 10, {moving("body", c.shadows[6], 10, in, kBlended)});
  }

  // The enemies' status marks: a star that rises and fades, the flame's
  // burn-out, the ice block, the hyper-stun burst.
  {
    Motion m;
    m.toY = 10;
    m.fadeFrom = 18;
    addTrack(p, "Stan", 30, {moving("body", c.stunStar, 30, m, kAdditive)});
  }
  {
    Motion m;
    m.scaleTo = 0.3f;
    m.fadeFrom = 0;
    m.fromY = 2;
    m.toY = 8;
    addTrack(p, "Frame_M_End", 12, {moving("body", c.flame, 12, m, kAdditive)});
  }
  {
    w::Node n = still("body", c.ice);
    n.colorBlend = kBlended;
    addTrack(p, "Frozen_M", 1, {n});
  }
  burst(p, "HyperStan", c.hyper, 30, 0.5f, 1.6f, 15);

  // The purification glow and the attack signs loop while their owner asks.
  for (const char* name : {"Purify_S", "Purify_T"}) {
    w::Node n;
    n.name = "body";
    n.colorBlend = kAdditive;
    n.tracks.push_back({w::kCell, {{0, w::kStep, float(c.glow)}, {30, w::kStep, float(c.glow)}}});
    n.tracks.push_back(alternating(w::kScaleX, 30, 15, 1.0f, 1.3f, w::kLinear));
    n.tracks.push_back(alternating(w::kScaleY, 30, 15, 1.0f, 1.3f, w::kLinear));
    addTrack(p, name, 30, {looping(n)});
  }
  for (const auto& [name, cell] : {std::pair{"Attack_Sign_S", c.signSmall}, std::pair{"Attack_Sign_M", c.signLarge}}) {
    w::Node n;
    n.name = "body";
    n.tracks.push_back({w::kCell, {{0, w::kStep, float(cell)}, {16, w::kStep, float(cell)}}});
    n.tracks.push_back(alternating(w::kModA, 16, 4, 1.0f, 0.4f, w::kStep));
    addTrack(p, name, 16, {looping(n)});
  }
  p.cellRects.resize(p.cells.size());
  p.cellRects[c.bomb].list1 = {{0, 0, 20, 20, 0}};
  return p;
}

bool writeBattleData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBattlePackage, w::writePackage(battlePackage()), error);
}

}  // namespace qeldemo
