/*
 * Drives a circling mid-boss as a chain of coroutine actions, where an action picks its successor
 * through changeAction. The orbit actions do not place the boss themselves: advanceOrbit turns
 * mOrbitAngle, setOrbitTarget hands the matching ellipse point to a position control, and the boss
 * chases that point. mSweptAngle measures the whole circle and mTravelledAngle the current leg, so
 * each has to be zeroed at the right moment. mCountered carries the news of a counter from
 * coActionCounter into the next coActionWait, which chooses the way back to the ellipse by it.
 */
#include "game/mid_bosses/cMBsWorkA01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"

QEL_DEFINE_DTI(cMBsWorkA01MoveControl, cBaseWorkMoveControl)
QEL_DEFINE_DTI(cMBsWorkA01, cMBsWork)

namespace {

const HitAttackData kBodyAttacks[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr int32_t kSortRect[4] = {0, 0, 64, 64};
constexpr float kSortKey = -8.0f;
constexpr float kMoveLimit = 16.0f;
constexpr float kInitMoveFrames = 45.0f, kStartMoveFrames = 9.0f;
constexpr float kIdleTime = 240.0f, kHitTime = 45.0f;
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kAttackType33 = 33, kAttackType52 = 52;

constexpr const char* kStandTracks[8] = {"stay_Right", "stay_RightUp",  "stay_Up",   "stay_LeftUp",
                                         "stay_Left",  "stay_LeftDown", "stay_Down", "stay_RightDown"};
constexpr const char* kSpinTracks[8] = {"RotStart_R", "RotStart_RU", "RotStart_U", "RotStart_LU",
                                        "RotStart_L", "RotStart_LD", "RotStart_D", "RotStart_RD"};
struct DieTrack {
  const char* name;
  bool mirrored;
};
// Indexed by mDirection, from right (0) through up (2) in steps of 45 degrees. The right-hand
// entries 0, 1 and 7 name left-hand tracks with mirrored set, which stopMove turns into kDirLeft.
constexpr DieTrack kDieTracks[8] = {{"Die_Left", true},     {"Die_LeftUp", true},   {"Die_Up", false},
                                    {"Die_LeftUp", false},  {"Die_Left", false},    {"Die_LeftDown", false},
                                    {"Die_Down", false},    {"Die_LeftDown", true}};

float toRad(float degrees) { return degrees * kPi / 180.0f; }

// Into [0, 360): 360 is subtracted above 360 and added below 0.
float wrapOnce(float a) {
  // At most one turn is corrected, so 725 would come out as 365. Exactly 360 stays 360, which sine
  // and cosine read like 0.
  if (a > 360.0f) a -= 360.0f;
  if (a < 0.0f) a += 360.0f;
  return a;
}

// The unsigned difference of two angles around the circle, in [0, 180].
float circleDiff(float a, float b) {
  // Whole turns go first, then the shorter way round is taken: 350 and 10 are 340 apart, which
  // gives 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// The index of the nearest of the eight direction angles; ties go to the
// lower index.
int32_t nearestDirection(float angle) {
  int32_t best = 0;
  float bestDiff = 1e9f;
  for (int32_t i = 0; i < 8; ++i) {
    const float d = circleDiff(angle, 45.0f * static_cast<float>(i));
    if (d < bestDiff) {
      bestDiff = d;
      best = i;
    }
  }
  return best;
}

// A zero vector gives angle 0, so a player exactly on the home point counts as being to the right.
float angleOf(const QelVec3& d) { return wrap360(std::atan2(d.y, d.x) * 180.0f / kPi); }

bool isSpinTrack(uint32_t hash) {
  for (const char* t : kSpinTracks)
    if (hashName(t) == hash) return true;
  return false;
}

}  // namespace

// ---- the Bezier move ----

void cMBsWorkA01MoveControl::setup(const QelVec3& start, const QelVec3& middle, const QelVec3& end, float duration) {
  mStart = start;
  mMiddle = middle;
  mEnd = end;
  mDuration = duration;
  mThrough = true;
  mElapsed = mPrevElapsed = 0.0f;
  // coActionInitMove polls this flag and goes on once it is false or the control is gone.
  mActive = true;
}

// Moves by differences: each step is the curve point now minus the curve point one update ago. As
// a step begins where the last one ended, they add up to the way from the start of the curve to
// its end.
bool cMBsWorkA01MoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  // A finished move is left to the base class. So is a duration of zero or less, which keeps the
  // divisions below from dividing by zero.
  if (mElapsed >= mDuration || mDuration <= 0.0f) return cBaseWorkMoveControl::update(work);
  mPrevElapsed = mElapsed;
  mElapsed += work->getDeltaTime();
  // Clamping makes a long last frame stop at the end of the curve: going from 44 to 46 of 45
  // frames gives t1 = 1, not 1.02.
  const float t0 = std::min(mPrevElapsed / mDuration, 1.0f), t1 = std::min(mElapsed / mDuration, 1.0f);
  mLastStep = getBezier2Through(mStart, mMiddle, mEnd, t1, mThrough) -
              getBezier2Through(mStart, mMiddle, mEnd, t0, mThrough);
  work->setTweenVelocity(QelObjController::kPosX, mLastStep.x, QelObjController::kForever);
  work->setTweenVelocity(QelObjController::kPosY, mLastStep.y, QelObjController::kForever);
  return mElapsed <= mDuration;
}

// ---- the boss ----

cMBsWorkA01::cMBsWorkA01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  // Variant 0 stops at 4 mines, the count at which coActionWait detonates them. The others may
  // have up to 8 out when they come to rest.
  mMaxMines = variant() == 0 ? 4 : 8;
  mMineVariant = static_cast<uint8_t>(variant());
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Mbsa01_01.osb";
  desc.mMainTrack = hashName(side() == 0 ? "stay_Up" : "stay_Down");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsa01_01.osp"));
  const bool plain = variant() == 0;
  desc.mPaletteLabels[0] = hashName(plain ? "Wait" : "Wait_M");
  desc.mPaletteLabels[1] = hashName(plain ? "Damage" : "Damage_M");
  desc.mPaletteLabels[2] = hashName(plain ? "Critical" : "Critical_M");
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  addBodyYSort(kSortRect, kSortKey);
  setLinkFlipScale(true);
  setTerrainMode(QelAdjustControl::kFree);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cMBsWorkA01::~cMBsWorkA01() { stopRotationSound(); }

QelWorkBase* cMBsWorkA01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkA01* work = new cMBsWorkA01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  work->setControllerPosition(pos + QelVec3(0.0f, work->side() == 0 ? 24.0f : -24.0f, 0.0f));
  return work;
}

