/*
 * Runs a boss that hovers above its arena and cycles through building floors, a punch or missile
 * attack, clearing the floors and a shoot-down, behind a barrier that comes back some time after
 * it is lost. coInitialize has to run first: it finds the floor height and the home position from
 * which movement, arms, missile slots and player levels are measured. coMain then loops beside two
 * helper coroutines, one for tint and lock-on point and one for a sound. Shared state ties the
 * parts together: startMove sets a mode that updateMove carries out, and mBarrierUp decides hits,
 * targeting and tint.
 */
#include "game/bosses/boss03/cBsWork03.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffWork01.h"
#include "game/events/cEventBossTable.h"

QEL_DEFINE_DTI(cBsWork03, cBsWork)
QEL_DEFINE_DTI(cBsWork03_01, cBsWork03)
QEL_DEFINE_DTI(cBsWork03_02, cBsWork03)

namespace {

constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f;
constexpr float kFloorQuery = 30.0f;
constexpr QelVec3 kLockOnFallback(0.0f, 48.0f, 0.0f);
constexpr int32_t kEffectLayer = 23;
constexpr int32_t kDamageEffectKind = 23;

// Brings an angle into one positive turn. fmod keeps the sign of its input, so -90 degrees stays
// negative and gets a full turn added, giving 270.
float positiveRemainder(float a) {
  const float r = std::fmod(a, kTwoPi);
  return r < 0.0f ? r + kTwoPi : r;
}

// ramp is the time taken to reach topSpeed from rest, turn the most degrees the heading may change
// in one update. Without brakeCheck a move does not slow down by itself and needs another way to
// end, as the drop has in updateMove.
struct MoveParams {
  float topSpeed, ramp, turn;
  bool brakeCheck;
};
MoveParams moveParams(int32_t mode) {
  switch (mode) {
    case cBsWork03::kMoveRise: return {1.0f, 64.0f, 5.625f, true};
    case cBsWork03::kMoveDrop: return {6.0f, 96.0f, 0.0f, false};
    case cBsWork03::kMoveReturn: return {2.0f, 64.0f, 5.625f, true};
    default: return {3.0f, 48.0f, 5.625f, true};
  }
}

}  // namespace

// ---- construction ----

cBsWork03::cBsWork03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBsWork(a, b, c, d, userWord) {}

void cBsWork03::setupVariant(uint32_t workDef, int32_t variant) {
  setWorkDef(workDef);
  // Clamped before it picks the package row; the barrier, arms and floors are later created with
  // the same value.
  mVariant = clampVariant(variant);
  const PackageRow& row = getPackageRow(mVariant);
  cResourceDesc desc;
  desc.mOsbName = row.sprite;
  desc.mMainTrack = getTrackHash(kTrackStay, 0);
  desc.mDamageTrack = static_cast<int32_t>(getTrackHash(kTrackStay, 0));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(row.palette));
  desc.mRectAttrs = getAttackList();
  desc.mRectAttrCount = kAttackCount;
  desc.mRectKinds = getRectKindList();
  desc.mRectKindCount = kRectKindCount;
  desc.mHitParamLabel = "BS03";
  desc.mCenterOffset = QelVec3(0.0f, 72.0f, 0.0f);
  desc.mDrawLayer = kLayer;
  setupResource(desc);
  mSeq.play(track(kTrackStay));
}

cBsWork03::~cBsWork03() {
  // Missiles are only marked as released and live on without the boss, while the arms below are
  // killed with it.
  releaseMissiles();
  // The boss is going: its floors go without the removal sound.
  mFloorCtrl.removeFloors();
  for (QelTWeakPointer<cEshBsWork03Arm>& link : mArms) {
    if (cEshBsWork03Arm::SPtr arm = link.lock()) arm->setKill(true);
    link = nullptr;
  }
  mBarrier = nullptr;
}

cBsWork03_01::cBsWork03_01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork03(a, b, c, d, userWord) {
  setupVariant(kWorkDef, 0);
}

