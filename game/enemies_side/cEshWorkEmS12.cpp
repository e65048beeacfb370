/*
 * Computes a lob from a start to an aim and flies it as a tweened shot with one terrain box and
 * one attack entry. createS12Bomb builds the bomb with its position, hit data and motion already
 * set, then attaches it to its task group. From there coMain advances the animation while
 * co_updateEsh watches for terrain and the screen edge. Terrain contact and a hit both end in
 * explode, which acts once per bomb.
 */
#include "game/enemies_side/cEshWorkEmS12.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"

QEL_DEFINE_DTI(cEshWorkEmS12, cEshWork)

namespace {

constexpr int32_t kTaskGroup = 7;
constexpr int32_t kLayer = 21;
// setupBomb stores pointers to these two tables, so they need static storage that outlives the
// bombs.
constexpr HitAttackData kBombAttack[1] = {{0, 0, 1.0f, 1, 0, 0}};
constexpr uint32_t kBombDefence[1] = {0};

}  // namespace

cEshWorkEmS12::cFlight cEshWorkEmS12::planFlight(const QelVec3& s, const QelVec3& t) {
  cFlight f;
  // A level aim gives an apex of 32, an aim 50 higher gives 82, and one 64 or more higher is held
  // at 96. In the level case rise and fall each take sqrt(64 / 0.375), about 13 frames.
  f.mApex = std::clamp(t.y - s.y + 32.0f, 32.0f, 96.0f);
  f.mRise = std::sqrt(std::max(2.0f * f.mApex / kGravity, 1.0f));
  // An aim more than 96 above the start lies over the apex and would put a negative value under
  // the root; the floor of 1 makes that a one-frame fall.
  f.mFall = std::sqrt(std::max(2.0f * (s.y + f.mApex - t.y) / kGravity, 1.0f));
  const float dx = t.x - s.x;
  // Straight above or below: still a sideways lob, toward -x.
  const float sign = dx > 0.0f ? 1.0f : -1.0f;
  // A dx of -30 gives -64, and 300 gives 160.
  f.mDistanceX = std::clamp(std::fabs(dx), 64.0f, 160.0f) * sign;
  return f;
}

cEshWorkEmS12::cEshWorkEmS12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {
  setupBomb();
}

cEshWorkEmS12::cEshWorkEmS12(cEmWorkS12* owner, const QelVec3& start, const QelVec3& aim) : cEshWork(0, 0, 0, 0, 0) {
  mOwner = owner;
  setPosition(start.x, start.y, start.z);
  setupBomb();
  const cFlight f = planFlight(start, aim);
  // The sideways motion is spread over the planned flight time, but the vertical motion has no
  // end, so a bomb that finds no ground at the aim's height keeps falling. A rise of 13 frames
  // starts it upward at about 4.9 pixels a frame, which gravity brings to zero at the apex.
  mObjController.tween(QelObjController::kPosX, 4, false, f.mDistanceX, f.mRise + f.mFall);
  setTweenVelocityAccel(QelObjController::kPosY, kGravity * f.mRise, -kGravity, QelObjController::kForever);
}

cEshWorkEmS12::~cEshWorkEmS12() { mOwner.reset(); }

void cEshWorkEmS12::setupBomb() {
  mSeqCtrl.setupSeq("EnemyShell.osb", this, cEmWorkS12::kBomb, true);
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->setLayer(kLayer);
  mSeqCtrl.update(cEmWorkS12::kN);
  mHitParams->mAttackData = kBombAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kBombDefence;
  mHitParams->mDefenceKindCount = 1;
  mHitFlags |= kHitEnable;
  setTerrainHitBox(0, 0, 8, 8, 0);
  mAdjustControl->mNextState = QelAdjustControl::kFly;
}

void cEshWorkEmS12::explode() {
  // Terrain and a hit can both lead here before the bomb is gone; the flag keeps the effect to
  // one.
  if (mExploded != 0) return;
  mExploded = 1;
  mHitFlags &= ~kHitEnable;
  cEffWork01::createBattleEffect(this, kEffectKind, 0.0f, mObjController.mPosition, cEffWork01::kDefaultLayer, true);
  setKill(true);
}

bool cEshWorkEmS12::checkDestroyOnHit(cHitWork*, uint8_t) {
  explode();
  return false;
}

bool cEshWorkEmS12::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  mActionHash = hashName("co_updateEsh");
  startCoroutine(&cEshWorkEmS12::co_updateEsh, nullptr, kActionPriority);
  for (;;) {
    mSeqCtrl.update(cEmWorkS12::kN);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkEmS12::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setMoveLimitY(8.0f);
  while ((mAdjustControl->mResult.flags & 0xFF) == 0 && isNearScreen()) QEL_CO_YIELD();
  // Either condition can end the loop, so the screen is asked again: off screen wins, even with
  // terrain contact in the same frame.
  if (isNearScreen()) explode();
  else setKill(true);
  QEL_CO_END();
}

cEshWorkEmS12* createS12Bomb(cEmWorkS12* enemy, const QelVec3& start, const QelVec3& aim) {
  // Asked before the bomb is allocated, so a refusal leaves nothing to free. The message appears
  // once per run, but null comes back each time.
  if (!hasSceneTaskGroup(kTaskGroup)) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "S12 bomb: no scene takes enemy shots; nothing is thrown\n");
    }
    return nullptr;
  }
  cEshWorkEmS12* bomb = new cEshWorkEmS12(enemy, start, aim);
  bomb->attachToLayer(kTaskGroup, nullptr);
  return bomb;
}
