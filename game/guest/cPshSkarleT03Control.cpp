/*
 * Runs a chained strike as one shot that moves two images. The control picks targets, charges the
 * gauge in launch and, through update, feeds the live shot its target and the unit's start, which
 * coActionMainStart reads as it begins, so update has to come first. That coroutine runs the
 * take-off, then one TwinRuin call for each enemy while requestChain keeps raising the flag, then
 * the descent. Damage comes from a separate object spawned at each impact. The pilot's shadow and
 * the trails are outside the shot and are told to end by flags.
 */
#include "game/guest/cPshSkarleT03Control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork02.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cEffTwinRuinAfterImage.h"
#include "game/guest/cPlTSkarle.h"

QEL_DEFINE_DTI(cPshSkarleT03Control, cPshWorkTopControlBase)
QEL_DEFINE_DTI_ABSTRACT(cPshSkarleT03Base, cPshWorkTopBase)
QEL_DEFINE_DTI(cPshSkarleT03TwinRuin, cPshSkarleT03Base)
QEL_DEFINE_DTI(cPshSkarleT03TwinRuinAtari, cPshSkarleT03Base)

namespace {

constexpr float kRad = 3.1415927f / 180.0f;
// Bit 4 of an actor's status word keeps an enemy out of the counters.
constexpr uint32_t kStatusNoCounter = 0x10;

const HitAttackData kTwinRuinRecords[2] = {{HitAttackData::kAttack, 0, 60.0f, 1, 52, 0x33},
                                           {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
// Own rectangle 1 is a sensor.
const uint32_t kTwinRuinSensorMarks[2] = {0, cHitParams::kSensor};
// Indexed by facing direction, so the order matters: entry 1 is down, the direction TwinRuinEnd
// falls back to.
const char* const kJumpTracks[8] = {"LeftDown_Jump", "Down_Jump", "RightDown_Jump", "Left_Jump",
                                    "Right_Jump",    "LeftUp_Jump", "Up_Jump",      "RightUp_Jump"};

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

// Progress from 0 to 1, held at both ends: 4 of 10 gives 0.4 and 12 of 10 gives 1. The length must
// not be 0.
float ease(float elapsed, float length) { return std::clamp(elapsed / length, 0.0f, 1.0f); }

bool targetAlive(cWork* work) {
  if (work == nullptr || work->isKill()) return false;
  cHitWork* hit = cHitWork::dtiCast(work);
  // A work that is no cHitWork has no hit points to ask about and counts as alive until it is
  // killed.
  return hit == nullptr || !hit->isHpEmpty();
}

void play(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

// ---- Control ----

cPshSkarleT03Control::cPshSkarleT03Control() = default;
cPshSkarleT03Control::~cPshSkarleT03Control() = default;

cEmWork* cPshSkarleT03Control::findTarget(const QelVec3& from, const std::vector<QelTWeakPointer<cWork>>* skip) {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return nullptr;
  std::vector<cEmWork*> list;
  group->getEmWorkList(list);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  cEmWork* best = nullptr;
  float bestDist = 0.0f;
  for (cEmWork* e : list) {
    if (e == nullptr || !targetAlive(e) || (e->mStatusFlags & kStatusNoCounter) != 0) continue;
    if (e->mStopClothActive != 0 || !(e->mCounterTime > 0.0f)) continue;
    // An expired link gives null and so never matches an enemy; a stale list entry does no harm.
    if (skip != nullptr &&
        std::any_of(skip->begin(), skip->end(), [e](const QelTWeakPointer<cWork>& w) { return w.get() == e; }))
      continue;
    const QelVec3 c = centreOf(*e);
    // Without a scene context the screen test is left out, and enemies anywhere can be chosen.
    if (scenes != nullptr && scenes->getOffScreenDistance(c) > 0.0f) continue;
    const QelVec3 d = c - from;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (best != nullptr && !(dist < bestDist)) continue;
    best = e;
    bestDist = dist;
  }
  return best;
}

void cPshSkarleT03Control::launch(cWork* player) {
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  if (!prepareShot(player, block)) return;
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  // All refusals come before the notice and the payment, so a refused launch costs nothing. The
  // weak mShot blocks a second launch until the first shot is gone.
  if (info == nullptr || mShot.get() != nullptr || !(info->mTopGauge >= kCost)) return;
  if (cPlWork* pilot = cPlWork::dtiCast(player); pilot != nullptr && pilot->mActionNotice)
    pilot->mActionNotice->mNoticeFlags |= kNoticeTwinRuin;
  mLaunched = 1;
  // Exactly 70 is enough and leaves 0.
  info->mTopGauge = std::clamp(info->mTopGauge - kCost, 0.0f, cPlSkarleInformation::kGaugeMax);
  // prepareShot has already been handed this block, so it is initialised again before the strike's
  // own values go in.
  cPshWorkTopBase::initBootParam(block);
  block.mControl = this;
  block.mShooter = player;
  block.mPos = centreOf(*player);
  block.mIgnoreTerrain = 1;
  block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  cPshSkarleT03TwinRuin* shot = new cPshSkarleT03TwinRuin(block);
  mShot = shot;
  shot->mLayerIndex = kSceneLayer;
  shot->attachToLayer(kSceneLayer, nullptr);
}

void cPshSkarleT03Control::update(cWork*) {
  cPshSkarleT03TwinRuin* shot = mShot.get();
  if (shot == nullptr) return;
  shot->updateShadow();
  shot->mTargetPos = mTargetPos;
  shot->mTarget = mTarget.get();
  shot->mUnitStart = mUnitPos;
}

void cPshSkarleT03Control::requestChain() {
  // The flag is cleared as each strike begins, so a request made during the take-off is lost,
  // while one made at any point of a strike chains the next.
  if (cPshSkarleT03TwinRuin* shot = mShot.get()) shot->mChainRequest = 1;
}

bool cPshSkarleT03Control::isShotFinished() const {
  const cPshSkarleT03TwinRuin* shot = mShot.get();
  // True only while the finished shot still exists; once the link has expired the answer is false
  // again.
  return shot != nullptr && shot->mFinished != 0;
}

// ---- The shots' base ----

cPshSkarleT03Base::cPshSkarleT03Base(const cBootParam& block, const char* file, uint32_t startTrack)
    : cPshWorkTopBase(kShotType, block) {
  if (isOrphan()) return;
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = file;
  seq.mStartTrack = startTrack;
  seq.mAttackRecords = kTwinRuinRecords;
  seq.mAttackCount = 2;
  seq.mSubRecords = kTwinRuinSensorMarks;
  seq.mSubCount = 2;
  setupSeq(seq);
  if (cScene* scene = ::getCurrentScene())
    if (cDispSortManager* sort = scene->getDispSortManager())
      if (mSeq.get() != nullptr) sort->registObjSeqYSort(this, mSeq.get(), kSortKey, kSortLayer);
}

bool cPshSkarleT03Base::onDamageDealt(const QelHitContact&, uint8_t) {
  if (mPierce == 0) mDamageDealt = 1;
  return false;
}

// ---- The strike ----

cPshSkarleT03TwinRuin::cPshSkarleT03TwinRuin(const cBootParam& block)
    : cPshSkarleT03Base(block, kPilotFile, hashName("Right_Dash")) {
  if (isOrphan()) return;
  // The shadow hangs on the pilot and not on this shot, so it has to be removed by request, at the
  // landing or in the destructor.
  if (cActWork* source = cActWork::dtiCast(block.mShooter)) mShadow = cEffWork02::attachToWork(source, 0, nullptr, false);
}

cPshSkarleT03TwinRuin::~cPshSkarleT03TwinRuin() {
  // However the strike ends, nothing it hung on the pilot stays behind.
  if (cEffWork02* shadow = mShadow.get()) shadow->mRemoveRequest = true;
  endGhosts();
}

// Squared progress starts slowly: at 5 of 10 units a quarter of the 300 is covered, which at 30
// degrees is about 65 to the right and 37.5 up.
QelVec3 cPshSkarleT03TwinRuin::takeOffPoint(const QelVec3& start, float angle, float elapsed) {
  const float t = ease(elapsed, kTakeOffTime);
  const QelVec3 way(kTakeOffReach * std::cos(angle * kRad), kTakeOffReach * std::sin(angle * kRad), 0.0f);
  return start + way * (t * t);
}

// For a target at x 1000 with the side flag clear, the pilot image starts at 1416 and the unit at
// 584; with it set they swap.
float cPshSkarleT03TwinRuin::strikeStartX(float targetX, bool pilotImage, bool side) {
  return targetX + (pilotImage != side ? kStrikeReach : -kStrikeReach);
}

float cPshSkarleT03TwinRuin::approachX(float start, float target, float elapsed) {
  const float c = ease(elapsed, kStrikeTime);
  return start + (target - start) * (2.0f * c - c * c);
}

// The mirror of approachX, slow at first: from 1000 to 584, half the time gives progress 0.25 and
// x 896.
float cPshSkarleT03TwinRuin::departX(float target, float goal, float elapsed) {
  const float c = ease(elapsed, kStrikeTime);
  return target + (goal - target) * (c * c);
}

// Starts at 300 and reaches 0 at 20 units; at 10 the lift is down to 75.
float cPshSkarleT03TwinRuin::descentLift(float elapsed) {
  const float t = ease(elapsed, kDescentTime);
  return kDescentHeight - kDescentHeight * (2.0f * t - t * t);
}

bool cPshSkarleT03TwinRuin::isAlive(cWork* work) const { return targetAlive(work); }

void cPshSkarleT03TwinRuin::updateShadow() {
  cEffWork02* shadow = mShadow.get();
  cWork* source = mShooter.get();
  if (shadow == nullptr || source == nullptr) return;
  // The offset is relative to the pilot: a shot at x 500 over a pilot at 420 puts the shadow at
  // 80. The height comes from the strike loop.
  shadow->setPosition(mObjController.mPosition.x - source->mObjController.mPosition.x, mShadowOffsetY, 0.0f);
}

bool cPshSkarleT03TwinRuin::wasStruck(const cWork* work) const {
  return std::any_of(mHitList.begin(), mHitList.end(), [work](const QelTWeakPointer<cWork>& w) { return w.get() == work; });
}

cEmWork* cPshSkarleT03TwinRuin::findNextTarget(const QelVec3& from) const {
  return cPshSkarleT03Control::findTarget(from, &mHitList);
}

// The pilot image is the shot itself, so the shot's controller moves with it. The unit image and
// both trails keep positions of their own and would stay behind if not moved here.
void cPshSkarleT03TwinRuin::placeImages(const QelVec3& pilot, const QelVec3& unit) {
  setControllerPosition(pilot);
  mObjController.mPosition = pilot;
  mUnitSeq.setPos(unit);
  mUnitX = unit.x;
  if (cEffTwinRuinAfterImage* ghosts = mPilotGhosts.get()) ghosts->mPosition = pilot;
  if (cEffTwinRuinAfterImage* ghosts = mUnitGhosts.get()) ghosts->mPosition = unit;
}

// Only sets flags on trails that still exist, so the destructor can call it again after the main
// coroutine has.
void cPshSkarleT03TwinRuin::endGhosts() {
  if (cEffTwinRuinAfterImage* ghosts = mPilotGhosts.get()) ghosts->mEnd = 1;
  if (cEffTwinRuinAfterImage* ghosts = mUnitGhosts.get()) ghosts->mEnd = 1;
}

bool cPshSkarleT03TwinRuin::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 at; QelTWeakPointer<cWork> target; bool side = false;);
  QEL_CO_BEGIN();
  L.target = mTarget.get();
  mUnitSeq.load(kUnitFile, this, kUnitLayer);
  if (QelObjSeq* unit = mUnitSeq.get()) unit->mParams.mParent = QelObjParams::mParent;
  mUnitSeq.setPos(mUnitStart);
  mUnitSeq.play(hashName("LightPibBo_Takeoff_Left"));
  // Listed before the impact: an enemy counts as struck once it is chosen, even if it dies before
  // the images arrive.
  if (cWork* t = L.target.get()) mHitList.push_back(QelTWeakPointer<cWork>(t));
  mPilotGhosts = cEffTwinRuinAfterImage::create(mObjController.mPosition, kPilotFile, mSeq.get());
  mUnitGhosts = cEffTwinRuinAfterImage::create(mUnitStart, kUnitFile, mUnitSeq.get());
  QEL_CO_CALL(TwinRuinStart);
  for (;;) {
    mChainRequest = 0;
    // The point is copied in the same step that chose a chained enemy, because update overwrites
    // mTargetPos with the control's value whenever it runs. The strike then flies to this copy.
    L.at = mTargetPos;
    // Sides alternate: strike 0 brings the pilot image from the right, strike 1 from the left.
    L.side = (mStrikes & 1) != 0;
    if (cWork* source = mShooter.get()) mShadowOffsetY = L.at.y - source->mObjController.mPosition.y;
    QEL_CO_CALL_ARGS(TwinRuin, new QelCoArgsStrike(L.at, L.side, L.target.get()));
    if (mChainRequest == 0) break;
    {
      // Raised only when a chain was asked for, and before a next enemy is known; its low bit
      // decides the next side.
      ++mStrikes;
      cWork* source = mShooter.get();
      // Nearness is measured from the pilot's own position, not from where the images ended up. A
      // pilot that is gone ends the chain.
      cEmWork* next = source != nullptr ? findNextTarget(source->mObjController.mPosition) : nullptr;
      if (next == nullptr) break;
      mHitList.push_back(QelTWeakPointer<cWork>(next));
      mTargetPos = centreOf(*next);
      // Closing the window keeps findTarget from offering this enemy again, even to a caller that
      // passes no skip list.
      next->mCounterTime = 0.0f;
      next->mAttackSignTime = kCounterMarkTime;
      L.target = next;
      mTarget = next;
    }
  }
  endGhosts();
  // Back to the pilot's own height, since the shadow no longer has to follow a target's y.
  mShadowOffsetY = 0.0f;
  QEL_CO_CALL(TwinRuinEnd);
  mObjController.stopMoveTweens();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshSkarleT03TwinRuin::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Set before the kill so that the control can still read it through its weak link.
  mFinished = 1;
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  // The unit's sequence is separate from mSeq, so hiding the pilot image does not end it.
  mUnitSeq.end();
  setKill(true);
  QEL_CO_END();
}

bool cPshSkarleT03TwinRuin::TwinRuinStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 pilot; QelVec3 unit; float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  L.pilot = mObjController.mPosition;
  L.unit = mUnitStart;
  play(*this, kSoundTakeOff);
  mUnitSeq.play(hashName("LightPibBo_Takeoff_Left"));
  // One frame unit before the images move.
  for (L.elapsed = 0.0f; L.elapsed < 1.0f; L.elapsed += getDeltaTime()) QEL_CO_YIELD();
  // The bound is inclusive so that full reach is shown: with a delta of 1 the last placement is at
  // 10 and 300 pixels, where a strict test would stop at 9 and 243.
  for (L.elapsed = 0.0f; L.elapsed <= kTakeOffTime; L.elapsed += getDeltaTime()) {
    placeImages(takeOffPoint(L.pilot, kPilotTakeOffAngle, L.elapsed), takeOffPoint(L.unit, kUnitTakeOffAngle, L.elapsed));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshSkarleT03TwinRuin::TwinRuin(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float pilotStart = 0.0f; float unitStart = 0.0f; float elapsed = 0.0f; bool heard = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgsStrike);
  L.pilotStart = strikeStartX(A.at.x, true, A.side);
  L.unitStart = strikeStartX(A.at.x, false, A.side);
  mSeq.play(hashName(A.side ? "Right_Dash" : "Left_Dash"));
  mUnitSeq.play(hashName(A.side ? "LightPibBo_Attack_Left" : "LightPibBo_Attack_Right"));
  mStrikeSides.push_back(A.side ? 1 : 0);
  placeImages(QelVec3(L.pilotStart, A.at.y, A.at.z), QelVec3(L.unitStart, A.at.y, A.at.z));
  for (L.elapsed = 0.0f; L.elapsed <= kStrikeTime; L.elapsed += getDeltaTime()) {
    // The images start 416 away from the target and may be far off screen, so the sound waits
    // until the shot is near it; the latch keeps it to once a strike.
    if (!L.heard && isNearScreen()) {
      L.heard = true;
      play(*this, kSoundApproach);
    }
    placeImages(QelVec3(approachX(L.pilotStart, A.at.x, L.elapsed), A.at.y, A.at.z),
                QelVec3(approachX(L.unitStart, A.at.x, L.elapsed), A.at.y, A.at.z));
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  cEffSkarleSimple::create(this, kHitEffectKind, A.at);
  {
    cWork* target = A.target.get();
    const bool alive = isAlive(target);
    // The images flew to the fixed A.at, but the damage object goes to the enemy's present centre,
    // so one that moved during the approach still gets it on the spot.
    if (alive) spawnTwinRuinAtari(centreOf(*target), this, true);
    mStrikeAtari.push_back(alive ? 1 : 0);
  }
  // Each image goes on through the target to the side it did not come from.
  for (L.elapsed = 0.0f; L.elapsed <= kStrikeTime; L.elapsed += getDeltaTime()) {
    // The goal is the start mirrored at the target: with the target at 1000 and a start at 1416 it
    // is 584, where the other image began.
    placeImages(QelVec3(departX(A.at.x, 2.0f * A.at.x - L.pilotStart, L.elapsed), A.at.y, A.at.z),
                QelVec3(departX(A.at.x, 2.0f * A.at.x - L.unitStart, L.elapsed), A.at.y, A.at.z));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshSkarleT03TwinRuin::TwinRuinEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  mUnitSeq.play(hashName("LightPibBo_Stay"));
  for (L.elapsed = 0.0f; L.elapsed < kStayTime; L.elapsed += getDeltaTime()) QEL_CO_YIELD();
  // A dead or missing pilot gets no landing sound and no jump track, but the descent below still
  // runs its full time.
  if (cWork* source = mShooter.get(); isAlive(source)) {
    play(*source, kSoundLanding);
    const cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(source);
    const int32_t dir = pilot != nullptr ? cPlTSkarle::safeDir(pilot->mFacingDir) : 1;
    mSeq.play(hashName(kJumpTracks[dir]));
  }
  for (L.elapsed = 0.0f; L.elapsed <= kDescentTime; L.elapsed += getDeltaTime()) {
    {
      const float lift = descentLift(L.elapsed);
      cWork* source = mShooter.get();
      // The pilot's place is read anew each frame, so his image comes down on him even if he
      // moves; the unit's comes down on mUnitStart, which update keeps current.
      const QelVec3 pilot = source != nullptr ? source->mObjController.mPosition : mObjController.mPosition;
      placeImages(QelVec3(pilot.x, pilot.y + lift, pilot.z), QelVec3(mUnitStart.x, mUnitStart.y + lift, mUnitStart.z));
    }
    QEL_CO_YIELD();
  }
  if (cEffWork02* shadow = mShadow.get()) shadow->mRemoveRequest = true;
  QEL_CO_END();
}

// ---- The damage object ----

cPshSkarleT03TwinRuinAtari::cPshSkarleT03TwinRuinAtari(const cBootParam& block)
    : cPshSkarleT03Base(block, kFile, hashName(block.mCreateParam[1] == 1 ? "TwinRuinAtariMiss" : "TwinRuinAtari")) {}

bool cPshSkarleT03TwinRuinAtari::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float life = kLife;);
  QEL_CO_BEGIN();
  while (L.life > 0.0f) {
    // The yield comes before the subtraction, so with a delta of 1 the object lasts three yields
    // before it asks to end.
    QEL_CO_YIELD();
    L.life -= getDeltaTime();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshSkarleT03TwinRuinAtari::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

cPshSkarleT03TwinRuinAtari* spawnTwinRuinAtari(const QelVec3& position, cPshSkarleT03TwinRuin* strike, bool hit) {
  if (strike == nullptr || strike->isKill() || QelSSceneContext::getInstance() == nullptr) return nullptr;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  // The source is the strike shot and not the pilot, which is why a killed strike is refused
  // above.
  block.mShooter = strike;
  block.mPos = position;
  // Inverted on the way in: the constructor reads 1 as a miss and picks the miss track, and takes
  // the normal track for 0.
  block.mCreateParam[1] = hit ? 0 : 1;
  block.mIgnoreTerrain = 1;
  block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  cPshSkarleT03TwinRuinAtari* atari = new cPshSkarleT03TwinRuinAtari(block);
  atari->mLayerIndex = cPshSkarleT03TwinRuinAtari::kSceneLayer;
  atari->attachToLayer(cPshSkarleT03TwinRuinAtari::kSceneLayer, nullptr);
  return atari;
}
