/*
 * Flies a vehicle's main-gun shell, the cartridge thrown out with it and a wave missile. A
 * constructor loads the sprite, hit data and terrain box and starts coActionNormal; the attach
 * call has to come before that coroutine's first step, which reads the position and the facing or
 * mirror flag. During flight checkDestroyOnHit and the terrain test only raise mHit and
 * mTerrainHit, while coAdjust steps the controller and the terrain. coActionNormal watches for the
 * end, makes a burst where the shot has one, reports to the vehicle where a counter exists, and
 * kills the shot.
 */
#include "game/player_shots/cPshWorkS01.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/player_shots/cPshEffects.h"
#include "game/player_shots/cPshWorkS05.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cPshWorkS01, cPshWork)
QEL_DEFINE_DTI(cPshWorkS01Cardridge, cPshWork)
QEL_DEFINE_DTI(cPshWorkS03, cPshWork)

namespace {

constexpr float kPi = 3.14159265358979323846f;
const uint32_t kSubRecords[] = {0};

// One gun level of the main-gun shot.
struct LevelRow {
  // Indexed by aim. The upward entry repeats the forward track, and the constructor gives that
  // sprite its quarter turn.
  const char* tracks[3];
  // Filled only in the cluster row. The constructor reads it only for a strong cluster shell, so
  // the null entries are not hashed.
  const char* strongTracks[3];
  float speed;
  HitAttackData attack;
  HitAttackData strongAttack;
  int32_t terrainState;
  int32_t flashForward, flashOther;
  // Null in the last row: coActionNormal takes a separate branch for kBuster that does not read
  // it.
  const char* hitTrack;
  // The vehicle's live-shot counter told on the end; -1 none.
  int32_t counter;
};

// Indexed by cPshWorkS01::Level, so the rows must keep the order of that enum.
const LevelRow kLevels[4] = {
    {{"G-Crusher_Right", "G-Crusher_RightUp", "G-Crusher_Right"},
     {nullptr, nullptr, nullptr},
     5.5f,
     {0, 0, 50.0f, 1, 3, 16},
     {},
     QelAdjustControl::kFly,
     1,
     2,
     "G-Crusher_Hit",
     0},
    {{"NormalShot_Right", "NormalShot_RightUp", "NormalShot_Right"},
     {nullptr, nullptr, nullptr},
     5.5f,
     {0, 0, 5.0f, 1, 7, 0},
     {},
     QelAdjustControl::kFly,
     3,
     4,
     "NormalShot_Hit",
     -1},
    {{"A-Cluster_Normal_Right", "A-Cluster_Normal_RightUp", "A-Cluster_Normal_Right"},
     {"A-Cluster_Strong_Right", "A-Cluster_Strong_RightUp", "A-Cluster_Strong_Right"},
     4.5f,
     {0, 0, 10.0f, 1, 4, 16},
     {0, 0, 30.0f, 1, 4, 16},
     QelAdjustControl::kFree,
     3,
     4,
     "A-Cluster_Hit",
     1},
    {{"R-Buster_Right", "R-Buster_RightUp", "R-Buster_Right"},
     {nullptr, nullptr, nullptr},
     12.0f,
     {0, 0, 70.0f, 1, 5, 16},
     {},
     QelAdjustControl::kFly,
     7,
     8,
     nullptr,
     2},
};

const HitAttackData kCartridgeAttack{0, 0, 30.0f, 1, 4, 0};
const HitAttackData kMissileAttack{0, 0, 30.0f, 1, 8, 0};

// An index out of range becomes 0 rather than the nearest end: clampIndex(3, 3) is 3, but
// clampIndex(4, 3) is 0.
int32_t clampIndex(int32_t v, int32_t last) { return v < 0 || v > last ? 0 : v; }

void setAttack(cPshWork& shot, const HitAttackData* attack) {
  // Only the pointer is stored, so the attack must outlive the shot. The callers here pass entries
  // of constant tables.
  shot.mHitParams->mAttackData = attack;
  shot.mHitParams->mAttackDataCount = 1;
  shot.mHitParams->mDefenceKinds = kSubRecords;
  shot.mHitParams->mDefenceKindCount = 1;
}

// The controller step and the terrain step with the facing.
void stepGunShot(cPshWork& shot) {
  // The controller moves the shot first, so the terrain step judges the new position.
  shot.mObjController.update();
  QelAdjustControlResult result;
  shot.mAdjustControl->update(result, shot.isFacingLeft(), false, 1.0f, 1.0f);
}

void spawnEffect(const char* file, const char* track, const QelVec3& at, uint32_t sound = cEffWork00::kNone) {
  cEffWork00::cCreateInfo info;
  info.mFile = file;
  info.mTrack = hashName(track);
  info.mPosition = at;
  info.mMasterCheck = false;
  if (sound != cEffWork00::kNone) {
    info.mSoundLabel = sound;
    info.mSoundGroup = cWork::kSoundGroup;
  }
  cEffWork00::create(info);
}

// The link is weak because the vehicle can be gone before its shot ends; then, or when the shooter
// is no cPlSMABase, there is nobody to tell.
void tellVehicle(const QelTWeakPointer<cWork>& link, int32_t counter) {
  if (counter < 0) return;
  if (cWork::SPtr vehicle = link.lock())
    if (cPlSMABase* v = cPlSMABase::dtiCast(vehicle.get())) v->onShotEnd(counter);
}

}  // namespace

