/*
 * Runs one head as a set of coroutines that the body steers through flags and a command number.
 * coActionWait picks up the command and starts the matching action; that action publishes its
 * state, holds until kGo is raised, performs its part and hands back to coActionWait. The head's
 * place is an angle on a circle around its placed position, shared by coFloat, the slot change and
 * the head-up move; kIdle decides whether coFloat may write it. Its slot selects a row of kSlots,
 * and coMain applies that row's colour, sort key and hit setting every frame until the head is
 * defeated. Shots are made through sShotMaker, and actions that need a shot's end watch it through
 * a weak link.
 */
#include "game/bosses/boss04/cBsWork04Head.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Neck.h"
#include "game/enemy_shots/cEshWorkBs04.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cBsWork04Head, cBsWork)

const cBsWork04Head::SlotLook cBsWork04Head::kSlots[3] = {
    {231.0f, 1.0f, true, 1, -70.0f, 60.0f, 120.0f},
    {199.0f, 0.4f, false, 5, -50.0f, 90.0f, 90.0f},
    {175.0f, 0.6f, false, 3, -70.0f, 120.0f, 60.0f},
};

namespace {

cWork* makeRealShot(cBsWork04Head* head, int32_t kind, int32_t subKind, const QelVec3& position,
                    const QelVec3& parameter) {
  return cEshWorkBs04::create(head, kind, subKind, position, parameter, 0);
}

const HitAttackData kContactRows[3] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0},
                                       {1, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kDefenceRows[] = {0};
constexpr int32_t kDisplayRect[4] = {-16, 0, 64, 64};
constexpr float kMoveLimit = 16.0f;
constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kTurnStop = 2.0f, kTurnStep = 0.25f, kTurnMax = 2.0f;
// The mouth's direction in the sprite, against which the energy shot aims.
const float kMouthBase = std::atan2(-20.0f, -18.0f) / kDegToRad;
const QelVec3 kMouthOffset(-24.0f, -24.0f, 0.0f);
const QelVec3 kChargeOffset(-24.0f, -12.0f, 0.0f);
// Added to the x of the wall on the right, so shot order 0 gets the point farthest from the wall
// and each later order one 112 units nearer to it.
constexpr float kFireOffsets[3] = {-480.0f, -368.0f, -256.0f};
constexpr float kGravityWallBack = 512.0f;
constexpr int32_t kWallSteps = 200;
constexpr uint32_t kFloorTiles = 16;
constexpr float kFall = -0.375f;
constexpr float kCorpseColour = 0.3f;
constexpr int32_t kCorpseLayer = 17;
constexpr uint32_t kGroundContact = 0x4u | 0x40u;

// The values index kRoleNames, so both lists must keep the same order.
enum Role : int32_t { kBasic, kOpen, kClose, kRotOpen, kRotClose };
const char* const kRoleNames[5] = {"Basic", "Open", "Close", "rot_Open", "rot_Close"};

// A slot outside 0 to 2 reads row 0 instead of running past the table.
int32_t slotRow(int32_t slot) { return slot >= 0 && slot < 3 ? slot : 0; }

void playOneShot(cWork* work, uint32_t label) {
  cWork::SoundSPtr sound;
  work->playSound(sound, label, cBsWork::kSoundGroup, 0.0f, cBsWork::kSoundPriority);
}

// False for an empty link as well as for a shot marked killed, so a wait on it also ends when no
// shot could be made.
bool isShotLive(const QelTWeakPointer<cWork>& shot) { return shot && !shot->isKill(); }

}  // namespace

cBsWork04Head::ShotMaker cBsWork04Head::sShotMaker = &makeRealShot;

