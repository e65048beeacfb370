/*
 * Shows the ailments of one enemy as marks on its body. coMain follows the enemy, reads the
 * ailment times from its hit control and starts a separate coroutine for every mark, one per
 * display rectangle; each mark then places itself and ends on its own. The enemy and its
 * rectangles are held by weak links, and the effect removes itself once the enemy or its hit
 * control is gone. The hyper-stun burst is a second effect, with a short pause and a sound of its
 * own.
 */
#include "game/effects/cEffCharaState.h"

#include <algorithm>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cDispSortData.h"
#include "game/flow/cPauseBaseState.h"

QEL_DEFINE_DTI(cEffCharaState, cEffWork)
QEL_DEFINE_DTI(cEffCharaState_HyperStun, cEffWork)

namespace {

constexpr const char* kPackage = "Battle.osb";
constexpr int32_t kMarkLayer = 23;

void playOnce(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Until the track has played its length, as the one-shot sequence effects.
bool isPlaying(const cObjSeq& seq) {
  const QelObjSeq* s = seq.get();
  return s != nullptr && !QelObjSeq::QelPlayer::isTimeUp(s->player());
}

}  // namespace

// ---- the status effect ----

struct cEffCharaState::QelCoArgsMark : QelTask::QelCoArgs {
  // Weak, because a rectangle may go while its mark still runs; the mark then stays at its last
  // place.
  explicit QelCoArgsMark(cDispRectData* rect) : rect(rect) {}
  QelTWeakPointer<cDispRectData> rect;
};

cEffCharaState::cEffCharaState(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffCharaState* cEffCharaState::create(cEmWork* enemy) {
  cEffCharaState* effect = new cEffCharaState(0, 0, 0, 0);
  effect->mOwner = enemy;
  // A null enemy is accepted: the effect is still made, and its first pass finds no hit control
  // and ends it.
  if (enemy != nullptr) effect->setControllerPosition(enemy->mObjController.mPosition);
  effect->attachToLayer(kSceneLayer, nullptr);
  return effect;
}

float cEffCharaState::getScreenMargin() {
  cEmWork::SPtr enemy = mOwner.lock();
  return enemy ? enemy->getScreenMargin() : cEffWork::getScreenMargin();
}

cHitControlChara* cEffCharaState::ownerChara() {
  cEmWork* enemy = mOwner.get();
  return enemy != nullptr ? enemy->charaHitControl() : nullptr;
}

bool cEffCharaState::isOwnerFrozen() {
  cHitControlChara* c = ownerChara();
  // A vanished enemy counts as thawed, which lets the waits on this end.
  return c != nullptr && c->mFreeze.mTime > 0.0f;
}

void cEffCharaState::bootMarks(Coroutine mark) {
  std::vector<cDispRectData*> rects;
  getDispRectList(mOwner.get(), rects);
  for (cDispRectData* rect : rects) {
    QelTSharedPointer<QelCoArgsMark> args(new QelCoArgsMark(rect));
    startCoroutine(mark, args.get(), kMarkPriority);
  }
}

bool cEffCharaState::stepAilment(float time, float& countdown, float dt, Coroutine mark) {
  // Clearing the countdown makes the next bout of the ailment show its marks on its first frame
  // instead of after the rest of an old interval.
  if (!(time > 0.0f)) {
    countdown = 0.0f;
    return false;
  }
  countdown -= dt;
  if (countdown <= 0.0f) {
    countdown = kMarkInterval;
    bootMarks(mark);
  }
  return true;
}

bool cEffCharaState::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound; float stun = 0.0f; float electrical = 0.0f; float flame = 0.0f;
                bool freezing = false;);
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kStunSound, kSoundGroup);
  for (;;) {
    {
      // The strong pointer lives only in this block, so it is let go before the yield and does not
      // keep the enemy alive between frames.
      cEmWork::SPtr enemy = mOwner.lock();
      cHitControlChara* c = enemy ? enemy->charaHitControl() : nullptr;
      if (c == nullptr) {
        setKill(true);
        QEL_CO_RETURN();
      }
      setControllerPosition(enemy->mObjController.mPosition);
      const float dt = getDeltaTime();
      const uint32_t kind = enemy->getType();
      cEmWork::cEmDamageCommonInfo::SPtr damage = enemy->getDamageCommonInfo();
      if ((kind == kWorkKindEnemy || kind == kWorkKindBoss) && damage &&
          (damage->mAttackBitsEx & cEmWork::cEmDamageCommonInfo::kStunExtended) != 0) {
        L.sound->stop(0.0f);
        cEffCharaState_HyperStun::create(enemy.get(), damage->mContactPos);
      }
      // Play or stop is asked for on every pass, not just on a change. The returned state is used
      // for stun alone, since the other ailments sound per mark.
      if (stepAilment(c->mStun.mTime, L.stun, dt, qelCoEntry<cEffCharaState>(&cEffCharaState::coBootStunEffect)))
        L.sound->play();
      else
        L.sound->stop(0.0f);
      stepAilment(c->mElectrical.mTime, L.electrical, dt,
                  qelCoEntry<cEffCharaState>(&cEffCharaState::coBootElectricalEffect));
      stepAilment(c->mFlame.mTime, L.flame, dt, qelCoEntry<cEffCharaState>(&cEffCharaState::coBootFlameEffect));
      // Freezing has no countdown: its marks start once, and the wait below keeps this loop from
      // starting them again while the freeze lasts.
      L.freezing = c->mFreeze.mTime > 0.0f;
      if (L.freezing) bootMarks(qelCoEntry<cEffCharaState>(&cEffCharaState::coBootFreezeEffect));
    }
    // Frozen: no marks of any kind until the thaw has been seen, one frame on.
    if (L.freezing) {
      QEL_CO_YIELD();
      while (isOwnerFrozen()) QEL_CO_YIELD();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEffCharaState::placeMark(cObjSeq& seq, const cDispRectData* rect, const QelVec3& point) {
  QelObjSeq* s = seq.get();
  if (s == nullptr || rect == nullptr) return;
  // The depth (z) is the display sort's.
  const QelVec3 at = point + rect->getAnchorPosition();
  // Elements 12 and 13 are the x and y translation. A point of (10, -5) on an anchor at (100, 50)
  // gives (110, 45), so a mark placed every frame follows its rectangle.
  s->mParams.mLocalMatrix.setElement(12, at.x);
  s->mParams.mLocalMatrix.setElement(13, at.y);
}

void cEffCharaState::startMark(cObjSeq& seq, const char* track, const cDispRectData* rect, const QelVec3& point) {
  seq.load(kPackage, this, kMarkLayer);
  seq.play(hashName(track));
  placeMark(seq, rect, point);
}

bool cEffCharaState::coBootStunEffect(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; QelVec3 point;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMark);
  // The point is drawn once and kept, so the mark holds its spot on the rectangle instead of
  // jumping about.
  if (const cDispRectData* rect = A.rect.get()) L.point = rect->getRandomPosInRect();
  startMark(L.seq, "Stan", A.rect.get(), L.point);
  // Ends with its track, unlike the electrical and flame marks, which are timed by kMarkLife.
  while (isPlaying(L.seq)) {
    placeMark(L.seq, A.rect.get(), L.point);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffCharaState::coBootElectricalEffect(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; QelVec3 point; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMark);
  if (const cDispRectData* rect = A.rect.get()) L.point = rect->getRandomPosInRect();
  startMark(L.seq, "Thunder_M", A.rect.get(), L.point);
  playOnce(*this, kElectricalSound);
  // The ailment is not tested here: a mark lives out its time even if the ailment ends first.
  for (L.elapsed = 0.0f; L.elapsed < kMarkLife; L.elapsed += getDeltaTime()) {
    placeMark(L.seq, A.rect.get(), L.point);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffCharaState::coBootFlameEffect(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; QelVec3 point; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMark);
  if (const cDispRectData* rect = A.rect.get()) L.point = rect->getRandomPosInRect();
  startMark(L.seq, "Frame_M", A.rect.get(), L.point);
  playOnce(*this, kFlameSound);
  for (L.elapsed = 0.0f; L.elapsed < kMarkLife; L.elapsed += getDeltaTime()) {
    placeMark(L.seq, A.rect.get(), L.point);
    QEL_CO_YIELD();
  }
  // During the closing track the mark is no longer moved and stays where it last was.
  L.seq.play(hashName("Frame_M_End"));
  while (isPlaying(L.seq)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffCharaState::coBootFreezeEffect(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; QelVec3 centre;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMark);
  if (const cDispRectData* rect = A.rect.get()) {
    L.centre = QelVec3(static_cast<float>(rect->mRect[0]), static_cast<float>(rect->mRect[1]), 0.0f);
    startMark(L.seq, "Frozen_M", rect, L.centre);
    // Sorted next to the enemy's sprite, a little in front of it.
    cEmWork* enemy = mOwner.get();
    // Only movement towards negative y counts. With a sort key of 100, a y of 20 and a movement of
    // -3, the key is 100 - 20 - 3 - 1 = 76.
    const float fall = enemy != nullptr ? std::min(0.0f, enemy->mObjController.mMoveDelta.y) : 0.0f;
    const float key = static_cast<float>(rect->mSortKey) - L.centre.y + fall - 1.0f;
    addDispSortObjSeqLayer(this, L.seq.get(), key, kIceLayer);
  } else {
    startMark(L.seq, "Frozen_M", nullptr, L.centre);
  }
  playOnce(*this, kFreezeSound);
  for (;;) {
    if (mOwner.get() != nullptr) placeMark(L.seq, A.rect.get(), L.centre);
    if (!isOwnerFrozen()) break;
    QEL_CO_YIELD();
  }
  // Reached by a thaw and by the loss of the enemy alike, once for each mark.
  cEffWork01::createBattleEffect(this, kBattleEffectFrozen, 0.0f, mObjController.mPosition, kMarkLayer, true);
  QEL_CO_END();
}

// ---- the hyper-stun burst ----

cEffCharaState_HyperStun::cEffCharaState_HyperStun(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffCharaState_HyperStun* cEffCharaState_HyperStun::create(cEmWork* enemy, const QelVec3& hitPoint) {
  cEffCharaState_HyperStun* effect = new cEffCharaState_HyperStun(0, 0, 0, 0);
  effect->mOwner = enemy;
  effect->mHitPoint = hitPoint;
  if (enemy != nullptr) effect->setControllerPosition(enemy->mObjController.mPosition);
  effect->attachToLayer(kSceneLayer, nullptr);
  return effect;
}

bool cEffCharaState_HyperStun::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound; cObjSeq burst; cPauseControl<cPauseAreaMoveState> pause;
                float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kSound, kSoundGroup);
  L.sound->play();
  L.burst.load(kPackage, this, kMarkLayer);
  L.burst.play(hashName("HyperStan"));
  L.pause.start();
  while (L.elapsed < kBurstFrames && mOwner.get() != nullptr) {
    {
      setControllerPosition(mOwner.get()->mObjController.mPosition);
      if (QelObjSeq* burst = L.burst.get()) {
        // The burst stays on the hit point in the world.
        const QelVec3& p = mObjController.mPosition;
        // The controller follows the enemy, so its place is taken off again: a hit at x 120 with
        // the controller at 100 gives 20.
        burst->mParams.mLocalMatrix.setElement(12, mHitPoint.x - p.x);
        burst->mParams.mLocalMatrix.setElement(13, mHitPoint.y - p.y);
      }
      L.elapsed += getDeltaTime();
      cPauseAreaMoveState* state = L.pause.state();
      // Lifts the pause after kPauseFrames while the burst plays on.
      if (L.elapsed < kBurstFrames && state->mActive && L.elapsed >= kPauseFrames) state->mActive = false;
    }
    QEL_CO_YIELD();
  }
  L.burst.end();
  // Needed when the enemy goes before kPauseFrames, which would otherwise leave the pause active
  // through the waits below.
  L.pause.state()->mActive = false;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kTailFrames));
  L.sound->stop(0.0f);
  // Raised a full tail before the kill, so the flag can still be read while the effect exists.
  mDone = true;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kTailFrames));
  setKill(true);
  QEL_CO_END();
}
