/*
 * Checks text conversion between UTF-8, UTF-16, UTF-32 and Shift-JIS, and the text and fields of a
 * date. Wide results are held as raw bytes in a QelString and include a terminator unit, which the
 * expected values have to count.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/storage/QelTextEncoding.h"

namespace {

// Joins byte pairs, low byte first: 42 30 becomes 0x3042. The casts to unsigned char stop bytes
// from 0x80 up from spreading their sign into the high half. An odd last byte is dropped.
std::u16string units(QelString& s) {
  std::string bytes = s.toStdString();
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return out;
}

TEST(TextEncoding, Utf8ToUtf16StoresTheTerminatorUnit) {
  QelString src(""), out;
  QelString::convertEncoding(src, out, kQelEncodingUtf8, kQelEncodingUtf16);
  EXPECT_EQ(out.toStdString(), std::string(2, '\0'));
  QelString abc("a\xE3\x81\x82"), wide;
  QelString::convertEncoding(abc, wide, kQelEncodingUtf8, kQelEncodingUtf16);
  EXPECT_EQ(units(wide), (std::u16string{u'a', 0x3042, 0}));
  QelString back;
  QelString::convertEncoding(wide, back, kQelEncodingUtf16, kQelEncodingUtf8);
  EXPECT_EQ(back.toStdString(), "a\xE3\x81\x82");
  QelString u32;
  QelString::convertEncoding(abc, u32, kQelEncodingUtf8, kQelEncodingUtf32);
  // Two characters and the terminator at four bytes each.
  EXPECT_EQ(u32.toStdString().size(), 12u);
}

TEST(TextEncoding, RoutesWithoutConversionLeaveOutputUnchanged) {
  QelString src("xyz");
  // These pairs do nothing, and out is not even cleared, so a caller sees its earlier content.
  // That includes 2 to 2, whereas 0 to 0 below does copy.
  for (auto [from, to] : {std::pair{1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {0, 3}, {1, 3}}) {
    QelString out("keep");
    QelString::convertEncoding(src, out, from, to);
    EXPECT_EQ(out.toStdString(), "keep") << from << "->" << to;
  }
  QelString number(42u), copy;
  QelString::convertEncoding(number, copy, 0, 0);
  EXPECT_EQ(copy.toStdString(), "42");
}

TEST(TextEncoding, ShiftJisTable) {
  struct Case { const char* sjis; std::u16string utf16; };
  // Two-byte codes without a character become a single space, not two. 0xB1 is no lead byte, so
  // the 0x5C after it stands alone. Half-width bytes move up by 0xFEC0: 0xB1 gives 0xFF71.
  const Case cases[] = {
      {"\x81\x5F", u"\u005C"},          // the game's table, not the system map
      {"\x81\x60", u"\u301C"},
      {"\x81\x91", u"\u00A2"},
      {"\x88\x9F", u"\u4E9C"},
      {"\x82\xA0", u"\u3042"},
      {"\x87\x40", u" "},               // no character in the table
      {"\xEB\x40", u" "},               // lead bytes 0xEB and above
      {"\x81\x3F", u" "},               // trail below 0x40
      {"\xB1\x5C~", u"\uFF71\u005C~"},  // half-width katakana, single bytes stay
      {"\xA0\x80\xFD", u"\uFF60\u0080\u00FD"},
      {"a\x82", u"a "},                 // a lead byte at the end pairs with the terminator
  };
  for (const Case& c : cases) {
    QelString src(c.sjis), out;
    QelString::convertEncoding(src, out, kQelEncodingShiftJis, kQelEncodingUtf16);
    std::u16string expected = c.utf16;
    // Still expected after "a\x82", where the lead byte has already taken the source's terminator
    // as its partner.
    expected.push_back(0);
    EXPECT_EQ(units(out), expected) << c.sjis;
  }
  QelString src("\x82\xA0\x82\xA2"), utf8;
  QelString::convertEncoding(src, utf8, kQelEncodingShiftJis, kQelEncodingUtf8);
  EXPECT_EQ(utf8.toStdString(), "\xE3\x81\x82\xE3\x81\x84");
}

TEST(DateTime, TextAndFields) {
  const char* oldTz = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the new zone, so the expected times do not depend on the machine's
  // own.
  tzset();
  QelDateTime dt;
  dt.setFromTime(1546300800);  // 2019-01-01 00:00:00 UTC
  EXPECT_STREQ(dt.mText.c_str(), "2019-01-01 00:00:00");
  EXPECT_EQ(dt.mYear.toInt64(), 2019);
  // That day was a Tuesday, which is 2 when Monday is 1.
  EXPECT_EQ(dt.mWeekDay.toInt64(), 2);
  // Single-digit hour, minute and second show the padding with zeros.
  dt.setFromTime(1575014703);  // 2019-11-29 08:05:03 UTC
  EXPECT_STREQ(dt.mText.c_str(), "2019-11-29 08:05:03");
  EXPECT_EQ(dt.mEpochSeconds.toInt64(), 1575014703);
  // A variable that was not set is removed again, since an empty TZ is not the same as none.
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