cBsWork04Head::cBsWork04Head(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork(a, b, c, d, userWord) {
  setWorkDef(cBsWork04::kWorkDef);
  if (getViewType() == kViewTop && mAdjustControl)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  const int32_t i = identity();
  char basic[32];
  // The track numbers run against the identity: identity 0 plays Head03, 1 plays Head02 and 2
  // plays Head01. playRole uses the same reversal.
  std::snprintf(basic, sizeof basic, "Head0%d_Basic", 3 - i);
  cResourceDesc desc;
  desc.mOsbName = cBsWork04::kPackage;
  desc.mMainTrack = hashName(basic);
  desc.mPaletteGroup = static_cast<int32_t>(hashName(cBsWork04::kPalette));
  desc.mBox[0] = 0;
  desc.mBox[1] = -24;
  desc.mBox[2] = 48;
  desc.mBox[3] = 48;
  desc.mRectAttrs = kContactRows;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kDefenceRows;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = cBsWork04::kHitLabel;
  desc.mCenterOffset = QelVec3(-16.0f, 0.0f, 0.0f);
  desc.mFacePlayer = 0;
  setupResource(desc);
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kDisplayRect);
  // The head starts in the slot of its own identity. Both slot fields must be set before
  // applySlotLook reads them.
  mSlot = mNextSlot = i;
  applySlotLook();
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cBsWork04Head::~cBsWork04Head() = default;

// A bad create argument falls back to 0, so the result can index kSlots directly. The static flag
// limits the report to one for all heads together.
int32_t cBsWork04Head::identity() const {
  const int32_t i = mCreateArgs[0];
  if (i >= 0 && i < 3) return i;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "cBsWork04Head: head identity %d outside 0 to 2 counts as 0\n", i);
  }
  return 0;
}

// Cubic Hermite curve: s = 0 gives from, s = 1 gives to, and m0 and m1 are the slopes at the two
// ends. From 231 to 199 with both slopes 0.5, s = 0.5 gives 215, as the slope terms cancel there.
// s is not clamped, so callers keep it within 0 to 1.
float cBsWork04Head::hermite(float from, float to, float s, float m0, float m1) {
  const float s2 = s * s, s3 = s2 * s;
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * from + (3.0f * s2 - 2.0f * s3) * to + (s3 - 2.0f * s2 + s) * m0 +
         (s3 - s2) * m1;
}

// Brings an angle into the range above -180 up to 180, so a difference of two angles becomes the
// shorter turn: 270 gives -90, 180 stays 180. Infinite or NaN input gives 0 and cannot spread into
// the mouth rotation.
float cBsWork04Head::wrapAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  // wrap360 answers [0, 360]; 360 itself is a whole turn.
  const float r = wrap360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

cBsWork04* cBsWork04Head::body() const { return mOwner.get(); }

float cBsWork04Head::slotAngle() const { return kSlots[slotRow(mSlot)].angle; }

// ---- look and place ----

void cBsWork04Head::applySlotLook() {
  int32_t s = mSlot;
  if ((mCtrlFlags & kNextLook) != 0) {
    s = mNextSlot;
    // Used up by each call. coActionChangeHead raises it again every frame in the later part of
    // the swing, which keeps the new look until mSlot itself changes.
    mCtrlFlags &= ~kNextLook;
  }
  const SlotLook& look = kSlots[slotRow(s)];
  mSortKey = cBsWork04::getPartSortKey(look.sortKind, 0);
  if (QelObjSeq* seq = mSeq.get())
    for (int c = 0; c < 3; ++c) seq->mParams.mLocalColor[c] = look.colour;
  // As coMain repeats this every frame, the slot's row overrides any other hit setting while the
  // head lives. The untargetable flag is kept opposite to it, so a head that cannot be hit is not
  // targeted either.
  setHitEnable(look.hit);
  if (::getCurrentScene() != nullptr) addDispSortObjSeq(this, mSeq.get(), mSortKey);
  if (look.hit) mStatusFlags &= ~kStatusUntargetable;
  else mStatusFlags |= kStatusUntargetable;
}

// A change of mAngle moves nothing until this is called. The angle runs counterclockwise from +x,
// so 231 degrees puts the head at about -0.63 of the radius in x and -0.78 in y from the placed
// position; z is left alone.
void cBsWork04Head::applyDisplayPoint() {
  const float a = mAngle * kDegToRad;
  setControllerPosition(QelVec3(mPlacedPos.x + kRadius * std::cos(a), mPlacedPos.y + kRadius * std::sin(a),
                                mObjController.mPosition.z));
}

