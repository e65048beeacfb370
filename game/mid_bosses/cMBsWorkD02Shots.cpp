/*
 * Runs the attacks and effects of the D02 boss as small works that share one pattern: a
 * constructor sets up sequence, position and, for those that hit, a hit table, a coroutine drives
 * the work, and create attaches it to a layer. Works that depend on the boss hold a weak link to
 * it. The works also feed each other: a guard on the reflector becomes an orbiting shell, that
 * shell can replace itself with a flying one, and the remote ray ends its marker on landing. Times
 * count in frames, so a step divides a speed by 60. A track request takes effect at the
 * controller's next update, which is why the two calls stand together.
 */
#include "game/mid_bosses/cMBsWorkD02Shots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkD02.h"

QEL_DEFINE_DTI(cEshMBS_D02DamageHit_ModeDive, cEshBsWork06DamageHit)

namespace {
// A single row, so spawn sets the count to 1 itself; useTable would announce five rows and let the
// reader run past the end.
const HitAttackData kModeDiveAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 10.0f, 1, 0, 0}};
}  // namespace

cEshMBS_D02DamageHit_ModeDive::cEshMBS_D02DamageHit_ModeDive() : cEshBsWork06DamageHit(0, 0, 0, 0) {
  mStatusFlags |= kStatusNoSparkAsAttacker;
}

// The boss is used on every following line, hence the early return. The position given is only the
// centre offset, because the boss becomes the parent: with an offset of (0, 20) the hit is set to
// (0, 20) wherever the boss stands.
cEshMBS_D02DamageHit_ModeDive* cEshMBS_D02DamageHit_ModeDive::spawn(cWork* boss) {
  if (boss == nullptr) return nullptr;
  cEshMBS_D02DamageHit_ModeDive* hit = new cEshMBS_D02DamageHit_ModeDive;
  const QelVec3 centre = boss->getCenterOffset();
  hit->setPosition(centre.x, centre.y, centre.z);
  hit->mHitParams->mAttackData = kModeDiveAttack;
  hit->mHitParams->mAttackDataCount = 1;
  // The player's side: the entry strikes the boss.
  hit->mHitParams->mAttackGroup = 0;
  hit->mOwner = boss;
  hit->mRect[0] = hit->mRect[1] = 0;
  hit->setContextWord(boss->getContextWord());
  hit->mLayerIndex = boss->mLayerIndex;
  boss->addChild(hit);
  hit->QelObjParams::mParent = boss;
  return hit;
}

QEL_DEFINE_DTI(cEshWorkMBsD02Whip, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02DummyBody, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02SperionHalo, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02VectorReflector, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02VRShell, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02Maker, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsD02RemoteRay, cEshWork)
QEL_DEFINE_DTI(cEffWorkMBsD02SorrimSilhouette, cEffWork)
QEL_DEFINE_DTI(cEffWorkMBsD02WhipLight, cEffWork)
QEL_DEFINE_DTI(cEffWorkMBsD02MoveSmoke, cEffWork)
QEL_DEFINE_DTI(cEffWorkMBsD02RemoteRayLand, cEffWork)

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kShotLayer = 7, kEffectLayer = 8;
// Of the works here that pass 21, only the dummy body starts with the stay set, so it is the one
// that gets the Y sort.
constexpr int32_t kSortedWord = 21, kPlainWord = 23;
constexpr uint32_t kAttack33 = 33, kAttack40 = 40, kAttack47 = 47, kAttack48 = 48;

// Shared by the whip, the halo, the reflector, the orbiting shells and the remote ray's burst,
// with damage 1, 2, 1, 2 and 3 by index. Changing a row changes all of those attacks.
const HitAttackData kD02Table[5] = {{0, 0, 1.0f, 0, 0, 0},
                                    {0, 0, 2.0f, 0, 0, 0},
                                    {0, 0, 1.0f, 0, 0, 0},
                                    {0, 0, 2.0f, 1, 0, 0},
                                    {0, 0, 3.0f, 1, 0, 0}};
// A flying shell: only index 2 deals damage.
const HitAttackData kShotTable[5] = {{2, 0, 0.0f, 0, 0, 0},
                                     {2, 0, 0.0f, 0, 0, 0},
                                     {0, 0, 1.0f, 1, 0, 0},
                                     {2, 0, 0.0f, 0, 0, 0},
                                     {2, 0, 0.0f, 0, 0, 0}};
