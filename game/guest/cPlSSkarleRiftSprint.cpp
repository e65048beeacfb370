// The side-view guest's RiftSprint: a dash straight ahead, diagonally up or
// down at 35 degrees or toward a hooked target, that costs a dash charge,
// bounces off walls, floors and ceilings into new diagonals (each bounce
// refunds the charge) and ends in a short glide that becomes a hover.
#include <cmath>

#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"

namespace {

constexpr float kDashSpeed = 6.0f;
constexpr float kDiagonal = 35.0f;
constexpr float kStraightTime = 34.0f, kDiagonalTime = 28.0f, kEndTime = 18.0f;
// For this long after the start, up or down can still turn a straight dash into a diagonal.
constexpr float kTurnWindow = 6.0f;
constexpr float kWallPause = 6.0f;
constexpr float kProbe = 16.0f;
constexpr float kEndGlide = 1.9f, kEndSink = -0.25f, kEndStep = 0.3f;
constexpr uint32_t kSoundBounce = 0x9acdf20fu, kSoundHookDash = 0xbf8107ceu;
constexpr int32_t kEffectRiftSprintEnd = 22;
// Terrain-contact bits of the adjust result.
constexpr uint32_t kRightWall = 0x11, kLeftWall = 0x22, kFloor = 0x44, kCeiling = 0x88;
constexpr float kDeg = 3.14159265358979f / 180.0f;

// The meaning depends on the action. For the diagonal and the end, a is the direction: 0 straight,
// 1 up, 2 down. For the wall hit, a is the contact, 4 right wall, 5 left wall, 6 ceiling, 7 floor,
// and b the direction before it.
struct QelCoArgsRift : QelTask::QelCoArgs {
  QelCoArgsRift(int32_t x, int32_t y) : a(x), b(y) {}
  int32_t a;
  int32_t b;
};
struct QelCoArgsWindow : QelTask::QelCoArgs {
  explicit QelCoArgsWindow(float w) : window(w) {}
  float window;
};

// (6, 0) turned by the degrees.
QelVec3 dashVelocity(float degrees) {
  // 35 degrees gives about (4.91, 3.44), still 6 long. For the diagonals x comes out positive, so
  // their callers mirror it with facingSign.
  const float a = degrees * kDeg;
  return QelVec3(kDashSpeed * std::cos(a), kDashSpeed * std::sin(a), 0.0f);
}

float diagonalOf(int32_t direction) { return direction == 1 ? kDiagonal : direction == 2 ? -kDiagonal : 0.0f; }

float stepToward(float v, float goal, float step) {
  // The limit stops the value at the goal instead of swinging past it: from 2.1 toward 1.9 by 0.3
  // gives 1.9, not 1.8.
  return v < goal ? std::fmin(v + step, goal) : std::fmax(v - step, goal);
}

}  // namespace

