#pragma once
// The timing rule the tile, cell and palette animations share: a time
// accumulator and a frame index consume frame durations, loop to a loop
// frame or end, and a frame is applied only when the index changes.
#include <cstdint>

struct QelAnimeClock {
  float mTime = 0;
  int32_t mLast = -1;
  int32_t mFrame = 0;

  // A step so long that walking it frame by frame would take this many
  // passes is cut there; no game step comes near it.
  static constexpr uint32_t kMaxPasses = 1u << 16;

  void restart() {
    mTime = 0;
    mLast = -1;
    mFrame = 0;
  }

  // Moves on while the time covers the current frame's duration. False when
  // the frames ran out without a loop. A loop whose frames all last 0 would
  // never use up any time: the walk stops after a whole lap of them.
  template <class Duration>
  bool consume(uint32_t frames, bool loops, uint32_t loopFrame, Duration duration) {
    uint32_t zeroRun = 0;
    for (uint32_t pass = 0;; ++pass) {
      const float d = static_cast<float>(duration(static_cast<uint32_t>(mFrame)));
      if (!(mTime >= d)) break;
      if (pass >= kMaxPasses) {
        mTime = 0;
        break;
      }
      if (d == 0) {
        if (++zeroRun > frames) break;
      } else {
        zeroRun = 0;
      }
      ++mFrame;
      mTime -= d;
      if (static_cast<uint32_t>(mFrame) >= frames) {
        if (!loops) return false;
        mFrame = static_cast<int32_t>(loopFrame);
      }
    }
    return true;
  }

  // True once per change of the frame index.
  bool takeChange() {
    if (mFrame == mLast) return false;
    mLast = mFrame;
    return true;
  }
};
