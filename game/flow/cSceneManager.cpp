/*
 * Keeps a stack of scene records and runs the scenes as child tasks, beside two overlays that
 * cover the screen. Requests by name are turned into a type first and then take the same path as
 * requests by type. Pushing ends or freezes the top scene before the new one is built; popping
 * ends scenes and then wakes or rebuilds the one uncovered. The fades are coroutines that share
 * one overlay, one busy flag and one state, and that state tells a later automatic fade-in how the
 * screen was covered.
 */
#include "game/flow/cSceneManager.h"

#include <cstdio>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/wnd/QelWnd.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/scenes/cSceneTypes.h"

QEL_DEFINE_DTI(cSceneManager, QelTaskNode)

namespace {
void logNotAScene(const char* what, const char* name) {
  std::fprintf(stderr, "Scene request ignored: %s \"%s\" is not a scene class\n", what, name ? name : "(none)");
}

// The scene type of a request, or null after logging why there is none.
const cSceneDTI* sceneTypeOf(const QelDTI* type) {
  const cSceneDTI* scene = cSceneDTI::from(type);
  if (!scene) logNotAScene("type", type ? type->getName() : nullptr);
  return scene;
}

const QelDTI* typeNamed(const char* name) {
  // Built once, on the first lookup by name, and before the registry is searched.
  [[maybe_unused]] static const cSceneTypeTable kGameScenes = gameSceneTypes();
  const QelDTI* type = QelDTI::findByName(name);
  if (!type) logNotAScene("class name", name);
  return type;
}
}  // namespace

cSceneManager::cSceneManager() = default;

cSceneManager::cSceneManager(cApplication* app, QelWnd* window, QelObjParams* drawRoot)
    : mApplication(app), mWindow(window), mDrawRoot(drawRoot) {
  mFadeOverlay = createOverlay();
  mLevelOverlay = createOverlay();
}

cSceneManager::~cSceneManager() {
  mStack.clear();
  mFadeOverlay.reset();
  mLevelOverlay.reset();
}

cApplication* cSceneManager::application() const { return static_cast<cApplication*>(mApplication.get()); }

// Both overlays are made here with the same image, layer and looping track. The sequence is added
// as a child so that it runs with the manager, while the returned pointer lets the fades and main
// reach it.
QelObjSeq::SPtr cSceneManager::createOverlay() {
  QelObjSeq::SPtr seq(new QelObjSeq);
  seq->mParams.mParent = mDrawRoot;
  seq->setWorldRoot(mDrawRoot);
  if (mWindow) seq->setSceneGraph(mWindow->sceneGraph());
  seq->bindObject(hashName("black.osb"));
  seq->setMagFilter(0);
  seq->setMinFilter(0);
  seq->setLayer(kOverlayLayer);
  seq->playTrack(hashName("BlackBg"), "main", true);
  addChild(seq.get());
  return seq;
}

bool cSceneManager::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The scale is written again on each frame, so a change made to either overlay's matrix
    // elsewhere lasts until the next pass at most.
    for (QelObjSeq* overlay : {mFadeOverlay.get(), mLevelOverlay.get()})
      if (overlay) overlay->mParams.mLocalMatrix.setScaling(QelVec3(kOverlayScaleX, kOverlayScaleY, 1.0f));
    if (cApplication* app = application())
      if (mLevelOverlay) mLevelOverlay->mParams.mLocalColor[3] = 1.0f - app->mScaleFactors[4];
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

const QelDTI* cSceneManager::topType() const { return mStack.empty() ? nullptr : mStack.back().type; }

cScene* cSceneManager::topScene() const { return mStack.empty() ? nullptr : mStack.back().scene.get(); }

// The record's link is emptied before the end hook runs, so a hook that asks for the top scene no
// longer gets the one that is ending. The record itself stays; popScene removes it, while a push
// that ends the current scene leaves it for a later rebuild.
void cSceneManager::endScene(Record& record) {
  cScene* scene = record.scene.get();
  record.scene.reset();
  if (!scene) return;
  scene->sceneEnd();
  scene->setKill(true);
  scene->setSuspended(false);
}

void cSceneManager::pushScene(const QelDTI* type, cSceneParams* params, bool endCurrent, bool keepVisible) {
  if (!sceneTypeOf(type)) return;
  const QelDTI* previousType = nullptr;
  cScene* previous = nullptr;
  if (!mStack.empty()) {
    Record& top = mStack.back();
    previousType = top.type;
    // An ended scene is passed on only as a type. A frozen one is also handed to the new scene's
    // constructor as a live pointer, and keepVisible decides whether it is still drawn underneath.
    if (endCurrent) {
      endScene(top);
    } else if (cScene* scene = top.scene.get()) {
      scene->mParams.mVisible = keepVisible ? 1 : 0;
      scene->setSuspended(true);
      previous = scene;
    }
  }
  createScene(type, params, previousType, previous);
}

