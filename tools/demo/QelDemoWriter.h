#pragma once
// Writes the placeholder demo data folder: <dir>/DataHash with a sound bank,
// the demo's sound groups (tones, a noise burst, a looping music cue and a
// MIDI song with its instrument bank), a sprite, a stage map and the front
// end's packages, sounds and font, all generated here.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/scroll/QelScrollWriter.h"

struct QelPcmCueSpec;

namespace qeldemo {

// The sprite's texels (0xAARRGGBB, rows top to bottom), kSpriteSize square.
std::vector<uint32_t> spriteTexels();
// The texel colour the sprite has around its centre.
inline constexpr uint32_t kSpriteCentre = 0xFFFFC840u;

// The stage map's water colour below its crest, one per animation frame; the
// frames follow each other every kWaterFrameTime frames.
inline constexpr uint32_t kWaterColours[3] = {0xFF2058B0u, 0xFF2C6CC8u, 0xFF3880DCu};
inline constexpr uint16_t kWaterFrameTime = 8;
// The stage map as the scroll writer takes it.
qelscroll::Map stageMap();

// A cue of mono samples at the demo's rate in the range codec, looping over
// all of them when `loop` is set.
QelPcmCueSpec rangeCue(uint32_t key, const std::vector<int16_t>& pcm, bool loop);

// Writes every demo file under dir/DataHash; false with a reason otherwise.
bool writeDemoData(const std::string& dir, std::string* error);

}  // namespace qeldemo
