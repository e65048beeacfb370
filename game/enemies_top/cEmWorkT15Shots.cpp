/*
 * Flies, bounces, bursts and burns the shots of T15 as coroutine-driven works. A constructor loads
 * the sequence and installs the attack table; the creator then places the work with launchFrom,
 * and a shell needs its direction in mMoveDir before its main coroutine first runs. coMain calls
 * coMainChild, whose overrides switch to an action and then idle, so a shot ends by an action
 * calling setKill and not by its main coroutine finishing. Terrain flags and hit callbacks change
 * the action through startOnce.
 */
#include "game/enemies_top/cEmWorkT15Shots.h"

#include <cfloat>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(EmWorkT15::cEshWork, ::cEshWork)
QEL_DEFINE_DTI(EmWorkT15::cEshWork_Emh15_01, EmWorkT15::cEshWork)
QEL_DEFINE_DTI(EmWorkT15::cShellIce, EmWorkT15::cEshWork_Emh15_01)
QEL_DEFINE_DTI(EmWorkT15::cShellFire, EmWorkT15::cEshWork_Emh15_01)
QEL_DEFINE_DTI(EmWorkT15::cEshWork_Pl01_SubWeapon_T, EmWorkT15::cEshWork)
QEL_DEFINE_DTI(EmWorkT15::cExplosion, EmWorkT15::cEshWork_Pl01_SubWeapon_T)
QEL_DEFINE_DTI(EmWorkT15::cDropFire, EmWorkT15::cEshWork_Pl01_SubWeapon_T)

namespace EmWorkT15 {
namespace {

constexpr const char* kShellFile = "Emh15_01.osb";
constexpr const char* kSubWeaponFile = "Pl01_SubWeapon_T.osb";
// T15's own body table: contact damage 1, the second and third entry with
// 1 in their effect word.
const HitAttackData kShellAttacks[3] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                        {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0},
                                        {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0}};
// The shell table with the effect word 0 throughout. cExplosion registers just the first entry,
// cDropFire all three.
const HitAttackData kPlainAttacks[3] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                        {HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                        {HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const uint32_t kNoDefence[1] = {0};
constexpr int32_t kSmallBox[4] = {0, 0, 8, 8};
// The union of the four side masks in cShellIce::coSubActionMove (0x11, 0x22, 0x44, 0x88), so a
// contact seen by touchesTerrain always matches one of the reflections there.
constexpr uint32_t kContactBits = 0xff;

uint32_t guardType(const QelHitContact& contact) { return getContactRectAttr(reverseContact(contact)); }

}  // namespace

// ---- the common base ----

cEshWork::cEshWork(int32_t a, int32_t b, int32_t c, int32_t d) : ::cEshWork(a, b, c, d) { setWorkDef(kWorkDef); }

cEshWork::~cEshWork() = default;

void cEshWork::useSequence(const char* file) {
  mObjSeq.loadWithHitParams(file, this, kLayer, true);
  mHitParams->mDefenceKinds = kNoDefence;
  mHitParams->mDefenceKindCount = 1;
}

void cEshWork::setCollision(const int32_t box[4], uint32_t attribute, int32_t state) {
  setTerrainHitBox(box[0], box[1], box[2], box[3], static_cast<int32_t>(attribute));
  mAdjustControl->mNextState = state;
}

bool cEshWork::launchFrom(QelWorkBase& creator, const QelVec3& at) {
  // Tested before anything is written, so a refusal leaves the work unplaced and without the
  // creator's context word.
  if (!hasSceneTaskGroup(kTaskGroup)) return false;
  setContextWord(creator.getContextWord());
  setPosition(at.x, at.y, at.z);
  attachToLayer(kTaskGroup, nullptr);
  return true;
}

uint32_t cEshWork::hashOf(const char* name) { return hashName(name); }

bool cEshWork::playForced(const char* track) { return mObjSeq.play(hashName(track)) != nullptr; }

bool cEshWork::hasPlayedToLength() const {
  const QelObjSeq* seq = mObjSeq.get();
  return QelObjSeq::QelPlayer::isTimeUp(seq != nullptr ? seq->player() : nullptr);
}

bool cEshWork::touchesTerrain() const { return (mAdjustControl->mResult.flags & kContactBits) != 0; }

// The direction must be of unit length for the speed to hold, as nothing is normalised here. A
// limit is a size without sign: (-0.6, 0.8) at speed 2 gives velocities -1.2 and 1.6 with limits
// 1.2 and 1.6. The tweens have no end of their own, so the caller has to stop both channels.
void cEshWork::launchAlong(const QelVec3& dir, float speed) {
  const float vx = dir.x * speed, vy = dir.y * speed;
  setMoveLimitX(vx < 0 ? -vx : vx);
  setMoveLimitY(vy < 0 ? -vy : vy);
  setTweenVelocity(QelObjController::kPosX, vx, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, vy, QelObjController::kForever);
}

bool cEshWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coMainChild);
  QEL_CO_END();
}

