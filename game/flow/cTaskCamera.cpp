/*
 * Runs the scene camera: a coroutine calls updateFrame once per update, which turns followed works
 * or a scripted point into a goal, moves the view centre toward it and rebuilds the view matrix.
 * updateTarget stores the goal and zoom and returns the area code that picks between following and
 * a room transition. To keep other areas out of view, it searches room by room from the goal for
 * the area's edges, shifting the goal or zooming in. The goal must therefore be computed before
 * the move, and the scripted limits and shake come after it.
 */
#include "game/flow/cTaskCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/QelSaturate.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"

namespace {
// Zoom and room sizes must exceed this before the guarded steps use them as divisors.
constexpr float kEpsilon = 1.1920929e-7f;
// The far edge of the world for the view rectangle.
constexpr float kWorldEdge = 65535.0f;
// How far the view leans toward the second work, as a share of the view.
constexpr float kLeanHeight = 135.0f;
constexpr float kFollowSnap = 8.0f;
constexpr float kFollowStepMax = 16.0f;
constexpr float kRoomMoveStep = 10.0f;
// The search window: rooms -4 to 4 around the goal each way.
constexpr int32_t kWindow = 4;

// Cuts the fraction by way of an integer: 2.9 gives 2 and -0.5 gives 0, so room numbers just below
// zero also come out as 0.
float truncToward0(float v) { return static_cast<float>(qelTruncSat(v)); }

// Without a stage scroll this is area 0 and not kNoArea, so the camera still follows its goal.
uint32_t areaAt(const QelScroll* scroll, const QelVec3& p) { return scroll ? scroll->getScreenCell(p) & 15u : 0; }

cTaskCamera::Direction opposite(cTaskCamera::Direction d) {
  switch (d) {
    case cTaskCamera::kLeft: return cTaskCamera::kRight;
    case cTaskCamera::kRight: return cTaskCamera::kLeft;
    case cTaskCamera::kDown: return cTaskCamera::kUp;
    default: return cTaskCamera::kDown;
  }
}
}  // namespace

// State of one edge search. The rooms form a 9 by 9 grid indexed from -4 to 4 plus kWindow, and
// each byte holds the Direction bits in which that room was already entered.
struct cTaskCamera::Search {
  const QelScroll* scroll;
  uint32_t area;
  float w, h;
  uint8_t visited[2 * kWindow + 1][2 * kWindow + 1];
};

void shakeCamera(float amplitude, float duration) {
  cScene* scene = ::getCurrentScene();
  if (cTaskCamera* camera = scene ? scene->getCamera() : nullptr) camera->shake(amplitude, duration);
}

void shakeCameraY(float amplitude, float duration) {
  cScene* scene = ::getCurrentScene();
  if (cTaskCamera* camera = scene ? scene->getCamera() : nullptr) camera->shakeY(amplitude, duration);
}

cTaskCamera::cTaskCamera(cApplication* owner) : mOwner(owner) {}

bool cTaskCamera::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateFrame();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Each axis draws its own random sign, so the two can start in opposite directions. A new shake
// replaces a running one, because elapsed time restarts at 0.
void cTaskCamera::shake(float amplitude, float duration) {
  for (int axis = 0; axis < 2; ++axis) {
    const uint32_t r = mRand.next();
    float& amp = axis == 0 ? mShakeAmplitude.x : mShakeAmplitude.y;
    amp = (r & 1) ? -amplitude : amplitude;
    (axis == 0 ? mShakeElapsed.x : mShakeElapsed.y) = 0.0f;
    (axis == 0 ? mShakeDuration.x : mShakeDuration.y) = duration;
  }
}

void cTaskCamera::shakeY(float amplitude, float duration) {
  const uint32_t r = mRand.next();
  mShakeAmplitude.y = (r & 1) ? -amplitude : amplitude;
  mShakeElapsed.y = 0.0f;
  mShakeDuration.y = duration;
}