void cSceneManager::pushScene(const char* name, cSceneParams* params, bool endCurrent, bool keepVisible) {
  if (const QelDTI* type = typeNamed(name)) pushScene(type, params, endCurrent, keepVisible);
}

cScene* cSceneManager::createScene(const QelDTI* type, cSceneParams* params, const QelDTI* previousType,
                                   cScene* previous) {
  const cSceneDTI* sceneType = sceneTypeOf(type);
  if (!sceneType) return nullptr;
  // Given parameters win over the scene class's defaults, and both may be null. The record shares
  // this object, so a scene rebuilt later gets the same parameters, including changes made to them
  // in between.
  cSceneParams::SPtr held(params ? params : sceneType->createDefaultParams());
  cScene::SPtr scene(sceneType->createScene(this, mWindow, held.get(), previous));
  if (!scene) return nullptr;
  scene->mPreviousSceneType = previousType;
  // The record's link to the scene is weak, so being on the stack does not keep a scene alive;
  // adding it as a child below does that. The count moves together with the stack here and in
  // popScene.
  mStack.push_back({sceneType, scene.get(), held});
  ++mCount;
  addChild(scene.get());
  return scene.get();
}

// This only removes the top record. The scene underneath stays frozen or ended until
// resumeTopScene is called, which lets callers pop several records without waking those in
// between.
void cSceneManager::popScene() {
  if (mStack.empty()) return;
  endScene(mStack.back());
  mStack.pop_back();
  --mCount;
}

void cSceneManager::resumeTopScene(const QelDTI* previousType) {
  if (mStack.empty()) return;
  Record& top = mStack.back();
  // A scene that still exists is shown again even if it was hidden when frozen, and previousType
  // is not used for it.
  if (cScene* scene = top.scene.get()) {
    scene->mParams.mVisible = 1;
    scene->setSuspended(false);
    return;
  }
  // The scene was ended, so it is built again into the same record, with the kept parameters and
  // no live previous scene. The stack and its count do not change.
  cScene::SPtr scene(top.type->createScene(this, mWindow, top.params.get(), nullptr));
  if (!scene) return;
  scene->mPreviousSceneType = previousType;
  top.scene = scene.get();
  addChild(scene.get());
}

void cSceneManager::popScenes(int32_t count) {
  if (count <= 0) return;
  // The type is read before popping because the resumed scene should learn which one was on top.
  // With A, B and C stacked and a count of 2, C and B go, and A, if it has to be rebuilt, gets C
  // as its previous type.
  const QelDTI* previousType = topType();
  for (int32_t i = 0; i < count && !mStack.empty(); ++i) popScene();
  resumeTopScene(previousType);
}

void cSceneManager::popSceneTo(const QelDTI* type) {
  const QelDTI* previousType = topType();
  while (!mStack.empty() && mStack.back().type != type) popScene();
  // If the type is already on top, nothing was popped and that scene is simply resumed. If it is
  // nowhere on the stack, all records are gone by now and this does nothing.
  resumeTopScene(previousType);
}

void cSceneManager::changeScene(const QelDTI* type, cSceneParams* params, int32_t count) {
  if (!sceneTypeOf(type)) return;
  const QelDTI* previousType = topType();
  // A count of 1 replaces the top scene. A count of 0 or less pops nothing, and the new scene goes
  // on top of one that is neither ended nor frozen.
  for (int32_t i = 0; i < count && !mStack.empty(); ++i) popScene();
  // Scenes below that still run keep running.
  createScene(type, params, previousType, nullptr);
}

void cSceneManager::changeScene(const char* name, cSceneParams* params, int32_t count) {
  if (const QelDTI* type = typeNamed(name)) changeScene(type, params, count);
}

void cSceneManager::changeSceneOnto(const QelDTI* untilType, const QelDTI* type, cSceneParams* params) {
  if (!sceneTypeOf(type)) return;
  const QelDTI* previousType = topType();
  while (!mStack.empty() && mStack.back().type != untilType) popScene();
  createScene(type, params, previousType, nullptr);
}

// Fades.

void cSceneManager::startFade(Coroutine fade, float frames, int32_t type) {
  // Set before the coroutine starts, so a caller that polls isFading right after the request
  // already sees the fade.
  mFading = true;
  startCoroutine(fade, new FadeArgs(frames, type), 0, true);
}

