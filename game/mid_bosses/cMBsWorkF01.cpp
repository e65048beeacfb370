/*
 * Runs a tracked mid-boss as a ring of coroutine steps: coActionStay waits, turns the boss towards
 * the arena centre and starts an attack picked by hit points, distance and history, and the
 * attacks lead back to it, directly or through follow-up steps. coMain measures the room once
 * before the first stay, and the attacks take their walls, hover height and stopping points from
 * those values. Bits in mFlags link the steps: the jug steps switch the boost on, which changes
 * weights, damage taken and trails, and the cool-down takes it off again. Facing right gives
 * sign() -1, so forward speeds and offsets carry a minus.
 */
#include "game/mid_bosses/cMBsWorkF01.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cMoveControlUtil.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/cEffBossDead.h"
#include "game/effects/cEffWork01.h"
#include "game/enemy_shots/cEshWorkMBsF01.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsDemoLink.h"

QEL_DEFINE_DTI(cMBsWorkF01, cMBsWork)
QEL_DEFINE_DTI(cMBsWorkF01::cEffWorkMBsF01, cEffWork)

cWork* cMBsWorkF01::makeShot(const QelVec3& pos, int32_t kind, int32_t facing, cWork* master, float extra) {
  return cEshWorkMBsF01::create(pos, kind, facing, master, extra);
}

void cMBsWorkF01::commandShot(cWork* shot, uint32_t bits) {
  // A work of another type fails the cast and is left alone. Bits are added to the shot's flags
  // and none are taken away here.
  if (cEshWorkMBsF01* s = cEshWorkMBsF01::dtiCast(shot)) s->mShotFlags |= bits;
}

// Shots are made and ordered about through these two pointers, so both can be replaced. Callers
// test them for null, and with no maker an attack runs its moves without shots.
cMBsWorkF01::ShotMaker cMBsWorkF01::sShotMaker = &cMBsWorkF01::makeShot;
cMBsWorkF01::ShotCommand cMBsWorkF01::sShotCommand = &cMBsWorkF01::commandShot;

namespace {

using F = cMBsWorkF01;

// Hit-rectangle entries of the body: contact attacks of power 1 and 2.
const HitAttackData kBodyAttacks[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0}};
const uint32_t kBodyDefence[] = {0};
constexpr int32_t kSortRect[4] = {0, 12, 40, 28};

constexpr float kConeHalf = 2.617994f;  // 150 degrees
constexpr float kTilt = 0.5235988f;     // 30 degrees
// The acceleration is the speed divided by the ramp, 2.6 / 70 = 0.03714, so the boss reaches hover
// speed just as the ramp ends. Change the three together.
constexpr float kHoverSpeed = 2.6f, kHoverAccel = 0.037142854f, kHoverRampFrames = 70.0f;
constexpr float kDriveSpeed = 1.6f, kChargeSpeed = 1.7f, kDrillSpeed = 10.0f;
// Both are distances in x: missiles of the hover are fired within 88 of the arena centre, and the
// axel charge ends within 240 of the wall ahead.
constexpr float kCentreBand = 88.0f, kAxelRange = 240.0f;
constexpr float kTrailStep = 16.0f;

// Sounds.
constexpr uint32_t kTurnSound = 0x204a0f77u, kAimSound = 0x0728874du, kHoverLoop = 0xb1a85e15u,
                   kShellSound = 0x068e0128u, kLandSound = 0x60788d25u, kDrillLoop = 0xa0b7823au,
                   kDrillGo = 0xd99a378cu, kDrillHit = 0xf05c1c8bu, kChargeLoop = 0x7499f321u,
                   kBeamLoop = 0x9a48edb9u, kBeamTurnSound = 0x2817c7b9u, kJumpSound = 0x4da7abdcu,
                   kStrikeSound = 0xa91824a7u, kCoolSound = 0x79076c88u;

// Weight rows by hit-point class (high, middle, low) and distance class
// (near, middle, far); the second half is the boosted column.
constexpr int32_t kWeights[2][3][3][5] = {
    {{{40, 30, 30, 0, 0}, {45, 25, 30, 0, 0}, {60, 10, 30, 0, 0}},
     {{45, 15, 30, 0, 10}, {30, 35, 25, 0, 10}, {55, 15, 15, 0, 15}},
     {{10, 30, 30, 0, 30}, {25, 30, 20, 0, 25}, {30, 20, 20, 0, 30}}},
    {{{40, 25, 35, 0, 0}, {40, 20, 40, 0, 0}, {50, 15, 35, 0, 0}},
     {{50, 20, 30, 0, 0}, {35, 30, 35, 0, 0}, {60, 20, 20, 0, 0}},
     {{20, 35, 30, 15, 0}, {30, 25, 15, 30, 0}, {35, 10, 25, 30, 0}}},
};

// Facing 0 gives -1 and facing 1 gives +1. Right is 0, so -sign(facing) points ahead of the boss
// and +sign(facing) behind it.
float sign(int32_t facing) { return 2.0f * static_cast<float>(facing) - 1.0f; }

// Stops the boss's loop sound when the attack that keeps it is unwound,
// however it ends.
struct LoopSoundGuard {
  // Weak, so that unwinding after the boss is gone does nothing. It starts empty; each coroutine
  // that holds a guard has to set it before its first loop sound.
  QelTWeakPointer<cMBsWorkF01> boss;
  ~LoopSoundGuard() {
    if (boss) boss->stopLoopSound();
  }
};

// The jump arc of the jug for a seat height h.
struct JugArc {
  // The arc leaves the ground at t = 0, peaks at h + 8 on frame 15 and is back at 0 on frame 30.
  // For h = 24, v is 4.27 and the peak 32, and the falling half passes the seat height at t =
  // 22.5.
  float v, a;
  explicit JugArc(float h) : v((h + 8.0f) * 4.0f / 30.0f), a(-2.0f * v / 30.0f) {}
  float at(float t) const { return a * t * t / 2.0f + v * t; }
};

}  // namespace

// ---- creation ----

cMBsWorkF01::cMBsWorkF01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDefId);
  setupResources();
  // These two run beside the actions under their own priorities, so a change of action leaves them
  // running.
  startCoroutine(&cMBsWorkF01::coMaVibrate, nullptr, kVibratePriority);
  startCoroutine(&cMBsWorkF01::coRegisterDemoName, nullptr, kDemoRegisterPriority);
}

cMBsWorkF01::~cMBsWorkF01() = default;

// Loads the body, the separate caterpillar sequence under it and the hit data. Contact stays
// switched off until coMain starts.
void cMBsWorkF01::setupResources() {
  mCaterpillarSeq.loadWithHitParams(kPackage, this, kCaterpillarLayer, true);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPaletteGroup));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 28;
  desc.mBox[3] = 20;
  desc.mBoxFlags = 0;
  desc.mCenterOffset = QelVec3(0.0f, 12.0f, 0.0f);
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "MBS_F01";
  setupResource(desc);
  // A top-view placement switches to the top-view ground state first.
  setTerrainMode(2);
  // Keeps the boss from hitting or being hit while it is placed and introduced; coMain turns it on
  // as the fight steps begin.
  setHitEnable(false);
  setLinkFlipScale(true);
  // Gives the caterpillar the body's texture set as its palette source, so that palette changes
  // show on both. It has to follow setupResource, because it needs the body sequence in mSeq.
  if (QelObjSeq* cat = mCaterpillarSeq.get()) {
    if (QelObjSeq* body = mSeq.get()) cat->setPaletteResource(body->textureSet());
  }
  mCaterpillarSeq.play(hashName("Caterpillar_Wait"));
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kSortRect);
}

QelWorkBase* cMBsWorkF01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                        int32_t c, uint32_t setName) {
  // The set name travels as the user word, and the placement's parameter becomes the first
  // creation integer.
  cMBsWorkF01* work = new cMBsWorkF01(param, a, b, c, static_cast<int32_t>(setName));
  QelVec3 at = pos;
  // The ground position is taken over when one is found; otherwise the boss stays at the placed
  // position.
  if (work->mAdjustControl->putOnGround(pos)) at = work->mObjController.mPosition;
  work->setPosition(at.x, at.y, at.z);
  return work;
}

