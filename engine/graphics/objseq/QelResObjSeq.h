#pragma once
// Resources built from graphics data files: object-sequence packages, scroll
// layers and the sprite kit's projects and effect data. Each keeps the bytes
// its users read by offset and the GPU objects made from the rest; every
// handle is replaced under the process-wide lock, since loaders, reader
// threads and the graphics engine all hold these objects.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelSharedBuffer.h"

// A package's object data, cells, textures, rendering pass and render targets.
class QelResObjSeq : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResObjSeq>;
  using TextureSetPtr = QelTSharedPointer<QelSGraEng::QelTextureSet>;
  explicit QelResObjSeq(const std::string& name) : QelRes(name) {}
  ~QelResObjSeq() override;

  void setObjectData(QelSharedBuffer* data);
  // Copies the block into a new cell buffer.
  void setData(const uint8_t* cells, uint32_t size);
  void setTextureSet(QelSGraEng::QelTextureSet* set);
  void setRenderingPass(QelSceneGraph::QelResRenderingPass* pass);
  void addRenderTarget(QelSGraEng::QelResRTarget* target);

  const QelSharedBuffer::SPtr& objectData() const { return mObjectData; }
  const QelSharedBuffer::SPtr& cells() const { return mCells; }
  const TextureSetPtr& textureSet() const { return mTextureSet; }
  const QelSceneGraph::QelResRenderingPass::SPtr& renderingPass() const { return mPass; }
  const std::vector<QelTSharedPointer<QelSGraEng::QelResRTarget>>& renderTargets() const { return mTargets; }

 private:
  QelSharedBuffer::SPtr mObjectData;
  QelSharedBuffer::SPtr mCells;
  TextureSetPtr mTextureSet;
  QelSceneGraph::QelResRenderingPass::SPtr mPass;
  std::vector<QelTSharedPointer<QelSGraEng::QelResRTarget>> mTargets;
};

// A scroll layer's leading bytes (read by the scroll engine) and textures.
class QelResScroll : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResScroll>;
  explicit QelResScroll(const std::string& name) : QelRes(name) {}
  ~QelResScroll() override;

  void setData(QelSharedBuffer* data);
  void setTextureSet(QelSGraEng::QelTextureSet* set);
  const QelSharedBuffer::SPtr& data() const { return mData; }
  const QelTSharedPointer<QelSGraEng::QelTextureSet>& textureSet() const { return mTextureSet; }
  // The layer texture's fully transparent texels, one bit each (bit k of
  // byte i is texel 8i + k, rows from the top); null when its format keeps
  // no alpha the map chips' shader reads as it is stored.
  void setClearTexels(QelSharedBuffer* bits);
  const QelSharedBuffer::SPtr& clearTexels() const { return mClearTexels; }

 private:
  QelSharedBuffer::SPtr mData;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextureSet;
  QelSharedBuffer::SPtr mClearTexels;
};

// A sprite-kit project: its bytes, registered with the kit under the hash
// of the resource's name; the destructor takes the registration back.
class QelResSSBP : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResSSBP>;
  explicit QelResSSBP(const std::string& name) : QelRes(name) {}
  ~QelResSSBP() override;
  void setData(QelSharedBuffer* data);
  const QelSharedBuffer::SPtr& data() const { return mData; }

 private:
  QelSharedBuffer::SPtr mData;
};

// Sprite-kit effect data with the project it belongs to.
class QelResSSBPI : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResSSBPI>;
  explicit QelResSSBPI(const std::string& name) : QelRes(name) {}
  ~QelResSSBPI() override;
  void setProject(QelResSSBP* project);
  void setEffectData(QelSharedBuffer* data);
  const QelResSSBP::SPtr& project() const { return mProject; }
  const QelSharedBuffer::SPtr& effectData() const { return mEffectData; }

 private:
  QelResSSBP::SPtr mProject;
  QelSharedBuffer::SPtr mEffectData;
};

// A new buffer holding a copy of `size` bytes.
QelSharedBuffer* qelCopyBuffer(const uint8_t* bytes, uint32_t size);
// A texture made the way every loader makes them: a create-texture command
// and a write of the whole image at (0, 0) from a copy of the pixels.
QelTSharedPointer<QelSGraEng::QelResTexture> qelMakeTexture(int32_t dynamic, uint32_t format, uint32_t width,
                                                           uint32_t height, uint32_t flags, const uint8_t* pixels,
                                                           uint32_t size, uint32_t allocHeight = 0);
