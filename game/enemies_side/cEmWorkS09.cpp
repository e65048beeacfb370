/*
 * Runs a charging enemy and the barrier object that covers it as two works linked by weak
 * pointers. The enemy's coMain creates the barrier, starts the stay action and then looks each
 * frame for a death request or a lost barrier, while the actions hand over to each other through
 * changeAction. mHasBarrier picks the set of tracks; mRushTurned and mRushDone remember how far a
 * charge got, so that a break can resume it. The barrier copies the enemy's track, time, position
 * and scale each frame, and passes a breaking hit back through mDieRequest.
 */
#include "game/enemies_side/cEmWorkS09.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEmWorkS09, cEmWork)
QEL_DEFINE_DTI(cEmWorkS09Barrier, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 40, 32};
// The rush tests only the mask of the side it faces, and either bit of it is enough. The wall left
// behind after the turn therefore does not end the return leg.
constexpr uint32_t kWallRight = 0x11u, kWallLeft = 0x22u;
constexpr uint32_t kSightMask = 0x80000000u;

// The tracks by stage, without and with the barrier.
const char* const kTracks[4][2] = {{"Wait", "Barrier_Wait"},
                                   {"Rush_Sign", "Barrier_Rush_Sign"},
                                   {"Rush", "Barrier_Rush"},
                                   {"Rush_Back", "Barrier_Rush_Back"}};

// Both works load the same sequence and palette files, which lets coPostProc play the enemy's
// tracks on the barrier.
cEmWork::cResourceDesc bodyDesc(const char* firstTrack, const char* damageTrack, const char* label) {
  cEmWork::cResourceDesc desc;
  desc.mOsbName = "Emv09_01.osb";
  desc.mMainTrack = hashName(firstTrack);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv09_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(hashName(damageTrack));
  desc.mBox[0] = 0;
  desc.mBox[1] = -8;
  desc.mBox[2] = 32;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = label;
  return desc;
}

// A current player that is no vehicle (a player on foot, or a work that is
// not a player at all).
bool playerIsOnFoot() {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  // With no player the answer is false, so callers take the vehicle path.
  if (player == nullptr) return false;
  cPlWork* pl = cPlWork::dtiCast(player);
  // A low byte divisible by 3 counts as a vehicle: 6 gives false, 7 gives true.
  return pl == nullptr || (pl->mWorkDef & 0xffu) % 3 != 0;
}

}  // namespace

// ---- the S09 ----

cEmWorkS09::cEmWorkS09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setupResource(bodyDesc("Barrier_Wait", "Wait", "EMV09_01"));
  setDispSortRect(this, mSeq.get(), kSortRect);
  setLinkFlipScale(true);
  // Taking the magnitude first makes the sign depend on the facing alone, whatever sign the scale
  // held before.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  if (isFacingLeft()) mObjController.mScale.x = -mObjController.mScale.x;
  setWorkDef(kWorkDef);
}

cEmWorkS09::~cEmWorkS09() = default;

