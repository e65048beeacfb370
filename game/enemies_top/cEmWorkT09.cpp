/*
 * Runs an enemy that travels in curved hops, together with the hidden body that lets a gimmick
 * speed it up. em_T09_co_preProc picks the first action from mMode, then on each pass clears mMove
 * and stores the mDeltaTime the actions use; em_T09_co_postProc hands angle and size to the
 * sequence and checks for crushing. In normal play em_T09_co_actStay leads to em_T09_co_actMove,
 * which returns to it directly or, after hitting a wall, through em_T09_co_actTurn. Ambushers
 * first wait in em_T09_co_actApp until the player comes near or a trigger area releases their
 * group. The actions share their state through mLocalParams.
 */
#include "game/enemies_top/cEmWorkT09.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork15.h"

QEL_DEFINE_DTI(cEmWorkT09, cEmSeqWork)
QEL_DEFINE_DTI(cEshEmWorkT09DummyBody, cEshWork)

// Row-major: large, then small.
const char* const cEmWorkT09Base::cEmT09Tracks::kNames[kStates * kTypes] = {
    "L_Wait", "L_Struggle", "L_Struggle", "S_Wait", "S_Struggle", "S_Struggle",
};

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kSortRect[4] = {0, 0, 16, 16};
constexpr HitAttackData kBodyAttacks[2] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[2] = {0, 0};
constexpr HitAttackData kTriggerRects[2] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0},
                                            {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
// Contact bits of the terrain step, by side.
constexpr uint32_t kContactRight = 0x11, kContactLeft = 0x22, kContactBelow = 0x44, kContactAbove = 0x88;

// The per-size constants: large, small.
struct SizeTable {
  float pushBack;      // into the wall at creation, mode 1 (mode 2 takes 1.5 times)
  float detectReach;   // half the detection length, ahead of the enemy
  float sideOffset[2];  // normal, super
  float forwardBase;
  float hopSpeed[2];  // pixels per second, normal, super
  float turnTime;     // frames per 180 degrees
  float struggleDistance;
  float struggleTime;
  int32_t box[4];  // terrain box: x, bottom, width, height
};
constexpr SizeTable kSizes[2] = {
    {8.0f, 56.0f, {40.0f, 48.0f}, 32.0f, {160.0f, 200.0f}, 36.0f, 48.0f, 20.0f, {0, -5, 10, 10}},
    {4.0f, 40.0f, {20.0f, 24.0f}, 16.0f, {180.0f, 220.0f}, 30.0f, 32.0f, 12.0f, {0, -3, 6, 6}},
};
constexpr float kDetectHalfWidth = 24.0f;
constexpr float kHopDurationFactor = 1.15f;
constexpr float kStruggleWait = 90.0f;
constexpr float kSuperStartWait = 30.0f;
constexpr float kAppearingFrames = 4.0f;
constexpr int32_t kDummyBodyGroup = 7;
constexpr uint32_t kDummyBodyHitGroup = 2;

// The mask keeps the index inside the two-row table for whatever value is passed.
const SizeTable& sizeOf(int32_t size) { return kSizes[size & 1]; }

}  // namespace

cEmWorkT09::cLocalParams::cLocalParams(cEmWorkT09* owner, int32_t mode)
    : mOwner(owner), mMode(mode), mBlinkTracks{hashName("Wait"), hashName("Damage"), hashName("Critical")},
      mFlags(1, 0) {
  mSeqCtrl.setupSeq(kPackage, owner, kWait, true);
  mSeqCtrl.update(kLarge);
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->clonePalette();
  // These labels only wait here. em_T09_co_actStartSuperMode copies them into mPaletteLabels when
  // super mode begins.
  mBlinkTracks[0] = hashName("Speedup_Wait");
  mBlinkTracks[1] = hashName("Speedup_Damage");
  mBlinkTracks[2] = hashName("Speedup_Critical");
}

cEmWorkT09::cLocalParams::~cLocalParams() = default;

