// Mid-boss B01's attack cycle: the stay, the sickle attack, the spear
// appeal, the rush and the counter, with the leaps between the room and
// its walls, the runs inside the walls, the bomb throw, the escape watcher
// and the counter's after-image.
#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffAfterImage.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB01Shots.h"

namespace {

using Tables = cMBsWorkB01Tables;
using Wait = QelWorkBase::QelCoArgswaitProc;

const QelVec3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

// ---- sub-actions ----

bool cMBsWorkB01::mbs01_b01_sub_act_out(QEL_CO_PARAMS) { return runLeap(coCtx, coFrame, true); }
bool cMBsWorkB01::mbs01_b01_sub_act_entry(QEL_CO_PARAMS) { return runLeap(coCtx, coFrame, false); }

// Moves in a straight line from the start to the destination and holds kWallMove on the way. An
// outward leap ends hidden and unhittable, an inward one lands with terrain mode 2 and the boss
// facing the player. Unless kAutoEscape picks the way out, the caller must have set mTargetPos
// first.
bool cMBsWorkB01::runLeap(QEL_CO_PARAMS, bool out) {
  QEL_CO_LOCALS(QelVec3 start; QelVec3 destination; float duration = 20.0f; float remaining = 0.0f;);
  // A resume of -1 is the teardown pass of a coroutine cut short. The flag is dropped here because
  // the last lines of the leap will not run then.
  if (coFrame->resume == -1) clearFlag(kWallMove);
  QEL_CO_BEGIN();
  {
    cLocalParams& p = params();
    const QelVec3& c = p.mHomePos;
    const QelVec3 pos = mObjController.mPosition;
    if (out) {
      clearFlag(kFacePlayer);
      setTerrainMode(0);
      setFlag(kWallMove);
      if (flag(kAutoEscape)) {
        QelVec3 dir;
        // Within 60 pixels of the sides of the wall track (198 - 60 = 138, 110 - 60 = 50) the boss
        // leaves outward from the home point. Further inside it flees straight away from the
        // player.
        if (!(std::fabs(pos.x - c.x) < 138.0f && std::fabs(pos.y - c.y) < 50.0f))
          dir = Tables::normalOr(centre() - c, kUp);
        else
          dir = Tables::normalOr(pos - getPlayerPos(), kUp);
        dir.z = 0.0f;
        // The 500 pixels overshoot the room on purpose and each axis is then clamped to 32 pixels
        // beyond the track. A direction of (1, 0) ends at (230, 0) from the home point, while
        // (0.6, 0.8) gives (300, 400) and so ends in the corner at (230, 142).
        QelVec3 d = c + dir * 500.0f;
        d.x = std::clamp(d.x, c.x - 230.0f, c.x + 230.0f);
        d.y = std::clamp(d.y, c.y - 142.0f, c.y + 142.0f);
        L.destination = d;
      } else {
        L.destination = p.mTargetPos;
      }
      const float dist = (L.destination - pos).length();
      // Six pixels per frame: 240 pixels take 40 frames. The lower clamp leaves at least 2 frames,
      // so the division by L.duration in the loop never meets zero.
      L.duration = std::clamp(dist / 120.0f, 0.1f, 5.0f) * 20.0f;
      p.mFacing = vectorToAngle(L.destination - pos);
    } else {
      setSeqVisible(true);
      mVisible = 1;
      setFlag(kInArena);
      setHitEnable(true);
      setFlag(kWallMove);
      p.mFacing = vectorToAngle(Tables::normalOr(c - centre(), kUp));
      L.destination = p.mTargetPos;
      L.duration = 20.0f;
    }
    L.start = pos;
    L.remaining = L.duration;
    requestTrack(kSetMove);
  }
  for (;;) {
    L.remaining -= mParams->mFrameStep;
    if (L.remaining <= 0.0f) break;
    placeAt(L.start + (L.destination - L.start) * (1.0f - L.remaining / L.duration));
    // The two flags differ on the frame the boss crosses the edge of the rectangle. The leaves fly
    // back into the room on the way out and ahead of the boss on the way in.
    if (flag(kInsideRect) != flag(kWasInsideRect))
      spawnLeafBurst(mObjController.mPosition, angleToVector(mParams->mFacing) * (out ? -1.0f : 1.0f));
    QEL_CO_YIELD();
  }
  // The loop breaks before it places the last step, so the end point is set here exactly, whatever
  // the frame step was.
  placeAt(L.destination);
  if (out) {
    clearFlag(kInArena);
    setHitEnable(false);
    setSeqVisible(false);
  } else {
    requestTrack(kSetLanding);
    setTerrainMode(2);
    setFlag(kFacePlayer);
  }
  clearFlag(kWallMove);
  QEL_CO_END();
}

// Snaps the boss onto the wall track, picks the way round once and steps along it until
// moveAlongWall reports mTargetPos reached. The target has to be chosen before the call.
bool cMBsWorkB01::mbs01_b01_sub_act_move_in_wall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float direction = 1.0f; float leafAngle = 0.0f; float leafTimer = 0.0f;);
  if (coFrame->resume == -1) {
    setSeqVisible(false);
    clearFlag(kWallMove);
  }
  QEL_CO_BEGIN();
  setFlag(kWallMove);
  {
    QelVec3 p = mObjController.mPosition;
    clampToWallPath(p);
    placeAt(p);
    L.direction = getWallDirection(p, mParams->mTargetPos);
  }
  L.leafAngle = ::randFloat() * 359.0f;
  L.leafTimer = 0.0f;
  for (;;) {
    L.leafTimer -= mParams->mFrameStep;
    if (L.leafTimer <= 0.0f) {
      // A leaf every 2 frames. Each is turned well away from the one before: with a random value
      // of 0.5, an angle of 10 degrees becomes 10 + 90 + 90 = 190.
      L.leafTimer = 2.0f;
      L.leafAngle = wrap360(L.leafAngle + 90.0f + 180.0f * ::randFloat());
      cEffWorkMBsB01Leaf::create(mObjController.mPosition, angleToVector(L.leafAngle), 1);
      playOneShot(kLeafSound);
    }
    {
      QelVec3 p = mObjController.mPosition;
      // 360 pixels per 60 frames, the same 6 pixels per frame as the usual leap out.
      const bool reached = moveAlongWall(p, mParams->mFrameStep * 360.0f / 60.0f, L.direction, &mParams->mTargetPos);
      placeAt(p);
      if (reached) break;
    }
    QEL_CO_YIELD();
  }
  setSeqVisible(false);
  clearFlag(kWallMove);
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_b01_sub_act_bon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  requestTrack(kSetThrowStart);
  QEL_CO_CALL_ARGS(waitProc, new Wait(2.0f));
  requestTrack(kSetThrowEnd);
  playOneShot(kThrowSound);
  {
    const QelVec3 c = centre();
    const float f = mParams->mFacing;
    cEshWorkMBsB01Bom::create(this, c, f, 45.0f, 0);
    // The side bombs leave 60 degrees either way from the first: a facing of 30 adds bombs at 90
    // and 330. The stay action sets this flag at half health.
    if (flag(kTripleBomb)) {
      cEshWorkMBsB01Bom::create(this, c, wrap360(f + 60.0f), 45.0f, 0);
      cEshWorkMBsB01Bom::create(this, c, wrap360(f - 60.0f), 45.0f, 0);
    }
  }
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_b01_sub_act_check_esc_leaf_boot(QEL_CO_PARAMS) {
  // Waits first for the boss to be inside the rectangle and then for it to leave. The rush starts
  // this from the wall, and without the first wait the burst could come before the room was
  // crossed.
  QEL_CO_BEGIN();
  while (!flag(kInsideRect)) QEL_CO_YIELD();
  while (flag(kInsideRect)) QEL_CO_YIELD();
  spawnLeafBurst(mObjController.mPosition, angleToVector(mParams->mFacing) * -1.0f);
  QEL_CO_END();
}

