// Text laid out with a bitmap font: glyphs from the font's one texture page,
// placed on whole pixels, each colour run drawn as a batch of its own.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/font/QelTextLayoutState.h"
#include "engine/platform/resource/QelRes.h"

namespace {

// A cell block of one kind-0 cell holding the run's quads.
QelSharedBuffer* runCells(const QelBitmapVertex* vertices, uint32_t n) {
  const uint32_t indexCount = n * 6 / 4;
  auto* b = new QelSharedBuffer(static_cast<int32_t>(4 + 24 + 20 * n + 2 * indexCount));
  uint8_t* p = b->data();
  // The offsets 24 and 20 * n + 24 count from byte 4, after the leading count: vertices start at
  // byte 28 and, for n = 8, indices at 4 + 184 = 188. The 20 is the size of a QelBitmapVertex and
  // has to change with it.
  const uint32_t head[7] = {1, 24, 0, 24, 20 * n + 24, n, indexCount};
  std::memcpy(p, head, sizeof head);
  std::memcpy(p + 28, vertices, size_t(n) * sizeof(QelBitmapVertex));
  uint8_t* idx = p + 28 + size_t(n) * 20;
  for (uint32_t q = 0; q < n / 4; ++q) {
    const uint16_t v = static_cast<uint16_t>(4 * q);
    // Corners come as top left, top right, bottom left, bottom right. Both triangles share the
    // edge between 1 and 2 and wind the same way, so face culling treats them alike.
    const uint16_t six[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3)};
    std::memcpy(idx + q * 12, six, sizeof six);
  }
  return b;
}

}  // namespace

// Carries out one tag; args[0] is its name, so args must not be empty. Colour tags work on the
// mColors stack, whose bottom entry is the style's colour and is not popped. An unknown colour
// name pushes nothing.
void QelSFontEng::applyBitmapTag(Layout& l, std::vector<std::string>& args) {
  const std::string& tag = args[0];
  const size_t params = args.size() - 1;
  if (tag == "color") {
    if (params == 0 && mColors.size() > 1) mColors.pop_back();
    if (params == 1) {
      auto it = mColorNames.find(hashName(args[1].c_str()));
      if (it != mColorNames.end()) mColors.push_back(it->second);
    }
    if (params == 4) {
      auto number = [&args](size_t i) { return QelString(args[i]).parseFloat(); };
      mColors.push_back({number(1), number(2), number(3), number(4)});
    }
    l.nextRun(mColors.back());
  } else if (tag == "emoji" && params >= 1) {
    auto it = mEmojiAliases.find(hashName(args[1].c_str()));
    // Without an alias the argument itself is the glyph name. The layout loop takes a pending
    // glyph before any further text.
    l.pendingGlyph = it != mEmojiAliases.end() ? std::string(QelString(it->second).c_str()) : args[1];
    l.glyphPending = true;
  } else if (tag == "var" && params >= 1) {
    expandVariable(l, args[1]);
  } else if (tag == "pos" && params >= 1) {
    // Taken before the line's width is known, so this is the pen position ahead of alignment. A
    // repeated name overwrites the earlier mark.
    l.sprite->positionMarks[hashName(args[1].c_str())] = {l.penX, l.penY, 0.0f};
  }
}

// Moves the line's vertices and boxes from pen coordinates to their aligned place, touching only
// what was added since lineStart and lineBoxStart. With movePen false the pen stays on the line,
// so the caller can still read its top from penY.
void QelSFontEng::finishBitmapLine(Layout& l, float lineHeight, bool movePen) {
  const float w = l.penX;
  // Integer division on purpose: the ascent's fraction is dropped.
  const float ascent = static_cast<float>(l.ascent / 64);
  for (size_t i = l.lineStart; i < l.bitmapVertices.size(); ++i) {
    QelBitmapVertex& v = l.bitmapVertices[i];
    v.x = std::floor(v.x - l.hFactor * w + 0.5f);
    v.y = std::floor(v.y - ascent + 0.5f);
  }
  auto& boxes = l.sprite->glyphBoxes;
  for (size_t i = l.lineBoxStart; i < boxes.size(); ++i) {
    boxes[i].x -= l.hFactor * w;
    boxes[i].y -= lineHeight;
    boxes[i].height = lineHeight;
  }
  l.widest = std::max(l.widest, w);
  if (!movePen) return;
  l.penY -= lineHeight;
  l.penX = 0;
  l.lineStart = l.bitmapVertices.size();
  l.lineBoxStart = boxes.size();
}

