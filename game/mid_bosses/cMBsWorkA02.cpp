/*
 * Runs a mid-boss that rises into place, then follows a figure-eight path, dropping eggs at set
 * phases and firing a ring of missiles after each lap. coChangeAction owns the path and starts the
 * attacks as side coroutines; while one has kAttacking set, the path phase stands still and the
 * boss just follows mPathPos. The missile attack shifts mPathPos itself and turns mDirection
 * round, which reverses the next lap. A separate hover coroutine sways only the drawn sequences
 * and keeps mAimPoint in step with them.
 */
#include "game/mid_bosses/cMBsWorkA02.h"

#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"

QEL_DEFINE_DTI(cMBsWorkA02, cMBsWork)

namespace {

constexpr const char* kPackage = "Mbsa02_01.osb";
const HitAttackData kBodyAttacks[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr int32_t kSortRect[4] = {0, 0, 60, 60};
constexpr int32_t kMainLayer = 8, kOverlayLayer = 18;
constexpr float kPi = 3.14159265358979f;
constexpr float kRise = 150.0f, kRiseFrames = 150.0f, kAfterRise = 30.0f;
constexpr float kEggSign = 15.0f, kEggDelay = 5.0f;
constexpr float kHoverSpeed = 24.0f, kHoverSize = 12.0f;

// Entries 0 to 5 the first set, 6 to 11 the second; 12 the overlay's.
constexpr const char* kTracks[13] = {"H_Wait",      "H_EggAttack_Sign", "H_EggAttack",          "H_MissileAttack_Sign",
                                     "H_MissileAttack", "H_Death",      "O_Wait",               "O_EggAttack_Sign",
                                     "O_EggAttack", "O_MissileAttack_Sign", "O_MissileAttack", "O_Death",
                                     "W_Wait"};

float toRad(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

cMBsWorkA02::cMBsWorkA02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord), mLoopSound(new cWorkSoundControl) {
  // Has to be set before the main track is looked up below, since it picks the half of kTracks
  // that this variant uses.
  mTrackSet = variant() == 0 ? 0 : 6;
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName(kTracks[mTrackSet]);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsa02_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = -20;
  desc.mBox[2] = 48;
  desc.mBox[3] = 72;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, -22.0f, 0.0f);
  desc.mDrawLayer = kMainLayer;
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFree);
  mOverlaySeq.loadWithHitParams(kPackage, this, kOverlayLayer, true);
  mOverlaySeq.play(hashName(kTracks[12]));
  setDispSortRect(this, mSeq.get(), kSortRect);
  startCoroutine(&cMBsWorkA02::coEventAppearanceStart, new QelCoArgscoEventAppearanceStart, kAppearStartPriority);
}

// The overlay and the loop sound are set up beside the main sequence, so they are shut down here
// explicitly.
cMBsWorkA02::~cMBsWorkA02() {
  if (mLoopSound) mLoopSound->stop(0.0f);
  mOverlaySeq.end();
}

QelWorkBase* cMBsWorkA02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkA02* work = new cMBsWorkA02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cMBsWorkA02::getBossId() {
  switch (variant()) {
    case 1:
      return 20;
    case 2:
      return 32;
    default:
      return 4;
  }
}

// Adds the action to the start of the set: action 5 gives entry 5, H_Death, or 6 + 5 = 11,
// O_Death. Entry 12 belongs to the overlay and is refused, as is anything outside the table.
void cMBsWorkA02::playActionTrack(int32_t action) {
  const int32_t i = mTrackSet + action;
  if (i < 0 || i >= 12) return;
  mSeq.play(hashName(kTracks[i]));
}

void cMBsWorkA02::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// Traces a figure eight, with x swinging once and y twice per lap. The quarter turn added to the
// phase makes phase 0 the crossing point, so a path starts without a jump. The offset is taken
// before the phase advances by half of phaseSpeed, and a phase past either end restarts at the
// other: at the hover speed of 24 it grows by 12 a call and returns to 0 on the 31st.
QelVec3 cMBsWorkA02::getWaveOffset(float& phase, float phaseSpeed, float amplitudeX, float spanY, bool reportLap) {
  const float r = toRad(phase + 90.0f);
  const QelVec3 offset(amplitudeX * std::cos(r), spanY / 2.0f * std::sin(2.0f * r), 0.0f);
  phase += phaseSpeed / 2.0f;
  bool wrapped = false;
  if (phase > 360.0f) {
    phase = 0.0f;
    wrapped = true;
  } else if (phase < 0.0f) {
    phase = 360.0f;
    wrapped = true;
  }
  // The hover passes false here, so that its quick laps do not count as laps of the path.
  if (wrapped && reportLap) mStateFlags |= kLapEnded;
  return offset;
}

