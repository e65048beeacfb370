/*
 * Turns the pilot's key state into sub-weapon shots and runs what outlasts a single shot:
 * ammunition, waits, the counter field, the comet ring and the barrier. Presses go through fire(),
 * while update() prunes the shot lists, lays or ends bombs and lets the timers run. Live shots sit
 * in lists by kind, and other methods steer them by setting request members on them. The second
 * half gives the shots a shared setup and coroutines for closing tracks and flash fields.
 */
#include "game/player_shots/cPshWorkT02.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/player_shots/cPshWorkT02Bombs.h"
#include "game/player_shots/cPshWorkT02Comets.h"
#include "game/players/cPlTDorran.h"

QEL_DEFINE_DTI(cPshWorkT02Control, cPshWorkTopControlBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02Base, cPshWorkTopBase)

const uint32_t cPshWorkT02Base::kSubRecords[1] = {0};

namespace {

using H = cPlTHumanBase;

// Bit 4 of an actor's status word keeps an enemy out of the counters.
constexpr uint32_t kStatusNoCounter = 0x10;

bool demoHoldsAWork() {
  cGameManager* game = getGameManager();
  const EvCmdSeq::cDemo* demo = game != nullptr ? game->peekDemo() : nullptr;
  return demo != nullptr && demo->getControlledWorkFlag() != 0;
}

void play(cWork* work, uint32_t label) {
  cWork::SoundSPtr s;
  work->playSound(s, label, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
}

}  // namespace

// ---- Control ----

cPshWorkT02Control::cPshWorkT02Control() {
  // Each list gets its control here, so the methods below use them without a null test.
  for (cPshTopCountControl::SPtr& list : mCountControls) list = new cPshTopCountControl;
}

cPshWorkT02Control::~cPshWorkT02Control() = default;

// Entries 9 to 16 map to sub-weapons 0 to 7, and other entries give kNoIndex.
int32_t cPshWorkT02Control::getSubWeaponIndex(int32_t entry) { return entry >= 9 && entry <= 16 ? entry - 9 : kNoIndex; }

int32_t getSubWeaponAmmoMax(int32_t id) {
  constexpr int32_t kMax[cGameManager::kPilotSubWeaponCount] = {10, 8, 4, 6, 3, 8, 4, 10};
  return id >= 0 && id < cGameManager::kPilotSubWeaponCount ? kMax[id] : 10;
}

int32_t cPshWorkT02Control::shortcutIndex(int32_t slot) const {
  const int32_t i = getSubWeaponIndex(cPlShortcut::getShortcutEntry(slot));
  // A type above mMaxType is treated like an empty shortcut.
  return i <= mMaxType ? i : kNoIndex;
}

int32_t cPshWorkT02Control::getType(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  // The main key outranks both shortcuts, and slot 0 outranks slot 1. With no key down, the type
  // last stored by fire() stands.
  if (d == nullptr || d->hasInput(H::kKeyBPress | H::kKeyBHold)) return mWeaponType;
  if (d->hasInput(H::kKey32Press | H::kKey32Hold)) return shortcutIndex(0);
  if (d->hasInput(H::kKey33Press | H::kKey33Hold)) return shortcutIndex(1);
  return mLastIndex;
}

// Kinds 1 and 2 ask which type is pressed or held and give at most one bit, from the first key
// that matches. Other kinds join all three sources: weapon type 2 with shortcut 5 and an empty
// slot gives 0x24. kNoIndex adds no bit.
uint32_t cPshWorkT02Control::getTypeMask(cWork* pilot, int32_t kind) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return 0;
  const auto bit = [](int32_t i) { return i >= 0 && i < kNoIndex ? 1u << i : 0u; };
  const int32_t s0 = shortcutIndex(0), s1 = shortcutIndex(1);
  if (kind == 1 || kind == 2) {
    const bool pressed = kind == 1;
    if (d->hasInput(pressed ? H::kKeyBPress : H::kKeyBHold)) return bit(mWeaponType);
    if (s0 != kNoIndex && d->hasInput(pressed ? H::kKey32Press : H::kKey32Hold)) return bit(s0);
    if (s1 != kNoIndex && d->hasInput(pressed ? H::kKey33Press : H::kKey33Hold)) return bit(s1);
    return 0;
  }
  return bit(mWeaponType) | bit(s0) | bit(s1);
}

