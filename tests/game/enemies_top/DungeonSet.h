#pragma once
// The demo dungeon's object sets run as the scene's set layers, one for
// each set that places anything: the first two with the margins of 32 the
// scenes give their first layers, the third with 1024 as the stages do.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/flow/cScene.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/setdata/QelSetDataWriter.h"

// The entries the filter keeps (all without one), kinds likewise.
inline std::vector<QelSetLayer*> startDungeonSetLayers(cScene* scene,
                                                       const std::function<bool(uint32_t kind)>& keep = {}) {
  std::vector<qelsetdata::Set> sets = qeldemo::topStageSets();
  for (qelsetdata::Set& set : sets) {
    std::erase_if(set.kinds, [&](uint32_t kind) { return keep && !keep(kind); });
    std::erase_if(set.entries, [&](const qelsetdata::Entry& e) { return keep && !keep(e.kind); });
  }
  QelSSetEng::getInstance()->registerSetKinds();
  scene->context().mAreaHolder = areaSetData(sets);
  std::vector<QelSetLayer*> layers;
  for (const qelsetdata::Set& set : sets) {
    if (set.entries.empty()) continue;
    const float margin = set.name == "Layer3" ? 1024.0f : 32.0f;
    if (QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(margin, margin, set.name.c_str()))
      layers.push_back(layer);
  }
  return layers;
}

// Every work the layers hold, layer after layer, each in entry order.
inline std::vector<QelWorkBase*> setLayerWorks(const std::vector<QelSetLayer*>& layers) {
  std::vector<QelWorkBase*> out;
  for (QelSetLayer* layer : layers)
    for (const auto& [id, slot] : layer->slots())
      if (slot.work) out.push_back(slot.work.get());
  return out;
}

// Makes each T01 the dungeon's first set places (or the sets given), in
// entry order, as its set kind makes it, and hands it on before making the
// next.
inline void makeDungeonT01s(const std::function<void(cEmWorkT01*)>& each,
                            const std::vector<qelsetdata::Set>& sets = qeldemo::topStageSets()) {
  for (const qelsetdata::Entry& e : sets[0].entries)
    if (e.kind == 0x10101)
      each(static_cast<cEmWorkT01*>(
          cEmWorkT01::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0)));
}
