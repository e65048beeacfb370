/*
 * Flies a shot in a straight line until it meets terrain or a target, then plays an end track and
 * removes it. coMain switches to coActionMove and idles; that one coroutine covers everything from
 * launch to kill. checkDestroyOnHit only raises mHit, which the flight loop reads along with the
 * terrain result.
 */
#include "game/enemy_shots/cEshWorkT14.h"

#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI(cEshWorkT14, cEshWork)

namespace {

const HitAttackData kAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 1, 0, 0}};
constexpr uint32_t kContactBits = 0xff;

}  // namespace

cEshWorkT14::cEshWorkT14(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  setWorkDef(kWorkDef);
  mSeq.loadWithHitParams("Emh14_01.osb", this, kLayer, true);
  mHitParams->mAttackData = kAttack;
  mHitParams->mAttackDataCount = 1;
  // Bottom offset -4 plus half the height: the box is centred on the position.
  setTerrainHitBox(0, 0, 8, 8, 0);
}

cEshWorkT14::~cEshWorkT14() = default;

cEshWorkT14* cEshWorkT14::create(const QelVec3& centre, float r, float a) {
  cEshWorkT14* shot = new cEshWorkT14(0, 0, 0, 0);
  // The same angle gives both the offset and the flight, so the shot continues along its radius: r
  // 10 and a pi/2 start it 10 above the centre in y, moving along +y.
  shot->setPosition(centre.x + std::cos(a) * r, centre.y + std::sin(a) * r, centre.z);
  shot->mMoveAngle = a;
  return shot;
}

bool cEshWorkT14::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHit = true;
  return false;
}

bool cEshWorkT14::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEshWorkT14::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkT14::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Shell"));
  mObjController.mRotation.z = mMoveAngle;
  setTweenVelocity(QelObjController::kPosX, std::cos(mMoveAngle) * kSpeed, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, std::sin(mMoveAngle) * kSpeed, QelObjController::kForever);
  while ((mAdjustControl->mResult.flags & kContactBits) == 0 && !mHit) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  mSeq.play(hashName("Shell_End"));
  // Sequence and player are looked up again on each pass, so losing either ends the wait instead
  // of keeping the shot alive.
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && mSeq.get()->player()->mEnded == 0)
    QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
