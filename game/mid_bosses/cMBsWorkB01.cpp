/*
 * Runs a boss that fights around a fixed arena centre, with nearly all of its state in mParams.
 * Service coroutines started by the constructor latch the centre, wait for the fight to begin,
 * refresh facing, sound and inside flags, and turn requested track ids into animation. Attacks are
 * coroutines too: selectAttack picks one and startAction swaps it in for the running one. Hit
 * callbacks, the stun coroutine and the death coroutine break into that cycle, and the stun hands
 * back to the stay action or to death. The wall functions work on a rectangle with cut corners
 * around the same centre.
 */
#include "game/mid_bosses/cMBsWorkB01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/mid_bosses/cMBsDemoLink.h"
#include "game/mid_bosses/cMBsWorkB01Shots.h"

QEL_DEFINE_DTI(cMBsWorkB01, cBsWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 16, 16, 32};
// One past the last index of kSegments, so it equals no result of getWallSegment and can stand for
// "no previous segment" or "no target".
constexpr int32_t kNoSegment = 8;

// (ix, iy) is an offset from the arena centre and (ox, oy) a further offset added to it for the
// outer point. Entry 1 lies at (135, 40), its outer point at (255, 20).
struct EntryPoint {
  float ix, iy, ox, oy;
};
constexpr EntryPoint kEntries[5] = {
    {0, 60, 0, 120}, {135, 40, 120, -20}, {90, -60, 25, -105}, {-90, -60, -25, -105}, {-135, 40, -120, -20}};

// The wall track's segments, in the order of travel with direction +1,
// each as (from, to) relative to the arena centre.
struct Segment {
  // The first pair is where travel with direction +1 enters the segment, the second where it
  // leaves; with direction -1 the roles swap.
  float fx, fy, tx, ty;
  float nx, ny;
};
constexpr float kW = cMBsWorkB01::kHalfW, kH = cMBsWorkB01::kHalfH, kC = cMBsWorkB01::kCorner;
// The index is the number getWallSegment returns, edges before corners, so it is not the order of
// travel. With direction +1 a lap runs 0, 5, 1, 6, 2, 7, 3, 4, each segment ending where the next
// begins. The last pair of each row points into the arena; at the corners it is not of unit
// length.
constexpr Segment kSegments[8] = {
    {-(kW - kC), kH, kW - kC, kH, 0, -1},            // 0: +y edge
    {kW, kH - kC, kW, -(kH - kC), -1, 0},            // 1: +x edge
    {kW - kC, -kH, -(kW - kC), -kH, 0, 1},           // 2: -y edge
    {-kW, -(kH - kC), -kW, kH - kC, 1, 0},           // 3: -x edge
    {-kW, kH - kC, -(kW - kC), kH, 1, -1},           // 4: -x+y corner
    {kW - kC, kH, kW, kH - kC, -1, -1},              // 5: +x+y corner
    {kW, -(kH - kC), kW - kC, -kH, -1, 1},           // 6: +x-y corner
    {-(kW - kC), -kH, -kW, -(kH - kC), 1, 1}};       // 7: -x-y corner

float planar(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// The rectangle tables of the boss, its bombs and its sickles.
const HitAttackData cMBsWorkB01Tables::kAttacks[5] = {{0, 0, 1.0f, 0, 0, 0},
                                                      {0, 0, 1.0f, 1, 0, 0},
                                                      {0, 0, 2.0f, 1, 0, 0},
                                                      {0, 0, 1.0f, 0, 0, 0},
                                                      {0, 0, 2.0f, 0, 0, 0}};
const uint32_t cMBsWorkB01Tables::kKinds[5] = {0, 0, cHitParams::kSensor, cHitParams::kSensor, cHitParams::kSensor};

void cMBsWorkB01Tables::setCanBeHit(cHitWork& work, bool on) {
  // While it is off, the invincibility timer no longer drives the byte.
  work.mHitParams->mDefendable = on ? 1 : 0;
  if (on)
    work.mHitFlags |= cHitWork::kInvincibleDefendable;
  else
    work.mHitFlags &= ~cHitWork::kInvincibleDefendable;
}

// A zero vector has no direction and would divide by zero, so the caller says what to get instead.
QelVec3 cMBsWorkB01Tables::normalOr(const QelVec3& v, const QelVec3& fallback) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? v * (1.0f / l) : fallback;
}

