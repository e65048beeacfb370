/*
 * Turns a pilot's input into main-gun shots and defines how those shots hit, spread and end. The
 * control's update keeps the timers for charge, spray and heat, while fire resolves the type,
 * checks its limit, fills a boot block and builds the shot from it. The block's parameters carry
 * the type, the variant and the boost to the shot, which reads them back to choose tracks, hit
 * records and damage. Some shots make others: a stinger that hits leaves a stab on its target, a
 * flame charge leaves an explosion, and a whip that guards sends back a reflection.
 */
#include "game/player_shots/cPshWorkT01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffTDorran.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/player_shots/cPshWorkT01Persister.h"
#include "game/player_shots/cPshWorkT01Splasher.h"
#include "game/player_shots/cPshWorkT02.h"
#include "game/player_shots/cPshWorkT02Bombs.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffTDorranLine.h"
#include "game/players/cPlTDorran.h"

QEL_DEFINE_DTI(cPshWorkT01Control, cPshWorkTopControlBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Base, cPshWorkTopBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01G_Vollan, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Wide, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Stinger, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Ex_Charge, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Whip, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Whip_Reflection, cPshWorkT01Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Ex_Charge_FlameExplosion, cPshWorkT01Base)

const uint32_t cPshWorkT01Base::kSubRecords[2] = {0, 1};

namespace {

using H = cPlTHumanBase;

// Four rows by element: none, flame, thunder, ice.
constexpr HitAttackData row(uint32_t element, float damage, uint32_t type, uint32_t flags) {
  return {HitAttackData::kAttack, element, damage, 1, type, flags};
}
const HitAttackData kGVollanRecords[4] = {row(0, 15.0f, 25, 16), row(1, 15.0f, 25, 16), row(2, 15.0f, 25, 16),
                                          row(3, 15.0f, 25, 16)};

// Holds hashed track names for one shot look, indexed by element 0 to 3. The constructor neither
// checks the length of a list nor fills a missing slot, so each list needs exactly four names;
// looks without element variants repeat one name.
struct Tracks {
  Tracks(std::initializer_list<const char*> s, std::initializer_list<const char*> d) {
    int i = 0;
    for (const char* n : s) straight[i++] = hashName(n);
    i = 0;
    for (const char* n : d) diagonal[i++] = hashName(n);
  }
  uint32_t straight[4];
  uint32_t diagonal[4];
};
const Tracks& gVollanTracks() {
  // Built on the first call and kept for the rest of the run, so the arrays passed to setupShell
  // stay valid however long a shot lives.
  static const Tracks t({"Lv1_Right", "Lv1_Right_F", "Lv1_Right_T", "Lv1_Right_I"},
                        {"Lv1_RightUp", "Lv1_RightUp_F", "Lv1_RightUp_T", "Lv1_RightUp_I"});
  return t;
}

const HitAttackData kStingerRecords[4] = {row(0, 20.0f, 26, 16), row(1, 20.0f, 26, 16), row(2, 20.0f, 26, 16),
                                          row(3, 20.0f, 26, 16)};
const Tracks& stingerTracks(bool stab) {
  static const Tracks fly({"Lv2_Right", "Lv2_Right", "Lv2_Right", "Lv2_Right"},
                          {"Lv2_RightUp", "Lv2_RightUp", "Lv2_RightUp", "Lv2_RightUp"});
  static const Tracks stuck({"Lv2_Right_Stab", "Lv2_Right_Stab", "Lv2_Right_Stab", "Lv2_Right_Stab"},
                            {"Lv2_RightUp_Stab", "Lv2_RightUp_Stab", "Lv2_RightUp_Stab", "Lv2_RightUp_Stab"});
  return stab ? stuck : fly;
}
// Indexed by kind, then element. In the last row thunder has flags 18, as the unguardable Wide and
// whip records do, which matches the mPassGuard that applyFullChargeElement sets for it; ice deals
// 15 where the others deal 35.
const HitAttackData kExChargeRecords[3][4] = {
    {row(0, 10.0f, 24, 16), row(1, 10.0f, 24, 16), row(2, 10.0f, 24, 16), row(3, 10.0f, 24, 16)},
    {row(0, 15.0f, 31, 16), row(1, 15.0f, 31, 16), row(2, 15.0f, 31, 16), row(3, 15.0f, 31, 16)},
    {row(0, 35.0f, 31, 16), row(1, 35.0f, 31, 16), row(2, 35.0f, 31, 18), row(3, 15.0f, 31, 16)}};
const Tracks& exChargeTracks(int32_t kind) {
  static const Tracks t[3] = {
      Tracks({"Lv7_01_Right", "Lv7_01_Right", "Lv7_01_Right", "Lv7_01_Right"},
             {"Lv7_01_RightUp", "Lv7_01_RightUp", "Lv7_01_RightUp", "Lv7_01_RightUp"}),
      Tracks({"Lv7_02_Right", "Lv7_02_Right", "Lv7_02_Right", "Lv7_02_Right"},
             {"Lv7_02_RightUp", "Lv7_02_RightUp", "Lv7_02_RightUp", "Lv7_02_RightUp"}),
      Tracks({"Lv7_03_Right", "Lv7_03_Right_F", "Lv7_03_Right_T", "Lv7_03_Right_I"},
             {"Lv7_03_RightUp", "Lv7_03_RightUp_F", "Lv7_03_RightUp_T", "Lv7_03_RightUp_I"})};
  // The index is not checked here. The shot's constructor brings its kind into 0 to 2 before it
  // asks for tracks.
  return t[kind];
}
// The flame explosion's one row: flame, 35.
const HitAttackData kFlameExplosionRecords[1] = {row(1, 35.0f, 31, 16)};

// Bit 1 of an actor's status word: it is dying.
constexpr uint32_t kStatusDying = 0x2;
constexpr float kDegToRad = 3.1415927f / 180.0f;

// Wide kinds 0 to 2: 8, 15 and 30, unguardable.
const HitAttackData kWideRecords[3][4] = {
    {row(0, 8.0f, 32, 18), row(1, 8.0f, 32, 18), row(2, 8.0f, 32, 18), row(3, 8.0f, 32, 18)},
    {row(0, 15.0f, 32, 18), row(1, 15.0f, 32, 18), row(2, 15.0f, 32, 18), row(3, 15.0f, 32, 18)},
    {row(0, 30.0f, 32, 18), row(1, 30.0f, 32, 18), row(2, 30.0f, 32, 18), row(3, 30.0f, 32, 18)}};
const Tracks& wideTracks(int32_t kind) {
  static const Tracks t[3] = {
      Tracks({"Lv8_01_Right", "Lv8_01_Right", "Lv8_01_Right", "Lv8_01_Right"},
             {"Lv8_01_RightUp", "Lv8_01_RightUp", "Lv8_01_RightUp", "Lv8_01_RightUp"}),
      Tracks({"Lv8_02_Right", "Lv8_02_Right", "Lv8_02_Right", "Lv8_02_Right"},
             {"Lv8_02_RightUp", "Lv8_02_RightUp", "Lv8_02_RightUp", "Lv8_02_RightUp"}),
      Tracks({"Lv8_03_Right", "Lv8_03_Right", "Lv8_03_Right", "Lv8_03_Right"},
             {"Lv8_03_RightUp", "Lv8_03_RightUp", "Lv8_03_RightUp", "Lv8_03_RightUp"})};
  return t[kind];
}

// The whip and its reflection: 35, unguardable.
const HitAttackData kWhipRecords[4] = {row(0, 35.0f, 30, 18), row(1, 35.0f, 30, 18), row(2, 35.0f, 30, 18),
                                       row(3, 35.0f, 30, 18)};

// The boosted damage factor by type.
constexpr float kBoostFactor[8] = {1.5f, 1.5f, 1.5f, 1.0f, 1.5f, 1.0f, 1.45f, 1.0f};

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// A type outside the mask simply counts as not set.
bool setIn(uint32_t mask, int32_t bit) { return bit >= 0 && bit < 32 && (mask >> bit & 1u) != 0; }

}  // namespace

