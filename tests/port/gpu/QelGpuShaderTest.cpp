// Shader byte code: what the decoder refuses, and what each instruction,
// modifier, swizzle and write mask computes when run.
#include <cstring>
#include <functional>

#include "port/shader/QelShaderCompiler.h"
#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

// Renders into an 8 x 8 A8R8G8B8 target so that alpha reads back too.
class Shaders : public Fixture {
 public:
  // Points drawing at an offscreen texture that render() later captures. A fatal ASSERT failure
  // here makes gtest skip the test body, so the tests can rely on mTarget and the render target
  // binding.
  void SetUp() override {
    makeDevice(8, 8);
    ASSERT_EQ(mDevice->createTexture(8, 8, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default,
                                     mTarget),
              QelGpuResult::Ok);
    std::shared_ptr<QelGpuSurface> surface;
    ASSERT_EQ(mTarget->getSurfaceLevel(0, surface), QelGpuResult::Ok);
    ASSERT_EQ(mDevice->setRenderTarget(0, surface), QelGpuResult::Ok);
    // The size passed here matches the 8 x 8 target, so the quad that render() draws from (0, 0)
    // to (8, 8) covers it completely.
    bindStandard(8, 8, false);
  }
  // Draws a full-target quad with modulate colour (0.25, 0.5, 0.75, 1) and
  // returns pixel (3, 3).
  std::uint32_t render() {
    // The clear colour doubles as a marker: a pixel dropped by texkill keeps 0xFF123456, which is
    // what the texkill cases expect. A new case must not compute this colour itself, or a dropped
    // pixel and a drawn one would look alike.
    mDevice->clear(kQelGpuClearTarget, 0xFF123456, 0, 0);
    std::vector<Vertex> v;
    // All four corners share one colour, so interpolation gives the same value at whichever pixel
    // is read. As A8R8G8B8 it becomes 0xFF4080BF.
    quad(v, 0, 0, 8, 8, {0.25f, 0.5f, 0.75f, 1.0f});
    draw(v);
    QelGpuImage image;
    // EXPECT does not return from a function with a result, so after a failed capture the line
    // below still indexes the image.
    EXPECT_EQ(mDevice->capture(*mTarget, image), QelGpuResult::Ok);
    // Rows are taken as tightly packed, 8 pixels each, so (3, 3) is index 27. The pixel lies well
    // inside the quad, away from its edges.
    return image.pixels[3 * 8 + 3];
  }
  std::shared_ptr<QelGpuTexture> mTarget;
};

// Constants every pixel case can use; results are chosen to be exact in
// eighths so the rounding to bytes is never a tie.
Asm pixelPrologue() {
  Asm a(true);
  // c4 to c7 serve as matrix rows, with the last two unit rows exchanged. m4x4 by c4 therefore
  // swaps z and w: c2 = (0.125, 0.375, 0.625, 0.875) becomes (0.125, 0.375, 0.875, 0.625), or
  // 0x9F2060DF. A decoder that mixed up the row order would show at once. c3 has length 5, so nrm
  // yields 0.6 and 0.8, and c8 gives sincos a zero angle.
  a.def(0, 0.25f, 0.5f, 0.75f, 1.0f)
      .def(1, 0.5f, 0.25f, -0.5f, 2.0f)
      .def(2, 0.125f, 0.375f, 0.625f, 0.875f)
      .def(3, 3.0f, 0.0f, 4.0f, 0.0f)
      .def(4, 1, 0, 0, 0)
      .def(5, 0, 1, 0, 0)
      .def(6, 0, 0, 0, 1)
      .def(7, 0, 0, 1, 0)
      .def(8, 0, 0, 0, 0)
      .dclPs(T::kRegInput, 0);
  return a;
}

