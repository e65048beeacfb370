/*
 * Turns a literal or a table label into laid-out text and keeps it on screen. Both setters store
 * mText and then go through layout, which picks the font, scales this task's matrix, resolves the
 * tag values and calls the font engine. main does no layout; it links the finished sprite into the
 * scene graph frame by frame. A change of table, size or font therefore shows after the next
 * setText or setTextByLabel.
 */
#include "game/events/cTextSprite.h"

#include <cstdio>
#include <iterator>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/events/cTextRes.h"
#include "game/flow/cApplication.h"

QEL_DEFINE_DTI(cTextSprite, QelTaskNode)

uint32_t textTableHash(const char* fileName) { return fileName ? hashName(extractFileName(fileName).c_str()) : 0; }

cTextSprite::cTextSprite() : mSprite(new QelSFontEng::QelTextSprite()) {
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance())
    if (QelSceneContext* context = scenes->current()) mTextLayer = context->mSceneGraph;
  mSprite->style.tags = 1;
  mSprite->sprite->mParams.mParent = this;
}

cTextSprite::~cTextSprite() {
  // The sprite's parent is this task, so it leaves its pass list before the task is gone.
  if (mSprite) mSprite->sprite->unlink();
}

QelSceneGraph* cTextSprite::textLayer() const { return mTextLayer.get(); }

bool cTextSprite::setTextTable(uint32_t tableHash) {
  if (tableHash == 0) {
    mTableHash = 0;
    mTable.reset();
    return true;
  }
  cTextRes* table = cTextRes::find(tableHash);
  if (!table) return false;
  mTableHash = tableHash;
  mTable = table;
  return true;
}

// Index -1 means no language and gives null without a log line.
const char* cTextSprite::languageCode(int32_t index) {
  const char* code = cApplication::languageCode(index);
  if (!code && index != -1 && !mLoggedLanguage) {
    std::fprintf(stderr, "Text: language index %d is outside the language table; no text is shown\n", index);
    mLoggedLanguage = true;
  }
  return code;
}

int32_t cTextSprite::getFallbackLanguage() {
  const cApplication* app = getCurrentApplication();
  return app ? app->getFallbackLanguage() : 0;
}

// This also changes the table: selectLanguage makes the index current there, for everyone who
// shares the table. A language of -1 goes straight to the fallback, while an index outside the
// language table ends with -1 and tries no fallback. For example, with language 3 missing from the
// table and fallback 1 present, the result is 1.
int32_t cTextSprite::getLangIndex() {
  if (!mTable) return -1;
  const cApplication* app = getCurrentApplication();
  const int32_t language = app ? app->getLanguage() : 0;
  if (language != -1) {
    const char* code = languageCode(language);
    if (!code) return -1;
    if (language == mTable->mCurrentLanguage) return language;
    if (mTable->selectLanguage(language, code)) return language;
  }
  const int32_t fallback = getFallbackLanguage();
  if (fallback == -1) return -1;
  const char* code = languageCode(fallback);
  return code && mTable->selectLanguage(fallback, code) ? fallback : -1;
}

bool cTextSprite::setText(uint32_t hAlign, uint32_t vAlign, const char* text, const FormatArg* begin,
                          const FormatArg* end) {
  mText = text;
  const cApplication* app = getCurrentApplication();
  return layout(hAlign, vAlign, app ? app->getLanguage() : 0, begin, end);
}

bool cTextSprite::setTextByLabel(uint32_t hAlign, uint32_t vAlign, const char* label, const FormatArg* begin,
                                 const FormatArg* end) {
  if (!label || !mTable) return false;
  const int32_t language = getLangIndex();
  // Without a usable language the empty text is still laid out, so the label shown before does not
  // stay on screen.
  mText = language == -1 ? QelString() : mTable->getText(label, cApplication::languageCode(language));
  return layout(hAlign, vAlign, language, begin, end);
}

// The page is this call's own copy, so the caller does not learn which page was found.
QelString cTextSprite::getTextByLabel(const char* label, int32_t page) { return getTextByLabel(label, &page); }

QelString cTextSprite::getTextByLabel(const char* label, int32_t* page) {
  if (!label || !mTable || !page) return QelString();
  const int32_t language = getLangIndex();
  if (language == -1) return QelString();
  return mTable->getPageText(label, cApplication::languageCode(language), *page);
}

bool cTextSprite::layout(uint32_t hAlign, uint32_t vAlign, int32_t language, const FormatArg* begin,
                         const FormatArg* end) {
  // Tested before the style, the scale or the matrix is touched, so a refused call leaves the
  // earlier layout standing.
  if (hAlign > 2 || vAlign > 2) return false;
  QelSFontEng::QelTextSprite& sprite = *mSprite;
  const BitmapFont& bitmap = mFontIndex >= 0 && mFontIndex < static_cast<int32_t>(std::size(kBitmapFonts))
                                 ? kBitmapFonts[mFontIndex]
                                 : kBitmapFonts[0];
  int32_t kind = mFontKind;
  if (kind == kFontByLanguage) {
    const cApplication* app = getCurrentApplication();
    // Languages 0 and 1 follow the application's font choice, or the bitmap font without an
    // application; other indexes, -1 included, take the outline font.
    kind = (language == 0 || language == 1) ? (app ? app->mFontChoice : kFontBitmap) : kFontOutline;
    sprite.style.fontName = kind == kFontBitmap ? bitmap.file : "";
  }
  const float pixelSize = kind == kFontBitmap ? bitmap.pixelSize : kOutlinePixelSize;
  // With mSize 12, bitmap font entry 1 (8 pixels) gives 1.5 and the outline font (64 pixels) gives
  // 0.1875.
  mScale = mSize / pixelSize;
  sprite.style.size = pixelSize;
  // The diagonal alone: the position (and the display sort's depth) stays.
  for (int i : {0, 5, 10}) mLocalMatrix.setElement(i, mScale);

  QelSFontEng::Variables values;
  const char* code = cApplication::languageCode(language);
  for (const FormatArg* a = begin; a && a != end; ++a) {
    if (!a->tag) continue;
    if (a->tableHash == 0) {
      values[hashName(a->tag)] = a->value;
      continue;
    }
    cTextRes* table = cTextRes::find(a->tableHash);
    // The tag gets no entry at all here, rather than an empty one, when its table is not loaded or
    // has no image to search.
    if (!table || !table->image()) continue;
    values[hashName(a->tag)] = table->getText(a->value, code);
  }
  QelSFontEng* fonts = QelSFontEng::getInstance();
  // The result speaks for the arguments alone; without a font engine the scale is set but nothing
  // is laid out.
  if (!fonts) return true;
  const int32_t h = static_cast<int32_t>(hAlign), v = static_cast<int32_t>(vAlign);
  if (kind == kFontOutline)
    fonts->layoutVectorText(&sprite, h, v, mText, 1, &values);
  else if (kind == kFontBitmap)
    fonts->layoutBitmapText(&sprite, h, v, mText, &values);
  return true;
}

bool cTextSprite::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!mTextLayer) QEL_CO_RETURN();
  for (;;) {
    // The weak link is tested again each frame because the graph can go away while this task runs.
    // mPassIndex is also read anew, so a changed layer takes effect at the next link.
    if (QelSceneGraph* graph = mTextLayer.get()) graph->linkToPassList(mSprite->sprite.get(), mPassIndex);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
