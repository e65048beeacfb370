/*
 * Runs the longer-lived effects as scene tasks. A static create function allocates an effect,
 * places it and hangs it in the layer, and the effect's coMain coroutine then carries it to
 * requestRemove. Creators and helper coroutines steer a running effect through its public fields,
 * above all mFinish, which the waiting loops test again after a yield. The lock-on line has no
 * such flag and ends by its own frame count, and the water ripple leaves its movement and track
 * choice to an update call from outside.
 */
#include "game/guest/cEffSkarleFollowers.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEffSkarle_HookVertex_Thread, cEffWork)
QEL_DEFINE_DTI(cEffSkarle_HookVertex_Marker, cEffWork)
QEL_DEFINE_DTI(cEffSkarle_SilkPike_Cloth, cEffWork)
QEL_DEFINE_DTI(cEffSkarleLockOn, cEffWork)
QEL_DEFINE_DTI(cEffSkarle_LockOnWork_Line, cEffWork)
QEL_DEFINE_DTI(cEffSkarleModeCantra, cEffWork)
QEL_DEFINE_DTI(cEffSkarleWaterFloor, cEffWork)

namespace {

constexpr const char* kFile = "Pl_Skarle_Effect.osb";
constexpr int32_t kGroup = 8;
// The thread and the lock-on marker may be moved this far in a frame.
constexpr float kMoveLimit = 512.0f;

// The position is set before the effect joins the layer, so it is already in place when the layer
// first holds it.
void placeIn(cEffWork& effect, const QelVec3& at) {
  effect.setPosition(at.x, at.y, at.z);
  effect.attachToLayer(kGroup, nullptr);
}

void playOn(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

QelVec3 targetPosOf(cWork& work) {
  QelVec3 p;
  work.getTargetPos(p);
  return p;
}

// A vector of length zero comes back as the default vector, which avoids a division by zero and
// lets callers pass a direction that may be empty.
QelVec3 normalised(const QelVec3& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? QelVec3(v.x / len, v.y / len, v.z / len) : QelVec3();
}

void limitMoves(cEffWork& effect) {
  effect.setMoveLimitX(kMoveLimit);
  effect.setMoveLimitY(kMoveLimit);
}

}  // namespace

// ---- HookVertex thread ----

cEffSkarle_HookVertex_Thread::cEffSkarle_HookVertex_Thread(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {
  limitMoves(*this);
}

cEffSkarle_HookVertex_Thread* cEffSkarle_HookVertex_Thread::create() {
  cEffSkarle_HookVertex_Thread* thread = new cEffSkarle_HookVertex_Thread;
  placeIn(*thread, QelVec3());
  return thread;
}

// Each pass puts the sprite midway between the two points, then stretches and turns it to span
// them. With the start at (0, 0) and the end at (96, 128), the length is 160, the position (48,
// 64), the x scale 160 / 64 = 2.5 and the angle about 53 degrees.
bool cEffSkarle_HookVertex_Thread::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setPosition(mStart.x, mStart.y, mStart.z);
  playOn(*this, 0x5c9f10d6u);
  mSeq.load(kFile, this, 20);
  mSeq.play(hashName("HookVertex_Thread"));
  while (!mFinish) {
    {
      // These locals sit in a block that closes before the yield, so none of them has to survive
      // the suspension. The other coroutines here keep to the same pattern; a value needed across
      // a yield goes into a member or into L.
      const QelVec3 v = mEnd - mStart;
      const QelVec3 mid = mStart + v * 0.5f;
      setPosition(mid.x, mid.y, mid.z);
      if (QelObjSeq* s = mSeq.get()) {
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The factor 0.015625 is 1/64, the inverse of the sprite's length. The stretch is set
        // before the rotation so that it runs along the sprite's own x axis.
        s->mParams.mLocalMatrix.setScaling(QelVec3(len * 0.015625f, 1.0f, 1.0f));
        s->mParams.mLocalMatrix.rotateZ(std::atan2(v.y, v.x));
      }
    }
    QEL_CO_YIELD();
  }
  playOn(*this, 0x8ed6844au);
  requestRemove();
  QEL_CO_END();
}

// ---- HookVertex marker ----

cEffSkarle_HookVertex_Marker::cEffSkarle_HookVertex_Marker(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {}

// The target is set before the sound is played, so the marker already stands on the target by
// then. With a null target the marker stays at the default position, and coLockWorkSetPos raises
// mFinish on its first pass.
cEffSkarle_HookVertex_Marker* cEffSkarle_HookVertex_Marker::create(cWork* target) {
  cEffSkarle_HookVertex_Marker* marker = new cEffSkarle_HookVertex_Marker;
  placeIn(*marker, QelVec3());
  marker->setTarget(target);
  playOn(*marker, 0x36ac7852u);
  return marker;
}

// Moves the marker at once instead of waiting for the next pass of coLockWorkSetPos. A null target
// only clears the link, which that coroutine then treats as a lost target.
void cEffSkarle_HookVertex_Marker::setTarget(cWork* target) {
  mTarget = target;
  if (target == nullptr) return;
  const QelVec3 p = targetPosOf(*target);
  setPosition(p.x, p.y, p.z);
}

// The In and Out tracks play to their end even if mFinish is raised meanwhile, since only the loop
// phase tests the flag. An early finish therefore shortens the loop but still shows the closing
// track.
bool cEffSkarle_HookVertex_Marker::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEffSkarle_HookVertex_Marker::coLockWorkSetPos, nullptr, 1);
  mSeq.load(kFile, this, 23);
  mSeq.play(hashName("HookVertex_Marker_In"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(hashName("HookVertex_Marker_Loop"));
  // The timer starts only once the In track has played out, so the loop gets its full time
  // whatever the length of the In track.
  L.timer = kLoopTime;
  while (!mFinish && L.timer > 0.0f) {
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("HookVertex_Marker_Out"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // The sequence ends here but the task stays until mFinish is raised, by the loss of the target
  // or from outside, so a creator that still holds the marker does not lose it when the animation
  // is over.
  mSeq.end();
  while (!mFinish) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

// Runs beside coMain through all its phases, so the marker keeps to a moving target during the In
// and Out tracks as well.
bool cEffSkarle_HookVertex_Marker::coLockWorkSetPos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cWork* target = mTarget.get();
      if (target == nullptr) break;
      const QelVec3 p = targetPosOf(*target);
      setPosition(p.x, p.y, p.z);
    }
    QEL_CO_YIELD();
  }
  mFinish = 1;
  QEL_CO_END();
}

// ---- SilkPike cloth ----

namespace {

// Indexed by the cloth's size, in the same order as the table of cut tracks below.
constexpr const char* kClothOpen[3] = {"SilkPike_S_Open", "SilkPike_M_Open", "SilkPike_L_Open"};
constexpr const char* kClothCut[3] = {"SilkPike_S_Cut", "SilkPike_M_Cut", "SilkPike_L_Cut"};

// The cut pieces fly apart up-right, up-left, down-right and down-left,
// each mirrored to match.
struct CutPiece {
  // The direction need not have unit length, because coActionRingBladeHit normalises it. The
  // mirror is used as a scale, so a component of -1 flips that axis.
  QelVec3 dir, mirror;
};
const CutPiece kCutPieces[4] = {
    {QelVec3(1.0f, 0.3f, 0.0f), QelVec3(1.0f, -1.0f, 1.0f)},
    {QelVec3(-1.0f, 0.3f, 0.0f), QelVec3(-1.0f, -1.0f, 1.0f)},
    {QelVec3(1.0f, -0.3f, 0.0f), QelVec3(1.0f, 1.0f, 1.0f)},
    {QelVec3(-1.0f, -0.3f, 0.0f), QelVec3(-1.0f, 1.0f, 1.0f)},
};

// Sizes other than S, M and L have no track.
uint32_t clothTrack(const char* const (&tracks)[3], int32_t size) {
  // The range is tested before the table is read, so a bad size gives hash 0 instead of an access
  // outside the array.
  return size >= 0 && size < 3 ? hashName(tracks[size]) : 0;
}

}  // namespace

cEffSkarle_SilkPike_Cloth::cEffSkarle_SilkPike_Cloth(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {}

// Kind and size travel as creation values 0 and 1, which coMain and the two actions read back
// later. Without a stop the cloth appears at the default position.
cEffSkarle_SilkPike_Cloth* cEffSkarle_SilkPike_Cloth::createAtClothStop(cWork* stop, int32_t kind, int32_t size,
                                                                        const QelVec3& drift) {
  cEffSkarle_SilkPike_Cloth* cloth = new cEffSkarle_SilkPike_Cloth(kind, size, 0, 0);
  cloth->mDrift = drift;
  placeIn(*cloth, stop != nullptr ? centreOf(*stop) : QelVec3());
  return cloth;
}

// Clears the coroutines at both priorities before it starts the one action that fits the kind,
// then only waits. The action raises mFinish when its time is up, and that lets this coroutine
// remove the effect.
bool cEffSkarle_SilkPike_Cloth::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  if (mCreateArgs[0] == kKindCut) {
    mActionHash = hashName("coActionRingBladeHit");
    startCoroutine(&cEffSkarle_SilkPike_Cloth::coActionRingBladeHit, nullptr, kActionPriority);
  } else {
    mActionHash = hashName("coActionStruggle");
    startCoroutine(&cEffSkarle_SilkPike_Cloth::coActionStruggle, nullptr, kActionPriority);
  }
  while (!mFinish) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

// Only the direction of mDrift counts, not its length: a drift of (3, 4, 0) gives a velocity of
// (0.36, 0.48, 0), and a zero drift leaves the cloth in place.
bool cEffSkarle_SilkPike_Cloth::coActionStruggle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 dir;);
  QEL_CO_BEGIN();
  mPieces[0].load(kFile, this, 23);
  mPieces[0].play(clothTrack(kClothOpen, mCreateArgs[1]));
  L.dir = normalised(mDrift) * kStruggleSpeed;
  mOffsets[0] = QelVec3();
  mElapsed = 0.0f;
  for (;;) {
    {
      const float dt = getDeltaTime();
      mElapsed += dt;
      // The time is advanced and tested before the move, so at a delta of 1 the cloth makes 79
      // steps of 0.6 and ends 47.4 units from where it began.
      if (mElapsed >= kStruggleTime) break;
      mOffsets[0] = mOffsets[0] + L.dir * dt;
      mPieces[0].setPos(mOffsets[0]);
    }
    QEL_CO_YIELD();
  }
  mFinish = 1;
  QEL_CO_END();
}

// Phase 1 throws the four pieces outward at a falling speed, and phase 2 lets them creep on. At a
// delta of 1 the speed starts at 6.5, is 3.5 after 7 frames and about 0.93 in the last fast frame.
// That adds up to 52 units, and the 20 drift steps of 0.2 add 4 more.
bool cEffSkarle_SilkPike_Cloth::coActionRingBladeHit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t phase = 1;);
  QEL_CO_BEGIN();
  for (int32_t i = 0; i < 4; ++i) {
    mPieces[i].load(kFile, this, 23);
    mPieces[i].play(clothTrack(kClothCut, mCreateArgs[1]));
    mOffsets[i] = QelVec3();
  }
  mElapsed = 0.0f;
  for (;;) {
    {
      const float dt = getDeltaTime();
      // The clock returns to zero here so that the drift time below is counted from the change of
      // phase.
      if (L.phase == 1 && mElapsed >= kCutFastTime) {
        L.phase = 2;
        mElapsed = 0.0f;
      }
      if (L.phase == 2 && mElapsed >= kCutDriftTime) break;
      const float speed = (1.0f - mElapsed / kCutFastTime) * 6.0f + 0.5f;
      for (int32_t i = 0; i < 4; ++i) {
        const QelVec3 d = normalised(kCutPieces[i].dir);
        // The drift after the fast phase is a fixed step a frame.
        mOffsets[i] = mOffsets[i] + (L.phase == 1 ? d * (speed * dt) : d * kCutDrift);
        if (QelObjSeq* s = mPieces[i].get()) {
          // The matrix is set anew on each pass from the mirror and the running total in mOffsets,
          // so the offset is not added twice.
          s->mParams.mLocalMatrix.setScaling(kCutPieces[i].mirror);
          s->mParams.mLocalMatrix.translate(mOffsets[i]);
        }
      }
      mElapsed += dt;
    }
    QEL_CO_YIELD();
  }
  mFinish = 1;
  QEL_CO_END();
}

