/*
 * Drives a support unit through a boss fight: it rolls in under the camera, helps according to the
 * boss's state and rolls off when there is nothing to do. coMain finds the boss, starts three
 * standing helpers and hands over to the actions, which replace one another: appear, wait, a
 * support action, wait again, or disappear and then appear. The actions share the boss pointer,
 * the body sequence and the horizontal tween velocity, which also tells the helpers whether the
 * unit is moving. Shots go through fireShell, and the second class is a pillar planted on or
 * beside the boss that ends itself.
 */
#include "game/gimmicks/cGmkWork06.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/effects/cEffWork00.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshWorkGmk06.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cGmkWork06, cGmkWork)
QEL_DEFINE_DTI(cGmkWork06Bamboo, cGmkWork)

namespace {

constexpr uint32_t kHelperPriority = 512;
constexpr uint32_t kActionKey = cActWork::kActionPriority;
// The view's half width, and how far outside its left edge the unit starts.
constexpr float kViewHalfWidth = 208.0f, kEntryMargin = 80.0f, kExitMargin = 128.0f;
// Within this of the target the drift back under the camera does nothing.
constexpr float kDriftSlack = 16.0f;
// Driving tracks by screen third, and the speed that counts as fast.
constexpr float kThird = 96.0f, kFastSpeed = 4.0f;
constexpr float kNearScreen = 256.0f;
constexpr float kBobFrames = 7.0f, kBobDrop = -2.0f, kSmokeRise = 2.0f;
constexpr float kSignFrames = 60.0f, kShotGap = 8.0f, kBurst = 30.0f;
constexpr float kBambooHold = 180.0f, kBambooGap = 10.0f;
constexpr float kRockSignFrames = 30.0f, kRockScanGap = 10.0f, kRockLead = 30.0f, kRockShellDelay = 10.0f;
constexpr float kMuzzleFrames = 4.0f;
constexpr float kBackWait = 60.0f, kDisappearRest = 60.0f;
// The muzzle, relative to the unit.
constexpr float kMuzzleX = -18.0f, kMuzzleY = 80.0f;
// The boss-fight stage whose boss the finish attack bombards.
constexpr int32_t kLastFightStage = 5;

// Pillar kind and side, in the order the pillars are planted.
struct BambooRow {
  int32_t kind, side;
};
// Rows are planted from first to last by coSubBaombooBoot, whose loop bound of 5 has to match this
// length.
constexpr BambooRow kBambooTable[5] = {{0, 0}, {0, 1}, {1, 0}, {2, 1}, {3, 0}};

// The shell mode that follows a pillar of the kind and side.
int32_t bambooShellMode(const BambooRow& row) {
  switch (row.kind) {
    case cGmkWork06Bamboo::kGround: return cEshWorkGmk06::kFixed;
    case cGmkWork06Bamboo::kRightLeg:
    // For either leg kind the side alone picks the mode.
    case cGmkWork06Bamboo::kLeftLeg: return row.side == 0 ? cEshWorkGmk06::kRightLeg : cEshWorkGmk06::kLeftLeg;
    default: return cEshWorkGmk06::kBody;
  }
}

// Puffs of exhaust by the body's track: two offsets each.
struct SmokeOffsets {
  QelVec3 first, second;
};
SmokeOffsets smokeOffsets(uint32_t track) {
  if (track == hashName("Move1")) return {QelVec3(-27, 61, 0), QelVec3(-7, 60, 0)};
  if (track == hashName("Move2")) return {QelVec3(-4, 64, 0), QelVec3(15, 63, 0)};
  // Also the answer for tracks other than the driving ones, and for hash 0, which coBootSmoke
  // passes when there is no body sequence.
  return {QelVec3(11, 62, 0), QelVec3(31, 60, 0)};
}

const char* driveTrack(float fromCamera) {
  if (fromCamera <= -kThird) return "Move1";
  if (fromCamera >= kThird) return "Move3";
  return "Move2";
}

// The sound handle is dropped on return, so this suits only sounds that nobody has to stop later.
void playOnce(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Zero counts as positive, so a drive direction is never 0 and the products with velocity in the
// drive loops keep their meaning.
float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// ---- The unit ----

cGmkWork06::cGmkWork06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mStatusFlags |= kStatusWord;
  mSeqBody.load(kPackage, this, kBodyLayer);
  mSeqBody.play(hashName("Wait_00"));
  // Hidden from the start; coActionAppear shows the unit once there is something to support.
  setBodyVisible(false);
  mIdleSound = new cWorkSoundControl;
  mIdleSound->setup(this, kIdleSound, kSoundGroup);
  mDriveSound = new cWorkSoundControl;
  mDriveSound->setup(this, kDriveSound, kSoundGroup);
}

cGmkWork06::~cGmkWork06() {
  // The unit can be killed in the middle of a drive, before a coroutine has reached its own stop
  // call.
  if (mIdleSound) mIdleSound->stop(0.0f);
  if (mDriveSound) mDriveSound->stop(0.0f);
}

QelWorkBase* cGmkWork06::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork06* work = new cGmkWork06(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

cBsWork02* cGmkWork06::boss() const { return mBoss.get(); }

// Unlike boss(), this gives null for a boss that is already marked killed.
cWork* cGmkWork06::getBossWork() {
  cBsWork02* b = boss();
  return b != nullptr && !b->isKill() ? b : nullptr;
}

void cGmkWork06::playBody(const char* track) { mSeqBody.play(hashName(track)); }

bool cGmkWork06::bodyPlayedOut() const { return mSeqBody.hasPlayedOut(); }

void cGmkWork06::setBodyVisible(bool on) {
  if (QelObjSeq* seq = mSeqBody.get()) seq->mParams.mVisible = on ? 1 : 0;
}

bool cGmkWork06::isBodyVisible() const {
  const QelObjSeq* seq = mSeqBody.get();
  return seq != nullptr && seq->mParams.mVisible != 0;
}

float cGmkWork06::cameraX() const {
  QelVec3 camera;
  getCameraPos(camera);
  return camera.x;
}

// While this holds, drives become plain position jumps and several waits for body tracks are
// skipped, so the support is not held up by animation out of view. Without a scene context the
// unit counts as on screen.
bool cGmkWork06::isOffScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return scenes != nullptr && scenes->getOffScreenY(mObjController.mPosition) > kOffScreenRise;
}

bool cGmkWork06::findBoss() {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return false;
  std::vector<QelWorkBase*> bosses;
  group->collectBsWorks(bosses);
  for (QelWorkBase* work : bosses) {
    cActWork* actor = cActWork::dtiCast(work);
    // Type and work number are both compared, so other bosses in the group are passed over; the
    // first match is kept.
    if (actor == nullptr || actor->getType() != kWorkKindBoss || actor->mWorkDef != cBsWork02::kWorkDef) continue;
    mBoss = cBsWork02::dtiCast(actor);
    return true;
  }
  return false;
}

// More than a query: finding the boss killed also marks this unit killed, and chooseSupport
// reaches that through here as well.
bool cGmkWork06::isBossActive() {
  cBsWork02* b = boss();
  if (b == nullptr) return false;
  if (b->isKill()) {
    setKill(true);
    return false;
  }
  return b->mActionState != cBsWork02::kStateNone && b->mActionState != cBsWork02::kStateDead;
}

// The order of the tests is the priority. With the finish attack available it wins even while the
// boss's door is open, and a dying boss gets no support at all. Pillars come last, when no state
// of the boss asks for something else. isBossActive has to come first, since it proves boss()
// non-null for the lines after it.
int32_t cGmkWork06::chooseSupport() {
  if (!isBossActive()) return kNone;
  const uint32_t state = boss()->mActionState;
  if (state == cBsWork02::kStateDying) return kNone;
  if (canFinishAttack()) return kFinishAttack;
  if (state == cBsWork02::kStateDoorOpen) return kDoorOpen;
  if (state == cBsWork02::kStateRockShell) return kRockIntercept;
  if (canBootBamboo()) return kBambooBoot;
  return kNone;
}

bool cGmkWork06::canFinishAttack() {
  cBsWork02* b = boss();
  const cHitControlChara* hits = b != nullptr ? b->charaHitControl() : nullptr;
  if (hits == nullptr || hits->mHp == 0) return false;
  cGameManager* game = getGameManager();
  return game != nullptr && game->mWarp && game->mWarp->mBossCursor == kLastFightStage;
}

bool cGmkWork06::canBootBamboo() {
  cBsWork02* b = boss();
  if (b == nullptr) return false;
  QelVec3 player;
  getTargetPlayerPos(player, false);
  // The limit is tested once before a salvo, and a count equal to kBambooMax still passes. A salvo
  // then plants up to five more, so the number standing can go above the limit.
  return std::fabs(b->mObjController.mPosition.x - player.x) <= kBambooReach && countBamboo() <= kBambooMax;
}

uint8_t cGmkWork06::countBamboo() {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks);
  if (group == nullptr) return 0;
  std::vector<cGmkWork*> gimmicks;
  group->getGmkWorkList(gimmicks);
  uint8_t n = 0;
  for (cGmkWork* g : gimmicks)
    if (g->getType() == kWorkKindGimmick && g->mWorkDef == cGmkWork06Bamboo::kWorkDef) ++n;
  return n;
}

