/*
 * Runs the weapons of one player guest: fire() answers the weapon key for RingBlade, SilkPike and
 * KissOfCantra, and update() does the rest each frame. A fire step mostly asks the support unit
 * for a formation; update() then waits for that formation's fire timing, creates the shots, keeps
 * them on the unit's bits and pays the gauge. RingBlade differs, as its blades are created and
 * paid for in the fire step itself. Shots are steered through plain fields such as mKeep, mLaunch,
 * mReleased and mCancel, which their own coroutines read. The steps share the cool-downs, the weak
 * links and mCancel, which update() recomputes before any weapon step runs.
 */
#include "game/guest/cPshWorkSkarleT02Control.h"

#include <algorithm>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshWorkSkarleT02Shots.h"

QEL_DEFINE_DTI(cPshWorkSkarleT02Control, cPshWorkTopControlBase)

using Info = cPlSkarleInformation;
using Unit = cEffSkarle_WarUrn_Top_Control;

namespace {

// Returns the guest only when the information singleton exists too, so a non-null result lets
// callers rely on both.
cPlTSkarle* topGuest(cWork* player) {
  cPlTSkarle* guest = cPlTSkarle::dtiCast(player);
  return guest != nullptr && Info::getInstance() != nullptr ? guest : nullptr;
}

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

}  // namespace

cPshWorkSkarleT02Control::cPshWorkSkarleT02Control() {
  // One count control per weapon index, kCantra included, so the loops over mCount can dereference
  // every entry without a null check.
  for (auto& count : mCount) count = new cPshTopCountControl;
}

cPshTopCountControl* cPshWorkSkarleT02Control::countControl(int32_t weapon) const {
  return weapon >= 0 && weapon < kShotLimit ? mCount[weapon].get() : nullptr;
}

void cPshWorkSkarleT02Control::setTarget(cWork* target) { mTarget = target; }

bool cPshWorkSkarleT02Control::hasGauge(int32_t gauge) const {
  Info* info = Info::getInstance();
  if (info == nullptr) return false;
  return info->canPayWeaponCost(gauge >= Info::kWeaponGauges ? 0 : gauge);
}

void cPshWorkSkarleT02Control::pay(Info& info, int32_t gauge, float cost) {
  info.payFromGauge(gauge, cost);
}

int32_t cPshWorkSkarleT02Control::stateOf(cWork* player) {
  const cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  // A player of another type yields 0, which matches none of the three states the weapons test (2,
  // 3 and 6).
  return pilot != nullptr ? pilot->mActionState : 0;
}

// Bits are OR-ed in, so two weapons that raise notices in the same frame don't erase each other's.
void cPshWorkSkarleT02Control::notice(cWork* player, uint32_t bit) {
  if (cPlWork* pl = cPlWork::dtiCast(player))
    if (pl->mActionNotice) pl->mActionNotice->mNoticeFlags |= bit;
}

// FlintNova and Cantra have no case here because update() reads their input itself. A refusal by
// prepareShot stops every weapon, including the two that make no use of the filled block at this
// point.
void cPshWorkSkarleT02Control::fire(cWork* player, cEffSkarle_WarUrn_Base_Control* unit) {
  if (topGuest(player) == nullptr) return;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(player, block)) return;
  switch (mWeaponIndex) {
    case kRingBlade:
      fireRingBlade(player, Unit::castFrom(unit), block);
      break;
    case kSilkPike:
      if (hasGauge(Info::topGaugeOf(kSilkPike)) && mSilkPikeCoolDown <= 0.0f) {
        // The cool-down starts with the request, not with the launch, so time spent waiting for
        // the formation's fire timing counts towards it.
        mSilkPikeCoolDown = kSilkPikeCoolDown;
        if (Unit* top = Unit::castFrom(unit)) {
          using Formation = Unit::cMoveController_SilkPike_Top;
          // A lock-on takes precedence over the alternation. Without one, the message names the
          // lance updateSilkPike will launch: alternation 1 sends kMsgShot00 and is then flipped
          // to 0, which launches mSilkPike[0]; the next request sends kMsgShot01 and launches
          // mSilkPike[1].
          top->requestSilkPike(player, mLockOnHasTarget != 0     ? Formation::kMsgLockShot
                                       : mSilkPikeAlternation != 0 ? Formation::kMsgShot00
                                                                   : Formation::kMsgShot01);
        }
        // Stays set until updateSilkPike sees the formation reach its fire timing, or an earlier
        // request is still pending and this one merges with it.
        mSilkPikeRequest = 1;
      }
      break;
    case kKissOfCantra:
      // A linked shell is one still being held, so a second formation isn't requested until that
      // shell has been released or cancelled.
      if (hasGauge(Info::topGaugeOf(kKissOfCantra)) && mKissOfCantra.get() == nullptr)
        if (Unit* top = Unit::castFrom(unit)) top->requestKissOfCantra(player);
      break;
    default:
      break;
  }
}

