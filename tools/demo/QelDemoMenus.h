#pragma once
// The demo's front-end screens: the title packages with their entries in
// real text, the parts package (cursor wheels, frames and shades), the
// menu wallpaper and the file-select, option and calibration screens'
// packages. Pictures are drawn by code, words rendered from the font.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

// The frames a menu's palette fade lasts.
inline constexpr uint16_t kMenuFadeFrames = 15;
// The frames the parts package's wheel ("Tire01": the title cursor's and
// the loading sign's tyres) takes to turn a quarter, the period of its
// spokes; it turns for as long as it shows.
inline constexpr float kTyreTurnFrames = 6;

// The characters beyond ASCII that the screens' Japanese texts use, each
// once, for the default font.
std::string menuTableCharacters();

bool writeMenuData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
