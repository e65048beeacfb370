#pragma once
// The player's warp check: turns the held warp key into a request in the
// game manager's warp table. Data-less; its operations take the player work.
#include "engine/core/object/QelObject.h"

class cPlWarpController : public QelObject {
  QEL_DECLARE_DTI(cPlWarpController)
 public:
  using SPtr = QelTSharedPointer<cPlWarpController>;
};
