/*
 * Runs a top-view enemy as a chain of coroutine actions beside one permanent loop. coMain compares
 * the player's position with the last one on each pass and latches line crossings into flags,
 * which the actions read and clear. Stay waits for the own line, Move chases, and AttackSign,
 * Attack and AttackEnd form the strike and lead back to Move. HideMove passes through walls, and
 * Leave returns to the placed position and to Stay. mGuarded ties the actions to the hit
 * callbacks: it is 0 only from the strike until the Attack_End track has played.
 */
#include "game/enemies_top/cEmWorkT13.h"

#include <cmath>
#include <string>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEmWorkT13, cEmWork)

namespace {

// Only the first four values go into the resource description; setAdjustBox is given the whole
// array when a strike is over.
constexpr int32_t kBodyBox[5] = {0, -15, 54, 30, 0};
// The box reaches 31 to each side of the point, the same half as kAttackHalf, which fits the
// attack point between walls. Change the two together.
constexpr int32_t kAttackBox[5] = {0, -31, 62, 62, 0};
constexpr int32_t kSortRect[4] = {0, 0, 64, 48};
constexpr int32_t kStrikeSortRect[4] = {0, 36, 88, 120};
constexpr uint32_t kWallCode = 16;
constexpr int32_t kStrikeLayer = 18;
// The body-clear samples: half width 27, half height 15.
constexpr float kHalfW = 27.0f;
constexpr float kHalfH = 15.0f;

struct Variant {
  const char* osb;
  const char* osp;
};
constexpr Variant kVariants[2] = {{"Emh13_01.osb", "Emh13_01.osp"}, {"Emh13_02.osb", "Emh13_02.osp"}};

}  // namespace

cEmWorkT13::cEmWorkT13(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Zero alone picks the first variant; every other value falls to the second, so the index stays
  // within the table.
  const Variant& v = kVariants[c == 0 ? 0 : 1];
  cResourceDesc desc;
  desc.mOsbName = v.osb;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName(v.osp));
  for (int i = 0; i < 4; ++i) desc.mBox[i] = kBodyBox[i];
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH13_01";
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kGround);
  setLinkFlipScale(true);
  setDispSortRect(this, mSeq.get(), kSortRect);
  // Matches mGuarded, which starts at 1. From here on setGuarded changes the two together.
  mStatusFlags |= kStatusUntargetable;
}

// Death can come in the middle of a chase, and coActionDieCommon does not stop this sound itself.
cEmWorkT13::~cEmWorkT13() { mMoveSound.stop(0.0f); }

QelWorkBase* cEmWorkT13::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The set's param becomes the first creation value, so a, b and c move up to second, third and
  // fourth. The b of this call is what selects the sprite variant.
  cEmWorkT13* work = new cEmWorkT13(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- hits ----

bool cEmWorkT13::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  if (group.mFresh == 0) return false;
  if (mGuarded == 0) return true;
  // While guarded, one contact decides for the whole group: the first ordinary one, or the first
  // unguardable one when there are no ordinary ones. A group with neither is refused.
  const QelHitContact* first = !group.mOrdinary.empty()      ? &group.mOrdinary.front()
                               : !group.mUnguardable.empty() ? &group.mUnguardable.front()
                                                             : nullptr;
  if (first == nullptr) return false;
  const uint32_t type = getContactRectAttr(*first);
  return type == 17 || type == 18 || type == 19;
}

bool cEmWorkT13::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  // Only coActionMove counts this timer down, and it clears it on entry, so a hit taken while
  // guarded in another action causes no later pause.
  if (mGuarded != 0) mStopTimer = kHurtStop;
  return false;
}

bool cEmWorkT13::isTargetableEx() { return mGuarded == 0 && (mStatusFlags & kStatusUntargetable) == 0; }

void cEmWorkT13::setHitActive(bool active) {
  setHitEnable(active);
  if (cHitWork* effect = cHitWork::dtiCast(mStatusEffect.get())) effect->setHitEnable(active);
}

void cEmWorkT13::setGuarded(bool guarded) {
  mGuarded = guarded ? 1 : 0;
  if (guarded) mStatusFlags |= kStatusUntargetable;
  else mStatusFlags &= ~kStatusUntargetable;
}