// ---- overrides ----

bool cMBsWorkF01::isGuardEffective(const QelHitContact& guard) {
  // With kGuardAll set, any contact counts as guarded. The flag is up from the first jug step to
  // the last, and isGuardContact has to agree with this test.
  return cMBsWork::isGuardEffective(guard) || (mFlags & kGuardAll) != 0;
}

bool cMBsWorkF01::isGuardContact(const QelHitContact& contact) {
  return cMBsWork::isGuardContact(contact) || (mFlags & kGuardAll) != 0;
}

void cMBsWorkF01::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cMBsWork::filterTakenDamage(contact, result);
  // A boosted boss takes a tenth, cut towards zero: 25 becomes 2, and a hit below 10 does no
  // damage. This comes after the base filter, so it scales the base's result.
  if (mFlags & kBoosted) result.mDamage = static_cast<int16_t>(std::trunc(result.mDamage * 0.1f));
}

void cMBsWorkF01::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  // Just the low byte of the first argument reaches the show command; other commands go to the
  // base class.
  if (command == kMidBossCmdShow) applyMidBossCommand5(*this, static_cast<uint8_t>(a & 0xff));
  else cMBsWork::onEventCommand(command, a, b);
}

bool cMBsWorkF01::coRegisterDemoName(QEL_CO_PARAMS) {
  // Tries again every frame until the name is accepted, then ends.
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- small helpers ----

void cMBsWorkF01::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// Leaves a track alone if it is already playing, so repeated calls don't restart it. Code that
// needs a restart, such as the battery's shot, calls mSeq.play itself.
void cMBsWorkF01::playBody(const char* track) {
  const uint32_t hash = hashName(track);
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cMBsWorkF01::playCaterpillar(const char* track) { mCaterpillarSeq.play(hashName(track)); }

// The drive direction can differ from the facing after a turn in mid-drive; the tracks then run
// backwards.
void cMBsWorkF01::playCaterpillarMove(int32_t direction) {
  playCaterpillar(direction == mDirection ? "Caterpillar_Move" : "Caterpillar_Move_back");
}

void cMBsWorkF01::flipFacing() { setDirection(mDirection == kDirRight ? kDirLeft : kDirRight); }

void cMBsWorkF01::playPalette(const char* label) {
  if (QelObjSeq* pal = mSubSeq.get()) {
    pal->clearPaletteAnimes();
    pal->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), hashName(label));
  }
}

// Returns to the label set by setPaletteLabels, which is the strong palette during a boost and the
// plain one otherwise.
void cMBsWorkF01::playNormalPalette() {
  if (QelObjSeq* pal = mSubSeq.get()) {
    pal->clearPaletteAnimes();
    pal->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
}

// Changes which palettes count as normal and damaged, but plays nothing. Callers start a palette
// themselves afterwards.
void cMBsWorkF01::setPaletteLabels(const char* normal, const char* damage) {
  mPaletteLabels[kBlinkNone] = hashName(normal);
  mPaletteLabels[kBlinkDamage] = hashName(damage);
}

// Clears the palette animations if a flash is on and leaves none running, so code that goes on
// with the fight follows it with playNormalPalette.
void cMBsWorkF01::stopFlash() {
  if (mFlashPalette) {
    if (QelObjSeq* pal = mSubSeq.get()) pal->clearPaletteAnimes();
  }
  mFlashPalette = nullptr;
}

void cMBsWorkF01::startFlash() {
  stopFlash();
  if (QelObjSeq* pal = mSubSeq.get()) {
    pal->clearPaletteAnimes();
    mFlashPalette = pal->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), hashName("MuzzleFlash"));
  }
}

void cMBsWorkF01::moveBy(const QelVec3& delta) { setControllerPosition(mObjController.mPosition + delta); }

// Removes the motions of x, y and z. Speeds set with kForever run on until this is called, even
// across a change of step.
void cMBsWorkF01::stopPositionMotions() {
  for (int32_t c = 0; c < 3; ++c) mObjController.mMotions.erase(c);
}

// With no floor found it answers the boss's own height, which makes a fall computed from the
// difference zero long.
float cMBsWorkF01::floorBelow() {
  uint8_t hit = 0;
  const float y = queryMapPoint(*this, mObjController.mPosition, 16, 16, &hit);
  return hit ? y : mObjController.mPosition.y;
}

// A child's position is an offset from the boss, so the beam and the muzzle effects move along
// with it. Null is accepted, as the makers may answer it.
void cMBsWorkF01::attachChild(cWork* work) {
  if (work == nullptr) return;
  work->mLayerIndex = mLayerIndex;
  addChild(work);
  work->QelObjParams::mParent = this;
}

cWork* cMBsWorkF01::spawnShot(int32_t kind, const QelVec3& pos, int32_t facing, float extra) {
  cWork* shot = sShotMaker ? sShotMaker(pos, kind, facing, this, extra) : nullptr;
  // The axel blast is left out because it hangs on the boss as a child through attachChild and
  // gets its layer there. Without a scene there is no layer to join.
  if (shot != nullptr && kind != kShotAxelBlast && ::getCurrentScene() != nullptr) {
    const int32_t layer = kind == kShotSpark ? kEffectLayer : kShotLayer;
    shot->mLayerIndex = layer;
    shot->attachToLayer(layer, nullptr);
  }
  return shot;
}

cMBsWorkF01::cEffWorkMBsF01* cMBsWorkF01::spawnEffect(int32_t kind, const QelVec3& pos) {
  cEffWorkMBsF01* e = cEffWorkMBsF01::create(pos, kind, mDirection);
  if (e != nullptr && ::getCurrentScene() != nullptr) {
    e->mLayerIndex = kEffectLayer;
    e->attachToLayer(kEffectLayer, nullptr);
  }
  return e;
}

// The offset is given for a boss facing right, and the effect is created facing right too.
cMBsWorkF01::cEffWorkMBsF01* cMBsWorkF01::spawnChildEffect(int32_t kind, const QelVec3& offset) {
  cEffWorkMBsF01* e = cEffWorkMBsF01::create(offset, kind, kDirRight);
  attachChild(e);
  return e;
}

// ---- the brain ----

bool cMBsWorkF01::canJugBoost() const {
  // Needs a boss that is not boosted, a finished cool-down and at least one earlier choice, so the
  // boost can't open the fight.
  return (mFlags & kBoosted) == 0 && (mFlags & kChosen) != 0 && mJugCoolDown <= 0.0f;
}

// Picks the row by boost, hit points and horizontal distance to the player. Unboosted at 60% hit
// points and 200 pixels away, it is kWeights[0][1][1], or {30, 35, 25, 0, 10}.
const int32_t* cMBsWorkF01::getWeightRow() {
  QelVec3 target;
  getTargetPlayerPos(target, false);
  const float dx = std::fabs(target.x - mObjController.mPosition.x);
  const int32_t distance = dx <= 128.0f ? 0 : dx <= 256.0f ? 1 : 2;
  const int32_t hpMax = getHpMax();
  // Without a maximum the rate counts as 0, which selects the low hit-point rows instead of
  // dividing by zero.
  const float rate = hpMax > 0 ? getHpRate() : 0.0f;
  const int32_t hp = rate > 0.75f ? 0 : rate > 0.5f ? 1 : 2;
  return kWeights[(mFlags & kBoosted) ? 1 : 0][hp][distance];
}

// Draws an action in proportion to its weight. In the row {45, 25, 30, 0, 0} the total is 100, and
// a roll of 50 passes the first entry, leaves 5, and 5 < 25 gives action 1.
int32_t cMBsWorkF01::pickWeightedAction() {
  const int32_t* w = getWeightRow();
  uint32_t total = 0;
  for (int32_t i = 0; i < 5; ++i) {
    // Actions that can't be used now add nothing to the total, so the others share the whole range
    // of the roll.
    if (i == kJugBoost && !canJugBoost()) continue;
    if (i == kAxelBlast && (mFlags & kAxelUsed)) continue;
    total += static_cast<uint32_t>(w[i]);
  }
  // Avoids a remainder by zero when no action is allowed.
  uint32_t r = total != 0 ? getRandom() % total : 0;
  for (int32_t i = 0; i < 5; ++i) {
    const uint32_t wi = static_cast<uint32_t>(w[i]);
    if (r < wi) return i;
    r -= wi;
  }
  return kMainBattery;
}

