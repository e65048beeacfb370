/*
 * Runs the boss life gauge as coroutines on one HUD element. coMain steps the position controller
 * each frame while the action beside it passes from appearing to following to leaving. The appear
 * action kills a gauge without a boss, so setBoss must come before it first runs. The main action
 * starts the coroutines for the life bar, the trail and the frame's shake, then waits for the
 * leave request. These share mBoss, a weak link locked again on each pass, and mShakeTime.
 */
#include "game/hud/cHudBossCockpit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudBossCockpit, cHudBossBase)

namespace {

// Indexed by the name index, so the order must match the numbers callers use; indexes 8 and 9
// share one plate. An entry missing at the end would be zero, which means no plate.
constexpr uint32_t kPlateTracks[cHudBossCockpit::kNameCount] = {
    hashName("Bs01_01"),    hashName("Bs02_01"),    hashName("Bs03_01"),    hashName("Bs03_02"),
    hashName("Bs04_01"),    hashName("Bs05_01"),    hashName("Bs06_01"),    hashName("Bs07_01"),
    hashName("Bs07_02"),    hashName("Bs07_02"),    hashName("Mbs_A01_01"), hashName("Mbs_A01_02"),
    hashName("Mbs_A02_01"), hashName("Mbs_A02_02"), hashName("Mbs_B01"),    hashName("Mbs_B02"),
    hashName("Mbs_C01"),    hashName("Mbs_C02"),    hashName("Mbs_D01"),    hashName("Mbs_D02"),
    hashName("Mbs_E01"),    hashName("Mbs_E02"),    hashName("Mbs_F01"),    hashName("Mbs_F02_01"),
    hashName("Mbs_F02_02"), hashName("Mbs_O01"),
};
constexpr float kPi = 3.14159265358979f;
// The last map of a fight spanning maps: the trail may then run out.
constexpr int32_t kLastFightMap = 5;

QelTWeakPointer<cHudBossCockpit>& currentCockpit() {
  static QelTWeakPointer<cHudBossCockpit> current;
  return current;
}

// The plate track of a name index; 0 (no plate) outside the table, which
// comes from the boss-fight state's table and from scripts. Reported once.
uint32_t plateTrack(int32_t index) {
  if (index >= 0 && index < cHudBossCockpit::kNameCount) return kPlateTracks[index];
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Boss gauge with name index %d (valid 0 to 25): it shows no name plate\n", index);
  }
  return 0;
}

}  // namespace

bool isBossGaugeDirectFill() {
  cGameManager* game = getGameManager();
  if (!game || !game->mWarp) return false;
  return (game->mWarp->mFlags & cWarpInfo::kFlagMarked) != 0 && ((game->getAreaCode() >> 16) & 0xffu) == 0;
}

float bossTrailFloor() {
  cGameManager* game = getGameManager();
  if (!game || !game->mWarp) return 0.0f;
  const int32_t n = game->mWarp->mBossCursor;
  // The fifth map needs its own case, as the formula would still leave 32 there. Map 1 gives 160,
  // map 2 gives 128 and map 4 gives 64.
  if (n == kLastFightMap) return 0.0f;
  // The cursor counts the maps of the fight, 1 to 5; outside that the floor
  // stays within the bar rather than above a full one or below an empty one.
  const float floor = (1.0f - static_cast<float>(n - 1) / kLastFightMap) * cHudBossCockpit::kFullWidth;
  return std::clamp(floor, 0.0f, cHudBossCockpit::kFullWidth);
}

cHudBossCockpit::cHudBossCockpit(int32_t a, int32_t b, int32_t c, int32_t d) : cHudBossBase(a, b, c, d) {
  setControllerPosition(QelVec3(kPositionX, hiddenY(), 0.0f));
  // The four parts come from the same package but are separate sequences, so each has its own
  // track, width and visibility. The array holds weak links, so seq() can return null later.
  for (QelTWeakPointer<QelObjSeq>& link : mSeqs) {
    cApplication* app = getApplication();
    const bool english = app && app->getLanguage() != 0;
    QelObjSeq* seq = createObjSeq(english ? "Cokpit02_En.osb" : "Cokpit02.osb", nullptr, false);
    seq->setLayer(kDrawLayer);
    link = seq;
  }
}

cHudBossCockpit::SPtr cHudBossCockpit::create(int32_t nameIndex) {
  // The new gauge has no boss yet; the caller sets it before the appear action first runs.
  SPtr cockpit(new cHudBossCockpit(nameIndex, 0, 0, 0));
  cockpit->attachToLayer(nullptr, kSceneLayer);
  setCurrent(cockpit.get());
  return cockpit;
}

void cHudBossCockpit::setCurrent(cHudBossCockpit* cockpit) { currentCockpit() = cockpit; }