bool cEshWork::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- the shells ----

cEshWork_Emh15_01::cEshWork_Emh15_01(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  useSequence(kShellFile);
  mHitParams->mAttackData = kShellAttacks;
  mHitParams->mAttackDataCount = 3;
}

cEshWork_Emh15_01::~cEshWork_Emh15_01() { mOwner = nullptr; }

cShellIce::cShellIce(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork_Emh15_01(a, b, c, d) {
  setCollision(kSmallBox, 0x10000, QelAdjustControl::kFree);
}

// True reports the attack as used up, which comes back as onStrikeDestroy and melts the shell. A
// guard of another type leaves it flying.
bool cShellIce::onAttackGuarded(const QelHitContact& contact, uint8_t) { return guardType(contact) == kGuardType; }

bool cShellIce::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  escapeWall();
  changeAction(&cShellIce::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cShellIce::escapeWall() {
  cWork::SPtr owner = mOwner.lock();
  if (!owner || owner->isKill()) return;
  const float size[2] = {8.0f, 8.0f};
  QelAdjustControlGetDataResult ground, ceiling, right, left;
  if (!checkRectMapContacts(mObjController.mPosition, size, 0, &ground, &ceiling, &right, &left)) return;
  // Wedged means touched on two opposite sides. Ground and right together are just a corner, which
  // the bounce handles, so the shell stays where it is.
  if (!((ground.mHit && ceiling.mHit) || (right.mHit && left.mHit))) return;
  QelVec3 c;
  owner->getCenterPos(c);
  setControllerPosition(c);
  mLastPos = c;
}

void cShellIce::reflectDir(const QelVec3& normal) {
  const QelVec3 n = normal.normalized();
  const QelVec3& d = mMoveDir;
  const float dot = d.x * n.x + d.y * n.y + d.z * n.z;
  mMoveDir = (d - n * (2.0f * dot)).normalized();
}

void cShellIce::startDestroy() { startOnce(&cShellIce::coActionDestroy, "coActionDestroy"); }

bool cShellIce::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cShellIce::coSubActionMove, nullptr, kActionPriority);
  playForced("Shell_A");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLifetime));
  startDestroy();
  QEL_CO_END();
}

