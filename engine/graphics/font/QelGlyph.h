#pragma once
// One font face at one pixel size, opened with FreeType from a font file held
// in memory, with a cache of the last 1,024 characters it rendered.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelString;

class QelGlyph : public QelTSharedInstance<QelGlyph> {
 public:
  using SPtr = QelTSharedPointer<QelGlyph>;
  class QelGlyphData;
  using DataPtr = QelTSharedPointer<QelGlyphData>;

  static constexpr size_t kCacheSize = 1024;

  // Opens face 0 of the file. A file FreeType cannot open leaves the face
  // closed (isOpen false): it yields no glyphs and a zero ascent and descent.
  QelGlyph(float pixelSize, QelSharedBuffer* fontFile);
  ~QelGlyph() override;

  bool isOpen() const { return mFace != nullptr; }

  // The rendering of one UTF-8 character, or null when the face lacks it or
  // FreeType fails. The first request decides how a character is rendered;
  // the flags are not part of the cache key.
  virtual DataPtr getGlyphData(QelString& character, bool color, uint8_t antialias);
  // The face's scaled ascender and descender (26.6, descender negative).
  virtual int32_t ascender() const;
  virtual int32_t descender() const;

  size_t cacheCount() const { return mCache.size(); }

  float mAscentFactor = 1.0f;
  float mDescentFactor = 1.0f;

 protected:
  // A face with no font file behind it (glyph sources made in code).
  QelGlyph() = default;
  // The cached entry of a key moved to the front, or null.
  DataPtr cached(uint32_t key);
  // Makes room and puts a new entry at the front.
  void remember(QelGlyphData* data);

 private:
  struct FaceRec;
  QelSharedBuffer::SPtr mFile;
  FaceRec* mFace = nullptr;
  std::unordered_map<uint32_t, DataPtr> mCache;
  // Most recently requested first.
  std::list<QelGlyphData*> mRecency;
};

class QelGlyph::QelGlyphData : public QelTSharedInstance<QelGlyph::QelGlyphData> {
 public:
  // (bitmap width + 2) x (bitmap rows + 2) texels, blue, green, red, alpha.
  QelSharedBuffer::SPtr pixels;
  int32_t cellWidth = 2, cellHeight = 2;
  // 26.6 fixed point.
  int32_t advance = 0, height = 0, bearingX = 0, bearingY = 0;
  uint32_t key = 0;
  std::list<QelGlyphData*>::iterator recency;
};

// FreeType's pixel modes that glyph blocks are made from.
enum : uint8_t { kQelPixelMono = 1, kQelPixelGray = 2, kQelPixelBgra = 7 };

// The pixel block of a bitmap: its texels at the top left of a zero-filled
// (width + 2) x (rows + 2) block, so neighbouring glyphs in an atlas keep two
// empty texels between them. Modes other than the three above stay clear.
QelSharedBuffer* qelNewGlyphBlock(const uint8_t* bitmap, uint32_t width, uint32_t rows, int32_t pitch, uint8_t mode);
