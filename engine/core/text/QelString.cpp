/*
 * Converts lazily between a byte text and its cached number, hash and character count. The number
 * setters leave a single valid form; ensureText formats it into text on demand, and edits finish
 * with textChanged, which drops the other caches. parseNumber, parseFloat and nextChar read mText
 * as it stands, so the text must be valid before they run. Character indices are found by stepping
 * nextChar from byte 0, so substr, find and split take time that grows with the position.
 */
#include "engine/core/text/QelString.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Every cache starts valid, because an empty text hashes to the start value, counts no characters
// and parses to 0.
QelString::QelString()
    : mFloat(0.0f), mFlags(kText | kInt | kFloat | kCount | kHash), mCharCount(0), mHash(kQelHashStart), mInt(0) {}

QelString::QelString(const char* text) : mText(text ? text : "") {}

QelString::QelString(const std::string& text) : mText(text) {}

QelString::QelString(uint32_t value) : mFlags(kInt), mInt(static_cast<int64_t>(value)) {}

QelString& QelString::operator=(const char* text) {
  mText = text ? text : "";
  textChanged();
  return *this;
}

// The number's flag survives formatting, so after setInt64(12) and c_str() both the text "12" and
// mInt stay valid.
void QelString::ensureText() {
  if (mFlags & kText) return;
  if (mFlags & kFloat) formatFloat();
  else if (mFlags & kInt) formatInt64();
  else {
    mText.clear();
    mFlags = kText;
  }
}

const char* QelString::c_str() {
  ensureText();
  return mText.c_str();
}

std::string QelString::toStdString() {
  ensureText();
  return mText;
}

uint32_t QelString::getHash() {
  if (mFlags & kHash) return mHash;
  ensureText();
  // The text may hold zero bytes after setLength; the hash stops at the first.
  mHash = hashName(mText.c_str());
  mFlags |= kHash;
  return mHash;
}

void QelString::setInt64(int64_t value) {
  mInt = value;
  mFlags = kInt;
}

void QelString::setFloat(float value) {
  mFloat = value;
  mFlags = kFloat;
}

// Copies the text alone; mDecimalPlaces stays as it was. Assigning a string to itself turns a held
// number into its text and drops the number.
void QelString::assignText(QelString& other) {
  ensureText();
  other.ensureText();
  if (&other != this) mText = other.mText;
  textChanged();
}

// Formatting comes first so that a held number is extended: setInt64(12) followed by append("a")
// gives "12a". Null adds nothing but still drops the caches.
void QelString::append(const char* text) {
  ensureText();
  if (text) mText += text;
  textChanged();
}

// The right operand is a copy, so formatting it leaves the caller's string alone, while this
// string does gain its text. Resetting the flags discards the hash and count that out copied from
// the left side.
QelString QelString::operator+(QelString right) {
  ensureText();
  right.ensureText();
  QelString out(*this);
  out.mText += right.mText;
  out.mFlags = kText;
  return out;
}

void QelString::appendChar(char c) {
  ensureText();
  mText.push_back(c);
  textChanged();
}

// The result is built in a local buffer before mText changes, so an argument may point into this
// string's own text. Truncation counts bytes and can cut a multi-byte character. A null format or
// a formatting error gives an empty text.
void QelString::format(const char* fmt, ...) {
  char buffer[1023];
  buffer[0] = '\0';
  if (fmt != nullptr) {
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n < 0) buffer[0] = '\0';
  }
  mText = buffer;
  textChanged();
}

// Tests for byte equality, length first. "abc" grown by setLength(5) no longer equals "abc",
// although its hash is unchanged.
bool QelString::compare(const char* text) {
  ensureText();
  if (text == nullptr) return false;
  size_t len = std::strlen(text);
  return mText.size() == len && std::memcmp(mText.data(), text, len) == 0;
}

// With 2 places, 2.75 splits into n = 2 and f = 0.75; multiplying by 10 and removing the whole
// part yields 7, then 5. With 0 places the dot remains, as in "2.".
void QelString::formatFloat() {
  // Single precision throughout, digit by digit, so the text matches what the
  // game has always shown (no rounding of the last digit).
  int32_t d = mDecimalPlaces;
  if (d < 0) d = 0;
  if (d > 61) d = 61;
  float value = mFloat;
  std::string out;
  if (std::isnan(value)) {
    out = "nan";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
  } else {
    float mag = std::fabs(value);
    // The integer part saturates rather than wrapping for huge magnitudes.
    uint64_t n = mag >= 1.8446744e19f ? UINT64_MAX : static_cast<uint64_t>(mag);
    float f = mag - static_cast<float>(n);
    if (f < 0.0f) f = 0.0f;
    char digits[24];
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    if (value < 0.0f) out.push_back('-');
    while (k > 0) out.push_back(digits[--k]);
    out.push_back('.');
    for (int i = 0; i < d; ++i) {
      f = f * 10.0f;
      int digit = static_cast<int>(f);
      if (digit > 9) digit = 9;
      out.push_back(static_cast<char>('0' + digit));
      f = f - static_cast<float>(digit);
    }
  }
  mText = out;
  mFlags |= kText;
}

