/*
 * Builds the two boss rocks and drives each with a pair of coroutines. coMain starts the rock's
 * own coActionRock, then watches each frame for a lost boss, which removes the rock, and for
 * dieRequested, which starts the common death. The flight actions set velocities on the object
 * controller and learn of landings through hasLanded. The create functions check for the scene
 * group first and link the boss before attaching, because coMain removes a rock that has no owner.
 */
#include "game/enemies_side/cEmWorkBsRock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_side/cEmSideActions.h"

QEL_DEFINE_DTI(cEmWorkBsRock, cEmWork)
QEL_DEFINE_DTI(cEmWorkBs02, cEmWorkBsRock)
QEL_DEFINE_DTI(cEmWorkBs04, cEmWorkBsRock)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 8, 8};
constexpr HitAttackData kBs02Attacks[2] = {{0, 0, 1.0f, 1, 0, 0}, {0, 0, 2.0f, 1, 0, 0}};
constexpr HitAttackData kBs04Attacks[2] = {{0, 0, 1.0f, 1, 0, 0}, {0, 0, 2.0f, 1, 0, 0}};
constexpr uint32_t kRockDefence[1] = {0};
constexpr uint32_t kRockBoxFlags = 0x80010000u;
constexpr uint32_t kFloorContact = 0x44, kWallContact = 0x33;
constexpr float kBs02Flight = 60.0f;

// Null counts as no boss, so the opponent of a contact can be passed in unchecked.
bool isBoss(cWork* work) { return work != nullptr && work->getType() == kWorkKindBoss; }

template <class Rock>
Rock* attachRock(Rock* rock, cWork* boss, const QelVec3& position) {
  rock->setControllerPosition(position);
  // The owner is linked before the rock joins its layer: coMain kills a rock whose owner is null,
  // and the boss-02 flight reads the owner's creation ints once, at its start.
  rock->setOwner(boss);
  rock->attachToLayer(cEmWorkBsRock::kTaskGroup, nullptr);
  return rock;
}

// True tells the caller to create nothing. Both create functions ask before they allocate, so a
// scene without the group costs one message per run, shared by the two kinds of rock.
bool reportNoGroup() {
  if (hasSceneTaskGroup(cEmWorkBsRock::kTaskGroup)) return false;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "boss rock: no scene takes it; nothing is thrown\n");
  }
  return true;
}

}  // namespace

// ---- shared ----

