// Sprite throughput of the software device: 1,000 alpha-blended, alpha-tested
// 32 x 32 quads into a 416 x 240 render target with the sprite shader pair
// (position by the view-projection registers, texture x modulate + add,
// pixels below 1/256 alpha discarded). Items are shaded, blended pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "port/gpu/QelGpuDevice.h"
#include "port/shader/QelShaderCompiler.h"

namespace {

const char* kSpriteVs =
    "float4x4 view_proj_mat : register(c0);\n"
    "struct VS_IN { float3 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
    "struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
    "VS_OUT main(VS_IN i) {\n"
    "  VS_OUT o;\n"
    "  o.pos = mul(float4(i.pos, 1.0), view_proj_mat);\n"
    "  o.uv = i.uv; o.mod = i.mod; o.add = i.add;\n"
    "  return o;\n"
    "}\n";

const char* kSpritePs =
    "sampler2D texSampler : register(s0);\n"
    "float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR0 {\n"
    "  float4 c = tex2D(texSampler, uv) * mod + add;\n"
    "  clip(c.a - 1.0 / 256.0);\n"
    "  return c;\n"
    "}\n";

struct Vertex {
  float x, y, z, u, v;
  float mod[4];
  float add[4];
};

constexpr std::uint32_t kWidth = 416, kHeight = 240, kQuads = 1000, kSide = 32;

struct Scene {
  QelGpuAdapter adapter;
  std::unique_ptr<QelGpuDevice> device;
  std::shared_ptr<QelGpuTexture> target, sprite;
  std::shared_ptr<QelGpuSurface> surface;
  std::shared_ptr<QelGpuVertexBuffer> vb;
  std::shared_ptr<QelGpuVertexDecl> decl;
  std::shared_ptr<QelGpuShader> vs, ps;
  bool ok = false;

  Scene() {
    QelGpuPresentParams params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok) return;
    QelGpuDevice& d = *device;
    d.createTexture(kWidth, kHeight, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, target);
    target->getSurfaceLevel(0, surface);
    d.setRenderTarget(0, surface);
    // A round sprite with a soft edge, so alpha test and blending both work.
    d.createTexture(kSide, kSide, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, sprite);
    QelGpuLockedRect locked;
    sprite->lockRect(0, locked, nullptr, 0);
    for (std::uint32_t y = 0; y < kSide; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
      for (std::uint32_t x = 0; x < kSide; ++x) {
        const int dx = static_cast<int>(x) - 16, dy = static_cast<int>(y) - 16;
        const int r2 = dx * dx + dy * dy;
        const std::uint32_t a = r2 >= 256 ? 0u : static_cast<std::uint32_t>(255 - r2);
        row[x] = (a << 24) | ((x * 8) << 16) | ((y * 8) << 8) | 0x80;
      }
    }
    sprite->unlockRect(0);
    const QelGpuVertexElement elements[] = {
        {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
        {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
        {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
        {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
    };
    d.createVertexDeclaration(elements, 4, decl);
    const QelShaderCompileResult vsCode = qelCompileShader(kSpriteVs, "vs_2_0");
    const QelShaderCompileResult psCode = qelCompileShader(kSpritePs, "ps_2_0");
    if (vsCode.failed || psCode.failed) return;
    d.createVertexShader(vsCode.tokens.data(), vsCode.tokens.size() * 4, vs);
    d.createPixelShader(psCode.tokens.data(), psCode.tokens.size() * 4, ps);
    if (!vs || !ps) return;

    std::vector<Vertex> vertices;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    for (std::uint32_t q = 0; q < kQuads; ++q) {
      const float x = static_cast<float>(next(kWidth - kSide)) - 0.5f;
      const float y = static_cast<float>(next(kHeight - kSide)) - 0.5f;
      Vertex v{};
      v.mod[0] = 1.0f;
      v.mod[1] = 0.75f;
      v.mod[2] = 0.5f;
      v.mod[3] = 0.8f;
      v.add[0] = 0.05f;
      auto at = [&](float px, float py, float u, float t) {
        Vertex c = v;
        c.x = px;
        c.y = py;
        c.u = u;
        c.v = t;
        return c;
      };
      const float s = static_cast<float>(kSide);
      const Vertex a = at(x, y, 0, 0), b = at(x + s, y, 1, 0), c = at(x + s, y + s, 1, 1), e = at(x, y + s, 0, 1);
      vertices.insert(vertices.end(), {a, b, c, a, c, e});
    }
    const std::uint32_t bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
    d.createVertexBuffer(bytes, 0, QelGpuPool::Managed, vb);
    void* data = nullptr;
    vb->lock(0, 0, data, 0);
    std::memcpy(data, vertices.data(), bytes);
    vb->unlock();

    const float proj[16] = {2.0f / kWidth, 0, 0, -1, 0, -2.0f / kHeight, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    d.setVertexShaderConstantF(0, proj, 4);
    d.setVertexDeclaration(decl);
    d.setVertexShader(vs);
    d.setPixelShader(ps);
    d.setStreamSource(0, vb, 0, sizeof(Vertex));
    d.setTexture(0, sprite);
    d.setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
    d.setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
    d.setRenderState(QelGpuRenderState::ZEnable, 0u);
    d.setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
    d.setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
    d.setRenderState(QelGpuRenderState::AlphaRef, 0u);
    d.setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    d.setRenderState(QelGpuRenderState::SrcBlendAlpha, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlendAlpha, QelGpuBlend::InvSrcAlpha);
    d.beginScene();
    ok = true;
  }
};

void BM_SpriteQuads(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("device or shader set-up failed");
    return;
  }
  for (auto _ : state) {
    scene.device->drawPrimitive(QelGpuPrimitive::TriangleList, 0, kQuads * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kQuads) * kSide * kSide);
}
BENCHMARK(BM_SpriteQuads)->Unit(benchmark::kMillisecond);

}  // namespace
