// Runs compiled shaders on the software device: a sprite pair draws a
// textured quad with modulate and add colours and discards clear texels, and
// tables of expressions check what the generated code computes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "port/gpu/QelGpuDevice.h"
#include "port/shader/QelShaderCompiler.h"
#ifdef QEL_HAVE_GLSL_TRANSLATION
#include "port/gpu/testing/QelGpuTestDevice.h"
#else
inline const std::string& qelTestOpenGlMissing() {
  static const std::string none;
  return none;
}
// Does nothing here, so the tests can call it the same way in both build variants.
inline void qelTestSetUpAdapter(QelGpuAdapter&) {}
#endif

namespace {

// The position is a row vector multiplied from the left, so each output component is its dot
// product with one matrix column. The test loads an identity matrix, which reads the same by rows
// and by columns. The register layout is therefore checked further down, by the vertex matrix
// test.
const char kVs[] = R"(
float4x4 view_proj_mat : register(c0);
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };
VSOut main(float3 pos : POSITION, float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) {
  VSOut o;
  o.pos = mul(float4(pos, 1.0), view_proj_mat);
  o.uv = uv;
  o.mod = mod;
  o.add = add;
  return o;
}
)";

// clip drops the pixel when its argument is negative. With alpha 0 that is -1/256, so the pixel
// goes. The smallest non-zero 8-bit alpha, 1/255, is larger than 1/256 and stays.
const char kPs[] = R"(
sampler2D texSampler : register(s0);
float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR0 {
  float4 c = tex2D(texSampler, uv) * mod + add;
  clip(c.a - 1.0 / 256.0);
  return c;
}
)";

// Copied byte for byte into the vertex buffers, so the field order and sizes must agree with the
// element tables below: offsets 0, 12, 20 and 36, and a stride of 52 bytes. A change here has to
// be made in both tables.
struct Vertex {
  float x, y, z;
  float u, v;
  float mod[4];
  float add[4];
};

// Takes one 8-bit channel out of an ARGB pixel: shift 16 is red, 8 green, 0 blue. For 0xFF102030,
// shift 16 gives 0x10.
int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

