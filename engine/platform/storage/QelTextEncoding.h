#pragma once
// Encoding identifiers of QelString::convertEncoding and the local date/time record.
#include <cstdint>
#include <ctime>

#include "engine/core/text/QelString.h"

enum QelTextEncoding : int {
  kQelEncodingUtf8 = 0,
  kQelEncodingUtf16 = 1,  // little-endian units stored in the string's bytes
  kQelEncodingUtf32 = 2,
  kQelEncodingShiftJis = 3,
};

// One Shift_JIS character (or byte) at `p` of `length` bytes: returns the
// UTF-16 unit and sets `used` to the bytes consumed.
uint16_t qelShiftJisToUnit(const unsigned char* p, uint32_t length, uint32_t& used);

// Nine engine strings, each holding an integer, plus the text.
struct QelDateTime {
  QelString mYear, mMonth, mDay, mHour, mMinute, mSecond, mText, mWeekDay, mEpochSeconds;

  void setNow();
  // Fills the record from a given clock value, read as local time.
  void setFromTime(int64_t secondsSince1970);
};
