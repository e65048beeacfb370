/*
 * Runs an airborne enemy that is either one small creature or a swarm made of a body and member
 * sequences around it; the constructor picks the setup and coMain the first action. A lone
 * creature wanders about a home point and dives at the player, or, in the seed thief form, chases
 * a seed and carries it off the screen. The swarm flies to a seed, closes into a ring, eats for a
 * set time and then scatters. Actions replace one another through changeAction and share mFood,
 * while coMain runs beside them and keeps the attack cooldown, the swarm's lifetime and its member
 * losses.
 */
#include "game/enemies_side/cEmWorkS15.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork.h"

QEL_DEFINE_DTI(cEmWorkS15, cEmWork)
QEL_DEFINE_DTI(cEmWorkS15::cEffWorkEmS15, cEffWork)

const QelVec3 cEmWorkS15::kFormation[kMembers] = {{-48, 16, 0}, {-8, 40, 0}, {-56, 56, 0}, {48, 24, 0}, {-56, -16, 0}};
// Offsets from the body for a swarm facing right, like those of kFormation. Entry k of both tables
// belongs to the same member, since coActionGroupEatFormCircle blends between them.
const QelVec3 cEmWorkS15::kRing[kMembers] = {{16, -8, 0}, {40, 16, 0}, {-24, -16, 0}, {48, -24, 0}, {-32, 24, 0}};
// The true entries are the members whose ring offset has a positive x (16, 40 and 48), so the two
// sides of the ring face opposite ways.
const bool cEmWorkS15::kMirroredWhileEating[kMembers] = {true, true, false, true, false};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr int32_t kEffectLayer = 23;
constexpr int32_t kDeathEffect = 4;
constexpr int32_t kSingleLayer = 27;
constexpr int32_t kMemberLayer = 27;
// Half extents measured from the camera position, giving a view of 416 by 240.
constexpr float kViewHalfWidth = 208.0f, kViewHalfHeight = 120.0f;
// The scattering creatures around a burst point.
constexpr float kBurstOffsets[6][2] = {{-7, -17}, {-13, 11}, {20, 9}, {-1, 5}, {15, -8}, {-19, -4}};
// The member pairs that leave together, and the hit-point ratio below which they do.
struct Pair {
  int32_t first, second;
  float threshold;
};
// Member 0 is in no pair, so it stays until the swarm dies or escapes. Pair 3 and 4 has the higher
// threshold and leaves first: at 60 of 100 hit points the ratio 0.6 is below 0.667 but not below
// 0.334.
constexpr Pair kPairs[2] = {{1, 2, 0.334f}, {3, 4, 0.667f}};

constexpr HitAttackData kSingleAttack[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr HitAttackData kGroupAttack[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[1] = {0};
constexpr int32_t kSingleSortRect[4] = {0, 4, 32, 8};
constexpr int32_t kGroupSortRect[4] = {0, 0, 80, 40};

// Attack types the flinch times are keyed by.
constexpr uint32_t kLongFlinchType = 14;

// Walks up the parent chain, so classes derived from the named one count too. A null work gives
// false.
bool isSeedClass(const QelWorkBase* work) {
  static const uint32_t seed = hashName("cGmkWork24");
  for (const QelDTI* d = work != nullptr ? work->getDTI() : nullptr; d != nullptr; d = d->getParent())
    if (d->getNameHash() == seed) return true;
  return false;
}

// A weak pointer can still lock a work that is already marked for removal, so the kill mark is
// tested as well.
bool isLive(const QelTSharedPointer<cWork>& work) { return work && !work->isKill(); }

}  // namespace

// The base constructor has to store the creation values before isGroup can choose a setup.
cEmWorkS15::cEmWorkS15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  if (isGroup()) setupGroup();
  else setupSingle();
}

// A carried seed moves only because its carrier moves it, so it goes too if the carrier is
// destroyed before leaving the screen.
cEmWorkS15::~cEmWorkS15() {
  mSoundControl.stop(0.0f);
  if (mCarrying != 0) {
    const QelTSharedPointer<cWork> seed = mFood.lock();
    if (seed) seed->setKill(true);
  }
}

