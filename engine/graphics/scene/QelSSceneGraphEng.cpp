/*
 * Turns a shader-set entry into recorded graphics commands, and owns what that needs: a renderer
 * per object kind, a fallback pass with its shader set, and a heap of reference-counted uniform
 * blocks. For each draw, applyShaderSet walks the layout of both shaders, finds a value for each
 * uniform by name hash and a texture for each slot, and pushes the bindings to the command buffer.
 * Layout reads go through a bounds-checked reader, so a short layout ends a walk early. Uniform
 * blocks live inside one fixed memory buffer, which has to outlast the heap that hands them out.
 */
#include "engine/graphics/scene/QelSSceneGraphEng.h"

#include <cmath>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOMapChip.h"
#include "engine/graphics/scene/QelSOSprite.h"

using G = QelSGraEng;

namespace {

// The general inverse by cofactors; a singular matrix gives the identity.
QelMatrix inverseOf(const QelMatrix& matrix) {
  // The cofactors are written already transposed, so dividing by the determinant is all that
  // remains. For a diagonal of 2, 2, 2, 1, inv[0] is 2 * 2 * 1 = 4, the determinant is 2 * 4 = 8,
  // and the result's first element is 4 / 8 = 0.5.
  const float* m = matrix.values();
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The first row of the source times the first column of the cofactors gives the determinant, so
  // no further products are needed.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  QelMatrix out;
  // The finite test also catches overflow and NaN input, which would otherwise spread through
  // every element.
  if (det == 0.0f || !std::isfinite(det)) return out;
  for (float& v : inv) v /= det;
  out.assign(inv);
  return out;
}

// Reads through memcpy because the offset may be unaligned. The offset is 64-bit so that a 32-bit
// list offset plus a record index times 24 cannot wrap and pass the size test. On failure the
// output is left as it was.
bool readU32(const QelSharedBuffer* b, uint64_t at, uint32_t& out) {
  if (b == nullptr || at + 4 > static_cast<uint64_t>(b->size())) return false;
  std::memcpy(&out, b->data() + at, 4);
  return true;
}

// Hashed once, so the walk over a layout compares integers instead of strings.
const uint32_t kViewProjHash = hashName("VIEW_PROJ_MATRIX");
const uint32_t kInvViewHash = hashName("INV_VIEW_MATRIX");
const uint32_t kViewSizeHash = hashName("VIEW_SIZE");
const uint32_t kTimerHash = hashName("TIMER");
const uint32_t kTargetHash = hashName("TARGET");
const uint32_t kDiffuseHash = hashName("diffuse");

void bindTexture(G::QelResTexture* tex, uint32_t stage, const uint32_t* samplerStates) {
  QelGraCmd::QelCmdBuffer::push(G::CmdSetCurrentTex(tex != nullptr ? tex->handle() : nullptr, stage));
  for (uint32_t s = 0; s < 4; ++s) QelGraCmd::QelCmdBuffer::push(G::CmdSetSamplerState(stage, s, samplerStates[s]));
}

}  // namespace

// The heap works inside mHeapMemory, so the buffer must exist before init receives its address.
QelSSceneGraphEng::QelSSceneGraphEng() : mHeapMemory(new QelSharedBuffer(kHeapBytes)) {
  mHeap.init(mHeapMemory->data(), kHeapBytes);
  mTimer.start();
}

QelSSceneGraphEng::~QelSSceneGraphEng() {
  mDefaultShaderSet.reset();
  mDefaultPass.reset();
  for (auto& r : mRenderers) r.reset();
  // The heap lets go of its memory before the buffer is released, so it never points at freed
  // bytes.
  mHeap.init(nullptr, 0);
  mHeapMemory.reset();
}

QelSceneGraph::QelSORenderer* QelSSceneGraphEng::renderer(int32_t kind) const {
  // Null also comes back for a kind in range that has no renderer; drawPass then passes over the
  // objects of that kind.
  if (kind < 0 || kind >= QelSceneGraph::QelSO::kKindCount) return nullptr;
  return mRenderers[kind].get();
}

