/*
 * Provides the effects of the top-view pilots: a directional muzzle flash, a helmet light, a
 * counter mark, a homing shell that carries counter points, and a host for one-shot sequences.
 * Each create function builds the effect, places it and starts its sprite; coroutines then move it
 * and finally remove it. The mark and the shell each split their work between coMain, which owns
 * the lifetime, and coTarget, which steers. The two coroutines talk through members such as mHold,
 * mEnding and mHeading, so the order of those writes matters.
 */
#include "game/effects/cEffTDorran.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffTDorranControl.h"

QEL_DEFINE_DTI(cEffTDorranMuzzleFlash, cEffWork00)
QEL_DEFINE_DTI(cEffTDorranLightHelmet, cEffWork)
QEL_DEFINE_DTI(cEffTDorranCounter, cEffWork)
QEL_DEFINE_DTI(cEffTDorranAddCP, cEffWork)
QEL_DEFINE_DTI(cEffTLismeAddCP, cEffTDorranAddCP)
QEL_DEFINE_DTI(cEffSimpleControl, cEffWork)

namespace {

constexpr uint32_t kWorkDef = 9;
constexpr int32_t kGroup = 8;
constexpr float kPi = 3.14159265358979f;
// The mark's steering runs under its own priority, so setTarget can stop it without stopping
// coMain.
constexpr uint32_t kTargetPriority = 384;

// One row per direction: the offset from the pilot's body, the track, the layer choice and a
// horizontal scale, where -1 mirrors the track.
struct FlashRow {
  float x, y;
  const char* track;
  bool behind;  // drawn one layer under the pilot
  float scaleX;
};
// Rows are indexed by direction, so their order must not change. Rows 3 and 4 share the Right
// track, with row 3 mirrored to the left side; rows 5 to 7 are drawn behind the pilot.
constexpr FlashRow kFlash[8] = {
    {-18, 6, "Lv1_MuzzleFlash_RightUp", false, 1}, {-2, 7, "Lv1_MuzzleFlash_Up", false, 1},
    {18, 6, "Lv1_MuzzleFlash_RightUp", false, 1},  {-24, 13, "Lv1_MuzzleFlash_Right", false, -1},
    {24, 13, "Lv1_MuzzleFlash_Right", false, 1},   {-12, 25, "Lv1_MuzzleFlash_RightUp", true, 1},
    {2, 26, "Lv1_MuzzleFlash_Up", true, 1},        {12, 25, "Lv1_MuzzleFlash_RightUp", true, 1},
};

// The heading in degrees of the vector from one point to another.
float aimDegrees(const QelVec3& from, const QelVec3& to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Two equal points have no heading, and dividing by their distance would fail, so 0 is returned.
  // Otherwise a point straight along positive y gives 90.
  if (len <= 0.0f) return 0.0f;
  return std::atan2(dy / len, dx / len) * 180.0f / kPi;
}

void placeIn(cEffWork& effect, const QelVec3& at) {
  effect.setPosition(at.x, at.y, at.z);
  effect.attachToLayer(kGroup, nullptr);
}

}  // namespace

int32_t tdorranDirection(int32_t direction) {
  if (direction >= 0 && direction < 8) return direction;
  // The static flag limits the message to one per run, however many bad directions follow.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Top-view direction %d (valid 0 to 7): no offset, the first entry is used\n", direction);
  }
  return -1;
}

// ---- Muzzle flash ----