void cTaskCamera::updateFrame() {
  // Velocities and the zoom rate count per step of 1: a rate of 0.1 over a step of 2 multiplies
  // the zoom by 1.1 squared, 1.21.
  const float step = qelFrameStep();
  mFollowOffset = mFollowOffset + mFollowOffsetVelocity * step;
  mScriptPoint = mScriptPoint + mScriptPointVelocity * step;
  // A rate of -1 or less would make the zoom 0, negative or NaN, and every
  // size divided by it meaningless: such a zoom is not applied.
  const float zoom = mZoom * std::pow(1.0f + mZoomRate, step);
  if (zoom > 0.0f && std::isfinite(zoom)) mZoom = zoom;

  // This may raise mZoom to fit a small area. The raised value is passed in again next frame and
  // the fit never lowers it, so only a rate below 0 or an outside write brings it back down.
  const uint32_t a = updateTarget(mZoom);
  // A gap without an area leaves mLastArea alone, so coming back to the same area starts no
  // transition. A real change also switches off all four scripted limits, which then have to be
  // set again.
  if (a != mLastArea && a != kNoArea) {
    mRoomMove = true;
    mLastArea = static_cast<uint8_t>(a);
    mLimitLeft = mLimitBottom = mLimitRight = mLimitTop = -1.0f;
  }
  // A started transition goes on even where the goal has no area, while plain following stands
  // still there.
  if (mRoomMove) moveRoomTransition(mGoal);
  else if (a != kNoArea) moveFollow(mGoal);
  mCurArea = static_cast<uint8_t>(a);
  if (!mMovingX && !mMovingY) mRoomMove = false;

  // The shake decays linearly and flips sign every frame.
  QelVec3 s;
  const float timeStep = mParams.mLocalTimeScale * step;
  // With duration 10 and elapsed 5, the random amplitude is halved. An axis whose time is up is
  // skipped, and its amplitude keeps its last sign.
  const auto shakeAxis = [&](float& out, float& amp, float duration, float& elapsed) {
    if (!(duration > elapsed)) return;
    out = (1.0f - elapsed / duration) * (mRand.nextFloat() * amp);
    amp = -amp;
    elapsed += timeStep;
  };
  shakeAxis(s.x, mShakeAmplitude.x, mShakeDuration.x, mShakeElapsed.x);
  shakeAxis(s.y, mShakeAmplitude.y, mShakeDuration.y, mShakeElapsed.y);
  mShakeOffset = s;

  // Half the visible size keeps the view's edge, not its centre, inside a limit: at zoom 1 a left
  // limit of 500 holds x at 708 or more. Where limits lie closer together than the view, right and
  // top win because they are applied last. The shake is not clamped.
  if (mZoom > kEpsilon) {
    const float hw = kViewWidth / mZoom * 0.5f, hh = kViewHeight / mZoom * 0.5f;
    if (mLimitLeft > 0.0f && mPosition.x < mLimitLeft + hw) mPosition.x = mLimitLeft + hw;
    if (mLimitRight > 0.0f && mPosition.x > mLimitRight - hw) mPosition.x = mLimitRight - hw;
    if (mLimitBottom > 0.0f && mPosition.y < mLimitBottom + hh) mPosition.y = mLimitBottom + hh;
    if (mLimitTop > 0.0f && mPosition.y > mLimitTop - hh) mPosition.y = mLimitTop - hh;
  }
  updateViewMatrix(s);
}

// The returned rectangle is also the search's reach: rooms beyond its edges are not entered, so
// limits already in force shorten the search.
cTaskCamera::Rect cTaskCamera::viewRect(const QelVec3& goal, float hw, float hh) const {
  Rect r{std::max(0.0f, goal.x - hw), std::min(kWorldEdge, goal.x + hw), std::max(0.0f, goal.y - hh),
         std::min(kWorldEdge, goal.y + hh)};
  if (mLimitLeft > 0.0f) r.left = std::max(r.left, mLimitLeft);
  if (mLimitRight > 0.0f) r.right = std::min(r.right, mLimitRight);
  if (mLimitBottom > 0.0f) r.bottom = std::max(r.bottom, mLimitBottom);
  if (mLimitTop > 0.0f) r.top = std::min(r.top, mLimitTop);
  return r;
}

