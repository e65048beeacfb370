/*
 * Waits for the player's path to cross a line, then drives a machine along x to an end marker
 * while throwing sparks. The constructor reads the line and the end from the set's markers; coMain
 * then consults the game flags and either removes the machine or hands over to coActionStay. That
 * action compares mPrevPlayerPos with the player's present place on each pass and starts one of
 * two drives: coActionMove, timed by the scene's delta, or coActionMove_6, which counts passes. It
 * also starts coMaVibrate, which shakes the body. A spark plays its own track and then kills
 * itself.
 */
#include "game/gimmicks/cGmkWork09.h"

#include <cmath>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWork09, cGmkWork)
QEL_DEFINE_DTI(cGmkWork09::cEffWorkPellit, cEffWork)

namespace {

constexpr uint32_t kHelperPriority = 512;
constexpr uint32_t kSolidCode = 16;
// Used by coMaVibrate: 12 at rest, then 2 displaced, so with steps of 1 the shake repeats after 14
// passes.
constexpr float kShakeWait = 12.0f, kShakeHold = 2.0f;
// The wait between two sparks is 60 times a random number plus 30; a draw of 0.5 gives 60.
constexpr float kSparkBase = 30.0f, kSparkRange = 60.0f;

struct VariantRow {
  const char* suffix;
  int32_t flag;
};
// Indexed by variant. The suffix completes the marker names, and the flag is the one set when the
// drive starts: variant 1 looks for Gmk09StartH5 or Gmk09StartV5 and for Gmk09End5, and sets flag
// 300.
constexpr VariantRow kVariants[3] = {{"1", 299}, {"5", 300}, {"6", 301}};
// Variant 2 counts as done only when the later story flag is set as well;
// it may cross its line only once the earlier one is.
constexpr int32_t kVariant2DoneFlag = 144, kVariant2ArmedFlag = 143;

QelScroll* stageScroll() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr ? context->mScroll.stageScroll() : nullptr;
}

// The range is half open: 100 columns of 16 pixels take in x = 1599 but not x = 1600. A scroll
// without a layer 0 counts as outside, which ends walkToWall before its first step.
bool insideMap(const QelScroll& scroll, const QelVec3& p) {
  const QelScroll::QelLayer* l = scroll.layer(0);
  if (l == nullptr) return false;
  const float w = static_cast<float>(l->columns() * scroll.tileWidth());
  const float h = static_cast<float>(l->rows() * scroll.tileHeight());
  return p.x >= 0.0f && p.y >= 0.0f && p.x < w && p.y < h;
}

// Walks from the point by the step until a tile of code 16 or the map's
// edge; at once without a map.
QelVec3 walkToWall(QelVec3 p, const QelVec3& step) {
  const QelScroll* scroll = stageScroll();
  if (scroll == nullptr) return p;
  // The loop ends because a step other than zero must at last leave the map. The result is not
  // snapped to a tile: from x = 100 in steps of 8, with code 16 starting at 128, it is 132. At the
  // map's edge the last point still inside is returned.
  for (;;) {
    if ((scroll->getMapCode(p) & 0xffu) == kSolidCode) return p;
    const QelVec3 next = p + step;
    if (!insideMap(*scroll, next)) return p;
    p = next;
  }
}

// On failure the output is left as it was, so without an end marker mEndPos keeps its initial
// value.
bool findMarker(const std::string& name, QelVec3& out) {
  QelSetMarker marker;
  if (!findCurrentSetMarker(name.c_str(), marker)) return false;
  out = QelVec3(marker.x, marker.y, 0.0f);
  return true;
}

}  // namespace

cGmkWork09::cGmkWork09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Contact stays off until coActionStay turns it on or, for variant 2, until its drive or the
  // placement at its end does.
  mHitFlags &= ~kHitEnable;
  applyFacingRule();
  mTrackSeq.load(kPackage, this, kDrawLayer);
  mTrackSeq.play(hashName("Caterpillar_Wait"));
  mSeq.load(kPackage, this, kDrawLayer);
  mSeq.play(hashName("Wait"));
  // This also guards the index into kVariants below. Any other variant leaves here with neither a
  // line nor an end.
  if (::getCurrentScene() == nullptr || variant() < 0 || variant() > 2) return;
  const std::string suffix = kVariants[variant()].suffix;
  QelVec3 start;
  // The marker's name decides which way the line runs, and the horizontal name is tried first.
  if (findMarker("Gmk09StartH" + suffix, start)) {
    buildLine(start, true);
  } else {
    findMarker("Gmk09StartV" + suffix, start);
    buildLine(start, false);
  }
  findMarker("Gmk09End" + suffix, mEndPos);
}

