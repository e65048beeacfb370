// Translates a decoded shader-model-2 program into GLSL 3.30, instruction by
// instruction, so every operation, its operand order and the components it
// reads are those of the interpreter. Register files become vec4 variables;
// constants are one uniform array per stage that the device fills with the def values
// already in place, so relative reads see them too.
#include "port/gpu/QelGpuGlsl.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "port/gpu/QelShaderTokens.h"

namespace T = QelShaderTokens;

namespace {

constexpr char kComp[] = "xyzw";
constexpr int kTemps = 12;

std::string regName(const QelGpuProgram& p, QelGpuFile file, std::uint32_t index) {
  char buf[32];
  switch (file) {
    case QelGpuFile::Temp: std::snprintf(buf, sizeof buf, "r%u", index); break;
    case QelGpuFile::Input: std::snprintf(buf, sizeof buf, "v%u", index); break;
    case QelGpuFile::Texture: std::snprintf(buf, sizeof buf, "t%u", index); break;
    case QelGpuFile::Addr: std::snprintf(buf, sizeof buf, "a0"); break;
    case QelGpuFile::Const: std::snprintf(buf, sizeof buf, "qc(%u)", index); break;
    case QelGpuFile::Out:
      if (p.pixel) std::snprintf(buf, sizeof buf, "oC%u", index - kQelGpuOutPsColor0);
      else if (index == kQelGpuOutPos) std::snprintf(buf, sizeof buf, "oPos");
      else if (index < kQelGpuOutTex0) std::snprintf(buf, sizeof buf, "oD%u", index - kQelGpuOutColor0);
      else std::snprintf(buf, sizeof buf, "oT%u", index - kQelGpuOutTex0);
      break;
  }
  return buf;
}

class Writer {
 public:
  explicit Writer(const QelGpuProgram& p) : mP(p) {}

