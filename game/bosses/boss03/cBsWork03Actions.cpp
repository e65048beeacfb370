// The third boss's actions: the idle wait, the arena rebuilt in the dark,
// the floors removed, the two-arm vulcan sweep, the missile barrage, the
// punch phase and the knock-down. Each ends by choosing the next.
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/flow/cTaskCamera.h"

namespace {

// Punch heights above kLevelBase, indexed by level 0 to 3: level 2 aims at mFloorY + 24 + 128,
// which is 152 above the floor.
constexpr float kLevels[4] = {0.0f, 64.0f, 128.0f, 192.0f};
// Doubles as the running mark of a sweep: coActionMissile stores it in mSubActionHash and
// coAttackMissile writes 0 when it is done.
const uint32_t kSubActionMissile = hashName("coAttackMissile");

}  // namespace

bool cBsWork03::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  playRow(kTrackStay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  selectNextAction(false);
  QEL_CO_END();
}

// Hits, the tint and the barrier are suspended in the first steps and resumed further down. An
// early exit added in between would have to restore all three, and the room's light.
bool cBsWork03::coActionMapMake(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  stopCoroutines(kBlinkPriority);
  // Whatever ran at kBlinkPriority may have been stopped halfway, so the sub sequence's palette is
  // put back to the first label.
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[0]);
  }
  mTintEnabled = false;
  mRoomDark.setDark(true);
  if (mBarrier) mBarrier->mPaused = true;
  playRow(kTrackStay);
  startPalette("Turn_dark");
  while (paletteRunning()) QEL_CO_YIELD();
  startPalette("Wait");
  oneShot(kRiseSound);
  playRow(kTrackEyeLight);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  // The swap is made while the room is dark: the old arms go, the look returns to attached and the
  // floor is rebuilt before setDark(false).
  killArms();
  // track() reads mArmLook, so this has to come before the stay track is played below, or the
  // armless version would be picked.
  mArmLook = 0;
  mFloorCtrl.make(mLastAttack == kAttackMissile ? cBsWork03MapFloorCtrl::kLayoutMissile
                  : mLastAttack == kAttackPunch ? cBsWork03MapFloorCtrl::kLayoutPunch
                                                : cBsWork03MapFloorCtrl::kLayoutNone);
  mRoomDark.setDark(false);
  if (mBarrier) mBarrier->mPaused = false;
  mSeq.play(track(kTrackStay));
  startPalette("Turn_light");
  while (paletteRunning()) QEL_CO_YIELD();
  startPalette("Wait");
  mTintEnabled = true;
  setHitEnable(true);
  selectNextAction(false);
  QEL_CO_END();
}

bool cBsWork03::coActionMapReset(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFloorCtrl.make(cBsWork03MapFloorCtrl::kLayoutNone);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(0.0f));
  selectNextAction(false);
  QEL_CO_END();
}

// Works from either arm look: attached arms are launched first, while arms already out go straight
// to the idle wait.
bool cBsWork03::coActionShootDown(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mArmLook == 0) {
    killArms();
    mArmLook = 1;
    mSeq.play(track(kTrackPunchStandby));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
    createArms();
    oneShot(kLaunchSound);
    mSeq.play(track(kTrackArmLaunch));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(11.0f));
  }
  playRow(kTrackStay);
  while (!areArmsIdle()) QEL_CO_YIELD();
  for (int32_t i = 0; i < 2; ++i) {
    cEshBsWork03Arm::SPtr arm = mArms[i].lock();
    if (!arm || arm->isKill()) continue;
    // Targets are measured from the home position and the floor, not from where the boss is now:
    // 312 to either side, the second arm 48 higher than the first.
    const QelVec3 offset = i == 0 ? QelVec3(-312.0f, 256.0f, 0.0f) : QelVec3(312.0f, 304.0f, 0.0f);
    arm->command(cEshBsWork03Arm::kCommandShootDown,
                 QelVec3(mHomePos.x + offset.x, mFloorY + offset.y, mHomePos.z + offset.z), false);
  }
  // Lets a frame pass between the commands and the next idle test, which could otherwise still
  // find the arms idle and end the wait at once.
  QEL_CO_YIELD();
  while (!areArmsIdle()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(0.0f));
  selectNextAction(false);
  QEL_CO_END();
}

