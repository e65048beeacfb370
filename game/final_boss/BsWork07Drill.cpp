/*
 * Runs the red drill and the green melon as actors whose creation arguments choose their
 * behaviour. Each constructor sets up track, terrain box and hit data; coMainChild then starts one
 * action and idles while it runs. A normal drill flies until it touches terrain, then bores while
 * helper coroutines time the boring and throw smoke, with mBored ending the block loop. A charged
 * drill is an unhittable controller that launches further drills as children, counting its two
 * rows in mRowsRunning. The melon moves and grows in separate coroutines, so a hit can stop the
 * growth alone. Launchers must set direction, and walls for a charged drill, before the action
 * starts.
 */
#include "game/final_boss/BsWork07Drill.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/final_boss/BsWork07Block.h"
#include "game/final_boss/BsWork07Effects.h"

QEL_DEFINE_DTI(BsWork07::SecondForm::cRedShell, BsWork07::SecondForm::cEmWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cGreenShell, BsWork07::SecondForm::cEmWork)

namespace BsWork07::SecondForm {
namespace {

const HitAttackData kDrillDamage1[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const HitAttackData kDrillDamage2[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};

// Compared with mActionHash, so each string must stay equal to the name given to changeAction;
// after a rename the comparison would quietly stop matching.
constexpr uint32_t kDrillNormalHash = hashName("coActionNormal");
constexpr uint32_t kDrillChargeHash = hashName("coActionCharge");
constexpr uint32_t kMelonMoveHash = hashName("coActionMove");
constexpr uint32_t kSmokeActiveHash = hashName("coActionActive");
constexpr float kDrillTiny = 1.1920929e-7f;

// A sound held for the life of a coroutine, stopped when it ends.
struct DrillHeldSound {
  cWorkSoundControl::SPtr control;
  void start(cWork* owner, uint32_t label) {
    control = new cWorkSoundControl;
    control->setup(owner, label, cWork::kSoundGroup);
    control->play();
  }
  // The control is still null if the coroutine ended before start() was called, as when a drill is
  // destroyed in flight.
  ~DrillHeldSound() {
    if (control) control->stop(0.0f);
  }
};

// Works in the plane and drops z. A zero vector gives a default vector and avoids a division by
// zero; (1, -1) becomes about (0.707, -0.707), so diagonal flight is no faster than straight.
QelVec3 drillNormalised(const QelVec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0.0f ? QelVec3(v.x / length, v.y / length, 0.0f) : QelVec3();
}

}  // namespace

// ---- drill ----

const int32_t* cRedShell::getHitRect(uint32_t charged) {
  // The charged box is 64 high and its centre is raised by 32, so it stands on the point where the
  // drill is placed.
  static const std::array<std::array<int32_t, 4>, 2> kRects = {{{0, 0, 16, 16}, {0, 32, 16, 64}}};
  return tableAt(kRects, charged).data();
}

// Blocks fly back out of the wall, against the drill. A drill facing right turns entry 0 into 180
// - 30 = 150, up and to the left; one facing left keeps 30.
float cRedShell::blockAngle(uint32_t entry, int32_t facing) {
  static const std::array<float, 5> kAngles = {30.0f, 45.0f, 60.0f, 37.5f, 52.5f};
  const float a = tableAt(kAngles, entry);
  return facing == 0 ? 180.0f - a : a;
}

// Walls are tested before floor and ceiling, so a corner reporting 0x55 counts as the right side.
// The caller takes a negative result as no contact yet.
int32_t cRedShell::contactSide(uint32_t flags) {
  if (flags & 0x11u) return kRightSide;
  if (flags & 0x22u) return kLeftSide;
  if (flags & 0x44u) return kFloorSide;
  if (flags & 0x88u) return kCeilingSide;
  return -1;
}

// The first argument picks straight (0) or diagonal (1) flight, a nonzero second one the charged
// form, and a nonzero third one makes a charged drill a child of a row.
cRedShell::cRedShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEmWork(std::clamp(a, 0, 1), b, c, d, setTag) {
  cResourceDesc desc;
  initResourceDesc(desc);
  const uint32_t track = getShellTrackHash(b != 0 ? kChargeDrillAppear : (mCreateArgs[0] == 1 ? kShotDrill2 : kShotDrill1));
  desc.mMainTrack = track;
  desc.mDamageTrack = static_cast<int32_t>(track);
  std::copy_n(getHitRect(b != 0 ? 1u : 0u), 4, desc.mBox);
  desc.mRectAttrs = b != 0 ? kDrillDamage2 : kDrillDamage1;
  desc.mRectAttrCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
}

// The smoke effects sit in a layer of their own, so they are marked for removal before the drill
// drops its references.
cRedShell::~cRedShell() {
  for (QelTSharedPointer<cShellEffect>& e : mShellEffects) {
    if (e) e->setKill(true);
    e = nullptr;
  }
  mShellEffects.clear();
}

// Charged drills take hits without losing hit points; a normal one can be destroyed.
void cRedShell::filterTakenDamage(const QelHitContact&, cHitResultData& result) {
  if (mCreateArgs[1] != 0) result.mDamage = 0;
}

// Killing the controller keeps its rows from launching more children. A child already raised
// matches neither hash, so nothing is done to it here and it can finish its tracks.
void cRedShell::onBossDefeated() {
  cEmWork::onBossDefeated();
  if (mActionHash == kDrillChargeHash) setKill(true);
  else if (mActionHash == kDrillNormalHash) startActionDieCommon();
}

bool cRedShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[1] == 0) {
    playOneShot(*this, kSound);
    changeAction(&cRedShell::coActionNormal, "coActionNormal");
  } else if (mCreateArgs[2] == 0) {
    changeAction(&cRedShell::coActionCharge, "coActionCharge");
  } else {
    changeAction(&cRedShell::coActionChargeChild, "coActionChargeChild");
  }
  // The action runs beside this coroutine, which idles so that the main routine does not end
  // first.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cRedShell::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop; DrillHeldSound sound; QelVec3 dir; QelVec3 tip; int32_t side = 0;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kBoreLayer);
  setTerrainMode(QelAdjustControl::kFly);
  L.dir = drillNormalised(QelVec3(mDirection == 0 ? 1.0f : -1.0f, mCreateArgs[0] == 1 ? -1.0f : 0.0f, 0.0f));
  flyAlong(*this, L.dir, kSpeed);
  // Yields before the first test, so the flags come from a frame in which the drill has moved.
  do {
    QEL_CO_YIELD();
  } while (contactSide(mAdjustControl->mResult.flags) < 0);
  L.side = contactSide(mAdjustControl->mResult.flags);
  // The tip lies one box width ahead of the contact position. It is fixed here because the drill
  // creeps on, while smoke and blocks should keep coming from the same spot.
  L.tip = mObjController.mPosition + L.dir * kBoxWidth;
  // Terrain would hold the drill at the surface, so collision is switched off before it sinks in,
  // 16 units over 180 frames or about 0.09 a frame.
  setTerrainMode(QelAdjustControl::kFree);
  L.sound.start(this, kBoreSound);
  flyAlong(*this, L.dir, kBoreDepth / kBoreFrames);
  mBored = false;
  startCoroutine(&cRedShell::coSubActionNormal, new QelCoArgs, kActionPriority);
  startCoroutine(&cRedShell::coSubActionGenerateEffect, new QelCoArgsBore(L.tip, L.side), kActionPriority);
  // mBored is tested between blocks and not during the wait, so the last block may come after the
  // 180 frames. Waits of 100 and 90 give blocks at 100 and 190, and then the drill dies.
  while (!mBored) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f + randFloat() * 120.0f));
    spawnBlock(L.tip);
  }
  startActionDieCommon();
  QEL_CO_END();
}

