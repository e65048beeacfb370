/*
 * Declares the works that accompany the boss; apart from the damage hit, each joins a game work
 * class with the track ids and sequence controller of cMBsWorkD02Base. The constructors with
 * arguments do the setup and start the coroutine, while the default ones do neither. Raw pointers
 * passed in are kept as weak links, so a work never keeps the boss alive. Signals between works
 * are plain public fields, such as mEndRequest, which a coroutine polls in its next pass.
 */
#pragma once
// The shots and effects of mid-boss D02: the whip's hit area, the dummy
// body that stands in for the boss while its own hits are off, the thrown
// halo, the reflector and the shells it catches, the remote rays with their
// markers, and the silhouette, whip light, move smoke and burn mark. Each
// draws through its own sequence controller and runs one coroutine at 128;
// each ends with its master. Angles count from +y toward +x; speeds are
// pixels per 60 frames.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cEshWork.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"
#include "game/mid_bosses/cMBsWorkD02Base.h"

// Naming the class is enough here, since the works only hold weak links and pass pointers; the
// code that calls into the boss needs its full header.
class cMBsWorkD02;

// The damage hit the boss makes for itself while the top-view guest's
// Cantra song plays: a one-frame hit of 10 points at its centre that strikes
// only the boss.
class cEshMBS_D02DamageHit_ModeDive : public cEshBsWork06DamageHit {
  QEL_DECLARE_DTI(cEshMBS_D02DamageHit_ModeDive)
 public:
  using SPtr = QelTSharedPointer<cEshMBS_D02DamageHit_ModeDive>;
  // Leaves the hit without attack data or owner; spawn fills in both.
  cEshMBS_D02DamageHit_ModeDive();
  static cEshMBS_D02DamageHit_ModeDive* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  // Made and hung under the boss; null without one.
  static cEshMBS_D02DamageHit_ModeDive* spawn(cWork* boss);
};

// A stationary strike that times itself by its tracks. It has no link to the boss, so a boss that
// dies does not cut it short.
class cEshWorkMBsD02Whip : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02Whip)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02Whip>;
  cEshWorkMBsD02Whip() = default;
  cEshWorkMBsD02Whip(const QelVec3& origin, float angle);
  static cEshWorkMBsD02Whip* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02Whip* create(const QelVec3& origin, float angle);
  bool co_updateEsh(QEL_CO_PARAMS);
  // Updates the sequence every frame beside co_updateEsh, which only waits and requests tracks.
  bool co_updateSeq(QEL_CO_PARAMS);
  cMbsD02SeqCtrl mSeqCtrl;
};

// An unseen sensor that follows the boss and reports in two flags what touched it. It deals no
// damage and takes none through onDamageApplied.
class cEshWorkMBsD02DummyBody : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02DummyBody)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02DummyBody>;
  cEshWorkMBsD02DummyBody() = default;
  explicit cEshWorkMBsD02DummyBody(cMBsWorkD02* master);
  static cEshWorkMBsD02DummyBody* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02DummyBody* create(cMBsWorkD02* master);
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool co_updateEsh(QEL_CO_PARAMS);
  // What a contact tells: a hit, and one by another kind than 33.
  void noteHit(const QelHitContact& contact);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  cMbsD02SeqCtrl mSeqCtrl;
  // Cleared in each pass of the coroutine, so it tells of contacts since the last pass only.
  uint8_t mHit = 0;
  // Set only together with mHit, and only when the opponent's row is known.
  uint8_t mHitByOther = 0;
};

// Flies in one direction at constant speed until it is guarded, leaves the field around the boss's
// home or loses the boss.
class cEshWorkMBsD02SperionHalo : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02SperionHalo)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02SperionHalo>;
  cEshWorkMBsD02SperionHalo() = default;
  cEshWorkMBsD02SperionHalo(cMBsWorkD02* master, const QelVec3& position, float angle);
  static cEshWorkMBsD02SperionHalo* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02SperionHalo* create(cMBsWorkD02* master, const QelVec3& position, float angle);
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool co_updateEsh(QEL_CO_PARAMS);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  cMbsD02SeqCtrl mSeqCtrl;
  // Unit direction from the launch angle; angle 90 gives +x.
  QelVec3 mDir;
  float mSpeed = 200.0f;
};

