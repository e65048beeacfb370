#pragma once
// The top-view guest's EX weapon shots, on one base that refills the
// Cantra gauge when a shot hurts an enemy or a boss (1.5 a hit; a kill 2.5
// in a top-view area or with the pilot grounded, else 5.0) and ends a shot
// that does not pierce on its first hit.
// - FlintNova: a spark riding one of bits 0 to 3, turned to the pilot's
//   facing, that touches nothing more than 10 pixels off the screen.
// - RingBlade: a blade sweeping 180 degrees round a centre on an ellipse
//   stretched 1.5 times along the facing; a hundred times the damage to an
//   enemy held in a cloth stop.
// - SilkPike: a lance that waits behind a bit until the control launches
//   it, then flies straight at 8 a frame unit, meets walls only once it is
//   30 pixels out and clear of them, and plays its hit for 20 frame units
//   when a wall stops it or it is guarded.
// - KissOfCantra: a shell held on bit 0 while the key charges it, fired on
//   release at 5 a frame unit; charged, it takes the robot's body, bursts
//   forward, slows to a stop within 20 frame units and cruises on carrying a
//   heavy damage object that hurts mid-boss D02 twice as hard.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cPshWorkSkarleT02Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshWorkSkarleT02Base)
 public:
  static constexpr int32_t kShotType = 16;
  static constexpr const char* kFile = "Pl_Skarle_Effect.osb";
  static constexpr float kSortKey = -16.0f;
  static constexpr int32_t kSortLayer = 18;
  static constexpr int32_t kSceneLayer = 5;
  // The weight of a hit in the Cantra refill: 1.5.
  static constexpr int32_t kGaugeHitKind = 2;

  // The sprite with the attack record and the touch trigger after it.
  cPshWorkSkarleT02Base(const cBootParam& block, uint32_t startTrack, const HitAttackData* records);
  static cPshWorkSkarleT02Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;

  // Places a made shot in its layer; null stays null.
  template <class Shot>
  static Shot* place(Shot* shot) {
    if (shot != nullptr) {
      shot->mLayerIndex = kSceneLayer;
      shot->attachToLayer(kSceneLayer, nullptr);
    }
    return shot;
  }
  // Sets the position and the previous one: no movement delta this frame.
  void standAt(const QelVec3& at);
};

class cPshWorkSkarleT02FlintsNovar : public cPshWorkSkarleT02Base {
  QEL_DECLARE_DTI(cPshWorkSkarleT02FlintsNovar)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02FlintsNovar>;
  static constexpr float kOffScreenReach = 10.0f;

  cPshWorkSkarleT02FlintsNovar() : cPshWorkSkarleT02FlintsNovar(cBootParam{}) {}
  explicit cPshWorkSkarleT02FlintsNovar(const cBootParam& block);
  static cPshWorkSkarleT02FlintsNovar* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The tracks and the sprite's scale and turn of a direction index; any
  // index outside 0 to 7 reads as 0.
  struct Look {
    uint32_t loop, out;
    float scaleX, scaleY, rotation;
  };
  static Look lookOf(int32_t dir);
  void setDirection(int32_t dir);

  bool isTriggerContact(const QelHitContact& contact) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  uint32_t mLoopTrack = 0;
  uint32_t mOutTrack = 0;
  uint32_t mCurrentTrack = 0;
  uint8_t mKeep = 0;

 private:
  void applyLook();
  Look mLook{};
};

class cPshWorkSkarleT02RingBlade : public cPshWorkSkarleT02Base {
  QEL_DECLARE_DTI(cPshWorkSkarleT02RingBlade)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02RingBlade>;
  static constexpr float kSweepRate = 18.0f;
  static constexpr float kEndTime = 10.0f;
  static constexpr float kClothStopFactor = 100.0f;
  static constexpr int32_t kHitEffectKind = 11;
  static constexpr uint32_t kSoundHit = 0x955b96c7u, kSoundClothHit = 0x6fe659adu;

  cPshWorkSkarleT02RingBlade() : cPshWorkSkarleT02RingBlade(0.0f, cBootParam{}) {}
  cPshWorkSkarleT02RingBlade(float radius, const cBootParam& block);
  static cPshWorkSkarleT02RingBlade* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The sweep's turn: clockwise (-1) for facings up to 90 and above 270
  // degrees, counter-clockwise (1) for those above 90 up to 270.
  static int32_t turnSignOf(float facing);
  // The point on the sweep's ellipse at an angle (degrees, phase included):
  // the radius stretched by half of |cos| of the angle to the facing.
  static QelVec3 sweepPoint(const QelVec3& centre, float radius, float facing, float angle);
  // The display angle of the hit effect: from the reference point toward
  // the contact, plus 90, in 0 to 360. A contact on the reference point
  // gives the facing direction's.
  static float hitEffectAngle(const QelVec3& from, const QelVec3& contact, float facing);

  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  QelVec3 mCentre;
  float mRadius = 0.0f;
  // The sweep, kept for tests and the hit effect.
  float mCurrentAngle = 0.0f;
  float mEndAngle = 0.0f;
  float mPhase = 0.0f;
  int32_t mTurnSign = 1;
  float mEndTimer = kEndTime;

 private:
  void placeOnCircle();
};

