/*
 * Flies a body that waits hidden, drops in from above the view behind a barrier, hovers below the
 * camera and launches an arm for requested attack patterns, until it is told to leave or its
 * barrier is lost. Outside code only leaves requests in fields; coMain and the stay action pick
 * them up at fixed points. An action sets a movement mode and then waits on mMoving, which
 * updateMove, run at the end of each coMain pass, clears once the movement is done. Actions hand
 * over by starting the next one. The arm is steered the same way: the attack action writes a
 * command into it and waits for its phase to advance.
 */
#include "game/gimmicks/cGmkWork12.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss03/cEshBsWork03Barrier.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork12Arm.h"

QEL_DEFINE_DTI(cGmkWork12, cEmWork)

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTurnStep = kPi / 32.0f;
constexpr float kAccel = 0.125f;
constexpr uint32_t kPostPriority = 512, kSoundLoopPriority = 256;
constexpr float kStandbyFrames = 30.0f, kLaunchFrames = 11.0f, kArmWait = 30.0f, kDockFrames = 8.0f;
constexpr float kDamageFrames = 90.0f, kHumFade = 30.0f;
constexpr float kViewHalfWidth = 208.0f;
constexpr uint8_t kEndMark = 255;
constexpr int32_t kBarrierLayer = 6;

// Rows follow the kRow constants, columns the arm state 0 to 3. In columns 2 and 3 the L and R
// suffixes of the standby and launch rows are the reverse of those in the stay and damage rows, so
// pick entries by arm state, not by letter.
constexpr const char* kTrackTable[6][4] = {
    {"stay_armed", "stay_armless", "stay_arm_R", "stay_arm_L"},
    {"punch_standby", "punch_standby", "punch_standby_L", "punch_standby_R"},
    {"punch_armlaunch", "punch_armlaunch", "punch_armlaunch_L", "punch_armlaunch_R"},
    {"punch_armdocking", "punch_armdocking", "punch_armdocking", "punch_armdocking"},
    {"damage", "damage_armless", "damage_armR", "damage_armL"},
    {"damage_back", "damage_back_armless", "damage_backarmR", "damage_backarmL"},
};

// The attack patterns a trigger line may ask for: the arm state, the arm
// commands in turn (to the end mark) and how the arm comes in.
struct Pattern {
  int32_t armState;
  // One command is used per attack action. The first pattern needs two attacks: one vulcan, then
  // one punch, after which the end mark sends the step back to 0.
  uint8_t steps[3];
  int32_t approach;
};
constexpr Pattern kPatterns[cGmkWork12::kPatternCount] = {
    {3, {cEshGmkWork12Arm::kCmdVulcan, cEshGmkWork12Arm::kCmdPunch, kEndMark}, cEshGmkWork12Arm::kFromTop},
    {2, {cEshGmkWork12Arm::kCmdPunch, kEndMark, kEndMark}, cEshGmkWork12Arm::kFromTop},
    {2, {cEshGmkWork12Arm::kCmdPunch, kEndMark, kEndMark}, cEshGmkWork12Arm::kFromSide},
};

// fmod keeps the sign of its input, so negative remainders are lifted by a full turn: -pi/2
// becomes 3pi/2.
float wrapAngle(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

// The handle is dropped on return, so nothing here can stop these sounds later. Loops that must be
// stopped use mHum and mSign instead.
void playOnce(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

QelVec3 cameraPos() {
  QelVec3 c;
  getCameraPos(c);
  return c;
}

// A missing scene or camera counts as no room change, so the room check in coMain still runs then.
bool isCameraChangingRoom() {
  cScene* scene = getCurrentScene();
  cTaskCamera* camera = scene != nullptr ? scene->getCamera() : nullptr;
  return camera != nullptr && camera->mRoomMove;
}

}  // namespace

cGmkWork12::cGmkWork12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("stay_armed");
  desc.mDamageTrack = static_cast<int32_t>(desc.mMainTrack);
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPalette));
  desc.mRectAttrs = getAttackList();
  desc.mRectAttrCount = kAttackCount;
  desc.mRectKinds = getRectKindList();
  desc.mRectKindCount = kRectKindCount;
  desc.mHitParamLabel = "BS03";
  desc.mCenterOffset = QelVec3(0.0f, 72.0f, 0.0f);
  desc.mDrawLayer = kDrawLayer;
  desc.mFacePlayer = 0;
  setupResource(desc);
  playRow(kRowStay);
  // Both controls exist from construction but get their sound only in setup: the hum once in
  // coMain, the sign again for each standby.
  mHum = new cWorkSoundControl;
  mSign = new cWorkSoundControl;
  if (key() == kDemoKey) {
    registerDemoName("GMK12");
    EvCmdSeq::requestEvent(EvCmdSeq::getDemo(), kDemoEvent);
  }
}