// ---- Control ----

cPshWorkT01Control::cPshWorkT01Control() {
  for (cPshTopCountControl::SPtr& list : mCountControls) list = new cPshTopCountControl;
}

cPshWorkT01Control::~cPshWorkT01Control() = default;

// The hotter the gun, the weaker the kind: a cold one gives kind 2 with 30 damage, the middle band
// kind 1 with 15, and the hottest kind 0 with 8.
int32_t cPshWorkT01Control::wideKind(float heat) {
  if (heat < kWideHeatMid) return 2;
  if (heat < kWideHeatHigh) return 1;
  return 0;
}

float cPshWorkT01Control::splasherLife(float sprayTime) {
  // Up to 40 frames (and for a time that is not a number) the full life;
  // the share left is kept within 0 and 1, so no time gives a life outside
  // 4 to 15.
  if (!(sprayTime > 40.0f)) return 15.0f;
  // The life falls in a straight line from 15 at 40 frames to 4 at 320. At 180 frames the share is
  // 1 - 140 / 280 = 0.5, so the life is 4 + 5.5 = 9.5.
  const float k = std::clamp(1.0f - (sprayTime - 40.0f) / 280.0f, 0.0f, 1.0f);
  return 4.0f + 11.0f * k;
}

// Shortcut entries 1 to 8 are types 0 to 7; an empty or foreign entry becomes kNoType, which the
// callers compare with mMaxType.
int32_t cPshWorkT01Control::getMainGunLevel(int32_t entry) { return entry >= 1 && entry <= 8 ? entry - 1 : kNoType; }

QelVec3 cPshWorkT01Control::getDirOffset(int32_t dir) {
  if (mWeaponType == kPersister && dir == 3) return QelVec3(-28.0f, 14.0f, 0.0f);
  if (mWeaponType == kPersister && dir == 4) return QelVec3(28.0f, 14.0f, 0.0f);
  return cPshWorkTopControlBase::getDirOffset(dir);
}

bool cPshWorkT01Control::prepareShot(cWork* pilot, cPshWorkTopBase::cBootParam& block) {
  const bool result = cPshWorkTopControlBase::prepareShot(pilot, block);
  // The boost is frozen into the shot when it is prepared. modifyDealtDamage reads this parameter
  // at the hit, so a shot fired while boosted keeps its factor after the boost has run out.
  block.mCreateParam[3] = mBoosted != 0 ? 1 : 0;
  return result;
}

int32_t cPshWorkT01Control::getType(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return mWeaponType;
  // The A key wins over the shortcut keys, and key 32 wins over key 33. With A up and key 32 down,
  // a shortcut entry of 3 gives type 2, or kNoType while mMaxType is below 2.
  if (!d->hasInput(H::kKeyAPress | H::kKeyAHold) &&
      d->hasInput(H::kKey32Press | H::kKey32Hold | H::kKey33Press | H::kKey33Hold)) {
    const int32_t t = getMainGunLevel(cPlShortcut::getShortcutEntry(d->hasInput(H::kKey32Press | H::kKey32Hold) ? 0 : 1));
    return t > mMaxType ? kNoType : t;
  }
  return mWeaponType;
}