// Three waves of two sweeps, each sweep firing five volleys of two, make up to 60 missiles.
bool cBsWork03::coActionMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t side = 0; int32_t sweep = 0; int32_t wave = 0;);
  QEL_CO_BEGIN();
  for (L.wave = 0; L.wave < 3; ++L.wave) {
    {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      // A player left of home gives side 1, otherwise side 0. This is read once per wave, so the
      // second sweep takes the opposite side wherever the player has gone.
      L.side = player.x < mHomePos.x ? 1 : 0;
    }
    for (L.sweep = 0; L.sweep < 2; ++L.sweep) {
      stopCoroutines(kSubActionPriority);
      // Set before the wait below, which takes any other value as the end of the sweep. A sweep
      // stopped before it writes 0 would leave this action waiting.
      mSubActionHash = kSubActionMissile;
      startCoroutine(&cBsWork03::coAttackMissile, new QelCoArgscoAttackMissile(L.side), kSubActionPriority);
      while (mSubActionHash == kSubActionMissile) QEL_CO_YIELD();
      L.side = 1 - L.side;
    }
  }
  // Nothing in the wait that follows removes entries from mMissiles, so it relies on the list
  // being emptied elsewhere; an empty list ends the action right after the 60 frames.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  while (!mMissiles.empty()) QEL_CO_YIELD();
  selectNextAction(false);
  QEL_CO_END();
}

bool cBsWork03::coAttackMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t volley = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoAttackMissile);
  mSeq.play(track(kTrackMissileStandby));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  for (L.volley = 0; L.volley < 5; ++L.volley) {
    // Relies on the five fire rows being consecutive in TrackRow: volley 3 plays
    // kTrackMissileFire4.
    mSeq.play(track(kTrackMissileFire1 + L.volley));
    for (int32_t m = 0; m < 2; ++m) {
      // Numbers the ten missiles of a sweep 0 to 9: volley 3 gives slots 6 and 7.
      const uint8_t slot = static_cast<uint8_t>(2 * L.volley + m);
      const QelVec3 start = mObjController.mPosition + getMissileMuzzleOffset(m, static_cast<uint8_t>(L.volley));
      cEshBsWork03MissileShel* missile = cEshBsWork03MissileShel::create(
          start, getMissileSlotPos(A.side, slot), mFloorY + kApexHeight, mFloorY, m == 0 ? kDirLeft : kDirRight,
          slot, A.side, mVariant);
      // Without the shot group there is nothing to attach to. The local shared pointer takes the
      // missile and lets go of it at the continue, and since it never enters mMissiles the barrage
      // does not wait for it.
      if (!hasSceneTaskGroup(kShotGroup)) {
        cEshBsWork03MissileShel::SPtr dropped(missile);
        continue;
      }
      missile->attachToLayer(kShotGroup, nullptr);
      mMissiles.push_back(missile);
    }
    oneShot(kVolleySound);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  }
  mSeq.play(track(kTrackMissileBack));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(track(kTrackStay));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(90.0f));
  mSubActionHash = 0;
  QEL_CO_END();
}

