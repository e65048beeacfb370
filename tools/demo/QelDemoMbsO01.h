#pragma once
// Mid-boss O01's package drawn by code: the three body sizes (each with its
// wait and blink tracks A to D, the split start of the large and middle
// bodies, the small body's death) and the two split bursts. Every track is
// one-shot; its length is one of the constants below.
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsO01Package = "Mbso01_01.osb";
// Lengths of the tracks, in frames.
inline constexpr float kMbsO01WaitLength = 20.0f;
inline constexpr float kMbsO01BlinkLength = 8.0f;
inline constexpr float kMbsO01SplitLength = 24.0f;
inline constexpr float kMbsO01DeadStartLength = 16.0f;
inline constexpr float kMbsO01DeadLength = 24.0f;
inline constexpr float kMbsO01EffectLength = 24.0f;

qelosbwriter::Package mbsO01Package();

}  // namespace qeldemo
