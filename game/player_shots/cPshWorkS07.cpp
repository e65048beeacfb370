/*
 * Builds the third vehicle's side shots and holds the behaviour of its crusher. A fire call goes
 * through makeSideShot, which hands the job to an installed maker or else to buildSideShot. There
 * the control prepares the boot block, the kind adjusts it, and the shot is placed in a task layer
 * or, for the spark, under the vehicle. The crusher control registers what comes back in its count
 * list, which limits further shots.
 */
#include "game/player_shots/cPshWorkS07.h"

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cHitParams.h"
#include "game/effects/cEffSMAOmelleControl.h"
#include "game/player_shots/cPshSideShotMaker.h"
#include "game/player_shots/cPshWorkS08.h"
#include "game/players/cPlSMAOmelle.h"

QEL_DEFINE_DTI(cPshWorkS07Base, cPshWorkSideBase)
QEL_DEFINE_DTI(cPshWorkS07Crusher, cPshWorkS07Base)
QEL_DEFINE_DTI(cPshWorkS07Control, cPshWorkSideControlBase)

namespace {

// Held as a plain pointer and not deleted here: whoever installs a maker must keep it alive until
// another one or null replaces it.
cPshSideShotMaker* gMaker = nullptr;

const HitAttackData kCrusherAttack{0, 0, 50.0f, 1, 3, 16};
const uint32_t kShotSub[] = {0, 1};
constexpr int32_t kShotLayer = 5;

void vehicleSound(cWork& vehicle, uint32_t label) {
  cWork::SoundSPtr out;
  vehicle.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// The third vehicle's own shots, built from a boot block its control
// prepares at the vehicle's muzzle and aim.
QelWorkBase::SPtr buildSideShot(int32_t kind, cWork* shooter, cPshWorkSideControlBase* control, int32_t index) {
  cPlSMAOmelle* vehicle = cPlSMAOmelle::dtiCast(shooter);
  if (vehicle == nullptr || control == nullptr) return {};
  cPshWorkSideBase::cBootParam block;
  cPshWorkSideBase::initBootParam(block);
  // Runs before the switch because the cases overwrite fields of the prepared block, such as the
  // speed or the spark's position. A refusal here means no shot and no sound.
  if (!control->prepareShotEx(shooter, block)) return {};
  cPshWorkSideBase* shot = nullptr;
  switch (kind) {
    case cPshSideShotMaker::kCrusher:
      block.mSpeed = cPshWorkS07Crusher::kSpeed;
      shot = new cPshWorkS07Crusher(block);
      vehicleSound(*vehicle, cPshWorkS07Crusher::kSound);
      if (cEffSMAOmelleControl* effects = vehicle->effects()) effects->fireMuzzleFlash(vehicle, block.mPos);
      break;
    case cPshSideShotMaker::kMissile:
      block.mSpeed = cPshWorkS08Missile::kSpeed;
      block.mIgnoreTerrain = 1;
      block.mCreateParam[1] = index;
      shot = new cPshWorkS08Missile(block);
      // The volley is built one missile per call, so only the last index plays the sound;
      // otherwise it would start once per missile.
      if (index == cPshWorkS08Control::kVolley - 1) vehicleSound(*vehicle, cPshWorkS08Missile::kSound);
      break;
    case cPshSideShotMaker::kBind:
      block.mSpeed = cPshWorkS08W_Bind::kSpeed;
      shot = new cPshWorkS08W_Bind(block);
      vehicleSound(*vehicle, cPshWorkS08W_Bind::kSound);
      break;
    case cPshSideShotMaker::kSpark: {
      // The spark rides the vehicle: placed relative to it, in its task.
      block.mPos = QelVec3(0.0f, 8.0f, 0.0f);
      block.mCreateParam[0] = 1;
      block.mIgnoreTerrain = block.mPierce = block.mPassGuard = 1;
      block.mEndOffScreen = 0;
      block.mOrigin = nullptr;
      cPshWorkS08Spark* spark = new cPshWorkS08Spark(block);
      vehicleSound(*vehicle, cPshWorkS08Spark::kSound);
      spark->setContextWord(vehicle->getContextWord());
      spark->mLayerIndex = vehicle->mLayerIndex;
      vehicle->addChild(spark);
      spark->QelObjParams::mParent = vehicle;
      // Leaves before the shared ending, since the spark already hangs under the vehicle and must
      // not be attached to the shot layer as well.
      return QelWorkBase::SPtr(spark);
    }
    default:
      return {};
  }
  QelWorkBase::SPtr held(shot);
  shot->attachToLayer(kShotLayer, nullptr);
  return held;
}

}  // namespace

void setSideShotMaker(cPshSideShotMaker* maker) { gMaker = maker; }

QelWorkBase::SPtr makeSideShot(int32_t kind, cWork* shooter, cPshWorkSideControlBase* control, int32_t index) {
  // An installed maker replaces the builder entirely and receives just the kind and the shooter,
  // not the control or the index.
  if (gMaker != nullptr) return gMaker->makeShot(kind, shooter);
  return buildSideShot(kind, shooter, control, index);
}

// ---- the crusher ----

cPshWorkS07Crusher::cPshWorkS07Crusher(const cBootParam& block) : cPshWorkS07Base(block) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = "Pl_Omelle_Effect.osb";
  // Two tracks cover three aims: index 1 has its own, index 2 uses the level track turned by 90
  // degrees below, and other values show it unturned.
  seq.mStartTrack = hashName(block.mAimIndex == 1 ? "Crusher_RightUp" : "Crusher_Right");
  seq.mLayer = 20;
  seq.mAttackRecords = &kCrusherAttack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kShotSub;
  seq.mSubCount = 2;
  setupSeq(seq);
  if (block.mAimIndex == 2) mSeqAngle = 90.0f;
  updateSeqTransform();
}

bool cPshWorkS07Crusher::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createAngleMoveControl()->start(mSpeed, mAngle);
  for (;;) {
    {
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  setMoveControl(nullptr);
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

bool cPshWorkS07Crusher::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only an end by contact shows the hit track, and the kill waits until it has finished; other
  // ends kill at once.
  if (isContactEnd()) {
    mSeq.play(hashName("Crusher_Hit"));
    while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// ---- the control ----

cPshWorkS07Control::cPshWorkS07Control() : mCount(new cPshSideCountControl) { mWeaponType = 0; }

bool cPshWorkS07Control::fire(cWork* shooter) {
  // The list is pruned once a frame by the vehicle (update): a crusher that
  // ended this frame still counts until then.
  if (mCount->count() >= kMaxCrushers) return false;
  // An empty result is not registered, so it takes no place in the limit.
  if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kCrusher, shooter, this))
    registerShotInCountControl(mCount.get(), shot.get());
  return true;
}