int32_t cMBsWorkA01::getBossId() {
  switch (variant()) {
    case 1:
      return 37;
    case 2:
      return 38;
    default:
      return 1;
  }
}

bool cMBsWorkA01::guardPasses(uint32_t type) {
  return isAttackGroupE(type) || type == kAttackType33 || type == kAttackType52;
}

// The exact opposite of guardPasses: the guard holds against each attack type that function does
// not let through.
bool cMBsWorkA01::isGuardEffective(const QelHitContact& guard) { return !guardPasses(getContactRectAttr(guard)); }

void cMBsWorkA01::playTrack(const char* name) { mSeq.play(hashName(name)); }

// The handle is local, so nothing here can stop the sound later. The rotation sound keeps its
// handle for that purpose.
void cMBsWorkA01::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// The running sound is stopped first, because overwriting its handle would leave nothing to stop
// it by.
void cMBsWorkA01::playRotationSound() {
  stopRotationSound();
  playSound(mRotationSound, kRotationSound, kSoundGroup, 0.0f, kSoundPriority);
}

void cMBsWorkA01::stopRotationSound() {
  if (mRotationSound) mRotationSound->stop();
  mRotationSound = nullptr;
}

// Silences the spin in the tracks that can run with it. unfreezeSeq restarts it for the same
// tracks except BomDetonation, after which coActionWait stops the sound anyway.
void cMBsWorkA01::freezeSeq() {
  const uint32_t t = getCurrentTrack();
  if (t == hashName("Rotation") || t == hashName("BomSet") || t == hashName("BomDetonation") || isSpinTrack(t))
    stopRotationSound();
  cEmWork::freezeSeq();
}