// The dummy body deals nothing and only senses.
const HitAttackData kDummyTable[5] = {{2, 0, 0.0f, 0, 0, 0},
                                      {2, 0, 0.0f, 0, 0, 0},
                                      {2, 0, 0.0f, 0, 0, 0},
                                      {2, 0, 0.0f, 0, 0, 0},
                                      {2, 0, 0.0f, 0, 0, 0}};
// Both kind lists hold exactly one entry, the count that useTable states for them.
const uint32_t kKindOrdinary[1] = {0};
const uint32_t kKindSensor[1] = {cHitParams::kSensor};

// Stores the pointers, not copies, so table and kinds must outlive the work; the constants above
// do. The table must have five rows and the kind list one entry, since the counts are fixed here.
void useTable(cHitWork& w, const HitAttackData* table, const uint32_t* kinds) {
  w.mHitParams->mAttackData = table;
  w.mHitParams->mAttackDataCount = 5;
  w.mHitParams->mDefenceKinds = kinds;
  w.mHitParams->mDefenceKindCount = 1;
}

// A vector of length zero has no direction and would divide by zero, so the fallback is returned
// for it. (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
QelVec3 normalOr(const QelVec3& v, const QelVec3& fallback) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? v * (1.0f / l) : fallback;
}

// Returns the same pointer so that create can build, attach and hand back in one expression. The
// constructor has finished by then, so position, sequence and coroutine are set before the work
// enters its layer.
template <class T>
T* attach(T* work, int32_t layer) {
  work->attachToLayer(layer, nullptr);
  return work;
}

// The shots' common start: the coroutine at 128, the terrain adjustment off.
template <class T>
void startShot(T* shot, bool (T::*co)(QEL_CO_PARAMS), const char* name) {
  // Earlier actions are stopped first so that two never move the same work at once. The hash comes
  // from the name argument alone, so a caller must pass the name that matches the coroutine.
  shot->stopCoroutines(cActWork::kActionPriority);
  shot->stopCoroutines(cEshWork::kSecondActionPriority);
  shot->mActionHash = hashName(name);
  shot->startCoroutine(co, nullptr, cActWork::kActionPriority);
  shot->stopCoroutines(cActWork::kAdjustPriority);
}

// Returns a copy, so a position taken before a move keeps its old value.
QelVec3 pos(const cWork* w) { return w->mObjController.mPosition; }

}  // namespace

// ---- whip ----

cEshWorkMBsD02Whip::cEshWorkMBsD02Whip(const QelVec3& origin, float angle) {
  setWorkDef(13);
  mSeqCtrl.setup(kPackage, this, kSortedWord, true, kTrackWhipIn);
  // The angle arrives in degrees and the controller takes radians: 90 becomes about 1.571. It is
  // set before the update, which builds the matrix from it.
  mSeqCtrl.mRotation = angle * kPi / 180.0f;
  mSeqCtrl.update(0.0f);
  useTable(*this, kD02Table, kKindOrdinary);
  mHitFlags |= kHitEnable;
  mVisible = 1;
  setControllerPosition(origin);
  startShot(this, &cEshWorkMBsD02Whip::co_updateEsh, "co_updateEsh");
  // Started after startShot, because that helper stops coroutines at several priorities. It runs
  // beside the action and keeps the sequence updated while the action waits.
  startCoroutine(&cEshWorkMBsD02Whip::co_updateSeq, nullptr, 385);
}

cEshWorkMBsD02Whip* cEshWorkMBsD02Whip::create(const QelVec3& origin, float angle) {
  return attach(new cEshWorkMBsD02Whip(origin, angle), kShotLayer);
}

