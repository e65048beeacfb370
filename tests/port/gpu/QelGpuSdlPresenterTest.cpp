// The SDL presenter on the headless video driver: the device's back-buffer
// size follows the window and frames go through the window's renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include "port/gpu/QelGpuSdlPresenter.h"

namespace {

TEST(SdlPresenter, DeviceTakesTheWindowSizeAndPresentsIntoIt) {
  // The dummy video driver and the software renderer: the headless run loads
  // no graphics driver library.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    QelGpuSdlPresenter presenter(window);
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
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