cBsWork03_02::cBsWork03_02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork03(a, b, c, d, userWord) {
  setupVariant(kWorkDef, 1);
}

// The set's kind goes unused, since the class itself fixes the variant. param becomes the first
// creation integer and the set name the last.
QelWorkBase* cBsWork03_01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                         int32_t c, uint32_t setName) {
  cBsWork03_01* work = new cBsWork03_01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

QelWorkBase* cBsWork03_02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                         int32_t c, uint32_t setName) {
  cBsWork03_02* work = new cBsWork03_02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- small helpers ----

void cBsWork03::startAction(bool (cBsWork03::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args) {
  changeAction(action, name, args ? args : new QelCoArgsNone);
}

void cBsWork03::playRow(int32_t row) {
  const uint32_t hash = track(row);
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cBsWork03::oneShot(uint32_t label) {
  // The handle is dropped on return, so a sound started here cannot be stopped later; the standby
  // loop keeps a sound control for that reason.
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cBsWork03::startPalette(const char* label) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) {
    mPalette = nullptr;
    return;
  }
  // Earlier palette animations are cleared first, so the new one does not run on top of them. The
  // handle kept in mPalette is what paletteRunning asks about.
  seq->clearPaletteAnimes();
  mPalette = seq->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), hashName(label));
}

bool cBsWork03::paletteRunning() const { return QelPaletteAnimePlayer::isRunning(mPalette.get()); }

bool cBsWork03::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  return !mBarrierUp && cBsWork::canBeHitBy(attacker, contact);
}

void cBsWork03::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cBsWork::onDamage(contact, fresh, result, killed);
  mDamaged = true;
}

void cBsWork03::playDamageEffect() {
  QelVec3 at;
  getTargetPos(at);
  cEffWork01::createBattleEffect(this, kDamageEffectKind, 0.0f, at, kEffectLayer, false);
}

// ---- barrier, arms and missiles ----

void cBsWork03::raiseBarrier() {
  if (mBarrier) return;
  cEshBsWork03Barrier::SPtr barrier(cEshBsWork03Barrier::create(kLayer, this, true, 0, mVariant));
  // mBarrierUp is set only once a barrier exists. If creation fails the boss stays open to hits,
  // and coMain tries again on its next pass while the action still allows it.
  if (!barrier) return;
  barrier->hangUnder(this);
  mBarrier = barrier;
  mBarrierUp = true;
  mStatusFlags |= kStatusUntargetable;
}

void cBsWork03::releaseMissiles() {
  // The links are weak, so missiles that have already gone are skipped. Clearing the list leaves
  // the others out of the boss's reach.
  for (const QelTWeakPointer<cEshBsWork03MissileShel>& link : mMissiles)
    if (cEshBsWork03MissileShel::SPtr missile = link.lock()) missile->mReleased = true;
  mMissiles.clear();
}

void cBsWork03::pruneMissiles() {
  std::erase_if(mMissiles, [](const QelTWeakPointer<cEshBsWork03MissileShel>& link) {
    cEshBsWork03MissileShel::SPtr missile = link.lock();
    return !missile || missile->isKill();
  });
}

void cBsWork03::killArms() {
  for (QelTWeakPointer<cEshBsWork03Arm>& link : mArms) {
    if (cEshBsWork03Arm::SPtr arm = link.lock()) arm->setKill(true);
    link = nullptr;
  }
}

void cBsWork03::createArms() {
  // Without the shot group no arms are made and the old links stay. Otherwise the links are
  // overwritten without killing the arms they held, so clear a former pair first or the destructor
  // can no longer reach it.
  if (!hasSceneTaskGroup(kShotGroup)) return;
  for (int32_t i = 0; i < 2; ++i) {
    cEshBsWork03Arm* arm = cEshBsWork03Arm::create(mObjController.mPosition + getArmOffset(i), i, this, mHomePos,
                                                   mFloorY, mVariant);
    arm->attachToLayer(kShotGroup, nullptr);
    mArms[i] = arm;
  }
}

