/*
 * Runs a row of burners that light in sequence and the flames they send out. The row's action
 * watches the player through checkTrigger and then sets bits of mActiveMask; a coBurner coroutine
 * for each burner waits for its bit, plays the ignition, spawns a flame and clears the bit once
 * the flame is gone. The mask is thus the link both ways, since coActionAttack waits for it to
 * empty before the next sweep. Within a flame, coMain moves the head while coPostProc measures its
 * distance from the start, stops the growth, and keeps the hit area and the trailing parts in
 * step.
 */
#include "game/gimmicks/cGmkWork11.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"

QEL_DEFINE_DTI(cEshGmkWork11Fire, cEshWork)
QEL_DEFINE_DTI(cGmkWork11, cGmkWork)

namespace {

constexpr const char* kPackage = "Set11_01.osb";
constexpr const char* kPalette = "Set11_01.osp";
constexpr int32_t kBodyLayer = 15, kFlameLayer = 14;
constexpr uint32_t kBurnerPriority = 144, kPostPriority = 512;
constexpr float kPi = 3.14159265f;
// Half sizes of the area around the camera that checkTrigger takes as on screen, 416 by 240 in
// full.
constexpr float kViewHalfWidth = 208.0f, kViewHalfHeight = 120.0f;

// The four directions of a row.
struct RowDirection {
  const char* body;
  const char* ignition;
  // The direction along the row in which burner numbers rise.
  float axisX, axisY;
  // One growth step of a flame, pointing away from the burner.
  float stepX, stepY;
  // Turns the local upward direction onto the step: for Left, a turn of 3 * kPi / 2 takes (0, 16)
  // to (16, 0).
  float rotation;
  int32_t box[4];
  uint32_t placement;
};
const RowDirection kDirections[4] = {
    {"Under", "UnderSmallFire00", 1, 0, 0, 16, 0.0f, {0, 10, 30, 15}, 1},
    {"Top", "TopSmallFire00", -1, 0, 0, -16, kPi, {0, -10, 30, 15}, 2},
    {"Left", "LeftSmallFire00", 0, 1, 16, 0, 3 * kPi / 2, {10, 0, 15, 30}, 3},
    {"Right", "RightSmallFire00", 0, -1, -16, 0, kPi / 2, {-10, 0, 15, 30}, 4},
};

// An unknown direction falls back to row 0. createFromSet relies on this, as it looks up the
// placement even for a gimmick that the constructor has found invalid.
const RowDirection& directionOf(int32_t d) { return kDirections[d >= 0 && d < 4 ? d : 0]; }

// Every flame's one hit record.
const HitAttackData kFlameRecord[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 1, 0, 0}};

void playPalette(cObjSeq& seq, const char* label) {
  if (QelObjSeq* s = seq.get()) {
    s->clearPaletteAnimes();
    s->playPaletteAnime(hashName(kPalette), hashName(label));
  }
}

void setVisible(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}

}  // namespace

// ---- flame ----

cEshGmkWork11Fire::cEshGmkWork11Fire(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  mHitParams->mAttackData = kFlameRecord;
  mHitParams->mAttackDataCount = 1;
}

// Covers a flame destroyed before coMain has reached its own stop of the burning sound.
cEshGmkWork11Fire::~cEshGmkWork11Fire() {
  if (mSound) mSound->stop(0.0f);
}

// The starting point is kept apart from the position because coPostProc measures the flame's
// length from it and coMain steers the head back to it.
cEshGmkWork11Fire* cEshGmkWork11Fire::create(const QelVec3& pos, int32_t direction, int32_t maxLength) {
  cEshGmkWork11Fire* fire = new cEshGmkWork11Fire(0, 0, maxLength, 0);
  fire->setPosition(pos.x, pos.y, pos.z);
  const RowDirection& d = directionOf(direction);
  fire->setTerrainHitBox(d.box[0], d.box[1], d.box[2], d.box[3], 0);
  fire->mDirection = direction;
  fire->mStartX = pos.x;
  fire->mStartY = pos.y;
  return fire;
}

QelVec3 cEshGmkWork11Fire::step() const {
  const RowDirection& d = directionOf(mDirection);
  return QelVec3(d.stepX, d.stepY, 0.0f);
}

cPositionMoveControl* cEshGmkWork11Fire::moveControl() { return cPositionMoveControl::dtiCast(getMoveControl()); }

