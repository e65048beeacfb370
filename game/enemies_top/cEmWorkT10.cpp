/*
 * Moves a chain of segments as one body: a single leader steers itself, and its postProc then
 * drags the others into place in one walk. The head builds the chain when its preProc first runs
 * and hands the lead to the last segment made, unless it is alone. The leader goes from actApp
 * (dormant) to actMove, while followers idle in actChild and get position and angle from
 * pullSegment. The trails are the shared state: a segment has to record its own point before the
 * next one is placed from it.
 */
#include "game/enemies_top/cEmWorkT10.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEmWorkT10, cEmSeqWork)

const char* const cEmWorkT10Base::cEmT10Tracks::kNames[kStates * kTypes] = {"Effect_Superion"};

namespace {

constexpr float kPi = 3.14159265f;
constexpr HitAttackData kBodyAttacks[5] = {{0, 0, 2.0f, 0, 0, 0}, {0, 0, 2.0f, 0, 0, 0}, {0, 0, 2.0f, 0, 0, 0},
                                           {0, 0, 2.0f, 0, 0, 0}, {0, 0, 2.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[1] = {0};
constexpr int32_t kShadowIndex = 2;
constexpr uint32_t kContactBits = 0xff;
// How fast the leader turns (degrees) and changes speed (pixels per second)
// per frame of time step.
constexpr float kTurnPerFrame = 3.0f;
constexpr float kFirstPhaseTime = 120.0f;
constexpr float kFirstSpeed = 60.0f;

struct Phase {
  float duration;
  float speed;
};
// Durations are in frames, speeds in pixels per second. The speed is ramped by 3 per frame, so a
// change from 60 to 84 uses up 8 frames of the phase.
constexpr Phase kPhases[4] = {{40.0f, 60.0f}, {60.0f, 72.0f}, {60.0f, 84.0f}, {100.0f, 84.0f}};

// Moves `value` toward `target` by at most `step`.
float approach(float value, float target, float step) {
  // Returning the target itself within one step prevents swinging around it: 59 toward 60 by 3
  // gives 60, not 62.
  if (std::fabs(target - value) <= step) return target;
  return value < target ? value + step : value - step;
}

}  // namespace

// The round brackets matter for mFlags: they make one element of value 0, the one flags() reads.
// Braces would make two elements, 1 and 0.
cEmWorkT10::cLocalParams::cLocalParams(cEmWorkT10* owner) : mOwner(owner), mFlags(1, 0) {
  mSeqCtrl.setupSeq(kPackage, owner, 0, true);
  mSeqCtrl.update(0);
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->clonePalette();
}

cEmWorkT10::cLocalParams::~cLocalParams() = default;

int32_t cEmWorkT10::chainSegments(int32_t a, int32_t b) {
  if (a == 0 || a == 2) return 7;
  if (a == 1) return 4;
  // Read unsigned, so a negative count is a long chain, never a huge loop.
  const uint32_t n = std::clamp(static_cast<uint32_t>(b), 1u, static_cast<uint32_t>(kTrailLength));
  // The clamped value counts the head too: 5 gives 4 further segments, 0 is raised to 1 and gives
  // none, and -1 reads as a huge number that ends as 30 - 1 = 29.
  return static_cast<int32_t>(n) - 1;
}

cEmWorkT10::cEmWorkT10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t, bool isLast, bool isHead)
    : cEmSeqWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mLocalParams = std::make_unique<cLocalParams>(this);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Effect_Superion");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsd02_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = -12;
  desc.mBox[2] = 24;
  desc.mBox[3] = 24;
  // The counts repeat the sizes of the two arrays, which are passed as bare pointers, so they must
  // change together.
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 5;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMH10_01";
  desc.mFacePlayer = 0;
  setupResource(desc);
  useCtrlSeqForBody();
  createShadow(kShadowIndex);
  cLocalParams& p = *mLocalParams;
  if (isHead) {
    p.mChildCount = chainSegments(a, b);
    // A head without further segments has nobody to follow, so it leads itself; otherwise it would
    // sit in actChild and never move.
    if (p.mChildCount == 0) {
      p.mLeaderLink = this;
      p.mFlags[0] |= kLeader;
    }
  }
  if (isLast) p.mFlags[0] |= kLeader;
  startCoroutine(&cEmWorkT10::em_T10_co_preProc, nullptr, kPreProcPriority);
  startCoroutine(&cEmWorkT10::em_T10_co_postProc, nullptr, kPostProcPriority);
}