uint32_t cPshWorkT02Control::listCount(int32_t list) const {
  return list >= 0 && list < kListCount ? mCountControls[list]->count() : 0u;
}

// The last step for a shot made by fire() or update(). Both have checked the index and the
// ammunition before, and the unit is spent only now that the shot exists.
void cPshWorkT02Control::finishShot(cPlTDorran* pilot, int32_t index, cPshWorkTopBase* shot) {
  if (pilot->mActionNotice) pilot->mActionNotice->mNoticeFlags |= cPlActionNoticeData::kNoticeShot;
  mAmmo[index].addCount(-1);
  shot->attachToLayer(kSceneLayer, nullptr);
}

void cPshWorkT02Control::switchField(cPlTDorran* pilot, bool on) {
  mFieldActive = on ? 1 : 0;
  // At 0 the timer runs out on the next updateField() that may take payment, so a field switched
  // on pays its first unit there instead of after a full tick.
  mFieldTimer = 0.0f;
  play(pilot, on ? kFieldOnSound : kFieldOffSound);
}

// Every path returns 0, so the result does not tell whether a shot was made.
int32_t cPshWorkT02Control::fire(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr || !d->hasInput(H::kPressedB)) return 0;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return 0;
  const int32_t i = block.mCreateParam[0];
  // Stored before the checks below, so getType() can report this type even when no shot follows.
  mLastIndex = i;
  if (i < 0 || i > kCounterField) return 0;
  if (i == kCounterField) {
    // Switching the field on needs a unit, switching it off does not. The units themselves are
    // spent in updateField().
    if (mFieldActive == 0 && mAmmo[kCounterField].mCount < 1) return 0;
    switchField(d, mFieldActive == 0);
    return 0;
  }
  if (mAmmo[i].mCount <= 0) return 0;
  // Tested before anything is built, so without a scene context no unit is lost and no wait
  // begins.
  if (QelSSceneContext::getInstance() == nullptr) return 0;
  cPshWorkTopBase* shot = nullptr;
  uint32_t sound = 0;
  switch (i) {
    case kGrenade:
      if (mGrenadeWait > 0.0f) return 0;
      block.mPos.y += 12.0f;
      shot = new cPshWorkT02Grenade(block);
      sound = kGrenadeSound;
      mGrenadeWait = kGrenadeWait;
      break;
    case kFlashSphere:
    case kFlashStriker: {
      const int32_t list = i == kFlashSphere ? kSphereList : kStrikerList;
      // A press while one lives sets it off, for no ammunition.
      if (mCountControls[list]->count() >= 1) {
        detonateFlashShots();
        return 0;
      }
      block.mCountControl = mCountControls[list].get();
      block.mSpeed = i == kFlashSphere ? 2.0f : 4.0f;
      block.mIgnoreTerrain = 1;
      block.mPierce = 1;
      block.mPos.y += 12.0f;
      if (i == kFlashSphere) shot = new cPshWorkT02F_Sphere(block);
      else shot = new cPshWorkT02F_Striker(block);
      sound = kFlashSound;
      break;
    }
    case kReactiveComet:
    case kAbsoluteComet: {
      const bool reactive = i == kReactiveComet;
      const int32_t own = reactive ? kReactiveList : kAbsoluteList;
      // The limit is tested before the other kind is ended, so a refused press leaves that ring
      // alone.
      if (mCountControls[own]->count() >= static_cast<uint32_t>(kCometLimit)) return 0;
      // One kind circles at a time.
      mCountControls[reactive ? kAbsoluteList : kReactiveList]->endAllShots();
      block.mCountControl = mCountControls[own].get();
      block.mTimeLimit = 480.0f;
      block.mIgnoreTerrain = 1;
      if (reactive) shot = new cPshWorkT02R_Comet(block);
      else shot = new cPshWorkT02A_Comet(block);
      sound = reactive ? kReactiveSound : kAbsoluteSound;
      break;
    }
    default:
      // The laid bombs go on the release (update).
      return 0;
  }
  play(d, sound);
  finishShot(d, i, shot);
  return 0;
}

