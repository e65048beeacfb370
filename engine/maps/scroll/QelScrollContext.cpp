// The scroll context's stage scroll: building it from the area's resources.
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelLoadLog.h"

// The cast is unchecked, so mStageScroll must hold a QelScroll or nothing; when it is empty the
// result is null.
QelScroll* QelScrollContext::stageScroll() const { return static_cast<QelScroll*>(mStageScroll.get()); }

QelScroll* QelScrollContext::createScroll(float depthStep, float depthBase) {
  if (mStageScroll) mStageScroll->detach(true);
  if (!mArea) return nullptr;
  auto* res = dynamic_cast<QelResScroll*>(mArea->mScroll.get());
  // A missing resource and one of another type both arrive here as null from the dynamic_cast.
  if (res == nullptr || !res->data()) {
    mStageScroll.reset();
    return nullptr;
  }
  std::string reason;
  QelScroll::SPtr scroll = QelScroll::create(res->data().get(), res->textureSet().get(), QelScroll::kStageWindow,
                                             depthStep, depthBase, reason);
  // Assigned even when create fails: null then replaces the earlier scroll, so stageScroll()
  // agrees with the value returned here.
  mStageScroll = scroll.get();
  if (!scroll) qelLogLoadFailure(res->name(), kQelPathPlatform, reason);
  else scroll->setClearTexels(res->clearTexels().get());
  return scroll.get();
}