bool cBsWork03::areArmsIdle() {
  for (const QelTWeakPointer<cEshBsWork03Arm>& link : mArms) {
    cEshBsWork03Arm::SPtr arm = link.lock();
    // A missing or killed arm counts as idle, so losing one cannot hold up a caller that waits for
    // both.
    if (arm && !arm->isKill() && !arm->isIdle()) return false;
  }
  return true;
}

void cBsWork03::resetArms(bool final) {
  // The sub-action is stopped before the arms are called back, so it cannot go on giving them
  // orders. Its hash is cleared along with it.
  stopCoroutines(kSubActionPriority);
  mSubActionHash = 0;
  mFloorCtrl.make(cBsWork03MapFloorCtrl::kLayoutNone);
  bool any = false;
  for (QelTWeakPointer<cEshBsWork03Arm>& link : mArms) {
    cEshBsWork03Arm::SPtr arm = link.lock();
    if (!arm || arm->isKill()) continue;
    any = true;
    arm->command(cEshBsWork03Arm::kCommandReturn, QelVec3(), final);
    // On the final reset the arms still get their return command, but the boss lets go of them:
    // killArms and the destructor will not touch them afterwards.
    if (final) link = nullptr;
  }
  // mArmLook is cleared here only when no arm is alive to return; otherwise it is left as it is.
  if (!any && mArmLook != 0) mArmLook = 0;
}

// ---- places ----

QelVec3 cBsWork03::getMissileSlotPos(int32_t side, int32_t slot) const {
  static const float kSlots[10][2] = {{232, 160}, {184, 160}, {136, 160},  {88, 160},   {40, 80},
                                      {-8, 80},   {-72, 160}, {-120, 160}, {-168, 160}, {-216, 160}};
  // Out-of-range slots use the nearest end of the table, and side 1 mirrors x around home. Slot 0
  // lies 232 to the right for side 0 and 232 to the left for side 1; slot 12 is read as slot 9.
  const int32_t s = slot < 0 ? 0 : (slot > 9 ? 9 : slot);
  const float tx = side == 1 ? -kSlots[s][0] : kSlots[s][0];
  return QelVec3(mHomePos.x + tx, mFloorY + kSlots[s][1], mHomePos.z);
}

int32_t cBsWork03::getPlayerLevel() {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  // The lowest level whose height is within kLevelReach of the player wins. 255 means between or
  // beyond the levels, so check for it before using the result as an index.
  for (int32_t i = 0; i < 4; ++i) {
    const float height = mFloorY + kLevelBase + kLevelStep * static_cast<float>(i);
    if (std::fabs(player.y - height) <= kLevelReach) return i;
  }
  return 255;
}

// ---- movement ----

void cBsWork03::startMove(int32_t mode) {
  mMoveMode = mode;
  switch (mode) {
    case kMoveBelow:
      mMoveTarget = QelVec3(mHomePos.x, mFloorY - kBelowFloor, mHomePos.z);
      mMoveSpeed = 0.0f;
      // The boss is put below the floor at once. With speed 0 and the brake already on, the next
      // updateMove only ends the move.
      mBraking = true;
      setControllerPosition(mMoveTarget);
      break;
    case kMoveRise:
      mMoveTarget = mHomePos;
      mMoveSpeed = 0.0f;
      mBraking = false;
      break;
    case kMoveHome:
      // The speed is kept here, unlike in the other moves, so a boss already under way carries on
      // without a halt.
      mMoveTarget = mHomePos;
      mBraking = false;
      break;
    case kMoveDrop:
      mMoveTarget = QelVec3(mObjController.mPosition.x, mFloorY, mObjController.mPosition.z);
      mMoveSpeed = 0.0f;
      mBraking = false;
      break;
    case kMoveReturn:
      mMoveTarget = mHomePos;
      mMoveSpeed = 0.0f;
      mBraking = false;
      oneShot(kLightSound);
      break;
    default: break;
  }
  mMoving = mode != kMoveStop;
  // Only a boss at rest is pointed straight at the target. One still moving keeps its heading and
  // is turned bit by bit in updateMove. A target at the current position gives straight up, as
  // there is no direction to take.
  if (mMoveSpeed <= 0.0f) {
    const QelVec3 d = mMoveTarget - mObjController.mPosition;
    mMoveHeading = d.x == 0.0f && d.y == 0.0f ? kPi / 2.0f : std::atan2(d.y, d.x);
  }
}