// The set's param becomes the first creation value and a, b and c move up one place behind it; the
// set name travels as the user word. The caller receives a new work that is not yet attached here.
QelWorkBase* cEmWorkS15::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS15* work = new cEmWorkS15(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cEmWorkS15::setupSingle() {
  const bool variant = form() != 0;
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mDrawLayer = kSingleLayer;
  desc.mMainTrack = hashName(variant ? "E_Move" : "Move");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv15_01.osp"));
  if (variant) {
    desc.mPaletteLabels[kBlinkNone] = hashName("E_Wait");
    desc.mPaletteLabels[kBlinkDamage] = hashName("E_Damage");
  }
  desc.mBox[2] = 16;
  desc.mBox[3] = 8;
  desc.mBoxFlags = kAdjustFloorDamage;
  desc.mRectAttrs = kSingleAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  // Called during construction, so this resolves to this class's label even if a further derived
  // class overrides it.
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFree);
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
  setDispSortRect(this, mSeq.get(), kSingleSortRect);
  // Sixteen directions 22.5 degrees apart, in radians, from which chooseWanderAngle picks.
  for (int i = 0; i < 16; ++i) mWanderAngles[i] = static_cast<float>(i) * 2.0f * kPi / 16.0f;
}

void cEmWorkS15::setupGroup() {
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Group_Move");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv15_01.osp"));
  desc.mRectAttrs = kGroupAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFree);
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
  setDispSortRect(this, mSeq.get(), kGroupSortRect);
  // Members are separate sequences owned by this work. One that fails to load is skipped and then
  // counts as absent everywhere, because isMemberPresent tests for a null sequence.
  for (int32_t k = 0; k < kMembers; ++k) {
    cObjSeq& member = mMemberSeqs[k];
    member.end();
    member.loadWithHitParams(kPackage, this, kMemberLayer, true);
    QelObjSeq* seq = member.get();
    if (seq == nullptr) continue;
    // Members borrow the body's texture set, so the body has to be set up by setupResource before
    // this loop.
    if (QelObjSeq* body = mSeq.get()) seq->setPaletteResource(body->textureSet());
    member.play(hashName("Group_Move"));
    placeMember(k, kFormation[k]);
    setDispSortRect(this, seq, kGroupSortRect);
  }
}

// Forms other than 1, 2 and the group take damage unchanged. For those three, types 1 and 2 are
// multiplied by 30 (15 for the group), types 40 to 46 by 1.5 and the rest by a tenth.
float cEmWorkS15::damageScale(int32_t form, uint32_t attackType) {
  if (form != 1 && form != 2 && form != kGroupForm) return 1.0f;
  if (attackType == 1 || attackType == 2) return form == kGroupForm ? 15.0f : 30.0f;
  if (attackType >= 40 && attackType <= 46) return 1.5f;
  return 0.1f;
}

// Scales whatever the base filter leaves, so the base call must come first. A hit of 7 at a tenth
// becomes 0.7 and truncates to 0, while 2000 times 30 is 60000 and is clamped to 32767 before the
// cast, which could not hold it.
void cEmWorkS15::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cEmWork::filterTakenDamage(contact, result);
  const float scaled = static_cast<float>(result.mDamage) * damageScale(form(), result.mAttack.mAttackType);
  // The truncation toward zero, kept within the 16-bit damage value.
  constexpr float kMax = static_cast<float>(std::numeric_limits<int16_t>::max());
  result.mDamage = static_cast<int16_t>(std::clamp(scaled, -kMax, kMax));
}

// Leaves notes for the swarm's actions instead of changing the action here: the side of the hit
// gives coActionGroupEatEnd its push direction, and the flinch time halts the approach in
// coActionGroupStay. Types outside the listed ranges leave a running flinch time as it is.
bool cEmWorkS15::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  QelVec3 toAttacker;
  getVecTo(getContactOpponentWork(contact), toAttacker);
  mHitFromLeft = toAttacker.x < 0.0f ? 1 : 0;
  const uint32_t type = result.mAttack.mAttackType;
  if (type == kLongFlinchType) mFlinchTime = 120.0f;
  else if ((type >= 3 && type <= 13) || type == 15 || type == 16) mFlinchTime = 7.0f;
  return false;
}