bool cRedShell::coSubActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBoreFrames));
  mBored = true;
  QEL_CO_END();
}

// Has no exit of its own; it throws smoke at random intervals until the drill's coroutines are
// stopped.
bool cRedShell::coSubActionGenerateEffect(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsBore);
  for (;;) {
    L.wait = randFloat() * 15.0f;
    if (L.wait > 0.0f) {
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.wait));
    } else {
      // A zero wait still gives up a frame, so no turn of this endless loop can run on without
      // yielding.
      QEL_CO_YIELD();
    }
    spawnShellEffect(A.tip, A.side);
  }
  QEL_CO_END();
}

// Scatters the smoke along the surface: up and down on a wall, sideways on floor or ceiling. With
// a box 16 high, a random 0.25 gives 4 - 8, so 4 below the tip.
void cRedShell::spawnShellEffect(const QelVec3& tip, int32_t side) {
  QelVec3 at = tip;
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  if (side == kRightSide || side == kLeftSide) {
    const float h = float(box.mHeight);
    at.y += randFloat() * h - h / 2.0f;
  } else {
    const float w = float(box.mWidth);
    at.x += randFloat() * w - w / 2.0f;
  }
  acquireShellEffect(at);
}

// Reuses an effect that has finished and adds a new one when the others are still active, so the
// pool grows no larger than the most smoke shown at once. The vector keeps the reference; the
// returned pointer is for immediate use.
cShellEffect* cRedShell::acquireShellEffect(const QelVec3& point) {
  cShellEffect* effect = nullptr;
  for (const auto& e : mShellEffects)
    if (e && e->mActionHash != kSmokeActiveHash) {
      effect = e.get();
      break;
    }
  if (effect == nullptr) {
    effect = new cShellEffect(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    effect->attachToLayer(kEffectGroup, nullptr);
    mShellEffects.push_back(effect);
  }
  placeSubActor(*effect, point);
  effect->startActionActive();
  return effect;
}

// Size, angle and facing are drawn separately, so the way the block is mirrored says nothing about
// where it flies. Its fields are set before it joins the layer.
void cRedShell::spawnBlock(const QelVec3& tip) {
  cGmkWork98* block =
      new cGmkWork98(static_cast<int32_t>(getRandom() & 1u), 0, 0, 0, static_cast<int32_t>(getContextWord()));
  block->mMoveMode = cGmkWork98::kStraight;
  block->mAngle = blockAngle(getRandom() % 5u, mDirection);
  placeSubActor(*block, tip);
  block->setDirection(static_cast<int32_t>(getRandom() & 1u));
  block->attachToLayer(kBlockGroup, nullptr);
  playOneShot(*this, kBlockSound);
}

bool cRedShell::coActionCharge(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(DrillHeldSound sound;);
  QEL_CO_BEGIN();
  // The controller marks the middle of the rows and deals no hits; the children do that.
  mHitFlags &= ~kHitEnable;
  L.sound.start(this, kRowSound);
  // Set to 2 before either row starts, since each row takes one off when it ends and the
  // controller dies at zero.
  mRowsRunning = 2;
  startCoroutine(&cRedShell::coSubActionCharge, new QelCoArgsSign(-1.0f), kActionPriority);
  startCoroutine(&cRedShell::coSubActionCharge, new QelCoArgsSign(1.0f), kActionPriority);
  while (mRowsRunning > 0) QEL_CO_YIELD();
  L.sound.control->stop(0.0f);
  setKill(true);
  QEL_CO_END();
}

// Raises a drill every 10 frames, stepping outward from the placed position until the next would
// lie past the wall. From x 100 with the right wall at 150 the right row stands at 116 and 140 and
// ends at 164.
bool cRedShell::coSubActionCharge(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float x = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsSign);
  L.x = mPlacedPos.x + A.sign * kRowStart;
  for (;;) {
    if ((A.sign <= 0.0f && L.x < mLeftWallX) || (A.sign > 0.0f && L.x > mRightWallX)) break;
    spawnChargeChild(QelVec3(L.x, mPlacedPos.y, mPlacedPos.z));
    L.x += A.sign * kRowStep;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRowFrames));
  }
  --mRowsRunning;
  QEL_CO_END();
}

