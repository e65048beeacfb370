#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelHashName.h"

// A small class family. TChild's record is defined before its parent's, so its
// static initialiser links it under TParent's record before that record is
// constructed, as happens between the engine's node classes.
class TParent : public QelObject {
  QEL_DECLARE_DTI(TParent)
};
class TChild : public TParent {
  QEL_DECLARE_DTI(TChild)
};
class TSibling : public TParent {
  QEL_DECLARE_DTI(TSibling)
};
class TAbstract : public QelObject {
  QEL_DECLARE_DTI(TAbstract)
};
class TOrphan : public QelObject {
  QEL_DECLARE_DTI(TOrphan)
};

QEL_DEFINE_DTI(TChild, TParent)
QEL_DEFINE_DTI(TParent, QelObject)
QEL_DEFINE_DTI(TSibling, TParent)
QEL_DEFINE_DTI_ABSTRACT(TAbstract, QelObject)
QEL_DEFINE_DTI_ROOT_CHILD(TOrphan, 0, new TOrphan())

// Records with equal and unordered names for the sort.
class TSortBase : public QelObject {
  QEL_DECLARE_DTI(TSortBase)
};
QEL_DEFINE_DTI(TSortBase, QelObject)
static QelDTI gSortC("c", &TSortBase::sDTI, 4, 0, 0);
static QelDTI gSortA1("a", &TSortBase::sDTI, 4, 0, 0);
static QelDTI gSortB("b", &TSortBase::sDTI, 4, 0, 0);
static QelDTI gSortA2("a", &TSortBase::sDTI, 4, 0, 0);

// One name under two roots, the later-sorting parent registered first: the
// sort changes which of the two a lookup by name finds first.
static QelDTI gLookupParentZ("TLookupParentZ", nullptr, 4, 0, 0);
static QelDTI gLookupKidUnderZ("TLookupKid", &gLookupParentZ, 4, 0, 0);
static QelDTI gLookupParentY("TLookupParentY", nullptr, 4, 0, 0);
static QelDTI gLookupKidUnderY("TLookupKid", &gLookupParentY, 4, 0, 0);

namespace {

TEST(TypeRegistry, FindsAndCreatesByName) {
  EXPECT_EQ(QelDTI::findByName(nullptr), nullptr);
  EXPECT_EQ(QelDTI::findByName(""), nullptr);
  EXPECT_EQ(QelDTI::findByName("NoSuchClass"), nullptr);
  const QelDTI* base = QelDTI::findByName("QelObjectBase");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->getParent(), QelDTI::root());
  EXPECT_EQ(base->getObjectSize(), 4u);
  EXPECT_TRUE(base->isAbstract());
  EXPECT_EQ(base->create(), nullptr);

  QelDTI* child = QelDTI::findByName("TChild");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child, TChild::staticDTI());
  EXPECT_EQ(child->getNameHash(), hashName("TChild"));
  QelObject::SPtr obj(static_cast<QelObject*>(child->create()));
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->getDTI(), child);
  EXPECT_EQ(QelDTI::findByName("TAbstract")->create(), nullptr);
  QelObject::SPtr plain(static_cast<QelObject*>(QelDTI::findByName("QelObject")->create()));
  EXPECT_TRUE(plain);
  delete QelDTI::findByName("QelObjectAtomic")->create();
}

TEST(TypeRegistry, ChildRegisteredBeforeParentStaysInItsList) {
  const QelDTI* parent = TParent::staticDTI();
  EXPECT_EQ(TChild::staticDTI()->getParent(), parent);
  bool found = false;
  for (QelDTI* c = parent->getFirstChild(); c; c = c->getNextSibling()) found |= (c == TChild::staticDTI());
  EXPECT_TRUE(found);
  EXPECT_EQ(TOrphan::staticDTI()->getParent(), QelDTI::root());
  EXPECT_EQ(QelDTI::findByName("TOrphan"), TOrphan::staticDTI());
}

TEST(TypeRegistry, KindOfCastFollowsParentChain) {
  TChild child;
  QelObjectBase* o = &child;
  EXPECT_EQ(TChild::castFrom(o), &child);
  EXPECT_EQ(TParent::castFrom(o), &child);
  EXPECT_EQ(QelObject::castFrom(o), &child);
  EXPECT_EQ(TSibling::castFrom(o), nullptr);
  TParent parent;
  EXPECT_EQ(TChild::castFrom(static_cast<QelObjectBase*>(&parent)), nullptr);
  EXPECT_EQ(TChild::castFrom(static_cast<QelObjectBase*>(nullptr)), nullptr);
  EXPECT_TRUE(qelKindOf(o, QelObjectBase::staticDTI()));
}

TEST(TypeRegistry, SortOrdersNamesAndKeepsEqualNamesInOrder) {
  // Looked up before the sort as well: what a lookup keeps must not outlive it.
  EXPECT_NE(QelDTI::findByName("TLookupKid"), nullptr);
  QelDTI::sortChildren(QelDTI::root());
  EXPECT_EQ(QelDTI::findByName("TLookupKid"), &gLookupKidUnderY);
  std::vector<const QelDTI*> kids;
  for (QelDTI* c = TSortBase::staticDTI()->getFirstChild(); c; c = c->getNextSibling()) kids.push_back(c);
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0], &gSortA1);
  EXPECT_EQ(kids[1], &gSortA2);
  EXPECT_EQ(kids[2], &gSortB);
  EXPECT_EQ(kids[3], &gSortC);
  // Every list of the tree is in ascending byte order.
  std::vector<const QelDTI*> stack{QelDTI::root()};
  while (!stack.empty()) {
    const QelDTI* r = stack.back();
    stack.pop_back();
    const char* prev = "";
    for (QelDTI* c = r->getFirstChild(); c; c = c->getNextSibling()) {
      EXPECT_LE(std::strcmp(prev, c->getName()), 0) << "under " << (r->getName() ? r->getName() : "root");
      prev = c->getName();
      stack.push_back(c);
    }
  }
  EXPECT_NE(QelDTI::findByName("TChild"), nullptr);
}

}  // namespace
