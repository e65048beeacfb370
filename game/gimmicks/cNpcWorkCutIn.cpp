/*
 * Runs three support characters that attack a target point over and over, together with the works
 * for their shots, smoke and blasts. Each character's coMain starts a first action, and the
 * actions then hand over to one another without end. The characters create effects with a
 * position, a target and in some cases an owner, and pass them to joinAllyGroup. An effect's
 * coMain starts the action that fits it, and the effect finishes itself once its flight or track
 * is over.
 */
#include "game/gimmicks/cNpcWorkCutIn.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cNpcWorkCutIn, cNpcWork)
QEL_DEFINE_DTI(cEffWorkCutIn, cEffWork)
QEL_DEFINE_DTI(cNpcWorkPellit, cNpcWorkCutIn)
QEL_DEFINE_DTI(cNpcWorkPellit::cEffWorkPellit, cEffWorkCutIn)
QEL_DEFINE_DTI(cNpcWorkOyla, cNpcWorkCutIn)
QEL_DEFINE_DTI(cNpcWorkOyla::cEffWorkOyla, cEffWorkCutIn)
QEL_DEFINE_DTI(cNpcWorkZudrel, cNpcWorkCutIn)
QEL_DEFINE_DTI(cNpcWorkZudrel::cEffWorkZudrel, cEffWorkCutIn)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Half the 416 by 240 view.
constexpr float kHalfViewW = 208.0f, kHalfViewH = 120.0f;

QelVec3 cameraPos() {
  QelVec3 camera;
  getCameraPos(camera);
  return camera;
}

// Moves the work to the point (its position, base and previous-frame
// copies), leaving its placed position, which the shell flies from.
void moveTo(cActWork& work, const QelVec3& point) {
  work.setControllerPosition(point);
  work.mLastPos = point;
}

float length(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A constant-motion record on a channel, without end.
void setMotion(QelObjController& controller, int32_t channel, float velocity, float acceleration) {
  QelObjController::Motion m;
  m.velocity = velocity;
  m.acceleration = acceleration;
  m.duration = QelObjController::kForever;
  // Replaces the channel's whole record, so a second call changes a motion already running;
  // Zudrel's brake takes over from the steady drive this way.
  controller.mMotions[channel] = m;
}

}  // namespace

// The shared parts.

cWork* cNpcWorkCutIn::joinAllyGroup(cWork* work) {
  // Takes charge of a newly made work: it is either attached to the ally group or released here.
  // After a null result the pointer passed in must not be used again.
  if (work == nullptr) return nullptr;
  if (!hasSceneTaskGroup(kAllyGroup)) {
    // The shared pointer goes out of scope at the return and so lets go of a work that no task
    // group would own.
    cWork::SPtr release(work);
    return nullptr;
  }
  work->attachToLayer(kAllyGroup, nullptr);
  return work;
}

// Shifts x and y separately, each by a random sign times the spread times a random fraction; z
// stays. With a spread of 40, a fraction of 0.5 and an even random number, x moves by -20. With
// upOnly the vertical sign is +1 and no random number is drawn for it.
QelVec3 cNpcWorkCutIn::scatter(const QelVec3& target, float spreadX, float spreadY, bool upOnly) {
  QelVec3 aim = target;
  const float signX = (getRandom() & 1u) != 0 ? 1.0f : -1.0f;
  aim.x += signX * spreadX * randFloat();
  const float signY = upOnly || (getRandom() & 1u) != 0 ? 1.0f : -1.0f;
  aim.y += signY * spreadY * randFloat();
  return aim;
}

void cEffWorkCutIn::setup(const QelVec3& position, const QelVec3& target, cNpcWork* owner) {
  setPosition(position.x, position.y, position.z);
  mPlacedPos = position;
  mTarget = target;
  // Zudrel's puffs, dust and muzzle flash come with a null owner. Their actions therefore wait
  // with whileOwner false and never ask whether an owner is alive.
  if (owner != nullptr) mOwner = owner;
}

