#include "engine/platform/app/QelProgramEnd.h"

#include <signal.h>

#include <atomic>

#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "port/window/QelPortWindow.h"

namespace {
// Lock-free, so the handler may touch it; an exchange, because the two
// signals can be taken on two threads at once and only one of them may be
// the first.
std::atomic<int> sStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool sEnding = false;
int sExitStatus = 0;

void onStopSignal(int sig) {
  // Async-signal-safe only: the loop polls the flag. A program that is
  // already ending and gets another stop signal is stuck or too slow for
  // whoever sent it, who wants it gone now.
  if (sStopSignal.exchange(sig) != 0) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
}
}  // namespace

void qelInstallStopSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = &onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int qelStopSignal() { return sStopSignal.load(); }

void qelEndProgram(int status) {
  if (!sEnding) sExitStatus = status;
  sEnding = true;
  if (QelPortWindow* window = qelMainWindow()) window->destroy();
  else qelPortPostQuitMessage();
}

int qelProgramExitStatus() { return sExitStatus; }

void qelResetProgramEnd() {
  sStopSignal = 0;
  sEnding = false;
  sExitStatus = 0;
}

void qelEndOnMissingData(const std::string& logicalName, int pathMode, const std::string& reason) {
  const std::string file = qelResolveDataPath(logicalName, pathMode);
  qelPortMessageBox("Error", "The data file " + logicalName + " (" + (file.empty() ? "no such path" : file) +
                                 ") could not be loaded" + (reason.empty() ? "" : ": " + reason) +
                                 ". The game cannot run without it; install its data folder again.");
  qelEndProgram(1);
}
