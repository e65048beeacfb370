// Throughput of the JSON decoder and of world-value derivation under a shared parent.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"

namespace {

// Builds the decoder's input in memory; the text grows with the entry count, and 0 entries still
// give a valid document, {"Objects":[]}.
std::string objectFileText(int entries) {
  std::string s = "{\"Objects\":[";
  for (int i = 0; i < entries; ++i) {
    if (i) s += ',';
    s += "{\"IsCreated\":\"true\",\"Class\":\"Leaf\",\"ObjectId\":" + std::to_string(i) +
         ",\"Propertys\":{\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":\"12\"}]},"
         "\"mName\":{\"ArrayNum\":1,\"Value\":[{\"\":\"caf\\u00e9 entry\"}]}}}";
  }
  return s + "]}";
}

void BM_JsonDecode(benchmark::State& state) {
  const std::string text = objectFileText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Declared inside the loop so that each pass decodes into a fresh pointer, not one still
    // holding the previous result.
    QelJSONValue::SPtr root;
    benchmark::DoNotOptimize(QelJSONDecoder::decode(text.c_str(), root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonDecode)->Arg(100)->Arg(2000);

// One drawing frame: every child of a transformed parent derives its world
// matrix and colour; the parent's are derived once.
void BM_WorldValuesUnderOneParent(benchmark::State& state) {
  QelObjParams parent;
  parent.mLocalMatrix.rotateZ(0.3f);
  parent.mLocalMatrix.translate({100, 50, 0});
  parent.mLocalColor[3] = 0.5f;
  // Sized once, before timing, and declared after the parent, so the children that point to it are
  // destroyed first.
  std::vector<QelObjParams> children(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < children.size(); ++i) {
    children[i].mParent = &parent;
    // Each child gets its own offset, child 5 at x = 5, so no two local matrices match.
    children[i].mLocalMatrix.translate({static_cast<float>(i), 0, 0});
  }
  QelFrameState& fs = qelFrameState();
  fs.updatePhase = 0;
  for (auto _ : state) {
    ++fs.frameCounter;
    for (QelObjParams& c : children) {
      benchmark::DoNotOptimize(c.getWorldMatrix());
      benchmark::DoNotOptimize(c.getWorldColor());
    }
  }
  // Counts children only: with Arg(1000), one iteration is 1000 items, each covering a matrix and
  // a colour.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WorldValuesUnderOneParent)->Arg(1000);

}  // namespace