// Widens the view by 16 for each step of n on all four sides: n = 5 accepts points up to 288
// across and 200 up or down from the camera. Without a current scene nothing is in range.
bool cEmWorkS15::isInCameraRange(int32_t n, const QelVec3& point) {
  if (::getCurrentScene() == nullptr) return false;
  QelVec3 camera;
  getCameraPos(camera);
  const float grow = 16.0f * static_cast<float>(n);
  return std::fabs(point.x - camera.x) <= kViewHalfWidth + grow &&
         std::fabs(point.y - camera.y) <= kViewHalfHeight + grow;
}

// Meant to be called once a frame. Setup is repeated only when the label or group differs, so a
// loop already set up is not configured anew each time.
void cEmWorkS15::keepLoopSound(cWorkSoundControl& sound, cWork* owner, uint32_t label, bool audible) {
  if (!audible) {
    sound.stop(0.0f);
    return;
  }
  if (sound.mLabel != label || sound.mGroup != kSoundGroup) sound.setup(owner, label, kSoundGroup);
  sound.play();
}

void cEmWorkS15::updateLoopSound(uint32_t label) {
  keepLoopSound(mSoundControl, this, label, isInCameraRange(5, mObjController.mPosition));
}

bool cEmWorkS15::coMain(QEL_CO_PARAMS) {
  // A resume value of -1 marks the pass that ends the coroutine; stopping here keeps the loop from
  // sounding on after it.
  if (coFrame->resume == -1) mSoundControl.stop(0.0f);
  QEL_CO_BEGIN();
  if (isGroup()) changeAction(&cEmWorkS15::coActionGroupStay, "coActionGroupStay");
  else changeAction(&cEmWorkS15::coActionSingleStay, "coActionSingleStay");
  for (;;) {
    // Counted here rather than in an action, so the cooldown goes on running through action
    // changes.
    if (mAttackCooldown > 0.0f) mAttackCooldown -= getDeltaTime();
    if (isGroup()) updateGroupMembers();
    else if (mCarrying == 0) updateLoopSound(kSingleLoopSound);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- single form ----

bool cEmWorkS15::isSeedInView(cWork* work) {
  // Only a seed whose first creation value is 2 qualifies, and its position must lie in the plain
  // view without a margin.
  if (work == nullptr || work->mCreateArgs[0] != 2) return false;
  QelVec3 camera;
  getCameraPos(camera);
  const QelVec3& p = work->mObjController.mPosition;
  return std::fabs(p.x - camera.x) <= kViewHalfWidth && std::fabs(p.y - camera.y) <= kViewHalfHeight;
}

// Has two results: mFood receives the first matching seed in view, or null, whatever the form, but
// true is returned only for the seed thief form. The swarm uses it for mFood alone. The early
// return leaves mFood untouched, so an older seed survives a call made away from the screen.
bool cEmWorkS15::findSeed() {
  if (getApplication() == nullptr || getGameManager() == nullptr || !isNearScreen()) return false;
  cWork* found = nullptr;
  if (cWorkGroup* works = getGameManager()->getWorkGroup(cWorkGroup::kHitWorks)) {
    works->forEach([&](QelWorkBase* w) {
      if (found != nullptr || !isSeedClass(w)) return;
      cWork* work = cWork::castFrom(w);
      if (isSeedInView(work)) found = work;
    });
  }
  mFood = found;
  return found != nullptr && form() == kSeedThiefForm;
}

// A seed goes ahead of both the cooldown and the trigger box. True does not say which of the two
// was found, so coActionSingleStay asks findSeed again.
bool cEmWorkS15::isAttackTriggered() {
  if (findSeed()) return true;
  if (mAttackCooldown > 0.0f) return false;
  QelVec3 target;
  getTargetPlayerPos(target, true);
  const QelVec3& p = mObjController.mPosition;
  return std::fabs(target.x - p.x) <= kTriggerHalfWidth && std::fabs(target.y - p.y) <= kTriggerHalfHeight;
}

// Falls back to the player's position when the seed no longer exists, so callers that need the
// seed itself test hasLiveFood first.
QelVec3 cEmWorkS15::getSeedPos() {
  if (const QelTSharedPointer<cWork> seed = mFood.lock()) return seed->mObjController.mPosition;
  QelVec3 target;
  getTargetPlayerPos(target, true);
  return target;
}

// Picks a point 32 to one side of the player at the player's height. With the player at x 200, a
// creature at 100 is more than 48 away and aims for 168, while one at 170 aims past the player for
// 232.
QelVec3 cEmWorkS15::getAttackTarget() {
  QelVec3 target;
  getTargetPlayerPos(target, true);
  const float x = mObjController.mPosition.x;
  const float left = target.x - 32.0f, right = target.x + 32.0f;
  float chosen;
  if (std::fabs(target.x - x) > 48.0f) chosen = x < target.x ? left : right;  // the side point short of it
  else chosen = x < target.x ? right : left;                                  // past it; left from straight above
  return QelVec3(chosen, target.y, target.z);
}

// Keeps directions whose end point, 60 away, lies within 64 of mHome. At home all sixteen qualify;
// 60 to the right of it only the five from 135 to 225 degrees do. If none does, the result is 0,
// which also avoids a modulo by zero.
float cEmWorkS15::chooseWanderAngle() {
  const QelVec3& p = mObjController.mPosition;
  float candidates[16];
  uint32_t count = 0;
  for (const float a : mWanderAngles) {
    const float dx = p.x + 60.0f * std::cos(a) - mHome.x, dy = p.y + 60.0f * std::sin(a) - mHome.y;
    if (dx * dx + dy * dy <= 64.0f * 64.0f) candidates[count++] = a;
  }
  return count == 0 ? 0.0f : candidates[getRandom() % count];
}

void cEmWorkS15::startWanderMove() {
  const float a = chooseWanderAngle();
  setTweenVelocity(QelObjController::kPosX, 2.0f * std::cos(a), 30.0f);
  setTweenVelocity(QelObjController::kPosY, 2.0f * std::sin(a), 30.0f);
}

// Takes a tenth of the present speed off per frame, so both axes reach zero together after 10
// frames: 2 falls by 0.2 a frame and covers 10 more.
void cEmWorkS15::startWanderBrake() {
  for (const int32_t channel : {QelObjController::kPosX, QelObjController::kPosY}) {
    const float v = getTweenVelocity(channel);
    setTweenVelocityAccel(channel, v, v / -10.0f, 10.0f);
  }
}

// The time follows from the mean speed of 1: for a dx of 100 it takes 100 frames at an
// acceleration of 0.02, and half of 0.02 times 100 squared is 100. Dividing by dx gives the
// acceleration its sign.
float cEmWorkS15::startAttackDive() {
  const QelVec3 target = getAttackTarget();
  const QelVec3& p = mObjController.mPosition;
  const float dx = target.x - p.x;
  // Without a horizontal distance the acceleration would divide by zero, so no motion is started
  // and the caller's wait for an accelerated motion can end at once.
  if (dx == 0.0f) return 0.0f;
  const float v = dx > 0.0f ? 2.0f : -2.0f;
  const float frames = std::fabs(2.0f * dx / v);
  // From rest to 2 a frame exactly at the target's x.
  setTweenVelocityAccel(QelObjController::kPosX, 0.0f, v * v / (2.0f * dx), frames);
  if (target.y != p.y) mObjController.tween(QelObjController::kPosY, 2, false, target.y - p.y, frames);
  return frames;
}

// Flies on 128 in the facing direction over 60 frames but regains only half the height in the
// first 30; coActionSingleAttack starts the other half after its first wait. From 40 with a base
// of 100 that is 30 now and 30 later.
void cEmWorkS15::startAttackRecover(float baseY) {
  mObjController.tween(QelObjController::kPosX, 2, false, isFacingLeft() ? -128.0f : 128.0f, 60.0f);
  const float y = mObjController.mPosition.y;
  if (baseY != y) mObjController.tween(QelObjController::kPosY, 1, false, (baseY - y) / 2.0f, 30.0f);
}

bool cEmWorkS15::isAtViewEdgeX() {
  QelVec3 camera;
  getCameraPos(camera);
  const float x = mObjController.mPosition.x;
  return x - 8.0f <= camera.x - kViewHalfWidth || x + 8.0f >= camera.x + kViewHalfWidth;
}

// Compares with the centre of the body rather than its position; a target exactly at the centre
// turns it right.
void cEmWorkS15::faceToward(float x) {
  QelVec3 centre;
  getCenterPos(centre);
  emside::faceTo(*this, x < centre.x ? kDirLeft : kDirRight);
}

void cEmWorkS15::playFormTrack(const char* plain, const char* variant) {
  emside::playTrack(*this, form() == 0 ? plain : variant);
}

// Serves as the test for a dive still running, because startAttackDive sets a horizontal
// acceleration. A motion at constant speed does not count.
bool cEmWorkS15::hasAcceleratedMotion() const {
  for (const int32_t channel : {QelObjController::kPosX, QelObjController::kPosY}) {
    auto it = mObjController.mMotions.find(channel);
    if (it != mObjController.mMotions.end() && it->second.acceleration != 0.0f) return true;
  }
  return false;
}

bool cEmWorkS15::coActionSingleStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float a = 0.0f; float b = 0.0f; bool braked = false;);
  QEL_CO_BEGIN();
  // Home is taken anew on each entry, so after an attack the creature wanders around the place
  // where it ended up.
  mHome = mObjController.mPosition;
  for (;;) {
    if (isAttackTriggered()) {
      if (findSeed()) changeAction(&cEmWorkS15::coActionSingleGetSeed, "coActionSingleGetSeed");
      else changeAction(&cEmWorkS15::coActionSingleAttack, "coActionSingleAttack");
      QEL_CO_RETURN();
    }
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      faceToward(target.x);
    }
    // One cycle lasts about 40 frames: 20 at speed 2, 10 of braking and 10 at rest. It covers
    // roughly 50, so it stops short of the 60 that chooseWanderAngle tested.
    if (L.a <= 0.0f && L.b <= 0.0f) {
      startWanderMove();
      L.a = 30.0f;
      L.b = 40.0f;
      L.braked = false;
    } else if (L.a <= 10.0f && !L.braked) {
      startWanderBrake();
      L.braked = true;
    }
    if (L.a > 0.0f) L.a -= getDeltaTime();
    if (L.b > 0.0f) L.b -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Waits a little over 30 frames, or less when a seed turns up. The early end is not reported, so
// callers must check findSeed afterwards. Only the horizontal motion stops at the view edge; the
// climb or descent goes on.
bool cEmWorkS15::coWaitMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  while (L.timer <= 30.0f && !findSeed()) {
    if (isAtViewEdgeX()) mObjController.stopTween(QelObjController::kPosX);
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS15::coActionSingleAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float baseY = 0.0f;);
  QEL_CO_BEGIN();
  // The height at placement, not the current one, so repeated attacks do not let the creature
  // drift up or down.
  L.baseY = mPlacedPos.y;
  faceToward(getAttackTarget().x);
  playFormTrack("Attack", "E_Attack");
  startAttackDive();
  while (hasAcceleratedMotion()) {
    if (findSeed()) {
      changeAction(&cEmWorkS15::coActionSingleGetSeed, "coActionSingleGetSeed");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  if (findSeed()) {
    changeAction(&cEmWorkS15::coActionSingleGetSeed, "coActionSingleGetSeed");
    QEL_CO_RETURN();
  }
  // The dive's motions must end before the recovery sets its own on the same channels.
  mObjController.stopMoveTweens();
  startAttackRecover(L.baseY);
  QEL_CO_CALL(coWaitMove);
  if (findSeed()) {
    changeAction(&cEmWorkS15::coActionSingleGetSeed, "coActionSingleGetSeed");
    QEL_CO_RETURN();
  }
  if (mObjController.mPosition.y != L.baseY)
    mObjController.tween(QelObjController::kPosY, 2, false, L.baseY - mObjController.mPosition.y, 30.0f);
  // The second half of the 60-frame horizontal flight that startAttackRecover began; it is not
  // restarted here.
  QEL_CO_CALL(coWaitMove);
  if (findSeed()) {
    changeAction(&cEmWorkS15::coActionSingleGetSeed, "coActionSingleGetSeed");
    QEL_CO_RETURN();
  }
  mObjController.stopMoveTweens();
  playFormTrack("Move", "E_Move");
  // Set only after a full attack. A dive broken off for a seed leaves the cooldown as it was.
  mAttackCooldown = kCooldown;
  changeAction(&cEmWorkS15::coActionSingleStay, "coActionSingleStay");
  QEL_CO_END();
}

bool cEmWorkS15::hasLiveFood() const { return isLive(mFood.lock()); }

// Chases at a constant speed of 2, aiming anew each frame because the seed may move, and returns
// to coActionSingleStay if the seed is gone. Once within kReach it switches to carrying and stays
// in this action until it is off the screen.
bool cEmWorkS15::coActionSingleGetSeed(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playFormTrack("Attack", "E_Attack");
  for (;;) {
    if (!hasLiveFood()) {
      playFormTrack("Move", "E_Move");
      changeAction(&cEmWorkS15::coActionSingleStay, "coActionSingleStay");
      QEL_CO_RETURN();
    }
    {
      const QelVec3 d = getSeedPos() - mObjController.mPosition;
      if (d.x * d.x + d.y * d.y < kReach * kReach) break;
      const float a = std::atan2(d.y, d.x);
      setTweenVelocity(QelObjController::kPosX, 2.0f * std::cos(a), QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, 2.0f * std::sin(a), QelObjController::kForever);
      faceToward(getSeedPos().x);
    }
    QEL_CO_YIELD();
  }
  // From here on the creature takes no hits, so the carrying can't be broken off by damage.
  setHitEnable(false);
  if (cGmkWork* seed = cGmkWork::dtiCast(mFood.lock().get())) seed->startCarried();
  // Tells coMain to leave the flight loop silent and the destructor to remove the seed.
  mCarrying = 1;
  mSoundControl.stop(0.0f);
  emside::playSe(*this, kGrabSound);
  // Only the vertical speed is replaced; a horizontal speed left from the chase goes on, so the
  // way out may be slanted.
  setTweenVelocity(QelObjController::kPosY, 5.0f, QelObjController::kForever);
  while (isNearScreen()) {
    if (const QelTSharedPointer<cWork> seed = mFood.lock()) seed->setControllerPosition(mObjController.mPosition);
    QEL_CO_YIELD();
  }
  if (const QelTSharedPointer<cWork> seed = mFood.lock()) seed->setKill(true);
  setKill(true);
  QEL_CO_END();
}

// ---- group form ----

bool cEmWorkS15::isMemberPresent(int32_t k) const {
  const QelObjSeq* seq = k >= 0 && k < kMembers ? mMemberSeqs[k].get() : nullptr;
  return seq != nullptr && seq->mParams.mVisible != 0;
}

void cEmWorkS15::placeMember(int32_t k, const QelVec3& offset) {
  QelObjSeq* seq = mMemberSeqs[k].get();
  if (seq == nullptr) return;
  // Only the translation row: a member mirrored while eating stays so.
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setElement(12, offset.x);
  m.setElement(13, offset.y);
  m.setElement(14, offset.z);
}

QelVec3 cEmWorkS15::memberOffset(int32_t k) const {
  const QelObjSeq* seq = mMemberSeqs[k].get();
  if (seq == nullptr) return QelVec3();
  const QelMatrix& m = seq->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

// Mirrors by multiplying the matrix, so a second call undoes the first. Callers must keep the
// calls paired and place the members afterwards, which sets the translation whatever the scaling
// did to it.
void cEmWorkS15::mirrorEatingMembers() {
  for (int32_t k = 0; k < kMembers; ++k)
    if (kMirroredWhileEating[k])
      if (QelObjSeq* seq = mMemberSeqs[k].get()) seq->mParams.mLocalMatrix.scale(QelVec3(-1.0f, 1.0f, 1.0f));
}

// Runs each frame beside the current action. One heavy hit can send off both pairs in the same
// frame, and a maximum of 0 counts as ratio 0, which does so too.
void cEmWorkS15::updateGroupMembers() {
  const int32_t h = getHp(), m = getHpMax();
  const float r = m > 0 ? static_cast<float>(h) / static_cast<float>(m) : 0.0f;
  for (const Pair& pair : kPairs) {
    if (!(r < pair.threshold) || !isMemberPresent(pair.first) || !isMemberPresent(pair.second)) continue;
    for (const int32_t k : {pair.first, pair.second}) {
      // The burst reads the member's offset from its sequence, so it has to come before end.
      spawnMemberBurst(k);
      mMemberSeqs[k].end();
    }
    // Only raised here; the eating actions clear it when they start and break off when they see it
    // set.
    mMemberLost = 1;
  }
  updateLoopSound(kGroupLoopSound);
  mLifeTime += getDeltaTime();
}

// Releases six creatures around the body or around one member. Offsets are stored for facing right
// and their x is negated for facing left. A member already gone gives neither sound nor creatures,
// so callers may loop over all members.
void cEmWorkS15::spawnMemberBurst(int32_t member) {
  const float mirror = isFacingLeft() ? -1.0f : 1.0f;
  QelVec3 point = mObjController.mPosition;
  if (member != kLeader) {
    if (member < 0 || member >= kMembers || mMemberSeqs[member].get() == nullptr) return;
    const QelVec3 offset = memberOffset(member);
    point = point + QelVec3(offset.x * mirror, offset.y, offset.z);
  }
  emside::playSe(*this, kScatterSound);
  if (!hasSceneTaskGroup(kEffectGroup)) return;
  for (const auto& o : kBurstOffsets)
    cEffWorkEmS15::createAt(point + QelVec3(o[0] * mirror, o[1], 0))->attachToLayer(kEffectGroup, nullptr);
}

void cEmWorkS15::startGroupApproach(const QelVec3& point) {
  const QelVec3 d = point - mObjController.mPosition;
  const float a = std::atan2(d.y, d.x);
  setTweenVelocity(QelObjController::kPosX, 2.0f * std::cos(a), QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, 2.0f * std::sin(a), QelObjController::kForever);
  faceToward(point.x);
}

// Approaches the seed until it is within kReach. The lifetime is checked only in this action, so a
// meal in progress is not cut short by old age.
bool cEmWorkS15::coActionGroupStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Drops a flinch left over from hits taken while eating, so the approach starts at once.
  mFlinchTime = 0.0f;
  // Nothing else links a group to its food: it takes the seed in view, as
  // the single form's search finds it.
  if (!hasLiveFood()) findSeed();
  for (;;) {
    if (mLifeTime >= kLongestLife) {
      mObjController.stopMoveTweens();
      changeAction(&cEmWorkS15::coActionGroupEscape, "coActionGroupEscape");
      QEL_CO_RETURN();
    }
    if (!hasLiveFood()) {
      changeAction(&cEmWorkS15::coActionGroupEscape, "coActionGroupEscape");
      QEL_CO_RETURN();
    }
    {
      const QelVec3 food = mFood.lock()->mObjController.mPosition;
      const QelVec3 d = food - mObjController.mPosition;
      if (d.x * d.x + d.y * d.y <= kReach * kReach) {
        mObjController.stopMoveTweens();
        changeAction(&cEmWorkS15::coActionGroupEatFormCircle, "coActionGroupEatFormCircle");
        QEL_CO_RETURN();
      }
      // Movement is stopped for as long as the flinch lasts, and the approach sets its velocities
      // again afterwards. An attack of type 14 holds the swarm for 120 frames, most others that
      // flinch for 7.
      if (mFlinchTime > 0.0f) {
        mObjController.stopMoveTweens();
        mFlinchTime -= getDeltaTime();
      } else {
        startGroupApproach(food);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS15::coActionGroupEatFormCircle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  // Losses during the approach do not count; only one from now on breaks off the ring.
  mMemberLost = 0;
  while (L.timer <= kRingFrames) {
    if (mMemberLost != 0) {
      changeAction(&cEmWorkS15::coActionGroupEatEnd, "coActionGroupEatEnd");
      QEL_CO_RETURN();
    }
    // A straight blend from formation to ring. Halfway, member 0 is at x -16 and y 4, between
    // (-48, 16) and (16, -8).
    for (int32_t k = 0; k < kMembers; ++k)
      if (isMemberPresent(k)) placeMember(k, kFormation[k] + (kRing[k] - kFormation[k]) * (L.timer / kRingFrames));
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  if (mMemberLost != 0) changeAction(&cEmWorkS15::coActionGroupEatEnd, "coActionGroupEatEnd");
  else changeAction(&cEmWorkS15::coActionGroupEat, "coActionGroupEat");
  QEL_CO_END();
}

// The timer is local to this run, so a meal that was broken off starts again from zero. Only a
// full one removes the seed, after which the swarm scatters.
bool cEmWorkS15::coActionGroupEat(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  if (coFrame->resume == -1) {
    // However eating ends, the mirrored members turn back first.
    mirrorEatingMembers();
    for (int32_t k = 0; k < kMembers; ++k)
      if (isMemberPresent(k)) placeMember(k, kRing[k]);
  }
  QEL_CO_BEGIN();
  mirrorEatingMembers();
  for (int32_t k = 0; k < kMembers; ++k)
    if (isMemberPresent(k)) placeMember(k, kRing[k]);
  mMemberLost = 0;
  while (L.timer <= mEatTime) {
    if (mMemberLost != 0) {
      changeAction(&cEmWorkS15::coActionGroupEatEnd, "coActionGroupEatEnd");
      QEL_CO_RETURN();
    }
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  if (mMemberLost != 0) {
    changeAction(&cEmWorkS15::coActionGroupEatEnd, "coActionGroupEatEnd");
    QEL_CO_RETURN();
  }
  if (const QelTSharedPointer<cWork> food = mFood.lock()) food->setKill(true);
  changeAction(&cEmWorkS15::coActionGroupEscape, "coActionGroupEscape");
  QEL_CO_END();
}

bool cEmWorkS15::coActionGroupEatEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Turns away from the last hit and is pushed that way: an attacker on the left gives a push to
  // the right.
  emside::faceTo(*this, mHitFromLeft == 0 ? kDirLeft : kDirRight);
  mObjController.tween(QelObjController::kPosX, 0, false, isFacingLeft() ? -kPushDistance : kPushDistance,
                       kPushFrames);
  // The ring may have been only partly formed, so the remaining members are set straight back into
  // formation before the next approach.
  for (int32_t k = 0; k < kMembers; ++k)
    if (isMemberPresent(k)) placeMember(k, kFormation[k]);
  while (getTweenVelocity(QelObjController::kPosX) == 0.0f) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPushRest));
  changeAction(&cEmWorkS15::coActionGroupStay, "coActionGroupStay");
  QEL_CO_END();
}

// Scatters the body and the members still present, then removes the work without a drop or the
// dead flag, unlike coActionDieCommon.
bool cEmWorkS15::coActionGroupEscape(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  spawnMemberBurst(kLeader);
  for (int32_t k = 0; k < kMembers; ++k) spawnMemberBurst(k);
  setKill(true);
  QEL_CO_END();
}

// ---- death ----

bool cEmWorkS15::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  if (isGroup()) {
    spawnMemberBurst(kLeader);
    // Pairs lost earlier have no sequence any more, so they don't burst a second time.
    for (int32_t k = 0; k < kMembers; ++k) spawnMemberBurst(k);
  } else {
    QelVec3 centre;
    getCenterPos(centre);
    cEffWork01::createBattleEffect(this, kDeathEffect, 0.0f, centre, kEffectLayer, true);
  }
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

// ---- the scattering creature ----

cEmWorkS15::cEffWorkEmS15::cEffWorkEmS15(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  mSeq.loadWithHitParams(kPackage, this, kMemberLayer, false);
  mSeq.play(hashName("Move"));
  setLinkFlipScale(true);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
}

cEmWorkS15::cEffWorkEmS15::~cEffWorkEmS15() { mSound.stop(0.0f); }

// The creature is returned unattached; spawnMemberBurst puts it into the effect group.
cEmWorkS15::cEffWorkEmS15* cEmWorkS15::cEffWorkEmS15::createAt(const QelVec3& pos) {
  cEffWorkEmS15* creature = new cEffWorkEmS15();
  creature->setPosition(pos.x, pos.y, pos.z);
  return creature;
}

bool cEmWorkS15::cEffWorkEmS15::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cEffWorkEmS15::coActionStay), "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS15::cEffWorkEmS15::coActionStay(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) mSound.stop(0.0f);
  QEL_CO_BEGIN();
  {
    // An angle from 30 up to 150 degrees at speed 2: the vertical part stays between 1 and 2, so
    // the creatures all leave on the same vertical side, and those beyond 90 degrees move and face
    // left.
    const float degrees = 30.0f + randFloat() * 120.0f;
    if (degrees > 90.0f) emside::faceTo(*this, kDirLeft);
    setTweenVelocity(QelObjController::kPosX, 2.0f * std::cos(degrees * kDegToRad), QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, 2.0f * std::sin(degrees * kDegToRad), QelObjController::kForever);
  }
  // Lives until it is away from the screen, with no time limit. Its sound has a margin of only 16
  // around the view, against 80 for the enemy itself.
  while (isNearScreen()) {
    keepLoopSound(mSound, this, kSingleLoopSound, isInCameraRange(1, mObjController.mPosition));
    QEL_CO_YIELD();
  }
  mSound.stop(0.0f);
  setKill(true);
  QEL_CO_END();
}
