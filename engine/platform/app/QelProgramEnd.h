#pragma once
// The ways the program ends other than by the quit box: a stop signal from
// the terminal or the system, and data it cannot run without. Each takes the
// path of the box's "Yes": the main window is destroyed, the loop ends and
// the engine shuts down in order. Only the exit status differs.
#include <string>

// SIGTERM and SIGINT ask the program to end without asking the player; the
// main loop acts on it at its next pass. A second one while the program ends
// ends the process at once, as the signal's default action does. Installed
// before the video system starts, which then leaves them in place.
void qelInstallStopSignalHandlers();
// The stop signal that came, or 0.
int qelStopSignal();

// Ends the program with `status`: the main window is destroyed (without a
// window the quit message is posted), so the loop ends at its next pass.
// The first status given is kept.
void qelEndProgram(int status);
// What engineMain returns once the loop has ended: 0 unless qelEndProgram
// was given another status.
int qelProgramExitStatus();
// Forgets a requested end and a stop signal (a new engine in the same
// process).
void qelResetProgramEnd();

// A data file the program cannot run without (the render passes, the boot
// and title packages) failed to load: the box of a missing data folder names
// its logical name, its file and the reason, and the program ends with
// status 1.
void qelEndOnMissingData(const std::string& logicalName, int pathMode, const std::string& reason);