  // A source as a vec4 expression: register (with `offset` added to its
  // index, for the rows of the matrix macros), swizzle, then modifier.
  bool source(const QelGpuSrc& s, std::uint32_t offset, std::string& out) {
    std::string reg;
    const std::uint32_t index = s.index + offset;
    if (s.file == QelGpuFile::Const && s.relative) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "qc(%u + int(a0.%c))", index, kComp[s.relComponent & 3]);
      reg = buf;
    } else {
      if (s.relative) return fail("relative address outside the constants");
      reg = regName(mP, s.file, index);
    }
    std::string e = "(" + reg + ")." + std::string{kComp[s.swizzle[0] & 3], kComp[s.swizzle[1] & 3],
                                                    kComp[s.swizzle[2] & 3], kComp[s.swizzle[3] & 3]};
    switch (s.modifier) {
      case T::kSrcModNone: break;
      case T::kSrcModNeg: e = "(-" + e + ")"; break;
      case T::kSrcModBias: e = "(" + e + " - 0.5)"; break;
      case T::kSrcModBiasNeg: e = "(-(" + e + " - 0.5))"; break;
      case T::kSrcModSign: e = "(2.0 * " + e + " - 1.0)"; break;
      case T::kSrcModSignNeg: e = "(-(2.0 * " + e + " - 1.0))"; break;
      case T::kSrcModComp: e = "(1.0 - " + e + ")"; break;
      case T::kSrcModX2: e = "(2.0 * " + e + ")"; break;
      case T::kSrcModX2Neg: e = "(-2.0 * " + e + ")"; break;
      case T::kSrcModAbs: e = "abs(" + e + ")"; break;
      case T::kSrcModAbsNeg: e = "(-abs(" + e + "))"; break;
      default: return fail("source modifier");
    }
    out = e;
    return true;
  }

  bool instruction(const QelGpuInstr& in) {
    std::string a, b, c;
    if (in.op == T::kOpTexKill) {
      if (!source(in.src[0], 0, a)) return false;
      line("{ vec4 k = " + a + ";");
      for (int i = 0; i < 4; ++i)
        if (in.dst.mask & (1u << i)) line(std::string("  if (k.") + kComp[i] + " < 0.0) discard;");
      line("}");
      return true;
    }
    const bool tex = in.op == T::kOpTex;
    if (in.sourceCount > 0 && !source(in.src[0], 0, a)) return false;
    if (in.sourceCount > 1 && !tex && !source(in.src[1], 0, b)) return false;
    if (in.sourceCount > 2 && !source(in.src[2], 0, c)) return false;
    std::string res;
    switch (in.op) {
      case T::kOpMov: res = a; break;
      case T::kOpMova: res = "floor(" + a + " + 0.5)"; break;
      case T::kOpAdd: res = a + " + " + b; break;
      case T::kOpSub: res = a + " - " + b; break;
      case T::kOpMul: res = a + " * " + b; break;
      case T::kOpMad: res = a + " * " + b + " + " + c; break;
      case T::kOpLrp: res = c + " + " + a + " * (" + b + " - " + c + ")"; break;
      case T::kOpMin: res = "qmin(" + a + ", " + b + ")"; break;
      case T::kOpMax: res = "qmax(" + a + ", " + b + ")"; break;
      case T::kOpSlt: res = "vec4(lessThan(" + a + ", " + b + "))"; break;
      case T::kOpSge: res = "vec4(greaterThanEqual(" + a + ", " + b + "))"; break;
      case T::kOpCmp: res = "mix(" + c + ", " + b + ", greaterThanEqual(" + a + ", vec4(0.0)))"; break;
      case T::kOpAbs: res = "abs(" + a + ")"; break;
      case T::kOpFrc: res = "(" + a + " - floor(" + a + "))"; break;
      case T::kOpSgn: res = "sign(" + a + ")"; break;
      case T::kOpRcp: res = "vec4(1.0 / " + a + ".w)"; break;
      case T::kOpRsq: res = "vec4(1.0 / sqrt(abs(" + a + ".w)))"; break;
      case T::kOpExp: case T::kOpExpP: res = "vec4(exp2(" + a + ".w))"; break;
      case T::kOpLog: case T::kOpLogP: res = "vec4(log2(abs(" + a + ".w)))"; break;
      case T::kOpPow: res = "vec4(pow(abs(" + a + ".w), " + b + ".w))"; break;
      case T::kOpDp3: res = "vec4(dot(" + a + ".xyz, " + b + ".xyz))"; break;
      case T::kOpDp4: res = "vec4(dot(" + a + ", " + b + "))"; break;
      case T::kOpDp2Add: res = "vec4(" + a + ".x * " + b + ".x + " + a + ".y * " + b + ".y + " + c + ".x)"; break;
      case T::kOpM4x4: case T::kOpM4x3: case T::kOpM3x4: case T::kOpM3x3: case T::kOpM3x2: {
        const int rows = in.op == T::kOpM4x4 || in.op == T::kOpM3x4 ? 4 : in.op == T::kOpM3x2 ? 2 : 3;
        const bool wide = in.op == T::kOpM4x4 || in.op == T::kOpM4x3;
        res = "vec4(";
        for (int r = 0; r < 4; ++r) {
          if (r > 0) res += ", ";
          std::string row;
          if (r >= rows || (in.dst.mask & (1u << r)) == 0) {
            res += "0.0";
            continue;
          }
          if (!source(in.src[1], static_cast<std::uint32_t>(r), row)) return false;
          res += wide ? "dot(" + a + ", " + row + ")" : "dot(" + a + ".xyz, " + row + ".xyz)";
        }
        res += ")";
        break;
      }
      case T::kOpCrs: res = "vec4(cross(" + a + ".xyz, " + b + ".xyz), 0.0)"; break;
      case T::kOpNrm: res = "(" + a + " * (1.0 / sqrt(dot(" + a + ".xyz, " + a + ".xyz))))"; break;
      case T::kOpSinCos: res = "vec4(cos(" + a + ".w), sin(" + a + ".w), 0.0, 0.0)"; break;
      case T::kOpLit: res = "qlit(" + a + ")"; break;
      case T::kOpDst: res = "vec4(1.0, " + a + ".y * " + b + ".y, " + a + ".z, " + b + ".w)"; break;
      case T::kOpTex: {
        char s[16];
        std::snprintf(s, sizeof s, "s%u", in.sampler);
        res = in.texMode == 1 ? "texture(" + std::string(s) + ", " + a + ".xy / " + a + ".w)"
                              : "texture(" + std::string(s) + ", " + a + ".xy)";
        break;
      }
      default: return fail("instruction");
    }
    const std::string dst = regName(mP, in.dst.file, in.dst.index);
    std::string mask;
    for (int i = 0; i < 4; ++i)
      if (in.dst.mask & (1u << i)) mask += kComp[i];
    if (mask.empty()) return true;
    line("{ vec4 q = " + res + ";");
    if (in.dst.saturate) line("  q = clamp(q, 0.0, 1.0);");
    line("  " + dst + "." + mask + " = q." + mask + "; }");
    return true;
  }

  void line(const std::string& s) {
    mOut += s;
    mOut += '\n';
  }
  bool fail(const char* why) {
    mWhy = why;
    return false;
  }

  const QelGpuProgram& mP;
  std::string mOut;
  std::string mWhy;
};