void QelSSceneGraphEng::setRenderer(int32_t kind, QelSceneGraph::QelSORenderer* renderer) {
  if (kind >= 0 && kind < QelSceneGraph::QelSO::kKindCount) mRenderers[kind] = renderer;
}

void QelSSceneGraphEng::createDefaultRenderers() {
  setRenderer(QelSceneGraph::QelSO::kPassList, new QelSceneGraph::QelSORendererPassList());
  QelSceneGraph::QelSORenderer::SPtr sprite(new QelSOSprite::QelSORendererSprite());
  QelSceneGraph::QelSORenderer::SPtr mapChip(new QelSOMapChip::QelSORendererMapChip());
  // The slots take their own references, so both renderers survive when the local pointers go out
  // of scope.
  for (QelSceneGraph::QelSORenderer* r : {sprite.get(), mapChip.get()})
    if (r->kind() < QelSceneGraph::QelSO::kKindCount) setRenderer(r->kind(), r);

  const uint32_t diffuse = hashName("Diffuse");
  mDefaultPass = new QelSceneGraph::QelResRenderingPass("RenderingPassIMPEDefault");
  QelSceneGraph::QelPassParams pass;
  // The pass record and the shader-set entry below share this key. drawPass looks entries up by
  // the pass key, so with different keys objects that rely on the default set would not be drawn
  // in this pass.
  pass.passKey = diffuse;
  pass.flags = QelSceneGraph::QelPassParams::kClearColor | QelSceneGraph::QelPassParams::kClearDepth;
  mDefaultPass->setPassRecords(reinterpret_cast<const uint8_t*>(&pass), sizeof pass, 1);
  const uint32_t entry[4] = {diffuse, 0, 0, 0};
  const uint32_t defaultSet = hashName("Default");
  mDefaultPass->addShaderSet(defaultSet, sizeof entry, reinterpret_cast<const uint8_t*>(entry), 1);
  // Kept as the fallback that drawPass uses for objects without a shader set of their own.
  mDefaultShaderSet = mDefaultPass->shaderSet(defaultSet);
}

uint32_t* QelSSceneGraphEng::newUniformBlock(uint32_t wordCount) {
  // Room for the distance word, the two header words and the alignment gap, rounded down to a
  // multiple of 8. Three words give 12 + 23 = 35, so 32 bytes; from an 8-aligned allocation the
  // block starts at byte 8 and its last word ends at byte 28.
  const uint64_t bytes = (uint64_t{wordCount} * 4 + 23) & ~uint64_t{7};
  uint8_t* a = static_cast<uint8_t*>(mHeap.alloc(bytes));
  if (a == nullptr) return nullptr;
  // Adding 4 before rounding up guarantees space for the distance word in front of the block.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(a) + 4 + 7) & ~uintptr_t{7};
  uint32_t* block = reinterpret_cast<uint32_t*>(start);
  block[-1] = static_cast<uint32_t>(start - reinterpret_cast<uintptr_t>(a));
  // The creator has to retain the block once, because releaseUniformBlock ignores a block whose
  // count is 0.
  block[0] = 0;
  block[1] = wordCount;
  return block;
}

void QelSSceneGraphEng::releaseUniformBlock(uint32_t* block) {
  // Only the release that brings the count from 1 to 0 goes on to free the memory.
  if (block == nullptr || block[0] == 0 || --block[0] != 0) return;
  // The heap knows the address it returned, not the aligned start, so the stored distance is
  // subtracted first.
  mHeap.free(reinterpret_cast<uint8_t*>(block) - block[-1]);
}