void cEffWorkCutIn::scaleSeq(float scale) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  QelMatrix& m = seq->mParams.mLocalMatrix;
  // The translation is saved and the matrix rebuilt from identity, so the scale is absolute:
  // calling this every frame doesn't multiply the scales up, and the sprite keeps its offset. Any
  // rotation in the local matrix is lost.
  const QelVec3 kept(m[12], m[13], m[14]);
  m.setIdentity();
  m.translate(kept);
  m.scale(QelVec3(scale, scale, 1.0f));
}

void cEffWorkCutIn::endUnknownKind(const char* className) {
  std::fprintf(stderr, "%s of kind %d: no such kind, it ends\n", className, kind());
  finish();
}

// With whileOwner set, the wait also ends as soon as the owner is gone, and the caller goes on to
// finish with the track cut short.
bool cEffWorkCutIn::coWaitTrackEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(WaitArgs);
  while (!mSeq.isTrackEnded() && (!A.whileOwner || ownerAlive())) QEL_CO_YIELD();
  QEL_CO_END();
}

// Pellit.

cNpcWorkPellit::cNpcWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cNpcWorkCutIn(a, b, c, d, userWord) {
  mHover.load(kPackage, this, kLayer);
  mHover.play(hashName("Hover_Shell"));
  mBody.load(kPackage, this, kLayer);
  if (QelObjSeq* body = mBody.get()) {
    // The order counts: the palette is cloned before the caterpillar is given the body's texture
    // set, and the palette animation starts on the body last. Without a body sequence there is
    // neither caterpillar nor palette animation.
    body->clonePalette();
    mBody.play(hashName("Wait"));
    mCaterpillar.load(kPackage, this, kLayer);
    if (QelObjSeq* caterpillar = mCaterpillar.get()) caterpillar->setPaletteResource(body->textureSet());
    mCaterpillar.play(hashName("Caterpillar_Wait"));
    body->playPaletteAnime(hashName("Mbsf01_01.osp"), hashName("Strong"));
  }
  tilt();
  registerDemoName("PELLIT_NPC");
}

cNpcWorkPellit* cNpcWorkPellit::create(const QelVec3& target) {
  cNpcWorkPellit* npc = new cNpcWorkPellit(0, 0, 0, 0, 0);
  npc->mTarget = target;
  // Fixed at creation and used by every pass: passes to the right start at this point, passes to
  // the left only take its height and depth.
  npc->mStart = target + QelVec3(kStartX, kStartY, 0.0f);
  npc->setPosition(npc->mStart.x, npc->mStart.y, npc->mStart.z);
  return npc;
}

// 30 degrees either way, the sign following the facing, so it has to be called again after each
// setDirection.
void cNpcWorkPellit::tilt() { mObjController.mRotation.z = isFacingLeft() ? kPi / 6.0f : -kPi / 6.0f; }

