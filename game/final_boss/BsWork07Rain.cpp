/*
 * Runs the rain attack as three layers of coroutines: the manager directs the radiators, a
 * radiator drives its own laser, and the laser follows its radiator. Orders go down as calls that
 * switch an action. Nothing is reported back, so the layer above polls mActionHash or the laser's
 * visibility between yields until a phase is over. attachOwner has to come before the first
 * request, since it creates the radiators and measures the heights they fly by. Shared pointers
 * own downwards, and the links back up are weak.
 */
#include "game/final_boss/BsWork07Rain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/final_boss/cFirstForm.h"

QEL_DEFINE_DTI(BsWork07::FirstForm::cRainManager, cActWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cRainRadiationer, BsWork07::FirstForm::cEshWork)
QEL_DEFINE_DTI(BsWork07::FirstForm::cRainLaser, BsWork07::FirstForm::cEshWork)

namespace BsWork07::FirstForm {
namespace {

const HitAttackData kRadiatorAttack[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};
const HitAttackData kLaserAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};

// These must match the names passed to switchAction and changeAction letter for letter, because
// the waits and the quit guards compare them with mActionHash. kRadiationHash serves both the
// manager's attack and a radiator's charge and beam, which share one method name.
constexpr uint32_t kRadiationHash = hashName("coActionRadiation");
constexpr uint32_t kMoveHash = hashName("coActionMove");
constexpr uint32_t kDestroyHash = hashName("coActionDestroy");
constexpr uint32_t kForceQuitHash = hashName("coActionForceQuit");

// Stops the vertical motion of its work when the coroutine that holds it
// ends, however it ends.
struct VerticalStop {
  // Weak, because the work may be gone before the coroutine's locals are destroyed. It is also
  // empty until the coroutine body has run for the first time.
  QelTWeakPointer<cWork> work;
  ~VerticalStop() {
    if (work) work->mObjController.stopTween(QelObjController::kPosY);
  }
};

float stageValue(const std::array<float, 3>& table, uint32_t stage) { return tableAt(table, stage); }

}  // namespace

// ---- manager ----

cRainManager::cRainManager(int32_t a, int32_t b, int32_t c, int32_t d) : cActWork(a, b, c, d) {
  mVisible = 0;
  setHitEnable(false);
  setTerrainMode(QelAdjustControl::kFly);
  setTerrainHitBox(0, 0, 0, 0, 0);
}

cRainManager::~cRainManager() {
  // Clearing the array would only drop these references, so each radiator is asked to leave first.
  for (QelTSharedPointer<cRainRadiationer>& r : mRadiators) {
    if (r) r->requestRemove();
    r = nullptr;
  }
  mOwner = nullptr;
}

float cRainManager::volleyPause(uint32_t stage) { return stageValue({30.0f, 15.0f, 5.0f}, stage); }

// Reads mPlacedPos, so the manager must already be in place. Call it once: a second call would
// overwrite the radiator pointers without asking the old radiators to leave.
void cRainManager::attachOwner(const QelTWeakPointer<cFirstForm>& owner) {
  mOwner = owner;
  const QelVec3 origin = mPlacedPos;
  mColumnLeftX = origin.x - kRowHalfWidth;
  uint8_t hit = 0;
  const float ground = queryMapPoint(*this, origin, kProbeTiles, 0, &hit);
  // Where the probe finds no ground, the origin's own height stands in; the ceiling below is
  // treated the same way. The hover and turn lines therefore always have a base to count from.
  mBaseHeight = hit ? ground : origin.y;
  hit = 0;
  const float ceiling = queryMapRect(*this, origin, 0, kProbeTiles, &hit);
  mTurnHeight = hit ? ceiling : origin.y;
  for (int32_t i = 0; i < kColumns; ++i) {
    // The second argument is the column number, which column() later reads back from the creation
    // arguments.
    cRainRadiationer* r = new cRainRadiationer(0, i, 0, 0, static_cast<int32_t>(getContextWord()));
    mRadiators[static_cast<size_t>(i)] = r;
    placeSubActor(*r, origin);
    r->mManager = this;
    r->mColumnLeftX = mColumnLeftX;
    r->mBaseHeight = mBaseHeight;
    r->mTurnHeight = mTurnHeight;
    r->attachToLayer(kShotGroup, nullptr);
  }
}

