// The program's entry point: the engine runs the whole life of the process.
#include "app/QelDemoBoot.h"
#include "engine/platform/app/QelEngineMain.h"

int main() {
  // Stands in for the game's hooks; inert unless the data root holds the demo data.
  qelInstallDemoBoot();
  return engineMain();
}
