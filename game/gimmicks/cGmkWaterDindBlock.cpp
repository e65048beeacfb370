/*
 * Runs a water block from creation to burst. coInitialize shows the Bind track and starts the
 * coroutine that makes the body, which turns solid later. coMain counts the hold time down, while
 * coUpdateObjSeq watches the same time for the Sign track. An accepted hit only leaves mPushed and
 * mPushDirection behind; coMain picks them up and starts the slide. When the time is up or the
 * enemy is dead or gone, coMain ends the other coroutines, switches the body off, plays the End
 * track and removes the block.
 */
#include "game/gimmicks/cGmkWaterDindBlock.h"

#include <cmath>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cDispSortData.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/players/cPlSMAOmelle.h"

QEL_DEFINE_DTI(cGmkWaterDindBlock, cGmkStopWork)

const cGmkWaterDindBlock::Weapon cGmkWaterDindBlock::kWeapons[2] = {
    {"Pl_Omelle_Effect.osb", {"W.Bind", "W.Bind_Sign", "W.Bind_End"}, 0xF08155B0, 0x53B70146},
    {"Pl_Skarle_Effect.osb", {"T.Snare", "T.Snare_Sign", "T.Snare_End"}, 0x37D3185A, 0x9B08C3F0},
};

namespace {
constexpr const char* kSizes[3] = {"S", "M", "L"};
}  // namespace

cGmkWaterDindBlock::cGmkWaterDindBlock(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkStopWork(a, b, c, d, kWorkDef, kAttackType) {}

// Joins stem and size letter before hashing: kind 1, row 2 and kSign give "T.Snare_Sign_L". The
// Track values index trackStem, so both must keep the same order.
uint32_t cGmkWaterDindBlock::trackOf(int32_t kind, int32_t row, Track track) {
  const std::string name = std::string(kWeapons[kind].trackStem[track]) + "_" + kSizes[row];
  return hashName(name.c_str());
}

cGmkWaterDindBlock* cGmkWaterDindBlock::create(const cEmStopInfo& info) {
  cGmkWaterDindBlock* block = new cGmkWaterDindBlock(info.mSizeClass, 0, 0, 0);
  // Set before setup adds the block to its layer, because coInitialize chooses package, track and
  // sound by it.
  block->mWeaponKind = info.mCarried ? 1 : 0;
  block->setup(info);
  return block;
}

bool cGmkWaterDindBlock::isSolid() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

void cGmkWaterDindBlock::onAcceptedHit(const QelHitContact& contact) {
  cActWork* attacker = cActWork::dtiCast(getContactOpponentWork(contact));
  if (attacker == nullptr) return;
  const uint32_t kind = attacker->getType();
  if (kind != kWorkKindPlayer && kind != kWorkKindPlayerShot) return;
  QelVec3 forward;
  attacker->getForwardVec(forward);
  // Only the sign of this value counts later, and a second hit before coMain runs replaces the
  // first. mPushed goes up even when mMoving is 0; coMain then clears it without a slide.
  mPushDirection = forward.x;
  mPushed = 1;
  cGameManager* game = getGameManager();
  if (cPlSMAOmelle* pilot = cPlSMAOmelle::dtiCast(game != nullptr ? game->getPlayer() : nullptr))
    pilot->mTackleStruck = 1;
}

void cGmkWaterDindBlock::setSortBias(float value) {
  cScene* scene = ::getCurrentScene();
  cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr;
  if (sort == nullptr) return;
  // The enemy's entries need the same key as the block's sprite, and coMain calls this again with
  // 0 at the end so that a surviving enemy does not keep the bound key.
  if (cEmWork* held = enemy()) {
    if (cDispSortData* group = sort->findSortData(held))
      for (const cObjSeqSortData::SPtr& entry : group->mSeqEntries) entry->mSortKey = value;
  }
  if (mSeq.get() != nullptr) sort->registObjSeq(this, mSeq.get(), value);
}

bool cGmkWaterDindBlock::playerOverlaps() const {
  cGameManager* game = getGameManager();
  cHitWork* player = cHitWork::dtiCast(game != nullptr ? game->getPlayer() : nullptr);
  if (player == nullptr || !player->mAdjustControl) return false;
  const QelAdjustHitBox& box = player->mAdjustControl->mHitBox;
  const QelVec3& p = player->mObjController.mPosition;
  const QelVec3& at = mObjController.mPosition;
  // Both half sizes get a margin of 1. For side 20 and a player box 16 wide the limit is 11 + 8 +
  // 1 = 20, and a distance of exactly 20 still counts as overlapping.
  const float half = bodySize() / 2.0f + 1.0f;
  return std::fabs(p.x + static_cast<float>(box.mOffsetX) - at.x) <= half + box.mWidth / 2.0f + 1.0f &&
         std::fabs(p.y + static_cast<float>(box.mOffsetY) - at.y) <= half + box.mHeight / 2.0f + 1.0f;
}

bool cGmkWaterDindBlock::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  showSprite(weapon().package, trackOf(mWeaponKind, trackRow(), kBind));
  setSortBias(kBoundSortBias);
  playStopSound(weapon().startSound);
  startCoroutine(&cGmkWaterDindBlock::coSetupObjAdjust, nullptr, 0);
  QEL_CO_END();
}

