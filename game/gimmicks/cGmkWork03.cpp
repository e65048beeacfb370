/*
 * Spawns solid blocks that stand, travel or shuttle, and drops them when they are hit. A hit only
 * sets kHitTaken; the block's coMain answers by replacing the running action with coActionFall,
 * which checks the map cells the block covers and hands over to coActionBreak, coActionStop or
 * coActionVanish. These report back through mFlags, where kFinished ends the block and kSettled
 * keeps it. The spawner unpacks its creation values into block settings, and a block holds the
 * spawner weakly and ends when it is gone.
 */
#include "game/gimmicks/cGmkWork03.h"

#include <cmath>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cGmkWork03, cGmkWork)
QEL_DEFINE_DTI(cGmkWork03BlockBase, cGmkWork)
QEL_DEFINE_DTI(cGmkWork03BlockStay, cGmkWork03BlockBase)
QEL_DEFINE_DTI(cGmkWork03BlockMove, cGmkWork03BlockBase)
QEL_DEFINE_DTI(cGmkWork03BlockTurn, cGmkWork03BlockBase)

namespace {

constexpr const char* kPackage = "Set03_01.osb";
constexpr int32_t kBodyLayer = 15, kShadeLayer = 14, kSortLayer = 18, kPitLayer = 7, kSinkLayer = 4;
constexpr float kSortKey = -10.0f;
constexpr uint32_t kBodyCategory = 16;
constexpr int32_t kSceneLayer = 2;
constexpr float kMoveLimit = 16.0f, kTargetSpeed = 2.0f;
constexpr float kShakeAmplitude = 8.0f, kShakeFrames = 10.0f;
constexpr float kLeaveTravel = 240.0f;
constexpr float kSinkDistance = -100.0f, kSinkFrames = 30.0f, kSinkWait = 25.0f, kSunkDistance = 80.0f;
constexpr float kRestFrames = 30.0f;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kStrikeGroup = 2, kGuardGroup = 1;

// Columns and rows count the 16-unit cells tested on landing, and shadeHeight is how far down
// isLowerSideOpen probes. The prefix puts height first: "64_32" is 2 columns by 4 rows, 32 wide
// and 64 high.
struct Shape {
  const char* prefix;
  int32_t columns, rows;
  float boxY, width, height;
  float shadeHeight;
};
const Shape kShapes[4] = {{"32_32", 2, 2, -16, 32, 32, 32},
                          {"48_48", 3, 3, -16, 48, 48, 48},
                          {"64_32", 2, 4, -16, 32, 64, 64},
                          {"32_64", 4, 2, -16, 64, 32, 32}};
// Faces 1 and 2 share a track; the block's constructor mirrors the sprite for face 2.
const char* const kFaceTracks[5] = {"Up", "Right", "Right", "Under", "All"};
// Degrees by direction index, from straight up in steps of 45: index 2 is left, 4 down and 6
// right.
const float kAngles[8] = {90, 135, 180, 225, 270, 315, 0, 45};
const float kMoveSpeeds[5] = {2.0f, 1.5f, 1.0f, 0.5f, 0.1f};
const float kTurnSpeeds[5] = {1.0f, 0.8f, 0.5f, 0.3f, 0.1f};
// Counted down by getDeltaTime() in updateRepeatSpawn.
const float kIntervals[5] = {150, 180, 210, 240, 370};

// The block's three hit records.
const HitAttackData kRecords[3] = {{HitAttackData::kAttack, HitAttackData::kNone, 60.0f, 0, 0, 2}, {}, {}};

// A code outside 0 to 4 falls back to the middle entry: code 7 moves at 1.0 or shuttles at 0.5.
int32_t speedIndex(int32_t code) { return code >= 0 && code <= 4 ? code : 2; }

std::string track(const Shape& s, const char* suffix) { return std::string(s.prefix) + "_" + suffix; }

void setVisible(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}

}  // namespace

// ---- block base ----