cEmWorkT09::cEmWorkT09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmSeqWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Has to exist before getHitParamLabel is called further down, since the label depends on mSize.
  mLocalParams = std::make_unique<cLocalParams>(this, a & 3);
  cLocalParams& p = *mLocalParams;
  // The creation values are read in two ways. For an enemy the low bit of b is the size and the
  // low two bits of c are the direction; for a trigger area the whole b and c are its width and
  // height. So b = 64 means a large enemy, or an area reaching 32 to each side.
  p.mSize = b & 1;
  p.mDir = c & 3;
  p.mGroup = d;
  // The trigger area's extents are the whole values, read unsigned.
  p.mAreaHalfWidth = static_cast<float>(static_cast<uint32_t>(b)) * 0.5f;
  p.mAreaHalfHeight = static_cast<float>(static_cast<uint32_t>(c)) * 0.5f;
  const SizeTable& s = sizeOf(p.mSize);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("L_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh09_01.osp"));
  std::copy(std::begin(s.box), std::end(s.box), desc.mBox);
  desc.mRectAttrs = kBodyAttacks;
  // The counts must match the two-entry tables above, so change them together.
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 2;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mFacePlayer = 0;
  setupResource(desc);
  sortCtrlSeq(kSortRect, 0.0f);
  useCtrlSeqForBody();
  createDummyBody();
  startCoroutine(&cEmWorkT09::em_T09_co_preProc, nullptr, kPreProcPriority);
  startCoroutine(&cEmWorkT09::em_T09_co_postProc, nullptr, kPostProcPriority);
}

cEmWorkT09::~cEmWorkT09() { mLocalParams.reset(); }

QelWorkBase* cEmWorkT09::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT09* work = new cEmWorkT09(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

const char* cEmWorkT09::getHitParamLabel() {
  // Falls back to the large label when there are no local params, as after the destructor's reset.
  return mLocalParams && mLocalParams->mSize == kSmall ? "EMH09_02" : "EMH09_01";
}

int32_t cEmWorkT09::getSpriteSizeClass() {
  return mLocalParams->mSize == kLarge ? 1 : cEmWork::getSpriteSizeClass();
}

// The wall tests and turn targets in this file show how headings run: 0 is up, 90 right, 180 down
// and 270 left.
QelVec3 cEmWorkT09::facing() const { return angleToVector(mLocalParams->mAngle); }

void cEmWorkT09::requestTrack(int32_t index) { mLocalParams->mSeqCtrl.requestState(index); }

bool cEmWorkT09::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData&) {
  // A fresh hit during the ambush, or in the first frames of the hop out of it, knocks the enemy
  // into the struggle. The bit is cleared first so that a second hit does not start the struggle
  // again.
  if (fresh != 0 && (flags() & kAppearing) != 0) {
    flags() &= static_cast<uint8_t>(~kAppearing);
    stopCoroutines(kActionPriority);
    stopCoroutines(kSecondActionPriority);
    mActionHash = 0;
    startCoroutine(&cEmWorkT09::em_T09_co_actStruggle, nullptr, kStrugglePriority);
  }
  return false;
}

void cEmWorkT09::startSuperMode() {
  // The dummy body may report several touches. Once kSuper is set further ones are ignored, and
  // nothing in this file clears it again.
  if ((flags() & kSuper) != 0 || isHpEmpty()) return;
  changeAction(&cEmWorkT09::em_T09_co_actStartSuperMode, "em_T09_co_actStartSuperMode");
}

void cEmWorkT09::createDummyBody() {
  // Without this task group there is no dummy body, and then no touch can start super mode.
  if (!hasSceneTaskGroup(kDummyBodyGroup)) return;
  cEshEmWorkT09DummyBody* body = new cEshEmWorkT09DummyBody(this);
  body->attachToLayer(kDummyBodyGroup, nullptr);
}

void cEmWorkT09::switchToTurn(float delay) {
  changeAction(&cEmWorkT09::em_T09_co_actTurn, "em_T09_co_actTurn", new QelCoArgsTurn(delay));
}

