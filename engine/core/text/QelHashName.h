#pragma once
#include <cstdint>

// The engine's hashed name: start value 0xcde723a5, then h = (h + c) * 141 for
// each byte taken as a signed character. A missing text hashes to 0.
constexpr uint32_t kQelHashStart = 0xcde723a5u;

constexpr uint32_t hashName(const char* text) {
  if (text == nullptr) return 0;
  uint32_t h = kQelHashStart;
  for (; *text != '\0'; ++text) {
    // Bytes 0x80..0xFF enter as negative values, as a signed char would.
    int32_t c = static_cast<signed char>(*text);
    h = (h + static_cast<uint32_t>(c)) * 141u;
  }
  return h;
}

// Hash of a byte range that need not be zero-terminated.
constexpr uint32_t hashName(const char* text, uint32_t length) {
  if (text == nullptr) return 0;
  uint32_t h = kQelHashStart;
  for (uint32_t i = 0; i < length; ++i) {
    int32_t c = static_cast<signed char>(text[i]);
    h = (h + static_cast<uint32_t>(c)) * 141u;
  }
  return h;
}