// ---- parameters ----

cMBsWorkB01::cLocalParams::cLocalParams(cMBsWorkB01* owner) : mOwner(owner), mFlags{0xe8, 0x01} {
  mSeqCtrl.setup(kPackage, owner, 18, true, kSetWait);
  mSeqCtrl.update(180.0f);
  if (QelObjSeq* s = mSeqCtrl.seq()) s->clonePalette();
}

// Draws without repeats: each set bit of mEntryLottery is an entry not yet used in this round.
// mEntryIndex is only read here, so the caller has to store the result for the next refill to take
// it into account.
int32_t cMBsWorkB01::cLocalParams::drawEntryPoint() {
  // An empty round is refilled with all entries but the current one, so a new round can't open
  // with the place just used. With mEntryIndex 2 the mask becomes 0x1b, leaving entries 0, 1, 3
  // and 4.
  if ((mEntryLottery & 0x1fu) == 0) mEntryLottery = 0x1fu & ~(1u << (static_cast<uint32_t>(mEntryIndex) % 5u));
  uint32_t count = 0;
  for (uint32_t b = 0; b < 5; ++b) count += (mEntryLottery >> b) & 1u;
  if (count == 0) return mEntryIndex;
  // pick counts down over the set bits only. Mask 0x1b has four; a pick of 2 passes bits 0 and 1,
  // skips the clear bit 2 and returns 3.
  uint32_t pick = ::getRandom() % count;
  for (uint32_t b = 0; b < 5; ++b) {
    if (((mEntryLottery >> b) & 1u) == 0) continue;
    if (pick-- == 0) {
      mEntryLottery &= ~(1u << b);
      return static_cast<int32_t>(b);
    }
  }
  return mEntryIndex;
}

// ---- construction ----

cMBsWorkB01::cMBsWorkB01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Must come before the rest of the setup: the body sequence, the damage rate and the flags are
  // all reached through mParams.
  mParams = std::make_unique<cLocalParams>(this);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Down_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsb01_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = cMBsWorkB01Tables::kAttacks;
  desc.mRectAttrCount = 5;
  desc.mRectKinds = cMBsWorkB01Tables::kKinds;
  desc.mRectKindCount = 5;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, 12.0f, 0.0f);
  desc.mHitRectFromAnim = 1;
  setupResource(desc);
  QelObjSeq* body = mParams->mSeqCtrl.seq();
  setDispSortRect(this, body, kSortRect);
  // The controller's sequence is the body; the enemy's own one stays hidden
  // and its palette sequence shares the body's palette.
  if (QelObjSeq* own = mSeq.get()) own->mParams.mVisible = 0;
  if (QelObjSeq* sub = mSubSeq.get(); sub != nullptr && body != nullptr) sub->setPaletteResource(body->textureSet());
  mStatusFlags |= kStatusBlinkWhileEmpty;
  createShadow(0);
  setShadowOffset(QelVec3());
  if (cGameManager* game = getGameManager(); game != nullptr && game->isGameFlag(kHardFlag))
    mParams->mDamageRate = 2.0f;
  // The first three services loop for good; the last ends once its name is registered. No action
  // is started here: preProc does that when the fight begins.
  startCoroutine(&cMBsWorkB01::mbs01_b01_co_preProc, nullptr, kPrePriority);
  startCoroutine(&cMBsWorkB01::mbs01_b01_co_updateSeq, nullptr, kSeqPriority);
  startCoroutine(&cMBsWorkB01::mbs01_b01_co_postProc, nullptr, kPostPriority);
  startCoroutine(&cMBsWorkB01::mbs01_set_recv_demomsg_enable, nullptr, kDemoPriority);
}

cMBsWorkB01::~cMBsWorkB01() {
  if (mParams) mParams->mSoundCtrl.stop(0.0f);
}

QelWorkBase* cMBsWorkB01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkB01* work = new cMBsWorkB01(param, a, b, c, static_cast<int32_t>(setName));
  // This position becomes the arena centre, since preProc copies it to mHomePos before moving the
  // boss to its first entry point.
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- flags and small helpers ----

