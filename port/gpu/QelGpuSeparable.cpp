// The sprite loop's linear rows in two passes (see the header), and the bound
// that lets a lane take the passes' answer.
//
// The float stages sample a texel channel as c = fl(acc k), k = fl(1/255),
// acc their sum of w0 v0 .. w3 v3 in order, wi the rounded products of
// gx = fl(1 - fx), gy = fl(1 - fy), fx and fy; every term is at least 0, so
// acc is within 5u E of E = gx gy v0 + fx gy v1 + gx fy v2 + fx fy v3 (u is
// 2^-24, E at most 255 (1 + u)^2), and 255 c within 1555u of 255 k E. Then
// c' = fl(fl(c mod) + add), and 255 c' lies within
// 1555u M + 255u (2M + A) of 255 (k E mod + add), M and A bounding |mod|
// and |add| (1 and 0 for an identity primitive, which skips the step).
//
// The passes: V = fma(fy, vB - vA, vA) for each texel column, within 383u of
// gy vA + fy vB (the fma's rounding, and gy against 1 - fy); then
// H = fma(fx, Vb - Va, Va), within 1022u of E; then
// C = fma(H, scale, offset) with scale = fl(255 k mod) and
// offset = fl(255 add), within 1533u M + 510u A of 255 (k E mod + add), or
// C = fl(H scale) with scale = fl(255 k) for an identity primitive, within
// 1531u. So C lies within eC of 255 c', eC = 3086u for an identity
// primitive and 3598u M + 765u A otherwise.
//
// A discard c'[ch] + killAdd < 0 holds exactly when 255 c' < 255 (-killAdd):
// taken where C is further than eC (and the edge's own rounding) from it.
// A byte of the float stages is trunc(fl(fl(s 255) + 0.5)) of s = sat(c'),
// within 511u of 255 s + 0.5, and S = min(max(C, 0), 255) is within eC of
// 255 s; so where S is further than eC + 511u from every n + 0.5, the byte
// is S rounded to nearest. The alpha test compares that byte of the alpha.
// A blended byte takes min(fl(fl(s Fs) + fl(d Fd)), 1), d = fl(D k) for the
// target's byte D and Fs, Fd in {0, 1, sa, fl(1 - sa)}: its sums round by
// at most 1020u in byte steps, 255 d is within 508u of D, and the passes'
// factors sa = S_a fl(1/255) and 1 - sa err by eC / 255 + 3u. Written as
// fma(S - D, sa, D), fma(D, 1 - sa, S), fma(S, sa, D) or S, the usual
// factor pairs move by at most 2 eC plus a few hundred u (the factor's error
// meets S - D, or D, once), any other pair by 3 eC; the margins below add
// the roundings of both forms with room to spare.
#include "port/gpu/QelGpuSeparable.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr double kU = 1.0 / 16777216.0;

// How a channel's source S and target byte D are blended, as a form whose
// error the margins know.
enum class Mix : std::uint8_t {
  Replace,     // S
  Over,        // S sa + D (1 - sa)
  Premultiplied,  // S + D (1 - sa)
  Added,       // S sa + D
  Kept,        // S (One, Zero)
  Any,         // S Fs + D Fd
};

Mix mixOf(QelGpuBlend src, QelGpuBlend dst) {
  using B = QelGpuBlend;
  if (src == B::SrcAlpha && dst == B::InvSrcAlpha) return Mix::Over;
  if (src == B::One && dst == B::InvSrcAlpha) return Mix::Premultiplied;
  if (src == B::SrcAlpha && dst == B::One) return Mix::Added;
  if (src == B::One && dst == B::Zero) return Mix::Kept;
  return Mix::Any;
}