// ---- Lock-on marker ----

cEffSkarleLockOn::cEffSkarleLockOn(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  limitMoves(*this);
}

cEffSkarleLockOn* cEffSkarleLockOn::create(cWork* owner, cWork* target) {
  cEffSkarleLockOn* marker = new cEffSkarleLockOn;
  marker->mOwner = owner;
  marker->mTarget = target;
  placeIn(*marker, target != nullptr ? targetPosOf(*target) : QelVec3());
  return marker;
}

// The marker ends on whichever comes first: the target gone, the owner gone or mFinish raised.
// This is tested before the position is read, so a lost target is not used.
bool cEffSkarleLockOn::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.load(kFile, this, 23);
  {
    const cGameManager* game = getGameManager();
    // Player kinds whose remainder by 3 is 2, such as 2 and 5, get the top-view track. The choice
    // is made once, so a marker keeps its look until it ends.
    const bool top = game != nullptr && game->playerKind() % 3 == 2;
    mSeq.play(hashName(top ? "LockMarker_Top" : "LockMarker_Side"));
  }
  for (;;) {
    {
      cWork* target = mTarget.get();
      if (target == nullptr || mOwner.get() == nullptr || mFinish) break;
      const QelVec3 p = targetPosOf(*target);
      setPosition(p.x, p.y, p.z);
    }
    QEL_CO_YIELD();
  }
  requestRemove();
  QEL_CO_END();
}

