/*
 * Runs a gate that closes behind the player and opens for good when broken, as a small state
 * machine around mState. The constructor restores the state from the game flags, and coMain starts
 * the hit registration and coActionStay, which holds the pose and solidity of the present state.
 * Two events leave that action: a completed passage found by coSubActionStayPlThrowCheck leads to
 * coActionClose, and a breaking hit seen by tryBreak leads to coActionBreak. Both go through
 * setState, which changes solidity and flags together, and then return to coActionStay.
 */
#include "game/gimmicks/cGmkWork10.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork12.h"
#include "game/gimmicks/cGmkWork12Arm.h"

QEL_DEFINE_DTI(cGmkWork10, cGmkWork)

namespace {

constexpr uint32_t kHelperPriority = 512;
constexpr uint8_t kNoRoom = 255;
// The touch trigger is record 1.
const HitAttackData kRecords[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 1, 0, 0},
                                   {HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 0, 0}};
const uint32_t kSensorKinds[1] = {0};
constexpr int32_t kTriggerRecord = 1;

// Solid body by type: x offset, y offset, width, height.
constexpr QelObjAdjust::Box kBoxes[4] = {{0, 24, 16, 48}, {0, 32, 16, 64}, {0, 40, 16, 80}, {0, 64, 16, 128}};

// Rows follow mType and columns follow the Column enum, so type 3 with kColBreakRight gives
// R_8cell_Break.
constexpr const char* kTracks[4][6] = {
    {"3cell_Set", "3cell_Start", "3cell_on", "3cell_off", "3cell_Break", "R_3cell_Break"},
    {"4cell_Set", "4cell_Start", "4cell_on", "4cell_off", "4cell_Break", "R_4cell_Break"},
    {"5cell_Set", "5cell_Start", "5cell_on", "5cell_off", "5cell_Break", "R_5cell_Break"},
    {"8cell_Set", "8cell_Start", "8cell_on", "8cell_off", "8cell_Break", "R_8cell_Break"},
};
// Indexed by mState. The closed state maps to column 2, because column 1 is the closing motion
// that coActionClose plays.
constexpr int32_t kPoseColumn[3] = {cGmkWork10::kColSet, cGmkWork10::kColOn, cGmkWork10::kColOff};

// A flag number from set data: base + n within the game flags, else -1
// (reported once), so a bad index never reads or writes another rule's flag.
int32_t linkedFlag(int32_t base, int32_t n) {
  const int32_t flag = base + n;
  if (n >= 0 && flag < cGameManager::kGameFlagCount) return flag;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Gimmick 10 flag index %d refused: the gate keeps its state only for this visit\n", n);
  }
  return -1;
}

// A refused index of -1 reads as a clear flag, so such a gate begins each visit unbroken: variant
// 1 open, any other variant closed.
bool flagSet(int32_t flag) { return flag >= 0 && checkGameFlag(flag); }

void playOnce(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Whether the game's player is one the arena gate closes for: vehicles
// (kinds 0, 3, ...) and the guest's kinds 6 to 8.
bool isGatePlayer() {
  cGameManager* game = getGameManager();
  cPlWork* player = game != nullptr ? cPlWork::dtiCast(game->getPlayer()) : nullptr;
  if (player == nullptr) return false;
  const uint32_t w = player->mWorkDef;
  // Kind 7 passes because 7 / 3 is 2, and kind 9 because it divides by 3; kind 4 fails both tests.
  return w % 3 == 0 || w / 3 == 2;
}

}  // namespace

cGmkWork10::cGmkWork10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mType = typeOfHeight(b);
  // An unlisted height leaves before any track or body is made, and coMain then kills the gate.
  if (mType == kNoType) return;
  // The broken flag is read first because a gate that closed and was later broken has both flags
  // set, and it must come back open.
  if (flagSet(brokenFlag())) mState = kStateOff;
  else if (variant() != kArenaVariant || flagSet(closedFlag())) mState = kStateOn;
  else mState = kStateSet;
  mHitParams->mAttackData = kRecords;
  mHitParams->mAttackDataCount = 2;
  mHitParams->mDefenceKinds = kSensorKinds;
  mHitParams->mDefenceKindCount = 1;
  mHitParams->mShapeMode = cHitParams::kShapeFromAnimation;
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  playPose();
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, kBoxes[mType], kBodyCategory, mObjController.mPosition);
    // The body starts disabled; coActionStay enables it if the restored state is closed.
    mAdjustControl->setObjAdjustEnable(false);
  }
}

