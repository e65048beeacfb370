// Checks a shader-model-2 token stream and turns it into the interpreter's
// compact instruction list. Everything the interpreter cannot run (flow
// control, predication, model-1 and model-3 features) is refused here so
// that running never meets an unknown case.
#include <cstring>

#include "port/gpu/QelGpuInternal.h"
#include "port/gpu/QelShaderTokens.h"

namespace T = QelShaderTokens;

namespace {

struct Reader {
  const std::uint32_t* tokens;
  std::size_t count;
  std::size_t pos = 0;
  bool take(std::uint32_t& out) {
    if (pos >= count) return false;
    out = tokens[pos++];
    return true;
  }
};

// Source count of every opcode the interpreter runs; -1 for unsupported.
int sourceCount(std::uint32_t op, bool pixel) {
  switch (op) {
    case T::kOpNop: return 0;
    case T::kOpMov: case T::kOpRcp: case T::kOpRsq: case T::kOpExp: case T::kOpLog: case T::kOpFrc:
    case T::kOpAbs: case T::kOpNrm: case T::kOpExpP: case T::kOpLogP:
      return 1;
    case T::kOpLit: case T::kOpMova:
      return pixel ? -1 : 1;
    case T::kOpAdd: case T::kOpSub: case T::kOpMul: case T::kOpDp3: case T::kOpDp4: case T::kOpMin:
    case T::kOpMax: case T::kOpPow: case T::kOpCrs: case T::kOpM4x4: case T::kOpM4x3: case T::kOpM3x4:
    case T::kOpM3x3: case T::kOpM3x2:
      return 2;
    case T::kOpSlt: case T::kOpSge: case T::kOpDst:
      return pixel ? -1 : 2;
    case T::kOpMad: case T::kOpLrp: case T::kOpSinCos:
      return 3;
    case T::kOpSgn:
      return pixel ? -1 : 3;
    case T::kOpCmp: case T::kOpDp2Add:
      return pixel ? 3 : -1;
    case T::kOpTex:
      return pixel ? 2 : -1;
    case T::kOpTexKill:
      return pixel ? 0 : -1;
    default:
      return -1;
  }
}

// Components an opcode can write: the three-component results (crs, m3x3,
// m4x3) and the two-component ones (m3x2, sincos) leave the others alone, so
// a write mask naming them would let later passes take a partial write for a
// full one.
std::uint32_t writableMask(std::uint32_t op) {
  switch (op) {
    case T::kOpCrs: case T::kOpM3x3: case T::kOpM4x3: return 0x7;
    case T::kOpM3x2: case T::kOpSinCos: return 0x3;
    default: return 0xF;
  }
}

// Registers a matrix op's second source spans: one per row of the result.
unsigned matrixRows(std::uint32_t op) {
  switch (op) {
    case T::kOpM4x4: case T::kOpM3x4: return 4;
    case T::kOpM4x3: case T::kOpM3x3: return 3;
    case T::kOpM3x2: return 2;
    default: return 1;
  }
}

struct RegInfo {
  QelGpuFile file;
  std::uint16_t index;
};

// How many registers a source file holds.
unsigned sourceFileSize(QelGpuFile file, bool pixel) {
  switch (file) {
    case QelGpuFile::Temp: return T::kVs20Temps;
    case QelGpuFile::Input: return pixel ? T::kPs20ColorInputs : T::kVs20Inputs;
    case QelGpuFile::Const: return pixel ? T::kPs20Consts : T::kVs20Consts;
    case QelGpuFile::Texture: return T::kPs20TexCoordInputs;
    default: return 1;
  }
}

// Maps a register of a source or destination onto an interpreter file.
bool mapRegister(std::uint32_t type, std::uint32_t number, bool pixel, bool isDest, RegInfo& out) {
  switch (type) {
    case T::kRegTemp:
      if (number >= T::kVs20Temps) return false;
      out = {QelGpuFile::Temp, static_cast<std::uint16_t>(number)};
      return true;
    case T::kRegInput:
      if (isDest || number >= (pixel ? T::kPs20ColorInputs : T::kVs20Inputs)) return false;
      out = {QelGpuFile::Input, static_cast<std::uint16_t>(number)};
      return true;
    case T::kRegConst:
      if (isDest || number >= (pixel ? T::kPs20Consts : T::kVs20Consts)) return false;
      out = {QelGpuFile::Const, static_cast<std::uint16_t>(number)};
      return true;
    case T::kRegAddr:  // a0 in vertex shaders, t# in pixel shaders
      if (pixel) {
        if (isDest || number >= T::kPs20TexCoordInputs) return false;
        out = {QelGpuFile::Texture, static_cast<std::uint16_t>(number)};
      } else {
        if (!isDest || number != 0) return false;
        out = {QelGpuFile::Addr, 0};
      }
      return true;
    case T::kRegRastOut:
      if (pixel || !isDest || number != T::kRastOutPosition) return false;
      out = {QelGpuFile::Out, kQelGpuOutPos};
      return true;
    case T::kRegAttrOut:
      if (pixel || !isDest || number >= T::kVs20ColorOuts) return false;
      out = {QelGpuFile::Out, static_cast<std::uint16_t>(kQelGpuOutColor0 + number)};
      return true;
    case T::kRegTexCrdOut:
      if (pixel || !isDest || number >= T::kVs20TexCoordOuts) return false;
      out = {QelGpuFile::Out, static_cast<std::uint16_t>(kQelGpuOutTex0 + number)};
      return true;
    case T::kRegColorOut:
      if (!pixel || !isDest || number >= T::kPs20ColorOuts) return false;
      out = {QelGpuFile::Out, static_cast<std::uint16_t>(kQelGpuOutPsColor0 + number)};
      return true;
    default:
      return false;
  }
}

bool decodeDest(std::uint32_t token, bool pixel, QelGpuDst& out) {
  if ((token & T::kParamBit) == 0 || T::paramIsRelative(token)) return false;
  if ((token & T::kResultShiftMask) != 0) return false;
  RegInfo reg{};
  if (!mapRegister(T::paramRegisterType(token), T::paramRegisterNumber(token), pixel, true, reg)) return false;
  out.file = reg.file;
  out.index = reg.index;
  out.mask = static_cast<std::uint8_t>(T::destWriteMask(token));
  out.saturate = T::destSaturate(token);
  return out.mask != 0;
}

bool decodeSource(Reader& reader, std::uint32_t token, bool pixel, QelGpuSrc& out) {
  if ((token & T::kParamBit) == 0) return false;
  RegInfo reg{};
  if (!mapRegister(T::paramRegisterType(token), T::paramRegisterNumber(token), pixel, false, reg)) return false;
  out.file = reg.file;
  out.index = reg.index;
  const std::uint32_t swz = T::sourceSwizzle(token);
  for (unsigned c = 0; c < 4; ++c) out.swizzle[c] = static_cast<std::uint8_t>(T::swizzleComponent(swz, c));
  const std::uint32_t mod = T::sourceModifier(token);
  if (mod == T::kSrcModDz || mod == T::kSrcModDw || mod == T::kSrcModNot || mod > T::kSrcModNot) return false;
  out.modifier = static_cast<std::uint8_t>(mod);
  if (T::paramIsRelative(token)) {
    // Only c[a0.? + n] exists in vertex shaders; the address token follows.
    std::uint32_t addrToken = 0;
    if (pixel || out.file != QelGpuFile::Const || !reader.take(addrToken)) return false;
    if (T::paramRegisterType(addrToken) != T::kRegAddr || T::paramRegisterNumber(addrToken) != 0) return false;
    out.relative = true;
    out.relComponent = static_cast<std::uint8_t>(T::swizzleComponent(T::sourceSwizzle(addrToken), 0));
  }
  return true;
}

bool readsTemp(const QelGpuInstr& in, std::uint16_t reg) {
  const bool matrix = in.op >= T::kOpM4x4 && in.op <= T::kOpM3x2;
  for (int k = 0; k < in.sourceCount || (in.op == T::kOpTexKill && k == 0); ++k) {
    if (in.op == T::kOpTex && k == 1) continue;
    const QelGpuSrc& src = in.src[k];
    const unsigned span = matrix && k == 1 ? 4u : 1u;
    if (src.file == QelGpuFile::Temp && reg >= src.index && reg < src.index + span) return true;
  }
  return false;
}

bool plainMove(const QelGpuInstr& in) {
  return in.op == T::kOpMov && !in.dst.saturate && in.src[0].modifier == T::kSrcModNone && !in.src[0].relative;
}

// Removes moves that only feed one use: a temporary copied and then only
// tested by the next texkill is tested in place, and the final copy of a
// temporary into an output register becomes the output itself. Runs after
// all checks, so it only ever sees valid code.
void forwardMoves(std::vector<QelGpuInstr>& code) {
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    QelGpuInstr& mov = code[i];
    QelGpuInstr& kill = code[i + 1];
    if (!plainMove(mov) || mov.dst.file != QelGpuFile::Temp || kill.op != T::kOpTexKill) continue;
    if (kill.src[0].file != QelGpuFile::Temp || kill.src[0].index != mov.dst.index) continue;
    if ((kill.dst.mask & ~mov.dst.mask) != 0) continue;
    bool usedLater = false;
    for (std::size_t j = i + 2; j < code.size() && !usedLater; ++j) usedLater = readsTemp(code[j], mov.dst.index);
    if (usedLater) continue;
    QelGpuSrc forwarded = mov.src[0];
    kill.src[0] = forwarded;
    code.erase(code.begin() + static_cast<std::ptrdiff_t>(i));
    --i;
  }
  if (code.empty()) return;
  const QelGpuInstr last = code.back();
  if (!plainMove(last) || last.dst.file != QelGpuFile::Out || last.dst.mask != 0xF || last.src[0].file != QelGpuFile::Temp)
    return;
  for (int c = 0; c < 4; ++c)
    if (last.src[0].swizzle[c] != c) return;
  const std::uint16_t reg = last.src[0].index;
  // The last full write of the temporary; from there on it is renamed.
  std::size_t from = code.size();
  for (std::size_t j = code.size() - 1; j-- > 0;) {
    const QelGpuInstr& in = code[j];
    if (in.op != T::kOpTexKill && in.dst.file == QelGpuFile::Temp && in.dst.index == reg && in.dst.mask == 0xF) {
      from = j;
      break;
    }
  }
  if (from == code.size()) return;
  for (std::size_t j = from + 1; j + 1 < code.size(); ++j) {
    const QelGpuInstr& in = code[j];
    if (in.dst.file == QelGpuFile::Out && in.dst.index == last.dst.index) return;
    // A partial write of the temporary after its full write cannot be renamed
    // safely when it also reads it; keep the move then.
    if (in.op != T::kOpTexKill && in.dst.file == QelGpuFile::Temp && in.dst.index == reg) return;
    // A matrix source reads a run of temporaries from its base: renaming the
    // base would move the whole run onto the outputs, and a run that starts
    // below the temporary cannot be renamed at all.
    const QelGpuSrc& rows = in.src[1];
    if (matrixRows(in.op) > 1 && rows.file == QelGpuFile::Temp && reg >= rows.index && reg < rows.index + matrixRows(in.op))
      return;
  }
  auto rename = [&](QelGpuSrc& src) {
    if (src.file == QelGpuFile::Temp && src.index == reg) {
      src.file = QelGpuFile::Out;
      src.index = last.dst.index;
    }
  };
  for (std::size_t j = from; j + 1 < code.size(); ++j) {
    QelGpuInstr& in = code[j];
    if (j == from) {
      in.dst.file = QelGpuFile::Out;
      in.dst.index = last.dst.index;
      continue;  // its sources still read the old value of the temporary
    }
    for (QelGpuSrc& src : in.src) rename(src);
  }
  code.pop_back();
}

