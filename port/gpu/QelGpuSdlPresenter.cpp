#include "port/gpu/QelGpuSdlPresenter.h"

#include <SDL.h>

#include "port/window/QelPortWindowSdl.h"

namespace {

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

struct QelGpuSdlPresenter::State {
  SDL_Window* window = nullptr;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture;
  std::uint32_t textureWidth = 0;
  std::uint32_t textureHeight = 0;
  bool vsync = false;
};

QelGpuSdlPresenter::QelGpuSdlPresenter(const QelPortWindow& window) : mState(std::make_unique<State>()) {
  mState->window = qelPortSdlWindow(window);
}

QelGpuSdlPresenter::~QelGpuSdlPresenter() = default;

void QelGpuSdlPresenter::clientSize(std::uint32_t& width, std::uint32_t& height) {
  int w = 0, h = 0;
  if (mState->window != nullptr) SDL_GetWindowSize(mState->window, &w, &h);
  width = w > 0 ? static_cast<std::uint32_t>(w) : 1u;
  height = h > 0 ? static_cast<std::uint32_t>(h) : 1u;
}

SDL_Window* QelGpuSdlPresenter::glWindow() {
  SDL_Window* w = mState->window;
  return w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) != 0 ? w : nullptr;
}

void QelGpuSdlPresenter::present(const std::uint32_t* argb, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t pitch, bool vsync) {
  State& s = *mState;
  if (s.window == nullptr) return;
  // The window's own surface where the platform gives one: the back buffer
  // has the client's size, so its rows are copied once and shown, with no
  // renderer in between (one that draws through OpenGL on a machine whose
  // OpenGL runs on the processor would do the pixel work twice more).
  if (!s.renderer) {
    // The platform's own window memory (shared memory on X11): SDL would
    // otherwise keep the surface in a texture of a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* window = SDL_GetWindowSurface(s.window)) {
      std::unique_ptr<SDL_Surface, SurfaceDeleter> frame(SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<std::uint32_t*>(argb), static_cast<int>(width), static_cast<int>(height), 32,
          static_cast<int>(pitch * 4), SDL_PIXELFORMAT_RGB888));
      if (frame) {
        SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
        const bool same = window->w == static_cast<int>(width) && window->h == static_cast<int>(height);
        const int copied = same ? SDL_BlitSurface(frame.get(), nullptr, window, nullptr)
                                : SDL_BlitScaled(frame.get(), nullptr, window, nullptr);
        if (copied == 0 && SDL_UpdateWindowSurface(s.window) == 0) return;
      }
    }
  }
  // The renderer is made on first use, when the wanted vsync is known.
  if (!s.renderer || s.vsync != vsync) {
    s.texture.reset();
    s.renderer.reset();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const Uint32 flags = vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    s.renderer.reset(SDL_CreateRenderer(s.window, -1, flags));
    if (!s.renderer) s.renderer.reset(SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE));
    if (!s.renderer) return;
    s.vsync = vsync;
  }
  if (!s.texture || s.textureWidth != width || s.textureHeight != height) {
    s.texture.reset(SDL_CreateTexture(s.renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      static_cast<int>(width), static_cast<int>(height)));
    if (!s.texture) return;
    // The back buffer has no alpha: its pixels replace the window's.
    SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_NONE);
    s.textureWidth = width;
    s.textureHeight = height;
  }
  SDL_UpdateTexture(s.texture.get(), nullptr, argb, static_cast<int>(pitch * 4));
  SDL_RenderClear(s.renderer.get());
  SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, nullptr);
  SDL_RenderPresent(s.renderer.get());
}

namespace {
std::vector<QelGpuDisplayMode> sModesOverride;
}  // namespace

void qelGpuSetDisplayModesOverride(std::vector<QelGpuDisplayMode> modes) { sModesOverride = std::move(modes); }

std::vector<QelGpuDisplayMode> qelGpuSdlDisplayModes() {
  if (!sModesOverride.empty()) return sModesOverride;
  std::vector<QelGpuDisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (SDL_BITSPERPIXEL(m.format) < 24) continue;
    modes.push_back({static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                     static_cast<std::uint32_t>(m.refresh_rate), QelGpuFormat::X8R8G8B8});
  }
  return modes;
}
