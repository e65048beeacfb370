/*
 * Flies a small platform along a line or an arc and breaks it after it has been ridden or has left
 * the screen area. coMain makes it solid and starts one of two flight actions. Each flight starts
 * coSubActionCheckRidePlayer beside itself and then waits in coScreenLoop; whichever finishes
 * first changes the action to coActionDestroy. A separate watcher, coCheckObjAdjust, switches the
 * solid body as the block enters or leaves the screen area.
 */
#include "game/final_boss/BsWork07Block.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cHitWork.h"

QEL_DEFINE_DTI(BsWork07::SecondForm::cGmkWork98, cGmkWork)

namespace BsWork07::SecondForm {
namespace {

// Flight times below this count as zero in coActionParabolic, which keeps the distance from being
// divided by them.
constexpr float kBlockTiny = 1.1920929e-7f;
// The parked vehicle: an effect work of definition word 10.
constexpr uint32_t kBlockVehicleWorkDef = 10;

}  // namespace

const cGmkWork98::Box& cGmkWork98::cellBox(uint32_t size) {
  static const std::array<Box, 2> kBoxes = {{{0, 0, 16, 8}, {0, 0, 32, 8}}};
  return tableAt(kBoxes, size);
}

// Each size owns two neighbouring entries, whole and then cracked: size 1 with state 1 reads entry
// 3, "2cell_Crack".
uint32_t cGmkWork98::trackHash(uint32_t size, uint32_t state) {
  static const std::array<uint32_t, 4> kTracks = {hashName("1cell"), hashName("1cell_Crack"), hashName("2cell"),
                                                  hashName("2cell_Crack")};
  return tableAt(kTracks, size * 2 + state);
}

// The first parameter is clamped to the two sizes the box and track tables hold: 5 is taken as 1
// and -3 as 0. The solid body is not made here but when coMain starts.
cGmkWork98::cGmkWork98(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cGmkWork(std::clamp(a, 0, 1), b, c, d, setTag) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  mHitFlags &= ~(cHitWork::kAutoHp | cHitWork::kHitEnable);
  const Box& box = cellBox(static_cast<uint32_t>(cellSize()));
  setTerrainHitBox(int32_t(box.x), int32_t(box.y), int32_t(box.width), int32_t(box.height), 0);
  setTerrainMode(QelAdjustControl::kFree);
  mObjSeq.loadWithHitParams(kPackage, this, kDrawLayer, false);
  mPlay.play(mObjSeq, trackHash(static_cast<uint32_t>(cellSize()), 0));
}

cGmkWork98::~cGmkWork98() { mObjSeq.end(); }

// The body is enabled before the watcher starts, which matches the watcher's initial near = true.
// Without an adjust control neither the body nor the watcher exists.
void cGmkWork98::makeSolid() {
  if (!mAdjustControl) return;
  const Box& box = cellBox(static_cast<uint32_t>(cellSize()));
  mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{box.x, box.y, box.width, box.height}, kBodyCode,
                                  mObjController.mPosition);
  mAdjustControl->setObjAdjustEnable(true);
  startCoroutine(&cGmkWork98::coCheckObjAdjust, new QelCoArgs, 0);
}

// A missing control and a missing body both count as not solid.
bool cGmkWork98::isSolid() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// A rider entry may be empty and its work may be of another class, so both are tested before the
// definition word is read.
bool cGmkWork98::isRidden() {
  if (gameHasHitWork(this)) return true;
  if (!mAdjustControl) return false;
  for (const auto& rider : mAdjustControl->mRiders) {
    const QelAdjustControl* control = rider.get();
    const cEffWork* effect = control != nullptr ? cEffWork::dtiCast(control->mWork) : nullptr;
    if (effect != nullptr && effect->mWorkDef == kBlockVehicleWorkDef) return true;
  }
  return false;
}