void cRainManager::forceQuit() {
  if (mActionHash == kRadiationHash) switchAction(static_cast<Coroutine>(&cRainManager::coActionForceQuit), "coActionForceQuit");
}

bool cRainManager::anyRadiatorIn(uint32_t actionHash) const {
  for (const auto& r : mRadiators)
    if (r && r->mActionHash == actionHash) return true;
  return false;
}

// Missing radiators count as idle, so a manager without radiators does not wait forever in its
// force quit.
bool cRainManager::allRadiatorsIdle() const {
  for (const auto& r : mRadiators)
    if (r && r->mActionHash != 0) return false;
  return true;
}

std::vector<int32_t> cRainManager::chooseVolley(const std::array<float, kColumns>& columnX, float playerX) {
  int32_t nearest = 0;
  float best = std::fabs(columnX[0] - playerX);
  for (int32_t i = 1; i < kColumns; ++i) {
    const float d = std::fabs(columnX[static_cast<size_t>(i)] - playerX);
    if (d < best) {
      nearest = i;
      best = d;
    }
  }
  // The window is cut off at the ends of the row, not shifted. With nearest 6 it runs from 3 to 7
  // and holds five columns; with nearest 0 it runs from 0 to 3, which still leaves enough for a
  // full volley of four.
  const int32_t low = std::max(0, nearest - static_cast<int32_t>(kWindowReach));
  const int32_t high = std::min(kColumns - 1, nearest + static_cast<int32_t>(kWindowReach));
  const uint32_t size = static_cast<uint32_t>(high - low + 1);
  const size_t want = std::min<size_t>(kVolleyColumns, size);
  std::vector<int32_t> set = {nearest};
  const auto has = [&](int32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); };
  // Repeated columns use up a draw without adding anything. If the generator keeps answering 0
  // with nearest 6, the set stops at {6, 3} after the last draw, and the loop below completes it
  // to {6, 3, 4, 5}.
  for (int32_t draw = 0; draw < kMaxDraws && set.size() < want; ++draw) {
    const int32_t c = low + static_cast<int32_t>(getRandom() % size);
    if (!has(c)) set.push_back(c);
  }
  for (int32_t c = low; c <= high && set.size() < want; ++c)
    if (!has(c)) set.push_back(c);
  return set;
}

void cRainManager::fireVolley() {
  QelVec3 target;
  getTargetPlayerPos(target, true);
  std::array<float, kColumns> xs{};
  for (int32_t i = 0; i < kColumns; ++i) {
    const auto& r = mRadiators[static_cast<size_t>(i)];
    // A missing radiator is never the nearest.
    xs[static_cast<size_t>(i)] = r ? r->mObjController.mPosition.x : 3.0e38f;
  }
  // A missing radiator's column can still be drawn as a neighbour. It then takes one of the four
  // places and the volley has one laser fewer.
  for (int32_t c : chooseVolley(xs, target.x))
    if (const auto& r = mRadiators[static_cast<size_t>(c)]) r->startRadiation();
}

bool cRainManager::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cRainManager::coActionStandby), "coActionStandby");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cRainManager::coActionStandby(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mRequest) QEL_CO_YIELD();
  // Cleared before the attack starts, so a request raised while the attack runs is kept and starts
  // the next one on return to standby.
  mRequest = 0;
  switchAction(static_cast<Coroutine>(&cRainManager::coActionRadiation), "coActionRadiation");
  QEL_CO_END();
}

bool cRainManager::coActionRadiation(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t stage = 0; uint32_t volley = 0;);
  QEL_CO_BEGIN();
  // Read once for the whole attack, so the pauses keep their length even if the boss is damaged
  // midway. The radiators read the stage anew at each charge, so their charge can shorten between
  // volleys.
  L.stage = damageStage(mOwner.get());
  playOneShot(*this, kStartSound);
  for (auto& r : mRadiators)
    if (r) r->startMove();
  while (anyRadiatorIn(kMoveHash)) QEL_CO_YIELD();
  for (L.volley = 1; L.volley <= kVolleys; ++L.volley) {
    fireVolley();
    while (anyRadiatorIn(kRadiationHash)) QEL_CO_YIELD();
    // Three volleys have two pauses, 30 frames each at stage 0; the last volley leads straight
    // into the radiators' end.
    if (L.volley < kVolleys) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(volleyPause(L.stage)));
  }
  for (auto& r : mRadiators)
    if (r) r->startDestroy();
  while (anyRadiatorIn(kDestroyHash)) QEL_CO_YIELD();
  switchAction(static_cast<Coroutine>(&cRainManager::coActionStandby), "coActionStandby");
  QEL_CO_END();
}