// Replaces the base loop, so setupResource and updateIdleMotion aren't called; the constructor has
// already built the sequences.
bool cNpcWorkPellit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cNpcWorkPellit::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// One pass across the view. It places the character at one side, tweens it to a point outside the
// view, starts the missiles at half time and then hands over to the stay. Direction alternates
// from pass to pass.
bool cNpcWorkPellit::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    if (mNextRight) {
      setDirection(kDirRight);
      setPosition(mStart.x, mStart.y, mStart.z);
    } else {
      setDirection(kDirLeft);
      setPosition(mTarget.x + kReturnX, mStart.y, mStart.z);
    }
    tilt();
    // Used only when there is no scene, and so no camera to measure from.
    QelVec3 destination = mTarget + QelVec3(-64.0f, 32.0f, 0.0f);
    if (::getCurrentScene() != nullptr) {
      const QelVec3 camera = cameraPos();
      const float reach = kHalfViewW + kBeyondView;
      // Ends kBeyondView outside the top corner on the side the pass heads for. With the camera at
      // x 1000 the right edge is at 1208, and the pass ends kBeyondView to the right of that.
      destination = QelVec3(camera.x + (mNextRight ? reach : -reach), camera.y + kHalfViewH + kBeyondView, mTarget.z);
    }
    const QelVec3 delta = destination - mObjController.mPosition;
    // Flipped only after the start and the destination have been chosen, as both depend on this
    // pass's direction.
    mNextRight = !mNextRight;
    // Distance over speed, so a longer pass takes longer at the same pace: 600 pixels at a speed
    // of 6 would take 100 frames.
    mPassTime = length(delta) / kPassSpeed;
    // A pass of no length has nothing to tween; it ends at once.
    if (mPassTime > 0.0f) {
      mObjController.tween(QelObjController::kPosX, 1, false, delta.x, mPassTime);
      mObjController.tween(QelObjController::kPosY, 2, false, delta.y, mPassTime);
    }
    mElapsed = 0.0f;
    mTrailTimer = 0.0f;
    mTrailRight = true;
  }
  while (mElapsed < mPassTime / 2.0f) {
    trailStep();
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Started beside this action, not in its place, so the flight and its trail go on while missiles
  // leave. Nothing waits for it, so it doesn't hold up the change to the stay.
  startCoroutine(&cNpcWorkPellit::coActionShootFairyMissile, nullptr, kSecondActionKey);
  while (mElapsed < mPassTime) {
    trailStep();
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  changeAction(&cNpcWorkPellit::coActionStay, "coActionStay");
  QEL_CO_END();
}

// Called once a frame during a pass. The timer starts at zero, so the first puff comes at once,
// and later ones switch between the right and the left side. With kTrailFrames at 4 and kTrailStep
// at 1 there would be a puff on every fourth call.
void cNpcWorkPellit::trailStep() {
  if (mTrailTimer <= 0.0f) {
    const QelVec3& at = mObjController.mPosition;
    const QelVec3 puff(at.x + (mTrailRight ? kTrailSide : -kTrailSide), at.y, at.z);
    joinAllyGroup(cEffWorkPellit::create(puff, QelVec3(), kTrailSmoke, this));
    mTrailTimer = kTrailFrames;
    mTrailRight = !mTrailRight;
  }
  // Counted per frame, not in scaled time.
  mTrailTimer -= kTrailStep;
}

bool cNpcWorkPellit::coActionShootFairyMissile(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mShotCount = 0;
  mShotTimer = 0.0f;
  while (mShotCount < kMissiles) {
    if (mShotTimer <= 0.0f) {
      // The position is read anew for each missile, so they leave from points strung along the
      // flight path, while the target stays the same.
      joinAllyGroup(cEffWorkPellit::create(mObjController.mPosition, mTarget, kFairyMissile, this));
      mShotTimer = kMissileFrames;
      ++mShotCount;
    }
    mShotTimer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The pause between two passes. The next coActionMove sets the position afresh, so nothing depends
// on where this one is spent.
bool cNpcWorkPellit::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStayFrames));
  changeAction(&cNpcWorkPellit::coActionMove, "coActionMove");
  QEL_CO_END();
}

cNpcWorkPellit::cEffWorkPellit::cEffWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEffWorkCutIn(a, b, c, d, userWord) {
  mSeq.load(kPackage, this, kShotLayer);
  // A kind that is neither of the two plays no track here, and coMain then ends it.
  if (kind() == kFairyMissile) mSeq.play(hashName("Fairymissile"));
  if (kind() == kTrailSmoke) mSeq.play(hashName("Fairymissile_Smoke_L"));
  registerDemoName("PELLIT_NPC_SHELL");
}

cNpcWorkPellit::cEffWorkPellit* cNpcWorkPellit::cEffWorkPellit::create(const QelVec3& position,
                                                                       const QelVec3& target, int32_t kind,
                                                                       cNpcWork* owner) {
  cEffWorkPellit* effect = new cEffWorkPellit(kind, 0, 0, 0, 0);
  effect->setup(position, target, owner);
  return effect;
}

