#pragma once
// The game's hooks into the engine's start-up, frame step and window
// procedure. The game fills this table with its own functions before
// engineMain runs; until then each hook is empty.
struct QelStartConfig;

struct QelGameHooks {
  // First thing of the start-up: may change any field of the configuration.
  void (*initAppStartConfig)(QelStartConfig& config);
  // Inside the first frame, after the toolkit's skin is built.
  void (*bootApp)();
  // Every update, right after the input engine.
  void (*preUpdateApp)();
  // At the end of every update.
  void (*postUpdateApp)();
  // On a close request, after the placement was saved. True lets the window
  // be destroyed (which ends the program); false swallows the request.
  bool (*openAppCloseConfirm)();
};

// The empty hooks. The close hook answers true, so that without the game's
// quit confirmation closing the window still ends the program.
QelGameHooks qelDefaultGameHooks();
QelGameHooks& qelGameHooks();
