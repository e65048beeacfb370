/*
 * Runs a neck segment that copies its pose from a head. Once battle tasks start, coMain mirrors
 * the head's look and visibility, coActionMain swings the segment along the pose tables, and
 * coFloat adds the head's wobble between swings. The head's control flags choose who writes the
 * position: moving and head-up flags drive the swing, the idle flag drives the wobble. When the
 * head is gone or out of hit points, coActionMain hands over to coActionDead, which drops the
 * segment; coActionDieCommon is the segment's own death. The head is held weakly, so it is looked
 * up afresh on each pass.
 */
#include "game/bosses/boss04/cBsWork04Neck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"

QEL_DEFINE_DTI(cBsWork04Neck, cBsWork)

const float cBsWork04Neck::kAngles[4][kSegments] = {
    {218.0f, 243.0f, 240.0f, 239.0f},
    {199.0f, 210.0f, 207.0f, 206.0f},
    {180.0f, 186.0f, 184.0f, 182.0f},
    {147.0f, 172.0f, 169.0f, 168.0f},
};
// Degrees of sprite turn, with the same row and column meaning as the angle table. A swing reads
// both tables at one row and column, so they must be edited together.
const float cBsWork04Neck::kRotations[4][kSegments] = {
    {0.0f, 0.0f, 0.0f, 0.0f},
    {-35.0f, -35.0f, -32.0f, -22.0f},
    {-56.0f, -56.0f, -56.0f, -50.0f},
    {-61.0f, -61.0f, -61.0f, -55.0f},
};
// Segment 0 has radius 0, so it stays on the pivot whatever angle it is given and shows a swing
// only through its rotation.
const float cBsWork04Neck::kRadii[kSegments] = {0.0f, 31.0f, 57.0f, 80.0f};

namespace {

const HitAttackData kContactRows[3] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0},
                                       {1, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kDefenceRows[] = {0};
constexpr int32_t kDisplayRect[4] = {-16, 0, 64, 64};
constexpr int32_t kSortKinds[3] = {2, 6, 4};
constexpr float kMoveLimit = 16.0f;
constexpr float kPi = 3.14159265f;
// Downward acceleration of both falls; starting from rest, the speed after 10 time units is -3.75.
constexpr float kFall = -0.375f;
constexpr uint32_t kGroundContact = 0x4u | 0x40u;
constexpr int32_t kGroup = 6;

// The segment row a head's sort key stands for.
int32_t rowOfSortKey(float key) {
  // Exact float comparison: a head key that is even slightly off -400 or 100 falls through to row
  // 0.
  if (key == -400.0f) return 2;
  if (key == 100.0f) return 1;
  return 0;
}

// Bounds the slot to the three slot rows, so a stray 3 cannot pick the head-up pose; it becomes 0
// without a message.
int32_t slotRow(int32_t slot) { return slot >= 0 && slot < 3 ? slot : 0; }

// Index tables are read only inside their bounds; a bad index is told once.
int32_t checkedIndex(int32_t value, int32_t limit, const char* what) {
  if (value >= 0 && value < limit) return value;
  // One flag serves both callers and all segments, so a bad segment index also silences a later
  // bad head identity.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "cBsWork04Neck: %s %d out of range counts as 0\n", what, value);
  }
  return 0;
}

}  // namespace

