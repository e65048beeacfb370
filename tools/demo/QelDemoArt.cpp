#include "tools/demo/QelDemoArt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"

namespace qeldemo {

namespace w = qelosbwriter;

bool put(const QelDataPathContext& ctx, const char* kindName, const std::string& name, const w::Bytes& raw,
         std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind(kindName);
  return kind != nullptr && qeldatatool::writeDataFile(ctx, name, kind->mode, raw, kind->flags, kind->key, error);
}

uint32_t argb(double a, uint32_t rgb) {
  const double c = std::clamp(a, 0.0, 1.0);
  return uint32_t(c * 255.0 + 0.5) << 24 | (rgb & 0xFFFFFFu);
}

uint32_t stoneTexel(uint32_t x, uint32_t y, uint32_t rgb) {
  x %= 16;
  y %= 16;
  const uint32_t course = y / 8, row = y % 8;
  const uint32_t col = (x + course * 8) % 16;
  const auto shade = [rgb](int delta) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int c = std::clamp(int(rgb >> shift & 0xFF) + delta, 0, 255);
      out |= uint32_t(c) << shift;
    }
    return out;
  };
  // The mortar: the courses' bottom row and each block's left column.
  if (row == 7 || col == 0) return shade(-0x38);
  if (row == 0 || col == 1) return shade(0x18);
  if (row == 6 || col == 15) return shade(-0x18);
  // Pits in the face, scattered unevenly from block to block.
  const uint32_t block = course * 2 + (x + course * 8) / 16;
  if ((col * 5 + row * 3 + block * 7) % 13 == 0) return shade(-0x24);
  return shade(int((block * 11 + 3) % 5) * 3 - 6);
}

void addStripCells(w::Package& p, uint32_t width, uint32_t height, uint32_t count, uint32_t cellW) {
  for (uint32_t i = 0; i < count; ++i)
    p.cells.push_back(w::quadCell(float(cellW), float(height), float(i * cellW) / width, 0.0f,
                                  float((i + 1) * cellW) / width, 1.0f));
}

w::Texture texture(uint32_t width, uint32_t height, const Texel& texel) {
  w::Texture t{"diffuse", width, height, 0, {}};
  t.pixels.resize(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t c = texel(x, y);
      std::memcpy(&t.pixels[(size_t{y} * width + x) * 4], &c, 4);
    }
  return t;
}

void turnsFromDegrees(std::vector<w::Track>& tracks) {
  for (w::Track& t : tracks)
    for (w::Node& n : t.nodes)
      for (w::KeyTrack& k : n.tracks)
        if (k.slot == w::kRotX || k.slot == w::kRotY || k.slot == w::kRotZ)
          for (w::Key& key : k.keys) {
            key.value *= kDegree;
            key.in *= kDegree;
            key.out *= kDegree;
          }
}

void restSlots(std::vector<w::Track>& tracks, const std::string& node,
               const std::vector<std::pair<uint32_t, float>>& rests) {
  for (w::Track& t : tracks)
    for (w::Node& n : t.nodes) {
      if (n.name != node) continue;
      for (const auto& [slot, rest] : rests) {
        bool given = false;
        for (const w::KeyTrack& k : n.tracks) given = given || k.slot == slot;
        if (!given) n.tracks.push_back(holdKey(slot, rest));
      }
    }
}

w::Node still(const std::string& name, uint32_t cell, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {1, w::kStep, float(cell)}}},
              {w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

w::Package picture(const std::vector<std::string>& tracks, uint32_t width, uint32_t height, const Texel& texel) {
  w::Package p;
  p.textures.push_back(texture(width, height, texel));
  p.cells.push_back(w::quadCell(float(width), float(height)));
  for (const std::string& t : tracks) p.tracks.push_back({t, 1, {still("picture", 0)}});
  return p;
}

Texel card(uint32_t width, uint32_t height, uint32_t from, uint32_t to, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 3 || y < 3 || x + 3 >= width || y + 3 >= height) return rim;
    const double t = double(x + y) / double(width + height);
    uint32_t c = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      c |= uint32_t(a + (b - a) * t) << shift;
    }
    return c;
  };
}

