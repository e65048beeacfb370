// A decoded scroll file through the loader and the stage scroll: an accepted
// file is built as a stage builds it and runs a few frames with its command
// lists and its first tile animations, so every offset the checks passed is
// followed. A refused file must give no scroll. The terrain queries actors
// make on it are asked at the collision layer's corners, beyond its edges,
// at the far and non-finite points a broken actor may pass and at points
// read from the input's last bytes; each answer must be on its own side.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <string>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "engine/maps/scroll/QelScroll.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// Every query at one point: the map code's shape is one the view knows
// (below 32) and `moved` says whether a probe's distance is non-zero. From
// a point on the map each distance lies on its probe's side; off the map the
// point is read as the edge cell it clamps to, so only the answer's form is
// checked there.
void probe(const QelScroll& scroll, float x, float y, uint32_t stopMask, bool onMap) {
  const QelVec3 at{x, y, 0};
  check((scroll.getMapCode(at) & 0xffu) < 32);
  bool moved = true;
  float d = scroll.getSolidExitUp(at, stopMask, moved);
  check((!onMap || d >= 0) && moved == (d != 0));
  d = scroll.getSolidExitRight(at, stopMask, moved);
  check((!onMap || d >= 0) && moved == (d != 0));
  d = scroll.getSolidExitDown(at, stopMask, moved);
  check((!onMap || d <= 0) && moved == (d != 0));
  d = scroll.getSolidExitLeft(at, stopMask, moved);
  check((!onMap || d <= 0) && moved == (d != 0));
}

void terrain(const QelScroll& scroll, const uint8_t* data, size_t size) {
  const QelTileLayerView& view = scroll.terrain();
  const float w = static_cast<float>(view.mColumns) * static_cast<float>(view.mTileWidth);
  const float h = static_cast<float>(view.mRows) * static_cast<float>(view.mTileHeight);
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> xs = {0, 0.5f, w - 1, w, w + 1, -1, -0.25f, 3e9f, -3e9f, inf, -inf, std::nanf("")};
  std::vector<float> ys = {0, 0.5f, h - 1, h, h + 1, -1, -0.25f, 3e9f, -3e9f, inf, -inf, std::nanf("")};
  for (size_t at = size >= 32 ? size - 32 : size; at + 8 <= size; at += 8) {
    float x, y;
    std::memcpy(&x, data + at, 4);
    std::memcpy(&y, data + at + 4, 4);
    xs.push_back(x);
    ys.push_back(y);
  }
  uint32_t mask = 0;
  if (size >= 4) std::memcpy(&mask, data + size - 4, 4);
  for (float x : xs)
    for (float y : ys)
      for (uint32_t stop : {0u, 0xffffff00u, mask}) probe(scroll, x, y, stop, x >= 0 && x < w && y >= 0 && y < h);
  // Layers by id: an index answered for an id is a layer of that id.
  for (uint32_t id = 0; id < 256; ++id) {
    const uint8_t i8 = static_cast<uint8_t>(id);
    const uint32_t index = scroll.getLayerIndex(i8);
    check(index < scroll.layerCount() || (index == 0 && scroll.layerCount() == 0));
    if (index != 0) check(scroll.layer(index)->id() == i8);
    if (const QelScroll::QelLayer* layer = scroll.layerById(i8)) check(layer->id() == i8);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size > 0) std::memcpy(file->data(), data, size);
  std::string reason;
  QelResScroll::SPtr res(new QelResScroll("fuzz.scb"));
  if (!qelBuildScroll(*res, *file, reason)) return 0;
  QelScroll::SPtr scroll =
      QelScroll::create(res->data().get(), res->textureSet().get(), QelScroll::kStageWindow, -64.516129f, 1000.0f, reason);
  if (!scroll) {
    if (reason.empty()) std::abort();
    return 0;
  }
  const qelscb::Layout& l = scroll->layout();
  const uint8_t* bytes = scroll->bytes();
  if (l.sequenceTree != 0) scroll->startSequence(qelscb::rd32(bytes + l.sequenceTree));
  if (l.cellTree != 0) scroll->startCAnime(qelscb::rd32(bytes + l.cellTree));
  for (uint32_t key = 0; key < 8; ++key) scroll->runCommandList(static_cast<uint8_t>(key));
  // Tile lookups and edits as gimmicks make them: every layer's corners and
  // cells just outside it, tiles up to one past the table and the largest.
  (void)scroll->getMapHeight();
  for (uint32_t li = 0; li <= scroll->layerCount() && li < 4; ++li) {
    const QelScroll::QelLayer* layer = scroll->layer(li);
    const int32_t across = layer ? static_cast<int32_t>(layer->columns()) : 1;
    const int32_t down = layer ? static_cast<int32_t>(layer->rows()) : 1;
    const int32_t columns[] = {-1, 0, across - 1, across, INT32_MIN};
    const int32_t rows[] = {-1, 0, down - 1, down, INT32_MAX};
    for (int32_t c : columns) {
      for (int32_t r : rows) {
        const uint16_t tile = scroll->getTile(li, c, r);
        (void)scroll->mapCodeOf(tile);
        for (uint32_t t : {uint32_t{tile} + 1, l.tileCount, uint32_t{0xFFFF}}) {
          scroll->setTile(li, c, r, static_cast<uint16_t>(t));
          (void)scroll->mapCodeOf(scroll->getTile(li, c, r));
        }
        scroll->setTile(li, c, r, tile);
      }
    }
  }
  (void)scroll->mapCodeOf(0xFFFF);
  terrain(*scroll, data, size);
  QelObjParams camera;
  scroll->mParams.mParent = &camera;
  const float views[3][2] = {{0, 0}, {1000, 400}, {-3e9f, 7e30f}};
  for (const auto& v : views) {
    camera.mLocalMatrix.setTranslation({-v[0], -v[1], 0});
    scroll->updateFrame();
    ++qelFrameState().frameCounter;
    scroll->getScreenCell({v[0], v[1], 0});
  }
  return 0;
}