// R0 carries the result that the loop moves to oC0; R1 is scratch for cases that need an
// intermediate value.
constexpr std::uint32_t R0 = 0, R1 = 1;
// The defaults write all four components unsaturated. Mask bit 0 is x and bit 3 is w, so 0x7
// leaves w as it was and 0x3 touches x and y only.
std::uint32_t r(std::uint32_t n, std::uint32_t mask = 0xF, bool sat = false) { return dst(T::kRegTemp, n, mask, sat); }
std::uint32_t rs(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity, std::uint32_t mod = T::kSrcModNone) {
  return src(T::kRegTemp, n, swz, mod);
}
std::uint32_t c(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity, std::uint32_t mod = T::kSrcModNone) {
  return src(T::kRegConst, n, swz, mod);
}
// Each of these reads one component into all four, as in c(1, W), which supplies 2.0 everywhere
// from c1.
const std::uint32_t X = T::swizzleReplicate(0), Y = T::swizzleReplicate(1), Z = T::swizzleReplicate(2),
                    W = T::swizzleReplicate(3);

struct PixelCase {
  const char* name;
  std::function<void(Asm&)> body;  // computes r0
  std::uint32_t expected;          // 0xAARRGGBB
};

// Expected values are worked out by hand from the prologue constants. For mad, c0 * c1 + c2 is
// (0.25, 0.5, 0.25, 2.875); the target clamps alpha to 1, giving 0xFF408040. For dp3, c0 and c2
// give 0.03125 + 0.1875 + 0.46875 = 0.6875, which is 0xAF in every byte. Changing a prologue
// constant changes the expected value of each case that reads it.
TEST_F(Shaders, PixelInstructionsComputeTheirResults) {
  const PixelCase cases[] = {
      {"swizzle", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(0, T::swizzle(3, 2, 1, 0))}); }, 0x40FFBF80},
      {"negate and saturate by the target", [](Asm& a) { a.op(T::kOpAdd, {r(R0), c(0), c(1, T::kSwizzleIdentity, T::kSrcModNeg)}); }, 0x000040FF},
      {"mad", [](Asm& a) { a.op(T::kOpMad, {r(R0), c(0), c(1), c(2)}); }, 0xFF408040},
      {"mul", [](Asm& a) { a.op(T::kOpMul, {r(R0), c(0), c(1)}); }, 0xFF202000},
      {"sub", [](Asm& a) { a.op(T::kOpSub, {r(R0), c(0), c(2)}); }, 0x20202020},
      {"dp3 replicates", [](Asm& a) { a.op(T::kOpDp3, {r(R0), c(0), c(2)}); }, 0xAFAFAFAF},
      {"dp4", [](Asm& a) { a.op(T::kOpMul, {r(R1), c(2), c(2, X)}).op(T::kOpDp4, {r(R0), c(0), rs(R1)}); }, 0x32323232},
      {"min", [](Asm& a) { a.op(T::kOpMin, {r(R0), c(0), c(2)}); }, 0xDF20609F},
      {"max", [](Asm& a) { a.op(T::kOpMax, {r(R0), c(0), c(2)}); }, 0xFF4080BF},
      {"cmp", [](Asm& a) { a.op(T::kOpCmp, {r(R0), c(1), c(0), c(2)}); }, 0xFF40809F},
      {"lrp", [](Asm& a) { a.op(T::kOpLrp, {r(R0), c(1, X), c(0), c(2)}); }, 0xEF3070AF},
      {"frc of a negative", [](Asm& a) { a.op(T::kOpFrc, {r(R0), c(1)}); }, 0x00804080},
      {"rcp", [](Asm& a) { a.op(T::kOpRcp, {r(R0), c(1, W)}); }, 0x80808080},
      {"rsq", [](Asm& a) { a.op(T::kOpRsq, {r(R0), c(1, W)}); }, 0xB4B4B4B4},
      {"exp", [](Asm& a) { a.op(T::kOpExp, {r(R0), c(1, W, T::kSrcModNeg)}); }, 0x40404040},
      {"log", [](Asm& a) { a.op(T::kOpLog, {r(R1), c(1, Y)}).op(T::kOpMul, {r(R0), rs(R1), c(2, X, T::kSrcModNeg)}); }, 0x40404040},
      {"pow", [](Asm& a) { a.op(T::kOpPow, {r(R0), c(1, Y), c(1, X)}); }, 0x80808080},
      {"abs", [](Asm& a) { a.op(T::kOpAbs, {r(R0), c(1)}); }, 0xFF804080},
      {"abs modifier", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(1, T::kSwizzleIdentity, T::kSrcModAbs)}); }, 0xFF804080},
      {"saturate then mask", [](Asm& a) { a.op(T::kOpAdd, {r(R0, 0xF, true), c(0), c(0)}).op(T::kOpMul, {r(R0, 0x3), rs(R0), c(1, X)}); }, 0xFF4080FF},
      {"nrm", [](Asm& a) { a.op(T::kOpNrm, {r(R0), c(3)}); }, 0x009900CC},
      {"crs", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(2)}).op(T::kOpCrs, {r(R0, 0x7), c(4), c(5)}); }, 0xDF0000FF},
      {"m4x4", [](Asm& a) { a.op(T::kOpM4x4, {r(R0), c(2), c(4)}); }, 0x9F2060DF},
      {"m3x3 keeps w", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(0)}).op(T::kOpM3x3, {r(R0, 0x7), c(2), c(4)}); }, 0xFF206000},
      {"dp2add", [](Asm& a) { a.op(T::kOpDp2Add, {r(R0), c(0), c(2), c(1, X)}); }, 0xB7B7B7B7},
      {"sincos", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(2)}).op(T::kOpSinCos, {r(R0, 0x3), c(8, X), c(6), c(7)}); }, 0xDFFF009F},
      {"interpolated colour", [](Asm& a) { a.op(T::kOpMov, {r(R0), src(T::kRegInput, 0)}); }, 0xFF4080BF},
      {"texkill keeps a positive pixel", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(0)}).op(T::kOpTexKill, {r(R0)}); }, 0xFF4080BF},
      {"texkill drops a negative pixel", [](Asm& a) { a.op(T::kOpMov, {r(R0), c(1)}).op(T::kOpTexKill, {r(R0)}); }, 0xFF123456},
      {"texkill through a copied swizzle",
       [](Asm& a) { a.op(T::kOpMov, {r(R1), c(1, Z)}).op(T::kOpTexKill, {r(R1)}).op(T::kOpMov, {r(R0), c(0)}); },
       0xFF123456},
      {"mul and add fuse only while the product is dead",
       [](Asm& a) {
         // r1 is (0.125, 0.25, 0.375, 0.5), and adding c2 gives r0 = (0.25, 0.625, 1.0, 1.375).
         // The last mul then sets r0.x to 0.125 * 2 = 0.25, so red is 0x40. If the first two
         // instructions were fused without still writing r1, that last read would find no valid
         // product.
         a.op(T::kOpMul, {r(R1), c(0), c(1, X)})
             .op(T::kOpAdd, {r(R0), rs(R1), c(2)})
             .op(T::kOpMul, {r(R0, 0x1), rs(R1, X), c(1, W)});  // reads the product again
       },
       0xFF409FFF},
      {"copy read again after texkill",
       [](Asm& a) { a.op(T::kOpMov, {r(R1), c(1, Y)}).op(T::kOpTexKill, {r(R1)}).op(T::kOpMul, {r(R0), rs(R1), c(0)}); },
       0x40102030},
  };
  for (const PixelCase& pc : cases) {
    // A fresh assembler per case keeps instructions and constants from leaking from one case into
    // the next.
    Asm a = pixelPrologue();
    pc.body(a);
    // The shader writes its output through this extra move, which also gives the decoder a
    // trailing copy from r0 to fold in every case.
    a.op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)});
    auto ps = makePs(a.finish());
    // A refused shader ends the whole test here, whereas a wrong pixel below is only recorded and
    // the remaining cases still run.
    ASSERT_TRUE(ps) << pc.name;
    ASSERT_EQ(mDevice->setPixelShader(ps), QelGpuResult::Ok);
    char got[16];
    // Comparing text rather than integers makes a failure print both colours in hex. The string
    // needs 11 characters with its terminator, so 16 are enough.
    std::snprintf(got, sizeof got, "0x%08X", render());
    char want[16];
    std::snprintf(want, sizeof want, "0x%08X", pc.expected);
    EXPECT_STREQ(got, want) << pc.name;
  }
}

