/*
 * Runs pads that become the player's resume point when stepped on and to which a player on foot
 * can then call the parked vehicle. Whether a pad is in use is derived from the shared summoned
 * mark and the game's resume position, so a pad falls back to waiting when the resume point moves
 * elsewhere. The wait and move actions follow that test, while helper coroutines handle the button
 * prompt, the beam and the call itself. Pad 01 adds a silent first state and an escape sequence
 * that advances on request flags; pads 02 and 03 use the common behaviour.
 */
#include "game/gimmicks/cGmkWork17.h"

#include <cmath>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cPauseStates.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/hud/cHudButton.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cGmkWork17Base, cGmkWork)
QEL_DEFINE_DTI(cGmkWork17_01, cGmkWork17Base)
QEL_DEFINE_DTI(cGmkWork17_02, cGmkWork17Base)
QEL_DEFINE_DTI(cGmkWork17_03, cGmkWork17Base)

namespace {

constexpr uint32_t kHelperPriority = 512;
// A pad counts as the resume point when the point lies this close.
constexpr float kResumeReach = 16.0f;
// The parked vehicle already stands on the pad within these.
constexpr float kParkedReachX = 24.0f, kParkedReachY = 16.0f;
// The prompt hangs this far above the pad.
constexpr float kPromptRise = 32.0f;
// The pilot set that may never call on maps of area group 0x08.
constexpr int32_t kRestrictedPilotSet = 2;
// Compared with the top byte of the area code, so 0x08 stands for codes of the form 0x08xxxxxx.
constexpr uint32_t kRestrictedAreaGroup = 0x08, kOptionAreaGroup = 0x06;

// Tests a box, not a circle, and excludes its edges: a distance equal to the reach is outside.
bool within(const QelVec3& a, const QelVec3& b, float reachX, float reachY) {
  return std::fabs(a.x - b.x) < reachX && std::fabs(a.y - b.y) < reachY;
}

// A missing event sequence counts as no fade, so the loops that wait for a fade cannot hang on it.
bool isFadeRunning() {
  EvCmdSeq::cEventSequence* seq = getEventSequence();
  return seq != nullptr && seq->isFadeBusy();
}

// The resume point takes the facing as a raw word, so the bits of 1.0 are copied unchanged, giving
// 0x3F800000, instead of being converted to the integer 1.
uint32_t facingRightWord() {
  const float right = 1.0f;
  uint32_t word;
  std::memcpy(&word, &right, sizeof word);
  return word;
}

}  // namespace

cGmkWork17Base::cGmkWork17Base(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {}

// The prompt is a separate HUD object and has to be told to end when its pad goes away.
cGmkWork17Base::~cGmkWork17Base() { closePrompt(); }

void cGmkWork17Base::closePrompt() {
  if (cHudButton* prompt = mPrompt.get()) prompt->mEndRequest = 1;
  // Dropping the link lets updatePrompt() create a new prompt even if the old one is still
  // closing.
  mPrompt = nullptr;
}

void cGmkWork17Base::loadMainSeq() {
  mSeq.load(getSeqFileName(), this, getSeqLayer());
  mSeq.play(hashName(isSummonedHere() ? "After_Wait" : "Before_Wait"));
}

// Only shared parameters that exist and hold 0 rule the pad out at once; when there are none, the
// resume position alone decides.
bool cGmkWork17Base::isSummonedHere() {
  const cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::find();
  if (share != nullptr && share->mSummoned == 0) return false;
  const cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  QelVec3 resume;
  game->getResumePos(resume);
  return within(resume, mObjController.mPosition, kResumeReach, kResumeReach);
}

// Brings about the condition isSummonedHere() tests, by setting the shared mark and moving the
// resume point onto this pad. The used flag also tells a silently waiting pad 01 that some pad has
// been taken.
void cGmkWork17Base::markSummonedHere() {
  if (cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get()) share->mSummoned = 1;
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  game->setGameFlag(kUsedFlag, true);
  const QelVec3& at = mObjController.mPosition;
  const uint32_t area = game->getAreaCode();
  game->setResumePoint(area, at.x, at.y, at.z, facingRightWord());
  // Only an option pad in area group 0x06 writes the option; its second creation value is reduced
  // to 0 or 1.
  if (mWorkDef == kOptionPadDef && (area >> 24) == kOptionAreaGroup) game->mPadOption = mCreateArgs[1] != 0 ? 1 : 0;
  game->mResumePointUpdate = 1;
}

bool isPlayerNearPoint(const QelVec3& point, float reach) {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  if (player == nullptr) return false;
  QelVec3 p;
  player->getPosition(p);
  return within(p, point, reach, reach);
}

bool cGmkWork17Base::isPlayerWithin(float reach) { return isPlayerNearPoint(mObjController.mPosition, reach); }

// The restricted group opens up once kAreaFlag is set; other groups need no flag.
bool cGmkWork17Base::isAreaAllowed(uint32_t areaCode) {
  return (areaCode >> 24) != kRestrictedAreaGroup || checkGameFlag(kAreaFlag);
}

bool cGmkWork17Base::isAreaAllowedGroup2(uint32_t areaCode) { return (areaCode >> 24) != kRestrictedAreaGroup; }

// Requires side view, no running event and a player standing on the ground on foot, then checks
// the area, the parked vehicle and finally the distance to the pad.
bool cGmkWork17Base::canSummon() {
  if (isEventBusy() || getViewType() != kViewSide) return false;
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  cPlWork* player = cPlWork::dtiCast(game->getPlayer());
  if (player == nullptr || !isPlayerOnFoot(player) || !player->isGrounded()) return false;
  const uint32_t area = game->getAreaCode();
  // Player kinds come in threes, so kinds 6, 7 and 8 divide to set 2 and get the rule that ignores
  // kAreaFlag.
  const bool allowed =
      game->playerKind() / 3 == kRestrictedPilotSet ? isAreaAllowedGroup2(area) : isAreaAllowed(area);
  if (!allowed) return false;
  // A vehicle already standing on this pad need not be called. One parked in another area skips
  // the distance test, since its coordinates do not belong to this map.
  if (game->isParkedVehicleArea(area)) {
    QelVec3 parked;
    game->getParkedVehiclePos(parked);
    if (within(parked, mObjController.mPosition, kParkedReachX, kParkedReachY)) return false;
  }
  return isPlayerNear();
}

bool cGmkWork17Base::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  // Started apart from the actions, so the prompt is kept up to date whichever action is running.
  startCoroutine(&cGmkWork17Base::coButtonDisp, nullptr, kHelperPriority);
  QEL_CO_END();
}

