/*
 * Turns the motion of a driven or parked vehicle into poses and tracks for its wheels and
 * mudguards, and starts and winds down the effects that go with that motion. After setup, update
 * runs once a frame: it reads the owner into a state record, chooses poses and tracks from it,
 * lets the spin rework the poses, and writes the result to the sequences. The effect steps then
 * compare the same record with what is already playing, so most of the memory between frames is
 * the sequences' own current tracks.
 */
#include "game/effects/cMATireControl.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/effects/cEffPlayer.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffWorkMA.h"
#include "game/flow/cGameFunctions.h"
#include "game/players/cPlSMATerrun.h"

QEL_DEFINE_DTI(cMATireControl, QelObject)

namespace {

constexpr float kPi = 3.14159265358979f;
// Half the distance between the front wheels by suspension level: level 0 puts them at +8 and -8.
constexpr float kSpreads[3] = {8.0f, 7.0f, 5.0f};
constexpr float kLiftGround = 4.0f, kLiftAir = 2.0f;
constexpr float kWallY = -4.0f;
constexpr float kSpinTilt = 45.0f;
constexpr const char* kOmelleEffects = "Pl_Omelle_Effect.osb";

uint32_t h(const char* name) { return hashName(name); }

// True once the sequence's track has run to its length.
bool playedOut(const cObjSeq& seq) {
  const QelObjSeq::QelPlayer* p = seq.get() ? seq.get()->player() : nullptr;
  return QelObjSeq::QelPlayer::isEnded(p);
}

// Zero stands for no sequence; callers treat it as no track to keep.
uint32_t trackOf(const cObjSeq& seq) { return seq.get() ? seq.get()->trackHash() : 0; }

// Meant to be called every frame: the first call switches to the end track, later ones wait for it
// to run out and then end the sequence.
void dropWhenPlayedOut(cObjSeq& seq, uint32_t endTrack) {
  if (!seq.get()) return;
  if (trackOf(seq) == endTrack) {
    if (playedOut(seq)) seq.end();
  } else {
    seq.play(endTrack);
  }
}

// The track a front wheel takes for each choice, from the track it shows.
uint32_t idleChoice(const cObjSeq& wheel) {
  // A wheel leaves a motion through that motion's end track and only then rolls: Dive, Dive_End,
  // Rolling. Returning the current track means no change, as update plays a track only when it
  // differs.
  const uint32_t t = trackOf(wheel);
  if (t == h("Dive_End") || t == h("Hovering_End") || t == h("Spiral_End")) return playedOut(wheel) ? h("Rolling") : t;
  if (t == h("Dive_Start") || t == h("Dive")) return h("Dive_End");
  if (t == h("Hovering_Start") || t == h("Hovering")) return h("Hovering_End");
  if (t == h("Spiral_Start") || t == h("Spiral") || t == h("Spiral_Naname")) return h("Spiral_End");
  return t == 0 ? h("Rolling") : t;
}
// Gives the start track first and `then` once it has run out, so Rolling leads to Dive_Start and
// on to Dive. A wheel already on `then` stays there.
uint32_t startedChoice(const cObjSeq& wheel, const char* start, uint32_t then) {
  const uint32_t t = trackOf(wheel);
  if (t == h(start)) return playedOut(wheel) ? then : t;
  if (t == then) return t;
  return h(start);
}
// The two loops swap directly when the input changes; the start track is not repeated.
uint32_t spinChoice(const cObjSeq& wheel, uint8_t input) {
  const uint32_t loop = input != 0 ? h("Spiral_Naname") : h("Spiral");
  const uint32_t t = trackOf(wheel);
  if (t == h("Spiral_Start")) return playedOut(wheel) ? loop : t;
  if (t == h("Spiral") || t == h("Spiral_Naname")) return loop;
  return h("Spiral_Start");
}

// The body sequence of a driven vehicle, for the vehicles whose wheels share
// its palette.
QelObjSeq* bodyOf(cWork* vehicle) {
  if (cPlSMATank* tank = cPlSMATank::tankCast(vehicle)) return tank->body();
  if (cOmelleRead* second = omelleOf(vehicle)) return second->omelleBody();
  return nullptr;
}

}  // namespace