void cRedShell::spawnChargeChild(const QelVec3& point) {
  // The third argument must be 1: with 0 the child would become a controller itself and start rows
  // of its own.
  cRedShell* child = new cRedShell(0, 1, 1, 0, static_cast<int32_t>(getContextWord()));
  placeSubActor(*child, point);
  child->setDirection(mDirection);
  child->mRightWallX = mRightWallX;
  child->mLeftWallX = mLeftWallX;
  child->attachToLayer(kShotGroup, nullptr);
}

bool cRedShell::coActionChargeChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playShellTrack(kChargeDrillAppear);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playShellTrack(kChargeDrill);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(0.5f));
  playShellTrack(kChargeDrillEnd);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cRedShell::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coActionDieDef);
  QEL_CO_END();
}

// ---- melon ----

cGreenShell::cGreenShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEmWork(std::clamp(a, 0, 1), b, c, d, setTag) {
  setLinkFlipScale(false);
  cResourceDesc desc;
  initResourceDesc(desc);
  desc.mMainTrack = getShellTrackHash(kMelon);
  desc.mDamageTrack = static_cast<int32_t>(getShellTrackHash(kMelon));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 12;
  desc.mBox[3] = 12;
  desc.mRectAttrs = kDrillDamage1;
  desc.mRectAttrCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFly);
  // Makes scale and terrain box agree with the starting size before the first frame: 12 / 96 gives
  // a scale of 0.125 and a 12 by 12 box.
  setSize();
}

