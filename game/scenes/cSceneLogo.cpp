/*
 * Plays the start-up screens as nested coroutines and then pushes the next scene. sceneMain loads
 * both packages up front, dispLogo sets the background and calls coCompanyDisp once per logo, and
 * coCompanyDisp fades in, holds and removes one picture. Fades go through the scene manager, so
 * without one the logos come and go unfaded and no scene is pushed.
 */
#include "game/scenes/cSceneLogo.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneAppCalls.h"

QEL_DEFINE_SCENE_DTI(cSceneLogo, cScene)

const char* cSceneLogo::firstPackage(int32_t language) { return language == 0 ? "Boot01.osb" : "Boot01_En.osb"; }

void cSceneLogo::setClearColour(float r, float g, float b) {
  // Without a render target there is nothing to clear.
  if (!mRenderTarget) return;
  mRenderTarget->mClearColor[0] = r;
  mRenderTarget->mClearColor[1] = g;
  mRenderTarget->mClearColor[2] = b;
  mRenderTarget->mClearColor[3] = 1.0f;
}

bool cSceneLogo::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLanguage = cSceneAppCalls::language(getApplication());
  updateViewScale();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({firstPackage(mLanguage), kSecondPackage}, Need::kRequired));
  QEL_CO_CALL(dispLogo);
  if (mOwner) mOwner->pushScene("cSceneOPDemo", nullptr, true, false);
  QEL_CO_END();
}

bool cSceneLogo::dispLogo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setClearColour(1.0f, 1.0f, 1.0f);
  QEL_CO_CALL_ARGS(coCompanyDisp, new CompanyArgs(firstPackage(mLanguage), hashName("Boot01"), true, true));
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kWhiteGap));
  QEL_CO_CALL_ARGS(coCompanyDisp, new CompanyArgs(kSecondPackage, hashName("Boot02"), true, false));
  // The fade to black in coCompanyDisp has ended by now, so the white background can turn black
  // unseen; the yield below lets a frame go by before the chain moves on.
  setClearColour(0.0f, 0.0f, 0.0f);
  QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneLogo::coCompanyDisp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelObjSeq::SPtr seq; float hold = 0.0f;);
  QEL_CO_BEGIN_ARGS(CompanyArgs);
  L.seq = createObjSeq(A.package.c_str());
  L.seq->setMagFilter(1);
  L.seq->setMinFilter(1);
  L.seq->playTrack(A.track, "main", true);
  L.hold = kHoldFrames;
  if (mOwner) {
    if (A.whiteIn) mOwner->startFadeInWhite(kFadeFrames);
    else mOwner->startFadeIn(kFadeFrames);
  }
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  // The logo cannot be cut short in its first frames.
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kUncutFrames));
  // A Menu or Decide press is looked at only from here on. With a time step of 1 the hold reaches
  // 0 on the sixtieth pass.
  for (;;) {
    L.hold -= getTimeStep();
    if (isKeyTrigger(kKeyMenu) || isKeyTrigger(kKeyDecide)) L.hold = 0.0f;
    if (L.hold <= 0.0f) break;
    QEL_CO_YIELD();
  }
  if (mOwner) {
    if (A.whiteOut) mOwner->startFadeOutWhite(kFadeFrames);
    else mOwner->startFadeOut(kFadeFrames);
  }
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  // Detached only after the fade out, or the logo would vanish before the screen is covered.
  L.seq->detach();
  QEL_CO_END();
}