// The block is taken by value because the position, index and flags are rewritten for each blade.
void cPshWorkSkarleT02Control::fireRingBlade(cWork* player, Unit* unit, cPshWorkTopBase::cBootParam block) {
  Info* info = Info::getInstance();
  if (info == nullptr || !hasGauge(Info::topGaugeOf(kRingBlade)) || mRingBladeCoolDown > 0.0f) return;
  QelVec3 centre = centreOf(*player);
  const float radius = mLockOnHasTarget != 0 ? kRingBladeLockRadius : kRingBladeRadius;
  // The request comes before the firing test, so a unit that is already firing supplies the
  // centre; otherwise the blades start round the player.
  if (unit != nullptr) {
    unit->requestRingBlade(player);
    if (unit->isRingBladeFiring(player)) centre = unit->getRingBladePos();
  }
  // Ends the previous volley before the new blades join the same count control, so volleys don't
  // pile up.
  mCount[kRingBlade]->endAllShots();
  const int32_t gauge = Info::topGaugeOf(kRingBlade);
  info->payWeaponCost(gauge);
  notice(player, kNoticeRingBlade);
  mFired = 1;
  cWork::SoundSPtr sound;
  player->playSound(sound, kSoundRingBlade, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
  mRingBladeCoolDown = kRingBladeCoolDown;
  block.mCountControl = mCount[kRingBlade].get();
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  const float facing = block.mAngle;
  // The blades start on opposite sides, square to the facing: facing 0 gives 90 and 270 degrees.
  // The index passed in mCreateParam[1] becomes the blade's phase of 0 or 180, so its coroutine
  // starts from this same point.
  for (int32_t i = 0; i < 2; ++i) {
    const float angle = facing + 90.0f + 180.0f * static_cast<float>(i);
    block.mCreateParam[1] = i;
    block.mPos = centre + rotateVectorZDeg(QelVec3(radius, 0.0f, 0.0f), angle);
    cPshWorkSkarleT02RingBlade* blade = new cPshWorkSkarleT02RingBlade(radius, block);
    blade->mCentre = centre;
    mRingBlade[i] = cPshWorkSkarleT02Base::place(blade);
  }
}

// Without a valid guest nothing is touched, so cool-downs and charge stand still until one is
// back.
void cPshWorkSkarleT02Control::update(cWork* player, cEffSkarle_WarUrn_Base_Control* base) {
  cPlTSkarle* guest = topGuest(player);
  if (guest == nullptr) return;
  Info* info = Info::getInstance();
  Unit* unit = Unit::castFrom(base);
  const float dt = player->getDeltaTime();
  for (auto& count : mCount) count->removeEndedShots();
  // An event ends every listed shot and returns before the cool-downs are reduced, so they resume
  // afterwards from the value they had. The alternation goes back to 1, which makes mSilkPike[0]
  // the next single launch.
  if (isEventBusy()) {
    for (auto& count : mCount) count->endAllShots();
    mSilkPikeAlternation = 1;
    mKissOfCantraCharge = 0.0f;
    return;
  }
  const int32_t state = stateOf(player);
  // Recomputed every frame, so a cancel raised by updateSilkPike lasts only until the next update.
  // Waiting lances poll it.
  mCancel = state == kStateFalling || state == kStateDead || state == kStateTwinRuin ? 1 : 0;
  // Cantra reacts to the press alone, while FlintNova repeats its request on each frame the input
  // is held.
  const bool pressed = guest->hasInput(cPlTHumanBase::kPressedB);
  const bool held = guest->hasInput(cPlTHumanBase::kRequestB);
  if (mWeaponIndex == kCantra && pressed && hasGauge(Info::kCantraGauge) && unit != nullptr && unit->mPibBo &&
      unit->mPibBo->mMode == 0)
    unit->mPibBo->mMode = 1;
  if (mWeaponIndex == kFlintNova && held && hasGauge(Info::topGaugeOf(kFlintNova)) && unit != nullptr) {
    notice(player, kNoticeFlintNova);
    mFired = 1;
    unit->requestFlintNova(player);
  }
  updateFlintNova(player, unit, state);
  QelVec3 centre = centreOf(*player);
  // The blades move to the unit's own position only during its fire timing; outside it they circle
  // the player.
  if (unit != nullptr && state != kStateTwinRuin && unit->isRingBladeFiring(player) && unit->mWeapon &&
      unit->mWeapon->isFireTiming(player, unit->mInfo.get()))
    centre = unit->getRingBladePos();
  for (auto& link : mRingBlade)
    if (cPshWorkSkarleT02RingBlade* blade = link.get()) blade->mCentre = centre;
  updateSilkPike(player, unit, state);
  // Reduced after updateSilkPike, which therefore still sees the previous frame's value. The
  // cool-downs may end slightly below zero, hence the tests against <= 0.
  if (mRingBladeCoolDown > 0.0f) mRingBladeCoolDown -= dt;
  if (mSilkPikeCoolDown > 0.0f) mSilkPikeCoolDown -= dt;
  updateKissOfCantra(player, unit, state);
  (void)info;
}

// Runs whatever weapon is selected, so sparks still end properly after a weapon change. Empty
// slots are filled while the unit fires, and live sparks only have mKeep renewed.
void cPshWorkSkarleT02Control::updateFlintNova(cWork* player, Unit* unit, int32_t state) {
  cPshTopCountControl* count = mCount[kFlintNova].get();
  if (unit != nullptr && state != kStateTwinRuin && unit->isFlintNovaFiring(player)) {
    for (int32_t i = 0; i < kFlintNovaSlots; ++i) {
      if (cPshWorkSkarleT02FlintsNovar* shot = mFlintNova[i].get()) {
        shot->mKeep = 1;
        continue;
      }
      cPshWorkTopBase::cBootParam block;
      cPshWorkTopBase::initBootParam(block);
      if (!prepareShot(player, block)) return;
      block.mCountControl = count;
      block.mIgnoreTerrain = 1;
      block.mPierce = 1;
      block.mPassGuard = 1;
      block.mPos = unit->getBitPos(i);
      cPshWorkSkarleT02FlintsNovar* shot = cPshWorkSkarleT02Base::place(new cPshWorkSkarleT02FlintsNovar(block));
      shot->mKeep = 1;
      mFlintNova[i] = shot;
    }
  } else if (count->getFirstLiveShot()) {
    // The links are dropped first, so the placement loop below no longer moves sparks that are on
    // their way out.
    for (auto& link : mFlintNova) link.reset();
    count->endAllShots();
  }
  const cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  // Also covers sparks created just above, which get the current facing and bit position within
  // the same frame.
  for (int32_t i = 0; i < kFlintNovaSlots; ++i)
    if (cPshWorkSkarleT02FlintsNovar* shot = mFlintNova[i].get()) {
      if (pilot != nullptr) shot->setDirection(pilot->mFacingDir);
      if (unit != nullptr) shot->standAt(unit->getBitPos(i));
    }
}

void cPshWorkSkarleT02Control::fireSilkPike(cWork* player, Unit* unit) {
  if (topGuest(player) == nullptr || unit == nullptr) return;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(player, block)) return;
  // The same notice bit as a RingBlade volley; KissOfCantra raises it as well.
  notice(player, kNoticeRingBlade);
  block.mCountControl = mCount[kSilkPike].get();
  block.mIgnoreTerrain = 1;
  block.mEndOffScreen = 0;
  const Unit::cMoveController_SilkPike_Top* formation = unit->asSilkPike();
  const float angle = formation != nullptr ? formation->mAngle : 0.0f;
  for (int32_t i = 0; i < 2; ++i) {
    // Only empty slots are refilled, so a lance still waiting on its bit is kept and a call with
    // both slots full creates nothing.
    if (mSilkPike[i].get() != nullptr) continue;
    block.mPos = unit->getBitPos(i);
    block.mCreateParam[1] = i;
    mSilkPike[i] = cPshWorkSkarleT02Base::place(new cPshWorkSkarleT02SilkPike(angle, block));
  }
}

