#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/data/QelHashIndex.h"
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

// The child index against an ordered map over hashes that crowd into the
// same slots (equal low bits, runs that wrap past the table's end), with
// replacements and removals from the middle of runs: every name stays
// found, and a removed one is gone.
TEST(NamedNode, ChildIndexFindsEveryNameThroughCrowdedSlotsAndRemovals) {
  QelHashIndex<int> index;
  std::map<std::uint32_t, int*> model;
  std::vector<int> values(400);
  auto check = [&](const char* step) {
    for (std::uint32_t h = 0; h < 64; ++h)
      for (std::uint32_t high : {0u, 1u << 12, 2u << 12, 3u << 12, 7u << 20}) {
        const std::uint32_t hash = high | h * 31u;
        const auto it = model.find(hash);
        ASSERT_EQ(index.find(hash), it == model.end() ? nullptr : it->second) << step << ", hash " << hash;
      }
  };
  std::size_t next = 0;
  for (std::uint32_t high : {0u, 1u << 12, 2u << 12, 3u << 12, 7u << 20})
    for (std::uint32_t h = 0; h < 64; h += 3) {
      const std::uint32_t hash = high | h * 31u;
      index.set(hash, &values[next]);
      model[hash] = &values[next++];
    }
  check("filled");
  // A later child of the same name takes over the entry.
  index.set(1u << 12, &values[next]);
  model[1u << 12] = &values[next++];
  check("replaced");
  for (std::uint32_t high : {2u << 12, 0u, 7u << 20})
    for (std::uint32_t h = 0; h < 64; h += 6) {
      index.erase(high | h * 31u);
      model.erase(high | h * 31u);
      index.erase(high | (h + 1) * 31u);  // never there
    }
  check("removed");
  for (std::uint32_t h = 1; h < 64; h += 4) {
    index.set(h * 31u, &values[next]);
    model[h * 31u] = &values[next++];
  }
  check("refilled");
  index.clear();
  model.clear();
  check("cleared");
}

}  // namespace
