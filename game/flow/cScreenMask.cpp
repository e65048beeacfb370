/*
 * Builds a hidden black sequence stretched over the screen and fades its alpha with two
 * coroutines. A fade-out tints the mask and leaves it shown; a fade-in starts from whatever alpha
 * is set and hides it at the end. Both use the same busy flag and alpha, so they are meant to run
 * one after the other.
 */
#include "game/flow/cScreenMask.h"

#include <algorithm>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"

QEL_DEFINE_DTI(cScreenMask, QelTaskNode)

cScreenMask::cScreenMask(const CreateParams& params) : mMask(new QelObjSeq), mOwner(params.owner) {
  addChild(mMask.get());
  QelObjSeq& seq = *mMask;
  seq.mParams.mVisible = 0;
  seq.setContextWord(params.taskGroup);
  seq.mParams.mParent = params.parent;
  // The scene graph and view root come from the scene context current at construction; without one
  // they are left unset.
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) {
    if (QelSceneContext* context = scenes->current()) {
      seq.setSceneGraph(context->mSceneGraph);
      seq.setWorldRoot(context->mViewParams);
    }
  }
  seq.bindObject(hashName("black.osb"));
  seq.setMagFilter(0);
  seq.setMinFilter(0);
  seq.setLayer(params.layer);
  seq.playTrack(hashName("BlackBg"), "main", true);
  seq.mParams.mLocalMatrix.setScaling(QelVec3(kScaleX, kScaleY, 1.0f));
  // A higher layer gets a smaller depth: layer 10 lies at about 354.8.
  seq.mParams.mLocalMatrix.translate(
      QelVec3(0.0f, 0.0f, 1000.0f - static_cast<float>(params.layer) * kLayerDepth));
}

cScreenMask::cScreenMask() : cScreenMask(CreateParams()) {}

cScreenMask::~cScreenMask() = default;

void cScreenMask::startFadeOut(float frames, float red, float green, float blue, float alpha) {
  mFading = true;
  startCoroutine(&cScreenMask::coFadeOut, new FadeOutArgs(frames, red, green, blue, alpha), 0, true);
}

void cScreenMask::startFadeIn(float frames) {
  mFading = true;
  startCoroutine(&cScreenMask::coFadeIn, new FadeInArgs(frames), 0, true);
}

void cScreenMask::setDrawPriority(int32_t value) {
  QelObjSeq::QelNode* root = mMask->findNode(hashName("Root"));
  if (root && root->mSprite) root->mSprite->mDrawPriority = value;
}

void cScreenMask::setAlpha(float alpha) { mMask->mParams.mLocalColor[3] = alpha; }

bool cScreenMask::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0;);
  QEL_CO_BEGIN_ARGS(FadeOutArgs);
  mMask->mParams.mVisible = 1;
  mMask->mParams.mLocalAddColor[0] = A.red;
  mMask->mParams.mLocalAddColor[1] = A.green;
  mMask->mParams.mLocalAddColor[2] = A.blue;
  while (A.frames > L.c) {
    L.c += qelFrameStep();
    // The frame step can overshoot the length, hence the clamp. With 10 frames, steps of 3 and a
    // target of 0.5, the alpha goes 0.15, 0.3, 0.45 and then 0.5.
    setAlpha(std::min(L.c / A.frames, 1.0f) * A.alpha);
    QEL_CO_YIELD();
  }
  // This also sets the target when the length is 0 and the loop never runs.
  setAlpha(A.alpha);
  mFading = false;
  QEL_CO_END();
}

bool cScreenMask::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float c = 0; float from = 0;);
  QEL_CO_BEGIN_ARGS(FadeInArgs);
  // Taken once at the start, because the loop overwrites the alpha it scales from; a mask at 0.5
  // falls from 0.5 without jumping to full first.
  L.from = mMask->mParams.mLocalColor[3];
  while (A.frames > L.c) {
    L.c += qelFrameStep();
    setAlpha(std::max(1.0f - L.c / A.frames, 0.0f) * L.from);
    QEL_CO_YIELD();
  }
  setAlpha(0.0f);
  mMask->mParams.mVisible = 0;
  mFading = false;
  QEL_CO_END();
}