bool cMBsWorkB01::flag(int32_t f) const {
  // Flag f is bit f % 8 of byte f / 8, so flag 10 is bit 2 of byte 1. at() throws for a flag
  // beyond the array.
  return (mParams->mFlags.at(static_cast<size_t>(f / 8)) & (1u << (f % 8))) != 0;
}

void cMBsWorkB01::setFlag(int32_t f, bool on) {
  uint8_t& b = mParams->mFlags.at(static_cast<size_t>(f / 8));
  b = static_cast<uint8_t>(on ? (b | (1u << (f % 8))) : (b & ~(1u << (f % 8))));
}

void cMBsWorkB01::requestTrack(int32_t id) { mParams->mSeqCtrl.request(id); }

void cMBsWorkB01::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

QelVec3 cMBsWorkB01::centre() {
  QelVec3 c;
  getCenterPos(c);
  return c;
}

void cMBsWorkB01::setSeqVisible(bool visible) { mParams->mSeqCtrl.setVisible(visible); }

void cMBsWorkB01::placeAt(const QelVec3& p) { setControllerPosition(p); }

void cMBsWorkB01::driveAt(const QelVec3& velocity) {
  // The old tweens go first so that no earlier motion is left on the channels. The new velocity
  // has no end of its own; stopDrive or skid has to finish it.
  mObjController.stopMoveTweens();
  setTweenVelocity(QelObjController::kPosX, velocity.x, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, velocity.y, QelObjController::kForever);
}

void cMBsWorkB01::stopDrive() { mObjController.stopMoveTweens(); }

// Brakes to a standstill: the acceleration -v / frames uses up the speed exactly when the time
// runs out. A speed of 6 over 30 frames changes by -0.2 a frame. Channels without a tween are left
// alone, and frames must not be zero.
void cMBsWorkB01::skid(float frames) {
  for (int32_t ch : {QelObjController::kPosX, QelObjController::kPosY}) {
    if (!hasTweenChannel(ch)) continue;
    const float v = getTweenVelocity(ch);
    setTweenVelocityAccel(ch, v, -v / frames, frames);
  }
}

bool cMBsWorkB01::isDriving() const {
  return hasTweenChannel(QelObjController::kPosX) || hasTweenChannel(QelObjController::kPosY);
}

void cMBsWorkB01::easeBy(const QelVec3& distance, float frames) {
  mObjController.tween(QelObjController::kPosX, 2, false, distance.x, frames);
  mObjController.tween(QelObjController::kPosY, 2, false, distance.y, frames);
}

cObjSeq& cMBsWorkB01::getDirObjSeq() { return mParams->mSeqCtrl.mObjSeq; }

bool cMBsWorkB01::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Without a scene context the distance counts as 0, as if the boss were on screen.
  const float distance = scenes ? scenes->getOffScreenDistance(centre()) : 0.0f;
  return distance <= getScreenMargin();
}

bool cMBsWorkB01::acceptsAreaEffect() { return !isHpEmpty() && mVisible != 0; }

// ---- geometry ----

QelVec3 cMBsWorkB01::getEntryPoint(int32_t index, bool outer) const {
  // The double modulo keeps negative indices in range: -1 becomes 4, and 5 becomes 0.
  const EntryPoint& e = kEntries[((index % 5) + 5) % 5];
  QelVec3 p = mParams->mHomePos + QelVec3(e.ix, e.iy, 0.0f);
  if (outer) p = p + QelVec3(e.ox, e.oy, 0.0f);
  p.z = 0.0f;
  return p;
}

// Tests the plain rectangle, without the cut corners. A positive margin widens it and a negative
// one shrinks it; a point exactly on the border counts as outside.
bool cMBsWorkB01::isInsideArena(float margin, const QelVec3& p) const {
  const QelVec3& c = mParams->mHomePos;
  return c.x - (kHalfW + margin) < p.x && p.x < c.x + (kHalfW + margin) && c.y - (kHalfH + margin) < p.y &&
         p.y < c.y + (kHalfH + margin);
}

