#pragma once
// The three allies the special-attack cut-in demo shows attacking its
// target point: Pellit flies tilted passes across the view trailing smoke
// and fires fairy missiles from mid-pass, Oyla (no sprite of its own) drops
// pairs of spinning, shrinking energy shells from the top edge, and Zudrel
// drives in from the left, brakes and lobs volleys of six shells, each
// announced by a lock-on marker. Their shots only look like attacks: no hit
// shapes. Each effect joins scene task group 8 with its NPC.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cNpcWork.h"

// What every cut-in NPC shares: its target point and the group its effects
// join.
class cNpcWorkCutIn : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWorkCutIn)
 public:
  static constexpr int32_t kAllyGroup = 8;

  cNpcWorkCutIn() : cNpcWorkCutIn(0, 0, 0, 0, 0) {}
  cNpcWorkCutIn(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cNpcWork(a, b, c, d, userWord) {}

  // Puts the work last in scene task group 8, its transform under the
  // group's. Without that group the work could never run: it is released and
  // null comes back.
  static cWork* joinAllyGroup(cWork* work);
  // The point a shot aims at: the target moved by up to `spread` on each
  // axis, each sign + when a random value is odd (x sign, x amount, y sign, y
  // amount in that order); with `upOnly` the y offset takes no sign.
  static QelVec3 scatter(const QelVec3& target, float spreadX, float spreadY, bool upOnly);

  QelVec3 mTarget;
};

// The effects' shared parts: the firing NPC (weak: shots may outlive it),
// the sequence and the target point.
class cEffWorkCutIn : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkCutIn)
 public:
  cEffWorkCutIn() : cEffWorkCutIn(0, 0, 0, 0, 0) {}
  cEffWorkCutIn(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEffWork(a, b, c, d, userWord) {}

  int32_t kind() const { return mCreateArgs[0]; }
  // Whether the firing NPC still exists and has not been told to end.
  bool ownerAlive() const {
    const QelTSharedPointer<cNpcWork> owner = mOwner.lock();
    return owner && !owner->isKill();
  }
  // Places the effect at the position (and its base and placed copies) and
  // links the owner, none for null.
  void setup(const QelVec3& position, const QelVec3& target, cNpcWork* owner);
  // Resets the sequence's local matrix, keeping its depth, and scales it.
  void scaleSeq(float scale);
  // An effect of a kind its class does not know ends at once: left idle it
  // would stay unseen until the scene ends.
  void endUnknownKind(const char* className);
  // Ends the effect: the scene takes it away.
  void finish() { setKill(true); }
  template <class Class>
  void changeAction(bool (Class::*action)(QEL_CO_PARAMS), const char* name) {
    switchAction(static_cast<Coroutine>(action), name);
  }
  // Coroutine: waits until the sequence's track has ended (at once without
  // a player) or, with `whileOwner`, the owner is gone.
  bool coWaitTrackEnd(QEL_CO_PARAMS);
  struct WaitArgs : QelCoArgs {
    explicit WaitArgs(bool whileOwner) : whileOwner(whileOwner) {}
    bool whileOwner;
  };

  QelTWeakPointer<cNpcWork> mOwner;
  cObjSeq mSeq;
  QelVec3 mTarget;
  float mElapsed = 0.0f;
  float mFlightTime = 0.0f;
};

class cNpcWorkPellit : public cNpcWorkCutIn {
  QEL_DECLARE_DTI(cNpcWorkPellit)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkPellit>;
  static constexpr const char* kPackage = "Mbsf01_01.osb";
  static constexpr int32_t kLayer = 19, kShotLayer = 18;
  static constexpr float kStartX = -160.0f, kStartY = -112.0f, kReturnX = 160.0f;
  static constexpr float kPassSpeed = 2.6f, kTrailStep = 2.6f, kTrailFrames = 16.0f, kTrailSide = 4.0f;
  static constexpr float kMissileFrames = 8.0f, kStayFrames = 120.0f;
  static constexpr int32_t kMissiles = 3;
  static constexpr float kBeyondView = 16.0f;
  enum Kind : int32_t { kFairyMissile = 0, kTrailSmoke = 1 };

  class cEffWorkPellit : public cEffWorkCutIn {
    QEL_DECLARE_DTI(cEffWorkPellit)
   public:
    using SPtr = QelTSharedPointer<cEffWorkPellit>;
    static constexpr float kSpeed = 6.0f, kSpreadX = 56.0f, kSpreadY = 40.0f, kSmokeFrames = 60.0f;

    cEffWorkPellit() : cEffWorkPellit(0, 0, 0, 0, 0) {}
    cEffWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
    static cEffWorkPellit* create(const QelVec3& position, const QelVec3& target, int32_t kind, cNpcWork* owner);

    bool coMain(QEL_CO_PARAMS) override;
    bool coActionFairyMissile(QEL_CO_PARAMS);
    bool coActionExplosion(QEL_CO_PARAMS);
    bool coActionSmoke(QEL_CO_PARAMS);
  };

  cNpcWorkPellit() : cNpcWorkPellit(0, 0, 0, 0, 0) {}
  cNpcWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cNpcWorkPellit* create(const QelVec3& target);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionShootFairyMissile(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);

  cObjSeq mBody, mCaterpillar, mHover;
  QelVec3 mStart;
  bool mNextRight = true;
  float mPassTime = 0.0f;
  float mElapsed = 0.0f;
  float mTrailTimer = 0.0f;
  bool mTrailRight = true;
  int32_t mShotCount = 0;
  float mShotTimer = 0.0f;