bool cEshWorkMBsD02Whip::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mSeqCtrl.update(0.0f);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Plays the in track to its end, holds the loop for 30 frames, then plays the out track. The hit
// stays enabled through all three and goes off just before the kill. No boss link is tested, so
// the whip runs its course by itself.
bool cEshWorkMBsD02Whip::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mSeqCtrl.isBusy()) QEL_CO_YIELD();
  mSeqCtrl.request(kTrackWhipLoop);
  mSeqCtrl.update(0.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSeqCtrl.request(kTrackWhipOut);
  // Without this update the wait below would be asking about the loop track instead of the out
  // track.
  mSeqCtrl.update(0.0f);
  while (mSeqCtrl.isBusy()) QEL_CO_YIELD();
  mHitFlags &= ~kHitEnable;
  mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

// ---- dummy body ----

cEshWorkMBsD02DummyBody::cEshWorkMBsD02DummyBody(cMBsWorkD02* master) : mMaster(master) {
  useTable(*this, kDummyTable, kKindSensor);
  mHitFlags |= kHitEnable;
  // The body only reports contacts, so automatic HP handling is switched off for it.
  mHitFlags &= ~kAutoHp;
  mSeqCtrl.setup(kPackage, this, kSortedWord, true, kSetStay);
  // The stay sequence is hidden but still set up and scaled, to 2 times the width and 1.5 times
  // the height.
  mSeqCtrl.setVisible(false);
  mSeqCtrl.mScale = QelVec3(2.0f, 1.5f, 1.0f);
  mSeqCtrl.update(0.0f);
  mVisible = 1;
  // The same 6-pixel drop below the boss's position is applied again in each pass of the
  // coroutine; change both together.
  if (master != nullptr) setControllerPosition(pos(master) - QelVec3(0.0f, 6.0f, 0.0f));
  startShot(this, &cEshWorkMBsD02DummyBody::co_updateEsh, "co_updateEsh");
}

cEshWorkMBsD02DummyBody* cEshWorkMBsD02DummyBody::create(cMBsWorkD02* master) {
  return attach(new cEshWorkMBsD02DummyBody(master), kShotLayer);
}

// Follows the boss and ends when it is gone. The inner braces end the raw pointer's life before
// the yield, so each pass takes it anew from the weak link.
bool cEshWorkMBsD02DummyBody::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cMBsWorkD02* m = lives(mMaster) ? mMaster.get() : nullptr;
      if (m == nullptr) break;
      setControllerPosition(pos(m) - QelVec3(0.0f, 6.0f, 0.0f));
      // The flags last only until the next pass of this loop, so whoever wants them must read them
      // before then.
      mHit = mHitByOther = 0;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// A contact without an opponent row still counts as a hit, but cannot set mHitByOther because its
// attack type is unknown.
void cEshWorkMBsD02DummyBody::noteHit(const QelHitContact& contact) {
  mHit = 1;
  if (const HitAttackData* row = getContactOpponentRect(contact); row != nullptr && row->mAttackType != kAttack33)
    mHitByOther = 1;
}

void cEshWorkMBsD02DummyBody::onSensorHit(const QelHitContact& contact, uint8_t) { noteHit(contact); }

// Only a fresh contact is noted, and the result is always false; the hit result data is left
// untouched.
bool cEshWorkMBsD02DummyBody::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData&) {
  if (fresh) noteHit(contact);
  return false;
}

// ---- halo ----

cEshWorkMBsD02SperionHalo::cEshWorkMBsD02SperionHalo(cMBsWorkD02* master, const QelVec3& position, float angle)
    : mMaster(master), mDir(angleToVector(angle)) {
  setWorkDef(14);
  mSeqCtrl.setup(kPackage, this, kSortedWord, true, kTrackHalo);
  mSeqCtrl.mRotation = angle * kPi / 180.0f;
  mSeqCtrl.update(0.0f);
  useTable(*this, kD02Table, kKindOrdinary);
  mHitFlags |= kHitEnable;
  mVisible = 1;
  setControllerPosition(position);
  startShot(this, &cEshWorkMBsD02SperionHalo::co_updateEsh, "co_updateEsh");
}

cEshWorkMBsD02SperionHalo* cEshWorkMBsD02SperionHalo::create(cMBsWorkD02* master, const QelVec3& position,
                                                             float angle) {
  return attach(new cEshWorkMBsD02SperionHalo(master, position, angle), kShotLayer);
}

