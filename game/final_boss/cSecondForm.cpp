/*
 * Runs the second form's fight, from its tables of tracks, palettes and shot data to its shells
 * and its death. A round starts in coActionStay, which rolls for a combination attack and
 * otherwise goes on to pick an action or, once the allowed shots are used up, to change element.
 * The picker weighs warp, slide, ground shot and air shot by distance and element, and those
 * actions lead back to the stay action. Both kinds of shot end up in coElementShot, which reads
 * its timing and tracks from a table row and fires through fireShells. Recoil, afterimages and
 * background fades run beside the actions in coroutines of their own, and guard objects in the
 * coroutine locals clean up when an action is cut short.
 */
#include "game/final_boss/cSecondForm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cEventNotices.h"
#include "game/final_boss/BsWork07AlterEgo.h"
#include "game/final_boss/BsWork07Drill.h"
#include "game/final_boss/BsWork07Shells.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(BsWork07::cSecondForm, cBsWork07)

namespace BsWork07 {
namespace {

// Rows in the element tables below run normal, red, green, blue, yellow, tired.
constexpr uint32_t kFormElements = 6;

// A null name becomes 0, which the background helpers take as no sequence. The tired element has
// no fades, so coBGControl passes through its fade steps without waiting.
template <std::size_t N>
std::array<uint32_t, N> formHashed(const std::array<const char*, N>& names) {
  std::array<uint32_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = names[i] != nullptr ? hashName(names[i]) : 0u;
  return out;
}

}  // namespace


uint32_t cSecondForm::getPaletteHash(uint32_t element, uint32_t state) {
  // Built once, on the first call. The columns are the change animation, the idle palette and the
  // damage palette.
  static const std::array<std::array<uint32_t, 3>, kFormElements> kTable = [] {
    const std::array<std::array<const char*, 3>, kFormElements> names = {{
        {"ChangeNormal", "Wait", "Damage"},
        {"ChangeRed", "Red", "RedDamage"},
        {"ChangeGreen", "Green", "GreenDamage"},
        {"ChangeBlue", "Blue", "BlueDamage"},
        {"ChangeYellow", "Yellow", "YellowDamage"},
        {"ChangeTired", "Tired", "TiredDamage"},
    }};
    std::array<std::array<uint32_t, 3>, kFormElements> out{};
    for (uint32_t e = 0; e < kFormElements; ++e) out[e] = formHashed(names[e]);
    return out;
  }();
  // Both indices are checked, so a wrong element or a wrong state throws instead of reading past a
  // row.
  return tableAt(tableAt(kTable, element), state);
}

uint32_t cSecondForm::getBgSequenceHash(uint32_t element) {
  static const std::array<uint32_t, kFormElements> kTable =
      formHashed(std::array<const char*, kFormElements>{"Purple", "Red", "Green", "Blue", "Yellow", "Black"});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getBgFadeInHash(uint32_t element) {
  static const std::array<uint32_t, kFormElements> kTable =
      formHashed(std::array<const char*, kFormElements>{"Purple_In", "Red_In", "Green_In", "Blue_In", "Yellow_In", nullptr});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getBgFadeOutHash(uint32_t element) {
  static const std::array<uint32_t, kFormElements> kTable = formHashed(
      std::array<const char*, kFormElements>{"Purple_Out", "Red_Out", "Green_Out", "Blue_Out", "Yellow_Out", nullptr});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getTrackHash(uint32_t index) {
  // One name per Track value, in enum order. A list shorter than kTrackCount would still build,
  // with null names that hash to 0 at its end.
  static const std::array<uint32_t, kTrackCount> kTable = formHashed(std::array<const char*, kTrackCount>{
      "stay",
      "warp_out",
      "warp_in",
      "move_front",
      "move_turn",
      "move_back",
      "jump_standby",
      "jump_up",
      "jump_down",
      "shot_ground_standby",
      "shot_ground",
      "shot_ground_end",
      "shot_air_standby",
      "shot_air",
      "shot_air_end",
      "uppershot_ground_standby",
      "uppershot_ground",
      "uppershot_ground_end",
      "uppershot_air_standby",
      "uppershot_air",
      "uppershot_air_end",
      "downshot_ground_standby",
      "downshot_ground",
      "downshot_ground_end",
      "downshot_air_standby",
      "downshot_air",
      "downshot_air_end",
      "shockwave_round",
      "shockwave_round_end",
      "colorchange_ground",
      "colorchange_air",
      "dead",
  });
  return tableAt(kTable, index);
}

}  // namespace BsWork07

// ---- the form ----

namespace BsWork07 {
namespace {

using SecondForm::cAfterimage;
using SecondForm::cAlterEgo;
using SecondForm::cEffect;

const HitAttackData kFormBodyAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const uint32_t kFormBodyDefence[1] = {0};
constexpr int32_t kFormSortRect[4] = {0, 16, 24, 32};

constexpr uint32_t kAfterimageMainHash = hashName("coActionMain");
constexpr uint32_t kFormComboEndHash = hashName("coActionCombinationAttackEnd");
// The jump spends its speed in 8.485 / 0.375, about 22.6 frames, and rises about 72 / (2 * 0.375)
// = 96 units.
constexpr float kFormJumpSpeed = 8.485281374f, kFormJumpGravity = 0.375f, kFormFallLimit = 16.0f;
constexpr float kFormHitBackSpeed = 3.4641016f, kFormHitBackDecel = 0.275f;
constexpr float kFormTiny = 1.1920929e-7f;

QelScroll* formStageScroll() {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  return scrolls ? scrolls->stageScroll() : nullptr;
}

void startFormBgSequence(uint32_t hash) {
  if (QelScroll* scroll = formStageScroll(); scroll != nullptr && hash != 0) scroll->startSequence(hash);
}

// A layer without the sequence plays nothing, so nothing waits on it.
bool formBgSequencePlaying(uint32_t hash) {
  const QelScroll* scroll = formStageScroll();
  return scroll != nullptr && hash != 0 && scroll->isSequencePlaying(hash);
}

// Stops a motion channel of the work when the coroutine holding it ends.
struct FormChannelStop {
  QelTWeakPointer<cWork> work;
  // -1 marks an unused slot. The work is held weakly, so a guard that outlives it does nothing.
  std::array<int32_t, 2> channels{-1, -1};
  ~FormChannelStop() {
    if (!work) return;
    for (int32_t c : channels)
      if (c >= 0) work->mObjController.stopTween(c);
  }
};

// Ends the coroutines under one key when the locals that hold it go away. coElementShot uses it so
// that an air shot cut off midway leaves no recoil running.
struct FormPriorityStop {
  QelTWeakPointer<cActWork> work;
  uint32_t priority = 0;
  ~FormPriorityStop() {
    if (work) work->stopCoroutines(priority);
  }
};

// These shots all run the same coroutine, so the name is what gives each element an action hash of
// its own.
const char* const kFormGroundShotNames[5] = {"coActionGroundShotNormal", "coActionGroundShotRed", "coActionGroundShotGreen",
                                         "coActionGroundShotBlue", "coActionGroundShotYellow"};
const char* const kFormAirShotNames[5] = {"coActionAirShotNormal", "coActionAirShotRed", "coActionAirShotGreen",
                                      "coActionAirShotBlue", "coActionAirShotYellow"};

// Tired and any number out of range shoot as normal, which keeps the index inside the five-entry
// name and shot tables.
int32_t formShotElement(int32_t element) { return element >= cSecondForm::kNormal && element <= cSecondForm::kYellow ? element : 0; }

}  // namespace

cSecondForm::cSecondForm(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork07(a, b, c, d) {
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = getTrackHash(kStay);
  desc.mDamageTrack = static_cast<int32_t>(getTrackHash(kStay));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPaletteGroup));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mPaletteLabels[2] = 0;
  std::copy(std::begin(kFormSortRect), std::end(kFormSortRect), desc.mBox);
  desc.mBoxFlags = 0x80010000u;
  desc.mRectAttrs = kFormBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kFormBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, 20.0f, 0.0f);
  desc.mDrawLayer = 18;
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 0;
  desc.mFacePlayer = 1;
  desc.mCrushCheck = 0;
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), kFormSortRect);
  setTerrainMode(QelAdjustControl::kGround);
  // The low two random bits plus one: 1 to 4 shots before the next element change.
  mShotsAllowed = static_cast<int32_t>(getRandom() & 3u) + 1;
  refillElementQueue();
  // refillElementQueue has already left out tired, so taking out normal as well leaves the four
  // colours in the first queue.
  mElementQueue.erase(std::remove(mElementQueue.begin(), mElementQueue.end(), kNormal), mElementQueue.end());
  mLastAction = kNoAction;
}

