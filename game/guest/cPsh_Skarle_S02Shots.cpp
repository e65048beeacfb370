/*
 * Builds and runs the sub-weapon shots on one shared base. The base constructor sets up the sprite
 * with its attack record and starts a watcher that requests the end once the shooter is gone. Each
 * shot then steers itself in its main action, while its end action plays a closing track and calls
 * setKill only when that track is over. Hits pass through the base's onDamageDealt, which feeds
 * the weapon gauge before the usual handling.
 */
#include "game/guest/cPsh_Skarle_S02Shots.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cEffSkarleSimple.h"

QEL_DEFINE_DTI_ABSTRACT(cPsh_Skarle_S02Base, cPshWorkSideBase)
QEL_DEFINE_DTI(cPsh_Skarle_S02_FlintNova, cPsh_Skarle_S02Base)
QEL_DEFINE_DTI(cPsh_Skarle_S02_HookVertex, cPsh_Skarle_S02Base)
QEL_DEFINE_DTI(cPsh_Skarle_S02_GlowTrap, cPsh_Skarle_S02Base)
QEL_DEFINE_DTI(cPsh_Skarle_S02_GustCoil, cPsh_Skarle_S02Base)
QEL_DEFINE_DTI(cPsh_Skarle_S02_T_Snare, cPsh_Skarle_S02Base)

namespace {

const HitAttackData kFlintNovaAttack{0, 0, 12.0f, 1, 42, 16};
const HitAttackData kHookVertexAttack{0, 0, 50.0f, 1, 43, 16};
const HitAttackData kGlowTrapAttack{0, 0, 150.0f, 1, 44, 16};
const HitAttackData kGustCoilAttack{1, 0, 80.0f, 1, 45, 16};
const HitAttackData kTideSnareAttack{0, 0, 0.0f, 1, 46, 16};

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

}  // namespace

// ---- The base ----

cPsh_Skarle_S02Base::cPsh_Skarle_S02Base(const cBootParam& block, const char* track, int32_t layer,
                                         const HitAttackData* attack)
    : cPshWorkSideBase(kWorkDef, block) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = hashName(track);
  seq.mLayer = layer;
  seq.mAttackRecords = attack;
  seq.mAttackCount = 1;
  setupSeq(seq);
  // Every sub-weapon shot ends with its player, whatever its main action.
  startCoroutine(&cPsh_Skarle_S02Base::coPlayerGoneEnd, nullptr, kEndWatchPriority);
}

bool cPsh_Skarle_S02Base::coPlayerGoneEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mShooter.get() != nullptr) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

// The gauge call is made for each report, whatever fresh holds, and the parent's answer is
// returned as it comes.
bool cPsh_Skarle_S02Base::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  addWeaponGaugeOnHit(contact, kGaugeHitKind);
  return cPshWorkSideBase::onDamageDealt(contact, fresh);
}

// ---- FlintNova ----

cPsh_Skarle_S02_FlintNova::cPsh_Skarle_S02_FlintNova(const cBootParam& block)
    : cPsh_Skarle_S02Base(block, "FlintNovar_Side_Loop", 26, &kFlintNovaAttack) {}

bool cPsh_Skarle_S02_FlintNova::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mShooter.get() != nullptr) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPsh_Skarle_S02_FlintNova::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play("FlintNovar_Side_Out");
  while (!ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- HookVertex ----

cPsh_Skarle_S02_HookVertex::cPsh_Skarle_S02_HookVertex(const cBootParam& block)
    : cPsh_Skarle_S02Base(block, "HookVertex_Cone", 20, &kHookVertexAttack) {}

// The base call comes first, so contacts after the catch still reach the gauge. mHooked, and not
// the weak link, marks the catch: the link empties when the caught work is removed, and testing it
// would let the cone catch a second one.
bool cPsh_Skarle_S02_HookVertex::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  const bool consumed = cPsh_Skarle_S02Base::onDamageDealt(contact, fresh);
  if (mHooked != 0) return consumed;
  cWork::SoundSPtr sound;
  playSound(sound, kSoundHook, kSoundGroup, 0.0f, kSoundPriority);
  setHitEnable(false);
  QelVec3 at;
  getContactCenter(contact, at);
  cEffSkarleSimple::create(this, kHitEffectKind, at);
  // The work caught is the one first hurt; checkDestroyOnHit follows the
  // later touches from there.
  mHookedWork = getContactOwnWork(contact);
  mHooked = 1;
  return consumed;
}

// Moves the link only while the caught work still exists; once that is gone the link stays null.
// Returning false keeps a touch from ending the cone.
bool cPsh_Skarle_S02_HookVertex::checkDestroyOnHit(cHitWork* target, uint8_t) {
  if (mHookedWork.get() != nullptr) mHookedWork = target;
  return false;
}

