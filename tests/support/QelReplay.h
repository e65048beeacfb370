#pragma once
// Replays: a plain-text input log played through the test engine's scripted
// input, with the state hash checked every 60 frames.
//
//   # what the log shows
//   frames 240          how many frames the replay runs
//   0                   from frame 0: nothing held
//   30 Right            from frame 30: the right arrow held
//   90 Right Z Pad0.A   keys by name, pads as PadN.Button
//   120
//   hash 60 9c3e...     recorded checkpoints: the hash after frame 60
//   ends 200            the program ends its loop itself in frame 200
//   screen 150 title    the screen a player reads after frame 150, by name
//
// A line "<frame> <keys...>" says what is held from that frame on; frames
// count from 0 after the first frame. The hash of a checkpoint folds in the
// state hash of every frame before it, so a difference anywhere in its 60
// frames shows. Key names: A-Z, 0-9, Left Right Up Down Return Escape Space
// Tab Shift Control Alt F1-F12; pad buttons A B X Y Back Guide Start
// LeftStick RightStick LeftShoulder RightShoulder Up Down Left Right. A
// program may add names of its own (logical keys) through a resolver, which
// gives the keyboard key each stands for when it is pressed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class QelTestEngine;

struct QelReplayLog {
  struct Change {
    uint32_t frame = 0;
    std::vector<std::string> held;
  };
  struct Checkpoint {
    uint32_t frame = 0;
    uint64_t hash = 0;
    bool operator==(const Checkpoint&) const = default;
  };
  uint32_t frames = 0;
  // The frame in which the program is to end its own loop (it quits), or
  // none: then it must run all the frames.
  bool ends = false;
  uint32_t endFrame = 0;
  std::vector<Change> changes;
  std::vector<Checkpoint> checkpoints;
  // The screens the log names: after which frame each stands for the
  // player to read, for the picture checks that play the log.
  struct Screen {
    uint32_t frame = 0;
    std::string name;
  };
  std::vector<Screen> screens;
  // The text lines as read, for re-recording with comments kept.
  std::vector<std::string> lines;

  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& path, std::string* error);
  // The same log with its hash lines replaced by `checkpoints`.
  std::string withCheckpoints(const std::vector<Checkpoint>& checkpoints) const;
  // Pads the log names (PadN.*): N + 1, 0 without any.
  int padCount() const;
};

constexpr uint32_t kQelReplayCheckpointFrames = 60;

// Called after each frame of a replay with the frame's number (from 0), for
// checks of what that frame showed.
using QelReplayFrameWatch = std::function<void(uint32_t frame)>;

// Plays the log on a started engine (pads already attached) and answers
// the checkpoints it produced. With `stopOnceParted`, a run expected to part
// from those checkpoints ends at the first one whose hash differs: what it
// would play after that is checked by nothing.
std::vector<QelReplayLog::Checkpoint> qelPlayReplay(QelTestEngine& engine, const QelReplayLog& log,
                                                    std::string* error, const QelReplayFrameWatch& watch = {},
                                                    const std::vector<QelReplayLog::Checkpoint>* stopOnceParted = nullptr);

// Compares the played checkpoints with the recorded ones; the failure names
// the first frame whose hash differs.
::testing::AssertionResult qelReplayCheckpointsMatch(const std::vector<QelReplayLog::Checkpoint>& recorded,
                                                     const std::vector<QelReplayLog::Checkpoint>& played);

// Answers the keyboard key (virtual-key code) a program's own key name stands
// for at this moment, 0 when nothing is bound to it (nothing is pressed), -1
// for a name it does not know. Key and pad names come first. Set it before
// a log is parsed; null drops it.
using QelReplayKeyResolver = int (*)(const std::string& name);
void qelSetReplayKeyResolver(QelReplayKeyResolver resolver);

// Loads the log at `path` and plays it with `play`; compares the checkpoints
// with the recorded ones, or, when recording, writes them into the log and
// skips the test.
void qelCheckReplayLog(const std::string& path,
                       const std::function<std::vector<QelReplayLog::Checkpoint>(const QelReplayLog&)>& play);

// True when the run should record instead of compare (QEL_REPLAY_RECORD set,
// as scripts/record-replays does).
bool qelReplayRecording();