// Ends what the body still holds. An arm released by coActionDamage is no longer in mArm and so is
// left alone here. The hum fades over 30 frames, while the sign is cut at once.
cGmkWork12::~cGmkWork12() {
  endArm();
  endBarrier();
  if (mHum) mHum->stop(kHumFade);
  if (mSign) mSign->stop(0.0f);
}

cGmkWork12* cGmkWork12::createAt(const QelVec3& position, uint8_t room, int32_t key) {
  cGmkWork12* body = new cGmkWork12(0, 0, room, key);
  body->setPosition(position.x, position.y, position.z);
  return body;
}

// Keys of zero or below are refused, so bodies created with such a key cannot be found this way.
// With duplicate keys the first in the group's list is returned.
cGmkWork12* cGmkWork12::findByKey(int32_t key) {
  if (key <= 0) return nullptr;
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return nullptr;
  std::vector<cEmWork*> enemies;
  group->getEmWorkList(enemies);
  for (cEmWork* e : enemies)
    if (cGmkWork12* body = dtiCast(e); body != nullptr && body->key() == key) return body;
  return nullptr;
}

// Out-of-range input falls back to the stay row or to arm state 0, so the table is not read
// outside its bounds.
uint32_t cGmkWork12::trackHash(int32_t row, int32_t armState) {
  if (row < kRowStay || row > kRowDamageBack) row = kRowStay;
  if (armState < 0 || armState > 3) armState = 0;
  return hashName(kTrackTable[row][armState]);
}

int32_t cGmkWork12::patternArmState(int32_t pattern) {
  return pattern >= 0 && pattern < kPatternCount ? kPatterns[pattern].armState : 0;
}

float cGmkWork12::turnToward(float heading, float target) {
  heading = wrapAngle(heading);
  target = wrapAngle(target);
  float d = wrapAngle(target - heading);
  if (d > kPi) d -= kTwoPi;
  if (std::fabs(d) > kTurnStep) return heading + (d > 0.0f ? kTurnStep : -kTurnStep);
  return target;
}

cEshGmkWork12Arm* cGmkWork12::arm() const { return mArm.get(); }

// False when the arm is gone or killed, so the wait loops built on it end instead of hanging.
// Callers must therefore test arm() again afterwards.
bool cGmkWork12::armBelowPhase(int32_t phase) const {
  const cEshGmkWork12Arm* a = arm();
  return a != nullptr && !a->isKill() && a->mPhase < phase;
}

void cGmkWork12::endArm() {
  if (cEshGmkWork12Arm* a = arm()) a->setKill(true);
  mArm = nullptr;
}

void cGmkWork12::endBarrier() {
  if (mBarrier) mBarrier->setKill(true);
  mBarrier = nullptr;
}

// Only stores the request; coActionStay takes it once its wait is over. A second call before then
// overwrites the first, and an unknown pattern leaves the stored one untouched.
void cGmkWork12::requestPattern(int32_t pattern, float lane) {
  if (pattern < 0 || pattern >= kPatternCount) return;
  mReqPattern = pattern;
  mReqArmState = kPatterns[pattern].armState;
  mReqLane = lane;
}

// The body refuses every hit while the barrier is up. Only coMain clears mBarrierUp during play,
// when it finds the barrier lost.
bool cGmkWork12::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  return mBarrierUp == 0 && cEmWork::canBeHitBy(attacker, contact);
}

void cGmkWork12::startAction(Coroutine action, const char* name, QelCoArgs* args) { changeAction(action, name, args); }

// The track depends on mArmState, so set that first. This call restarts a track that is already
// running; playRowUnlessRunning leaves it alone.
void cGmkWork12::playRow(int32_t row) { mSeq.play(trackHash(row, mArmState)); }

void cGmkWork12::playRowUnlessRunning(int32_t row) {
  const QelObjSeq* seq = mSeq.get();
  if (seq == nullptr || seq->trackHash() != trackHash(row, mArmState)) playRow(row);
}

void cGmkWork12::setShown(bool on) {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = on ? 1 : 0;
}

QelVec3 cGmkWork12::getHoverPos() const { return cameraPos() - QelVec3(0.0f, kHoverDrop, 0.0f); }