void cEmWorkT09::checkWallClear() {
  // Matters only while the enemy moves free of the terrain, as it does when it comes out of a
  // wall.
  if (!mAdjustControl || mAdjustControl->mState != QelAdjustControl::kFree) return;
  cLocalParams& p = *mLocalParams;
  const SizeTable& s = sizeOf(p.mSize);
  // One pixel of margin on each side: the large box of 10 by 10 is tested with half extents of 6,
  // the small one of 6 by 6 with 4.
  const float hw = static_cast<float>(s.box[2]) / 2 + 1.0f;
  const float hh = static_cast<float>(s.box[3]) / 2 + 1.0f;
  if (isRectBlocked(mObjController.mPosition, hw, hh)) return;
  // Counts down only on passes where the rectangle is clear. It is not refilled when a wall gets
  // in the way again, so separate clear spells add up.
  p.mWallClearTimer -= p.mDeltaTime;
  if (p.mWallClearTimer <= 0.0f) setTerrainMode(QelAdjustControl::kGround);
}

void cEmWorkT09::checkCrush() {
  cLocalParams& p = *mLocalParams;
  const SizeTable& s = sizeOf(p.mSize);
  // Tests just the core of the box, so touching a wall does not count: the half extents are 2 for
  // the large size and 0, a single point, for the small.
  const float hw = static_cast<float>(s.box[2]) / 2 - 3.0f;
  const float hh = static_cast<float>(s.box[3]) / 2 - 3.0f;
  if (mAdjustControl && mAdjustControl->mState == QelAdjustControl::kGround &&
      isRectBlocked(mObjController.mPosition, hw, hh)) {
    p.mCrushTime += p.mDeltaTime;
  } else {
    // One pass without overlap starts the count again, so only unbroken crushing is fatal.
    p.mCrushTime = 0.0f;
  }
  if (p.mCrushTime >= kCrushFrames && !isHpEmpty()) {
    setHp(0);
    // Set before the death action starts, so the flag is already in place when that action runs.
    mStatusFlags |= kStatusNoDrop;
    startActionDieCommon();
  }
}

