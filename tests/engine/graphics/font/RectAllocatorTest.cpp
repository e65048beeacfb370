/*
 * Exercises a rectangle allocator through its public calls: a returned pointer owns its area, and
 * dropping the last reference gives the area back. The tests fill the atlas exactly, free it in
 * different orders and run seeded random traffic. Each asks the free map whether one block of the
 * full size is left, which shows that the splits were merged again.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/graphics/font/QelRectAllocator.h"

namespace {

using Rect = QelRectAllocator::QelRect;

// The free map is keyed by area, so a single entry with the whole area as its key means no
// fragments remain.
bool rootListedWhole(QelRectAllocator& p, uint32_t area) {
  return p.freeMap().size() == 1 && p.freeMap().begin()->first == area;
}

TEST(RectAllocatorTest, TheWholeAtlasIsTakenAndGivenBack) {
  QelRectAllocator::SPtr p(new QelRectAllocator(256, 256));
  Rect::SPtr all = p->allocate(256, 256);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->x, 0);
  EXPECT_EQ(all->y, 0);
  EXPECT_FALSE(p->allocate(1, 1));
  all = nullptr;
  EXPECT_TRUE(rootListedWhole(*p, 256 * 256));
  EXPECT_TRUE(p->allocate(256, 256));
  EXPECT_FALSE(p->allocate(257, 1));
  EXPECT_FALSE(p->allocate(1, 257));
}

TEST(RectAllocatorTest, TwoHalvesFillTheAtlasAndFreeInEitherOrder) {
  for (int order = 0; order < 2; ++order) {
    QelRectAllocator::SPtr p(new QelRectAllocator(2048, 2048));
    Rect::SPtr a = p->allocate(2048, 1024), b = p->allocate(2048, 1024);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->x, 0);
    EXPECT_EQ(b->y, 1024);
    EXPECT_FALSE(p->allocate(1, 1));
    if (order == 0) { a = nullptr; b = nullptr; } else { b = nullptr; a = nullptr; }
    EXPECT_TRUE(rootListedWhole(*p, 2048 * 2048)) << "order " << order;
  }
}

// Many sizes, freed at random: no two live rectangles overlap, all lie
// inside, a full packer refuses cleanly, and freeing everything gives the
// whole area back.
TEST(RectAllocatorTest, RandomTrafficNeverOverlapsAndCollapsesBack) {
  QelRectAllocator::SPtr p(new QelRectAllocator(512, 512));
  std::mt19937 rng(7);
  std::vector<Rect::SPtr> live;
  int refused = 0;
  for (int step = 0; step < 3000; ++step) {
    if (!live.empty() && rng() % 3 == 0) {
      // Erasing drops the only reference still held, which is what frees the rectangle.
      live.erase(live.begin() + static_cast<long>(rng() % live.size()));
      continue;
    }
    const uint32_t w = 1 + rng() % 40, h = 1 + rng() % 40;
    Rect::SPtr r = p->allocate(w, h);
    if (!r) { ++refused; continue; }
    ASSERT_EQ(r->width, w);
    ASSERT_EQ(r->height, h);
    ASSERT_TRUE(r->x >= 0 && r->y >= 0 && r->x + int32_t(w) <= 512 && r->y + int32_t(h) <= 512);
    for (const Rect::SPtr& o : live) {
      const bool apart = r->x + int32_t(r->width) <= o->x || o->x + int32_t(o->width) <= r->x ||
                         r->y + int32_t(r->height) <= o->y || o->y + int32_t(o->height) <= r->y;
      ASSERT_TRUE(apart) << "step " << step;
    }
    live.push_back(r);
  }
  // The live list would grow by about one every three steps, to some 1000; at a mean area near 420
  // the atlas holds at most about 620, so refusals are expected.
  EXPECT_GT(refused, 0);
  live.clear();
  EXPECT_TRUE(rootListedWhole(*p, 512 * 512));
}

}  // namespace
