/*
 * Runs a 32 by 32 block that accepted hits turn from its first state into a pushable one, and that
 * slides, falls, crushes enemies, breaks or vanishes. One action coroutine at a time drives it,
 * next to small check coroutines that each living action starts anew. The hit callbacks change no
 * action themselves: they set bits in mFlags, which the coroutines poll on a later step. The
 * playing sprite track is state too, since a push is taken only on the last stage's track.
 */
#include "game/gimmicks/cGmkWork18.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cGmkWork18, cGmkWork)

namespace {

constexpr const char* kPackage = "Set18_01.osb";
constexpr int32_t kSpriteLayer = 15;
constexpr uint32_t kBodyCategory = 0x10;
constexpr int32_t kSceneLayer = 2;
constexpr int32_t kTerrainGround = 2;
constexpr const char* kStageTracks[3] = {"Invem_Wait", "Purification", "Normal_Move"};
constexpr float kHalf = 16.0f;
// A push: 32 pixels from a start speed of sqrt(2 * 0.1 * 32) slowing by 0.1.
constexpr float kPushDecel = 0.1f;
constexpr float kFallDistance = -100.0f, kFallFrames = 30.0f;
constexpr uint32_t kLanded = 0x44;
constexpr uint32_t kStrikeGroup = 2, kGuardGroup = 1;
// The block's one hit record and its one defence word.
const HitAttackData kShape[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kDefenceKinds[1] = {0};

uint32_t hashOf(const char* name) { return hashName(name); }

}  // namespace

cGmkWork18::cGmkWork18(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setDirection(kDirRight);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  mSeq.play(hashOf(kStageTracks[0]));
  if (QelObjSeq* seq = mSeq.get()) seq->clonePalette();
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  // Hit by the player's side; strikes from the third group, which reaches
  // the enemies' side too (the crush).
  mHitParams->mAttackGroup = kStrikeGroup;
  mHitParams->mDefenceGroup = kGuardGroup;
  mHitParams->mAttackData = kShape;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kDefenceKinds;
  mHitParams->mDefenceKindCount = 1;
  setTerrainMode(kTerrainGround);
  // The terrain box is 2 units smaller each way than the 32 by 32 solid body created next.
  setTerrainHitBox(0, 0, 30, 30, 0);
  mAdjustControl->createObjAdjust(this, {0.0f, 0.0f, 32.0f, 32.0f}, kBodyCategory, mObjController.mPosition);
  mAdjustControl->setObjAdjustEnable(true);
}

QelWorkBase* cGmkWork18::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork18* work = new cGmkWork18(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Attaches the block to its layer itself, whereas createFromSet returns it unattached.
cGmkWork18* cGmkWork18::createAt(const QelVec3& pos) {
  cGmkWork18* work = new cGmkWork18(1, 0, 0, 0);
  work->setPosition(pos.x, pos.y, pos.z);
  work->attachToLayer(kSceneLayer, nullptr);
  return work;
}

bool cGmkWork18::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// The checks run at kActionPriority as well, so this stops them along with the old action, and the
// new action has to call startChecks if it needs them. An action that calls this returns right
// after, so that two actions never run side by side.
void cGmkWork18::changeAction(bool (cGmkWork18::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority, true);
}

// True means the action has already been changed and the caller must end its coroutine. A vanish
// request wins over a fall. fallClears names the requests that a fall discards, so that they are
// not carried out after the landing.
bool cGmkWork18::startVanishOrFall(uint32_t fallClears) {
  if (mFlags & kVanishRequest) {
    mFlags &= ~(kVanishRequest | kPushRequest);
    changeAction(&cGmkWork18::coActionVanish, "coActionVanish");
    return true;
  }
  if (!isUnsupported()) return false;
  mObjController.stopMoveTweens();
  mFlags &= ~fallClears;
  changeAction(&cGmkWork18::coActionFall, "coActionFall");
  return true;
}

void cGmkWork18::startChecks(bool moveStop) {
  startCoroutine(&cGmkWork18::coChkOnPl, nullptr, kActionPriority);
  startCoroutine(&cGmkWork18::coChangeBoot, nullptr, kActionPriority);
  if (moveStop) startCoroutine(&cGmkWork18::coChkMoveStop, nullptr, kActionPriority);
  startCoroutine(&cGmkWork18::coChkVanish, nullptr, kActionPriority);
}

bool cGmkWork18::isAcceptedType(uint32_t attackType) {
  return isAttackGroupC(attackType) || attackType == kPushAttackType;
}

// Counts only while the block moves down, and only for an enemy or boss strictly below its centre:
// with the block falling at y 100, a target at 90 is crushed and one at 100 is not.
bool cGmkWork18::crushes(cHitWork* target, float belowY) {
  if (target == nullptr || getTweenVelocity(QelObjController::kPosY) >= 0.0f) return false;
  const uint32_t kind = target->getType();
  return (kind == kWorkKindEnemy || kind == kWorkKindBoss) && belowY < mObjController.mPosition.y;
}

// Probes one unit below the bottom edge, near both ends, and one supported end is enough to hold
// the block on a ledge. At x 48 the probes lie at 32 and 63.5; the right one stops short of 64 so
// that it does not read what begins there.
bool cGmkWork18::isUnsupported() {
  const QelVec3& at = mObjController.mPosition;
  for (const QelVec3& p : {QelVec3(at.x - 16.0f, at.y - 17.0f, 0.0f), QelVec3(at.x + 15.5f, at.y - 17.0f, 0.0f)})
    if ((getMapTileCodeAt(p) & kMapShapeMask) != 0 || getObjAdjustCodeAt(p, mAdjustControl.get()) != 0) return false;
  return true;
}

void cGmkWork18::snapToGround() {
  const QelVec3& at = mObjController.mPosition;
  const QelVec3 from(at.x, at.y - kHalf, at.z);
  QelAdjustControlGetDataResult r;
  const float y = QelAdjustControl::getDataRayY(mAdjustControl.get(), from, 3, 0, true, 0, r);
  // Moves the block down only, never up. With the centre at 100 the bottom edge is 84; ground
  // found at 80 puts the centre at 96.
  if (r.mHit && y < from.y) {
    QelVec3 p = at;
    p.y = y + kHalf;
    setControllerPosition(p);
  }
}

// Looks up to 16 units past the leading edge. The band covers only 8 units above and below the
// centre, which keeps the floor 16 units below out of it. contactX is meaningful only when this
// returns true.
bool cGmkWork18::probeWallAhead(float& contactX) {
  const QelVec3& at = mObjController.mPosition;
  QelAdjustControlGetDataResult r;
  contactX = QelAdjustControl::getDataSpanXFirst(mAdjustControl.get(), at.x + kHalf * mDir, kHalf * mDir, 1,
                                                 at.y - 8.0f, at.y + 8.0f, 0, r);
  return r.mHit;
}

// Compares centres, not edges, so a caller has to allow for the width of the works itself. The
// pointers are plain ones and should not be kept across a yield.
std::vector<cHitWork*> cGmkWork18::findHitWorksNear(float halfWidth, float halfHeight) {
  std::vector<cHitWork*> out;
  cWorkGroup* group = getWorkGroup(cWorkGroup::kHitWorks);
  if (group == nullptr) return out;
  const QelVec3& at = mObjController.mPosition;
  for (QelWorkBase* member : group->members()) {
    cHitWork* work = cHitWork::dtiCast(member);
    if (work == nullptr || work == this) continue;
    const QelVec3& p = work->mObjController.mPosition;
    if (std::fabs(p.x - at.x) < halfWidth && std::fabs(p.y - at.y) < halfHeight) out.push_back(work);
  }
  return out;
}

bool cGmkWork18::isBlockedByWork() {
  const float bx = std::floor(mObjController.mPosition.x);
  for (cHitWork* work : findHitWorksNear(48.0f, 16.0f)) {
    // A work without an adjust control is treated as having no width.
    const float hw = work->mAdjustControl ? work->mAdjustControl->mHitBox.mWidth / 2.0f : 0.0f;
    const float wx = std::ceil(work->mObjController.mPosition.x);
    if ((mDir == 1 && bx + kHalf >= wx - hw) || (mDir == -1 && wx + hw >= bx - kHalf)) return true;
  }
  return false;
}

// The first ordinary contact with this attacker decides by its attack type, and later ones are not
// looked at. A fresh group that holds no ordinary contact with the attacker is accepted.
bool cGmkWork18::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (!group.mFresh) return false;
  for (const QelHitContact& c : group.mOrdinary) {
    if (getContactOpponentWork(c) != attacker) continue;
    const HitAttackData* rect = getContactOpponentRect(c);
    return rect != nullptr && isAcceptedType(rect->mAttackType);
  }
  return true;
}

bool cGmkWork18::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  if ((mHitFlags & kHitEnable) == 0) return false;
  if (isAcceptedType(result.mAttack.mAttackType)) {
    mFlags |= kPurifyHit;
    // While something rides the block, coChkOnPl plays another track, so a hit then requests no
    // push; the same goes for a hit before the last stage.
    if (mSeq.get() != nullptr && mSeq.get()->trackHash() == hashOf(kStageTracks[2])) {
      mFlags |= kPushRequest;
      QelVec3 point;
      getContactCenter(contact, point);
      // The block moves away from the side that was hit: a contact at x 90 on a block at 100 gives
      // 1, to the right. A contact exactly at the centre also pushes right.
      mDir = point.x <= mObjController.mPosition.x ? 1 : -1;
    }
  }
  cHitWork* attacker = getContactOpponentWork(contact);
  if (attacker != nullptr && crushes(attacker, attacker->mObjController.mPosition.y)) mFlags |= kCrushed;
  return false;
}