void cEmWorkT13::playTrack(const char* name) {
  // AttackEnd starts "Wait" and Move asks for it again; the check lets the running track go on
  // instead of starting over.
  if (getCurrentTrack() != hashName(name)) mSeq.play(hashName(name));
}

// ---- lines ----

void cEmWorkT13::loadAreaLines() {
  struct Kind {
    const char* prefix;
    void (*extend)(const QelVec3&, cWallLine&);
  };
  // The horizontal markers come second, so one replaces a vertical one of
  // the same index.
  const Kind kinds[2] = {{"EMH13V", &extendToWallsVertical}, {"EMH13H", &extendToWallsHorizontal}};
  for (const Kind& k : kinds) {
    // The area number and the index are joined without a separator: area 3 looks for "EMH13V30" to
    // "EMH13V33", then "EMH13H30" to "EMH13H33".
    const std::string base = k.prefix + std::to_string(mCreateArgs[1]);
    for (int32_t i = 0; i < kAreaLineCount; ++i) {
      QelSetMarker marker;
      // A missing marker leaves its slot marked invalid, and coMain skips such slots, so an area
      // may have fewer than four lines or gaps between them.
      if (!findCurrentSetMarker((base + std::to_string(i)).c_str(), marker)) continue;
      k.extend(QelVec3(marker.x, marker.y, 0.0f), mAreaLines[i]);
      mAreaLineValid[i] = 1;
    }
  }
}

void cEmWorkT13::buildOwnLine() {
  const QelVec3& p = mObjController.mPosition;
  switch (mCreateArgs[0]) {
    // The line lies across the approach, so an offset in y goes with a horizontal line and an
    // offset in x with a vertical one. An enemy at y 200 with side 1 gets a horizontal line
    // through y 144.
    case 0: extendToWallsHorizontal(QelVec3(p.x, p.y + kTripDistance, 0.0f), mOwnLine); break;
    case 1: extendToWallsHorizontal(QelVec3(p.x, p.y - kTripDistance, 0.0f), mOwnLine); break;
    case 2: extendToWallsVertical(QelVec3(p.x - kTripDistance, p.y, 0.0f), mOwnLine); break;
    case 3: extendToWallsVertical(QelVec3(p.x + kTripDistance, p.y, 0.0f), mOwnLine); break;
    default: break;
  }
}

bool cEmWorkT13::isLineCrossed(const cWallLine& line) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  // coMain lowers the stored previous position by the same amount at the end of each pass, so that
  // movement is measured at one height.
  p.y -= kLineHeight;
  const QelVec3& last = mPrevTargetPos;
  if (line.isHorizontal()) {
    // Only the present position has to lie within the line's ends, which count as inside.
    if (!(line.mA.x <= p.x && p.x <= line.mB.x)) return false;
    // Starting on the line counts as a side, ending on it does not. For a line at y 100, a step
    // from 101 to 100 is no crossing, but the next step from 100 to 99 is, so a stop on the line
    // loses nothing.
    return (last.y >= line.mA.y && p.y < line.mB.y) || (last.y <= line.mA.y && p.y > line.mB.y);
  }
  if (!(line.mA.y <= p.y && p.y <= line.mB.y)) return false;
  return (last.x >= line.mA.x && p.x < line.mB.x) || (last.x <= line.mA.x && p.x > line.mB.x);
}

// ---- motion ----

QelVec3 cEmWorkT13::getVecToTarget() {
  QelVec3 target;
  getTargetPlayerPos(target, true);
  return target - mObjController.mPosition;
}

void cEmWorkT13::setChaseVelocity(const QelVec3& vector, float speed) {
  // Going through the angle keeps the speed equal in all directions: a vector of (30, 40) at speed
  // 2.5 becomes 1.5 in x and 2.0 in y. A zero vector has angle 0 and so gives motion along +x, not
  // a stop.
  const float angle = std::atan2(vector.y, vector.x);
  setTweenVelocity(QelObjController::kPosX, std::cos(angle) * speed, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, std::sin(angle) * speed, QelObjController::kForever);
}

