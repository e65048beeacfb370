/*
 * Shows a barrier as a front and a back sequence and keeps it up until a counter hit breaks it.
 * isGuardEffective() raises mBreakCount, which ends the main loop in coMain and starts the break
 * animation, after which the barrier kills itself. While mPaused is set it fades out and refuses
 * hits, and it fades back in when the flag clears. create() only builds the object; hangUnder()
 * ties it to its owner.
 */
#include "game/bosses/boss03/cEshBsWork03Barrier.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEshBsWork03Barrier, cEshWork)

namespace {

const uint32_t kBarrierRectKinds[1] = {0};
constexpr uint32_t kFront = hashName("barrier_front"), kStartFront = hashName("barrier_start_front"),
                   kBack = hashName("barrier_back"), kBreakFront = hashName("barrier_break_front");

void setVisible(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}
bool isVisible(const cObjSeq& seq) { return seq.get() != nullptr && seq.get()->mParams.mVisible != 0; }
uint32_t trackOf(const cObjSeq& seq) { return seq.get() ? seq.get()->trackHash() : 0; }
// The same factor goes into all three colour channels, so the sprite darkens without changing hue.
void setFactor(cObjSeq& seq, float factor) {
  if (QelObjSeq* s = seq.get()) s->mParams.mLocalColor[0] = s->mParams.mLocalColor[1] = s->mParams.mLocalColor[2] = factor;
}

}  // namespace

// Steps 0 and 4 both give full brightness: 0 is the normal look, and at 4 the sprites are hidden,
// so the factor doesn't show.
float cEshBsWork03Barrier::fadeFactor(uint8_t step) {
  switch (step) {
    case 1: return 0.375f;
    case 2: return 0.25f;
    case 3: return 0.125f;
    default: return 1.0f;
  }
}

cEshBsWork03Barrier::cEshBsWork03Barrier(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEshBsWork03Barrier::~cEshBsWork03Barrier() = default;

cEshBsWork03Barrier* cEshBsWork03Barrier::create(int32_t layer, cWork* owner, bool playStart, int32_t guardSwitch,
                                                 int32_t variant) {
  // The guard switch and variant travel as the first and fourth create arguments.
  cEshBsWork03Barrier* barrier = new cEshBsWork03Barrier(guardSwitch, 0, 0, variant);
  barrier->setPosition(0.0f, 0.0f, 0.0f);
  barrier->mOwner = owner;
  barrier->mLayer = layer;
  barrier->mPlayStart = playStart;
  return barrier;
}

void cEshBsWork03Barrier::hangUnder(cWork* owner) {
  // With no owner nothing is changed, and the barrier stays unparented.
  if (owner == nullptr) return;
  setContextWord(owner->getContextWord());
  mLayerIndex = owner->mLayerIndex;
  owner->addChild(this);
  QelObjParams::mParent = owner;
}

bool cEshBsWork03Barrier::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  if (attacker == nullptr || getContactOpponentRect(contact) == nullptr) return false;
  // Contacts of other types don't count as hits on the barrier, and a paused barrier takes none.
  if (getContactRectAttr(contact) != kCounterAttackType || mPaused) return false;
  if ((mHitFlags & kHitEnable) == 0) return false;
  return cEshWork::canBeHitBy(attacker, contact);
}

bool cEshBsWork03Barrier::isGuardEffective(const QelHitContact& guard) {
  if (guardSwitch() == kGuardOff) return false;
  if (getContactRectAttr(guard) != kCounterAttackType) return true;
  // The query has a side effect: a counter contact marks the barrier as broken. The count is held
  // at 1 however many contacts arrive, and with the guard switched off it isn't touched.
  if (mBreakCount < 1) mBreakCount = 1;
  return false;
}

void cEshBsWork03Barrier::ownerSound(uint32_t label) {
  QelTSharedPointer<cWork> owner = mOwner.lock();
  if (!owner) return;
  SoundSPtr sound;
  owner->playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cEshBsWork03Barrier::setFactors(float factor) {
  setFactor(mFront, factor);
  setFactor(mBack, factor);
}

bool cEshBsWork03Barrier::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool lastPaused = false; float timer = 0.0f;);
  QEL_CO_BEGIN();
  mHitParams->mDefenceKinds = kBarrierRectKinds;
  mHitParams->mDefenceKindCount = 1;
  {
    const char* package = getPackageRow(variant()).sprite;
    // Only the front sequence is loaded with the last flag set; the back sits one layer below and
    // stays hidden until the start track has finished.
    mFront.loadWithHitParams(package, this, mLayer, true);
    mFront.play(mPlayStart ? kStartFront : kFront);
    setVisible(mFront, true);
    mBack.loadWithHitParams(package, this, mLayer - 1, false);
    mBack.play(kBack);
    setVisible(mBack, false);
  }
  if (mPlayStart) ownerSound(kStartSound);
  L.lastPaused = mPaused;
  // A barrier that begins paused goes straight to the hidden step without fading.
  mFadeStep = mPaused ? 4 : 0;
  L.timer = 0.0f;
  while (mBreakCount == 0) {
    if (trackOf(mFront) != kFront && mFront.hasPlayedOut()) mFront.play(kFront);
    if (!isVisible(mBack) && trackOf(mFront) == kFront) {
      setVisible(mBack, true);
      mBack.play(kBack);
    }
    if (mPaused != L.lastPaused) {
      // Pausing runs 1, 2, 3, 4 with factors 0.375, 0.25, 0.125, then hidden; resuming runs 3, 2,
      // 1, 0. Each middle step lasts kFadeFrames. A change in mid-fade jumps to the start of the
      // other run.
      mFadeStep = mPaused ? 1 : 3;
      L.lastPaused = mPaused;
      L.timer = kFadeFrames;
      setFactors(fadeFactor(mFadeStep));
    }
    {
      const uint8_t target = mPaused ? 4 : 0;
      if (mFadeStep != target) {
        if (L.timer <= 0.0f) {
          mFadeStep = mFadeStep < target ? mFadeStep + 1 : mFadeStep - 1;
          if (mFadeStep == target) {
            // Brightness is restored at both ends, so the hidden sprites carry no leftover
            // dimming.
            setFactors(1.0f);
          } else {
            setFactors(fadeFactor(mFadeStep));
            L.timer = kFadeFrames;
          }
        } else {
          L.timer -= getDeltaTime();
        }
      }
    }
    {
      const bool shown = !(mPaused && mFadeStep == 4);
      setVisible(mFront, shown);
      // The back follows the front's track, so it can't show behind the start animation.
      setVisible(mBack, shown && trackOf(mFront) == kFront);
    }
    QEL_CO_YIELD();
  }
  // Hits are turned off first, so the breaking barrier takes no more contacts during its last
  // animation.
  setHitEnable(false);
  ownerSound(kBreakSound);
  setVisible(mBack, false);
  // Visibility and brightness are forced because the break may come while the front is dimmed or
  // hidden.
  setVisible(mFront, true);
  setFactor(mFront, 1.0f);
  mFront.play(kBreakFront);
  shakeCamera(kBreakShake, kBreakShakeFrames);
  while (!mFront.hasPlayedOut()) QEL_CO_YIELD();
  setVisible(mFront, false);
  setKill(true);
  QEL_CO_END();
}
