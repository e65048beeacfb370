// A long play of the demo game: the recorded replays of the road (a new game
// through the first stage, the dungeon and the first boss; the dungeon
// continued from the save; the take-off to the planet map and the landing on
// planet B; a mid-boss's room of the second area) played on a loop, each from
// the program's start as its replay is, headless and frame exact, for
// QEL_SOAK_FRAMES frames (100,000 by default) in all. Every QEL_SOAK_SAMPLE
// frames (10,000 by default) and at the end of each loop it prints the
// process's resident memory, the allocator's bytes in use and its heaps, the
// works alive in the task trees a frame runs and the mean time of a frame
// since the last line, with the main thread's processor time of it. What a
// long play leaks shows as memory or works that grow from loop to loop; the
// state hash of the first loop's legs against their recorded checkpoints
// shows that the soak plays what the replays play (a replay whose test
// hashes fields of its own matches only up to them).
//
// Run it from the source folder (it reads tests/replays), without a display:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/release/bench/soak/bench_soak
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelStateHash.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneSub.h"
#include "game/setup/cGameHooks.h"
#include "port/audio/QelAudioMixer.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuDeviceChoice.h"
#include "port/gpu/QelGpuGl.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindow.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// One replay of the loop: its log, the demo save's slot it continues (the
// slot copied to slot 0 as its test does; -1 the save as it stands; -2 no
// save at all, a new game) and the talks it walks past as read.
struct Leg {
  const char* log;
  int32_t slot;
  std::vector<int32_t> talksRead;
};

const std::vector<Leg>& legs() {
  static const std::vector<Leg> kLegs = {
      {"first-area-playthrough", -2, {}},
      {"dungeon-slot-continue", -1, {}},
      {"planet-map-road", -1, {96, 97, 98}},
      {"mid-boss-b01-room", qelsave::kDemoMbsB01Slot, {}},
  };
  return kLegs;
}

// The keys of a log: what is held from which frame, and its checkpoints.
struct Log {
  uint32_t frames = 0;
  std::vector<std::pair<uint32_t, std::vector<std::string>>> changes;
  std::map<uint32_t, uint64_t> checkpoints;
};

bool readLog(const std::string& path, Log& log, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "frames" && w.size() == 2) {
      log.frames = static_cast<uint32_t>(std::stoul(w[1]));
    } else if (w[0] == "hash" && w.size() == 3) {
      log.checkpoints[static_cast<uint32_t>(std::stoul(w[1]))] = std::stoull(w[2], nullptr, 16);
    } else if (w[0] == "ends") {
      error = path + ": a log that ends the program is no leg of the loop";
      return false;
    } else if (w[0].find_first_not_of("0123456789") == std::string::npos) {
      for (size_t i = 1; i < w.size(); ++i)
        if (w[i].rfind("Pad", 0) == 0) {
          error = path + ": pads are not played here";
          return false;
        }
      log.changes.push_back({static_cast<uint32_t>(std::stoul(w[0])), {w.begin() + 1, w.end()}});
    }
  }
  if (log.frames == 0) error = path + ": no frames line";
  return log.frames != 0;
}

// The keyboard key of a key name: a letter, digit or named key, or one of the
// game's logical keys through the live keyboard configuration.
int keyOf(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return qelvk::kA + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return qelvk::k0 + (name[0] - '0');
  static const std::map<std::string, int> named = {
      {"Left", qelvk::kLeft},     {"Right", qelvk::kRight}, {"Up", qelvk::kUp},     {"Down", qelvk::kDown},
      {"Return", qelvk::kReturn}, {"Escape", qelvk::kEscape}, {"Space", qelvk::kSpace}, {"Tab", qelvk::kTab},
      {"Shift", qelvk::kLShift},  {"Control", qelvk::kLControl}, {"Alt", qelvk::kLMenu}};
  if (auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() >= 2 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos)
    return qelvk::kF1 + std::stoi(name.substr(1)) - 1;
  for (int32_t key = 0; key < kLogicalKeyCount; ++key) {
    if (name != kLogicalKeyNames[key]) continue;
    const cApplication* app = getCurrentApplication();
    if (!app) return 0;
    const cKeyConfig& keyboard = app->mKeyConfig.mKeyboard;
    if (keyboard.mCount[key] == 0 || keyboard.mCodes[key][0] == 0) return 0;
    return keyboardSlotVirtualKey(keyboard.mCodes[key][0]);
  }
  return 0;
}