void cBsWork04Head::setMouthMatrix() {
  if (QelObjSeq* seq = mSeq.get()) {
    seq->mParams.mLocalMatrix.setIdentity();
    seq->mParams.mLocalMatrix.rotateZ(mMouthRot * kDegToRad);
  }
}

// Turns the mouth one step per call; the caller keeps turnSpeed between frames. The speed changes
// by 0.25 per call up to 2 either way and drops to 0 once the error is below 2 degrees. From rest
// with 10 degrees to go, seven calls turn 7 degrees, the eighth reaches 9 and the ninth stops
// there. A target beyond the mouth limits leaves the mouth at the limit.
void cBsWork04Head::aimTurn(float target, float& turnSpeed) {
  const float err = wrapAngle(target - mMouthRot);
  if (std::fabs(err) >= kTurnStop) {
    turnSpeed = std::clamp(turnSpeed + (err > 0.0f ? kTurnStep : -kTurnStep), -kTurnMax, kTurnMax);
  } else {
    turnSpeed = 0.0f;
  }
  mMouthRot = std::clamp(mMouthRot + turnSpeed, kMouthMin, kMouthMax);
  setMouthMatrix();
}

void cBsWork04Head::playRole(int32_t role) {
  char name[32];
  std::snprintf(name, sizeof name, "Head0%d_%s", 3 - identity(), kRoleNames[role]);
  const uint32_t hash = hashName(name);
  // A track already set is not started again, so repeated calls do not rewind the animation.
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

bool cBsWork04Head::trackDone() const { return mSeq.hasPlayedOut(); }

void cBsWork04Head::startAction(bool (cBsWork04Head::*action)(QEL_CO_PARAMS), const char* name) {
  changeAction(action, name, new QelCoArgsAction);
}

void cBsWork04Head::startCommandedAction(int32_t command) {
  switch (command) {
    case kStateChange: startAction(&cBsWork04Head::coActionChangeHead, "coActionChangeHead"); break;
    case kStateHowl: startAction(&cBsWork04Head::coActionHowling, "coActionHowling"); break;
    case kStateEnergy: startAction(&cBsWork04Head::coActionEnergyShellShot, "coActionEnergyShellShot"); break;
    case kStateFire: startAction(&cBsWork04Head::coActionFireShellShot, "coActionFireShellShot"); break;
    case kStateBeam: startAction(&cBsWork04Head::coActionBeamShellShot, "coActionBeamShellShot"); break;
    case kStateSpecial: startAction(&cBsWork04Head::coActionSpecialShellShot, "coActionSpecialShellShot"); break;
    // Any command without an action of its own sends the head back to waiting.
    default: startAction(&cBsWork04Head::coActionWait, "coActionWait"); break;
  }
}

// ---- shots ----

cWork* cBsWork04Head::makeShot(int32_t kind, int32_t subKind, const QelVec3& position, const QelVec3& parameter) {
  // Without a maker the result is null, which the charged shot treats like a shot that has already
  // ended.
  return sShotMaker ? sShotMaker(this, kind, subKind, position, parameter) : nullptr;
}

// Casts a ray to the right from the head for up to 200 steps; the callers use the answer as a
// world x.
float cBsWork04Head::findWallRight() {
  QelAdjustControlGetDataResult result;
  return QelAdjustControl::getDataRayX(mObjController.mPosition, 0, 1.0f, kWallSteps, result);
}

float cBsWork04Head::findFloor() { return queryMapPoint(*this, mObjController.mPosition, kFloorTiles, kFloorTiles, nullptr); }

cWork* cBsWork04Head::spawnFireShot() {
  const QelVec3 at = mObjController.mPosition;
  // The mouth offset turns with the mouth, so the shot leaves from where the mouth is drawn.
  // aimTurn must therefore have finished before this runs.
  const QelVec3 mouth = at + rotateVectorZDeg(kMouthOffset, mMouthRot);
  const float wall = findWallRight();
  const float floor = findFloor();
  // The table has three entries, so a higher order shares the last one, while the shot itself
  // still gets the uncapped order. With the wall at x 1000, order 1 gives 1000 - 368 = 632.
  const uint8_t order = std::min<uint8_t>(mShotOrder, 2);
  return makeShot(kShotFire, mShotOrder, mouth, QelVec3(wall + kFireOffsets[order], floor, 0.0f));
}

// Sub-kinds 0, 2 and 3 start at the head's charge point. Sub-kinds 1 and 4 start away from the
// head, 512 units left of the wall and 16 above the floor. Any other value starts at the head's
// own position.
cWork* cBsWork04Head::spawnGravityShot(int32_t subKind) {
  const QelVec3 at = mObjController.mPosition;
  const float floor = findFloor() + 16.0f;
  const float wall = findWallRight() - kGravityWallBack;
  QelVec3 position = at;
  if (subKind == 0 || subKind == 2 || subKind == 3) position = at + kChargeOffset;
  else if (subKind == 1 || subKind == 4) position = QelVec3(wall, floor, at.z);
  return makeShot(kShotGravity, subKind, position, QelVec3());
}

cWork* cBsWork04Head::spawnSpecialShot() {
  return makeShot(kShotSpecial, 0, mObjController.mPosition + kChargeOffset, QelVec3());
}

// ---- damage ----

void cBsWork04Head::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cBsWork::filterTakenDamage(contact, result);
  const uint32_t type = result.mAttack.mAttackType;
  // A counter hit during a slot change is not recorded, so it cannot mark a head that is still
  // swinging.
  if (type == kCounterAttack && (mCtrlFlags & kMoving) == 0) mCtrlFlags |= kCountered;
  const bool unguardable = (result.mFlags & cHitResultData::kUnguardable) != 0;
  if (unguardable && type != kPlainForcedAttack) result.mDamage = kCounterDamage;
  // Comes last so that it replaces the fixed counter damage: this kind of hit takes all remaining
  // hit points. The clamp keeps the value inside the 16-bit damage field, so 40000 hit points
  // would give 32767.
  if (unguardable && (result.mFlags & cHitResultData::kForcedKind1) != 0)
    result.mDamage = static_cast<int16_t>(std::clamp(getHp(), 0, 0x7fff));
}

