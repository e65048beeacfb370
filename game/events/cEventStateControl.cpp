/*
 * Polls the game-flow event states and lets other code reach them through one link object. The
 * control builds its states once, in fixed slots, and the active slot merely shares one of them.
 * Each poll steps the active state first, looks for a successor if there is none, then runs the
 * side states. The death state waits for flags that arrive through the link, fades the screen and
 * raises a retry flag on the demo controller.
 */
#include "game/events/cEventStateControl.h"
#include "game/events/cEventNewPlanetState.h"
#include "game/events/cEventSorrimTackle.h"
#include "game/events/cEventStageSelectWarp.h"

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventCamLimitState.h"
#include "game/events/cEventGameGuideControl.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventWarpState.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEventBaseState, QelObject)
QEL_DEFINE_DTI(cEventPlDeadState, cEventBaseState)
QEL_DEFINE_DTI(cEventStateControl, QelObject)

using EvCmdSeq::cDemo;
using EvCmdSeq::cEventSequence;

namespace {

// How the actors' notices reach the states of the game's controller.
class cStateLink : public cEventStateLink {
 public:
  static cEventStateControl* control(cDemo& demo) { return demo.getEventStates(); }
  cEventPlDeadRecord* plDeadState(cDemo& demo) override {
    cEventStateControl* c = control(demo);
    cEventPlDeadState* s = c ? c->plDeadState() : nullptr;
    return s ? &s->mFlags : nullptr;
  }
  // Hands out the address of the warp state's own step, so a value written through the pointer
  // changes what that state runs on its next poll.
  int32_t* warpKind(cDemo& demo) override {
    cEventStateControl* c = control(demo);
    cEventWarpState* s = c ? c->warpState() : nullptr;
    return s ? &s->mStep : nullptr;
  }
  cEventBossRecord* bossState(cDemo& demo) override {
    cEventStateControl* c = control(demo);
    cEventBossState* s = c ? c->bossState() : nullptr;
    return s ? &s->mRecord : nullptr;
  }
  cEventWormholeRecord* wormholeState(cDemo& demo) override {
    cEventStateControl* c = control(demo);
    cEventHobbWormholeState* s = c ? c->wormholeState() : nullptr;
    return s ? &s->mRecord : nullptr;
  }
  int32_t activeStateWord(cDemo& demo) override {
    cEventStateControl* c = control(demo);
    return c && c->active() ? 1 : 0;
  }
  void resumeActiveState(cDemo& demo) override {
    if (cEventBaseState* s = active(demo)) s->mControlWord |= 1;
  }
  void setActiveStateWarp(cDemo& demo, int32_t value) override {
    if (cEventBaseState* s = active(demo)) {
      s->mWarpValue = value;
      s->mWarpSet = true;
    }
  }
  static cEventBaseState* active(cDemo& demo) {
    cEventStateControl* c = control(demo);
    return c ? c->active() : nullptr;
  }
};
cStateLink gStateLink;

}  // namespace

cEventSequence* cEventBaseState::getEventSequence() const { return mOwner ? mOwner->getEventSequence() : nullptr; }

void cEventBaseState::startFade(int32_t mode, float frames) {
  if (cEventSequence* seq = getEventSequence()) seq->setupFade(mode, frames);
}

// Without a sequence this reads false, so a state waiting for a fade moves on instead of waiting
// for ever.
bool cEventBaseState::isFading() const {
  cEventSequence* seq = getEventSequence();
  return seq && seq->isFadeBusy();
}

void cEventBaseState::lockPlayerKey(bool on) {
  if (cEventSequence* seq = getEventSequence()) seq->lockPlayerKey(on);
}

