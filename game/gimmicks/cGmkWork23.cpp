/*
 * Drives a switch that is struck, travels down, takes effect and comes back up once its effect is
 * over. The actions form a ring: coActionOffStay waits for mHitFlag, coActionTurnOn lowers the
 * piece, coActionOnStay calls applyTurnOn and polls shouldTurnOff, and coActionTurnOff raises it
 * again. The variant decides what both calls do: ask a tube for a seed, create water, or set the
 * boss flag. State shared with other works goes through game flags, the share bits of cGmkWork24
 * and mTarget.
 */
#include "game/gimmicks/cGmkWork23.h"

#include <cstdio>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork24.h"

QEL_DEFINE_DTI(cGmkWork23, cGmkWork)

namespace {

constexpr const char* kPackage = "Set23_01.osb";
constexpr int32_t kLayer = 8;
constexpr uint32_t kSwitchHitGroup = 2;
constexpr uint32_t kBodyCategory = 0x80000010u;
constexpr uint32_t kOrdinaryKind = 0;

// Rows follow the variant number and columns the motion: 0 at rest, 1 going down, 2 going up.
// Variant 1 with column 2 plays "Water_Turn02".
const char* const kTracks[3][3] = {
    {"Seed_Wait", "Seed_Turn01", "Seed_Turn02"},
    {"Water_Wait", "Water_Turn01", "Water_Turn02"},
    {"Boss_Wait", "Boss_Turn01", "Boss_Turn02"},
};

// Works already being killed do not count. A missing application, manager or group gives false,
// the same answer as an empty group.
bool anyInGroup(int32_t index, bool (*matches)(QelWorkBase*)) {
  cGameManager* game = getApplication() != nullptr ? getGameManager() : nullptr;
  cWorkGroup* group = game != nullptr ? game->getWorkGroup(index) : nullptr;
  if (group == nullptr) return false;
  for (QelWorkBase* w : group->members())
    if (w != nullptr && !w->isKill() && matches(w)) return true;
  return false;
}

}  // namespace

cGmkWork23::cGmkWork23(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setHitGroup(kSwitchHitGroup);
  // Hits move the piece; it has no hit points to lose.
  mHitFlags &= ~kAutoHp;
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  setupWork();
}

cGmkWork23::~cGmkWork23() {
  mSound.stop(0.0f);
  mSeq.end();
  mTarget = nullptr;
}

QelWorkBase* cGmkWork23::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  cGmkWork23* work = new cGmkWork23(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cGmkWork23::setupWork() {
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  playVariantTrack(0);
  setLinkFlipScale(true);
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 28, 16, 8}, kBodyCategory, mObjController.mPosition);
    // The solid body starts switched off; coActionTurnOn enables it for the way down and
    // coActionOnStay disables it again.
    mAdjustControl->setObjAdjustEnable(false);
  }
}

void cGmkWork23::playVariantTrack(int32_t which) {
  QelObjSeq* s = mSeq.get();
  // The table has three rows, so any other variant plays nothing.
  if (s == nullptr || variant() < 0 || variant() > 2) return;
  const uint32_t hash = hashName(kTracks[variant()][which]);
  // A track that is already current is not restarted, so repeated calls do not make the animation
  // jump back.
  if (s->trackHash() != hash || s->player() == nullptr) mSeq.play(hash);
}

void cGmkWork23::setBodyLinked(bool on) {
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(on);
}

// Returns the first live piece in the group whose second creation integer equals this switch's
// number, or null.
cGmkWork24* cGmkWork23::findTube() {
  cGameManager* game = getApplication() != nullptr ? getGameManager() : nullptr;
  cWorkGroup* group = game != nullptr ? game->getWorkGroup(cWorkGroup::kHitWorks) : nullptr;
  if (group == nullptr) return nullptr;
  for (QelWorkBase* w : group->members()) {
    cGmkWork24* piece = cGmkWork24::dtiCast(w);
    // A tube that is ending is no longer there to open.
    if (piece != nullptr && !piece->isKill() && piece->mCreateArgs[1] == number()) return piece;
  }
  return nullptr;
}

