/*
 * Flies a ship in eight directions over the map through loops that share a few fields.
 * coUpdateInput turns held keys into mMoveDir, mFacingDir and mBoost; coActionNormal makes
 * velocity and engine sound of them, and coUpdateSeq the body's sequence and rotation. coAdjust
 * applies the velocity and then the terrain adjustment. main sets the terrain mode, then
 * coInitialize starts input and body, and coMain starts the flight and stays alive.
 */
#include "game/players/cPlSpaceShip.h"

#include <cfloat>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/menus/cStageSelectView.h"

QEL_DEFINE_DTI(cPlSSEventData, QelObject)
QEL_DEFINE_DTI(cPlSpaceShip, cPlWork)

namespace {

constexpr const char* kMapPackage = "Planet_Select.osb";
constexpr const char* kGuestPackage = "Pl_GiantPibbo_02.osb";
constexpr float kSpeed = 2.0f, kBoostRate = 2.0f, kMoveLimit = 16.0f;

// The ship's hit shape: one touch trigger, and its sensing rectangle.
const HitAttackData kTrigger[1] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const uint32_t kSensor[1] = {cHitParams::kSensor};

bool isDiagonal(int32_t dir) { return dir == 0 || dir == 2 || dir == 5 || dir == 7; }

}  // namespace

// The package chosen here has to be in the scene's resource list: kind 1 uses the one
// appendResourceList adds for mode 2, other kinds the map package.
cPlSpaceShip::cPlSpaceShip(int32_t kind, int32_t b, int32_t c, int32_t d) : cPlWork(kind, b, c, d) {
  const char* package = kind == 1 ? kGuestPackage : kMapPackage;
  setWorkDef(2);
  mBodySeq.loadWithHitParams(package, this, kBodyLayer, false);
  if (QelObjSeq* seq = mBodySeq.get()) {
    mBodySeq.play(hashName("Cursor"));
    seq->clonePalette();
  }
  mSubObjSeq = mBodySeq.get();
  playDamageBlink(package);
  mAtariSeq.loadWithHitParams(package, this, kBodyLayer, true);
  mAtariSeq.play(hashName("PLHit"));
  setTerrainHitBox(0, 0, 12, 12, 0x08900000);
  // The hit parameters point at these arrays, which are constants at file level and so outlive the
  // ship. Each count must match its array's length.
  mHitParams->mAttackData = kTrigger;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kSensor;
  mHitParams->mDefenceKindCount = 1;
  mHitFlags |= kHitEnable;
  mCenterOffset = QelVec3();
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  if (mAdjustControl) {
    mAdjustControl->registerState(QelAdjustControl::kFly, cTRV2ShipAdjustControlFly::staticDTI(), true);
    // main passes this state to setTerrainMode before anything else runs, so the ship begins in
    // flight.
    mAdjustControl->mNextState = QelAdjustControl::kFly;
  }
}

cPlSpaceShip::~cPlSpaceShip() {
  // The sounds were set up with this ship as their work, so they are stopped while it still
  // exists.
  mIdleSound.stop(0.0f);
  mMoveSound.stop(0.0f);
  mBoostSound.stop(0.0f);
  mAtariSeq.end();
  mBodySeq.end();
}

void cPlSpaceShip::appendResourceList(std::vector<std::string>& list, int32_t mode) {
  if (mode == 2)
    list.push_back(std::string("Addon:1:").append(kGuestPackage));
  else
    list.emplace_back(kMapPackage);
}

QelVec3 cPlSpaceShip::getShipDirVector(int32_t dir) {
  // The order follows the direction numbers. Diagonals have length 1.41 here, and applyMove brings
  // them back to 1.
  static const QelVec3 kDirs[8] = {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, 0, 0},
                                   {1, 0, 0},   {-1, 1, 0}, {0, 1, 0},  {1, 1, 0}};
  if (dir < 0 || dir >= 8 || !::getCurrentScene()) return QelVec3();
  if (const cStageSelectView* map = getStageSelectView(); map && (map->stateFlags() & kSceneBusyFlag)) return QelVec3();
  return kDirs[dir];
}

