/*
 * Registers itself as the maker of sub-scrolls while it exists, and answers for the stage scroll
 * through the context it was given.
 */
#include "engine/maps/scroll/QelSScrollEng.h"

#include <string>

#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelLoadLog.h"

QelSScrollEng::QelSScrollEng() { QelSubScrollMaker::set(this); }

QelSScrollEng::~QelSScrollEng() {
  // Leaves the registration alone when another maker has replaced this one.
  if (QelSubScrollMaker::get() == this) QelSubScrollMaker::set(nullptr);
}

QelScroll* QelSScrollEng::stageScroll() const { return mContext != nullptr ? mContext->stageScroll() : nullptr; }

QelSubScrollMaker::Made QelSScrollEng::makeSubScroll(QelResScroll& res, QelObjParams* parent, QelSceneGraph* graph) {
  std::string reason;
  QelScroll::SPtr scroll =
      QelScroll::create(res.data().get(), res.textureSet().get(), QelScroll::kObjSeqWindow, 0, 0, reason);
  if (!scroll) {
    // A file that cannot be used is logged, and the caller gets an empty result.
    qelLogLoadFailure(res.name(), kQelPathPlatform, reason);
    return {};
  }
  scroll->mParams.mParent = parent;
  scroll->setSceneGraph(graph);
  // The second member points into the scroll itself, so it is valid only while the scroll lives.
  return {scroll, &scroll->mParams};
}