bool cShellIce::coSubActionMove(QEL_CO_PARAMS) {
  // A frame resumed with -1 is being cancelled: the endless velocity tweens would otherwise carry
  // on without a coroutine to stop them.
  if (coFrame->resume == -1) {
    mObjController.stopTween(QelObjController::kPosX);
    mObjController.stopTween(QelObjController::kPosY);
    return true;
  }
  QEL_CO_LOCALS(bool launched = false;);
  QEL_CO_BEGIN();
  for (;;) {
    launchAlong(mMoveDir, kSpeed);
    L.launched = true;
    for (;;) {
      if (!hasTweenChannel(QelObjController::kPosX) && !hasTweenChannel(QelObjController::kPosY)) break;
      {
        const uint32_t f = mAdjustControl->mResult.flags;
        // The first matching pair wins, so a corner with flags 0x05 matches 0x11 and turns x
        // alone.
        if ((f & 0x11) != 0) reflectDir(QelVec3(-1, 0, 0));
        else if ((f & 0x22) != 0) reflectDir(QelVec3(1, 0, 0));
        else if ((f & 0x44) != 0) reflectDir(QelVec3(0, 1, 0));
        else if ((f & 0x88) != 0) reflectDir(QelVec3(0, -1, 0));
        if ((f & 0xff) != 0) break;
      }
      QEL_CO_YIELD();
    }
    // Stands still until the flags clear. The inner loop tests them right after the launch, before
    // yielding, so a contact still present would reflect the new direction straight back.
    mObjController.stopTween(QelObjController::kPosX);
    mObjController.stopTween(QelObjController::kPosY);
    while (touchesTerrain()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cShellIce::coActionDestroy(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    setKill(true);
    return true;
  }
  QEL_CO_LOCALS(bool started = false;);
  QEL_CO_BEGIN();
  L.started = true;
  mHitFlags &= ~kHitEnable;
  if (playForced("Shell_A_End")) {
    while (!hasPlayedToLength()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

cShellFire::cShellFire(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork_Emh15_01(a, b, c, d) {
  setCollision(kSmallBox, 0x110000, QelAdjustControl::kFly);
}

bool cShellFire::onDamageDealt(const QelHitContact&, uint8_t) {
  startExplosion();
  return false;
}

bool cShellFire::onAttackGuarded(const QelHitContact& contact, uint8_t) {
  // The guard that melts the ice shell makes this one fade without a blast; other guards have no
  // effect on its flight.
  if (guardType(contact) == cShellIce::kGuardType) startDestroy();
  return false;
}

void cShellFire::startExplosion() {
  // Both a wall and a hit can lead here, even in close succession; startOnce keeps a running
  // explosion from starting over.
  startOnce(&cShellFire::coActionExplosion, "coActionExplosion");
}

void cShellFire::startDestroy() {
  startOnce(&cShellFire::coActionDestroy, "coActionDestroy");
}

bool cShellFire::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cShellFire::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cShellFire::coActionMove(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mObjController.stopTween(QelObjController::kPosX);
    mObjController.stopTween(QelObjController::kPosY);
    return true;
  }
  QEL_CO_LOCALS(bool launched = false;);
  QEL_CO_BEGIN();
  playForced("Shell_B");
  launchAlong(mMoveDir, kSpeed);
  L.launched = true;
  while (!touchesTerrain()) QEL_CO_YIELD();
  startExplosion();
  QEL_CO_END();
}

bool cShellFire::coActionExplosion(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    setKill(true);
    return true;
  }
  QEL_CO_LOCALS(bool started = false;);
  QEL_CO_BEGIN();
  L.started = true;
  setHitEnable(false);
  {
    cExplosion* blast = new cExplosion(0, 0, 0, 0);
    // Holds a reference while the blast is placed. Should launchFrom find no task group, nothing
    // else has taken the blast and it goes with this pointer at the end of the block.
    cEshWork::SPtr hold(blast);
    blast->launchFrom(*this, mObjController.mPosition);
  }
  setKill(true);
  QEL_CO_END();
}

bool cShellFire::coActionDestroy(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    setKill(true);
    return true;
  }
  QEL_CO_LOCALS(bool started = false;);
  QEL_CO_BEGIN();
  L.started = true;
  {
    // The rate is taken from the current alpha so the fade ends at zero: from 0.9 it is -0.15 a
    // frame for 6 frames. The tween channel vanishing marks the end.
    const float alpha = mObjController.mColor[3];
    setTweenVelocity(QelObjController::kColorA, -alpha / kFadeFrames, kFadeFrames);
  }
  while (hasTweenChannel(QelObjController::kColorA)) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- the sub-weapon pictures ----

cEshWork_Pl01_SubWeapon_T::cEshWork_Pl01_SubWeapon_T(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEshWork(a, b, c, d) {
  useSequence(kSubWeaponFile);
}

cExplosion::cExplosion(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork_Pl01_SubWeapon_T(a, b, c, d) {
  mHitParams->mAttackData = kPlainAttacks;
  mHitParams->mAttackDataCount = 1;
  mAdjustControl->mNextState = QelAdjustControl::kFree;
}

bool cExplosion::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cExplosion::coActionExplosion, "coActionExplosion");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cExplosion::coActionExplosion(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    setKill(true);
    return true;
  }
  QEL_CO_LOCALS(bool started = false;);
  QEL_CO_BEGIN();
  L.started = true;
  if (playForced("Bomb")) {
    while (!hasPlayedToLength()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

cDropFire::cDropFire(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork_Pl01_SubWeapon_T(a, b, c, d) {
  mHitParams->mAttackData = kPlainAttacks;
  mHitParams->mAttackDataCount = 3;
  setCollision(kSmallBox, 0x10000, QelAdjustControl::kFly);
}

bool cDropFire::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cDropFire::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cDropFire::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playForced("TorchBomb_Flame");
  // The time ends the drop, not the track's length. Damaging a target can end it sooner, since
  // onDamageDealt returns true and onStrikeDestroy removes it.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBurnTime));
  setKill(true);
  QEL_CO_END();
}

}  // namespace EmWorkT15
