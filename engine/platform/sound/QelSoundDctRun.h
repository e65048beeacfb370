#pragma once
// The shared record of a run of DCT blocks whose symbol streams are all in
// step, and the 256-bit path that decodes it (QelSoundDctWide.cpp). The
// portable path in QelSoundCodec.cpp gives the same samples; DctWideTest
// compares the two.
#include <cstdint>

#if defined(__SSE2__)
#define QEL_DCT_SSE2 1
#else
#define QEL_DCT_SSE2 0
#endif

// The wide path is chosen at run time, so builds stay portable.
#if QEL_DCT_SSE2 && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QEL_DCT_X86_DISPATCH 1
#else
#define QEL_DCT_X86_DISPATCH 0
#endif

// A run of blocks whose streams are all in step, for the wide path.
struct QelDctRun {
  const uint8_t (*rows)[32];  // every in-step window's byte j side by side at rows[j]
  uint32_t stepPos;           // symbol position of the first block; advanced
  uint32_t blocks;            // blocks wanted
  uint32_t bands;
  uint32_t channels;
  const uint8_t* side;
  uint64_t sideBytes;
  uint64_t sideBit;  // advanced
  int16_t (*history)[4][16];
  uint32_t counter;  // advanced
  const float (*table)[16];
  int16_t* out;
};

#if QEL_DCT_X86_DISPATCH
// Decodes up to run.blocks blocks with 256-bit vector instructions (the
// processor must have them); returns the blocks decoded.
uint32_t qelDctDecodeRunAvx2(QelDctRun& run);
#endif
