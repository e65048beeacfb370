#pragma once
// The SDL window behind a port window: for the port layers that draw into it
// and for the port's own tests. Engine code holds the port window only.
struct SDL_Window;
class QelPortWindow;

SDL_Window* qelPortSdlWindow(const QelPortWindow& window);
