#pragma once
// The graphics engine singleton: owns the device and runs command buffers on
// it. Producers never touch the device; they record commands (QelGraCmds.h)
// into the current write buffer, which the frame step hands over and executes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/graphics/device/QelGraCmd.h"

class QelSharedBuffer;
class QelString;
class QelGpuPresenter;

class QelSGraEng : public QelTSingleton<QelSGraEng> {
 public:
  // Command records (QelGraCmds.h), in id order.
  class CmdInit; class CmdBeginScene; class CmdEndScene; class CmdClear; class CmdFlip;
  class CmdReset; class CmdCreateIB; class CmdWriteIB; class CmdDeleteIB; class CmdSetCurrentIB;
  class CmdCreateVB; class CmdWriteVB; class CmdDeleteVB; class CmdSetCurrentVB;
  class CmdCreateShader; class CmdDeleteShader; class CmdSetCurrentShader; class CmdDraw;
  class CmdDrawIndexed; class CmdCreateTex; class CmdWriteTex; class CmdDeleteTex;
  class CmdSetCurrentTex; class CmdSetViewProjMat; class CmdSetCissorRect; class CmdSetBlendMode;
  class CmdSetSamplerState; class CmdCreateRTarget; class CmdSetCurrentRTarget;
  class CmdDeleteRTarget; class CmdSetFaceCullingMode; class CmdSetCurrentDisplay;
  class CmdTransferBuffer; class CmdSetModColor; class CmdSetAddColor; class CmdSetModelMat;
  class CmdSetColorMask; class CmdSetRenderState; class CmdSetStencilFunc; class CmdSetStencilOp;
  class CmdCompileShader; class CmdCreateSeparateShader; class CmdSetCurrentSeparateShader;
  class CmdDeleteSeparateShader; class CmdSetUniformData;

  // GPU resource handles, device records and resources (QelGfxResources.h).
  struct QelVertexAttr;
  class QelHandleIB; class QelHandleVB; class QelHandleShader; class QelHandleSeparateShader;
  class QelHandleTexture; class QelHandleRTarget;
  struct QelIBData; struct QelVBData; struct QelTextureData; struct QelRTargetData;
  struct QelShaderData; struct QelSeparateShaderData;
  class QelResIB; class QelResVB; class QelResTexture; class QelResRTarget; class QelResShader;
  class QelResSeparateShader; class QelResShaderSource; class QelTextureSet;

  class QelDevice;

  // The hand-off record between recording and execution.
  class QelCmdQueue {
   public:
    QelCmdQueue();
    ~QelCmdQueue();
    QelCmdQueue(const QelCmdQueue&) = delete;
    QelCmdQueue& operator=(const QelCmdQueue&) = delete;

    // Makes a fresh buffer of bufferSize the current write buffer: the one
    // the last hand-off released when nothing else holds it, else a new one.
    void beginBuffer();

    QelGraCmd::QelCmdBuffer* writeBuffer() const { return mWriteBuffer.get(); }
    QelGraCmd::QelCmdBuffer* consumerBuffer() const { return mConsumerBuffer.get(); }

    // A manual-reset event.
    class Event {
     public:
      Event();
      ~Event();
      Event(const Event&) = delete;
      Event& operator=(const Event&) = delete;
      void set();
      void reset();
      void wait();
      bool isSet();

     private:
      struct State;
      std::unique_ptr<State> mState;
    };

    Event mRenderDone;
    Event mRenderGo;
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> mWriteBuffer;
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> mConsumerBuffer;
    // The buffer the last hand-off released, emptied, for the next frame.
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> mSpareBuffer;
    uint32_t mBufferSize = 0x100000;
    uint8_t mQuit = 0;
  };

  QelSGraEng();
  ~QelSGraEng() override;

  // Producer side of the hand-off.
  void submitCmdBuffer();
  // Consumer side: runs the handed-over buffer; true when told to quit.
  bool consumeCmdBuffer();

  QelCmdQueue& queue() { return mQueue; }
  // The window the device presents to, read when the device is created; null
  // keeps every frame in memory.
  void setPresenter(QelGpuPresenter* presenter);

  // Shader text to byte code ("main" is the entry point). On failure returns
  // null and puts the compiler's text into `message`.
  static QelTSharedPointer<QelSharedBuffer> compileShader(QelString& profile, QelString& source, QelString& message);
  QelDevice& device() { return *mDevice; }

  // Uniform state per kind (0 vertex, 1 pixel), filled by the executor.
  void setUniformLayout(QelSharedBuffer* layout, uint32_t kind);
  void setUniform(uint32_t kind, uint32_t nameHash, const float* value16, uint32_t byteCount,
                  uint32_t elementIndex);
  const std::vector<uint8_t>& constantArea(uint32_t kind) const { return mConstantArea[kind & 1]; }
  uint32_t constantAreaSize(uint32_t kind) const { return mConstantAreaSize[kind & 1]; }
  std::vector<uint8_t>& constantAreaBytes(uint32_t kind) { return mConstantArea[kind & 1]; }
  void setConstantAreaSize(uint32_t kind, uint32_t size);

 private:
  std::unique_ptr<QelDevice> mDevice;
  QelCmdQueue mQueue;
  QelTSharedPointer<QelSharedBuffer> mUniformLayout[2];
  // Byte offset of the uniform index tree in the layout, or -1 without one.
  int64_t mUniformTree[2] = {-1, -1};
  std::vector<uint8_t> mConstantArea[2];
  uint32_t mConstantAreaSize[2] = {0, 0};
};
