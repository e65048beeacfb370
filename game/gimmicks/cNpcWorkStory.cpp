/*
 * Loads the sprites of four story characters and turns action numbers into coroutines that play
 * their tracks. Each setupResource creates the main sequence first and then starts an opening
 * action through setAction, the same entry that later changes use. Game flags that hide a
 * character are read only during setup. Two macros generate most of the coroutines: one plays a
 * track and ends, the other waits and then hands over to a following action. Pukka adds an idle
 * motion that sways sprite and shadow on one clock.
 */
#include "game/gimmicks/cNpcWorkStory.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork02.h"

QEL_DEFINE_DTI(cNpcWorkLisme, cNpcWork)
QEL_DEFINE_DTI(cNpcWorkHobb, cNpcWork)
QEL_DEFINE_DTI(cNpcWorkPukka, cNpcWork)
QEL_DEFINE_DTI(cNpcWorkOstrel, cNpcWork)

namespace {

constexpr int32_t kSpriteLayer = 9;

// An action that plays one track and ends; the track plays on.
#define NPC_TRACK_ACTION(Class, Action, track) \
  bool Class::Action(QEL_CO_PARAMS) {          \
    QEL_CO_BEGIN();                            \
    mObjController.stopMoveTweens();           \
    playTrack(track);                          \
    QEL_CO_END();                              \
  }

// An action that plays a track for a number of frames and then changes to
// the next one.
#define NPC_TIMED_ACTION(Class, Action, track, frames, Next)       \
  bool Class::Action(QEL_CO_PARAMS) {                              \
    QEL_CO_BEGIN();                                                \
    mObjController.stopMoveTweens();                               \
    playTrack(track);                                              \
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(frames));     \
    changeAction(&Class::Next, #Next);                             \
    QEL_CO_END();                                                  \
  }

}  // namespace

// Lisme.

cNpcWorkLisme::cNpcWorkLisme(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cNpcWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  registerDemoNameDeferred(kDemoName);
}

void cNpcWorkLisme::setupResource() {
  createMainSeq(kPackage, kSpriteLayer);
  setAction(kDowned);
}

// An unknown number changes nothing, so the current action goes on. The falling and rising actions
// lead on by themselves, to lying and standing, so a caller need not ask for the end pose.
void cNpcWorkLisme::setAction(int32_t action) {
  switch (action) {
    case kStay:
      changeAction(&cNpcWorkLisme::coActionStay, "coActionStay");
      break;
    case kFallDown:
      changeAction(&cNpcWorkLisme::coActionFallDown, "coActionFallDown");
      break;
    case kDowned:
      changeAction(&cNpcWorkLisme::coActionDowned, "coActionDowned");
      break;
    case kStandUp:
      changeAction(&cNpcWorkLisme::coActionStandUp, "coActionStandUp");
      break;
    default:
      break;
  }
}

// The macros expand inside member functions, which is why kChangeFrames needs no class name.
// Standing up, for example, plays "GetUp", waits 8 frames and then changes to coActionStay, which
// plays "Wait".
NPC_TRACK_ACTION(cNpcWorkLisme, coActionStay, "Wait")
NPC_TIMED_ACTION(cNpcWorkLisme, coActionFallDown, "Syagami", kChangeFrames, coActionDowned)
NPC_TRACK_ACTION(cNpcWorkLisme, coActionDowned, "FallDown")
NPC_TIMED_ACTION(cNpcWorkLisme, coActionStandUp, "GetUp", kChangeFrames, coActionStay)

// Hobb.

cNpcWorkHobb::cNpcWorkHobb(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cNpcWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  registerDemoNameDeferred(kDemoName);
}

void cNpcWorkHobb::setupResource() {
  createMainSeq(kPackage, kSpriteLayer);
  setAction(kDowned);
  // Needs the sequence made above, as mObjSeq is used without a null test. The action has still
  // been started; only mVisible is cleared, and setting the flag later does not hide a Hobb
  // already placed.
  if (checkGameFlag(kHiddenFlag)) mObjSeq->mParams.mVisible = 0;
}