// ---- the main-gun shot ----

cPshWorkS01::cPshWorkS01(int32_t level, int32_t aim, int32_t strong, int32_t unused)
    : cPshWork(level, aim, strong, unused), mLevel(clampIndex(level, 3)), mAim(clampIndex(aim, 2)) {
  setWorkDef(1);
  mVehicleGroup = currentCharacterGroup();
  const LevelRow& row = kLevels[mLevel];
  // The strong flag has no effect on the other levels, which have neither a strong track nor a
  // strong attack.
  const bool strongShell = mLevel == kCluster && strong != 0;
  setAttack(*this, strongShell ? &row.strongAttack : &row.attack);
  mSeq.loadWithHitParams(getShellFileName(mVehicleGroup), this, 20, true);
  mSeq.play(hashName(strongShell ? row.strongTracks[mAim] : row.tracks[mAim]));
  if (mAim == 2)
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.rotateZ(kPi / 2.0f);
  faceGunShot(*this);
  setTerrainHitBox(0, 0, 2, 2, 0x10000);
  mAdjustControl->mNextState = row.terrainState;
  // Whatever already runs at the two action priorities is stopped, so it does not go on beside
  // coActionNormal.
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionNormal");
  startCoroutine(&cPshWorkS01::coActionNormal, nullptr, kActionPriority);
}

cPshWorkS01::~cPshWorkS01() = default;

void cPshWorkS01::attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t facing, int32_t layer) {
  attachGunShot(*this, *this, vehicle, offsetX, offsetY, facing, layer);
}

bool cPshWorkS01::checkDestroyOnHit(cHitWork* target, uint8_t) {
  mHit = 1;
  // A gun shot on the charging FullAB ball feeds its charge; the unpowered
  // shot adds nothing.
  cPshWorkS05* ball = target != nullptr ? cPshWorkS05::dtiCast(target) : nullptr;
  if (ball != nullptr && ball->kind() == cPshWorkS05::kFullAb && mLevel != kNormal)
    ball->addCharge(ball->mChargeLevel <= 3 ? 3.0f : 2.0f);
  // The shot is not destroyed from here. coActionNormal sees mHit and ends it, which keeps the
  // burst and the report to the vehicle in one place.
  return false;
}

