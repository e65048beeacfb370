#pragma once
// The event hit-area manager every scene carries: two empty key-to-value
// maps and the owning scene. Nothing adds or reads areas; it lives and dies
// with its scene.
#include <cstdint>
#include <map>

#include "engine/core/object/QelObject.h"

class cScene;

class cEventHitMgr : public QelObject {
  QEL_DECLARE_DTI(cEventHitMgr)
 public:
  using SPtr = QelTSharedPointer<cEventHitMgr>;
  explicit cEventHitMgr(cScene* scene = nullptr) : mScene(scene) {}

  std::map<uint32_t, uint32_t> mAreas;
  std::map<uint32_t, uint32_t> mHits;
  uint32_t mCount = 2;
  uint32_t mWord = 0;
  cScene* mScene;
};
