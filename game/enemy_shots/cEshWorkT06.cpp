/*
 * Moves a shot along a spiral by writing its position each frame, and ends it through one shared
 * routine. coActionMove advances radius and phase and sets kEndRequested at the end radius; coMain
 * waits for that bit and calls startEnd. A hit takes a shorter way: checkDestroyOnHit sets
 * kTouched, which stops the move loop, and calls startEnd itself.
 */
#include "game/enemy_shots/cEshWorkT06.h"

#include <cmath>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cScene.h"
#include "game/scenes/cScenePauseManager.h"

QEL_DEFINE_DTI(cEshWorkT06, cEshWork)

namespace {

constexpr const char* kShellFile = "EnemyShell.osb";
constexpr const char* kFlightTrack = "Shell_Through_S";
constexpr const char* kEndTrack = "Shell_Through_S_End";
constexpr uint32_t kSubActionPriority = 384;

// A missing scene or pause manager counts as not paused, so the spiral keeps running.
bool isScenePaused(cScene* scene) {
  cScenePauseManager* pauses = scene != nullptr ? scene->getPauseManager() : nullptr;
  return pauses != nullptr && pauses->stackSize() != 0;
}

}  // namespace

cEshWorkT06::cEshWorkT06(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  mSeq.loadWithHitParams(kShellFile, this, kLayer, true);
  mSeq.play(hashName(kFlightTrack));
  // The standard top-view shell's box and tables: one damage point on
  // contact; it passes through terrain.
  cEshWork00::setupTopShot(*this, QelAdjustControl::kFree);
  mCenterOffset = QelVec3(0.0f, 18.0f, 0.0f);
}

cEshWorkT06::~cEshWorkT06() = default;

cEshWorkT06* cEshWorkT06::create(const QelVec3& pos, float phaseDeg) {
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEshWorkT06* shell = new cEshWorkT06();
  // Has to be set before the shell runs, since coActionMove takes the position it finds at its
  // start as the spiral's centre.
  shell->setPosition(pos.x, pos.y, pos.z);
  shell->mPhase = phaseDeg;
  shell->attachToLayer(kTaskGroup, nullptr);
  return shell;
}

bool cEshWorkT06::checkDestroyOnHit(cHitWork*, uint8_t) {
  mStateFlags |= kTouched;
  startEnd();
  return false;
}

// Stopping first means a second call, such as a touch while the end track plays, replaces the
// running coActionEnd instead of adding another. coActionMove was started at kAdjustPriority,
// which is not stopped here; only kTouched ends it.
void cEshWorkT06::startEnd() {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSubActionPriority);
  mActionHash = hashName("coActionEnd");
  startCoroutine(&cEshWorkT06::coActionEnd, nullptr, kActionPriority);
}

bool cEshWorkT06::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEshWorkT06::coActionMove, nullptr, kAdjustPriority);
  while ((mStateFlags & kEndRequested) == 0) QEL_CO_YIELD();
  startEnd();
  QEL_CO_END();
}

bool cEshWorkT06::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float radius = 0.0f; QelTWeakPointer<cScene> scene;);
  QEL_CO_BEGIN();
  mCentre = mObjController.mPosition;
  L.scene = ::getCurrentScene();
  while ((mStateFlags & kTouched) == 0) {
    if (!isScenePaused(L.scene.get())) {
      QelVec3& p = mObjController.mPosition;
      // The place is computed before the steps below, so the first pass puts the shell on the
      // centre itself. Radius 72 comes about the 73rd unpaused pass, after 72 * 8 = 576 degrees of
      // turning.
      const QelVec3 out = angleToVector(mPhase) * L.radius;
      p.x = mCentre.x + out.x;
      p.y = mCentre.y + out.y;
      // The picture is turned by the negated phase in radians: a phase of 90 gives -pi/2.
      if (QelObjSeq* seq = mSeq.get())
        seq->mParams.mLocalMatrix.setRotationZ(-mPhase * std::numbers::pi_v<float> / 180.0f);
      const float d = (p - mCentre).length();
      L.radius += kRadiusStep;
      mPhase += kPhaseStep;
      // One correction is enough for a phase that starts within 0 to 360, as a step adds only 8:
      // 356 becomes 364 and then 4.
      if (mPhase > 360.0f) mPhase -= 360.0f;
      else if (mPhase < 0.0f) mPhase += 360.0f;
      if (d >= kEndRadius) mStateFlags |= kEndRequested;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkT06::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName(kEndTrack));
  mObjController.stopTween(QelObjController::kPosX);
  mObjController.stopTween(QelObjController::kPosY);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
