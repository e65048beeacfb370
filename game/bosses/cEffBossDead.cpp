/*
 * Plays a timed chain of explosions over a rectangle and then removes itself. create() fills in a
 * new effect and hangs it on the layer; coMain starts the action coroutine and idles, while that
 * coroutine times the bursts, drops the exploding flag, sets off the closing blast and kills the
 * work. The last explosion point and the shake countdown live in its locals and go to burst() by
 * reference, so both carry over between bursts.
 */
#include "game/bosses/cEffBossDead.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEffBossDead, cEffWork)

namespace {

constexpr uint32_t kActionType00Hash = hashName("coActionType00");

bool isEven(uint32_t r) { return (r & 1u) == 0; }

}  // namespace

cEffBossDead::cEffBossDead(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  mWorkDef = kWorkDef;
}

cEffBossDead::~cEffBossDead() = default;

cEffBossDead* cEffBossDead::cCreateInfo::create() const {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  // Tested before the allocation, so a failed creation leaves nothing to free.
  if (current == nullptr || current->layerTask(kLayer) == nullptr) return nullptr;
  cEffBossDead* effect = new cEffBossDead;
  effect->setPosition(position.x, position.y, position.z);
  effect->mBossOwner = owner;
  effect->mWidth = width;
  effect->mHeight = height;
  effect->mFocus = focus;
  effect->mFinalBlast = finalBlast;
  // The layer task holds the effect from here on.
  effect->attachToLayer(kLayer, nullptr);
  return effect;
}

QelVec3 cEffBossDead::spacedFrom(const QelVec3& last, const QelVec3& point) {
  const QelVec3 diff = point - last;
  const float distance = diff.length();
  // From last (0, 0), a point at (30, 0) is pushed out to (48, 0), while one at (50, 0) is kept. A
  // pushed point may fall outside the explosion rectangle, as nothing clamps it afterwards.
  if (distance >= kMinSpacing) return point;
  const QelVec3 dir = distance > 0.0f ? diff * (1.0f / distance) : QelVec3{1.0f, 0.0f, 0.0f};
  return last + dir * kMinSpacing;
}

bool cEffBossDead::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The old action threads are stopped first; stopping after the start would end the new action
  // too.
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = kActionType00Hash;
  startCoroutine(&cEffBossDead::coActionType00, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEffBossDead::burst(QelVec3& last, float halfWidth, float halfHeight, int32_t& shakeCountdown) {
  if (--shakeCountdown <= 0) {
    shakeCountdown = 2;
    shakeCamera((getRandom() & 1u) ? 8.0f : 4.0f, 30.0f);
  }
  const int32_t count = static_cast<int32_t>(getRandom() & 1u) + 1;
  bool right = isEven(getRandom());
  bool upMemory = isEven(getRandom());
  for (int32_t i = 0; i < count; ++i) {
    bool up;
    // Either way one axis takes the side opposite to the previous one, so the two explosions of a
    // burst never aim at the same quarter before the spacing is applied.
    if (isEven(getRandom())) {
      right = !right;
      up = isEven(getRandom());
    } else {
      right = isEven(getRandom());
      up = !upMemory;
    }
    QelVec3 point = mObjController.mPosition;
    point.x += randFloat() * halfWidth * (right ? 1.0f : -1.0f);
    point.y += randFloat() * halfHeight * (up ? 1.0f : -1.0f);
    point = spacedFrom(last, point);
    const int32_t kind = kBattleEffectBossDeath + static_cast<int32_t>(getRandom() & 1u);
    actEffects().createBattleEffect(point, kDrawLayer, 1, this, kind, 0.0f);
    last = point;
    upMemory = up;
  }
}

bool cEffBossDead::coActionType00(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last; float step = 0.0f; float remaining = kExplodeFrames; float burstTimer = 0.0f;
                float halfWidth = 0.0f; float halfHeight = 0.0f; int32_t shakeCountdown = 2;);
  QEL_CO_BEGIN();
  L.halfWidth = mWidth * 0.5f;
  L.halfHeight = mHeight * 0.5f;
  while (L.remaining > 0.0f) {
    L.step = getDeltaTime();
    L.remaining -= L.step;
    L.burstTimer -= L.step;
    // The timer starts at 0, so the first burst comes on the first pass.
    if (L.burstTimer <= 0.0f) {
      L.burstTimer = randFloat() * 10.0f + 4.0f;
      burst(L.last, L.halfWidth, L.halfHeight, L.shakeCountdown);
    }
    QEL_CO_YIELD();
  }
  // Lowered before the tail wait: cBsWork starts its white fade on this flag while the effect
  // still lives.
  mExploding = 0;
  if (mFinalBlast) {
    actEffects().createBattleEffect(mFocus, kDrawLayer, 1, this, kBattleEffectBossDeathHuge, 0.0f);
    shakeCamera(16.0f, 100.0f);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kTailFrames));
  setKill(true);
  QEL_CO_END();
}
