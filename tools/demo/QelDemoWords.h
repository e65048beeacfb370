#pragma once
// Words a player reads, drawn into pictures: a line of text rendered from
// the demo's Gothic face, inked in a colour with a dark rim so it reads over
// any background.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {

struct Words {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height, top row first
};

// The face the demo's words and font come from: VL Gothic in QEL_FONTS_DIR
// or the distribution's folder; empty when neither has it.
std::string demoFacePath();

// The UTF-8 line at the pixel size, with one texel of room around it for
// the rim; false with the reason when the face is missing or cannot render.
bool renderWords(const std::string& text, uint32_t pixelSize, Words& out, std::string* error);

// The words inked by their coverage over `paper` (0 for none), rimmed in
// `rim`.
Texel inked(const Words& words, uint32_t ink, uint32_t rim, uint32_t paper = 0);

}  // namespace qeldemo
