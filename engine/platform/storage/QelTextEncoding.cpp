/*
 * Converts the bytes of an engine string between text encodings and fills a date record from a
 * clock value. Shift_JIS is decoded one character at a time through a lookup table into UTF-16
 * units, and its route to UTF-8 passes through those units first. The result is built apart and
 * replaces the output only at the end, so a pair without a route leaves the output untouched. The
 * date half splits local time into number fields and one formatted text.
 */
#include "engine/platform/storage/QelTextEncoding.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelUnicode.h"

namespace {

const uint16_t kShiftJisTable[] = {
#include "engine/platform/storage/QelShiftJisTable.inc"
};
constexpr uint32_t kTrailCount = 0xFC - 0x40 + 1;
static_assert(sizeof(kShiftJisTable) / sizeof(kShiftJisTable[0]) == (31 + 11) * kTrailCount,
              "one row per lead byte 0x81-0x9F and 0xE0-0xEA");

bool isLead(unsigned c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Low byte first whatever the host's byte order: 0x3042 is stored as 42 30.
void appendUnit(std::string& out, uint16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

std::string shiftJisToUtf16(const std::string& src) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(src.data());
  const uint32_t n = static_cast<uint32_t>(src.size());
  for (uint32_t i = 0; i < n;) {
    uint32_t used = 1;
    // The count is 2 only when two bytes remain, so i never passes n, and at least 1, so the loop
    // ends.
    appendUnit(out, qelShiftJisToUnit(p + i, n - i, used));
    i += used;
  }
  appendUnit(out, 0);
  return out;
}

}  // namespace

uint16_t qelShiftJisToUnit(const unsigned char* p, uint32_t length, uint32_t& used) {
  unsigned c = p[0];
  if (isLead(c)) {
    used = length >= 2 ? 2 : 1;
    // A lead byte in the last position pairs with the terminator.
    unsigned t = length >= 2 ? p[1] : 0;
    if (t < 0x40 || t > 0xFC) return 0x0020;
    // Leads 0xEB to 0xFC have no table row; leaving here keeps the index inside the array, with
    // both bytes already consumed.
    if (c >= 0xEB) return 0x0020;
    // The second lead range follows the 31 rows of the first. Bytes 82 A0 give row 1 and column
    // 0x60, so index 189 + 96 = 285.
    uint32_t row = c <= 0x9F ? c - 0x81 : 31 + (c - 0xE0);
    return kShiftJisTable[row * kTrailCount + (t - 0x40)];
  }
  used = 1;
  if (c >= 0xA0 && c <= 0xDF) return static_cast<uint16_t>(0xFF60 + (c - 0xA0));
  return static_cast<uint16_t>(c);
}

void QelString::convertEncoding(QelString& source, QelString& output, int from, int to) {
  // Copied before anything is written, so source and output may be the same string.
  const std::string text = source.toStdString();
  std::string result;
  if (from == to && from != kQelEncodingUtf32) {
    result = text;
  } else if (from == kQelEncodingUtf8 && to == kQelEncodingUtf16) {
    // The call with a null target only measures; the second one fills the buffer sized from it.
    uint32_t bytes = utf8ToUtf16(nullptr, text.c_str());
    std::vector<uint16_t> units(bytes / 2);
    utf8ToUtf16(units.data(), text.c_str());
    result.assign(reinterpret_cast<const char*>(units.data()), bytes);
  } else if (from == kQelEncodingUtf8 && to == kQelEncodingUtf32) {
    uint32_t bytes = utf8ToUtf32(nullptr, text.c_str());
    std::vector<uint32_t> units(bytes / 4);
    utf8ToUtf32(units.data(), text.c_str());
    result.assign(reinterpret_cast<const char*>(units.data()), bytes);
  } else if ((from == kQelEncodingUtf16 || from == kQelEncodingShiftJis) && to == kQelEncodingUtf8) {
    std::string utf16 = from == kQelEncodingShiftJis ? shiftJisToUtf16(text) : text;
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::vector<uint16_t> units(utf16.size() / 2);
    if (!units.empty()) std::memcpy(units.data(), utf16.data(), units.size() * 2);
    uint32_t bytes = utf16ToUtf8(nullptr, units.data(), static_cast<uint32_t>(units.size()));
    std::string utf8(bytes, '\0');
    utf16ToUtf8(utf8.data(), units.data(), static_cast<uint32_t>(units.size()));
    utf8.resize(bytes - 1);
    // A terminating zero unit stored in the UTF-16 text ends the UTF-8 text there.
    utf8.resize(std::strlen(utf8.c_str()));
    result = utf8;
  } else if (from == kQelEncodingShiftJis && to == kQelEncodingUtf16) {
    result = shiftJisToUtf16(text);
  } else {
    return;  // routes without a conversion leave the output unchanged
  }
  output.mText = result;
  output.mFlags = kText;
}

void QelDateTime::setFromTime(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets; tm_wday is kept as it is, with
  // Sunday as 0.
  mYear.setInt64(local.tm_year + 1900);
  mMonth.setInt64(local.tm_mon + 1);
  mDay.setInt64(local.tm_mday);
  mHour.setInt64(local.tm_hour);
  mMinute.setInt64(local.tm_min);
  mSecond.setInt64(local.tm_sec);
  mWeekDay.setInt64(local.tm_wday);
  mEpochSeconds.setInt64(seconds);
  mText.format("%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
               local.tm_min, local.tm_sec);
}

void QelDateTime::setNow() { setFromTime(static_cast<int64_t>(std::time(nullptr))); }
