/*
 * Times the shots of a held attack key and fires each one either as a line to the locked target or
 * as a beam work. The view's control finds the muzzle and angle; with a lock, fireLocked deals the
 * damage itself. Otherwise the beam spends its first frame gathering contacts with a trigger laid
 * over its whole path, then walks the ray through them. A hit spawns a separate damage work and
 * the beam shrinks into the hit point; a miss sends it flying until the screen test in coMain ends
 * it.
 */
#include "game/guest/cPsh_Skarle_PhotonLaser.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/players/cPlSideBase.h"

QEL_DEFINE_DTI(cPsh_Skarle_PhotonLaser_ControlBase, QelObject)
QEL_DEFINE_DTI(cPsh_Skarle_PhotonLaser_Control_Side, cPsh_Skarle_PhotonLaser_ControlBase)
QEL_DEFINE_DTI(cPsh_Skarle_PhotonLaser_Control_Top, cPsh_Skarle_PhotonLaser_ControlBase)
QEL_DEFINE_DTI(cPsh_Skarle_PhotonLaser_Hit, cPshWork)
QEL_DEFINE_DTI(cPsh_Skarle_PhotonLaser_HitAttack, cPshWork)

namespace {

constexpr const char* kFile = "Pl_Skarle_Effect.osb";
constexpr int32_t kSeqLayer = 20;
constexpr int32_t kShotGroup = 5;
constexpr uint32_t kNoticeShot = 0x2;
// Map-code kinds the beam passes: always 18; in the top view 10, 13, 27.
constexpr uint32_t kKindPassAlways = 18;
constexpr uint32_t kTopPassKinds[3] = {10, 13, 27};

// The damage rectangles of the two views, and the beam's own trigger.
const HitAttackData kSideDamage[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 1, 40, 0}};
const HitAttackData kTopDamage[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 4.0f, 1, 40, 0}};
const HitAttackData kBeamTrigger[1] = {{HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 40, 0}};
// The damage work's rectangle around its point.
constexpr int32_t kDamageRect[4] = {0, 0, 8, 8};

cPhotonLaser_TypeData makeType(const char* hitShape, const char* beam, const HitAttackData* rects) {
  cPhotonLaser_TypeData t;
  t.mHitShapeTrack = hashName(hitShape);
  t.mBeamTrack = hashName(beam);
  t.mRects = rects;
  t.mRectCount = 1;
  return t;
}

void playOn(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// The top-view muzzle tables: normal, action code 1, action code 4.
constexpr float kTopMuzzle[3][8][2] = {
    {{-17, -3}, {-2, 0}, {7, -1}, {-23, 8}, {19, 8}, {-14, 18}, {6, 24}, {16, 19}},
    {{-20, -3}, {-2, 0}, {11, -3}, {-23, 8}, {21, 8}, {-15, 19}, {6, 24}, {16, 19}},
    {{-27, -23}, {-2, -8}, {20, -15}, {-33, 6}, {30, 6}, {-25, 24}, {6, 30}, {31, 27}},
};
// Shares its index with the rows of kTopMuzzle: direction 4 is angle 0 and, in the normal table, a
// muzzle 19 to the right and 8 along y.
constexpr float kTopAngles[8] = {225.0f, 270.0f, 315.0f, 180.0f, 0.0f, 135.0f, 90.0f, 45.0f};

}  // namespace

// The table is built on the first call and lives until the program ends, so beams and damage works
// can keep plain pointers into it. An index other than 1 reads the side entry.
const cPhotonLaser_TypeData& cPhotonLaser_TypeData::get(int32_t index) {
  static const cPhotonLaser_TypeData kTypes[2] = {
      makeType("PhotonLaser_Normal_Side_Atari", "PhotonLaser_Normal_Side", kSideDamage),
      makeType("PhotonLaser_Normal_Top_Atari", "PhotonLaser_Normal_Top", kTopDamage),
  };
  return kTypes[index == 1 ? 1 : 0];
}

// ---- The control ----

