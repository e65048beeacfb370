/*
 * Lays out text with vector glyphs and turns it into textured quads. layoutVectorText reads tags,
 * finds each character's glyph in the current list and emits its quad; finishLine aligns a line,
 * placeInAtlas finds texture space and buildGeometry packs the quads for the sprite. The current
 * size, colour and font name are stacks on the engine that each layout resets. Glyph rectangles
 * are shared by count between an atlas and the sprites that show them, and placement gives back
 * those that only the atlas and the sprite dropping them still hold.
 */
#include "engine/graphics/font/QelSFontEng.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "engine/core/text/QelUnicode.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/font/QelTextLayoutState.h"
#include "engine/platform/storage/QelDataFolder.h"

namespace {

// The files tried for the system font, in order.
const char* const kSystemFontFiles[] = {
    "meiryo.ttc", "ARIALUNI.TTF", "msgothic.ttc", "VL-Gothic-Regular.ttf", "truetype/vlgothic/VL-Gothic-Regular.ttf",
};

// A variable may hold tags, itself included; past this many expansions in one
// layout var tags have no effect, so a variable that names itself ends.
constexpr int kMaxVarExpansions = 64;

QelSharedBuffer* readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > 0x7fffffff) return nullptr;
  in.seekg(0);
  auto* buf = new QelSharedBuffer(static_cast<int32_t>(size));
  in.read(reinterpret_cast<char*>(buf->data()), size);
  return buf;
}

}  // namespace

float& qelDefaultTextSize() {
  static float size = 16.0f;
  return size;
}
float& qelDefaultLineSpacing() {
  static float spacing = 10.0f;
  return spacing;
}

QelSFontEng::QelSFontEng() {
  mColorNames[hashName("red")] = {1.0f, 0.5f, 0.5f, 1.0f};
  mColorNames[hashName("blue")] = {0.5f, 0.5f, 1.0f, 1.0f};
  mColorNames[hashName("green")] = {0.5f, 1.0f, 0.5f, 1.0f};
}

QelSFontEng::~QelSFontEng() = default;

