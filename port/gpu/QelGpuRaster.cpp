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
#include <cmath>
#include <cstring>

#include "port/gpu/QelGpuInternal.h"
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

struct Varying {
  float* dest;  // lane array in the pixel bank
};

struct ClipVertex {
  float v[kVertexFloats];
};

struct ScreenVertex {
  float x, y, z, invW;
  std::int64_t fx, fy;
};

struct DrawContext {
  QelGpuDeviceState* state = nullptr;
  QelGpuPixels* target = nullptr;
  QelGpuPixels* depth = nullptr;
  const QelGpuProgram* ps = nullptr;
  int varyingCount = 0;
  Varying varyings[kMaxVaryings];
  float psConst[32][4];
  alignas(64) float psConstLanes[32][4][N];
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
  // The sprite loop: a pixel shader that reads a point-sampled, clamped
  // 32-bit texture, multiplies it by one colour and adds another into oC0 and
  // discards by a sum or difference of the output's alpha and a constant,
  // drawn alpha-blended with no depth or stencil work. The whole group is
  // shaded in registers instead of through the interpreter; the operations
  // and their order are the interpreter's, so the pixels are the same.
  struct Sprite {
    bool active = false;
    const float* u = nullptr;  // lane arrays of the coordinates
    const float* v = nullptr;
    const float* mod[4] = {};  // lane arrays of the multiplier and addend, by channel
    const float* add[4] = {};
    const std::uint8_t* texels = nullptr;
    std::int32_t width = 0, height = 0;
    int widthShift = -1;  // row stride as a shift for power-of-two widths
    bool killBySub = false;
    int killTests = 0;
    std::uint8_t killChannel[4] = {};
    float killConst[4] = {};
  } sprite;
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

std::uint32_t quantiseDepth(float z, QelGpuFormat format) {
  const float c = sat(z);
  if (format == QelGpuFormat::D16) return static_cast<std::uint32_t>(c * 65535.0f + 0.5f) << 8;
  return static_cast<std::uint32_t>(c * 16777215.0f + 0.5f);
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

// The target's pixels of one row run of a 32-bit target, opaque where the
// target has no alpha; lanes past the run read as 0.
inline void loadRun(const DrawContext& dc, const std::uint8_t* runStart, std::uint32_t run, std::uint32_t* old) {
  if (run == N) {
    std::memcpy(old, runStart, N * 4u);
  } else {
    for (std::uint32_t i = 0; i < N; ++i) old[i] = i < run ? reinterpret_cast<const std::uint32_t*>(runStart)[i] : 0u;
  }
  if (!dc.targetAlpha)
    for (std::uint32_t i = 0; i < N; ++i) old[i] |= 0xFF000000u;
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
    for (std::uint32_t i = 0; i < run; ++i) reinterpret_cast<std::uint32_t*>(runStart)[i] = outF[i];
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

// The sprite loop for one group of a row run starting at (x, y). It works in
// stages over all lanes, as the interpreter does, so that every stage is
// independent work for the processor: texel addresses, the texel loads, the
// shader arithmetic with the discard and the alpha test, then the blend. The
// row is written back only when some lane survives, as in the general path.
void shadeSprite(DrawContext& dc, std::int32_t x, std::int32_t y, std::uint32_t mask, std::uint32_t run,
                 const SpriteCoords& coords) {
  const DrawContext::Sprite& sp = dc.sprite;
  const QelGpuV4 k = qelGpuSplat(1.0f / 255.0f), k255 = qelGpuSplat(255.0f), kHalf = qelGpuSplat(0.5f);
  const QelGpuV4 fzero = qelGpuSplat(0.0f), one = qelGpuSplat(1.0f);
  const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};

  alignas(64) std::uint32_t texels[N];
  {
    const float fw = static_cast<float>(sp.width), fh = static_cast<float>(sp.height);
    const QelGpuV4 vw = qelGpuSplat(fw), vh = qelGpuSplat(fh);
    const QelGpuV4 wmax = qelGpuSplat(fw - 1.0f), hmax = qelGpuSplat(fh - 1.0f);
    const QelGpuV4i wi = {sp.width, sp.width, sp.width, sp.width};
    const QelGpuV4 uBase = qelGpuSplat(coords.uBase), uStep = qelGpuSplat(coords.uStep);
    const QelGpuV4 vBase = qelGpuSplat(coords.vBase), vStep = qelGpuSplat(coords.vStep);
    const QelGpuV4 start = qelGpuSplat(coords.x0);
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      QelGpuV4 u, v;
      if (coords.planes) {
        const QelGpuV4 lx = start + kLaneOffsets[j];
        u = uBase + uStep * lx;
        v = vBase + vStep * lx;
      } else {
        u = qelGpuVecs(sp.u)[j];
        v = qelGpuVecs(sp.v)[j];
      }
      const QelGpuV4 xf = qelGpuMin(qelGpuMax(u * vw, fzero), wmax);
      const QelGpuV4 yf = qelGpuMin(qelGpuMax(v * vh, fzero), hmax);
      const QelGpuV4i xi = __builtin_convertvector(xf, QelGpuV4i), yi = __builtin_convertvector(yf, QelGpuV4i);
      const QelGpuV4i index = (sp.widthShift >= 0 ? yi << sp.widthShift : yi * wi) + xi;
      for (int i = 0; i < 4; ++i)
        std::memcpy(&texels[4 * j + i], sp.texels + static_cast<std::size_t>(index[i]) * 4u, 4);
    }
  }

  // Saturated colour, ready for the blend, and the surviving lanes.
  alignas(64) float colour[4][N];
  alignas(64) std::uint32_t live[N];
  {
    const bool alphaTest = dc.alphaTest && dc.alphaFunc == QelGpuCmp::Greater;
    const std::int32_t ref = static_cast<std::int32_t>(dc.alphaRef);
    const QelGpuV4i refV = {ref, ref, ref, ref};
    const QelGpuV4u maskV = {mask, mask, mask, mask};
    const QelGpuV4u laneBit0 = {1u, 2u, 4u, 8u};
    // x - c is x + -c exactly, so a difference is tested as a sum.
    const int killTests = sp.killTests;
    const float firstConst = sp.killBySub ? -sp.killConst[0] : sp.killConst[0];
    const QelGpuV4 kc0 = qelGpuSplat(firstConst);
    const int ch0 = sp.killChannel[0];
    const QelGpuV4* const mod[4] = {qelGpuVecs(sp.mod[0]), qelGpuVecs(sp.mod[1]), qelGpuVecs(sp.mod[2]),
                                    qelGpuVecs(sp.mod[3])};
    const QelGpuV4* const add[4] = {qelGpuVecs(sp.add[0]), qelGpuVecs(sp.add[1]), qelGpuVecs(sp.add[2]),
                                    qelGpuVecs(sp.add[3])};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      const QelGpuV4u t = reinterpret_cast<const QelGpuV4u*>(texels)[j];
      const QelGpuV4 tex[4] = {
          __builtin_convertvector(reinterpret_cast<QelGpuV4i>((t >> 16) & byte), QelGpuV4) * k,
          __builtin_convertvector(reinterpret_cast<QelGpuV4i>((t >> 8) & byte), QelGpuV4) * k,
          __builtin_convertvector(reinterpret_cast<QelGpuV4i>(t & byte), QelGpuV4) * k,
          __builtin_convertvector(reinterpret_cast<QelGpuV4i>(t >> 24), QelGpuV4) * k,
      };
      QelGpuV4 c[4];
      for (int ch = 0; ch < 4; ++ch) c[ch] = tex[ch] * mod[ch][j] + add[ch][j];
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
      if (alphaTest)
        alive &= reinterpret_cast<QelGpuV4u>(__builtin_convertvector(sa * k255 + kHalf, QelGpuV4i) > refV);
      reinterpret_cast<QelGpuV4u*>(live)[j] = alive;
      qelGpuVecs(colour[0])[j] = qelGpuSat(c[0]);
      qelGpuVecs(colour[1])[j] = qelGpuSat(c[1]);
      qelGpuVecs(colour[2])[j] = qelGpuSat(c[2]);
      qelGpuVecs(colour[3])[j] = sa;
    }
  }
  std::uint32_t any = 0;
  for (std::uint32_t i = 0; i < N; ++i) any |= live[i];
  if (any == 0) return;

