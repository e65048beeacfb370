#pragma once
// Top-view enemy T06: the second eye-and-mouth eater, on T05's plan. Its
// eye follows the nearest player and it blinks every 240 frames; whenever
// none of its three spinner shells lives it opens its mouth and releases
// three at phases 120 degrees apart. It catches a prey T01 within 80
// pixels with its tentacle, pulls it in at 4.2 pixels a frame, swells and
// spits one bouncing ball at the player, then dies. A T06 whose first
// creation value is 1 is passive: it only watches and blinks.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemies_top/cEmWorkT05.h"

class cEmWorkT06 : public EmWorkT05::cEater {
  QEL_DECLARE_DTI(cEmWorkT06)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT06>;

  static constexpr uint32_t kWorkDef = 0x106;
  // Bits of mStateFlags beyond the predation's.
  static constexpr uint32_t kAttackReady = 1u << 0;
  static constexpr uint32_t kMouthOpen = 1u << 1;
  static constexpr int32_t kPassive = 1;
  static constexpr int32_t kShotCount = 3;
  static constexpr float kAimY = 13.0f;
  static constexpr float kSpinnerY = 20.0f;
  static constexpr float kPhaseSpacing = 120.0f;
  static constexpr float kPullFactor = 0.7f;
  static constexpr int32_t kAfterBallWait = 40;
  static constexpr uint32_t kShootSound = 0xb8f992d4u;
  static constexpr uint32_t kCatchSound = 0xbb4e910fu;
  static constexpr uint32_t kSwellSound = 0xdc2ce0d5u;
  static constexpr uint32_t kOpenSound = 0x839442f4u;

  cEmWorkT06() : cEmWorkT06(0, 0, 0, 0, 0) {}
  cEmWorkT06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT06() override;

  static cEmWorkT06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH06_01"; }
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  int32_t countLiveShots() const override { return EmWorkT05::countLive(mShots); }
  bool isPassive() const override { return mCreateArgs[0] == kPassive; }
  void releaseShots(float aim) override;
  void onPreyEaten() override;

  bool coActionShotSpiner(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mShots[kShotCount];
};
