#include "engine/graphics/scene/QelSOMapChip.h"

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"

using G = QelSGraEng;
using Buf = QelGraCmd::QelCmdBuffer;

namespace {
// A whole layer shares one colour pair, so it comes from the default
// registers (c8 modulate, c9 add) instead of the vertices.
const char kMapChipVertexShaderSource[] = R"(
float4x4 view_proj_mat : register(c0);
float4 mod_color : register(c8);
float4 add_color : register(c9);

struct VS_INPUT {
  float3 position : POSITION;
  float2 uv : TEXCOORD0;
};

struct VS_OUTPUT {
  float4 position : POSITION;
  float2 uv : TEXCOORD0;
  float4 modColor : COLOR0;
  float4 addColor : COLOR1;
};

VS_OUTPUT main(VS_INPUT input) {
  VS_OUTPUT output;
  output.position = mul(float4(input.position, 1.0), view_proj_mat);
  output.uv = input.uv;
  output.modColor = mod_color;
  output.addColor = add_color;
  return output;
}
)";
}  // namespace

QelVertexAttrList qelMapChipVertexLayout() {
  QelVertexAttrList a(2);
  a[0] = {2, 0, 0, "position"};
  a[1] = {1, 4, 0, "uv"};
  return a;
}

QelSOMapChip::QelSORendererMapChip::QelSORendererMapChip() : QelSORenderer(kMapChip), mShader(new G::QelResShader()) {
  Buf::push(G::CmdCreateShader(mShader->handle(), kMapChipVertexShaderSource, qelMapChipVertexLayout()));
}

QelSOMapChip::QelSORendererMapChip::~QelSORendererMapChip() = default;

void QelSOMapChip::QelSORendererMapChip::begin(QelSceneGraph::QelPassContext*) {
  Buf::push(G::CmdSetFaceCullingMode(0));
}

void QelSOMapChip::QelSORendererMapChip::draw(QelSceneGraph::QelPassContext* ctx, QelSceneGraph::QelSO* object) {
  if (ctx == nullptr || object == nullptr || object->kind() != kMapChip) return;
  auto* chip = static_cast<QelSOMapChip*>(object);
  if (!chip->mVertexBuffer || !chip->mIndexBuffer || chip->mIndexCount == 0) return;
  if (ctx->mShaderEntry.vertex) {
    if (QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance())
      eng->applyShaderSet(ctx, ctx->mShaderEntry, chip->mTextures.get(), &chip->uniforms());
  } else {
    Buf::push(G::CmdSetCurrentShader(mShader->handle()));
    // Layer geometry is in world units: the object's transform is folded in.
    QelMatrix viewProj = chip->mParams.getWorldMatrix().multiply(ctx->viewProjMatrix());
    Buf::push(G::CmdSetViewProjMat(mShader->handle(), ctx->mViewMatrix, viewProj));
  }
  G::QelResTexture* tex = chip->mTextures ? chip->mTextures->getTexture(hashName("diffuse")) : nullptr;
  Buf::push(G::CmdSetCurrentTex(tex != nullptr ? tex->handle() : nullptr, 0));
  Buf::push(G::CmdSetSamplerState(0, 0, static_cast<uint32_t>(chip->mMinFilter)));
  Buf::push(G::CmdSetSamplerState(0, 1, static_cast<uint32_t>(chip->mMagFilter)));
  Buf::push(G::CmdSetSamplerState(0, 2, 1));
  Buf::push(G::CmdSetSamplerState(0, 3, 1));
  uint32_t colour = static_cast<uint32_t>(chip->mColorBlend), alpha = static_cast<uint32_t>(chip->mAlphaBlend);
  if (ctx->mFlags & QelSceneGraph::QelPassParams::kForceColorBlend) colour = ctx->mForcedColorBlend;
  if (ctx->mFlags & QelSceneGraph::QelPassParams::kForceAlphaBlend) alpha = ctx->mForcedAlphaBlend;
  Buf::push(G::CmdSetBlendMode(colour, alpha));
  const float* c = chip->mParams.getWorldColor();
  const float* a = chip->mParams.getWorldAddColor();
  Buf::push(G::CmdSetModColor(c[0], c[1], c[2], c[3]));
  Buf::push(G::CmdSetAddColor(a[0], a[1], a[2], a[3]));
  Buf::push(G::CmdSetCurrentVB(chip->mVertexBuffer->handle()));
  Buf::push(G::CmdSetCurrentIB(chip->mIndexBuffer->handle()));
  Buf::push(G::CmdDrawIndexed(2, 0, chip->mIndexCount));
}
