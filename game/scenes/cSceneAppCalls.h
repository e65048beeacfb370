#pragma once
// The application operations the front-end scenes call, each safe without
// an application (a scene run on its own has none).
#include <cstdint>

class cApplication;

namespace cSceneAppCalls {
// The language index the texts and logos follow (0 Japanese, 1 English).
int32_t language(const cApplication* app);
void setLanguage(cApplication* app, int32_t index);
// The language the store reports: 0 without a store or for Japanese, else 1.
int32_t storeLanguage(const cApplication* app);
// Whether the soft-reset key combination is accepted; cleared while a save
// file is written.
void allowSoftReset(cApplication* app, bool allow);
bool softResetAllowed(const cApplication* app);
// Asks the frame window for windowed mode with the client size of the index
// (416 x 240 times 1 to 4) or for full screen; it acts on its next update.
void requestWindowed(cApplication* app, int32_t sizeIndex);
void requestFullScreen(cApplication* app);
// The menu keys (MultiUp before MultiDown, with auto-repeat) move the cursor
// over count entries, wrapping at both ends; true when it moved.
bool updateMenuCursor(cApplication* app, int32_t& cursor, int32_t count);
}  // namespace cSceneAppCalls
