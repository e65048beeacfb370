/*
 * Runs a vehicle's special-weapon shots as one class: the constructor clamps the kind and starts
 * the coroutine that the kind picks from a table. Each coroutine sets its hit record and track,
 * then does one step per yield until the shot ends itself with setKill. The hit callbacks leave a
 * mark in mHit, and the bomb, debris and charge loops read it on a later step to grow, burst or
 * lose charge. The vehicle is held through mShooter and looked up again on each step, because it
 * can disappear between two yields. The FullAB ball uses two coroutines in turn, and its charge
 * level, charge value and launch facing pass from the first to the second in members.
 */
#include "game/player_shots/cPshWorkS05.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffPlayer.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cPshWorkS05, cPshWork)

namespace {

using Ctl = QelObjController;

// useRecord passes a count of 1 with these lists, so a second entry added here would not be seen.
const uint32_t kSecondNone[] = {0};
const uint32_t kSecondCharge[] = {1};

// useRecord stores the address of a record, not a copy, so these must outlive every shot that
// points at them.
const HitAttackData kBurnRecord{0, 0, 80.0f, 0, 10, 16};
const HitAttackData kTouchRecord{2, 0, 0.0f, 0, 0, 0};
const HitAttackData kGrownRecord{1, 0, 50.0f, 1, 13, 0};
const HitAttackData kImpactRecord{0, 0, 120.0f, 1, 14, 0};
const HitAttackData kDrillRecord{0, 0, 80.0f, 0, 11, 16};
const HitAttackData kDebrisRecord{0, 0, 80.0f, 1, 12, 0};
const HitAttackData kChargeRecord{0, 0, 60.0f, 1, 15, 0};
const HitAttackData kBeam4Record{0, 0, 500.0f, 1, 16, 0};
const HitAttackData kBeam5Record{0, 0, 700.0f, 1, 16, 0};

// Indexed by the clamped kind. The order must match kCoroutines in the constructor, or mActionHash
// would name a different coroutine from the one running.
constexpr const char* kCoroutineNames[cPshWorkS05::kKindCount] = {
    "coActionBurn",  "coActionRepulsion",    "coActionImpact",   "coActionSpiral",
    "coActionSpiralParts", "coActionFullABCharge", "coActionRecharge",
};

// Sounds.
constexpr uint32_t kRepulsionThrow = 0x4D9448BDu, kRepulsionGrow = 0x066EBF9Cu, kRepulsionBomb = 0xBA53D584u;
constexpr uint32_t kImpactSound = 0x72385601u, kDebrisSound = 0xDC89C588u;
constexpr uint32_t kChargeStart = 0x654CA4C7u, kChargeTop = 0x1FC7881Eu;
// Indexed by charge level. chargeLevelOf returns 1 to 5, so entry 0 is a filler, and levels 4 and
// 5 share a label so that the step between them does not set the loop up again.
constexpr uint32_t kChargeLoops[6] = {0, 0xE83F3232u, 0xFFCE4BC3u, 0x175D6554u, 0x2EEC7EE5u, 0x2EEC7EE5u};
constexpr uint32_t kBeamSounds[4] = {0, 0x1E1095B0u, 0x1E39CEA8u, 0x1E65CB61u};
constexpr uint32_t kBigBeamLoop = 0xD9ADA371u, kBeam5Sound = 0x1EBBF511u;

// Repulsion throws, pixels per frame.
constexpr float kThrowX = 1.2f, kDriveThrowX = 3.2f, kThrowY = 2.5f, kFallAccel = -0.25f;
constexpr float kRepulsionRise = 14.0f;
// Half of the height 6 that coActionRepulsion gives to setTerrainHitBox; change the two together.
constexpr float kBombHalfHeight = 3.0f;
constexpr float kImpactTime = 34.0f;
constexpr float kChargeTick = 5.0f, kTouchLoss = 30.0f, kBallHeight = 48.0f;
constexpr float kDebrisMargin = 32.0f;
constexpr uint32_t kTerrainFlags = 0x10000u;
constexpr int32_t kAttachLayer = 20;
// The main-gun shot's work-definition word.
constexpr uint32_t kMainGunDef = 1;
// The gimmick whose touch grows a grown bomb again.
constexpr uint32_t kBombGimmickDef = 18;
constexpr uint32_t kGuardBossDef = 6;

// One row per area group 0 to 7, with the column drawn at random. Both columns of row 0 are the
// same, so group 0 gives one track whatever the draw.
const char* const kDebrisTracks[8][2] = {
    {"Missile_Right", "Missile_Right"}, {"Hahen_A0_01", "Hahen_A0_02"}, {"Hahen_B0_01", "Hahen_B0_02"},
    {"Hahen_C0_01", "Hahen_C0_02"},     {"Hahen_D0_01", "Hahen_D0_02"}, {"Hahen_E0_01", "Hahen_E0_02"},
    {"Hahen_F0_01", "Hahen_F0_02"},     {"Hahen_G0_01", "Hahen_G0_02"},
};
const char* const kOmegaTracks[4] = {"Hahen_Omega0_01", "Hahen_Omega0_02", "Hahen_Omega0_03", "Hahen_Omega0_04"};

// Keeps the kind usable as an index into the name and coroutine tables; a value out of range
// becomes 0, the burn.
int32_t clampKind(int32_t kind) { return kind >= 0 && kind < cPshWorkS05::kKindCount ? kind : 0; }

// The group is the top byte of the area code: 0x08000000 gives 8, which debrisTrack maps to
// kOmegaTracks. Without a game manager it is 0.
int32_t areaGroup() {
  cGameManager* game = getGameManager();
  return game != nullptr ? static_cast<int32_t>(game->getAreaCode() >> 24) : 0;
}

// The kind's sprite file; null where the character group has none.
const char* spriteFile(int32_t kind, int32_t group) {
  // Both callers test for null: the constructor reports it and loads no sprite, and coActionSpiral
  // then makes no companion effect.
  switch (kind) {
    case cPshWorkS05::kSpiral:
      if (group == 0) return "Pl_G-Vantor_01.osb";
      if (group == 1 || group == 2) return getVehicleOsbName(group);
      return nullptr;
    case cPshWorkS05::kRecharge:
      return group == kPshOwnFilesGroup ? "Pl_GiantPibbo_Effect.osb" : "Pl01_Effect.osb";
    default:
      return getSubWeaponFileName(group);
  }
}

// The flag belongs to the call site, so each site prints once per run, with the first value it
// met; later values stay silent.
void reportOnce(bool& reported, const char* what, int32_t value) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "%s %d: the special-weapon shot shows nothing of its own\n", what, value);
}