// Pulls a point outside the cut-corner rectangle back onto its border. A point already inside is
// not moved, so this alone does not put a point on the wall.
void cMBsWorkB01::clampToWallPath(QelVec3& p) const {
  const QelVec3& c = mParams->mHomePos;
  p.x = std::clamp(p.x, c.x - kHalfW, c.x + kHalfW);
  p.y = std::clamp(p.y, c.y - kHalfH, c.y + kHalfH);
  // e is how far p.x reaches into the corner zone on either side, negative between the zones. Each
  // unit of it takes one unit off the height allowed, which makes the 45 degree cut: at e = 10 the
  // limit is kHalfH - 10.
  const float e = std::max(c.x - (kHalfW - kCorner) - p.x, p.x - (c.x + (kHalfW - kCorner)));
  if (e > 0.0f) {
    if (p.y > c.y)
      p.y = std::min(p.y, c.y + kHalfH - e);
    else
      p.y = std::max(p.y, c.y - kHalfH + e);
  }
}

// Expects a point on the wall path; one well inside the arena falls through to segment 0. Corners
// are tested last and win over the edge found first.
int32_t cMBsWorkB01::getWallSegment(const QelVec3& p, int32_t previous) const {
  const QelVec3& c = mParams->mHomePos;
  int32_t seg = 0;
  if (p.y >= c.y + kHalfH)
    seg = 0;
  else if (p.y <= c.y - kHalfH)
    seg = 2;
  else if (p.x >= c.x + kHalfW)
    seg = 1;
  else if (p.x <= c.x - kHalfW)
    seg = 3;
  const float xl = c.x - (kHalfW - kCorner), xr = c.x + (kHalfW - kCorner);
  const float yt = c.y + (kHalfH - kCorner), yb = c.y - (kHalfH - kCorner);
  auto le = [](float a, float b, bool strict) { return strict ? a < b : a <= b; };
  for (int32_t corner = 4; corner < 8; ++corner) {
    // A segment end belongs to both a corner and an edge. It normally counts as the corner, but
    // not if that corner was the previous segment, when the strict test leaves it to the edge.
    // Without this, moveAlongWall would find the corner it has just finished again and stay there.
    const bool s = corner == previous;
    bool in = false;
    switch (corner) {
      case 4: in = le(p.x, xl, s) && le(yt, p.y, s); break;
      case 5: in = le(xr, p.x, s) && le(yt, p.y, s); break;
      case 6: in = le(xr, p.x, s) && le(p.y, yb, s); break;
      default: in = le(p.x, xl, s) && le(p.y, yb, s); break;
    }
    if (in) seg = corner;
  }
  return seg;
}

float cMBsWorkB01::getWallDirection(const QelVec3& from, const QelVec3& to) const {
  const QelVec3& c = mParams->mHomePos;
  // The turn from one point to the other as seen from the centre, taken the short way. From 350 to
  // 20 degrees d is 30, giving +1; from 20 to 350 it is 330, giving -1. Exactly 180 gives +1.
  const float d = wrap360(vectorToAngle(to - c) - vectorToAngle(from - c));
  return d > 180.0f ? -1.0f : 1.0f;
}

// Moves p along the wall in place and returns true only when it arrives at the target. direction
// should be +1 or -1: its sign chooses the segment end, and its value also scales the last partial
// step.
bool cMBsWorkB01::moveAlongWall(QelVec3& p, float distance, float direction, const QelVec3* target) const {
  const QelVec3& c = mParams->mHomePos;
  const int32_t targetSeg = target != nullptr ? getWallSegment(*target, kNoSegment) : kNoSegment;
  if (distance > 0.0f) {
    float remaining = distance;
    int32_t previous = kNoSegment;
    // A lap has nine segment ends at most; the bound only guards rounding.
    for (int32_t guard = 0; guard < 32 && remaining > 0.0f; ++guard) {
      clampToWallPath(p);
      const int32_t seg = getWallSegment(p, previous);
      previous = seg;
      // Tested before the walk so that p stops on the target instead of running past it; the
      // distance left over is dropped.
      if (seg == targetSeg && planar(*target - p) <= remaining) {
        p = *target;
        clampToWallPath(p);
        return true;
      }
      const Segment& s = kSegments[seg];
      const QelVec3 from = c + QelVec3(s.fx, s.fy, 0.0f), to = c + QelVec3(s.tx, s.ty, 0.0f);
      const QelVec3 end = direction > 0.0f ? to : from;
      const float d = planar(end - p);
      // A step may span several segments. With 50 remaining and the end 30 away, p jumps to the
      // end and the loop goes on with 20 on the next segment.
      if (d > remaining) {
        const QelVec3 u = cMBsWorkB01Tables::normalOr(to - from, QelVec3(0.0f, 1.0f, 0.0f));
        p = p + u * (direction * remaining);
        break;
      }
      // Only x and y are copied, so p keeps its own z instead of taking that of the centre.
      p.x = end.x;
      p.y = end.y;
      remaining -= d;
    }
  }
  clampToWallPath(p);
  return false;
}

