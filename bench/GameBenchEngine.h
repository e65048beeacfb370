#pragma once
// The engine a game benchmark runs: the default game hooks, the software
// device, frame-exact with a fixed clock seed, no window, no controllers,
// sound pulled, and only the singletons a headless stage of the game needs
// (graphics, scene graph, resources, application, hits, scroll, set layer
// and scene context). The caller shuts it down with engineShutDown and puts
// the device choice back to Automatic.
#include <cstring>

#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"

inline bool startGameBenchEngine() {
  qelGameHooks() = qelDefaultGameHooks();
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Software);
  QelEngineOptions options;
  options.frameExact = true;
  options.clockSeed = 1;
  options.mainWindow = false;
  options.controllers = false;
  options.audioPullMode = true;
  options.wantSingleton = [](const char* name, void*) {
    for (const char* n : {"QelSGraEng", "QelSSceneGraphEng", "QelSResPool", "QelSApplication", "QelSHitEng",
                          "QelSScrollEng", "QelSSetEng", "QelSSceneContext"})
      if (std::strcmp(n, name) == 0) return true;
    return false;
  };
  return engineStartUp(options);
}