void cMBsWorkA01::unfreezeSeq() {
  const uint32_t t = getCurrentTrack();
  if (t == hashName("Rotation") || t == hashName("BomSet") || isSpinTrack(t)) playRotationSound();
  cEmWork::unfreezeSeq();
}

// The mines are triggered with mFire at 0 here, against 1 for the detonation at rest. The death
// track follows the last mDirection, so that must still be the direction of the final pose.
void cMBsWorkA01::stopMove() {
  stopRotationSound();
  triggerMines(false);
  const DieTrack& die = kDieTracks[mDirection & 7];
  playTrack(die.name);
  setDirection(die.mirrored ? kDirLeft : kDirRight);
  cEmWork::stopMove();
  mWorkFlags |= kWorkFlagDead;
}

// ---- geometry ----

cMBsWorkA01MoveControl* cMBsWorkA01::createMoveControl() {
  cMBsWorkA01MoveControl* control = new cMBsWorkA01MoveControl;
  setMoveControl(control);
  return control;
}

float cMBsWorkA01::angleToPlayer() {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  return angleOf(player - home());
}

int32_t cMBsWorkA01::getDirToPlayer() { return nearestDirection(angleToPlayer()); }

// The coin only matters for directions 3 to 6. With d = 4 a trial of +1 gives 270, above 180, so
// the sign is -1, while a trial of -1 gives 90 and the sign +1. For d from 0 to 2 neither trial
// passes 180 and the sign is +1; for d = 7 both do and it is -1.
void cMBsWorkA01::chooseTurnDirection() {
  const int32_t d = getDirToPlayer();
  const float trial = getRandom() % 100 < 50 ? 1.0f : -1.0f;
  mOrbitSign = trial * 90.0f + 45.0f * static_cast<float>(d) > 180.0f ? -1.0f : 1.0f;
}

int32_t cMBsWorkA01::getNearestMineSlot() const {
  const float r = toRad(mOrbitAngle);
  const float ux = std::cos(r), uy = std::sin(r);
  int32_t best = 0;
  float bestDot = -2.0f;
  for (int32_t i = 0; i < kMineSlots; ++i) {
    const float a = toRad(45.0f * static_cast<float>(i));
    const float dot = ux * std::cos(a) + uy * std::sin(a);
    if (dot > bestDot) {
      bestDot = dot;
      best = i;
    }
  }
  return best;
}

// Plans a leg and also rewrites mOrbitAngle from the real position, since the boss chases its
// target and can trail it. The leg runs to the direction after the nearest one, so it spans about
// 22.5 to 67.5 degrees: at 40 with a positive sign the nearest is 1, the next is 2, and the leg is
// 50.
float cMBsWorkA01::getAngleToNextPoint() {
  QelVec3 d = mObjController.mPosition - home();
  // The nudge makes a position a hair below the +x axis read as just over 0 degrees instead of
  // just under 360.
  d.y += 0.1f;
  mOrbitAngle = angleOf(d);
  int32_t next = nearestDirection(mOrbitAngle) + (mOrbitSign < 0.0f ? -1 : 1);
  // Stepping back from direction 0 gives -1, which becomes 7.
  next = (next + 8) % 8;
  return circleDiff(mOrbitAngle, 45.0f * static_cast<float>(next));
}

// One degree on a circle of radius 184 spans 368 * sin(0.5) = 3.21 pixels, so 5 pixels take about
// 1.56 degrees. The target thus moves about as fast as the boss can follow. The numbers are
// literals here, so a change of kMoveSpeed or kRadiusX has to be made here too.
float cMBsWorkA01::getOrbitStep() { return 5.0f / (368.0f * std::sin(toRad(0.5f))); }

// With 44.5 travelled, a limit of 45 and a step of 1.56, the angle turns by 0.5 only.
// mTravelledAngle still takes the full step and reads 46.06, so the caller's test against the
// limit succeeds in that frame.
void cMBsWorkA01::advanceOrbit(float limit) {
  float step = getOrbitStep() * getDeltaTime();
  const float before = mTravelledAngle;
  mTravelledAngle += step;
  // The frame that reaches the limit moves only the rest of the way.
  if (mTravelledAngle >= limit) step = std::max(limit - before, 0.0f);
  // The swept angle is not wrapped: 360 or more ends the circling, and a
  // sum a hair past 360 must not start the circle over.
  mSweptAngle += step;
  mOrbitAngle = wrapOnce(mOrbitAngle + mOrbitSign * step);
}