// Components of temporary `reg` that instruction `in` reads.
std::uint32_t tempComponentsRead(const QelGpuInstr& in, std::uint16_t reg) {
  const bool matrix = in.op >= T::kOpM4x4 && in.op <= T::kOpM3x2;
  std::uint32_t read = 0;
  const int count = in.op == T::kOpTexKill ? 1 : in.sourceCount;
  for (int k = 0; k < count; ++k) {
    if (in.op == T::kOpTex && k == 1) continue;
    const QelGpuSrc& src = in.src[k];
    const unsigned span = matrix && k == 1 ? 4u : 1u;
    if (src.file != QelGpuFile::Temp || reg < src.index || reg >= src.index + span) continue;
    // Any component a swizzle names may be read; scalar and dot operations
    // read across components, so count every swizzle entry.
    for (int c = 0; c < 4; ++c) read |= 1u << src.swizzle[c];
  }
  return read;
}

// Whether any of `components` of temporary `reg` is read from instruction
// `from` on before being written again.
bool tempLive(const std::vector<QelGpuInstr>& code, std::size_t from, std::uint16_t reg, std::uint32_t components) {
  for (std::size_t j = from; j < code.size() && components != 0; ++j) {
    const QelGpuInstr& in = code[j];
    if ((tempComponentsRead(in, reg) & components) != 0) return true;
    if (in.op != T::kOpTexKill && in.dst.file == QelGpuFile::Temp && in.dst.index == reg) components &= ~in.dst.mask;
  }
  return false;
}

