/*
 * Runs the engine inside a test process. Starting prepares a scratch folder, the environment and
 * the switches of the port layer before the engine comes up; stepping runs loop passes and counts
 * finished frames; stopping shuts the engine down and resets the switches. Much of this state
 * belongs to the whole process, so a started engine must be stopped before another one starts.
 * Input goes in as scripted state or posted messages between the steps.
 */
#include "tests/support/QelTestEngine.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/app/QelEngineMain.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "port/audio/QelAudioMixer.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "port/gpu/QelGpuSdlPresenter.h"
#include "port/input/QelPortKeys.h"
#include "port/input/QelPortPad.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestScratch.h"

namespace fs = std::filesystem;

namespace {
// `user` must point to a vector of strings, as start passes it; the cast cannot check that.
bool wanted(const char* name, void* user) {
  const std::vector<std::string>& names = *static_cast<const std::vector<std::string>*>(user);
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}
}  // namespace

QelTestEngine::QelTestEngine(QelTestEngineSetup setup) : mSetup(std::move(setup)), mKeys(256, false) {
  // The offscreen window never has the keyboard focus, and the platform drops
  // pad input of a program in the background unless told otherwise; pads
  // attached before the start open the joystick layer, so this comes first.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
}

// Covers a test that leaves early through a failed ASSERT. After an explicit stop this second one
// does nothing.
QelTestEngine::~QelTestEngine() { stop(); }

