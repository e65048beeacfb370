#pragma once
// The second-floor manager of mid-boss O01: the works of its room's upper
// floor. Here it is what its appearing platforms (gimmick 97) need of it:
// it makes them, lists them, hears of each platform that has come in and of
// each landing on one, and sends the platforms below a landing away.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitWork.h"

class cGmkWork97;

namespace MBsWorkO01 {

class c2ndFloorManager : public cHitWork {
  QEL_DECLARE_DTI(c2ndFloorManager)
 public:
  using SPtr = QelTSharedPointer<c2ndFloorManager>;
  static constexpr int32_t kPlatformLayer = 2;

  c2ndFloorManager() : c2ndFloorManager(0, 0, 0, 0) {}
  c2ndFloorManager(int32_t a, int32_t b, int32_t c, int32_t d);
  ~c2ndFloorManager() override;

  static c2ndFloorManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A hidden platform of the size type owned by this manager, at the point
  // and facing, on the gimmicks' layer and in mPlatforms. `second` is the
  // platform's second creation value.
  cGmkWork97* createPlatform(uint32_t sizeType, int32_t second, const QelVec3& position, bool facingLeft);
  // A platform of this manager has come in; each is kept once.
  void addPlatform(cGmkWork97* platform);
  bool hasArrived(const cGmkWork97* platform) const;
  // A player has landed on the platform: the listed platforms below it are
  // hidden.
  virtual void onPlatformLanded(cGmkWork97* platform);

  std::vector<QelTSharedPointer<cGmkWork97>> mPlatforms;
  std::vector<QelTWeakPointer<cGmkWork97>> mArrivedPlatforms;
};

}  // namespace MBsWorkO01