// Builds a mask in which bit n stands for type n. Kind 1 asks what was pressed this frame and kind
// 2 what is held, both answering with one type at most; another kind gives every type within
// reach. With type 1 selected and allowed shortcuts to types 3 and 0, that is 2 + 8 + 1 = 11.
uint32_t cPshWorkT01Control::getTypeMask(cWork* pilot, int32_t kind) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return 0;
  const int32_t t0 = getMainGunLevel(cPlShortcut::getShortcutEntry(0)), t1 = getMainGunLevel(cPlShortcut::getShortcutEntry(1));
  const bool c0 = t0 <= mMaxType, c1 = t1 <= mMaxType;
  const uint32_t selected = mWeaponType >= 0 && mWeaponType < kNoType ? 1u << mWeaponType : 0u;
  if (kind == 1 || kind == 2) {
    const bool pressed = kind == 1;
    if (d->hasInput(pressed ? H::kKeyAPress : H::kKeyAHold)) return selected;
    if (c0 && d->hasInput(pressed ? H::kKey32Press : H::kKey32Hold)) return 1u << t0;
    if (c1 && d->hasInput(pressed ? H::kKey33Press : H::kKey33Hold)) return 1u << t1;
    return 0;
  }
  return selected | (c0 ? 1u << t0 : 0u) | (c1 ? 1u << t1 : 0u);
}

// Refuses a shot whose list is full; otherwise hands that list to the block so that the new shot
// can be counted. A boosted G_Vollan and the types in the default case pass without a list, so no
// limit holds them. The Absorber may have 1 alive, or 8 while boosted.
bool cPshWorkT01Control::checkShotLimit(int32_t type, cPshWorkTopBase::cBootParam& block) {
  int32_t list = -1, limit = kShotLimit;
  switch (type) {
    case kGVollan:
      if (mBoosted != 0) return true;
      list = 0;
      break;
    case kStinger:
      list = 1;
      break;
    case kPersister:
      list = 3;
      break;
    case kAbsorber:
      list = 4;
      limit = mBoosted != 0 ? 8 : 1;
      break;
    case kExCharge:
      list = 5;
      break;
    default:
      return true;
  }
  if (mCountControls[list]->count() >= static_cast<uint32_t>(limit)) return false;
  block.mCountControl = mCountControls[list].get();
  return true;
}

cPshWorkTopBase* cPshWorkT01Control::attachStingerStab(cWork* pilot, int32_t dir, cWork* target) {
  if (pilot == nullptr || target == nullptr || target->isKill()) return nullptr;
  cPshTopCountControl* list = mCountControls[kStabList].get();
  const uint32_t n = list->count(), limit = mBoosted != 0 ? 5u : 3u;
  // Makes room for the new stab instead of refusing it. With 3 alive and a limit of 3, one is
  // ended. When a boost has just run out and 5 are alive, 5 - 3 + 1 = 3 are ended, so the new one
  // brings the count back to 3.
  if (n + 1 > limit) list->endOldestShots(n - limit + 1);
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  block.mDir = dir;
  block.mIdText = pilot->getContextWord();
  block.mControl = this;
  block.mShooter = pilot;
  // Its place is in the target's own space: the stab hangs from the target.
  block.mPos = target->getCenterOffset();
  block.mCreateParam[0] = kStinger;
  block.mCreateParam[1] = 1;
  block.mCountControl = list;
  block.mTimeLimit = kStabLife;
  // A stab sits inside its target, so terrain contact must not end it, and it stays when the
  // target leaves the screen.
  block.mIgnoreTerrain = 1;
  block.mEndOffScreen = 0;
  cPshWorkT01Stinger* stab = new cPshWorkT01Stinger(block);
  stab->mTarget = target;
  // It sticks to the target: its child, moving with it.
  stab->setContextWord(target->getContextWord());
  stab->mLayerIndex = target->mLayerIndex;
  target->addChild(stab);
  // Two links are needed: addChild ties the stab to the target in the task tree, and this one
  // makes the target its parent in space, in which mPos is an offset.
  stab->QelObjParams::mParent = target;
  return stab;
}

