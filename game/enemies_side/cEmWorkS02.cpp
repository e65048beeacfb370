/*
 * Drives a side-view ground enemy that either sits still as a flower or patrols around the X
 * position it was placed at. A patrolling one pauses, picks a walk, a look-about or a scratch, and
 * comes back to the pause through startWait. While it walks or looks about, coSubCheck runs
 * alongside and replaces the action with an attack or a turn once the player is within reach.
 * Walks and jumps share one move control, whose settings persist, so they are written anew before
 * a start. Shots set a timer that coShotFlash turns into a palette change.
 */
#include "game/enemies_side/cEmWorkS02.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cSideMoveControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffPlayer.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEmWorkS02, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 14, 36, 30};
const cActionSelectData kActions[] = {{8, cEmWorkS02::kWalk}, {6, cEmWorkS02::kLookAbout}, {2, cEmWorkS02::kScratch}};
const HitAttackData kShellAttack{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0};
const uint32_t kShellDefence[] = {0};
// The shell's hit rectangle: offset 0, 0, 8 by 8, flag word 0x10000.
const cEshHitSetting kShellHit{{0, 0, 8, 8}, 0x10000u, &kShellAttack, 1, kShellDefence, 1};
constexpr float kPi = 3.1415927f;

// Returns null without a game manager, so coSubCheck can test one pointer before it asks for the
// target's position.
cWork* currentPlayerWork() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

}  // namespace

cEmWorkS02::cEmWorkS02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc;
  desc.mOsbName = "Emv02_01.osb";
  desc.mMainTrack = hashName(isFlower() ? "Wait_Flower" : "Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv02_01.osp"));
  desc.mDamageTrack = isFlower() ? -1 : static_cast<int32_t>(hashName("Wait"));
  desc.mBox[2] = isBig() ? 32 : 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = isBig() ? 0u : 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = "EMV02_01";
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), kSortRect);
  setLinkFlipScale(true);
  setWorkDef(kWorkDef);
  // The doubling sits in the material control, not in mObjController.mScale. Code that reads the
  // object's scale alone does not see it; getShotScale multiplies the two.
  if (isBig() && mSeqMatControl) {
    mSeqMatControl->mScale = QelVec3(2.0f, 2.0f, 1.0f);
    mSeqMatControl->updateMatrix(mSeq.get());
  }
  mActionSelect.mTable.mData = kActions;
  // Must match the number of entries in kActions.
  mActionSelect.mTable.mNum = 3;
  mActionSelect.mRepeatLimit = 2;
  mActionSelect.mLastAction = kWalk;
  auto* control = new cSideMoveControl;
  control->mWalkSpeed = 1.0f;
  control->mWalkDistance = kWalkDistance;
  control->mJumpHeight = kJumpHeight;
  control->mGravity = kGravity;
  control->mStopRisingAtCeiling = true;
  setMoveControl(control);
}

cEmWorkS02::~cEmWorkS02() = default;

// The arguments shift by one place: param becomes the constructor's first argument, a to c follow
// as its second to fourth, and the set name travels as the user word. The position is set after
// construction, so the constructor cannot rely on it.
QelWorkBase* cEmWorkS02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS02* work = new cEmWorkS02(param, a, b, c, static_cast<int32_t>(setName));
  placeAt(work, pos, kPlaceOnGround);
  return work;
}

cSideMoveControl* cEmWorkS02::moveControl() const { return cSideMoveControl::dtiCast(mMoveControl.get()); }

// These settings stay in the control after the jump, including the zero walk speed, which is why
// coActionMove writes its own values again before it walks.
void cEmWorkS02::setupJump(float distance, float height) {
  cSideMoveControl* control = moveControl();
  if (control == nullptr) return;
  control->mWalkSpeed = 0.0f;
  control->mWalkDistance = distance;
  control->mJumpHeight = height;
  control->mGravity = kGravity;
}

// Replaces the current action, so callers use it as their last step. When the pause ends,
// coActionWait picks what comes next.
void cEmWorkS02::startWait(float frames) {
  changeAction(&cEmWorkS02::coActionWait, "coActionWait", new QelCoArgsFrames(frames));
}

