/*
 * Moves a crawler that clings to floors, ceilings and walls, rounds their corners, launches itself
 * at the player and, for some placements, kicks in mid-flight. Everything turns on mSurface and
 * mMoveDir: the probes read the map around the body, change these two, and derive the angle and
 * sprite rotation from them. coMoveUpdate turns mMoveAngle and mMoveSpeed into velocity each
 * frame, so the actions only set those fields. coMain places the crawler before starting
 * coActionMove, and ends it once a probe has set mInKillZone.
 */
#include "game/enemies_side/cEmWorkS01.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cActorTargets.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEmWorkS01, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 16, 16};
// Both tables depend on the enum order: this one is indexed by direction (up, down, right, left),
// the next by surface (floor, ceiling, wall at +x, wall at -x).
constexpr float kTravelAngles[4] = {90.0f, 270.0f, 0.0f, 180.0f};
constexpr float kAwayAngles[4] = {90.0f, 270.0f, 180.0f, 0.0f};
constexpr float kBodyOffset = 8.0f;   // the body sits this far off its surface
constexpr float kFootReach = 9.0f;    // foot and head points
constexpr float kProbeSide = 7.0f;    // the two probe points either side
constexpr float kSnapReach = 32.0f;
constexpr float kCornerProbe = 16.0f;
constexpr float kPi = 3.1415927f;
// Below the map's bottom a falling crawler is gone.
constexpr float kBelowMap = -32.0f;
constexpr uint32_t kCeilingContact = 0x88u, kFloorContact = 0x44u;
constexpr uint32_t kWallPlusContact = 0x11u, kWallMinusContact = 0x22u;

// Unit vector from the body into the surface it clings to; its negative points to the open side.
// Unknown values count as the floor.
QelVec3 toSurface(int32_t surface) {
  switch (surface) {
    case cEmWorkS01::kCeiling: return QelVec3(0, 1, 0);
    case cEmWorkS01::kWallPlusX: return QelVec3(1, 0, 0);
    case cEmWorkS01::kWallMinusX: return QelVec3(-1, 0, 0);
    default: return QelVec3(0, -1, 0);
  }
}

QelVec3 travelVec(int32_t dir) {
  switch (dir) {
    case cEmWorkS01::kUp: return QelVec3(0, 1, 0);
    case cEmWorkS01::kDown: return QelVec3(0, -1, 0);
    case cEmWorkS01::kLeft: return QelVec3(-1, 0, 0);
    default: return QelVec3(1, 0, 0);
  }
}

bool isKind(uint32_t kind, uint32_t code) { return matchMapCodeKind(kind, code); }

// A point that holds the crawler: anything but empty and kind 18; one-way
// platforms only where they are allowed.
bool holds(uint32_t code, bool platformCounts) {
  if (code == 0 || isKind(18, code)) return false;
  return platformCounts || !isKind(kMapKindPlatform, code);
}

bool finite(const QelVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

cWork* currentPlayerWork() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

}  // namespace

cEmWorkS01::cEmWorkS01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc;
  desc.mOsbName = "Emv01_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv01_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(hashName("Wait"));
  if (isKicker()) {
    desc.mPaletteLabels[0] = hashName("Kick");
    desc.mPaletteLabels[1] = hashName("Kick_Damage");
  }
  desc.mBox[2] = 14;
  desc.mBox[3] = 14;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = 0x90000u;
  desc.useContactBody();
  desc.mHitParamLabel = "EMV01_01";
  setupResource(desc);
  setTerrainMode(1);
  setDispSortRect(this, mSeq.get(), kSortRect);
  setLinkFlipScale(true);
  setWorkDef(kWorkDef);
}

cEmWorkS01::~cEmWorkS01() = default;

// The placement parameter becomes creation int 0, the surface that setupSurface reads, and b
// becomes creation int 2, the rule for the first direction.
QelWorkBase* cEmWorkS01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS01* work = new cEmWorkS01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// A direction outside the table is treated as right, and in awayAngle an unknown surface as the
// floor, so the lookups cannot leave their arrays.
float cEmWorkS01::travelAngle(int32_t dir) { return kTravelAngles[dir >= 0 && dir < 4 ? dir : kRight]; }
float cEmWorkS01::awayAngle(int32_t surface) { return kAwayAngles[surface >= 0 && surface < 4 ? surface : kFloor]; }