bool cPsh_Skarle_S02_HookVertex::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cWork::SPtr player = mShooter.lock()) setControllerPosition(centreOf(*player));
    mSeqAngle = mAngle;
    updateSeqTransform();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPsh_Skarle_S02_HookVertex::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A cone hidden at firing is shown for its closing track if it caught something; without a catch
  // its visibility is left alone.
  if (mHooked != 0)
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  play("HookVertex_Cone_Out");
  while (!ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- GlowTrap ----

cPsh_Skarle_S02_GlowTrap::cPsh_Skarle_S02_GlowTrap(const cBootParam& block)
    : cPsh_Skarle_S02Base(block, "GlowTrap_Shell", 20, &kGlowTrapAttack) {}

bool cPsh_Skarle_S02_GlowTrap::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // setHomingTarget has to be called before this step, because the target is read once here and a
  // later change does not reach the move control. Any value but 1 flies straight on mAngle.
  if (mCreateArgs[1] == 1) {
    cTargetTrackingMoveControl* move = createTargetTrackingMoveControl();
    move->start(mHomingTarget.get(), kTurnRate, mSpeed, mAngle);
  } else {
    createAngleMoveControl()->start(mSpeed, mAngle);
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPsh_Skarle_S02_GlowTrap::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f;);
  QEL_CO_BEGIN();
  {
    cWork::SoundSPtr sound;
    playSound(sound, kSoundBlast, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(26);
  play("GlowTrap_Bome_In");
  while (!ended()) QEL_CO_YIELD();
  play("GlowTrap_Bome_Loop");
  // Counts frame time, not frames: from 40, a delta of 1 holds the loop for 40 yields and a delta
  // of 2 for 20. The counter is a coroutine local because it must last across those yields.
  for (L.wait = kBlastTime; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  play("GlowTrap_Bome_Out");
  while (!ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- GustCoil ----

cPsh_Skarle_S02_GustCoil::cPsh_Skarle_S02_GustCoil(const cBootParam& block)
    : cPsh_Skarle_S02Base(block, "GustCoil_In", 26, &kGustCoilAttack) {}

// With the coil's centre at (100, 300), the point (132, 44) is in, 32 and 256 away, while (133,
// 300) is out. z plays no part.
bool cPsh_Skarle_S02_GustCoil::isInBlowArea(const QelVec3& point) {
  const QelVec3 c = centreOf(*this);
  const float dx = point.x - c.x, dy = point.y - c.y;
  return dx >= -kBlowHalfWidth && dx <= kBlowHalfWidth && dy >= -kBlowHalfHeight && dy <= kBlowHalfHeight;
}

bool cPsh_Skarle_S02_GustCoil::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  if (target == nullptr || !cPsh_Skarle_S02Base::canHitTarget(target, contact)) return false;
  // These gimmicks are accepted at whatever distance from the screen. Other targets are measured
  // by their centre: 64 off screen still passes, 65 does not. Without a scene context the distance
  // counts as 0, so they pass too.
  if (target->getType() == kWorkKindGimmick && (target->mWorkDef == 1 || target->mWorkDef == 12)) return true;
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return (scenes != nullptr ? scenes->getOffScreenDistance(centreOf(*target)) : 0.0f) <= kScreenReach;
}

bool cPsh_Skarle_S02_GustCoil::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPsh_Skarle_S02_GustCoil::coSubActionBlow, nullptr, kActionPriority);
  while (!ended()) QEL_CO_YIELD();
  play("GustCoil_Loop");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Launches the player once and ends, so staying in the wind gives no second impulse. The player is
// looked up again each frame because there may be none, or a different one, after a yield.
bool cPsh_Skarle_S02_GustCoil::coSubActionBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cGameManager* game = getGameManager();
      cPlWork* player = game != nullptr ? cPlWork::dtiCast(game->getPlayer()) : nullptr;
      if (player != nullptr && isInBlowArea(centreOf(*player))) {
        player->onHitImpulse(0.0f, kBlowImpulse);
        break;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPsh_Skarle_S02_GustCoil::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play("GustCoil_Out");
  while (!ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- TideSnare ----

cPsh_Skarle_S02_T_Snare::cPsh_Skarle_S02_T_Snare(const cBootParam& block)
    : cPsh_Skarle_S02Base(block, "T.Snare_Shell", 20, &kTideSnareAttack) {}

bool cPsh_Skarle_S02_T_Snare::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createAngleMoveControl()->start(mSpeed, mAngle);
  for (;;) {
    {
      // The control is fetched anew each frame, so no pointer to it is kept across a yield; a
      // missing one ends the wait just as an inactive one does.
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  releaseMoveControl();
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

bool cPsh_Skarle_S02_T_Snare::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play("T.Snare_Shell_End");
  while (!ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
