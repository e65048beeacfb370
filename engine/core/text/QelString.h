#pragma once
// The engine string: a byte text that also caches its hash, a signed 64-bit
// integer, a float and its character count, each valid by a flag bit and kept
// until the text changes. Reading operations fill the caches, so a string
// belongs to one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"

class QelString {
 public:
  enum Flags : uint32_t {
    kText = 1,
    kInt = 2,
    kFloat = 4,
    kCount = 8,
    kHash = 0x10,
  };

  QelString();
  QelString(const char* text);  // null gives an empty text
  explicit QelString(uint32_t value);
  QelString(const std::string& text);
  QelString(const QelString&) = default;
  QelString& operator=(const QelString&) = default;
  QelString& operator=(const char* text);

  const char* c_str();
  std::string toStdString();
  uint32_t getHash();
  uint32_t flags() const { return mFlags; }
  int32_t decimalPlaces() const { return mDecimalPlaces; }
  void setDecimalPlaces(int32_t places) { mDecimalPlaces = places; }

  void setInt64(int64_t value);  // number only (flags 2)
  void setFloat(float value);    // number only (flags 4)
  float floatValue() const { return mFloat; }  // meaningful with flag 4

  void assignText(QelString& other);
  void append(const char* text);
  // Both operands first get a valid text (a number is formatted); the result
  // is this text with the right one appended, only its text valid.
  QelString operator+(QelString right);
  void appendChar(char c);
  // printf conventions; at most 1,022 characters are kept and the result is
  // always terminated.
  void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool compare(const char* text);

  void formatFloat();
  void formatInt64();
  int64_t parseNumber();
  float parseFloat();
  int64_t toInt64();

  // Byte position of the character after the one at `pos`, with pictograph
  // sequences (flags, keycaps, variation selectors, skin tones) taken whole.
  uint32_t nextChar(uint32_t pos, bool* pictograph);
  uint32_t charCount();
  void substr(QelString& out, uint32_t first, uint32_t count);
  int32_t find(const char* text, uint32_t first);
  void split(std::vector<QelString>& out, const char* separator);
  void copyLeft(QelString& out, uint32_t n);
  void setLength(uint32_t length);

  // Converts the text of `source` between the encodings of QelTextEncoding
  // (engine/platform/storage) into `output`; routes without a conversion leave
  // the output unchanged.
  static void convertEncoding(QelString& source, QelString& output, int from, int to);

 private:
  void ensureText();
  void textChanged() { mFlags = kText; }
  uint32_t bytePosOfChar(uint32_t index);
  uint32_t textLength() const { return static_cast<uint32_t>(mText.size()); }

  std::string mText;
  float mFloat = 0.0f;
  uint32_t mFlags = kText;
  uint32_t mCharCount = 0;
  uint32_t mHash = 0;
  int32_t mDecimalPlaces = 10;
  int64_t mInt = 0;
};