// One lane through the float stages, each operation the sprite store's (and
// the copy form's) in its order, none fused (the device is built without
// contraction): the taps `t` of its first and second texel columns in the
// first and second rows, its weights, and the target's pixel `old` as the
// store reads it. Answers whether the lane survives; `out` is its pixel.
bool laneByFloats(const QelGpuSeparableDraw& d, const std::uint32_t (&t)[4], float fx, float fy, std::uint32_t old,
                  std::uint32_t& out) {
  constexpr int kShift[4] = {16, 8, 0, 24};
  const float k = 1.0f / 255.0f;
  const float gx = 1.0f - fx, gy = 1.0f - fy;
  const float w0 = gx * gy, w1 = fx * gy, w2 = gx * fy, w3 = fx * fy;
  auto channel = [](std::uint32_t word, int shift) { return static_cast<float>((word >> shift) & 0xFFu); };
  float c[4];
  for (int ch = 0; ch < 4; ++ch) {
    const int shift = kShift[ch];
    float acc = w0 * channel(t[0], shift);
    acc = acc + w1 * channel(t[1], shift);
    acc = acc + w2 * channel(t[2], shift);
    acc = acc + w3 * channel(t[3], shift);
    c[ch] = acc * k;
    if (!d.identity) c[ch] = c[ch] * d.mod[ch] + d.add[ch];
  }
  out = old;
  for (int e = 0; e < d.killTests; ++e)
    if (c[d.killChannel[e]] + d.killAdd[e] < 0.0f) return false;
  // maxps and minps: the second operand unless the first is greater (less).
  auto sat = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
  auto atMostOne = [](float v) { return v < 1.0f ? v : 1.0f; };
  auto byte = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 255.0f + 0.5f)); };
  const float sa = sat(c[3]);
  const std::uint32_t a8 = byte(sa);
  if (d.alphaTest && !(static_cast<std::int32_t>(a8) > static_cast<std::int32_t>(d.alphaRef))) return false;
  const float sr = sat(c[0]), sg = sat(c[1]), sb = sat(c[2]);
  if (d.replace) {
    out = a8 << 24 | byte(sr) << 16 | byte(sg) << 8 | byte(sb);
    return true;
  }
  const float dr = channel(old, 16) * k, dg = channel(old, 8) * k, db = channel(old, 0) * k, da = channel(old, 24) * k;
  const float inv = 1.0f - sa;
  auto factor = [&](QelGpuBlend f) {
    return f == QelGpuBlend::SrcAlpha ? sa : f == QelGpuBlend::InvSrcAlpha ? inv : f == QelGpuBlend::One ? 1.0f : 0.0f;
  };
  const float sc = factor(d.srcColor), dcf = factor(d.dstColor), sfa = factor(d.srcAlpha), dfa = factor(d.dstAlpha);
  out = byte(atMostOne(sa * sfa + da * dfa)) << 24 | byte(atMostOne(sr * sc + dr * dcf)) << 16 |
        byte(atMostOne(sg * sc + dg * dcf)) << 8 | byte(atMostOne(sb * sc + db * dcf));
  return true;
}

#if defined(__x86_64__)
#define QEL_SEPARABLE_TARGET __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl,fma")))
#define QEL_SEPARABLE_INLINE __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl,fma"), always_inline)) inline

