/*
 * Builds four short-lived effects whose package and track depend on the pilot set. The muzzle
 * flash hands its whole setup to cEffWork00, while the other three make their own sequence through
 * effectSeq in their constructors. Their behaviour then runs in coMain, one pass per yield: the
 * glow only waits, the escape accelerates upward, and the particle bursts out and then homes on
 * its owner. Vehicles and owners are held weakly, so each pass that needs one has to look it up
 * again.
 */
#include "game/effects/cEffSPL.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEffSPLMF, cEffWork00)
QEL_DEFINE_DTI(cEffSPLTerrunSP, cEffWork)
QEL_DEFINE_DTI(cEffSPLEscape, cEffWork)
QEL_DEFINE_DTI(cEffSPLTerrunParticle, cEffWork)

namespace {

constexpr uint32_t kThirdPilot = 2;
constexpr uint32_t kWorkDef = 11;
constexpr int32_t kGroup = 8;

constexpr const char* kFlashTracks[cEffSPLMF::kTrackCount] = {
    "KeyRifle_MuzzleFlash",         "G-Crusher_MuzzleFlash_Right",   "G-Crusher_MuzzleFlash_RightUp",
    "NormalShot_MuzzleFlash_Right", "NormalShot_MuzzleFlash_RightUp", "A-Cluster_MuzzleFlash_Right",
    "A-Cluster_MuzzleFlash_RightUp", "R-Buster_MuzzleFlash_Right",   "R-Buster_MuzzleFlash_RightUp",
};
constexpr const char* kSizeTracks[3] = {"SPCharge_Particle_S", "SPCharge_Particle_M", "SPCharge_Particle_L"};

// A sequence of the work's effect package on the layer, playing the track
// from its start.
QelObjSeq* effectSeq(cWork& work, uint32_t character, uint32_t track, QelString& name, int32_t layer) {
  QelObjSeq* seq = work.createObjSeq(splEffectPackage(character), nullptr, false);
  if (seq == nullptr) return nullptr;
  if (track != 0) seq->playTrack(track, name.c_str(), true);
  seq->setLayer(layer);
  seq->mParams.mVisible = 1;
  return seq;
}

}  // namespace

uint32_t splCurrentCharacter() {
  const cGameManager* gm = getGameManager();
  // Three consecutive kinds share one set: kinds 3 to 5 give 1, and kind 7 gives 7 / 3 = 2, the
  // set with its own packages.
  return gm != nullptr ? static_cast<uint32_t>(gm->playerKind()) / 3 : 0;
}

uint32_t splCharacterOf(const cWork* owner) {
  // Only a player's work-definition word is divided; an owner of another type, or none, falls back
  // to the current player's set.
  if (owner != nullptr && owner->getType() == kWorkKindPlayer) return owner->mWorkDef / 3;
  return splCurrentCharacter();
}

const char* splEffectPackage(uint32_t character) {
  return character == kThirdPilot ? "Pl_GiantPibbo_Effect.osb" : "Pl01_Effect.osb";
}

// ---- Muzzle flash ----