// Without a scene this returns 0 and leaves the goal and zoom as they were. Callers see that as
// area 0, not as kNoArea.
uint32_t cTaskCamera::updateTarget(float zoom) {
  QelTSharedPointer<QelObject> owner = mOwner.lock();
  auto* app = dynamic_cast<cApplication*>(owner.get());
  cScene* scene = app ? app->getCurrentScene() : nullptr;
  if (!scene) return 0;

  QelVec3 goal;
  if (mScriptMode) {
    goal = mScriptPoint;
  } else {
    // The scripted point stands in when neither work is alive. Otherwise the first live work gives
    // the base, and only a work after it can pull the view.
    QelVec3 base = mScriptPoint;
    int32_t first = -1;
    for (int32_t i = 0; i < 2; ++i) {
      cWork* w = mFollow[i].get();
      if (!w) {
        mInRange[i] = false;
      } else if (first < 0) {
        w->getPosition(base);
        mInRange[i] = true;
        first = i;
      }
    }
    goal = base + mFollowOffset;
    QelVec3 sum;
    int32_t count = 0;
    for (int32_t i = first + 1; first >= 0 && i < 2; ++i) {
      cWork* w = mFollow[i].get();
      if (!w) continue;
      QelVec3 c;
      w->getCenterPos(c);
      const QelVec3 d = c - base;
      // Once out of range a work must come within half the view to count again.
      const float k = mInRange[i] ? 1.0f : 0.5f;
      // At 300 units across, a work already counted stays counted (limit 416), but one that
      // dropped out must come within 208. The gap stops the view from flickering at the border.
      mInRange[i] = std::fabs(d.x) <= k * kViewWidth && std::fabs(d.y) <= k * kViewHeight;
      if (!mInRange[i]) continue;
      sum = sum + c;
      ++count;
    }
    // The goal moves half the clamped distance: 300 units across give 150, while at zoom 1 the
    // vertical pull ends at 67.5, half of kLeanHeight.
    if (count > 0) {
      QelVec3 d = sum * (1.0f / static_cast<float>(count)) - goal;
      d.x = std::clamp(d.x, -kViewWidth * zoom, kViewWidth * zoom);
      d.y = std::clamp(d.y, -kLeanHeight * zoom, kLeanHeight * zoom);
      goal = goal + d * 0.5f;
    }
  }
  // The box is ordered left, right, bottom, top. std::clamp needs its low bound not above its high
  // one, so an inverted pair is reduced to its lower value.
  const float* limit = scene->context().mCameraLimit;
  goal.x = std::clamp(goal.x, limit[0], std::max(limit[0], limit[1]));
  goal.y = std::clamp(goal.y, limit[2], std::max(limit[2], limit[3]));
  goal.z = 0.0f;

  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  const QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
  float w = 0.0f, h = 0.0f;
  if (scroll) {
    w = static_cast<float>(scroll->tileWidth() * scroll->layout().screenWidth);
    h = static_cast<float>(scroll->tileHeight() * scroll->layout().screenHeight);
  }
  const float hw = truncToward0(truncToward0(kViewWidth / zoom) * 0.5f);
  const float hh = truncToward0(truncToward0(kViewHeight / zoom) * 0.5f);

  uint32_t a = areaAt(scroll, goal);
  // With rooms 240 high, y 500 becomes 480 minus 1/256, just inside the room below. If that has no
  // area either, the goal is stored but the zoom passed in is not.
  if (a == kNoArea) {
    // No area here: look at the room below.
    if (h > kEpsilon) goal.y = truncToward0(goal.y / h) * h - 1.0f / 256.0f;
    a = areaAt(scroll, goal);
    if (a == kNoArea) {
      mGoal = goal;
      return a;
    }
  }

  // Order matters: the upward search starts from the goal the downward one corrected, and a top
  // edge overrides a bottom edge. If the bottom then sticks out, the area is too low for the view,
  // and its height gives a zoom. Bounds 160 high and 320 wide give 1.5 and 1.3, and the smaller is
  // used. An axis that fits leaves 0, which cancels the zoom.
  if (w > kEpsilon && h > kEpsilon) {
    Search s{scroll, a, w, h, {}};
    float zoomX = 0.0f, zoomY = 0.0f;
    // Each search starts from the view around the goal as it stands.
    Rect r = viewRect(goal, hw, hh);
    searchFrom(s, r, goal, kDown);
    if (goal.y - hh < r.bottom) goal.y = r.bottom + hh;
    r = viewRect(goal, hw, hh);
    searchFrom(s, r, goal, kUp);
    if (r.top < goal.y + hh) {
      goal.y = r.top - hh;
      Rect below = viewRect(goal, hw, hh);
      searchFrom(s, below, goal, kDown);
      if (goal.y - hh < below.bottom && r.top - below.bottom > 0.0f) zoomY = kViewHeight / (r.top - below.bottom);
    }
    r = viewRect(goal, hw, hh);
    searchFrom(s, r, goal, kLeft);
    if (goal.x - hw < r.left) goal.x = r.left + hw;
    r = viewRect(goal, hw, hh);
    searchFrom(s, r, goal, kRight);
    if (r.right < goal.x + hw) {
      goal.x = r.right - hw;
      Rect left = viewRect(goal, hw, hh);
      searchFrom(s, left, goal, kLeft);
      if (goal.x - hw < left.left && r.right - left.left > 0.0f) zoomX = kViewWidth / (r.right - left.left);
    }
    // Only an area smaller than the view both ways zooms in; the fit never
    // zooms out.
    zoom = std::max(std::min(zoomX, zoomY), zoom);
  }
  mZoom = zoom;
  mGoal = goal;
  return areaAt(scroll, goal);
}

