/*
 * Hands out storage for command records, steps over them again and frees them, and builds the
 * commands whose constructors are out of line. Appending reserves a slot here and copies the
 * record into it; draining later finds the next record through the stride table. Two measures
 * advance side by side: nominal sizes decide how much fits, byte strides decide where a record
 * lies. Both must count the same records, or draining would read from the wrong place.
 */
#include "engine/graphics/device/QelGraCmd.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"

namespace QelGraCmd {

namespace {
// Rounds up to a multiple of 8 exactly as the buffer's strideOf does when appending: 52 becomes
// 56, and 56 stays 56. If the two differed, drain would miss the start of the next record.
template <class T>
constexpr uint32_t stride() {
  static_assert(T::kId < kCmdCount);
  return static_cast<uint32_t>((sizeof(T) + 7) & ~size_t{7});
}
using G = QelSGraEng;
// Indexed by command id, so entry n must belong to the command whose kId is n. The assertion
// checks only that an id is in range, not its place in this list.
constexpr uint32_t kStrides[kCmdCount] = {
    stride<G::CmdInit>(), stride<G::CmdBeginScene>(), stride<G::CmdEndScene>(), stride<G::CmdClear>(),
    stride<G::CmdFlip>(), stride<G::CmdReset>(), stride<G::CmdCreateIB>(), stride<G::CmdWriteIB>(),
    stride<G::CmdDeleteIB>(), stride<G::CmdSetCurrentIB>(), stride<G::CmdCreateVB>(), stride<G::CmdWriteVB>(),
    stride<G::CmdDeleteVB>(), stride<G::CmdSetCurrentVB>(), stride<G::CmdCreateShader>(),
    stride<G::CmdDeleteShader>(), stride<G::CmdSetCurrentShader>(), stride<G::CmdDraw>(),
    stride<G::CmdDrawIndexed>(), stride<G::CmdCreateTex>(), stride<G::CmdWriteTex>(), stride<G::CmdDeleteTex>(),
    stride<G::CmdSetCurrentTex>(), stride<G::CmdSetViewProjMat>(), stride<G::CmdSetCissorRect>(),
    stride<G::CmdSetBlendMode>(), stride<G::CmdSetSamplerState>(), stride<G::CmdCreateRTarget>(),
    stride<G::CmdSetCurrentRTarget>(), stride<G::CmdDeleteRTarget>(), stride<G::CmdSetFaceCullingMode>(),
    stride<G::CmdSetCurrentDisplay>(), stride<G::CmdTransferBuffer>(), stride<G::CmdSetModColor>(),
    stride<G::CmdSetAddColor>(), stride<G::CmdSetModelMat>(), stride<G::CmdSetColorMask>(),
    stride<G::CmdSetRenderState>(), stride<G::CmdSetStencilFunc>(), stride<G::CmdSetStencilOp>(),
    stride<G::CmdCompileShader>(), stride<G::CmdCreateSeparateShader>(),
    stride<G::CmdSetCurrentSeparateShader>(), stride<G::CmdDeleteSeparateShader>(),
    stride<G::CmdSetUniformData>(),
};
}  // namespace

uint32_t cmdStride(uint32_t id) { return id < kCmdCount ? kStrides[id] : 0; }

// The doubling is done in 64 bits and capped to fit the signed size. Limiting the reserve to the
// capacity keeps mCapacity - mReserve from wrapping below zero.
QelCmdBuffer::QelCmdBuffer(uint32_t capacity, uint32_t reserve)
    // Not cleared: every record is constructed before it is read.
    : QelSharedBuffer(static_cast<int32_t>(std::min<uint64_t>(uint64_t{capacity} * 2, 0x7FFFFFF0))),
      mCapacity(capacity),
      mReserve(reserve < capacity ? reserve : capacity) {}

QelCmdBuffer::~QelCmdBuffer() {
  // Records that never ran still hold references to handles and buffers.
  drain([](Cmd&) {});
  // The drain has already run the destructors but leaves the pointers in the list, so only the raw
  // blocks remain to be freed.
  for (Cmd* c : mOverflow) ::operator delete(static_cast<void*>(c));
}

void QelCmdBuffer::recycle() {
  drain([](Cmd&) {});
  for (Cmd* c : mOverflow) ::operator delete(static_cast<void*>(c));
  // An empty list also lets ordinary commands in again, as reserveSlot turns them away while
  // anything is in overflow.
  mOverflow.clear();
  mOverflowRead = 0;
  mUsed = mReadCursor = mWritePos = mReadPos = mDropped = 0;
}

// Returns raw memory in which append constructs the record, or null when the command is dropped.
void* QelCmdBuffer::reserveSlot(uint32_t id, uint32_t size, uint32_t stride) {
  const bool isProtected = isProtectedCmd(id);
  // Once protected commands spill, ordinary ones stay out so that the
  // overflow list keeps push order with the buffer.
  if (mOverflow.empty()) {
    const uint64_t limit = isProtected ? mCapacity : mCapacity - mReserve;
    const uint64_t room = static_cast<uint64_t>(QelSharedBuffer::size());
    // Reaching the limit exactly counts as full. With capacity 0x10000 and reserve 0x1000 the
    // ordinary limit is 0xF000: at 0xEFF0 used, a record of 12 fits and one of 16 does not. The
    // sums are 64-bit so they cannot wrap.
    if (uint64_t{mUsed} + size < limit && uint64_t{mWritePos} + stride <= room) {
      void* slot = data() + mWritePos;
      mUsed += size;
      mWritePos += stride;
      return slot;
    }
  }
  if (!isProtected) {
    ++mDropped;
    return nullptr;
  }
  // Allocated without a type, to match the plain operator delete in recycle and the destructor.
  void* slot = ::operator new(stride);
  mOverflow.push_back(static_cast<Cmd*>(slot));
  return slot;
}

}  // namespace QelGraCmd

