/*
 * Runs a ground enemy that stands or patrols, chases the player once he is noticed, spins up a
 * storm when he is close enough and walks home when he is lost. One action runs at a time and
 * picks its successor with changeAction. Beside it run small companions that search for the
 * player, watch for lost ground or clamp x to the move limits. The search writes mActive and the
 * actions read it to begin or give up the chase, while mAttackWait carries the rest after an
 * attack from one action to the next. The move limits depend on the tile underfoot, so they are
 * made after the first snap to the ground and again after a landing.
 */
#include "game/enemies_side/cEmWorkS06.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/gimmicks/cGmkAreas.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cEmWorkS06, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 4, 16, 8};
constexpr HitAttackData kRectAttrs[3] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kRectKinds[3] = {0, 0, 0};
constexpr uint32_t kWallRight = 0x11u, kWallLeft = 0x22u;
constexpr uint32_t kAdjustGround = 2;
constexpr float kGravity = 0.375f;
constexpr float kFallCap = 16.0f;
constexpr float kPatrolWalk = 48.0f, kPatrolPause = 30.0f;
constexpr float kChargeFrames = 16.0f;
constexpr uint32_t kTimerPriority = 126;
constexpr const char* kStormClasses[cEmWorkS06::kStormKinds] = {"EmWorkS06::cSandstorm", "EmWorkS06::cIceStorm"};

// The names stand in the order of the track indices, so the two must change together. An index out
// of range gives Wait.
uint32_t trackHash(int32_t index) {
  static const std::array<uint32_t, cEmWorkS06::kTrackCount> table = {
      hashName("Wait"), hashName("Move1"), hashName("Move2"), hashName("Spin_Start"), hashName("Spin"),
      hashName("Spin_End")};
  return index >= 0 && index < cEmWorkS06::kTrackCount ? table[size_t(index)] : table[0];
}

}  // namespace

// The first two numbers are cut to 0 or 1 on the way to the base class, so a placement value of 5
// acts like 1.
cEmWorkS06::cEmWorkS06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a != 0 ? 1 : 0, b != 0 ? 1 : 0, c, d, userWord) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  cResourceDesc desc;
  desc.mOsbName = EmWorkS06::kPackage;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv06_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(hashName("Wait"));
  desc.mPaletteLabels[2] = 0;
  desc.mBox[0] = 0;
  desc.mBox[1] = 4;
  desc.mBox[2] = 16;
  desc.mBox[3] = 8;
  desc.mBoxFlags = 0x80000u;
  desc.mRectAttrs = kRectAttrs;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kRectKinds;
  desc.mRectKindCount = 3;
  desc.mHitParamLabel = "EMV06_01";
  desc.mCenterOffset = QelVec3(0.0f, 4.0f, 0.0f);
  setupResource(desc);
  setTerrainMode(kAdjustGround);
  setDispSortRect(this, mSeq.get(), kSortRect);
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.translate(QelVec3(0.0f, -4.0f, 0.0f));
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
}

cEmWorkS06::~cEmWorkS06() = default;

QelWorkBase* cEmWorkS06::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS06* work = new cEmWorkS06(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Without force a track already running is left alone, so a loop may ask for it again without
// restarting it. The attack forces its tracks, so that its waits for hasPlayedOut begin with a
// fresh run.
void cEmWorkS06::playTrackByIndex(int32_t index, bool force) {
  const uint32_t hash = trackHash(index);
  if (!force && getCurrentTrack() == hash) return;
  mSeq.play(hash);
}

void cEmWorkS06::walk(float speed, float duration) {
  setMoveLimitX(speed);
  // The direction is fixed when the walk starts. Facing round later does not bend it, which is why
  // the actions stop, turn and then call this again.
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -speed : speed, duration);
}

void cEmWorkS06::stopWalk() { mObjController.stopTween(QelObjController::kPosX); }