TEST_F(Shaders, VertexShaderRelativeConstantsAndComparisons) {
  struct Case {
    const char* name;
    // The rounded value is added to 20 to choose the register. 0.6 gives 1 and reads c21, -0.4
    // gives 0 and reads c20, and -30 addresses c[-10], which must read as zeros rather than as
    // some other memory.
    float index;          // rounded to nearest by mova
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"a0 rounds 0.6 up", 0.6f, 0x40FFBF80},
      {"a0 rounds -0.4 to 0", -0.4f, 0xFF4080BF},
      {"outside the file reads zero", -30.0f, 0x00000000},
  };
  // The pixel shader passes v0 straight through, so the captured pixel shows exactly what the
  // vertex shader wrote to oD0.
  auto ps = makePs(Asm(true).dclPs(T::kRegInput, 0).op(T::kOpMov, {dst(T::kRegColorOut, 0), src(T::kRegInput, 0)}).finish());
  ASSERT_EQ(mDevice->setPixelShader(ps), QelGpuResult::Ok);
  for (const Case& k : cases) {
    Asm a(false);
    // c0 to c3 hold the matrix used for the position below, so the test's own constants start at
    // 20 to stay clear of it.
    a.def(20, 0.25f, 0.5f, 0.75f, 1.0f).def(21, 1.0f, 0.75f, 0.5f, 0.25f).def(30, k.index, 0, 0, 0);
    a.dclInput(T::kUsagePosition, 0, 0)
        .op(T::kOpM4x4, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0), c(0)})
        .op(T::kOpMova, {dst(T::kRegAddr, 0, 0x1), c(30, X)});
    // mov oD0, c[a0.x + 20]
    std::vector<std::uint32_t> tokens = a.finish();
    // The relative move is appended token by token, so the end token added by finish() has to come
    // off first and go back on last. Tokens left after an end token would make the stream invalid.
    tokens.pop_back();
    // The length counts the tokens that follow: the destination, the constant and the address
    // register. It is 3 although mov has only one source, because relative addressing takes a
    // token of its own.
    tokens.push_back(T::instructionToken(T::kOpMov, 3));
    tokens.push_back(dst(T::kRegAttrOut, 0));
    // This flag tells the decoder that the next token names the address register. Without it, that
    // token would be left over as a surplus operand.
    tokens.push_back(c(20) | T::kRelativeAddressing);
    tokens.push_back(src(T::kRegAddr, 0, X));
    tokens.push_back(T::kEndToken);
    auto vs = makeVs(tokens);
    ASSERT_TRUE(vs) << k.name;
    ASSERT_EQ(mDevice->setVertexShader(vs), QelGpuResult::Ok);
    EXPECT_EQ(render(), k.expected) << k.name;
  }
  // sge and slt give 1 or 0 per component; inputs missing from the layout read (0, 0, 0, 1).
  auto vs = makeVs(Asm(false)
                       .def(10, 0.5f, 0.25f, -1.0f, 0.0f)
                       .def(11, 0.25f, 0.25f, 0.0f, 1.0f)
                       .dclInput(T::kUsagePosition, 0, 0)
                       .dclInput(T::kUsageNormal, 0, 1)
                       .op(T::kOpM4x4, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0), c(0)})
                       .op(T::kOpSge, {dst(T::kRegTemp, 0, 0x3), c(10), c(11)})
                       .op(T::kOpSlt, {dst(T::kRegTemp, 0, 0x4), c(10), c(11)})
                       .op(T::kOpMov, {dst(T::kRegTemp, 0, 0x8), src(T::kRegInput, 1)})
                       .op(T::kOpMov, {dst(T::kRegAttrOut, 0), rs(R0)})
                       .finish());
  ASSERT_TRUE(vs);
  ASSERT_EQ(mDevice->setVertexShader(vs), QelGpuResult::Ok);
  // Each channel checks one rule. x is 0.5 >= 0.25, y is 0.25 >= 0.25 and so covers equality, z is
  // -1 < 0, and w comes from the absent normal's default of 1. Four ones give opaque white, so any
  // wrong result darkens or clears a channel.
  EXPECT_EQ(render(), 0xFFFFFFFFu);
}

