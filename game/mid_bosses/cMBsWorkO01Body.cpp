/*
 * Gives the bodies their shared behaviour: an idle animation cycle, an endless bounce between
 * floor and walls, a splash on entering water, and a death. The three sizes differ through a table
 * of boxes and bounce rows and through a few overrides. A large or middle death plays its split
 * track, then takes two waiting bodies of the next size from the manager, gives each a row and a
 * direction, and sets them bouncing. Small bodies end the chain. Their death differs between the
 * first match and the rematch, and in the rematch again for the last one.
 */
#include "game/mid_bosses/cMBsWorkO01Body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork00.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI_ABSTRACT(MBsWorkO01::cBase, cMBsWorkO01)
QEL_DEFINE_DTI(MBsWorkO01::cLarge, MBsWorkO01::cBase)
QEL_DEFINE_DTI(MBsWorkO01::cMiddle, MBsWorkO01::cBase)
QEL_DEFINE_DTI(MBsWorkO01::cSmall, MBsWorkO01::cBase)

namespace MBsWorkO01 {

namespace {

using Ctl = QelObjController;
using Result = QelAdjustControlResult;
// A push from a body counts like terrain. The push names give the direction of the push, so an
// obstacle on the right shows as a wall at plus x or as a push towards minus x.
constexpr uint32_t kFloorContact = Result::kFloorLift | Result::kBodyPushUp;
constexpr uint32_t kWallRight = Result::kWallPlusX | Result::kBodyPushMinusX;
constexpr uint32_t kWallLeft = Result::kWallMinusX | Result::kBodyPushPlusX;
constexpr int32_t kSplitTrack = 8, kDeadStartTrack = 9, kDeadTrack = 10;
constexpr int32_t kEffectLayer = 8, kBattleEffectLayer = 23;
constexpr float kShakeAmplitude = 50.0f, kShakeFrames = 30.0f;

// The row counts in kSizes must match these arrays, and the row numbers dealt out at a split must
// stay within them: 0 to 3 for the middle bodies, 0 to 5 for the small ones.
constexpr cBase::Bound kLargeRows[1] = {{176, 80}};
constexpr cBase::Bound kMiddleRows[4] = {{128, 112}, {160, 32}, {128, 80}, {192, 80}};
constexpr cBase::Bound kSmallRows[6] = {{160, 96}, {192, 64}, {96, 128}, {144, 80}, {128, 112}, {176, 64}};
const cBase::SizeInfo kSizes[cBase::kSizeCount] = {
    {"MBS_O01_01", {0, -4, 48, 56}, 12.0f, 1, kLargeRows},
    {"MBS_O01_02", {0, -6, 42, 38}, 8.0f, 4, kMiddleRows},
    {"MBS_O01_03", {0, -2, 30, 28}, 0.0f, 6, kSmallRows},
};
constexpr const char* kSizeWords[cBase::kSizeCount] = {"Large_", "Middle_", "Small_"};
// The entries of the track table; null where a size has none.
constexpr const char* kTrackNames[cBase::kSizeCount][cBase::kTracksPerSize] = {
    {"A_Wait", "A_Blink", "B_Wait", "B_Blink", "C_Wait", "C_Blink", "D_Wait", "D_Blink", "Split_Start", nullptr,
     nullptr},
    {"A_Wait", "A_Blink", "B_Wait", "B_Blink", "C_Wait", "C_Blink", "D_Wait", "D_Blink", "Split_Start", nullptr,
     nullptr},
    {"A_Wait", "A_Blink", "B_Wait", "B_Blink", "C_Wait", nullptr, nullptr, nullptr, nullptr, "Dead_Start", "Dead"},
};
const HitAttackData kBodyAttacks[1] = {{0, 0, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};

void playLoose(cWork& w, uint32_t label) {
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cBsWork::kSoundGroup, 0.0f, cBsWork::kSoundPriority);
}

// Sets the body's death mark however its death coroutine ends.
struct DeathGuard {
  // Weak, so the guard neither keeps the body alive nor touches one that is gone. It does nothing
  // until the coroutine assigns it.
  QelTWeakPointer<cBase> body;
  ~DeathGuard() {
    if (body) body->mDeathDone = 1;
  }
};

// Stops the bounce's motions when the bounce is ended from outside.
struct BoundGuard {
  // The bounce sets its motions to run forever, so without this they would carry on into the
  // action that follows, such as the split.
  QelTWeakPointer<cBase> body;
  ~BoundGuard() {
    if (!body) return;
    body->mObjController.stopTween(Ctl::kPosX);
    body->mObjController.stopTween(Ctl::kPosY);
  }
};

}  // namespace

// ---- constants ----

const cBase::SizeInfo& cBase::sizeInfo(int32_t sizeType) {
  return kSizes[sizeType >= 0 && sizeType < kSizeCount ? sizeType : 0];
}

// The launch speed that just reaches `height`, the time up and down again, and the sideways speed
// that covers `distance` in that time. Height 100, distance 80 and gravity 0.5 give vy 10, time 40
// and vx 2. Height and gravity must be above 0, or the divisions break down.
cBase::BoundSpeeds cBase::boundSpeeds(float height, float distance, float gravity) {
  BoundSpeeds s;
  s.vy = std::sqrt(2.0f * gravity * height);
  s.time = 2.0f * s.vy / gravity;
  s.vx = distance / s.time;
  return s;
}

// The hashes are built once, on the first call. Index 9 of a small body is "Small_Dead_Start";
// index 8 has no name for that size and gives 0, as does an index out of range.
uint32_t cBase::getSizeTrackHash(int32_t index) const {
  static const auto hashes = [] {
    std::array<std::array<uint32_t, kTracksPerSize>, kSizeCount> h{};
    for (int32_t s = 0; s < kSizeCount; ++s)
      for (int32_t i = 0; i < kTracksPerSize; ++i)
        h[s][i] = kTrackNames[s][i] != nullptr ? hashName((std::string(kSizeWords[s]) + kTrackNames[s][i]).c_str()) : 0;
    return h;
  }();
  const int32_t size = getSizeType();
  if (index < 0 || index >= kTracksPerSize || size < 0 || size >= kSizeCount) return 0;
  return hashes[size][index];
}

QelObjSeq::QelPlayer* cBase::playSizeTrack(int32_t index) { return mSeq.play(getSizeTrackHash(index)); }

// ---- construction ----

cBase::cBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cMBsWorkO01(a, b, c, d, userWord) {}

cBase::~cBase() = default;

// Called from the constructors of the three sizes and not from cBase's, since the size that
// selects the box and tracks comes from the derived class. It leaves the hit off until the body is
// started.
void cBase::setupBody() {
  const SizeInfo& size = info();
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = getSizeTrackHash(0);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbso01_01.osp"));
  desc.mPaletteLabels[0] = getSizeTrackHash(0);
  desc.mPaletteLabels[1] = hashName("Damage");
  std::copy(std::begin(size.rect), std::end(size.rect), desc.mBox);
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = size.hitLabel;
  desc.mCenterOffset = QelVec3(static_cast<float>(size.rect[0]), static_cast<float>(size.rect[1]), 0.0f);
  desc.mFacePlayer = 0;
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), size.rect);
  setHitOff();
}

