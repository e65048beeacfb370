// Set data the game's loader accepts, played by set layers as a stage plays
// its area's sets: each layer loads the resource lists its kinds name, then
// spawns and despawns works by the entries' places while the camera sweeps
// the sets from far left to far right and back and jumps past both ends.
// Every work a layer holds was made for an entry of its set, by the entry's
// kind.
//
// Layers are asked for the sets named "main", "sub", "Layer1" and "Layer2"
// (the seeds use them); the kinds are the target's own.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelSSetEng.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct PlacedWork : QelWorkBase {
  PlacedWork(const QelVec3& pos, uint32_t kind) : kind(kind) { mLocalMatrix.setTranslation(pos); }
  void applySetParams(const QelSetPlacement& p) override { placement = p; }
  bool canDespawn() override { return true; }
  uint32_t kind;
  QelSetPlacement placement{};
};

QelWorkBase* makePlaced(const QelVec3& pos, uint32_t kind, uint8_t, int32_t, int32_t, int32_t, uint32_t) {
  return new PlacedWork(pos, kind);
}
// Kind 0x10004 makes nothing: a factory may refuse an entry.
QelWorkBase* makeNothing(const QelVec3&, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t) { return nullptr; }

const QelSetKindRecord kRecords[] = {
    {0x10001, 6, "", &makePlaced, 512.0f},
    {0x10002, 7, "a.osb|b.ssbpi|c.txt", &makePlaced, 16.0f},
    {0x10003, 31, "a.osb", &makePlaced, 0.0f},
    {0x10004, 0, "", &makeNothing, 64.0f},
};

QelRes::SPtr loadReady(const std::string& name, QelSetLayer::ResourceKind) {
  QelRes::SPtr res(new QelRes(name));
  res->setReady(true);
  return res;
}

struct Stage {
  Stage() {
    scenes = QelSSceneContext::create();
    sets = QelSSetEng::create();
    sets->registerSetKinds();
    for (const QelSetKindRecord& r : kRecords) sets->overrideRecord(&r);
    QelSetLayer::setResourceLoader(&loadReady);
  }
  QelSSceneContext* scenes;
  QelSSetEng* sets;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string reason;
  if (!QelResSetData::validate(data, size, reason)) return 0;
  static Stage* stage = new Stage;
  QelTask::SPtr root(new QelTask);
  QelObjParams camera;
  QelSceneContext ctx;
  ctx.initialize(400, 240, root.get(), nullptr, &camera);
  stage->scenes->setCurrent(&ctx);
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size > 0) std::memcpy(buf->data(), data, size);
  ctx.mAreaHolder = new QelResSetData("fuzz.stb");
  ctx.mAreaHolder->setData(buf);
  const QelResSetData& res = *ctx.mAreaHolder;

  std::vector<std::pair<QelSetLayer*, QelSetRecord>> layers;
  for (const char* name : {"main", "sub", "Layer1", "Layer2"}) {
    QelSetLayer* layer = stage->scenes->addSetLayer(32.0f, 64.0f, name);
    const int32_t found = res.findSet(hashName(name));
    check((layer != nullptr) == (found >= 0));
    if (layer) layers.push_back({layer, res.set(found)});
  }
  // The camera's path: the sets' own span, swept in steps of a screen, and
  // points far beyond it.
  float low = 0, high = 0;
  for (int32_t s = 0; s < res.setCount() && s < 64; ++s) {
    const QelSetRecord set = res.set(s);
    for (uint32_t i = 0; i < set.entryCount; ++i) {
      const float x = res.entry(set, i).x;
      if (!std::isfinite(x)) continue;
      low = std::fmin(low, x);
      high = std::fmax(high, x);
    }
  }
  std::vector<float> path = {0.0f};
  const float step = std::fmax(400.0f, (high - low) / 64.0f);
  for (float x = low - 400.0f; x <= high + 400.0f && path.size() < 80; x += step) path.push_back(x);
  for (size_t i = path.size(); i-- > 1;) path.push_back(path[i]);
  path.push_back(3e30f);
  path.push_back(-3e30f);
  for (float x : path) {
    camera.mLocalMatrix.setTranslation({-x, -60.0f, 0});
    ++qelFrameState().frameCounter;
    QelTaskNode::updateTree(root.get());
    for (const auto& [layer, set] : layers) {
      for (const auto& [index, slot] : layer->slots()) {
        check(index >= 0 && static_cast<uint32_t>(index) < set.entryCount);
        if (auto* work = dynamic_cast<PlacedWork*>(slot.work.get())) {
          check(work->kind == res.entry(set, static_cast<uint32_t>(index)).kind);
        }
      }
    }
  }
  root->removeAllChildren();
  stage->scenes->setCurrent(nullptr);
  return 0;
}
