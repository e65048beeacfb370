// The shader interpreter. It runs one decoded instruction at a time over
// kQelGpuLanes vertices or pixels at once, so the per-instruction dispatch is
// paid once per group and the per-lane loops are plain arrays the compiler
// vectorises. Scalar instructions read the last component of their swizzled
// source, which for the replicate swizzles the profile demands is the one
// named, and with no swizzle is w.
#include <cmath>
#include <cstring>

#include "port/gpu/QelGpuInternal.h"
#include "port/gpu/QelShaderTokens.h"

namespace T = QelShaderTokens;

namespace {

// Every register component is an array of N floats, one per lane, and the arithmetic loops always
// run the full width. Lanes past the count given to qelGpuRunProgram are computed as well.
constexpr std::uint32_t N = kQelGpuLanes;
using Lane = float[N];

// Borrowed pointers to four components, swizzle already applied. They may point into the live
// register bank, shared constants or scratch, so they hold only until that storage is next
// written, and nothing may be written through them.
struct Operand {
  const float* c[4];
};

// Working storage for one instruction: src holds up to three copied operands, row holds matrix
// rows and results that must be finished before they are stored, and res holds results that cannot
// go straight to the register. Nothing carries over between instructions, so a value must be
// written before it is read.
struct Scratch {
  alignas(64) float src[3][4][N];
  alignas(64) float row[4][N];
  alignas(64) float res[4][N];
};

// Gives the four component arrays of a register. The index must already be valid for its file.
// Addr ignores the index because the bank has a single address register, and Const yields null
// because constants are not in the bank, so fetch deals with them first.
__attribute__((always_inline)) inline float (*laneRegister(QelGpuLaneBank& bank, QelGpuFile file, std::uint16_t index))[N] {
  switch (file) {
    case QelGpuFile::Temp: return bank.temp[index];
    case QelGpuFile::Input: return bank.input[index];
    case QelGpuFile::Texture: return bank.texture[index];
    case QelGpuFile::Out: return bank.out[index];
    case QelGpuFile::Addr: return bank.addr;
    case QelGpuFile::Const: break;
  }
  return nullptr;
}

// Changes v in place, so it must be given scratch copies and never bank registers. For an input of
// 0.75, bias gives 0.25, sign gives 0.5, complement gives 0.25 and x2 gives 1.5.
void applyModifier(std::uint8_t modifier, float (*v)[N]) {
  for (int c = 0; c < 4; ++c) {
    float* p = v[c];
    switch (modifier) {
      case T::kSrcModNeg: for (std::uint32_t i = 0; i < N; ++i) p[i] = -p[i]; break;
      case T::kSrcModBias: for (std::uint32_t i = 0; i < N; ++i) p[i] = p[i] - 0.5f; break;
      case T::kSrcModBiasNeg: for (std::uint32_t i = 0; i < N; ++i) p[i] = -(p[i] - 0.5f); break;
      case T::kSrcModSign: for (std::uint32_t i = 0; i < N; ++i) p[i] = 2.0f * p[i] - 1.0f; break;
      case T::kSrcModSignNeg: for (std::uint32_t i = 0; i < N; ++i) p[i] = -(2.0f * p[i] - 1.0f); break;
      case T::kSrcModComp: for (std::uint32_t i = 0; i < N; ++i) p[i] = 1.0f - p[i]; break;
      case T::kSrcModX2: for (std::uint32_t i = 0; i < N; ++i) p[i] = 2.0f * p[i]; break;
      case T::kSrcModX2Neg: for (std::uint32_t i = 0; i < N; ++i) p[i] = -2.0f * p[i]; break;
      case T::kSrcModAbs: for (std::uint32_t i = 0; i < N; ++i) p[i] = std::fabs(p[i]); break;
      case T::kSrcModAbsNeg: for (std::uint32_t i = 0; i < N; ++i) p[i] = -std::fabs(p[i]); break;
      default: break;
    }
  }
}

// Resolves a source to four component pointers, copying only when a
// constant is broadcast, an index is relative or a modifier changes values.
__attribute__((always_inline)) inline Operand fetch(const QelGpuSrc& src, std::uint16_t indexOffset, const QelGpuRunContext& context,
              QelGpuLaneBank& bank, float (*scratch)[N]) {
  Operand op{};
  // The offset lets the matrix instructions step through consecutive registers from one encoded
  // source.
  const std::uint32_t index = src.index + indexOffset;
  if (src.file == QelGpuFile::Const) {
    // The fast path points at constants already spread across lanes. It needs an in-range index
    // and no modifier, since a modifier would overwrite storage shared with other instructions.
    if (!src.relative && src.modifier == T::kSrcModNone && context.constantLanes != nullptr &&
        index < context.constantCount) {
      for (int c = 0; c < 4; ++c) op.c[c] = context.constantLanes[index][src.swizzle[c]];
      return op;
    }
    if (src.relative) {
      const float* a = bank.addr[src.relComponent];
      for (std::uint32_t i = 0; i < N; ++i) {
        // Each lane may address a different constant. The sum is signed so a negative address
        // works: index 10 with address -12 gives -2, which fails the range test and reads as 0.
        const long r = static_cast<long>(index) + static_cast<long>(a[i]);
        const bool inside = r >= 0 && r < static_cast<long>(context.constantCount);
        for (int c = 0; c < 4; ++c) scratch[c][i] = inside ? context.constants[r][src.swizzle[c]] : 0.0f;
      }
    } else {
      for (int c = 0; c < 4; ++c) {
        const float v = index < context.constantCount ? context.constants[index][src.swizzle[c]] : 0.0f;
        for (std::uint32_t i = 0; i < N; ++i) scratch[c][i] = v;
      }
    }
    // Modifiers run after the range test, so an out-of-range constant under the complement
    // modifier reads as 1, not 0.
    applyModifier(src.modifier, scratch);
    for (int c = 0; c < 4; ++c) op.c[c] = scratch[c];
    return op;
  }
  float (*reg)[N] = laneRegister(bank, src.file, static_cast<std::uint16_t>(index));
  if (src.modifier == T::kSrcModNone) {
    // No copy is made here, so a later write to this register shows through the operand. This is
    // why the run loop must choose between direct and staged output.
    for (int c = 0; c < 4; ++c) op.c[c] = reg[src.swizzle[c]];
    return op;
  }
  // Each component gets its own copy even when the swizzle repeats one, so the in-place modifier
  // is applied exactly once to each.
  for (int c = 0; c < 4; ++c) std::memcpy(scratch[c], reg[src.swizzle[c]], sizeof(Lane));
  applyModifier(src.modifier, scratch);
  for (int c = 0; c < 4; ++c) op.c[c] = scratch[c];
  return op;
}


// One per-lane result for every component in `mask`, four lanes at a time.
#define QEL_COMPONENTWISE(expr)                                   \
  for (int c = 0; c < 4; ++c) {                                   \
    if ((mask & (1u << c)) == 0) continue;                        \
    QelGpuV4* o = qelGpuVecs(out[c]);                             \
    const QelGpuV4* A = qelGpuVecs(a.c[c]);                       \
    const QelGpuV4* B = qelGpuVecs(b.c[c]);                       \
    const QelGpuV4* C = qelGpuVecs(c3.c[c]);                      \
    (void)A;                                                      \
    (void)B;                                                      \
    (void)C;                                                      \
    for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) o[k] = (expr); \
  }

