// Compiles representative shaders and checks the disassembled code, the
// token stream's framing, and the errors of faulty sources.
#include <gtest/gtest.h>

#include <string>

#include "port/shader/QelShaderCompiler.h"
#include "port/gpu/QelShaderTokens.h"
#ifdef QEL_HAVE_GLSL_TRANSLATION
#include "port/gpu/QelGpuGlsl.h"
#endif

using namespace QelShaderTokens;

namespace {

// The length here is in tokens, whereas qelGpuDecodeShader and qelDisassembleShaderBytes take
// bytes.
std::string disassemble(const QelShaderCompileResult& r) { return qelDisassembleShader(r.tokens.data(), r.tokens.size()); }

// Every program the compiler makes must also go through the OpenGL device's
// translation where that is built.
void expectTranslates(const QelShaderCompileResult& r, const char* profile, const char* name) {
#ifdef QEL_HAVE_GLSL_TRANSLATION
  // Decoding comes first and is asserted, so a program that failed to decode is never handed to
  // the translator. The assertion leaves only this helper, and the caller goes on to its next
  // case.
  QelGpuProgram program;
  const char* reason = "";
  // The profile's first letter tells the decoder which kind of shader to expect: 'p' for ps_2_0,
  // anything else for a vertex shader.
  ASSERT_TRUE(qelGpuDecodeShader(r.tokens.data(), r.tokens.size() * 4, profile[0] == 'p', program, &reason))
      << name << ": " << reason;
  std::string glsl, why;
  EXPECT_TRUE(qelGpuTranslateGlsl(program, glsl, why)) << name << ": " << why;
#else
  (void)r, (void)profile, (void)name;
#endif
}

// One source with the full listing it must compile to. The comparison is exact, so a change in
// register choice, instruction order or number format fails the case even where the shader would
// compute the same.
struct RoundTrip {
  const char* name;
  const char* profile;
  // Compiled without naming an entry point, so each source must define main.
  const char* source;
  // Ends with a newline after the last instruction; there is no line for the end token.
  const char* expected;
};

// Literals go in the first constant register the source leaves free: the matrix holds c0 to c3 in
// the first case, so 1 lands in c4. A row vector times a matrix becomes m4x4, but a matrix times a
// column vector is a mul and three mads. Source swizzles are listed by destination component:
// `r.zx = p.yy * 2.0` puts its first value in z and its second in x, hence `mov r0.xz, r1.yyx`,
// where a repeated last letter is left off. In the last case saturate(2.0) folds to the constant 1
// in c0.y.
const RoundTrip kRoundTrips[] = {
    {"sprite vertex shader: struct in and out, matrix macro into the position output", "vs_2_0", R"(
float4x4 view_proj_mat : register(c0);
struct VSIn { float3 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };
VSOut main(VSIn i) {
  VSOut o;
  o.pos = mul(float4(i.pos, 1.0), view_proj_mat);
  o.uv = i.uv;
  o.mod = i.mod;
  o.add = i.add;
  return o;
}
)",
     "vs_2_0\n"
     "def c4, 1, 0, 0, 0\n"
     "dcl_position v0\n"
     "dcl_texcoord v1\n"
     "dcl_color v2\n"
     "dcl_color1 v3\n"
     "mov r4.xyz, v0\n"
     "mov r4.w, c4.x\n"
     "m4x4 r0, r4, c0\n"
     "mov r1.xy, v1\n"
     "mov r2, v2\n"
     "mov r3, v3\n"
     "mov oPos, r0\n"
     "mov oT0.xy, r1\n"
     "mov oD0, r2\n"
     "mov oD1, r3\n"},
    {"sprite pixel shader: texld, modulate and add, alpha test", "ps_2_0", R"(
sampler2D texSampler : register(s0);
float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR {
  float4 c = tex2D(texSampler, uv) * mod + add;
  clip(c.a - 1.0 / 256.0);
  return c;
}
)",
     "ps_2_0\n"
     "def c0, 0.00390625, 0, 0, 0\n"
     "dcl t0.xy\n"
     "dcl v0\n"
     "dcl v1\n"
     "dcl_2d s0\n"
     "texld r0, t0, s0\n"
     "mul r1, r0, v0\n"
     "add r0, r1, v1\n"
     "sub r1.x, r0.w, c0\n"
     "mov r2, r1.x\n"
     "texkill r2\n"
     "mov oC0, r0\n"},
    {"out parameters, matrix times column vector, 3x3 macro, unused input not declared", "vs_2_0", R"(
float4x4 world;
float3x3 normalMat : register(c8);
void main(float4 p : POSITION, float3 n : NORMAL, float4 unused : BLENDWEIGHT,
          out float4 oPos : POSITION, out float3 oN : TEXCOORD1) {
  oPos = mul(world, p);
  oN = mul(n, normalMat);
}
)",
     "vs_2_0\n"
     "dcl_position v0\n"
     "dcl_normal v1\n"
     "mul r2, c0, v0.x\n"
     "mad r2, c1, v0.y, r2\n"
     "mad r2, c2, v0.z, r2\n"
     "mad r0, c3, v0.w, r2\n"
     "m3x3 r1.xyz, v1, c8\n"
     "mov oPos, r0\n"
     "mov oT1.xyz, r1\n"},
    {"write masks, swizzles, negation and packed literals", "vs_2_0", R"(
float4 k : register(c2);
float4 main(float4 p : POSITION) : POSITION {
  float4 r;
  r.zx = p.yy * 2.0;
  r.yw = -k.wz + float2(0.5, 2.0);
  return r.xyzw;
}
)",
     "vs_2_0\n"
     "def c3, 2, 0.5, 0, 0\n"
     "dcl_position v0\n"
     "mul r1.xy, v0.y, c3.x\n"
     "mov r0.xz, r1.yyx\n"
     "add r1.xy, -c2.wz, c3.yx\n"
     "mov r0.yw, r1.xxxy\n"
     "mov oPos, r0\n"},
    {"intrinsics, division by a variable, static constants folded", "ps_2_0", R"(
static const float kHalf = 1.0 / 2.0;
float4 main(float4 a : COLOR0, float4 b : COLOR1) : COLOR0 {
  float d = dot(a.xyz, b.xyz);
  float4 m = max(min(a, b), kHalf);
  float4 l = lerp(a, b, saturate(d));
  return m * l / b.w + dot(a.xy, b.xy) + saturate(2.0);
}
)",
     "ps_2_0\n"
     "def c0, 0.5, 1, 0, 0\n"
     "dcl v0\n"
     "dcl v1\n"
     "dp3 r0.x, v0, v1\n"
     "min r1, v0, v1\n"
     "max r2, r1, c0.x\n"
     "mov_sat r1.x, r0\n"
     "lrp r3, r1.x, v1, v0\n"
     "mul r1, r2, r3\n"
     "rcp r4.x, v1.w\n"
     "mul r5, r1, r4.x\n"
     "mul r1.xy, v0, v1\n"
     "add r1.x, r1, r1.y\n"
     "add r4, r5, r1.x\n"
     "add r1, r4, c0.y\n"
     "mov oC0, r1\n"},
};

