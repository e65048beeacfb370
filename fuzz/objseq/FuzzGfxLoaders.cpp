// One entry point for the graphics data loaders; the target's definition of
// QEL_FUZZ_KIND picks the loader. The input is a decoded file (scrambling and
// inflating have targets of their own). Refused files must leave their
// resource empty; accepted ones are built as the game builds them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size > 0) std::memcpy(file->data(), data, size);
  std::string reason;
#if QEL_FUZZ_KIND == 0
  static QelSResPool* pool = QelSResPool::create();
  (void)pool;
  QelResObjSeq::SPtr res(new QelResObjSeq("fuzz.osb"));
  if (!qelBuildObjSeq(*res, *file, reason)) {
    if (res->objectData()) std::abort();
    return 0;
  }
  // An accepted package plays its first track and "main" for a few frames:
  // the player follows every offset the loader checked.
  uint32_t first = 0;
  if (size >= 4) {
    uint32_t header;
    std::memcpy(&header, data, 4);
    if (header <= size && size - header >= 8) std::memcpy(&first, data + header + 4, 4);
  }
  // ... with its cells' rectangles handed to a hit-parameter set and the
  // first animation of the first palette group playing.
  uint32_t group = 0, anime = 0;
  if (const int64_t block = qelosb::paletteAnimeBlock(res->objectData()->data(), static_cast<uint32_t>(res->objectData()->size()));
      block >= 0) {
    const uint8_t* b = res->objectData()->data() + block;
    std::memcpy(&group, b, 4);
    uint32_t animes;
    std::memcpy(&animes, b + 48, 4);
    std::memcpy(&anime, b + animes, 4);
  }
  // Under a root task, so that the particles its emitters make live and
  // move (they join the sequence or its parent).
  QelHitParams::SPtr hit(new QelHitParams);
  for (uint32_t track : {first, hashName("main")}) {
    QelTask::SPtr root(new QelTask);
    QelObjSeq::SPtr seq(new QelObjSeq);
    if (!seq->bindObject(hashName("fuzz.osb"))) std::abort();
    seq->setHitParams(hit.get());
    seq->playTrack(track);
    seq->playPaletteAnime(group, anime);
    root->addChild(seq.get());
    for (int f = 0; f < 6; ++f) {
      QelTaskNode::updateTree(root.get());
      ++qelFrameState().frameCounter;
    }
  }
#elif QEL_FUZZ_KIND == 1
  QelResScroll::SPtr res(new QelResScroll("fuzz.scb"));
  if (!qelBuildScroll(*res, *file, reason) && res->data()) std::abort();
#elif QEL_FUZZ_KIND == 2
  QelResBMPFont::SPtr res(new QelResBMPFont("fuzz.bfb"));
  if (qelBuildBMPFont(*res, *file, reason)) {
    // Each language's tree searched for glyphs it has and has not: the names
    // of its first records, as the text engine looks them up, and two more.
    for (const char* code : {"ja", "en", "fr"}) {
      const uint8_t* tree = res->findLanguage(hashName(code));
      if (tree == nullptr) continue;
      const uint8_t* end = res->header()->data() + res->header()->size();
      uint32_t names[10] = {hashName("A"), hashName("\xe3\x81\x82")};
      uint32_t count = 2;
      for (const uint8_t* at = tree; count < 10 && end - at >= 4; at += 28) std::memcpy(&names[count++], at, 4);
      QelResBMPFont::Glyph glyph{};
      for (uint32_t c = 0; c < count; ++c) res->findGlyph(tree, names[c], glyph);
    }
  } else if (res->header()) {
    std::abort();
  }
#else
  QelResSSBPI::SPtr res(new QelResSSBPI("fx/fuzz.ssbpi"));
  if (!qelBuildEffectData(*res, "fx/fuzz.ssbpi", *file, reason) && res->effectData()) std::abort();
#endif
  return 0;
}
