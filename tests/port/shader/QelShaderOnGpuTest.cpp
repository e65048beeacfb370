// Runs compiled shaders on the software device: a sprite pair draws a
// textured quad with modulate and add colours and discards clear texels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "port/gpu/QelGpuDevice.h"
#include "port/shader/QelShaderCompiler.h"

namespace {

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

const char kPs[] = R"(
sampler2D texSampler : register(s0);
float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR0 {
  float4 c = tex2D(texSampler, uv) * mod + add;
  clip(c.a - 1.0 / 256.0);
  return c;
}
)";

struct Vertex {
  float x, y, z;
  float u, v;
  float mod[4];
  float add[4];
};

int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

TEST(QelShaderOnGpu, SpritePairDrawsModulatedTextureAndDiscardsClearTexels) {
  QelGpuAdapter adapter;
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
  const float add[4] = {0.0f, 0.25f, 0.0f, 0.0f};
  const float corners[6][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
  Vertex verts[6];
  for (int i = 0; i < 6; ++i) {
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
  for (int row = 0; row < 2; ++row)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + row * locked.pitch, texels + 2 * row, 8);
  tex->unlockRect(0);

  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(dev->setVertexDeclaration(decl), QelGpuResult::Ok);
  ASSERT_EQ(dev->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  ASSERT_EQ(dev->setVertexShader(vs), QelGpuResult::Ok);
  ASSERT_EQ(dev->setPixelShader(ps), QelGpuResult::Ok);
  ASSERT_EQ(dev->setVertexShaderConstantF(0, identity, 4), QelGpuResult::Ok);
  ASSERT_EQ(dev->setTexture(0, tex), QelGpuResult::Ok);
  dev->setSamplerState(0, QelGpuSamplerState::MinFilter, QelGpuFilter::Point);
  dev->setSamplerState(0, QelGpuSamplerState::MagFilter, QelGpuFilter::Point);
  dev->setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
  dev->setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
  dev->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  ASSERT_EQ(dev->beginScene(), QelGpuResult::Ok);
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
  const Expect expect[] = {
      {0, 0, 255, 64, 0},    // red: (1, 0, 0) x mod + (0, .25, 0)
      {3, 0, 0x10, 0x20, 0x30},  // discarded
      {0, 3, 0, 64, 255},    // blue
      {3, 3, 0, 191, 0},     // green: 1 x .5 + .25
  };
  for (const Expect& e : expect) {
    const std::uint32_t p = img.pixels[static_cast<size_t>(e.y) * 4 + static_cast<size_t>(e.x)];
    EXPECT_LE(std::abs(channel(p, 16) - e.r), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
    EXPECT_LE(std::abs(channel(p, 8) - e.g), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
    EXPECT_LE(std::abs(channel(p, 0) - e.b), 1) << "pixel " << e.x << "," << e.y << " = " << std::hex << p;
  }
}

}  // namespace