float cBsWork03::turnToward(float heading, float goal, float degrees) {
  if (!std::isfinite(heading) || !std::isfinite(goal)) return heading;
  const float h = positiveRemainder(heading), g = positiveRemainder(goal);
  // The difference is taken as a positive turn, and anything over half a turn goes the other way
  // round. From 350 to 10 degrees it is 20, so a limit of 5.625 gives 355.625; from 10 to 350 it
  // is 340, so the heading goes down to 4.375. Within the limit the goal itself is returned.
  const float diff = positiveRemainder(g - h);
  const float sign = diff <= kPi ? 1.0f : -1.0f;
  const float shortest = diff <= kPi ? diff : kTwoPi - diff;
  const float limit = degrees * kTwoPi / 360.0f;
  return limit < shortest ? h + sign * limit : g;
}

void cBsWork03::updateMove() {
  if (mMoveMode == kMoveStop) {
    mMoving = false;
    return;
  }
  const MoveParams p = moveParams(mMoveMode);
  const float dt = getDeltaTime();
  QelVec3 at = mObjController.mPosition;
  const QelVec3 d = mMoveTarget - at;
  const float goal = d.x == 0.0f && d.y == 0.0f ? kPi / 2.0f : std::atan2(d.y, d.x);
  float s = mMoveSpeed;
  float heading = mMoveHeading;
  if (p.brakeCheck && !mBraking) {
    // Braking starts once the target is no farther than half the speed times the ramp: at speed 1
    // and ramp 64, within 32 units. Squares are compared to avoid a root. Once set, mBraking stays
    // set until startMove clears it.
    const float reach = s * p.ramp * 0.5f;
    mBraking = reach * reach >= d.x * d.x + d.y * d.y;
  }
  // Speed changes by the same amount when gaining and braking: the rise gains 1/64 per unit of
  // time and so needs 64 to reach speed 1. A ramp of 0 would divide by zero and is handled apart.
  const float a = p.ramp != 0.0f ? dt * (p.topSpeed / p.ramp) : dt * p.topSpeed;
  if (mBraking) {
    s = std::max(0.0f, s - a);
  } else {
    heading = turnToward(heading, goal, p.turn);
    s = std::min(p.topSpeed, s + a);
  }
  const float step = s * dt + 0.5f * dt * (dt * s);
  at.x += std::cos(heading) * step;
  at.y += std::sin(heading) * step;
  if (mMoveMode == kMoveDrop) {
    // A drop ends by height, not by speed: it is clamped to the floor on the first update that
    // reaches or passes it.
    if (at.y <= mMoveTarget.y) {
      at.y = mMoveTarget.y;
      mMoving = false;
      s = 0.0f;
    }
  } else {
    // The other moves end where the speed runs out and are not snapped to the target. The brake
    // stays on, so coMain's further calls leave the boss in place until the next startMove.
    mMoving = s > 0.0f;
  }
  setControllerPosition(at);
  mMoveSpeed = s;
  mMoveHeading = heading;
}

// ---- action selection ----

int32_t cBsWork03::chooseAttack(bool first) {
  int32_t pick = kAttackPunch;
  if (!first) {
    int32_t count = 0;
    for (int32_t attack = 0; attack < 2; ++attack) count += (mUsedAttacks & (1u << attack)) == 0;
    // Both attacks are used before either comes again. With only bit 0 set the pick is 1, which
    // makes the mask 3; the next call finds none left, clears the mask and starts a new round.
    if (count == 0) {
      mUsedAttacks = 0;
      count = 2;
    }
    const int32_t k = static_cast<int32_t>(getRandom() % static_cast<uint32_t>(count));
    for (int32_t attack = 0; attack < 2; ++attack)
      if ((mUsedAttacks & (1u << attack)) == 0 && attack >= k) pick = attack;
  }
  mUsedAttacks |= static_cast<uint8_t>(1u << pick);
  return pick;
}

