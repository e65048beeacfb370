#include "engine/maps/scroll/QelSScrollEng.h"

#include "engine/graphics/scene/QelSceneContext.h"

QelScroll* QelSScrollEng::stageScroll() const { return mContext != nullptr ? mContext->stageScroll() : nullptr; }