// The environment variable wins, then a fonts folder beside the data root (/game/data looks for
// /game/fonts), then the system path. The error code keeps a failed folder test from throwing.
std::string QelSFontEng::systemFontsFolder() {
  if (const char* env = std::getenv("QEL_FONTS_DIR"); env != nullptr && *env != '\0') return env;
  const std::string& root = QelDataFolder::context().dataRoot;
  if (!root.empty()) {
    std::error_code ec;
    std::filesystem::path beside = std::filesystem::path(root).parent_path() / "fonts";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return "/usr/share/fonts";
}

// The size only serves the trial opening; the bytes found are kept once and shared by faces of
// every size. When no file will do, nothing is stored and the next call searches again.
QelSharedBuffer* QelSFontEng::systemFontFile(float size) {
  const uint32_t h = hashName("");
  auto it = mFontFiles.find(h);
  if (it != mFontFiles.end()) return it->second.get();
  const std::string folder = systemFontsFolder();
  for (const char* name : kSystemFontFiles) {
    const std::string path = folder + "/" + name;
    QelSharedBuffer::SPtr bytes(readWholeFile(path));
    if (!bytes) continue;
    // A file that is there but is no font FreeType reads is a failed load;
    // the next name is tried.
    QelGlyph::SPtr probe(new QelGlyph(size, bytes.get()));
    if (!probe->isOpen()) {
      std::fprintf(stderr, "Font file %s cannot be read as a font\n", path.c_str());
      mFailedFonts.push_back(path);
      continue;
    }
    mFontFiles[h] = bytes;
    return bytes.get();
  }
  return nullptr;
}

// The list takes the largest ascent and descent of its faces, each scaled by that face's factor.
// The descender is negative, so its sign is turned: -256 with a factor of 0.5 counts as 128.
void QelSFontEng::QelGlyphList::addGlyph(QelGlyph* face) {
  faces.emplace_back(face);
  const int32_t asc = static_cast<int32_t>(static_cast<float>(face->ascender()) * face->mAscentFactor);
  const int32_t desc = static_cast<int32_t>(static_cast<float>(-face->descender()) * face->mDescentFactor);
  if (asc > ascent) ascent = asc;
  if (desc > descent) descent = desc;
}

// Finds or makes the faces for the name and size on top of the stacks. key is filled in even when
// the result is null; the layout puts it in front of each character to form glyph keys, which
// keeps the same letter at two sizes apart in the atlas.
QelSFontEng::QelGlyphList* QelSFontEng::getGlyphList(QelString& key) {
  const float size = mSizes.empty() ? qelDefaultTextSize() : mSizes.back();
  QelString name = mFontNames.empty() ? QelString() : mFontNames.back();
  QelString sizeText;
  sizeText.setFloat(size);
  sizeText.setDecimalPlaces(10);
  sizeText.formatFloat();
  key = name;
  key.append("/");
  key.append(sizeText.c_str());
  const uint32_t h = key.getHash();
  auto it = mGlyphLists.find(h);
  if (it != mGlyphLists.end()) return it->second.get();
  QelTSharedPointer<QelGlyphList> list(new QelGlyphList());
  if (name.c_str()[0] == '\0') {
    QelGlyph* face = nullptr;
    if (mFaceSource != nullptr) {
      face = mFaceSource(size, mFaceUser);
    } else if (QelSharedBuffer* file = systemFontFile(size)) {
      face = new QelGlyph(size, file);
    }
    if (face == nullptr) return nullptr;
    list->addGlyph(face);
  } else {
    // No operation registers font sets, so a named font has no faces.
    return nullptr;
  }
  mGlyphLists[h] = list;
  return list.get();
}

// Has to follow each change of the size or name stack, or the layout would go on with the old
// faces and key.
void QelSFontEng::refreshGlyphList(Layout& l) { l.list = getGlyphList(l.listKey); }

// args[0] is the tag and the rest its parameters; tagStart is the index of its opening bracket,
// and l.pos already stands behind the tag. A size, name or color tag without a parameter returns
// to the previous value, but the bottom entry is never popped, because back() is read during the
// layout.
void QelSFontEng::applyTag(Layout& l, std::vector<std::string>& args, size_t tagStart) {
  const std::string& tag = args[0];
  const size_t params = args.size() - 1;
  auto number = [&args](size_t i) { return QelString(args[i]).parseFloat(); };
  if (tag == "size") {
    if (params == 0 && mSizes.size() > 1) mSizes.pop_back();
    // A size no atlas could hold a glyph of (or none at all) is no size:
    // a face made at it would render glyphs of any size the text asks.
    if (params == 1)
      if (const float size = number(1); size > 0 && size <= static_cast<float>(kAtlasSize)) mSizes.push_back(size);
    refreshGlyphList(l);
  } else if (tag == "name") {
    if (params == 0 && mFontNames.size() > 1) mFontNames.pop_back();
    if (params == 1) mFontNames.emplace_back(args[1]);
    refreshGlyphList(l);
  } else if (tag == "color") {
    if (params == 0 && mColors.size() > 1) mColors.pop_back();
    if (params == 1) {
      auto it = mColorNames.find(hashName(args[1].c_str()));
      if (it != mColorNames.end()) mColors.push_back(it->second);
    }
    if (params == 4) mColors.push_back({number(1), number(2), number(3), number(4)});
  } else if (tag == "var" && params >= 1) {
    expandVariable(l, args[1]);
  } else if (tag == "pos" && params >= 1) {
    l.sprite->positionMarks[hashName(args[1].c_str())] = {l.penX, l.penY, 0.0f};
  } else if (tag == "code" && params >= 1) {
    const uint16_t unit = static_cast<uint16_t>(std::strtol(args[1].c_str(), nullptr, 0));
    // A surrogate alone is no character, and 0 would end the text early.
    if (unit == 0 || (unit >= 0xd800 && unit <= 0xdfff)) return;
    char utf8[8] = {};
    utf16ToUtf8(utf8, &unit, 1);
    l.setText(l.text.substr(0, tagStart) + utf8 + l.text.substr(l.pos));
    l.pos = tagStart;
    // Marks the inserted character as text, so that code 0x3c gives a bracket to draw and not the
    // start of a tag.
    l.literalAt = tagStart;
  } else if (tag == "emoji" && params >= 1) {
    auto it = mEmoji.find(hashName(args[1].c_str()));
    if (it == mEmoji.end()) return;
    QelString name = it->second.fontName;
    char buf[256];
    // Rewrites the tag as three others that readTags handles next: one selects the font, one
    // inserts the character, one goes back to the font before.
    std::snprintf(buf, sizeof buf, "<name/%s><code/0x%04x><name>", name.c_str(), it->second.code);
    l.setText(l.text.substr(0, tagStart) + buf + l.text.substr(l.pos));
    l.pos = tagStart;
  }
}

void QelSFontEng::expandVariable(Layout& l, const std::string& name) {
  if (l.variables == nullptr || l.varExpansions >= kMaxVarExpansions) return;
  auto it = l.variables->find(hashName(name.c_str()));
  if (it == l.variables->end()) return;
  ++l.varExpansions;
  QelString value = it->second;
  // Text before l.pos has been dealt with and is dropped. With "!" left after the tag and a value
  // of "Bob", the text becomes "Bob!" and reading restarts at 0, so tags inside the value work.
  l.setText(std::string(value.c_str()) + l.text.substr(l.pos));
  l.pos = 0;
}

// Handles the tags that follow each other at l.pos and stops at the first character to draw.
// Arguments are split at each slash, so color/1/0/0/1 gives five entries. Handlers may rewrite
// l.text and move l.pos, so the loop tests both afresh each round.
void QelSFontEng::readTags(Layout& l) {
  std::vector<std::string> args;
  // An emoji tag of the bitmap layout names the next glyph: the tags stop.
  while (l.pos < l.text.size() && l.text[l.pos] == '<' && !l.glyphPending && l.pos != l.literalAt) {
    const size_t tagStart = l.pos;
    args.clear();
    std::string cur;
    bool closed = false;
    ++l.pos;
    while (l.pos < l.text.size()) {
      const char c = l.text[l.pos++];
      if (c == '/') {
        args.push_back(cur);
        cur.clear();
      } else if (c == '>') {
        args.push_back(cur);
        closed = true;
        break;
      } else {
        cur += c;
      }
    }
    (void)closed;  // an unclosed tag drops its unfinished argument
    if (args.empty()) continue;
    if (l.bitmap) applyBitmapTag(l, args);
    else applyTag(l, args, tagStart);
  }
}

void QelSFontEng::finishLine(Layout& l, bool last) {
  const float w = l.penX;
  const float lineHeight = static_cast<float>(l.ascent + l.descent) / 64.0f +
                           (last ? 0.0f : l.sprite->style.lineSpacing);
  const float ascent = static_cast<float>(l.ascent) / 64.0f;
  for (size_t i = l.lineStart; i < l.vertices.size(); ++i) {
    l.vertices[i].x -= l.hFactor * w;
    l.vertices[i].y -= ascent;
  }
  auto& boxes = l.sprite->glyphBoxes;
  for (size_t i = l.lineBoxStart; i < boxes.size(); ++i) {
    boxes[i].x -= l.hFactor * w;
    boxes[i].y -= lineHeight;
    boxes[i].height = lineHeight;
  }
  if (w > l.sprite->bounds[2]) l.sprite->bounds[2] = w;
  // The last line leaves the pen alone, since layoutVectorText works out the total height from it.
  if (last) return;
  l.penY -= lineHeight;
  l.penX = 0;
  l.lineStart = l.vertices.size();
  l.lineBoxStart = boxes.size();
  l.ascent = l.list ? l.list->ascent : 0;
  l.descent = l.list ? l.list->descent : 0;
}

// With build zero this only measures: boxes, marks and bounds are filled, but neither the atlas
// nor the sprite's geometry is touched. Lines go down from 0 into negative y.
void QelSFontEng::layoutVectorText(QelTextSprite* sprite, int32_t hAlign, int32_t vAlign, QelString& text,
                                   uint8_t build, const Variables* variables) {
  if (sprite == nullptr) return;
  QelTextSprite::Style& style = sprite->style;
  mSizes.assign(1, style.size);
  mColors.assign(1, style.color);
  mFontNames.assign(1, style.fontName);
  Layout l;
  l.sprite = sprite;
  l.hFactor = qelAlignFactor(hAlign);
  l.vFactor = qelAlignFactor(vAlign);
  l.setText(text.c_str());
  l.build = build;
  l.variables = variables;
  refreshGlyphList(l);
  l.ascent = l.list ? l.list->ascent : 0;
  l.descent = l.list ? l.list->descent : 0;
  l.vertices.reserve(1024);
  l.uses.reserve(256);
  if (sprite->glyphBoxes.capacity() < 256) sprite->glyphBoxes.reserve(256);
  sprite->clearGlyphs();
  // Starts as the keys the sprite holds; keys used again are taken out during the layout, and
  // placeInAtlas releases what remains if the atlas stays the same.
  if (build)
    for (auto& e : sprite->glyphRects) l.previous.insert(e.first);

  auto findGlyph = [&](const std::string& ch, bool picto) -> QelGlyph::DataPtr {
    QelString c(ch);
    for (const QelGlyph::SPtr& face : l.list->faces)
      if (QelGlyph::DataPtr g = face->getGlyphData(c, picto, style.antialias)) return g;
    return nullptr;
  };

  bool heightCut = false;
  while (l.pos < l.text.size()) {
    if (style.tags == 1) readTags(l);
    if (l.pos >= l.text.size()) break;
    if (l.text[l.pos] == '\n') {
      ++l.pos;
      if (l.pos >= l.text.size()) break;
      finishLine(l, false);
      continue;
    }
    bool picto = false;
    const size_t next = l.work.nextChar(static_cast<uint32_t>(l.pos), &picto);
    const std::string ch = l.text.substr(l.pos, (next > l.pos ? next : l.pos + 1) - l.pos);
    l.pos = next > l.pos ? next : l.pos + 1;
    if (l.list == nullptr) return;  // the sprite keeps what it had

    QelGlyph::DataPtr glyph;
    float advance = 0;
    if (ch == "\t") {
      glyph = findGlyph(" ", false);
      // A tab is a space glyph with four times the advance: 320 units of 1/64 give 20 instead of
      // 5.
      if (glyph) advance = 4.0f * static_cast<float>(glyph->advance) / 64.0f;
    } else {
      glyph = findGlyph(ch, picto);
      if (!glyph) glyph = findGlyph("?", false);
      if (glyph) advance = static_cast<float>(glyph->advance) / 64.0f;
    }
    // A character no face can draw, not even as "?", takes no room; giving it
    // a use would make every atlas refuse the text.
    if (!glyph) continue;
    QelString keyText = l.listKey;
    keyText.append("/");
    keyText.append(ch.c_str());
    const uint32_t key = keyText.getHash();
    // One use goes with one box and four vertices; the height cut below and placeInAtlas both
    // index by that ratio.
    l.uses.push_back({key, glyph});
    l.previous.erase(key);

    // Lines break before the character that would pass the wrap width, not at words. A character
    // too wide for an empty line ends the whole layout here, ahead of the atlas and geometry
    // steps.
    if (l.penX + advance > style.wrapWidth) {
      if (l.vertices.size() == l.lineStart) return;
      finishLine(l, false);
    }
    if (l.list->ascent > l.ascent) l.ascent = l.list->ascent;
    if (l.list->descent > l.descent) l.descent = l.list->descent;
    // Drops the whole line, not only this character, once its bottom passes the limit: penY -30
    // with a line of 20 reaches -50, which a limit of 40 cuts. If the line began at vertex 40, 10
    // uses stay.
    if (l.penY - static_cast<float>(l.ascent + l.descent) / 64.0f < -style.heightLimit) {
      l.vertices.resize(l.lineStart);
      l.uses.resize(l.lineStart / 4);
      sprite->glyphBoxes.resize(l.lineBoxStart);
      heightCut = true;
      break;
    }
    const float x0 = static_cast<float>(glyph->bearingX) / 64.0f + l.penX;
    const float y0 = static_cast<float>(glyph->bearingY) / 64.0f + l.penY;
    // The quad covers all but one texel of the cell: a bitmap 10 wide has a cell of 12 and a quad
    // of 11. placeInAtlas spans the same 11 texels, so one texel covers one unit.
    const float x1 = x0 + static_cast<float>(glyph->cellWidth - 1);
    const float y1 = y0 - static_cast<float>(glyph->cellHeight - 1);
    const Color c = picto ? Color{1, 1, 1, 1} : mColors.back();
    for (const auto& p : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}})
      l.vertices.push_back({p.first, p.second, 0, 0, 0, c.r, c.g, c.b, c.a});
    sprite->glyphBoxes.push_back({l.penX, l.penY, advance, 0});
    l.penX += advance;
  }
  (void)heightCut;
  finishLine(l, true);
  // penY is the top of the last line. At -30 with a last line of 20 the text is 50 high; a
  // vertical factor of 0.5 makes the offset -25, which lifts everything by 25 and centres it on 0.
  const float lastHeight = static_cast<float>(l.ascent + l.descent) / 64.0f;
  const float height = -(l.penY - lastHeight);
  const float offset = l.vFactor * (l.penY - lastHeight);
  for (QelTextVertex& v : l.vertices) v.y -= offset;
  for (QelTextSprite::Box& b : sprite->glyphBoxes) b.y -= offset;
  const float widest = sprite->bounds[2];
  sprite->bounds[0] = std::floor(-(l.hFactor * widest));
  sprite->bounds[1] = std::floor(l.vFactor * height);
  sprite->bounds[2] = std::floor(widest);
  sprite->bounds[3] = std::floor(height);
  if (!build) return;
  // A text without glyphs still gets geometry, an empty one that replaces what the sprite drew
  // before.
  if (!l.vertices.empty()) placeInAtlas(l);
  buildGeometry(l);
}

