// The program's entry point: the engine runs the whole life of the process.
#include <cstdio>
#include <cstring>

#include "app/QelGameStart.h"
#include "engine/platform/app/QelEngineMain.h"
#include "game/setup/cGameHooks.h"
#include "port/gpu/QelGpuGl.h"

int main(int argc, char** argv) {
  // --gpu=opengl or --gpu=software forces the drawing device; it wins over QEL_GPU_DEVICE.
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--gpu=", 6) != 0) continue;
    bool known = true;
    const QelGpuDeviceChoice choice = qelGpuParseDeviceChoice(argv[i] + 6, &known);
    if (!known) std::fprintf(stderr, "graphics: %s names no device (opengl, software or auto)\n", argv[i]);
    qelGpuSetDeviceOption(choice);
  }
  // Without a data folder there is nothing to show, which the player is told.
  if (!qelCheckDataFolder()) return 1;
  installGameHooks();
  return engineMain();
}