void paletteFades(w::Package& p, const std::vector<const char*>& groups, uint16_t frames) {
  p.paletteRows = 2;
  p.palette.assign(size_t{2} * 256 * 4, 0);
  for (const char* g : groups)
    p.paletteGroups.push_back({hashName(g), 1, 0, 1, {0xff000000u, 0xffffffffu},
                               {{hashName("In"), 0xFFFF, {{0, uint16_t(frames - 1)}, {1, 1}}},
                                {hashName("Out"), 0xFFFF, {{1, uint16_t(frames - 1)}, {0, 1}}}}});
}

qelosbwriter::Track cellTrack(const std::string& name, const std::vector<uint32_t>& cells, float frame, bool once,
                              float y, const std::string& node) {
  namespace w = qelosbwriter;
  w::Node n;
  n.name = node;
  std::vector<w::Key> keys;
  float t = 0;
  for (uint32_t c : cells) {
    keys.push_back({t, w::kStep, float(c)});
    t += frame;
  }
  keys.push_back({t, w::kStep, float(cells.back())});
  if (once) keys.push_back({t + 1, w::kStep, float(cells.back())});
  n.tracks = {{w::kCell, keys}};
  if (y != 0.0f) n.tracks.push_back({w::kPosY, {{0, w::kStep, y}, {t, w::kStep, y}}});
  return {name, t, {n}};
}

qelosbwriter::PaletteGroup paletteGroup(const char* name, const std::vector<std::string>& labels) {
  qelosbwriter::PaletteGroup g{hashName(name), 0, 0, 1, {0xffffffffu, 0xffff8080u, 0xffff2020u}, {}};
  for (size_t i = 0; i < labels.size(); ++i)
    g.animes.push_back({hashName(labels[i].c_str()), 0, {{uint16_t(i % 3), 1}}});
  return g;
}

void enemyPalette(w::Package& p, const char* group, const std::vector<std::string>& labels) {
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {paletteGroup(group, labels)};
}

int paletteFlash(const std::string& label) {
  std::string l = label;
  for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
  const auto has = [&l](const char* part) { return l.find(part) != std::string::npos; };
  if (has("change")) return -1;
  if (has("critical")) return kFlashRed;
  if (has("damage") || has("damege") || has("whitefade")) return kFlashWhite;
  if (has("_end")) return kFlashNone;
  if (has("muzzleflash") || has("strong")) return kFlashWarm;
  if (has("barrier")) return kFlashBlue;
  return kFlashNone;
}

void paletteShaded(w::Package& p, const std::vector<std::string>& labels) {
  if (p.paletteRows == 0 || p.paletteGroups.empty()) return;
  for (w::Track& t : p.tracks)
    for (w::Node& n : t.nodes) {
      n.shaderObject = "Shader.osb";
      n.shaderSet = kPaletteShaderSet;
    }
  for (w::PaletteGroup& g : p.paletteGroups) {
    g.palettes = {0x00000000u, 0xB0FFFFFFu, 0xB0FF3030u, 0x90FFC040u, 0x9060A0FFu};
    for (w::PaletteAnime& a : g.animes)
      for (const std::string& label : labels) {
        if (a.hash != hashName(label.c_str())) continue;
        if (const int flash = paletteFlash(label); flash >= 0)
          for (w::AnimeFrame& f : a.frames) f.value = uint16_t(flash);
        break;
      }
  }
}

w::Package merged(w::Package a, const w::Package& b) {
  const w::Texture& ta = a.textures.at(0);
  const w::Texture& tb = b.textures.at(0);
  const uint32_t width = std::max(ta.width, tb.width), height = ta.height + tb.height;
  w::Texture t{"diffuse", width, height, 0, w::Bytes(size_t{width} * height * 4, 0)};
  for (uint32_t y = 0; y < ta.height; ++y)
    std::copy_n(&ta.pixels[size_t{y} * ta.width * 4], size_t{ta.width} * 4, &t.pixels[size_t{y} * width * 4]);
  for (uint32_t y = 0; y < tb.height; ++y)
    std::copy_n(&tb.pixels[size_t{y} * tb.width * 4], size_t{tb.width} * 4,
                &t.pixels[(size_t{ta.height} + y) * width * 4]);
  auto remap = [&](w::Cell& c, uint32_t tw, uint32_t th, uint32_t top) {
    const size_t stride = c.kind == 0 ? 5 : 9;
    for (size_t i = 0; i + stride <= c.vertices.size(); i += stride) {
      c.vertices[i + 3] = c.vertices[i + 3] * float(tw) / float(width);
      c.vertices[i + 4] = (float(top) + c.vertices[i + 4] * float(th)) / float(height);
    }
  };
  const size_t first = a.cells.size();
  for (w::Cell& c : a.cells) remap(c, ta.width, ta.height, 0);
  for (w::Cell c : b.cells) {
    remap(c, tb.width, tb.height, ta.height);
    a.cells.push_back(c);
  }
  if (!b.cellRects.empty()) {
    a.cellRects.resize(first);
    a.cellRects.insert(a.cellRects.end(), b.cellRects.begin(), b.cellRects.end());
  }
  for (w::Track track : b.tracks) {
    for (w::Node& n : track.nodes)
      for (w::KeyTrack& k : n.tracks)
        if (k.slot == w::kCell)
          for (w::Key& key : k.keys) key.value += float(first);
    a.tracks.push_back(track);
  }
  a.textures = {t};
  return a;
}