cLarge::cLarge(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBase(a, b, c, d, userWord) {
  setupBody();
}

// The middle and small bodies wait unseen inside the large one until a
// split releases them.
cMiddle::cMiddle(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBase(a, b, c, d, userWord) {
  setupBody();
  mVisible = 0;
}

cSmall::cSmall(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBase(a, b, c, d, userWord) {
  setupBody();
  mVisible = 0;
}

void cBase::setHitOn() {
  mHitActive = 1;
  setHitEnable(true);
}

void cBase::setHitOff() {
  mHitActive = 0;
  setHitEnable(false);
}

QelTSharedPointer<cManager> cBase::lockManager() const { return mManager.lock(); }

// ---- life ----

bool cBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBattleTasks();
  QEL_CO_END();
}

// Puts the lower edge of the box on the floor. With the large body's offset of -4 and height of
// 56, the position becomes the floor plus 4 plus 28. Where the probe finds no floor, the body
// stays where it was.
void cLarge::startBattleTasks() {
  cBase::startBattleTasks();
  uint8_t hit = 0;
  QelVec3 at = mObjController.mPosition;
  const float floor = queryMapPoint(*this, at, kFloorProbeTiles, 0, &hit);
  if (!hit) return;
  const SizeInfo& size = info();
  at.y = floor - static_cast<float>(size.rect[1]) + static_cast<float>(size.rect[3]) / 2.0f;
  setControllerPosition(at);
}

bool cBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cBase::coLandWaterCheck, nullptr, kSharePriority);
  mReady = 1;
  QEL_CO_CALL(coMainChild);
  QEL_CO_END();
}

bool cBase::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Starts the idle tracks only. The hit is marked active here, but startBound() enables it once the
// battle has begun.
void cLarge::startAppear() {
  stopCoroutines(kPatternPriority);
  startCoroutine(&cBase::coSeqControl, nullptr, kPatternPriority);
  mHitActive = 1;
}

void cBase::startBound() {
  mVisible = 1;
  setHitOn();
  stopCoroutines(kPatternPriority);
  startCoroutine(&cBase::coSeqControl, nullptr, kPatternPriority);
  startBoundAction();
}

