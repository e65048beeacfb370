/*
 * Once a frame the controller takes a snapshot of the pilot's state and brings the attached
 * effects in line with it. A change of kind, step or form creates or ends pieces; after that, the
 * pieces that exist are moved, relayered and timed. The charge shell and the palette choice share
 * the flash timer, so the shell is updated first. Effects that are works of their own are held by
 * weak pointers and asked to end through flags or by losing their target, while the sequences held
 * here are ended directly.
 */
#include "game/effects/cEffTDorranControl.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffAfterImage.h"
#include "game/effects/cEffPilotReads.h"

QEL_DEFINE_DTI(cEffTDorranControl, QelObject)

namespace {

constexpr const char* kDorran = "Pl_Dorran_01.osb";

// Each row holds the offsets of mantle, helmet light and charge shell, then the track names. Rows
// 0 to 7 run left-down, down, right-down, left, right, left-up, up, right-up. A left-hand row uses
// its right-hand partner's smoke with an x scale of -1, so row 3 plays Dash_Smoke_Right mirrored.
struct DirRow {
  float mantleX, mantleY, helmetX, helmetY, shellX, shellY;
  const char* mantle;
  const char* smoke;
  float smokeScaleX;
};
constexpr DirRow kDirs[8] = {
    {12, 12, 2, 12, -18, 6, "LeftDown_Counter_Mantle", "Dash_Smoke_RightDown", -1},
    {0, 16, 6, 12, -2, 7, "Down_Counter_Mantle", "Dash_Smoke_Down", 1},
    {-12, 12, 6, 14, 18, 6, "RightDown_Counter_Mantle", "Dash_Smoke_RightDown", 1},
    {10, 10, 0, 14, -24, 14, "Left_Counter_Mantle", "Dash_Smoke_Right", -1},
    {-10, 10, 4, 16, 24, 14, "Right_Counter_Mantle", "Dash_Smoke_Right", 1},
    {8, 8, -4, 14, -14, 26, "LeftUp_Counter_Mantle", "Dash_Smoke_RightUp", -1},
    {0, 6, -6, 14, 2, 28, "Up_Counter_Mantle", "Dash_Smoke_Up", 1},
    {-8, 8, -4, 16, 14, 26, "RightUp_Counter_Mantle", "Dash_Smoke_RightUp", 1},
};

// The row of a direction and whether its offsets apply (not for an index
// outside 0 to 7).
const DirRow& rowOf(int32_t d, bool& offsets) {
  const int32_t checked = tdorranDirection(d);
  offsets = checked >= 0;
  return kDirs[checked < 0 ? 0 : checked];
}

uint32_t h(const char* name) { return hashName(name); }
uint32_t trackOf(const cObjSeq& s) { return s.get() ? s.get()->trackHash() : 0; }

bool isKind(int32_t k, std::initializer_list<int32_t> kinds) {
  for (int32_t x : kinds)
    if (k == x) return true;
  return false;
}

}  // namespace

cEffTDorranControl::~cEffTDorranControl() {
  // The host is a separate work held only weakly, so it is asked to end through its flag instead
  // of being deleted here.
  if (cEffSimpleControl* host = mSimpleControl.get()) host->mEnding = true;
  mSound = nullptr;
  mMantle.end();
  mChargeShell.end();
  mFormGlow.end();
  mReflectorGlow.end();
  mRipple.end();
}

cEffTDorranControl::SPtr cEffTDorranControl::createFor(cWork* pilot) {
  SPtr control(new cEffTDorranControl);
  if (!control->mSimpleControl.get()) control->mSimpleControl = cEffSimpleControl::create(pilot);
  return control;
}

bool cEffTDorranControl::isCounterOpen() {
  cEffTDorranCounter* mark = mCounter.get();
  // A closing mark still exists but no longer counts as open, which lets startOrStop replace it.
  return mark != nullptr && !mark->mEnding;
}

void cEffTDorranControl::playOneShot(const cEffSimpleControl::cOneShotInfo& info) {
  if (cEffSimpleControl* host = mSimpleControl.get()) host->playOneShot(info);
}

void cEffTDorranControl::spawnWeaponEffect(cWork* pilot) {
  cTDorranRead* read = tdorranOf(pilot);
  if (read == nullptr) return;
  cTDorranState s;
  read->readTDorranState(s);
  // Same condition as the repeated smoke in update: kinds 7 and 8, and not in mode 1.
  if (s.mode == 1 || (s.kind != 7 && s.kind != 8)) return;
  bool offsets = false;
  const DirRow& row = rowOf(s.facing, offsets);
  cEffSimpleControl::cOneShotInfo info;
  info.mFile = "Battle.osb";
  info.mDrawLayer = 18;
  info.mTrack = h(row.smoke);
  info.mPosition = pilot->mObjController.mPosition;
  info.mScale = QelVec3(row.smokeScaleX, 1.0f, 1.0f);
  info.mSortKey = 0.0f;
  info.mYSorted = true;
  playOneShot(info);
}

