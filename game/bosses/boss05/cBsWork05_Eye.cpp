/*
 * Draws one of the boss's six eyes and fires its shot when the body asks for it. The body makes
 * the eyes through create, places them and calls startShot; coShot then shows the eye, charges,
 * and either fires or breaks off on a stun. kPhaseShotRunning marks the time in between, and the
 * body hides the eye again after the volley. Hits do no damage and only matter for the stun.
 */
#include "game/bosses/boss05/cBsWork05_Eye.h"

#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/enemy_shots/cEshWorkBs05.h"

QEL_DEFINE_DTI(cBsWork05_Eye, cBsWork05_Base)

const cBsWork05_Eye::Row cBsWork05_Eye::kRows[6] = {
    {'a', {-89.0f, -16.0f, 0.0f}, {-80, -16, 32, 16}, 240}, {'b', {-53.0f, 12.0f, 0.0f}, {-51, 10, 24, 24}, 210},
    {'c', {-33.0f, -20.0f, 0.0f}, {-34, -18, 24, 24}, 190}, {'d', {32.0f, -20.0f, 0.0f}, {34, -18, 24, 24}, 170},
    {'e', {52.0f, 12.0f, 0.0f}, {51, 10, 24, 24}, 150},     {'f', {88.0f, -16.0f, 0.0f}, {80, -16, 32, 16}, 120},
};

namespace {

// The eyes share the body's setup but pass an empty terrain box.
constexpr int32_t kNoBox[4] = {0, 0, 0, 0};

bool passesEye(uint32_t attackType) { return attackType == 33 || attackType == 35 || attackType == 52; }

}  // namespace

// The parameter index hides the method of the same name, hence this->index(), which also replaces
// a bad value with 0 before the table is read.
cBsWork05_Eye::cBsWork05_Eye(int32_t variant, int32_t b, int32_t index, int32_t d)
    : cBsWork05_Base(variant, b, index, d) {
  const Row& row = kRows[this->index()];
  setupBs05Resource(trackOf("loop"), kLayer, row.centre, kNoBox);
  // Stays hidden until coShot switches it on.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), row.display);
  // The eye never runs the enemy stop reaction: a stun only cancels its shot.
  mStopActive = 1;
}

int32_t cBsWork05_Eye::index() const {
  const int32_t i = mCreateArgs[2];
  if (i >= 0 && i < 6) return i;
  // Static, so a bad index is reported once per run and not on every call, since trackOf comes
  // through here each time.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "boss 05 eye: index %d is not one of the six eyes; eye 0's row is used\n", i);
  }
  return 0;
}

// Eye 2 and "open" give "eye_c_open"; the letter comes from the eye's row.
uint32_t cBsWork05_Eye::trackOf(const char* kind) const {
  const std::string name = std::string("eye_") + kRows[index()].letter + "_" + kind;
  return hashName(name.c_str(), static_cast<uint32_t>(name.size()));
}

cBsWork05_Eye* cBsWork05_Eye::create(int32_t variant, const QelVec3& position, int32_t index) {
  // Tested before anything is allocated; the body copes with the null as an empty link.
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cBsWork05_Eye* eye = new cBsWork05_Eye(variant, 1, index, 0);
  eye->setPosition(position.x, position.y, position.z);
  eye->attachToLayer(kTaskGroup, nullptr);
  return eye;
}

void cBsWork05_Eye::startShot() {
  // Set here and not in coShot, so the eye already counts as busy when the body looks right after
  // this call.
  mPhaseFlags |= kPhaseShotRunning;
  changeAction(&cBsWork05_Eye::coShot, "coShot", new QelCoArgsShot);
}

// The contacts are read in list order up to the first deciding one: an accepted attack type takes
// the hit, while a contact without an opponent or record refuses the whole group.
bool cBsWork05_Eye::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  if (!group.mFresh) return false;
  for (const auto* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list) {
      if (getContactOpponentWork(c) == nullptr) return false;
      const HitAttackData* record = getContactOpponentRect(c);
      if (record == nullptr) return false;
      if (passesEye(record->mAttackType)) return true;
    }
  return false;
}

