/*
 * Renders single characters of one FreeType face into padded blocks of blue, green, red and alpha,
 * and keeps them in a least-recently-used cache. A request hashes the character and looks in the
 * cache; on a miss it loads and renders the glyph, copies the bitmap out and stores the entry. The
 * map owns the entries while the recency list holds plain pointers to the same ones, so both must
 * change together.
 */
#include "engine/graphics/font/QelGlyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/core/text/QelUnicode.h"

struct QelGlyph::FaceRec {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

QelGlyph::QelGlyph(float pixelSize, QelSharedBuffer* fontFile) : mFile(fontFile) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return;
  FT_Face face = nullptr;
  // FreeType does not copy these bytes and reads them for as long as the face is open, so mFile
  // has to outlive the face; the destructor drops it last.
  const uint8_t* bytes = mFile ? mFile->data() : nullptr;
  const FT_Long size = mFile ? mFile->size() : 0;
  if (bytes == nullptr || FT_New_Memory_Face(lib, bytes, size, 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return;
  }
  // Character sizes are in 1/64 points, and a zero resolution means 72 dpi, where a point is a
  // pixel: 16.0 becomes 1024.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(static_cast<uint32_t>(pixelSize * 64.0f)), 0, 0);
  mFace = new FaceRec{lib, face};
}

QelGlyph::~QelGlyph() {
  if (mFace) {
    // Closing the library closes the face too.
    FT_Done_FreeType(mFace->library);
    delete mFace;
  }
  mRecency.clear();
  mCache.clear();
  mFile = nullptr;
}

int32_t QelGlyph::ascender() const {
  return mFace ? static_cast<int32_t>(mFace->face->size->metrics.ascender) : 0;
}
int32_t QelGlyph::descender() const {
  return mFace ? static_cast<int32_t>(mFace->face->size->metrics.descender) : 0;
}

QelGlyph::DataPtr QelGlyph::cached(uint32_t key) {
  auto it = mCache.find(key);
  if (it == mCache.end()) return nullptr;
  QelGlyphData* d = it->second.get();
  // Splicing moves the list node without remaking it, so the entry's stored iterator stays valid.
  mRecency.splice(mRecency.begin(), mRecency, d->recency);
  return it->second;
}

void QelGlyph::remember(QelGlyphData* data) {
  DataPtr keep(data);
  // At 1,024 entries the one at the back of the list, unrequested the longest, makes room. A
  // caller still holding its DataPtr keeps the data alive.
  if (mCache.size() >= kCacheSize) {
    QelGlyphData* last = mRecency.back();
    mRecency.pop_back();
    mCache.erase(last->key);
  }
  mRecency.push_front(data);
  data->recency = mRecency.begin();
  mCache[data->key] = keep;
}

QelGlyph::DataPtr QelGlyph::getGlyphData(QelString& character, bool color, uint8_t antialias) {
  const uint32_t key = character.getHash();
  if (DataPtr hit = cached(key)) return hit;
  if (!mFace) return nullptr;
  const char* text = character.c_str();
  std::vector<uint32_t> points(utf8ToUtf32(nullptr, text) / 4);
  utf8ToUtf32(points.data(), text);
  if (points.empty() || points[0] == 0) return nullptr;
  FT_Face face = mFace->face;
  const FT_UInt index = FT_Get_Char_Index(face, points[0]);
  if (index == 0) return nullptr;
  FT_Int32 flags = antialias ? FT_LOAD_FORCE_AUTOHINT : (FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT);
  if (color) flags |= FT_LOAD_COLOR;
  if (FT_Load_Glyph(face, index, flags) != 0) return nullptr;
  FT_GlyphSlot slot = face->glyph;
  // Without antialiasing the bitmap has one bit per pixel, which qelNewGlyphBlock expands. The
  // slot belongs to the face and the next load overwrites it, so the pixels are copied out below.
  if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return nullptr;

  QelGlyphData* d = new QelGlyphData();
  const FT_Bitmap& bm = slot->bitmap;
  d->pixels = qelNewGlyphBlock(bm.buffer, bm.width, bm.rows, bm.pitch, bm.pixel_mode);
  d->cellWidth = static_cast<int32_t>(bm.width) + 2;
  d->cellHeight = static_cast<int32_t>(bm.rows) + 2;
  d->advance = static_cast<int32_t>(slot->metrics.horiAdvance);
  d->height = static_cast<int32_t>(slot->metrics.height);
  d->bearingX = static_cast<int32_t>(slot->metrics.horiBearingX);
  d->bearingY = static_cast<int32_t>(slot->metrics.horiBearingY);
  d->key = key;
  DataPtr out(d);
  remember(d);
  return out;
}

QelSharedBuffer* qelNewGlyphBlock(const uint8_t* bitmap, uint32_t width, uint32_t rows, int32_t pitch, uint8_t mode) {
  // Two extra columns and rows: a 10 x 12 bitmap gets a stride of 48 and a block of 672 bytes.
  const uint32_t stride = (width + 2) * 4;
  auto* block = new QelSharedBuffer(static_cast<int32_t>(stride * (rows + 2)));
  std::memset(block->data(), 0, static_cast<size_t>(block->size()));
  if (bitmap == nullptr) return block;
  const uint32_t step = static_cast<uint32_t>(pitch < 0 ? -pitch : pitch);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap + size_t(y) * step;
    uint8_t* dst = block->data() + size_t(y) * stride;
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* t = dst + x * 4;
      switch (mode) {
        case kQelPixelMono:
          // The leftmost pixel is the top bit: x = 10 tests bit 0x20 of byte 1.
          if (src[x / 8] & (0x80 >> (x % 8))) std::memset(t, 0xff, 4);
          break;
        case kQelPixelGray:
          if (src[x] != 0) {
            t[0] = t[1] = t[2] = 0xff;
            t[3] = src[x];
          }
          break;
        case kQelPixelBgra: std::memcpy(t, src + x * 4, 4); break;
        default: break;
      }
    }
  }
  return block;
}
