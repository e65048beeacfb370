#pragma once
// The task that shows one piece of text: a literal string or a label of a
// loaded text table, in the application's language, aligned in its box, with
// named tags replaced by values. It lays the text out into a font-engine
// text sprite whose transform hangs from this task's, so the text follows
// the task, and links that sprite each frame into the current scene's graph
// at its pass index (its draw layer). The size on screen is kept by scaling
// this task's transform: size / the font's pixel size.
#include <cstdint>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/font/QelSFontEng.h"

class QelSceneGraph;
class cTextRes;

// The hash under which a text table's file is pooled: that of the name's
// part after its last '/' or ':'; 0 for null.
uint32_t textTableHash(const char* fileName);

class cTextSprite : public QelTask, public QelObjParams {
  QEL_DECLARE_DTI(cTextSprite)
 public:
  using SPtr = QelTSharedPointer<cTextSprite>;

  enum FontKind : int32_t { kFontByLanguage = -1, kFontBitmap = 0, kFontOutline = 1 };
  static constexpr float kOutlinePixelSize = 64.0f;
  // The bitmap fonts by font index; an index outside the table uses entry 0.
  struct BitmapFont {
    const char* file;
    float pixelSize;
  };
  static constexpr BitmapFont kBitmapFonts[] = {{"BMPFont12.bfb", 12.0f}, {"BMPFont12.bfb", 8.0f}};

  // A named tag's value: the value text itself, or, with a table hash, the
  // text of the label the value names in that table.
  struct FormatArg {
    const char* tag;
    const char* value;
    uint32_t tableHash = 0;
  };

  // Takes a weak link to the current scene context's graph, its text layer.
  cTextSprite();
  ~cTextSprite() override;

  // Links the loaded table filed under the hash (0 unlinks, true). False,
  // changing nothing, when no table is filed under it; a table still being
  // loaded is linked.
  bool setTextTable(uint32_t tableHash);
  // Lays the text out (null gives an empty one) in the application's
  // language. False for an alignment above 2, which changes nothing but the
  // stored text.
  bool setText(uint32_t hAlign, uint32_t vAlign, const char* text, const FormatArg* begin = nullptr,
               const FormatArg* end = nullptr);
  // The label's text in the language getLangIndex chooses (empty when none
  // is usable). False without a label or a linked table.
  bool setTextByLabel(uint32_t hAlign, uint32_t vAlign, const char* label, const FormatArg* begin = nullptr,
                      const FormatArg* end = nullptr);
  // The first page at or after `page` with text in the language; empty
  // without a label, a table or a usable language.
  QelString getTextByLabel(const char* label, int32_t page);
  // The same, with `*page` moved to the page found (to the page count when
  // none is left; unchanged without a label, a table or a language).
  QelString getTextByLabel(const char* label, int32_t* page);
  // The application's language when the table carries it, else the fallback
  // language when the table carries that; -1 when neither (or no table).
  int32_t getLangIndex();
  // The application's fallback language; 0 without an application.
  static int32_t getFallbackLanguage();

  bool main(QEL_CO_PARAMS) override;

  cTextRes* table() const { return mTable.get(); }
  QelSFontEng::QelTextSprite* sprite() const { return mSprite.get(); }
  QelSceneGraph* textLayer() const;

  uint32_t mTableHash = 0;
  // The pass list (draw layer) of the text layer's graph the text is drawn in.
  int32_t mPassIndex = 0;
  QelString mText;
  int32_t mFontIndex = 0;
  float mSize = 12.0f;
  int32_t mFontKind = kFontByLanguage;
  float mScale = 1.0f;
  // Made for a HUD element (through createTextSprite).
  bool mHud = false;

 private:
  bool layout(uint32_t hAlign, uint32_t vAlign, int32_t language, const FormatArg* begin, const FormatArg* end);
  // The code of a language index; null (and one log line per sprite) outside
  // the language table.
  const char* languageCode(int32_t index);

  QelTWeakPointer<QelSceneGraph> mTextLayer;
  QelTSharedPointer<cTextRes> mTable;
  QelSFontEng::QelTextSprite::SPtr mSprite;
  bool mLoggedLanguage = false;
};