cSecondForm::~cSecondForm() {
  for (auto& e : mEffects) {
    if (e) {
      // Its hits go off first, so an effect cannot strike between the request and its removal.
      e->setHitEnable(false);
      e->requestRemove();
    }
    e = nullptr;
  }
  mAlterEgos.clear();
  mAfterimages.clear();
  mElementQueue.clear();
  mBgQueue.clear();
}

// Weights for the four action kinds, indexed by kind. The edges 64 and 128 belong to the nearer
// band. At dx = 100 with element 1 the middle band {25, 25, 40, 10} plus {0, 0, 30, 0} gives
// {2500, 2500, 7000, 1000}.
std::array<int32_t, 4> cSecondForm::baseWeights(float dx, int32_t element) {
  static const std::array<std::array<int32_t, 4>, 3> kBands = {{{50, 0, 30, 20}, {25, 25, 40, 10}, {0, 45, 35, 20}}};
  static const std::array<std::array<int32_t, 4>, 6> kBonus = {
      {{0, 0, 0, 0}, {0, 0, 30, 0}, {0, 0, 0, 30}, {0, 0, 0, 30}, {0, 0, 30, 0}, {0, 0, 0, 0}}};
  const std::size_t band = dx <= 64.0f ? 0 : (dx <= 128.0f ? 1 : 2);
  std::array<int32_t, 4> w{};
  for (std::size_t k = 0; k < 4; ++k)
    w[k] = (kBands[band][k] + tableAt(kBonus, static_cast<std::size_t>(element))[k]) * 100;
  return w;
}

int16_t cSecondForm::tiredDamage(int16_t damage) {
  // Worked out in double so that the product cannot overflow: 7 becomes 35, while 7000 would
  // become 35000 and is capped at 32767.
  const double d = std::floor(double(damage) * 5.0 + 0.5);
  return static_cast<int16_t>(std::min(d, 32767.0));
}

// Remembers whether the track could be played. trackPlayedOut then reports a missing track as
// finished, so the loops that wait for it end instead of hanging.
QelObjSeq::QelPlayer* cSecondForm::playTrack(uint32_t index) {
  QelObjSeq::QelPlayer* player = mSeq.play(getTrackHash(index));
  mTrackMissing = player == nullptr;
  return player;
}

bool cSecondForm::trackPlayedOut() const { return mTrackMissing || mSeq.hasPlayedOut(); }

// mx counts forward and is mirrored with the facing, while my counts up: (12, 20) facing left is
// 12 to the left of the position and 20 above it.
QelVec3 cSecondForm::muzzle(float mx, float my) const {
  return mObjController.mPosition + QelVec3(mx * forwardSign(), my, 0.0f);
}

