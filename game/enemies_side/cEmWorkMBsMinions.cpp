/*
 * Runs a shield that opens and closes in cycles and an energy ball that flies at a set angle, both
 * tied to a mid-boss by a weak link. The shield's coMain watches the owner while coActionFShield
 * runs the cycles, and the hit callbacks decide separately what hurts it, what pushes it and what
 * it throws back. The ball's hit callback only records hits in mEndState; coActionMove reads that
 * state each frame and picks the break or the detonation. The shield waits for mStartRequest
 * before its first cycle, so its mid-boss has to set it.
 */
#include "game/enemies_side/cEmWorkMBsMinions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWorkMBsD01.h"

QEL_DEFINE_DTI(cEmWorkMBsD01, cEmWork)
QEL_DEFINE_DTI(cEmWorkMbsE01Energy, cEmWork)

namespace {

constexpr HitAttackData kShieldAttack[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr HitAttackData kBallAttack[1] = {{0, 0, 2.0f, 0, 0, 0}};
constexpr uint32_t kNoDefence[1] = {0};
constexpr int32_t kShieldLayer = 21;
constexpr int32_t kBallLayer = 17;
constexpr float kBallMoveLimit = 16.0f;
constexpr float kPushDistance = 24.0f, kPushFrames = 30.0f;

// The shield's own shots: the D01 shot of the kind at the shield with its
// facing, in the scene's shot group.
cWork* makeD01Shot(cEmWorkMBsD01& shield, int32_t kind) {
  cEshWorkMBsD01* shot = cEshWorkMBsD01::create(shield.mObjController.mPosition, kind, shield.mDirection, 0, 0);
  if (shot != nullptr) shot->attachToLayer(cEshWorkMBsD01::kTaskGroup, nullptr);
  return shot;
}

// One maker serves all shields, so replacing it through setShotMaker also affects shields that
// already exist.
cEmWorkMBsD01::ShotMaker gShotMaker = &makeD01Shot;

// Only kinds 6 and 7 count. The kinds the shield throws itself, 2 and 3, are not among them, and a
// null work gives false.
bool isShieldShot(cHitWork* work) {
  return work != nullptr && work->getType() == kWorkKindEnemyShot && work->mWorkDef == cEmWorkMBsD01::kD01ShotDef &&
         (work->mCreateArgs[0] == 6 || work->mCreateArgs[0] == 7);
}

// An owner whose HP is empty counts as dead even before it is killed, so the shield goes as soon
// as the mid-boss is beaten. An owner that is not a cHitWork has no HP to test and lives until it
// is killed or gone.
bool isOwnerAlive(const QelTWeakPointer<cWork>& owner) {
  cWork* o = owner.get();
  if (o == nullptr || o->isKill()) return false;
  cHitWork* hit = cHitWork::dtiCast(o);
  return hit == nullptr || !hit->isHpEmpty();
}

bool trackEnded(const cObjSeq& seq) {
  const QelObjSeq* s = seq.get();
  return QelObjSeq::QelPlayer::isEnded(s != nullptr ? s->player() : nullptr);
}

void battleEffect(cWork* owner, const QelVec3& at) {
  cEffWork01::createBattleEffect(owner, cEmWorkMBsD01::kEffectKind, 0.0f, at, cEffWork01::kDefaultLayer, true);
}

}  // namespace

// ---- the shield ----

void cEmWorkMBsD01::setShotMaker(ShotMaker maker) { gShotMaker = maker != nullptr ? maker : &makeD01Shot; }

cEmWorkMBsD01::cEmWorkMBsD01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord), mLoopSound(new cWorkSoundControl) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Mbsd01_01.osb";
  desc.mMainTrack = hashName("Fshield_Body_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsd01_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = -4;
  desc.mBox[2] = 8;
  desc.mBox[3] = 8;
  desc.mBoxFlags = 0x10000u;
  desc.mRectAttrs = kShieldAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kNoDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "MBS_D01";
  desc.mFacePlayer = 0;
  setupResource(desc);
  mHitFlags &= ~kAutoHp;
  mHitFlags |= kHitEnable;
  setLinkFlipScale(true);
  // The flag is read only at construction: a shield that already exists when a type-9 hit sets it
  // keeps its count.
  if (a == 1 && checkGameFlag(kToughFlag)) mHitsLeft = 2;
}

