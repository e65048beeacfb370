#pragma once
// Executor side of the graphics engine: the device wrapper, the device records
// that handles carry, and the handler entry points. Included only by the
// executor's own sources and by tests that look at device state.
#include <cstdint>
#include <memory>

#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/device/QelGfxHandles.h"
#include "engine/graphics/device/QelGraCmd.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "port/gpu/QelGpuDevice.h"

struct QelSGraEng::QelIBData {
  int32_t resourceId = 0;
  std::shared_ptr<QelGpuIndexBuffer> buffer;
  int32_t dynamic = 0;
  int32_t wide = 0;
  uint32_t count = 0;
  uint32_t flags = 0;
  QelSharedBufferPtr shadow;
};

struct QelSGraEng::QelVBData {
  int32_t resourceId = 0;
  std::shared_ptr<QelGpuVertexBuffer> buffer;
  std::shared_ptr<QelGpuVertexDecl> decl;
  int32_t dynamic = 0;
  QelVertexAttrList attrs;
  uint32_t count = 0;
  uint32_t stride = 0;
  uint32_t flags = 0;
  QelSharedBufferPtr shadow;
};

struct QelSGraEng::QelTextureData {
  int32_t resourceId = 0;
  std::shared_ptr<QelGpuTexture> texture;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;
  int32_t dynamic = 0;
  // Bit 0 shadow copy, bit 1 render target.
  uint32_t flags = 0;
  // Holds texels in the texture's own layout (4 bytes for formats 0 and 1).
  QelSharedBufferPtr shadow;
};

struct QelSGraEng::QelRTargetData {
  int32_t resourceId = 0;
  std::shared_ptr<QelGpuSurface> colour;
  std::shared_ptr<QelGpuSurface> depthStencil;
};

struct QelSGraEng::QelShaderData {
  int32_t resourceId = 0;
  QelTSharedPointer<QelResSeparateShader> vertex;
  QelTSharedPointer<QelResSeparateShader> pixel;
};

struct QelSGraEng::QelSeparateShaderData {
  int32_t resourceId = 0;
  int32_t kind = 0;
  QelSharedBufferPtr layout;
  QelVertexAttrList attrs;
  std::shared_ptr<QelGpuShader> vertexShader;
  std::shared_ptr<QelGpuShader> pixelShader;
  QelString message;
  uint8_t failed = 0;
};

class QelSGraEng::QelDevice {
 public:
  QelDevice(QelSGraEng* engine, QelCmdQueue* queue);
  ~QelDevice();

  // Runs the handler of the record's id.
  void execute(QelGraCmd::Cmd& cmd);
  // Releases the surfaces and lost resources, picks the back-buffer size and
  // resets the device; on success restores everything lost.
  void reset(int32_t width, int32_t height, uint8_t windowed);
  void clearCachedIds();
  // Sends both constant areas to the device.
  void uploadConstants();

  bool hasDevice() const { return mDevice != nullptr; }

  QelSGraEng* mEngine;
  uint8_t mWindowed = 1;
  std::unique_ptr<QelGpuAdapter> mAdapter;
  QelGpuPresentParams mParams;
  std::unique_ptr<QelGpuDevice> mDevice;
  std::shared_ptr<QelGpuSurface> mBackBuffer;
  std::shared_ptr<QelGpuSurface> mDepthStencil;
  QelCmdQueue* mQueue;
  uint32_t mCurrentVertexCount = 0;
  // Index count of the current index buffer, for range-checking indexed draws.
  uint32_t mCurrentIndexCount = 0;
  int32_t mCachedIB = 0;
  int32_t mCachedVB = 0;
  int32_t mCachedDecl = 0;
  int32_t mCachedVS = 0;
  int32_t mCachedPS = 0;
  int32_t mCachedTex[16] = {};
  int32_t mTargetWidth = 0;
  int32_t mTargetHeight = 0;
  QelTSharedPointer<QelHandleSeparateShader> mCurrentShader[2];
  // Window the device presents to; null renders into memory only.
  QelGpuPresenter* mPresenter = nullptr;
  // Called with the adapter right after it is made, before the device is.
  void (*mAdapterHook)(QelGpuAdapter&) = nullptr;
  // Draws that were refused because they reach past their buffers.
  uint32_t mRejectedDraws = 0;
};