void cNpcWorkHobb::setAction(int32_t action) {
  if (action == kStay) changeAction(&cNpcWorkHobb::coActionStay, "coActionStay");
  if (action == kDowned) changeAction(&cNpcWorkHobb::coActionDowned, "coActionDowned");
}

NPC_TRACK_ACTION(cNpcWorkHobb, coActionStay, "Wait")
NPC_TRACK_ACTION(cNpcWorkHobb, coActionDowned, "Taore")

// Pukka.

void cNpcWorkPukka::setupResource() {
  createMainSeq(kPackage, kSpriteLayer);
  setAction(kDown);
  mShadow = cEffWork02::attachToWork(this, isDragonfly() ? 1 : 0, nullptr, true);
  addDispSortObjSeqLayer(this, mObjSeq.get(), isDragonfly() ? kDragonflySortKey : 0.0f, kSortLayer);
}

void cNpcWorkPukka::setAction(int32_t action) {
  // The range check also protects coActionStay, which uses the direction as an index into its four
  // track names. A rejected number keeps both direction and action.
  if (action < kDown || action > kRight) return;
  mPukkaDirection = action;
  changeAction(&cNpcWorkPukka::coActionStay, "coActionStay");
}

bool cNpcWorkPukka::coActionStay(QEL_CO_PARAMS) {
  static constexpr const char* kTracks[4] = {"Down_Wait", "Left_Wait", "Up_Wait", "Right_Wait"};
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  playTrack(isDragonfly() ? "Dragonfly" : kTracks[mPukkaDirection]);
  QEL_CO_END();
}

// The sway across takes twice as long as the one up and down, so the sprite traces a figure of
// eight around its hover height. At time 60, a is about 0.71 and b is 1, which puts the sprite at
// about (2.8, 28).
void cNpcWorkPukka::updateIdleMotion() {
  if (!isHovering()) return;
  mHoverTime += getDeltaTime();
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  const float a = std::sin(kTurn * mHoverTime / kSwayPeriodX);
  const float b = std::sin(kTurn * mHoverTime / kSwayPeriodY);
  if (mObjSeq != nullptr) {
    // The depth the sequence's layer gave it stays.
    QelMatrix& m = mObjSeq->mParams.mLocalMatrix;
    m.setTranslation(QelVec3(kSway * a, kSway * b + kHoverHeight, m[14]));
  }
  // The shadow is held weakly and may already be gone, in which case only the sprite moves.
  if (QelTSharedPointer<cEffWork02> shadow = mShadow.lock())
    shadow->setPosition(kShadowSway * a, kShadowSway * b, 0.0f);
}

// Ostrel.

void cNpcWorkOstrel::setupResource() {
  createMainSeq(kPackage, kSpriteLayer);
  const int32_t rule = mCreateArgs[0];
  if (rule == 0 || rule == 1) {
    const bool both = checkGameFlag(kFlagA) && checkGameFlag(kFlagB);
    // Hides on a match: rule 0 with both flags set, or rule 1 with at least one missing. With rule
    // 1 and a single flag set, both sides are false, so Ostrel is hidden.
    if (both == (rule == 0)) mObjSeq->mParams.mVisible = 0;
    setDirection(kDirLeft);
  }
  setAction(kStay);
}

void cNpcWorkOstrel::setAction(int32_t action) {
  switch (action) {
    case kStay:
      changeAction(&cNpcWorkOstrel::coActionStay, "coActionStay");
      break;
    case kEmote:
      changeAction(&cNpcWorkOstrel::coActionEmote, "coActionEmote");
      break;
    case kEmoteEnd:
      changeAction(&cNpcWorkOstrel::coActionEmoteEnd, "coActionEmoteEnd");
      break;
    default:
      break;
  }
}

NPC_TRACK_ACTION(cNpcWorkOstrel, coActionStay, "Stay_A00")
NPC_TRACK_ACTION(cNpcWorkOstrel, coActionEmote, "Stay_B00")
NPC_TIMED_ACTION(cNpcWorkOstrel, coActionEmoteEnd, "Stay_BtoA", kEmoteEndFrames, coActionStay)
