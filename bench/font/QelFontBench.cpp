// A 40-line paragraph of mixed Japanese and English, laid out with the
// build flag and drawn by the default pass every frame, after a first frame
// that rendered its glyphs into the atlas. "layout" measures the layout and
// the recording of the draw; "frame" also runs the recorded commands on the
// software device (a 416 x 240 back buffer). The system font is VL Gothic.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/font/FontBenchFrame.h"

namespace {

std::string paragraph() {
  const char* lines[] = {
      "<color/red>勇者<color>は森の奥で古い地図を見つけた。The map shows a hidden door.",
      "「この先に何があるの？」と彼女は尋ねた。Nobody knew the answer yet.",
      "Stage 3: 水の神殿 — collect all <color/blue>five<color> crystals before dawn.",
      "東の空が明るくなり、鳥たちが歌い始めた。A new day had begun at last.",
  };
  std::string out;
  for (int i = 0; i < 40; ++i) {
    out += lines[i % 4];
    if (i + 1 < 40) out += "\n";
  }
  return out;
}

struct Scene : FontBenchFrame {
  QelSFontEng::QelTextSprite::SPtr text{nullptr};
  QelString body{paragraph()};

  Scene() {
    text = new QelSFontEng::QelTextSprite();
    text->style.size = 12;
    text->style.lineSpacing = 4;
    text->style.tags = 1;
    graph->linkToPassList(text->sprite.get(), 0);
    openPassList();
    record();
    execute();
  }
  void record() {
    ++qelFrameState().frameCounter;
    QelSFontEng::getInstance()->layoutVectorText(text.get(), 1, 1, body, 1);
    recordDraw();
  }
};

void BM_TextLayout(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.record();
    scene.discard();
  }
  state.counters["glyphs"] = static_cast<double>(scene.text->glyphBoxes.size());
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_TextFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.record();
    scene.execute();
  }
}
BENCHMARK(BM_TextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