cEmWorkT10::~cEmWorkT10() { mLocalParams.reset(); }

void cEmWorkT10::pushTrail() {
  cLocalParams& p = *mLocalParams;
  // Shifts the points one place toward the end and drops the oldest, so index 0 is the newest. The
  // ranges overlap, so the move has to run from the back.
  std::move_backward(p.mTrail.begin(), p.mTrail.end() - 1, p.mTrail.end());
  p.mTrail[0] = {mObjController.mPosition.x, mObjController.mPosition.y, p.mAngle};
}

void cEmWorkT10::createChain() {
  cLocalParams& p = *mLocalParams;
  const int32_t n = p.mChildCount;
  // Made first to last; the last made leads, the head comes at the end.
  std::vector<cEmWorkT10*> chain(static_cast<size_t>(n) + 1, nullptr);
  // Position and layer are read here, not at construction, so the head must have both before its
  // preProc first runs.
  const QelVec3 at = mObjController.mPosition;
  for (int32_t i = 0; i < n; ++i) {
    // isHead must be false: with the default true and zero creation values each segment would
    // count 7 children and build a chain of its own.
    cEmWorkT10* segment = new cEmWorkT10(0, 0, 0, 0, 0, i == n - 1, false);
    segment->setPosition(at.x, at.y, at.z);
    segment->mLayerIndex = mLayerIndex;
    segment->attachToLayer(mLayerIndex, nullptr);
    // With n = 2 the first segment goes to index 1, the second to index 0 as leader and the head
    // to index 2, so the next links run 0, 1, 2.
    chain[static_cast<size_t>(n - 1 - i)] = segment;
  }
  chain[static_cast<size_t>(n)] = this;
  for (int32_t k = 1; k <= n; ++k) {
    chain[static_cast<size_t>(k - 1)]->mLocalParams->mNextLink = chain[static_cast<size_t>(k)];
    chain[static_cast<size_t>(k)]->mLocalParams->mLeaderLink = chain[0];
  }
}

float cEmWorkT10::pickTurnAngle() {
  QelVec3 target;
  getTargetPlayerPos(target, true);
  const float toward = vectorToAngle(target - mObjController.mPosition);
  float best = mLocalParams->mAngle;
  float bestDistance = 1000.0f;
  // Straight on and straight back are left out, which makes the path weave: heading 0 with the
  // player at 10 gives 45 (35 off) rather than 315 (55 off). On a tie the earlier entry wins, as
  // the test below is strict.
  for (float turn : {45.0f, 90.0f, 135.0f, 225.0f, 270.0f, 315.0f}) {
    const float candidate = wrapDeg(mLocalParams->mAngle + turn);
    const float distance = std::fabs(shortestTurnDeg(candidate, toward));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// Follows the leader's trail back from its newest point until 24 pixels of path are used up. With
// points 10 pixels apart, two intervals leave 4, so the follower lands 0.4 of the way along the
// third, its angle blended by the same share. On a trail shorter than 24 pixels it ends at the
// oldest point, which is how a chain stacked on one spot draws out gradually.
void cEmWorkT10::pullSegment(cEmWorkT10& firstFollower, cEmWorkT10& firstLeader) {
  cEmWorkT10* follower = &firstFollower;
  const cEmWorkT10* leader = &firstLeader;
  while (follower != nullptr) {
    const auto& trail = leader->mLocalParams->mTrail;
    float remaining = kSpacing;
    QelVec3 c(trail[0].x, trail[0].y, 0.0f);
    float angle = trail[0].angle;
    for (int32_t i = 1; i < kTrailLength; ++i) {
      const QelVec3 q(trail[static_cast<size_t>(i)].x, trail[static_cast<size_t>(i)].y, 0.0f);
      const float d = (q - c).length();
      // Points repeated while the leader stands still are passed over without taking their older
      // angle, so a stacked chain turns with the leader's newest one.
      if (d == 0.0f) continue;
      if (d >= remaining) {
        const float f = std::clamp(remaining / d, 0.0f, 1.0f);
        c = c + (q - c) * (remaining / d);
        angle = wrapDeg(angle + shortestTurnDeg(angle, trail[static_cast<size_t>(i)].angle) * f);
        break;
      }
      remaining -= d;
      c = q;
      angle = trail[static_cast<size_t>(i)].angle;
    }
    follower->setControllerPosition(QelVec3(c.x, c.y, follower->mObjController.mPosition.z));
    follower->mLocalParams->mAngle = angle;
    // Recorded after the move and before this segment becomes the leader of the next round, so the
    // next one is placed from its current point.
    follower->pushTrail();
    cEmWorkT10* next = follower->mLocalParams->mNextLink.get();
    leader = follower;
    follower = next != nullptr && !next->isKill() ? next : nullptr;
  }
}

bool cEmWorkT10::em_T10_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cLocalParams& p = *mLocalParams;
    // Without this fill the trail would hold (0, 0) and the first pulls would draw followers
    // toward the origin.
    p.mTrail.fill({mObjController.mPosition.x, mObjController.mPosition.y, p.mAngle});
    if (p.mChildCount > 0) createChain();
    if ((p.mFlags[0] & kLeader) != 0) changeAction(&cEmWorkT10::em_T10_co_actApp, "em_T10_co_actApp");
    else changeAction(&cEmWorkT10::em_T10_co_actChild, "em_T10_co_actChild");
  }
  for (;;) {
    mLocalParams->mDeltaTime = getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT10::em_T10_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      if ((p.mFlags[0] & kLeader) != 0) {
        // The leader's point goes in first, so the chain is measured from where it stands now.
        // Followers must not push here: the walk already records a point for each one it moves.
        pushTrail();
        cEmWorkT10* next = p.mNextLink.get();
        if (next != nullptr && !next->isKill()) pullSegment(*next, *this);
      }
      p.mSeqCtrl.mAngle = p.mAngle * kPi / 180.0f;
      p.mSeqCtrl.update(0);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT10::em_T10_co_actApp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  for (;;) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      if ((target - mObjController.mPosition).length() <= kWakeDistance) flags() |= kAwake;
    }
    if ((flags() & kAwake) != 0) break;
    QEL_CO_YIELD();
  }
  // actMove takes this heading over as its first target angle, so the crawl begins in a straight
  // line.
  mLocalParams->mAngle = pickTurnAngle();
  setHitEnable(true);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kWakePause));
  changeAction(&cEmWorkT10::em_T10_co_actMove, "em_T10_co_actMove");
  QEL_CO_END();
}