cEmWorkMBsD01::~cEmWorkMBsD01() {
  mOwner.reset();
  if (mLoopSound) mLoopSound->stop(0.0f);
}

// Contacts that are not fresh are refused, so one lasting contact does not count again and again.
// Attackers outside attack group 1, and contacts with no attacker, pass; within group 1 only the
// D01 shots of kinds 6 and 7 do.
bool cEmWorkMBsD01::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (group.mFresh == 0) return false;
  if (attacker == nullptr || attacker->mHitParams->mAttackGroup != 1) return true;
  return isShieldShot(attacker);
}

// Returns true when the shield has no hits left. With mHitsLeft at 2, the first qualifying hit
// leaves 1 and returns false, and the second leaves 0 and returns true. Other attack types never
// lower the count.
bool cEmWorkMBsD01::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  const uint32_t type = result.mAttack.mAttackType;
  if (type == 8 || type == 9 || type == 15) {
    mHitsLeft -= 1;
    if (type == 9) setGameFlag(kToughFlag, true);
    return mHitsLeft <= 0;
  }
  // Anything else only pushes the shield away from the attacker.
  if (cWork* attacker = getContactOpponentWork(contact)) {
    QelVec3 toAttacker;
    getVecTo(attacker, toAttacker);
    // The vector to the attacker is reversed and scaled to 24 pixels. An attacker 10 pixels to the
    // left at the same height gives (-10, 0) and so a push of (24, 0), spread over 30 frames.
    const QelVec3 push = (toAttacker * -1.0f).normalized() * kPushDistance;
    mObjController.tween(QelObjController::kPosX, 2, false, push.x, kPushFrames);
    mObjController.tween(QelObjController::kPosY, 2, false, push.y, kPushFrames);
  }
  return false;
}

void cEmWorkMBsD01::throwShot(int32_t kind) {
  if (gShotMaker != nullptr) gShotMaker(*this, kind);
}

// A player shot is answered with kind 2, a caught shield shot with the catch sound and kind 3. The
// base handling follows in each case, including when nothing is thrown.
bool cEmWorkMBsD01::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  cHitWork* attacker = getContactOpponentWork(contact);
  if (attacker != nullptr && attacker->getType() == kWorkKindPlayerShot) {
    throwShot(2);
  } else if (isShieldShot(attacker)) {
    emside::playSe(*this, kCatchSound);
    throwShot(3);
  }
  return cEmWork::onGuarded(contact, fresh);
}

// Meant to be called every frame while the shield opens or stands open. Setup is repeated only
// when the label or group differs, and play only when the sound is silent, so repeated calls do
// not restart the loop.
void cEmWorkMBsD01::keepLoopSound() {
  if (!isNearScreen()) {
    mLoopSound->stop(0.0f);
    return;
  }
  if (mLoopSound->mLabel != kLoopSound || mLoopSound->mGroup != kSoundGroup)
    mLoopSound->setup(this, kLoopSound, kSoundGroup);
  if (!mLoopSound->isPlaying()) mLoopSound->play();
}

void cEmWorkMBsD01::endShield() {
  battleEffect(this, mObjController.mPosition);
  mLoopSound->stop(0.0f);
  setKill(true);
}

bool cEmWorkMBsD01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEmWorkMBsD01::coActionFShield, "coActionFShield");
  while (isOwnerAlive(mOwner)) QEL_CO_YIELD();
  // The HP is emptied before the action changes, so the shield already reads as beaten when its
  // death action begins.
  if (cHitControlChara* chara = charaHitControl()) chara->mHp = 0;
  changeAction(&cEmWorkMBsD01::coActionDieDef, "coActionDieDef");
  QEL_CO_END();
}

