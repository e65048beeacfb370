/*
 * Drops a shell whose coMain starts the fall and then watches the screen while the action runs.
 * Terrain contact in coActionFall and a struck target in checkDestroyOnHit both lead to
 * coActionExplode, which shows the effect and removes the shell.
 */
#include "game/enemy_shots/cEshWorkEmS11.h"

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"
#include "game/enemy_shots/cEshWork00.h"

QEL_DEFINE_DTI(EshWorkEmS11::cShell, cEshWork)

namespace EshWorkEmS11 {
namespace {

const HitAttackData kShellAttack{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0};
constexpr int32_t kBombEffect = 14;  // "Bomb_crst"
constexpr int32_t kEffectLayer = 23;

}  // namespace

cShell::cShell(const QelVec3& point, int32_t facing, int32_t userWord) : cEshWork(0, 0, 0, 0, userWord) {
  setPosition(point.x, point.y, point.z);
  setDirection(facing);
  mHitParams->mAttackData = &kShellAttack;
  mHitParams->mAttackDataCount = 1;
  mSeq.loadWithHitParams("EnemyShell.osb", this, kLayer, true);
  setTerrainHitBox(0, 0, 8, 8, 0);
}

cShell::~cShell() = default;

cShell* cShell::create(const QelVec3& point, int32_t facing, int32_t userWord) {
  return new cShell(point, facing, userWord);
}

bool cShell::checkDestroyOnHit(cHitWork*, uint8_t) {
  changeAction(&cShell::coActionExplode, "coActionExplode");
  // False even though the shell is finished, because coActionExplode removes it.
  return false;
}

bool cShell::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cShell::coActionFall, "coActionFall");
  for (;;) {
    if (!isNearScreen()) {
      requestRemove();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cShell::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Shell_Bomb"));
  {
    // 32 to 60 pixels ahead, drawn per shell.
    const float r = static_cast<float>(getRandom() & 7u);
    // The draw of 0 to 7 moves the distance in steps of 4: 0 gives 32, 3 gives 44 and 7 gives 60.
    const float toss = 16.0f * (2.0f + r / 4.0f);
    mObjController.tween(QelObjController::kPosX, 2, false, isFacingLeft() ? -toss : toss, kTossFrames);
  }
  // The wait that follows has no time limit. A shell that meets no terrain is removed by the
  // screen test in coMain.
  mObjController.tween(QelObjController::kPosY, 5, false, kFallStep, 1.0f);
  while ((mAdjustControl->mResult.flags & cEshWork00::kContactBits) == 0) QEL_CO_YIELD();
  changeAction(&cShell::coActionExplode, "coActionExplode");
  QEL_CO_END();
}

bool cShell::coActionExplode(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Turned off before the effect so that the shell strikes nothing more on its way out.
  setHitEnable(false);
  mObjController.stopMoveTweens();
  cEffWork01::createBattleEffect(this, kBombEffect, 0.0f, mObjController.mPosition, kEffectLayer, true);
  requestRemove();
  QEL_CO_END();
}

}  // namespace EshWorkEmS11
