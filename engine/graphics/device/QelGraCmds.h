/*
 * Describes device work as records, so that producers need not touch the device themselves. A
 * producer builds a record and pushes it into the current write buffer;
 * QelSGraEng::submitCmdBuffer hands that buffer over, and consumeCmdBuffer drains it into
 * QelDevice::execute. Building a record mainly stores arguments, and the device work waits until
 * the record is executed. Handles, resources and byte buffers are held through shared pointers, so
 * a record keeps them alive until it is destroyed, whether or not it ever ran.
 */
#pragma once
// The 45 graphics commands. Each record is the 12-byte nominal head (id, size)
// and the payload fields in order; kSize is the nominal record size that the
// command buffer counts. Push a command with QelGraCmd::QelCmdBuffer::push.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/device/QelGfxHandles.h"
#include "engine/graphics/device/QelGraCmd.h"
#include "engine/graphics/device/QelSGraEng.h"

// Gives a class the two constants that its constructor passes on to Cmd. Ids run from 0 to 44
// without a gap. To get kSize, add the payload to the 12-byte head, counting 4 bytes for a handle
// or buffer pointer and rounding up to a multiple of 4: CmdWriteIB has two pointers, so 12 + 4 + 4
// = 20. It is not sizeof, which is larger where pointers take 8 bytes, so never allocate or copy
// by it.
#define QEL_CMD_HEAD(Name, Id, Size)            \
  static constexpr uint32_t kId = Id;           \
  static constexpr uint32_t kSize = Size;

class QelSGraEng::CmdInit : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdInit, 0, 16)
  CmdInit() : Cmd(kId, kSize) {}
  // A constant payload word that no constructor argument sets; it accounts for the 4 bytes above
  // the bare head.
  uint32_t mWord = 0x20000000;
};

class QelSGraEng::CmdBeginScene : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdBeginScene, 1, 12)
  CmdBeginScene() : Cmd(kId, kSize) {}
};

class QelSGraEng::CmdEndScene : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdEndScene, 2, 12)
  CmdEndScene() : Cmd(kId, kSize) {}
};

// The values for colour, depth and stencil travel in every record, and mFlags picks which are
// meant: 3 asks for colour and depth, 7 for stencil as well. The payload is seven 4-byte fields,
// 12 + 28 = 40.
class QelSGraEng::CmdClear : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdClear, 3, 40)
  CmdClear(float r, float g, float b, float a, float depth, int32_t stencil, uint32_t flags)
      : Cmd(kId, kSize), mRed(r), mGreen(g), mBlue(b), mAlpha(a), mDepth(depth), mStencil(stencil), mFlags(flags) {}
  float mRed, mGreen, mBlue, mAlpha;
  float mDepth;
  int32_t mStencil;
  // Bit 0 colour, bit 1 depth, bit 2 stencil.
  uint32_t mFlags;
};

class QelSGraEng::CmdFlip : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdFlip, 4, 12)
  CmdFlip() : Cmd(kId, kSize) {}
};

class QelSGraEng::CmdReset : public QelGraCmd::Cmd {
 public:
  // Head and payload come to 12 + 4 + 4 + 1 = 21 bytes, rounded up to 24.
  QEL_CMD_HEAD(CmdReset, 5, 24)
  CmdReset(int32_t width, int32_t height, uint8_t windowed)
      : Cmd(kId, kSize), mWidth(width), mHeight(height), mWindowed(windowed) {}
  int32_t mWidth, mHeight;
  uint8_t mWindowed;
};

class QelSGraEng::CmdCreateIB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCreateIB, 6, 32)
  CmdCreateIB(QelHandleIB* h, int32_t dynamic, int32_t wide, uint32_t count, uint32_t flags)
      : Cmd(kId, kSize), mHandle(h), mDynamic(dynamic), mWide(wide), mCount(count), mFlags(flags) {}
  // The record takes a reference of its own, so the producer may let go of its handle as soon as
  // the record is pushed.
  QelTSharedPointer<QelHandleIB> mHandle;
  int32_t mDynamic, mWide;
  uint32_t mCount;
  // Bit 0: keep a shadow copy.
  uint32_t mFlags;
};