// Marks the talks read while a stage scene runs, as the replays' tests do.
struct TalksRead : QelTask {
  explicit TalksRead(std::vector<int32_t> flags) : flags(std::move(flags)) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager(); game && cSceneSub::dtiCast(::getCurrentScene()))
        for (int32_t flag : flags) game->setGameFlag(flag, true);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::vector<int32_t> flags;
};

// The main thread's processor time: the frame's cost without the waits of a
// loaded machine.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the program holds from the C library's allocator, over all its
// arenas: the chunks in use and the blocks mapped on their own. Resident
// memory that grows while this stays flat is the allocator keeping freed
// pages, not the program keeping objects.
long heapInUseKiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// The allocator's heaps (arenas): a thread that allocates may get one of
// its own, which keeps the pages freed in it.
int heapCount() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  malloc_info(0, f);
  fclose(f);
  int n = 0;
  for (const char* p = text; (p = std::strstr(p, "<heap nr=")) != nullptr; ++p) ++n;
  free(text);
  return n;
}

size_t countTasks(const QelTaskNode* task) {
  if (task == nullptr) return 0;
  size_t n = 1;
  for (const auto& child : task->getChildren()) n += countTasks(child.get());
  return n;
}

// The works alive in the task trees a frame runs: under the application's
// root task and under the main view's window tasks (the scenes and all they
// hold), the two roots themselves left out.
size_t liveWorks() {
  size_t n = 0;
  if (QelSApplication* app = QelSApplication::getInstance(); app && app->rootTask())
    n += countTasks(app->rootTask()) - 1;
  if (cApplication* game = getCurrentApplication())
    if (QelWndView* view = game->getMainView(); view && view->windowTasks()) n += countTasks(view->windowTasks()) - 1;
  return n;
}

void fold(uint64_t& running, uint64_t value) {
  QelStateHasher h;
  h.addValue(running);
  h.addValue(value);
  running = h.value();
}

struct Soak {
  uint32_t total = 0;
  uint32_t sampleEvery = 10000;
  uint32_t frames = 0;
  double sinceLine = 0, cpuSinceLine = 0;
  uint32_t framesSinceLine = 0;
  std::string folder;

  void line(const char* what, uint32_t loop, const char* leg) {
    const double ms = framesSinceLine ? 1000.0 * sinceLine / framesSinceLine : 0.0;
    const double cpu = framesSinceLine ? 1000.0 * cpuSinceLine / framesSinceLine : 0.0;
    std::printf("%-9s frame %7u  loop %u  %-24s rss %8ld KiB  heap in use %8ld KiB in %d  works %5zu  frame %.3f ms "
                "(main thread %.3f ms)\n",
                what, frames, loop, leg, residentKiB(), heapInUseKiB(), heapCount(), liveWorks(), ms, cpu);
    std::fflush(stdout);
    sinceLine = 0;
    cpuSinceLine = 0;
    framesSinceLine = 0;
  }

  // Writes the leg's save (or removes the file for a new game).
  bool writeSave(const Leg& leg) {
    std::error_code ec;
    fs::remove(cTaskBackup::filePath(), ec);
    if (leg.slot == -2) return true;
    cDataManager data;
    qelsave::buildDemoImage(data);
    if (leg.slot >= 0) data.copySlot(0, leg.slot);
    fs::create_directories(fs::path(cTaskBackup::filePath()).parent_path(), ec);
    return qelsave::writeFile(cTaskBackup::filePath(), qelsave::encodeSaveFile(data));
  }