// Used for actions that read QelCoArgsRift; RIFT_CHANGE below is for those without arguments.
#define RIFT_SWITCH(action, a, b)                    \
  do {                                               \
    startRiftSprint(&cPlSSkarle::action, #action, a, b); \
    QEL_CO_RETURN();                                 \
  } while (0)
#define RIFT_CHANGE(action)                         \
  do {                                              \
    changeAction(&cPlSSkarle::action, #action);     \
    QEL_CO_RETURN();                                \
  } while (0)

void cPlSSkarle::spawnRiftSprintEnd() {
  if (cEffSkarleSimple* puff = cEffSkarleSimple::create(this, kEffectRiftSprintEnd, mObjController.mPosition))
    puff->setScale(QelVec3(facingSign(), 1.0f, 1.0f));
}

void cPlSSkarle::setDashTarget(float x, float y) {
  // Both axes are written together, so a zero for one also cancels its earlier target.
  if (cPlSideMoveControl* control = moveControl()) {
    control->mTargetSpeed.x = clampSize(x, control->mParam.mFastThreshold);
    control->mTargetSpeed.y = clampSize(y, control->mParam.mFastThreshold);
  }
}

void cPlSSkarle::startRiftSprint(bool (cPlSSkarle::*action)(QEL_CO_PARAMS), const char* name, int32_t a,
                                 int32_t b) {
  changeAction(action, name, new QelCoArgsRift(a, b));
}

void cPlSSkarle::startRiftSprintWindow(float window) {
  startCoroutine(&cPlSSkarle::coSubActionRiftSprint_Straight_Check, new QelCoArgsWindow(window), kPriAction);
}

// Sets a side rather than toggling; a caller that wants a turn passes the opposite of the present
// one.
void cPlSSkarle::turnAbout(bool faceLeft) { setDirection(faceLeft ? kDirLeft : kDirRight); }

bool cPlSSkarle::coSubActionRiftSprint_Common_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSSkarle::coActionRiftSprint_Straight(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionRiftSprint_Common_Check);
  startRiftSprintWindow(kTurnWindow);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_EmemyTouch);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  setStateCode(kStateRiftSprint);
  L.timer = kStraightTime;
  for (;;) {
    // Letting go of the key empties the timer, so the dash moves on to its end in this same pass.
    if (!key(Key::kKey30Hold)) L.timer = 0.0f;
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      spawnRiftSprintEnd();
      RIFT_SWITCH(coActionRiftSprint_End, mStateCode[1], 0);
    }
    // Up and down steer the straight dash.
    setDashTarget(facingSign() * kDashSpeed, axisY() * 0.75f);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionRiftSprint_Straight_Check(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float window = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsWindow);
  L.window = A.window;
  for (;;) {
    QEL_CO_YIELD();
    {
      const bool left = mDirection == kDirLeft;
      // Just the wall on the facing side counts, so brushing one behind the pilot has no effect.
      if ((terrainFlags() & (left ? kLeftWall : kRightWall)) != 0) {
        // A full wall kicks the pilot off it; a lower obstacle stops the
        // dash in a hover.
        if (!probeWall(kProbe, left ? 3 : 2)) RIFT_CHANGE(coActionHovering);
        playSideSound(kSoundBounce);
        spawnCasings();
        if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->addDashCharges(1);
        // Mode 1, because the dash key is the one being held: its release then cuts the rise. The
        // push points away from the wall, +1 when facing left.
        kick(kKickHeight, 1, left ? 1.0f : -1.0f);
        spawnRiftSprintEnd();
        RIFT_CHANGE(coActionNormal);
      }
    }
    // With a delta of 1 the window of 6 allows six tests of the keys. Once it is used up, or when
    // started with 0, the wall test above goes on alone.
    if (L.window > 0.0f) {
      L.window -= getDeltaTime();
      if (key(Key::kUpHold)) RIFT_SWITCH(coActionRiftSprint_Diagonal, 1, 0);
      if (key(Key::kDownHold)) RIFT_SWITCH(coActionRiftSprint_Diagonal, 2, 0);
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coActionRiftSprint_Diagonal(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelVec3 velocity;);
  QEL_CO_BEGIN_ARGS(QelCoArgsRift);
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionRiftSprint_Common_Check);
  startCheck(&cPlSSkarle::coSubActionRiftSprint_Diagonal_Check);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_EmemyTouch);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  setStateCode(kStateRiftSprint);
  // The sub-state carries the direction to coSubActionRiftSprint_Diagonal_Check, which hands it to
  // the wall hit as the previous one.
  setStateCode(static_cast<uint8_t>(A.a), 1);
  L.timer = kDiagonalTime;
  L.velocity = dashVelocity(diagonalOf(A.a));
  for (;;) {
    if (!key(Key::kKey30Hold)) L.timer = 0.0f;
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      spawnRiftSprintEnd();
      RIFT_SWITCH(coActionRiftSprint_End, A.a, 0);
    }
    setDashTarget(facingSign() * L.velocity.x, L.velocity.y);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionRiftSprint_Diagonal_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    {
      const uint32_t flags = terrainFlags();
      const int32_t previous = mStateCode[1];
      const bool left = mDirection == kDirLeft;
      // Side walls are tested before floor and ceiling, so a hit in a corner turns the pilot
      // about. A contact that probeWall doesn't confirm ends in a hover instead of a bounce.
      if (!left && (flags & kRightWall) != 0) {
        if (!probeWall(kProbe, 2)) RIFT_CHANGE(coActionHovering);
        RIFT_SWITCH(coActionRiftSprint_WallHit, 4, previous);
      }
      if (left && (flags & kLeftWall) != 0) {
        if (!probeWall(kProbe, 3)) RIFT_CHANGE(coActionHovering);
        RIFT_SWITCH(coActionRiftSprint_WallHit, 5, previous);
      }
      // The floor needs no probe, and plain ground contact counts as well.
      if ((flags & kFloor) != 0 || isGrounded()) RIFT_SWITCH(coActionRiftSprint_WallHit, 7, previous);
      if ((flags & kCeiling) != 0) {
        if (!probeWall(kProbe, 0)) RIFT_CHANGE(coActionHovering);
        RIFT_SWITCH(coActionRiftSprint_WallHit, 6, previous);
      }
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coActionRiftSprint_WallHit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f; int32_t direction = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsRift);
  startCheck(&cPlSSkarle::coSubActionCheck);
  playSideSound(kSoundBounce);
  spawnCasings();
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->addDashCharges(1);
  if (A.a < 4) {
    L.direction = 1;
  } else if (A.a == 4 || A.a == 5) {
    // A side wall keeps the vertical direction and turns the pilot about.
    L.direction = A.b;
    // An upward dash to the right that meets a wall has a = 4 and b = 1: the pilot turns left and
    // the next dash runs at about (-4.91, 3.44).
    turnAbout(mDirection != kDirLeft);
  } else {
    // A ceiling sends the next dash down and a floor sends it up; the facing stays as it was.
    L.direction = A.a == 6 ? 2 : 1;
  }
  setStateCode(kStateRiftSprint);
  setStateCode(static_cast<uint8_t>(L.direction), 1);
  setStateCode(static_cast<uint8_t>(A.a), 2);
  setDashTarget(0.0f, 0.0f);
  // The pilot hangs still for this pause. The diagonal that follows starts with a full timer, but
  // ends at once if the dash key is no longer held.
  for (L.wait = kWallPause; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  RIFT_SWITCH(coActionRiftSprint_Diagonal, L.direction, 0);
  QEL_CO_END();
}

bool cPlSSkarle::coActionRiftSprint_HookVertex(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 velocity;);
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionRiftSprint_Common_Check);
  playSideSound(kSoundHookDash);
  {
    float a = 0.0f;
    uint8_t level = 0;
    cWork* target = mLockOn ? mLockOn->getTarget(1) : nullptr;
    if (target != nullptr) {
      QelVec3 centre;
      getCenterPos(centre);
      QelVec3 d = mLockOn->getTargetPos(1) - centre;
      const float len = d.length();
      // A target on the pilot's own centre keeps the heading straight on.
      if (len > 0.0f && std::isfinite(len)) d = d * (1.0f / len);
      else d = QelVec3(facingSign(), 0.0f, 0.0f);
      // The heading may lie anywhere on the full circle, so the velocity made from it already has
      // its sign and is used below without facingSign.
      a = std::atan2(d.y, d.x) / kDeg;
      turnAbout(d.x <= 0.0f);
      // Within 50 degrees of straight up is level 1, within 50 of straight down level 2, the rest
      // 0. A heading of (0.6, 0.8) is 53.1 degrees, 36.9 from vertical, so level 1; (0.8, 0.6) is
      // 53.1 away and stays 0.
      if (d.y > 0.0f && std::fabs(90.0f - a) < 50.0f) level = 1;
      else if (d.y <= 0.0f && std::fabs(-90.0f - a) < 50.0f) level = 2;
    }
    L.velocity = dashVelocity(a);
    setStateCode(kStateRiftSprint);
    setStateCode(level, 1);
    setStateCode(1, 2);
  }
  // Must follow the state codes, since the level picks the check. A window of 0 means that up and
  // down can't turn this dash.
  if (mStateCode[1] == 0) startRiftSprintWindow(0.0f);
  else startCheck(&cPlSSkarle::coSubActionRiftSprint_Diagonal_Check);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_EmemyTouch);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  for (;;) {
    // There is no timer: the dash goes on until the key is released or a check ends it.
    if (!key(Key::kKey30Hold)) RIFT_SWITCH(coActionRiftSprint_End, mStateCode[1], 0);
    setDashTarget(L.velocity.x, L.velocity.y);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSSkarle::coActionRiftSprint_End(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelVec3 velocity;);
  QEL_CO_BEGIN_ARGS(QelCoArgsRift);
  startCheck(&cPlSSkarle::coSubActionCheck);
  startDashCheck(false);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  // The direction comes as an argument because the sub-state is overwritten with 3 just below.
  L.velocity = dashVelocity(diagonalOf(A.a));
  setStateCode(kStateRiftSprint);
  setStateCode(3, 1);
  L.timer = kEndTime;
  for (;;) {
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      mSpeedFactor = kWalkFactor;
      RIFT_CHANGE(coActionHovering);
    }
    {
      // Either side key keeps some forward glide; the goal is along the facing, so the opposite
      // key does not reverse it.
      const float goal = key(Key::kLeftHold) || key(Key::kRightHold) ? kEndGlide : 0.0f;
      // Moves by 0.3 a pass. After a straight dash with no side key and a delta of 1, 17 passes
      // bring x from 6 to 0.9 before the hover takes over.
      L.velocity.x = stepToward(L.velocity.x, goal, kEndStep);
      L.velocity.y = stepToward(L.velocity.y, kEndSink, kEndStep);
    }
    setDashTarget(facingSign() * L.velocity.x, L.velocity.y);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