void cMBsWorkB01::pickWallTarget() {
  const QelVec3& c = mParams->mHomePos;
  const QelVec3& p = mObjController.mPosition;
  // 165 and 195 degrees lie 15 to either side of 180, so the two targets mirror each other. Level
  // with the centre or under it, the boss's side decides; above it, chance does.
  float a = 165.0f;
  if (p.y <= c.y)
    a = c.x >= p.x ? 165.0f : 195.0f;
  else
    a = (::getRandom() & 1u) != 0 ? 195.0f : 165.0f;
  // The point is first thrown 250 units out from the centre, then brought back to the wall path by
  // the clamp.
  QelVec3 t = c + angleToVector(a) * 250.0f;
  clampToWallPath(t);
  mParams->mTargetPos = t;
}

// Each rush level adds 50 to the base of 210: level 1 gives 260 and level 3 gives 360.
float cMBsWorkB01::getRushDistance() const {
  const int32_t level = mParams->mRushLevel;
  if (level <= 0) return 210.0f;
  return std::max(1.0f, 210.0f + 150.0f * static_cast<float>(level) / 3.0f);
}

// ---- queries ----

bool cMBsWorkB01::isTargetAttacking() {
  cWork* target = findNearestTarget();
  if (target == nullptr) {
    cGameManager* game = getGameManager();
    target = game != nullptr ? game->getPlayer() : nullptr;
  }
  cPlWork* player = cPlWork::dtiCast(target);
  // Anything but a cPlWork counts as not attacking, as does a player without an action notice.
  // Either of the two low notice bits is enough.
  return player != nullptr && player->mActionNotice && (player->mActionNotice->mNoticeFlags & 0x3u) != 0;
}

bool cMBsWorkB01::isHitBoxInSolid() {
  const QelAdjustControl* control = mAdjustControl.get();
  if (control == nullptr) return false;
  const QelAdjustHitBox& box = control->mHitBox;
  const QelVec3& p = mObjController.mPosition;
  const float bx = static_cast<float>(box.mOffsetX), by = static_cast<float>(box.mOffsetY);
  // Halved as floats, so an odd width keeps its half unit: 15 reaches 7.5 to each side.
  const float w = static_cast<float>(box.mWidth) / 2.0f, h = static_cast<float>(box.mHeight) / 2.0f;
  const QelVec3 corners[4] = {{p.x + bx - w, p.y + by + h, 0.0f},
                              {p.x + bx + w, p.y + by + h, 0.0f},
                              {p.x + bx + w, p.y + by - h, 0.0f},
                              {p.x + bx - w, p.y + by - h, 0.0f}};
  // Only the low byte of the tile code is looked at, and one corner with a nonzero value settles
  // the answer.
  for (const QelVec3& corner : corners)
    if ((getMapTileCodeAt(corner) & 0xffu) != 0) return true;
  // All four corners free: a wall the terrain adjustment stopped the boss
  // at this frame.
  constexpr uint32_t kWalls = QelAdjustControlResult::kWallPlusX | QelAdjustControlResult::kWallMinusX |
                              QelAdjustControlResult::kCeiling | QelAdjustControlResult::kFloorLift;
  return (control->mResult.flags & kWalls) != 0;
}

QelVec3 cMBsWorkB01::getPlayerPos() {
  // Starts from the boss's own position, which is the result if the call below writes nothing.
  QelVec3 p = mObjController.mPosition;
  getTargetPlayerPos(p, true);
  return p;
}