void QelString::formatInt64() {
  int64_t v = mInt;
  // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 2^63 does not fit in
  // int64_t.
  uint64_t mag = v < 0 ? (~static_cast<uint64_t>(v) + 1) : static_cast<uint64_t>(v);
  char digits[24];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  std::string out;
  if (v < 0) out.push_back('-');
  while (k > 0) out.push_back(digits[--k]);
  mText = out;
  mFlags |= kText;
}

// Accepts an optional minus, digits and an optional fraction, which is checked but dropped:
// "-12.7" gives -12, while "12a" and "1.5x" give 0.
int64_t QelString::parseNumber() {
  // Locale-free and saturating: overlong digit runs stop at the 64-bit limits
  // instead of wrapping.
  const std::string& t = mText;
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  const bool negative = i == 1;
  const uint64_t limit = negative ? (uint64_t{1} << 63) : static_cast<uint64_t>(INT64_MAX);
  uint64_t v = 0;
  int64_t result = 0;
  bool ok = true;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      uint64_t digit = static_cast<uint64_t>(c - '0');
      // Tested before multiplying, so v * 10 + digit cannot pass the limit; once v equals the
      // limit, further digits keep it there.
      v = (v > (limit - digit) / 10) ? limit : v * 10 + digit;
      continue;
    }
    if (c == '.') {
      for (size_t j = i + 1; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') ok = false;
    } else {
      ok = false;
    }
    break;
  }
  if (ok) {
    if (negative) result = (v == (uint64_t{1} << 63)) ? INT64_MIN : -static_cast<int64_t>(v);
    else result = static_cast<int64_t>(v);
  }
  mInt = result;
  mFlags |= kInt;
  return result;
}

// Takes the same form as parseNumber, without exponents, so "1e5" gives 0. "2.25" is summed as 2 +
// 2 * 0.1 + 5 * 0.01 in single precision.
float QelString::parseFloat() {
  const std::string& t = mText;
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  float s = 0.0f;
  bool ok = true;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      s = s * 10.0f + static_cast<float>(c - '0');
      continue;
    }
    if (c != '.') {
      ok = false;
      break;
    }
    float scale = 0.1f;
    for (size_t j = i + 1; j < t.size(); ++j) {
      char e = t[j];
      if (e < '0' || e > '9') {
        ok = false;
        break;
      }
      s = s + static_cast<float>(e - '0') * scale;
      scale = scale / 10.0f;
    }
    break;
  }
  float result = ok ? ((!t.empty() && t[0] == '-') ? -s : s) : 0.0f;
  mFloat = result;
  mFlags |= kFloat;
  return result;
}

// Prefers the cached integer, then the text, then the float. A float is truncated toward zero and
// not cached.
int64_t QelString::toInt64() {
  if (mFlags & kInt) return mInt;
  if (mFlags & kText) return parseNumber();
  if (mFlags & kFloat) {
    float f = mFloat;
    if (std::isnan(f)) return 0;
    // The bounds are checked first because casting a float outside the int64_t range is undefined.
    if (f >= 9.2233720e18f) return INT64_MAX;
    if (f <= -9.2233720e18f) return INT64_MIN;
    return static_cast<int64_t>(f);
  }
  return 0;
}

namespace {

// Joins the payload bits of a sequence of len bytes: E2 9C 94 gives 2, then 0x9C, then 0x2714.
// Continuation bytes are masked, not validated.
uint32_t decodePayload(const unsigned char* p, int len) {
  static const unsigned char kLeadMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  uint32_t v = p[0] & kLeadMask[len];
  for (int i = 1; i < len; ++i) v = (v << 6) | (p[i] & 0x3F);
  return v;
}

}  // namespace