// GCC 12's forms of these intrinsics pass an undefined vector to their
// builtins, which its own warning then takes for uninitialised: they are
// written with vector operations, or with the builtins and a zero vector.
typedef std::uint32_t QelSepU __attribute__((vector_size(64)));
typedef std::int32_t QelSepI __attribute__((vector_size(64)));
typedef float QelSepF __attribute__((vector_size(64)));
QEL_SEPARABLE_INLINE __m512i shiftRight(__m512i v, int n) {
  return reinterpret_cast<__m512i>(reinterpret_cast<QelSepU>(v) >> n);
}
QEL_SEPARABLE_INLINE __m512i shiftLeft(__m512i v, int n) {
  return reinterpret_cast<__m512i>(reinterpret_cast<QelSepU>(v) << n);
}
QEL_SEPARABLE_INLINE __m512 toFloats(__m512i v) {
  return reinterpret_cast<__m512>(__builtin_convertvector(reinterpret_cast<QelSepI>(v), QelSepF));
}
QEL_SEPARABLE_INLINE __m512 minLanes(__m512 a, __m512 b) {
#if defined(__clang__)
  return _mm512_min_ps(a, b);
#else
  return __builtin_ia32_minps512_mask(a, b, _mm512_setzero_ps(), 0xFFFF, _MM_FROUND_CUR_DIRECTION);
#endif
}
QEL_SEPARABLE_INLINE __m512 maxLanes(__m512 a, __m512 b) {
#if defined(__clang__)
  return _mm512_max_ps(a, b);
#else
  return __builtin_ia32_maxps512_mask(a, b, _mm512_setzero_ps(), 0xFFFF, _MM_FROUND_CUR_DIRECTION);
#endif
}
// The indices clamped to [0, last].
QEL_SEPARABLE_INLINE __m512i clampIndex(__m512i v, __m512i last) {
  QelSepI i = reinterpret_cast<QelSepI>(v);
  const QelSepI zero = {}, top = reinterpret_cast<QelSepI>(last);
  i = i < zero ? zero : i;
  return reinterpret_cast<__m512i>(i > top ? top : i);
}
// Rounded to the nearest integer, ties to even.
QEL_SEPARABLE_INLINE __m512i nearest(__m512 v) {
#if defined(__clang__)
  return _mm512_cvt_roundps_epi32(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#else
  return reinterpret_cast<__m512i>(__builtin_ia32_cvtps2dq512_mask(v, reinterpret_cast<QelSepI>(_mm512_setzero_si512()),
                                                                   0xFFFF, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
#endif
}

// A factor's value in every lane.
QEL_SEPARABLE_INLINE __m512 factorLanes(QelGpuBlend f, __m512 sa, __m512 inv) {
  return f == QelGpuBlend::SrcAlpha      ? sa
         : f == QelGpuBlend::InvSrcAlpha ? inv
         : f == QelGpuBlend::One         ? _mm512_set1_ps(1.0f)
                                         : _mm512_setzero_ps();
}

// S and D blended by `m`, in byte steps, at most 255.
template <Mix m>
QEL_SEPARABLE_INLINE __m512 mixLanes(__m512 s, __m512 dst, __m512 sa, __m512 inv, __m512 fs, __m512 fd) {
  __m512 z;
  if constexpr (m == Mix::Replace || m == Mix::Kept) return s;
  else if constexpr (m == Mix::Over) z = _mm512_fmadd_ps(_mm512_sub_ps(s, dst), sa, dst);
  else if constexpr (m == Mix::Premultiplied) z = _mm512_fmadd_ps(dst, inv, s);
  else if constexpr (m == Mix::Added) z = _mm512_fmadd_ps(s, sa, dst);
  else z = _mm512_fmadd_ps(s, fs, _mm512_mul_ps(dst, fd));
  return minLanes(z, _mm512_set1_ps(255.0f));
}

QEL_SEPARABLE_INLINE __m512 channelLanes(__m512i words, int shift) {
  const __m512i v = shift == 24 ? shiftRight(words, 24) : _mm512_and_si512(shiftRight(words, shift), _mm512_set1_epi32(0xFF));
  return toFloats(v);
}

// The float stages' own operations for the lanes of a block, one channel at
// a time: the four taps' texel words and weights, as the sprite store and
// the copy form take them, in their order and none fused.
struct ExactLanes {
  __m512i t[4];
  __m512 w[4];
};
QEL_SEPARABLE_INLINE ExactLanes exactLanesOf(const QelGpuSeparableRow& r, std::int32_t base, std::int32_t width,
                                              __m512i ia, __m512i ib, __m512 fx) {
  ExactLanes e;
  // The 32 texel words from `base`, within the row.
  const std::int32_t left = width - base;
  const __mmask16 low = left >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << left) - 1u);
  const __mmask16 high = left >= 32 ? static_cast<__mmask16>(0xFFFF)
                         : left <= 16 ? static_cast<__mmask16>(0)
                                      : static_cast<__mmask16>((1u << (left - 16)) - 1u);
  const std::uint32_t* rows[2] = {r.rowA + base, r.rowB + base};
  for (int k = 0; k < 2; ++k) {
    const __m512i lo = _mm512_maskz_loadu_epi32(low, rows[k]), hi = _mm512_maskz_loadu_epi32(high, rows[k] + 16);
    e.t[2 * k] = _mm512_permutex2var_epi32(lo, ia, hi);
    e.t[2 * k + 1] = _mm512_permutex2var_epi32(lo, ib, hi);
  }
  const __m512 one = _mm512_set1_ps(1.0f), fy = _mm512_set1_ps(r.fy);
  const __m512 gx = _mm512_sub_ps(one, fx), gy = _mm512_sub_ps(one, fy);
  e.w[0] = _mm512_mul_ps(gx, gy);
  e.w[1] = _mm512_mul_ps(fx, gy);
  e.w[2] = _mm512_mul_ps(gx, fy);
  e.w[3] = _mm512_mul_ps(fx, fy);
  return e;
}
// Channel `ch`'s c = t mod + add (or t) of the float stages.
QEL_SEPARABLE_INLINE __m512 exactChannel(const QelGpuSeparableDraw& d, const ExactLanes& e, int ch) {
  constexpr int kShift[4] = {16, 8, 0, 24};
  __m512 acc = _mm512_mul_ps(e.w[0], channelLanes(e.t[0], kShift[ch]));
  acc = _mm512_add_ps(acc, _mm512_mul_ps(e.w[1], channelLanes(e.t[1], kShift[ch])));
  acc = _mm512_add_ps(acc, _mm512_mul_ps(e.w[2], channelLanes(e.t[2], kShift[ch])));
  acc = _mm512_add_ps(acc, _mm512_mul_ps(e.w[3], channelLanes(e.t[3], kShift[ch])));
  __m512 c = _mm512_mul_ps(acc, _mm512_set1_ps(1.0f / 255.0f));
  if (!d.identity) c = _mm512_add_ps(_mm512_mul_ps(c, _mm512_set1_ps(d.mod[ch])), _mm512_set1_ps(d.add[ch]));
  return c;
}
// The stages' min(max(v, 0), 1), and their byte of v: trunc(v 255 + 0.5).
QEL_SEPARABLE_INLINE __m512 satLanes(__m512 v) { return minLanes(maxLanes(v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f)); }
QEL_SEPARABLE_INLINE __m512i byteLanes(__m512 v) {
  const __m512 x = _mm512_add_ps(_mm512_mul_ps(v, _mm512_set1_ps(255.0f)), _mm512_set1_ps(0.5f));
  return reinterpret_cast<__m512i>(__builtin_convertvector(reinterpret_cast<QelSepF>(x), QelSepI));
}

// The row runs in the blend forms `C` for colour and `A` for alpha.
template <Mix C, Mix A>
QEL_SEPARABLE_TARGET void rowsOf(QelGpuSeparable& s, const QelGpuSeparableRow* rows, std::size_t count) {
  const QelGpuSeparableDraw& d = s.draw;
  constexpr bool kReplace = C == Mix::Replace;
  constexpr int kShift[4] = {16, 8, 0, 24};
  // By target column.
  const std::int32_t* const xa = s.xa.data() - s.columnFrom;
  const std::int32_t* const xb = s.xb.data() - s.columnFrom;
  const float* const ax = s.ax.data() - s.columnFrom;

  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), k255 = _mm512_set1_ps(255.0f);
  const __m512 inv255 = _mm512_set1_ps(1.0f / 255.0f), k = _mm512_set1_ps(1.0f / 255.0f);
  __m512 scale[4], offset[4];
  for (int ch = 0; ch < 4; ++ch) {
    scale[ch] = _mm512_set1_ps(s.scale[ch]);
    offset[ch] = _mm512_set1_ps(s.offset[ch]);
  }
  const __m512 byteEdge = _mm512_set1_ps(0.5f - s.byteMargin);
  const __m512 testLo = _mm512_set1_ps(static_cast<float>(d.alphaRef) + 0.5f - s.testMargin);
  const __m512 testHi = _mm512_set1_ps(static_cast<float>(d.alphaRef) + 0.5f + s.testMargin);
  const __m512i refV = _mm512_set1_epi32(static_cast<int>(d.alphaRef));
  const __m512i opaque = _mm512_set1_epi32(d.targetAlpha ? 0 : static_cast<int>(0xFF000000u));
  const __m512 absMask = reinterpret_cast<__m512>(_mm512_set1_epi32(0x7FFFFFFF));

  for (std::size_t row = 0; row < count; ++row) {
  const QelGpuSeparableRow& r = rows[row];
  // The target's pixels of a later row are far from this one's, beyond
  // what the processor fetches ahead by itself.
  if (row + 2 < count) {
    const QelGpuSeparableRow& ahead = rows[row + 2];
    const char* at = reinterpret_cast<const char*>(ahead.target + ahead.lo);
    const std::int32_t bytes = std::min<std::int32_t>(ahead.hi - ahead.lo + 1, 256) * 4;
    for (std::int32_t b = 0; b < bytes + 63; b += 64) _mm_prefetch(at + b, _MM_HINT_T0);
  }
  // The texel columns the run reads: the columns grow, or shrink, with the
  // target's, so its ends bound them.
  const std::int32_t tmin = std::min(xa[r.lo], xa[r.hi]), tmax = std::max(xb[r.lo], xb[r.hi]);
  const std::int32_t span = tmax - tmin + 1;
  const std::size_t stride = (static_cast<std::size_t>(span) + 32 + 15) & ~std::size_t{15};
  // Zeroed when made, so that the lanes past a run read finite sums.
  if (s.planes.size() < 4 * stride) s.planes.assign(4 * stride, 0.0f);
  float* const planes = s.planes.data();

  // The down pass: V = vA + fy (vB - vA) by channel and texel column.
  {
    const __m512 fy = _mm512_set1_ps(r.fy);
    for (std::int32_t t = 0; t < span; t += 16) {
      const __mmask16 m = span - t >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << (span - t)) - 1u);
      const __m512i a = _mm512_maskz_loadu_epi32(m, r.rowA + tmin + t);
      const __m512i b = _mm512_maskz_loadu_epi32(m, r.rowB + tmin + t);
      for (int ch = 0; ch < 4; ++ch) {
        const __m512 va = channelLanes(a, kShift[ch]), vb = channelLanes(b, kShift[ch]);
        _mm512_storeu_ps(planes + ch * stride + t, _mm512_fmadd_ps(fy, _mm512_sub_ps(vb, va), va));
      }
    }
  }

  for (std::int32_t gx = r.lo; gx <= r.hi; gx += 32) {
    const std::uint32_t run = static_cast<std::uint32_t>(std::min<std::int32_t>(32, r.hi - gx + 1));
    alignas(64) std::uint32_t out[32];
    bool any = false;
    std::uint32_t pending = 0;  // halves whose kept pixels are still to be read
    for (std::uint32_t half = 0; half * 16 < run; ++half) {
      const std::int32_t x = gx + static_cast<std::int32_t>(16 * half);
      const std::uint32_t n = std::min<std::uint32_t>(16, run - 16 * half);
      const __mmask16 inRun = n >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << n) - 1u);
      const std::int32_t last = x + static_cast<std::int32_t>(n) - 1;
      const std::int32_t base = std::min(xa[x], xa[last]);
      const __m512i baseV = _mm512_set1_epi32(base);
      const __m512i ia = _mm512_sub_epi32(_mm512_loadu_si512(xa + x), baseV);
      const __m512i ib = _mm512_sub_epi32(_mm512_loadu_si512(xb + x), baseV);
      const __m512 fx = _mm512_loadu_ps(ax + x);
      // Finite planes give weights in [0, 1), and a texel step of at most
      // 1.9 a pixel keeps sixteen columns' texels within 31 of the first;
      // a block that broke the second would go lane by lane through the
      // float stages.
      const __mmask16 scalar = std::max(xb[x], xb[last]) - base >= 32 ? inRun : static_cast<__mmask16>(0);
      const float* p = planes + (base - tmin);
      __m512 S[4];
      for (int ch = 0; ch < 4; ++ch) {
        const __m512 lo = _mm512_loadu_ps(p + ch * stride), hi = _mm512_loadu_ps(p + ch * stride + 16);
        const __m512 va = _mm512_permutex2var_ps(lo, ia, hi), vb = _mm512_permutex2var_ps(lo, ib, hi);
        const __m512 h = _mm512_fmadd_ps(fx, _mm512_sub_ps(vb, va), va);
        S[ch] = d.identity ? _mm512_mul_ps(h, scale[ch]) : _mm512_fmadd_ps(h, scale[ch], offset[ch]);
      }
      // The discards on C before its clamp, then the alpha test: lanes
      // surely refused, and lanes near an edge.
      __mmask16 dead = 0, edge = 0;
      for (int e = 0; e < d.killTests; ++e) {
        const __m512 c = S[d.killChannel[e]];
        dead |= _mm512_cmp_ps_mask(c, _mm512_set1_ps(s.killEdge[e] - s.killMargin), _CMP_LT_OQ);
        edge |= _mm512_cmp_ps_mask(c, _mm512_set1_ps(s.killEdge[e] + s.killMargin), _CMP_NGT_UQ);
      }
      for (int ch = 0; ch < 4; ++ch) S[ch] = minLanes(maxLanes(S[ch], zero), k255);
      if (d.alphaTest) {
        dead |= _mm512_cmp_ps_mask(S[3], testLo, _CMP_LT_OQ);
        edge |= _mm512_cmp_ps_mask(S[3], testHi, _CMP_NGT_UQ);
      }
      const __mmask16 maybe = static_cast<__mmask16>(inRun & ~dead & ~scalar);
      edge &= maybe;
      // The target's pixels as the store reads them: needed for the blend,
      // and for the lanes that keep them. A half with no lane left reads
      // them only if the other half writes the group.
      const std::uint32_t* const under = r.clear != nullptr ? r.clear : r.target + x;
      __m512i old = _mm512_setzero_si512();
      if ((maybe | scalar) == 0) {
        pending |= 1u << half;
      } else if (!kReplace || (maybe & ~edge) != inRun) {
        old = _mm512_or_si512(_mm512_maskz_loadu_epi32(inRun, under), opaque);
      }
      __mmask16 alive = 0;
      __m512i word = _mm512_setzero_si512();
      if (maybe != 0) {
        __m512 Z[4], D[4];
        __m512 sa = zero, inv = zero;
        if constexpr (kReplace) {
          for (int ch = 0; ch < 4; ++ch) Z[ch] = S[ch];
        } else {
          sa = _mm512_mul_ps(S[3], inv255);
          inv = _mm512_sub_ps(one, sa);
          const __m512 fsc = factorLanes(d.srcColor, sa, inv), fdc = factorLanes(d.dstColor, sa, inv);
          const __m512 fsa = factorLanes(d.srcAlpha, sa, inv), fda = factorLanes(d.dstAlpha, sa, inv);
          for (int ch = 0; ch < 4; ++ch) D[ch] = channelLanes(old, kShift[ch]);
          for (int ch = 0; ch < 3; ++ch) Z[ch] = mixLanes<C>(S[ch], D[ch], sa, inv, fsc, fdc);
          Z[3] = mixLanes<A>(S[3], D[3], sa, inv, fsa, fda);
        }
        // Each byte is Z rounded to nearest where Z is far enough from
        // every n + 0.5, that is where Z less its nearest integer is.
        __mmask16 near[4];
        __m512i b[4];
        for (int ch = 0; ch < 4; ++ch) {
          const __m512 away = _mm512_and_ps(_mm512_reduce_ps(Z[ch], 0x08), absMask);
          near[ch] = static_cast<__mmask16>(_mm512_cmp_ps_mask(away, byteEdge, _CMP_NLT_UQ) & maybe);
          b[ch] = nearest(Z[ch]);
        }
        alive = static_cast<__mmask16>(maybe & ~edge);
        if ((edge | near[0] | near[1] | near[2] | near[3]) != 0) {
          // The float stages for the channels and lanes in doubt. A
          // blended byte takes the source alpha too.
          const ExactLanes e = exactLanesOf(r, base, d.width, ia, ib, fx);
          const bool alphaNeeded = edge != 0 || near[3] != 0 || (!kReplace && (near[0] | near[1] | near[2]) != 0);
          __m512 ca = zero, ea = zero;
          if (alphaNeeded) {
            ca = exactChannel(d, e, 3);
            ea = satLanes(ca);
          }
          if (edge != 0) {
            __mmask16 kept = edge;
            for (int t = 0; t < d.killTests; ++t) {
              const __m512 c = d.killChannel[t] == 3 ? ca : exactChannel(d, e, d.killChannel[t]);
              kept &= static_cast<__mmask16>(
                  ~_mm512_cmp_ps_mask(_mm512_add_ps(c, _mm512_set1_ps(d.killAdd[t])), zero, _CMP_LT_OQ));
            }
            if (d.alphaTest) kept &= _mm512_cmpgt_epi32_mask(byteLanes(ea), refV);
            alive |= kept;
          }
          __m512 fs[2] = {zero, zero}, fd[2] = {zero, zero};
          if (!kReplace && alphaNeeded) {
            const __m512 einv = _mm512_sub_ps(one, ea);
            fs[0] = factorLanes(d.srcColor, ea, einv);
            fd[0] = factorLanes(d.dstColor, ea, einv);
            fs[1] = factorLanes(d.srcAlpha, ea, einv);
            fd[1] = factorLanes(d.dstAlpha, ea, einv);
          }
          for (int ch = 0; ch < 4; ++ch) {
            if (near[ch] == 0) continue;
            const __m512 sc = ch == 3 ? ea : satLanes(exactChannel(d, e, ch));
            __m512i exact;
            if constexpr (kReplace) {
              exact = byteLanes(sc);
            } else {
              const int j = ch == 3 ? 1 : 0;
              const __m512 y = _mm512_add_ps(_mm512_mul_ps(sc, fs[j]), _mm512_mul_ps(_mm512_mul_ps(D[ch], k), fd[j]));
              exact = byteLanes(minLanes(y, one));
            }
            b[ch] = _mm512_mask_blend_epi32(near[ch], b[ch], exact);
          }
        }
        word = _mm512_ternarylogic_epi32(shiftLeft(b[3], 24), shiftLeft(b[0], 16), shiftLeft(b[1], 8), 0xFE);
        word = _mm512_or_si512(word, b[2]);
      }
      _mm512_store_si512(out + 16 * half, _mm512_mask_blend_epi32(alive, old, word));
      any = any || alive != 0;
      for (std::uint32_t lanes = scalar; lanes != 0; lanes &= lanes - 1) {
        const int i = __builtin_ctz(lanes);
        const std::int32_t col = x + i;
        const std::uint32_t t[4] = {r.rowA[xa[col]], r.rowA[xb[col]], r.rowB[xa[col]], r.rowB[xb[col]]};
        const std::uint32_t o = under[i] | (d.targetAlpha ? 0u : 0xFF000000u);
        std::uint32_t px;
        if (laneByFloats(d, t, ax[col], r.fy, o, px)) any = true;
        out[16 * half + i] = px;
        ++s.floatLanes;
      }
    }
    std::uint32_t* const to = r.target + gx;
    if (any)
      for (std::uint32_t half = 0; half < 2; ++half)
        if ((pending >> half & 1u) != 0) {
          const std::uint32_t n = std::min<std::uint32_t>(16, run - 16 * half);
          const __mmask16 m = n >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << n) - 1u);
          const std::uint32_t* under = r.clear != nullptr ? r.clear : to + 16 * half;
          _mm512_store_si512(out + 16 * half, _mm512_or_si512(_mm512_maskz_loadu_epi32(m, under), opaque));
        }
    const __mmask16 lowRun = run >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << run) - 1u);
    const __mmask16 highRun = run <= 16   ? static_cast<__mmask16>(0)
                              : run >= 32 ? static_cast<__mmask16>(0xFFFF)
                                          : static_cast<__mmask16>((1u << (run - 16)) - 1u);
    if (any) {
      _mm512_mask_storeu_epi32(to, lowRun, _mm512_load_si512(out));
      if (highRun != 0) _mm512_mask_storeu_epi32(to + 16, highRun, _mm512_load_si512(out + 16));
    } else if (r.clear != nullptr) {
      // Nothing survived: the clear's own words, as the copy form writes them.
      _mm512_mask_storeu_epi32(to, lowRun, _mm512_loadu_si512(r.clear));
      if (highRun != 0) _mm512_mask_storeu_epi32(to + 16, highRun, _mm512_loadu_si512(r.clear + 16));
    }
  }
  }
}

