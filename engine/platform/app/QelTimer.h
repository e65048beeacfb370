#pragma once
// Stopwatch of the main loop, the shader timer and the MIDI player. The counter
// source can be replaced so that the pacing can be driven by a test clock.
#include <cstdint>

// Returns a monotonic count; the frequency says how many counts make a second.
struct QelCounterSource {
  int64_t (*now)(void* user) = nullptr;
  void* user = nullptr;
  int64_t frequency = 0;
  // Lets the calling thread wait about that many seconds of this counter.
  // Null for a counter that does not follow the wall clock (a test's, the
  // frame counter's): nobody waits for it.
  void (*sleep)(void* user, double seconds) = nullptr;
  // Passes the calling thread's core on for a moment, for a wait too short to
  // sleep. Null for a counter that does not follow the wall clock: giving the
  // core away would only make a loop on a test's clock last as long as the
  // machine is busy, and its clock would not move for it.
  void (*yield)(void* user) = nullptr;
};

struct QelTimer {
  uint8_t usesCounter = 0;
  int64_t startCounter = 0;
  uint32_t startMilliseconds = 0;
  int64_t frequency = 0;
  QelCounterSource source;

  QelTimer() = default;
  explicit QelTimer(const QelCounterSource& counter) : source(counter) {}

  void start();
  void restart();
  float elapsedSeconds() const;
  bool canSleep() const { return source.sleep != nullptr; }
  void sleepFor(double seconds) const {
    if (source.sleep != nullptr && seconds > 0.0) source.sleep(source.user, seconds);
  }
  void yieldBriefly() const {
    if (source.yield != nullptr) source.yield(source.user);
  }
};

// The steady clock in nanoseconds; in frame-exact mode the frame counter at
// 60 counts a second, so every timer reads frames, not the wall clock.
QelCounterSource qelSystemCounter();

// The seed random generators take from the clock: the clock itself in play,
// the start-up option's seed in frame-exact mode.
uint32_t qelClockSeed();
void qelSetClockSeed(uint32_t seed);