void effect(const char* file, const char* track, const QelVec3& at) {
  cEffWork00::cCreateInfo info;
  info.mFile = file;
  info.mTrack = hashName(track);
  info.mPosition = at;
  info.mMasterCheck = false;
  cEffWork00::create(info);
}

bool isMapCodeKind16At(cPshWork& shot, const QelVec3& at) {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr && codes->isMapCodeKind16(shot.getMapCodeAt(at));
}

// Gives 0 when there is no scroll engine or no stage scroll.
uint32_t screenCellAt(const QelVec3& at) {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  const QelScroll* scroll = scrolls != nullptr ? scrolls->stageScroll() : nullptr;
  return scroll != nullptr ? scroll->getScreenCell(at) : 0;
}

// The link is weak, so an effect that has already gone is skipped. The reset makes a second call
// harmless and lets the charge loop see that it may create a new effect.
void endEffect(QelTWeakPointer<cEffWork00>& link) {
  if (cEffWork00* e = link.get()) e->requestEnd();
  link.reset();
}

}  // namespace

// The base class receives the kind as passed in, while everything here works with the clamped
// mKind.
cPshWorkS05::cPshWorkS05(int32_t kind, int32_t variant)
    : cPshWork(kind, variant, 0, 0), mKind(clampKind(kind)), mVariant(variant) {
  setWorkDef(5);
  mVehicleGroup = currentCharacterGroup();
  if (const char* file = spriteFile(mKind, mVehicleGroup)) {
    mSeq.loadWithHitParams(file, this, 16, true);
  } else {
    static bool reported = false;
    reportOnce(reported, "Spiral drill of character group", mVehicleGroup);
  }
  // Gives the hit parameters a valid record from the start; the coroutine replaces it with its
  // own.
  useRecord(&kTouchRecord);
  faceGunShot(*this);
  // Both action priorities are emptied before the kind's coroutine starts, so that two actions do
  // not drive the shot at once. coActionFullABCharge does the same when it hands over.
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName(kCoroutineNames[mKind]);
  static constexpr bool (cPshWorkS05::*kCoroutines[kKindCount])(QEL_CO_PARAMS) = {
      &cPshWorkS05::coActionBurn,        &cPshWorkS05::coActionRepulsion,    &cPshWorkS05::coActionImpact,
      &cPshWorkS05::coActionSpiral,      &cPshWorkS05::coActionSpiralParts,  &cPshWorkS05::coActionFullABCharge,
      &cPshWorkS05::coActionRecharge,
  };
  startCoroutine(kCoroutines[mKind], nullptr, kActionPriority);
}

// Covers a shot destroyed before its coroutine reached its own clean-up: the loop sound and the
// charge effect would otherwise be left without anyone to end them.
cPshWorkS05::~cPshWorkS05() {
  if (mLoopSound) mLoopSound->stop(0.0f);
  endEffect(mChargeEffect);
  mShooter.reset();
}

void cPshWorkS05::attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t facing) {
  attachGunShot(*this, *this, vehicle, offsetX, offsetY, facing, kAttachLayer);
  if (mKind == kFullAb) {
    mChargeLevel = 0;
    mChargeValue = 0.0f;
    mRelease = 0;
  }
}

// Caps at the top but not at zero. The charge loop stops adding by itself at level 4, so level 5
// can be reached only through this call.
void cPshWorkS05::addCharge(float value) { mChargeValue = std::fmin(mChargeValue + value, kChargeMax); }

// The limits are inclusive: 29 is level 1, 30 is level 2, 99 is level 3, 100 is level 4 and 120 is
// level 5. Zero and below also give level 1, so an empty charge must be caught before this is
// called.
uint8_t cPshWorkS05::chargeLevelOf(float value) {
  if (value <= 29.0f) return 1;
  if (value <= 59.0f) return 2;
  if (value <= 99.0f) return 3;
  if (value <= 119.0f) return 4;
  return 5;
}