// The same one lane at a time, for the rare operations with no vector form.
#define QEL_COMPONENTWISE_SCALAR(expr)                            \
  for (int c = 0; c < 4; ++c) {                                   \
    if ((mask & (1u << c)) == 0) continue;                        \
    float* o = out[c];                                            \
    const float* A = a.c[c];                                      \
    for (std::uint32_t i = 0; i < N; ++i) o[i] = (expr);          \
  }

// One scalar per lane, written to every component in `mask`.
#define QEL_SCALAR(expr)                                          \
  {                                                               \
    const float* __restrict A = a.c[3];                           \
    const float* __restrict B = b.c[3];                           \
    (void)B;                                                      \
    for (std::uint32_t i = 0; i < N; ++i) t[i] = (expr);          \
    replicate(t, out, mask);                                      \
  }

inline void replicate(const float* t, float (*out)[N], std::uint32_t mask) {
  for (int c = 0; c < 4; ++c)
    if (mask & (1u << c)) std::memcpy(out[c], t, sizeof(Lane));
}

// Sums into a local array and stores at the end, so out may be one of the arrays being read.
inline void dot(const Operand& a, const Operand& b, int components, float* out) {
  QelGpuV4* o = qelGpuVecs(out);
  QelGpuV4 acc[kQelGpuVecs];
  for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) acc[k] = qelGpuVecs(a.c[0])[k] * qelGpuVecs(b.c[0])[k];
  for (int c = 1; c < components; ++c)
    for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) acc[k] += qelGpuVecs(a.c[c])[k] * qelGpuVecs(b.c[c])[k];
  for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) o[k] = acc[k];
}