cEffTDorranMuzzleFlash::cEffTDorranMuzzleFlash(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork00(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(false);
}

cEffTDorranMuzzleFlash* cEffTDorranMuzzleFlash::create(const QelVec3& position, cWork* owner, int32_t direction) {
  cEffTDorranMuzzleFlash* flash = new cEffTDorranMuzzleFlash;
  const int32_t dir = tdorranDirection(direction);
  // A bad direction arrives as -1 and takes row 0 for its track, layer and scale, while the offset
  // below is left out.
  const FlashRow& row = kFlash[dir < 0 ? 0 : dir];
  cCreateInfo info;
  info.mMaster = owner;
  info.mFile = "Pl01_Shell_T.osb";
  info.mPosition = position;
  info.mMasterCheck = false;
  int32_t layer = row.behind ? 22 : 23;
  // For an owner readable as a pilot, the given position is replaced by the pilot's own plus the
  // body offset. For other owners it stays, with layer 22 or 23 from the row.
  if (cTDorranRead* pilot = tdorranOf(owner)) {
    cTDorranState s;
    pilot->readTDorranState(s);
    if (cEffTDorranControl* control = pilot->tdorranControl()) control->mFlashTimer = cEffTDorranControl::kFlashTime;
    const QelVec3& p = owner->mObjController.mPosition;
    info.mPosition = p + s.bodyOffset;
    if (dir >= 0) info.mPosition = info.mPosition + QelVec3(row.x, row.y, 0.0f);
    // A flash behind the pilot follows the pilot's current layer, so layer 20 puts it on 19. A
    // flash in front stays on 23.
    if (row.behind) layer = s.layer - 1;
  }
  info.mTrack = hashName(row.track);
  info.mDrawLayer = layer;
  flash->setup(info);
  // The mirroring scale is applied after setup, when there is a sequence whose matrix can be
  // updated.
  flash->mMatControl->mScale = QelVec3(row.scaleX, 1.0f, 1.0f);
  flash->mMatControl->updateMatrix(flash->seq());
  return flash;
}

// ---- Helmet light ----

cEffTDorranLightHelmet::cEffTDorranLightHelmet(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffTDorranLightHelmet::~cEffTDorranLightHelmet() {
  mOwner.reset();
  mOwnerSeq.reset();
}

cEffTDorranLightHelmet* cEffTDorranLightHelmet::create(cWork* owner, const QelVec3& offset, QelObjSeq* ownerSeq) {
  cEffTDorranLightHelmet* helmet = new cEffTDorranLightHelmet;
  helmet->mOwner = owner;
  helmet->mOwnerSeq = ownerSeq;
  helmet->mOffset = offset;
  placeIn(*helmet, (owner != nullptr ? owner->mObjController.mPosition : QelVec3()) + offset);
  helmet->mSprite.load("Pl_Dorran_01.osb", helmet, 23);
  helmet->mSprite.play(hashName("Light_Helmet"));
  if (QelObjSeq* s = helmet->mSprite.get()) {
    // The palette is cloned before its animation starts, so the animation plays on the clone.
    s->clonePalette();
    s->playPaletteAnime(hashName("Pl_Dorran_01.osp"), hashName("Counter"));
  }
  return helmet;
}

bool cEffTDorranLightHelmet::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cWork* owner = mOwner.get();
      // A finished light and a lost or dying owner end the loop alike; the light then rests at its
      // last position for 30 more time units before it is removed.
      if (mFinished || owner == nullptr || owner->isKill()) break;
      const QelVec3 next = owner->mObjController.mPosition + mOffset;
      // The step is taken before the position changes; afterwards the difference would be zero.
      mMove = next - mObjController.mPosition;
      setControllerPosition(next);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  requestRemove();
  QEL_CO_END();
}

// ---- Counter mark ----

cEffTDorranCounter::cEffTDorranCounter(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffTDorranCounter::~cEffTDorranCounter() {
  mOwner.reset();
  mTarget.reset();
}

cEffTDorranCounter* cEffTDorranCounter::create(const QelVec3& position, cWork* owner, int32_t kind, float angle) {
  cEffTDorranCounter* mark = new cEffTDorranCounter(kind, 0, 0, 0);
  mark->mOwner = owner;
  mark->mAngle = angle;
  placeIn(*mark, position);
  mark->mSprite.load("Counter.osb", mark, 9);
  mark->mSprite.play(hashName(kind == 1 ? "Counter02" : "Counter01"));
  mark->applyScaleAndAngle();
  return mark;
}

void cEffTDorranCounter::applyScaleAndAngle() {
  if (QelObjSeq* s = mSprite.get()) {
    // The matrix is rebuilt from the scale and the absolute angle on each call, so the rotation
    // does not add up from frame to frame.
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setScaling(mScale);
    m.rotateZ(mAngle * kPi / 180.0f);
  }
}

void cEffTDorranCounter::setTarget(cWork* target) {
  mTarget = target;
  // Clearing the target starts nothing; a steering coroutine already running sees the null target
  // and ends itself.
  if (target == nullptr) return;
  // The earlier steering is stopped first, so two never move the mark at once, and the new one
  // begins its approach from time zero.
  stopCoroutines(kTargetPriority);
  startCoroutine(&cEffTDorranCounter::coTarget, nullptr, kTargetPriority, true);
}

bool cEffTDorranCounter::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound; float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kSound, kSoundGroup);
  L.sound->play();
  for (;;) {
    L.timer += getDeltaTime();
    if (L.timer > kOpenTime) break;
    // The height grows by a quarter per time unit, so a time of 2 gives 0.5 and 4 gives full
    // height.
    mScale.y = L.timer * 0.25f;
    applyScaleAndAngle();
    QEL_CO_YIELD();
  }
  // The loop leaves before drawing its last step, so the full height is set exactly here.
  mScale.y = 1.0f;
  applyScaleAndAngle();
  L.timer = 0.0f;
  for (;;) {
    // While coTarget has a target it raises mHold on each pass, which restarts the timer. Once it
    // stops, the mark lasts for kHoldTime and then closes.
    if (mHold) {
      mHold = false;
      L.timer = 0.0f;
    }
    L.timer += getDeltaTime();
    if (L.timer > kHoldTime) break;
    applyScaleAndAngle();
    QEL_CO_YIELD();
  }
  // Raised before closing starts, so coTarget stops steering and the mark shrinks in place.
  mEnding = true;
  L.timer = 0.0f;
  for (;;) {
    L.timer += getDeltaTime();
    if (L.timer > kOpenTime) break;
    mScale.y = 1.0f - L.timer * 0.25f;
    applyScaleAndAngle();
    QEL_CO_YIELD();
  }
  L.sound->stop(30.0f);
  requestRemove();
  QEL_CO_END();
}

