#include "game/enemies_top/cEmWorkT05.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActEffects.h"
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
constexpr const char* kFile = "Emh05_01.osb";
constexpr int32_t kSortRect[4] = {0, 16, 24, 32};
constexpr float kBodySortKey = 4.0f;
constexpr float kEyeSortKey = -19.0f;
constexpr float kMemberSortKey = -12.0f;
const char* const kTracks[cEmWorkT05::kTrackCount] = {
    "Wait", "Blink_Open", "Blink_Close", "Attack_Open", "Attack_Close", "Eye", "Blink_Attack_Open",
    "Blink_Attack_Close", "Hard", "Hard_Wait", "Hard_Open", "Sub", "Tentacle"};

using EmWorkT05::isLive;
using EmWorkT05::playOwnSound;

}  // namespace

namespace EmWorkT05 {

bool isLive(const QelTWeakPointer<cWork>& link) {
  cWork* work = link.get();
  return work != nullptr && !work->isKill();
}

void playOwnSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

cEmWork::cResourceDesc eaterDesc(const char* osb, const char* osp, const char* label) {
  cEmWork::cResourceDesc desc;
  desc.mOsbName = osb;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName(osp));
  desc.mBox[0] = 0;
  desc.mBox[1] = 16;
  desc.mBox[2] = 24;
  desc.mBox[3] = 32;
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = label;
  desc.mCenterOffset = QelVec3(0.0f, 16.0f, 0.0f);
  desc.mDrawLayer = 17;
  return desc;
}

// ---- the tentacle ----

void cTentacle::setup(cWork* owner, const char* fileName, const char* track, float rootY) {
  mRootY = rootY;
  for (int32_t k = 0; k < kSegments; ++k) {
    mFactors[k] = static_cast<float>(k) * 0.1f;
    mSegments[k].loadWithHitParams(fileName, owner, kLayer, true);
    mSegments[k].play(hashName(track));
  }
  mTip = QelVec3();
  mVelocity = QelVec3();
  place();
  show(false);
}

void cTentacle::end() {
  for (cObjSeq& s : mSegments) s.end();
}

void cTentacle::show(bool shown) {
  for (cObjSeq& s : mSegments)
    if (QelObjSeq* seq = s.get()) seq->mParams.mVisible = shown ? 1 : 0;
}

void cTentacle::setRotation(float radians) {
  mRotation = radians;
  place();
}

void cTentacle::place() {
  for (int32_t k = 0; k < kSegments; ++k)
    if (QelObjSeq* seq = mSegments[k].get()) {
      // Turned about its own origin, then moved out along the tip.
      QelMatrix& m = seq->mParams.mLocalMatrix;
      m.setRotationZ(mRotation);
      m.translate(QelVec3(mTip.x * mFactors[k], mTip.y * mFactors[k] + mRootY, mTip.z * mFactors[k]));
    }
}

void cTentacle::aimFrom(const QelVec3& from, const QelVec3& to, float speed) {
  const QelVec3 d = to - from;
  const float len = d.length();
  mVelocity = len > 0.0f ? QelVec3(d.x / len * speed, d.y / len * speed, d.z / len * speed) : QelVec3();
}

bool cTentacle::reachStep(const QelVec3& ownerPos, const QelVec3& preyCentre) {
  aimFrom(root(ownerPos), preyCentre, kSpeed);
  mTip = mTip + mVelocity;
  place();
  const float tx = ownerPos.x + mTip.x, ty = ownerPos.y + mTip.y;
  const bool xCaught =
      mVelocity.x > 0.0f ? tx >= preyCentre.x - kCatchTolerance : tx <= preyCentre.x + kCatchTolerance;
  const bool yCaught =
      mVelocity.y > 0.0f ? ty >= preyCentre.y - kCatchTolerance : ty <= preyCentre.y + kCatchTolerance;
  return xCaught && yCaught;
}

