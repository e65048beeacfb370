/*
 * Supplies what T05 adds to the shared eater: a fan of shells over one quarter of the compass, and
 * the swarm released after a meal. The eater base calls releaseShots and onPreyEaten; the latter
 * leads through coActionSwarmBlast to coActionDieCommon. Parent and swarm are tied together by
 * mSwarmCount, raised for each member created and lowered when a member reports its end. The
 * parent stays, invisible, until the count is back to zero.
 */
#include "game/enemies_top/cEmWorkT05.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cEmWorkT05, cEmWork)
QEL_DEFINE_DTI(cEmWorkT05_2, cEmWork)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMemberSortKey = -12.0f;
// The order must match cEater::Track, whose values index this table.
const char* const kTracks[EmWorkT05::cEater::kTrackCount] = {
    "Wait", "Blink_Open", "Blink_Close", "Attack_Open", "Attack_Close", "Eye", "Blink_Attack_Open",
    "Blink_Attack_Close", "Hard", "Hard_Wait", "Hard_Open", "Sub", "Tentacle"};

// cEater keeps a reference to this object, so it must outlive every eater. The values are
// positional: the muzzle height also serves as the tentacle's root height.
const EmWorkT05::cEaterParams kParams{"Emh05_01.osb",
                                      "Emh05_01.osp",
                                      "EMH05_01",
                                      kTracks,
                                      cEmWorkT05::kAimY,
                                      cEmWorkT05::kMuzzleY,
                                      -19.0f,
                                      QelVec3(0.0f, 2.0f, 0.0f),
                                      cEmWorkT05::kMouthOpen,
                                      cEmWorkT05::kAttackReady,
                                      cEmWorkT05::kShootSound,
                                      cEmWorkT05::kCatchSound,
                                      cEmWorkT05::kSwellSound,
                                      cEmWorkT05::kOpenSound,
                                      1.0f,
                                      false};

using EmWorkT05::isLive;
using EmWorkT05::playOwnSound;

}  // namespace

// ---- T05 ----