// Forces milestones as hit points drop: a boost below 75%, then an axel blast below 50% and
// another below 30%. It sets the flag of a milestone as it answers, so call it once per choice.
int32_t cMBsWorkF01::getForcedAction() {
  if ((mFlags & kChosen) == 0) return kNone;
  const float rate = getHpRate();
  const bool boosted = (mFlags & kBoosted) != 0;
  if ((mFlags & kForcedBoostUsed) == 0 && rate < 0.75f && !boosted) {
    mFlags |= kForcedBoostUsed;
    return kJugBoost;
  }
  if ((mFlags & kForcedAxelHalf) == 0 && rate < 0.5f) {
    // The blast needs the boost first. Without it the boost is forced and the flag stays clear, so
    // the blast itself is answered at a later choice, once boosted. A boss dropping from 80% to
    // 40% thus gets a jug boost and then the blast.
    if (!boosted) return kJugBoost;
    mFlags |= kForcedAxelHalf;
    return kAxelBlast;
  }
  if ((mFlags & kForcedAxelThird) == 0 && rate < 0.3f) {
    if (!boosted) return kJugBoost;
    mFlags |= kForcedAxelThird;
    return kAxelBlast;
  }
  return kNone;
}

// Combines the weighted draw, the bars against it and the forced milestones, then records the
// result in the history that the next choice reads.
int32_t cMBsWorkF01::chooseNextAction() {
  int32_t p = pickWeightedAction();
  const int32_t f = getForcedAction();
  const int32_t* w = getWeightRow();
  // Bounded: a row with no allowed action answers the main battery.
  for (int32_t steps = 0;; ++steps) {
    // The first test stops a third use in a row: with battery, battery behind it, a drawn battery
    // is moved on. A weight of 0 also bars an action, so stepping on can't reach one that the row
    // rules out.
    const bool barred = (p == mLastAction && mLastAction == mPrevAction) || (p == kJugBoost && !canJugBoost()) ||
                        (p == kAxelBlast && (mFlags & kAxelUsed)) || w[p] == 0;
    if (!barred) break;
    // After five steps the search is back at the action it began with, so every action has been
    // tried.
    if (steps >= 5) {
      p = kMainBattery;
      break;
    }
    p = (p + 1) % 5;
  }
  // A forced action replaces the draw after the bars were checked, so it ignores the jug's waiting
  // time, the once-per-boost rule of the blast and the repeat limit.
  if (f != kNone) p = f;
  // From the first choice on, the jug boost and the forced milestones are open.
  mFlags |= kChosen;
  mPrevAction = mLastAction;
  mLastAction = p;
  return p;
}

// The name given here is hashed as the current action, and updateAxelTremor compares it. Keep the
// axel blast's name the same in both places.
void cMBsWorkF01::startAction(int32_t action) {
  switch (action) {
    case kMainBattery: switchTo(&F::coActionMainBattery, "coActionMainBattery"); break;
    case kFairyMissile: switchTo(&F::coActionFairyMissile, "coActionFairyMissile"); break;
    case kDrillTrain: switchTo(&F::coActionDrillTrain, "coActionDrillTrain"); break;
    case kAxelBlast: switchTo(&F::coActionAxelBlast, "coActionAxelBlast"); break;
    case kJugBoost: switchTo(&F::coActionJugBoostStart, "coActionJugBoostStart"); break;
    case kCoolDown: switchTo(&F::coActionCoolDown, "coActionCoolDown"); break;
    default: break;
  }
}

void cMBsWorkF01::startStay(float frames) {
  switchTo(&F::coActionStay, "coActionStay", new QelCoArgscoActionStay(frames));
}

// A boss exactly at the centre gets right as its answer.
int32_t cMBsWorkF01::facingForCentre() {
  QelVec3 c;
  getCenterPos(c);
  return mArenaCenterX < c.x ? kDirLeft : kDirRight;
}

// Compared with the body's centre, not its position. A player exactly on it counts as behind for a
// boss facing left and in front for one facing right.
bool cMBsWorkF01::isPlayerBehind() {
  QelVec3 target, c;
  getTargetPlayerPos(target, false);
  getCenterPos(c);
  const bool negative = target.x - c.x < 0.0f;
  return mDirection == kDirRight ? negative : !negative;
}

// Finds the floor and ceiling at the boss's place, then walks out along both sides for the walls.
// It runs once, from the start position; until then the height is 0, which coActionDieDef reads as
// not measured.
void cMBsWorkF01::measureArena() {
  const QelVec3 p = mObjController.mPosition;
  const float ceiling = queryMapRect(*this, p, 16, 16, nullptr);
  const float floor = queryMapPoint(*this, p, 16, 16, nullptr);
  // Rows a pixel inside the floor and the ceiling, so that neither surface
  // itself reads as a wall; one tile a sample.
  const float tile = 16.0f;
  const int32_t samples = static_cast<int32_t>(kArenaProbe / tile);
  QelAdjustControlGetDataResult r;
  const float right =
      QelAdjustControl::getDataSpanX(mAdjustControl.get(), p.x, tile, samples, floor + 1.0f, ceiling - 1.0f, 0, r);
  const float left =
      QelAdjustControl::getDataSpanX(mAdjustControl.get(), p.x, -tile, samples, floor + 1.0f, ceiling - 1.0f, 0, r);
  mArenaWidth = right - left;
  mArenaCenterX = (right + left) / 2.0f;
  mArenaHeight = ceiling - floor;
  mArenaCenterY = (ceiling + floor) / 2.0f;
}

// ---- main, idle dip, stay, turn ----

