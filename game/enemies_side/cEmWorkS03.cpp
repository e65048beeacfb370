/*
 * Cycles the enemy through waiting, a bubble burst, a guard and a guard break, each an action that
 * hands over with changeAction. Beside the running action work small checker coroutines, which the
 * action itself starts: one pushes the player out of the body, one turns the enemy, one watches
 * for the guard. The guard checker reports through mGuardRequest and mGuardBroken, which the
 * actions poll on each pass. Each action that goes back to waiting calls resetAttackTimer first,
 * so the pause before the next burst is counted in full.
 */
#include "game/enemies_side/cEmWorkS03.h"

#include "game/actor/cHitParams.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEmWorkS03, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 24, 48, 40};
constexpr float kTimers[3] = {150.0f, 180.0f, 180.0f};

// Gives null both without a game manager and without a player, so callers need only one test.
cWork* currentPlayerWork() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

}  // namespace

cEmWorkS03::cEmWorkS03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc;
  desc.mOsbName = "Emv03_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv03_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(hashName("Wait"));
  desc.mBox[2] = 14;
  desc.mBox[3] = 14;
  desc.mBoxFlags = 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = "EMV03_01";
  desc.mCenterOffset = QelVec3(0.0f, 16.0f, 0.0f);
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), kSortRect);
  setLinkFlipScale(true);
  setWorkDef(kWorkDef);
  resetAttackTimer();
}

cEmWorkS03::~cEmWorkS03() = default;

QelWorkBase* cEmWorkS03::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS03* work = new cEmWorkS03(param, a, b, c, static_cast<int32_t>(setName));
  placeAt(work, pos, kPlaceOnGround);
  return work;
}

// Draws 150 one time in three and 180 otherwise, since the table holds 180 twice. The burst's
// count and gap are cleared as well, so an attack cut short by the guard begins again at its first
// bubble, with no delay.
void cEmWorkS03::resetAttackTimer() {
  mBubbleCount = 0.0f;
  mBubbleWait = 0.0f;
  mAttackTimer = kTimers[getRandom() % 3];
}

void cEmWorkS03::makeBubbleParam(cEshWorkS03::cCreateInfo& info) { info = cEshWorkS03::cCreateInfo(); }

void cEmWorkS03::facePlayer() {
  cWork* player = currentPlayerWork();
  if (player == nullptr) return;  // no player: keep the facing
  emside::faceTo(*this, isTargetLeft(player) != 0 ? kDirLeft : kDirRight);
}

void cEmWorkS03::onLand() { emside::playSe(*this, kLandSound); }

// A contact without an attacker work is held off. Group B attacks pass at any time, group A only
// while mGuardBroken is set, which coActionGuardBreak keeps up until its Gard_Out track has ended.
bool cEmWorkS03::isGuardEffective(const QelHitContact& guard) {
  cHitWork* attacker = getContactOpponentWork(guard);
  if (attacker == nullptr) return true;
  const uint32_t type = getContactRectAttr(guard);
  if (isAttackGroupB(type) || (mGuardBroken != 0 && isAttackGroupA(type))) return false;
  return true;
}

void cEmWorkS03::startCheckers(bool guard) {
  startCoroutine(&cEmWorkS03::coChkPlAdj, nullptr, kActionPriority);
  startCoroutine(&cEmWorkS03::coChkDirPl, nullptr, kActionPriority);
  if (guard) startCoroutine(&cEmWorkS03::coChkGuard, nullptr, kActionPriority);
}