// A pilot without readable state gets Wait and Damage. Otherwise forms 1 and 2 swap in their own
// three names and other forms keep the plain ones. While mFlashTimer is above zero the flash name
// is returned, but normal still receives the unflashed one.
uint32_t cEffTDorranControl::selectPalette(cWork* pilot, uint32_t& normal, uint32_t& damage) {
  cTDorranRead* read = tdorranOf(pilot);
  if (read == nullptr) {
    normal = h("Wait");
    damage = h("Damage");
    return normal;
  }
  cTDorranState s;
  read->readTDorranState(s);
  const char* names[3] = {"Wait", "MuzzleFlash", "Damage"};
  if (s.form == 1) names[0] = "Counter", names[1] = "Counter_MuzzleFlash", names[2] = "Counter_Damage";
  if (s.form == 2) names[0] = "A-CHANGER", names[1] = "A-CHANGER_MuzzleFlash", names[2] = "A-CHANGER_Damage";
  normal = h(names[0]);
  damage = h(names[2]);
  return mFlashTimer > 0.0f ? h(names[1]) : normal;
}

// Called only when kind, step or form differs from its previous value, so pieces are made if
// absent, ended if no longer wanted and otherwise left alone. Placing them is update's job.
void cEffTDorranControl::onStateChange(cWork* pilot, const cTDorranState& s, int32_t d) {
  // The after-image trail.
  const int32_t mode = (s.kind == 5 || s.kind == 10) ? 0 : (s.kind == 7 && s.step == 2) ? 1 : -1;
  // The stopped trail is unlinked at once, so the next state that wants one makes a new trail. A
  // trail already running keeps the mode it was made with.
  if (mode < 0) {
    if (cEffAfterImage* trail = mAfterImage.get()) {
      trail->mStop = true;
      mAfterImage.reset();
    }
  } else if (!mAfterImage.get()) {
    cEffAfterImage::cCreateInfo info;
    info.mSource = pilot;
    info.mFile = kDorran;
    info.mSourceSeq = s.seq;
    info.mMode = mode;
    mAfterImage = info.create();
  }
  // The mantle.
  if (isKind(s.kind, {5, 7, 9, 10})) {
    if (!mMantle.get()) {
      mMantle.load(kDorran, pilot, s.layer + 1);
      if (s.form == 2)
        if (QelObjSeq* m = mMantle.get()) {
          // Cloning comes first so that the palette animation works on the mantle's own copy.
          m->clonePalette();
          m->playPaletteAnime(h("Pl_Dorran_01.osp"), h("A-CHANGER"));
        }
      mMantle.play(h("Counter_Mantle"));
    }
  } else {
    mMantle.end();
  }
  // The form glow.
  if (s.form == 2 && !mFormGlow.get()) {
    mFormGlow.load(kDorran, pilot, s.layer + 1);
    mFormGlow.play(h("A-CHANGER_Start"));
  }
  // Entering and leaving form 2 both restart the timer, because update uses it for the opening and
  // the closing of the glow. If the form returns during the closing, the sequence is kept and only
  // the timer starts again.
  if ((s.form == 2) != mFormFlag) {
    mFormFlag = s.form == 2;
    mFormGlowTimer = 0.0f;
  }
  // The reflector glow.
  if (s.kind == 9 && !mReflectorFlag && !mReflectorGlow.get()) {
    mReflectorGlow.load(kDorran, pilot, s.layer + 1);
    mReflectorGlow.play(h("A-CHANGER_Start"));
    mReflectorGlowTimer = 0.0f;
  }
  // Remembers that kind 9 has already been seen, so a step change within it does not start the
  // glow again after it has run out.
  mReflectorFlag = s.kind == 9;
  // The helmet light.
  bool offsets = false;
  const DirRow& row = rowOf(d, offsets);
  if (s.kind == 5 || s.kind == 10 || (s.kind == 7 && s.step == 2)) {
    if (!mHelmet.get())
      mHelmet = cEffTDorranLightHelmet::create(pilot, offsets ? QelVec3(row.helmetX, row.helmetY, 0) : QelVec3(), s.seq);
  } else if (cEffTDorranLightHelmet* helmet = mHelmet.get()) {
    helmet->mFinished = true;
    mHelmet.reset();
  }
}