bool cMBsWorkF01::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float tremor = 0.0f;);
  QEL_CO_BEGIN();
  // The order matters: attacks started by the stay read the arena values, so measureArena has to
  // come first.
  setHitEnable(true);
  measureArena();
  startStay(0.0f);
  for (;;) {
    if (QelObjSeq* body = mSeq.get()) {
      if (QelObjSeq* cat = mCaterpillarSeq.get()) {
        // The caterpillar is a separate sequence, so hiding or showing the body has to be copied
        // to it every frame.
        if (body->mParams.mVisible == 0) cat->mParams.mVisible = 0;
        else if (cat->mParams.mVisible == 0) cat->mParams.mVisible = 1;
      }
    }
    updateAxelTremor(L.tremor);
    // Counts in all steps, so the jug's waiting time also passes during attacks and stays.
    if (mJugCoolDown > 0.0f) mJugCoolDown -= getDeltaTime();
    // Keeps the death effect on the body's centre, 2 pixels up, and follows the boss's visibility.
    // It is removed once the boss event code is no longer this boss's id.
    if (cWork* effect = mDeathEffect.get(); effect != nullptr && !effect->isKill()) {
      if (cHitWork* hit = cHitWork::dtiCast(effect); hit != nullptr && hit->mVisible != mVisible)
        hit->mVisible = mVisible;
      QelVec3 c;
      getCenterPos(c);
      c.y += 2.0f;
      effect->mObjController.mPosition = c;
      effect->mObjController.mBasePosition = c;
      if (getBossEventCode() != kBossId) effect->setKill(true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Makes the idle body dip by one pixel: 12 frames at rest, 2 frames down, over and over. Whether
// it is down now is read from the sequence's own offset, so no extra state is kept.
bool cMBsWorkF01::coMaVibrate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      const uint32_t track = getCurrentTrack();
      QelObjSeq* body = mSeq.get();
      const bool idle = track == hashName("Wait") || track == hashName("Turn") || track == hashName("Shot");
      if (body != nullptr && idle && isGrounded()) {
        const QelMatrix& m = body->mParams.mLocalMatrix;
        const bool zero = m[12] == 0.0f && m[13] == 0.0f;
        if (zero && L.t >= 12.0f) {
          mSeq.setPos(QelVec3(0.0f, -1.0f, 0.0f));
          L.t = 0.0f;
        } else if (!zero && L.t >= 2.0f) {
          mSeq.setPos(QelVec3(0.0f, 0.0f, 0.0f));
          L.t = 0.0f;
        }
        L.t += getDeltaTime();
      } else {
        // In the air or in another track the offset goes back to zero, so a dip can't stay on
        // during an attack.
        mSeq.setPos(QelVec3(0.0f, 0.0f, 0.0f));
        L.t = 0.0f;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The hub between attacks. It waits, turns towards the arena centre if needed and starts the next
// action, so attacks start facing the longer side of the room.
bool cMBsWorkF01::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  if (facingForCentre() != mDirection) QEL_CO_CALL(coActionTurn);
  if (mFlags & kBoosted) {
    // Each attack of a boost takes one from the counter here. With none left the cool-down takes
    // the place of a choice, so it leaves no mark in the action history.
    if (mBoostActionsLeft < 1) {
      startAction(kCoolDown);
      QEL_CO_RETURN();
    }
    --mBoostActionsLeft;
  }
  startAction(chooseNextAction());
  QEL_CO_END();
}

// The facing flips after the turn track has ended, so for its whole length mDirection still holds
// the old side. The caterpillar is left in its waiting track; a caller still driving has to start
// the move track again.
bool cMBsWorkF01::coActionTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(kTurnSound);
  mSeq.play(hashName("Turn"));
  playCaterpillar("Turn_Caterpillar");
  if (isGrounded()) spawnEffect(1, mObjController.mPosition);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  mSeq.play(hashName("Wait"));
  playCaterpillar("Caterpillar_Wait");
  flipFacing();
  QEL_CO_END();
}

// ---- shared attack operations ----

void cMBsWorkF01::playLoopSound(uint32_t label, uint32_t group) {
  // Off screen the loop stops. As the attacks call this every frame, it comes back when the boss
  // does.
  if (!isNearScreen()) {
    mSound.stop(0.0f);
    return;
  }
  // Set up again just on a change of sound, so the frame-by-frame calls don't restart it.
  if (mSound.mLabel != label || mSound.mGroup != group) mSound.setup(this, label, group);
  mSound.play();
}

// Starts at once with a timer of 0, then waits a random time. The spark takes the body's rotation
// so that it fits a wall or the ceiling.
void cMBsWorkF01::dropSparks(float& timer, bool shortInterval) {
  if (timer <= 0.0f) {
    if (cWork* spark = spawnShot(kShotSpark, mObjController.mPosition, mDirection))
      spark->mObjController.mRotation.z = mObjController.mRotation.z;
    timer = shortInterval ? 2.0f + 13.0f * randFloat() : 30.0f + 60.0f * randFloat();
  }
  timer -= getDeltaTime();
}

// Drops smoke by distance, not time, and swaps between two offsets. At the drill's 10 pixels a
// frame, 16 runs down to 6 and then -4, so a puff falls every second frame; at hover speed it is
// every seventh.
void cMBsWorkF01::dropTrail(float& left, uint8_t& side, bool hovering, bool forceSmoke) {
  const float s = side ? 1.0f : -1.0f, f = sign(mDirection);
  const bool tilted = mObjController.mRotation.z != 0.0f;
  QelVec3 offset;
  if (hovering) {
    // This branch serves movement that climbs, including the wall leg of the drill. Tilted and
    // facing right, the puffs lie 6 and 14 pixels to the left of the position.
    offset.x = tilted ? -(f * (4.0f * s - 10.0f)) : 4.0f * s;
  } else {
    offset.x = tilted ? -8.0f * f : 8.0f * f;
    offset.y = tilted ? -(4.0f * s + 12.0f) : 4.0f * s + 12.0f;
  }
  if (left <= 0.0f) {
    const QelVec3 at = mObjController.mPosition + offset;
    // A boosted boss leaves smoke shots instead of plain smoke effects, except where the caller
    // forces the effect, as in the drill's wind-up.
    if ((mFlags & kBoosted) && !forceSmoke) spawnShot(kShotSmoke, at, mDirection);
    else spawnEffect(3, at);
    left = kTrailStep;
    side = side ? 0 : 1;
  }
  // Uses the current speed, so a boss standing still uses up no distance and drops nothing more.
  const float vx = getTweenVelocity(0), vy = getTweenVelocity(1);
  left -= std::sqrt(vx * vx + vy * vy);
}

void cMBsWorkF01::fireAimedShot(float& timer, bool hovering) {
  if (timer <= 0.0f) {
    playOneShot(kAimSound);
    const float angle = getAimAngle();
    QelVec3 c;
    getCenterPos(c);
    // The angle carries the whole direction, so the facing passed is fixed to right.
    spawnShot(kShotMissile, c, kDirRight, angle);
    const bool boosted = (mFlags & kBoosted) != 0;
    // Frames between missiles: 10 in the hover, 8 when boosted and 4 in the fall.
    timer = hovering ? (boosted ? 8.0f : 10.0f) : 4.0f;
  }
  timer -= getDeltaTime();
}

// Aims at the player but keeps the shot within 150 degrees of straight ahead, which leaves a 60
// degree gap behind the boss. A target in the gap gets the nearer edge by height: level with the
// boss or above takes the upper edge, below it the lower one.
float cMBsWorkF01::getAimAngle() {
  const float r = mObjController.mRotation.z;
  float hi = r + kConeHalf, lo = r - kConeHalf;
  QelVec3 target, c;
  getTargetPlayerPos(target, false);
  getCenterPos(c);
  QelVec3 d = target - c;
  QelVec3 f(std::cos(r), std::sin(r), 0.0f);
  // Facing left, ahead is half a turn away, so the edges are turned and also swapped to keep hi
  // the upper one. Without tilt hi becomes 30 degrees and lo 330.
  if (mDirection == kDirLeft) {
    const float h = lo + std::numbers::pi_v<float>, l = hi + std::numbers::pi_v<float>;
    hi = h;
    lo = l;
    f = f * -1.0f;
  }
  const float len = d.length();
  // A target on the centre has no direction: aim straight ahead.
  if (!(len > 0.0f)) return std::atan2(f.y, f.x);
  d = d * (1.0f / len);
  // Rounding can push the product just past 1, where acos gives no number and a target dead ahead
  // would wrongly take an edge.
  const float dot = std::clamp(d.x * f.x + d.y * f.y + d.z * f.z, -1.0f, 1.0f);
  if (std::acos(dot) <= kConeHalf) return std::atan2(d.y, d.x);
  return d.y >= 0.0f ? hi : lo;
}

// Serves both the climb and the fall. The climb fires near the arena centre, leaves a trail and
// keeps the loop sound; the fall fires everywhere and leaves a trail when boosted.
void cMBsWorkF01::updateHoverGuns(float& shotTimer, float& left, uint8_t& side, bool hovering) {
  if (!hovering || std::fabs(mObjController.mPosition.x - mArenaCenterX) <= kCentreBand)
    fireAimedShot(shotTimer, hovering);
  if (hovering || (mFlags & kBoosted)) dropTrail(left, side, true, false);
  if (hovering) playLoopSound(kHoverLoop, kSoundGroup);
}

// Counts a contact just when the boss moves towards it, so the floor under a driving boss doesn't
// stop it. Set the speed first: a boss without speed is not blocked.
bool cMBsWorkF01::isMoveBlocked() {
  const float vx = getTweenVelocity(0), vy = getTweenVelocity(1);
  const uint32_t contact = cMoveControlUtil::contacts(this);
  if (vx > 0.0f && (contact & cMoveControlUtil::kContactRight)) return true;
  if (vx < 0.0f && (contact & cMoveControlUtil::kContactLeft)) return true;
  if (vy > 0.0f && (contact & cMoveControlUtil::kContactCeiling)) return true;
  if (vy < 0.0f && (contact & cMoveControlUtil::kContactFloor)) return true;
  // Moving right also ends by the measured arena, with no contact needed. A centre of 400 and a
  // width of 320 stop the nose at x = 559.
  return vx > 0.0f && mObjController.mPosition.x + kBodyHalfLength >= mArenaCenterX + mArenaWidth / 2.0f - 1.0f;
}

// ---- main battery and fairy missile ----

float cMBsWorkF01::getFarEdgeX() const {
  // The stopping point is 20 pixels short of the wall on the side the boss faces, so read it
  // before any turn.
  return mDirection == kDirLeft ? mArenaCenterX - mArenaWidth / 2.0f + 20.0f
                                : mArenaCenterX + mArenaWidth / 2.0f - 20.0f;
}

// Half the height above the centre is the ceiling, so the target lies 40 pixels under it: a floor
// at 0 and a ceiling at 224 give 112 + 112 - 40 = 184.
QelVec3 cMBsWorkF01::getHoverTarget() const {
  return QelVec3(getFarEdgeX(), mArenaHeight / 2.0f + mArenaCenterY - 40.0f, 0.0f);
}

// A boss already at the point gets zero speed instead of a division by a zero length.
// getHoverAccel uses the same direction, so ramp and climb lie on one line.
QelVec3 cMBsWorkF01::getHoverVelocity(const QelVec3& point) const {
  QelVec3 d = point - mObjController.mPosition;
  const float len = d.length();
  return len > 0.0f ? d * (kHoverSpeed / len) : QelVec3();
}

QelVec3 cMBsWorkF01::getHoverAccel(const QelVec3& point) const {
  QelVec3 d = point - mObjController.mPosition;
  const float len = d.length();
  return len > 0.0f ? d * (kHoverAccel / len) : QelVec3();
}

// Spaces the shells by distance driven. For a 400 pixel drive the step is 100 and shells go off
// past 100, 200 and 300; boosted, the step is about 67 and there are five.
bool cMBsWorkF01::canFireMainBattery(float step, float startX, int32_t fired) const {
  const int32_t most = (mFlags & kBoosted) ? 5 : 3;
  return fired < most && std::fabs(mObjController.mPosition.x - startX) > static_cast<float>(fired + 1) * step;
}

void cMBsWorkF01::fireMainBattery() {
  mSeq.play(hashName("Shot"));
  startFlash();
  playOneShot(kShellSound);
  const QelVec3& p = mObjController.mPosition;
  // The shell gets a world position, so the 26 pixels ahead are mirrored by the facing here. The
  // muzzle effect is a child and takes the plain offset.
  spawnShot(kShotShell, QelVec3(p.x - sign(mDirection) * 26.0f, p.y + 14.0f, p.z), mDirection);
  spawnChildEffect(0, QelVec3(26.0f, 14.0f, 0.0f));
}

// A negative timer means that no flash is on. A shot sets it to 0, and 13 frames later the normal
// palette returns and the timer is parked at -1.
void cMBsWorkF01::updateShotFlash(float& timer) {
  if (getCurrentTrack() != hashName("Wait") && mSeq.isTrackEnded()) mSeq.play(hashName("Wait"));
  if (timer >= 0.0f) {
    if (timer >= 13.0f) {
      stopFlash();
      playNormalPalette();
      timer = -1.0f;
    } else {
      timer += getDeltaTime();
    }
  }
}

bool cMBsWorkF01::coActionMainBattery(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t d = 0; float targetX = 0.0f; float step = 0.0f; float startX = 0.0f; float flash = -1.0f;
                float spark = 0.0f; int32_t fired = 0;);
  QEL_CO_BEGIN();
  // The drive direction is fixed here, because the body may turn to the player on the way while
  // the drive goes on to the same edge.
  L.d = mDirection;
  playCaterpillar("Caterpillar_Move");
  setTweenVelocity(0, sign(L.d) * -kDriveSpeed, QelObjController::kForever);
  L.startX = mObjController.mPosition.x;
  L.targetX = getFarEdgeX();
  L.step = std::fabs(L.targetX - L.startX) / ((mFlags & kBoosted) ? 6.0f : 4.0f);
  for (;;) {
    {
      const uint32_t contact = cMoveControlUtil::contacts(this);
      const float x = mObjController.mPosition.x;
      const bool done = L.d == kDirRight ? (L.targetX <= x || (contact & cMoveControlUtil::kContactRight))
                                         : (L.targetX >= x || (contact & cMoveControlUtil::kContactLeft));
      if (done) break;
    }
    if (isPlayerBehind()) {
      // The turn doesn't stop the drive. It leaves the caterpillar waiting, so the move track is
      // chosen again, backwards if the boss now faces away from its drive.
      QEL_CO_CALL(coActionTurn);
      playCaterpillarMove(L.d);
    }
    if (canFireMainBattery(L.step, L.startX, L.fired)) {
      L.flash = 0.0f;
      fireMainBattery();
      ++L.fired;
    }
    updateShotFlash(L.flash);
    dropSparks(L.spark, false);
    QEL_CO_YIELD();
  }
  stopPositionMotions();
  playBody("Wait");
  playCaterpillar("Caterpillar_Wait");
  stopFlash();
  playNormalPalette();
  startStay(30.0f);
  QEL_CO_END();
}

// Climbs in a straight line towards the far side of the room while firing missiles, then hands
// over to the fall. The nose is tilted 30 degrees down, and getAimAngle takes that tilt into
// account.
bool cMBsWorkF01::coActionFairyMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(LoopSoundGuard guard; cObjSeq hover; QelVec3 target; QelVec3 v; QelVec3 acc; float elapsed = 0.0f;
                float left = 0.0f; float shot = 0.0f; uint8_t side = 0;);
  QEL_CO_BEGIN();
  L.guard.boss = this;
  L.hover.load(kPackage, this, kHoverLayer);
  L.hover.play(hashName("Hover_Shell"));
  mObjController.mRotation.z = mDirection == kDirRight ? -kTilt : kTilt;
  L.target = getHoverTarget();
  L.v = getHoverVelocity(L.target);
  L.acc = getHoverAccel(L.target);
  setTweenVelocityAccel(0, 0.0f, L.acc.x, QelObjController::kForever);
  setTweenVelocityAccel(1, 0.0f, L.acc.y, QelObjController::kForever);
  // Speeds up from rest for 70 frames, in which the boss covers about 91 pixels, then goes on at
  // the fixed speed.
  for (L.elapsed = 0.0f; L.elapsed < kHoverRampFrames; L.elapsed += getDeltaTime()) {
    updateHoverGuns(L.shot, L.left, L.side, true);
    QEL_CO_YIELD();
  }
  setTweenVelocity(0, L.v.x, QelObjController::kForever);
  setTweenVelocity(1, L.v.y, QelObjController::kForever);
  for (;;) {
    {
      const uint32_t contact = cMoveControlUtil::contacts(this);
      const QelVec3& p = mObjController.mPosition;
      const bool across = mDirection == kDirRight ? (L.target.x <= p.x || (contact & cMoveControlUtil::kContactRight))
                                                  : (L.target.x >= p.x || (contact & cMoveControlUtil::kContactLeft));
      // Either coordinate ends the climb, since a wall or rounding can keep the other from being
      // reached.
      if (across || p.y >= L.target.y) break;
    }
    updateHoverGuns(L.shot, L.left, L.side, true);
    QEL_CO_YIELD();
  }
  stopPositionMotions();
  L.hover.play(hashName("Hover_Shell_End"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(8.0f));
  switchTo(&F::coActionFairyMissileFall, "coActionFairyMissileFall");
  QEL_CO_END();
}

bool cMBsWorkF01::coActionFairyMissileFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float shot = 0.0f; float left = 0.0f; uint8_t side = 0;);
  QEL_CO_BEGIN();
  mObjController.mRotation.z = 0.0f;
  // The boss has crossed the room, so it turns round for the fall and lands facing back towards
  // the middle.
  flipFacing();
  mObjController.tween(1, 5, false, -(mObjController.mPosition.y - floorBelow()), 40.0f);
  while (!isGrounded()) {
    updateHoverGuns(L.shot, L.left, L.side, false);
    QEL_CO_YIELD();
  }
  playOneShot(kLandSound);
  shakeCamera(4.0f, 10.0f);
  stopPositionMotions();
  spawnShot(kShotImpact, mObjController.mPosition, mDirection);
  startStay(60.0f);
  QEL_CO_END();
}