void cGmkWork06::startSupportAction() {
  // The choice is made afresh at this moment, not carried over from the action before; kNone sends
  // the unit off the screen.
  switch (chooseSupport()) {
    case kFinishAttack:
      changeAction(&cGmkWork06::coActionSupportFinishAttack, "coActionSupportFinishAttack");
      break;
    case kBambooBoot: changeAction(&cGmkWork06::coActionSupportBambooBoot, "coActionSupportBambooBoot"); break;
    case kRockIntercept:
      changeAction(&cGmkWork06::coActionSupportRockIntercept, "coActionSupportRockIntercept");
      break;
    case kDoorOpen: changeAction(&cGmkWork06::coActionSupportDoorOpen, "coActionSupportDoorOpen"); break;
    default: changeAction(&cGmkWork06::coActionDisAppear, "coActionDisAppear"); break;
  }
}

void cGmkWork06::startWaitAction(float frames) {
  changeAction(&cGmkWork06::coActionWait, "coActionWait", new QelCoArgscoActionWait(frames));
}

void cGmkWork06::spawnDashSmoke(bool mirrored) {
  playOnce(*this, kDustSound);
  cEffWork00::cCreateInfo info;
  info.mFile = kPackage;
  info.mTrack = hashName("DashSmoke");
  info.mDrawLayer = kBodyLayer;
  info.mPosition = mObjController.mPosition;
  info.mContext = static_cast<int32_t>(getContextWord());
  // The smoke is flipped for a drive to the right, as accelerate passes v > 0 here.
  if (cEffWork00* dust = cEffWork00::create(info); dust != nullptr && mirrored) dust->setScale(QelVec3(-1, 1, 1));
}

