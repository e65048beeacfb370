/*
 * Turns sprites into triangle batches and records the device commands that draw them. The sprite
 * side builds or keeps a cell block, a raw buffer that viewCell checks again whenever it is read,
 * so a bad block draws nothing. At draw time addCell transforms the vertices on the CPU into one
 * vertex array shared by consecutive sprites, and flush records the state, the vertex upload and
 * the draw. A batch goes out when the state changes, when the array is full, or at end. For that
 * reason begin must come before the first draw, and end after the last.
 */
#include "engine/graphics/scene/QelSOSprite.h"

#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/core/task/QelFrameState.h"

using G = QelSGraEng;
using Ctx = QelSceneGraph::QelPassContext;

namespace {

const uint32_t kDiffuseHash = hashName("diffuse");

// Copies through memcpy because the fields are read from a plain byte buffer, where p need not be
// aligned for a 32-bit read.
uint32_t u32At(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A cell record checked against its buffer: the vertex and index arrays lie
// inside it and every index names a vertex of the cell.
struct CellView {
  const uint8_t* vertices = nullptr;
  const uint16_t* indices = nullptr;
  uint32_t kind = 0, vertexCount = 0, indexCount = 0, stride = 0;
};

// Fills v from the cell's 24-byte record and returns true only when everything it points to lies
// inside the buffer. On false, v may be partly filled, so callers must test the result before they
// use it.
bool viewCell(const QelSharedBuffer* cells, int32_t cell, CellView& v) {
  if (cells == nullptr || cell < 0) return false;
  const uint64_t size = static_cast<uint64_t>(cells->size());
  const uint8_t* base = cells->data();
  // The size test comes first because the cell count itself takes the first four bytes.
  if (size < 4 || static_cast<uint64_t>(cell) >= u32At(base)) return false;
  // Records follow the 4-byte count, so cell 2 starts at 4 + 2 * 24 = 52. The sums are done in 64
  // bits so that large offsets or counts from the buffer cannot wrap round and pass the range
  // tests.
  const uint64_t rec = 4 + uint64_t(cell) * 24;
  if (rec + 24 > size) return false;
  const uint8_t* r = base + rec;
  v.kind = u32At(r + 4);
  if (v.kind > 1) return false;
  v.stride = v.kind == 0 ? 20 : 36;
  const uint64_t vOff = rec + u32At(r + 8), iOff = rec + u32At(r + 12);
  v.vertexCount = u32At(r + 16);
  v.indexCount = u32At(r + 20);
  // An odd index offset is refused because the indices are read through a uint16_t pointer.
  // Vertices need no such test, as they are copied out with memcpy.
  if (vOff + uint64_t(v.vertexCount) * v.stride > size || iOff + uint64_t(v.indexCount) * 2 > size || (iOff & 1))
    return false;
  v.vertices = base + vOff;
  v.indices = reinterpret_cast<const uint16_t*>(base + iOff);
  // Checked once here, so the transform loop in addCell can follow an index without testing it.
  for (uint32_t i = 0; i < v.indexCount; ++i)
    if (v.indices[i] >= v.vertexCount) return false;
  return true;
}

// Whether a vertex's modulate or add colour has any alpha.
bool anyAlpha(const QelSpriteVertex* vertices, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (vertices[i].mod[3] != 0 || vertices[i].add[3] != 0) return true;
  return false;
}

// Leaves out clearStencilFirst: addCell carries out the clear before it compares states, so the
// flag has no bearing on whether triangles can share a draw.
bool sameState(const QelSOSprite::DrawState& a, const QelSOSprite::DrawState& b) {
  return a.colorBlend == b.colorBlend && a.alphaBlend == b.alphaBlend && a.stencilFunc == b.stencilFunc &&
         a.stencilRef == b.stencilRef && a.stencilMask == b.stencilMask && a.stencilFail == b.stencilFail &&
         a.stencilDepthFail == b.stencilDepthFail && a.stencilPass == b.stencilPass &&
         a.stencilTest == b.stencilTest && a.colorMask == b.colorMask;
}

// Dates both cached world colours to the previous frame, so that colours worked out earlier in
// this frame are not taken for current after draw has exchanged the local ones.
void invalidateWorldColors(QelObjParams& p) {
  p.mWorldColorStamp = qelFrameCounter() - 1;
  p.mWorldAddColorStamp = qelFrameCounter() - 1;
}

}  // namespace

// The buffer takes 4 + 24 + 144 + 12 = 184 bytes. Offsets in the head count from the record at
// byte 4, so vertex offset 24 means byte 28 and index offset 168 means byte 172. The new buffer is
// returned as a raw pointer, which the caller must put in a shared pointer.
QelSharedBuffer* qelNewQuadCells(const float corners[4][2], const float uvs[4][2], const float color[4]) {
  constexpr uint32_t kVertexBytes = 36;
  const uint32_t size = 4 + 24 + 4 * kVertexBytes + 6 * 2;
  auto* b = new QelSharedBuffer(static_cast<int32_t>(size));
  uint8_t* p = b->data();
  const uint32_t head[7] = {1, 24, 1, 24, 24 + 4 * kVertexBytes, 4, 6};
  std::memcpy(p, head, sizeof head);
  for (int i = 0; i < 4; ++i) {
    const float v[9] = {corners[i][0], corners[i][1], 0, uvs[i][0], uvs[i][1], color[0], color[1], color[2], color[3]};
    std::memcpy(p + 28 + i * kVertexBytes, v, sizeof v);
  }
  const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(p + 28 + 4 * kVertexBytes, idx, sizeof idx);
  return b;
}

// --- Sprite ----------------------------------------------------------------------------

QelSOSprite::QelSOSprite() : QelSO(kSprite) {}
QelSOSprite::~QelSOSprite() = default;

// With an index out of range the new buffer is kept but mCell stays as it was; viewCell then tests
// that old index against the new buffer. Batches already committed are untouched, even by a null
// buffer.
void QelSOSprite::setCell(QelSharedBuffer* cells, uint32_t index) {
  if (cells == nullptr) {
    mCells.reset();
    mCell = -1;
    return;
  }
  mCells = cells;
  if (cells->size() >= 4 && index < u32At(cells->data()) && index <= 0x7fffffffu) mCell = static_cast<int32_t>(index);
}

// Goes through the vertices and not the indices, so a vertex no triangle uses still widens the
// box. Committed batches and pixel snapping are not taken into account, and out is left unwritten
// on false.
bool QelSOSprite::worldBounds(float out[4]) {
  CellView view;
  if (!viewCell(mCells.get(), mCell, view) || view.vertexCount == 0) return false;
  const float* m = mParams.getWorldMatrix().values();
  for (uint32_t i = 0; i < view.vertexCount; ++i) {
    float v[3];
    std::memcpy(v, view.vertices + size_t(i) * view.stride, sizeof v);
    const float x = v[0] * m[0] + v[1] * m[4] + v[2] * m[8] + m[12];
    const float y = v[0] * m[1] + v[1] * m[5] + v[2] * m[9] + m[13];
    if (i == 0 || x < out[0]) out[0] = x;
    if (i == 0 || y < out[1]) out[1] = y;
    if (i == 0 || x > out[2]) out[2] = x;
    if (i == 0 || y > out[3]) out[3] = y;
  }
  return true;
}

// Unlike setCell with a null buffer, this also drops the committed batches and the texture set.
// Colours and draw state stay.
void QelSOSprite::clearCell() {
  mBatches.clear();
  mCells.reset();
  mCell = -1;
  mTextures.reset();
}

void QelSOSprite::setTextureSet(G::QelTextureSet* set) { mTextures = set; }

// Stores local colours, not world ones, because draw puts them back into mParams and works out the
// world colours then. Filters, scissor, pixel snap, mColor2 and mColor3 are not stored: the
// batches share the sprite's values at draw time.
void QelSOSprite::commitBatch() {
  Batch b;
  b.cells = mCells;
  b.cell = mCell;
  b.textures = mTextures;
  std::memcpy(b.modColor, mParams.mLocalColor, sizeof b.modColor);
  std::memcpy(b.addColor, mParams.mLocalAddColor, sizeof b.addColor);
  b.state = mState;
  mBatches.push_back(std::move(b));
  mCells.reset();
  mCell = -1;
  mTextures.reset();
  const float white[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 0};
  std::memcpy(mParams.mLocalColor, white, sizeof white);
  std::memcpy(mParams.mLocalAddColor, zero, sizeof zero);
  mState = DrawState();
}

// A 64 x 32 texture gives corners from (-32, -16) to (32, 16), with v = 1 at the bottom and 0 at
// the top. Without a texture the size is 0 and the four corners fall together on the origin.
void QelSOSprite::setTextureQuad(const float color[4], G::QelTextureSet* set) {
  G::QelResTexture* tex = set != nullptr ? set->getTexture(kDiffuseHash) : nullptr;
  const float w = tex != nullptr ? static_cast<float>(tex->mWidth) : 0.0f;
  const float h = tex != nullptr ? static_cast<float>(tex->mHeight) : 0.0f;
  const float corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  // Holds the new buffer until setCell has taken its own reference.
  QelSharedBuffer::SPtr cells(qelNewQuadCells(corners, uvs, color));
  setCell(cells.get(), 0);
  setTextureSet(set);
}

void QelSOSprite::setCellQuads(const std::vector<PartQuad>& quads, G::QelTextureSet* set) {
  setTextureSet(set);
  if (quads.empty()) {
    setCell(nullptr, 0);
    return;
  }
  G::QelResTexture* tex = set != nullptr ? set->getTexture(kDiffuseHash) : nullptr;
  // A size of 1 stands in for a missing or empty texture, so the divisions below never divide by
  // zero.
  const float tw = tex != nullptr && tex->mWidth > 0 ? static_cast<float>(tex->mWidth) : 1.0f;
  const float th = tex != nullptr && tex->mHeight > 0 ? static_cast<float>(tex->mHeight) : 1.0f;
  constexpr uint32_t kVertexBytes = 36;
  const uint32_t n = static_cast<uint32_t>(quads.size());
  const uint32_t vertexBytes = 4 * n * kVertexBytes;
  auto* b = new QelSharedBuffer(static_cast<int32_t>(4 + 24 + vertexBytes + 12 * n));
  QelSharedBuffer::SPtr cells(b);
  uint8_t* p = b->data();
  // One cell holds all the quads. For two, vertexBytes is 288 and the head reads 1, 24, 1, 24,
  // 312, 8, 12, in a buffer of 340 bytes.
  const uint32_t head[7] = {1, 24, 1, 24, 24 + vertexBytes, 4 * n, 6 * n};
  std::memcpy(p, head, sizeof head);
  uint8_t* v = p + 28;
  uint8_t* idx = p + 28 + vertexBytes;
  for (uint32_t q = 0; q < n; ++q) {
    const PartQuad& r = quads[q];
    const float l = r.cx - r.width / 2, rt = r.cx + r.width / 2, bt = r.cy - r.height / 2, tp = r.cy + r.height / 2;
    // Only the texture coordinates are drawn in; the quad keeps its full size. With px = 10, pw =
    // 20 and an atlas 100 wide, u runs from 11 / 100 = 0.11 to 29 / 100 = 0.29.
    const float u0 = static_cast<float>(r.px + 1) / tw, u1 = static_cast<float>(r.px + r.pw - 1) / tw;
    const float v0 = static_cast<float>(r.py + 1) / th, v1 = static_cast<float>(r.py + r.ph - 1) / th;
    const float corners[4][4] = {{l, bt, u0, v1}, {l, tp, u0, v0}, {rt, tp, u1, v0}, {rt, bt, u1, v1}};
    for (const auto& c : corners) {
      const float vert[9] = {c[0], c[1], 0, c[2], c[3], r.color[0], r.color[1], r.color[2], r.color[3]};
      std::memcpy(v, vert, sizeof vert);
      v += kVertexBytes;
    }
    // Indices count through the whole cell, so the second quad uses 4, 5, 6, 4, 6, 7.
    const uint16_t base = static_cast<uint16_t>(q * 4);
    const uint16_t six[6] = {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)};
    std::memcpy(idx + q * 12, six, sizeof six);
  }
  setCell(b, 0);
}

