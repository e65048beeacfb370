/*
 * Builds a burst of sprite pieces and moves them until they leave the screen or their time is up.
 * create makes the sprites in setupPieces, copies the motion settings, draws random velocities and
 * offsets in drawStartValues and then attaches the effect to its layer. From there main calls
 * updateEffect once a frame, which advances the lifetime in stepPhase and moves each piece by the
 * effect's motion mode. Piece offsets are relative to the effect's position, so map and screen
 * tests add that position first.
 */
#include "game/actor/cEffBrokenPiece02.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/math/QelSaturate.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEffBrokenPiece02, cEffWork)

namespace {

constexpr float kHalfPi = 1.5707964f;
// Spreads smaller than this put every piece at the effect's position.
constexpr float kMinSpread = 1.1920929e-7f;  // 2^-23
constexpr uint32_t kSlopeMask = 0x0f;
constexpr uint32_t kSinkKind = 10;
// Tiles with these bits never stop a thrown piece on the ground plane.
constexpr uint32_t kThrowPassBits = 0x8900000;
// Side of a map tile in world units. The 17 in stepGroundAxis is this plus one and has to change
// with it.
constexpr int32_t kTile = 16;

enum BoxBits : uint32_t {
  kWallPlusX = 0x1,
  kWallMinusX = 0x2,
  kFloorSide = 0x4,
  kCeilingSide = 0x8,
  kCeilingOneWay = 0x10,
};
// One-way tiles have their own result because boxTestX and the lower corners in boxTestY ignore
// them, while the upper corners count them and flag them.
enum Probe : int { kProbeMiss = 0, kProbeHit = 1, kProbeOneWay = 2 };

// Returns a reference, so stepGroundAxis can change the step and the velocity in place.
float& axisOf(QelVec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Marks which of the parts the random draws have used; a full round starts
// again from none.
class cPartPicker {
 public:
  explicit cPartPicker(int32_t parts) : mUsed(static_cast<size_t>(parts), false) {}
  // Starts at a random index and walks forward to the first unused part. The refill beforehand
  // guarantees that the walk ends. There must be at least one part, since the modulo divides by
  // their number; setupPieces refuses pieces without parts for that reason.
  int32_t draw() {
    if (std::find(mUsed.begin(), mUsed.end(), false) == mUsed.end()) std::fill(mUsed.begin(), mUsed.end(), false);
    const uint32_t n = static_cast<uint32_t>(mUsed.size());
    uint32_t d = getRandom() % n;
    while (mUsed[d]) d = (d + 1) % n;
    mUsed[d] = true;
    return static_cast<int32_t>(d);
  }

 private:
  std::vector<bool> mUsed;
};

// The pieces of each random subset; the permutation carries over from one
// subset to the next.
class cSubsetDraw {
 public:
  explicit cSubsetDraw(int32_t count) : mOrder(static_cast<size_t>(std::max(count, 0))) {
    std::iota(mOrder.begin(), mOrder.end(), 0);
    const float n = static_cast<float>(mOrder.size());
    // A subset holds between a quarter and three quarters of the pieces; mHigh is exclusive. For 8
    // pieces the limits are 2 and 7, giving 2 to 6 members. For a single piece both are 1, so that
    // piece is always a member.
    mLow = static_cast<int32_t>(std::ceil(n * 0.25f));
    mHigh = static_cast<int32_t>(n * 0.75f) + 1;
  }
  // Marks the members of a fresh subset.
  const std::vector<bool>& draw() {
    const int32_t total = static_cast<int32_t>(mOrder.size());
    int32_t n = mLow;
    if (mHigh > mLow) n = static_cast<int32_t>(getRandom() % static_cast<uint32_t>(mHigh - mLow)) + mLow;
    // A partial shuffle: each step swaps a random entry from the not yet fixed rest into place j,
    // so no index can appear twice and the first n entries form the subset.
    for (int32_t j = 0; j + 1 < n; ++j) {
      const int32_t k = j + static_cast<int32_t>(getRandom() % static_cast<uint32_t>(total - j));
      std::swap(mOrder[static_cast<size_t>(j)], mOrder[static_cast<size_t>(k)]);
    }
    mMembers.assign(mOrder.size(), false);
    for (int32_t j = 0; j < n && j < total; ++j) mMembers[static_cast<size_t>(mOrder[static_cast<size_t>(j)])] = true;
    return mMembers;
  }
  // Negates the values of a fresh subset's members.
  void negateSubset(std::vector<float>& values) {
    const std::vector<bool>& members = draw();
    // The values must not outnumber the count given to the constructor, because the member flags
    // are indexed alongside them.
    for (size_t i = 0; i < values.size(); ++i)
      if (members[i]) values[i] = -values[i];
  }

 private:
  std::vector<int32_t> mOrder;
  std::vector<bool> mMembers;
  int32_t mLow = 0;
  int32_t mHigh = 0;
};

// Truncated toward zero to a whole number, then to a tile edge (toward zero
// as well).
float tileEdgeOf(float v) { return static_cast<float>(qelTruncSat(v) / kTile * kTile); }

}  // namespace

void cEffBrokenPiece02::cCreateInfo::set(int32_t word, float x, float y, float z, float dirX, float dirY, float dirZ,
                                         int32_t pieceCount, const char* file, int32_t parts,
                                         const uint32_t* hashes, float pieceSpeed, float spread, float variation) {
  userWord = word;
  position = {x, y, z};
  direction = {dirX, dirY, dirZ};
  count = pieceCount;
  spriteFile = file;
  partCount = parts;
  partHashes = hashes;
  speed = pieceSpeed;
  angleSpread = spread;
  speedVariation = variation;
  // Boxes are indexed by piece, so a reused block with a larger count could otherwise read past
  // the end of its old array.
  boxes = nullptr;
  directionMode = kAroundDirection;
}

cEffBrokenPiece02::cEffBrokenPiece02(int32_t userWord) : cEffWork(0, 0, 0, 0, userWord), mTrackName("main") {}

cEffBrokenPiece02::~cEffBrokenPiece02() { mPieces.clear(); }

// The position is set before drawStartValues, which needs it to aim pieces away from a centre, and
// setupPieces comes first because the start values are drawn per existing piece. The box and hash
// arrays are read only during this call.
cEffBrokenPiece02* cEffBrokenPiece02::create(const cCreateInfo& info) {
  cEffBrokenPiece02* effect = new cEffBrokenPiece02(info.userWord);
  effect->setPosition(info.position.x, info.position.y, info.position.z);
  if (!effect->setupPieces(info)) {
    // The effect is not attached to a layer yet, so a temporary shared pointer takes it over and
    // releases it.
    SPtr discard(effect);
    return nullptr;
  }
  effect->mAccel = info.accel;
  effect->mOffScreenMargin = info.offScreenMargin;
  effect->mMotionMode = info.motionMode;
  effect->mLifetime = info.lifetime;
  if (effect->mLifetime < 0.0f) effect->mLifetime = info.motionMode == kMotionFreeLong ? kLongLifetime : kDefaultLifetime;
  effect->mMaxBounceSpeed = info.maxBounceSpeed;
  effect->mBounceSpeedVariation = info.bounceSpeedVariation;
  effect->mRestitution = info.restitution;
  effect->mCollisionCeiling = info.collisionCeiling;
  effect->mBlockSolid = info.blockSolid;
  effect->drawStartValues(info);
  // The layer task holds the effect from here on.
  effect->attachToLayer(kSceneLayer, nullptr);
  return effect;
}

bool cEffBrokenPiece02::setupPieces(const cCreateInfo& info) {
  if (info.spriteFile == nullptr || info.partHashes == nullptr || !mPieces.empty()) return false;
  const int32_t count = std::max(info.count, 0);
  // Pieces need a part to show: without one no round of parts ever ends.
  if (count > 0 && info.partCount <= 0) return false;
  // The first K pieces go through the parts in whole rounds, list order.
  int32_t rounds = info.partCount;
  // With distinctParts, whole rounds are used only when there are more pieces than parts. For 10
  // pieces and 4 parts, m is 9 / 4 = 2 and rounds is 8: pieces 0 to 7 run through the list twice
  // and the last two are drawn at random. Otherwise rounds stays 0, so piece 0 shows part 0 and
  // the others are drawn.
  if (info.distinctParts) {
    rounds = 0;
    if (info.partCount < count) {
      const int32_t m = std::max((count - 1) / info.partCount, 1);
      rounds = info.partCount * m;
    }
  }
  // A part count of zero or less gets this far only when there are no pieces; the clamp keeps a
  // negative one from becoming a huge vector size.
  cPartPicker picker(std::max(info.partCount, 0));
  int32_t d = 0;
  mPieces.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    cPiece piece;
    QelObjSeq* seq = createObjSeq(info.spriteFile, nullptr, false);
    seq->setLayer(info.layer);
    seq->playTrack(info.partHashes[d], mTrackName.c_str(), true);
    piece.seq = seq;
    piece.scale = info.scale;
    if (info.randomFlipX) piece.scale.x = (getRandom() & 1) != 0 ? -1.0f : 1.0f;
    if (info.randomFlipY) piece.scale.y = (getRandom() & 1) != 0 ? -1.0f : 1.0f;
    if (info.boxes != nullptr) piece.box = info.boxes[i];
    mPieces.push_back(piece);
    d = i + 1 < rounds ? (d + 1) % info.partCount : picker.draw();
  }
  return true;
}

