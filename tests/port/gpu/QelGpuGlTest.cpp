// The OpenGL device against the software device, one instruction at a time:
// a program built around the instruction draws an 8 x 8 quad whose corner
// colours and coordinates differ, on both devices, and every pixel must
// agree within the golden tolerance. Vertex-stage cases write their result
// to oT1 (not clamped on the way), pixel-stage cases to oC0; a scale and a
// bias per case bring results into the colour range first.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "port/gpu/QelGpuGl.h"
#include "port/gpu/QelGpuGlsl.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

using Body = std::function<void(Asm&)>;

struct Case {
  const char* name;
  bool pixel;
  Body body;                     // computes r0
  float scale[4] = {1, 1, 1, 1};  // c8
  float bias[4] = {0, 0, 0, 0};   // c9
};

std::uint32_t r(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity, std::uint32_t mod = T::kSrcModNone) {
  return src(T::kRegTemp, n, swz, mod);
}
std::uint32_t v(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity, std::uint32_t mod = T::kSrcModNone) {
  return src(T::kRegInput, n, swz, mod);
}
std::uint32_t c(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity, std::uint32_t mod = T::kSrcModNone) {
  return src(T::kRegConst, n, swz, mod);
}
std::uint32_t t(std::uint32_t n, std::uint32_t swz = T::kSwizzleIdentity) { return src(T::kRegTexture, n, swz); }
std::uint32_t d(std::uint32_t n, std::uint32_t mask = 0xF, bool sat = false) { return dst(T::kRegTemp, n, mask, sat); }
std::uint32_t s0() { return src(T::kRegSampler, 0); }
const std::uint32_t X = T::swizzleReplicate(0), Y = T::swizzleReplicate(1), Z = T::swizzleReplicate(2),
                    W = T::swizzleReplicate(3);

