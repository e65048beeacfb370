// The program with the demo boot, headless, from a demo data folder: a few
// frames run, the sound output starts, and the captured back buffer shows the
// sprite over the stage map, whose water animates, under the clear colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/QelDemoBoot.h"
#include "tools/demo/QelDemoContent.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "port/audio/QelAudioMixer.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

// The largest difference among the four 8-bit channels: 0xFF102030 against 0xFF122133 gives 3,
// from the lowest channel. Callers accept up to 2, which allows for rounding but not for another
// colour.
int channelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

// Follows one run from start to shutdown. The back buffer must have its size before the pictures
// are taken, and the music must be registered before the mixer is checked. The demo and sound
// pointers belong to the engine and are not used after stop().
TEST(DemoBoot, DrawsTheSpriteOverTheAnimatedStageMapAndStartsTheMusic) {
  QelTestEngineSetup setup;
  setup.name = "demo-boot";
  setup.writeData = &qeldemo::writeDemoData;
  setup.installHooks = &qelInstallDemoBoot;
  QelTestEngine engine(setup);
  ASSERT_TRUE(engine.start());
  QelDemoBoot* demo = QelDemoBoot::getInstance();
  ASSERT_NE(demo, nullptr) << "the demo data was not found in " << engine.folder();
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  ASSERT_NE(sound, nullptr);

  // Headless windows have no presenter to size the back buffer from: a size
  // message makes the frame window reset the device to the client area, as a
  // player's resize would (the demo's texture must survive it).
  int32_t w = 0, h = 0;
  qelFrameGraphics().backBufferSize(w, h);
  if (w < 100) {
    int32_t cw = 0, ch = 0;
    qelMainWindow()->clientSize(cw, ch);
    qelPortPostSizeChanged(cw, ch);
    // The predicate writes w and h by reference, so it sees the new size in the frame that brings
    // it.
    ASSERT_TRUE(engine.runUntil([&] { qelFrameGraphics().backBufferSize(w, h); return w >= 100; }, 10,
                                "the back buffer takes the client size"));
  }
  // Counted from here so that 20 more demo frames pass after the resize: with 3 frames so far, the
  // wait lasts until at least 23.
  const uint32_t sized = demo->frames();
  ASSERT_TRUE(engine.runUntil([&] { return sound->isCueRegistered(qeldemo::kMusicCue) && demo->frames() >= sized + 20; },
                              1200, "the music group arrives"));

  // Without a mixer the value is 0, which fails the check instead of reading through a null
  // pointer.
  EXPECT_FLOAT_EQ(sound->mixer() ? sound->mixer()->masterVolume() : 0, 1.5f);
  ASSERT_NE(demo->stage(), nullptr) << "the stage map was not built";
  QelGpuImage img;
  // Replaces img with the current back buffer. The pixel reader below sees only the last capture
  // and checks no bounds, so capture first and keep coordinates inside the picture.
  auto capture = [&] { QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img); };
  auto at = [&](int32_t x, int32_t y) { return img.pixels[size_t(y) * img.width + size_t(x)]; };
  capture();
  ASSERT_GT(img.width, 200u);
  ASSERT_GT(img.height, 200u);
  // The sprite reaches 16 of its own pixels from its centre, times the draw scale; a scale of 2
  // would give 32.
  const int32_t x = demo->spriteX(), y = demo->spriteY(), half = 16 * QelDemoBoot::kDrawScale;
  // Keeps the sprite's pixel reads below inside the picture.
  ASSERT_TRUE(x - half >= 0 && x + half < int32_t(img.width) && y - half >= 0 && y + half < int32_t(img.height));
  EXPECT_LE(channelDistance(at(x, y), qeldemo::kSpriteCentre), 2) << std::hex << at(x, y);
  // Four pixels in from the sprite's upper edge, straight above its centre.
  EXPECT_LE(channelDistance(at(x, y - half + 4), 0xFFFFFFFFu), 2) << "the white rim";

  // The map's view is 416 by 240 pixels in the middle: above the map its
  // corners show the clear colour, its bottom row is water, which takes each
  // frame's colour in turn. Corners under the sprite are left out.
  const int32_t left = int32_t(img.width) / 2 - 206, right = int32_t(img.width) / 2 + 205;
  // In a 640 by 480 picture the map covers x 112 to 527 and y 120 to 359. The corners read are x
  // 114 and 525, y 122 and 358, just inside its edges.
  const int32_t top = int32_t(img.height) / 2 - 118, bottom = int32_t(img.height) / 2 + 118;
  std::set<size_t> waterFrames;
  // The check after the loop needs each water colour to turn up within these captures, so a longer
  // colour cycle needs a longer run.
  for (uint32_t f = 0; f < 3 * qeldemo::kWaterFrameTime; ++f) {
    // The first pass uses the picture already captured above; later ones step a single frame
    // first, so no frame is missed.
    if (f > 0) {
      ASSERT_EQ(engine.stepFrames(1), 1u);
      capture();
    }
    for (int32_t px : {left, right}) {
      for (int32_t py : {top, bottom}) {
        // The sprite's position is read anew for each frame. The extra pixel keeps its blended
        // edge out of the comparison.
        if (std::abs(px - demo->spriteX()) <= half + 1 && std::abs(py - demo->spriteY()) <= half + 1) continue;
        const uint32_t c = at(px, py);
        if (py == top) {
          EXPECT_LE(channelDistance(c, demo->clearColour()), 2) << std::hex << "sky 0x" << c << ", frame " << f;
          continue;
        }
        // Ends at the first water colour within tolerance; an index equal to the number of colours
        // means that none matched.
        size_t i = 0;
        while (i < std::size(qeldemo::kWaterColours) && channelDistance(c, qeldemo::kWaterColours[i]) > 2) ++i;
        ASSERT_LT(i, std::size(qeldemo::kWaterColours)) << std::hex << "0x" << c << " is no water colour";
        waterFrames.insert(i);
      }
    }
  }
  EXPECT_EQ(waterFrames.size(), std::size(qeldemo::kWaterColours)) << "every water frame was shown";

  engine.requestClose();
  // The request takes effect inside the loop, so one more frame has to run before running() turns
  // false.
  engine.stepFrames(1);
  EXPECT_FALSE(engine.running()) << "the close request ends the loop";
  engine.stop();
  EXPECT_EQ(QelDemoBoot::getInstance(), nullptr) << "torn down with the other singletons";
}