bool cEmWorkS03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  facePlayer();
  startFallCommon();
  changeAction(&cEmWorkS03::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS03::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCheckers(false);
  for (;;) {
    if (mGuardBroken != 0) {
      changeAction(&cEmWorkS03::coActionGuardBreak, "coActionGuardBreak");
      QEL_CO_RETURN();
    }
    if (mGuardRequest != 0) {
      changeAction(&cEmWorkS03::coActionGuard, "coActionGuard");
      QEL_CO_RETURN();
    }
    // The timer runs only in this action, so time spent guarding or stunned does not shorten the
    // pause.
    mAttackTimer -= getDeltaTime();
    if (mAttackTimer <= 0.0f) {
      changeAction(&cEmWorkS03::coActionAttack, "coActionAttack");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS03::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCheckers(true);
  for (;;) {
    if (mGuardBroken != 0) {
      changeAction(&cEmWorkS03::coActionGuardBreak, "coActionGuardBreak");
      QEL_CO_RETURN();
    }
    if (mGuardRequest != 0) {
      changeAction(&cEmWorkS03::coActionGuard, "coActionGuard");
      QEL_CO_RETURN();
    }
    // With a time step of 1 the bubbles leave on passes 1, 7 and 13: the gap of 5 takes five
    // passes to run out and the pass after it fires. The gap behind the third bubble runs out too,
    // so the burst ends on pass 19.
    if (mBubbleWait > 0.0f) {
      mBubbleWait -= getDeltaTime();
    } else if (mBubbleCount >= static_cast<float>(kBurstSize)) {
      resetAttackTimer();
      emside::playTrack(*this, "Wait", true);
      changeAction(&cEmWorkS03::coActionStay, "coActionStay");
      QEL_CO_RETURN();
    } else {
      emside::playSe(*this, kBubbleSound);
      cEshWorkS03::cCreateInfo info;
      // This puts the whole struct back to its defaults, so it has to come before the fields are
      // filled in.
      makeBubbleParam(info);
      const QelVec3 at = mObjController.mPosition;
      info.mPos = QelVec3(at.x + (isFacingLeft() ? -8.0f : 8.0f), at.y + 8.0f, at.z);
      info.mDirection = mDirection;
      info.mBaseValue = static_cast<int32_t>(getContextWord());
      info.mFileName = "Emv03_01.osb";
      info.mLayer = 21;
      info.mSpeed = 2.0f;
      cEshWorkS03::create(info);
      emside::playTrack(*this, "Attack_Bubble", true);
      mBubbleWait = kBubbleGap;
      mBubbleCount += 1.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS03::coActionGuard(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCheckers(true);
  emside::playSe(*this, kGuardSound);
  emside::playTrack(*this, "Gard_In", true);
  while (mGuardRequest != 0) QEL_CO_YIELD();
  // Test this right after the loop: coChkGuard clears the flag on its next pass unless there is
  // new damage.
  if (mGuardBroken != 0) {
    changeAction(&cEmWorkS03::coActionGuardBreak, "coActionGuardBreak");
    QEL_CO_RETURN();
  }
  emside::playTrack(*this, "Gard_Out", true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  resetAttackTimer();
  emside::playTrack(*this, "Wait", true);
  changeAction(&cEmWorkS03::coActionStay, "coActionStay");
  QEL_CO_END();
}

// Starts only the body checker, so the enemy does not turn while stunned. coChkGuard must stay out
// of this action, because it would clear the mGuardBroken set here and close the opening early.
bool cEmWorkS03::coActionGuardBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkS03::coChkPlAdj, nullptr, kActionPriority);
  mBreakTime = kBreakStun;
  mGuardBroken = 1;
  emside::playTrack(*this, "Gard_Break", true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mBreakTime));
  mBreakTime = 0.0f;
  emside::playTrack(*this, "Gard_Out", true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  mGuardBroken = 0;
  resetAttackTimer();
  emside::playTrack(*this, "Wait", true);
  changeAction(&cEmWorkS03::coActionStay, "coActionStay");
  QEL_CO_END();
}

// Measures the body box once, when the checker starts, and does not move it afterwards; this suits
// an enemy that stays where it stands.
bool cEmWorkS03::coChkPlAdj(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3 at = mObjController.mPosition;
    mBodyLeft = at.x - kBodyHalfWidth;
    mBodyRight = at.x + kBodyHalfWidth;
    mBodyBottom = at.y;
    mBodyTop = at.y + kBodyHeight;
  }
  for (;;) {
    if (cWork* player = currentPlayerWork()) {
      QelVec3 p;
      getTargetPlayerPos(p, false);
      if (p.x >= mBodyLeft && p.x <= mBodyRight && p.y >= mBodyBottom && p.y <= mBodyTop) {
        // The player leaves by the side of the centre he is on, and from the exact centre to the
        // right. With the enemy at x 100 the box spans 76 to 124: a player at 90 is moved by -14,
        // one at 100 by 24. Adding the difference keeps any offset between p and the player's own
        // position.
        const float edge = p.x < mObjController.mPosition.x ? mBodyLeft : mBodyRight;
        player->mObjController.mPosition.x += edge - p.x;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS03::coChkDirPl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    facePlayer();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS03::coChkGuard(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelVec3 c, p;
      getCenterPos(c);
      getTargetPlayerPos(p, false);
      // Bounded on one side only: facing left with the centre at x 200, every p.x from 104 up
      // passes. It works as a reach of 96 because coChkDirPl keeps the enemy turned to the player.
      const bool inFront = isFacingLeft() ? p.x >= c.x - kGuardReach : p.x <= c.x + kGuardReach;
      mGuardRequest = currentPlayerWork() != nullptr && p.y > c.y && inFront ? 1 : 0;
      mGuardBroken = 0;
      // Damage overrides a request. Dropping the request ends the holding loop in coActionGuard,
      // which then finds mGuardBroken set and goes on to the break.
      if (getDamageCommonInfo()) {
        mGuardRequest = 0;
        mGuardBroken = 1;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
