#pragma once
// The game-flow event states and their control. Each state watches for one
// situation (the player's death, warps, boss rooms, ...) and, once it
// arises, drives a short sequence a step per poll. Six exclusive states
// compete by priority for one active slot; three more run on every poll
// beside it. The demo controller owns the control and polls it each frame.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/actor/cEventNotices.h"

namespace EvCmdSeq {
class cDemo;
class cEventSequence;
}  // namespace EvCmdSeq
class cEventBossState;
class cEventCamLimitState;
class cEventGameGuideControl;
class cEventHobbWormholeState;
class cEventWarpState;
class cEventStageSelectWarp;
class cEventSorrimTackle;
class cEventNewPlanetState;
class cGameManager;
class cTaskCamera;

class cEventBaseState : public QelObject {
  QEL_DECLARE_DTI(cEventBaseState)
 public:
  using SPtr = QelTSharedPointer<cEventBaseState>;
  explicit cEventBaseState(EvCmdSeq::cDemo* owner = nullptr) : mOwner(owner) {}

  // The start test and the per-poll step at once: true while the state is,
  // or has just become, the running exclusive state.
  virtual bool update() { return false; }

  EvCmdSeq::cEventSequence* getEventSequence() const;
  // A screen fade through the owner's sequence (its setupFade modes).
  void startFade(int32_t mode, float frames);
  bool isFading() const;
  void lockPlayerKey(bool on);

  // Not owned: the controller owns the control, which owns the states.
  EvCmdSeq::cDemo* mOwner;
  // Bit 0: an item's message has closed and the state may continue.
  uint32_t mControlWord = 0;
  // The warp slot handed over with it, once set.
  int32_t mWarpValue = -1;
  bool mWarpSet = false;
};

class cEventPlDeadState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventPlDeadState)
 public:
  using SPtr = QelTSharedPointer<cEventPlDeadState>;
  enum Step : int32_t { kIdle = 0, kDead = 1, kFadeRequest = 2, kFadeWait = 3, kDone = 4 };
  // The side wipe over 36 frames.
  static constexpr int32_t kFadeMode = 8;
  static constexpr float kFadeFrames = 36.0f;

  explicit cEventPlDeadState(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  bool update() override;
  static cEventPlDeadState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t mStep = kIdle;
  // The start flag (the player died) and the end flag (its death is over).
  cEventPlDeadRecord mFlags;
};

class cEventStateControl : public QelObject {
  QEL_DECLARE_DTI(cEventStateControl)
 public:
  using SPtr = QelTSharedPointer<cEventStateControl>;
  static constexpr int32_t kExclusiveCount = 6, kAlwaysCount = 3;
  // The exclusive slots in priority order.
  enum Exclusive : int32_t { kPlDead = 0, kWarp, kBoss, kNewPlanet, kStageSelectWarp, kSorrimTackle };

  explicit cEventStateControl(EvCmdSeq::cDemo* owner = nullptr);
  ~cEventStateControl() override;

  // One poll; true when an exclusive state is active after it.
  bool update();
  cEventBaseState* active() const { return mActive.get(); }
  cEventPlDeadState* plDeadState() const { return cEventPlDeadState::dtiCast(mExclusive[kPlDead].get()); }
  // The states of the fixed slots, or null when a slot holds another class.
  cEventWarpState* warpState() const;
  cEventBossState* bossState() const;
  cEventCamLimitState* camLimitState() const;
  cEventHobbWormholeState* wormholeState() const;
  cEventStageSelectWarp* stageSelectWarpState() const;
  cEventSorrimTackle* sorrimTackleState() const;
  cEventNewPlanetState* newPlanetState() const;
  // Appends a camera-limit area: four floats each (left, lower edge, right,
  // upper edge), the limit and the rectangle the player's centre must be in.
  void addCamLimitArea(const float limit[4], const float trigger[4]);

  EvCmdSeq::cDemo* mOwner;
  cEventBaseState::SPtr mExclusive[kExclusiveCount];
  cEventBaseState::SPtr mActive;
  // Camera limits, the wormhole and the game guide, in calling order.
  enum Always : int32_t { kCamLimit = 0, kWormhole, kGameGuide };
  cEventBaseState::SPtr mAlways[kAlwaysCount];
};
