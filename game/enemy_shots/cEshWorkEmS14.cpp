/*
 * Runs a stationary beam in three stages, wind-up, loop and wind-down, inside coActionBeam, while
 * coMain merely starts that action and idles. The loop stage polls the weak owner link, the screen
 * test and a timer, and refreshes the hum every frame. Whichever condition fails first, the beam
 * still plays its closing track before it is killed.
 */
#include "game/enemy_shots/cEshWorkEmS14.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"

QEL_DEFINE_DTI(cEshWorkEmS14, cEshWork)

namespace {

constexpr HitAttackData kBeamAttack[1] = {{0, 0, cEshWorkEmS14::kDamage, 0, 0, 0}};

}  // namespace

cEshWorkEmS14::cEshWorkEmS14(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setupSequence();
}

cEshWorkEmS14::~cEshWorkEmS14() { mSound.stop(0.0f); }

void cEshWorkEmS14::setupSequence() {
  setLinkFlipScale(true);
  QelVec3& s = mObjController.mScale;
  // Taking the absolute value first makes the sign depend on the facing alone, so an already
  // negative scale is not flipped back.
  s.x = isFacingLeft() ? -std::fabs(s.x) : std::fabs(s.x);
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  mHitParams->mAttackData = kBeamAttack;
  mHitParams->mAttackDataCount = 1;
}

cEshWorkEmS14* cEshWorkEmS14::create(cWork* owner, int32_t facing, float x, float y, float z) {
  cEshWorkEmS14* beam = new cEshWorkEmS14();
  beam->setPosition(x, y, z);
  emside::faceTo(*beam, facing);
  beam->mOwner = owner;
  return beam;
}

bool cEshWorkEmS14::isOriginInView() {
  if (::getCurrentScene() == nullptr) return false;
  QelVec3 camera;
  getCameraPos(camera);
  const float x = mObjController.mPosition.x;
  // Only the far side is limited. Facing right with the camera at x 1000, an origin at 1224 passes
  // and one at 1225 does not, while one far to the left still passes because the beam reaches into
  // the view.
  return isFacingLeft() ? x >= camera.x - kOriginReach : x <= camera.x + kOriginReach;
}

void cEshWorkEmS14::updateBeamSound() {
  const bool audible = isNearScreen() && isOriginInView();
  if (!audible) {
    mSound.stop(0.0f);
    return;
  }
  // Setup is repeated only when the control holds another label or group, so calling this every
  // frame keeps one hum.
  if (mSound.mLabel != kLoopSound || mSound.mGroup != kSoundGroup) mSound.setup(this, kLoopSound, kSoundGroup);
  mSound.play();
}

bool cEshWorkEmS14::isOwnerAlive() const {
  const QelTSharedPointer<cWork> owner = mOwner.lock();
  return owner && !owner->isKill();
}

bool cEshWorkEmS14::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEshWorkEmS14::coActionBeam, "coActionBeam");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkEmS14::coActionBeam(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  // Unwound from outside (the beam removed), the hum stops with it.
  if (coFrame->resume == -1) mSound.stop(0.0f);
  QEL_CO_BEGIN();
  mSeq.play(hashName("Laser_In"));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  mSeq.play(hashName("Laser_Loop"));
  // A beam created with a null owner fails this test at once and goes from Laser_In straight to
  // Laser_Out. The timer starts after the wind-up, so the limit covers the loop stage alone.
  while (L.timer <= kLongestBeam && isOwnerAlive() && isNearScreen()) {
    updateBeamSound();
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  mSound.stop(0.0f);
  mSeq.play(hashName("Laser_Out"));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
