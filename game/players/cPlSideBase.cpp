/*
 * Gives side-view players their shared base: body and hit shapes, state codes, terrain queries,
 * damage intake, event walks and the coroutines that drive a frame. main first runs the set-up to
 * its end and then the main loop, while input, attack, animation and clean-up run beside it as
 * separate coroutines at their own priorities. They meet in shared members: the four state codes
 * steer gravity, terrain flags and animation, and mHitInfo collects hits until it is cleared
 * again. The key control, hit information and move control are made during coInitialize, so
 * methods that may run earlier test for them.
 */
#include "game/players/cPlSideBase.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustSideModes.h"
#include "engine/maps/hit/QelHitParams.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cWorkFunctions.h"
#include "game/guest/cAtari_ObjSeq.h"

QEL_DEFINE_DTI_ABSTRACT(cPlSideBase, cPlWork)

namespace {

// The player kind word every framework player is made with.
constexpr uint32_t kSideWorkDef = 7;
// The display-sort rectangle of the body.
constexpr int32_t kDispSortRect[4] = {0, 12, 26, 32};
constexpr float kMoveLimit = 16.0f;
constexpr uint32_t kSoundDamage = 0x28fa3fc6, kSoundJump = 0x82ff3fc3, kSoundSplash = 0xf3a61243,
                   kSoundLand = 0xaec6404e;

}  // namespace

cPlSideBase::cPlSideBase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlWork(a, b, c, d) { setWorkDef(kSideWorkDef); }

// mEventMove refers to an operation on the key control's stack, so it is let go before the key
// control itself.
cPlSideBase::~cPlSideBase() {
  mHitShapeSeq.reset();
  mHitInfo.reset();
  mEventMove.reset();
  mKeyControl.reset();
}

// ---- Set-up ----

void cPlSideBase::getSetupParam(cSetupParam& out) {
  out = cSetupParam{};
  out.mHitShapesA = {QelHitRect{0, 8, 12, 16, 0}};
}

// Applies the parameters to the body, hit shapes and terrain box. The body is loaded first because
// the steps after it use it. Without a sequence file those steps are skipped and the rest is still
// set.
void cPlSideBase::setupWork(const cSetupParam& param) {
  if (param.mSeqFile != nullptr) {
    mBody.load(param.mSeqFile, this, kBodyLayer);
    if (QelObjSeq* seq = mBody.get()) {
      seq->setLayer(kBodyLayer);
      seq->playTrack(getSeqTrack());
      seq->clonePalette();
    }
    mSubObjSeq = mBody.get();
  }
  mBlinkPaletteGroup = param.mPaletteHash;
  if (param.mSeqFile != nullptr) playDamageBlink(param.mSeqFile);
  mHitShapeSeq = createHitShapeSeq();
  mLinkFlipScale = false;
  mObjController.mScale.x = isFacingLeft(0u) ? -1.0f : 1.0f;
  setTerrainHitBox(param.mBox[0], param.mBox[1], param.mBox[2], param.mBox[3],
                   static_cast<int32_t>(param.mAdjustFlags));
  mHitShapes.mDefenceRects = param.mHitShapesA;
  mHitShapes.mAttackRects = param.mHitShapesB;
  mHitFlags |= kHitEnable;
  mCenterOffset = param.mCenterOffset;
  if (QelObjSeq* seq = mBody.get()) setDispSortRect(this, seq, kDispSortRect);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mHitRectTable = param.mHitRectTable;
  // The count is kept in step with the table: a null table gives 0 whatever count was passed, and
  // a negative count becomes 0.
  mHitRectCount = param.mHitRectTable != nullptr ? std::max(param.mHitRectCount, 0) : 0;
}

cPlSideMoveControl* cPlSideBase::createMoveControl() {
  cPlSideMoveControl* control = new cPlSideMoveControl;
  setMoveControl(control);
  return control;
}

// Gives null when there is no move control or when it is of another type, so callers must test the
// result.
cPlSideMoveControl* cPlSideBase::moveControl() const { return cPlSideMoveControl::dtiCast(mMoveControl.get()); }

