#pragma once
// The test engine: the program's own start-up, frame loop and shutdown,
// headless and frame-exact, for tests that check what a player would see
// after N frames. It creates the engine singletons in the start-up table's
// order (only those a test names), mixes sound in pull mode, writes the test's data folder with the
// tools into its scratch folder, feeds keyboard and pad input through the
// port layers' scripted input and steps the real loop one frame at a time.
// Nothing here sleeps or reads the wall clock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "port/gpu/QelGpuDeviceChoice.h"
#include "port/gpu/QelGpuTypes.h"

struct QelTestEngineSetup {
  // Scratch sub-folder; the current folder while the engine runs, so a data
  // folder written there becomes the data root.
  std::string name = "engine";
  // Names from the start-up table; empty creates all of them.
  std::vector<std::string> singletons;
  bool frameExact = true;
  uint32_t clockSeed = 1;
  bool mainWindow = true;
  bool controllers = true;
  // Every test draws on the software device, the reference every golden and
  // replay was made on, whatever the machine has and whatever QEL_GPU_DEVICE
  // says; a test of the OpenGL device asks for it here.
  QelGpuDeviceChoice device = QelGpuDeviceChoice::Software;
  // False lets the devices skip the pixel work of clears and draws, for runs
  // that check the game's state and never look at a picture.
  bool pixels = true;
  // False also leaves the scene's draw commands out of the frames whose
  // pixels are skipped (a watch may turn pixels on for one frame, which then
  // draws). Only for runs that read the game's state, never what was drawn.
  bool drawScene = true;
  // False moves the sound on each frame as mixing would (voices, buffers,
  // the decoders they feed) but mixes no sample: frameMix() stays empty.
  // Only for runs that never listen to the mix.
  bool listen = true;
  // The display's modes, for a full-screen run at a known size; empty keeps
  // the platform's (the headless drivers report one small mode).
  std::vector<QelGpuDisplayMode> displayModes;
  // Writes the data folder into the scratch folder before the start.
  std::function<bool(const std::string& folder, std::string* error)> writeData;
  // Fills the game hooks before the start (a boot, frame watchers).
  std::function<void()> installHooks;
};

class QelTestEngine {
 public:
  explicit QelTestEngine(QelTestEngineSetup setup = {});
  ~QelTestEngine();
  QelTestEngine(const QelTestEngine&) = delete;
  QelTestEngine& operator=(const QelTestEngine&) = delete;

  // Writes the data, then starts the engine up to and with its first frame.
  ::testing::AssertionResult start();
  // Shuts the engine down (the destructor does it too).
  void stop();

  // Runs n frames, each one pass of the main loop; fewer once the loop has
  // ended (the window was closed). Answers the frames run.
  uint32_t stepFrames(uint32_t n);
  // Steps until the predicate holds, at most maxFrames frames; the failure
  // names `what` and the frame reached.
  ::testing::AssertionResult runUntil(const std::function<bool()>& predicate, uint32_t maxFrames, const char* what);
  // Frames run since the start.
  uint32_t frame() const { return mFrames; }
  // False once the loop has ended.
  bool running() const { return mRunning; }

  // Scripted input through the port layers: a key held by virtual-key code
  // (with its key message), pads by pad codes.
  void keyDown(int virtualKey);
  void keyUp(int virtualKey);
  void releaseKeys();
  // Pads attached before start() are enumerated with the engine's start-up.
  int attachPad();
  void padButton(int pad, int button, bool down);
  void padAxis(int pad, int axis, int value);
  // The pointer in back-buffer pixels from the centre, y upwards (the window
  // toolkit's coordinates). Buttons: 1 left, 2 middle, 3 right.
  void mouseMove(float x, float y);
  void mouseButton(int button, bool down, float x, float y);
  // What a player's click on the close button produces.
  void requestClose();

  const std::string& folder() const { return mFolder; }
  // The sound mixed after the last frame: one frame's worth, stereo
  // interleaved; empty before the first frame or without sound output.
  const std::vector<float>& frameMix() const { return mMix; }

 private:
  QelTestEngineSetup mSetup;
  std::string mFolder;
  std::string mPreviousFolder;
  std::vector<bool> mKeys;
  std::vector<float> mMix;
  uint32_t mFrames = 0;
  bool mStarted = false;
  bool mRunning = false;
};