bool cGmkWaterDindBlock::coSetupObjAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const float size = bodySize();
    mAdjustControl->createObjAdjust(this, {0.0f, 0.0f, size, size}, kBodyCategory, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(false);
  }
  // A block made round an enemy under the player would carry or push the
  // player: it turns solid only once the player is clear of it.
  while (playerOverlaps()) QEL_CO_YIELD();
  // The hold can run out while this waits for the player, and a body switched on then would be
  // solid during the burst.
  if (!isKill() && mHoldTime > 0.0f) mAdjustControl->setObjAdjustEnable(true);
  QEL_CO_END();
}

bool cGmkWaterDindBlock::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWaterDindBlock::coUpdateObjSeq, nullptr, 0);
  while (enemy() != nullptr) {
    mHoldTime -= getDeltaTime();
    if (mHoldTime <= 0.0f || enemy()->isHpEmpty()) {
      mHoldTime = 0.0f;
      break;
    }
    if (mPushed) {
      // Cleared before the action starts, so one hit gives one slide. A new hit during a slide
      // replaces the action and starts again at full speed.
      mPushed = 0;
      if (mMoving) changeAction(&cGmkWaterDindBlock::coActionMove, "coActionMove", new MoveArgs(mPushDirection));
    }
    QEL_CO_YIELD();
  }
  mHoldTime = 0.0f;
  // The slide and the Sign watcher end first, so that neither moves the block nor plays its track
  // over the End track.
  stopCoroutines(kActionPriority);
  stopCoroutines(0);
  setSortBias(0.0f);
  mAdjustControl->setObjAdjustEnable(false);
  mSeq.play(trackOf(mWeaponKind, trackRow(), kEnd));
  playStopSound(weapon().endSound);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

bool cGmkWaterDindBlock::coUpdateObjSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (enemyAlive() && mHoldTime > kSignTime) QEL_CO_YIELD();
  // A hold time of 60 or less from the start replaces Bind with Sign at once; a dead enemy skips
  // Sign altogether.
  if (enemyAlive()) mSeq.play(trackOf(mWeaponKind, trackRow(), kSign));
  QEL_CO_END();
}

float cGmkWaterDindBlock::clampStep(float step, bool& blocked) const {
  blocked = false;
  if (step == 0.0f) return step;
  const float sign = step > 0.0f ? 1.0f : -1.0f;
  const float half = bodySize() / 2.0f;
  const QelVec3& at = mObjController.mPosition;
  // Probes start one unit outside the leading side, at centre, top and bottom, and the first to
  // meet a solid cell decides. With side 40 at x 150 and step -6, the probe goes from 129 to 123,
  // in the cell from 112 to 128, so the step becomes 128 - 129 = -1. A step must stay shorter than
  // a cell, or a probe could jump over one.
  const float px = at.x + (half + 1.0f) * sign;
  for (float dy : {0.0f, -half, half}) {
    const QelVec3 probe(px, at.y + dy, 0.0f);
    // A probe already inside something is no guide to the way ahead.
    if ((getMapTileCodeAt(probe) & kMapShapeMask) != 0) continue;
    const QelVec3 moved(px + step, probe.y, 0.0f);
    if ((getMapTileCodeAt(moved) & kSolidBit) == 0) continue;
    const float cell = std::floor(moved.x / kCell) * kCell;
    const float edge = sign > 0.0f ? cell : cell + kCell;
    blocked = true;
    return edge - px;
  }
  return step;
}

bool cGmkWaterDindBlock::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float speed = kPushSpeed;);
  QEL_CO_BEGIN_ARGS(MoveArgs);
  for (;;) {
    {
      const float sign = A.direction < 0.0f ? -1.0f : (A.direction > 0.0f ? 1.0f : 0.0f);
      bool blocked = false;
      const float step = clampStep(L.speed * sign, blocked);
      QelVec3 p = mObjController.mPosition;
      p.x += step;
      setControllerPosition(p);
      if (blocked) L.speed = 0.0f;
      // The step is per run, only the slowing is scaled by the frame time. At a frame time of 1
      // the speed falls from 6 by 0.2, giving about 30 steps and 93 units. A blocked step has
      // already set the speed to 0, so the action ends in the same run.
      L.speed -= kPushDecel * getDeltaTime();
    }
    if (L.speed <= 0.0f) {
      stopAllTweens();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