// Clears the target speed along with the current one; a target left standing could set the player
// moving again.
void cPlSideBase::stopMove() {
  if (cPlSideMoveControl* control = moveControl()) {
    control->mTargetSpeed.x = control->mTargetSpeed.y = 0.0f;
    control->mSpeed.x = control->mSpeed.y = 0.0f;
  }
}

WorkHit::cDamageData* cPlSideBase::getDamageData() const { return mHitInfo ? mHitInfo->findDamageData() : nullptr; }

// Level 0 is the main state and higher levels refine it, so setting one clears those below it.
// From 2, 1, 3, 4 a code of 5 at level 1 gives 2, 5, 0, 0. A level outside 0 to 3 is ignored.
void cPlSideBase::setStateCode(uint8_t code, int32_t level) {
  if (level < 0 || level > 3) return;
  mStateCode[level] = code;
  for (int32_t deeper = level + 1; deeper < 4; ++deeper) mStateCode[deeper] = 0;
}

// Both arguments are ignored here; the answer rests on the four state codes alone. coUpdateSeq
// uses it to decide whether a new track continues at the old one's phase.
bool cPlSideBase::isStateCodeUnchanged(uint32_t, uint32_t) {
  for (int32_t i = 0; i < 4; ++i)
    if (mStateCode[i] != mPrevStateCode[i]) return false;
  return true;
}

// Together with getAdjustFlagsOff this places the same bit in exactly one of the two masks: on in
// the side door state, off in any other.
uint32_t cPlSideBase::getAdjustFlagsOn() { return mStateCode[0] == kStateSideDoor ? 16u : 0u; }

uint32_t cPlSideBase::getAdjustFlagsOff() { return mStateCode[0] == kStateSideDoor ? 0u : 16u; }

bool cPlSideBase::isGravityEnabled() {
  switch (mStateCode[0]) {
    case kStateSwim:
    case kStateDead:
    case kStateFallDead:
    case kStateSideDoor:
      return false;
    default:
      return true;
  }
}

void cPlSideBase::playSideSound(uint32_t label) {
  SoundSPtr out;
  playSound(out, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cPlSideBase::playDamageSE() { playSideSound(kSoundDamage); }
void cPlSideBase::playJumpSE() { playSideSound(kSoundJump); }
void cPlSideBase::playSplashSE() { playSideSound(kSoundSplash); }
void cPlSideBase::playLandSE() { playSideSound(kSoundLand); }

void cPlSideBase::getForwardVec(QelVec3& out) { out = QelVec3(mDirection == kDirLeft ? -1.0f : 1.0f, 0.0f, 0.0f); }

// In a side door the player counts as grounded whatever the terrain says. Otherwise standing on
// tiles or on a body both count, and without a terrain control the flags are 0, which means
// airborne.
bool cPlSideBase::isGrounded() {
  if (mStateCode[0] == kStateSideDoor) return true;
  return (terrainFlags() & (QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kOnBody)) != 0;
}

uint32_t cPlSideBase::terrainFlags() const { return mAdjustControl ? mAdjustControl->mResult.flags : 0; }

uint32_t cPlSideBase::mapCodeAt(const QelVec3& point) const { return getMapAttrAt(point, mAdjustControl.get()); }

bool cPlSideBase::isMapCodeKind(uint32_t kind, uint32_t code) { return matchMapCodeKind(kind, code); }

void cPlSideBase::findLandingPos(const cLandingInfo& info) {
  cPlWork::findLandingPos(info);
  // Copied after the base call, so that a facing changed by the landing is not taken for a turn.
  mPrevFacing = mDirection;
}

// ---- Hits ----

void cPlSideBase::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t) {
  // A filtered hit shows no effect and is marked as causing no reaction, but its damage is still
  // recorded below.
  if ((result.mFlags & cHitResultData::kFiltered) == 0) playHitEffect(contact, result);
  if (!mHitInfo) return;
  WorkHit::cDamageData* damage = mHitInfo->getDamageData();
  if (damage == nullptr) return;
  // Points away from the opponent: at 120 against the player's 100 the direction is -1. Equal
  // positions also give -1.
  damage->mDirection = contact.mOther.mX >= contact.mOwn.mX ? -1.0f : 1.0f;
  damage->mDamage = result.mDamage;
  damage->mNoReaction = (result.mFlags & cHitResultData::kFiltered) != 0 ? 1 : 0;
  if (result.mReaction == 1) damage->mFlags |= WorkHit::cDamageData::kFlagLaunch;
}

void cPlSideBase::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  if (mHitInfo) mHitInfo->addHitData(contact, getContactOpponentWork(contact));
}