int32_t cPlSpaceShip::planetNoOfAttr(uint32_t attr) {
  // Whole values are compared, not single bits: 0x60000 matches no case and gives 1. The numbers
  // do not follow bit order, as 0x400000 gives 33 and 0x800000 gives 7.
  switch (attr) {
    case 0x20000: return 2;
    case 0x40000: return 3;
    case 0x80000: return 4;
    case 0x100000: return 5;
    case 0x200000: return 6;
    case 0x800000: return 7;
    case 0x400000: return 33;
    default: return 1;
  }
}

bool cPlSpaceShip::isDemoActive() {
  const EvCmdSeq::cDemo* demo = EvCmdSeq::getDemo();
  return demo && demo->checkFlag(EvCmdSeq::cDemo::kFlagDemoRunning);
}

int32_t cPlSpaceShip::getPlanetNo() {
  QelVec3 p;
  getPosition(p);
  return getPlanetNoAt(p);
}

int32_t cPlSpaceShip::getPlanetNoAt(const QelVec3& position) {
  return planetNoOfAttr(getMapAttrAt(position, mAdjustControl.get()));
}

// The last heading chooses between the straight and diagonal sets, while movement and boost choose
// within the set. Facing 7 at rest gives Cursor_Naname; facing 4 in unboosted flight gives
// Cursor_Move.
uint32_t cPlSpaceShip::getBodySeqHash() {
  if (mFacingDir == kNoDir) return hashName("Cursor");
  const bool diagonal = isDiagonal(mFacingDir);
  if (mMoveDir == kNoDir) return diagonal ? hashName("Cursor_Naname") : hashName("Cursor");
  if (!mBoost) return diagonal ? hashName("Cursor_Naname_Move") : hashName("Cursor_Move");
  return diagonal ? hashName("Cursor_Naname_MoveUP") : hashName("Cursor_MoveUp");
}

void cPlSpaceShip::applyFacingRotation() {
  constexpr float kPi = 3.1415927f;
  float angle;
  // The rotation moves in quarter turns because diagonals have sequences of their own: at angle 0
  // the straight one serves right (4) and the diagonal one up-right (7). A quarter turn makes
  // these up (6) and up-left (5).
  switch (mFacingDir) {
    case 4:
    case 7: angle = 0.0f; break;
    case 5:
    case 6: angle = kPi / 2; break;
    case 0:
    case 3: angle = kPi; break;
    default: angle = 3 * kPi / 2; break;
  }
  if (QelObjSeq* body = mBodySeq.get()) {
    // This runs every frame, so the matrix is reset first; otherwise the turns would add up.
    body->mParams.mLocalMatrix.setIdentity();
    body->mParams.mLocalMatrix.rotateZ(angle);
  }
}

// The speed argument is not used; kSpeed and the boost set the pace. A diagonal at speed 2 moves
// about 1.41 on each axis, so it is no faster than a straight course.
void cPlSpaceShip::applyMove(const QelVec3& dir, float) {
  QelVec3 v;
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (length > 0.0f) v = QelVec3(dir.x / length, dir.y / length, dir.z / length) * (kSpeed * (mBoost ? kBoostRate : 1.0f));
  // Both channels are written even for a zero vector, since the velocity set last frame has no
  // practical end and would carry the ship on.
  setTweenVelocity(QelObjController::kPosX, v.x, FLT_MAX);
  setTweenVelocity(QelObjController::kPosY, v.y, FLT_MAX);
}

