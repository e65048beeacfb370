// A decoded scroll file through the loader and the stage scroll: an accepted
// file is built as a stage builds it and runs a few frames with its command
// lists and its first tile animations, so every offset the checks passed is
// followed. A refused file must give no scroll.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <string>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "engine/maps/scroll/QelScroll.h"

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