cEffSPLMF::cEffSPLMF(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork00(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(false);
}

// The range check comes before the table read, so a negative index or 9 gives 0 and never reaches
// past the nine names.
uint32_t cEffSPLMF::trackOf(int32_t index) {
  return index >= 0 && index < kTrackCount ? hashName(kFlashTracks[index]) : 0;
}

cEffSPLMF* cEffSPLMF::create(const QelVec3& position, int32_t facing, float angle, cWork* owner, int32_t index) {
  cEffSPLMF* flash = new cEffSPLMF;
  cCreateInfo info;
  info.mMaster = owner;
  info.mMasterCheck = true;
  info.mFile = splCharacterOf(owner) == kThirdPilot ? "Pl_GiantPibbo_Shell.osb" : "Pl01_Shell_S.osb";
  const uint32_t track = trackOf(index);
  // trackOf reports a bad index as 0, but the creation record marks "no track" with kNone, so the
  // value is translated here.
  info.mTrack = track != 0 ? track : kNone;
  info.mPosition = position;
  flash->setup(info);
  // The turn has to follow setup, because the matrix is rebuilt on the sequence that setup makes.
  // An angle of 0 needs no rebuild.
  if (angle != 0.0f && flash->seq() != nullptr) {
    flash->mMatControl->mAngle = angle;
    flash->mMatControl->updateMatrix(flash->seq());
  }
  // The constructor turned flip linking off, so setup ran without it. The horizontal scale is made
  // positive before the facing is set and linking turned on, which leaves mDirection as the one
  // source of mirroring.
  flash->mObjController.mScale.x = std::fabs(flash->mObjController.mScale.x);
  flash->mDirection = facing;
  flash->setLinkFlipScale(true);
  return flash;
}

// ---- Special-attack glow ----

cEffSPLTerrunSP::cEffSPLTerrunSP(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0), mTrackName("main") {
  setWorkDef(kWorkDef);
  setLinkFlipScale(false);
  mCharacter = splCurrentCharacter();
  // mTrackName must already hold its text here, as effectSeq passes it to playTrack; the
  // initializer list sees to that. A size outside 0 to 2 gives track 0.
  mSeq = effectSeq(*this, mCharacter, sizeTrack(a), mTrackName, cEffWork00::kDefaultLayer);
}

cEffSPLTerrunSP::~cEffSPLTerrunSP() { mSeq.reset(); }

uint32_t cEffSPLTerrunSP::sizeTrack(int32_t size) {
  return size >= 0 && size < 3 ? hashName(kSizeTracks[size]) : 0;
}

bool cEffSPLTerrunSP::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Escape ----

cEffSPLEscape::cEffSPLEscape() : cEffWork(0, 0, 0, 0, 0), mTrackName("main") {
  mCharacter = splCurrentCharacter();
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  mSeq = effectSeq(*this, mCharacter, hashName("G-Vantor"), mTrackName, 20);
  setDirection(kDirLeft);
}

cEffSPLEscape::~cEffSPLEscape() {
  mSeq.reset();
  mVehicle.reset();
}

// The position is copied once here and read again when coMain starts, so a vehicle that moves in
// between still launches its escape from the right place.
cEffSPLEscape* cEffSPLEscape::create(cWork* vehicle) {
  cEffSPLEscape* escape = new cEffSPLEscape;
  escape->mVehicle = vehicle;
  if (vehicle != nullptr) {
    const QelVec3& p = vehicle->mObjController.mPosition;
    escape->setPosition(p.x, p.y, p.z);
  }
  escape->attachToLayer(kGroup, nullptr);
  return escape;
}

bool cEffSPLEscape::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffSPLEscape::coMain(QEL_CO_PARAMS) {
  // Values that must last from one pass to the next live in L; plain locals are used only between
  // two yields.
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound; float elapsed = 0.0f; bool thruster = false;);
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kSound, kSoundGroup);
  {
    // Without its vehicle the escape starts where it was made.
    QelVec3 p = mObjController.mPosition;
    if (cWork::SPtr vehicle = mVehicle.lock()) p = vehicle->mObjController.mPosition;
    setPosition(p.x - 12.0f, p.y + 14.0f, p.z);
  }
  mSpeed = 0.0f;
  for (;;) {
    // With a frame time of 1, the first 59 passes add 0.1 each, giving a speed of about 5.9. On
    // pass 60 elapsed reaches 60, the step doubles to 0.2 and the thruster lights.
    L.elapsed += getDeltaTime();
    if (L.elapsed < 60.0f) {
      mSpeed += 0.1f;
    } else {
      mSpeed += 0.2f;
      // The flag lets the flame and its sound start once, although this branch runs on every later
      // pass.
      if (!L.thruster) {
        L.thruster = true;
        cEffWork00::cCreateInfo info;
        info.mMaster = this;
        info.mContext = static_cast<int32_t>(getContextWord());
        info.mFile = splEffectPackage(mCharacter);
        info.mTrack = hashName("Vernier");
        info.mDrawLayer = 20;
        info.mPosition = mObjController.mPosition;
        info.mFollowMaster = true;
        info.mLoop = true;
        cEffWork00* flame = new cEffWork00(0, 0, 0, 0, info.mContext);
        flame->setup(info);
        // The offset is set after setup and takes effect through updateMatrix, which needs the
        // flame's sequence.
        flame->mMatControl->mOffset = QelVec3(-4.0f, 0.0f, 0.0f);
        flame->mMatControl->updateMatrix(flame->seq());
        mThruster = flame;
        L.sound->play();
      }
    }
    // The request is cleared as it is served, so one request gives one fade.
    if (mSoundStopRequest) {
      mSoundStopRequest = false;
      L.sound->stop(kSoundFade);
    }
    {
      QelVec3 p = mObjController.mPosition;
      p.y += mSpeed;
      setControllerPosition(p);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Body particles ----

cEffSPLTerrunParticle::cEffSPLTerrunParticle(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context)
    : cEffWork(a, b, c, d, context), mTrackName("main") {
  mCharacter = splCurrentCharacter();
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  // Only the low byte of the first creation int counts as the size: 0x102 becomes 2, the large
  // track. Values 3 to 255 give track 0.
  mSeq = effectSeq(*this, mCharacter, cEffSPLTerrunSP::sizeTrack(a & 0xff), mTrackName, 23);
  setDirection(b & 1);
}

cEffSPLTerrunParticle::~cEffSPLTerrunParticle() {
  mSeq.reset();
  mOwner.reset();
}

void cEffSPLTerrunParticle::create(const QelVec3& position, cWork* owner, int32_t context, int32_t size,
                                   int32_t facing) {
  cEffSPLTerrunParticle* particle = new cEffSPLTerrunParticle(size & 0xff, facing & 1, 0, 0, context);
  particle->setPosition(position.x, position.y, position.z);
  particle->mOwner = owner;
  particle->attachToLayer(kGroup, nullptr);
}

bool cEffSPLTerrunParticle::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  {
    const float r1 = randFloat(), r2 = randFloat(), r3 = randFloat();
    // Draws of 0.5 give 4.5 sideways, 1.1 vertically and a time of 14. The sideways speed is
    // mirrored for a particle facing left; the vertical one is not.
    mBurstVx = 20.0f * r1 - 5.5f;
    if (isFacingLeft()) mBurstVx = -mBurstVx;
    mBurstVy = 10.0f * r2 - 3.9f;
    mBurstTime = 10.0f + 8.0f * r3;
    // The deceleration is the speed divided by the burst time, so sideways motion reaches zero
    // just as the burst ends: 4.5 - (4.5 / 14) * 14 = 0.
    setTweenVelocityAccel(QelObjController::kPosX, mBurstVx, -mBurstVx / mBurstTime, QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, mBurstVy, mBurstTime);
  }
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed > mBurstTime) break;
    QEL_CO_YIELD();
  }
  // The sideways tween was started with kForever, so it has to be stopped here; otherwise its
  // deceleration would go on and push against the homing below.
  mObjController.stopMoveTweens();
  mHomingSpeed = 0.0f;
  for (;;) {
    {
      QelSSceneContext* scenes = QelSSceneContext::getInstance();
      cWork::SPtr owner = mOwner.lock();
      // Without a scene context the particle counts as on screen, so only a lost owner or arrival
      // can end it.
      const float off = scenes != nullptr ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f;
      if (off > kOffScreenLimit || !owner) break;
      QelVec3 target;
      owner->getCenterPos(target);
      QelVec3 p = mObjController.mPosition;
      const float dx = target.x - p.x, dy = target.y - p.y;
      const float distance = std::sqrt(dx * dx + dy * dy);
      // This test also guards the divisions below against a distance of zero. As the speed is
      // capped at 12, the same as kArrival, a step is never longer than the distance left and
      // cannot overshoot the owner.
      if (distance <= kArrival) break;
      p.x += dx / distance * mHomingSpeed;
      p.y += dy / distance * mHomingSpeed;
      setControllerPosition(p);
      // The speed grows after the move, so the first homing pass stands still. At a frame time of
      // 1 it gains 0.2 a pass and reaches the cap after about 60.
      mHomingSpeed += getDeltaTime() * 0.2f;
      if (mHomingSpeed > kMaxHomingSpeed) mHomingSpeed = kMaxHomingSpeed;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
