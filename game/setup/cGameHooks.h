#pragma once
// Where the engine hands over to the game: the start-up configuration, the
// bootstrap of the first frame, the soft reset before every frame's update
// and the idle mouse cursor after it, and the close request.
struct QelStartConfig;
class cApplication;

// Fills qelGameHooks() with the functions below.
void installGameHooks();

// Before the engine's services exist: list separator, achievement names.
void initAppStartConfig(QelStartConfig& config);
// The first frame: sound output, the toolkit's icon parts, text defaults,
// the map-code table, the effects' spawners, then the application (kept
// alive by its main view).
cApplication* bootstrapGame();
// Soft reset: the four keys held and one of them new restart at the boot.
void preFrameHook();
// Hides the mouse cursor while it rests in the client area of the window.
void postFrameHook();

// The idle countdown of the cursor, in frames: 30 after a move.
constexpr float kCursorIdleFrames = 30.0f;
// Forgets the cursor's last position and countdown (a new run).
void resetIdleCursor();