TEST_F(Shaders, TexldSamplesItsSampler) {
  // Sampler 3 holds a 2 x 1 texture: red left, green right; uv (0.75, 0) is green.
  auto texture = makeTexture(2, 1, QelGpuFormat::A8R8G8B8, {0xFFFF0000, 0xFF00FF00});
  // Stage 3 rather than 0, so a shader that ignored the sampler number in its token would miss
  // this texture.
  mDevice->setTexture(3, texture);
  auto ps = makePs(Asm(true)
                       .def(0, 0.75f, 0.0f, 0.0f, 0.0f)
                       .dclSampler(3)
                       .op(T::kOpTex, {r(R0), c(0), src(T::kRegSampler, 3)})
                       .op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)})
                       .finish());
  // texld reads a texture coordinate or temporary register, never a constant.
  EXPECT_FALSE(ps);
  // The same lookup with the coordinate first copied into r1 is accepted, which shows that the
  // constant source alone caused the refusal above.
  ps = makePs(Asm(true)
                  .def(0, 0.75f, 0.0f, 0.0f, 0.0f)
                  .dclSampler(3)
                  .op(T::kOpMov, {r(R1), c(0)})
                  .op(T::kOpTex, {r(R0), rs(R1), src(T::kRegSampler, 3)})
                  .op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)})
                  .finish());
  ASSERT_TRUE(ps);
  ASSERT_EQ(mDevice->setPixelShader(ps), QelGpuResult::Ok);
  // The centre of the second of two texels is (1 + 0.5) / 2 = 0.75, so u picks pure green with no
  // red mixed in.
  EXPECT_EQ(render(), 0xFF00FF00u);
}

