#pragma once
// Notices and queries through which actors meet the game-flow event states
// (player death, warp, boss fight, the wormhole) and the demo controller's
// flag word. Each reaches its target through the current application, its
// game manager and the demo controller; with any link missing a notice does
// nothing and a query answers its default.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

namespace EvCmdSeq {
class cDemo;
}

// The records of the event states the notices write and read.
struct cEventPlDeadRecord {
  uint8_t mStart = 0;
  uint8_t mEnd = 0;
};
struct cEventBossRecord {
  enum Flags : uint32_t {
    kCodeSet = 0x01,
    kAppearanceGo = 0x02,
    kAppearanceStarted = 0x04,
    kDefeated = 0x08,
    kDeathEnded = 0x10,
    kBattleStarted = 0x20,
  };
  static constexpr int32_t kNoBoss = 39;
  uint32_t mFlags = 0;
  int32_t mCode = kNoBoss;
};
struct cEventWormholeRecord {
  uint32_t mFlags = 0;
  int32_t mValue = 0;
  uint8_t mFlagBytes[3] = {};
};

// How the notices find the states of a demo controller's event-state
// control. The event library installs the real one; with none installed
// every state is missing.
class cEventStateLink {
 public:
  virtual ~cEventStateLink() = default;
  virtual cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo& demo) = 0;
  // The warp state's current warp kind.
  virtual int32_t* warpKind(EvCmdSeq::cDemo& demo) = 0;
  virtual cEventBossRecord* bossState(EvCmdSeq::cDemo& demo) = 0;
  virtual cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo& demo) = 0;
  // The state word of the event-state record the demo holds now; 0 while
  // it holds none.
  virtual int32_t activeStateWord(EvCmdSeq::cDemo& demo) {
    (void)demo;
    return 0;
  }
  // The event state the demo holds now: tells it to continue (bit 0 of its
  // control word), and hands it a warp value. Nothing while it holds none.
  virtual void resumeActiveState(EvCmdSeq::cDemo& demo) { (void)demo; }
  virtual void setActiveStateWarp(EvCmdSeq::cDemo& demo, int32_t value) {
    (void)demo;
    (void)value;
  }
};
// Installs the link (not owned); null removes it.
void setEventStateLink(cEventStateLink* link);

// Whether an event holds the game: the current scene's player key lock is
// held, or the demo's current event state has a state word other than 0.
bool isEventBusy();

void notifyPlayerDead();
void notifyPlayerDeadEnd();
void requestWarpKind7();
int32_t getWarpKind();
int32_t getBossEventCode();
void setBossEventCode(int32_t code);
bool isBossAppearanceGo();
void notifyBossAppearanceStart();
void notifyBossDefeated();
bool isBossDefeated();
void notifyBossDeathEnd();
bool isBossDeathEnded();
bool isBossBattleStarted();
bool getDemoFlagBit10();
void setDemoFlagBit13();
// The demo controller's current event state continues; it takes the value
// as its warp slot.
void resumeEventState();
void setEventStateWarp(int32_t value);
void setWormholeFlag1();
void setWormholeFlag4();
void setWormholeFlag8();
bool isWormholeFlag2();
void setWormholeValue(int32_t value);
void setWormholeByte26();
// The same entry points under the names the event states give them: the
// warp state's step; the boss fight's death end; the wormhole's request,
// go, opened, entered, warp slot and the return to the planet map.
int32_t getWarpStateStep();
bool isBossDeathEnd();
void requestHobbWormhole();
bool isHobbWormholeGo();
void notifyHobbWormholeOpened();
void notifyHobbWormholeEntered();
void setHobbWormholeSlot(int32_t slot);
void setHobbWormholeExit();
// The named marker of the running scene's current set layer: its x and y
// (z 0) and whether it faces left; false without a set layer or marker.
bool findSetMarker(QelVec3& out, bool& facesLeft, const char* name);
