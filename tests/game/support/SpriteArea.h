#pragma once
// Where on the screen a sprite draws: the corners of its cell and of its
// batches' cells under its world matrix, in HUD units (centre origin, y
// up), for layout checks of what a player reads.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSOSprite.h"

namespace spritearea {

struct Area {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  bool empty() const { return left > right; }
};

// The visible band of the 416 by 240 view.
inline Area screenArea() { return Area{-208.0f, 208.0f, -120.0f, 120.0f}; }

inline void addCell(Area& area, const QelSharedBuffer* cells, int32_t cell, const QelMatrix& m) {
  if (!cells || cell < 0) return;
  const uint8_t* base = cells->data();
  uint32_t word[6];
  std::memcpy(word, base + 4 + 24 * size_t(cell), sizeof word);
  const uint8_t* record = base + 4 + 24 * size_t(cell);
  const uint32_t stride = word[1] == 0 ? 20 : 36;
  for (uint32_t v = 0; v < word[4]; ++v) {
    float xy[2];
    std::memcpy(xy, record + word[2] + size_t(v) * stride, sizeof xy);
    const float x = xy[0] * m[0] + xy[1] * m[4] + m[12], y = xy[0] * m[1] + xy[1] * m[5] + m[13];
    area.left = std::min(area.left, x);
    area.right = std::max(area.right, x);
    area.bottom = std::min(area.bottom, y);
    area.top = std::max(area.top, y);
  }
}

inline Area spriteArea(QelSOSprite& sprite) {
  Area area;
  const QelMatrix& m = sprite.mParams.getWorldMatrix();
  addCell(area, sprite.cells(), sprite.cellIndex(), m);
  for (const QelSOSprite::Batch& b : sprite.mBatches) addCell(area, b.cells.get(), b.cell, m);
  return area;
}

// What a shown sequence's nodes draw, each node by itself.
inline std::vector<Area> seqAreas(QelObjSeq* seq) {
  std::vector<Area> areas;
  if (!seq || !seq->mParams.mVisible) return areas;
  for (QelObjSeq::QelNode* node : seq->usedNodes())
    if (node->mSprite) {
      const Area a = spriteArea(*node->mSprite);
      if (!a.empty()) areas.push_back(a);
    }
  return areas;
}

inline void expectInside(const Area& a, const Area& box, const std::string& what) {
  EXPECT_FALSE(a.empty()) << what << " draws nothing";
  EXPECT_TRUE(a.left >= box.left && a.right <= box.right && a.bottom >= box.bottom && a.top <= box.top)
      << what << " covers x " << a.left << ".." << a.right << ", y " << a.bottom << ".." << a.top << " outside x "
      << box.left << ".." << box.right << ", y " << box.bottom << ".." << box.top;
}

}  // namespace spritearea
