// The descent as a player watches it: from boot, the demo save's first file
// is continued from the file select into its first stage, whose take-off
// plays the descent. Frames early, in the middle and late in its 720 are
// captured on the software device: each of the descent's layers (the clouds,
// the stars, the planet and the vehicle) is drawn on every capture and
// stands elsewhere (or at another size) than on the one before, and no two
// captures show the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cApplication.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStage.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"

namespace {

cSceneStage* topStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// Whether the top stage shows the package.
bool shows(const char* package) {
  cSceneStage* stage = topStage();
  if (!stage) return false;
  for (const auto& child : stage->getChildren())
    if (auto* seq = dynamic_cast<QelObjSeq*>(child.get());
        seq && seq->resource() && seq->resource()->nameHash() == hashName(package))
      return true;
  return false;
}

// The layers, by the start of their packages' names: the planet's clouds
// and background are the planet's own.
constexpr const char* kLayers[] = {"Descent_Cloud_", "Descent_Star.osb", "Descent_BG_", "Descent_G-Vantor.osb"};

// The descent's frames captured, counted from its first.
constexpr uint32_t kCaptured[] = {40, 360, 680};

// Where a layer's sprites lie on the shot: the mean of their boxes'
// centres and widths, or nothing when none was drawn.
struct Place {
  bool drawn = false;
  float x = 0, y = 0, width = 0;
};
Place placeOf(const ScreenShot& shot, const std::string& layer) {
  Place p;
  uint32_t n = 0;
  for (const ScreenShape& s : shot.shapes) {
    if (s.package.rfind(layer, 0) != 0) continue;
    p.x += (s.box.left + s.box.right) / 2;
    p.y += (s.box.bottom + s.box.top) / 2;
    p.width += s.box.width();
    ++n;
  }
  if (n == 0) return p;
  p.drawn = true;
  p.x /= float(n);
  p.y /= float(n);
  p.width /= float(n);
  return p;
}

TEST(DescentPicture, TheCloudsStarsPlanetAndVehicleMoveOverTheDescentsFrames) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("file-select-continue.replay", log, &error)) << error;
  log.checkpoints.clear();
  // The continue's fade and load, then the whole descent.
  log.frames += 900;
  static std::vector<ScreenShot> shots;
  static int64_t start;
  shots.clear();
  start = -1;
  GameReplaySetup setup;
  setup.name = "descent-picture";
  setup.pixels = true;
  setup.sceneOnSkippedFrames = false;
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelGpuSetPixelsSkipped(true);
  };
  setup.finished = [](QelTestEngine&) { qelGpuSetPixelsSkipped(false); };
  setup.watch = [](uint32_t frame) {
    if (start < 0 && shows("Descent_Star.osb")) start = frame;
    if (start < 0) return;
    for (uint32_t at : kCaptured) {
      if (frame == start + at) {
        shots.push_back(endScreenCapture(false));
        qelGpuSetPixelsSkipped(true);
      }
      if (frame + 1 == start + at) {
        qelGpuSetPixelsSkipped(false);
        beginScreenCapture();
      }
    }
  };
  playGameReplay(log, setup);
  ASSERT_GE(start, 0) << "continuing the first file showed no descent";
  ASSERT_EQ(shots.size(), std::size(kCaptured));
  for (size_t layer = 0; layer < std::size(kLayers); ++layer) {
    SCOPED_TRACE(kLayers[layer]);
    for (size_t i = 0; i < shots.size(); ++i) {
      const Place now = placeOf(shots[i], kLayers[layer]);
      ASSERT_TRUE(now.drawn) << "not drawn on frame " << kCaptured[i] << " of the descent";
      if (i == 0) continue;
      const Place before = placeOf(shots[i - 1], kLayers[layer]);
      const float moved =
          std::fabs(now.x - before.x) + std::fabs(now.y - before.y) + std::fabs(now.width - before.width);
      EXPECT_GT(moved, 4.0f) << "still from frame " << kCaptured[i - 1] << " to " << kCaptured[i]
                             << " of the descent";
    }
  }
  for (size_t i = 1; i < shots.size(); ++i) {
    ASSERT_EQ(shots[i].image.pixels.size(), shots[0].image.pixels.size());
    EXPECT_NE(shots[i].image.pixels, shots[i - 1].image.pixels)
        << "frames " << kCaptured[i - 1] << " and " << kCaptured[i] << " of the descent look alike";
  }
}

}  // namespace