// Guards against shots and turns them into shells that circle it. Whether those shells fly off
// when it disappears is decided by a flag on the boss, not here.
class cEshWorkMBsD02VectorReflector : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02VectorReflector)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02VectorReflector>;
  // Counts catches over the reflector's life; shells that have ended do not free a place.
  static constexpr int32_t kMaxCatches = 30;
  cEshWorkMBsD02VectorReflector() = default;
  explicit cEshWorkMBsD02VectorReflector(cMBsWorkD02* master);
  static cEshWorkMBsD02VectorReflector* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02VectorReflector* create(cMBsWorkD02* master);
  // Narrows the base class's answer for certain attacks and never widens it.
  bool isGuardEffective(const QelHitContact& guard) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool co_updateEsh(QEL_CO_PARAMS);
  // Turns a guarded shot at the point into an orbiting shell.
  void catchAt(const QelVec3& point);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  cMbsD02SeqCtrl mSeqCtrl;
  // Set from outside to close the circle; the closing track still plays before the work is killed.
  uint8_t mEndRequest = 0;
  // Raised when a catch has made a shell. Nothing in the reflector lowers it again.
  uint8_t mCaught = 0;
  int32_t mCaughtCount = 0;
};

// One class for two stages: circling the reflector, and flying at the player after release. The
// kind chosen at construction fixes both the hit table and the coroutine for the shell's life.
class cEshWorkMBsD02VRShell : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02VRShell)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02VRShell>;
  enum Kind : int32_t { kOrbit = 0, kShot = 1 };
  // Final orbit radius in pixels. The orbit's circumference constant is computed from 120, so the
  // two must change together.
  static constexpr float kRing = 120.0f;
  // Limits the flying kind only: 900 frames, 15 seconds at 60 frames a second.
  static constexpr float kLifeFrames = 900.0f;
  struct cCreateInfo {
    cMBsWorkD02* master = nullptr;
    // Needed for an orbiting shell, which circles its position and watches its life; a flying
    // shell leaves it null.
    cWork* reflector = nullptr;
    int32_t kind = kOrbit;
    QelVec3 position;
    float speed = 0.0f;
  };
  cEshWorkMBsD02VRShell() = default;
  explicit cEshWorkMBsD02VRShell(const cCreateInfo& info);
  static cEshWorkMBsD02VRShell* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02VRShell* create(const cCreateInfo& info);
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool co_updateEshStCircle(QEL_CO_PARAMS);
  bool co_updateEshStShot(QEL_CO_PARAMS);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  QelTWeakPointer<cWork> mReflector;
  cMbsD02SeqCtrl mSeqCtrl;
  int32_t mKind = kOrbit;
  // The orbit keeps it between 180 and 480, whatever value comes in. The flying kind uses the
  // given speed unchanged.
  float mSpeed = 0.0f;
  float mFlightTime = 0.0f;
  // Turns true at the first pass inside the arena; from then on leaving the arena ends the shell.
  bool mEntered = false;
};

// Marks where a remote ray will land. It never tests the boss link for its end and goes only on
// mEndRequest.
class cEshWorkMBsD02Maker : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02Maker)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02Maker>;
  cEshWorkMBsD02Maker() = default;
  cEshWorkMBsD02Maker(cMBsWorkD02* master, const QelVec3& target);
  static cEshWorkMBsD02Maker* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  bool co_updateEsh(QEL_CO_PARAMS);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  cMbsD02SeqCtrl mSeqCtrl;
  uint8_t mEndRequest = 0;
};

