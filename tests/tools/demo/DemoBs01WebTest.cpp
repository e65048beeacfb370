// The web's strand tracks as the boss's package writer adds them: the
// package's own pictures stay where its cells sample them, and the strand's
// cells come with their row of attack rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBs01Minions.h"

namespace {

namespace w = qelosbwriter;

uint32_t texelAt(const w::Texture& t, float u, float v) {
  const uint32_t x = std::min(t.width - 1, uint32_t(u * t.width));
  const uint32_t y = std::min(t.height - 1, uint32_t(v * t.height));
  uint32_t c = 0;
  std::memcpy(&c, &t.pixels[(size_t{y} * t.width + x) * 4], 4);
  return c;
}

TEST(DemoBs01Web, TheStrandTracksJoinAPackageWithoutMovingItsPictures) {
  w::Package p;
  p.textures.push_back(qeldemo::texture(40, 20, [](uint32_t x, uint32_t y) { return 0xFF000000u | x << 8 | y; }));
  p.cells.push_back(w::quadCell(20, 20, 0.0f, 0.0f, 0.5f, 1.0f));
  p.cells.push_back(w::quadCell(20, 20, 0.5f, 0.0f, 1.0f, 1.0f));
  p.cellRects.assign(1, {{{0, 0, 4, 4, 0}}, {}});
  const w::Package before = p;
  qeldemo::addBs01WebTracks(p);

  ASSERT_EQ(p.textures.size(), 1u);
  const w::Texture& t = p.textures[0];
  EXPECT_GE(t.width, uint32_t(qeldemo::kBs01StrandLength));
  for (size_t c = 0; c < 2; ++c) {
    for (size_t i = 0; i < 4; ++i) {
      const float* was = &before.cells[c].vertices[i * 5];
      const float* now = &p.cells[c].vertices[i * 5];
      EXPECT_FLOAT_EQ(now[3] * t.width, was[3] * before.textures[0].width) << "cell " << c;
      EXPECT_FLOAT_EQ(now[4] * t.height, was[4] * before.textures[0].height) << "cell " << c;
    }
    // Texels inside the cell read the same picture as before.
    const float* a0 = &before.cells[c].vertices[5];   // top-left
    const float* a1 = &before.cells[c].vertices[15];  // bottom-right
    const float* b0 = &p.cells[c].vertices[5];
    const float* b1 = &p.cells[c].vertices[15];
    for (float f : {0.1f, 0.5f, 0.9f})
      EXPECT_EQ(texelAt(t, b0[3] + (b1[3] - b0[3]) * f, b0[4] + (b1[4] - b0[4]) * f),
                texelAt(before.textures[0], a0[3] + (a1[3] - a0[3]) * f, a0[4] + (a1[4] - a0[4]) * f))
          << "cell " << c << " at " << f;
  }
  // One rectangle entry per cell: the package's own kept, the strand's two
  // frames with their row of attack rectangles and no defence.
  ASSERT_EQ(p.cells.size(), 4u);
  ASSERT_EQ(p.cellRects.size(), 4u);
  EXPECT_EQ(p.cellRects[0].list1.size(), 1u);
  EXPECT_TRUE(p.cellRects[1].list1.empty());
  for (size_t c = 2; c < 4; ++c) {
    EXPECT_TRUE(p.cellRects[c].list2.empty());
    ASSERT_GE(p.cellRects[c].list1.size(), 10u);
    EXPECT_LE(std::abs(p.cellRects[c].list1.front().x), int(qeldemo::kBs01StrandLength) / 2);
    EXPECT_LT(p.cellRects[c].list1.front().x, 0);
    EXPECT_GT(p.cellRects[c].list1.back().x, 0);
  }
  int found = 0;
  for (const w::Track& track : p.tracks)
    if (track.name == "web_set" || track.name == "web_animation") {
      ++found;
      ASSERT_EQ(track.nodes.size(), 1u);
      for (const w::Key& k : track.nodes[0].tracks[0].keys) EXPECT_GE(k.value, 2.0f) << track.name;
    }
  EXPECT_EQ(found, 2);
}

}  // namespace