bool cRainManager::coActionForceQuit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (auto& r : mRadiators)
    if (r) r->forceQuit();
  while (!allRadiatorsIdle()) QEL_CO_YIELD();
  switchAction(static_cast<Coroutine>(&cRainManager::coActionStandby), "coActionStandby");
  QEL_CO_END();
}

// ---- radiator ----

cRainRadiationer::cRainRadiationer(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag) {
  useAttackDamage(kRadiatorAttack);
}

cRainRadiationer::~cRainRadiationer() {
  if (mLaser) {
    mLaser->mVisible = 0;
    mLaser->requestRemove();
    mLaser = nullptr;
  }
}

float cRainRadiationer::chargeTime(uint32_t stage) { return stageValue({80.0f, 60.0f, 40.0f}, stage); }

uint32_t cRainRadiationer::getStage() const {
  cRainManager* manager = mManager.get();
  return manager != nullptr ? damageStage(manager->mOwner.get()) : 0u;
}

void cRainRadiationer::startMove() { changeAction(&cRainRadiationer::coActionMove, "coActionMove"); }
void cRainRadiationer::startRadiation() { changeAction(&cRainRadiationer::coActionRadiation, "coActionRadiation"); }
void cRainRadiationer::startDestroy() { changeAction(&cRainRadiationer::coActionDestroy, "coActionDestroy"); }

void cRainRadiationer::forceQuit() {
  // An idle radiator has nothing to end, and one already ending is left to finish, so its burst is
  // not made twice.
  if (mActionHash == 0 || mActionHash == kDestroyHash || mActionHash == kForceQuitHash) return;
  changeAction(&cRainRadiationer::coActionForceQuit, "coActionForceQuit");
}

// Called from coMainChild, not the constructor, so there is no laser until that coroutine first
// runs. laser() answers null until then, and its callers check for it.
void cRainRadiationer::createLaser() {
  cRainLaser* l = new cRainLaser(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
  mLaser = l;
  placeSubActor(*l, mObjController.mPosition + QelVec3(0.0f, -cRainLaser::kHang, 0.0f));
  l->mRadiator = this;
  l->attachToLayer(kShotGroup, nullptr);
}

cRainLaser* cRainRadiationer::laser() const { return mLaser && !mLaser->isKill() ? mLaser.get() : nullptr; }

bool cRainRadiationer::isLaserFiring() const {
  cRainLaser* l = laser();
  return l != nullptr && l->mVisible != 0;
}

void cRainRadiationer::rise(float speed) {
  // The limit takes the size of the speed and the tween its sign: rise(-8) sinks at 8 under a
  // limit of 8. The tween has no end of its own, so whoever starts it must stop it.
  setMoveLimitY(std::fabs(speed));
  setTweenVelocity(QelObjController::kPosY, speed, QelObjController::kForever);
}

// Leaves the laser alone: both callers tell it to stop beforehand and wait for it to disappear
// afterwards.
void cRainRadiationer::windDown() {
  QelVec3 centre;
  getCenterPos(centre);
  actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kEffectKind, 0.0f);
  setCollisions(false);
}

