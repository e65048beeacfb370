// The program idling in a window of the demo data for ten seconds: the share of one
// core the whole process used (main loop, software renderer, presentation,
// mixer thread, workers), the main thread's share of it, and the frames it
// ran per second. The window's outer size is the argument: the smaller one
// shows what the loop costs beyond drawing. Run it with a display, or under
// Xvfb; SDL_VIDEODRIVER=offscreen measures without one.
#include <benchmark/benchmark.h>


#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/BenchCpuTime.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/setup/cGameHooks.h"
#include "port/window/QelPortWindow.h"
#include "port/window/QelSettingsFile.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
  Clock::time_point start;
  double cpuAtStart = 0.0, mainAtStart = 0.0;
  int frames = 0;
  double seconds = 0.0, cpu = 0.0, mainCpu = 0.0;
} gRun;

constexpr double kSeconds = 10.0;
void (*gGameFrame)() = nullptr;

void countFrame() {
  gGameFrame();
  // The first second (start-up, loading, the window manager's work) is left out.
  const double t = std::chrono::duration<double>(Clock::now() - gRun.start).count();
  if (t < 1.0) {
    gRun.cpuAtStart = processCpuSeconds();
    gRun.mainAtStart = threadCpuSeconds();
    gRun.frames = 0;
    gRun.seconds = t;
    return;
  }
  ++gRun.frames;
  if (t < 1.0 + kSeconds || qelMainWindow() == nullptr) return;
  gRun.cpu = processCpuSeconds() - gRun.cpuAtStart;
  gRun.mainCpu = threadCpuSeconds() - gRun.mainAtStart;
  gRun.seconds = t - gRun.seconds;
  qelMainWindow()->destroy();
}

void BM_IdleDemoWindow(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("qel-idle-" + std::to_string(getpid()));
  std::string error;
  if (!qeldemo::writeDemoData(dir.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  // The game's save file stays in the scratch folder too.
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  QelSettingsFile settings(QelSettingsFile::folderFor("Varsk", qelExecutableName()));
  settings.setInt("WinPosX", 0);
  settings.setInt("WinPosY", 0);
  settings.setInt("WinWidth", static_cast<int32_t>(state.range(0)));
  settings.setInt("WinHeight", static_cast<int32_t>(state.range(1)));
  settings.save();
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    installGameHooks();
    gGameFrame = qelGameHooks().postUpdateApp;
    qelGameHooks().postUpdateApp = &countFrame;
    gRun = Window();
    gRun.start = Clock::now();
    if (engineMain() != 0) state.SkipWithError("the program could not open its window");
  }
  fs::current_path(before);
  fs::remove_all(dir);
  if (gRun.seconds <= 0.0) return;
  state.counters["core_share"] = gRun.cpu / gRun.seconds;
  state.counters["main_thread_share"] = gRun.mainCpu / gRun.seconds;
  state.counters["frames_per_s"] = gRun.frames / gRun.seconds;
}
BENCHMARK(BM_IdleDemoWindow)
    ->Args({1024, 768})
    ->Args({640, 360})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