// Fills out and returns how many entries are valid: 30, 90 ... 330 for variant 0, which leaves the
// last two unset, and 0, 45 ... 315 otherwise.
int32_t cMBsWorkA02::missileAngles(float out[8]) const {
  if (variant() == 0) {
    for (int32_t i = 0; i < 6; ++i) out[i] = 30.0f + 60.0f * static_cast<float>(i);
    return 6;
  }
  for (int32_t i = 0; i < 8; ++i) out[i] = 45.0f * static_cast<float>(i);
  return 8;
}

bool cMBsWorkA02::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  cHitControlChara* c = charaHitControl();
  // Speeds the boss up as it loses HP: a full bar gives a factor of 1, half a bar 1 plus half of
  // mSpeedUpRange. Without a hit control or with a maximum of zero the ratio is 0, which gives the
  // highest factor.
  const float r = c != nullptr && c->mHpMax > 0 ? static_cast<float>(c->mHp) / static_cast<float>(c->mHpMax) : 0.0f;
  mSpeedFactor = 1.0f + (1.0f - r) * mSpeedUpRange;
  return false;
}

// Follows the Root node of the sequence when there is one, else the plain position. Both include
// the hover offset, so the point stays on the drawn body.
void cMBsWorkA02::updateAimPoint(const QelVec3& hoverOffset) {
  const uint32_t root = hashName("Root");
  if (mSeq.getNodePos(root, nullptr))
    mAimPoint = mObjController.mPosition + hoverOffset + mSeq.getNodeOffset(root);
  else
    mAimPoint = mObjController.mPosition + hoverOffset;
  mAimPoint.z = 0.0f;
}

void cMBsWorkA02::freezeSeq() {
  // During a stop block the hover offset is taken out of both sequences and the aim point, so the
  // boss is drawn at its real position, with the overlay held at time 4.
  if (mStopBlockActive != 0) {
    mSeq.setPos(QelVec3());
    mOverlaySeq.setPos(QelVec3());
    if (QelObjSeq* overlay = mOverlaySeq.get()) {
      if (QelObjSeq::QelPlayer* p = overlay->player()) p->setTime(4.0f);
      overlay->pause();
    }
    mLoopSound->stop(0.0f);
    updateAimPoint(QelVec3());
  }
  cEmWork::freezeSeq();
}

void cMBsWorkA02::unfreezeSeq() {
  cEmWork::unfreezeSeq();
  mLoopSound->play();
  if (QelObjSeq* overlay = mOverlaySeq.get()) overlay->resume();
}

void cMBsWorkA02::stopMove() {
  if (QelObjSeq* overlay = mOverlaySeq.get()) overlay->mParams.mVisible = 0;
  playActionTrack(kTrackDeath);
  cEmWork::stopMove();
}

// ---- behaviour ----

bool cMBsWorkA02::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkA02::coActionWaitMotion, nullptr, kHoverPriority);
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coEventAppearanceStart, new QelCoArgscoEventAppearanceStart);
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  QEL_CO_END();
}

// Offsets the drawing and never the position, so it can run along with the path. It ends when the
// HP are gone.
bool cMBsWorkA02::coActionWaitMotion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phase = 0.0f;);
  QEL_CO_BEGIN();
  while (!isHpEmpty()) {
    {
      const QelVec3 offset = getWaveOffset(L.phase, kHoverSpeed, kHoverSize, kHoverSize, false);
      mSeq.setPos(offset);
      mOverlaySeq.setPos(offset);
      updateAimPoint(offset);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkA02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cMBsWorkA02::coActionAppear, "coActionAppear");
  while (!isHpEmpty()) QEL_CO_YIELD();
  mLoopSound->stop(0.0f);
  QEL_CO_END();
}

bool cMBsWorkA02::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLoopSound->setup(this, kLoopSound, kSoundGroup);
  mLoopSound->play();
  // The rise must be over before coChangeAction starts, because that takes the current position as
  // the centre of its path and then sets the position every frame.
  mObjController.tween(QelObjController::kPosY, 0, false, kRise, kRiseFrames);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterRise));
  changeAction(&cMBsWorkA02::coChangeAction, "coChangeAction");
  QEL_CO_END();
}