// Filling the grid with the opposite bit blocks steps straight back. The index starts one room
// ahead while the point is still the goal, so a straight line tests the goal's room and at most
// three beyond it.
void cTaskCamera::searchFrom(Search& s, Rect& rect, const QelVec3& goal, Direction direction) {
  std::memset(s.visited, opposite(direction), sizeof(s.visited));
  const int32_t i = direction == kLeft ? -1 : (direction == kRight ? 1 : 0);
  const int32_t j = direction == kDown ? -1 : (direction == kUp ? 1 : 0);
  searchAreaEdge(s, rect, goal, direction, direction, i, j);
}

// cameFrom stays the direction the whole search started in, while direction is the latest step.
// The point moves by whole rooms, keeping its place within each.
void cTaskCamera::searchAreaEdge(Search& s, Rect& rect, const QelVec3& p, Direction direction, Direction cameFrom,
                                 int32_t i, int32_t j) {
  if (i < -kWindow || i > kWindow || j < -kWindow || j > kWindow) return;
  uint8_t& seen = s.visited[i + kWindow][j + kWindow];
  if (seen & direction) return;
  const float w = s.w, h = s.h;
  // With rooms 416 wide, a foreign room at x 900 spans 832 to 1248: reached going left it sets the
  // left bound to 1248, going right the right bound to 832.
  if (areaAt(s.scroll, p) != s.area) {
    // The area ends in this room: its near edge bounds the view.
    switch (direction) {
      case kLeft: rect.left = (truncToward0(p.x / w) + 1.0f) * w; break;
      case kRight: rect.right = truncToward0(p.x / w) * w; break;
      case kDown: rect.bottom = (truncToward0(p.y / h) + 1.0f) * h; break;
      case kUp: rect.top = truncToward0(p.y / h) * h; break;
    }
    return;
  }
  seen |= direction;
  const float L = (truncToward0((p.x - w) / w) + 1.0f) * w;
  const float R = truncToward0((p.x + w) / w) * w;
  const float B = (truncToward0((p.y - h) / h) + 1.0f) * h;
  const float T = truncToward0((p.y + h) / h) * h;
  const QelVec3 left(p.x - w, p.y, p.z), right(p.x + w, p.y, p.z);
  const QelVec3 down(p.x, p.y - h, p.z), up(p.x, p.y + h, p.z);
  // Side rooms come first, so the bounds they find narrow the view before the search moves on. A
  // neighbour is entered only if the rectangle reaches past the shared edge.
  if (cameFrom == kLeft || cameFrom == kRight) {
    if (rect.bottom < B) searchAreaEdge(s, rect, down, kDown, cameFrom, i, j - 1);
    if (rect.top > T) searchAreaEdge(s, rect, up, kUp, cameFrom, i, j + 1);
    if (cameFrom == kLeft && rect.left < L) searchAreaEdge(s, rect, left, kLeft, cameFrom, i - 1, j);
    if (cameFrom == kRight && rect.right > R) searchAreaEdge(s, rect, right, kRight, cameFrom, i + 1, j);
  } else {
    if (rect.left < L) searchAreaEdge(s, rect, left, kLeft, cameFrom, i - 1, j);
    if (rect.right > R) searchAreaEdge(s, rect, right, kRight, cameFrom, i + 1, j);
    if (cameFrom == kDown && rect.bottom < B) searchAreaEdge(s, rect, down, kDown, cameFrom, i, j - 1);
    if (cameFrom == kUp && rect.top > T) searchAreaEdge(s, rect, up, kUp, cameFrom, i, j + 1);
  }
}