uint32_t cEmWorkS01::attrAt(const QelVec3& point) { return getMapAttrAt(point, mAdjustControl.get()); }

// The head is the point away from the surface, the foot the one toward it. The body sits 8 off and
// the reach is 9, so the foot lies 1 pixel inside: above a floor at y 48 the body is at 56, the
// foot at 47 and the head at 65.
void cEmWorkS01::getOffsetPos(QelVec3& out) { out = mObjController.mPosition - toSurface(mSurface) * kFootReach; }
void cEmWorkS01::getFootPos(QelVec3& out) { out = mObjController.mPosition + toSurface(mSurface) * kFootReach; }
void cEmWorkS01::getFrontPos(QelVec3& out) { out = mObjController.mPosition + travelVec(mMoveDir) * 8.0f; }

// Meant for walls only. The same facing needs opposite turns on the two walls: facing right gives
// 90 on the +x wall and 270 on the -x wall. The facing therefore has to be set before this is
// called.
float cEmWorkS01::getWallSpriteRotation() const {
  const bool plus = mSurface == kWallPlusX;
  return (isFacingLeft() && plus) || (!isFacingLeft() && !plus) ? 270.0f : 90.0f;
}

void cEmWorkS01::applySurfaceRotation() {
  if (mSurface == kFloor) mSpriteRotation = 0.0f;
  else if (mSurface == kCeiling) mSpriteRotation = 180.0f;
  else mSpriteRotation = getWallSpriteRotation();
}

void cEmWorkS01::faceDirection(int32_t direction) { emside::faceTo(*this, direction); }

// ---- the terrain probes ----

float cEmWorkS01::snapToFloor(const QelVec3& point, bool* moved) {
  // Searches downward one pixel at a time for up to 32 pixels and returns the body height above
  // the tile it finds. With 16-pixel tiles, a hit at y 37 lies in the tile from 32 to 48 and gives
  // 48 + 8 = 56. One-way platforms count here. If nothing is found, the height comes back
  // unchanged and moved is false.
  const float th = QelAdjustControl::tileHeight();
  for (float d = 0.0f; d <= kSnapReach; d += 1.0f) {
    const QelVec3 q(point.x, point.y - d, point.z);
    if (!holds(attrAt(q), true)) continue;
    if (moved) *moved = true;
    return std::floor(q.y / th) * th + th + kBodyOffset;
  }
  if (moved) *moved = false;
  return point.y;
}

// The mirror of snapToFloor, except that one-way platforms do not count. With 16-pixel tiles a hit
// at y 50 gives the tile's lower edge, 48, less 8, so 40.
float cEmWorkS01::snapToCeiling(const QelVec3& point, bool* moved) {
  const float th = QelAdjustControl::tileHeight();
  for (float d = 0.0f; d <= kSnapReach; d += 1.0f) {
    const QelVec3 q(point.x, point.y + d, point.z);
    if (!holds(attrAt(q), false)) continue;
    if (moved) *moved = true;
    return std::ceil(std::floor(q.y / th) * th - kBodyOffset);
  }
  if (moved) *moved = false;
  return point.y;
}

// Finds the face of a wall on the left, with half the reach of the floor search. With 16-pixel
// tiles a hit at x 20 lies in the tile from 16 to 32, so the body goes to 32 + 8 = 40.
float cEmWorkS01::snapToWallLeft(const QelVec3& point, bool* moved) {
  const float tw = QelAdjustControl::tileWidth();
  for (float d = 0.0f; d <= kCornerProbe; d += 1.0f) {
    const QelVec3 q(point.x - d, point.y, point.z);
    if (!holds(attrAt(q), false)) continue;
    if (moved) *moved = true;
    return std::floor(q.x / tw) * tw + tw + kBodyOffset;
  }
  if (moved) *moved = false;
  return point.x;
}

// Uses the near edge of the tile to the right: with 16-pixel tiles a hit at x 50 gives 48 - 8 =
// 40.
float cEmWorkS01::snapToWallRight(const QelVec3& point, bool* moved) {
  const float tw = QelAdjustControl::tileWidth();
  for (float d = 0.0f; d <= kCornerProbe; d += 1.0f) {
    const QelVec3 q(point.x + d, point.y, point.z);
    if (!holds(attrAt(q), false)) continue;
    if (moved) *moved = true;
    return std::ceil(std::floor(q.x / tw) * tw - kBodyOffset);
  }
  if (moved) *moved = false;
  return point.x;
}