bool cRainRadiationer::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createLaser();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Empty on purpose: switching here takes the radiator out of the move or radiation hash, which is
// what the manager's waits look for.
bool cRainRadiationer::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cRainRadiationer::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(VerticalStop stop;);
  QEL_CO_BEGIN();
  // A force quit can cut this action off at any yield; the holder then stops the endless vertical
  // tween.
  L.stop.work = this;
  {
    const float u = randFloat() * kSpreadX;
    const float su = (getRandom() & 1u) != 0 ? -1.0f : 1.0f;
    const float v = randFloat() * kSpreadY;
    const float sv = (getRandom() & 1u) != 0 ? -1.0f : 1.0f;
    setControllerPosition(mPlacedPos + QelVec3(su * u, sv * v, 0.0f));
  }
  playTrackByIndex(kRainAppear);
  setSeqLayer(kLowLayer);
  mVisible = 1;
  rise(kRiseSlow);
  while (mObjController.mPosition.y < mBaseHeight + kTurnLine) QEL_CO_YIELD();
  rise(kRiseFast);
  while (mObjController.mPosition.y < mTurnHeight) QEL_CO_YIELD();
  {
    QelVec3 at = mObjController.mPosition;
    // The jump happens at the top, before hits are enabled. Columns are 64 apart and centred in
    // their slots: with the boss at x 1000 the left edge is 744, column 0 lands on 776 and column
    // 7 on 1224.
    at.x = mColumnLeftX + 32.0f + 64.0f * static_cast<float>(column());
    setControllerPosition(at);
  }
  setSeqLayer(21);
  playTrackByIndex(kRainStay);
  setHitEnable(true);
  rise(-kRiseFast);
  while (mObjController.mPosition.y > mBaseHeight + kTurnLine) QEL_CO_YIELD();
  rise(-kRiseSlow);
  while (mObjController.mPosition.y > mBaseHeight + kHoverLine) QEL_CO_YIELD();
  mObjController.stopTween(QelObjController::kPosY);
  {
    QelVec3 at = mObjController.mPosition;
    // The sinking moves in steps of 4 and can pass the line, so the height is set exactly to keep
    // the row level.
    at.y = mBaseHeight + kHoverLine;
    setControllerPosition(at);
  }
  changeAction(&cRainRadiationer::coActionStay, "coActionStay");
  QEL_CO_END();
}

bool cRainRadiationer::coActionRadiation(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; cWorkSoundControl::SPtr sound;
                ~QelCoLocalImpl() {
                  // Covers an action cut off during the charge, when the stop before the beam is
                  // never reached.
                  if (sound) sound->stop(0.0f);
                });
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kChargeSound, kSoundGroup);
  L.sound->play();
  L.player = playTrackByIndex(kRainStandby);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(chargeTime(getStage())));
  L.sound->stop(0.0f);
  if (cRainLaser* l = laser()) l->startActive();
  playTrackByIndex(kRainShoot);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBeamFrames));
  if (cRainLaser* l = laser()) l->startInactive();
  L.player = playTrackByIndex(kRainShootEnd);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  playTrackByIndex(kRainStay);
  while (isLaserFiring()) QEL_CO_YIELD();
  changeAction(&cRainRadiationer::coActionStay, "coActionStay");
  QEL_CO_END();
}

bool cRainRadiationer::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  if (isLaserFiring()) laser()->startInactive();
  L.player = playTrackByIndex(kRainEnd);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  windDown();
  while (isLaserFiring()) QEL_CO_YIELD();
  becomeIdle();
  QEL_CO_END();
}

bool cRainRadiationer::coActionForceQuit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopTween(QelObjController::kPosY);
  if (isLaserFiring()) laser()->startInactive();
  windDown();
  while (isLaserFiring()) QEL_CO_YIELD();
  becomeIdle();
  QEL_CO_END();
}

// ---- laser ----

cRainLaser::cRainLaser(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag), mSound(new cWorkSoundControl) {
  useAttackDamage(kLaserAttack);
}

cRainLaser::~cRainLaser() {
  if (mSound) mSound->stop(0.0f);
}

void cRainLaser::startActive() { changeAction(&cRainLaser::coActionActive, "coActionActive"); }
void cRainLaser::startInactive() { changeAction(&cRainLaser::coActionInactive, "coActionInactive"); }

bool cRainLaser::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cRainLaser::coTracking, new QelCoArgs, kTrackingPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Runs beside the laser's actions, so the beam keeps its place under the radiator whichever of
// them is active. Without a radiator it stays where it was.
bool cRainLaser::coTracking(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cRainRadiationer* r = mRadiator.get()) {
      setControllerPosition(r->mObjController.mPosition + QelVec3(0.0f, -kHang, 0.0f));
      setDirection(r->mDirection);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cRainLaser::coActionActive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setCollisions(true);
  mSound->setup(this, kBeamSound, kSoundGroup);
  mSound->play();
  playTrackByIndex(kRainBeam);
  QEL_CO_END();
}

bool cRainLaser::coActionInactive(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  mSound->stop(0.0f);
  L.player = playTrackByIndex(kRainBeamEnd);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  // Comes after the end track, so the collisions switched on by coActionActive last until the beam
  // has finished closing.
  setCollisions(false);
  QEL_CO_END();
}

}  // namespace BsWork07::FirstForm
