/*
 * Pins down which documents a lenient JSON decoder accepts and what tree it leaves behind,
 * including after a failure. Most tests go through a small helper that decodes synchronously and
 * returns the success flag with the root, so both can be checked together. The last test runs the
 * same kind of documents through a decoder object on a worker, where the result may be read only
 * once the decoder is idle again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/task/QelQueuedWork.h"

namespace {

struct Decoded {
  bool ok;
  QelJSONValue::SPtr root;
};

Decoded decode(const std::string& text) {
  Decoded d;
  d.ok = QelJSONDecoder::decode(text.c_str(), d.root);
  return d;
}

// Needs no null check for absent children, because a failed lookup gives a sentinel value with
// empty text.
std::string text(QelJSONValue* v) { return v->toStdString(); }

TEST(JSONDecoder, AcceptedAndRejectedForms) {
  struct Case { const char* doc; bool ok; uint32_t children; };
  // The child count is checked for rejected documents too, since the root survives a failure. For
  // example, "[1e5]" keeps the 1 it had read before the "e" stopped it, while "{a:1}" fails before
  // any member exists.
  const Case cases[] = {
      {"[]", true, 0},
      {"{}", true, 0},
      {"", true, 0},
      {"  [ 1 , 2 ]  trailing text is ignored", true, 2},
      {"[1,2,]", true, 3},
      {"[,]", true, 2},
      {"[null]", true, 1},
      {"[true]", false, 1},  // an empty literal, then "t" fails the array
      {"[1e5]", false, 1},
      {"{\"a\":1,}", false, 1},
      {"{\"a\":1 \"b\":2}", false, 1},
      {"{a:1}", false, 0},
      {"[1 /* no comments */]", false, 1},
      {"[1,", false, 1},
      {"[\"open", false, 0},
      {"{\"a\" 1}", false, 0},
      {"{\"a\":\"x\",\"a\":\"y\"}", true, 2},
  };
  for (const Case& c : cases) {
    Decoded d = decode(c.doc);
    EXPECT_EQ(d.ok, c.ok) << c.doc;
    ASSERT_TRUE(d.root) << c.doc;
    EXPECT_EQ(d.root->childCount(), c.children) << c.doc;
  }
}

TEST(JSONDecoder, ArrayElementsAreNamedByIndex) {
  Decoded d = decode("[1,2,]");
  EXPECT_EQ(text(d.root->getChild("0")), "1");
  EXPECT_EQ(text(d.root->getChild("1")), "2");
  // The trailing comma makes a real third element. Its text is empty like the sentinel's, so only
  // the pointer comparison tells them apart.
  QelJSONValue* last = d.root->getChild("2");
  EXPECT_NE(last, QelJSONValue::missingChild());
  EXPECT_EQ(text(last), "");
  // The temporary result lives until the end of the full expression, which keeps the root held
  // while the raw child pointer is used.
  EXPECT_EQ(text(decode("[null]").root->getChild("0")), "null");
}

TEST(JSONDecoder, ObjectsNestAndDuplicatesFindTheLast) {
  Decoded d = decode("{\"Objects\":[{\"Class\":\"Foo\",\"n\":\"12\"}],\"k\":\"x\",\"k\":\"y\"}");
  ASSERT_TRUE(d.ok);
  QelJSONValue* entry = d.root->getChild("Objects")->getChild("0");
  EXPECT_EQ(text(entry->getChild("Class")), "Foo");
  EXPECT_EQ(entry->getChild("n")->toInt64(), 12);
  EXPECT_EQ(text(d.root->getChild("k")), "y");
  // Missing paths end at the sentinel, whose value is empty and 0.
  QelJSONValue* missing = d.root->getChild("nope")->getChild("deeper");
  EXPECT_EQ(missing, QelJSONValue::missingChild());
  EXPECT_EQ(text(missing), "");
  EXPECT_EQ(missing->toInt64(), 0);
}