cPshWorkTopBase* cPshWorkT01Control::createWhip(cWork* pilot) {
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return nullptr;
  // The whip becomes a child of the pilot, so its place is the offset from him and not the world
  // position that prepareShot worked out.
  block.mPos = block.mShooterOffset;
  block.mSpeed = 0.0f;
  block.mTimeLimit = kWhipLife;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  cPshWorkT01Whip* whip = new cPshWorkT01Whip(block);
  cWork::SoundSPtr s;
  pilot->playSound(s, kWhipSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  // It hangs from the pilot and moves with him.
  whip->setContextWord(pilot->getContextWord());
  whip->mLayerIndex = pilot->mLayerIndex;
  pilot->addChild(whip);
  whip->QelObjParams::mParent = pilot;
  return whip;
}

cPshWorkTopBase* cPshWorkT01Control::createWhipReflection(cWork* pilot, cWork* attacker) {
  if (attacker == nullptr) return nullptr;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return nullptr;
  if (QelSSceneContext::getInstance() == nullptr) return nullptr;
  QelVec3 v = getWorkMoveVector(attacker);
  // prepareShot has placed the block at the pilot; the reflection starts from the attacker's
  // centre instead.
  attacker->getCenterPos(block.mPos);
  block.mSpeed = kReflectionSpeed;
  // Back against the attacker's own motion; a resting attacker gives 0.
  v = QelVec3(-v.x, -v.y, 0.0f);
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // The length test avoids a division by zero. An attacker moving by (3, -4) gives the reversed
  // vector (-3, 4) of length 5, and so an angle of about 127 degrees.
  block.mAngle = length > 0.0f ? std::atan2(v.y / length, v.x / length) * (180.0f / 3.1415927f) : 0.0f;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  cPshWorkT01Whip_Reflection* shot = new cPshWorkT01Whip_Reflection(block);
  attach(shot);
  return shot;
}

// Fires the shot for a charge that was let go: kind 1 below the full charge, kind 2 at it, where
// the sub-weapon also decides the element. The charge is not cleared here; update does that right
// after the call, and without it the same charge would be released again on the next frame.
void cPshWorkT01Control::releaseCharge(cPlTDorran* pilot) {
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return;
  // The shot is the charge's whatever type the release finds selected.
  block.mCreateParam[0] = kExCharge;
  block.mPos = block.mPos + getDirOffset(block.mDir);
  block.mSpeed = 6.0f;
  block.mCreateParam[1] = 1;
  uint32_t sound = kChargedSound;
  if (mCharge >= kChargeFull) {
    block.mCreateParam[1] = 2;
    cPshWorkT02Control* sub = pilot->subWeapon();
    applyFullChargeElement(sub != nullptr ? sub->mWeaponType : kNoSubWeapon, block);
    sound = kFullChargeSound;
  }
  if (QelSSceneContext::getInstance() == nullptr) return;
  cPshWorkT01Ex_Charge* shot = new cPshWorkT01Ex_Charge(block);
  cWork::SoundSPtr s;
  pilot->playSound(s, sound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  if (pilot->mActionNotice) pilot->mActionNotice->mNoticeFlags |= 1u;
  attach(shot);
}

// Maps the sub-weapon to the element that mSeqIndex stands for. The thunder shot also passes
// terrain, targets and guards and gets its own speed. With another sub-weapon, or none, the block
// stays as it was and the shot has no element.
void cPshWorkT01Control::applyFullChargeElement(int32_t subWeapon, cPshWorkTopBase::cBootParam& block) {
  switch (subWeapon) {
    case kTorchBomb:
      block.mSeqIndex = 1;
      break;
    case kFlashStriker:
      block.mSeqIndex = 2;
      block.mIgnoreTerrain = 1;
      block.mPierce = 1;
      block.mPassGuard = 1;
      block.mSpeed = kThunderSpeed;
      break;
    case kAbsoluteComet:
      block.mSeqIndex = 3;
      break;
    default:
      break;
  }
}

// Puts a finished shot into the scene layer. Callers test the scene context before they construct
// the shot, so none is built without a scene to join.
void cPshWorkT01Control::attach(cPshWorkTopBase* shot) { shot->attachToLayer(kSceneLayer, nullptr); }

// Returns kSwingWhip when the pilot has to start the whip's swing and 0 in every other case,
// whether or not a shot left the gun. The whip itself is built by createWhip.
int32_t cPshWorkT01Control::fire(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return 0;
  const uint32_t pressed = getTypeMask(pilot, 1);
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(pilot, block)) return 0;
  block.mPos = block.mPos + getDirOffset(block.mDir);
  block.mSpeed = 4.0f;
  const int32_t t = block.mCreateParam[0];
  // Every type but the spray fires once per press: the press is lost, not
  // kept, when nothing can fire.
  if (t != kSplasher && !setIn(pressed, t)) return 0;
  // The limit is checked before anything is built or changed, so a refused shot costs no charge,
  // heat or change of side. This call also stores the count list in the block, which must happen
  // before the shot's constructor gets it.
  if (!checkShotLimit(t, block)) return 0;
  if (QelSSceneContext::getInstance() == nullptr) return 0;
  cPshWorkT01Base* shot = nullptr;
  uint32_t sound = 0;
  switch (t) {
    case kGVollan:
      shot = new cPshWorkT01G_Vollan(block);
      sound = kGVollanSound;
      break;
    case kStinger:
      block.mSpeed = 5.0f;
      block.mIgnoreTerrain = 1;
      shot = new cPshWorkT01Stinger(block);
      sound = kStingerSound;
      break;
    case kSplasher: {
      if (cPshWorkT02Control* sub = d->subWeapon(); sub != nullptr && sub->isTorchFireNear(block.mPos))
        block.mSeqIndex = 1;
      block.mSpeed = 12.0f;
      block.mPassGuard = 1;
      block.mTimeLimit = splasherLife(mSprayTime);
      // One spray object serves the whole burst. While it lives and has not been asked to end, it
      // gets a request for a further shell; a spray that is already ending is replaced by a new
      // one.
      if (cPshWorkT01Splasher* live = cPshWorkT01Splasher::dtiCast(mSplasher.get());
          live != nullptr && !live->isKill() && live->mEndRequest == 0) {
        live->requestShell(block);
        // The gun fired: the pilot keeps his aiming pose while he sprays.
        mFiredThisFrame = 1;
        return 0;
      }
      cPshWorkT01Splasher* spray = new cPshWorkT01Splasher(block);
      mSplasher = spray;
      if (d->mActionNotice) d->mActionNotice->mNoticeFlags |= 1u;
      mFiring = 1;
      mFiredThisFrame = 1;
      attach(spray);
      return 0;
    }
    case kPersister:
      if (cPshWorkT02Control* sub = d->subWeapon();
          sub != nullptr && sub->listCount(cPshWorkT02Control::kAbsoluteList) > 0)
        block.mSeqIndex = 3;
      block.mSpeed = 2.5f;
      block.mPierce = 1;
      // The side alternates 0, 1, 0 from shot to shot, and it moves on only when a Persister is
      // really fired.
      block.mCreateParam[1] = mPersisterSide;
      mPersisterSide = mPersisterSide != 0 ? 0 : 1;
      shot = new cPshWorkT01Persister(block);
      sound = kPersisterSound;
      break;
    case kAbsorber:
      block.mSpeed = 5.0f;
      shot = new cPshWorkT01Absorber(block);
      sound = kAbsorberSound;
      break;
    case kExCharge:
      // The press itself fires the small kind 0 shot and restarts the charge from 0. Holding the
      // input then builds the charge in update.
      block.mCreateParam[1] = 0;
      shot = new cPshWorkT01Ex_Charge(block);
      sound = kExChargeSound;
      mCharge = 0.0f;
      break;
    case kWide: {
      // The kind is taken before this shot's own heat is added, so the first shot from a cold gun
      // has full strength and the heat weakens the ones that follow.
      const int32_t kind = wideKind(mWideHeat);
      block.mCreateParam[1] = kind;
      sound = kWideSounds[kind];
      mWideHeat = std::min(mWideHeat + kWideHeatStep, kWideHeatMax);
      block.mSpeed = 6.0f;
      block.mIgnoreTerrain = 1;
      block.mPierce = 1;
      block.mPassGuard = 1;
      shot = new cPshWorkT01Wide(block);
      break;
    }
    case kWhip:
      // The whip leaves here without sound, muzzle flash or firing flags, as no shot exists yet.
      if (d->mActionNotice) d->mActionNotice->mNoticeFlags |= 1u;
      return kSwingWhip;
    default:
      // The other types come with their shot classes.
      return 0;
  }
  if (sound != 0) {
    cWork::SoundSPtr s;
    d->playSound(s, sound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  }
  cEffTDorranMuzzleFlash::create(block.mPos, pilot, block.mDir);
  if (d->mActionNotice) d->mActionNotice->mNoticeFlags |= 1u;
  mFiring = 1;
  mFiredThisFrame = 1;
  attach(shot);
  return 0;
}

// Runs the per-frame state of the gun. The boost is read first because the charge rate and the
// final reset depend on it, and ended shots are dropped so that the limits count living ones.
void cPshWorkT01Control::update(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return;
  mBoosted = d->mWeaponState == 2 ? 1 : 0;
  for (cPshTopCountControl::SPtr& list : mCountControls) list->removeEndedShots();
  const uint32_t all = getTypeMask(pilot, 0), held = getTypeMask(pilot, 2);
  // Cleared when nothing was pressed this frame; a held spray or charge raises it again further
  // down, so the flag lasts as long as the hold.
  if (getTypeMask(pilot, 1) == 0) mFiring = 0;
  const float dt = d->getDeltaTime();
  const bool spraying = setIn(all, kSplasher) && setIn(held, kSplasher);
  if (spraying) {
    mSprayTime = std::min(mSprayTime + dt, kSprayTimeMax);
    mFiring = 1;
    mSprayGrace = kSprayGraceTime;
  }
  // The charge runs while the Ex_Charge input is held; some actions keep
  // a held charge as it is, neither growing nor releasing.
  bool keep = false;
  if (setIn(all, kExCharge)) {
    const bool holding = setIn(held, kExCharge);
    if (isEventBusy()) mCharge = 0.0f;
    const int32_t state = d->mActionState;
    if (state == H::kFalling || state == H::kDead) {
      // A pilot who is falling or dead loses the charge even while he holds the input.
      mCharge = 0.0f;
    } else if (state == 5 || state == 9 || (state == 7 && d->mActionStep < 3)) {
      // In these actions a held charge is frozen. If the input is let go, the charge drops to 0
      // before the release test below, so it is lost without a shot.
      if (holding) keep = true;
      else mCharge = 0.0f;
    }
    if (holding) mFiring = 1;
    if (!keep) {
      // Boosting doubles the rate: 30 frames count as 60. The cap is the very value releaseCharge
      // compares with, so a capped charge counts as full.
      if (holding) mCharge = std::min(mCharge + d->getDeltaTime() * (mBoosted != 0 ? 2.0f : 1.0f), kChargeFull);
      else if (mCharge >= kChargeReady) releaseCharge(d);
    }
  }
  if (!spraying) {
    // A short pause costs only its own length: with 100 frames of spray, a pause of 5 within the
    // grace leaves 95. Once the grace has run out the spray time drops to 0, and splasherLife
    // gives the full life again.
    mSprayGrace -= dt;
    if (mSprayGrace < 0.0f) {
      mSprayGrace = 0.0f;
      mSprayTime = 0.0f;
    }
    mSprayTime = std::max(0.0f, mSprayTime - dt);
  }
  // This has to come after the release above, which still needs the charge to choose the kind.
  if (!(setIn(held, kExCharge) && setIn(all, kExCharge)) && !keep) mCharge = 0.0f;
  // The heat cools only while the Wide input is released.
  if (!(setIn(all, kWide) && setIn(held, kWide))) mWideHeat = std::max(0.0f, mWideHeat - d->getDeltaTime());
  if (mBoosted != 0) {
    // While boosted, spray time and heat start from 0 on every update, so long firing does not
    // shorten the spray's life or build up heat that weakens the Wide.
    mSprayTime = 0.0f;
    mWideHeat = 0.0f;
  }
}

// ---- Shots ----

void cPshWorkT01Base::setupShell(const uint32_t* straight, const uint32_t* diagonal, const HitAttackData* records,
                                 uint8_t directional) {
  // Null records make a shell that cannot hit: the counts become 0 and the sub-records are left
  // out too. The stab is set up this way. Otherwise the table must hold four rows, one per
  // element.
  const bool hits = records != nullptr;
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStraightTracks = straight;
  seq.mDiagonalTracks = diagonal;
  seq.mAttackRecords = records;
  seq.mAttackCount = records != nullptr ? 4 : 0;
  seq.mSubRecords = hits ? kSubRecords : nullptr;
  seq.mSubCount = hits ? 2 : 0;
  seq.mDirectional = directional;
  setupSeq(seq);
  // Sorting uses the sprite in mSeq, so it has to follow setupSeq.
  addShotYSort();
}

// Fills a setup for shots that play one fixed track instead of choosing by direction. The count
// must match the table: 4 for the whip records, 1 for the flame explosion.
cPshWorkTopBase::cSeqParam cPshWorkT01Base::trackSeq(uint32_t startTrack, const HitAttackData* records,
                                                     uint32_t count) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = startTrack;
  seq.mAttackRecords = records;
  seq.mAttackCount = count;
  seq.mSubRecords = kSubRecords;
  seq.mSubCount = 2;
  return seq;
}

void cPshWorkT01Base::addShotYSort(float offset) { addDispSortObjSeqLayer(this, mSeq.get(), offset, kSortGroup); }

// Applies the boost factor on top of the base class's result. The cast drops the fraction, so 15
// at factor 1.5 is 22.5 and deals 22. A type outside 0 to 7 has no factor and keeps its damage.
void cPshWorkT01Base::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cPshWorkTopBase::modifyDealtDamage(contact, result);
  const int32_t type = mCreateArgs[0];
  if (mCreateArgs[3] != 1 || type < 0 || type >= 8) return;
  result.mDamage = static_cast<int16_t>(static_cast<float>(result.mDamage) * kBoostFactor[type]);
}