// Carries the data by reference, not as a copy: mBytes points at the producer's buffer, so bytes
// changed between the push and the execution change for this record too.
class QelSGraEng::CmdWriteIB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdWriteIB, 7, 20)
  CmdWriteIB(QelHandleIB* h, QelSharedBuffer* bytes) : Cmd(kId, kSize), mHandle(h), mBytes(bytes) {}
  QelTSharedPointer<QelHandleIB> mHandle;
  QelSharedBufferPtr mBytes;
};

// The shared pointer keeps the handle valid until the delete has been executed, even if the
// producer has dropped its own reference by then.
class QelSGraEng::CmdDeleteIB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteIB, 8, 16)
  explicit CmdDeleteIB(QelHandleIB* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleIB> mHandle;
};

class QelSGraEng::CmdSetCurrentIB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentIB, 9, 16)
  explicit CmdSetCurrentIB(QelHandleIB* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleIB> mHandle;
};

class QelSGraEng::CmdCreateVB : public QelGraCmd::Cmd {
 public:
  // The attribute list counts as a flat 12 bytes, however many attributes it holds: 12 + 4 + 4 +
  // 12 + 4 + 4 = 40.
  QEL_CMD_HEAD(CmdCreateVB, 10, 40)
  CmdCreateVB(QelHandleVB* h, int32_t dynamic, QelVertexAttrList attrs, uint32_t count, uint32_t flags)
      : Cmd(kId, kSize), mHandle(h), mDynamic(dynamic), mAttrs(std::move(attrs)), mCount(count), mFlags(flags) {}
  QelTSharedPointer<QelHandleVB> mHandle;
  int32_t mDynamic;
  // CmdWriteVB sends bytes alone, so this list is where the vertex layout is stated.
  QelVertexAttrList mAttrs;
  uint32_t mCount;
  uint32_t mFlags;
};

class QelSGraEng::CmdWriteVB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdWriteVB, 11, 20)
  CmdWriteVB(QelHandleVB* h, QelSharedBuffer* bytes) : Cmd(kId, kSize), mHandle(h), mBytes(bytes) {}
  QelTSharedPointer<QelHandleVB> mHandle;
  QelSharedBufferPtr mBytes;
};

class QelSGraEng::CmdDeleteVB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteVB, 12, 16)
  explicit CmdDeleteVB(QelHandleVB* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleVB> mHandle;
};

class QelSGraEng::CmdSetCurrentVB : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentVB, 13, 16)
  explicit CmdSetCurrentVB(QelHandleVB* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleVB> mHandle;
};

// The built-in pixel shader goes with every shader created this way.
class QelSGraEng::CmdCreateShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCreateShader, 14, 256)
  CmdCreateShader(QelHandleShader* h, std::string_view vertexSource, QelVertexAttrList attrs);
  QelTSharedPointer<QelHandleShader> mHandle;
  QelString mVertexSource;
  QelString mVertexProfile;
  QelString mPixelSource;
  QelString mPixelProfile;
  QelVertexAttrList mAttrs;

 private:
  // Private, so outside code cannot supply pixel source of its own; the public constructor has no
  // parameter for it.
  CmdCreateShader(QelHandleShader* h, std::string_view vertexSource, std::string_view pixelSource,
                  QelVertexAttrList attrs);
};

class QelSGraEng::CmdDeleteShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteShader, 15, 16)
  explicit CmdDeleteShader(QelHandleShader* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleShader> mHandle;
};

class QelSGraEng::CmdSetCurrentShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentShader, 16, 16)
  explicit CmdSetCurrentShader(QelHandleShader* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleShader> mHandle;
};

class QelSGraEng::CmdDraw : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDraw, 17, 24)
  CmdDraw(uint32_t type, uint32_t first, uint32_t primitives)
      : Cmd(kId, kSize), mType(type), mFirst(first), mPrimitiveCount(primitives) {}
  // 0 point list, 1 line list, 2 triangle list, 3 triangle strip.
  uint32_t mType;
  uint32_t mFirst;
  // Counts primitives, not vertices, so the number of vertices used depends on mType: two
  // primitives are 6 vertices as a triangle list but 4 as a triangle strip.
  uint32_t mPrimitiveCount;
};