void cSecondForm::standAt(const QelVec3& at) { setControllerPosition(at); }

// ---- element model ----

void cSecondForm::refillElementQueue() {
  const auto holds = [this](int32_t v) {
    return std::find(mElementQueue.begin(), mElementQueue.end(), v) != mElementQueue.end();
  };
  // Random draws fill the queue without duplicates, and their number is limited, so a run of
  // repeats cannot keep the loop going. The loop after it adds the values still missing in number
  // order. Entries already queued keep their places.
  for (int32_t draw = 0; draw < kMaxElementDraws && mElementQueue.size() < 6; ++draw) {
    const int32_t v = static_cast<int32_t>(getRandom() % 6u);
    if (!holds(v)) mElementQueue.push_back(v);
  }
  for (int32_t v = kNormal; v <= kTired; ++v)
    if (!holds(v)) mElementQueue.push_back(v);
  // Tired takes part in the draws but never stays in the queue, so coActionChangeElement cannot
  // choose it from there.
  mElementQueue.erase(std::remove(mElementQueue.begin(), mElementQueue.end(), kTired), mElementQueue.end());
}

bool cSecondForm::rollCombinationAttack() {
  // A won roll makes the next call fail and clears the flag, so two combination attacks never
  // follow each other directly.
  if (mComboLastRoll) {
    mComboLastRoll = false;
    return false;
  }
  // The rate is compared in ten-thousandths: 0.5 becomes 5000. At 6666 or less the chance is 2500,
  // a quarter. The first roll made in that range is certain, because 10000 is above any remainder
  // of the draw below.
  const int32_t r = static_cast<int32_t>(getHpRate() * 10000.0f);
  int32_t chance = r <= 6666 ? 2500 : 0;
  if (chance > 0 && !mComboUnlocked) {
    mComboUnlocked = true;
    chance = 10000;
  }
  mComboLastRoll = static_cast<int32_t>(getRandom() % 10000u) < chance;
  return mComboLastRoll;
}

void cSecondForm::faceNearestPlayer() {
  QelVec3 p, c;
  getTargetPlayerPos(p, true);
  getCenterPos(c);
  // A player exactly level in x gives a difference of 0, which faces the form to the right.
  setDirection(p.x - c.x < 0.0f ? 1 : 0);
}

void cSecondForm::selectNextAction() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  std::array<int32_t, 4> w = baseWeights(std::fabs(p.x - mObjController.mPosition.x), mElement);
  // The kind chosen last loses its weight, so it does not come twice in a row while another kind
  // has any.
  if (mLastAction != kNoAction) w[static_cast<std::size_t>(mLastAction)] = 0;
  const int32_t r = static_cast<int32_t>(getHpRate() * 10000.0f);
  static const std::array<int32_t, 3> kStrongChance = {5000, 3333, 2500};
  // The chance of a strong shot is 50% at a rate of 3333 or less, 33.33% up to 6666 and 25% above.
  // It is rolled before the kind is known; warp and slide make no use of it.
  const bool strong =
      static_cast<int32_t>(getRandom() % 10000u) < kStrongChance[r <= 3333 ? 0 : (r <= 6666 ? 1 : 2)];
  // Red and blue have a strong shot of their own only on the ground, green and yellow only in the
  // air; in the other rows of shotRow the strong tracks equal the plain ones. Barring the other
  // kind keeps a strong roll from ending in such a row.
  if (strong) {
    if (mElement == kRed || mElement == kBlue) w[kAirShot] = 0;
    if (mElement == kGreen || mElement == kYellow) w[kGroundShot] = 0;
  }
  int32_t total = 0;
  for (int32_t v : w) total += v;
  // The tables never sum to 0; should they, the slide stands in.
  int32_t kind = kSlide;
  if (total > 0) {
    // Walks the weights, taking each from the draw until it fits. With {2500, 2500, 0, 1000} the
    // total is 6000; a draw of 3000 passes the first, leaves 500 and stops at kind 1. A weight of
    // 0 can never be chosen, since n is never negative.
    int32_t n = static_cast<int32_t>(getRandom() % static_cast<uint32_t>(total));
    for (int32_t k = 0; k < 4; ++k) {
      if (n < w[static_cast<std::size_t>(k)]) {
        kind = k;
        break;
      }
      n -= w[static_cast<std::size_t>(k)];
    }
  }
  mLastAction = kind;
  switch (kind) {
    case kWarp: changeAction(&cSecondForm::coActionWarpMove, "coActionWarpMove"); break;
    case kGroundShot:
      changeAction(&cSecondForm::coActionGroundShot, "coActionGroundShot", new QelCoArgsStrong(strong));
      break;
    case kAirShot: changeAction(&cSecondForm::coActionAirShot, "coActionAirShot", new QelCoArgsStrong(strong)); break;
    default: changeAction(&cSecondForm::coActionSlideMove, "coActionSlideMove"); break;
  }
}

void cSecondForm::setElement(int32_t element) {
  // Set before the palettes, because applyEffectPalettes reads mElement instead of taking an
  // argument. This is the immediate switch; coActionChangeElement is the one that plays a change
  // animation and queues a background fade.
  mElement = element;
  startFormBgSequence(getBgSequenceHash(static_cast<uint32_t>(element)));
  applyEffectPalettes();
  mPaletteLabels[0] = getPaletteHash(static_cast<uint32_t>(element), kPaletteIdle);
  mPaletteLabels[1] = getPaletteHash(static_cast<uint32_t>(element), kPaletteDamage);
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[0]);
  }
}

