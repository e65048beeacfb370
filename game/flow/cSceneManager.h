#pragma once
// The task that holds the scenes of one view: a stack of scene records, the
// scenes themselves as its children, and the screen fades. Two full-screen
// black overlays lie above everything: the fade overlay, faded in and out in
// black or white by frame-counted coroutines, and the level overlay, which
// darkens the picture by the application's fifth scale factor.
#include <cstdint>
#include <list>

#include "engine/core/task/QelTask.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cSceneDTI.h"

class QelObjParams;
class QelWnd;
class cApplication;
class cScene;

class cSceneManager : public QelTask {
  QEL_DECLARE_DTI(cSceneManager)
 public:
  using SPtr = QelTSharedPointer<cSceneManager>;

  // How the screen was covered by the last fade-out.
  enum FadeState : int32_t { kClear = 0, kBlack = 1, kWhite = 2, kCoveredInName = 3 };
  // Fade types of startFadeOutType.
  enum FadeType : int32_t { kFadeBlack = 1, kFadeWhite = 2, kFadeNone = 3 };
  static constexpr int32_t kOverlayLayer = 63;
  static constexpr float kOverlayScaleX = 160.25f, kOverlayScaleY = 90.25f;

  // One stack element. An ended scene leaves its record (its scene link
  // empty) as history: returning to it builds the scene again from its type
  // and parameters.
  struct Record {
    const cSceneDTI* type = nullptr;
    QelTWeakPointer<cScene> scene;
    cSceneParams::SPtr params;
  };

  // An empty manager without overlays.
  cSceneManager();
  cSceneManager(cApplication* app, QelWnd* window, QelObjParams* drawRoot);
  ~cSceneManager() override;

  bool main(QEL_CO_PARAMS) override;

  // Every request first checks that the type is a scene type; any other
  // type, or none, is logged and changes nothing, so the running scene is
  // never ended for a scene that cannot be built.
  void pushScene(const QelDTI* type, cSceneParams* params, bool endCurrent, bool keepVisible);
  void changeScene(const QelDTI* type, cSceneParams* params, int32_t count);
  void changeSceneOnto(const QelDTI* untilType, const QelDTI* type, cSceneParams* params);
  // The same, with the type looked up by class name.
  void pushScene(const char* name, cSceneParams* params, bool endCurrent, bool keepVisible);
  void changeScene(const char* name, cSceneParams* params, int32_t count);
  void popScene();
  void popScenes(int32_t count);
  void popSceneTo(const QelDTI* type);
  // Thaws the top scene, or builds it again when it was ended.
  void resumeTopScene(const QelDTI* previousType);
  // Builds the scene, records it on top and adds it as a child, so that it
  // runs from the next pass over the tree. Null when the type is no scene type.
  cScene* createScene(const QelDTI* type, cSceneParams* params, const QelDTI* previousType, cScene* previous);

  // Each sets the fading flag; the fade clears it one frame after its last
  // step. Fades started together run side by side on the same overlay.
  void startFadeOut(float frames);
  void startFadeIn(float frames);
  void startFadeOutWhite(float frames);
  void startFadeInWhite(float frames);
  void startFadeOutType(float frames, int32_t type);
  // Uncovers the screen the way the last fade-out covered it.
  void startFadeInAuto(float frames);

  bool isFading() const { return mFading; }
  int32_t fadeState() const { return mFadeState; }
  cApplication* application() const;
  QelWnd* window() const { return mWindow; }
  QelObjParams* drawRoot() const { return mDrawRoot; }
  QelObjSeq* fadeOverlay() const { return mFadeOverlay.get(); }
  QelObjSeq* levelOverlay() const { return mLevelOverlay.get(); }
  const std::list<Record>& records() const { return mStack; }
  int32_t count() const { return mCount; }
  // The top record's running scene, or null.
  cScene* topScene() const;

  struct FadeArgs : QelCoArgs {
    explicit FadeArgs(float frames, int32_t type = kFadeBlack) : frames(frames), type(type) {}
    float frames;
    int32_t type;
  };
  bool fadeOut(QEL_CO_PARAMS);
  bool fadeOutWhite(QEL_CO_PARAMS);
  bool fadeIn(QEL_CO_PARAMS);
  bool fadeInWhite(QEL_CO_PARAMS);
  bool fadeOutType(QEL_CO_PARAMS);
  bool fadeInAuto(QEL_CO_PARAMS);

 private:
  // A fade-in that keeps the colour the last fade-out set.
  static constexpr int32_t kKeepColour = 0;
  QelObjSeq::SPtr createOverlay();
  void startFade(Coroutine fade, float frames, int32_t type = kFadeBlack);
  // The fade overlay's colour steps.
  void coverWith(float add);
  void setFadeAlpha(float alpha);
  void hideFadeOverlay();
  // Ends a record's scene: its end hook, the end request, not suspended.
  static void endScene(Record& record);
  const QelDTI* topType() const;

  QelTWeakPointer<QelObject> mApplication;
  QelWnd* mWindow = nullptr;
  QelObjParams* mDrawRoot = nullptr;
  std::list<Record> mStack;
  int32_t mCount = 0;
  QelObjSeq::SPtr mFadeOverlay;
  QelObjSeq::SPtr mLevelOverlay;
  bool mFading = false;
  int32_t mFadeState = kBlack;
};