// Either the work type or the work definition is enough for a match.
bool cGmkWork23::findBossEnemy() {
  return anyInGroup(cWorkGroup::kEnemies, [](QelWorkBase* w) {
    const cEmWork* enemy = cEmWork::dtiCast(w);
    return enemy != nullptr && (enemy->getType() == kWorkKindBoss || enemy->mWorkDef == kBossEnemyDef);
  });
}

bool cGmkWork23::findBossShot() {
  return anyInGroup(cWorkGroup::kEnemyShots, [](QelWorkBase* w) {
    const cActWork* shot = cActWork::dtiCast(w);
    return shot != nullptr && (shot->getType() == kWorkKindEnemyShot || shot->mWorkDef == kBossShotDef);
  });
}

QelVec3 cGmkWork23::markerPos() {
  // Number 2 gives "WaterBossIn2" for the boss switch and "Water2" for the others.
  const std::string name = (variant() == kBossSwitch ? "WaterBossIn" : "Water") + std::to_string(number());
  QelVec3 at;
  bool facesLeft = false;
  if (!findSetMarker(at, facesLeft, name.c_str())) {
    // Static, so one message is printed for the whole run, whichever switch or marker is concerned
    // first.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 23: no marker %s, the water starts at the origin\n", name.c_str());
    }
    at = QelVec3();
  }
  return at;
}

void cGmkWork23::playLoopSound(uint32_t label, uint32_t group) {
  if (!isNearScreen()) {
    mSound.stop(0.0f);
    return;
  }
  if (mSound.mLabel != label || mSound.mGroup != group) mSound.setup(this, label, group);
  mSound.play();
}

bool cGmkWork23::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  // Hits count only while the switch rests in its off state, so it cannot be struck again while
  // moving or on. The name hashed here must match the one given to changeAction.
  if (!group.mFresh || mActionHash != hashName("coActionOffStay")) return false;
  const QelHitContact* first = !group.mOrdinary.empty() ? &group.mOrdinary.front()
                               : !group.mGuard.empty()  ? &group.mGuard.front()
                                                        : nullptr;
  if (first == nullptr) return false;
  const uint32_t code = getContactRectAttr(*first);
  return code == kAttackTypeA || code == kAttackTypeB;
}

bool cGmkWork23::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  // Just leaves a note; coActionOffStay picks it up on its next pass and changes the action
  // itself.
  mHitFlag = 1;
  return false;
}

// Polled by coActionOnStay on each pass; true sends the switch back up.
bool cGmkWork23::shouldTurnOff() {
  const int32_t n = number();
  switch (variant()) {
    case kSeedSwitch:
      if (n == 0) return false;
      // For number 2 the share bits 1, 3, 5 and 7 must all be clear. Once the fruit flag of this
      // number is set, the switch stays down.
      return !cGmkWork24::testShareBit(n - 1) && !cGmkWork24::testShareBit(n + 1) &&
             !cGmkWork24::testShareBit(n + 3) && !cGmkWork24::testShareBit(n + 5) &&
             !checkGameFlag(cGmkWork24::kFruitFlagBase + n);
    case kWaterSwitch: {
      const cGmkWork24* water = mTarget.get();
      // A water switch numbered 0 never gets a target from applyTurnOn, so it rises again at the
      // first check.
      return water == nullptr || water->isKill();
    }
    case kBossSwitch:
      if (getApplication() == nullptr || getGameManager() == nullptr) return false;
      // Without a boss enemy the switch rises whatever the flag says. With one, it stays down
      // while the flag is set, and after that until the last boss shot is gone.
      if (!findBossEnemy()) return true;
      if (checkGameFlag(kBossFlag)) return false;
      return !findBossShot();
    default:
      return false;
  }
}

void cGmkWork23::applyTurnOn() {
  switch (variant()) {
    case kSeedSwitch:
      if (number() == 0) return;
      mTarget = findTube();
      if (cGmkWork24* tube = mTarget.get()) tube->requestSeed();
      // The seed variant watches share bits rather than the tube, so the reference is let go at
      // once; the water variant keeps its target for shouldTurnOff.
      mTarget = nullptr;
      break;
    case kWaterSwitch:
      if (number() == 0) return;
      mTarget = cGmkWork24::create(markerPos(), cGmkWork24::kWater, number());
      break;
    case kBossSwitch:
      setGameFlag(kBossFlag, true);
      break;
    default:
      break;
  }
}

