// The program with the demo boot, headless, from a demo data folder: a few
// frames run, the sound output starts, and the captured back buffer shows the
// sprite over the clear colour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/QelDemoBoot.h"
#include "tools/demo/QelDemoContent.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "port/audio/QelAudioMixer.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/window/QelPortWindow.h"
#include "tools/demo/QelDemoWriter.h"
#include "port/window/QelPortWindowSdl.h"

namespace fs = std::filesystem;

namespace {

struct Seen {
  bool booted = false;
  bool captured = false;
  bool musicLoaded = false;
  float masterVolume = 0;
  QelGpuImage image;
  int32_t spriteX = 0, spriteY = 0;
  uint32_t clear = 0;
  int frames = 0;
  bool resizeSent = false;
  uint32_t framesAtResize = 0;
};
Seen gSeen;

void close() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(qelPortSdlWindow(*qelMainWindow()));
  SDL_PushEvent(&e);
}

// Before the demo's frame: the previous frame has been executed, so the back
// buffer holds what the demo recorded last.
void watchFrame() {
  QelDemoBoot* demo = QelDemoBoot::getInstance();
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  gSeen.booted = demo != nullptr;
  if (++gSeen.frames > 1200 || demo == nullptr) {
    close();
    return;
  }
  gSeen.musicLoaded = sound != nullptr && sound->isCueRegistered(qeldemo::kMusicCue);
  // Headless windows have no presenter to size the back buffer from: a size
  // message makes the frame window reset the device to the client area, as a
  // player's resize would (the demo's texture must survive it).
  int32_t w = 0, h = 0;
  qelFrameGraphics().backBufferSize(w, h);
  if (w < 100) {
    if (!gSeen.resizeSent) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      e.window.windowID = SDL_GetWindowID(qelPortSdlWindow(*qelMainWindow()));
      SDL_PushEvent(&e);
      gSeen.resizeSent = true;
    }
    gSeen.framesAtResize = demo->frames() + 1;
    return;
  }
  if (gSeen.captured || demo->frames() < gSeen.framesAtResize + 20 || !gSeen.musicLoaded) return;
  gSeen.masterVolume = sound->mixer() ? sound->mixer()->masterVolume() : 0;
  QelSGraEng::getInstance()->device().mDevice->capture(nullptr, gSeen.image);
  gSeen.captured = true;
  gSeen.spriteX = demo->spriteX();
  gSeen.spriteY = demo->spriteY();
  gSeen.clear = demo->clearColour();
  close();
}

int channelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

TEST(DemoBoot, DrawsTheSpriteOverTheClearColourAndStartsTheMusic) {
  const char* base = std::getenv("QEL_TEST_TMP");
  const fs::path dir = fs::path(base ? base : "/tmp") / "demo" / "boot";
  fs::remove_all(dir);
  std::string error;
  ASSERT_TRUE(qeldemo::writeDemoData(dir.string(), &error)) << error;
  setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
  const fs::path before = fs::current_path();
  fs::current_path(dir);  // the data root is chosen from the current folder

  gSeen = Seen();
  qelInstallDemoBoot();
  qelGameHooks().preUpdateApp = &watchFrame;
  engineMain();

  fs::current_path(before);
  qelGameHooks() = qelDefaultGameHooks();
  qelFrameState() = QelFrameState();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(QelDemoBoot::getInstance(), nullptr) << "torn down with the other singletons";

  ASSERT_TRUE(gSeen.booted) << "the demo data was not found in " << dir;
  ASSERT_TRUE(gSeen.musicLoaded) << "the music group never arrived";
  ASSERT_TRUE(gSeen.captured);
  EXPECT_FLOAT_EQ(gSeen.masterVolume, 1.5f);
  const QelGpuImage& img = gSeen.image;
  ASSERT_GT(img.width, 200u);
  ASSERT_GT(img.height, 200u);
  auto at = [&](int32_t x, int32_t y) { return img.pixels[size_t(y) * img.width + size_t(x)]; };
  const int32_t x = gSeen.spriteX, y = gSeen.spriteY, half = 16 * QelDemoBoot::kDrawScale;
  ASSERT_TRUE(x - half >= 0 && x + half + 8 < int32_t(img.width) && y - half >= 0 && y + half < int32_t(img.height));
  EXPECT_LE(channelDistance(at(x, y), qeldemo::kSpriteCentre), 2) << std::hex << at(x, y);
  EXPECT_LE(channelDistance(at(x, y - half + 4), 0xFFFFFFFFu), 2) << "the white rim";
  // The quad's transparent corner and the space beside it show the clear colour.
  EXPECT_LE(channelDistance(at(x - half + 1, y - half + 1), gSeen.clear), 2) << std::hex << at(x - half + 1, y - half + 1);
  EXPECT_LE(channelDistance(at(x + half + 8, y), gSeen.clear), 2);
}

}  // namespace
