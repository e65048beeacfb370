/*
 * Moves a hazard back and forth along one axis between two turn points while its sprite bobs. The
 * constructor turns the creation values into a signed speed, a leg length and an axis, which the
 * movement code then shares. coMain starts coActionMove and from then on only animates the sprite.
 * coActionMove holds the current direction, asks isAtTurnPoint after each yield whether the leg is
 * over, and calls startLeg to set the velocity of the next one.
 */
#include "game/gimmicks/cGmkWork26.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork02.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cGmkWork26, cGmkWork)

namespace {

constexpr const char* kPackage = "Set26_01.osb";
constexpr float kPi = 3.14159265358979f;
// One ordinary attack of damage 1; the rectangles come from the sprite.
constexpr HitAttackData kShape[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kDefenceKinds[1] = {0};
constexpr uint32_t kBoxFlags = 0x100000;
// The shadow hangs this far below the gimmick.
constexpr float kShadowDrop = -20.0f;

// The start direction of the centred types: +1 or -1. The random draw is
// made whatever the direction says.
float startSign(int32_t direction, uint32_t random) {
  switch (direction) {
    case 2:
    case 3:
      return -1.0f;
    case 4:
      return (random & 1u) ? 1.0f : -1.0f;
    default:
      return 1.0f;
  }
}

}  // namespace

cGmkWork26::cGmkWork26(int32_t type, int32_t range, int32_t speed, int32_t direction, int32_t extra)
    : cGmkWork(type, range, speed, direction, extra) {
  setWorkDef(kWorkDef);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  setDirection(kDirRight);
  mHitParams->mAttackData = kShape;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kDefenceKinds;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(0, 0, 24, 24, static_cast<int32_t>(kBoxFlags));
  setTerrainMode(QelAdjustControl::kGround);

  mSeq.loadWithHitParams(kPackage, this, kSeqLayer, true);
  if (QelObjSeq* seq = mSeq.get()) {
    seq->playTrack(hashName("Stay"), "", true);
    seq->clonePalette();
  }

  // The draw is taken before the type is looked at, so each construction uses one random value
  // even when the direction ignores it.
  const uint32_t random = getRandom();
  float step = speed == 1 ? kFastSpeed : kSlowSpeed;
  // Only the centred types take a start sign: type 0 with speed 1 and direction 2 gives 5.0 * -1 =
  // -5.0. The one-sided types get their sign from the switch below.
  if (type == 0 || type == 3) step *= startSign(direction, random);
  // The range is read as unsigned, so a negative value becomes a very long leg rather than a
  // reversed one.
  float length = static_cast<float>(static_cast<uint32_t>(range));
  if (length == 0.0f) length = kDefaultRange;

  cEffWork02* shade = cEffWork02::attachToWork(this, kShadowIndex, nullptr, true);
  mShadow = shade;
  if (shade != nullptr) shade->setControllerPosition(QelVec3(0.0f, kShadowDrop, 0.0f));

  if (cScene* scene = ::getCurrentScene())
    if (cDispSortManager* sort = scene->getDispSortManager())
      if (QelObjSeq* seq = mSeq.get()) sort->registObjSeqYSort(this, seq, kSortKey, kSortLayer);

  // Types compare unsigned, so a negative one stands still as well.
  switch (static_cast<uint32_t>(type)) {
    // Centred types keep half the travel, since they swing to both sides of the placement: 144
    // gives 72 each way. Type 3 negates the step as well, so a start sign of +1 sets out towards
    // -x.
    case 0: mSpeed = step, mRange = length * 0.5f, mAxis = kVertical; break;
    case 1: mSpeed = -step, mRange = length, mAxis = kVertical; break;
    case 2: mSpeed = step, mRange = length, mAxis = kVertical; break;
    case 3: mSpeed = -step, mRange = length * 0.5f, mAxis = kHorizontal; break;
    case 4: mSpeed = step, mRange = length, mAxis = kHorizontal; break;
    case 5: mSpeed = -step, mRange = length, mAxis = kHorizontal; break;
    default: break;
  }
}

cGmkWork26::~cGmkWork26() { mShadow.reset(); }

QelWorkBase* cGmkWork26::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork26* work = new cGmkWork26(param, a, b, c, static_cast<int32_t>(setName));
  // The position is set only after the constructor has run, so the constructor must not depend on
  // it.
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

cEffWork02* cGmkWork26::shadow() const { return mShadow.get(); }

bool cGmkWork26::isAtTurnPoint(uint8_t reverse) {
  // Any bit in the low byte of the contact flags ends the leg, whichever way the gimmick is
  // heading and however far it has come.
  if (mAdjustControl && (mAdjustControl->mResult.flags & 0xffu) != 0) return true;
  const QelVec3& p = mObjController.mPosition;
  const QelVec3& h = mPlacedPos;
  const float r = mRange;
  const bool back = reverse != 0;
  switch (static_cast<uint32_t>(mCreateArgs[0])) {
    case 0: return back ? p.y <= h.y - r : p.y >= h.y + r;
    // One-sided types swing between the placement and one far end. With type 1, placed at y 100
    // and range 144, the outward leg ends at y -44 or below and the way back at y 100 or above.
    case 1: return back ? p.y >= h.y : p.y <= h.y - r;
    case 2: return back ? p.y <= h.y : p.y >= h.y + r;
    case 3: return back ? p.x <= h.x - r : p.x >= h.x + r;
    case 4: return back ? p.x <= h.x : p.x >= h.x + r;
    case 5: return back ? p.x >= h.x : p.x <= h.x - r;
    default: return false;
  }
}

void cGmkWork26::startLeg(uint8_t reverse) {
  const int32_t channel = mAxis == kVertical ? 1 : 0;
  // mSpeed holds the velocity of the outward leg, sign included, and reverse flips it. The tween
  // has no end of its own, so the velocity holds until the next call replaces it.
  setTweenVelocity(channel, mSpeed * (reverse ? -1.0f : 1.0f), QelObjController::kForever);
}

bool cGmkWork26::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float bob = 0.0f;);
  QEL_CO_BEGIN();
  changeAction(&cGmkWork26::coActionMove, "coActionMove", new QelCoArgscoActionMove);
  L.bob = 0.0f;
  for (;;) {
    // At a delta time of 1 a full bob takes 36 frames, with the peak of 1.2 at 90 degrees. fmod
    // keeps the sign of its input, hence the correction for a negative result.
    L.bob = std::fmod(L.bob + kBobStep * getDeltaTime(), 360.0f);
    if (L.bob < 0.0f) L.bob += 360.0f;
    // Only the sprite's local matrix moves; the position that isAtTurnPoint compares is not
    // touched by the bob.
    if (QelObjSeq* seq = mSeq.get())
      seq->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, kBobHeight * std::sin(L.bob * kPi / 180.0f), 0.0f));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork26::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t reverse = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionMove);
  L.reverse = 0;
  // For centred types the sign moves out of mSpeed into reverse. With -5.0 left in place and
  // reverse 0, the gimmick would head for the negative end while the test watched the positive
  // one. One-sided types keep a negative speed, because their reverse 0 already means the outward
  // leg.
  if ((mCreateArgs[0] == 0 || mCreateArgs[0] == 3) && mSpeed < 0.0f) {
    L.reverse = 1;
    mSpeed = -mSpeed;
  }
  startLeg(L.reverse);
  for (;;) {
    QEL_CO_YIELD();
    if (isAtTurnPoint(L.reverse)) {
      L.reverse = L.reverse ? 0 : 1;
      startLeg(L.reverse);
    }
  }
  QEL_CO_END();
}