bool cGmkWork17Base::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isSummonedHere()) changeAction(&cGmkWork17Base::coActionMove, "coActionMove");
  else changeAction(&cGmkWork17Base::coActionWait, "coActionWait");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Acts only when the wanted and the present state differ. If creating the prompt fails, the link
// stays null and the next frame tries again.
void cGmkWork17Base::updatePrompt() {
  const bool shown = isPromptShown();
  if (shown && mPrompt.get() == nullptr) {
    if (cHudButton::SPtr prompt = cHudButton::create(kPromptKind)) {
      prompt->mRequestedButton = kPromptButton;
      prompt->mShow = 1;
      prompt->setControllerPosition(mObjController.mPosition + QelVec3(0.0f, kPromptRise, 0.0f));
      mPrompt = prompt.get();
    }
  } else if (!shown && mPrompt.get() != nullptr) {
    closePrompt();
  }
}

bool cGmkWork17Base::coButtonDisp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updatePrompt();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork17Base::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Before_Wait"));
  // The beam is not stopped from here: it watches isSummonedHere() and closes itself after the pad
  // is taken.
  startCoroutine(&cGmkWork17Base::coBeam, nullptr, kHelperPriority);
  for (;;) {
    if (isPlayerNear()) {
      {
        SoundSPtr sound;
        playSound(sound, kStepSound, kSoundGroup, 0.0f, kSoundPriority);
      }
      // Must come before the change of action, because coActionMove goes back to waiting as soon
      // as isSummonedHere() fails.
      markSummonedHere();
      changeAction(&cGmkWork17Base::coActionMove, "coActionMove");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork17Base::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Ride"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(hashName("After_Wait"));
  // Started after the "Ride" animation has played out, so no call can be made during it.
  startCoroutine(&cGmkWork17Base::coMASummons, nullptr, kActionPriority);
  for (;;) {
    if (!isSummonedHere()) {
      // Cleared by hand because the waiting action does not refresh it, and a leftover 1 would
      // count as a call still being possible.
      mActive = 0;
      changeAction(&cGmkWork17Base::coActionWait, "coActionWait");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork17Base::coBeam(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq beam; cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  L.beam.load(getSeqFileName(), this, kBeamLayer);
  L.beam.play(hashName("Beam_Wait"));
  L.sound.setup(this, kBeamSound, kSoundGroup);
  // Hook for pads that need to adjust the new beam; pad 03 uses it to set the drawing order.
  onBeamCreated(L.beam.get());
  for (;;) {
    if (isSummonedHere()) {
      L.beam.play(hashName("Beam_Close"));
      L.sound.stop(kBeamFadeFrames);
      while (!L.beam.hasPlayedOut()) QEL_CO_YIELD();
      // The sequence ends only after the closing animation, otherwise the beam would vanish at
      // once.
      L.beam.end();
      QEL_CO_RETURN();
    }
    // Away from the screen the sound fades out, and it starts again when the pad comes near.
    if (isNearScreen()) L.sound.play();
    else L.sound.stop(kBeamFadeFrames);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork17Base::coMASummons(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mActive = canSummon() ? 1 : 0;
    // Registered on every pass, whether or not a call is possible at the moment.
    if (cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get()) share->registerPoint(this);
    if (mActive != 0 && isKeyInput(kCallKey)) {
      // Cleared before the nested sequence, which holds up this loop until it finishes; otherwise
      // the call would stay marked as available throughout the fade.
      mActive = 0;
      QEL_CO_CALL(coDemoMASummons);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Pauses the scene, fades out, moves the vehicle to the pad and fades in again. The move sits
// between the two fades so that the jump is not seen, and the pause is lifted only after the
// second one. The pause control is a coroutine local because it must survive the yields.
bool cGmkWork17Base::coDemoMASummons(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPauseSceneInitState> pause;);
  QEL_CO_BEGIN();
  L.pause.start();
  if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->setupFade(kFadeOutMode, kSummonFadeFrames);
  while (isFadeRunning()) QEL_CO_YIELD();
  if (cPlWork* player = ::getPlayer()) moveParkedVehicle(player, mObjController.mPosition);
  if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->setupFade(kFadeInMode, kSummonFadeFrames);
  while (isFadeRunning()) QEL_CO_YIELD();
  L.pause.state()->mActive = false;
  QEL_CO_END();
}

// ---- Pad 01: the landing point ----

cGmkWork17_01::cGmkWork17_01(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork17Base(a, b, c, d) {
  setWorkDef(kWorkDef);
  loadMainSeq();
}

cGmkWork17_01::~cGmkWork17_01() {
  // An escape cut short before landing would leave the player's keys locked, so it is undone here.
  // After a finished landing the flag and the lock are left as they are.
  if (mHoldsEscape && mLanded == 0) releaseEscape();
}

// Reverses the flag and key lock that coPlEscape sets.
void cGmkWork17_01::releaseEscape() {
  mHoldsEscape = false;
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag(kEscapeFlag);
  if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->lockPlayerKey(false);
}

// Besides an available call, the prompt also appears for a player in a vehicle near the pad that
// may escape, until an escape has been requested or while no event is running.
bool cGmkWork17_01::isPromptShown() {
  if (mActive != 0) return true;
  if (isEventBusy() || mEscapeRequest != 0) return false;
  cGameManager* game = getGameManager();
  cPlSMABase* vehicle = game != nullptr ? cPlSMABase::dtiCast(game->getPlayer()) : nullptr;
  return vehicle != nullptr && vehicle->isEscapeAllowed() && isPlayerNear();
}

bool cGmkWork17_01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork17_01::coPlEscape, nullptr, kHelperPriority);
  if (isSummonedHere()) changeAction(&cGmkWork17_01::coActionMove, "coActionMove");
  else if (!checkGameFlag(kUsedFlag)) changeAction(&cGmkWork17_01::coActionSilentWait, "coActionSilentWait");
  else changeAction(&cGmkWork17_01::coActionWait, "coActionWait");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork17_01::coActionSilentWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("After_Wait"));
  for (;;) {
    if (isPlayerNear()) {
      markSummonedHere();
      startCoroutine(&cGmkWork17_01::coMASummons, nullptr, kActionPriority);
      while (isSummonedHere()) QEL_CO_YIELD();
      mActive = 0;
      changeAction(&cGmkWork17_01::coActionWait, "coActionWait");
      QEL_CO_RETURN();
    }
    // Another pad was used first, so this one changes to the ordinary wait with its beam.
    if (checkGameFlag(kUsedFlag)) {
      changeAction(&cGmkWork17_01::coActionWait, "coActionWait");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork17_01::coPlEscape(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Until an escape is requested, the pad offers itself as landing pad on each frame the player is
  // near and withdraws otherwise.
  while (mEscapeRequest == 0) {
    if (cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get())
      share->mLandingPad = isPlayerNear() ? this : nullptr;
    QEL_CO_YIELD();
  }
  {
    SoundSPtr sound;
    playSound(sound, kEscapeSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag(kEscapeFlag);
  if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->lockPlayerKey(true);
  // Remembers that the flag and lock are held, so the destructor knows there is something to
  // release.
  mHoldsEscape = true;
  while (mLandingRequest == 0) QEL_CO_YIELD();
  mLandingSeq.load(getSeqFileName(), this, kLandingLayer);
  mLandingSeq.play(hashName("LandingPoint"));
  {
    SoundSPtr sound;
    playSound(sound, kLandingSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLandingFrames));
  {
    SoundSPtr sound;
    playSound(sound, kLandedSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Set only after the landing time has run out; from here on the destructor no longer releases
  // the escape.
  mLanded = 1;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Pads 02 and 03 ----

cGmkWork17_02::cGmkWork17_02(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork17Base(a, b, c, d) {
  setWorkDef(kWorkDef);
  loadMainSeq();
}

cGmkWork17_03::cGmkWork17_03(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork17Base(a, b, c, d) {
  setWorkDef(kWorkDef);
  loadMainSeq();
}

void cGmkWork17_03::onBeamCreated(QelObjSeq* beam) { addDispSortObjSeqLayer(this, beam, 0.0f, kBeamSortLayer); }
