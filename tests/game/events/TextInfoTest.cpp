// The talk text info records, made by class name and filled from a tag's
// argument list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "game/events/cTextInfo.h"

namespace {

// Records are made the way the first test checks: the name is looked up among the registered
// types, the type creates the object, and the smart pointer takes the cast result. An unknown name
// gives an empty pointer. The tests then pass parseArgs a list whose first entry is the tag name,
// so the values start at the second entry. intArg and floatArg build entries that carry a number,
// beside the plain text ones.
cTextInfo::SPtr make(const char* name) {
  const QelDTI* type = QelDTI::findByName(name);
  if (!type) return {};
  return cTextInfo::SPtr(cTextInfo::castFrom(type->create()));
}

QelString intArg(int64_t v) {
  QelString s;
  s.setInt64(v);
  return s;
}
QelString floatArg(float v) {
  QelString s;
  s.setFloat(v);
  return s;
}

TEST(TextInfo, EachClassIsCreatedByName) {
  for (const char* name : {"cTextInfo_Select", "cTextInfo_TalkerName", "cTextInfo_TalkerFace"}) {
    cTextInfo::SPtr info = make(name);
    ASSERT_NE(info.get(), nullptr) << name;
    EXPECT_STREQ(info->getDTI()->getName(), name);
  }
}

TEST(TextInfo, SelectTakesUpToThreeIntegers) {
  struct Case {
    const char* what;
    std::vector<QelString> args;
    bool ok;
    int32_t values[3];
  };
  // The failed first case shows the values a new record starts with: 0, 0 and -1. A list of two
  // entries fills value 1 alone, so {"select", "7"} gives 7, 0, -1.
  const Case cases[] = {
      {"tag name only", {"select"}, false, {0, 0, -1}},
      {"two arguments set value 1 only", {"select", "7"}, true, {7, 0, -1}},
      {"four set all three", {"select", "1", "-2", "3"}, true, {1, -2, 3}},
      {"an integer 5", {"select", intArg(5)}, true, {5, 0, -1}},
      {"only the float 2.9", {"select", floatArg(2.9f)}, true, {2, 0, -1}},
      {"a negative float truncates towards zero", {"select", floatArg(-2.9f), "x"}, true, {-2, 0, -1}},
  };
  for (const Case& c : cases) {
    cTextInfo::SPtr info = make("cTextInfo_Select");
    auto* select = static_cast<cTextInfo_Select*>(info.get());
    std::vector<QelString> args = c.args;
    EXPECT_EQ(select->parseArgs(args), c.ok) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(select->mValues[i], c.values[i]) << c.what << ", value " << i + 1;
  }
}

TEST(TextInfo, TalkerNameAndFaceCopyTheirArgumentWhole) {
  cTextInfo_TalkerName name;
  cTextInfo_TalkerFace face;
  std::vector<QelString> none = {"name"};
  EXPECT_FALSE(name.parseArgs(none));
  EXPECT_FALSE(face.parseArgs(none));
  std::vector<QelString> args = {"name", intArg(12)};
  ASSERT_TRUE(name.parseArgs(args));
  // The flag is checked beside the value, because 12 alone would not show whether the integer form
  // was copied or just its text.
  EXPECT_TRUE((name.mName.flags() & QelString::kInt) != 0) << "the cached integer comes along";
  EXPECT_EQ(name.mName.toInt64(), 12);
  std::vector<QelString> faces = {"face", "Roa_Smile"};
  ASSERT_TRUE(face.parseArgs(faces));
  EXPECT_EQ(face.mFace.toStdString(), "Roa_Smile");
}

}  // namespace