QelWorkBase* cEmWorkS09::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS09* work = new cEmWorkS09(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// The column is chosen when a track starts, so clearing mHasBarrier changes the next track played
// and not the one running.
uint32_t cEmWorkS09::stageTrack(Stage stage) const { return hashName(kTracks[stage][mHasBarrier != 0 ? 1 : 0]); }

bool cEmWorkS09::isTrackEnded() const { return emside::isTrackEnded(*this); }

cEmWorkS09Barrier* cEmWorkS09::liveBarrier() const {
  cEmWorkS09Barrier* barrier = mBarrier.get();
  return barrier != nullptr && !barrier->isKill() ? barrier : nullptr;
}

cEmWorkS09Barrier* cEmWorkS09::createBarrier() {
  auto* barrier = new cEmWorkS09Barrier(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
  placeAt(barrier, mObjController.mPosition, 0x10);
  // The owner must be set before coPostProc first runs, since that coroutine removes the barrier
  // when it finds no owner.
  barrier->mOwner = this;
  barrier->attachToLayer(6, nullptr);
  return barrier;
}

bool cEmWorkS09::isPlayerInSight() {
  const QelVec3 at = mObjController.mPosition;
  QelVec3 camera;
  getCameraPos(camera);
  // With the camera at x 1000 the enemy must stand between 808 and 1192.
  if (at.x < camera.x - kScreenHalfWidth + kScreenInset || at.x > camera.x + kScreenHalfWidth - kScreenInset)
    return false;
  QelVec3 player;
  getTargetPlayerPos(player, true);
  if (std::fabs(player.y - at.y) > kLaneHalfHeight) return false;
  // The lane is searched on the player's side whichever way the enemy faces; an equal x counts as
  // left.
  const float s = player.x > at.x ? 1.0f : -1.0f;
  const float x0 = at.x + kProbeStart * s;
  QelAdjustControlGetDataResult probe;
  const float tile = QelAdjustControl::tileWidth();
  // The count is in tiles and truncated: 832 pixels make 52 steps of a 16-pixel tile.
  const int32_t count = static_cast<int32_t>(kProbeLength / tile);
  const float hit = QelAdjustControl::getDataSpanX(mAdjustControl.get(), x0, s * tile, count, at.y - 8.0f,
                                                   at.y + 8.0f, kSightMask, probe);
  // Without a wall the lane runs the whole probe from its start.
  const float wall = probe.mHit ? hit : x0 + kProbeLength * s;
  const float lo = std::fmin(at.x, wall), hi = std::fmax(at.x, wall);
  // For an enemy at 100, a player at 300 and no wall, the probe runs from 124 to 956 and the
  // player is inside. A wall at 200 gives false. The last term rejects a hit at or behind the
  // probe's start.
  return player.x >= lo && player.x <= hi && (wall - x0) * s > 0.0f;
}

// While the barrier lives, the breaker type is accepted without asking the base class, but only
// when mStopBlockActive is set. The two passing types still go through the base checks, and other
// types are refused. Once liveBarrier returns null, the base decides alone.
bool cEmWorkS09::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  if (liveBarrier() == nullptr) return cEmWork::canBeHitBy(attacker, contact);
  const uint32_t type = getContactRectAttr(contact);
  if (mStopBlockActive != 0 && type == kBreakerType) return true;
  if (type == kPassTypeA || type == kPassTypeB) return cEmWork::canBeHitBy(attacker, contact);
  return false;
}

bool cEmWorkS09::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool dying = false;);
  QEL_CO_BEGIN();
  mBarrier = createBarrier();
  changeAction(&cEmWorkS09::coActionStay, "coActionStay", new QelCoArgsStay(0.0f));
  for (;;) {
    // After dying is set neither branch runs again, so the break action cannot replace the death
    // action.
    if (!L.dying) {
      // Testing the death request first gives it priority when the barrier is lost in the same
      // frame.
      if (mDieRequest != 0) {
        mHasBarrier = 0;
        L.dying = true;
        startActionDieCommon();
      } else if (mHasBarrier != 0 && liveBarrier() == nullptr) {
        mHasBarrier = 0;
        // The current action is noted before changeAction replaces it; coActionBreak needs it to
        // choose its track and to decide whether to resume the charge.
        const uint8_t charging = mActionHash == hashName("coActionRush") ? 1 : 0;
        changeAction(&cEmWorkS09::coActionBreak, "coActionBreak", new QelCoArgsFlag(charging));
      }
    }
    // While the barrier lives its copy is what the player sees.
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = mHasBarrier == 0 ? 1 : 0;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS09::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsStay);
  mSeq.play(stageTrack(kStageWait));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  while (!isPlayerInSight()) QEL_CO_YIELD();
  changeAction(&cEmWorkS09::coActionRush, "coActionRush", new QelCoArgsFlag(0));
  QEL_CO_END();
}

// Runs one leg of a charge. Flag 0 starts a new charge, clearing both progress flags and turning
// to the player. Flag 1 keeps direction and progress, for the return leg or for one resumed after
// a break. An undisturbed run goes flag 0, first wall, turn, flag 1, second wall, then a stay of
// 16 frames.
bool cEmWorkS09::coActionRush(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFlag);
  if (A.flag == 0) {
    mRushTurned = mRushDone = 0;
    QelVec3 player;
    getTargetPlayerPos(player, true);
    setDirection(player.x > mObjController.mPosition.x ? kDirRight : kDirLeft);
  }
  {
    SoundSPtr sound;
    playSound(sound, kRushSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(stageTrack(kStageSign));
  while (!isTrackEnded()) QEL_CO_YIELD();
  mSeq.play(stageTrack(kStageRush));
  // The velocity has no end of its own; it is stopped at the wall below, or by coActionBreak when
  // the barrier is lost on the way.
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -kRushSpeed : kRushSpeed, QelObjController::kForever);
  while ((mAdjustControl->mResult.flags & (isFacingLeft() ? kWallLeft : kWallRight)) == 0) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  // This is set before the recoil plays, so a barrier lost during the second recoil leads to the
  // stay action and not to another charge.
  if (mRushTurned != 0) mRushDone = 1;
  mSeq.play(stageTrack(kStageBack));
  while (!isTrackEnded()) QEL_CO_YIELD();
  mSeq.play(stageTrack(kStageWait));
  setDirection(isFacingLeft() ? kDirRight : kDirLeft);
  if (mRushTurned == 0) {
    mRushTurned = 1;
    changeAction(&cEmWorkS09::coActionRush, "coActionRush", new QelCoArgsFlag(1));
  } else {
    changeAction(&cEmWorkS09::coActionStay, "coActionStay", new QelCoArgsStay(kRestAfterRush));
  }
  QEL_CO_END();
}

