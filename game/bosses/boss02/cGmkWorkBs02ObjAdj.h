#pragma once
// One of the second boss's six footholds: a thin solid platform that moves
// onto its foothold node every frame, so a player standing on it is carried
// with the walking boss. It is solid only while the boss's gust is not
// blowing, and ends as soon as its boss is gone, killed or dead.
#include <cstdint>

#include "game/gimmicks/cGmkWork.h"

class cBsWork02;

class cGmkWorkBs02ObjAdj : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkBs02ObjAdj)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkBs02ObjAdj>;
  static constexpr uint32_t kBodyCategory = 0x80000010u;
  static constexpr float kBodyHeight = 16.0f, kBodyOffsetY = -8.0f;
  static constexpr int32_t kTaskGroup = 2;

  // Without an owner (the type registry's creators): index 0, width 0.
  cGmkWorkBs02ObjAdj() : cGmkWorkBs02ObjAdj(nullptr, 0, 0.0f) {}
  cGmkWorkBs02ObjAdj(int32_t, int32_t, int32_t, int32_t) : cGmkWorkBs02ObjAdj(nullptr, 0, 0.0f) {}
  cGmkWorkBs02ObjAdj(cBsWork02* owner, int32_t part, float width);
  ~cGmkWorkBs02ObjAdj() override;

  static cGmkWorkBs02ObjAdj* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  int32_t part() const { return mCreateArgs[0]; }
  bool isSolid() const;

  QelTWeakPointer<cBsWork02> mOwner;
};