bool cNpcWorkPellit::cEffWorkPellit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (kind() == kFairyMissile)
    changeAction(&cEffWorkPellit::coActionFairyMissile, "coActionFairyMissile");
  else if (kind() == kTrailSmoke)
    changeAction(&cEffWorkPellit::coActionSmoke, "coActionSmoke");
  else
    endUnknownKind("Pellit effect");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cNpcWorkPellit::cEffWorkPellit::coActionFairyMissile(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Scattered once at launch; from here on the course is fixed, and the missile doesn't follow
    // anything.
    const QelVec3 aim = scatter(mTarget, kSpreadX, kSpreadY, false);
    const QelVec3 delta = aim - mObjController.mPosition;
    mFlightTime = length(delta) / kSpeed;
    // Turns the sprite along its course: a delta of (30, 30) gives a quarter of pi, or 45 degrees.
    mObjController.mRotation.z = std::atan2(delta.y, delta.x);
    if (mFlightTime > 0.0f) {
      mObjController.tween(QelObjController::kPosX, 0, false, delta.x, mFlightTime);
      mObjController.tween(QelObjController::kPosY, 0, false, delta.y, mFlightTime);
    }
  }
  // A plain timed wait with no owner test, so a missile in flight still arrives and explodes after
  // its owner has gone.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mFlightTime));
  mObjController.stopMoveTweens();
  changeAction(&cEffWorkPellit::coActionExplosion, "coActionExplosion");
  QEL_CO_END();
}

bool cNpcWorkPellit::cEffWorkPellit::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Undoes the turn given for the flight, so that the blast is drawn upright.
  mObjController.mRotation.z = 0.0f;
  mSeq.play(hashName("Explosion"));
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(false));
  finish();
  QEL_CO_END();
}

bool cNpcWorkPellit::cEffWorkPellit::coActionSmoke(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mElapsed = 0.0f;
  // Holds the puff for kSmokeFrames, or until the owner is gone.
  while (ownerAlive() && mElapsed < kSmokeFrames) {
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("Fairymissile_Smoke_L_End"));
  // If the owner is already gone this returns at once, and the puff disappears without its closing
  // track.
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(true));
  finish();
  QEL_CO_END();
}

// Oyla.

cNpcWorkOyla::cNpcWorkOyla(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cNpcWorkCutIn(a, b, c, d, userWord) {
  // Loads no sequence of its own; what this class puts on screen is the shells it creates.
  registerDemoName("OYLA_NPC");
}

cNpcWorkOyla* cNpcWorkOyla::create(const QelVec3& target) {
  cNpcWorkOyla* npc = new cNpcWorkOyla(0, 0, 0, 0, 0);
  npc->mTarget = target;
  npc->setPosition(target.x, target.y, target.z);
  return npc;
}

bool cNpcWorkOyla::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cNpcWorkOyla::coActionShootShell, "coActionShootShell");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cNpcWorkOyla::coActionShootShell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mShotCount = 0;
  mShotTimer = 0.0f;
  while (mShotCount < kShells) {
    if (mShotTimer <= 0.0f) {
      // Upward scatter only, so the aim isn't moved below the target's height.
      const QelVec3 target = scatter(mTarget, kSpreadX, kSpreadY, true);
      QelVec3 start;
      // Starts at the top edge of the view. As x is measured from the scattered aim and not from
      // mTarget, every shell covers the same horizontal distance and only its drop differs.
      if (::getCurrentScene() != nullptr) start = QelVec3(target.x + kStartRight, cameraPos().y + kHalfViewH, 0.0f);
      joinAllyGroup(cEffWorkOyla::create(start, target, this));
      mShotTimer = kShellFrames;
      ++mShotCount;
    }
    mShotTimer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  changeAction(&cNpcWorkOyla::coActionStay, "coActionStay");
  QEL_CO_END();
}

// Shooting and waiting alternate from here on; neither action finishes the work.
bool cNpcWorkOyla::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStayFrames));
  changeAction(&cNpcWorkOyla::coActionShootShell, "coActionShootShell");
  QEL_CO_END();
}