bool cPsh_Skarle_PhotonLaser_ControlBase::update(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn, bool pressed,
                                                 bool held) {
  if (player == nullptr) return false;
  const float dt = player->getDeltaTime();
  // Both timers are tested before they are lowered. With a delta of 1, a shot sets the cooldown to
  // 6, the next six updates read 6 down to 1 and refuse, and the seventh may fire.
  const bool cooling = mCooldown > 0.0f;
  mCooldown -= dt;
  const bool holding = mHoldTimer > 0.0f;
  mHoldTimer -= dt;
  // A press gets past the hold delay but not the cooldown. If the cooldown refuses it, the latch
  // stays set, and the next shot that does go out clears it and starts the hold delay again.
  if (pressed) mPressLatch = 1;
  else if (holding) return false;
  if (cooling || !held) return false;
  if (mPressLatch) {
    mPressLatch = 0;
    mHoldTimer = kHoldDelay;
  }
  mCooldown = kCooldown;
  fire(player, lockOn);
  playOn(*player, kFireSound);
  if (cPlWork* pl = cPlWork::dtiCast(player); pl != nullptr && pl->mActionNotice)
    pl->mActionNotice->mNoticeFlags |= kNoticeShot;
  return true;
}

// Turns the last bend on by 90 degrees plus up to 180 more and wraps it into 0 to 360. From 300
// with a random value of 0.5 the sum is 90 + 90 + 300 = 480, which is kept as 120.
float cPsh_Skarle_PhotonLaser_ControlBase::nextBend() {
  float bend = std::fmod(randFloat() * 180.0f + 90.0f + mBend, 360.0f);
  // fmod keeps the sign of its input, so a negative sum has to be lifted back into range.
  if (bend < 0.0f) bend += 360.0f;
  mBend = bend;
  return bend;
}

// The line and the hit effect are asked for whether or not the damage at the end goes through.
void cPsh_Skarle_PhotonLaser_ControlBase::fireLocked(cWork* player, cWork* target, const QelVec3& muzzle,
                                                     const QelVec3& at, float width, int32_t hitKind,
                                                     uint32_t damageKind) {
  const float bend = nextBend();
  if (cEffSkarle_LockOnWork_Line* line = cEffSkarle_LockOnWork_Line::create(muzzle, at, bend))
    line->mLineValue = width;
  cEffSkarleSimple::create(player, hitKind, at);
  // The damage lands at once or not at all: a target whose hits are off
  // (a boss that has left the screen) would keep it queued and take it
  // whenever its hits came back on.
  cHitWork* hit = cHitWork::dtiCast(target);
  if (hit != nullptr && (hit->mHitFlags & cHitWork::kHitEnable) != 0) applyForceDamage(hit, damageKind);
}

// A player at (100, 50) who faces left and crouches fires from (90, 51).
QelVec3 cPsh_Skarle_PhotonLaser_Control_Side::muzzleOf(const QelVec3& position, bool facingLeft, bool crouched) {
  return QelVec3(position.x + (facingLeft ? -10.0f : 10.0f), position.y + (crouched ? 1.0f : 8.0f), position.z);
}

void cPsh_Skarle_PhotonLaser_Control_Side::fire(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn) {
  if (player == nullptr) return;
  cActWork* act = cActWork::dtiCast(player);
  const bool left = act != nullptr && act->mDirection == cActWork::kDirLeft;
  const cPlSideBase* side = cPlSideBase::dtiCast(player);
  const uint8_t state = side != nullptr ? side->stateCode(0) : 0;
  const QelVec3 muzzle = muzzleOf(player->mObjController.mPosition, left, state == 10 || state == 11);
  cEffSkarleSimple::create(player, 6, muzzle);
  // Asking with 0 returns the locked work alone; the nearest enemy of search mode does not turn
  // the shot into a line.
  if (cWork* target = lockOn != nullptr ? lockOn->getTarget(0) : nullptr) {
    fireLocked(player, target, muzzle, lockOn->getTargetPos(0), 10.0f, 3, 7);
    return;
  }
  cPsh_Skarle_PhotonLaser_Hit::BootParam boot;
  boot.mOwner = player;
  boot.mStart = muzzle;
  boot.mAngle = left ? 180.0f : 0.0f;
  // The offset moves the drawn sprite only. The ray and the hit point are worked out from mStart
  // without it.
  boot.mOffset = left ? QelVec3(0.0f, 1.0f, 0.0f) : QelVec3();
  boot.mViewType = 0;
  boot.mTypeIndex = 0;
  cPsh_Skarle_PhotonLaser_Hit::create(boot);
}

