// The second form's combination attack: a roll call of its colours, then six
// element steps in a fixed order, each warped in at its own place with the
// aura on (the red, green and blue ones joined by alter egos), and a tired
// end in the middle of the arena.
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cWorkFunctions.h"
#include "game/final_boss/BsWork07AlterEgo.h"
#include "game/final_boss/BsWork07Drill.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/final_boss/BsWork07Shells.h"
#include "game/final_boss/cSecondForm.h"
#include "game/flow/cGameManager.h"

namespace BsWork07 {

using namespace SecondForm;

namespace {

// Lifts are measured up from mFloorY, kComboStepWall inward from a side wall, and the reaches from
// the target; kComboTiredFrames goes to waitProc.
constexpr float kComboStepWall = 72.0f, kComboNormalReach = 192.0f, kComboRedReach = 96.0f, kComboTiredFrames = 220.0f;
constexpr float kComboBlueLift = 64.0f, kComboBlueEgoStep = 48.0f, kComboYellowLift = 96.0f;

QelScroll* comboStageScroll() {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  return scrolls ? scrolls->stageScroll() : nullptr;
}

// Kept in a coroutine's locals so that, when those are destroyed, the coroutines of the given
// priority stop too, however the step ended. The weak pointer turns this into a no-op if the work
// is already gone or was not yet filled in.
struct ComboPriorityStop {
  QelTWeakPointer<cActWork> work;
  uint32_t priority = 0;
  ~ComboPriorityStop() {
    if (work) work->stopCoroutines(priority);
  }
};

// Falls back on the player when no nearest target is found. The result can still be null, so the
// caller has to test it.
cActWork* comboTargetOf(cActWork& self) {
  if (cActWork* t = self.findNearestTarget()) return t;
  cGameManager* game = getGameManager();
  return game != nullptr ? cActWork::dtiCast(game->getPlayer()) : nullptr;
}

// Expects a shell whose own fields (angle, walls, direction) are already set: it is placed first
// and joins the shot layer last.
template <class T>
T* launchComboShell(T* shell, const QelVec3& at) {
  placeSubActor(*shell, at);
  shell->attachToLayer(kShotGroup, nullptr);
  return shell;
}

}  // namespace

// The normal element comes twice, between blue and red and between red and green. The roll call
// and the attack loop both read this table, so they show the same order.
int32_t cSecondForm::comboStep(uint32_t index) {
  static const std::array<int32_t, 6> kSteps = {kBlue, kNormal, kRed, kNormal, kGreen, kYellow};
  return tableAt(kSteps, index);
}

// Empty slots count as idle, so the result is true when no alter ego exists. The spawner
// coroutines poll this before they report themselves finished.
bool cSecondForm::allAlterEgosIdle() const {
  for (const auto& a : mAlterEgos)
    if (a && !a->isIdle()) return false;
  return true;
}

// A nonzero action hash means the effect is still running. Without an effect in slot 1 this is
// false, so waits on it end at once.
bool cSecondForm::isComboEffectBusy() const { return mEffects[1] && mEffects[1]->mActionHash != 0; }

void cSecondForm::getComboRedPosition(QelVec3& at, int32_t& facing) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const float d = kComboRedReach / std::sqrt(2.0f);
  const QelVec3 upRight = p + QelVec3(d, d, 0.0f), upLeft = p + QelVec3(-d, d, 0.0f);
  QelVec3 c;
  if (upRight.x > mRightWallX) c = upLeft;
  else if (upLeft.x < mLeftWallX) c = upRight;
  else c = getRandom() % 100u > 49u ? upLeft : upRight;
  // The shifts of 4 and 24 are the same numbers the red step passes to muzzle(), so the chosen
  // point relates to where the drill starts and not to the boss's origin.
  at = QelVec3(c.x + (2.0f * float(mDirection) - 1.0f) * 4.0f, c.y - 24.0f, c.z);
  facing = p.x - at.x < 0.0f ? 1 : 0;
}