// A delayed strike on a fixed point, made together with its marker. The target is copied at
// creation, so moving away from it during the delay avoids the burst.
class cEshWorkMBsD02RemoteRay : public cEshWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEshWorkMBsD02RemoteRay)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD02RemoteRay>;
  // Length of the fall, whatever the distance: a farther target means a faster ray.
  static constexpr float kFallFrames = 20.0f;
  struct cCreateInfo {
    cMBsWorkD02* master = nullptr;
    QelVec3 source, target;
    // Frames before the fall; the coroutine adds 10 more, so a delay of 0 still waits 10.
    float delay = 0.0f;
  };
  cEshWorkMBsD02RemoteRay() = default;
  explicit cEshWorkMBsD02RemoteRay(const cCreateInfo& info);
  static cEshWorkMBsD02RemoteRay* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsD02RemoteRay* create(const cCreateInfo& info);
  bool co_updateEff(QEL_CO_PARAMS);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  // Weak, so a marker that has already gone is simply not signalled at landing.
  QelTWeakPointer<cEshWorkMBsD02Maker> mMaker;
  cMbsD02SeqCtrl mRayCtrl;
  // A second sequence for the explosion, hidden until landing so that it can be ready beforehand.
  cMbsD02SeqCtrl mBurstCtrl;
  QelVec3 mSource, mTarget;
  float mDelay = 0.0f;
  // Set on the frame the ray reaches its target.
  uint8_t mLanded = 0;
};

// A passing shadow with no hit of its own: it only moves, sounds and shakes the camera near it.
class cEffWorkMBsD02SorrimSilhouette : public cEffWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEffWorkMBsD02SorrimSilhouette)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsD02SorrimSilhouette>;
  static constexpr uint32_t kPassSound = 0x4AE63A9Eu;
  cEffWorkMBsD02SorrimSilhouette() : cEffWork(0, 0, 0, 0, 0) {}
  cEffWorkMBsD02SorrimSilhouette(const QelVec3& position, int32_t kind, float angle);
  static cEffWorkMBsD02SorrimSilhouette* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEffWorkMBsD02SorrimSilhouette* create(const QelVec3& position, int32_t kind, float angle);
  bool co_updateEff(QEL_CO_PARAMS);
  cMbsD02SeqCtrl mSeqCtrl;
  // Degrees. It sets the direction of travel, and the constructor also turns the sequence by it.
  float mAngle = 0.0f;
  int32_t mKind = 0;
};

// A light that stays where it was put. It has neither a timer nor a boss link, so whoever creates
// it must see to its end.
class cEffWorkMBsD02WhipLight : public cEffWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEffWorkMBsD02WhipLight)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsD02WhipLight>;
  cEffWorkMBsD02WhipLight() : cEffWork(0, 0, 0, 0, 0) {}
  explicit cEffWorkMBsD02WhipLight(const QelVec3& position);
  static cEffWorkMBsD02WhipLight* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEffWorkMBsD02WhipLight* create(const QelVec3& position);
  bool co_updateEff(QEL_CO_PARAMS);
  cMbsD02SeqCtrl mSeqCtrl;
};

// Plays one facing-dependent track from a package other than kPackage and ends with it.
class cEffWorkMBsD02MoveSmoke : public cEffWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEffWorkMBsD02MoveSmoke)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsD02MoveSmoke>;
  cEffWorkMBsD02MoveSmoke() : cEffWork(0, 0, 0, 0, 0) {}
  cEffWorkMBsD02MoveSmoke(const QelVec3& position, float angle);
  static cEffWorkMBsD02MoveSmoke* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEffWorkMBsD02MoveSmoke* create(const QelVec3& position, float angle);
  bool co_updateEff(QEL_CO_PARAMS);
  cMbsD02SeqCtrl mSeqCtrl;
};

// A ground mark that stays for as long as the boss lives.
class cEffWorkMBsD02RemoteRayLand : public cEffWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cEffWorkMBsD02RemoteRayLand)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsD02RemoteRayLand>;
  static constexpr const char* kMarkPackage = "MapEff_\xEF\xBC\xA7.osb";
  struct cCreateInfo {
    cMBsWorkD02* master = nullptr;
    QelVec3 position;
    // An id from the shared track table, although the sequence is loaded from kMarkPackage.
    int32_t track = kTrackBurnt;
    bool flip = false;
  };
  cEffWorkMBsD02RemoteRayLand() : cEffWork(0, 0, 0, 0, 0) {}
  explicit cEffWorkMBsD02RemoteRayLand(const cCreateInfo& info);
  static cEffWorkMBsD02RemoteRayLand* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEffWorkMBsD02RemoteRayLand* create(const cCreateInfo& info);
  bool co_updateEff(QEL_CO_PARAMS);
  QelTWeakPointer<cMBsWorkD02> mMaster;
  cMbsD02SeqCtrl mSeqCtrl;
};