void cPshWorkT02Control::update(cWork* pilot) {
  // Ended shots leave the lists first, so the limits and the comet spacing below do not count
  // them.
  for (cPshTopCountControl::SPtr& list : mCountControls) list->removeEndedShots();
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return;
  const float dt = d->getDeltaTime();
  if (mGrenadeWait > 0.0f) mGrenadeWait -= dt;
  // A long hold ends the laid bombs. The charge is capped at kDetonateTime, so each further held
  // pass ends those still listed.
  if (d->hasInput(H::kRequestB)) {
    mCharge += dt;
    if (mCharge >= kDetonateTime) {
      mCharge = kDetonateTime;
      if (mCountControls[kSearchList]->count() > 0 || mCountControls[kTorchList]->count() > 0) {
        mCountControls[kSearchList]->endAllShots();
        mCountControls[kTorchList]->endAllShots();
      }
    }
  } else {
    // A charge above 0 with the key up marks the release. Only a short tap lays a bomb, and
    // clearing the charge afterwards keeps one release from laying a second.
    if (mCharge > 0.0f && mCharge <= kTapTime && QelSSceneContext::getInstance() != nullptr) {
      cPshWorkTopBase::cBootParam block;
      cPshWorkTopBase::initBootParam(block);
      const bool ok = prepareShot(pilot, block);
      const int32_t i = block.mCreateParam[0];
      // The range test guards the ammunition index. Types other than search and torch leave the
      // shot null and spend nothing.
      if (ok && i >= 0 && i < kNoIndex && mAmmo[i].mCount > 0) {
        cPshWorkTopBase* shot = nullptr;
        if (i == kSearch && mCountControls[kSearchList]->count() < static_cast<uint32_t>(kSearchLimit)) {
          block.mCountControl = mCountControls[kSearchList].get();
          shot = new cPshWorkT02Search(block);
        } else if (i == kTorch && mCountControls[kTorchList]->count() == 0) {
          block.mCountControl = mCountControls[kTorchList].get();
          shot = new cPshWorkT02Torch(block);
        }
        if (shot != nullptr) {
          play(d, kLaySound);
          finishShot(d, i, shot);
        }
      }
    }
    mCharge = 0.0f;
  }
  mCometAngle += dt * kCometTurn;
  if (mCometAngle > 360.0f) mCometAngle -= 360.0f;
  for (const int32_t list : {kReactiveList, kAbsoluteList}) {
    const std::list<cPshCountControl::Handle>& shots = mCountControls[list]->mShots;
    // Each comet gets its place in the ring: three stand at 0, 120 and 240 degrees. This is redone
    // on each pass, so the others close the gap when one leaves the list. With an empty list the
    // loop, and with it the division by n, is skipped.
    const float n = static_cast<float>(shots.size());
    float k = 0.0f;
    for (const cPshCountControl::Handle& h : shots) {
      if (cPshWorkTopBase* comet = cPshWorkTopBase::dtiCast(h.get())) comet->mAngle = k * 360.0f / n;
      k += 1.0f;
    }
  }
  if (mBarrierTime > 0.0f) mBarrierTime -= dt;
  updateField(d, dt);
  // A positive mLinkSoundTime is enough to start the sound. The time runs down only while the
  // sound plays, and the sound stops once it is used up.
  if (mLinkSound.isPlaying()) {
    mLinkSoundTime -= dt;
    if (mLinkSoundTime <= 0.0f) mLinkSound.stop(0.0f);
  } else if (mLinkSoundTime > 0.0f) {
    mLinkSound.play();
  }
}

