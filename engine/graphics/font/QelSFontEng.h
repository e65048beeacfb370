#pragma once
// The font engine: lays a text with inline tags out into quads of glyphs
// rendered by FreeType and kept in shared 2048 x 2048 atlases, drawn through
// a text sprite's sprite object. Coordinates are pixels, x right, y up; the
// text starts at (0, 0), the top left of its first line.
#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelGlyph.h"
#include "engine/graphics/font/QelRectAllocator.h"
#include "engine/graphics/scene/QelSOSprite.h"

class QelSFontEng : public QelTSingleton<QelSFontEng> {
 public:
  class QelGlyphList;
  class QelFontTexture;
  class QelTextSprite;
  using Variables = std::map<uint32_t, QelString>;
  struct Color { float r, g, b, a; };

  static constexpr uint32_t kAtlasSize = 2048;

  // Makes the face of the system font at a size in place of the font files
  // (test glyph sources); null restores the files.
  using FaceSource = QelGlyph* (*)(float size, void* user);

  QelSFontEng();
  ~QelSFontEng() override;

  // The glyph list of the current font name and size, or null; writes its key.
  QelGlyphList* getGlyphList(QelString& key);
  // Alignment codes 0 left/top, 1 centre, 2 right/bottom. With `build` 0 the
  // call only measures.
  void layoutVectorText(QelTextSprite* sprite, int32_t hAlign, int32_t vAlign, QelString& text, uint8_t build,
                        const Variables* variables = nullptr);
  // Lays the text out with the bitmap font named by the style's font name,
  // in the glyph tree of the engine's language, on whole pixels; every
  // colour run becomes a batch of its own. Always builds. Nothing happens
  // when the font is not loaded or has no glyphs for the language.
  void layoutBitmapText(QelTextSprite* sprite, int32_t hAlign, int32_t vAlign, QelString& text,
                        const Variables* variables = nullptr);
  QelTSharedPointer<QelFontTexture> createFontTexture();

  void setFaceSource(FaceSource source, void* user) { mFaceSource = source; mFaceUser = user; }
  // Font files that opened for reading but that FreeType could not open.
  const std::vector<std::string>& failedFontFiles() const { return mFailedFonts; }
  // The folder the system font is searched in.
  static std::string systemFontsFolder();

  const std::list<QelTSharedPointer<QelFontTexture>>& atlases() const { return mAtlases; }
  std::list<QelTSharedPointer<QelFontTexture>>& atlasList() { return mAtlases; }

  // A glyph name (by hash) that is drawn with another glyph instead.
  void setGlyphAlias(uint32_t nameHash, const char* drawnAs) { mEmojiAliases[nameHash] = drawnAs; }

  QelString mLanguage = "ja";
  std::unordered_map<uint32_t, Color> mColorNames;

 private:
  struct Layout;
  QelSharedBuffer* systemFontFile(float size);
  void readTags(Layout& l);
  void applyTag(Layout& l, std::vector<std::string>& args, size_t tagStart);
  void applyBitmapTag(Layout& l, std::vector<std::string>& args);
  void expandVariable(Layout& l, const std::string& name);
  void finishBitmapLine(Layout& l, float lineHeight, bool movePen);
  void refreshGlyphList(Layout& l);
  void finishLine(Layout& l, bool last);
  void placeInAtlas(Layout& l);
  void buildGeometry(Layout& l);

  std::vector<float> mSizes;
  std::vector<Color> mColors;
  std::vector<QelString> mFontNames;
  std::list<QelTSharedPointer<QelFontTexture>> mAtlases;
  std::unordered_map<uint32_t, QelSharedBuffer::SPtr> mFontFiles;
  std::unordered_map<uint32_t, QelTSharedPointer<QelGlyphList>> mGlyphLists;
  std::unordered_map<uint32_t, QelString> mEmojiAliases;
  struct Emoji { QelString fontName; uint16_t code; };
  std::unordered_map<uint32_t, Emoji> mEmoji;
  std::vector<std::string> mFailedFonts;
  FaceSource mFaceSource = nullptr;
  void* mFaceUser = nullptr;
};

class QelSFontEng::QelGlyphList : public QelTSharedInstance<QelSFontEng::QelGlyphList> {
 public:
  // Appends a face and widens the list's ascent and descent to it.
  void addGlyph(QelGlyph* face);
  std::vector<QelGlyph::SPtr> faces;
  int32_t ascent = 0, descent = 0;  // 26.6, both positive
};

class QelSFontEng::QelFontTexture : public QelTSharedInstance<QelSFontEng::QelFontTexture> {
 public:
  using SPtr = QelTSharedPointer<QelFontTexture>;
  std::unordered_map<uint32_t, QelRectAllocator::QelRect::SPtr> glyphRects;
  QelRectAllocator::SPtr packer;
  QelTSharedPointer<QelSGraEng::QelResTexture> texture;
  QelTSharedPointer<QelSGraEng::QelTextureSet> textureSet;
  std::list<SPtr>::iterator listPosition;
  bool inList = false;
};

class QelSFontEng::QelTextSprite : public QelTSharedInstance<QelSFontEng::QelTextSprite> {
 public:
  using SPtr = QelTSharedPointer<QelTextSprite>;
  struct Style {
    float size;
    Color color{1, 1, 1, 1};
    QelString fontName;
    uint8_t tags = 0;
    uint8_t antialias = 1;
    float wrapWidth = FLT_MAX;
    float heightLimit = FLT_MAX;
    float lineSpacing;
  };
  struct Box { float x, y, width, height; };
  struct Mark { float x, y, z; };

  QelTextSprite();
  ~QelTextSprite() override;

  void clearGlyphs();
  // Gives back the rectangles only this sprite still uses and drops its
  // atlas from the engine's list when nothing else holds it (the last atlas
  // always stays).
  void releaseGlyphs();

  QelTSharedPointer<QelFontTexture> atlas;
  std::unordered_map<uint32_t, QelRectAllocator::QelRect::SPtr> glyphRects;
  QelSOSprite::SPtr sprite;
  float bounds[4] = {0, 0, 0, 0};  // left, top, width, height
  std::vector<Box> glyphBoxes;
  Style style;
  std::map<uint32_t, Mark> positionMarks;
};

// Process-wide defaults the text sprite style starts from.
float& qelDefaultTextSize();
float& qelDefaultLineSpacing();