void cBsWork03::selectNextAction(bool force) {
  if (mCycleStep == 0) {
    const bool first = mLastAttack == kAttackNone;
    mLastAttack = chooseAttack(first);
    // The first cycle skips the floor building, because the entrance has already laid the punch
    // floors. It runs 2, 3, 4 and later cycles run 1, 2, 3, 4.
    mCycleStep = first ? 2 : 1;
  }
  // Forcing jumps to the shoot-down, after which the step wraps to 0 and the next call picks a new
  // attack.
  if (force) mCycleStep = 4;
  switch (mCycleStep) {
    case 1: startAction(&cBsWork03::coActionMapMake, "coActionMapMake"); break;
    case 2:
      if (mLastAttack == kAttackMissile) startAction(&cBsWork03::coActionMissile, "coActionMissile");
      else startAction(&cBsWork03::coActionPunch, "coActionPunch");
      break;
    case 3: startAction(&cBsWork03::coActionMapReset, "coActionMapReset"); break;
    default: startAction(&cBsWork03::coActionShootDown, "coActionShootDown"); break;
  }
  mCycleStep = static_cast<uint8_t>((mCycleStep + 1) % 5);
}

// ---- start, entrance and frame loop ----

bool cBsWork03::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isBossAlive(getBossId())) {
    // A boss already beaten stays in this call for good, hidden and without hits, since
    // coActionDeadAfter loops forever.
    QEL_CO_CALL_ARGS(coActionDeadAfter, new QelCoArgsNone);
    QEL_CO_RETURN();
  }
  startBattleTasks();
  {
    const QelVec3 at = mObjController.mPosition;
    mFloorY = at.y;
    uint8_t hit = 0;
    // If the query finds no ground, the creation height serves as the floor. Floor and home must
    // be set before the entrance, whose moves and floor layout depend on them.
    const float floor = queryMapPoint(*this, at, static_cast<uint32_t>(kFloorQuery), 0, &hit);
    if (hit) mFloorY = floor;
    mHomePos = QelVec3(at.x, mFloorY + kHomeHeight, at.z);
    QelVec3 centre;
    getCenterPos(centre);
    mLockOnPos = centre + kLockOnFallback;
    mFloorCtrl.setup(this, QelVec3(at.x, mFloorY, at.z), mVariant);
    mRoomDark.setup(this);
  }
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork03::coActionDeadAfter(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  setHitEnable(false);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork03::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setBossEventCode(getBossId());
  // Keeps coPostProc from replacing the entrance palettes, should it be running; coMain switches
  // the tint on again.
  mTintEnabled = false;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  mRoomDark.setDark(true);
  mSeq.play(track(kTrackStay));
  startPalette("Turn_dark");
  while (paletteRunning()) QEL_CO_YIELD();
  startPalette("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  oneShot(kRiseSound);
  playRow(kTrackEyeLight);
  startMove(kMoveBelow);
  QEL_CO_YIELD();
  startMove(kMoveRise);
  while (mMoving) {
    updateMove();
    QEL_CO_YIELD();
  }
  // The rise may stop short of home, so a second move covers what is left.
  startMove(kMoveHome);
  while (mMoving) {
    updateMove();
    QEL_CO_YIELD();
  }
  oneShot(kAppearSound1);
  mSeq.play(track(kTrackAppear));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(8.0f));
  oneShot(kAppearSound2);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mFloorCtrl.make(cBsWork03MapFloorCtrl::kLayoutPunch);
  oneShot(kLightSound);
  mRoomDark.setDark(false);
  mSeq.play(track(kTrackStay));
  startPalette("Turn_light_start");
  while (paletteRunning()) QEL_CO_YIELD();
  startPalette("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mTintEnabled = true;
  startCoroutine(&cBsWork03::coPostProc, new QelCoArgsNone, kPostProcPriority);
  startCoroutine(&cBsWork03::coLoopSeArmShotSignCtrl, new QelCoArgsNone, kSoundLoopPriority);
  setHitEnable(true);
  startAction(&cBsWork03::coActionStay, "coActionStay", new QelCoArgscoActionStay(0.0f));
  mBarrierTimer = 0.0f;
  mStunCount = 0;
  for (;;) {
    // A barrier can vanish, be killed or be broken, and all three end the same way: the boss can
    // be hit and targeted again, and the pause before the next barrier begins.
    if (mBarrierUp && (!mBarrier || mBarrier->isKill() || mBarrier->isBroken())) {
      mBarrier = nullptr;
      mBarrierUp = false;
      mStatusFlags &= ~kStatusUntargetable;
      mBarrierTimer = kBarrierDownFrames;
    }
    if (!isHpEmpty()) {
      if (!mBarrierUp) {
        // Only during these actions does a new barrier go up, so a stunned boss stays open even
        // after the timer has run out. The timer itself counts down in any action.
        static const uint32_t kRaising[5] = {hashName("coActionStay"), hashName("coActionMapReset"),
                                             hashName("coActionShootDown"), hashName("coActionMissile"),
                                             hashName("coActionPunch")};
        if (mBarrierTimer > 0.0f) {
          mBarrierTimer -= getDeltaTime();
        } else if (std::find(std::begin(kRaising), std::end(kRaising), mActionHash) != std::end(kRaising)) {
          raiseBarrier();
        }
      }
      if ((mActionHash == hashName("coActionMissile") || mActionHash == hashName("coActionPunch")) && mDamaged) {
        // One stun is due for each full kStunDamage lost. At three times that amount the quotient
        // is 3, so a count of 2 allows one more. A hit that crosses two steps leaves the second
        // stun for a later pass in one of these two attacks.
        if ((getHpMax() - getHp()) / kStunDamage > mStunCount) {
          startAction(&cBsWork03::coActionStun, "coActionStun");
          ++mStunCount;
        }
      }
    }
    updateMove();
    pruneMissiles();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork03::coPostProc(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool lastBarrier = false; bool applied = false;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mTintEnabled) {
      // The palette is set only when the barrier state changes or the tint has just come back.
      // Turning the tint off clears applied, so the right palette returns even if the barrier did
      // not change meanwhile.
      if (mBarrierUp != L.lastBarrier || !L.applied) {
        startPalette(mBarrierUp ? "Barrier" : "Wait");
        mPalette = nullptr;
        L.lastBarrier = mBarrierUp;
        L.applied = true;
      }
    } else {
      L.applied = false;
    }
    {
      QelVec3 at;
      // Without the node the lock-on point is 48 above the centre. Its depth is set to 0 either
      // way.
      if (!mSeq.getNodePos(hashName("LockOnPos"), &at)) {
        getCenterPos(at);
        at = at + kLockOnFallback;
      }
      at.z = 0.0f;
      mLockOnPos = at;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork03::coLoopSeArmShotSignCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  for (;;) {
    while (getCurrentTrack() != track(kTrackPunchStandby)) QEL_CO_YIELD();
    L.sound.setup(this, kStandbySound, kSoundGroup);
    L.sound.play();
    while (getCurrentTrack() == track(kTrackPunchStandby)) QEL_CO_YIELD();
    L.sound.stop(0.0f);
  }
  QEL_CO_END();
}

bool cBsWork03::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  releaseMissiles();
  // Also stops the sub-action and clears the floors, so neither outlasts the fight while the death
  // sequence plays.
  resetArms(true);
  playRow(mDown != 0 ? kTrackDeadDown : kTrackDead);
  QEL_CO_CALL_ARGS(coActionDieDef, new QelCoArgscoActionDieDef);
  QEL_CO_END();
}
