/*
 * Runs a pilot seen from above as a group of coroutines that share mInputFlags, the action state
 * and the motion controller. main prepares the pilot once and then starts the per-frame stages:
 * keys become input bits, input bits become attack requests, requests reach the weapons, and the
 * resulting state selects the tracks and hit shapes. Beside them one action at a time runs under
 * kKeyAction; changeAction replaces it, and coSubActionCheck lets death or a pit break it off.
 * Actions only set a velocity, which coAdjust applies and corrects against the terrain. Derived
 * classes fill in the set-up, the tracks and the attacks through virtual calls.
 */
#include "game/players/cPlTHumanBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork02.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI_ABSTRACT(cPlTHumanBase, cPlWork)

namespace {

// The shared hit records of a pilot that names none: one trigger record,
// and the defence kinds of an ordinary and a sensing rectangle.
const HitAttackData kDefaultAttack[1] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const uint32_t kDefaultSub[2] = {0, cHitParams::kSensor};

const uint32_t kAtariTrack = hashName("Atari");
const uint32_t kAtariDefNode = hashName("AtariDef");
const uint32_t kAtariAtkNode = hashName("AtariAtk");

constexpr float kTerrainEffAlpha = 0.05f;
constexpr float kTerrainEffSortKey = -10.0f;
constexpr float kMoveLimit = 16.0f;

// One axis of the velocity toward the wanted one by at most `step`.
float approach(float current, float wanted, float step) {
  // Stops exactly at the wanted value: with a step of 0.5, 0 toward 3 gives 0.5, and 2.8 gives 3
  // instead of 3.3.
  if (current < wanted) return std::min(current + step, wanted);
  return std::max(current - step, wanted);
}

uint32_t trackOf(const QelObjSeq* seq) {
  // 0 stands for nothing playing, so a comparison with a real track differs and starts it.
  return seq != nullptr && seq->player() != nullptr ? seq->trackHash() : 0;
}

// The sub-sequence under a node of the hit-shape sequence plays the track
// of the same package (only when it differs); a package without the node
// has no shape there.
void playUnderNode(QelObjSeq* atari, uint32_t package, uint32_t node, uint32_t track, const QelVec3* offset) {
  if (atari == nullptr) return;
  QelObjSeq::QelNode* n = atari->findNode(node);
  if (n == nullptr) return;
  QelObjSeq* sub = n->mSubSequence.get();
  if (sub == nullptr || trackOf(sub) != track) sub = atari->attachToNode(node, package, track, "", 1.0f);
  if (sub != nullptr && offset != nullptr) {
    // The matrix is rebuilt from identity on each call; otherwise the offset would add up frame
    // after frame.
    sub->mParams.mLocalMatrix.setIdentity();
    sub->mParams.mLocalMatrix.translate(*offset);
  }
}

}  // namespace

void cPlTHumanBase::initBootRecord(cBootRecord& record) {
  // Clears every field first, so what a derived class does not set stays zero. The default arrays
  // are static because setupResources stores their addresses, which must outlast the record.
  record = cBootRecord{};
  record.mAttackRecords = kDefaultAttack;
  record.mAttackCount = 1;
  record.mSubRecords = kDefaultSub;
  record.mSubCount = 2;
}

cPlTHumanBase::cPlTHumanBase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlWork(a, b, c, d) {}

cPlTHumanBase::~cPlTHumanBase() {
  mEnergyGuard.reset();
  mSearchInfo.reset();
  mEventData.reset();
  // The shadow is a work of its own, so it is asked to remove itself before the reference is
  // dropped.
  if (cEffWork02* s = shadow()) s->mRemoveRequest = true;
  mShadow.reset();
  // Both sequences have the body's parameters as their parent, so they are ended here, before the
  // members are destroyed.
  mTerrainEffSeq.end();
  mAtariSeq.end();
}