// Meant to be called once a frame. The velocity is set with no end time, so it holds until the
// next call, brake or stopDrive. travel gathers speed per call and releases dust at kDustTravel;
// the callers start it at that value, so the first moving step already throws up dust.
void cGmkWork06::accelerate(float direction, float& travel) {
  const float v = std::clamp(getTweenVelocity(0) + kAccel * direction * getDeltaTime(), -kTopSpeed, kTopSpeed);
  setTweenVelocity(0, v, QelObjController::kForever);
  travel += std::fabs(v);
  if (travel >= kDustTravel) {
    spawnDashSmoke(v > 0.0f);
    travel = 0.0f;
  }
}

// Nothing clamps the result at zero, so the last step may cross it. The callers loop until the
// velocity no longer points along direction and then call stopDrive to clear the rest.
void cGmkWork06::brake(float direction) {
  setTweenVelocity(0, getTweenVelocity(0) - kAccel * direction * getDeltaTime(), QelObjController::kForever);
}

void cGmkWork06::stopDrive() { mObjController.stopMoveTweens(); }

// Depends only on the height difference. fireAtHead uses it for the marker's life and fireShell
// for the shell, so marker and shell run for the same time.
float cGmkWork06::getShellFlightFrames(float targetY) {
  return cEshWorkGmk06::flightTimeFor(targetY - mObjController.mPosition.y);
}

cEshWorkGmk06* cGmkWork06::fireShell(const QelVec3& target, int32_t mode) {
  playOnce(*this, kShellSound);
  const QelVec3 muzzle = mObjController.mPosition + QelVec3(kMuzzleX, kMuzzleY, 0.0f);
  startCoroutine(&cGmkWork06::coMuzzleFlush, nullptr, kHelperPriority);
  cEshWorkGmk06* shell =
      cEshWorkGmk06::create(this, mode, muzzle, target, static_cast<int32_t>(getContextWord()));
  // Creation can fail; the flash and sound have started by then, and callers must accept null.
  if (shell != nullptr) shell->mFlightTime = getShellFlightFrames(target.y);
  return shell;
}

void cGmkWork06::fireAtHead(bool sound) {
  cBsWork02* b = boss();
  if (b == nullptr) return;
  // The head is sampled once. The marker gets no work to follow and the shell flies in fixed mode,
  // so both keep to this point even if the boss moves on.
  const QelVec3 head = b->getHeadPos();
  QelCoArgscoBootLockOn* lock = new QelCoArgscoBootLockOn;
  lock->target = head;
  lock->life = getShellFlightFrames(head.y);
  lock->sound = sound ? 1 : 0;
  startCoroutine(&cGmkWork06::coBootLockOn, lock, kHelperPriority);
  fireShell(head, cEshWorkGmk06::kFixed);
}