// mul t, a, b followed by add d, t, c (or c, t) with t dead afterwards is
// mad d, a, b, c: the same two roundings, one pass fewer.
void fuseMultiplyAdd(std::vector<QelGpuInstr>& code) {
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    const QelGpuInstr& mul = code[i];
    const QelGpuInstr& add = code[i + 1];
    if (mul.op != T::kOpMul || add.op != T::kOpAdd || mul.dst.saturate || mul.dst.file != QelGpuFile::Temp) continue;
    if ((add.dst.mask & ~mul.dst.mask) != 0) continue;
    auto isProduct = [&](const QelGpuSrc& src) {
      return src.file == QelGpuFile::Temp && src.index == mul.dst.index && src.modifier == T::kSrcModNone &&
             !src.relative && src.swizzle[0] == 0 && src.swizzle[1] == 1 && src.swizzle[2] == 2 && src.swizzle[3] == 3;
    };
    int other = -1;
    if (isProduct(add.src[0]) && !isProduct(add.src[1])) other = 1;
    else if (isProduct(add.src[1]) && !isProduct(add.src[0])) other = 0;
    if (other < 0) continue;
    // The addend must not be the product register itself.
    const QelGpuSrc& addend = add.src[other];
    if (addend.file == QelGpuFile::Temp && addend.index == mul.dst.index) continue;
    std::uint32_t dead = mul.dst.mask;
    if (add.dst.file == QelGpuFile::Temp && add.dst.index == mul.dst.index) dead &= ~add.dst.mask;
    if (tempLive(code, i + 2, mul.dst.index, dead)) continue;
    QelGpuInstr mad = add;
    mad.op = T::kOpMad;
    mad.sourceCount = 3;
    mad.src[0] = mul.src[0];
    mad.src[1] = mul.src[1];
    mad.src[2] = addend;
    code[i] = mad;
    code.erase(code.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

void computeDirect(QelGpuInstr& instr) {
  instr.direct = true;
  if (instr.op == T::kOpTexKill) return;
  const bool matrix = instr.op >= T::kOpM4x4 && instr.op <= T::kOpM3x2;
  for (int s = 0; s < instr.sourceCount; ++s) {
    const QelGpuSrc& src = instr.src[s];
    if (instr.op == T::kOpTex && s == 1) continue;
    const unsigned span = matrix && s == 1 ? 4u : 1u;
    if (src.file == instr.dst.file && instr.dst.index >= src.index && instr.dst.index < src.index + span)
      instr.direct = false;
  }
}

bool fail(const char** reason, const char* text) {
  if (reason != nullptr) *reason = text;
  return false;
}

}  // namespace

bool qelGpuDecodeShader(const void* byteCode, std::size_t byteSize, bool pixel, QelGpuProgram& out,
                        const char** reason, QelGpuDecodeMode mode) {
  out = QelGpuProgram{};
  out.pixel = pixel;
  if (byteCode == nullptr || byteSize < 8 || byteSize % 4 != 0) return fail(reason, "byte code size");
  std::vector<std::uint32_t> tokens(byteSize / 4);
  std::memcpy(tokens.data(), byteCode, byteSize);
  Reader reader{tokens.data(), tokens.size()};
  std::uint32_t version = 0;
  reader.take(version);
  if (version != (pixel ? T::kPs20 : T::kVs20)) return fail(reason, "version token");

  bool ended = false;
  while (!ended) {
    std::uint32_t token = 0;
    if (!reader.take(token)) return fail(reason, "missing end token");
    if (token == T::kEndToken) {
      ended = true;
      break;
    }
    const std::uint32_t op = T::instructionOpcode(token);
    if (op == T::kOpComment) {
      const std::size_t skip = T::commentLength(token);
      if (skip > reader.count - reader.pos) return fail(reason, "comment past end");
      reader.pos += skip;
      continue;
    }
    if ((token & T::kParamBit) != 0) return fail(reason, "parameter token where an instruction was expected");
    if ((token & (T::kInstructionPredicated | T::kInstructionCoIssue)) != 0) return fail(reason, "predication");
    const std::size_t length = T::instructionLength(token);
    if (length > reader.count - reader.pos) return fail(reason, "instruction past end");
    const std::size_t next = reader.pos + length;

    if (op == T::kOpDcl) {
      std::uint32_t dcl = 0, dest = 0;
      if (length != 2 || !reader.take(dcl) || !reader.take(dest)) return fail(reason, "dcl length");
      const std::uint32_t type = T::paramRegisterType(dest);
      const std::uint32_t number = T::paramRegisterNumber(dest);
      const std::uint8_t mask = static_cast<std::uint8_t>(T::destWriteMask(dest));
      if (type == T::kRegSampler) {
        if (!pixel || number >= T::kPs20Samplers) return fail(reason, "sampler register");
        if (T::dclTextureType(dcl) != T::kSampler2D) return fail(reason, "only 2D samplers");
        out.samplerMask = static_cast<std::uint16_t>(out.samplerMask | (1u << number));
      } else if (type == T::kRegInput && !pixel) {
        if (number >= T::kVs20Inputs) return fail(reason, "input register");
        out.inputs.push_back({static_cast<std::uint8_t>(T::dclUsage(dcl)),
                              static_cast<std::uint8_t>(T::dclUsageIndex(dcl)), static_cast<std::uint8_t>(number)});
      } else if (type == T::kRegInput && pixel) {
        if (number >= T::kPs20ColorInputs) return fail(reason, "colour input register");
        out.colorInputMask = static_cast<std::uint8_t>(out.colorInputMask | (1u << number));
        out.colorInputComponents[number] = mask;
      } else if (type == T::kRegTexture && pixel) {
        if (number >= T::kPs20TexCoordInputs) return fail(reason, "texture coordinate register");
        out.texInputMask = static_cast<std::uint8_t>(out.texInputMask | (1u << number));
        out.texInputComponents[number] = mask;
      } else {
        return fail(reason, "declaration");
      }
      continue;
    }
    if (op == T::kOpDef) {
      std::uint32_t dest = 0;
      std::array<float, 4> value{};
      if (length != 5 || !reader.take(dest)) return fail(reason, "def length");
      for (float& v : value) {
        std::uint32_t bits = 0;
        reader.take(bits);
        std::memcpy(&v, &bits, 4);
      }
      const std::uint32_t number = T::paramRegisterNumber(dest);
      if (T::paramRegisterType(dest) != T::kRegConst || number >= (pixel ? T::kPs20Consts : T::kVs20Consts))
        return fail(reason, "def register");
      out.defs.emplace_back(static_cast<std::uint16_t>(number), value);
      continue;
    }

    const int sources = sourceCount(op, pixel);
    if (sources < 0) return fail(reason, "unsupported instruction");
    QelGpuInstr instr;
    instr.op = static_cast<std::uint16_t>(op);
    instr.sourceCount = static_cast<std::uint8_t>(sources);
    if (op == T::kOpNop) {
      reader.pos = next;
      continue;
    }
    std::uint32_t destToken = 0;
    if (!reader.take(destToken)) return fail(reason, "missing destination");
    if (op == T::kOpTexKill) {
      // texkill names the register it tests in a destination token.
      const std::uint32_t type = T::paramRegisterType(destToken);
      const std::uint32_t number = T::paramRegisterNumber(destToken);
      RegInfo reg{};
      if (!mapRegister(type, number, pixel, false, reg) || (reg.file != QelGpuFile::Temp && reg.file != QelGpuFile::Texture))
        return fail(reason, "texkill register");
      instr.src[0].file = reg.file;
      instr.src[0].index = reg.index;
      instr.dst.mask = static_cast<std::uint8_t>(T::destWriteMask(destToken));
      if (instr.dst.mask == 0) instr.dst.mask = 0xF;
    } else {
      if (!decodeDest(destToken, pixel, instr.dst)) return fail(reason, "destination register");
      if (instr.dst.file == QelGpuFile::Addr) {
        if (op != T::kOpMova) return fail(reason, "a0 written by other than mova");
        out.usesAddr = true;
      } else if (op == T::kOpMova) {
        return fail(reason, "mova into other than a0");
      }
      for (int s = 0; s < sources; ++s) {
        std::uint32_t srcToken = 0;
        if (!reader.take(srcToken)) return fail(reason, "missing source");
        if (op == T::kOpTex && s == 1) {
          if (T::paramRegisterType(srcToken) != T::kRegSampler || T::paramRegisterNumber(srcToken) >= T::kPs20Samplers)
            return fail(reason, "texld sampler");
          instr.sampler = static_cast<std::uint8_t>(T::paramRegisterNumber(srcToken));
          continue;
        }
        if (!decodeSource(reader, srcToken, pixel, instr.src[s])) return fail(reason, "source register");
      }
      if ((instr.dst.mask & ~writableMask(op)) != 0) return fail(reason, "write mask beyond the op's result");
      // A relative matrix source is checked against the file when it runs.
      const QelGpuSrc& rows = instr.src[1];
      if (matrixRows(op) > 1 && !rows.relative && rows.index + matrixRows(op) > sourceFileSize(rows.file, pixel))
        return fail(reason, "matrix rows past the register file");
      if (op == T::kOpTex) {
        const std::uint32_t controls = T::instructionControls(token);
        instr.texMode = controls == T::kTexLdProject ? 1 : controls == T::kTexLdBias ? 2 : 0;
        if (controls != 0 && instr.texMode == 0) return fail(reason, "texld controls");
        if ((out.samplerMask & (1u << instr.sampler)) == 0) return fail(reason, "texld of an undeclared sampler");
        if (instr.src[0].file != QelGpuFile::Temp && instr.src[0].file != QelGpuFile::Texture)
          return fail(reason, "texld coordinates from other than t# or r#");
      }
      if (instr.dst.file == QelGpuFile::Out) out.outputsWritten = static_cast<std::uint16_t>(out.outputsWritten | (1u << instr.dst.index));
      if (instr.dst.file == QelGpuFile::Temp && instr.dst.index + 1u > out.tempCount) out.tempCount = instr.dst.index + 1u;
    }
    if (reader.pos != next) return fail(reason, "instruction length");
    out.code.push_back(instr);
  }
  if (reader.pos != reader.count) {
    // Trailing tokens after the end token are tolerated only when they are zero padding.
    for (std::size_t i = reader.pos; i < reader.count; ++i)
      if (tokens[i] != 0) return fail(reason, "tokens after the end token");
  }
  if (pixel && (out.outputsWritten & (1u << kQelGpuOutPsColor0)) == 0) return fail(reason, "oC0 never written");
  if (mode == QelGpuDecodeMode::Optimised) {
    if (pixel) {
      forwardMoves(out.code);
      fuseMultiplyAdd(out.code);
    }
    for (QelGpuInstr& instr : out.code) computeDirect(instr);
  }
  if (!pixel && (out.outputsWritten & (1u << kQelGpuOutPos)) == 0) return fail(reason, "oPos never written");
  return true;
}