// ---- drill train ----

bool cMBsWorkF01::coActionDrillTrain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(LoopSoundGuard guard; cObjSeq drill;);
  QEL_CO_BEGIN();
  L.guard.boss = this;
  // The drill is a sequence of its own, kept in this coroutine's locals through the legs. The
  // follow-up steps get it by argument to play its ending.
  L.drill.loadWithHitParams(kPackage, this, kCaterpillarLayer, true);
  L.drill.play(hashName((mFlags & kBoosted) ? "Drilltrain_L" : "Drilltrain"));
  QEL_CO_CALL(coActionDrillTrainStart);
  QEL_CO_CALL(coActionDrillTrainGround);
  // An unboosted drill ends at the first wall and bounces off. A boosted one goes on up the wall
  // and back along the ceiling before it falls.
  if ((mFlags & kBoosted) == 0) {
    playOneShot(kDrillHit);
    QEL_CO_CALL_ARGS(coActionDrillTrainKnockBack, new QelCoArgsDrill(L.drill.mSeq));
    startStay(60.0f);
    QEL_CO_RETURN();
  }
  QEL_CO_CALL(coActionDrillTrainWall);
  QEL_CO_CALL(coActionDrillTrainCeil);
  playOneShot(kDrillHit);
  QEL_CO_CALL_ARGS(coActionDrillTrainFall, new QelCoArgsDrill(L.drill.mSeq));
  spawnShot(kShotImpact, mObjController.mPosition, mDirection);
  startStay(60.0f);
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float leg = 0.0f; float puff = 0.0f; float left = 0.0f; uint8_t side = 0;);
  QEL_CO_BEGIN();
  playBody("Drilltrain_Omen");
  playCaterpillar("Drilltrain_Omen_Caterpillar");
  L.leg = (mFlags & kBoosted) ? 50.0f : 60.0f;
  while (L.leg > 0.0f) {
    playLoopSound(kDrillLoop, kSoundGroup);
    if (L.puff <= 0.0f) {
      // Setting the distance to 0 makes dropTrail drop a puff now, as a boss standing still would
      // use up no distance. One comes every 15 frames, four in the 60 frames of a wind-up and four
      // in the 50 of a boosted one.
      L.left = 0.0f;
      dropTrail(L.left, L.side, false, true);
      L.puff = 15.0f;
    }
    L.leg -= getDeltaTime();
    L.puff -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainGround(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f; float spark = 0.0f; uint8_t side = 0;);
  QEL_CO_BEGIN();
  setTweenVelocity(0, sign(mDirection) * -kDrillSpeed, QelObjController::kForever);
  playOneShot(kDrillGo);
  while (!isMoveBlocked()) {
    playLoopSound(kDrillLoop, kSoundGroup);
    dropTrail(L.left, L.side, false, false);
    dropSparks(L.spark, true);
    QEL_CO_YIELD();
  }
  stopPositionMotions();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainWall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f; float spark = 0.0f; uint8_t side = 0;);
  QEL_CO_BEGIN();
  // Turns the nose up the wall for either facing.
  mObjController.mRotation.z = mDirection == kDirRight ? std::numbers::pi_v<float> / 2.0f
                                                       : -std::numbers::pi_v<float> / 2.0f;
  // On its side the body is 20 wide and 28 high, and the box centre moves 10 pixels away from the
  // wall. The shift after it takes the position, the body's underside, from the middle of the body
  // to the wall.
  setBodyBox(static_cast<int32_t>(sign(mDirection)) * 10, 0, 20, 28);
  moveBy(QelVec3(-sign(mDirection) * kBodyHalfLength, 0.0f, 0.0f));
  setTweenVelocity(1, kDrillSpeed, QelObjController::kForever);
  playOneShot(kDrillGo);
  while (!isMoveBlocked()) {
    dropSparks(L.spark, true);
    playLoopSound(kDrillLoop, kSoundGroup);
    dropTrail(L.left, L.side, true, false);
    QEL_CO_YIELD();
  }
  stopPositionMotions();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainCeil(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f; float spark = 0.0f; uint8_t side = 0; float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  mObjController.mRotation.z = std::numbers::pi_v<float>;
  // Upside down, the box hangs 10 pixels below the position, and the shift up brings the position
  // to the ceiling.
  setBodyBox(0, -10, 28, 20);
  moveBy(QelVec3(0.0f, kBodyHalfLength, 0.0f));
  // Runs opposite to the facing: a boss that went up the right wall comes back to the left.
  setTweenVelocity(0, sign(mDirection) * kDrillSpeed, QelObjController::kForever);
  playOneShot(kDrillGo);
  // The leg starts in a corner, so a block in the first 5 frames doesn't end it.
  while (!(isMoveBlocked() && L.elapsed >= 5.0f)) {
    dropSparks(L.spark, true);
    playLoopSound(kDrillLoop, kSoundGroup);
    dropTrail(L.left, L.side, false, false);
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  stopPositionMotions();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDrill);
  mObjController.mRotation.z = 0.0f;
  // The box goes from 10 below the position to 10 above it, and the move down by 20 cancels that:
  // y - 10 before, y - 20 + 10 after. Without the move the box would jump into the ceiling.
  setBodyBox(0, 10, 28, 20);
  moveBy(QelVec3(0.0f, -20.0f, 0.0f));
  // Upside down the nose pointed against the facing, so the flip keeps it pointing the way the
  // boss was travelling.
  flipFacing();
  // The drill's ending plays in a second coroutine, so that it can run on while this one waits for
  // the ground.
  startCoroutine(&F::coActionDrillTrainEnd, new QelCoArgsDrill(A.drill), kSecondActionPriority);
  mObjController.tween(1, 5, false, -(mObjController.mPosition.y - floorBelow()), 40.0f);
  while (!isGrounded()) QEL_CO_YIELD();
  playOneShot(kLandSound);
  shakeCamera(4.0f, 10.0f);
  stopPositionMotions();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainKnockBack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDrill);
  shakeCamera(8.0f, 30.0f);
  // Bounces 15 pixels back from the wall and 20 up in 15 frames. The fall after it is 100 long,
  // more than the rise, so the ground ends it and not the tween.
  mObjController.tween(0, 2, false, mDirection == kDirRight ? -15.0f : 15.0f, 15.0f);
  mObjController.tween(1, 2, false, 20.0f, 15.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(15.0f));
  startCoroutine(&F::coActionDrillTrainEnd, new QelCoArgsDrill(A.drill), kSecondActionPriority);
  mObjController.tween(1, 5, false, -100.0f, 30.0f);
  while (!isGrounded()) QEL_CO_YIELD();
  playOneShot(kLandSound);
  stopPositionMotions();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDrillTrainEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(LoopSoundGuard guard;);
  QEL_CO_BEGIN_ARGS(QelCoArgsDrill);
  // This step keeps the loop sound going by itself, so it has its own guard besides the one of the
  // drill attack.
  L.guard.boss = this;
  if (A.drill) A.drill->playTrack(hashName((mFlags & kBoosted) ? "Drilltrain_L_End" : "Drilltrain_End"), "main", true);
  playBody("Wait");
  playCaterpillar("Caterpillar_Wait");
  while (A.drill && !QelObjSeq::QelPlayer::isEnded(A.drill->player())) {
    playLoopSound(kDrillLoop, kSoundGroup);
    QEL_CO_YIELD();
  }
  if (A.drill) A.drill->mParams.mVisible = 0;
  QEL_CO_END();
}