bool cTentacle::isBackAtRoot() const {
  const bool x = mVelocity.x > 0.0f ? mTip.x >= 0.0f : mTip.x <= 0.0f;
  const bool y = mVelocity.y > 0.0f ? mTip.y >= 0.0f : mTip.y <= 0.0f;
  return x && y;
}

bool cTentacle::pullStep(const QelVec3& ownerPos, const QelVec3& preyCentre) {
  mTip = preyCentre - root(ownerPos);
  place();
  return isBackAtRoot();
}

void cTentacle::startRetract() { aimFrom(mTip, QelVec3(), kSpeed); }

bool cTentacle::retractStep() {
  mTip = mTip + mVelocity;
  place();
  return isBackAtRoot();
}

bool isPreyAlive(const QelTWeakPointer<cEmWorkT01>& prey) {
  cEmWorkT01* p = prey.get();
  return p != nullptr && !p->isKill() && !p->isHpEmpty();
}

void startEaten(cEmWorkT01& prey, const cEmWork& eater, const cTentacle& tentacle, const QelVec3& step) {
  QelVec3 target = tentacle.root(eater.mObjController.mPosition);
  target.y -= prey.mCenterOffset.y;
  prey.startActionEaten(target, step);
}

void swallow(cEmWorkT01& prey) {
  if (QelObjSeq* seq = prey.mSeq.get()) seq->mParams.mVisible = 0;
  prey.mWorkFlags |= QelWorkBase::kWorkFlagDead;
  prey.requestRemove();
}

void aimEye(cObjSeq& eye, float angle, float restY) {
  QelObjSeq* seq = eye.get();
  if (seq == nullptr) return;
  const float x = std::floor(2.0f * std::sin(angle) + 0.5f);
  const float y = std::floor(2.0f * std::cos(angle) + 0.5f) + restY;
  seq->mParams.mLocalMatrix.setTranslation(QelVec3(x, y, 0.0f));
}

}  // namespace EmWorkT05

// ---- T05 ----

cEmWorkT05::cEmWorkT05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setupResource(EmWorkT05::eaterDesc(kFile, "Emh05_01.osp", "EMH05_01"));
  mEyeSeq.loadWithHitParams(kFile, this, 18, true);
  mEyeSeq.play(hashName(kTracks[kEye]));
  EmWorkT05::aimEye(mEyeSeq, 0.0f, kAimY - 2.0f);
  mTentacle.setup(this, kFile, kTracks[kTentacle], kMuzzleY);
  createShadow(3);
  setShadowOffset(QelVec3(0.0f, 2.0f, 0.0f));
  addBodyYSort(kSortRect, kBodySortKey);
  addDispSortObjSeqLayer(this, mEyeSeq.get(), kEyeSortKey, kSeqLayer);
}

cEmWorkT05::~cEmWorkT05() {
  mLoopSound.stop(0.0f);
  mEyeSeq.end();
  mTentacle.end();
}

QelWorkBase* cEmWorkT05::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT05* work = new cEmWorkT05(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cEmWorkT05::isGuardEffective(const QelHitContact& guard) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardEffective(guard);
}

bool cEmWorkT05::isGuardContact(const QelHitContact& contact) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardContact(contact);
}

void cEmWorkT05::playTrackByIndex(int32_t index) {
  if (index < 0 || index >= kTrackCount) return;
  mSeq.play(hashName(kTracks[index]));
}

void cEmWorkT05::freezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
  if (QelObjSeq::QelPlayer* p = mSeq.play(hashName(kTracks[kBlinkAttackClose]))) p->setTime(4.0f);
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
}

void cEmWorkT05::unfreezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
  playTrackByIndex(kBlinkOpen);
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 1;
}

int32_t cEmWorkT05::countLiveShots() const {
  int32_t n = 0;
  for (const QelTWeakPointer<cWork>& s : mShots) n += isLive(s) ? 1 : 0;
  return n;
}