// Vertex-stage registers: v0 position, v1 uv, v2 and v3 the two colours.
// Pixel-stage ones: t0 uv, v0 and v1 the colours.
const Case kCases[] = {
    {"mov_swizzle", false, [](Asm& a) { a.op(T::kOpMov, {d(0), v(2, T::swizzle(3, 2, 1, 0))}); }},
    {"add_negated", false, [](Asm& a) { a.op(T::kOpAdd, {d(0), v(2), v(3, T::kSwizzleIdentity, T::kSrcModNeg)}); },
     {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"sub", false, [](Asm& a) { a.op(T::kOpSub, {d(0), v(2), v(3)}); }, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"mul", false, [](Asm& a) { a.op(T::kOpMul, {d(0), v(2), v(3)}); }},
    {"mad", false, [](Asm& a) { a.op(T::kOpMad, {d(0), v(2), v(3), c(4)}); }, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"rcp", false, [](Asm& a) { a.op(T::kOpRcp, {d(0), v(2, X)}); }, {0.1f, 0.1f, 0.1f, 0.1f}},
    {"rsq", false, [](Asm& a) { a.op(T::kOpRsq, {d(0), v(2, Y)}); }, {0.3f, 0.3f, 0.3f, 0.3f}},
    {"dp3", false, [](Asm& a) { a.op(T::kOpDp3, {d(0), v(2), v(3)}); }, {0.4f, 0.4f, 0.4f, 0.4f}},
    {"dp4", false, [](Asm& a) { a.op(T::kOpDp4, {d(0), v(2), v(3)}); }, {0.3f, 0.3f, 0.3f, 0.3f}},
    {"min", false, [](Asm& a) { a.op(T::kOpMin, {d(0), v(2), v(3)}); }},
    {"max", false, [](Asm& a) { a.op(T::kOpMax, {d(0), v(2), v(3)}); }},
    {"slt", false, [](Asm& a) { a.op(T::kOpSlt, {d(0), v(2), v(3)}); }},
    {"sge", false, [](Asm& a) { a.op(T::kOpSge, {d(0), v(2), v(3)}); }},
    {"exp", false, [](Asm& a) { a.op(T::kOpExp, {d(0), v(2, Z)}); }, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"expp", false, [](Asm& a) { a.op(T::kOpExpP, {d(0), v(2, Z)}); }, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"log", false, [](Asm& a) { a.op(T::kOpLog, {d(0), v(3, X)}); }, {-0.3f, -0.3f, -0.3f, -0.3f}},
    {"logp", false, [](Asm& a) { a.op(T::kOpLogP, {d(0), v(3, X)}); }, {-0.3f, -0.3f, -0.3f, -0.3f}},
    {"lit", false, [](Asm& a) { a.op(T::kOpMad, {d(1), v(2), c(5), c(4, T::kSwizzleIdentity, T::kSrcModNeg)})
                                    .op(T::kOpLit, {d(0), r(1)}); }},
    {"dst", false, [](Asm& a) { a.op(T::kOpDst, {d(0), v(2), v(3)}); }},
    {"lrp", false, [](Asm& a) { a.op(T::kOpLrp, {d(0), v(2, X), v(3), c(4)}); }},
    {"frc", false, [](Asm& a) { a.op(T::kOpMul, {d(1), v(1, T::swizzle(0, 1, 0, 1)), c(5)}).op(T::kOpFrc, {d(0), r(1)}); }},
    {"m4x4", false, [](Asm& a) { a.op(T::kOpM4x4, {d(0), v(2), c(4)}); }, {0.2f, 0.2f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"m4x3", false, [](Asm& a) { a.op(T::kOpMov, {d(0), c(9)}).op(T::kOpM4x3, {d(0, 0x7), v(3), c(4)}); },
     {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}},
    {"m3x4", false, [](Asm& a) { a.op(T::kOpM3x4, {d(0), v(2), c(4)}); }, {0.2f, 0.2f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"m3x3", false, [](Asm& a) { a.op(T::kOpMov, {d(0), c(9)}).op(T::kOpM3x3, {d(0, 0x7), v(3), c(4)}); },
     {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}},
    {"m3x2", false, [](Asm& a) { a.op(T::kOpMov, {d(0), c(9)}).op(T::kOpM3x2, {d(0, 0x3), v(2), c(5)}); },
     {0.1f, 0.1f, 1, 1}, {0, 0, 0, 0}},
    {"pow", false, [](Asm& a) { a.op(T::kOpPow, {d(0), v(2, X), v(3, Y)}); }},
    {"crs", false, [](Asm& a) { a.op(T::kOpMov, {d(0), c(9)}).op(T::kOpCrs, {d(0, 0x7), v(2), v(3)}); },
     {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0}},
    {"sgn", false, [](Asm& a) { a.op(T::kOpAdd, {d(1), v(2), c(4, T::kSwizzleIdentity, T::kSrcModNeg)})
                                    .op(T::kOpSgn, {d(0), r(1), r(2), r(3)}); },
     {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"abs", false, [](Asm& a) { a.op(T::kOpAdd, {d(1), v(2), c(4, T::kSwizzleIdentity, T::kSrcModNeg)})
                                    .op(T::kOpAbs, {d(0), r(1)}); }},
    {"nrm", false, [](Asm& a) { a.op(T::kOpNrm, {d(0), v(2)}); }, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"sincos", false, [](Asm& a) { a.op(T::kOpMov, {d(0), c(9)}).op(T::kOpSinCos, {d(0, 0x3), v(2, W), c(6), c(7)}); },
     {0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 0}},
    {"mova_relative", false, [](Asm& a) {
       a.op(T::kOpMul, {d(1), v(2), c(5)})
           .op(T::kOpMova, {dst(T::kRegAddr, 0, 0x1), r(1, X)})
           .op(T::kOpMov, {d(0), src(T::kRegConst, 4) | T::kRelativeAddressing, src(T::kRegAddr, 0, X)});
     }, {0.2f, 0.2f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"saturate_and_mask", false, [](Asm& a) {
       a.op(T::kOpMov, {d(0), c(9, W)}).op(T::kOpMad, {d(0, 0x5, true), v(2), c(5), c(4, T::kSwizzleIdentity, T::kSrcModNeg)});
     }},
    {"texld", true, [](Asm& a) { a.op(T::kOpMul, {d(1), t(0), c(5)}).op(T::kOpTex, {d(0), r(1), s0()}); }},
    {"texldp", true, [](Asm& a) {
       a.op(T::kOpMad, {d(1), t(0), c(5), c(4)}).op(T::kOpTex, {d(0), r(1), s0()}, T::kTexLdProject);
     }},
    {"texldb", true, [](Asm& a) { a.op(T::kOpMul, {d(1), t(0), c(5)}).op(T::kOpTex, {d(0), r(1), s0()}, T::kTexLdBias); }},
    {"texkill", true, [](Asm& a) {
       // Kills left of u = 0.5 and above v = 0.7, between pixel centres.
       a.op(T::kOpSub, {d(1), t(0), c(4, T::swizzle(3, 2, 1, 0))}).op(T::kOpTexKill, {d(1, 0x3)}).op(T::kOpMov, {d(0), v(0)});
     }},
    {"cmp", true, [](Asm& a) { a.op(T::kOpSub, {d(1), v(0), c(4)}).op(T::kOpCmp, {d(0), r(1), v(0), v(1)}); }},
    {"dp2add", true, [](Asm& a) { a.op(T::kOpDp2Add, {d(0), v(0), v(1), c(4, X)}); }, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"pixel_lrp_sat", true, [](Asm& a) { a.op(T::kOpLrp, {d(0, 0xF, true), t(0, X), v(0), v(1)}); }},
    {"pixel_frc", true, [](Asm& a) { a.op(T::kOpMul, {d(1), t(0, T::swizzle(0, 1, 1, 0)), c(5)}).op(T::kOpFrc, {d(0), r(1)}); }},
    {"pixel_rcp_rsq", true, [](Asm& a) {
       a.op(T::kOpRcp, {d(0, 0x3), v(0, X)}).op(T::kOpRsq, {d(0, 0xC), v(1, Y)});
     }, {0.1f, 0.1f, 0.3f, 0.3f}},
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

// Constants shared by every case; c6 and c7 are the usual sincos helpers.
const float kConstants[4][4] = {
    {0.3f, -0.2f, 0.7f, 0.5f},  // c4 (also the first matrix row)
    {3.0f, 2.5f, 1.5f, 4.0f},   // c5
    {-1.5500992e-6f, -2.1701389e-5f, 0.0026041667f, 0.00026041668f},
    {-0.020833334f, -0.125f, 1.0f, 0.5f},
};

std::vector<std::uint32_t> caseVs(const Case& k) {
  Asm a(false);
  a.dclInput(T::kUsagePosition, 0, 0).dclInput(T::kUsageTexCoord, 0, 1).dclInput(T::kUsageColor, 0, 2)
      .dclInput(T::kUsageColor, 1, 3)
      .op(T::kOpM4x4, {dst(T::kRegRastOut, 0), v(0), c(0)});
  if (!k.pixel) {
    k.body(a);
    a.op(T::kOpMad, {dst(T::kRegTexCrdOut, 1), r(0), c(8), c(9)});
  } else {
    a.op(T::kOpMov, {dst(T::kRegTexCrdOut, 0), v(1)})
        .op(T::kOpMov, {dst(T::kRegAttrOut, 0), v(2)})
        .op(T::kOpMov, {dst(T::kRegAttrOut, 1), v(3)});
  }
  return a.finish();
}

std::vector<std::uint32_t> casePs(const Case& k) {
  Asm a(true);
  if (!k.pixel) {
    a.dclPs(T::kRegTexture, 1).op(T::kOpMov, {dst(T::kRegColorOut, 0), t(1)});
    return a.finish();
  }
  a.dclPs(T::kRegTexture, 0, 0x3).dclPs(T::kRegInput, 0).dclPs(T::kRegInput, 1).dclSampler(0);
  k.body(a);
  a.op(T::kOpMad, {dst(T::kRegColorOut, 0), r(0), c(8), c(9)});
  return a.finish();
}

// One device of the pair, drawing a case into its 8 x 8 back buffer.
QelGpuImage render(QelGpuAdapter& adapter, const Case& k) {
  QelGpuPresentParams params;
  params.backBufferWidth = 8;
  params.backBufferHeight = 8;
  std::unique_ptr<QelGpuDevice> dev;
  EXPECT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, dev), QelGpuResult::Ok);
  QelGpuImage image;
  if (!dev) return image;
  const std::vector<std::uint32_t> vsTokens = caseVs(k), psTokens = casePs(k);
  std::shared_ptr<QelGpuShader> vs, ps;
  EXPECT_EQ(dev->createVertexShader(vsTokens.data(), vsTokens.size() * 4, vs), QelGpuResult::Ok);
  EXPECT_EQ(dev->createPixelShader(psTokens.data(), psTokens.size() * 4, ps), QelGpuResult::Ok);
  if (!vs || !ps) return image;
  EXPECT_EQ(dev->setVertexShader(vs), QelGpuResult::Ok) << "the vertex program was refused";
  EXPECT_EQ(dev->setPixelShader(ps), QelGpuResult::Ok) << "the pixel program was refused";
  const QelGpuVertexElement elements[] = {
      {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
      {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
      {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
      {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
  };
  std::shared_ptr<QelGpuVertexDecl> decl;
  dev->createVertexDeclaration(elements, 4, decl);
  dev->setVertexDeclaration(decl);
  // Pixels to clip space; pixel centres sit on integer coordinates.
  const float proj[4][4] = {{2.0f / 8, 0, 0, -1}, {0, -2.0f / 8, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  dev->setVertexShaderConstantF(0, &proj[0][0], 4);
  for (QelGpuDevice* target : {dev.get()}) {
    target->setVertexShaderConstantF(4, &kConstants[0][0], 4);
    target->setPixelShaderConstantF(4, &kConstants[0][0], 4);
    target->setVertexShaderConstantF(8, k.scale, 1);
    target->setVertexShaderConstantF(9, k.bias, 1);
    target->setPixelShaderConstantF(8, k.scale, 1);
    target->setPixelShaderConstantF(9, k.bias, 1);
  }
  // A 4 x 4 texture of distinct texels, point-sampled with wrapping.
  std::shared_ptr<QelGpuTexture> tex;
  dev->createTexture(4, 4, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, tex);
  QelGpuLockedRect lr;
  tex->lockRect(0, lr, nullptr, 0);
  for (std::uint32_t i = 0; i < 16; ++i)
    reinterpret_cast<std::uint32_t*>(lr.bits)[i] = 0x80000000u * (i & 1) + 0x40000000u + i * 0x000F1D2Bu;
  tex->unlockRect(0);
  dev->setTexture(0, tex);
  const Vertex corners[4] = {
      {-0.5f, -0.5f, 0, 0, 0, {0.1f, 0.2f, 0.9f, 1.0f}, {0.6f, 0.3f, 0.2f, 0.5f}},
      {7.5f, -0.5f, 0, 1, 0, {0.9f, 0.3f, 0.2f, 0.5f}, {0.2f, 0.7f, 0.4f, 0.9f}},
      {-0.5f, 7.5f, 0, 0, 1, {0.4f, 0.8f, 0.6f, 0.25f}, {0.5f, 0.5f, 0.8f, 0.3f}},
      {7.5f, 7.5f, 0, 1, 1, {0.7f, 0.1f, 0.5f, 0.75f}, {0.3f, 0.9f, 0.1f, 0.6f}},
  };
  const Vertex tris[6] = {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
  std::shared_ptr<QelGpuVertexBuffer> vb;
  dev->createVertexBuffer(sizeof tris, 0, QelGpuPool::Managed, vb);
  void* p = nullptr;
  vb->lock(0, 0, p, 0);
  std::memcpy(p, tris, sizeof tris);
  vb->unlock();
  dev->setStreamSource(0, vb, 0, sizeof(Vertex));
  dev->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  dev->beginScene();
  dev->clear(kQelGpuClearTarget, 0xFF204060u, 0, 0);
  EXPECT_EQ(dev->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2), QelGpuResult::Ok);
  dev->endScene();
  dev->capture(static_cast<const QelGpuSurface*>(nullptr), image);
  return image;
}

class BothDevices : public ::testing::TestWithParam<Case> {
 public:
  void SetUp() override {
    std::string why;
    if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << "): nothing to compare";
  }
};

TEST_P(BothDevices, AgreeOnEveryPixel) {
  const Case& k = GetParam();
  QelGpuAdapter software, opengl;
  opengl.setBackendFactory(&qelGpuMakeOpenGlBackend);
  const QelGpuImage a = render(software, k), b = render(opengl, k);
  ASSERT_EQ(a.pixels.size(), 64u);
  ASSERT_EQ(b.pixels.size(), 64u);
  int worst = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int da = static_cast<int>((a.pixels[i] >> shift) & 0xFF), db = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      worst = std::max(worst, da > db ? da - db : db - da);
    }
    EXPECT_LE(worst, kQelGoldenChannelTolerance)
        << k.name << " pixel (" << i % 8 << ", " << i / 8 << "): software " << std::hex << a.pixels[i] << ", OpenGL "
        << b.pixels[i];
    if (worst > kQelGoldenChannelTolerance) break;
  }
  // The case must show something: not every pixel the clear colour.
  bool drawn = false;
  for (std::uint32_t px : a.pixels) drawn = drawn || px != 0xFF204060u;
  EXPECT_TRUE(drawn) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Instructions, BothDevices, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gpu_test

namespace gpu_test {
namespace {

TEST(DeviceChoice, SoftwareRasterisersAreKnownByTheirRendererNames) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(qelGpuIsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST(DeviceChoice, AutomaticTakesOpenGlOnlyWhereItsRendererIsNotASoftwareRasteriser) {
  std::string why;
  if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << ")";
  QelGpuPresentParams params;
  params.backBufferWidth = 8;
  params.backBufferHeight = 8;
  std::string renderer;
  {
    QelGpuAdapter forced;
    forced.setBackendFactory(&qelGpuMakeOpenGlBackend);
    std::unique_ptr<QelGpuDevice> device;
    QelGpuPresentParams p = params;
    ASSERT_EQ(forced.createDevice(QelGpuVertexProcessing::Hardware, p, device), QelGpuResult::Ok);
    ASSERT_STREQ(device->backendName(), "opengl");
    renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  }
  unsetenv("QEL_GPU_DEVICE");
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  QelGpuAdapter adapter;
  qelGpuChooseDevice(adapter, false);
  std::unique_ptr<QelGpuDevice> device;
  ASSERT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device), QelGpuResult::Ok);
  EXPECT_STREQ(device->backendName(), qelGpuIsSoftwareRasteriser(renderer) ? "software" : "opengl") << renderer;
  // The option still forces OpenGL.
  qelGpuSetDeviceOption(QelGpuDeviceChoice::OpenGl);
  QelGpuAdapter forced;
  qelGpuChooseDevice(forced, false);
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  std::unique_ptr<QelGpuDevice> chosen;
  params.backBufferWidth = params.backBufferHeight = 8;
  ASSERT_EQ(forced.createDevice(QelGpuVertexProcessing::Hardware, params, chosen), QelGpuResult::Ok);
  EXPECT_STREQ(chosen->backendName(), "opengl");
}

}  // namespace
}  // namespace gpu_test

#include <SDL.h>

#include "port/window/QelPortWindowSdl.h"

namespace gpu_test {
namespace {

// A hidden OpenGL window the device draws and presents in. Its own present
// counts frames handed over as pixels, which the OpenGL device never does
// with a window it can draw in.
class GlWindow final : public QelGpuPresenter {
 public:
  // With an alpha channel where the platform has one (the device's context
  // takes it too): the back buffer has none, so what lands in the window's
  // alpha must never show.
  GlWindow(int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    mWindow = qelPortCreateGlWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  }
  ~GlWindow() override {
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
  }
  void clientSize(std::uint32_t& width, std::uint32_t& height) override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
  }
  void present(const std::uint32_t*, std::uint32_t, std::uint32_t, std::uint32_t, bool) override { ++pixelFrames; }
  SDL_Window* glWindow() override { return mWindow; }

  SDL_Window* mWindow = nullptr;
  int pixelFrames = 0;
};

constexpr std::uint32_t kW = 100, kH = 60, kTargetW = 40, kTargetH = 24;

// With `on`, the draws that follow keep only pixels whose alpha is above
// 1/255; otherwise the alpha test is off.
void keepAlphaAboveOne(QelGpuDevice& d, bool on) {
  d.setRenderState(QelGpuRenderState::AlphaTestEnable, on ? 1u : 0u);
  d.setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
  d.setRenderState(QelGpuRenderState::AlphaRef, 1u);
}
constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t at(const QelGpuImage& image, std::uint32_t x, std::uint32_t y) { return image.pixels[y * image.width + x]; }

// The frame the game draws, in small: a scene in a render target, the back
// buffer cleared twice, the target's scaled copy over all of it, then what
// else may land on the back buffer: culled triangles of both windings, a
// blended sprite, a scissored clear and, with `depthTested`, a draw that
// tests depth. With `plainCopy` no texel of the target holds alpha 0.
class WindowPass : public Fixture {
 public:
  void SetUp() override {
    std::string why;
    if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << "): no window to draw in";
  }
  void TearDown() override {
    mTarget.reset();
    mDevice.reset();
    mWindow.reset();
  }

  // A device of the window's size: on OpenGL or the software device, in the
  // window or in memory only.
  void make(bool opengl, bool inWindow, QelGpuSwapEffect effect) {
    mTarget.reset();
    mDevice.reset();
    mWindow.reset();
    if (inWindow) {
      mWindow = std::make_unique<GlWindow>(static_cast<int>(kW), static_cast<int>(kH));
      if (mWindow->mWindow == nullptr) GTEST_SKIP() << "no OpenGL window: " << SDL_GetError();
    }
    mAdapter.setBackendFactory(opengl ? &qelGpuMakeOpenGlBackend : nullptr);
    QelGpuPresentParams params;
    params.backBufferWidth = kW;
    params.backBufferHeight = kH;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = QelGpuFormat::D24S8;
    params.swapEffect = effect;
    params.window = inWindow ? mWindow.get() : nullptr;
    makeDeviceWith(params);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    ASSERT_TRUE(mDevice);
    ASSERT_STREQ(mDevice->backendName(), opengl ? "opengl" : "software");
  }

  void drawFrame(bool depthTested, bool plainCopy = false) {
    QelGpuDevice& d = *mDevice;
    if (!mTarget)
      ASSERT_EQ(d.createTexture(kTargetW, kTargetH, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8,
                                QelGpuPool::Default, mTarget),
                QelGpuResult::Ok);
    std::shared_ptr<QelGpuSurface> colour, back, depth;
    ASSERT_EQ(mTarget->getSurfaceLevel(0, colour), QelGpuResult::Ok);
    ASSERT_EQ(d.getBackBuffer(0, back), QelGpuResult::Ok);
    ASSERT_EQ(d.getDepthStencilSurface(depth), QelGpuResult::Ok);

    d.setRenderTarget(0, colour);
    d.setDepthStencilSurface(nullptr);
    bindStandard(kTargetW, kTargetH, false);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    d.setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);
    d.clear(kQelGpuClearTarget, 0x80102030u, 0, 0);
    // With `plainCopy` kept pixels store alpha 1 and over, so the copy may
    // leave out its discard.
    keepAlphaAboveOne(d, plainCopy);
    std::vector<Vertex> scene;
    quad(scene, 2, 1, 17, 9, {1, 0.5f, 0, 1});
    quad(scene, 12, 6, 37, 21, {0, 0.75f, 1, 1});
    quad(scene, 30, 2, 33, 23, {0.9f, 0.9f, 0.2f, 1});
    draw(scene);
    d.setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);

    d.setRenderTarget(0, back);
    d.setDepthStencilSurface(depth);
    bindStandard(kW, kH, true);
    d.clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFF000000u, 1, 0);
    d.clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0x00000000u, 1, 0);
    d.setTexture(0, mTarget);
    for (auto s : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter})
      d.setSamplerState(0, s, QelGpuFilter::Linear);
    for (auto s : {QelGpuSamplerState::AddressU, QelGpuSamplerState::AddressV})
      d.setSamplerState(0, s, QelGpuAddress::Clamp);
    std::vector<Vertex> copy;
    quad(copy, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
    draw(copy);

    bindStandard(kW, kH, false);
    d.setRenderState(QelGpuRenderState::CullMode, QelGpuCull::CCW);
    Vertex a{}, b{}, c{};
    a.mod[0] = a.mod[3] = 1;
    b = c = a;
    a.x = 10, a.y = 30, b.x = 40, b.y = 35, c.x = 15, c.y = 55;  // clockwise on the screen: drawn
    Vertex e = a, f = c, g = b;
    e.x += 50, f.x += 50, g.x += 50;  // counter-clockwise: culled
    for (Vertex* v : {&e, &f, &g}) v->mod[1] = 1;
    draw({a, b, c, e, f, g});
    d.setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);

    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    std::vector<Vertex> sprite;
    quad(sprite, 55, 3, 97, 19, {0.2f, 1, 0.4f, 0.5f});
    draw(sprite);
    // The back buffer has no alpha: it blends as one whatever was written.
    d.setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::InvDestAlpha);
    d.setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::DestAlpha);
    std::vector<Vertex> under;
    quad(under, 5, 44, 45, 58, {1, 1, 1, 0});
    draw(under);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);

    d.setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
    d.setScissorRect(QelGpuRect{70, 40, 93, 57});
    d.clear(kQelGpuClearTarget, 0xFFFF00FFu, 0, 0);
    d.setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);

    if (depthTested) {
      d.setRenderState(QelGpuRenderState::ZEnable, 1u);
      d.setRenderState(QelGpuRenderState::ZWriteEnable, 1u);
      std::vector<Vertex> front, behind;
      quad(front, 20, 4, 50, 26, {0, 0, 1, 1});
      for (Vertex& v : front) v.z = 0.25f;
      quad(behind, 30, 10, 60, 33, {1, 1, 1, 1});
      for (Vertex& v : behind) v.z = 0.75f;
      draw(front);
      draw(behind);
      d.setRenderState(QelGpuRenderState::ZEnable, 0u);
    }
  }

  // The window's own pixels, rows top first.
  QelGpuImage windowPixels() {
    QelGpuImage image;
    image.width = kW;
    image.height = kH;
    std::vector<std::uint32_t> rows(kW * kH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (std::uint32_t y = 0; y < kH; ++y)
      for (std::uint32_t x = 0; x < kW; ++x)
        image.pixels.push_back(rows[(kH - 1 - y) * kW + x] | 0xFF000000u);
    return image;
  }

  std::unique_ptr<GlWindow> mWindow;
  std::shared_ptr<QelGpuTexture> mTarget;
};

std::size_t firstDifference(const QelGpuImage& a, const QelGpuImage& b) {
  if (a.width != b.width || a.height != b.height) return 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i]) return i;
  return a.pixels.size();
}