cGmkWork03BlockBase::cGmkWork03BlockBase(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode,
                                         int32_t faceCode, int32_t dirCode, cGmkWork03* spawner)
    : cGmkWork(0, 0, 0, 0, 0), mSpawner(spawner), mKind(kind) {
  // Random draws in this order: direction, shape, face.
  mDirIndex = dirCode >= 8 || dirCode < 0 ? static_cast<int32_t>(getRandom() & 7) : dirCode;
  // A code in range draws no random number, so fixed settings also change what later draws return.
  mShape = shapeCode >= 4 || shapeCode < 0 ? static_cast<int32_t>(getRandom() & 3) : shapeCode;
  // Every code out of range is folded into 5, which then draws one of the five faces, 4 ("All")
  // included.
  mFaceIndex = faceCode > 5 || faceCode < 0 ? 5 : faceCode;
  if (mFaceIndex == 5) mFaceIndex = static_cast<int32_t>(getRandom() % 5);
  // Hit by the player's side; strikes from the third group.
  mHitParams->mAttackGroup = kStrikeGroup;
  mHitParams->mDefenceGroup = kGuardGroup;
  mHitParams->mAttackData = kRecords;
  mHitParams->mAttackDataCount = 3;
  setPosition(pos.x, pos.y, pos.z);
  mHomePos = pos;
  const Shape& s = kShapes[mShape];
  // A null or empty file name falls back to the gimmick's own package.
  const char* name = file != nullptr && file[0] != '\0' ? file : kPackage;
  mSeqBody.loadWithHitParams(name, this, kBodyLayer, true);
  mSeqBody.play(hashName(track(s, kFaceTracks[mFaceIndex]).c_str()));
  mSeqShade.loadWithHitParams(name, this, kShadeLayer, true);
  mSeqShade.play(hashName(track(s, "Kage").c_str()));
  mSeqCore.loadWithHitParams(name, this, kBodyLayer, true);
  // The core's track carries the face as well, for example "32_32_HitDefUp".
  mSeqCore.play(hashName(track(s, (std::string("HitDef") + kFaceTracks[mFaceIndex]).c_str()).c_str()));
  for (cObjSeq* seq : {&mSeqBody, &mSeqShade, &mSeqCore})
    if (QelObjSeq* o = seq->get()) o->clonePalette();
  if (QelObjSeq* body = mSeqBody.get()) addDispSortObjSeqLayer(this, body, kSortKey, kSortLayer);
  if (mFaceIndex == 2) setDirection(kDirLeft);
  // Face 2 is the "Right" track turned over; the absolute value keeps the result independent of
  // the earlier sign.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (mFaceIndex == 2 ? -1.0f : 1.0f);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  // Needs mShape and the position, so it comes after both are set.
  createBody();
}

void cGmkWork03BlockBase::createBody() {
  if (!mAdjustControl) return;
  const Shape& s = kShapes[mShape];
  mAdjustControl->createObjAdjust(this, {0.0f, s.boxY, s.width, s.height}, kBodyCategory, mObjController.mPosition);
  mAdjustControl->setObjAdjustEnable(true);
}

bool cGmkWork03BlockBase::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// The constructor brings mDirIndex into 0 to 7, so the table needs no check here.
float cGmkWork03BlockBase::angle() const { return kAngles[mDirIndex]; }

void cGmkWork03BlockBase::boxSize(float& width, float& height) const {
  width = kShapes[mShape].width;
  height = kShapes[mShape].height;
}

// Ends whatever runs at both action priorities. coChkShadow was started at kActionPriority too, so
// the shade is no longer updated after a change and the new action has to hide it.
void cGmkWork03BlockBase::changeAction(bool (cGmkWork03BlockBase::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority, true);
}

// Without a scene context the block counts as still near, so it is not removed.
bool cGmkWork03BlockBase::isFarOffScreen() const {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return scenes != nullptr && scenes->getOffScreenDistance(mObjController.mPosition) >= kLeaveDistance;
}

// A block that stands or shuttles ends through kFinished alone. A travelling one may also leave,
// once kMayLeave is set and it is far off the screen, unless it has settled.
bool cGmkWork03BlockBase::isFinished() {
  if (mFlags & kFinished) return true;
  return (mKind == kMove || mKind == kRepeat) && (mFlags & kMayLeave) && !(mFlags & kSettled) && isFarOffScreen();
}

// Both drives are stopped because travelling blocks use a move control and shuttling ones use
// tweens.
void cGmkWork03BlockBase::stopMotion() {
  releaseMoveControl();
  mObjController.stopMoveTweens();
}

