#include "game/scenes/cSceneAppCalls.h"

#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cKeyConfig.h"

namespace cSceneAppCalls {
namespace {
int32_t sLanguage = 0;
bool sSoftReset = true;
}  // namespace

int32_t language(const cApplication*) { return sLanguage; }
void setLanguage(cApplication*, int32_t index) { sLanguage = index; }
int32_t storeLanguage(const cApplication*) { return 0; }
void allowSoftReset(cApplication*, bool allow) { sSoftReset = allow; }
bool softResetAllowed(const cApplication*) { return sSoftReset; }

bool updateMenuCursor(cApplication* app, int32_t& cursor, int32_t count) {
  if (!app) return false;
  const bool up = app->isKeyRepeat(kKeyMultiUp);
  const bool down = !up && app->isKeyRepeat(kKeyMultiDown);
  if (!up && !down) return false;
  if (count <= 0) {
    cursor = 0;
    return false;
  }
  const int32_t was = cursor;
  if (up) {
    const int32_t m = cursor < count - 1 ? cursor : count - 1;
    cursor = cursor < 0 ? count - 1 : m > 0 ? m - 1 : count - 1;
  } else {
    const int32_t m = cursor < 0 ? 0 : cursor > count - 1 ? count - 1 : cursor;
    cursor = m < count - 1 ? m + 1 : 0;
  }
  return cursor != was;
}

void requestWindowed(int32_t sizeIndex) {
  static constexpr uint16_t kWidths[] = {416, 832, 1248, 1664};
  static constexpr uint16_t kHeights[] = {240, 480, 720, 960};
  const int32_t i = sizeIndex >= 0 && sizeIndex < 4 ? sizeIndex : 2;
  QelDisplayMode& mode = qelDisplayMode();
  if (!mode.windowed) {
    mode.requestedWindowed = 1;
    mode.switchPending = 1;
  }
  mode.requestedWidth = kWidths[i];
  mode.requestedHeight = kHeights[i];
  mode.sizeRequestPending = 1;
}

void requestFullScreen() {
  QelDisplayMode& mode = qelDisplayMode();
  if (!mode.windowed) return;
  mode.requestedWindowed = 0;
  mode.switchPending = 1;
}
}  // namespace cSceneAppCalls