class QelSGraEng::CmdDrawIndexed : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDrawIndexed, 18, 24)
  CmdDrawIndexed(uint32_t type, uint32_t firstIndex, uint32_t indexCount)
      : Cmd(kId, kSize), mType(type), mFirstIndex(firstIndex), mIndexCount(indexCount) {}
  uint32_t mType;
  uint32_t mFirstIndex;
  // Counts indices, unlike CmdDraw::mPrimitiveCount: a quad drawn as two separate triangles is 6
  // here and 2 there.
  uint32_t mIndexCount;
};

// Can be built from a handle or from a texture resource, but has a member for the handle only, so
// it does not keep the resource alive. A bare nullptr as first argument does not compile, since it
// fits both constructors.
class QelSGraEng::CmdCreateTex : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCreateTex, 19, 36)
  CmdCreateTex(QelHandleTexture* h, int32_t dynamic, uint32_t format, uint32_t width, uint32_t height,
               uint32_t flags)
      : Cmd(kId, kSize), mHandle(h), mDynamic(dynamic), mFormat(format), mWidth(width), mHeight(height),
        mFlags(flags) {}
  // Stores width and height in the texture resource as well.
  CmdCreateTex(QelResTexture* res, int32_t dynamic, uint32_t format, uint32_t width, uint32_t height,
               uint32_t flags);
  QelTSharedPointer<QelHandleTexture> mHandle;
  int32_t mDynamic;
  uint32_t mFormat;
  uint32_t mWidth, mHeight;
  // Bit 0 keep a shadow copy, bit 1 render target.
  uint32_t mFlags;
};

class QelSGraEng::CmdWriteTex : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdWriteTex, 20, 40)
  CmdWriteTex(QelHandleTexture* h, QelSharedBuffer* pixels, uint32_t format, int32_t x, int32_t y,
              int32_t width, int32_t height)
      : Cmd(kId, kSize), mHandle(h), mPixels(pixels), mFormat(format), mX(x), mY(y), mWidth(width),
        mHeight(height) {}
  QelTSharedPointer<QelHandleTexture> mHandle;
  QelSharedBufferPtr mPixels;
  uint32_t mFormat;
  int32_t mX, mY, mWidth, mHeight;
};

class QelSGraEng::CmdDeleteTex : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteTex, 21, 16)
  explicit CmdDeleteTex(QelHandleTexture* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleTexture> mHandle;
};

class QelSGraEng::CmdSetCurrentTex : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentTex, 22, 20)
  CmdSetCurrentTex(QelHandleTexture* h, uint32_t stage) : Cmd(kId, kSize), mHandle(h), mStage(stage) {}
  QelTSharedPointer<QelHandleTexture> mHandle;
  uint32_t mStage;
};

class QelSGraEng::CmdSetViewProjMat : public QelGraCmd::Cmd {
 public:
  // A QelMatrix counts as 76 bytes: 12 + 4 + 2 * 76 = 168 here, and 12 + 4 + 76 = 92 in
  // CmdSetModelMat.
  QEL_CMD_HEAD(CmdSetViewProjMat, 23, 168)
  CmdSetViewProjMat(QelHandleShader* h, const QelMatrix& view, const QelMatrix& viewProj)
      : Cmd(kId, kSize), mHandle(h), mView(view), mViewProj(viewProj) {}
  QelTSharedPointer<QelHandleShader> mHandle;
  // Both matrices are stored by value, so the caller may go on to change its own. Nothing here
  // multiplies them: the caller passes the combined matrix ready-made and has to recompute it when
  // the view changes.
  QelMatrix mView;
  QelMatrix mViewProj;
};

// With the origin at the centre, the whole of an 800 by 600 target is x -400, y -300, width 800,
// height 600.
class QelSGraEng::CmdSetCissorRect : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCissorRect, 24, 28)
  CmdSetCissorRect(float x, float y, float w, float h) : Cmd(kId, kSize), mX(x), mY(y), mWidth(w), mHeight(h) {}
  // Lower-left corner from the target's centre, y up.
  float mX, mY, mWidth, mHeight;
};