// Throws eight leaves into a 140 degree fan centred on the direction; a zero direction falls back
// to +y.
void cMBsWorkB01::spawnLeafBurst(const QelVec3& position, const QelVec3& direction) {
  float r = ::randFloat();
  const float base = vectorToAngle(cMBsWorkB01Tables::normalOr(direction, QelVec3(0.0f, 1.0f, 0.0f))) - 70.0f;
  for (int32_t i = 0; i < 8; ++i) {
    const float a = wrap360(base + 140.0f * r);
    const QelVec3 v = angleToVector(a) * (0.8f + 0.4f * ::randFloat());
    cEffWorkMBsB01Leaf::create(position, v, 0);
    // r is the place within the fan, from 0 to 1. Steps of 0.25 to 0.75 with wrapping keep two
    // leaves in a row at least a quarter of the fan, 35 degrees, apart.
    r += 0.25f + 0.5f * ::randFloat();
    if (r >= 1.0f) r -= 1.0f;
  }
  playOneShot(kLeafSound);
}

// Has to be called again for every pass of preProc, which stops the sound when no call came since
// its last one. Repeated calls do not restart a sound that is playing.
void cMBsWorkB01::keepBlastSound() {
  setFlag(kBlastSoundKeep);
  cWorkSoundControl& s = mParams->mSoundCtrl;
  if (s.isPlaying()) return;
  s.setup(this, kBlastSound, kSoundGroup);
  s.play();
}

// ---- actions ----

bool cMBsWorkB01::startAction(int32_t type) {
  // Runs parallel to kActions, and both are indexed by the action type, so a new action needs its
  // entry at the same place in each.
  static const char* const kNames[5] = {"mbs01_b01_co_act_stay", "mbs01_b01_co_act_atk_sickle",
                                        "mbs01_b01_co_act_appeal_spear", "mbs01_b01_co_act_atk_rush",
                                        "mbs01_b01_co_act_atk_counter"};
  static const Coroutine kActions[5] = {static_cast<Coroutine>(&cMBsWorkB01::mbs01_b01_co_act_stay),
                                        static_cast<Coroutine>(&cMBsWorkB01::mbs01_b01_co_act_atk_sickle),
                                        static_cast<Coroutine>(&cMBsWorkB01::mbs01_b01_co_act_appeal_spear),
                                        static_cast<Coroutine>(&cMBsWorkB01::mbs01_b01_co_act_atk_rush),
                                        static_cast<Coroutine>(&cMBsWorkB01::mbs01_b01_co_act_atk_counter)};
  // A false result here matters to coStop, which takes it as the sign to start the death
  // coroutine.
  if (flag(kDefeated) || isHpEmpty()) return false;
  if (type < kActStay || type > kActCounter) return false;
  // An action already running is not restarted, except for stay, which callers use to begin
  // afresh.
  if (type == mParams->mAction && type != kActStay) return false;
  // Both action priorities are cleared, so nothing started beside the old action outlives it.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(kNames[type]);
  startCoroutine(kActions[type], nullptr, kActionPriority, true);
  mParams->mAction = type;
  return true;
}

bool cMBsWorkB01::selectAttack() {
  cLocalParams& p = params();
  // Within a series the choice is rush or sickle. When the count has run out, a new one of 2 or 3
  // is drawn and the series opens with the spear, or with the sickle if the spear phase is already
  // 1. The count is not lowered here.
  if (p.mSeriesCount > 0) return startAction(p.mSpearPhase == 1 ? kActRush : kActSickle);
  p.mSeriesCount = 2 + static_cast<int32_t>(::getRandom() & 1u);
  return startAction(p.mSpearPhase == 1 ? kActSickle : kActSpear);
}

// ---- services ----