void cGmkWork12::setMoveMode(int32_t mode) {
  mMoveMode = mode;
  const QelVec3 camera = cameraPos();
  switch (mode) {
    // Places the body above the view at full speed, already heading for the hover point. With the
    // target straight below, atan2 gives -pi/2.
    case kMoveEnter: {
      const QelVec3 start(camera.x, camera.y + kAboveView, mObjController.mPosition.z);
      setControllerPosition(start);
      mMoveTarget = getHoverPos();
      mHeading = std::atan2(mMoveTarget.y - start.y, mMoveTarget.x - start.x);
      mSpeed = kTopSpeed;
      playOnce(*this, kMoveSound);
      break;
    }
    case kMoveHover: mMoveTarget = getHoverPos(); break;
    // The target is the current position, so the distance starts at zero and updateMove brakes at
    // once.
    case kMoveStop: mMoveTarget = mObjController.mPosition; break;
    case kMoveLeave: mMoveTarget = QelVec3(camera.x + kViewHalfWidth, camera.y + kAboveView, 0.0f); break;
    default: break;
  }
  // Set here rather than left to the next updateMove, because actions test mMoving right after
  // this call and would otherwise run on before the movement has begun.
  if (mode != kMoveNone) mMoving = 1;
}

void cGmkWork12::updateMove() {
  if (mMoveMode == kMoveNone) {
    mMoving = 0;
    return;
  }
  const QelVec3 camera = cameraPos();
  // Hover and leave targets are taken anew from the camera on each call, so the body follows a
  // scrolling view. Enter and stop keep the target set at the start.
  if (mMoveMode == kMoveHover) mMoveTarget = getHoverPos();
  else if (mMoveMode == kMoveLeave) mMoveTarget = QelVec3(camera.x + kViewHalfWidth, camera.y + kAboveView, 0.0f);
  const QelVec3 p = mObjController.mPosition;
  const float dx = mMoveTarget.x - p.x, dy = mMoveTarget.y - p.y;
  // Leaving never counts as near, so the body flies out without braking.
  const bool near = mMoveMode != kMoveLeave && dx * dx + dy * dy <= kNearSquared;
  const float step = getDeltaTime();
  const float a = step * kAccel;
  const float before = mSpeed;
  if (near) {
    // Braking leaves the heading alone, so the body coasts straight on. At a delta time of 1, a
    // speed of 2 takes 16 calls to reach 0.
    mSpeed = std::max(0.0f, mSpeed - a);
  } else {
    mHeading = turnToward(mHeading, std::atan2(dy, dx));
    mSpeed = std::min(kTopSpeed, mSpeed + a);
  }
  const float s = step * mSpeed + 0.5f * step * (step * mSpeed);
  setControllerPosition(p + QelVec3(std::cos(mHeading), std::sin(mHeading), 0.0f) * s);
  // Leaving ends once the target height is reached, whatever x is. The other modes end when the
  // speed has fallen to zero.
  mMoving = mMoveMode == kMoveLeave ? (mMoveTarget.y > mObjController.mPosition.y) : mSpeed > 0.0f;
  // Sounds only on a start from standstill. The entrance begins at full speed and would miss this
  // test, so setMoveMode plays the sound itself.
  if (before <= 0.0f && mSpeed > 0.0f) playOnce(*this, kMoveSound);
}