void cBsWork05_Eye::scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  cBsWork05_Base::scaleTakenDamage(contact, fresh, result);
  // Written after the base class so that nothing it computes remains.
  result.mDamage = 0;
}

void cBsWork05_Eye::freezeSeq() {
  mSeq.play(trackOf("close"));
  cBsWork05_Base::freezeSeq();
}

bool cBsWork05_Eye::trackRunning() const {
  const QelObjSeq::QelPlayer* player = mSeq.get() ? mSeq.get()->player() : nullptr;
  return player != nullptr && player->mLength > mSeq.getTime();
}

// Idles for good, because the eye acts only through startShot.
bool cBsWork05_Eye::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork05_Eye::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cBsWork05_Eye::coShot(QEL_CO_PARAMS) {
  // The shot-running bit goes with the coroutine, also when it is stopped.
  struct Locals {
    // The link is empty until the coroutine has begun and once the eye is gone, and then nothing
    // is touched.
    ~Locals() {
      if (eye) eye->mPhaseFlags &= ~kPhaseShotRunning;
    }
    QelTWeakPointer<cBsWork05_Eye> eye;
    float elapsed = 0.0f;
    bool interrupted = false;
    cWorkSoundControl sound;
    QelTWeakPointer<cEshWorkBs05> shot;
  };
  QEL_CO_LOCALS(Locals s;);
  QEL_CO_BEGIN();
  L.s.eye = this;
  L.s.elapsed = 0.0f;
  L.s.interrupted = false;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  mSeq.play(trackOf("loop"));
  L.s.sound.setup(this, kChargeSound, 0);
  L.s.sound.play();
  mCounterTime = mChargeTime;
  while (L.s.elapsed <= mChargeTime) {
    // Looked at only while charging; after that this coroutine fires regardless of a stun.
    if (isStunnedOrFrozen()) {
      L.s.interrupted = true;
      break;
    }
    L.s.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  L.s.sound.stop(0.0f);
  if (!L.s.interrupted) {
    // Runs as a coroutine of its own so that the flash plays on while this one waits kFlashLead
    // and then fires.
    startCoroutine(&cBsWork05_Eye::coEffShot, new QelCoArgsShot, kShotPriority);
    {
      SoundSPtr sound;
      playSound(sound, kFireSound, kSoundGroup, 0.0f, kSoundPriority);
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFlashLead));
    {
      QelVec3 centre;
      // Taken after the wait, so the shot leaves from where the eye is at that moment.
      getCenterPos(centre);
      L.s.shot = cEshWorkBs05::create(this, cEshWorkBs05::kEyeShot, centre, kRows[index()].shotValue, mCreateArgs[0]);
    }
    mSeq.play(trackOf("open"));
  } else {
    mCounterTime = 0.0f;
    if (QelObjSeq* seq = mSeq.get()) {
      // The time is set before the pause so that the eye holds that one frame for kFrozenWait;
      // without the resume below, "open" could not be relied on to run to its end.
      if (QelObjSeq::QelPlayer* player = seq->player()) player->setTime(kFrozenTime);
      seq->pause();
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFrozenWait));
    if (QelObjSeq* seq = mSeq.get()) seq->resume();
    mSeq.play(trackOf("open"));
  }
  while (trackRunning()) QEL_CO_YIELD();
  mPhaseFlags &= ~kPhaseShotRunning;
  QEL_CO_END();
}

bool cBsWork05_Eye::coEffShot(QEL_CO_PARAMS) {
  // Held in L so that the flash lives across the yields until its track has ended.
  QEL_CO_LOCALS(cObjSeq flash;);
  QEL_CO_BEGIN();
  L.flash.load(kPackage, this, kFlashLayer);
  L.flash.play(trackOf("attack"));
  while (!L.flash.isTrackEnded()) QEL_CO_YIELD();
  QEL_CO_END();
}
