/*
 * Measures elapsed time from a replaceable counter. start() picks the source and fixes the unit,
 * counts or milliseconds; restart() and elapsedSeconds() follow that choice, so start() comes
 * first. The frame-exact switch is read when a source or seed is asked for.
 */
#include "engine/platform/app/QelTimer.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelFrameState.h"

namespace {
int64_t steadyNow(void*) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t frameNow(void*) { return static_cast<int64_t>(qelFrameCounter()); }

void steadySleep(void*, double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void steadyYield(void*) { std::this_thread::yield(); }

std::atomic<uint32_t> sClockSeed{0};

int64_t counterNow(const QelCounterSource& s) { return s.now ? s.now(s.user) : steadyNow(nullptr); }
}  // namespace

QelCounterSource qelSystemCounter() {
  if (qelFrameExact()) return QelCounterSource{&frameNow, nullptr, 60};
  return QelCounterSource{&steadyNow, nullptr, 1000000000, &steadySleep, &steadyYield};
}

uint32_t qelClockSeed() {
  if (qelFrameExact()) return sClockSeed.load(std::memory_order_relaxed);
  // Nanoseconds become milliseconds, cut to their low 32 bits.
  return static_cast<uint32_t>(steadyNow(nullptr) / 1000000);
}

void qelSetClockSeed(uint32_t seed) { sClockSeed.store(seed, std::memory_order_relaxed); }

void QelTimer::start() {
  // A source given to the constructor, or kept from an earlier start, is not replaced.
  if (source.now == nullptr) source = qelSystemCounter();
  frequency = source.frequency;
  if (frequency > 0) {
    usesCounter = 1;
    startCounter = counterNow(source);
  } else {
    // Without a counter frequency the source is read as milliseconds.
    usesCounter = 0;
    startMilliseconds = static_cast<uint32_t>(counterNow(source));
  }
}

void QelTimer::restart() {
  if (usesCounter) startCounter = counterNow(source);
  else startMilliseconds = static_cast<uint32_t>(counterNow(source));
}

float QelTimer::elapsedSeconds() const {
  if (usesCounter) {
    // Difference and frequency are each made float first, then divided as floats.
    float diff = static_cast<float>(counterNow(source) - startCounter);
    // On the frame counter, 30 counts over a frequency of 60 give 0.5 seconds.
    return diff / static_cast<float>(frequency);
  }
  // Unsigned subtraction survives a wrap of the 32-bit count: start 4294967290 and now 10 give 16
  // ms.
  uint32_t ms = static_cast<uint32_t>(counterNow(source)) - startMilliseconds;
  return static_cast<float>(static_cast<double>(ms) / 1000.0);
}
