// The four attacks of mid-boss D02: the teleport whip, the sperion halo,
// the vector reflector and the remote ray, with the helpers only they use.
#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cWorkFunctions.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkD02Shots.h"

namespace {

// A zero-length v would divide by zero, so the fallback comes back instead, exactly as given and
// not normalised.
QelVec3 normalOr(const QelVec3& v, const QelVec3& fallback) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? v * (1.0f / l) : fallback;
}

// The shortest signed difference b - a, in (-180, 180].
float signedDiff(float a, float b) {
  // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the raw 340 becomes -20.
  float d = wrap360(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

constexpr float kRaySourceHeight = 384.0f;

// One step of the ray sweep: g is the share of the sweep's length covered so far, f the share of
// the half width at which the step's two rays aim, one on either side. The table is read in index
// order and g never falls, so the bombardment advances.
struct RayPair {
  float f, g;
};
constexpr RayPair kRayPairs[18] = {{0.5f, 1 / 24.0f},  {0.25f, 2 / 24.0f},  {0.75f, 2 / 24.0f},
                                   {0.5f, 5 / 24.0f},  {0.25f, 6 / 24.0f},  {0.75f, 6 / 24.0f},
                                   {0.5f, 9 / 24.0f},  {0.25f, 10 / 24.0f}, {0.75f, 10 / 24.0f},
                                   {0.5f, 13 / 24.0f}, {0.25f, 14 / 24.0f}, {0.75f, 14 / 24.0f},
                                   {0.5f, 17 / 24.0f}, {0.25f, 18 / 24.0f}, {0.75f, 18 / 24.0f},
                                   {0.5f, 21 / 24.0f}, {0.25f, 22 / 24.0f}, {0.75f, 22 / 24.0f}};

template <class T>
void killIfLive(QelTWeakPointer<T>& link) {
  if (T* w = link.get()) w->setKill(true);
  link = nullptr;
}

}  // namespace

// ---- teleport whip ----

QelVec3 cMBsWorkD02::teleportPoint(float& facing) {
  // Picks a spot 64 from the player on the side facing away from centre(), so the boss comes out
  // behind its target. With the player straight to the right of centre() the angle is 90, the axis
  // +x, and the facing looks back along -x.
  const QelVec3 player = playerPos();
  const QelVec3 b = player - QelVec3(0.0f, 8.0f, 0.0f);
  const QelVec3 v = normalOr(player - centre(), QelVec3(0.0f, 1.0f, 0.0f));
  const float a = vectorToAngle(v);
  QelVec3 axis(0.0f, 1.0f, 0.0f);
  if (a >= 45.0f && a <= 135.0f) axis = QelVec3(1.0f, 0.0f, 0.0f);
  else if (a >= 225.0f && a <= 315.0f) axis = QelVec3(-1.0f, 0.0f, 0.0f);
  else if (a > 135.0f && a < 225.0f) axis = QelVec3(0.0f, -1.0f, 0.0f);
  QelVec3 m = b + axis * 64.0f;
  // A true result is taken as the spot lying outside the arena. The choice then falls by coin toss
  // on one of the two perpendicular sides, and last on the opposite one, which is used untested.
  if (clampToArena(m, 0.0f)) {
    axis = rotateVectorByAngle(axis, 90.0f + 180.0f * static_cast<float>(getRandom() & 1u));
    m = b + axis * 64.0f;
    if (clampToArena(m, 0.0f)) {
      axis = rotateVectorByAngle(axis, 180.0f);
      m = b + axis * 64.0f;
    }
  }
  facing = vectorToAngle(axis * -1.0f);
  return m;
}

// Leaves a dummy body behind and strikes from beside the player. In the second bout a hit on the
// body during the omen makes the boss teleport again instead of striking, up to three times.
bool cMBsWorkD02::coActAtkTeleportWhip(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelTWeakPointer<cEshWorkMBsD02DummyBody> body;
                QelTWeakPointer<cEffWorkMBsD02WhipLight> light; QelTWeakPointer<cEshWorkMBsD02Whip> whip;
                int32_t extra = 0; bool otherHit = false; bool again = false; bool cut = false;);
  // The cancel entry makes the boss hittable again, shuts the counter window and removes the
  // helper objects. The locals can be absent, hence the test.
  if (coFrame->resume == -1) {
    mHitFlags |= kHitEnable;
    clearFlag(kCounterWindow33);
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get())) {
      killIfLive(l->body);
      killIfLive(l->light);
      killIfLive(l->whip);
    }
  }
  QEL_CO_BEGIN();
  L.otherHit = false;
  L.extra = flag(kSecondBout) ? 3 : 0;
  setFlag(kTrackPlayer);
  requestTrack(kSetTeleport);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mHitFlags &= ~kHitEnable;
  L.body = cEshWorkMBsD02DummyBody::create(this);
  L.timer = 70.0f;
  while (L.timer > 0.0f) {
    if (L.extra >= 1 && lives(L.body) && L.body->mHit) {
      if (L.body->mHitByOther) L.otherHit = true;
      break;
    }
    L.timer -= mParams->mFrameStep;
    QEL_CO_YIELD();
  }
  L.again = false;
  setFlag(kCounterWindow33);
  for (;;) {
    // The teleport.
    mVisible = 0;
    mHitFlags &= ~kHitEnable;
    {
      float facing = 0.0f;
      const QelVec3 m = teleportPoint(facing);
      setFlag(kSwerveToPlayer);
      startBossMove(facing, (L.again || L.otherHit) ? 1200.0f : 900.0f, m);
    }
    while (flag(kMoving)) QEL_CO_YIELD();
    // While extra teleports remain the boss stays unhittable through its omen; with none left it
    // can be hit as soon as it arrives.
    if (L.extra < 1) mHitFlags |= kHitEnable;
    mVisible = 1;
    requestTrack(kSetWhipOmen);
    if (L.otherHit) {
      L.timer = 2.0f;
    } else {
      mCounterTime = 20.0f;
      L.timer = 30.0f;
    }
    playOneShot(kOmenSound);
    L.cut = false;
    while (L.timer > 0.0f) {
      if (L.extra >= 1 && lives(L.body) && L.body->mHit) {
        if (L.body->mHitByOther) L.otherHit = true;
        L.cut = true;
        break;
      }
      L.timer -= mParams->mFrameStep;
      QEL_CO_YIELD();
    }
    // An omen that runs out undisturbed zeroes extra, so the decrement gives -1 and the strike
    // follows. Cut each time, extra goes 3, 2, 1, 0; at 0 the omen can no longer be cut, so the
    // fourth teleport leads to the strike.
    if (!L.cut) L.extra = 0;
    L.again = true;
    --L.extra;
    if (L.extra < 0) break;
  }
  mHitFlags |= kHitEnable;
  clearFlag(kCounterWindow33);
  requestTrack(kSetWhipAttack);
  playOneShot(kStrikeSound);
  // Applies the requested strike track at once, before effOrigin is read, instead of waiting for
  // the sequence coroutine's turn.
  mParams->mSeqCtrl.update(mParams->mFacing);
  {
    const QelVec3 o = effOrigin();
    const QelVec3 toPlayer = playerPos() - o;
    float w = vectorToAngle(normalOr(toPlayer, angleToVector(mParams->mFacing)));
    // The whip may aim at most 45 degrees off the facing: facing 90 with the player at 170 differs
    // by 80, is held to 45 and gives 135.
    w = wrap360(mParams->mFacing + std::clamp(signedDiff(mParams->mFacing, w), -45.0f, 45.0f));
    L.light = cEffWorkMBsD02WhipLight::create(o);
    L.whip = cEshWorkMBsD02Whip::create(o, w);
  }
  while (lives(L.whip)) QEL_CO_YIELD();
  killIfLive(L.light);
  requestTrack(kSetStay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  killIfLive(L.body);
  changeAction(kActMove);
  QEL_CO_END();
}

