// The program's own frame on the demo data, headless and frame-exact: the
// title left idle after the opening, and the first stage of a new game with
// the tank left idle (title, Game Start, the first slot of the file select,
// yes, the descent) or played (BM_StagePlay: the tank drives right and back
// left, jumping and firing as it goes, so the view scrolls and shots and
// their sparks are drawn), at the default window size (1248 x 720) and at
// full-screen size (1920 x 1080), on the software device and on the OpenGL
// device where a context can be made, the title's software device also on
// one thread. The road to the measured scene runs with the pixel work
// skipped; then 300 frames are measured one by one.
//
// Counters: the main thread's wall time per frame (median and 95th
// percentile, ms) and its processor time per frame, the whole process's
// processor time per frame (every core counted: workers, the OpenGL
// driver's threads), each as a ratio to the 16.7 ms of a frame at 60 per
// second too, the device's draws per frame (and in play the player's path
// along the stage, travel_px, to show that the tank moved), and the shares
// of the frame spent in the update, in recording the command buffer, in
// executing it and in presenting. Headless runs have no window, so
// presenting is the device's own end of the frame (OpenGL: waiting for the
// frame to finish), not a copy into a window; under an X server (xvfb-run
// -s "-screen 0 1920x1080x24" with SDL_VIDEODRIVER unset) the OpenGL device
// draws the back buffer into its window and presents there.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchCpuTime.h"
#include "bench/BenchScenes.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneStage.h"
#include "game/setup/cGameHooks.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindow.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Times the phases of a frame by standing between the shell and the graphics
// engine: the update ends in the game's last hook, recording at the hand-over,
// execution with the buffer's run, presenting inside it at the device.
struct PhaseTimes {
  double update = 0, record = 0, execute = 0, present = 0;
};

class TimedGraphics final : public QelFrameGraphics {
 public:
  explicit TimedGraphics(QelFrameGraphics& inner) : mInner(inner) {}
  void beginBuffer() override { mInner.beginBuffer(); }
  void recordInit() override { mInner.recordInit(); }
  void recordBeginScene() override { mInner.recordBeginScene(); }
  void recordEndScene() override { mInner.recordEndScene(); }
  void recordFlip() override { mInner.recordFlip(); }
  void recordReset(int32_t w, int32_t h, bool windowed) override { mInner.recordReset(w, h, windowed); }
  void submit() override {
    recordEnd = Clock::now();
    mInner.submit();
  }
  void execute() override {
    const Clock::time_point start = Clock::now();
    const std::uint64_t presentBefore = presentNanoseconds();
    mInner.execute();
    const double total = seconds(start, Clock::now());
    const double present = double(presentNanoseconds() - presentBefore) * 1e-9;
    times.execute += total - present;
    times.present += present;
    times.record += seconds(updateEnd, recordEnd);
  }
  void waitRenderDone() override { mInner.waitRenderDone(); }
  bool executing() const override { return mInner.executing(); }
  void backBufferSize(int32_t& w, int32_t& h) const override { mInner.backBufferSize(w, h); }

  static std::uint64_t presentNanoseconds() {
    QelSGraEng* g = QelSGraEng::getInstance();
    return g != nullptr && g->device().mDevice ? g->device().mDevice->callCounts().presentNanoseconds : 0;
  }

  QelFrameGraphics& inner() { return mInner; }

  PhaseTimes times;
  Clock::time_point updateEnd, recordEnd;

 private:
  QelFrameGraphics& mInner;
};

TimedGraphics* gTimed = nullptr;
void (*gGamePostUpdate)() = nullptr;
void timedPostUpdate() {
  gGamePostUpdate();
  if (gTimed != nullptr) gTimed->updateEnd = Clock::now();
}

std::string topScene() { return benchTopScene(); }

// One frame: a pass of the loop, which in frame-exact mode always runs one.
bool step() { return engineLoopPass(engineLoopTimer()); }

bool runUntil(const std::string& scene, int maxFrames) { return benchRunUntil(scene, maxFrames, &step); }

void tap(int32_t key) { benchTap(key, &step); }

struct Result {
  std::string error;
  std::vector<double> frameSeconds;
  double mainCpu = 0, processCpu = 0, wall = 0, draws = 0;
  double travel = 0;  // the player's path along the stage, summed over the frames
  PhaseTimes phases;
  std::string device;
};

constexpr int kFrames = 300;
constexpr uint32_t kCalibratedSetting = 10;  // settings byte: the pads were calibrated

enum class Scene { Title, Stage, Play };

const char* sceneName(Scene scene) { return scene == Scene::Title ? "cSceneTitle" : "cSceneStage"; }

void holdKey(int32_t key, bool down) {
  cApplication* app = getCurrentApplication();
  qelPortSetScriptedKey(keyboardSlotVirtualKey(app->mKeyConfig.mKeyboard.mCodes[key][0]), down);
}

// The keys held on the i-th measured frame of play: four seconds right,
// four back left, a jump every second and a half, the main gun fired in
// bursts.
void playKeys(int i) {
  const bool right = i % 480 < 240;
  holdKey(kKeyMultiRight, right);
  holdKey(kKeyMultiLeft, !right);
  holdKey(kKeyJump, i % 90 < 12);
  holdKey(kKeyAttack1, i % 16 < 8);
}