// Each record sets both modes, so a caller that wants to change one must repeat the other.
class QelSGraEng::CmdSetBlendMode : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetBlendMode, 25, 20)
  CmdSetBlendMode(uint32_t colour, uint32_t alpha) : Cmd(kId, kSize), mColourMode(colour), mAlphaMode(alpha) {}
  uint32_t mColourMode, mAlphaMode;
};

// Sets one state of one sampler. What mValue means depends on mState: 1 is linear for states 0 and
// 1 but clamp for 2 and 3. Clamping both axes of sampler 0 takes two records, (0, 2, 1) and (0, 3,
// 1).
class QelSGraEng::CmdSetSamplerState : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetSamplerState, 26, 24)
  CmdSetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
      : Cmd(kId, kSize), mSampler(sampler), mState(state), mValue(value) {}
  uint32_t mSampler;
  // 0 min filter, 1 mag filter, 2 address U, 3 address V.
  uint32_t mState;
  // Filters: 0 point, 1 linear. Addressing: 0 wrap, 1 clamp.
  uint32_t mValue;
};

class QelSGraEng::CmdCreateRTarget : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCreateRTarget, 27, 28)
  // Stores format, width and height in the render target and its colour texture.
  CmdCreateRTarget(QelResRTarget* target, uint32_t format, uint32_t width, uint32_t height);
  // Copying and destroying take and drop a reference to mTarget. They are defined out of line, as
  // is the constructor, so code that includes this header needs no full definition of
  // QelResRTarget for them. Declaring them also suppresses the implicit move constructor: moving a
  // record copies it.
  CmdCreateRTarget(const CmdCreateRTarget& o);
  ~CmdCreateRTarget() override;
  // Holds the resource itself, where CmdSetCurrentRTarget and CmdDeleteRTarget hold the handle.
  QelTSharedPointer<QelResRTarget> mTarget;
  uint32_t mFormat;
  uint32_t mWidth, mHeight;
};

class QelSGraEng::CmdSetCurrentRTarget : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentRTarget, 28, 16)
  // Null selects the back buffer.
  explicit CmdSetCurrentRTarget(QelHandleRTarget* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleRTarget> mHandle;
};

class QelSGraEng::CmdDeleteRTarget : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteRTarget, 29, 16)
  explicit CmdDeleteRTarget(QelHandleRTarget* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleRTarget> mHandle;
};

class QelSGraEng::CmdSetFaceCullingMode : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetFaceCullingMode, 30, 16)
  explicit CmdSetFaceCullingMode(uint32_t mode) : Cmd(kId, kSize), mMode(mode) {}
  // 0 none, 1 clockwise, 2 counter-clockwise.
  uint32_t mMode;
};

class QelSGraEng::CmdSetCurrentDisplay : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentDisplay, 31, 16)
  explicit CmdSetCurrentDisplay(uint32_t display) : Cmd(kId, kSize), mDisplay(display) {}
  uint32_t mDisplay;
};

class QelSGraEng::CmdTransferBuffer : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdTransferBuffer, 32, 12)
  CmdTransferBuffer() : Cmd(kId, kSize) {}
};

class QelSGraEng::CmdSetModColor : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetModColor, 33, 28)
  CmdSetModColor(float r, float g, float b, float a) : Cmd(kId, kSize), mColor{r, g, b, a} {}
  float mColor[4];
};

class QelSGraEng::CmdSetAddColor : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetAddColor, 34, 28)
  CmdSetAddColor(float r, float g, float b, float a) : Cmd(kId, kSize), mColor{r, g, b, a} {}
  float mColor[4];
};

class QelSGraEng::CmdSetModelMat : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetModelMat, 35, 92)
  CmdSetModelMat(QelHandleShader* h, const QelMatrix& model) : Cmd(kId, kSize), mHandle(h), mModel(model) {}
  QelTSharedPointer<QelHandleShader> mHandle;
  QelMatrix mModel;
};