const QelGpuV4 kZero = {0.0f, 0.0f, 0.0f, 0.0f};
const QelGpuV4 kOne = {1.0f, 1.0f, 1.0f, 1.0f};
const QelGpuV4i kAbsMask = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
// Clears the sign bit of each float: -2.0 is 0xC0000000 and becomes 0x40000000, which is 2.0.
inline QelGpuV4 vabs(QelGpuV4 v) { return reinterpret_cast<QelGpuV4>(reinterpret_cast<QelGpuV4i>(v) & kAbsMask); }

}  // namespace

// Runs the instructions in order, with no branching, and leaves results in bank. The lanes count
// limits only the kill bits and the sampler calls. Kill bits are added to bank.killMask and never
// cleared here, so the caller must reset it before a new group.
void qelGpuRunProgram(const QelGpuProgram& program, const QelGpuRunContext& context, QelGpuLaneBank& bank,
                      std::uint32_t lanes) {
  // One scratch block per thread, so threads can run programs at the same time without sharing it.
  static thread_local Scratch s;
  alignas(64) float t[N];
  for (const QelGpuInstr& in : program.code) {
    // The destination mask selects which components are tested, and a lane is killed if one of
    // them is below zero. Zero, negative zero and NaN do not kill. No register is written.
    if (in.op == T::kOpTexKill) {
      const Operand tested = fetch(in.src[0], 0, context, bank, s.src[0]);
      QelGpuV4i any[kQelGpuVecs] = {};
      const QelGpuV4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int c = 0; c < 4; ++c) {
        if ((in.dst.mask & (1u << c)) == 0) continue;
        // A replicate swizzle tests one component four times; once is enough.
        bool seen = false;
        for (int p = 0; p < c; ++p) seen = seen || ((in.dst.mask & (1u << p)) != 0 && tested.c[p] == tested.c[c]);
        if (seen) continue;
        const QelGpuV4* r = qelGpuVecs(tested.c[c]);
        for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) any[k] |= r[k] < zero;
      }
      const std::uint32_t kill = qelGpuLaneBits(any);
      // Drops bits of unused lanes: with lanes = 5 the mask is 0x1F. A count of 32 is handled
      // apart because shifting a 32-bit value by 32 is undefined. Killed lanes keep executing;
      // only their bit records the kill.
      bank.killMask |= kill & (lanes >= 32 ? 0xFFFFFFFFu : (1u << lanes) - 1u);
      continue;
    }
    const std::uint32_t mask = in.dst.mask;
    float (*dstReg)[N] = laneRegister(bank, in.dst.file, in.dst.index);
    // Direct output writes the register while operands may still point into it, so in.direct must
    // be set only where that cannot disturb a later read. The address move is always staged
    // because its values are rounded on the way to the register.
    const bool direct = in.direct && in.op != T::kOpMova;
    float (*out)[N] = direct ? dstReg : s.res;
    Operand a{}, b{}, c3{};
    if (in.sourceCount > 0) a = fetch(in.src[0], 0, context, bank, s.src[0]);
    // A texture instruction takes its sampler from in.sampler, so its second source is not fetched
    // as a register.
    if (in.sourceCount > 1 && in.op != T::kOpTex) b = fetch(in.src[1], 0, context, bank, s.src[1]);
    if (in.sourceCount > 2) c3 = fetch(in.src[2], 0, context, bank, s.src[2]);
    switch (in.op) {
      case T::kOpMov:
      case T::kOpMova:
        for (int c = 0; c < 4; ++c)
          if (mask & (1u << c)) std::memcpy(out[c], a.c[c], sizeof(Lane));
        break;
      case T::kOpAdd: QEL_COMPONENTWISE(A[k] + B[k]) break;
      case T::kOpSub: QEL_COMPONENTWISE(A[k] - B[k]) break;
      case T::kOpMul: QEL_COMPONENTWISE(A[k] * B[k]) break;
      case T::kOpMad: QEL_COMPONENTWISE(A[k] * B[k] + C[k]) break;
      // With A = 0.25, B = 8 and C = 4 the result is 4 + 0.25 * 4 = 5.
      case T::kOpLrp: QEL_COMPONENTWISE(C[k] + A[k] * (B[k] - C[k])) break;
      // A comparison with NaN is false, so both min and max return B when either input is NaN.
      case T::kOpMin: QEL_COMPONENTWISE(A[k] < B[k] ? A[k] : B[k]) break;
      case T::kOpMax: QEL_COMPONENTWISE(A[k] >= B[k] ? A[k] : B[k]) break;
      case T::kOpSlt: QEL_COMPONENTWISE(A[k] < B[k] ? kOne : kZero) break;
      case T::kOpSge: QEL_COMPONENTWISE(A[k] >= B[k] ? kOne : kZero) break;
      // Negative zero counts as >= 0 and picks B; NaN picks C.
      case T::kOpCmp: QEL_COMPONENTWISE(A[k] >= kZero ? B[k] : C[k]) break;
      case T::kOpAbs: QEL_COMPONENTWISE(vabs(A[k])) break;
      // Flooring rounds down, so the result is not negative for negative input: -1.25 - (-2) =
      // 0.75.
      case T::kOpFrc: QEL_COMPONENTWISE_SCALAR(A[i] - std::floor(A[i])) break;
      case T::kOpSgn: QEL_COMPONENTWISE_SCALAR(A[i] > 0.0f ? 1.0f : (A[i] < 0.0f ? -1.0f : 0.0f)) break;
      case T::kOpRcp: QEL_SCALAR(1.0f / A[i]) break;
      // The sign is dropped first, so -4 gives 0.5, and zero gives infinity.
      case T::kOpRsq: QEL_SCALAR(1.0f / std::sqrt(std::fabs(A[i]))) break;
      case T::kOpExp:
      case T::kOpExpP: QEL_SCALAR(std::exp2(A[i])) break;
      case T::kOpLog:
      case T::kOpLogP: QEL_SCALAR(std::log2(std::fabs(A[i]))) break;
      case T::kOpPow: QEL_SCALAR(std::pow(std::fabs(A[i]), B[i])) break;
      case T::kOpDp3:
        dot(a, b, 3, t);
        replicate(t, out, mask);
        break;
      case T::kOpDp4:
        dot(a, b, 4, t);
        replicate(t, out, mask);
        break;
      // The added term is the first swizzled component of the third source, not the last as in the
      // scalar instructions. For (1, 2), (3, 4) and 5 the result is 3 + 8 + 5 = 16.
      case T::kOpDp2Add:
        for (std::uint32_t i = 0; i < N; ++i) t[i] = a.c[0][i] * b.c[0][i] + a.c[1][i] * b.c[1][i] + c3.c[0][i];
        replicate(t, out, mask);
        break;
      case T::kOpM4x4:
      case T::kOpM4x3:
      case T::kOpM3x4:
      case T::kOpM3x3:
      case T::kOpM3x2: {
        // The first digit of the name is the width of each dot product and the second is the
        // number of rows. M4x3 therefore does three 4-component products and writes x, y and z.
        const int rows = in.op == T::kOpM4x4 || in.op == T::kOpM3x4 ? 4 : in.op == T::kOpM3x2 ? 2 : 3;
        const int width = in.op == T::kOpM4x4 || in.op == T::kOpM4x3 ? 4 : 3;
        for (int r = 0; r < rows; ++r) {
          if ((mask & (1u << r)) == 0) continue;
          // Row r comes from the register r places after the encoded one. All rows share s.row,
          // which works because dot consumes each before the next is fetched. Masked-out rows are
          // not fetched.
          const Operand row = fetch(in.src[1], static_cast<std::uint16_t>(r), context, bank, s.row);
          dot(a, row, width, out[r]);
        }
        break;
      }
      // Each output needs components that another output may overwrite, so all three are finished
      // in s.row before being copied. The w component is never written.
      case T::kOpCrs:
        for (std::uint32_t i = 0; i < N; ++i) {
          s.row[0][i] = a.c[1][i] * b.c[2][i] - a.c[2][i] * b.c[1][i];
          s.row[1][i] = a.c[2][i] * b.c[0][i] - a.c[0][i] * b.c[2][i];
          s.row[2][i] = a.c[0][i] * b.c[1][i] - a.c[1][i] * b.c[0][i];
        }
        for (int c = 0; c < 3; ++c)
          if (mask & (1u << c)) std::memcpy(out[c], s.row[c], sizeof(Lane));
        break;
      // The length comes from x, y and z, but every masked component is scaled, w included: (3, 0,
      // 4, 10) has scale 0.2 and becomes (0.6, 0, 0.8, 2).
      case T::kOpNrm:
        for (std::uint32_t i = 0; i < N; ++i) {
          const float l = a.c[0][i] * a.c[0][i] + a.c[1][i] * a.c[1][i] + a.c[2][i] * a.c[2][i];
          t[i] = 1.0f / std::sqrt(l);
        }
        QEL_COMPONENTWISE(A[k] * qelGpuVecs(t)[k])
        break;
      case T::kOpSinCos:
        for (std::uint32_t i = 0; i < N; ++i) {
          // The angle is loaded before either store, so a lane stays correct even if the output
          // overlaps the source.
          const float x = a.c[3][i];
          if (mask & 1u) out[0][i] = std::cos(x);
          if (mask & 2u) out[1][i] = std::sin(x);
        }
        break;
      case T::kOpLit:
        for (std::uint32_t i = 0; i < N; ++i) {
          const float x = a.c[0][i], y = a.c[1][i];
          float w = a.c[3][i];
          // The exponent is held to -128..128 before pow. For x = 0.5, y = 0.5, w = 2 the result
          // is (1, 0.5, 0.25, 1); when x is not positive, both middle terms are 0.
          w = w < -128.0f ? -128.0f : (w > 128.0f ? 128.0f : w);
          s.row[0][i] = 1.0f;
          s.row[1][i] = x > 0.0f ? x : 0.0f;
          s.row[2][i] = x > 0.0f ? std::pow(y > 0.0f ? y : 0.0f, w) : 0.0f;
          s.row[3][i] = 1.0f;
        }
        for (int c = 0; c < 4; ++c)
          if (mask & (1u << c)) std::memcpy(out[c], s.row[c], sizeof(Lane));
        break;
      case T::kOpDst:
        for (std::uint32_t i = 0; i < N; ++i) {
          s.row[0][i] = 1.0f;
          s.row[1][i] = a.c[1][i] * b.c[1][i];
          s.row[2][i] = a.c[2][i];
          s.row[3][i] = b.c[3][i];
        }
        for (int c = 0; c < 4; ++c)
          if (mask & (1u << c)) std::memcpy(out[c], s.row[c], sizeof(Lane));
        break;
      case T::kOpTex: {
        // Local copies: the sampler then knows its coordinates and results never overlap.
        alignas(64) float u[N], v[N];
        // Mode 1 is the projected lookup, dividing by w per lane: x = 2, y = 4, w = 4 samples at
        // (0.5, 1). Other modes use x and y as they are.
        if (in.texMode == 1) {
          for (std::uint32_t i = 0; i < N; ++i) {
            u[i] = a.c[0][i] / a.c[3][i];
            v[i] = a.c[1][i] / a.c[3][i];
          }
        } else {
          std::memcpy(u, a.c[0], sizeof(Lane));
          std::memcpy(v, a.c[1], sizeof(Lane));
        }
        // The sampler fills all four components, so it may write to out only under a full mask.
        // Otherwise the result goes through s.row and just the masked components are copied, which
        // preserves the rest.
        if (mask == 0xF) {
          qelGpuSample(context.samplers[in.sampler], u, v, out, lanes);
        } else {
          qelGpuSample(context.samplers[in.sampler], u, v, s.row, lanes);
          for (int c = 0; c < 4; ++c)
            if (mask & (1u << c)) std::memcpy(out[c], s.row[c], sizeof(Lane));
        }
        break;
      }
      default:
        break;
    }
    // Rounds to the nearest integer with halves going up, so 2.5 becomes 3 and -1.5 becomes -1.
    // Relative constant reads then convert a whole number. The saturate step is skipped.
    if (in.op == T::kOpMova) {
      for (int c = 0; c < 4; ++c)
        if (mask & (1u << c))
          for (std::uint32_t i = 0; i < N; ++i) dstReg[c][i] = std::floor(out[c][i] + 0.5f);
      continue;
    }
    // Staged results reach the register only now, after every source read. Unmasked components
    // keep their old values.
    if (!direct) {
      for (int c = 0; c < 4; ++c)
        if (mask & (1u << c)) std::memcpy(dstReg[c], out[c], sizeof(Lane));
    }
    // Runs in place on the final register, so direct and staged results are treated alike.
    if (in.dst.saturate) {
      for (int c = 0; c < 4; ++c) {
        if ((mask & (1u << c)) == 0) continue;
        QelGpuV4* r = qelGpuVecs(dstReg[c]);
        for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) r[k] = qelGpuSat(r[k]);
      }
    }
  }
}