// ---- sperion halo ----

bool cMBsWorkD02::isHaloBack() {
  cWork* halo = lives(mParams->mShotLink) ? mParams->mShotLink.get() : nullptr;
  return halo != nullptr && (halo->mObjController.mPosition - centre()).length() <= 16.0f;
}

// Leaps ahead of a halo that has passed the player, so that the boss can flick it back. False
// means no move was started and the caller may try again next frame.
bool cMBsWorkD02::tryHaloIntercept(float haloAngle) {
  cEshWorkMBsD02SperionHalo* halo = cEshWorkMBsD02SperionHalo::dtiCast(mParams->mShotLink.get());
  if (halo == nullptr || halo->isKill()) return false;
  const QelVec3 h = halo->mObjController.mPosition;
  const QelVec3 u = playerPos() - h;
  if (u.length() == 0.0f) return false;
  // The angle between the halo's flight and the direction to the player, 0 to 180. Below 90 the
  // player is still ahead of the halo.
  float t = std::fabs(signedDiff(haloAngle, vectorToAngle(normalOr(u, {0, 1, 0}))));
  if (t < 90.0f) return false;
  const QelVec3 w = h - centre();
  // Distance to the halo, 16 of clearance, and the way the halo covers in 16 frames, which leaves
  // time beyond the 10-frame move. At distance 100 and speed 120 this is 100 + 16 + 32 = 148.
  const float k = w.length() + 16.0f + halo->mSpeed * 16.0f / 60.0f;
  const QelVec3 target = mObjController.mPosition + normalOr(w, QelVec3(0.0f, 1.0f, 0.0f)) * k;
  const float facing = vectorToAngle(normalOr(h - target, angleToVector(mParams->mFacing)));
  if (clampToArena(target, 0.0f)) return false;
  startBossMoveShort(facing, 10.0f, target);
  return true;
}

