/*
 * Turns key requests into a standing punch or the special move, and picks the body track that
 * matches the current action and facing. The input readers add shortcut keys to the flags that
 * startAttackA and startAttackC test; these switch to a coroutine, which sets mActionState, and
 * getBodySeqHash reads that state. The special gauge lives in mUnchainControl, which the
 * constructor creates before any other method reads it and updateTopStatus advances.
 */
#include "game/players/cPlTLisme.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/effects/cEffLismeUnchainDDF.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cPauseStates.h"
#include "game/player_shots/cPshWorkT04.h"

QEL_DEFINE_DTI(cPlTLisme, cPlTHumanBase)

namespace {

// The order has to match the facing direction numbers, because bodyTrack uses the direction as the
// index into a family's tracks.
const char* const kDirNames[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};

// The hashes of one family's eight tracks.
struct Family {
  explicit Family(const char* name) {
    // A track is named direction first, so index 1 of "Wait" hashes "Down_Wait".
    for (int32_t i = 0; i < 8; ++i) tracks[i] = hashName((std::string(kDirNames[i]) + "_" + name).c_str());
  }
  bool holds(uint32_t track) const { return std::find(std::begin(tracks), std::end(tracks), track) != std::end(tracks); }
  uint32_t tracks[8];
};

// The tables are built once, on the first call, and then shared. A name that is none of the four
// falls back to the Wait family.
const Family& family(const char* name) {
  static const Family kWait("Wait"), kMove("Move"), kFall("Fall"), kPunch("CatPunch");
  const std::string n(name);
  if (n == "Move") return kMove;
  if (n == "Fall") return kFall;
  if (n == "CatPunch") return kPunch;
  return kWait;
}

const uint32_t kDeath = hashName("Death");
const uint32_t kUnchainTrack = hashName("UnchainDDF");
const uint32_t kDefNormal = hashName("Atari_DefNormal");
const uint32_t kNone = hashName("Atari_None");

// Recovery kinds 4 to 7 fill the special gauge.
constexpr float kRecoveryGauge[4] = {20.0f, 40.0f, 10.0f, 30.0f};

}  // namespace

uint32_t cPlTLisme::bodyTrack(const char* name, int32_t dir) {
  return family(name).tracks[dir >= 0 && dir < 8 ? dir : kDown];
}

