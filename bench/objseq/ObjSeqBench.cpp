// 200 object sequences of 20 nodes each, every node with linear position,
// rotation and colour keys and a cell, stepped one frame (tree update, key
// evaluation, node transforms, sprite links) and recorded by the sprite
// renderer under the default pass into a fresh command buffer. The device
// does not run: the figure is the player's and the recording's cost on one
// core per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "tools/objseq/QelOsbWriter.h"

namespace {

namespace w = qelosbwriter;
using SG = QelSceneGraph;
constexpr int kSequences = 200, kNodes = 20;

w::Package package() {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xffffffff)});
  p.cells = {w::quadCell(8, 8)};
  w::Track t{"main", 120, {}};
  for (int n = 0; n < kNodes; ++n) {
    w::Node node;
    node.name = "node" + std::to_string(n);
    if (n > 0) node.parent = "node" + std::to_string(n - 1);
    const float k = static_cast<float>(n);
    node.tracks = {{w::kPosX, {{0, w::kLinear, k}, {60, w::kLinear, k + 10}, {120, w::kLinear, k}, {121, w::kStep, 0}}, true, 0},
                   {w::kPosY, {{0, w::kLinear, -k}, {60, w::kLinear, k}, {120, w::kLinear, -k}, {121, w::kStep, 0}}, true, 0},
                   {w::kRotZ, {{0, w::kLinear, 0}, {120, w::kLinear, 6.28f}, {121, w::kStep, 0}}, true, 0},
                   {w::kModA, {{0, w::kLinear, 1}, {60, w::kLinear, 0.5f}, {120, w::kLinear, 1}, {121, w::kStep, 1}}, true, 0},
                   {w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
    t.nodes.push_back(node);
  }
  p.tracks.push_back(t);
  return p;
}

struct Scene {
  QelTask::SPtr tree{new QelTask};
  SG::SPtr graph{new SG()};
  SG::QelSOPassList::SPtr top;
  QelResObjSeq::SPtr res;

  Scene() {
    QelSResPool::create();
    QelSGraEng* g = QelSGraEng::create();
    QelSSceneGraphEng* eng = QelSSceneGraphEng::create();
    g->queue().beginBuffer();
    eng->createDefaultRenderers();
    const w::Bytes bytes = w::writePackage(package());
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    res = new QelResObjSeq("bench.osb");
    std::string reason;
    qelBuildObjSeq(*res, *file, reason);
    for (int i = 0; i < kSequences; ++i) {
      QelObjSeq::SPtr seq(new QelObjSeq);
      seq->setSceneGraph(graph.get());
      seq->bindObject(hashName("bench.osb"));
      seq->playTrack(hashName("main"));
      seq->mParams.mLocalMatrix.translate({static_cast<float>(i % 20) * 20 - 200, static_cast<float>(i / 20) * 20 - 100, 0});
      tree->addChild(seq.get());
    }
    top = eng->defaultRenderingPass()->createPassList(nullptr, nullptr, graph.get());
    g->queue().beginBuffer();
  }
  ~Scene() {
    tree = nullptr;
    top = nullptr;
    graph = nullptr;
    res = nullptr;
    QelSSceneGraphEng::destroy();
    QelSGraEng::destroy();
    QelSResPool::destroy();
  }
  // In the application's order: the update runs in the update phase, the
  // frame counter advances and the draw reads the world values each node
  // derived once for the new frame.
  void frame(bool record) {
    QelFrameState& f = qelFrameState();
    f.updatePhase = 1;
    QelTaskNode::updateTree(tree.get());
    ++f.frameCounter;
    f.updatePhase = 0;
    if (record) {
      QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, top.get());
      QelSGraEng::getInstance()->queue().beginBuffer();
    }
  }
};

// Stepped and recorded.
void BM_ObjSeqFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.frame(true);
  state.counters["nodes"] = kSequences * kNodes;
}
BENCHMARK(BM_ObjSeqFrame)->Unit(benchmark::kMillisecond);

// The player's share alone: stepped, nothing recorded.
void BM_ObjSeqStep(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.frame(false);
  state.counters["nodes"] = kSequences * kNodes;
}
BENCHMARK(BM_ObjSeqStep)->Unit(benchmark::kMillisecond);

}  // namespace
