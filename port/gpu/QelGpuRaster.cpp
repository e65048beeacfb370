// Drawing: vertex fetch and shading, clipping, rasterisation and the
// per-pixel tests and blending.
//
// Conventions of the device: pixel centres lie on integer screen
// coordinates, so pixel (x, y) is covered when the point (x, y) is inside a
// triangle or on a top or left edge. Positions snap to 1/256 pixel before
// coverage is decided. Triangles are clipped against the near (z = 0) and far
// (z = w) planes, and against a guard band eight viewports wide so that snapped
// coordinates stay bounded; everything else is left to the pixel rectangle.
// Attributes are interpolated perspective-correct; depth is linear on screen.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "port/gpu/QelGpuInternal.h"
#include "port/gpu/QelGpuSeparable.h"
#include "port/gpu/QelShaderTokens.h"


namespace {

constexpr std::uint32_t N = kQelGpuLanes;
constexpr int kMaxVaryings = 40;          // ten float4 registers
constexpr int kVertexFloats = 4 + kMaxVaryings;
constexpr float kGuardBand = 8.0f;
constexpr std::uint64_t kMaxDrawVertices = 1u << 20;
constexpr std::uint64_t kMaxDrawIndices = 1u << 22;
constexpr int kSubPixelBits = 8;
constexpr float kSubPixel = 256.0f;
// How many of the next row's target pixels the sprite loop asks for ahead.
constexpr std::int64_t kPrefetchPixels = 256;
// Draws over fewer pixels than this stay on one thread: waking the workers
// would cost more than they save. A whole 416 x 240 target is below it.
constexpr std::int64_t kBandedArea = 512 * 512;
// The fewest rows of a band of a draw spread over threads.
constexpr std::uint32_t kBandRows = 32;
// How many rows a band's end may move from where its share of the work
// ends, to one that fewer triangles reach across.
constexpr std::int64_t kBandEdgeRoom = 16;
// Draws shade their vertices on the workers, in bands of whole groups of
// lanes, with a thread for each this many vertices at most: a band of fewer
// costs more to set up and hand over than it saves.
constexpr std::uint32_t kBandedVertices = 1024;

struct Varying {
  float* dest;  // lane array in the pixel bank
};

struct ClipVertex {
  // Left unset: the vertex stage writes every vertex of a draw that is
  // read, and clearing a draw's vertices first cost a pass over them.
  ClipVertex() {}
  float v[kVertexFloats];
};

// What a spread draw's split reads of each vertex, worked out by the thread
// that shades it, beside it: the split then reads these few words rather
// than the vertices, half of them written in another core's cache.
struct VertexSpot {
  VertexSpot() {}  // left unset, as a ClipVertex
  float x, y;    // on the viewport, from its corner (coveredEstimate)
  float row;     // y on the target (rowsOfTriangles)
  bool near;     // w not above 1e-6: the triangle may cover anything
  bool clipped;  // outside a clip plane
};

struct ScreenVertex {
  float x, y, z, invW;
  std::int64_t fx, fy;
};

// Surfaces from this size on are larger than a core's cache keeps: their
// cleared rows go straight to memory rather than through the cache, which
// saves reading every line before it is overwritten.
constexpr std::size_t kStreamedClearBytes = std::size_t{2} << 20;

#if defined(__x86_64__)
// Fills the words from p to end with `word`: whole 64-byte lines past the
// cache, the pieces of lines at either end through it, as a line written in
// part past the cache is read back from memory. The writer fences before
// another thread reads them.
void streamWords(std::uint32_t* p, std::uint32_t* const end, std::uint32_t word) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(word));
  for (; p < end && (reinterpret_cast<std::uintptr_t>(p) & 63) != 0; ++p) *p = word;
  for (; p + 16 <= end; p += 16)
    for (int k = 0; k < 16; k += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p + k), v);
  for (; p < end; ++p) *p = word;
}
#endif

// A waiting colour clear of the draw's target, done a row at a time: each
// row of its area just before the draw first reaches it, the others when
// the draw is over. A row belongs to one band, so its flag is only ever
// touched by the thread that draws it.
struct RowClear {
  QelGpuPixels* target = nullptr;
  QelGpuClearArea area;  // within the target
  std::uint32_t argb = 0;
  std::vector<std::uint8_t> done;  // by row from area.top
  alignas(64) std::uint32_t words[N];  // a group of cleared pixels of a 32-bit target

  RowClear(QelGpuPixels* pixels, const QelGpuRowClear& c) : target(pixels), area(c.area), argb(c.argb) {
    area.right = std::min<std::int64_t>(area.right, target->width);
    area.bottom = std::min<std::int64_t>(area.bottom, target->height);
    if (area.left < area.right && area.top < area.bottom)
      done.assign(static_cast<std::size_t>(area.bottom - area.top), 0);
    std::fill(words, words + N, qelGpuPackArgb(target->format, argb));
  }
  // Whether the clear goes past the cache: a surface of 32-bit words larger
  // than the caches keep.
  bool streams() const { return target->bytesPerPixel == 4 && target->data.size() >= kStreamedClearBytes; }
  // The draw's first run on row y, columns lo to hi. Where `byGroups` and
  // the run lies within the clear, only the rest of the row is cleared and
  // the answer is true: the run's groups are written whole over the clear
  // colour as they are drawn. Otherwise the whole row is cleared now.
  bool reach(std::int64_t y, std::int64_t lo, std::int64_t hi, bool byGroups) {
    if (y < area.top || y >= area.bottom || done.empty()) return false;
    std::uint8_t& d = done[static_cast<std::size_t>(y - area.top)];
    if (d != 0) return false;
    d = 1;
    if (!byGroups || lo < area.left || hi >= area.right) {
      clearNow(y, area.left, area.right, lo, hi + 1);
      return false;
    }
    if (area.left < lo) clearNow(y, area.left, lo, lo, lo);
    if (hi + 1 < area.right) clearNow(y, hi + 1, area.right, hi + 1, hi + 1);
    return true;
  }
  // Columns l to r - 1 of row y, of which the draw reads keepL to keepR - 1
  // next. On a surface larger than the caches the others go past the cache
  // in whole lines: the draw reaches them later, if at all, when a line
  // brought in now would be gone again, and a line streamed is not read
  // first.
  void clearNow(std::int64_t y, std::int64_t l, std::int64_t r, std::int64_t keepL, std::int64_t keepR) {
#if defined(__x86_64__)
    if (streams()) {
      auto* row = reinterpret_cast<std::uint32_t*>(target->row(static_cast<std::uint32_t>(y)));
      const std::uint32_t w = words[0];
      std::int64_t kl = std::clamp(keepL, l, r), kr = std::clamp(keepR, kl, r);
      // The kept columns widened to whole lines: each line is then written
      // one way, and the streamed parts have no pieces of lines.
      auto lineStart = [&](std::int64_t x) {
        return x - static_cast<std::int64_t>((reinterpret_cast<std::uintptr_t>(row + x) & 63) / 4);
      };
      if (kl < kr) {
        kl = std::max(l, lineStart(kl));
        kr = std::min(r, lineStart(kr) == kr ? kr : lineStart(kr) + 16);
      }
      streamWords(row + l, row + kl, w);
      std::fill(row + kl, row + kr, w);
      streamWords(row + kr, row + r, w);
      return;
    }
#endif
    clearNow(y, l, r);
  }
  // Columns l to r - 1 of row y, which the draw is about to read and
  // write: through the cache, where a clear of the whole surface streams
  // past it and the draw's first read of each line would wait on memory.
  void clearNow(std::int64_t y, std::int64_t l, std::int64_t r) {
    if (target->bytesPerPixel != 4) {
      qelGpuClearPixels(target, nullptr, {l, y, r, y + 1}, kQelGpuClearTarget, argb, 0.0f, 0);
      return;
    }
    auto* row = reinterpret_cast<std::uint32_t*>(target->row(static_cast<std::uint32_t>(y)));
    std::fill(row + l, row + r, words[0]);
  }
  void finish() {
    finishRows(area.top, area.bottom);
    done.clear();
  }
  // The rows from `from` to `to` - 1 that the draw never reached, cleared
  // now: a thread's own rows of a draw whose rows are shared out.
  void finishRows(std::int64_t from, std::int64_t to) {
    to = std::min(to, area.bottom);
    for (std::int64_t y = std::max(from, area.top); y < to && !done.empty();) {
      if (done[static_cast<std::size_t>(y - area.top)] != 0) {
        ++y;
        continue;
      }
      std::int64_t end = y + 1;
      while (end < to && done[static_cast<std::size_t>(end - area.top)] == 0) ++end;
      clearRows(y, end);
      y = end;
    }
  }
  void clearRows(std::int64_t from, std::int64_t to) {
    const QelGpuClearArea rows{area.left, from, area.right, to};
    qelGpuClearPixels(target, nullptr, rows, kQelGpuClearTarget, argb, 0.0f, 0);
  }
};

// The columns a row cache holds: from one group's column up to its end,
// for one u plane along the row, by the bits of its base and step.
struct ColumnSpan {
  bool valid = false;
  std::uint32_t uBaseBits = 0, uStepBits = 0;
  std::int32_t from = 0, to = 0;
  static std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
  }
  bool holds(float uBase, float uStep, std::int32_t x, std::int32_t end) const {
    return valid && bits(uBase) == uBaseBits && bits(uStep) == uStepBits && x >= from && end <= to;
  }
  // Now the columns from `first` to `last` (exclusive), rounded up to whole
  // groups of four.
  void take(float uBase, float uStep, std::int32_t first, std::int32_t last) {
    valid = true;
    uBaseBits = bits(uBase);
    uStepBits = bits(uStep);
    from = first;
    to = first + (last - first + 3) / 4 * 4;
  }
  bool operator==(const ColumnSpan&) const = default;
};

// A pixel program's 32 constants, each broadcast over the lanes.
struct ConstantLanes {
  alignas(64) float lanes[32][4][N];
};
constexpr std::size_t kConstantLaneFloats = 32 * 4 * N;

struct DrawContext {
  QelGpuDeviceState* state = nullptr;
  QelGpuPixels* target = nullptr;
  QelGpuPixels* depth = nullptr;
  const QelGpuProgram* ps = nullptr;
  int varyingCount = 0;
  Varying varyings[kMaxVaryings];
  float psConst[32][4];
  // psConst broadcast (ConstantLanes): each thread drawing a draw's bands
  // has its own, filled on that thread from psConst, so that a context
  // copied to another thread leaves them behind.
  float (*psConstLanes)[4][N] = nullptr;
  QelGpuSamplerSetup samplers[16];
  QelGpuRunContext psRun;
  // Pixel rectangle: viewport, scissor and target together, half-open.
  std::int32_t clipL = 0, clipT = 0, clipR = 0, clipB = 0;
  // Viewport transform.
  float vpX = 0, vpY = 0, vpHalfW = 0, vpHalfH = 0, vpMinZ = 0, vpScaleZ = 0;
  // Pixel tests and blending, decoded once.
  bool alphaTest = false;
  QelGpuCmp alphaFunc = QelGpuCmp::Always;
  std::uint32_t alphaRef = 0;
  bool depthTest = false, depthWrite = false, stencil = false;
  QelGpuCmp depthFunc = QelGpuCmp::Always;
  QelGpuCmp stencilFunc = QelGpuCmp::Always;
  std::uint32_t stencilRef = 0, stencilMask = 0xFF, stencilWriteMask = 0xFF;
  QelGpuStencilOp stencilFail = QelGpuStencilOp::Keep, stencilZFail = QelGpuStencilOp::Keep,
                  stencilPass = QelGpuStencilOp::Keep;
  bool blend = false;
  bool alphaBlendFused = false;  // blend is SrcAlpha, InvSrcAlpha, Add for colour and alpha, all channels written
  QelGpuBlend srcColor = QelGpuBlend::One, dstColor = QelGpuBlend::Zero;
  QelGpuBlend srcAlpha = QelGpuBlend::One, dstAlpha = QelGpuBlend::Zero;
  QelGpuBlendOp opColor = QelGpuBlendOp::Add, opAlpha = QelGpuBlendOp::Add;
  std::uint32_t writeMask = 0xF;
  QelGpuCull cull = QelGpuCull::CCW;
  bool fast32 = false;    // target is a 32-bit format
  bool targetAlpha = true;  // the target stores alpha
  QelGpuLaneBank* bank = nullptr;
  // Rows drawn by this context: all, or rows rowFrom to rowTo - 1 alone, a
  // band of a draw spread over threads; triangleRows then bounds the rows of
  // each triangle of the draw (first and last, in turn), so that the band
  // passes over those of other bands without setting them up.
  std::int64_t rowFrom = INT64_MIN, rowTo = INT64_MAX;
  const std::vector<std::int32_t>* triangleRows = nullptr;
  RowClear* rowClear = nullptr;  // shared by the bands of one draw
  // The two-pass form of the primitive's linear rows, where it takes them.
  QelGpuSeparable separable;
  // The row being drawn is still to be cleared under its run (RowClear::reach).
  bool freshRow = false;
  // The sprite loop: a pixel shader that reads a clamped 32-bit texture,
  // multiplies it by one colour and adds another into oC0 and discards by a
  // sum or difference of the output's alpha and a constant, drawn with no
  // depth or stencil work into a 32-bit target. The whole group is shaded in
  // registers instead of through the interpreter; the operations and their
  // order are the interpreter's and the sampler's, so the pixels are the same.
  enum class SpriteStore : std::uint8_t {
    Factors,  // an added blend of the factors Zero, One, SrcAlpha and InvSrcAlpha (sprite factors)
    Replace,  // no blending, every channel written
    General,  // any other blend or write mask, through blendPixels
  };
  // The factors form's source and destination factors, for colour and for
  // alpha: alpha blending, additive, premultiplied layers, alpha kept.
  struct SpriteFactors {
    QelGpuBlend srcColor = QelGpuBlend::SrcAlpha, dstColor = QelGpuBlend::InvSrcAlpha;
    QelGpuBlend srcAlpha = QelGpuBlend::SrcAlpha, dstAlpha = QelGpuBlend::InvSrcAlpha;
  };
  struct Sprite {
    bool active = false;
    const float* u = nullptr;  // lane arrays of the coordinates
    const float* v = nullptr;
    const float* mod[4] = {};  // lane arrays of the multiplier and addend, by channel
    const float* add[4] = {};
    const std::uint8_t* texels = nullptr;
    std::int32_t width = 0, height = 0;
    int widthShift = -1;  // row stride as a shift for power-of-two widths
    QelGpuFilter minFilter = QelGpuFilter::Point, magFilter = QelGpuFilter::Point;
    SpriteStore store = SpriteStore::Factors;
    SpriteFactors factors;
    // Set in the alpha byte of each target word the bytes loop reads: an
    // X8R8G8B8 target's pixels blend as opaque.
    std::uint32_t targetOpaque = 0;
    bool identityMad = false;  // this primitive multiplies by 1 and adds 0
    // Where the pixel stage of an identity primitive depends on the texel
    // bytes alone (see shadeBytes): a texel survives the discard and the
    // alpha test exactly when its alpha byte is at least this; -1 where
    // the state has no such form.
    int byteLiveFrom = -1;
    // For the bytes form of a near-1:1 linear layer (shadeNear): how far,
    // in 1/255 of a byte step, a sampled alpha may stray from a texel's
    // alpha byte of byteLiveFrom (liveGap) or byteLiveFrom - 1 (deadGap)
    // and still be kept or dropped as that byte is. -1 where no distance is
    // safe; 32767 where any distance is.
    int nearLiveGap = -1, nearDeadGap = -1;
    // The same for the copy form's lanes whose four taps are one texel
    // word: their weighted sums are that texel's value give or take far less
    // than a byte step, so the bytes come out as the texel's. -1 where some
    // alpha byte lies so near the discard's edge that the sum could fall on
    // its other side.
    int flatLiveFrom = -1;
    bool copyForm = false;     // state for shadeCopyRows, given identityMad and the rows path
    // Whether no lane of a rows-path primitive survives where its texels'
    // alpha is 0, in all four taps where it filters linearly
    // (clearGroupLives answers no for every lane): the wide store then
    // keeps the target's pixels for such steps.
    bool clearStepsDie = false;
    bool killBySub = false;
    int killTests = 0;
    std::uint8_t killChannel[4] = {};
    float killConst[4] = {};
  } sprite;
  // Linear sampling along rows (spriteLinearRows): texel columns and
  // weights by target column, and the texels of the current pair of texel
  // rows, as 0xAARRGGBB words by texel and target column.
  struct LinearRows {
    std::int32_t right = 0;  // the primitive's last target column + 1, plus a group
    ColumnSpan columns;
    // linearRow's answer for the v whose bits are rowVBits.
    struct Row {
      std::int32_t first, second;
      float frac;
    } row = {0, 0, 0.0f};
    bool rowKnown = false;
    std::uint32_t rowVBits = 0;
    std::vector<std::int32_t> xa, xb;
    std::vector<float> ax;
    // Columns from each one on whose texel is the previous one's next, each
    // with weight 0 for its neighbour: a 1:1 copy of a texel row.
    std::vector<std::int32_t> alignedRun;
    // By column: the first column from it on, up to columns.to, whose
    // weight lies outside [0, 1] or is NaN, found when the columns are
    // taken rather than by the copy form on every row.
    std::vector<std::int32_t> outsideFrom;
    bool bandValid = false;
    std::int32_t bandYa = 0, bandYb = 0, bandFrom = 0, bandTo = 0;
    // Columns whose first-row texels came from the previous pair's second
    // row, when the pairs follow one another down the texture.
    std::int32_t reusedFrom = 0, reusedTo = 0;
    std::vector<std::uint32_t> bandStore;
    std::uint32_t* band[4] = {};
    // The target column of each tap's first word in band: 0 where the taps
    // are gathered into bandStore by target column, the columns' first
    // where band points at kept texel rows' taps (tapRows).
    std::size_t bandOrigin = 0;
    // Tap k's words from target column `at` on.
    const std::uint32_t* taps(int k, std::size_t at) const { return band[k] + (at - bandOrigin); }
    // Each texel row's two taps under the columns taken, once for all the
    // primitives of a draw that take the same texel columns (a draw's
    // sprites of one size, a fraction of a pixel off alike): their bands
    // point at the taps of their two texel rows (tapsKept) rather than
    // gathering them. tapXa and tapXb are the columns the taps were taken
    // for, from the first; a row's taps are the first tap's words, then,
    // tapPitch words on, the second's, taken where tapRowTaken holds
    // tapRound.
    bool tapsKept = false;
    bool tapColumnsValid = false;
    std::vector<std::int32_t> tapXa, tapXb;
    std::size_t tapPitch = 0;
    std::vector<std::uint32_t> tapRows;
    std::vector<std::uint32_t> tapRowTaken;
    std::uint32_t tapRound = 0;
    // Back to gathering the band into bandStore.
    void gatherBand() {
      if (!tapsKept) return;
      tapsKept = false;
      for (int k = 0; k < 4; ++k) band[k] = bandStore.data() + static_cast<std::size_t>(k) * xa.size();
      bandOrigin = 0;
      bandValid = false;
      reusedFrom = reusedTo = 0;
    }
    // Counts the pairs of texel rows gathered into the band, from 1.
    std::uint32_t bandNumber = 1;
    // By column: the number of the band in which the copy form found the
    // column's four taps to be one texel word that survives the discard and
    // the alpha test, so that the texel word is the column's pixel on every
    // row of that band.
    std::vector<std::uint32_t> flatIn;
    // The band in which flatIn was last marked: while it is not the present
    // one, no column is marked, which spares a detailed scene's groups the
    // look at flatIn.
    std::uint32_t flatMarkedIn = 0;
    // By column: the number of the band in which the copy form looked at
    // whether the four taps of the group of 32 columns from it on are all
    // opaque texels (opaqueTried), and in which it found them so
    // (opaqueIn); for such a group, by the column of each of its steps,
    // the bytes in which the step's taps differ (nonZeroBytesOf), the same
    // on every row of the band.
    std::vector<std::uint32_t> opaqueTried, opaqueIn, opaqueSpread;
    // shadeNear's findings for the group of `run` columns from each one on,
    // while the columns are those of nearSpan (nearRound counts the spans):
    // whether its columns' dominant taps are consecutive texels, which tap
    // is dominant, and the largest weight off it.
    struct NearGroup {
      std::uint32_t round = 0, run = 0;
      float off = 0.0f;
      std::uint32_t before = 0;  // the columns whose dominant tap is the second
      std::int32_t first = 0;    // the first column's dominant tap
      bool near = false;
    };
    ColumnSpan nearSpan;
    std::uint32_t nearRound = 0;
    std::vector<NearGroup> nearGroups;
    // By column, for the groups of nearGroups: the next integer above 65280
    // times its weight off its dominant tap, in both halves of the word.
    std::vector<std::uint32_t> nearColumnSpread;
    void ensure(std::int32_t count) {
      const std::size_t n = static_cast<std::size_t>(count) + 4;
      if (xa.size() >= n) return;
      flatIn.assign(n, 0);
      opaqueTried.assign(n, 0);
      opaqueIn.assign(n, 0);
      opaqueSpread.assign(n, 0);
      nearGroups.assign(n, NearGroup{});
      nearColumnSpread.assign(n, 0);
      xa.resize(n);
      xb.resize(n);
      ax.resize(n);
      alignedRun.resize(n);
      outsideFrom.resize(n);
      bandStore.resize(4 * n);
      for (int k = 0; k < 4; ++k) band[k] = bandStore.data() + k * n;
      bandOrigin = 0;
      tapsKept = false;
      columns.valid = bandValid = false;
    }
    // The texture width of the draw the columns were taken in.
    std::int32_t drawWidth = -1;
    // Readies the cache, kept from an earlier draw, for a draw of a texture
    // `width` texels wide: the columns depend on the u plane they are kept
    // for and on the width alone, so they stay while the width does; the
    // texels may have changed, so nothing gathered from them stays. The
    // counters go on, so that no band or span of an earlier draw matches.
    void newDraw(std::int32_t width) {
      if (width != drawWidth) {
        columns.valid = false;
        nearSpan = ColumnSpan{};
        drawWidth = width;
      }
      gatherBand();
      tapColumnsValid = false;
      rowKnown = bandValid = false;
      reusedFrom = reusedTo = 0;
      if (bandNumber > 0xF0000000u || nearRound > 0xF0000000u) {
        std::fill(flatIn.begin(), flatIn.end(), 0u);
        flatMarkedIn = 0;
        std::fill(opaqueTried.begin(), opaqueTried.end(), 0u);
        std::fill(opaqueIn.begin(), opaqueIn.end(), 0u);
        std::fill(nearGroups.begin(), nearGroups.end(), NearGroup{});
        bandNumber = 1;
        nearRound = 0;
      }
      ++bandNumber;
    }
  } linearRows;
  // Point sampling along rows: the texel column of each target column, and
  // the texel words of the current texel row by target column.
  struct PointRows {
    ColumnSpan columns;
    std::vector<std::int32_t> xi;
    // Columns from each one on whose texel is the previous one's next, over
    // the columns' span where runsTaken.
    std::vector<std::int32_t> alignedRun;
    bool runsTaken = false;
    // pointRow's answer for the v whose bits are texelRowVBits.
    bool texelRowKnown = false;
    std::uint32_t texelRowVBits = 0;
    std::int32_t texelRow = 0;
    bool rowValid = false;
    std::int32_t row = 0, rowFrom = 0, rowTo = 0;
    std::vector<std::uint32_t> words;
    // Counts the writes to `words`: values taken from words keep the count
    // they were taken at.
    std::uint32_t wordsTaken = 0;
    // The rows way's source values of the texel words of one row run, from
    // valuesFrom to valuesTo (exclusive), by target column: each lane's
    // clamped red, green, blue and alpha (the channel c at c * stride), and
    // all ones where neither the discard nor the alpha test drops it. For
    // the primitive being drawn alone (rasterConvex drops them), and for
    // the words of count valuesWords.
    bool valuesValid = false;
    std::uint32_t valuesWords = 0;
    std::int32_t valuesFrom = 0, valuesTo = 0;
    std::vector<float> values;
    std::vector<std::uint32_t> keep;
    std::size_t stride() const { return words.size(); }
    void ensure(std::int32_t count) {
      const std::size_t n = static_cast<std::size_t>(count) + 4 + N;
      if (xi.size() >= n) return;
      xi.resize(n);
      alignedRun.resize(n);
      words.resize(n);
      values.resize(4 * n);
      keep.resize(n);
      columns.valid = rowValid = valuesValid = false;
    }
    std::int32_t drawWidth = -1;
    // As LinearRows::newDraw.
    void newDraw(std::int32_t width) {
      if (width != drawWidth) columns.valid = false;
      drawWidth = width;
      texelRowKnown = rowValid = valuesValid = false;
    }
  } pointRows;
};

inline bool compare(QelGpuCmp func, std::uint32_t a, std::uint32_t b) {
  switch (func) {
    case QelGpuCmp::Never: return false;
    case QelGpuCmp::Less: return a < b;
    case QelGpuCmp::Equal: return a == b;
    case QelGpuCmp::LessEqual: return a <= b;
    case QelGpuCmp::Greater: return a > b;
    case QelGpuCmp::NotEqual: return a != b;
    case QelGpuCmp::GreaterEqual: return a >= b;
    case QelGpuCmp::Always: return true;
  }
  return true;
}

inline std::uint32_t stencilApply(QelGpuStencilOp op, std::uint32_t value, std::uint32_t ref) {
  switch (op) {
    case QelGpuStencilOp::Keep: return value;
    case QelGpuStencilOp::Zero: return 0;
    case QelGpuStencilOp::Replace: return ref & 0xFF;
    case QelGpuStencilOp::IncrSat: return value < 0xFF ? value + 1 : 0xFF;
    case QelGpuStencilOp::DecrSat: return value > 0 ? value - 1 : 0;
    case QelGpuStencilOp::Invert: return ~value & 0xFF;
    case QelGpuStencilOp::Incr: return (value + 1) & 0xFF;
    case QelGpuStencilOp::Decr: return (value - 1) & 0xFF;
  }
  return value;
}

inline float sat(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The fast paths' wider forms: eight lanes in AVX2's registers, and the
// sprite store's sixteen in AVX-512's, chosen once at start-up by what the
// processor has. A wide form does each lane's operations as the four-lane
// form does, in its order and with none fused into another (the device is
// built without contraction), so the bytes are the same on every processor.
#if defined(__x86_64__)
typedef float QelGpuV8 __attribute__((vector_size(32), may_alias));
typedef std::int32_t QelGpuV8i __attribute__((vector_size(32), may_alias));
typedef std::uint32_t QelGpuV8u __attribute__((vector_size(32), may_alias));
bool haveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#else
bool haveWideVectors() { return false; }
#endif
bool wide(const DrawContext& dc) { return dc.state->wideVectors && haveWideVectors(); }

std::uint32_t quantiseDepth(float z, QelGpuFormat format) {
  const float c = sat(z);
  if (format == QelGpuFormat::D16) return static_cast<std::uint32_t>(c * 65535.0f + 0.5f) << 8;
  // 16777215.5 rounds up to 2^24 in floats: the far plane is the largest value.
  return std::min(static_cast<std::uint32_t>(c * 16777215.0f + 0.5f), 0xFFFFFFu);
}

// Blend factor of one channel for all lanes; `c` 3 is the alpha channel.
void factor(QelGpuBlend f, int c, float (*s)[N], float (*d)[N], float* out) {
  const QelGpuV4* sc = qelGpuVecs(s[c]);
  const QelGpuV4* dc = qelGpuVecs(d[c]);
  const QelGpuV4* sa = qelGpuVecs(s[3]);
  const QelGpuV4* da = qelGpuVecs(d[3]);
  QelGpuV4* o = qelGpuVecs(out);
  const QelGpuV4 one = qelGpuSplat(1.0f), zero = qelGpuSplat(0.0f);
  constexpr std::uint32_t V = kQelGpuVecs;
  switch (f) {
    case QelGpuBlend::Zero: for (std::uint32_t k = 0; k < V; ++k) o[k] = zero; break;
    case QelGpuBlend::One: for (std::uint32_t k = 0; k < V; ++k) o[k] = one; break;
    case QelGpuBlend::SrcColor: for (std::uint32_t k = 0; k < V; ++k) o[k] = sc[k]; break;
    case QelGpuBlend::InvSrcColor: for (std::uint32_t k = 0; k < V; ++k) o[k] = one - sc[k]; break;
    case QelGpuBlend::SrcAlpha: for (std::uint32_t k = 0; k < V; ++k) o[k] = sa[k]; break;
    case QelGpuBlend::InvSrcAlpha: for (std::uint32_t k = 0; k < V; ++k) o[k] = one - sa[k]; break;
    case QelGpuBlend::DestAlpha: for (std::uint32_t k = 0; k < V; ++k) o[k] = da[k]; break;
    case QelGpuBlend::InvDestAlpha: for (std::uint32_t k = 0; k < V; ++k) o[k] = one - da[k]; break;
    case QelGpuBlend::DestColor: for (std::uint32_t k = 0; k < V; ++k) o[k] = dc[k]; break;
    case QelGpuBlend::InvDestColor: for (std::uint32_t k = 0; k < V; ++k) o[k] = one - dc[k]; break;
    case QelGpuBlend::SrcAlphaSat:
      for (std::uint32_t k = 0; k < V; ++k) {
        const QelGpuV4 inv = one - da[k];
        o[k] = c == 3 ? one : (sa[k] < inv ? sa[k] : inv);
      }
      break;
  }
}

void combine(QelGpuBlendOp op, const float* s, const float* sf, const float* d, const float* df, float* out) {
  const QelGpuV4* S = qelGpuVecs(s);
  const QelGpuV4* SF = qelGpuVecs(sf);
  const QelGpuV4* D = qelGpuVecs(d);
  const QelGpuV4* DF = qelGpuVecs(df);
  QelGpuV4* o = qelGpuVecs(out);
  constexpr std::uint32_t V = kQelGpuVecs;
  switch (op) {
    case QelGpuBlendOp::Add: for (std::uint32_t k = 0; k < V; ++k) o[k] = S[k] * SF[k] + D[k] * DF[k]; break;
    case QelGpuBlendOp::Subtract: for (std::uint32_t k = 0; k < V; ++k) o[k] = S[k] * SF[k] - D[k] * DF[k]; break;
    case QelGpuBlendOp::RevSubtract: for (std::uint32_t k = 0; k < V; ++k) o[k] = D[k] * DF[k] - S[k] * SF[k]; break;
    case QelGpuBlendOp::Min: for (std::uint32_t k = 0; k < V; ++k) o[k] = S[k] < D[k] ? S[k] : D[k]; break;
    case QelGpuBlendOp::Max: for (std::uint32_t k = 0; k < V; ++k) o[k] = S[k] > D[k] ? S[k] : D[k]; break;
  }
}

// factor()'s value of a sprite factor (Zero, One, SrcAlpha or InvSrcAlpha).
inline QelGpuV4 factorOf(QelGpuBlend f, QelGpuV4 sa, QelGpuV4 inv) {
  return f == QelGpuBlend::SrcAlpha ? sa : f == QelGpuBlend::InvSrcAlpha ? inv : qelGpuSplat(f == QelGpuBlend::One ? 1.0f : 0.0f);
}

// The target's pixels of one row run of a 32-bit target, opaque where the
// target has no alpha; lanes past the run read as 0.
inline void loadRun(const DrawContext& dc, const std::uint8_t* runStart, std::uint32_t run, std::uint32_t* old) {
  if (run == N && !dc.targetAlpha) {
    // Vector moves with the alpha set on the way: a string move's start-up
    // costs more than the copy.
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      QelGpuV4u v;
      std::memcpy(&v, runStart + 16 * j, 16);
      v |= 0xFF000000u;
      std::memcpy(old + 4 * j, &v, 16);
    }
    return;
  }
  if (run == N) {
    std::memcpy(old, runStart, N * 4u);
  } else {
    std::memcpy(old, runStart, run * 4u);
    std::memset(old + run, 0, (N - run) * 4u);
  }
  if (!dc.targetAlpha)
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) reinterpret_cast<QelGpuV4u*>(old)[j] |= 0xFF000000u;
}

// The usual alpha blending (SrcAlpha, InvSrcAlpha, Add for colour and alpha,
// all channels written) of one row run of a 32-bit target, one pass per four
// lanes. Lanes outside `mask` keep the target's pixel.
void blendRunSrcAlpha(const DrawContext& dc, float (*colour)[N], std::uint32_t mask, std::uint8_t* runStart,
                      std::uint32_t run) {
  alignas(64) std::uint32_t old[N];
  loadRun(dc, runStart, run, old);
  const QelGpuV4 k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  const QelGpuV4 k = qelGpuSplat(1.0f / 255.0f), one = qelGpuSplat(1.0f);
  const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};
  alignas(64) std::uint32_t outF[N];
  const QelGpuV4u maskV = {mask, mask, mask, mask};
  const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
    const QelGpuV4 dr = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 16) & byte), QelGpuV4) * k;
    const QelGpuV4 dg = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 8) & byte), QelGpuV4) * k;
    const QelGpuV4 db = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o & byte), QelGpuV4) * k;
    const QelGpuV4 da = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o >> 24), QelGpuV4) * k;
    const QelGpuV4 sa = qelGpuSat(qelGpuVecs(colour[3])[j]);
    const QelGpuV4 sr = qelGpuSat(qelGpuVecs(colour[0])[j]);
    const QelGpuV4 sg = qelGpuSat(qelGpuVecs(colour[1])[j]);
    const QelGpuV4 sb = qelGpuSat(qelGpuVecs(colour[2])[j]);
    const QelGpuV4 inv = one - sa;
    // Every term lies in [0, 1], so a blend can exceed 1 only by rounding,
    // which the conversion to bytes absorbs: no clamp is needed.
    auto bytes = [&](QelGpuV4 v) {
      return reinterpret_cast<QelGpuV4u>(__builtin_convertvector(v * k255 + kHalf, QelGpuV4i));
    };
    const QelGpuV4u argb = (bytes(sa * sa + da * inv) << 24) | (bytes(sr * sa + dr * inv) << 16) |
                           (bytes(sg * sa + dg * inv) << 8) | bytes(sb * sa + db * inv);
    const QelGpuV4u lane = reinterpret_cast<QelGpuV4u>((maskV & (laneBit0 << (4 * j))) != 0);
    reinterpret_cast<QelGpuV4u*>(outF)[j] = (argb & lane) | (o & ~lane);
  }
  if (run == N) {
    std::memcpy(runStart, outF, N * 4u);
  } else {
    std::memcpy(runStart, outF, run * 4u);
  }
}

inline void storeRun(std::uint8_t* runStart, const std::uint32_t* out, std::uint32_t run) {
  if (run == N) {
    std::memcpy(runStart, out, N * 4u);
  } else {
    std::memcpy(runStart, out, run * 4u);
  }
}

// The blend of a group in the general form: `src` saturated source colours,
// `old` the target's pixels as 0xAARRGGBB; lanes outside `mask` keep them.
void blendPixels(const DrawContext& dc, float (*src)[N], const std::uint32_t* old, std::uint32_t mask,
                 std::uint32_t* out) {
  const QelGpuV4 k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  alignas(64) float res[4][N];
  float (*result)[N] = src;
  if (dc.blend) {
    alignas(64) float dst[4][N];
    const QelGpuV4 k = qelGpuSplat(1.0f / 255.0f);
    const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
      qelGpuVecs(dst[0])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 16) & byte), QelGpuV4) * k;
      qelGpuVecs(dst[1])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 8) & byte), QelGpuV4) * k;
      qelGpuVecs(dst[2])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o & byte), QelGpuV4) * k;
      qelGpuVecs(dst[3])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o >> 24), QelGpuV4) * k;
    }
    alignas(64) float sf[N], df[N];
    for (int c = 0; c < 4; ++c) {
      const bool alpha = c == 3;
      factor(alpha ? dc.srcAlpha : dc.srcColor, c, src, dst, sf);
      factor(alpha ? dc.dstAlpha : dc.dstColor, c, src, dst, df);
      combine(alpha ? dc.opAlpha : dc.opColor, src[c], sf, dst[c], df, res[c]);
    }
    result = res;
  }
  std::uint32_t keep = 0;
  if ((dc.writeMask & kQelGpuWriteBlue) == 0) keep |= 0x000000FFu;
  if ((dc.writeMask & kQelGpuWriteGreen) == 0) keep |= 0x0000FF00u;
  if ((dc.writeMask & kQelGpuWriteRed) == 0) keep |= 0x00FF0000u;
  if ((dc.writeMask & kQelGpuWriteAlpha) == 0) keep |= 0xFF000000u;
  const QelGpuV4u keepV = {keep, keep, keep, keep};
  const QelGpuV4u maskV = {mask, mask, mask, mask};
  const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    auto toBytes = [&](const float* channel) {
      return reinterpret_cast<QelGpuV4u>(
          __builtin_convertvector(qelGpuSat(qelGpuVecs(channel)[j]) * k255 + kHalf, QelGpuV4i));
    };
    const QelGpuV4u argb =
        (toBytes(result[3]) << 24) | (toBytes(result[0]) << 16) | (toBytes(result[1]) << 8) | toBytes(result[2]);
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
    const QelGpuV4u lane = reinterpret_cast<QelGpuV4u>((maskV & (laneBit0 << (4 * j))) != 0);
    reinterpret_cast<QelGpuV4u*>(out)[j] = (((argb & ~keepV) | (o & keepV)) & lane) | (o & ~lane);
  }
}

// Texture coordinates of one group for the sprite loop: straight from the
// attribute planes on affine primitives, otherwise the values the
// rasteriser left in the bank.
// Lane i of group vector j sits 4 j + i pixels along the run.
const QelGpuV4 kLaneOffsets[kQelGpuVecs] = {{0, 1, 2, 3},     {4, 5, 6, 7},     {8, 9, 10, 11},  {12, 13, 14, 15},
                                            {16, 17, 18, 19}, {20, 21, 22, 23}, {24, 25, 26, 27}, {28, 29, 30, 31}};

struct SpriteCoords {
  bool planes = false;
  float uBase = 0, uStep = 0, vBase = 0, vStep = 0, x0 = 0;  // value at lane i: base + step * (x0 + i)
};

// One axis of a linear-filtered lookup for four lanes on a clamped axis of
// `size` texels: the two texel indices and the weight of the second, with the
// operations of qelGpuSample's linear path in the same order.
struct LinearAxis {
  QelGpuV4i first, second;
  QelGpuV4 frac;
};
inline LinearAxis linearAxis(QelGpuV4 coord, float size, std::int32_t last) {
  const QelGpuV4 lo = qelGpuSplat(-16777216.0f), hi = qelGpuSplat(16777216.0f), half = qelGpuSplat(0.5f);
  const QelGpuV4i zero = {0, 0, 0, 0}, minus = {-1, -1, -1, -1}, oneI = {1, 1, 1, 1};
  const QelGpuV4i maxI = {last, last, last, last};
  const QelGpuV4 x = qelGpuMin(qelGpuMax(coord * qelGpuSplat(size), lo), hi);
  const QelGpuV4 sx = x - half;
  QelGpuV4i x0 = __builtin_convertvector(sx, QelGpuV4i);
  x0 += sx < __builtin_convertvector(x0, QelGpuV4) ? minus : zero;  // floor
  LinearAxis a;
  a.frac = sx - __builtin_convertvector(x0, QelGpuV4);
  auto clamp = [&](QelGpuV4i i) {
    i = i < zero ? zero : i;
    return i > maxI ? maxI : i;
  };
  a.first = clamp(x0);
  a.second = clamp(x0 + oneI);
  return a;
}

// The weighted sum of four texel channels, in qelGpuSample's order.
inline QelGpuV4 bilinear(QelGpuV4 w0, QelGpuV4 v0, QelGpuV4 w1, QelGpuV4 v1, QelGpuV4 w2, QelGpuV4 v2, QelGpuV4 w3,
                         QelGpuV4 v3) {
  QelGpuV4 acc = w0 * v0;
  acc = acc + w1 * v1;
  acc = acc + w2 * v2;
  acc = acc + w3 * v3;
  return acc * qelGpuSplat(1.0f / 255.0f);
}

inline QelGpuV4 channelOf(QelGpuV4u t, int shift) {
  const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};
  return __builtin_convertvector(reinterpret_cast<QelGpuV4i>((t >> shift) & byte), QelGpuV4);
}
// Red, green, blue and alpha of four 0xAARRGGBB words as 0 to 255.
inline void unpack(QelGpuV4u t, QelGpuV4* out) {
  out[0] = channelOf(t, 16);
  out[1] = channelOf(t, 8);
  out[2] = channelOf(t, 0);
  out[3] = channelOf(t, 24);
}
inline std::uint32_t texelAt(const std::uint8_t* texels, std::int32_t index) {
  std::uint32_t v;
  std::memcpy(&v, texels + static_cast<std::size_t>(index) * 4u, 4);
  return v;
}

// Lane values of a coordinate plane over one group.
inline void planeLanes(float base, float step, float x0, float* out) {
  const QelGpuV4 b = qelGpuSplat(base), s = qelGpuSplat(step), start = qelGpuSplat(x0);
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) qelGpuVecs(out)[j] = b + s * (start + kLaneOffsets[j]);
}

// A group's texels as the samplers give them, t / 255 by channel.
inline void texelValues(const std::uint32_t* texels, float (*tex)[N]) {
  const QelGpuV4 k = qelGpuSplat(1.0f / 255.0f);
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const QelGpuV4u t = reinterpret_cast<const QelGpuV4u*>(texels)[j];
    qelGpuVecs(tex[0])[j] = channelOf(t, 16) * k;
    qelGpuVecs(tex[1])[j] = channelOf(t, 8) * k;
    qelGpuVecs(tex[2])[j] = channelOf(t, 0) * k;
    qelGpuVecs(tex[3])[j] = channelOf(t, 24) * k;
  }
}

#if defined(__x86_64__)
bool haveWidestVectors();
bool gatherSixteen(const std::uint8_t* row, std::int32_t width, const std::int32_t* cols, std::uint32_t* to);
bool gatherEight(const std::uint8_t* row, std::int32_t width, const std::int32_t* cols, std::uint32_t* to);
std::int32_t gatherRowEights(const std::uint8_t* row, std::int32_t width, const std::int32_t* cols,
                             std::uint32_t* to, std::int32_t count);
std::int32_t gatherEights(DrawContext::LinearRows& c, const std::uint8_t* rowA, const std::uint8_t* rowB,
                          std::int32_t width, std::int32_t col, std::int32_t end);
bool bandAlphaClearSixteen(const DrawContext::LinearRows& c, std::int32_t x, std::uint32_t run);
#endif

// Point sampling of a group: its texel words.
void spritePointWords(const DrawContext::Sprite& sp, const float* u, const float* v, std::uint32_t* texels) {
  const float fw = static_cast<float>(sp.width), fh = static_cast<float>(sp.height);
  const QelGpuV4 vw = qelGpuSplat(fw), vh = qelGpuSplat(fh), fzero = qelGpuSplat(0.0f);
  const QelGpuV4 wmax = qelGpuSplat(fw - 1.0f), hmax = qelGpuSplat(fh - 1.0f);
  const QelGpuV4i wi = {sp.width, sp.width, sp.width, sp.width};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const QelGpuV4 xf = qelGpuMin(qelGpuMax(qelGpuVecs(u)[j] * vw, fzero), wmax);
    const QelGpuV4 yf = qelGpuMin(qelGpuMax(qelGpuVecs(v)[j] * vh, fzero), hmax);
    const QelGpuV4i xi = __builtin_convertvector(xf, QelGpuV4i), yi = __builtin_convertvector(yf, QelGpuV4i);
    const QelGpuV4i index = (sp.widthShift >= 0 ? yi << sp.widthShift : yi * wi) + xi;
    for (int i = 0; i < 4; ++i) std::memcpy(&texels[4 * j + i], sp.texels + static_cast<std::size_t>(index[i]) * 4u, 4);
  }
}
// Point sampling along a row where v is the same in every lane and u
// depends on the column alone: the texel columns are kept by target column,
// by spritePointWords's operations, so the indices are its own. Brings the
// column cache up to date for the columns from x to `end`, at least a group,
// and with `runs` PointRows::alignedRun over the cache's columns (pointColumns).
__attribute__((noinline)) void takePointColumns(DrawContext& dc, const SpriteCoords& coords, std::int32_t x,
                                                std::int32_t end, bool runs) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::PointRows& c = dc.pointRows;
  if (!c.columns.holds(coords.uBase, coords.uStep, x, end)) {
    // Columns of the whole target row at once, from this group on.
    const std::int32_t from = x, to = std::max(end, dc.linearRows.right);
    c.ensure(to + 4);
    const float fw = static_cast<float>(sp.width);
    const QelGpuV4 vw = qelGpuSplat(fw), wmax = qelGpuSplat(fw - 1.0f), fzero = qelGpuSplat(0.0f);
    for (std::int32_t g = from; g < to; g += 4) {
      const QelGpuV4 lx = qelGpuSplat(static_cast<float>(g)) + kLaneOffsets[0];
      const QelGpuV4 u = qelGpuSplat(coords.uBase) + qelGpuSplat(coords.uStep) * lx;
      const QelGpuV4i xi = __builtin_convertvector(qelGpuMin(qelGpuMax(u * vw, fzero), wmax), QelGpuV4i);
      std::memcpy(&c.xi[static_cast<std::size_t>(g)], &xi, 16);
    }
    c.columns.take(coords.uBase, coords.uStep, from, to);
    c.rowValid = false;
    c.runsTaken = false;
  }
  if (!runs || c.runsTaken) return;
  std::int32_t run = 0;
  for (std::int32_t g = c.columns.to - 1; g >= c.columns.from; --g) {
    const std::size_t i = static_cast<std::size_t>(g);
    run = run > 0 && c.xi[i + 1] == c.xi[i] + 1 ? run + 1 : 1;
    c.alignedRun[i] = run;
  }
  c.runsTaken = true;
}
// takePointColumns where the cache does not already hold the columns (and
// their runs, where asked for): a sprite's rows after its first, and a
// layer's after its first, find them there. Only the layer composite asks
// for the runs, to read its texels 1:1 where they follow one another.
inline void pointColumns(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::int32_t end, bool runs) {
  const DrawContext::PointRows& c = dc.pointRows;
  if (c.columns.holds(coords.uBase, coords.uStep, x, end) && (!runs || c.runsTaken)) return;
  takePointColumns(dc, coords, x, end, runs);
}
// The texel row point sampling reads at v, by spritePointWords's operations.
std::int32_t pointTexelRow(const DrawContext& dc, float v) {
  const float fh = static_cast<float>(dc.sprite.height);
  const QelGpuV4 yf = qelGpuMin(qelGpuMax(qelGpuSplat(v) * qelGpuSplat(fh), qelGpuSplat(0.0f)), qelGpuSplat(fh - 1.0f));
  return __builtin_convertvector(yf, QelGpuV4i)[0];
}
// The texel row every lane of such a row reads (the plane adds a zero to
// v's base), kept for the v it was found for: the groups of a row share it.
std::int32_t pointRow(DrawContext& dc, const SpriteCoords& coords) {
  const float v = coords.vBase + coords.vStep * coords.x0;
  DrawContext::PointRows& c = dc.pointRows;
  const std::uint32_t bits = ColumnSpan::bits(v);
  if (!c.texelRowKnown || bits != c.texelRowVBits) {
    c.texelRow = pointTexelRow(dc, v);
    c.texelRowKnown = true;
    c.texelRowVBits = bits;
  }
  return c.texelRow;
}
// The texel words of the group at x on such a row, kept while the texel row
// stays (a sprite drawn larger repeats its rows). The run's lanes are the
// group's texels; the lanes past it hold words of this primitive's texture
// from earlier groups, which nothing stores.
__attribute__((always_inline)) inline const std::uint32_t* pointRowWords(DrawContext& dc, const SpriteCoords& coords,
                                                                         std::int32_t x, std::uint32_t run) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::PointRows& c = dc.pointRows;
  pointColumns(dc, coords, x, x + static_cast<std::int32_t>(std::max<std::uint32_t>(N, (run + N - 1) / N * N)), false);
  const std::int32_t yi = pointRow(dc, coords);
  const std::int32_t end = x + static_cast<std::int32_t>(run);
  const bool sameRow = c.rowValid && yi == c.row;
  if (!sameRow || x < c.rowFrom || end > c.rowTo) {
    // Groups of a row arrive left to right: a later one extends the row.
    const bool extend = sameRow && x >= c.rowFrom && x <= c.rowTo;
    const std::int32_t from = extend ? c.rowTo : x;
    const std::uint8_t* row = sp.texels + static_cast<std::size_t>(yi) * static_cast<std::size_t>(sp.width) * 4u;
    std::int32_t g = from;
#if defined(__x86_64__)
    // Sixteen words at a time where their texels lie close together (a
    // sprite drawn larger): the store then reads each block as the one
    // store that wrote it, where sixteen single words would make it wait.
    if (wide(dc) && dc.state->widestVectors && haveWidestVectors()) {
      while (g + 16 <= end && gatherSixteen(row, sp.width, &c.xi[static_cast<std::size_t>(g)],
                                            &c.words[static_cast<std::size_t>(g)]))
        g += 16;
    } else if (wide(dc)) {
      g += gatherRowEights(row, sp.width, &c.xi[static_cast<std::size_t>(g)], &c.words[static_cast<std::size_t>(g)],
                           end - g);
    }
#endif
    for (; g < end; ++g)
      c.words[static_cast<std::size_t>(g)] = texelAt(row, c.xi[static_cast<std::size_t>(g)]);
    ++c.wordsTaken;
    if (!extend) c.rowFrom = x;
    c.rowValid = true;
    c.row = yi;
    c.rowTo = end;
  }
  return c.words.data() + x;
}

void spritePoint(const DrawContext::Sprite& sp, const float* u, const float* v, float (*tex)[N]) {
  alignas(64) std::uint32_t texels[N];
  spritePointWords(sp, u, v, texels);
  texelValues(texels, tex);
}

// Linear sampling of a group, lane by lane.
void spriteLinear(const DrawContext::Sprite& sp, const float* u, const float* v, float (*tex)[N]) {
  const QelGpuV4 one = qelGpuSplat(1.0f);
  const QelGpuV4i wi = {sp.width, sp.width, sp.width, sp.width};
  const float fw = static_cast<float>(sp.width), fh = static_cast<float>(sp.height);
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const LinearAxis ax = linearAxis(qelGpuVecs(u)[j], fw, sp.width - 1);
    const LinearAxis ay = linearAxis(qelGpuVecs(v)[j], fh, sp.height - 1);
    const QelGpuV4i ya = ay.first * wi, yb = ay.second * wi;
    const QelGpuV4i index[4] = {ya + ax.first, ya + ax.second, yb + ax.first, yb + ax.second};
    const QelGpuV4 w[4] = {(one - ax.frac) * (one - ay.frac), ax.frac * (one - ay.frac), (one - ax.frac) * ay.frac,
                           ax.frac * ay.frac};
    QelGpuV4 t[4][4];
    for (int k = 0; k < 4; ++k) {
      const QelGpuV4i& i = index[k];
      unpack(QelGpuV4u{texelAt(sp.texels, i[0]), texelAt(sp.texels, i[1]), texelAt(sp.texels, i[2]),
                       texelAt(sp.texels, i[3])},
             t[k]);
    }
    for (int c = 0; c < 4; ++c)
      qelGpuVecs(tex[c])[j] = bilinear(w[0], t[0][c], w[1], t[1][c], w[2], t[2][c], w[3], t[3][c]);
  }
}

// Linear sampling of a group on a row where v is the same in every lane
// and u depends on the column alone (a copy or a sprite that is not
// rotated): texel columns and weights are kept by target column, and the
// texels of the two texel rows by target column while the rows stay.
// takeLinearColumns fills the cache's columns from the group at x to the
// primitive's end; linearColumns brings the cache up to date for the
// columns from x to `end`, at least a group, within the primitive.
void takeLinearColumns(DrawContext& dc, const SpriteCoords& coords, std::int32_t x) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::LinearRows& c = dc.linearRows;
  const float fw = static_cast<float>(sp.width);
  const std::int32_t end = x + static_cast<std::int32_t>(N);
  // Columns of the whole target row at once, from this group on.
  const std::int32_t from = x, to = std::max(end, c.right);
  c.ensure(to + 4);
  c.columns.take(coords.uBase, coords.uStep, from, to);
  c.bandValid = false;
  const std::int32_t last = sp.width - 1, stop = c.columns.to;
  const QelGpuV4 uBase = qelGpuSplat(coords.uBase), uStep = qelGpuSplat(coords.uStep);
  const QelGpuV4 fzero = qelGpuSplat(0.0f), fone = qelGpuSplat(1.0f);
  const QelGpuV4i oneI = {1, 1, 1, 1};
  std::int32_t* const xa = c.xa.data();
  std::int32_t* const xb = c.xb.data();
  float* const ax = c.ax.data();
  std::int32_t* const alignedRun = c.alignedRun.data();
  std::int32_t* const outsideFrom = c.outsideFrom.data();
  // Each column's 1:1 run is first taken as 1 where its weight is 0 (either
  // sign) and 0 elsewhere, which it is unless two neighbouring columns both
  // have weight 0 (a copy on texel centres); those, and a weight outside
  // [0, 1] or NaN, take the column-by-column pass at the end.
  QelGpuV4i outsideWeight = {0, 0, 0, 0};
  for (std::int32_t g = from; g < stop; g += 4) {
    const QelGpuV4 lx = qelGpuSplat(static_cast<float>(g)) + kLaneOffsets[0];
    const LinearAxis a = linearAxis(uBase + uStep * lx, fw, last);
    const std::size_t i = static_cast<std::size_t>(g);
    const QelGpuV4i zero = (a.frac == fzero) & oneI;
    std::memcpy(xa + i, &a.first, 16);
    std::memcpy(xb + i, &a.second, 16);
    std::memcpy(ax + i, &a.frac, 16);
    std::memcpy(alignedRun + i, &zero, 16);
    outsideWeight |= ~((a.frac >= fzero) & (a.frac <= fone));
  }
  std::int32_t pairs = 0;
  for (std::int32_t g = from; g + 1 < stop; ++g) pairs |= alignedRun[g] & alignedRun[g + 1];
  const bool outside = (outsideWeight[0] | outsideWeight[1] | outsideWeight[2] | outsideWeight[3]) != 0;
  if (pairs == 0 && !outside) {
    std::fill(outsideFrom + from, outsideFrom + stop, stop);
    return;
  }
  std::int32_t aligned = 0, outsideAt = stop;
  for (std::int32_t g = stop - 1; g >= from; --g) {
    const std::size_t i = static_cast<std::size_t>(g);
    const bool next = aligned > 0 && xa[i + 1] == xa[i] + 1;
    aligned = ax[i] != 0.0f ? 0 : next ? aligned + 1 : 1;
    alignedRun[i] = aligned;
    if (!(ax[i] >= 0.0f && ax[i] <= 1.0f)) outsideAt = g;
    outsideFrom[i] = outsideAt;
  }
}
// The most columns, and words of taps, that texel rows' taps are kept for
// (LinearRows::tapRows): a sprite's, not a full-screen copy's.
constexpr std::int32_t kTapColumns = 256;
constexpr std::size_t kTapWords = std::size_t{1} << 16;
// Whether the band of the columns just taken reads kept texel rows' taps,
// and those the taps of these columns: where the columns are few enough
// and the texture's rows, with the taps kept for the same texel columns
// by an earlier primitive of the draw, or taken anew for these.
void chooseTapRows(DrawContext& dc) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::LinearRows& c = dc.linearRows;
  const std::int32_t from = c.columns.from, count = c.columns.to - from;
  // A group's loads reach at most a group past the columns.
  const std::size_t pitch = (static_cast<std::size_t>(count) + N + 15) & ~std::size_t{15};
  if (count > kTapColumns || 2 * pitch * static_cast<std::size_t>(sp.height) > kTapWords) {
    c.gatherBand();
    return;
  }
  const std::int32_t* const xa = c.xa.data() + from;
  const std::int32_t* const xb = c.xb.data() + from;
  const std::size_t n = static_cast<std::size_t>(count);
  const bool same = c.tapColumnsValid && c.tapXa.size() == n && std::equal(xa, xa + n, c.tapXa.data()) &&
                    std::equal(xb, xb + n, c.tapXb.data());
  if (!same) {
    c.tapXa.assign(xa, xa + n);
    c.tapXb.assign(xb, xb + n);
    c.tapPitch = pitch;
    const std::size_t words = 2 * pitch * static_cast<std::size_t>(sp.height);
    if (c.tapRows.size() < words) c.tapRows.resize(words);
    const std::size_t rows = static_cast<std::size_t>(sp.height);
    if (c.tapRowTaken.size() < rows) c.tapRowTaken.resize(rows);
    if (++c.tapRound == 0) {
      std::fill(c.tapRowTaken.begin(), c.tapRowTaken.end(), 0u);
      c.tapRound = 1;
    }
    c.tapColumnsValid = true;
  }
  c.tapsKept = true;
  c.bandOrigin = static_cast<std::size_t>(from);
  c.bandValid = false;
}
inline void linearColumns(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::int32_t end) {
  if (!dc.linearRows.columns.holds(coords.uBase, coords.uStep, x, end)) {
    takeLinearColumns(dc, coords, x);
    chooseTapRows(dc);
  }
}
// Texel row y's two taps under the kept columns (chooseTapRows), taken on
// its first use.
std::uint32_t* tapRow(DrawContext& dc, std::int32_t y) {
  DrawContext::LinearRows& c = dc.linearRows;
  std::uint32_t* const first = c.tapRows.data() + 2 * c.tapPitch * static_cast<std::size_t>(y);
  std::uint32_t& taken = c.tapRowTaken[static_cast<std::size_t>(y)];
  if (taken == c.tapRound) return first;
  const DrawContext::Sprite& sp = dc.sprite;
  const std::uint8_t* row = sp.texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(sp.width) * 4u;
  const std::int32_t count = static_cast<std::int32_t>(c.tapXa.size());
  for (int k = 0; k < 2; ++k) {
    const std::int32_t* cols = (k == 0 ? c.tapXa : c.tapXb).data();
    std::uint32_t* to = first + static_cast<std::size_t>(k) * c.tapPitch;
    std::int32_t g = 0;
#if defined(__x86_64__)
    if (wide(dc)) g = gatherRowEights(row, sp.width, cols, to, count);
#endif
    for (; g < count; ++g) to[g] = texelAt(row, cols[g]);
  }
  taken = c.tapRound;
  return first;
}

// The rows of the texture every lane of a rows-path group reads: its first
// and second texel rows and the weight of the second, kept for the v they
// were found for (the groups of a row share it).
DrawContext::LinearRows::Row linearRow(DrawContext& dc, const SpriteCoords& coords) {
  // Every lane of the row has this v: the plane adds a zero to its base.
  const float v = coords.vBase + coords.vStep * coords.x0;
  DrawContext::LinearRows& c = dc.linearRows;
  const std::uint32_t bits = ColumnSpan::bits(v);
  if (!c.rowKnown || bits != c.rowVBits) {
    const DrawContext::Sprite& sp = dc.sprite;
    const LinearAxis a = linearAxis(qelGpuSplat(v), static_cast<float>(sp.height), sp.height - 1);
    c.row = {a.first[0], a.second[0], a.frac[0]};
    c.rowKnown = true;
    c.rowVBits = bits;
  }
  return c.row;
}

// Where each channel of a texel word lies, by the samplers' channel order.
constexpr int kChannelShift[4] = {16, 8, 0, 24};

// Four of tap `k`'s texel channels at band column `at` as 0 to 255.
inline QelGpuV4 bandChannel(const DrawContext::LinearRows& c, int k, int ch, std::size_t at) {
  QelGpuV4u t;
  std::memcpy(&t, c.taps(k, at), 16);
  return channelOf(t, kChannelShift[ch]);
}

// Brings the caches of spriteLinearRows up to date for the `run` lanes of
// the group at x and answers the weight of the second texel row. The lanes
// past the run keep whatever the cache held: their pixels are never
// written, and a clear test that sees them only draws a group it could
// have skipped.
float prepareLinearRows(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::uint32_t run) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::LinearRows& c = dc.linearRows;
  const std::int32_t end = x + static_cast<std::int32_t>((run + 3u) & ~3u);
  // The columns of every group of the run: each reads a whole group's.
  linearColumns(dc, coords, x, x + static_cast<std::int32_t>((run + N - 1) / N * N));
  const DrawContext::LinearRows::Row ay = linearRow(dc, coords);
  const std::int32_t ya = ay.first, yb = ay.second;
  if (c.tapsKept) {
    // The kept taps span the columns: only the texel rows change.
    if (!c.bandValid || ya != c.bandYa || yb != c.bandYb) {
      std::uint32_t* const a = tapRow(dc, ya);
      std::uint32_t* const b = tapRow(dc, yb);
      c.band[0] = a;
      c.band[1] = a + c.tapPitch;
      c.band[2] = b;
      c.band[3] = b + c.tapPitch;
      c.bandValid = true;
      c.bandYa = ya;
      c.bandYb = yb;
      c.bandFrom = c.columns.from;
      c.bandTo = c.columns.to;
      ++c.bandNumber;
    }
    return ay.frac;
  }
  // The texels under this group, gathered once for all the rows that share
  // the pair of texel rows; groups of a row arrive left to right.
  const bool sameRows = c.bandValid && ya == c.bandYa && yb == c.bandYb;
  if (!sameRows || x < c.bandFrom || end > c.bandTo) {
    const bool extend = sameRows && x >= c.bandFrom && x <= c.bandTo;
    const std::int32_t from = extend ? c.bandTo : x;
    if (!extend) {
      if (c.bandValid && ya == c.bandYb) {
        // The old second row is the new first one: its texels move up.
        std::swap(c.band[0], c.band[2]);
        std::swap(c.band[1], c.band[3]);
        c.reusedFrom = c.bandFrom;
        c.reusedTo = c.bandTo;
      } else {
        c.reusedFrom = c.reusedTo = 0;
      }
      c.bandFrom = x;
      ++c.bandNumber;
    }
    const std::uint8_t* rowA = sp.texels + static_cast<std::size_t>(ya) * static_cast<std::size_t>(sp.width) * 4u;
    const std::uint8_t* rowB = sp.texels + static_cast<std::size_t>(yb) * static_cast<std::size_t>(sp.width) * 4u;
    auto gather = [&](int k, const std::uint8_t* row, const std::int32_t* cols, bool inRow, std::int32_t col) {
      std::uint32_t* to = c.band[k] + col;
      if (inRow) {
        std::memcpy(to, row + static_cast<std::size_t>(cols[0]) * 4u, 16);  // a copy's columns: one load
      } else {
        const QelGpuV4u t = {texelAt(row, cols[0]), texelAt(row, cols[1]), texelAt(row, cols[2]), texelAt(row, cols[3])};
        std::memcpy(to, &t, 16);
      }
    };
#if defined(__x86_64__)
    const bool sixteens = wide(dc) && dc.state->widestVectors && haveWidestVectors();
    const bool eights = wide(dc) && !sixteens;
#endif
    for (std::int32_t col = from; col < end; col += 4) {
      const std::size_t i = static_cast<std::size_t>(col);
      const std::int32_t* xa = &c.xa[i];
      const std::int32_t* xb = &c.xb[i];
#if defined(__x86_64__)
      // Sixteen columns at a time where their texels lie close together (a
      // sprite drawn larger), or eight where the processor has no wider
      // vectors; a block gathered in part is gathered again by fours, to
      // the same words.
      if (sixteens && col + 16 <= end) {
        const bool firstRow = col < c.reusedFrom || col + 16 > c.reusedTo;
        if ((!firstRow || (gatherSixteen(rowA, sp.width, xa, c.band[0] + col) &&
                           gatherSixteen(rowA, sp.width, xb, c.band[1] + col))) &&
            gatherSixteen(rowB, sp.width, xa, c.band[2] + col) && gatherSixteen(rowB, sp.width, xb, c.band[3] + col)) {
          col += 12;
          continue;
        }
      }
      if (eights && col + 8 <= end) {
        const std::int32_t to = gatherEights(c, rowA, rowB, sp.width, col, end);
        if (to > col) {
          col = to - 4;
          continue;
        }
      }
#endif
      // Whether the four columns read four texels in a row, by texel column.
      auto inRow = [](const std::int32_t* cols) {
        return cols[1] == cols[0] + 1 && cols[2] == cols[0] + 2 && cols[3] == cols[0] + 3;
      };
      const bool aInRow = inRow(xa), bInRow = inRow(xb);
      if (col < c.reusedFrom || col + 4 > c.reusedTo) {
        gather(0, rowA, xa, aInRow, col);
        gather(1, rowA, xb, bInRow, col);
      }
      gather(2, rowB, xa, aInRow, col);
      gather(3, rowB, xb, bInRow, col);
    }
    c.bandValid = true;
    c.bandYa = ya;
    c.bandYb = yb;
    c.bandTo = end;
  }
  return ay.frac;
}

// The copy form's arithmetic over the 32 lanes of a group from column x on,
// writing `out` from the target's `old` pixels; answers whether a lane of
// `mask` survived.
struct CopyRowsArgs {
  const DrawContext::LinearRows* rows;
  std::int32_t x;
  float rowWeight;
  std::uint32_t mask;
  bool kill, alphaTest;
  float killConst;  // added to the alpha: x - c is x + -c exactly
  std::int32_t ref;
  std::int32_t flatLiveFrom;  // Sprite::flatLiveFrom
  const std::uint32_t* old;  // null when every lane of the run is written
  bool opaqueOld;            // `old` is the target's row of a target without alpha
  std::uint32_t* out;
  std::uint32_t* dest;  // where `out` goes when a lane survived; null when the caller stores it
  // The group's columns below this are marked in LinearRows::flatIn when
  // they read one texel word that survives.
  std::uint32_t run;
  std::uint32_t* flatIn;
  std::uint32_t* flatMarkedIn;  // LinearRows::flatMarkedIn
  std::uint32_t* opaqueTried;  // LinearRows::opaqueTried, opaqueIn and opaqueSpread
  std::uint32_t* opaqueIn;
  std::uint32_t* opaqueSpread;
};

// Where the wide store takes a group's texels from instead of from sampled
// values: a rows-path group's weighted sums from the band cache, or texel
// words as point sampling reads them.
struct RowSums {
  const DrawContext::LinearRows* rows;
  std::int32_t x;
  float rowWeight;
  const std::uint32_t* words = nullptr;
  // With words: where the store keeps the source values of the group's
  // lanes (PointRows::values and keep, at the group's first column), and
  // whether it takes them from there, as an earlier row of the same words
  // left them, instead of working them out.
  float* values = nullptr;
  std::uint32_t* keep = nullptr;
  std::size_t stride = 0;
  bool reuse = false;
};

#if defined(__x86_64__)
// Eight lanes at a time on processors with AVX2: each lane's operations are
// the four-lane form's, in its order, none fused into another (AVX2 brings
// no multiply-add), and the same minimum, maximum and truncation, so every
// byte is the same.
#define QEL_GPU_WIDE __attribute__((target("avx2"), always_inline)) inline
QEL_GPU_WIDE QelGpuV8 splat8(float v) { return QelGpuV8{v, v, v, v, v, v, v, v}; }
QEL_GPU_WIDE QelGpuV8u splat8u(std::uint32_t v) { return QelGpuV8u{v, v, v, v, v, v, v, v}; }
QEL_GPU_WIDE QelGpuV8 sat8(QelGpuV8 v) {
  return __builtin_ia32_minps256(__builtin_ia32_maxps256(v, splat8(0.0f)), splat8(1.0f));
}
QEL_GPU_WIDE QelGpuV8 load8(const float* p) {
  QelGpuV8 v;
  std::memcpy(&v, p, 32);
  return v;
}
QEL_GPU_WIDE QelGpuV8 channelOf8(QelGpuV8u t, int shift) {
  const QelGpuV8u byte = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return __builtin_convertvector(reinterpret_cast<QelGpuV8i>(shift == 24 ? t >> 24 : (t >> shift) & byte), QelGpuV8);
}
// The band's texel words of the four taps at column `at`, each read with
// one unaligned load.
typedef std::uint32_t QelGpuV8uLoad __attribute__((vector_size(32), aligned(4), may_alias));
struct BandWords8 {
  QelGpuV8u t[4];
};
QEL_GPU_WIDE BandWords8 bandWords8(const DrawContext::LinearRows& c, std::size_t at) {
  return BandWords8{{*reinterpret_cast<const QelGpuV8uLoad*>(c.taps(0, at)),
                     *reinterpret_cast<const QelGpuV8uLoad*>(c.taps(1, at)),
                     *reinterpret_cast<const QelGpuV8uLoad*>(c.taps(2, at)),
                     *reinterpret_cast<const QelGpuV8uLoad*>(c.taps(3, at))}};
}
// One channel's bilinear sum, in qelGpuSample's order.
QEL_GPU_WIDE QelGpuV8 channel8(const BandWords8& b, int ch, QelGpuV8 w0, QelGpuV8 w1, QelGpuV8 w2, QelGpuV8 w3) {
  const int shift = kChannelShift[ch];
  QelGpuV8 acc = w0 * channelOf8(b.t[0], shift);
  acc = acc + w1 * channelOf8(b.t[1], shift);
  acc = acc + w2 * channelOf8(b.t[2], shift);
  acc = acc + w3 * channelOf8(b.t[3], shift);
  return acc * splat8(1.0f / 255.0f);
}

// Whether every column of the `run` from x was marked in LinearRows::flatIn
// in the present band: the group's pixels are then the first tap's words.
__attribute__((target("avx2"))) bool flatRun(const DrawContext::LinearRows& c, std::int32_t x, std::uint32_t run) {
  if (c.flatMarkedIn != c.bandNumber || c.flatIn[static_cast<std::size_t>(x)] != c.bandNumber)
    return false;  // most groups of a detailed scene
  const QelGpuV8u bandV = splat8u(c.bandNumber);
  const QelGpuV8u laneNumber = {0, 1, 2, 3, 4, 5, 6, 7};
  QelGpuV8i off = {0, 0, 0, 0, 0, 0, 0, 0};
  for (std::uint32_t j = 0; j < N / 8; ++j) {
    QelGpuV8u marks;
    std::memcpy(&marks, c.flatIn.data() + x + 8 * j, 32);
    off |= (marks != bandV) & (laneNumber + splat8u(8 * j) < splat8u(run));
  }
  return __builtin_ia32_movmskps256(reinterpret_cast<QelGpuV8>(off)) == 0;
}

// spriteLinearRows's weighted sums eight lanes at a time, for the lanes
// of the first `run`, rounded up to eight.
__attribute__((target("avx2"))) void linearRowsWide(const DrawContext::LinearRows& c, std::int32_t x, float rowWeight,
                                                     std::uint32_t run, float (*tex)[N]) {
  const QelGpuV8 one = splat8(1.0f), fy = splat8(rowWeight), gy = one - fy;
  for (std::uint32_t j = 0; j < (run + 7) / 8; ++j) {
    const std::size_t at = static_cast<std::size_t>(x) + 8 * j;
    const QelGpuV8 fx = load8(&c.ax[at]);
    const QelGpuV8 gx = one - fx;
    const QelGpuV8 w0 = gx * gy, w1 = fx * gy, w2 = gx * fy, w3 = fx * fy;
    const BandWords8 b = bandWords8(c, at);
    for (int ch = 0; ch < 4; ++ch) {
      const QelGpuV8 v = channel8(b, ch, w0, w1, w2, w3);
      std::memcpy(&tex[ch][8 * j], &v, 32);
    }
  }
}

// The sprite store's forms of eight and sixteen lanes share one body,
// spriteStoreLanes, over the vector types of Lanes<W>. Its helpers are
// AVX2's and take and give sixteen-lane vectors too; they are always
// inlined into the AVX-512 caller, so no such vector crosses a call (the
// device is built without the warning that one would be passed
// differently).
typedef float QelGpuV16 __attribute__((vector_size(64), may_alias));
typedef std::int32_t QelGpuV16i __attribute__((vector_size(64), may_alias));
typedef std::uint32_t QelGpuV16u __attribute__((vector_size(64), may_alias));
typedef std::uint32_t QelGpuV16uLoad __attribute__((vector_size(64), aligned(4), may_alias));
template <unsigned W>
struct Lanes;
// Bytes as the byte shuffles' builtins take them.
typedef char QelGpuV32c __attribute__((vector_size(32)));
typedef long long QelGpuV4di __attribute__((vector_size(32)));
typedef char QelGpuV64c __attribute__((vector_size(64)));
template <>
struct Lanes<8> {
  using F = QelGpuV8;
  using I = QelGpuV8i;
  using U = QelGpuV8u;
  using C = QelGpuV32c;
  using ULoad = QelGpuV8uLoad;
};
template <>
struct Lanes<16> {
  using F = QelGpuV16;
  using I = QelGpuV16i;
  using U = QelGpuV16u;
  using C = QelGpuV64c;
  using ULoad = QelGpuV16uLoad;
};
// The AVX2 forms' instruction set, which AVX-512's includes.
#define QEL_GPU_LANES __attribute__((target("avx2"), always_inline)) inline
// A constant in every lane. Values known only at run time are broadcast by
// the callers of spriteStoreLanes, under their own instruction sets
// (StoreSplats): the compiler builds a sixteen-lane vector of one such value
// here lane by lane.
template <class V, class T>
QEL_GPU_LANES V splatOf(T v) {
  return V{} + v;
}
// min(max(v, 0), 1) as sat8's instructions give it: maxps gives its second
// operand unless the first is greater, minps unless the first is less.
template <class F>
QEL_GPU_LANES F satOf(F v) {
  if constexpr (sizeof(F) == sizeof(QelGpuV8)) {
    return sat8(v);
  } else {
#if defined(__clang__)
    // clang makes maxps and minps of these selects.
    const F zero = splatOf<F>(0.0f), one = splatOf<F>(1.0f);
    const F m = v > zero ? v : zero;
    return m < one ? m : one;
#else
    // GCC makes each select a comparison and a masked move; its builtins
    // are the two instructions. They are expanded in the AVX-512 caller.
    const F zero = splatOf<F>(0.0f);
    const F m = __builtin_ia32_maxps512_mask(v, zero, zero, 0xFFFF, _MM_FROUND_CUR_DIRECTION);
    return __builtin_ia32_minps512_mask(m, splatOf<F>(1.0f), zero, 0xFFFF, _MM_FROUND_CUR_DIRECTION);
#endif
  }
}
// min(v, 1) as satOf's last step gives it.
template <class F>
QEL_GPU_LANES F atMostOne(F v) {
  if constexpr (sizeof(F) == sizeof(QelGpuV8)) {
    return __builtin_ia32_minps256(v, splat8(1.0f));
  } else {
#if defined(__clang__)
    const F one = splatOf<F>(1.0f);
    return v < one ? v : one;
#else
    return __builtin_ia32_minps512_mask(v, splatOf<F>(1.0f), splatOf<F>(0.0f), 0xFFFF, _MM_FROUND_CUR_DIRECTION);
#endif
  }
}
// satOf(v), or atMostOne(v) where v is known to be +0 or more, never NaN.
template <bool AtLeastZero, class F>
QEL_GPU_LANES F satOfUnless(F v) {
  if constexpr (AtLeastZero) {
    return atMostOne(v);
  } else {
    return satOf(v);
  }
}
// atMostOne(v), or v where it is known to be at most 1.
template <bool Bound, class F>
QEL_GPU_LANES F atMostOneUnless(F v) {
  if constexpr (Bound) {
    return v;
  } else {
    return atMostOne(v);
  }
}
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::U byteOf(typename Lanes<W>::F v) {
  using L = Lanes<W>;
  return reinterpret_cast<typename L::U>(
      __builtin_convertvector(v * splatOf<typename L::F>(255.0f) + splatOf<typename L::F>(0.5f), typename L::I));
}
// Byte `Byte` of each lane's word, the lane's other bytes zero. The middle
// bytes take one byte shuffle, where a shift and a mask would take two;
// clang finds that shuffle itself, GCC is given it.
template <unsigned W, int Byte, std::size_t... At>
QEL_GPU_LANES typename Lanes<W>::U byteLanes(typename Lanes<W>::U t, std::index_sequence<At...>) {
  using U = typename Lanes<W>::U;
  using C = typename Lanes<W>::C;
  if constexpr (Byte == 0) {
    return t & splatOf<U>(0xFFu);
  } else if constexpr (Byte == 3) {
    return t >> 24;
  } else {
    // Within each 16-byte lane, byte 4i + Byte to byte 4i; 0x80 gives zero.
    constexpr C index = {static_cast<char>(At % 4 == 0 ? static_cast<int>(At % 16) + Byte : 0x80)...};
    if constexpr (W == 8) {
      return reinterpret_cast<U>(__builtin_ia32_pshufb256(reinterpret_cast<C>(t), index));
    } else {
#if defined(__clang__)
      return (t >> (8 * Byte)) & splatOf<U>(0xFFu);
#else
      return reinterpret_cast<U>(__builtin_ia32_pshufb512_mask(reinterpret_cast<C>(t), index, C{}, ~0ull));
#endif
    }
  }
}
// Channel `ch` (by the samplers' order) of each lane's texel word as 0 to
// 255.
template <unsigned W, int ch>
QEL_GPU_LANES typename Lanes<W>::F channelOfLanes(typename Lanes<W>::U t) {
  using L = Lanes<W>;
  return __builtin_convertvector(
      reinterpret_cast<typename L::I>(byteLanes<W, kChannelShift[ch] / 8>(t, std::make_index_sequence<4 * W>{})),
      typename L::F);
}
// The four channels of each lane's texel word, as 0 to 255.
template <unsigned W>
QEL_GPU_LANES void channelsOfLanes(typename Lanes<W>::U t, typename Lanes<W>::F (&out)[4]) {
  out[0] = channelOfLanes<W, 0>(t);
  out[1] = channelOfLanes<W, 1>(t);
  out[2] = channelOfLanes<W, 2>(t);
  out[3] = channelOfLanes<W, 3>(t);
}
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::F loadLanes(const float* p) {
  typename Lanes<W>::F v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// The bits of a group's mask that stand for lanes Wj to Wj + W - 1, one
// in each lane: read from a table, not shifted, which saves the shift's
// two instructions in every step.
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::U laneBitsOf(std::uint32_t j) {
  alignas(64) static constexpr std::uint32_t kLaneBits[N] = {
      1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,  1u << 8,  1u << 9,  1u << 10,
      1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15, 1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21,
      1u << 22, 1u << 23, 1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};
  typename Lanes<W>::U bits;
  std::memcpy(&bits, kLaneBits + W * j, sizeof bits);
  return bits;
}
// factor()'s value of a sprite factor.
template <class F>
QEL_GPU_LANES F factorOfLanes(QelGpuBlend f, F sa, F inv) {
  return f == QelGpuBlend::SrcAlpha      ? sa
         : f == QelGpuBlend::InvSrcAlpha ? inv
                                         : splatOf<F>(f == QelGpuBlend::One ? 1.0f : 0.0f);
}
// The four taps' weights of a rows-path group's W lanes, in
// qelGpuSample's order.
template <unsigned W>
struct BandWeights {
  typename Lanes<W>::F w0, w1, w2, w3;
};
template <unsigned W>
QEL_GPU_LANES BandWeights<W> bandWeightsOf(typename Lanes<W>::F fx, typename Lanes<W>::F fy, typename Lanes<W>::F gy) {
  const typename Lanes<W>::F gx = splatOf<typename Lanes<W>::F>(1.0f) - fx;
  return {gx * gy, fx * gy, gx * fy, fx * fy};
}
// One channel's sum of bandSumsOf.
template <unsigned W, int ch>
QEL_GPU_LANES typename Lanes<W>::F bandSumOf(const typename Lanes<W>::U (&t)[4], const BandWeights<W>& w) {
  using F = typename Lanes<W>::F;
  F acc = w.w0 * channelOfLanes<W, ch>(t[0]);
  acc = acc + w.w1 * channelOfLanes<W, ch>(t[1]);
  acc = acc + w.w2 * channelOfLanes<W, ch>(t[2]);
  acc = acc + w.w3 * channelOfLanes<W, ch>(t[3]);
  return acc * splatOf<F>(1.0f / 255.0f);
}
// bandSumOf from the channel's values of the four taps, as 0 to 255.
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::F bandSumOfValues(const typename Lanes<W>::F (&v)[4], const BandWeights<W>& w) {
  using F = typename Lanes<W>::F;
  F acc = w.w0 * v[0];
  acc = acc + w.w1 * v[1];
  acc = acc + w.w2 * v[2];
  acc = acc + w.w3 * v[3];
  return acc * splatOf<F>(1.0f / 255.0f);
}
// The bilinear sums of a rows-path group's W lanes by channel, from the
// four taps' texel words, in qelGpuSample's order, as t / 255.
template <unsigned W>
QEL_GPU_LANES void bandSumsOf(const typename Lanes<W>::U (&t)[4], typename Lanes<W>::F fx, typename Lanes<W>::F fy,
                              typename Lanes<W>::F gy, typename Lanes<W>::F (&out)[4]) {
  const BandWeights<W> w = bandWeightsOf<W>(fx, fy, gy);
  out[0] = bandSumOf<W, 0>(t, w);
  out[1] = bandSumOf<W, 1>(t, w);
  out[2] = bandSumOf<W, 2>(t, w);
  out[3] = bandSumOf<W, 3>(t, w);
}
// The bytes of the lanes of v that are not 0: bit 4i + b stands for byte b
// of lane i, and of lane i + 8 where there are sixteen.
QEL_GPU_LANES std::uint32_t nonZeroBytesOf8(QelGpuV8u v) {
  return ~static_cast<std::uint32_t>(
      __builtin_ia32_pmovmskb256(reinterpret_cast<QelGpuV32c>(reinterpret_cast<QelGpuV32c>(v) == QelGpuV32c{})));
}
template <unsigned W>
QEL_GPU_LANES std::uint32_t nonZeroBytesOf(typename Lanes<W>::U v) {
  if constexpr (W == 16) {
    return nonZeroBytesOf8(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7)) |
           nonZeroBytesOf8(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
  } else {
    return nonZeroBytesOf8(v);
  }
}
// Whether any lane of a comparison's answer is set.
template <class I>
QEL_GPU_LANES bool anyLane(I v) {
  if constexpr (sizeof(I) == sizeof(QelGpuV8i)) {
    return __builtin_ia32_movmskps256(reinterpret_cast<QelGpuV8>(v)) != 0;
  } else {
    const auto halves = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7) |
                        __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
    return __builtin_ia32_movmskps256(reinterpret_cast<QelGpuV8>(halves)) != 0;
  }
}
// Whether every lane of v is 0.
template <unsigned W>
QEL_GPU_LANES bool allZeroOf(typename Lanes<W>::U v) {
  if constexpr (W == 8) {
    return __builtin_ia32_ptestz256(reinterpret_cast<QelGpuV4di>(v), reinterpret_cast<QelGpuV4di>(v)) != 0;
  } else {
    return allZeroOf<8>(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7) |
                        __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
  }
}
// Whether the alpha byte of every lane of v is 0.
template <unsigned W>
QEL_GPU_LANES bool alphaClearOf(typename Lanes<W>::U v) {
  using U = typename Lanes<W>::U;
  if constexpr (W == 8) {
    return __builtin_ia32_ptestz256(reinterpret_cast<QelGpuV4di>(v),
                                    reinterpret_cast<QelGpuV4di>(splatOf<U>(0xFF000000u))) != 0;
  } else {
    return !anyLane(reinterpret_cast<typename Lanes<W>::I>((v & splatOf<U>(0xFF000000u)) != 0));
  }
}
// The discard tests a sprite store is compiled for: any number on any
// channels, read from the draw at every step, or one on alpha, the usual
// clip of a sprite's faint edge.
enum class KillForm { Any, OneAlpha };
// spriteStoreLanes's values of the draw and the group in every lane: the
// alpha reference, the lane mask, the second texel row's weight and the
// discard's constants.
template <unsigned W>
struct StoreSplats {
  typename Lanes<W>::I refV;
  typename Lanes<W>::U maskV;
  typename Lanes<W>::F fy;
  typename Lanes<W>::F kill[4];
  bool clearStepsDie = false;  // Sprite::clearStepsDie
};
// shadeSprite's shader arithmetic, discard, alpha test and store for the
// fused and replacing stores, W lanes at a time over the first `run`
// rounded up to W (z.maskV holds no lane past the run, and `out` is written
// up to there); answers whether a lane of the mask survived. The texels are
// `tex`, or the sums of `sums` when it has rows. A run of more than a
// group's N lanes is for a mask of every lane and lanes of the multiplier
// and addend that hold one value (the rows ways' words or taps): each step
// past the first N lanes takes the mask's bits and those lanes as a step
// of the first N does. A Fixed form blends with
// the factors of its parameters, which the sprite's are. Each lane's
// operations are the four-lane form's, in its order, none fused (the
// device is built without contraction), with minimum, maximum and
// truncation as SSE's instructions define them, so that the forms of every
// width give the same bytes; spriteStoreWideOf compiles it for AVX2 and for
// AVX-512. An AtLeastZero form is for a draw whose shader arithmetic never
// gives a value below +0 (see rowsAtLeastZero): it leaves out the
// lower clamp of the draw's values. A KillForm other than Any is for a
// draw whose discard tests are that form's.
template <unsigned W, bool Fixed, bool AtLeastZero, KillForm K, QelGpuBlend SC, QelGpuBlend DC, QelGpuBlend SA,
          QelGpuBlend DA>
QEL_GPU_LANES bool spriteStoreLanes(const DrawContext& dc, const float (*tex)[N], const RowSums& sums,
                                    std::uint32_t run, const std::uint32_t* old, std::uint32_t* out,
                                    const StoreSplats<W>& z) {
  using L = Lanes<W>;
  using F = typename L::F;
  using I = typename L::I;
  using U = typename L::U;
  const DrawContext::Sprite& sp = dc.sprite;
  const F fzero = splatOf<F>(0.0f), one = splatOf<F>(1.0f), k = splatOf<F>(1.0f / 255.0f);
  const bool alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
  const I refV = z.refV;
  const U maskV = z.maskV;
  const F fy = z.fy, gy = one - fy;
  // The draw's values held in locals: the stores to `out` could otherwise
  // change them, and they would be read again at every step.
  const bool identityMad = sp.identityMad, replace = sp.store == DrawContext::SpriteStore::Replace;
  const int killTests = sp.killTests;
  const std::uint8_t killChannel[4] = {sp.killChannel[0], sp.killChannel[1], sp.killChannel[2], sp.killChannel[3]};
  const float* const mod[4] = {sp.mod[0], sp.mod[1], sp.mod[2], sp.mod[3]};
  const float* const add[4] = {sp.add[0], sp.add[1], sp.add[2], sp.add[3]};
  U any = splatOf<U>(0u);
  for (std::uint32_t j = 0; j < (run + W - 1) / W; ++j) {
    F c[4];
    F sa, sr, sg, sb;
    U keep;  // the lanes neither the discard nor the alpha test drops
    if (sums.reuse) {
      // The values an earlier row worked out from these same words, below,
      // for the same primitive: its steps of clear words skipped alike.
      U t;
      std::memcpy(&t, sums.words + W * j, sizeof t);
      if (z.clearStepsDie && alphaClearOf<W>(t)) {
        if (out != old) std::memcpy(out + W * j, old + W * j, sizeof(U));
        continue;
      }
      sr = loadLanes<W>(sums.values + W * j);
      sg = loadLanes<W>(sums.values + sums.stride + W * j);
      sb = loadLanes<W>(sums.values + 2 * sums.stride + W * j);
      sa = loadLanes<W>(sums.values + 3 * sums.stride + W * j);
      std::memcpy(&keep, sums.keep + W * j, sizeof keep);
    } else {
      if (sums.rows != nullptr) {
        // linearRowsWide's sums, each tap's words read with one unaligned load.
        const std::size_t at = static_cast<std::size_t>(sums.x) + W * j;
        U t[4];
        for (int q = 0; q < 4; ++q) t[q] = *reinterpret_cast<const typename L::ULoad*>(sums.rows->taps(q, at));
        if (z.clearStepsDie && alphaClearOf<W>(t[0] | t[1] | t[2] | t[3])) {
          // Every tap's alpha byte is 0, so every lane's alpha sum is +0
          // whatever its weights, as clearGroupLives takes it: no lane lives.
          if (out != old) std::memcpy(out + W * j, old + W * j, sizeof(U));
          continue;
        }
        bandSumsOf<W>(t, loadLanes<W>(&sums.rows->ax[at]), fy, gy, c);
      } else if (sums.words != nullptr) {
        // texelValues's t / 255.
        U t;
        std::memcpy(&t, sums.words + W * j, sizeof t);
        if (z.clearStepsDie && alphaClearOf<W>(t)) {
          // Alpha 0 gives +0, as clearGroupLives takes it.
          if (out != old) std::memcpy(out + W * j, old + W * j, sizeof(U));
          continue;
        }
        channelsOfLanes<W>(t, c);
        for (int ch = 0; ch < 4; ++ch) c[ch] = c[ch] * k;
      } else {
        for (int ch = 0; ch < 4; ++ch) c[ch] = loadLanes<W>(&tex[ch][W * j]);
      }
      if (!identityMad)
        for (int ch = 0; ch < 4; ++ch)
          c[ch] = c[ch] * loadLanes<W>(mod[ch] + W * (j % (N / W))) + loadLanes<W>(add[ch] + W * (j % (N / W)));
      I killed = splatOf<I>(0);
      if constexpr (K == KillForm::OneAlpha) {
        killed = c[3] + z.kill[0] < fzero;
      } else if constexpr (K == KillForm::Any) {
        for (int e = 0; e < killTests; ++e) {
          // Each channel by a constant index, which keeps c in registers.
          const int ch = killChannel[e];
          const F tested = ch == 3 ? c[3] : ch == 0 ? c[0] : ch == 1 ? c[1] : c[2];
          killed |= tested + z.kill[e] < fzero;
        }
      }
      keep = ~reinterpret_cast<U>(killed);
      sa = satOfUnless<AtLeastZero>(c[3]);
      if (alphaTest) keep &= reinterpret_cast<U>(reinterpret_cast<I>(byteOf<W>(sa)) > refV);
      sr = satOfUnless<AtLeastZero>(c[0]);
      sg = satOfUnless<AtLeastZero>(c[1]);
      sb = satOfUnless<AtLeastZero>(c[2]);
      if (sums.values != nullptr) {
        std::memcpy(sums.values + W * j, &sr, sizeof sr);
        std::memcpy(sums.values + sums.stride + W * j, &sg, sizeof sg);
        std::memcpy(sums.values + 2 * sums.stride + W * j, &sb, sizeof sb);
        std::memcpy(sums.values + 3 * sums.stride + W * j, &sa, sizeof sa);
        std::memcpy(sums.keep + W * j, &keep, sizeof keep);
      }
    }
    const U alive = reinterpret_cast<U>((maskV & laneBitsOf<W>(j % (N / W))) != 0) & keep;
    any |= alive;
    U o;
    std::memcpy(&o, old + W * j, sizeof o);
    U argb;
    if (replace) {
      argb = (byteOf<W>(sa) << 24) | (byteOf<W>(sr) << 16) | (byteOf<W>(sg) << 8) | byteOf<W>(sb);
    } else {
      const DrawContext::SpriteFactors& f = sp.factors;
      const F inv = one - sa;
      const F sc = factorOfLanes(Fixed ? SC : f.srcColor, sa, inv), dcf = factorOfLanes(Fixed ? DC : f.dstColor, sa, inv);
      const F sfa = factorOfLanes(Fixed ? SA : f.srcAlpha, sa, inv), dfa = factorOfLanes(Fixed ? DA : f.dstAlpha, sa, inv);
      // Every term is a product of values in [+0, 1], none NaN (the clamps
      // answer +0 for NaN and -0), so the sums are never below +0 and only
      // the upper clamp can change them. Nor can it where the factors are
      // sa and inv = 1 - sa (or 1 and inv, or 1 and 0) and the other value
      // of each product is at most 1 (the target's bytes times 1 / 255 are,
      // 255 giving 1): each rounded product is at most its factor, so the
      // rounded sum is at most sa + inv rounded, and inv is 1 - sa exactly
      // for sa >= 0.5 and otherwise within 2^-25 of it, a sum that rounds
      // to 1.
      using B = QelGpuBlend;
      constexpr bool colourBound = Fixed && SC == B::SrcAlpha && DC == B::InvSrcAlpha;
      constexpr bool alphaBound = Fixed && ((SA == B::SrcAlpha && DA == B::InvSrcAlpha) ||
                                            (SA == B::One && (DA == B::InvSrcAlpha || DA == B::Zero)));
      if (allZeroOf<W>(o)) {
        // Over pixels that are all 0 (a layer cleared to transparent), every
        // target term is +0 times a factor in [+0, 1], which is +0, and
        // adding +0 leaves each sum as it is (a -0 becomes +0, which gives
        // the same byte): the sums are the source terms alone.
        argb = (byteOf<W>(atMostOneUnless<alphaBound>(sa * sfa)) << 24) |
               (byteOf<W>(atMostOneUnless<colourBound>(sr * sc)) << 16) |
               (byteOf<W>(atMostOneUnless<colourBound>(sg * sc)) << 8) |
               byteOf<W>(atMostOneUnless<colourBound>(sb * sc));
      } else {
        const F dr = channelOfLanes<W, 0>(o) * k, dg = channelOfLanes<W, 1>(o) * k, db = channelOfLanes<W, 2>(o) * k;
        const F da = channelOfLanes<W, 3>(o) * k;
        argb = (byteOf<W>(atMostOneUnless<alphaBound>(sa * sfa + da * dfa)) << 24) |
               (byteOf<W>(atMostOneUnless<colourBound>(sr * sc + dr * dcf)) << 16) |
               (byteOf<W>(atMostOneUnless<colourBound>(sg * sc + dg * dcf)) << 8) |
               byteOf<W>(atMostOneUnless<colourBound>(sb * sc + db * dcf));
      }
    }
    const U res = (argb & alive) | (o & ~alive);
    std::memcpy(out + W * j, &res, sizeof res);
  }
  return anyLane(reinterpret_cast<I>(any));
}
// copyRowsWide's values of the group in every lane.
template <unsigned W>
struct CopySplats {
  typename Lanes<W>::F fy, kc;
  typename Lanes<W>::I refV, liveFrom;
  typename Lanes<W>::U maskV, bandV, runMaskV;  // runMaskV: the run's lanes, as `mask` gives lanes
};
// a < b lane by lane. The compiler builds a sixteen-lane float comparison
// lane by lane under AVX2's instruction set: it is made of two of eight.
template <class F>
QEL_GPU_LANES auto lessLanes(F a, F b) {
  if constexpr (sizeof(F) == sizeof(QelGpuV8)) {
    return a < b;
  } else {
    const QelGpuV8 al = __builtin_shufflevector(a, a, 0, 1, 2, 3, 4, 5, 6, 7);
    const QelGpuV8 ah = __builtin_shufflevector(a, a, 8, 9, 10, 11, 12, 13, 14, 15);
    const QelGpuV8 bl = __builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7);
    const QelGpuV8 bh = __builtin_shufflevector(b, b, 8, 9, 10, 11, 12, 13, 14, 15);
    const QelGpuV8i lo = al < bl, hi = ah < bh;
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
}
// Lanes Wj to Wj + W - 1 of the copy's output: `argb` where a lane is
// alive, the target's old pixel (opaque where the target has no alpha)
// elsewhere.
template <unsigned W>
QEL_GPU_LANES void storeCopyLanes(const CopyRowsArgs& a, std::uint32_t j, typename Lanes<W>::U argb,
                                  typename Lanes<W>::U alive) {
  typename Lanes<W>::U res = argb;
  if (a.old != nullptr) {
    typename Lanes<W>::U o;
    std::memcpy(&o, a.old + W * j, sizeof o);
    if (a.opaqueOld) o |= splatOf<typename Lanes<W>::U>(0xFF000000u);
    res = (argb & alive) | (o & ~alive);
  }
  std::memcpy(a.out + W * j, &res, sizeof res);
}
// The byte of a copy's sum `v`, clamped to [0, 1] unless the weights are
// known to lie in [0, 1] (inRange): the sum is then never below +0 (every
// step adds products of values at least +0) nor above 1 + 5.5e-7 (the
// bound of a flat channel of 255, see copyRowsLanes, holds for any taps up
// to 255), where 255 v + 0.5 stays below 255.5002 and truncates to 255 as
// the clamped 1 does.
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::U copyByteOf(typename Lanes<W>::F v, bool inRange) {
  return byteOf<W>(inRange ? v : satOf(v));
}
// Colour channel `ch` of the copy's pixels in its place in the word: the
// first tap's byte where `spread` (the lanes' bytes in which their taps
// differ, as nonZeroBytesOf gives them) shows the four taps alike in every
// lane, else the rounded sum.
template <unsigned W, int ch>
QEL_GPU_LANES typename Lanes<W>::U copyChannelOf(const typename Lanes<W>::U (&t)[4], const BandWeights<W>& w,
                                                 std::uint32_t spread, bool inRange) {
  constexpr int shift = kChannelShift[ch];
  if ((spread & (0x11111111u << (shift / 8))) == 0) return t[0] & splatOf<typename Lanes<W>::U>(0xFFu << shift);
  return copyByteOf<W>(bandSumOf<W, ch>(t, w), inRange) << shift;
}
// The three colour channels of the copy's pixels (copyChannelOf). Where
// each channel's taps differ in some lane, a detailed scene's usual step,
// the three sums are taken with no test each: a lane whose taps are alike
// in a channel gives their byte from the sum as from the shortcut.
template <unsigned W>
QEL_GPU_LANES typename Lanes<W>::U copyColoursOf(const typename Lanes<W>::U (&t)[4], const BandWeights<W>& w,
                                                 std::uint32_t spread, bool inRange) {
  if ((spread & 0x11111111u) != 0 && (spread & 0x22222222u) != 0 && (spread & 0x44444444u) != 0)
    return copyByteOf<W>(bandSumOf<W, 0>(t, w), inRange) << 16 | copyByteOf<W>(bandSumOf<W, 1>(t, w), inRange) << 8 |
           copyByteOf<W>(bandSumOf<W, 2>(t, w), inRange);
  return copyChannelOf<W, 0>(t, w, spread, inRange) | copyChannelOf<W, 1>(t, w, spread, inRange) |
         copyChannelOf<W, 2>(t, w, spread, inRange);
}
// The copy form's arithmetic W lanes at a time (see CopyRowsArgs), each
// lane's operations those of the four-lane form in its order, so that
// every width gives the same bytes. Floats are compared with lessLanes,
// words with != and signed > alone: the compiler builds other sixteen-lane
// comparisons lane by lane here.
template <unsigned W>
QEL_GPU_LANES bool copyRowsLanes(const CopyRowsArgs& a, const CopySplats<W>& z) {
  using L = Lanes<W>;
  using F = typename L::F;
  using I = typename L::I;
  using U = typename L::U;
  const DrawContext::LinearRows& c = *a.rows;
  const F fzero = splatOf<F>(0.0f), one = splatOf<F>(1.0f);
  const F fy = z.fy, gy = one - fy;
  const bool rowInRange = a.rowWeight >= 0.0f && a.rowWeight <= 1.0f;
  const bool flat = a.flatLiveFrom >= 0 && rowInRange;
  U any = splatOf<U>(0u);
  for (std::uint32_t j = 0; j < N / W; ++j) {
    const std::size_t at = static_cast<std::size_t>(a.x) + W * j;
    const F fx = loadLanes<W>(&c.ax[at]);
    U t[4];
    for (int q = 0; q < 4; ++q) t[q] = *reinterpret_cast<const typename L::ULoad*>(c.taps(q, at));
    const U laneBit = laneBitsOf<W>(j);
    U alive = reinterpret_cast<U>((z.maskV & laneBit) != 0);
    // The lanes' bytes in which their four taps differ (nonZeroBytesOf);
    // all of them where a weight lies outside [0, 1].
    std::uint32_t spread = ~0u;
    bool inRange = false;  // whether every weight lies in [0, 1]
    if (rowInRange) {
      inRange = c.outsideFrom[at] >= static_cast<std::int32_t>(at + W);
      if (inRange) spread = nonZeroBytesOf<W>((t[0] ^ t[1]) | (t[0] ^ t[2]) | (t[0] ^ t[3]));
    }
    if (flat && spread == 0) {
      // Lanes each over one texel word (the inside of a texel scaled up)
      // with weights in [0, 1]: the word is the pixel.
      const U lives = ~reinterpret_cast<U>(reinterpret_cast<I>(t[0] >> 24) < z.liveFrom);
      // Only the run's columns: the band holds no texels past it yet.
      const U inRun = reinterpret_cast<U>((z.runMaskV & laneBit) != 0);
      U marks;
      std::memcpy(&marks, a.flatIn + at, sizeof marks);
      marks = (z.bandV & lives & inRun) | (marks & ~inRun);
      std::memcpy(a.flatIn + at, &marks, sizeof marks);
      *a.flatMarkedIn = c.bandNumber;
      alive &= lives;
      any |= alive;
      storeCopyLanes<W>(a, j, t[0], alive);
      continue;
    }
    // A channel whose four taps are one byte v in every lane, with weights
    // in [0, 1], comes out as v from the float steps below, so it is taken
    // from the first tap. The weights' sum: 1 - fx and 1 - fy are each
    // within 2^-25 of exact, so the exact products of the weights sum to
    // within 2^-24 + 2^-50 of 1, and the four rounded products (each by at
    // most 2^-25) to within 3 * 2^-24 + 2^-50. The taps' sum S: each product
    // by v and each partial sum is below 256, so each of the seven steps
    // adds at most 2^-17, and |S - v| < 255 * 3.01 * 2^-24 + 7 * 2^-17 <
    // 1.1e-4. Times the rounded 1/255 (within 2^-24 relative), the product
    // rounded by at most 2^-24: within 5.5e-7 of v / 255, which the clamp to
    // [0, 1] keeps. Times 255 plus 0.5, each rounded by at most 2^-17: within
    // 1.6e-4 of v + 0.5, so the truncation gives v. Where v is 0 every step
    // is exactly +0.
    const BandWeights<W> w = bandWeightsOf<W>(fx, fy, gy);
    U argb;
    if ((spread & 0x88888888u) != 0 || !flat) {
      const F sa = bandSumOf<W, 3>(t, w);
      if (a.kill) alive &= ~reinterpret_cast<U>(lessLanes(sa + z.kc, fzero));
      const U a8 = copyByteOf<W>(sa, inRange);
      if (a.alphaTest) alive &= reinterpret_cast<U>(reinterpret_cast<I>(a8) > z.refV);
      argb = a8 << 24;
    } else {
      // The sum is within 5.5e-7 of the alpha byte's value, which
      // flatLiveFrom keeps clear of the discard's edge: the byte decides, as
      // for a flat texel word.
      alive &= ~reinterpret_cast<U>(reinterpret_cast<I>(t[0] >> 24) < z.liveFrom);
      argb = t[0] & splatOf<U>(0xFF000000u);
    }
    argb |= copyColoursOf<W>(t, w, spread, inRange);
    any |= alive;
    storeCopyLanes<W>(a, j, argb, alive);
  }
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < W; ++i) bits |= any[i];
  if (bits != 0 && a.dest != nullptr) {
    // Vector moves: a string move's start-up costs more than the copy.
    for (std::uint32_t j = 0; j < N / W; ++j) {
      U v;
      std::memcpy(&v, a.out + W * j, sizeof v);
      std::memcpy(a.dest + W * j, &v, sizeof v);
    }
  }
  return bits != 0;
}
// copyRowsLanes's values of the group in every lane, a.mask's lanes and
// a.run's.
template <unsigned W>
QEL_GPU_LANES CopySplats<W> copySplatsOf(const CopyRowsArgs& a) {
  using L = Lanes<W>;
  return {splatOf<typename L::F>(a.rowWeight),
          splatOf<typename L::F>(a.killConst),
          splatOf<typename L::I>(a.ref),
          splatOf<typename L::I>(a.flatLiveFrom),
          splatOf<typename L::U>(a.mask),
          splatOf<typename L::U>(a.rows->bandNumber),
          splatOf<typename L::U>(a.run >= N ? ~0u : (1u << a.run) - 1u)};
}
// Whether every tap of the N columns from a.x is an opaque texel, found
// once a band for the group from each column (LinearRows::opaqueIn), with
// the spread of the group's steps.
template <unsigned W>
QEL_GPU_LANES bool opaqueGroupOf(const CopyRowsArgs& a) {
  using U = typename Lanes<W>::U;
  const DrawContext::LinearRows& c = *a.rows;
  const std::size_t x = static_cast<std::size_t>(a.x);
  // Found opaque in this band (and so tried): the usual answer, from one
  // array.
  if (a.opaqueIn[x] == c.bandNumber) return true;
  if (a.opaqueTried[x] == c.bandNumber) return false;
  U alpha = splatOf<U>(0xFF000000u);
  std::uint32_t spread[N / W];
  for (std::uint32_t j = 0; j < N / W; ++j) {
    U t[4];
    for (int q = 0; q < 4; ++q)
      t[q] = *reinterpret_cast<const typename Lanes<W>::ULoad*>(c.taps(q, static_cast<std::size_t>(x) + W * j));
    alpha &= t[0] & t[1] & t[2] & t[3];
    spread[j] = nonZeroBytesOf<W>((t[0] ^ t[1]) | (t[0] ^ t[2]) | (t[0] ^ t[3]));
  }
  const bool opaque = nonZeroBytesOf<W>(alpha ^ splatOf<U>(0xFF000000u)) == 0;
  a.opaqueTried[x] = c.bandNumber;
  if (opaque) {
    a.opaqueIn[x] = c.bandNumber;
    for (std::uint32_t j = 0; j < N / W; ++j) a.opaqueSpread[x + W * j] = spread[j];
  }
  return opaque;
}
// copyRowsLanes for a whole group whose taps are all opaque texels (see
// opaqueGroupOf), with every weight in [0, 1] and alpha 255 kept by the
// discard and the alpha test (flatLiveFrom at most 255): every lane's
// alpha is its taps' byte 255 and every lane is drawn, so the group's
// words go straight to the target, none of its old pixels kept. The colour
// channels and the flat marks are copyRowsLanes's.
template <unsigned W>
QEL_GPU_LANES void copyOpaqueLanes(const CopyRowsArgs& a, const CopySplats<W>& z, std::uint32_t* target) {
  using L = Lanes<W>;
  using F = typename L::F;
  using U = typename L::U;
  const DrawContext::LinearRows& c = *a.rows;
  const F fy = z.fy, gy = splatOf<F>(1.0f) - fy;
  for (std::uint32_t j = 0; j < N / W; ++j) {
    const std::size_t at = static_cast<std::size_t>(a.x) + W * j;
    U t[4];
    for (int q = 0; q < 4; ++q) t[q] = *reinterpret_cast<const typename L::ULoad*>(c.taps(q, at));
    const std::uint32_t spread = a.opaqueSpread[at];  // as the step's taps give it
    U argb = t[0];
    if (spread == 0) {
      std::memcpy(a.flatIn + at, &z.bandV, sizeof z.bandV);
      *a.flatMarkedIn = c.bandNumber;
    } else {
      const BandWeights<W> w = bandWeightsOf<W>(loadLanes<W>(&c.ax[at]), fy, gy);
      argb = splatOf<U>(0xFF000000u) | copyColoursOf<W>(t, w, spread, true);
    }
    std::memcpy(target + W * j, &argb, sizeof argb);
  }
}
// The copy form's group of a.run columns from a.x on row `row` of the
// target, its lanes a.mask, with the band of taps prepared and z holding
// a's values (a.old, a.opaqueOld, a.out and a.dest are set here): the
// first tap's words where an earlier row of the band found them to be the
// pixels, the taps' own where a whole group's taps are opaque texels (no
// old pixel read), else copyRowsLanes over a clear still to be done, over
// the whole group or over the target's pixels. `mayBeSame`: the sprite has a
// flatLiveFrom and the row's weight lies in [0, 1]. `inside`: every weight
// of the group's columns is known to lie in [0, 1] where the group is whole.
template <unsigned W>
QEL_GPU_LANES void copyGroupLanes(const DrawContext& dc, CopyRowsArgs a, const CopySplats<W>& z, std::uint8_t* row,
                                  bool mayBeSame, bool inside = false) {
  const DrawContext::LinearRows& c = *a.rows;
  const std::uint32_t run = a.run;
  const bool wholeRun = a.mask == (run >= N ? ~0u : (1u << run) - 1u);
  std::uint8_t* const runStart = row + static_cast<std::size_t>(a.x) * 4u;
  // A group whose every column an earlier row of this band found to read
  // one texel word that survives: that word is each pixel, whatever the
  // row's weight within [0, 1].
  if (mayBeSame && wholeRun && flatRun(c, a.x, run)) {
    storeRun(runStart, c.taps(0, static_cast<std::size_t>(a.x)), run);
    return;
  }
  if (mayBeSame && run == N && wholeRun && a.flatLiveFrom <= 255 &&
      (inside || c.outsideFrom[static_cast<std::size_t>(a.x)] >= a.x + static_cast<std::int32_t>(N)) &&
      opaqueGroupOf<W>(a)) {
    copyOpaqueLanes<W>(a, z, reinterpret_cast<std::uint32_t*>(runStart));
    return;
  }
  alignas(64) std::uint32_t old[N];
  alignas(64) std::uint32_t out[N];
  if (dc.freshRow) {
    // Over a clear still to be done: the clear colour is the old pixels,
    // and the group is written whole. Through the cache: the group's lines
    // are shared with its neighbours, and a line written in part past the
    // cache is read back from memory.
    a.old = dc.rowClear->words;
    a.opaqueOld = !dc.targetAlpha;
    a.out = out;
    a.dest = nullptr;
    storeRun(runStart, copyRowsLanes<W>(a, z) ? out : dc.rowClear->words, run);
    return;
  }
  // With every lane of the run drawn and none discarded, the target's
  // pixels are not read, and a whole group is written where it lies.
  // A whole group's target pixels are read and written where they lie.
  const bool whole = !a.kill && !a.alphaTest && wholeRun;
  std::uint32_t* const target = reinterpret_cast<std::uint32_t*>(runStart);
  const bool inPlace = run == N && !whole;
  if (!whole && !inPlace) loadRun(dc, runStart, run, old);
  a.out = whole && run == N ? target : out;
  a.old = whole ? nullptr : inPlace ? target : old;
  a.opaqueOld = inPlace && !dc.targetAlpha;
  a.dest = inPlace ? target : nullptr;
  if (copyRowsLanes<W>(a, z) && a.out == out && !inPlace) storeRun(runStart, out, run);
}
// The rows of a band that the copy form draws in one pass (copyRowsRunLanes):
// the texel words of each group's taps are loaded and turned into floats
// once for all of them.
constexpr unsigned kCopyRowsAtOnce = 2;
// copyColoursOf's channel `ch` for each of R rows of the band, given the
// taps' words, the rows' weights and every weight in [0, 1], ORed into
// argb: the taps' values are found once, and each row's sum takes
// bandSumOf's steps in its order.
template <unsigned W, unsigned R, int ch>
QEL_GPU_LANES void copyChannelRowsOf(const typename Lanes<W>::U (&t)[4], const BandWeights<W> (&w)[R],
                                     std::uint32_t spread, typename Lanes<W>::U (&argb)[R]) {
  using U = typename Lanes<W>::U;
  constexpr int shift = kChannelShift[ch];
  if ((spread & (0x11111111u << (shift / 8))) == 0) {
    const U v = t[0] & splatOf<U>(0xFFu << shift);
    for (unsigned r = 0; r < R; ++r) argb[r] |= v;
    return;
  }
  const typename Lanes<W>::F v[4] = {channelOfLanes<W, ch>(t[0]), channelOfLanes<W, ch>(t[1]),
                                     channelOfLanes<W, ch>(t[2]), channelOfLanes<W, ch>(t[3])};
  for (unsigned r = 0; r < R; ++r) argb[r] |= byteOf<W>(bandSumOfValues<W>(v, w[r])) << shift;
}
// copyOpaqueLanes for the group at a.x on each of R rows of the band, row r
// with z[r]'s weight and written at target[r]: the same words and flat
// marks as R calls make.
template <unsigned W, unsigned R>
QEL_GPU_LANES void copyOpaqueRowsLanes(const CopyRowsArgs& a, const CopySplats<W> (&z)[R],
                                       std::uint32_t* const (&target)[R]) {
  using L = Lanes<W>;
  using F = typename L::F;
  using U = typename L::U;
  const DrawContext::LinearRows& c = *a.rows;
  const F one = splatOf<F>(1.0f);
  F gy[R];
  for (unsigned r = 0; r < R; ++r) gy[r] = one - z[r].fy;
  for (std::uint32_t j = 0; j < N / W; ++j) {
    const std::size_t at = static_cast<std::size_t>(a.x) + W * j;
    U t[4];
    for (int q = 0; q < 4; ++q) t[q] = *reinterpret_cast<const typename L::ULoad*>(c.taps(q, at));
    const std::uint32_t spread = a.opaqueSpread[at];
    if (spread == 0) {
      std::memcpy(a.flatIn + at, &z[0].bandV, sizeof z[0].bandV);
      *a.flatMarkedIn = c.bandNumber;
      for (unsigned r = 0; r < R; ++r) std::memcpy(target[r] + W * j, &t[0], sizeof t[0]);
      continue;
    }
    const F fx = loadLanes<W>(&c.ax[at]);
    BandWeights<W> w[R];
    U argb[R];
    for (unsigned r = 0; r < R; ++r) {
      w[r] = bandWeightsOf<W>(fx, z[r].fy, gy[r]);
      argb[r] = splatOf<U>(0xFF000000u);
    }
    copyChannelRowsOf<W, R, 0>(t, w, spread, argb);
    copyChannelRowsOf<W, R, 1>(t, w, spread, argb);
    copyChannelRowsOf<W, R, 2>(t, w, spread, argb);
    for (unsigned r = 0; r < R; ++r) std::memcpy(target[r] + W * j, &argb[r], sizeof argb[r]);
  }
}
#undef QEL_GPU_LANES
#define QEL_GPU_WIDEST_TARGET target("avx512f,avx512dq,avx512bw,avx512vl")
__attribute__((QEL_GPU_WIDEST_TARGET, always_inline)) inline QelGpuV16 splat16(float v) {
  return QelGpuV16{v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v};
}
__attribute__((QEL_GPU_WIDEST_TARGET, always_inline)) inline QelGpuV16u splat16u(std::uint32_t v) {
  return QelGpuV16u{v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v};
}
bool haveWidestVectors() {
  static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return have;
}

// The store of a group, W lanes at a time: spriteStoreLanes with its
// draw's values broadcast (EightLanes, SixteenLanes).
using SpriteStoreFn = bool (*)(const DrawContext& dc, const float (*tex)[N], const RowSums& sums, std::uint32_t mask,
                               std::uint32_t lanes, const std::uint32_t* old, std::uint32_t* out);
// spriteStoreLanes with the factors of the usual blends made constants, as
// the draw's factors are, and for those blends without the lower clamp where
// the draw's values are never below +0 (atLeastZero).
template <template <bool, bool, KillForm, QelGpuBlend, QelGpuBlend, QelGpuBlend, QelGpuBlend> class Store,
          bool AtLeastZero, KillForm K>
SpriteStoreFn spriteStoreFixedOf(const DrawContext& dc) {
  using B = QelGpuBlend;
  const DrawContext::SpriteFactors& f = dc.sprite.factors;
  auto is = [&](B sc, B dc2, B sa, B da) {
    return f.srcColor == sc && f.dstColor == dc2 && f.srcAlpha == sa && f.dstAlpha == da;
  };
  if (is(B::SrcAlpha, B::InvSrcAlpha, B::One, B::InvSrcAlpha))
    return &Store<true, AtLeastZero, K, B::SrcAlpha, B::InvSrcAlpha, B::One, B::InvSrcAlpha>::run;
  if (is(B::SrcAlpha, B::InvSrcAlpha, B::One, B::Zero))
    return &Store<true, AtLeastZero, K, B::SrcAlpha, B::InvSrcAlpha, B::One, B::Zero>::run;
  if (is(B::SrcAlpha, B::InvSrcAlpha, B::SrcAlpha, B::InvSrcAlpha))
    return &Store<true, AtLeastZero, K, B::SrcAlpha, B::InvSrcAlpha, B::SrcAlpha, B::InvSrcAlpha>::run;
  if (is(B::One, B::InvSrcAlpha, B::One, B::InvSrcAlpha))
    return &Store<true, AtLeastZero, K, B::One, B::InvSrcAlpha, B::One, B::InvSrcAlpha>::run;
  if (is(B::SrcAlpha, B::One, B::SrcAlpha, B::One))
    return &Store<true, AtLeastZero, K, B::SrcAlpha, B::One, B::SrcAlpha, B::One>::run;
  return nullptr;
}
// The fixed forms with the draw's discard tests as a constant form where
// they are one on alpha.
template <template <bool, bool, KillForm, QelGpuBlend, QelGpuBlend, QelGpuBlend, QelGpuBlend> class Store,
          bool AtLeastZero>
SpriteStoreFn spriteStoreKillOf(const DrawContext& dc) {
  const DrawContext::Sprite& sp = dc.sprite;
  if (sp.killTests == 1 && sp.killChannel[0] == 3) return spriteStoreFixedOf<Store, AtLeastZero, KillForm::OneAlpha>(dc);
  return spriteStoreFixedOf<Store, AtLeastZero, KillForm::Any>(dc);
}
template <template <bool, bool, KillForm, QelGpuBlend, QelGpuBlend, QelGpuBlend, QelGpuBlend> class Store>
SpriteStoreFn spriteStoreOf(const DrawContext& dc, bool atLeastZero) {
  using B = QelGpuBlend;
  if (dc.sprite.store == DrawContext::SpriteStore::Factors) {
    if (SpriteStoreFn fixed = atLeastZero ? spriteStoreKillOf<Store, true>(dc) : spriteStoreKillOf<Store, false>(dc))
      return fixed;
  }
  return &Store<false, false, KillForm::Any, B::Zero, B::Zero, B::Zero, B::Zero>::run;
}
template <bool Fixed, bool AtLeastZero, KillForm K, QelGpuBlend SC, QelGpuBlend DC, QelGpuBlend SA, QelGpuBlend DA>
struct EightLanes {
  __attribute__((target("avx2"))) static bool run(const DrawContext& dc, const float (*tex)[N], const RowSums& sums,
                                                  std::uint32_t mask, std::uint32_t lanes, const std::uint32_t* old,
                                                  std::uint32_t* out) {
    StoreSplats<8> z;
    z.refV = reinterpret_cast<QelGpuV8i>(splat8u(dc.alphaRef));
    z.maskV = splat8u(mask);
    z.fy = splat8(sums.rowWeight);
    z.clearStepsDie = dc.sprite.clearStepsDie;
    for (int e = 0; e < dc.sprite.killTests; ++e)
      z.kill[e] = splat8(dc.sprite.killBySub ? -dc.sprite.killConst[e] : dc.sprite.killConst[e]);
    return spriteStoreLanes<8, Fixed, AtLeastZero, K, SC, DC, SA, DA>(dc, tex, sums, lanes, old, out, z);
  }
};
template <bool Fixed, bool AtLeastZero, KillForm K, QelGpuBlend SC, QelGpuBlend DC, QelGpuBlend SA, QelGpuBlend DA>
struct SixteenLanes {
  __attribute__((QEL_GPU_WIDEST_TARGET)) static bool run(const DrawContext& dc, const float (*tex)[N],
                                                         const RowSums& sums, std::uint32_t mask, std::uint32_t lanes,
                                                         const std::uint32_t* old, std::uint32_t* out) {
    StoreSplats<16> z;
    z.refV = reinterpret_cast<QelGpuV16i>(splat16u(dc.alphaRef));
    z.maskV = splat16u(mask);
    z.fy = splat16(sums.rowWeight);
    z.clearStepsDie = dc.sprite.clearStepsDie;
    for (int e = 0; e < dc.sprite.killTests; ++e)
      z.kill[e] = splat16(dc.sprite.killBySub ? -dc.sprite.killConst[e] : dc.sprite.killConst[e]);
    return spriteStoreLanes<16, Fixed, AtLeastZero, K, SC, DC, SA, DA>(dc, tex, sums, lanes, old, out, z);
  }
};
// The copy form's group in eight or sixteen lanes (copyGroupLanes), each
// form broadcasting the group's values under its own instruction set.
__attribute__((target("avx2"))) void copyGroupEight(const DrawContext& dc, const CopyRowsArgs& a, std::uint8_t* row,
                                                    bool mayBeSame) {
  copyGroupLanes<8>(dc, a, copySplatsOf<8>(a), row, mayBeSame);
}
__attribute__((QEL_GPU_WIDEST_TARGET)) void copyGroupSixteen(const DrawContext& dc, const CopyRowsArgs& a,
                                                             std::uint8_t* row, bool mayBeSame) {
  copyGroupLanes<16>(dc, a, copySplatsOf<16>(a), row, mayBeSame);
}
// Sixteen texels of one texel row for the band cache, `cols` their texel
// columns (each within the row), when they all lie within the 32 texels
// from the first: two loads of the row, masked at its end, and one
// permute. False, writing nothing, otherwise.
__attribute__((QEL_GPU_WIDEST_TARGET)) bool gatherSixteen(const std::uint8_t* row, std::int32_t width,
                                                          const std::int32_t* cols, std::uint32_t* to) {
  const __m512i index = _mm512_sub_epi32(_mm512_loadu_si512(cols), _mm512_set1_epi32(cols[0]));
  if (_mm512_cmpgt_epu32_mask(index, _mm512_set1_epi32(31)) != 0) return false;
  const std::int32_t left = width - cols[0];  // texels from the first to the row's end
  const __mmask16 low = left >= 16 ? 0xFFFFu : static_cast<__mmask16>((1u << left) - 1u);
  const __mmask16 high = left >= 32 ? 0xFFFFu : left <= 16 ? 0u : static_cast<__mmask16>((1u << (left - 16)) - 1u);
  const std::uint8_t* first = row + static_cast<std::size_t>(cols[0]) * 4u;
  const __m512i a = _mm512_maskz_loadu_epi32(low, first);
  const __m512i b = high != 0 ? _mm512_maskz_loadu_epi32(high, first + 64) : _mm512_setzero_si512();
  _mm512_storeu_si512(to, _mm512_permutex2var_epi32(a, index, b));
  return true;
}
// gatherSixteen's eight-column form for processors with AVX2 alone: the
// eight texels from the first column's, masked at the row's end, and one
// permute, when every column lies among them.
__attribute__((target("avx2"))) bool gatherEight(const std::uint8_t* row, std::int32_t width, const std::int32_t* cols,
                                                 std::uint32_t* to) {
  const __m256i index =
      _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols)), _mm256_set1_epi32(cols[0]));
  // Unsigned, as the sixteen-column form compares: a column before the
  // first fails too.
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(index, _mm256_set1_epi32(7)), index)) != -1)
    return false;
  const std::int32_t left = width - cols[0];  // texels from the first to the row's end
  const std::uint8_t* first = row + static_cast<std::size_t>(cols[0]) * 4u;
  __m256i texels;
  if (left >= 8) {
    texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
  } else {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    texels = _mm256_maskload_epi32(reinterpret_cast<const int*>(first),
                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permutevar8x32_epi32(texels, index));
  return true;
}
// gatherEight for each eight of `count` columns in turn while it can take
// them, in one call: the number of columns taken.
__attribute__((target("avx2"))) std::int32_t gatherRowEights(const std::uint8_t* row, std::int32_t width,
                                                             const std::int32_t* cols, std::uint32_t* to,
                                                             std::int32_t count) {
  std::int32_t g = 0;
  while (g + 8 <= count && gatherEight(row, width, cols + g, to + g)) g += 8;
  return g;
}
// Both taps of eight columns of one texel row, their texel columns as
// `first` and `second` give them from the first column's first texel: one
// load of the eight texels from it, masked at the row's end (`left` texels
// from it to the row's end), and a permute for each tap.
__attribute__((target("avx2"), always_inline)) inline void gatherPairOfRow(const std::uint8_t* row, std::int32_t from,
                                                                          std::int32_t left, __m256i first,
                                                                          __m256i second, std::uint32_t* toFirst,
                                                                          std::uint32_t* toSecond) {
  const std::uint8_t* at = row + static_cast<std::size_t>(from) * 4u;
  __m256i texels;
  if (left >= 8) {
    texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  } else {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    texels = _mm256_maskload_epi32(reinterpret_cast<const int*>(at), _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(toFirst), _mm256_permutevar8x32_epi32(texels, first));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(toSecond), _mm256_permutevar8x32_epi32(texels, second));
}
// The band's four taps by eights of columns from `col` (a multiple of four
// past the band's start) while gatherEight takes them, the first row's
// where the previous pair's second row did not give them (see
// prepareLinearRows): one call for a row of a sprite drawn larger, where
// a call for each eight costs as much as the gathers. Where both taps' texel
// columns of the eight lie among the eight texels from the first column's
// first (a sprite drawn larger by more than 8/7), both taps of a row come
// from one load. Answers the first column not gathered.
__attribute__((target("avx2"))) std::int32_t gatherEights(DrawContext::LinearRows& c, const std::uint8_t* rowA,
                                                          const std::uint8_t* rowB, std::int32_t width,
                                                          std::int32_t col, std::int32_t end) {
  // The cache's columns, taps and reused span, read once: for the compiler
  // the taps' stores might change them.
  const std::int32_t* const xaAt = c.xa.data();
  const std::int32_t* const xbAt = c.xb.data();
  std::uint32_t* const band[4] = {c.band[0], c.band[1], c.band[2], c.band[3]};
  const std::int32_t reusedFrom = c.reusedFrom, reusedTo = c.reusedTo;
  for (; col + 8 <= end; col += 8) {
    const std::int32_t* xa = xaAt + col;
    const std::int32_t* xb = xbAt + col;
    const bool firstRow = col < reusedFrom || col + 8 > reusedTo;
    const std::int32_t x0 = xa[0];
    const __m256i base = _mm256_set1_epi32(x0);
    const __m256i first = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(xa)), base);
    const __m256i second = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(xb)), base);
    // Unsigned, as gatherEight compares: a column before the first fails.
    const __m256i either = _mm256_or_si256(first, second);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(either, _mm256_set1_epi32(7)), either)) == -1) {
      const std::int32_t left = width - x0;
      if (firstRow) gatherPairOfRow(rowA, x0, left, first, second, band[0] + col, band[1] + col);
      gatherPairOfRow(rowB, x0, left, first, second, band[2] + col, band[3] + col);
      continue;
    }
    if (!((!firstRow ||
           (gatherEight(rowA, width, xa, band[0] + col) && gatherEight(rowA, width, xb, band[1] + col))) &&
          gatherEight(rowB, width, xa, band[2] + col) && gatherEight(rowB, width, xb, band[3] + col)))
      break;
  }
  return col;
}
// Whether every tap's texel under the `run` columns of the band from x has
// alpha 0, sixteen columns of the four taps at a time: each load is one of
// gatherSixteen's stores.
__attribute__((QEL_GPU_WIDEST_TARGET)) bool bandAlphaClearSixteen(const DrawContext::LinearRows& c, std::int32_t x,
                                                                  std::uint32_t run) {
  __m512i bits = _mm512_setzero_si512();
  for (std::uint32_t j = 0; j < (run + 15) / 16; ++j)
    for (int k = 0; k < 4; ++k)
      bits = _mm512_or_si512(bits, _mm512_loadu_si512(c.taps(k, static_cast<std::size_t>(x) + 16 * j)));
  return _mm512_test_epi32_mask(bits, _mm512_set1_epi32(static_cast<int>(0xFF000000u))) == 0;
}
#undef QEL_GPU_WIDEST_TARGET
// bandAlphaClearSixteen's eight-column form, each load one of gatherEight's
// stores where the group starts where the gather did.
__attribute__((target("avx2"))) bool bandAlphaClearEight(const DrawContext::LinearRows& c, std::int32_t x,
                                                         std::uint32_t run) {
  __m256i bits = _mm256_setzero_si256();
  for (std::uint32_t j = 0; j < (run + 7) / 8; ++j)
    for (int k = 0; k < 4; ++k)
      bits = _mm256_or_si256(bits, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                       c.taps(k, static_cast<std::size_t>(x) + 8 * j))));
  return _mm256_testz_si256(bits, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}
// Whether the alpha of every word of a point-sampled group's `run` is 0,
// eight words at a time: each load one of gatherEight's stores where the
// group starts where the gather did (where four-word loads of the second
// half of a store would wait for it to complete).
__attribute__((target("avx2"))) bool wordsAlphaClearEight(const std::uint32_t* words, std::uint32_t run) {
  __m256i bits = _mm256_setzero_si256();
  for (std::uint32_t j = 0; j < (run + 7) / 8; ++j)
    bits = _mm256_or_si256(bits, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + 8 * j)));
  return _mm256_testz_si256(bits, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}
// The wide store, sixteen lanes at a time where the processor has them
// and the device allows them, and the lanes of its steps.
struct WideStore {
  SpriteStoreFn run;
  std::uint32_t step;
};
// atLeastZero: the draw's values are never below +0 (rowsAtLeastZero).
WideStore spriteStoreWideOf(const DrawContext& dc, bool atLeastZero) {
  if (dc.state->widestVectors && haveWidestVectors()) return {spriteStoreOf<SixteenLanes>(dc, atLeastZero), 16};
  return {spriteStoreOf<EightLanes>(dc, atLeastZero), 8};
}
// The copy form's group, sixteen lanes at a time where the processor has
// them and the device allows them.
void copyGroupWide(const DrawContext& dc, const CopyRowsArgs& a, std::uint8_t* row, bool mayBeSame) {
  if (dc.state->widestVectors && haveWidestVectors()) {
    copyGroupSixteen(dc, a, row, mayBeSame);
  } else {
    copyGroupEight(dc, a, row, mayBeSame);
  }
}
// The draw's values of the copy form's groups on a row whose second texel
// row has the weight `rowWeight`, the group's values left for the caller.
CopyRowsArgs copyRowArgsOf(DrawContext& dc, float rowWeight) {
  const DrawContext::Sprite& sp = dc.sprite;
  return {&dc.linearRows,
          0,
          rowWeight,
          ~0u,
          sp.killTests > 0,
          dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater,
          sp.killBySub ? -sp.killConst[0] : sp.killConst[0],
          static_cast<std::int32_t>(dc.alphaRef),
          sp.flatLiveFrom,
          nullptr,
          false,
          nullptr,
          nullptr,
          N,
          dc.linearRows.flatIn.data(),
          &dc.linearRows.flatMarkedIn,
          dc.linearRows.opaqueTried.data(),
          dc.linearRows.opaqueIn.data(),
          dc.linearRows.opaqueSpread.data()};
}
// Whether a copy-form group may take an earlier row's flat marks
// (copyGroupLanes).
bool copyMayBeSame(const DrawContext& dc, float rowWeight) {
  return dc.sprite.flatLiveFrom >= 0 && rowWeight >= 0.0f && rowWeight <= 1.0f;
}
// The copy form's groups of a row run from column lo to hi on row y, the
// band of taps gathered for all of them and every group's mask its run's,
// with the draw's and the row's values put in every lane once for the run.
template <unsigned W>
__attribute__((target("avx2"), always_inline)) inline void copyRunLanes(DrawContext& dc, std::int32_t y, std::int32_t lo, std::int32_t hi, float rowWeight) {
  CopyRowsArgs a = copyRowArgsOf(dc, rowWeight);
  CopySplats<W> z = copySplatsOf<W>(a);
  const bool mayBeSame = copyMayBeSame(dc, rowWeight);
  // The first column from lo on whose weight lies outside [0, 1] is past
  // hi: so is it from any column of the run on, past every whole group.
  const bool inside = dc.linearRows.outsideFrom[static_cast<std::size_t>(lo)] > hi;
  std::uint8_t* const row = dc.target->row(static_cast<std::uint32_t>(y));
  for (std::int32_t x = lo; x <= hi; x += static_cast<std::int32_t>(N)) {
    const std::uint32_t run = static_cast<std::uint32_t>(std::min<std::int32_t>(static_cast<std::int32_t>(N), hi - x + 1));
    a.x = x;
    a.run = run;
    if (run != N) {
      a.mask = (1u << run) - 1u;
      z.maskV = z.runMaskV = splatOf<typename Lanes<W>::U>(a.mask);
    }
    copyGroupLanes<W>(dc, a, z, row, mayBeSame, inside);
  }
}
// copyRunLanes for R rows from y on that read the band's pair of texel
// rows, row r with the weight weights[r] and over a clear still to be done
// where fresh[r]: a group that each row takes as a whole group of opaque
// texels (copyGroupLanes) is drawn on every row at once, any other by row
// in turn.
template <unsigned W, unsigned R>
__attribute__((target("avx2"), always_inline)) inline void copyRowsRunLanes(DrawContext& dc, std::int32_t y,
                                                                           std::int32_t lo, std::int32_t hi,
                                                                           const float* weights, const bool* fresh) {
  const DrawContext::LinearRows& c = dc.linearRows;
  CopyRowsArgs a[R];
  CopySplats<W> z[R];
  bool mayBeSame[R];
  std::uint8_t* row[R];
  bool together = dc.sprite.flatLiveFrom <= 255;
  for (unsigned r = 0; r < R; ++r) {
    a[r] = copyRowArgsOf(dc, weights[r]);
    z[r] = copySplatsOf<W>(a[r]);
    mayBeSame[r] = copyMayBeSame(dc, weights[r]);
    together &= mayBeSame[r];
    row[r] = dc.target->row(static_cast<std::uint32_t>(y) + r);
  }
  const bool inside = c.outsideFrom[static_cast<std::size_t>(lo)] > hi;
  for (std::int32_t x = lo; x <= hi; x += static_cast<std::int32_t>(N)) {
    const std::uint32_t run =
        static_cast<std::uint32_t>(std::min<std::int32_t>(static_cast<std::int32_t>(N), hi - x + 1));
    for (unsigned r = 0; r < R; ++r) {
      a[r].x = x;
      a[r].run = run;
    }
    if (together && run == N && !flatRun(c, x, run) &&
        (inside || c.outsideFrom[static_cast<std::size_t>(x)] >= x + static_cast<std::int32_t>(N)) &&
        opaqueGroupOf<W>(a[0])) {
      std::uint32_t* target[R];
      for (unsigned r = 0; r < R; ++r)
        target[r] = reinterpret_cast<std::uint32_t*>(row[r] + static_cast<std::size_t>(x) * 4u);
      copyOpaqueRowsLanes<W, R>(a[0], z, target);
      continue;
    }
    for (unsigned r = 0; r < R; ++r) {
      if (run != N) {
        a[r].mask = (1u << run) - 1u;
        z[r].maskV = z[r].runMaskV = splatOf<typename Lanes<W>::U>(a[r].mask);
      }
      dc.freshRow = fresh[r];
      copyGroupLanes<W>(dc, a[r], z[r], row[r], mayBeSame[r], inside);
    }
  }
}
__attribute__((target("avx2"))) void copyRunEight(DrawContext& dc, std::int32_t y, std::int32_t lo, std::int32_t hi,
                                                  float rowWeight) {
  copyRunLanes<8>(dc, y, lo, hi, rowWeight);
}
__attribute__((target("avx512f,avx512dq,avx512bw,avx512vl"))) void copyRunSixteen(DrawContext& dc, std::int32_t y,
                                                                                std::int32_t lo, std::int32_t hi,
                                                                                float rowWeight) {
  copyRunLanes<16>(dc, y, lo, hi, rowWeight);
}
void copyRunWide(DrawContext& dc, std::int32_t y, std::int32_t lo, std::int32_t hi, float rowWeight) {
  if (dc.state->widestVectors && haveWidestVectors()) {
    copyRunSixteen(dc, y, lo, hi, rowWeight);
  } else {
    copyRunEight(dc, y, lo, hi, rowWeight);
  }
}
// copyRowsRunLanes for `rows` rows (2 to kCopyRowsAtOnce), sixteen lanes at
// a time where the processor has them and the device allows them.
template <unsigned R>
__attribute__((target("avx2"))) void copyRowsRunEight(DrawContext& dc, std::int32_t y, std::int32_t lo,
                                                      std::int32_t hi, const float* weights, const bool* fresh) {
  copyRowsRunLanes<8, R>(dc, y, lo, hi, weights, fresh);
}
template <unsigned R>
__attribute__((target("avx512f,avx512dq,avx512bw,avx512vl"))) void copyRowsRunSixteen(DrawContext& dc, std::int32_t y,
                                                                                    std::int32_t lo, std::int32_t hi,
                                                                                    const float* weights,
                                                                                    const bool* fresh) {
  copyRowsRunLanes<16, R>(dc, y, lo, hi, weights, fresh);
}
template <unsigned... R>
void copyRowsRunOf(DrawContext& dc, std::int32_t y, std::int32_t lo, std::int32_t hi, const float* weights,
                   const bool* fresh, std::uint32_t rows, std::integer_sequence<unsigned, R...>) {
  const bool sixteens = dc.state->widestVectors && haveWidestVectors();
  ((rows == R + 2 ? (sixteens ? copyRowsRunSixteen<R + 2>(dc, y, lo, hi, weights, fresh)
                              : copyRowsRunEight<R + 2>(dc, y, lo, hi, weights, fresh))
                  : void()),
   ...);
}
void copyRowsRunWide(DrawContext& dc, std::int32_t y, std::int32_t lo, std::int32_t hi, const float* weights,
                     const bool* fresh, std::uint32_t rows) {
  copyRowsRunOf(dc, y, lo, hi, weights, fresh, rows, std::make_integer_sequence<unsigned, kCopyRowsAtOnce - 1>{});
}
#undef QEL_GPU_WIDE

#endif

// Whether a lane of `mask` survives the discard and the alpha test when the
// group's texels all have alpha 0, so that the sampled alpha is +0 in every
// lane: the shader arithmetic of shadeSprite on that alpha alone. Where a
// discard tests another channel the answer is yes, the group taking the
// whole loop.
bool clearGroupLives(const DrawContext& dc, std::uint32_t mask) {
  const DrawContext::Sprite& sp = dc.sprite;
  // An identity primitive's answer is the bytes form's for alpha byte 0.
  if (sp.identityMad && sp.byteLiveFrom >= 0) return mask != 0 && sp.byteLiveFrom == 0;
  for (int e = 0; e < sp.killTests; ++e)
    if (sp.killChannel[e] != 3) return true;
  const bool alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
  const std::int32_t ref = static_cast<std::int32_t>(dc.alphaRef);
  const QelGpuV4i refV = {ref, ref, ref, ref};
  const QelGpuV4u maskV = {mask, mask, mask, mask};
  const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
  const QelGpuV4 fzero = qelGpuSplat(0.0f);
  const QelGpuV4* mod = qelGpuVecs(sp.mod[3]);
  const QelGpuV4* add = qelGpuVecs(sp.add[3]);
  QelGpuV4u any = {0, 0, 0, 0};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const QelGpuV4 a = sp.identityMad ? fzero : fzero * mod[j] + add[j];
    QelGpuV4i killed = {0, 0, 0, 0};
    for (int e = 0; e < sp.killTests; ++e)
      killed |= a + qelGpuSplat(sp.killBySub ? -sp.killConst[e] : sp.killConst[e]) < fzero;
    QelGpuV4u alive = reinterpret_cast<QelGpuV4u>((maskV & (laneBit0 << (4 * j))) != 0) &
                      ~reinterpret_cast<QelGpuV4u>(killed);
    if (alphaTest)
      alive &= reinterpret_cast<QelGpuV4u>(
          __builtin_convertvector(qelGpuSat(a) * qelGpuSplat(255.0f) + qelGpuSplat(0.5f), QelGpuV4i) > refV);
    any |= alive;
  }
  return (any[0] | any[1] | any[2] | any[3]) != 0;
}

// Whether every lane of a group's sampled alpha is +0.
inline bool clearLanes(const float* alpha) {
  QelGpuV4u bits = {0, 0, 0, 0};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) bits |= reinterpret_cast<const QelGpuV4u*>(alpha)[j];
  return (bits[0] | bits[1] | bits[2] | bits[3]) == 0;
}

// Samples a rows-path group; false, sampling nothing, when no lane of
// `mask` can be drawn because the texels under the group are all clear
// (an empty stretch of a layer). With `sums`, the wide store takes the sums
// from the band cache: only the caches are brought up to date.
bool spriteLinearRows(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::uint32_t mask,
                      std::uint32_t run, float (*tex)[N], RowSums* sums) {
  const DrawContext::LinearRows& c = dc.linearRows;
  const float rowWeight = prepareLinearRows(dc, coords, x, run);
  // Texel alpha 0 gives +0 whatever the weights. Only the run's columns
  // are asked: the band's columns past it hold texels of no pixel drawn.
  bool clear;
#if defined(__x86_64__)
  if (wide(dc) && dc.state->widestVectors && haveWidestVectors()) {
    clear = bandAlphaClearSixteen(c, x, run);
  } else if (wide(dc)) {
    clear = bandAlphaClearEight(c, x, run);
  } else
#endif
  {
    QelGpuV4u bits = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (std::uint32_t j = 0; j < (run + 3) / 4; ++j) {
        QelGpuV4u t;
        std::memcpy(&t, c.taps(k, static_cast<std::size_t>(x) + 4 * j), 16);
        bits |= t;
      }
    clear = ((bits[0] | bits[1] | bits[2] | bits[3]) >> 24) == 0;
  }
  if (clear && !clearGroupLives(dc, mask)) return false;
#if defined(__x86_64__)
  if (sums != nullptr) {
    *sums = RowSums{&c, x, rowWeight};
    return true;
  }
  if (wide(dc)) {
    linearRowsWide(c, x, rowWeight, run, tex);
    return true;
  }
#endif
  const QelGpuV4 one = qelGpuSplat(1.0f);
  const QelGpuV4 fy = qelGpuSplat(rowWeight), gy = one - fy;
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const std::size_t at = static_cast<std::size_t>(x) + 4 * j;
    QelGpuV4 fx;
    std::memcpy(&fx, &c.ax[at], 16);
    const QelGpuV4 gx = one - fx;
    const QelGpuV4 w0 = gx * gy, w1 = fx * gy, w2 = gx * fy, w3 = fx * fy;
    auto load = [&](int k, int ch) { return bandChannel(c, k, ch, at); };
    for (int ch = 0; ch < 4; ++ch)
      qelGpuVecs(tex[ch])[j] = bilinear(w0, load(0, ch), w1, load(1, ch), w2, load(2, ch), w3, load(3, ch));
  }
  return true;
}

// The texels of a group of `run` lanes when they are one texture row's
// bytes, lane i reading the texel after lane i - 1's, each with weight 1:
// a layer composited 1:1. Null otherwise.
const std::uint8_t* alignedTexels(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::uint32_t run) {
  const DrawContext::Sprite& sp = dc.sprite;
  // Only a step of one texel a pixel can qualify; the tests below are exact.
  if (std::fabs(coords.uStep * static_cast<float>(sp.width) - 1.0f) > 1e-3f) return nullptr;
  if (sp.magFilter == QelGpuFilter::Linear) {
    linearColumns(dc, coords, x, x + static_cast<std::int32_t>(N));
    const DrawContext::LinearRows& c = dc.linearRows;
    const DrawContext::LinearRows::Row ay = linearRow(dc, coords);
    if (ay.frac != 0.0f || c.alignedRun[static_cast<std::size_t>(x)] < static_cast<std::int32_t>(run)) return nullptr;
    return sp.texels + (static_cast<std::size_t>(ay.first) * static_cast<std::size_t>(sp.width) +
                        static_cast<std::size_t>(c.xa[static_cast<std::size_t>(x)])) * 4u;
  }
  // Point sampling: the indices spritePoint takes, lane i below the run
  // reading texel xi[0] + i.
  pointColumns(dc, coords, x, x + static_cast<std::int32_t>(N), true);
  const DrawContext::PointRows& c = dc.pointRows;
  if (c.alignedRun[static_cast<std::size_t>(x)] < static_cast<std::int32_t>(run)) return nullptr;
  return sp.texels + (static_cast<std::size_t>(pointRow(dc, coords)) * static_cast<std::size_t>(sp.width) +
                      static_cast<std::size_t>(c.xi[static_cast<std::size_t>(x)])) * 4u;
}

// The texels of an aligned group as the samplers give them, t / 255 by
// channel; lanes past the run read texel 0.
void alignedWords(const std::uint8_t* texels, std::uint32_t run, std::uint32_t* t) {
  std::memcpy(t, texels, run * 4u);
  std::memset(t + run, 0, (N - run) * 4u);
}
void alignedRow(const std::uint8_t* texels, std::uint32_t run, float (*tex)[N]) {
  alignas(64) std::uint32_t t[N];
  alignedWords(texels, run, t);
  texelValues(t, tex);
}

// Eight 16-bit lanes: two channels of four pixels, each product of two
// bytes exact in its lane.
typedef std::uint16_t QelGpuV8h __attribute__((vector_size(16), may_alias));
typedef std::int16_t QelGpuV8hs __attribute__((vector_size(16), may_alias));

// What shadeNear gives the bytes loop and learns from it: the taps' words,
// the bound of the sampled values' distance from the dominant tap's, and
// the lanes whose bytes may differ from the float stages'.
struct NearLanes {
  // By texel row, first and second, the words of the texel columns from
  // one before the first lane's dominant one: lane i's dominant tap is
  // word i + 1, and its other tap word i (where the bit of lane i in
  // `before` is set) or word i + 2.
  const std::uint32_t* rows[2];
  std::uint32_t before;
  // 65280 (256 times 255) times the weights off the dominant tap, rounded
  // up: by lane its column's (bx in shadeNear, in both halves of each
  // word), and the row's (by).
  const std::uint32_t* columnSpread;
  std::uint32_t rowSpread;
  std::uint32_t unsure;  // by lane, as `mask` gives lanes
};

// Whether the sign bit of any 32-bit lane of v is set: the halves folded
// down to one pair of 64-bit words.
typedef std::uint64_t QelGpuV2q __attribute__((vector_size(16), may_alias));
typedef std::uint64_t QelGpuV4q __attribute__((vector_size(32), may_alias));
typedef std::uint64_t QelGpuV8q __attribute__((vector_size(64), may_alias));
inline bool anySignOf(QelGpuV2q g) { return ((g[0] | g[1]) & 0x8000000080000000u) != 0; }
inline bool anySignOf(QelGpuV4i v) { return anySignOf(reinterpret_cast<QelGpuV2q>(v)); }
__attribute__((always_inline)) inline bool anySignOf(QelGpuV8i v) {
  const QelGpuV4q q = reinterpret_cast<QelGpuV4q>(v);
  return anySignOf(QelGpuV2q(__builtin_shufflevector(q, q, 0, 1) | __builtin_shufflevector(q, q, 2, 3)));
}
__attribute__((always_inline)) inline bool anySignOf(QelGpuV16i v) {
  const QelGpuV8q q = reinterpret_cast<QelGpuV8q>(v);
  const QelGpuV4q h = __builtin_shufflevector(q, q, 0, 1, 2, 3) | __builtin_shufflevector(q, q, 4, 5, 6, 7);
  return anySignOf(QelGpuV2q(__builtin_shufflevector(h, h, 0, 1) | __builtin_shufflevector(h, h, 2, 3)));
}

// shadeBytes's loop over a group, W pixels to a vector of U (W 32-bit
// lanes), I (the same, signed), H (2 W 16-bit lanes) and S (the same,
// signed); answers whether a lane survived. With `near`, the texels are
// the dominant taps of a near-1:1 linear group, and each lane whose bytes
// are not certain to be the float stages' is marked in near->unsure
// instead of being counted as drawn (see shadeNear for the bounds).
template <class U, class I, class H, class S, unsigned W, bool kAllLive = false>
__attribute__((always_inline)) inline bool bytesLoop(const DrawContext::Sprite& sp, const std::uint32_t* src,
                                                     const std::uint32_t* old, std::uint32_t mask, std::uint32_t* out,
                                                     NearLanes* near = nullptr) {
  typedef std::uint8_t B __attribute__((vector_size(sizeof(U)), may_alias));
  U maskV, laneBit0, pairs, opaque, lowByte;
  I fromV;
  for (unsigned i = 0; i < W; ++i) {
    maskV[i] = mask;
    laneBit0[i] = 1u << i;
    pairs[i] = 0x00FF00FFu;
    opaque[i] = 0x00FF0000u;
    lowByte[i] = 0xFFu;
    fromV[i] = sp.byteLiveFrom;
  }
  const bool oneAlpha = sp.factors.srcAlpha == QelGpuBlend::One;
  const bool keepAlpha = sp.factors.dstAlpha == QelGpuBlend::Zero;
  U any = pairs & 0u, unsureBits = pairs & 0u;
  // The near form's values, held apart from what the loop stores.
  const std::uint32_t* nearRows[2] = {near != nullptr ? near->rows[0] : nullptr, near != nullptr ? near->rows[1] : nullptr};
  const std::uint32_t nearBefore = near != nullptr ? near->before : 0u;
  const U beforeV = (pairs & 0u) + nearBefore;
  const std::uint16_t rowSpreadOf = static_cast<std::uint16_t>(near != nullptr ? near->rowSpread : 0u);
  const H rowSpread = reinterpret_cast<H>(pairs & 0u) + rowSpreadOf;
  const I liveGapV = reinterpret_cast<I>(pairs & 0u) + sp.nearLiveGap, deadGapV = reinterpret_cast<I>(pairs & 0u) + sp.nearDeadGap;
  const U targetOpaque = (pairs & 0u) + sp.targetOpaque;
  // `away` below is at most ((255 sx + 255 sy) >> 8) + 1 for integers sx +
  // sy <= 65280 (bx + by) + 2, which shadeNear keeps under 65.28 + 2: at
  // most 67, so a gap of 67 or more never doubts: the byte below the kept
  // ones is then not weighed (the discard 1/256 above alpha 0 leaves the
  // byte 0 a gap of 253).
  const bool deadEdge = sp.nearDeadGap < 67;
  for (std::uint32_t j = 0; j < N / W; ++j) {
    U s, o;
    std::memcpy(&s, src + W * j, sizeof s);
    std::memcpy(&o, old + W * j, sizeof o);
    o |= targetOpaque;
    const U a = s >> 24;
    const U alive = kAllLive ? ~(pairs & 0u)
                             : reinterpret_cast<U>((maskV & (laneBit0 << (W * j))) != 0) &
                                   reinterpret_cast<U>(reinterpret_cast<I>(a) >= fromV);
    U unsure = pairs & 0u, across = pairs & 0u, down = pairs & 0u;
    H columnSpread = reinterpret_cast<H>(pairs & 0u);
    if (near != nullptr) {
      // The lanes whose alpha byte is at the live test's edge, by signs as
      // the blend's doubt below: d | -d is negative unless d is 0. Where
      // none is, and none is kept, the step keeps the target's pixels and
      // has nothing to doubt.
      const I atEdge = reinterpret_cast<I>(a) - fromV, belowEdge = atEdge + 1;
      const I live = ~(atEdge | -atEdge), dead = deadEdge ? ~(belowEdge | -belowEdge) : live & 0;
      const bool edge = anySignOf(live | dead);
      if (!edge && !anySignOf(reinterpret_cast<I>(alive))) {
        std::memcpy(out + W * j, &o, sizeof o);
        continue;
      }
      // Each channel's byte distances between the lane's taps, across (the
      // larger of the two rows') and down (the dominant column's), and the
      // live test's doubt: only the alpha bytes next to its edge can be
      // near it.
      std::memcpy(&columnSpread, near->columnSpread + W * j, sizeof columnSpread);
      // A layer a hair off 1:1 has the other tap on the same side in every
      // lane but where it crosses the texel centres: one load a row then.
      const std::uint32_t lanes = (1u << W) - 1u, beforeHere = (nearBefore >> (W * j)) & lanes;
      B t[4];
      for (int r = 0; r < 2; ++r) {
        U mid, other;
        std::memcpy(&mid, nearRows[r] + W * j + 1, sizeof mid);
        if (beforeHere == 0) {
          std::memcpy(&other, nearRows[r] + W * j + 2, sizeof other);
        } else if (beforeHere == lanes) {
          std::memcpy(&other, nearRows[r] + W * j, sizeof other);
        } else {
          const U before = reinterpret_cast<U>(((laneBit0 << (W * j)) & beforeV) != 0);
          U left, right;
          std::memcpy(&left, nearRows[r] + W * j, sizeof left);
          std::memcpy(&right, nearRows[r] + W * j + 2, sizeof right);
          other = (left & before) | (right & ~before);
        }
        t[2 * r] = reinterpret_cast<B>(mid);
        t[2 * r + 1] = reinterpret_cast<B>(other);
      }
      auto distance = [](B p, B q) { return (p > q ? p : q) - (p < q ? p : q); };
      const B across0 = distance(t[0], t[1]), across1 = distance(t[2], t[3]);
      across = reinterpret_cast<U>(across0 > across1 ? across0 : across1);
      down = reinterpret_cast<U>(distance(t[0], t[2]));
      // A gap less than `away` leaves gap - away negative. Most steps have
      // no alpha byte at an edge and skip it.
      if (edge) {
        const I away = reinterpret_cast<I>(
            (reinterpret_cast<U>(reinterpret_cast<H>(across >> 24) * columnSpread + reinterpret_cast<H>(down >> 24) * rowSpread) >> 8) +
            1u);
        unsure = reinterpret_cast<U>(((live & (liveGapV - away)) | (dead & (deadGapV - away))) >> 31);
      }
    }
    U argb = s;
    if (sp.store != DrawContext::SpriteStore::Replace) {
      const U a2 = a | (a << 16), inv2 = pairs - a2;
      U ag = (s >> 8) & pairs;
      if (oneAlpha) ag = (ag & lowByte) | opaque;
      const H wa = reinterpret_cast<H>(a2), wi = reinterpret_cast<H>(inv2);
      const H prb = reinterpret_cast<H>(s & pairs) * wa + reinterpret_cast<H>(o & pairs) * wi;
      const H phi = reinterpret_cast<H>(ag) * wa + reinterpret_cast<H>((o >> 8) & pairs) * wi;
      // x / 255 rounded to nearest, for x up to 255 * 255.
      H rb = prb + 128;
      rb = (rb + (rb >> 8)) >> 8;
      H hi = phi + 128;
      hi = (hi + (hi >> 8)) >> 8;
      argb = (reinterpret_cast<U>(hi) << 8) | reinterpret_cast<U>(rb);
      if (keepAlpha) argb = (argb & (pairs | (lowByte << 8))) | (a << 24);
      if (near != nullptr) {
        // The blend's doubt: P - 255 q is m, and the byte is certain when
        // 2 |m| + K <= 255, K bounding 510 times the value's move plus the
        // float stages' rounding (the source channel's distances, or none
        // for a source alpha of One, plus the alpha's, each by its weight's
        // spread). 2 m lies in [-254, 254] and K in [1, 268], so a lane
        // doubts where 255 - K - 2 m or 255 - K + 2 m is negative: the top
        // bit of its 16-bit lane, found without comparing (the compiler
        // makes comparisons of sixty-four bytes of 16-bit lanes one by one).
        auto ofAlpha = [](U d) { return (d >> 24) | (d >> 24 << 16); };
        auto ofAg = [&](U d) { return oneAlpha ? (d >> 8) & lowByte : (d >> 8) & pairs; };
        const U signs = (pairs & 0u) + 0x80008000u;
        auto doubt = [&](H p, H q, U dAcross, U dDown) {
          const S m2 = reinterpret_cast<S>((p - q * 255) << 1);
          const H x = reinterpret_cast<H>(dAcross) * columnSpread + reinterpret_cast<H>(dDown) * rowSpread;
          const S room = reinterpret_cast<S>(255 - ((x + 193) >> 7));
          return reinterpret_cast<U>((room - m2) | (room + m2)) & signs;
        };
        const U aAcross = ofAlpha(across), aDown = ofAlpha(down);
        // Alpha kept is the texel's byte, which no weight this small moves.
        const U agDoubt = doubt(phi, hi, ofAg(across) + aAcross, ofAg(down) + aDown) &
                          ((pairs & 0u) + (keepAlpha ? 0xFFFFu : ~0u));
        unsure |= reinterpret_cast<U>(
            ((doubt(prb, rb, (across & pairs) + aAcross, (down & pairs) + aDown) | agDoubt) & alive) != 0);
      }
    }
    if (near != nullptr) {
      unsureBits |= unsure & maskV & (laneBit0 << (W * j));
      any |= alive & ~unsure;
    } else {
      any |= alive;
    }
    const U res = (argb & alive) | (o & ~alive);
    std::memcpy(out + W * j, &res, sizeof res);
  }
  std::uint32_t bits = 0, unsureLanes = 0;
  for (unsigned i = 0; i < W; ++i) {
    bits |= any[i];
    unsureLanes |= unsureBits[i];
  }
  if (near != nullptr) near->unsure = unsureLanes;
  return bits != 0;
}

#if defined(__x86_64__)
typedef std::uint16_t QelGpuV16h __attribute__((vector_size(32), may_alias));
typedef std::int16_t QelGpuV16hs __attribute__((vector_size(32), may_alias));
__attribute__((target("avx2"))) bool bytesLoopWide(const DrawContext::Sprite& sp, const std::uint32_t* src,
                                                    const std::uint32_t* old, std::uint32_t mask, std::uint32_t* out) {
  return bytesLoop<QelGpuV8u, QelGpuV8i, QelGpuV16h, QelGpuV16hs, 8>(sp, src, old, mask, out);
}
// The same for a whole group every lane of which may be taken as drawn: a
// draw that keeps every texel, or one that blends without keeping alpha
// and drops only texels of alpha 0, whose blend gives the target's pixel
// itself (s 0 + d 255 over 255, in every channel and the alpha's alike).
__attribute__((target("avx2"))) bool bytesLoopAllLiveWide(const DrawContext::Sprite& sp, const std::uint32_t* src,
                                                           const std::uint32_t* old, std::uint32_t* out) {
  return bytesLoop<QelGpuV8u, QelGpuV8i, QelGpuV16h, QelGpuV16hs, 8, true>(sp, src, old, ~0u, out);
}
// Eight words from p, and the bytes' distances of two sets of them.
__attribute__((target("avx2"), always_inline)) inline __m256i loadEight(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"), always_inline)) inline __m256i byteDistances(__m256i p, __m256i q) {
  return _mm256_or_si256(_mm256_subs_epu8(p, q), _mm256_subs_epu8(q, p));
}
// p / 255 rounded to nearest in each 16-bit lane, p up to 255 * 255
// (half128: 128 in every lane, by257: 257): with r = p + 128,
// (r + (r >> 8)) >> 8, which is the high half of r * 257.
__attribute__((target("avx2"), always_inline)) inline __m256i nearDivide(__m256i p, __m256i half128, __m256i by257) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(p, half128), by257);
}
// The sum whose top bit marks a 16-bit lane's doubt, 256 |m| + X + 193
// for m = p - 255 q (xBase: X + 193). 256 m lies within the 16-bit range
// (|m| <= 127) and is 256 (p + q) modulo 2^16, as 256 * 255 q is
// 2^16 q - 256 q.
__attribute__((target("avx2"), always_inline)) inline __m256i nearDoubt(__m256i p, __m256i q, __m256i xBase) {
  const __m256i m256 = _mm256_slli_epi16(_mm256_add_epi16(p, q), 8);
  return _mm256_adds_epu16(_mm256_abs_epi16(m256), xBase);
}
// A byte shuffle within each pixel of eight: `bytes` gives the byte each of
// the pixel's four takes (0x80 for none), the lowest first.
constexpr std::array<std::uint32_t, 8> pixelShuffle(std::uint32_t bytes) {
  std::array<std::uint32_t, 8> words{};
  for (std::uint32_t k = 0; k < 8; ++k)
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t b = (bytes >> (8 * i)) & 0xFFu;
      words[k] |= (b >= 0x80u ? 0x80u : b + 4 * (k % 4)) << (8 * i);
    }
  return words;
}
// The near loop's constants, read from memory: where they are made in
// registers, register pressure has the compiler make them again in every
// step that blends.
struct alignas(32) NearConstants {
  std::array<std::uint32_t, 8> pairs, half128, doubtBase, opaqueHigh, alphaBoth, greenAlpha, greenOnly, upperBoth,
      upperLow, by257, lowHalves, ones, colourBytes;
};
constexpr std::array<std::uint32_t, 8> splatWords(std::uint32_t w) { return {w, w, w, w, w, w, w, w}; }
alignas(32) constexpr NearConstants kNearConstants = {
    splatWords(0x00FF00FFu), splatWords(0x00800080u), splatWords(0x00C100C1u), splatWords(0x00FF0000u),
    // The alpha byte to both halves; the green byte with the alpha above it,
    // or alone.
    pixelShuffle(0x80038003u), pixelShuffle(0x80038001u), pixelShuffle(0x80808001u),
    // A pixel's upper 16-bit lane to both of its lanes, or to the lower
    // alone.
    pixelShuffle(0x03020302u), pixelShuffle(0x80800302u), splatWords(0x01010101u),
    splatWords(0x0000FFFFu), splatWords(1u), splatWords(0x00FFFFFFu)};
__attribute__((target("avx2"), always_inline)) inline __m256i nearConstant(const std::array<std::uint32_t, 8>& words) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(words.data()));
}
// bytesLoop's near form eight lanes at a time for a blend of the factors,
// its tests made as lane masks and the blend's flags fixed for the loop:
// the same blend, the same bounds and the same lanes left unsure (the
// names are bytesLoop's). The blend's doubt is found without forming the
// room. With K = (X + 193) >> 7, a lane doubts where 255 - K - |2 m| is
// negative, that is where |2 m| + floor((X + 193) / 128) >= 256, or
// floor((256 |m| + X + 193) / 128) >= 256: where 256 |m| + X + 193 >=
// 32768, the top bit of the 16-bit sum. |m| <= 127 (q is p / 255 rounded
// to nearest) and X <= 510 (sx + sy) <= 34170 (shadeNear keeps bx + by
// under 1e-3), so the sum can pass 65535; the adds saturate, and a sum
// that saturates keeps its top bit, as its doubt.
template <bool OneAlpha, bool KeepAlpha, bool DeadEdge>
__attribute__((target("avx2"), always_inline)) inline bool nearLoopEight(const DrawContext::Sprite& sp,
                                                                         const std::uint32_t* src,
                                                                         const std::uint32_t* old, std::uint32_t mask,
                                                                         std::uint32_t* out, NearLanes& near) {
  // Through an opaque copy of the address, so that the compiler reads them
  // rather than making them.
  const NearConstants* k = &kNearConstants;
  asm("" : "+r"(k));
  const __m256i pairs = nearConstant(k->pairs), laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m256i fromV = _mm256_set1_epi32(sp.byteLiveFrom), belowV = _mm256_set1_epi32(sp.byteLiveFrom - 1);
  const __m256i targetOpaque = _mm256_set1_epi32(static_cast<int>(sp.targetOpaque));
  const __m256i rowSpread = _mm256_set1_epi16(static_cast<short>(near.rowSpread << 8));
  const __m256i liveGapV = _mm256_set1_epi32(sp.nearLiveGap), deadGapV = _mm256_set1_epi32(sp.nearDeadGap);
  const __m256i one = nearConstant(k->ones);
  // Bytes to 16-bit lanes within each pixel: the alpha byte to both halves,
  // the green byte with the alpha above it (or nothing for One).
  const __m256i alphaBoth = nearConstant(k->alphaBoth);
  const __m256i greenAlpha = nearConstant(OneAlpha ? k->greenOnly : k->greenAlpha);
  const __m256i opaqueHigh = nearConstant(k->opaqueHigh);
  const __m256i half128 = nearConstant(k->half128), doubtBase = nearConstant(k->doubtBase);
  const __m256i upperBoth = nearConstant(k->upperBoth);
  const __m256i alphaAgain = nearConstant(OneAlpha ? k->upperLow : k->upperBoth);
  const __m256i kept = KeepAlpha ? nearConstant(k->lowHalves) : _mm256_set1_epi32(-1);
  const __m256i by257 = nearConstant(k->by257);
  const std::uint32_t* rows[2] = {near.rows[0], near.rows[1]};
  std::uint32_t anyBits = 0, unsureLanes = 0;
#pragma GCC unroll 4
  for (std::uint32_t j = 0; j < N / 8; ++j) {
    const __m256i s = loadEight(src + 8 * j);
    const __m256i o = _mm256_or_si256(loadEight(old + 8 * j), targetOpaque);
    const __m256i a = _mm256_srli_epi32(s, 24);
    const std::uint32_t stepMask = (mask >> (8 * j)) & 0xFFu;
    // A whole group's steps take every lane.
    __m256i alive = _mm256_cmpgt_epi32(a, belowV);
    if (stepMask != 0xFFu) {
      const __m256i inMask =
          _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(stepMask)), laneBits), laneBits);
      alive = _mm256_and_si256(inMask, alive);
    }
    // A step with no lane kept and none at the dead edge leaves the target
    // as it is (a lane at the live edge is kept).
    const std::uint32_t aliveBits = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(alive)));
    const __m256i dead = DeadEdge ? _mm256_cmpeq_epi32(a, belowV) : _mm256_setzero_si256();
    const std::uint32_t deadBits =
        DeadEdge ? static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(dead))) : 0u;
    __m256i* const to = reinterpret_cast<__m256i*>(out + 8 * j);
    if ((aliveBits | deadBits) == 0) {
      _mm256_storeu_si256(to, o);
      continue;
    }
    const __m256i live = _mm256_cmpeq_epi32(a, fromV);
    const std::uint32_t edgeBits =
        static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(live, dead))));
    const std::uint32_t beforeHere = (near.before >> (8 * j)) & 0xFFu;
    __m256i t[4];
    for (int r = 0; r < 2; ++r) {
      const std::uint32_t* at = rows[r] + 8 * j;
      t[2 * r] = loadEight(at + 1);
      if (beforeHere == 0) {
        t[2 * r + 1] = loadEight(at + 2);
      } else if (beforeHere == 0xFFu) {
        t[2 * r + 1] = loadEight(at);
      } else {
        const __m256i before = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(beforeHere)), laneBits), laneBits);
        t[2 * r + 1] = _mm256_blendv_epi8(loadEight(at + 2), loadEight(at), before);
      }
    }
    const __m256i across = _mm256_max_epu8(byteDistances(t[0], t[1]), byteDistances(t[2], t[3]));
    const __m256i down = byteDistances(t[0], t[2]);
    // The spreads' products with the distances, each channel's pair summed
    // by one multiply: per 16-bit lane the distance across in the low byte
    // and down in the high, the column's spread and the row's likewise (the
    // two at most 67 together, as shadeNear keeps bx + by under 1e-3, so a
    // sum is at most 255 x 67 and none saturates).
    // xag holds X of green and of alpha alone, xrb of blue and red alone.
    const __m256i spreads = _mm256_or_si256(loadEight(near.columnSpread + 8 * j), rowSpread);
    const __m256i xag = _mm256_maddubs_epi16(
        _mm256_or_si256(_mm256_srli_epi16(across, 8), _mm256_andnot_si256(pairs, down)), spreads);
    const __m256i xrb = _mm256_maddubs_epi16(
        _mm256_or_si256(_mm256_and_si256(across, pairs), _mm256_slli_epi16(down, 8)), spreads);
    std::uint32_t unsureBits = 0;
    if (edgeBits != 0) {
      const __m256i away = _mm256_add_epi32(_mm256_srli_epi32(xag, 24), one);
      const __m256i gaps = _mm256_or_si256(_mm256_and_si256(live, _mm256_sub_epi32(liveGapV, away)),
                                           _mm256_and_si256(dead, _mm256_sub_epi32(deadGapV, away)));
      unsureBits = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(gaps)));
    }
    // The blend on the dominant taps, two channels to a 32-bit lane.
    const __m256i a2 = _mm256_shuffle_epi8(s, alphaBoth);
    const __m256i inv2 = _mm256_sub_epi16(pairs, a2);
    __m256i ag = _mm256_shuffle_epi8(s, greenAlpha);
    if (OneAlpha) ag = _mm256_or_si256(ag, opaqueHigh);
    const __m256i prb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, pairs), a2),
                                         _mm256_mullo_epi16(_mm256_and_si256(o, pairs), inv2));
    const __m256i phi = _mm256_add_epi16(_mm256_mullo_epi16(ag, a2),
                                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(o, 8), pairs), inv2));
    const __m256i rb = nearDivide(prb, half128, by257), hi = nearDivide(phi, half128, by257);
    __m256i argb = _mm256_or_si256(_mm256_slli_epi32(hi, 8), rb);
    if (KeepAlpha)
      argb = _mm256_or_si256(_mm256_and_si256(argb, nearConstant(k->colourBytes)), _mm256_slli_epi32(a, 24));
    // The blend's doubt, by the distances of each channel and the alpha's:
    // the alpha's X is added to each channel's, and to the alpha's own
    // again where the source alpha is its factor.
    const __m256i alphaBase = _mm256_adds_epu16(xag, doubtBase);
    const __m256i rbDoubt = nearDoubt(prb, rb, _mm256_adds_epu16(xrb, _mm256_shuffle_epi8(alphaBase, upperBoth)));
    const __m256i agDoubt = nearDoubt(phi, hi, _mm256_adds_epu16(alphaBase, _mm256_shuffle_epi8(xag, alphaAgain)));
    const __m256i doubts = _mm256_or_si256(rbDoubt, _mm256_and_si256(agDoubt, kept));
    unsureBits |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(
                      _mm256_or_si256(doubts, _mm256_slli_epi32(doubts, 16))))) & aliveBits;
    unsureLanes |= (unsureBits & stepMask) << (8 * j);
    anyBits |= aliveBits & ~unsureBits;
    _mm256_storeu_si256(to, _mm256_blendv_epi8(o, argb, alive));
  }
  near.unsure = unsureLanes;
  return anyBits != 0;
}
__attribute__((target("avx2"))) bool bytesLoopNearWide(const DrawContext::Sprite& sp, const std::uint32_t* src,
                                                        const std::uint32_t* old, std::uint32_t mask, std::uint32_t* out,
                                                        NearLanes& near) {
  if (sp.store != DrawContext::SpriteStore::Factors)
    return bytesLoop<QelGpuV8u, QelGpuV8i, QelGpuV16h, QelGpuV16hs, 8>(sp, src, old, mask, out, &near);
  const bool oneAlpha = sp.factors.srcAlpha == QelGpuBlend::One, keepAlpha = sp.factors.dstAlpha == QelGpuBlend::Zero;
  if (sp.nearDeadGap < 67) {  // as bytesLoop
    if (oneAlpha) return keepAlpha ? nearLoopEight<true, true, true>(sp, src, old, mask, out, near)
                                   : nearLoopEight<true, false, true>(sp, src, old, mask, out, near);
    return keepAlpha ? nearLoopEight<false, true, true>(sp, src, old, mask, out, near)
                     : nearLoopEight<false, false, true>(sp, src, old, mask, out, near);
  }
  if (oneAlpha) return keepAlpha ? nearLoopEight<true, true, false>(sp, src, old, mask, out, near)
                                 : nearLoopEight<true, false, false>(sp, src, old, mask, out, near);
  return keepAlpha ? nearLoopEight<false, true, false>(sp, src, old, mask, out, near)
                   : nearLoopEight<false, false, false>(sp, src, old, mask, out, near);
}
// The same loops sixteen lanes at a time, where the processor has them and
// the device allows them.
typedef std::uint16_t QelGpuV32h __attribute__((vector_size(64), may_alias));
typedef std::int16_t QelGpuV32hs __attribute__((vector_size(64), may_alias));
__attribute__((target("avx512f,avx512dq,avx512bw,avx512vl"))) bool bytesLoopSixteen(
    const DrawContext::Sprite& sp, const std::uint32_t* src, const std::uint32_t* old, std::uint32_t mask,
    std::uint32_t* out) {
  return bytesLoop<QelGpuV16u, QelGpuV16i, QelGpuV32h, QelGpuV32hs, 16>(sp, src, old, mask, out);
}
__attribute__((target("avx512f,avx512dq,avx512bw,avx512vl"))) bool bytesLoopNearSixteen(
    const DrawContext::Sprite& sp, const std::uint32_t* src, const std::uint32_t* old, std::uint32_t mask,
    std::uint32_t* out, NearLanes& near) {
  return bytesLoop<QelGpuV16u, QelGpuV16i, QelGpuV32h, QelGpuV32hs, 16>(sp, src, old, mask, out, &near);
}
#endif
bool bytesLoopNear(const DrawContext::Sprite& sp, const std::uint32_t* src, const std::uint32_t* old,
                   std::uint32_t mask, std::uint32_t* out, NearLanes& near) {
  return bytesLoop<QelGpuV4u, QelGpuV4i, QelGpuV8h, QelGpuV8hs, 4>(sp, src, old, mask, out, &near);
}

// The sprite loop on texel bytes: an identity primitive whose group reads
// its texels 1:1 (alignedTexels). The float stages turn a texel byte t into
// t / 255, test it and blend it as c = s a + d (1 - a) rounded to a byte;
// for every triple of source, alpha and target bytes that is exactly the
// integer s a + d (255 - a) over 255 rounded to nearest (checked for all
// 2^24 triples against the float operations), which is what this computes
// two channels to a 16-bit lane. Alpha added over the target is the same sum
// with s = 255, and alpha kept (One, Zero) comes out as the texel's alpha.
void shadeBytes(DrawContext& dc, const std::uint8_t* texels, std::int32_t x, std::int32_t y, std::uint32_t mask,
                std::uint32_t run) {
  std::uint8_t* runStart = dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::uint32_t>(x) * 4u;
  alignas(64) std::uint32_t srcRun[N], oldRun[N], out[N];
  // A whole group reads the texels and the target where they lie.
  const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(texels);
  const std::uint32_t* old = reinterpret_cast<const std::uint32_t*>(runStart);
  if (run != N) {
    std::memcpy(srcRun, texels, run * 4u);
    std::memset(srcRun + run, 0, (N - run) * 4u);
    src = srcRun;
  }
  if (dc.sprite.byteLiveFrom > 0) {
    // Texels of alpha 0 are discarded: a group of them draws nothing (the
    // layers' empty stretches).
    QelGpuV4u bits = {0, 0, 0, 0};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      QelGpuV4u t;
      std::memcpy(&t, src + 4 * j, 16);
      bits |= t;
    }
    if (((bits[0] | bits[1] | bits[2] | bits[3]) >> 24) == 0) return;
  }
  // A whole group of opaque texels, every lane drawn (looked for where the
  // first is): each blend the bytes form knows gives the texel itself
  // (s 255 + d 0 over 255, and an alpha of 255), so the target is not read.
  // A shorter run's padding of zeros never passes.
  if ((src[0] >> 24) == 0xFFu && mask == ~0u >> (32 - N) && dc.sprite.byteLiveFrom <= 255) {
    QelGpuV4u all = {~0u, ~0u, ~0u, ~0u};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      QelGpuV4u t;
      std::memcpy(&t, src + 4 * j, 16);
      all &= t;
    }
    if (((all[0] & all[1] & all[2] & all[3]) >> 24) == 0xFFu) {
      storeRun(runStart, src, run);
      return;
    }
  }
  // A target without alpha reads as opaque in the loop (targetOpaque).
  if (run != N) {
    loadRun(dc, runStart, run, oldRun);
    old = oldRun;
  }
#if defined(__x86_64__)
  const bool any = !wide(dc) ? bytesLoop<QelGpuV4u, QelGpuV4i, QelGpuV8h, QelGpuV8hs, 4>(dc.sprite, src, old, mask, out)
                   : dc.state->widestVectors && haveWidestVectors() ? bytesLoopSixteen(dc.sprite, src, old, mask, out)
                                                                    : bytesLoopWide(dc.sprite, src, old, mask, out);
#else
  const bool any = bytesLoop<QelGpuV4u, QelGpuV4i, QelGpuV8h, QelGpuV8hs, 4>(dc.sprite, src, old, mask, out);
#endif
  if (any) storeRun(runStart, out, run);
}


// Whether the pixel stage keeps an identity primitive's sampled alpha c:
// its discards, all of the alpha, and the alpha test "greater". Each is
// monotone in c, so the kept values are those from some float on.
bool alphaLives(const DrawContext& dc, const DrawContext::Sprite& sp, float c) {
  bool alive = true;
  for (int e = 0; e < sp.killTests; ++e) alive = alive && !(c + (sp.killBySub ? -sp.killConst[e] : sp.killConst[e]) < 0.0f);
  if (dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater)
    alive = alive && static_cast<std::int32_t>(sat(c) * 255.0f + 0.5f) > static_cast<std::int32_t>(dc.alphaRef);
  return alive;
}

// One lane of a rows-path group through the float stages, for the lanes of
// shadeNear whose bytes the bytes loop cannot vouch for: bandSumsOf's sums
// of the taps `t` and the fused store's discard, alpha test and blend with
// the sprite's factors, each operation that of the vector forms in their
// order (the device is built without contraction), so the bytes are
// theirs. Answers whether the lane survives; `out` is its pixel.
__attribute__((always_inline)) inline bool nearLaneByFloatsOf(const DrawContext& dc, const std::uint32_t (&t)[4],
                                                               float fx, float fy, std::uint32_t old,
                                                               std::uint32_t& out) {
  const DrawContext::Sprite& sp = dc.sprite;
  const float k = 1.0f / 255.0f;
  const float gx = 1.0f - fx, gy = 1.0f - fy;
  const float w0 = gx * gy, w1 = fx * gy, w2 = gx * fy, w3 = fx * fy;
  // The four channels side by side, in the word's byte order (blue, green,
  // red, alpha), each through the operations of one lane.
  // (Widened by unpacking where the processor has it: the same values in a
  // few operations rather than a shift and a move for each byte.)
  auto channels = [](std::uint32_t word) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(word));
    return reinterpret_cast<QelGpuV4>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero)));
#else
    const QelGpuV4u bytes = QelGpuV4u{word, word >> 8, word >> 16, word >> 24} & 0xFFu;
    return __builtin_convertvector(reinterpret_cast<QelGpuV4i>(bytes), QelGpuV4);
#endif
  };
  QelGpuV4 acc = qelGpuSplat(w0) * channels(t[0]);
  acc = acc + qelGpuSplat(w1) * channels(t[1]);
  acc = acc + qelGpuSplat(w2) * channels(t[2]);
  acc = acc + qelGpuSplat(w3) * channels(t[3]);
  const QelGpuV4 c = acc * qelGpuSplat(k);
  // The bytes form's states discard by the alpha alone.
  out = old;
  if (!alphaLives(dc, sp, c[3])) return false;
  // Each channel clamped, the alpha's giving sa.
  const QelGpuV4 s = qelGpuSat(c);
  const float sa = s[3];
  const float inv = 1.0f - sa;
  auto factor = [&](QelGpuBlend f) {
    return f == QelGpuBlend::SrcAlpha ? sa : f == QelGpuBlend::InvSrcAlpha ? inv : f == QelGpuBlend::One ? 1.0f : 0.0f;
  };
  const DrawContext::SpriteFactors& f = sp.factors;
  const float sc = factor(f.srcColor), dcf = factor(f.dstColor), sfa = factor(f.srcAlpha), dfa = factor(f.dstAlpha);
  const QelGpuV4 srcFactor = {sc, sc, sc, sfa}, dstFactor = {dcf, dcf, dcf, dfa};
  const QelGpuV4 d = channels(old) * qelGpuSplat(k);
  const QelGpuV4i b = __builtin_convertvector(
      qelGpuSat(s * srcFactor + d * dstFactor) * qelGpuSplat(255.0f) + qelGpuSplat(0.5f), QelGpuV4i);
#if defined(__SSE2__)
  // Each byte is within 0 to 255, which the packs keep.
  const __m128i words = reinterpret_cast<__m128i>(b), halves = _mm_packs_epi32(words, words);
  out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
#else
  out = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
        static_cast<std::uint32_t>(b[3]) << 24;
#endif
  return true;
}

bool nearLaneByFloats(const DrawContext& dc, const std::uint32_t (&t)[4], float fx, float fy, std::uint32_t old,
                      std::uint32_t& out) {
  return nearLaneByFloatsOf(dc, t, fx, fy, old, out);
}
#if defined(__x86_64__)
// The same for the eight-lane loops, of the wide vectors' instructions, so
// that no upper halves need clearing before it.
__attribute__((target("avx2"))) bool nearLaneByFloatsWide(const DrawContext& dc, const std::uint32_t (&t)[4], float fx,
                                                          float fy, std::uint32_t old, std::uint32_t& out) {
  return nearLaneByFloatsOf(dc, t, fx, fy, old, out);
}
#endif

// shadeNear's texel columns from `left` on for a group of `run` lanes at
// a row's ends or shorter than a whole group, clamped as the sampler
// clamps, and zero past the group. Only the columns at the ends can lie
// past the row: the dominant taps are within it.
__attribute__((noinline)) void nearEdgeColumns(const std::uint32_t* row, std::int32_t left, std::uint32_t run,
                                               std::int32_t width, std::uint32_t* to) {
  const std::uint32_t words = run + 2;
  const std::uint32_t skip = left < 0 ? 1u : 0u;
  const std::uint32_t past = left + static_cast<std::int32_t>(words) > width ? 1u : 0u;
  std::memcpy(to + skip, row + left + skip, (words - skip - past) * 4u);
  if (skip != 0) to[0] = row[0];
  if (past != 0) to[words - 1] = row[width - 1];
  std::memset(to + words, 0, (N + 2 - words) * 4u);
}

// A linear layer composited almost 1:1 (the texel centres a float hair
// off the pixel centres, so every weight but one is tiny), blended as the
// bytes form blends: the bytes loop on each lane's dominant tap, the one
// whose weight is near 1, with a proof by lane that the float stages give
// the same bytes, and the float stages for the lanes it cannot prove.
// False, drawing nothing, where the group is not of that kind.
//
// The proof. Take a lane's dominant tap t, its other column's tap in the
// same row t_c, the dominant column's tap in the other row t_r and the
// fourth t_x, and let bx and by be the smaller weights of the lane's own
// column and of the row. The sampled value less t is exactly
//   bx (1 - by)(t_c - t) + by (t_r - t) + bx by (t_x - t_r),
// so a channel lies within bx A + by D of its dominant tap's value, A (the
// distance across) being the larger of |t_c - t| and |t_x - t_r| and D
// (down) being |t_r - t|. A blend s a + d (1 - a) of byte values moves by
// at most the source's move plus the alpha's, so it lies within
// E = bx (A_s + A_a) + by (D_s + D_a) + eta of (s a + d (255 - a)) / 255 =
// q + m / 255 computed on the dominant tap, where eta is what the float
// stages' own rounding adds: their sums and products err by a few units in
// the 24th bit of values up to 255, well under 1e-3 of a byte step. The
// float byte is q when |m| / 255 + E < 1/2, that is when
// 256 |m| + 65280 E < 32640. With sx and sy integers above 65280 bx and
// 65280 by, X = sx (A_s + A_a) + sy (D_s + D_a) is at least 65280 (E - eta),
// and 65280 eta is under 66, so 2 |m| + K <= 255 assures it for
// K = ceil((X + 66) / 128): in half steps, so that flat taps (X = 0, K = 1)
// keep every |m| up to 127. The same holds for the alpha sum (the source
// alpha's distances for SrcAlpha, none for One); alpha kept, and a sampled
// alpha byte, are within 255 (bx + by) + eta < 0.26 of a step of the
// dominant tap's, so they round to its byte. Whether a lane is kept is a
// monotone test of the sampled alpha, so only alpha bytes next to its edge
// can go the other way (nearGaps), by less than
// ((A_a sx + D_a sy) >> 8) + 1 of 1/255 of a step.
//
// What is fixed along a row is found once for it (NearRow).
typedef bool (*NearLoop)(const DrawContext::Sprite& sp, const std::uint32_t* src, const std::uint32_t* old,
                         std::uint32_t mask, std::uint32_t* out, NearLanes& near);
struct NearRow {
  const std::uint32_t* rows[2];  // the first and second texel rows
  std::uint8_t* target;          // the target's row
  float frac;                    // the second row's weight
  float by;                      // the smaller of the rows' weights
  std::uint32_t rowSpread;       // NearLanes::rowSpread
  bool usable;                   // whether the row's weights allow the form
  NearLoop loop;                 // the bytes loop for the device's vectors
  // Whether the row run's columns, and the span shadeNearGroup keeps its
  // groups for, are already up to date for every group of the run.
  bool columnsReady = false;
  // Whether a group whose taps all have alpha 0 draws nothing, whatever
  // its lanes (clearGroupLives for every lane answers no); false where the
  // row has not asked.
  bool clearDies = false;
  bool wideClear = false;  // whether a group's taps are looked at eight at a time
};
NearRow nearRowOf(DrawContext& dc, const SpriteCoords& coords, std::int32_t y) {
  const DrawContext::Sprite& sp = dc.sprite;
  const DrawContext::LinearRows::Row ay = linearRow(dc, coords);
  NearRow row;
  row.frac = ay.frac;
  row.by = ay.frac < 0.5f ? ay.frac : 1.0f - ay.frac;
  // A group's spread adds its columns' weight (never below 0) to by.
  row.usable = ay.frac >= 0.0f && ay.frac < 1.0f && static_cast<double>(row.by) <= 1e-3;
  row.rowSpread = row.usable ? static_cast<std::uint32_t>(std::floor(65280.0 * static_cast<double>(row.by))) + 1u : 0u;
  const std::size_t width = static_cast<std::size_t>(sp.width);
  for (int r = 0; r < 2; ++r)
    row.rows[r] = reinterpret_cast<const std::uint32_t*>(sp.texels) +
                  static_cast<std::size_t>(r == 0 ? ay.first : ay.second) * width;
  row.target = dc.target->row(static_cast<std::uint32_t>(y));
#if defined(__x86_64__)
  row.loop = !wide(dc)                                       ? bytesLoopNear
             : dc.state->widestVectors && haveWidestVectors() ? bytesLoopNearSixteen
                                                               : bytesLoopNearWide;
#else
  row.loop = bytesLoopNear;
#endif
  return row;
}

// Whether a near-1:1 lane whose taps are all opaque is kept: its sampled
// alpha is 255 give or take less than 1/255 of a step (bytesLoop's `away`
// of 1 for flat taps), so it lives as the byte 255 does.
inline bool nearOpaqueLives(const DrawContext::Sprite& sp) {
  return sp.byteLiveFrom <= 254 || (sp.byteLiveFrom == 255 && sp.nearLiveGap >= 1);
}

// Starts a new round of shadeNearGroup's groups where the columns are no
// longer those it kept them for.
inline void nearSpanOf(DrawContext::LinearRows& c) {
  const ColumnSpan& span = c.columns;
  if (c.nearSpan != span || !span.valid) {
    c.nearSpan = span;
    ++c.nearRound;
  }
}

#if defined(__x86_64__)
// Whether the 34 words from each of the two rows all have alpha 0.
__attribute__((target("avx2"))) bool nearTapsClearWide(const std::uint32_t* const* rows) {
  __m256i bits = _mm256_setzero_si256();
  for (int r = 0; r < 2; ++r)
    for (std::uint32_t j = 0; j < N / 8; ++j) bits = _mm256_or_si256(bits, loadEight(rows[r] + 8 * j));
  const std::uint32_t tail = rows[0][N] | rows[0][N + 1] | rows[1][N] | rows[1][N + 1];
  return _mm256_testz_si256(bits, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0 && (tail >> 24) == 0;
}
#endif

// A group of shadeNearGroup's between its checks and the bytes loop, and
// between the loop and the lanes it left unsure.
struct NearGroupWork {
  NearLanes near;
  const std::uint32_t* src;
  const std::uint32_t* old;
  std::uint8_t* runStart;
  alignas(64) std::uint32_t spans[2][N + 2];
  alignas(64) std::uint32_t oldRun[N];
  alignas(64) std::uint32_t out[N];
};
enum class NearStep : std::uint8_t { NotNear, Kept, Done, Loop, General };
// The checks up to the bytes loop: NotNear (nothing drawn) where the group
// is not of the near form, Kept where it draws nothing, Done where it is
// drawn without the loop, and Loop where the loop is to run on w. `fresh`,
// where not null, is the group's pixels as they are to be read in place of
// the target's (a whole group of a row still to be cleared). In line in
// the layer's row loop: a call for each group cost as much as the checks
// it makes before its taps are read.
__attribute__((always_inline)) inline NearStep nearGroupBegin(DrawContext& dc, const NearRow& row,
                                                              const SpriteCoords& coords, std::int32_t x,
                                                              std::uint32_t mask, std::uint32_t run, NearGroupWork& w,
                                                              const std::uint32_t* fresh = nullptr) {
  const DrawContext::Sprite& sp = dc.sprite;
  DrawContext::LinearRows& c = dc.linearRows;
  if (!row.columnsReady) {
    linearColumns(dc, coords, x, x + static_cast<std::int32_t>(N));
    nearSpanOf(c);
  }
  const std::size_t at = static_cast<std::size_t>(x);
  const float* fx = &c.ax[at];
  const std::int32_t* xa = &c.xa[at];
  const std::int32_t* xb = &c.xb[at];
  DrawContext::LinearRows::NearGroup& group = c.nearGroups[at];
  if (group.round != c.nearRound || group.run != run) {
    // Each column's dominant tap, the texel whose weight is 1 - fx or fx
    // whichever is the larger, is the one after the previous column's.
    // Its other tap is the texel before it or after it, or the same one
    // where the sampler clamps.
    std::int32_t apart = 0;
    std::uint32_t before = 0;
    float off = 0.0f;
    const std::int32_t first = fx[0] >= 0.5f ? xb[0] : xa[0];
    std::uint32_t* columnSpread = &c.nearColumnSpread[at];
    for (std::uint32_t i = 0; i < run; ++i) {
      const bool second = fx[i] >= 0.5f;
      apart |= (second ? xb[i] : xa[i]) - first - static_cast<std::int32_t>(i);
      before |= static_cast<std::uint32_t>(second) << i;
      const float away = second ? 1.0f - fx[i] : fx[i];  // 1 - fx is exact from 0.5 up; NaN fails below
      off = away > off || away != away ? away : off;
      // Exact in doubles; only used where the group's weights pass below.
      const double spread = away >= 0.0f && away <= 1e-3f ? std::floor(65280.0 * static_cast<double>(away)) + 1.0 : 0.0;
      columnSpread[i] = static_cast<std::uint32_t>(spread) * 0x10001u;
    }
    group = {c.nearRound, run, off, before, first, apart == 0};
  }
  const double spread = static_cast<double>(group.off) + static_cast<double>(row.by);
  if (!group.near || !row.usable || !(spread <= 1e-3)) return NearStep::NotNear;
  const std::uint32_t* const* rows = row.rows;
  // The texel columns from one before the first dominant tap to one after
  // the last, clamped as the sampler clamps; read where they lie when the
  // group is whole and within the row.
  NearLanes& near = w.near;
  near.before = group.before;
  const std::int32_t left = group.first - 1;
  const bool inside = run == N && left >= 0 && left + static_cast<std::int32_t>(N) + 2 <= sp.width;
  for (int r = 0; r < 2; ++r) {
    if (inside) {
      near.rows[r] = rows[r] + left;
    } else {
      nearEdgeColumns(rows[r], left, run, sp.width, w.spans[r]);
      near.rows[r] = w.spans[r];
    }
  }
  // Taps of alpha 0 sample as +0. A group with a tap drawn is found at
  // once where one of four of its dominant columns' taps has alpha (most
  // groups of a layer's sprites), the others by all of their taps.
  const std::uint32_t* const top = near.rows[0] + 1;
  const std::uint32_t* const bottom = near.rows[1] + 1;
  constexpr std::uint32_t q = N / 4;
  if (((top[0] | top[q] | top[2 * q] | top[3 * q] | bottom[0] | bottom[q] | bottom[2 * q] | bottom[3 * q]) >> 24) == 0) {
    bool clear;
#if defined(__x86_64__)
    if (row.wideClear) {
      clear = nearTapsClearWide(near.rows);
    } else
#endif
    {
      QelGpuV4u bits = {0, 0, 0, 0};
      for (int r = 0; r < 2; ++r)
        for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
          QelGpuV4u t;
          std::memcpy(&t, near.rows[r] + 4 * j, 16);
          bits |= t;
        }
      const std::uint32_t tail = near.rows[0][N] | near.rows[0][N + 1] | near.rows[1][N] | near.rows[1][N + 1];
      clear = ((bits[0] | bits[1] | bits[2] | bits[3] | tail) >> 24) == 0;
    }
    if (clear && (row.clearDies || !clearGroupLives(dc, mask))) return NearStep::Kept;
  }
  // Every tap of a whole group opaque (looked for where the first column's
  // are): the sampled alpha is 1 within the weights' rounding (far under
  // 1/255 of a step) and each colour within 255 (bx + by) + eta < 0.26 of a
  // step of its dominant tap's, so every blend the bytes form knows gives
  // the dominant tap's word, whatever the target holds (its weight 1 - a is
  // as small). A shorter run's columns past it are zero and never pass.
  if (((near.rows[0][0] & near.rows[1][0]) >> 24) == 0xFFu && mask == ~0u >> (32 - N) && nearOpaqueLives(sp)) {
    QelGpuV4u all = {~0u, ~0u, ~0u, ~0u};
    for (int r = 0; r < 2; ++r)
      for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
        QelGpuV4u t;
        std::memcpy(&t, near.rows[r] + 4 * j, 16);
        all &= t;
      }
    const std::uint32_t tail = near.rows[0][N] & near.rows[0][N + 1] & near.rows[1][N] & near.rows[1][N + 1];
    if (((all[0] & all[1] & all[2] & all[3] & tail) >> 24) == 0xFFu) {
      std::uint8_t* runStart = row.target + static_cast<std::uint32_t>(x) * 4u;
      storeRun(runStart, near.rows[row.frac >= 0.5f ? 1 : 0] + 1, run);
      return NearStep::Done;
    }
  }
  near.columnSpread = &c.nearColumnSpread[at];
  near.rowSpread = row.rowSpread;
  w.src = near.rows[row.frac >= 0.5f ? 1 : 0] + 1;
  w.runStart = row.target + static_cast<std::uint32_t>(x) * 4u;
  w.old = fresh != nullptr ? fresh : reinterpret_cast<const std::uint32_t*>(w.runStart);
  if (run != N && fresh == nullptr) {
    loadRun(dc, w.runStart, run, w.oldRun);
    w.old = w.oldRun;
  }
  return NearStep::Loop;
}
#if defined(__x86_64__)
// nearGroupBegin for a whole group of a row whose columns are ready, where
// the group's taps are kept for the round and lie within the texel rows
// (General where they are not, for nearGroupBegin to take): the same
// answers, with what holds for every lane of a whole group left out and
// the alpha of all its taps looked at once, eight words at a time, for
// both the clear and the opaque test. `opaqueLives` is nearOpaqueLives's
// answer for the row.
__attribute__((target("avx2"), always_inline)) inline NearStep nearWholeBegin(DrawContext& dc, const NearRow& row,
                                                                             std::size_t at, bool opaqueLives,
                                                                             NearGroupWork& w,
                                                                             const std::uint32_t* fresh = nullptr) {
  DrawContext::LinearRows& c = dc.linearRows;
  const DrawContext::LinearRows::NearGroup& group = c.nearGroups[at];
  if (group.round != c.nearRound || group.run != N) return NearStep::General;
  const std::int32_t left = group.first - 1;
  if (left < 0 || left + static_cast<std::int32_t>(N) + 2 > dc.sprite.width) return NearStep::General;
  const double spread = static_cast<double>(group.off) + static_cast<double>(row.by);
  if (!group.near || !(spread <= 1e-3)) return NearStep::NotNear;
  NearLanes& near = w.near;
  near.before = group.before;
  const std::uint32_t* const top = row.rows[0] + left;
  const std::uint32_t* const bottom = row.rows[1] + left;
  near.rows[0] = top;
  near.rows[1] = bottom;
  // Words 0 to 33 of both rows: their alpha bytes all 0, or all 255.
  __m256i any = _mm256_setzero_si256(), all = _mm256_set1_epi32(-1);
  for (std::uint32_t j = 0; j < N / 8; ++j) {
    const __m256i t = loadEight(top + 8 * j), b = loadEight(bottom + 8 * j);
    any = _mm256_or_si256(any, _mm256_or_si256(t, b));
    all = _mm256_and_si256(all, _mm256_and_si256(t, b));
  }
  const std::uint32_t tailAny = top[N] | top[N + 1] | bottom[N] | bottom[N + 1];
  const std::uint32_t tailAll = top[N] & top[N + 1] & bottom[N] & bottom[N + 1];
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  if (_mm256_testz_si256(any, alphaBits) != 0 && (tailAny >> 24) == 0 &&
      (row.clearDies || !clearGroupLives(dc, ~0u >> (32 - N))))
    return NearStep::Kept;
  std::uint8_t* const runStart = row.target + at * 4u;
  const std::uint32_t* const src = row.rows[row.frac >= 0.5f ? 1 : 0] + left + 1;
  if (opaqueLives && _mm256_testc_si256(all, alphaBits) != 0 && (tailAll >> 24) == 0xFFu) {
    storeRun(runStart, src, N);
    return NearStep::Done;
  }
  near.columnSpread = &c.nearColumnSpread[at];
  near.rowSpread = row.rowSpread;
  w.src = src;
  w.runStart = runStart;
  w.old = fresh != nullptr ? fresh : reinterpret_cast<const std::uint32_t*>(runStart);
  return NearStep::Loop;
}
#endif
#if defined(__x86_64__)
// The lanes of w the bytes loop left unsure through the float stages, for
// the eight-lane loops: out of their line, where they would crowd the
// loop's registers for the few groups that have them. Answers whether one
// was drawn.
__attribute__((target("avx2"), noinline)) bool nearUnsureLanesWide(const DrawContext& dc, const NearRow& row,
                                                                   std::size_t at, NearGroupWork& w) {
  const DrawContext::LinearRows& c = dc.linearRows;
  const std::uint32_t* const* rows = row.rows;
  const std::int32_t* xa = &c.xa[at];
  const std::int32_t* xb = &c.xb[at];
  bool any = false;
  for (std::uint32_t lanes = w.near.unsure; lanes != 0; lanes &= lanes - 1) {
    const int i = __builtin_ctz(lanes);
    const std::uint32_t t[4] = {rows[0][xa[i]], rows[0][xb[i]], rows[1][xa[i]], rows[1][xb[i]]};
    any = nearLaneByFloatsWide(dc, t, c.ax[at + static_cast<std::size_t>(i)], row.frac, w.old[i] | dc.sprite.targetOpaque,
                               w.out[i]) ||
          any;
  }
  return any;
}
#endif
// The lanes the bytes loop left unsure, through the float stages, and the
// group stored where a lane was drawn (`any`, the loop's answer).
// Where `any` is false the group's pixels are left as they are, and the
// function answers false.
template <bool Wide = false>
__attribute__((always_inline)) inline bool nearGroupEnd(DrawContext& dc, const NearRow& row, std::int32_t x,
                                                       std::uint32_t run, NearGroupWork& w, bool any, bool store = true) {
  const DrawContext::Sprite& sp = dc.sprite;
  const DrawContext::LinearRows& c = dc.linearRows;
  const std::size_t at = static_cast<std::size_t>(x);
  const float* fx = &c.ax[at];
  const std::int32_t* xa = &c.xa[at];
  const std::int32_t* xb = &c.xb[at];
  const std::uint32_t* const* rows = row.rows;
  const std::uint32_t* old = w.old;
  std::uint32_t* out = w.out;
#if defined(__x86_64__)
  if (Wide) {
    if (w.near.unsure != 0) any = nearUnsureLanesWide(dc, row, at, w) || any;
    if (any && store) storeRun(w.runStart, out, run);
    return any;
  }
#endif
  for (std::uint32_t lanes = w.near.unsure; lanes != 0; lanes &= lanes - 1) {
    const int i = __builtin_ctz(lanes);
    const std::uint32_t t[4] = {rows[0][xa[i]], rows[0][xb[i]], rows[1][xa[i]], rows[1][xb[i]]};
    any = nearLaneByFloats(dc, t, fx[i], row.frac, old[i] | sp.targetOpaque, out[i]) || any;
  }
  if (any && store) storeRun(w.runStart, out, run);
  return any;
}
__attribute__((always_inline)) inline bool shadeNearGroup(DrawContext& dc, const NearRow& row,
                                                          const SpriteCoords& coords, std::int32_t x, std::uint32_t mask,
                                                          std::uint32_t run) {
  NearGroupWork w;
  const NearStep step = nearGroupBegin(dc, row, coords, x, mask, run, w);
  if (step != NearStep::Loop) return step != NearStep::NotNear;
  nearGroupEnd(dc, row, x, run, w, row.loop(dc.sprite, w.src, w.old, mask, w.out, w.near));
  return true;
}
bool shadeNear(DrawContext& dc, const SpriteCoords& coords, std::int32_t x, std::int32_t y, std::uint32_t mask,
               std::uint32_t run) {
  if (std::fabs(coords.uStep * static_cast<float>(dc.sprite.width) - 1.0f) > 1e-3f) return false;
  const NearRow row = nearRowOf(dc, coords, y);
  return shadeNearGroup(dc, row, coords, x, mask, run);
}

// The sprite loop's copy form, all stages in one pass per four lanes: the
// rows path of linear filtering, a multiplier of 1 and an addend of 0, no
// blending, at most a discard by the alpha; a scene target drawn over the
// window. The operations are those of the staged form, so are the pixels.
void shadeCopyRows(DrawContext& dc, std::int32_t x, std::int32_t y, std::uint32_t mask, std::uint32_t run,
                   const SpriteCoords& coords) {
  const DrawContext::Sprite& sp = dc.sprite;
  const DrawContext::LinearRows& c = dc.linearRows;
  const float rowWeight = prepareLinearRows(dc, coords, x, run);
#if defined(__x86_64__)
  if (wide(dc)) {
    CopyRowsArgs a = copyRowArgsOf(dc, rowWeight);
    a.x = x;
    a.mask = mask;
    a.run = run;
    copyGroupWide(dc, a, dc.target->row(static_cast<std::uint32_t>(y)), copyMayBeSame(dc, rowWeight));
    return;
  }
#endif
  const QelGpuV4 k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  const QelGpuV4 fzero = qelGpuSplat(0.0f), one = qelGpuSplat(1.0f);
  const QelGpuV4 fy = qelGpuSplat(rowWeight), gy = one - fy;
  const bool alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
  const std::int32_t ref = static_cast<std::int32_t>(dc.alphaRef);
  const QelGpuV4i refV = {ref, ref, ref, ref};
  const bool kill = sp.killTests > 0;
  const QelGpuV4 kc = qelGpuSplat(sp.killBySub ? -sp.killConst[0] : sp.killConst[0]);
  const QelGpuV4u maskV = {mask, mask, mask, mask};
  const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
  const bool full = mask == ~0u;
  std::uint8_t* runStart = dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::uint32_t>(x) * 4u;
  alignas(64) std::uint32_t old[N];
  alignas(64) std::uint32_t out[N];
  loadRun(dc, runStart, run, old);
  QelGpuV4u any = {0, 0, 0, 0};
  auto toByte = [&](QelGpuV4 v) { return reinterpret_cast<QelGpuV4u>(__builtin_convertvector(v * k255 + kHalf, QelGpuV4i)); };
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const std::size_t at = static_cast<std::size_t>(x) + 4 * j;
    QelGpuV4 fx;
    std::memcpy(&fx, &c.ax[at], 16);
    const QelGpuV4 gx = one - fx;
    const QelGpuV4 w0 = gx * gy, w1 = fx * gy, w2 = gx * fy, w3 = fx * fy;
    auto channel = [&](int ch) {
      return bilinear(w0, bandChannel(c, 0, ch, at), w1, bandChannel(c, 1, ch, at), w2, bandChannel(c, 2, ch, at), w3,
                      bandChannel(c, 3, ch, at));
    };
    const QelGpuV4 a = channel(3);
    QelGpuV4u alive = full ? QelGpuV4u{~0u, ~0u, ~0u, ~0u}
                           : reinterpret_cast<QelGpuV4u>((maskV & (laneBit0 << (4 * j))) != 0);
    if (kill) alive &= ~reinterpret_cast<QelGpuV4u>(a + kc < fzero);
    const QelGpuV4u a8 = toByte(qelGpuSat(a));
    if (alphaTest) alive &= reinterpret_cast<QelGpuV4u>(reinterpret_cast<QelGpuV4i>(a8) > refV);
    any |= alive;
    const QelGpuV4u argb =
        (a8 << 24) | (toByte(qelGpuSat(channel(0))) << 16) | (toByte(qelGpuSat(channel(1))) << 8) | toByte(qelGpuSat(channel(2)));
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
    reinterpret_cast<QelGpuV4u*>(out)[j] = (argb & alive) | (o & ~alive);
  }
  if ((any[0] | any[1] | any[2] | any[3]) == 0) return;
  storeRun(runStart, out, run);
}

// The waiting clear under a group of a fresh row, done before the group
// is drawn over it.
inline void clearUnder(const DrawContext& dc, std::int32_t x, std::int32_t y, std::uint32_t run) {
  std::memcpy(dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(x) * 4u, dc.rowClear->words,
              run * 4u);
}

// Whether a group of point-sampled texel words may draw a lane of `mask`:
// texel alpha 0 samples as +0.
inline bool wordsMayDraw(const DrawContext& dc, const std::uint32_t* words, std::uint32_t mask) {
  QelGpuV4u bits = {0, 0, 0, 0};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    QelGpuV4u t;
    std::memcpy(&t, words + 4 * j, 16);
    bits |= t;
  }
  return ((bits[0] | bits[1] | bits[2] | bits[3]) >> 24) != 0 || clearGroupLives(dc, mask);
}

#if defined(__x86_64__)
// The fused and replacing stores' part of a group at (x, y): the shader
// arithmetic, the tests and the blend over the target's pixels, and the
// row written back where a lane survived. Kept out of line: inlined into
// a loop over groups, GCC copies a part-group's row with a string move,
// whose start-up costs more than the rest of the copy.
__attribute__((noinline)) void storeGroupWide(const DrawContext& dc, const WideStore& store, std::int32_t x, std::int32_t y, std::uint32_t mask,
                    std::uint32_t run, const float (*tex)[N], const RowSums& sums) {
  std::uint8_t* runStart = dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::uint32_t>(x) * 4u;
  alignas(64) std::uint32_t old[N];
  alignas(64) std::uint32_t out[N];
  // Where the store's steps end with the run, it reads the target's pixels
  // where they lie; otherwise a copy whose lanes past the run are 0.
  const std::uint32_t* under = reinterpret_cast<const std::uint32_t*>(runStart);
  if (run % store.step != 0 || !dc.targetAlpha) {
    loadRun(dc, runStart, run, old);
    under = old;
  } else {
    // Each step reads its pixels before it writes them, and a lane that
    // does not survive is written back as it was: the store works in place.
    store.run(dc, tex, sums, mask, run, under, reinterpret_cast<std::uint32_t*>(runStart));
    return;
  }
  if (store.run(dc, tex, sums, mask, run, under, out)) storeRun(runStart, out, run);
}
#endif

// The sprite loop's stages for one group of a row run starting at (x, y),
// its waiting clear done: `aligned` is the group's texels where it reads
// them 1:1 (alignedTexels). It works in stages over all lanes, as the
// interpreter does, so that every stage is independent work for the
// processor: the texels, the shader arithmetic with the discard and the
// alpha test, then the blend. The row is written back only when some lane
// survives, as in the general path.
void shadeSpriteStages(DrawContext& dc, std::int32_t x, std::int32_t y, std::uint32_t mask, std::uint32_t run,
                       const SpriteCoords& coords, const std::uint8_t* aligned) {
  const DrawContext::Sprite& sp = dc.sprite;
  const QelGpuV4 k = qelGpuSplat(1.0f / 255.0f), k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  const QelGpuV4 fzero = qelGpuSplat(0.0f), one = qelGpuSplat(1.0f);
  const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};

  alignas(64) float tex[4][N];
  alignas(64) std::uint32_t words[N];
  const std::uint32_t* rowWords = words;  // the fused store's texel words
  RowSums sums{nullptr, 0, 0.0f};
#if defined(__x86_64__)
  const bool fused = sp.store != DrawContext::SpriteStore::General && wide(dc);
#else
  const bool fused = false;
#endif
  {
    alignas(64) float uLanes[N], vLanes[N];
    const float* u = sp.u;
    const float* v = sp.v;
    const bool rows = coords.planes && coords.vStep == 0.0f;
    QelGpuFilter filter = sp.magFilter;
    const bool pointRows = rows && sp.minFilter == sp.magFilter && filter == QelGpuFilter::Point;
    // The lane values are needed unless the rows paths read them from their
    // caches or the texels come 1:1.
    if (coords.planes && aligned == nullptr && !pointRows &&
        (!rows || filter == QelGpuFilter::Point || sp.minFilter != sp.magFilter)) {
      planeLanes(coords.uBase, coords.uStep, coords.x0, uLanes);
      planeLanes(coords.vBase, coords.vStep, coords.x0, vLanes);
      u = uLanes;
      v = vLanes;
    }
    if (sp.minFilter != sp.magFilter) {
      // As the sampler judges it: the texel step between the first two lanes.
      const float du = std::fabs(u[1] - u[0]) * static_cast<float>(sp.width);
      const float dv = std::fabs(v[1] - v[0]) * static_cast<float>(sp.height);
      if ((du > dv ? du : dv) > 1.0f) filter = sp.minFilter;
    }
    if (aligned != nullptr) {
      if (fused) alignedWords(aligned, run, words);
      else alignedRow(aligned, run, tex);
      filter = QelGpuFilter::Point;  // for the clear test below
    } else if (pointRows) {
      const std::uint32_t* cached = pointRowWords(dc, coords, x, run);
      if (fused) {
        rowWords = cached;
      } else {
        std::memcpy(words, cached, sizeof words);
        texelValues(words, tex);
      }
    } else if (filter == QelGpuFilter::Point) {
      if (fused) spritePointWords(sp, u, v, words);
      else spritePoint(sp, u, v, tex);
    } else if (rows) {
      if (!spriteLinearRows(dc, coords, x, mask, run, tex, fused ? &sums : nullptr)) return;
    } else {
      spriteLinear(sp, u, v, tex);
    }
    if (fused && filter == QelGpuFilter::Point) {
      sums.words = rowWords;
      if (!wordsMayDraw(dc, rowWords, mask)) return;
    } else if ((filter == QelGpuFilter::Point || !rows) && clearLanes(tex[3]) && !clearGroupLives(dc, mask)) {
      return;
    }
  }

  // The shader arithmetic with the discard and the alpha test, then the
  // store, four lanes at a time.
  const bool alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
  const std::int32_t ref = static_cast<std::int32_t>(dc.alphaRef);
  const QelGpuV4i refV = {ref, ref, ref, ref};
  const QelGpuV4u maskV = {mask, mask, mask, mask};
  const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
  // x - c is x + -c exactly, so a difference is tested as a sum.
  const int killTests = sp.killTests;
  const QelGpuV4 kc0 = qelGpuSplat(sp.killBySub ? -sp.killConst[0] : sp.killConst[0]);
  const int ch0 = sp.killChannel[0];
  const QelGpuV4* const mod[4] = {qelGpuVecs(sp.mod[0]), qelGpuVecs(sp.mod[1]), qelGpuVecs(sp.mod[2]),
                                  qelGpuVecs(sp.mod[3])};
  const QelGpuV4* const add[4] = {qelGpuVecs(sp.add[0]), qelGpuVecs(sp.add[1]), qelGpuVecs(sp.add[2]),
                                  qelGpuVecs(sp.add[3])};
  const bool identity = sp.identityMad;
  std::uint8_t* runStart = dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::uint32_t>(x) * 4u;
#if defined(__x86_64__)
  if (fused) {
    storeGroupWide(dc, spriteStoreWideOf(dc, false), x, y, mask, run, tex, sums);
    return;
  }
#endif
  alignas(64) std::uint32_t old[N];
  alignas(64) std::uint32_t outF[N];
  loadRun(dc, runStart, run, old);
  alignas(64) float colour[4][N];  // General only
  alignas(64) std::uint32_t live[N];
  QelGpuV4u any = {0, 0, 0, 0};
  auto bytes = [&](QelGpuV4 value) {
    return reinterpret_cast<QelGpuV4u>(__builtin_convertvector(value * k255 + kHalf, QelGpuV4i));
  };
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    QelGpuV4 c[4];
    for (int ch = 0; ch < 4; ++ch) {
      // t * 1 + 0 is t for every texel value, which is never -0.
      c[ch] = identity ? qelGpuVecs(tex[ch])[j] : qelGpuVecs(tex[ch])[j] * mod[ch][j] + add[ch][j];
    }
    QelGpuV4i killed = {0, 0, 0, 0};
    if (killTests > 0) {
      const QelGpuV4 first = ch0 == 3 ? c[3] : ch0 == 0 ? c[0] : ch0 == 1 ? c[1] : c[2];
      killed = first + kc0 < fzero;
      for (int e = 1; e < killTests; ++e) {
        const QelGpuV4 kc = qelGpuSplat(sp.killBySub ? -sp.killConst[e] : sp.killConst[e]);
        killed |= c[sp.killChannel[e]] + kc < fzero;
      }
    }
    QelGpuV4u alive = reinterpret_cast<QelGpuV4u>((maskV & (laneBit0 << (4 * j))) != 0) &
                      ~reinterpret_cast<QelGpuV4u>(killed);
    const QelGpuV4 sa = qelGpuSat(c[3]);
    if (alphaTest) alive &= reinterpret_cast<QelGpuV4u>(__builtin_convertvector(sa * k255 + kHalf, QelGpuV4i) > refV);
    any |= alive;
    const QelGpuV4 sr = qelGpuSat(c[0]), sg = qelGpuSat(c[1]), sb = qelGpuSat(c[2]);
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
    QelGpuV4u argb = {0, 0, 0, 0};
    switch (sp.store) {
      case DrawContext::SpriteStore::Replace:
        argb = (bytes(sa) << 24) | (bytes(sr) << 16) | (bytes(sg) << 8) | bytes(sb);
        break;
      case DrawContext::SpriteStore::Factors: {
        // blendPixels's factors and sums, saturated as it does.
        const DrawContext::SpriteFactors& f = sp.factors;
        const QelGpuV4 dr = channelOf(o, 16) * k, dg = channelOf(o, 8) * k, db = channelOf(o, 0) * k;
        const QelGpuV4 da = channelOf(o, 24) * k;
        const QelGpuV4 inv = one - sa;
        const QelGpuV4 sc = factorOf(f.srcColor, sa, inv), dcf = factorOf(f.dstColor, sa, inv);
        const QelGpuV4 sfa = factorOf(f.srcAlpha, sa, inv), dfa = factorOf(f.dstAlpha, sa, inv);
        auto blended = [&](QelGpuV4 s, QelGpuV4 sf, QelGpuV4 d, QelGpuV4 df) { return bytes(qelGpuSat(s * sf + d * df)); };
        argb = (blended(sa, sfa, da, dfa) << 24) | (blended(sr, sc, dr, dcf) << 16) | (blended(sg, sc, dg, dcf) << 8) |
               blended(sb, sc, db, dcf);
        break;
      }
      case DrawContext::SpriteStore::General:
        qelGpuVecs(colour[0])[j] = sr;
        qelGpuVecs(colour[1])[j] = sg;
        qelGpuVecs(colour[2])[j] = sb;
        qelGpuVecs(colour[3])[j] = sa;
        reinterpret_cast<QelGpuV4u*>(live)[j] = alive;
        continue;
    }
    reinterpret_cast<QelGpuV4u*>(outF)[j] = (argb & alive) | (o & ~alive);
  }
  if ((any[0] | any[1] | any[2] | any[3]) == 0) return;
  if (sp.store == DrawContext::SpriteStore::General)
    blendPixels(dc, colour, old, qelGpuLaneBits(reinterpret_cast<const QelGpuV4i*>(live)), outF);
  storeRun(runStart, outF, run);
  (void)byte;
}

// The sprite loop for one group of a row run starting at (x, y): the bytes
// form where it reads a texel row 1:1, the near-1:1 form, the copy form,
// or the stages.
void shadeSprite(DrawContext& dc, std::int32_t x, std::int32_t y, std::uint32_t mask, std::uint32_t run,
                 const SpriteCoords& coords) {
  const DrawContext::Sprite& sp = dc.sprite;
  // A group that reads a texel row 1:1 samples each texel with weight 1,
  // whatever the filter: the texels are taken as they stand.
  const std::uint8_t* aligned = coords.planes && coords.vStep == 0.0f && sp.minFilter == sp.magFilter
                                    ? alignedTexels(dc, coords, x, run)
                                    : nullptr;
  const bool byBytes = aligned != nullptr && sp.byteLiveFrom >= 0 && sp.identityMad;
  const bool copy = !byBytes && sp.copyForm && sp.identityMad && coords.planes && coords.vStep == 0.0f;
  if (dc.freshRow && !(copy && wide(dc))) clearUnder(dc, x, y, run);
  if (byBytes) {
    shadeBytes(dc, aligned, x, y, mask, run);
    return;
  }
  if (aligned == nullptr && !copy && coords.planes && coords.vStep == 0.0f && sp.identityMad && sp.byteLiveFrom >= 0 &&
      sp.store == DrawContext::SpriteStore::Factors && sp.minFilter == QelGpuFilter::Linear &&
      sp.magFilter == QelGpuFilter::Linear && shadeNear(dc, coords, x, y, mask, run))
    return;
  if (copy) {
    shadeCopyRows(dc, x, y, mask, run, coords);
    return;
  }
  shadeSpriteStages(dc, x, y, mask, run, coords, aligned);
}

// A primitive whose every group takes one way through shadeSprite, found
// once for the primitive from what shadeSprite asks of each group: a
// sprite that is not turned (v is the same along a row), filtered one way,
// whose texels are never read 1:1 (u steps by other than one texel a
// pixel), stored by the fused or replacing store and no candidate for the
// copy form or the near-1:1 bytes form. Its groups go straight to the rows
// caches and the store. A waiting clear is never done by groups under such
// a primitive (that takes the copy form), so its rows are cleared whole.
enum class SpriteRows : std::uint8_t { None, Point, Linear };
SpriteRows spriteRowsOf(const DrawContext& dc, float uStep, float vStep) {
  const DrawContext::Sprite& sp = dc.sprite;
#if defined(__x86_64__)
  const bool fused = sp.store != DrawContext::SpriteStore::General && wide(dc);
#else
  const bool fused = false;
#endif
  if (!fused || vStep != 0.0f || sp.minFilter != sp.magFilter) return SpriteRows::None;
  // alignedTexels's first test, which its every group fails.
  if (!(std::fabs(uStep * static_cast<float>(sp.width) - 1.0f) > 1e-3f)) return SpriteRows::None;
  if (sp.identityMad && (sp.copyForm || sp.byteLiveFrom >= 0)) return SpriteRows::None;
  return sp.magFilter == QelGpuFilter::Point ? SpriteRows::Point : SpriteRows::Linear;
}

// The group at column gx of a row run ending at column hi: how many of its
// columns the run holds, and their lanes.
struct GroupSpan {
  std::uint32_t run, mask;
};
__attribute__((always_inline)) inline GroupSpan groupSpanOf(std::int64_t gx, std::int64_t hi) {
  const std::uint32_t run = static_cast<std::uint32_t>(std::min<std::int64_t>(N, hi - gx + 1));
  return {run, run == 32 ? 0xFFFFFFFFu : (1u << run) - 1u};
}

// Calls f(x, mask, run) for each group of the row run from column lo to
// hi, left to right, with coords.x0 at the group's first column.
template <class F>
__attribute__((always_inline)) inline void eachGroup(std::int64_t lo, std::int64_t hi, SpriteCoords& coords, F&& f) {
  for (std::int64_t gx = lo; gx <= hi; gx += N) {
    const GroupSpan g = groupSpanOf(gx, hi);
    coords.x0 = static_cast<float>(gx);
    f(static_cast<std::int32_t>(gx), g.mask, g.run);
  }
}

#if defined(__x86_64__)
// Whether the shader arithmetic of a rows-way primitive, t * m + a by
// channel (t alone where it multiplies by 1 and adds 0), is +0 or more and
// never NaN in every lane, so that the store's clamp to [0, 1] is its upper
// half alone. The sampled t is never below +0 nor NaN: a point-sampled t is
// a byte times the rounded 1/255; a linear one is four bytes each times a
// product of two weights, summed, times 1/255, where each weight is a
// coordinate less its floor, in [0, 1) (the coordinate is first clamped to
// finite values, NaN to the lower bound), or 1 less such a value, in
// (0, 1]; every rounded product and sum of finite values +0 or more is +0
// or more and not NaN. With every lane of m and a finite and its sign bit
// clear, t * m is +0 or more (+inf at most, where it overflows, never
// inf * 0), and so is the sum with a: the maximum with +0 gives the value
// itself. The rows way evaluates no attribute per group: each multiplier's
// and addend's lanes hold one value over the whole primitive, its first
// lane's. A float is finite with its sign bit clear exactly where its bits,
// unsigned, lie below those of +inf.
bool rowsAtLeastZero(const DrawContext& dc) {
  const DrawContext::Sprite& sp = dc.sprite;
  if (sp.identityMad) return true;
  std::uint32_t most = 0;
  for (int c = 0; c < 4; ++c)
    most = std::max({most, std::bit_cast<std::uint32_t>(sp.mod[c][0]), std::bit_cast<std::uint32_t>(sp.add[c][0])});
  return most < 0x7F800000u;
}

// Where the target keeps alpha, stores the whole steps of the row run of
// `run` columns from column x on row y in place by one call, as
// storeGroupWide stores a group's: every lane is in the mask and the
// multiplier's and addend's lanes hold one value over the run (the rows
// ways' primitives). Gives the columns stored, 0 where the target keeps no
// alpha or the run is shorter than a step; the caller stores the rest by
// groups.
__attribute__((always_inline)) inline std::uint32_t storeWholeSteps(DrawContext& dc, const WideStore& store,
                                                                    std::int32_t y, std::int32_t x,
                                                                    std::uint32_t run, const RowSums& sums) {
  if (!dc.targetAlpha) return 0;
  // The step is eight or sixteen lanes: a mask rather than a division.
  const std::uint32_t whole = run & ~(store.step - 1u);
  if (whole == 0) return 0;
  std::uint32_t* const pixels = reinterpret_cast<std::uint32_t*>(dc.target->row(static_cast<std::uint32_t>(y))) + x;
  store.run(dc, nullptr, sums, 0xFFFFFFFFu, whole, pixels, pixels);
  return whole;
}

// shadeSprite's way for the groups of a row run of such a primitive that is
// point-sampled, from column lo to hi on row y, `coords` the planes' values
// on the row and vNext v on the next. Compiled for AVX2, which the rows
// way's fused store needs, so that the gather of the run's texel words and
// each group's clear test are done in line.
__attribute__((target("avx2"))) void shadePointRows(DrawContext& dc, const WideStore& store, std::int32_t y,
                                                    std::int64_t lo, std::int64_t hi, const SpriteCoords& coords,
                                                    float vNext) {
  const std::int32_t x = static_cast<std::int32_t>(lo);
  const std::uint32_t run = static_cast<std::uint32_t>(hi - lo + 1);
  const float vStep = coords.vStep;
  const std::uint32_t* words = pointRowWords(dc, coords, x, run);
  // A sprite drawn larger repeats its texel rows on the rows below: where
  // this run's words are those of the run before it, over the same
  // columns of the same primitive, the store takes the source values it
  // worked out there (the same operations on the same inputs) and blends
  // them over this row; otherwise it works them out, and keeps them where
  // the next row (at vNext) reads the same texel row, which may then take
  // them. Kept values no row takes are not written.
  DrawContext::PointRows& c = dc.pointRows;
  const std::int32_t end = x + static_cast<std::int32_t>(run);
  const bool reuse = c.valuesValid && c.valuesWords == c.wordsTaken && c.valuesFrom == x && c.valuesTo == end;
  // The next row's texel row, as pointRow will find it there (its x0
  // takes no part: v is the same along the row).
  const float vAfter = vNext + vStep * coords.x0;
  const std::int32_t rowAfter = pointTexelRow(dc, vAfter);
  const bool keep = !reuse && rowAfter == c.row;
  c.texelRowKnown = true;
  c.texelRowVBits = ColumnSpan::bits(vAfter);
  c.texelRow = rowAfter;
  if (!reuse) {
    c.valuesValid = keep;
    c.valuesWords = c.wordsTaken;
    c.valuesFrom = x;
    c.valuesTo = end;
  }
  const std::size_t stride = c.stride();
  // The run's whole steps in one call where the target keeps alpha (a step
  // of clear words is skipped as a group of them would be), the rest by
  // groups.
  RowSums runSums{nullptr, 0, 0.0f};
  runSums.words = words;
  if (reuse || keep) {
    runSums.values = c.values.data() + x;
    runSums.keep = c.keep.data() + x;
  }
  runSums.stride = stride;
  runSums.reuse = reuse;
  const std::int64_t from = lo + storeWholeSteps(dc, store, y, x, run, runSums);
  // eachGroup's groups, written out: a lambda's body would not be compiled
  // for AVX2.
  for (std::int64_t gx = from; gx <= hi; gx += N) {
    const std::uint32_t grun = static_cast<std::uint32_t>(std::min<std::int64_t>(N, hi - gx + 1));
    const std::int32_t at = static_cast<std::int32_t>(gx);
    RowSums sums{nullptr, 0, 0.0f};
    sums.words = words + (at - x);
    if (reuse || keep) {
      sums.values = c.values.data() + at;
      sums.keep = c.keep.data() + at;
    }
    sums.stride = stride;
    sums.reuse = reuse;
    if (dc.sprite.clearStepsDie && wordsAlphaClearEight(sums.words, grun)) continue;
    storeGroupWide(dc, store, at, y, grun == 32 ? 0xFFFFFFFFu : (1u << grun) - 1u, grun, nullptr, sums);
  }
}

// shadeSprite's way for the groups of a row run of such a primitive filtered
// linearly (shadePointRows takes the point-sampled), from column lo to hi
// on row y, whose coordinates are the planes' values on the row. (Taken as
// floats: a record passed on the stack is read back whole before its parts
// are all written, which stalls. Kept out of rasterConvex, as the row
// functions each are: inlined there, the set-up and the row loop around
// them compile worse.)
__attribute__((noinline)) void shadeSpriteRows(DrawContext& dc, const WideStore& store, std::int32_t y,
                                               std::int64_t lo, std::int64_t hi, float uBase, float uStep,
                                               float vBase, float vStep) {
  SpriteCoords coords{true, uBase, uStep, vBase, vStep, static_cast<float>(lo)};
  const std::int32_t x = static_cast<std::int32_t>(lo);
  const std::uint32_t run = static_cast<std::uint32_t>(hi - lo + 1);
  // The columns and taps of the whole run at once, as its groups would each
  // bring them up to date, then the clear tests and stores. The
  // multiplier's and addend's lanes hold their values over the primitive,
  // so clearGroupLives gives every group's mask (never empty) the whole
  // one's answer, clearStepsDie: a group whose taps are all clear is
  // skipped where it holds and stored where it does not.
  DrawContext::LinearRows& c = dc.linearRows;
  const float rowWeight = prepareLinearRows(dc, coords, x, run);
  // The run's whole steps in one call where the target keeps alpha (the
  // taps lie in the band arrays by target column over the whole run, and a
  // step whose taps are all clear is skipped as a group of them would be),
  // the rest by groups.
  lo += storeWholeSteps(dc, store, y, x, run, RowSums{&c, x, rowWeight});
  if (lo > hi) return;
  const bool sixteens = dc.state->widestVectors && haveWidestVectors();
  eachGroup(lo, hi, coords, [&](std::int32_t gx, std::uint32_t mask, std::uint32_t grun) {
    if (dc.sprite.clearStepsDie &&
        (sixteens ? bandAlphaClearSixteen(c, gx, grun) : bandAlphaClearEight(c, gx, grun)))
      return;
    storeGroupWide(dc, store, gx, y, mask, grun, nullptr, RowSums{&c, gx, rowWeight});
  });
}
#endif

#if defined(__x86_64__)
// The copy form's groups of a row run, from column lo to hi on row y, for
// a primitive whose every group shadeSprite sends to it: one for the
// copy's wide form (copyGroups) whose texels are never read 1:1.
bool copyRowsOf(const DrawContext& dc, float uStep) {
  return std::fabs(uStep * static_cast<float>(dc.sprite.width) - 1.0f) > 1e-3f;
}
void shadeCopyRowRun(DrawContext& dc, std::int32_t y, std::int64_t lo, std::int64_t hi, float uBase, float uStep,
                     float vBase, float vStep) {
  const SpriteCoords coords{true, uBase, uStep, vBase, vStep, static_cast<float>(lo)};
  const std::int32_t x = static_cast<std::int32_t>(lo);
  const std::uint32_t run = static_cast<std::uint32_t>(hi - lo + 1);
  const float rowWeight = prepareLinearRows(dc, coords, x, run);
  copyRunWide(dc, y, x, static_cast<std::int32_t>(hi), rowWeight);
}
// shadeCopyRowRun for row y and, where the next kCopyRowsAtOnce - 1 rows up
// to `last` each read row y's pair of texel rows from the same columns, for
// them too in one pass (copyRowsRunWide), every row's run from lo to hi.
// Each further row's waiting clear, if any, is reached here, with the
// groups' way (`byGroups`). Answers the rows drawn.
std::int64_t shadeCopyRowRuns(DrawContext& dc, std::int64_t y, std::int64_t last, std::int64_t lo, std::int64_t hi,
                              bool byGroups, float uBase, float uRowStep, float uStep, float vBase, float vRowStep,
                              float vStep) {
  auto coordsOf = [&](std::int64_t row) {
    const float fy = static_cast<float>(row);
    return SpriteCoords{true, uBase + uRowStep * fy, uStep, vBase + vRowStep * fy, vStep, static_cast<float>(lo)};
  };
  const SpriteCoords first = coordsOf(y);
  const std::int32_t x = static_cast<std::int32_t>(lo);
  const std::uint32_t run = static_cast<std::uint32_t>(hi - lo + 1);
  float weights[kCopyRowsAtOnce];
  bool fresh[kCopyRowsAtOnce];
  weights[0] = prepareLinearRows(dc, first, x, run);
  fresh[0] = dc.freshRow;
  std::uint32_t rows = 1;
  const DrawContext::LinearRows& c = dc.linearRows;
  for (; rows < kCopyRowsAtOnce && y + rows <= last; ++rows) {
    // The same columns (the u plane's base bits) and texel rows: the band
    // is gathered already, and prepareLinearRows leaves it as it is.
    const SpriteCoords next = coordsOf(y + rows);
    if (ColumnSpan::bits(next.uBase) != ColumnSpan::bits(first.uBase)) break;
    const DrawContext::LinearRows::Row texelRows = linearRow(dc, next);
    if (texelRows.first != c.bandYa || texelRows.second != c.bandYb) break;
    fresh[rows] = dc.rowClear != nullptr && dc.rowClear->reach(y + rows, lo, hi, byGroups);
    weights[rows] = prepareLinearRows(dc, next, x, run);
  }
  if (rows == 1) {
    copyRunWide(dc, static_cast<std::int32_t>(y), x, static_cast<std::int32_t>(hi), weights[0]);
  } else {
    copyRowsRunWide(dc, static_cast<std::int32_t>(y), x, static_cast<std::int32_t>(hi), weights, fresh, rows);
  }
  return rows;
}
#endif

// A full-screen layer composited 1:1 or a hair off it: an identity
// primitive not turned, filtered one way, that is no candidate for the copy
// form and whose u steps one texel a pixel. Every group of its rows is for
// the bytes form (shadeBytes) or, failing that, the near-1:1 form
// (shadeNear, for linear layers blended by factors); the rare group that is
// neither goes through the sprite loop's stages.
enum class LayerRows : std::uint8_t { None, Bytes, Near };
LayerRows layerRowsOf(const DrawContext& dc, float uStep, float vStep) {
  const DrawContext::Sprite& sp = dc.sprite;
  if (vStep != 0.0f || sp.minFilter != sp.magFilter || !sp.identityMad || sp.copyForm || sp.byteLiveFrom < 0)
    return LayerRows::None;
  // alignedTexels's and shadeNear's first test, which every group passes.
  if (std::fabs(uStep * static_cast<float>(sp.width) - 1.0f) > 1e-3f) return LayerRows::None;
  const bool near = sp.store == DrawContext::SpriteStore::Factors && sp.magFilter == QelGpuFilter::Linear;
  return near ? LayerRows::Near : LayerRows::Bytes;
}

#if defined(__x86_64__)
// The groups of a point-sampled layer's row run with every group decided
// in line, eight words at a time: a whole group of alpha 0 where those
// are discarded draws nothing; a whole group of opaque texels is stored
// as it stands (shadeBytes's two tests, in its order); any other whole
// group is blended where it lies, reading each step's pixels before
// writing them. The blend writes every lane back, a dropped one as it
// was, so it works in place only where that is what shadeBytes stores: a
// target with alpha (a dropped lane's word unchanged), or a draw where a
// group with a texel of alpha above 0 keeps a lane (its live test passes
// every such texel), when shadeBytes stores every lane too (the layer is
// never the target itself: such a draw goes through the stages). Part
// groups and groups not read 1:1 go the usual ways.
__attribute__((target("avx2"))) void shadePointLayerRowWide(DrawContext& dc, std::int32_t y, std::int64_t lo,
                                                             std::int64_t hi, SpriteCoords& coords,
                                                             const std::uint8_t* pointTexels) {
  static_assert(N == 32, "a group is four steps of eight words");
  const DrawContext::Sprite& sp = dc.sprite;
  const DrawContext::PointRows& c = dc.pointRows;
  const bool clearDies = sp.byteLiveFrom > 0;
  const bool opaqueStores = sp.byteLiveFrom <= 255;
  const bool inPlace = !(dc.state->widestVectors && haveWidestVectors()) && (dc.targetAlpha || sp.byteLiveFrom <= 1);
  const bool allLive = sp.byteLiveFrom == 0 ||
                       (sp.byteLiveFrom == 1 && sp.store != DrawContext::SpriteStore::Replace &&
                        sp.factors.dstAlpha != QelGpuBlend::Zero);
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  std::uint8_t* const targetRow = dc.target->row(static_cast<std::uint32_t>(y));
  // eachGroup's walk (its lambda would not be compiled for the wide vectors).
  for (std::int64_t gx = lo; gx <= hi; gx += N) {
    const auto [run, mask] = groupSpanOf(gx, hi);
    const std::int32_t x = static_cast<std::int32_t>(gx);
    coords.x0 = static_cast<float>(gx);
    const std::size_t at = static_cast<std::size_t>(x);
    if (dc.freshRow) clearUnder(dc, x, y, run);
    if (c.alignedRun[at] < static_cast<std::int32_t>(run)) {
      shadeSpriteStages(dc, x, y, mask, run, coords, nullptr);
      continue;
    }
    const std::uint8_t* aligned = pointTexels + static_cast<std::size_t>(c.xi[at]) * 4u;
    if (run != N) {
      shadeBytes(dc, aligned, x, y, mask, run);
      continue;
    }
    const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(aligned);
    const __m256i s0 = loadEight(src), s1 = loadEight(src + 8), s2 = loadEight(src + 16), s3 = loadEight(src + 24);
    if (clearDies &&
        _mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s2, s3)), alphaBits))
      continue;
    std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(targetRow + at * 4u);
    if (opaqueStores && _mm256_testc_si256(_mm256_and_si256(_mm256_and_si256(s0, s1), _mm256_and_si256(s2, s3)), alphaBits)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s0);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 8), s1);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 16), s2);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 24), s3);
      continue;
    }
    if (inPlace) {
      if (allLive) bytesLoopAllLiveWide(sp, src, dst, dst);
      else bytesLoopWide(sp, src, dst, mask, dst);
      continue;
    }
    shadeBytes(dc, aligned, x, y, mask, run);
  }
}
#endif

#if defined(__x86_64__)
// A group's words to memory past the cache, at a line's start.
__attribute__((target("avx2"), always_inline)) inline void streamGroup(std::uint8_t* to, const std::uint32_t* words) {
  for (std::uint32_t j = 0; j < N / 8; ++j)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to) + j, loadEight(words + 8 * j));
}
// The groups of a near-1:1 layer's row run whose columns are ready, with
// the eight-lane loop of the row's blend in line rather than called for
// each group: the same groups go the same ways as shadeLayerRows's.
constexpr std::int64_t kNearAhead = 512;  // pixels
template <bool OneAlpha, bool KeepAlpha, bool DeadEdge>
__attribute__((target("avx2"))) void shadeNearLayerRowWide(DrawContext& dc, const NearRow& row, SpriteCoords& coords,
                                                            std::int32_t y, std::int64_t lo, std::int64_t hi,
                                                            bool mayAlign) {
  const DrawContext::LinearRows& c = dc.linearRows;
  const bool stream = dc.rowClear != nullptr && dc.rowClear->streams();
  const bool opaqueLives = nearOpaqueLives(dc.sprite);
  NearGroupWork w;
  for (std::int64_t gx = lo; gx <= hi; gx += N) {
    const auto [run, mask] = groupSpanOf(gx, hi);
    const std::int32_t x = static_cast<std::int32_t>(gx);
    coords.x0 = static_cast<float>(gx);
    const std::size_t at = static_cast<std::size_t>(x);
    const std::uint8_t* aligned = nullptr;
    if (mayAlign && c.alignedRun[at] >= static_cast<std::int32_t>(run))
      aligned = reinterpret_cast<const std::uint8_t*>(row.rows[0] + c.xa[at]);
    std::uint8_t* const runStart = row.target + at * 4u;
    // The lines of the second texel row (the next row's first) and of the
    // target some way ahead, asked for now: the processor's own fetching
    // ahead leaves the first reads of each line waiting on memory.
    const std::uint32_t* const texelsAhead = row.rows[1] + std::min<std::int64_t>(gx + kNearAhead, dc.sprite.width - 1);
    std::uint8_t* const targetAhead = row.target + std::min<std::int64_t>(gx + kNearAhead, hi) * 4;
    __builtin_prefetch(texelsAhead);
    __builtin_prefetch(texelsAhead + 16);
    __builtin_prefetch(targetAhead, 1);
    __builtin_prefetch(targetAhead + 64, 1);
    // A whole group of a row still to be cleared, on whole lines: its
    // pixels are the clear's, read from the clear's words, and the group
    // goes past the cache to memory as the rest of such a row would (see
    // RowClear::clearNow), rather than each line being read first.
    if (dc.freshRow && aligned == nullptr && stream && run == N && (reinterpret_cast<std::uintptr_t>(runStart) & 63) == 0) {
      const std::uint32_t* const words = dc.rowClear->words;
      NearStep step = nearWholeBegin(dc, row, at, opaqueLives, w, words);
      if (step == NearStep::General) step = nearGroupBegin(dc, row, coords, x, mask, run, w, words);
      if (step == NearStep::Loop) {
        const bool any = nearLoopEight<OneAlpha, KeepAlpha, DeadEdge>(dc.sprite, w.src, w.old, ~0u, w.out, w.near);
        streamGroup(runStart, nearGroupEnd<true>(dc, row, x, run, w, any, false) ? w.out : words);
        continue;
      }
      if (step == NearStep::Kept) {
        streamGroup(runStart, words);
        continue;
      }
      if (step == NearStep::Done) continue;  // written whole
      clearUnder(dc, x, y, run);
      shadeSpriteStages(dc, x, y, mask, run, coords, nullptr);
      continue;
    }
    if (dc.freshRow) clearUnder(dc, x, y, run);
    if (aligned != nullptr) {
      shadeBytes(dc, aligned, x, y, mask, run);
      continue;
    }
    if (run == N) {
      const NearStep step = nearWholeBegin(dc, row, at, opaqueLives, w);
      if (step == NearStep::Loop) {
        const bool any = nearLoopEight<OneAlpha, KeepAlpha, DeadEdge>(dc.sprite, w.src, w.old, ~0u, w.out, w.near);
        nearGroupEnd<true>(dc, row, x, run, w, any);
        continue;
      }
      if (step == NearStep::Kept || step == NearStep::Done) continue;
      if (step == NearStep::NotNear) {
        shadeSpriteStages(dc, x, y, mask, run, coords, nullptr);
        continue;
      }
    }
    const NearStep step = nearGroupBegin(dc, row, coords, x, mask, run, w);
    if (step == NearStep::Loop) {
      const bool any = nearLoopEight<OneAlpha, KeepAlpha, DeadEdge>(dc.sprite, w.src, w.old, mask, w.out, w.near);
      nearGroupEnd<true>(dc, row, x, run, w, any);
      continue;
    }
    if (step != NearStep::NotNear) continue;
    shadeSpriteStages(dc, x, y, mask, run, coords, nullptr);
  }
}
#endif

// The groups of a row run of such a layer, from column lo to hi on row y,
// whose coordinates are the planes' values on the row (as floats, for the
// reason shadeSpriteRows gives, and kept out of rasterConvex alike).
__attribute__((noinline)) void shadeLayerRows(DrawContext& dc, LayerRows way, std::int32_t y, std::int64_t lo,
                                              std::int64_t hi, float uBase, float uStep, float vBase, float vStep) {
  SpriteCoords coords{true, uBase, uStep, vBase, vStep, static_cast<float>(lo)};
  // The row's texel rows and weights, and whether its groups may read 1:1
  // (a second row's weight of 0).
  const bool near = way == LayerRows::Near;
  NearRow row = near ? nearRowOf(dc, coords, y) : NearRow{};
  if (near && row.usable) {
    // Every group's columns at once, as each group would bring up its own.
    DrawContext::LinearRows& c = dc.linearRows;
    const std::int32_t x = static_cast<std::int32_t>(lo);
    const std::int32_t end = x + static_cast<std::int32_t>((hi - lo + N) / N * N);
    linearColumns(dc, coords, x, end);
    row.columnsReady = c.columns.holds(coords.uBase, coords.uStep, x, end);
    if (row.columnsReady) nearSpanOf(c);
    // The layer's primitive is an identity one: whether clear taps draw is
    // the draw's answer, for every mask.
    row.clearDies = !clearGroupLives(dc, ~0u);
#if defined(__x86_64__)
    row.wideClear = wide(dc);
#endif
  }
  const bool mayAlign = !near || row.frac == 0.0f;
#if defined(__x86_64__)
  if (near && row.usable && row.columnsReady && row.loop == bytesLoopNearWide &&
      dc.sprite.store == DrawContext::SpriteStore::Factors) {
    const DrawContext::Sprite& sp = dc.sprite;
    const bool oneAlpha = sp.factors.srcAlpha == QelGpuBlend::One, keepAlpha = sp.factors.dstAlpha == QelGpuBlend::Zero;
    auto (*const rowOf)(DrawContext&, const NearRow&, SpriteCoords&, std::int32_t, std::int64_t, std::int64_t, bool)
        ->void = sp.nearDeadGap < 67  // as bytesLoop
                     ? (oneAlpha ? (keepAlpha ? shadeNearLayerRowWide<true, true, true> : shadeNearLayerRowWide<true, false, true>)
                                 : (keepAlpha ? shadeNearLayerRowWide<false, true, true> : shadeNearLayerRowWide<false, false, true>))
                     : (oneAlpha ? (keepAlpha ? shadeNearLayerRowWide<true, true, false> : shadeNearLayerRowWide<true, false, false>)
                                 : (keepAlpha ? shadeNearLayerRowWide<false, true, false> : shadeNearLayerRowWide<false, false, false>));
    rowOf(dc, row, coords, y, lo, hi, mayAlign);
    return;
  }
#endif
  // Point-sampled, every group's texels lie on the row's one texel row: its
  // columns are brought up to date once for the run, as each group would
  // bring up its own, and each group asks alignedTexels's question of them.
  const bool point = !near && dc.sprite.magFilter == QelGpuFilter::Point;
  const std::uint8_t* pointTexels = nullptr;
  if (point) {
    const std::int32_t x = static_cast<std::int32_t>(lo);
    const std::int64_t groups = (hi - lo + N) / N;
    pointColumns(dc, coords, x, x + static_cast<std::int32_t>(groups * N), true);
    pointTexels = dc.sprite.texels + static_cast<std::size_t>(pointRow(dc, coords)) *
                                         static_cast<std::size_t>(dc.sprite.width) * 4u;
#if defined(__x86_64__)
    if (wide(dc) && dc.sprite.byteLiveFrom >= 0) {
      shadePointLayerRowWide(dc, y, lo, hi, coords, pointTexels);
      return;
    }
#endif
  }
  eachGroup(lo, hi, coords, [&](std::int32_t x, std::uint32_t mask, std::uint32_t run) {
    const std::uint8_t* aligned = nullptr;
    if (point) {
      const DrawContext::PointRows& c = dc.pointRows;
      const std::size_t at = static_cast<std::size_t>(x);
      if (c.alignedRun[at] >= static_cast<std::int32_t>(run))
        aligned = pointTexels + static_cast<std::size_t>(c.xi[at]) * 4u;
    } else if (mayAlign && row.columnsReady) {
      // alignedTexels's answer: the row's second weight is 0 and the
      // columns are up to date.
      const DrawContext::LinearRows& c = dc.linearRows;
      const std::size_t at = static_cast<std::size_t>(x);
      if (c.alignedRun[at] >= static_cast<std::int32_t>(run))
        aligned = reinterpret_cast<const std::uint8_t*>(row.rows[0] + c.xa[at]);
    } else if (mayAlign) {
      aligned = alignedTexels(dc, coords, x, run);
    }
    if (dc.freshRow) clearUnder(dc, x, y, run);
    if (aligned != nullptr) {
      shadeBytes(dc, aligned, x, y, mask, run);
      return;
    }
    // A group neither form takes goes through the stages, as shadeSprite
    // would send it after the same two refusals.
    if (near && row.usable && shadeNearGroup(dc, row, coords, x, mask, run)) return;
    shadeSpriteStages(dc, x, y, mask, run, coords, nullptr);
  });
}

// Runs the pixel shader on a group of lanes whose varyings are already in the
// bank and writes the surviving pixels. xs/ys give each lane's pixel, z its
// depth; when `run` is above 0 the lanes below it are the consecutive pixels
// of one row starting at (xs[0], ys[0]).
void shadeAndWrite(DrawContext& dc, const std::int32_t* xs, const std::int32_t* ys, const float* z,
                   std::uint32_t mask, std::uint32_t run) {
  QelGpuLaneBank& bank = *dc.bank;
  bank.killMask = 0;
  qelGpuRunProgram(*dc.ps, dc.psRun, bank, N);
  mask &= ~bank.killMask;
  if (mask == 0) return;

  // oC0 goes to the target as unsigned normalised values.
  float (*const colour)[N] = bank.out[kQelGpuOutPsColor0];
  const QelGpuV4 k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  if (dc.alphaTest && dc.alphaFunc != QelGpuCmp::Always) {
    alignas(64) std::int32_t a8[N];
    for (std::uint32_t k = 0; k < kQelGpuVecs; ++k)
      reinterpret_cast<QelGpuV4i*>(a8)[k] =
          __builtin_convertvector(qelGpuSat(qelGpuVecs(colour[3])[k]) * k255 + kHalf, QelGpuV4i);
    const std::int32_t ref = static_cast<std::int32_t>(dc.alphaRef);
    std::uint32_t pass = 0;
    switch (dc.alphaFunc) {
      case QelGpuCmp::Greater: {
        const QelGpuV4i r = {ref, ref, ref, ref};
        QelGpuV4i m[kQelGpuVecs];
        for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) m[k] = reinterpret_cast<const QelGpuV4i*>(a8)[k] > r;
        pass = qelGpuLaneBits(m);
        break;
      }
      default:
        for (std::uint32_t i = 0; i < N; ++i)
          pass |= static_cast<std::uint32_t>(compare(dc.alphaFunc, static_cast<std::uint32_t>(a8[i]), dc.alphaRef)) << i;
        break;
    }
    mask &= pass;
    if (mask == 0) return;
  }
  if (dc.depth != nullptr && (dc.depthTest || dc.stencil)) {
    for (std::uint32_t i = 0; i < N; ++i) {
      if (((mask >> i) & 1u) == 0) continue;
      std::uint8_t* p = dc.depth->row(static_cast<std::uint32_t>(ys[i])) + static_cast<std::uint32_t>(xs[i]) * 4u;
      std::uint32_t word;
      std::memcpy(&word, p, 4);
      const std::uint32_t stored = word >> 8, st = word & 0xFF;
      bool pass = true;
      if (dc.stencil && !compare(dc.stencilFunc, dc.stencilRef & dc.stencilMask & 0xFF, st & dc.stencilMask)) {
        pass = false;
        word = (word & ~0xFFu) | ((stencilApply(dc.stencilFail, st, dc.stencilRef) & dc.stencilWriteMask) |
                                  (st & ~dc.stencilWriteMask & 0xFF));
      } else {
        const std::uint32_t zq = quantiseDepth(z[i], dc.depth->format);
        const bool zpass = !dc.depthTest || compare(dc.depthFunc, zq, stored);
        if (dc.stencil) {
          const std::uint32_t ns = stencilApply(zpass ? dc.stencilPass : dc.stencilZFail, st, dc.stencilRef);
          word = (word & ~0xFFu) | (ns & dc.stencilWriteMask) | (st & ~dc.stencilWriteMask & 0xFF);
        }
        if (zpass && dc.depthTest && dc.depthWrite) word = (zq << 8) | (word & 0xFF);
        pass = zpass;
      }
      std::memcpy(p, &word, 4);
      if (!pass) mask &= ~(1u << i);
    }
    if (mask == 0) return;
  }

  QelGpuPixels& rt = *dc.target;
  const bool contiguous = run > 0 && dc.fast32;
  alignas(64) std::uint32_t old[N];
  std::uint8_t* runStart = nullptr;
  if (contiguous) {
    runStart = rt.row(static_cast<std::uint32_t>(ys[0])) + static_cast<std::uint32_t>(xs[0]) * 4u;
    if (dc.alphaBlendFused) {
      blendRunSrcAlpha(dc, colour, mask, runStart, run);
      return;
    }
    loadRun(dc, runStart, run, old);
  } else {
    for (std::uint32_t i = 0; i < N; ++i) {
      if (((mask >> i) & 1u) == 0) {
        old[i] = 0;
        continue;
      }
      old[i] = qelGpuReadArgb(rt, static_cast<std::uint32_t>(xs[i]), static_cast<std::uint32_t>(ys[i]));
    }
  }
  alignas(64) float src[4][N];
  for (int c = 0; c < 4; ++c) {
    const QelGpuV4* o = qelGpuVecs(colour[c]);
    QelGpuV4* d = qelGpuVecs(src[c]);
    for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) d[k] = qelGpuSat(o[k]);
  }
  alignas(64) std::uint32_t out[N];
  blendPixels(dc, src, old, mask, out);
  if (contiguous) {
    storeRun(runStart, out, run);
    return;
  }
  for (std::uint32_t i = 0; i < N; ++i) {
    if (((mask >> i) & 1u) == 0) continue;
    std::uint8_t* p = rt.row(static_cast<std::uint32_t>(ys[i])) + static_cast<std::uint32_t>(xs[i]) * rt.bytesPerPixel;
    if (dc.fast32) {
      std::memcpy(p, &out[i], 4);
    } else {
      const std::uint32_t packed = qelGpuPackArgb(rt.format, out[i]);
      if (rt.bytesPerPixel == 2) {
        const std::uint16_t v = static_cast<std::uint16_t>(packed);
        std::memcpy(p, &v, 2);
      } else {
        *p = static_cast<std::uint8_t>(packed);
      }
    }
  }
}

// --- Clipping -------------------------------------------------------------------

// Signed distance of a clip-space vertex to plane `p`; inside when >= 0.
inline float planeDistance(const float* v, int p) {
  switch (p) {
    case 0: return v[2];                       // near: z >= 0
    case 1: return v[3] - v[2];                // far: z <= w
    case 2: return kGuardBand * v[3] + v[0];   // x >= -g w
    case 3: return kGuardBand * v[3] - v[0];   // x <= g w
    case 4: return kGuardBand * v[3] + v[1];
    default: return kGuardBand * v[3] - v[1];
  }
}
constexpr int kPlanes = 6;

inline std::uint32_t outcode(const float* v) {
  std::uint32_t code = 0;
  for (int p = 0; p < kPlanes; ++p)
    if (!(planeDistance(v, p) >= 0.0f)) code |= 1u << p;
  return code;
}

void lerpVertex(const ClipVertex& a, const ClipVertex& b, float t, int floats, ClipVertex& out) {
  for (int i = 0; i < floats; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
}

// Clips a convex polygon in place; returns the new vertex count.
int clipPolygon(ClipVertex* poly, int count, std::uint32_t planes, int floats) {
  ClipVertex tmp[16];
  for (int p = 0; p < kPlanes && count > 0; ++p) {
    if ((planes & (1u << p)) == 0) continue;
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const ClipVertex& a = poly[i];
      const ClipVertex& b = poly[(i + 1) % count];
      const float da = planeDistance(a.v, p), db = planeDistance(b.v, p);
      if (da >= 0.0f) tmp[n++] = a;
      if ((da >= 0.0f) != (db >= 0.0f) && n < 16) lerpVertex(a, b, da / (da - db), floats, tmp[n++]);
    }
    count = n;
    std::copy(tmp, tmp + n, poly);
  }
  return count;
}

bool toScreen(const DrawContext& dc, const float* v, ScreenVertex& s) {
  if (!(v[3] > 0.0f)) return false;
  s.invW = 1.0f / v[3];
  s.x = dc.vpX + (v[0] * s.invW + 1.0f) * dc.vpHalfW;
  s.y = dc.vpY + (1.0f - v[1] * s.invW) * dc.vpHalfH;
  s.z = dc.vpMinZ + v[2] * s.invW * dc.vpScaleZ;
  s.fx = static_cast<std::int64_t>(std::floor(s.x * kSubPixel + 0.5f));
  s.fy = static_cast<std::int64_t>(std::floor(s.y * kSubPixel + 0.5f));
  return true;
}

// --- Triangles --------------------------------------------------------------------

struct Plane {
  float a, b, c;  // value at (x, y) = a + b x + c y
  float at(float x, float y) const { return a + b * x + c * y; }
};

Plane makePlane(const float* px, const float* py, const float* f, float inv) {
  // inv = 1 / twice the signed area.
  const float dx1 = px[1] - px[0], dy1 = py[1] - py[0], dx2 = px[2] - px[0], dy2 = py[2] - py[0];
  const float df1 = f[1] - f[0], df2 = f[2] - f[0];
  Plane p;
  p.b = (df1 * dy2 - df2 * dy1) * inv;
  p.c = (df2 * dx1 - df1 * dx2) * inv;
  p.a = f[0] - p.b * px[0] - p.c * py[0];
  return p;
}

// Whether the two-pass form (QelGpuSeparable) takes a primitive's rows,
// set up for it if so: a sprite not turned, filtered linearly both ways and
// drawn at most 1.9 texels a pixel across, by the fused or replacing
// store, whose multiplier and addend are the same over the primitive (or 1
// and 0), on a processor with the form's instructions. Layers drawn 1:1 or
// a hair off keep the bytes forms, which are quicker there. `constantOf`
// gives a lane array's value over the primitive, false where it varies.
template <class ConstantOf>
bool prepareSeparable(DrawContext& dc, const Plane& pu, const Plane& pv, ConstantOf&& constantOf) {
  const DrawContext::Sprite& sp = dc.sprite;
  if (!wide(dc) || !dc.state->widestVectors || !qelGpuSeparableAvailable()) return false;
  if (sp.minFilter != QelGpuFilter::Linear || sp.magFilter != QelGpuFilter::Linear ||
      sp.store == DrawContext::SpriteStore::General || pv.b != 0.0f)
    return false;
  // Finite planes keep the texel columns in the order of the target's.
  if (!std::isfinite(pu.a) || !std::isfinite(pu.b) || !std::isfinite(pu.c) || !std::isfinite(pv.a) ||
      !std::isfinite(pv.c))
    return false;
  if (!(std::fabs(pu.b * static_cast<float>(sp.width)) <= 1.9f)) return false;
  if (layerRowsOf(dc, pu.b, pv.b) != LayerRows::None) return false;
  QelGpuSeparableDraw d;
  d.texels = reinterpret_cast<const std::uint32_t*>(sp.texels);
  d.width = sp.width;
  d.identity = sp.identityMad;
  if (!d.identity)
    for (int c = 0; c < 4; ++c)
      if (!constantOf(sp.mod[c], d.mod[c]) || !constantOf(sp.add[c], d.add[c])) return false;
  d.killTests = sp.killTests;
  for (int e = 0; e < sp.killTests; ++e) {
    d.killChannel[e] = sp.killChannel[e];
    d.killAdd[e] = sp.killBySub ? -sp.killConst[e] : sp.killConst[e];
  }
  d.alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
  d.alphaRef = dc.alphaRef;
  d.replace = sp.store == DrawContext::SpriteStore::Replace;
  d.srcColor = sp.factors.srcColor;
  d.dstColor = sp.factors.dstColor;
  d.srcAlpha = sp.factors.srcAlpha;
  d.dstAlpha = sp.factors.dstAlpha;
  d.targetAlpha = dc.targetAlpha;
  return qelGpuSeparablePrepare(dc.separable, d);
}

// The rows queued for the two-pass form, drawn.
void flushSeparable(DrawContext& dc) {
  QelGpuSeparable& s = dc.separable;
  qelGpuSeparableRows(s, s.rows.data(), s.rows.size());
  s.rows.clear();
}

// Queues a row run of such a primitive, from column lo to hi on row y, for
// flushSeparable; false, queueing nothing, where the row's weight is out of
// all range (the groups then take the sprite loop's other ways).
bool queueSeparableRow(DrawContext& dc, const SpriteCoords& coords, std::int32_t y, std::int64_t lo, std::int64_t hi) {
  const DrawContext::LinearRows::Row ay = linearRow(dc, coords);
  if (!(ay.frac >= 0.0f && ay.frac < 1.0f)) return false;
  QelGpuSeparable& s = dc.separable;
  const std::int32_t from = static_cast<std::int32_t>(lo), to = static_cast<std::int32_t>(hi);
  if (!qelGpuSeparableColumnsHold(s, coords.uBase, coords.uStep, from, to)) {
    flushSeparable(dc);  // the queued rows read the columns known
    qelGpuSeparableColumns(s, coords.uBase, coords.uStep, from, to);
  }
  const DrawContext::Sprite& sp = dc.sprite;
  const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(sp.texels);
  QelGpuSeparableRow row;
  row.lo = from;
  row.hi = to;
  row.rowA = texels + static_cast<std::size_t>(ay.first) * static_cast<std::size_t>(sp.width);
  row.rowB = texels + static_cast<std::size_t>(ay.second) * static_cast<std::size_t>(sp.width);
  row.fy = ay.frac;
  row.target = reinterpret_cast<std::uint32_t*>(dc.target->row(static_cast<std::uint32_t>(y)));
  row.clear = dc.freshRow ? dc.rowClear->words : nullptr;
  s.rows.push_back(row);
  return true;
}

// Rasterises a convex polygon of three or four vertices. Two triangles that
// form a convex quadrilateral over one attribute plane (a sprite) are drawn
// as one: the covered pixels are exactly those of the two triangles, since
// the top-left rule gives pixels on the shared edge to exactly one of them.
// Returns false, drawing nothing, when four vertices do not qualify; whether
// they do depends on the vertices and the draw's state alone, never on the
// rows drawn. With `draw` false, only tells whether they qualify.
bool rasterConvex(DrawContext& dc, const ClipVertex* const* cv, int n, bool draw) {
  ScreenVertex s[4];
  for (int i = 0; i < n; ++i)
    if (!toScreen(dc, cv[i]->v, s[i])) return n == 3;
  std::int64_t area = 0;
  for (int i = 0; i < n; ++i) {
    const ScreenVertex& a = s[i];
    const ScreenVertex& b = s[(i + 1) % n];
    area += a.fx * b.fy - b.fx * a.fy;
  }
  if (area == 0) return n == 3;
  // Positive area is clockwise on screen (y grows downwards).
  if (dc.cull == QelGpuCull::CW && area > 0) return true;
  if (dc.cull == QelGpuCull::CCW && area < 0) return true;
  int order[4] = {0, 1, 2, 3};
  if (area < 0) {
    if (n == 3) std::swap(order[1], order[2]);
    else std::reverse(order, order + n);
    area = -area;
  }
  const ScreenVertex* v[4];
  const ClipVertex* c[4];
  for (int i = 0; i < n; ++i) {
    v[i] = &s[order[i]];
    c[i] = cv[order[i]];
  }
  if (n == 4) {
    // Strictly convex with one winding, or not a quad at all.
    for (int i = 0; i < 4; ++i) {
      const ScreenVertex& a = *v[i];
      const ScreenVertex& b = *v[(i + 1) % 4];
      const ScreenVertex& d = *v[(i + 2) % 4];
      if ((b.fx - a.fx) * (d.fy - a.fy) - (b.fy - a.fy) * (d.fx - a.fx) <= 0) return false;
    }
  }
  // The attribute planes come from the first three vertices; triangle area
  // of those for the plane solve.
  const std::int64_t planeArea =
      (v[1]->fx - v[0]->fx) * (v[2]->fy - v[0]->fy) - (v[1]->fy - v[0]->fy) * (v[2]->fx - v[0]->fx);

  std::int64_t minX = v[0]->fx, maxX = v[0]->fx, minY = v[0]->fy, maxY = v[0]->fy;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, v[i]->fx);
    maxX = std::max(maxX, v[i]->fx);
    minY = std::min(minY, v[i]->fy);
    maxY = std::max(maxY, v[i]->fy);
  }

  // Attribute planes over snapped positions.
  const float px[3] = {static_cast<float>(v[0]->fx) / kSubPixel, static_cast<float>(v[1]->fx) / kSubPixel,
                       static_cast<float>(v[2]->fx) / kSubPixel};
  const float py[3] = {static_cast<float>(v[0]->fy) / kSubPixel, static_cast<float>(v[1]->fy) / kSubPixel,
                       static_cast<float>(v[2]->fy) / kSubPixel};
  const float inv = kSubPixel * kSubPixel / static_cast<float>(planeArea);
  bool affine = v[0]->invW == v[1]->invW && v[0]->invW == v[2]->invW;
  if (n == 4 && !(affine && v[3]->invW == v[0]->invW)) return false;
  Plane planes[kMaxVaryings];
  const float qx = n == 4 ? static_cast<float>(v[3]->fx) / kSubPixel : 0.0f;
  const float qy = n == 4 ? static_cast<float>(v[3]->fy) / kSubPixel : 0.0f;
  auto fits = [&](const Plane& p, float value) {
    const float predicted = p.at(qx, qy);
    const float scale = std::max(1.0f, std::fabs(value));
    return std::fabs(predicted - value) <= 1e-5f * scale;
  };
  for (int k = 0; k < dc.varyingCount; ++k) {
    float f[3];
    for (int i = 0; i < 3; ++i) f[i] = c[i]->v[4 + k] * (affine ? 1.0f : v[i]->invW);
    planes[k] = makePlane(px, py, f, inv);
    if (n == 4 && !fits(planes[k], c[3]->v[4 + k])) return false;
  }
  const float fw[3] = {v[0]->invW, v[1]->invW, v[2]->invW};
  const float fz[3] = {v[0]->z, v[1]->z, v[2]->z};
  const Plane wPlane = makePlane(px, py, fw, inv);
  const Plane zPlane = makePlane(px, py, fz, inv);
  const bool needZ = dc.depth != nullptr && (dc.depthTest || dc.stencil);
  if (n == 4 && needZ && !fits(zPlane, v[3]->z)) return false;
  if (!draw) return true;

  // Pixel centres inside the box: ceil(min) .. floor(max).
  std::int64_t x0 = (minX + 255) >> kSubPixelBits, x1 = maxX >> kSubPixelBits;
  std::int64_t y0 = (minY + 255) >> kSubPixelBits, y1 = maxY >> kSubPixelBits;
  x0 = std::max<std::int64_t>(x0, dc.clipL);
  y0 = std::max<std::int64_t>(y0, dc.clipT);
  x1 = std::min<std::int64_t>(x1, dc.clipR - 1);
  y1 = std::min<std::int64_t>(y1, dc.clipB - 1);
  y0 = std::max(y0, dc.rowFrom);
  y1 = std::min(y1, dc.rowTo - 1);
  if (x0 > x1 || y0 > y1) return true;

  // Edge functions, edge i from vertex i to i+1; inside is >= 0 after the
  // top-left bias (pixels exactly on other edges are left out).
  std::int64_t stepX[4], stepY[4], rowStart[4];
  for (int e = 0; e < n; ++e) {
    const ScreenVertex& a = *v[e];
    const ScreenVertex& b = *v[(e + 1) % n];
    const std::int64_t dx = b.fx - a.fx, dy = b.fy - a.fy;
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    stepX[e] = -dy << kSubPixelBits;
    stepY[e] = dx << kSubPixelBits;
    rowStart[e] = dx * ((y0 << kSubPixelBits) - a.fy) - dy * ((x0 << kSubPixelBits) - a.fx) - (topLeft ? 0 : 1);
  }
  // A quad with its edges along the axes (a sprite not turned) covers the
  // same columns on every row it covers, and those rows form one run: both
  // are found once, by the tests the row loop makes on each row. A vertical
  // edge's function does not change by row; a horizontal one's does not
  // change by column and passes 0 once at most.
  bool rect = n == 4 && dc.state->fastPaths;
  for (int e = 0; e < n && rect; ++e) rect = stepX[e] == 0 || stepY[e] == 0;
  std::int64_t rectLo = x0, rectHi = x1;
  if (rect) {
    const std::int64_t top = y0;
    bool empty = false;
    for (int e = 0; e < 4; ++e) {
      const std::int64_t ev = rowStart[e], sx = stepX[e], sy = stepY[e];
      if (sx > 0) {
        if (ev < 0) rectLo = std::max(rectLo, x0 + (-ev + sx - 1) / sx);
      } else if (sx < 0) {
        if (ev < 0) empty = true;
        else rectHi = std::min(rectHi, x0 + ev / -sx);
      } else if (sy > 0) {
        if (ev < 0) y0 = std::max(y0, top + (-ev + sy - 1) / sy);
      } else if (sy < 0) {
        if (ev < 0) empty = true;
        else y1 = std::min(y1, top + ev / -sy);
      } else if (ev < 0) {
        empty = true;
      }
    }
    // Nothing covered: no row is drawn, all else goes as for any primitive.
    if (empty || rectLo > rectHi) y1 = y0 - 1;
  }

  QelGpuLaneBank& bank = *dc.bank;
  alignas(64) std::int32_t xs[N], ys[N];
  alignas(64) float lx[N], w[N], z[N];
  std::int64_t bound[4] = {0, 0, 0, 0};
  bool boundKnown[4] = {false, false, false, false};
  // Attributes with the same value everywhere (a sprite's colours) are
  // written once for the primitive; the plane would give exactly that value
  // at every pixel. Not for -0, which the plane's additions can turn into +0.
  // Inputs are never written by the pixel shader.
  bool constant[kMaxVaryings];
  // The sprite loop evaluates its texture coordinates itself where it can.
  int spriteU = -1, spriteV = -1;
  if (dc.sprite.active && affine) {
    for (int k = 0; k < dc.varyingCount; ++k) {
      if (dc.varyings[k].dest == dc.sprite.u) spriteU = k;
      if (dc.varyings[k].dest == dc.sprite.v) spriteV = k;
    }
  }
  const bool spritePlanes = spriteU >= 0 && spriteV >= 0;
  for (int k = 0; k < dc.varyingCount; ++k) {
    const Plane& p = planes[k];
    constant[k] = affine && p.b == 0.0f && p.c == 0.0f && !(p.a == 0.0f && std::signbit(p.a));
    if (constant[k]) {
      const QelGpuV4 value = qelGpuSplat(p.a);
      QelGpuV4* d = qelGpuVecs(dc.varyings[k].dest);
      for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) d[j] = value;
    }
  }
  if (dc.sprite.active) {
    dc.linearRows.right = static_cast<std::int32_t>(x1) + 1 + static_cast<std::int32_t>(N);
    // A sprite whose multiplier and addend alpha are zero over the whole
    // primitive (an overlay faded out) leaves every pixel at alpha 0, which
    // the alpha test refuses whatever the texels are: nothing is drawn.
    auto zeroOver = [&](const float* lanes) {
      const float* constants = &dc.psConstLanes[0][0][0];
      if (lanes >= constants && lanes < constants + kConstantLaneFloats) {
        return lanes[0] == 0.0f && !std::signbit(lanes[0]);
      }
      for (int k = 0; k < dc.varyingCount; ++k)
        if (dc.varyings[k].dest == lanes) return constant[k] && planes[k].a == 0.0f;
      return false;
    };
    if (dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater && zeroOver(dc.sprite.mod[3]) &&
        zeroOver(dc.sprite.add[3]))
      return true;
    auto oneOver = [&](const float* lanes) {
      const float* constants = &dc.psConstLanes[0][0][0];
      if (lanes >= constants && lanes < constants + kConstantLaneFloats) return lanes[0] == 1.0f;
      for (int k = 0; k < dc.varyingCount; ++k)
        if (dc.varyings[k].dest == lanes) return constant[k] && planes[k].a == 1.0f;
      return false;
    };
    dc.sprite.identityMad = true;
    for (int c = 0; c < 4; ++c)
      dc.sprite.identityMad = dc.sprite.identityMad && oneOver(dc.sprite.mod[c]) && zeroOver(dc.sprite.add[c]);
  }
  // On affine primitives, the attributes each group still has to evaluate.
  int perGroup[kMaxVaryings];
  int perGroupCount = 0;
  for (int k = 0; k < dc.varyingCount; ++k)
    if (!constant[k] && !(spritePlanes && (k == spriteU || k == spriteV))) perGroup[perGroupCount++] = k;
  const bool needLx = !affine || perGroupCount > 0 || needZ;
  // Whether every group of a row goes to the copy's wide form, which can
  // take a waiting clear as the pixels under it.
  const bool copyGroups = dc.sprite.active && dc.sprite.copyForm && dc.sprite.identityMad && spritePlanes &&
                          planes[spriteV].b == 0.0f && dc.fast32 && wide(dc);
  // Where every group of the primitive takes one way through the sprite
  // loop and evaluates no attribute of its own, the rows go to it whole.
  const SpriteRows rowsWay = dc.sprite.active && spritePlanes && perGroupCount == 0
                                 ? spriteRowsOf(dc, planes[spriteU].b, planes[spriteV].b)
                                 : SpriteRows::None;
#if defined(__x86_64__)
  const WideStore rowsStore =
      rowsWay != SpriteRows::None ? spriteStoreWideOf(dc, rowsAtLeastZero(dc)) : WideStore{nullptr, 0};
  // The rows way evaluates no attribute per group: the multiplier's and
  // addend's lanes hold their values over the whole primitive.
  dc.sprite.clearStepsDie = rowsWay != SpriteRows::None && !clearGroupLives(dc, ~0u);
  // The source values the rows way kept are the last primitive's.
  dc.pointRows.valuesValid = false;
#else
  (void)rowsWay;
#endif
#if defined(__x86_64__)
  const bool copyRows = copyGroups && perGroupCount == 0 && copyRowsOf(dc, planes[spriteU].b);
  // The copy form's rows write their groups over the target without
  // reading it but where texels are discarded: asking for the next row's
  // pixels ahead of them only costs.
  const bool fetchNextRow = !copyRows;
#else
  const bool fetchNextRow = true;
#endif
  const LayerRows layerWay = dc.sprite.active && spritePlanes && perGroupCount == 0 && rowsWay == SpriteRows::None
                                 ? layerRowsOf(dc, planes[spriteU].b, planes[spriteV].b)
                                 : LayerRows::None;
  // The value of a multiplier's or addend's lanes over the primitive.
  auto constantOf = [&](const float* lanes, float& value) {
    const float* constants = &dc.psConstLanes[0][0][0];
    if (lanes >= constants && lanes < constants + kConstantLaneFloats) {
      value = lanes[0];
      return true;
    }
    for (int k = 0; k < dc.varyingCount; ++k)
      if (dc.varyings[k].dest == lanes) {
        value = planes[k].a;
        return constant[k];
      }
    return false;
  };
  const bool separableRows = dc.sprite.active && spritePlanes && perGroupCount == 0 && dc.fast32 &&
                             prepareSeparable(dc, planes[spriteU], planes[spriteV], constantOf);
  // A near-1:1 layer's groups each take a waiting clear as the pixels
  // under them (shadeLayerRows), as the copy's do.
  const bool layerByGroups = layerWay == LayerRows::Near && !separableRows;
  for (std::int64_t y = y0; y <= y1; ++y) {
    // The covered pixels of a row form one run; find its ends exactly from
    // the edge functions instead of testing every pixel. A vertical edge
    // gives the same bound on every row, so its division is done once.
    std::int64_t lo = rectLo, hi = rectHi;
    bool empty = false;
    for (int e = 0; e < n && !rect; ++e) {
      const std::int64_t ev = rowStart[e], sx = stepX[e];
      if (sx > 0) {
        if (ev < 0) {
          if (!boundKnown[e]) bound[e] = x0 + (-ev + sx - 1) / sx;
          lo = std::max(lo, bound[e]);
        }
      } else if (sx < 0) {
        if (ev < 0) {
          empty = true;
        } else {
          if (!boundKnown[e]) bound[e] = x0 + ev / -sx;
          hi = std::min(hi, bound[e]);
        }
      } else if (ev < 0) {
        empty = true;
      }
      // The bound is reused only while the edge function does not change by row.
      boundKnown[e] = stepY[e] == 0 && (sx > 0 ? ev < 0 : ev >= 0);
      rowStart[e] += stepY[e];
    }
    if (empty || lo > hi) continue;
    if (dc.rowClear != nullptr) dc.freshRow = dc.rowClear->reach(y, lo, hi, copyGroups || layerByGroups);
    if (dc.sprite.active && !separableRows && fetchNextRow) {
      // The target's pixels of the next row are far from this row's in
      // memory, beyond what the processor fetches ahead by itself: ask for
      // those of this draw's next row now, about where this run lies (the
      // start of a long run; the processor follows on from there).
      const std::int64_t next = y + 1;
      if (next <= y1) {
        const std::uint8_t* at = dc.target->row(static_cast<std::uint32_t>(next)) + static_cast<std::size_t>(lo) * 4u;
        const std::int64_t bytes = std::min<std::int64_t>(hi - lo + 1, kPrefetchPixels) * 4;
        for (std::int64_t b = 0; b < bytes + 63; b += 64) __builtin_prefetch(at + b, 1);
      }
    }
    const float fy = static_cast<float>(y);
    if (separableRows) {
      const Plane& pu = planes[spriteU];
      const Plane& pv = planes[spriteV];
      const SpriteCoords coords{true, pu.a + pu.c * fy, pu.b, pv.a + pv.c * fy, pv.b, static_cast<float>(lo)};
      if (queueSeparableRow(dc, coords, static_cast<std::int32_t>(y), lo, hi)) {
        dc.freshRow = false;
        continue;
      }
    }
#if defined(__x86_64__)
    if (rowsWay == SpriteRows::Point) {
      const Plane& pu = planes[spriteU];
      const Plane& pv = planes[spriteV];
      const SpriteCoords coords{true, pu.a + pu.c * fy, pu.b, pv.a + pv.c * fy, pv.b, static_cast<float>(lo)};
      shadePointRows(dc, rowsStore, static_cast<std::int32_t>(y), lo, hi, coords,
                     pv.a + pv.c * static_cast<float>(y + 1));
      dc.freshRow = false;
      continue;
    }
    if (rowsWay != SpriteRows::None) {
      const Plane& pu = planes[spriteU];
      const Plane& pv = planes[spriteV];
      shadeSpriteRows(dc, rowsStore, static_cast<std::int32_t>(y), lo, hi, pu.a + pu.c * fy, pu.b, pv.a + pv.c * fy,
                      pv.b);
      dc.freshRow = false;
      continue;
    }
    if (copyRows) {
      const Plane& pu = planes[spriteU];
      const Plane& pv = planes[spriteV];
      if (rect && !separableRows) {
        // Every row's run is this one: the rows after it that read its
        // texel rows are drawn with it.
        y += shadeCopyRowRuns(dc, y, y1, lo, hi, copyGroups || layerByGroups, pu.a, pu.c, pu.b, pv.a, pv.c, pv.b) - 1;
      } else {
        shadeCopyRowRun(dc, static_cast<std::int32_t>(y), lo, hi, pu.a + pu.c * fy, pu.b, pv.a + pv.c * fy, pv.b);
      }
      dc.freshRow = false;
      continue;
    }
#endif
    if (layerWay != LayerRows::None) {
      const Plane& pu = planes[spriteU];
      const Plane& pv = planes[spriteV];
      shadeLayerRows(dc, layerWay, static_cast<std::int32_t>(y), lo, hi, pu.a + pu.c * fy, pu.b, pv.a + pv.c * fy,
                     pv.b);
      dc.freshRow = false;
      continue;
    }
    for (std::int64_t gx = lo; gx <= hi; gx += N) {
      const std::uint32_t lanes = static_cast<std::uint32_t>(std::min<std::int64_t>(N, hi - gx + 1));
      const std::uint32_t mask = lanes == 32 ? 0xFFFFFFFFu : (1u << lanes) - 1u;
      xs[0] = static_cast<std::int32_t>(gx);
      ys[0] = static_cast<std::int32_t>(y);
      if (needLx) {
        const QelGpuV4 start = qelGpuSplat(static_cast<float>(gx));
        for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
          const float f = static_cast<float>(4 * j);
          qelGpuVecs(lx)[j] = start + QelGpuV4{f, f + 1.0f, f + 2.0f, f + 3.0f};
        }
      }
      const QelGpuV4* LX = qelGpuVecs(lx);
      if (affine) {
        for (int g = 0; g < perGroupCount; ++g) {
          const int k = perGroup[g];
          const Plane& p = planes[k];
          QelGpuV4* d = qelGpuVecs(dc.varyings[k].dest);
          const QelGpuV4 base = qelGpuSplat(p.a + p.c * fy), pb = qelGpuSplat(p.b);
          for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) d[j] = base + pb * LX[j];
        }
      } else {
        const QelGpuV4 wb = qelGpuSplat(wPlane.a + wPlane.c * fy), wbx = qelGpuSplat(wPlane.b);
        const QelGpuV4 one = qelGpuSplat(1.0f);
        QelGpuV4* W = qelGpuVecs(w);
        for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) W[j] = one / (wb + wbx * LX[j]);
        for (int k = 0; k < dc.varyingCount; ++k) {
          const Plane& p = planes[k];
          QelGpuV4* d = qelGpuVecs(dc.varyings[k].dest);
          const QelGpuV4 base = qelGpuSplat(p.a + p.c * fy), pb = qelGpuSplat(p.b);
          for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) d[j] = (base + pb * LX[j]) * W[j];
        }
      }
      if (needZ || !dc.fast32) {
        for (std::uint32_t i = 0; i < N; ++i) {
          xs[i] = static_cast<std::int32_t>(gx) + static_cast<std::int32_t>(i);
          ys[i] = static_cast<std::int32_t>(y);
        }
      }
      if (needZ) {
        const float zb = zPlane.a + zPlane.c * fy;
        for (std::uint32_t i = 0; i < N; ++i) z[i] = zb + zPlane.b * lx[i];
      }
      if (dc.sprite.active) {
        SpriteCoords coords;
        if (spritePlanes) {
          const Plane& pu = planes[spriteU];
          const Plane& pv = planes[spriteV];
          coords.planes = true;
          coords.uBase = pu.a + pu.c * fy;
          coords.uStep = pu.b;
          coords.vBase = pv.a + pv.c * fy;
          coords.vStep = pv.b;
          coords.x0 = static_cast<float>(gx);
        }
        shadeSprite(dc, static_cast<std::int32_t>(gx), static_cast<std::int32_t>(y), mask, lanes, coords);
        continue;
      }
      shadeAndWrite(dc, xs, ys, z, mask, lanes);
    }
    dc.freshRow = false;
  }
  if (separableRows) flushSeparable(dc);
  (void)bank;
  return true;
}

void rasterTriangle(DrawContext& dc, const ClipVertex* const* cv) { rasterConvex(dc, cv, 3, true); }

// --- Lines and points ----------------------------------------------------------------

void rasterLine(DrawContext& dc, const ClipVertex& a, const ClipVertex& b) {
  ScreenVertex s[2];
  if (!toScreen(dc, a.v, s[0]) || !toScreen(dc, b.v, s[1])) return;
  const float fx0 = static_cast<float>(s[0].fx) / kSubPixel, fy0 = static_cast<float>(s[0].fy) / kSubPixel;
  const float fx1 = static_cast<float>(s[1].fx) / kSubPixel, fy1 = static_cast<float>(s[1].fy) / kSubPixel;
  const float dx = fx1 - fx0, dy = fy1 - fy0;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const float major0 = xMajor ? fx0 : fy0, major1 = xMajor ? fx1 : fy1;
  if (major0 == major1) return;
  // Pixels whose centre on the major axis lies in [start, end) of the
  // line's direction; the last pixel is left out, so strips of lines join.
  const float dir = major1 > major0 ? 1.0f : -1.0f;
  std::int64_t first, last;
  if (dir > 0) {
    first = static_cast<std::int64_t>(std::ceil(major0));
    last = static_cast<std::int64_t>(std::ceil(major1)) - 1;
  } else {
    first = static_cast<std::int64_t>(std::floor(major0));
    last = static_cast<std::int64_t>(std::floor(major1)) + 1;
  }
  const std::int64_t count = dir > 0 ? last - first + 1 : first - last + 1;
  if (count <= 0) return;
  const float span = major1 - major0;
  QelGpuLaneBank& bank = *dc.bank;
  alignas(64) std::int32_t xs[N], ys[N];
  alignas(64) float z[N];
  std::uint32_t lane = 0, mask = 0;
  auto flush = [&]() {
    if (mask != 0) shadeAndWrite(dc, xs, ys, z, mask, 0);
    lane = 0;
    mask = 0;
  };
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t m = first + (dir > 0 ? k : -k);
    const float t = (static_cast<float>(m) - major0) / span;
    const float minor = xMajor ? fy0 + dy * t : fx0 + dx * t;
    const std::int64_t n = static_cast<std::int64_t>(std::floor(minor + 0.5f));
    const std::int64_t x = xMajor ? m : n, y = xMajor ? n : m;
    if (x < dc.clipL || x >= dc.clipR || y < dc.clipT || y >= dc.clipB) continue;
    const float iw = s[0].invW + (s[1].invW - s[0].invW) * t;
    const float wv = 1.0f / iw;
    for (int j = 0; j < dc.varyingCount; ++j) {
      const float f0 = a.v[4 + j] * s[0].invW, f1 = b.v[4 + j] * s[1].invW;
      dc.varyings[j].dest[lane] = (f0 + (f1 - f0) * t) * wv;
    }
    xs[lane] = static_cast<std::int32_t>(x);
    ys[lane] = static_cast<std::int32_t>(y);
    z[lane] = s[0].z + (s[1].z - s[0].z) * t;
    mask |= 1u << lane;
    if (++lane == N) flush();
  }
  flush();
  (void)bank;
}

void rasterPoint(DrawContext& dc, const ClipVertex& a, std::int32_t* xs, std::int32_t* ys, float* z,
                 std::uint32_t& lane, std::uint32_t& mask) {
  if (outcode(a.v) != 0) return;  // outside the guard band a point is off screen anyway
  ScreenVertex s;
  if (!toScreen(dc, a.v, s)) return;
  // A one-pixel square centred on the point, with the top-left rule.
  const std::int64_t x = (s.fx - 128 + 255) >> kSubPixelBits;
  const std::int64_t y = (s.fy - 128 + 255) >> kSubPixelBits;
  if (x < dc.clipL || x >= dc.clipR || y < dc.clipT || y >= dc.clipB) return;
  for (int j = 0; j < dc.varyingCount; ++j) dc.varyings[j].dest[lane] = a.v[4 + j];
  xs[lane] = static_cast<std::int32_t>(x);
  ys[lane] = static_cast<std::int32_t>(y);
  z[lane] = s.z;
  mask |= 1u << lane;
  if (++lane == N) {
    shadeAndWrite(dc, xs, ys, z, mask, 0);
    lane = 0;
    mask = 0;
  }
}

// --- Vertex stage ---------------------------------------------------------------------

std::uint32_t declTypeSize(QelGpuDeclType t) {
  switch (t) {
    case QelGpuDeclType::Float1: return 4;
    case QelGpuDeclType::Float2: return 8;
    case QelGpuDeclType::Float3: return 12;
    case QelGpuDeclType::Float4: return 16;
    case QelGpuDeclType::UByte4: return 4;
  }
  return 0;
}

// Bit for bit, position first: the corners of a quad differ there, so a
// mismatch is usually found in the first word.
bool sameVertex(const ClipVertex* a, const ClipVertex* b, int floats) {
  if (a == b) return true;
  for (int i = 0; i < floats; ++i)
    if (std::bit_cast<std::uint32_t>(a->v[i]) != std::bit_cast<std::uint32_t>(b->v[i])) return false;
  return true;
}

// Whether triangle b shares an edge of triangle a in the opposite direction
// and brings one new vertex; `quad` is then the polygon in a's winding.
bool formsQuad(const ClipVertex* const* a, const ClipVertex* const* b, int floats, const ClipVertex** quad) {
  for (int e = 0; e < 3; ++e) {
    const ClipVertex* p = a[e];
    const ClipVertex* q = a[(e + 1) % 3];
    for (int f = 0; f < 3; ++f) {
      if (!sameVertex(b[f], q, floats) || !sameVertex(b[(f + 1) % 3], p, floats)) continue;
      const ClipVertex* extra = b[(f + 2) % 3];
      if (outcode(extra->v) != 0) return false;
      quad[0] = p;
      quad[1] = extra;
      quad[2] = q;
      quad[3] = a[(e + 2) % 3];
      return true;
    }
  }
  return false;
}

// Sprite::nearLiveGap and nearDeadGap. The least kept alpha, found by
// halving over the floats' bit patterns (in the order of the values for
// those of +0 up), is at L byte steps; a sampled alpha within d steps of a
// byte t is kept as t is when L is not within d of t. The gap leaves half a
// 1/255 step for the float sums' own rounding (see shadeNear).
void nearGaps(const DrawContext& dc, DrawContext::Sprite& sp) {
  constexpr int kAny = 32767;
  const int from = sp.byteLiveFrom;
  auto gap = [](double steps) {
    const double g = std::floor(255.0 * steps - 0.5);
    return g < 0.0 ? -1 : g > kAny ? kAny : static_cast<int>(g);
  };
  if (alphaLives(dc, sp, 0.0f)) {
    sp.nearLiveGap = sp.nearDeadGap = kAny;  // a sampled alpha is never below +0
    return;
  }
  std::uint32_t lo = 0, hi = ColumnSpan::bits(2.0f);
  if (!alphaLives(dc, sp, 2.0f)) {
    sp.nearLiveGap = -1;  // no byte is kept
    sp.nearDeadGap = kAny;
    return;
  }
  while (hi - lo > 1) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    float c;
    std::memcpy(&c, &mid, 4);
    (alphaLives(dc, sp, c) ? hi : lo) = mid;
  }
  float least;
  std::memcpy(&least, &hi, 4);
  const double at = 255.0 * static_cast<double>(least);
  sp.nearLiveGap = from <= 255 ? gap(from - at) : -1;
  sp.nearDeadGap = gap(at - (from - 1));
}

// Sets up the sprite loop when the program and the state allow it.
void matchSprite(DrawContext& dc) {
  dc.sprite = DrawContext::Sprite{};
  dc.sprite.targetOpaque = dc.targetAlpha ? 0u : 0xFF000000u;
  const QelGpuProgram& p = *dc.ps;
  if (!dc.state->fastPaths || p.code.size() != 4 || !dc.fast32) return;
  if (dc.depth != nullptr && (dc.depthTest || dc.stencil)) return;
  if (dc.alphaTest && dc.alphaFunc != QelGpuCmp::Always && dc.alphaFunc != QelGpuCmp::Greater) return;
  const QelGpuInstr& tex = p.code[0];
  const QelGpuInstr& mad = p.code[1];
  const QelGpuInstr& test = p.code[2];
  const QelGpuInstr& kill = p.code[3];
  auto plain = [](const QelGpuSrc& src) { return src.modifier == QelShaderTokens::kSrcModNone && !src.relative; };
  auto identity = [](const QelGpuSrc& src) {
    return src.swizzle[0] == 0 && src.swizzle[1] == 1 && src.swizzle[2] == 2 && src.swizzle[3] == 3;
  };
  if (tex.op != QelShaderTokens::kOpTex || tex.texMode != 0 || tex.dst.file != QelGpuFile::Temp || tex.dst.mask != 0xF ||
      tex.dst.saturate || tex.src[0].file != QelGpuFile::Texture || !plain(tex.src[0]) || tex.src[0].index >= 8 ||
      tex.sampler >= 16)
    return;
  const QelGpuSamplerSetup& sampler = dc.samplers[tex.sampler];
  const QelGpuPixels* px = sampler.pixels;
  auto knownFilter = [](QelGpuFilter f) { return f == QelGpuFilter::Point || f == QelGpuFilter::Linear; };
  if (px == nullptr || px->width == 0 || px->height == 0 || px->format != QelGpuFormat::A8R8G8B8 ||
      px->pitch != px->width * 4u || !knownFilter(sampler.minFilter) || !knownFilter(sampler.magFilter) ||
      sampler.addressU != QelGpuAddress::Clamp || sampler.addressV != QelGpuAddress::Clamp)
    return;
  // A draw that samples its own target goes through the stages: the
  // sprite loop's ways read texels ahead of the groups that draw over
  // them (a row's taps kept for the rows after, a run's gathered before
  // its groups), where the stages read each group's texels as it is drawn.
  if (px == dc.target) return;
  if (mad.op != QelShaderTokens::kOpMad || mad.dst.file != QelGpuFile::Out || mad.dst.index != kQelGpuOutPsColor0 ||
      mad.dst.mask != 0xF || mad.dst.saturate)
    return;
  if (mad.src[0].file != QelGpuFile::Temp || mad.src[0].index != tex.dst.index || !plain(mad.src[0]) ||
      !identity(mad.src[0]))
    return;
  // A multiplier or addend is a pixel colour input or a constant.
  auto lanesOf = [&](const QelGpuSrc& src, const float** out) {
    if (!plain(src)) return false;
    if (src.file == QelGpuFile::Input && src.index < 16) {
      for (int c = 0; c < 4; ++c) out[c] = dc.bank->input[src.index][src.swizzle[c]];
      return true;
    }
    if (src.file == QelGpuFile::Const && src.index < 32) {
      for (int c = 0; c < 4; ++c) out[c] = dc.psConstLanes[src.index][src.swizzle[c]];
      return true;
    }
    return false;
  };
  DrawContext::Sprite sp;
  if (!lanesOf(mad.src[1], sp.mod) || !lanesOf(mad.src[2], sp.add)) return;
  if ((test.op != QelShaderTokens::kOpAdd && test.op != QelShaderTokens::kOpSub) || test.dst.file != QelGpuFile::Temp ||
      test.dst.saturate || test.src[0].file != QelGpuFile::Out || test.src[0].index != kQelGpuOutPsColor0 ||
      !plain(test.src[0]) || test.src[1].file != QelGpuFile::Const || test.src[1].index >= 32 || !plain(test.src[1]))
    return;
  if (kill.op != QelShaderTokens::kOpTexKill || kill.src[0].file != QelGpuFile::Temp || kill.src[0].index != test.dst.index ||
      !plain(kill.src[0]))
    return;
  for (int c = 0; c < 4; ++c) {
    if ((kill.dst.mask & (1u << c)) == 0) continue;
    const int component = kill.src[0].swizzle[c];
    if ((test.dst.mask & (1u << component)) == 0) return;  // would test a value written elsewhere
    const std::uint8_t channel = test.src[0].swizzle[component];
    const float value = dc.psConst[test.src[1].index][test.src[1].swizzle[component]];
    bool seen = false;
    for (int e = 0; e < sp.killTests; ++e)
      seen = seen || (sp.killChannel[e] == channel && std::memcmp(&sp.killConst[e], &value, sizeof value) == 0);
    if (seen) continue;
    sp.killChannel[sp.killTests] = channel;
    sp.killConst[sp.killTests] = value;
    ++sp.killTests;
  }
  sp.killBySub = test.op == QelShaderTokens::kOpSub;
  sp.u = dc.bank->texture[tex.src[0].index][tex.src[0].swizzle[0]];
  sp.v = dc.bank->texture[tex.src[0].index][tex.src[0].swizzle[1]];
  sp.texels = px->data.data();
  sp.width = static_cast<std::int32_t>(px->width);
  sp.height = static_cast<std::int32_t>(px->height);
  if ((sp.width & (sp.width - 1)) == 0) {
    sp.widthShift = 0;
    while ((1 << sp.widthShift) < sp.width) ++sp.widthShift;
  }
  sp.minFilter = sampler.minFilter;
  sp.magFilter = sampler.magFilter;
  auto spriteFactor = [](QelGpuBlend f) {
    return f == QelGpuBlend::Zero || f == QelGpuBlend::One || f == QelGpuBlend::SrcAlpha || f == QelGpuBlend::InvSrcAlpha;
  };
  if (dc.blend && dc.writeMask == 0xF && dc.opColor == QelGpuBlendOp::Add && dc.opAlpha == QelGpuBlendOp::Add &&
      spriteFactor(dc.srcColor) && spriteFactor(dc.dstColor) && spriteFactor(dc.srcAlpha) && spriteFactor(dc.dstAlpha)) {
    sp.store = DrawContext::SpriteStore::Factors;
    sp.factors = {dc.srcColor, dc.dstColor, dc.srcAlpha, dc.dstAlpha};
  } else if (!dc.blend && dc.writeMask == 0xF)
    sp.store = DrawContext::SpriteStore::Replace;
  else
    sp.store = DrawContext::SpriteStore::General;
  sp.copyForm = sp.store == DrawContext::SpriteStore::Replace && sp.minFilter == QelGpuFilter::Linear &&
                sp.magFilter == QelGpuFilter::Linear &&
                (sp.killTests == 0 || (sp.killTests == 1 && sp.killChannel[0] == 3));
  // The bytes form: which alpha bytes live, by the float operations of
  // shadeSprite on an identity primitive's texel; it applies where they
  // are the bytes from some value on, as a discard by alpha and the alpha
  // test "greater" give.
  // The bytes form knows replacing, and alpha blending with alpha blended,
  // added over the target (One, InvSrcAlpha) or kept (One, Zero).
  const DrawContext::SpriteFactors& f = sp.factors;
  const bool bytesBlend =
      sp.store == DrawContext::SpriteStore::Replace ||
      (sp.store == DrawContext::SpriteStore::Factors && f.srcColor == QelGpuBlend::SrcAlpha &&
       f.dstColor == QelGpuBlend::InvSrcAlpha &&
       ((f.srcAlpha == QelGpuBlend::SrcAlpha && f.dstAlpha == QelGpuBlend::InvSrcAlpha) ||
        (f.srcAlpha == QelGpuBlend::One && (f.dstAlpha == QelGpuBlend::InvSrcAlpha || f.dstAlpha == QelGpuBlend::Zero))));
  bool alphaOnly = bytesBlend;
  for (int e = 0; e < sp.killTests; ++e) alphaOnly = alphaOnly && sp.killChannel[e] == 3;
  if (alphaOnly) {
    int from = 256;
    bool monotone = true, clearOfEdge = true;
    for (int t = 255; t >= 0; --t) {
      const float c = static_cast<float>(t) * (1.0f / 255.0f);
      for (int e = 0; e < sp.killTests; ++e) {
        const float kc = sp.killBySub ? -sp.killConst[e] : sp.killConst[e];
        // Four taps of alpha 0 sum to exactly +0; others to c within a few
        // rounding steps of c's size.
        if (t > 0 && !(std::fabs(c + kc) > 1e-5f)) clearOfEdge = false;
      }
      const bool alive = alphaLives(dc, sp, c);
      if (alive && from != t + 1) monotone = false;
      if (alive) from = t;
    }
    sp.byteLiveFrom = monotone ? from : -1;
    sp.flatLiveFrom = clearOfEdge ? sp.byteLiveFrom : -1;
    if (sp.byteLiveFrom >= 0) nearGaps(dc, sp);
  }
  sp.active = true;
  dc.sprite = sp;
}

// The vertex of a draw's index i; null for an index outside the vertex
// range the caller named, whose triangles draw nothing.
const ClipVertex* vertexOf(const std::vector<std::int64_t>& order, const std::vector<ClipVertex>& verts, std::uint64_t i) {
  const std::int64_t k = order[i];
  if (k < 0 || k >= static_cast<std::int64_t>(verts.size())) return nullptr;
  return &verts[static_cast<std::size_t>(k)];
}

// Whether list triangle t, of vertices `tri`, and the next one form a quad
// (formsQuad), given in `quad`.
bool closesQuad(const std::vector<std::int64_t>& order, const std::vector<ClipVertex>& verts, int floats,
                std::uint64_t t, const ClipVertex* const* tri, const ClipVertex** quad) {
  const ClipVertex* next[3] = {vertexOf(order, verts, 3 * t + 3), vertexOf(order, verts, 3 * t + 4),
                               vertexOf(order, verts, 3 * t + 5)};
  return next[0] && next[1] && next[2] && formsQuad(tri, next, floats, quad);
}

// Whether list triangle t and the next are drawn as one quad where t is
// reached as a triangle of its own: both inside the clip volume, sharing an
// edge, and taken by rasterConvex. Depends on their vertices and the draw's
// state alone.
bool pairsWithNext(DrawContext& dc, const QelGpuDrawCall& call, const std::vector<std::int64_t>& order,
                   const std::vector<ClipVertex>& verts, int floats, std::uint64_t t) {
  if (call.type != QelGpuPrimitive::TriangleList || t + 1 >= call.primitiveCount) return false;
  const ClipVertex* tri[3] = {vertexOf(order, verts, 3 * t), vertexOf(order, verts, 3 * t + 1),
                              vertexOf(order, verts, 3 * t + 2)};
  if (!tri[0] || !tri[1] || !tri[2]) return false;
  const ClipVertex* quad[4];
  // The shared edge first: it rules out most neighbours at their first
  // word, without the outcodes.
  if (!closesQuad(order, verts, floats, t, tri, quad)) return false;
  if ((outcode(tri[0]->v) | outcode(tri[1]->v) | outcode(tri[2]->v)) != 0) return false;
  return rasterConvex(dc, quad, 4, false);
}

// The triangles of a draw, in order, on the rows `dc` draws.
void drawTriangles(DrawContext& dc, const QelGpuDrawCall& call, const std::vector<std::int64_t>& order,
                   const std::vector<ClipVertex>& verts, int floats) {
  auto vertexAt = [&](std::uint64_t i) { return vertexOf(order, verts, i); };
  const bool list = call.type == QelGpuPrimitive::TriangleList;
  // A band of a draw spread over threads passes over the triangles outside
  // its rows before taking any vertex, and must still pair the others as
  // the whole draw does: triangle t begins a quad where the pair qualifies
  // and t is not the second of a quad begun at t - 1. `knownAt` is the last
  // triangle known to begin none, drawn alone or as a quad's second (-1
  // before the first).
  const bool banded = dc.triangleRows != nullptr;
  std::int64_t knownAt = -1;
  auto outsideBand = [&](std::uint64_t t) {
    const std::int32_t* rows = dc.triangleRows->data();
    return rows[2 * t + 1] < dc.rowFrom || rows[2 * t] >= dc.rowTo;
  };
  // pairsWithNext for a band. Triangles that share an edge share its two
  // vertices, whose rows lie within the rows of both: where the rows of j
  // and j + 1 do not meet, j pairs with none, known without reading their
  // vertices (mostly another band's, shaded on another core).
  auto pairs = [&](std::uint64_t j) {
    const std::int32_t* rows = dc.triangleRows->data();
    if (j + 1 < call.primitiveCount && (rows[2 * j + 3] < rows[2 * j] || rows[2 * j + 2] > rows[2 * j + 1]))
      return false;
    return pairsWithNext(dc, call, order, verts, floats, j);
  };
  // Whether triangle j, after knownAt, begins a quad: back over the run of
  // triangles that each pair with the next to where it starts (after one
  // that pairs with none, or at knownAt), whose first begins a quad, and
  // forward again, the parts alternating. A triangle is looked at once at
  // most by all the walks of one pass.
  auto begins = [&](std::uint64_t j) {
    if (!pairs(j)) return false;
    std::uint64_t k = j;
    while (static_cast<std::int64_t>(k) - 1 > knownAt && pairs(k - 1)) --k;
    return ((j - k) & 1) == 0;
  };
  for (std::uint64_t t = 0; t < call.primitiveCount; ++t) {
    if (banded) {
      if (outsideBand(t)) continue;
      // Reached after passing over t - 1: t may close the quad t - 1 began,
      // drawn here on this band's rows.
      if (list && t > 0 && knownAt != static_cast<std::int64_t>(t) - 1 && begins(t - 1)) {
        const ClipVertex* first[3] = {vertexAt(3 * t - 3), vertexAt(3 * t - 2), vertexAt(3 * t - 1)};
        const ClipVertex* quad[4];
        if (closesQuad(order, verts, floats, t - 1, first, quad)) rasterConvex(dc, quad, 4, true);
        knownAt = static_cast<std::int64_t>(t);
        continue;
      }
      knownAt = static_cast<std::int64_t>(t);
    }
    std::uint64_t i0, i1, i2;
    if (call.type == QelGpuPrimitive::TriangleList) {
      i0 = 3 * t;
      i1 = i0 + 1;
      i2 = i0 + 2;
    } else if ((t & 1) == 0) {
      i0 = t;
      i1 = t + 1;
      i2 = t + 2;
    } else {
      // Odd triangles of a strip swap their first two vertices to keep the winding.
      i0 = t + 1;
      i1 = t;
      i2 = t + 2;
    }
    const ClipVertex* tri[3] = {vertexAt(i0), vertexAt(i1), vertexAt(i2)};
    if (tri[0] == nullptr || tri[1] == nullptr || tri[2] == nullptr) continue;
    const std::uint32_t c0 = outcode(tri[0]->v), c1 = outcode(tri[1]->v), c2 = outcode(tri[2]->v);
    if (c0 & c1 & c2) continue;
    if ((c0 | c1 | c2) == 0) {
      // A following list triangle that shares an edge may close a quad,
      // drawn on this band's rows whichever of the two reaches them.
      if (list && t + 1 < call.primitiveCount) {
        const ClipVertex* quad[4];
        if (closesQuad(order, verts, floats, t, tri, quad) && rasterConvex(dc, quad, 4, true)) {
          knownAt = static_cast<std::int64_t>(t) + 1;
          ++t;
          continue;
        }
      }
      rasterTriangle(dc, tri);
      continue;
    }
    ClipVertex poly[16];
    poly[0] = *tri[0];
    poly[1] = *tri[1];
    poly[2] = *tri[2];
    const int n = clipPolygon(poly, 3, c0 | c1 | c2, floats);
    for (int k = 1; k + 1 < n; ++k) {
      const ClipVertex* fan[3] = {&poly[0], &poly[k], &poly[k + 1]};
      rasterTriangle(dc, fan);
    }
  }
}

// A context for another band of the same draw, copied from the first
// context (whose lane bank is fromBank and constant lanes fromConstants):
// its own lane bank and caches, and every pointer into the first context's
// bank or constants moved to its own.
void rebind(DrawContext& to, const QelGpuLaneBank* fromBank, const void* fromConstants, QelGpuLaneBank* bank) {
  auto moved = [&](const float* p) -> float* {
    const char* q = reinterpret_cast<const char*>(p);
    const char* b0 = reinterpret_cast<const char*>(fromBank);
    if (q >= b0 && q < b0 + sizeof(QelGpuLaneBank))
      return reinterpret_cast<float*>(reinterpret_cast<char*>(bank) + (q - b0));
    const char* c0 = static_cast<const char*>(fromConstants);
    if (q >= c0 && q < c0 + sizeof(ConstantLanes))
      return reinterpret_cast<float*>(reinterpret_cast<char*>(to.psConstLanes) + (q - c0));
    return const_cast<float*>(p);
  };
  to.bank = bank;
  for (int k = 0; k < to.varyingCount; ++k) to.varyings[k].dest = moved(to.varyings[k].dest);
  to.sprite.u = moved(to.sprite.u);
  to.sprite.v = moved(to.sprite.v);
  for (int c = 0; c < 4; ++c) {
    to.sprite.mod[c] = moved(to.sprite.mod[c]);
    to.sprite.add[c] = moved(to.sprite.add[c]);
  }
  to.psRun.constants = to.psConst;
  to.psRun.constantLanes = to.psConstLanes;
  to.psRun.samplers = to.samplers;
}

// Readies a context's caches, kept from an earlier draw, for its sprite
// draw (matchSprite has run).
void newSpriteDraw(DrawContext& dc) {
  if (!dc.sprite.active) return;
  dc.linearRows.newDraw(dc.sprite.width);
  dc.pointRows.newDraw(dc.sprite.width);
}

// The calling thread's context `from` as a spread draw begins, into
// `draft`, without from's caches: what each other thread makes its own
// context from.
void draftOf(DrawContext& draft, DrawContext& from) {
  DrawContext::LinearRows rows = std::move(from.linearRows);
  DrawContext::PointRows points = std::move(from.pointRows);
  draft = from;
  from.linearRows = std::move(rows);
  from.pointRows = std::move(points);
}

// Fills a context's constant lanes from its constants.
void broadcastConstants(DrawContext& dc) {
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 4; ++c)
      for (std::uint32_t i = 0; i < N; ++i) dc.psConstLanes[r][c][i] = dc.psConst[r][c];
}

// Makes `to` a context for another band of the draw of `draft` (draftOf),
// with to's own lane bank, cleared as the calling thread's is made for each
// draw, its own constant lanes, and its caches from earlier draws. Made on
// the thread that draws to's bands, so that what it writes lies in that
// thread's caches; it reads the draft's constants rather than their lanes,
// sixteen times as many lines written by the calling thread.
void bandContext(DrawContext& to, const DrawContext& draft, const void* fromConstants, QelGpuLaneBank* bank,
                 ConstantLanes* lanes) {
  std::memset(static_cast<void*>(bank), 0, sizeof *bank);
  DrawContext::LinearRows rows = std::move(to.linearRows);
  DrawContext::PointRows points = std::move(to.pointRows);
  to = draft;
  to.linearRows = std::move(rows);
  to.pointRows = std::move(points);
  to.psConstLanes = lanes->lanes;
  broadcastConstants(to);
  rebind(to, draft.bank, fromConstants, bank);
  newSpriteDraw(to);
}

// About how many pixels a draw's triangles cover: half the area of each
// one's box on screen, within the pixel rectangle.
std::int64_t coveredEstimate(const DrawContext& dc, const QelGpuDrawCall& call, const std::vector<std::int64_t>& order,
                             const std::vector<VertexSpot>& spots) {
  const std::int64_t rect = static_cast<std::int64_t>(dc.clipR - dc.clipL) * (dc.clipB - dc.clipT);
  std::int64_t total = 0;
  const std::uint64_t indices = order.size();
  for (std::uint64_t t = 0; t < call.primitiveCount; ++t) {
    const std::uint64_t first = call.type == QelGpuPrimitive::TriangleList ? 3 * t : t;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool known = false;
    for (std::uint64_t i = first; i < first + 3 && i < indices; ++i) {
      const std::int64_t k = order[i];
      if (k < 0 || k >= static_cast<std::int64_t>(spots.size())) continue;
      const VertexSpot& spot = spots[static_cast<std::size_t>(k)];
      // Near the eye plane or behind it a triangle may cover anything.
      if (spot.near) return rect;
      const float x = spot.x, y = spot.y;
      minX = known ? std::min(minX, x) : x;
      maxX = known ? std::max(maxX, x) : x;
      minY = known ? std::min(minY, y) : y;
      maxY = known ? std::max(maxY, y) : y;
      known = true;
    }
    if (!known) continue;
    const float w = std::min(maxX - minX, static_cast<float>(dc.clipR - dc.clipL));
    const float h = std::min(maxY - minY, static_cast<float>(dc.clipB - dc.clipT));
    if (w > 0 && h > 0) total += static_cast<std::int64_t>(w * h * 0.5f);
  }
  return std::min(total, rect);
}

// The first and last row each triangle of a draw may cover, a row to spare
// on either side; every row for a triangle that needs clipping.
std::vector<std::int32_t> rowsOfTriangles(const QelGpuDrawCall& call, const std::vector<std::int64_t>& order,
                                         const std::vector<VertexSpot>& spots) {
  std::vector<std::int32_t> rows(2 * static_cast<std::size_t>(call.primitiveCount));
  for (std::uint64_t t = 0; t < call.primitiveCount; ++t) {
    const std::uint64_t first = call.type == QelGpuPrimitive::TriangleList ? 3 * t : t;
    float lo = 0, hi = 0;
    bool known = true;
    for (std::uint64_t i = first; i < first + 3 && known; ++i) {
      const std::int64_t k = i < order.size() ? order[i] : -1;
      if (k < 0 || k >= static_cast<std::int64_t>(spots.size())) {
        lo = 1.0f;  // draws nothing
        hi = 0.0f;
        break;
      }
      const VertexSpot& spot = spots[static_cast<std::size_t>(k)];
      if (spot.clipped) {
        known = false;
        break;
      }
      const float y = spot.row;
      lo = i == first ? y : std::min(lo, y);
      hi = i == first ? y : std::max(hi, y);
    }
    std::int32_t* r = &rows[2 * t];
    if (!known || !(lo >= -1e8f && hi <= 1e8f)) {
      r[0] = INT32_MIN;
      r[1] = INT32_MAX;
    } else {
      r[0] = static_cast<std::int32_t>(std::floor(lo)) - 1;
      r[1] = static_cast<std::int32_t>(std::ceil(hi)) + 1;
    }
  }
  return rows;
}

// The first row of each thread's rows of a draw over rows top to bottom - 1,
// and bottom after the last: the calling thread's share of the work is
// `first`, each other thread's an even share of the rest. The work of a
// row is taken as one plus the number of triangles reaching it (the
// sprites of a frame crowd some rows more than others). Each thread's rows
// end within a few rows of where its share does, where the fewest
// triangles reach across: each thread a triangle reaches sets it up.
std::vector<std::int64_t> threadEdges(const std::vector<std::int32_t>& triangleRows, std::int64_t top,
                                      std::int64_t bottom, unsigned threads, double first) {
  const std::size_t rows = static_cast<std::size_t>(bottom - top);
  // The triangles whose rows start on each row, and those whose rows end
  // on the row before it.
  std::vector<std::int32_t> starting(rows + 1, 0), leaving(rows + 1, 0);
  for (std::size_t t = 0; 2 * t + 1 < triangleRows.size(); ++t) {
    const std::int64_t lo = std::max<std::int64_t>(triangleRows[2 * t], top);
    const std::int64_t hi = std::min<std::int64_t>(triangleRows[2 * t + 1], bottom - 1);
    if (lo > hi) continue;
    ++starting[static_cast<std::size_t>(lo - top)];
    ++leaving[static_cast<std::size_t>(hi - top + 1)];
  }
  // The work of the rows before each row, and the triangles reaching both
  // it and the row before.
  std::vector<std::int64_t> before(rows + 1);
  std::vector<std::int32_t> across(rows + 1);
  std::int64_t reaching = 0, sum = 0;
  for (std::size_t i = 0; i <= rows; ++i) {
    before[i] = sum;
    reaching -= leaving[i];
    across[i] = static_cast<std::int32_t>(reaching);
    reaching += starting[i];
    sum += 1 + reaching;
  }
  const double total = static_cast<double>(before[rows]);
  std::vector<std::int64_t> edges(threads + 1, bottom);
  edges[0] = top;
  for (unsigned k = 0; k + 1 < threads; ++k) {
    const double through = first + (1.0 - first) * k / (threads - 1);
    const std::int64_t goal = static_cast<std::int64_t>(total * through);
    const std::int64_t at = std::lower_bound(before.begin(), before.end(), goal) - before.begin();
    const std::int64_t from = std::max(edges[k] - top + 1, at - kBandEdgeRoom);
    const std::int64_t to = std::min(static_cast<std::int64_t>(rows), at + kBandEdgeRoom);
    std::int64_t best = std::clamp(at, edges[k] - top, static_cast<std::int64_t>(rows));
    for (std::int64_t i = from; i <= to; ++i) {
      const std::int32_t a = across[static_cast<std::size_t>(i)], b = across[static_cast<std::size_t>(best)];
      if (a < b || (a == b && std::abs(i - at) < std::abs(best - at))) best = i;
    }
    edges[k + 1] = top + best;
  }
  return edges;
}

}  // namespace

// Kept by the device from draw to draw, so that a draw neither clears nor
// takes afresh what the last one left usable: the calling thread's caches,
// and a context (with its caches), lane bank and constant lanes for each
// worker a draw's rows go to, made by the calling thread before its first
// draw there and only touched by that worker after.
struct QelGpuRasterKept {
  DrawContext::LinearRows linearRows;
  DrawContext::PointRows pointRows;
  std::unique_ptr<DrawContext> others[kQelGpuMaxThreads - 1];
  std::unique_ptr<QelGpuLaneBank> banks[kQelGpuMaxThreads - 1];
  std::unique_ptr<ConstantLanes> lanes[kQelGpuMaxThreads - 1];
  // The targets of the draws handed to the workers since the device last
  // settled, each with the first row each thread draws (the caller's, then
  // each worker's in turn) and the target's height after the last. The
  // draws themselves hold their targets.
  struct Owned {
    const QelGpuPixels* target = nullptr;
    std::weak_ptr<QelGpuPixels> alive;  // a target gone may leave its address to another
    std::vector<std::int64_t> edges;
  };
  std::vector<Owned> owned;
  // The calling thread's share of the work of a draw on each target whose
  // rows were shared out lately, moved each time the device settles
  // towards the share at which the threads finish together: the calling
  // thread has the draws' other work to do besides, and the rows of a
  // target are not all alike. Only how long the threads take depends on
  // it, never a pixel.
  struct Share {
    const QelGpuPixels* target = nullptr;
    unsigned threads = 0;
    double first = 0;
  };
  std::vector<Share> shares;

  double& shareOf(const QelGpuPixels* target, unsigned threads) {
    for (Share& s : shares)
      if (s.target == target && s.threads == threads) return s.first;
    if (shares.size() == 16) shares.erase(shares.begin());
    shares.push_back({target, threads, 1.0 / threads});
    return shares.back().first;
  }

  const Owned* ownerOf(const QelGpuPixels* target) const {
    for (const Owned& o : owned)
      if (o.target == target && !o.alive.expired()) return &o;
    return nullptr;
  }
};

void qelGpuRasterSettle(QelGpuDeviceState& st) {
  QelGpuRasterKept* kept = st.rasterKept.get();
  if (kept == nullptr || kept->owned.empty()) {
    qelGpuFinishPosted();  // another device's draws, on pixels this one uses
    return;
  }
  QelGpuPostedTimes times;
  qelGpuFinishPosted(&times);
  // How much sooner the workers finished than the calling thread (later,
  // where it is below 0), against all the work of their rows: the calling
  // thread's share moves by half of what would have evened them.
  if (times.busy > 0) {
    const double early = static_cast<double>(times.arrived - times.lastDone);
    for (const QelGpuRasterKept::Owned& o : kept->owned) {
      const unsigned threads = static_cast<unsigned>(o.edges.size() - 1);
      double& first = kept->shareOf(o.target, threads);
      const double all = static_cast<double>(times.busy) / std::max(1.0 - first, 0.05);
      first -= 0.5 * early * (threads - 1) / (threads * all);
      first = std::clamp(first, 0.1 / threads, std::min(0.9, 2.0 / threads));
    }
  }
  kept->owned.clear();
}

namespace {

// Lends the kept caches to the calling thread's context for one draw.
class KeptCaches {
 public:
  KeptCaches(DrawContext& dc, QelGpuDeviceState& st) : mDc(dc) {
    if (!st.rasterKept) st.rasterKept = std::make_shared<QelGpuRasterKept>();
    mKept = st.rasterKept.get();
    dc.linearRows = std::move(mKept->linearRows);
    dc.pointRows = std::move(mKept->pointRows);
  }
  ~KeptCaches() {
    mKept->linearRows = std::move(mDc.linearRows);
    mKept->pointRows = std::move(mDc.pointRows);
  }
  KeptCaches(const KeptCaches&) = delete;
  KeptCaches& operator=(const KeptCaches&) = delete;

 private:
  DrawContext& mDc;
  QelGpuRasterKept* mKept;
};

// A draw whose rows are shared out: what each worker needs to draw its
// rows after the calling thread has gone on, held until the last is done.
struct PostedDraw {
  std::shared_ptr<QelGpuRasterKept> kept;
  // What the draft's pointers reach.
  std::shared_ptr<QelGpuPixels> target, depth;
  std::array<std::shared_ptr<QelGpuPixels>, 16> textures;
  std::shared_ptr<const QelGpuProgram> ps;
  std::shared_ptr<RowClear> rowClear;
  QelGpuDrawCall call;
  std::vector<std::int64_t> order;
  std::vector<ClipVertex> verts;
  std::vector<std::int32_t> triangleRows;
  std::vector<std::int64_t> edges;  // the target's rows by thread (QelGpuRasterKept::Owned)
  int floats = 0;
  const void* constants = nullptr;  // the calling thread's constant lanes, as the draft names them
  DrawContext draft;                // draftOf the calling thread's context
  // The pixels whose postedWrites and postedReads count this draw, until
  // the last thread has let go of it.
  QelGpuPixels* writes = nullptr;
  std::vector<QelGpuPixels*> reads;

  PostedDraw() = default;
  PostedDraw(const PostedDraw&) = delete;
  PostedDraw& operator=(const PostedDraw&) = delete;
  ~PostedDraw() {
    if (writes != nullptr) writes->postedWrites.fetch_sub(1);
    for (QelGpuPixels* p : reads) p->postedReads.fetch_sub(1);
  }
};

// Thread `slot`'s rows of a shared-out draw, drawn on context c, and those
// of its rows the draw never reached cleared.
void drawRowsOf(DrawContext& c, const PostedDraw& j, unsigned slot) {
  c.rowFrom = j.edges[slot];
  c.rowTo = j.edges[slot + 1];
  c.triangleRows = &j.triangleRows;
  drawTriangles(c, j.call, j.order, j.verts, j.floats);
  if (j.rowClear) j.rowClear->finishRows(c.rowFrom, c.rowTo);
#if defined(__x86_64__)
  _mm_sfence();  // the rows' streamed stores, before the draw is done
#endif
  c.rowFrom = INT64_MIN;
  c.rowTo = INT64_MAX;
  c.triangleRows = nullptr;
}

// A worker's rows of a posted draw.
void drawPostedRows(void* p, unsigned slot) {
  PostedDraw& j = *static_cast<PostedDraw*>(p);
  QelGpuRasterKept& kept = *j.kept;
  DrawContext& c = *kept.others[slot - 1];
  bandContext(c, j.draft, j.constants, kept.banks[slot - 1].get(), kept.lanes[slot - 1].get());
  drawRowsOf(c, j, slot);
  c.rowClear = nullptr;
}

// Waits for the workers where a draw is about to write `target` itself,
// and they may still be drawing it.
void settleTarget(QelGpuDeviceState& st, const QelGpuPixels* target) {
  if (target->postedWrites.load() != 0) qelGpuRasterSettle(st);
}

// Shares the rows of a large draw out among the worker threads. Only the
// sprite loop is shared: it keeps nothing from one group to the next but
// its caches, so every pixel comes out the same whichever thread draws it,
// while the interpreter's registers carry over between groups. A draw that
// reads its own target stays on one thread, as its texels change under it.
//
// Each thread draws its own rows of the target, the same rows for every
// draw on it until the device settles (qelGpuRasterSettle), so that each
// pixel is drawn by one thread, draw after draw in order: the calling
// thread draws its rows at once and goes on, and each worker draws its
// rows of the draws handed to it in turn. The threads meet only where the
// device reads or writes the pixels otherwise, or a draw reads what
// another has drawn. Answers whether the draw was shared out, its row
// clear then done by the threads row by row.
bool drawTrianglesBanded(DrawContext& dc, const QelGpuDrawCall& call, std::vector<std::int64_t>& order,
                         std::vector<ClipVertex>& verts, const std::vector<VertexSpot>& spots, int floats,
                         const std::shared_ptr<RowClear>& rowClear) {
  auto alone = [&] {
    settleTarget(*dc.state, dc.target);
    drawTriangles(dc, call, order, verts, floats);
    return false;
  };
  unsigned threads = dc.state->rasterThreads == 0 ? qelGpuWorkerLimit()
                                                   : std::min(dc.state->rasterThreads, qelGpuWorkerLimit());
  bool selfRead = false;
  for (const QelGpuSamplerSetup& s : dc.samplers)
    selfRead = selfRead || (s.pixels != nullptr && (s.pixels == dc.target || s.pixels == dc.depth));
  if (threads <= 1 || !dc.sprite.active || selfRead || spots.size() != verts.size()) return alone();
  const std::int64_t covered = coveredEstimate(dc, call, order, spots);
  if (covered < kBandedArea) return alone();
  // Each thread sets up only the triangles that reach its rows, and goes on
  // from one row's taps to the next's within them. The rows the triangles
  // reach are shared by the work they bring to each row, each thread's
  // ending where the fewest triangles reach across.
  std::vector<std::int32_t> triangleRows = rowsOfTriangles(call, order, spots);
  std::int64_t top = dc.clipB, bottom = dc.clipT;
  for (std::size_t t = 0; 2 * t + 1 < triangleRows.size(); ++t) {
    top = std::min<std::int64_t>(top, triangleRows[2 * t]);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{triangleRows[2 * t + 1]} + 1);
  }
  top = std::max<std::int64_t>(top, dc.clipT);
  bottom = std::min<std::int64_t>(bottom, dc.clipB);
  const std::uint32_t span = bottom > top ? static_cast<std::uint32_t>(bottom - top) : 0;
  QelGpuRasterKept& kept = *dc.state->rasterKept;
  const QelGpuRasterKept::Owned* owner = kept.ownerOf(dc.target);
  std::vector<std::int64_t> edges;
  if (owner != nullptr) {
    edges = owner->edges;  // the rows each thread has drawn of this target so far
  } else {
    const unsigned parts = std::min<unsigned>(threads, span / kBandRows);
    if (parts <= 1) return alone();
    // Another device's workers may still be drawing the target by their
    // own rows.
    settleTarget(*dc.state, dc.target);
    edges = threadEdges(triangleRows, top, bottom, parts, kept.shareOf(dc.target, parts));
    edges.front() = 0;
    edges.back() = dc.target->height;
    kept.owned.push_back({dc.target, dc.state->renderTarget, edges});
  }
  const unsigned parts = static_cast<unsigned>(edges.size() - 1);
  for (unsigned s = 1; s < parts; ++s) {
    if (kept.others[s - 1]) continue;
    kept.others[s - 1] = std::make_unique<DrawContext>();
    kept.banks[s - 1] = std::make_unique<QelGpuLaneBank>();
    kept.lanes[s - 1] = std::make_unique<ConstantLanes>();
  }
  auto job = std::make_shared<PostedDraw>();
  job->kept = dc.state->rasterKept;
  job->target = dc.state->renderTarget;
  job->depth = dc.state->depthStencil;
  job->textures = dc.state->textures;
  job->ps = dc.state->pixelShader;
  job->rowClear = rowClear;
  job->call = call;
  job->order = std::move(order);
  job->verts = std::move(verts);
  job->triangleRows = std::move(triangleRows);
  job->edges = std::move(edges);
  job->floats = floats;
  job->constants = dc.psConstLanes;
  draftOf(job->draft, dc);
  job->writes = dc.target;
  dc.target->postedWrites.fetch_add(1);
  for (const auto& t : job->textures)
    if (t && std::find(job->reads.begin(), job->reads.end(), t.get()) == job->reads.end()) {
      job->reads.push_back(t.get());
      t->postedReads.fetch_add(1);
    }
  for (unsigned s = 1; s < parts; ++s) qelGpuPostWork(s, &drawPostedRows, job);
  // The calling thread's own rows, while the workers draw theirs.
  drawRowsOf(dc, *job, 0);
  return true;
}

struct VertexInput {
  int reg;
  const QelGpuVertexElement* element;  // null: reads (0, 0, 0, 1)
};

// The vertex program over the draw's vertices, up to kQelGpuLanes at a time.
struct VertexStage {
  const QelGpuDeviceState& st;
  const QelGpuProgram& vs;
  float constants[256][4];
  QelGpuRunContext run;
  QelGpuSamplerSetup noSamplers[16];
  std::vector<VertexInput> inputs;
  std::unique_ptr<QelGpuLaneBank> bank = std::make_unique<QelGpuLaneBank>();

  explicit VertexStage(const QelGpuDeviceState& state) : st(state), vs(*state.vertexShader) {
    std::memcpy(constants, st.vsConst, sizeof(constants));
    for (const auto& d : vs.defs) std::memcpy(constants[d.first], d.second.data(), 16);
    run.constants = constants;
    run.constantCount = 256;
    run.samplers = noSamplers;
    for (const QelGpuInputDecl& in : vs.inputs) {
      VertexInput vi{in.reg, nullptr};
      for (const QelGpuVertexElement& e : *st.decl)
        if (static_cast<std::uint8_t>(e.usage) == in.usage && e.usageIndex == in.usageIndex) vi.element = &e;
      inputs.push_back(vi);
    }
  }

  // Shades `lanes` vertices from stream vertex `first` on; the results are
  // in bank->out.
  void shade(std::uint32_t first, std::uint32_t lanes) {
    const std::uint8_t* vb = st.stream->data.data() + st.streamOffset;
    const std::size_t stride = st.streamStride;
    for (const VertexInput& vi : inputs) {
      float (*reg)[N] = bank->input[vi.reg];
      // Each lane's value, (0, 0, 0, 1) where the element leaves parts out;
      // the element's type and size decided once for the lanes.
      auto each = [&](auto value) {
        for (std::uint32_t i = 0; i < lanes; ++i) {
          float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
          if (vi.element != nullptr)
            value(v, vb + static_cast<std::size_t>(first + i) * stride + vi.element->offset);
          for (int c = 0; c < 4; ++c) reg[c][i] = v[c];
        }
      };
      auto floats = [&](auto size) {
        each([](float* v, const std::uint8_t* p) { std::memcpy(v, p, decltype(size)::value); });
      };
      switch (vi.element != nullptr ? vi.element->type : QelGpuDeclType::Float4) {
        case QelGpuDeclType::UByte4:
          each([](float* v, const std::uint8_t* p) {
            for (int c = 0; c < 4; ++c) v[c] = static_cast<float>(p[c]);
          });
          break;
        case QelGpuDeclType::Float1: floats(std::integral_constant<std::size_t, 4>{}); break;
        case QelGpuDeclType::Float2: floats(std::integral_constant<std::size_t, 8>{}); break;
        case QelGpuDeclType::Float3: floats(std::integral_constant<std::size_t, 12>{}); break;
        case QelGpuDeclType::Float4: floats(std::integral_constant<std::size_t, 16>{}); break;
        default: floats(std::integral_constant<std::size_t, 0>{}); break;
      }
    }
    for (auto& slot : bank->out)
      for (int c = 0; c < 4; ++c)
        for (std::uint32_t i = 0; i < N; ++i) slot[c][i] = c == 3 ? 1.0f : 0.0f;
    qelGpuRunProgram(vs, run, *bank, lanes);
  }
};

// Whether a checked draw is known to change no pixel, on any device: a
// pixel program whose oC0 is a texel times a multiplier plus an addend,
// whose alpha are both zero over the whole draw, under the alpha test
// "greater": every pixel has alpha 0, which no reference passes, and a
// pixel the alpha test refuses leaves colour, depth and stencil alone. A
// faded-out overlay over the whole window is such a draw.
bool drawChangesNothing(const QelGpuDeviceState& st, const QelGpuDrawCall& call) {
  if (st.get(QelGpuRenderState::AlphaTestEnable) == 0 ||
      static_cast<QelGpuCmp>(st.get(QelGpuRenderState::AlphaFunc) & 7) != QelGpuCmp::Greater)
    return false;
  const QelGpuProgram& ps = *st.pixelShader;
  if (ps.code.size() < 2) return false;
  const QelGpuInstr& tex = ps.code[0];
  const QelGpuInstr& mad = ps.code[1];
  auto plain = [](const QelGpuSrc& src) { return src.modifier == QelShaderTokens::kSrcModNone && !src.relative; };
  if (tex.op != QelShaderTokens::kOpTex || tex.dst.file != QelGpuFile::Temp || tex.dst.mask != 0xF || tex.dst.saturate)
    return false;
  if (mad.op != QelShaderTokens::kOpMad || mad.dst.file != QelGpuFile::Out || mad.dst.index != kQelGpuOutPsColor0 ||
      mad.dst.mask != 0xF || mad.dst.saturate || mad.src[0].file != QelGpuFile::Temp ||
      mad.src[0].index != tex.dst.index || !plain(mad.src[0]) || mad.src[0].swizzle[3] != 3)
    return false;
  for (std::size_t i = 2; i < ps.code.size(); ++i)
    if (ps.code[i].op != QelShaderTokens::kOpTexKill && ps.code[i].dst.file == QelGpuFile::Out) return false;
  // The alpha of a multiplier or addend: a constant, or a colour input
  // whose value at every vertex saturates to zero.
  int inputs[2] = {-1, -1};
  int inputCount = 0;
  for (int k = 1; k <= 2; ++k) {
    const QelGpuSrc& src = mad.src[k];
    if (!plain(src)) return false;
    const std::uint8_t c = src.swizzle[3];
    if (src.file == QelGpuFile::Const) {
      if (src.index >= 32) return false;
      float value = st.psConst[src.index][c];
      for (const auto& d : ps.defs)
        if (d.first == src.index) value = d.second[c];
      if (value != 0.0f) return false;
    } else if (src.file == QelGpuFile::Input && src.index < 2) {
      inputs[inputCount++] = src.index * 4 + c;
    } else {
      return false;
    }
  }
  if (inputCount == 0) return true;
  // The vertex program is run here only for a few vertices: an overlay is
  // a quad, and a long draw is not worth running twice.
  if (call.vertexCount > 2 * N) return false;
  VertexStage stage(st);
  for (std::uint32_t base = 0; base < call.vertexCount; base += N) {
    const std::uint32_t lanes = std::min<std::uint32_t>(N, call.vertexCount - base);
    stage.shade(call.firstVertex + base, lanes);
    for (int k = 0; k < inputCount; ++k) {
      const float* values = stage.bank->out[kQelGpuOutColor0 + inputs[k] / 4][inputs[k] % 4];
      for (std::uint32_t i = 0; i < lanes; ++i)
        if (values[i] > 0.0f) return false;  // colour outputs saturate: anything else becomes 0
    }
  }
  return true;
}

}  // namespace

QelGpuResult qelGpuDraw(QelGpuDeviceState& st, const QelGpuDrawCall& call) {
  if (!st.inScene) return QelGpuResult::InvalidCall;
  if (!st.vertexShader || !st.pixelShader || !st.decl || !st.stream || !st.renderTarget)
    return QelGpuResult::InvalidCall;
  if (call.indexed && !st.indices) return QelGpuResult::InvalidCall;
  ++st.counts.draw;
  if (call.primitiveCount == 0 || st.coop != QelGpuCoop::Ok) return QelGpuResult::Ok;
  const std::vector<QelGpuVertexElement>& decl = *st.decl;
  const std::uint32_t stride = st.streamStride;
  for (const QelGpuVertexElement& e : decl)
    if (e.offset + declTypeSize(e.type) > stride) return QelGpuResult::InvalidCall;
  const std::uint64_t streamEnd =
      st.streamOffset + (static_cast<std::uint64_t>(call.firstVertex) + call.vertexCount) * stride;
  if (call.vertexCount == 0 || streamEnd > st.stream->data.size()) return QelGpuResult::InvalidCall;

  // Indices of the primitives, relative to firstVertex.
  std::uint64_t indexCount = 0;
  switch (call.type) {
    case QelGpuPrimitive::PointList: indexCount = call.primitiveCount; break;
    case QelGpuPrimitive::LineList: indexCount = 2ull * call.primitiveCount; break;
    case QelGpuPrimitive::TriangleList: indexCount = 3ull * call.primitiveCount; break;
    case QelGpuPrimitive::TriangleStrip: indexCount = call.primitiveCount + 2ull; break;
  }
  // One draw's vertex and index work is bounded, so its memory is too.
  if (call.vertexCount > kMaxDrawVertices || indexCount > kMaxDrawIndices) return QelGpuResult::InvalidCall;
  if (call.indexed) {
    const std::uint32_t isize = st.indexFormat == QelGpuFormat::Index32 ? 4 : 2;
    if ((static_cast<std::uint64_t>(call.startIndex) + indexCount) * isize > st.indices->data.size())
      return QelGpuResult::InvalidCall;
  } else if (indexCount > call.vertexCount) {
    return QelGpuResult::InvalidCall;
  }
  // A run that skips the pixel work has still had the call checked and counted.
  if (!qelGpuPixelsSkipped() && !(st.fastPaths && drawChangesNothing(st, call))) st.backend->draw(st, call, indexCount);
  return QelGpuResult::Ok;
}

namespace {

// Answers whether the draw's rows were shared out (drawTrianglesBanded).
bool rasterDraw(QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount,
                const std::shared_ptr<RowClear>& rowClear) {
  const QelGpuProgram& ps = *st.pixelShader;
  std::vector<std::int64_t> order(indexCount);
  if (call.indexed) {
    const std::uint32_t isize = st.indexFormat == QelGpuFormat::Index32 ? 4 : 2;
    const std::uint8_t* ib = st.indices->data.data() + static_cast<std::size_t>(call.startIndex) * isize;
    for (std::uint64_t i = 0; i < indexCount; ++i) {
      std::uint32_t index = 0;
      if (isize == 4) {
        std::memcpy(&index, ib + i * 4, 4);
      } else {
        std::uint16_t v16;
        std::memcpy(&v16, ib + i * 2, 2);
        index = v16;
      }
      order[i] = static_cast<std::int64_t>(call.baseVertex) + index - call.firstVertex;
    }
  } else {
    for (std::uint64_t i = 0; i < indexCount; ++i) order[i] = static_cast<std::int64_t>(i);
  }

  DrawContext dc;
  ConstantLanes constantLanes;
  dc.psConstLanes = constantLanes.lanes;
  dc.state = &st;
  dc.target = st.renderTarget.get();
  dc.rowClear = rowClear.get();
  dc.depth = st.depthStencil.get();
  dc.ps = &ps;
  // Value-initialised, all zero, as bandContext clears a worker's kept bank.
  auto bank = std::make_unique<QelGpuLaneBank>();
  dc.bank = bank.get();
  const KeptCaches kept(dc, st);

  // Varyings: the pixel shader's declared inputs, component by component.
  int outSlot[kMaxVaryings];
  int outComp[kMaxVaryings];
  auto addInputs = [&](int count, std::uint32_t mask, const std::uint8_t* components, int firstSlot,
                       auto& lanes) {
    for (int i = 0; i < count; ++i) {
      if ((mask & (1u << i)) == 0) continue;
      const std::uint8_t m = components[i] ? components[i] : 0xF;
      for (int c = 0; c < 4; ++c) {
        if ((m & (1u << c)) == 0) continue;
        outSlot[dc.varyingCount] = firstSlot + i;
        outComp[dc.varyingCount] = c;
        dc.varyings[dc.varyingCount++].dest = lanes[i][c];
      }
    }
  };
  addInputs(2, ps.colorInputMask, ps.colorInputComponents, kQelGpuOutColor0, bank->input);
  addInputs(8, ps.texInputMask, ps.texInputComponents, kQelGpuOutTex0, bank->texture);
  const int floats = 4 + dc.varyingCount;

  // Vertex stage, kQelGpuLanes vertices at a time, over the vertices the
  // indices reach: the range a caller names may be a whole buffer of which
  // the draw uses the start.
  std::int64_t lowest = call.vertexCount, highest = -1;
  for (const std::int64_t k : order) {
    lowest = std::min(lowest, k);
    highest = std::max(highest, k);
  }
  const std::uint32_t shaded = static_cast<std::uint32_t>(std::clamp<std::int64_t>(highest + 1, 0, call.vertexCount));
  // Triangles that may be spread over threads (drawTrianglesBanded) have
  // their vertices' spots worked out as they are shaded.
  const unsigned threads =
      st.rasterThreads == 0 ? qelGpuWorkerLimit() : std::min(st.rasterThreads, qelGpuWorkerLimit());
  std::vector<ClipVertex> verts(shaded);
  std::vector<VertexSpot> spots;
  if (threads > 1 && (call.type == QelGpuPrimitive::TriangleList || call.type == QelGpuPrimitive::TriangleStrip))
    spots.resize(shaded);
  // Groups of N vertices from `start` on; a group's lanes are shaded
  // together, each as it would be alone, so bands of whole groups give the
  // same vertices on any thread.
  struct VertexJob {
    const QelGpuDeviceState* st;
    const QelGpuDrawCall* call;
    std::vector<ClipVertex>* verts;
    VertexSpot* spots;  // null: none wanted
    const int* outSlot;
    const int* outComp;
    int varyingCount;
    std::uint32_t start, shaded, groups, bands;
    // Each thread's stage, made at its first band and used for the rest:
    // each is only ever touched by its slot's one thread.
    std::unique_ptr<VertexStage>* stages;
  };
  std::unique_ptr<VertexStage> stages[kQelGpuMaxThreads];
  VertexJob vjob{&st, &call, &verts, spots.empty() ? nullptr : spots.data(), outSlot, outComp, dc.varyingCount,
                 static_cast<std::uint32_t>(std::clamp<std::int64_t>(lowest, 0, shaded)), shaded, 0, 1, stages};
  vjob.groups = (shaded - vjob.start + N - 1) / N;
  auto shadeBand = [](void* p, unsigned band, unsigned slot) {
    const VertexJob& j = *static_cast<const VertexJob*>(p);
    if (!j.stages[slot]) j.stages[slot] = std::make_unique<VertexStage>(*j.st);
    VertexStage& stage = *j.stages[slot];
    const std::uint32_t from = j.start + N * static_cast<std::uint32_t>(std::uint64_t{j.groups} * band / j.bands);
    const std::uint32_t to =
        std::min(j.shaded, j.start + N * static_cast<std::uint32_t>(std::uint64_t{j.groups} * (band + 1) / j.bands));
    // Each float of a vertex, the position's and then the varyings', and
    // the output lanes it comes from; colour outputs reach the pixel
    // shader clamped to [0, 1].
    const QelGpuLaneBank& vbank = *stage.bank;
    const int floats = 4 + j.varyingCount;
    const float* lanesOf[4 + kMaxVaryings];
    bool clamped[4 + kMaxVaryings];
    for (int c = 0; c < 4; ++c) {
      lanesOf[c] = vbank.out[kQelGpuOutPos][c];
      clamped[c] = false;
    }
    for (int k = 0; k < j.varyingCount; ++k) {
      lanesOf[4 + k] = vbank.out[j.outSlot[k]][j.outComp[k]];
      clamped[4 + k] = j.outSlot[k] < kQelGpuOutTex0;
    }
    for (std::uint32_t base = from; base < to; base += N) {
      const std::uint32_t lanes = std::min<std::uint32_t>(N, j.shaded - base);
      stage.shade(j.call->firstVertex + base, lanes);
      ClipVertex* cv = j.verts->data() + base;
      for (int f = 0; f < floats; ++f) {
        const float* in = lanesOf[f];
        if (clamped[f]) {
          for (std::uint32_t i = 0; i < lanes; ++i) cv[i].v[f] = sat(in[i]);
        } else {
          for (std::uint32_t i = 0; i < lanes; ++i) cv[i].v[f] = in[i];
        }
      }
      if (j.spots != nullptr) {
        // The viewport as the draw's context takes it (below).
        const QelGpuViewport& vp = j.st->viewport;
        const float vpY = static_cast<float>(vp.y), halfW = static_cast<float>(vp.width) * 0.5f,
                    halfH = static_cast<float>(vp.height) * 0.5f;
        // Lane by lane from the position's lanes, the vertices' first four
        // floats.
        alignas(64) float xs[N], ys[N], rows[N];
        alignas(64) std::uint32_t nears[N], clips[N];
        for (std::uint32_t i = 0; i < N; ++i) {
          const float v[4] = {lanesOf[0][i], lanesOf[1][i], lanesOf[2][i], lanesOf[3][i]};
          xs[i] = (v[0] / v[3] + 1.0f) * halfW;
          ys[i] = (1.0f - v[1] / v[3]) * halfH;
          rows[i] = vpY + ys[i];
          nears[i] = !(v[3] > 1e-6f);
          clips[i] = outcode(v) != 0;
        }
        VertexSpot* spot = j.spots + base;
        for (std::uint32_t i = 0; i < lanes; ++i) {
          spot[i].x = xs[i];
          spot[i].y = ys[i];
          spot[i].row = rows[i];
          spot[i].near = nears[i] != 0;
          spot[i].clipped = clips[i] != 0;
        }
      }
    }
  };
  const unsigned vertexThreads = std::min(threads, (shaded - vjob.start) / kBandedVertices);
  if (vertexThreads > 1) {
    // Eight bands a thread: a worker woken late takes a band or two, and the
    // calling thread, done with the rest, waits for a short one alone. The
    // triangles' pixels most likely go in bands too, soon after.
    vjob.bands = std::min(8 * vertexThreads, vjob.groups);
    qelGpuRunBands(vjob.bands, vertexThreads, shadeBand, &vjob, !spots.empty());
  } else {
    shadeBand(&vjob, 0, 0);
  }

  // Pixel stage setup.
  std::memcpy(dc.psConst, st.psConst, sizeof(dc.psConst));
  for (const auto& d : ps.defs) std::memcpy(dc.psConst[d.first], d.second.data(), 16);
  for (int i = 0; i < 16; ++i) {
    QelGpuSamplerSetup& s = dc.samplers[i];
    s.pixels = st.textures[i].get();
    s.minFilter = static_cast<QelGpuFilter>(st.sampler[i][0]);
    s.magFilter = static_cast<QelGpuFilter>(st.sampler[i][1]);
    s.addressU = static_cast<QelGpuAddress>(st.sampler[i][2]);
    s.addressV = static_cast<QelGpuAddress>(st.sampler[i][3]);
  }
  broadcastConstants(dc);
  dc.psRun.constants = dc.psConst;
  dc.psRun.constantCount = 32;
  dc.psRun.constantLanes = dc.psConstLanes;
  dc.psRun.samplers = dc.samplers;

  const QelGpuViewport& vp = st.viewport;
  dc.vpX = static_cast<float>(vp.x);
  dc.vpY = static_cast<float>(vp.y);
  dc.vpHalfW = static_cast<float>(vp.width) * 0.5f;
  dc.vpHalfH = static_cast<float>(vp.height) * 0.5f;
  dc.vpMinZ = vp.minZ;
  dc.vpScaleZ = vp.maxZ - vp.minZ;
  dc.clipL = static_cast<std::int32_t>(vp.x);
  dc.clipT = static_cast<std::int32_t>(vp.y);
  dc.clipR = static_cast<std::int32_t>(std::min<std::uint64_t>(vp.x + static_cast<std::uint64_t>(vp.width), dc.target->width));
  dc.clipB = static_cast<std::int32_t>(std::min<std::uint64_t>(vp.y + static_cast<std::uint64_t>(vp.height), dc.target->height));
  if (st.get(QelGpuRenderState::ScissorTestEnable) != 0) {
    dc.clipL = std::max(dc.clipL, st.scissor.left);
    dc.clipT = std::max(dc.clipT, st.scissor.top);
    dc.clipR = std::min(dc.clipR, st.scissor.right);
    dc.clipB = std::min(dc.clipB, st.scissor.bottom);
  }
  if (dc.depth != nullptr && (dc.depth->width < dc.target->width || dc.depth->height < dc.target->height))
    dc.depth = nullptr;  // too small for the target: depth and stencil are skipped
  dc.alphaTest = st.get(QelGpuRenderState::AlphaTestEnable) != 0;
  dc.alphaFunc = static_cast<QelGpuCmp>(st.get(QelGpuRenderState::AlphaFunc) & 7);
  dc.alphaRef = st.get(QelGpuRenderState::AlphaRef) & 0xFF;
  dc.depthTest = st.get(QelGpuRenderState::ZEnable) != 0;
  dc.depthWrite = st.get(QelGpuRenderState::ZWriteEnable) != 0;
  dc.depthFunc = static_cast<QelGpuCmp>(st.get(QelGpuRenderState::ZFunc) & 7);
  dc.stencil = st.get(QelGpuRenderState::StencilEnable) != 0 && dc.depth != nullptr &&
               dc.depth->format == QelGpuFormat::D24S8;
  dc.stencilFunc = static_cast<QelGpuCmp>(st.get(QelGpuRenderState::StencilFunc) & 7);
  dc.stencilRef = st.get(QelGpuRenderState::StencilRef);
  dc.stencilMask = st.get(QelGpuRenderState::StencilMask) & 0xFF;
  dc.stencilWriteMask = st.get(QelGpuRenderState::StencilWriteMask) & 0xFF;
  dc.stencilFail = static_cast<QelGpuStencilOp>(st.get(QelGpuRenderState::StencilFail) & 7);
  dc.stencilZFail = static_cast<QelGpuStencilOp>(st.get(QelGpuRenderState::StencilZFail) & 7);
  dc.stencilPass = static_cast<QelGpuStencilOp>(st.get(QelGpuRenderState::StencilPass) & 7);
  auto blendOf = [](std::uint32_t v) { return static_cast<QelGpuBlend>(v <= 10 ? v : 1); };
  auto opOf = [](std::uint32_t v) { return static_cast<QelGpuBlendOp>(v <= 4 ? v : 0); };
  dc.blend = st.get(QelGpuRenderState::AlphaBlendEnable) != 0;
  dc.srcColor = blendOf(st.get(QelGpuRenderState::SrcBlend));
  dc.dstColor = blendOf(st.get(QelGpuRenderState::DestBlend));
  dc.opColor = opOf(st.get(QelGpuRenderState::BlendOp));
  if (st.get(QelGpuRenderState::SeparateAlphaBlendEnable) != 0) {
    dc.srcAlpha = blendOf(st.get(QelGpuRenderState::SrcBlendAlpha));
    dc.dstAlpha = blendOf(st.get(QelGpuRenderState::DestBlendAlpha));
    dc.opAlpha = opOf(st.get(QelGpuRenderState::BlendOpAlpha));
  } else {
    dc.srcAlpha = dc.srcColor;
    dc.dstAlpha = dc.dstColor;
    dc.opAlpha = dc.opColor;
  }
  dc.writeMask = st.get(QelGpuRenderState::ColorWriteEnable) & 0xF;
  dc.alphaBlendFused = dc.blend && dc.writeMask == 0xF && dc.srcColor == QelGpuBlend::SrcAlpha &&
                       dc.dstColor == QelGpuBlend::InvSrcAlpha && dc.opColor == QelGpuBlendOp::Add &&
                       dc.srcAlpha == QelGpuBlend::SrcAlpha && dc.dstAlpha == QelGpuBlend::InvSrcAlpha &&
                       dc.opAlpha == QelGpuBlendOp::Add;
  const std::uint32_t cull = st.get(QelGpuRenderState::CullMode);
  dc.cull = cull <= 2 ? static_cast<QelGpuCull>(cull) : QelGpuCull::None;
  dc.fast32 = dc.target->bytesPerPixel == 4;
  dc.targetAlpha = dc.target->format != QelGpuFormat::X8R8G8B8;
  matchSprite(dc);
  newSpriteDraw(dc);
  if (dc.clipL >= dc.clipR || dc.clipT >= dc.clipB) return false;

  auto vertexAt = [&](std::uint64_t i) -> const ClipVertex* {
    const std::int64_t k = order[i];
    // Indices outside the vertex range the caller named draw nothing.
    if (k < 0 || k >= static_cast<std::int64_t>(verts.size())) return nullptr;
    return &verts[static_cast<std::size_t>(k)];
  };

  switch (call.type) {
    case QelGpuPrimitive::PointList: {
      settleTarget(*dc.state, dc.target);
      alignas(64) std::int32_t xs[N], ys[N];
      alignas(64) float z[N];
      std::uint32_t lane = 0, mask = 0;
      for (std::uint64_t i = 0; i < indexCount; ++i)
        if (const ClipVertex* v = vertexAt(i)) rasterPoint(dc, *v, xs, ys, z, lane, mask);
      if (mask != 0) shadeAndWrite(dc, xs, ys, z, mask, 0);
      break;
    }
    case QelGpuPrimitive::LineList:
      settleTarget(*dc.state, dc.target);
      for (std::uint64_t i = 0; i + 1 < indexCount; i += 2) {
        const ClipVertex* a = vertexAt(i);
        const ClipVertex* b = vertexAt(i + 1);
        if (a == nullptr || b == nullptr) continue;
        const std::uint32_t ca = outcode(a->v), cb = outcode(b->v);
        if (ca & cb) continue;
        ClipVertex ea = *a, eb = *b;
        bool visible = true;
        for (int p = 0; p < kPlanes && visible; ++p) {
          if (((ca | cb) & (1u << p)) == 0) continue;
          const float da = planeDistance(ea.v, p), db = planeDistance(eb.v, p);
          if (da < 0.0f && db < 0.0f) {
            visible = false;
          } else if (da < 0.0f) {
            lerpVertex(ea, eb, da / (da - db), floats, ea);
          } else if (db < 0.0f) {
            lerpVertex(eb, ea, db / (db - da), floats, eb);
          }
        }
        if (visible) rasterLine(dc, ea, eb);
      }
      break;
    case QelGpuPrimitive::TriangleList:
    case QelGpuPrimitive::TriangleStrip:
      return drawTrianglesBanded(dc, call, order, verts, spots, floats, rowClear);
  }
  return false;
}

}  // namespace

void qelGpuRasterDraw(QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount,
                      const QelGpuRowClear* clear) {
  QelGpuPixels* target = st.renderTarget.get();
  // A draw that reads what the workers may still be drawing, or draws what
  // they may still be reading, waits for them first.
  bool wait = target->postedReads.load() != 0;
  for (const auto& t : st.textures) wait = wait || (t && t->postedWrites.load() != 0);
  if (wait) qelGpuRasterSettle(st);
  if (clear == nullptr) {
    rasterDraw(st, call, indexCount, nullptr);
    return;
  }
  // Only triangles go row by row, and a draw that samples its own target
  // reads rows it has not reached.
  bool byRows = st.fastPaths &&
                (call.type == QelGpuPrimitive::TriangleList || call.type == QelGpuPrimitive::TriangleStrip);
  for (const auto& t : st.textures) byRows = byRows && t.get() != target;
  if (!byRows) {
    settleTarget(st, target);
    qelGpuClearPixels(target, nullptr, clear->area, kQelGpuClearTarget, clear->argb, 0.0f, 0);
    rasterDraw(st, call, indexCount, nullptr);
    return;
  }
  const auto rows = std::make_shared<RowClear>(target, *clear);
  // A draw whose rows were shared out has its threads clear the rows it
  // never reached, each its own.
  if (rasterDraw(st, call, indexCount, rows)) return;
  settleTarget(st, target);
  rows->finish();
#if defined(__x86_64__)
  _mm_sfence();
#endif
}

QelGpuClearArea qelGpuClearAreaOf(const QelGpuDeviceState& st) {
  const QelGpuViewport& vp = st.viewport;
  QelGpuClearArea a;
  a.left = vp.x;
  a.top = vp.y;
  a.right = static_cast<std::int64_t>(vp.x) + vp.width;
  a.bottom = static_cast<std::int64_t>(vp.y) + vp.height;
  if (st.get(QelGpuRenderState::ScissorTestEnable) != 0) {
    a.left = std::max<std::int64_t>(a.left, st.scissor.left);
    a.top = std::max<std::int64_t>(a.top, st.scissor.top);
    a.right = std::min<std::int64_t>(a.right, st.scissor.right);
    a.bottom = std::min<std::int64_t>(a.bottom, st.scissor.bottom);
  }
  return a;
}

void qelGpuClear(QelGpuDeviceState& st, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) {
  qelGpuClearPixels(st.renderTarget.get(), st.depthStencil.get(), qelGpuClearAreaOf(st), flags, argb, z, stencil);
}

namespace {

// Fills columns l to r of rows t to b of a surface of 32-bit words with
// `word`.
void fillWords(QelGpuPixels& px, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::uint32_t word) {
  const std::size_t count = static_cast<std::size_t>(r - l);
  auto at = [&](std::int64_t y) {
    return reinterpret_cast<std::uint32_t*>(px.row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(l) * 4);
  };
#if defined(__x86_64__)
  if (px.data.size() >= kStreamedClearBytes) {
    for (std::int64_t y = t; y < b; ++y) streamWords(at(y), at(y) + count, word);
    _mm_sfence();
    return;
  }
#endif
  // The first row is filled word by word, every other one copied from it.
  std::uint32_t* first = at(t);
  std::fill(first, first + count, word);
  for (std::int64_t y = t + 1; y < b; ++y) std::memcpy(at(y), first, count * 4);
}

}  // namespace

void qelGpuClearPixels(QelGpuPixels* target, QelGpuPixels* depth, const QelGpuClearArea& area, std::uint32_t flags,
                       std::uint32_t argb, float z, std::uint32_t stencil) {
  const std::int64_t l = area.left, t = area.top, r = area.right, b = area.bottom;
  if ((flags & kQelGpuClearTarget) != 0 && target != nullptr) {
    const std::uint32_t packed = qelGpuPackArgb(target->format, argb);
    const std::int64_t rr = std::min<std::int64_t>(r, target->width), bb = std::min<std::int64_t>(b, target->height);
    if (l < rr && t < bb && target->bytesPerPixel == 4) {
      fillWords(*target, l, t, rr, bb, packed);
    } else if (l < rr && t < bb) {
      // The first row is filled pixel by pixel, every other one copied from it.
      const std::size_t bpp = target->bytesPerPixel;
      const std::size_t bytes = static_cast<std::size_t>(rr - l) * bpp;
      std::uint8_t* first = target->row(static_cast<std::uint32_t>(t)) + static_cast<std::size_t>(l) * bpp;
      if (bpp == 2) {
        const std::uint16_t v = static_cast<std::uint16_t>(packed);
        for (std::size_t x = 0; x < bytes; x += 2) std::memcpy(first + x, &v, 2);
      } else {
        std::memset(first, static_cast<int>(packed & 0xFF), bytes);
      }
      for (std::int64_t y = t + 1; y < bb; ++y)
        std::memcpy(target->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(l) * bpp, first, bytes);
    }
  }
  if ((flags & (kQelGpuClearZBuffer | kQelGpuClearStencil)) != 0 && depth != nullptr) {
    const std::uint32_t zq = quantiseDepth(z, depth->format);
    const std::int64_t rr = std::min<std::int64_t>(r, depth->width), bb = std::min<std::int64_t>(b, depth->height);
    const bool whole = (flags & kQelGpuClearZBuffer) != 0 && (flags & kQelGpuClearStencil) != 0;
    if (whole && l < rr && t < bb) {
      // Both parts of every word are new: rows are filled as on the colour target.
      fillWords(*depth, l, t, rr, bb, (zq << 8) | (stencil & 0xFF));
    }
    // One part of each word: the other is kept, four words at a time.
    const std::uint32_t keep = (flags & kQelGpuClearZBuffer) != 0 ? 0xFFu : ~0xFFu;
    const std::uint32_t set = ((flags & kQelGpuClearZBuffer) != 0 ? zq << 8 : 0u) |
                              ((flags & kQelGpuClearStencil) != 0 ? stencil & 0xFF : 0u);
    const QelGpuV4u keepV = {keep, keep, keep, keep}, setV = {set, set, set, set};
    for (std::int64_t y = whole ? bb : t; y < bb && l < rr; ++y) {
      std::uint8_t* row = depth->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(l) * 4;
      const std::size_t words = static_cast<std::size_t>(rr - l);
      std::size_t x = 0;
      for (; x + 4 <= words; x += 4) {
        QelGpuV4u w;
        std::memcpy(&w, row + x * 4, 16);
        w = (w & keepV) | setV;
        std::memcpy(row + x * 4, &w, 16);
      }
      for (; x < words; ++x) {
        std::uint32_t w;
        std::memcpy(&w, row + x * 4, 4);
        w = (w & keep) | set;
        std::memcpy(row + x * 4, &w, 4);
      }
    }
  }
}