bool cGmkWork06::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!findBoss()) QEL_CO_YIELD();
  while (!isBossActive()) QEL_CO_YIELD();
  // These helpers are started once for the whole life of the unit, before the first action, and
  // run beside whatever action is current.
  startCoroutine(&cGmkWork06::coOverlapPl, nullptr, kHelperPriority);
  startCoroutine(&cGmkWork06::coIdling, nullptr, kHelperPriority);
  startCoroutine(&cGmkWork06::coNearCameraMove, nullptr, kHelperPriority);
  changeAction(&cGmkWork06::coActionAppear, "coActionAppear");
  for (;;) {
    // The boss can vanish as well as be killed, so both are tested each frame, and either one
    // takes the unit with it.
    if (boss() == nullptr || boss()->isKill()) {
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork06::coActionAppear(QEL_CO_PARAMS) {
  // Values needed after a yield live in L. Ordinary locals sit in braces without a yield inside,
  // since they do not last from one resume to the next; keep that split when adding steps.
  QEL_CO_LOCALS(QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN();
  setBodyVisible(false);
  while (chooseSupport() == kNone) QEL_CO_YIELD();
  setBodyVisible(true);
  // The argument object doubles as an end flag: the sub-coroutine gets it, and isEnd() turns true
  // when that has finished. L.sub holds it for as long as it is polled.
  L.sub = new QelCoArgs;
  startCoroutine(&cGmkWork06::coSubAppear, L.sub.get(), kActionKey);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  startWaitAction(0.0f);
  QEL_CO_END();
}

bool cGmkWork06::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  playBody("Wait_00");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  // Drifting back comes after the rest and before the choice, so a support action starts from near
  // the stop position even if the camera moved meanwhile.
  L.sub = new QelCoArgs;
  startCoroutine(&cGmkWork06::coSubDriftToScreenRightMove, L.sub.get(), kActionKey);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  startSupportAction();
  QEL_CO_END();
}

bool cGmkWork06::coActionDisAppear(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN();
  L.sub = new QelCoArgs;
  startCoroutine(&cGmkWork06::coSubDisAppear, L.sub.get(), kActionKey);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  // Hidden only after the drive off the right side, so the unit does not blink out in view. It
  // stays away for at least 60 frames, then until support is wanted again.
  setBodyVisible(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDisappearRest));
  while (chooseSupport() == kNone) QEL_CO_YIELD();
  changeAction(&cGmkWork06::coActionAppear, "coActionAppear");
  QEL_CO_END();
}

bool cGmkWork06::coSubAppear(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float direction = 1.0f; float travel = kDustTravel; QelCoArgs::SPtr seq;);
  QEL_CO_BEGIN();
  {
    QelVec3 p = mObjController.mPosition;
    // With the camera at x 1000 the unit starts at 1000 - 208 - 80 = 712, outside the left edge of
    // the view.
    p.x = cameraX() - kViewHalfWidth - kEntryMargin;
    setControllerPosition(p);
  }
  L.seq = new QelCoArgs;
  if (isOffScreen()) {
    stopDrive();
    QelVec3 p = mObjController.mPosition;
    p.x = cameraX() + kStopOffset;
    setControllerPosition(p);
  } else {
    L.direction = sign(cameraX() + kStopOffset - mObjController.mPosition.x);
    startCoroutine(&cGmkWork06::coSubAppearSeq, L.seq.get(), kActionKey);
    // Runs until the velocity points the right way, which also covers a leftover velocity in the
    // other direction.
    while (getTweenVelocity(0) * L.direction <= 0.0f) {
      accelerate(L.direction, L.travel);
      QEL_CO_YIELD();
    }
    for (;;) {
      {
        const float s = std::fabs(getTweenVelocity(0));
        const float remaining = std::fabs(cameraX() + kStopOffset - mObjController.mPosition.x);
        // The left side is the distance covered while braking, the sum of the falling speeds. At
        // speed 4 and an acceleration of 1 it is 4 * 3 * 0.5 = 6, that is 3 + 2 + 1 + 0. Speeding
        // up goes on while that is less than the way left, so braking starts just in time to end
        // near the stop position.
        if (!((s / kAccel) * (s - kAccel) * 0.5f < remaining)) break;
        accelerate(L.direction, L.travel);
      }
      QEL_CO_YIELD();
    }
    while (getTweenVelocity(0) * L.direction > 0.0f) {
      brake(L.direction);
      QEL_CO_YIELD();
    }
    // Clearing the velocity is also what lets coSubAppearSeq leave its loop, so this must come
    // before the wait for its end.
    stopDrive();
    while (!L.seq->isEnd()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork06::coSubDriftToScreenRightMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float direction = 1.0f; float travel = kDustTravel;);
  QEL_CO_BEGIN();
  {
    const float d = cameraX() + kStopOffset - mObjController.mPosition.x;
    // The slack keeps the unit from starting a new drive for each small camera movement.
    if (std::fabs(d) <= kDriftSlack) QEL_CO_RETURN();
    L.direction = sign(d);
  }
  if (isOffScreen()) {
    stopDrive();
    QelVec3 p = mObjController.mPosition;
    p.x = cameraX() + kStopOffset;
    setControllerPosition(p);
    QEL_CO_RETURN();
  }
  // Passed no end flag, unlike in coSubAppear, so the drift does not wait for the stopping track.
  startCoroutine(&cGmkWork06::coSubAppearSeq, nullptr, kActionKey);
  while (getTweenVelocity(0) * L.direction <= 0.0f) {
    accelerate(L.direction, L.travel);
    QEL_CO_YIELD();
  }
  for (;;) {
    {
      const float s = std::fabs(getTweenVelocity(0));
      const float d = cameraX() + kStopOffset - mObjController.mPosition.x;
      // The camera may carry the target past the unit during the drive. The sign then flips and
      // braking begins, where the distance alone could keep it accelerating away.
      if (sign(d) != L.direction || !((s / kAccel) * (s - kAccel) * 0.5f < std::fabs(d))) break;
      accelerate(L.direction, L.travel);
    }
    QEL_CO_YIELD();
  }
  while (getTweenVelocity(0) * L.direction > 0.0f) {
    brake(L.direction);
    QEL_CO_YIELD();
  }
  stopDrive();
  QEL_CO_END();
}

bool cGmkWork06::coSubDisAppear(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float travel = kDustTravel;);
  QEL_CO_BEGIN();
  if (isOffScreen()) {
    stopDrive();
    float view[4];
    getCameraViewRect(view);
    QelVec3 p = mObjController.mPosition;
    // The same place the driven exit aims for: with the view's right edge at 416 the unit is put
    // at 544.
    p.x = view[2] + kExitMargin;
    setControllerPosition(p);
    QEL_CO_RETURN();
  }
  for (;;) {
    {
      float view[4];
      getCameraViewRect(view);
      // There is no braking on the way out; the unit is stopped only once it is past the margin
      // and out of sight.
      if (view[2] + kExitMargin < mObjController.mPosition.x) break;
      mDriveSound->play();
      accelerate(1.0f, L.travel);
    }
    QEL_CO_YIELD();
  }
  mDriveSound->stop(0.0f);
  stopDrive();
  QEL_CO_END();
}

