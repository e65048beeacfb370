#pragma once
// The engine's xorshift128 generator: four 32-bit words, one number per step.
// Game logic draws from it so that a run seeded alike replays alike.
#include <cstdint>

class QelRand {
 public:
  // The published start state of the generator.
  void reset() {
    mX = 123456789u;
    mY = 362436069u;
    mZ = 521288629u;
    mW = 88675123u;
  }
  void seed(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    mX = x;
    mY = y;
    mZ = z;
    mW = w;
  }
  uint32_t next() {
    const uint32_t t = mX ^ (mX << 11);
    mX = mY;
    mY = mZ;
    mZ = mW;
    mW = mW ^ (mW >> 19) ^ t ^ (t >> 8);
    return mW;
  }
  // The next number times 2^-32: a float in [0, 1] (large numbers round up to 1).
  float nextFloat() { return static_cast<float>(next()) * 2.3283064e-10f; }

  uint32_t mX = 123456789u;
  uint32_t mY = 362436069u;
  uint32_t mZ = 521288629u;
  uint32_t mW = 88675123u;
};
