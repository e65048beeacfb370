#include "game/events/EvCmdSeqDemo.h"

#include "engine/core/task/QelWorkBase.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/flow/cScene.h"

namespace EvCmdSeq {

cDemo::cDemo() { mPause.state()->mDemo = this; }

cDemo::~cDemo() { mPause.state()->mActive = false; }

cDemo::SPtr cDemo::create() {
  SPtr demo(new cDemo);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (context) {
    if (QelSceneTaskRoot* layer = context->layerTask(1)) layer->addChild(demo.get());
    demo->QelObjParams::mParent = scenes->getLayerParams(0);
  }
  return demo;
}

void cDemo::setScene(cScene* scene) { mScene = scene; }

cScene* cDemo::getScene() const { return static_cast<cScene*>(mScene.get()); }

cEventSequence* cDemo::getEventSequence() const { return mSequence.get(); }

void cDemo::registWork(uint32_t nameHash, QelWorkBase* work) { mWorks[nameHash] = work; }

QelWorkBase* cDemo::findWork(uint32_t nameHash) const {
  auto it = mWorks.find(nameHash);
  return it == mWorks.end() ? nullptr : it->second.get();
}

void cDemo::sendWorkMessage(uint32_t nameHash, int32_t command, uint32_t value) {
  if (cActWork* work = cActWork::dtiCast(findWork(nameHash))) work->onEventCommand(command, value, 0);
}

bool cDemo::isParticipant(const QelWorkBase* work) const {
  for (const auto& [hash, link] : mWorks)
    if (link.get() == work) return true;
  return false;
}

}  // namespace EvCmdSeq
