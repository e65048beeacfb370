#pragma once
// Encoders for the two cue codecs, written from the decoders' description:
// whatever they write, the engine's decoders read back within the codecs'
// quantisation.
#include <cstddef>
#include <cstdint>
#include <vector>

using QelBytes = std::vector<uint8_t>;

// A stored zlib stream: a 4-byte value (the inflated size) then zlib data
// at level 9 with a window of 2^windowBits bytes (9..15; 15 is zlib's own
// default). Empty when zlib refuses the settings.
QelBytes qelSoundZlibStream(const uint8_t* data, size_t size, int windowBits = 15);

// Range codec: one zlib stream of blocks of `framesPerBlock` frames, each
// channel quantised to `width` bits (1..8) between its block minimum and maximum.
QelBytes qelEncodeRange(const int16_t* pcm, uint32_t frames, uint32_t channels, uint32_t framesPerBlock,
                        uint32_t width);

// A hand-built Range block head value: width 1..8, minimum a multiple of 32,
// maximum a multiple of 64 (both as signed 16-bit).
uint32_t qelRangeBlockHead(uint32_t width, int16_t minimum, int16_t maximum);

// DCT codec: a part (head, symbol streams, side bits) of `bands` (0..16)
// coefficients per 16-frame block and channel, quantised by scale × weight.
QelBytes qelEncodeDct(const int16_t* pcm, uint32_t frames, uint32_t channels, uint8_t scale, uint32_t bands);

// The quantised coefficients of a DCT part, block by block, for building
// parts directly: coefficients[block][channel][band].
struct QelDctCoefficients {
  uint32_t channels = 1;
  uint32_t bands = 16;
  uint8_t scale = 1;
  uint32_t totalFrames = 0;
  std::vector<std::vector<std::vector<int16_t>>> blocks;
};
QelBytes qelEncodeDctCoefficients(const QelDctCoefficients& c);
