#pragma once
// The whole life of the process after the entry point: start-up configuration,
// data root, engine singletons in a fixed order, window and controllers, the
// first frame, the loop over window messages and paced frames, and the
// teardown in reverse order.
#include <cstddef>
#include <string>

#include "engine/platform/app/QelTimer.h"

class QelSingletonBase;

// Runs the engine until the main window is gone. The command line is not
// read. Returns the process's exit status: 0, 1 when the main window could
// not be created (no display, for one), or the status the program was ended
// with (qelEndProgram). SIGTERM and SIGINT end it as the quit box's "Yes".
int engineMain();

// How the engine starts. The program uses the defaults; tests and replays
// choose frame-exact mode and may leave services out.
struct QelEngineOptions {
  // The frame clock is the frame counter instead of the wall clock, a frame
  // runs at every pass of the loop, and each frame first waits until the work
  // queued on other threads has finished.
  bool frameExact = false;
  // In frame-exact mode the clock seed of the random generators is this.
  uint32_t clockSeed = 0;
  // Null creates every singleton of the start-up table; otherwise only the
  // names this answers true for, still in the table's order.
  bool (*wantSingleton)(const char* name, void* user) = nullptr;
  void* user = nullptr;
  bool mainWindow = true;
  bool controllers = true;
  // The sound output is mixed on demand (QelAudioMixer::render) instead of
  // by the device, and the MIDI sequencer advances with the frames instead of
  // on its thread.
  bool audioPullMode = false;
};

// The start-up half of engineMain, up to and with the first frame. Answers
// whether the main window was created (without one the loop would never end).
bool engineStartUp(const QelEngineOptions& options);
// The shutdown half: singletons in reverse order, store client, window layer.
void engineShutDown();

const char* getExeFolderPath();
const char* getDataRootPath();
// The data root the start-up will choose, from the current folder and the
// program's: callable before the start-up.
std::string engineChooseDataRoot();

// One entry per engine singleton, in creation order. A service whose library
// is not part of the program yet has no create function; it slots in here.
struct QelSingletonEntry {
  const char* name;
  void (*create)();
  // The live instance, or null.
  QelSingletonBase* (*instance)();
};
const QelSingletonEntry* engineSingletonTable(size_t& count);
void createEngineSingletons(bool (*want)(const char* name, void* user) = nullptr, void* user = nullptr);
// Destroys the live singletons, the most recently created first.
void destroyEngineSingletons();

// The pacing rule: a frame runs once more than frameStep / 60 s have passed.
inline bool framePacingDue(float elapsedSeconds, float frameStep) { return elapsedSeconds > frameStep / 60.0f; }

// The pacing of one loop pass: true when a frame is due, with the timer
// restarted. Otherwise the thread sleeps until shortly before the frame is
// due; while nobody sees the window (`unseen`: minimised or inactive) it
// sleeps until it is due, as precision no longer matters.
bool enginePaceFrame(QelTimer& timer, float frameStep, bool unseen);

// One pass of the main loop: a stop signal ends the program, then it drains
// the messages (false once the quit message came), the frame-window step,
// then one paced frame at most.
bool engineLoopPass(QelTimer& timer);
// The main loop's timer, started by engineStartUp.
QelTimer& engineLoopTimer();

// The fatal-signal handler: names the signal on standard error and ends the
// process with status 1, using only async-signal-safe calls. A signal that
// already has a handler (a sanitizer's) keeps it.
void installFatalSignalHandlers();

// 1 while the store client is initialised.
bool qelStoreFlag();
