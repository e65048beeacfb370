#pragma once
// Stateless transcoding between UTF-8, UTF-16 and UTF-32. With a null
// destination each routine only reports the room the result needs, so callers
// size a buffer with one call and fill it with a second.
#include <cstdint>

// Returns the size of the result in bytes, terminator included (4 x (code points + 1)).
uint32_t utf8ToUtf32(uint32_t* dst, const char* src);
// Returns the size of the result in bytes, terminator included (2 x (units + 1)).
uint32_t utf8ToUtf16(uint16_t* dst, const char* src);
// The source is counted, not terminated. Returns the bytes written, terminator included.
uint32_t utf16ToUtf8(char* dst, const uint16_t* src, uint32_t units);