bool cSecondForm::coActionCombinationAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t index = 0; int32_t start = 0;);
  QEL_CO_BEGIN();
  // Saved before the roll call, which overwrites mElement; the end action needs it to give the
  // boss back the element it began with.
  L.start = mElement;
  mInCombination = true;
  setComboEffect(true);
  // A boss that is already blue skips the first entry, since changing to blue would show nothing
  // new.
  for (L.index = mElement == kBlue ? 1u : 0u; L.index < 6; ++L.index) {
    QEL_CO_CALL_ARGS(coCombinationAttackChangeElement, new QelCoArgsElement(comboStep(L.index), true));
  }
  for (L.index = 0; L.index < 6; ++L.index) {
    // The aura tells whether the boss is still present. It is on after the roll call and after a
    // normal step, so the boss warps out here; the blue, red and green steps have already warped
    // out themselves and are not made to do it twice.
    if (isComboEffectBusy()) {
      QEL_CO_CALL(coWarpOutOfStep);
    }
    // Must come before the call below, because coCombinationAttack chooses its branch from
    // mElement.
    setElement(comboStep(L.index));
    QEL_CO_CALL(coCombinationAttack);
  }
  // The yellow step ends with the boss still in the arena, so it has to leave before being moved
  // to the middle. With walls at 100 and 500 that is (500 - 100) / 2 + 100 = 300.
  QEL_CO_CALL(coWarpOutOfStep);
  standAt(QelVec3((mRightWallX - mLeftWallX) / 2.0f + mLeftWallX, mFloorY, mObjController.mPosition.z));
  changeAction(&cSecondForm::coActionCombinationAttackEnd, "coActionCombinationAttackEnd",
               new QelCoArgsElement(L.start, true));
  QEL_CO_END();
}

// Waits for both the warp track and the aura to finish. The caller moves the boss right
// afterwards, and an early return would let the jump to the new place be seen.
bool cSecondForm::coWarpOutOfStep(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setComboEffect(false);
  warp(false);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  while (isComboEffectBusy()) QEL_CO_YIELD();
  QEL_CO_END();
}

// Runs the step of the current element and returns when that step is over. An element that is none
// of the four colours gets the normal attack.
bool cSecondForm::coCombinationAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The resume points of a coroutine must not sit inside a switch of its own.
  if (mElement == kRed) {
    QEL_CO_CALL(coCombinationAttackRed);
  } else if (mElement == kGreen) {
    QEL_CO_CALL(coCombinationAttackGreen);
  } else if (mElement == kBlue) {
    QEL_CO_CALL(coCombinationAttackBlue);
  } else if (mElement == kYellow) {
    QEL_CO_CALL(coCombinationAttackYellow);
  } else {
    QEL_CO_CALL(coCombinationAttackNormal);
  }
  QEL_CO_END();
}