// Corrects only the axis that leads into mSurface and takes the other from the point, so callers
// must store the new surface first. The crawler is moved to the point even when the search finds
// nothing.
void cEmWorkS01::snapAcross(const QelVec3& point) {
  QelVec3 at = point;
  switch (mSurface) {
    case kCeiling: at.y = snapToCeiling(point); break;
    case kWallPlusX: at.x = snapToWallRight(point); break;
    case kWallMinusX: at.x = snapToWallLeft(point); break;
    default: at.y = snapToFloor(point); break;
  }
  setControllerPosition(at);
}

// ---- placement ----

void cEmWorkS01::setupSurface() {
  int32_t surface = mCreateArgs[0];
  if (surface < kFloor || surface > kWallMinusX) {
    // The mark is kept per crawler, so a bad placement is reported once for each.
    if (mBadSurfaceReported == 0)
      std::fprintf(stderr, "S01: placement surface %d is not 0 to 3; the floor is taken\n", surface);
    mBadSurfaceReported = 1;
    surface = kFloor;
  }
  mSurface = surface;
  // Rule 4 heads for the player. Otherwise floors and ceilings go left for rule 2 and right for
  // the rest, while walls go up for rule 0 and down for the rest.
  const int32_t rule = mCreateArgs[2];
  const QelVec3 at = mObjController.mPosition;
  cWork* player = currentPlayerWork();
  QelVec3 p = at;
  if (player != nullptr) getTargetPlayerPos(p, false);
  // Without a player, rule 4 falls back on the current facing for floors and ceilings; on walls
  // the target equals the crawler's own position, which sends it up.
  const int32_t playerSide = player != nullptr ? isTargetLeft(player) : mDirection;
  switch (mSurface) {
    case kFloor:
      if (rule == 2) {
        mMoveDir = kLeft;
        faceDirection(kDirLeft);
      } else if (rule == 4) {
        faceDirection(playerSide);
        mMoveDir = playerSide == kDirLeft ? kLeft : kRight;
      } else {
        mMoveDir = kRight;
        faceDirection(kDirRight);
      }
      mSpriteRotation = 0.0f;
      break;
    // On the ceiling the facing is opposite to the travel, because the half turn of the sprite
    // also swaps its left and right.
    case kCeiling:
      if (rule == 2) {
        mMoveDir = kLeft;
        faceDirection(kDirRight);
      } else if (rule == 4) {
        mMoveDir = playerSide == kDirLeft ? kLeft : kRight;
        faceDirection(playerSide == kDirLeft ? kDirRight : kDirLeft);
      } else {
        mMoveDir = kRight;
        faceDirection(kDirLeft);
      }
      mSpriteRotation = 180.0f;
      break;
    case kWallPlusX:
      if (rule == 0) {
        mMoveDir = kUp;
        faceDirection(kDirRight);
      } else if (rule == 4) {
        mMoveDir = p.y < at.y ? kDown : kUp;
        faceDirection(mMoveDir == kDown ? kDirLeft : kDirRight);
      } else {
        mMoveDir = kDown;
        faceDirection(kDirLeft);
      }
      mSpriteRotation = getWallSpriteRotation();
      break;
    default:
      if (rule == 0) {
        mMoveDir = kUp;
        faceDirection(kDirLeft);
      } else if (rule == 4) {
        const bool levelOrAbove = p.y >= at.y;
        mMoveDir = levelOrAbove ? kUp : kDown;
        faceDirection(levelOrAbove ? kDirLeft : kDirRight);
      } else {
        mMoveDir = kDown;
        faceDirection(kDirRight);
      }
      mSpriteRotation = getWallSpriteRotation();
      break;
  }
  // Comes after the switch because snapAcross searches in the direction of the surface just
  // chosen.
  snapAcross(at);
  mMoveAngle = travelAngle(mMoveDir);
}

// ---- the checks ----

