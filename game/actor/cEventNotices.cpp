/*
 * Lets actors post notices to the event states of the current demo controller and ask them
 * questions. Most calls fetch the demo through the game manager, hand it to the installed link and
 * get back a record, in which they set or test a flag or value. Only the link pointer is kept
 * between calls, so each call acts on the demo that is current at that moment. The demo flag calls
 * and the kind 7 warp request need no link, and the set marker lookup uses neither link nor demo.
 */
#include "game/actor/cEventNotices.h"

#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"

namespace {

// Borrowed pointer: whoever installs a link must install null or another link before destroying
// it, since later calls here go straight through it.
cEventStateLink* gLink = nullptr;

constexpr uint32_t kWarpRequestKind7 = 0x100;
constexpr uint32_t kDemoFlagBit10 = 0x400;
constexpr uint32_t kDemoFlagBit13 = 0x2000;

EvCmdSeq::cDemo* demo() {
  cGameManager* gm = getGameManager();
  return gm != nullptr ? gm->getDemo() : nullptr;
}

// The state the getter picks from the demo's event-state control, or null
// when a link of the chain is missing.
template <class T>
T* state(T* (cEventStateLink::*getter)(EvCmdSeq::cDemo&)) {
  // Both checks come before the getter runs, so an implementation of the link gets a reference to
  // an existing demo. It may still return null for a state, which the callers test.
  if (gLink == nullptr) return nullptr;
  EvCmdSeq::cDemo* d = demo();
  return d != nullptr ? (gLink->*getter)(*d) : nullptr;
}

cEventPlDeadRecord* plDead() { return state(&cEventStateLink::plDeadState); }
cEventBossRecord* boss() { return state(&cEventStateLink::bossState); }
cEventWormholeRecord* wormhole() { return state(&cEventStateLink::wormholeState); }

void setBossFlag(uint32_t flag) {
  // Bits are only added, so repeating a notice changes nothing and the other bits survive: 0x02
  // with kDefeated (0x08) becomes 0x0A.
  if (cEventBossRecord* b = boss()) b->mFlags |= flag;
}
bool bossFlag(uint32_t flag) {
  const cEventBossRecord* b = boss();
  return b != nullptr && (b->mFlags & flag) != 0;
}
void setWormholeFlag(uint32_t flag) {
  if (cEventWormholeRecord* w = wormhole()) w->mFlags |= flag;
}

}  // namespace

void setEventStateLink(cEventStateLink* link) { gLink = link; }

bool isEventBusy() {
  cScene* scene = getCurrentScene();
  // The key lock is tested before the link, so a locked scene counts as busy even with no link
  // installed.
  if (scene != nullptr && scene->playerKeyLockCount() > 0) return true;
  if (gLink == nullptr) return false;
  EvCmdSeq::cDemo* d = demo();
  return d != nullptr && gLink->activeStateWord(*d) != 0;
}

void resumeEventState() {
  EvCmdSeq::cDemo* d = demo();
  if (gLink != nullptr && d != nullptr) gLink->resumeActiveState(*d);
}
void setEventStateWarp(int32_t value) {
  EvCmdSeq::cDemo* d = demo();
  if (gLink != nullptr && d != nullptr) gLink->setActiveStateWarp(*d, value);
}

void notifyPlayerDead() {
  if (cEventPlDeadRecord* s = plDead()) s->mStart = 1;
}
void notifyPlayerDeadEnd() {
  if (cEventPlDeadRecord* s = plDead()) s->mEnd = 1;
}

void requestWarpKind7() {
  cGameManager* gm = getGameManager();
  if (gm != nullptr && gm->mWarp) gm->mWarp->mFlags |= kWarpRequestKind7;
}

int32_t getWarpKind() {
  const int32_t* kind = state(&cEventStateLink::warpKind);
  // A missing warp state and a stored kind of 0 give the same answer, so callers can't tell them
  // apart.
  return kind != nullptr ? *kind : 0;
}

int32_t getBossEventCode() {
  const cEventBossRecord* b = boss();
  return b != nullptr ? b->mCode : cEventBossRecord::kNoBoss;
}
void setBossEventCode(int32_t code) {
  if (cEventBossRecord* b = boss()) {
    // The flag marks the code as written. Without it, a code of 39 set here would look the same as
    // the record's initial kNoBoss.
    b->mFlags |= cEventBossRecord::kCodeSet;
    b->mCode = code;
  }
}
// The notices here set other bits of the record but not this one, so an actor can only wait for
// it.
bool isBossAppearanceGo() { return bossFlag(cEventBossRecord::kAppearanceGo); }
void notifyBossAppearanceStart() { setBossFlag(cEventBossRecord::kAppearanceStarted); }
void notifyBossDefeated() { setBossFlag(cEventBossRecord::kDefeated); }
bool isBossDefeated() { return bossFlag(cEventBossRecord::kDefeated); }
void notifyBossDeathEnd() { setBossFlag(cEventBossRecord::kDeathEnded); }
bool isBossDeathEnded() { return bossFlag(cEventBossRecord::kDeathEnded); }
bool isBossBattleStarted() { return bossFlag(cEventBossRecord::kBattleStarted); }

bool getDemoFlagBit10() {
  const EvCmdSeq::cDemo* d = demo();
  return d != nullptr && d->checkFlag(kDemoFlagBit10);
}
void setDemoFlagBit13() {
  if (EvCmdSeq::cDemo* d = demo()) d->mDemoFlags |= kDemoFlagBit13;
}

void setWormholeFlag1() { setWormholeFlag(0x01); }
void setWormholeFlag4() { setWormholeFlag(0x04); }
void setWormholeFlag8() { setWormholeFlag(0x08); }
bool isWormholeFlag2() {
  const cEventWormholeRecord* w = wormhole();
  return w != nullptr && (w->mFlags & 0x02) != 0;
}
void setWormholeValue(int32_t value) {
  if (cEventWormholeRecord* w = wormhole()) {
    w->mValue = value;
    // Raised on each write, which sets a written value of 0 apart from the record's initial 0.
    w->mFlagBytes[0] = 1;
  }
}
void setWormholeByte26() {
  if (cEventWormholeRecord* w = wormhole()) w->mFlagBytes[2] = 1;
}

int32_t getWarpStateStep() { return getWarpKind(); }
bool isBossDeathEnd() { return isBossDeathEnded(); }
void requestHobbWormhole() { setWormholeFlag1(); }
bool isHobbWormholeGo() { return isWormholeFlag2(); }
void notifyHobbWormholeOpened() { setWormholeFlag4(); }
void notifyHobbWormholeEntered() { setWormholeFlag8(); }
void setHobbWormholeSlot(int32_t slot) { setWormholeValue(slot); }
void setHobbWormholeExit() { setWormholeByte26(); }

bool findSetMarker(QelVec3& out, bool& facesLeft, const char* name) {
  QelSetMarker marker;
  // On failure both outputs keep what the caller had in them, so they may be used only after a
  // true result.
  if (name == nullptr || !findCurrentSetMarker(name, marker)) return false;
  out = QelVec3(marker.x, marker.y, 0.0f);
  // A direction of 0 counts as facing right.
  facesLeft = marker.direction < 0;
  return true;
}
