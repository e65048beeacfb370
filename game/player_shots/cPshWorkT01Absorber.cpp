/*
 * Flies a shot that brakes to a hover, absorbs some of the attacks it meets and shows sprite
 * tracks picked by its direction. The constructor fixes the tracks once; after that the hit
 * callbacks and the terrain watcher only set flags and counters, and the main and track coroutines
 * read these on their passes. The main coroutine starts the track one beside itself, so movement
 * and sprite share nothing but the members.
 */
#include "game/player_shots/cPshWorkT01Absorber.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffTDorran.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Absorber, cPshWorkT01Base)

namespace {

constexpr HitAttackData row(uint32_t element) { return {HitAttackData::kAttack, element, 20.0f, 1, 29, 16}; }
const HitAttackData kRecords[4] = {row(0), row(1), row(2), row(3)};
// Wall, floor and ceiling contacts of the last terrain step, tiles and bodies.
constexpr uint32_t kContactBits = 0xffu;

// The flash name puts its word before the direction, the start and end names put theirs after it:
// Down gives Lv5_Down_Start, Lv5_Down, Lv5_Flash_Down and Lv5_Down_End.
cPshWorkT01Absorber::cTracks named(const char* dir, bool mirrored) {
  const std::string d(dir);
  return {hashName(("Lv5_" + d + "_Start").c_str()), hashName(("Lv5_" + d).c_str()),
          hashName(("Lv5_Flash_" + d).c_str()), hashName(("Lv5_" + d + "_End").c_str()), mirrored};
}

}  // namespace

cPshWorkT01Absorber::cTracks cPshWorkT01Absorber::tracksFor(int32_t dir) {
  switch (dir) {
    case 1:
      return named("Down", false);
    case 6:
      return named("Up", false);
    case 4:
      return named("Right", false);
    case 3:
      return named("Right", true);
    case 7:
      return named("RightUp", false);
    case 5:
      return named("RightUp", true);
    case 2:
      return named("RightDown", false);
    default:
      return named("RightDown", true);
  }
}

cPshWorkT01Absorber::cPshWorkT01Absorber(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  const cTracks t = tracksFor(mDir);
  mStartTrack = t.start;
  mMainTrack = t.main;
  mFlashTrack = t.flash;
  mEndTrack = t.end;
  cSeqParam seq = trackSeq(mStartTrack, kRecords, 4);
  if (mDir == 3 || mDir == 4) seq.mTerrainBox[0] = -2;
  setupSeq(seq);
  // Taking the absolute value first makes the scale negative whatever sign the sequence setup
  // left.
  if (t.mirrored) mObjController.mScale.x = -std::fabs(mObjController.mScale.x);
  if (mSeq.get() != nullptr) addShotYSort();
}

void cPshWorkT01Absorber::onBlockHit(uint32_t word) {
  cPshWorkT01Base::onBlockHit(word);
  mBlocked = 1;
}

bool cPshWorkT01Absorber::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  const bool result = cPshWorkT01Base::onGuarded(contact, fresh);
  const HitAttackData* record = getContactOpponentRect(contact);
  // Only an opponent record with effect 1 is absorbed, and then the answer is true whatever the
  // base class said.
  if (record == nullptr || record->mEffect != 1) return result;
  ++mAbsorbed;
  // A pilot that is gone still gets its effect, with empty links.
  cWork* pilot = mShooter.get();
  float heading = mAngle + ((getRandom() & 1u) == 0 ? kAddCpTurn : -kAddCpTurn);
  cEffTDorranAddCP::create(pilot, pilot, kAddCp, mObjController.mPosition, wrap360(heading));
  return true;
}

bool cPshWorkT01Absorber::coAdjustEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool touched = false;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      const bool touching = (mAdjustControl->mResult.flags & kContactBits) != 0;
      // Contact must hold on two passes in a row: after a touch and a free pass, the next touch
      // counts as the first again.
      if (touching && L.touched) break;
      L.touched = touching;
    }
    QEL_CO_YIELD();
  }
  mTerrainHit = 1;
  QEL_CO_END();
}

bool cPshWorkT01Absorber::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float decel = 0.0f;);
  QEL_CO_BEGIN();
  // The factor is 1/128, so this is the speed squared over twice 64, which stops the shot in about
  // 64 pixels whatever its start speed. At 5 it is 0.195 a frame, about 25 frames of braking. It
  // must be taken before the loop lowers mSpeed.
  L.decel = mSpeed * mSpeed * 0.0078125f;
  startCoroutine(&cPshWorkT01Absorber::coActionSubSeq, nullptr, kActionPriority);
  for (;;) {
    // A block hit is tested first because the other two flags may be up as well, and they would
    // stop the shot.
    if (mBlocked != 0) {
      // Through a breakable block it flies on.
      mBlocked = 0;
      mTerrainHit = 0;
      mDamageDealt = 0;
    } else if (mTerrainHit != 0 || mDamageDealt != 0) {
      break;
    }
    {
      const float dt = getDeltaTime();
      mTravel += dt * mSpeed;
      mSpeed = std::max(0.0f, mSpeed - dt * L.decel);
      startMove();
    }
    if (mSpeed <= kRestSpeed) break;
    QEL_CO_YIELD();
  }
  // At rest: it hovers until its timer ends it.
  mTimeLimit = kHoverTime;
  mObjController.stopMoveTweens();
  // The coroutine waits here for isEnd(), which ignores mTerrainHit, so a shot stopped by terrain
  // hovers out its time too.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWorkT01Absorber::coActionSubSeq(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t seen = 0; float flash = 0.0f;);
  QEL_CO_BEGIN();
  L.seen = mAbsorbed;
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      const bool starting = seq != nullptr && seq->trackHash() == mStartTrack && !mSeq.isEnd();
      uint32_t track = starting ? mStartTrack : mMainTrack;
      // A new absorption during a flash sets it back to its full time. Once the flash track has
      // played, starting is false, so the start track is not resumed.
      if (mAbsorbed != L.seen) {
        L.seen = mAbsorbed;
        L.flash = kFlashTime;
      }
      if (L.flash > 0.0f) {
        L.flash -= getDeltaTime();
        track = mFlashTrack;
      }
      if (seq != nullptr && seq->trackHash() != track) mSeq.play(track);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT01Absorber::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  mSeq.play(mEndTrack);
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
