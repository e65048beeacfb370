/*
 * The control drives the move from the pilot's update, while the effect is a separate scene work
 * that runs its own coroutines. start creates the effect and the control keeps only a weak pointer
 * to it; the move counts as running while that pointer finds an effect. end raises the effect's
 * end request and lets go at once, so the effect stops spawning marks, fades and kills itself
 * without the control. update advances the timer, the gauge and the tile state by the pilot's
 * delta time.
 */
#include "game/effects/cEffLismeUnchainDDF.h"

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cActWork.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cSlowManager.h"

QEL_DEFINE_DTI(cEffLismeUnchainDDFControl, QelObject)
QEL_DEFINE_DTI(cEffLismeUnchainDDF, cEffWork)

namespace {

constexpr const char* kPackage = "Pl_Lisme_Effect.osb";
constexpr float kStunExtension = 120.0f;
constexpr float kCounterWindow = 10.0f;
// Each entry is an independent timer for the paw sound in coNikukyu. The unequal periods make the
// sounds fall at uneven intervals.
constexpr float kPawPeriods[4] = {54.0f, 90.0f, 119.0f, 74.0f};

QelScroll* stageScroll() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr ? context->mScroll.stageScroll() : nullptr;
}

void changeTiles(const char* stop, const char* start) {
  if (QelScroll* scroll = stageScroll()) {
    scroll->stopSequence(hashName(stop));
    scroll->startSequence(hashName(start));
  }
}

// An empty sequence hands isEnded a null player, so that call decides whether a wait on it
// finishes.
bool playedOut(const cObjSeq& seq) {
  const QelObjSeq::QelPlayer* p = seq.get() ? seq.get()->player() : nullptr;
  return QelObjSeq::QelPlayer::isEnded(p);
}

void playEffectSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// The gimmicks the move slows with the other works.
bool isSlowedGimmick(const QelWorkBase* work) {
  // castFrom takes a non-const pointer, hence the const_cast; the work is only read here.
  const cWork* w = cWork::castFrom(const_cast<QelWorkBase*>(work));
  return w != nullptr && w->getType() == kWorkKindGimmick && (w->mWorkDef == 33 || w->mWorkDef == 34 || w->mWorkDef == 35);
}

}  // namespace

// ---- The control ----

cEffLismeUnchainDDFControl::~cEffLismeUnchainDDFControl() { mEffect.reset(); }

bool cEffLismeUnchainDDFControl::isActive() const { return mEffect.get() != nullptr; }

void cEffLismeUnchainDDFControl::start(cActWork* pilot) {
  end();
  if (pilot == nullptr) return;
  cEffLismeUnchainDDF::cCreateInfo info;
  info.mOwner = pilot;
  pilot->getCenterPos(info.mStart);
  info.mViewType = pilot->getViewType();
  info.mContext = static_cast<int32_t>(pilot->getContextWord());
  mEffect = info.create();
  stunEnemiesForSpecial(pilot);
  // Has to come after end(), which zeroes the timer when it finds a running effect.
  mTimer = kMoveTime;
  mGauge -= kCost;
}

void cEffLismeUnchainDDFControl::end() {
  if (cEffLismeUnchainDDF* effect = mEffect.get()) {
    effect->mEndRequest = true;
    mEffect.reset();
    mTimer = 0.0f;
  }
}

void cEffLismeUnchainDDFControl::update(cActWork* pilot) {
  if (pilot == nullptr) return;
  const float dt = pilot->getDeltaTime();
  if (mEffect.get() != nullptr) {
    // A demo in control of a work cuts the move short: the zeroed timer reaches end() below in the
    // same frame.
    if (isDemoControlled()) mTimer = 0.0f;
    mTimer -= dt;
    if (mTimer <= 0.0f) end();
    if (cScene* scene = ::getCurrentScene()) {
      cSlowManager* slow = scene->getSlowManager();
      if (slow != nullptr) {
        slow->addTaskSlow(kSlowHold, kSlowRate, kSlowChannels, kSlowRecovery);
        if (cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks))
          gimmicks->forEach([&](QelWorkBase* work) {
            if (isSlowedGimmick(work)) slow->setWorkSlow(work, kSlowHold, kSlowRate, kSlowRecovery);
          });
      }
    }
    // Renewed on each frame that began with a live effect, including the one that ends the move,
    // so the 180 frames count from the end. Refilling then adds 0.05 a frame, so the 20 points of
    // one start take 400 frames to come back.
    mRefillDelay = kRefillDelay;
  }
  if (mRefillDelay > 0.0f) {
    mRefillDelay -= dt;
  } else {
    mGauge += dt * kRefillRate;
    if (mGauge > 100.0f) mGauge = 100.0f;
  }
  cGameManager* gm = getGameManager();
  if (gm != nullptr && gm->getAreaCode() == kDimensionArea) {
    const bool alive = mEffect.get() != nullptr;
    // At most one transition happens per frame. With a delta time of 1, Dimension_In starts on the
    // first update that finds no effect and gives way to Dimension two updates later. A move
    // started in between has to wait for kNormal before the tiles shift again.
    if (mDimensionState == kNormal && alive) {
      changeTiles("Dimension", "Dimension_Out");
      mDimensionState = kShifted;
    } else if (mDimensionState == kShifted && !alive) {
      changeTiles("Dimension_Out", "Dimension_In");
      mDimensionCountdown = 2.0f;
      mDimensionState = kShiftingBack;
    } else if (mDimensionState == kShiftingBack) {
      mDimensionCountdown -= dt;
      if (mDimensionCountdown <= 0.0f) {
        changeTiles("Dimension_In", "Dimension");
        mDimensionState = kNormal;
      }
    }
  }
  if (gm != nullptr) {
    // Clamped at 0 before the cast, because converting a float outside the byte's range is
    // undefined. The fraction is dropped, so 19.95 is written as 19.
    gm->mSpecialGauge = static_cast<uint8_t>(mGauge > 0.0f ? mGauge : 0.0f);
    // Rounds whole frames up to seconds: 600 gives 659 / 60, so 10; 61 gives 2, 1 gives 1 and 0
    // gives 0.
    const float seconds = std::floor((mTimer + 59.0f) / 60.0f);
    gm->mSpecialSeconds = static_cast<uint8_t>(seconds > 0.0f ? seconds : 0.0f);
  }
}