// Loads the body, the terrain effect and the hit shapes from one file and links them. It asks
// virtual queries for the first tracks, so it has to be called from the derived constructor, with
// the members those queries read already set.
void cPlTHumanBase::setupResources(const cBootRecord& record) {
  setWorkDef(record.mWorkDef);
  cScene* scene = ::getCurrentScene();
  cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr;
  mTerrainEffSeq.load(record.mFileName, this, kBodyLayer);
  if (QelObjSeq* seq = mTerrainEffSeq.get()) {
    seq->mParams.mLocalColor[3] = kTerrainEffAlpha;
    mTerrainEffSeq.play(getTerrainEffSeqHash());
    seq->mParams.mVisible = isTerrainEffVisible() ? 1 : 0;
    if (sort != nullptr) sort->registObjSeqYSort(this, seq, kTerrainEffSortKey, kBodyLayer);
  }
  mBody.loadWithHitParams(record.mFileName, this, kBodyLayer, false);
  if (QelObjSeq* seq = mBody.get()) {
    mBody.play(getBodySeqHash());
    seq->clonePalette();
  }
  mSubObjSeq = mBody.get();
  mPaletteKey = record.mPaletteKey;
  mBlinkPaletteGroup = record.mPaletteKey;
  playDamageBlink(record.mFileName);
  if (record.mAttackRecords != nullptr) {
    mHitParams->mAttackData = record.mAttackRecords;
    mHitParams->mAttackDataCount = record.mAttackCount;
  }
  if (record.mSubRecords != nullptr) {
    mHitParams->mDefenceKinds = record.mSubRecords;
    mHitParams->mDefenceKindCount = record.mSubCount;
  }
  // Packages are pooled under their file name without folders.
  mPackageHash = record.mFileName != nullptr ? hashName(extractFileName(record.mFileName).c_str()) : 0;
  mAtariSeq.loadWithHitParams(record.mFileName, this, kBodyLayer, true);
  mAtariSeq.play(kAtariTrack);
  // The terrain effect and the hit shapes take the body as parent and follow its transform. This
  // has to wait until all three are loaded.
  if (QelObjSeq* body = mBody.get()) {
    if (QelObjSeq* seq = mTerrainEffSeq.get()) seq->mParams.mParent = &body->mParams;
    if (QelObjSeq* seq = mAtariSeq.get()) seq->mParams.mParent = &body->mParams;
  }
  // A mirrored track is shown by a negative x scale. Wherever the body track changes, this scale
  // must be set with it, or he would face the wrong side.
  mObjController.mScale.x = isSeqMirrored(getBodySeqHash()) ? -1.0f : 1.0f;
  setTerrainHitBox(record.mTerrainBox[0], record.mTerrainBox[1], record.mTerrainBox[2], record.mTerrainBox[3],
                   static_cast<int32_t>(record.mTerrainFlags));
  mHitFlags |= kHitEnable;
  mCenterOffset = record.mCenterOffset;
  mShadow = cEffWork02::attachToWork(this, 0, nullptr, false);
  if (QelObjSeq* seq = mBody.get()) {
    const int32_t rect[4] = {0, 16, 32, 40};
    setDispSortRect(this, seq, rect);
    if (sort != nullptr) sort->registObjSeqYSort(this, seq, 0.0f, kBodyLayer);
  }
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  // For a record that leaves this at 0 the guard pointer stays null, which is why its users test
  // it.
  if (record.mEnergyGuard != 0) mEnergyGuard = new cPlTopEnergyGuardControl;
}

// ---- Small queries ----

cEffWork02* cPlTHumanBase::shadow() const { return mShadow.get(); }

uint32_t cPlTHumanBase::attrAt(const QelVec3& point) { return getTerrainAttr(point, mAdjustControl.get()); }

bool cPlTHumanBase::isClassAt(uint32_t kind, const QelVec3& point) { return matchMapCodeKind(kind, attrAt(point)); }

// The order is fixed: right top, left top, right bottom, left bottom. updateEventControl picks its
// sides by these indices, so a new order must be carried over there.
void cPlTHumanBase::pitPoints(QelVec3 out[4]) const {
  const QelVec3& p = mObjController.mPosition;
  out[0] = QelVec3(p.x + kPitProbe, p.y + kPitProbe, p.z);
  out[1] = QelVec3(p.x - kPitProbe, p.y + kPitProbe, p.z);
  out[2] = QelVec3(p.x + kPitProbe, p.y - kPitProbe, p.z);
  out[3] = QelVec3(p.x - kPitProbe, p.y - kPitProbe, p.z);
}

// All four corners must lie on the class, so a pilot half on such ground does not count as
// standing on it.
bool cPlTHumanBase::boxOnClass(uint32_t kind) {
  QelVec3 corners[4];
  getRectCorners(mObjController.mPosition, terrainBoxOf(*this), corners);
  for (const QelVec3& c : corners)
    if (!isClassAt(kind, c)) return false;
  return true;
}