bool cPshWorkS01::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    stepGunShot(*this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Sets a constant velocity once, then only watches for the end; coAdjust does the moving. What
// must last over a yield is kept in members, not in locals.
bool cPshWorkS01::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    static constexpr float kWords[3] = {0.0f, 8192.0f, 16384.0f};
    const LevelRow& row = kLevels[mLevel];
    // 65535 stands for a full turn, so 8192 is about 45 degrees and 16384 about 90. A diagonal
    // shot of speed 5.5 gets about 3.89 on each axis, with x negated when facing left.
    const float angle = kWords[mAim] / 65535.0f * 2.0f * kPi;
    mVelocity[0] = row.speed * std::cos(angle) * (mDirection == 1 ? -1.0f : 1.0f);
    mVelocity[1] = row.speed * std::sin(angle);
    setTweenVelocity(QelObjController::kPosX, mVelocity[0], QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, mVelocity[1], QelObjController::kForever);
    shotEffects().createMuzzleFlash(mObjController.mPosition, mDirection, mAim == 2 ? 90.0f : 0.0f,
                                    mAim == 1 ? row.flashOther : row.flashForward, this);
  }
  // A shot exactly 32 outside the screen still flies; the first distance above that ends it.
  while (offScreenDistance(*this) <= kScreenMargin && mHit == 0 && mTerrainHit == 0) {
    // Terrain contact ends a shot of any level, but a kind-16 code does not stop the cluster
    // shell. The yield follows, so the loop notices the flag on its next step.
    mTerrainHit = hadTerrainContact(*this) || (mLevel != kCluster && isOnKind16Code(*this)) ? 1 : 0;
    QEL_CO_YIELD();
  }
  // A shot that merely left the screen skips the burst but still reports its end below.
  if (mHit != 0 || mTerrainHit != 0) {
    if (mLevel == kBuster) {
      spawnEffect("Battle.osb", "Bomb_S", mObjController.mPosition);
      shakeCamera(2.0f, 8.0f);
      SoundSPtr sound;
      playSound(sound, kBusterSound, kSoundGroup, 0.0f, kSoundPriority);
    } else {
      spawnEffect(getShellFileName(mVehicleGroup), kLevels[mLevel].hitTrack, mObjController.mPosition);
    }
  }
  // Each way out of the loop comes through here once. A new exit that skipped this call would
  // leave the vehicle's counter untold.
  tellVehicle(mShooter, kLevels[mLevel].counter);
  setKill(true);
  QEL_CO_END();
}

// ---- the cluster cartridge ----

cPshWorkS01Cardridge::cPshWorkS01Cardridge(int32_t, int32_t, int32_t, int32_t) : cPshWork(0, 0, 0, 0) {
  setWorkDef(2);
  mVehicleGroup = currentCharacterGroup();
  setAttack(*this, &kCartridgeAttack);
  mSeq.loadWithHitParams(getShellFileName(mVehicleGroup), this, 20, true);
  mSeq.play(hashName("A-Cluster_Cartridge"));
  // Sets the x scale to match the direction and turns the mirror flag on, which attachGunShot
  // needs to flip the sprite for a left-facing shooter.
  faceGunShot(*this);
  setTerrainHitBox(0, 0, 2, 2, 0x10000);
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionNormal");
  startCoroutine(&cPshWorkS01Cardridge::coActionNormal, nullptr, kActionPriority);
}

cPshWorkS01Cardridge::~cPshWorkS01Cardridge() = default;

void cPshWorkS01Cardridge::attachToShooter(cWork* shooter, float offsetX, float offsetY, int32_t facing) {
  attachGunShot(*this, *this, shooter, offsetX, offsetY, facing, 20);
}

// Any hit counts, whatever the target; the coroutine does the bursting and killing.
bool cPshWorkS01Cardridge::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHit = 1;
  return false;
}

