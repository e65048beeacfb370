#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/data/QelJSONValue.h"

namespace {

using V = QelJSONValue;

V::SPtr node(const char* name) { return V::SPtr(new V(QelString(name), QelString())); }

// Names in pre-order from the node's thread, checking the ring closes.
std::string preorder(V* root) {
  std::string out = root->name().toStdString();
  for (V* n = root->threadNext(); n != root; n = n->threadNext()) {
    EXPECT_EQ(n->threadPrev()->threadNext(), n);
    out += n->name().toStdString();
  }
  return out;
}

// Children walked through the thread instead of the list.
std::string siblingsByThread(V* parent) {
  std::string out;
  if (parent->childCount() == 0) return out;
  V* c = parent->threadNext();
  for (;;) {
    out += c->name().toStdString();
    if (c->lastOfSubtree() == parent->lastOfSubtree()) break;
    c = c->lastOfSubtree()->threadNext();
  }
  return out;
}

TEST(NamedNode, PreOrderThreadAndSubtreeEnds) {
  V::SPtr a = node("a"), b = node("b"), c = node("c"), d = node("d"), e = node("e");
  a->appendChild(b);
  b->appendChild(c);
  a->appendChild(d);
  b->appendChild(e);  // lands inside the thread before d
  EXPECT_EQ(preorder(a.get()), "abced");
  EXPECT_EQ(a->lastOfSubtree(), d.get());
  EXPECT_EQ(b->lastOfSubtree(), e.get());
  EXPECT_EQ(siblingsByThread(a.get()), "bd");
  EXPECT_EQ(siblingsByThread(b.get()), "ce");
}

TEST(NamedNode, CloneCopiesTheSubtreeButNotWhatFollowsIt) {
  V::SPtr top = node("t"), a = node("a"), b = node("b"), c = node("c"), d = node("d"), e = node("e");
  top->appendChild(a);
  top->appendChild(e);
  a->appendChild(b);
  b->appendChild(c);
  a->appendChild(d);
  b->value() = QelString("42");
  V::SPtr copy = V::clone(a.get());
  EXPECT_EQ(preorder(copy.get()), "abcd");
  EXPECT_EQ(copy->getParent(), nullptr);
  EXPECT_EQ(copy->getChild("b")->value().toStdString(), "42");
  EXPECT_EQ(copy->getChild("b")->getChild("c")->name().toStdString(), "c");
  EXPECT_NE(copy->getChild("b"), b.get());
  EXPECT_EQ(preorder(V::clone(e.get()).get()), "e");
}

TEST(NamedNode, AppendingMovesTheSubtree) {
  V::SPtr a = node("a"), b = node("b"), c = node("c"), d = node("d");
  a->appendChild(b);
  b->appendChild(c);
  a->appendChild(d);
  d->appendChild(b);
  EXPECT_EQ(preorder(a.get()), "adbc");
  EXPECT_EQ(a->childCount(), 1u);
  EXPECT_EQ(a->getChild("b"), V::missingChild());
  EXPECT_EQ(d->getChild("b"), b.get());
  EXPECT_EQ(a->lastOfSubtree(), c.get());
  // An ancestor cannot be appended below itself.
  c->appendChild(a);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(preorder(a.get()), "adbc");
}

TEST(NamedNode, RenameAndLookups) {
  V::SPtr a = node("a"), b = node("b");
  a->appendChild(b);
  b->setName(QelString("z"));
  EXPECT_EQ(a->getChild("b"), V::missingChild());
  EXPECT_EQ(a->getChild("z"), b.get());
  QelString z("z");
  EXPECT_EQ(a->getChild(z), b.get());
  EXPECT_EQ(V::missingChild()->getChild("z"), V::missingChild());
}

TEST(NamedNode, DestroyedParentReleasesChildrenOrLeavesThemRoots) {
  V::SPtr kept = node("k");
  V* keptRaw = kept.get();
  {
    V::SPtr root = node("r");
    root->appendChild(node("x"));
    root->appendChild(kept);
    kept->appendChild(node("y"));
    EXPECT_EQ(kept->refCount(), 2);
  }
  EXPECT_EQ(keptRaw->getParent(), nullptr);
  EXPECT_EQ(kept->refCount(), 1);
  EXPECT_EQ(preorder(keptRaw), "ky");
}

}  // namespace