TEST(QelShaderOnGpu, SpritePairDrawsModulatedTextureAndDiscardsClearTexels) {
  if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
  QelGpuAdapter adapter;
  qelTestSetUpAdapter(adapter);
  QelGpuPresentParams params;
  params.backBufferWidth = 4;
  params.backBufferHeight = 4;
  std::unique_ptr<QelGpuDevice> dev;
  ASSERT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, dev), QelGpuResult::Ok);

  const QelShaderCompileResult vsCode = qelCompileShader(kVs, "vs_2_0");
  const QelShaderCompileResult psCode = qelCompileShader(kPs, "ps_2_0");
  ASSERT_FALSE(vsCode.failed) << vsCode.message;
  ASSERT_FALSE(psCode.failed) << psCode.message;
  const std::vector<std::uint8_t> vsBytes = vsCode.bytes();
  const std::vector<std::uint8_t> psBytes = psCode.bytes();
  std::shared_ptr<QelGpuShader> vs;
  std::shared_ptr<QelGpuShader> ps;
  ASSERT_EQ(dev->createVertexShader(vsBytes.data(), vsBytes.size(), vs), QelGpuResult::Ok);
  ASSERT_EQ(dev->createPixelShader(psBytes.data(), psBytes.size(), ps), QelGpuResult::Ok);

  // The second number is the byte offset in Vertex and the last one the usage index. Index 0 and 1
  // tell the two Color elements apart and tie them to COLOR0 and COLOR1 of the shader.
  const QelGpuVertexElement elements[] = {
      {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
      {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
      {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
      {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
  };
  std::shared_ptr<QelGpuVertexDecl> decl;
  ASSERT_EQ(dev->createVertexDeclaration(elements, 4, decl), QelGpuResult::Ok);

  // A full-screen quad; uv (0, 0) at the top left.
  const float mod[4] = {1.0f, 0.5f, 1.0f, 1.0f};
  // Alpha gets factor 1 and offset 0, so the texel's own alpha alone decides what clip discards.
  const float add[4] = {0.0f, 0.25f, 0.0f, 0.0f};
  // Six corners for two separate triangles, each as x, y, u, v. Clip space has y upwards while v
  // runs downwards, so y = 1 goes with v = 0.
  const float corners[6][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
  Vertex verts[6];
  for (int i = 0; i < 6; ++i) {
    // The two colour arrays start as zeros and are filled by memcpy, because an array member can't
    // be initialised from another array.
    verts[i] = {corners[i][0], corners[i][1], 0.5f, corners[i][2], corners[i][3], {}, {}};
    std::memcpy(verts[i].mod, mod, sizeof mod);
    std::memcpy(verts[i].add, add, sizeof add);
  }
  std::shared_ptr<QelGpuVertexBuffer> vb;
  ASSERT_EQ(dev->createVertexBuffer(sizeof verts, 0, QelGpuPool::Managed, vb), QelGpuResult::Ok);
  void* data = nullptr;
  ASSERT_EQ(vb->lock(0, 0, data, 0), QelGpuResult::Ok);
  std::memcpy(data, verts, sizeof verts);
  vb->unlock();

  // Texels: opaque red, clear white / opaque blue, half-alpha green.
  const std::uint32_t texels[4] = {0xFFFF0000u, 0x00FFFFFFu, 0xFF0000FFu, 0x8000FF00u};
  std::shared_ptr<QelGpuTexture> tex;
  ASSERT_EQ(dev->createTexture(2, 2, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, tex), QelGpuResult::Ok);
  QelGpuLockedRect locked;
  ASSERT_EQ(tex->lockRect(0, locked, nullptr, 0), QelGpuResult::Ok);
  // Rows are copied one by one because the locked rows lie pitch bytes apart, which may be more
  // than the 8 bytes of two texels.
  for (int row = 0; row < 2; ++row)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + row * locked.pitch, texels + 2 * row, 8);
  tex->unlockRect(0);

  // With the identity in c0 to c3 the corner positions reach clip space unchanged.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(dev->setVertexDeclaration(decl), QelGpuResult::Ok);
  ASSERT_EQ(dev->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  ASSERT_EQ(dev->setVertexShader(vs), QelGpuResult::Ok);
  ASSERT_EQ(dev->setPixelShader(ps), QelGpuResult::Ok);
  ASSERT_EQ(dev->setVertexShaderConstantF(0, identity, 4), QelGpuResult::Ok);
  ASSERT_EQ(dev->setTexture(0, tex), QelGpuResult::Ok);
  // Point filtering takes one texel per pixel instead of blending neighbours, and clamping keeps a
  // coordinate at the edge from wrapping to the opposite side.
  dev->setSamplerState(0, QelGpuSamplerState::MinFilter, QelGpuFilter::Point);
  dev->setSamplerState(0, QelGpuSamplerState::MagFilter, QelGpuFilter::Point);
  dev->setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
  dev->setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
  // Without culling the result doesn't depend on the winding of the two triangles.
  dev->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  ASSERT_EQ(dev->beginScene(), QelGpuResult::Ok);
  // Red, green and blue of the clear colour all differ, so a discarded pixel can be recognised and
  // swapped channels would show.
  ASSERT_EQ(dev->clear(kQelGpuClearTarget, 0xFF102030u, 1.0f, 0), QelGpuResult::Ok);
  ASSERT_EQ(dev->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2), QelGpuResult::Ok);
  ASSERT_EQ(dev->endScene(), QelGpuResult::Ok);
  QelGpuImage img;
  ASSERT_EQ(dev->capture(nullptr, img), QelGpuResult::Ok);
  ASSERT_EQ(img.width, 4u);
  ASSERT_EQ(img.height, 4u);

  // texel x mod + add, per quadrant; the clear texel leaves the clear colour.
  struct Expect {
    int x, y;
    int r, g, b;
  };
  // The four corner pixels stand for the four texels. Green is 0.25 x 255 = 63.75, so 64, where
  // the texel has no green, and 0.75 x 255 = 191.25, so 191, for the green texel. The half alpha
  // of that texel leaves its colour unscaled.
  const Expect expect[] = {
      {0, 0, 255, 64, 0},    // red: (1, 0, 0) x mod + (0, .25, 0)
      {3, 0, 0x10, 0x20, 0x30},  // discarded
      {0, 3, 0, 64, 255},    // blue
      {3, 3, 0, 191, 0},     // green: 1 x .5 + .25
  };
  for (const Expect& e : expect) {
    // Pixels are stored row by row, four to a row, so (3, 0) is index 3 and (0, 3) is index 12.
    const std::uint32_t p = img.pixels[static_cast<size_t>(e.y) * 4 + static_cast<size_t>(e.x)];
    // One step of 255 is allowed for rounding in the shader and in the conversion to 8 bits.
    EXPECT_LE(std::abs(channel(p, 16) - e.r), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
    EXPECT_LE(std::abs(channel(p, 8) - e.g), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
    EXPECT_LE(std::abs(channel(p, 0) - e.b), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
  }
}

// Inputs of the expression tables: two colours that are the same at every
// vertex, and eight constant registers.
const float kA[4] = {0.2f, 0.4f, 0.6f, 0.8f};
const float kB[4] = {0.9f, 0.1f, 0.5f, 0.3f};
// Each row is one register, c0 to c7. The block in c0 to c3 isn't symmetric, so reading it by rows
// instead of columns changes the result. The entries are small enough that the matrix products of
// the vertex test stay between 0 and 1 and no clamping hides an error.
const float kR[8][4] = {{0.10f, 0.05f, 0.20f, 0.15f}, {0.02f, 0.25f, 0.07f, 0.11f}, {0.13f, 0.09f, 0.01f, 0.22f},
                        {0.04f, 0.17f, 0.12f, 0.06f}, {0.21f, 0.03f, 0.16f, 0.08f}, {0.14f, 0.19f, 0.05f, 0.24f},
                        {0.09f, 0.12f, 0.23f, 0.02f}, {0.18f, 0.07f, 0.10f, 0.20f}};

using Expected = std::function<void(float out[4])>;

// Draws a full-screen quad and returns the colour of one pixel as floats.
bool drawColour(const std::string& vsText, const std::string& psText, float out[4], std::string& why) {
  // Every call builds its own device, so no state passes from one table entry to the next. The
  // function reports failure by returning false, and why is filled just for compile errors and
  // refused byte code. When the device can't be made or the capture fails, why keeps what the
  // caller put in.
  QelGpuAdapter adapter;
  qelTestSetUpAdapter(adapter);
  QelGpuPresentParams params;
  params.backBufferWidth = 2;
  params.backBufferHeight = 2;
  std::unique_ptr<QelGpuDevice> dev;
  if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, dev) != QelGpuResult::Ok) return false;
  const QelShaderCompileResult vsCode = qelCompileShader(vsText, "vs_2_0");
  const QelShaderCompileResult psCode = qelCompileShader(psText, "ps_2_0");
  if (vsCode.failed || psCode.failed) {
    // Either shader may have failed, so both messages are joined.
    why = vsCode.message + psCode.message;
    return false;
  }
  const std::vector<std::uint8_t> vsBytes = vsCode.bytes();
  const std::vector<std::uint8_t> psBytes = psCode.bytes();
  std::shared_ptr<QelGpuShader> vs;
  std::shared_ptr<QelGpuShader> ps;
  if (dev->createVertexShader(vsBytes.data(), vsBytes.size(), vs) != QelGpuResult::Ok ||
      dev->createPixelShader(psBytes.data(), psBytes.size(), ps) != QelGpuResult::Ok) {
    // The disassembly of both shaders goes into the message, since the result code doesn't tell
    // which instructions were refused.
    why = "device refused the byte code:\n" + qelDisassembleShader(vsCode.tokens.data(), vsCode.tokens.size()) +
          qelDisassembleShader(psCode.tokens.data(), psCode.tokens.size());
    return false;
  }
  const QelGpuVertexElement elements[] = {
      {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
      {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
      {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
      {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
  };
  std::shared_ptr<QelGpuVertexDecl> decl;
  dev->createVertexDeclaration(elements, 4, decl);
  const float corners[6][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}};
  Vertex verts[6];
  for (int i = 0; i < 6; ++i) {
    // The texture coordinates stay 0; the shaders of the expression tables don't read them.
    verts[i] = {corners[i][0], corners[i][1], 0.5f, 0, 0, {}, {}};
    // kA travels as COLOR0 and kB as COLOR1. Both are equal at all six vertices, so interpolation
    // across the triangles leaves them as they are.
    std::memcpy(verts[i].mod, kA, sizeof kA);
    std::memcpy(verts[i].add, kB, sizeof kB);
  }
  std::shared_ptr<QelGpuVertexBuffer> vb;
  dev->createVertexBuffer(sizeof verts, 0, QelGpuPool::Managed, vb);
  void* data = nullptr;
  vb->lock(0, 0, data, 0);
  std::memcpy(data, verts, sizeof verts);
  vb->unlock();
  dev->setVertexDeclaration(decl);
  dev->setStreamSource(0, vb, 0, sizeof(Vertex));
  dev->setVertexShader(vs);
  dev->setPixelShader(ps);
  // The rows of kR lie one after another in memory, so a pointer to the first float covers all
  // eight registers.
  dev->setVertexShaderConstantF(0, &kR[0][0], 8);
  dev->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  dev->beginScene();
  dev->clear(kQelGpuClearTarget, 0xFF000000u, 1.0f, 0);
  dev->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2);
  dev->endScene();
  QelGpuImage img;
  // A 2 x 2 back buffer must give exactly four pixels; the check also guards the index 3 used
  // next.
  if (dev->capture(nullptr, img) != QelGpuResult::Ok || img.pixels.size() != 4) return false;
  // The bottom right pixel. Any other would do, because the whole quad has one colour.
  const std::uint32_t p = img.pixels[3];
  // The result comes back in steps of 1/255, which is why callers compare with a tolerance.
  out[0] = static_cast<float>(channel(p, 16)) / 255.0f;
  out[1] = static_cast<float>(channel(p, 8)) / 255.0f;
  out[2] = static_cast<float>(channel(p, 0)) / 255.0f;
  out[3] = 1.0f;  // the back buffer keeps no alpha
  return true;
}

// Hands both colours on unchanged and takes the position as clip space already, so in the pixel
// table only the pixel shader computes anything.
const char kPassVs[] = R"(
struct VSOut { float4 pos : POSITION; float4 a : COLOR0; float4 b : COLOR1; };
VSOut main(float3 pos : POSITION, float4 a : COLOR0, float4 b : COLOR1) {
  VSOut o;
  o.pos = float4(pos, 1);
  o.a = a;
  o.b = b;
  return o;
}
)";

// Counterpart for the vertex table: shows the colour the vertex shader computed without altering
// it.
const char kPassPs[] = "float4 main(float4 c : COLOR0) : COLOR0 { return c; }";

// Compares red, green and blue only, as drawColour sets alpha to a fixed 1. The wanted value is
// clamped first because the back buffer holds 0 to 1, so a table entry may state the plain
// formula: a * 3 - 1 gives -0.4 for a.x = 0.2 and is compared as 0. The tolerance is one and a
// half 8-bit steps.
void expectColour(const char* what, const float got[4], const float want[4]) {
  for (int k = 0; k < 3; ++k) {
    const float w = std::fmin(std::fmax(want[k], 0.0f), 1.0f);
    EXPECT_NEAR(got[k], w, 1.5f / 255.0f) << what << " component " << k;
  }
}

// Takes pointers so that an offset can stand for a swizzle: dot(a, b + 2, 2) is a.xy with b.zw,
// here 0.2 x 0.5 + 0.4 x 0.3 = 0.22.
float dot(const float* x, const float* y, int n) {
  float s = 0;
  for (int k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

// One shader body, which may use the inputs a and b, together with the same calculation in C++.
struct PixelCase {
  const char* body;
  Expected expected;
};

TEST(QelShaderOnGpu, PixelExpressionsComputeWhatTheyMean) {
  if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
  const float* a = kA;
  const float* b = kB;
  // Swizzled writes need care when adding entries. r.zx = a.yw puts a.y into z and a.w into x, so
  // the wanted red is a[3] = 0.8 and blue a[1] = 0.4. In the last entry red is (2 x 0.2 - 0.1) x
  // 0.5 = 0.15, while green comes to -0.05 and is compared as 0.
  const PixelCase cases[] = {
      {"return lerp(a, b, 0.25);", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = a[k] + 0.25f * (b[k] - a[k]); }},
      {"return lerp(a, b, a.x);", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = a[k] + a[0] * (b[k] - a[k]); }},
      {"return saturate(a * 3 - 1);", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = a[k] * 3 - 1; }},
      {"return float4(dot(a.xyz, b.xyz), min(a, b).yzw);",
       [=](float o[4]) { o[0] = dot(a, b, 3); for (int k = 1; k < 4; ++k) o[k] = std::fmin(a[k], b[k]); }},
      {"return max(a, b) / 2;", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = std::fmax(a[k], b[k]) / 2; }},
      {"return a / (b + 1);", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = a[k] / (b[k] + 1); }},
      {"return a.wzyx * b.x - dot(a.xy, b.zw) * 0.5;",
       [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = a[3 - k] * b[0] - dot(a, b + 2, 2) * 0.5f; }},
      {"return float4(mul(a.xy, b.xy), mul(0.5, a.yzw));",
       [=](float o[4]) { o[0] = dot(a, b, 2); for (int k = 1; k < 4; ++k) o[k] = 0.5f * a[k]; }},
      {"float4 r; r.zx = a.yw; r.yw = -b.xz + 1; return r;",
       [=](float o[4]) { o[0] = a[3]; o[1] = 1 - b[0]; o[2] = a[1]; o[3] = 1 - b[2]; }},
      {"float4 r = a; r *= 2; r.xy -= b.yx; return r * 0.5;",
       [=](float o[4]) { o[0] = (2 * a[0] - b[1]) * 0.5f; o[1] = (2 * a[1] - b[0]) * 0.5f; o[2] = a[2]; o[3] = a[3]; }},
  };
  for (const PixelCase& c : cases) {
    const std::string ps =
        std::string("float4 main(float4 a : COLOR0, float4 b : COLOR1) : COLOR0 {\n") + c.body + "\n}\n";
    float got[4];
    std::string why;
    // A failed draw ends the test, since got may be unset then. A wrong colour is reported and the
    // next entry still runs.
    ASSERT_TRUE(drawColour(kPassVs, ps, got, why)) << c.body << "\n" << why;
    float want[4];
    c.expected(want);
    expectColour(c.body, got, want);
  }
}

// uniforms declares what the shader reads from kR, and colour is an expression of type float4 that
// is pasted into the shader.
struct VertexCase {
  const char* uniforms;
  const char* colour;
  Expected expected;
};

TEST(QelShaderOnGpu, VertexMatrixProductsReadColumnsFromRegisters) {
  if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
  const float* a = kA;
  const float* b = kB;
  // Matrices are packed by columns: column j of a matrix at cN is register N + j.
  const VertexCase cases[] = {
      {"float4x4 M : register(c0);", "mul(a, M)", [=](float o[4]) { for (int j = 0; j < 4; ++j) o[j] = dot(a, kR[j], 4); }},
      {"float4x4 M : register(c0);", "mul(M, a)",
       [=](float o[4]) { for (int i = 0; i < 4; ++i) { o[i] = 0; for (int j = 0; j < 4; ++j) o[i] += kR[j][i] * a[j]; } }},
      {"float3x3 N : register(c4);", "float4(mul(a.xyz, N), 1)",
       [=](float o[4]) { for (int j = 0; j < 3; ++j) o[j] = dot(a, kR[4 + j], 3); o[3] = 1; }},
      {"float4x3 P : register(c4);", "float4(mul(a, P), 1)",
       [=](float o[4]) { for (int j = 0; j < 3; ++j) o[j] = dot(a, kR[4 + j], 4); o[3] = 1; }},
      {"float3x4 Q : register(c4);", "mul(a.xyz, Q)", [=](float o[4]) { for (int j = 0; j < 4; ++j) o[j] = dot(a, kR[4 + j], 3); }},
      {"float2x2 D : register(c4);", "float4(mul(a.xy, D), mul(D, a.zw))",
       [=](float o[4]) {
         // Row vector times D: for j = 0 this is 0.2 x 0.21 + 0.4 x 0.03 = 0.054.
         for (int j = 0; j < 2; ++j) o[j] = a[0] * kR[4 + j][0] + a[1] * kR[4 + j][1];
         // D times column vector, from the same two registers: for i = 0 this is 0.21 x 0.6 + 0.14
         // x 0.8 = 0.238.
         for (int i = 0; i < 2; ++i) o[2 + i] = kR[4][i] * a[2] + kR[5][i] * a[3];
       }},
      {"float4 v : register(c2);", "v * a + b.x", [=](float o[4]) { for (int k = 0; k < 4; ++k) o[k] = kR[2][k] * a[k] + b[0]; }},
  };
  for (const VertexCase& c : cases) {
    // The expression is evaluated per vertex from values equal at every vertex, so the
    // interpolated colour is the computed one.
    const std::string vs = std::string(c.uniforms) +
                           "\nvoid main(float3 pos : POSITION, float4 a : COLOR0, float4 b : COLOR1,\n"
                           "          out float4 oPos : POSITION, out float4 oC : COLOR0) {\n"
                           "  oPos = float4(pos, 1);\n  oC = " +
                           c.colour + ";\n}\n";
    float got[4];
    std::string why;
    ASSERT_TRUE(drawColour(vs, kPassPs, got, why)) << c.colour << "\n" << why;
    float want[4];
    c.expected(want);
    expectColour(c.colour, got, want);
  }
}

}  // namespace