bool cEmWorkT13::isMoveBlocked() {
  const uint32_t contact = mAdjustControl->mResult.flags;
  const auto blocked = [&](int32_t channel, uint32_t plus, uint32_t minus) {
    // An axis without a tween has no velocity to ask for and cannot be blocked. Contact counts
    // only on the side the enemy is moving to, so a wall it slides along or leaves does not end
    // the chase.
    if (!hasTweenChannel(channel)) return false;
    const float v = getTweenVelocity(channel);
    return (v > 0.0f && (contact & plus) != 0) || (v < 0.0f && (contact & minus) != 0);
  };
  return blocked(QelObjController::kPosX, 0x11, 0x22) || blocked(QelObjController::kPosY, 0x88, 0x44);
}

bool cEmWorkT13::isBodyClear() {
  const QelVec3& c = mObjController.mPosition;
  const auto solid = [&](float dx, float dy) {
    const QelVec3 p(c.x + dx, c.y + dy, c.z);
    // A sample is solid if either the map tile or another body reports the wall code.
    return getMapTileCodeAt(p) == kWallCode || getObjAdjustCodeAt(p, mAdjustControl.get()) == kWallCode;
  };
  if (solid(0.0f, 0.0f)) return false;
  // The columns are 16 apart, and a further step from 21 would overshoot the right edge at 27, so
  // that edge is sampled separately below. With the centre this makes 16 samples.
  for (float dx : {-27.0f, -11.0f, 5.0f, 21.0f})
    if (solid(dx, 0.0f) || solid(dx, kHalfH) || solid(dx, -kHalfH)) return false;
  return !(solid(kHalfW, 0.0f) || solid(kHalfW, kHalfH) || solid(kHalfW, -kHalfH));
}

bool cEmWorkT13::fitAttackPointY(QelVec3& point) {
  QelAdjustControlGetDataResult up, down;
  const float ceiling = QelAdjustControl::getDataSpanY(mAdjustControl.get(), point, 0, 2, true, 0, up);
  const float ground = QelAdjustControl::getDataRayY(mAdjustControl.get(), point, 2, 0, true, 0, down);
  // Between a ceiling and a ground that are both in reach there is no room to shift, so the point
  // stays as it is. With one hit it moves until the box just touches: a ceiling at y 120 puts the
  // point at 89.
  if (up.mHit && down.mHit) return false;
  if (up.mHit) point.y = ceiling - kAttackHalf;
  else if (down.mHit) point.y = ground + kAttackHalf;
  return true;
}

void cEmWorkT13::fitAttackPointX(QelVec3& point) {
  QelAdjustControlGetDataResult right, left;
  // The side probes cover the full height of the attack box around point.y, so the vertical fit
  // has to come first.
  const float top = point.y + kAttackHalf, bottom = point.y - kAttackHalf;
  const int32_t count = static_cast<int32_t>(kAttackHalf);
  const float r = QelAdjustControl::getDataSpanX(mAdjustControl.get(), point.x, 1.0f, count, bottom, top, 0, right);
  const float l = QelAdjustControl::getDataSpanX(mAdjustControl.get(), point.x, -1.0f, count, bottom, top, 0, left);
  if (right.mHit && !left.mHit) point.x = r - kAttackHalf;
  else if (left.mHit && !right.mHit) point.x = l + kAttackHalf;
}

QelVec3 cEmWorkT13::getAttackPoint() {
  QelVec3 point;
  getTargetPlayerPos(point, true);
  // The sideways fit may move the point under another ceiling or over another ground, so the
  // vertical fit runs again afterwards. It is skipped when the first one found both.
  const bool fitted = fitAttackPointY(point);
  fitAttackPointX(point);
  if (fitted) fitAttackPointY(point);
  return point;
}

void cEmWorkT13::updateMoveSound() {
  if (!isNearScreen()) {
    mMoveSound.stop(0.0f);
    return;
  }
  // The control is set up only when it does not hold this label yet, though this runs on every
  // pass of the chase.
  if (mMoveSound.mLabel != kMoveSound) mMoveSound.setup(this, kMoveSound, kSoundGroup);
  mMoveSound.play();
}

// ---- behaviour ----

