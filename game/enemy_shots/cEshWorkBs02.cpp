/*
 * Runs the shots of boss 02, with the first create argument choosing rock, bomb, flame, spike or
 * rail gun. create links the shot to its master and joins it to the task group; coMain then starts
 * the matching action and stays behind as a watch that kills the shot once the master is gone. The
 * actions drive the shot with velocity tweens and sprite tracks. A bomb makes a blast and two
 * flames, and each flame may start the next one outward, which carries the fire along the floor
 * until the arena's edge stops it.
 */
#include "game/enemy_shots/cEshWorkBs02.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWork00.h"

QEL_DEFINE_DTI(cEshWorkBs02, cEshWork)

namespace {

// Together these make up the vertical contact bits of cEshWork00: 0x44 | 0x88 is 0xcc.
constexpr uint32_t kFloorContact = 0x44u, kCeilingContact = 0x88u;
constexpr float kForever = QelObjController::kForever;
// The sprite's animation picks the entry: 1 or 2 damage.
constexpr HitAttackData kShotAttacks[2] = {{0, 0, 1.0f, 1, 0, 0}, {0, 0, 2.0f, 1, 0, 0}};
constexpr uint32_t kShotDefence[1] = {0};
// The box has no size, but because the setting itself is not null, the shell's setup does not
// substitute the standard 8 by 8 box.
constexpr cEshHitSetting kBlastHit = {{0, 0, 0, 0}, 0, kShotAttacks, 2, kShotDefence, 1};

}  // namespace

cEshWorkBs02::cEshWorkBs02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  // A starting track for every kind; the actions switch to their own tracks.
  mSeq.play(hashName("Toge_in"));
  mHitParams->mAttackData = kShotAttacks;
  mHitParams->mAttackDataCount = 2;
  mHitParams->mDefenceKinds = kShotDefence;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(0, 0, 8, 8, static_cast<int32_t>(kBoxAttribute));
  setHitEnable(true);
  setWorkDef(kWorkDef);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  setTerrainMode(QelAdjustControl::kFly);
}

cEshWorkBs02::~cEshWorkBs02() {
  mMasterLink.linkToMaster(nullptr);
  mSeq.end();
}

cEshWorkBs02* cEshWorkBs02::create(cWork* master, int32_t kind, const QelVec3& position, const QelVec3& target,
                                   int32_t userWord) {
  // Tested before anything is allocated, so a refused spawn leaves nothing to clean up. Callers
  // must expect null.
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  // The kind is stored from a byte.
  cEshWorkBs02* shot = new cEshWorkBs02(static_cast<uint8_t>(kind), 0, 0, 0, userWord);
  // The link has to be in place before coMain first runs, because a shot without a living master
  // is killed there.
  shot->mMasterLink.linkToMaster(master);
  shot->mTargetPos = target;
  shot->setPosition(position.x, position.y, position.z);
  shot->attachToLayer(kTaskGroup, nullptr);
  return shot;
}

// A master that still exists but is already marked as killed counts as gone.
bool cEshWorkBs02::isMasterAlive() const {
  const cWork* master = mMasterLink.master();
  return master != nullptr && !master->isKill();
}

bool cEshWorkBs02::getArena(float& left, float& right) const {
  const cWork* master = mMasterLink.master();
  if (master == nullptr) return false;
  // The index is the master's first create argument, not the shot's. On a false answer left and
  // right are untouched, so callers must check the result before using them.
  const int32_t index = master->mCreateArgs[0];
  if (index < 0 || index > 1) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "boss 02 shot: the boss's arena index %d names no arena; the shot ends\n", index);
    }
    return false;
  }
  left = cEmWorkBs02::kArenas[index].lower;
  right = cEmWorkBs02::kArenas[index].upper;
  return true;
}

bool cEshWorkBs02::hasLanded() { return isGrounded() || (mAdjustControl->mResult.flags & kFloorContact) != 0; }