bool cMBsWorkB01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Idles on purpose: the behaviour is in the coroutines the constructor starts.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_b01_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Must precede placeAt, because entry points are relative to mHomePos. Entry 0 then puts the
  // boss 60 units toward +y from the centre.
  mParams->mHomePos = mObjController.mPosition;
  placeAt(getEntryPoint(0, false));
  requestTrack(kSetWait);
  for (;;) {
    if (isBossBattleStarted() || flag(kFightStarted)) {
      // Read again because the flag may have been set since the constructor looked at it.
      if (cGameManager* game = getGameManager(); game != nullptr && game->isGameFlag(kHardFlag))
        mParams->mDamageRate = 2.0f;
      setFlag(kFightStarted);
      startAction(kActStay);
      break;
    }
    QEL_CO_YIELD();
  }
  for (;;) {
    mParams->mFrameStep = getDeltaTime();
    // Turns the angle round to count from the other axis in the opposite sense: 30 becomes 60, and
    // 120 becomes -30, wrapped to 330.
    if (flag(kFacePlayer)) mParams->mFacing = wrap360(90.0f - getAngleToTarget(centre()));
    // The test comes before the clearing, so a keepBlastSound call since the last pass holds the
    // sound for one more pass.
    if (!flag(kBlastSoundKeep)) mParams->mSoundCtrl.stop(0.0f);
    clearFlag(kBlastSoundKeep);
    // The old value is saved before it is overwritten; comparing the two flags shows the pass on
    // which the boss crosses the border.
    setFlag(kWasInsideRect, flag(kInsideRect));
    setFlag(kInsideRect, isInsideArena(0.0f, mObjController.mPosition));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_b01_co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cMbsB01SeqCtrl& s = mParams->mSeqCtrl;
      // A finished throw or landing falls back to waiting only if nothing else was requested, so a
      // newer request is not overwritten.
      if (!s.isPending()) {
        if (s.mCurrentId == kSetThrowEnd && !s.isBusy()) requestTrack(kSetWait);
        if (s.mCurrentId == kSetLanding && !s.isBusy()) {
          // Cleared before the request, or the spear mapping below would turn this wait into
          // kTrackSpear.
          clearFlag(kSpearMode);
          requestTrack(kSetWait);
        }
      }
      // Lets the actions ask for plain wait and move while the spear is out; the ids are exchanged
      // just before update takes them.
      if (flag(kSpearMode)) {
        if (s.mRequestId == kSetWait) s.mRequestId = kTrackSpear;
        else if (s.mRequestId == kSetMove) s.mRequestId = kSetMoveBamboo;
      }
      s.update(mParams->mFacing);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_b01_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkB01::mbs01_set_recv_demomsg_enable(QEL_CO_PARAMS) {
  // Tries again on each resume until the registration succeeds, then ends.
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- hits ----

void cMBsWorkB01::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  // The base class goes first so that the fixed damage for the boss's own bombs and sickles
  // replaces whatever it worked out.
  cBsWork::filterTakenDamage(contact, result);
  const cHitWork* shot = getContactOpponentWork(contact);
  if (shot != nullptr && shot->getType() == kWorkKindEnemyShot &&
      (shot->mWorkDef == cEshWorkMBsB01Bom::kWorkDef || shot->mWorkDef == cEshWorkMBsB01Sickle::kWorkDef))
    result.mDamage = kOwnShotDamage;
}

void cMBsWorkB01::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cBsWork::modifyDealtDamage(contact, result);
  // Rectangles with attribute index 0 keep their damage; only the others are scaled by the damage
  // rate.
  if (contact.mOther.mRect == nullptr || HitRectAttr::index(contact.mOther.mRect->mAttr) == 0) return;
  result.mDamage = static_cast<int16_t>(static_cast<float>(result.mDamage) * mParams->mDamageRate);
}

bool cMBsWorkB01::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  cBsWork::onDamageDealt(contact, fresh);
  setFlag(kPlayerStruck);
  return false;
}

bool cMBsWorkB01::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  cBsWork::onDamageApplied(contact, fresh, result);
  // Each fresh hit during a rush takes one level off and sets the speed anew from the shorter
  // distance. Going from level 3 to 2 gives 310 / 60, about 5.2 along mPushDir; from 1 to 0 it is
  // 3.5.
  if (!fresh || mParams->mRushLevel <= 0) return false;
  mParams->mRushLevel = std::max(mParams->mRushLevel - 1, 0);
  driveAt(mParams->mPushDir * (std::max(1.0f, getRushDistance()) / 60.0f));
  return false;
}

void cMBsWorkB01::onSensorHit(const QelHitContact& contact, uint8_t fresh) {
  cBsWork::onSensorHit(contact, fresh);
  // The counter can break into any other action but not into itself, so further sensor contacts do
  // not restart it.
  if (!flag(kCounterOpen) || flag(kDefeated) || isHpEmpty() || mParams->mAction == kActCounter) return;
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("mbs01_b01_co_act_atk_counter");
  startCoroutine(&cMBsWorkB01::mbs01_b01_co_act_atk_counter, nullptr, kActionPriority);
  mParams->mAction = kActCounter;
  if (cWork* attacker = getContactOpponentWork(contact)) {
    QelVec3 v;
    getVecTo(attacker, v);
    mParams->mPushDir = v;
  } else {
    // With no attacker to aim by, the direction opposite to the current facing is used.
    mParams->mPushDir = angleToVector(mParams->mFacing) * -1.0f;
  }
}