bool cGmkWork03BlockBase::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData&) {
  // The first fall decides the block's fate; hits during it are ignored.
  if (!fresh || (mFlags & kFalling)) return false;
  mFlags |= kHitTaken;
  QelVec3 point;
  getContactCenter(contact, point);
  const QelVec3 d = point - mObjController.mPosition;
  float deg = std::atan2(d.y, d.x) * 180.0f / kPi;
  // atan2 gives -180 to 180. A contact straight below gives -90, which becomes 270 and so the
  // under side.
  if (deg < 0.0f) deg += 360.0f;
  // Each quarter includes its lower bound: 45 degrees counts as up, 315 as right.
  if (deg >= 45.0f && deg < 135.0f) mHitSide = kSideUp;
  else if (deg >= 135.0f && deg < 225.0f) mHitSide = kSideLeft;
  else if (deg >= 225.0f && deg < 315.0f) mHitSide = kSideUnder;
  else mHitSide = kSideRight;
  return false;
}

void cGmkWork03BlockBase::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cHitWork* receiver = getContactOwnWork(contact);
  // A player takes exactly 1 whatever was worked out before; other receivers keep their damage.
  if (receiver != nullptr && receiver->getType() == kWorkKindPlayer) {
    result.mDamage = 1;
    result.mAttack.mPower = 1.0f;
  }
}

// A body of kind kBodyMapKind at the point wins over the map tile; any other body code is passed
// over and the tile is read.
uint32_t cGmkWork03BlockBase::getMapCodeAt(const QelVec3& point) {
  const uint32_t body = getObjAdjustCodeAt(point, mAdjustControl.get());
  if (body != 0 && matchMapCodeKind(kBodyMapKind, body)) return body;
  return getMapTileCodeAt(point);
}

bool cGmkWork03BlockBase::isLowerSideOpen() {
  const QelVec3& at = mObjController.mPosition;
  const float h = kShapes[mShape].shadeHeight;
  // Probes 8 to each side of the centre, just above and just below the lower edge. With
  // shadeHeight 32 at y 200 the rows are 176 and 160, and one open probe is enough.
  for (const QelVec3& p : {QelVec3(at.x - 8, at.y - h + 8, 0), QelVec3(at.x - 8, at.y - h - 8, 0),
                           QelVec3(at.x + 8, at.y - h + 8, 0), QelVec3(at.x + 8, at.y - h - 8, 0)}) {
    const uint32_t code = getMapCodeAt(p);
    if (code == 0 || matchMapCodeKind(kBodyMapKind, code)) return true;
  }
  return false;
}

// Decides how the fall ends. One cell with code 0 gives kLandBreak; otherwise one pit tile gives
// kLandStop, and none gives kLandVanish. mCells is left filled for kLandStop alone, which
// startMoveToTarget relies on.
int32_t cGmkWork03BlockBase::checkLandingCells() {
  const Shape& s = kShapes[mShape];
  const QelVec3& at = mObjController.mPosition;
  const float x0 = at.x - 8.0f * static_cast<float>(s.columns - 1);
  // The centre of the lowest left cell. A 2 by 2 block at (100, 200) starts at x 92 and y 200 - 16
  // - 8 = 176.
  const float y0 = at.y - 8.0f * static_cast<float>(s.rows) - 8.0f * std::ceil(static_cast<float>(s.rows) / 2.0f);
  QelScroll* scroll = QelAdjustControl::stageScroll();
  mCells.clear();
  int32_t result = kLandVanish;
  for (int32_t j = 0; j < s.rows; ++j)
    for (int32_t i = 0; i < s.columns; ++i) {
      const QelVec3 p(x0 + 16.0f * static_cast<float>(i), y0 + 16.0f * static_cast<float>(j), 0.0f);
      const uint32_t code = getMapCodeAt(p);
      if (code == 0) {
        // Drops cells collected so far, since a break must not turn them into floor.
        mCells.clear();
        return kLandBreak;
      }
      // Floor, not a cast alone, so that negative positions round down: -8 belongs to column -1,
      // not 0.
      const int32_t column = static_cast<int32_t>(std::floor(p.x / 16.0f));
      const int32_t row = static_cast<int32_t>(std::floor(p.y / 16.0f));
      const uint16_t tile = scroll != nullptr ? scroll->getTile(0, column, row) : 0;
      // Cells of the pit kind are collected for filling too, but just a kPitTile makes the block
      // stop.
      if (tile == kPitTile || matchMapCodeKind(kPitMapKind, code)) mCells.emplace_back(column, row);
      if (tile == kPitTile) result = kLandStop;
    }
  if (result == kLandStop) {
    // Centres the block on the grid cells found. From x0 92 and y0 176 with 2 by 2 cells the
    // target is (80 + 16, 176 + 16), or (96, 192).
    mTargetPos = QelVec3(16.0f * std::floor(x0 / 16.0f) + 8.0f * static_cast<float>(s.columns),
                         16.0f * std::floor(y0 / 16.0f) + 8.0f * static_cast<float>(s.rows), at.z);
    return kLandStop;
  }
  mCells.clear();
  return kLandVanish;
}

