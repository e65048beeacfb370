#pragma once
// What the demo data's generated sounds share.
#include <cstdint>

namespace qeldemo {

// The sample rate of every cue the demo writes.
inline constexpr uint32_t kSampleRate = 22050;

}  // namespace qeldemo
