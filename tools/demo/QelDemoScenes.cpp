#include "tools/demo/QelDemoScenes.h"

#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A node that only marks a place for an attached sequence.
w::Node anchor(const char* name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// The indicator sits at the bottom-right corner: its words, on a dark
// plate that keeps them readable over a light floor, end left of the
// corner, the two tyres roll under them.
bool indicatorPackage(w::Package& p, std::string* error) {
  // The game reads this package in every language: each language's words
  // side by side, read alike in both.
  struct Text {
    const char* track;
    const char* words;
  };
  static const Text kTexts[] = {{"NOW_LOADING", "ロード中... / Now Loading..."},
                                {"NOW_SAVING", "セーブ中... / Now Saving..."},
                                {"SAVED", "セーブしました / Saved"}};
  Atlas a;
  for (const Text& t : kTexts) {
    Words words;
    if (!renderWords(t.words, 12, words, error)) return false;
    const uint32_t cell =
        a.addWords(words.width, words.height, inked(words, 0xFFF0F0F8u, 0xC0101018u, 0xC0101018u), t.words, kSharedWords);
    const float x = -8.0f - float(words.width) / 2.0f, y = 18.0f;
    p.tracks.push_back({t.track, 60,
                        {still("words", cell, x, y), anchor("Tire01", x - float(words.width) / 2.0f + 6.0f, 8.0f),
                         anchor("Tire02", x + float(words.width) / 2.0f - 6.0f, 8.0f)}});
  }
  a.build(p);
  return true;
}

}  // namespace

bool writeSceneData(const QelDataPathContext& ctx, std::string* error) {
  w::Package indicator;
  if (!indicatorPackage(indicator, error)) return false;
  return put(ctx, "osb", "GraphicText01.osb", w::writePackage(indicator), error);
}

}  // namespace qeldemo