bool cGmkWork06::coSubAppearSeq(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool facingRight = true; bool fast = false;);
  QEL_CO_BEGIN();
  playBody(driveTrack(mObjController.mPosition.x - cameraX()));
  mDriveSound->play();
  while (getTweenVelocity(0) != 0.0f) {
    {
      const float v = getTweenVelocity(0);
      // Both flags latch for the whole drive: one step to the left selects Stop_Left, and one step
      // at speed 4 or more earns the stopping track.
      if (v < 0.0f) L.facingRight = false;
      if (std::fabs(v) >= kFastSpeed) L.fast = true;
      const uint32_t track = hashName(driveTrack(mObjController.mPosition.x - cameraX()));
      // The track is played only when the screen third changes; playing it every frame would keep
      // starting it over.
      if (QelObjSeq* seq = mSeqBody.get(); seq != nullptr && seq->trackHash() != track) mSeqBody.play(track);
      mDriveSound->play();
    }
    QEL_CO_YIELD();
  }
  mDriveSound->stop(0.0f);
  // A slow drive ends without brake sound or stopping track, and whoever waits on this coroutine
  // goes on at once.
  if (!L.fast) QEL_CO_RETURN();
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance();
      scenes != nullptr && scenes->getOffScreenDistance(mObjController.mPosition) <= kNearScreen)
    playOnce(*this, kBrakeSound);
  playBody(L.facingRight ? "Stop_Right" : "Stop_Left");
  if (QelObjSeq* seq = mSeqBody.get()) seq->resume();
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork06::coIdling(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      L.timer += getDeltaTime();
      QelVec3 offset;
      // The drop lasts one frame, as the offset starts fresh on each pass. With a delta of 1 the
      // body dips by 2 on every seventh frame, and a visible unit lets out smoke at the same beat.
      if (L.timer >= kBobFrames) {
        L.timer = 0.0f;
        offset.y = kBobDrop;
        if (isBodyVisible()) startCoroutine(&cGmkWork06::coBootSmoke, nullptr, kHelperPriority);
      }
      mSeqBody.setPos(offset);
      // The idle sound gives way to the drive sound: it plays only while the unit is visible and
      // standing still.
      if (isBodyVisible() && getTweenVelocity(0) == 0.0f) mIdleSound->play();
      else mIdleSound->stop(0.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork06::coBootSmoke(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq puffs[2]; QelVec3 start; QelVec3 offsets[2]; float rise = 0.0f;);
  QEL_CO_BEGIN();
  {
    L.start = mObjController.mPosition;
    const QelObjSeq* body = mSeqBody.get();
    const SmokeOffsets o = smokeOffsets(body != nullptr ? body->trackHash() : 0);
    L.offsets[0] = o.first;
    L.offsets[1] = o.second;
    for (int i = 0; i < 2; ++i) {
      L.puffs[i].load(kPackage, this, kBodyLayer);
      L.puffs[i].play(hashName("Smoke"));
      L.puffs[i].setPos(L.offsets[i]);
    }
  }
  for (;;) {
    QEL_CO_YIELD();
    // Both puffs start the same track together, so the first one speaks for the pair.
    if (L.puffs[0].hasPlayedOut()) break;
    // The puffs stay where the unit stood, drifting up.
    L.rise += kSmokeRise;
    // Sprite positions are relative to the unit, so its movement is taken out again. Started at x
    // 100 with offset -27 and driven on to 110, a puff gets -10 - 27 = -37 and stays at 73.
    for (int i = 0; i < 2; ++i)
      L.puffs[i].setPos(L.start - mObjController.mPosition + L.offsets[i] + QelVec3(0, L.rise, 0));
  }
  L.puffs[0].end();
  L.puffs[1].end();
  QEL_CO_END();
}

bool cGmkWork06::coNearCameraMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last;);
  QEL_CO_BEGIN();
  getCameraPos(L.last);
  // Only x and z start from the real camera. Seeding y from the unit makes the first pass move it
  // by half its deviation from 120 below the camera: unit at 0, camera at 140 gives a step of 10.
  L.last.y = mObjController.mPosition.y + 120.0f;
  for (;;) {
    {
      QelVec3 camera;
      getCameraPos(camera);
      // The unit takes half of every camera movement, so 10 of camera travel shifts it by 5. The
      // drive loops therefore measure the distance to their stop position anew each frame.
      setControllerPosition(mObjController.mPosition + (camera - L.last) * 0.5f);
      L.last = camera;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork06::coOverlapPl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Written every frame, so the fourth colour component returns to full after whatever else
    // changes it.
    if (QelObjSeq* seq = mSeqBody.get()) seq->mParams.mLocalColor[3] = 1.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Support actions ----

bool cGmkWork06::coActionSupportFinishAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t burst = 0; bool first = true;);
  QEL_CO_BEGIN();
  playBody("Barrel_Up");
  if (!isOffScreen())
    while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Shot_Sign");
  if (!isOffScreen()) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  playBody("Shot_Off");
  for (;;) {
    if (boss() == nullptr || boss()->isKill() || boss()->isHpEmpty()) break;
    // A player hit refills the burst rather than adding to it. After the last hit seen, 30 shots 8
    // frames apart keep the barrage going for about 240 frames.
    if (boss()->mHitByPlayerShot != 0) L.burst = static_cast<int32_t>(kBurst);
    if (L.burst > 0) {
      fireAtHead(L.first);
      L.first = false;
      --L.burst;
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kShotGap));
    } else {
      // Once a burst has run dry, the next one sounds its lock-on again.
      L.first = true;
      QEL_CO_YIELD();
    }
  }
  playBody("Shot_Back");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Barrel_Down");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  startWaitAction(0.0f);
  QEL_CO_END();
}