// A type of 3 gives 0. The report flag is shared by all callers, so later bad values are replaced
// silently.
int32_t cMATireControl::checkedType(int32_t type) {
  if (type >= 0 && type <= 2) return type;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Vehicle type %d (valid 0 to 2): the main tank's is used\n", type);
  }
  return 0;
}

cMATireControl::cMATireControl() : mSound(new cWorkSoundControl) {}

cMATireControl::~cMATireControl() {
  mSound = nullptr;
  for (cObjSeq& s : mWheels) s.end();
}

void cMATireControl::setup(cWork* owner, int32_t type, int32_t layer) {
  mType = checkedType(type);
  mLayer = layer;
  const char* package = mType == 0 ? "Pl_G-Vantor_02.osb" : getVehicleOsbName(mType);
  for (cObjSeq& wheel : mWheels) wheel.load(package, owner, layer);
  mPaletteGroup = h(mType == 1 ? "Pl_Omelle_01.osp" : "Pl_G-Vantor_02.osp");
  // The hidden palette sequence takes the first wheel's texture set, so the wheels must be loaded
  // before it.
  if (mType == 0) {
    mPalette.load(package, owner, layer);
    if (QelObjSeq* p = mPalette.get()) {
      p->mParams.mVisible = 0;
      if (QelObjSeq* w0 = mWheels[0].get()) p->setPaletteResource(w0->textureSet());
      p->playPaletteAnime(mPaletteGroup, h("Wait"));
    }
    // Matches a tank state of 0, so updatePalette leaves the Wait animation running until the tank
    // reports another state.
    mPaletteState = 0;
  } else if (QelObjSeq* body = bodyOf(owner)) {
    for (cObjSeq& wheel : mWheels)
      if (wheel.get()) wheel.get()->setPaletteResource(body->textureSet());
  }
  mWheels[kFrontA].play(h("Rolling"));
  mWheels[kFrontB].play(h("Rolling"));
  // The mudguard tracks are started only here; chooseTracks merely hands back whatever they are
  // playing.
  mWheels[kMudguard].play(h("Mudguard"));
  mWheels[kMudguardRear].play(h(mType == 2 ? "Mudguard_Rear" : "Mudguard"));
  mSound->setup(owner, kDiveSound, cWork::kSoundGroup);
}

namespace {
// The second pilot's vehicle in a boost state, not sinking.
bool boosting(cPlSMABase* v) {
  // A sinking vehicle does not count as boosting even in these move states, so readState goes on
  // to test for the spin.
  cOmelleRead* o = omelleOf(v);
  if (o == nullptr) return false;
  const int32_t state = o->omelleMoveState();
  return (state == 4 || state == 5) && v->mObjController.mMoveDelta.y >= 0.0f;
}
}  // namespace

bool cMATireControl::readState(cWork* owner, cState& s) const {
  if (cPlSMABase* v = cPlSMABase::dtiCast(owner)) {
    s.motion = kIdle;
    // With no hit points left the motion stays idle, which makes every running motion effect wind
    // down.
    if (!v->isHpEmpty()) {
      // The order is the priority when several states hold at once: a vehicle that clings to a
      // wall and hovers counts as on the wall.
      if (v->hasState(cPlSMABase::kStateWallCling)) s.motion = kWall;
      else if (v->hasState(cPlSMABase::kStateSwim)) s.motion = kDive;
      else if (v->hasState(cPlSMABase::kStateHover)) s.motion = kHover;
      else if (boosting(v)) s.motion = kBoost;
      else if (v->hasState(cPlSMABase::kStateSpiral)) s.motion = kSpin;
    }
    s.facing = v->mDirection;
    QelObjSeq* body = bodyOf(v);
    s.layer = body != nullptr ? body->layer() : mLayer;
    s.suspension = v->mAimLevel;
    s.wheelDistance = v->mTreadPhase;
    s.visible = v->mVisible != 0;
    // These motions do not roll, so the distance is zeroed; the wall case below forces level 0 and
    // with it the widest spread.
    if (s.motion == kDive || s.motion == kHover || s.motion == kBoost) s.wheelDistance = 0.0f;
    if (s.motion == kWall) s.suspension = 0;
    if (s.motion == kSpin && mType != 1) {
      // Only a full tilt counts: 0.6 gives 0, 1 gives 1 and -1 gives 255. Type 1 keeps 0 and so
      // spins upright.
      const float tilt = v->getSpinValue();
      s.spinInput = tilt <= -1.0f ? 255 : tilt >= 1.0f ? 1 : 0;
    }
    // Only a rising vehicle counts as airborne; while it falls the wheels keep the ground lift of
    // 4.
    s.airborne = s.motion == kIdle && !v->isGrounded() && v->mObjController.mMoveDelta.y > 0.0f;
    // Levels above 2 fall back to the first spread instead of reading past the table.
    s.spread = kSpreads[s.suspension <= 2 ? s.suspension : 0];
    s.lift = s.airborne ? kLiftAir : kLiftGround;
    return true;
  }
  if (cEffWorkMA* parked = cEffWorkMA::dtiCast(owner)) {
    // Fields not set here keep their defaults, so spin input and suspension are 0 and the vehicle
    // is not airborne.
    s.motion = kIdle;
    s.facing = parked->mDirection;
    QelObjSeq* body = parked->mBodySeq.get();
    s.layer = body != nullptr ? body->layer() : mLayer;
    s.wheelDistance = parked->mWheelDistance;
    s.spread = kSpreads[0];
    s.lift = kLiftGround;
    s.visible = parked->mVisible != 0;
    return true;
  }
  return false;
}