// --- Renderer ----------------------------------------------------------------------------

QelSOSprite::QelSORendererSprite::QelSORendererSprite()
    : QelSORenderer(kSprite), mVB(new G::QelResVB()), mShader(new G::QelResShader()) {
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateVB(mVB->handle(), 1, qelSpriteVertexLayout(), kMaxVertices, 1));
  QelGraCmd::QelCmdBuffer::push(
      G::CmdCreateShader(mShader->handle(), kQelSpriteVertexShaderSource, qelSpriteVertexLayout()));
  // Must run before the first draw, as addCell writes through mVertices without testing it.
  takeBatchBytes();
}

// Holding the buffer in mBatchBytes raises its reference count, which keeps vertexBytes from
// handing it out again while it is being filled.
void QelSOSprite::QelSORendererSprite::takeBatchBytes() {
  mBatchBytes = vertexBytes(static_cast<int32_t>(kMaxVertices * sizeof(QelSpriteVertex)));
  // Bytes of a new[]'d unsigned char array may hold vertices (implicit objects).
  mVertices = reinterpret_cast<QelSpriteVertex*>(mBatchBytes->data());
}

QelSOSprite::QelSORendererSprite::~QelSORendererSprite() = default;

// Sets a blend and colour mask that differ from a sprite's defaults, so a sprite with default
// state starts its own batch instead of joining this empty one. The view is marked dirty because
// this pass may have other matrices than the last.
void QelSOSprite::QelSORendererSprite::begin(Ctx*) {
  mCount = 0;
  mTextures.reset();
  mEntry = QelSceneGraph::QelShaderSet::Entry();
  mState = DrawState();
  mState.colorBlend = 0;
  mState.colorMask = 0;
  mUniforms = nullptr;
  std::memset(mScissor, 0, sizeof mScissor);
  mViewDirty = 1;
  QelGraCmd::QelCmdBuffer::push(G::CmdSetFaceCullingMode(0));
}

