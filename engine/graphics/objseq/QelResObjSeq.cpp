/*
 * Swaps and releases the data and GPU handles of the graphics resources, and gives their loaders
 * helpers for copying bytes and making textures. Setters and destructors take the same
 * process-wide lock, so a handle is not replaced while another holder of that lock is using it.
 * Textures are made by pushing commands, with creation ahead of the pixel write.
 */
#include "engine/graphics/objseq/QelResObjSeq.h"

#include <cstring>

#include "engine/graphics/device/QelGraCmds.h"
#include "port/spritekit/QelSpriteKit.h"

// Handles are reset by hand because members are destroyed after the body, when the lock scope has
// already ended.
QelResObjSeq::~QelResObjSeq() {
  QelSharedLockScope lock;
  mTargets.clear();
  mPass.reset();
  mTextureSet.reset();
  mCells.reset();
  mObjectData.reset();
}

void QelResObjSeq::setObjectData(QelSharedBuffer* data) {
  QelSharedLockScope lock;
  mObjectData = data;
}

// The copy is made before locking, so the lock covers just the swap, and the caller's block is not
// needed afterwards.
void QelResObjSeq::setData(const uint8_t* cells, uint32_t size) {
  QelSharedBuffer::SPtr copy(qelCopyBuffer(cells, size));
  QelSharedLockScope lock;
  mCells = copy;
}

void QelResObjSeq::setTextureSet(QelSGraEng::QelTextureSet* set) {
  QelSharedLockScope lock;
  mTextureSet = set;
}

void QelResObjSeq::setRenderingPass(QelSceneGraph::QelResRenderingPass* pass) {
  QelSharedLockScope lock;
  mPass = pass;
}

// Adds to the list, unlike the other setters, which replace; the same target added twice is kept
// twice.
void QelResObjSeq::addRenderTarget(QelSGraEng::QelResRTarget* target) {
  QelSharedLockScope lock;
  mTargets.emplace_back(target);
}

QelResScroll::~QelResScroll() {
  QelSharedLockScope lock;
  mTextureSet.reset();
  mData.reset();
  mClearTexels.reset();
}

void QelResScroll::setClearTexels(QelSharedBuffer* bits) {
  QelSharedLockScope lock;
  mClearTexels = bits;
}

void QelResScroll::setData(QelSharedBuffer* data) {
  QelSharedLockScope lock;
  mData = data;
}

void QelResScroll::setTextureSet(QelSGraEng::QelTextureSet* set) {
  QelSharedLockScope lock;
  mTextureSet = set;
}

QelResSSBP::~QelResSSBP() {
  // Taken out of the kit before the bytes are let go, so the registration ends while they are
  // still held.
  ss::ResourceManager::getInstance()->removeData(nameHash());
  QelSharedLockScope lock;
  mData.reset();
}

void QelResSSBP::setData(QelSharedBuffer* data) {
  QelSharedLockScope lock;
  mData = data;
}

QelResSSBPI::~QelResSSBPI() {
  QelSharedLockScope lock;
  mEffectData.reset();
  // If this is the last handle, the project's destructor runs here, inside the lock scope.
  mProject.reset();
}

void QelResSSBPI::setProject(QelResSSBP* project) {
  QelSharedLockScope lock;
  mProject = project;
}

void QelResSSBPI::setEffectData(QelSharedBuffer* data) {
  QelSharedLockScope lock;
  mEffectData = data;
}

// The caller must take the result into a handle. A size of 0 gives an empty buffer, and null bytes
// copy nothing.
QelSharedBuffer* qelCopyBuffer(const uint8_t* bytes, uint32_t size) {
  auto* buffer = new QelSharedBuffer(static_cast<int32_t>(size));
  if (size > 0 && bytes) std::memcpy(buffer->data(), bytes, size);
  return buffer;
}

QelTSharedPointer<QelSGraEng::QelResTexture> qelMakeTexture(int32_t dynamic, uint32_t format, uint32_t width,
                                                           uint32_t height, uint32_t flags, const uint8_t* pixels,
                                                           uint32_t size, uint32_t allocHeight) {
  using G = QelSGraEng;
  QelTSharedPointer<G::QelResTexture> texture(new G::QelResTexture);
  // A nonzero allocHeight makes the texture taller than the image: height 100 with allocHeight 128
  // creates 128 rows and writes 100.
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(texture.get(), dynamic, format, width, allocHeight ? allocHeight : height, flags));
  // The write command gets its own copy, so the caller's pixels need not outlive this call.
  QelSharedBuffer::SPtr copy(qelCopyBuffer(pixels, size));
  QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(texture->handle(), copy.get(), format, 0, 0, static_cast<int32_t>(width),
                                               static_cast<int32_t>(height)));
  return texture;
}
