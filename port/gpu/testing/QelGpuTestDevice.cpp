/*
 * Picks a test run's device from one environment setting, probing for OpenGL once per process and
 * leaving the adapter untouched when the software device is wanted.
 */
#include "port/gpu/testing/QelGpuTestDevice.h"

#include "port/gpu/QelGpuGl.h"
#include "port/gpu/testing/QelPng.h"

bool qelTestWantsOpenGl() { return qelGoldenTolerant(); }

const std::string& qelTestOpenGlMissing() {
  static const std::string missing = [] {
    std::string why;
    if (!qelTestWantsOpenGl() || qelGpuOpenGlAvailable(why)) return std::string();
    return "no OpenGL 3.3 core context can be made here (" + why + "); the OpenGL device is not tested";
  }();
  return missing;
}

void qelTestSetUpAdapter(QelGpuAdapter& adapter) {
  if (qelTestWantsOpenGl()) adapter.setBackendFactory(&qelGpuMakeOpenGlBackend);
}