void cEffTDorranControl::updateChargeShell(cWork* pilot, const cTDorranState& s, int32_t d, float dt) {
  // The negated test also catches a NaN charge. With the flicker timer at zero, the first frame of
  // the next charge flashes at once, since a positive dt takes it below zero.
  if (!(s.charge > 0.0f) || isKind(s.kind, {5, 7, 9})) {
    mChargeShell.end();
    mFlickerTimer = 0.0f;
    mSound->stop(0.0f);
    return;
  }
  if (!mChargeShell.get()) {
    mChargeShell.load("Pl01_Shell_T.osb", pilot, s.layer);
    mChargeShell.play(h("Lv7_01_Charge"));
  }
  // A charge of 29 gives level 0, 30 gives level 1 and 90 gives level 2.
  const int32_t level = s.charge >= 90.0f ? 2 : s.charge >= 30.0f ? 1 : 0;
  static constexpr const char* kTracks[3] = {"Lv7_01_Charge", "Lv7_02_Charge", "Lv7_03_Charge"};
  const uint32_t wanted = h(kTracks[level]);
  bool offsets = false;
  const DirRow& row = rowOf(d, offsets);
  if (QelObjSeq* shell = mChargeShell.get()) {
    const QelVec3 at = (offsets ? QelVec3(row.shellX, row.shellY, 0) : QelVec3()) + s.bodyOffset;
    shell->mParams.mLocalMatrix.setTranslation(at);
    // The upward directions 5 to 7 put the shell one layer below the pilot's, the others one
    // above.
    shell->setLayer(d >= 5 && d <= 7 ? s.layer - 1 : s.layer + 1);
    // Track and sound change only with the level. Level 0 is the track played on loading, so the
    // sound comes in when the charge reaches 30.
    if (shell->trackHash() != wanted) {
      mChargeShell.play(wanted);
      const uint32_t sound = level == 2 ? kFullChargeSound : kChargeSound;
      if (mSound->mLabel != sound || mSound->mGroup != cWork::kSoundGroup) {
        mSound->stop(30.0f);
        mSound->setup(pilot, sound, cWork::kSoundGroup);
      }
      mSound->play();
    }
  }
  // With a dt of 1, the timer set to 10 falls below zero 11 frames later, giving 6 flashing frames
  // and 5 plain ones. At full charge it is 4 flashing and 1 plain.
  mFlickerTimer -= dt;
  if (mFlickerTimer < 0.0f) {
    mFlickerTimer = level == 2 ? 4.0f : 10.0f;
    mFlashTimer = level == 2 ? 4.0f : 6.0f;
  }
}

void cEffTDorranControl::updateRipple(cWork* pilot, const cTDorranState& s) {
  if (s.mode != 1) {
    mRipple.end();
    return;
  }
  const float speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y);
  // Kind 1 counts as moving at any speed. Kinds 5 to 8 need a speed of at least 1, so a velocity
  // of (0.5, 0.5), about 0.71, still shows Water_Stay.
  const bool moving = s.kind == 1 || (s.kind >= 5 && s.kind <= 8 && speed >= 1.0f);
  const uint32_t wanted = h(moving ? "Water_Move" : "Water_Stay");
  if (!mRipple.get()) {
    const QelVec3 b = s.bodyOffset;
    mRipple.load(kDorran, pilot, 18);
    if (QelObjSeq* r = mRipple.get()) {
      // The parent and the body offset are set only here, at creation. The sound also belongs to
      // creation, so switching between the two tracks does not repeat it.
      if (s.seq != nullptr) r->mParams.mParent = &s.seq->mParams;
      mRipple.play(wanted);
      r->mParams.mLocalMatrix.setTranslation(QelVec3(b.x, -b.y, b.z));
      addDispSortObjSeqLayer(pilot, r, b.y - 1.0f, 18);
    }
    cWork::SoundSPtr sound;
    pilot->playSound(sound, kRippleSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
  } else if (trackOf(mRipple) != wanted) {
    mRipple.play(wanted);
  }
}