QelTSharedPointer<QelSFontEng::QelFontTexture> QelSFontEng::createFontTexture() {
  QelFontTexture::SPtr atlas(new QelFontTexture());
  mAtlases.push_back(atlas);
  // The stored position lets the atlas be erased from the list directly, and inList tells whether
  // it is still there.
  atlas->listPosition = std::prev(mAtlases.end());
  atlas->inList = true;
  atlas->texture = new QelSGraEng::QelResTexture();
  atlas->textureSet = new QelSGraEng::QelTextureSet();
  atlas->textureSet->setTexture(hashName("diffuse"), atlas->texture.get());
  atlas->packer = new QelRectAllocator(kAtlasSize, kAtlasSize);
  QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdCreateTex(atlas->texture.get(), 1, 0, kAtlasSize, kAtlasSize, 1));
  const int32_t bytes = static_cast<int32_t>(kAtlasSize * kAtlasSize * 4);
  QelSharedBuffer::SPtr clear(new QelSharedBuffer(bytes));
  std::memset(clear->data(), 0, static_cast<size_t>(bytes));
  QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdWriteTex(atlas->texture->handle(), clear.get(), 0, 0, 0,
                                                        static_cast<int32_t>(kAtlasSize),
                                                        static_cast<int32_t>(kAtlasSize)));
  return atlas;
}