// Recolours the boss and the background and returns when both are done. With animate false it
// plays neither the sound nor the colour change track, so the track already running goes on; the
// tired end relies on this to keep its stay pose.
bool cSecondForm::coCombinationAttackChangeElement(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsElement);
  mElement = A.element;
  mPaletteLabels[0] = getPaletteHash(static_cast<uint32_t>(A.element), kPaletteIdle);
  mPaletteLabels[1] = getPaletteHash(static_cast<uint32_t>(A.element), kPaletteDamage);
  if (QelScroll* scroll = comboStageScroll()) scroll->startSequence(getBgSequenceHash(static_cast<uint32_t>(A.element)));
  if (A.animate) {
    playOneShot(*this, kChangeSound);
    playTrack(kColorChangeGround);
  }
  // Running palette animations are cleared first so that they don't compete with the change. The
  // sequence is fetched again after the wait because a plain local does not survive a yield.
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    mChangePalette = sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup),
                                           getPaletteHash(static_cast<uint32_t>(A.element), kPaletteChange));
  }
  applyEffectPalettes();
  QEL_CO_CALL(coWaitPalette);
  if (QelObjSeq* sub = mSubSeq.get()) sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[0]);
  if (A.animate) {
    while (!trackPlayedOut()) QEL_CO_YIELD();
  }
  for (;;) {
    {
      // The extra braces end the local before the yield, as no initialised local may span a resume
      // point. Without a stage scroll there is nothing to wait for and the loop ends at once.
      const QelScroll* scroll = comboStageScroll();
      if (scroll == nullptr || !scroll->isSequencePlaying(getBgSequenceHash(static_cast<uint32_t>(A.element)))) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Warps in 192 units from the target and fires three shots in a row. It leaves the boss in place
// with the aura on; the attack loop does the warp out.
bool cSecondForm::coCombinationAttackNormal(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t shot = 0; float timer = 0.0f;);
  QEL_CO_BEGIN();
  {
    QelVec3 at(mObjController.mPosition.x, mFloorY, mObjController.mPosition.z);
    if (cActWork* target = comboTargetOf(*this)) {
      QelVec3 c;
      target->getCenterPos(c);
      // Direction 0 faces right, so side points behind the target's back. If a ray of 192 units
      // that way meets a wall, the boss appears in front instead. A target at x 300 facing right
      // gives 108, or 492 when the wall is hit.
      const float side = target->mDirection == 0 ? -1.0f : 1.0f;
      QelAdjustControlGetDataResult wall;
      QelAdjustControl::getDataRayX(QelVec3(c.x, mFloorY, 0.0f), 0, side, static_cast<int32_t>(kComboNormalReach), wall);
      at.x = wall.mHit ? c.x - kComboNormalReach * side : c.x + kComboNormalReach * side;
    }
    standAt(at);
  }
  // Has to follow standAt, since the facing depends on which side of the player the boss ended up.
  faceNearestPlayer();
  setComboEffect(true);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTrack(kShotGroundStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  for (L.shot = 0; L.shot < 3; ++L.shot) {
    playTrack(kShotGround);
    {
      cNormalShell* s = new cNormalShell(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
      s->mAngle = mDirection == 0 ? 0.0f : 180.0f;
      launchComboShell(s, muzzle(12, 20));
    }
    // Sets a minimum of 5 frames between shots, counted while the shot track plays. If the track
    // used 3 of them, 2 more are waited; a longer track adds no wait, and neither does the third
    // shot.
    L.timer = 5.0f;
    while (!trackPlayedOut()) {
      QEL_CO_YIELD();
      L.timer -= getDeltaTime();
    }
    if (L.shot < 2 && L.timer > 0.0f) {
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.timer));
    }
  }
  QEL_CO_END();
}

bool cSecondForm::coCombinationAttackRed(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(ComboPriorityStop recoil;);
  QEL_CO_BEGIN();
  // Filled in before the first yield, so the recoil begun by startHitBack is stopped even if the
  // step is cut short.
  L.recoil.work = this;
  L.recoil.priority = kRecoilPriority;
  {
    QelVec3 at;
    int32_t facing = 0;
    getComboRedPosition(at, facing);
    standAt(at);
    setDirection(facing);
  }
  // Raised before the coroutine starts; otherwise the wait at the end of the step could find it
  // false and move on before the alter egos had appeared.
  mSpawnerRunning = true;
  startCoroutine(&cSecondForm::coSubCombinationAttackRed, new QelCoArgs, kSpawnerPriority);
  setComboEffect(true);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTrack(kShotAirStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(5.0f));
  {
    cRedShell* s = new cRedShell(1, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    s->setDirection(mDirection);
    s->mRightWallX = mRightWallX;
    s->mLeftWallX = mLeftWallX;
    launchComboShell(s, muzzle(4, 24));
  }
  playTrack(kShotAir);
  startHitBack();
  while (!trackPlayedOut()) QEL_CO_YIELD();
  // The boss leaves first and the step then stays open until the alter egos are idle, so the next
  // element does not begin over their attack.
  QEL_CO_CALL(coWarpOutOfStep);
  while (mSpawnerRunning) QEL_CO_YIELD();
  QEL_CO_END();
}

// Brings in two alter egos, 90 and 180 frames after the start. The position is worked out anew for
// each, so they follow the player's movement and may come from different sides.
bool cSecondForm::coSubCombinationAttackRed(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t n = 0;);
  QEL_CO_BEGIN();
  for (L.n = 0; L.n < 2; ++L.n) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(90.0f));
    {
      QelVec3 at;
      int32_t facing = 0;
      getComboRedPosition(at, facing);
      spawnAlterEgo(at, facing);
    }
  }
  while (!allAlterEgosIdle()) QEL_CO_YIELD();
  mSpawnerRunning = false;
  QEL_CO_END();
}