TEST(JSONDecoder, FailureKeepsWhatWasAppended) {
  // The array under "b" fails at true, so it is dropped along with the "2" already read, and
  // decoding stops before "c".
  Decoded d = decode("{\"a\":\"1\",\"b\":[\"2\",true],\"c\":3}");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(text(d.root->getChild("a")), "1");
  EXPECT_EQ(d.root->getChild("b"), QelJSONValue::missingChild()) << "the failing member is not appended";
  EXPECT_EQ(d.root->getChild("c"), QelJSONValue::missingChild());
}

TEST(JSONDecoder, StringEscapes) {
  // The expected value is a std::string because one case contains a zero byte, which would end a
  // plain C string early.
  struct Case { const char* doc; std::string value; };
  const Case cases[] = {
      {"\"\\u00e9\"", "\xc3\xa9"},
      {"\"\\u00E9\"", "\xc3\xa9"},
      {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
      {"\"\\q\\\"\\\\\\/\"", "q\"\\/"},
      {"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
      {"\"\\u00zz\"", std::string("\0", 1)},  // non-hex digits count as 0
      {"\"raw \xe3\x81\x82\"", "raw \xe3\x81\x82"},
  };
  for (const Case& c : cases) {
    Decoded d = decode(c.doc);
    EXPECT_TRUE(d.ok) << c.doc;
    // The value's text as stored, embedded zeros included.
    std::string v = d.root->toStdString();
    EXPECT_EQ(v, c.value) << c.doc;
  }
  for (const char* bad : {"\"\\ud83d x\"", "\"\\u12", "\"abc\\"}) {
    EXPECT_FALSE(decode(bad).ok) << bad;
  }
}

TEST(JSONDecoder, ByteOrderMarkIsSkipped) {
  Decoded d = decode("\xef\xbb\xbf[\"a\"]");
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(text(d.root->getChild("0")), "a");
}

TEST(JSONDecoder, DeepNestingFailsCleanly) {
  // Exactly kMaxDepth levels must still pass, so the limit is inclusive.
  std::string ok(QelJSONDecoder::kMaxDepth, '[');
  ok += std::string(QelJSONDecoder::kMaxDepth, ']');
  EXPECT_TRUE(decode(ok).ok);
  std::string deep(100000, '[');
  EXPECT_FALSE(decode(deep).ok);
  std::string deepObjects;
  // Objects are tried as well as arrays, so that nesting through member values is also covered.
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
  EXPECT_FALSE(decode(deepObjects).ok);
}

// Waits at most once and does not loop, so callers assert isIdle() before they read the result.
void waitIdle(QelJSONDecoder& decoder) {
  if (!decoder.isIdle()) qelWaitQueuedWork();
}

TEST(JSONDecoder, DecodesOnItsOwnThread) {
  QelJSONDecoder::SPtr decoder(new QelJSONDecoder());
  EXPECT_TRUE(decoder->isIdle());
  // A long document (the worker yields before every value) keeps the decoder
  // busy while the second start is made, which is ignored.
  std::string big = "[0";
  for (int i = 1; i < 20000; ++i) big += ",0";
  big += "]";
  decoder->startDecode(big.c_str());
  // Had this start taken effect, the decode would fail with one child; success with 20000 children
  // shows that the first document was the one decoded.
  decoder->startDecode("[true]");
  waitIdle(*decoder);
  ASSERT_TRUE(decoder->isIdle());
  EXPECT_TRUE(decoder->success());
  ASSERT_TRUE(decoder->result());
  EXPECT_EQ(decoder->result()->childCount(), 20000u);

  // The decoder is reused; each decode replaces the result.
  decoder->startDecode("[true]");
  waitIdle(*decoder);
  ASSERT_TRUE(decoder->isIdle());
  EXPECT_FALSE(decoder->success());
  // The failed decode also replaces the old tree: the count drops from 20000 to the one empty
  // element read before "t".
  EXPECT_EQ(decoder->result()->childCount(), 1u);

  // Dropping the caller's handle mid-decode is safe: the worker holds one.
  QelJSONDecoder::SPtr dropped(new QelJSONDecoder());
  dropped->startDecode("[1,2,3]");
  dropped.reset();
}

}  // namespace