qelosbwriter::Cell atlasCell(const AtlasRegion& r, uint32_t atlasW, uint32_t atlasH) {
  return qelosbwriter::quadCell(float(r.w), float(r.h), float(r.x) / atlasW, float(r.y) / atlasH,
                                float(r.x + r.w) / atlasW, float(r.y + r.h) / atlasH);
}

qelosbwriter::KeyTrack holdKey(uint32_t slot, float value) {
  namespace w = qelosbwriter;
  return {slot, {{0, w::kStep, value}, {1, w::kStep, value}}};
}

qelosbwriter::KeyTrack swingKey(uint32_t slot, float from, float to, float length) {
  namespace w = qelosbwriter;
  w::KeyTrack t{slot, {{0, w::kLinear, from}, {length / 2, w::kLinear, to}, {length, w::kLinear, from}}};
  t.loops = true;
  return t;
}

void roomCells(qelscroll::Map& m, uint32_t screensAcross, uint32_t screensDown,
               const std::function<uint32_t(uint32_t, uint32_t)>& room) {
  m.cells2Across = uint8_t(screensAcross);
  m.cells2Down = uint8_t(screensDown);
  m.cells2.clear();
  for (uint32_t row = 0; row < screensDown; ++row)
    for (uint32_t column = 0; column < screensAcross; ++column) m.cells2.push_back(room(column, row) << 4);
}

void gridLayer(qelscroll::Map& m, uint32_t screensAcross, uint32_t screensDown,
               const std::function<uint16_t(uint32_t, uint32_t)>& tile, bool shareAlike) {
  const uint32_t w = m.screenWidth, h = m.screenHeight;
  std::map<std::vector<uint16_t>, uint16_t> known;
  qelscroll::Layer l;
  l.across = uint8_t(screensAcross);
  l.down = uint8_t(screensDown);
  for (uint32_t fromTop = 0; fromTop < screensDown; ++fromTop)
    for (uint32_t across = 0; across < screensAcross; ++across) {
      const uint32_t up = screensDown - 1 - fromTop;
      std::vector<uint16_t> screen(size_t{w} * h);
      for (uint32_t k = 0; k < h; ++k)
        for (uint32_t x = 0; x < w; ++x) screen[size_t{k} * w + x] = tile(across * w + x, up * h + (h - 1 - k));
      if (shareAlike) {
        auto [it, added] = known.emplace(screen, uint16_t(m.screens.size()));
        if (added) m.screens.push_back(screen);
        l.screens.push_back(it->second);
      } else {
        l.screens.push_back(uint16_t(m.screens.size()));
        m.screens.push_back(screen);
      }
    }
  m.layers.push_back(l);
  m.screensAcross = uint8_t(screensAcross);
  m.screensDown = uint8_t(screensDown);
}

void tileStrip(qelscroll::Map& m, uint32_t tileCount, const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& texel) {
  const uint32_t width = 16 * tileCount;
  m.textureWidth = uint16_t(width);
  m.textureHeight = 16;
  m.diffuse.resize(size_t{width} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t c = texel(x / 16, x % 16, y);
      std::memcpy(&m.diffuse[(y * width + x) * 4], &c, 4);
    }
  for (uint32_t t = 0; t < tileCount; ++t) m.uvs.push_back({float(t) / float(tileCount), 1.0f});
}

}  // namespace qeldemo

template class std::vector<uint16_t>;
template class std::vector<uint32_t>;
template class std::vector<std::vector<uint8_t>>;