bool cPshWorkT01Base::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  // The contact is seen from the side that was hit: its own work is the target, and the opponent's
  // record is this shot's attack.
  cHitWork* target = getContactOwnWork(contact);
  cPlTDorran* pilot = cPlTDorran::dtiCast(mShooter.get());
  if (target != nullptr && pilot != nullptr &&
      (target->getType() == kWorkKindEnemy || target->getType() == kWorkKindBoss)) {
    // Of all types G_Vollan alone fills the special gauge, and only on enemies and bosses. A
    // kGainReaction hit is worth half as much again; for other types the gain stays 0 through the
    // same steps.
    float gain = mCreateArgs[0] == cPshWorkT01Control::kGVollan ? kGaugeGain : 0.0f;
    cHitResultData r;
    if (const HitAttackData* own = getContactOpponentRect(contact)) r.mAttack = *own;
    if (getHitReaction(contact, fresh, r) == kGainReaction) gain *= 1.5f;
    pilot->addSpecialGauge(gain);
  }
  return cPshWorkTopBase::onDamageDealt(contact, fresh);
}

cPshWorkT01G_Vollan::cPshWorkT01G_Vollan(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  // mSeqIndex is the element and picks both the flying track and the hit track, so it is brought
  // into 0 to 3 before either is used.
  if (mSeqIndex < 0 || mSeqIndex > 3) mSeqIndex = 0;
  setupShell(gVollanTracks().straight, gVollanTracks().diagonal, kGVollanRecords);
}