cHudBossCockpit::SPtr cHudBossCockpit::getCurrent() {
  SPtr cockpit = currentCockpit().lock();
  // A killed gauge may still be held somewhere and lock successfully, so it is filtered out here.
  return cockpit && !cockpit->isKill() ? cockpit : SPtr();
}

void cHudBossCockpit::requestDisappear() {
  // Only coActionMain reads this flag, so a request made during the slide-in or the fill stays
  // pending until both are done.
  if (SPtr cockpit = getCurrent()) cockpit->mFlags |= kFlagLeaveRequest;
}

void cHudBossCockpit::setBoss(cHitWork* boss) { mBoss = boss; }
cHitWork* cHudBossCockpit::boss() const { return mBoss.get(); }

float cHudBossCockpit::hiddenY() const { return nameIndex() == kTopEdgeName ? 176.0f : -160.0f; }
float cHudBossCockpit::shownY() const { return nameIndex() == kTopEdgeName ? 110.0f : -110.0f; }

float cHudBossCockpit::bossRate() const {
  QelTSharedPointer<cHitWork> boss = mBoss.lock();
  return boss ? boss->getHpRate() : 0.0f;
}

bool cHudBossCockpit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudBossCockpit::coActionAppear, hashName("coActionAppear"));
  for (;;) {
    mObjController.update();
    mObjController.mPosition = mObjController.mPosition + mObjController.mMoveDelta;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossCockpit::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound; float width = 0.0f; float target = 0.0f;);
  QEL_CO_BEGIN();
  playHudTrack(seq(kFrame), hashName("Frame"));
  playHudTrack(seq(kPlate), plateTrack(nameIndex()));
  setHudSeqVisible(seq(kPlate), plateTrack(nameIndex()) != 0);
  playHudTrack(seq(kDamageBar), hashName("Gauge_Damage"));
  playHudTrack(seq(kLifeBar), hashName("Gauge_Life"));
  setHudSeqVisible(seq(kDamageBar), false);
  setHudSeqVisible(seq(kLifeBar), false);
  // Checked before anything moves, so a gauge without a boss ends while still at its hidden
  // position.
  if (!mBoss.lock()) {
    setKill(true);
    QEL_CO_RETURN();
  }
  startCoroutine(&cHudBossCockpit::coOverlap, nullptr, kOverlapPriority);
  // The tween takes a distance, not a goal: 50 from -160 to -110, or -66 from 176 to 110 for name
  // index 1.
  mObjController.tween(QelObjController::kPosY, 0, false, shownY() - hiddenY(), kSlideFrames);
  if (isBossGaugeDirectFill()) {
    {
      const float rate = bossRate();
      setHudSeqVisible(seq(kLifeBar), true);
      setHudBarWidth(seq(kLifeBar), rate * kFullWidth);
      // The trail gets its width but stays hidden until coSubGaugeDamage finds it longer than the
      // life. At half life the bar is 80 wide and the trail 112, which is 0.5 + 0.2 of 160.
      setHudBarWidth(seq(kDamageBar), (rate + kDirectTrailExtra) * kFullWidth);
    }
    while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  } else {
    while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
    setHudSeqVisible(seq(kLifeBar), true);
    setHudSeqVisible(seq(kDamageBar), true);
    L.width = 0.0f;
    // Read once, so a hit during the fill does not change the target. The follow coroutines start
    // from the boss's life at their own start, and such a hit then shows as a jump without a
    // trail.
    L.target = bossRate() * kFullWidth;
    L.sound.setup(this, kFillSound, kSoundGroup);
    for (;;) {
      // The exact comparison relies on approachHudValue landing on the target instead of stepping
      // past it.
      if (L.width == L.target) break;
      L.width = approachHudValue(L.width, L.target, kFillStep);
      setHudBarWidth(seq(kLifeBar), L.width);
      setHudBarWidth(seq(kDamageBar), L.width);
      L.sound.play();
      QEL_CO_YIELD();
    }
    L.sound.stop(0.0f);
  }
  mFlags |= kFlagAppeared;
  changeAction(&cHudBossCockpit::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudBossCockpit::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cHudBossCockpit::coSubFrame, nullptr, kActionPriority);
  startCoroutine(&cHudBossCockpit::coSubGaugeLife, nullptr, kActionPriority);
  startCoroutine(&cHudBossCockpit::coSubGaugeDamage, nullptr, kActionPriority);
  while (!(mFlags & kFlagLeaveRequest)) QEL_CO_YIELD();
  changeAction(&cHudBossCockpit::coActionDisAppear, hashName("coActionDisAppear"));
  QEL_CO_END();
}

bool cHudBossCockpit::coActionDisAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.tween(QelObjController::kPosY, 0, false, hiddenY() - shownY(), kSlideFrames);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  mFlags |= kFlagLeft;
  setKill(true);
  QEL_CO_END();
}