::testing::AssertionResult QelTestEngine::start() {
  if (mStarted) return ::testing::AssertionFailure() << "the test engine was started twice";
  mFolder = qelTestScratchFolder(mSetup.name);
  if (mSetup.writeData) {
    std::string error;
    if (!mSetup.writeData(mFolder, &error))
      return ::testing::AssertionFailure() << "the data folder could not be written: " << error;
  }
  // Settings and saves stay inside the scratch folder.
  setenv("XDG_CONFIG_HOME", (fs::path(mFolder) / "xdg-config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(mFolder) / "xdg-data").c_str(), 1);
  std::error_code ec;
  // If the current folder cannot be read, this stays empty and stop then leaves the folder as it
  // is.
  mPreviousFolder = fs::current_path(ec).string();
  fs::current_path(mFolder, ec);
  // The player's own keyboard never leaks into a test, nor a quit request
  // an earlier test of the process left in the message queue.
  qelPortSetScriptedKeys(true);
  qelPortResetQuit();
  // The defaults go in first, so the setup has to install just the hooks it changes and none of an
  // earlier test remain.
  qelGameHooks() = qelDefaultGameHooks();
  if (mSetup.installHooks) mSetup.installHooks();

  QelEngineOptions options;
  options.frameExact = mSetup.frameExact;
  options.clockSeed = mSetup.clockSeed;
  options.mainWindow = mSetup.mainWindow;
  options.controllers = mSetup.controllers;
  options.audioPullMode = true;
  qelGpuSetDeviceOption(mSetup.device);
  qelGpuSetDisplayModesOverride(mSetup.displayModes);
  qelGpuSetPixelsSkipped(!mSetup.pixels);
  qelSetSceneSkippedWithPixels(!mSetup.drawScene);
  if (!mSetup.singletons.empty()) {
    options.wantSingleton = &wanted;
    // Points into mSetup, which lives as long as this object.
    options.user = &mSetup.singletons;
  }
  // Set before the start-up, so that stop also shuts down an engine whose start-up answered false.
  // start itself still reports success then, and stepFrames runs nothing.
  mStarted = true;
  mFrames = 0;
  mMix.clear();
  // A run without a window ends only when the test stops it.
  mRunning = engineStartUp(options) || !mSetup.mainWindow;
  return ::testing::AssertionSuccess();
}

void QelTestEngine::stop() {
  if (!mStarted) return;
  mStarted = false;
  mRunning = false;
  // The engine goes down while the hooks, pads and device options it ran with are still in place;
  // they are reset afterwards.
  engineShutDown();
  qelPortFlushMessages();
  qelPortDetachAllScriptedPads();
  qelPortSetScriptedKeys(false);
  qelGameHooks() = qelDefaultGameHooks();
  qelFrameState() = QelFrameState();
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  qelGpuSetDisplayModesOverride({});
  qelGpuSetPixelsSkipped(false);
  qelSetSceneSkippedWithPixels(false);
  std::error_code ec;
  if (!mPreviousFolder.empty()) fs::current_path(mPreviousFolder, ec);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

// Counts frames, not loop passes: a pass that leaves the frame counter alone adds nothing and the
// loop goes round again. A pass that finishes a frame and also ends the loop still counts. An
// answer below `n` means the loop has ended.
uint32_t QelTestEngine::stepFrames(uint32_t n) {
  uint32_t ran = 0;
  while (ran < n && mRunning) {
    const uint32_t before = qelFrameCounter();
    mRunning = engineLoopPass(engineLoopTimer());
    if (qelFrameCounter() != before) {
      // One frame's worth of sound, mixed on demand.
      if (QelSSoundEng* sound = QelSSoundEng::getInstance()) {
        if (QelAudioMixer* mixer = sound->mixer()) {
          // At a rate of 48000 this gives 800 sound frames. The buffer below takes two values for
          // each, so 1600, and holds the latest frame's sound alone.
          const uint32_t frames = mixer->sampleRate() / 60;
          if (mSetup.listen) {
            mMix.resize(size_t(frames) * 2);
            mixer->render(mMix.data(), frames);
          } else {
            mixer->advance(frames);
          }
        }
      }
      ++ran;
      ++mFrames;
    }
  }
  return ran;
}

::testing::AssertionResult QelTestEngine::runUntil(const std::function<bool()>& predicate, uint32_t maxFrames,
                                                   const char* what) {
  // The predicate is asked before the first step, so a condition that already holds costs no
  // frame, and once more after the last frame allowed.
  const uint32_t first = mFrames;
  while (!predicate()) {
    if (mFrames - first >= maxFrames || !mRunning || stepFrames(1) == 0) {
      return ::testing::AssertionFailure() << "\"" << what << "\" did not happen by frame " << mFrames << " ("
                                           << (mFrames - first) << " frames of at most " << maxFrames
                                           << (mRunning ? "" : ", the loop ended") << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Repeated calls while the key is held refresh the scripted state but post no further key-down
// message. keyUp clears the mark, so the next press posts again. Codes outside 1 to 255 are
// ignored.
void QelTestEngine::keyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  qelPortSetScriptedKey(virtualKey, true);
  if (!mKeys[static_cast<size_t>(virtualKey)]) qelPortPostKeyDown(virtualKey);
  mKeys[static_cast<size_t>(virtualKey)] = true;
}

void QelTestEngine::keyUp(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  qelPortSetScriptedKey(virtualKey, false);
  mKeys[static_cast<size_t>(virtualKey)] = false;
}

void QelTestEngine::releaseKeys() {
  for (int vk = 1; vk < 256; ++vk)
    if (mKeys[static_cast<size_t>(vk)]) keyUp(vk);
}

int QelTestEngine::attachPad() { return qelPortAttachScriptedPad(); }
void QelTestEngine::padButton(int pad, int button, bool down) { qelPortSetScriptedPadButton(pad, button, down); }
void QelTestEngine::padAxis(int pad, int axis, int value) { qelPortSetScriptedPadAxis(pad, axis, value); }
namespace {
// The client position the frame window turns back into (x, y).
void toClient(float x, float y, int32_t& cx, int32_t& cy) {
  int32_t w = 0, h = 0;
  qelFrameGraphics().backBufferSize(w, h);
  cx = static_cast<int32_t>(x) + w / 2;
  cy = (h - h / 2) - static_cast<int32_t>(y);
}
}  // namespace

void QelTestEngine::mouseMove(float x, float y) {
  int32_t cx = 0, cy = 0;
  toClient(x, y, cx, cy);
  qelPortPostMouseMove(cx, cy);
}

void QelTestEngine::mouseButton(int button, bool down, float x, float y) {
  int32_t cx = 0, cy = 0;
  toClient(x, y, cx, cy);
  qelPortPostMouseButton(button, down, cx, cy);
}

// Posts the request and no more: mRunning changes in a later step, when a loop pass answers false.
void QelTestEngine::requestClose() { qelPortPostCloseRequest(); }