// ---- Lock-on line ----

cEffSkarle_LockOnWork_Line::cEffSkarle_LockOnWork_Line(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0), mLine(new cLineObjSeq) {}

// Defined here because the header only forward-declares cLineObjSeq, while this file includes its
// full type.
cEffSkarle_LockOnWork_Line::~cEffSkarle_LockOnWork_Line() = default;

// The end point is not stored in a field of its own: it becomes the effect's position, which
// coMain reads anew on each pass, so moving the effect also moves the end of the curve.
cEffSkarle_LockOnWork_Line* cEffSkarle_LockOnWork_Line::create(const QelVec3& start, const QelVec3& end,
                                                               float bendDegrees) {
  cEffSkarle_LockOnWork_Line* line = new cEffSkarle_LockOnWork_Line;
  line->mStart = start;
  line->mBend = bendDegrees;
  placeIn(*line, end);
  return line;
}

bool cEffSkarle_LockOnWork_Line::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLine->setup(this, QelObjParams::mParent, kFile, hashName("PhotonLaser_Lock_Shell"), hashName("Root"), 23, nullptr);
  // Fixes the number of points on the trail; coMain takes the count from the node, so a line
  // without a node has no points to place.
  if (mLine->mNode != nullptr) mLine->mNode->mTrail.resize(kPoints);
  QEL_CO_END();
}

