/*
 * Plays three cosmetic works from sequence tracks: a glow, a smoke puff and an after-image. Their
 * constructors leave them hidden, and a start method switches in an action coroutine that shows
 * them. mActionHash records the running action; endEffectAction sets it back to 0, after which the
 * work can be taken again. The smoke and the after-image reach that point by themselves, while the
 * glow stays on its action until startActionInactive. The glow also follows mTarget from a
 * separate coroutine begun in coMain.
 */
#include "game/final_boss/BsWork07Effects.h"

#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/final_boss/cSecondForm.h"

QEL_DEFINE_DTI(BsWork07::SecondForm::cEffect, cEffWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cShellEffect, cEffWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cAfterimage, cEffWork)

namespace BsWork07::SecondForm {
namespace {

constexpr uint32_t kEffectInactiveHash = hashName("coActionInactive");
constexpr uint32_t kEffectNoSound = 0xffffffffu;

// What the three effect works share at construction: hidden, out of the
// hit engine, free of the terrain, their sequence driving no hit shapes.
void setupFormEffect(cEffWork& work, cObjSeq& seq, const char* package) {
  work.setWorkDef(kEffectWorkDef);
  work.setLinkFlipScale(true);
  work.setTerrainMode(QelAdjustControl::kFree);
  work.mVisible = 0;
  work.mHitFlags &= ~cHitWork::kHitEnable;
  seq.loadWithHitParams(package, &work, kEffectLayer, false);
}

// Called as the last step of an action: with both action priorities stopped and the hash at 0 the
// work holds no action, though it lives on for reuse.
void endEffectAction(cActWork& work) {
  work.stopCoroutines(cActWork::kActionPriority);
  work.stopCoroutines(::cEshWork::kSecondActionPriority);
  work.mActionHash = 0;
}

}  // namespace

// ---- glow ----

const cEffect::ModeRow& cEffect::modeRow(uint32_t mode) {
  // Rows stand in the order of Mode, so mode 1 gives "aura" on layer 17. The fade row is silent,
  // and its group is not read.
  static const std::array<ModeRow, kModeCount> kRows = {{
      {"charge_eff", 23, 0x48aa31ccu, 0x8001u},
      {"aura", 17, 0x3d287ec1u, 0x8001u},
      {"aura_end", 17, kEffectNoSound, kEffectNoSound},
  }};
  return tableAt(kRows, mode);
}

cEffect::cEffect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : cEffWork(a, b, c, d, setTag) {
  mSoundControl = new cWorkSoundControl;
  setupFormEffect(*this, mObjSeq, cSecondForm::kPackage);
}

cEffect::~cEffect() {
  mTarget = nullptr;
  mObjSeq.end();
  if (mSoundControl) mSoundControl->stop(0.0f);
  mSoundControl = nullptr;
}

void cEffect::startActionActive(int32_t mode) {
  switchAction(static_cast<Coroutine>(&cEffect::coActionActive), "coActionActive", new QelCoArgsMode(mode));
}

void cEffect::startActionInactive() {
  // A second run would find "aura_end" as the current track instead of "aura", skip the wait and
  // cut the fade short, so a repeated call is ignored.
  if (mActionHash != kEffectInactiveHash)
    switchAction(static_cast<Coroutine>(&cEffect::coActionInactive), "coActionInactive");
}

bool cEffect::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEffect::coTracking, new QelCoArgs, kTrackingPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffect::coTracking(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The weak link is looked up on each tick. Once the target is gone or marked for kill, the
    // glow stays at the last position it was given.
    if (cWork* target = mTarget.get(); target != nullptr && !target->isKill()) {
      setControllerPosition(target->mObjController.mPosition);
      if (cActWork* act = cActWork::dtiCast(target)) setDirection(act->mDirection);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Ends without endEffectAction, so mActionHash keeps naming this action and the glow counts as
// busy while it shows.
bool cEffect::coActionActive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsMode);
  {
    const ModeRow& row = modeRow(static_cast<uint32_t>(A.mode));
    if (row.sound != kEffectNoSound) {
      mSoundControl->setup(this, row.sound, row.group);
      mSoundControl->play();
    }
    // One sequence serves the modes in turn: a glow that showed the charge on layer 23 has to move
    // to 17 for the aura.
    if (QelObjSeq* seq = mObjSeq.get()) seq->setLayer(row.layer);
    mPlay.play(mObjSeq, hashName(row.track));
    mVisible = 1;
  }
  QEL_CO_END();
}

bool cEffect::coActionInactive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The sound stops at once, even when the aura still has its fade to play. A charge glow has no
  // fade track and goes straight to hidden.
  if (mSoundControl->isPlaying()) mSoundControl->stop(0.0f);
  if (currentTrack() == hashName("aura")) {
    mPlay.play(mObjSeq, hashName("aura_end"));
    while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  }
  mVisible = 0;
  endEffectAction(*this);
  QEL_CO_END();
}

// ---- smoke ----

cShellEffect::cShellEffect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEffWork(a, b, c, d, setTag) {
  setupFormEffect(*this, mObjSeq, kShellPackage);
}

cShellEffect::~cShellEffect() { mObjSeq.end(); }

void cShellEffect::startActionActive() {
  switchAction(static_cast<Coroutine>(&cShellEffect::coActionActive), "coActionActive", new QelCoArgsIndex(0));
}

bool cShellEffect::coActionActive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsIndex);
  mVisible = 1;
  {
    static const std::array<uint32_t, 1> kTracks = {hashName("smoke")};
    mPlay.play(mObjSeq, tableAt(kTracks, A.index));
  }
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  mVisible = 0;
  endEffectAction(*this);
  QEL_CO_END();
}

// ---- after-image ----

uint32_t cAfterimage::kindTrackHash(uint32_t kind) {
  static const std::array<uint32_t, 3> kTracks = {hashName("move_front_eff"), hashName("move_turn_eff"),
                                                  hashName("move_back_eff")};
  return tableAt(kTracks, kind);
}

cAfterimage::cAfterimage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEffWork(a, b, c, d, setTag) {
  setupFormEffect(*this, mObjSeq, cSecondForm::kPackage);
}

cAfterimage::~cAfterimage() { mObjSeq.end(); }

void cAfterimage::startActionMain(float time, int32_t kind) {
  switchAction(static_cast<Coroutine>(&cAfterimage::coActionMain), "coActionMain", new QelCoArgsPose(kind, time));
}

bool cAfterimage::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsPose);
  // An earlier fade left alpha at 0, so the colour goes back to 1 before the fade rate is worked
  // out from it.
  for (float& c : mObjController.mColor) c = 1.0f;
  if (QelObjSeq::QelPlayer* player = mObjSeq.play(kindTrackHash(static_cast<uint32_t>(A.kind)))) player->setTime(A.time);
  mVisible = 1;
  // From alpha 1 over 5 frames the rate is -0.2 a frame, which ends at 0. mVisible stays 1
  // afterwards; the zero alpha is what hides the image.
  setTweenVelocity(QelObjController::kColorA, -(mObjController.mColor[3] / kFadeFrames), kFadeFrames);
  while (hasTweenChannel(QelObjController::kColorA)) QEL_CO_YIELD();
  endEffectAction(*this);
  QEL_CO_END();
}

}  // namespace BsWork07::SecondForm
