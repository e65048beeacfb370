#pragma once
// The dimension portal of a boss room, drawn from "Set28_01.osb": it opens
// and waits while the boss may not appear yet, closes when the boss's
// appearance may go ahead and opens again once the boss's death is over.
// It ends when it is more than 32 off the screen or its remove bit is set.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

class cEffWorkDimensionWarp : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkDimensionWarp)
 public:
  using SPtr = QelTSharedPointer<cEffWorkDimensionWarp>;
  static constexpr uint32_t kRemove = 0x1;
  static constexpr uint32_t kOpenSound = 0x74E51C43u;
  static constexpr float kScreenReach = 32.0f;

  struct cCreateInfo {
    int32_t mDrawLayer = 16;
    QelVec3 mPosition;
    int32_t mValue = -1;
  };

  cEffWorkDimensionWarp() : cEffWorkDimensionWarp(cCreateInfo()) {}
  explicit cEffWorkDimensionWarp(const cCreateInfo& info);
  static cEffWorkDimensionWarp* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isNearScreen() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coPlaySeq(QEL_CO_PARAMS);
  bool coCloseSeq(QEL_CO_PARAMS);
  bool coCloseWait(QEL_CO_PARAMS);

  cObjSeq mSeq;
  uint32_t mFlags = 0;
  int32_t mValue = -1;

 private:
  void switchTo(bool (cEffWorkDimensionWarp::*coroutine)(QEL_CO_PARAMS), const char* name);
  bool seqPlayedOut() const;
};