bool cEffSkarle_LockOnWork_Line::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float reach = 120.0f + 100.0f * randFloat();
    const float a = mBend * kDegrees;
    // The control point lies at the bend angle from the start point, measured from the x axis and
    // not from the line to the target; a bend of 90 puts it straight along y. The random reach is
    // drawn once, so the curve keeps its shape while it fades.
    mControl = mStart + QelVec3(reach * std::cos(a), reach * std::sin(a), 0.0f);
  }
  mElapsed = 0.0f;
  for (;;) {
    if (mElapsed >= kLife) break;
    {
      const float t = mElapsed;
      mLine->mColor[3] = 1.0f - t / kLife;
      QelObjSeq::QelNode* node = mLine->mNode;
      const int32_t n = node != nullptr ? static_cast<int32_t>(node->mTrail.size()) : 0;
      // Here k is the number of points that span the curve and lead is how far they have slid
      // towards the target. With 101 points, t = 0 gives k = 75 and lead = 0, so point 0 is at the
      // target and points from 75 on wait at the start. At t = 13, k = 88 and lead = 40: points 0
      // to 40 are at the target and the last one has reached u = 28 / 88, about 0.32.
      const int32_t k = static_cast<int32_t>((0.25f * t / kLife + 0.75f) * float(n));
      const int32_t lead = static_cast<int32_t>(0.8f * float(n) * t / kLife);
      const float depth = mLine->mSortEntry.getLayerDepth() + mLine->mSortEntry.getYSortDepth();
      // The test on k guards the division below, since a very short trail can round k down to 0.
      for (int32_t i = 0; i < n && k > 0; ++i) {
        const float u = std::fmin(1.0f, std::fmax(0.0f, float((k - i) + lead) / float(k)));
        QelVec3 p = getBezier2(mStart, mControl, mObjController.mPosition, u);
        // The sequence itself follows point 0, and takes the position before the depth is added to
        // z.
        if (i == 0 && mLine->mSeq) mLine->mSeq->mController.mPosition = p;
        p.z = std::fmin(1000.0f, std::fmax(-1000.0f, p.z + depth));
        QelObjSeq::TrailPoint& point = node->mTrail[static_cast<size_t>(i)];
        point.pos[0] = p.x;
        point.pos[1] = p.y;
        point.pos[2] = p.z;
      }
      mLine->update();
      // The life is counted in passes, not in delta time, so the line takes the same number of
      // frames at any game speed.
      mElapsed += 1.0f;
    }
    QEL_CO_YIELD();
  }
  if (mLine->mSeq) mLine->mSeq->requestEnd();
  requestRemove();
  QEL_CO_END();
}