cNpcWorkOyla::cEffWorkOyla::cEffWorkOyla(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEffWorkCutIn(a, b, c, d, userWord) {
  mSeq.load(kPackage, this, kShotLayer);
  mSeq.play(hashName("Energy_Shell"));
  registerDemoName("OYLA_NPC_SHELL");
}

cNpcWorkOyla::cEffWorkOyla* cNpcWorkOyla::cEffWorkOyla::create(const QelVec3& position, const QelVec3& target,
                                                               cNpcWork* owner) {
  cEffWorkOyla* effect = new cEffWorkOyla(0, 0, 0, 0, 0);
  effect->setup(position, target, owner);
  return effect;
}

bool cNpcWorkOyla::cEffWorkOyla::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEffWorkOyla::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cNpcWorkOyla::cEffWorkOyla::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3 delta = mTarget - mObjController.mPosition;
    mFlightTime = length(delta) / kSpeed;
    // Flying left, the sprite is given a half turn before any spin is added.
    if (delta.x < 0.0f) mObjController.mRotation.z = kPi;
    // Negative when flying right, positive when flying left or straight down.
    mSpinDirection = delta.x > 0.0f ? -1.0f : 1.0f;
    if (mFlightTime > 0.0f) {
      mObjController.tween(QelObjController::kPosX, 2, false, delta.x, mFlightTime);
      mObjController.tween(QelObjController::kPosY, 1, false, delta.y, mFlightTime);
    }
    mElapsed = 0.0f;
  }
  // A flight of zero time skips the loop altogether, which keeps the division below from ever
  // seeing a zero.
  while (mElapsed < mFlightTime && ownerAlive()) {
    {
      const float u = mElapsed / mFlightTime;
      // Blends evenly from the launch scale to the arrival scale: going from 3 to 1, the shell
      // would be at 2 halfway.
      scaleSeq(kArrivalScale * u + kLaunchScale * (1.0f - u));
      if (mElapsed < kSpinFrames) mObjController.mRotation.z += mSpinDirection * kSpin;
    }
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Reached on arrival, or early when the owner is gone; the blast plays in both cases.
  changeAction(&cEffWorkOyla::coActionExplosion, "coActionExplosion");
  QEL_CO_END();
}

bool cNpcWorkOyla::cEffWorkOyla::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.mRotation.z = 0.0f;
  mSeq.play(hashName("Detonation"));
  // This track is held for a fixed time and not to its end; only the closing track after it is
  // played out.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDetonationFrames));
  mSeq.play(hashName("Detonation_End"));
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(false));
  finish();
  QEL_CO_END();
}

// Zudrel.

namespace {

// Exhaust puff offsets by move pose, two puffs each time.
constexpr float kExhaust[3][2][2] = {
    {{-27.0f, 61.0f}, {-7.0f, 60.0f}},
    {{-4.0f, 64.0f}, {15.0f, 63.0f}},
    {{11.0f, 62.0f}, {31.0f, 60.0f}},
};

}  // namespace

cNpcWorkZudrel::cNpcWorkZudrel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cNpcWorkCutIn(a, b, c, d, userWord) {
  mSeq.load(kPackage, this, kLayer);
  mSeq.play(hashName("Move1"));
  registerDemoName("ZUDREL_NPC");
}

cNpcWorkZudrel* cNpcWorkZudrel::create(const QelVec3& target) {
  cNpcWorkZudrel* npc = new cNpcWorkZudrel(0, 0, 0, 0, 0);
  npc->mTarget = target;
  QelVec3 at = target + QelVec3(kStartX, 0.0f, 0.0f);
  // The height comes from the bottom of the view, so the vehicle shows at the same level whatever
  // the target's height. Without a scene it keeps the target's height.
  if (::getCurrentScene() != nullptr) at.y = cameraPos().y - kHalfViewH + kAboveBottom;
  npc->setPosition(at.x, at.y, at.z);
  return npc;
}