const char kCommon[] =
    "#version 330 core\n"
    "vec4 qmin(vec4 a, vec4 b) { return mix(b, a, lessThan(a, b)); }\n"
    "vec4 qmax(vec4 a, vec4 b) { return mix(b, a, greaterThanEqual(a, b)); }\n"
    "vec4 qlit(vec4 s) {\n"
    "  float w = clamp(s.w, -128.0, 128.0);\n"
    "  return vec4(1.0, max(s.x, 0.0), s.x > 0.0 ? pow(max(s.y, 0.0), w) : 0.0, 1.0);\n"
    "}\n";

}  // namespace

bool qelGpuTranslateGlsl(const QelGpuProgram& p, std::string& out, std::string& why, QelGpuCmp alphaFunc) {
  Writer w(p);
  w.mOut = kCommon;
  char buf[160];
  auto declareTemps = [&] {
    for (int i = 0; i < kTemps; ++i) {
      std::snprintf(buf, sizeof buf, "  vec4 r%d = vec4(0.0);", i);
      w.line(buf);
    }
  };
  const int constants = p.pixel ? 32 : 256;
  const char* bank = p.pixel ? "qPc" : "qVc";
  std::snprintf(buf, sizeof buf,
                "uniform vec4 %s[%d];\nvec4 qc(int i) { return i >= 0 && i < %d ? %s[i] : vec4(0.0); }\n", bank,
                constants, constants, bank);
  w.line(buf);
  if (p.pixel) {
    for (int s = 0; s < 16; ++s)
      if (p.samplerMask & (1u << s)) {
        std::snprintf(buf, sizeof buf, "uniform sampler2D s%d;", s);
        w.line(buf);
      }
    for (int i = 0; i < 2; ++i)
      if (p.colorInputMask & (1u << i)) {
        std::snprintf(buf, sizeof buf, "in vec4 qD%d;", i);
        w.line(buf);
      }
    for (int i = 0; i < 8; ++i)
      if (p.texInputMask & (1u << i)) {
        std::snprintf(buf, sizeof buf, "in vec4 qT%d;", i);
        w.line(buf);
      }
    // Alpha test: the reference for the 8-bit alpha.
    if (alphaFunc != QelGpuCmp::Always) w.line("uniform int qAlphaRef;");
    w.line("out vec4 qColor;");
    w.line("void main() {");
    declareTemps();
    // Undeclared inputs and components read as zero, as the interpreter's bank.
    auto input = [&](const char* reg, const char* var, int i, bool declared, std::uint8_t components) {
      std::string e = "vec4(0.0)";
      if (declared) {
        const std::uint8_t m = components ? components : 0xF;
        e = "vec4(";
        for (int k = 0; k < 4; ++k) {
          if (k > 0) e += ", ";
          e += (m & (1u << k)) ? std::string(var) + std::to_string(i) + "." + kComp[k] : std::string("0.0");
        }
        e += ")";
      }
      std::snprintf(buf, sizeof buf, "  vec4 %s%d = %s;", reg, i, e.c_str());
      w.line(buf);
    };
    for (int i = 0; i < 2; ++i)
      input("v", "qD", i, (p.colorInputMask & (1u << i)) != 0, p.colorInputComponents[i]);
    for (int i = 0; i < 8; ++i) input("t", "qT", i, (p.texInputMask & (1u << i)) != 0, p.texInputComponents[i]);
    for (int i = 0; i < 4; ++i) {
      std::snprintf(buf, sizeof buf, "  vec4 oC%d = vec4(0.0);", i);
      w.line(buf);
    }
  } else {
    for (const QelGpuInputDecl& in : p.inputs) {
      std::snprintf(buf, sizeof buf, "layout(location = %u) in vec4 qIn%u;", in.reg, in.reg);
      w.line(buf);
    }
    w.line("out vec4 qD0;\nout vec4 qD1;");
    for (int i = 0; i < 8; ++i) {
      std::snprintf(buf, sizeof buf, "out vec4 qT%d;", i);
      w.line(buf);
    }
    // One target pixel in clip units: moves pixel centres onto integer coordinates.
    w.line("uniform vec2 qPixel;");
    w.line("void main() {");
    declareTemps();
    for (int i = 0; i < 16; ++i) {
      bool declared = false;
      for (const QelGpuInputDecl& in : p.inputs) declared = declared || in.reg == i;
      std::snprintf(buf, sizeof buf, declared ? "  vec4 v%d = qIn%d;" : "  vec4 v%d = vec4(0.0);", i, i);
      w.line(buf);
    }
    w.line("  vec4 a0 = vec4(0.0);\n  vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);");
    w.line("  vec4 oD0 = vec4(0.0, 0.0, 0.0, 1.0);\n  vec4 oD1 = vec4(0.0, 0.0, 0.0, 1.0);");
    for (int i = 0; i < 8; ++i) {
      std::snprintf(buf, sizeof buf, "  vec4 oT%d = vec4(0.0, 0.0, 0.0, 1.0);", i);
      w.line(buf);
    }
  }
  for (const QelGpuInstr& in : p.code) {
    if (!w.instruction(in)) {
      why = w.mWhy;
      return false;
    }
  }
  if (p.pixel) {
    w.line("  vec4 q = clamp(oC0, 0.0, 1.0);");
    // The test keeps the pixel when `alpha op reference` holds.
    static const char* const kKeep[] = {"false", "a8 < qAlphaRef", "a8 == qAlphaRef", "a8 <= qAlphaRef",
                                        "a8 > qAlphaRef", "a8 != qAlphaRef", "a8 >= qAlphaRef"};
    const auto func = static_cast<std::uint32_t>(alphaFunc);
    if (func < 7) {
      w.line("  int a8 = int(q.a * 255.0 + 0.5);");
      w.line(std::string("  if (!(") + kKeep[func] + ")) discard;");
    }
    w.line("  qColor = q;");
  } else {
    // Screen y grows downwards and rows are stored top first, so y flips;
    // depth 0..w becomes OpenGL's -w..w.
    w.line("  gl_Position = vec4(oPos.x + oPos.w * qPixel.x, -oPos.y + oPos.w * qPixel.y, 2.0 * oPos.z - oPos.w, oPos.w);");
    w.line("  qD0 = clamp(oD0, 0.0, 1.0);\n  qD1 = clamp(oD1, 0.0, 1.0);");
    for (int i = 0; i < 8; ++i) {
      std::snprintf(buf, sizeof buf, "  qT%d = oT%d;", i, i);
      w.line(buf);
    }
  }
  w.line("}");
  out = std::move(w.mOut);
  return true;
}

