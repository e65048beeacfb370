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

// The characters beyond ASCII that the screens' Japanese texts use, each
// once, for the default font.
std::string menuTableCharacters();

bool writeMenuData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
