#include "engine/core/text/QelUnicode.h"

namespace {

// Decodes one UTF-8 sequence at p. Returns the bytes consumed (0 at the
// terminator) and sets `ok` when a value was produced. Continuation bytes are
// taken as they are; a sequence that runs into the terminator ends the text
// there, so nothing past the terminator is ever read.
uint32_t decodeUtf8(const unsigned char* p, uint32_t& value, bool& ok) {
  ok = false;
  unsigned lead = p[0];
  if (lead == 0) return 0;
  int extra;
  uint32_t v;
  if (lead < 0x80) { value = lead; ok = true; return 1; }
  if ((lead & 0xE0) == 0xC0) { extra = 1; v = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; v = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; v = lead & 0x07; }
  else if ((lead & 0xFC) == 0xF8) { extra = 4; v = lead & 0x03; }
  else if ((lead & 0xFE) == 0xFC) { extra = 5; v = lead & 0x01; }
  else return 1;  // stray continuation byte, 0xFE or 0xFF: skipped
  for (int i = 1; i <= extra; ++i) {
    if (p[i] == 0) return 0;  // truncated: the text ends at this zero
    v = (v << 6) | (p[i] & 0x3F);
  }
  value = v;
  ok = true;
  return static_cast<uint32_t>(extra + 1);
}

// Calls fn(value, bytesUsed) for every value of a terminated UTF-8 text.
template <class Fn>
void forEachUtf8Value(const char* src, Fn fn) {
  const auto* p = reinterpret_cast<const unsigned char*>(src ? src : "");
  for (;;) {
    uint32_t v;
    bool ok;
    uint32_t used = decodeUtf8(p, v, ok);
    if (used == 0) break;
    p += used;
    if (ok) fn(v, used);
  }
}

}  // namespace

uint32_t utf8ToUtf32(uint32_t* dst, const char* src) {
  uint32_t n = 0;
  forEachUtf8Value(src, [&](uint32_t v, uint32_t) {
    if (dst) dst[n] = v;
    ++n;
  });
  if (dst) dst[n] = 0;
  return 4 * (n + 1);
}

uint32_t utf8ToUtf16(uint16_t* dst, const char* src) {
  uint32_t n = 0;
  forEachUtf8Value(src, [&](uint32_t v, uint32_t used) {
    // Values of three or fewer bytes are one unit, surrogate range included;
    // longer forms become a pair.
    if (used <= 3) {
      if (dst) dst[n] = static_cast<uint16_t>(v);
      ++n;
    } else {
      uint32_t w = (v - 0x10000) & 0xFFFFF;
      if (dst) {
        dst[n] = static_cast<uint16_t>(0xD800 | (w >> 10));
        dst[n + 1] = static_cast<uint16_t>(0xDC00 | (w & 0x3FF));
      }
      n += 2;
    }
  });
  if (dst) dst[n] = 0;
  return 2 * (n + 1);
}

uint32_t utf16ToUtf8(char* dst, const uint16_t* src, uint32_t units) {
  uint32_t n = 0;
  auto put = [&](uint32_t byte) {
    if (dst) dst[n] = static_cast<char>(byte);
    ++n;
  };
  for (uint32_t i = 0; i < units; ++i) {
    uint32_t v = src[i];
    if (v >= 0xD800 && v <= 0xDBFF) {
      // A high surrogate in the last position has no partner: it is written
      // as its own value rather than reading past the end of the source.
      if (i + 1 < units) {
        v = (v - 0xD800) * 0x400 + (static_cast<uint32_t>(src[i + 1]) - 0xDC00) + 0x10000;
        ++i;
      }
    }
    if (v < 0x80) {
      put(v);
    } else if (v < 0x800) {
      put(0xC0 | ((v >> 6) & 0x1F));
      put(0x80 | (v & 0x3F));
    } else if (v <= 0xFFFF) {
      put(0xE0 | ((v >> 12) & 0x0F));
      put(0x80 | ((v >> 6) & 0x3F));
      put(0x80 | (v & 0x3F));
    } else {
      put(0xF0 | ((v >> 18) & 0x07));
      put(0x80 | ((v >> 12) & 0x3F));
      put(0x80 | ((v >> 6) & 0x3F));
      put(0x80 | (v & 0x3F));
    }
  }
  put(0);
  return n;
}
