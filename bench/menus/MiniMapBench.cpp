// The mini map's per-frame room refresh: a view of a 32 by 32 map, every
// cell a room of kind 0 with its side lines and one icon, half of them
// visited, on two floors, owned, with the floor filter on and the player
// walking from room to room. One iteration is one call of refreshRooms, as
// the map screen makes it once a frame; the goal is under 0.5 ms of one
// core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cMiniMapManager.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/scenes/cResMiniMapData.h"
#include "tools/mapb/QelMapbWriter.h"

namespace {

namespace w = qelosbwriter;
constexpr uint32_t kSide = 32;

w::Node still(const std::string& name, float value = 1) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, 0}, {2, w::kStep, 0}}}, {w::kModR, {{0, w::kStep, value}, {2, w::kStep, value}}}};
  return n;
}

w::Package package(const std::vector<std::string>& tracks) {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xffffffffu)});
  p.cells.push_back(w::quadCell(4, 4));
  for (const std::string& t : tracks) p.tracks.push_back({t, 1, {still(t == "map_disabled" || t == "map_pl" ? "Root" : "n", 0.5f)}});
  return p;
}

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    std::vector<std::string> chips = {"base_0", "map_disabled", "map_pl", "icon_extend"};
    for (const char* t : {"a", "b", "c"})
      for (int s = 0; s < 4; ++s) chips.push_back(std::string("Line_") + t + "_" + std::to_string(s));
    filePackages([&] {
      return file("Sub_MapChip.osb", package(chips)) &&
             file("Sub_Map.osb", package({"Eff_PL", "WarpPoint", "WarpPoint_Base", "NextPoint"}));
    });
    openScene();
    qelmapb::Map m;
    m.width = m.height = kSide;
    for (uint32_t n = 0; n < kSide * kSide; ++n) {
      m.cellWords.push_back(qelmapb::cellWord(0, 1, 2, 3, 0, uint8_t(1 + n % 2)));
      m.cellValues.push_back(0);
    }
    const qelmapb::Bytes bytes = qelmapb::write(m);
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(int32_t(bytes.size())));
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    mMap = new cResMiniMapData(getMapFileName(2));
    mOk = mOk && mMap->setData(buffer);
    for (uint32_t n = 0; n < 1024; n += 2) mVisited[n >> 5] |= 1u << (n & 31);
    mManager = new cMiniMapManager;
    mManager->setMap(getMapFileHash(2), mVisited);
    mView = place(new cHudMiniMapView(0, 0, 0, 0), 18);
    mView->setup(0x1000002, mManager.get(), 0, 0, 29, true);
    for (uint32_t r = 0; r < kSide; ++r)
      for (uint32_t c = 0; c < kSide; ++c) mView->addIcon(mManager.get(), int32_t(c), int32_t(r), 7, 0, 0, 0);
    frame();
  }
  ~Stage() {
    if (mView) mView->detach(true);
    mManager.reset();
    mMap.reset();
  }

  cResMiniMapData::SPtr mMap;
  cMiniMapManager::SPtr mManager;
  cHudMiniMapView* mView = nullptr;
  uint32_t mVisited[32] = {};
};

void BM_RefreshRooms1024(benchmark::State& state) {
  Stage stage;
  if (!stage.ok() || stage.mView->rooms().size() != kSide * kSide) {
    state.SkipWithError("the map or its packages did not build");
    return;
  }
  uint32_t step = 0;
  for (auto _ : state) {
    const float x = 416.0f * float(step % kSide) + 100.0f, y = 240.0f * float((step / kSide) % kSide) + 100.0f;
    stage.mView->setPlayerPos(QelVec3(x, y, 0.0f));
    stage.mView->refreshRooms(stage.mManager.get(), true, true, 0, true);
    ++step;
  }
  state.counters["rooms"] = static_cast<double>(stage.mView->rooms().size());
}
BENCHMARK(BM_RefreshRooms1024)->Unit(benchmark::kMicrosecond);

}  // namespace

