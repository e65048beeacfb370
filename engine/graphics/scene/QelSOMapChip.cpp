#include "engine/graphics/scene/QelSOMapChip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"

using G = QelSGraEng;
using Buf = QelGraCmd::QelCmdBuffer;

namespace {
// A whole layer shares one colour pair, so it comes from the default
// registers (c8 modulate, c9 add) instead of the vertices; the chip's world
// matrix goes into the view-matrix registers.
const char kMapChipVertexShaderSource[] = R"(
float4x4 view_proj_mat : register(c0);
float4x4 view_mat : register(c4);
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
  output.position = mul(mul(float4(input.position, 1.0), view_mat), view_proj_mat);
  output.uv = input.uv;
  output.modColor = mod_color;
  output.addColor = add_color;
  return output;
}
)";

// Whether a quad lies wholly beyond one edge of the target, with a margin of
// a few pixels so that rounding, snapping and the device's pixel centres can
// never take a covered pixel away. Only a quad whose corners are all in
// front of the eye is judged; any other is kept.
bool quadOutside(const float* quad, const QelMatrix& m, float marginX, float marginY) {
  bool left = true, right = true, below = true, above = true;
  for (int k = 0; k < 4; ++k) {
    const float* v = quad + k * 5;
    const float x = v[0] * m[0] + v[1] * m[4] + v[2] * m[8] + m[12];
    const float y = v[0] * m[1] + v[1] * m[5] + v[2] * m[9] + m[13];
    const float w = v[0] * m[3] + v[1] * m[7] + v[2] * m[11] + m[15];
    if (!(w > 0)) return false;
    left = left && x < -w * marginX;
    right = right && x > w * marginX;
    below = below && y < -w * marginY;
    above = above && y > w * marginY;
  }
  return left || right || below || above;
}

constexpr float kCullMarginPixels = 4;

void addQuadToRuns(std::vector<QelQuadRun>& runs, uint32_t q) {
  if (!runs.empty() && runs.back().first + runs.back().count == q)
    ++runs.back().count;
  else
    runs.push_back({q, 1});
}

}  // namespace

uint32_t QelSOMapChip::collectVisibleQuads(const float* vertices, uint32_t quads, const QelMatrix& clip, float width,
                                           float height, std::vector<QelQuadRun>& runs, const uint8_t* states,
                                           bool dropClear) {
  const float mx = 1 + 2 * kCullMarginPixels / width, my = 1 + 2 * kCullMarginPixels / height;
  uint32_t visible = 0;
  constexpr uint32_t kQuadFloats = kQuadBytes / 4;
  for (uint32_t q = 0; q < quads; ++q) {
    if (states != nullptr && (states[q] == kQuadHidden || (dropClear && states[q] == kQuadClearTile))) continue;
    if (quadOutside(vertices + size_t{q} * kQuadFloats, clip, mx, my)) continue;
    addQuadToRuns(runs, q);
    ++visible;
  }
  return visible;
}

QelVertexAttrList qelMapChipVertexLayout() {
  QelVertexAttrList a(2);
  a[0] = {2, 0, 0, "position"};
  a[1] = {1, 4, 0, "uv"};
  return a;
}

