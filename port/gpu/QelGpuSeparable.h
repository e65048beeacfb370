#pragma once
// The sprite loop's linear rows in two passes, on processors with AVX-512
// and fused multiply-adds: each target row's pair of texel rows is blended
// down once over the texel columns the row reads, then across by target
// column, and the shader arithmetic, the tests and the blend follow on those
// sums. The passes round otherwise than the float stages, which weigh four
// taps a pixel in their own order, so a lane takes each of its decisions
// (its discards, its alpha test, every byte it stores) only where the value
// lies further from the decision's edge than the two forms can differ by
// (the bound is derived in QelGpuSeparable.cpp). A lane nearer an edge goes
// through the float stages' own operations, so every pixel is theirs.
#include <cstdint>
#include <vector>

#include "port/gpu/QelGpuDevice.h"

// What a primitive gives the passes; set by the rasteriser.
struct QelGpuSeparableDraw {
  // The texture: 0xAARRGGBB words, `width` to a row, clamped on both axes.
  const std::uint32_t* texels = nullptr;
  std::int32_t width = 0;
  // The shader: c = t * mod + add by channel (red, green, blue, alpha),
  // skipped where `identity`; then each discard c[killChannel] + killAdd < 0.
  bool identity = true;
  float mod[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  int killTests = 0;
  std::uint8_t killChannel[4] = {};
  float killAdd[4] = {};
  bool alphaTest = false;  // "greater" than alphaRef
  std::uint32_t alphaRef = 0;
  // No blending, or an added blend of the factors Zero, One, SrcAlpha and
  // InvSrcAlpha, every channel written.
  bool replace = true;
  QelGpuBlend srcColor = QelGpuBlend::One, dstColor = QelGpuBlend::Zero;
  QelGpuBlend srcAlpha = QelGpuBlend::One, dstAlpha = QelGpuBlend::Zero;
  bool targetAlpha = true;  // otherwise the target's pixels read with alpha 0xFF
};

// One row run of a primitive: columns lo to hi over the texel rows `rowA`
// and `rowB`, the second weighing fy, into `target`, the row's pixel of
// column 0.
struct QelGpuSeparableRow {
  std::int32_t lo = 0, hi = -1;
  const std::uint32_t* rowA = nullptr;
  const std::uint32_t* rowB = nullptr;
  float fy = 0;
  std::uint32_t* target = nullptr;
  // The row is a waiting clear's (RowClear) under the run: its word under
  // every pixel, 32 of them; or null.
  const std::uint32_t* clear = nullptr;
};

// The passes' state for one primitive on one thread.
struct QelGpuSeparable {
  QelGpuSeparableDraw draw;
  // The margins, in byte steps, of a stored byte, of the alpha test and of
  // a discard; the shader arithmetic on the sums in byte steps,
  // C = H * scale + offset; and each discard's edge, 255 * -killAdd.
  float byteMargin = 0, testMargin = 0, killMargin = 0;
  float scale[4] = {}, offset[4] = {}, killEdge[4] = {};
  void (*rowForm)(QelGpuSeparable&, const QelGpuSeparableRow*, std::size_t) = nullptr;
  // By target column from columnFrom: the first and second texel column
  // and the second's weight, for the u plane whose bits are uBaseBits and
  // uStepBits, as the sampler finds them (linearAxis's operations).
  std::int32_t columnFrom = 0, columnTo = 0;
  std::uint32_t uBaseBits = 0, uStepBits = 0;
  bool columnsKnown = false;
  std::vector<std::int32_t> xa, xb;
  std::vector<float> ax;
  std::vector<QelGpuSeparableRow> rows;  // a primitive's rows, drawn together
  std::vector<float> planes;  // the down pass's sums, four channel planes
  std::uint64_t floatLanes = 0;  // lanes sent to the float stages
};

// Whether the processor has the passes' instructions.
bool qelGpuSeparableAvailable();
// Takes a primitive's values; false where the passes do not take them (a
// shader constant too large for the margins).
bool qelGpuSeparablePrepare(QelGpuSeparable& s, const QelGpuSeparableDraw& draw);
// Whether the columns known are those of target columns from to to of
// the u plane.
bool qelGpuSeparableColumnsHold(const QelGpuSeparable& s, float uBase, float uStep, std::int32_t from, std::int32_t to);
// The texel columns and weights of target columns from to to (inclusive)
// for the u plane u = uBase + uStep x, over a texture `width` texels wide.
void qelGpuSeparableColumns(QelGpuSeparable& s, float uBase, float uStep, std::int32_t from, std::int32_t to);
// Draws a primitive's row runs, in order, as the sprite loop draws them:
// groups of 32 columns from lo, each written whole where a lane survives,
// or, over a waiting clear, always. The columns must be known for every
// run; each column's texels must lie within 31 of those of the columns 15
// before and after it (a texel step of at most 1.9 a pixel).
void qelGpuSeparableRows(QelGpuSeparable& s, const QelGpuSeparableRow* rows, std::size_t count);
