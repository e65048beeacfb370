/*
 * Checks that a work group can be walked while its members change, and that the application's
 * random numbers follow a fixed sequence. Each work is held by the tree, by the fixture's vector
 * and by the group; detaching a work from the tree also takes it out of the group, even in the
 * middle of a walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/flow/cApplication.h"
#include "game/flow/cWorkGroup.h"

namespace {

struct Group : ::testing::Test {
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      works.emplace_back(new QelWorkBase);
      root->addChild(works.back().get());
      group.add(works.back().get());
    }
  }
  // Records each work before running the hook, so a work that removes itself still appears in the
  // result.
  std::vector<QelWorkBase*> walk(const std::function<void(QelWorkBase*)>& hook) {
    std::vector<QelWorkBase*> seen;
    group.forEach([&](QelWorkBase* w) {
      seen.push_back(w);
      hook(w);
    });
    return seen;
  }
  QelTaskNode::SPtr root{new QelTaskNode};
  std::vector<QelWorkBase::SPtr> works;
  cWorkGroup group;
};

TEST_F(Group, WalkSurvivesAHookThatRemovesAnyWork) {
  // Visiting work 1 removes itself, the next work (2) and the last one (4);
  // work 4 is also released, so only the group's walk could still reach it.
  auto seen = walk([&](QelWorkBase* w) {
    if (w != works[1].get()) return;
    works[1]->detach();
    works[2]->detach();
    works[4]->detach();
    works[4].reset();
  });
  EXPECT_EQ(seen, (std::vector<QelWorkBase*>{works[0].get(), works[1].get(), works[3].get()}));
  EXPECT_EQ(group.size(), 2u);
}

TEST_F(Group, WorksAddedDuringTheWalkAreReached) {
  QelWorkBase::SPtr late(new QelWorkBase);
  root->addChild(late.get());
  auto seen = walk([&](QelWorkBase* w) {
    if (w == works[4].get()) group.add(late.get());
  });
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.back(), late.get());
}

// The inner walk removes work 1 after passing it, so it still counts 5. For the outer walk work 1
// was next, and it must move on to work 2.
TEST_F(Group, NestedWalksKeepTheirOwnCursors) {
  int inner = 0;
  auto seen = walk([&](QelWorkBase* w) {
    if (w != works[0].get()) return;
    group.forEach([&](QelWorkBase* v) {
      ++inner;
      if (v == works[2].get()) works[1]->detach();
    });
  });
  EXPECT_EQ(inner, 5);
  EXPECT_EQ(seen, (std::vector<QelWorkBase*>{works[0].get(), works[2].get(), works[3].get(), works[4].get()}));
}

TEST_F(Group, RemoveAllEmptiesTheGroupAndSpendsTheHandlers) {
  group.removeAll();
  EXPECT_EQ(group.size(), 0u);
  // Leaving the tree afterwards touches the group no more.
  works[0]->detach();
  EXPECT_EQ(group.size(), 0u);
}

TEST(Application, XorshiftFromItsPublishedStateAndTheClockSeed) {
  cApplication::SPtr app(new cApplication);
  app->mRand.reset();
  EXPECT_EQ(app->getRandom(), 3701687786u);
  app->mRand.reset();
  app->getRandom();
  // The factor is about 1 / 2^32, which brings a 32-bit draw into 0 to 1: the second draw,
  // 458299110, becomes about 0.107.
  EXPECT_EQ(app->randFloat(), static_cast<float>(458299110u) * 2.3283064e-10f);
  // Seeded from t = 2: each word is t times its factor.
  app->seedRandom(2);
  EXPECT_EQ(app->mRand.mX, 246913578u);
  EXPECT_EQ(app->mRand.mW, 913578u);
}

}  // namespace
