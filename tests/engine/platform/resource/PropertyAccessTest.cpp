/*
 * Builds QelPropertyInfo descriptions of plain members, accessor functions and containers, then
 * writes through them and checks the members behind. Values arrive as text through setFromText(),
 * objects through setObjectElement() or insertKeyed(), and getObjectElement() reads objects back.
 * An index picks the array or container element, and much of the checking concerns what an index
 * past the end does, which differs between arrays, vectors and lists.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/data/QelStringSlots.h"

namespace {

struct Item : QelObject {};

struct Values : QelObject {
  int8_t s8 = 0;
  uint8_t u8 = 0;
  int16_t s16[2] = {0, 0};
  int32_t s32 = 0;
  uint32_t u32 = 0;
  int64_t s64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  QelVec3 v;
  QelString qs;
  QelFloat4 f4;
  std::string str;
  uint32_t slot = 0;

  std::vector<QelPropertyInfo> list() {
    std::vector<QelPropertyInfo> l;
    l.push_back(qelProperty(this, "s8", &s8));
    l.push_back(qelProperty(this, "u8", &u8));
    l.push_back(qelProperty(this, "s16", s16, 2));
    l.push_back(qelProperty(this, "s32", &s32));
    l.push_back(qelProperty(this, "u32", &u32));
    l.push_back(qelProperty(this, "s64", &s64));
    l.push_back(qelProperty(this, "u64", &u64));
    l.push_back(qelProperty(this, "f", &f));
    l.push_back(qelProperty(this, "d", &d));
    l.push_back(qelProperty(this, "b", &b));
    l.push_back(qelProperty(this, "v", &v));
    l.push_back(qelProperty(this, "qs", &qs));
    l.push_back(qelFloat4Property(this, "f4", &f4));
    l.push_back(qelProperty(this, "str", &str));
    l.push_back(qelStringSlotProperty(this, "slot", &slot));
    return l;
  }
  // Rebuilds mList on each call and returns a reference into it, so a result is valid only until
  // the next at(). The tests therefore use it within the same statement. Names are matched by
  // hash, and an unknown name throws.
  const QelPropertyInfo& at(const char* name) {
    mList = list();
    for (const QelPropertyInfo& p : mList) {
      if (p.nameHash == hashName(name)) return p;
    }
    throw std::runtime_error(name);
  }
  std::vector<QelPropertyInfo> mList;
};

TEST(PropertyAccess, TextConversions) {
  Values o;
  struct Case { const char* prop; const char* text; };
  // Integer texts follow atoi: saturating 32-bit, then cut or extended.
  o.at("s32").setFromText("4294967295", 0);
  EXPECT_EQ(o.s32, INT32_MAX);
  o.at("s32").setFromText("  -12abc", 0);
  EXPECT_EQ(o.s32, -12);
  // The unsigned member takes the full value, though the same text saturates at 2147483647 for s32
  // above.
  o.at("u32").setFromText("4294967295", 0);
  EXPECT_EQ(o.u32, 0xffffffffu);
  // 2^32 would fit into 64 bits, but the text is read as a 32-bit number first and saturates
  // there.
  o.at("s64").setFromText("4294967296", 0);
  EXPECT_EQ(o.s64, 2147483647);
  // The -1 is sign-extended from 32 to 64 bits, which gives 2^64 - 1 and not 4294967295.
  o.at("u64").setFromText("-1", 0);
  EXPECT_EQ(o.u64, ~0ull);
  // 300 is 0x12C; cut to eight bits it leaves 0x2C, which is 44.
  o.at("s8").setFromText("300", 0);
  EXPECT_EQ(o.s8, 44);
  o.at("u8").setFromText("x", 0);
  EXPECT_EQ(o.u8, 0);
  o.at("s16").setFromText("-2", 1);
  EXPECT_EQ(o.s16[1], -2);
  o.at("f").setFromText("1.25", 0);
  EXPECT_FLOAT_EQ(o.f, 1.25f);
  o.at("d").setFromText("2.5e3", 0);
  EXPECT_DOUBLE_EQ(o.d, 2500.0);
  // Components missing from the text become 0, here the third.
  o.at("v").setFromText("1.5,2", 0);
  EXPECT_EQ(o.v, QelVec3(1.5f, 2, 0));
  o.at("f4").setFromText("1,2", 0);
  EXPECT_FLOAT_EQ(o.f4.v[1], 2.0f);
  EXPECT_FLOAT_EQ(o.f4.v[2], 0.0f);
  o.at("qs").setFromText("text", 0);
  EXPECT_EQ(o.qs.toStdString(), "text");
  o.at("str").setFromText("bytes", 0);
  EXPECT_EQ(o.str, "bytes");

  const std::pair<const char*, bool> bools[] = {{"false", false}, {"true", true}, {"0", true}, {"", true}};
  for (const auto& [text, expected] : bools) {
    // Starting from the opposite value makes sure that a setter which does nothing cannot pass.
    o.b = !expected;
    o.at("b").setFromText(text, 0);
    EXPECT_EQ(o.b, expected) << '"' << text << '"';
  }
}

TEST(PropertyAccess, IndicesOutsideTheCountAreIgnored) {
  Values o;
  o.s32 = 5;
  // s32 counts as one element, so an unchecked index 1 would write into u32, the member declared
  // after it.
  o.at("s32").setFromText("9", 1);
  o.at("s32").setFromText("9", -1);
  EXPECT_EQ(o.s32, 5);
  EXPECT_EQ(o.u32, 0u) << "the neighbouring member is untouched";
  o.at("s16").setFromText("9", 2);
  EXPECT_EQ(o.s32, 5);
}

TEST(PropertyAccess, StringSlotElementKeepsItsSlot) {
  Values o;
  o.slot = allocStringSlot();
  // The member holds a slot number, not the text. The write has to change the text inside that
  // slot and leave the number alone.
  o.at("slot").setFromText("name", 0);
  EXPECT_EQ(stringSlot(o.slot)->toStdString(), "name");
  // The temporary slot went back to the pool.
  uint32_t next = allocStringSlot();
  // Had the write given o.slot back to the pool, this allocation could return the same number.
  EXPECT_NE(next, o.slot);
  freeStringSlot(next);
  freeStringSlot(o.slot);
}

struct Accessors : QelObject {
  int32_t last = 0;
  // Starts at an index that is not passed in the tests, so a setter called without the right index
  // shows up.
  int32_t lastIndex = -7;
  std::string text;
  QelTSharedPointer<Item> held;
  uint32_t heldCountDuringCall = 0;
  void setValue(int32_t v, int32_t i) { last = v; lastIndex = i; }
  void setText(const std::string& s) { text = s; }
  // Taking the handle by value adds a reference of its own, so the count seen here covers the
  // caller's handle and this parameter.
  void setItem(QelTSharedPointer<Item> item) {
    heldCountDuringCall = item ? static_cast<uint32_t>(item->refCount()) : 0;
    held = item;
  }
  QelTSharedPointer<Item> getItem() { return held; }
};
int32_t gFree = 0;
void setFree(int32_t v) { gFree = v; }

TEST(PropertyAccess, AccessorsMemberAndFree) {
  Accessors a;
  auto value = qelAccessorProperty<&Accessors::setValue>(&a, &a, "v", 4);
  value.setFromText("17", 3);
  EXPECT_EQ(a.last, 17);
  EXPECT_EQ(a.lastIndex, 3);
  // setText() has no index parameter, unlike setValue(); the same template accepts both forms.
  auto text = qelAccessorProperty<&Accessors::setText>(&a, &a, "t");
  text.setFromText("hello", 0);
  EXPECT_EQ(a.text, "hello");
  auto free = qelFreeAccessorProperty<&setFree>(&a, "f");
  free.setFromText("-3", 0);
  EXPECT_EQ(gFree, -3);
  // The copy loses its setter while the original keeps it; text written through the copy is
  // dropped and gFree stays at -3.
  QelPropertyInfo noSetter = free;
  noSetter.setter = nullptr;
  noSetter.setFromText("8", 0);
  EXPECT_EQ(gFree, -3);

  auto item = qelAccessorProperty<&Accessors::setItem, &Accessors::getItem>(&a, &a, "i");
  EXPECT_EQ(item.typeCode, kQelPropShared);
  QelTSharedPointer<Item> it(new Item());
  item.setObjectElement(it.get(), 0);
  EXPECT_EQ(a.held, it);
  EXPECT_EQ(a.heldCountDuringCall, 2u) << "ours and the one held for the call";
  EXPECT_EQ(item.getObjectElement(0), it.get());
  // An object of another class never reaches the handle.
  Values wrong;
  // The mismatched object is not skipped but turned into null: the setter still runs, and held
  // changes from the earlier item to nothing.
  item.setObjectElement(&wrong, 0);
  EXPECT_EQ(a.held, nullptr);
}

struct Holders : QelObject {
  QelTSharedPointer<Item> one;
  Item* raw[2] = {nullptr, nullptr};
  QelTWeakPointer<Item> weak;
  std::vector<QelTSharedPointer<Item>> vec;
  std::list<QelTSharedPointer<Item>> lst;
  std::map<int32_t, QelTSharedPointer<Item>> byInt;
  std::map<std::string, QelTSharedPointer<Item>> byText;
  Item embedded[3];
};

TEST(PropertyAccess, ObjectElementsByContainer) {
  Holders h;
  QelTSharedPointer<Item> a(new Item()), b(new Item());

  auto one = qelObjectProperty(&h, "one", &h.one);
  Item* fresh = new Item();
  // Observes the object without counting as a holder, so its release by the null write below can
  // be seen.
  QelTWeakPointer<Item> watch(fresh);
  one.setObjectElement(fresh, 0);
  EXPECT_EQ(fresh->refCount(), 1);
  one.setObjectElement(nullptr, 0);
  EXPECT_FALSE(watch) << "setting null released the object";

  auto raw = qelObjectProperty(&h, "raw", h.raw, 2);
  raw.setObjectElement(a.get(), 1);
  raw.setObjectElement(a.get(), 2);
  EXPECT_EQ(h.raw[1], a.get());
  EXPECT_EQ(a->refCount(), 1) << "raw pointers are not counted";

  auto weak = qelObjectProperty(&h, "weak", &h.weak);
  weak.setObjectElement(b.get(), 0);
  EXPECT_EQ(weak.getObjectElement(0), b.get());

  auto vec = qelObjectProperty(&h, "vec", &h.vec);
  // Writing past the end grows a vector: index 3 on an empty one gives four elements, the first
  // three null.
  vec.setObjectElement(a.get(), 3);
  ASSERT_EQ(h.vec.size(), 4u);
  EXPECT_FALSE(h.vec[0] || h.vec[1] || h.vec[2]);
  EXPECT_EQ(vec.getObjectElement(3), a.get());
  EXPECT_EQ(vec.getObjectElement(9), nullptr);

  auto lst = qelObjectProperty(&h, "lst", &h.lst);
  lst.setObjectElement(a.get(), 0);
  lst.setObjectElement(b.get(), 1);
  // A list grows only by its next index. With two elements, 5 is ignored, while 2 further down
  // appends.
  lst.setObjectElement(a.get(), 5);
  ASSERT_EQ(h.lst.size(), 2u);
  lst.setObjectElement(a.get(), 1);
  EXPECT_EQ(h.lst.back(), a);
  lst.setObjectElement(b.get(), 2);
  EXPECT_EQ(h.lst.size(), 3u) << "the index just past the end appends";
  EXPECT_EQ(lst.getObjectElement(2), b.get());
  EXPECT_EQ(lst.getObjectElement(3), nullptr);

  auto byInt = qelObjectProperty(&h, "byInt", &h.byInt);
  byInt.insertKeyed(7, a.get());
  byInt.insertKeyed(-2, b.get());
  // The index counts through the sorted map, so 0 is key -2 although 7 was inserted first.
  EXPECT_EQ(byInt.getObjectElement(0), b.get()) << "entries in key order";
  EXPECT_EQ(byInt.getObjectElement(2), nullptr);
  auto byText = qelObjectProperty(&h, "byText", &h.byText);
  byText.insertKeyed("k", a.get());
  // A second insert under the same key replaces the object instead of being refused.
  byText.insertKeyed("k", b.get());
  EXPECT_EQ(h.byText.size(), 1u);
  EXPECT_EQ(h.byText["k"], b);

  auto emb = qelEmbeddedProperty(&h, "emb", h.embedded, 3);
  EXPECT_EQ(emb.getObjectElement(2), &h.embedded[2]);
  EXPECT_EQ(emb.getObjectElement(3), nullptr);
}

}  // namespace