// Without this the last batch would be lost, since begin sets the count back to zero.
void QelSOSprite::QelSORendererSprite::end(Ctx* ctx) { flush(ctx); }

// Draws the committed batches in order, then the sprite's current cell on top. Each batch's
// colours are lent to mParams for its turn, and the sprite's own are put back before its own cell
// is drawn.
void QelSOSprite::QelSORendererSprite::draw(Ctx* ctx, QelSceneGraph::QelSO* object) {
  if (object == nullptr || object->kind() != kSprite) return;
  auto* sprite = static_cast<QelSOSprite*>(object);
  if (!sprite->mBatches.empty()) {
    QelObjParams& p = sprite->mParams;
    float ownMod[4], ownAdd[4];
    std::memcpy(ownMod, p.mLocalColor, sizeof ownMod);
    std::memcpy(ownAdd, p.mLocalAddColor, sizeof ownAdd);
    for (const Batch& b : sprite->mBatches) {
      std::memcpy(p.mLocalColor, b.modColor, sizeof ownMod);
      std::memcpy(p.mLocalAddColor, b.addColor, sizeof ownAdd);
      // Needed after every exchange: addCell asks for the world colours, which must follow from
      // the colours just copied in.
      invalidateWorldColors(p);
      addCell(ctx, sprite, b.state, b.cells.get(), b.cell, b.textures.get(), nullptr, nullptr);
    }
    std::memcpy(p.mLocalColor, ownMod, sizeof ownMod);
    std::memcpy(p.mLocalAddColor, ownAdd, sizeof ownAdd);
    invalidateWorldColors(p);
  }
  addCell(ctx, sprite, sprite->mState, sprite->mCells.get(), sprite->mCell, sprite->mTextures.get(), nullptr, nullptr);
}