// Returning pos unchanged signals the end, and the stepping loops rely on it to stop. A zero byte
// also ends the walk, so characters behind it are not counted.
uint32_t QelString::nextChar(uint32_t pos, bool* pictograph) {
  bool picto = false;
  const uint32_t size = textLength();
  const auto* t = reinterpret_cast<const unsigned char*>(mText.data());
  if (pos >= size || t[pos] == 0) {
    if (pictograph) *pictograph = false;
    return pos;
  }
  unsigned lead = t[pos];
  int step;
  if (lead < 0x80) step = 1;
  else if ((lead & 0xE0) == 0xC0) step = 2;
  else if ((lead & 0xF0) == 0xE0) step = 3;
  else if ((lead & 0xF8) == 0xF0) step = 4;
  else if ((lead & 0xFC) == 0xF8) step = 5;
  else if ((lead & 0xFE) == 0xFC) step = 6;
  else step = 1;
  // A sequence cut short by the end of the text stops at the end.
  if (pos + static_cast<uint32_t>(step) > size) step = static_cast<int>(size - pos);
  uint32_t next = pos + static_cast<uint32_t>(step);
  // The lead byte is tested again because a four-byte sequence cut to three bytes also arrives
  // with step 3.
  if (step == 3 && (lead & 0xF0) == 0xE0) {
    uint32_t cp = decodePayload(t + pos, 3);
    picto = cp >= 0x2600 && cp <= 0x27BF;
  } else if (step == 4 && (lead & 0xF8) == 0xF0) {
    uint32_t cp = decodePayload(t + pos, 4);
    if ((cp >= 0x1F300 && cp <= 0x1F5FF) || (cp >= 0x1F600 && cp <= 0x1F6FF) || (cp >= 0x1F900 && cp <= 0x1F9FF)) {
      picto = true;
    } else if (cp >= 0x1F1E6 && cp <= 0x1F1FF && next + 4 <= size && (t[next] & 0xF8) == 0xF0) {
      // Two regional indicators form one flag, so the pair advances 8 bytes as a single character.
      uint32_t second = decodePayload(t + next, 4);
      if (second >= 0x1F1E6 && second <= 0x1F1FF) {
        next += 4;
        picto = true;
      }
    }
  }
  auto follows = [&](std::initializer_list<unsigned char> bytes) {
    if (next + bytes.size() > size) return false;
    uint32_t k = next;
    for (unsigned char b : bytes)
      if (t[k++] != b) return false;
    return true;
  };
  // The suffixes are tried in this order, each at most once. A keycap made of "1", EF B8 8F and E2
  // 83 A3 is thus one character of 7 bytes.
  if (follows({0xEF, 0xB8, 0x8F})) { next += 3; picto = true; }
  if (follows({0xE2, 0x83, 0xA3})) { next += 3; picto = true; }
  if (next + 4 <= size && t[next] == 0xF0 && t[next + 1] == 0x9F && t[next + 2] == 0x8F && t[next + 3] >= 0xBB &&
      t[next + 3] <= 0xBF) {
    next += 4;
    picto = true;
  }
  if (pictograph) *pictograph = picto;
  return next;
}

uint32_t QelString::charCount() {
  if (mFlags & kCount) return mCharCount;
  ensureText();
  uint32_t n = 0;
  for (uint32_t pos = 0;;) {
    uint32_t next = nextChar(pos, nullptr);
    if (next == pos) break;
    pos = next;
    ++n;
  }
  mCharCount = n;
  mFlags |= kCount;
  return n;
}

// An index past the last character yields the position where stepping stopped, so callers get a
// valid offset into mText.
uint32_t QelString::bytePosOfChar(uint32_t index) {
  uint32_t pos = 0;
  for (uint32_t i = 0; i < index; ++i) {
    uint32_t next = nextChar(pos, nullptr);
    if (next == pos) break;
    pos = next;
  }
  return pos;
}

void QelString::substr(QelString& out, uint32_t first, uint32_t count) {
  ensureText();
  uint32_t start = bytePosOfChar(first);
  uint32_t end = start;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t next = nextChar(end, nullptr);
    if (next == end) break;
    end = next;
  }
  // The piece is cut out before out is written, so out may be this string itself.
  std::string piece = mText.substr(start, end - start);
  out.mText = std::move(piece);
  out.textChanged();
}

int32_t QelString::find(const char* text, uint32_t first) {
  ensureText();
  if (text == nullptr) return -1;
  uint32_t start = bytePosOfChar(first);
  size_t hit = mText.find(text, start);
  if (hit == std::string::npos) return -1;
  // Character index of the match, counted from the start of the string.
  int32_t index = 0;
  for (uint32_t pos = 0; pos < hit;) {
    uint32_t next = nextChar(pos, nullptr);
    if (next == pos) break;
    pos = next;
    ++index;
  }
  return index;
}

// Yields one piece more than the separators found: "a,,b" gives "a", "" and "b". This string must
// not be an element of out, which is cleared first.
void QelString::split(std::vector<QelString>& out, const char* separator) {
  out.clear();
  ensureText();
  // An empty separator matches everywhere; the whole text is one piece rather
  // than an endless run of empty ones.
  if (separator == nullptr || separator[0] == '\0') {
    out.emplace_back(mText);
    return;
  }
  QelString sep(separator);
  const int32_t sepChars = static_cast<int32_t>(sep.charCount());
  int32_t a = find(separator, 0);
  QelString piece;
  // Without a match, -1 becomes UINT32_MAX as a count, so the first piece is the whole text and
  // the loop is skipped.
  substr(piece, 0, static_cast<uint32_t>(a));
  out.push_back(piece);
  while (a != -1) {
    int32_t start = a + sepChars;
    a = find(separator, static_cast<uint32_t>(start));
    substr(piece, static_cast<uint32_t>(start), a == -1 ? UINT32_MAX : static_cast<uint32_t>(a - start));
    out.push_back(piece);
  }
}

// Here n counts bytes, not characters, so a multi-byte character can be cut. Copying stops at the
// first zero byte.
void QelString::copyLeft(QelString& out, uint32_t n) {
  ensureText();
  size_t len = std::strlen(mText.c_str());
  if (len > n) len = n;
  out.mText = mText.substr(0, len);
  out.textChanged();
}

// The length is in bytes; growing pads with zeros, which charCount and getHash do not look past.
void QelString::setLength(uint32_t length) {
  ensureText();
  mText.resize(length, '\0');
  textChanged();
}