int32_t cEmWorkS01::checkFooting() {
  // Probes two points under the body, 7 pixels ahead and 7 behind. One that holds is enough, so
  // the crawler goes on until its rear point has passed the edge; only then does it round the
  // corner or count as lost.
  const QelVec3 at = mObjController.mPosition;
  const QelVec3 down = toSurface(mSurface), along = travelVec(mMoveDir);
  const float extra = mSurface == kFloor ? 1.0f : 0.0f;
  QelVec3 front = at + down * (kFootReach + extra) + along * kProbeSide;
  QelVec3 rear = at + down * (kFootReach + extra) - along * kProbeSide;
  uint32_t cf = attrAt(front), cr = attrAt(rear);
  if (isKind(20, cf) || isKind(20, cr)) {
    // Reports support so that the caller starts no fall or kick; coMain sees the mark and begins
    // the death.
    mInKillZone = 1;
    return kSupported;
  }
  const bool platformCounts = mSurface == kFloor;
  // At the end of a one-way platform there is no side face to crawl down, so the crawler turns
  // back along the top. This needs a completely empty point ahead and a platform behind.
  if (mSurface == kFloor && (mMoveDir == kRight || mMoveDir == kLeft) && cf == 0 &&
      isKind(kMapKindPlatform, cr)) {
    mMoveDir = mMoveDir == kRight ? kLeft : kRight;
    faceDirection(isFacingLeft() ? kDirRight : kDirLeft);
    mSpriteRotation = 0.0f;
    mMoveAngle = travelAngle(mMoveDir);
    return kTurned;
  }
  if (holds(cf, platformCounts) || holds(cr, platformCounts)) return kSupported;
  // Both points step back 2 pixels to tell an edge just passed from ground that is gone. If the
  // surface holds there, the corner is taken; a crawler that moved 2 pixels or more past the edge
  // in one step would be treated as lost.
  front = front - along * 2.0f;
  rear = rear - along * 2.0f;
  cf = attrAt(front);
  cr = attrAt(rear);
  if (!holds(cf, platformCounts) && !holds(cr, platformCounts)) return isKicker() ? kLostKick : kLostFall;
  // Round the outer corner onto the face below the edge.
  static constexpr int32_t kNext[4][4][2] = {
      // by surface, then direction: {new surface, new direction}
      {{kFloor, kUp}, {kFloor, kDown}, {kWallMinusX, kDown}, {kWallPlusX, kDown}},
      {{kCeiling, kUp}, {kCeiling, kDown}, {kWallMinusX, kUp}, {kWallPlusX, kUp}},
      {{kFloor, kRight}, {kCeiling, kRight}, {kWallPlusX, kRight}, {kWallPlusX, kLeft}},
      {{kFloor, kLeft}, {kCeiling, kLeft}, {kWallMinusX, kRight}, {kWallMinusX, kLeft}},
  };
  // The old pair is saved because both table lookups need it after mSurface has been overwritten.
  // Pairs that do not run along the surface, such as up on the floor, map to themselves.
  const int32_t oldSurface = mSurface, oldDir = mMoveDir;
  mSurface = kNext[oldSurface][oldDir][0];
  mMoveDir = kNext[oldSurface][oldDir][1];
  // Starts the search below the edge, where the new face is. With 16-pixel tiles, a floor at y 48
  // ending at x 96 and a crawler at (103, 56) going right, the probe is (103, 39) and the crawler
  // ends at (104, 39), heading down the side.
  QelVec3 probe = at + down * kCornerProbe;
  probe = probe + travelVec(mMoveDir) * 1.0f;
  snapAcross(probe);
  applySurfaceRotation();
  mMoveAngle = travelAngle(mMoveDir);
  return kTurned;
}

// Handles inner corners, where the tile ahead becomes the new surface. It probes 9 pixels ahead, 1
// beyond the body, at two points 7 to either side. On the floor going right, a wall there turns
// the crawler up the +x wall.
bool cEmWorkS01::checkWallAhead() {
  const QelVec3 at = mObjController.mPosition;
  const QelVec3 along = travelVec(mMoveDir), across = toSurface(mSurface);
  const QelVec3 front = at + along * (8.0f + 1.0f);
  const uint32_t c1 = attrAt(front + across * kProbeSide), c2 = attrAt(front - across * kProbeSide);
  if (isKind(20, c1) || isKind(20, c2)) {
    mInKillZone = 1;
    return true;
  }
  // A one-way platform stops the crawler only when it comes down on it from above.
  const bool platformCounts = mMoveDir == kDown;
  if (!holds(c1, platformCounts) && !holds(c2, platformCounts)) return false;
  static constexpr int32_t kNext[4][4][2] = {
      {{kFloor, kUp}, {kFloor, kDown}, {kWallPlusX, kUp}, {kWallMinusX, kUp}},
      {{kCeiling, kUp}, {kCeiling, kDown}, {kWallPlusX, kDown}, {kWallMinusX, kDown}},
      {{kCeiling, kLeft}, {kFloor, kLeft}, {kWallPlusX, kRight}, {kWallPlusX, kLeft}},
      {{kCeiling, kRight}, {kFloor, kRight}, {kWallMinusX, kRight}, {kWallMinusX, kLeft}},
  };
  const int32_t oldSurface = mSurface, oldDir = mMoveDir;
  mSurface = kNext[oldSurface][oldDir][0];
  mMoveDir = kNext[oldSurface][oldDir][1];
  snapAcross(at);
  applySurfaceRotation();
  mMoveAngle = travelAngle(mMoveDir);
  return true;
}