void cSecondForm::applyEffectPalettes() {
  const uint32_t anime = getPaletteHash(static_cast<uint32_t>(mElement), kPaletteIdle);
  for (const auto& e : mEffects)
    if (QelObjSeq* seq = e ? e->mObjSeq.get() : nullptr) seq->playPaletteAnime(hashName(kPaletteGroup), anime);
}

void cSecondForm::setChargeEffect(bool strong, bool on) {
  // Plain shots leave the charge effect alone. Slot 0 holds the charge and slot 1 the aura of
  // setComboEffect, and both are empty until startBattleTasks fills them.
  if (!strong || !mEffects[0]) return;
  if (on) mEffects[0]->startActionActive(cEffect::kCharge);
  else mEffects[0]->startActionInactive();
}

void cSecondForm::setComboEffect(bool on) {
  if (!mEffects[1]) return;
  if (on) mEffects[1]->startActionActive(cEffect::kAura);
  else mEffects[1]->startActionInactive();
}

// Reuses an image whose main action is over and creates one only when all are busy, so the list
// grows no longer than the largest number shown at once.
void cSecondForm::spawnAfterimage() {
  cAfterimage* image = nullptr;
  for (const auto& a : mAfterimages)
    if (a && a->mActionHash != kAfterimageMainHash) {
      image = a.get();
      break;
    }
  if (image == nullptr) {
    image = new cAfterimage(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    image->attachToLayer(SecondForm::kEffectGroup, nullptr);
    mAfterimages.push_back(image);
  }
  // The kind follows the track the body is playing, with the front image for anything but a turn
  // or a backward move. The track time passed below lets the image start from the same moment as
  // the body.
  const int32_t kind = isPlaying(kMoveTurn) ? cAfterimage::kTurn : (isPlaying(kMoveBack) ? cAfterimage::kBack : cAfterimage::kFront);
  SecondForm::placeSubActor(*image, mObjController.mPosition);
  image->setDirection(mDirection);
  image->startActionMain(mSeq.getTime(), kind);
}

// Takes an idle alter ego from the pool or adds a new one. The walls are handed over only at
// creation, since startBattleTasks measures them once; place, facing and element are set on every
// use.
void cSecondForm::spawnAlterEgo(const QelVec3& at, int32_t facing) {
  cAlterEgo* ego = nullptr;
  for (const auto& a : mAlterEgos)
    if (a && a->isIdle()) {
      ego = a.get();
      break;
    }
  if (ego == nullptr) {
    ego = new cAlterEgo(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    ego->mRightWallX = mRightWallX;
    ego->mLeftWallX = mLeftWallX;
    ego->attachToLayer(SecondForm::kShotGroup, nullptr);
    mAlterEgos.push_back(ego);
  }
  SecondForm::placeSubActor(*ego, at);
  ego->setDirection(facing);
  ego->startCombinationAttack(mElement);
}

QelObjSeq::QelPlayer* cSecondForm::warp(bool in) {
  SecondForm::playOneShot(*this, in ? kWarpInSound : kWarpOutSound);
  return playTrack(in ? kWarpIn : kWarpOut);
}

// The old recoil is stopped first, so two never drive the same motion channels. Where recoilAngle
// gives no angle for the current track and facing, the form simply does not recoil.
void cSecondForm::startHitBack() {
  stopCoroutines(kRecoilPriority);
  float angle = 0.0f;
  if (!SecondForm::recoilAngle(getCurrentTrack(), mDirection, angle)) return;
  startCoroutine(&cSecondForm::coHitBack, new QelCoArgsHitBack(angle, kFormHitBackSpeed, kFormHitBackDecel), kRecoilPriority);
}

// ---- hits, targeting, battle ----

void cSecondForm::filterTakenDamage(const QelHitContact&, cHitResultData& result) {
  // All three conditions must hold for the fivefold damage: the closing action of the combination
  // attack, the tired element and a hit of kTiredType. Other hits keep their damage.
  if (mActionHash == kFormComboEndHash && mElement == kTired && result.mAttack.mAttackType == kTiredType)
    result.mDamage = tiredDamage(result.mDamage);
}

bool cSecondForm::isTargetable() {
  // In a red or blue combination attack the form cannot be targeted, whatever its hit points.
  if (mInCombination && (mElement == kRed || mElement == kBlue)) return false;
  if (getHp() <= 0 || isUntargetable()) return false;
  return true;
}

void cSecondForm::startBattleTasks() {
  cBsWork07::startBattleTasks();
  QelVec3 at = mObjController.mPosition;
  {
    uint8_t hit = 0;
    // The form is put down on the floor before the walls are measured, so the rays run at floor
    // height. Without a floor tile its own height becomes mFloorY, the level that warps, falls and
    // the strong red shell use later.
    const float y = queryMapPoint(*this, at, static_cast<uint32_t>(kFloorTiles), 0, &hit);
    if (hit) {
      at.y = y;
      setControllerPosition(at);
    }
    mFloorY = at.y;
  }
  {
    QelAdjustControlGetDataResult right, left;
    const float rx = QelAdjustControl::getDataRayX(at, 0, 1.0f, static_cast<int32_t>(kWallReach), right);
    const float lx = QelAdjustControl::getDataRayX(at, 0, -1.0f, static_cast<int32_t>(kWallReach), left);
    // A ray that meets nothing leaves the wall at the form's own x.
    mRightWallX = right.mHit ? rx : at.x;
    mLeftWallX = left.mHit ? lx : at.x;
  }
  for (auto& slot : mEffects) {
    cEffect* e = new cEffect(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    if (slot) slot->requestRemove();
    slot = e;
    SecondForm::placeSubActor(*e, mObjController.mPosition);
    e->mTarget = this;
    e->attachToLayer(SecondForm::kEffectGroup, nullptr);
  }
}

bool cSecondForm::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cSecondForm::coBGControl, new QelCoArgs, kBgPriority);
  // With 0 frames the stay action skips its wait and decides at once.
  changeAction(&cSecondForm::coActionStay, "coActionStay", new QelCoArgsFrames(0.0f));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSecondForm::coBGControl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t hash = 0;);
  QEL_CO_BEGIN();
  // mBgElement is the element the background shows, which lags behind mElement while fades run.
  // Elements queued in the meantime are faded through one after another, in order.
  for (;;) {
    while (mBgQueue.empty()) QEL_CO_YIELD();
    L.hash = getBgFadeOutHash(static_cast<uint32_t>(mBgElement));
    startFormBgSequence(L.hash);
    while (formBgSequencePlaying(L.hash)) QEL_CO_YIELD();
    // Checked again because the fade-out took time: if the queue was emptied meanwhile, the old
    // element fades back in.
    if (!mBgQueue.empty()) {
      mBgElement = mBgQueue.front();
      mBgQueue.pop_front();
    }
    L.hash = getBgFadeInHash(static_cast<uint32_t>(mBgElement));
    startFormBgSequence(L.hash);
    while (formBgSequencePlaying(L.hash)) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSecondForm::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  if (!isPlaying(kStay)) playTrack(kStay);
  if (A.frames > 0.0f) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  }
  // The roll changes its own flags, so it is made exactly once per stay, ahead of the shot count.
  if (rollCombinationAttack()) changeAction(&cSecondForm::coActionCombinationAttack, "coActionCombinationAttack");
  else if (mShotsDone < mShotsAllowed) changeAction(&cSecondForm::coActionSelectAction, "coActionSelectAction");
  else changeAction(&cSecondForm::coActionChangeElement, "coActionChangeElement");
  QEL_CO_END();
}

