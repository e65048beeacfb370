#pragma once
// Presents the software device's frames in an SDL window: the back buffer is
// copied into the window's surface, or where the platform has none into a
// streaming texture drawn scaled to the window with nearest filtering. Only
// the application start-up (and the test engine, for the modes) includes
// this header.
#include <cstdint>
#include <memory>
#include <vector>

#include "port/gpu/QelGpuDevice.h"

class QelPortWindow;

class QelGpuSdlPresenter final : public QelGpuPresenter {
 public:
  // The window must outlive the presenter.
  explicit QelGpuSdlPresenter(const QelPortWindow& window);
  ~QelGpuSdlPresenter() override;

  void clientSize(std::uint32_t& width, std::uint32_t& height) override;
  void present(const std::uint32_t* argb, std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
               bool vsync) override;
  SDL_Window* glWindow() override;

 private:
  struct State;
  std::unique_ptr<State> mState;
};

// The 24- and 32-bit display modes of the first display, as X8R8G8B8 modes for
// QelGpuAdapter::setModes. SDL's video subsystem must be initialised.
std::vector<QelGpuDisplayMode> qelGpuSdlDisplayModes();
// Modes reported in place of the display's from now on, for runs that need a
// display of a known size (the headless drivers have none); an empty list
// gives the display's own again.
void qelGpuSetDisplayModesOverride(std::vector<QelGpuDisplayMode> modes);