TEST_F(WindowPass, DiscardingFramesDrawStraightIntoTheWindowWithTheSamePixels) {
  for (const bool depthTested : {false, true}) {
    SCOPED_TRACE(depthTested ? "with a depth-tested draw" : "without depth");
    make(true, false, QelGpuSwapEffect::Discard);
    drawFrame(depthTested);
    QelGpuImage memory = backBuffer();
    ASSERT_EQ(memory.pixels.size(), std::size_t{kW * kH});

    make(true, true, QelGpuSwapEffect::Discard);
    drawFrame(depthTested);
    const QelGpuImage before = backBuffer();
    EXPECT_EQ(firstDifference(before, memory), memory.pixels.size()) << "the back buffer differs";
    if (!depthTested) {
      // Before present the window already holds the frame: nothing is left to copy.
      const QelGpuImage window = windowPixels();
      EXPECT_EQ(firstDifference(window, memory), memory.pixels.size()) << "the window differs from the frame";
    }
    // Both windings were there to cull: one triangle shows, the other not.
    EXPECT_NE(at(memory, 20, 40), at(memory, 70, 40));

    mDevice->endScene();
    ASSERT_EQ(mDevice->present(), QelGpuResult::Ok);
    EXPECT_EQ(mWindow->pixelFrames, 0);
    // The picture left with the swap: the discarded back buffer reads black,
    // and a draw on part of it finds black around it.
    const QelGpuImage after = backBuffer();
    EXPECT_TRUE(std::all_of(after.pixels.begin(), after.pixels.end(), [](std::uint32_t p) { return p == kBlack; }));
    mDevice->beginScene();
    bindStandard(kW, kH, false);
    std::vector<Vertex> v;
    quad(v, 10, 10, 20, 20, {0, 1, 0, 1});
    draw(v);
    // The depth surface still holds the last frame's clear.
    mDevice->setRenderState(QelGpuRenderState::ZEnable, 1u);
    std::vector<Vertex> tested;
    quad(tested, 70, 40, 80, 50, {0, 0, 1, 1});
    for (Vertex& t : tested) t.z = 0.5f;
    draw(tested);
    mDevice->setRenderState(QelGpuRenderState::ZEnable, 0u);
    const QelGpuImage next = backBuffer();
    EXPECT_EQ(at(next, 15, 15), 0xFF00FF00u);
    EXPECT_EQ(at(next, 75, 45), 0xFF0000FFu);
    EXPECT_EQ(at(next, 5, 5), kBlack);
    EXPECT_EQ(at(next, 50, 30), kBlack);
  }
}

