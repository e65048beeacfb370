#pragma once
// Side-view enemy S09: it waits, watches the lane in front of it and, when
// the player enters it, charges along the ground until it strikes a wall,
// recoils, turns, charges back to the other wall, recoils again and
// settles. It starts inside a barrier, a companion enemy that sits on it,
// mirrors its animation and takes the player's hits in its place; while the
// barrier lives only attack types 39 and 46 reach the S09. A player on foot
// breaks the barrier with any damaging hit; a vehicle wears it down, and
// its attack type 10 on the barrier destroys both.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkS09Barrier;

class cEmWorkS09 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS09)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS09>;

  static constexpr uint32_t kWorkDef = 9;
  static constexpr uint32_t kRushSound = 0x1ab8c2c3u;
  static constexpr uint32_t kBreakSound = 0xfaef7ca9u;
  static constexpr float kRushSpeed = 3.0f;
  // The lane: within 16 pixels of the S09's y, up to the wall met within
  // 832 pixels, while the S09 lies inside the camera's middle 384 pixels.
  static constexpr float kLaneHalfHeight = 16.0f;
  static constexpr float kProbeLength = 832.0f;
  static constexpr float kProbeStart = 24.0f;
  static constexpr float kScreenHalfWidth = 208.0f;
  static constexpr float kScreenInset = 16.0f;
  static constexpr float kBreakPause = 30.0f;
  static constexpr float kRestAfterRush = 16.0f;
  // Attack types that pass the barrier, and the vehicle's barrier breaker.
  static constexpr uint32_t kPassTypeA = 39, kPassTypeB = 46, kBreakerType = 10;

  struct QelCoArgsStay : QelTask::QelCoArgs {
    explicit QelCoArgsStay(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsFlag : QelTask::QelCoArgs {
    explicit QelCoArgsFlag(uint8_t flag = 0) : flag(flag) {}
    uint8_t flag;
  };

  cEmWorkS09() : cEmWorkS09(0, 0, 0, 0, 0) {}
  cEmWorkS09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS09() override;

  static cEmWorkS09* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV09_01"; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool coMain(QEL_CO_PARAMS) override;

  cEmWorkS09Barrier* createBarrier();
  bool isPlayerInSight();
  // The live barrier, or null once it is gone or ending.
  cEmWorkS09Barrier* liveBarrier() const;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionRush(QEL_CO_PARAMS);
  bool coActionBreak(QEL_CO_PARAMS);

  QelTWeakPointer<cEmWorkS09Barrier> mBarrier;
  uint8_t mHasBarrier = 1;
  uint8_t mRushTurned = 0;
  uint8_t mDieRequest = 0;
  uint8_t mRushDone = 0;

 private:
  enum Stage { kStageWait, kStageSign, kStageRush, kStageBack };
  uint32_t stageTrack(Stage stage) const;
  bool isTrackEnded() const;
};

class cEmWorkS09Barrier : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS09Barrier)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS09Barrier>;

  cEmWorkS09Barrier() : cEmWorkS09Barrier(0, 0, 0, 0, 0) {}
  cEmWorkS09Barrier(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS09Barrier() override;

  static cEmWorkS09Barrier* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "EMV09_02"; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coPostProc(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
};
