#pragma once
// The start-up logos: two packages shown one after the other, each faded in
// from white, held at least 30 frames and at most 60 more (Menu or Decide
// cut the hold), faded out to white (the first) or black (the second); then
// the opening demo.
#include <string>

#include "game/flow/cScene.h"

class cSceneLogo : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneLogo)
 public:
  cSceneLogo(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous), mSceneParams(params) {}

  // The two packages of a language: 0 the Japanese logo, any other the
  // English one; the second is the same for all.
  static const char* firstPackage(int32_t language);
  static constexpr const char* kSecondPackage = "Boot02.osb";
  static constexpr float kFadeFrames = 16.0f;
  static constexpr float kUncutFrames = 30.0f;
  static constexpr float kHoldFrames = 60.0f;
  static constexpr float kWhiteGap = 20.0f;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool dispLogo(QEL_CO_PARAMS);
  struct CompanyArgs : QelCoArgs {
    CompanyArgs(std::string package, uint32_t track, bool whiteIn, bool whiteOut)
        : package(std::move(package)), track(track), whiteIn(whiteIn), whiteOut(whiteOut) {}
    std::string package;
    uint32_t track;
    bool whiteIn, whiteOut;
  };
  bool coCompanyDisp(QEL_CO_PARAMS);

  cSceneParams* mSceneParams;
  int32_t mLanguage = 0;

 private:
  void setClearColour(float r, float g, float b);
};