// ---- Cantra aura ----

cEffSkarleModeCantra::cEffSkarleModeCantra(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {}

cEffSkarleModeCantra* cEffSkarleModeCantra::create(cWork* owner, bool top) {
  cEffSkarleModeCantra* aura = new cEffSkarleModeCantra(top ? 1 : 0, 0, 0, 0);
  aura->mOwner = owner;
  placeIn(*aura, owner != nullptr ? centreOf(*owner) : QelVec3());
  return aura;
}

// The opening animation runs in its own coroutine, so this loop can keep the aura on its owner
// while coActionStart waits for the In track.
bool cEffSkarleModeCantra::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mActionHash = hashName("coActionStart");
  startCoroutine(&cEffSkarleModeCantra::coActionStart, nullptr, kActionPriority);
  for (;;) {
    {
      cWork* owner = mOwner.get();
      if (owner == nullptr || mFinish) break;
      const QelVec3 p = centreOf(*owner) + (isTop() ? QelVec3(0.0f, 7.0f, 0.0f) : QelVec3());
      setPosition(p.x, p.y, p.z);
    }
    QEL_CO_YIELD();
  }
  requestRemove();
  QEL_CO_END();
}

bool cEffSkarleModeCantra::coActionStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.load(kFile, this, 20);
  mSeq.play(hashName(isTop() ? "ModeCantra_Top_In" : "ModeCantra_Side_In"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(hashName(isTop() ? "ModeCantra_Top" : "ModeCantra_Side"));
  // The coroutine ends here and leaves the second track playing; the aura's end is decided in
  // coMain alone.
  QEL_CO_END();
}

// ---- Water floor ----

cEffSkarleWaterFloor::cEffSkarleWaterFloor(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {}

cEffSkarleWaterFloor* cEffSkarleWaterFloor::create(cWork* player) {
  cEffSkarleWaterFloor* ripple = new cEffSkarleWaterFloor;
  placeIn(*ripple, player != nullptr ? centreOf(*player) : QelVec3());
  return ripple;
}

// The first call with a player loads the sequence and starts Water_Move whatever the flag says. A
// player who is standing still gets Water_Stay from the next call on.
void cEffSkarleWaterFloor::update(cWork* player, bool moving) {
  if (player == nullptr) return;
  QelVec3 p;
  player->getPosition(p);
  setPosition(p.x, p.y, p.z);
  if (!mStarted) {
    mSeq.load("Pl_Skarle_01.osb", this, 20);
    mSeq.play(hashName("Water_Move"));
    playOn(*this, 0x23f70db5u);
    mStarted = 1;
    return;
  }
  const uint32_t track = hashName(moving ? "Water_Move" : "Water_Stay");
  const QelObjSeq* s = mSeq.get();
  // The track is changed only when it differs, so calls with an unchanged flag leave the running
  // track alone.
  if (s != nullptr && s->trackHash() != track) mSeq.play(track);
}

bool cEffSkarleWaterFloor::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mFinish) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}