cGreenShell::~cGreenShell() = default;

void cGreenShell::filterTakenDamage(const QelHitContact&, cHitResultData& result) { killingHit(kKillingType, result); }

// A hit of kind 1 freezes the melon at its present size and sends it upward. Growth has a priority
// of its own so that it can be stopped without ending the movement.
bool cGreenShell::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  if (result.mAttack.mKind == 1 && mActionHash == kMelonMoveHash) {
    stopCoroutines(kGrowPriority);
    setMoveDir(QelVec3(0.0f, 1.0f, 0.0f));
  }
  return false;
}

void cGreenShell::onBossDefeated() {
  cEmWork::onBossDefeated();
  if (mActionHash == kMelonMoveHash) startActionDieCommon();
}

// The scale follows the exact size, while the terrain box needs whole pixels and is rounded to the
// nearest: 12.6 gives 13.
void cGreenShell::setSize() {
  mObjController.mScale.x = mSize / kArtSize;
  mObjController.mScale.y = mSize / kArtSize;
  const int32_t d = static_cast<int32_t>(std::floor(mSize + 0.5f));
  setTerrainHitBox(0, 0, d, d, static_cast<int32_t>(0x80010000u));
}

void cGreenShell::setMoveDir(const QelVec3& dir) {
  const QelVec3 d = drillNormalised(dir);
  flyAlong(*this, d, kSpeed);
  // The melon asks for the same direction on every frame of contact; this test keeps the turn
  // sound to real changes of direction.
  if (std::fabs(d.x - mMoveDir.x) >= kDrillTiny || std::fabs(d.y - mMoveDir.y) >= kDrillTiny) {
    mMoveDir = d;
    playOneShot(*this, kTurnSound);
  }
}

bool cGreenShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    uint8_t hit = 0;
    const float ceiling = queryMapRect(*this, mObjController.mPosition, 0, 32, &hit);
    // Leaves room for a fully grown melon: a ceiling at 300 gives a limit of 196. If none is found
    // the limit stays at FLT_MAX and terrain contact is never switched off. It must be known
    // before coActionMove starts.
    if (hit) mCeilingLimit = ceiling - kMaxSize;
  }
  playOneShot(*this, kSound);
  setTweenVelocity(QelObjController::kRotZ, (float(mDirection) * 2.0f - 1.0f) * kSpin, QelObjController::kForever);
  changeAction(&cGreenShell::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Floor or ceiling contact sends the melon along its facing, and wall contact without either sends
// it up. The loop ends once it is off screen.
bool cGreenShell::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  startCoroutine(&cGreenShell::coSpread, new QelCoArgs, kGrowPriority);
  setMoveDir(QelVec3(forward(), mCreateArgs[0] == 1 ? -1.0f : 0.0f, 0.0f));
  for (;;) {
    QEL_CO_YIELD();
    if (!isNearScreen()) break;
    {
      const uint32_t flags = mAdjustControl->mResult.flags;
      if (flags & 0xccu) setMoveDir(QelVec3(forward(), 0.0f, 0.0f));
      else if (flags & 0x33u) setMoveDir(QelVec3(0.0f, 1.0f, 0.0f));
      // Above the limit the terrain is ignored, so the melon passes through the ceiling. The state
      // test makes the switch happen once.
      if (mAdjustControl->mState != QelAdjustControl::kFree && mObjController.mPosition.y > mCeilingLimit)
        setTerrainMode(QelAdjustControl::kFree);
    }
  }
  startActionDieCommon();
  QEL_CO_END();
}

// Adds one pixel a frame, or two if the second argument is set, so full size takes 92 or 46
// frames. The box is resized along with the art, or the melon would sink into the floor as it
// grows.
bool cGreenShell::coSpread(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mSize = std::min(mSize + getDeltaTime() * (mCreateArgs[1] != 0 ? 2.0f : 1.0f), kMaxSize);
    setSize();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGreenShell::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Spin and both movement tweens are stopped first, so the melon bursts where it is.
  mObjController.stopTween(QelObjController::kRotZ);
  mObjController.stopTween(QelObjController::kPosX);
  mObjController.stopTween(QelObjController::kPosY);
  playOneShot(*this, kDieSound);
  playShellTrack(kMelonEnd);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  // Leaving the screen and the boss's defeat also end here, so the status flag decides whether
  // those deaths drop an item as well.
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  setKill(true);
  QEL_CO_END();
}

}  // namespace BsWork07::SecondForm
