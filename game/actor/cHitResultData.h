#pragma once
// What one opponent's hits did to a receiver in one frame, the opponent's
// contacts gathered for it, and the last hit a work took or dealt.
#include <cstdint>
#include <vector>

#include "engine/core/task/QelWorkBase.h"
#include "engine/maps/hit/QelHitParams.h"
#include "game/actor/cHitParams.h"

struct cHitResultData {
  enum Flags : uint32_t {
    // A filter took the damage away.
    kFiltered = 0x2,
    kUnguardable = 0x4,
    kForcedKind1 = 0x8,
    kForcedKind2 = 0x10,
  };
  HitAttackData mAttack;
  int16_t mDamage = 0;
  int32_t mReaction = 0;
  int32_t mElement = 0;
  uint8_t mKilled = 0;
  uint8_t mConsumed = 0;
  uint32_t mFlags = 0;
  // One entry per damaging contact: its power as an integer.
  std::vector<int32_t> mDamageList;
};

// One opponent's contacts of this frame, sorted by what they hit.
struct cHitContactGroup {
  // The groups are keyed by the opponent's creation serial; this is the
  // opponent itself, empty once it is gone.
  QelTWeakPointer<QelWorkBase> mOpponent;
  uint8_t mTouched = 0;
  uint8_t mFresh = 0;
  std::vector<QelHitContact> mOrdinary;
  std::vector<QelHitContact> mGuard;
  std::vector<QelHitContact> mUnguardable;
};

struct cHitLastHit {
  enum Side : uint8_t { kReceiver = 0, kAttacker = 1 };
  uint8_t mSide = kReceiver;
  QelTWeakPointer<QelWorkBase> mOpponent;
  HitAttackData mAttack;
  cHitResultData mResult;
};