// Calls the data check without an engine. The check looks in the current folder, so the test moves
// there, spoils the data step by step and compares what is written to standard error.
TEST(DemoBoot, MissingDataIsNamedBeforeTheStart) {
  namespace fs = std::filesystem;
  const fs::path dir = qelTestScratchFolder("demo-missing");
  std::string error;
  ASSERT_TRUE(qeldemo::writeDemoData(dir.string(), &error)) << error;
  fs::create_directories(dir / "empty");
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  // With the data complete the check passes, so the failure below comes from the one file removed.
  EXPECT_TRUE(qelCheckDemoData());
  QelDataPathContext ctx;
  ctx.dataRoot = (dir / "DataHash").string();
  const std::string music = qelSoundOnDemandName(qeldemo::kMusicCue) + ".bigrp";
  // Files lie under resolved names, so the path comes from the resolver and not from the plain
  // name.
  fs::remove(qelResolveDataPath(ctx, music, kQelPathShared));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(qelCheckDemoData());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("lacks the demo's files: " + music + "."), std::string::npos);
  fs::current_path(dir / "empty");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(qelCheckDemoData());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("DataHash was not found"), std::string::npos);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  fs::current_path(before);
}

TEST(DemoBoot, ADamagedSpriteIsNamedOnStandardErrorAndTheProgramGoesOn) {
  // Static because the writer below captures nothing, yet the test needs the path it resolved for
  // the expected message.
  static std::string sprite;
  QelTestEngineSetup setup;
  setup.name = "demo-damaged";
  // Garbage where the compressed sprite was.
  setup.writeData = [](const std::string& folder, std::string* error) {
    // Writes a complete data folder first, so the sprite is the only damaged file.
    if (!qeldemo::writeDemoData(folder, error)) return false;
    QelDataPathContext ctx;
    ctx.dataRoot = folder + "/DataHash";
    sprite = qelResolveDataPath(ctx, qeldemo::kSpriteFile, qeldemo::kSpritePathMode);
    std::ofstream(sprite, std::ios::binary | std::ios::trunc) << std::string(64, '\x5a');
    return true;
  };
  setup.installHooks = &qelInstallDemoBoot;
  QelTestEngine engine(setup);
  ::testing::internal::CaptureStderr();
  // Kept and asserted only after the capture has ended; a failed assertion here would leave the
  // test with standard error still captured.
  const bool started = engine.start();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started);
  // Three frames run out of three asked means the loop did not end over the damaged file.
  EXPECT_EQ(engine.stepFrames(3), 3u);
  // The message must give both the name the demo asked for and the file it resolved to.
  EXPECT_NE(log.find(std::string("Cannot load ") + qeldemo::kSpriteFile + " (" + sprite + "): compressed data"),
            std::string::npos)
      << log;
}

}  // namespace