// Throws the halo, then returns it once or twice by leaping into its path. The waits for the halo
// also test the link, because a lost halo must end the attack instead of blocking it.
bool cMBsWorkD02::coActAtkSperionHalo(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; float pose = 0.0f; int32_t throws = 0; float angle = 0.0f;);
  if (coFrame->resume == -1) clearFlag(kCounterWindow35);
  QEL_CO_BEGIN();
  setFlag(kTrackPlayer);
  requestTrack(kSetWhipOmen);
  playOneShot(kOmenSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  requestTrack(kSetWhipAttack);
  playOneShot(kThrowSound);
  mParams->mSeqCtrl.update(mParams->mFacing);
  {
    const QelVec3 o = effOrigin();
    const QelVec3 toPlayer = playerPos() - o;
    L.angle = toPlayer.length() > 0.0f ? vectorToAngle(normalOr(toPlayer, {0, 1, 0})) : mParams->mFacing;
    mParams->mShotLink = cEshWorkMBsD02SperionHalo::create(this, o, L.angle);
  }
  setFlag(kCounterWindow35);
  L.throws = 1 + static_cast<int32_t>(getRandom() & 1u);
  L.pose = 0.0f;
  while (L.throws > 0 && lives(mParams->mShotLink)) {
    L.timer = 4.0f;
    while (L.timer > 0.0f && lives(mParams->mShotLink)) {
      L.timer -= mParams->mFrameStep;
      if (mParams->mSeqCtrl.mCurId == kSetWhipAttack && !mParams->mSeqCtrl.isBusy()) {
        L.pose -= mParams->mFrameStep;
        if (L.pose <= 0.0f) requestTrack(kSetStay);
      }
      QEL_CO_YIELD();
    }
    while (lives(mParams->mShotLink) && !tryHaloIntercept(L.angle)) {
      if (mParams->mSeqCtrl.mCurId == kSetWhipAttack && !mParams->mSeqCtrl.isBusy()) {
        L.pose -= mParams->mFrameStep;
        if (L.pose <= 0.0f) requestTrack(kSetStay);
      }
      QEL_CO_YIELD();
    }
    if (!lives(mParams->mShotLink)) break;
    while (flag(kMoving)) QEL_CO_YIELD();
    requestTrack(kSetFlickOmen);
    while (lives(mParams->mShotLink) && !isHaloBack()) QEL_CO_YIELD();
    if (!lives(mParams->mShotLink)) break;
    --L.throws;
    requestTrack(kSetFlick);
    playOneShot(kFlickSound);
    if (cEshWorkMBsD02SperionHalo* halo = cEshWorkMBsD02SperionHalo::dtiCast(mParams->mShotLink.get())) {
      const QelVec3 d = normalOr(playerPos() - halo->mObjController.mPosition, angleToVector(mParams->mFacing));
      halo->mDir = d;
      // Each return adds 40 up to the cap: 200 becomes 240, 260 becomes 280 and not 300.
      halo->mSpeed = std::min(halo->mSpeed + 40.0f, 280.0f);
      // tryHaloIntercept measures against this angle, so it has to follow the new direction or the
      // next leap would be judged by the old flight.
      L.angle = vectorToAngle(d);
    }
  }
  while (flag(kMoving)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  clearFlag(kCounterWindow35);
  changeAction(kActMove);
  QEL_CO_END();
}

// ---- vector reflector ----

bool cMBsWorkD02::coSubReflectorSound(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  // Starting at 0 makes the first pulse sound at once; the next ones follow 45 frames apart while
  // this attack is the current action.
  L.timer = 0.0f;
  while (mActionHash == hashName("mbs01_D02_co_actAtkVectorReflector")) {
    L.timer -= mParams->mFrameStep;
    if (L.timer <= 0.0f) {
      playOneShot(kPulseSound);
      L.timer = 45.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD02::coActAtkVectorReflector(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelTWeakPointer<cEshWorkMBsD02VectorReflector> reflector;);
  // On cancel the reflector is asked to end through mEndRequest, not killed, while sounds, flags
  // and the hit state are put back.
  if (coFrame->resume == -1) {
    stopCoroutines(kPulsePriority);
    mParams->mSoundCtrl.stop(0.0f);
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get())) {
      if (cEshWorkMBsD02VectorReflector* r = l->reflector.get()) r->mEndRequest = 1;
      l->reflector = nullptr;
    }
    clearFlag(kReleaseShells);
    clearFlag(kCounterWindow34);
    mHitFlags |= kHitEnable;
  }
  QEL_CO_BEGIN();
  requestTrack(kTrackShield);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(13.0f));
  mParams->mSoundCtrl.setup(this, kHumSound, kSoundGroup);
  mParams->mSoundCtrl.play();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(17.0f));
  clearFlag(kReleaseShells);
  L.reflector = cEshWorkMBsD02VectorReflector::create(this);
  mHitFlags &= ~kHitEnable;
  startCoroutine(&cMBsWorkD02::coSubReflectorSound, nullptr, kPulsePriority);
  L.timer = 210.0f;
  while (L.timer > 0.0f && lives(L.reflector)) {
    L.timer -= mParams->mFrameStep;
    QEL_CO_YIELD();
  }
  if (lives(L.reflector)) {
    // With something caught, the counter window opens after 8 frames of pose and kReleaseShells is
    // raised before the reflector is asked to end below.
    if (L.reflector->mCaught) {
      requestTrack(kTrackReflectorAttack);
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(8.0f));
      setFlag(kCounterWindow34);
      mCounterTime = 30.0f;
      requestTrack(kTrackShieldFlickFront);
      mParams->mSoundCtrl.stop(0.0f);
      setFlag(kReleaseShells);
    }
    stopCoroutines(kPulsePriority);
    mHitFlags |= kHitEnable;
    if (L.reflector) L.reflector->mEndRequest = 1;
    playOneShot(kReflectorEndSound);
    while (lives(L.reflector)) QEL_CO_YIELD();
  }
  // Needed when the reflector went away early and the block above was skipped; otherwise the boss
  // would stay unhittable.
  mHitFlags |= kHitEnable;
  requestTrack(kSetStay);
  mParams->mSoundCtrl.stop(0.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  clearFlag(kReleaseShells);
  clearFlag(kCounterWindow34);
  changeAction(kActMove);
  QEL_CO_END();
}

