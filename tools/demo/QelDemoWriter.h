#pragma once
// Writes the placeholder demo data folder: <dir>/DataHash with a sound bank,
// the demo's sound groups (tones, a noise burst, a looping music cue and a
// MIDI song with its instrument bank) and a sprite, all generated here.
#include <cstdint>
#include <string>
#include <vector>

namespace qeldemo {

// The sprite's texels (0xAARRGGBB, rows top to bottom), kSpriteSize square.
std::vector<uint32_t> spriteTexels();
// The texel colour the sprite has around its centre.
inline constexpr uint32_t kSpriteCentre = 0xFFFFC840u;

// Writes every demo file under dir/DataHash; false with a reason otherwise.
bool writeDemoData(const std::string& dir, std::string* error);

}  // namespace qeldemo