// Points from the contact towards the centre, that is, away from the hit. With the centre at x 100
// and a contact at x 110 the result is -10, and coActionHitBack then hops towards negative x.
QelVec3 cEmWorkS02::hitVector(const cEmDamageCommonInfo& info) {
  // Contacts are measured in the layers' space, where the work stands.
  QelVec3 centre;
  getCenterPos(centre);
  return centre - info.mContactPos;
}

// Signs survive the product, so offsets multiplied by it mirror along with the object. An object
// scale of -1 and a material scale of 2 give -2 for x; z ignores the material control.
QelVec3 cEmWorkS02::getShotScale() const {
  const QelVec3 m = mSeqMatControl ? mSeqMatControl->mScale : QelVec3(1, 1, 1);
  const QelVec3& s = mObjController.mScale;
  return QelVec3(s.x * m.x, s.y * m.y, s.z);
}

// Distances are mirrored by facing and by a negative y scale. At x 100 facing left, a player at x
// 40 is 60 ahead and counts; one at x 110 is -10 ahead and does not. The limits are inclusive, so
// a player at the same x passes both this test and isPlayerInRear.
bool cEmWorkS02::isPlayerInFront(const QelVec3& p) const {
  const QelVec3 at = mObjController.mPosition;
  const float ahead = (p.x - at.x) * (isFacingLeft() ? -1.0f : 1.0f);
  const float up = (p.y - at.y) * (mObjController.mScale.y < 0.0f ? -1.0f : 1.0f);
  return ahead >= 0.0f && ahead <= 160.0f && up >= -32.0f && up <= 62.0f;
}

// Reaches back as far as kPatrolRange, not the 160 used in front, with the same height limits.
bool cEmWorkS02::isPlayerInRear(const QelVec3& p) const {
  const QelVec3 at = mObjController.mPosition;
  const float behind = (at.x - p.x) * (isFacingLeft() ? -1.0f : 1.0f);
  const float up = (p.y - at.y) * (mObjController.mScale.y < 0.0f ? -1.0f : 1.0f);
  return behind >= 0.0f && behind <= kPatrolRange && up >= -32.0f && up <= 62.0f;
}

void cEmWorkS02::onLand() { emside::playSe(*this, isBig() ? kBigLandSound : kLandSound); }

// A flower must return to its own idle action; startWait would send it into the patrol cycle.
void cEmWorkS02::onDamageBlowEnd() {
  if (isFlower()) changeAction(&cEmWorkS02::coActionFlowerWait, "coActionFlowerWait");
  else startWait(30.0f);
}

// Returns null when no shell was created, and then neither the sound nor the flash is started.
cWork* cEmWorkS02::fireShell() {
  const QelVec3 s = getShotScale();
  const QelVec3 at = mObjController.mPosition;
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  info.mOwner = this;
  // The muzzle offset grows and mirrors with the scale: a factor of -2 moves it from 12 to -24 in
  // x.
  info.mPos = QelVec3(at.x + 12.0f * s.x, at.y + 17.0f * s.y, at.z);
  info.mSpeed = 4.0f;
  info.mAngle = isFacingLeft() ? 180.0f : 0.0f;
  info.mFileName = "Emv02_01.osb";
  info.mSeqHash = hashName("Shell");
  info.mEndFileName = "Emv02_01.osb";
  info.mEndSeqHash = hashName("Shell_End");
  info.mHitSetting = &kShellHit;
  cEshWork00* shell = cEshWork00::create(info);
  if (shell == nullptr) return nullptr;
  // Direction is already given by the angle, so the shell takes the size without the signs.
  shell->mObjController.mScale = QelVec3(std::fabs(s.x), std::fabs(s.y), s.z);
  emside::playSe(*this, kShotSound);
  // Sets the timer only; coShotFlash changes the palette. A shot during a running flash extends
  // it.
  mFlashTime = 6.0f;
  return shell;
}

void cEmWorkS02::landingEffect() {
  const QelVec3 at = mObjController.mPosition;
  // The tile under the feet decides: kind 15 shows nothing.
  const uint32_t code = getMapAttrAt(QelVec3(at.x, at.y - 1.0f, at.z), mAdjustControl.get());
  if (matchMapCodeKind(15, code)) return;
  cEffPlayer* dust = cEffPlayer::create(this, cEffPlayer::kSmoke, 0.0f, at);
  // Size is tested before the dust pointer, so a big one shakes the camera even if no dust was
  // created.
  if (!isBig()) return;
  if (dust != nullptr) dust->mObjController.mScale = QelVec3(2.0f, 2.0f, 1.0f);
  shakeCamera(4.0f, 30.0f);
}