// ---- axel blast ----

void cMBsWorkF01::updateAxelTremor(float& timer) {
  // Called from coMain every frame, but acts just during the axel blast. Once the charging flag is
  // cleared it shakes the camera, waits 10 frames and shakes again.
  if (mActionHash != hashName("coActionAxelBlast")) {
    timer = 0.0f;
    return;
  }
  if ((mFlags & kAxelCharging) == 0 && timer <= 0.0f) {
    shakeCamera(4.0f, 10.0f);
    timer = 10.0f;
  } else if (timer > 0.0f) {
    timer -= getDeltaTime();
  }
}

bool cMBsWorkF01::coActionAxelBlast(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(LoopSoundGuard guard; cObjSeq charge; QelTWeakPointer<cWork> beam; float spark = 0.0f;
                float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  L.guard.boss = this;
  // The charging flag holds back the camera tremor. The used flag keeps the weighted draw from
  // choosing a second blast until the cool-down clears it.
  mFlags |= kAxelCharging | kAxelUsed;
  L.charge.loadWithHitParams(kPackage, this, kAxelLayer, true);
  L.charge.play(hashName("Axelblast_Charge"));
  L.charge.setPos(QelVec3(20.0f, 15.0f, 0.0f));
  playCaterpillar("Caterpillar_Move");
  setTweenVelocity(0, sign(mDirection) * -kChargeSpeed, QelObjController::kForever);
  for (;;) {
    {
      const float wall = mArenaCenterX - sign(mDirection) * mArenaWidth / 2.0f;
      // Drives on until the wall ahead is 240 pixels away. With a centre of 400, a width of 640
      // and the boss facing right, the wall is at 720 and the charge ends at x = 480; a boss
      // already closer ends it at once.
      if (!(std::fabs(mObjController.mPosition.x - wall) > kAxelRange)) break;
    }
    playLoopSound(kChargeLoop, kSoundGroup);
    dropSparks(L.spark, false);
    QEL_CO_YIELD();
  }
  mFlags &= ~static_cast<uint32_t>(kAxelCharging);
  L.charge.end();
  if (cWork* beam = sShotMaker ? sShotMaker(QelVec3(20.0f, 15.0f, 0.0f), kShotAxelBlast, kDirRight, this, 0.0f)
                               : nullptr) {
    // Held weakly, so a beam that goes away early reads as null in the steps that get it.
    L.beam = beam;
    attachChild(beam);
  }
  QEL_CO_CALL_ARGS(coActionAxelBlastStart, new QelCoArgsBeam(L.beam));
  for (L.elapsed = 0.0f; L.elapsed < 5.0f; L.elapsed += getDeltaTime()) {
    playLoopSound(kBeamLoop, kSoundGroup);
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(coActionAxelBlastTurn, new QelCoArgsBeam(L.beam));
  flipFacing();
  playOneShot(kBeamTurnSound);
  QEL_CO_CALL_ARGS(coActionAxelBlastEnd, new QelCoArgsBeam(L.beam));
  startStay(100.0f);
  QEL_CO_END();
}

bool cMBsWorkF01::coActionAxelBlastStart(QEL_CO_PARAMS) {
  struct FlashGuard {
    QelTWeakPointer<cMBsWorkF01> boss;
    // Takes the flash off when the step is unwound in mid-flash, such as by the boss's defeat.
    ~FlashGuard() {
      if (boss && boss->mFlashPalette) boss->stopFlash();
    }
  };
  QEL_CO_LOCALS(FlashGuard guard; float flash = 0.0f; float spark = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsBeam);
  L.guard.boss = this;
  setTweenVelocity(0, sign(mDirection) * -kDriveSpeed, QelObjController::kForever);
  startFlash();
  spawnChildEffect(4, QelVec3(20.0f, 15.0f, 0.0f));
  L.flash = 0.0f;
  // The beam stays on while the boss creeps up to the wall. The flash ends after 10 frames, and -1
  // then marks it as done.
  while (!isMoveBlocked()) {
    dropSparks(L.spark, false);
    playLoopSound(kBeamLoop, kSoundGroup);
    if (L.flash > 10.0f) {
      stopFlash();
      playNormalPalette();
      L.flash = -1.0f;
    }
    if (L.flash >= 0.0f) L.flash += getDeltaTime();
    QEL_CO_YIELD();
  }
  playCaterpillar("Caterpillar_Wait");
  stopPositionMotions();
  QEL_CO_END();
}

// Swings the beam round in three parts: over the body, 2 frames later out in front again, and then
// the caller flips the boss. Positions are offsets from the boss.
bool cMBsWorkF01::coActionAxelBlastTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsBeam);
  if (cWork* beam = A.beam.get(); beam != nullptr && !beam->isKill()) {
    if (sShotCommand) sShotCommand(beam, kBeamTurn);
    beam->mObjController.mPosition = QelVec3(0.0f, 15.0f, 0.0f);
    beam->mObjController.mBasePosition = beam->mObjController.mPosition;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(2.0f));
  // Looked up again, because the beam may have ended during the wait.
  if (cWork* beam = A.beam.get(); beam != nullptr && !beam->isKill()) {
    if (sShotCommand) sShotCommand(beam, kBeamTurned);
    beam->mObjController.mPosition = QelVec3(20.0f, 15.0f, 0.0f);
    beam->mObjController.mBasePosition = beam->mObjController.mPosition;
  }
  QEL_CO_END();
}