bool isDemoControlled() {
  cGameManager* gm = getGameManager();
  EvCmdSeq::cDemo* demo = gm != nullptr ? gm->getDemo() : nullptr;
  return demo != nullptr && demo->getControlledWorkFlag() != 0;
}

void stunEnemiesForSpecial(cActWork* pilot) {
  if (pilot == nullptr || pilot->getViewType() != cActWork::kViewTop) return;
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return;
  std::vector<cEmWork*> list;
  enemies->getEmWorkList(list);
  for (cEmWork* enemy : list) {
    if (!(enemy->mAttackSignTime > 0.0f)) continue;
    enemy->mAttackSignTime = 0.0f;
    enemy->mCounterTime = kCounterWindow;
    if (cHitControlChara* c = enemy->charaHitControl()) {
      cHitStunAilmentControl& s = c->mStun;
      // A running stun gains 120 frames only if it is a strong one, and mExtended blocks a second
      // extension. Without a running stun a new one starts unless the cool-down still runs, and it
      // is marked as not strong, so a second special move cannot lengthen it.
      if (s.mTime > 0.0f) {
        if (!s.mExtended && s.mStrong != 0) {
          s.mTime += kStunExtension;
          s.mExtended = 1;
        }
      } else if (!(s.mCoolDown > 0.0f)) {
        s.mTime = enemy->getStunTime();
        s.mCoolDown = enemy->getStunParam();
        s.mStrong = 0;
      }
    }
    // Outside the hit control test, so an enemy whose stun is refused by the cool-down is still
    // stopped and keeps its counter window.
    enemy->startStop();
  }
}

// ---- The effect ----

cEffLismeUnchainDDF* cEffLismeUnchainDDF::cCreateInfo::create() const {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  cEffLismeUnchainDDF* effect = new cEffLismeUnchainDDF(mContext);
  effect->setup(*this);
  cTaskCamera* camera = scene->getCamera();
  effect->attachToLayer(kSceneLayer, camera != nullptr ? &camera->mParams : nullptr);
  return effect;
}

cEffLismeUnchainDDF::cEffLismeUnchainDDF(int32_t context) : cEffWork(0, 0, 0, 0, context) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(false);
}

cEffLismeUnchainDDF::~cEffLismeUnchainDDF() { mOwner.reset(); }

void cEffLismeUnchainDDF::setup(const cCreateInfo& info) {
  mOwner = info.mOwner;
  mStart = info.mStart;
  mViewType = info.mViewType;
}

// The weak pointer covers a pilot that is already gone, isKill one that is marked to go; either
// one ends the effect without a request from the control.
bool cEffLismeUnchainDDF::ownerLives() {
  cActWork* owner = mOwner.get();
  return owner != nullptr && !owner->isKill();
}