// Takes each table entry through compiling, disassembling and, where built, GLSL translation. A
// clean compile must also leave the message empty, so any text on success counts as a failure.
TEST(QelShaderCompiler, RoundTrips) {
  for (const RoundTrip& t : kRoundTrips) {
    const QelShaderCompileResult r = qelCompileShader(t.source, t.profile);
    // Asserted, because a failed compile leaves no tokens to disassemble; it ends the whole loop,
    // while the checks below let later cases run.
    ASSERT_FALSE(r.failed) << t.name << "\n" << r.message;
    EXPECT_TRUE(r.message.empty()) << t.name;
    EXPECT_EQ(disassemble(r), t.expected) << t.name;
    expectTranslates(r, t.profile, t.name);
  }
}

}  // namespace

namespace {

// A faulty source and the one error it must give. Line and column count from 1: in `float4 main()
// : COLOR { return 1 }` the closing brace is the 34th character, giving (1,34). The prefix is
// "shader" because these compiles pass no file name.
struct ErrorCase {
  const char* profile;
  const char* source;
  const char* message;  // the whole first line
};

// Minimal bodies keep the line and column of each fault easy to read.
const ErrorCase kErrors[] = {
    {"ps_2_0", "float4 main() : COLOR { return 1 }", "shader(1,34): error X3000: syntax error: unexpected token '}'"},
    {"ps_2_0", "float4 main() : COLOR {\n  return foo;\n}", "shader(2,10): error X3004: undeclared identifier 'foo'"},
    {"ps_2_0", "float4 main() : COLOR {\n  return float4(1, 2, 3);\n}",
     "shader(2,10): error X3014: incorrect number of arguments to numeric-type constructor"},
    {"ps_2_0", "float4 main(float2 uv : TEXCOORD0) : COLOR {\n  float4 c = uv;\n  return c;\n}",
     "shader(2,14): error X3017: cannot implicitly convert from 'float2' to 'float4'"},
    {"ps_2_0", "float4 k;\nfloat4 main() : COLOR {\n  k = 1;\n  return k;\n}",
     "shader(3,3): error X3025: l-value specifies const object 'k'"},
    {"ps_2_0", "float4 main(float4 c : COLOR0) : COLOR {\n  c.x = 1;\n  return c;\n}",
     "shader(2,3): error X3025: l-value specifies const object 'c'"},
    {"ps_2_0", "float4 main() : COLOR {\n  float4 c;\n  c.xx = 1;\n  return c;\n}",
     "shader(3,5): error X3018: invalid write mask 'xx'"},
    {"ps_2_0", "float4 main(float2 uv : TEXCOORD0) : COLOR {\n  return uv.xyz.xxxx;\n}",
     "shader(2,13): error X3018: invalid subscript 'xyz'"},
    {"ps_2_0", "float4 main() : COLOR {\n  float4 c;\n  c.xyz = 1;\n  return c;\n}",
     "shader(4,10): error X4000: use of potentially uninitialized variable 'c'"},
    {"ps_2_0", "float4 notmain() : COLOR { return 1; }", "shader(1,1): error X3501: 'main': entrypoint not found"},
    {"vs_2_0", "sampler s;\nfloat4 main(float2 uv : TEXCOORD0) : POSITION {\n  return tex2D(s, uv);\n}",
     "shader(3,10): error X4532: tex2D is not available in vs_2_0"},
    {"vs_2_0", "float4 main(float4 p : SPECIAL) : POSITION { return p; }",
     "shader(1,24): error X4502: invalid vs_2_0 input semantic 'SPECIAL0'"},
    {"ps_2_0", "float4 main(float4 p : POSITION) : COLOR {\n  return p;\n}",
     "shader(2,10): error X4502: 'POSITION0' cannot be read by a ps_2_0 shader"},
    {"vs_2_0", "float4 main(float4 p : POSITION) : COLOR0 { return p; }",
     "shader(1,8): error X4541: vertex shader must write all four components of POSITION"},
    {"vs_2_0", "void main(float4 p : POSITION, out float4 o : POSITION) {\n}",
     "shader(1,43): error X4000: output 'o' is not completely initialized"},
    {"ps_2_0", "float4 a : register(c0);\nfloat4 b : register(c0);\nfloat4 main() : COLOR { return a + b; }",
     "shader(2,8): error X4500: overlapping register bindings for c0"},
    {"ps_2_0", "float4 main() : COLOR {\n  return mul(1, 2, 3);\n}",
     "shader(2,10): error X3013: 'mul': no matching 3 parameter function"},
    {"ps_2_0", "float4 main() : COLOR {\n  if (1) return 1;\n}",
     "shader(2,3): error X3000: 'if' is not supported by this compiler"},
    {"ps_2_0", "float4 main() : COLOR {\n  return 1;\n} /* open", "shader(3,3): error X1004: unterminated comment"},
    {"ps_2_0", "float4 main(float4 c : COLOR0) : COLOR {\n  float4 a = c, b = c + 1, d = c * 2, e = c * 3, f = c * 4,"
               " g = c * 5, h = c * 6, i = c * 7, j = c * 8, k = c * 9, l = c * 10, m = c * 11, n = c * 12;\n"
               "  return a + b + d + e + f + g + h + i + j + k + l + m + n;\n}",
     "shader(2,146): error X5000: the shader needs more than 12 temporary registers"},
    {"gs_4_0", "void main() {}", "shader(1,1): error X3523: invalid profile 'gs_4_0'"},
};

// Three things must hold together for a fault: the failed flag, no tokens at all, and a message
// that is exactly the expected line. As the whole message is compared, a second error or a
// trailing note would fail the case.
TEST(QelShaderCompiler, ErrorsGiveLineColumnAndFail) {
  for (const ErrorCase& t : kErrors) {
    const QelShaderCompileResult r = qelCompileShader(t.source, t.profile);
    EXPECT_TRUE(r.failed) << t.source;
    EXPECT_TRUE(r.tokens.empty()) << t.source;
    // The table leaves out the closing newline, so it is added here.
    EXPECT_EQ(r.message, std::string(t.message) + "\n") << t.source;
  }
}

// Tests both sides of the slot limit, so that neither an early refusal nor a late one passes.
TEST(QelShaderCompiler, PixelShadersHaveSixtyFourArithmeticSlots) {
  // One move in, one per doubling, one move out.
  auto source = [](int doublings) {
    // The value starts from an input, so the doublings cannot be worked out at compile time and
    // each one costs an instruction.
    std::string s = "float4 main(float4 c : COLOR0) : COLOR0 {\n  float4 r = c;\n";
    for (int i = 0; i < doublings; ++i) s += "  r += r;\n";
    return s + "  return r;\n}\n";
  };
  // 1 + 62 + 1 makes 64 slots, the most that fits; one more doubling makes 65.
  EXPECT_FALSE(qelCompileShader(source(62), "ps_2_0").failed);
  const QelShaderCompileResult over = qelCompileShader(source(63), "ps_2_0");
  EXPECT_TRUE(over.failed);
  // The limit belongs to the whole program, so the error points at the name of main, column 8 of
  // the first line, and not at a statement.
  EXPECT_EQ(over.message, "shader(1,8): error X5608: the code uses 65 arithmetic instruction slots; ps_2_0 allows 64\n");
}

// The fourth argument takes the place of "shader" at the start of the message. The entry point
// comes before it, so it has to be spelled out even though it is the usual main.
TEST(QelShaderCompiler, ErrorsNameTheGivenFile) {
  const QelShaderCompileResult r = qelCompileShader("float4 main() : COLOR {\n  return x;\n}", "ps_2_0", "main", "sprite.fx");
  EXPECT_EQ(r.message, "sprite.fx(2,10): error X3004: undeclared identifier 'x'\n");
}

// Three ways to make an expression 5000 levels deep: brackets, unary minuses and a chain of
// additions. The chain looks flat in the source, but addition groups to the left, so each sum is
// an operand of the next. A stack overflow would end the test program instead of failing one
// check, so the compiler has to give up with an error first.
TEST(QelShaderCompiler, DeepNestingIsRefusedNotOverflowed) {
  for (const std::string& body : {std::string(5000, '(') + "1" + std::string(5000, ')'),
                                  [] {
                                    std::string s;
                                    // The space keeps two minuses from being read as one decrement
                                    // operator.
                                    for (int i = 0; i < 5000; ++i) s += "- ";
                                    return s + "1";
                                  }(),
                                  [] {
                                    std::string s = "1";
                                    for (int i = 0; i < 5000; ++i) s += "+1";
                                    return s;
                                  }()}) {
    const QelShaderCompileResult r =
        qelCompileShader("float4 main() : COLOR { return " + body + "; }", "ps_2_0");
    EXPECT_TRUE(r.failed);
    // Only the error code is looked for, as the position differs between the three sources.
    EXPECT_NE(r.message.find("X1000"), std::string::npos) << r.message;
  }
}

}  // namespace

