#pragma once
// The SDL window behind a port window: for the port layers that draw into it
// and for the port's own tests. Engine code holds the port window only.
#include <cstdint>

struct SDL_Window;
class QelPortWindow;

SDL_Window* qelPortSdlWindow(const QelPortWindow& window);

// Every window that OpenGL may draw in is made here (SDL's window flags plus
// the OpenGL one), with a colour buffer and no depth or stencil buffer; null
// where the platform cannot make one.
SDL_Window* qelPortCreateGlWindow(const char* title, int x, int y, int width, int height, uint32_t flags);