// Keeps one after-image for as long as kDodgeIllusion is set, so the flag has to be raised before
// this coroutine starts. The image is held weakly and may be gone before it is told to end.
bool cMBsWorkB01::mbs01_b01_sub_act_illusion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffAfterImage> image;);
  if (coFrame->resume == -1) {
    // The locals can be absent in the teardown pass, hence the null test before the image is
    // ended.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->image) l->image->setKill(true);
  }
  QEL_CO_BEGIN();
  {
    cEffAfterImage::cCreateInfo info;
    info.mSource = this;
    info.mFile = kPackage;
    info.mSourceSeq = mParams->mSeqCtrl.seq();
    info.mTrackName = mParams->mSeqCtrl.mObjSeq.mTrackName;
    info.mType = 0;
    info.mMode = 1;
    info.mDirection = mObjController.mMoveDelta;
    L.image = info.create();
  }
  while (flag(kDodgeIllusion)) QEL_CO_YIELD();
  if (L.image) L.image->setKill(true);
  QEL_CO_END();
}

// ---- actions ----

bool cMBsWorkB01::mbs01_b01_co_act_stay(QEL_CO_PARAMS) {
  // Idles between attacks. The 40 frames count down only once the fight has started, and when
  // selectAttack finds nothing the timer stays at 0, so it is asked again on the next frame.
  QEL_CO_LOCALS(float timer = 40.0f;);
  QEL_CO_BEGIN();
  setFlag(kFacePlayer);
  L.timer = 40.0f;
  for (;;) {
    // Latched at half health or less. Nothing in the attack cycle clears it, so healing would not
    // bring the single bomb back.
    if (!flag(kTripleBomb) && getHpRate() * 100.0f <= 50.0f) setFlag(kTripleBomb);
    if (flag(kFightStarted)) {
      L.timer = std::max(L.timer - mParams->mFrameStep, 0.0f);
      if (L.timer <= 0.0f && selectAttack()) QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Leaves the room, comes back at a newly drawn entry point, answers an attacking player with a
// bomb, then throws two sickles and waits for both to be gone. With kFirstSickle set inside the
// room, it throws at once from where it stands.
bool cMBsWorkB01::mbs01_b01_co_act_atk_sickle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelTWeakPointer<cEshWorkMBsB01Sickle> sickles[8]; int32_t count = 0;
                bool done = false;);
  // Counts the attack off the series exactly once, whether it ends normally or is cut short. The
  // done mark matters because startAction may tear down this coroutine after finish has already
  // run.
  auto finish = [this](QelCoLocalImpl& l) {
    if (l.done) return;
    l.done = true;
    mParams->mSeriesCount -= 1;
    clearFlag(kFirstSickle);
  };
  if (coFrame->resume == -1) {
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get())) finish(*l);
  }
  QEL_CO_BEGIN();
  mParams->mSpearPhase = 0;
  setFlag(kFacePlayer);
  L.count = 0;
  if (!flag(kFirstSickle) && flag(kInArena)) {
    // With kAutoEscape set the leap works out its own destination, so the target is needed only
    // without it.
    if (!flag(kAutoEscape)) mParams->mTargetPos = getEntryPoint(mParams->mEntryIndex, true);
    QEL_CO_CALL(mbs01_b01_sub_act_out);
    QEL_CO_CALL_ARGS(waitProc, new Wait(60.0f));
  }
  if (!flag(kInArena)) {
    mParams->mEntryIndex = mParams->drawEntryPoint();
    // Placed at the outer point of the pair while still hidden, then sent to the inner one, so the
    // leap in starts from behind the bushes.
    placeAt(getEntryPoint(mParams->mEntryIndex, true));
    mParams->mTargetPos = getEntryPoint(mParams->mEntryIndex, false);
    clearFlag(kSpearMode);
    QEL_CO_CALL(mbs01_b01_sub_act_entry);
  }
  if (!flag(kFirstSickle)) {
    L.timer = 150.0f;
    for (;;) {
      L.timer -= mParams->mFrameStep;
      if (isTargetAttacking()) break;
      if (L.timer <= 0.0f) break;
      QEL_CO_YIELD();
    }
    // Time left over means the wait ended because the player attacked, and only then is the bomb
    // thrown. A player who holds still for 150 frames skips it.
    if (L.timer > 0.0f) {
      QEL_CO_CALL(mbs01_b01_sub_act_bon);
      QEL_CO_CALL_ARGS(waitProc, new Wait(40.0f));
    }
  }
  requestTrack(kSetThrowStartSickle);
  mCounterTime = 30.0f;
  QEL_CO_CALL_ARGS(waitProc, new Wait(20.0f));
  requestTrack(kSetThrowEnd);
  L.sickles[L.count++] = cEshWorkMBsB01Sickle::create(this, centre(), getPlayerPos(), 0);
  QEL_CO_CALL_ARGS(waitProc, new Wait(10.0f));
  requestTrack(kSetThrowStartSickle);
  QEL_CO_CALL_ARGS(waitProc, new Wait(20.0f));
  requestTrack(kSetThrowEnd);
  L.sickles[L.count++] = cEshWorkMBsB01Sickle::create(this, centre(), getPlayerPos(), 1);
  for (;;) {
    {
      bool any = false;
      // A sickle told to end already counts as gone, so the boss does not wait for its removal.
      for (int32_t i = 0; i < L.count; ++i) any = any || lives(L.sickles[i]);
      if (!any) break;
    }
    QEL_CO_YIELD();
  }
  clearFlag(kAutoEscape);
  finish(L);
  startAction(kActStay);
  QEL_CO_END();
}