void cMATireControl::chooseTracks(const cState& s, cPose poses[kWheelCount]) {
  uint32_t front[2];
  for (int i = 0; i < 2; ++i) {
    const cObjSeq& w = mWheels[i];
    switch (s.motion) {
      case kDive: {
        // Only one front wheel plays the dive, picked by the facing; the other follows the idle
        // rules.
        const int diving = s.facing == 1 ? 0 : 1;
        front[i] = i == diving ? startedChoice(w, "Dive_Start", h("Dive")) : idleChoice(w);
        break;
      }
      case kHover:
      case kBoost: front[i] = startedChoice(w, "Hovering_Start", h("Hovering")); break;
      case kSpin: front[i] = spinChoice(w, s.spinInput); break;
      default: front[i] = idleChoice(w); break;
    }
  }
  for (int i = 0; i < kWheelCount; ++i) {
    cPose& p = poses[i];
    p.x = (i == kFrontA || i == kMudguard) ? s.spread : -s.spread;
    p.y = s.lift;
    p.layer = s.layer;
    p.track = i < 2 ? front[i] : trackOf(mWheels[i]);
  }
  // Level 0 gives a spread of 8 and a lift of 4. Facing 1, front wheel A moves from (8, 4) to (-8,
  // -4), directly below wheel B at (-8, 4), so the pair stands upright against the wall.
  if (s.motion == kWall) {
    const int wheel = s.facing == 1 ? kFrontA : kFrontB;
    for (int i : {wheel, static_cast<int>(kMudguard)}) {
      poses[i].x = -poses[i].x;
      poses[i].y = kWallY;
    }
  }
}

void cMATireControl::updateSpin(const cState& s, float dt, cPose poses[kWheelCount], QelVec3 scales[2],
                                float angles[2]) {
  // Clearing the spin here makes the next one start from rest; poses and scales pass through
  // untouched.
  if (s.motion != kSpin) {
    mSpinTarget = mSpinAngle = mSpinSpeed = 0.0f;
    return;
  }
  // Replaces the facing mirror that update put into the scales; in a spin the facing sets the
  // turning direction instead.
  scales[0] = scales[1] = QelVec3(1.0f, 1.0f, 1.0f);
  mSpinTarget = wrap360(s.spinInput == 1 ? kSpinTilt : s.spinInput == 255 ? -kSpinTilt : 0.0f);
  const float sign = s.facing == 1 ? -1.0f : 1.0f;
  // At a dt of 1 and a facing other than 1, the speed grows 1, 2, 3 and the angle 1, 3, 6, until
  // the speed reaches its limit of 20.
  mSpinSpeed += sign * dt;
  if (mSpinSpeed > kMaxSpinSpeed) mSpinSpeed = kMaxSpinSpeed;
  if (mSpinSpeed < -kMaxSpinSpeed) mSpinSpeed = -kMaxSpinSpeed;
  mSpinAngle = wrap360(mSpinAngle + dt * mSpinSpeed);
  // The front wheels take turns at being drawn two layers higher, one for each half of the orbit.
  poses[mSpinAngle <= 180.0f ? kFrontA : kFrontB].layer = s.layer + 2;
  // At 60 degrees a spread of 8 shrinks to 4, at 90 both wheels meet in the middle, and beyond
  // that they have changed sides.
  const float c = std::cos(mSpinAngle * kPi / 180.0f);
  for (int i = 0; i < 2; ++i) {
    // The orbit flattened by the spin angle, then tilted by the target.
    const float x = poses[i].x * c, y = poses[i].y;
    const float t = mSpinTarget * kPi / 180.0f;
    // Both coordinates are turned from the saved x and y. With the orbit at 0 and a 45 degree
    // target, (8, 4) becomes about (2.83, 8.49).
    poses[i].x = x * std::cos(t) - y * std::sin(t);
    poses[i].y = x * std::sin(t) + y * std::cos(t);
    angles[i] = mSpinTarget;
  }
}