  // Plays one leg from the program's start; false when the program does not
  // run it through. `matched` counts its checkpoints met as recorded.
  bool play(const Leg& leg, const Log& log, uint32_t loop, bool lastLeg, uint32_t& matched) {
    // Settings and saves as fresh as a replay test's folder.
    std::error_code ec;
    fs::remove_all(fs::path(folder) / "config", ec);
    fs::remove_all(fs::path(folder) / "data", ec);
    qelPortSetScriptedKeys(true);
    qelPortResetQuit();
    qelGameHooks() = qelDefaultGameHooks();
    installGameHooks();
    QelEngineOptions options;
    options.frameExact = true;
    options.clockSeed = 1;
    options.audioPullMode = true;
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Software);
    qelGpuSetPixelsSkipped(true);
    engineStartUp(options);
    if (!writeSave(leg)) return false;
    QelTSharedPointer<TalksRead> talks;
    if (!leg.talksRead.empty()) {
      talks = new TalksRead(leg.talksRead);
      QelSApplication::getInstance()->rootTask()->addChild(talks.get());
    }
    std::set<int> held;
    size_t next = 0;
    uint64_t running = 0;
    std::vector<float> mix;
    bool ran = true;
    for (uint32_t frame = 0; frame < log.frames && frames < total; ++frame) {
      if (next < log.changes.size() && log.changes[next].first == frame) {
        std::set<int> now;
        for (const std::string& name : log.changes[next++].second)
          if (const int key = keyOf(name); key > 0) now.insert(key);
        for (int key : held)
          if (!now.count(key)) qelPortSetScriptedKey(key, false);
        for (int key : now)
          if (!held.count(key)) {
            qelPortSetScriptedKey(key, true);
            qelPortPostKeyDown(key);
          }
        held = std::move(now);
      }
      const auto start = Clock::now();
      const double cpuStart = threadSeconds();
      const uint32_t before = qelFrameCounter();
      while (qelFrameCounter() == before && ran) ran = engineLoopPass(engineLoopTimer());
      if (QelSSoundEng* sound = QelSSoundEng::getInstance())
        if (QelAudioMixer* mixer = sound->mixer()) {
          mix.resize(size_t(mixer->sampleRate() / 60) * 2);
          mixer->render(mix.data(), mixer->sampleRate() / 60);
        }
      sinceLine += std::chrono::duration<double>(Clock::now() - start).count();
      cpuSinceLine += threadSeconds() - cpuStart;
      ++framesSinceLine;
      if (!ran) break;
      ++frames;
      fold(running, qelStateHash());
      if (auto it = log.checkpoints.find(frame + 1); it != log.checkpoints.end() && it->second == running) ++matched;
      if (frames % sampleEvery == 0) line("sample", loop, leg.log);
    }
    if (lastLeg || frames >= total) line("loop end", loop, leg.log);
    if (talks) talks->detach();
    talks.reset();
    for (int key : held) qelPortSetScriptedKey(key, false);
    engineShutDown();
    qelPortFlushMessages();
    qelPortSetScriptedKeys(false);
    qelGameHooks() = qelDefaultGameHooks();
    qelFrameState() = QelFrameState();
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
    qelGpuSetPixelsSkipped(false);
    return ran;
  }
};

void BM_SoakRoadReplays(benchmark::State& state) {
  Soak soak;
  const char* env = std::getenv("QEL_SOAK_FRAMES");
  soak.total = env ? static_cast<uint32_t>(std::strtoul(env, nullptr, 10)) : 100000u;
  if (const char* every = std::getenv("QEL_SOAK_SAMPLE")) soak.sampleEvery = std::max(1ul, std::strtoul(every, nullptr, 10));
  std::vector<Log> logs(legs().size());
  for (size_t i = 0; i < legs().size(); ++i) {
    std::string error;
    if (!readLog(std::string("tests/replays/") + legs()[i].log + ".replay", logs[i], error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("qel-soak-" + std::to_string(getpid()));
  std::string error;
  if (!qeldemo::writeDemoData(dir.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  soak.folder = dir.string();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    for (uint32_t loop = 1; soak.frames < soak.total; ++loop) {
      for (size_t i = 0; i < legs().size() && soak.frames < soak.total; ++i) {
        uint32_t matched = 0;
        if (!soak.play(legs()[i], logs[i], loop, i + 1 == legs().size(), matched)) {
          state.SkipWithError((std::string(legs()[i].log) + ": the program ended its loop").c_str());
          break;
        }
        if (loop == 1)
          std::printf("leg       %-24s %u of %zu checkpoints as recorded\n", legs()[i].log, matched,
                      logs[i].checkpoints.size());
      }
    }
  }
  // Every engine is shut down here: what the allocator still holds in use is
  // what the soak leaked, and what it hands back to the system when asked
  // is what it kept of pages freed.
  const long rssEnd = residentKiB(), heapEnd = heapInUseKiB();
  malloc_trim(0);
  std::printf("shut down rss %8ld KiB  heap in use %8ld KiB; after giving free pages back: rss %8ld KiB\n", rssEnd,
              heapEnd, residentKiB());
  state.counters["frames"] = soak.frames;
  state.counters["rss_KiB"] = static_cast<double>(residentKiB());
  state.counters["heap_KiB"] = static_cast<double>(heapInUseKiB());
  fs::current_path(back);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SoakRoadReplays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
