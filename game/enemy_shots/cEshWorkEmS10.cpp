/*
 * Flies a shot, or a launched item, along an angle and bounces it off terrain. The control's
 * update does the steering: it reads the contacts, mirrors the last move and records the sides
 * struck in mHitBits, or stops at the bounce limit. coMain installs a fresh control, follows those
 * bits each frame and, once the control is gone or inactive, plays the end track and removes the
 * shot. setup must run before coMain, which relies on its direction code and loaded sequence.
 */
#include "game/enemy_shots/cEshWorkEmS10.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cMoveControlUtil.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cEshWorkEmS10MoveControl, cBaseAngleMoveControl)
QEL_DEFINE_DTI(cEshWorkEmS10, cEshWork)

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kShellFile = "EnemyShell.osb";
constexpr const char* kFlightTrack = "Shell_S";
constexpr const char* kEndTrack = "Shell_S_End";
// The diagonals in radians by code; the angle in degrees is taken from them.
constexpr float kDirRadians[4] = {std::numbers::pi_v<float> / 4.0f, 3.0f * std::numbers::pi_v<float> / 4.0f,
                                  7.0f * std::numbers::pi_v<float> / 4.0f, 5.0f * std::numbers::pi_v<float> / 4.0f};
// The sound row of a launched item's bounces.
constexpr int32_t kItemSoundRow = 1;

}  // namespace

bool cEshWorkEmS10MoveControl::update(cWork* work) {
  if (!cBaseAngleMoveControl::update(work)) return false;
  cHitWork* hit = cHitWork::dtiCast(work);
  if (hit == nullptr) return false;
  // With a limit of 0 or less this returns before contacts are read, so the work flies on without
  // bouncing.
  if (mBounceCount >= mBounceMax) return true;
  using namespace cMoveControlUtil;
  const float r = mAngle * kDegToRad;
  const uint32_t c = contacts(hit);
  uint8_t bits = 0;
  // Only contacts on the side being flown toward count, so a wall just left is not counted twice.
  // At 45 degrees these are right and ceiling; at 225, left and floor.
  if ((c & (std::cos(r) > 0.0f ? kContactRight : kContactLeft)) != 0) bits |= kHitSide;
  if ((c & (std::sin(r) > 0.0f ? kContactCeiling : kContactFloor)) != 0) bits |= kHitFloorCeiling;
  mHitBits = bits;
  if (bits == 0) return true;
  work->mObjController.stopMoveTweens();
  ++mBounceCount;
  if (mBounceCount >= mBounceMax) {
    mSpeed = 0.0f;
    return false;
  }
  QelVec3 d = work->mObjController.mMoveDelta;
  // A last move of (2, 2) into a right wall becomes (-2, 2), so 45 degrees turns to 135.
  if ((bits & kHitSide) != 0) d.x = -d.x;
  if ((bits & kHitFloorCeiling) != 0) d.y = -d.y;
  // A work that did not move last frame has no direction to reflect: the
  // angle stays (the line to a zero vector has no angle).
  if (d.x != 0.0f || d.y != 0.0f) setAngleToward(QelVec3(), d);
  playBounceSound(*work);
  return true;
}

void cEshWorkEmS10MoveControl::playBounceSound(cWork& work) const {
  // Tested first because 255 also lies outside the table and would otherwise be reported below.
  if (mSeIndex == kNoSound) return;
  if (mSeIndex < 0 || mSeIndex >= kSoundRows) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Bouncing shot: bounce sound row %d is not in the table; no sound\n", mSeIndex);
    }
    return;
  }
  cWork::SoundSPtr sound;
  work.playSound(sound, kBounceSounds[mSeIndex], cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

cEshWorkEmS10::cEshWorkEmS10(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {}

cEshWorkEmS10::~cEshWorkEmS10() = default;

float cEshWorkEmS10::dirAngle(int32_t dirCode) {
  const float r = kDirRadians[dirCode >= 0 && dirCode < 4 ? dirCode : 0];
  return r / kDegToRad;
}

cEshWorkEmS10* cEshWorkEmS10::create(const QelVec3& pos, int32_t dirCode) {
  cEshWorkEmS10* shot = new cEshWorkEmS10();
  shot->setup(pos, dirCode);
  return shot;
}

void cEshWorkEmS10::setup(const QelVec3& pos, int32_t dirCode) {
  setPosition(pos.x, pos.y, pos.z);
  mDirCode = dirCode >= 0 && dirCode < 4 ? dirCode : 0;
  mSeq.loadWithHitParams(kShellFile, this, kLayer, true);
  // The standard side-view shell's attack record (damage 1, effect word 1).
  const cEshHitSetting& hit = cEshWork00::kSideHitSetting;
  mHitParams->mAttackData = hit.mAttackTable;
  mHitParams->mAttackDataCount = static_cast<uint32_t>(hit.mAttackCount);
  setTerrainHitBox(0, 0, 8, 8, 0);
}

cEshWorkEmS10MoveControl* cEshWorkEmS10::createMoveControl(cActWork& actor) {
  cEshWorkEmS10MoveControl* control = new cEshWorkEmS10MoveControl;
  actor.setMoveControl(control);
  return control;
}

cBaseWorkMoveControl* cEshWorkEmS10::createItemPathMove(cItmWork00& item, const ItemDropRequest& request) {
  cEshWorkEmS10MoveControl* control = createMoveControl(item);
  control->start(request.mPathSpeed, request.mPathAngle);
  // The bounce count is not reset here; it starts at 0 because the control is new. The limit is
  // narrowed to 16 bits.
  control->mBounceMax = static_cast<int16_t>(request.mPathWord);
  control->mHitBits = 0;
  control->mSeIndex = kItemSoundRow;
  return control;
}

bool cEshWorkEmS10::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cEshWorkEmS10MoveControl* control = createMoveControl(*this);
    control->start(kSpeed, dirAngle(mDirCode));
    control->mBounceMax = kBounceMax;
    control->mHitBits = 0;
    control->mSeIndex = 0;
  }
  mSeq.play(hashName(kFlightTrack));
  mObjController.mRotation.z = 0.0f;
  for (;;) {
    {
      // Fetched again each frame, since the shot's control may have been replaced. A control of
      // another type casts to null and ends the flight.
      cEshWorkEmS10MoveControl* control = cEshWorkEmS10MoveControl::dtiCast(mMoveControl.get());
      if (control == nullptr || !control->mActive) break;
      if (control->mHitBits != 0) {
        mObjController.mRotation.z = 0.0f;
        // Bit 0 of the code means left and bit 1 means down, matching kHitSide and
        // kHitFloorCeiling, so the XOR mirrors the direction. Code 2, down-right, off a floor (2)
        // gives 0, up-right. update rewrites the bits, clearing them when nothing is struck. The
        // flight itself follows the control's angle, not this code.
        mDirCode ^= control->mHitBits;
      }
    }
    QEL_CO_YIELD();
  }
  mSeq.play(hashName(kEndTrack));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}