// Measures the arc in the turning direction. With the player at direction 0 the target is 180;
// from an orbit angle of 90 that is 90 degrees for a positive sign and 270 for a negative one.
float cMBsWorkA01::planEscape(float& radius) {
  const int32_t d = getDirToPlayer();
  float target = 45.0f * static_cast<float>(d) + 180.0f;
  if (target > 360.0f) target -= 360.0f;
  float delta = target - mOrbitAngle;
  if (mOrbitSign < 0.0f) delta = 360.0f - delta;
  if (delta <= 0.0f) delta += 360.0f;
  if (delta > 360.0f) delta -= 360.0f;
  // An arc of 10 degrees or less gets a whole extra turn, 5 becoming 365, so the result lies above
  // 10 and at most at 370.
  if (delta <= 10.0f) delta += 360.0f;
  // The arena point opposite the player: direction 0 takes entry 4, (-208, 0), and so a radius of
  // 208.
  const float* p = kArenaPoints[(d + 4) % 8];
  radius = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  return delta;
}

// ---- mines ----

int32_t cMBsWorkA01::liveMines() const {
  // The slots are weak pointers, so a mine that no longer exists reads as empty, and one that is
  // being killed is left out as well.
  int32_t n = 0;
  for (const auto& m : mMines)
    if (m && !m->isKill()) ++n;
  return n;
}

bool cMBsWorkA01::isMineSlotFree(int32_t slot) const {
  const auto& m = mMines[slot & 7];
  return !m || m->isKill();
}

// Only marks the live mines and leaves the slots as they are. A slot counts as free once its mine
// is killed or gone.
void cMBsWorkA01::triggerMines(bool fire) {
  for (auto& m : mMines) {
    if (!m || m->isKill()) continue;
    m->mTriggered = 1;
    m->mFire = fire ? 1 : 0;
    m->mOwnSound = 0;
  }
}

// ---- actions ----

void cMBsWorkA01::makePositionControl() {
  // The player is only the first target; the orbit loops overwrite it through setOrbitTarget.
  QelVec3 player;
  getTargetPlayerPos(player, true);
  if (cPositionMoveControl* move = createPositionMoveControl()) {
    move->mSpeed = kMoveSpeed;
    move->setTarget(player, kMoveSpeed);
  }
}

// Needs makePositionControl to have run before. While another kind of control is set, such as the
// Bezier one, the cast gives null and the call does nothing.
void cMBsWorkA01::setOrbitTarget(float radiusX, float radiusY) {
  const float r = toRad(mOrbitAngle);
  if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl()))
    move->mTarget = home() + QelVec3(radiusX * std::cos(r), radiusY * std::sin(r), 0.0f);
}

void cMBsWorkA01::goEscape() { changeAction(&cMBsWorkA01::coActionEscape, "coActionEscape"); }
void cMBsWorkA01::goSubMove() { changeAction(&cMBsWorkA01::coSubActionMove, "coSubActionMove"); }
void cMBsWorkA01::goWait() {
  changeAction(&cMBsWorkA01::coActionWait, "coActionWait", new QelCoArgscoActionWait(false));
}

void cMBsWorkA01::decideMine() {
  if (getRandom() % 100 < 50 && liveMines() < mMaxMines && isMineSlotFree(getNearestMineSlot()))
    changeAction(&cMBsWorkA01::coAttackSetLandMine, "coAttackSetLandMine");
  else
    goSubMove();
}

// Starts the first action and then idles for good; the behaviour runs in the actions that replace
// one another.
bool cMBsWorkA01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cMBsWorkA01::coActionWait, "coActionWait", new QelCoArgscoActionWait(true));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// The caller must set mDirection first, as it selects the track, and gets control back when that
// track has played out.
bool cMBsWorkA01::coSpinUp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack(kSpinTracks[mDirection & 7]);
  playRotationSound();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