// Runs one easing pass per started unit of step, so 1.5 gives two passes and 0 none. A distance of
// 100 moves 16, the cap, and 40 moves 10.
void cTaskCamera::moveFollow(const QelVec3& g) {
  const float step = qelFrameStep();
  float ex = 0.0f, ey = 0.0f;
  const auto follow = [](float goal, float& pos, bool& moving) {
    const float e = std::fabs(goal - pos);
    // From rest a short distance is taken at once; a longer one is eased.
    if (e > kFollowSnap) moving = true;
    if (e < 1.0f || !moving) {
      moving = false;
      pos = goal;
    } else {
      pos += std::clamp((goal - pos) * 0.25f, -kFollowStepMax, kFollowStepMax);
    }
    return e;
  };
  for (float counter = 0.0f; counter < step; counter += 1.0f) {
    ex = follow(g.x, mPosition.x, mMovingX);
    ey = follow(g.y, mPosition.y, mMovingY);
  }
  // The distances were measured before the last pass, so this is still true in the pass that lands
  // on the goal.
  mMoving = ex > 0.0f || ey > 0.0f;
}

void cTaskCamera::moveRoomTransition(const QelVec3& g) {
  const float step = qelFrameStep();
  if (!(step > 0.0f)) return;
  // The flags are rebuilt on each call because the goal may have moved. updateFrame ends the
  // transition once both are false.
  mMovingX = g.x != mPosition.x;
  mMovingY = g.y != mPosition.y;
  const auto move = [](float goal, float& pos, bool& moving) {
    const float d = goal - pos;
    // Landing exactly on the goal is what lets the equality tests on the position end the move.
    if (std::fabs(d) < 1.0f) {
      pos = goal;
      moving = false;
    } else {
      pos += std::clamp(d, -kRoomMoveStep, kRoomMoveStep);
    }
  };
  for (float counter = 0.0f; counter < step; counter += 1.0f) {
    const float dx = std::fabs(g.x - mPosition.x), dy = std::fabs(g.y - mPosition.y);
    // The shorter axis first; on equal distances y goes first.
    if (mMovingX && (!mMovingY || dx < dy)) move(g.x, mPosition.x, mMovingX);
    else if (mMovingY) move(g.y, mPosition.y, mMovingY);
  }
  mMoving = g.x != mPosition.x || g.y != mPosition.y;
}

void cTaskCamera::setPosition(const QelVec3& position, bool skipUpdate) {
  (mScriptMode ? mScriptPoint : mPosition) = position;
  // The snap takes the position from the goal, so outside scripted mode a position passed in lasts
  // only with skipUpdate.
  if (!skipUpdate) snapToTarget(mZoom);
}

void cTaskCamera::snapToTarget(float zoom) {
  updateTarget(zoom);
  mPosition = mGoal;
  updateViewMatrix(mShakeOffset);
}

void cTaskCamera::updateViewMatrix(const QelVec3& s) {
  QelMatrix& m = mParams.mLocalMatrix;
  // Cutting to whole units keeps the view from resting between them: shake 2.5 with x 100.25 gives
  // -97.
  m.setTranslation(QelVec3(truncToward0(s.x - mPosition.x), truncToward0(s.y - mPosition.y), 0.0f));
  m.scale(QelVec3(mZoom, mZoom, 1.0f));
  if (mRotation.x != 0.0f) m.rotateX(mRotation.x);
  if (mRotation.y != 0.0f) m.rotateY(mRotation.y);
  if (mRotation.z != 0.0f) m.rotateZ(mRotation.z);
}
