#pragma once
// The bitmap-font resource and its loader. The font keeps the file's leading
// bytes (header, language table and glyph trees, which text layout reads by
// offset) and its page texture under "diffuse". The loader checks every
// record the layout will follow, so lookups on a loaded font stay in range.
#include <cstdint>
#include <string>

#include "engine/graphics/device/QelTextureSet.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelResBMPFont : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResBMPFont>;
  explicit QelResBMPFont(const std::string& name) : QelRes(name) {}
  ~QelResBMPFont() override;

  void setHeader(QelSharedBuffer* header);
  void setTextureSet(QelSGraEng::QelTextureSet* set);
  const QelSharedBuffer::SPtr& header() const { return mHeader; }
  const QelTSharedPointer<QelSGraEng::QelTextureSet>& textureSet() const { return mTextureSet; }

  // The glyph tree of a language (its first record, in the header bytes), or
  // null when the font has no such language or no tree for it.
  const uint8_t* findLanguage(uint32_t codeHash) const;

  // A glyph record; advance and bearings in 26.6 fixed point.
  struct Glyph {
    uint16_t x, y;
    int16_t width, height, advance, bearingX, bearingY;
  };
  // Searches a tree findLanguage gave by the name hash of a glyph's text.
  bool findGlyph(const uint8_t* tree, uint32_t nameHash, Glyph& out) const;
  // Header fields (0 without a header): 26.6 ascent and descent, the page
  // size, the vertical centring correction and the nominal size.
  int32_t ascent() const;
  int32_t descent() const;
  uint32_t pageWidth() const;
  uint32_t pageHeight() const;
  uint8_t centring() const;
  float nominalSize() const;

 private:
  QelSharedBuffer::SPtr mHeader;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextureSet;
};

// Builds the font from the decoded file; false with the reason, leaving the
// font empty, when a record lies outside the kept bytes.
bool qelBuildBMPFont(QelResBMPFont& res, const QelSharedBuffer& file, std::string& reason);

// Always loads "BMPFont12.bfb", whatever name it is given.
class QelResUpdaterLoadBFB : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadBFB>;
  explicit QelResUpdaterLoadBFB(const std::string& ignored = {});
  bool main(QEL_CO_PARAMS) override;
  const QelResBMPFont::SPtr& resource() const { return mRes; }

 private:
  QelResBMPFont::SPtr mRes;
};