// ---- interruptions and death ----

void cMBsWorkB01::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command != kMidBossCmdShow) {
    cBsWork::onEventCommand(command, a, b);
    return;
  }
  // Only the low byte decides, so 0x100 hides the boss just as 0 does.
  const uint8_t v = static_cast<uint8_t>(a & 0xff);
  setSeqVisible(v != 0);
  setShadowSeqFlag(v);
  setHitEnable(v != 0);
  setSuspended(v != 0);
}

void cMBsWorkB01::onDamageBlowStart() {
  // kActNone stops startAction from refusing the next action as a repeat of the interrupted one.
  mParams->mAction = kActNone;
  clearFlag(kFacePlayer);
}

void cMBsWorkB01::onDamageBlowEnd() { startAction(kActStay); }

bool cMBsWorkB01::coStop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr shake; float timer = 0.0f; bool sign = false; bool holding = false;);
  // Shared by the normal end and the cancelled one; holding makes sure the hold is released once.
  // If stay is refused because the boss is defeated or out of hit points, death is started in its
  // place.
  auto finish = [this](QelCoLocalImpl& l) {
    if (!l.holding) return;
    l.holding = false;
    holdForStop(false);
    if (!startAction(kActStay)) {
      stopCoroutines(kActionPriority);
      stopCoroutines(kSecondActionPriority);
      mActionHash = hashName("coActionDieCommon");
      startCoroutine(&cMBsWorkB01::coActionDieCommon, nullptr, kActionPriority);
    }
  };
  // Handles a cancelled stop, ahead of the normal body: the shake is unlinked and the hold
  // released here because the lines after the loop will not run. The locals may not exist yet,
  // hence the null test.
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr) {
      if (l->shake) l->shake->unlink();
      l->shake = nullptr;
      finish(*l);
    }
    mStopActive = 0;
  }
  QEL_CO_BEGIN();
  mParams->mAction = kActNone;
  clearFlag(kFacePlayer);
  L.shake = new cQelObjSeqMatControl;
  if (mSeqMatControl) mSeqMatControl->linkLast(L.shake.get());
  L.sign = false;
  L.timer = 0.0f;
  holdForStop(true);
  L.holding = true;
  while (!isHpEmpty() && isStunnedOrFrozen()) {
    L.timer -= getDeltaTime();
    // The timer starts at 0, so the first pass already flips the sign. With a step of 1 the shake
    // then holds each side for six passes.
    if (L.timer <= 0.0f) {
      L.timer = 6.0f;
      L.sign = !L.sign;
    }
    setStopTarget(L.shake.get(), L.sign ? 1.0f : -1.0f);
    if (mSeqMatControl) mSeqMatControl->updateMatrix(mParams->mSeqCtrl.seq());
    QEL_CO_YIELD();
  }
  mStopActive = 0;
  // Unlinked before the last updateMatrix, so that the matrix is rebuilt without the shake and the
  // body does not stay displaced.
  L.shake->unlink();
  L.shake = nullptr;
  if (mSeqMatControl) mSeqMatControl->updateMatrix(mParams->mSeqCtrl.seq());
  requestTrack(flag(kSpearMode) ? kSetRushEnd : kSetWait);
  finish(L);
  QEL_CO_END();
}

bool cMBsWorkB01::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mCounterTime = 0.0f;
  // From here on startAction and onSensorHit refuse, so no attack or counter can replace the
  // death.
  setFlag(kDefeated);
  playOneShot(kDeathSound);
  setHitEnable(false);
  notifyBossDefeated();
  // The qualified name runs cEmWork's version even where a class below it overrides stopMove.
  cEmWork::stopMove();
  requestTrack(kTrackDeath);
  // Gives updateSeq a chance to take up the death track; tested at once, isBusy could still speak
  // for the track before it.
  QEL_CO_YIELD();
  while (mParams->mSeqCtrl.isBusy()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  mWorkFlags |= kWorkFlagDead;
  // Stays parked after the dead flag is set, so the coroutine does not end by itself.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
