// One frame of a set layer of 5,000 entries while the camera sweeps across
// the area at 4 units a frame: the window moves, works spawn ahead of the
// camera and are ended behind it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

struct BenchWork : QelWorkBase {
  explicit BenchWork(const QelVec3& pos) { mLocalMatrix.setTranslation(pos); }
};
QelWorkBase* makeWork(const QelVec3& pos, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t) {
  return new BenchWork(pos);
}
// The id 0x10001 is the one the entries built below carry, which ties them to makeWork.
const QelSetKindRecord kRecord{0x10001, 6, "", &makeWork, 32.0f};

constexpr int kEntries = 5000;
constexpr float kSpacing = 8.0f;  // an area 40,000 units wide

void BM_SetLayerSweep(benchmark::State& state) {
  QelSSceneContext* scenes = QelSSceneContext::create();
  QelSSetEng* sets = QelSSetEng::create();
  sets->registerSetKinds();
  sets->overrideRecord(&kRecord);
  QelTask::SPtr root(new QelTask());
  QelObjParams camera;
  QelSceneContext ctx;
  ctx.initialize(416, 240, root.get(), nullptr, &camera);
  scenes->setCurrent(&ctx);

  qelsetdata::Set set{"bench", {}, {}};
  // Entries run along x in steps of 8 while y scatters over -200 to 199: entry 11 lies at x 88,
  // and 407 % 400 - 200 puts it at y -193.
  for (int i = 0; i < kEntries; ++i)
    set.entries.push_back({0x10001, i * kSpacing, static_cast<float>((i * 37) % 400) - 200.0f});
  const std::vector<uint8_t> bytes = qelsetdata::writeSetData({set});
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  std::memcpy(buf->data(), bytes.data(), bytes.size());
  ctx.mAreaHolder = new QelResSetData("bench.stb");
  ctx.mAreaHolder->setData(buf);
  QelSetLayer* layer = scenes->addSetLayer(64.0f, 128.0f, "bench");

  float x = 0;
  const float end = kEntries * kSpacing;
  for (auto _ : state) {
    // The matrix takes the negated position, so a growing x carries the view to the right, towards
    // later entries.
    camera.mLocalMatrix.setTranslation({-x, 0, 0});
    // No engine loop runs here, so the frame counter is advanced by hand before each tree update.
    ++qelFrameState().frameCounter;
    QelTaskNode::updateTree(root.get());
    x += 4.0f;
    // x takes the values 0 to 40,000 in steps of 4, so a sweep lasts 10,001 frames before the
    // camera jumps back to the start in one frame.
    if (x > end) x = 0;
  }
  // A snapshot after the last frame, not an average: it depends on where the sweep stopped.
  state.counters["live"] = static_cast<double>(layer->slots().size());
  root->removeAllChildren();
  // ctx is a local of this function, so the pointer to it is cleared before it goes out of scope.
  scenes->setCurrent(nullptr);
  QelSSetEng::destroy();
  QelSSceneContext::destroy();
}
BENCHMARK(BM_SetLayerSweep);

}  // namespace