// The base version's other steps are not needed here: the large body was never hidden, and
// startAppear() already has its pattern running.
void cLarge::startBound() {
  setHitEnable(true);
  startBoundAction();
}

// Reads mBoundRow and mBoundDir, so both must be set beforehand; a row outside the size's table is
// clamped to its nearest end. Only the large body launches upward, while the others start by
// falling from the point of the split.
void cBase::startBoundAction() {
  const SizeInfo& size = info();
  const int32_t row = std::clamp(mBoundRow, 0, size.rowCount - 1);
  const Bound& b = size.rows[row];
  changeAction(&cBase::coActionBound, "coActionBound",
               new QelCoArgscoActionBound(mBoundDir, b.height, b.distance, kGravity, getSizeType() == kLarge ? 1 : 0));
}

// Judged by hit points, so a body still playing its death counts as gone. Without a manager the
// answer is no.
bool cSmall::isLastBody() const {
  const QelTSharedPointer<cManager> manager = lockManager();
  if (!manager || !manager->mWaitingBodies.empty()) return false;
  return std::all_of(manager->mActiveBodies.begin(), manager->mActiveBodies.end(),
                     [](const cBase::SPtr& b) { return !b || b->isHpEmpty(); });
}

// ---- the pattern and the bounce ----

bool cBase::coSeqControl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t stage = 0; int32_t count = 8;);
  QEL_CO_BEGIN();
  // The count keeps the cycle off the split and death tracks and off the empty entries. A small
  // body plays 0, 1, 2, 3, 4 and then 0 again, resting after the even tracks, which are the Wait
  // ones.
  L.count = getSizeType() == kSmall ? 5 : 8;
  for (;;) {
    playSizeTrack(L.stage);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    if (L.stage % 2 == 0) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestFrames));
    L.stage = (L.stage + 1) % L.count;
  }
  QEL_CO_END();
}

bool cBase::coActionBound(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(BoundGuard guard; BoundSpeeds speeds{};);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionBound);
  L.guard.body = this;
  L.speeds = boundSpeeds(A.height, A.distance, A.gravity);
  setMoveLimitX(L.speeds.vx);
  setMoveLimitY(L.speeds.vy);
  setTweenVelocity(Ctl::kPosX, A.direction * L.speeds.vx, Ctl::kForever);
  if (A.launch) {
    playLoose(*this, kBoundSound);
    setTweenVelocityAccel(Ctl::kPosY, L.speeds.vy, -A.gravity, Ctl::kForever);
  } else {
    setTweenVelocityAccel(Ctl::kPosY, 0.0f, -A.gravity, Ctl::kForever);
  }
  for (;;) {
    // Yielding before the first test matters: the contact flags could still show the floor the
    // body has just been launched from, and the sound would play twice.
    QEL_CO_YIELD();
    {
      const uint32_t contact = mAdjustControl ? mAdjustControl->mResult.flags : 0;
      if (contact & kFloorContact) {
        playLoose(*this, kBoundSound);
        setTweenVelocityAccel(Ctl::kPosY, L.speeds.vy, -A.gravity, Ctl::kForever);
      }
      // Turns only on contact at the side it is moving towards. After a right wall flips the
      // direction to minus, a right contact that lingers for another frame is ignored and cannot
      // turn the body back into the wall.
      if ((A.direction > 0.0f && (contact & kWallRight)) || (A.direction < 0.0f && (contact & kWallLeft))) {
        A.direction = -A.direction;
        setTweenVelocity(Ctl::kPosX, A.direction * L.speeds.vx, Ctl::kForever);
      }
    }
  }
  QEL_CO_END();
}

bool cBase::coLandWaterCheck(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float threshold = 0.0f; uint8_t dipped = 0;);
  QEL_CO_BEGIN();
  {
    const SizeInfo& size = info();
    // The height at which the box's lower edge meets the water. For a small body, with offset -2
    // and height 28, that is the water line plus 16. It is worked out once, so a later change to
    // mWaterLineY would not move it.
    L.threshold = mWaterLineY - static_cast<float>(size.rect[1]) + static_cast<float>(size.rect[3]) / 2.0f;
  }
  for (;;) {
    {
      const uint8_t dipped = mObjController.mPosition.y <= L.threshold ? 1 : 0;
      // Only the step from dry to wet makes a splash; the body must rise above the threshold
      // before it can make another.
      if (dipped && !L.dipped) {
        cEffWork00::cCreateInfo splash;
        splash.mMaster = this;
        splash.mFile = "Pl01_Effect.osb";
        splash.mTrack = hashName("Submergence_S_MA");
        splash.mSoundLabel = kSplashSound;
        splash.mSoundGroup = kSoundGroup;
        splash.mPosition = QelVec3(mObjController.mPosition.x, mWaterLineY, mObjController.mPosition.z);
        cEffWork00::create(splash);
      }
      L.dipped = dipped;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- deaths ----

bool cLarge::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSplit);
  QEL_CO_END();
}