bool cMBsWorkF01::coActionAxelBlastEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsBeam);
  for (L.elapsed = 0.0f; L.elapsed < 45.0f; L.elapsed += getDeltaTime()) {
    playLoopSound(kBeamLoop, kSoundGroup);
    QEL_CO_YIELD();
  }
  // Orders the beam to end instead of removing it here, which leaves its closing to the shot.
  if (cWork* beam = A.beam.get(); beam != nullptr && !beam->isKill() && sShotCommand) sShotCommand(beam, kBeamEnd);
  QEL_CO_END();
}

// ---- jug boost and cool-down ----

QelVec3 cMBsWorkF01::getJugSeatOffset() {
  // The node's place on the unmirrored body, which is the world offset with
  // the mirror taken back out.
  return mSeq.getNodeOffset(hashName("Jug"));
}

void cMBsWorkF01::createJugSeq() {
  const QelVec3 seat = getJugSeatOffset();
  mJugSeq.loadWithHitParams(kPackage, this, kJugLayer, true);
  mJugSeq.play(hashName("Boost_Jug_In"));
  // The jug starts on the ground, under the seat.
  mJugSeq.setPos(QelVec3(seat.x, 0.0f, 0.0f));
}

bool cMBsWorkF01::coActionJugBoostStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 seat; float t = 0.0f;);
  QEL_CO_BEGIN();
  // Stays on through the attack step too; coActionJugBoostEnd clears it, so a new way out of these
  // steps has to clear it as well.
  mFlags |= kGuardAll;
  playBody("Boost_Pellit_In");
  QEL_CO_YIELD();
  createJugSeq();
  L.seat = getJugSeatOffset();
  playOneShot(kJumpSound);
  // A seat at -8 or lower gives no arc up to it: the jug is put there at once.
  if (L.seat.y + 8.0f > 0.0f) {
    for (L.t = 0.0f; L.t < 30.0f; L.t += getDeltaTime()) {
      {
        const float y = JugArc(L.seat.y).at(L.t);
        // The jug is also below the seat on the way up, so landing is tested in the falling half
        // alone. For a seat at 24 that is frame 23.
        if (L.t >= 15.0f && y <= L.seat.y) break;
        putJug(QelVec3(L.seat.x, y, L.seat.z));
      }
      QEL_CO_YIELD();
    }
  }
  putJug(L.seat);
  playBody("Boost_Pellit_Landing");
  mJugSeq.play(hashName("Boost_Jug_Landing"));
  // The seat moves with the body's track, so the jug is put on it again after each change of
  // track.
  putJug(getJugSeatOffset());
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  switchTo(&F::coActionJugBoostAttack, "coActionJugBoostAttack");
  QEL_CO_END();
}