// The copy without its discard may take a software rasteriser's quick path
// for textured rectangles in the window, whose filter rounds in its own way.
TEST_F(WindowPass, TheWindowPassAgreesWithTheSoftwareDevice) {
  for (const bool plainCopy : {false, true}) {
    SCOPED_TRACE(plainCopy ? "the copy without its discard" : "the copy with its discard");
    make(false, false, QelGpuSwapEffect::Discard);
    drawFrame(false, plainCopy);
    const QelGpuImage software = backBuffer();
    make(true, true, QelGpuSwapEffect::Discard);
    drawFrame(false, plainCopy);
    const QelGpuImage opengl = backBuffer();
    ASSERT_EQ(opengl.pixels.size(), software.pixels.size());
    for (std::size_t i = 0; i < software.pixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8) {
        const int s = static_cast<int>((software.pixels[i] >> shift) & 0xFF);
        const int o = static_cast<int>((opengl.pixels[i] >> shift) & 0xFF);
        ASSERT_LE(std::abs(s - o), kQelGoldenChannelTolerance)
            << "pixel (" << i % kW << ", " << i / kW << "): software " << std::hex << software.pixels[i]
            << ", OpenGL " << opengl.pixels[i];
      }
  }
}

TEST_F(WindowPass, TheWindowHasNoDepthOrStencilBuffer) {
  // Depth-tested draws take the back buffer's texture, so the window's own
  // buffers would lie unused at the window's full size.
  make(true, true, QelGpuSwapEffect::Discard);
  drawFrame(true);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (const GLenum attachment : {GL_DEPTH, GL_STENCIL}) {
    GLint type = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    EXPECT_EQ(type, GL_NONE) << (attachment == GL_DEPTH ? "depth" : "stencil");
  }
}