cPlTLisme::cPlTLisme(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlTHumanBase(a, b, c, d), mUnchainControl(new cEffLismeUnchainDDFControl) {
  cBootRecord record;
  initBootRecord(record);
  record.mWorkDef = kWorkDef;
  record.mFileName = kBodyFile;
  record.mPaletteKey = hashName(kPaletteFile);
  setupResources(record);
  // The gauge is copied in once, here. Without a game manager it keeps the value the control was
  // created with, and the on-foot flag is not set.
  if (cGameManager* game = getGameManager()) {
    // A gauge byte above the range reads as full.
    mUnchainControl->mGauge = std::min<float>(game->mSpecialGauge, kGaugeMax);
    game->setGameFlag(kFlagOnFoot, true);
  }
}

cPlTLisme::~cPlTLisme() {
  // reset drops only this pointer, and the control is shared, so it is ended first in case another
  // holder keeps it alive.
  if (mUnchainControl) mUnchainControl->end();
  mUnchainControl.reset();
}

bool cPlTLisme::isSpecialRunning() const { return mUnchainControl->isActive() && mUnchainControl->mTimer > 0.0f; }

float cPlTLisme::getSpecialGauge() { return mUnchainControl->mGauge; }

void cPlTLisme::addSpecialGauge(float amount) {
  // A NaN would pass through clamp and stay, since adding to NaN gives NaN again. Infinite amounts
  // are dropped too instead of filling or emptying the gauge.
  if (!std::isfinite(amount)) return;
  // A gauge of 90 given 20 stops at 100, and one of 10 given -20 stops at 0.
  mUnchainControl->mGauge = std::clamp(mUnchainControl->mGauge + amount, 0.0f, kGaugeMax);
}

uint32_t cPlTLisme::getBodySeqHash() {
  switch (mActionState) {
    case kFalling:
      return bodyTrack("Fall", mFacingDir);
    case kDead:
      return kDeath;
    case kIHix:
      return bodyTrack("CatPunch", mFacingDir);
    case kUnchain:
      return kUnchainTrack;
    default:
      // mMoveDir only chooses between walking and standing; the direction of the track comes from
      // mFacingDir.
      return bodyTrack(mMoveDir != kNoDir ? "Move" : "Wait", mFacingDir);
  }
}

// Both tracks must belong to the same family: "Down_Wait" to "Left_Wait" keeps its time, while
// "Down_Wait" to "Down_Move" does not. Punch and fall tracks never keep it.
bool cPlTLisme::keepsSeqTime(uint32_t current, uint32_t next) {
  // A turn while walking or standing keeps the step of the cycle.
  for (const char* name : {"Wait", "Move"})
    if (family(name).holds(current) && family(name).holds(next)) return true;
  return false;
}

uint32_t cPlTLisme::getDefShapeSeqHash() { return kDefNormal; }
uint32_t cPlTLisme::getAtkShapeSeqHash() { return kNone; }
uint32_t cPlTLisme::getTerrainEffSeqHash() { return kNone; }

void cPlTLisme::applyRecovery(uint32_t kind) {
  if (kind >= 4 && kind <= 7) {
    // Kind 5 reads entry 1 and adds 40. The range test above keeps the index within the four
    // entries.
    addSpecialGauge(kRecoveryGauge[kind - 4]);
    return;
  }
  cPlTHumanBase::applyRecovery(kind);
}

void cPlTLisme::startAttackA() {
  if (hasInput(kPressedA)) changeAction(static_cast<Coroutine>(&cPlTLisme::coActionI_HIX), "coActionI_HIX");
}

void cPlTLisme::startAttackC() {
  // A gauge of exactly 20 is enough. Nothing is taken from it here.
  if (hasInput(kPressedC) && getSpecialGauge() >= kSpecialCost)
    changeAction(static_cast<Coroutine>(&cPlTLisme::coActionUnchainDDF), "coActionUnchainDDF");
}

bool cPlTLisme::isOnForceDamageFloor() { return !isSpecialRunning() && cPlTHumanBase::isOnForceDamageFloor(); }

void cPlTLisme::readShortcut(uint8_t which, uint32_t pressedBit, uint32_t heldBit) {
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  const uint32_t keys[2][2] = {{kKey32Press, kKey32Hold}, {kKey33Press, kKey33Hold}};
  for (int32_t slot = 0; slot < 2; ++slot) {
    // The slots are read independently and their bits are only added, so both may hold the same
    // assignment. With slot 1 set to kShortcutPunch, key 33 raises the attack A bits.
    if (game->mGameRecord[kShortcutTable + slot] != which) continue;
    if (hasInput(keys[slot][0])) mInputFlags |= pressedBit;
    if (hasInput(keys[slot][1])) mInputFlags |= heldBit;
  }
}

void cPlTLisme::readAttackInputA() {
  readShortcut(kShortcutPunch, kPressedA, kRequestA);
  cPlTHumanBase::readAttackInputA();
}

void cPlTLisme::readAttackInputC() {
  readShortcut(kShortcutSpecial, kPressedC, kRequestC);
  cPlTHumanBase::readAttackInputC();
}

void cPlTLisme::updateTopStatus() {
  cPlTHumanBase::updateTopStatus();
  mUnchainControl->update(this);
  // Copied last, so the base update and the control still see the previous update's value in
  // mPrevAttackFlag.
  mPrevAttackFlag = mAttackFlag;
}

void cPlTLisme::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  // Here the first argument is the track hash. The second is ignored and the base class does not
  // see the command.
  if (command == kCmdPlayTrack) {
    mBody.play(a);
    return;
  }
  cPlTHumanBase::onEventCommand(command, a, b);
}

void cPlTLisme::fireIHix() {
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  block.mShooter = this;
  block.mPos = mObjController.mPosition;
  block.mIdText = getContextWord();
  block.mDir = mFacingDir;
  block.mTimeLimit = cPshWorkT04I_HIX::kLifeTime;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  // Returning here keeps a punch that placed no shot silent.
  if (cPshWorkT04I_HIX::create(block) == nullptr) return;
  SoundSPtr sound;
  playSound(sound, kPunchSound, kSoundGroup, 0.0f, kSoundPriority);
}

// Setting kIHix makes canAttack and isMoveInputEnabled answer false, so she stands still until the
// action is replaced. The shot comes after 4 frames and normal control after 26 more, 30 in all.
bool cPlTLisme::coActionI_HIX(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mObjController.stopMoveTweens();
  mActionState = kIHix;
  mActionStep = 0;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPunchWindup));
  fireIHix();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPunchRest));
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

bool cPlTLisme::coActionUnchainDDF(QEL_CO_PARAMS) {
  // The pause lives with the action: a death that replaces the action
  // during it ends the pause with the locals.
  QEL_CO_LOCALS(cPauseControl<cPausePlSpecialAttackState> pause;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mObjController.stopMoveTweens();
  mActionState = kUnchain;
  mActionStep = 0;
  {
    // The handle is confined to this block, so it is gone before the first wait; what must last
    // across a wait is kept in L.
    SoundSPtr sound;
    playSound(sound, kSpecialSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  startDelayedSound(kSpecialLateSound, kSoundGroup, 1.0f, 1.0f, kSpecialLateDelay, kSoundPriority, true);
  L.pause.start();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPauseTime));
  // The pause is released before the effect starts. She then stays in kUnchain for 20 more frames,
  // 46 from the start of the action.
  L.pause.state()->mActive = false;
  mUnchainControl->start(this);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterPauseTime));
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}