bool cPlTHumanBase::isActionNamed(const char* name) const { return mActionHash == hashName(name); }

// Both keys are stopped before the new action starts, which takes the old action's check and spin
// with it. Actions call this on themselves, so a caller should do no more than finish up and leave
// afterwards.
void cPlTHumanBase::changeAction(Coroutine action, const char* name) {
  stopCoroutines(kKeyAction);
  stopCoroutines(kKeyActionCompanion);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kKeyAction);
}

void cPlTHumanBase::setMoveDir(int32_t dir) {
  // The previous direction is that of the last call. updateMoveDir calls this in every pass, even
  // with no direction, so the pair describes two successive frames.
  mPrevMoveDir = mMoveDir;
  mMoveDir = dir;
  // Standing still keeps the last facing, and with kDirLock set he walks one way while looking
  // another.
  if (dir != kNoDir && !hasInput(kDirLock)) mFacingDir = dir;
}

QelVec3 cPlTHumanBase::getMoveDirVector() const { return get8DirVector(mMoveDir); }

float cPlTHumanBase::getFacingAngle() { return get8DirAngle(mFacingDir); }

QelVec3 cPlTHumanBase::getBodyOffset() { return mTerrainKind == 1 ? QelVec3(0.0f, -4.0f, 0.0f) : QelVec3(); }

void cPlTHumanBase::getCenterPos(QelVec3& out) {
  cPlWork::getCenterPos(out);
  // The offset is added here too, so aiming and the floor tests at the centre follow the body when
  // terrain kind 1 draws it 4 units lower.
  out = out + getBodyOffset();
}

void cPlTHumanBase::getForwardVec(QelVec3& out) { out = get8DirVector(mFacingDir); }
void cPlTHumanBase::getFacingVec(QelVec3& out) { out = get8DirVector(mFacingDir); }

bool cPlTHumanBase::isEnergyGuardEmpty() {
  // Flag 317 is the guard's ownership; the guard holds only its recharge
  // timer, above 0 while it recharges.
  constexpr int32_t kGuardOwnedFlag = 317;
  return mEnergyGuard && mEnergyGuard->mTimer > 0.0f && checkGameFlag(kGuardOwnedFlag);
}

uint8_t* cPlTHumanBase::getHpRef() {
  cGameManager* game = getGameManager();
  // Points straight at the byte in the game record, so writing through it changes the stored life.
  return game != nullptr ? &game->mGameRecord[kRecordPilotHp] : nullptr;
}

void cPlTHumanBase::storeHpToGameInfo() {
  // Held to one byte: 300 is stored as 255, where a bare cast would give 44.
  if (uint8_t* hp = getHpRef()) *hp = static_cast<uint8_t>(std::clamp(getHp(), 0, 255));
}

void cPlTHumanBase::findLandingPos(const cLandingInfo& info) {
  cPlWork::findLandingPos(info);
  const float v = info.direction;
  // The number encodes the way he arrives: below -1 faces down, above 1 up, from -1 to below 0
  // left, above 0 to 1 right, and exactly 0 up.
  if (v < -1.0f) mFacingDir = 1;
  else if (v > 1.0f) mFacingDir = 6;
  else if (v < 0.0f) mFacingDir = 3;
  else if (v > 0.0f) mFacingDir = 4;
  else mFacingDir = 6;
  // Gives a fall a place to return to before checkPitUnder has found one.
  mSafePos = mObjController.mPosition;
}

// ---- Terrain ----

bool cPlTHumanBase::isOnDamageFloor() {
  QelVec3 c;
  getCenterPos(c);
  return isClassAt(kClassDamageFloor, c);
}

bool cPlTHumanBase::isOnForceDamageFloor() {
  QelVec3 c;
  getCenterPos(c);
  return isClassAt(kClassForceDamageFloor, c);
}

bool cPlTHumanBase::isOnSlideFloor() { return !isEventControlled() && boxOnClass(kClassSlideFloor); }

bool cPlTHumanBase::isOnPitCover() {
  QelVec3 points[4];
  pitPoints(points);
  for (const QelVec3& p : points)
    if (isClassAt(kClassPitCover, p)) return true;
  return false;
}