cEmWorkBsRock::cEmWorkBsRock(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {}

cEmWorkBsRock::~cEmWorkBsRock() { mOwner.reset(); }

// The attribute count below is fixed at 2, so attacks has to point at no fewer than two entries,
// as both constant tables do.
void cEmWorkBsRock::setupRock(const char* osb, const char* track, const char* palette, uint32_t def,
                              const char* label, const HitAttackData* attacks) {
  setWorkDef(def);
  cResourceDesc desc;
  desc.mOsbName = osb;
  desc.mMainTrack = hashName(track);
  desc.mPaletteGroup = static_cast<int32_t>(hashName(palette));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = kRockBoxFlags;
  desc.mRectAttrs = attacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kRockDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = label;
  desc.mFacePlayer = 0;
  setupResource(desc);
  setLinkFlipScale(true);
  setDispSortRect(this, mSeq.get(), kSortRect);
  setTerrainMode(QelAdjustControl::kFly);
}

// Any one bit of kFloorContact is enough, so a floor contact in the terrain result counts even
// while isGrounded is still false.
bool cEmWorkBsRock::hasLanded() {
  return isGrounded() || (mAdjustControl->mResult.flags & kFloorContact) != 0;
}

// The base has no flight of its own: this ends at once and leaves coMain watching the owner.
bool cEmWorkBsRock::coActionRock(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cEmWorkBsRock::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The pointer names the base method, but the call through it is virtual, so the derived rock's
  // coActionRock is what runs.
  changeAction(&cEmWorkBsRock::coActionRock, "coActionRock");
  for (;;) {
    {
      // Tested before dieRequested: when both hold in one frame, the rock is removed without its
      // death action.
      cWork* owner = mOwner.get();
      if (owner == nullptr || owner->isKill()) {
        setKill(true);
        QEL_CO_RETURN();
      }
    }
    if (dieRequested()) {
      startActionDieCommon();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- boss 02 ----

cEmWorkBs02::cEmWorkBs02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkBsRock(a, b, c, d, userWord) {
  setupRock("Bs02_01.osb", "Shell_Stone1", "Bs02_01.osp", kWorkDef, "BS02_02", kBs02Attacks);
}

cEmWorkBs02::~cEmWorkBs02() = default;

void cEmWorkBs02::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  // The base filter runs first so that the 10 set below for an intercepting shot replaces its
  // result; other hits keep the base's figure.
  cEmWorkBsRock::filterTakenDamage(contact, result);
  cHitWork* attacker = getContactOpponentWork(contact);
  if (attacker != nullptr && attacker->getType() == kWorkKindEnemyShot && attacker->mWorkDef == kInterceptShotDef)
    result.mDamage = 10;
}

// Extends the current move in a straight line: a delta of (3, -5) and 10 frames give a point 30
// further in x and 50 lower. That fits only the flight before the first landing, since the bounces
// curve under gravity. Terrain in the way is not considered.
QelVec3 cEmWorkBs02::predictPosition(float frames) {
  if (mLanded != 0) return QelVec3();
  return mObjController.mPosition + mObjController.mMoveDelta * frames;
}

bool cEmWorkBs02::coActionRock(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t arena = -1;);
  QEL_CO_BEGIN();
  {
    cWork* owner = mOwner.get();
    const int32_t index = owner != nullptr ? owner->mCreateArgs[0] : -1;
    // An arena the table does not have: the rock ends at its first landing.
    L.arena = index == 0 || index == 1 ? index : -1;
    static bool reported = false;
    if (L.arena < 0 && !reported) {
      reported = true;
      std::fprintf(stderr, "boss-02 rock: no arena %d; it ends where it lands\n", index);
    }
  }
  emside::playTrack(*this, "Shell_Stone1", true);
  emside::faceTo(*this, mCreateArgs[0] != 0 ? kDirRight : kDirLeft);
  setTerrainMode(QelAdjustControl::kFree);
  // At 3 across and 5 down per frame, the 60 frames of kBs02Flight carry the rock 180 pixels
  // sideways and 300 down before terrain can stop it.
  setTweenVelocity(QelObjController::kPosX, mCreateArgs[0] != 0 ? 3.0f : -3.0f, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, -5.0f, QelObjController::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBs02Flight));
  setTerrainMode(QelAdjustControl::kFly);
  while (!hasLanded()) QEL_CO_YIELD();
  // From here on predictPosition answers with the zero vector; the bounces do not clear the mark.
  mLanded = 1;
  emside::playTrack(*this, "Shell_Stone4");
  for (;;) {
    {
      const float x = mObjController.mPosition.x;
      // The index is tested first because -1 must not reach kArenas. The 16-pixel margin narrows
      // the range: in arena 0 the rock bounces on only for x from 10416 to 11216.
      if (L.arena < 0 || x - 16.0f < kArenas[L.arena].lower || x + 16.0f > kArenas[L.arena].upper) {
        setKill(true);
        QEL_CO_RETURN();
      }
      // A landing at -5 leaves at 4.5 and, with gravity 0.375, climbs for 12 frames. Weak rebounds
      // are raised to speed 1: a landing at -1 gives 0.9 and so 1, and a reading of 0 gives 1 as
      // well.
      float v = -0.9f * getTweenVelocity(QelObjController::kPosY);
      if (std::fabs(v) < 1.0f) v = v < 0.0f ? -1.0f : 1.0f;
      setTweenVelocityAccel(QelObjController::kPosY, v, -kGravity, QelObjController::kForever);
      emside::playSe(*this, kBounceSound);
    }
    // Off the ground first, then down to the next landing.
    QEL_CO_YIELD();
    while (!hasLanded() || getTweenVelocity(QelObjController::kPosY) > 0.0f) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cEmWorkBs02* createBs02Rock(cWork* boss, const QelVec3& position, int32_t direction) {
  if (reportNoGroup()) return nullptr;
  return attachRock(new cEmWorkBs02(direction, 0, 0, 0, 0), boss, position);
}

// ---- boss 04 ----

cEmWorkBs04::cEmWorkBs04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkBsRock(a, b, c, d, userWord) {
  setupRock("EnemyShell.osb", "Shell_Rock", "Bs04_01.osp", kWorkDef, "BS04_02", kBs04Attacks);
  mHitParams->mAttackGroup = 1;
  mHitParams->mDefenceGroup = 2;
}

cEmWorkBs04::~cEmWorkBs04() = default;

void cEmWorkBs04::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cEmWorkBsRock::filterTakenDamage(contact, result);
  // A breaking attack or a hit from a boss deals the full maximum HP, whatever the base filter
  // worked out; with no hit control the damage is 0.
  if (result.mAttack.mAttackType == kBreakingAttack || isBoss(getContactOpponentWork(contact))) {
    const cHitControlChara* chara = charaHitControl();
    result.mDamage = static_cast<int16_t>(chara != nullptr ? chara->mHpMax : 0);
  }
}

bool cEmWorkBs04::onDamageDealt(const QelHitContact& contact, uint8_t) {
  // Only marks the contact. coMain sees the mark through dieRequested during the drop and the
  // bounces, and the rolling loop tests it too.
  if (isBoss(getContactOpponentWork(contact))) mHitBoss = 1;
  return false;
}

bool cEmWorkBs04::coActionRock(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, -kGravity, QelObjController::kForever);
  setTerrainMode(QelAdjustControl::kFly);
  while (!hasLanded()) QEL_CO_YIELD();
  emside::playTrack(*this, "Shell_Rock_Roll");
  {
    QelVec3 target, centre;
    getTargetPlayerPos(target, true);
    getCenterPos(centre);
    // The side is chosen once, at the first landing. A player at exactly the same x sends the rock
    // right, and later moves of the player do not turn it.
    const bool left = target.x < centre.x;
    emside::faceTo(*this, left ? kDirLeft : kDirRight);
    setTweenVelocity(QelObjController::kPosX, left ? -kRollSpeed : kRollSpeed, QelObjController::kForever);
  }
  for (;;) {
    emside::playSe(*this, kBounceSound);
    {
      const float vy = getTweenVelocity(QelObjController::kPosY);
      const QelVec3 move(getTweenVelocity(QelObjController::kPosX), vy, 0.0f);
      // With a sideways speed of 2, bouncing ends once the landing speed is about 4.58 or less. A
      // landing at -10 rebounds at 6, one at -6 rebounds at 3.6, and one at -3.6 has length 4.12
      // and starts the roll.
      if (move.length() <= 5.0f) {
        // Too slow to bounce: it rolls on flat.
        setTweenVelocity(QelObjController::kPosY, -1.0f, QelObjController::kForever);
        break;
      }
      setTweenVelocityAccel(QelObjController::kPosY, -0.6f * vy, -kGravity, QelObjController::kForever);
    }
    QEL_CO_YIELD();
    while (!hasLanded() || getTweenVelocity(QelObjController::kPosY) > 0.0f) QEL_CO_YIELD();
  }
  for (;;) {
    if (!isNearScreen() || mHitBoss != 0 || (mAdjustControl->mResult.flags & kWallContact) != 0) {
      startActionDieCommon();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkBs04::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Hashed once, when the first rock breaks, and kept for later ones.
    static const uint32_t kDebris[4] = {hashName("Rock_Debris1"), hashName("Rock_Debris2"), hashName("Rock_Debris3"),
                                        hashName("Rock_Debris4")};
    const QelVec3 at = mObjController.mPosition;
    cEffBrokenPiece02::cCreateInfo info;
    info.set(0, at.x, at.y, at.z, 0.0f, 1.0f, 0.0f, 4, "EnemyShell.osb", 4, kDebris, 5.0f, 0.3f, 0.5f);
    cEffBrokenPiece02::create(info);
  }
  stopMove();
  // Debris and the item drop belong to this path alone; a rock that coMain removes for a lost boss
  // gets neither.
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

cEmWorkBs04* createBs04Rock(cWork* boss, const QelVec3& position) {
  if (reportNoGroup()) return nullptr;
  return attachRock(new cEmWorkBs04(0, 0, 0, 0, 0), boss, position);
}