cGmkWork10::~cGmkWork10() = default;

QelWorkBase* cGmkWork10::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork10* work = new cGmkWork10(param, a, b, c, static_cast<int32_t>(setName));
  cActWork::placeAt(work, pos, cActWork::kPlaceOnGround);
  return work;
}

int32_t cGmkWork10::typeOfHeight(int32_t cells) {
  switch (cells) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    case 8: return 3;
    default: return kNoType;
  }
}

const char* cGmkWork10::trackName(int32_t type, int32_t column) {
  if (type < 0 || type > 3 || column < 0 || column > 5) return nullptr;
  return kTracks[type][column];
}

cEshGmkWork12Arm* cGmkWork10::castToArm(cWork* work) { return cEshGmkWork12Arm::dtiCast(work); }

int32_t cGmkWork10::brokenFlag() const { return linkedFlag(kBrokenFlagBase, mCreateArgs[2]); }
int32_t cGmkWork10::closedFlag() const { return linkedFlag(kClosedFlagBase, mCreateArgs[3]); }

// A track that is already playing is not started again, so returning to the same pose does not
// restart it. The range check protects the index into kPoseColumn.
void cGmkWork10::playPose() {
  if (mState < kStateSet || mState > kStateOff) return;
  const uint32_t track = hashName(trackName(mType, kPoseColumn[mState]));
  const QelObjSeq* seq = mSeq.get();
  if (seq == nullptr || seq->trackHash() != track) mSeq.play(track);
}

bool cGmkWork10::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// Flags are written as true here and never cleared, so closing and breaking outlast the visit. The
// closed flag belongs to variant 1, while the broken flag is written for any variant with a valid
// index.
void cGmkWork10::setState(int32_t state) {
  mState = state;
  if (mType != kNoType) {
    mSolid = state == kStateOn;
    if (mAdjustControl) mAdjustControl->setObjAdjustEnable(mSolid);
  }
  if (state == kStateOff && brokenFlag() >= 0) setGameFlag(brokenFlag(), true);
  if (state == kStateOn && variant() == kArenaVariant && closedFlag() >= 0) setGameFlag(closedFlag(), true);
}

// Returns whether the contact is a breaking one, not whether a break has started: a second such
// hit during the break still gives true. The arm breaks the gate whatever its record says, unless
// it is firing its vulcan; any other attacker needs a record of type 10.
bool cGmkWork10::tryBreak(const QelHitContact& contact) {
  cHitWork* attacker = getContactOpponentWork(contact);
  const HitAttackData* record = attacker != nullptr ? getContactOpponentRect(contact) : nullptr;
  cEshGmkWork12Arm* arm = castToArm(attacker);
  if (arm != nullptr && arm->mActionHash == hashName("coActionVulcan")) return false;
  if (arm == nullptr && (record == nullptr || record->mAttackType != kBreakingAttackType)) return false;
  // The state changes only once coActionBreak runs, so the action's name covers the time between
  // the request and that change and keeps a second contact from starting the break anew.
  if (mState < kStateOff && mActionHash != hashName("coActionBreak")) {
    QelVec3 to;
    getVecTo(attacker, to);
    changeAction(&cGmkWork10::coActionBreak, "coActionBreak", new QelCoArgscoActionBreak(to.x >= 0.0f));
  }
  return true;
}

bool cGmkWork10::isGuardEffective(const QelHitContact& guard) {
  // The arm's body while it fires its vulcan passes the gate untouched:
  // neither breaking it nor held off by it.
  cEshGmkWork12Arm* arm = castToArm(getContactOpponentWork(guard));
  if (arm != nullptr && arm->mActionHash == hashName("coActionVulcan")) return false;
  // The gate holds off whatever does not break it, so a breaking hit reports the guard as not
  // effective.
  return !tryBreak(guard);
}

