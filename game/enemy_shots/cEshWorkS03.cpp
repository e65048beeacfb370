/*
 * Runs a crawling shot as a chain of coroutines. coMain starts coActionMove and then only idles;
 * coActionMove checks the hit flag, a timer and the crawler once a frame and hands over to
 * coActionEnd, which plays the burst track and kills the shot. The hit callback does no more than
 * set mHitFlag, so the burst begins at the next check of the move loop. coSubOutScreenEnd runs
 * beside this chain and kills the shot directly, without the burst track.
 */
#include "game/enemy_shots/cEshWorkS03.h"

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshBs02MoveControl.h"

QEL_DEFINE_DTI(cEshS03MoveControl, cSideTerrainMoveControl)

namespace {

constexpr const char* kCrawlTrack = "Bubble";
constexpr const char* kBurstTrack = "Bubble_End";
// One contact attack of power 1 with effect word 1, and one zero defence word.
constexpr HitAttackData kBubbleAttack[1] = {{0, 0, 1.0f, 1, 0, 0}};
constexpr uint32_t kBubbleDefence[1] = {0};

}  // namespace

// Differs from checkType1 only in the contact side handed to the shared helper.
bool cEshS03MoveControl::checkType0(cActWork*) {
  return cEshBs02MoveControl::holdOrRefuse(*this, kFlagContactRight);
}

bool cEshS03MoveControl::checkType1(cActWork*) { return cEshBs02MoveControl::holdOrRefuse(*this, kFlagContactLeft); }

cEshWorkS03::cEshWorkS03(const cCreateInfo& info) : cEshWork(info.mCreateArg, 0, 0, 0, info.mBaseValue) {
  setWorkDef(kWorkDef);
  setPosition(info.mPos.x, info.mPos.y, info.mPos.z);
  mSeq.loadWithHitParams(info.mFileName, this, info.mLayer, true);
  mSeq.play(hashName(kCrawlTrack));
  setHitEnable(true);
  // Tables and counts are set separately, so a change in the length of either array needs its
  // count changed here too.
  mHitParams->mAttackData = kBubbleAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kBubbleDefence;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(0, 0, 8, 8, static_cast<int32_t>(kBoxAttribute));
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  setTerrainMode(QelAdjustControl::kFly);
  mAdjustControl->applyStateChange();
  // Without a crawler the shot is still made, but isMoveEnded then reports true and coActionMove
  // goes to the burst on its first pass.
  if (cEshS03MoveControl* control = createMoveControl()) control->startOnFloor(this, info.mSpeed, info.mDirection >= 1);
}

cEshWorkS03::~cEshWorkS03() = default;

cEshWorkS03* cEshWorkS03::create(const cCreateInfo& info) {
  // Tested before the allocation, so a refusal leaves no half-made shot behind.
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEshWorkS03* shot = new cEshWorkS03(info);
  shot->attachToLayer(kTaskGroup, nullptr);
  return shot;
}

cEshS03MoveControl* cEshWorkS03::createMoveControl() {
  setMoveControl(new cEshS03MoveControl);
  return cEshS03MoveControl::dtiCast(mMoveControl.get());
}

bool cEshWorkS03::isMoveEnded() const {
  const cEshS03MoveControl* control = cEshS03MoveControl::castFrom(mMoveControl.get());
  return control == nullptr || !control->mActive;
}

bool cEshWorkS03::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHitFlag = 1;
  return false;
}

bool cEshWorkS03::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cEshWorkS03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEshWorkS03::coActionMove, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkS03::coActionMove(QEL_CO_PARAMS) {
  // Kept in the coroutine's locals because the sum has to survive each yield.
  QEL_CO_LOCALS(float crawled = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEshWorkS03::coSubOutScreenEnd, nullptr, kActionPriority);
  for (;;) {
    if (mHitFlag != 0) break;
    // The time is added before the test: at a delta of 1 the loop ends on the 300th pass, not the
    // one after.
    L.crawled += getDeltaTime();
    if (L.crawled >= kLongestCrawl || isMoveEnded()) break;
    QEL_CO_YIELD();
  }
  // Crawler and tweens can both move the shot, so both are dropped before the burst plays.
  releaseMoveControl();
  mObjController.stopMoveTweens();
  startCoroutine(&cEshWorkS03::coActionEnd, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cEshWorkS03::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName(kBurstTrack));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkS03::coSubOutScreenEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