void QelSFontEng::placeInAtlas(Layout& l) {
  using Rect = QelRectAllocator::QelRect;
  std::vector<Rect::SPtr> rects;
  std::vector<uint8_t> fresh;
  // Takes every use into one atlas, or none.
  auto tryAtlas = [&](QelFontTexture* atlas) {
    // All or nothing: glyphs the atlas already has are reused, a key repeated in the text is
    // allocated once through given, and one failure drops the rectangles taken so far, which
    // returns their area to the packer. In an empty atlas "aab" takes two rectangles.
    rects.assign(l.uses.size(), nullptr);
    fresh.assign(l.uses.size(), 0);
    std::unordered_map<uint32_t, Rect::SPtr> given;
    for (size_t i = 0; i < l.uses.size(); ++i) {
      const QelGlyphUse& u = l.uses[i];
      if (auto it = atlas->glyphRects.find(u.key); it != atlas->glyphRects.end()) {
        rects[i] = it->second;
      } else if (auto g = given.find(u.key); g != given.end()) {
        rects[i] = g->second;
      } else {
        rects[i] = atlas->packer->allocate(static_cast<uint32_t>(u.glyph->cellWidth),
                                           static_cast<uint32_t>(u.glyph->cellHeight));
        if (!rects[i]) {
          rects.clear();
          return false;
        }
        fresh[i] = 1;
        given[u.key] = rects[i];
      }
    }
    return true;
  };
  QelFontTexture::SPtr chosen;
  for (const QelFontTexture::SPtr& atlas : mAtlases) {
    if (tryAtlas(atlas.get())) {
      chosen = atlas;
      break;
    }
  }
  if (!chosen) {
    QelFontTexture::SPtr made = createFontTexture();
    if (tryAtlas(made.get())) {
      chosen = made;
    } else {
      // A text no fresh atlas can hold would otherwise leave one more empty
      // atlas behind on every layout.
      mAtlases.erase(made->listPosition);
      made->inList = false;
      return;
    }
  }
  QelTextSprite* sprite = l.sprite;
  // rects already holds what the new text needs, so letting go of old glyphs here cannot free a
  // rectangle it uses.
  if (sprite->atlas != chosen) {
    sprite->releaseGlyphs();
  } else {
    for (uint32_t key : l.previous) {
      auto it = sprite->glyphRects.find(key);
      if (it == sprite->glyphRects.end()) continue;
      // A count of two means just the atlas and this sprite hold it; erasing both returns the area
      // to the packer.
      if (it->second->refCount() == 2) chosen->glyphRects.erase(key);
      sprite->glyphRects.erase(it);
    }
  }
  for (size_t i = 0; i < l.uses.size(); ++i) {
    if (!fresh[i]) continue;
    const QelGlyph::QelGlyphData* g = l.uses[i].glyph.get();
    QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdWriteTex(chosen->texture->handle(), g->pixels.get(), 0, rects[i]->x,
                                                          rects[i]->y, g->cellWidth, g->cellHeight));
  }
  constexpr float kInv = 1.0f / static_cast<float>(kAtlasSize);
  for (size_t k = 0; k < l.uses.size(); ++k) {
    chosen->glyphRects[l.uses[k].key] = rects[k];
    sprite->glyphRects[l.uses[k].key] = rects[k];
    const float rx = static_cast<float>(rects[k]->x), ry = static_cast<float>(rects[k]->y);
    const float rw = static_cast<float>(rects[k]->width), rh = static_cast<float>(rects[k]->height);
    const float uv[4][2] = {{rx, ry}, {rx + rw - 1, ry}, {rx, ry + rh - 1}, {rx + rw - 1, ry + rh - 1}};
    for (int c = 0; c < 4; ++c) {
      l.vertices[k * 4 + c].u = uv[c][0] * kInv;
      l.vertices[k * 4 + c].v = uv[c][1] * kInv;
    }
  }
  sprite->atlas = chosen;
  sprite->sprite->setTextureSet(chosen->textureSet.get());
}

