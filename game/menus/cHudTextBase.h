#pragma once
// The HUD element that shows one piece of text: one text sprite, laid out
// with the alignment the element keeps. A text is a label of the linked text
// table in the running language, or a literal string; screens build their
// labels, messages and page texts from it. makeTimeText formats a play time.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

class cTextSprite;

class cHudTextBase : public cHudWork {
  QEL_DECLARE_DTI(cHudTextBase)
 public:
  using SPtr = QelTSharedPointer<cHudTextBase>;
  using WPtr = QelTWeakPointer<cHudTextBase>;

  cHudTextBase();
  cHudTextBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudTextBase() override;

  // An element with its sprite made; the caller attaches it.
  static SPtr create(const char* tableName, int32_t layer, uint32_t hAlign, uint32_t vAlign);
  // Makes the sprite anew (ending an earlier one), linked to the named table
  // when it is loaded, white, empty, at the element's origin on the draw
  // layer.
  void createTextSprite(const char* tableName, int32_t layer, uint32_t hAlign, uint32_t vAlign);
  // A label of the linked table, or, without one, the string itself.
  void setText(const char* text);
  void setLiteralText(const char* text);
  void setLabelText(const char* label);

  // Idles.
  bool coMain(QEL_CO_PARAMS) override;
  // End at once; their end clears the fade flag, so isFading reads true
  // until the element's coroutines have next run.
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  cTextSprite* textSprite() const { return mTextSprite.get(); }

  QelTSharedPointer<cTextSprite> mTextSprite;
  uint32_t mAlignH = 0;
  uint32_t mAlignV = 0;
};

// "hh:mm:ss" of a frame count (60 a second), rounded down first; the hours
// do not wrap and take three digits from 100 on.
QelString makeTimeText(float frames);
