// The shader interpreter. It runs one decoded instruction at a time over
// kQelGpuLanes vertices or pixels at once, so the per-instruction dispatch is
// paid once per group and the per-lane loops are plain arrays the compiler
// vectorises. Scalar instructions read the last component of their swizzled
// source, which for the replicate swizzles the profile demands is the one
// named, and with no swizzle is w.
#include <cmath>
#include <cstring>

#include "port/gpu/QelGpuInternal.h"
#include "port/shader/QelShaderTokens.h"

namespace T = QelShaderTokens;

namespace {

constexpr std::uint32_t N = kQelGpuLanes;
using Lane = float[N];

struct Operand {
  const float* c[4];
};

struct Scratch {
  alignas(64) float src[3][4][N];
  alignas(64) float row[4][N];
  alignas(64) float res[4][N];
};

float (*laneRegister(QelGpuLaneBank& bank, QelGpuFile file, std::uint16_t index))[N] {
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
Operand fetch(const QelGpuSrc& src, std::uint16_t indexOffset, const QelGpuRunContext& context,
              QelGpuLaneBank& bank, float (*scratch)[N]) {
  Operand op{};
  const std::uint32_t index = src.index + indexOffset;
  if (src.file == QelGpuFile::Const) {
    if (src.relative) {
      const float* a = bank.addr[src.relComponent];
      for (std::uint32_t i = 0; i < N; ++i) {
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
    applyModifier(src.modifier, scratch);
    for (int c = 0; c < 4; ++c) op.c[c] = scratch[c];
    return op;
  }
  float (*reg)[N] = laneRegister(bank, src.file, static_cast<std::uint16_t>(index));
  if (src.modifier == T::kSrcModNone) {
    for (int c = 0; c < 4; ++c) op.c[c] = reg[src.swizzle[c]];
    return op;
  }
  for (int c = 0; c < 4; ++c) std::memcpy(scratch[c], reg[src.swizzle[c]], sizeof(Lane));
  applyModifier(src.modifier, scratch);
  for (int c = 0; c < 4; ++c) op.c[c] = scratch[c];
  return op;
}

void dot(const Operand& a, const Operand& b, int components, float* out) {
  for (std::uint32_t i = 0; i < N; ++i) {
    float s = a.c[0][i] * b.c[0][i];
    for (int c = 1; c < components; ++c) s += a.c[c][i] * b.c[c][i];
    out[i] = s;
  }
}

inline float clampSat(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

void store(const QelGpuDst& dst, QelGpuLaneBank& bank, float (*res)[N], bool roundAddr) {
  float (*reg)[N] = laneRegister(bank, dst.file, dst.index);
  for (int c = 0; c < 4; ++c) {
    if ((dst.mask & (1u << c)) == 0) continue;
    float* r = reg[c];
    const float* v = res[c];
    if (roundAddr) {
      for (std::uint32_t i = 0; i < N; ++i) r[i] = std::floor(v[i] + 0.5f);
    } else if (dst.saturate) {
      for (std::uint32_t i = 0; i < N; ++i) r[i] = clampSat(v[i]);
    } else {
      std::memcpy(r, v, sizeof(Lane));
    }
  }
}

}  // namespace

void qelGpuRunProgram(const QelGpuProgram& program, const QelGpuRunContext& context, QelGpuLaneBank& bank,
                      std::uint32_t lanes) {
  static thread_local Scratch s;
  for (const QelGpuInstr& in : program.code) {
    float (*res)[N] = s.res;
    if (in.op == T::kOpTexKill) {
      float (*reg)[N] = laneRegister(bank, in.src[0].file, in.src[0].index);
      std::uint32_t kill = 0;
      for (int c = 0; c < 4; ++c) {
        if ((in.dst.mask & (1u << c)) == 0) continue;
        for (std::uint32_t i = 0; i < lanes; ++i)
          if (reg[c][i] < 0.0f) kill |= 1u << i;
      }
      bank.killMask |= kill;
      continue;
    }
    Operand a{}, b{}, c3{};
    if (in.sourceCount > 0) a = fetch(in.src[0], 0, context, bank, s.src[0]);
    if (in.sourceCount > 1 && in.op != T::kOpTex) b = fetch(in.src[1], 0, context, bank, s.src[1]);
    if (in.sourceCount > 2) c3 = fetch(in.src[2], 0, context, bank, s.src[2]);
    switch (in.op) {
      case T::kOpMov:
      case T::kOpMova:
        for (int c = 0; c < 4; ++c) std::memcpy(res[c], a.c[c], sizeof(Lane));
        break;
      case T::kOpAdd:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] + b.c[c][i];
        break;
      case T::kOpSub:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] - b.c[c][i];
        break;
      case T::kOpMul:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] * b.c[c][i];
        break;
      case T::kOpMad:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] * b.c[c][i] + c3.c[c][i];
        break;
      case T::kOpLrp:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = c3.c[c][i] + a.c[c][i] * (b.c[c][i] - c3.c[c][i]);
        break;
      case T::kOpMin:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] < b.c[c][i] ? a.c[c][i] : b.c[c][i];
        break;
      case T::kOpMax:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] >= b.c[c][i] ? a.c[c][i] : b.c[c][i];
        break;
      case T::kOpSlt:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] < b.c[c][i] ? 1.0f : 0.0f;
        break;
      case T::kOpSge:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] >= b.c[c][i] ? 1.0f : 0.0f;
        break;
      case T::kOpCmp:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] >= 0.0f ? b.c[c][i] : c3.c[c][i];
        break;
      case T::kOpFrc:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = a.c[c][i] - std::floor(a.c[c][i]);
        break;
      case T::kOpAbs:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i) res[c][i] = std::fabs(a.c[c][i]);
        break;
      case T::kOpSgn:
        for (int c = 0; c < 4; ++c)
          for (std::uint32_t i = 0; i < N; ++i)
            res[c][i] = a.c[c][i] > 0.0f ? 1.0f : (a.c[c][i] < 0.0f ? -1.0f : 0.0f);
        break;
      case T::kOpRcp:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = 1.0f / a.c[3][i];
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpRsq:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = 1.0f / std::sqrt(std::fabs(a.c[3][i]));
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpExp:
      case T::kOpExpP:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = std::exp2(a.c[3][i]);
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpLog:
      case T::kOpLogP:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = std::log2(std::fabs(a.c[3][i]));
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpPow:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = std::pow(std::fabs(a.c[3][i]), b.c[3][i]);
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpDp3:
        dot(a, b, 3, res[0]);
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpDp4:
        dot(a, b, 4, res[0]);
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpDp2Add:
        for (std::uint32_t i = 0; i < N; ++i) res[0][i] = a.c[0][i] * b.c[0][i] + a.c[1][i] * b.c[1][i] + c3.c[0][i];
        for (int c = 1; c < 4; ++c) std::memcpy(res[c], res[0], sizeof(Lane));
        break;
      case T::kOpM4x4:
      case T::kOpM4x3:
      case T::kOpM3x4:
      case T::kOpM3x3:
      case T::kOpM3x2: {
        const int rows = in.op == T::kOpM4x4 || in.op == T::kOpM3x4 ? 4 : in.op == T::kOpM3x2 ? 2 : 3;
        const int width = in.op == T::kOpM4x4 || in.op == T::kOpM4x3 ? 4 : 3;
        for (int r = 0; r < rows; ++r) {
          const Operand row = fetch(in.src[1], static_cast<std::uint16_t>(r), context, bank, s.row);
          dot(a, row, width, res[r]);
        }
        break;
      }
      case T::kOpCrs:
        for (std::uint32_t i = 0; i < N; ++i) {
          res[0][i] = a.c[1][i] * b.c[2][i] - a.c[2][i] * b.c[1][i];
          res[1][i] = a.c[2][i] * b.c[0][i] - a.c[0][i] * b.c[2][i];
          res[2][i] = a.c[0][i] * b.c[1][i] - a.c[1][i] * b.c[0][i];
        }
        break;
      case T::kOpNrm:
        for (std::uint32_t i = 0; i < N; ++i) {
          const float l = a.c[0][i] * a.c[0][i] + a.c[1][i] * a.c[1][i] + a.c[2][i] * a.c[2][i];
          const float k = 1.0f / std::sqrt(l);
          for (int c = 0; c < 4; ++c) res[c][i] = a.c[c][i] * k;
        }
        break;
      case T::kOpSinCos:
        for (std::uint32_t i = 0; i < N; ++i) {
          res[0][i] = std::cos(a.c[3][i]);
          res[1][i] = std::sin(a.c[3][i]);
        }
        break;
      case T::kOpLit:
        for (std::uint32_t i = 0; i < N; ++i) {
          const float x = a.c[0][i], y = a.c[1][i];
          float w = a.c[3][i];
          w = w < -128.0f ? -128.0f : (w > 128.0f ? 128.0f : w);
          res[0][i] = 1.0f;
          res[1][i] = x > 0.0f ? x : 0.0f;
          res[2][i] = x > 0.0f ? std::pow(y > 0.0f ? y : 0.0f, w) : 0.0f;
          res[3][i] = 1.0f;
        }
        break;
      case T::kOpDst:
        for (std::uint32_t i = 0; i < N; ++i) {
          res[0][i] = 1.0f;
          res[1][i] = a.c[1][i] * b.c[1][i];
          res[2][i] = a.c[2][i];
          res[3][i] = b.c[3][i];
        }
        break;
      case T::kOpTex: {
        float u[N], v[N];
        if (in.texMode == 1) {
          for (std::uint32_t i = 0; i < N; ++i) {
            u[i] = a.c[0][i] / a.c[3][i];
            v[i] = a.c[1][i] / a.c[3][i];
          }
        } else {
          std::memcpy(u, a.c[0], sizeof(Lane));
          std::memcpy(v, a.c[1], sizeof(Lane));
        }
        qelGpuSample(context.samplers[in.sampler], u, v, res, lanes);
        break;
      }
      default:
        break;
    }
    store(in.dst, bank, res, in.op == T::kOpMova);
  }
}