bool cEmWorkT09::em_T09_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cLocalParams& p = *mLocalParams;
    p.mAngle = static_cast<float>(p.mDir) * 90.0f;
    const QelVec3 f = facing();
    const float push = sizeOf(p.mSize).pushBack;
    switch (p.mMode) {
      case kAmbushFront:
      case kAmbushGroup: {
        const float d = p.mMode == kAmbushGroup ? push * 1.5f : push;
        // Moves the enemy back against its facing, into the wall: 8 pixels for a large one, 12 in
        // the group mode. This needs the position that createFromSet sets after construction, so
        // the first pass must not come before that.
        setControllerPosition(mObjController.mPosition - f * d);
        flags() |= kAppearing;
        // Group ambushers cannot be hit until em_T09_co_actApp lets them out. Front ambushers are
        // not switched off, so a hit can reach them while they still hide.
        if (p.mMode == kAmbushGroup) setHitEnable(false);
        changeAction(&cEmWorkT09::em_T09_co_actApp, "em_T09_co_actApp");
        break;
      }
      case kTriggerArea:
        setHitEnable(false);
        changeAction(&cEmWorkT09::em_T09_co_actTriggerArea, "em_T09_co_actTriggerArea");
        break;
      default: changeAction(&cEmWorkT09::em_T09_co_actStay, "em_T09_co_actStay"); break;
    }
  }
  for (;;) {
    // Cleared on each pass, so an action that sets no move leaves the enemy standing instead of
    // repeating the last hop's step.
    mLocalParams->mMove = QelVec3();
    mLocalParams->mDeltaTime = getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      // The angle is kept in degrees here, while the sequence controller takes radians.
      p.mSeqCtrl.mAngle = p.mAngle * kPi / 180.0f;
      p.mSeqCtrl.update(p.mSize);
      // A trigger area is left out, so it cannot be crushed before it has released its group.
      if (p.mMode != kTriggerArea) checkCrush();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actApp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setCtrlLayer(kHiddenLayer);
  setTerrainMode(QelAdjustControl::kFree);
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      if (p.mMode == kAmbushFront) {
        QelVec3 target;
        getTargetPlayerPos(target, true);
        const float h = sizeOf(p.mSize).detectReach;
        // The detection box starts at the enemy and stretches ahead of it. A large one at x = 100
        // facing right has its centre at 156 and sees x from 100 to 212, with 24 to either side.
        const QelVec3 c = mObjController.mPosition + facing() * h;
        // The exact comparison works because the angle is still the whole multiple of 90 set by
        // em_T09_co_preProc; nothing turns the enemy while it hides.
        const bool wide = p.mAngle == 90.0f || p.mAngle == 270.0f;
        const float hx = wide ? h : kDetectHalfWidth;
        const float hy = wide ? kDetectHalfWidth : h;
        if (std::fabs(target.x - c.x) <= hx && std::fabs(target.y - c.y) <= hy) flags() |= kReleased;
      }
      // The flag may come from the test above or from a trigger area. Group ambushers skip that
      // test and depend on the trigger area alone.
      if ((flags() & kReleased) != 0) {
        setHitEnable(true);
        changeAction(&cEmWorkT09::em_T09_co_actMove, "em_T09_co_actMove");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 start; QelVec3 f; QelVec3 s; float a0 = 0.0f; float x = 0.0f; float y = 0.0f;
                float turn = 0.0f; float duration = 1.0f; float t = 0.0f; float appearing = 0.0f;
                bool bumped = false;);
  // Stands outside the begin and end pair, so the bit is also dropped when the coroutine is
  // entered with resume at -1 and does not reach its normal end.
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~kAppearing);
  QEL_CO_BEGIN();
  {
    cLocalParams& p = *mLocalParams;
    requestTrack(kHop);
    L.start = mObjController.mPosition;
    L.f = facing();
    L.s = rotateVector(L.f, 90.0f);
    L.a0 = p.mAngle;
    p.mHopCount += 1;
    bool aimed = false;
    // Gives one aimed hop per cycle. Each hop before the last has a chance of 1 in 10, and the
    // last one aims if none has yet. The flag is tested before the block below resets it for the
    // next cycle.
    if ((flags() & kAimedDone) == 0 && (p.mHopCount >= kCycleHops || getRandom() % 10 == 0)) {
      aimed = true;
      flags() |= kAimedDone;
    }
    if (p.mHopCount >= kCycleHops) {
      flags() &= static_cast<uint8_t>(~kAimedDone);
      p.mHopCount = 0;
    }
    const SizeTable& size = sizeOf(p.mSize);
    const int32_t mode = (flags() & kSuper) != 0 ? 1 : 0;
    const float side = size.sideOffset[mode];
    const float base = size.forwardBase;
    if (aimed) {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      // Tries the six landing points a random hop could also pick, left or right at one to three
      // forward steps, and keeps the one nearest the player. The negative start value means that
      // none has been taken yet.
      float best = -1.0f;
      for (float sx : {side, -side}) {
        for (int32_t k = 1; k <= 3; ++k) {
          const float fy = base * static_cast<float>(k);
          const float d = (L.start + L.s * sx + L.f * fy - target).length();
          if (best < 0.0f || d < best) {
            best = d;
            L.x = sx;
            L.y = fy;
          }
        }
      }
    } else {
      L.x = (getRandom() & 1) != 0 ? -side : side;
      L.y = base + base * static_cast<float>(getRandom() % 3);
    }
    L.turn = L.x > 0.0f ? 90.0f : -90.0f;
    const float length = std::sqrt(L.x * L.x + L.y * L.y);
    // Speed is per second and the duration in frames. A normal large hop of 40 sideways and 32
    // forward is about 51.2 long, so it takes 51.2 * 1.15 / 160 * 60, or about 22 frames.
    L.duration = length * kHopDurationFactor / std::max(size.hopSpeed[mode], 1.0f) * 60.0f;
    L.t = 0.0f;
    // Drops the bump of an earlier hop, which would otherwise steer the next turn.
    flags() &= static_cast<uint8_t>(~kBumpBits);
    playSe(kHopSound);
    L.appearing = kAppearingFrames;
    L.bumped = false;
  }
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      const uint32_t contact = mAdjustControl ? mAdjustControl->mResult.flags : 0u;
      const float a = p.mAngle;
      uint8_t bump = 0;
      // A contact ends the hop only if the heading points towards that side. Heading 45 reacts to
      // a wall on the right or above but ignores one on the left or below, so the enemy can leave
      // a wall it still touches.
      if ((contact & kContactRight) != 0 && a <= 180.0f) bump = kBumpRight;
      else if ((contact & kContactLeft) != 0 && (a >= 180.0f || a <= 0.0f)) bump = kBumpLeft;
      else if ((contact & kContactBelow) != 0 && a >= 90.0f && a <= 270.0f) bump = kBumpDown;
      else if ((contact & kContactAbove) != 0 && (a >= 270.0f || a <= 90.0f)) bump = kBumpUp;
      if (bump != 0) {
        flags() |= bump;
        L.bumped = true;
        // Leaves before mMove is set, so the hop adds no further step into the wall.
        break;
      }
      checkWallClear();
      L.appearing -= p.mDeltaTime;
      // The bit outlasts the release by 4 frames, and in that time a hit can still start the
      // struggle.
      if (L.appearing <= 0.0f) flags() &= static_cast<uint8_t>(~kAppearing);
      L.t = std::min(L.t + p.mDeltaTime, L.duration);
      const float e = kPi * std::clamp(L.duration > 0.0f ? L.t / L.duration : 1.0f, 0.0f, 1.0f);
      // Follows a quarter of an ellipse: off along the facing, arriving sideways, which suits the
      // 90 degree turn below. Halfway in time it has covered about 71 percent of the forward part,
      // 29 percent of the side part and 45 degrees.
      const QelVec3 target = L.start + L.s * (L.x * (1.0f - std::cos(e / 2))) + L.f * (L.y * std::sin(e / 2));
      // Measured from the actual position and not from the previous target, so a shift made by
      // something else is caught up on the next pass.
      p.mMove = target - mObjController.mPosition;
      p.mAngle = wrapDeg(L.a0 + L.turn * (1.0f + std::cos(e + kPi)) / 2);
      if (L.t >= L.duration) break;
    }
    QEL_CO_YIELD();
  }
  flags() &= static_cast<uint8_t>(~kAppearing);
  setCtrlLayer(kSeqLayer);
  // From here on checkCrush can count, as it looks only at the ground state.
  setTerrainMode(QelAdjustControl::kGround);
  if (!isHpEmpty()) {
    if (L.bumped) switchToTurn(0.0f);
    else changeAction(&cEmWorkT09::em_T09_co_actStay, "em_T09_co_actStay");
  }
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actTurn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float delay = 0.0f; float from = 0.0f; float target = 0.0f; float sign = 1.0f; float w = 0.0f;
                float duration = 0.0f; float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsTurn);
  requestTrack(kWait);
  L.delay = A.delay;
  while (L.delay > 0.0f) {
    L.delay -= mLocalParams->mDeltaTime;
    QEL_CO_YIELD();
  }
  {
    cLocalParams& p = *mLocalParams;
    // With no bump recorded, as may be the case after the start of super mode, the enemy turns
    // about. Otherwise the matching bit below sends it straight away from the wall.
    float target = p.mAngle + 180.0f;
    const uint8_t f = flags();
    if ((f & kBumpDown) != 0) target = 0.0f;
    else if ((f & kBumpLeft) != 0) target = 90.0f;
    else if ((f & kBumpUp) != 0) target = 180.0f;
    else if ((f & kBumpRight) != 0) target = 270.0f;
    // Adds -18 to 18 degrees in steps of 6. After a wall on the right the target is therefore
    // between 252 and 288.
    target += static_cast<float>(getRandom() % 7) * 6.0f - 18.0f;
    L.target = wrapDeg(target);
    requestTrack(kHop);
    const float d = shortestTurnDeg(p.mAngle, L.target);
    L.from = p.mAngle;
    L.sign = d < 0.0f ? -1.0f : 1.0f;
    L.w = std::fabs(d);
    // The time grows with the angle: a large enemy needs 36 frames for 180 degrees and 18 for 90.
    L.duration = L.w / 180.0f * sizeOf(p.mSize).turnTime;
    mCounterTime = L.duration;
    L.t = 0.0f;
  }
  // With no angle to cover the duration is 0 as well, so skipping the loop avoids dividing by it.
  if (L.w > 0.0f) {
    for (;;) {
      L.t += mLocalParams->mDeltaTime;
      mLocalParams->mAngle = wrapDeg(L.from + L.sign * std::min(L.t / L.duration, 1.0f) * L.w);
      if (L.t >= L.duration) break;
      QEL_CO_YIELD();
    }
  }
  mLocalParams->mAngle = L.target;
  if (!isHpEmpty()) changeAction(&cEmWorkT09::em_T09_co_actStay, "em_T09_co_actStay");
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // There is no yield in this action, so it adds no pause of its own: it ends the hop track and
  // starts a new hop.
  requestTrack(kWait);
  if (!isHpEmpty()) changeAction(&cEmWorkT09::em_T09_co_actMove, "em_T09_co_actMove");
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actStruggle(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~kAppearing);
  QEL_CO_BEGIN();
  {
    cLocalParams& p = *mLocalParams;
    requestTrack(kStruggle);
    flags() |= kReleased;
    const SizeTable& s = sizeOf(p.mSize);
    const QelVec3 f = facing();
    // Works its way out along the facing: a large enemy by 48 over 20 frames, a small one by 32
    // over 12.
    mObjController.tween(QelObjController::kPosX, 2, false, f.x * s.struggleDistance, s.struggleTime);
    mObjController.tween(QelObjController::kPosY, 2, false, f.y * s.struggleDistance, s.struggleTime);
    mCounterTime = kStruggleWait;
  }
  // The wait is longer than either push. The loop after it covers a tween that is still running,
  // so terrain contact returns only once the motion is over.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStruggleWait));
  while (hasTweenChannel(QelObjController::kPosX) || hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  setCtrlLayer(kSeqLayer);
  setTerrainMode(QelAdjustControl::kGround);
  if (!isHpEmpty()) changeAction(&cEmWorkT09::em_T09_co_actStay, "em_T09_co_actStay");
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actStartSuperMode(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) showBlinkLevel(kBlinkNone);
  QEL_CO_BEGIN();
  requestTrack(kStruggle);
  flags() |= kSuper;
  // From now on the damage colours are the super mode's.
  std::copy(std::begin(mLocalParams->mBlinkTracks), std::end(mLocalParams->mBlinkTracks), mPaletteLabels);
  // Comes after the labels are copied, so the new colours are the ones used.
  showBlinkLevel(kBlinkNone);
  playSe(kSuperSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSuperStartWait));
  // Leaves through a turn and not a hop, so the enemy changes its heading before it sets off at
  // super speed.
  if (!isHpEmpty()) switchToTurn(0.0f);
  QEL_CO_END();
}

