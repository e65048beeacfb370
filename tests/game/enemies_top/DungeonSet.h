#pragma once
// The demo dungeon's object set run as the scene's first set layer, with
// the spawn margins the stage scenes give it, as the stage does when it
// starts the map.
#include <cstring>
#include <functional>
#include <vector>

#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/flow/cScene.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/setdata/QelSetDataWriter.h"

// The entries the filter keeps (all without one), kinds likewise.
inline QelSetLayer* startDungeonSetLayer(cScene* scene, const std::function<bool(uint32_t kind)>& keep = {}) {
  const qelsetdata::Set set = qeldemo::topStageSets()[0];
  qelsetdata::Set kept{set.name, {}, {}};
  for (uint32_t kind : set.kinds)
    if (!keep || keep(kind)) kept.kinds.push_back(kind);
  for (const qelsetdata::Entry& e : set.entries)
    if (!keep || keep(e.kind)) kept.entries.push_back(e);
  QelSSetEng::getInstance()->registerSetKinds();
  const std::vector<uint8_t> bytes = qelsetdata::writeSetData({kept});
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  std::memcpy(buf->data(), bytes.data(), bytes.size());
  scene->context().mAreaHolder = new QelResSetData("area.stb");
  scene->context().mAreaHolder->setData(buf);
  return QelSSceneContext::getInstance()->addSetLayer(32.0f, 32.0f, kept.name.c_str());
}
