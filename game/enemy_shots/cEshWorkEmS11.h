#pragma once
// The bell shell that the bell bombers drop: tossed forward in its facing,
// slowing to a stop over 30 frames while it falls, it explodes on any
// terrain contact or target, and goes without exploding once it is no
// longer near the screen.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

namespace EshWorkEmS11 {

class cShell : public cEshWork {
  QEL_DECLARE_DTI(cShell)
 public:
  using SPtr = QelTSharedPointer<cShell>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kTossFrames = 30.0f;
  // Half the enemies' common fall: the ease-in distance of its first frame.
  static constexpr float kFallStep = -0.09375f;

  cShell() : cShell(QelVec3(), kDirRight, 0) {}
  cShell(const QelVec3& point, int32_t facing, int32_t userWord);
  ~cShell() override;

  static cShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shell at the point, not yet in any scene group: the caller adds it to
  // group 7.
  static cShell* create(const QelVec3& point, int32_t facing, int32_t userWord);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionFall(QEL_CO_PARAMS);
  bool coActionExplode(QEL_CO_PARAMS);

  cObjSeq mSeq;
};

}  // namespace EshWorkEmS11