// Returns null outside groups 0 to 8; the caller then falls back to group 0. The masks keep the
// random value inside each table.
const char* cPshWorkS05::debrisTrack(int32_t group, uint32_t random) {
  if (group == 8) return kOmegaTracks[random & 3u];
  if (group < 0 || group > 7) return nullptr;
  return kDebrisTracks[group][random & 1u];
}

// The number handed to the vehicle's onShotEnd; -1 marks the kinds that do not report their end.
int32_t cPshWorkS05::endCounter() const {
  switch (mKind) {
    case kRepulsion: return 6;
    case kImpact: return 7;
    case kSpiral: return 8;
    case kFullAb: return 9;
    default: return -1;
  }
}

// Null when the shooter has gone and also when it is not a cPlSMABase, so callers must test the
// result.
cPlSMABase* cPshWorkS05::vehicle() const {
  cWork* w = mShooter.get();
  return w != nullptr ? cPlSMABase::dtiCast(w) : nullptr;
}

// False without a sequence or when another track is on, so a wait on it falls through at once if
// the track was not started.
bool cPshWorkS05::isPlaying(const char* track) const {
  QelObjSeq* seq = mSeq.get();
  return seq != nullptr && seq->trackHash() == hashName(track) && !mSeq.isTrackEnded();
}

// Loops that test this first use vehicle() without a null check in the same step. That holds only
// as long as no yield comes between the two.
bool cPshWorkS05::vehicleActive() const {
  cPlSMABase* v = vehicle();
  return v != nullptr && v->getHp() > 0;
}

// Replaces the record, its count and the defence kinds together; leaving out the second argument
// goes back to kSecondNone rather than keeping the former list.
void cPshWorkS05::useRecord(const HitAttackData* record, const uint32_t* second) {
  mHitParams->mAttackData = record;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = second != nullptr ? second : kSecondNone;
  mHitParams->mDefenceKindCount = 1;
}

void cPshWorkS05::setGroupWords(uint32_t attack, uint32_t defence) {
  mHitParams->mAttackGroup = attack;
  mHitParams->mDefenceGroup = defence;
}

// The handle is dropped on return, so a sound started here cannot be stopped later. Loops go
// through mLoopSound instead.
void cPshWorkS05::sound(uint32_t label) {
  SoundSPtr out;
  playSound(out, label, kSoundGroup, 0.0f, kSoundPriority);
}

// Takes the sign of the vehicle's x scale but keeps the shot's own size: a shot scaled 1.5 on a
// vehicle scaled -1 becomes -1.5.
void cPshWorkS05::follow(cPlSMABase& v, const QelVec3& at) {
  setControllerPosition(at);
  const float x = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = v.mObjController.mScale.x < 0.0f ? -x : x;
}

// Reports at most once. mEndTold is set even when the vehicle has gone, so the report is then
// dropped, not delayed.
void cPshWorkS05::tellEnd() {
  const int32_t counter = endCounter();
  if (counter < 0 || mEndTold != 0) return;
  mEndTold = 1;
  if (cPlSMABase* v = vehicle()) v->onShotEnd(counter);
}

bool cPshWorkS05::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The motion is advanced before the adjust control runs, so that the adjustment works on this
    // step's position.
    mObjController.update();
    {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Hits ----

bool cPshWorkS05::isTriggerContact(const QelHitContact& contact) {
  // Before release, the FullAB ball treats a contact whose own work is a player as a trigger. The
  // bomb does so for the gimmick while mGrowing is set, which is from its first grown step until
  // it ends. Everything else goes by the contact rectangle.
  cHitWork* own = getContactOwnWork(contact);
  if (mKind == kFullAb && mRelease == 0 && own != nullptr && own->getType() == kWorkKindPlayer) return true;
  if (mKind == kRepulsion && own != nullptr && own->getType() == kWorkKindGimmick &&
      own->mWorkDef == kBombGimmickDef && mGrowing != 0)
    return true;
  return isContactRectKind2(contact);
}

// For the FullAB ball every contact is a sensor except one with a main-gun shot; an unknown
// opponent counts as a sensor too. Other kinds have no sensor contacts here.
bool cPshWorkS05::isSensorContact(const QelHitContact& contact) {
  cHitWork* other = getContactOpponentWork(contact);
  if (mKind != kFullAb) return false;
  return !(other != nullptr && other->getType() == kWorkKindPlayerShot && other->mWorkDef == kMainGunDef);
}

// Adds 2.5 times the charge to a released shot of level 1 to 3: with a charge of 45, a damage of
// 60 becomes 60 + 112 = 172. Levels 4 and 5 are left alone because their records carry their own
// damage. The sum is made in 32 bits and capped before narrowing, or a large value would wrap to a
// negative one.
void cPshWorkS05::modifyDealtDamage(const QelHitContact&, cHitResultData& result) {
  if (mKind != kFullAb || mRelease == 0 || mChargeLevel > 3) return;
  const int32_t raised = result.mDamage + static_cast<int32_t>(mChargeValue * 2.5f);
  result.mDamage = static_cast<int16_t>(std::min<int32_t>(raised, INT16_MAX));
}

// A player shot that meets the FullAB ball gives true without setting mHit, so it does not cost
// the ball any charge. Any other hit is noted in mHit and the shot lives on until its coroutine
// decides.
bool cPshWorkS05::checkDestroyOnHit(cHitWork* target, uint8_t) {
  if (mKind == kFullAb && target != nullptr && target->getType() == kWorkKindPlayerShot) return true;
  mHit = 1;
  return false;
}

void cPshWorkS05::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  // A touch in the air is ignored; the bomb must have landed before one can make it grow.
  if (!isGrounded()) return;
  cHitWork* toucher = getContactOpponentWork(contact);
  if (toucher == nullptr) return;
  if (toucher->getType() == kWorkKindPlayer) {
    if (cPlWork* player = cPlWork::dtiCast(toucher)) player->enterSpecialState(contact);
    mHit = 1;
    return;
  }
  // This boss leaves mHit unset, so its touch does not grow the bomb.
  if (toucher->getType() == kWorkKindBoss && toucher->mWorkDef == kGuardBossDef) return;
  mHit = 1;
}

