/*
 * Flies a shot on constant-velocity tweens and checks each frame for a reason to stop. coMain sets
 * the velocity, then watches the screen range, the touch bit set by checkDestroyOnHit and the
 * terrain result; a terrain contact may redirect the shot once. The ways out of its loops meet in
 * endFlight, which halts the motion and starts coActionEnd to play the end track and kill the
 * shot.
 */
#include "game/enemy_shots/cEshWorkT07.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cHitParams.h"
#include "game/enemy_shots/cEshWork00.h"

QEL_DEFINE_DTI(cEshWorkT07, cEshWork)

namespace {

constexpr const char* kShellFile = "EnemyShell.osb";
constexpr const char* kFlightTrack = "Shell_S";
constexpr const char* kEndTrack = "Shell_S_End";
constexpr uint32_t kSubActionPriority = 384;

}  // namespace

cEshWorkT07::cEshWorkT07(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  mSeq.loadWithHitParams(kShellFile, this, kLayer, true);
  mSeq.play(hashName(kFlightTrack));
  cEshWork00::setupTopShot(*this, QelAdjustControl::kFly);
}

cEshWorkT07::~cEshWorkT07() = default;

cEshWorkT07* cEshWorkT07::create(const QelVec3& pos, float angle, bool reversed) {
  if (!hasSceneTaskGroup(kTaskGroup)) {
    // Static, so the message is printed once per run of the program and not for each refused
    // shell.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "T07 shell: no scene takes enemy shots; the shell is not fired\n");
    }
    return nullptr;
  }
  cEshWorkT07* shell = new cEshWorkT07();
  shell->setPosition(pos.x, pos.y, pos.z);
  // coMain reads the direction bit and the angle once, at its start, so both are filled in before
  // the shell is attached.
  if (reversed) shell->mStateFlags |= kReversed;
  shell->mFlightAngle = angle;
  shell->attachToLayer(kTaskGroup, nullptr);
  return shell;
}

bool cEshWorkT07::checkDestroyOnHit(cHitWork*, uint8_t) {
  mStateFlags |= kTouched;
  return false;
}

void cEshWorkT07::flyAlong(float degrees, float speed) {
  // At 90 degrees and speed 3 this gives x +3 and y 0; speed -3 gives x -3.
  const QelVec3 v = angleToVector(degrees) * speed;
  setTweenVelocity(QelObjController::kPosX, v.x, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, v.y, QelObjController::kForever);
}

bool cEshWorkT07::touchedTerrain() const { return (mAdjustControl->mResult.flags & cEshWork00::kContactBits) != 0; }

void cEshWorkT07::endFlight() {
  mObjController.stopTween(QelObjController::kPosX);
  mObjController.stopTween(QelObjController::kPosY);
  // The stops must come before the start below, because coActionEnd runs at the same priority and
  // would be stopped with the rest.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSubActionPriority);
  mActionHash = hashName("coActionEnd");
  startCoroutine(&cEshWorkT07::coActionEnd, nullptr, kActionPriority);
}

bool cEshWorkT07::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  flyAlong(mFlightAngle * 180.0f / std::numbers::pi_v<float>, (mStateFlags & kReversed) != 0 ? -kSpeed : kSpeed);
  for (;;) {
    if (!isNearScreen() || (mStateFlags & kTouched) != 0) break;
    if (touchedTerrain()) {
      if (!cEshWork00::isDeflectedByGimmick(*this)) break;
      {
        QelVec3 p;
        getTargetPlayerPos(p, true);
        const QelVec3& at = mObjController.mPosition;
        // Uses the positive speed whatever kReversed says; a negative one would send the shell
        // away from the player.
        flyAlong(vectorToAngle(p - at), kSpeed);
      }
      // Deflected once: any further contact ends the shell.
      for (;;) {
        // Yields before testing, since the terrain result still holds the contact that caused the
        // deflection and would end the shell at once.
        QEL_CO_YIELD();
        if (!isNearScreen() || (mStateFlags & kTouched) != 0 || touchedTerrain()) break;
      }
      break;
    }
    QEL_CO_YIELD();
  }
  endFlight();
  QEL_CO_END();
}

bool cEshWorkT07::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // If the end track cannot be played there is nothing to wait for, and the shell is removed
  // directly.
  if (mSeq.play(hashName(kEndTrack)) != nullptr) {
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