bool cEventPlDeadState::update() {
  switch (mStep) {
    case kIdle:
      if (mFlags.mStart) {
        lockPlayerKey(true);
        // The name stays: the stage opens no menu until the map changes.
        if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag("cEventPlDeadState");
        if (cScene* scene = getCurrentScene()) scene->stopBGM(1.0f);
        mStep = kDead;
        return true;
      }
      // An end flag without a start flag skips the music stop and goes straight to the fade. With
      // both set the start branch wins, and kDead picks up the end flag on the next poll.
      if (mFlags.mEnd) {
        lockPlayerKey(true);
        mStep = kFadeRequest;
        return true;
      }
      return false;
    case kDead:
      if (mFlags.mEnd) mStep = kFadeRequest;
      return true;
    case kFadeRequest: {
      cGameManager* game = getGameManager();
      // Bits 16 to 23 of the area code give the view: 0x7010028 gives 1. Views above 1 get no
      // fade, and kFadeWait then passes at once unless another fade is running.
      const uint32_t view = game ? (game->getAreaCode() >> 16) & 0xff : 0;
      if (game && view <= 1) startFade(kFadeMode, kFadeFrames);
      mStep = kFadeWait;
      return true;
    }
    case kFadeWait:
      if (isFading()) return true;
      // Raised once no fade is running, so the retry request cannot reach the owner while the wipe
      // is still under way.
      if (mOwner) mOwner->mDemoFlags |= cDemo::kFlagRetry;
      mStep = kDone;
      return true;
    // kDone keeps answering true, so the state holds the active slot and the control polls no
    // other exclusive state after it.
    default: return true;
  }
}

cEventStateControl::cEventStateControl(cDemo* owner) : mOwner(owner) {
  // The link object holds no data and asks the demo for its control on each call, so one static
  // object can serve any control.
  setEventStateLink(&gStateLink);
  mExclusive[kPlDead] = new cEventPlDeadState(owner);
  mExclusive[kWarp] = new cEventWarpState(owner);
  mExclusive[kBoss] = new cEventBossState(owner);
  mExclusive[kNewPlanet] = new cEventNewPlanetState(owner);
  mExclusive[kStageSelectWarp] = new cEventStageSelectWarp(owner);
  mExclusive[kSorrimTackle] = new cEventSorrimTackle(owner);
  mAlways[kCamLimit] = new cEventCamLimitState(owner);
  mAlways[kWormhole] = new cEventHobbWormholeState(owner);
  mAlways[kGameGuide] = new cEventGameGuideControl(owner);
}

cEventWarpState* cEventStateControl::warpState() const { return cEventWarpState::dtiCast(mExclusive[kWarp].get()); }
cEventBossState* cEventStateControl::bossState() const { return cEventBossState::dtiCast(mExclusive[kBoss].get()); }
cEventStageSelectWarp* cEventStateControl::stageSelectWarpState() const {
  return cEventStageSelectWarp::dtiCast(mExclusive[kStageSelectWarp].get());
}
cEventNewPlanetState* cEventStateControl::newPlanetState() const {
  return cEventNewPlanetState::dtiCast(mExclusive[kNewPlanet].get());
}
cEventSorrimTackle* cEventStateControl::sorrimTackleState() const {
  return cEventSorrimTackle::dtiCast(mExclusive[kSorrimTackle].get());
}
cEventCamLimitState* cEventStateControl::camLimitState() const {
  return cEventCamLimitState::dtiCast(mAlways[kCamLimit].get());
}
cEventHobbWormholeState* cEventStateControl::wormholeState() const {
  return cEventHobbWormholeState::dtiCast(mAlways[kWormhole].get());
}

void cEventStateControl::addCamLimitArea(const float limit[4], const float trigger[4]) {
  cEventCamLimitState* s = camLimitState();
  if (!s || !limit || !trigger) return;
  cEventCamLimitState::Rect l, t;
  for (int i = 0; i < 4; ++i) {
    l.v[i] = limit[i];
    t.v[i] = trigger[i];
  }
  s->addArea(l, t);
}

cEventStateControl::~cEventStateControl() = default;

bool cEventStateControl::update() {
  // A finished state frees the slot and the search below runs in the same poll, with the finished
  // state among the candidates. The reset drops just this reference; the state itself stays in
  // mExclusive. While a state remains active the others are not polled, so even a slot of higher
  // priority has to wait for it.
  if (mActive && !mActive->update()) mActive.reset();
  if (!mActive)
    for (const cEventBaseState::SPtr& s : mExclusive)
      if (s && s->update()) {
        mActive = s;
        break;
      }
  for (const cEventBaseState::SPtr& s : mAlways)
    if (s) s->update();
  return mActive.get() != nullptr;
}