// The block is one word, a 24-byte head, n vertices of 36 bytes and six 16-bit indices per quad.
// Two quads make n = 8: 28 + 288 + 24 = 340 bytes. Offsets in the head count from byte 4, so the
// vertices at byte 28 are given as 24 and the indices at byte 316 as 312.
void QelSFontEng::buildGeometry(Layout& l) {
  const uint32_t n = static_cast<uint32_t>(l.vertices.size());
  const uint32_t quads = n / 4;
  const int32_t size = static_cast<int32_t>(4 + 24 + 36 * n + 3 * n);
  QelSharedBuffer::SPtr cells(new QelSharedBuffer(size));
  uint8_t* p = cells->data();
  const uint32_t head[7] = {1, 24, 1, 24, 36 * n + 24, n, n * 6 / 4};
  std::memcpy(p, head, sizeof head);
  if (n > 0) std::memcpy(p + 28, l.vertices.data(), size_t(n) * 36);
  uint8_t* idx = p + 28 + size_t(n) * 36;
  for (uint32_t q = 0; q < quads; ++q) {
    const uint16_t b = static_cast<uint16_t>(q * 4);
    // Corners run top left, top right, bottom left, bottom right, so the two triangles share a
    // diagonal: the second quad gets 4, 5, 6 and 6, 5, 7.
    const uint16_t six[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
    std::memcpy(idx + q * 12, six, sizeof six);
  }
  l.sprite->sprite->setCell(cells.get(), 0);
}

QelSFontEng::QelTextSprite::QelTextSprite() : sprite(new QelSOSprite()) {
  sprite->mPixelSnap = 1;
  style.size = qelDefaultTextSize();
  style.lineSpacing = qelDefaultLineSpacing();
}

QelSFontEng::QelTextSprite::~QelTextSprite() = default;

// Leaves glyphRects and the atlas alone, so the next placement can reuse the glyphs that stay.
void QelSFontEng::QelTextSprite::clearGlyphs() {
  glyphBoxes.clear();
  positionMarks.clear();
  std::memset(bounds, 0, sizeof bounds);
}

void QelSFontEng::QelTextSprite::releaseGlyphs() {
  if (atlas) {
    for (auto& e : glyphRects)
      if (e.second->refCount() == 2) atlas->glyphRects.erase(e.first);
    QelSFontEng* eng = QelSFontEng::getInstance();
    // Two counts, the list's and this sprite's, mean that nothing else holds the atlas. The last
    // atlas in the list stays for later texts.
    if (eng != nullptr && atlas->inList && atlas->refCount() == 2 && eng->mAtlases.size() > 1) {
      eng->mAtlases.erase(atlas->listPosition);
      atlas->inList = false;
    }
  }
  glyphRects.clear();
}