cPshWorkT01Wide::cPshWorkT01Wide(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  // A kind from outside the three takes the weakest.
  if (mCreateArgs[1] < 0 || mCreateArgs[1] > 2) mCreateArgs[1] = 0;
  mSeqIndex = 0;
  setupShell(wideTracks(kind()).straight, wideTracks(kind()).diagonal, kWideRecords[kind()]);
}

cPshWorkT01Stinger::cPshWorkT01Stinger(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  mSeqIndex = 0;
  // The stab gets no hit records, so touching it does no damage; what it deals comes from
  // coSubAttachDamage.
  setupShell(stingerTracks(isStab()).straight, stingerTracks(isStab()).diagonal, isStab() ? nullptr : kStingerRecords);
}

// Remembers the work being touched, because onDamageDealt needs it to hang the stab on. A target
// that is not a cWork leaves the link null and gets no stab. It returns false in every case.
bool cPshWorkT01Stinger::checkDestroyOnHit(cHitWork* target, uint8_t fresh) {
  (void)fresh;
  if (!isStab() && target != nullptr && isTouchTarget(target)) mPendingTarget = dynamic_cast<cWork*>(target);
  return false;
}

bool cPshWorkT01Stinger::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  cPshWorkT01Base::onDamageDealt(contact, fresh);
  cWork* target = mPendingTarget.get();
  // Taken once and cleared at once, so one touch cannot leave two stabs.
  mPendingTarget.reset();
  cPshWorkT01Control* control = cPshWorkT01Control::dtiCast(mControl.get());
  if (target == nullptr || control == nullptr || mShooter.get() == nullptr) return false;
  mTarget = target;
  const float a = mAngle * kDegToRad;
  // The stab's direction is the nearest of the eight to the flight angle, so it points the way the
  // stinger flew in.
  control->attachStingerStab(mShooter.get(), getNearest8DirIndex(QelVec3(std::cos(a), std::sin(a), 0.0f)), target);
  return false;
}