// Flies straight along the direction fixed at construction and ends with the boss or on leaving a
// rectangle around the boss's home position.
bool cEshWorkMBsD02SperionHalo::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cMBsWorkD02* m = lives(mMaster) ? mMaster.get() : nullptr;
      if (m == nullptr) break;
      const float s = getDeltaTime();
      // At the default speed of 200 a whole frame moves it 200 / 60, about 3.33 pixels. With no
      // time passed the position is not written at all.
      if (s > 0.0f) setControllerPosition(pos(this) + mDir * (mSpeed * s / 60.0f));
      const QelVec3& h = m->params().mHomePos;
      const QelVec3 p = pos(this);
      // The rectangle is 512 by 448 pixels, its middle 8 to the right of and 8 below home. With
      // home at x = 0, a halo at x = 264 flies on and one at 265 ends.
      if (p.x < h.x - 248.0f || p.x > h.x + 264.0f || p.y < h.y - 232.0f || p.y > h.y + 216.0f) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// A guarded halo is spent: it is killed on the spot.
bool cEshWorkMBsD02SperionHalo::onAttackGuarded(const QelHitContact&, uint8_t) {
  setKill(true);
  return false;
}

// ---- reflector ----

cEshWorkMBsD02VectorReflector::cEshWorkMBsD02VectorReflector(cMBsWorkD02* master) : mMaster(master) {
  setWorkDef(15);
  mSeqCtrl.setup(kPackage, this, kSortedWord, true, kTrackCircle);
  mSeqCtrl.update(0.0f);
  useTable(*this, kD02Table, kKindOrdinary);
  mHitFlags |= kHitEnable;
  mVisible = 1;
  // Placed at the boss's centre once; the coroutine does not move it afterwards.
  if (master != nullptr) setControllerPosition(master->centre());
  startShot(this, &cEshWorkMBsD02VectorReflector::co_updateEsh, "co_updateEsh");
}

cEshWorkMBsD02VectorReflector* cEshWorkMBsD02VectorReflector::create(cMBsWorkD02* master) {
  return attach(new cEshWorkMBsD02VectorReflector(master), kShotLayer);
}

// Stands until its end is requested or the boss is gone, then plays the closing track. Here the
// coroutine updates the sequence itself while it waits, as no second coroutine does so.
bool cEshWorkMBsD02VectorReflector::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (lives(mMaster) && !mEndRequest) QEL_CO_YIELD();
  mSeqCtrl.request(kTrackCircleEnd);
  mSeqCtrl.update(0.0f);
  while (mSeqCtrl.isBusy()) {
    QEL_CO_YIELD();
    mSeqCtrl.update(0.0f);
  }
  setKill(true);
  QEL_CO_END();
}

// The base answer is asked for first, so the base call happens even where its result is then
// overruled. Types 47 and 48 are refused, as is a row whose options are 0; anything left gets the
// base answer.
bool cEshWorkMBsD02VectorReflector::isGuardEffective(const QelHitContact& guard) {
  const bool base = cEshWork::isGuardEffective(guard);
  const HitAttackData* row = getContactOpponentRect(guard);
  if (row == nullptr) return base;
  // Must come before the options test: a type 40 row with options 0 would otherwise be refused.
  if (row->mAttackType == kAttack40) return base;
  if (row->mAttackType == kAttack47 || row->mAttackType == kAttack48) return false;
  return row->mOptions == 0 ? false : base;
}

void cEshWorkMBsD02VectorReflector::catchAt(const QelVec3& point) {
  cMBsWorkD02* m = mMaster.get();
  // The count only rises here, so the limit covers the reflector's whole life and not the shells
  // alive at one time. After 30 catches further guards make no shell.
  if (m == nullptr || mCaughtCount >= kMaxCatches) return;
  cEshWorkMBsD02VRShell::cCreateInfo info;
  info.master = m;
  info.reflector = this;
  info.kind = cEshWorkMBsD02VRShell::kOrbit;
  info.position = point;
  // Zero is only a start value; the orbit raises the speed in its first step.
  info.speed = 0.0f;
  if (cEshWorkMBsD02VRShell::create(info) != nullptr) {
    ++mCaughtCount;
    mCaught = 1;
  }
}

bool cEshWorkMBsD02VectorReflector::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  const bool r = cEshWork::onGuarded(contact, fresh);
  const HitAttackData* row = getContactOpponentRect(contact);
  // Rows of kind 2, the kind this file's tables give to zero-damage entries, are guarded without
  // making a shell.
  if (row != nullptr && row->mKind != 2) {
    QelVec3 at;
    getContactCenter(contact, at);
    catchAt(at);
  }
  return r;
}

