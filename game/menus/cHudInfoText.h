#pragma once
// The one-line help text of the in-game menu: the scene shows the label of
// the selected entry from "txt_info.tb2". A line that fits in 288 units
// stands still; a longer one waits a second, then scrolls left without end,
// coming back in from the right edge of the view.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHudWork.h"

class QelObjSeq;
class cHudTextBase;

class cHudInfoText : public cHudWork {
  QEL_DECLARE_DTI(cHudInfoText)
 public:
  using SPtr = QelTSharedPointer<cHudInfoText>;
  static constexpr const char* kTextTable = "txt_info.tb2";
  static constexpr int32_t kTextLayer = 29;
  static constexpr float kStartX = -144.0f;
  static constexpr float kFitWidth = 288.0f;
  static constexpr float kLeftEdge = -208.0f;
  static constexpr float kViewWidth = 416.0f;
  static constexpr float kScrollDelay = 60.0f;

  cHudInfoText();
  cHudInfoText(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudInfoText() override;

  // Makes the layout sprite and the text and puts the text at its start.
  void setup();
  // Shows the label from the start and starts the wait before scrolling.
  void show(const char* label);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;
  bool coScroll(QEL_CO_PARAMS);

  cHudTextBase* text() const { return mText.get(); }
  const QelVec3& startPosition() const { return mStart; }
  float width() const { return mWidth; }

 private:
  void scrollStep();

  QelTSharedPointer<QelObjSeq> mLayout;
  QelTSharedPointer<cHudTextBase> mText;
  QelVec3 mStart;
  float mWidth = 0.0f;
};