// Shows the spear for 60 frames, then leaps out and hands over to the stay while hidden.
bool cMBsWorkB01::mbs01_b01_co_act_appeal_spear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mParams->mSpearPhase = 1;
  mParams->mFacing = 180.0f;
  setFlag(kFacePlayer);
  requestTrack(kTrackSpear);
  setFlag(kSpearMode);
  QEL_CO_CALL_ARGS(waitProc, new Wait(60.0f));
  if (!flag(kAutoEscape)) mParams->mTargetPos = getEntryPoint(mParams->mEntryIndex, true);
  QEL_CO_CALL(mbs01_b01_sub_act_out);
  // Set after the leap, not before: this leap still goes back to the entry point instead of
  // fleeing from the player.
  setFlag(kAutoEscape);
  startAction(kActStay);
  QEL_CO_END();
}

// Runs hidden along the wall, waits, then dashes at the player. While further attacks remain in
// the series it crosses the room and vanishes; the last one brakes inside, holds the counter pose
// and leaps out.
bool cMBsWorkB01::mbs01_b01_co_act_atk_rush(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; bool done = false;);
  // Shared by the normal end and the teardown pass. It stops the drive and closes the counter
  // window, so an interrupted rush leaves neither behind, and it lowers the series count only
  // once.
  auto finish = [this](QelCoLocalImpl& l) {
    if (l.done) return;
    l.done = true;
    mParams->mRushLevel = 0;
    clearFlag(kWallMove);
    clearFlag(kCounterOpen);
    stopDrive();
    mParams->mSeriesCount -= 1;
  };
  if (coFrame->resume == -1) {
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get())) finish(*l);
  }
  QEL_CO_BEGIN();
  mParams->mSpearPhase = 1;
  if (flag(kInArena)) {
    setFlag(kAutoEscape);
    QEL_CO_CALL(mbs01_b01_sub_act_out);
    QEL_CO_CALL_ARGS(waitProc, new Wait(40.0f));
  }
  setHitEnable(false);
  // The run inside the wall heads for mTargetPos, so a new target is picked before each run.
  pickWallTarget();
  QEL_CO_CALL(mbs01_b01_sub_act_move_in_wall);
  // Only the last attack of a series at half health or less adds the bomb from the bushes. The
  // boss then moves to another spot, so the bomb does not give away where the dash begins.
  if (mParams->mSeriesCount <= 1 && flag(kTripleBomb)) {
    QEL_CO_CALL_ARGS(waitProc, new Wait(90.0f));
    {
      const QelVec3 dir = Tables::normalOr(getPlayerPos() - mObjController.mPosition, kUp);
      playOneShot(kThrowSound);
      cEshWorkMBsB01Bom::create(this, mObjController.mPosition, vectorToAngle(dir), 80.0f, 1);
      spawnLeafBurst(mObjController.mPosition, dir);
    }
    QEL_CO_CALL_ARGS(waitProc, new Wait(10.0f));
    pickWallTarget();
    QEL_CO_CALL(mbs01_b01_sub_act_move_in_wall);
    QEL_CO_CALL_ARGS(waitProc, new Wait(50.0f));
  } else {
    QEL_CO_CALL_ARGS(waitProc, new Wait(90.0f));
  }
  // The dash: toward the player, leaving the wall at most 80 degrees off
  // its inward normal.
  setHitEnable(true);
  setFlag(kWallMove);
  clearFlag(kFacePlayer);
  {
    const int32_t seg = getWallSegment(mObjController.mPosition, 8);
    // Inward normals indexed by wall segment: four sides, then the four cut corners. The order
    // must match what getWallSegment returns; the diagonals are not unit length and are normalised
    // below.
    static const QelVec3 kNormals[8] = {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0},  {1, 0, 0},
                                        {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const float an = vectorToAngle(Tables::normalOr(kNormals[seg], kUp));
    const float ap = vectorToAngle(Tables::normalOr(getPlayerPos() - centre(), kUp));
    const float d = wrap360(ap - an);
    float dash = ap;
    // On the top side the normal is 180. A player at 280 gives d = 100, so the dash is held to
    // 260; one at 70 gives d = 250, which is 110 the other way, and the dash becomes 100.
    if (std::min(d, 360.0f - d) > 80.0f) dash = d <= 180.0f ? wrap360(an + 80.0f) : wrap360(an - 80.0f);
    mParams->mPushDir = angleToVector(dash);
    mParams->mFacing = vectorToAngle(mParams->mPushDir);
    mParams->mRushLevel = 3;
    // The speed covers the rush distance in 60 frames.
    driveAt(mParams->mPushDir * (getRushDistance() / 60.0f));
  }
  setSeqVisible(true);
  mVisible = 1;
  requestTrack(kSetRush);
  playOneShot(kRushSound);
  setFlag(kInArena);
  mCounterTime = 30.0f;
  spawnLeafBurst(mObjController.mPosition, angleToVector(mParams->mFacing));
  startCoroutine(&cMBsWorkB01::mbs01_b01_sub_act_check_esc_leaf_boot, nullptr, kActionPriority);
  // Allows up to 30 frames to come near the screen; without this the loops below could take a dash
  // that is just starting for one that has left.
  L.timer = 30.0f;
  while (!isNearScreen() && L.timer > 0.0f) {
    L.timer -= mParams->mFrameStep;
    QEL_CO_YIELD();
  }
  if (mParams->mSeriesCount > 1) {
    while (isNearScreen()) QEL_CO_YIELD();
  } else if (isNearScreen()) {
    while (isHitBoxInSolid()) QEL_CO_YIELD();
    // Terrain mode 2 waits until the hit box is clear of the bushes the dash began in. From then
    // on, the next solid contact is the far side, where the boss brakes.
    clearFlag(kWallMove);
    setTerrainMode(2);
    QEL_CO_YIELD();
    while (!isHitBoxInSolid()) QEL_CO_YIELD();
    mParams->mRushLevel = 0;
    skid(15.0f);
    requestTrack(kSetCounterCheck);
    // The counter window opens with the 15-frame skid and lasts 60 frames past its end.
    setFlag(kCounterOpen);
    while (isDriving()) QEL_CO_YIELD();
    QEL_CO_CALL_ARGS(waitProc, new Wait(60.0f));
    clearFlag(kCounterOpen);
    setFlag(kAutoEscape);
    QEL_CO_CALL(mbs01_b01_sub_act_out);
    finish(L);
    startAction(kActStay);
    QEL_CO_RETURN();
  }
  // Vanishing off the screen.
  clearFlag(kInArena);
  setSeqVisible(false);
  setHitEnable(false);
  stopDrive();
  QEL_CO_CALL_ARGS(waitProc, new Wait(30.0f));
  finish(L);
  startAction(kActStay);
  QEL_CO_END();
}

