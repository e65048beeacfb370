#pragma once
// The controller-settings screen: a background, a shaded and framed panel
// with its title, a game-controller picture that lights the input the
// calibration scene asks for, and a help line. The scene runs the
// assignment itself and fades the screen in and out.
#include <cstdint>

#include "game/actor/cHudWork.h"

class cHudTextBase;

class cHudCalibration : public cHudWork {
  QEL_DECLARE_DTI(cHudCalibration)
 public:
  using SPtr = QelTSharedPointer<cHudCalibration>;
  enum Part { kBackground, kShade, kFrame, kTitle, kController, kPartCount };
  static constexpr uint32_t kIndicatorCount = 24;
  static constexpr float kFadeFrames = 26.0f;

  cHudCalibration() : cHudCalibration(0, 0, 0, 0) {}
  cHudCalibration(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudCalibration() override;

  // A screen at the origin on HUD layer 18 of the current scene.
  static SPtr create();

  // Lights the input of the index on the controller picture; an index past
  // the pictured inputs (the scene passes -1) is only kept, and the same
  // index again changes nothing.
  void setIndicator(uint32_t index);
  uint32_t indicator() const { return mIndicator; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  QelObjSeq* part(Part p) const { return mParts[p].get(); }
  cHudTextBase* helpText() const { return mHelp.get(); }

 private:
  struct QelCoArgscoFadeScreen : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeScreen(bool in = true) : in(in) {}
    bool in;
  };
  bool coFadeScreen(QEL_CO_PARAMS);
  void showParts(bool shown);

  QelTSharedPointer<cHudTextBase> mHelp;
  QelTSharedPointer<QelObjSeq> mParts[kPartCount];
  uint32_t mIndicator = 0xFFFFFFFFu;
};