bool cPshWorkT01Stinger::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isStab()) {
    // The link damage runs as a thread of its own beside the idle loop below, and it checks isEnd
    // itself so that it can close its line effect.
    startCoroutine(&cPshWorkT01Stinger::coSubAttachDamage, nullptr, 512);
    if (cEmWork* enemy = cEmWork::dtiCast(mTarget.get()))
      if (QelObjSeq* own = mSeq.get())
        if (QelObjSeq* body = enemy->mSeq.get()) own->setLayer(body->layer());
  }
  for (;;) {
    // Cleared every frame, so a touch that led to no damage cannot place a stab at a later,
    // unrelated hit.
    mPendingTarget.reset();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Links the stab to an active striker of the pilot's sub-weapon: while one exists, a line joins
// the two and the target takes damage at intervals. What must survive a yield is kept in L, and
// the effects are weak links because they may end on their own.
bool cPshWorkT01Stinger::coSubAttachDamage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float tick = kLinkFirstHit; QelTWeakPointer<cEffTDorranLine> host;
                QelTWeakPointer<cLineElectricalEffectData> line;);
  QEL_CO_BEGIN();
  for (;;) {
    if (isEnd()) {
      if (cEffTDorranLine* host = L.host.get()) host->requestEnd();
      L.host.reset();
      QEL_CO_RETURN();
    }
    {
      cWork* target = mTarget.get();
      cEmWork* enemy = cEmWork::dtiCast(target);
      // Raising the request does not leave the loop at once. This pass runs to its end, and the
      // next one sees isEnd and closes the line effect.
      if (enemy == nullptr || target->isKill() || (enemy->mStatusFlags & kStatusDying) != 0) mEndRequest = 1;
      cPlTDorran* pilot = cPlTDorran::dtiCast(mShooter.get());
      cPshWorkT02Control* sub = pilot != nullptr ? pilot->subWeapon() : nullptr;
      cPshWorkT02F_Striker* striker = sub != nullptr ? sub->findActiveStriker() : nullptr;
      if (L.host.get() == nullptr) L.host = cEffTDorranLine::create(this, hashName("Thunder_End"));
      if (striker != nullptr) {
        if (L.line.get() == nullptr)
          if (cEffTDorranLine* host = L.host.get())
            L.line = host->addElectricalLine({"Pl01_Thunder.osb", 23, hashName("Thunder"), hashName("Root")});
        // The timer runs only while a striker is active and keeps its value in between, so a new
        // striker goes on from where the last one stopped. The first hit waits kLinkFirstHit,
        // later ones kLinkPeriod.
        L.tick -= getDeltaTime();
        if (L.tick <= 0.0f) {
          L.tick = kLinkPeriod;
          if (target != nullptr && !target->isKill()) {
            if (cHitWork* hit = cHitWork::castFrom(target)) applyForceDamage(hit, kLinkDamageKind);
            sub->mLinkSoundTime = cPshWorkT02Control::kLinkSoundTime;
          }
        }
      }
      if (cLineElectricalEffectData* line = L.line.get()) {
        if (striker != nullptr && target != nullptr && !target->isKill()) {
          // Both ends are set anew each frame, since striker and target move. When either is gone
          // the line gets its closing track and the link is dropped, so a later striker gets a
          // fresh line.
          striker->getCenterPos(line->mStart);
          target->getCenterPos(line->mEnd);
        } else {
          line->changeTrack(hashName("Thunder_End"));
          L.line.reset();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT01Stinger::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  // A flying stinger that struck something plays its hit animation to the end before it is
  // removed. A stab, or a stinger that ran out of time, goes at once.
  if (!isStab() && isContactEnd()) QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hashName("Lv7_01_Hit")));
  setKill(true);
  QEL_CO_END();
}

cPshWorkT01Ex_Charge::cPshWorkT01Ex_Charge(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  if (mCreateArgs[1] < 0 || mCreateArgs[1] > 2) mCreateArgs[1] = 0;
  // The kind is settled first because the element depends on it: only kind 2 has tracks by
  // element, so kind 1 with element 3 falls back to 0.
  if (kind() != 2 || mSeqIndex < 0 || mSeqIndex > 3) mSeqIndex = 0;
  setupShell(exChargeTracks(kind()).straight, exChargeTracks(kind()).diagonal, kExChargeRecords[kind()]);
}

uint32_t cPshWorkT01Ex_Charge::hitTrack(int32_t kind, int32_t element) {
  static const uint32_t kHits[3] = {hashName("Lv7_01_Hit"), hashName("Lv7_02_Hit"), hashName("Lv7_03_Hit")};
  // Ice has one hit track for all kinds; for the other elements the kind decides, and an unknown
  // kind uses the first track.
  if (element == 3) return hashName("Lv1_I_Hit");
  return kind >= 0 && kind < 3 ? kHits[kind] : kHits[0];
}

void cPshWorkT01Ex_Charge::onBlockHit(uint32_t word) {
  cPshWorkT01Base::onBlockHit(word);
  // Charged kinds break through blocks: the flag the hit may have raised is taken back before
  // isEnd can see it, while the small kind 0 shot still ends there.
  if (kind() != 0) mDamageDealt = 0;
}

bool cPshWorkT01Ex_Charge::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  cPshWorkT01Base::onDamageDealt(contact, fresh);
  cHitWork* target = getContactOwnWork(contact);
  // A charged shot flies on through a target whose last health it took, and ends on one that
  // survives.
  if (kind() != 0 && target != nullptr && target->isHpEmpty()) mDamageDealt = 0;
  return false;
}

bool cPshWorkT01Ex_Charge::isEnd() {
  // Contact must not end a flame shot directly. coActionFlameType watches the contact flags
  // itself, makes the explosion and then raises mEndRequest; if contact counted here, the end
  // action could start before the explosion exists.
  if (isFlame()) return mEndRequest != 0 || mTimedOut != 0;
  return cPshWorkT01Base::isEnd();
}

bool cPshWorkT01Ex_Charge::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isFlame()) {
    // The flame's own action takes over; this thread ends rather than
    // stopping its own priority under itself.
    stopCoroutines(kActionPriority + 256);
    mActionHash = hashName("coActionFlameType");
    startCoroutine(&cPshWorkT01Ex_Charge::coActionFlameType, nullptr, kActionPriority);
    QEL_CO_RETURN();
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWorkT01Ex_Charge::coActionFlameType(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float travelled = 0.0f;);
  QEL_CO_BEGIN();
  while (mTerrainHit == 0 && mDamageDealt == 0 && mGuarded == 0) {
    // The distance is summed from speed and frame time: at speed 6 and a frame time of 1, ten
    // frames make 60. The flame bursts at the first contact or at kFlameReach, whichever comes
    // first.
    L.travelled += getDeltaTime() * mSpeed;
    if (L.travelled >= kFlameReach) break;
    QEL_CO_YIELD();
  }
  {
    cBootParam block;
    initBootParam(block);
    block.mShooter = mShooter.get();
    block.mPos = mObjController.mPosition;
    block.mAngle = mAngle;
    block.mSeqIndex = 1;
    block.mIgnoreTerrain = 1;
    block.mPierce = 1;
    block.mPassGuard = 1;
    // The burst stays alive off screen, so all its rings come out even when it starts at the edge.
    block.mEndOffScreen = 0;
    if (QelSSceneContext::getInstance() != nullptr)
      cPshWorkT01Control::attach(new cPshWorkT01Ex_Charge_FlameExplosion(block));
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkT01Ex_Charge::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  // The flame shot plays no hit track of its own, as the explosion already shows the impact.
  if (isContactEnd() && mSeqIndex != 1)
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hitTrack(kind(), mSeqIndex)));
  setKill(true);
  QEL_CO_END();
}

