#include "engine/platform/app/QelEngineMain.h"

#include <signal.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <system_error>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/maps/hit/QelSHitEng.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelGraEngGraphics.h"
#include "engine/platform/app/QelProgramEnd.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/app/QelSPlatformUtility.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSDirectInput.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "port/store/QelPortStore.h"
#include "port/window/QelPortWindow.h"

namespace {

std::string sExeFolder;
std::string sDataRoot;
bool sStoreFlag = false;

template <class T>
void createOne() {
  QelTSingleton<T>::create();
}
template <class T>
QelSingletonBase* instanceOf() {
  return T::getInstance();
}

// The scene-graph engine makes its default renderers in the first frame.
void createSceneGraphEngine() {
  QelSSceneGraphEng::create();
  qelFrameServices().createDefaultRenderers = [] {
    if (QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance()) eng->createDefaultRenderers();
  };
}
// The window engine builds its skin in the first frame, updates its windows
// every frame and draws the root view; it shows the frame window's cursors.
void createWindowEngine() {
  QelSWndEng* eng = QelSWndEng::create();
  eng->mSetCursor = [](int32_t kind) {
    if (QelSFrameWindow* fw = QelSFrameWindow::getInstance()) {
      fw->impl().cursorShape = kind;
      fw->setCursorShape(kind);
    }
  };
  QelFrameServices& s = qelFrameServices();
  s.buildSkinTexture = [] { if (QelSWndEng* e = QelSWndEng::getInstance()) e->buildSkinTexture(); };
  s.updateWindows = [] { if (QelSWndEng* e = QelSWndEng::getInstance()) e->update(); };
  s.drawRoot = [] { if (QelSWndEng* e = QelSWndEng::getInstance()) e->drawRoot(); };
}
#define QEL_SINGLETON(T) {#T, &createOne<T>, &instanceOf<T>}

// The creation order. Services created later depend on the earlier ones; the
// teardown walks this order backwards.
const QelSingletonEntry kEngineSingletons[] = {
    QEL_SINGLETON(QelSFrameWindow),
    {"QelSGraEng", &qelCreateGraphicsEngine, &instanceOf<QelSGraEng>},
    {"QelSSceneGraphEng", &createSceneGraphEngine, &instanceOf<QelSSceneGraphEng>},
    QEL_SINGLETON(QelSResPool),
    QEL_SINGLETON(QelSFontEng),
    QEL_SINGLETON(QelSSoundEng),
    {"QelSWndEng", &createWindowEngine, &instanceOf<QelSWndEng>},
    QEL_SINGLETON(QelSInputEng),
    QEL_SINGLETON(QelSCursor),
    QEL_SINGLETON(QelSClipboard),
    QEL_SINGLETON(QelSStorageEng),
    QEL_SINGLETON(QelSPlatformUtility),
    QEL_SINGLETON(QelSApplication),
    QEL_SINGLETON(QelSHitEng),
    QEL_SINGLETON(QelSScrollEng),
    QEL_SINGLETON(QelSSetEng),
    QEL_SINGLETON(QelSSceneContext),
};

#undef QEL_SINGLETON

constexpr int kFatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE};

void onFatalSignal(int sig) {
  // Only async-signal-safe work here: the state that raised the signal may be
  // anything, so no destructors, no allocation, no locks, no formatting.
  const char* text = "Fatal signal\n";
  switch (sig) {
    case SIGABRT: text = "Fatal signal SIGABRT (abort)\n"; break;
    case SIGILL: text = "Fatal signal SIGILL (illegal instruction)\n"; break;
    case SIGSEGV: text = "Fatal signal SIGSEGV (segmentation fault)\n"; break;
    case SIGFPE: text = "Fatal signal SIGFPE (arithmetic error)\n"; break;
    default: break;
  }
  size_t n = 0;
  while (text[n] != '\0') ++n;
  ssize_t written = write(STDERR_FILENO, text, n);
  (void)written;
  _exit(1);
}

std::string exeFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string currentFolder() {
  std::error_code ec;
  std::filesystem::path cur = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cur.string();
}

}  // namespace

const char* getExeFolderPath() { return sExeFolder.c_str(); }
std::string engineChooseDataRoot() { return chooseDataRoot(currentFolder(), exeFolder()); }
const char* getDataRootPath() { return sDataRoot.c_str(); }
bool qelStoreFlag() { return sStoreFlag; }

const QelSingletonEntry* engineSingletonTable(size_t& count) {
  count = sizeof(kEngineSingletons) / sizeof(kEngineSingletons[0]);
  return kEngineSingletons;
}

void createEngineSingletons(bool (*want)(const char* name, void* user), void* user) {
  for (const QelSingletonEntry& e : kEngineSingletons) {
    if (e.create != nullptr && (want == nullptr || want(e.name, user))) e.create();
  }
}

void destroyEngineSingletons() { QelSingletonBase::destroyAll(); }

void installFatalSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = &onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int sig : kFatalSignals) {
    // A handler that is already there belongs to a sanitizer or a debugging
    // tool, whose report says far more than ours: it stays.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) continue;
    const bool taken = (old.sa_flags & SA_SIGINFO) != 0 || (old.sa_handler != SIG_DFL && old.sa_handler != &onFatalSignal);
    if (!taken) sigaction(sig, &sa, nullptr);
  }
}