bool cEffLismeUnchainDDF::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEffLismeUnchainDDF::coCatFilter, nullptr, kMainPriority);
  startCoroutine(&cEffLismeUnchainDDF::coRing, nullptr, kMainPriority);
  startCoroutine(&cEffLismeUnchainDDF::coHamon, nullptr, kMainPriority);
  startCoroutine(&cEffLismeUnchainDDF::coNikukyu, nullptr, kMainPriority);
  while (isRunning()) QEL_CO_YIELD();
  playEffectSound(*this, kEndSound);
  // The fade works on the whole effect's alpha, so marks still playing fade with it. Steps of 0.05
  // take a full alpha to 0 in 20, and the kill waits for that.
  setTweenVelocity(QelObjController::kColorA, -kFadeStep, QelObjController::kForever);
  while (getWorldColor()[3] > 0.0f) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coCatFilter(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq; float target = 0.8f; float rate = 0.1f; int32_t phase = 0;);
  QEL_CO_BEGIN();
  L.seq.load(kPackage, this, 23);
  L.seq.play(hashName("EFF_DDF_CatFilter"));
  if (QelObjSeq* s = L.seq.get()) s->mParams.mLocalColor[3] = 0.0f;
  for (;;) {
    if (QelObjSeq* s = L.seq.get()) {
      float& a = s->mParams.mLocalColor[3];
      const float step = L.rate * getDeltaTime();
      // The step is clamped to the target, which is what makes the exact float comparison below
      // reliable. With a delta time of 1 the rates give about 8 frames up to 0.8, 26 down to 0.25
      // and 14 for each later swing. The loop has no exit of its own, so the filter also stays
      // during the fade.
      if (a < L.target) a = std::min(a + step, L.target);
      else a = std::max(a - step, L.target);
      if (a == L.target) {
        // 0 -> 0.8, then down to 0.25, then between 0.4 and 0.25.
        if (L.phase == 0) {
          L.phase = 1;
          L.target = 0.25f;
          L.rate = 0.021153847f;
        } else {
          L.phase = 2;
          L.target = L.target == 0.25f ? 0.4f : 0.25f;
          L.rate = 0.010714286f;
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coRing(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq;);
  QEL_CO_BEGIN();
  L.seq.load(kPackage, this, 16);
  L.seq.play(hashName("EFF_DDF_Ring"));
  while (!playedOut(L.seq)) {
    {
      // Positions are relative to the camera, so its position is subtracted every frame to hold
      // the ring at the start point in the world: start x 300 with the camera at 200 gives 100.
      QelVec3 cam;
      getCameraPos(cam);
      L.seq.setPos(QelVec3(mStart.x - cam.x, mStart.y - cam.y, mStart.z - cam.z));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coHamon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f;);
  QEL_CO_BEGIN();
  while (isRunning()) {
    L.countdown -= getDeltaTime();
    if (L.countdown <= 0.0f) {
      L.countdown = kRipplePeriod;
      // Two statements fix the order of the draws, which function arguments would leave open. The
      // results span -208 to 207 across and -120 to 119 down the other axis.
      const uint32_t r1 = getRandom();
      const uint32_t r2 = getRandom();
      const QelVec3 at(static_cast<float>(r1 % 416) - 208.0f, static_cast<float>(r2 % 240) - 120.0f, 0.0f);
      QelTSharedPointer<QelCoArgsAt> args(new QelCoArgsAt(at));
      startCoroutine(&cEffLismeUnchainDDF::coBootHamon, args.get(), kMainPriority);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coBootHamon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAt);
  playEffectSound(*this, kRippleSound);
  L.seq.load(kPackage, this, 23);
  L.seq.play(hashName("EFF_DDF_Hamon"));
  L.seq.setPos(A.at);
  while (!playedOut(L.seq)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coNikukyu(QEL_CO_PARAMS) {
  // The countdowns start at 0, so the first print and the first sound come on the first pass.
  // lastX starts far outside the range, so the first x is never moved.
  QEL_CO_LOCALS(float countdown = 0.0f; float lastX = 10000.0f; float sounds[4] = {};);
  QEL_CO_BEGIN();
  while (isRunning()) {
    {
      const float dt = getDeltaTime();
      L.countdown -= dt;
      if (L.countdown <= 0.0f) {
        L.countdown = kPawPeriod;
        float x = static_cast<float>(getRandom() % 416) - 208.0f;
        // Keeps neighbouring prints at least 64 apart by pushing a close one away on its own side:
        // after 100, a drawn 80 becomes 36 and a drawn 130 becomes 164.
        if (std::fabs(L.lastX - x) < kPawGap) x = L.lastX >= x ? L.lastX - kPawGap : L.lastX + kPawGap;
        L.lastX = x;
        mPawXs.push_back(x);
        QelTSharedPointer<QelCoArgsAt> args(new QelCoArgsAt(QelVec3(x, 0.0f, 0.0f)));
        startCoroutine(&cEffLismeUnchainDDF::coBootNikukyu, args.get(), kMainPriority);
      }
      // Timers that run out in the same frame share one sound, as all four do on the first pass.
      bool due = false;
      for (int i = 0; i < 4; ++i) {
        L.sounds[i] -= dt;
        if (L.sounds[i] <= 0.0f) {
          L.sounds[i] = kPawPeriods[i];
          due = true;
        }
      }
      if (due) {
        ++mPawSounds;
        playEffectSound(*this, kPawSound);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffLismeUnchainDDF::coBootNikukyu(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq seq;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAt);
  L.seq.load(kPackage, this, 23);
  L.seq.play(hashName("EFF_DDF_nikukyu"));
  L.seq.setPos(A.at);
  while (!playedOut(L.seq)) QEL_CO_YIELD();
  QEL_CO_END();
}