// The order matters: a demo shuts the field before it can pay or act, and a failed payment shuts
// it before enemies are marked. An event that blocks shots pauses the payment but not the marking;
// a busy event holds back the marking.
void cPshWorkT02Control::updateField(cPlTDorran* pilot, float dt) {
  if (mFieldActive == 0) return;
  if (demoHoldsAWork()) {
    switchField(pilot, false);
    return;
  }
  if (!isEventBlockingShots()) {
    mFieldTimer -= dt;
    if (mFieldTimer <= 0.0f) {
      cPshBulletNumControl& units = mAmmo[kCounterField];
      // One unit buys one tick. Three units give three ticks, and the field closes when the fourth
      // payment fails.
      if (units.mCount >= 1) {
        mFieldTimer = kFieldTick;
        // The inner max keeps the clamp's upper bound from falling below 0, which std::clamp does
        // not allow.
        units.mCount = std::clamp(units.mCount - 1, 0, std::max(units.mMax, 0));
      } else {
        switchField(pilot, false);
        return;
      }
    }
  }
  if (isEventBusy()) return;
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return;
  std::vector<cEmWork*> enemies;
  group->getEmWorkList(enemies);
  // Each enemy that passes gets the full window again on each pass; no distance is tested here.
  for (cEmWork* e : enemies)
    if ((e->mStatusFlags & kStatusNoCounter) == 0 && e->acceptsAreaEffect()) e->mCounterTime = kFieldWindow;
}

// Reactive comets win if both lists hold some. A result of -1 means no comets, and the callers
// then return false without acting.
int32_t cPshWorkT02Control::cometList() const {
  if (mCountControls[kReactiveList]->count() > 0) return kReactiveList;
  if (mCountControls[kAbsoluteList]->count() > 0) return kAbsoluteList;
  return -1;
}

bool cPshWorkT02Control::triggerShot(cWork* pilot) {
  (void)pilot;
  const int32_t list = cometList();
  if (list < 0) return false;
  // The first live comet is flagged as having dealt damage. The method returns true for a
  // non-empty list even if this handle yields no shot.
  if (cPshWorkTopBase* comet = cPshWorkTopBase::dtiCast(mCountControls[list]->getFirstLiveShot().get()))
    comet->mDamageDealt = 1;
  return true;
}

bool cPshWorkT02Control::shootComets(int32_t unused, cWork* target, const QelVec3& targetPos) {
  (void)unused;
  const int32_t list = cometList();
  if (list < 0) return false;
  uint8_t k = 0;
  for (const cPshCountControl::Handle& h : mCountControls[list]->mShots) {
    // Handles that are not comets are skipped before the numbering, so the indices run 0, 1, 2
    // without gaps. This only leaves requests; the target and its position are stored with each
    // comet.
    cPshWorkT02CometBase* comet = cPshWorkT02CometBase::dtiCast(h.get());
    if (comet == nullptr) continue;
    comet->mShootRequest = 1;
    comet->mShotTarget = target;
    comet->mShotTargetPos = targetPos;
    comet->mCometIndex = k++;
  }
  return true;
}

bool cPshWorkT02Control::spreadComets(cWork* pilot) {
  const int32_t list = cometList();
  if (list < 0) return false;
  // The spread takes each comet out of the list: walk a copy.
  const std::list<cPshCountControl::Handle> shots = mCountControls[list]->mShots;
  for (const cPshCountControl::Handle& h : shots)
    if (cPshWorkT02CometBase* comet = cPshWorkT02CometBase::dtiCast(h.get())) comet->mSpreadRequest = 1;
  // The comets share one sound, chosen by the list they came from, so it plays once and not for
  // each comet.
  if (cWork* w = cWork::castFrom(pilot)) play(w, kSpreadSounds[list == kReactiveList ? 0 : 1]);
  return true;
}

void cPshWorkT02Control::createCometBarrier(cWork* pilot, bool absolute) {
  // The barrier time starts even when prepareShot() refuses and no barrier is built.
  mBarrierTime = kBarrierTime;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return;
  // This is an offset from the pilot, 16 up, because the barrier becomes his child below.
  block.mPos = QelVec3(0.0f, 16.0f, 0.0f);
  block.mCountControl = nullptr;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  // From here the parameter tells the kind of barrier and no longer the weapon type.
  block.mCreateParam[0] = absolute ? 1 : 0;
  cPshWorkT02CometBarrier* barrier = new cPshWorkT02CometBarrier(block);
  // It hangs from the pilot and moves with him.
  barrier->setContextWord(pilot->getContextWord());
  barrier->mLayerIndex = pilot->mLayerIndex;
  pilot->addChild(barrier);
  barrier->QelObjParams::mParent = pilot;
  play(pilot, kBarrierSound);
  // The old barrier must be asked to end before mBarrier is replaced, as the link to it is lost on
  // the next line.
  if (cPshWorkT02CometBarrier* old = mBarrier.get()) old->mEndRequest = 1;
  mBarrier = barrier;
}