// ---- remote ray ----

bool cMBsWorkD02::coSubRemoteRayRay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f; int32_t pair = 0;);
  // The ray attack waits for kRaysDone, so a cancelled volley must raise it too or that wait would
  // not end.
  if (coFrame->resume == -1) setFlag(kRaysDone);
  QEL_CO_BEGIN();
  clearFlag(kRaysDone);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  L.elapsed = 0.0f;
  L.pair = 0;
  for (;;) {
    L.elapsed += mParams->mFrameStep;
    // Pairs fall due at 0, 2, 4 and so on up to 34 frames. The loop catches up after a long frame
    // step: an elapsed time that jumps to 5 spawns pairs 0, 1 and 2 together.
    while (L.pair < 18 && L.elapsed >= 2.0f * static_cast<float>(L.pair)) {
      const cLocalParams& p = params();
      // The exact float comparison holds because coActAtkRemoteRay sets the angle to a whole
      // multiple of 90.
      const bool vertical = p.mRayAngle == 0.0f || p.mRayAngle == 180.0f;
      const float along = vertical ? 336.0f : 384.0f, half = vertical ? 192.0f : 168.0f;
      const QelVec3 dir = angleToVector(p.mRayAngle);
      const QelVec3 perp = rotateVectorByAngle(dir, 90.0f);
      // Starts half the sweep's length behind the home position, which centres the sweep on it: at
      // angle 0 the first row, g 1/24, lies 168 - 14 = 154 below home and the last, 22/24, 140
      // above.
      const QelVec3 start = p.mHomePos - dir * (along / 2.0f);
      const RayPair& row = kRayPairs[L.pair];
      const QelVec3 point = start + dir * (row.g * along);
      for (float side : {1.0f, -1.0f}) {
        cEshWorkMBsD02RemoteRay::cCreateInfo info;
        info.master = this;
        // Both rays start near the middle and aim outward: with f 0.5 and half 192 the target is
        // 96 + 32 = 128 to the side and the source 2 + 8 = 10.
        info.target = point + perp * (side * (row.f * half + 32.0f));
        info.source = point + perp * (side * (4.0f * row.f + 8.0f)) + QelVec3(0.0f, kRaySourceHeight, 0.0f);
        info.delay = std::trunc(randFloat() * 3.0f + 0.5f);
        cEshWorkMBsD02RemoteRay::create(info);
      }
      ++L.pair;
    }
    if (L.pair >= 18) break;
    QEL_CO_YIELD();
  }
  setFlag(kRaysDone);
  QEL_CO_END();
}