void releasePlayKeys() {
  for (int32_t key : {kKeyMultiRight, kKeyMultiLeft, kKeyJump, kKeyAttack1}) holdKey(key, false);
}

bool playerX(float& x) {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  if (player == nullptr) return false;
  QelVec3 at{};
  player->getPosition(at);
  x = at.x;
  return true;
}

bool stageRunning() {
  cApplication* app = getCurrentApplication();
  cSceneStage* stage = app != nullptr && app->getSceneManager() != nullptr
                           ? cSceneStage::dtiCast(app->getSceneManager()->topScene())
                           : nullptr;
  return stage != nullptr && stage->mRunning;
}

// From the idle title: Game Start, Decide on the first (empty) slot and on
// its question's yes, then the descent plays out into the running stage and
// the tank is left to settle.
bool newGameToStage() {
  tap(kKeyDecide);
  bool ok = runUntil("cSceneFileSelect", 300);
  for (int i = 0; i < 120 && ok; ++i) ok = step();
  if (ok) tap(kKeyDecide);
  for (int i = 0; i < 60 && ok; ++i) ok = step();
  if (ok) tap(kKeyDecide);
  ok = ok && runUntil("cSceneStage", 600);
  for (int i = 0; i < 3000 && ok && !stageRunning(); ++i) ok = step();
  for (int i = 0; i < 300 && ok; ++i) ok = step();
  return ok && stageRunning();
}

// The first stage opens on the arrival talk (game flag 96 once read),
// which holds the tank until Decide has read it through and the talk has
// closed.
bool readArrivalTalk() {
  cGameManager* game = getGameManager();
  auto read = [game] { return game != nullptr && game->isGameFlag(96); };
  auto keysOn = [game] {
    cWork* player = game != nullptr ? game->getPlayer() : nullptr;
    return player != nullptr && player->isKeyEnabled(kKeyMultiRight);
  };
  bool ok = true;
  for (int t = 0; t < 60 && ok && !(read() && keysOn()); ++t) {
    tap(kKeyDecide);
    for (int i = 0; i < 40 && ok; ++i) ok = step();
  }
  return ok && read() && keysOn() && stageRunning();
}

Result runFrames(Scene scene, bool opengl, int width, int height, unsigned threads) {
  Result r;
  const fs::path dir = fs::temp_directory_path() / ("qel-frame-" + std::to_string(getpid()));
  if (!qeldemo::writeDemoData(dir.string(), &r.error)) return r;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  {
    // A save file whose pads were calibrated, so the boot goes on to the
    // logos instead of the calibration screen.
    cDataManager image;
    qelsave::buildDefaultImage(image);
    qelsave::setSetting(image, kCalibratedSetting, 1);
    std::error_code ec;
    fs::create_directories(qelWritableDataFolder(), ec);
    if (!qelsave::writeFile(qelWritableDataFolder() + "/" + cTaskBackup::kFileName, qelsave::encodeSaveFile(image))) {
      r.error = "the save file could not be written";
      return r;
    }
  }
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  qelPortSetScriptedKeys(true);
  installGameHooks();
  gGamePostUpdate = qelGameHooks().postUpdateApp;
  qelGameHooks().postUpdateApp = &timedPostUpdate;
  qelGpuSetDeviceOption(opengl ? QelGpuDeviceChoice::OpenGl : QelGpuDeviceChoice::Software);
  qelGpuSetPixelsSkipped(true);
  QelEngineOptions options;
  options.frameExact = true;
  options.clockSeed = 1;
  options.controllers = false;
  options.audioPullMode = true;
  bool started = engineStartUp(options);
  QelSGraEng* g = QelSGraEng::getInstance();
  if (!started || qelMainWindow() == nullptr || g == nullptr || !g->device().mDevice) {
    r.error = "the program did not start";
  } else if (opengl && std::string(g->device().mDevice->backendName()) != "opengl") {
    r.error = "no OpenGL context";
  } else {
    r.device = g->device().mDevice->backendName();
    // The window takes the size, and the device with it. The offscreen
    // driver's display is smaller than a full screen, so the device is also
    // reset to the size directly, as a full-screen switch does.
    qelMainWindow()->setOuterRect(QelRect{0, 0, width, height});
    bool ok = runUntil("cSceneOPDemo", 1200);
    for (int i = 0; i < 30 && ok; ++i) ok = step();
    if (ok) tap(kKeyStart);
    ok = ok && runUntil("cSceneTitle", 60);
    for (int i = 0; i < 120 && ok; ++i) ok = step();
    if (ok && scene != Scene::Title) ok = newGameToStage();
    if (ok && scene == Scene::Play) ok = readArrivalTalk();
    // The boot asked for the stored window size since; the window takes the
    // measured one again.
    qelMainWindow()->setOuterRect(QelRect{0, 0, width, height});
    QelFrameGraphics& graphics = qelFrameGraphics();
    graphics.beginBuffer();
    graphics.recordReset(width, height, true);
    graphics.submit();
    graphics.execute();
    for (int i = 0; i < 10 && ok; ++i) ok = step();
    int32_t bw = 0, bh = 0;
    qelFrameGraphics().backBufferSize(bw, bh);
    if (!ok) {
      r.error = std::string(scene == Scene::Title ? "the title" : "the stage") + " was not reached (" + topScene() + ", frame " + std::to_string(qelFrameCounter()) + ")";
    } else if (bw != width || bh != height) {
      r.error = "the back buffer is " + std::to_string(bw) + " x " + std::to_string(bh);
    } else {
      qelGpuSetPixelsSkipped(false);
      g->device().mDevice->setRasterThreads(threads);
      for (int i = 0; i < 10; ++i) step();  // every target drawn once before the measurement
      TimedGraphics timed(qelFrameGraphics());
      qelSetFrameGraphics(&timed);
      gTimed = &timed;
      const double cpu0 = processCpuSeconds(), main0 = threadCpuSeconds();
      const std::uint64_t draws0 = g->device().mDevice->callCounts().draw;
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kFrames; ++i) {
        float x0 = 0, x1 = 0;
        const bool known = scene == Scene::Play && playerX(x0);
        if (scene == Scene::Play) playKeys(i);
        const Clock::time_point t0 = Clock::now();
        step();
        if (known && playerX(x1)) r.travel += std::fabs(x1 - x0);
        r.frameSeconds.push_back(seconds(t0, Clock::now()));
        timed.times.update += seconds(t0, timed.updateEnd);
      }
      r.wall = seconds(start, Clock::now());
      r.processCpu = processCpuSeconds() - cpu0;
      r.mainCpu = threadCpuSeconds() - main0;
      r.draws = static_cast<double>(g->device().mDevice->callCounts().draw - draws0);
      r.phases = timed.times;
      if (scene == Scene::Play) releasePlayKeys();
      gTimed = nullptr;
      qelSetFrameGraphics(&timed.inner());
      if (topScene() != sceneName(scene)) r.error = "the measured scene ended during the measurement";
    }
  }
  engineShutDown();
  qelPortSetScriptedKeys(false);
  qelGameHooks() = qelDefaultGameHooks();
  qelFrameState() = QelFrameState();
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  qelGpuSetPixelsSkipped(false);
  fs::current_path(before);
  fs::remove_all(dir);
  return r;
}