// Registers the hit shapes anew on each step, so changes made to them in between are picked up.
bool cPlSideBase::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mHitShapes.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Event walks ----

void cPlSideBase::setEventData(const cPlEventData& data) {
  // Other event types are ignored, and so is a walk that arrives before the key control exists.
  if (data.mType != cPlEventData::kWalkTo || !mKeyControl) return;
  cPlSide_KeyInput_Operation_Event_Move* walk = mKeyControl->pushOperation<cPlSide_KeyInput_Operation_Event_Move>();
  if (walk == nullptr) return;
  walk->mTargetPos = data.mPosition;
  // The walk under the new one ends too: it runs once more when the new
  // one is done, then leaves the stack.
  if (cPlSide_KeyInput_Operation_Event_Move* older = mEventMove.get()) older->mEnded = true;
  // Stored last, because the step above still needs the handle of the older walk.
  mEventMove = walk;
}

bool cPlSideBase::isEventControlled() { return mEventMove.get() != nullptr; }

// ---- Coroutines ----

bool cPlSideBase::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The set-up has to finish first, since coMain starts actions that use what it creates.
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cPlSideBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mAdjustControl) {
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2SideAdjustControlGround::staticDTI(), true);
    mAdjustControl->registerState(QelAdjustControl::kRise, cTRV2SideAdjustControlRise::staticDTI(), true);
    mAdjustControl->registerState(QelAdjustControl::kFall, cTRV2SideAdjustControlFall::staticDTI(), true);
  }
  mKeyControl = new cPlSide_KeyInput_Control;
  if (auto* info = cPlSide_KeyInput_InformationBase::castFrom(mKeyControl->mInformation.get())) info->setOwner(this);
  // The basic operation goes in first and forms the bottom of the stack; event walks are pushed on
  // top of it.
  mKeyControl->pushOperation<cPlSide_KeyInput_OperationBase>();
  mHitInfo = new WorkHit::cInformation;
  createMoveControl();
  // Called once the key, hit and move controls exist, so the set-up can use them. The track is
  // played again and the facing applied afterwards, for the body may have been loaded in this
  // step.
  setupResources();
  if (QelObjSeq* seq = mBody.get()) seq->playTrack(getSeqTrack());
  mObjController.mScale.x = isFacingLeft(0u) ? -1.0f : 1.0f;
  {
    const uint8_t* hp = getHpRef();
    setHp(hp != nullptr ? *hp : 0, getMaxHp(kOwnKind));
    const QelVec3& p = mObjController.mPosition;
    // Looks one pixel below the feet. Solid ground there marks the player as grounded from the
    // start, before any movement has been resolved.
    WorkHit::cTerrainData::cScrollCellData::SPtr below = mHitInfo->mTerrain->getCellAt(p.x, p.y - 1.0f);
    if (below && (below->mCode & kMapShapeMask) == kMapShapeSolid) mSideStatus |= kStatusGrounded;
  }
  startCoroutine(&cPlSideBase::coRegistHitRect, nullptr, kPriHitRect);
  QEL_CO_CALL(coUpdateSetup);
  QEL_CO_END();
}

// Starts the per-frame coroutines and returns at once. The priorities, not the order of these
// lines, separate input, attack, animation and clean-up.
bool cPlSideBase::coUpdateSetup(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPlSideBase::coUpdateInput, nullptr, kPriInput);
  startCoroutine(&cPlSideBase::coUpdateAttackInput, nullptr, kPriAttackInput);
  startCoroutine(&cPlSideBase::coUpdateAttackMain, nullptr, kPriAttack);
  startCoroutine(&cPlSideBase::coUpdateSeq, nullptr, kPriSeq);
  startCoroutine(&cPlSideBase::coUpdatePost, nullptr, kPriPost);
  startCoroutine(&cPlSideBase::coUpdateHitInfoReset, nullptr, kPriPost);
  QEL_CO_END();
}