void cEshWorkBs02::playShotSound(uint32_t label) {
  SoundSPtr sound;
  cWork::playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEshWorkBs02::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cEshWorkBs02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (mCreateArgs[0]) {
    case kRockReady: changeAction(&cEshWorkBs02::coActionRockReady, "coActionRockReady"); break;
    case kRockLeft:
    case kRockRight: changeAction(&cEshWorkBs02::coActionRock, "coActionRock"); break;
    case kBomb: changeAction(&cEshWorkBs02::coActionBomb, "coActionBomb"); break;
    case kFlameLeft:
    case kFlameRight: changeAction(&cEshWorkBs02::coActionBombFire, "coActionBombFire"); break;
    case kSpikeLeft:
    case kSpikeRight: changeAction(&cEshWorkBs02::coActionSpike, "coActionSpike"); break;
    case kRailGun: changeAction(&cEshWorkBs02::coActionRailGun, "coActionRailGun"); break;
    // An unknown kind starts no action and simply remains until its master goes.
    default: break;
  }
  while (isMasterAlive()) QEL_CO_YIELD();
  // Ends the shot with its master, whatever step its action has reached.
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coActionRockReady(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The rising rock cannot hit anything and is removed at the ceiling. It spawns nothing itself:
  // the falling rocks are separate shots of the kinds kRockLeft and kRockRight.
  setHitEnable(false);
  mSeq.get()->setLayer(kBackLayer);
  mSeq.play(hashName("Shell_Stone1"));
  setTweenVelocity(QelObjController::kPosY, kRockUpSpeed, kForever);
  while ((mAdjustControl->mResult.flags & kCeilingContact) == 0) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coActionRock(QEL_CO_PARAMS) {
  // The edges are read once and used after yields, so they live in the coroutine's kept locals
  // instead of on the stack.
  QEL_CO_LOCALS(float left = 0.0f; float right = 0.0f;);
  QEL_CO_BEGIN();
  if (!getArena(L.left, L.right)) {
    setKill(true);
    QEL_CO_RETURN();
  }
  mSeq.play(hashName("Shell_Stone1"));
  setTweenVelocity(QelObjController::kPosX, mCreateArgs[0] == kRockLeft ? -kRockRollSpeed : kRockRollSpeed, kForever);
  // The first drop has a constant speed; gravity comes in with the first bounce.
  setTweenVelocity(QelObjController::kPosY, kRockFallSpeed, kForever);
  for (;;) {
    if (hasLanded()) {
      const float x = mObjController.mPosition.x;
      // The edges are tested only on landing, so a rock may cross one in the air and is removed
      // when it next comes down.
      if (x - kRockHalfWidth < L.left || x + kRockHalfWidth > L.right) break;
      // Turns the last vertical move around and scales it. If the factor were 0.5 and the least
      // bounce 2, a move of -6 would rise at 3, while -2 would give 1 and be raised to 2. A move
      // of zero also yields the positive least bounce, so the rock never comes to rest.
      float v = -kBounceKeep * mObjController.mMoveDelta.y;
      if (std::fabs(v) < kLeastBounce) v = v < 0.0f ? -kLeastBounce : kLeastBounce;
      setTweenVelocityAccel(QelObjController::kPosY, v, kGravity, kForever);
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coActionBomb(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainHitBox(0, 0, 8, 8, static_cast<int32_t>(kBoxAttribute));
  mSeq.get()->setLayer(kBackLayer);
  mSeq.play(hashName("Shell_Bomb1"));
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kGravity, kForever);
  while (!hasLanded()) QEL_CO_YIELD();
  // Replaces the endless falling tween with one of no speed and no acceleration; otherwise gravity
  // would go on pulling at the landed bomb.
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, 0.0f, kForever);
  playShotSound(kBombLandSound);
  mSeq.play(hashName("Shell_Bomb2"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBombSwell));
  mSeq.play(hashName("Shell_Bomb3"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBombFuse));
  {
    const QelVec3 at = mObjController.mPosition;
    cEshWork00::cCreateInfo info;
    cEshWork00::setDefaultParam(info);
    info.mOwner = mMasterLink.master();
    info.mPos = QelVec3(at.x, at.y + kBlastRise, at.z);
    info.mBaseValue = static_cast<int32_t>(getContextWord());
    info.mTimeLimit = kBlastLife;
    info.mSpeed = 0.0f;
    info.mAngle = 0.0f;
    info.mFileName = "Battle.osb";
    info.mSeqHash = hashName("Bomb_LL");
    info.mEndFileName = nullptr;
    // Without an end track the blast is killed as soon as its flight ends, for example when
    // kBlastLife runs out, and the loop below waits for exactly that.
    info.mEndSeqHash = cEshWork00::kNoEndSeq;
    info.mLayer = 22;
    info.mHitSetting = &kBlastHit;
    mBlast = cEshWork00::create(info);
    const QelVec3 none;
    // These first two flames are placed without an arena test; the flames that follow them are
    // checked in coSubBootBombFire.
    create(mMasterLink.master(), kFlameLeft, QelVec3(at.x - kFlameStep, at.y, at.z), none,
           static_cast<int32_t>(getContextWord()));
    create(mMasterLink.master(), kFlameRight, QelVec3(at.x + kFlameStep, at.y, at.z), none,
           static_cast<int32_t>(getContextWord()));
  }
  for (;;) {
    {
      const cWork* blast = mBlast.get();
      // The blast may already be destroyed or only marked as killed; either one releases the bomb.
      if (blast == nullptr || blast->isKill()) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coActionBombFire(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr spread;);
  QEL_CO_BEGIN();
  // This block tells the flame when its spread task is done. The flame waits for that before it
  // kills itself, since going earlier could cut the chain before the next flame exists.
  L.spread = new QelTask::QelCoArgs;
  startCoroutine(&cEshWorkBs02::coSubBootBombFire, L.spread.get(), kActionPriority);
  playShotSound(kFlameSound);
  mSeq.play(hashName("Ef_flame_in"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFlameBurn));
  mSeq.play(hashName("Ef_flame_out"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  while (!L.spread->isEnd()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coSubBootBombFire(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Runs beside the burning flame, so the next one appears after kFlameSpread and need not wait
  // for this one to go out.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFlameSpread));
  if (isMasterAlive()) {
    float left = 0.0f, right = 0.0f;
    const QelVec3 at = mObjController.mPosition;
    // The next flame would stand inside the arena by more than its step.
    if (getArena(left, right) && at.x - kFlameStep > left && at.x + kFlameStep < right) {
      // The kind is passed on, so a chain keeps its direction. Supposing an arena from 0 to 320
      // and a step of 16, a leftward flame at 32 makes one at 16, and that one makes none, because
      // 16 - 16 is not greater than 0.
      const bool leftward = mCreateArgs[0] == kFlameLeft;
      create(mMasterLink.master(), mCreateArgs[0], QelVec3(at.x + (leftward ? -kFlameStep : kFlameStep), at.y, at.z),
             QelVec3(), static_cast<int32_t>(getContextWord()));
    }
  }
  QEL_CO_END();
}

bool cEshWorkBs02::coActionSpike(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The follower runs beside the tracks below, keeping the spike on the boss's leg while it comes
  // out, holds and goes in.
  startCoroutine(&cEshWorkBs02::coSubSpikeSetPos, nullptr, kActionPriority);
  playShotSound(kSpikeOutSound);
  mSeq.play(hashName("Toge_in"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSpikeHold));
  playShotSound(kSpikeInSound);
  mSeq.play(hashName("Toge_out"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs02::coSubSpikeSetPos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The foothold is read anew on each pass. If the master is dying or is not boss 02, the spike
    // keeps its last position.
    if (isMasterAlive()) {
      if (cEshBs02Boss* boss = cEshBs02Boss::cast(mMasterLink.master())) {
        const int32_t part = mCreateArgs[0] == kSpikeLeft ? cEshBs02Boss::kLegL2 : cEshBs02Boss::kLegR2;
        setControllerPosition(boss->getFootholdPos(part));
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkBs02::coActionRailGun(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The aim is taken once, from the stored target point, so the bolt does not turn after a
    // target that moves later.
    const QelVec3 d = mTargetPos - mObjController.mPosition;
    // The bolt's sprite points along its own +y.
    float angle = std::atan2(d.y, d.x);
    // Brings the angle into 0 to 2 pi before the quarter turn is taken off. A target straight
    // above gives 90 - 90 = 0 degrees, one straight below 270 - 90 = 180.
    if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
    mObjController.mRotation.z = angle - std::numbers::pi_v<float> / 2.0f;
  }
  mSeq.play(hashName("Ef_Thunder"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