bool cSecondForm::coActionSelectAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The form turns first because shots take their muzzle position and direction from the facing.
  faceNearestPlayer();
  selectNextAction();
  QEL_CO_END();
}

bool cSecondForm::coWaitPalette(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (QelPaletteAnimePlayer::isRunning(mChangePalette.get())) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSecondForm::coActionChangeElement(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t prev = 0;);
  QEL_CO_BEGIN();
  L.prev = mElement;
  if (mElementQueue.empty()) refillElementQueue();
  {
    // Takes the first queued element that differs from the current one: with element 2 and the
    // queue {2, 3} it takes 3 and leaves 2. If none differs, the element stays and the whole
    // change animation is skipped.
    const auto next = std::find_if(mElementQueue.begin(), mElementQueue.end(), [this](int32_t e) { return e != mElement; });
    if (next != mElementQueue.end()) {
      mElement = *next;
      mElementQueue.erase(next);
    }
  }
  if (mElement != L.prev) {
    mPaletteLabels[0] = getPaletteHash(static_cast<uint32_t>(mElement), kPaletteIdle);
    mPaletteLabels[1] = getPaletteHash(static_cast<uint32_t>(mElement), kPaletteDamage);
    mBgQueue.push_back(mElement);
    SecondForm::playOneShot(*this, kChangeSound);
    playTrack(kColorChangeGround);
    if (QelObjSeq* sub = mSubSeq.get()) {
      sub->clearPaletteAnimes();
      mChangePalette = sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup),
                                             getPaletteHash(static_cast<uint32_t>(mElement), kPaletteChange));
    }
    applyEffectPalettes();
    // The idle palette is put on only after the change animation has run, since playing it earlier
    // would cut into the change.
    QEL_CO_CALL(coWaitPalette);
    if (QelObjSeq* sub = mSubSeq.get()) sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[0]);
    while (!trackPlayedOut()) QEL_CO_YIELD();
  }
  // Reset even when the element stayed the same; otherwise the next stay would come straight back
  // here. Going on to the selection, not to the stay action, means no combination roll falls
  // between the change and the next action.
  mShotsDone = 0;
  mShotsAllowed = static_cast<int32_t>(getRandom() & 3u) + 1;
  changeAction(&cSecondForm::coActionSelectAction, "coActionSelectAction");
  QEL_CO_END();
}

// ---- moves ----

bool cSecondForm::coActionSlideMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(FormChannelStop stop; float dir = 1.0f;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  L.stop.channels = {QelObjController::kPosX, -1};
  startCoroutine(&cSecondForm::coSubActionSlideMove, new QelCoArgs, kActionPriority);
  // dir is relative to the facing: 1 slides forward, -1 backward. The world velocity is its
  // product with forwardSign.
  L.dir = (getRandom() & 1u) != 0 ? -1.0f : 1.0f;
  setMoveLimitX(5.0f);
  setTweenVelocity(QelObjController::kPosX, 5.0f * L.dir * forwardSign(), 32.0f);
  SecondForm::playOneShot(*this, kSlideSound);
  playTrack(L.dir > 0.0f ? kMoveFront : kMoveBack);
  for (;;) {
    QEL_CO_YIELD();
    if (!hasTweenChannel(QelObjController::kPosX)) break;
    {
      const float vx = getTweenVelocity(QelObjController::kPosX);
      const uint32_t flags = mAdjustControl->mResult.flags;
      // Each direction of travel tests its own contact bits, so a contact on the side the form is
      // leaving does not stop it. After the stop, continue leads back to the channel check, which
      // ends the slide.
      if ((vx > 0.0f && (flags & 0x11u)) || (vx < 0.0f && (flags & 0x22u))) {
        mObjController.stopTween(QelObjController::kPosX);
        continue;
      }
    }
    {
      QelVec3 p, c;
      getTargetPlayerPos(p, true);
      getCenterPos(c);
      // Nothing more to do while the form still faces the player; the turn below plays only after
      // they have passed each other.
      if ((p.x - c.x < 0.0f ? 1 : 0) == mDirection) continue;
    }
    playTrack(kMoveTurn);
    while (!trackPlayedOut()) QEL_CO_YIELD();
    // dir and the facing flip together, so their product, the world velocity, stays as it was. The
    // form keeps sliding the same way while facing the other, and the motion channel needs no
    // change.
    L.dir = -L.dir;
    playTrack(L.dir > 0.0f ? kMoveFront : kMoveBack);
    setDirection(1 - mDirection);
  }
  changeAction(&cSecondForm::coActionStay, "coActionStay", new QelCoArgsFrames(0.0f));
  QEL_CO_END();
}

