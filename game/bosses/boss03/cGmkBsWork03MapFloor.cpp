/*
 * Builds the solid blocks of the arena from a collision body, one display coroutine per cell and,
 * for a block with a sideways direction, a short-lived pusher. mRemove is the shared shutdown
 * signal: coMain and the cell coroutines each poll it and do their own part of the clean-up. The
 * pusher moves a solid body of its own for the same 4 frames that the block waits before turning
 * solid, so one takes over from the other.
 */
#include "game/bosses/boss03/cGmkBsWork03MapFloor.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cGmkBsWork03MapFloor, cGmkWork)
QEL_DEFINE_DTI(cGmkBsWork03MapFloorPlAdj, cGmkWork)

namespace {

constexpr uint32_t kAppear[2] = {hashName("BlockOn"), hashName("2KaiBlockOn")};
constexpr uint32_t kIdle[2] = {hashName("Block00"), hashName("2KaiBlock00")};
const uint32_t kDebrisParts[4] = {hashName("Debris01"), hashName("Debris02"), hashName("Debris03"),
                                  hashName("Debris04")};
constexpr int32_t kTaskGroup = 2;

// Makes no body without an adjust control or for an empty size. A 3 by 1 block gets a box of 48 by
// 16.
void createBody(cGmkWork& work, int32_t width, int32_t height, uint32_t category, bool on) {
  if (!work.mAdjustControl || width <= 0 || height <= 0) return;
  const float w = cGmkBsWork03MapFloor::kCell * static_cast<float>(width);
  const float h = cGmkBsWork03MapFloor::kCell * static_cast<float>(height);
  work.mAdjustControl->createObjAdjust(&work, QelObjAdjust::Box{0.0f, 0.0f, w, h}, category,
                                       work.mObjController.mPosition);
  work.mAdjustControl->setObjAdjustEnable(on);
}

void switchBody(cGmkWork& work, bool on) {
  if (work.mAdjustControl) work.mAdjustControl->setObjAdjustEnable(on);
}

}  // namespace

cGmkBsWork03MapFloor::cGmkBsWork03MapFloor(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  // Built switched off, so the block does not collide until coMain's timer runs out.
  createBody(*this, width(), height(), kCategory[kind()], false);
}

cGmkBsWork03MapFloor::~cGmkBsWork03MapFloor() = default;

cGmkBsWork03MapFloor* cGmkBsWork03MapFloor::create(const QelVec3& position, int32_t kind, int32_t width,
                                                   int32_t height, int32_t variant, const QelVec3& dir) {
  cGmkBsWork03MapFloor* block = new cGmkBsWork03MapFloor(kind, width, height, variant);
  block->setPosition(position.x, position.y, position.z);
  // Has to be set before coMain runs, which decides from it whether to send a pusher.
  block->mDir = dir;
  return block;
}

bool cGmkBsWork03MapFloor::isSolid() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// Each cell calls this once on removal, so a 3 by 2 block throws 12 pieces.
void cGmkBsWork03MapFloor::spawnDebris(const QelVec3& point) {
  cEffBrokenPiece02::cCreateInfo info;
  info.userWord = 0;
  info.position = point;
  info.count = kDebrisPerCell;
  info.spriteFile = getPackageRow(mCreateArgs[3]).floorBlocks;
  info.partCount = 4;
  info.partHashes = kDebrisParts;
  info.boxes = nullptr;
  info.randomFlipX = false;
  info.randomFlipY = false;
  info.motionMode = cEffBrokenPiece02::kMotionFree;
  info.directionMode = cEffBrokenPiece02::kFromCentre;
  info.centre = point;
  info.speed = 5.0f;
  info.angleSpread = 0.3f;
  info.speedVariation = 0.5f;
  cEffBrokenPiece02::create(info);
}

