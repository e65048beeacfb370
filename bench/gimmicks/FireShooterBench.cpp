// Frames of a row of 32 burners (gimmick 11) with every flame at its full
// length of eight cells and all its segments, through the program's own
// frame loop, headless and frame-exact: the burners' coroutines, the flames'
// growth and post process, the segments kept in step with their heads and
// the flames' hit rectangles registered with the hit pass, for 600 frames
// from the moment the whole row burns (its burn, shrink, rest and the next
// sweep's growth). The counters give the flames and segments alive on
// average.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/GameBenchEngine.h"
#include "game/gimmicks/cGmkWork11.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int32_t kBurners = 32, kCells = 8;
constexpr int kFramesMeasured = 600;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] { return file("Set11_01.osb", qeldemo::fireShooterPackage()); });
    openScene();
    openStageScroll(qelscroll::writeMap(qelscroll::basicMap(4, 2)));
    if (!mOk) return;
    // Without a player the target reads as the origin: a row this far to
    // its right sees it in its zone B and sweeps from burner 0. All burners
    // ignite at once, and the screen test is skipped.
    const int32_t h = kBurners * 16;
    mRow = place(new cGmkWork11(0, kBurners, kCells, cGmkWork11::kFlagAlwaysOnScreen | cGmkWork11::kFlagAllAtOnce),
                 2);
    mRow->setPosition(float(h), 0.0f, 0.0f);
    // Until every flame has stopped at its full length.
    for (int i = 0; i < 200 && !allStopped(); ++i) frame();
    mOk = allStopped();
  }
  ~Stage() {
    if (mRow) mRow->setKill(true);
    if (mOk) frame();
    closeStageScroll();
  }
  bool allStopped() const {
    for (const auto& b : mRow->mBurners) {
      const cEshGmkWork11Fire* f = b->flame.get();
      if (f == nullptr || !f->mStopped) return false;
    }
    return true;
  }
  void count(int& flames, int& segments) const {
    for (const auto& b : mRow->mBurners)
      if (const cEshGmkWork11Fire* f = b->flame.get()) {
        ++flames;
        segments += f->mPartCount;
      }
  }
  cGmkWork11* mRow = nullptr;
};

void BM_FireShooterRowFullLength(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the row did not reach its full length");
    return;
  }
  int flames = 0, segments = 0;
  int start = 0, startSegments = 0;
  stage.count(start, startSegments);
  for (auto _ : state) {
    for (int i = 0; i < kFramesMeasured; ++i) {
      stage.frame();
      stage.count(flames, segments);
    }
  }
  const double frames = double(state.iterations()) * kFramesMeasured;
  state.counters["flames_at_start"] = start;
  state.counters["segments_at_start"] = startSegments;
  state.counters["live_flames"] = double(flames) / frames;
  state.counters["live_segments"] = double(segments) / frames;
  state.counters["frame_time"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FireShooterRowFullLength)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
