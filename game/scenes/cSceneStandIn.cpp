/*
 * Shows one picture and a caption in place of a full scene, then takes the scene off the manager's
 * stack. sceneMain fixes the order: load, picture, fade in, coStandIn, fade out, coLeave. A
 * derived scene changes its behaviour by overriding a step; the base coStandIn ends at once, while
 * the menu variant waits for a key.
 */
#include "game/scenes/cSceneStandIn.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneAppCalls.h"

QEL_DEFINE_SCENE_DTI(cSceneHowToPlay, cScene)
QEL_DEFINE_SCENE_DTI(cSceneExtra, cScene)

bool cSceneStandIn::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The caption comes in its own thread, so the scene's steps keep their frames.
  startCoroutine(&cSceneStandIn::coCaption, nullptr, kSceneMainPriority + 1);
  QEL_CO_CALL(coSceneLoad);
  mPicture = createObjSeq(kPackage);
  // The track is looked up by the hash of the scene's DTI name, and coCaption uses the same name
  // as its text label, so renaming a scene class means renaming both.
  mPicture->playTrack(hashName(getDTI()->getName()), "main", true);
  // Fades of one frame: the screen changes without a visible fade.
  if (mOwner) mOwner->startFadeIn(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_CALL(coStandIn);
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_CALL(coLeave);
  QEL_CO_END();
}

bool cSceneStandIn::coCaption(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({kTextTable}));
  // The table has to be loaded before the caption can look up its label.
  mCaption = createTextSprite(kTextTable);
  mCaption->mFontKind = cTextSprite::kFontOutline;
  mCaption->mSize = kCaptionSize;
  mCaption->setTextByLabel(1, 1, getDTI()->getName());
  QEL_CO_END();
}

bool cSceneStandIn::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kPackage}));
  QEL_CO_END();
}

bool cSceneStandIn::coStandIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneStandIn::coLeave(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The record below is resumed, or built again when it was ended.
  if (mOwner) mOwner->popScenes(1);
  QEL_CO_END();
}

// Holds the picture until the cancel key is pressed; sceneMain then goes on to the fade-out.
bool cSceneMenuStandIn::coStandIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isKeyTrigger(kKeyCancel)) QEL_CO_YIELD();
  QEL_CO_END();
}