// Every value is drawn as a deviation, a random subset of the deviations is negated, and only then
// is the base direction or speed added. Negating after the addition would reverse whole directions
// and speeds. All draws share one permutation and one random source, so reordering them changes
// the resulting burst.
void cEffBrokenPiece02::drawStartValues(const cCreateInfo& info) {
  const size_t n = mPieces.size();
  cSubsetDraw subsets(static_cast<int32_t>(n));
  // With a speed of 8 and a variation of 0.5 this is 6. A random draw of 0.5 then deviates by 1,
  // so the piece starts at 7, or at 5 if its deviation was negated.
  const float minSpeed = (1.0f - std::clamp(info.speedVariation, 0.0f, 1.0f) * 0.5f) * info.speed;
  std::vector<float> angle(n), speed(n), ox(n, 0.0f), oy(n, 0.0f);
  const float spread = std::clamp(info.angleSpread, 0.0f, 1.0f) * kHalfPi;
  for (float& a : angle) a = (1.0f - 2.0f * randFloat()) * spread;
  subsets.negateSubset(angle);
  for (float& s : speed) s = randFloat() * (info.speed - minSpeed);
  subsets.negateSubset(speed);
  if (std::fabs(info.spreadX) >= kMinSpread) {
    // The spread is the full width around the effect: for a spread of 8, a draw of 0.5 puts the
    // piece 2 units to one side, or to the other if negated.
    for (float& x : ox) x = randFloat() * info.spreadX / 2.0f;
    subsets.negateSubset(ox);
  }
  if (std::fabs(info.spreadY) >= kMinSpread) {
    for (float& y : oy) y = randFloat() * info.spreadY / 2.0f;
    subsets.negateSubset(oy);
  }
  const QelVec3& p = mObjController.mPosition;
  for (size_t i = 0; i < n; ++i) {
    float lift = 0.0f;
    if (info.directionMode == kFromCentre) {
      // The offset is included, so each piece flies away from the centre as seen from its own
      // starting place.
      angle[i] += std::atan2(p.y + oy[i] - info.centre.y, p.x + ox[i] - info.centre.x);
    } else {
      angle[i] += std::atan2(info.direction.y, info.direction.x);
      lift = info.liftSpeed;
    }
    speed[i] += minSpeed;
    cPiece& piece = mPieces[i];
    piece.velocity = QelVec3(std::cos(angle[i]), std::sin(angle[i]), 0.0f) * speed[i];
    piece.offset = {ox[i], oy[i], 0.0f};
    piece.ground = piece.offset;
    piece.liftSpeed = lift;
    piece.liftSpeed0 = lift;
  }
}