QelSOMapChip::QelSOMapChip(uint32_t quads) : QelSO(kMapChip), mQuads(quads) {
  if (quads == 0) return;
  mVertexBuffer = new G::QelResVB();
  mIndexBuffer = new G::QelResIB();
  Buf::push(G::CmdCreateVB(mVertexBuffer->handle(), 1, qelMapChipVertexLayout(), quads * 4, 1));
  Buf::push(G::CmdCreateIB(mIndexBuffer->handle(), 0, 0, quads * 6, 1));
  QelSharedBuffer::SPtr indices(new QelSharedBuffer(static_cast<int32_t>(quads * 6 * 2)));
  auto* idx = reinterpret_cast<uint16_t*>(indices->data());
  for (uint32_t q = 0; q < quads; ++q) {
    const auto v = static_cast<uint16_t>(4 * q);
    const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                              v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
    std::memcpy(idx + 6 * q, quad, sizeof quad);
  }
  Buf::push(G::CmdWriteIB(mIndexBuffer->handle(), indices.get()));
  mIndexCount = quads * 6;
  mVertexData = new QelSharedBuffer(static_cast<int32_t>(quads * kQuadBytes));
  mStates.assign(quads, kQuadTile);
  std::memset(mVertexData->data(), 0, static_cast<size_t>(mVertexData->size()));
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
  QelMatrix world = chip->mParams.getWorldMatrix();
  if (chip->mPixelSnap != 0) {
    world.setElement(12, std::trunc(world[12]));
    world.setElement(13, std::trunc(world[13]));
  }
  const float* c = chip->mParams.getWorldColor();
  const float* a = chip->mParams.getWorldAddColor();
  G::QelResTexture* tex = chip->mTextures ? chip->mTextures->getTexture(hashName("diffuse")) : nullptr;
  if (ctx->mShaderEntry.vertex) {
    chip->setUniformData(hashName("MODEL_MATRIX"), reinterpret_cast<const uint32_t*>(world.values()), 16);
    chip->setUniformData(hashName("MOD_COLOR"), reinterpret_cast<const uint32_t*>(c), 4);
    chip->setUniformData(hashName("ADD_COLOR"), reinterpret_cast<const uint32_t*>(a), 4);
    if (QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance())
      eng->applyShaderSet(ctx, ctx->mShaderEntry, chip->mTextures.get(), &chip->uniforms());
  } else {
    Buf::push(G::CmdSetCurrentShader(mShader->handle()));
    Buf::push(G::CmdSetViewProjMat(mShader->handle(), ctx->mViewMatrix, ctx->viewProjMatrix()));
    Buf::push(G::CmdSetCurrentTex(tex != nullptr ? tex->handle() : nullptr, 0));
    Buf::push(G::CmdSetSamplerState(0, 0, static_cast<uint32_t>(chip->mMinFilter)));
    Buf::push(G::CmdSetSamplerState(0, 1, static_cast<uint32_t>(chip->mMagFilter)));
    Buf::push(G::CmdSetSamplerState(0, 2, 1));
    Buf::push(G::CmdSetSamplerState(0, 3, 1));
    Buf::push(G::CmdSetModelMat(mShader->handle(), world));
    Buf::push(G::CmdSetModColor(c[0], c[1], c[2], c[3]));
    Buf::push(G::CmdSetAddColor(a[0], a[1], a[2], a[3]));
  }
  uint32_t colour = static_cast<uint32_t>(chip->mColorBlend), alpha = static_cast<uint32_t>(chip->mAlphaBlend);
  if (ctx->mFlags & QelSceneGraph::QelPassParams::kForceColorBlend) colour = ctx->mForcedColorBlend;
  if (ctx->mFlags & QelSceneGraph::QelPassParams::kForceAlphaBlend) alpha = ctx->mForcedAlphaBlend;
  Buf::push(G::CmdSetBlendMode(colour, alpha));
  Buf::push(G::CmdSetCurrentVB(chip->mVertexBuffer->handle()));
  uint32_t indexCount = chip->mIndexCount;
  if (chip->mVertexData) {
    // Only the quads that can touch the target go to the device, in their
    // own order, packed from the start: the index buffer draws quad q from
    // vertices 4q to 4q + 3 whichever quad that is. A layer's window is far
    // larger than the view. A vertex shader of a shader set may move the
    // vertices anywhere, so its layers are sent whole but for the quads the
    // chip hides.
    const QelSharedBuffer& data = *chip->mVertexData;
    const uint32_t quads = std::min({chip->quadCount(), static_cast<uint32_t>(data.size()) / kQuadBytes,
                                     static_cast<uint32_t>(chip->mStates.size())});
    std::vector<QelQuadRun>& runs = chip->mVisibleRuns;
    runs.clear();
    uint32_t visible = 0;
    float tw = 0, th = 0;
    ctx->targetSize(tw, th);
    if (!ctx->mShaderEntry.vertex && tw > 0 && th > 0) {
      // The built-in shader discards what has no alpha: a clear tile sampled
      // point by point leaves no pixel unless an added alpha gives it some.
      const bool dropClear = chip->mMinFilter == 0 && chip->mMagFilter == 0 && a[3] == 0;
      const QelMatrix clip = world.multiply(ctx->viewProjMatrix());
      visible = collectVisibleQuads(reinterpret_cast<const float*>(data.data()), quads, clip, tw, th, runs,
                                    chip->mStates.data(), dropClear);
    } else {
      for (uint32_t q = 0; q < quads; ++q)
        if (chip->mStates[q] != kQuadHidden) {
          addQuadToRuns(runs, q);
          ++visible;
        }
    }
    chip->mLastSent = visible;
    indexCount = std::min(indexCount, visible * 6);
    if (visible > 0) {
      // The command keeps its own copy: the scroll rewrites the data next frame.
      const int32_t bytes = static_cast<int32_t>(visible * kQuadBytes);
      QelSharedBuffer::SPtr* upload = &chip->mUploads[0];
      bool reuse = false;
      {
        QelSharedLockScope lock;
        for (QelSharedBuffer::SPtr& u : chip->mUploads) {
          if (u && u->refCount() == 1 && u->size() == bytes) {
            upload = &u;
            reuse = true;
            break;
          }
          if (!u || u->refCount() == 1) upload = &u;
        }
      }
      if (!reuse) *upload = new QelSharedBuffer(bytes);
      uint8_t* out = (*upload)->data();
      for (const QelQuadRun& r : runs) {
        const size_t n = size_t{r.count} * kQuadBytes;
        std::memcpy(out, data.data() + size_t{r.first} * kQuadBytes, n);
        out += n;
      }
      Buf::push(G::CmdWriteVB(chip->mVertexBuffer->handle(), upload->get()));
    }
  }
  Buf::push(G::CmdSetCurrentIB(chip->mIndexBuffer->handle()));
  if (indexCount > 0) Buf::push(G::CmdDrawIndexed(2, 0, indexCount));
}
