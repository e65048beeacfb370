// Text tables and text sprites. "lookup": 10,000 label lookups (tag and
// first-page text in English) in a packed table of 5,000 sections, walked
// through its search trees in place. "sprites": 100 text sprites of the
// outline font laid out anew and drawn in one frame by the default pass on
// the software device (a 416 x 240 back buffer); the goal is under 2 ms on
// one core. The outline font is VL Gothic.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/font/FontBenchFrame.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

std::string label(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "L%05d", i);
  return buf;
}

void BM_TextTableLookup(benchmark::State& state) {
  constexpr int kSections = 5000, kLookups = 10000;
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  for (int i = 0; i < kSections; ++i)
    s.sections.push_back(qeltexttable::section(label(i), s.languages,
                                               {{"<name/a>", {"nihongo " + label(i), "English " + label(i)}}}));
  const qeltexttable::Bytes image = qeltexttable::image(s);
  QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(image.size())));
  std::memcpy(buffer->data(), image.data(), image.size());
  cTextRes::SPtr table(new cTextRes);
  if (!table->setImage(buffer)) {
    state.SkipWithError("the table image was refused");
    return;
  }
  std::vector<std::string> labels;
  // A stride through the labels, and one label in eight absent.
  for (int i = 0; i < kLookups; ++i) labels.push_back(i % 8 == 7 ? "absent" + label(i) : label((i * 7919) % kSections));
  for (auto _ : state) {
    size_t chars = 0;
    for (const std::string& l : labels) chars += table->getText(l.c_str(), "en").toStdString().size();
    benchmark::DoNotOptimize(chars);
  }
  state.counters["lookups"] = benchmark::Counter(double(kLookups) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextTableLookup)->Unit(benchmark::kMillisecond);

struct SpriteFrame : FontBenchFrame {
  static constexpr int kSprites = 100;
  std::vector<cTextSprite::SPtr> sprites;

  SpriteFrame() {
    for (int i = 0; i < kSprites; ++i) {
      cTextSprite::SPtr t(new cTextSprite);
      t->mFontKind = cTextSprite::kFontOutline;
      t->mSize = 10.0f;
      t->mLocalMatrix.setTranslation(QelVec3(float(i % 4) * 104.0f - 156.0f, 110.0f - float(i / 4) * 9.0f, 0.0f));
      graph->linkToPassList(t->sprite()->sprite.get(), 0);
      sprites.push_back(t);
    }
    openPassList();
    frame(0);
  }
  ~SpriteFrame() { sprites.clear(); }
  // Every sprite laid out with a new number and the frame recorded; with
  // `execute` the software device also draws it.
  void frame(int n, bool execute = true) {
    ++qelFrameState().frameCounter;
    for (int i = 0; i < kSprites; ++i) {
      const std::string text = "Score " + std::to_string(n * kSprites + i) + " 得点";
      sprites[size_t(i)]->setText(0, 1, text.c_str());
    }
    recordDraw();
    if (execute)
      FontBenchFrame::execute();
    else
      discard();
  }
};

void BM_TextSprites100(benchmark::State& state) {
  SpriteFrame f;
  int n = 1;
  for (auto _ : state) f.frame(n++ % 16);
  size_t glyphs = 0;
  for (const auto& t : f.sprites) glyphs += t->sprite()->glyphBoxes.size();
  state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(BM_TextSprites100)->Unit(benchmark::kMicrosecond);

// The same frame's layout and recording alone: what the game's main thread
// spends before a device draws.
void BM_TextSprites100Layout(benchmark::State& state) {
  SpriteFrame f;
  int n = 1;
  for (auto _ : state) f.frame(n++ % 16, false);
}
BENCHMARK(BM_TextSprites100Layout)->Unit(benchmark::kMicrosecond);

}  // namespace