void cEshGmkWork11Fire::aim(const QelVec3& target) {
  // There is no position control until coMain has created one, and before that a call has no
  // effect.
  if (cPositionMoveControl* move = moveControl()) move->setTarget(target, kTopSpeed);
}

bool cEshGmkWork11Fire::isBlockedAhead() {
  // Without an adjust control the flags read as zero, and nothing counts as blocking.
  const uint32_t f = mAdjustControl ? mAdjustControl->mResult.flags : 0;
  const QelVec3 s = step();
  const uint32_t h = f & (s.x > 0.0f ? 0x11u : 0x22u);
  const uint32_t v = f & (s.y > 0.0f ? 0x88u : 0x44u);
  return h != 0 || v != 0;
}

bool cEshGmkWork11Fire::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitFlags &= ~kHitEnable;
  setMoveLimitX(kTopSpeed);
  setMoveLimitY(kTopSpeed);
  mObjController.mRotation.z = directionOf(mDirection).rotation;
  mSeq.load(kPackage, this, kFlameLayer);
  if (QelObjSeq* seq = mSeq.get()) seq->clonePalette();
  playPalette(mSeq, "fire");
  mSeq.play(hashName("FireOn"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(hashName("FireTop"));
  createPositionMoveControl();
  // From here coPostProc builds the hit area; it tests this same flag, so the lighting phase
  // carries none.
  mHitFlags |= kHitEnable;
  {
    SoundSPtr sound;
    playSound(sound, kStartSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSound = new cWorkSoundControl;
  mSound->setup(this, kBurnSound, kSoundGroup);
  mSound->play();
  {
    const QelVec3 s = step();
    const bool horizontal = std::fabs(s.x) > std::fabs(s.y);
    // The sign makes the distance from the start positive whichever way the flame grows: -1 for
    // Top and Right, 1 for the other two.
    const float sign = (horizontal ? s.x : s.y) >= 0.0f ? 1.0f : -1.0f;
    startCoroutine(&cEshGmkWork11Fire::coPostProc, new QelCoArgscoPostProc(horizontal, sign), kPostPriority);
  }
  startCoroutine(&cEshGmkWork11Fire::coRegistHitRect, nullptr, kPostPriority);
  // Growing: one 16-pixel step every third frame until stopped.
  if (moveControl() != nullptr) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStepFrames));
    // The loop has no length test of its own; coPostProc sets mStopped at the full length or at an
    // obstacle.
    while (!mStopped) {
      aim(mObjController.mPosition + step());
      QEL_CO_YIELD();
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStepFrames));
    }
  }
  mAdjustControl->mNextState = QelAdjustControl::kFree;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBurnFrames));
  // Shrinking back into the burner, one step every third frame.
  {
    const QelVec3 back = step() * -1.0f;
    const bool vertical = back.y != 0.0f;
    // Counts whole steps back to the start: 88 pixels out gives 88 / 16 = 5.5, so 5. The last step
    // aims at the starting point itself and so takes up the remainder.
    mShrinkCount = vertical ? static_cast<int32_t>(std::floor((mStartY - mObjController.mPosition.y) / back.y))
                            : static_cast<int32_t>(std::floor((mStartX - mObjController.mPosition.x) / back.x));
  }
  while (mShrinkCount > 0) {
    --mShrinkCount;
    aim(mShrinkCount <= 0 ? QelVec3(mStartX, mStartY, mObjController.mPosition.z)
                          : mObjController.mPosition - step());
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStepFrames));
    QEL_CO_YIELD();
  }
  // Needed for a flame stopped less than one step out, where the count is 0 and the loop above
  // does not run.
  aim(QelVec3(mStartX, mStartY, mObjController.mPosition.z));
  // Makes coPostProc drop the hit area, so the flame does no harm while it goes out.
  mHitFlags &= ~kHitEnable;
  if (mSound) mSound->stop(0.0f);
  {
    SoundSPtr sound;
    playSound(sound, kEndSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName("FireTop_off"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // coBurner waits for this kill before it frees its bit.
  setKill(true);
  QEL_CO_END();
}

bool cEshGmkWork11Fire::coPostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoPostProc);
  for (;;) {
    {
      const QelVec3& at = mObjController.mPosition;
      float e = A.sign * (A.horizontal ? at.x - mStartX : at.y - mStartY);
      // A distance under one pixel counts as none, so a flame resting at its burner gets no
      // trailing part.
      if (e < 1.0f) e = 0.0f;
      if (!mStopped) {
        // The head takes up one of the cells, so a length of 5 allows 64 pixels of travel. A
        // length of 0 gives -16, which fails the test below and leaves an obstacle as the only
        // thing that stops the growth.
        const float m = static_cast<float>(maxLength() - 1) * 16.0f;
        if (m >= 0.0f && e >= m) {
          QelVec3 p = at;
          (A.horizontal ? p.x : p.y) = (A.horizontal ? mStartX : mStartY) + A.sign * m;
          // Pulls an overshooting head back to the exact limit.
          setControllerPosition(p);
          e = m;
          mStopped = true;
        } else if (isBlockedAhead()) {
          mStopped = true;
        }
      }
      // A part begun counts as a whole one: 40 pixels give 3 parts, and with the head a length of
      // 64.
      const float parts = std::ceil(e / 16.0f);
      mPartCount = parts > 0.0f ? static_cast<int16_t>(std::min(parts, 32767.0f)) : int16_t{0};
      const float length = (mPartCount + 1) * 16.0f;
      if (mHitFlags & kHitEnable) {
        // The area is rebuilt only when the length changes. A length of 64 gives an offset of 16 -
        // 32 = -16; lengths are multiples of 16, so the conversions to whole numbers lose nothing.
        if (length != mRegisteredLength) {
          const int32_t l = static_cast<int32_t>(length);
          const int32_t y = static_cast<int32_t>(16.0f - length / 2.0f);
          mRects.mAttackRects.clear();
          if (mDirection == 0 || mDirection == 1) mRects.mAttackRects.push_back({0, y, 30, l, 0});
          else mRects.mAttackRects.push_back({0, y, l, 30, 0});
          mRegisteredLength = length;
        }
      } else if (mRegisteredLength != 0.0f) {
        mRects.mAttackRects.clear();
        mRegisteredLength = 0.0f;
      }
      // Starts a coroutine for each part not yet running. Raising mPartsStarted at once keeps the
      // next pass from starting the same part twice.
      for (int32_t index = mPartsStarted + 1; index <= mPartCount; ++index) {
        startCoroutine(&cEshGmkWork11Fire::coSubLoopParts, new QelCoArgscoSubLoopParts(index), kPostPriority);
        mPartsStarted = index;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshGmkWork11Fire::coSubLoopParts(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoSubLoopParts);
  // Part numbers begin at 1, so part n sits in slot n - 1. The vector may move its pointers when
  // it grows, but the sequences they own stay where they are.
  if (static_cast<size_t>(A.index) > mParts.size()) mParts.resize(static_cast<size_t>(A.index));
  {
    std::unique_ptr<cObjSeq>& part = mParts[static_cast<size_t>(A.index - 1)];
    part = std::make_unique<cObjSeq>();
    part->load(kPackage, this, kFlameLayer);
    if (QelObjSeq* seq = part->get()) {
      // Parts take the head's palette, so they follow its colour animation.
      if (QelObjSeq* head = mSeq.get()) seq->setPaletteResource(head->textureSet());
      // Paused because the loop below copies the head's time into the part, which keeps the whole
      // flame in step.
      seq->pause();
    }
    part->play(hashName("FireLoop"));
    part->setPos(QelVec3(0.0f, -16.0f * static_cast<float>(A.index), 0.0f));
  }
  for (;;) {
    // As the flame shrinks, each surplus part ends itself and lowers mPartsStarted. Going from 5
    // parts to 3, parts 5 and 4 bring it down to 3 in whichever order they run.
    if (mPartCount < A.index) {
      mParts[static_cast<size_t>(A.index - 1)].reset();
      // Started again when the flame reaches this far once more.
      if (mPartsStarted >= A.index) mPartsStarted = A.index - 1;
      QEL_CO_RETURN();
    }
    {
      QelObjSeq* seq = mParts[static_cast<size_t>(A.index - 1)]->get();
      if (seq != nullptr && seq->player() != nullptr) seq->player()->setTime(mSeq.getTime());
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshGmkWork11Fire::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- burner row ----

cGmkWork11::cGmkWork11(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mValid = a >= 0 && a < 4;
  // The limit keeps each burner within one bit of the 32-bit mask, and a negative count becomes 0.
  mBurnerCount = std::clamp(b, 0, kMaxBurners);
  if (!mValid || b != mBurnerCount) {
    // Set data outside the tables: a direction past the four rows places
    // nothing, a count past the mask's 32 bits is cut to 32.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 11 with direction %d and %d burners: %s\n", a, b,
                   mValid ? "the count is cut to 32" : "nothing is placed");
    }
  }
  if (!mValid) return;
  for (int32_t k = 0; k < mBurnerCount; ++k) {
    // The burner must exist before its coroutine starts, since coBurner looks it up by index.
    mBurners.push_back(std::make_unique<Burner>());
    startCoroutine(&cGmkWork11::coBurner, new QelCoArgscoBurner(k), kBurnerPriority);
  }
}

QelWorkBase* cGmkWork11::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork11* work = new cGmkWork11(param, a, b, c, static_cast<int32_t>(setName));
  placeAt(work, pos, directionOf(param).placement);
  return work;
}

uint32_t cGmkWork11::allBurnersMask() const {
  // Shifting a 32-bit value by 32 is undefined in C++, hence the separate case for a full row.
  // Five burners give 0x1f.
  return mBurnerCount >= 32 ? 0xffffffffu : (1u << mBurnerCount) - 1u;
}

void cGmkWork11::changeAction(bool (cGmkWork11::*action)(QEL_CO_PARAMS), const char* name,
                              QelTask::QelCoArgs* args) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, args, kActionPriority, true);
}

// Spaces the burners 32 pixels apart, centred on the gimmick: four of them stand at -48, -16, 16
// and 48 along the axis. For Top the axis is reversed, so burner 0 is the rightmost.
QelVec3 cGmkWork11::getBurnerOffset(int32_t k) const {
  const RowDirection& d = directionOf(direction());
  const float s = static_cast<float>(k * 32 - (mBurnerCount - 1) * 16);
  return QelVec3(d.axisX * s, d.axisY * s, 0.0f);
}

// Returns kNone unless the row is in view, or exempt from that test, and the player stands in a
// zone at either end. Otherwise it tells from which end the sweep should start, which is the one
// nearer the player.
int32_t cGmkWork11::checkTrigger() {
  const RowDirection& d = directionOf(direction());
  const float h = static_cast<float>(mBurnerCount) * 16.0f;
  const float c = std::cos(d.rotation), s = std::sin(d.rotation);
  // The axis-aligned box of two corners of the row's local frame, relative
  // to the gimmick: left, right, bottom, top.
  auto box = [&](float u0, float v0, float u1, float v1, float out[4]) {
    // Turning can swap which corner is lower, so the minimum and maximum are taken afterwards.
    const float x0 = u0 * c - v0 * s, y0 = u0 * s + v0 * c;
    const float x1 = u1 * c - v1 * s, y1 = u1 * s + v1 * c;
    out[0] = std::min(x0, x1);
    out[1] = std::max(x0, x1);
    out[2] = std::min(y0, y1);
    out[3] = std::max(y0, y1);
  };
  const QelVec3& at = mObjController.mPosition;
  if ((flags() & kFlagAlwaysOnScreen) == 0) {
    float b[4];
    // Covers the length of the row and 48 pixels behind it, opposite to the flames.
    box(-h, -48.0f, h, 0.0f, b);
    QelVec3 camera;
    getCameraPos(camera);
    const float left = at.x + b[0], right = at.x + b[1], bottom = at.y + b[2], top = at.y + b[3];
    if (!(right > camera.x - kViewHalfWidth && camera.x + kViewHalfWidth > left &&
          top > camera.y - kViewHalfHeight && camera.y + kViewHalfHeight > bottom))
      return kNone;
  }
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const float dx = p.x - at.x, dy = p.y - at.y;
  auto inside = [&](const float b[4]) { return b[0] <= dx && dx <= b[1] && b[2] <= dy && dy <= b[3]; };
  float zoneA[4], zoneB[4];
  // The zones reach 160 pixels in the flames' direction. For four burners h is 64, so one spans 32
  // to 112 along the row and the other mirrors it; the middle of a long row triggers nothing.
  box(h - 32.0f, 0.0f, h + 48.0f, 160.0f, zoneA);
  box(-(h + 48.0f), 0.0f, -(h - 32.0f), 160.0f, zoneB);
  if (!inside(zoneA) && !inside(zoneB)) return kNone;
  // The zones overlap in a short row, so the side comes from the player's offset along the axis
  // and not from the zone. For four burners in an Under row, a player at dx = 100, dy = 80 gives
  // kFromEnd, and burner 3 lights first.
  const float q = d.axisX != 0.0f ? dx * d.axisX : dy * d.axisY;
  return q > 0.0f ? kFromEnd : kFromStart;
}

cEshGmkWork11Fire* cGmkWork11::spawnFire(const QelVec3& pos, int32_t dir, int32_t maxLength) {
  cEshGmkWork11Fire* fire = cEshGmkWork11Fire::create(pos, dir, maxLength);
  fire->setContextWord(getContextWord());
  fire->mLayerIndex = mLayerIndex;
  addChild(fire);
  QelObjParams* parent = QelObjParams::mParent;
  fire->QelObjParams::mParent = parent != nullptr ? parent : static_cast<QelObjParams*>(this);
  return fire;
}

bool cGmkWork11::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!mValid) {
    setKill(true);
    QEL_CO_RETURN();
  }
  changeAction(&cGmkWork11::coActionStay, "coActionStay", new QelCoArgscoActionStay(0.0f));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork11::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  // The wait comes before the first trigger check; coMain passes 0.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  for (;;) {
    {
      const int32_t result = checkTrigger();
      if (result != kNone) {
        changeAction(&cGmkWork11::coActionAttack, "coActionAttack", new QelCoArgscoActionAttack(result == kFromEnd));
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork11::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t i = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttack);
  for (L.i = 0; L.i < mBurnerCount; ++L.i) {
    // From the end, four burners light in the order 3, 2, 1, 0. With the all-at-once flag there is
    // no wait between them, so the bits are set in a single pass.
    mActiveMask |= 1u << (A.fromEnd ? mBurnerCount - 1 - L.i : L.i);
    if ((flags() & kFlagAllAtOnce) == 0) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kIgniteInterval));
  }
  while ((mActiveMask & allBurnersMask()) != 0) QEL_CO_YIELD();
  // The rest begins when the last burner has cleared its bit, so a burner is not asked to light
  // again while its flame still burns.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestFrames));
  // The next sweep in the same order, without a new trigger check.
  changeAction(&cGmkWork11::coActionAttack, "coActionAttack", new QelCoArgscoActionAttack(A.fromEnd));
  QEL_CO_END();
}