// Flag 1 means the barrier went during coActionRush. After the pause the charge resumes with
// mRushTurned as its flag: lost on the first leg, it starts afresh toward the player; lost on the
// return leg, it keeps its direction.
bool cEmWorkS09::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFlag);
  mObjController.stopMoveTweens();
  {
    SoundSPtr sound;
    playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName(A.flag != 0 ? "Barrier_Rush_Break" : "Barrier_Break"));
  while (!isTrackEnded()) QEL_CO_YIELD();
  if (A.flag == 0) {
    changeAction(&cEmWorkS09::coActionStay, "coActionStay", new QelCoArgsStay(0.0f));
    QEL_CO_RETURN();
  }
  // mHasBarrier is already 0 here, so this is the wait track without the barrier.
  mSeq.play(stageTrack(kStageWait));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBreakPause));
  if (mRushDone == 0)
    changeAction(&cEmWorkS09::coActionRush, "coActionRush", new QelCoArgsFlag(mRushTurned));
  else
    changeAction(&cEmWorkS09::coActionStay, "coActionStay", new QelCoArgsStay(0.0f));
  QEL_CO_END();
}

// ---- the barrier ----

cEmWorkS09Barrier::cEmWorkS09Barrier(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setupResource(bodyDesc("Atari_Barrier", "Atari_Barrier", "EMV09_02"));
  setWorkDef(cEmWorkS09::kWorkDef);
}

cEmWorkS09Barrier::~cEmWorkS09Barrier() = default;

// Refuses the two types that the enemy lets through its barrier, so that such a hit does not also
// count here.
bool cEmWorkS09Barrier::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  const uint32_t type = getContactRectAttr(contact);
  if (type == cEmWorkS09::kPassTypeA || type == cEmWorkS09::kPassTypeB) return false;
  return cEmWork::canBeHitBy(attacker, contact);
}

// After the base handling, a player on foot removes the barrier whatever hit points it has left.
// Otherwise only the breaker type goes further: it empties the owner's hit points and raises
// mDieRequest, which the owner's coMain turns into the death action.
void cEmWorkS09Barrier::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cEmWork::onDamage(contact, fresh, result, killed);
  if (playerIsOnFoot()) {
    requestRemove();
    return;
  }
  if (result.mAttack.mAttackType != cEmWorkS09::kBreakerType) return;
  cWork::SPtr owner = mOwner.lock();
  if (cEmWorkS09* s09 = cEmWorkS09::dtiCast(owner.get())) {
    s09->setHp(0);
    s09->mDieRequest = 1;
  }
}

bool cEmWorkS09Barrier::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  if (playerIsOnFoot()) {
    requestRemove();
    return false;
  }
  return result.mAttack.mAttackType == cEmWorkS09::kBreakerType;
}

bool cEmWorkS09Barrier::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mSeq.get()) {
    if (seq->trackHash() != hashName("Atari_Barrier")) mSeq.play(hashName("Atari_Barrier"));
    // Playback is held because coPostProc sets the time from the enemy each frame.
    seq->pause();
  }
  startCoroutine(&cEmWorkS09Barrier::coPostProc, nullptr, kPostProcPriority, true);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS09Barrier::coPostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // The strong reference lives only inside this block, so the barrier does not keep its owner
      // alive across the yield.
      cWork::SPtr owner = mOwner.lock();
      cEmWorkS09* s09 = cEmWorkS09::dtiCast(owner.get());
      if (s09 == nullptr || s09->isKill()) break;
      const QelObjSeq* from = s09->mSeq.get();
      const QelObjSeq::QelPlayer* player = from != nullptr ? from->player() : nullptr;
      const float time = player != nullptr ? player->mTime : 0.0f;
      QelObjSeq* seq = mSeq.get();
      // The time is set after the track is started, so that starting it cannot undo the copied
      // time.
      if (from != nullptr && seq != nullptr) {
        // The player object is reused: this runs every frame.
        if (QelObjSeq::QelPlayer* own = seq->playTrack(from->trackHash(), mSeq.mTrackName.c_str(), true, 0.0f))
          own->setTime(time);
      }
      const QelVec3 at = s09->mObjController.mPosition;
      setPosition(at.x, at.y, at.z);
      // Copying the scale also carries over the mirroring sign of its x.
      mObjController.mScale = s09->mObjController.mScale;
    }
    QEL_CO_YIELD();
  }
  requestRemove();
  QEL_CO_END();
}

// Plays no death track: the barrier stops, is marked dead and asks for removal straight away.
bool cEmWorkS09Barrier::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  mWorkFlags |= kWorkFlagDead;
  requestRemove();
  QEL_CO_END();
}