void QelSOSprite::QelSORendererSprite::addCell(Ctx* ctx, QelSOSprite* sprite, const DrawState& own,
                                               const QelSharedBuffer* cells, int32_t cell, G::QelTextureSet* textures,
                                               const float*, const float*) {
  // Triangles gathered so far belong to the stencil contents before the clear, so they are drawn
  // first.
  if (own.clearStencilFirst) {
    flush(ctx);
    QelGraCmd::QelCmdBuffer::push(G::CmdClear(0, 0, 0, 0, 1.0f, 0, 4));
  }
  // Works on a copy, so a blend forced by the pass takes part in the comparison and the draw but
  // never alters the sprite.
  DrawState state = own;
  const uint32_t passFlags = ctx != nullptr ? ctx->mFlags : 0;
  if (passFlags & QelSceneGraph::QelPassParams::kForceColorBlend) state.colorBlend = static_cast<int32_t>(ctx->mForcedColorBlend);
  if (passFlags & QelSceneGraph::QelPassParams::kForceAlphaBlend) state.alphaBlend = static_cast<int32_t>(ctx->mForcedAlphaBlend);

  CellView view;
  const bool hasCell = viewCell(cells, cell, view);
  const QelSceneGraph::QelShaderSet::Entry* entry = ctx != nullptr ? &ctx->mShaderEntry : nullptr;
  const bool fullScreen = entry != nullptr && (entry->flags & QelSceneGraph::QelShaderSet::kFullScreen) != 0;
  // A sprite joins only if its whole cell fits: 1014 pending vertices and a quad's 6 make 1020 and
  // pass, while 1017 and 6 do not. A cell larger than a batch always starts a new one. Pixel snap,
  // mColor2 and mColor3 are not compared, because they are worked into the vertices one by one.
  const bool continues =
      textures == mTextures.get() && mCount + (hasCell ? view.indexCount : 0) <= kMaxVertices &&
      sameState(state, mState) && sprite->mMinFilter == mMinFilter && sprite->mMagFilter == mMagFilter &&
      entry != nullptr && entry->vertex == mEntry.vertex && entry->pixel == mEntry.pixel &&
      std::memcmp(sprite->mScissor, mScissor, sizeof mScissor) == 0 && sprite->uniforms().empty() && !fullScreen;
  if (!continues) {
    // Must come before the assignments below, since flush draws the old triangles with the state
    // held in these members.
    flush(ctx);
    mTextures = textures;
    mState = state;
    mMinFilter = sprite->mMinFilter;
    mMagFilter = sprite->mMagFilter;
    mEntry = entry != nullptr ? *entry : QelSceneGraph::QelShaderSet::Entry();
    mUniforms = &sprite->uniforms();
    std::memcpy(mScissor, sprite->mScissor, sizeof mScissor);
  }

  float c[4], a[4];
  std::memcpy(c, sprite->mParams.getWorldColor(), sizeof c);
  std::memcpy(a, sprite->mParams.getWorldAddColor(), sizeof a);

  // Ignores the cell and covers the pass's scissor rectangle, measured from the centre of the
  // target. On a target 800 wide, px = -400 gives X = -1 and u = 0, and px = 400 gives X = 1 and u
  // = 1. When drawing into a render target, u and v move by half a texel, here 0.5 / 800.
  if (fullScreen) {
    float tw = 0, th = 0;
    ctx->targetSize(tw, th);
    const bool intoTarget = static_cast<bool>(ctx->mRenderTarget);
    const float* r = ctx->mScissor;
    const float sx[2] = {-1, 1};
    // (-1,-1), (-1,1), (1,1) and (-1,-1), (1,1), (1,-1) in corner signs.
    const int corners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (const auto& k : corners) {
      QelSpriteVertex& v = mVertices[mCount++];
      const float px = k[0] ? r[0] + r[2] : r[0], py = k[1] ? r[1] + r[3] : r[1];
      const float X = tw > 0 ? px / (tw / 2) : 0, Y = th > 0 ? py / (th / 2) : 0;
      v.x = X;
      v.y = Y;
      v.z = 0;
      v.u = (X + 1) / 2 + (intoTarget && tw > 0 ? 0.5f / tw : 0);
      v.v = (1 - Y) / 2 + (intoTarget && th > 0 ? 0.5f / th : 0);
      std::memcpy(v.mod, c, sizeof c);
      std::memcpy(v.add, a, sizeof a);
      // The corner's signs take the place of the sprite's mColor2, giving the shader each corner's
      // position within the rectangle as -1 or 1.
      const float c2[4] = {sx[k[0]], sx[k[1]], 0, 0};
      std::memcpy(v.c2, c2, sizeof c2);
      std::memcpy(v.c3, sprite->mColor3, sizeof v.c3);
    }
    flush(ctx);
    mUniforms = nullptr;
    return;
  }

  if (hasCell) {
    float m[16];
    std::memcpy(m, sprite->mParams.getWorldMatrix().values(), sizeof m);
    // The cast cuts towards zero, so 10.7 becomes 10 and -3.5 becomes -3. Only the x and y
    // translation is snapped; scale and rotation stay exact.
    if (sprite->mPixelSnap) {
      m[12] = static_cast<float>(static_cast<int32_t>(m[12]));
      m[13] = static_cast<float>(static_cast<int32_t>(m[13]));
    }
    // Writes one vertex per index, as the draw uses no index buffer: a quad of four vertices
    // becomes six.
    for (uint32_t i = 0; i < view.indexCount; ++i) {
      float src[9];
      // Copies 20 or 36 bytes, so for kind 0 the colour part of src stays unset and must not be
      // read.
      std::memcpy(src, view.vertices + size_t(view.indices[i]) * view.stride, view.stride);
      QelSpriteVertex& v = mVertices[mCount++];
      v.x = src[0] * m[0] + src[1] * m[4] + src[2] * m[8] + m[12];
      v.y = src[0] * m[1] + src[1] * m[5] + src[2] * m[9] + m[13];
      v.z = src[0] * m[2] + src[1] * m[6] + src[2] * m[10] + m[14];
      v.u = src[3];
      v.v = src[4];
      if (view.kind == 1) {
        for (int k = 0; k < 4; ++k) v.mod[k] = src[5 + k] * c[k];
      } else {
        std::memcpy(v.mod, c, sizeof c);
      }
      std::memcpy(v.add, a, sizeof a);
      std::memcpy(v.c2, sprite->mColor2, sizeof v.c2);
      std::memcpy(v.c3, sprite->mColor3, sizeof v.c3);
      // A whole batch of triangles: 1020 is a multiple of 3.
      if (mCount == kMaxVertices) flush(ctx);
    }
  }
  // These uniforms belong to this sprite alone, so its triangles are drawn at once and the pointer
  // is dropped before another sprite can follow.
  if (!sprite->uniforms().empty()) {
    flush(ctx);
    mUniforms = nullptr;
  }
}