QelVec3 cPsh_Skarle_PhotonLaser_Control_Top::muzzleOffset(int32_t direction, int32_t actionCode) {
  const int32_t d = direction >= 0 && direction < 8 ? direction : 0;
  // Action codes other than 1 and 4 use the normal table. Direction 4 with code 4 gives (30, 6).
  const int32_t table = actionCode == 1 ? 1 : actionCode == 4 ? 2 : 0;
  return QelVec3(kTopMuzzle[table][d][0], kTopMuzzle[table][d][1], 0.0f);
}

float cPsh_Skarle_PhotonLaser_Control_Top::directionAngle(int32_t direction) {
  return kTopAngles[direction >= 0 && direction < 8 ? direction : 0];
}

int32_t cPsh_Skarle_PhotonLaser_Control_Top::directionOf(cWork* player) {
  cPlWork* pl = cPlWork::dtiCast(player);
  return pl != nullptr ? pl->getForwardKey() : 0;
}

int32_t cPsh_Skarle_PhotonLaser_Control_Top::actionCodeOf(cWork* player) {
  const cPlTSkarle* guest = cPlTSkarle::dtiCast(player);
  return guest != nullptr ? guest->mActionState : 0;
}

QelVec3 cPsh_Skarle_PhotonLaser_Control_Top::extraOffsetOf(cWork*) { return QelVec3(); }

// Works like the side view, but the muzzle is measured from the player's centre, and one direction
// index picks both the offset and the beam's angle, so the two must come from the same reading.
void cPsh_Skarle_PhotonLaser_Control_Top::fire(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn) {
  if (player == nullptr) return;
  const int32_t direction = directionOf(player);
  QelVec3 muzzle;
  player->getCenterPos(muzzle);
  muzzle = muzzle + muzzleOffset(direction, actionCodeOf(player)) + extraOffsetOf(player);
  cEffSkarleSimple::create(player, 5, muzzle);
  if (cWork* target = lockOn != nullptr ? lockOn->getTarget(0) : nullptr) {
    fireLocked(player, target, muzzle, lockOn->getTargetPos(0), 14.0f, 4, 8);
    return;
  }
  cPsh_Skarle_PhotonLaser_Hit::BootParam boot;
  boot.mOwner = player;
  boot.mStart = muzzle;
  boot.mAngle = directionAngle(direction);
  boot.mViewType = 1;
  boot.mTypeIndex = 1;
  cPsh_Skarle_PhotonLaser_Hit::create(boot);
}

// ---- The beam ----