void cEmWorkS06::snapToGround() {
  uint8_t hit = 0;
  const float y = queryMapPoint(*this, mObjController.mPosition, 16, 0, &hit);
  // The base position moves along so that both agree on the height. Without a hit the body stays
  // where it was placed. The limits come afterwards because they look up the tile from the new
  // height.
  if (hit != 0) mObjController.mPosition.y = mObjController.mBasePosition.y = y;
  setupMoveLimits();
}

uint16_t cEmWorkS06::tileUnderFeet(int32_t* column, int32_t* row) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr) return 0;
  const QelVec3& p = mObjController.mPosition;
  // One pixel below the feet decides the row: standing at y 32 gives 31 / 16, row 1, where 32
  // itself would give row 2. The floor keeps negative positions right, as -1 belongs to cell -1
  // and not to 0.
  const int32_t c = int32_t(std::floor(p.x / 16.0f)), r = int32_t(std::floor((p.y - 1.0f) / 16.0f));
  if (column != nullptr) *column = c;
  if (row != nullptr) *row = r;
  return scroll->getTile(scroll->getLayerIndex(1), c, r);
}

void cEmWorkS06::setupMoveLimits() {
  const float x = mObjController.mPosition.x;
  mMoveLimitLeft = x - kRange + kHalfWidth;
  mMoveLimitRight = x + kRange - kHalfWidth;
  if (!isSandSnowArea()) return;
  int32_t c = 0, r = 0;
  const uint16_t tile = tileUnderFeet(&c, &r);
  // The limits around x stand unless the feet are on sand or snow. On those, the scan follows the
  // one tile found here, so sand ends where snow begins.
  if (tile != kSandTile && tile != kSnowTile) return;
  QelScroll* scroll = gmkStageScroll();
  const uint32_t layer = scroll->getLayerIndex(1);
  // Cells outside the grid read 0, which ends the run.
  int32_t left = c, right = c;
  while (scroll->getTile(layer, left - 1, r) == tile) --left;
  while (scroll->getTile(layer, right + 1, r) == tile) ++right;
  // A run of columns 3 to 6 covers 48 to just under 112. The 1/256 keeps the right end inside
  // column 6, since 112 already belongs to column 7. Half the width comes off both ends so that
  // the body, not just its middle, stays on the run.
  mMoveLimitLeft = 16.0f * float(left) + kHalfWidth;
  mMoveLimitRight = 16.0f * float(right) + 16.0f - 1.0f / 256.0f - kHalfWidth;
}

bool cEmWorkS06::isOffSandSurface() {
  // Elsewhere the answer is no, so a fall outside these areas does not end in death.
  if (!isSandSnowArea()) return false;
  const uint16_t tile = tileUnderFeet();
  return tile != kSandTile && tile != kSnowTile;
}

bool cEmWorkS06::isPlayerIn(float ahead, float height) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3& at = mObjController.mPosition;
  // Distance is counted along the facing: at x 100 and facing left, a player at 80 is 20 ahead and
  // one at 120 is -20, which fails. A player below the feet fails as well.
  const float dx = isFacingLeft() ? at.x - p.x : p.x - at.x;
  const float dy = p.y - at.y;
  return dx >= 0.0f && dx <= ahead && dy >= 0.0f && dy <= height;
}

bool cEmWorkS06::isAtHome() {
  const float v = getTweenVelocity(QelObjController::kPosX);
  // A walk that has stopped counts as home too, so the return cannot wait for an arrival that will
  // not come.
  if (std::fabs(v) < 1.1920929e-7f) return true;
  const float d = mPlacedPos.x - mObjController.mPosition.x;
  // Home is reached once it has been passed. Walking right toward 100, 99.5 and 100 itself still
  // answer no and 100.5 answers yes, so the body may end up to one step beyond.
  if ((v > 0.0f && d >= 0.0f) || (v < 0.0f && d <= 0.0f)) return false;
  return true;
}