// Flight time by how far the aim lies above the vehicle: kFlightLow at the same height or below,
// kFlightHigh from kFlightRise upward, and a straight blend between. With 30 and 50 as the two
// times, half the rise gives 40.
float cNpcWorkZudrel::flightTime(float rise) {
  if (rise <= 0.0f) return kFlightLow;
  if (rise >= kFlightRise) return kFlightHigh;
  const float u = rise / kFlightRise;
  return kFlightLow * (1.0f - u) + kFlightHigh * u;
}

// The shake and the exhaust live in this loop and not in the actions, so they go on while the
// vehicle drives, shoots and waits.
bool cNpcWorkZudrel::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cNpcWorkZudrel::coActionMove, "coActionMove");
  for (;;) {
    {
      // A reference to the live position, so the puffs below start from where the shake has just
      // put the vehicle.
      const QelVec3& at = mObjController.mPosition;
      // The engine's shake: a 2-pixel dip for one frame about every 8.
      if (mRaised) {
        // Puts back exactly what the dip took on the frame before, so the shake never adds up to a
        // drift.
        moveTo(*this, at + QelVec3(0.0f, kShake, 0.0f));
        mShakeTimer = 0.0f;
        mRaised = false;
      } else if (mShakeTimer > kShakeFrames) {
        moveTo(*this, at - QelVec3(0.0f, kShake, 0.0f));
        mShakeTimer = 0.0f;
        mRaised = true;
      }
      if (mExhaustTimer > kExhaustFrames) {
        const uint32_t track = mSeq.get() != nullptr ? mSeq.get()->trackHash() : 0;
        // The pose is read off the playing track. Every track other than Move1 and Move2 uses the
        // last row: during Shot_On the puffs appear at x + 11, y + 62 and at x + 31, y + 60.
        const int32_t pose = track == hashName("Move1") ? 0 : track == hashName("Move2") ? 1 : 2;
        for (const auto& offset : kExhaust[pose]) {
          const QelVec3 puff(at.x + offset[0], at.y + offset[1], at.z);
          joinAllyGroup(cEffWorkZudrel::create(kSmoke, kDirRight, puff, QelVec3(), 0.0f, nullptr));
        }
        mExhaustTimer = 0.0f;
      }
      const float step = getDeltaTime();
      mShakeTimer += step;
      mExhaustTimer += step;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// One frame of driving, used both at full speed and while braking: dust behind the vehicle, then
// the angle it is seen from.
void cNpcWorkZudrel::driveStep() {
  const QelVec3& at = mObjController.mPosition;
  if (mDashTimer < 0.0f) {
    joinAllyGroup(cEffWorkZudrel::create(kDashSmoke, kDirLeft, at, at, 0.0f, nullptr));
    mDashTimer = kDustEvery;
  }
  // Counts distance and not time, as the frame's x velocity is taken off. Dust is thus spaced
  // evenly along the ground: at 4 pixels a frame, a spacing of 40 takes about 10 frames, and more
  // while braking.
  mDashTimer -= mObjController.channelVelocity(QelObjController::kPosX);
  // Three angles as it crosses the view; the first until it passes 96
  // pixels left of the centre.
  const float d = at.x - cameraPos().x;
  // With a range of 96, an offset of -100 leaves the track alone, 0 gives Move2, and 96 or more
  // gives Move3.
  if (d > -kPoseRange) mSeq.play(hashName(d < kPoseRange ? "Move2" : "Move3"));
}

bool cNpcWorkZudrel::coWaitSeqEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  QEL_CO_END();
}

// The drive in, done once: steady speed, brake, stop, then the barrel goes up and shooting begins.
// Later actions never come back here.
bool cNpcWorkZudrel::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setMotion(mObjController, QelObjController::kPosX, kDriveSpeed, 0.0f);
  mDashTimer = 0.0f;
  // Braking starts kBrakeDistance short of the resting point. That distance has to fit the speed
  // and the brake, about the speed squared over twice the deceleration: 4 pixels a frame slowed by
  // 0.1 needs some 80 pixels. Change one and the others must follow.
  while (mObjController.mPosition.x < mTarget.x + kRestX - kBrakeDistance) {
    driveStep();
    QEL_CO_YIELD();
  }
  // kBrake has to be negative, or the loop below would never see the velocity reach zero.
  setMotion(mObjController, QelObjController::kPosX, kDriveSpeed, kBrake);
  while (mObjController.channelVelocity(QelObjController::kPosX) > 0.0f) {
    driveStep();
    QEL_CO_YIELD();
  }
  // The brake record has no end of its own; left running, it would pull the vehicle backwards.
  mObjController.stopMoveTweens();
  mSeq.play(hashName("Stop_Right"));
  QEL_CO_CALL(coWaitSeqEnd);
  mSeq.play(hashName("Barrel_Up"));
  QEL_CO_CALL(coWaitSeqEnd);
  changeAction(&cNpcWorkZudrel::coActionShoot, "coActionShoot");
  QEL_CO_END();
}