bool cEmWorkS01::checkBodyBlowChance() {
  QelVec3 head;
  getOffsetPos(head);
  const uint32_t code = attrAt(head);
  // Something solid at the head leaves no room to launch.
  if (code != 0 && !isKind(18, code)) return false;
  if (currentPlayerWork() == nullptr) return false;  // no player: nothing to launch at
  QelVec3 p;
  getTargetPlayerPos(p, false);
  const QelVec3 at = mObjController.mPosition;
  // The player has to be within 2 pixels of the launch line and on the open side. From the floor
  // at (100, 56) that means x from 98 to 102 and a y above 48, as the player's point is taken 8
  // pixels higher.
  switch (mSurface) {
    case kFloor: return std::fabs(p.x - at.x) <= 2.0f && p.y + 8.0f > at.y;
    case kCeiling: return std::fabs(p.x - at.x) <= 2.0f && p.y + 8.0f < at.y;
    case kWallPlusX: return std::fabs(p.y + 8.0f - at.y) <= 2.0f && p.x < at.x;
    default: return std::fabs(p.y + 8.0f - at.y) <= 2.0f && p.x > at.x;
  }
}

bool cEmWorkS01::checkKickChance() {
  if (!isKicker() || currentPlayerWork() == nullptr) return false;
  const QelVec3 flown = mObjController.mPosition - mBlowStartPos;
  // Measured from mBlowStartPos, which coActionBodyBlow sets before the launch. The negated
  // comparison also turns away a length that is not a number.
  if (!(flown.length() > kKickFlight)) return false;
  QelVec3 c, p;
  getCenterPos(c);
  getTargetPlayerPos(p, false);
  return (p - c).length() >= kKickDistance;
}

// Looks one step ahead of the head, the leading end in this flight, so the landing is found before
// the body enters the tile. Any terrain contact reported for the body counts as well.
bool cEmWorkS01::checkBlowLanding() {
  QelVec3 head;
  getOffsetPos(head);
  const float rad = mMoveAngle * kPi / 180.0f;
  const QelVec3 step = QelVec3(std::cos(rad), std::sin(rad), 0.0f) * std::round(mMoveSpeed);
  const QelVec3 side = isWall() ? QelVec3(0, kProbeSide, 0) : QelVec3(kProbeSide, 0, 0);
  const uint32_t c1 = attrAt(head + step + side), c2 = attrAt(head + step - side);
  if (isKind(20, c1) || isKind(20, c2)) {
    mInKillZone = 1;
    return true;
  }
  // Only a launch from the ceiling moves downward, so only then can a one-way platform catch the
  // crawler.
  const bool platformCounts = mSurface == kCeiling;
  const bool contact = (mAdjustControl->mResult.flags & 0xffu) != 0;
  if (!holds(c1, platformCounts) && !holds(c2, platformCounts) && !contact) return false;
  // The crawler lands on the opposite surface and its travel is reversed, but its facing stays.
  // Going right on the floor it faces right; on the ceiling it then goes left, still facing right,
  // which matches the half-turned sprite.
  switch (mSurface) {
    case kFloor:
      mSurface = kCeiling;
      mMoveDir = mMoveDir == kLeft ? kRight : kLeft;
      break;
    case kCeiling:
      mSurface = kFloor;
      mMoveDir = mMoveDir == kLeft ? kRight : kLeft;
      break;
    case kWallPlusX:
      mSurface = kWallMinusX;
      mMoveDir = mMoveDir == kUp ? kDown : kUp;
      break;
    default:
      mSurface = kWallPlusX;
      mMoveDir = mMoveDir == kUp ? kDown : kUp;
      break;
  }
  snapAcross(mObjController.mPosition);
  applySurfaceRotation();
  mMoveAngle = travelAngle(mMoveDir);
  return true;
}

