/*
 * Carries one drill shot from construction to removal. The constructor places and faces it, hooks
 * up its single attack record and starts its track; coMain then sets one x tween going and polls
 * it each frame. When the tween has run out, coActionDisappear takes over, while drifting off
 * screen ends the shot at once without the vanishing track.
 */
#include "game/enemy_shots/cEshWorkEmS13.h"

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/enemies_side/cEmSideActions.h"

QEL_DEFINE_DTI(EshWorkEmS13::cDrill, cEshWork)

namespace EshWorkEmS13 {
namespace {

const HitAttackData kDrillAttack{HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0};
constexpr const char* kTrack = "DrillShall";

}  // namespace

cDrill::cDrill(const QelVec3& point, int32_t facing, int32_t userWord) : cEshWork(0, 0, 0, 0, userWord) {
  // The play requests pass no name text.
  mSeq.mTrackName = "";
  setPosition(point.x, point.y, point.z);
  setLinkFlipScale(true);
  emside::faceTo(*this, facing);
  mHitParams->mAttackData = &kDrillAttack;
  mHitParams->mAttackDataCount = 1;
  mSeq.loadWithHitParams("Emv13_01.osb", this, kLayer, true);
  mSeq.play(hashName(kTrack));
}

cDrill::~cDrill() = default;

bool cDrill::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The facing chosen in the constructor decides the sign: a drill facing left is given -180 over
  // 60 frames, 3 pixels a frame on average.
  mObjController.tween(QelObjController::kPosX, 0, false, isFacingLeft() ? -kDistance : kDistance, kFlightFrames);
  for (;;) {
    if (!isNearScreen()) {
      requestRemove();
      QEL_CO_RETURN();
    }
    // The x channel disappearing is the only sign of arrival; no distance or timer is kept.
    if (!hasTweenChannel(QelObjController::kPosX)) {
      changeAction(&cDrill::coActionDisappear, "coActionDisappear");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cDrill::coActionDisappear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  mSeq.play(hashName(kTrack));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

}  // namespace EshWorkEmS13