 private:
  void tilt();
  void trailStep();
};

class cNpcWorkOyla : public cNpcWorkCutIn {
  QEL_DECLARE_DTI(cNpcWorkOyla)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkOyla>;
  static constexpr const char* kPackage = "Mbse01_01.osb";
  static constexpr int32_t kShotLayer = 18;
  static constexpr int32_t kShells = 2;
  static constexpr float kShellFrames = 10.0f, kStayFrames = 120.0f, kSpreadX = 56.0f, kSpreadY = 40.0f,
                         kStartRight = 96.0f;

  class cEffWorkOyla : public cEffWorkCutIn {
    QEL_DECLARE_DTI(cEffWorkOyla)
   public:
    using SPtr = QelTSharedPointer<cEffWorkOyla>;
    static constexpr float kSpeed = 3.0f, kSpin = 0.025f, kSpinFrames = 62.831856f, kDetonationFrames = 30.0f;
    static constexpr float kLaunchScale = 1.5f, kArrivalScale = 0.5f;

    cEffWorkOyla() : cEffWorkOyla(0, 0, 0, 0, 0) {}
    cEffWorkOyla(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
    static cEffWorkOyla* create(const QelVec3& position, const QelVec3& target, cNpcWork* owner);

    bool coMain(QEL_CO_PARAMS) override;
    bool coActionMove(QEL_CO_PARAMS);
    bool coActionExplosion(QEL_CO_PARAMS);

    float mSpinDirection = 0.0f;
  };

  cNpcWorkOyla() : cNpcWorkOyla(0, 0, 0, 0, 0) {}
  cNpcWorkOyla(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cNpcWorkOyla* create(const QelVec3& target);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionShootShell(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);

  int32_t mShotCount = 0;
  float mShotTimer = 0.0f;
};

class cNpcWorkZudrel : public cNpcWorkCutIn {
  QEL_DECLARE_DTI(cNpcWorkZudrel)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkZudrel>;
  static constexpr const char* kPackage = "Set06_01.osb";
  static constexpr int32_t kLayer = 19, kShotLayer = 18;
  static constexpr float kStartX = -320.0f, kAboveBottom = 44.0f;
  static constexpr float kDriveSpeed = 8.0f, kBrake = -0.4f, kRestX = 104.0f, kBrakeDistance = 80.0f,
                         kDustEvery = 80.0f;
  static constexpr float kShakeFrames = 7.0f, kShake = 2.0f, kExhaustFrames = 6.0f;
  static constexpr float kSignFrames = 60.0f, kShotFrames = 8.0f, kFlashFrames = 4.0f, kStayFrames = 120.0f;
  static constexpr int32_t kShots = 6;
  static constexpr float kSpreadX = 56.0f, kSpreadY = 40.0f;
  static constexpr float kMuzzleX = -18.0f, kMuzzleY = 80.0f;
  // Flight times of a shell: aimed level with the vehicle or below it, and
  // aimed 480 pixels or more above it.
  static constexpr float kFlightLow = 60.0f, kFlightHigh = 20.0f, kFlightRise = 480.0f;
  // Move pose: beyond this distance left of the view's centre the track
  // stays; from this distance right of it the third angle shows.
  static constexpr float kPoseRange = 96.0f;
  enum Kind : int32_t { kLockOn = 0, kShell = 1, kMuzzleFlash = 2, kSmoke = 3, kDashSmoke = 4 };

  class cEffWorkZudrel : public cEffWorkCutIn {
    QEL_DECLARE_DTI(cEffWorkZudrel)
   public:
    using SPtr = QelTSharedPointer<cEffWorkZudrel>;
    // The shell's arc: 800 u (1 - u) above the straight line, u the part of
    // the flight flown.
    static constexpr float kArc = 800.0f, kSmokeRise = 2.0f;
    static constexpr float kLaunchScale = 1.5f, kArrivalScale = 0.5f;

    cEffWorkZudrel() : cEffWorkZudrel(0, 0, 0, 0, 0) {}
    cEffWorkZudrel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
    static cEffWorkZudrel* create(int32_t kind, int32_t facing, const QelVec3& position, const QelVec3& target,
                                  float flightTime, cNpcWork* owner);

    bool coMain(QEL_CO_PARAMS) override;
    bool coActionLockon(QEL_CO_PARAMS);
    bool coActionShell(QEL_CO_PARAMS);
    bool coActionMuzzleFlash(QEL_CO_PARAMS);
    bool coActionSmoke(QEL_CO_PARAMS);
  };

  cNpcWorkZudrel() : cNpcWorkZudrel(0, 0, 0, 0, 0) {}
  cNpcWorkZudrel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cNpcWorkZudrel* create(const QelVec3& target);
  // The flight time of a shell from the vehicle's height to the aim's.
  static float flightTime(float rise);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionShoot(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);

  cObjSeq mSeq;
  float mShakeTimer = 0.0f, mExhaustTimer = 0.0f;
  bool mRaised = false;
  float mDashTimer = 0.0f;
  int32_t mShotCount = 0;
  float mShotTimer = 0.0f, mFlashTimer = 0.0f;

 private:
  void driveStep();
  void shoot();
  bool coWaitSeqEnd(QEL_CO_PARAMS);
};