bool cGmkBsWork03MapFloor::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  if (width() <= 0) {
    switchBody(*this, false);
    setKill(true);
    QEL_CO_RETURN();
  }
  // The offsets centre the grid on the block's position. For a width of 3 they are -16, 0 and 16.
  for (int32_t i = 0; i < height(); ++i)
    for (int32_t j = 0; j < width(); ++j)
      startCoroutine(&cGmkBsWork03MapFloor::coSubDispParts,
                     new QelCoArgscoSubDispParts(QelVec3(kCell * float(j) + 8.0f - 8.0f * float(width()),
                                                         kCell * float(i) + 8.0f - 8.0f * float(height()), 0.0f)),
                     kActionPriority);
  // mDir points the way the pusher travels. A width of 2 with mDir.x = 1 gives out = 40, so it
  // starts 40 units to the left of the block and ends on it. With mDir.x = 0 none is sent.
  if (mDir.x != 0.0f && hasSceneTaskGroup(kTaskGroup)) {
    const QelVec3 at = mObjController.mPosition;
    const float out = (kCell * float(width()) + 8.0f) * mDir.x;
    cGmkBsWork03MapFloorPlAdj* pusher =
        cGmkBsWork03MapFloorPlAdj::create(QelVec3(at.x - out, at.y, at.z), width(), height(), at);
    pusher->attachToLayer(kTaskGroup, nullptr);
  }
  L.timer = kSolidDelay;
  for (;;) {
    if (mRemove) {
      switchBody(*this, false);
      // This frame lets the cell coroutines see mRemove, hide themselves and throw their debris
      // before the block is killed.
      QEL_CO_YIELD();
      setKill(true);
      QEL_CO_RETURN();
    }
    // Runs down once: after the switch the timer stays at or below zero and the body is left
    // alone.
    if (L.timer > 0.0f) {
      L.timer -= getDeltaTime();
      if (L.timer <= 0.0f) switchBody(*this, true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkBsWork03MapFloor::coSubDispParts(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq cell;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoSubDispParts);
  L.cell.load(getPackageRow(mCreateArgs[3]).floorBlocks, this, kCellLayer);
  L.cell.play(kAppear[kind()]);
  L.cell.setPos(A.offset);
  for (;;) {
    if (mRemove) {
      if (QelObjSeq* seq = L.cell.get()) seq->mParams.mVisible = 0;
      spawnDebris(mObjController.mPosition + A.offset);
      QEL_CO_RETURN();
    }
    // The track test stops the standing track from being started over when it has played out.
    if (L.cell.get() != nullptr && L.cell.get()->trackHash() != kIdle[kind()] && L.cell.hasPlayedOut())
      L.cell.play(kIdle[kind()]);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cGmkBsWork03MapFloorPlAdj::cGmkBsWork03MapFloorPlAdj(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkWork(a, b, c, d, 0) {
  // Unlike the block's body this one is solid from the start, since it has to push while it moves.
  createBody(*this, mCreateArgs[1], mCreateArgs[2], kCategory, true);
}

cGmkBsWork03MapFloorPlAdj::~cGmkBsWork03MapFloorPlAdj() = default;

cGmkBsWork03MapFloorPlAdj* cGmkBsWork03MapFloorPlAdj::create(const QelVec3& position, int32_t width, int32_t height,
                                                             const QelVec3& dest) {
  cGmkBsWork03MapFloorPlAdj* pusher = new cGmkBsWork03MapFloorPlAdj(0, width, height, 0);
  pusher->setPosition(position.x, position.y, position.z);
  pusher->mDest = dest;
  return pusher;
}

bool cGmkBsWork03MapFloorPlAdj::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[1] < 1 || mCreateArgs[2] < 1) {
    setKill(true);
    QEL_CO_RETURN();
  }
  {
    const QelVec3 d = mDest - mObjController.mPosition;
    // A distance of 40 gives 10 units a frame. The tweens have no end of their own, so they are
    // stopped after the wait.
    if (d.x != 0.0f) setTweenVelocity(QelObjController::kPosX, d.x / kSlideFrames, QelObjController::kForever);
    if (d.y != 0.0f) setTweenVelocity(QelObjController::kPosY, d.y / kSlideFrames, QelObjController::kForever);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSlideFrames));
  stopAllTweens();
  switchBody(*this, false);
  setKill(true);
  QEL_CO_END();
}
