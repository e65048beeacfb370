/*
 * Adds a gun attack, its muzzle flash and a track table to cPlSHumanBase. An attack press starts
 * co_MainAttack, which fires one shot from a point set by the requested pose, waits for mPoseTimer
 * and hands back to co_attackNone. Track changes are requested by index and take effect in
 * applyTrackRequest, where the flash palette is settled first. mShotCount rises at firing and
 * falls in onShotRemoved.
 */
#include "game/players/cPlSDorran.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/player_shots/cPshWorkS02.h"

QEL_DEFINE_DTI(cPlSDorran, cPlSHumanBase)

const char* const cPlSDorran::kTrackNames[cPlSHumanTrackRequest::kCount] = {
    "Wait",          "Move",         "Syagami", "SyagamiMove", "Jump",   "Fall",           "Landing",     "Swimming",
    "Attack",        "Move_Attack",  "Syagami_Attack", "SyagamiMove_Attack", "Jump_Attack", "Fall_Attack",
    "Landing_Attack", "Swimming_Attack", "Damage", "Death", "GetOff", "GetOff_Landing", "Climb", "LookingBack",
};

namespace {

constexpr uint32_t kSoundGun = 0xa0749854;
constexpr float kMuzzleForward = 18.0f;
// One height for each of tracks 0 to 7 in kTrackNames order, such as 5 for Syagami and 12 for
// Jump.
constexpr float kMuzzleUp[8] = {10.0f, 10.0f, 5.0f, 5.0f, 12.0f, 12.0f, 9.0f, 8.0f};
// Palette indexes of the muzzle flash: its animation shows while the flash
// lasts, "Wait" otherwise.
constexpr uint8_t kFlashOn = 2, kFlashOff = 0;
// The attack coroutine's counter: first frame, running, done.
constexpr uint8_t kShotFirst = 0, kShotRunning = 1, kShotDone = 255;

}  // namespace

cPlSDorran::cPlSDorran(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlSHumanBase(a, b, c, d), mTracks(kTrackNames) {
  setWorkDef(kPlayerKind);
  startCoroutine(&cPlSDorran::coConstructorInit, nullptr, 0);
  startCoroutine(&cPlSDorran::coRegistHitRect, nullptr, kPostProcPriority);
  setUpPilotShapes(*this);
}

cPlSDorran::~cPlSDorran() {
  // The coroutines use this class's members, so they are stopped before those members are
  // destroyed.
  for (uint32_t key : {0u, 96u, 127u, 128u, 136u, 144u, 256u, 384u, 392u, 399u, 408u, 512u}) stopCoroutines(key);
}

bool cPlSDorran::coConstructorInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setUpPilotBody(*this, mBody, getBodyFileName(), kPaletteFile);
  requestTrack(0, false, 0.0f, false);
  QEL_CO_END();
}

uint32_t cPlSDorran::getPaletteName() { return hashName(kPaletteFile); }

void cPlSDorran::muzzleOffset(int32_t track, float& forward, float& up) {
  int32_t entry = track;
  // Attack tracks share the height of their plain pose: Syagami_Attack, 10, folds to Syagami, 2,
  // and gives 5. Tracks past both groups, such as Damage, use entry 0.
  if (entry >= kAttackPoseOffset && entry < 2 * kAttackPoseOffset) entry -= kAttackPoseOffset;
  else if (entry < 0 || entry >= kAttackPoseOffset) entry = 0;
  forward = kMuzzleForward;
  up = kMuzzleUp[entry];
}

void cPlSDorran::scaleTakenDamage(const QelHitContact&, uint8_t, cHitResultData& result) {
  // Doubling happens in int and is clamped before narrowing, so 20000 becomes 32767 instead of
  // wrapping to a negative value.
  result.mDamage = static_cast<int16_t>(std::clamp<int32_t>(result.mDamage * 2, INT16_MIN, INT16_MAX));
}

bool cPlSDorran::canAttack() { return cPlSHumanBase::canAttack(); }

void cPlSDorran::updateAttackInput() {
  if (!isAttackKeyPressed() || !canAttack()) return;
  changeAttack(static_cast<Coroutine>(&cPlSDorran::co_MainAttack), "co_MainAttack");
}

bool cPlSDorran::co_MainAttack(QEL_CO_PARAMS) {
  // Kept in the coroutine's locals because it must survive the yields; otherwise each frame could
  // fire again.
  QEL_CO_LOCALS(uint8_t counter = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (L.counter == kShotFirst) {
      mPoseTimer = kPoseTime;
      // Must come before muzzleOffset, which reads the requested track.
      selectTrack();
      {
        float forward = 0.0f, up = 0.0f;
        muzzleOffset(mTracks.mRequestedTrack, forward, up);
        cPshWorkS02* shot = new cPshWorkS02;
        shot->attachToShooter(this, forward, up, mDirection);
        shot->attachToLayer(kShotLayer, nullptr);
      }
      ++mShotCount;
      playPilotSound(kSoundGun);
      // A flash still running is not lengthened by another shot.
      if (mFlashTimer <= 0.0f) mFlashTimer = kFlashTime;
      L.counter = kShotRunning;
    }
    if (mPoseTimer <= 0.0f) L.counter = kShotDone;
    if (L.counter == kShotDone) {
      changeAttack(&cPlSHumanBase::co_attackNone, "co_attackNone");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSDorran::onShotRemoved() {
  if (mShotCount > 0) --mShotCount;
}

bool cPlSDorran::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    applyTrackRequest();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSDorran::applyTrackRequest() {
  onSeqUpdate();
  mTracks.apply(mBody);
}

void cPlSDorran::requestTrack(int32_t index, bool restart, float startTime, bool hold) {
  mTracks.request(index, restart, startTime, hold);
}

void cPlSDorran::onSeqUpdate() {
  // mFlashIndex stays as it was during invincibility, so a change is caught on the first update
  // afterwards.
  if (mInvincibleTime > 0.0f) return;
  const uint8_t wanted = mFlashTimer > 0.0f ? kFlashOn : kFlashOff;
  if (wanted == mFlashIndex) return;
  // Stored even without a blink object, so the palette is touched only when the flash state
  // changes.
  mFlashIndex = wanted;
  if (!mDamageBlink) return;
  if (QelObjSeq* blink = mDamageBlink->mSeq.get()) {
    blink->clearPaletteAnimes();
    blink->playPaletteAnime(mBlinkPaletteGroup, hashName(wanted == kFlashOn ? "MuzzleFlash" : "Wait"));
  }
}
