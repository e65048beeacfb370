#pragma once
// What the placeholder demo data holds and where: shared by the writer of the
// demo folder and the demo bootstrap that plays it. Stands in until the game
// brings its own data and boot.
#include <cstdint>

namespace qeldemo {

// Marks a data root as the demo's; also the sprite. An object-sequence
// package, read as packages are (path mode 2, scrambled and compressed): one
// kSpriteSize square texture "diffuse" of 0xAARRGGBB texels, one cell of its
// size and the track "main".
inline constexpr const char kSpriteFile[] = "Demo/Sprite.osb";
inline constexpr int kSpritePathMode = 2;
inline constexpr uint32_t kSpriteSize = 32;

// The stage map, read as scroll files are (path mode 2, scrambled and
// compressed with the scroll key): a front layer (id 0) of water, islands and
// brick ledges over a slower hill layer (id 130), both kStageWidth by
// kStageHeight pixels of 16-pixel tiles, lower than the view, whose upper
// part shows the sky. Its one command list shows both
// layers, gives the hills half the camera's speed and a wave, and starts the
// water tile's animation and the palette animation.
inline constexpr const char kStageFile[] = "Demo/Stage.scb";
inline constexpr uint32_t kStageTile = 16;
inline constexpr uint32_t kStageWidth = 2048;
inline constexpr uint32_t kStageHeight = 128;
// The tile number every water cell shows; its animation rewrites its UVs.
inline constexpr uint16_t kStageWater = 8;

// The sound group with the short cues, loaded at boot.
inline constexpr const char kEffectsGroup[] = "Sounds/DemoEffects";
// The bank group the short cues share, and how many of them may sound at once.
inline constexpr uint32_t kEffectsBankGroup = 0x0de0e000u;
inline constexpr uint8_t kEffectsLimit = 2;

// Cue keys. The music loop sits in its own group file, fetched on demand
// under the cue's key the first time it is played.
inline constexpr uint32_t kMusicCue = 0x0de00001u;
inline constexpr uint32_t kToneCues[] = {0x0de00010u, 0x0de00011u, 0x0de00012u};
inline constexpr uint32_t kNoiseCue = 0x0de00020u;
inline constexpr uint32_t kInstrumentBankCue = 0x0de00030u;
inline constexpr uint32_t kSongCue = 0x0de00031u;

inline constexpr uint32_t kSampleRate = 22050;

}  // namespace qeldemo