bool cPlTHumanBase::checkPitUnder(QelVec3& out) {
  QelVec3 points[4];
  pitPoints(points);
  bool unsafe = false;
  int32_t pits = 0;
  for (const QelVec3& p : points) {
    const uint32_t code = attrAt(p);
    // A cover cancels the pit beneath it, so a covered pit counts as ground.
    const bool pit = matchMapCodeKind(kClassPit, code) && !matchMapCodeKind(kClassPitCover, code);
    if (pit) ++pits;
    // Ground that cannot be stood on: the floor flows of both views.
    const bool unwalkable = matchMapCodeKind(1, code) || matchMapCodeKind(2, code) || matchMapCodeKind(8, code) ||
                            matchMapCodeKind(9, code);
    unsafe = unsafe || pit || unwalkable;
  }
  // True only with all four points over an open pit; out is then left untouched. With two points
  // over the pit the answer is false and out receives the old mSafePos.
  if (pits == 4) return true;
  // The spot becomes safe only with all four points on walkable ground; on
  // the edge of a pit the last such spot, next to it, is kept.
  out = unsafe ? mSafePos : mObjController.mPosition;
  return false;
}

void cPlTHumanBase::checkFloorDamage() {
  if (isHpEmpty()) return;
  // Comes before the invincibility test, so this floor hurts an invincible pilot as well.
  if (isOnForceDamageFloor()) takeFallDamage();
  if (mInvincibleTime > 0.0f || !isOnDamageFloor()) return;
  // Immunity leaves before the guard is looked at, so standing there does not refill the linger.
  if (hasInput(kFloorImmune)) return;
  // The guard and its linger both keep the floor off; the linger is held
  // full while the guard lasts.
  if (hasInput(kGuardActive | kGuardLingering)) {
    armGuardLinger();
    return;
  }
  takeFloorDamage();
}

void cPlTHumanBase::armGuardLinger() {
  // Refilled only while the guard itself is active. A hit taken during the linger does not prolong
  // it, so it runs out.
  if (hasInput(kGuardActive)) mGuardLinger = kGuardLinger;
}

// ---- Per-frame status ----

void cPlTHumanBase::updateTopStatus() {
  const float step = getDeltaTime();
  // These bits are worked out anew in every pass; one left over would keep the protection on after
  // its cause has gone.
  mInputFlags &= ~(kGuardActive | kFloorImmune | kGuardLingering);
  if (isGuardActive()) mInputFlags |= kGuardActive;
  if (isFloorDamageImmune()) mInputFlags |= kFloorImmune;
  if (mGuardLinger > 0.0f) mInputFlags |= kGuardLingering;
  // The linger runs down only once the guard is off. When it reaches 0 the bit is dropped at once
  // and mInvincibleTime is set to 1.
  if (!hasInput(kGuardActive) && hasInput(kGuardLingering)) {
    mGuardLinger -= step;
    if (mGuardLinger <= 0.0f) {
      mGuardLinger = 0.0f;
      mInvincibleTime = 1.0f;
      mInputFlags &= ~kGuardLingering;
    }
  }
  const bool covered = isOnPitCover();
  QelVec3 candidate = mSafePos;
  // The candidate is taken over only when he is not fully over a pit, so mSafePos still names the
  // last good ground when coActionFall needs it.
  if (!checkPitUnder(candidate)) {
    mInputFlags &= ~kOverPit;
    mSafePos = candidate;
  } else if (!covered) {
    mInputFlags |= kOverPit;
  }
  // The first kind wins if the box lies on both. Each needs the whole box, so the kind changes
  // when the last corner has crossed the border.
  mTerrainKind = boxOnClass(kClassSlowA) ? 1 : boxOnClass(kClassSlowB) ? 2 : 0;
  if (mEnergyGuard && mEnergyGuard->mTimer > 0.0f) mEnergyGuard->mTimer -= step;
  // Saved for comparison with the current state and step, for instance in the snapshot handed to
  // the effects.
  mPrevActionState = mActionState;
  mPrevActionStep = mActionStep;
}

// ---- Input ----

void cPlTHumanBase::updateMoveDir() {
  if (!isMoveInputEnabled()) {
    setMoveDir(kNoDir);
    return;
  }
  int32_t dir = kNoDir;
  // Down wins over up and, below, left over right. Down with left gives 0, up with right gives 7,
  // and left alone gives 3.
  if (isDownKeyHold()) dir = 1;
  else if (isUpKeyHold()) dir = 6;
  if (isLeftKeyHold()) dir = dir == 1 ? 0 : dir == 6 ? 5 : 3;
  else if (isRightKeyHold()) dir = dir == 1 ? 2 : dir == 6 ? 7 : 4;
  setMoveDir(dir);
}