bool cEmWorkT13::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The lines are built once, from where the enemy stands at the start, and stay there while it
  // moves.
  buildOwnLine();
  loadAreaLines();
  getTargetPlayerPos(mPrevTargetPos, true);
  changeAction(&cEmWorkT13::coActionStay, "coActionStay");
  for (;;) {
    // Crossings are only latched here. Stay clears both flags, so one that happens during a strike
    // or a cue is still seen by the next action that looks.
    if (isLineCrossed(mOwnLine)) mOwnLineCrossed = 1;
    for (int32_t i = 0; i < kAreaLineCount; ++i)
      if (mAreaLineValid[i] != 0 && isLineCrossed(mAreaLines[i])) mAreaLineCrossed = 1;
    // Stored after the tests; stored before them, the old and new positions would be equal and no
    // crossing would show.
    getTargetPlayerPos(mPrevTargetPos, true);
    mPrevTargetPos.y -= kLineHeight;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT13::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitActive(false);
  // Drops crossings latched during the last chase, which would otherwise wake the enemy at once.
  mOwnLineCrossed = 0;
  while (mOwnLineCrossed == 0) QEL_CO_YIELD();
  // Area lines crossed while it was hidden must not send it back as soon as it appears.
  mAreaLineCrossed = 0;
  setHitActive(true);
  QEL_CO_CALL_ARGS(coCue, new QelCoArgsCue(kAppearSound, "Appear"));
  changeAction(&cEmWorkT13::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkT13::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Wait");
  mStopTimer = 0.0f;
  for (;;) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const float d = (target - mObjController.mPosition).length();
      if (d < kStrikeRange || isMoveBlocked() || mAreaLineCrossed != 0) {
        mObjController.stopMoveTweens();
        // Being in range wins over a wall or a crossed area line. The area flag stays set through
        // the strike, so Move acts on it afterwards if the player is out of range by then.
        if ((getVecToTarget()).length() < kStrikeRange) {
          changeAction(&cEmWorkT13::coActionAttackSign, "coActionAttackSign");
        } else {
          // Not done on the way to a strike: coActionAttackSign lets the sound run during its
          // approach and stops it there.
          mMoveSound.stop(0.0f);
          if (mAreaLineCrossed != 0) changeAction(&cEmWorkT13::coActionLeave, "coActionLeave");
          else changeAction(&cEmWorkT13::coActionHideMove, "coActionHideMove");
        }
        QEL_CO_RETURN();
      }
      updateMoveSound();
      // The pause after a hit holds back only the motion. The range test above still runs, so a
      // player who steps close is struck anyway.
      if (mStopTimer > 0.0f) {
        mObjController.stopMoveTweens();
        mStopTimer -= getDeltaTime();
      } else {
        setChaseVelocity(getVecToTarget(), kChaseSpeed);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT13::coActionAttackSign(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setAdjustBox(kAttackBox);
  {
    const QelVec3 v = getAttackPoint() - mObjController.mPosition;
    // The approach runs straight to the fitted point without terrain holding it back; ground mode
    // returns before the strike.
    setTerrainMode(QelAdjustControl::kFree);
    // A point on the enemy is a tween of nothing over no frames: no motion
    // starts, so the approach ends at once with no velocity made of 0 / 0.
    if (v.x != 0.0f || v.y != 0.0f) {
      const float angle = std::atan2(v.y, v.x);
      const float c = std::cos(angle), s = std::sin(angle);
      // Both durations come to the distance divided by the speed, so the axes finish together:
      // (30, 40) is 50 long and takes 30 / 5 / 0.6 = 10 and 40 / 5 / 0.8 = 10. An axis with a zero
      // factor is left out, as it would divide by zero.
      if (c != 0.0f) mObjController.tween(QelObjController::kPosX, 0, false, v.x, v.x / kApproachSpeed / c);
      if (s != 0.0f) mObjController.tween(QelObjController::kPosY, 0, false, v.y, v.y / kApproachSpeed / s);
    }
  }
  while ((hasTweenChannel(QelObjController::kPosX) && getTweenVelocity(QelObjController::kPosX) != 0.0f) ||
         (hasTweenChannel(QelObjController::kPosY) && getTweenVelocity(QelObjController::kPosY) != 0.0f))
    QEL_CO_YIELD();
  mMoveSound.stop(0.0f);
  setTerrainMode(QelAdjustControl::kGround);
  changeAction(&cEmWorkT13::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmWorkT13::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // playCue does not wait for the track, so the two waits below, 12 and 8, count from the start of
  // the sign.
  playCue(kSignSound, "Attack_Sign");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignWait));
  mCounterTime = kCounterWindow;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStrikeWait));
  // From here until coActionAttackEnd restores the guard, the enemy can be locked on and accepts
  // fresh hits of all types.
  setGuarded(false);
  shakeCamera(kShakeAmplitude, kShakeFrames);
  // The strike needs a larger sort rectangle and its own layer; coActionAttackEnd puts both back.
  setDispSortRect(this, mSeq.get(), kStrikeSortRect);
  addDispSortObjSeqLayer(this, mSeq.get(), 0.0f, kStrikeLayer);
  playTrack("Attack");
  while (isSeqPlaying()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterStrike));
  changeAction(&cEmWorkT13::coActionAttackEnd, "coActionAttackEnd");
  QEL_CO_END();
}