cPshWorkT01Ex_Charge_FlameExplosion::cPshWorkT01Ex_Charge_FlameExplosion(const cBootParam& block)
    : cPshWorkT01Base(block) {
  // A flame shot whose pilot is gone still explodes where it is.
  standWithoutShooter();
  setPosition(block.mPos.x, block.mPos.y, block.mPos.z);
  mPos = block.mPos;
  cSeqParam seq = trackSeq(hashName("Bomb_S"), kFlameExplosionRecords, 1);
  setupSeq(seq);
  // The shot's own sprite is loaded but hidden; what is seen are the sprites that
  // coActionExplosion loads for the single blasts.
  if (QelObjSeq* own = mSeq.get()) own->mParams.mVisible = 0;
}

bool cPshWorkT01Ex_Charge_FlameExplosion::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t rings = 0; float radius = 0.0f; float base = 0.0f; float wait = 0.0f;);
  QEL_CO_BEGIN();
  // A random start angle makes each burst look different. Ring by ring the radius grows by
  // kRingStep and the start turns by kRingTurn, so blasts of neighbouring rings need not line up.
  // Within a ring they stand 72 degrees apart, for example at 10, 82 and 154.
  L.base = randFloat() * 90.0f;
  while (L.rings < kRings) {
    ++L.rings;
    L.radius += kRingStep;
    L.base += kRingTurn;
    for (int32_t i = 0; i < kBlastsPerRing; ++i)
      startCoroutine(&cPshWorkT01Ex_Charge_FlameExplosion::coActionExplosion,
                     new QelCoArgscoActionExplosion(L.radius, L.base + static_cast<float>(i) * 72.0f), 0);
    for (L.wait = kRingFrames; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  }
  // The shot waits after the last ring because the blasts run as its own threads and need it alive
  // to finish.
  for (L.wait = kStayFrames; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkT01Ex_Charge_FlameExplosion::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq sprite;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionExplosion);
  ++mBlasts;
  // Loaded with this shot's hit parameters, so every blast can hit and uses the one flame record.
  // The sprite is kept in L because it has to last over the yields until its track ends.
  L.sprite.loadWithHitParams(kFile, this, kBlastLayer, true);
  L.sprite.play(hashName("Bomb_S"));
  // The blast's place is the radius along x turned by the angle; fmod brings an angle such as 400
  // back to 40.
  L.sprite.setPos(rotateVectorZDeg(QelVec3(A.radius, 0.0f, 0.0f), std::fmod(A.angle, 360.0f)));
  for (;;) {
    {
      QelObjSeq* seq = L.sprite.get();
      // A missing sprite or player also ends the wait; otherwise a blast that failed to load would
      // loop here for good.
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0) break;
    }
    QEL_CO_YIELD();
  }
  L.sprite.end();
  QEL_CO_END();
}

uint32_t cPshWorkT01G_Vollan::hitTrack(int32_t element) {
  static const uint32_t kHits[4] = {hashName("Lv7_01_Hit"), hashName("Lv1_F_Hit"), hashName("Lv1_T_Hit"),
                                    hashName("Lv1_I_Hit")};
  return element >= 0 && element < 4 ? kHits[element] : 0;
}

bool cPshWorkT01G_Vollan::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  // hitTrack gives 0 for an element outside 0 to 3, and then the shot is removed without an
  // animation.
  if (isContactEnd() && hitTrack(mSeqIndex) != 0)
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hitTrack(mSeqIndex)));
  setKill(true);
  QEL_CO_END();
}

cPshWorkT01Whip::cPshWorkT01Whip(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  setPosition(block.mPos.x, block.mPos.y, block.mPos.z);
  mPos = block.mPos;
  mStatusFlags |= kNoSparkStatus;
  bool mirrored = false;
  cSeqParam seq = trackSeq(startTrack(mDir, mirrored), kWhipRecords, 4);
  // The mirroring is set before setupSeq, so the sprite is set up with the scale it will be shown
  // at.
  mObjController.mScale.x = mirrored ? -1.0f : 1.0f;
  setupSeq(seq);
}

// Three tracks drawn to the right also serve the left through mirroring: direction 3 plays
// Lv6_Right at scale.x -1. Directions 0, 3 and 5 are the mirrored ones; 1 and any unknown value
// swing down.
uint32_t cPshWorkT01Whip::startTrack(int32_t dir, bool& mirrored) {
  static const uint32_t kRight = hashName("Lv6_Right"), kRightUp = hashName("Lv6_RightUp"),
                        kRightDown = hashName("Lv6_RightDown"), kUp = hashName("Lv6_Up"), kDown = hashName("Lv6_Down");
  mirrored = dir == 0 || dir == 3 || dir == 5;
  switch (dir) {
    case 0:
    case 2:
      return kRightDown;
    case 3:
    case 4:
      return kRight;
    case 5:
    case 7:
      return kRightUp;
    case 6:
      return kUp;
    default:
      return kDown;
  }
}

bool cPshWorkT01Whip::isGuardEffective(const QelHitContact& guard) {
  // An attack whose record does not ask for the guard's effect passes.
  const HitAttackData* record = getContactOpponentRect(guard);
  // A guard without a record is refused as well, before the base class is asked.
  if (record == nullptr || record->mEffect == 0) return false;
  return cPshWorkT01Base::isGuardEffective(guard);
}

bool cPshWorkT01Whip::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  if (cPlTDorran* pilot = cPlTDorran::dtiCast(mShooter.get()))
    if (cPshWorkT01Control* control = pilot->mainGun())
      control->createWhipReflection(pilot, getContactOpponentWork(contact));
  return cPshWorkT01Base::onGuarded(contact, fresh);
}

cPshWorkT01Whip_Reflection::cPshWorkT01Whip_Reflection(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  cSeqParam seq = trackSeq(hashName("Lv1_Right"), kWhipRecords, 4);
  setupSeq(seq);
  // The right-facing track is turned to the flight angle instead of choosing a track by direction.
  // The matrix lives in the sprite, so the update has to come after setupSeq has loaded it.
  mSeqAngle = mAngle;
  updateSeqTransform();
}