cEmWorkT05::cEmWorkT05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEater(kParams, a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

cEmWorkT05::~cEmWorkT05() { mLoopSound.stop(0.0f); }

QelWorkBase* cEmWorkT05::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT05* work = new cEmWorkT05(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cEmWorkT05::fireFanShots(float startDeg) {
  const QelVec3& p = mObjController.mPosition;
  for (int32_t k = 0; k < kShotCount; ++k) {
    // A slot whose shell still lives is skipped, since overwriting its link would hide that shell
    // from countLiveShots.
    if (isLive(mShots[k])) continue;
    const float angle = startDeg + kFanStep * static_cast<float>(k);
    cEshWork00::cCreateInfo info;
    cEshWork00::setDefaultParam(info);
    info.mOwner = this;
    info.mPos = QelVec3(p.x, p.y + kMuzzleY, p.z);
    info.mSpeed = kShellSpeed;
    // The fan's angles run opposite to the shell's, hence the sign: a start of 0 gives 0, -22.5,
    // -45, -67.5 and -90.
    info.mAngle = -angle;
    info.mSeqStartTime = 0.0f;
    info.mRemoveWithBoss = 0;
    info.mHitSetting = getViewType() == kViewTop ? &cEshWork00::kTopHitSetting : &cEshWork00::kSideHitSetting;
    playOwnSound(*this, kFanSound);
    mShots[k] = cEshWork00::create(info);
  }
}

void cEmWorkT05::startSwarmBlast() { changeAction(&cEmWorkT05::coActionSwarmBlast, "coActionSwarmBlast"); }

// ---- behaviour ----

void cEmWorkT05::releaseShots(float deg) {
  // Finds the quarter holding the aim, from 1 to 4. An aim of 100 gives i = 2 and a start of 0, so
  // the fan runs from 0 to 90. An aim of exactly 90 stays in quarter 1.
  int32_t i = 1;
  while (i < 4 && static_cast<float>(i) * 90.0f < deg) ++i;
  mCounterTime = kCounterWindow;
  fireFanShots(static_cast<float>(i) * 90.0f - 180.0f);
}

bool cEmWorkT05::coActionSwarmBlast(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mElapsed = 0.0f;
  QEL_CO_CALL(coSwell);
  mLoopSound.setup(this, kLoopSound, kSoundGroup);
  mLoopSound.play();
  // Both ends count: with a delta of 1, spawns fall at 0, 3, 6 and so on through 180, which is 61
  // attempts.
  while (mElapsed <= kSwarmTime) {
    if (std::fmod(mElapsed, kSwarmInterval) == 0.0f) {
      QelVec3 centre, target;
      getCenterPos(centre);
      getTargetPlayerPos(target, true);
      float deg = vectorToAngle(target - centre);
      // Shifts the aim by the spread: a randFloat of 0.5 leaves it unchanged, 0 turns it by -15
      // degrees.
      deg += randFloat() * 2.0f * kSwarmSpread - kSwarmSpread;
      // A member that could not be made must not be counted, because the dying parent would then
      // wait for a report that never comes.
      if (cEmWorkT05_2::create(centre, deg * kPi / 180.0f, this) != nullptr) ++mSwarmCount;
    }
    mElapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  changeAction(&cEmWorkT05::coActionDieCommon, "coActionDieCommon");
  QEL_CO_END();
}

bool cEmWorkT05::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
  }
  mWorkFlags |= kWorkFlagDead;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  mCounterTime = 0.0f;
  mStateFlags |= kDying;
  setShadowSeqFlag(0);
  // Without the predation bit the body may drop an item and ends at once. With it there is no
  // drop, and setKill waits for the swarm, as reportToParent ignores a parent already killed.
  if ((mStateFlags & kPredation) == 0) {
    if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  } else {
    while (mSwarmCount > 0) QEL_CO_YIELD();
    mLoopSound.stop(0.0f);
  }
  setKill(true);
  QEL_CO_END();
}

// ---- the swarm member ----

cEmWorkT05_2::cEmWorkT05_2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  // The member shares T05's work definition, sequence file and palette, but has its own hit
  // parameter label.
  setWorkDef(cEmWorkT05::kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kParams.mOsb;
  desc.mMainTrack = hashName(kTracks[EmWorkT05::cEater::kSub]);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh05_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH05_02";
  setupResource(desc);
  // It flies through terrain: its position is written directly.
  setTerrainMode(0);
  addDispSortObjSeqLayer(this, mSeq.get(), kMemberSortKey, kSeqLayer);
}

// Covers a member removed by some other way than its flight's end or a kill, so that the parent's
// count still falls.
cEmWorkT05_2::~cEmWorkT05_2() { reportToParent(); }

cEmWorkT05_2* cEmWorkT05_2::create(const QelVec3& start, float angle, cEmWorkT05* parent) {
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEmWorkT05_2* member = new cEmWorkT05_2();
  member->setPosition(start.x, start.y, start.z);
  member->mFlightAngle = angle;
  member->mParent = parent;
  // Attached last, once the angle and parent that coMain and reportToParent read are in place.
  member->attachToLayer(kTaskGroup, nullptr);
  return member;
}

bool cEmWorkT05_2::isNearScreen() {
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Without a scene context the member counts as near, so its flight goes on.
  return scenes == nullptr || scenes->getOffScreenDistance(mObjController.mPosition) <= kScreenMargin;
}

bool cEmWorkT05_2::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float vx = 0.0f; float vy = 0.0f;);
  QEL_CO_BEGIN();
  {
    // The velocity is worked out once, so the member does not home in. It is kept in the
    // coroutine's locals because it must survive the yields.
    const QelVec3 v = angleToVector(mFlightAngle * 180.0f / kPi) * kSpeed;
    L.vx = v.x;
    L.vy = v.y;
  }
  while (isNearScreen() && !isHpEmpty()) {
    {
      const float step = getDeltaTime();
      mObjController.mPosition.x += step * L.vx;
      mObjController.mPosition.y += step * L.vy;
    }
    QEL_CO_YIELD();
  }
  reportToParent();
  setKill(true);
  QEL_CO_END();
}

void cEmWorkT05_2::onKilled(cHitLastHit& lastHit) {
  reportToParent();
  cEmWork::onKilled(lastHit);
}

// The flight's end, onKilled and the destructor can all come here for one member. The flag lets
// the first call through; a second decrement would let the parent end while others still fly.
void cEmWorkT05_2::reportToParent() {
  if (mReported != 0) return;
  mReported = 1;
  if (cEmWorkT05* parent = mParent.get(); parent != nullptr && !parent->isKill()) --parent->mSwarmCount;
}