bool cMiddle::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSplit);
  QEL_CO_END();
}

bool cBase::coSplit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(DeathGuard guard;);
  QEL_CO_BEGIN();
  L.guard.body = this;
  // The idle cycle has to stop first, or it would replace the split track with its own next one.
  stopCoroutines(kPatternPriority);
  if (getSizeType() == kLarge) playLoose(*this, cLarge::kSplitSound);
  playSizeTrack(kSplitTrack);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  {
    const QelTSharedPointer<cManager> manager = lockManager();
    std::vector<int32_t> rows;
    if (getSizeType() == kLarge) {
      // Two distinct rows of 0 to 3 for the middle bodies.
      rows = cManager::drawDistinct(2, 4, &getRandom);
    } else if (manager) {
      // A pool of 2, 5, 3, 0 gives 2 and 5 to the first middle body that splits and 3 and 0 to the
      // second. Without a manager there are no rows and nothing is released.
      std::vector<int32_t>& pool = manager->mSmallRowPool;
      while (rows.size() < 2 && !pool.empty()) {
        rows.push_back(pool.front());
        pool.erase(pool.begin());
      }
    }
    if (manager) {
      const int32_t childSize = getSizeType() + 1;
      const float offset = info().splitOffset;
      for (size_t i = 0; i < rows.size(); ++i) {
        cBase::SPtr child(manager->firstWaiting(childSize));
        if (!child) break;
        // The first child goes right and the second left. From a large body at x 100, with its
        // offset of 12, they start at 112 and 88.
        const float dir = i == 0 ? 1.0f : -1.0f;
        QelVec3 at = mObjController.mPosition;
        at.x += dir * offset;
        child->setPosition(at.x, at.y, at.z);
        // The row and direction come before startBound(), which reads them at once.
        child->mBoundRow = rows[i];
        child->mBoundDir = dir;
        child->startBound();
        manager->activate(child.get());
        cWork::SPtr effect(createWorkByName("MBsWorkO01::cEffect", getSizeType(), 0, 0, 0));
        if (cActWork* act = cActWork::dtiCast(effect.get())) {
          act->setPosition(at.x, at.y, at.z);
          act->attachToLayer(kEffectLayer, nullptr);
        }
      }
    }
  }
  setHitOff();
  QEL_CO_END();
}

// In the first match the body drops to the ground and plays its two death tracks. In the rematch
// it bursts instead: the last body runs both bomb sequences and waits for them, and any other
// makes one effect and shakes the camera.
bool cSmall::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(DeathGuard guard; QelTask::QelCoArgs::SPtr bomb; QelTask::QelCoArgs::SPtr roomBomb;);
  QEL_CO_BEGIN();
  L.guard.body = this;
  stopCoroutines(kPatternPriority);
  setHitEnable(false);
  if (!isRematch()) {
    playSizeTrack(kDeadStartTrack);
    if (!isGrounded()) {
      // The bounce took its motions with it when it ended, so a body in mid-air needs a fresh
      // fall, starting from rest.
      setTweenVelocityAccel(Ctl::kPosY, 0.0f, -kGravity, Ctl::kForever);
      while (!isGrounded()) QEL_CO_YIELD();
    }
    playLoose(*this, kGroundSound);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    playSizeTrack(kDeadTrack);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    QEL_CO_RETURN();
  }
  if (isLastBody()) {
    playLoose(*this, kDefeatSound);
    // The arguments are kept in the coroutine's locals so that the waits below can ask them
    // whether each bomb sequence has ended.
    L.bomb = new QelCoArgscoSubActionDieBomb;
    startCoroutine(&cBsWork::coSubActionDieBomb, L.bomb.get(), kActionPriority);
    L.roomBomb = new QelCoArgscoSubActionRoomBomb;
    startCoroutine(&cBsWork::coSubActionRoomBomb, L.roomBomb.get(), kActionPriority);
    while (!L.bomb->isEnd()) QEL_CO_YIELD();
    while (!L.roomBomb->isEnd()) QEL_CO_YIELD();
    setHitOff();
    QEL_CO_RETURN();
  }
  {
    QelVec3 centre;
    getCenterPos(centre);
    cEffWork01::createBattleEffect(this, kDeathEffectKind, 0.0f, centre, kBattleEffectLayer, true);
  }
  shakeCamera(kShakeAmplitude, kShakeFrames);
  setHitOff();
  QEL_CO_END();
}

}  // namespace MBsWorkO01
