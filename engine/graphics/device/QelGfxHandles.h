#pragma once
// GPU resource handles: the meeting point of a resource on the recording side
// and its device object on the executor side. Commands hold references to
// handles, so a handle outlives its resource until every command naming it has
// run. A handle's device record is filled and read only by the executor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelSGraEng.h"

// One entry of a vertex layout.
struct QelSGraEng::QelVertexAttr {
  // 0 float, 1 float2, 2 float3, 3 float4, 4 four unsigned bytes.
  int32_t type = 0;
  // 0 position, 1 blend weight, 2 blend indices, 3 normal, 4 texture coordinate, 5 colour.
  int32_t usage = 0;
  int32_t usageIndex = 0;
  QelString name;
};

using QelVertexAttrList = std::vector<QelSGraEng::QelVertexAttr>;

#define QEL_GFX_HANDLE(Name, Record)                                         \
  class QelSGraEng::Name : public QelTSharedInstanceAtomic<QelSGraEng::Name> { \
   public:                                                                    \
    explicit Name(int32_t resourceId);                                        \
    ~Name() override;                                                         \
    Record& data() const { return *mData; }                                   \
                                                                              \
   private:                                                                   \
    std::unique_ptr<Record> mData;                                            \
  }

QEL_GFX_HANDLE(QelHandleIB, QelIBData);
QEL_GFX_HANDLE(QelHandleVB, QelVBData);
QEL_GFX_HANDLE(QelHandleShader, QelShaderData);
QEL_GFX_HANDLE(QelHandleSeparateShader, QelSeparateShaderData);
QEL_GFX_HANDLE(QelHandleTexture, QelTextureData);

#undef QEL_GFX_HANDLE

// A render target's handle also keeps its colour texture's handle alive.
class QelSGraEng::QelHandleRTarget : public QelTSharedInstanceAtomic<QelSGraEng::QelHandleRTarget> {
 public:
  QelHandleRTarget(int32_t resourceId, QelHandleTexture* colour);
  ~QelHandleRTarget() override;
  QelRTargetData& data() const { return *mData; }
  QelHandleTexture* colourTexture() const { return mColour.get(); }

 private:
  std::unique_ptr<QelRTargetData> mData;
  QelTSharedPointer<QelHandleTexture> mColour;
};
