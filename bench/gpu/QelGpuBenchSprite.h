// The sprite both device benchmarks draw: the sprite shader pair (position by
// the view-projection registers, texture x modulate + add, texels below 1/256
// alpha discarded), its vertex layout and a 32 x 32 round texture with a soft
// edge, so alpha test and blending both do work.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "port/gpu/QelGpuDevice.h"
#include "port/shader/QelShaderCompiler.h"

namespace qelbench {

inline const char* const kSpriteVs =
    "float4x4 view_proj_mat : register(c0);\n"
    "struct VS_IN { float3 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
    "struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };\n"
    "VS_OUT main(VS_IN i) {\n"
    "  VS_OUT o;\n"
    "  o.pos = mul(float4(i.pos, 1.0), view_proj_mat);\n"
    "  o.uv = i.uv; o.mod = i.mod; o.add = i.add;\n"
    "  return o;\n"
    "}\n";

inline const char* const kSpritePs =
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

constexpr std::uint32_t kSide = 32;

struct SpriteResources {
  std::shared_ptr<QelGpuTexture> sprite;
  std::shared_ptr<QelGpuVertexDecl> decl;
  std::shared_ptr<QelGpuShader> vs, ps;
};

// Creates the texture, declaration and shaders; gives the step that failed,
// or nullptr.
inline const char* createSprite(QelGpuDevice& d, SpriteResources& r) {
  d.createTexture(kSide, kSide, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, r.sprite);
  QelGpuLockedRect locked;
  r.sprite->lockRect(0, locked, nullptr, 0);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
    for (std::uint32_t x = 0; x < kSide; ++x) {
      const int dx = static_cast<int>(x) - 16, dy = static_cast<int>(y) - 16;
      const int r2 = dx * dx + dy * dy;
      const std::uint32_t a = r2 >= 256 ? 0u : static_cast<std::uint32_t>(255 - r2);
      row[x] = (a << 24) | ((x * 8) << 16) | ((y * 8) << 8) | 0x80;
    }
  }
  r.sprite->unlockRect(0);
  const QelGpuVertexElement elements[] = {
      {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
      {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
      {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
      {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
  };
  d.createVertexDeclaration(elements, 4, r.decl);
  const QelShaderCompileResult vsCode = qelCompileShader(kSpriteVs, "vs_2_0");
  const QelShaderCompileResult psCode = qelCompileShader(kSpritePs, "ps_2_0");
  if (vsCode.failed || psCode.failed) return "shader compile";
  d.createVertexShader(vsCode.tokens.data(), vsCode.tokens.size() * 4, r.vs);
  d.createPixelShader(psCode.tokens.data(), psCode.tokens.size() * 4, r.ps);
  if (!r.vs || !r.ps) return "shader create";
  return nullptr;
}

// The states every sprite draw of the benchmarks shares: the given filter,
// clamped addressing, no depth, no culling and alpha test Greater 0.
inline void setSpriteStates(QelGpuDevice& d, QelGpuFilter filter) {
  for (auto f : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter}) d.setSamplerState(0, f, filter);
  d.setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
  d.setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
  d.setRenderState(QelGpuRenderState::ZEnable, 0u);
  d.setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  d.setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
  d.setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
}

// The game's last step, a scene texture stretched over a w x h back buffer:
// one quad (pixel centres on the texel grid) in a vertex buffer as stream 0,
// the sprite pair with its projection, linear clamped sampling, no depth, no
// culling, alpha test Greater 0 and no blending. The buffer is kept alive by
// the caller.
inline std::shared_ptr<QelGpuVertexBuffer> setScreenCopy(QelGpuDevice& d, const SpriteResources& r, std::uint32_t w,
                                                         std::uint32_t h) {
  const float fw = static_cast<float>(w) - 0.5f, fh = static_cast<float>(h) - 0.5f;
  auto at = [](float x, float y, float u, float v) { return Vertex{x, y, 0, u, v, {1, 1, 1, 1}, {0, 0, 0, 0}}; };
  const Vertex a = at(-0.5f, -0.5f, 0, 0), b = at(fw, -0.5f, 1, 0), c = at(fw, fh, 1, 1), e = at(-0.5f, fh, 0, 1);
  const Vertex quad[] = {a, b, c, a, c, e};
  std::shared_ptr<QelGpuVertexBuffer> vb;
  d.createVertexBuffer(sizeof quad, 0, QelGpuPool::Managed, vb);
  void* data = nullptr;
  vb->lock(0, 0, data, 0);
  std::memcpy(data, quad, sizeof quad);
  vb->unlock();
  const float proj[16] = {2.0f / static_cast<float>(w), 0, 0, -1, 0, -2.0f / static_cast<float>(h), 0, 1,
                          0, 0, 1, 0, 0, 0, 0, 1};
  d.setVertexShaderConstantF(0, proj, 4);
  d.setVertexDeclaration(r.decl);
  d.setVertexShader(r.vs);
  d.setPixelShader(r.ps);
  d.setStreamSource(0, vb, 0, sizeof(Vertex));
  setSpriteStates(d, QelGpuFilter::Linear);
  d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
  return vb;
}

}  // namespace qelbench
