/*
 * Turns the sub-weapon keys into requests to the support unit, and builds the shots for the side
 * view. update reads the keys and checks the gauge of the chosen weapon; the fire methods then
 * prepare a boot block, adjust it, create the shot and raise the shot notice. The flint nova and
 * dash shots are instead kept up every frame from the unit's or the player's state. Shots are held
 * by links that are tested before use, since a shot can end by itself.
 */
#include "game/guest/cPsh_Skarle_S02Control.h"

#include <algorithm>

#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_DashShots.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "game/players/cPlSideKeyInput.h"

QEL_DEFINE_DTI(cPsh_Skarle_S02Control, cPshWorkSideControlBase)

namespace {

using Key = cPlSide_KeyInput_Control::Key;

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

// The shot is handed back so that creating, attaching and storing it fit in one expression.
template <class Shot>
Shot* place(Shot* shot) {
  shot->attachToLayer(cPsh_Skarle_S02Control::kShotLayer, nullptr);
  return shot;
}

void playOn(cWork* player, uint32_t sound) {
  cWork::SoundSPtr out;
  player->playSound(out, sound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

// Only asks whether the gauge can bear the cost. Taking it is left to pay, which most weapons call
// in their fire method once the shot has been prepared.
bool cPsh_Skarle_S02Control::canPay(cPlSkarleInformation& info, int32_t weapon) {
  return info.canPayWeaponCost(cPlSkarleInformation::sideGaugeOf(weapon));
}

void cPsh_Skarle_S02Control::pay(cPlSkarleInformation& info, int32_t weapon) {
  info.payWeaponCost(cPlSkarleInformation::sideGaugeOf(weapon));
}

void cPsh_Skarle_S02Control::noticeShot(cWork* player) {
  if (cPlWork* pl = cPlWork::dtiCast(player))
    if (pl->mActionNotice) pl->mActionNotice->mNoticeFlags |= cPlActionNoticeData::kNoticeShot;
}

// Defaults come first, then the player's own values, so callers must make their changes after this
// call or lose them. On false they return without a shot and without paying.
bool cPsh_Skarle_S02Control::prepare(cWork* player, cPshWorkSideBase::cBootParam& block) {
  cPshWorkSideBase::initBootParam(block);
  return prepareShot(player, block);
}

void cPsh_Skarle_S02Control::update(cWork* player, cEffSkarle_WarUrn_Side_Control* unit) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  cPlSideHumanBase* pilot = cPlSideHumanBase::dtiCast(player);
  if (info == nullptr || pilot == nullptr) return;
  const bool may = pilot->canUseSubWeapon();
  // When sub-weapons are not allowed both keys read as up, yet the upkeep at the end of update
  // still runs, so shots already out are followed and ended.
  const bool trigger = may && pilot->key(Key::kSubPress);
  const bool held = may && pilot->key(Key::kSubHold);
  if (unit != nullptr) {
    switch (mWeaponType) {
      case kFlintNova:
        if (held && canPay(*info, kFlintNova)) unit->requestFlintNova(player);
        break;
      case kCantra:
        // The request goes through only while the mode is 0, so a press during another mode
        // changes nothing.
        if (trigger && canPay(*info, kCantra) && unit->mPibBo && unit->mPibBo->mMode == 0) unit->mPibBo->mMode = 1;
        break;
      case kHookVertex:
        // While the hook is out, a press calls it back and costs nothing; the gauge is checked
        // only for a new one.
        if (unit->isHookVertexActive()) {
          if (trigger) unit->finishHookVertex(player);
        } else if (trigger && canPay(*info, kHookVertex)) {
          unit->requestHookVertex(player);
          // Paid here because fireHookVertex, unlike the glow trap, gust coil and snare methods,
          // takes no cost itself.
          pay(*info, kHookVertex);
        }
        break;
      case kGlowTrap:
        if (held && canPay(*info, kGlowTrap)) unit->requestGlowTrap(player);
        break;
      case kGustCoil:
        if (held && canPay(*info, kGustCoil)) unit->requestGustCoil(player);
        break;
      case kTideSnare:
        if (trigger && canPay(*info, kTideSnare)) unit->requestTideSnare(player);
        break;
      default:
        break;
    }
    // Called whatever weapon is chosen, so that flint nova shots are still told to end after a
    // change to another one.
    updateFlintNova(player, unit);
  }
  updateDashShots(player);
}

// Keeps one shot per bit while the unit fires. Empty slots are filled each frame from one shared
// block in which only the position differs, and filled slots are left alone.
void cPsh_Skarle_S02Control::updateFlintNova(cWork* player, cEffSkarle_WarUrn_Side_Control* unit) {
  if (unit->isFlintNovaFiring(player)) {
    noticeShot(player);
    cPshWorkSideBase::cBootParam block;
    if (prepare(player, block)) {
      block.mTimeLimit = -1.0f;
      block.mIgnoreTerrain = 0;
      block.mPierce = block.mPassGuard = block.mEndOffScreen = 1;
      for (int32_t i = 0; i < kFlintNovaSlots; ++i) {
        if (cPshWorkSideBase* shot = mFlintNova[i].get(); shot != nullptr && shot->isEnd()) {
          // A shot still fading out is dropped at once for a fresh one.
          shot->setKill(true);
          mFlintNova[i].reset();
        }
        if (mFlintNova[i].get() != nullptr) continue;
        block.mPos = unit->getBitPos(i);
        mFlintNova[i] = place(new cPsh_Skarle_S02_FlintNova(block));
      }
    }
  } else {
    // The links are kept after the end request, so a fading shot still follows its bit below and
    // can be killed if firing starts again.
    for (auto& slot : mFlintNova)
      if (cPshWorkSideBase* shot = slot.get()) shot->mEndRequest = 1;
  }
  // On the bits exactly, with no move of their own this frame.
  for (int32_t i = 0; i < kFlintNovaSlots; ++i)
    if (cPshWorkSideBase* shot = mFlintNova[i].get()) {
      const QelVec3 at = unit->getBitPos(i);
      shot->mPos = at;
      shot->setControllerPosition(at);
    }
}

// Creates each dash shot once and keeps it through both dash states, so going from one to the
// other makes no new pair. When the dash is over the shots are asked to end and the links dropped
// at once, so the next dash gets fresh ones even if the old are still fading.
void cPsh_Skarle_S02Control::updateDashShots(cWork* player) {
  const cPlSSkarle* guest = cPlSSkarle::dtiCast(player);
  const uint8_t code = guest != nullptr ? guest->mStateCode[0] : 0;
  if (guest != nullptr && guest->mWorkDef == cPlSkarleInformation::kDefSide &&
      (code == cPlSSkarle::kStateGroundDash || code == cPlSSkarle::kStateRiftSprint)) {
    if (mBlockMove.get() == nullptr) mBlockMove = cPsh_Skarle_BlockMove::create(player);
    if (mBurnSpark.get() == nullptr) mBurnSpark = cPsh_Skarle_Hit_BurnSpark::create(player);
    return;
  }
  if (cPsh_Skarle_BlockMove* shot = mBlockMove.get()) shot->mEndRequest = 1;
  if (cPsh_Skarle_Hit_BurnSpark* shot = mBurnSpark.get()) shot->mEndRequest = 1;
  mBlockMove.reset();
  mBurnSpark.reset();
}

cPsh_Skarle_S02_HookVertex* cPsh_Skarle_S02Control::fireHookVertex(cWork* player, float angle) {
  cPshWorkSideBase::cBootParam block;
  if (!prepare(player, block)) return nullptr;
  // The old hook is ended only after prepare has succeeded; a refused shot leaves it in place.
  if (cPsh_Skarle_S02_HookVertex* old = mHookVertex.get()) old->mEndRequest = 1;
  mHookVertex.reset();
  block.mPos = centreOf(*player);
  block.mScale = QelVec3(1.0f, 1.0f, 1.0f);
  block.mCreateParam[0] = 3;
  block.mAngle = angle;
  block.mIgnoreTerrain = 0;
  block.mEndOffScreen = 0;
  cPsh_Skarle_S02_HookVertex* shot = place(new cPsh_Skarle_S02_HookVertex(block));
  // A hook fired from the ground starts with its sprite hidden; the shot itself is created as
  // usual.
  if (cHitWork* hit = cHitWork::dtiCast(player); hit != nullptr && hit->isGrounded())
    if (QelObjSeq* seq = shot->mSeq.get()) seq->mParams.mVisible = 0;
  mHookVertex = shot;
  noticeShot(player);
  return shot;
}

// The gauge is not checked again here: the cost is taken as soon as the shot is prepared, and
// without player information the mine is fired free. The target is used only when homing is set.
cPsh_Skarle_S02_GlowTrap* cPsh_Skarle_S02Control::fireGlowTrap(cWork* player, const QelVec3& position, bool homing,
                                                               cWork* target, float angle) {
  cPshWorkSideBase::cBootParam block;
  if (!prepare(player, block)) return nullptr;
  block.mPos = position;
  block.mAngle = angle;
  block.mSpeed = kGlowTrapSpeed;
  block.mScale = QelVec3(1.0f, 1.0f, 1.0f);
  block.mCreateParam[0] = 3;
  // Only a homing mine meets the terrain.
  block.mCreateParam[1] = homing ? 1 : 0;
  block.mIgnoreTerrain = homing ? 0 : 1;
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) pay(*info, kGlowTrap);
  playOn(player, kSoundGlowTrap);
  cPsh_Skarle_S02_GlowTrap* shot = place(new cPsh_Skarle_S02_GlowTrap(block));
  if (homing) shot->setHomingTarget(target);
  noticeShot(player);
  return shot;
}

cPsh_Skarle_S02_GustCoil* cPsh_Skarle_S02Control::fireGustCoil(cWork* player, const QelVec3& position) {
  cPshWorkSideBase::cBootParam block;
  if (!prepare(player, block)) return nullptr;
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) pay(*info, kGustCoil);
  playOn(player, kSoundGustCoil);
  // The life is set after prepare, so it replaces the value the block came with. The coil goes on
  // through targets and guards but meets the terrain.
  block.mTimeLimit = kGustCoilLife;
  block.mCreateParam[0] = 4;
  block.mPos = position;
  block.mIgnoreTerrain = 0;
  block.mPierce = block.mPassGuard = 1;
  cPsh_Skarle_S02_GustCoil* shot = place(new cPsh_Skarle_S02_GustCoil(block));
  noticeShot(player);
  return shot;
}

