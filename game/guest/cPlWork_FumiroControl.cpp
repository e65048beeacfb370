/*
 * Turns hits on the pilot into evasions paid with dash charges. Each frame update() keeps an
 * after-image trail alive while an evasion is possible; takesHit() decides whether a hit is
 * absorbed, and activate() starts the swing and pays. A live mDamage link is the absorbing state
 * itself: in both views it blocks a new activation, which also stops the trail, and its
 * disappearance brings the invincibility. The side and top classes only choose sprite, feather and
 * direction. The swing effect runs two mirrored coroutines that follow the pilot until the
 * half-waves are used up or mEnded is set.
 */
#include "game/guest/cPlWork_FumiroControl.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cActWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cEffSkarleSimple.h"

QEL_DEFINE_DTI(cPlWork_FumiroControlBase, QelObject)
QEL_DEFINE_DTI(cPlWork_FumiroControl_Side, cPlWork_FumiroControlBase)
QEL_DEFINE_DTI(cPlWork_FumiroControl_Top, cPlWork_FumiroControlBase)
QEL_DEFINE_DTI(cPlWork_FumiroControl_Side_Control, cEffAfterImage::cControlBase)
QEL_DEFINE_DTI(cEffSkarle_Fumiro_Damage, cEffWork)

namespace {

// The damage effect stores only the pointer and loads from it later, so these names must be
// strings that live as long as the program.
constexpr const char* kSideFile = "Pl_Skarle_02.osb";
constexpr const char* kTopFile = "Pl_Skarle_01.osb";
constexpr int32_t kSideFeather = 14, kTopFeather = 15;
constexpr int32_t kGroup = 8;

cEffAfterImage* makeTrail(cWork* player, const char* file, const char* palette, bool mirror,
                          cEffAfterImage::cControlBase* control) {
  cPlWork* pl = cPlWork::dtiCast(player);
  if (pl == nullptr) return nullptr;
  cEffAfterImage::cCreateInfo info;
  info.mSource = player;
  info.mFile = file;
  info.mSourceSeq = pl->getSubObjSeq();
  info.mType = cEffAfterImage::kRedTint;
  info.mMode = 0;
  // The hash is unsigned and the field is filled as signed; the cast keeps its bits.
  info.mPaletteGroup = static_cast<int32_t>(hashName(palette));
  info.mPaletteAnime = static_cast<int32_t>(hashName("Wait"));
  info.mFlipByFacing = mirror;
  info.mControl = control;
  return info.create();
}

}  // namespace

// ---- The control ----

bool cPlWork_FumiroControlBase::canActivate(cWork*) {
  const cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  // One charge is enough, even where activate() will ask for two.
  return info != nullptr && info->mDashCharges > 0;
}

bool cPlWork_FumiroControl_Side::canActivate(cWork* player) {
  // The swing check is also what makes update() drop the trail while the copies are out.
  return !isAbsorbing() && cPlWork_FumiroControlBase::canActivate(player);
}

bool cPlWork_FumiroControl_Top::canActivate(cWork* player) {
  return !isAbsorbing() && cPlWork_FumiroControlBase::canActivate(player);
}

void cPlWork_FumiroControlBase::update(cWork* player) {
  // mAbsorbed remembers the previous frame, so the invincibility is granted once, on the first
  // update after the swing has gone. A swing ended by cancel() counts as well.
  if (isAbsorbing()) {
    mAbsorbed = 1;
  } else if (mAbsorbed) {
    mAbsorbed = 0;
    if (cHitWork* hit = cHitWork::dtiCast(player)) hit->mInvincibleTime = kInvincibleTime;
  }
  if (canActivate(player)) {
    // The link is weak: a trail that ended by itself reads as null here and is made anew.
    if (mTrail.get() == nullptr) mTrail = createAfterImage(player);
  } else if (cEffAfterImage* trail = mTrail.get()) {
    trail->mStop = true;
    mTrail.reset();
  }
}

void cPlWork_FumiroControlBase::activate(cWork* player, float radius, uint8_t modeFlag) {
  cPlWork* pl = cPlWork::dtiCast(player);
  if ((pl != nullptr && pl->isEventControlled()) || isEventBusy()) return;
  // A running swing has to go first, since canActivate() refuses while one is linked. It is gone
  // even if no charge is left for a new one.
  if (cEffSkarle_Fumiro_Damage* damage = mDamage.get()) {
    damage->mEnded = 1;
    mDamage.reset();
  }
  if (!canActivate(player)) return;
  if (mDamage.get() == nullptr) mDamage = createDamageEffect(player, radius);
  // Paid after the canActivate() test; paying first would make the last charge fail it.
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->addDashCharges(modeFlag ? -1 : -2);
}

