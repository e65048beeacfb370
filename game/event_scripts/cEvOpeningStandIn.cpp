/*
 * Shows a captioned picture for a limited time. The coroutine has the scene load both files,
 * yields until the loads have ended, builds the picture and caption and then counts time. A skip
 * request only sets mSkipped, which the counting loop reads, so a skip during loading takes effect
 * once the loads are done. The end flag goes up after the picture and caption are let go.
 */
#include "game/event_scripts/cEvOpeningStandIn.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cScene.h"
#include "game/scenes/cSceneStandIn.h"

QEL_DEFINE_DTI(cEvOpeningStandIn, cTaskEvent)

bool cEvOpeningStandIn::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A task whose main returns ends; this one waits for its event.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

int32_t cEvOpeningStandIn::startEvent(int32_t, int32_t number) {
  if (number != kOpeningEvent) return kNoSuchEvent;
  startCoroutine(&cEvOpeningStandIn::coOpening, nullptr, kEventPriority);
  return kStarted;
}

bool cEvOpeningStandIn::coOpening(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelCoArgs> load; QelTSharedPointer<QelCoArgs> table; QelObjSeq::SPtr picture;
                cTextSprite::SPtr caption; float shown = 0.0f;);
  QEL_CO_BEGIN();
  // Cleared at each start, or a skip asked for earlier would end this showing at once.
  mSkipped = false;
  // The scene loads the picture and the caption's table in its own threads.
  if (cScene* scene = getScene()) {
    L.load = new cScene::NameListArgs({cSceneStandIn::kPackage});
    L.table = new cScene::NameListArgs({cSceneStandIn::kTextTable});
    scene->startCoroutine(&cScene::loadOSBList, L.load.get(), cScene::kSceneMainPriority + 1);
    scene->startCoroutine(&cScene::loadTB2List, L.table.get(), cScene::kSceneMainPriority + 2);
  }
  while (L.load && (!L.load->isEnd() || !L.table->isEnd()) && getScene()) QEL_CO_YIELD();
  // Looked up again since the scene may have gone during the yields; without one nothing is shown,
  // yet the time still runs and the flag is raised.
  if (cScene* scene = getScene()) {
    L.picture = scene->createObjSeq(cSceneStandIn::kPackage);
    L.picture->playTrack(hashName(kTrack), "main", true);
    L.caption = scene->createTextSprite(cSceneStandIn::kTextTable);
    L.caption->mFontKind = cTextSprite::kFontOutline;
    L.caption->mSize = cSceneStandIn::kCaptionSize;
    L.caption->setTextByLabel(1, 1, kTrack);
  }
  while (L.shown < kShowFrames && !mSkipped) {
    L.shown += getTimeStep();
    QEL_CO_YIELD();
  }
  if (L.picture) L.picture->detach();
  if (L.caption) L.caption->setKill(true);
  setDemoFlag(kEndFlag);
  QEL_CO_END();
}