void cGmkWork09::applyFacingRule() {
  // Higher bits are ignored, so 0x12 faces left just as 2 does. In the default case a player at
  // the same x gives right.
  switch (mCreateArgs[3] & 0xf) {
    case 1: applyFacing(kDirRight); break;
    case 2: applyFacing(kDirLeft); break;
    default: applyFacing(playerPos().x < mObjController.mPosition.x ? kDirLeft : kDirRight); break;
  }
}

void cGmkWork09::applyFacing(int32_t direction) {
  mDirection = direction;
  // Taking the magnitude first lets the rule run again without turning the machine back:
  // createFromSet applies it a second time after the constructor.
  const float sx = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = direction == kDirLeft ? -sx : sx;
}

QelVec3 cGmkWork09::playerPos() {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  QelVec3 p;
  if (player != nullptr) player->getPosition(p);
  return p;
}

// Entry 0 gets the end with the smaller coordinate and entry 1 the larger one, the order that the
// range tests of hasPlayerCrossed rely on. The step has no part across the line, so both ends
// share that coordinate exactly, and this equality later tells a horizontal line from a vertical
// one.
void cGmkWork09::buildLine(const QelVec3& from, bool horizontal) {
  const QelVec3 step = horizontal ? QelVec3(kLineStep, 0.0f, 0.0f) : QelVec3(0.0f, kLineStep, 0.0f);
  mTriggerLine[0] = walkToWall(from, QelVec3() - step);
  mTriggerLine[1] = walkToWall(from, step);
}

QelWorkBase* cGmkWork09::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork09* work = new cGmkWork09(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  // Facing the player needs the machine's place.
  work->applyFacingRule();
  return work;
}

bool cGmkWork09::isDoneFlagSet() const {
  switch (variant()) {
    case 0:
    case 1: return checkGameFlag(kVariants[variant()].flag);
    case 2: return checkGameFlag(kVariants[2].flag) && checkGameFlag(kVariant2DoneFlag);
    default: return false;
  }
}

bool cGmkWork09::isAlreadyDone(bool placeAtEnd) {
  if (isDoneFlagSet()) return true;
  // With flag 301 set and 144 clear, variant 2 goes to its end and false is returned, so coMain
  // still starts the waiting action. There the crossing test stays off, and the machine is removed
  // once 144 is set too.
  if (variant() == 2 && placeAtEnd && checkGameFlag(kVariants[2].flag)) {
    mHitFlags |= kHitEnable;
    setControllerPosition(mEndPos);
  }
  return false;
}

bool cGmkWork09::hasPlayerCrossed() {
  const QelVec3 p = playerPos();
  const QelVec3& q = mPrevPlayerPos;
  const QelVec3& a = mTriggerLine[0];
  const QelVec3& b = mTriggerLine[1];
  if (a.y == b.y) {
    if (!(a.x <= p.x && p.x <= b.x)) return false;
    // A previous position on the line counts for either side, while a present one on it is not yet
    // across. For a line at y = 100, a player moving 96, 100, 104 triggers on the second move, so
    // a stop on the line does not lose the crossing.
    return (q.y >= a.y && p.y < b.y) || (q.y <= a.y && p.y > b.y);
  }
  if (!(a.y <= p.y && p.y <= b.y)) return false;
  return (q.x >= a.x && p.x < b.x) || (q.x <= a.x && p.x > b.x);
}

void cGmkWork09::stepSparks(float& timer) {
  // Both drives start their timer at 0, so the first call throws a spark at once.
  if (timer <= 0.0f) {
    cEffWorkPellit::create(mObjController.mPosition, isFrameStepped());
    timer = kSparkRange * randFloat() + kSparkBase;
  }
  timer -= step();
}

