#include "game/mid_bosses/cMBsWorkO01FloorManager.h"

#include <algorithm>

#include "game/gimmicks/cGmkWork97.h"

// Registered under its full name, by which the mid-boss creates it.
QEL_DEFINE_DTI(MBsWorkO01::c2ndFloorManager, cHitWork)

namespace MBsWorkO01 {

c2ndFloorManager::c2ndFloorManager(int32_t a, int32_t b, int32_t c, int32_t d) : cHitWork(a, b, c, d) {
  mHitFlags &= ~kHitEnable;
}

c2ndFloorManager::~c2ndFloorManager() = default;

cGmkWork97* c2ndFloorManager::createPlatform(uint32_t sizeType, int32_t second, const QelVec3& position,
                                             bool facingLeft) {
  cGmkWork97::SPtr platform(new cGmkWork97(sizeType, second, 0, 0, static_cast<int32_t>(getContextWord())));
  platform->setPosition(position.x, position.y, position.z);
  platform->setDirection(facingLeft ? cActWork::kDirLeft : cActWork::kDirRight);
  platform->mOwner = this;
  platform->attachToLayer(kPlatformLayer, nullptr);
  mPlatforms.push_back(platform);
  return platform.get();
}

void c2ndFloorManager::addPlatform(cGmkWork97* platform) {
  if (platform == nullptr || hasArrived(platform)) return;
  mArrivedPlatforms.emplace_back(platform);
}

bool c2ndFloorManager::hasArrived(const cGmkWork97* platform) const {
  return std::any_of(mArrivedPlatforms.begin(), mArrivedPlatforms.end(),
                     [&](const QelTWeakPointer<cGmkWork97>& p) { return p.get() == platform; });
}

void c2ndFloorManager::onPlatformLanded(cGmkWork97* platform) {
  if (platform == nullptr) return;
  const float y = platform->mObjController.mPosition.y;
  for (const cGmkWork97::SPtr& p : mPlatforms)
    if (p && p.get() != platform && p->mObjController.mPosition.y < y) p->mShown = 0;
}

}  // namespace MBsWorkO01
