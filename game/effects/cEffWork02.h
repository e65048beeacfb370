#pragma once
// The shadow an actor carries: a "Battle.osb" shadow track in one of seven
// sizes, hung in the owner's task and transform (its position is its offset
// from the owner). With auto change it hides itself over ground where no
// shadow may show. It ends on its remove request or with its owner.
#include <cstdint>

#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

class cEffWork02 : public cEffWork {
  QEL_DECLARE_DTI(cEffWork02)
 public:
  using SPtr = QelTSharedPointer<cEffWork02>;
  static constexpr uint32_t kWorkDef = 2;
  static constexpr int32_t kDrawLayer = 7;
  static constexpr int32_t kSizeCount = 7;
  // The owners' work-definition words whose shadows show over the ground
  // kinds that hide the others' (top-view enemies and two mid-bosses).
  static constexpr uint32_t kExemptWorkDefs[3] = {258, 260, 273};

  cEffWork02() : cEffWork02(0, 0, 0, 0) {}
  cEffWork02(int32_t a, int32_t b, int32_t c, int32_t d);

  static cEffWork02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The shadow of size index 0 to 6 under the owner, or null without an
  // owner; an index outside the table gives a shadow with no track. The
  // third argument is not used.
  static cEffWork02* attachToWork(cActWork* owner, int32_t sizeIndex, cWork* unused, bool autoChange);
  // The shadow's track for a size index; 0 outside the table.
  static uint32_t sizeTrack(int32_t sizeIndex);

  // Whether the shadow may show at the owner's position plus its offset.
  bool checkShadowGround();
  bool isOwnerShadowExempt();

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coActionSeqAutoChange(QEL_CO_PARAMS);

  QelTWeakPointer<cActWork> mOwner;
  cObjSeq mSeq;
  bool mAutoChange = false;
  // Set by the owner's code to end the shadow.
  bool mRemoveRequest = false;
};