bool cEmWorkT13::coActionAttackEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The cue runs to its end before the box shrinks and the guard returns, so the enemy stays open
  // to hits for the whole track.
  QEL_CO_CALL_ARGS(coCue, new QelCoArgsCue(kAttackEndSound, "Attack_End"));
  setAdjustBox(kBodyBox);
  setGuarded(true);
  setDispSortRect(this, mSeq.get(), kSortRect);
  addDispSortObjSeq(this, mSeq.get(), 0.0f);
  playTrack("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterAttackEnd));
  changeAction(&cEmWorkT13::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkT13::coActionHideMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The enemy can still be hit while it sinks; hits go off only once the track has ended.
  QEL_CO_CALL_ARGS(coCue, new QelCoArgsCue(kSinkSound, "Leaving"));
  setHitActive(false);
  setTerrainMode(QelAdjustControl::kFree);
  setChaseVelocity(getVecToTarget(), kTunnelSpeed);
  // One step of motion comes before the first test. Beside the wall that stopped it the body may
  // already be clear, and it would surface where it sank.
  QEL_CO_WAIT(1);
  for (;;) {
    // A crossed area line ends the tunnelling even inside a wall, since coActionLeave moves the
    // enemy to its post anyway.
    if (isBodyClear() || mAreaLineCrossed != 0) break;
    setChaseVelocity(getVecToTarget(), kTunnelSpeed);
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  setTerrainMode(QelAdjustControl::kGround);
  if (mAreaLineCrossed != 0) {
    changeAction(&cEmWorkT13::coActionLeave, "coActionLeave");
    QEL_CO_RETURN();
  }
  setHitActive(true);
  QEL_CO_CALL_ARGS(coCue, new QelCoArgsCue(kAppearSound, "Appear"));
  changeAction(&cEmWorkT13::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkT13::coActionLeave(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Sunk already, it leaves without the sinking sound.
  QEL_CO_CALL_ARGS(coCue, new QelCoArgsCue((mHitFlags & kHitEnable) != 0 ? kSinkSound : 0, "Leaving"));
  setHitActive(false);
  // Moved only after the track has ended and hits are off, so the jump cannot touch anyone on the
  // way.
  setControllerPosition(mPlacedPos);
  changeAction(&cEmWorkT13::coActionStay, "coActionStay");
  QEL_CO_END();
}

void cEmWorkT13::playCue(uint32_t sound, const char* track) {
  if (sound != 0) {
    SoundSPtr out;
    playSound(out, sound, kSoundGroup, 0.0f, kSoundPriority);
  }
  playTrack(track);
}

bool cEmWorkT13::coCue(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsCue);
  playCue(A.sound, A.track);
  while (isSeqPlaying()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkT13::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    const QelVec3& p = mObjController.mPosition;
    // Dying with the guard down, as during the strike, gives three large bursts; otherwise there
    // is a single ordinary one at the centre.
    const bool strike = mGuarded == 0;
    if (strike) {
      actEffects().createBattleEffect(QelVec3(p.x + 24.0f, p.y + 40.0f, p.z), cActEffects::kBattleLayer, 1, this,
                                      kBattleEffectDeathLarge, 0.0f);
      actEffects().createBattleEffect(QelVec3(p.x - 8.0f, p.y + 32.0f, p.z), cActEffects::kBattleLayer, 1, this,
                                      kBattleEffectDeathLarge, 0.0f);
    }
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this,
                                    strike ? kBattleEffectDeathLarge : kBattleEffectDeath, 0.0f);
    if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