TEST_F(WindowPass, CopyKeepsTheBackBufferAfterPresent) {
  make(true, true, QelGpuSwapEffect::Copy);
  drawFrame(false);
  const QelGpuImage before = backBuffer();
  mDevice->endScene();
  ASSERT_EQ(mDevice->present(), QelGpuResult::Ok);
  EXPECT_EQ(mWindow->pixelFrames, 0);
  const QelGpuImage after = backBuffer();
  EXPECT_EQ(firstDifference(after, before), before.pixels.size());
  EXPECT_NE(at(after, 50, 30), kBlack);
}

}  // namespace
}  // namespace gpu_test


namespace gpu_test {
namespace {

// The alpha test on both devices: each row draws eight pixels whose alpha
// lies on, under and over the reference 0x80 under one function, the rows
// one after another, so the OpenGL device changes its pixel program's test
// between draws; the last row turns the test off with the function Never.
class AlphaTestRows : public Fixture {
 public:
  void SetUp() override {}

  QelGpuImage render(bool opengl) {
    mAdapter.setBackendFactory(opengl ? &qelGpuMakeOpenGlBackend : nullptr);
    QelGpuPresentParams params;
    params.backBufferWidth = 8;
    params.backBufferHeight = 9;
    makeDeviceWith(params);
    if (!mDevice) return {};
    EXPECT_STREQ(mDevice->backendName(), opengl ? "opengl" : "software");
    bindStandard(8, 9, false);
    QelGpuDevice& d = *mDevice;
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    d.clear(kQelGpuClearTarget, 0xFF000000u, 0, 0);
    d.setRenderState(QelGpuRenderState::AlphaRef, 0x80u);
    for (std::uint32_t row = 0; row < 9; ++row) {
      d.setRenderState(QelGpuRenderState::AlphaTestEnable, row < 8 ? 1u : 0u);
      d.setRenderState(QelGpuRenderState::AlphaFunc, row < 8 ? row : 0u);
      std::vector<Vertex> pixels;
      for (int x = 0; x < 8; ++x)
        quad(pixels, static_cast<float>(x) - 0.5f, static_cast<float>(row) - 0.5f, static_cast<float>(x) + 0.5f,
             static_cast<float>(row) + 0.5f, {0.125f * static_cast<float>(x + 1), 1, 0.5f, kAlphas[x] / 255.0f});
      draw(pixels);
    }
    return backBuffer();
  }