void cGmkWork98::breakApart() {
  static const uint32_t kParts[4] = {hashName("Hahen01"), hashName("Hahen02"), hashName("Hahen03"),
                                     hashName("Hahen04")};
  const Box& box = cellBox(static_cast<uint32_t>(cellSize()));
  // The flight velocity gives the debris its direction, so it is read while the block's tweens
  // still exist. It is scaled to length 1, (3, 4) becoming (0.6, 0.8); a block at rest keeps a
  // zero vector instead of dividing by zero.
  QelVec3 v(getTweenVelocity(QelObjController::kPosX), getTweenVelocity(QelObjController::kPosY), 0.0f);
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  v = length > 0.0f ? QelVec3(v.x / length, v.y / length, 0.0f) : QelVec3();
  cEffBrokenPiece02::cCreateInfo info;
  info.userWord = static_cast<int32_t>(getContextWord());
  info.position = mObjController.mPosition;
  info.count = 4;
  info.spriteFile = kPackage;
  info.partCount = 4;
  info.partHashes = kParts;
  // Half the box on each axis: 16 by 4 for the two-cell block.
  info.spreadX = box.width * 0.5f;
  info.spreadY = box.height * 0.5f;
  info.motionMode = cEffBrokenPiece02::kMotionBounce;
  info.directionMode = cEffBrokenPiece02::kAroundDirection;
  info.direction = v;
  info.speed = kDebrisSpeed;
  info.angleSpread = kDebrisSpread;
  info.speedVariation = kDebrisVariation;
  cEffBrokenPiece02::create(info);
  setKill(true);
}

bool cGmkWork98::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  makeSolid();
  // Any mode other than kStraight takes the arc.
  if (mMoveMode == kStraight) changeAction(&cGmkWork98::coActionStraightLine, "coActionStraightLine");
  else changeAction(&cGmkWork98::coActionParabolic, "coActionParabolic");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork98::coCheckObjAdjust(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool near = true;);
  QEL_CO_BEGIN();
  for (;;) {
    // Acts only when the state changes, so the body is not switched again on each pass.
    if (const bool now = isNearScreen(); now != L.near) {
      L.near = now;
      if (mAdjustControl) mAdjustControl->setObjAdjustEnable(now);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork98::coActionStraightLine(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork98::coSubActionCheckRidePlayer, new QelCoArgs, kActionPriority);
  flyAlong(*this, angleDirection(mAngle), kSpeed);
  QEL_CO_CALL(coScreenLoop);
  QEL_CO_END();
}

bool cGmkWork98::coActionParabolic(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork98::coSubActionCheckRidePlayer, new QelCoArgs, kActionPriority);
  {
    // The arc peaks at w * w / (2 * kGravity), which equals mHeight when 2 * kGravity is 0.105, so
    // the two constants belong together. Height 42 gives w = 2.1; a negative height counts as 0.
    const float w = std::sqrt(std::max(mHeight, 0.0f) * 0.105f);
    // Time until the block is back at its starting height; dividing mDistance by it puts that
    // point mDistance away. With no height the time is 0, vx is 0 and the block drops straight
    // down.
    const float t = 2.0f * w / kGravity;
    const float vx = t < kBlockTiny ? 0.0f : mDistance / t;
    setMoveLimitX(std::fabs(vx));
    // The floor of 10 keeps a low arc from limiting its own fall to the small launch speed: w =
    // 2.1 still gets a limit of 10.
    setMoveLimitY(std::max(w, 10.0f));
    setTweenVelocity(QelObjController::kPosX, vx, QelObjController::kForever);
    setTweenVelocityAccel(QelObjController::kPosY, w, -kGravity, QelObjController::kForever);
  }
  QEL_CO_CALL(coScreenLoop);
  QEL_CO_END();
}

bool cGmkWork98::coScreenLoop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isNearScreen()) QEL_CO_YIELD();
  changeAction(&cGmkWork98::coActionDestroy, "coActionDestroy");
  QEL_CO_END();
}

// Once ridden, the block is bound to break, as isRidden is not asked again after the first yes.
// The timer runs during the crack track and only the rest is waited for: 12 left means 12 more,
// while -3 means it breaks at once.
bool cGmkWork98::coSubActionCheckRidePlayer(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kBreakFrames;);
  QEL_CO_BEGIN();
  while (!isRidden()) QEL_CO_YIELD();
  mPlay.play(mObjSeq, trackHash(static_cast<uint32_t>(cellSize()), 1));
  while (!mPlay.playedOut(mObjSeq)) {
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  if (L.timer > 0.0f) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.timer));
  }
  changeAction(&cGmkWork98::coActionDestroy, "coActionDestroy");
  QEL_CO_END();
}

// The body is switched off and the block hidden before the debris appears, so nothing stands on an
// invisible block. breakApart also marks the block for removal.
bool cGmkWork98::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  mVisible = 0;
  breakApart();
  QEL_CO_END();
}

}  // namespace BsWork07::SecondForm