void cEmWorkS06::startSpawnAction() {
  if (spawnAction() == 0) changeAction(&cEmWorkS06::coActionStay, "coActionStay");
  else changeAction(&cEmWorkS06::coActionPatrol, "coActionPatrol");
}

EmWorkS06::cEshWork* cEmWorkS06::createStorm() {
  if (!hasSceneTaskGroup(EmWorkS06::kTaskGroup)) return nullptr;
  cWork* made =
      createWorkByName(kStormClasses[stormKind()], mCreateArgs[0], mCreateArgs[1], mCreateArgs[2], mCreateArgs[3]);
  EmWorkS06::cEshWork* storm = EmWorkS06::cEshWork::dtiCast(made);
  if (storm == nullptr) {
    // An object of another class is of no use here. The shared pointer takes it and ends at once,
    // which lets it go.
    if (made != nullptr) QelTSharedPointer<cWork> drop(made);
    return nullptr;
  }
  // Facing, place and master are set before the attach, so the storm enters its group complete.
  storm->setContextWord(getContextWord());
  storm->setPosition(mObjController.mPosition.x, mObjController.mPosition.y, mObjController.mPosition.z);
  emside::faceTo(*storm, mDirection);
  storm->mMaster.linkToMaster(this);
  storm->mLayerIndex = EmWorkS06::kTaskGroup;
  storm->attachToLayer(EmWorkS06::kTaskGroup, nullptr);
  return storm;
}

void cEmWorkS06::startCompanions(bool clamp) {
  startCoroutine(&cEmWorkS06::coSubActionActiveSearch, nullptr, kActionPriority);
  startCoroutine(&cEmWorkS06::coSubActionCheckFall, nullptr, kActionPriority);
  if (clamp) startCoroutine(&cEmWorkS06::coPostActionCheckMoveLimit, nullptr, kSecondActionPriority);
}