// Fires one round: the shell, the mark at its aim and the flash, then sets the timers that
// coActionShoot counts down.
void cNpcWorkZudrel::shoot() {
  const QelVec3& at = mObjController.mPosition;
  const QelVec3 aim = scatter(mTarget, kSpreadX, kSpreadY, false);
  const QelVec3 muzzle = at + QelVec3(kMuzzleX, kMuzzleY, 0.0f);
  // Shell and lock-on mark get the same time, so the mark goes when the shell lands.
  const float flight = flightTime(aim.y - at.y);
  joinAllyGroup(cEffWorkZudrel::create(kShell, kDirRight, muzzle, aim, flight, this));
  joinAllyGroup(cEffWorkZudrel::create(kLockOn, kDirRight, aim, aim, flight, this));
  joinAllyGroup(cEffWorkZudrel::create(kMuzzleFlash, kDirRight, at, QelVec3(), 0.0f, nullptr));
  mSeq.playKeepTime(0.0f, hashName("Shot_On"), 1.0f);
  mShotTimer = kShotFrames;
  // Two separate clocks: mShotTimer spaces the rounds, while mFlashTimer says when the firing
  // track gives way to Shot_Off.
  mFlashTimer = kFlashFrames;
  ++mShotCount;
}

bool cNpcWorkZudrel::coActionShoot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Shot_Sign"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  mSeq.play(hashName("Shot_Off"));
  mShotCount = 0;
  mShotTimer = 0.0f;
  mFlashTimer = 0.0f;
  // The timers start at zero, so the first round goes off on the first frame. The loop ends soon
  // after the last round, without waiting for another kShotFrames.
  while (mShotCount < kShots) {
    if (mShotTimer <= 0.0f)
      shoot();
    else if (mFlashTimer <= 0.0f)
      mSeq.playKeepTime(0.0f, hashName("Shot_Off"), 1.0f);
    mShotTimer -= getDeltaTime();
    mFlashTimer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  // Lets the last round's firing track have its full kFlashFrames before the barrel track replaces
  // it.
  while (mFlashTimer > 0.0f) {
    mFlashTimer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("Shot_Back"));
  QEL_CO_CALL(coWaitSeqEnd);
  changeAction(&cNpcWorkZudrel::coActionStay, "coActionStay");
  QEL_CO_END();
}

// Goes back to shooting from the same spot, and the two actions take turns from then on.
bool cNpcWorkZudrel::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Wait_45"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStayFrames));
  changeAction(&cNpcWorkZudrel::coActionShoot, "coActionShoot");
  QEL_CO_END();
}

cNpcWorkZudrel::cEffWorkZudrel::cEffWorkZudrel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEffWorkCutIn(a, b, c, d, userWord) {
  const bool smoke = kind() == kSmoke || kind() == kDashSmoke;
  // Exhaust and dust go on the vehicle's own layer, everything else on the shot layer. No track
  // starts here; each action plays its own.
  mSeq.load(kPackage, this, smoke ? kLayer : kShotLayer);
  // Makes the facing given to create mirror the sprite, which is how the dust made with kDirLeft
  // differs from the rest.
  setLinkFlipScale(true);
  registerDemoName("ZUDREL_NPC_SHELL");
}