void cGmkWork03BlockBase::startMoveToTarget() {
  // No cells means the block breaks, so it drops 16 units straight down instead of to a pit.
  if (mCells.empty()) mTargetPos = mObjController.mPosition - QelVec3(0.0f, 16.0f, 0.0f);
  if (cPositionMoveControl* move = createPositionMoveControl()) move->setTarget(mTargetPos, kTargetSpeed);
}

bool cGmkWork03BlockBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork03BlockBase::coChkShadow, nullptr, kActionPriority);
  startCoroutine(&cGmkWork03BlockBase::coActionMove, nullptr, kActionPriority);
  for (;;) {
    if (mSpawner.get() == nullptr) {
      // The spawner has ended: so does every block it made.
      stopMotion();
      setKill(true);
      QEL_CO_RETURN();
    }
    // Comes before the finish test. coActionFall clears kHitTaken itself, so a hit starts one
    // fall.
    if (mFlags & kHitTaken) changeAction(&cGmkWork03BlockBase::coActionFall, "coActionFall");
    if (isFinished()) {
      stopMotion();
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coChkShadow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Once the block falls, the action in charge decides whether the shade shows.
  while ((mFlags & kFalling) == 0) {
    setVisible(mSeqShade, isLowerSideOpen());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Idles until changeAction replaces it.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    uint32_t node = hashName("corePiece");
    // Face 4 has a core on each side, so the fragments come from the side that was hit; the other
    // faces have a single node.
    if (mFaceIndex == 4) {
      static const char* const kSides[4] = {"corePieceUp", "corePieceRight", "corePieceLeft", "corePieceUnder"};
      // kSides is indexed by mHitSide, so its order has to follow the kSide values. A value out of
      // range uses the upper core.
      node = hashName(mHitSide >= 0 && mHitSide < 4 ? kSides[mHitSide] : kSides[0]);
    }
    QelVec3 at;
    if (!mSeqCore.getNodePos(node, &at)) at = QelVec3();
    static const uint32_t kParts[2] = {hashName("Hahen_Crystal01"), hashName("Hahen_Crystal02")};
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = 3;
    info.position = at;
    info.count = 2;
    info.spriteFile = kPackage;
    info.partCount = 2;
    info.partHashes = kParts;
    info.speed = 3.0f;
    info.speedVariation = 1.0f;
    cEffBrokenPiece02::create(info);
  }
  stopMotion();
  // kFalling shuts out further hits. Leaving kHitTaken set would make coMain start the fall again.
  mFlags = (mFlags & ~kHitTaken) | kFalling;
  mSeqBody.play(hashName(track(kShapes[mShape], "Break").c_str()));
  // Called after stopMotion, so the cells are those of the place where the block came to rest.
  // changeAction stops this coroutine's priority, so it is the last step.
  switch (checkLandingCells()) {
    case kLandBreak: changeAction(&cGmkWork03BlockBase::coActionBreak, "coActionBreak"); break;
    case kLandStop: changeAction(&cGmkWork03BlockBase::coActionStop, "coActionStop"); break;
    default: changeAction(&cGmkWork03BlockBase::coActionVanish, "coActionVanish"); break;
  }
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startMoveToTarget();
  // Lets the move control run once before mActive is read.
  QEL_CO_YIELD();
  while (getMoveControl() != nullptr && getMoveControl()->mActive) QEL_CO_YIELD();
  {
    SoundSPtr sound;
    playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
    static const uint32_t kParts[6] = {hashName("Hahen01"), hashName("Hahen02"), hashName("Hahen03"),
                                       hashName("Hahen04"), hashName("Hahen05"), hashName("Hahen06")};
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = 4;
    info.position = mObjController.mPosition + QelVec3(0.0f, 8.0f, 0.0f);
    info.count = 6;
    info.spriteFile = kPackage;
    info.partCount = 6;
    info.partHashes = kParts;
    info.speed = 5.0f;
    info.speedVariation = 1.0f;
    cEffBrokenPiece02::create(info);
  }
  // The solid body goes together with the sprite, so nothing invisible blocks the way during the
  // shock wave.
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  setVisible(mSeqBody, false);
  setVisible(mSeqShade, false);
  // The core sprite is reused for the shock wave and is the one left visible; kFinished waits
  // until it has played out, since coMain kills the block on that flag.
  mSeqCore.play(hashName("ShockWave"));
  shakeCamera(kShakeAmplitude, kShakeFrames);
  while (!mSeqCore.hasPlayedOut()) QEL_CO_YIELD();
  mFlags |= kFinished;
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coActionStop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setVisible(mSeqShade, false);
  // From here on the block neither needs nor takes hits; it will become part of the floor.
  mHitFlags &= ~kHitEnable;
  if (QelObjSeq* body = mSeqBody.get()) addDispSortObjSeqLayer(this, body, kSortKey, kSortLayer);
  startMoveToTarget();
  QEL_CO_YIELD();
  while (getMoveControl() != nullptr && getMoveControl()->mActive) QEL_CO_YIELD();
  {
    SoundSPtr sound;
    playSound(sound, kStopSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The cells become floor on arrival, not before, and just ahead of the body being switched off.
  // No yield lies between, so the filled pit and the body change in the same pass.
  if (QelScroll* scroll = QelAdjustControl::stageScroll())
    for (const auto& [column, row] : mCells) scroll->setTile(0, column, row, kFloorTile);
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  // Keeps isFinished from removing the block when it is off the screen, so the sprite stays over
  // the filled cells until the spawner ends.
  mFlags |= kSettled;
  shakeCamera(kShakeAmplitude, kShakeFrames);
  // Lowered after the landing, so the block is drawn on the pit's layer from now on.
  if (QelObjSeq* body = mSeqBody.get()) body->setLayer(kPitLayer);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork03BlockBase::coActionVanish(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setVisible(mSeqShade, false);
  mHitFlags &= ~kHitEnable;
  // Off before the sinking starts, so the solid body does not travel down with the sprite.
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  releaseMoveControl();
  QEL_CO_YIELD();
  // Lowers y by 100 within 30 frames.
  mObjController.tween(QelObjController::kPosY, 5, false, kSinkDistance, kSinkFrames);
  if (QelObjSeq* body = mSeqBody.get()) body->setLayer(kSinkLayer);
  // Waits 25 of the 30 frames before looking at the screen distance, so most of the sinking is
  // done by then.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSinkWait));
  for (;;) {
    {
      QelSSceneContext* scenes = QelSSceneContext::getInstance();
      // Ends the block once it is 80 or more off the screen, or at once when there is no scene
      // context to ask.
      if (scenes == nullptr || scenes->getOffScreenDistance(mObjController.mPosition) >= kSunkDistance) break;
    }
    QEL_CO_YIELD();
  }
  mFlags |= kFinished;
  QEL_CO_END();
}

// ---- stay, move, turn ----

bool cGmkWork03BlockStay::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Stands still until a hit makes coMain switch to coActionFall.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

cGmkWork03BlockMove::cGmkWork03BlockMove(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode,
                                         int32_t faceCode, int32_t dirCode, int32_t speedCode, int32_t setting,
                                         cGmkWork03* spawner)
    : cGmkWork03BlockBase(pos, file, kind, shapeCode, faceCode, dirCode, spawner),
      mSpeedIndex(speedIndex(speedCode)),
      mSetting(setting) {}

bool cGmkWork03BlockMove::isFinished() {
  if (mFlags & kFinished) return true;
  if (!(mFlags & kMayLeave) || (mFlags & kSettled)) return false;
  // A kRepeat block goes as soon as kMayLeave is set, while a kMove block must also be far off the
  // screen.
  return mKind == kRepeat || isFarOffScreen();
}

// Sets kMayLeave for repeating blocks at the third change of room id, seen from the trailing
// point. Once set, the flag is not worked out again.
void cGmkWork03BlockMove::updateRoomCount() {
  if (mFlags & kMayLeave) return;
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  {
    QelVec3 room;
    game->getRoomPos(room);
    // With id 255 for the current room no changes are counted, so the block does not earn
    // kMayLeave here.
    if (game->getRoomId(room) == 255) return;
  }
  float w = 0, h = 0;
  boxSize(w, h);
  const float r = angle() * kPi / 180.0f;
  const QelVec3& at = mObjController.mPosition;
  // Half the block's size behind its centre along the direction of travel, so a room counts as
  // left when the rear has left it. Moving right at x 100 with width 32, the point is x 84.
  const QelVec3 trail(at.x - (w / 2.0f) * std::cos(r), at.y - (h / 2.0f) * std::sin(r), at.z);
  // Left of or below the map's origin no room is looked up; the block may leave right away.
  if (trail.x < 0.0f || trail.y < 0.0f) {
    mFlags |= kMayLeave;
    return;
  }
  mRoom = game->getRoomId(trail);
  if (mRoom != mPrevRoom) {
    mPrevRoom = mRoom;
    if (++mRoomChanges >= 3) mFlags |= kMayLeave;
  }
}

bool cGmkWork03BlockMove::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cBaseAngleMoveControl* move = createAngleMoveControl()) move->start(kMoveSpeeds[mSpeedIndex], angle());
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  for (;;) {
    if (mKind == kRepeat) {
      updateRoomCount();
    } else {
      // Adds up the distance really moved. A kMove block may leave after 240 units, so one that
      // starts just outside the view is not removed at once.
      mDistance += mObjController.mMoveDelta.length();
      if (mDistance >= kLeaveTravel) mFlags |= kMayLeave;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cGmkWork03BlockTurn::cGmkWork03BlockTurn(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode,
                                         int32_t faceCode, int32_t dirCode, int32_t speedCode, int32_t tiles,
                                         cGmkWork03* spawner)
    : cGmkWork03BlockBase(pos, file, kind, shapeCode, faceCode, dirCode, spawner),
      mSpeedIndex(speedIndex(speedCode)),
      mTiles(tiles) {}

// Starts one half of a crossing and returns its frames for the caller to wait on. With 4 tiles,
// direction right and speed index 2, it covers 32 units in 32 / 0.5 = 64 frames, and two halves
// make the full 64 units.
float cGmkWork03BlockTurn::startLeg(int32_t mode) {
  const float d = static_cast<float>(mTiles) * 8.0f;
  const float dx = mSignX * d, dy = mSignY * d;
  const float frames = std::fabs(std::sqrt(dx * dx + dy * dy) / kTurnSpeeds[mSpeedIndex]);
  mLegFrames = frames;
  // A shuttle of no length has no leg: the tween would divide by its zero
  // frames, so the block stays where it is.
  if (!(frames > 0.0f)) return 0.0f;
  // Each axis has its own tween but both share the same frames, so a diagonal path stays straight.
  if (mSignX != 0) mObjController.tween(QelObjController::kPosX, mode, false, dx, frames);
  if (mSignY != 0) mObjController.tween(QelObjController::kPosY, mode, false, dy, frames);
  return frames;
}

float cGmkWork03BlockTurn::startAccelLeg() { return startLeg(5); }
float cGmkWork03BlockTurn::startDecelLeg() { return startLeg(6); }

bool cGmkWork03BlockTurn::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The tweens drive the position from here, so no move control may be left working on it.
  releaseMoveControl();
  QEL_CO_YIELD();
  {
    const float r = angle() * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // The cosine of 90 degrees comes out tiny rather than zero in float; without the threshold a
    // vertical shuttle would also drift sideways.
    mSignX = static_cast<int8_t>(std::fabs(c) < 0.001f ? 0 : (c > 0 ? 1 : -1));
    mSignY = static_cast<int8_t>(std::fabs(s) < 0.001f ? 0 : (s > 0 ? 1 : -1));
  }
  for (;;) {
    // Starting the leg yields the wait time, so the wait ends with the tween.
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(startAccelLeg()));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(startDecelLeg()));
    mObjController.stopMoveTweens();
    // Reversing both signs after two legs sends the next crossing back over the same path.
    mSignX = static_cast<int8_t>(-mSignX);
    mSignY = static_cast<int8_t>(-mSignY);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestFrames));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- spawner ----

cGmkWork03::cGmkWork03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mHitFlags &= ~kHitEnable;
  // The same draws a block of these settings makes, so the sequence of
  // random numbers stays as the set data expects.
  if (((b >> 4) & 0xf) == 4) (void)getRandom();
  // Here 4 asks for a random face and 5 means all sides, the reverse of the numbers a block uses.
  // Codes above 5 are random too.
  int32_t face = b & 0xf;
  if (face == 4 || face > 5) face = static_cast<int32_t>(getRandom() % 5);
  else if (face == 5) face = 4;
  if (face == 2) setDirection(kDirLeft);
}

// The set's values move up one place: param is the kind, a packs face and shape, b direction and
// speed, and c becomes the interval or shuttle length.
QelWorkBase* cGmkWork03::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork03* work = new cGmkWork03(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// A code outside 0 to 4 gives the middle interval, 210.
float cGmkWork03::repeatInterval(int32_t code) { return kIntervals[code >= 0 && code <= 4 ? code : 2]; }

// Reads the hexadecimal digits as decimal ones: 0x12 gives 12, not 18. The unsigned copy shifts in
// zeros, so the loop also ends for a negative value.
int32_t cGmkWork03::getDecimalSetting() const {
  uint32_t v = static_cast<uint32_t>(mCreateArgs[3]);
  int32_t out = 0, scale = 1;
  for (int k = 0; k < 8 && v != 0; ++k, v >>= 4, scale *= 10) out += static_cast<int32_t>(v & 0xf) * scale;
  return out;
}

// Only the newest block is remembered; earlier ones run on by themselves.
void cGmkWork03::place(cGmkWork03BlockBase* block) {
  block->attachToLayer(kSceneLayer, nullptr);
  mLastBlock = block;
}

// Unpacks four bits per setting. A second value of 0x24 is shape 2 with face 4, passed on as 5 for
// random; a third of 0x16 is direction 6 (right) and speed 1. Out-of-range codes go through, as
// the block resolves them.
cGmkWork03::BlockSettings cGmkWork03::blockSettings() const {
  BlockSettings b;
  b.at = mObjController.mPosition + QelVec3(0.0f, 8.0f, 0.0f);
  b.shape = (mCreateArgs[1] >> 4) & 0xf;
  const int32_t face = mCreateArgs[1] & 0xf;
  b.face = face == 4 ? 5 : face == 5 ? 4 : face;
  b.dir = mCreateArgs[2] & 0xf;
  b.speed = (mCreateArgs[2] >> 4) & 0xf;
  return b;
}

cGmkWork03BlockMove* cGmkWork03::makeMovingBlock() {
  const BlockSettings b = blockSettings();
  return new cGmkWork03BlockMove(b.at, kPackage, spawnKind(), b.shape, b.face, b.dir, b.speed, mCreateArgs[3], this);
}

// True means a block was placed. False makes coMain try again on the next pass, which is how a
// kMove spawner waits for its place to come into view.
bool cGmkWork03::spawnBlock() {
  const BlockSettings b = blockSettings();
  switch (spawnKind()) {
    case cGmkWork03BlockBase::kStay:
      place(new cGmkWork03BlockStay(b.at, kPackage, spawnKind(), b.shape, b.face, b.dir, this));
      return true;
    case cGmkWork03BlockBase::kMove: {
      cScene* scene = ::getCurrentScene();
      // The 80-unit margin lets the block start a little outside the view.
      if (scene == nullptr || !scene->isInView(b.at.x, b.at.y, 80, 80)) return false;
      place(makeMovingBlock());
      return true;
    }
    case cGmkWork03BlockBase::kRepeat: return updateRepeatSpawn();
    case cGmkWork03BlockBase::kTurn:
      place(new cGmkWork03BlockTurn(b.at, kPackage, spawnKind(), b.shape, b.face, b.dir, b.speed, getDecimalSetting(),
                                    this));
      return true;
    default: return false;
  }
}

bool cGmkWork03::updateRepeatSpawn() {
  if (spawnKind() != cGmkWork03BlockBase::kRepeat) return false;
  mRepeatTimer -= getDeltaTime();
  if (mRepeatTimer > 0.0f) return false;
  place(makeMovingBlock());
  // Set afresh rather than added to, so time past zero is not carried over. The fourth value is
  // the interval code: 0 gives 150.
  mRepeatTimer = repeatInterval(mCreateArgs[3]);
  return true;
}

bool cGmkWork03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!spawnBlock()) QEL_CO_YIELD();
  for (;;) {
    // Yields first, because the first spawn may already have counted this pass's time in
    // updateRepeatSpawn. For other kinds that call returns false, so they place one block.
    QEL_CO_YIELD();
    updateRepeatSpawn();
  }
  QEL_CO_END();
}
