#pragma once
// The wall piece of a T03 turret row: a 16 by 16 solid block ("_Wall" of
// "Emh03_01.osb") that stands while the turret that raised it lives. In the
// first frame in which its owner is gone or ending it bursts.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cEmWork;

class cGmkWorkEmT03 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkEmT03)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkEmT03>;
  static constexpr uint32_t kWorkDef = 8;
  static constexpr int32_t kDrawLayer = 15;
  static constexpr int32_t kTaskGroup = 2;

  cGmkWorkEmT03() : cGmkWorkEmT03(0, 0, 0, 0, 0) {}
  cGmkWorkEmT03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWorkEmT03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A wall piece of the owner at the position, in scene task group 2.
  static cGmkWorkEmT03* create(cEmWork* owner, const QelVec3& pos);

  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cEmWork> mOwner;
  cObjSeq mSeq;
};
