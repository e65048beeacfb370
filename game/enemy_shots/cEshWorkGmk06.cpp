/*
 * Flies a shell from its placed position to a target point that may move during the flight. Two
 * coroutines share the work: coSubTargetMove rewrites mTargetPos each frame from the boss or
 * minion, and coMain reads it to place the shell on the arc. They are tied together by the master
 * link, which coMain drops on landing so that the target stops moving. Collision is off until
 * then.
 */
#include "game/enemy_shots/cEshWorkGmk06.h"

#include <algorithm>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshBossLinks.h"

QEL_DEFINE_DTI(cEshWorkGmk06, cEshWork)

namespace {

constexpr HitAttackData kShellAttacks[2] = {{0, 0, 1.0f, 1, 0, 0}, {0, 0, 2.0f, 1, 0, 0}};
constexpr uint32_t kNoSensor[1] = {0};

void scaleSprite(cEshWork& shot, float s) {
  // The scale goes through the sequence's matrix control, so it takes effect only once
  // updateMatrix has run.
  shot.mSeqMatControl->mScale = QelVec3(s, s, 1.0f);
  shot.mSeqMatControl->updateMatrix(shot.getShotObjSeq());
}

}  // namespace

cEshWorkGmk06::cEshWorkGmk06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  mSeq.play(hashName("Shell"));
  setWorkDef(kWorkDef);
  mHitParams->mAttackData = kShellAttacks;
  mHitParams->mAttackDataCount = 2;
  mHitParams->mDefenceKinds = kNoSensor;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(0, 0, 8, 8, static_cast<int32_t>(kBoxAttribute));
  // The player's side.
  setHitGroup(0);
  setTerrainMode(QelAdjustControl::kFly);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cEshWorkGmk06::~cEshWorkGmk06() {
  mMasterLink.linkToMaster(nullptr);
  mTargetLink.linkToMaster(nullptr);
  mSeq.end();
}

cEshWorkGmk06* cEshWorkGmk06::create(cWork* master, int32_t kind, const QelVec3& position, const QelVec3& target,
                                     int32_t group) {
  // The group is checked before anything is allocated, so the null return leaves no half-made
  // shell behind.
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEshWorkGmk06* shell = new cEshWorkGmk06(kind, 0, 0, 0, group);
  shell->mMasterLink.linkToMaster(master);
  shell->mTargetPos = target;
  shell->setPosition(position.x, position.y, position.z);
  shell->attachToLayer(kTaskGroup, nullptr);
  return shell;
}

float cEshWorkGmk06::flightTimeFor(float rise) {
  // The clamp keeps the result between 20 and 60 frames. A rise of 240 gives d = 0.5 and 60 * 0.5
  // + 20 * 0.5 = 40 frames; a negative rise gives 60 and one of 600 gives 20.
  const float d = std::clamp(rise, 0.0f, kHighRise) / kHighRise;
  return kLowFlight * (1.0f - d) + kHighFlight * d;
}

bool cEshWorkGmk06::isMasterAlive() const {
  const cWork* master = mMasterLink.master();
  return master != nullptr && !master->isKill();
}

cWork* cEshWorkGmk06::liveMinion() const {
  cEmWorkBs02* minion = cEmWorkBs02::dtiCast(mTargetLink.master());
  // A minion already told to break counts as gone, so a second shell neither follows it nor sends
  // the request again.
  if (minion == nullptr || minion->isKill() || minion->isHpEmpty() || minion->mBreakRequest != 0) return nullptr;
  return minion;
}

bool cEshWorkGmk06::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cEshWorkGmk06::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  setHitEnable(false);
  startCoroutine(&cEshWorkGmk06::coSubTargetMove, nullptr, kActionPriority);
  // With a flight time of 0 or less the body is skipped, which also keeps the division below from
  // seeing zero. A master that dies in mid-flight ends the loop too, and the shell lands on its
  // target point at once.
  while (isMasterAlive() && mFlightTime > L.elapsed) {
    {
      const float u = L.elapsed / mFlightTime;
      const QelVec3 start = mPlacedPos;
      // The start is fixed but the target is read afresh, so the path bends towards a moving
      // target and still meets it as u nears 1.
      QelVec3 at = start + (mTargetPos - start) * u;
      // The lift is zero at both ends and greatest at u = 0.5, where 800 * 0.5 * 0.5 = 200.
      at.y += kArc * u * (1.0f - u);
      setControllerPosition(at);
      mLastPos = at;
      // The scale falls from 1.5 towards 0.5 during the flight; the landing code sets it to 1 for
      // the burst.
      scaleSprite(*this, kStartScale - u);
    }
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Without a master coSubTargetMove returns on its next run, so mTargetPos stays where the shell
  // lands.
  mMasterLink.linkToMaster(nullptr);
  setControllerPosition(mTargetPos);
  scaleSprite(*this, 1.0f);
  setHitEnable(true);
  if (mCreateArgs[0] == kMinion)
    if (cEmWorkBs02* minion = cEmWorkBs02::dtiCast(liveMinion())) minion->mBreakRequest = 1;
  // This gives the landed shell one frame with collision on before the end track replaces the
  // Shell track.
  QEL_CO_YIELD();
  mSeq.play(hashName("Shell_End"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mTargetLink.linkToMaster(nullptr);
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkGmk06::coSubTargetMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A fixed target needs no follower: mTargetPos keeps the point that create stored.
  if (mCreateArgs[0] == kFixed) QEL_CO_RETURN();
  for (;;) {
    {
      cEshGmk06Master* gimmick = isMasterAlive() ? cEshGmk06Master::cast(mMasterLink.master()) : nullptr;
      cWork* bossWork = gimmick != nullptr ? gimmick->getBossWork() : nullptr;
      if (bossWork == nullptr) QEL_CO_RETURN();
      cEshBs02Boss* boss = cEshBs02Boss::cast(bossWork);
      // A target gone, dying or of no known kind keeps the last point.
      switch (mCreateArgs[0]) {
        case kRightLeg:
          if (boss != nullptr) mTargetPos = boss->getFootholdPos(cEshBs02Boss::kLegR2);
          break;
        case kLeftLeg:
          if (boss != nullptr) mTargetPos = boss->getFootholdPos(cEshBs02Boss::kLegL2);
          break;
        case kBody:
          if (boss != nullptr) mTargetPos = boss->getFootholdPos(cEshBs02Boss::kBody1) + QelVec3(kBodyOffsetX, 0, 0);
          break;
        case kMinion:
          if (cWork* minion = liveMinion()) mTargetPos = minion->mObjController.mPosition;
          else mTargetLink.linkToMaster(nullptr);
          break;
        default: break;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