// ---- set-up and frame loop ----

void cBsWork04Head::startBattleTasks() {
  applyHitParam();
  // The angle must be set before coFloat starts, because coFloat takes it as the centre of its
  // sway.
  mAngle = kSlots[identity()].angle;
  applyDisplayPoint();
  startCoroutine(&cBsWork04Head::coFloat, new QelCoArgsAction, kFloatPriority);
  mCtrlFlags |= kIdle;
  for (int32_t k = 0; k < cBsWork04Neck::kSegments; ++k) cBsWork04Neck::create(this, k);
  startCoroutine(&cBsWork04Head::coHitActionCheck, nullptr, kHitCheckPriority);
  startCoroutine(&cBsWork04Head::coCounterReception, nullptr, kCounterPriority);
  mStatusEffect = emWorkHooks().createStatusEffect(this);
}

bool cBsWork04Head::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBattleTasks();
  // Hits stay off for the whole appearance. Switching them on afterwards holds only until coMain
  // applies the slot's own setting.
  setHitEnable(false);
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork04Head::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  // The two waits add up to 180 in each row, so the heads roar one after another, at 60, 90 and
  // 120 for slots 0, 1 and 2, yet close their mouths together and stay in step for the joint roar
  // that follows.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSlots[slotRow(mSlot)].firstWait));
  playOneShot(this, kRoarSound);
  shakeCamera(4.0f, 30.0f);
  playRole(kOpen);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSlots[slotRow(mSlot)].secondWait));
  playRole(kClose);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  playRole(kOpen);
  for (L.t = 0.0f; L.t < 120.0f; L.t += getDeltaTime()) {
    shakeCamera(8.0f, 30.0f);
    QEL_CO_YIELD();
  }
  playRole(kClose);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  QEL_CO_END();
}