bool cGmkWork06::coActionSupportDoorOpen(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool first = true;);
  QEL_CO_BEGIN();
  playBody("Barrel_Up");
  if (!isOffScreen())
    while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Shot_Sign");
  if (!isOffScreen()) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  playBody("Shot_Off");
  // The state is read again before each shot, so firing stops within one gap of 8 frames after the
  // door state ends.
  while (boss() != nullptr && !boss()->isKill() && boss()->mActionState == cBsWork02::kStateDoorOpen) {
    fireAtHead(L.first);
    L.first = false;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kShotGap));
  }
  playBody("Shot_Back");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Barrel_Down");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  startWaitAction(kBackWait);
  QEL_CO_END();
}

bool cGmkWork06::coActionSupportBambooBoot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN();
  playBody("Barrel_Up");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Shot_Sign");
  L.sub = new QelCoArgs;
  // The sign track stays up while the salvo is planted; the end flag holds back Shot_Off until the
  // last row and its closing gap are over.
  startCoroutine(&cGmkWork06::coSubBaombooBoot, L.sub.get(), kActionKey);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  playBody("Shot_Off");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBambooHold));
  playBody("Shot_Back");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Barrel_Down");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  startWaitAction(kBackWait);
  QEL_CO_END();
}

bool cGmkWork06::coSubBaombooBoot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t row = 0;);
  QEL_CO_BEGIN();
  for (L.row = 0; L.row < 5; ++L.row) {
    // The boss is fetched again for each row, since it may die between them. A row without a boss
    // plants nothing but still takes its gap.
    if (cBsWork02* b = cBsWork02::dtiCast(getBossWork())) {
      const BambooRow& row = kBambooTable[L.row];
      QelVec3 target = b->mObjController.mPosition;
      // Only ground pillars are set off to a side. The others begin at the boss's position and are
      // moved to their foothold by their own coMain.
      if (row.kind == cGmkWork06Bamboo::kGround)
        target.x += row.side == 0 ? -cGmkWork06Bamboo::kSideOffset : cGmkWork06Bamboo::kSideOffset;
      QelCoArgscoBootShellDelay* shell = new QelCoArgscoBootShellDelay;
      shell->target = target;
      shell->mode = static_cast<uint8_t>(bambooShellMode(row));
      startCoroutine(&cGmkWork06::coBootShellDelay, shell, kHelperPriority);
      cGmkWork06Bamboo::create(b, target, row.kind, static_cast<int32_t>(getContextWord()));
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBambooGap));
  }
  // Rows go out at 0, 10, 20, 30 and 40 frames; with this extra gap the salvo ends at 60.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBambooGap));
  QEL_CO_END();
}