void QelSSceneGraphEng::applyShaderSet(QelSceneGraph::QelPassContext* context,
                                       const QelSceneGraph::QelShaderSet::Entry& entry,
                                       QelSGraEng::QelTextureSet* textures, const QelUniformMap* uniforms) {
  if (context == nullptr) return;
  // The position in this array, 0 for vertex and 1 for pixel, is also the shader kind passed with
  // each uniform.
  G::QelResSeparateShader* shaders[2] = {entry.vertex.get(), entry.pixel.get()};
  for (uint32_t kind = 0; kind < 2; ++kind) {
    G::QelResSeparateShader* shader = shaders[kind];
    if (shader == nullptr) continue;
    QelGraCmd::QelCmdBuffer::push(G::CmdSetCurrentSeparateShader(shader->handle()));
    const QelSharedBuffer* layout = shader->layout();
    uint32_t count = 0, list = 0;
    // Word 16 of the layout's bytes holds the uniform count and byte 24 the offset of the list,
    // whose records are 24 bytes long and begin with the name hash. If either read fails, the
    // texture slots are still tried.
    if (readU32(layout, 16, count) && readU32(layout, 24, list)) {
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t hash = 0;
        if (!readU32(layout, uint64_t{list} + uint64_t{i} * 24, hash)) break;
        // Zeroed for each uniform, so the unused part of a 16-byte value such as the timer's is 0.
        float value[16] = {};
        uint32_t bytes = 0;
        if (hash == kViewProjHash) {
          QelMatrix m;
          // Full-screen entries keep the identity matrix, so their vertices are not moved by the
          // camera.
          if ((entry.flags & QelSceneGraph::QelShaderSet::kFullScreen) == 0) m = context->viewProjMatrix();
          std::memcpy(value, m.values(), 64);
          bytes = 64;
        } else if (hash == kInvViewHash) {
          std::memcpy(value, inverseOf(context->mViewMatrix).values(), 64);
          bytes = 64;
        } else if (hash == kViewSizeHash) {
          context->targetSize(value[0], value[1]);
          value[2] = context->mScissor[2];
          value[3] = context->mScissor[3];
          bytes = 16;
        } else if (hash == kTimerHash) {
          value[0] = timerSeconds();
          bytes = 16;
        } else if (uniforms != nullptr) {
          auto it = uniforms->find(hash);
          // The local array holds 16 words, so a larger value is skipped rather than copied past
          // its end. The engine names are tested first, so an object's value under one of those
          // hashes is not used.
          if (it == uniforms->end() || it->second[1] > 16) continue;
          bytes = it->second[1] * 4;
          std::memcpy(value, it->second + 2, bytes);
        } else {
          continue;
        }
        QelGraCmd::QelCmdBuffer::push(G::CmdSetUniformData(kind, hash, value, bytes, 0));
      }
    }
    uint32_t slots = 0, slotList = 0;
    if (!readU32(layout, 28, slots) || !readU32(layout, 32, slotList)) continue;
    for (uint32_t stage = 0; stage < slots; ++stage) {
      uint32_t rec[6];
      bool ok = true;
      // A slot record is six words: a resource hash, a texture name hash and four sampler states.
      // It must be read whole before it is used.
      for (uint32_t w = 0; w < 6 && ok; ++w) ok = readU32(layout, uint64_t{slotList} + uint64_t{stage} * 24 + w * 4, rec[w]);
      if (!ok) break;
      G::QelResTexture* tex = nullptr;
      if (rec[1] == kTargetHash) {
        QelSResPool* pool = QelSResPool::getInstance();
        // The cast gives null both for a missing resource and for one that is not a render target;
        // the slot is then skipped.
        auto* target = dynamic_cast<G::QelResRTarget*>(pool != nullptr ? pool->findHash(rec[0]) : nullptr);
        if (target != nullptr) tex = target->getTextureSet()->getTexture(kDiffuseHash);
      } else if (textures != nullptr) {
        tex = textures->getTexture(rec[1]);
      }
      // Nothing is recorded for an unresolved slot, neither a texture nor its sampler states.
      if (tex == nullptr) continue;
      bindTexture(tex, stage, rec + 2);
    }
  }
}
