#pragma once
// The demo's front end: the overlays' black package, the render pass
// package, the logos, the title packages, the placeholder scenes' pictures,
// the common sound group with the title music and the menu sounds, and the
// default bitmap font. Pictures are drawn by code.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qelosbwriter {
struct Package;
}

namespace qeldemo {

// The front end's sounds, as the title plays them.
inline constexpr uint32_t kTitleMusicCue = 0x6DA5F55Eu;
inline constexpr uint32_t kDecideSoundCue = 0xC9433D69u;
inline constexpr uint32_t kCursorSoundCue = 0x7381C107u;
inline constexpr const char kCommonSoundGroup[] = "Sounds/GROUP_TRV2_COMMON";
// The font file the engine's bitmap-font loader reads.
inline constexpr const char kBitmapFontFile[] = "BMPFont12.bfb";

// The render pass package "Shader.osb" the scenes draw through into their
// "Diffuse" target; false with a reason when its shaders do not compile.
bool shaderPackage(qelosbwriter::Package& p, std::string* error);

bool writeFrontEndData(const QelDataPathContext& ctx, std::string* error);
// Of these, the two packages the application reads at its start and cannot
// run without: the overlays' black package and the render passes.
bool writeResidentPackages(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