bool cGmkWork10::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (group.mFresh == 0) return false;
  return !(attacker != nullptr && attacker->getType() == kWorkKindEnemy && attacker->mWorkDef == kWorkDef);
}

void cGmkWork10::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  const cHitWork* toucher = getContactOwnWork(contact);
  if (toucher != nullptr && toucher->getType() == kWorkKindPlayer) mTouched = true;
}

bool cGmkWork10::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mType == kNoType) {
    setKill(true);
    QEL_CO_RETURN();
  }
  startCoroutine(&cGmkWork10::coRegistHitRect, nullptr, kHelperPriority);
  changeAction(&cGmkWork10::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork10::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The list is registered anew on each pass, so actions can fill or clear mAttackRects and the
    // change counts from the next registration.
    mRectList.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork10::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only an open arena gate that has not yet closed watches for a passage; after closing or
  // breaking, this action is entered again with another state.
  if (variant() == kArenaVariant && mState == kStateSet)
    startCoroutine(&cGmkWork10::coSubActionStayPlThrowCheck, nullptr, kActionPriority);
  playPose();
  mSolid = mState == kStateOn;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(mSolid);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork10::coSubActionStayPlThrowCheck(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool armed = false; float prevX = 0.0f;);
  QEL_CO_BEGIN();
  {
    const int32_t n = heightCells();
    // The trigger area matches the solid box: 4 cells give a y offset of 32 and a height of 64.
    mRectList.mAttackRects = {{0, n * 8, 16, n * 16, kTriggerRecord}};
    mTouched = false;
    QelVec3 p;
    getTargetPlayerPos(p, true);
    L.prevX = p.x;
  }
  for (;;) {
    if (isGatePlayer()) {
      QelVec3 p;
      getTargetPlayerPos(p, true);
      const float gx = mObjController.mPosition.x;
      // Closes when the last pass had a touch, this one has none, and the player has come out on
      // the other side. With the gate at x = 200, entering from 190 and leaving at 212 gives -10 *
      // 12, which is below zero; backing out to 188 gives a positive product and the gate stays
      // open.
      if (L.armed && !mTouched && (L.prevX - gx) * (p.x - gx) < 0.0f) {
        mRectList.mAttackRects.clear();
        changeAction(&cGmkWork10::coActionClose, "coActionClose");
        QEL_CO_RETURN();
      }
      // The position is frozen during a touch, so it keeps the side from which the player entered.
      if (!mTouched) L.prevX = p.x;
      L.armed = mTouched;
      // Cleared after use, so onTriggerTouched has to report the touch again for the next pass.
      mTouched = false;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork10::coActionClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Solidity and the closed flag come before the closing track, so the way is already shut while
  // the gate still moves.
  setState(kStateOn);
  playOnce(*this, kCloseSound);
  mSeq.play(hashName(trackName(mType, kColStart)));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  // The body is called after the closing track has ended, and the closed-flag index serves as its
  // key, by which coActionBreak finds it again.
  if (variant() == kArenaVariant && !checkGameFlag(kBodyDoneFlag)) {
    cGameManager* game = getGameManager();
    const uint8_t room = game != nullptr ? game->getRoomId(mObjController.mPosition) : kNoRoom;
    if (cGmkWork12* body = cGmkWork12::createAt(mObjController.mPosition, room, bodyKey())) {
      body->attachToLayer(cGmkWork12::kSceneLayer, nullptr);
      body->mAppearRequest = 1;
    }
  }
  changeAction(&cGmkWork10::coActionStay, "coActionStay");
  QEL_CO_END();
}

bool cGmkWork10::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionBreak);
  mRectList.mAttackRects.clear();
  if (variant() == 1 || variant() == 2)
    if (cGmkWork12* body = cGmkWork12::findByKey(bodyKey())) body->mEscapeRequest = 1;
  // The way opens as the break begins, not when its track ends.
  setState(kStateOff);
  playOnce(*this, kBreakSound);
  mSeq.play(hashName(trackName(mType, A.fromRight ? kColBreakRight : kColBreak)));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  changeAction(&cGmkWork10::coActionStay, "coActionStay");
  QEL_CO_END();
}