bool cBsWork04Head::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  while (!isHpEmpty()) {
    if ((mCtrlFlags & kToWait) != 0) {
      mCtrlFlags &= ~kToWait;
      startAction(&cBsWork04Head::coActionWait, "coActionWait");
    }
    // Checked after kToWait, so if both requests are pending the head-up move is the action
    // started last.
    if ((mCtrlFlags & kToHeadUp) != 0) {
      mCtrlFlags &= ~kToHeadUp;
      startAction(&cBsWork04Head::coActionHeadUp, "coActionHeadUp");
    }
    // A defeated head keeps the look and hit setting it had, since nothing here rewrites them any
    // more.
    if ((mCtrlFlags & kDefeated) == 0) applySlotLook();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04Head::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mState = kStateWait;
  for (;;) {
    // A command equal to the current state is left alone, so an order to wait does not restart
    // this coroutine.
    if (mCommand != 0 && mCommand != mState) {
      const int32_t command = mCommand;
      // Cleared before the action starts, or the head would repeat the same action on its next
      // return to waiting.
      mCommand = 0;
      startCommandedAction(command);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- actions ----

bool cBsWork04Head::coActionChangeHead(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f; float from = 0.0f; float to = 0.0f;);
  // Stopped during the swing, the head still arrives in its new slot.
  if (coFrame->resume == -1 && (mCtrlFlags & kMoving) != 0) {
    mCtrlFlags &= ~kMoving;
    mSlot = mNextSlot;
    mCtrlFlags |= kIdle;
  }
  QEL_CO_BEGIN();
  // The state is published before the hold, because the body can only see that the head has taken
  // the command by reading it.
  mState = kStateChange;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  // The release is used up here; left set, it would let the next action run straight through its
  // own hold.
  mCtrlFlags &= ~kGo;
  // Starts from the angle the head really has, sway included, so the swing begins without a jump.
  L.from = mAngle;
  L.to = kSlots[slotRow(mNextSlot)].angle;
  // With kIdle down, coFloat stops writing mAngle and only follows it, so the two do not fight
  // over the head's place.
  mCtrlFlags &= ~(kIdle | kNextLook);
  mCtrlFlags |= kMoving;
  for (L.t = 0.0f; L.t <= 60.0f; L.t += getDeltaTime()) {
    {
      const float s = L.t / 60.0f;
      mAngle = hermite(L.from, L.to, s, 0.5f, 0.5f);
      // The head takes on the colour, depth and hit setting of its new slot after 60 percent of
      // the swing, while mSlot still names the old one. With steps of 1 that begins at t = 37.
      if (s > 0.6f) mCtrlFlags |= kNextLook;
      applyDisplayPoint();
    }
    QEL_CO_YIELD();
  }
  mCtrlFlags &= ~kMoving;
  mSlot = mNextSlot;
  mCtrlFlags |= kIdle;
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coActionHowling(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  mState = kStateHowl;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  mCtrlFlags &= ~kGo;
  playRole(kOpen);
  for (L.t = 0.0f; L.t < 120.0f; L.t += getDeltaTime()) {
    shakeCamera(4.0f, 10.0f);
    QEL_CO_YIELD();
  }
  playRole(kClose);
  while (!trackDone()) QEL_CO_YIELD();
  playRole(kBasic);
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coActionHeadUp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f; float from = 0.0f;);
  // Stopped early, the head rests again; a return half done is dropped too,
  // or the neck would go on swinging toward row 0 without end.
  if (coFrame->resume == -1 && (mCtrlFlags & (kHeadUpRise | kHeadUpReturn)) != 0) {
    mCtrlFlags &= ~(kHeadUpRise | kHeadUpReturn);
    mCtrlFlags |= kIdle;
  }
  QEL_CO_BEGIN();
  // This move is not commanded, so it has no hold of its own. It reports the change state to keep
  // the head from counting as waiting, and drops any release still pending so that it cannot leak
  // into the next action.
  mState = kStateChange;
  mCtrlFlags &= ~kGo;
  L.from = mAngle;
  mCtrlFlags &= ~(kIdle | kNextLook);
  mCtrlFlags |= kHeadUpRise;
  for (L.t = 0.0f; L.t <= 20.0f; L.t += getDeltaTime()) {
    mAngle = hermite(L.from, kHeadUpAngle, L.t / 20.0f, 1.0f, 0.1f);
    applyDisplayPoint();
    QEL_CO_YIELD();
  }
  mCtrlFlags &= ~kHeadUpRise;
  // The floor damage belongs to the moment the head reaches the top, and is skipped when there is
  // no damage source to apply.
  if (getForceDamageSource() != nullptr) applyForceDamage(this, cHitForceDamage::kFloor);
  shakeCamera(16.0f, 30.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mCtrlFlags |= kHeadUpReturn;
  L.from = mAngle;
  for (L.t = 0.0f; L.t <= 180.0f; L.t += getDeltaTime()) {
    // The way back leads to the angle of row 0 and takes nine times as long as the rise. The slot
    // fields are not touched.
    mAngle = hermite(L.from, kSlots[0].angle, L.t / 180.0f, 0.5f, 0.5f);
    applyDisplayPoint();
    QEL_CO_YIELD();
  }
  mCtrlFlags &= ~kHeadUpReturn;
  mCtrlFlags |= kIdle;
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coSubTurnBack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float speed = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    if (std::fabs(wrapAngle(0.0f - mMouthRot)) < kTurnStop) {
      // Within 2 degrees the drawing snaps to level, while mMouthRot keeps the small remainder
      // from which the next aim starts.
      if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.setIdentity();
      QEL_CO_RETURN();
    }
    aimTurn(0.0f, L.speed);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04Head::coActionEnergyShellShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f; float speed = 0.0f;);
  QEL_CO_BEGIN();
  mState = kStateEnergy;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  mCtrlFlags &= ~kGo;
  playRole(kOpen);
  while (!trackDone()) QEL_CO_YIELD();
  makeShot(kShotEnergy, mShotOrder, mObjController.mPosition, QelVec3());
  // The shot is made before this loop, and the mouth follows the player while it is under way. The
  // time grows with the order: 90, 140 and 190 for orders 0, 1 and 2.
  for (L.t = 0.0f; L.t < 50.0f * static_cast<float>(mShotOrder) + 90.0f; L.t += getDeltaTime()) {
    {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      const QelVec3 d = player - mObjController.mPosition;
      const float direction = std::atan2(d.y, d.x) / kDegToRad;
      // The sprite's mouth already points at about -132 degrees, so only the difference is turned.
      // A player straight to the left is at 180, which gives 312 and wraps to -48.
      aimTurn(wrapAngle(direction - kMouthBase), L.speed);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  playRole(kClose);
  // The mouth turns back while the closing track plays; whichever takes longer decides when the
  // head goes on.
  QEL_CO_CALL_ARGS(coSubTurnBack, new QelCoArgscoSubTurnBack);
  while (!trackDone()) QEL_CO_YIELD();
  playRole(kBasic);
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coActionFireShellShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f; float speed = 0.0f;);
  QEL_CO_BEGIN();
  mState = kStateFire;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  mCtrlFlags &= ~kGo;
  playRole(kOpen);
  // Unlike the energy shot, this one aims first and fires afterwards. The aim comes from the
  // slot's row, not the player, and the times 90, 150 and 210 for orders 0, 1 and 2 spread the
  // shots out.
  for (L.t = 0.0f; L.t < 60.0f * static_cast<float>(mShotOrder) + 90.0f; L.t += getDeltaTime()) {
    aimTurn(kSlots[slotRow(mSlot)].fireAim, L.speed);
    QEL_CO_YIELD();
  }
  while (!trackDone()) QEL_CO_YIELD();
  spawnFireShot();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  playRole(kClose);
  QEL_CO_CALL_ARGS(coSubTurnBack, new QelCoArgscoSubTurnBack);
  while (!trackDone()) QEL_CO_YIELD();
  playRole(kBasic);
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coSubChargedShot(QEL_CO_PARAMS) {
  // These live in the coroutine's frame because the glow, the sound and the link to the shot must
  // outlast the yields below.
  QEL_CO_LOCALS(cObjSeq line; QelTWeakPointer<cWork> shot; cWorkSoundControl sound;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoSubChargedShot);
  playRole(kRotOpen);
  while (!trackDone()) QEL_CO_YIELD();
  // The glow goes on the same layer as the head, or on the default one if the head has no
  // sequence.
  L.line.load(cBsWork04::kPackage, this, mSeq.get() ? mSeq.get()->layer() : cEmWork::kSeqLayer);
  L.line.play(hashName("Gravity_Line_end"));
  L.line.setPos(kChargeOffset);
  L.sound.setup(this, kChargeSound, kSoundGroup);
  L.sound.play();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  L.shot = A.kind == kShotSpecial ? spawnSpecialShot() : spawnGravityShot(A.subKind);
  L.sound.stop(0.0f);
  if (A.kind == kShotSpecial) {
    // The charge glow goes once the shot has fired; the head holds its pose
    // until the shot is gone.
    for (;;) {
      {
        cEshWorkBs04* special = cEshWorkBs04::dtiCast(L.shot.get());
        // Ends the glow once the special shot has arrived or is gone. A shot of another class has
        // no arrival to read, so only its end counts.
        if (!isShotLive(L.shot) || (special != nullptr && special->mArrived != 0)) break;
      }
      QEL_CO_YIELD();
    }
    L.line.end();
  }
  while (isShotLive(L.shot)) QEL_CO_YIELD();
  // For a gravity shot the glow lasts until the shot itself is gone.
  L.line.end();
  playRole(kRotClose);
  while (!trackDone()) QEL_CO_YIELD();
  playRole(kBasic);
  QEL_CO_END();
}

bool cBsWork04Head::coActionBeamShellShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mState = kStateBeam;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  // A fire signal left from an earlier attack is dropped too, or a later stage would shoot without
  // waiting for its turn.
  mCtrlFlags &= ~(kGo | kFire);
  playRole(kBasic);
  QEL_CO_CALL_ARGS(coSubTurnBack, new QelCoArgscoSubTurnBack);
  // Raised in advance so that a head with no shot in this attack already counts as done. Each
  // stage below lowers it only while its own shot is out.
  mCtrlFlags |= kShotDone;
  if (mShotOrder == 0) {
    mCtrlFlags &= ~kShotDone;
    QEL_CO_CALL_ARGS(coSubChargedShot, new QelCoArgscoSubChargedShot(kShotGravity, 0));
    mCtrlFlags |= kShotDone;
  }
  if (mShotOrder == 1 && mSlot == 1) {
    while ((mCtrlFlags & kFire) == 0) QEL_CO_YIELD();
    mCtrlFlags &= ~(kFire | kShotDone);
    QEL_CO_CALL_ARGS(coSubChargedShot, new QelCoArgscoSubChargedShot(kShotGravity, 1));
    mCtrlFlags |= kShotDone;
  }
  // The stages are not exclusive. A head with order 0 in slot 0 fires sub-kind 0 at once and,
  // unless kSingleBeam is set, waits here for the signal and fires sub-kind 3. A head in slot 2
  // fires sub-kind 4.
  if (((mCtrlFlags & kSingleBeam) == 0 && mSlot == 0) || mSlot == 2) {
    while ((mCtrlFlags & kFire) == 0) QEL_CO_YIELD();
    mCtrlFlags &= ~(kFire | kShotDone);
    QEL_CO_CALL_ARGS(coSubChargedShot, new QelCoArgscoSubChargedShot(kShotGravity, mSlot == 0 ? 3 : 4));
    mCtrlFlags |= kShotDone;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coActionSpecialShellShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mState = kStateSpecial;
  while ((mCtrlFlags & kGo) == 0) QEL_CO_YIELD();
  mCtrlFlags &= ~kGo;
  playRole(kBasic);
  // The charge point is a fixed offset that does not turn with the mouth, so the mouth must be
  // level before the charged shot begins.
  QEL_CO_CALL_ARGS(coSubTurnBack, new QelCoArgscoSubTurnBack);
  QEL_CO_CALL_ARGS(coSubChargedShot, new QelCoArgscoSubChargedShot(kShotSpecial, 0));
  startAction(&cBsWork04Head::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cBsWork04Head::coFloat(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float base = 0.0f; float phase = 0.0f;);
  QEL_CO_BEGIN();
  L.base = mAngle;
  for (;;) {
    if (isHpEmpty()) QEL_CO_RETURN();
    if ((mCtrlFlags & kIdle) != 0) {
      // Sways up to 3 degrees either side of the base. The step grows with the identity, so a full
      // sway takes about 628, 314 or 209 frames for heads 0, 1 and 2 and they drift apart.
      mAngle = L.base + 3.0f * std::sin(L.phase);
      L.phase += 0.01f * static_cast<float>(identity() + 1);
      if (L.phase >= 2.0f * kPi) L.phase -= 2.0f * kPi;
      applyDisplayPoint();
    } else {
      // While another move owns the angle, the base follows it and the phase stays 0. The sway
      // then resumes from exactly where the head was left, since sin(0) is 0.
      L.base = mAngle;
      L.phase = 0.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- death ----

bool cBsWork04Head::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last;);
  QEL_CO_BEGIN();
  mState = kStateDead;
  setHitEnable(false);
  startCoroutine(&cBsWork04Head::coDeadEff, new QelCoArgsAction, kDeadEffPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  // coDeadEff loops without an end of its own, so the explosions have to be stopped here before
  // the fall.
  stopCoroutines(kDeadEffPriority);
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kFall, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosX, -randFloat(), QelObjController::kForever);
  if (QelObjSeq* seq = mSeq.get()) seq->pause();
  // Makes the first measured movement 0, so a head already on the ground settles at once without a
  // bounce.
  L.last = mObjController.mPosition;
  for (;;) {
    {
      // What the head really moved in the last frame: the ground stops it,
      // so the bounces die down and a head at rest always settles.
      const float dy = mObjController.mPosition.y - L.last.y;
      L.last = mObjController.mPosition;
      const bool ground = isGrounded() || (mAdjustControl->mResult.flags & kGroundContact) != 0;
      // Throws the head back up at half the speed it came down: a last step of -8 gives 4. The
      // bounce halves each time until a step of at most 1 on the ground ends the loop.
      if (ground) setTweenVelocityAccel(QelObjController::kPosY, -0.5f * dy, kFall, QelObjController::kForever);
      if (ground && std::fabs(dy) <= 1.0f) break;
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  // Only a head without kDefeated is darkened and moved to the corpse layer; one with the flag
  // keeps its look.
  if ((mCtrlFlags & kDefeated) == 0)
    if (QelObjSeq* seq = mSeq.get()) {
      seq->setLayer(kCorpseLayer);
      addDispSortObjSeq(this, seq, 0.0f);
      for (int c = 0; c < 3; ++c) seq->mParams.mLocalColor[c] = kCorpseColour;
    }
  stopMove();
  mWorkFlags |= kWorkFlagDead;
  showBlinkLevel(kBlinkNone);
  QEL_CO_END();
}

bool cBsWork04Head::coDeadEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    // With steps of 1 this makes one explosion every four frames, at a random point up to 32 units
    // from the head's position in x and y.
    if (L.counter >= 4.0f) {
      L.counter = 0.0f;
      shakeCameraY(4.0f, 10.0f);
      const float u = randFloat(), v = randFloat();
      cBsWork04::spawnDeathExplosion(this,
                                     mObjController.mPosition + QelVec3(-32.0f + 64.0f * u, -32.0f + 64.0f * v, 0.0f));
    }
    L.counter += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