bool enginePaceFrame(QelTimer& timer, float frameStep, bool unseen) {
  const float elapsed = timer.elapsedSeconds();
  if (qelFrameExact() || framePacingDue(elapsed, frameStep)) {
    // Restarted before the frame: the frame's own time counts towards the next period.
    timer.restart();
    return true;
  }
  // A sleep may end a little late; the last stretch before a frame only
  // yields, so that the frame still starts on time. What is left is idle
  // time, which a busy loop would spend keeping a core awake.
  constexpr double kWakeAheadSeconds = 0.0005;
  const double wakeAhead = unseen ? 0.0 : kWakeAheadSeconds;
  const double remaining = static_cast<double>(frameStep) / 60.0 - static_cast<double>(elapsed);
  if (timer.canSleep() && remaining > wakeAhead) timer.sleepFor(remaining - wakeAhead);
  else timer.yieldBriefly();
  return false;
}

bool engineLoopPass(QelTimer& timer) {
  // A stop signal ends the program as the quit box's "Yes" does, unasked.
  if (qelStopSignal() != 0) qelEndProgram(0);
  if (!qelPortPumpMessages()) return false;
  if (sStoreFlag) qelStoreRunCallbacks();
  QelSFrameWindow* fw = QelSFrameWindow::getInstance();
  if (fw) fw->update();
  QelSApplication* app = QelSApplication::getInstance();
  const float step = app ? app->frameStep() : 1.0f;
  const QelPortWindow* window = fw ? fw->window() : nullptr;
  const bool unseen = qelDisplayMode().windowActive == 0 || (window != nullptr && window->isMinimised());
  if (enginePaceFrame(timer, step, unseen) && app) app->runFrame();
  return true;
}

namespace {
QelTimer sLoopTimer;
}  // namespace

bool engineStartUp(const QelEngineOptions& options) {
#if defined(__GLIBC__)
  // Every thread allocates from one heap. The loader threads allocate what
  // the main thread keeps and frees later (read and inflated file bytes):
  // with a heap of their own each, every heap kept the freed pages of its
  // own peak, a tenth more resident memory for nothing. Small blocks come
  // from each thread's own cache, so the threads seldom wait on each other.
  // Set before the first thread exists, or heaps are made for it anyway.
  mallopt(M_ARENA_MAX, 1);
#endif
  qelSetFrameExact(options.frameExact);
  qelSetClockSeed(options.clockSeed);
  QelStartConfig& config = qelStartConfig();
  config.setDefaults();
  qelGameHooks().initAppStartConfig(config);
  installFatalSignalHandlers();
  sExeFolder = exeFolder();
  // Path resolution reads the names and roots from here on.
  QelDataFolder::setStartNames(config.dataFolderName.c_str(), config.platformFolderName.c_str());
  sDataRoot = engineChooseDataRoot();
  QelDataFolder::setProgramFolder(sExeFolder);
  QelDataFolder::setDataRoot(sDataRoot);
  QelDataFolder::setPatchSwitch(config.patchSwitch != 0);
  QelDataFolder::setWritableFolder(qelWritableDataFolder());

  QelSSoundEng::startOptions().pullMode = options.audioPullMode;
  QelSSoundEng::startOptions().startSequencer = !options.audioPullMode;
  QelSSoundEng::startOptions().stepSequencerByFrame = options.audioPullMode;
  createEngineSingletons(options.wantSingleton, options.user);
  // Loader tasks (on-demand sound groups, data files) run under the
  // application's root task.
  if (QelSApplication* app = QelSApplication::getInstance()) QelResUpdater::setRootTask(app->rootTask());

  sStoreFlag = qelStoreInit();
  if (sStoreFlag) {
    if (QelStoreUserStats* stats = qelStoreUserStats()) stats->requestCurrentStats();
  }

  QelSFrameWindow* frameWindow = options.mainWindow ? QelSFrameWindow::getInstance() : nullptr;
  const bool windowCreated = frameWindow != nullptr && frameWindow->create(sStoreFlag);
  if (windowCreated) qelAttachGraphicsToWindow();

  if (options.controllers) {
    QelSDirectInput* pads = QelSDirectInput::create();
    pads->setInputEngine(QelSInputEng::getInstance());
    if (pads->createDevice()) pads->enumerateDevices();
  }

  sLoopTimer = QelTimer();
  sLoopTimer.start();
  // Without a window nothing would ever post the quit message, and nobody
  // would see a frame: the caller goes straight to the teardown instead. A
  // run that asked for no window still gets its first frame.
  if (windowCreated || !options.mainWindow) {
    if (QelSApplication* app = QelSApplication::getInstance()) app->runFirstFrame();
  }
  return windowCreated;
}

QelTimer& engineLoopTimer() { return sLoopTimer; }

void engineShutDown() {
  QelResUpdater::setRootTask(nullptr);
  destroyEngineSingletons();
  qelSetFrameGraphics(nullptr);
  qelStoreShutdown();
  sStoreFlag = false;
  qelPortResetQuit();
  qelPortVideoQuit();
  qelSetFrameExact(false);
  QelSSoundEng::startOptions() = QelSSoundEng::QelOptions();
  qelResetProgramEnd();
}

int engineMain() {
  qelInstallStopSignalHandlers();
  const bool windowCreated = engineStartUp(QelEngineOptions());
  if (windowCreated) {
    while (engineLoopPass(sLoopTimer)) {
    }
  }
  const int status = windowCreated ? qelProgramExitStatus() : 1;
  engineShutDown();
  return status;
}