cPsh_Skarle_PhotonLaser_Hit::cPsh_Skarle_PhotonLaser_Hit(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPshWork(a, b, c, d) {}

// Hands over what coInitialize needs: it lays the trigger from mStart and mAngle and plays the
// track of mType. The work starts at the muzzle and is moved to the far end there.
cPsh_Skarle_PhotonLaser_Hit* cPsh_Skarle_PhotonLaser_Hit::create(const BootParam& param) {
  cPsh_Skarle_PhotonLaser_Hit* beam = new cPsh_Skarle_PhotonLaser_Hit;
  beam->mOwner = param.mOwner;
  beam->mStart = param.mStart;
  beam->mAngle = param.mAngle;
  beam->mSpeed = param.mSpeed;
  beam->mOffset = param.mOffset;
  beam->mViewType = param.mViewType;
  beam->mType = &cPhotonLaser_TypeData::get(param.mTypeIndex);
  beam->mLayerIndex = kLayer;
  beam->setPosition(param.mStart.x, param.mStart.y, param.mStart.z);
  beam->attachToLayer(kShotGroup, nullptr);
  return beam;
}

// The kinds that let the beam through are tested first, so they win even when the low byte is 16.
// In the side view a code of kind 10, 13 or 27 gets no such pass and is judged by the last line.
bool cPsh_Skarle_PhotonLaser_Hit::isBlockCode(uint32_t code, int32_t viewType) {
  if (viewType == 1)
    for (uint32_t kind : kTopPassKinds)
      if (matchMapCodeKind(kind, code)) return false;
  if (matchMapCodeKind(kKindPassAlways, code)) return false;
  return (code & 0xffu) == 16u && !matchMapCodeKind(0, code);
}

void cPsh_Skarle_PhotonLaser_Hit::collect(const QelHitContact& contact) {
  // A trigger's owner hears of a touch through the touched side's contact.
  cHitWork* touched = getContactOwnWork(contact);
  // A contact without a work is kept with kind 0, which castRay skips; a work that is no lock-on
  // target is dropped here.
  if (touched != nullptr && !touched->isLockOnTarget()) return;
  Contact c;
  c.work = touched;
  c.kind = touched != nullptr ? static_cast<int32_t>(touched->getType()) : 0;
  c.rect[0] = contact.mOwn.mX;
  c.rect[1] = contact.mOwn.mY;
  c.rect[2] = contact.mOwn.mWidth;
  c.rect[3] = contact.mOwn.mHeight;
  mContacts.push_back(c);
}

void cPsh_Skarle_PhotonLaser_Hit::onTriggerTouched(const QelHitContact& contact, uint8_t) { collect(contact); }

// A guarded contact goes into the same list as a touch, so the ray can stop at it too.
bool cPsh_Skarle_PhotonLaser_Hit::onAttackGuarded(const QelHitContact& contact, uint8_t) {
  collect(contact);
  return false;
}

// Walks from the muzzle in steps of 4 up to and including 400, which is 101 points, and returns
// the first one inside a contact. With the muzzle at (0, 0), angle 0 and a contact centred at (50,
// 0) that is 16 wide, the rectangle starts at 42 and the hit point is x = 44. hitPoint is written
// on a hit only.
bool cPsh_Skarle_PhotonLaser_Hit::castRay(QelVec3& hitPoint) {
  const QelVec3 step = makeAngleVectorDeg(mAngle) * kRayStep;
  const QelAdjustControl* own = mAdjustControl.get();
  QelVec3 p = mStart;
  for (float travelled = 0.0f; travelled <= kRange; travelled += kRayStep, p = p + step) {
    // Contacts are tested before blocks, so at a point that lies in both a target and a solid cell
    // the target is hit.
    for (const Contact& c : mContacts) {
      if (c.kind != 1 && c.kind != 2 && c.kind != 4 && c.kind != 6) continue;
      if (std::fabs(p.x - c.rect[0]) <= c.rect[2] * 0.5f && std::fabs(p.y - c.rect[1]) <= c.rect[3] * 0.5f) {
        hitPoint = p;
        return true;
      }
    }
    if (isBlockCode(getMapTileCodeAt(p), mViewType) || isBlockCode(getObjAdjustCodeAt(p, own), mViewType))
      return false;
  }
  return false;
}

// Rebuilds the sprite's matrix from nothing: moved to the start, turned to the angle, then
// stretched along its own length. A length of 400 gives a scale of 25, and 0 leaves nothing to
// see. The start is taken relative to the work, so the beam must be drawn again whenever one of
// the two moves without the other.
void cPsh_Skarle_PhotonLaser_Hit::drawBeam(float length) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  // The sprite hangs at the work's position: it is laid from the start.
  const QelVec3 from = mStart - mObjController.mPosition + mOffset;
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setIdentity();
  m.translate(from);
  m.rotateZ(mAngle * kQelPi / 180.0f);
  m.scale(QelVec3(length / kSpriteLength, 1.0f, 1.0f));
}