// linearAxis's texel columns and weights of target columns, sixteen at a
// time: its operations, lane for lane.
QEL_SEPARABLE_TARGET void columnsOf(QelGpuSeparable& s, float uBase, float uStep, std::int32_t count) {
  const __m512 size = _mm512_set1_ps(static_cast<float>(s.draw.width));
  const __m512i last = _mm512_set1_epi32(s.draw.width - 1);
  const __m512 lo = _mm512_set1_ps(-16777216.0f), hi = _mm512_set1_ps(16777216.0f), half = _mm512_set1_ps(0.5f);
  const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (std::int32_t g = 0; g < count; g += 16) {
    const __m512 lx = _mm512_add_ps(_mm512_set1_ps(static_cast<float>(s.columnFrom + g)), lanes);
    const __m512 u = _mm512_add_ps(_mm512_set1_ps(uBase), _mm512_mul_ps(_mm512_set1_ps(uStep), lx));
    const __m512 x = minLanes(maxLanes(_mm512_mul_ps(u, size), lo), hi);
    const __m512 sx = _mm512_sub_ps(x, half);
    __m512i x0 = reinterpret_cast<__m512i>(__builtin_convertvector(reinterpret_cast<QelSepF>(sx), QelSepI));
    x0 = _mm512_mask_sub_epi32(x0, _mm512_cmp_ps_mask(sx, toFloats(x0), _CMP_LT_OQ), x0, _mm512_set1_epi32(1));
    _mm512_storeu_ps(s.ax.data() + g, _mm512_sub_ps(sx, toFloats(x0)));
    _mm512_storeu_si512(s.xa.data() + g, clampIndex(x0, last));
    _mm512_storeu_si512(s.xb.data() + g, clampIndex(_mm512_add_epi32(x0, _mm512_set1_epi32(1)), last));
  }
}
#undef QEL_SEPARABLE_INLINE
#undef QEL_SEPARABLE_TARGET
#endif

}  // namespace

