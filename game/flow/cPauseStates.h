#pragma once
// The game's pause states, one per situation that stops part of the running
// scene: the scene starting up, the cockpit's game stop, the game menu, a
// player's special attack, a warp, the stage-select information, the tail of
// a room-to-room camera move and an event demo. The room move itself is
// cPauseAreaMoveState, which every scene keeps.
#include "game/flow/cPauseBaseState.h"

class QelTask;
namespace EvCmdSeq {
class cDemo;
}

class cPauseSceneInitState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseSceneInitState)
 public:
  void apply(bool on) override;
};

class cPauseGameStopState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseGameStopState)
 public:
  void apply(bool on) override;
};

// Besides its layers it holds the scene's hit collection (the pause
// manager's hit-stop flag) and the set layers' object placement.
class cPauseMenuState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseMenuState)
 public:
  void apply(bool on) override;
};

class cPausePlSpecialAttackState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPausePlSpecialAttackState)
 public:
  void apply(bool on) override;
};

class cPauseWarpState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseWarpState)
 public:
  void apply(bool on) override;
};

class cPauseStageSelectInfo : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseStageSelectInfo)
 public:
  void apply(bool on) override;
};

class cPauseAreaMoveAfterState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseAreaMoveAfterState)
 public:
  void apply(bool on) override;
};

// Stops the enemies, bosses and enemy shots of the demo's scene that do not
// take part in the demo; lifting it frees every one of them, participants
// and works suspended by something else included.
class cPauseEvDemoState : public cPauseBaseState {
  QEL_DECLARE_DTI(cPauseEvDemoState)
 public:
  void apply(bool on) override;
  // The demo that owns the state (an EvCmdSeq::cDemo).
  QelTWeakPointer<QelTask> mDemo;
};

// The event demo's pause control, owned by the demo controller.
class cPauseEvDemoControl : public cPauseControl<cPauseEvDemoState> {};