bool cEmWorkMBsD01::coActionFShield(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t cycle = 0; float timer = 0.0f;);
  // Stopped (by a death) or finished alike: the shield bursts and ends.
  if (coFrame->resume == -1) endShield();
  QEL_CO_BEGIN();
  mShieldSeq.loadWithHitParams("Mbsd01_01.osb", this, kShieldLayer, true);
  // The shield picture is loaded up front but stays hidden until the first opening; a sequence
  // that failed to load is passed over.
  if (QelObjSeq* s = mShieldSeq.get()) s->mParams.mVisible = 0;
  emside::playTrack(*this, "Fshield_Body_Wait", true);
  while (mStartRequest == 0) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestFrames));
  // Three rounds of opening, 150 frames open, closing and 120 frames of rest. With the rest before
  // the first round, the waits alone come to 120 + 3 * 270 = 930 frames, to which the opening and
  // closing tracks add their own length.
  for (L.cycle = 0; L.cycle <= 2; ++L.cycle) {
    emside::playTrack(*this, "Fshield_Body_Expansion", true);
    if (QelObjSeq* s = mShieldSeq.get()) s->mParams.mVisible = 1;
    mShieldSeq.play(hashName("Fshield_Start"));
    while (!trackEnded(mShieldSeq)) {
      keepLoopSound();
      QEL_CO_YIELD();
    }
    // Defence group 2 lasts for the open phase only: it starts after the opening track has ended
    // and goes back to 1 before the closing track plays.
    mHitParams->mDefenceGroup = 2;
    mShieldSeq.play(hashName("Fshield_Wait"));
    // The timer lives in the coroutine locals because it has to survive the yields, and it falls
    // by the delta time, so the phase follows game time and not the number of calls.
    for (L.timer = kOpenFrames; L.timer > 0.0f; L.timer -= getDeltaTime()) {
      keepLoopSound();
      QEL_CO_YIELD();
    }
    mLoopSound->stop(0.0f);
    mHitParams->mDefenceGroup = 1;
    mShieldSeq.play(hashName("Fshield_End"));
    while (!trackEnded(mShieldSeq)) QEL_CO_YIELD();
    if (QelObjSeq* s = mShieldSeq.get()) s->mParams.mVisible = 0;
    emside::playTrack(*this, "Fshield_Body_Wait", true);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestFrames));
  }
  endShield();
  QEL_CO_END();
}

bool cEmWorkMBsD01::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    battleEffect(this, centre);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

// The shield comes back unattached, so the caller has to put it in a layer. Any facing other than
// left becomes right. A null owner makes coMain end the shield on its first pass.
cEmWorkMBsD01* createMBsD01Shield(const QelVec3& position, int32_t variant, int32_t facing, cWork* owner) {
  cEmWorkMBsD01* shield = new cEmWorkMBsD01(variant, 0, 0, 0, 0);
  shield->setPosition(position.x, position.y, position.z);
  emside::faceTo(*shield, facing == cActWork::kDirLeft ? cActWork::kDirLeft : cActWork::kDirRight);
  shield->mOwner = owner;
  return shield;
}

// ---- the energy ball ----

cEmWorkMbsE01Energy::cEmWorkMbsE01Energy(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  // This route sets no owner or speed; unless mOwner is filled in before coActionMove runs, the
  // ball breaks on its first pass.
  setupBall();
}

cEmWorkMbsE01Energy::cEmWorkMbsE01Energy(cWork* owner, const QelVec3& position, float speed, int32_t facing,
                                         int32_t trackIndex, float angleDeg)
    : cEmWork(0, 0, 0, 0, 0) {
  mOwner = owner;
  mMoveSpeed = speed;
  mMoveAngle = angleDeg;
  // Has to be set before setupBall, which picks the main track by it. Any value but 1 selects the
  // straight tracks.
  mTrackIndex = trackIndex == 1 ? 1 : 0;
  setControllerPosition(position);
  setupBall();
  setTerrainMode(QelAdjustControl::kFly);
  emside::faceTo(*this, facing == kDirLeft ? kDirLeft : kDirRight);
}