// Handlers of the resource and shader commands, run by the executor and by
// the reset path directly.
namespace QelGfxExec {
using Dev = QelSGraEng::QelDevice;
void createIB(Dev& d, QelSGraEng::QelIBData& r, int32_t dynamic, int32_t wide, uint32_t count, uint32_t flags);
void writeIB(Dev& d, QelSGraEng::QelIBData& r, const QelSharedBuffer* bytes);
void createVB(Dev& d, QelSGraEng::QelVBData& r, int32_t dynamic, const QelVertexAttrList& attrs, uint32_t count,
              uint32_t flags);
void writeVB(Dev& d, QelSGraEng::QelVBData& r, const QelSharedBuffer* bytes);
void createTex(Dev& d, QelSGraEng::QelTextureData& r, int32_t dynamic, uint32_t format, uint32_t width,
               uint32_t height, uint32_t flags);
// `texels` says the source already holds texels (shadow restore) rather than
// source pixels of the format.
void writeTex(Dev& d, QelSGraEng::QelTextureData& r, const QelSharedBuffer* pixels, uint32_t format, int32_t x,
              int32_t y, int32_t width, int32_t height, bool texels);
void createRTarget(Dev& d, QelSGraEng::QelResRTarget& target, uint32_t format, uint32_t width, uint32_t height);
void releaseRTarget(QelSGraEng::QelRTargetData& r);
void compileShaderSource(Dev& d, QelSGraEng::QelResShaderSource& source);
void setCurrentSeparateShader(Dev& d, QelSGraEng::QelHandleSeparateShader* h);

// Handlers defined with the resources and the shaders.
void onCreateIB(Dev& d, QelGraCmd::Cmd& c);
void onWriteIB(Dev& d, QelGraCmd::Cmd& c);
void onDeleteIB(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentIB(Dev& d, QelGraCmd::Cmd& c);
void onCreateVB(Dev& d, QelGraCmd::Cmd& c);
void onWriteVB(Dev& d, QelGraCmd::Cmd& c);
void onDeleteVB(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentVB(Dev& d, QelGraCmd::Cmd& c);
void onCreateShader(Dev& d, QelGraCmd::Cmd& c);
void onDeleteShader(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentShader(Dev& d, QelGraCmd::Cmd& c);
void onCreateTex(Dev& d, QelGraCmd::Cmd& c);
void onWriteTex(Dev& d, QelGraCmd::Cmd& c);
void onDeleteTex(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentTex(Dev& d, QelGraCmd::Cmd& c);
void onSetViewProjMat(Dev& d, QelGraCmd::Cmd& c);
void onCreateRTarget(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentRTarget(Dev& d, QelGraCmd::Cmd& c);
void onDeleteRTarget(Dev& d, QelGraCmd::Cmd& c);
void onSetModColor(Dev& d, QelGraCmd::Cmd& c);
void onSetAddColor(Dev& d, QelGraCmd::Cmd& c);
void onSetModelMat(Dev& d, QelGraCmd::Cmd& c);
void onCompileShader(Dev& d, QelGraCmd::Cmd& c);
void onCreateSeparateShader(Dev& d, QelGraCmd::Cmd& c);
void onSetCurrentSeparateShader(Dev& d, QelGraCmd::Cmd& c);
void onDeleteSeparateShader(Dev& d, QelGraCmd::Cmd& c);
void onSetUniformData(Dev& d, QelGraCmd::Cmd& c);

// One handler per command id.
using Handler = void (*)(Dev&, QelGraCmd::Cmd&);
extern const Handler kHandlers[QelGraCmd::kCmdCount];
// Source bytes per pixel of a texture write and bytes per texel, by format code.
uint32_t sourceBytes(uint32_t format);
uint32_t texelBytes(uint32_t format);
}  // namespace QelGfxExec