void cEffTDorranControl::update(cWork* pilot) {
  cTDorranRead* read = tdorranOf(pilot);
  if (read == nullptr) return;
  cTDorranState s;
  read->readTDorranState(s);
  const float dt = pilot->getDeltaTime();
  const int32_t d = isKind(s.kind, {4, 5, 6, 7, 9, 10}) ? s.counterDirection : s.facing;
  // State changes come first so that pieces made in this frame are also placed in it. The flash
  // countdown near the end runs after the palette choice, so a flash of 6 shows for 6 frames at a
  // dt of 1.
  if (s.kind != s.prevKind || s.step != s.prevStep || s.form != s.prevForm) onStateChange(pilot, s, d);
  updateChargeShell(pilot, s, d, dt);
  // The pilot's palette.
  uint32_t normal = 0, damage = 0;
  const uint32_t name = selectPalette(pilot, normal, damage);
  // The animation restarts only when the name changes. The damage name needs no check of its own,
  // because switching between the plain, Counter and A-CHANGER names changes the shown name too.
  if (name != mPaletteAnime) {
    mPaletteAnime = name;
    if (s.paletteNormal != nullptr) *s.paletteNormal = name;
    if (s.paletteDamage != nullptr) *s.paletteDamage = damage;
    if (s.seq != nullptr) {
      s.seq->clearPaletteAnimes();
      s.seq->playPaletteAnime(s.paletteGroup, name);
    }
  }
  bool offsets = false;
  const DirRow& row = rowOf(d, offsets);
  if (QelObjSeq* mantle = mMantle.get()) {
    mantle->mParams.mLocalMatrix.setTranslation(offsets ? QelVec3(row.mantleX, row.mantleY, 0) : QelVec3());
    mantle->setLayer(d >= 0 && d <= 2 ? s.layer - 1 : s.layer + 1);
    // Playing the directional track makes this test fail on later frames, so the track and its
    // sound start once.
    if (s.kind == 10 && mantle->trackHash() == h("Counter_Mantle")) {
      mMantle.play(h(row.mantle));
      cWork::SoundSPtr sound;
      pilot->playSound(sound, kMantleSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
    }
  }
  if (cEffTDorranLightHelmet* helmet = mHelmet.get())
    helmet->mOffset = offsets ? QelVec3(row.helmetX, row.helmetY, 0) : QelVec3();
  if (mFormGlow.get()) {
    if (mFormFlag) {
      if (trackOf(mFormGlow) == h("A-CHANGER_Start")) {
        mFormGlowTimer += dt;
        if (mFormGlowTimer >= kGlowTime) mFormGlow.play(h("A-CHANGER"));
      }
    } else {
      // Leaving the form plays the start track again for kGlowTime and then ends the sequence. The
      // track check keeps it from restarting every frame.
      if (trackOf(mFormGlow) != h("A-CHANGER_Start")) mFormGlow.play(h("A-CHANGER_Start"));
      mFormGlowTimer += dt;
      if (mFormGlowTimer >= kGlowTime) mFormGlow.end();
    }
  }
  if (mReflectorGlow.get()) {
    mReflectorGlowTimer += dt;
    if (mReflectorGlowTimer >= kReflectorTime) mReflectorGlow.end();
  }
  if (isCounterOpen()) {
    cEffTDorranCounter* mark = mCounter.get();
    // The mark follows the pilot's target only in kind 5 and in steps 1 and 2 of kind 7. Both
    // branches act on a difference only, so setTarget is not called every frame.
    if (s.kind == 5 || (s.kind == 7 && (s.step == 1 || s.step == 2))) {
      if (s.counterTarget != mark->getTarget()) mark->setTarget(s.counterTarget);
    } else if (mark->getTarget() != nullptr) {
      mark->setTarget(nullptr);
    }
  }
  if (mFlashTimer > 0.0f) mFlashTimer -= dt;
  // The countdown and the test share the frame, so a dash puffs every 6
  // frames.
  if (mSmokeTimer > 0.0f) mSmokeTimer -= dt;
  if (mSmokeTimer <= 0.0f) {
    if (s.mode != 1 && (s.kind == 7 || s.kind == 8)) {
      mSmokeTimer = kSmokePeriod;
      cEffSimpleControl::cOneShotInfo info;
      info.mFile = "Battle.osb";
      info.mDrawLayer = 18;
      info.mTrack = h("Smoke");
      info.mPosition = pilot->mObjController.mPosition;
      info.mSortKey = -1.0f;
      info.mYSorted = true;
      playOneShot(info);
    } else {
      // Once the wait has run out the timer rests at 0, so the next dash puffs on its first frame;
      // a dash begun sooner waits out the remainder.
      mSmokeTimer = 0.0f;
    }
  }
  updateRipple(pilot, s);
}

cEffTDorranCounter* cEffTDorranCounter::startOrStop(cEffTDorranControl* control, cWork* pilot,
                                                    const QelVec3& position, int32_t kind, float angle) {
  if (control == nullptr) return nullptr;
  if (control->isCounterOpen()) {
    // Only the target is dropped. The mark stays linked and counts as open until its mEnding is
    // set.
    control->mCounter.get()->setTarget(nullptr);
  } else {
    control->mCounter = cEffTDorranCounter::create(position, pilot, kind, angle);
  }
  return control->mCounter.get();
}