bool cGmkWork09::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isAlreadyDone(true)) {
    setKill(true);
    QEL_CO_RETURN();
  }
  changeAction(&cGmkWork09::coActionStay, "coActionStay");
  mPrevPlayerPos = playerPos();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork09::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Variant 2 is left alone here: its contact is still off at the starting place, or already on if
  // isAlreadyDone has put it at its end.
  if (!isFrameStepped()) mHitFlags |= kHitEnable;
  startCoroutine(&cGmkWork09::coMaVibrate, nullptr, kHelperPriority);
  for (;;) {
    {
      // For variant 2 a crossing counts only between two flags, after 143 is set and before its
      // own 301. This keeps a machine that stands at its end from driving again.
      const bool crossing = variant() == 0 || variant() == 1 ||
                            (variant() == 2 && !checkGameFlag(kVariants[2].flag) && checkGameFlag(kVariant2ArmedFlag));
      const bool done = isDoneFlagSet();
      if ((crossing && hasPlayerCrossed()) || done) {
        if (done) setKill(true);
        if (isFrameStepped()) changeAction(&cGmkWork09::coActionMove_6, "coActionMove_6");
        else changeAction(&cGmkWork09::coActionMove, "coActionMove");
        QEL_CO_RETURN();
      }
      // This must follow the test: with both positions equal, hasPlayerCrossed could never return
      // true.
      mPrevPlayerPos = playerPos();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork09::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float duration = 0.0f; float elapsed = 0.0f; float sparks = 0.0f;);
  QEL_CO_BEGIN();
  mTrackSeq.play(hashName("Caterpillar_Move"));
  {
    const float x = mObjController.mPosition.x;
    // Distance over speed gives the time, so 240 pixels at 1.2 take 200. The tween gets the signed
    // distance and does the moving; the loop below counts the same time and throws the sparks.
    L.duration = std::fabs(x - mEndPos.x) / kSpeed;
    mObjController.tween(0, 0, false, mEndPos.x - x, L.duration);
  }
  // The flag is set as the drive begins, so a player who leaves halfway still finds the machine
  // done on return.
  setGameFlag(kVariants[variant()].flag, true);
  while (L.elapsed < L.duration) {
    stepSparks(L.sparks);
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork09::coActionMove_6(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float direction = 1.0f; float sparks = 0.0f;);
  QEL_CO_BEGIN();
  {
    QelVec3 centre;
    getCenterPos(centre);
    // The direction is fixed once from the machine's centre, and the loop below then tests the
    // position against the end on that side.
    L.direction = mEndPos.x < centre.x ? -1.0f : 1.0f;
  }
  mHitFlags |= kHitEnable;
  mTrackSeq.play(hashName("Caterpillar_Move"));
  // The tracks are stepped a frame at a time below, not by the scene's clock.
  if (QelObjSeq* seq = mTrackSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
  // This flag alone does not make variant 2 done, so a later visit with 144 still clear finds it
  // placed at its end.
  setGameFlag(kVariants[2].flag, true);
  while ((L.direction > 0.0f && mObjController.mPosition.x < mEndPos.x) ||
         (L.direction < 0.0f && mObjController.mPosition.x > mEndPos.x)) {
    if (QelObjSeq* seq = mTrackSeq.get())
      if (QelObjSeq::QelPlayer* player = seq->player()) player->setTime(player->mTime + 1.0f);
    stepSparks(L.sparks);
    {
      QelVec3 p = mObjController.mPosition;
      // The step is not clipped at the end marker: from 3 pixels away, three steps of 1.2 leave
      // the machine 0.6 past it.
      p.x += L.direction * kSpeed;
      setControllerPosition(p);
    }
    QEL_CO_YIELD();
  }
  // The manual stepping ends with the loop, so the tracks go back to the scene's clock before the
  // idle track starts.
  if (QelObjSeq* seq = mTrackSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
  mTrackSeq.play(hashName("Caterpillar_Wait"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork09::coMaVibrate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    L.timer += step();
    if (QelObjSeq* seq = mSeq.get()) {
      QelMatrix& m = seq->mParams.mLocalMatrix;
      // The matrix itself remembers which half of the shake is running, and the exact comparison
      // with zero holds because the code below writes whole values. The offset goes to mSeq alone,
      // so the tracks do not shake.
      const bool still = m[12] == 0.0f && m[13] == 0.0f && m[14] == 0.0f;
      if (still && L.timer >= kShakeWait) {
        m.setTranslation(QelVec3(0.0f, -1.0f, 0.0f));
        L.timer = 0.0f;
      } else if (!still && L.timer >= kShakeHold) {
        m.setTranslation(QelVec3());
        L.timer = 0.0f;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- The spark ----

cGmkWork09::cEffWorkPellit::cEffWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEffWork(a, b, c, d, userWord) {
  mSeq.load(kPackage, this, kDrawLayer);
  mSeq.play(hashName("Spark"));
}

cGmkWork09::cEffWorkPellit::SPtr cGmkWork09::cEffWorkPellit::create(const QelVec3& position, bool frameStepped) {
  SPtr spark(new cEffWorkPellit(0, 0, 0, 0, 0));
  spark->mFrameStepped = frameStepped;
  // A frame-stepped spark counts its own frames; the scene's clock, slowed
  // or not, must not advance it besides.
  if (QelObjSeq* seq = frameStepped ? spark->mSeq.get() : nullptr) seq->mParams.mLocalTimeScale = 0.0f;
  spark->setPosition(position.x, position.y, position.z);
  spark->attachToLayer(kSparkLayer, nullptr);
  return spark;
}

bool cGmkWork09::cEffWorkPellit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = hashName("coActionStay");
  startCoroutine(&cEffWorkPellit::coActionStay, nullptr, kActionPriority, true);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork09::cEffWorkPellit::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
      if (!mFrameStepped) {
        if (QelObjSeq::QelPlayer::isEnded(player)) break;
      } else {
        // A time equal to the length still gets one more step: with a length of 10, the spark ends
        // on the pass that finds the time beyond 10. Without a player it ends at once.
        if (player == nullptr || player->mTime > player->mLength) break;
        player->setTime(player->mTime + 1.0f);
      }
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