void cPlSpaceShip::updateMove() {
  const QelVec3 dir = getShipDirVector(mMoveDir);
  applyMove(dir, getWalkSpeed());
  // Muting comes after applyMove, so a muted ship still flies.
  if (mSoundMute) {
    mIdleSound.stop(0.0f);
    mMoveSound.stop(0.0f);
    mBoostSound.stop(0.0f);
    return;
  }
  if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f) {
    mBoostSound.stop(0.0f);
    mMoveSound.stop(0.0f);
    // The sound is started only when it is not already playing; otherwise it would begin again
    // each frame.
    if (!mIdleSound.isPlaying()) {
      mIdleSound.setup(this, kIdleSound, kSoundGroup);
      mIdleSound.play();
    }
    return;
  }
  mIdleSound.stop(0.0f);
  // Pressing or releasing boost in flight swaps the two roles, so one engine sound stops before
  // the other starts.
  cWorkSoundControl& on = mBoost ? mBoostSound : mMoveSound;
  cWorkSoundControl& off = mBoost ? mMoveSound : mBoostSound;
  off.stop(0.0f);
  if (!on.isPlaying()) {
    on.setup(this, mBoost ? kBoostSound : kMoveSound, kSoundGroup);
    on.play();
  }
}

void cPlSpaceShip::setEventData(const cPlEventData& data) {
  // isEventControlled answers by whether mEventData is held, so a nonzero type ends event control
  // and type 0 changes nothing.
  if (data.mType != 0) mEventData.reset();
}

// The hit points live in the game manager, not in the ship. Without a manager this is null, and
// coInitialize then starts the ship at 0.
uint8_t* cPlSpaceShip::getHpRef() {
  cGameManager* g = getGameManager();
  return g ? &g->vehicleHp() : nullptr;
}

bool cPlSpaceShip::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mAdjustControl) setTerrainMode(mAdjustControl->mNextState);
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cPlSpaceShip::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const uint8_t* hp = getHpRef();
    setHp(hp ? *hp : 0, getMaxHp(kOwnKind));
  }
  startCoroutine(&cPlSpaceShip::coUpdateInput, nullptr, kInputPriority);
  startCoroutine(&cPlSpaceShip::coUpdateSeq, nullptr, kSeqPriority);
  QEL_CO_END();
}

bool cPlSpaceShip::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Clearing the key first ensures that a second run of coMain does not leave two flight loops
  // writing the same channels.
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = hashName("coActionNormal");
  startCoroutine(&cPlSpaceShip::coActionNormal, nullptr, kActionPriority);
  // The endless yield keeps main from reaching its end while the ship is in use.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSpaceShip::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The controller moves the ship first, so the terrain adjustment works on this frame's
    // position.
    mObjController.update();
    if (mAdjustControl) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, false, false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSpaceShip::coUpdateInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const cStageSelectView* map = getStageSelectView();
      const bool skip = !::getCurrentScene() || getWorldTimeScale() <= 0.0f ||
                        (map && (map->stateFlags() & kSceneBusyFlag));
      // A skipped frame keeps the old directions and boost. Under the busy flag the ship still
      // halts, because getShipDirVector returns zero, but its sequence stays the moving one.
      if (!skip) {
        int32_t d = kNoDir;
        if (isDownKeyHold()) d = 1;
        else if (isUpKeyHold()) d = 6;
        // The vertical choice is merged with the horizontal one: down (1) with left becomes 0, up
        // (6) with right becomes 7. When opposite keys are held, down wins over up and left over
        // right.
        if (isLeftKeyHold()) d = d == 1 ? 0 : d == 6 ? 5 : 3;
        else if (isRightKeyHold()) d = d == 1 ? 2 : d == 6 ? 7 : 4;
        mBoost = isBoostKeyHold() ? 1 : 0;
        mPrevMoveDir = mMoveDir;
        mMoveDir = d;
        // Releasing all keys leaves the heading alone, so the body keeps pointing the way it last
        // flew.
        if (d != kNoDir) mFacingDir = d;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSpaceShip::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateMove();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSpaceShip::coUpdateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (QelObjSeq* body = mBodySeq.get()) {
      const uint32_t next = getBodySeqHash();
      // Without a player the current hash counts as 0, so the wanted sequence is played. A
      // matching hash is left alone, which keeps a running sequence from restarting.
      const uint32_t current = body->player() ? body->trackHash() : 0;
      if (next != current) mBodySeq.play(next);
    }
    // The rotation is applied even when the sequence stays the same: turning from right to up
    // keeps Cursor_Move and changes only the angle.
    applyFacingRotation();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
