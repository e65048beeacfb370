/*
 * Drives a small walker through one action at a time, with a fall watcher running beside it.
 * Walking hands over to the hop at a wall and to the skid when the player is behind, and both hand
 * back to walking. The watcher owns the descent, and a hop holds it off with kJumping while it
 * rises. A hop that gets nowhere turns the walker and sets kTurnedBack, which keeps a player now
 * behind it from turning it again at once.
 */
#include "game/enemies_side/cEmWorkS05.h"

#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEmWorkS05, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 16, 16};
constexpr int32_t kBoxWidth = 14, kBoxHeight = 7;
// The order is that of the Track enum, whose values index this table. playTrackByIndex uses kFall
// as the last valid index, so a track added after it needs that bound moved.
const char* const kTracks[] = {"Wait", "Flower_Wait", "Move", "Jump_Sign", "Jump", "Landing", "Fall"};

cWork* currentPlayerWork() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

}  // namespace

cEmWorkS05::cEmWorkS05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc;
  desc.mOsbName = "Emv05_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv05_01.osp"));
  desc.mBox[2] = kBoxWidth;
  desc.mBox[3] = kBoxHeight;
  desc.mBoxFlags = 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = "EMV05_01";
  desc.mCenterOffset = QelVec3(0.0f, 4.0f, 0.0f);
  setupResource(desc);
  setTerrainMode(2);
  setDispSortRect(this, mSeq.get(), kSortRect);
  setLinkFlipScale(true);
  setWorkDef(kWorkDef);
}

cEmWorkS05::~cEmWorkS05() = default;

QelWorkBase* cEmWorkS05::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS05* work = new cEmWorkS05(param, a, b, c, static_cast<int32_t>(setName));
  // A param of 1 keeps the given position, so such a walker may start in the air and is then
  // brought down by the fall watcher.
  placeAt(work, pos, param == 1 ? 0 : kPlaceOnGround);
  return work;
}

void cEmWorkS05::playTrackByIndex(int32_t index) {
  if (index < 0 || index > kFall) return;
  mSeq.play(hashName(kTracks[index]));
}

bool cEmWorkS05::isWallAhead() {
  const QelVec3 at = mObjController.mPosition;
  const QelAdjustControl* control = mAdjustControl.get();
  const uint32_t ignore = control != nullptr ? control->mHitBox.ignoreMask() : 0;
  // Half the box plus 2, so the probe stands 9 pixels from the middle, just beyond the front edge.
  const float reach = kBoxWidth / 2.0f + 2.0f;
  // The span from the feet to half the box height above them, map tiles only.
  for (float y : {at.y + 0.5f, at.y + kBoxHeight / 2.0f}) {
    const uint32_t code = getMapTileCodeAt(QelVec3(at.x + reach * facingSign(), y, at.z));
    // One blocked height out of the two is enough. Tiles that the hit box ignores do not count,
    // and without a terrain control nothing is ignored.
    if ((code & ignore) == 0 && isSolidShape(code) && !matchMapCodeKind(kMapKindPlatform, code)) return true;
  }
  return false;
}

bool cEmWorkS05::isPlayerBehind(const QelVec3& p) {
  QelVec3 c;
  getCenterPos(c);
  // Behind depends on the facing: with the centre at x 200, a walker facing left looks from 200 to
  // 360, one facing right from 40 to 200, ends included.
  const bool inX = isFacingLeft() ? (c.x <= p.x && p.x <= c.x + kRearWidth) : (c.x - kRearWidth <= p.x && p.x <= c.x);
  return inX && c.y - kRearHalfHeight <= p.y && p.y <= c.y + kRearHalfHeight;
}

