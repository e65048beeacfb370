#include "engine/platform/storage/QelScramble.h"

#include "engine/platform/storage/QelScrambleKeys.h"

uint64_t qelScrambleKeyState(const char* key) {
  uint64_t s = kQelScrambleStart;
  if (key == nullptr) return s;
  for (; *key != '\0'; ++key) {
    // Key bytes enter sign-extended: 0x80..0xFF count as negative values.
    const int64_t c = static_cast<signed char>(*key);
    s = (s + static_cast<uint64_t>(c)) * kQelScrambleMultiplier;
  }
  return s;
}

namespace {
// The state advances by the scrambled byte in both directions, so the same
// loop serves both with only the choice of which byte feeds the state.
template <bool kScramble>
uint64_t run(uint64_t s, uint8_t* data, uint32_t index, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n, ++index) {
    const uint8_t in = data[n];
    const uint8_t k = static_cast<uint8_t>(s >> (index & 31u));
    const uint8_t out = static_cast<uint8_t>(in ^ k);
    data[n] = out;
    s = (s + (kScramble ? out : in)) * kQelScrambleMultiplier;
  }
  return s;
}
}  // namespace

void scrambleData(const char* key, uint8_t* data, uint32_t length) {
  run<true>(qelScrambleKeyState(key), data, 0, length);
}

void unscrambleData(const char* key, uint8_t* data, uint32_t length) {
  run<false>(qelScrambleKeyState(key), data, 0, length);
}

void QelScrambleStream::init(const char* key, uint8_t* data, uint32_t totalBytes) {
  state = qelScrambleKeyState(key);
  next = data;
  total = totalBytes;
  done = 0;
  chunkLimit = kChunkLimit;
}

bool QelScrambleStream::step() {
  if (done < total) {
    uint32_t n = total - done;
    if (n > chunkLimit) n = chunkLimit;
    state = run<false>(state, next, done, n);
    next += n;
    done += n;
  }
  return done >= total;
}
