#pragma once
// Token layout of shader-model-2 byte code (vs_2_0 / ps_2_0): a stream of
// little-endian 32-bit tokens that begins with a version token and ends with
// the end token. Each instruction token carries its opcode in bits 0-15,
// opcode-specific controls in bits 16-23 and, from model 2 on, the number of
// parameter tokens that follow it in bits 24-27. Parameter tokens always have
// bit 31 set. The compiler writes this layout and the software device reads it.
#include <cstdint>

namespace QelShaderTokens {

// --- Version, end and comment tokens -------------------------------------

constexpr std::uint32_t kVertexVersionPrefix = 0xFFFE0000u;
constexpr std::uint32_t kPixelVersionPrefix = 0xFFFF0000u;
constexpr std::uint32_t kVersionPrefixMask = 0xFFFF0000u;
constexpr std::uint32_t kVs20 = kVertexVersionPrefix | 0x0200u;
constexpr std::uint32_t kPs20 = kPixelVersionPrefix | 0x0200u;
constexpr std::uint32_t kEndToken = 0x0000FFFFu;

constexpr std::uint32_t versionToken(bool pixel, unsigned major, unsigned minor) {
  return (pixel ? kPixelVersionPrefix : kVertexVersionPrefix) | ((major & 0xFFu) << 8) | (minor & 0xFFu);
}
constexpr bool isVertexVersion(std::uint32_t token) {
  return (token & kVersionPrefixMask) == kVertexVersionPrefix;
}
constexpr bool isPixelVersion(std::uint32_t token) {
  return (token & kVersionPrefixMask) == kPixelVersionPrefix;
}
constexpr unsigned versionMajor(std::uint32_t token) { return (token >> 8) & 0xFFu; }
constexpr unsigned versionMinor(std::uint32_t token) { return token & 0xFFu; }

// --- Opcodes (bits 0-15 of an instruction token) -------------------------

enum Opcode : std::uint32_t {
  kOpNop = 0,
  kOpMov = 1,
  kOpAdd = 2,
  kOpSub = 3,
  kOpMad = 4,
  kOpMul = 5,
  kOpRcp = 6,
  kOpRsq = 7,
  kOpDp3 = 8,
  kOpDp4 = 9,
  kOpMin = 10,
  kOpMax = 11,
  kOpSlt = 12,
  kOpSge = 13,
  kOpExp = 14,
  kOpLog = 15,
  kOpLit = 16,
  kOpDst = 17,
  kOpLrp = 18,
  kOpFrc = 19,
  kOpM4x4 = 20,
  kOpM4x3 = 21,
  kOpM3x4 = 22,
  kOpM3x3 = 23,
  kOpM3x2 = 24,
  kOpCall = 25,
  kOpCallNz = 26,
  kOpLoop = 27,
  kOpRet = 28,
  kOpEndLoop = 29,
  kOpLabel = 30,
  kOpDcl = 31,
  kOpPow = 32,
  kOpCrs = 33,
  kOpSgn = 34,
  kOpAbs = 35,
  kOpNrm = 36,
  kOpSinCos = 37,
  kOpRep = 38,
  kOpEndRep = 39,
  kOpIf = 40,
  kOpIfc = 41,
  kOpElse = 42,
  kOpEndIf = 43,
  kOpBreak = 44,
  kOpBreakc = 45,
  kOpMova = 46,
  kOpDefB = 47,
  kOpDefI = 48,
  kOpTexCoord = 64,
  kOpTexKill = 65,
  // texld; texldp and texldb are this opcode with kTexLdProject / kTexLdBias.
  kOpTex = 66,
  kOpTexBem = 67,
  kOpTexBemL = 68,
  kOpTexReg2Ar = 69,
  kOpTexReg2Gb = 70,
  kOpTexM3x2Pad = 71,
  kOpTexM3x2Tex = 72,
  kOpTexM3x3Pad = 73,
  kOpTexM3x3Tex = 74,
  kOpTexM3x3Spec = 76,
  kOpTexM3x3VSpec = 77,
  kOpExpP = 78,
  kOpLogP = 79,
  kOpCnd = 80,
  kOpDef = 81,
  kOpTexReg2Rgb = 82,
  kOpTexDp3Tex = 83,
  kOpTexM3x2Depth = 84,
  kOpTexDp3 = 85,
  kOpTexM3x3 = 86,
  kOpTexDepth = 87,
  kOpCmp = 88,
  kOpBem = 89,
  kOpDp2Add = 90,
  kOpDsx = 91,
  kOpDsy = 92,
  kOpTexLdd = 93,
  kOpSetP = 94,
  kOpTexLdl = 95,
  kOpBreakP = 96,
  kOpPhase = 0xFFFD,
  kOpComment = 0xFFFE,
  kOpEnd = 0xFFFF,
};

constexpr std::uint32_t kOpcodeMask = 0x0000FFFFu;
constexpr std::uint32_t kOpcodeControlShift = 16;
constexpr std::uint32_t kOpcodeControlMask = 0x00FF0000u;
constexpr std::uint32_t kInstructionLengthShift = 24;
constexpr std::uint32_t kInstructionLengthMask = 0x0F000000u;
constexpr std::uint32_t kInstructionPredicated = 0x10000000u;
constexpr std::uint32_t kInstructionCoIssue = 0x40000000u;

// Controls of kOpTex.
constexpr std::uint32_t kTexLdProject = 0x00010000u;  // texldp: divide by w first
constexpr std::uint32_t kTexLdBias = 0x00020000u;     // texldb: w biases the level

// `length` counts the parameter tokens after the instruction token (a def
// has five: the destination and four values).
constexpr std::uint32_t instructionToken(std::uint32_t opcode, std::uint32_t length,
                                         std::uint32_t controls = 0) {
  return (opcode & kOpcodeMask) | (controls & kOpcodeControlMask) |
         ((length << kInstructionLengthShift) & kInstructionLengthMask);
}
constexpr std::uint32_t instructionOpcode(std::uint32_t token) { return token & kOpcodeMask; }
constexpr std::uint32_t instructionControls(std::uint32_t token) { return token & kOpcodeControlMask; }
constexpr std::uint32_t instructionLength(std::uint32_t token) {
  return (token & kInstructionLengthMask) >> kInstructionLengthShift;
}

// A comment token: opcode 0xFFFE, bits 16-30 the number of tokens of
// comment data that follow it (they are skipped by readers).
constexpr std::uint32_t kCommentLengthShift = 16;
constexpr std::uint32_t kCommentLengthMask = 0x7FFF0000u;
constexpr std::uint32_t commentToken(std::uint32_t dataTokens) {
  return kOpComment | ((dataTokens << kCommentLengthShift) & kCommentLengthMask);
}
constexpr bool isCommentToken(std::uint32_t token) { return (token & kOpcodeMask) == kOpComment; }
constexpr std::uint32_t commentLength(std::uint32_t token) {
  return (token & kCommentLengthMask) >> kCommentLengthShift;
}

// --- Register types ------------------------------------------------------
// A parameter token holds the register type split in two: the low three
// bits at 28-30 and the high two bits at 11-12.

enum RegisterType : std::uint32_t {
  kRegTemp = 0,         // r#
  kRegInput = 1,        // v#
  kRegConst = 2,        // c#
  kRegAddr = 3,         // a0 in vertex shaders
  kRegTexture = 3,      // t# in pixel shaders (same code as kRegAddr)
  kRegRastOut = 4,      // oPos (0), oFog (1), oPts (2)
  kRegAttrOut = 5,      // oD#
  kRegTexCrdOut = 6,    // oT#
  kRegOutput = 6,       // o# in model 3 (same code as kRegTexCrdOut)
  kRegConstInt = 7,     // i#
  kRegColorOut = 8,     // oC#
  kRegDepthOut = 9,     // oDepth
  kRegSampler = 10,     // s#
  kRegConst2 = 11,
  kRegConst3 = 12,
  kRegConst4 = 13,
  kRegConstBool = 14,   // b#
  kRegLoop = 15,        // aL
  kRegTempFloat16 = 16,
  kRegMiscType = 17,
  kRegLabel = 18,
  kRegPredicate = 19,   // p0
};

constexpr std::uint32_t kRastOutPosition = 0;
constexpr std::uint32_t kRastOutFog = 1;
constexpr std::uint32_t kRastOutPointSize = 2;

constexpr std::uint32_t kParamBit = 0x80000000u;
constexpr std::uint32_t kRegNumberMask = 0x000007FFu;
constexpr std::uint32_t kRegTypeLowShift = 28;
constexpr std::uint32_t kRegTypeLowMask = 0x70000000u;
constexpr std::uint32_t kRegTypeHighShift = 8;  // bits 11-12 hold type bits 3-4
constexpr std::uint32_t kRegTypeHighMask = 0x00001800u;
constexpr std::uint32_t kRelativeAddressing = 0x00002000u;

constexpr std::uint32_t registerBits(std::uint32_t type, std::uint32_t number) {
  return kParamBit | ((type << kRegTypeLowShift) & kRegTypeLowMask) |
         ((type << kRegTypeHighShift) & kRegTypeHighMask) | (number & kRegNumberMask);
}
constexpr std::uint32_t paramRegisterType(std::uint32_t token) {
  return ((token & kRegTypeLowMask) >> kRegTypeLowShift) | ((token & kRegTypeHighMask) >> kRegTypeHighShift);
}
constexpr std::uint32_t paramRegisterNumber(std::uint32_t token) { return token & kRegNumberMask; }
constexpr bool paramIsRelative(std::uint32_t token) { return (token & kRelativeAddressing) != 0; }

// --- Destination parameters ----------------------------------------------

constexpr std::uint32_t kWriteMaskShift = 16;
constexpr std::uint32_t kWriteMaskMask = 0x000F0000u;
constexpr std::uint32_t kWriteX = 0x00010000u;
constexpr std::uint32_t kWriteY = 0x00020000u;
constexpr std::uint32_t kWriteZ = 0x00040000u;
constexpr std::uint32_t kWriteW = 0x00080000u;
constexpr std::uint32_t kWriteAll = 0x000F0000u;

constexpr std::uint32_t kResultModShift = 20;
constexpr std::uint32_t kResultModMask = 0x00F00000u;
constexpr std::uint32_t kResultSaturate = 0x00100000u;
constexpr std::uint32_t kResultPartialPrecision = 0x00200000u;
constexpr std::uint32_t kResultCentroid = 0x00400000u;
constexpr std::uint32_t kResultShiftShift = 24;  // signed 4-bit scale, model 1 only
constexpr std::uint32_t kResultShiftMask = 0x0F000000u;

// `mask` is four bits, x in bit 0 .. w in bit 3.
constexpr std::uint32_t destToken(std::uint32_t type, std::uint32_t number, std::uint32_t mask = 0xF,
                                  std::uint32_t resultMod = 0) {
  return registerBits(type, number) | ((mask << kWriteMaskShift) & kWriteMaskMask) | (resultMod & kResultModMask);
}
constexpr std::uint32_t destWriteMask(std::uint32_t token) { return (token & kWriteMaskMask) >> kWriteMaskShift; }
constexpr bool destSaturate(std::uint32_t token) { return (token & kResultSaturate) != 0; }

// --- Source parameters ---------------------------------------------------
// The swizzle takes two bits per output component: x in bits 16-17 names the
// input component read for x, and so on up to w in bits 22-23.

constexpr std::uint32_t kSwizzleShift = 16;
constexpr std::uint32_t kSwizzleMask = 0x00FF0000u;
constexpr std::uint32_t kSwizzleIdentity = 0xE4u;  // .xyzw as an 8-bit swizzle

constexpr std::uint32_t swizzle(unsigned x, unsigned y, unsigned z, unsigned w) {
  return (x & 3u) | ((y & 3u) << 2) | ((z & 3u) << 4) | ((w & 3u) << 6);
}
constexpr std::uint32_t swizzleReplicate(unsigned c) { return swizzle(c, c, c, c); }
// The input component read for output component `lane` (0..3).
constexpr unsigned swizzleComponent(std::uint32_t swizzle8, unsigned lane) {
  return (swizzle8 >> (2 * (lane & 3u))) & 3u;
}

enum SourceModifier : std::uint32_t {
  kSrcModNone = 0,
  kSrcModNeg = 1,
  kSrcModBias = 2,
  kSrcModBiasNeg = 3,
  kSrcModSign = 4,
  kSrcModSignNeg = 5,
  kSrcModComp = 6,
  kSrcModX2 = 7,
  kSrcModX2Neg = 8,
  kSrcModDz = 9,
  kSrcModDw = 10,
  kSrcModAbs = 11,
  kSrcModAbsNeg = 12,
  kSrcModNot = 13,
};
constexpr std::uint32_t kSourceModShift = 24;
constexpr std::uint32_t kSourceModMask = 0x0F000000u;

constexpr std::uint32_t sourceToken(std::uint32_t type, std::uint32_t number,
                                    std::uint32_t swizzle8 = kSwizzleIdentity,
                                    std::uint32_t modifier = kSrcModNone) {
  return registerBits(type, number) | ((swizzle8 << kSwizzleShift) & kSwizzleMask) |
         ((modifier << kSourceModShift) & kSourceModMask);
}
constexpr std::uint32_t sourceSwizzle(std::uint32_t token) { return (token & kSwizzleMask) >> kSwizzleShift; }
constexpr std::uint32_t sourceModifier(std::uint32_t token) { return (token & kSourceModMask) >> kSourceModShift; }

// --- Declarations ----------------------------------------------------------
// dcl is followed by a declaration token and then a destination token for the
// declared register. For v# in vertex shaders (and o# in model 3) the
// declaration names a usage and usage index; for s# it names a texture type;
// t# and v# in pixel shaders use a plain declaration token and the mask of
// the destination token says which components are read.

enum DeclUsage : std::uint32_t {
  kUsagePosition = 0,
  kUsageBlendWeight = 1,
  kUsageBlendIndices = 2,
  kUsageNormal = 3,
  kUsagePSize = 4,
  kUsageTexCoord = 5,
  kUsageTangent = 6,
  kUsageBinormal = 7,
  kUsageTessFactor = 8,
  kUsagePositionT = 9,
  kUsageColor = 10,
  kUsageFog = 11,
  kUsageDepth = 12,
  kUsageSample = 13,
};
constexpr std::uint32_t kDclUsageMask = 0x0000001Fu;
constexpr std::uint32_t kDclUsageIndexShift = 16;
constexpr std::uint32_t kDclUsageIndexMask = 0x000F0000u;

enum SamplerTextureType : std::uint32_t {
  kSamplerUnknown = 0,
  kSampler2D = 2,
  kSamplerCube = 3,
  kSamplerVolume = 4,
};
constexpr std::uint32_t kDclTextureTypeShift = 27;
constexpr std::uint32_t kDclTextureTypeMask = 0x78000000u;

constexpr std::uint32_t dclUsageToken(std::uint32_t usage, std::uint32_t index) {
  return kParamBit | (usage & kDclUsageMask) | ((index << kDclUsageIndexShift) & kDclUsageIndexMask);
}
constexpr std::uint32_t dclSamplerToken(std::uint32_t textureType) {
  return kParamBit | ((textureType << kDclTextureTypeShift) & kDclTextureTypeMask);
}
constexpr std::uint32_t dclUsage(std::uint32_t token) { return token & kDclUsageMask; }
constexpr std::uint32_t dclUsageIndex(std::uint32_t token) {
  return (token & kDclUsageIndexMask) >> kDclUsageIndexShift;
}
constexpr std::uint32_t dclTextureType(std::uint32_t token) {
  return (token & kDclTextureTypeMask) >> kDclTextureTypeShift;
}

// --- Register counts of the two profiles ---------------------------------

constexpr unsigned kVs20Temps = 12;
constexpr unsigned kVs20Consts = 256;
constexpr unsigned kVs20Inputs = 16;
constexpr unsigned kVs20ColorOuts = 2;
constexpr unsigned kVs20TexCoordOuts = 8;
constexpr unsigned kPs20Temps = 12;
constexpr unsigned kPs20Consts = 32;
constexpr unsigned kPs20Samplers = 16;
constexpr unsigned kPs20ColorInputs = 2;
constexpr unsigned kPs20TexCoordInputs = 8;
constexpr unsigned kPs20ColorOuts = 4;

}  // namespace QelShaderTokens