bool cGmkWork11::coBurner(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoBurner);
  {
    Burner& b = *mBurners[static_cast<size_t>(A.k)];
    const RowDirection& d = directionOf(direction());
    const QelVec3 o = getBurnerOffset(A.k);
    b.body.loadWithHitParams(kPackage, this, kBodyLayer, false);
    if (QelObjSeq* seq = b.body.get()) seq->clonePalette();
    playPalette(b.body, "wait");
    if (QelObjSeq* seq = b.body.get()) seq->playTrack(hashName(d.body), d.body, true);
    b.body.setPos(o);
    b.ignition.loadWithHitParams(kPackage, this, kFlameLayer, false);
    b.ignition.setPos(o);
    setVisible(b.ignition, false);
    // Worked out once in the gimmick's place at that moment, and used for each later flame of this
    // burner.
    b.position = mObjController.mPosition + o;
  }
  for (;;) {
    while ((mActiveMask & (1u << A.k)) == 0) QEL_CO_YIELD();
    {
      // The burner is looked up again in each block, because a local reference does not last
      // across a yield.
      Burner& b = *mBurners[static_cast<size_t>(A.k)];
      setVisible(b.ignition, true);
      b.ignition.play(hashName(directionOf(direction()).ignition));
    }
    while (!mBurners[static_cast<size_t>(A.k)]->ignition.hasPlayedOut()) QEL_CO_YIELD();
    {
      Burner& b = *mBurners[static_cast<size_t>(A.k)];
      setVisible(b.ignition, false);
      playPalette(b.body, "fire");
      // The flame appears after the ignition has played out, and its length limit is the third
      // creation value.
      b.flame = spawnFire(b.position, direction(), mCreateArgs[2]);
    }
    // The wait ends on an empty handle as well as on a killed flame, so a flame that has vanished
    // cannot hold up the row.
    while (mBurners[static_cast<size_t>(A.k)]->flame.get() != nullptr &&
           !mBurners[static_cast<size_t>(A.k)]->flame.get()->isKill())
      QEL_CO_YIELD();
    {
      Burner& b = *mBurners[static_cast<size_t>(A.k)];
      b.flame.reset();
      // Without this the loop would light the burner again at once and coActionAttack would never
      // see the mask empty.
      mActiveMask &= ~(1u << A.k);
      playPalette(b.body, "wait");
    }
  }
  QEL_CO_END();
}