void cMATireControl::update(cWork* owner) {
  cState s;
  if (owner == nullptr || !readState(owner, s)) return;
  cPose poses[kWheelCount];
  chooseTracks(s, poses);
  const float dt = owner->getDeltaTime();
  const float sign = s.facing == 1 ? -1.0f : 1.0f;
  QelVec3 scales[2] = {QelVec3(sign, 1.0f, 1.0f), QelVec3(sign, 1.0f, 1.0f)};
  // Front wheel A dives only at facing 1, where its scale is -1, so this turns it back to 1.
  if (poses[0].track == h("Dive_Start") || poses[0].track == h("Dive")) scales[0].x = -scales[0].x;
  float angles[2] = {0.0f, 0.0f};
  updateSpin(s, dt, poses, scales, angles);
  for (int i = 0; i < kWheelCount; ++i) {
    QelObjSeq* seq = mWheels[i].get();
    if (seq == nullptr) continue;
    const cPose& p = poses[i];
    seq->setLayer(p.layer);
    QelMatrix& m = seq->mParams.mLocalMatrix;
    m.setTranslation(QelVec3(p.x * sign, p.y, p.z));
    if (i < 2) {
      if (angles[i] != 0.0f) m.rotateZ(angles[i] * kPi / 180.0f);
      m.scale(scales[i]);
    }
    // Playing only on a change lets a track run on; a track of 0 leaves the sequence as it is.
    if (p.track != 0 && seq->trackHash() != p.track) mWheels[i].play(p.track);
    seq->mParams.mVisible = s.visible && p.visible ? 1 : 0;
  }
  // The rolling frame follows the distance the vehicle has travelled.
  const int32_t frame = static_cast<int32_t>(s.wheelDistance * 0.1f);
  // The rolling wheels stand still on that frame; the motion tracks run.
  for (int i = 0; i < 2; ++i) {
    QelObjSeq* seq = mWheels[i].get();
    if (seq == nullptr) continue;
    if (seq->trackHash() != h("Rolling") || seq->player() == nullptr) {
      // The sequence may still be paused from rolling; without this a motion track would stand
      // still and never reach its end.
      seq->resume();
      continue;
    }
    seq->pause();
    // A distance of 37 gives frame 3: wheel A shows 3 and wheel B, one ahead, wraps to 0. The mask
    // also brings a negative count into 0 to 3.
    seq->player()->setTime(static_cast<float>((frame + i) & 3));
  }
  updateDust(owner, s, dt);
  updateBoosters(owner, s);
  updateWallAndDive(owner, s);
  updatePalette(owner);
  mPrevState = s.motion;
}

void cMATireControl::updateDust(cWork* owner, const cState& s, float dt) {
  if (s.motion == kHover) {
    for (int i = 0; i < 2; ++i) {
      cObjSeq& dust = mDust[i];
      if (!dust.get()) {
        QelObjSeq* wheel = mWheels[i].get();
        QelObjSeq* seq = owner->createObjSeq(getPlayerEffectOsbName(owner), wheel ? &wheel->mParams : nullptr, false);
        dust.mSeq = seq;
        seq->setLayer(mLayer);
        seq->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, -4.0f, 0.0f));
        dust.play(h("Hover"));
      } else if (trackOf(dust) == h("Hover_End")) {
        // Hovering again before the dust has died away reuses the sequence instead of creating
        // another.
        dust.play(h("Hover"));
      }
    }
    // The countdown starts at 0, so the sound comes on the first hover frame and then about every
    // ten frames at a dt of 1.
    mDustCountdown -= dt;
    if (mDustCountdown <= 0.0f) {
      mDustCountdown = kDustPeriod;
      cWork::SoundSPtr out;
      owner->playSound(out, kDustSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
    }
    return;
  }
  for (cObjSeq& dust : mDust) {
    if (!dust.get()) continue;
    if (trackOf(dust) == h("Hover_End")) {
      if (playedOut(dust)) {
        dust.end();
        // Only dust that has fully ended resets the countdown; a short break in the hover does not
        // bring the sound forward.
        mDustCountdown = 0.0f;
      }
    } else {
      dust.play(h("Hover_End"));
    }
  }
}

