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
// read. Returns the process's exit status: 0, or 1 when the main window could
// not be created (no display, for one).
int engineMain();

const char* getExeFolderPath();
const char* getDataRootPath();

// One entry per engine singleton, in creation order. A service whose library
// is not part of the program yet has no create function; it slots in here.
struct QelSingletonEntry {
  const char* name;
  void (*create)();
  // The live instance, or null.
  QelSingletonBase* (*instance)();
};
const QelSingletonEntry* engineSingletonTable(size_t& count);
void createEngineSingletons();
// Destroys the live singletons, the most recently created first.
void destroyEngineSingletons();

// The pacing rule: a frame runs once more than frameStep / 60 s have passed.
inline bool framePacingDue(float elapsedSeconds, float frameStep) { return elapsedSeconds > frameStep / 60.0f; }

// One pass of the main loop: drains the messages (false once the quit message
// came), the frame-window step, then one paced frame at most.
bool engineLoopPass(QelTimer& timer);

// The fatal-signal handler: names the signal on standard error and ends the
// process with status 1, using only async-signal-safe calls. A signal that
// already has a handler (a sanitizer's) keeps it.
void installFatalSignalHandlers();

// 1 while the store client is initialised.
bool qelStoreFlag();