// --- Out-of-line command constructors ------------------------------------------

QelSGraEng::CmdCreateShader::CmdCreateShader(QelHandleShader* h, std::string_view vertexSource,
                                             QelVertexAttrList attrs)
    : CmdCreateShader(h, vertexSource, kQelSpritePixelShaderSource, std::move(attrs)) {}

// The sources are copied into the record because it runs later, when the text behind the views may
// be gone.
QelSGraEng::CmdCreateShader::CmdCreateShader(QelHandleShader* h, std::string_view vertexSource,
                                             std::string_view pixelSource, QelVertexAttrList attrs)
    : Cmd(kId, kSize),
      mHandle(h),
      mVertexSource(std::string(vertexSource)),
      mVertexProfile("vs_2_0"),
      mPixelSource(std::string(pixelSource)),
      mPixelProfile("ps_2_0"),
      mAttrs(std::move(attrs)) {}

QelSGraEng::CmdCreateTex::CmdCreateTex(QelResTexture* res, int32_t dynamic, uint32_t format, uint32_t width,
                                       uint32_t height, uint32_t flags)
    : CmdCreateTex(res ? res->handle() : nullptr, dynamic, format, width, height, flags) {
  // The size is stored when the command is built, not when it runs, so recording code can read it
  // at once.
  if (res != nullptr) {
    res->mWidth = width;
    res->mHeight = height;
  }
}

QelSGraEng::CmdCreateRTarget::CmdCreateRTarget(QelResRTarget* target, uint32_t format, uint32_t width,
                                               uint32_t height)
    : Cmd(kId, kSize), mTarget(target), mFormat(format), mWidth(width), mHeight(height) {
  if (target != nullptr) {
    target->mFormat = format;
    target->mWidth = width;
    target->mHeight = height;
    // A non-null target must already have its colour texture, which gets the same size.
    target->colourTexture()->mWidth = width;
    target->colourTexture()->mHeight = height;
  }
}
QelSGraEng::CmdCreateRTarget::CmdCreateRTarget(const CmdCreateRTarget& o) = default;
QelSGraEng::CmdCreateRTarget::~CmdCreateRTarget() = default;

QelSGraEng::CmdCompileShader::CmdCompileShader(QelResShaderSource* source) : Cmd(kId, kSize), mSource(source) {}
QelSGraEng::CmdCompileShader::CmdCompileShader(const CmdCompileShader& o) = default;
QelSGraEng::CmdCompileShader::~CmdCompileShader() = default;

QelSGraEng::CmdSetUniformData::CmdSetUniformData(uint32_t kind, uint32_t nameHash, const float* value16,
                                                 uint32_t byteCount, uint32_t index)
    : Cmd(kId, kSize), mKind(kind), mNameHash(nameHash), mValue{}, mByteCount(byteCount), mElementIndex(index) {
  // Reads 16 floats whatever byteCount says, so the source must hold 64 bytes even for a smaller
  // value. Null leaves the value all zero.
  if (value16 != nullptr)
    for (int i = 0; i < 16; ++i) mValue[i] = value16[i];
}

// With null bytes the buffer is made but nothing is copied into it. The caller takes over the new
// object, as compileShader does by wrapping it in a QelSharedBufferPtr.
QelSharedBuffer* qelNewSharedBuffer(const void* bytes, int32_t size) {
  QelSharedBuffer* b = new QelSharedBuffer(size);
  if (b->size() > 0 && bytes != nullptr) std::memcpy(b->data(), bytes, static_cast<size_t>(b->size()));
  return b;
}