bool cGmkWork12::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool humOn = false;);
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork12::coPostProc, nullptr, kPostPriority);
  startCoroutine(&cGmkWork12::coLoopSeArmShotSignCtrl, nullptr, kSoundLoopPriority);
  setTerrainMode(QelAdjustControl::kFree);
  startAction(static_cast<Coroutine>(&cGmkWork12::coActionAppearBfWait), "coActionAppearBfWait");
  for (;;) {
    {
      const bool waiting = mActionHash == hashName("coActionAppearBfWait");
      cGameManager* game = getGameManager();
      // The room check is skipped while the body waits hidden and while the camera changes rooms.
      // Otherwise a room differing from its own kills the body.
      if (!waiting && !isCameraChangingRoom() && game != nullptr) {
        QelVec3 at;
        game->getRoomPos(at);
        if (game->getRoomId(at) != room()) {
          setKill(true);
          QEL_CO_RETURN();
        }
      }
      // A barrier that is missing, killed or broken while marked as up counts as damage. The
      // request raised here is served by the next test in the same pass.
      if (mBarrierUp != 0 && (!mBarrier || mBarrier->isKill() || mBarrier->isBroken())) {
        mDamageRequest = 1;
        endBarrier();
        mBarrierUp = 0;
      }
      // A request arriving during damage or escape stays pending instead of restarting the
      // reaction. Both actions end in the body's removal.
      if (mDamageRequest != 0 && mActionHash != hashName("coActionDamage") &&
          mActionHash != hashName("coActionEscape")) {
        startAction(static_cast<Coroutine>(&cGmkWork12::coActionDamage), "coActionDamage");
        mDamageRequest = 0;
      }
      if (!L.humOn && !waiting) {
        L.humOn = true;
        mHum->setup(this, kHumSound, kSoundGroup);
      }
      if (L.humOn) mHum->play();
      updateMove();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Acts only when mBarrierUp changes: the barrier palette animation replaces the normal one while
// it is up, and the normal one returns afterwards.
bool cGmkWork12::coPostProc(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t seen = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mBarrierUp != L.seen) {
      L.seen = mBarrierUp;
      if (QelObjSeq* seq = mSeq.get()) {
        seq->clearPaletteAnimes();
        if (mBarrierUp != 0) seq->playPaletteAnime(hashName(kPalette), hashName("Barrier"));
        else playPaletteAnime(mPaletteLabels[kBlinkNone]);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork12::coLoopSeArmShotSignCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t track = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    while (mSeq.get() == nullptr || mSeq.get()->trackHash() != trackHash(kRowPunchStandby, mArmState)) QEL_CO_YIELD();
    // The sign follows the track and not the action, so it also stops when damage interrupts the
    // standby. The hash is kept because mArmState may change while the loop runs.
    L.track = mSeq.get()->trackHash();
    mSign->setup(this, kSignSound, kSoundGroup);
    while (mSeq.get() != nullptr && mSeq.get()->trackHash() == L.track) {
      mSign->play();
      QEL_CO_YIELD();
    }
    mSign->stop(0.0f);
  }
  QEL_CO_END();
}

// Idles until another action replaces it; the coroutine started here watches for the appear
// request. coMain compares this action's name to hold back the room check and the hum.
bool cGmkWork12::coActionAppearBfWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setShown(false);
  mHitFlags &= ~kHitEnable;
  startCoroutine(&cGmkWork12::coSubActionAppearBfWait, nullptr, kSecondActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork12::coSubActionAppearBfWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mAppearRequest == 0) QEL_CO_YIELD();
  startAction(static_cast<Coroutine>(&cGmkWork12::coActionAppear), "coActionAppear");
  QEL_CO_END();
}

bool cGmkWork12::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  endArm();
  endBarrier();
  // The body's barrier: layer 6, no start animation, the guard switched
  // off (the body's own hit test keeps attacks away while it stands).
  mBarrier = cEshBsWork03Barrier::create(kBarrierLayer, this, false, cEshBsWork03Barrier::kGuardOff, 0);
  if (mBarrier) mBarrier->hangUnder(this);
  // Set before hits are enabled, so the body is not exposed in between. If no barrier was created
  // this stays 0, and coMain does not mistake its absence for a break.
  mBarrierUp = mBarrier ? 1 : 0;
  setMoveMode(kMoveEnter);
  setShown(true);
  mHitFlags |= kHitEnable;
  playRowUnlessRunning(kRowStay);
  while (mMoving != 0) QEL_CO_YIELD();
  startAction(static_cast<Coroutine>(&cGmkWork12::coActionStay), "coActionStay", new QelCoArgscoActionStay(60.0f, 0.0f));
  QEL_CO_END();
}

