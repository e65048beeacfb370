#pragma once
// Replays of the game: the program's own hooks boot it headless and frame
// exact in a scratch program folder holding a data folder (the demo's unless
// a test writes another), and a log drives it. Logs may hold logical keys by
// the game's names ("Decide", "MultiUp", "Start", ...): each is pressed
// through the keyboard key the live keyboard configuration gives it, so the
// key configuration is part of what a replay checks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "port/gpu/QelGpuTypes.h"
#include "tests/support/QelReplay.h"

class QelTestEngine;
class QelTaskNode;
class cDataManager;

// The keyboard key of a logical key's name at this moment (0 when none is
// bound or there is no application yet), -1 for any other name.
int gameReplayKey(const std::string& name);

struct GameReplaySetup {
  // The scratch folder's name.
  std::string name = "game-replay";
  // Writes the data folder; the demo's by default.
  std::function<bool(const std::string& folder, std::string* error)> writeData;
  // Called after the start, before the log's first frame (checks, watchers),
  // and after its last frame, with the engine still up (checks of the end).
  std::function<void(QelTestEngine&)> started;
  std::function<void(QelTestEngine&)> finished;
  // Game flags of talks the player has read already: set in every frame a
  // stage scene runs, so a replay about something else walks past the
  // stage's demo triggers without their talks holding it up.
  std::vector<int32_t> talksRead;
  // Draws every frame's pixels, for watches that look at the screen; a run
  // that only hashes the state skips them and the scene's draw commands of
  // the frames whose pixels stay skipped.
  bool pixels = false;
  // With pixels: whether a frame whose pixels stay skipped still walks the
  // scene for its draw commands. A run that draws only a few frames of many
  // turns it off.
  bool sceneOnSkippedFrames = true;
  // The display's modes (a full-screen run at a known size); empty for the
  // platform's.
  std::vector<QelGpuDisplayMode> displayModes;
  // Called after each frame of the log (checks of what it showed).
  QelReplayFrameWatch watch;
  // A run expected to part from these checkpoints ends at the first one it
  // parts from (then `finished` is called there).
  const std::vector<QelReplayLog::Checkpoint>* stopOnceParted = nullptr;
};

// The game flags of the first stage's talks: the arrival, the rock step and
// the sinking sand.
inline const std::vector<int32_t> kFirstStageTalks = {96, 97, 98};

// Boots the game and plays the log; the checkpoints it produced. Logical key
// names are understood while it runs.
std::vector<QelReplayLog::Checkpoint> playGameReplay(const QelReplayLog& log, const GameReplaySetup& setup = {});
// The recorded log under tests/replays passes (or is recorded): the usual
// body of a replay test.
void checkGameReplay(const std::string& logName, const GameReplaySetup& setup = {});
// Writes the save image as the game's backup file, making its folder first;
// false when it cannot be written.
bool writeBackupSave(const cDataManager& data);
// The default save with slot 0 used, an hour played, resuming in the
// first area at x on the start marker's height, the take-off behind it;
// the extra game flags (below 683) set besides.
void buildFirstAreaSlot(cDataManager& data, float resumeX, const std::vector<int32_t>& extraFlags = {});
// The demo's save as the backup file: the start of a replay that continues
// one of its slots from the file select.
void writeDemoSave(QelTestEngine&);
// The demo's data with the dungeon's entrance group in the start room, in
// reach of a pilot at the start, for replays that fight it there.
bool writeDemoDataWithGroupAtStart(const std::string& folder, std::string* error);
// A watch task that looks at the game once every frame.
struct ReplayWatch : QelTask {
  bool main(QEL_CO_PARAMS) override;
  virtual void look() = 0;
};
// Hangs a task under the application's root, where it runs every frame.
void attachReplayWatch(QelTaskNode* task);
// A replay that continues the demo's save with a watch task running beside
// the game: a fresh Watch made and attached at the start, detached at the
// end before `checks` looks at what it saw.
template <class Watch>
void watchDemoSaveReplay(GameReplaySetup& setup, QelTSharedPointer<Watch>& watch, std::function<void()> checks) {
  setup.started = [&watch](QelTestEngine& engine) {
    writeDemoSave(engine);
    watch = new Watch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, checks = std::move(checks)](QelTestEngine&) {
    watch->detach();
    checks();
  };
}
class cHitWork;
// A stand-in for the player's attacks a replay's watch scripts: a player
// shot (attached to a layer by the watch) that deals a hit of the given
// attack type and power to a target, or tries it against the target's
// guard.
struct ReplayStriker : cActWork {
  ReplayStriker();
  bool main(QEL_CO_PARAMS) override;
  void strike(cHitWork* target, uint32_t type, float power, bool guard);
  HitAttackData record;
};
// A watch's striker, made and attached to the shots' layer on first use.
ReplayStriker& attachedStriker(QelTSharedPointer<ReplayStriker>& striker);
class cEventBossState;
// Plays an area script's part in a boss fight's start demo for a stage
// whose script does not answer it yet: raises the demo flags the boss event
// state waits for at its start-demo steps. The state, or null outside a
// fight's demo record.
cEventBossState* endBossStartDemoSteps();
// The boss event state of the fight's demo record, or null, left as it is.
cEventBossState* bossEventState();
// The class name of the scene on top of the scene manager, or "".
std::string topSceneName();
// While the file select shows its slots: whether one of them is shown
// cleared; none while it shows none.
std::optional<bool> fileSelectShowsClear();
// The first work of the class on the current scene's layers that is not
// being killed, or null.
template <class T>
T* liveOnLayers() {
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts != nullptr ? contexts->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (int32_t layer = 0; layer < 32; ++layer)
    for (const auto& c : context->layerTask(layer)->getChildren())
      if (T* t = dynamic_cast<T*>(c.get()))
        if (!t->isKill()) return t;
  return nullptr;
}
// The lines of a run's log that tell of a file that failed to load ("Cannot
// load ...", "... could not be loaded ..."), each once, in their order.
std::vector<std::string> failedLoadLines(const std::string& log);
// The path of a log under tests/replays.
std::string gameReplayPath(const std::string& logName);
// Parses a log with the game's key names.
bool parseGameReplay(QelReplayLog& log, const std::string& text, std::string* error);
// Reads and parses a log under tests/replays with the game's key names;
// false with the reason when it cannot be read or parsed.
bool readGameReplay(const std::string& logName, QelReplayLog& log, std::string* error);