bool cEmWorkS05::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkS05::coActionFall, nullptr, kAdjustPriority);
  if (isFlower()) playTrackByIndex(kFlowerWait);
  else changeAction(&cEmWorkS05::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS05::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float footstep = 0.0f;);
  QEL_CO_BEGIN();
  mSeq.play(hashName(kTracks[kMove]));
  L.footstep = 0.0f;
  for (;;) {
    mObjController.mPosition.x += kWalkSpeed * getDeltaTime() * facingSign();
    // With a step of 1 the sound comes on the first pass and then once in 20.
    if (std::fmod(L.footstep, kFootstepPeriod) == 0.0f) {
      emside::playSe(*this, kFootstepSound);
      L.footstep = 0.0f;
    }
    // The ground is asked for too, so that touching a wall during a fall starts no hop.
    if (isWallAhead() && isGrounded()) {
      changeAction(&cEmWorkS05::coActionJump, "coActionJump");
      QEL_CO_RETURN();
    }
    {
      // Without a player (gone, or got off his vehicle) nothing is behind.
      QelVec3 p;
      getTargetPlayerPos(p, true);
      if (currentPlayerWork() == nullptr || !isPlayerBehind(p)) {
        // Once the player is no longer behind, the next skid is allowed again. While the flag is
        // set, the walker goes on with the player at its back.
        mStateFlags &= ~kTurnedBack;
      } else if ((mStateFlags & kTurnedBack) == 0) {
        changeAction(&cEmWorkS05::coActionTurn, "coActionTurn");
        QEL_CO_RETURN();
      }
    }
    L.footstep += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS05::coActionJump(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float startX = 0.0f;);
  // Ended from outside: the fall watcher takes over again.
  if (coFrame->resume == -1) mStateFlags &= ~kJumping;
  QEL_CO_BEGIN();
  L.startX = mObjController.mPosition.x;
  mStateFlags |= kJumping;
  playTrackByIndex(kJumpSign);
  {
    const QelVec3 at = mObjController.mPosition;
    // The probe stands 15 pixels ahead. If it is solid 14 above the feet, the hop grows from 13 to
    // 26; if also at 27, to 39, the most it tries. The frames follow as 8, 16 or 24, so the
    // average climb rate is the same for all three.
    const float ahead = at.x + (kBoxWidth / 2.0f + 8.0f) * facingSign();
    float h = kStage;
    int32_t n = 0;
    while (n < 2 && isSolidAt(QelVec3(ahead, at.y + h + 1.0f, at.z))) {
      ++n;
      h += kStage;
    }
    mHopHeight = h;
    mHopFrames = static_cast<float>(n + 1) * 8.0f;
    mObjController.tween(QelObjController::kPosY, 2, false, h, mHopFrames);
  }
  emside::playSe(*this, kHopSound);
  playTrackByIndex(kJump);
  while (hasTweenChannel(QelObjController::kPosY)) {
    mObjController.mPosition.x += kWalkSpeed * getDeltaTime() * facingSign();
    QEL_CO_YIELD();
  }
  // From here the fall watcher brings the body down, and this action adds just the forward motion
  // until it lands.
  mStateFlags &= ~kJumping;
  while (!isGrounded()) {
    mObjController.mPosition.x += kWalkSpeed * getDeltaTime() * facingSign();
    QEL_CO_YIELD();
  }
  // Travel of 13 pixels or less means that the step was too high. The flag goes up with the turn,
  // since a player who was ahead is now behind and would start a skid straight back to the step.
  if (std::fabs(mObjController.mPosition.x - L.startX) <= kStage) {
    emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
    mStateFlags |= kTurnedBack;
  }
  changeAction(&cEmWorkS05::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkS05::coActionTurn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float factor = 1.0f;);
  QEL_CO_BEGIN();
  L.factor = 1.0f;
  // With a step of 1 the factor falls 1, 0.97, 0.94 and so on for 34 passes, a slide of about 21
  // pixels before the body faces round.
  while (L.factor > 0.0f) {
    mObjController.mPosition.x += kWalkSpeed * L.factor * facingSign();
    L.factor -= kSkidDecay * getDeltaTime();
    QEL_CO_YIELD();
  }
  emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
  changeAction(&cEmWorkS05::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkS05::coActionFall(QEL_CO_PARAMS) {
  // As in the hop, a resume of -1 means ended from outside. The test stands before the coroutine's
  // start because the code after the waits is not reached then.
  if (coFrame->resume == -1) mStateFlags &= ~kFalling;
  QEL_CO_BEGIN();
  for (;;) {
    while (isGrounded() || (mStateFlags & kJumping) != 0) QEL_CO_YIELD();
    mStateFlags |= kFalling;
    mObjController.tween(QelObjController::kPosY, 5, false, -0.1f, 1.0f);
    playTrackByIndex(kFall);
    while (!isGrounded() && hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
    playTrackByIndex(kLanding);
    // Ground can end the wait while the tween is still running, so it is stopped here and cannot
    // pull the body further down.
    mObjController.stopTween(QelObjController::kPosY);
    mStateFlags &= ~kFalling;
    QEL_CO_WAIT(2);
    playTrackByIndex(kMove);
  }
  QEL_CO_END();
}