void cPlTHumanBase::updateDirLock() {
  mInputFlags &= ~(kSpecialRequest | kSpare18 | kDirLock);
  if (isDirLockEnabled() && isKey31Hold()) mInputFlags |= kDirLock;
}

void cPlTHumanBase::readAttackInputA() {
  if (hasInput(kKeyAPress)) mInputFlags |= kPressedA;
  if (hasInput(kKeyAHold)) mInputFlags |= kRequestA;
}
void cPlTHumanBase::readAttackInputB() {
  if (hasInput(kKeyBPress)) mInputFlags |= kPressedB;
  if (hasInput(kKeyBHold)) mInputFlags |= kRequestB;
}
void cPlTHumanBase::readAttackInputC() {
  if (hasInput(kKeyCPress)) mInputFlags |= kPressedC;
  if (hasInput(kKeyCHold)) mInputFlags |= kRequestC;
}

void cPlTHumanBase::updateAttackInput() {
  // Requests last one pass. They are cleared before the early return, so a pilot who may not
  // attack is left with none.
  mInputFlags &= ~(kRequestA | kRequestB | kRequestC | kPressedA | kPressedB | kPressedC);
  if (!isAttackInputEnabled() || !canAttack()) return;
  // Each gate covers the press and the hold of its attack, so a closed gate hides a held key as
  // well.
  if (canAttackA()) readAttackInputA();
  if (canAttackB()) readAttackInputB();
  if (canAttackC()) readAttackInputC();
}

void cPlTHumanBase::updateSpecialAction() {
  if (hasInput(kSpecialRequest)) startAttackD();
}

// ---- Movement ----

void cPlTHumanBase::applyMove(float speed, const QelVec3& dir, float rate) {
  QelVec3 wanted;
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  // The direction is normalized, so diagonals are no faster and callers may pass a plain
  // difference: (60, -80) at speed 12 gives (7.2, -9.6). A zero or non-finite length leaves the
  // wanted velocity at zero.
  if (length > 0.0f && std::isfinite(length)) wanted = QelVec3(dir.x / length, dir.y / length, 0.0f) * (speed * rate);
  float vx = wanted.x, vy = wanted.y;
  if (isOnSlideFloor()) {
    const float step = getDeltaTime();
    const bool idle = wanted.x == 0.0f && wanted.y == 0.0f;
    // On a slide floor the velocity moves toward the wanted one by a limited amount, with the
    // deceleration when no direction is given, so he glides on after the key is released.
    const float change = (idle ? getMoveDecel() : getMoveAccel()) * step;
    vx = approach(getTweenVelocity(QelObjController::kPosX), wanted.x, change);
    vy = approach(getTweenVelocity(QelObjController::kPosY), wanted.y, change);
  }
  // The velocity stays in force until the next applyMove or stopMoveTweens, so an action that
  // should stand still has to stop it explicitly.
  setTweenVelocity(QelObjController::kPosX, vx, FLT_MAX);
  setTweenVelocity(QelObjController::kPosY, vy, FLT_MAX);
}

void cPlTHumanBase::updateMove() { applyMove(getWalkSpeed(), getMoveDirVector(), getTerrainSpeedRate()); }

void cPlTHumanBase::updateShadow() {
  if (cEffWork02* s = shadow()) s->mVisible = isShadowVisible() ? 1 : 0;
}

// ---- Scripts ----

void cPlTHumanBase::setEventData(const cPlEventData& data) {
  // A hold order is ignored and leaves a running script as it is.
  if (data.mType == cPlTEventData::kHold) return;
  cPlTEventData::cInput input;
  input.mMode = data.mType;
  input.mTarget = data.mPosition;
  input.mVector = data.mVector;
  mEventData = new cPlTEventData(input, mObjController.mPosition);
  // A script breaks off whatever action is running, so the walk is carried out by the normal
  // action's updateMove.
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
}