cEmWorkT01* cEmWorkT05::findPrey(cEmWork& eater) {
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return nullptr;
  std::vector<cEmWork*> near;
  enemies->getEmWorkListInRange(kPreyRadius, eater.mObjController.mPosition, near);
  for (cEmWork* candidate : near) {
    if (candidate->getType() != kWorkKindEnemy || candidate->mWorkDef != cEmWorkT01::kWorkDef) continue;
    if (candidate->mCreateArgs[0] != cEmWorkT01::kPrey) continue;
    cEmWorkT01* prey = cEmWorkT01::dtiCast(candidate);
    if (prey == nullptr || prey->mIsPreyTaken != 0) continue;
    prey->mIsPreyTaken = 1;
    return prey;
  }
  return nullptr;
}

void cEmWorkT05::fireFanShots(float startDeg) {
  const QelVec3& p = mObjController.mPosition;
  for (int32_t k = 0; k < kShotCount; ++k) {
    if (isLive(mShots[k])) continue;
    const float angle = startDeg + kFanStep * static_cast<float>(k);
    cEshWork00::cCreateInfo info;
    cEshWork00::setDefaultParam(info);
    info.mOwner = this;
    info.mPos = QelVec3(p.x, p.y + kMuzzleY, p.z);
    info.mSpeed = kShellSpeed;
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

bool cEmWorkT05::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float aim = 0.0f; bool busy = false;);
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkT05::coActionBlink, nullptr, kCounterPriority);
  while (!isHpEmpty()) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const QelVec3& p = mObjController.mPosition;
      L.aim = std::atan2(target.x - p.x, target.y - (p.y + kAimY));
      EmWorkT05::aimEye(mEyeSeq, L.aim, kAimY);
      if ((mStateFlags & kPredation) == 0 && mStopClothActive == 0)
        if (cEmWorkT01* prey = findPrey(*this))
          changeAction(&cEmWorkT05::coActionPredation, "coActionPredation", new QelCoArgsPrey(prey));
      if (mStopClothActive == 0) L.busy = false;
      // The damage record exists only in a frame with damage: readiness is
      // checked every frame, the cloth-stop hit only when there is one.
      if (countLiveShots() == 0) mStateFlags |= kAttackReady;
      if (const cEmDamageCommonInfo::SPtr info = getDamageCommonInfo())
        if (info->mAttackBitsEx & cEmDamageCommonInfo::kCloth) L.busy = true;
    }
    if (!L.busy && !isStunnedOrFrozen() && (mStateFlags & kAttackReady) != 0) {
      mStateFlags &= ~kAttackReady;
      QEL_CO_CALL_ARGS(coActionAttack, new QelCoArgsAim(L.aim));
    } else {
      QEL_CO_YIELD();
    }
  }
  QEL_CO_END();
}

bool cEmWorkT05::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsAim);
  playTrackByIndex(kAttackOpen + mTrackOffset);
  mStateFlags |= kMouthOpen;
  QEL_CO_WAIT(kMouthWait);
  {
    float deg = A.angle * 180.0f / kPi;
    if (deg < 0.0f) deg += 360.0f;
    int32_t i = 1;
    while (i < 4 && static_cast<float>(i) * 90.0f < deg) ++i;
    mCounterTime = kCounterWindow;
    fireFanShots(static_cast<float>(i) * 90.0f - 180.0f);
  }
  playTrackByIndex(kAttackClose + mTrackOffset);
  mStateFlags &= ~kMouthOpen;
  QEL_CO_WAIT(kCloseWait);
  QEL_CO_END();
}

bool cEmWorkT05::coActionBlink(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mStateFlags & kPredation) == 0) {
    if (isStunnedOrFrozen()) {
      QEL_CO_WAIT(kBlinkPeriod);
      continue;
    }
    while ((mStateFlags & kMouthOpen) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkClose);
    if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
    mTrackOffset = 3;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    while ((mStateFlags & kMouthOpen) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkOpen);
    if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 1;
    mTrackOffset = 0;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    QEL_CO_WAIT(kBlinkPeriod);
  }
  QEL_CO_END();
}