bool cEffBrokenPiece02::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (updateEffect()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffBrokenPiece02::stepPhase() {
  // In the blink phase the effect lives as long as mColorCycle holds a running cycle. The blink
  // erases itself when its duration has passed, and that ends the effect.
  if (mPhase != 0) return !mColorCycle.mCycles.empty();
  mElapsed += getDeltaTime();
  if (mElapsed >= mLifetime) {
    mColorCycle.startAlphaBlink(kBlinkPeriod, kBlinkDuration, 0.0f, 1.0f);
    mPhase = 1;
  }
  return true;
}

bool cEffBrokenPiece02::updateEffect() {
  if (!stepPhase()) {
    mPieces.clear();
    return false;
  }
  // Runs backwards so that erasing a piece does not shift the ones still to be visited. Pieces
  // hold only weak pointers, so the sprite of a removed piece has to be told to end.
  for (size_t i = mPieces.size(); i-- > 0;) {
    if (updatePiece(mPieces[i])) continue;
    if (QelObjSeq* seq = mPieces[i].seq.get()) seq->requestEnd();
    mPieces.erase(mPieces.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // An effect whose last piece has left ends at once, without waiting for its lifetime or the
  // blink.
  return !mPieces.empty();
}

bool cEffBrokenPiece02::updatePiece(cPiece& piece) {
  const float dt = getDeltaTime();
  switch (mMotionMode) {
    case kMotionFree:
    case kMotionFreeLong:
      moveFree(piece, dt);
      break;
    case kMotionBounce:
      moveBounce(piece, dt);
      break;
    case kMotionTopThrow: {
      QelObjSeq* seq = piece.seq.get();
      // A piece that has finished sinking is invisible and no longer moves, but it stays in the
      // list until it is off screen or the effect ends.
      if (seq != nullptr && seq->mParams.mVisible != 0) moveTopThrow(piece, *seq, dt);
      break;
    }
    default:
      break;
  }
  const QelVec3 world = mObjController.mPosition + piece.offset;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  if (scenes != nullptr && scenes->getOffScreenDistance(world) > mOffScreenMargin) return false;
  if (QelObjSeq* seq = piece.seq.get()) {
    QelMatrix& m = seq->mParams.mLocalMatrix;
    m.setIdentity();
    m.scale(piece.scale);
    m.translate(piece.offset);
  }
  return true;
}

// The velocity changes first and the new value moves the piece: with an upward speed of 3, an
// acceleration of -0.375 and dt 1, the piece rises 2.625.
void cEffBrokenPiece02::moveFree(cPiece& piece, float dt) {
  piece.velocity = piece.velocity + mAccel * dt;
  piece.offset = piece.offset + piece.velocity * dt;
}

// Probes the box at its present place and one step ahead, and turns the velocity before the piece
// moves, so a blocked step already goes the other way. Above mCollisionCeiling the map is not
// tested and the piece flies freely.
void cEffBrokenPiece02::moveBounce(cPiece& piece, float dt) {
  QelVec3& v = piece.velocity;
  v = v + mAccel * dt;
  const QelVec3 s = v * dt;
  const QelVec3 c = mObjController.mPosition + piece.offset;
  if (c.y <= mCollisionCeiling) {
    // Walls count only while the box is clear of them. A piece already inside a wall would
    // otherwise turn around every frame and stay stuck there.
    if (boxTestX(piece, c.x, c.y) == 0) {
      const uint32_t ahead = boxTestX(piece, c.x + s.x, c.y);
      if ((v.x > 0.0f && (ahead & kWallPlusX) != 0) || (v.x < 0.0f && (ahead & kWallMinusX) != 0)) v.x = -v.x;
    }
    const uint32_t a = boxTestY(piece, c.x, c.y);
    const uint32_t b = boxTestY(piece, c.x, c.y + s.y);
    if (a == 0 && v.y > 0.0f && (b & kFloorSide) != 0) {
      // This turn keeps the full speed; the restitution applies only in the other branch.
      v.y = -v.y;
    } else if (v.y < 0.0f && (b & kCeilingSide) != 0 && !((a & kCeilingOneWay) != 0 && (b & kCeilingOneWay) != 0)) {
      v.y = -v.y;
      const QelVec3 u = v.normalized();
      const float s0 = v.length() * mRestitution;
      // With a restitution of 0.6 and a variation of 1, a piece arriving at speed 10 has s0 = 6
      // and lo = 3. A random draw of 0.5 then gives 4.5, and mMaxBounceSpeed caps the result.
      const float lo = (1.0f - mBounceSpeedVariation * 0.5f) * s0;
      v = u * std::min(lo + randFloat() * (s0 - lo), mMaxBounceSpeed);
    }
  }
  piece.offset = piece.offset + v * dt;
}

// Motion over the floor and height above it are kept apart: ground moves by the velocity and meets
// the tiles, height follows liftSpeed, and the drawn offset is their sum. Only the y part of
// mAccel acts here, and only on the height.
void cEffBrokenPiece02::moveTopThrow(cPiece& piece, QelObjSeq& seq, float dt) {
  if (piece.sinking == 1) {
    sink(piece, seq, dt);
    return;
  }
  if (piece.bounceCount < kMaxBounces) {
    piece.liftSpeed = std::max(piece.liftSpeed + mAccel.y * dt, kMinLiftSpeed);
    piece.height += piece.liftSpeed * dt;
  }
  QelVec3 step = piece.velocity * dt;
  stepGroundAxis(piece, 0, step);
  stepGroundAxis(piece, 1, step);
  piece.ground = piece.ground + step;
  const bool stopped = piece.bounceCount >= kMaxBounces;
  if (stopped) seq.mParams.mLocalTimeScale = 0.0f;
  if (stopped || piece.height < 0.0f) {
    // Each landing halves the ground speed, and after the third landing this happens every frame,
    // so the piece soon comes to rest.
    piece.velocity = piece.velocity * 0.5f;
    piece.bounceCount = std::min(piece.bounceCount + 1, kMaxBounces);
    if (piece.bounceCount < kMaxBounces) {
      piece.height = -piece.height;
      // Each bounce launches lower: with a first lift speed of 6 the next ones are 4 and 2, and
      // the third landing leaves the piece on the ground.
      piece.liftSpeed = (1.0f - static_cast<float>(piece.bounceCount) / 3.0f) * piece.liftSpeed0;
    } else {
      piece.height = 0.0f;
      piece.liftSpeed = 0.0f;
    }
    if (matchMapCodeKind(kSinkKind, getMapTileCodeAt(mObjController.mPosition + piece.ground))) piece.sinking = 1;
  }
  addDispSortObjSeqLayer(this, &seq, -piece.height, kThrowDrawLayer);
  piece.offset = piece.ground;
  piece.offset.y += piece.height;
}

// Must run for axis 0 before axis 1, because the vertical test uses the x step as the first call
// left it.
void cEffBrokenPiece02::stepGroundAxis(cPiece& piece, int axis, QelVec3& step) {
  QelVec3 at = mObjController.mPosition + piece.ground;
  at.x += step.x;  // the vertical test starts from where the horizontal step ended
  if (axis == 1) at.y += step.y;
  uint32_t code = getMapTileCodeAt(at);
  if ((code & kThrowPassBits) != 0) code = 0;
  if (!isSolidShape(code)) return;
  const float from = axisOf(mObjController.mPosition, axis) + axisOf(piece.ground, axis);
  float& d = axisOf(step, axis);
  const float edge = tileEdgeOf(from + d);
  // Stops the piece one unit outside the tile. From 30 with a step of 5 the target 35 lies in the
  // tile at 32, so the step becomes 1 and ends at 31. From 50 with a step of -4 the target 46 lies
  // in the same tile, and the step of -1 ends at 49, just past its far edge at 48.
  if (d > 0.0f) d = edge - 1.0f - from;
  else if (d < 0.0f) d = edge + 17.0f - from;
  float& v = axisOf(piece.velocity, axis);
  v = -v;
}

// Step 0 sets up the timer and the draw layer and goes on to the first fade step in the same call;
// step 1 fades and step 2 keeps the sprite hidden.
void cEffBrokenPiece02::sink(cPiece& piece, QelObjSeq& seq, float dt) {
  if (piece.sinkStep == 0) {
    piece.fadeTimer = kSinkTime;
    seq.setLayer(kSinkDrawLayer);
    addDispSortObjSeq(this, &seq, 0.0f);
    piece.sinkStep = 1;
  }
  if (piece.sinkStep >= 2) {
    seq.mParams.mVisible = 0;
    return;
  }
  piece.fadeTimer -= dt;
  if (piece.fadeTimer > 0.0f) {
    // Falls from 1 to 0 over kSinkTime: with 15 of the 30 frames left, the piece has half its size
    // and half its colour. Alpha is not touched.
    const float f = piece.fadeTimer / kSinkTime;
    piece.scale = {f, f, f};
    for (int i = 0; i < 3; ++i) seq.mParams.mLocalColor[i] = f;
    piece.offset.y -= kSinkSpeed * dt;
  } else {
    piece.sinkStep = 2;
    seq.mParams.mVisible = 0;
  }
}

int cEffBrokenPiece02::probe(float x, float y) {
  const QelVec3 at{x, y, mObjController.mPosition.z};
  const uint32_t code = mBlockSolid ? getMapAttrAt(at, mAdjustControl.get()) : getMapTileCodeAt(at);
  // The platform test comes first, so a platform tile is reported as one-way even if its code
  // would also pass the solid test.
  if (matchMapCodeKind(kMapKindPlatform, code)) return kProbeOneWay;
  if (isSolidShape(code) || (code & kSlopeMask) != 0) return kProbeHit;
  return kProbeMiss;
}

uint32_t cEffBrokenPiece02::boxTestX(const cPiece& piece, float x, float y) {
  const float hw = piece.box.width / 2.0f, hh = piece.box.height / 2.0f;
  uint32_t bits = 0;
  if (probe(x + hw, y + hh) == kProbeHit || probe(x + hw, y - hh) == kProbeHit) bits |= kWallPlusX;
  if (probe(x - hw, y + hh) == kProbeHit || probe(x - hw, y - hh) == kProbeHit) bits |= kWallMinusX;
  return bits;
}

uint32_t cEffBrokenPiece02::boxTestY(const cPiece& piece, float x, float y) {
  const float hw = piece.box.width / 2.0f, hh = piece.box.height / 2.0f;
  uint32_t bits = 0;
  if (probe(x + hw, y - hh) == kProbeHit || probe(x - hw, y - hh) == kProbeHit) bits |= kFloorSide;
  int top = probe(x + hw, y + hh);
  // The second upper corner is read only when the first one missed.
  if (top == kProbeMiss) top = probe(x - hw, y + hh);
  if (top != kProbeMiss) bits |= kCeilingSide;
  if (top == kProbeOneWay) bits |= kCeilingOneWay;
  return bits;
}
