/*
 * Implements a water bubble that can hang on a gale shell and a hidden attack that only the first
 * form can be hit by. The bubble starts without a solid body, and its stay action links that body
 * once the player is clear of it. From then on it blocks until it is carried away. A throwing hit
 * sets the held shell moving, and startDestroy plays the closing animation before the kill. The
 * hidden attack plays its track and waits for a strike to remove it.
 */
#include "game/final_boss/BsWork07WaterBind.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffPilotReads.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/cFirstForm.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(BsWork07::FirstForm::cEffWaterBind, cActWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cHiddenAttack, BsWork07::FirstForm::cEshWork)

namespace BsWork07::FirstForm {
namespace {

// The bubble's contact is a trigger with no damage, while the hidden attack carries 600.
const HitAttackData kBubbleAttack[1] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const HitAttackData kHiddenAttackRecord[1] = {{HitAttackData::kAttack, 0, 600.0f, 0, 0, 0}};
const uint32_t kNoDefence[1] = {0};
constexpr uint32_t kDestroyHash = hashName("coActionDestroy");

}  // namespace

// ---- water bind ----

cEffWaterBind::cEffWaterBind(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : ::cEshWork(a, b, c, d, setTag) {
  // The word of the first form's shots, which the guest's dash contact
  // touches: her dash throws a caught shell back as the vehicle's spark does.
  setWorkDef(kShotWorkDef);
  mObjSeq.loadWithHitParams(kPackage, this, kLayer, true);
  // The stay action animates the palette, so the bubble works on a clone.
  if (QelObjSeq* seq = mObjSeq.get()) seq->clonePalette();
  setLinkFlipScale(true);
  mHitParams->mAttackData = kBubbleAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kNoDefence;
  mHitParams->mDefenceKindCount = 1;
  mHitFlags &= ~kAutoHp;
  setTerrainMode(QelAdjustControl::kFree);
}

cEffWaterBind::~cEffWaterBind() { mObjSeq.end(); }

// Tests one axis: the centres must be further apart than both half sizes plus a margin of 1 for
// each box. For an other size of 20 that is kSize / 2 + 12, and exactly that distance still counts
// as touching.
bool cEffWaterBind::isApart(float bubble, float other, float otherSize) {
  return std::fabs(other - bubble) > kSize / 2 + 1.0f + otherSize / 2 + 1.0f;
}

bool cEffWaterBind::isSolid() const { return mSolid; }

QelVec3 cEffWaterBind::worldPos() const {
  // While it hangs on its shell its position is relative to the shell's.
  const cGaleShell* shell = mShell.get();
  // The parent is checked as well as the pointer, because the shell can still exist after the
  // bubble has been detached. Adding its position then would count it twice.
  if (shell != nullptr && QelObjParams::mParent == shell) return shell->mObjController.mPosition + mObjController.mPosition;
  return mObjController.mPosition;
}

bool cEffWaterBind::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  // Only the throw type has an effect, and the result is false on either path.
  if (result.mAttack.mAttackType != kThrowType) return false;
  if (cGaleShell* shell = mShell.get()) shell->startMove();
  cGameManager* game = getGameManager();
  if (cOmelleTackle* tackle = omelleTackleOf(game != nullptr ? game->getPlayer() : nullptr)) tackle->setTackleStop();
  return false;
}

void cEffWaterBind::startDestroy() {
  // A repeated call while the bubble is already closing must not restart the animation.
  if (mActionHash != kDestroyHash) switchAction(static_cast<Coroutine>(&cEffWaterBind::coActionDestroy), "coActionDestroy");
}

// Takes the bubble out of play without killing it: it no longer hits or blocks, but stays visible
// on the carried layer.
void cEffWaterBind::carryAway() {
  setHitEnable(false);
  mAdjustControl->setObjAdjustEnable(false);
  mSolid = false;
  if (QelObjSeq* seq = mObjSeq.get()) seq->setLayer(kCarriedLayer);
}

bool cEffWaterBind::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cEffWaterBind::coActionStay), "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffWaterBind::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mObjSeq.get()) {
    seq->playPaletteAnime(hashName(kPalette), hashName("W.Bind_Start"));
    mObjSeq.play(hashName("W.Bind_M"));
  }
  // Created at the world position, since the bubble's own position may be relative to its shell.
  mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, 0.0f, kSize, kSize}, kBodyCategory, worldPos());
  // Unlinked while the player may be inside, so the player is not pushed out.
  mAdjustControl->setObjAdjustEnable(false);
  // Checks once per pass until the player is clear. With no player, or one without an adjust
  // control, it keeps waiting and the bubble stays passable.
  for (;;) {
    {
      cGameManager* game = getGameManager();
      cHitWork* player = cHitWork::dtiCast(game != nullptr ? game->getPlayer() : nullptr);
      if (player != nullptr && player->mAdjustControl) {
        const QelAdjustHitBox& box = player->mAdjustControl->mHitBox;
        const QelVec3 p = player->mObjController.mPosition, me = worldPos();
        // Being apart on one axis is enough for two boxes not to overlap. The player's box offset
        // is added because the box need not be centred on the player's position.
        if (isApart(me.x, p.x + float(box.mOffsetX), float(box.mWidth)) ||
            isApart(me.y, p.y + float(box.mOffsetY), float(box.mHeight))) {
          mAdjustControl->setObjAdjustEnable(true);
          // Set together with the link, so that isSolid agrees with the body. Returning ends only
          // this action; coMain keeps idling and the bubble remains.
          mSolid = true;
          QEL_CO_RETURN();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffWaterBind::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Contacts end before the closing animation, so a bursting bubble can no longer trigger
  // anything.
  setHitEnable(false);
  mObjSeq.play(hashName("W.Bind_End_M"));
  while (!mObjSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- hidden attack ----

cHiddenAttack::cHiddenAttack(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag) {
  useAttackDamage(kHiddenAttackRecord);
  // On the player's side of the hit groups, so it meets the enemies.
  setHitGroup(0);
  setCollisions(true);
}

cHiddenAttack::~cHiddenAttack() = default;

// The hit group lets the attack meet enemies in general; this narrows it to the first form, and a
// null target is refused.
bool cHiddenAttack::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  return target != nullptr && cFirstForm::dtiCast(target) != nullptr;
}

// Removed at once, with no end animation.
void cHiddenAttack::onStrikeDestroy() {
  setHitEnable(false);
  setKill(true);
}

bool cHiddenAttack::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrackByIndex(kHiddenAttack);
  // Nothing here ends the work when the track is over; onStrikeDestroy does the kill.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

}  // namespace BsWork07::FirstForm