#ifdef QEL_HAVE_ENGINE_SPRITE_SHADERS
#include "engine/graphics/device/QelGfxBuiltinShaders.h"

namespace {

// Compiles the engine's own sprite sources and looks for key instructions instead of a full
// listing, so other parts of those shaders may change freely. What is pinned is the interface: the
// matrix read from c0, the position output, the texture read through t0 and s0, and a kill in the
// pixel shader.
TEST(QelShaderCompiler, EngineSpritePairCompiles) {
  const QelShaderCompileResult vs = qelCompileShader(kQelSpriteVertexShaderSource, "vs_2_0");
  // Each compile is asserted before its listing is searched; otherwise a compile error would show
  // up only as missing text.
  ASSERT_FALSE(vs.failed) << vs.message;
  const std::string vsText = disassemble(vs);
  // The newline in the pattern makes the instruction end there, so a longer operand such as a
  // swizzled c0 does not match.
  EXPECT_NE(vsText.find("m4x4 r0, r4, c0\n"), std::string::npos) << vsText;
  EXPECT_NE(vsText.find("mov oPos, r0\n"), std::string::npos) << vsText;
  const QelShaderCompileResult ps = qelCompileShader(kQelSpritePixelShaderSource, "ps_2_0");
  ASSERT_FALSE(ps.failed) << ps.message;
  const std::string psText = disassemble(ps);
  EXPECT_NE(psText.find("texld r0, t0, s0\n"), std::string::npos) << psText;
  EXPECT_NE(psText.find("texkill"), std::string::npos) << psText;
  expectTranslates(vs, "vs_2_0", "sprite vertex shader");
  expectTranslates(ps, "ps_2_0", "sprite pixel shader");
}

}  // namespace
#endif