bool cPlWork_FumiroControlBase::takesHit(cWork* player, const cHitContactGroup& group) {
  // A single contact of rect kind 2 in any of the three lists refuses the whole group, even in the
  // middle of a swing.
  for (const auto* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list)
      if (isContactRectKind2(c)) return false;
  // Hits during the swing are taken without looking at the charges.
  if (isAbsorbing()) return true;
  return canActivate(player);
}

// Only flags the effects to stop, but drops the links at once, so isAbsorbing() is false on return
// while the copies may still exist for a moment.
void cPlWork_FumiroControlBase::cancel() {
  if (cEffSkarle_Fumiro_Damage* damage = mDamage.get()) {
    damage->mEnded = 1;
    mDamage.reset();
  }
  if (cEffAfterImage* trail = mTrail.get()) {
    trail->mStop = true;
    mTrail.reset();
  }
}

// Common part of both views. A player that is not a cPlWork gets neither sound, feather nor swing.
cEffSkarle_Fumiro_Damage* cPlWork_FumiroControlBase::startDamage(cWork* player, float radius, int32_t featherKind,
                                                                const char* file, const QelVec3& direction) {
  cPlWork* pl = cPlWork::dtiCast(player);
  if (pl == nullptr) return nullptr;
  {
    cWork::SoundSPtr sound;
    pl->playSound(sound, kEvadeSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
  }
  cEffSkarleSimple::create(pl, featherKind, pl->mObjController.mPosition);
  cEffSkarle_Fumiro_Damage::cCreateInfo info;
  info.mOwner = pl;
  info.mFile = file;
  info.mSource = pl->getSubObjSeq();
  info.mDirection = direction;
  info.mRadius = radius;
  return cEffSkarle_Fumiro_Damage::create(info);
}

cEffAfterImage* cPlWork_FumiroControl_Side::createAfterImage(cWork* player) {
  return makeTrail(player, kSideFile, "Pl_Skarle_02.osp", true, new cPlWork_FumiroControl_Side_Control);
}

cEffAfterImage* cPlWork_FumiroControl_Top::createAfterImage(cWork* player) {
  return makeTrail(player, kTopFile, "Pl_Skarle_01.osp", false, nullptr);
}

cEffSkarle_Fumiro_Damage* cPlWork_FumiroControl_Side::createDamageEffect(cWork* player, float radius) {
  // The vertical direction is turned by a quarter in coFumiroDamage, so the copies swing
  // horizontally.
  return startDamage(player, radius, kSideFeather, kSideFile, QelVec3(0.0f, 1.0f, 0.0f));
}

cEffSkarle_Fumiro_Damage* cPlWork_FumiroControl_Top::createDamageEffect(cWork* player, float radius) {
  // Here the copies swing across the way the pilot faces.
  QelVec3 facing(1.0f, 0.0f, 0.0f);
  if (cPlWork* pl = cPlWork::dtiCast(player)) pl->getFacingVec(facing);
  return startDamage(player, radius, kTopFeather, kTopFile, facing);
}

// Used for its side effect: it hides the node and still answers true, so no image is suppressed.
bool cPlWork_FumiroControl_Side_Control::isEnabled(cObjSeq& image) {
  if (QelObjSeq* seq = image.get())
    if (QelObjSeq::QelNode* node = seq->findNode(hashName("eff"), true)) node->mParams.mVisible = 0;
  return true;
}

// ---- The swing ----

cEffSkarle_Fumiro_Damage::cEffSkarle_Fumiro_Damage(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {}

cEffSkarle_Fumiro_Damage* cEffSkarle_Fumiro_Damage::create(const cCreateInfo& info) {
  cEffSkarle_Fumiro_Damage* effect = new cEffSkarle_Fumiro_Damage;
  effect->mOwner = info.mOwner;
  effect->mFile = info.mFile;
  effect->mSource = info.mSource;
  effect->mDirection = info.mDirection;
  effect->mRadius = info.mRadius;
  effect->mLayerIndex = kGroup;
  effect->attachToLayer(kGroup, nullptr);
  return effect;
}

// Repeats the arithmetic of coFumiroDamage as a pure function; change both together. With radius
// 100, frame 6 is at 90 degrees and gives 100, frame 13 restarts at 0 with 75, frame 19 gives 75,
// and from frame 52 on the result is 0.
float cEffSkarle_Fumiro_Damage::swingAt(int32_t frames, float radius) {
  // Each update adds 15 degrees; past 180 a new half-wave starts at 0 with
  // a quarter of the first radius less.
  float angle = 0.0f, current = radius;
  int32_t waves = 0;
  for (int32_t i = 0; i < frames && waves < kHalfWaves; ++i) {
    angle += kStepDegrees;
    if (angle > 180.0f) {
      ++waves;
      angle = 0.0f;
      current -= radius * 0.25f;
    }
  }
  if (waves >= kHalfWaves) return 0.0f;
  return current * std::sin(angle * kQelPi / 180.0f);
}

bool cEffSkarle_Fumiro_Damage::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEffSkarle_Fumiro_Damage::coFumiroDamage, new QelCoArgsSide(0), 128);
  startCoroutine(&cEffSkarle_Fumiro_Damage::coFumiroDamage, new QelCoArgsSide(1), 128);
  // Only idles; the effect is ended by setKill in coFumiroDamage.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffSkarle_Fumiro_Damage::coFumiroDamage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; QelVec3 swing; QelVec3 position; QelVec3 scale{1.0f, 1.0f, 1.0f}; int32_t waves = 0;
                float angle = 0.0f; float current = 0.0f; float sign = 1.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsSide);
  L.current = mRadius;
  L.sign = A.side == 0 ? 1.0f : -1.0f;
  if (mFile != nullptr) L.seq.load(mFile, this, kLayer);
  if (QelObjSeq* source = mSource.get())
    if (QelObjSeq* ghost = L.seq.get()) ghost->setLayer(source->layer());
  if (cWork* owner = mOwner.get()) L.position = owner->mObjController.mPosition;
  {
    // Both coroutines normalise the same member, which is harmless because the second finds it at
    // length 1. A zero direction stays zero and leaves both copies on the pilot.
    const float length = mDirection.length();
    if (length > 0.0f) mDirection = mDirection * (1.0f / length);
  }
  // A quarter turn from the direction, with opposite signs for the two sides.
  L.swing = rotateVectorZ(mDirection, kQelPi * 0.5f) * L.sign;
  if (QelObjSeq* ghost = L.seq.get()) {
    ghost->mParams.mLocalAddColor[0] = 1.0f;
    ghost->mParams.mLocalAddColor[1] = ghost->mParams.mLocalAddColor[2] = ghost->mParams.mLocalAddColor[3] = 0.0f;
    ghost->mParams.mLocalColor[3] = 0.5f;
  }
  for (;;) {
    if (mEnded) break;
    {
      cWork* owner = mOwner.get();
      QelObjSeq* source = mSource.get();
      if (owner == nullptr || source == nullptr) {
        // Tells the other copy to stop too, as both poll the same flag.
        mEnded = 1;
        break;
      }
      QelObjSeq* ghost = L.seq.get();
      // Starts a track only when the pilot's has changed; doing it every frame would keep
      // restarting it.
      if (ghost != nullptr && source->trackHash() != ghost->trackHash()) ghost->playTrack(source->trackHash());
      L.position = owner->mObjController.mPosition;
      L.scale = owner->mObjController.mScale;
    }
    // Tested before the angle advances, so the update that completes the fourth half-wave is still
    // drawn, at offset zero.
    if (L.waves >= kHalfWaves) break;
    L.angle += kStepDegrees;
    if (L.angle > 180.0f) {
      ++L.waves;
      L.angle = 0.0f;
      L.current -= mRadius * 0.25f;
    }
    {
      const QelVec3 offset = L.swing * (L.current * std::sin(L.angle * kQelPi / 180.0f));
      // Only one side writes, or the mirrored copy would overwrite the value with its opposite.
      if (A.side == 0) mLastOffset = offset;
      if (QelObjSeq* ghost = L.seq.get()) {
        QelMatrix& m = ghost->mParams.mLocalMatrix;
        // Rebuilt from identity each frame, so offsets and scales do not add up.
        m.setIdentity();
        m.translate(L.position + offset);
        m.scale(L.scale);
      }
    }
    QEL_CO_YIELD();
  }
  // The first coroutine to get here ends the whole effect. Both advance by the same steps, so
  // neither swing is cut short by the other.
  setKill(true);
  QEL_CO_END();
}