bool cGmkWork18::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  return target != nullptr && crushes(target, target->mObjController.mPosition.y);
}

// For dealt damage the contact's own work is the target, while onDamageApplied finds the attacker
// as the opponent. Anything but a crush has both its damage and its power set to zero.
void cGmkWork18::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cHitWork* target = getContactOwnWork(contact);
  const bool crush = target != nullptr && crushes(target, target->mObjController.mPosition.y);
  result.mDamage = crush ? kCrushDamage : 0;
  result.mAttack.mPower = crush ? static_cast<float>(kCrushDamage) : 0.0f;
}

bool cGmkWork18::onDamageDealt(const QelHitContact& contact, uint8_t) {
  QelVec3 point;
  getContactCenter(contact, point);
  cHitWork* target = getContactOwnWork(contact);
  // Judges by the height of the contact point, not by the target's position as the other callbacks
  // do.
  if (target != nullptr && crushes(target, point.y)) mFlags |= kCrushed;
  return false;
}

// Takes the block out of play at once, hidden, not hittable and no longer solid, before setKill is
// called.
void cGmkWork18::endBody() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  mHitFlags &= ~kHitEnable;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
}

bool cGmkWork18::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  snapToGround();
  changeAction(&cGmkWork18::coActionStop, "coActionStop");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork18::coActionStop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMode = kResting;
  startChecks(false);
  for (;;) {
    // Comes before the push test, so a push requested in the step in which the support is lost is
    // dropped.
    if (startVanishOrFall(kPushRequest)) QEL_CO_RETURN();
    if (mFlags & kPushRequest) {
      // Has to be set before the move starts: coChkMoveStop runs only while this bit is set and
      // would otherwise end on its first step.
      mFlags |= kPushRunning;
      changeAction(&cGmkWork18::coActionMove, "coActionMove");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork18::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMode = kMoving;
  startChecks(true);
  // The start speed is sqrt(6.4), about 2.53 units a step, and falls to zero after about 25 steps.
  // The acceleration has no end of its own and would then drive the block backwards, so the loop
  // below must stop it.
  setTweenVelocityAccel(QelObjController::kPosX, std::sqrt(2.0f * kPushDecel * kPushDistance) * mDir,
                        -kPushDecel * mDir, QelObjController::kForever);
  mStartX = mObjController.mPosition.x;
  {
    SoundSPtr sound;
    playSound(sound, kPushSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  for (;;) {
    if (startVanishOrFall(kPushRequest | kStopRequest | kPushRunning)) QEL_CO_RETURN();
    // Set by the wall and distance tests below or by coChkMoveStop, and acted on here at the next
    // pass.
    if (mFlags & kStopRequest) {
      mObjController.stopMoveTweens();
      mFlags &= ~(kPushRequest | kStopRequest | kPushRunning);
      changeAction(&cGmkWork18::coActionStop, "coActionStop");
      QEL_CO_RETURN();
    }
    {
      const float x = mObjController.mPosition.x;
      const float vx = getTweenVelocity(QelObjController::kPosX);
      const float front = x + kHalf * mDir;
      // Where the leading edge will be after the next step, so the block is stopped before it
      // enters the wall. At x 100 moving right by 2, the edge goes from 116 to 118; a wall at 117
      // puts the centre at 101.
      const float e = front + vx;
      float contact = 0.0f;
      QelVec3 p = mObjController.mPosition;
      if (probeWallAhead(contact) && (mDir > 0 ? e >= contact : e <= contact)) {
        mObjController.stopMoveTweens();
        p.x += contact - front;
        setControllerPosition(p);
        mFlags |= kStopRequest;
      } else if (vx * mDir <= 0.0f) {
        mObjController.stopMoveTweens();
        // Makes up the difference between the stepped motion and the exact push distance: after
        // 31.2 units it adds 0.8, and after an overshoot it takes the excess back.
        p.x += (kPushDistance - std::fabs(x - mStartX)) * mDir;
        setControllerPosition(p);
        mFlags |= kStopRequest;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Stops the block where it stands, without completing the push distance, and leaves the change of
// action to coActionMove.
bool cGmkWork18::coChkMoveStop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mFlags & kPushRunning) {
    if (isBlockedByWork()) {
      mObjController.stopMoveTweens();
      mFlags |= kStopRequest;
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork18::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMode = kFalling;
  startChecks(false);
  mObjController.tween(QelObjController::kPosY, 5, false, kFallDistance, kFallFrames);
  for (;;) {
    {
      const bool landed = mAdjustControl && (mAdjustControl->mResult.flags & kLanded) != 0;
      // A block with a nonzero variant breaks on landing or as soon as it has crushed something.
      // Variant 0 falls on through a crush and goes back to resting when it lands.
      if (variant() != 0 && (landed || (mFlags & kCrushed))) {
        mObjController.stopMoveTweens();
        changeAction(&cGmkWork18::coActionBreak, "coActionBreak");
        QEL_CO_RETURN();
      }
      if (variant() == 0 && landed) {
        cEffWork00::cCreateInfo info;
        info.mFile = "Pl01_Effect.osb";
        info.mTrack = hashName("Smoke");
        info.mPosition = mObjController.mPosition;
        // Puts the smoke at the bottom edge, not at the centre.
        info.mPosition.y -= kHalf;
        cEffWork00::create(info);
        mObjController.stopMoveTweens();
        SoundSPtr sound;
        playSound(sound, kLandSound, kSoundGroup, 0.0f, kSoundPriority);
        changeAction(&cGmkWork18::coActionStop, "coActionStop");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork18::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMode = kBreaking;
  endBody();
  {
    SoundSPtr sound;
    playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
    // Static because info takes only a pointer to the hashes, which this way stay valid after the
    // block has ended.
    static const uint32_t kParts[5] = {hashName("Debris01"), hashName("Debris02"), hashName("Debris03"),
                                       hashName("Debris04"), hashName("Debris05")};
    cEffBrokenPiece02::cCreateInfo info;
    info.position = mObjController.mPosition;
    info.count = 5;
    info.spriteFile = kPackage;
    info.partCount = 5;
    info.partHashes = kParts;
    info.speed = 5.0f;
    info.speedVariation = 1.0f;
    cEffBrokenPiece02::create(info);
  }
  setKill(true);
  QEL_CO_END();
}

bool cGmkWork18::coActionVanish(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMode = kVanishing;
  endBody();
  setKill(true);
  QEL_CO_END();
}

// Every change of action restarts this coroutine, but kPurifyHit and mStage are members, so it
// goes on from the stage reached. Each stage waits for the current track to play out, and after
// the third there is nothing left to advance to.
bool cGmkWork18::coChangeBoot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mFlags & kPurifyHit) == 0) QEL_CO_YIELD();
  for (;;) {
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    if (mStage + 1 >= 3) QEL_CO_RETURN();
    ++mStage;
    if (mStage == 1) {
      SoundSPtr sound;
      playSound(sound, kPurifySound, kSoundGroup, 0.0f, kSoundPriority);
    }
    mSeq.play(hashOf(kStageTracks[mStage]));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork18::coChkOnPl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      std::vector<cHitWork*> riders;
      getRiderWorks(riders);
      const uint32_t current = mSeq.get() != nullptr ? mSeq.get()->trackHash() : 0;
      if (!riders.empty() && current == hashOf(kStageTracks[2])) mSeq.play(hashName("Normal_Wait"));
      else if (riders.empty() && current == hashName("Normal_Wait")) mSeq.play(hashOf(kStageTracks[2]));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork18::coChkVanish(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // A vanish request made during a fall is thrown away, not postponed; if it were kept,
    // coActionStop would carry it out right after the landing.
    if (mMode == kFalling) mFlags &= ~kVanishRequest;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
