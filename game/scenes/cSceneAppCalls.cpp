/*
 * Forwards scene requests to the application and tolerates a null pointer: queries then answer 0
 * or false, and commands do nothing.
 */
#include "game/scenes/cSceneAppCalls.h"

#include "game/flow/cApplication.h"

namespace cSceneAppCalls {

int32_t language(const cApplication* app) { return app ? app->getLanguage() : 0; }
void setLanguage(cApplication* app, int32_t index) {
  if (app) app->setLanguage(index);
}
// The pointer is not used; the answer comes from a static call, so it works without an
// application.
int32_t storeLanguage(const cApplication*) { return cApplication::getSteamLanguage(); }
void allowSoftReset(cApplication* app, bool allow) {
  if (app) app->setSoftResetAllowed(allow);
}
bool softResetAllowed(const cApplication* app) { return app && app->isSoftResetAllowed(); }
bool updateMenuCursor(cApplication* app, int32_t& cursor, int32_t count) {
  // Without an application the cursor stays unchanged.
  return app && app->updateMenuCursor(cursor, count);
}
void requestWindowed(cApplication* app, int32_t sizeIndex) {
  if (app) app->requestWindowMode(true, sizeIndex);
}
void requestFullScreen(cApplication* app) {
  if (app) app->requestWindowMode(false, 0);
}

}  // namespace cSceneAppCalls