bool cEmWorkS06::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  snapToGround();
  startSpawnAction();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS06::coSubActionActiveSearch(QEL_CO_PARAMS) {
  // The hold belongs to this coroutine, not to the enemy. An action that starts a new search
  // therefore starts with a full hold, even if the player was already out of sight.
  QEL_CO_LOCALS(float timer = kActiveHold;);
  QEL_CO_BEGIN();
  for (;;) {
    if (isPlayerInSearchArea()) {
      L.timer = kActiveHold;
      mActive = 1;
    } else if (mActive != 0) {
      L.timer -= getDeltaTime();
      if (L.timer <= 0.0f) mActive = 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::coSubActionCheckFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (!isGrounded()) {
      changeAction(&cEmWorkS06::coActionFall, "coActionFall");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::coPostActionCheckMoveLimit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      float& x = mObjController.mPosition.x;
      // Position and base position are set together, so that the two do not disagree after a
      // clamp.
      if (x < mMoveLimitLeft) x = mObjController.mBasePosition.x = mMoveLimitLeft;
      else if (x > mMoveLimitRight) x = mObjController.mBasePosition.x = mMoveLimitRight;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::coUpdateTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mAttackWait > 0.0f) {
    mAttackWait -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The caller is held for these 30 frames and checks nothing meanwhile. The turn is made even if
// the player has crossed back by then.
bool cEmWorkS06::coTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_WAIT(30);
  emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
  QEL_CO_END();
}

// The walking actions stop the walk however they end.
#define S06_WALK_LOCALS(...)                                         \
  QEL_CO_LOCALS(QelTWeakPointer<cEmWorkS06> self; __VA_ARGS__        \
                ~QelCoLocalImpl() override {                         \
                  if (cEmWorkS06* w = self.get()) w->stopWalk();     \
                })

bool cEmWorkS06::isPatrolBlocked() {
  // Only a wall on the side it faces counts, so the wall it has just turned away from does not
  // block the way back.
  const uint32_t wall = mAdjustControl->mResult.flags & (isFacingLeft() ? kWallLeft : kWallRight);
  return wall != 0 || std::fabs(mObjController.mPosition.x - mPlacedPos.x) >= kRange;
}

bool cEmWorkS06::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCompanions(false);
  playTrackByIndex(kWait, false);
  while (mActive == 0) QEL_CO_YIELD();
  changeAction(&cEmWorkS06::coActionHoming, "coActionHoming");
  QEL_CO_END();
}

bool cEmWorkS06::coActionPatrol(QEL_CO_PARAMS) {
  S06_WALK_LOCALS(float pause = 0.0f; float walked = 0.0f;);
  QEL_CO_BEGIN();
  // The destructor of the locals finds the enemy through this pointer. It must be set before the
  // walk starts, or ending the action would leave the walk running; being weak, it is harmless
  // when the enemy goes first.
  L.self = this;
  startCompanions(true);
  setMoveLimitX(1.0f);
  for (;;) {
    if (mActive != 0) {
      changeAction(&cEmWorkS06::coActionHoming, "coActionHoming");
      QEL_CO_RETURN();
    }
    if (!isWalking()) {
      L.pause -= getDeltaTime();
      // The pause starts at 0, so the first walk begins at once. After a later pause the enemy
      // walks on in the same direction; turning is left to the blocked case.
      if (L.pause <= 0.0f) {
        playTrackByIndex(kMove1, false);
        walk(1.0f, QelObjController::kForever);
      }
    } else if (isPatrolBlocked()) {
      playTrackByIndex(kWait, false);
      stopWalk();
      L.walked = 0.0f;
      QEL_CO_CALL(coTurn);
      // Goes back to the top without a yield. The pause has already run out, so the walk the other
      // way starts in the same pass, unless the player was noticed during the turn.
      continue;
    } else {
      L.walked += getDeltaTime();
      // At speed 1 and a step of 1 this makes legs of 48 pixels with rests of 30 frames between
      // them.
      if (L.walked >= kPatrolWalk) {
        playTrackByIndex(kWait, false);
        stopWalk();
        L.pause = kPatrolPause;
        L.walked = 0.0f;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::coActionHoming(QEL_CO_PARAMS) {
  S06_WALK_LOCALS();
  QEL_CO_BEGIN();
  L.self = this;
  startCompanions(true);
  setMoveLimitX(2.0f);
  for (;;) {
    if (mActive == 0) {
      changeAction(&cEmWorkS06::coActionReturn, "coActionReturn");
      QEL_CO_RETURN();
    }
    if (mAttackWait <= 0.0f && isPlayerInAttackArea()) {
      changeAction(&cEmWorkS06::coActionAttack, "coActionAttack");
      QEL_CO_RETURN();
    }
    if (isPlayerInFront()) {
      // The walk is started from a standstill only, so it is not set up anew on each pass of the
      // chase.
      if (!isWalking()) {
        playTrackByIndex(kMove2, false);
        walk(2.0f, QelObjController::kForever);
      }
    } else {
      playTrackByIndex(kWait, false);
      stopWalk();
      QEL_CO_CALL(coTurn);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::isPlayerInFront() {
  QelVec3 p, c;
  getTargetPlayerPos(p, true);
  getCenterPos(c);
  // A player exactly at the centre counts as being on the right.
  return (p.x < c.x) == isFacingLeft();
}

bool cEmWorkS06::coActionAttack(QEL_CO_PARAMS) {
  // However the attack ends, the walk stops and a storm not yet let go is
  // released, so an interrupted spin never leaves its storm waiting.
  QEL_CO_LOCALS(QelTWeakPointer<cEmWorkS06> self; QelTWeakPointer<EmWorkS06::cEshWork> storm;
                ~QelCoLocalImpl() override {
                  if (cEmWorkS06* w = self.get()) w->stopWalk();
                  if (EmWorkS06::cEshWork* s = storm.get()) s->release();
                });
  QEL_CO_BEGIN();
  L.self = this;
  startCompanions(true);
  playTrackByIndex(kSpinStart, true);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playTrackByIndex(kSpin, true);
  QEL_CO_WAIT(15);
  emside::playSe(*this, kStormSounds[stormKind()]);
  // This may be null, and the spin then runs on without a storm. The weak pointer also covers a
  // storm that ends by itself before it is let go.
  L.storm = createStorm();
  QEL_CO_WAIT(25);
  // The pointer is kept afterwards, so the destructor calls release again on a storm that is still
  // there. release must bear that second call.
  if (EmWorkS06::cEshWork* s = L.storm.get()) s->release();
  // The charge covers about 32 pixels, 16 frames at speed 2, in the direction faced now.
  walk(2.0f, kChargeFrames);
  while (isWalking()) QEL_CO_YIELD();
  QEL_CO_WAIT(0);
  playTrackByIndex(kSpinEnd, true);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // A countdown still running is stopped first, since two at once would use up the rest at double
  // speed. It has a priority of its own, apart from the actions, because the chase has to see it
  // run down.
  stopCoroutines(kTimerPriority);
  // The rest is set at the end of a full attack. One cut short by a fall leaves no new rest
  // behind.
  mAttackWait = kAttackRest;
  startCoroutine(&cEmWorkS06::coUpdateTimer, nullptr, kTimerPriority);
  if (mActive != 0) changeAction(&cEmWorkS06::coActionHoming, "coActionHoming");
  else changeAction(&cEmWorkS06::coActionReturn, "coActionReturn");
  QEL_CO_END();
}

bool cEmWorkS06::coActionReturn(QEL_CO_PARAMS) {
  S06_WALK_LOCALS(bool turn = false;);
  QEL_CO_BEGIN();
  L.self = this;
  // No clamp here: after a fall the limits lie around the landing point and may leave out the
  // placed position, and a clamped walk would then never pass it.
  startCompanions(false);
  {
    QelVec3 c;
    getCenterPos(c);
    // Turns when home is not on the side it faces: with home at 50, the body at 80 and facing
    // right, the two answers differ and it turns left first.
    L.turn = (mPlacedPos.x < c.x) != isFacingLeft();
  }
  if (L.turn) {
    playTrackByIndex(kWait, false);
    QEL_CO_CALL(coTurn);
  }
  setMoveLimitX(1.0f);
  playTrackByIndex(kMove1, false);
  walk(1.0f, QelObjController::kForever);
  for (;;) {
    // The player comes before home, so an enemy that notices him on its last step chases instead
    // of settling down.
    if (mActive != 0) {
      changeAction(&cEmWorkS06::coActionHoming, "coActionHoming");
      QEL_CO_RETURN();
    }
    if (isAtHome()) {
      startSpawnAction();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS06::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEmWorkS06> self;
                ~QelCoLocalImpl() override {
                  if (cEmWorkS06* w = self.get()) w->mObjController.stopTween(QelObjController::kPosY);
                });
  QEL_CO_BEGIN();
  L.self = this;
  startCoroutine(&cEmWorkS06::coSubActionActiveSearch, nullptr, kActionPriority);
  setMoveLimitY(kFallCap);
  // Falls from rest and gains 0.375 per frame, which meets the cap of 16 after about 43 frames.
  // The action runs no ground watcher of its own, as that would start the fall over again.
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, -kGravity, QelObjController::kForever);
  while (!isGrounded()) QEL_CO_YIELD();
  // Asked before anything else on landing, because in a sand or snow area touching down beside the
  // surface kills it and no next action may start.
  if (isOffSandSurface()) {
    startActionDieCommon();
    QEL_CO_RETURN();
  }
  // The old limits belonged to the ground it fell from, so they are taken anew before an action
  // that clamps to them can start. The placed position is left as it was.
  setupMoveLimits();
  if (mActive != 0) changeAction(&cEmWorkS06::coActionHoming, "coActionHoming");
  else startSpawnAction();
  QEL_CO_END();
}
