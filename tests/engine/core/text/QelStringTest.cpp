/*
 * Checks a string that holds a text next to an integer, a float, a hash and a character count,
 * with flag bits telling which of them are current. Getters work out a stale value on demand and
 * set its bit, while a text edit leaves only the text's bit. Since getters change the flags too,
 * the order of calls and flag checks matters. substr and find count in characters, nextChar in
 * bytes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelString.h"

namespace {

TEST(QelString, DefaultStateNeedsNoComputation) {
  QelString s;
  // All five bits are set: text 1, integer 2, float 4, and 8 and 0x10 for the hash and the
  // character count.
  EXPECT_EQ(s.flags(), 0x1Fu);
  EXPECT_EQ(s.toInt64(), 0);
  EXPECT_EQ(s.charCount(), 0u);
  EXPECT_EQ(s.getHash(), 0xcde723a5u);
  EXPECT_STREQ(s.c_str(), "");
}

TEST(QelString, NumbersBecomeTextAndKeepTheirFlags) {
  QelString seven(7u);
  EXPECT_EQ(seven.flags(), 2u);
  EXPECT_STREQ(seven.c_str(), "7");
  // Formatting adds the text's bit to the integer's, 2 + 1 = 3, so the number stays valid.
  EXPECT_EQ(seven.flags(), 3u);

  // Flags 6: the float wins when both numbers are valid.
  QelString both;
  both.setFloat(1.5f);
  both.parseNumber();  // parses the stored (empty) text: integer 0, flag 2
  EXPECT_EQ(both.flags(), 6u);
  both.setDecimalPlaces(1);
  // The integer is 0 here, so text made from it would not read 1.5.
  EXPECT_STREQ(both.c_str(), "1.5");
  EXPECT_EQ(both.flags(), 7u);
}

TEST(QelString, FloatFormatting) {
  struct Case { float value; int places; const char* text; };
  // These values are exact in binary, so even ten places show no rounding digits. Zero places
  // still leave the point, and negative zero loses its sign.
  const Case cases[] = {
      {1.5f, 10, "1.5000000000"},
      {-2.25f, 10, "-2.2500000000"},
      {0.5f, 10, "0.5000000000"},
      {3.0f, 0, "3."},
      {-0.0f, 2, "0.00"},
      {123.0f, 1, "123.0"},
  };
  for (const Case& c : cases) {
    QelString s;
    s.setFloat(c.value);
    s.setDecimalPlaces(c.places);
    EXPECT_STREQ(s.c_str(), c.text) << c.value;
  }
}

TEST(QelString, IntegerFormatting) {
  QelString s;
  s.setInt64(-9876543210LL);
  EXPECT_STREQ(s.c_str(), "-9876543210");
  // The magnitude of INT64_MIN is one more than INT64_MAX, so a formatter that merely negates the
  // value would overflow.
  s.setInt64(INT64_MIN);
  EXPECT_STREQ(s.c_str(), "-9223372036854775808");
}

TEST(QelString, ParseNumberTable) {
  struct Case { const char* text; int64_t value; };
  // The whole text has to be a number: "12.75" is cut to 12, but the stray x in "12.7x" makes the
  // result 0.
  const Case cases[] = {
      {"-42", -42}, {"12.75", 12}, {"12.7x", 0}, {"4a", 0}, {"", 0}, {"-", 0}, {"+1", 0},
      {" 1", 0}, {"7.", 7}, {"1e3", 0},
      {"99999999999999999999999", INT64_MAX},  // saturates instead of wrapping
      {"-99999999999999999999999", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
  };
  for (const Case& c : cases) {
    QelString s(c.text);
    EXPECT_EQ(s.parseNumber(), c.value) << c.text;
    // A failed parse sets the flag as well, so its 0 is cached and cannot be told from a real
    // zero.
    EXPECT_TRUE(s.flags() & QelString::kInt) << c.text;
  }
}

TEST(QelString, ParseFloatTable) {
  struct Case { const char* text; float value; };
  // A closing point is accepted, a second point or a leading plus voids the text.
  const Case cases[] = {{"-0.5", -0.5f}, {"1.2.3", 0.0f}, {"+1", 0.0f}, {"2.", 2.0f}, {"10", 10.0f}, {"", 0.0f}};
  for (const Case& c : cases) {
    QelString s(c.text);
    EXPECT_FLOAT_EQ(s.parseFloat(), c.value) << c.text;
    EXPECT_TRUE(s.flags() & QelString::kFloat) << c.text;
  }
}

TEST(QelString, EveryTextEditLeavesFlagsOne) {
  QelString s("12");
  s.getHash();
  s.charCount();
  s.parseNumber();
  // 0x1B is text 1, integer 2 and 0x18 for hash and count; the float's 4 is missing because
  // nothing asked for it.
  EXPECT_EQ(s.flags(), 0x1Bu);
  uint32_t oldHash = s.getHash();
  s.append("3");
  EXPECT_EQ(s.flags(), 1u);
  EXPECT_NE(s.getHash(), oldHash);
  EXPECT_EQ(s.getHash(), hashName("123"));
  s.appendChar('4');
  EXPECT_EQ(s.flags(), 1u);
  s.format("%d", 5);
  EXPECT_EQ(s.flags(), 1u);
  QelString other("x");
  s.assignText(other);
  EXPECT_EQ(s.flags(), 1u);
  s = "abc";
  EXPECT_EQ(s.flags(), 1u);
  QelString piece(3u);
  // The target counts as edited too: piece held only the integer 3 and ends with only the text
  // flag.
  s.substr(piece, 0, 1);
  EXPECT_EQ(piece.flags(), 1u);
}

TEST(QelString, ConcatenationFormatsNumberOperandsAndLeavesOnlyTheText) {
  QelString n;
  n.setInt64(3);
  QelString left("Watering0");
  left.getHash();
  const uint32_t leftHash = left.getHash();
  // n has no text yet, so the operator must format it first: "Watering0", "3", "_In".
  QelString joined = left + n + QelString("_In");
  EXPECT_STREQ(joined.c_str(), "Watering03_In");
  EXPECT_EQ(joined.flags(), 1u);
  EXPECT_EQ(joined.getHash(), hashName("Watering03_In"));
  EXPECT_EQ(left.getHash(), leftHash) << "the left operand keeps its text";
  QelString f;
  f.setFloat(1.5f);
  f.setDecimalPlaces(2);
  // The temporary lives to the end of the full expression, so its c_str() is valid for this
  // comparison only.
  EXPECT_STREQ((QelString("x=") + f).c_str(), "x=1.50");
  EXPECT_STREQ((QelString() + QelString()).c_str(), "");
  QelString number;
  number.setInt64(-7);
  QelString tail = number + QelString("!");
  EXPECT_STREQ(tail.c_str(), "-7!");
  EXPECT_EQ(tail.flags(), 1u) << "the integer cache is no longer valid";
}

TEST(QelString, FormatKeepsAtMost1022Characters) {
  QelString s;
  std::string longText(2000, 'z');
  s.format("%s", longText.c_str());
  EXPECT_EQ(s.toStdString().size(), 1022u);
}

TEST(QelString, CharacterCountsIncludingPictographs) {
  struct Case { const char* text; uint32_t count; };
  const Case cases[] = {
      {"a\xC3\xA9", 2},                                  // Latin letter and é
      {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", 1},           // regional-indicator pair
      {"\x80", 1},                                       // lone continuation byte
      {"\xE2\x9D\xA4\xEF\xB8\x8F", 1},                   // heart + variation selector
      {"1\xE2\x83\xA3", 1},                              // keycap
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},           // thumbs up + skin tone
      {"\xE3\x81\x82\xE3\x81\x84", 2},
      {"\xE3\x81", 1},                                   // cut-off sequence stops at the end
  };
  for (const Case& c : cases) {
    QelString s(c.text);
    EXPECT_EQ(s.charCount(), c.count) << c.text;
  }
  QelString flag("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5x");
  bool picto = false;
  // The result is the byte offset of the next character: the flag is two four-byte sequences, so 0
  // leads to 8.
  EXPECT_EQ(flag.nextChar(0, &picto), 8u);
  EXPECT_TRUE(picto);
  EXPECT_EQ(flag.nextChar(8, &picto), 9u);
  EXPECT_FALSE(picto);
  // At the end the offset no longer advances, so a loop over characters must test for the end
  // itself.
  EXPECT_EQ(flag.nextChar(9, &picto), 9u);
}

TEST(QelString, SubstrAndFindCountCharacters) {
  QelString jp("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A");
  QelString out;
  jp.substr(out, 1, 2);
  EXPECT_EQ(out.toStdString(), "\xE3\x81\x84\xE3\x81\x86");
  // The largest count means the rest of the text: five characters from index 3 leave two.
  jp.substr(out, 3, static_cast<uint32_t>(-1));
  EXPECT_EQ(out.charCount(), 2u);
  jp.substr(out, 9, 2);
  EXPECT_EQ(out.toStdString(), "");
  EXPECT_EQ(jp.find("\xE3\x81\x86", 0), 2);
  EXPECT_EQ(jp.find("\xE3\x81\x82", 1), -1);
  QelString ascii("abcabc");
  // The index counts from the start of the text, not from the search position, which would give 2.
  EXPECT_EQ(ascii.find("c", 3), 5);
}

TEST(QelString, SplitPieces) {
  std::vector<QelString> parts;
  QelString s("a,b,,c");
  s.split(parts, ",");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_STREQ(parts[0].c_str(), "a");
  EXPECT_STREQ(parts[1].c_str(), "b");
  EXPECT_STREQ(parts[2].c_str(), "");
  EXPECT_STREQ(parts[3].c_str(), "c");
  QelString trailing("x|");
  // The vector is reused with four old pieces in it; the size of 2 shows that split replaces them.
  trailing.split(parts, "|");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_STREQ(parts[1].c_str(), "");
  QelString none("whole");
  none.split(parts, ";");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_STREQ(parts[0].c_str(), "whole");
  // An empty separator terminates with the whole text as one piece.
  none.split(parts, "");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_STREQ(parts[0].c_str(), "whole");
  QelString multi("\xE3\x81\x82::\xE3\x81\x84");
  multi.split(parts, "::");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].toStdString(), "\xE3\x81\x84");
}

TEST(QelString, SetLengthAndCopyLeft) {
  QelString s("ab");
  s.setLength(4);
  EXPECT_EQ(s.toStdString().size(), 4u);
  EXPECT_EQ(s.getHash(), hashName("ab"));  // hashing stops at the first zero
  QelString left;
  s.copyLeft(left, 10);
  // The copy stops at the first zero, although the length is 4 and the limit 10.
  EXPECT_EQ(left.toStdString(), "ab");
  QelString t("hello");
  t.copyLeft(left, 3);
  EXPECT_EQ(left.toStdString(), "hel");
  t.setLength(2);
  // compare() returns true for equal texts, the reverse of strcmp's zero.
  EXPECT_TRUE(t.compare("he"));
  EXPECT_FALSE(t.compare("hel"));
}

}  // namespace