// Each arm has a slot whose state runs from 0 (free) to 1 (ordered) to 2 (punching). Every frame
// the player's level may claim a free slot, then both slots are advanced, until the timer runs
// out.
bool cBsWork03::coActionPunch(QEL_CO_PARAMS) {
  struct Slot {
    float delay = 0.0f;
    int32_t level = 255;
    int32_t state = 0;
  };
  QEL_CO_LOCALS(float timer = 0.0f; int32_t alternate = 0; Slot slots[2];);
  QEL_CO_BEGIN();
  killArms();
  mArmLook = 1;
  mSeq.play(track(kTrackPunchStandby));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  createArms();
  oneShot(kLaunchSound);
  mSeq.play(track(kTrackArmLaunch));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(11.0f));
  playRow(kTrackStay);
  while (!areArmsIdle()) QEL_CO_YIELD();
  L.timer = kPunchFrames;
  L.slots[0] = Slot();
  L.slots[1] = Slot();
  for (;;) {
    // The phase ends even in mid-punch: living arms are told to return, and the next action is
    // chosen without waiting for them.
    if (L.timer <= 0.0f) {
      for (const QelTWeakPointer<cEshBsWork03Arm>& link : mArms)
        if (cEshBsWork03Arm::SPtr arm = link.lock())
          if (!arm->isKill()) arm->command(cEshBsWork03Arm::kCommandReturn, QelVec3(), false);
      selectNextAction(false);
      QEL_CO_RETURN();
    }
    {
      const int32_t level = getPlayerLevel();
      if (level != 255) {
        // Level 0 belongs to arm 0, levels 1 and 2 to arm 1, and level 3 to the arm whose turn it
        // is. The index must stay within 0 to 3, hence the test for 255.
        const int32_t armFor[4] = {0, 1, 1, L.alternate};
        const int32_t k = armFor[level];
        // A busy arm is not retargeted, and a level the other arm already holds is skipped. The
        // delay of 0 lets the command go out in this same frame.
        if (L.slots[k].state == 0 && L.slots[1 - k].level != level) L.slots[k] = Slot{0.0f, level, 1};
      }
    }
    for (int32_t k = 0; k < 2; ++k) {
      Slot& slot = L.slots[k];
      cEshBsWork03Arm::SPtr arm = mArms[k].lock();
      const bool alive = arm && !arm->isKill();
      if (slot.state == 1) {
        if (slot.level == 255) {
          slot = Slot();
        } else if (slot.delay <= 0.0f) {
          // With no living arm the slot stays in state 1 and tries again next frame.
          if (alive) {
            const float x = mHomePos.x + (k == 0 ? -kPunchStartX : kPunchStartX);
            arm->command(cEshBsWork03Arm::kCommandPunch,
                         QelVec3(x, mFloorY + kLevelBase + kLevels[slot.level], mHomePos.z), false);
            slot.state = 2;
          }
        } else {
          slot.delay -= getDeltaTime();
        }
      } else if (slot.state == 2) {
        // First tested the frame after the command. A dead arm frees its slot too, or the slot
        // would stay taken for the rest of the phase.
        if (!alive || arm->isIdle()) {
          // The turn passes when a level 3 punch ends, so a player who stays there meets arm 0,
          // then arm 1, then arm 0 again.
          if (slot.level == 3) L.alternate = getOtherSide(L.alternate);
          slot = Slot();
        }
      }
    }
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork03::coActionStun(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  resetArms(false);
  startMove(kMoveHold);
  oneShot(kFallSound);
  mSeq.play(track(kTrackFall));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  startMove(kMoveDrop);
  while (mMoving) QEL_CO_YIELD();
  startMove(kMoveHold);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(0.0f));
  // Stays 1 from the landing until the reboot track has played out, and is back to 0 before the
  // get-up track starts.
  mDown = 1;
  shakeCameraY(6.0f, 60.0f);
  oneShot(kDownSound);
  mSeq.play(track(kTrackDown));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Has to be playing before the sound coroutine starts, since that one ends as soon as the
  // current track is another.
  mSeq.play(track(kTrackDownLoop));
  startCoroutine(&cBsWork03::coSubActionStunShortSe, new QelCoArgsNone, kActionPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(200.0f));
  oneShot(kRebootSound);
  mSeq.play(track(kTrackReboot));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mDown = 0;
  mSeq.play(track(kTrackGetUp));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(track(kTrackStay));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(0.0f));
  startMove(kMoveReturn);
  while (mMoving) QEL_CO_YIELD();
  startMove(kMoveHome);
  selectNextAction(true);
  QEL_CO_END();
}

// Ends by itself once the down loop gives way to the reboot track. With a delta of 1 per frame it
// sounds at about frames 40, 90, 140 and 190 of the 200-frame wait.
bool cBsWork03::coSubActionStunShortSe(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.timer = 40.0f;
  while (getCurrentTrack() == track(kTrackDownLoop)) {
    if (L.timer <= 0.0f) {
      oneShot(kStunShortSound);
      L.timer = 50.0f;
    }
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