class QelSGraEng::CmdSetColorMask : public QelGraCmd::Cmd {
 public:
  // The four one-byte entries fill exactly 4 bytes, so nothing is rounded: 12 + 4 = 16.
  QEL_CMD_HEAD(CmdSetColorMask, 36, 16)
  CmdSetColorMask(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : Cmd(kId, kSize), mMask{r, g, b, a} {}
  uint8_t mMask[4];
};

// Switches one test per record: (0, 1) turns the stencil test on, (1, 1) the depth test.
class QelSGraEng::CmdSetRenderState : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetRenderState, 37, 20)
  CmdSetRenderState(uint32_t state, uint32_t value) : Cmd(kId, kSize), mState(state), mValue(value) {}
  // 0 stencil test, 1 depth test; value 1 = on.
  uint32_t mState, mValue;
};

class QelSGraEng::CmdSetStencilFunc : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetStencilFunc, 38, 24)
  CmdSetStencilFunc(uint32_t func, uint32_t ref, uint32_t mask) : Cmd(kId, kSize), mFunc(func), mRef(ref), mMask(mask) {}
  uint32_t mFunc, mRef, mMask;
};

// The three arguments share one type, so the compiler accepts them in any order; keep to fail,
// depth fail, pass.
class QelSGraEng::CmdSetStencilOp : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetStencilOp, 39, 24)
  CmdSetStencilOp(uint32_t fail, uint32_t depthFail, uint32_t pass)
      : Cmd(kId, kSize), mFail(fail), mDepthFail(depthFail), mPass(pass) {}
  uint32_t mFail, mDepthFail, mPass;
};

// Never recorded: the create-shader handler builds two and runs them directly.
class QelSGraEng::CmdCompileShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCompileShader, 40, 16)
  explicit CmdCompileShader(QelResShaderSource* source);
  // Out of line for the same reason as in CmdCreateRTarget: QelResShaderSource can stay a forward
  // declaration for code that includes this header.
  CmdCompileShader(const CmdCompileShader& o);
  ~CmdCompileShader() override;
  QelTSharedPointer<QelResShaderSource> mSource;
};

class QelSGraEng::CmdCreateSeparateShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdCreateSeparateShader, 41, 20)
  CmdCreateSeparateShader(QelHandleSeparateShader* h, QelSharedBuffer* code) : Cmd(kId, kSize), mHandle(h), mCode(code) {}
  QelTSharedPointer<QelHandleSeparateShader> mHandle;
  QelSharedBufferPtr mCode;
};

class QelSGraEng::CmdSetCurrentSeparateShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetCurrentSeparateShader, 42, 16)
  explicit CmdSetCurrentSeparateShader(QelHandleSeparateShader* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleSeparateShader> mHandle;
};

class QelSGraEng::CmdDeleteSeparateShader : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdDeleteSeparateShader, 43, 16)
  explicit CmdDeleteSeparateShader(QelHandleSeparateShader* h) : Cmd(kId, kSize), mHandle(h) {}
  QelTSharedPointer<QelHandleSeparateShader> mHandle;
};

// Carries the arguments of QelSGraEng::setUniform in the same order. The payload is 4 + 4 + 64 + 4
// + 4 bytes, which with the head gives 92.
class QelSGraEng::CmdSetUniformData : public QelGraCmd::Cmd {
 public:
  QEL_CMD_HEAD(CmdSetUniformData, 44, 92)
  CmdSetUniformData(uint32_t kind, uint32_t nameHash, const float* value16, uint32_t byteCount, uint32_t index);
  // 0 for the vertex shader, 1 for the pixel shader; setUniform asserts on anything larger.
  uint32_t mKind;
  // setUniform looks this hash up in the index tree of the current layout and leaves the constants
  // unchanged if it is not there.
  uint32_t mNameHash;
  // Sixteen floats even for a smaller uniform: setUniform picks from a 4 by 4 block or copies all
  // 64 bytes, and only then trims to the byte count.
  float mValue[16];
  // At most 64, and at most the element size given in the layout; beyond either, setUniform writes
  // nothing.
  uint32_t mByteCount;
  // Zero-based and below the element count in the layout: for an array of 4 the last index is 3,
  // and 4 writes nothing.
  uint32_t mElementIndex;
};

#undef QEL_CMD_HEAD