bool cSecondForm::coSubActionSlideMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The yield comes first, so the first image appears a frame after the slide begins. The loop has
  // no end of its own and runs until it is stopped from outside.
  for (;;) {
    QEL_CO_YIELD();
    spawnAfterimage();
  }
  QEL_CO_END();
}

bool cSecondForm::coActionWarpMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  warp(false);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  {
    cActWork* target = findNearestTarget();
    if (target == nullptr)
      if (cGameManager* game = getGameManager()) target = cActWork::dtiCast(game->getPlayer());
    // With no target at all the form reappears at its own x, on the floor.
    QelVec3 at(mObjController.mPosition.x, mFloorY, mObjController.mPosition.z);
    if (target != nullptr) {
      QelVec3 c;
      target->getCenterPos(c);
      // The side at the target's back: a target facing right gives -1, its left.
      const float side = target->mDirection == 0 ? -1.0f : 1.0f;
      QelAdjustControlGetDataResult wall;
      const float wx = QelAdjustControl::getDataRayX(QelVec3(c.x, mFloorY, 0.0f), 0, side, 64, wall);
      // With no wall within 64 units the form stands 64 behind the target: one at x = 200 facing
      // right puts it at 136. A wall at distance 50 gives 50 less kHalfWidth, so the body does not
      // reach into it.
      const float e = wall.mHit ? std::fabs(c.x - wx) - kHalfWidth : 64.0f;
      at.x = c.x + e * side;
    }
    standAt(at);
  }
  // The facing is worked out after the move, since it depends on which side of the player the form
  // now stands.
  faceNearestPlayer();
  warp(true);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  changeAction(&cSecondForm::coActionStay, "coActionStay", new QelCoArgsFrames(15.0f));
  QEL_CO_END();
}

bool cSecondForm::coHitBack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(FormChannelStop stop;);
  QEL_CO_BEGIN_ARGS(QelCoArgsHitBack);
  L.stop.work = this;
  L.stop.channels = {QelObjController::kPosX, QelObjController::kPosY};
  SecondForm::startRecoilMotion(*this, A.angle, A.speed, A.decel);
  while (hasTweenChannel(QelObjController::kPosX)) QEL_CO_YIELD();
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSecondForm::coFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(FormChannelStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  L.stop.channels = {QelObjController::kPosY, -1};
  // The recoil can drive the vertical channel as well, so it must end before the fall takes that
  // channel over.
  stopCoroutines(kRecoilPriority);
  playTrack(kJumpDown);
  setMoveLimitY(kFormFallLimit);
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, -kFormJumpGravity, QelObjController::kForever);
  // Over a missing floor the fall ends at the arena's floor height.
  while (!isGrounded() && mObjController.mPosition.y > mFloorY) QEL_CO_YIELD();
  mObjController.stopTween(QelObjController::kPosY);
  // A fast fall can carry the form past the floor within one frame, by up to the limit of 16; it
  // is then lifted back to floor height.
  if (mObjController.mPosition.y < mFloorY) {
    QelVec3 at = mObjController.mPosition;
    at.y = mFloorY;
    standAt(at);
  }
  SecondForm::playOneShot(*this, kLandSound);
  playTrack(kJumpStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- shots ----

const cSecondForm::ShotRow& cSecondForm::shotRow(bool air, int32_t element) {
  // Columns come in plain and strong pairs: standby tracks, charge frames, then the number of
  // shots, shot tracks and end tracks. The normal row fires three shots, the others one.
  static const std::array<ShotRow, 5> kGround = {{
      {kShotGroundStandby, kShotGroundStandby, 0, 20, 3, kShotGround, kShotGround, kShotGroundEnd, kShotGroundEnd},
      {kShotGroundStandby, kDownShotGroundStandby, 10, 40, 1, kShotGround, kDownShotGround, kShotGroundEnd,
       kDownShotGroundEnd},
      {kShotGroundStandby, kShotGroundStandby, 10, 10, 1, kShotGround, kShotGround, kShotGroundEnd, kShotGroundEnd},
      {kShotGroundStandby, kUpperShotGroundStandby, 0, 20, 1, kShotGround, kUpperShotGround, kShotGroundEnd,
       kUpperShotGroundEnd},
      {kShotGroundStandby, kShotGroundStandby, 10, 10, 1, kShotGround, kShotGround, kShotGroundEnd, kShotGroundEnd},
  }};
  static const std::array<ShotRow, 5> kAir = {{
      {kShotAirStandby, kShotAirStandby, 0, 20, 3, kShotAir, kShotAir, kShotAirEnd, kShotAirEnd},
      {kShotAirStandby, kShotAirStandby, 0, 0, 1, kShotAir, kShotAir, kShotAirEnd, kShotAirEnd},
      {kShotAirStandby, kDownShotAirStandby, 10, 20, 1, kShotAir, kDownShotAir, kShotAirEnd, kDownShotAirEnd},
      {kShotAirStandby, kShotAirStandby, 0, 0, 1, kShotAir, kShotAir, kShotAirEnd, kShotAirEnd},
      {kShotAirStandby, kShockwaveRound, 10, 30, 1, kShotAir, kShockwaveRound, kShotAirEnd, kShockwaveRoundEnd},
  }};
  return tableAt(air ? kAir : kGround, static_cast<std::size_t>(element));
}

// Angles are in degrees, counterclockwise from the right, so both ranges point forward and down,
// mirrored by facing. A player straight below is at 270, which becomes 315 facing right and 225
// facing left.
float cSecondForm::clampAirAim(float angle, int32_t facing) {
  return facing == 0 ? std::clamp(angle, 315.0f, 350.0f) : std::clamp(angle, 190.0f, 225.0f);
}

float cSecondForm::airAimAngle() {
  const QelVec3 from = muzzle(4.0f, 24.0f);
  QelVec3 p;
  getTargetPlayerPos(p, true);
  float vx = p.x - from.x, vy = p.y - from.y;
  float length = std::sqrt(vx * vx + vy * vy);
  if (length > 0.0f) {
    vx /= length;
    vy /= length;
  }
  // A player exactly on the muzzle point leaves a direction without length, so the muzzle offset
  // itself, mirrored by facing, stands in for it.
  if (std::fabs(vx) < kFormTiny && std::fabs(vy) < kFormTiny) {
    vx = 4.0f * forwardSign();
    vy = 24.0f;
    length = std::sqrt(vx * vx + vy * vy);
    vx /= length;
    vy /= length;
  }
  float angle = std::atan2(vy, vx) * 180.0f / SecondForm::kPi;
  // atan2 gives -180 to 180; the shift brings -30 to 330, the range in which clampAirAim works.
  if (angle < 0.0f) angle += 360.0f;
  return clampAirAim(angle, mDirection);
}

bool cSecondForm::coActionGroundShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsStrong);
  // Counted when the shot begins, so one that is interrupted still uses up part of the allowance
  // that coActionStay checks.
  ++mShotsDone;
  {
    const int32_t e = formShotElement(mElement);
    changeAction(&cSecondForm::coElementShot, kFormGroundShotNames[e], new QelCoArgsShot(false, e, A.strong));
  }
  QEL_CO_END();
}