cBsWork04Neck::cBsWork04Neck(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork(a, b, c, d, userWord) {
  setWorkDef(cBsWork04::kWorkDef);
  if (getViewType() == kViewTop && mAdjustControl)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  cResourceDesc desc;
  desc.mOsbName = cBsWork04::kPackage;
  desc.mPaletteGroup = static_cast<int32_t>(hashName(cBsWork04::kPalette));
  desc.mBox[0] = 0;
  desc.mBox[1] = -8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kContactRows;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kDefenceRows;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = cBsWork04::kHitLabel;
  desc.mCenterOffset = QelVec3(-16.0f, 0.0f, 0.0f);
  desc.mDrawLayer = kLayer;
  desc.mFacePlayer = 0;
  setupResource(desc);
  setHitEnable(true);
  // The head's identity doubles as its starting slot here: head 1 gives its segments the colour
  // and hit setting of slot 1 until coMain takes the look from the head's sort key.
  const int32_t i = headIdentity(), k = segment();
  const cBsWork04Head::SlotLook& look = cBsWork04Head::kSlots[i];
  if (QelObjSeq* seq = mSeq.get())
    for (int ch = 0; ch < 3; ++ch) seq->mParams.mLocalColor[ch] = look.colour;
  setHitEnable(look.hit);
  if (::getCurrentScene() != nullptr) {
    setDispSortRect(this, mSeq.get(), kDisplayRect);
    addDispSortObjSeq(this, mSeq.get(), cBsWork04::getPartSortKey(kSortKinds[i], static_cast<uint32_t>(k)));
  }
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mStatusFlags |= kStatusUntargetable;
}

cBsWork04Neck::~cBsWork04Neck() { mHead.reset(); }

cBsWork04Neck* cBsWork04Neck::create(cBsWork04Head* head, int32_t k) {
  // Checked before anything is allocated, so no segment is made that could not be attached to the
  // group.
  if (head == nullptr || !hasSceneTaskGroup(kGroup)) return nullptr;
  cBsWork04Neck::SPtr neck = new cBsWork04Neck(head->mCreateArgs[0], k, 0, 0);
  neck->setPosition(head->mPlacedPos.x, head->mPlacedPos.y, head->mPlacedPos.z);
  neck->attachToLayer(kGroup, nullptr);
  if (cBsWork04Neck* typed = dtiCast(neck.get())) typed->mHead = head;
  // The local shared pointer ends here; the caller receives a plain pointer and no ownership.
  return neck.get();
}

int32_t cBsWork04Neck::segment() const { return checkedIndex(mCreateArgs[1], kSegments, "segment index"); }
int32_t cBsWork04Neck::headIdentity() const { return checkedIndex(mCreateArgs[0], 3, "head identity"); }

cBsWork04Head* cBsWork04Neck::presentHead() const {
  cBsWork04Head* head = mHead.get();
  return head != nullptr && !head->isKill() ? head : nullptr;
}

cBsWork04Head* cBsWork04Neck::aliveHead() const {
  cBsWork04Head* head = presentHead();
  return head != nullptr && !head->isHpEmpty() ? head : nullptr;
}

// Works from the fixed placed position, not from the current one, so repeated calls do not drift.
// Segment 3 at 180 degrees lands 80 to the left of the pivot; z is kept.
void cBsWork04Neck::placeAt(float angle) {
  const float a = angle * kPi / 180.0f, r = kRadii[segment()];
  setControllerPosition(
      QelVec3(mPlacedPos.x + r * std::cos(a), mPlacedPos.y + r * std::sin(a), mObjController.mPosition.z));
}

void cBsWork04Neck::applyRotation() {
  if (QelObjSeq* seq = mSeq.get()) {
    // The matrix is rebuilt from identity because rotateZ adds to what is there; without the reset
    // the turn would grow with each call.
    seq->mParams.mLocalMatrix.setIdentity();
    seq->mParams.mLocalMatrix.rotateZ(mRot * kPi / 180.0f);
  }
}

void cBsWork04Neck::applyHeadLook() {
  cBsWork04Head* head = presentHead();
  if (head == nullptr) return;
  // Segments are spaced 100 apart behind the head's key: for -400 they get -300, -200, -100 and 0.
  const float key = head->mSortKey + 100.0f + 100.0f * static_cast<float>(segment());
  const cBsWork04Head::SlotLook& look = cBsWork04Head::kSlots[rowOfSortKey(head->mSortKey)];
  if (QelObjSeq* seq = mSeq.get())
    for (int c = 0; c < 3; ++c) seq->mParams.mLocalColor[c] = look.colour;
  setHitEnable(look.hit);
  if (::getCurrentScene() != nullptr) addDispSortObjSeq(this, mSeq.get(), key);
}

void cBsWork04Neck::startBattleTasks() {
  applyHitParam();
  const int32_t i = headIdentity(), k = segment();
  placeAt(kAngles[i][k]);
  mRot = kRotations[i][k];
  applyRotation();
  if (cBsWork04Head* head = presentHead()) {
    if (QelObjSeq* seq = mSeq.get())
      if (QelObjSeq* headSeq = head->mSeq.get()) seq->setPaletteResource(headSeq->textureSet());
    char track[16];
    // Track numbers run against the head identity: head 0 with segment 0 plays Neck03_01, head 2
    // with segment 3 plays Neck01_04.
    std::snprintf(track, sizeof track, "Neck0%d_0%d", 3 - i, k + 1);
    mSeq.play(hashName(track));
  }
  startCoroutine(&cBsWork04Neck::coFloat, new QelCoArgsAction, 512);
  startCoroutine(&cBsWork04Neck::coHitActionCheck, nullptr, kHitCheckPriority);
  startCoroutine(&cBsWork04Neck::coCounterReception, nullptr, kCounterPriority);
  mStatusEffect = emWorkHooks().createStatusEffect(this);
}

bool cBsWork04Neck::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBattleTasks();
  // Hits stay off during the appearance. The later enable is provisional, since coMain sets it
  // again from the head's slot look.
  setHitEnable(false);
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

// Ends at once, so the segment adds no start step of its own to the appearance.
bool cBsWork04Neck::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cBsWork04Neck::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cBsWork04Neck::coActionMain, "coActionMain", new QelCoArgsAction);
  for (;;) {
    {
      cBsWork04Head* head = presentHead();
      if (head == nullptr) break;
      // A head without hit points still passes on its visibility but no longer its look; otherwise
      // the look could switch hits back on after coActionDead turned them off.
      if (!head->isHpEmpty()) applyHeadLook();
      if (QelObjSeq* seq = mSeq.get())
        if (QelObjSeq* headSeq = head->mSeq.get()) seq->mParams.mVisible = headSeq->mParams.mVisible;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04Neck::coActionMain(QEL_CO_PARAMS) {
  // Values kept across a yield live in L. The mode of -1 matches no real mode, so the first pass
  // counts as a change.
  QEL_CO_LOCALS(float t = 0.0f; float startAngle = 0.0f; float startRot = 0.0f; int32_t mode = -1;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      cBsWork04Head* head = aliveHead();
      if (head == nullptr) break;
      const int32_t k = segment();
      const uint32_t flags = head->mCtrlFlags;
      int32_t mode = 3, row = 0;
      float span = 1.0f, m0 = 0.5f, m1 = 0.5f;
      // Moving wins over the head-up rise, and the rise over the return. The return keeps row 0,
      // so it ends in the pose of slot 0.
      if ((flags & cBsWork04Head::kMoving) != 0) {
        mode = 0;
        row = slotRow(head->mNextSlot);
        span = 60.0f;
      } else if ((flags & cBsWork04Head::kHeadUpRise) != 0) {
        mode = 1;
        row = kRowHeadUp;
        span = 20.0f;
        m0 = 1.0f;
        m1 = 0.1f;
      } else if ((flags & cBsWork04Head::kHeadUpReturn) != 0) {
        mode = 2;
        span = 180.0f;
      }
      // Restarts the clock when the kind of movement changes. Example: segment 2 going from slot 0
      // to slot 2 runs from 240 towards 184 degrees, and at time 30 of 60 s is 0.5.
      if (mode != L.mode) {
        L.t = 0.0f;
        L.mode = mode;
      }
      if (mode < 3) {
        const float s = L.t / span;
        placeAt(cBsWork04Head::hermite(L.startAngle, kAngles[row][k], s, m0, m1));
        mRot = cBsWork04Head::hermite(L.startRot, kRotations[row][k], s, m0, m1);
        applyRotation();
        L.t += getDeltaTime();
      } else {
        // Outside a swing the current pose is recorded continually, wobble included, so the next
        // swing starts where the segment really is instead of jumping to the table angle.
        L.t = 0.0f;
        L.startAngle = kAngles[slotRow(head->mSlot)][k] + head->mAngle - head->slotAngle();
        L.startRot = mRot;
      }
    }
    QEL_CO_YIELD();
  }
  changeAction(&cBsWork04Neck::coActionDead, "coActionDead", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork04Neck::coFloat(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // A segment out of its own hit points falls on its own: the wobble
      // would hold it in the air.
      cBsWork04Head* head = aliveHead();
      if (head == nullptr || isHpEmpty()) break;
      if ((head->mCtrlFlags & cBsWork04Head::kIdle) != 0)
        placeAt(kAngles[slotRow(head->mSlot)][segment()] + head->mAngle - head->slotAngle());
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04Neck::landed() {
  return isGrounded() || (mAdjustControl->mResult.flags & kGroundContact) != 0;
}

// The falls measure what the segment really moved in the last frame: the
// terrain stops it there, so a segment at rest always comes to its end.
bool cBsWork04Neck::coActionDead(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last;);
  QEL_CO_BEGIN();
  setHitEnable(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kFall, QelObjController::kForever);
  L.last = mObjController.mPosition;
  for (;;) {
    {
      const QelVec3 moved = mObjController.mPosition - L.last;
      L.last = mObjController.mPosition;
      if (landed()) {
        // Rebounds at half the speed of the last frame: a drop of 8 gives 4 upwards. The fall ends
        // once a grounded frame moved at most 1.
        setTweenVelocityAccel(QelObjController::kPosY, -0.5f * moved.y, kFall, QelObjController::kForever);
        if (moved.length() <= 1.0f) break;
      }
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  stopMove();
  endAsDefeated();
  QEL_CO_END();
}

// Same delay and fall as coActionDead but without the rebound; it waits until the segment is
// grounded and has moved at most 1 in the last frame.
bool cBsWork04Neck::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kFall, QelObjController::kForever);
  L.last = mObjController.mPosition;
  for (;;) {
    {
      const QelVec3 moved = mObjController.mPosition - L.last;
      L.last = mObjController.mPosition;
      if (landed() && moved.length() <= 1.0f) break;
    }
    QEL_CO_YIELD();
  }
  // The fall tween has no end of its own, so it must be stopped before the segment is ended.
  stopAllTweens();
  stopMove();
  endAsDefeated();
  QEL_CO_END();
}