bool cEmWorkT05::coActionPredation(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsPrey);
  mStateFlags |= kPredation;
  playTrackByIndex(kAttackOpen);
  QEL_CO_WAIT(kMouthWait);
  mTentacle.show(true);
  mTentacle.mTip = QelVec3();
  mTentacle.mVelocity = QelVec3();
  playOwnSound(*this, kShootSound);
  for (;;) {
    if (!EmWorkT05::isPreyAlive(A.prey)) break;
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.reachStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  mTentacle.mVelocity = mTentacle.mVelocity * -1.0f;
  if (EmWorkT05::isPreyAlive(A.prey)) EmWorkT05::startEaten(*A.prey.get(), *this, mTentacle, mTentacle.mVelocity);
  QEL_CO_YIELD();
  playOwnSound(*this, kCatchSound);
  for (;;) {
    if (!EmWorkT05::isPreyAlive(A.prey)) {
      mStateFlags |= kPreyLost;
      break;
    }
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.pullStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  if ((mStateFlags & kPreyLost) != 0) {
    mStateFlags &= ~kPreyLost;
    mTentacle.startRetract();
    while (!mTentacle.retractStep()) QEL_CO_YIELD();
  }
  mTentacle.show(false);
  playTrackByIndex(kAttackClose);
  QEL_CO_WAIT(kCloseWait);
  if (EmWorkT05::isPreyAlive(A.prey)) {
    EmWorkT05::swallow(*A.prey.get());
    startSwarmBlast();
  } else {
    mStateFlags &= ~kPredation;
  }
  QEL_CO_END();
}

bool cEmWorkT05::coActionSwarmBlast(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
  mElapsed = 0.0f;
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, kSwellSound);
  playTrackByIndex(kHard);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setHitEnable(false);
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, kOpenSound);
  playTrackByIndex(kHardOpen);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mLoopSound.setup(this, kLoopSound, kSoundGroup);
  mLoopSound.play();
  while (mElapsed <= kSwarmTime) {
    if (std::fmod(mElapsed, kSwarmInterval) == 0.0f) {
      QelVec3 centre, target;
      getCenterPos(centre);
      getTargetPlayerPos(target, true);
      float deg = std::atan2(target.x - centre.x, target.y - centre.y) * 180.0f / kPi;
      if (deg < 0.0f) deg += 360.0f;
      deg += randFloat() * 2.0f * kSwarmSpread - kSwarmSpread;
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
  setWorkDef(cEmWorkT05::kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kFile;
  desc.mMainTrack = hashName(kTracks[cEmWorkT05::kSub]);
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

cEmWorkT05_2::~cEmWorkT05_2() { reportToParent(); }

cEmWorkT05_2* cEmWorkT05_2::create(const QelVec3& start, float angle, cEmWorkT05* parent) {
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEmWorkT05_2* member = new cEmWorkT05_2();
  member->setPosition(start.x, start.y, start.z);
  member->mFlightAngle = angle;
  member->mParent = parent;
  member->attachToLayer(kTaskGroup, nullptr);
  return member;
}

bool cEmWorkT05_2::isNearScreen() {
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return scenes == nullptr || scenes->getOffScreenDistance(mObjController.mPosition) <= kScreenMargin;
}

bool cEmWorkT05_2::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float vx = 0.0f; float vy = 0.0f;);
  QEL_CO_BEGIN();
  L.vx = std::sin(mFlightAngle) * kSpeed;
  L.vy = std::cos(mFlightAngle) * kSpeed;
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

void cEmWorkT05_2::reportToParent() {
  if (mReported != 0) return;
  mReported = 1;
  if (cEmWorkT05* parent = mParent.get(); parent != nullptr && !parent->isKill()) --parent->mSwarmCount;
}
