#pragma once
// The data-file scrambler: a byte-stream cipher whose keystream depends on the
// key text and on every scrambled byte before the current one, so data can only
// be unscrambled from its first byte onward.
#include <cstdint>

// Scrambles / unscrambles `length` bytes in place; unscrambleData exactly
// undoes scrambleData with the same key text.
void scrambleData(const char* key, uint8_t* data, uint32_t length);
void unscrambleData(const char* key, uint8_t* data, uint32_t length);

// The key state after absorbing `key` (exposed for tests and tools).
uint64_t qelScrambleKeyState(const char* key);

// Chunked unscrambling: each step processes at most `chunkLimit` bytes, so the
// storage engine can unscramble one read chunk at a time.
struct QelScrambleStream {
  static constexpr uint32_t kChunkLimit = 0x60000;

  uint64_t state = 0;
  uint8_t* next = nullptr;
  uint32_t done = 0;
  uint32_t total = 0;
  uint32_t chunkLimit = kChunkLimit;

  void init(const char* key, uint8_t* data, uint32_t totalBytes);
  // Unscrambles the next chunk; true once every byte is done (also for 0 bytes).
  bool step();
};