bool cGmkWork23::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A seed switch whose fruit flag is already set starts in the on state, so no second seed is
  // requested.
  if (variant() == kSeedSwitch && number() != 0 && checkGameFlag(cGmkWork24::kFruitFlagBase + number()))
    changeAction(&cGmkWork23::coActionOnStay, "coActionOnStay", new QelCoArgscoActionOnStay(true));
  else
    changeAction(&cGmkWork23::coActionOffStay, "coActionOffStay");
  // A water switch whose tree bore fruit on an earlier visit puts the tree
  // back on the floor below its marker; the switch itself starts raised.
  if (variant() == kWaterSwitch && number() != 0 && number() != 3 &&
      checkGameFlag(cGmkWork24::kFruitFlagBase + number())) {
    QelVec3 at = markerPos();
    at.y = queryMapPoint(*this, at, 16, 16, nullptr);
    cGmkWork24::create(at, cGmkWork24::kTree, number());
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork23::coActionOffStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playVariantTrack(0);
  for (;;) {
    if (mHitFlag != 0) {
      // Cleared before leaving, so one hit gives one turn and does not fire again when the switch
      // returns here.
      mHitFlag = 0;
      changeAction(&cGmkWork23::coActionTurnOn, "coActionTurnOn");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork23::coActionTurnOn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setBodyLinked(true);
  playVariantTrack(1);
  if (variant() == kSeedSwitch) {
    mTarget = findTube();
    // The tube is asked to open as the switch starts down, while the seed is requested after the
    // travel has finished. The bit is added with an or, so other state bits of the tube survive.
    if (cGmkWork24* tube = mTarget.get()) tube->mState |= cGmkWork24::kOpenRequest;
    mTarget = nullptr;
  }
  mObjController.tween(QelObjController::kPosY, 0, false, -kTravel, kTravelFrames);
  // Loops until the vertical tween is gone or has come to rest; the sound is renewed on each pass
  // because playLoopSound also stops it away from the screen.
  while (hasTweenChannel(QelObjController::kPosY) && getTweenVelocity(QelObjController::kPosY) != 0.0f) {
    playLoopSound(kDownSound, kSoundGroup);
    QEL_CO_YIELD();
  }
  mSound.stop(0.0f);
  changeAction(&cGmkWork23::coActionOnStay, "coActionOnStay", new QelCoArgscoActionOnStay(false));
  QEL_CO_END();
}

bool cGmkWork23::coActionOnStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionOnStay);
  setBodyLinked(false);
  playVariantTrack(0);
  // Both paths leave the piece kTravel below its raised place: a normal turn has already moved it
  // and now takes effect, while a switch that starts on is dropped at once without repeating the
  // effect. coActionTurnOff relies on this when it moves up by the same distance.
  if (!A.startedOn) {
    applyTurnOn();
  } else {
    QelVec3 at = mObjController.mPosition;
    at.y -= kTravel;
    at.z = 0.0f;
    setControllerPosition(at);
  }
  for (;;) {
    if (shouldTurnOff()) {
      changeAction(&cGmkWork23::coActionTurnOff, "coActionTurnOff");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork23::coActionTurnOff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playVariantTrack(2);
  // Undoes the travel of coActionTurnOn exactly, so the piece does not drift over repeated turns.
  mObjController.tween(QelObjController::kPosY, 0, false, kTravel, kTravelFrames);
  while (hasTweenChannel(QelObjController::kPosY) && getTweenVelocity(QelObjController::kPosY) != 0.0f) {
    playLoopSound(kUpSound, kSoundGroup);
    QEL_CO_YIELD();
  }
  mSound.stop(0.0f);
  changeAction(&cGmkWork23::coActionOffStay, "coActionOffStay");
  QEL_CO_END();
}