bool qelGpuSeparableAvailable() {
#if defined(__x86_64__)
  static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                           __builtin_cpu_supports("fma");
  return have;
#else
  return false;
#endif
}

bool qelGpuSeparablePrepare(QelGpuSeparable& s, const QelGpuSeparableDraw& draw) {
#if defined(__x86_64__)
  if (!qelGpuSeparableAvailable()) return false;
  s.draw = draw;
  s.columnsKnown = false;
  double m = 1.0, a = 0.0;
  if (!draw.identity) {
    m = 0.0;
    for (int ch = 0; ch < 4; ++ch) {
      if (!std::isfinite(draw.mod[ch]) || !std::isfinite(draw.add[ch])) return false;
      m = std::max(m, static_cast<double>(std::fabs(draw.mod[ch])));
      a = std::max(a, static_cast<double>(std::fabs(draw.add[ch])));
    }
    // The bound's terms were taken for values of the shader's size.
    if (m > 16.0 || a > 16.0) return false;
  }
  for (int e = 0; e < draw.killTests; ++e)
    if (!std::isfinite(draw.killAdd[e]) || std::fabs(draw.killAdd[e]) > 16.0f) return false;
  const double eC = draw.identity ? 3086.0 * kU : (3598.0 * m + 765.0 * a) * kU;
  // The margins: the bound's sum, half as much again for room, and one
  // unit of the edge's own rounding (in byte steps, values up to 4096).
  const Mix colour = draw.replace ? Mix::Replace : mixOf(draw.srcColor, draw.dstColor);
  const Mix alpha = draw.replace ? Mix::Replace : mixOf(draw.srcAlpha, draw.dstAlpha);
  const bool anyMix = colour == Mix::Any || alpha == Mix::Any;
  const double byteBound = draw.replace ? eC + 511.0 * kU : (anyMix ? 3.0 : 2.0) * eC + 4096.0 * kU;
  s.byteMargin = static_cast<float>(1.5 * byteBound);
  s.testMargin = static_cast<float>(1.5 * (eC + 511.0 * kU));
  s.killMargin = static_cast<float>(1.5 * (eC + 4096.0 * kU));
  const float k = 1.0f / 255.0f;
  for (int ch = 0; ch < 4; ++ch) {
    const double mod = draw.identity ? 1.0 : static_cast<double>(draw.mod[ch]);
    s.scale[ch] = static_cast<float>(255.0 * static_cast<double>(k) * mod);
    s.offset[ch] = draw.identity ? 0.0f : static_cast<float>(255.0 * static_cast<double>(draw.add[ch]));
  }
  for (int e = 0; e < draw.killTests; ++e) s.killEdge[e] = static_cast<float>(-255.0 * static_cast<double>(draw.killAdd[e]));
  using RowFn = void (*)(QelGpuSeparable&, const QelGpuSeparableRow*, std::size_t);
  RowFn fn = &rowsOf<Mix::Any, Mix::Any>;
  if (draw.replace) fn = &rowsOf<Mix::Replace, Mix::Replace>;
  else if (colour == Mix::Over && alpha == Mix::Premultiplied) fn = &rowsOf<Mix::Over, Mix::Premultiplied>;
  else if (colour == Mix::Over && alpha == Mix::Over) fn = &rowsOf<Mix::Over, Mix::Over>;
  else if (colour == Mix::Over && alpha == Mix::Kept) fn = &rowsOf<Mix::Over, Mix::Kept>;
  else if (colour == Mix::Premultiplied && alpha == Mix::Premultiplied) fn = &rowsOf<Mix::Premultiplied, Mix::Premultiplied>;
  else if (colour == Mix::Added && alpha == Mix::Added) fn = &rowsOf<Mix::Added, Mix::Added>;
  s.rowForm = fn;
  return true;
#else
  (void)s;
  (void)draw;
  return false;
#endif
}