bool cEmWorkT10::em_T10_co_actMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; float speed = 0.0f; float targetSpeed = 0.0f; float targetAngle = 0.0f;
                uint32_t phase = 0;);
  QEL_CO_BEGIN();
  L.timer = kFirstPhaseTime;
  L.speed = 0.0f;
  L.targetSpeed = kFirstSpeed;
  L.targetAngle = mLocalParams->mAngle;
  L.phase = getRandom() & 3;
  mLocalParams->mMove = QelVec3();
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      const float dt = p.mDeltaTime;
      L.timer -= dt;
      const uint32_t contact = mAdjustControl ? mAdjustControl->mResult.flags : 0u;
      // The exact comparison works because a turn ends by assigning targetAngle itself. Contact
      // during a turn is ignored; otherwise a wall could force a new angle on each frame and the
      // turn would not finish.
      if (p.mAngle == L.targetAngle && (contact & kContactBits) != 0) L.timer = 0.0f;
      if (L.timer <= 0.0f) {
        // A remainder of 0 to 2 steps the phase by 1 to 3, so the same phase does not come twice
        // running: phase 2 with remainder 1 gives 4, which wraps to 0.
        L.phase = (L.phase + 1 + getRandom() % 3) & 3;
        L.timer = kPhases[L.phase].duration;
        L.targetSpeed = kPhases[L.phase].speed;
        L.targetAngle = pickTurnAngle();
      }
      const float s = dt * kTurnPerFrame;
      const float turn = shortestTurnDeg(p.mAngle, L.targetAngle);
      p.mAngle = std::fabs(turn) > s ? wrapDeg(p.mAngle + (turn < 0.0f ? -s : s)) : L.targetAngle;
      L.speed = approach(L.speed, L.targetSpeed, s);
      // The speed is per second and dt counts frames, 60 to the second: 84 with dt 1 moves 1.4
      // pixels.
      p.mMove = angleToVector(p.mAngle) * (L.speed * dt / 60.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Does nothing on purpose: the leader's walk writes a follower's position and angle, and movement
// made here would be overwritten.
bool cEmWorkT10::em_T10_co_actChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
