// The stage loads of the road on the demo data, over the program's own frame
// loop, headless on the software device with the pixel work skipped. The
// program is booted once per mode, a new game played to its first stage
// (title, Game Start, the first slot, yes, the descent), and from then on
// each measured load leaves the running stage for the area as a door does:
// the stage's scene context is reset and the scene manager changes the top
// scene to a stage of that area, entered at its start marker. A load runs
// from that request, whose first frame opens the first files, to the first
// frame the new stage runs (its layers loaded, its events booted). Between
// two loads of the same area the program goes to another area untimed, so
// every measured load comes from a different stage, as on the road.
//
// BM_StageLoad is frame-exact: its frames are the pacing the loaders give,
// the same on any machine, and the time is the processor time of the whole
// process (the reader threads and workers counted) per load. BM_StageLoadPaced
// runs at the program's own 60 frames a second with the reads finishing when
// they finish: its frames count what the wait takes in real play, and the
// time is the wall time per load.
//
// Counters: frames per load; cpu_ms, the process's processor time, and
// main_cpu_ms, the main thread's; wall_ms; cpu_per_frame_ms, the process's
// processor time per frame of the wait; files, the loaders that read a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "bench/BenchCpuTime.h"
#include "bench/BenchScenes.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneStage.h"
#include "game/setup/cGameHooks.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "port/input/QelPortKeys.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

cSceneManager* sceneManager() {
  cApplication* app = getCurrentApplication();
  return app != nullptr ? app->getSceneManager() : nullptr;
}

std::string topScene() { return benchTopScene(); }

cSceneStage* topStage() {
  cSceneManager* m = sceneManager();
  return m != nullptr ? cSceneStage::dtiCast(m->topScene()) : nullptr;
}

// The loaders under the root task, each reading a file. A loader that ends
// may leave its address to the next one in the same frame: the name tells
// them apart.
using Loaders = std::set<std::pair<const void*, std::string>>;
Loaders loadersRunning() {
  Loaders out;
  if (QelTaskNode* root = QelResUpdater::rootTask())
    for (const auto& child : root->getChildren())
      if (auto* loader = dynamic_cast<QelResUpdater*>(child.get())) out.insert({loader, loader->name()});
  return out;
}

// One pass of the loop; in frame-exact mode always a frame. The frames that
// ran are counted by the frame counter.
bool step() { return engineLoopPass(engineLoopTimer()); }

bool stepFrame() {
  const uint32_t before = qelFrameCounter();
  while (qelFrameCounter() == before)
    if (!step()) return false;
  return true;
}

bool runUntil(const std::string& scene, int maxFrames) { return benchRunUntil(scene, maxFrames, &stepFrame); }

void tap(int32_t key) { benchTap(key, &stepFrame); }

bool stageRunning(const cSceneStage* was) {
  cSceneStage* stage = topStage();
  return stage != nullptr && stage != was && stage->mRunning;
}

constexpr uint32_t kCalibratedSetting = 10;  // settings byte: the pads were calibrated

// The booted program of one mode.
class Program {
 public:
  explicit Program(bool frameExact) : mFrameExact(frameExact) {
    mDir = fs::temp_directory_path() / ("qel-stage-load-" + std::to_string(getpid()));
    if (!qeldemo::writeDemoData(mDir.string(), &mError)) return;
    setenv("XDG_CONFIG_HOME", (mDir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (mDir / "data").c_str(), 1);
    {
      cDataManager image;
      qelsave::buildDefaultImage(image);
      qelsave::setSetting(image, kCalibratedSetting, 1);
      std::error_code ec;
      fs::create_directories(qelWritableDataFolder(), ec);
      if (!qelsave::writeFile(qelWritableDataFolder() + "/" + cTaskBackup::kFileName,
                              qelsave::encodeSaveFile(image))) {
        mError = "the save file could not be written";
        return;
      }
    }
    mBefore = fs::current_path();
    fs::current_path(mDir);
    qelPortSetScriptedKeys(true);
    installGameHooks();
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Software);
    qelGpuSetPixelsSkipped(true);
    QelEngineOptions options;
    options.frameExact = frameExact;
    options.clockSeed = 1;
    options.controllers = false;
    options.audioPullMode = true;
    mStarted = engineStartUp(options);
    if (!mStarted || qelMainWindow() == nullptr) {
      mError = "the program did not start";
      return;
    }
    bool ok = runUntil("cSceneOPDemo", 1200);
    for (int i = 0; i < 30 && ok; ++i) ok = stepFrame();
    if (ok) tap(kKeyStart);
    ok = ok && runUntil("cSceneTitle", 60);
    for (int i = 0; i < 120 && ok; ++i) ok = stepFrame();
    if (ok) tap(kKeyDecide);
    ok = ok && runUntil("cSceneFileSelect", 300);
    for (int i = 0; i < 120 && ok; ++i) ok = stepFrame();
    if (ok) tap(kKeyDecide);
    for (int i = 0; i < 60 && ok; ++i) ok = stepFrame();
    if (ok) tap(kKeyDecide);
    ok = ok && runUntil("cSceneStage", 600);
    for (int i = 0; i < 3000 && ok && !stageRunning(nullptr); ++i) ok = stepFrame();
    if (!ok || !stageRunning(nullptr)) mError = "the first stage was not reached (" + topScene() + ")";
  }