class cPshWorkSkarleT02SilkPike : public cPshWorkSkarleT02Base {
  QEL_DECLARE_DTI(cPshWorkSkarleT02SilkPike)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02SilkPike>;
  static constexpr float kSpeed = 8.0f;
  static constexpr float kWallGrace = 30.0f;
  static constexpr float kHitTime = 20.0f;
  static constexpr float kCorner = 4.0f;
  static constexpr uint32_t kSoundLaunch = 0xea873b03u, kSoundEnd = 0x1395a26fu;

  cPshWorkSkarleT02SilkPike() : cPshWorkSkarleT02SilkPike(0.0f, cBootParam{}) {}
  cPshWorkSkarleT02SilkPike(float angle, const cBootParam& block);
  static cPshWorkSkarleT02SilkPike* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The four tracks of a direction index; any index outside 0 to 7 reads
  // as 0.
  struct Tracks {
    uint32_t firing, loop, beforeLoop, hit;
  };
  static Tracks tracksOf(int32_t dir);
  void setDirection(int32_t dir);

  bool isTriggerContact(const QelHitContact& contact) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  uint8_t mLaunch = 0;
  uint8_t mWaiting = 1;
  uint8_t mStopped = 0;
  uint8_t mLock = 0;
  Tracks mTracks{};
  uint32_t mCurrentTrack = 0;
  float mLanceAngle = 0.0f;
  QelVec3 mHoldPos;
  QelVec3 mPosOffset;
  QelTWeakPointer<cWork> mTarget;
  // The flight, kept for tests.
  QelVec3 mVelocity;
  QelVec3 mLaunchPos;
  uint8_t mCornerBlocked = 0;
  uint8_t mTerrainOn = 0;

 private:
  bool cancelled();
};

class cPshSkarleT02KissOfCantraAtari;

class cPshWorkSkarleT02KissOfCantra : public cPshWorkSkarleT02Base {
  QEL_DECLARE_DTI(cPshWorkSkarleT02KissOfCantra)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02KissOfCantra>;
  static constexpr float kSpeed = 5.0f;
  static constexpr float kSlowTime = 20.0f;
  static constexpr float kScreenGrace = 30.0f;
  static constexpr int32_t kRingEvery = 10;
  static constexpr uint32_t kSoundCharge = 0x7161cb81u, kSoundCharged = 0x71da7ce6u, kSoundChargedShot = 0xe770cce3u,
                            kSoundShot = 0x525ebd4au, kSoundHit = 0x8ffee621u;

  cPshWorkSkarleT02KissOfCantra() : cPshWorkSkarleT02KissOfCantra(0.0f, cBootParam{}) {}
  cPshWorkSkarleT02KissOfCantra(float angle, const cBootParam& block);
  ~cPshWorkSkarleT02KissOfCantra() override;
  static cPshWorkSkarleT02KissOfCantra* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  struct Tracks {
    uint32_t normal, charged, charging;
  };
  static Tracks tracksOf(int32_t dir);
  // The robot's tracks: 0 charge start, 1 charged attack, 2 move.
  static uint32_t robotTrack(int32_t kind, int32_t dir);
  void setDirection(int32_t dir);

  bool isTriggerContact(const QelHitContact& contact) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  Tracks mTracks{};
  uint32_t mCurrentTrack = 0;
  float mShellAngle = 0.0f;
  uint8_t mReleased = 0;
  uint8_t mCharged = 0;
  uint8_t mTerrainHitFlag = 0;
  uint8_t mCancel = 0;
  // The flight, kept for tests.
  QelVec3 mVelocity;
  float mFlightSpeed = 0.0f;
  float mSlowTimer = kSlowTime;
  int32_t mChargedStage = 0;
  uint8_t mChargedStart = 0;
  QelTWeakPointer<cPshSkarleT02KissOfCantraAtari> mAtari;

 private:
  void checkTerrainClear();
  cObjSeq mSecondSeq;
  cWorkSoundControl mLoopSound;
  uint32_t mRobotTrack = 0;
  int32_t mRing = 0;
  int32_t mDirIndex = 0;
  QelVec3 mLaunchPos;
  uint8_t mTerrainOn = 0;
};

class cPshSkarleT02KissOfCantraAtari : public cPshWorkSkarleT02Base {
  QEL_DECLARE_DTI(cPshSkarleT02KissOfCantraAtari)
 public:
  using SPtr = QelTSharedPointer<cPshSkarleT02KissOfCantraAtari>;
  static constexpr uint32_t kD02Def = 306;
  static constexpr int32_t kHitEffectKind = 13;
  static constexpr uint32_t kSoundHit = 0x72300c5eu;

  cPshSkarleT02KissOfCantraAtari() : cPshSkarleT02KissOfCantraAtari(cBootParam{}) {}
  explicit cPshSkarleT02KissOfCantraAtari(const cBootParam& block);
  static cPshSkarleT02KissOfCantraAtari* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isTriggerContact(const QelHitContact& contact) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  uint8_t mEnd = 0;
};

// The charged shell's damage object at the position, from the source; null
// without a live source or scene.
cPshSkarleT02KissOfCantraAtari* spawnKissOfCantraAtari(const QelVec3& position, cWork* source);

// Shared by the top-view guest's shots: a contact far off the screen, or
// any while the guest is in TwinRuin, only touches.
bool isSkarleT02TouchOnly(cHitWork* shot, cWork* source, const QelHitContact& contact);
