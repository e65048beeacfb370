#pragma once
// The demo's front end: the overlays' black package, the render pass
// package, the logos, the title packages, the placeholder scenes' pictures,
// the common sound group with the title music and the menu sounds, and the
// default bitmap font. Pictures are drawn by code.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

// The front end's sounds, as the title plays them.
inline constexpr uint32_t kTitleMusicCue = 0x6DA5F55Eu;
inline constexpr uint32_t kDecideSoundCue = 0xC9433D69u;
inline constexpr uint32_t kCursorSoundCue = 0x7381C107u;
inline constexpr const char kCommonSoundGroup[] = "Sounds/GROUP_TRV2_COMMON";
// The font file the engine's bitmap-font loader reads.
inline constexpr const char kBitmapFontFile[] = "BMPFont12.bfb";

bool writeFrontEndData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