// Dodges aside out of reach, then strikes at the player. A strike that lands bounces the boss
// back, one that misses skids to a halt, and both end with a leap out.
bool cMBsWorkB01::mbs01_b01_co_act_atk_counter(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float facing = 0.0f; float dodge = 12.0f; float timer = 0.0f;);
  if (coFrame->resume == -1) {
    clearFlag(kDodgeIllusion);
    // Undoes the dodge's immunity when the action is cut short; otherwise the boss could stay
    // unhittable.
    Tables::setCanBeHit(*this, true);
  }
  QEL_CO_BEGIN();
  mParams->mSpearPhase = 1;
  L.facing = mParams->mFacing;
  clearFlag(kFacePlayer);
  setFlag(kDodgeIllusion);
  startCoroutine(&cMBsWorkB01::mbs01_b01_sub_act_illusion, nullptr, kActionPriority);
  clearFlag(kCounterOpen);
  Tables::setCanBeHit(*this, false);
  // The dodge: a step aside with a full spin.
  mParams->mPushDir = rotateVectorByAngle(mParams->mPushDir, (::getRandom() & 1u) == 0 ? 100.0f : -100.0f);
  // mPushDir must already hold a direction on entry. It has just been turned 100 degrees to a
  // random side, and the step covers 48 pixels in 12 frames.
  easeBy(mParams->mPushDir * 48.0f, L.dodge);
  requestTrack(kSetMoveBamboo);
  playOneShot(kDodgeSound);
  L.timer = L.dodge;
  for (;;) {
    L.timer -= mParams->mFrameStep;
    if (L.timer <= 0.0f) break;
    // The offset runs down from a full turn to none: with 9 of 12 frames left it is 270 degrees,
    // with 3 left 90.
    mParams->mFacing = wrap360(L.facing + 360.0f * L.timer / L.dodge);
    QEL_CO_YIELD();
  }
  mParams->mFacing = L.facing;
  QEL_CO_CALL_ARGS(waitProc, new Wait(8.0f));
  // Cleared before the strike, so a mark left from an earlier blow cannot end the dash at once.
  clearFlag(kPlayerStruck);
  Tables::setCanBeHit(*this, true);
  requestTrack(kSetStrike);
  playOneShot(kStrikeSound);
  mParams->mPushDir = Tables::normalOr(getPlayerPos() - centre(), kUp);
  mParams->mFacing = vectorToAngle(mParams->mPushDir);
  driveAt(mParams->mPushDir * 10.0f);
  L.timer = 30.0f;
  // For the first 30 frames, 300 pixels at this speed, solid ground does not stop the strike. Only
  // after that does the next loop test for it.
  while (!flag(kPlayerStruck) && L.timer > 0.0f) {
    L.timer -= mParams->mFrameStep;
    QEL_CO_YIELD();
  }
  while (!flag(kPlayerStruck) && !isHitBoxInSolid()) QEL_CO_YIELD();
  if (flag(kPlayerStruck)) {
    clearFlag(kDodgeIllusion);
    clearFlag(kSpearMode);
    requestTrack(kSetHitBack);
    // Thrown back 48 pixels along the line of the strike, then at rest for 70 frames. A miss rests
    // only 40.
    easeBy(mParams->mPushDir * -48.0f, 20.0f);
    while (isDriving()) QEL_CO_YIELD();
    requestTrack(kSetLanding);
    QEL_CO_CALL_ARGS(waitProc, new Wait(70.0f));
  } else {
    skid(20.0f);
    requestTrack(kSetRushEnd);
    while (isDriving()) QEL_CO_YIELD();
    clearFlag(kDodgeIllusion);
    QEL_CO_CALL_ARGS(waitProc, new Wait(40.0f));
  }
  setFlag(kAutoEscape);
  QEL_CO_CALL(mbs01_b01_sub_act_out);
  clearFlag(kDodgeIllusion);
  startAction(kActStay);
  QEL_CO_END();
}