bool cMBsWorkF01::coActionJugBoostAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playBody("Boost_Pellit_AttackOmen");
  mJugSeq.play(hashName("Boost_Jug_AttackOmen"));
  putJug(getJugSeatOffset());
  while (!mJugSeq.isTrackEnded()) QEL_CO_YIELD();
  playOneShot(kStrikeSound);
  playBody("Boost_Pellit_Attack");
  mJugSeq.play(hashName("Boost_Jug_Attack"));
  putJug(getJugSeatOffset());
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  // From here damage blinks fall back to the strong palette. The labels change before the palette
  // is played.
  setPaletteLabels("Strong", "Strong_Damage");
  playPalette("Strong");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  playBody("Boost_Pellit_AttackReturn");
  mJugSeq.play(hashName("Boost_Jug_AttackReturn"));
  putJug(getJugSeatOffset());
  while (!mJugSeq.isTrackEnded()) QEL_CO_YIELD();
  switchTo(&F::coActionJugBoostEnd, "coActionJugBoostEnd");
  QEL_CO_END();
}

bool cMBsWorkF01::coActionJugBoostEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 seat; float t = 0.0f;);
  QEL_CO_BEGIN();
  L.seat = getJugSeatOffset();
  playBody("Boost_Pellit_OutLanding");
  mJugSeq.play(hashName("Boost_Jug_OutLanding"));
  putJug(L.seat);
  while (!mJugSeq.isTrackEnded()) QEL_CO_YIELD();
  mJugSeq.play(hashName("Boost_Jug_Out"));
  playOneShot(kJumpSound);
  // The way down continues the arc from the seat's height; without an arc
  // (seat at -8 or lower) the jug is put on the ground at once.
  if (JugArc(L.seat.y).a < 0.0f) {
    for (L.t = 0.0f; L.t < 30.0f; L.t += getDeltaTime()) {
      {
        const JugArc arc(L.seat.y);
        const float t2 = L.t + std::sqrt(-16.0f / arc.a);
        const float y = arc.at(t2);
        // The height is also near the ground at the start of an arc, so the test waits for the
        // second half.
        if (t2 >= 15.0f && y <= 0.0f) break;
        putJug(QelVec3(L.seat.x, y, L.seat.z));
      }
      QEL_CO_YIELD();
    }
  }
  putJug(QelVec3(L.seat.x, 0.0f, L.seat.z));
  if (QelObjSeq* jug = mJugSeq.get()) jug->requestEnd();
  mJugSeq.mSeq = nullptr;
  // The boost takes effect at the end of the jug steps, so neither the lower damage nor the other
  // weights apply before the jug has left.
  mFlags |= kBoosted;
  mBoostActionsLeft = kBoostActions;
  playBody("Wait");
  mFlags &= ~static_cast<uint32_t>(kGuardAll);
  startStay(60.0f);
  QEL_CO_END();
}

bool cMBsWorkF01::coActionCoolDown(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Clearing the used flag together with the boost allows one drawn axel blast for each boost.
  mFlags &= ~static_cast<uint32_t>(kBoosted | kAxelUsed);
  playBody("Cooldown");
  // The labels are set back first, so that playNormalPalette below, after the fading palette has
  // played, returns to the plain look.
  setPaletteLabels("Wait", "Damage");
  playPalette("Strong_End");
  playOneShot(kCoolSound);
  spawnEffect(2, mObjController.mPosition);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  playNormalPalette();
  playBody("Wait");
  // Starts the wait that canJugBoost checks; coMain counts it down.
  mJugCoolDown = kJugLockFrames;
  startStay(120.0f);
  QEL_CO_END();
}

// ---- appearance and death ----

bool cMBsWorkF01::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchTo(&F::coActionAppear, "coActionAppear");
  while ((mFlags & kAppeared) == 0) QEL_CO_YIELD();
  notifyBossAppearanceStart();
  QEL_CO_END();
}

// Marks the appearance as begun and holds the boss until the battle starts. It starts no action of
// its own.
bool cMBsWorkF01::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFlags |= kAppeared;
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkF01::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelCoArgscoSubActionDieBomb> bomb; float floor = 0.0f;);
  QEL_CO_BEGIN();
  playOneShot(kDefeatSound);
  shakeCamera(16.0f, 10.0f);
  playBody("Wait");
  playCaterpillar("Caterpillar_Wait");
  // Killed on the wall or the ceiling: upright again with the floor box (off
  // the ceiling by the fall leg's 20), so only the floor ends the fall.
  if (mObjController.mRotation.z != 0.0f) {
    // Tells ceiling from wall: the ceiling's rotation is about 3.14 and the wall's 1.57, while the
    // hover tilt is 0.52.
    if (std::fabs(mObjController.mRotation.z) > 2.0f) moveBy(QelVec3(0.0f, -20.0f, 0.0f));
    setBodyBox(0, 10, 28, 20);
  }
  mObjController.mRotation.z = 0.0f;
  setHitEnable(false);
  // One death effect at a time; coMain keeps it on the body from here on.
  if (!mDeathEffect || mDeathEffect->isKill()) {
    QelVec3 c;
    getCenterPos(c);
    c.y += 2.0f;
    mDeathEffect = cEffWork01::createMBsEffect(this, c);
  }
  stopPositionMotions();
  mObjController.tween(1, 5, false, -100.0f, 30.0f);
  // The fall ends on the ground at the measured arena floor (the floor it
  // stood on when the fight began), or on reaching that height: a body
  // killed against the ceiling or a wall reads as grounded where it touches
  // them, and a missing floor must not keep the defeat from being reported.
  L.floor = mArenaHeight > 0.0f ? mArenaCenterY - mArenaHeight / 2.0f : -3.4e38f;
  while (!(isGrounded() && (mArenaHeight <= 0.0f || mObjController.mPosition.y <= L.floor + 1.0f)) &&
         mObjController.mPosition.y > L.floor)
    QEL_CO_YIELD();
  stopPositionMotions();
  notifyBossDefeated();
  stopMove();
  // Kept in the locals so that the arguments outlive the started coroutine and its end can be
  // asked for below.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  startCoroutine(&F::coSubActionDieBomb, L.bomb.get(), kActionPriority);
  while (!L.bomb->isEnd()) QEL_CO_YIELD();
  // Sent after the explosion has ended, whereas the defeat notice went out on landing.
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

bool cMBsWorkF01::coSubActionDieBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    info.position = mObjController.mPosition;
    info.width = info.height = kDieBombSize;
    getCenterPos(info.focus);
    // Held weakly: both waits below end by themselves once the effect is gone, or at once if none
    // was made.
    L.effect = info.create();
  }
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  // A boss beaten while boosted still has the strong labels, so the plain ones are put back once
  // the explosion is over.
  setPaletteLabels("Wait", "Damage");
  playPalette("Wait");
  while (L.effect) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- effect work ----

const char* cMBsWorkF01::cEffWorkMBsF01::trackOf(int32_t kind) {
  static const char* const kTracks[5] = {"Muzzleflash", "Turn_Smoke", "Cooldown_Smoke", "Fairymissile_Smoke_S",
                                         "Axelblast_Muzzleflash"};
  // A kind outside 0 to 4 has no track, and the constructor then plays nothing.
  return kind >= 0 && kind < 5 ? kTracks[kind] : nullptr;
}

cMBsWorkF01::cEffWorkMBsF01::cEffWorkMBsF01(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  if (const char* track = trackOf(a)) mSeq.play(hashName(track));
  setLinkFlipScale(true);
}

cMBsWorkF01::cEffWorkMBsF01::~cEffWorkMBsF01() = default;

cMBsWorkF01::cEffWorkMBsF01* cMBsWorkF01::cEffWorkMBsF01::create(const QelVec3& pos, int32_t kind, int32_t facing) {
  // The kind travels as the first creation integer, from which the constructor picks the track.
  cEffWorkMBsF01* e = new cEffWorkMBsF01(kind, 0, 0, 0);
  placeAt(e, pos, 0);
  e->setDirection(facing);
  return e;
}

bool cMBsWorkF01::cEffWorkMBsF01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cEffWorkMBsF01::coActionStay), "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkF01::cEffWorkMBsF01::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && !mSeq.isTrackEnded()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}