namespace {

// A component's value as far as the code shows it: a constant, `a * x + b`
// of one unknown value x, or unknown. Each unknown value has its own id, so
// two components with the same id hold the same number.
struct Affine {
  enum Kind : std::uint8_t { Unknown, Const, Linear } kind = Unknown;
  std::uint32_t atom = 0;
  double a = 0, b = 0;
};

class FactWalker {
 public:
  explicit FactWalker(const QelGpuProgram& p, bool plainColours) : mP(p), mPlainColours(plainColours) {
    for (auto& reg : mTemp) reg = {konst(0), konst(0), konst(0), konst(0)};
    for (auto& reg : mOut) reg = {konst(0), konst(0), konst(0), konst(0)};
    for (std::uint32_t i = 0; i < 2; ++i)
      for (int k = 0; k < 4; ++k) mInput[i][k] = plainColours ? konst(i == 0 ? 1.0 : 0.0) : fresh();
    for (auto& reg : mTex)
      for (auto& c : reg) c = fresh();
  }

  static Affine konst(double c) {
    Affine v;
    v.kind = Affine::Const;
    v.b = c;
    return v;
  }
  Affine fresh() {
    Affine v;
    v.kind = Affine::Linear;
    v.atom = mNextAtom++;
    v.a = 1;
    return v;
  }
  Affine add(const Affine& x, const Affine& y) {
    if (x.kind == Affine::Const && y.kind == Affine::Const) return konst(x.b + y.b);
    if (x.kind == Affine::Linear && y.kind == Affine::Const) return linear(x.atom, x.a, x.b + y.b);
    if (x.kind == Affine::Const && y.kind == Affine::Linear) return linear(y.atom, y.a, y.b + x.b);
    if (x.kind == Affine::Linear && y.kind == Affine::Linear && x.atom == y.atom)
      return linear(x.atom, x.a + y.a, x.b + y.b);
    return fresh();
  }
  Affine mul(const Affine& x, const Affine& y) {
    if (x.kind == Affine::Const && y.kind == Affine::Const) return konst(x.b * y.b);
    if (x.kind == Affine::Linear && y.kind == Affine::Const) return linear(x.atom, x.a * y.b, x.b * y.b);
    if (x.kind == Affine::Const && y.kind == Affine::Linear) return linear(y.atom, y.a * x.b, y.b * x.b);
    return fresh();
  }
  Affine linear(std::uint32_t atom, double a, double b) {
    if (a == 0) return konst(b);
    Affine v;
    v.kind = Affine::Linear;
    v.atom = atom;
    v.a = a;
    v.b = b;
    return v;
  }