bool cPshWorkT02Control::hasBarrier() const {
  const cPshWorkT02CometBarrier* b = mBarrier.get();
  // The link can still lead to a barrier already marked for killing, so both tests are needed.
  return b != nullptr && !b->isKill();
}

bool cPshWorkT02Control::isTorchFireNear(const QelVec3& point) {
  for (const cPshCountControl::Handle& h : mCountControls[kTorchList]->mShots)
    if (cPshWorkT02Torch* torch = cPshWorkT02Torch::dtiCast(h.get()))
      if (!torch->isKill() && torch->isFireNear(point)) return true;
  return false;
}

cPshWorkT02F_Striker* cPshWorkT02Control::findActiveStriker() {
  for (const cPshCountControl::Handle& h : mCountControls[kStrikerList]->mShots)
    if (cPshWorkT02F_Striker* s = cPshWorkT02F_Striker::dtiCast(h.get()))
      if (s->isActive()) return s;
  return nullptr;
}

// Sets the member that coFlashField() polls while a shot slides, on the shots of both flash lists
// at once.
void cPshWorkT02Control::detonateFlashShots() {
  for (const int32_t list : {kSphereList, kStrikerList})
    for (const cPshCountControl::Handle& h : mCountControls[list]->mShots)
      if (cPshWorkTopBase* shot = cPshWorkTopBase::dtiCast(h.get())) shot->mTouched = 1;
}

// ---- Shot base ----

void cPshWorkT02Base::setupSubWeapon(uint32_t track, const HitAttackData* records, uint32_t count, float sortKey) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = track;
  seq.mAttackRecords = records;
  seq.mAttackCount = count;
  seq.mSubRecords = kSubRecords;
  seq.mSubCount = 1;
  setupSeq(seq);
  // NaN stands for no sort entry, which leaves every ordinary number usable as a key.
  if (!std::isnan(sortKey)) addDispSortObjSeqLayer(this, mSeq.get(), sortKey, kSortLayer);
}

// A missing sprite or player counts as done, so the coroutines that wait on this do not hang
// without one.
bool cPshWorkT02Base::isSeqDone() {
  QelObjSeq* seq = mSeq.get();
  return seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0;
}

// Only plays and waits; unlike coBombEnd() it does not kill the shot, so what follows is up to the
// caller.
bool cPshWorkT02Base::coPlayToEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoSeqOneShot);
  mSeq.play(A.track);
  while (!isSeqDone()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWorkT02Base::coBombEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Bomb"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kBlastLayer);
  play(this, kBombSound);
  while (!isSeqDone()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// Runs in three stages: the shot slides until it is touched or is kFlashSlide away from mPos,
// holds its field open for kFlashFieldTime, then plays a closing track if one is given. The sound
// and both timers are coroutine locals because they must last across the yields.
bool cPshWorkT02Base::coFlashField(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound; float rehit = 0.0f; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoFlashField);
  while (mTouched == 0) {
    {
      const QelVec3 d = mObjController.mPosition - mPos;
      if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= kFlashSlide) break;
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  L.sound.setup(this, A.sound, cPlWork::kSoundGroup);
  L.sound.play();
  mSeq.play(A.fieldTrack);
  // On request, a field opened by distance is marked as touched too, so readers of mTouched see
  // both ways of opening alike.
  if (A.marksDetonated) mTouched = 1;
  L.elapsed = 0.0f;
  L.rehit = 0.0f;
  for (;;) {
    L.rehit -= getDeltaTime();
    // Clearing the hit entries lets the field hit the same targets again. The timer starts at 0,
    // so the first clearing comes as the field opens and the next ones follow every kFlashRehit.
    if (L.rehit <= 0.0f) {
      L.rehit = kFlashRehit;
      clearHitEntries();
    }
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kFlashFieldTime) break;
    QEL_CO_YIELD();
  }
  L.sound.stop(0.0f);
  // A track of 0 means the field has no closing animation and the end is requested at once.
  if (A.closeTrack != 0) {
    mSeq.play(A.closeTrack);
    // The closing track gets one frame before its end is tested.
    QEL_CO_YIELD();
    while (!isSeqDone()) QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}
