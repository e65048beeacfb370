#pragma once
// Which vertex and pixel shader a pass key draws an object with.
#include <cstdint>
#include <map>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/scene/QelSceneGraph.h"

class QelSceneGraph::QelShaderSet : public QelTSharedInstance<QelSceneGraph::QelShaderSet> {
 public:
  using SPtr = QelTSharedPointer<QelShaderSet>;
  enum : uint32_t {
    // The view-projection uniform is the identity: the shader draws in clip space.
    kFullScreen = 0x1,
  };
  struct Entry {
    QelTSharedPointer<QelSGraEng::QelResSeparateShader> vertex;
    QelTSharedPointer<QelSGraEng::QelResSeparateShader> pixel;
    uint32_t flags = 0;
  };

  void setEntry(uint32_t passKey, const Entry& entry) { mEntries[passKey] = entry; }
  const Entry* find(uint32_t passKey) const {
    auto it = mEntries.find(passKey);
    return it != mEntries.end() ? &it->second : nullptr;
  }
  const std::map<uint32_t, Entry>& entries() const { return mEntries; }

 private:
  std::map<uint32_t, Entry> mEntries;
};