  // The value of one component of a source; unknown for what is not followed.
  Affine read(const QelGpuSrc& s, int component) {
    if (s.relative) return fresh();
    const int c = s.swizzle[component] & 3;
    Affine v = fresh();
    switch (s.file) {
      case QelGpuFile::Temp:
        if (s.index < mTemp.size()) v = mTemp[s.index][c];
        break;
      case QelGpuFile::Input:
        if (s.index < 2) v = mInput[s.index][c];
        break;
      case QelGpuFile::Texture:
        if (s.index < 8) v = mTex[s.index][c];
        break;
      case QelGpuFile::Const:
        for (const auto& d : mP.defs)
          if (d.first == s.index) v = konst(d.second[c]);
        break;
      case QelGpuFile::Out:
        if (s.index < 4) v = mOut[s.index][c];
        break;
      default: break;
    }
    if (s.modifier == T::kSrcModNeg) return mul(v, konst(-1));
    if (s.modifier != T::kSrcModNone) return fresh();
    return v;
  }

  // False for code whose effect is not followed.
  bool step(const QelGpuInstr& in) {
    std::array<Affine, 4> res;
    if (in.op == T::kOpTexKill) {
      for (int k = 0; k < 4; ++k)
        if (in.dst.mask & (1u << k)) mKills.push_back(read(in.src[0], k));
      return true;
    }
    if (in.op == T::kOpTex) {
      // A sample's four components are unknown values of their own; a plain
      // sample is one at t#.xy of an untouched texture coordinate.
      const QelGpuSrc& at = in.src[0];
      const bool plain = in.texMode == 0 && at.file == QelGpuFile::Texture && !at.relative &&
                         at.modifier == T::kSrcModNone && at.swizzle[0] == 0 && at.swizzle[1] == 1;
      for (auto& c : res) c = fresh();
      mSamples.push_back({res[0].atom, plain ? static_cast<int>(in.sampler) : -1, plain ? static_cast<int>(at.index) : -1});
    } else {
      for (int k = 0; k < 4; ++k) {
        if ((in.dst.mask & (1u << k)) == 0) continue;
        switch (in.op) {
          case T::kOpMov: res[k] = read(in.src[0], k); break;
          case T::kOpAdd: res[k] = add(read(in.src[0], k), read(in.src[1], k)); break;
          case T::kOpSub: res[k] = add(read(in.src[0], k), mul(read(in.src[1], k), konst(-1))); break;
          case T::kOpMul: res[k] = mul(read(in.src[0], k), read(in.src[1], k)); break;
          case T::kOpMad: res[k] = add(mul(read(in.src[0], k), read(in.src[1], k)), read(in.src[2], k)); break;
          default: res[k] = fresh(); break;
        }
      }
    }
    std::array<Affine, 4>* dst = nullptr;
    if (in.dst.file == QelGpuFile::Temp && in.dst.index < mTemp.size()) dst = &mTemp[in.dst.index];
    if (in.dst.file == QelGpuFile::Out && in.dst.index < 4) dst = &mOut[in.dst.index];
    if (dst == nullptr) return false;
    for (int k = 0; k < 4; ++k) {
      if ((in.dst.mask & (1u << k)) == 0) continue;
      Affine v = res[k];
      // Saturating leaves a sample as it is and a constant clamped; anything
      // else becomes unknown.
      if (in.dst.saturate) {
        if (v.kind == Affine::Const) v = konst(v.b < 0 ? 0 : v.b > 1 ? 1 : v.b);
        else if (!(v.kind == Affine::Linear && v.a == 1 && v.b == 0 && sampleOf(v.atom) != nullptr)) v = fresh();
      }
      (*dst)[k] = v;
    }
    return true;
  }