  static constexpr float kAlphas[8] = {0x00, 0x7F, 0x80, 0x81, 0xFF, 0x01, 0x40, 0xC0};
};

TEST_F(AlphaTestRows, EachFunctionKeepsThePixelsItPassesOnBothDevices) {
  std::string why;
  // Rows by function, Never to Always, then the test off; x: the pixel is kept.
  const char* const kKept[9] = {"........", "xx...xx.", "..x.....", "xxx..xx.", "...xx..x",
                                "xx.xxxxx", "..xxx..x", "xxxxxxxx", "xxxxxxxx"};
  for (bool opengl : {false, true}) {
    if (opengl && !qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << ")";
    const QelGpuImage image = render(opengl);
    ASSERT_EQ(image.pixels.size(), 72u);
    for (std::uint32_t row = 0; row < 9; ++row) {
      std::string kept;
      for (std::uint32_t x = 0; x < 8; ++x) kept += (image.pixels[row * 8 + x] & 0xFFFFFFu) != 0 ? 'x' : '.';
      EXPECT_EQ(kept, kKept[row]) << (opengl ? "OpenGL" : "software") << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace gpu_test

namespace gpu_test {
namespace {

QelGpuProgram decoded(const std::vector<std::uint32_t>& tokens, bool pixel) {
  QelGpuProgram p;
  const char* reason = "";
  EXPECT_TRUE(qelGpuDecodeShader(tokens.data(), tokens.size() * 4, pixel, p, &reason)) << reason;
  return p;
}

// tex * `modulate` + v1 into r0; with `kill`, a discard of the pixel when
// r0 swizzled by `killSwizzle` is below `threshold`; then r0 out.
std::vector<std::uint32_t> spriteVariant(std::uint32_t modulate, float threshold, std::uint32_t killSwizzle,
                                         bool kill = true) {
  Asm a(true);
  a.def(0, -threshold, 0, 0, 0)
      .dclPs(T::kRegTexture, 0, 0x3)
      .dclPs(T::kRegInput, 0)
      .dclPs(T::kRegInput, 1)
      .dclSampler(0)
      .op(T::kOpTex, {dst(T::kRegTemp, 0), src(T::kRegTexture, 0), src(T::kRegSampler, 0)})
      .op(T::kOpMad, {dst(T::kRegTemp, 0), src(T::kRegTemp, 0), modulate, src(T::kRegInput, 1)});
  if (kill)
    a.op(T::kOpAdd, {dst(T::kRegTemp, 1), src(T::kRegTemp, 0, killSwizzle), src(T::kRegConst, 0, T::swizzleReplicate(0))})
        .op(T::kOpTexKill, {dst(T::kRegTemp, 1)});
  return a.op(T::kOpMov, {dst(T::kRegColorOut, 0), src(T::kRegTemp, 0)}).finish();
}

TEST(PixelFacts, PlainSamplesAndKeptAlphaAreProvedOnlyWhereTheCodeShowsThem) {
  const std::uint32_t alpha = T::swizzleReplicate(3), red = T::swizzleReplicate(0);
  struct Row {
    const char* name;
    std::vector<std::uint32_t> tokens;
    bool plain, keepsAlpha;
  } rows[] = {
      {"the sprite program", spritePixelShaderTokens(), true, true},
      {"colours only", colorPixelShaderTokens(), false, false},
      {"no discard", spriteVariant(src(T::kRegInput, 0), 0, alpha, false), true, false},
      {"a discard that can fire on a sample", spriteVariant(src(T::kRegInput, 0), 0.5f, alpha), false, true},
      {"a discard on red", spriteVariant(src(T::kRegInput, 0), 1.0f / 256.0f, red), false, false},
      {"a discard at zero keeps alpha 0", spriteVariant(src(T::kRegInput, 0), 0, alpha), true, false},
      {"modulated by a constant", spriteVariant(src(T::kRegConst, 3), 1.0f / 256.0f, alpha), false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QelGpuPixelFacts f = qelGpuPixelFacts(decoded(row.tokens, true));
    EXPECT_EQ(f.plainSampler >= 0, row.plain);
    if (row.plain) EXPECT_EQ(f.plainCoord, 0);
    EXPECT_EQ(f.keepsAlpha, row.keepsAlpha);
  }
  int colour0 = 0, colour1 = 0;
  qelGpuVertexColourInputs(decoded(vertexShaderTokens(), false), colour0, colour1);
  EXPECT_EQ(colour0, 2);
  EXPECT_EQ(colour1, 3);
  const auto swapped = Asm(false)
                           .dclInput(T::kUsagePosition, 0, 0)
                           .dclInput(T::kUsageColor, 0, 2)
                           .op(T::kOpMov, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0)})
                           .op(T::kOpMov, {dst(T::kRegAttrOut, 0), src(T::kRegInput, 2, T::swizzleReplicate(0))})
                           .finish();
  qelGpuVertexColourInputs(decoded(swapped, false), colour0, colour1);
  EXPECT_EQ(colour0, -1);
  EXPECT_EQ(colour1, -1);
}

// A scene target copied over the back buffer with the sprite program and
// the alpha test Greater 0, as the game's last step does. The copy drops its
// discard only while the device can tell that no texel of the target holds
// alpha 0; a draw that may store 0 ends that, and the texels it left at 0
// must still let the back buffer show through.
class SceneCopy : public Fixture {
 public:
  void SetUp() override {}

  QelGpuImage render(bool opengl, bool storesZero) {
    constexpr std::uint32_t kSide = 8;
    mAdapter.setBackendFactory(opengl ? &qelGpuMakeOpenGlBackend : nullptr);
    QelGpuPresentParams params;
    params.backBufferWidth = kSide;
    params.backBufferHeight = kSide;
    makeDeviceWith(params);
    if (!mDevice) return {};
    EXPECT_STREQ(mDevice->backendName(), opengl ? "opengl" : "software");
    QelGpuDevice& d = *mDevice;
    std::shared_ptr<QelGpuTexture> scene;
    std::shared_ptr<QelGpuSurface> sceneSurface, back;
    EXPECT_EQ(d.createTexture(kSide, kSide, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default,
                              scene),
              QelGpuResult::Ok);
    scene->getSurfaceLevel(0, sceneSurface);
    d.getBackBuffer(0, back);

    d.setRenderTarget(0, sceneSurface);
    bindStandard(kSide, kSide, false);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    d.clear(kQelGpuClearTarget, 0xFF203040u, 0, 0);
    // The left half: alpha 0 stored, or (the test keeping alpha 1 and over)
    // not drawn at all.
    keepAlphaAboveOne(d, !storesZero);
    std::vector<Vertex> left;
    quad(left, -0.5f, -0.5f, kSide / 2 - 0.5f, kSide - 0.5f, {0.5f, 0.25f, 1, 0});
    draw(left);

    d.setRenderTarget(0, back);
    bindStandard(kSide, kSide, true);
    d.clear(kQelGpuClearTarget, 0xFF0000FFu, 0, 0);
    d.setRenderState(QelGpuRenderState::AlphaRef, 0u);
    d.setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
    d.setTexture(0, scene);
    for (auto s : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter})
      d.setSamplerState(0, s, QelGpuFilter::Point);
    std::vector<Vertex> copy;
    quad(copy, -0.5f, -0.5f, kSide - 0.5f, kSide - 0.5f, {1, 1, 1, 1});
    draw(copy);
    d.setTexture(0, nullptr);
    return backBuffer();
  }
};

TEST_F(SceneCopy, TheCopyKeepsItsDiscardOnceADrawMayStoreAlphaZero) {
  std::string why;
  if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << ")";
  for (const bool storesZero : {true, false}) {
    SCOPED_TRACE(storesZero ? "a draw stored alpha 0" : "no texel holds alpha 0");
    const QelGpuImage software = render(false, storesZero);
    const QelGpuImage opengl = render(true, storesZero);
    ASSERT_EQ(opengl.pixels.size(), 64u);
    // Where alpha 0 was stored the back buffer's blue shows; the rest is the scene's clear.
    EXPECT_EQ(at(opengl, 1, 3), storesZero ? 0xFF0000FFu : 0xFF203040u);
    EXPECT_EQ(at(opengl, 6, 3), 0xFF203040u);
    EXPECT_EQ(opengl.pixels, software.pixels);
  }
}

}  // namespace
}  // namespace gpu_test

namespace gpu_test {
namespace {

// One vertex buffer of three quads, filled a lock at a time as a frame's
// stream buffer is: each draw must read what the buffer holds, whether its
// bytes came with the last lock, an earlier one, or the one that made it.
class StreamBuffer : public Fixture {
 public:
  void SetUp() override {}

  static constexpr std::uint32_t kSlot = 6;  // vertices per quad

  QelGpuImage render(bool opengl) {
    mAdapter.setBackendFactory(opengl ? &qelGpuMakeOpenGlBackend : nullptr);
    QelGpuPresentParams params;
    params.backBufferWidth = 12;
    params.backBufferHeight = 4;
    makeDeviceWith(params);
    if (!mDevice) return {};
    EXPECT_STREQ(mDevice->backendName(), opengl ? "opengl" : "software");
    QelGpuDevice& d = *mDevice;
    bindStandard(12, 4, false);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    std::shared_ptr<QelGpuVertexBuffer> vb;
    EXPECT_EQ(d.createVertexBuffer(3 * kSlot * sizeof(Vertex), 0, QelGpuPool::Default, vb), QelGpuResult::Ok);
    d.setStreamSource(0, vb, 0, sizeof(Vertex));
    // Writes the quads of the given slots (column slot * 4, 4 pixels wide) in one lock.
    auto write = [&](std::uint32_t first, std::initializer_list<std::initializer_list<float>> colours) {
      std::vector<Vertex> v;
      std::uint32_t slot = first;
      for (const auto& c : colours) {
        const float x = static_cast<float>(slot++ * 4);
        quad(v, x - 0.5f, -0.5f, x + 3.5f, 3.5f, c);
      }
      void* p = nullptr;
      ASSERT_EQ(vb->lock(first * kSlot * sizeof(Vertex), static_cast<std::uint32_t>(v.size() * sizeof(Vertex)), p, 0),
                QelGpuResult::Ok);
      std::memcpy(p, v.data(), v.size() * sizeof(Vertex));
      vb->unlock();
    };
    auto drawSlot = [&](std::uint32_t slot) {
      EXPECT_EQ(d.drawPrimitive(QelGpuPrimitive::TriangleList, slot * kSlot, 2), QelGpuResult::Ok);
    };

    d.beginScene();
    d.clear(kQelGpuClearTarget, 0xFF000000u, 0, 0);
    write(0, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});  // red, green, blue
    drawSlot(0);
    write(1, {{1, 1, 0, 1}});  // yellow over green
    drawSlot(1);
    drawSlot(2);  // blue, written before the last lock and never since
    d.endScene();
    d.present();
    const QelGpuImage first = backBuffer();

    // Two locks apart before the next draws; the slot between them is not rewritten.
    d.beginScene();
    d.clear(kQelGpuClearTarget, 0xFF000000u, 0, 0);
    write(0, {{0, 1, 1, 1}});  // cyan
    write(2, {{1, 0, 1, 1}});  // magenta
    for (std::uint32_t slot : {2u, 1u, 0u}) drawSlot(slot);
    d.endScene();
    const QelGpuImage second = backBuffer();
    QelGpuImage both = first;
    both.pixels.insert(both.pixels.end(), second.pixels.begin(), second.pixels.end());
    return both;
  }
};

TEST_F(StreamBuffer, EachDrawReadsTheBytesLockedBeforeItWhicheverLockWroteThem) {
  std::string why;
  if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context (" << why << ")";
  const QelGpuImage software = render(false), opengl = render(true);
  ASSERT_EQ(opengl.pixels.size(), 2u * 48u);
  const std::uint32_t want[2][3] = {{0xFFFF0000u, 0xFFFFFF00u, 0xFF0000FFu}, {0xFF00FFFFu, 0xFFFFFF00u, 0xFFFF00FFu}};
  for (std::uint32_t frame = 0; frame < 2; ++frame)
    for (std::uint32_t slot = 0; slot < 3; ++slot)
      EXPECT_EQ(opengl.pixels[frame * 48 + 12 + slot * 4 + 1], want[frame][slot])
          << "frame " << frame << " slot " << slot;
  EXPECT_EQ(opengl.pixels, software.pixels);
}

}  // namespace
}  // namespace gpu_test