void cEmWorkS01::aimKick() {
  if (currentPlayerWork() != nullptr) {
    QelVec3 p;
    getTargetPlayerPos(p, false);
    const QelVec3 v = p - mObjController.mPosition;
    // A player exactly on the crawler (or no finite vector) keeps the angle.
    if (finite(v) && (v.x != 0.0f || v.y != 0.0f)) {
      // With no player, or no usable direction, the angle of the body blow stays in force and the
      // kick carries on along it.
      mMoveAngle = getDirectionDeg360(v);
      faceDirection(v.x < 0.0f ? kDirLeft : kDirRight);
    }
  }
  // The tracks show level and downward kicks, and the rotation turns them for upward ones. An
  // angle of 270 plays Kick_Down unrotated, 90 plays it turned by 180, and 45 plays Kick_RightDown
  // turned by 90.
  const float a = mMoveAngle;
  if (a > 67.5f && a < 112.5f) mSpriteRotation = 180.0f;
  else if (a > 22.5f && a < 157.5f) mSpriteRotation = 90.0f;
  else mSpriteRotation = 0.0f;
  const char* track = "Kick_RightDown";
  if ((a >= 67.5f && a <= 112.5f) || (a >= 247.5f && a <= 292.5f)) track = "Kick_Down";
  else if ((a >= 157.5f && a <= 202.5f) || a <= 22.5f || a >= 337.5f) track = "Kick_Right";
  emside::playTrack(*this, track, true);
}

bool cEmWorkS01::checkKickLanding() {
  // Ceiling and floor are tested before the walls, so a contact in a corner ends on the ceiling or
  // the floor.
  const uint32_t flags = mAdjustControl->mResult.flags;
  const QelVec3 at = mObjController.mPosition;
  QelVec3 to = at;
  if (flags & kCeilingContact) {
    to.y = snapToCeiling(at);
    mSurface = kCeiling;
    mSpriteRotation = 180.0f;
    // The direction is taken from the facing before the next line swaps it for the upside-down
    // sprite.
    mMoveDir = isFacingLeft() ? kLeft : kRight;
    faceDirection(isFacingLeft() ? kDirRight : kDirLeft);
    // Holds y so that coMoveUpdate leaves it alone while the crawler slides on along x; the
    // remaining kick angle would otherwise keep driving it into the surface. The other cases hold
    // their own axis in the same way.
    mHoldY = 1;
    mObjController.stopTween(QelObjController::kPosY);
  } else if (flags & kFloorContact) {
    to.y = snapToFloor(at);
    mSurface = kFloor;
    mSpriteRotation = 0.0f;
    mMoveDir = isFacingLeft() ? kLeft : kRight;
    mHoldY = 1;
    mObjController.stopTween(QelObjController::kPosY);
  } else if (flags & kWallPlusContact) {
    to.x = snapToWallRight(at);
    mSurface = kWallPlusX;
    // A kick that reaches this wall has an angle from 270 up to 360 or from 0 to 90: 315 was going
    // down, 45 up. The wall at -x is reached between 90 and 270, so its dividing line is 180.
    mMoveDir = mMoveAngle >= 270.0f ? kDown : kUp;
    faceDirection(mMoveDir == kDown ? kDirLeft : kDirRight);
    mSpriteRotation = isFacingLeft() ? 270.0f : 90.0f;
    mHoldX = 1;
    mObjController.stopTween(QelObjController::kPosX);
  } else if (flags & kWallMinusContact) {
    to.x = snapToWallLeft(at);
    mSurface = kWallMinusX;
    mMoveDir = mMoveAngle >= 180.0f ? kDown : kUp;
    faceDirection(mMoveDir == kDown ? kDirRight : kDirLeft);
    mSpriteRotation = getWallSpriteRotation();
    mHoldX = 1;
    mObjController.stopTween(QelObjController::kPosX);
  } else {
    return false;
  }
  setControllerPosition(to);
  return true;
}

// Releases both axes and replaces the kick's slanted angle with one along the surface; without it
// the next crawl would still steer by the kick.
void cEmWorkS01::resetMoveAngle() {
  mHoldX = mHoldY = 0;
  if (isWall()) mMoveAngle = mMoveDir == kDown ? 270.0f : 90.0f;
  else mMoveAngle = mMoveDir == kRight ? 0.0f : 180.0f;
}