// True means that the script controls him in this frame, and coUpdateInput then drops the keys.
// Walk, stop and turn each end in kHold, whose timer finishes the script.
bool cPlTHumanBase::updateEventControl() {
  if (!mEventData) return false;
  cPlTEventData& e = *mEventData;
  const QelVec3 p = mObjController.mPosition;
  switch (e.mMode) {
    case cPlTEventData::kWalk: {
      // A side whose both corners are over a pit ends the walk on that axis
      // where she stands, so a script never walks her into the pit.
      QelVec3 pts[4];
      pitPoints(pts);
      bool pit[4];
      for (int i = 0; i < 4; ++i) pit[i] = isClassAt(kClassPit, pts[i]) && !isClassAt(kClassPitCover, pts[i]);
      QelVec3 target = e.mTarget;
      // With both top points over a pit, a target at y 200 is pulled back to his own 120, so that
      // axis counts as reached.
      if (pit[0] && pit[1]) target.y = std::min(target.y, p.y);  // top
      if (pit[2] && pit[3]) target.y = std::max(target.y, p.y);  // bottom
      if (pit[1] && pit[3]) target.x = std::max(target.x, p.x);  // left
      if (pit[0] && pit[2]) target.x = std::min(target.x, p.x);  // right
      // A distance shorter than one frame's step counts as arrived; without this he would step
      // back and forth across the target.
      const float step = getWalkSpeed() * getDeltaTime();
      const uint32_t contact = mAdjustControl ? mAdjustControl->mResult.flags : 0;
      // A wall or another body at his side ends the walk on x, so a blocked script goes on instead
      // of waiting forever. The next test does the same for y.
      const bool sideContact = (contact & (QelAdjustControlResult::kWallPlusX | QelAdjustControlResult::kWallMinusX |
                                           QelAdjustControlResult::kBodyPushMinusX |
                                           QelAdjustControlResult::kBodyPushPlusX)) != 0;
      const bool endContact = (contact & (QelAdjustControlResult::kFloorLift | QelAdjustControlResult::kCeiling |
                                          QelAdjustControlResult::kBodyPushUp | QelAdjustControlResult::kBodyPushDown)) != 0;
      const float dx = target.x - p.x, dy = target.y - p.y;
      const int32_t sx = std::fabs(dx) >= step && !sideContact ? (dx > 0.0f ? 1 : -1) : 0;
      const int32_t sy = std::fabs(dy) >= step && !endContact ? (dy > 0.0f ? 1 : -1) : 0;
      static constexpr int32_t kDirs[3][3] = {{0, 3, 5}, {1, 8, 6}, {2, 4, 7}};  // [sx + 1][sy + 1]
      // With a step of 2, a rest of 10 to the right and 1 downward gives sx 1 and sy 0, so the
      // entry is 4, right. The middle entry, 8, is standing still.
      const int32_t dir = kDirs[sx + 1][sy + 1];
      setMoveDir(dir);
      if (dir == kNoDir) {
        mObjController.stopMoveTweens();
        e.mMode = cPlTEventData::kHold;
      }
      return true;
    }
    case cPlTEventData::kStop:
      mObjController.stopMoveTweens();
      e.mMode = cPlTEventData::kHold;
      return true;
    case cPlTEventData::kTurn:
      // A vector without a direction leaves the facing as it is.
      if (hasDirection(e.mVector)) mFacingDir = getNearest8DirIndex(e.mVector);
      e.mMode = cPlTEventData::kHold;
      return true;
    // Reached for kHold: the timer starts to run only after the order itself is done.
    default:
      e.mTimer -= getDeltaTime();
      if (e.mTimer <= 0.0f) {
        // The reference e must not be used after this. The frame still counts as scripted, so the
        // keys return in the next one.
        mEventData.reset();
        mHitFlags |= kHitEnable;
      }
      return true;
  }
}

// ---- Hits ----

bool cPlTHumanBase::isGuardEffective(const QelHitContact& guard) {
  // The linger counts like the guard itself, so hits are still held off shortly after the guard
  // has gone.
  return cPlWork::isGuardEffective(guard) || hasInput(kGuardActive | kGuardLingering);
}

void cPlTHumanBase::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t) {
  // A hit a filter or guard took away plays nothing.
  if ((result.mFlags & cHitResultData::kFiltered) != 0) return;
  playHitEffect(contact, result);
  onDamageTaken();
  SoundSPtr sound;
  playSound(sound, kDamageSound, kSoundGroup, 0.0f, kSoundPriority);
  // Restarted after onDamageTaken, which must still find the timer at 0 to see that the guard was
  // charged for this hit. While it already runs, another hit does not extend it.
  if (mEnergyGuard && mEnergyGuard->mTimer <= 0.0f) mEnergyGuard->mTimer = cPlTopEnergyGuardControl::kRechargeTime;
}

