/*
 * Feeds hand-built JSON documents to QelObjectSerializer and checks which members of a SerRoot
 * they fill. The helpers nest: val() and ref() make elements, prop() wraps them into a property,
 * rootEntry() or created() into an entry, and doc() into the "Objects" array. Entries are
 * addressed by position: entry 0 fills the root, and a later entry fills the object filed under
 * the id equal to its position. Such objects come from IsCreated entries or from embedded members.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/data/QelPropertyBuild.h"
#include "engine/platform/resource/QelObjectSerializer.h"

// A small class family to fill from object files.
class SerLeaf : public QelObject {
  QEL_DECLARE_DTI(SerLeaf)
 public:
  int32_t mHp = 0;
  QelTWeakPointer<SerLeaf> mBuddy;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &mHp));
    list.push_back(qelObjectProperty(this, "mBuddy", &mBuddy));
  }
};
class SerRoot : public QelObject {
  QEL_DECLARE_DTI(SerRoot)
 public:
  int32_t mHp = 0;
  int32_t mSkipped = 0;
  int32_t mNever = 0;
  QelTSharedPointer<SerLeaf> mChild;
  std::vector<QelTSharedPointer<SerLeaf>> mPages;
  std::map<int32_t, QelTSharedPointer<SerLeaf>> mTbl;
  std::map<std::string, QelTSharedPointer<SerLeaf>> mNamed;
  SerLeaf mParts[2];
  QelTSharedPointer<SerLeaf> mPartRef;  // read after mParts has filed its ids
  // The order of this list matters: properties are read in it, not in the order of the file's
  // text. mPartRef can name an element of mParts because it comes later; mChild comes earlier and
  // cannot.
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &mHp));
    list.push_back(qelProperty(this, "mSkipped", &mSkipped, 1, kQelPropSkipMode1));
    list.push_back(qelProperty(this, "mNever", &mNever, 1, kQelPropNeverRead));
    list.push_back(qelObjectProperty(this, "mChild", &mChild));
    list.push_back(qelObjectProperty(this, "mPages", &mPages));
    list.push_back(qelObjectProperty(this, "mTbl", &mTbl));
    list.push_back(qelObjectProperty(this, "mNamed", &mNamed));
    list.push_back(qelEmbeddedProperty(this, "mParts", mParts, 2));
    list.push_back(qelObjectProperty(this, "mPartRef", &mPartRef));
  }
};
QEL_DEFINE_DTI(SerLeaf, QelObject)
QEL_DEFINE_DTI(SerRoot, QelObject)

namespace {

// One property member with its elements: values as {"": text}, references as {"ObjectId": id}.
std::string prop(const char* name, int n, const std::string& elements) {
  // The count is given apart from the elements, so a document can declare more than it holds, such
  // as 2000000000 pages with one reference.
  return std::string("\"") + name + "\":{\"ArrayNum\":" + std::to_string(n) + ",\"Value\":[" + elements + "]}";
}
std::string val(const char* text) { return std::string("{\"\":\"") + text + "\"}"; }
std::string ref(long long id) { return "{\"ObjectId\":" + std::to_string(id) + "}"; }
// "IsCreated" is written as the string "true"; the bare literal would fail the decode.
std::string created(const char* cls, int id, const std::string& props) {
  return std::string("{\"IsCreated\":\"true\",\"Class\":\"") + cls + "\",\"ObjectId\":" + std::to_string(id) +
         ",\"Propertys\":{" + props + "}}";
}
std::string rootEntry(const std::string& props) { return "{\"Propertys\":{" + props + "}}"; }
std::string doc(const std::vector<std::string>& entries) {
  std::string s = "{\"Objects\":[";
  for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
  return s + "]}";
}

// Returns the decoder's verdict, not the serializer's: readObjects() runs either way, on whatever
// tree the decoder left.
bool applyFile(SerRoot& root, const std::string& text, int mode = 0) {
  QelJSONValue::SPtr tree;
  bool ok = QelJSONDecoder::decode(text.c_str(), tree);
  QelObjectSerializer s(mode);
  s.readObjects(&root, tree.get());
  return ok;
}

TEST(ObjectSerializer, RootValueAndModes) {
  SerRoot root;
  // The same text is applied in two modes. kQelPropSkipMode1 lets the 3 through in mode 0 and
  // stops it in mode 1, while kQelPropNeverRead keeps mNever at 0 even in mode 0.
  std::string props = prop("mHp", 1, val("12")) + "," + prop("mSkipped", 1, val("3")) + "," +
                      prop("mNever", 1, val("4"));
  EXPECT_TRUE(applyFile(root, doc({rootEntry(props)})));
  EXPECT_EQ(root.mHp, 12);
  EXPECT_EQ(root.mSkipped, 3);
  EXPECT_EQ(root.mNever, 0);
  SerRoot second;
  applyFile(second, doc({rootEntry(props)}), 1);
  EXPECT_EQ(second.mSkipped, 0) << "flag 0x200 is not read in mode 1";
  EXPECT_EQ(second.mHp, 12);

  // Without "ArrayNum" the property stays as it was.
  SerRoot untouched;
  untouched.mHp = 5;
  applyFile(untouched, doc({rootEntry("\"mHp\":{\"Value\":[" + val("9") + "]}")}));
  EXPECT_EQ(untouched.mHp, 5);
}

TEST(ObjectSerializer, CreatedObjectsAreHeldAndFilled) {
  SerRoot root;
  // The root names id 1 before the text reaches the entry that creates it, so objects have to be
  // created before properties are applied.
  EXPECT_TRUE(applyFile(root, doc({rootEntry(prop("mChild", 1, ref(1))), created("SerLeaf", 1, prop("mHp", 1, val("7")))})));
  ASSERT_TRUE(root.mChild);
  // A count of 1 means mChild is the sole holder once the serializer is gone; a reference left
  // behind would make it 2.
  EXPECT_EQ(root.mChild->refCount(), 1);
  EXPECT_EQ(root.mChild->mHp, 7);
}

TEST(ObjectSerializer, ReferencesByIdKeyAndContainer) {
  SerRoot root;
  // A child set beforehand tells an element left alone (id -1, here) from one overwritten with
  // null (id 99, in the second half).
  root.mChild = new SerLeaf();
  std::string props = prop("mChild", 1, ref(-1)) + "," +
                      prop("mPages", 3, ref(1) + "," + ref(99) + "," + ref(2)) + "," +
                      prop("mTbl", 1, "{\"ObjectId\":1,\"Key\":\"4294967301\"}") + "," +
                      prop("mNamed", 1, "{\"ObjectId\":2,\"Key\":\"two\"}");
  applyFile(root, doc({rootEntry(props), created("SerLeaf", 1, prop("mBuddy", 1, ref(2))), created("SerLeaf", 2, "")}));
  EXPECT_TRUE(root.mChild) << "a negative id leaves the element alone";
  ASSERT_EQ(root.mPages.size(), 3u);
  EXPECT_TRUE(root.mPages[0]);
  EXPECT_FALSE(root.mPages[1]) << "an id without an object gives null";
  // The key text 4294967301 is 2^32 + 5, so the int32_t key is 5.
  EXPECT_EQ(root.mTbl.count(5), 1u) << "low 32 bits of the key";
  EXPECT_EQ(root.mTbl[5], root.mPages[0]);
  EXPECT_EQ(root.mNamed["two"], root.mPages[2]);
  EXPECT_EQ(root.mPages[0]->mBuddy.get(), root.mPages[2].get());

  SerRoot nulled;
  nulled.mChild = new SerLeaf();
  applyFile(nulled, doc({rootEntry(prop("mChild", 1, ref(99)))}));
  EXPECT_FALSE(nulled.mChild);
}

TEST(ObjectSerializer, EmbeddedObjectsFileTheirIds) {
  SerRoot root;
  // Embedded elements file ids 5 and 6 beyond the table; entries 5 and 6 then fill them.
  std::vector<std::string> entries = {rootEntry(prop("mParts", 2, ref(5) + "," + ref(6)))};
  // Four empty entries take positions 1 to 4, so the next two land on positions 5 and 6, the ids
  // given to mParts[0] and mParts[1]. Those two need no IsCreated or Class, since their objects
  // already live inside the root.
  for (int i = 1; i <= 4; ++i) entries.push_back("{}");
  entries.push_back(rootEntry(prop("mHp", 1, val("50"))));
  entries.push_back(rootEntry(prop("mHp", 1, val("60"))));
  applyFile(root, doc(entries));
  EXPECT_EQ(root.mParts[0].mHp, 50);
  EXPECT_EQ(root.mParts[1].mHp, 60);
  // A shared handle to an embedded object gives that object; dropping the
  // handle leaves the member to its owner.
  SerRoot second;
  const std::string file = doc({rootEntry(prop("mParts", 1, ref(1)) + "," + prop("mPartRef", 1, ref(1))),
                                rootEntry(prop("mHp", 1, val("7")))});
  applyFile(second, file);
  EXPECT_EQ(second.mPartRef.get(), &second.mParts[0]);
  second.mPartRef.reset();
  // If the reset had destroyed the embedded object, this second pass would work on a dead member.
  // Getting the same address and the value 7 again shows that it did not.
  applyFile(second, file);
  EXPECT_EQ(second.mPartRef.get(), &second.mParts[0]);
  second.mPartRef.reset();
  EXPECT_EQ(second.mParts[0].mHp, 7) << "the member is still whole";
  // A reference read before the entry's embedded objects are filed finds nothing yet.
  SerRoot early;
  applyFile(early, doc({rootEntry(prop("mParts", 1, ref(1)) + "," + prop("mChild", 1, ref(1))), "{}"}));
  EXPECT_FALSE(early.mChild);
}

TEST(ObjectSerializer, EntryPositionAndDeclaredIdDiffer) {
  SerRoot root;
  // Position 2 creates id 3; position 3's properties fill it; position 2's apply to id 2 (none).
  applyFile(root, doc({rootEntry(prop("mPages", 4, ref(0) + "," + ref(1) + "," + ref(2) + "," + ref(3))),
                   created("SerLeaf", 1, prop("mHp", 1, val("1"))),
                   created("SerLeaf", 3, prop("mHp", 1, val("2"))),
                   rootEntry(prop("mHp", 1, val("3")))}));
  ASSERT_EQ(root.mPages.size(), 4u);
  EXPECT_FALSE(root.mPages[0]) << "the root is not a SerLeaf";
  EXPECT_EQ(root.mPages[1]->mHp, 1);
  // Entry 2 declares id 3, so nothing is filed under its own position.
  EXPECT_FALSE(root.mPages[2]);
  EXPECT_EQ(root.mPages[3]->mHp, 3);
}

TEST(ObjectSerializer, BadEntriesAndLiteralTrue) {
  SerRoot root;
  std::vector<std::string> entries = {rootEntry(prop("mHp", 1, val("8")) + "," + prop("mPages", 2, ref(1) + "," + ref(2))),
                                      created("NoSuchClass", 1, ""),
                                      "{\"IsCreated\":\"true\",\"Class\":\"SerLeaf\",\"ObjectId\":4000000000}"};
  // Bad entries are not decode errors: the result is still true and the root's own mHp is applied.
  EXPECT_TRUE(applyFile(root, doc(entries)));
  EXPECT_EQ(root.mHp, 8);
  ASSERT_EQ(root.mPages.size(), 2u);
  EXPECT_FALSE(root.mPages[0]) << "an unknown class creates nothing";
  EXPECT_FALSE(root.mPages[1]) << "an id beyond the table's bound creates nothing";

  // The literal true fails the decode there; the "Objects" array never
  // completes, so it is not part of the tree and nothing is applied.
  entries.push_back("{\"IsCreated\":true,\"Class\":\"SerLeaf\",\"ObjectId\":2}");
  SerRoot failed;
  EXPECT_FALSE(applyFile(failed, doc(entries)));
  EXPECT_EQ(failed.mHp, 0);

  // Absurd counts are refused rather than allocated or walked.
  SerRoot big;
  // The whole property is refused, not just the surplus: mHp is a single int32_t with one good
  // element, yet the declared 99999999 keeps even that 4 from being written.
  applyFile(big, doc({rootEntry(prop("mPages", 2000000000, ref(0)) + "," + prop("mHp", 99999999, val("4")))}));
  EXPECT_TRUE(big.mPages.empty());
  EXPECT_EQ(big.mHp, 0);
  // No "Objects": nothing happens.
  SerRoot none;
  applyFile(none, "{\"Other\":[]}");
  EXPECT_EQ(none.mHp, 0);
}

}  // namespace
