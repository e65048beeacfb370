#include "game/menus/cHudTextBase.h"

#include <cmath>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cTextSprite.h"

QEL_DEFINE_DTI(cHudTextBase, cHudWork)

cHudTextBase::cHudTextBase() : cHudTextBase(0, 0, 0, 0) {}
cHudTextBase::cHudTextBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {}

cHudTextBase::~cHudTextBase() { mTextSprite.reset(); }

cHudTextBase::SPtr cHudTextBase::create(const char* tableName, int32_t layer, uint32_t hAlign, uint32_t vAlign) {
  SPtr text(new cHudTextBase);
  text->createTextSprite(tableName, layer, hAlign, vAlign);
  return text;
}

void cHudTextBase::createTextSprite(const char* tableName, int32_t layer, uint32_t hAlign, uint32_t vAlign) {
  mAlignH = hAlign;
  mAlignV = vAlign;
  // The old sprite is a child task too: it leaves the tree at its next
  // update, so it is drawn no more.
  if (mTextSprite) mTextSprite->setKill(true);
  mTextSprite = ::createTextSprite(this, tableName);
  cTextSprite& sprite = *mTextSprite;
  sprite.setText(mAlignH, mAlignV, "");
  for (float& c : sprite.mLocalColor) c = 1.0f;
  sprite.mPassIndex = layer;
  // The diagonal holds the font's scale; only the translation is reset.
  for (int i : {12, 13, 14}) sprite.mLocalMatrix.setElement(i, 0.0f);
}

void cHudTextBase::setText(const char* text) {
  if (!mTextSprite) return;
  if (mTextSprite->table()) mTextSprite->setTextByLabel(mAlignH, mAlignV, text);
  else mTextSprite->setText(mAlignH, mAlignV, text);
}

void cHudTextBase::setLiteralText(const char* text) {
  if (mTextSprite) mTextSprite->setText(mAlignH, mAlignV, text);
}

void cHudTextBase::setLabelText(const char* label) {
  if (mTextSprite) mTextSprite->setTextByLabel(mAlignH, mAlignV, label);
}

bool cHudTextBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudTextBase::coFadeIn(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cHudTextBase::coFadeOut(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  QEL_CO_END();
}

QelString makeTimeText(float frames) {
  // Rounded down; a count that is no number or below zero reads as zero, one
  // past what 64 bits hold as the largest they hold.
  const double whole = std::floor(static_cast<double>(frames));
  int64_t n = 0;
  if (whole >= 9.2e18) n = INT64_MAX;
  else if (whole > 0.0) n = static_cast<int64_t>(whole);
  QelString text;
  text.format("%02lld:%02lld:%02lld", static_cast<long long>(n / 216000), static_cast<long long>((n / 3600) % 60),
              static_cast<long long>((n / 60) % 60));
  return text;
}