TEST_F(Shaders, MalformedByteCodeIsRefused) {
  // The cases below patch this stream by index: 0 is the version, 7 the add instruction, 8 its
  // destination and 11 the end token. If colorPixelShaderTokens() changes its layout, those
  // indices must change with it.
  const std::vector<std::uint32_t> good = colorPixelShaderTokens();
  struct Case {
    const char* name;
    std::vector<std::uint32_t> tokens;
    bool pixel;
  };
  // Cuts tokens off the end of a copy. Dropping 1 removes just the end token; dropping 3 also
  // removes both sources of the add, which still announces three operands.
  auto without = [&](std::size_t drop) {
    std::vector<std::uint32_t> t = good;
    t.resize(t.size() - drop);
    return t;
  };
  // Overwrites one token in a copy, so good itself stays valid for the size checks and the comment
  // check further down. The index has to lie inside the stream.
  auto replaced = [&](std::size_t at, std::uint32_t token) {
    std::vector<std::uint32_t> t = good;
    t[at] = token;
    return t;
  };
  // good: version, dcl v0 (3), dcl v1 (3), add oC0 (4), end.
  const Case cases[] = {
      {"vertex version for a pixel shader", replaced(0, T::kVs20), true},
      {"pixel shader given as vertex shader", good, false},
      {"model 3 version", replaced(0, T::versionToken(true, 3, 0)), true},
      {"no end token", without(1), true},
      {"instruction longer than the stream", without(3), true},
      {"unsupported instruction", replaced(7, T::instructionToken(T::kOpLoop, 3)), true},
      {"temporary register 12", replaced(8, dst(T::kRegTemp, 12)), true},
      {"oC0 never written", replaced(8, dst(T::kRegTemp, 0)), true},
      {"predicated", replaced(7, T::instructionToken(T::kOpAdd, 3) | T::kInstructionPredicated), true},
      {"comment past the end", replaced(10, T::commentToken(40)), true},
      {"garbage after the end token", [&] { auto t = good; t.push_back(0x12345678); return t; }(), true},
      {"texld of an undeclared sampler",
       Asm(true).op(T::kOpTex, {r(R0), src(T::kRegTexture, 0), src(T::kRegSampler, 0)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(),
       true},
      {"vertex shader without oPos",
       Asm(false).dclInput(T::kUsagePosition, 0, 0).op(T::kOpMov, {dst(T::kRegAttrOut, 0), src(T::kRegInput, 0)}).finish(), false},
      {"vertex shader writing oC0",
       Asm(false).dclInput(T::kUsagePosition, 0, 0).op(T::kOpMov, {dst(T::kRegColorOut, 0), src(T::kRegInput, 0)}).finish(), false},
      // Ops with fewer result components than the mask names: the unwritten
      // ones would be taken as written when the final move is folded away.
      {"crs writing w", pixelPrologue().op(T::kOpCrs, {r(R0), c(0), c(1)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
      {"m3x3 writing w", pixelPrologue().op(T::kOpM3x3, {r(R0), c(0), c(4)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
      {"m4x3 writing w", pixelPrologue().op(T::kOpM4x3, {r(R0), c(0), c(4)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
      {"m3x2 writing z", pixelPrologue().op(T::kOpM3x2, {r(R0, 0x7), c(0), c(4)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
      {"sincos writing z", pixelPrologue().op(T::kOpSinCos, {r(R0, 0x7), c(0, W), c(1), c(2)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
      // A matrix's rows are consecutive registers, all inside the file.
      {"m4x4 rows r10 to r13",
       Asm(false).dclInput(T::kUsagePosition, 0, 0).op(T::kOpM4x4, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0), src(T::kRegTemp, 10)}).finish(), false},
      {"m3x3 rows c30 to c32 in a pixel shader",
       pixelPrologue().op(T::kOpM3x3, {r(R0, 0x7), c(0), c(30)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish(), true},
  };
  for (const Case& k : cases) {
    // Declared inside the loop so that each case starts from null; otherwise the null check below
    // could be tripped by an earlier case.
    std::shared_ptr<QelGpuShader> shader;
    // Sizes are passed in bytes, hence the factor of 4 per token.
    const QelGpuResult r = k.pixel ? mDevice->createPixelShader(k.tokens.data(), k.tokens.size() * 4, shader)
                                   : mDevice->createVertexShader(k.tokens.data(), k.tokens.size() * 4, shader);
    EXPECT_EQ(r, QelGpuResult::InvalidCall) << k.name;
    EXPECT_FALSE(shader) << k.name;
  }
  std::shared_ptr<QelGpuShader> shader;
  // Two bytes short leaves half a token at the end. The size must be rejected as it stands, not
  // rounded down to whole tokens.
  EXPECT_EQ(mDevice->createPixelShader(good.data(), good.size() * 4 - 2, shader), QelGpuResult::InvalidCall)
      << "size not a whole number of tokens";
  EXPECT_EQ(mDevice->createPixelShader(nullptr, 0, shader), QelGpuResult::InvalidCall);
  // The last rows that fit are accepted.
  const std::vector<std::uint32_t> lastRows =
      Asm(false).dclInput(T::kUsagePosition, 0, 0).op(T::kOpM4x4, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0), src(T::kRegTemp, 8)}).finish();
  // Rows r8 to r11 end at the last of the 12 temporaries, while the refused r10 to r13 run two
  // past it. The shader never writes r8, so reading an unwritten temporary is not by itself
  // grounds for refusal.
  EXPECT_EQ(mDevice->createVertexShader(lastRows.data(), lastRows.size() * 4, shader), QelGpuResult::Ok);
  const std::vector<std::uint32_t> crsXyz =
      pixelPrologue().op(T::kOpCrs, {r(R0, 0x7), c(0), c(1)}).op(T::kOpMov, {dst(T::kRegColorOut, 0), rs(R0)}).finish();
  // The counterpart of the refused crs case: only the write mask differs, with w left out.
  EXPECT_EQ(mDevice->createPixelShader(crsXyz.data(), crsXyz.size() * 4, shader), QelGpuResult::Ok);
  // A comment inside the stream is skipped.
  std::vector<std::uint32_t> commented = good;
  // The comment's length of 2 covers the two words after its token and not the token itself. It
  // goes in at index 1 because the version must stay first.
  commented.insert(commented.begin() + 1, {T::commentToken(2), 0xDEADBEEF, 0x0BADF00D});
  EXPECT_EQ(mDevice->createPixelShader(commented.data(), commented.size() * 4, shader), QelGpuResult::Ok);
}

TEST_F(Shaders, FailedShaderBindingKeepsThePreviousShader) {
  // c4 is (1, 0, 0, 0), so the swizzle takes w from x to make the red opaque. A plain c4 would
  // give alpha 0 and the result 0x00FF0000.
  auto red = makePs(pixelPrologue().op(T::kOpMov, {dst(T::kRegColorOut, 0), c(4, T::swizzle(0, 1, 2, 0))}).finish());
  ASSERT_TRUE(red);
  ASSERT_EQ(mDevice->setPixelShader(red), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->setPixelShader(nullptr), QelGpuResult::InvalidCall);
  EXPECT_EQ(mDevice->setPixelShader(mVs), QelGpuResult::InvalidCall) << "a vertex shader is no pixel shader";
  EXPECT_EQ(mDevice->setVertexShader(nullptr), QelGpuResult::InvalidCall);
  EXPECT_EQ(mDevice->setVertexShader(red), QelGpuResult::InvalidCall);
  // Red can appear only if the draw still runs with the earlier pixel shader and a working vertex
  // shader, so this one pixel covers all four refused calls.
  EXPECT_EQ(render(), 0xFFFF0000u);
}

// Draws the same scene with both shader pairs and demands identical pixels, which checks the
// compiler's output without any stored reference image. It uses Fixture directly and reads the
// back buffer, not the small target of Shaders.
TEST_F(Fixture, CompiledSpritePairDrawsLikeTheHandAssembledOne) {
  // The register binding is part of the contract: the matrix constants are read from c0 to c3, so
  // a compiler that placed view_proj_mat elsewhere would transform by the wrong values.
  const char* vsText =
      "float4x4 view_proj_mat : register(c0);\n"
      "struct VS_IN { float3 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
      "struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
      "VS_OUT main(VS_IN i) { VS_OUT o; o.pos = mul(float4(i.pos, 1.0), view_proj_mat);\n"
      "  o.uv = i.uv; o.mod = i.mod; o.add = i.add; return o; }\n";
  // clip drops pixels whose final alpha is below 1/256. A texel alpha of 1/255 survives when mod
  // alpha is 1, but with mod alpha 0.8 it falls to about 0.0031 and is dropped, so the two quads
  // below test both sides of the limit.
  const char* psText =
      "sampler2D texSampler : register(s0);\n"
      "float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR0 {\n"
      "  float4 c = tex2D(texSampler, uv) * mod + add; clip(c.a - 1.0 / 256.0); return c; }\n";
  const QelShaderCompileResult vsCode = qelCompileShader(vsText, "vs_2_0");
  const QelShaderCompileResult psCode = qelCompileShader(psText, "ps_2_0");
  ASSERT_FALSE(vsCode.failed) << vsCode.message;
  ASSERT_FALSE(psCode.failed) << psCode.message;
  auto vs = makeVs(vsCode.tokens);
  auto ps = makePs(psCode.tokens);
  ASSERT_TRUE(vs && ps);

  std::vector<std::uint32_t> texels(16 * 16);
  // 37 is odd, so over 256 texels the top byte takes each alpha value from 0 to 255 exactly once.
  // The product for the colour wraps at 32 bits, and shifting it right by 8 keeps it clear of the
  // alpha byte.
  for (std::uint32_t i = 0; i < texels.size(); ++i) texels[i] = ((i * 37u) & 0xFFu) << 24 | (i * 2654435761u >> 8);
  auto texture = makeTexture(16, 16, QelGpuFormat::A8R8G8B8, texels);
  // Sets up the bindings, blending and clear again on each call, so the second pair does not
  // inherit anything from the first that would skew the comparison. The image is returned by value
  // and so outlives the next draw.
  auto render = [&](const std::shared_ptr<QelGpuShader>& v, const std::shared_ptr<QelGpuShader>& p) {
    bindStandard(64, 64, true);
    mDevice->setVertexShader(v);
    mDevice->setPixelShader(p);
    mDevice->setTexture(0, texture);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    mDevice->clear(kQelGpuClearTarget, 0xFF204060, 0, 0);
    std::vector<Vertex> q;
    quad(q, 3.5f, 5.5f, 50.5f, 40.5f, {0.9f, 0.7f, 1.0f, 0.8f}, {0.1f, 0.0f, 0.05f, 0.0f});
    // Overlaps the first quad between x 20.25 and 50.5 and y 30.75 and 40.5, so blending over
    // already drawn pixels is compared too. The fractional edges make coverage and interpolation
    // matter as well.
    quad(q, 20.25f, 30.75f, 62.0f, 63.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    draw(q);
    return backBuffer();
  };
  const QelGpuImage compiled = render(vs, ps);
  const QelGpuImage assembled = render(mVs, mSpritePs);
  // There is no tolerance: a difference of one in a single channel fails, so both pairs must agree
  // on rounding as well as on the formula.
  EXPECT_EQ(compiled.pixels, assembled.pixels);
}

}  // namespace
}  // namespace gpu_test
