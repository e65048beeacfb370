/*
 * Writes a small object graph as JSON text and applies it to an empty root, then checks the values
 * and links that arrive. The root reaches its leaves through two maps, one keyed by number and one
 * by text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/platform/resource/QelObjectFileReader.h"
#include "tools/objectfile/QelObjectFileWriter.h"

// Declared with DTI because the text names this class for the reader to create; the test makes the
// root itself.
class WrLeaf : public QelObject {
  QEL_DECLARE_DTI(WrLeaf)
 public:
  std::string mText;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mText", &mText));
  }
};
QEL_DEFINE_DTI(WrLeaf, QelObject)

namespace {

struct WrRoot : QelObject {
  int16_t mPair[2] = {0, 0};
  std::map<int32_t, QelTSharedPointer<WrLeaf>> mTbl;
  std::map<std::string, QelTSharedPointer<WrLeaf>> mNamed;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mPair", mPair, 2));
    list.push_back(qelObjectProperty(this, "mTbl", &mTbl));
    list.push_back(qelObjectProperty(this, "mNamed", &mNamed));
  }
};

TEST(ObjectFileWriter, RoundTripsThroughTheReader) {
  const std::string awkward = "quote \" backslash \\ tab \t newline \n kana \xe3\x81\x82";
  QelObjectFileWriter w;
  // Entry 0 is the root. Each pair is a key and an entry number, so -3 leads to entry 2.
  w.entry(0).values("mPair", {"-5", "7"}).keyedReferences("mTbl", {{-3, 2}}).textKeyedReferences("mNamed", {{awkward, 1}});
  w.entry(1).create("WrLeaf", 1).value("mText", awkward);
  w.entry(2).create("WrLeaf", 2).value("mText", "two");
  WrRoot root;
  EXPECT_TRUE(QelObjectFileReader::applyText(&root, w.toJson().c_str()));
  EXPECT_EQ(root.mPair[0], -5);
  EXPECT_EQ(root.mPair[1], 7);
  // Indexing a map adds an empty pointer for a missing key, so this must stop the test before the
  // next line dereferences it.
  ASSERT_TRUE(root.mTbl[-3]);
  EXPECT_EQ(root.mTbl[-3]->mText, "two");
  ASSERT_TRUE(root.mNamed[awkward]);
  EXPECT_EQ(root.mNamed[awkward]->mText, awkward);
}

}  // namespace
