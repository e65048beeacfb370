#pragma once
// The main gun's spray: one emitter work that follows the pilot while the
// fire key is held and releases four short-lived shells a frame, each its
// own sprite whose hit rectangles count as the emitter's. The emitter's
// attack is live on one frame in twelve, so a target standing in the spray
// is hurt at most that often. It ends once nothing is requested and its
// last shell is gone; the next held frame makes a new one.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/player_shots/cPshWorkT01.h"

class cWorkSoundControl;

class cPshWorkT01Splasher : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Splasher)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Splasher>;
  static constexpr uint32_t kLoopSound = 0x48b405b9u;
  static constexpr uint32_t kStopSound = 0x48b1df7eu;
  static constexpr float kHitInterval = 12.0f;
  static constexpr float kMuzzleInterval = 10.0f;
  static constexpr float kShellSpacing = 3.0f;
  static constexpr float kSpread = 22.5f;
  static constexpr float kWalkStep = 8.0f;
  static constexpr uint32_t kShellPriority = 144;

  explicit cPshWorkT01Splasher(const cBootParam& block);
  ~cPshWorkT01Splasher() override;
  static cPshWorkT01Splasher* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // This frame's shells: their life, angle and element from the block,
  // their start point relative to the pilot.
  void requestShell(const cBootParam& block);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;

  struct QelCoArgscoSeqShell : QelTask::QelCoArgs {
    QelVec3 offset;
    float travel = 0.0f;
    uint32_t track = 0;
    float life = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
  };
  bool coSeqShell(QEL_CO_PARAMS);

  QelVec3 mShellOffset;
  QelVec3 mShooterStep;
  int32_t mLiveShells = 0;
  uint8_t mRequest = 0;
  // The looped spray sound, held while the emitter lives.
  QelTSharedPointer<cWorkSoundControl> mSound;
  // Frames until the next muzzle flash, and until the attack is live again.
  float mMuzzleTimer = 0.0f;
  float mHitTick = 0.0f;

 private:
  // The wobble of the spray's direction, degrees.
  float mWobble = 0.0f;
};