  struct Sample {
    std::uint32_t firstAtom;  // red; green, blue and alpha follow
    int sampler, coord;
  };
  const Sample* sampleOf(std::uint32_t atom) const {
    for (const Sample& s : mSamples)
      if (atom >= s.firstAtom && atom < s.firstAtom + 4) return &s;
    return nullptr;
  }

  const QelGpuProgram& mP;
  bool mPlainColours;
  std::uint32_t mNextAtom = 1;
  std::array<std::array<Affine, 4>, 12> mTemp;
  std::array<std::array<Affine, 4>, 4> mOut;
  std::array<std::array<Affine, 4>, 2> mInput;
  std::array<std::array<Affine, 4>, 8> mTex;
  std::vector<Affine> mKills;  // a pixel is discarded when any is below zero
  std::vector<Sample> mSamples;
};

// The smallest value `v` can take in a kept pixel, from the discards on its
// unknown; false when none bounds it.
bool keptAtLeast(const FactWalker& w, const Affine& v, double& least) {
  if (v.kind == Affine::Const) {
    least = v.b;
    return true;
  }
  if (v.kind != Affine::Linear || v.a <= 0) return false;
  bool found = false;
  for (const Affine& k : w.mKills) {
    // Kept: k.a * x + k.b >= 0, so x >= -k.b / k.a.
    if (k.kind != Affine::Linear || k.atom != v.atom || k.a <= 0) continue;
    const double bound = v.a * (-k.b / k.a) + v.b;
    if (!found || bound > least) least = bound;
    found = true;
  }
  return found;
}

}  // namespace