cEmWorkMbsE01Energy::~cEmWorkMbsE01Energy() { mOwner.reset(); }

void cEmWorkMbsE01Energy::setupBall() {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Mbse01_01.osb";
  desc.mMainTrack = hashName(track("Energy_Shell", "Energy_Shell_naname"));
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbse01_01.osp"));
  desc.mPaletteLabels[kBlinkNone] = hashName("N_Wait");
  desc.mPaletteLabels[kBlinkDamage] = hashName("Damage");
  desc.mBox[0] = 0;
  desc.mBox[1] = -8;
  desc.mBox[2] = 14;
  desc.mBox[3] = 14;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBallAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kNoDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "MBS_E01_SHELL_01";
  desc.mFacePlayer = 0;
  setupResource(desc);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kBallLayer);
  setMoveLimitX(kBallMoveLimit);
  setMoveLimitY(kBallMoveLimit);
  mHitFlags &= ~(kHitEnable | kAutoHp);
}

// Hits one and two only count; the third takes mHitCount past 2 and asks for the break. The result
// is false in all cases, so a hit never kills the ball directly and its ending is left to the
// actions.
bool cEmWorkMbsE01Energy::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData&) {
  if (fresh == 0 || (mEndState & (kBreaking | kDetonating)) == (kBreaking | kDetonating)) return false;
  mHitCount += 1;
  if (mHitCount > 2) mEndState |= kBreaking;
  return false;
}

bool cEmWorkMbsE01Energy::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, track("Energy_Shell", "Energy_Shell_naname"), true);
  startBossDeadRemove();
  changeAction(&cEmWorkMbsE01Energy::coActionMove, "coActionMove");
  // Nothing is left for this coroutine to decide: the actions end the ball themselves.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkMbsE01Energy::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cBaseAngleMoveControl* control = createAngleMoveControl()) {
    control->mSpeed = mMoveSpeed;
    control->setAngle(mMoveAngle);
  }
  for (;;) {
    // The break is tested before the terrain, so a ball that takes its third hit in the frame it
    // touches a wall breaks and does not detonate. A lost owner sets the same bit, which keeps
    // mEndState true to the action that runs.
    if ((mEndState & kBreaking) != 0 || !mOwner) {
      mEndState |= kBreaking;
      changeAction(&cEmWorkMbsE01Energy::coActionBreak, "coActionBreak");
      QEL_CO_RETURN();
    }
    // The low byte covers contact on all four sides: ceiling, floor and both walls.
    if ((mAdjustControl->mResult.flags & 0xFF) != 0) {
      mEndState |= kDetonating;
      changeAction(&cEmWorkMbsE01Energy::coActionExplode, "coActionExplode");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkMbsE01Energy::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The angle control goes before the tweens are stopped, so that it cannot set the ball moving
  // again while the end track plays.
  releaseMoveControl();
  mObjController.stopMoveTweens();
  mStatusFlags |= kStatusUntargetable;
  emside::playTrack(*this, track("Energy_Shell_End", "Energy_Shell_naname_End"), true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  startActionDieCommon();
  QEL_CO_END();
}

bool cEmWorkMbsE01Energy::coActionExplode(QEL_CO_PARAMS) {
  // The control stops its sound when the locals go, however this ends.
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound;);
  QEL_CO_BEGIN();
  releaseMoveControl();
  mStatusFlags |= kStatusUntargetable;
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kDetonationSound, 0);
  L.sound->play();
  emside::playTrack(*this, "Detonation", true);
  for (mDetonateTimer = kDetonateFrames; mDetonateTimer > 0.0f;) {
    QEL_CO_YIELD();
    // Clamped at zero, so a long frame cannot leave a negative time in the member.
    mDetonateTimer = std::max(mDetonateTimer - getDeltaTime(), 0.0f);
  }
  L.sound->stop(0.0f);
  emside::playTrack(*this, "Detonation_End", true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  // A detonation ends here without the death action, so it drops no item, unlike a ball that
  // reaches coActionDieDef.
  setKill(true);
  QEL_CO_END();
}

bool cEmWorkMbsE01Energy::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
