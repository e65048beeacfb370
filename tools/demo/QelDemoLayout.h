#pragma once
// The node and word helpers of the demo's screen packages that lay out
// pages by named nodes (the map screen, the pause sub-screen): a marker
// node, a node growing or shrinking over a track, solid fills, and words
// inked into an atlas. Included inside a writer's own namespace with
// `using namespace qeldemo::layout;`.
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo::layout {

// A node marking a place, drawing nothing.
inline qelosbwriter::Node marker(const std::string& name, float x, float y, float length = 1) {
  namespace w = qelosbwriter;
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {length + 1, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length + 1, w::kStep, y}}}};
  return n;
}
// A still node whose x and y scale grow from `from` to 1 over the frames
// (shrink when `closing`), so the track plays that long.
inline qelosbwriter::Node growing(const std::string& name, uint32_t cell, float x, float y, float frames,
                                  bool closing = false, float from = 0.0f) {
  namespace w = qelosbwriter;
  w::Node n = still(name, cell, x, y);
  const float a = closing ? 1.0f : from, b = closing ? from : 1.0f;
  for (uint32_t slot : {uint32_t(w::kScaleX), uint32_t(w::kScaleY)})
    n.tracks.push_back({slot, {{0, w::kLinear, a}, {frames, w::kStep, b}, {frames + 1, w::kStep, b}}});
  return n;
}

inline Texel solid(uint32_t c) {
  return [c](uint32_t, uint32_t) { return c; };
}

// Words inked into the atlas with a dark rim; the first failure is kept.
struct Writer {
  Atlas& atlas;
  std::string* error;
  bool ok = true;
  // The language is that of the letters unless given (kSharedWords for a
  // name that reads alike in every language).
  uint32_t words(const std::string& text, uint32_t size, uint32_t ink, const std::string& language = "",
                 uint32_t rim = 0xC0101018u) {
    Words wd;
    if (!ok || !renderWords(text, size, wd, error)) {
      ok = false;
      return 0;
    }
    return atlas.addWords(wd.width, wd.height, inked(wd, ink, rim), text, language);
  }
};

}  // namespace qeldemo::layout
