#pragma once
// GPU resources on the recording side. Each owns a reference to its handle;
// creating one makes the handle and its empty device record, and destroying it
// records the delete command for the handle into the current write buffer.
// They carry no name: the pool knows them only for device resets.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/device/QelGfxHandles.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/resource/QelRes.h"

class QelSGraEng::QelResIB : public QelRes {
 public:
  QelResIB();
  ~QelResIB() override;
  QelHandleIB* handle() const { return mHandle.get(); }
  void onDeviceLost() override;
  void onDeviceReset() override;

 private:
  QelTSharedPointer<QelHandleIB> mHandle;
};

class QelSGraEng::QelResVB : public QelRes {
 public:
  QelResVB();
  ~QelResVB() override;
  QelHandleVB* handle() const { return mHandle.get(); }
  void onDeviceLost() override;
  void onDeviceReset() override;

 private:
  QelTSharedPointer<QelHandleVB> mHandle;
};

class QelSGraEng::QelResTexture : public QelRes {
 public:
  QelResTexture();
  ~QelResTexture() override;
  QelHandleTexture* handle() const { return mHandle.get(); }
  void onDeviceLost() override;
  void onDeviceReset() override;

  uint32_t mWidth = 0;
  uint32_t mHeight = 0;

 private:
  QelTSharedPointer<QelHandleTexture> mHandle;
};

class QelSGraEng::QelResRTarget : public QelRes {
 public:
  QelResRTarget();
  ~QelResRTarget() override;
  QelHandleRTarget* handle() const { return mHandle.get(); }
  QelResTexture* colourTexture() const { return mColour.get(); }
  // The colour texture under "diffuse", in a set made on first use.
  QelTextureSet* getTextureSet();
  void onDeviceLost() override;
  void onDeviceReset() override;

  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  uint32_t mFormat = 0;

 private:
  QelTSharedPointer<QelResTexture> mColour;
  QelTSharedPointer<QelTextureSet> mTextureSet;
  QelTSharedPointer<QelHandleRTarget> mHandle;
};

class QelSGraEng::QelResSeparateShader : public QelRes {
 public:
  // kind 0 vertex, 1 pixel; layout may be null (shaders compiled from text).
  QelResSeparateShader(int32_t kind, QelSharedBuffer* layout);
  ~QelResSeparateShader() override;
  QelHandleSeparateShader* handle() const { return mHandle.get(); }
  QelSharedBuffer* layout() const { return mLayout.get(); }

 private:
  QelTSharedPointer<QelHandleSeparateShader> mHandle;
  QelSharedBufferPtr mLayout;
};

class QelSGraEng::QelResShader : public QelRes {
 public:
  QelResShader();
  ~QelResShader() override;
  QelHandleShader* handle() const { return mHandle.get(); }

 private:
  QelTSharedPointer<QelHandleShader> mHandle;
};

// Shader text on its way to a separate shader; lives only while it is compiled.
class QelSGraEng::QelResShaderSource : public QelRes {
 public:
  QelResShaderSource(const QelString& source, const QelString& profile, int32_t kind);

  QelString mSource;
  QelString mProfile;
  QelString mMessage;
  int32_t mKind;
  QelTSharedPointer<QelResSeparateShader> mCompiled;
  QelSharedBufferPtr mUniformLayout;
  QelSharedBufferPtr mByteCode;
  QelVertexAttrList mAttrs;
  uint8_t mFailed = 0;
  uint8_t mCompiledFlag = 0;
};
