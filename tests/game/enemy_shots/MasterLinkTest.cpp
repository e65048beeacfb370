/*
 * Checks a shot's link to its master by counting the nodes in the master's own weak-link list.
 * Linking adds one node, and relinking, linking to null or destroying the link removes it. The
 * link holds no reference, so it reads as null once the master is gone.
 */
#include <gtest/gtest.h>

#include "game/actor/cWork.h"
#include "game/enemy_shots/cEshMasterLink.h"

namespace {

// The weak links a work's list holds, walked from its head.
int weakLinks(cWork& work) {
  int n = 0;
  // The list is a ring closed by its head, which is not a link itself, so an empty list counts 0.
  for (QelWeakLink* l = work.weakHead()->next; l != work.weakHead(); l = l->next) ++n;
  return n;
}

TEST(MasterLink, RelinkingMovesTheLinkAndNullEmptiesIt) {
  cWork::SPtr first(new cWork), second(new cWork);
  cEshMasterLink link;
  link.linkToMaster(first.get());
  EXPECT_EQ(link.master(), first.get());
  EXPECT_EQ(weakLinks(*first), 1);
  link.linkToMaster(second.get());
  EXPECT_EQ(link.master(), second.get());
  EXPECT_EQ(weakLinks(*first), 0) << "the first master's list no longer holds it";
  EXPECT_EQ(weakLinks(*second), 1);
  link.linkToMaster(second.get());
  EXPECT_EQ(weakLinks(*second), 1) << "linking again does not link twice";
  link.linkToMaster(nullptr);
  EXPECT_EQ(link.master(), nullptr);
  EXPECT_EQ(weakLinks(*second), 0);
}

TEST(MasterLink, TheLinkAddsNoReferenceAndReadsAsGoneOnceTheMasterIs) {
  cWork::SPtr master(new cWork);
  const int32_t count = master->refCount();
  cEshMasterLink a, b;
  a.linkToMaster(master.get());
  b.linkToMaster(master.get());
  EXPECT_EQ(master->refCount(), count);
  // Drops the one owning pointer while both links are still attached.
  master = nullptr;
  EXPECT_EQ(a.master(), nullptr);
  EXPECT_EQ(b.master(), nullptr);
  EXPECT_FALSE(a.lock());
}

TEST(MasterLink, AShotThatEndsFirstLeavesItsMastersList) {
  cWork::SPtr master(new cWork);
  {
    cEshMasterLink link;
    link.linkToMaster(master.get());
    EXPECT_EQ(weakLinks(*master), 1);
  }
  // The link was destroyed at the end of the block, with its master still alive.
  EXPECT_EQ(weakLinks(*master), 0);
}

}  // namespace