void cEmWorkS01::landOnFloor() {
  QelVec3 at = mObjController.mPosition;
  at.y = snapToFloor(at);
  bool hit = false;
  // Each search reports in hit whether a wall lies within 16 pixels. If so, the body is set 8 from
  // its face, and the right side is searched from the corrected position.
  const float left = snapToWallLeft(at, &hit);
  if (hit) at.x = left;
  const float right = snapToWallRight(at, &hit);
  if (hit) at.x = right;
  mSurface = kFloor;
  mSpriteRotation = 0.0f;
  // The low random bit picks the way to go, so a landed crawler does not resume its earlier
  // direction.
  const bool goLeft = (getRandom() & 1u) != 0;
  mMoveDir = goLeft ? kLeft : kRight;
  faceDirection(goLeft ? kDirLeft : kDirRight);
  mMoveAngle = goLeft ? 180.0f : 0.0f;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.setIdentity();
  setControllerPosition(at);
  mMoveSpeed = 0.0f;
}

// ---- the hooks of the base ----

bool cEmWorkS01::canBeBlownAway() {
  // A hit can interrupt the slide after a kick while an axis is still held; left set, the hold
  // would keep that axis without velocity in the next crawl.
  mHoldX = mHoldY = 0;
  return true;
}

void cEmWorkS01::onDamageBlowStart() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.setIdentity();
}

void cEmWorkS01::onDamageBlowEnd() {
  landOnFloor();
  changeAction(&cEmWorkS01::coActionMove, "coActionMove");
}

// ---- the coroutines ----