bool cPshWorkS01Cardridge::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    stepGunShot(*this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkS01Cardridge::coActionNormal(QEL_CO_PARAMS) {
  // The sideways speed is opposite to the facing: with randFloat() at 0.5 it is -1 facing right
  // and +1 facing left.
  QEL_CO_BEGIN();
  // Thrown up and back from the gun, then falling.
  setTweenVelocity(QelObjController::kPosX, randFloat() + (mDirection == 1 ? 1.0f : -1.0f) - 0.5f,
                   QelObjController::kForever);
  // The upward speed of 3.0 loses 0.2 per time unit, so the cartridge climbs for 15 units and then
  // falls.
  setTweenVelocityAccel(QelObjController::kPosY, 3.0f, -0.2f, QelObjController::kForever);
  // There is no margin here, unlike the shell: the first distance other than 0 ends the cartridge.
  while (offScreenDistance(*this) == 0.0f && mHit == 0 && mTerrainHit == 0) {
    mTerrainHit = hadTerrainContact(*this) || isOnKind16Code(*this) ? 1 : 0;
    QEL_CO_YIELD();
  }
  // Off the screen's edge it simply goes; on a target or the ground it bursts.
  if (mHit != 0 || mTerrainHit != 0)
    spawnEffect(getShellFileName(mVehicleGroup), "A-Cluster_Cartridge_Bomb", mObjController.mPosition, kBombSound);
  setKill(true);
  QEL_CO_END();
}

// ---- the wave missile ----

cPshWorkS03::cPshWorkS03(int32_t aim, int32_t wave)
    : cPshWork(0, aim, wave, 27), mAim(clampIndex(aim, 2)), mWave(clampIndex(wave, 2)) {
  setWorkDef(3);
  mVehicleGroup = currentCharacterGroup();
  setAttack(*this, &kMissileAttack);
  mSeq.loadWithHitParams(getSubWeaponFileName(mVehicleGroup), this, 20, true);
  mSeq.play(hashName("Missile_Right"));
  faceGunShot(*this);
  setTerrainHitBox(0, 0, 4, 4, 0);
  // The missile passes through terrain: its loop tests mHit and the screen distance but not
  // mTerrainHit.
  mAdjustControl->mNextState = QelAdjustControl::kFree;
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionNormal");
  startCoroutine(&cPshWorkS03::coActionNormal, nullptr, kActionPriority);
}

cPshWorkS03::~cPshWorkS03() = default;

// Keeps the facing at 0 even for flight to the left. The direction goes into mMirror instead,
// because the sprite is turned to its path by a rotation, and a flipped scale on top of that would
// mirror it a second time.
void cPshWorkS03::attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t mirror) {
  mShooter = vehicle;
  mMirror = mirror != 0 ? 1 : 0;
  // Undoes the flip that faceGunShot made if the shot was built facing left.
  if (mLinkFlipScale && mDirection == 1) mObjController.mScale.x = -mObjController.mScale.x;
  mDirection = 0;
  if (vehicle != nullptr) {
    const QelVec3& p = vehicle->mObjController.mPosition;
    setPosition(p.x + (mMirror == 1 ? -offsetX : offsetX), p.y + offsetY, p.z);
  }
}

bool cPshWorkS03::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHit = 1;
  return false;
}

bool cPshWorkS03::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    stepGunShot(*this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkS03::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The path is measured from this point, so the missile has to be placed before this first step.
  mBasePos = mObjController.mPosition;
  mBasePosCopy = mBasePos;
  mWavePhase = 0.0f;
  mDistance = 0.0f;
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kDrawLayer);
  // Hits and the screen distance are the only ends. No burst is made for either.
  while (offScreenDistance(*this) <= kScreenMargin && mHit == 0) {
    {
      const float dt = getDeltaTime();
      // The phase is in degrees: at 8 per time unit a full wave takes 45 units, in which the
      // missile advances 6 * 45 = 270.
      if (mWave == 1) mWavePhase += kPhaseSpeed * dt;
      if (mWave == 2) mWavePhase -= kPhaseSpeed * dt;
      mDistance += kSpeed * dt;
      static constexpr float kAimDeg[3] = {0.0f, 45.0f, 90.0f};
      // The sway runs at right angles to the flight. Aimed forward in wave mode 1, after 11.25
      // units the phase is 90, so the missile is 67.5 ahead and 32 above its base; mode 2 puts it
      // 32 below.
      const float a = kAimDeg[mAim] * kPi / 180.0f, across = a + kPi / 2.0f;
      const float sway = kAmplitude * std::sin(mWavePhase * kPi / 180.0f);
      const float s = mMirror == 1 ? -1.0f : 1.0f;
      const QelVec3 before = mObjController.mPosition;
      // The position is computed afresh from the base and the total distance, so rounding does not
      // pile up from step to step. Mirroring negates the whole x part and leaves y alone.
      const QelVec3 next(mBasePos.x + s * (std::cos(a) * mDistance + std::cos(across) * sway),
                         mBasePos.y + std::sin(a) * mDistance + std::sin(across) * sway, before.z);
      setControllerPosition(next);
      if (QelObjSeq* seq = mSeq.get()) {
        QelMatrix& m = seq->mParams.mLocalMatrix;
        // The heading is absolute, so the matrix is cleared first; otherwise each step's rotation
        // would add to the last. Level flight to the left gives 180 degrees.
        m.setIdentity();
        m.rotateZ(std::atan2(next.y - before.y, next.x - before.x));
      }
    }
    QEL_CO_YIELD();
  }
  tellVehicle(mShooter, 4);
  setKill(true);
  QEL_CO_END();
}