bool cEmWorkT09::em_T09_co_actTriggerArea(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const cLocalParams& p = *mLocalParams;
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const QelVec3& at = mObjController.mPosition;
      // A zero extent is an empty area: it never triggers.
      const bool inside = p.mAreaHalfWidth > 0.0f && p.mAreaHalfHeight > 0.0f &&
                          std::fabs(target.x - at.x) <= p.mAreaHalfWidth &&
                          std::fabs(target.y - at.y) <= p.mAreaHalfHeight;
      if (inside) {
        // Marks the ambushers with the same group number that are in the list at this moment; each
        // one acts on the flag in its own em_T09_co_actApp. Enemies of other types give a null
        // cast and are skipped.
        std::vector<cEmWork*> enemies;
        if (cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies)) group->getEmWorkList(enemies);
        for (cEmWork* e : enemies) {
          cEmWorkT09* other = cEmWorkT09::dtiCast(e);
          if (other != nullptr && other->mLocalParams->mMode == kAmbushGroup && other->mLocalParams->mGroup == p.mGroup)
            other->flags() |= kReleased;
        }
        // The area works once and removes itself, even if it found nobody to release.
        setKill(true);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- the dummy body ----

cEshEmWorkT09DummyBody::cEshEmWorkT09DummyBody(cEmWorkT09* owner) : cEshWork(0, 0, 0, 0, 0) {
  // The link has to be locked before each use, as the enemy may be gone by then.
  mOwnerLink = owner;
  mSeqCtrl.setupSeq(cEmWorkT09::kPackage, this, cEmWorkT09::kWait, true);
  mSeqCtrl.update(cEmWorkT09::kLarge);
  // Only its rectangles count: it is never drawn.
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->mParams.mVisible = 0;
  mLayerIndex = kDummyBodyGroup;
  mHitParams->mAttackData = kTriggerRects;
  mHitParams->mAttackDataCount = 2;
  mHitParams->mDefenceKinds = kBodyDefence;
  mHitParams->mDefenceKindCount = 2;
  // Group 2 meets the enemies' group, so the barrier's rectangles and the
  // trigger rectangles are tested against each other.
  setHitGroup(kDummyBodyHitGroup);
  mHitFlags &= ~static_cast<uint32_t>(kAutoHp);
  setHitEnable(true);
  changeAction(&cEshEmWorkT09DummyBody::co_updateEsh, "co_updateEsh");
}

cEshEmWorkT09DummyBody::~cEshEmWorkT09DummyBody() = default;

bool cEshEmWorkT09DummyBody::isGimmick15(cWork* work) {
  const cGmkWork15* gimmick = cGmkWork15::dtiCast(work);
  // The gimmick has to be switched on; in other states it neither passes canBeHitBy nor starts
  // super mode.
  return gimmick != nullptr && gimmick->mWorkDef == cGmkWork15::kWorkDef && gimmick->mState == cGmkWork15::kOn;
}

bool cEshEmWorkT09DummyBody::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  // Turns away everything except an active gimmick, so ordinary attacks do not land on this body.
  // The final decision is left to the attacker.
  if ((mHitFlags & kHitEnable) == 0 || attacker == nullptr || !isGimmick15(attacker)) return false;
  return attacker->canHitTarget(this, contact);
}

void cEshEmWorkT09DummyBody::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  cWork* other = getContactOwnWork(contact);
  if (!isGimmick15(other)) return;
  // If the enemy no longer exists the touch has no effect.
  if (cEmWorkT09::SPtr owner = mOwnerLink.lock()) owner->startSuperMode();
}

bool cEshEmWorkT09DummyBody::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cEmWorkT09::SPtr owner = mOwnerLink.lock();
      // Ends the loop once the enemy is gone or marked for removal, and the body then removes
      // itself. The locked pointer lives only inside these braces, so it is not held across the
      // yield.
      if (!owner || owner->isKill()) break;
      mStatusFlags |= kStatusNoSparkAsAttacker | kStatusNoSparkAsTarget;
      // Copies position, angle and size on each pass, so the rectangles here stay on those of the
      // enemy through hops, turns and tweens.
      setControllerPosition(owner->mObjController.mPosition);
      mSeqCtrl.mAngle = owner->mLocalParams->mAngle * kPi / 180.0f;
      mSeqCtrl.update(owner->mLocalParams->mSize);
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