bool cEmWorkS02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isFlower()) {
    mFlowerSeq.load("Emv02_01.osb", this, kSeqLayer);
    if (QelObjSeq* flower = mFlowerSeq.get()) {
      if (QelObjSeq* seq = mSeq.get()) flower->setPaletteResource(seq->textureSet());
      mFlowerSeq.play(hashName("Flower"));
      const QelVec3 s = getShotScale();
      QelMatrix& m = flower->mParams.mLocalMatrix;
      m.setIdentity();
      // The turn depends on the mount, and the offsets are set after it, scaled by the body. At
      // scale 1, mount 2 turns the flower a quarter and puts it at -7, 24; at scale 2 that becomes
      // -14, 48.
      const int32_t mount = flowerMount();
      if (mount == 2) {
        m.rotateZ(kPi / 2.0f);
        m.setTranslation(QelVec3(-7.0f * s.x, 24.0f * s.y, 0.0f));
      } else if (mount == 3) {
        m.rotateZ(3.0f * kPi / 2.0f);
        m.setTranslation(QelVec3(14.0f * s.x, 18.0f * s.y, 0.0f));
      } else {
        m.setTranslation(QelVec3(0.0f, 27.0f * s.y, 0.0f));
      }
    }
    changeAction(&cEmWorkS02::coActionFlowerWait, "coActionFlowerWait");
  } else {
    startCoroutine(&cEmWorkS02::coShotFlash, nullptr, kPostProcPriority);
    // Taken here rather than in the constructor because createFromSet places the work after
    // building it. It must be set before the first walk, which measures its range from it.
    mHomeX = mObjController.mPosition.x;
    startWait(30.0f);
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Has no exit of its own: a flower stays here until something else changes its action.
bool cEmWorkS02::coActionFlowerWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// coSubCheck is not started here, so the player draws no attack or turn during the pause.
bool cEmWorkS02::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  emside::playTrack(*this, "Wait", true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  switch (mActionSelect.selectAction(getRandom())) {
    case kLookAbout: changeAction(&cEmWorkS02::coActionVigilance, "coActionVigilance"); break;
    case kScratch: changeAction(&cEmWorkS02::coActionKayui, "coActionKayui"); break;
    default: changeAction(&cEmWorkS02::coActionMove, "coActionMove"); break;
  }
  QEL_CO_END();
}

// Two turns leave it facing the way it began, but the check sees the player from both sides
// meanwhile and may cut the action short.
bool cEmWorkS02::coActionVigilance(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkS02::coSubCheck, nullptr, kActionPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  QEL_CO_CALL(coTurn);
  QEL_CO_CALL(coTurn);
  startWait(30.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coTurn);
  startWait(30.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionKayui(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playSe(*this, kScratchSound);
  emside::playTrack(*this, "Kayui");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  startWait(30.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionMove(QEL_CO_PARAMS) {
  // The function is entered again after each yield, so values that must last are kept in L, while
  // plain locals stay in blocks that close before the yield.
  QEL_CO_LOCALS(bool turn = false; bool jump = false;);
  // Handled ahead of the normal body: it undoes the walk by clearing the flag and stopping the X
  // tween, so neither goes on moving the work.
  if (coFrame->resume == -1) {
    if (cSideMoveControl* control = moveControl()) control->mWalking = false;
    mObjController.stopTween(QelObjController::kPosX);
  }
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkS02::coSubCheck, nullptr, kActionPriority);
  emside::playTrack(*this, "Move");
  startCoroutine(&cEmWorkS02::coSubMoveFootSe, nullptr, kActionPriority);
  // A previous jump leaves zero speed and its own distance and height behind, so the walk values
  // are restored before the start.
  if (cSideMoveControl* control = moveControl()) {
    control->mWalkSpeed = 1.0f;
    control->mWalkDistance = kWalkDistance;
    control->mJumpHeight = kJumpHeight;
    control->mGravity = kGravity;
    control->mStopRisingAtCeiling = true;
    control->startWalk(this);
  }
  L.turn = L.jump = false;
  for (;;) {
    {
      cSideMoveControl* control = moveControl();
      if (control == nullptr || !control->mActive) break;
      const float d = mObjController.mPosition.x - mHomeX;
      // Turns at the limit only while facing outwards. One that is beyond the limit but already
      // heading home keeps walking instead of turning back and forth.
      if ((d >= kPatrolRange && !isFacingLeft()) || (d <= -kPatrolRange && isFacingLeft())) {
        L.turn = true;
        break;
      }
    }
    QEL_CO_YIELD();
  }
  // Reached without a turn when the walk ended by itself. Stopped by a ledge or wall, it turns if
  // it is within range or facing outwards. If it is out of range and facing home, turning would
  // lead it further away, so it jumps the obstacle.
  if (!L.turn) {
    cSideMoveControl* control = moveControl();
    if (control != nullptr && (control->mStoppedAtLedge || control->mStoppedAtWall)) {
      const float d = mObjController.mPosition.x - mHomeX;
      const bool outAhead = isFacingLeft() ? d <= -kPatrolRange : d >= kPatrolRange;
      if (outAhead || std::fabs(d) <= kPatrolRange) L.turn = true;
      else L.jump = true;
    }
  }
  if (cSideMoveControl* control = moveControl()) control->mWalking = false;
  if (L.jump) changeAction(&cEmWorkS02::coActionJumpMove, "coActionJumpMove");
  else if (L.turn) changeAction(&cEmWorkS02::coActionTurn, "coActionTurn");
  else startWait(10.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionJumpMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coJump, new QelCoArgsFrames(kWalkDistance));
  startWait(30.0f);
  QEL_CO_END();
}

// Runs beside an action and ends as soon as it has replaced it. The front is tested first, so a
// player at exactly the same x is attacked rather than turned to.
bool cEmWorkS02::coSubCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (currentPlayerWork() != nullptr) {
      QelVec3 p;
      getTargetPlayerPos(p, false);
      if (isPlayerInFront(p)) {
        switch (attackKind()) {
          case kJumpAttack: changeAction(&cEmWorkS02::coActionAttackJump, "coActionAttackJump"); break;
          case kJumpShoot:
            changeAction(&cEmWorkS02::coActionAttackJumpShot, "coActionAttackJumpShot");
            break;
          default:
            changeAction(&cEmWorkS02::coActionAttackWaitShot, "coActionAttackWaitShot");
            break;
        }
        QEL_CO_RETURN();
      }
      if (isPlayerInRear(p)) {
        changeAction(&cEmWorkS02::coActionTurn, "coActionTurn");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The facing flips after the turning track has ended, so tests made during the track still use the
// old side.
bool cEmWorkS02::coTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Turnaround");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
  emside::playTrack(*this, "Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  QEL_CO_END();
}

// The frames field of the arguments carries the jump distance here, not a time.
bool cEmWorkS02::coJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  emside::playTrack(*this, "Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  emside::playSe(*this, kJumpSound);
  emside::playTrack(*this, "Jamp");
  setupJump(A.frames, kJumpHeight);
  if (cSideMoveControl* control = moveControl()) control->startJump(this, true);
  // Lets a frame pass before mActive is first read, because the loop takes an inactive control to
  // mean the landing.
  QEL_CO_YIELD();
  for (;;) {
    {
      cSideMoveControl* control = moveControl();
      if (control == nullptr || !control->mActive) break;
      // A hit in the air swaps the rest of the jump for the knock-back, so the landing steps below
      // are skipped.
      if (cEmDamageCommonInfo::SPtr info = getDamageCommonInfo()) {
        changeAction(&cEmWorkS02::coActionHitBack, "coActionHitBack",
                             new QelCoArgsVec(hitVector(*info)));
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  emside::playSe(*this, isBig() ? kBigLandSound : kLandSound);
  landingEffect();
  emside::playTrack(*this, "Landing");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS02::coActionAttackJump(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float distance = 0.0f;);
  QEL_CO_BEGIN();
  {
    QelVec3 p;
    getTargetPlayerPos(p, false);
    // Measured once, before the first jump's 30-frame wind-up, and used for both jumps: a near
    // player gets 48 twice, a farther one 96 twice. The player's later movement does not change
    // it.
    L.distance = std::fabs(mObjController.mPosition.x - p.x) <= kNearJump ? 48.0f : 96.0f;
  }
  QEL_CO_CALL_ARGS(coJump, new QelCoArgsFrames(L.distance));
  QEL_CO_CALL_ARGS(coJump, new QelCoArgsFrames(L.distance));
  startWait(30.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionAttackJumpShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool shot = false;);
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  emside::playSe(*this, kJumpSound);
  emside::playTrack(*this, "Jamp");
  {
    QelVec3 p;
    getTargetPlayerPos(p, false);
    // Unlike coActionAttackJump, this measures after the wind-up, so the distance follows where
    // the player is at take-off.
    setupJump(std::fabs(mObjController.mPosition.x - p.x) <= kNearJump ? 48.0f : 96.0f, kJumpHeight);
  }
  if (cSideMoveControl* control = moveControl()) control->startJump(this, true);
  L.shot = false;
  QEL_CO_YIELD();
  for (;;) {
    {
      cSideMoveControl* control = moveControl();
      if (control == nullptr || !control->mActive) break;
      if (cEmDamageCommonInfo::SPtr info = getDamageCommonInfo()) {
        changeAction(&cEmWorkS02::coActionHitBack, "coActionHitBack",
                             new QelCoArgsVec(hitVector(*info)));
        QEL_CO_RETURN();
      }
      // A vertical speed of zero or less means the top of the jump is reached. The flag limits the
      // airborne shot to one; another shell follows at the landing.
      if (!L.shot && getTweenVelocity(QelObjController::kPosY) <= 0.0f) {
        L.shot = true;
        fireShell();
      }
    }
    QEL_CO_YIELD();
  }
  emside::playSe(*this, isBig() ? kBigLandSound : kLandSound);
  fireShell();
  landingEffect();
  emside::playTrack(*this, "LandingAttack", true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  startWait(30.0f);
  QEL_CO_END();
}

// The player's position is not read again after the pause; the shell leaves along the current
// facing.
bool cEmWorkS02::coActionAttackWaitShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  fireShell();
  emside::playTrack(*this, "Attack");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  startWait(15.0f);
  QEL_CO_END();
}

bool cEmWorkS02::coActionHitBack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsVec);
  emside::playTrack(*this, "Jamp");
  // The distance is signed, and startJump gets false where the other jumps pass a positive
  // distance and true. A hit with no sideways part goes to +32. The loop below does not look for
  // damage, so a further hit does not restart the hop from here.
  setupJump(A.v.x < 0.0f ? -32.0f : 32.0f, 16.0f);
  if (cSideMoveControl* control = moveControl()) control->startJump(this, false);
  QEL_CO_YIELD();
  for (;;) {
    {
      cSideMoveControl* control = moveControl();
      if (control == nullptr || !control->mActive) break;
    }
    QEL_CO_YIELD();
  }
  landingEffect();
  emside::playTrack(*this, "Landing");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  startWait(30.0f);
  QEL_CO_END();
}

// mFlashShowing records which palette is on, so each one is started once per flash. With a time of
// 6 and a step of 1, the flash starts in one pass, and the sixth pass after it restores the normal
// palette.
bool cEmWorkS02::coShotFlash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mFlashShowing != 0) {
      mFlashTime -= getDeltaTime();
      if (mFlashTime <= 0.0f) {
        playPaletteAnime(hashName("Wait"));
        mFlashTime = 0.0f;
        mFlashShowing = 0;
      }
    } else if (mFlashTime > 0.0f) {
      playPaletteAnime(hashName("MuzzleFlash"));
      mFlashShowing = 1;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS02::coSubMoveFootSe(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (const QelObjSeq* seq = mSeq.get()) {
      if (const QelObjSeq::QelPlayer* player = seq->player()) {
        // Both times are cut to whole frames, so the step sounds when the current frame is a
        // multiple of the length: with a length of 24.6, at 0 or 24. The test for a positive
        // length keeps zero out of the division.
        const float end = std::trunc(player->mLength);
        const float now = std::trunc(player->mTime);
        if (end > 0.0f && std::fmod(now, end) == 0.0f) emside::playSe(*this, kFootstepSound);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