bool cHudBossCockpit::coOverlap(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const QelVec3& at = mObjController.mPosition;
      // The tested area is centred on the gauge in x only: at x 202 it runs from 122 to 282, and
      // it starts at the gauge's y.
      const bool over = isRectOverWorkSprites(at.x - kFullWidth / 2.0f, at.y, kFullWidth, 16.0f);
      for (QelTWeakPointer<QelObjSeq>& link : mSeqs)
        if (QelObjSeq* s = link.get()) s->mParams.mLocalColor[3] = over ? 0.5f : 1.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossCockpit::coSubGaugeLife(QEL_CO_PARAMS) {
  // Every end but the element's own deletion hides the bar.
  if (coFrame->resume == -1) {
    setHudSeqVisible(seq(kLifeBar), false);
    return true;
  }
  QEL_CO_LOCALS(float width = 0.0f;);
  QEL_CO_BEGIN();
  L.width = bossRate() * kFullWidth;
  for (;;) {
    {
      QelTSharedPointer<cHitWork> boss = mBoss.lock();
      const float rate = boss ? boss->getHpRate() : 0.0f;
      if (!boss || rate <= 0.0f) QEL_CO_RETURN();
      L.width = approachHudValue(L.width, rate * kFullWidth, kFollowStep);
      setHudBarWidth(seq(kLifeBar), L.width);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossCockpit::coSubGaugeDamage(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    setHudSeqVisible(seq(kDamageBar), false);
    return true;
  }
  QEL_CO_LOCALS(float width = 0.0f; float timer = 0.0f; float floor = 0.0f;);
  QEL_CO_BEGIN();
  L.width = (bossRate() + (isBossGaugeDirectFill() ? kDirectTrailExtra : 0.0f)) * kFullWidth;
  L.floor = 0.0f;
  setHudBarWidth(seq(kDamageBar), L.width);
  for (;;) {
    {
      QelTSharedPointer<cHitWork> boss = mBoss.lock();
      if (!boss) QEL_CO_RETURN();
      if (isBossGaugeDirectFill()) L.floor = bossTrailFloor();
      const float life = boss->getHpRate() * kFullWidth;
      // A boss at no life keeps its trail only while it stays on as a
      // boss body (definition 4) that is not ending.
      if (life <= 0.0f && (boss->isKill() || boss->mWorkDef != 4)) QEL_CO_RETURN();
      setHudSeqVisible(seq(kDamageBar), life < L.width);
      // The timer runs on while trail and life differ, and a further hit does not restart it. When
      // the life falls from 120 to 80, the trail stands at 120 for 60 frames, then closes the 40
      // in steps of 1. Only after they have met does the next hit get a full hold.
      if (L.width == life) L.timer = 0.0f;
      else L.timer += getDeltaTime();
      if (L.timer >= kTrailHold) {
        L.width = approachHudValue(L.width, life, kFollowStep);
        // Under the direct fill the trail can stop short of the life: on map 2 the floor is 128,
        // so a life of 100 leaves 28 of trail standing. The floor also lifts a trail that began
        // below it.
        if (L.width < L.floor) L.width = L.floor;
        setHudBarWidth(seq(kDamageBar), L.width);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossCockpit::coSubFrame(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  mShakeTime = 0.0f;
  startCoroutine(&cHudBossCockpit::coSubFrameSetCriticalTime, nullptr, kActionPriority);
  for (;;) {
    if (!mBoss.lock()) QEL_CO_RETURN();
    if (QelObjSeq* frame = seq(kFrame)) {
      if (mShakeTime <= 0.0f) {
        frame->mParams.mLocalMatrix.setTranslation(QelVec3());
        L.timer = 0.0f;
      } else {
        if (L.timer >= 2.0f) {
          const float a = randFloat() * 2.0f * kPi - kPi;
          // The offset changes every 2 frames and shrinks with the time left. After one trigger at
          // 32, with frame steps of 1, the first offset comes with 30 left at radius 15, the next
          // with 28 left at radius 14.
          const float s = mShakeTime / 2.0f;
          frame->mParams.mLocalMatrix.setTranslation(QelVec3(std::cos(a) * s, std::sin(a) * s, 0.0f));
          L.timer = 0.0f;
        }
        L.timer += getDeltaTime();
        mShakeTime -= getDeltaTime();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossCockpit::coSubFrameSetCriticalTime(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelTSharedPointer<cHitWork> boss = mBoss.lock();
      if (!boss) QEL_CO_RETURN();
      if (cEmWork* enemy = cEmWork::castFrom(boss.get())) {
        cEmWork::cEmDamageCommonInfo::SPtr info = enemy->getDamageCommonInfo();
        // Set, not added, so critical hits do not stack. While the enemy keeps reporting the
        // reaction the time is put back to 32 each frame, and the shake dies down only after that.
        if (info && info->mMaxReaction == kCriticalReaction) mShakeTime = kCriticalShake;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
