#pragma once
// The event scripts' data: the opening's nine pictures and its narration,
// the first area's talks, the receiver's talks and the two pictures of who
// calls (from the vehicle, on foot), drawn by code; and the opening tune.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

// The opening tune, in the common sound group.
inline constexpr uint32_t kOpeningMusicCue = 0x18776da7u;
// Looping, a slow fall of fifths over 16 seconds.
std::vector<int16_t> openingMusic();

// The frames each opening picture takes to show and to hide.
inline constexpr float kOpeningPictureFrames = 20.0f;

// The Japanese texts of the opening's, the first area's and the receiver's
// talks, for the default font's characters.
std::vector<std::string> eventJapaneseTexts();

bool writeEventData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