bool cPlTHumanBase::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  armGuardLinger();
  return cPlWork::onGuarded(contact, fresh);
}

void cPlTHumanBase::onTriggerTouched(const QelHitContact& contact, uint8_t fresh) {
  (void)fresh;
  // The contact is the touched work's: seen from the pilot, it is the other.
  const QelHitContact mine = reverseContact(contact);
  if (getContactOpponentWork(mine) == nullptr) return;
  // Created on the first contact after each reset, so a null pointer means that nothing was
  // touched.
  if (!mSearchInfo) mSearchInfo = new cPlTopOnSearchInfo;
  mSearchInfo->addContact(mine, this);
}

// ---- Coroutines ----

bool cPlTHumanBase::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // mAdjustControl is used without a test here and in coAdjust, so it must exist before the
  // coroutines run.
  setTerrainMode(mAdjustControl->mNextState);
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cPlTHumanBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setupCharacter();
  mBody.play(getBodySeqHash());
  mObjController.mScale.x = isSeqMirrored(getBodySeqHash()) ? -1.0f : 1.0f;
  {
    const uint8_t* hp = getHpRef();
    // Life starts from the record, or at 0 without a game object. The maximum is limited to 255
    // because the life is stored in one byte.
    setHp(hp != nullptr ? *hp : 0, std::min<int32_t>(getMaxHp(kOwnKind), 255));
  }
  // The pits and floors hurt through the forced-damage source.
  getForceDamageSource();
  // Comes last on purpose: coUpdatePost writes the life to the record every frame, and started
  // before setHp it would overwrite the stored value.
  QEL_CO_CALL(coUpdateSetup);
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateSetup(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Each stage uses what another one leaves behind: input bits for the attack gates, requests for
  // the weapons, the weapons' state for the tracks. A new stage should be placed with that flow in
  // mind.
  startCoroutine(&cPlTHumanBase::coUpdateInput, nullptr, kKeyInput);
  startCoroutine(&cPlTHumanBase::coUpdateAttackInput, nullptr, kKeyAttackInput);
  startCoroutine(&cPlTHumanBase::coUpdateAttackMain, nullptr, kKeyAttackMain);
  startCoroutine(&cPlTHumanBase::coUpdateSeq, nullptr, kKeySeq);
  startCoroutine(&cPlTHumanBase::coUpdatePost, nullptr, kKeyPost);
  startCoroutine(&cPlTHumanBase::coUpdateHitInfoReset, nullptr, kKeyPost);
  QEL_CO_END();
}

