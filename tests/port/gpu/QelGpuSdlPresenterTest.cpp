// The SDL presenter on the headless video driver: the device's back-buffer
// size follows the window and frames reach the window's surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "port/gpu/QelGpuSdlPresenter.h"
#include "port/window/QelPortWindow.h"
#include "port/window/QelPortWindowSdl.h"

namespace {

TEST(SdlPresenter, DeviceTakesTheWindowSizeAndPresentsIntoIt) {
  // The dummy video driver and the software renderer: the headless run loads
  // no graphics driver library.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::string error;
  std::unique_ptr<QelPortWindow> window = QelPortWindow::create(
      "gpu", QelRect{0, 0, 64, 48}, false, [](void*, const QelWinMsg&) { return false; }, nullptr, error);
  ASSERT_NE(window, nullptr) << error;
  {
    QelGpuSdlPresenter presenter(*window);
    QelGpuAdapter adapter;
    adapter.setModes(qelGpuSdlDisplayModes());
    QelGpuPresentParams params;
    params.window = &presenter;
    std::unique_ptr<QelGpuDevice> device;
    ASSERT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device), QelGpuResult::Ok);
    EXPECT_EQ(device->presentParams().backBufferWidth, 64u);
    EXPECT_EQ(device->presentParams().backBufferHeight, 48u);
    device->clear(kQelGpuClearTarget, 0xFF102030, 0, 0);
    EXPECT_EQ(device->present(), QelGpuResult::Ok);
    EXPECT_EQ(device->present(), QelGpuResult::Ok);
    EXPECT_EQ(device->callCounts().present, 2u);
    // The frame reached the window's surface.
    SDL_Surface* shown = SDL_GetWindowSurface(qelPortSdlWindow(*window));
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_LockSurface(shown), 0);
    std::uint32_t corner = 0;
    std::memcpy(&corner, shown->pixels, 4);
    SDL_UnlockSurface(shown);
    EXPECT_EQ(corner & 0xFFFFFFu, 0x102030u);
  }
  window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