// Zeroes both angle counters, so the next circle starts from nothing. The first run skips the rest
// and leaves along the Bezier arc. Later runs take that arc only after a counter, which left the
// boss at the centre; otherwise it is still out on the ring and coActionStartMove leads it back
// in.
bool cMBsWorkA01::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float idle = 0.0f; float hit = 0.0f; bool hitRunning = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  mSweptAngle = mTravelledAngle = 0.0f;
  L.idle = kIdleTime;
  L.hit = kHitTime;
  if (A.first) {
    mDirection = static_cast<uint8_t>(getDirToPlayer());
    QEL_CO_CALL(coSpinUp);
    playTrack("Rotation");
    setFacingBySign();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
    mCountered = false;
    changeAction(&cMBsWorkA01::coActionInitMove, "coActionInitMove");
    QEL_CO_RETURN();
  }
  if (liveMines() >= 4) {
    playTrack("BomDetonation");
    playOneShot(kDetonateSound);
    triggerMines(true);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  }
  setDirection(kDirRight);
  mDirection = static_cast<uint8_t>(mCountered ? getDirToPlayer() : static_cast<int32_t>(getRandom() & 7u));
  playTrack(kStandTracks[mDirection]);
  stopRotationSound();
  playOneShot(kStandSound);
  if (mCountered) L.hit *= 2.0f;
  for (;;) {
    L.idle -= getDeltaTime();
    if (L.idle <= 0.0f) break;
    // The flag latches, so one hit is enough to start the short timer beside the long one. A hit
    // at 100 ends the rest near 145 (near 190 after a counter); a hit at 220 changes nothing,
    // because the 240 run out first.
    if (mDamageInfo) L.hitRunning = true;
    if (L.hitRunning) {
      L.hit -= getDeltaTime();
      if (L.hit <= 0.0f) break;
    }
    QEL_CO_YIELD();
  }
  mOrbitSign = getRandom() % 100 < 50 ? -1.0f : 1.0f;
  QEL_CO_CALL(coSpinUp);
  playTrack("Rotation");
  if (mCountered) {
    chooseTurnDirection();
    setFacingBySign();
    // Cleared only here, after it has chosen the direction, the length of the rest and this exit.
    mCountered = false;
    changeAction(&cMBsWorkA01::coActionInitMove, "coActionInitMove");
    QEL_CO_RETURN();
  }
  mCountered = false;
  {
    // Brings the difference into (-180, 180] so that its sign is the shorter way to the player: 10
    // - 350 = -340 becomes 20, a positive turn.
    float a = angleToPlayer() - mOrbitAngle;
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    mOrbitSign = a < 0.0f ? -1.0f : 1.0f;
  }
  setFacingBySign();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  changeAction(&cMBsWorkA01::coActionStartMove, "coActionStartMove");
  QEL_CO_END();
}

bool cMBsWorkA01::coActionInitMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSweptAngle = 0.0f;
  {
    // With a sign of +1, side 0 ends at +184 and the other side at -184. The middle point lies 84
    // from home, on the opposite side in y from where createFromSet put the boss.
    const float s = mOrbitSign;
    const float x = side() == 0 ? kRadiusX * s : -kRadiusX * s;
    const QelVec3 end = home() + QelVec3(x, 0.0f, 0.0f);
    const QelVec3 middle = home() + QelVec3(x / 2.0f, side() == 0 ? -84.0f : 84.0f, 0.0f);
    createMoveControl()->setup(mObjController.mPosition, middle, end, kInitMoveFrames);
    // No orbit step ran during the arc, so the angle is set to that of the end point.
    mOrbitAngle = end.x > home().x ? 0.0f : 180.0f;
  }
  for (;;) {
    {
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  goSubMove();
  QEL_CO_END();
}

// Does not zero mTravelledAngle itself but relies on coActionWait having done so just before.
bool cMBsWorkA01::coActionStartMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  playTrack("Rotation");
  makePositionControl();
  for (;;) {
    L.t = std::min(L.t + getDeltaTime(), kStartMoveFrames);
    advanceOrbit(45.0f);
    {
      // The extra radius fades over 9 frames: after the first k is 8/9 and the x radius 205.3, at
      // the ninth it is 184.
      const float k = 1.0f - L.t / kStartMoveFrames;
      setOrbitTarget(kRadiusX + kRingExcess * k, kRadiusY + kRingExcess * k);
    }
    if (mTravelledAngle >= 45.0f) break;
    if (mSweptAngle >= 360.0f) {
      goEscape();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  if (mSweptAngle >= 360.0f) {
    QEL_CO_YIELD();
    goEscape();
    QEL_CO_RETURN();
  }
  decideMine();
  QEL_CO_END();
}

bool cMBsWorkA01::coSubActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float limit = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkA01::coSubCounterCheck, nullptr, kActionPriority);
  mTravelledAngle = 0.0f;
  // Must come before the first advanceOrbit, since it also sets the angle that the leg starts
  // from.
  L.limit = getAngleToNextPoint();
  playTrack("Rotation");
  makePositionControl();
  for (;;) {
    advanceOrbit(L.limit);
    if (mSweptAngle <= 360.0f) setOrbitTarget(kRadiusX, kRadiusY);
    if (mTravelledAngle >= L.limit || mSweptAngle >= 360.0f) break;
    QEL_CO_YIELD();
  }
  if (mSweptAngle >= 360.0f) {
    QEL_CO_YIELD();
    goEscape();
    QEL_CO_RETURN();
  }
  decideMine();
  QEL_CO_END();
}