// ---- reflector shell ----

cEshWorkMBsD02VRShell::cEshWorkMBsD02VRShell(const cCreateInfo& info)
    : mMaster(info.master), mReflector(info.reflector), mKind(info.kind), mSpeed(info.speed) {
  setWorkDef(16);
  setControllerPosition(info.position);
  mSeqCtrl.setup(kPackage, this, kSortedWord, true, kTrackReflection);
  mSeqCtrl.update(0.0f);
  // The table depends on the kind and is chosen once. That is why an orbiting shell is not
  // switched over on release but replaced by a new one.
  useTable(*this, mKind == kOrbit ? kD02Table : kShotTable, kKindOrdinary);
  mHitFlags |= kHitEnable;
  mVisible = 1;
  if (mKind == kOrbit)
    startShot(this, &cEshWorkMBsD02VRShell::co_updateEshStCircle, "co_updateEshStCircle");
  else
    startShot(this, &cEshWorkMBsD02VRShell::co_updateEshStShot, "co_updateEshStShot");
}

cEshWorkMBsD02VRShell* cEshWorkMBsD02VRShell::create(const cCreateInfo& info) {
  return attach(new cEshWorkMBsD02VRShell(info), kShotLayer);
}

// Circles a fixed centre while drifting out to the ring. It ends with the boss; when only the
// reflector goes, it either becomes a flying shell or vanishes.
bool cEshWorkMBsD02VRShell::co_updateEshStCircle(QEL_CO_PARAMS) {
  // The full length of a ring of radius 120, 2 x pi x 120. The angle is kept as a distance along
  // this ring, so a speed in pixels can be added to it directly.
  static constexpr float kCircumference = 753.98224f;
  QEL_CO_LOCALS(QelVec3 centre; float r0 = 0.0f; float arc = 0.0f; float t = 0.0f;);
  QEL_CO_BEGIN();
  // Read once and kept in the locals, as the reflector may be gone in a later pass.
  if (cWork* f = mReflector.get()) L.centre = pos(f);
  {
    const QelVec3 d = pos(this) - L.centre;
    const float len = d.length();
    // A shell caught beyond 120 pixels starts on the ring itself, so the radius never has to
    // shrink.
    L.r0 = std::min(len, kRing);
    // Turns the starting direction into arc length: 90 degrees is a quarter of the ring, about
    // 188.5. A shell exactly on the centre has no direction and starts at angle 0.
    L.arc = vectorToAngle(normalOr(d, QelVec3(0.0f, 1.0f, 0.0f))) * kCircumference / 360.0f;
  }
  for (;;) {
    if (!lives(mMaster)) break;
    // The boss was tested just above, so this is the case of a lost reflector with the boss alive.
    // The flying shell takes over this one's position and speed; without the boss's flag nothing
    // replaces it.
    if (!lives(mReflector)) {
      cMBsWorkD02* m = mMaster.get();
      if (m != nullptr && m->flag(cMBsWorkD02::kReleaseShells)) {
        cCreateInfo info;
        info.master = m;
        info.kind = kShot;
        info.position = pos(this);
        info.speed = mSpeed;
        create(info);
      }
      break;
    }
    {
      const float s = getDeltaTime();
      L.t = std::min(L.t + s, 120.0f);
      // Long frames are cut into steps of at most one frame so that the speed builds up as it
      // would at full rate. From rest, two frames give 450 and then 480, an advance of 7.5 + 8 =
      // 15.5 pixels; one double step would give 16.
      for (float rest = s; rest > 0.0f;) {
        const float f = std::min(rest, 1.0f);
        mSpeed = std::clamp(mSpeed + 90.0f * 300.0f / 60.0f * f, 180.0f, 480.0f);
        L.arc = std::fmod(L.arc + mSpeed * f / 60.0f, kCircumference);
        rest -= f;
      }
      // Eases the radius out over 120 frames, fast at first. From 40, after 60 frames, it is 40 +
      // 80 x 0.707, about 96.6; L.t stops at 120, so the radius then rests on the ring.
      const float r = L.r0 + (kRing - L.r0) * std::sin(kPi / 2.0f * L.t / 120.0f);
      mObjController.mPosition = L.centre + angleToVector(L.arc / kCircumference * 360.0f) * r;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// Aims at the player once, at the start, and flies straight from then on.
bool cEshWorkMBsD02VRShell::co_updateEshStShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 dir;);
  QEL_CO_BEGIN();
  {
    // Starts as the shell's own position, so if no player position is written the difference is
    // zero and the shell flies toward +y.
    QelVec3 player = pos(this);
    getTargetPlayerPos(player, true);
    L.dir = normalOr(player - pos(this), QelVec3(0.0f, 1.0f, 0.0f));
  }
  mFlightTime = 0.0f;
  mEntered = false;
  for (;;) {
    {
      cMBsWorkD02* m = lives(mMaster) ? mMaster.get() : nullptr;
      if (m == nullptr) break;
      const float s = getDeltaTime();
      setControllerPosition(pos(this) + L.dir * (mSpeed * s / 60.0f));
      mFlightTime += s;
      if (mFlightTime >= kLifeFrames) break;
      // A shell may be released outside the arena, so being outside ends it only after it has been
      // inside once. One that never gets in is ended by the life limit above.
      const bool outside = m->clampToArena(pos(this), 48.0f);
      if (!outside) mEntered = true;
      else if (mEntered) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// Applies to both kinds: an orbiting shell that is guarded is killed as well and leaves no flying
// one.
bool cEshWorkMBsD02VRShell::onAttackGuarded(const QelHitContact&, uint8_t) {
  setKill(true);
  return false;
}

// ---- marker and remote ray ----

cEshWorkMBsD02Maker::cEshWorkMBsD02Maker(cMBsWorkD02* master, const QelVec3& target) : mMaster(master) {
  mSeqCtrl.setup(kPackage, this, kPlainWord, false, kTrackMarker);
  mSeqCtrl.update(0.0f);
  setControllerPosition(target);
  mVisible = 1;
  startShot(this, &cEshWorkMBsD02Maker::co_updateEsh, "co_updateEsh");
}

// Asks the boss for the marker sound once, then stands until mEndRequest is set; the remote ray
// does that on landing.
bool cEshWorkMBsD02Maker::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cMBsWorkD02* m = mMaster.get()) m->playMarkerSound();
  while (!mEndRequest) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

cEshWorkMBsD02RemoteRay::cEshWorkMBsD02RemoteRay(const cCreateInfo& info)
    : mMaster(info.master), mSource(info.source), mTarget(info.target), mDelay(info.delay) {
  setWorkDef(17);
  mRayCtrl.setup(kPackage, this, kPlainWord, false, kTrackRay);
  mRayCtrl.update(0.0f);
  // The burst is prepared now but kept hidden, with the marker track as a placeholder until the
  // ray lands.
  mBurstCtrl.setup(kPackage, this, kPlainWord, info.master != nullptr, kTrackMarker);
  mBurstCtrl.setVisible(false);
  mBurstCtrl.update(0.0f);
  setControllerPosition(mSource);
  useTable(*this, kD02Table, kKindOrdinary);
  // The ray stays harmless and unseen through its delay; the hit is switched on only at the
  // landing.
  mHitFlags &= ~kHitEnable;
  mVisible = 0;
  // Made in the constructor, so the target is marked during the whole delay and the fall.
  cEshWorkMBsD02Maker* maker = new cEshWorkMBsD02Maker(info.master, mTarget);
  maker->attachToLayer(kShotLayer, nullptr);
  mMaker = maker;
  stopCoroutines(cActWork::kAdjustPriority);
  stopCoroutines(cActWork::kActionPriority);
  stopCoroutines(cEshWork::kSecondActionPriority);
  mActionHash = hashName("co_updateEff");
  startCoroutine(&cEshWorkMBsD02RemoteRay::co_updateEff, nullptr, cActWork::kActionPriority);
}

cEshWorkMBsD02RemoteRay* cEshWorkMBsD02RemoteRay::create(const cCreateInfo& info) {
  return attach(new cEshWorkMBsD02RemoteRay(info), kShotLayer);
}

// Waits, falls to the target along a bowed path, then bursts there. The hit is active only while
// the burst plays.
bool cEshWorkMBsD02RemoteRay::co_updateEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; float length = 0.0f; QelVec3 dir; QelVec3 perp;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mDelay + 10.0f));
  mVisible = 1;
  {
    const QelVec3 d = mTarget - mSource;
    L.length = d.length();
    L.dir = normalOr(d, QelVec3(0.0f, 1.0f, 0.0f));
    // One random bit picks the side to which the path bows: 90 or 270 degrees from the flight
    // direction.
    L.perp = rotateVectorByAngle(L.dir, 90.0f + 180.0f * static_cast<float>(getRandom() & 1u));
  }
  L.timer = kFallFrames;
  for (;;) {
    L.timer -= getDeltaTime();
    if (!(L.timer > 0.0f)) break;
    {
      const float p = 1.0f - L.timer / kFallFrames;
      // The sine is zero at both ends, so the path still meets source and target. Halfway it bows
      // out by an eighth of the length, 20 pixels for a 160-pixel fall.
      mObjController.mPosition =
          mSource + L.dir * (L.length * p) + L.perp * (std::sin(kPi * p) * L.length * 0.125f);
    }
    QEL_CO_YIELD();
  }
  // The loop leaves before writing the last step, so the exact target is set here; the burst must
  // stand on it.
  setControllerPosition(mTarget);
  mLanded = 1;
  if (cEshWorkMBsD02Maker* maker = mMaker.get()) maker->mEndRequest = 1;
  if (cMBsWorkD02* m = mMaster.get()) m->spawnRayLandMark();
  mBurstCtrl.request(kTrackExplosion);
  mBurstCtrl.setVisible(true);
  mBurstCtrl.update(0.0f);
  if (cScene* scene = ::getCurrentScene())
    if (cTaskCamera* camera = scene->getCamera()) camera->shakeY(8.0f, 30.0f);
  mHitFlags |= kHitEnable;
  L.timer = 60.0f;
  // Lasts at least 60 frames and longer if the burst does. A burst that ends earlier turns the hit
  // off at once, while the work stays until the timer runs out.
  while (L.timer > 0.0f || mBurstCtrl.isBusy()) {
    L.timer -= getDeltaTime();
    mBurstCtrl.update(0.0f);
    if (!mBurstCtrl.isBusy()) mHitFlags &= ~kHitEnable;
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

// ---- effects ----

cEffWorkMBsD02SorrimSilhouette::cEffWorkMBsD02SorrimSilhouette(const QelVec3& position, int32_t kind, float angle)
    : cEffWork(0, 0, 0, 0, 0), mAngle(angle), mKind(kind) {
  setControllerPosition(position);
  mSeqCtrl.setup(kPackage, this, 16, false, kTrackSilhouette);
  mSeqCtrl.mRotation = angle * kPi / 180.0f;
  mSeqCtrl.update(0.0f);
  mActionHash = hashName("co_updateEff");
  startCoroutine(&cEffWorkMBsD02SorrimSilhouette::co_updateEff, nullptr, kActionPriority);
}

cEffWorkMBsD02SorrimSilhouette* cEffWorkMBsD02SorrimSilhouette::create(const QelVec3& position, int32_t kind,
                                                                       float angle) {
  return attach(new cEffWorkMBsD02SorrimSilhouette(position, kind, angle), kEffectLayer);
}

// Sweeps across the screen through the given position in 60 frames, sounding once and shaking the
// camera as it passes.
bool cEffWorkMBsD02SorrimSilhouette::co_updateEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 4.0f;);
  QEL_CO_BEGIN();
  {
    const QelVec3 dir = angleToVector(mAngle);
    const QelVec3 travel(dir.x * 896.0f, dir.y * 848.0f, 0.0f);
    // Starts half the travel back, so the given position is reached midway. At angle 90 it runs
    // from 448 pixels left of it to 448 right, at about 14.9 pixels a frame.
    setControllerPosition(pos(this) - travel * 0.5f);
    setTweenVelocity(QelObjController::kPosX, travel.x / 60.0f, 60.0f);
    setTweenVelocity(QelObjController::kPosY, travel.y / 60.0f, 60.0f);
  }
  L.timer = 4.0f;
  for (;;) {
    // Both axes must be at rest: in a purely horizontal or vertical pass one of them has hardly
    // any speed from the start.
    if (getTweenVelocity(QelObjController::kPosX) == 0.0f && getTweenVelocity(QelObjController::kPosY) == 0.0f)
      break;
    // Plays the sound once after 4 frames; the timer then stays at or below zero and this block is
    // skipped.
    if (L.timer > 0.0f) {
      L.timer -= getDeltaTime();
      if (L.timer <= 0.0f) {
        SoundSPtr sound;
        playSound(sound, kPassSound, kSoundGroup, 0.0f, kSoundPriority);
      }
    }
    if (cScene* scene = ::getCurrentScene())
      if (cTaskCamera* camera = scene->getCamera()) {
        // Shake strength by distance from the camera: none from 256 pixels on, full from 96 down.
        // At 176 it is 0.5, which gives a shake of 5 for 15 frames.
        float e = (256.0f - (camera->mPosition - pos(this)).length()) / 160.0f;
        if (e >= 0.0f) {
          e = std::min(e, 1.0f);
          if (e > 0.0f) camera->shakeY(10.0f * e, 30.0f * e);
        }
      }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

cEffWorkMBsD02WhipLight::cEffWorkMBsD02WhipLight(const QelVec3& position) : cEffWork(0, 0, 0, 0, 0) {
  setControllerPosition(position);
  mSeqCtrl.setup(kPackage, this, kPlainWord, false, kTrackWhipLight);
  mSeqCtrl.update(0.0f);
  mActionHash = hashName("co_updateEff");
  startCoroutine(&cEffWorkMBsD02WhipLight::co_updateEff, nullptr, kActionPriority);
}

cEffWorkMBsD02WhipLight* cEffWorkMBsD02WhipLight::create(const QelVec3& position) {
  return attach(new cEffWorkMBsD02WhipLight(position), kEffectLayer);
}

// Never ends by itself; the light stays until something outside kills it.
bool cEffWorkMBsD02WhipLight::co_updateEff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

cEffWorkMBsD02MoveSmoke::cEffWorkMBsD02MoveSmoke(const QelVec3& position, float angle) : cEffWork(0, 0, 0, 0, 0) {
  mSeqCtrl.setup("Battle.osb", this, kSortedWord, false, kSetDashSmoke);
  // Facings on the -x side reuse the sequence mirrored. The test expects angles from 0 to 360: 270
  // is mirrored, but the same direction given as -90 is not.
  if (angle > 180.0f && angle < 360.0f) mSeqCtrl.mScale = QelVec3(-1.0f, 1.0f, 1.0f);
  mSeqCtrl.update(angle);
  setControllerPosition(position);
  mActionHash = hashName("co_updateEff");
  startCoroutine(&cEffWorkMBsD02MoveSmoke::co_updateEff, nullptr, kActionPriority);
}

cEffWorkMBsD02MoveSmoke* cEffWorkMBsD02MoveSmoke::create(const QelVec3& position, float angle) {
  return attach(new cEffWorkMBsD02MoveSmoke(position, angle), kEffectLayer);
}

bool cEffWorkMBsD02MoveSmoke::co_updateEff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mSeqCtrl.isBusy()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

cEffWorkMBsD02RemoteRayLand::cEffWorkMBsD02RemoteRayLand(const cCreateInfo& info)
    : cEffWork(0, 0, 0, 0, 0), mMaster(info.master) {
  mSeqCtrl.setup(kMarkPackage, this, 6, false, info.track);
  // A flipped mark is turned by half a circle, not mirrored.
  if (info.flip) mSeqCtrl.mRotation = kPi;
  mSeqCtrl.update(0.0f);
  setControllerPosition(info.position);
  stopCoroutines(kAdjustPriority);
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = hashName("co_updateEff");
  startCoroutine(&cEffWorkMBsD02RemoteRayLand::co_updateEff, nullptr, kActionPriority);
}

cEffWorkMBsD02RemoteRayLand* cEffWorkMBsD02RemoteRayLand::create(const cCreateInfo& info) {
  return attach(new cEffWorkMBsD02RemoteRayLand(info), kEffectLayer);
}

// The mark does nothing but wait, and goes when the boss does.
bool cEffWorkMBsD02RemoteRayLand::co_updateEff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (lives(mMaster)) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
