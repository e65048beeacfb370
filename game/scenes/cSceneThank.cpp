#include "game/scenes/cSceneThank.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cApplication.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_SCENE_DTI(cSceneThank, cScene)

bool cSceneThank::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kPackage}));
  QEL_CO_CALL(dispThank);
  if (mOwner) {
    const auto& records = mOwner->records();
    const QelDTI* top = records.empty() ? nullptr : records.back().type;
    for (int32_t i = 0; i < kMostRemoved && !mOwner->records().empty(); ++i) mOwner->popScene();
    const QelDTI* title = QelDTI::findByName("cSceneTitle");
    mOwner->createScene(title, nullptr, top, nullptr);
  }
  QEL_CO_END();
}

bool cSceneThank::endKeyPressed() const {
  // An inactive window reports no key.
  cApplication* app = getApplication();
  return app && (app->isKeyTrigger(kKeyStart) || app->isKeyTrigger(kKeyDecide));
}

bool cSceneThank::dispThank(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelObjSeq::SPtr picture;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kWaitFrames));
  playBGM(0.0f, static_cast<int32_t>(kBGM), static_cast<int32_t>(kBGMSub));
  L.picture = createObjSeq(kPackage);
  L.picture->playTrack(hashName("Thank"), "main", true);
  if (mOwner) mOwner->startFadeIn(kFadeFrames);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kWaitFrames));
  while (!endKeyPressed()) QEL_CO_YIELD();
  playSE(kKeySound, kKeySoundWord);
  stopBGM(kFadeFrames);
  if (mOwner) mOwner->startFadeOut(kFadeFrames);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  L.picture->detach();
  L.picture.reset();
  QEL_CO_END();
}