// Runs beside the action that started it and switches to the counter from there, so a leg, an
// escape or a mine laying can be cut off at any yield.
bool cMBsWorkA01::coSubCounterCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mDamageInfo && (mDamageInfo->mAttackBitsEx & cEmDamageCommonInfo::kGroupF) != 0) {
      changeAction(&cMBsWorkA01::coActionCounter, "coActionCounter");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkA01::coActionCounter(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float shrink = 60.0f;);
  QEL_CO_BEGIN();
  mCountered = true;
  mSweptAngle = 0.0f;
  playTrack("Rotation");
  makePositionControl();
  for (;;) {
    advanceOrbit(360.0f);
    // The radius falls with the angle turned, reaching zero after 60 degrees or about 39 frames.
    // With 30 left, the radii are 92 and 84.
    L.shrink = std::max(L.shrink - getOrbitStep() * getDeltaTime(), 0.0f);
    setOrbitTarget(std::max(kRadiusX * L.shrink / 60.0f, 0.0f), std::max(kRadiusY * L.shrink / 60.0f, 0.0f));
    if (L.shrink <= 0.0f) break;
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  goWait();
  QEL_CO_END();
}

bool cMBsWorkA01::coActionEscape(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float growth = 0.0f; float extraX = 0.0f; float extraY = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkA01::coSubCounterCheck, nullptr, kActionPriority);
  mTravelledAngle = 0.0f;
  {
    // For a player to the right the radius is 208, so x grows by 24 and y by 40. The growth is
    // complete after 60 degrees, and the rest of the arc runs on the outer ring.
    float radius = 0.0f;
    mEscapeAngle = planEscape(radius);
    L.extraX = std::fabs(radius - kRadiusX);
    L.extraY = std::fabs(radius - kRadiusY);
  }
  playTrack("Rotation");
  makePositionControl();
  for (;;) {
    advanceOrbit(mEscapeAngle);
    L.growth = std::min(L.growth + getOrbitStep() * getDeltaTime(), 60.0f);
    setOrbitTarget(kRadiusX + L.extraX * L.growth / 60.0f, kRadiusY + L.extraY * L.growth / 60.0f);
    if (mTravelledAngle >= mEscapeAngle) break;
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSweptAngle = 0.0f;
  goWait();
  QEL_CO_END();
}

bool cMBsWorkA01::coAttackSetLandMine(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  mCounterTime = 30.0f;
  startCoroutine(&cMBsWorkA01::coSubCounterCheck, nullptr, kActionPriority);
  playTrack("BomSet");
  playOneShot(kMineSetSound);
  {
    const int32_t slot = getNearestMineSlot();
    // Tested again, as decideMine looked before the yield above.
    if (isMineSlotFree(slot))
      mMines[slot] = cEmWorkMBsA01::create(this, mMineVariant != 0 ? cEmWorkMBsA01::kTorchBomb
                                                                   : cEmWorkMBsA01::kSearchBomb,
                                           mObjController.mPosition);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(15.0f));
  if (mSweptAngle >= 360.0f)
    goEscape();
  else
    goSubMove();
  QEL_CO_END();
}