bool cGmkWork06::coActionSupportRockIntercept(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN();
  playBody("Barrel_Up");
  if (!isOffScreen())
    while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Shot_Sign");
  L.sub = new QelCoArgs;
  // Scanning starts together with the sign, so the first shell, delayed by 10 frames, can leave
  // before the 30 frames of the sign are up.
  startCoroutine(&cGmkWork06::coSubRockInterceptShell, L.sub.get(), kActionKey);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRockSignFrames));
  playBody("Shot_Off");
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  playBody("Shot_Back");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  playBody("Barrel_Down");
  while (!bodyPlayedOut()) QEL_CO_YIELD();
  startWaitAction(kBackWait);
  QEL_CO_END();
}

bool cGmkWork06::coSubRockInterceptShell(QEL_CO_PARAMS) {
  // Rocks are remembered by the serial of their hit set, which no later
  // work reuses, so a rock's address coming back for another never matters.
  QEL_CO_LOCALS(std::vector<uint64_t> handled; bool found = false;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      const bool throwing = boss() != nullptr && boss()->mActionState == cBsWork02::kStateRockShell;
      // The end of the throwing state is not enough: scanning goes on until a pass finds no new
      // rock, so late ones are still seen.
      if (!throwing && !L.found) break;
      L.found = false;
      std::vector<cEmWork*> enemies;
      if (cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies)) group->getEmWorkList(enemies);
      for (cEmWork* rock : enemies) {
        if (rock->isKill() || rock->getType() != kWorkKindEnemy || rock->mWorkDef != cEmWorkBs02::kWorkDef) continue;
        if (std::find(L.handled.begin(), L.handled.end(), rock->hitSerial()) != L.handled.end()) continue;
        // Noted before the random choice, so a rock that is let through is not drawn again on the
        // next scan, which would soon hit nearly all of them.
        L.handled.push_back(rock->hitSerial());
        L.found = true;
        if ((getRandom() & 1u) == 0) continue;
        cEmWorkBs02* bs02 = cEmWorkBs02::dtiCast(rock);
        const QelVec3 ahead = bs02 != nullptr ? bs02->predictPosition(kRockLead) : QelVec3();
        // A zero vector stands for no prediction, whether the cast failed or predictPosition
        // returned it. Such a rock is left alone but stays noted as handled.
        if (ahead == QelVec3()) continue;
        QelCoArgscoBootLockOn* lock = new QelCoArgscoBootLockOn;
        lock->target = ahead;
        // With the work set, the marker follows the rock itself; the predicted point serves only
        // once the rock is gone.
        lock->work = rock;
        lock->life = kRockLead;
        startCoroutine(&cGmkWork06::coBootLockOn, lock, kHelperPriority);
        QelCoArgscoBootShellDelay* shell = new QelCoArgscoBootShellDelay;
        shell->target = ahead;
        shell->work = rock;
        shell->delay = kRockShellDelay;
        startCoroutine(&cGmkWork06::coBootShellDelay, shell, kHelperPriority);
      }
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRockScanGap));
  }
  QEL_CO_END();
}

bool cGmkWork06::coBootShellDelay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoBootShellDelay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.delay));
  // The target is judged after the delay. A living one is aimed at where it is now and handed to
  // the shell; a dead or missing one, or a pillar's shell that never had one, falls back to the
  // stored point and mode.
  if (cWork* target = A.work.get(); target != nullptr && !target->isKill()) {
    if (cEshWorkGmk06* shell = fireShell(target->mObjController.mPosition, cEshWorkGmk06::kMinion))
      shell->setTargetWork(target);
  } else {
    fireShell(A.target, A.mode);
  }
  QEL_CO_END();
}

bool cGmkWork06::coBootLockOn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq marker; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoBootLockOn);
  L.marker.load(kPackage, this, kBodyLayer);
  L.marker.play(hashName("LockOn"));
  if (cWork* target = A.work.get()) A.target = target->mObjController.mPosition;
  L.marker.setPos(A.target - mObjController.mPosition);
  if (A.sound != 0)
    if (QelSSceneContext* scenes = QelSSceneContext::getInstance();
        scenes != nullptr && scenes->getOffScreenDistance(A.target) <= kNearScreen)
      playOnce(*this, kLockOnSound);
  while (L.elapsed < A.life) {
    // Storing the position back into A.target leaves the marker at the last known place when the
    // work disappears. The unit moves too, so the relative position is worked out each frame.
    if (cWork* target = A.work.get()) A.target = target->mObjController.mPosition;
    L.marker.setPos(A.target - mObjController.mPosition);
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  L.marker.end();
  QEL_CO_END();
}