bool cSecondForm::coActionAirShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsStrong);
  ++mShotsDone;
  playTrack(kJumpStandby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  SecondForm::playOneShot(*this, kJumpSound);
  playTrack(kJumpUp);
  setMoveLimitY(kFormJumpSpeed);
  // The channel lasts exactly until gravity has used up the speed, so the shot begins at the top
  // of the jump.
  setTweenVelocityAccel(QelObjController::kPosY, kFormJumpSpeed, -kFormJumpGravity, kFormJumpSpeed / kFormJumpGravity);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  {
    const int32_t e = formShotElement(mElement);
    changeAction(&cSecondForm::coElementShot, kFormAirShotNames[e], new QelCoArgsShot(true, e, A.strong));
  }
  QEL_CO_END();
}

bool cSecondForm::coElementShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(FormPriorityStop recoil; int32_t i = 0; float timer = 0.0f; float aim = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsShot);
  // Only air shots start a recoil, so only they need the guard that stops it.
  if (A.air) {
    L.recoil.work = this;
    L.recoil.priority = kRecoilPriority;
  }
  playTrack(A.strong ? shotRow(A.air, A.element).strongStandby : shotRow(A.air, A.element).standby);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setChargeEffect(A.strong, true);
  L.timer = A.strong ? shotRow(A.air, A.element).strongCharge : shotRow(A.air, A.element).charge;
  if (L.timer > 0.0f) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.timer));
  }
  setChargeEffect(A.strong, false);
  // Aimed once, after the charge and before the loop, so all three normal shots fly at the same
  // angle. Normal and blue are the only shells that use the aim.
  if (A.air && (A.element == kNormal || A.element == kBlue)) L.aim = airAimAngle();
  for (L.i = 0; L.i < shotRow(A.air, A.element).shots; ++L.i) {
    {
      const uint32_t track = A.strong ? shotRow(A.air, A.element).strongShot : shotRow(A.air, A.element).shot;
      if (A.air) {
        fireShells(true, A.element, A.strong, L.i, L.aim);
        playTrack(track);
        // Must follow playTrack, because startHitBack takes the recoil angle from the current
        // track.
        startHitBack();
      } else {
        playTrack(track);
        fireShells(false, A.element, A.strong, L.i, 0.0f);
      }
    }
    // Shots are at least 5 frames apart: the timer runs during the shot track, and only the rest
    // is waited for. A track of 3 frames leaves a wait of 2. The last shot needs no gap.
    L.timer = 5.0f;
    while (!trackPlayedOut()) {
      QEL_CO_YIELD();
      L.timer -= getDeltaTime();
    }
    if (L.i + 1 < shotRow(A.air, A.element).shots && L.timer > 0.0f) {
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.timer));
    }
  }
  playTrack(A.strong ? shotRow(A.air, A.element).strongEnd : shotRow(A.air, A.element).end);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  if (A.air) {
    // Brings the form back to the floor, since the stay action and the moves after it start from
    // there.
    QEL_CO_CALL(coFall);
  }
  changeAction(&cSecondForm::coActionStay, "coActionStay", new QelCoArgsFrames(30.0f));
  QEL_CO_END();
}

}  // namespace BsWork07

// ---- shells and death ----

