// A shader's layout as the scene-graph engine reads it when a pass applies
// a shader set: the header gives the uniform list and the texture-slot list,
// each entry read where the header points. The engine fills the values it
// owns (matrices, view size, timer), the object's own uniforms by name and
// each stage's texture (a set's slot, or a render target by name) with its
// sampler states; the commands then run on the software device. The input
// is one control byte (bit 0 the shader's kind, bit 1 the full-screen flag)
// and the layout. Every read stays inside the layout, every value the
// engine pushes fits its command, and the device takes what it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "port/gpu/testing/QelGpuTestDevice.h"

namespace {
using G = QelSGraEng;
using SG = QelSceneGraph;

void check(bool ok) {
  if (!ok) std::abort();
}

// The engines, a software device of 64 x 32, a texture set with a
// "diffuse" texture, a render target named "Fx" and an object with a
// uniform "tint", for every input.
struct Rig {
  Rig() {
    QelSResPool::create();
    gfx = QelSGraEng::create();
    gfx->device().mAdapterHook = &qelTestSetUpAdapter;
    eng = QelSSceneGraphEng::create();
    gfx->queue().beginBuffer();
    QelGraCmd::QelCmdBuffer::push(G::CmdInit());
    QelGraCmd::QelCmdBuffer::push(G::CmdReset(64, 32, 1));
    runFrame();
    check(gfx->device().hasDevice());

    QelTSharedPointer<G::QelResTexture> tex(new G::QelResTexture());
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(tex.get(), 0, 0, 2, 2, 0));
    const uint32_t texels[4] = {0xffffffffu, 0xff00ff00u, 0x80808080u, 0};
    QelSharedBuffer::SPtr px(qelNewSharedBuffer(texels, sizeof texels));
    QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(tex->handle(), px.get(), 0, 0, 0, 2, 2));
    textures = new G::QelTextureSet();
    textures->setTexture(hashName("diffuse"), tex.get());
    target = new G::QelResRTarget();
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateRTarget(target.get(), 0, 16, 16));
    target->renameToHash(hashName("RTargetFx"));
    runFrame();

    object = new SG::QelSO(2);
    const float tint[4] = {0.5f, 0.25f, 1, 1};
    object->setUniformData(hashName("tint"), reinterpret_cast<const uint32_t*>(tint), 4);
    const float wide[20] = {};
    object->setUniformData(hashName("wide"), reinterpret_cast<const uint32_t*>(wide), 20);
    context = new SG::QelPassContext();
    context->mRenderTarget = target;
    context->mCameraMatrix.scale({2, 2, 2});
    context->mMatricesDirty = 1;
  }
  void runFrame() {
    gfx->submitCmdBuffer();
    gfx->consumeCmdBuffer();
    gfx->queue().beginBuffer();
  }

  QelSGraEng* gfx = nullptr;
  QelSSceneGraphEng* eng = nullptr;
  QelTSharedPointer<G::QelTextureSet> textures;
  QelTSharedPointer<G::QelResRTarget> target;
  SG::QelSO::SPtr object;
  SG::QelPassContext::SPtr context;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  static Rig* rig = new Rig;
  // Exactly the layout's bytes, so a read past them is caught.
  QelSharedBuffer::SPtr layout(new QelSharedBuffer(static_cast<int32_t>(size - 1)));
  if (size > 1) std::memcpy(layout->data(), data + 1, size - 1);
  QelTSharedPointer<G::QelResSeparateShader> shader(new G::QelResSeparateShader(data[0] & 1, layout.get()));
  SG::QelShaderSet::Entry entry;
  if (data[0] & 1) entry.pixel = shader;
  else entry.vertex = shader;
  entry.flags = (data[0] & 2) ? SG::QelShaderSet::kFullScreen : 0;

  ++qelFrameState().frameCounter;
  QelGraCmd::QelCmdBuffer::push(G::CmdBeginScene());
  rig->eng->applyShaderSet(rig->context.get(), entry, rig->textures.get(), &rig->object->uniforms());
  // Without a texture set or object uniforms: the engine's values alone.
  rig->eng->applyShaderSet(rig->context.get(), entry, nullptr, nullptr);
  QelGraCmd::QelCmdBuffer::push(G::CmdEndScene());
  rig->runFrame();
  return 0;
}