// Places glyphs line by line from a pen at 0, 0 with y falling, then aligns the whole block
// vertically, then commits the colour runs. A null sprite, a font that is missing or not ready, or
// one without the current language returns before the sprite is changed.
void QelSFontEng::layoutBitmapText(QelTextSprite* sprite, int32_t hAlign, int32_t vAlign, QelString& text,
                                   const Variables* variables) {
  if (sprite == nullptr) return;
  QelTextSprite::Style& style = sprite->style;
  QelSResPool* pool = QelSResPool::getInstance();
  QelResBMPFont::SPtr font(dynamic_cast<QelResBMPFont*>(pool != nullptr ? pool->find(style.fontName.c_str()) : nullptr));
  if (!font || !font->isReady()) return;
  const uint8_t* tree = font->findLanguage(mLanguage.getHash());
  if (tree == nullptr) return;

  mSizes.assign(1, font->nominalSize());
  mColors.assign(1, style.color);
  mFontNames.assign(1, style.fontName);
  Layout l;
  l.bitmap = true;
  l.sprite = sprite;
  l.hFactor = qelAlignFactor(hAlign);
  l.vFactor = qelAlignFactor(vAlign);
  l.setText(text.c_str());
  l.build = 1;
  l.variables = variables;
  l.ascent = font->ascent();
  l.descent = font->descent();
  // Metrics are in 64ths of a pixel: 1000 + 250 gives 19.53, rounded to 20.
  const float lineHeight = std::floor(static_cast<float>(l.ascent + l.descent) / 64.0f + 0.5f);
  l.bitmapVertices.reserve(1024);
  l.runs.reserve(16);
  l.runs.push_back({0, 0, mColors.back()});
  if (sprite->glyphBoxes.capacity() < 256) sprite->glyphBoxes.reserve(256);
  sprite->clearGlyphs();

  const float pageW = static_cast<float>(font->pageWidth()), pageH = static_cast<float>(font->pageHeight());
  auto findGlyph = [&](const char* name, QelResBMPFont::Glyph& g) { return font->findGlyph(tree, hashName(name), g); };

  while (l.pos < l.text.size() || l.glyphPending) {
    if (style.tags == 1) readTags(l);
    std::string ch;
    if (l.glyphPending) {
      ch = l.pendingGlyph;
      l.glyphPending = false;
    } else {
      if (l.pos >= l.text.size()) break;
      if (l.text[l.pos] == '\n') {
        ++l.pos;
        // A newline at the very end opens no further line.
        if (l.pos >= l.text.size()) break;
        finishBitmapLine(l, lineHeight + style.lineSpacing, true);
        continue;
      }
      bool picto = false;
      // Steps at least one byte, so the loop moves on even if nextChar does not.
      const size_t next = std::max<size_t>(l.work.nextChar(static_cast<uint32_t>(l.pos), &picto), l.pos + 1);
      ch = l.text.substr(l.pos, next - l.pos);
      l.pos = next;
    }

    QelResBMPFont::Glyph g{};
    bool has = false;
    float advance = 0;
    if (ch == "\t") {
      has = findGlyph(" ", g);
      if (has) advance = 4.0f * static_cast<float>(g.advance) / 64.0f;
    } else {
      has = findGlyph(ch.c_str(), g) || findGlyph("Invalid", g);
      if (has) advance = static_cast<float>(g.advance) / 64.0f;
    }

    // Breaks before the glyph that would pass the limit, without looking for a word boundary: with
    // a width of 100 and an advance of 8, pen 95 wraps while pen 92 just fits.
    if (l.penX + advance > style.wrapWidth) {
      // Not even one glyph fits a line: nothing is built, and the sprite
      // keeps what it drew before.
      if (l.bitmapVertices.size() == l.lineStart) return;
      finishBitmapLine(l, lineHeight + style.lineSpacing, true);
    }
    if (!has) continue;
    // With a line height of 20, no extra spacing and a limit of 50, lines at 0 and -20 fit; one at
    // -40 would reach -60, which ends the text.
    if (l.penY - lineHeight < -style.heightLimit) {
      l.bitmapVertices.resize(l.lineStart);
      break;
    }
    const float x0 = static_cast<float>(g.bearingX) / 64.0f + l.penX;
    const float y0 = static_cast<float>(g.bearingY) / 64.0f + l.penY;
    // Quad and texture span both use width - 1, so one texel meets one pixel: a 9-wide glyph at x
    // = 32 on a 256-wide page is drawn 8 wide, from u 0.125 to 0.15625.
    const float x1 = x0 + static_cast<float>(g.width - 1), y1 = y0 - static_cast<float>(g.height - 1);
    const float u0 = pageW > 0 ? g.x / pageW : 0, u1 = pageW > 0 ? (g.x + g.width - 1) / pageW : 0;
    const float v0 = pageH > 0 ? g.y / pageH : 0, v1 = pageH > 0 ? (g.y + g.height - 1) / pageH : 0;
    l.bitmapVertices.push_back({x0, y0, 0, u0, v0});
    l.bitmapVertices.push_back({x1, y0, 0, u1, v0});
    l.bitmapVertices.push_back({x0, y1, 0, u0, v1});
    l.bitmapVertices.push_back({x1, y1, 0, u1, v1});
    sprite->glyphBoxes.push_back({l.penX, l.penY, advance, 0});
    l.penX += advance;
  }
  finishBitmapLine(l, lineHeight, false);

  // penY - lineHeight is the bottom of the block. Three lines of 20 give -60; factor 0.5 makes the
  // offset -30, and subtracting it raises the text by 30, centred on 0.
  float offset = l.vFactor * (l.penY - lineHeight);
  if (vAlign == 1) offset += static_cast<float>(font->centring());
  for (QelBitmapVertex& v : l.bitmapVertices) v.y -= offset;
  for (QelTextSprite::Box& b : sprite->glyphBoxes) b.y -= offset;
  sprite->bounds[0] = std::floor(-(l.hFactor * l.widest));
  sprite->bounds[1] = std::floor(-offset);
  sprite->bounds[2] = std::floor(l.widest);
  sprite->bounds[3] = std::floor(-(l.penY - lineHeight));

  // Ends the last run so that its count is final; the extra run this opens is taken off again.
  l.nextRun(mColors.back());
  l.runs.pop_back();
  QelSOSprite& s = *sprite->sprite;
  s.clearCell();
  const size_t total = l.bitmapVertices.size();
  for (const Layout::ColorRun& run : l.runs) {
    // A run may reach into a line the height limit dropped.
    const size_t first = std::min(run.first, total), n = std::min(run.count, total - first);
    // Limiting first to total keeps total - first from wrapping below zero: with 8 vertices, a run
    // starting at 12 becomes first = 8, n = 0.
    if (n == 0) continue;
    QelSharedBuffer::SPtr cells(runCells(&l.bitmapVertices[first], static_cast<uint32_t>(n)));
    const float color[4] = {run.color.r, run.color.g, run.color.b, run.color.a};
    std::memcpy(s.mParams.mLocalColor, color, sizeof color);
    s.setCell(cells.get(), 0);
    s.setTextureSet(font->textureSet().get());
    s.commitBatch();
  }
}