QelGpuPixelFacts qelGpuPixelFacts(const QelGpuProgram& p) {
  QelGpuPixelFacts facts;
  if (!p.pixel) return facts;
  // Stored alpha rounds to nearest: above half a step it is at least one.
  constexpr double kHalfStep = 0.5 / 255.0;
  {
    FactWalker w(p, false);
    bool ok = true;
    for (const QelGpuInstr& in : p.code) ok = ok && w.step(in);
    double least = 0;
    facts.keepsAlpha = ok && keptAtLeast(w, w.mOut[0][3], least) && least > kHalfStep;
  }
  FactWalker w(p, true);
  for (const QelGpuInstr& in : p.code)
    if (!w.step(in)) return facts;
  const FactWalker::Sample* sample = nullptr;
  for (int k = 0; k < 4; ++k) {
    const Affine& c = w.mOut[0][k];
    const FactWalker::Sample* s = c.kind == Affine::Linear ? w.sampleOf(c.atom) : nullptr;
    if (s == nullptr || s->sampler < 0 || c.atom != s->firstAtom + static_cast<std::uint32_t>(k) || c.a != 1 ||
        c.b != 0 || (sample != nullptr && sample != s))
      return facts;
    sample = s;
  }
  // Each discard must spare every sample with an alpha of 1/255 or more.
  for (const Affine& k : w.mKills) {
    if (k.kind == Affine::Const && k.b >= 0) continue;
    if (k.kind != Affine::Linear || k.atom != sample->firstAtom + 3 || k.a <= 0 || -k.b / k.a > 1.0 / 255.0 - 1e-6)
      return facts;
  }
  // The plain program reads both coordinates the translated one does.
  if (sample->coord >= 8) return facts;
  const std::uint8_t declared = p.texInputComponents[sample->coord];
  if ((p.texInputMask & (1u << sample->coord)) == 0 || (declared != 0 && (declared & 3u) != 3u)) return facts;
  facts.plainSampler = sample->sampler;
  facts.plainCoord = sample->coord;
  return facts;
}

void qelGpuVertexColourInputs(const QelGpuProgram& p, int& colour0, int& colour1) {
  colour0 = colour1 = -1;
  if (p.pixel) return;
  // Each temporary component: the input register and component it holds a
  // copy of (register * 4 + component), or -1.
  std::array<std::array<int, 4>, 12> temp;
  for (auto& r : temp) r = {-1, -1, -1, -1};
  std::array<std::array<int, 4>, 2> colour;
  for (auto& r : colour) r = {-1, -1, -1, -1};
  for (const QelGpuInstr& in : p.code) {
    std::array<int, 4> res = {-1, -1, -1, -1};
    const QelGpuSrc& s = in.src[0];
    const bool copy = in.op == T::kOpMov && !s.relative && s.modifier == T::kSrcModNone && !in.dst.saturate;
    for (int k = 0; k < 4 && copy; ++k) {
      const int c = s.swizzle[k] & 3;
      if (s.file == QelGpuFile::Input && s.index < 16) res[k] = s.index * 4 + c;
      if (s.file == QelGpuFile::Temp && s.index < temp.size()) res[k] = temp[s.index][c];
    }
    std::array<int, 4>* dst = nullptr;
    if (in.dst.file == QelGpuFile::Temp && in.dst.index < temp.size()) dst = &temp[in.dst.index];
    if (in.dst.file == QelGpuFile::Out && (in.dst.index == kQelGpuOutColor0 || in.dst.index == kQelGpuOutColor0 + 1))
      dst = &colour[in.dst.index - kQelGpuOutColor0];
    if (dst == nullptr) continue;
    for (int k = 0; k < 4; ++k)
      if (in.dst.mask & (1u << k)) (*dst)[k] = res[k];
  }
  auto whole = [](const std::array<int, 4>& c) {
    for (int k = 0; k < 4; ++k)
      if (c[k] < 0 || c[k] != (c[0] / 4) * 4 + k) return -1;
    return c[0] / 4;
  };
  colour0 = whole(colour[0]);
  colour1 = whole(colour[1]);
}

std::string qelGpuPlainSampleGlsl(int sampler, int coord) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "#version 330 core\nuniform sampler2D s%d;\nin vec4 qT%d;\nout vec4 qColor;\n"
                "void main() { qColor = texture(s%d, qT%d.xy); }\n",
                sampler, coord, sampler, coord);
  return buf;
}