// Records the gathered triangles as one draw and empties the batch; with nothing gathered it
// records nothing. The batch's own shader set is used if it has a vertex shader, otherwise the
// built-in shader with the "diffuse" texture.
void QelSOSprite::QelSORendererSprite::flush(Ctx* ctx) {
  if (mCount == 0) return;
  using Buf = QelGraCmd::QelCmdBuffer;
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  if (mEntry.vertex) {
    if (eng != nullptr) eng->applyShaderSet(ctx, mEntry, mTextures.get(), mUniforms);
    // A shader set has been applied in between, so the next batch with the built-in shader sends
    // its matrices again.
    mViewDirty = 1;
  } else {
    G::QelResTexture* tex = mTextures ? mTextures->getTexture(kDiffuseHash) : nullptr;
    // Untextured geometry is never drawn, not even with the next batch.
    if (tex == nullptr || ctx == nullptr) {
      mCount = 0;
      return;
    }
    if (mViewDirty) {
      Buf::push(G::CmdSetViewProjMat(mShader->handle(), ctx->mViewMatrix, ctx->viewProjMatrix()));
      mViewDirty = 0;
    }
    Buf::push(G::CmdSetCurrentShader(mShader->handle()));
    Buf::push(G::CmdSetCurrentTex(tex->handle(), 0));
    Buf::push(G::CmdSetSamplerState(0, 0, static_cast<uint32_t>(mMinFilter)));
    Buf::push(G::CmdSetSamplerState(0, 1, static_cast<uint32_t>(mMagFilter)));
    Buf::push(G::CmdSetSamplerState(0, 2, 1));
    Buf::push(G::CmdSetSamplerState(0, 3, 1));
  }
  // A scissor width other than 0 selects the batch's own rectangle. Without a context there is no
  // pass rectangle to fall back on, so its own is used then too.
  const float* r = mScissor[2] != 0 || ctx == nullptr ? mScissor : ctx->mScissor;
  Buf::push(G::CmdSetCissorRect(r[0], r[1], r[2], r[3]));
  Buf::push(G::CmdSetBlendMode(static_cast<uint32_t>(mState.colorBlend), static_cast<uint32_t>(mState.alphaBlend)));
  // Bit 3 goes to the first argument and bit 0 to the last: 0x0f gives 1, 1, 1, 1 and 0x0e gives
  // 1, 1, 1, 0.
  const uint8_t m = mState.colorMask;
  Buf::push(G::CmdSetColorMask((m >> 3) & 1, (m >> 2) & 1, (m >> 1) & 1, m & 1));
  Buf::push(G::CmdSetRenderState(0, mState.stencilTest));
  Buf::push(G::CmdSetStencilFunc(static_cast<uint32_t>(mState.stencilFunc), static_cast<uint32_t>(mState.stencilRef),
                                 static_cast<uint32_t>(mState.stencilMask)));
  Buf::push(G::CmdSetStencilOp(static_cast<uint32_t>(mState.stencilFail),
                               static_cast<uint32_t>(mState.stencilDepthFail),
                               static_cast<uint32_t>(mState.stencilPass)));
  Buf::push(G::CmdSetCurrentVB(mVB->handle()));
  // Limited to the built-in shader, because a shader set may treat alpha differently.
  if (!mEntry.vertex && !anyAlpha(mVertices, mCount)) {
    // The built-in shader discards every pixel whose alpha is below 1/256:
    // with no alpha in either colour of any vertex nothing would reach the
    // target (a fade at rest covers the whole screen so). The state stands
    // as for any batch.
    mCount = 0;
    return;
  }
  QelSharedBuffer::SPtr bytes;
  if (mCount == kMaxVertices) {
    // bytes must take its reference before takeBatchBytes runs; otherwise the full buffer could be
    // picked as the next one to fill while its data still waits to be uploaded.
    bytes = mBatchBytes;
    takeBatchBytes();
  } else {
    // A partial batch is copied, so the large buffer stays in place and is filled again from the
    // start.
    bytes = vertexBytes(static_cast<int32_t>(mCount * sizeof(QelSpriteVertex)));
    std::memcpy(bytes->data(), mVertices, static_cast<size_t>(bytes->size()));
  }
  Buf::push(G::CmdWriteVB(mVB->handle(), bytes.get()));
  // Three vertices make a triangle, so 6 vertices are drawn as 2.
  Buf::push(G::CmdDraw(2, 0, mCount / 3));
  mCount = 0;
}

// Finds a spare buffer of exactly this size or makes a new one. The raw pointer carries no
// reference, so the caller must store it in a shared pointer before the next call, or the same
// buffer could be returned twice.
QelSharedBuffer* QelSOSprite::QelSORendererSprite::vertexBytes(int32_t size) {
  // The executing thread drops its references under the shared lock; a
  // buffer held only here is one nobody reads any more.
  QelSharedLockScope lock;
  for (const QelSharedBuffer::SPtr& b : mVertexBytes)
    if (b->size() == size && b->refCount() == 1) return b.get();
  auto* fresh = new QelSharedBuffer(size);
  // Once the list is full, further buffers are not kept here and live only as long as their users
  // hold them.
  if (mVertexBytes.size() < kMaxSpareBuffers) mVertexBytes.emplace_back(fresh);
  return fresh;
}