bool cGmkWork12::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  // Step 0 with a pattern still set means that its last command has just been carried out, so the
  // cycle is over.
  if (mCurPattern != kNoPattern && mPatternStep == 0) {
    // A pattern that has run its cycle is not restarted by the request
    // that started it, only by a later one.
    if (mReqPattern == mCurPattern && mReqLane == mCurLane && mReqArmState == mCurArmState) mReqPattern = kNoPattern;
    mCurPattern = kNoPattern;
  }
  setMoveMode(kMoveHover);
  playRowUnlessRunning(kRowStay);
  if (QelObjSeq* seq = mSeq.get())
    if (QelObjSeq::QelPlayer* player = seq->player()) player->setTime(A.start);
  L.timer = A.wait;
  for (;;) {
    // Tested before the timer, so an escape cuts the wait short. Attacks do not look at it, so a
    // running attack finishes first.
    if (mEscapeRequest != 0) {
      startAction(static_cast<Coroutine>(&cGmkWork12::coActionEscape), "coActionEscape");
      QEL_CO_RETURN();
    }
    if (L.timer > 0.0f) {
      L.timer -= getDeltaTime();
    } else {
      // A request that differs in pattern, lane or arm state replaces the running pattern from its
      // first step; an identical one is dropped and the cycle goes on.
      if (mReqPattern != kNoPattern &&
          (mReqPattern != mCurPattern || mReqLane != mCurLane || mReqArmState != mCurArmState)) {
        mCurPattern = mReqPattern;
        mCurLane = mReqLane;
        mCurArmState = mReqArmState;
        mPatternStep = 0;
      }
      mReqPattern = kNoPattern;
      if (mCurPattern != kNoPattern) {
        const Pattern& p = kPatterns[mCurPattern];
        const int32_t command = p.steps[mPatternStep];
        ++mPatternStep;
        // Looks ahead so that step 0 marks a finished cycle for the next stay. The bound is tested
        // first, since a pattern filling all three steps would have no end mark.
        if (mPatternStep >= 3 || p.steps[mPatternStep] == kEndMark) mPatternStep = 0;
        startAction(static_cast<Coroutine>(&cGmkWork12::coActionAttack), "coActionAttack",
                    new QelCoArgscoActionAttack(command, p.approach));
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork12::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttack);
  endArm();
  setMoveMode(kMoveStop);
  while (mMoving != 0) QEL_CO_YIELD();
  // Changed only once the body stands still, and before playRow, which picks the standby track
  // from it.
  mArmState = mCurArmState;
  playRow(kRowPunchStandby);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStandbyFrames));
  {
    // Arm state 2 launches side 0 and state 3 side 1, so the first pattern uses side 1 and the
    // other two side 0.
    const int32_t side = mArmState == 2 ? 0 : 1;
    const QelVec3 at = mObjController.mPosition + getArmOffset(side);
    cEshGmkWork12Arm* launched = cEshGmkWork12Arm::create(at, side, this);
    launched->setContextWord(getContextWord());
    launched->attachToLayer(cEshGmkWork12Arm::kSceneLayer, nullptr);
    mArm = launched;
  }
  playOnce(*this, kLaunchSound);
  playRow(kRowArmLaunch);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLaunchFrames));
  playRow(kRowStay);
  while (armBelowPhase(cEshGmkWork12Arm::kPhaseOffScreen)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kArmWait));
  // The arm may have been killed during the waits, in which case the order is skipped and the
  // action still runs through to docking.
  if (cEshGmkWork12Arm* a = arm()) {
    a->mCommand = A.command;
    a->mApproach = A.approach;
    a->mLane = mCurLane;
  }
  setMoveMode(kMoveHover);
  while (armBelowPhase(cEshGmkWork12Arm::kPhaseAttackOver)) QEL_CO_YIELD();
  // The body is brought to rest before the arm is ordered back, so it does not follow the camera
  // while the arm docks.
  setMoveMode(kMoveStop);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kArmWait));
  while (mMoving != 0) QEL_CO_YIELD();
  if (cEshGmkWork12Arm* a = arm()) {
    a->mCommand = cEshGmkWork12Arm::kCmdReturn;
    a->mApproach = cEshGmkWork12Arm::kNone;
    a->mLane = 0.0f;
  }
  while (armBelowPhase(cEshGmkWork12Arm::kPhaseDocked)) QEL_CO_YIELD();
  if (cEshGmkWork12Arm* a = arm()) a->orderEnd();
  mArm = nullptr;
  playOnce(*this, kDockSound);
  playRow(kRowArmDocking);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDockFrames));
  // Back to state 0, so that the following stay shows the armed track again.
  mArmState = 0;
  startAction(static_cast<Coroutine>(&cGmkWork12::coActionStay), "coActionStay", new QelCoArgscoActionStay(60.0f, 0.0f));
  QEL_CO_END();
}

bool cGmkWork12::coActionDamage(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The arm is released, not killed: it loses its owner and the body forgets it, so it goes on by
  // itself.
  if (cEshGmkWork12Arm* a = arm()) a->mOwner = nullptr;
  mArm = nullptr;
  setMoveMode(kMoveStop);
  while (mMoving != 0) QEL_CO_YIELD();
  playRow(kRowDamage);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDamageFrames));
  playRow(kRowDamageBack);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playRow(kRowStay);
  // Damage always leads to escape, so losing the barrier once ends the body.
  startAction(static_cast<Coroutine>(&cGmkWork12::coActionEscape), "coActionEscape");
  QEL_CO_END();
}

bool cGmkWork12::coActionEscape(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setMoveMode(kMoveLeave);
  playRowUnlessRunning(kRowStay);
  while (mMoving != 0) QEL_CO_YIELD();
  // Hidden and closed to hits only after it has risen to the leaving height. Up to then hits stay
  // enabled, still subject to the barrier test.
  setShown(false);
  mHitFlags &= ~kHitEnable;
  setKill(true);
  QEL_CO_END();
}
