// The program's entry point: the engine runs the whole life of the process.
#include "engine/platform/app/QelEngineMain.h"

int main() {
  engineMain();
  return 0;
}