bool cPlTHumanBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  // Has no exit, so main stays here as long as the pilot exists.
  for (;;) {
    updateTopStatus();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (updateEventControl()) {
      // Clears the low 20 bits and keeps the higher ones. During a script no key bits are set
      // again, so he does not react to the player.
      mInputFlags &= ~0xFFFFFu;
    } else {
      mInputFlags &= ~0xFFFFFu;
      if (canMove()) mInputFlags |= kFreeToAct;
      const int32_t keys[5] = {getAttackKeyA(), getAttackKeyB(), getAttackKeyC(), 32, 33};
      for (int32_t i = 0; i < 5; ++i) {
        // Each key takes two neighbouring bits, press then hold, from bit 1 on: key A has 1 and 2,
        // key C 5 and 6, key 33 has 9 and 10. The input bit constants must match this order.
        if (isKeyInput(keys[i])) mInputFlags |= 1u << (1 + 2 * i);
        if (isKeyHold(keys[i])) mInputFlags |= 1u << (2 + 2 * i);
      }
      // Goes before updateMoveDir, because setMoveDir reads kDirLock to decide whether he turns.
      updateDirLock();
      updateMoveDir();
      updateSpecialAction();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateAttackInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateAttackInput();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateAttackMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Tests the request made by the hold, not the press, so a held key calls this every frame and
    // the rate of fire is left to the weapon.
    if (hasInput(kRequestA)) startAttackA();
    if (hasInput(kRequestB)) startAttackB();
    if (hasInput(kRequestC)) startAttackC();
    updateWeapons();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mAdjustControl) mAdjustControl->mHitBox.mIgnoreBits = static_cast<int32_t>(getTerrainCheckMask());
    if (QelObjSeq* body = mBody.get()) {
      const uint32_t current = trackOf(body), next = getBodySeqHash();
      // Changes the track only when it differs; playing it again each frame would hold the
      // animation at its first picture.
      if (next != current) {
        // The time has to be read before play replaces the old player.
        const float time = body->player() != nullptr ? body->player()->mTime : 0.0f;
        QelObjSeq::QelPlayer* started = mBody.play(next);
        if (started != nullptr && keepsSeqTime(current, next)) started->setTime(time);
        mObjController.mScale.x = isSeqMirrored(next) ? -1.0f : 1.0f;
      }
      body->mParams.mLocalTimeScale = getSeqSpeed();
      body->mParams.mVisible = isBodyVisible() ? 1 : 0;
      const QelVec3 offset = getBodyOffset();
      body->mParams.mLocalMatrix.setIdentity();
      body->mParams.mLocalMatrix.translate(offset);
    }
    {
      const QelVec3 atk = getAtkShapeOffset();
      playUnderNode(mAtariSeq.get(), mPackageHash, kAtariDefNode, getDefShapeSeqHash(), nullptr);
      playUnderNode(mAtariSeq.get(), mPackageHash, kAtariAtkNode, getAtkShapeSeqHash(), &atk);
    }
    if (QelObjSeq* seq = mTerrainEffSeq.get()) {
      // The same rule as for the body: the effect is restarted only on a change of track.
      if (trackOf(seq) != getTerrainEffSeqHash()) mTerrainEffSeq.play(getTerrainEffSeqHash());
      seq->mParams.mVisible = isTerrainEffVisible() ? 1 : 0;
    }
    updateShadow();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdatePost(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    storeHpToGameInfo();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coUpdateHitInfoReset(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Contacts live for one frame. A dash that looks for its target has to read them before this,
    // and no contact is carried into the next frame.
    mSearchInfo.reset();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The order matters: first the velocity moves him, then the terrain corrects the position, and
    // the floor is judged last, at the place where he really stands.
    mObjController.update();
    {
      QelAdjustControlResult result;
      mAdjustControl->update(result, false, false, 1.0f, 1.0f);
    }
    checkFloorDamage();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  for (;;) {
    mActionStep = 0;
    // Cleared together with the step, so returning from an action does not look like a change of
    // step.
    mPrevActionStep = 0;
    // The state follows the direction in every pass, so walking and standing need no separate
    // actions.
    mActionState = mMoveDir != kNoDir ? kWalk : kStand;
    updateMove();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlTHumanBase::coSubActionCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Death is tested before the pit, so a pilot without life over a pit dies rather than falls.
    if (isHpEmpty()) {
      changeAction(&cPlTHumanBase::coActionDead, "coActionDead");
      // changeAction has just stopped the key this check runs under, so it must leave at once.
      QEL_CO_RETURN();
    }
    if (hasInput(kOverPit)) {
      changeAction(&cPlTHumanBase::coActionFall, "coActionFall");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Does not start coSubActionCheck, so neither death nor the same pit can interrupt a fall. Life
// lost in it is noticed by the check of the normal action that follows.
bool cPlTHumanBase::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  mHitFlags &= ~kHitEnable;
  mActionState = kFalling;
  mActionStep = 0;
  mInvincibleTime = 0.0f;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFallHideTime));
  mObjController.stopMoveTweens();
  mActionStep = 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFallTime));
  setControllerPosition(mSafePos);
  // Gives updateTopStatus a chance to see the safe ground and drop kOverPit; with the bit still
  // set, the next action's check would start another fall.
  QEL_CO_YIELD();
  takeFloorDamage();
  mHitFlags |= kHitEnable;
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

bool cPlTHumanBase::coActionDead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  shakeCamera(kDeathShake, kDeathShakeTime);
  notifyPlayerDead();
  mObjController.stopMoveTweens();
  mHitFlags &= ~kHitEnable;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDeathDelay));
  // The state changes only after the delay, so the body keeps its last pose until the death track
  // begins.
  mActionState = kDead;
  mActionStep = 0;
  {
    int32_t label = -1, group = -1;
    getDeadSoundId(label, group);
    // A label of -1 means that the character has no death sound.
    if (label != -1) {
      SoundSPtr sound;
      playSound(sound, static_cast<uint32_t>(label), static_cast<uint32_t>(group), 0.0f, kSoundPriority);
    }
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(getDeadWaitFrames()));
  notifyPlayerDeadEnd();
  // Waits forever, so he stays in the dead state and the normal action does not come back by
  // itself.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