// Runs for as long as the beam does. The list then holds just the contacts that came in since the
// last pass, and castRay has to read it before the next one.
bool cPsh_Skarle_PhotonLaser_Hit::coUpdateHitInfoReset(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mContacts.clear();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPsh_Skarle_PhotonLaser_Hit::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The work sits at the far end of the ray, not at the muzzle, so the trigger below is placed
    // by an offset that points half the way back.
    const QelVec3 end = mStart + rotateVectorZDeg(QelVec3(kRange, 0.0f, 0.0f), mAngle);
    setPosition(end.x, end.y, end.z);
    // The trigger covers the whole ray: it only collects contacts.
    const QelVec3 mid = (mStart - end) * 0.5f;
    const QelVec3 dir = makeAngleVectorDeg(mAngle);
    // An upright box around the ray, with 8 added so that a level or vertical ray still has some
    // thickness. Angle 0 gives 408 by 8 with its centre at (-200, 0); 45 degrees gives 290 by 290.
    // A slanted beam therefore collects works well off its line, and castRay sorts them out.
    const int32_t w = static_cast<int32_t>(std::fabs(dir.x) * kRange) + 8;
    const int32_t h = static_cast<int32_t>(std::fabs(dir.y) * kRange) + 8;
    mHitParams->mAttackData = kBeamTrigger;
    mHitParams->mAttackDataCount = 1;
    mHitRectList.mAttackRects.clear();
    mHitRectList.mAttackRects.push_back({static_cast<int32_t>(mid.x), static_cast<int32_t>(mid.y), w, h, 0u});
  }
  mSeq.loadWithHitParams(kFile, this, kSeqLayer, true);
  if (mType != nullptr) mSeq.play(mType->mHitShapeTrack);
  // The beam stays at length 0 until the ray has been cast one frame later.
  drawBeam(0.0f);
  startCoroutine(&cPsh_Skarle_PhotonLaser_Hit::coUpdateHitInfoReset, nullptr, kPostProcPriority);
  QEL_CO_END();
}

// Starts the beam's action beside itself and then watches the position. A beam that missed has no
// other end than this test, as coActionExit loops without one.
bool cPsh_Skarle_PhotonLaser_Hit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPsh_Skarle_PhotonLaser_Hit::coActionNormal, nullptr, 128);
  for (;;) {
    // A position that is no longer finite never leaves the screen test: the
    // beam ends with it.
    {
      const QelVec3& p = mObjController.mPosition;
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !isNearScreen()) {
        setKill(true);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPsh_Skarle_PhotonLaser_Hit::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The contacts of the first frame are collected before this frame runs.
  QEL_CO_YIELD();
  if (mType != nullptr) mSeq.play(mType->mBeamTrack);
  drawBeam(kRange);
  // The ray works on contacts already in the list, so the trigger can go first. With no rectangle
  // left, the beam gathers nothing more while it shrinks or flies off.
  mHitRectList.mAttackRects.clear();
  if (castRay(mHitPoint)) {
    if (mType != nullptr) {
      // The beam's own rectangle is a trigger with no damage. The harm is done by this second
      // work, which lives on its own and doesn't depend on the beam.
      cPsh_Skarle_PhotonLaser_HitAttack* hit = cPsh_Skarle_PhotonLaser_HitAttack::create(mHitPoint, *mType);
      (void)hit;
    }
    startCoroutine(&cPsh_Skarle_PhotonLaser_Hit::coActionHit, nullptr, 128);
  } else {
    startCoroutine(&cPsh_Skarle_PhotonLaser_Hit::coActionExit, nullptr, 128);
  }
  QEL_CO_END();
}

// Moves the work to the hit point and pulls the beam in at mSpeed. A length of 100 at speed 20 and
// delta 1 goes 80, 60, 40, 20, 0, and the beam ends on the fifth pass.
bool cPsh_Skarle_PhotonLaser_Hit::coActionHit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setPosition(mHitPoint.x, mHitPoint.y, mHitPoint.z);
  mLength = (mHitPoint - mStart).length();
  drawBeam(mLength);
  cEffSkarleSimple::create(mOwner.get(), mViewType == 1 ? 2 : 1, mHitPoint);
  for (;;) {
    QEL_CO_YIELD();
    mLength -= getDeltaTime() * mSpeed;
    // Written as a negated test so that a length that is not a number ends the beam as well.
    if (!(mLength > 0.0f)) {
      setKill(true);
      QEL_CO_RETURN();
    }
    // The tail draws in toward the hit point.
    mStart = mHitPoint - makeAngleVectorDeg(mAngle) * mLength;
    drawBeam(mLength);
  }
  QEL_CO_END();
}

