#pragma once
// Gimmick 22: the vehicle fetcher. It waits where it was placed; when the
// pilot is on foot, the parked vehicle stands inside its watch rectangle
// and the pilot is more than 64 pixels higher than the vehicle, it blooms
// around the vehicle, puts the vehicle at its end marker, walks there and
// goes home to wait again. Its markers are "Set22AreaL", "Set22AreaR" and
// "Set22EndPos" followed by its second creation integer in decimal.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork22 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork22)
 public:
  using SPtr = QelTSharedPointer<cGmkWork22>;
  static constexpr uint32_t kWorkDef = 7;
  static constexpr int32_t kFetchingFlag = 826;
  static constexpr float kFetchHeight = 64.0f;
  static constexpr float kBloomFrames = 31.0f;
  static constexpr float kWalkSpeed = 2.0f;
  static constexpr uint32_t kBloomSound = 0xcaf9c440;
  static constexpr int32_t kFrontLayer = 24, kBackLayer = 15;

  cGmkWork22() : cGmkWork22(0, 0, 0, 0) {}
  cGmkWork22(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork22() override;

  static cGmkWork22* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  void setupWork();
  bool isFetchNeeded();
  // Puts a live parked vehicle at the end marker and rewrites the game
  // manager's parked-vehicle record (position and facing; the area stays).
  void moveParkedVehicleToEnd();

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionWarpMA(QEL_CO_PARAMS);

  cObjSeq mSeqFront;
  cObjSeq mSeqBack;
  QelVec3 mAreaL;
  QelVec3 mAreaR;
  QelVec3 mEndPos;
};
