#pragma once
// The working state of one layout call, shared by the vector and the bitmap
// layouts of the font engine (not for use outside engine/graphics/font).
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/graphics/font/QelSFontEng.h"

struct QelTextVertex {
  float x, y, z, u, v, r, g, b, a;
};
static_assert(sizeof(QelTextVertex) == 36, "vertex kind 1");

// Bitmap text: position and texture coordinates only (vertex kind 0).
struct QelBitmapVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(QelBitmapVertex) == 20, "vertex kind 0");

struct QelGlyphUse {
  uint32_t key;
  QelGlyph::DataPtr glyph;
};

inline float qelAlignFactor(int32_t code) { return code == 1 ? 0.5f : code == 2 ? 1.0f : 0.0f; }

struct QelSFontEng::Layout {
  QelTextSprite* sprite;
  float hFactor, vFactor;
  std::string text;
  QelString work;  // the same text, for character stepping
  size_t pos = 0;
  uint8_t build;
  const Variables* variables;
  int varExpansions = 0;
  QelGlyphList* list = nullptr;
  QelString listKey;
  int32_t ascent = 0, descent = 0;
  float penX = 0, penY = 0;
  size_t lineStart = 0, lineBoxStart = 0;
  std::vector<QelTextVertex> vertices;
  std::vector<QelGlyphUse> uses;
  std::unordered_set<uint32_t> previous;
  bool stopped = false;  // nothing more is measured or built

  // The bitmap layout: its vertices, colour runs, widest line and the glyph
  // an emoji tag asked for.
  bool bitmap = false;
  struct ColorRun {
    size_t first, count;
    Color color;
  };
  std::vector<QelBitmapVertex> bitmapVertices;
  std::vector<ColorRun> runs;
  float widest = 0;
  bool glyphPending = false;
  std::string pendingGlyph;

  // Closes the open colour run at the vertex count and opens the next one.
  void nextRun(const Color& color) {
    ColorRun& open = runs.back();
    open.count = bitmapVertices.size() - std::min(open.first, bitmapVertices.size());
    runs.push_back({bitmapVertices.size(), 0, color});
  }

  // Where a code tag put its character: it is laid out there as a
  // character, never read as the start of a tag (a code for "<" would
  // otherwise take the text after it for a tag).
  size_t literalAt = std::string::npos;

  void setText(std::string t) {
    literalAt = std::string::npos;
    text = std::move(t);
    work = QelString(text);
  }
};
