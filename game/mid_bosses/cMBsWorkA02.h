#pragma once
// Mid-boss A02 of the first area: a side-view flier. After the boss event
// it rises 150 pixels into view, then flies for ever along a figure-eight
// (336 by 128 pixels) around the point where the rise ended. At five
// phases of every lap it stops to drop an egg; at a lap's end it sinks 100
// pixels, fires a ring of missiles, rises back and turns, so the next lap
// runs the other way. Its sprite hovers in a small figure-eight of its own,
// and it speeds up to one and a half times as it loses hit points. Path
// angles count from +x toward +y, missile angles from +y toward +x.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class cMBsWorkA02 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkA02)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkA02>;
  static constexpr uint32_t kWorkDef = 0x102;
  static constexpr uint32_t kLapEnded = 0x2, kLapHeld = 0x4, kAttacking = 0x8;
  static constexpr int32_t kEggPoints = 5;
  static constexpr float kEggPhases[kEggPoints] = {36.0f, 103.0f, 180.0f, 216.0f, 283.0f};
  static constexpr float kPathAmplitude = 168.0f, kPathSpan = 128.0f, kPathSpeed = 1.2f;
  static constexpr float kEggDrop = 59.0f, kSink = 100.0f, kMissileRadius = 34.0f, kMissileLift = 26.0f;
  static constexpr uint32_t kLoopSound = 0xa4cf1e84u, kEggSound = 0xc8444f65u, kMissileSound = 0x52d209afu;
  enum ActionTrack : int32_t { kTrackWait, kTrackEggSign, kTrackEgg, kTrackMissileSign, kTrackMissile, kTrackDeath };
  static constexpr uint32_t kAppearStartPriority = 112, kHoverPriority = 256;

  cMBsWorkA02() : cMBsWorkA02(0, 0, 0, 0, 0) {}
  cMBsWorkA02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkA02() override;

  static cMBsWorkA02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  void getTargetPos(QelVec3& out) override { out = mAimPoint; }
  const char* getHitParamLabel() override { return variant() == 0 ? "MBS_A02_01" : "MBS_A02_02"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool getStopBlockOption() override { return false; }
  void freezeSeq() override;
  void unfreezeSeq() override;
  void stopMove() override;
  int32_t getBossId() override;
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;

  // Coroutines.
  bool coActionWaitMotion(QEL_CO_PARAMS);
  bool coActionAppear(QEL_CO_PARAMS);
  bool coChangeAction(QEL_CO_PARAMS);
  bool coActionSpawnEgg(QEL_CO_PARAMS);
  bool coActionMissile(QEL_CO_PARAMS);

  void playActionTrack(int32_t action);
  // The offset of the phase on the figure-eight (x amplitude, y span); the
  // phase then moves on by half the phase speed, wrapping into [0, 360]:
  // a wrap sets kLapEnded when `reportLap` is set.
  QelVec3 getWaveOffset(float& phase, float phaseSpeed, float amplitudeX, float spanY, bool reportLap);
  // The missile directions of the variant, in degrees.
  int32_t missileAngles(float out[8]) const;
  int32_t shotVariant() const { return variant() == 0 ? 0 : 1; }
  int32_t variant() const { return mCreateArgs[0]; }

  uint8_t mTrackSet = 0;
  uint8_t mEggMask = 0;
  int32_t mMissileDelay = 120;
  float mSpeedFactor = 1.0f;
  float mSpeedUpRange = 0.5f;
  QelVec3 mPathPos;
  cObjSeq mOverlaySeq;
  uint32_t mStateFlags = kLapHeld;
  cWorkSoundControl::SPtr mLoopSound;
  QelVec3 mAimPoint;

 private:
  void updateAimPoint(const QelVec3& hoverOffset);
  void playOneShot(uint32_t label);
  bool overlayDone() const { return mOverlaySeq.hasPlayedOut(); }
};