// Angle and speed come from the caller, so several snares can be spread by repeated calls; each
// call pays and plays the sound again.
cPsh_Skarle_S02_T_Snare* cPsh_Skarle_S02Control::fireT_Snare(cWork* player, const QelVec3& position, float angle,
                                                             float speed) {
  cPshWorkSideBase::cBootParam block;
  if (!prepare(player, block)) return nullptr;
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) pay(*info, kTideSnare);
  playOn(player, kSoundTideSnare);
  block.mPos = position;
  block.mSpeed = speed;
  block.mAngle = angle;
  block.mScale = QelVec3(1.0f, 1.0f, 1.0f);
  block.mCreateParam[0] = 5;
  block.mIgnoreTerrain = 1;
  cPsh_Skarle_S02_T_Snare* shot = place(new cPsh_Skarle_S02_T_Snare(block));
  noticeShot(player);
  return shot;
}

// Null means either that no hook is out or that the hook holds nothing.
cWork* cPsh_Skarle_S02Control::getHookedWork() {
  cPsh_Skarle_S02_HookVertex* shot = mHookVertex.get();
  return shot != nullptr ? shot->getHookedWork() : nullptr;
}

// Reads false as soon as the dash is over, because updateDashShots drops the link then, even if
// the shot had hit.
bool cPsh_Skarle_S02Control::isBlockMoveHit() {
  cPsh_Skarle_BlockMove* shot = mBlockMove.get();
  return shot != nullptr && shot->mHit != 0;
}