cNpcWorkZudrel::cEffWorkZudrel* cNpcWorkZudrel::cEffWorkZudrel::create(int32_t kind, int32_t facing,
                                                                       const QelVec3& position,
                                                                       const QelVec3& target, float flightTime,
                                                                       cNpcWork* owner) {
  cEffWorkZudrel* effect = new cEffWorkZudrel(kind, 0, 0, 0, 0);
  effect->setDirection(facing);
  effect->setup(position, target, owner);
  effect->mFlightTime = flightTime;
  return effect;
}

bool cNpcWorkZudrel::cEffWorkZudrel::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (kind()) {
    case kLockOn:
      changeAction(&cEffWorkZudrel::coActionLockon, "coActionLockon");
      break;
    case kShell:
      changeAction(&cEffWorkZudrel::coActionShell, "coActionShell");
      break;
    case kMuzzleFlash:
    case kDashSmoke:
      // Both kinds share one coroutine that picks its track by kind; only the action's name
      // differs.
      changeAction(&cEffWorkZudrel::coActionMuzzleFlash, kind() == kMuzzleFlash ? "coActionMuzzleFlash"
                                                                                 : "coActionDashSmoke");
      break;
    case kSmoke:
      changeAction(&cEffWorkZudrel::coActionSmoke, "coActionSmoke");
      break;
    default:
      endUnknownKind("Zudrel effect");
      break;
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cNpcWorkZudrel::cEffWorkZudrel::coActionLockon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("LockOn"));
  mElapsed = 0.0f;
  // The same time and the same owner test as the shell's loop, so the mark doesn't outlast the
  // flight it announces.
  while (mElapsed < mFlightTime && ownerAlive()) {
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  finish();
  QEL_CO_END();
}

// Works out its place from the elapsed time on every frame instead of using tweens, since the path
// is a curve.
bool cNpcWorkZudrel::cEffWorkZudrel::coActionShell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Shell"));
  mElapsed = 0.0f;
  while (mElapsed < mFlightTime && ownerAlive()) {
    {
      const float u = mElapsed / mFlightTime;
      QelVec3 point = mPlacedPos + (mTarget - mPlacedPos) * u;
      // Adds a parabola to the straight line, zero at both ends and a quarter of kArc at the
      // middle. With kArc at 400 the shell is 75 above the line at u = 0.25 and 100 above it at u
      // = 0.5.
      point.y += kArc * u * (1.0f - u);
      moveTo(*this, point);
      scaleSeq(kArrivalScale * u + kLaunchScale * (1.0f - u));
    }
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // The last step of the loop falls short of u = 1, so the shell is put exactly on its target. If
  // the owner is gone it also jumps there, but the wait below then returns at once.
  moveTo(*this, mTarget);
  // The closing track is shown at normal size, whatever scale the flight had reached.
  scaleSeq(1.0f);
  mSeq.play(hashName("Shell_End"));
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(true));
  finish();
  QEL_CO_END();
}

// The muzzle flash and the drive's dust: one play of their track.
bool cNpcWorkZudrel::cEffWorkZudrel::coActionMuzzleFlash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName(kind() == kMuzzleFlash ? "Eff_Muzzle" : "DashSmoke"));
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(false));
  finish();
  QEL_CO_END();
}

bool cNpcWorkZudrel::cEffWorkZudrel::coActionSmoke(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Smoke"));
  // Rises at a steady speed for as long as the track runs, so the track's length sets how high the
  // puff gets.
  setMotion(mObjController, QelObjController::kPosY, kSmokeRise, 0.0f);
  QEL_CO_CALL_ARGS(coWaitTrackEnd, new WaitArgs(false));
  mObjController.stopMoveTweens();
  finish();
  QEL_CO_END();
}
