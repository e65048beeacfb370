// Byte code to text, one instruction per line, for tests and debugging.
#include <charconv>
#include <cstring>
#include <string>

#include "port/shader/QelShaderCompiler.h"
#include "port/gpu/QelShaderTokens.h"

using namespace QelShaderTokens;

namespace {

// Returns null for an opcode outside the table, which the caller turns into "op" plus the number,
// so an unknown instruction still gets a line.
const char* opcodeName(std::uint32_t op) {
  switch (op) {
    case kOpNop: return "nop";
    case kOpMov: return "mov";
    case kOpAdd: return "add";
    case kOpSub: return "sub";
    case kOpMad: return "mad";
    case kOpMul: return "mul";
    case kOpRcp: return "rcp";
    case kOpRsq: return "rsq";
    case kOpDp3: return "dp3";
    case kOpDp4: return "dp4";
    case kOpMin: return "min";
    case kOpMax: return "max";
    case kOpSlt: return "slt";
    case kOpSge: return "sge";
    case kOpExp: return "exp";
    case kOpLog: return "log";
    case kOpLit: return "lit";
    case kOpDst: return "dst";
    case kOpLrp: return "lrp";
    case kOpFrc: return "frc";
    case kOpM4x4: return "m4x4";
    case kOpM4x3: return "m4x3";
    case kOpM3x4: return "m3x4";
    case kOpM3x3: return "m3x3";
    case kOpM3x2: return "m3x2";
    case kOpCall: return "call";
    case kOpCallNz: return "callnz";
    case kOpLoop: return "loop";
    case kOpRet: return "ret";
    case kOpEndLoop: return "endloop";
    case kOpLabel: return "label";
    case kOpDcl: return "dcl";
    case kOpPow: return "pow";
    case kOpCrs: return "crs";
    case kOpSgn: return "sgn";
    case kOpAbs: return "abs";
    case kOpNrm: return "nrm";
    case kOpSinCos: return "sincos";
    case kOpRep: return "rep";
    case kOpEndRep: return "endrep";
    case kOpIf: return "if";
    case kOpIfc: return "if_cmp";
    case kOpElse: return "else";
    case kOpEndIf: return "endif";
    case kOpBreak: return "break";
    case kOpBreakc: return "break_cmp";
    case kOpMova: return "mova";
    case kOpDefB: return "defb";
    case kOpDefI: return "defi";
    case kOpTexKill: return "texkill";
    case kOpTex: return "texld";
    case kOpExpP: return "expp";
    case kOpLogP: return "logp";
    case kOpCnd: return "cnd";
    case kOpDef: return "def";
    case kOpCmp: return "cmp";
    case kOpDp2Add: return "dp2add";
    case kOpDsx: return "dsx";
    case kOpDsy: return "dsy";
    case kOpTexLdd: return "texldd";
    case kOpSetP: return "setp";
    case kOpTexLdl: return "texldl";
    case kOpBreakP: return "breakp";
    default: return nullptr;
  }
}

// Instructions whose parameters are all sources.
bool hasNoDestination(std::uint32_t op) {
  // Decides how the first parameter is read: as a source for these opcodes, as a destination for
  // the rest. A new opcode without a destination must be added here, or its first operand prints
  // with a write mask instead of a swizzle. texkill is left out, so its single operand goes
  // through destText.
  switch (op) {
    case kOpNop: case kOpCall: case kOpCallNz: case kOpLoop: case kOpRet: case kOpEndLoop:
    case kOpLabel: case kOpRep: case kOpEndRep: case kOpIf: case kOpIfc: case kOpElse:
    case kOpEndIf: case kOpBreak: case kOpBreakc: case kOpBreakP:
      return true;
    default:
      return false;
  }
}

std::string registerName(std::uint32_t token, bool pixel) {
  const std::uint32_t type = paramRegisterType(token);
  const std::string n = std::to_string(paramRegisterNumber(token));
  switch (type) {
    case kRegTemp: return "r" + n;
    case kRegInput: return "v" + n;
    case kRegConst: return "c" + n;
    // One register type value serves two register files: texture coordinates in pixel shaders, the
    // address register in vertex shaders. This is why the shader kind is passed down through
    // destText and sourceText.
    case kRegAddr: return pixel ? "t" + n : "a" + n;
    case kRegRastOut: {
      const std::uint32_t num = paramRegisterNumber(token);
      return num == kRastOutPosition ? "oPos" : num == kRastOutFog ? "oFog" : num == kRastOutPointSize ? "oPts" : "oRast" + n;
    }
    case kRegAttrOut: return "oD" + n;
    case kRegTexCrdOut: return "oT" + n;
    case kRegConstInt: return "i" + n;
    case kRegColorOut: return "oC" + n;
    case kRegDepthOut: return "oDepth";
    case kRegSampler: return "s" + n;
    case kRegConstBool: return "b" + n;
    case kRegLoop: return "aL";
    case kRegPredicate: return "p" + n;
    // An unlisted type keeps both numbers in the text, so type 30 with number 2 prints as
    // "reg30_2".
    default: return "reg" + std::to_string(type) + "_" + n;
  }
}

std::string maskText(std::uint32_t mask) {
  // A full mask is the default and prints nothing. Otherwise bit k selects letter k: 0x5 gives
  // ".xz", and 0 leaves a bare ".".
  if (mask == 0xF) return "";
  std::string s = ".";
  for (int k = 0; k < 4; ++k) {
    if (mask & (1u << k)) s += "xyzw"[k];
  }
  return s;
}

std::string swizzleText(std::uint32_t swz8) {
  if (swz8 == kSwizzleIdentity) return "";
  // Holds exactly four letters with no terminator, so the append below must pass a length.
  char c[4];
  for (unsigned k = 0; k < 4; ++k) c[k] = "xyzw"[swizzleComponent(swz8, k)];
  // Trailing repeats of the last named component are implied.
  int len = 4;
  while (len > 1 && c[len - 1] == c[len - 2]) --len;
  // At least one letter always remains. The components x,y,y,y shorten to ".xy" and x,x,x,x to
  // ".x", while x,x,y,y becomes ".xxy" because only the tail is trimmed.
  std::string text(".");
  text.append(c, static_cast<size_t>(len));
  return text;
}

std::string destText(std::uint32_t token, bool pixel) {
  return registerName(token, pixel) + maskText(destWriteMask(token));
}

std::string sourceText(std::uint32_t token, bool pixel) {
  std::string reg = registerName(token, pixel);
  // Added before the swizzle, giving text such as "c4[rel].x".
  if (paramIsRelative(token)) reg += "[rel]";
  reg += swizzleText(sourceSwizzle(token));
  // Modifiers wrap the finished register and swizzle text: a negated absolute value of c3.x reads
  // "-c3.x_abs". An unlisted modifier is shown by number.
  switch (sourceModifier(token)) {
    case kSrcModNone: return reg;
    case kSrcModNeg: return "-" + reg;
    case kSrcModAbs: return reg + "_abs";
    case kSrcModAbsNeg: return "-" + reg + "_abs";
    case kSrcModBias: return reg + "_bias";
    case kSrcModBiasNeg: return "-" + reg + "_bias";
    case kSrcModSign: return reg + "_bx2";
    case kSrcModSignNeg: return "-" + reg + "_bx2";
    case kSrcModComp: return "1-" + reg;
    case kSrcModX2: return reg + "_x2";
    case kSrcModX2Neg: return "-" + reg + "_x2";
    case kSrcModDz: return reg + "_dz";
    case kSrcModDw: return reg + "_dw";
    case kSrcModNot: return "!" + reg;
    default: return reg + "_mod" + std::to_string(sourceModifier(token));
  }
}

std::string floatText(std::uint32_t bits) {
  float f;
  // Copying the bits reinterprets them without breaking the aliasing rules.
  std::memcpy(&f, &bits, sizeof f);
  char buf[64];
  // Writes the shortest text that reads back to the same float, whatever the locale: 0x3F800000
  // becomes "1". No terminator is written, so the string is bounded by r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

const char* usageName(std::uint32_t usage) {
  switch (usage) {
    case kUsagePosition: return "position";
    case kUsageBlendWeight: return "blendweight";
    case kUsageBlendIndices: return "blendindices";
    case kUsageNormal: return "normal";
    case kUsagePSize: return "psize";
    case kUsageTexCoord: return "texcoord";
    case kUsageTangent: return "tangent";
    case kUsageBinormal: return "binormal";
    case kUsageTessFactor: return "tessfactor";
    case kUsagePositionT: return "positiont";
    case kUsageColor: return "color";
    case kUsageFog: return "fog";
    case kUsageDepth: return "depth";
    case kUsageSample: return "sample";
    // Unlike opcodeName this never returns null, so callers can append the result directly.
    default: return "unknown";
  }
}

}  // namespace

// Walks the stream one instruction at a time. Errors found after the version token are appended to
// the lines already decoded, so the text shows how far decoding got.
std::string qelDisassembleShader(const std::uint32_t* tokens, std::size_t count) {
  std::string out;
  if (count == 0) return "error: empty stream\n";
  const std::uint32_t version = tokens[0];
  const bool pixel = isPixelVersion(version);
  if (!pixel && !isVertexVersion(version)) return "error: bad version token\n";
  out += std::string(pixel ? "ps_" : "vs_") + std::to_string(versionMajor(version)) + "_" +
         std::to_string(versionMinor(version)) + "\n";
  std::size_t i = 1;
  while (i < count) {
    const std::uint32_t inst = tokens[i];
    // Only the end token gives a successful return; tokens after it are ignored.
    if (inst == kEndToken) return out;
    if (isCommentToken(inst)) {
      const std::size_t len = commentLength(inst);
      // Compares against what is left rather than adding to i, so a large length can't overflow.
      // The subtraction can't wrap because i < count: with count 10 and i 7, two tokens remain and
      // a length of 3 is rejected.
      if (len > count - i - 1) return out + "error: truncated comment\n";
      i += 1 + len;
      continue;
    }
    const std::uint32_t op = instructionOpcode(inst);
    const std::size_t len = instructionLength(inst);
    if (len > count - i - 1) return out + "error: truncated instruction\n";
    const std::uint32_t* p = tokens + i + 1;
    // Advancing before decoding lets the branches below use continue; p still points at this
    // instruction's parameters.
    i += 1 + len;
    const char* name = opcodeName(op);
    std::string line = name ? name : "op" + std::to_string(op);
    // Three mnemonics share this opcode and differ only in the control bits.
    if (op == kOpTex) {
      if (instructionControls(inst) == kTexLdProject) line = "texldp";
      if (instructionControls(inst) == kTexLdBias) line = "texldb";
    }
    // The four values after the destination are raw float bits, not parameter tokens, so they must
    // bypass sourceText. The length test guards the reads up to p[4].
    if (op == kOpDef && len == 5) {
      line += " " + destText(p[0], pixel);
      for (int k = 1; k < 5; ++k) line += ", " + floatText(p[k]);
      out += line + "\n";
      continue;
    }
    // Here the usage or texture type token comes first and the register second, so the general
    // operand loop doesn't fit.
    if (op == kOpDcl && len == 2) {
      const std::uint32_t reg = paramRegisterType(p[1]);
      if (reg == kRegSampler) {
        const std::uint32_t tt = dclTextureType(p[0]);
        line += tt == kSampler2D ? "_2d" : tt == kSamplerCube ? "_cube" : tt == kSamplerVolume ? "_volume" : "";
      } else if (!pixel || reg == kRegOutput) {
        line += std::string("_") + usageName(dclUsage(p[0]));
        // Index 0 is implied: "dcl_texcoord" for 0, "dcl_texcoord1" for 1.
        if (dclUsageIndex(p[0]) != 0) line += std::to_string(dclUsageIndex(p[0]));
      }
      out += line + " " + destText(p[1], pixel) + "\n";
      continue;
    }
    std::size_t k = 0;
    if (!hasNoDestination(op) && len > 0) {
      // Result modifiers are stored in the destination token but belong to the mnemonic, so they
      // are appended before the operand.
      if (destSaturate(p[0])) line += "_sat";
      if (p[0] & kResultPartialPrecision) line += "_pp";
      line += " " + destText(p[0], pixel);
      k = 1;
    }
    // After a destination k starts at 1, so each source gets a comma; without one, the first
    // source gets only a space.
    for (; k < len; ++k) line += (k == 0 ? " " : ", ") + sourceText(p[k], pixel);
    out += line + "\n";
  }
  // Reached when the tokens run out exactly on an instruction boundary.
  return out + "error: missing end token\n";
}

std::string qelDisassembleShaderBytes(const std::uint8_t* bytes, std::size_t size) {
  // Size 0 passes this test and is reported as an empty stream by qelDisassembleShader.
  if (size % 4 != 0) return "error: byte code size is not a multiple of 4\n";
  std::basic_string<std::uint32_t> tokens;
  tokens.resize(size / 4);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    // Building each token from single bytes works for any buffer alignment and host byte order: 00
    // 02 FE FF becomes 0xFFFE0200. The casts come before the shifts so that a high top byte
    // doesn't shift into the sign bit of an int.
    tokens[t] = static_cast<std::uint32_t>(bytes[4 * t]) | static_cast<std::uint32_t>(bytes[4 * t + 1]) << 8 |
                static_cast<std::uint32_t>(bytes[4 * t + 2]) << 16 | static_cast<std::uint32_t>(bytes[4 * t + 3]) << 24;
  }
  return qelDisassembleShader(tokens.data(), tokens.size());
}
