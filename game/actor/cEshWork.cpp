#include "game/actor/cEshWork.h"

#include <cmath>
#include <cstdint>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI_ABSTRACT(cEshWork, cActWork)

namespace {

// Below this time step a motion is not scaled up to cover its distance in
// one step.
constexpr float kMinTimeStep = 0.01f;

void adjustOnce(QelAdjustControl& control) {
  QelAdjustControlResult result;
  control.update(result, false, false, 1.0f, 1.0f);
}

}  // namespace

cEshWork::cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cActWork(a, b, c, d), mSeqMatControl(new cQelObjSeqMatControl) {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindEnemyShot);
  setHitGroup(1);
  mHitFlags |= kHitEnable;
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  if (cWorkGroup* shots = getWorkGroup(cWorkGroup::kEnemyShots)) shots->add(this);
}

cEshWork::~cEshWork() { mSeqMatControl = nullptr; }

void cEshWork::moveThroughTerrain(const QelVec3& d, float perStep) {
  setTweenVelocity(QelObjController::kPosX, d.x * perStep, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, d.y * perStep, QelObjController::kForever);
  mObjController.update();
  adjustOnce(*mAdjustControl);
}

void cEshWork::spawnWithTerrainOffset(float x, float y, float z, float targetX, float targetY) {
  setPosition(x, y, z);
  const float step = getDeltaTime();
  const float perStep = step > kMinTimeStep ? 1.0f / step : 1.0f;
  moveThroughTerrain(QelVec3(targetX - x, 0.0f, 0.0f), perStep);
  moveThroughTerrain(QelVec3(0.0f, targetY - mObjController.mPosition.y, 0.0f), perStep);
  QelVec3 rest(targetX - mObjController.mPosition.x, targetY - mObjController.mPosition.y, 0.0f);
  if (std::fabs(rest.x) < kMinOffset) rest.x = 0.0f;
  if (std::fabs(rest.y) < kMinOffset) rest.y = 0.0f;
  mObjController.stopMoveTweens();
  mObjController.update();
  adjustOnce(*mAdjustControl);
  if (std::sqrt(rest.x * rest.x + rest.y * rest.y) >= kMinOffset)
    startCoroutine(&cEshWork::coSeqTerrainOffsetReturn, new QelCoArgscoSeqTerrainOffsetReturn(rest), kMainPriority);
}

bool cEshWork::isOffsetColumnClear(const QelVec3& offset) {
  const QelVec3 pos = mObjController.mPosition;
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  const float halfWidth = static_cast<float>(box.mWidth / 2);
  const float halfHeight = static_cast<float>(box.mHeight / 2);
  const float centreX = static_cast<float>(box.mOffsetX) + pos.x + offset.x;
  const float left = centreX - halfWidth;
  const float right = centreX + halfWidth;
  const float limit = static_cast<float>(box.mOffsetY) + pos.y + offset.y + halfHeight + kColumnMargin;
  const float bottom = pos.y - halfHeight;
  // A column without finite edges, or taller than any stage, is never clear.
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(limit) || !std::isfinite(bottom)) return false;
  const double span = static_cast<double>(limit) - static_cast<double>(bottom);
  if (span / kColumnStep > kMaxColumnSteps) return false;
  // Samples at bottom, bottom + 8, ... while below the limit, then at the
  // limit. Counting the steps (not adding 8 to a float) ends the walk where
  // the positions are too large for an 8-pixel step to change them.
  const int64_t last = span > 0.0 ? static_cast<int64_t>(std::ceil(span / kColumnStep)) : 0;
  for (int64_t n = 0; n <= last; ++n) {
    const float y = n == last ? limit : static_cast<float>(bottom + kColumnStep * static_cast<double>(n));
    if (isSolidAt(QelVec3(left, y, pos.z)) || isSolidAt(QelVec3(right, y, pos.z))) return false;
  }
  return true;
}

bool cEshWork::coSeqTerrainOffsetReturn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr control;);
  if (coFrame->resume == -1) {
    // Stopped early: the offset leaves the chain and the sprite goes back
    // to the body.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->control) {
      l->control = nullptr;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(getShotObjSeq());
    }
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoSeqTerrainOffsetReturn);
  L.control = new cQelObjSeqMatControl;
  L.control->mOffset = A.offset;
  mSeqMatControl->linkLast(L.control.get());
  mSeqMatControl->updateMatrix(getShotObjSeq());
  while (getShotObjSeq() != nullptr) {
    if (isOffsetColumnClear(A.offset)) {
      setControllerPosition(mObjController.mPosition + A.offset);
      // The only handle: destroying the control takes it off the chain.
      L.control = nullptr;
      mSeqMatControl->updateMatrix(getShotObjSeq());
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEshWork::changeShotAction(Coroutine action, const char* name) { switchAction(action, name); }

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
QelObjSeq* cEshWork::getShotObjSeq() { return nullptr; }