void cPlSideBase::stopActions(const char* name) {
  stopCoroutines(kPriAction);
  stopCoroutines(kPriSubAction);
  mActionHash = hashName(name);
}

bool cPlSideBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coMainLoop);
  QEL_CO_END();
}

// Starts the normal action once. The loop itself just watches for side door warps, and later
// action changes happen outside it.
bool cPlSideBase::coMainLoop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cPlSideBase::coActionNormal, "coActionNormal");
  for (;;) {
    checkSideDoorWarp();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideBase::coUpdateInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The keys are read before the facing is updated, so a turn uses this frame's input.
    if (mKeyControl) mKeyControl->update();
    updateFacing();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideBase::coUpdateAttackInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Does nothing but stay alive: the base class has no attack input of its own.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSideBase::coUpdateAttackMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateAttack();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideBase::coUpdateSeq(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; bool mirrored = false;);
  QEL_CO_BEGIN();
  // Starts as the opposite of the real facing, so the first pass is sure to set the scale.
  L.mirrored = !isFacingLeft(0u);
  for (;;) {
    if (QelObjSeq* seq = mBody.get()) {
      const uint32_t track = getSeqTrack();
      if (track != seq->trackHash()) {
        const bool keepPhase = isStateCodeUnchanged(track, seq->trackHash());
        float start = 0.0f;
        // Must be read before playTrack starts the new player. A time of 37 on a track of length
        // 16 gives a phase of 5, from which the new track continues.
        if (keepPhase && L.player && L.player->mLength > 0.0f) start = std::fmod(L.player->mTime, L.player->mLength);
        QelObjSeq::QelPlayer* started = seq->playTrack(track);
        if (started != nullptr && keepPhase && start > 0.0f) started->setTime(start);
      }
      L.player = seq->player();
      const bool left = isFacingLeft(track);
      if (left != L.mirrored) {
        L.mirrored = left;
        mObjController.mScale.x = left ? -1.0f : 1.0f;
      }
      seq->mParams.mVisible = isSeqVisible() ? 1 : 0;
      const float speed = getSeqSpeed();
      seq->mParams.mLocalTimeScale = speed;
      if (QelObjSeq::QelPlayer* p = seq->player(); p != nullptr && speed < 0.0f && p->mLength > 1.0f) {
        // Keeps backward play inside its current lap. With length 16, time 16.5 and speed -1, the
        // lap starts at 16 and the next step would reach 15.5, so the time jumps to 16 - 1 + 16 =
        // 31, near the end of the same lap.
        const float base = std::floor(p->mTime / p->mLength) * p->mLength;
        if (base > p->mTime + speed) p->setTime(p->mLength + speed + base);
      }
      const QelVec3 offset = getSeqOffset();
      QelMatrix& local = seq->mParams.mLocalMatrix;
      // The matrix is written only when the offset has changed, and its z is kept.
      if (local[12] != offset.x || local[13] != offset.y) local.setTranslation(QelVec3(offset.x, offset.y, local[14]));
    }
    updateHitShapeSeq();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

QelTSharedPointer<cAtari_ObjSeq> cPlSideBase::createHitShapeSeq() { return {}; }

// The defence and attack shapes follow their own tracks. createHitShapeSeq returns nothing in this
// class, so this does nothing until a sequence is supplied.
void cPlSideBase::updateHitShapeSeq() {
  if (mHitShapeSeq) mHitShapeSeq->update(getDefenceTrack(), getAttackTrack());
}

bool cPlSideBase::coUpdatePost(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateSideStatus();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideBase::coUpdateHitInfoReset(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Clears the hits collected so far, so that a contact is not handled again in a later frame.
    // Code that reads them has to run before this step.
    if (mHitInfo) mHitInfo->mData.clear();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