// Walks the path around a centre fixed at its start. The random sign of the amplitude mirrors the
// figure, so the first swing goes to either side.
bool cMBsWorkA02::coChangeAction(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phase = 0.0f; float amplitude = 0.0f; QelVec3 centre;);
  QEL_CO_BEGIN();
  L.amplitude = (getRandom() & 1u) == 0 ? -kPathAmplitude : kPathAmplitude;
  L.centre = mObjController.mPosition;
  mPathPos = mObjController.mPosition;
  for (;;) {
    if (isHpEmpty()) QEL_CO_RETURN();
    if ((mStateFlags & kAttacking) == 0 && mStopBlockActive == 0) {
      // Facing right the phase rises and otherwise it falls, which is why the egg test below flips
      // its comparison.
      const float s = mDirection == kDirRight ? -1.0f : 1.0f;
      mPathPos = L.centre + getWaveOffset(L.phase, -(mSpeedFactor * kPathSpeed * s), L.amplitude, kPathSpan, true);
      // A lap's end starts the missiles and frees all egg points for the next lap.
      if ((mStateFlags & kLapEnded) != 0 && (mStateFlags & kLapHeld) == 0) {
        mEggMask = 0;
        startCoroutine(&cMBsWorkA02::coActionMissile, nullptr, kActionPriority);
      } else {
        for (int32_t i = 0; i < kEggPoints; ++i) {
          if ((mEggMask & (1u << i)) != 0) continue;
          const bool reached = mDirection == kDirRight ? L.phase >= kEggPhases[i] : L.phase <= kEggPhases[i];
          if (!reached) continue;
          // Marked before the attack starts, so a point gives one egg a lap. The break keeps it to
          // one egg a frame.
          mEggMask |= static_cast<uint8_t>(1u << i);
          startCoroutine(&cMBsWorkA02::coActionSpawnEgg, nullptr, kActionPriority);
          break;
        }
      }
      // kLapHeld swallows the wrap that follows a turn. A rising lap ends with the phase at 0;
      // after the missiles it falls, drops below 0 at once and jumps to 360, which reports a lap
      // again. As the flag is still held, no second volley starts, and the next step without a
      // wrap releases it.
      if ((mStateFlags & kLapEnded) != 0) mStateFlags |= kLapHeld;
      else mStateFlags &= ~kLapHeld;
      mStateFlags &= ~kLapEnded;
    }
    // Also runs during attacks, which is how the changes coActionMissile makes to mPathPos move
    // the boss.
    setControllerPosition(mPathPos);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkA02::coActionSpawnEgg(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mStateFlags |= kAttacking;
  playActionTrack(kTrackEggSign);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kEggSign));
  playActionTrack(kTrackEgg);
  playOneShot(kEggSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kEggDelay));
  cEshWorkMBsA02::create(this, cEshWorkMBsA02::kEgg, shotVariant(),
                         mObjController.mPosition - QelVec3(0.0f, kEggDrop, 0.0f), 0.0f, kDirRight);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  while (!overlayDone()) QEL_CO_YIELD();
  playActionTrack(kTrackWait);
  // Cleared last, once both sequences are done, as this lets the path move on.
  mStateFlags &= ~kAttacking;
  QEL_CO_END();
}

bool cMBsWorkA02::coActionMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float step = 0.0f; float moved = 0.0f;);
  QEL_CO_BEGIN();
  mStateFlags |= kAttacking;
  // Fixed on entry, so that damage taken meanwhile cannot change it. Sinking and rising then take
  // the same number of equal steps and end at the starting height.
  L.step = 2.0f * mSpeedFactor;
  L.moved = 0.0f;
  while (L.moved < kSink) {
    mPathPos.y -= L.step;
    L.moved += L.step;
    QEL_CO_YIELD();
  }
  playActionTrack(kTrackMissileSign);
  // The sign lasts for the delay or for its track, whichever is longer.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(static_cast<float>(mMissileDelay)));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playActionTrack(kTrackMissile);
  playOneShot(kMissileSound);
  {
    float angles[8];
    const int32_t n = missileAngles(angles);
    const QelVec3 p = mObjController.mPosition;
    for (int32_t i = 0; i < n; ++i) {
      // Angles count from +y toward +x here: 0 places a missile at the +y end of the ring and 90
      // at the +x side. The missile gets the same angle in radians.
      const float a = toRad(angles[i]);
      cEshWorkMBsA02::create(this, cEshWorkMBsA02::kMissile, shotVariant(),
                             QelVec3(p.x + kMissileRadius * std::sin(a), p.y + kMissileRadius * std::cos(a) - kMissileLift,
                                     p.z),
                             a, kDirRight);
    }
  }
  QEL_CO_YIELD();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  while (!overlayDone()) QEL_CO_YIELD();
  playActionTrack(kTrackWait);
  L.moved = 0.0f;
  while (L.moved < kSink) {
    mPathPos.y += L.step;
    L.moved += L.step;
    QEL_CO_YIELD();
  }
  // Turned before kAttacking is cleared, so the first path step afterwards already runs the other
  // way.
  setDirection(mDirection == kDirRight ? kDirLeft : kDirRight);
  mStateFlags &= ~kAttacking;
  QEL_CO_END();
}