void measureFrames(benchmark::State& state, Scene scene) {
  const bool opengl = state.range(0) != 0;
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  Result r;
  for (auto _ : state) r = runFrames(scene, opengl, w, h, static_cast<unsigned>(state.range(3)));
  if (!r.error.empty()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  std::vector<double> sorted = r.frameSeconds;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  constexpr double kFrame = 1.0 / 60.0;
  const double frames = static_cast<double>(r.frameSeconds.size());
  state.counters["median_ms"] = median * 1e3;
  state.counters["p95_ms"] = p95 * 1e3;
  state.counters["median_of_60Hz"] = median / kFrame;
  state.counters["main_cpu_ms"] = r.mainCpu / frames * 1e3;
  state.counters["process_cpu_ms"] = r.processCpu / frames * 1e3;
  state.counters["process_cpu_of_60Hz"] = r.processCpu / frames / kFrame;
  state.counters["draws_per_frame"] = r.draws / frames;
  if (scene == Scene::Play) state.counters["travel_px"] = r.travel;
  const double total = r.wall > 0 ? r.wall : 1;
  state.counters["update_share"] = r.phases.update / total;
  state.counters["record_share"] = r.phases.record / total;
  state.counters["execute_share"] = r.phases.execute / total;
  state.counters["present_share"] = r.phases.present / total;
  state.SetLabel(r.device);
}

void BM_TitleFrame(benchmark::State& state) { measureFrames(state, Scene::Title); }
void BM_StageFrame(benchmark::State& state) { measureFrames(state, Scene::Stage); }
void BM_StagePlay(benchmark::State& state) { measureFrames(state, Scene::Play); }

// threads: those the software device spreads a draw over, 0 for all it has.
BENCHMARK(BM_TitleFrame)
    ->ArgNames({"opengl", "w", "h", "threads"})
    ->Args({0, 1248, 720, 0})
    ->Args({0, 1920, 1080, 0})
    ->Args({0, 1248, 720, 1})
    ->Args({0, 1920, 1080, 1})
    ->Args({0, 1920, 1080, 2})
    ->Args({0, 1920, 1080, 4})
    ->Args({1, 1248, 720, 0})
    ->Args({1, 1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_StageFrame)
    ->ArgNames({"opengl", "w", "h", "threads"})
    ->Args({0, 1248, 720, 0})
    ->Args({0, 1920, 1080, 0})
    ->Args({1, 1248, 720, 0})
    ->Args({1, 1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The full-screen size alone: the played stage's processor time a frame.
BENCHMARK(BM_StagePlay)
    ->ArgNames({"opengl", "w", "h", "threads"})
    ->Args({0, 1920, 1080, 0})
    ->Args({0, 1920, 1080, 1})
    ->Args({1, 1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