namespace {

// Checks the layout of the stream itself: version token first, end token last, and instruction
// lengths that lead from one to the other. The byte form is then held against the tokens.
TEST(QelShaderCompiler, StreamFramingAndBytes) {
  const QelShaderCompileResult r = qelCompileShader(
      "float4 main(float4 c : COLOR0) : COLOR { return c * 0.5; }", "ps_2_0");
  ASSERT_FALSE(r.failed) << r.message;
  // With at least two tokens, the version and end checks below look at different words.
  ASSERT_GE(r.tokens.size(), 2u);
  EXPECT_EQ(r.tokens.front(), kPs20);
  EXPECT_EQ(r.tokens.back(), kEndToken);
  // Walking the instruction lengths lands exactly on the end token.
  size_t i = 1;
  while (r.tokens[i] != kEndToken) i += 1 + instructionLength(r.tokens[i]);
  // The walk adds 1 for the instruction token because the length counts only the parameters, so a
  // mul with three parameters moves on by 4. Stopping at the last index shows that no end token
  // turns up early at an instruction boundary.
  EXPECT_EQ(i, r.tokens.size() - 1);
  const std::vector<std::uint8_t> bytes = r.bytes();
  ASSERT_EQ(bytes.size(), r.tokens.size() * 4);
  EXPECT_EQ(bytes[0], 0x00);  // 0xFFFF0200, little-endian
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
  // The byte entry point must give the same text as the token one, which also checks the bytes
  // past the first token.
  EXPECT_EQ(qelDisassembleShaderBytes(bytes.data(), bytes.size()), disassemble(r));
}

// Starts with two well-formed streams built by hand, then cuts or spoils others. The length passed
// is all the disassembler has to go by, so a count that runs past it must end in an error and not
// in a read beyond the array.
TEST(QelShaderDisassembler, MalformedStreamsStopWithAnError) {
  // Eight words: version, instruction, destination, four values and the end token. 0x3F800000 is
  // the bit pattern of 1.0f, so the listing ends in 1.
  const std::uint32_t def[] = {kVs20, instructionToken(kOpDef, 5), destToken(kRegConst, 3), 0, 0, 0, 0x3F800000u,
                               kEndToken};
  EXPECT_EQ(qelDisassembleShader(def, 8), "vs_2_0\ndef c3, 0, 0, 0, 1\n");
  // The comment token announces two words, which are skipped without output; neither may be taken
  // for an instruction.
  const std::uint32_t comment[] = {kPs20, commentToken(2), 0x12345678u, 0x9ABCDEF0u, kEndToken};
  EXPECT_EQ(qelDisassembleShader(comment, 5), "ps_2_0\n");
  struct Case {
    std::vector<std::uint32_t> tokens;
    const char* last;
  };
  // Each stream breaks one rule: the mov announces two parameters and has one, the comment
  // announces nine words and has one, and the lone version token is followed by nothing.
  const Case cases[] = {
      {{}, "error: empty stream\n"},
      {{0x12345678u, kEndToken}, "error: bad version token\n"},
      {{kVs20, instructionToken(kOpMov, 2), destToken(kRegTemp, 0)}, "error: truncated instruction\n"},
      {{kVs20, commentToken(9), 0}, "error: truncated comment\n"},
      {{kVs20}, "error: missing end token\n"},
  };
  for (const Case& c : cases) {
    const std::string text = qelDisassembleShader(c.tokens.data(), c.tokens.size());
    // Only the ending is compared, because whatever was decoded before the fault may stand ahead
    // of the error.
    EXPECT_TRUE(text.ends_with(c.last)) << text;
  }
  const std::uint8_t odd[5] = {};
  // Compared whole: the size is refused before any token is read, so no version line or other
  // error comes with it.
  EXPECT_EQ(qelDisassembleShaderBytes(odd, 5), "error: byte code size is not a multiple of 4\n");
}

}  // namespace