bool cMBsWorkD02::coActAtkRemoteRay(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) clearFlag(kCounterWindow35);
  QEL_CO_BEGIN();
  clearFlag(kRaysDone);
  setFlag(kSwerveToPlayer);
  startBossMove(180.0f, 300.0f, mParams->mHomePos);
  while (flag(kMoving)) QEL_CO_YIELD();
  requestTrack(kSetStay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  requestTrack(kTrackRayPose);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  mParams->mRayAngle = static_cast<float>(getRandom() & 3u) * 90.0f;
  // Runs beside this coroutine with its own 20-frame lead, which the wait below matches so that
  // the sound comes as the rays begin.
  startCoroutine(&cMBsWorkD02::coSubRemoteRayRay, nullptr, kActionPriority);
  setFlag(kCounterWindow35);
  setFlag(kRayActive);
  cEffWorkMBsD02SorrimSilhouette::create(mParams->mHomePos, 1, mParams->mRayAngle);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  playOneShot(mParams->mRayAngle == 0.0f || mParams->mRayAngle == 180.0f ? kRayVerticalSound : kRayHorizontalSound);
  while (!flag(kRaysDone)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  requestTrack(kSetStay);
  clearFlag(kRayActive);
  clearFlag(kCounterWindow35);
  // The other three attacks go on to kActMove; this one goes to kActStay, since a move can itself
  // lead into the rays.
  changeAction(kActStay);
  QEL_CO_END();
}