// Launches requested lances, then keeps the waiting ones on their bits. When the formation is
// gone, finished or out of its fire timing, the waiting lances are cancelled instead.
void cPshWorkSkarleT02Control::updateSilkPike(cWork* player, Unit* unit, int32_t state) {
  Unit::cMoveController_SilkPike_Top* formation = unit != nullptr ? unit->asSilkPike() : nullptr;
  Info* info = Info::getInstance();
  const int32_t gauge = Info::topGaugeOf(kSilkPike);
  if (formation != nullptr && !formation->isFinished() && state != kStateTwinRuin && info != nullptr &&
      formation->isFireTiming(player, unit->mInfo.get())) {
    if (mSilkPikeRequest != 0) {
      fireSilkPike(player, unit);
      if (mLockOnHasTarget != 0) {
        // One payment for the whole volley.
        info->payWeaponCost(gauge);
        for (auto& link : mSilkPike)
          if (cPshWorkSkarleT02SilkPike* lance = link.get()) {
            lance->mLock = mLockOnHasTarget;
            lance->mTarget = mTarget.get();
            lance->mLaunch = 1;
            // Launched lances are unlinked at once, which leaves both slots free for the next
            // pair.
            link.reset();
          }
      } else {
        mSilkPikeAlternation = 1 - mSilkPikeAlternation;
        if (cPshWorkSkarleT02SilkPike* lance = mSilkPike[mSilkPikeAlternation].get()) {
          info->payWeaponCost(gauge);
          lance->mLaunch = 1;
        }
      }
      mSilkPikeRequest = 0;
    }
    // Under a lock-on the next pair appears as soon as the cool-down has run out, ahead of the
    // next request.
    if (mLockOnHasTarget != 0 && mSilkPikeCoolDown <= 0.0f) fireSilkPike(player, unit);
    for (int32_t i = 0; i < 2; ++i) {
      cPshWorkSkarleT02SilkPike* lance = mSilkPike[i].get();
      if (lance == nullptr) continue;
      // A singly launched lance keeps its slot until its firing animation is over and it clears
      // mWaiting; it then flies free of the bit.
      if (lance->mWaiting == 0) {
        mSilkPike[i].reset();
        continue;
      }
      lance->mLanceAngle = formation->mAngle;
      lance->setDirection(getNearest8DirFromAngle(formation->mAngle));
      // Holds the lance 30 units behind its bit, against the aim: at angle 0 the offset is (-30,
      // 0).
      lance->mHoldPos = unit->getBitPos(i) + rotateVectorZDeg(QelVec3(kSilkPikeHoldBack, 0.0f, 0.0f), formation->mAngle + 180.0f);
    }
    return;
  }
  // The links are about to be dropped, so waiting lances are told to end through mCancel, which
  // they poll. Lances already launched don't poll it and fly on.
  for (auto& link : mSilkPike)
    if (cPshWorkSkarleT02SilkPike* lance = link.get(); lance != nullptr && lance->mWaiting != 0) mCancel = 1;
  for (auto& link : mSilkPike) link.reset();
  mSilkPikeAlternation = 1;
}