// ---- Kind 0: the burn ----

bool cPshWorkS05::coActionBurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  useRecord(&kBurnRecord);
  mSeq.play(hashName("BurnSpark_Start"));
  for (;;) {
    {
      // The vehicle is fetched inside a block that closes before the yield, so no raw pointer is
      // carried into the next step. What must last across yields is kept in L.
      cPlSMABase* v = vehicle();
      // A lost vehicle, a dead one and a cleared state all leave by the same path, through the
      // closing track.
      if (v == nullptr || v->getHp() <= 0 || !v->hasState(cPlSMABase::kStateBurnSpark)) break;
      follow(*v, v->mObjController.mPosition);
      QelObjSeq* seq = mSeq.get();
      if (seq != nullptr && seq->trackHash() == hashName("BurnSpark_Start") && mSeq.isTrackEnded())
        mSeq.play(hashName("BurnSpark"));
    }
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("BurnSpark_End"));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 1: the Repulsion bomb ----

bool cPshWorkS05::coActionRepulsion(QEL_CO_PARAMS) {
  // Phase 0 is the throw, 1 the rest on the ground waiting for a hit, 2 the grown bomb. L.explode
  // tells an exit with a blast from a silent one.
  QEL_CO_LOCALS(float timer = 0.0f; uint8_t phase = 0; uint8_t explode = 0;);
  QEL_CO_BEGIN();
  setTerrainHitBox(0, 0, 6, 6, static_cast<int32_t>(kTerrainFlags));
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  setGroupWords(2, 2);
  useRecord(&kTouchRecord);
  sound(kRepulsionThrow);
  {
    QelVec3 p = mObjController.mPosition;
    p.y += kRepulsionRise;
    setControllerPosition(p);
  }
  mSeq.play(hashName("RepulsionUpper"));
  {
    // The sign of the speed comes from the bomb's own direction, the size from the vehicle: 3.2
    // when it drives the way it faces, else 1.2. A vehicle facing left with mSpeedX at -2 gives a
    // left-facing bomb -3.2; reversing gives it -1.2.
    const bool left = mDirection == 1;
    float vx = left ? -kThrowX : kThrowX;
    float vy = kThrowY;
    if (cPlSMABase* v = vehicle()) {
      const bool left2 = v->mDirection == 1;
      if ((left2 && v->mSpeedX < 0.0f) || (!left2 && v->mSpeedX > 0.0f)) vx = left ? -kDriveThrowX : kDriveThrowX;
    }
    // With this key held the bomb starts at rest and simply drops.
    if (isKeyHold(25)) vx = vy = 0.0f;
    // On a kind 16 code no motion is started, and phase 0 below goes straight to the rest.
    if (!isOnKind16Code(*this)) {
      setTweenVelocityAccel(Ctl::kPosX, vx, 0.0f, Ctl::kForever);
      setTweenVelocityAccel(Ctl::kPosY, vy, kFallAccel, Ctl::kForever);
    }
  }
  for (;;) {
    // Leaving the screen, or meeting the end cell below, removes the bomb without a blast. A
    // running event or a timer that runs out sets L.explode and gives one.
    if (offScreenDistance(*this) > kRepulsionScreenMargin || L.explode != 0) break;
    if (vehicle() != nullptr && isEventBusy()) {
      L.explode = 1;
      break;
    }
    if ((L.phase == 1 || L.phase == 2) && screenCellAt(mObjController.mPosition) == kEndCell) break;
    if (L.phase == 0) {
      if (isOnKind16Code(*this)) {
        mObjController.stopMoveTweens();
        // Setting mHit here makes the resting bomb grow on the next step without being touched.
        mHit = 1;
        L.timer = kRestTime;
        L.phase = 1;
      } else {
        // Stops the sideways motion alone, so the bomb goes on falling.
        if ((mAdjustControl->mResult.flags & 0x33u) != 0) mObjController.mVelocityFactors[Ctl::kPosX] = 0.0f;
        if (isGrounded()) {
          // The bomb's position is its terrain box's centre: one pixel
          // under the box is half its height and one below.
          QelVec3 below = mObjController.mPosition;
          below.y -= kBombHalfHeight + 1.0f;
          if (isMapCodeKind16At(*this, below)) mHit = 1;
          mObjController.stopMoveTweens();
          L.timer = kRestTime;
          L.phase = 1;
        }
      }
    } else {
      if (L.phase == 1) {
        // The hit history is cleared with the change of record, so that works already touched by
        // the resting bomb can be hit by the grown one. mHit stays set, but phase 2 does not read
        // it.
        if (mHit != 0) {
          mSeq.play(hashName("RepulsionUpper_Grows"));
          setGroupWords(0, 0);
          useRecord(&kGrownRecord);
          clearHitHistory();
          sound(kRepulsionGrow);
          L.timer = kGrownTime;
          L.phase = 2;
        } else {
          L.timer -= getDeltaTime();
          if (L.timer <= 0.0f) L.explode = 1;
        }
      } else {
        mGrowing = 1;
        L.timer -= getDeltaTime();
        if (L.timer <= 0.0f) L.explode = 1;
      }
      // Ground can vanish under a resting bomb, so it must be able to fall again. The fall starts
      // only when no vertical tween is running; starting it on each step would keep resetting the
      // speed to zero.
      if (isGrounded()) mObjController.stopMoveTweens();
      else if (!hasTweenChannel(Ctl::kPosY)) setTweenVelocityAccel(Ctl::kPosY, 0.0f, kFallAccel, Ctl::kForever);
    }
    QEL_CO_YIELD();
  }
  tellEnd();
  if (L.explode != 0) {
    const QelVec3 p = mObjController.mPosition;
    QelObjSeq* seq = mSeq.get();
    // A grown bomb bursts in two places, 8 and 32 above its position; a small one bursts once at
    // its position.
    if (seq != nullptr && seq->trackHash() == hashName("RepulsionUpper_Grows")) {
      effect("Battle.osb", "Bomb_S", QelVec3(p.x, p.y + 8.0f, p.z));
      effect("Battle.osb", "Bomb_S", QelVec3(p.x, p.y + 32.0f, p.z));
    } else {
      effect("Battle.osb", "Bomb_S", p);
    }
    sound(kRepulsionBomb);
  }
  mGrowing = 0;
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 2: the Impact wave ----

bool cPshWorkS05::coActionImpact(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kImpactTime;);
  QEL_CO_BEGIN();
  useRecord(&kImpactRecord);
  mSeq.play(hashName("ImpactWave"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(27);
  shakeCamera(4.0f, 30.0f);
  sound(kImpactSound);
  // If the vehicle is lost, ImpactWave_Out was not started, so the wait below ends at once. When
  // the time runs out instead, the wave stops following and fades where it stands.
  while (vehicleActive()) {
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      mSeq.play(hashName("ImpactWave_Out"));
      break;
    }
    {
      cPlSMABase* v = vehicle();
      QelVec3 c;
      v->getCenterPos(c);
      follow(*v, c);
    }
    QEL_CO_YIELD();
  }
  while (isPlaying("ImpactWave_Out")) QEL_CO_YIELD();
  tellEnd();
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 3: the Spiral drill ----

bool cPshWorkS05::coActionSpiral(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t phase = 0;);
  QEL_CO_BEGIN();
  useRecord(&kDrillRecord);
  mSeq.play(hashName("Spiral_Drill_Start"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(7);
  if (const char* file = spriteFile(mKind, mVehicleGroup)) {
    cEffWork00::cCreateInfo info;
    info.mFile = file;
    info.mTrack = hashName("Spiral_Parts_Start");
    info.mMaster = this;
    info.mAttachToMaster = true;
    info.mLoop = true;
    info.mDrawLayer = 20;
    info.mPosition = mObjController.mPosition;
    mCompanion = cEffWork00::create(info);
  }
  for (;;) {
    {
      cPlSMABase* v = vehicle();
      // Leaves the outer loop, since the drill lives only as long as the vehicle is alive and in
      // its spiral state.
      if (v == nullptr || v->getHp() <= 0 || !v->hasState(cPlSMABase::kStateSpiral)) break;
      const QelVec3& vp = v->mObjController.mPosition;
      follow(*v, QelVec3(vp.x, vp.y - 2.0f + v->mBodyOffset, vp.z));
      if (L.phase == 0) {
        if (mSeq.isTrackEnded()) {
          mSeq.play(hashName("Spiral_Drill"));
          L.phase = 1;
        }
      } else {
        const float s = v->getSpinValue();
        const uint32_t track = hashName(s != 0.0f ? "Spiral_Drill_Naname" : "Spiral_Drill");
        // A spin of zero keeps the last direction; a negative one turns the drill to 1, a positive
        // one to 0.
        if (s != 0.0f) setDirection(s < 0.0f ? 1 : 0);
        QelObjSeq* seq = mSeq.get();
        // The track is played only when it differs; playing it on each step would hold it at its
        // first frame.
        if (seq != nullptr && seq->trackHash() != track) mSeq.play(track);
      }
      if (QelObjSeq* seq = mSeq.get()) seq->setLayer(v->isGrounded() ? 7 : 9);
      if (cEffWork00* parts = mCompanion.get()) {
        QelObjSeq* seq = mSeq.get();
        const uint32_t current = seq != nullptr ? seq->trackHash() : 0;
        // While the start track runs, want stays 0 and the parts keep their own start track. After
        // that they follow whichever of the two drill tracks is on.
        uint32_t want = 0;
        if (current == hashName("Spiral_Drill")) want = hashName("Spiral_Parts");
        if (current == hashName("Spiral_Drill_Naname")) want = hashName("Spiral_Parts_Naname");
        QelObjSeq* partsSeq = parts->seq();
        if (want != 0 && (partsSeq == nullptr || partsSeq->trackHash() != want)) parts->setSeqPlayEnd(want, true);
      }
    }
    QEL_CO_YIELD();
  }
  tellEnd();
  endEffect(mCompanion);
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 4: the Spiral debris ----

bool cPshWorkS05::coActionSpiralParts(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Variant 2 draws the side at random; 0 flies left and any other value right.
    const int32_t side = mVariant == 2 ? static_cast<int32_t>(getRandom() & 1u) : mVariant;
    const float sign = side != 0 ? 1.0f : -1.0f;
    const float vx = (randFloat() + 1.0f) * sign;
    const float vy = randFloat() * 2.0f + 4.0f;
    setTweenVelocityAccel(Ctl::kPosX, vx, 0.0f, Ctl::kForever);
    setTweenVelocityAccel(Ctl::kPosY, vy, kFallAccel, Ctl::kForever);
    const int32_t group = areaGroup();
    const char* track = debrisTrack(group, getRandom());
    // A group without tracks is reported and then shown with the first track of group 0, so that
    // the debris still has something to play.
    if (track == nullptr) {
      static bool reported = false;
      reportOnce(reported, "Spiral debris in area group", group);
      track = debrisTrack(0, 0);
    }
    mSeq.play(hashName(track));
  }
  setTerrainHitBox(0, 0, 6, 6, static_cast<int32_t>(kTerrainFlags));
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  useRecord(&kDebrisRecord);
  sound(kDebrisSound);
  // mHit is set by checkDestroyOnHit, mTerrainHit in the loop body. Both are tested after the
  // yield, so the debris ends one step after its contact.
  while (offScreenDistance(*this) <= kDebrisMargin && mHit == 0 && mTerrainHit == 0) {
    {
      mTerrainHit = hadTerrainContact(*this) ? 1 : 0;
      const uint32_t code = getMapCodeAt(mObjController.mPosition);
      // Cancels a terrain contact on a kind 16 code or where the code at the centre carries the
      // terrain flag, so the debris flies on there.
      if (isOnKind16Code(*this) || (code & kTerrainFlags) != 0) mTerrainHit = 0;
    }
    QEL_CO_YIELD();
  }
  // Debris that merely left the screen ends without smoke.
  if (mHit != 0 || mTerrainHit != 0) effect("Battle.osb", "Smoke_S", mObjController.mPosition);
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 5: the FullAB ball and its beam ----

bool cPshWorkS05::coActionFullABCharge(QEL_CO_PARAMS) {
  // L.charging is 0 during the start, 1 while the ball charges and 2 once the charge has run out.
  QEL_CO_LOCALS(float chargeTimer = kChargeTick; float drainTimer = kChargeTick; float shakeTimer = 0.0f;
                uint32_t loopLabel = 0; uint8_t charging = 0;);
  QEL_CO_BEGIN();
  mSeq.play(hashName("FA-BLAST_Start"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(27);
  sound(kChargeStart);
  useRecord(&kChargeRecord, kSecondCharge);
  setGroupWords(2, 2);
  mEndRequest = mChargeLevel = mRelease = 0;
  mChargeValue = 0.0f;
  mLoopSound = new cWorkSoundControl;
  // The ball's start: it rises into place over the vehicle.
  for (;;) {
    // mRelease is not looked at in this loop: a release during the start track takes effect on the
    // first charging step, as a level 1 shot.
    if (mEndRequest != 0) break;
    if (!vehicleActive()) {
      mEndRequest = 1;
      break;
    }
    {
      cPlSMABase* v = vehicle();
      const QelVec3& vp = v->mObjController.mPosition;
      follow(*v, QelVec3(vp.x, vp.y + kBallHeight, vp.z));
      if (mSeq.isTrackEnded()) {
        mSeq.play(hashName("FA-BLAST1"));
        useRecord(&kChargeRecord, kSecondCharge);
        mChargeLevel = 1;
        // Must start above zero, because the charging loop takes a value of zero or less as empty
        // and ends the ball.
        mChargeValue = 1.0f;
        v->addSpRate(-1);
        v->mStateFlags |= cPlSMABase::kStateFullAbCharge;
        L.loopLabel = kChargeLoops[1];
        mLoopSound->setup(this, L.loopLabel, kSoundGroup);
        mLoopSound->play();
        L.charging = 1;
        break;
      }
    }
    QEL_CO_YIELD();
  }
  while (L.charging != 0) {
    if (mEndRequest != 0) break;
    if (!vehicleActive()) {
      mEndRequest = 1;
      break;
    }
    {
      cPlSMABase* v = vehicle();
      const QelVec3& vp = v->mObjController.mPosition;
      follow(*v, QelVec3(vp.x, vp.y + kBallHeight, vp.z));
      const float dt = getDeltaTime();
      // Up to level 3, each tick of 5 adds 1 charge and takes 1 SP; an exhausted vehicle loses 1
      // charge per tick instead. Going from 1 to 100, where level 4 begins, thus takes 99 ticks,
      // about 495 frames. Each branch refills the other's timer, so a change of state starts with
      // a full tick. From level 4 on the charge neither grows nor drains here.
      if (!v->isExhausted()) {
        if (mChargeLevel <= 3) {
          L.chargeTimer -= dt;
          if (L.chargeTimer <= 0.0f) {
            mChargeValue += 1.0f;
            L.chargeTimer = kChargeTick;
            v->addSpAmount(-1);
          }
        }
        L.drainTimer = kChargeTick;
      } else {
        if (mChargeLevel <= 3) {
          L.drainTimer -= dt;
          if (L.drainTimer <= 0.0f) {
            mChargeValue -= 1.0f;
            L.drainTimer = kChargeTick;
          }
        }
        L.chargeTimer = kChargeTick;
      }
      // One touch costs 30, and clearing mHit keeps it from being charged again on the next step:
      // 50 falls to 20 and back to level 1, while 25 falls to 0 and ends the ball.
      if (mChargeLevel <= 3 && mHit != 0) {
        mChargeValue = std::fmax(mChargeValue - kTouchLoss, 0.0f);
        mHit = 0;
      }
      if (mChargeValue <= 0.0f) {
        mSeq.play(hashName("FA-BLAST_End"));
        mEndRequest = 1;
        L.charging = 2;
      }
    }
    // Must leave before the level code below, which would read the empty charge as level 1 and
    // replace FA-BLAST_End with FA-BLAST1.
    if (L.charging == 2) {
      QEL_CO_YIELD();
      break;
    }
    {
      cPlSMABase* v = vehicle();
      const uint8_t level = chargeLevelOf(mChargeValue);
      // mChargeLevel still holds the previous step's level, so the flash and its sound come once,
      // on entering level 5. The assignment must stay below this test.
      if (level == 5 && mChargeLevel != 5) {
        cEffWork00::cCreateInfo info;
        info.mFile = getPlayerEffectOsbName(static_cast<uint8_t>(mVehicleGroup));
        info.mTrack = hashName("Recharge");
        info.mMaster = this;
        info.mFollowMaster = true;
        info.mPosition = mObjController.mPosition;
        cEffWork00::create(info);
        sound(kChargeTop);
      }
      mChargeLevel = level;
      // The loop is set up only when its label changes, though play is called on every step.
      if (kChargeLoops[level] != L.loopLabel) {
        L.loopLabel = kChargeLoops[level];
        mLoopSound->setup(this, L.loopLabel, kSoundGroup);
      }
      mLoopSound->play();
      {
        char name[] = "FA-BLAST0";
        // Index 8 is the digit, so level 3 gives FA-BLAST3.
        name[8] = static_cast<char>('0' + level);
        QelObjSeq* seq = mSeq.get();
        if (seq != nullptr && seq->trackHash() != hashName(name)) mSeq.play(hashName(name));
      }
      if (level >= 4) {
        L.shakeTimer -= getDeltaTime();
        if (L.shakeTimer <= 0.0f) {
          shakeCamera(level == 4 ? 1.0f : 2.0f, 8.0f);
          L.shakeTimer = 60.0f;
        }
      }
      // The charge effect shows from level 1 to 3 while the vehicle has SP:
      // at 4 and above or exhausted there is none, and none is made again
      // until the state leaves (no effect made and ended frame after frame).
      if (level >= 4 || v->isExhausted()) {
        endEffect(mChargeEffect);
      } else if (mChargeEffect.get() == nullptr) {
        cEffWork00::cCreateInfo info;
        info.mFile = getSubWeaponFileName(mVehicleGroup);
        info.mTrack = hashName("FA-BLAST_Charge1");
        info.mMaster = v;
        info.mFollowMaster = true;
        info.mLoop = true;
        info.mPosition = mObjController.mPosition;
        mChargeEffect = cEffWork00::create(info);
      } else if (cEffWork00* fx = mChargeEffect.get()) {
        QelObjSeq* fs = fx->seq();
        const uint32_t current = fs != nullptr ? fs->trackHash() : 0;
        if (level == 2 && current == hashName("FA-BLAST_Charge2")) fx->setSeqPlayEnd(current, false);
        if (level == 3 && current == hashName("FA-BLAST_Charge3")) fx->setSeqPlayEnd(current, false);
      }
      // Tested after the level has been brought up to date, so the shot leaves with this step's
      // charge.
      if (mRelease != 0) {
        mLaunchFacing = v->mDirection;
        break;
      }
    }
    QEL_CO_YIELD();
  }
  endEffect(mChargeEffect);
  while (isPlaying("FA-BLAST_End")) QEL_CO_YIELD();
  // Reached by every exit of the loops above, so the vehicle does not stay in its charging state
  // after a cancelled ball.
  if (cPlSMABase* v = vehicle()) v->mStateFlags &= ~cPlSMABase::kStateFullAbCharge;
  if (mLoopSound) mLoopSound->stop(0.0f);
  if (mEndRequest != 0 || mRelease == 0) {
    tellEnd();
    setKill(true);
    QEL_CO_RETURN();
  }
  // Reached only with a release and no end request. This coroutine runs at the priority being
  // cleared, so the handover must be its last work.
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionFullABShot");
  startCoroutine(&cPshWorkS05::coActionFullABShot, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cPshWorkS05::coActionFullABShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; uint8_t subPhase = 0; uint8_t end = 0;);
  QEL_CO_BEGIN();
  // Levels 1 to 3 share one record and get their extra damage from modifyDealtDamage; levels 4 and
  // 5 have records of 500 and 700.
  useRecord(mChargeLevel <= 3 ? &kChargeRecord : mChargeLevel == 4 ? &kBeam4Record : &kBeam5Record);
  setGroupWords(0, 0);
  for (;;) {
    if (L.end != 0) break;
    {
      cPlSMABase* v = vehicle();
      // A small shot fixes its facing on its first step, while a level 4 or 5 beam keeps reading
      // it from the vehicle. Without a vehicle the last facing stands.
      if (v != nullptr) mLaunchFacing = L.subPhase == 0 || mChargeLevel >= 4 ? v->mDirection : mLaunchFacing;
      const float d = mLaunchFacing == 1 ? -1.0f : 1.0f;
      if (mChargeLevel <= 3) {
        if (L.subPhase == 0) {
          setTweenVelocityAccel(Ctl::kPosX, 2.0f * d, 0.2f * d, Ctl::kForever);
          // The level is raised to at least 1, so neither a Shot0 track nor the empty sound entry
          // can be chosen.
          const char name[] = {'F', 'A', '-', 'B', 'L', 'A', 'S', 'T', '_', 'S', 'h', 'o', 't',
                               static_cast<char>('0' + std::max<int>(mChargeLevel, 1)), '\0'};
          mSeq.play(hashName(name));
          sound(kBeamSounds[std::max<int>(mChargeLevel, 1)]);
          L.subPhase = 1;
        }
        // The shot speeds up from 2 by 0.2 per frame, so it passes 4 after about ten frames; the
        // channel's time factor then goes to zero to end the acceleration.
        auto it = mObjController.mMotions.find(Ctl::kPosX);
        if (it != mObjController.mMotions.end() && it->second.acceleration != 0.0f &&
            std::fabs(mObjController.channelVelocity(Ctl::kPosX)) > 4.0f)
          mObjController.mTimeFactors[Ctl::kPosX] = 0.0f;
        if (offScreenDistance(*this) >= kBeamMargin) L.end = 1;
      } else if (L.subPhase == 0) {
        mSeq.play(hashName(mChargeLevel == 4 ? "FA-BLAST_Shot4" : "FA-BLAST_Shot5"));
        setDirection(mLaunchFacing);
        // 60/9 per frame for 9 frames lifts the beam by 60. The 16-frame wait set below outlasts
        // the rise.
        setTweenVelocity(Ctl::kPosY, 60.0f / 9.0f, 9.0f);
        shakeCamera(6.0f, 16.0f);
        if (!mLoopSound) mLoopSound = new cWorkSoundControl;
        mLoopSound->setup(this, kBigBeamLoop, kSoundGroup);
        mLoopSound->play();
        L.timer = 16.0f;
        if (mChargeLevel == 5) sound(kBeam5Sound);
        L.subPhase = 1;
      } else if (L.subPhase == 1) {
        // Keeps the beam with the vehicle in x and z until it is launched; y is left to the rise
        // tween. The base x moves along with the position.
        if (v != nullptr) {
          QelVec3 p = mObjController.mPosition;
          p.x = v->mObjController.mPosition.x;
          p.z = v->mObjController.mPosition.z;
          mObjController.mPosition.x = p.x;
          mObjController.mBasePosition.x = p.x;
          mObjController.mPosition.z = p.z;
        }
        L.timer -= getDeltaTime();
        if (L.timer <= 0.0f) L.subPhase = 2;
      } else if (L.subPhase == 2) {
        // The beam starts from rest and gains 0.2 per frame. The tween is set once, so a vehicle
        // that turns afterwards no longer changes its course.
        setTweenVelocityAccel(Ctl::kPosX, 0.0f, 0.2f * d, Ctl::kForever);
        setDirection(mLaunchFacing);
        L.timer = 0.0f;
        L.subPhase = 3;
      } else {
        // The timer enters at 0, so the first shake comes on the first step of the flight and then
        // every 10 frames.
        L.timer -= getDeltaTime();
        if (L.timer <= 0.0f) {
          shakeCamera(6.0f, 10.0f);
          L.timer = 10.0f;
        }
        if (offScreenDistance(*this) >= kBigBeamMargin) L.end = 1;
      }
      if (mLoopSound && mChargeLevel >= 4) mLoopSound->play();
    }
    QEL_CO_YIELD();
  }
  tellEnd();
  if (mLoopSound) mLoopSound->stop(30.0f);
  setKill(true);
  QEL_CO_END();
}

// ---- Kind 6: the recharge flash ----

bool cPshWorkS05::coActionRecharge(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  useRecord(&kImpactRecord);
  mSeq.play(hashName("Recharge"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(27);
  shakeCamera(2.0f, 16.0f);
  sound(kImpactSound);
  // Ends with the track or with the vehicle, whichever is first. There is no tellEnd here because
  // endCounter has no number for this kind.
  while (vehicleActive() && !mSeq.isTrackEnded()) {
    {
      cPlSMABase* v = vehicle();
      QelVec3 c;
      v->getCenterPos(c);
      follow(*v, c);
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