  std::uint8_t* runStart = dc.target->row(static_cast<std::uint32_t>(y)) + static_cast<std::uint32_t>(x) * 4u;
  alignas(64) std::uint32_t old[N];
  if (run == N) {
    std::memcpy(old, runStart, N * 4u);
  } else {
    for (std::uint32_t i = 0; i < N; ++i) old[i] = i < run ? reinterpret_cast<const std::uint32_t*>(runStart)[i] : 0u;
  }
  const QelGpuV4u opaque = dc.targetAlpha ? QelGpuV4u{0u, 0u, 0u, 0u}
                                          : QelGpuV4u{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  alignas(64) std::uint32_t outF[N];
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j] | opaque;
    const QelGpuV4 dr = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 16) & byte), QelGpuV4) * k;
    const QelGpuV4 dg = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((o >> 8) & byte), QelGpuV4) * k;
    const QelGpuV4 db = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o & byte), QelGpuV4) * k;
    const QelGpuV4 da = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(o >> 24), QelGpuV4) * k;
    const QelGpuV4 sa = qelGpuVecs(colour[3])[j];
    const QelGpuV4 inv = one - sa;
    auto bytes = [&](QelGpuV4 value) {
      return reinterpret_cast<QelGpuV4u>(__builtin_convertvector(value * k255 + kHalf, QelGpuV4i));
    };
    const QelGpuV4u argb = (bytes(sa * sa + da * inv) << 24) | (bytes(qelGpuVecs(colour[0])[j] * sa + dr * inv) << 16) |
                           (bytes(qelGpuVecs(colour[1])[j] * sa + dg * inv) << 8) |
                           bytes(qelGpuVecs(colour[2])[j] * sa + db * inv);
    const QelGpuV4u alive = reinterpret_cast<const QelGpuV4u*>(live)[j];
    reinterpret_cast<QelGpuV4u*>(outF)[j] = (argb & alive) | (o & ~alive);
  }
  if (run == N) {
    std::memcpy(runStart, outF, N * 4u);
  } else {
    for (std::uint32_t i = 0; i < run; ++i) reinterpret_cast<std::uint32_t*>(runStart)[i] = outF[i];
  }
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
  alignas(64) float res[4][N];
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
  } else {
    std::memcpy(res, src, sizeof(res));
  }
  std::uint32_t keep = 0;
  if ((dc.writeMask & kQelGpuWriteBlue) == 0) keep |= 0x000000FFu;
  if ((dc.writeMask & kQelGpuWriteGreen) == 0) keep |= 0x0000FF00u;
  if ((dc.writeMask & kQelGpuWriteRed) == 0) keep |= 0x00FF0000u;
  if ((dc.writeMask & kQelGpuWriteAlpha) == 0) keep |= 0xFF000000u;
  alignas(64) std::uint32_t laneBits[N];
  for (std::uint32_t i = 0; i < N; ++i) laneBits[i] = 0u - ((mask >> i) & 1u);  // all ones where written
  alignas(64) std::uint32_t out[N];
  const QelGpuV4u keepV = {keep, keep, keep, keep};
  for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
    auto toBytes = [&](const float* channel) {
      return reinterpret_cast<QelGpuV4u>(
          __builtin_convertvector(qelGpuSat(qelGpuVecs(channel)[j]) * k255 + kHalf, QelGpuV4i));
    };
    const QelGpuV4u argb = (toBytes(res[3]) << 24) | (toBytes(res[0]) << 16) | (toBytes(res[1]) << 8) | toBytes(res[2]);
    const QelGpuV4u o = reinterpret_cast<const QelGpuV4u*>(old)[j];
    const QelGpuV4u lane = reinterpret_cast<const QelGpuV4u*>(laneBits)[j];
    reinterpret_cast<QelGpuV4u*>(out)[j] = (((argb & ~keepV) | (o & keepV)) & lane) | (o & ~lane);
  }
  if (contiguous) {
    if (run == N) {
      std::memcpy(runStart, out, N * 4u);
    } else {
      for (std::uint32_t i = 0; i < run; ++i) reinterpret_cast<std::uint32_t*>(runStart)[i] = out[i];
    }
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

// Rasterises a convex polygon of three or four vertices. Two triangles that
// form a convex quadrilateral over one attribute plane (a sprite) are drawn
// as one: the covered pixels are exactly those of the two triangles, since
// the top-left rule gives pixels on the shared edge to exactly one of them.
// Returns false, drawing nothing, when four vertices do not qualify.
bool rasterConvex(DrawContext& dc, const ClipVertex* const* cv, int n) {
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

  // Pixel centres inside the box: ceil(min) .. floor(max).
  std::int64_t x0 = (minX + 255) >> kSubPixelBits, x1 = maxX >> kSubPixelBits;
  std::int64_t y0 = (minY + 255) >> kSubPixelBits, y1 = maxY >> kSubPixelBits;
  x0 = std::max<std::int64_t>(x0, dc.clipL);
  y0 = std::max<std::int64_t>(y0, dc.clipT);
  x1 = std::min<std::int64_t>(x1, dc.clipR - 1);
  y1 = std::min<std::int64_t>(y1, dc.clipB - 1);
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
  // On affine primitives, the attributes each group still has to evaluate.
  int perGroup[kMaxVaryings];
  int perGroupCount = 0;
  for (int k = 0; k < dc.varyingCount; ++k)
    if (!constant[k] && !(spritePlanes && (k == spriteU || k == spriteV))) perGroup[perGroupCount++] = k;
  const bool needLx = !affine || perGroupCount > 0 || needZ;
  for (std::int64_t y = y0; y <= y1; ++y) {
    // The covered pixels of a row form one run; find its ends exactly from
    // the edge functions instead of testing every pixel. A vertical edge
    // gives the same bound on every row, so its division is done once.
    std::int64_t lo = x0, hi = x1;
    bool empty = false;
    for (int e = 0; e < n; ++e) {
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
    const float fy = static_cast<float>(y);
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
  }
  (void)bank;
  return true;
}

void rasterTriangle(DrawContext& dc, const ClipVertex* const* cv) { rasterConvex(dc, cv, 3); }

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

bool sameVertex(const ClipVertex* a, const ClipVertex* b, int floats) {
  return a == b || std::memcmp(a->v, b->v, static_cast<std::size_t>(floats) * sizeof(float)) == 0;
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

// Sets up the sprite loop when the program and the state allow it.
void matchSprite(DrawContext& dc) {
  dc.sprite = DrawContext::Sprite{};
  const QelGpuProgram& p = *dc.ps;
  if (!dc.state->fastPaths || p.code.size() != 4 || !dc.fast32 || !dc.alphaBlendFused) return;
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
  if (px == nullptr || px->width == 0 || px->height == 0 || px->format != QelGpuFormat::A8R8G8B8 ||
      sampler.minFilter != QelGpuFilter::Point || sampler.magFilter != QelGpuFilter::Point ||
      sampler.addressU != QelGpuAddress::Clamp || sampler.addressV != QelGpuAddress::Clamp)
    return;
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
  sp.active = true;
  dc.sprite = sp;
}

struct VertexInput {
  int reg;
  const QelGpuVertexElement* element;  // null: reads (0, 0, 0, 1)
};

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
  if (!qelGpuPixelsSkipped()) st.backend->draw(st, call, indexCount);
  return QelGpuResult::Ok;
}

void qelGpuRasterDraw(QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount) {
  const QelGpuProgram& vs = *st.vertexShader;
  const QelGpuProgram& ps = *st.pixelShader;
  const std::vector<QelGpuVertexElement>& decl = *st.decl;
  const std::uint32_t stride = st.streamStride;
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
  dc.state = &st;
  dc.target = st.renderTarget.get();
  dc.depth = st.depthStencil.get();
  dc.ps = &ps;
  auto bank = std::make_unique<QelGpuLaneBank>();  // value-initialised: all zero
  dc.bank = bank.get();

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

  // Vertex stage, sixteen vertices at a time.
  float vsConst[256][4];
  std::memcpy(vsConst, st.vsConst, sizeof(vsConst));
  for (const auto& d : vs.defs) std::memcpy(vsConst[d.first], d.second.data(), 16);
  QelGpuRunContext vsRun;
  vsRun.constants = vsConst;
  vsRun.constantCount = 256;
  QelGpuSamplerSetup noSamplers[16];
  vsRun.samplers = noSamplers;
  std::vector<VertexInput> inputs;
  for (const QelGpuInputDecl& in : vs.inputs) {
    VertexInput vi{in.reg, nullptr};
    for (const QelGpuVertexElement& e : decl)
      if (static_cast<std::uint8_t>(e.usage) == in.usage && e.usageIndex == in.usageIndex) vi.element = &e;
    inputs.push_back(vi);
  }
  std::vector<ClipVertex> verts(call.vertexCount);
  auto vbank = std::make_unique<QelGpuLaneBank>();
  const std::uint8_t* vb = st.stream->data.data() + st.streamOffset;
  for (std::uint32_t base = 0; base < call.vertexCount; base += N) {
    const std::uint32_t lanes = std::min<std::uint32_t>(N, call.vertexCount - base);
    for (const VertexInput& vi : inputs) {
      float (*reg)[N] = vbank->input[vi.reg];
      for (std::uint32_t i = 0; i < lanes; ++i) {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (vi.element != nullptr) {
          const std::uint8_t* p =
              vb + static_cast<std::size_t>(call.firstVertex + base + i) * stride + vi.element->offset;
          if (vi.element->type == QelGpuDeclType::UByte4) {
            for (int c = 0; c < 4; ++c) v[c] = static_cast<float>(p[c]);
          } else {
            std::memcpy(v, p, declTypeSize(vi.element->type));
          }
        }
        for (int c = 0; c < 4; ++c) reg[c][i] = v[c];
      }
    }
    for (auto& slot : vbank->out)
      for (int c = 0; c < 4; ++c)
        for (std::uint32_t i = 0; i < N; ++i) slot[c][i] = c == 3 ? 1.0f : 0.0f;
    qelGpuRunProgram(vs, vsRun, *vbank, lanes);
    for (std::uint32_t i = 0; i < lanes; ++i) {
      ClipVertex& cv = verts[base + i];
      for (int c = 0; c < 4; ++c) cv.v[c] = vbank->out[kQelGpuOutPos][c][i];
      for (int k = 0; k < dc.varyingCount; ++k) {
        float value = vbank->out[outSlot[k]][outComp[k]][i];
        // Colour outputs reach the pixel shader clamped to [0, 1].
        if (outSlot[k] < kQelGpuOutTex0) value = sat(value);
        cv.v[4 + k] = value;
      }
    }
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
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 4; ++c)
      for (std::uint32_t i = 0; i < N; ++i) dc.psConstLanes[r][c][i] = dc.psConst[r][c];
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
  if (dc.clipL >= dc.clipR || dc.clipT >= dc.clipB) return;

  auto vertexAt = [&](std::uint64_t i) -> const ClipVertex* {
    const std::int64_t k = order[i];
    // Indices outside the vertex range the caller named draw nothing.
    if (k < 0 || k >= static_cast<std::int64_t>(verts.size())) return nullptr;
    return &verts[static_cast<std::size_t>(k)];
  };

  switch (call.type) {
    case QelGpuPrimitive::PointList: {
      alignas(64) std::int32_t xs[N], ys[N];
      alignas(64) float z[N];
      std::uint32_t lane = 0, mask = 0;
      for (std::uint64_t i = 0; i < indexCount; ++i)
        if (const ClipVertex* v = vertexAt(i)) rasterPoint(dc, *v, xs, ys, z, lane, mask);
      if (mask != 0) shadeAndWrite(dc, xs, ys, z, mask, 0);
      break;
    }
    case QelGpuPrimitive::LineList:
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
      for (std::uint64_t t = 0; t < call.primitiveCount; ++t) {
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
          // A following list triangle that shares an edge may close a quad.
          if (call.type == QelGpuPrimitive::TriangleList && t + 1 < call.primitiveCount) {
            const ClipVertex* next[3] = {vertexAt(i0 + 3), vertexAt(i1 + 3), vertexAt(i2 + 3)};
            const ClipVertex* quad[4];
            if (next[0] && next[1] && next[2] && formsQuad(tri, next, floats, quad) && rasterConvex(dc, quad, 4)) {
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
      break;
  }

}

void qelGpuClear(QelGpuDeviceState& st, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) {
  const QelGpuViewport& vp = st.viewport;
  QelGpuPixels* target = st.renderTarget.get();
  std::int64_t l = vp.x, t = vp.y, r = static_cast<std::int64_t>(vp.x) + vp.width,
               b = static_cast<std::int64_t>(vp.y) + vp.height;
  if (st.get(QelGpuRenderState::ScissorTestEnable) != 0) {
    l = std::max<std::int64_t>(l, st.scissor.left);
    t = std::max<std::int64_t>(t, st.scissor.top);
    r = std::min<std::int64_t>(r, st.scissor.right);
    b = std::min<std::int64_t>(b, st.scissor.bottom);
  }
  if ((flags & kQelGpuClearTarget) != 0 && target != nullptr) {
    const std::uint32_t packed = qelGpuPackArgb(target->format, argb);
    const std::int64_t rr = std::min<std::int64_t>(r, target->width), bb = std::min<std::int64_t>(b, target->height);
    if (l < rr && t < bb) {
      // The first row is filled pixel by pixel, every other one copied from it.
      const std::size_t bpp = target->bytesPerPixel;
      const std::size_t bytes = static_cast<std::size_t>(rr - l) * bpp;
      std::uint8_t* first = target->row(static_cast<std::uint32_t>(t)) + static_cast<std::size_t>(l) * bpp;
      if (bpp == 4) {
        std::uint32_t* p = reinterpret_cast<std::uint32_t*>(first);
        std::fill(p, p + (rr - l), packed);
      } else if (bpp == 2) {
        const std::uint16_t v = static_cast<std::uint16_t>(packed);
        for (std::size_t x = 0; x < bytes; x += 2) std::memcpy(first + x, &v, 2);
      } else {
        std::memset(first, static_cast<int>(packed & 0xFF), bytes);
      }
      for (std::int64_t y = t + 1; y < bb; ++y)
        std::memcpy(target->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(l) * bpp, first, bytes);
    }
  }
  QelGpuPixels* depth = st.depthStencil.get();
  if ((flags & (kQelGpuClearZBuffer | kQelGpuClearStencil)) != 0 && depth != nullptr) {
    const std::uint32_t zq = quantiseDepth(z, depth->format);
    const std::int64_t rr = std::min<std::int64_t>(r, depth->width), bb = std::min<std::int64_t>(b, depth->height);
    const bool whole = (flags & kQelGpuClearZBuffer) != 0 && (flags & kQelGpuClearStencil) != 0;
    if (whole && l < rr && t < bb) {
      // Both parts of every word are new: rows are filled as on the colour target.
      const std::uint32_t word = (zq << 8) | (stencil & 0xFF);
      const std::size_t bytes = static_cast<std::size_t>(rr - l) * 4;
      std::uint8_t* first = depth->row(static_cast<std::uint32_t>(t)) + static_cast<std::size_t>(l) * 4;
      std::uint32_t* p = reinterpret_cast<std::uint32_t*>(first);
      std::fill(p, p + (rr - l), word);
      for (std::int64_t y = t + 1; y < bb; ++y)
        std::memcpy(depth->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(l) * 4, first, bytes);
    }
    for (std::int64_t y = whole ? bb : t; y < bb; ++y) {
      std::uint8_t* row = depth->row(static_cast<std::uint32_t>(y));
      for (std::int64_t x = l; x < rr; ++x) {
        std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        if ((flags & kQelGpuClearZBuffer) != 0) word = (zq << 8) | (word & 0xFF);
        if ((flags & kQelGpuClearStencil) != 0) word = (word & ~0xFFu) | (stencil & 0xFF);
        std::memcpy(p, &word, 4);
      }
    }
  }
}