namespace BsWork07 {

using namespace SecondForm;

namespace {

// Callers set the shell's own fields before this call, so it has them by the time it joins its
// layer.
template <class T>
T* launchFormShell(T* shell, const QelVec3& at) {
  placeSubActor(*shell, at);
  shell->attachToLayer(kShotGroup, nullptr);
  return shell;
}

}  // namespace

// Creates the shells of one shot. For red, green and yellow the first argument is 1 in the air and
// the second is 1 for the strong version; for blue the second marks the lobbed balls. index
// reaches only the normal shell, and aim only normal and blue shells fired in the air.
void cSecondForm::fireShells(bool air, int32_t element, bool strong, int32_t index, float aim) {
  const int32_t tag = static_cast<int32_t>(getContextWord());
  const float straight = mDirection == 0 ? 0.0f : 180.0f;
  const auto drill = [&](int32_t a, int32_t b, const QelVec3& at) {
    cRedShell* s = new cRedShell(a, b, 0, 0, tag);
    s->setDirection(mDirection);
    s->mRightWallX = mRightWallX;
    s->mLeftWallX = mLeftWallX;
    launchFormShell(s, at);
  };
  const auto melon = [&](int32_t a, int32_t b, const QelVec3& at, int32_t facing) {
    cGreenShell* s = new cGreenShell(a, b, 0, 0, tag);
    s->setDirection(facing);
    launchFormShell(s, at);
  };
  const auto ball = [&](int32_t b, const QelVec3& at, float angle, float height, float distance) {
    cBlueShell* s = new cBlueShell(0, b, 0, 0, tag);
    s->mMoveAngle = angle;
    s->mLobHeight = height;
    s->mLobDistance = distance;
    launchFormShell(s, at);
  };
  const auto shock = [&](int32_t a, int32_t b, const QelVec3& at) {
    cYellowShell* s = new cYellowShell(a, b, 0, 0, tag);
    s->setDirection(mDirection);
    launchFormShell(s, at);
  };
  switch (element) {
    // The strong ground version starts at the form's x on the floor, not at the muzzle.
    case kRed:
      if (air) drill(1, 0, muzzle(4, 24));
      else if (strong) drill(0, 1, QelVec3(mObjController.mPosition.x, mFloorY, mObjController.mPosition.z));
      else drill(0, 0, muzzle(12, 20));
      break;
    case kGreen:
      if (!air) melon(0, 0, muzzle(12, 20), mDirection);
      else if (!strong) melon(1, 0, muzzle(12, 18), mDirection);
      else {
        // The strong air shot sends two shells from one point, one facing right and one left,
        // whatever way the form faces.
        melon(1, 1, muzzle(-3, 4), 0);
        melon(1, 1, muzzle(-3, 4), 1);
      }
      break;
    case kBlue:
      if (air) ball(0, muzzle(4, 24), aim, 0.0f, 0.0f);
      else if (!strong) ball(0, muzzle(12, 20), straight, 0.0f, 0.0f);
      else {
        // Pairs of height and distance. The signs of the distance send a low and a high ball to
        // each side: 48 and 144 units right, and the same left.
        static const float kLobs[4][2] = {{96, 48}, {96, -48}, {192, 144}, {192, -144}};
        for (const auto& lob : kLobs) ball(1, muzzle(-2, 38), 0.0f, lob[0], lob[1]);
      }
      break;
    case kYellow:
      if (air) shock(1, strong ? 1 : 0, muzzle(4, 24));
      else shock(0, 0, muzzle(12, 20));
      break;
    default: {
      cNormalShell* s = new cNormalShell(0, index, strong ? 1 : 0, 0, tag);
      s->mAngle = air ? aim : straight;
      launchFormShell(s, air ? muzzle(4, 24) : muzzle(12, 20));
      break;
    }
  }
}

bool cSecondForm::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Spawners are stopped before the effects and alter egos are ended, so nothing new appears after
  // that sweep.
  stopCoroutines(kSpawnerPriority);
  if (!isPlaying(kDead)) playTrack(kDead);
  for (const auto& e : mEffects)
    if (e && e->mActionHash != 0) e->startActionInactive();
  for (const auto& a : mAlterEgos)
    if (a) a->startActionDestroy();
  {
    // A work may sit in several groups: each is told once.
    std::vector<QelWorkBase*> works;
    // The works are collected before any is signalled, so that a work reacting to the defeat
    // cannot change a group during the walk.
    for (int32_t g = 0; g < cWorkGroup::kCount; ++g)
      if (cWorkGroup* group = getWorkGroup(g))
        group->forEach([&](QelWorkBase* w) {
          if (std::find(works.begin(), works.end(), w) == works.end()) works.push_back(w);
        });
    for (QelWorkBase* w : works) signalBossDefeated(w);
  }
  playOneShot(*this, kDefeatSound);
  shakeCamera(16.0f, 10.0f);
  notifyBossDefeated();
  stopMove();
  // Raised before the coroutines start: if one finished in its first run, raising its flag
  // afterwards would leave the waits below without an end.
  mDieBombRunning = mRoomBombRunning = true;
  startCoroutine(&cSecondForm::coRunDieBomb, new QelCoArgs, kActionPriority);
  startCoroutine(&cSecondForm::coRunRoomBomb, new QelCoArgs, kActionPriority);
  while (mDieBombRunning) QEL_CO_YIELD();
  while (mRoomBombRunning) QEL_CO_YIELD();
  // Reported only once both explosions are over, while the defeat itself was reported before they
  // began.
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

// Wraps the explosion so that its end clears a flag. With one wrapper for each, the two explosions
// run side by side and the death waits for whichever takes longer.
bool cSecondForm::coRunDieBomb(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coSubActionDieBomb, new QelCoArgscoSubActionDieBomb);
  mDieBombRunning = false;
  QEL_CO_END();
}

bool cSecondForm::coRunRoomBomb(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coSubActionRoomBomb, new QelCoArgscoSubActionRoomBomb);
  mRoomBombRunning = false;
  QEL_CO_END();
}

}  // namespace BsWork07