// Moves the work and mStart by the same amount each frame, so the matrix drawn at full range stays
// right without another drawBeam. The velocity is kept in the coroutine's locals because it has to
// outlive each yield.
bool cPsh_Skarle_PhotonLaser_Hit::coActionExit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 velocity;);
  QEL_CO_BEGIN();
  L.velocity = rotateVectorZDeg(QelVec3(mSpeed, 0.0f, 0.0f), mAngle);
  for (;;) {
    {
      const QelVec3 move = L.velocity * getDeltaTime();
      const QelVec3 p = mObjController.mPosition + move;
      mStart = mStart + move;
      setControllerPosition(p);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- The damage work ----

cPsh_Skarle_PhotonLaser_HitAttack::cPsh_Skarle_PhotonLaser_HitAttack(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPshWork(a, b, c, d) {}

cPsh_Skarle_PhotonLaser_HitAttack* cPsh_Skarle_PhotonLaser_HitAttack::create(const QelVec3& at,
                                                                           const cPhotonLaser_TypeData& type) {
  cPsh_Skarle_PhotonLaser_HitAttack* hit = new cPsh_Skarle_PhotonLaser_HitAttack;
  hit->mPosition = at;
  hit->mType = &type;
  hit->mLayerIndex = cPsh_Skarle_PhotonLaser_Hit::kLayer;
  hit->setPosition(at.x, at.y, at.z);
  hit->attachToLayer(kShotGroup, nullptr);
  return hit;
}

// Takes the damage from the view's type and lays an 8 by 8 rectangle on the hit point. The attack
// data and the rectangle must both be in place before the collision pass, as the work gets just
// one frame.
bool cPsh_Skarle_PhotonLaser_HitAttack::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mType != nullptr) {
    mHitParams->mAttackData = mType->mRects;
    mHitParams->mAttackDataCount = static_cast<uint32_t>(mType->mRectCount);
  }
  mHitFlags |= kHitEnable;
  setPosition(mPosition.x, mPosition.y, mPosition.z);
  mHitRectList.mAttackRects.clear();
  mHitRectList.mAttackRects.push_back({kDamageRect[0], kDamageRect[1], kDamageRect[2], kDamageRect[3], 0u});
  mSeq.loadWithHitParams(kFile, this, kSeqLayer, true);
  mSeq.play(hashName("PhotonLaser_Normal_Hit_Atari"));
  QEL_CO_END();
}

bool cPsh_Skarle_PhotonLaser_HitAttack::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // This yield keeps the work alive long enough for its collision pass; killed at once, it would
  // deal nothing.
  QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// The target's centre may lie at most 10 outside the screen. The ray has no such test of its own,
// so a beam can stop at a target that then takes no damage.
bool cPsh_Skarle_PhotonLaser_HitAttack::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  if (!cPshWork::canHitTarget(target, contact) || target == nullptr) return false;
  QelVec3 centre;
  target->getCenterPos(centre);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return (scenes != nullptr ? scenes->getOffScreenDistance(centre) : 0.0f) <= kTargetReach;
}

bool cPsh_Skarle_PhotonLaser_HitAttack::onDamageDealt(const QelHitContact& contact, uint8_t) {
  // The gauge is credited when damage is dealt, not when the shot is fired.
  cExtraPlayerUtility::addWeaponGaugeOnHit(contact, 0);
  return false;
}