bool qelGpuSeparableColumnsHold(const QelGpuSeparable& s, float uBase, float uStep, std::int32_t from, std::int32_t to) {
  return s.columnsKnown && std::bit_cast<std::uint32_t>(uBase) == s.uBaseBits &&
         std::bit_cast<std::uint32_t>(uStep) == s.uStepBits && from >= s.columnFrom && to < s.columnTo;
}

void qelGpuSeparableColumns(QelGpuSeparable& s, float uBase, float uStep, std::int32_t from, std::int32_t to) {
#if defined(__x86_64__)
  const std::uint32_t baseBits = std::bit_cast<std::uint32_t>(uBase), stepBits = std::bit_cast<std::uint32_t>(uStep);
  // The kernel reads sixteen columns from each group's, and the group's last.
  const std::int32_t count = (to - from + 1 + 16 + 15) & ~15;
  if (s.xa.size() < static_cast<std::size_t>(count)) {
    s.xa.resize(static_cast<std::size_t>(count));
    s.xb.resize(static_cast<std::size_t>(count));
    s.ax.resize(static_cast<std::size_t>(count));
  }
  s.columnFrom = from;
  s.columnTo = from + count - 16;
  s.uBaseBits = baseBits;
  s.uStepBits = stepBits;
  s.columnsKnown = true;
  columnsOf(s, uBase, uStep, count);
#else
  (void)s;
  (void)uBase;
  (void)uStep;
  (void)from;
  (void)to;
#endif
}

void qelGpuSeparableRows(QelGpuSeparable& s, const QelGpuSeparableRow* rows, std::size_t count) {
  if (count != 0) s.rowForm(s, rows, count);
}