void cPshWorkSkarleT02Control::fireKissOfCantra(cWork* player, Unit* unit) {
  Info* info = Info::getInstance();
  if (topGuest(player) == nullptr || info == nullptr || unit == nullptr) return;
  const int32_t gauge = Info::topGaugeOf(kKissOfCantra);
  // The gauge must cover the cost before a shell appears, but nothing is paid until release.
  if (!info->canPayWeaponCost(gauge)) return;
  const Unit::cMoveController_KissOfCantra_Top* formation = unit->asKissOfCantra();
  const float angle = formation != nullptr ? formation->mAngle : 0.0f;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(player, block)) return;
  notice(player, kNoticeRingBlade);
  mFired = 1;
  block.mCountControl = mCount[kKissOfCantra].get();
  block.mIgnoreTerrain = 1;
  block.mSpeed = 0.0f;
  block.mEndOffScreen = 0;
  block.mPos = unit->getBitPos(0);
  mKissOfCantra = cPshWorkSkarleT02Base::place(new cPshWorkSkarleT02KissOfCantra(angle, block));
}

// Creates the shell, charges it while the key is held and pays on release. Losing the fire timing
// drops the shell without payment.
void cPshWorkSkarleT02Control::updateKissOfCantra(cWork* player, Unit* unit, int32_t state) {
  using Formation = Unit::cMoveController_KissOfCantra_Top;
  Formation* formation = unit != nullptr ? unit->asKissOfCantra() : nullptr;
  // Cleared before the lambda is used, so a finished formation receives no messages.
  if (formation != nullptr && formation->isFinished()) formation = nullptr;
  Info* info = Info::getInstance();
  auto message = [&](int32_t code) {
    if (formation != nullptr) formation->onMessage(player, unit->mInfo.get(), code);
  };
  if (formation != nullptr && info != nullptr && state != kStateTwinRuin &&
      formation->isFireTiming(player, unit->mInfo.get())) {
    // The plain held bit: letting go while attacks are not allowed (a dash)
    // still releases.
    const bool release = state == kStateFalling || state == kStateDead || state == kStateTwinRuin ||
                         !player->isKeyHold(cPlTSkarle::kKeyWeapon);
    if (mKissOfCantra.get() == nullptr) {
      // A key already let go creates no shell, so a short tap that ends before the fire timing
      // costs nothing.
      if (!release) fireKissOfCantra(player, unit);
      if (mKissOfCantra.get() == nullptr) return;
    }
    cPshWorkSkarleT02KissOfCantra* shell = mKissOfCantra.get();
    cGameManager* game = getGameManager();
    const bool halved = game != nullptr && game->isGameFlag(kHalfCostFlag);
    const int32_t gauge = Info::topGaugeOf(kKissOfCantra);
    if (release) {
      float cost = 0.0f;
      if (shell->mCharged != 0) {
        message(Formation::kMsgChargedAttack);
        cost = halved ? kChargedCost * 0.5f : kChargedCost;
      } else {
        message(Formation::kMsgAttack);
        cost = info->getWeaponCost(gauge);
      }
      pay(*info, gauge, cost);
      mKissOfCantraCharge = 0.0f;
      shell->mReleased = 1;
      mKissOfCantra.reset();
      return;
    }
    QelVec3 offset;
    message(Formation::kMsgCharging);
    const float threshold = halved ? kChargedCost * 0.5f : kChargedCost;
    // Charge builds only while the gauge covers the charged cost, 100 or 50 with the flag set.
    // With a delta of 1 it takes 50 frames to reach kFullCharge.
    if (info->gauge(gauge) >= threshold && mKissOfCantraCharge < kFullCharge) mKissOfCantraCharge += player->getDeltaTime();
    if (mKissOfCantraCharge >= kFullCharge && shell->mCharged == 0) {
      shell->mCharged = 1;
      offset = QelVec3(0.0f, kChargedRaise, 0.0f);
      mKissOfCantraCharge = kFullCharge;
    }
    shell->standAt(unit->getBitPos(0) + offset);
    shell->mShellAngle = formation->mAngle;
    shell->setDirection(getNearest8DirFromAngle(formation->mAngle));
    return;
  }
  // The shell outlived its formation or timing: mCancel makes its coroutine end it unfired, and
  // the charge starts again from 0.
  if (cPshWorkSkarleT02KissOfCantra* shell = mKissOfCantra.get()) {
    message(shell->mCharged != 0 ? Formation::kMsgChargedAttack : Formation::kMsgAttack);
    mKissOfCantraCharge = 0.0f;
    shell->mCancel = 1;
    mKissOfCantra.reset();
  }
}