bool cEffTDorranCounter::coTarget(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      cWork* owner = mOwner.get();
      cWork* target = mTarget.get();
      if (mEnding || owner == nullptr || target == nullptr) QEL_CO_RETURN();
      mHold = true;
      L.elapsed += getDeltaTime();
      if (L.elapsed > kHomingTime) break;
      QelVec3 from, to;
      owner->getCenterPos(from);
      target->getCenterPos(to);
      // Turning takes the shorter way round: from 350 to 10 the difference is -340, which becomes
      // 20.
      float delta = aimDegrees(from, to) - mAngle;
      while (delta > 180.0f) delta -= 360.0f;
      while (delta <= -180.0f) delta += 360.0f;
      // The fraction applies to the gap still left, not to the original one, so the mark speeds up
      // toward the target: at t = 0.5 it covers half of what remains, and near 1 almost all of it.
      const float t = L.elapsed / kHomingTime;
      mAngle = wrap360(mAngle + t * delta);
      const QelVec3 p = mObjController.mPosition;
      setControllerPosition(p + (target->mObjController.mPosition - p) * t);
    }
    QEL_CO_YIELD();
  }
  // After the approach, the mark sits exactly on the target and takes the owner's heading
  // directly, until the target or owner is lost or closing begins.
  for (;;) {
    {
      cWork* owner = mOwner.get();
      cWork* target = mTarget.get();
      if (mEnding || owner == nullptr || target == nullptr) break;
      mHold = true;
      QelVec3 from, to;
      owner->getCenterPos(from);
      target->getCenterPos(to);
      mAngle = aimDegrees(from, to);
      setControllerPosition(target->mObjController.mPosition);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Counter-point shell ----

cEffTDorranAddCP::cEffTDorranAddCP(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffTDorranAddCP::~cEffTDorranAddCP() {
  mSource.reset();
  mPlayer.reset();
}

cEffTDorranAddCP* cEffTDorranAddCP::create(cWork* source, cWork* player, float amount, const QelVec3& position,
                                           float heading) {
  cEffTDorranAddCP* shell = new cEffTDorranAddCP;
  placeIn(*shell, position);
  shell->mSource = source;
  shell->mPlayer = player;
  shell->mAmount = amount;
  shell->mHeading = heading;
  shell->mSprite.load("Pl01_Shell_T.osb", shell, 23);
  shell->mSprite.play(hashName("Lv5_Life"));
  SoundSPtr sound;
  shell->playSound(sound, kSound, kSoundGroup, 0.0f, kSoundPriority);
  return shell;
}

cWork* cEffTDorranAddCP::livePlayer() const {
  // A player that is being removed counts as gone, as a freed one does.
  cWork* player = mPlayer.get();
  return player != nullptr && !player->isKill() ? player : nullptr;
}

void cEffTDorranAddCP::giveCounterPoints() {
  // The player is looked up again at payment, so a player who has gone, or is not a top-view pilot
  // with counter points, receives nothing.
  if (cTHumanCounterPoints* pilot = topHumanOf(livePlayer())) pilot->giveCounterPoints(mAmount);
}

bool cEffTDorranAddCP::coMain(QEL_CO_PARAMS) {
  // The large starting value keeps the first pass from counting as an arrival before a distance
  // has been measured.
  QEL_CO_LOCALS(float remaining = 2000.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEffTDorranAddCP::coTarget, nullptr, kMainPriority, true);
  for (;;) {
    {
      cWork* player = livePlayer();
      // The distance tested is the one from the previous pass. A lost source ends the flight too,
      // and the points are still paid below if the player lives.
      if (mSource.get() == nullptr || player == nullptr || !(L.remaining > kArrival)) break;
      QelVec3 centre;
      player->getCenterPos(centre);
      const float dx = centre.x - mObjController.mPosition.x, dy = centre.y - mObjController.mPosition.y;
      L.remaining = std::sqrt(dx * dx + dy * dy);
      const float a = mHeading * kPi / 180.0f;
      // Speed is constant and only the direction changes: the velocity is set anew each pass from
      // mHeading, which coTarget turns.
      setTweenVelocity(QelObjController::kPosX, kSpeed * std::cos(a), QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, kSpeed * std::sin(a), QelObjController::kForever);
    }
    QEL_CO_YIELD();
  }
  giveCounterPoints();
  requestRemove();
  QEL_CO_END();
}

bool cEffTDorranAddCP::coTarget(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 60.0f; float turn = 5.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      cWork* player = livePlayer();
      if (player == nullptr) break;
      const float dt = getDeltaTime();
      // The turn limit stays at 5 degrees per pass for the first 60 time units, then widens by 0.1
      // per unit up to 90. The widening keeps a shell from circling the player endlessly on a
      // fixed turning radius.
      if (L.wait >= 0.0f) L.wait -= dt;
      else L.turn = std::min(90.0f, L.turn + dt * 0.1f);
      mTurnRate = L.turn;
      QelVec3 centre;
      player->getCenterPos(centre);
      float delta = aimDegrees(mObjController.mPosition, centre) - mHeading;
      while (delta > 180.0f) delta -= 360.0f;
      while (delta < -180.0f) delta += 360.0f;
      // With a heading of 350 and the player at 20, the difference of -330 becomes 30 and is cut
      // to 5, so the new heading is 355.
      if (delta > L.turn) delta = L.turn;
      if (delta < -L.turn) delta = -L.turn;
      mHeading = wrap360(mHeading + delta);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- One-shot host ----

cEffSimpleControl::cEffSimpleControl(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cEffSimpleControl::~cEffSimpleControl() { mOwner.reset(); }

cEffSimpleControl* cEffSimpleControl::create(cWork* owner) {
  cEffSimpleControl* host = new cEffSimpleControl;
  // The host sits at the origin, and each one-shot carries its own position in its matrix.
  placeIn(*host, QelVec3());
  host->mOwner = owner;
  return host;
}

void cEffSimpleControl::playOneShot(const cOneShotInfo& info) {
  QelTSharedPointer<QelCoArgscoOneShot> args(new QelCoArgscoOneShot(info));
  // Each call starts another coroutine with its own sequence, so several one-shots can play on one
  // host at the same time.
  startCoroutine(&cEffSimpleControl::coOneShot, args.get(), kMainPriority, true);
}

// The host stays alive between one-shots and is removed only after mEnding is set.
bool cEffSimpleControl::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mEnding) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

bool cEffSimpleControl::coOneShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoOneShot);
  L.seq.load(A.file.c_str(), this, A.info.mDrawLayer);
  L.seq.play(A.info.mTrack);
  if (QelObjSeq* s = L.seq.get()) {
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setScaling(A.info.mScale);
    m.translate(A.info.mPosition);
    // Only a Y-sorted one-shot is registered for sorting with its key; the others keep the draw
    // layer given at load.
    if (A.info.mYSorted) addDispSortObjSeqLayer(this, s, A.info.mSortKey, 18);
  }
  for (;;) {
    {
      const QelObjSeq::QelPlayer* p = L.seq.get() ? L.seq.get()->player() : nullptr;
      // A sequence that failed to load, or has no player, ends at once instead of waiting forever.
      // A track ends when its time reaches its length, so a length of 0 ends on the first test.
      if (p == nullptr || !(p->mLength > p->mTime)) break;
    }
    QEL_CO_YIELD();
  }
  L.seq.end();
  QEL_CO_END();
}