  ~Program() {
    if (mStarted) engineShutDown();
    qelPortSetScriptedKeys(false);
    qelGameHooks() = qelDefaultGameHooks();
    qelFrameState() = QelFrameState();
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
    qelGpuSetPixelsSkipped(false);
    std::error_code ec;
    if (!mBefore.empty()) fs::current_path(mBefore, ec);
    fs::remove_all(mDir, ec);
  }

  bool frameExact() const { return mFrameExact; }
  const std::string& error() const { return mError; }
  uint32_t area() const {
    const cSceneStage* stage = topStage();
    return stage != nullptr ? stage->mAreaCode : 0;
  }

  struct Load {
    uint32_t frames = 0;
    int files = 0;
    double cpu = 0, mainCpu = 0, wall = 0;
    bool ok = false;
  };

  // Leaves the running stage for the area, as a door does, and runs to the
  // new stage's first running frame.
  Load load(uint32_t areaCode) {
    Load r;
    cSceneStage* old = topStage();
    cSceneManager* m = sceneManager();
    if (old == nullptr || m == nullptr) return r;
    const double cpu0 = processCpuSeconds(), main0 = threadCpuSeconds();
    const Clock::time_point start = Clock::now();
    const uint32_t frame0 = qelFrameCounter();
    old->makeCurrent();
    if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) scenes->resetScene();
    cSceneStageParams::SPtr params(new cSceneStageParams);
    params->mAreaCode = static_cast<int32_t>(areaCode);
    params->mEntryMode = cSceneStageParams::kEntryStart;
    m->changeScene("cSceneStage", params.get(), 1);
    Loaders running;
    for (int i = 0; i < 3000 && !stageRunning(old); ++i) {
      if (!stepFrame()) return r;
      Loaders now = loadersRunning();
      for (const auto& l : now) r.files += running.count(l) == 0 ? 1 : 0;
      running = std::move(now);
    }
    r.frames = qelFrameCounter() - frame0;
    r.cpu = processCpuSeconds() - cpu0;
    r.mainCpu = threadCpuSeconds() - main0;
    r.wall = std::chrono::duration<double>(Clock::now() - start).count();
    r.ok = stageRunning(old) && topStage()->mAreaCode == areaCode;
    return r;
  }

 private:
  bool mFrameExact;
  bool mStarted = false;
  fs::path mDir, mBefore;
  std::string mError;
};

std::unique_ptr<Program>& program() {
  static std::unique_ptr<Program> p;
  return p;
}

Program* programFor(bool frameExact) {
  std::unique_ptr<Program>& p = program();
  if (!p || p->frameExact() != frameExact) {
    p.reset();
    p = std::make_unique<Program>(frameExact);
    // Registered once the engine's own statics exist, so that the program
    // shuts down before they are destroyed.
    static const bool kShutDownAtExit = [] { return std::atexit([] { program().reset(); }) == 0; }();
    (void)kShutDownAtExit;
  }
  return p.get();
}

// The area the program steps to between two loads of the same area.
constexpr uint32_t kAsideA = 0x1000002, kAsideB = 0x2000004;

void measureLoad(benchmark::State& state, bool frameExact) {
  const uint32_t area = static_cast<uint32_t>(state.range(0));
  Program* p = programFor(frameExact);
  if (!p->error().empty()) {
    state.SkipWithError(p->error().c_str());
    return;
  }
  double frames = 0, files = 0, cpu = 0, mainCpu = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (p->area() == area && !p->load(area == kAsideA ? kAsideB : kAsideA).ok) {
      state.SkipWithError("the area between two loads was not reached");
      return;
    }
    state.ResumeTiming();
    const Program::Load r = p->load(area);
    if (!r.ok) {
      state.SkipWithError("the stage did not start running");
      return;
    }
    state.SetIterationTime(frameExact ? r.cpu : r.wall);
    frames += r.frames;
    files += r.files;
    cpu += r.cpu;
    mainCpu += r.mainCpu;
    wall += r.wall;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / n;
  state.counters["files"] = files / n;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
  state.counters["wall_ms"] = wall / n * 1e3;
  state.counters["cpu_per_frame_ms"] = frames > 0 ? cpu / frames * 1e3 : 0;
}

void BM_StageLoad(benchmark::State& state) { measureLoad(state, true); }
void BM_StageLoadPaced(benchmark::State& state) { measureLoad(state, false); }

// The stages the road enters, in the order it first enters them.
void roadAreas(benchmark::internal::Benchmark* b) {
  for (int64_t area : {0x1000002, 0x1010003, 0x2000004, 0x2010005, 0x2010017, 0x2000015, 0x1000012, 0x3000006,
                       0x3010007, 0x500000a, 0x5000022, 0x1000014, 0x5000023, 0x600000c, 0x601000d, 0x700000e,
                       0x400002c, 0x4010020, 0x7000026, 0x7000027})
    b->Arg(area);
  b->ArgName("area");
}

BENCHMARK(BM_StageLoad)->Apply(roadAreas)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageLoadPaced)->Apply(roadAreas)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