bool cGmkWork06::coMuzzleFlush(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq muzzle; float time = 0.0f;);
  QEL_CO_BEGIN();
  {
    const QelObjSeq* body = mSeqBody.get();
    // Any track other than Shot_Off leaves the time at 0. Otherwise the flash takes over at the
    // same point: Shot_Off at 12 becomes Shot_On at 12 and returns as Shot_Off at 16.
    if (body != nullptr && body->trackHash() == hashName("Shot_Off")) L.time = mSeqBody.getTime();
  }
  L.muzzle.load(kPackage, this, kBodyLayer - 1);
  L.muzzle.play(hashName("Eff_Muzzle"));
  L.muzzle.setPos(QelVec3(kMuzzleX, kMuzzleY, 0.0f));
  if (QelObjSeq::QelPlayer* p = mSeqBody.play(hashName("Shot_On"))) p->setTime(L.time);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kMuzzleFrames));
  // Only a flash still showing goes back: an action that has moved on to
  // its next track keeps it.
  if (const QelObjSeq* body = mSeqBody.get(); body != nullptr && body->trackHash() == hashName("Shot_On"))
    if (QelObjSeq::QelPlayer* p = mSeqBody.play(hashName("Shot_Off"))) p->setTime(L.time + kMuzzleFrames);
  while (!L.muzzle.hasPlayedOut()) QEL_CO_YIELD();
  L.muzzle.end();
  QEL_CO_END();
}

// ---- The beam pillar ----

cGmkWork06Bamboo::cGmkWork06Bamboo(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mSeqBody.load(cGmkWork06::kPackage, this, kLayer);
  mSeqBody.play(hashName("LockOn"));
}

cGmkWork06Bamboo::~cGmkWork06Bamboo() = default;

cGmkWork06Bamboo* cGmkWork06Bamboo::create(cBsWork02* boss, const QelVec3& position, int32_t kind, int32_t value) {
  if (!hasSceneTaskGroup(kSceneLayer)) return nullptr;
  cGmkWork06Bamboo* pillar = new cGmkWork06Bamboo(kind, 0, 0, 0, value);
  pillar->setPosition(position.x, position.y, position.z);
  // Has to be set before the pillar joins the layer, as its coMain kills it when there is no boss.
  pillar->mBoss = boss;
  pillar->attachToLayer(kSceneLayer, nullptr);
  return pillar;
}

// False leaves out untouched, and the caller then keeps the pillar where it was planted; that is
// how ground pillars stay put while leg and body pillars follow the boss.
bool cGmkWork06Bamboo::footholdPos(cBsWork02* boss, int32_t kind, QelVec3& out) {
  if (boss == nullptr) return false;
  switch (kind) {
    case kRightLeg: out = boss->getFootholdPos(cEshBs02Boss::kLegR2); return true;
    case kLeftLeg: out = boss->getFootholdPos(cEshBs02Boss::kLegL2); return true;
    case kBody: out = boss->getFootholdPos(cEshBs02Boss::kBody1) + QelVec3(kBodyShift, 0, 0); return true;
    default: return false;
  }
}

// False until the lock-on time is over, because coActionMain creates the body only then.
bool cGmkWork06Bamboo::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

bool cGmkWork06Bamboo::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The action runs the pillar's stages while the loop below keeps it on its foothold and ends it
  // early if the boss goes.
  changeAction(&cGmkWork06Bamboo::coActionMain, "coActionMain");
  for (;;) {
    {
      cBsWork02* b = mBoss.get();
      if (b == nullptr || b->isKill()) {
        setKill(true);
        QEL_CO_RETURN();
      }
      QelVec3 p;
      if (footholdPos(b, kind(), p)) setPosition(p.x, p.y, p.z);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork06Bamboo::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOnce(*this, cGmkWork06::kLockOnSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLockOnFrames));
  // The body comes after the warning marker and before the rising track, so the pillar has none
  // during the lock-on but is solid from the first frame of its rise, and through the loop and
  // leaving tracks.
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 56, 8, 112}, kBodyCategory, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
  playOnce(*this, kRiseSound);
  mSeqBody.play(hashName("BeamBamboo_In"));
  while (!mSeqBody.hasPlayedOut()) QEL_CO_YIELD();
  mSeqBody.play(hashName("BeamBamboo_Loop"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBeamFrames));
  playOnce(*this, kLeaveSound);
  mSeqBody.play(hashName("BeamBamboo_Out"));
  while (!mSeqBody.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