void cSceneManager::startFadeOut(float frames) { startFade(static_cast<Coroutine>(&cSceneManager::fadeOut), frames); }
void cSceneManager::startFadeIn(float frames) { startFade(static_cast<Coroutine>(&cSceneManager::fadeIn), frames); }
void cSceneManager::startFadeOutWhite(float frames) {
  startFade(static_cast<Coroutine>(&cSceneManager::fadeOutWhite), frames);
}
void cSceneManager::startFadeInWhite(float frames) {
  startFade(static_cast<Coroutine>(&cSceneManager::fadeInWhite), frames);
}
void cSceneManager::startFadeOutType(float frames, int32_t type) {
  startFade(static_cast<Coroutine>(&cSceneManager::fadeOutType), frames, type);
}
void cSceneManager::startFadeInAuto(float frames) {
  startFade(static_cast<Coroutine>(&cSceneManager::fadeInAuto), frames);
}

void cSceneManager::coverWith(float add) {
  if (!mFadeOverlay) return;
  float* c = mFadeOverlay->mParams.mLocalAddColor;
  // The add colour is laid over a black image, so 0 leaves it black and 1 turns it white.
  c[0] = c[1] = c[2] = add;
}

void cSceneManager::setFadeAlpha(float alpha) {
  if (mFadeOverlay) mFadeOverlay->mParams.mLocalColor[3] = alpha;
}

void cSceneManager::hideFadeOverlay() {
  if (mFadeOverlay) mFadeOverlay->mParams.mVisible = 0;
}

// The fades count frames, one per frame whatever the time scale: the
// overlay reaches its end value on the last counted frame and the flag
// drops one frame later.
bool cSceneManager::fadeOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0;);
  QEL_CO_BEGIN_ARGS(FadeArgs);
  mFadeState = A.type == kFadeWhite ? kWhite : kBlack;
  if (mFadeOverlay) mFadeOverlay->mParams.mVisible = 1;
  coverWith(A.type == kFadeWhite ? 1.0f : 0.0f);
  // With 4 frames the alpha steps through 0.25, 0.5, 0.75 and 1.0. The counter lives in the
  // coroutine's locals because it has to survive each yield.
  while (L.c < A.frames) {
    L.c += 1.0f;
    setFadeAlpha(L.c / A.frames);
    QEL_CO_YIELD();
  }
  mFading = false;
  QEL_CO_END();
}

bool cSceneManager::fadeOutWhite(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(FadeArgs);
  // The inner fade sets the state and drops the busy flag, so nothing is left to do after it.
  QEL_CO_CALL_ARGS(fadeOut, new FadeArgs(A.frames, kFadeWhite));
  QEL_CO_END();
}

// A fade-in does not show the overlay: it only uncovers what a fade-out or
// the start left covered. Without a type the colour stays as the last
// fade-out set it.
bool cSceneManager::fadeIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0;);
  QEL_CO_BEGIN_ARGS(FadeArgs);
  mFadeState = kClear;
  if (A.type == kFadeBlack) coverWith(0.0f);
  else if (A.type == kFadeWhite) coverWith(1.0f);
  // With 4 frames the alpha steps through 0.75, 0.5, 0.25 and 0 before the overlay is hidden.
  while (L.c < A.frames) {
    L.c += 1.0f;
    setFadeAlpha(1.0f - L.c / A.frames);
    QEL_CO_YIELD();
  }
  hideFadeOverlay();
  mFading = false;
  QEL_CO_END();
}

bool cSceneManager::fadeInWhite(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(FadeArgs);
  QEL_CO_CALL_ARGS(fadeIn, new FadeArgs(A.frames, kFadeWhite));
  QEL_CO_END();
}

bool cSceneManager::fadeOutType(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0;);
  QEL_CO_BEGIN_ARGS(FadeArgs);
  // This type leaves the overlay alone and only waits out the same number of frames. The state it
  // records makes fadeInAuto wait in the same way instead of uncovering an overlay that was not
  // shown.
  if (A.type == kFadeNone) {
    mFadeState = kCoveredInName;
    while (L.c < A.frames) {
      L.c += 1.0f;
      QEL_CO_YIELD();
    }
    mFading = false;
    QEL_CO_RETURN();
  }
  // Any type other than white or none is treated as black.
  QEL_CO_CALL_ARGS(fadeOut, new FadeArgs(A.frames, A.type == kFadeWhite ? kFadeWhite : kFadeBlack));
  QEL_CO_END();
}

bool cSceneManager::fadeInAuto(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0;);
  QEL_CO_BEGIN_ARGS(FadeArgs);
  // The state has to be tested before it is cleared, since it is the only record of how the screen
  // was covered.
  if (mFadeState == kCoveredInName) {
    mFadeState = kClear;
    while (L.c < A.frames) {
      L.c += 1.0f;
      QEL_CO_YIELD();
    }
    mFading = false;
    QEL_CO_RETURN();
  }
  mFadeState = kClear;
  // The type passed here matches neither black nor white, so fadeIn leaves the add colour alone
  // and a white cover fades out of white.
  QEL_CO_CALL_ARGS(fadeIn, new FadeArgs(A.frames, kKeepColour));
  QEL_CO_END();
}