bool cEmWorkS01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setupSurface();
  changeAction(&cEmWorkS01::coActionMove, "coActionMove");
  for (;;) {
    if (mInKillZone != 0) {
      // Both action levels are stopped before the death starts, so that neither an action nor
      // coMoveUpdate goes on steering the dying crawler.
      stopCoroutines(kActionPriority);
      stopCoroutines(kSecondActionPriority);
      startActionDieCommon();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The loop has no end of its own. Actions bring the crawler to rest by setting mMoveSpeed to 0,
// after which this writes zero velocities to the axes that are not held.
bool cEmWorkS01::coMoveUpdate(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const float rad = mMoveAngle * kPi / 180.0f;
      if (mHoldX == 0)
        setTweenVelocity(QelObjController::kPosX, mMoveSpeed * std::cos(rad), QelObjController::kForever);
      if (mHoldY == 0)
        setTweenVelocity(QelObjController::kPosY, mMoveSpeed * std::sin(rad), QelObjController::kForever);
      if (QelObjSeq* seq = mSeq.get()) {
        // Rebuilt from the identity each frame, because rotateZ on the previous matrix would add
        // up and spin the sprite.
        seq->mParams.mLocalMatrix.setIdentity();
        seq->mParams.mLocalMatrix.rotateZ(mSpriteRotation * kPi / 180.0f);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS01::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Move", true);
  mNextAction = kNone;
  mMoveSpeed = kCrawlSpeed;
  // Settles the body at its proper distance again before a crawl along the ceiling.
  if (mSurface == kCeiling) {
    QelVec3 at = mObjController.mPosition;
    at.y = snapToCeiling(at);
    setControllerPosition(at);
  }
  startCoroutine(&cEmWorkS01::coMoveUpdate, nullptr, kActionPriority);
  for (;;) {
    // The attack is tested before the footing, so a player in line wins over a corner reached in
    // the same frame.
    if (checkBodyBlowChance()) {
      mNextAction = kBodyBlow;
      break;
    }
    {
      const int32_t footing = checkFooting();
      // The wall ahead is tested only when the footing did not change; two turns in one frame
      // would apply the second to a surface just entered.
      const bool turned = footing == kSupported && checkWallAhead();
      if (footing != kSupported || turned) {
        // Drops the velocity of the old direction, so that it does not carry the crawler off its
        // new surface; coMoveUpdate then sets one for the new angle.
        mObjController.stopMoveTweens();
        if (footing == kLostKick || footing == kLostFall) {
          mNextAction = footing == kLostKick ? kKick : kFall;
          break;
        }
      }
    }
    QEL_CO_YIELD();
  }
  mMoveSpeed = 0.0f;
  if (mNextAction == kKick) changeAction(&cEmWorkS01::coActionKick, "coActionKick");
  else if (mNextAction == kFall) changeAction(&cEmWorkS01::coActionFall, "coActionFall");
  else changeAction(&cEmWorkS01::coActionBodyBlow, "coActionBodyBlow");
  QEL_CO_END();
}

bool cEmWorkS01::coActionBodyBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // checkKickChance measures the flight from here, so this has to be stored before the launch.
  mBlowStartPos = mObjController.mPosition;
  mObjController.stopMoveTweens();
  emside::playSe(*this, kBlowSound);
  emside::playTrack(*this, "Attack_Sign", true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  emside::playTrack(*this, "Attack", true);
  mMoveSpeed = kBlowSpeed;
  // Set only after the warning pause, from the surface the crawler is still on: 90 from the floor,
  // 270 from the ceiling.
  mMoveAngle = awayAngle(mSurface);
  startCoroutine(&cEmWorkS01::coMoveUpdate, nullptr, kActionPriority);
  for (;;) {
    // Tested before the landing, so a kicker that qualifies in the frame it would land kicks
    // instead.
    if (checkKickChance()) {
      mNextAction = kKick;
      break;
    }
    if (checkBlowLanding()) {
      mNextAction = kNone;
      break;
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  mMoveSpeed = 0.0f;
  if (mNextAction == kKick) {
    changeAction(&cEmWorkS01::coActionKick, "coActionKick");
    QEL_CO_RETURN();
  }
  emside::playTrack(*this, "Attack_Back", true);
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  changeAction(&cEmWorkS01::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkS01::coActionKick(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  emside::playSe(*this, kKickSound);
  emside::playTrack(*this, "Rotation", true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  // Aimed after the wind-up, so the kick goes to where the player is at its end; the angle is not
  // corrected in flight.
  aimKick();
  mMoveSpeed = kKickSpeed;
  startCoroutine(&cEmWorkS01::coMoveUpdate, nullptr, kActionPriority);
  while (!checkKickLanding()) {
    // A kick that meets no terrain on its way down is removed below the map, without a death
    // action.
    if (mObjController.mPosition.y < kBelowMap) {
      requestRemove();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  emside::playSe(*this, kKickLandSound);
  emside::playTrack(*this, "Attack_Back", true);
  QEL_CO_CALL_ARGS(coMoveEnd, new QelCoArgsMoveEnd(0.7f));
  mMoveSpeed = 0.0f;
  mObjController.stopMoveTweens();
  // Called only after the slide, since the slide still needs the kick angle and the held axis.
  resetMoveAngle();
  emside::playTrack(*this, "Wait", true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignFrames));
  changeAction(&cEmWorkS01::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkS01::coMoveEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsMoveEnd);
  if (!(A.rate > 0.0f)) QEL_CO_RETURN();
  for (;;) {
    // Loss of footing or a turned corner ends the slide at once. If the ground is gone, the next
    // coActionMove finds that out and picks the kick or the fall.
    if (checkFooting() != kSupported) {
      mMoveSpeed = 0.0f;
      QEL_CO_RETURN();
    }
    // Slows by half a unit per unit of delta time: from speed 4 the slide lasts 8 frames at a
    // delta of 1.
    mMoveSpeed -= 0.5f * getDeltaTime();
    if (mMoveSpeed <= 0.0f) {
      mMoveSpeed = 0.0f;
      QEL_CO_RETURN();
    }
    mDustTimer -= getDeltaTime();
    if (mDustTimer <= 0.0f) {
      QelVec3 foot;
      getFootPos(foot);
      cEffWork01::createBattleEffect(this, kDustKind, 0.0f, foot, 23, false);
      // Spaces the dust 3 frames apart. The timer is a member and is not reset between slides, so
      // a new slide goes on with what the last one left.
      mDustTimer = 3.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS01::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  emside::playTrack(*this, "Wait", true);
  mSpriteRotation = 0.0f;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.setIdentity();
  mObjController.tween(QelObjController::kPosY, 5, false, -100.0f, 30.0f);
  while ((mAdjustControl->mResult.flags & kFloorContact) == 0) {
    // A fall with no floor below ends once it has left the map.
    if (mObjController.mPosition.y < kBelowMap) {
      requestRemove();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  // The fall tween is stopped before landOnFloor places the crawler, otherwise it would go on
  // pulling it down from the corrected height.
  mObjController.stopMoveTweens();
  landOnFloor();
  changeAction(&cEmWorkS01::coActionMove, "coActionMove");
  QEL_CO_END();
}