void cMATireControl::updateBoosters(cWork* owner, const cState& s) {
  if (mType != 1) return;
  if (s.motion == kBoost) {
    // One sound serves the pair, on the frame a booster is created.
    bool created = false;
    for (int i = 0; i < 2; ++i) {
      if (mBoosters[i].get()) continue;
      QelObjSeq* wheel = mWheels[i].get();
      QelObjSeq* seq = owner->createObjSeq(kOmelleEffects, wheel ? &wheel->mParams : nullptr, false);
      mBoosters[i].mSeq = seq;
      seq->setLayer(mLayer);
      seq->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, -4.0f, 0.0f));
      mBoosters[i].play(h("W.Booster"));
      created = true;
    }
    if (created) {
      cWork::SoundSPtr out;
      owner->playSound(out, kBoostSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
    }
    return;
  }
  for (cObjSeq& b : mBoosters) dropWhenPlayedOut(b, h("W.Booster_End"));
}

void cMATireControl::updateWallAndDive(cWork* owner, const cState& s) {
  // The flash is loaded once per cling and removed as soon as the vehicle leaves the wall, without
  // an end track.
  if (s.motion == kWall) {
    if (!mWallJump.get()) {
      mWallJump.load(getPlayerEffectOsbName(owner), owner, mLayer);
      if (QelObjSeq* seq = mWallJump.get()) seq->mParams.mLocalMatrix.setTranslation(QelVec3(-12.0f, 0.0f, 0.0f));
      mWallJump.play(h("R-Junp_Wall"));
    }
  } else {
    mWallJump.end();
  }
  // The jet sits one layer above the control's own and is mirrored. It is created once per dive,
  // while the sound control is called every frame, to play during the dive and to stop otherwise.
  if (s.motion == kDive) {
    if (!mDiveJet.get()) {
      mDiveJet.load(getPlayerEffectOsbName(owner), owner, mLayer + 1);
      if (QelObjSeq* seq = mDiveJet.get()) {
        QelMatrix& m = seq->mParams.mLocalMatrix;
        m.setTranslation(QelVec3(-11.0f, 3.0f, 0.0f));
        m.scale(QelVec3(-1.0f, 1.0f, 1.0f));
      }
      mDiveJet.play(h("Dive"));
    }
    mSound->play();
  } else {
    mDiveJet.end();
    mSound->stop(0.0f);
  }
}

void cMATireControl::updatePalette(cWork* owner) {
  if (mType != 0) return;
  QelObjSeq* palette = mPalette.get();
  if (palette == nullptr) return;
  if (cPlSMABase* v = cPlSMABase::dtiCast(owner)) {
    // Acts only when the tank's state changes, so a running animation is not started over.
    if (v->mPaletteState == mPaletteState) return;
    mPaletteState = v->mPaletteState;
    // The old animations are cleared even when the new state has no name in the table; the palette
    // then runs none.
    palette->clearPaletteAnimes();
    if (mPaletteState < cPlSMATerrun::kPaletteCount)
      palette->playPaletteAnime(h("Pl_G-Vantor_02.osp"), h(cPlSMATerrun::kPaletteNames[mPaletteState]));
    return;
  }
  // The parked vehicle's crash animation loops: started again every frame
  // it would pile up one more player each frame, so it starts once.
  cEffWorkMA* parked = cEffWorkMA::dtiCast(owner);
  // For a parked vehicle the stored state serves as the mark that the crash animation has been
  // started.
  if (parked == nullptr || !parked->mSystemCrash || mPaletteState == cPlSMATerrun::kPaletteCrash) return;
  mPaletteState = cPlSMATerrun::kPaletteCrash;
  palette->clearPaletteAnimes();
  palette->playPaletteAnime(mPaletteGroup, h("SystemCrash"));
}