// The boss stands 72 units inside the right wall facing left and its alter ego mirrors it at the
// left wall, so the player is caught between them.
bool cSecondForm::coCombinationAttackGreen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  standAt(QelVec3(mRightWallX - kComboStepWall, mFloorY, mObjController.mPosition.z));
  setDirection(1);
  mSpawnerRunning = true;
  startCoroutine(&cSecondForm::coSubCombinationAttackGreen, new QelCoArgs, kSpawnerPriority);
  setComboEffect(true);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTrack(kShotGroundStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  {
    cGreenShell* s = new cGreenShell(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    s->setDirection(mDirection);
    launchComboShell(s, muzzle(12, 20));
  }
  playTrack(kShotGround);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL(coWarpOutOfStep);
  while (mSpawnerRunning) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSecondForm::coSubCombinationAttackGreen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  spawnAlterEgo(QelVec3(mLeftWallX + kComboStepWall, mFloorY, 0.0f), 0);
  while (!allAlterEgosIdle()) QEL_CO_YIELD();
  mSpawnerRunning = false;
  QEL_CO_END();
}

// Takes the wall nearer to the player and faces it; a tie goes to the left wall. With walls at 0
// and 400 and the player at 300, the boss stands at 328 facing right, 64 above the floor.
bool cSecondForm::coCombinationAttackBlue(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(ComboPriorityStop recoil;);
  QEL_CO_BEGIN();
  L.recoil.work = this;
  L.recoil.priority = kRecoilPriority;
  {
    QelVec3 p;
    getTargetPlayerPos(p, true);
    const bool nearRight = std::fabs(mRightWallX - p.x) < std::fabs(mLeftWallX - p.x);
    setDirection(nearRight ? 0 : 1);
    standAt(QelVec3(nearRight ? mRightWallX - kComboStepWall : mLeftWallX + kComboStepWall, mFloorY + kComboBlueLift,
                    mObjController.mPosition.z));
  }
  mSpawnerRunning = true;
  startCoroutine(&cSecondForm::coSubCombinationAttackBlue, new QelCoArgs, kSpawnerPriority);
  setComboEffect(true);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTrack(kShotAirStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  {
    cBlueShell* s = new cBlueShell(0, 0, 1, 0, static_cast<int32_t>(getContextWord()));
    // Angles run counterclockwise from the right, so 315 is down and right and 225 down and left,
    // matching the facing.
    s->mMoveAngle = mDirection == 0 ? 315.0f : 225.0f;
    s->mLobDistance = 0.0f;
    launchComboShell(s, muzzle(4, 24));
  }
  playTrack(kShotAir);
  startHitBack();
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL(coWarpOutOfStep);
  while (mSpawnerRunning) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSecondForm::coSubCombinationAttackBlue(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 from; int32_t n = 0;);
  QEL_CO_BEGIN();
  // Remembered before the first wait, so the alter egos line up over the starting spot even if
  // recoil or the warp moves the boss. They appear 20 frames apart at 112, 160 and 208 above the
  // floor.
  L.from = mObjController.mPosition;
  for (L.n = 1; L.n <= 3; ++L.n) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
    spawnAlterEgo(QelVec3(L.from.x, mFloorY + kComboBlueLift + kComboBlueEgoStep * float(L.n), L.from.z), mDirection);
  }
  while (!allAlterEgosIdle()) QEL_CO_YIELD();
  mSpawnerRunning = false;
  QEL_CO_END();
}

// The first shockwave track launches no shell and serves as a warning; after 25 more frames the
// track plays again with the shell. The player's place is read once, so moving away during the
// warning helps.
bool cSecondForm::coCombinationAttackYellow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelVec3 p;
    getTargetPlayerPos(p, true);
    standAt(QelVec3(p.x, mFloorY + kComboYellowLift, p.z));
  }
  setComboEffect(true);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playTrack(kShockwaveRound);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(25.0f));
  playTrack(kShockwaveRound);
  {
    cYellowShell* s = new cYellowShell(0, 1, 0, 0, static_cast<int32_t>(getContextWord()));
    s->setDirection(mDirection);
    launchComboShell(s, muzzle(0, 16));
  }
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

// The argument holds the element from before the attack. The boss returns in its last colour,
// turns tired for 220 frames, then changes back with the full animation before normal movement
// resumes.
bool cSecondForm::coActionCombinationAttackEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsElement);
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  mInCombination = false;
  if (!isPlaying(kStay)) playTrack(kStay);
  QEL_CO_CALL_ARGS(coCombinationAttackChangeElement, new QelCoArgsElement(kTired, false));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kComboTiredFrames));
  QEL_CO_CALL_ARGS(coCombinationAttackChangeElement, new QelCoArgsElement(A.element, true));
  changeAction(&cSecondForm::coActionWarpMove, "coActionWarpMove");
  QEL_CO_END();
}

}  // namespace BsWork07
