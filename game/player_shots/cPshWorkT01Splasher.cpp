/*
 * Emits a spray of small sprites from one work that sits on its shooter. requestShell() only notes
 * what is wanted; the main coroutine starts a coSeqShell() coroutine for each shell and clears the
 * request, so the caller must ask again for every frame of spray. Shells keep their places
 * relative to the emitter and are counted in mLiveShells, which holds the emitter back until the
 * last one is gone.
 */
#include "game/player_shots/cPshWorkT01Splasher.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffTDorran.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Splasher, cPshWorkT01Base)

namespace {

constexpr HitAttackData row(uint32_t element) { return {HitAttackData::kAttack, element, 5.0f, 1, 27, 16}; }
const HitAttackData kRecords[4] = {row(0), row(1), row(2), row(3)};

// The result lands exactly on the goal and never past it, which the equality test in coSeqShell()
// needs to finish. From 0 to 20 by 8 it gives 8, 16, 20.
float stepToward(float from, float to, float step) {
  if (from < to) return std::fmin(from + step, to);
  return std::fmax(from - step, to);
}

}  // namespace

cPshWorkT01Splasher::cPshWorkT01Splasher(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  // No sprite of its own: the shells' rectangles fill these records.
  mHitParams->mAttackData = kRecords;
  mHitParams->mAttackDataCount = 4;
  mHitParams->mDefenceKinds = kSubRecords;
  mHitParams->mDefenceKindCount = 2;
  mHitFlags |= kHitEnable;
  mPierce = 1;
  requestShell(block);
}

cPshWorkT01Splasher::~cPshWorkT01Splasher() = default;

void cPshWorkT01Splasher::requestShell(const cBootParam& block) {
  mRequest = 1;
  mTimeLimit = block.mTimeLimit;
  mAngle = block.mAngle;
  mSpeed = block.mSpeed;
  mSeqIndex = block.mSeqIndex == 1 ? 1 : 0;
  const QelVec3 shooter = block.mShooter != nullptr ? block.mShooter->mObjController.mPosition : QelVec3();
  // Kept relative to the shooter, or to the origin without one, because the emitter moves along
  // before the shells start.
  mShellOffset = block.mPos - shooter;
}

bool cPshWorkT01Splasher::coInitialize(QEL_CO_PARAMS) {
  // No sweep and no end watchers: only the emitter loop ends it.
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cPshWorkT01Splasher::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float spacing = 0.0f;);
  QEL_CO_BEGIN();
  mSound = new cWorkSoundControl;
  mSound->setup(this, kLoopSound, kSoundGroup);
  mMuzzleTimer = 0.0f;
  mHitTick = 0.0f;
  mWobble = randFloat() * 360.0f;
  for (;;) {
    if (mRequest == 0 && mLiveShells <= 0) {
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    {
      const float dt = getDeltaTime();
      if (mMuzzleTimer > 0.0f) mMuzzleTimer -= dt;
      // The timer begins at 0, so the first pass attacks and sets it to 12; with a step of 1 the
      // attack is live again twelve passes later.
      mHitTick -= dt;
      mHitParams->mAttacking = mHitTick <= 0.0f ? 1 : 0;
      if (mHitTick <= 0.0f) mHitTick = kHitInterval;
      mShooterStep = QelVec3();
      cWork* pilot = mShooter.get();
      if (pilot != nullptr) {
        const QelVec3 p = pilot->mObjController.mPosition;
        // The step must be taken before setPosition() overwrites the old place.
        mShooterStep = p - mObjController.mPosition;
        setPosition(p.x, p.y, p.z);
      }
      mWobble = wrap360(mWobble + randFloat() * 90.0f + 10.0f);
      if (mRequest != 0) {
        mSound->play();
        const float a = wrap360(mAngle + kSpread * std::sin(mWobble * kQelPi / 180.0f));
        const int32_t dir = getNearest8DirIndex(makeAngleVectorDeg(a));
        if (mMuzzleTimer <= 0.0f) {
          mMuzzleTimer = kMuzzleInterval;
          cEffTDorranMuzzleFlash::create(mObjController.mPosition + mShellOffset, pilot, dir);
        }
        // Shells are placed 3 pixels apart along this frame's path. A speed of 12 gives four, at
        // 12, 9, 6 and 3; a speed of 10 gives 10, 7, 4 and 1 and leaves -2, which shifts the next
        // frame's shells.
        L.spacing += mSpeed;
        const uint32_t track = hashName(mSeqIndex == 1 ? "Lv3_Right_F" : "Lv3_Right");
        while (L.spacing > 0.0f) {
          mWobble = wrap360(mWobble + randFloat() * 90.0f + 10.0f);
          QelCoArgscoSeqShell* shell = new QelCoArgscoSeqShell;
          shell->offset = mShellOffset;
          shell->travel = L.spacing;
          shell->track = track;
          shell->life = mTimeLimit;
          shell->speed = mSpeed;
          shell->angle = wrap360(mAngle + kSpread * std::sin(mWobble * kQelPi / 180.0f));
          startCoroutine(&cPshWorkT01Splasher::coSeqShell, shell, kShellPriority);
          L.spacing -= kShellSpacing;
        }
      } else {
        // Tested before stop(), so the stop sound is tied to a loop that was still playing.
        if (mSound->isPlaying()) {
          cWork::SoundSPtr s;
          playSound(s, kStopSound, kSoundGroup, 0.0f, kSoundPriority);
        }
        mSound->stop(0.0f);
      }
      mRequest = 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT01Splasher::coSeqShell(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq sprite; QelVec3 offset; QelVec3 velocity; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoSeqShell);
  {
    // The way out to the start point must be clear, walked 8 pixels at a
    // time on each axis.
    const QelVec3 from = mObjController.mPosition;
    const QelVec3 to = from + A.offset;
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) QEL_CO_RETURN();
    for (QelVec3 p = from;; p = QelVec3(stepToward(p.x, to.x, kWalkStep), stepToward(p.y, to.y, kWalkStep), p.z)) {
      if (isSolidAt(p)) QEL_CO_RETURN();
      if (p.x == to.x && p.y == to.y) break;
    }
  }
  // Counted only after the walk, so the early returns above need no matching decrement.
  ++mLiveShells;
  L.sprite.loadWithHitParams(kFile, this, kLayer, true);
  L.sprite.play(A.track);
  L.velocity = rotateVectorZDeg(QelVec3(A.speed, 0.0f, 0.0f), A.angle);
  // Starts the shell part of a frame ahead: travel 9 at speed 12 is 0.75 of the velocity. A speed
  // of 0 skips the division.
  L.offset = A.offset + (A.speed > 0.0f ? L.velocity * (A.travel / A.speed) : QelVec3());
  L.sprite.setPos(L.offset);
  if (L.sprite.get() != nullptr) addDispSortObjSeqLayer(this, L.sprite.get(), kSortOffset, kSortGroup);
  for (;;) {
    QEL_CO_YIELD();
    L.elapsed += getDeltaTime();
    if (L.elapsed >= A.life || isSolidAt(mObjController.mPosition + L.offset)) break;
    // The offset counts from the emitter, which follows the pilot, so his step is taken off to
    // keep the shell on its own path. With a step of 2 and a velocity of 12 along the same axis,
    // the offset grows by 10.
    L.offset = L.offset - mShooterStep + L.velocity * getDeltaTime();
    L.sprite.setPos(L.offset);
  }
  L.sprite.end();
  --mLiveShells;
  QEL_CO_END();
}
