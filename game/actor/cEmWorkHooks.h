#pragma once
// What an enemy asks of the subsystems built on top of the actor framework:
// standard shells, its status and shadow effects, the sign effect's track,
// and the stop-block and cloth-stop gimmicks. Those subsystems install the
// real hooks; until they do, nothing is created, every query answers as for
// a missing object, and each caller copes with that (a stop whose gimmick
// never appeared ends at once).
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class QelObjSeq;
class QelWorkBase;
class cEmWork;
class cWork;

// Handed to a stop gimmick when it is made.
struct cEmStopInfo {
  cEmWork* mEnemy = nullptr;
  int32_t mSizeClass = 0;
  float mStopTime = 0.0f;
  bool mOption = false;
  // Block only: the stop came from the attack that makes a carried block.
  bool mCarried = false;
};

// The standard shell's creation record.
struct cEmShellInfo {
  QelVec3 mStart;
  float mAngleDeg = 0.0f;
  int32_t mWordA = 0;
  float mPhase = 0.0f;
  int32_t mWordB = 0;
  int32_t mReserved = 0;
};

class cEmWorkHooks {
 public:
  virtual ~cEmWorkHooks() = default;

  // A standard enemy shell of type 1 to 3, or null; and the length of the
  // track it plays (0 without a shell).
  virtual cWork* createEnemyShell(const cEmShellInfo& info, cEmWork* owner, int32_t type, float speed);
  virtual float shellTrackLength(cWork* shell);

  // The status effect that shows stun, flame, electrical and freeze.
  virtual cWork* createStatusEffect(cEmWork* enemy);
  // The shadow effect bound to the enemy, and its sequence.
  virtual cWork* attachShadow(cEmWork* enemy, int32_t tableIndex);
  virtual QelObjSeq* shadowSeq(cWork* shadow);

  // The track a sequence effect plays (0 without one), and switching it.
  virtual uint32_t effectTrack(QelWorkBase* effect);
  virtual void playEffectTrack(QelWorkBase* effect, uint32_t trackHash);

  // The stop gimmicks. Each counts its own stop time down; the enemy follows
  // the gimmick's position while the time is above 0.
  virtual cWork* createStopBlock(const cEmStopInfo& info);
  virtual cWork* createClothStop(const cEmStopInfo& info);
  virtual float stopTimeLeft(cWork* gimmick);
  // Ends a cloth stop at once (time left 0) unless it is already ending.
  virtual void releaseClothStop(cWork* gimmick);
};

// The installed hooks (ones that create nothing when none are installed).
cEmWorkHooks& emWorkHooks();
// Installs hooks (not owned); null goes back to the ones that create nothing.
void setEmWorkHooks(cEmWorkHooks* hooks);
