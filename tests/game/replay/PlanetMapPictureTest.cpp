// What a player reads on the planet map, on the screen: the planet-map
// replay from boot stops on the map once the button panel stands open over
// planet A and again over planet B after the warp, captures the frame on
// the software device, checks that the panel's name text is the planet's
// (planet B's unknown before its area is visited) and lies on the screen,
// and compares the frame with its golden; once the panel has closed behind
// the ship its name is no longer drawn. The Info key, pressed over planet
// A, opens the data window, which names what its icons' colours stand
// for; the map's keys stand beside the button window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneStageSelect.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"

namespace {

using Info = cHudStageSelectInfoBase;

struct Box {
  float left, right, bottom, top;
};
constexpr Box kScreen = {-208.0f, 208.0f, -120.0f, 120.0f};

QelVec3 place(QelObjParams& params, float x, float y) {
  const float* m = params.getWorldMatrix().values();
  return QelVec3(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13], 0.0f);
}

Box textBox(cTextSprite& text) {
  const float* b = text.sprite()->bounds;
  const QelVec3 a = place(text, b[0], -b[1]), z = place(text, b[0] + b[2], -(b[1] + b[3]));
  return {std::min(a.x, z.x), std::max(a.x, z.x), std::min(a.y, z.y), std::max(a.y, z.y)};
}

struct PictureWatch {
  int pictured = 0;
  int stable = 0;
  int32_t lastPlanet = -1;
  // Frames the button panel stood closed after an opening, and of those
  // the frames its name was still drawn.
  int closedFrames = 0, nameLeftStanding = 0;
  bool opened = false;
};

// Whether the text is drawn at all: shown along its parents and not faded out.
bool drawn(cTextSprite& text) { return text.isWorldVisible() && text.getWorldColor()[3] >= 0.05f; }

TEST(PlanetMapPicture, TheButtonPanelNamesEachPlanetTheShipStandsOnInsideTheScreen) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("planet-map-road.replay", log, &error)) << error;
  // Up to the landing on planet B.
  log.frames = 3200;
  static PictureWatch watch;
  watch = PictureWatch();
  GameReplaySetup setup;
  setup.name = "planet-map-picture";
  setup.pixels = true;
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelGpuSetPixelsSkipped(true);
  };
  setup.finished = [](QelTestEngine&) { qelGpuSetPixelsSkipped(false); };
  setup.watch = [](uint32_t frame) {
    cSceneStageSelect* map = cSceneStageSelect::current();
    cHudStageSelectBtnInfo* button = map ? map->mButtonInfo.get() : nullptr;
    cTextSprite* sprite = button && button->nameText() ? button->nameText()->textSprite() : nullptr;
    const bool open = button && (button->mPanelFlags & Info::kOpen) && sprite && sprite->sprite() &&
                      map->mSelectKind == cStageSelectView::kLargePlanet;
    watch.stable = open ? watch.stable + 1 : 0;
    if (button && (button->mPanelFlags & Info::kOpen)) watch.opened = true;
    // Closed: the out-animation has ended and no opening has begun.
    if (button && sprite && watch.opened && (button->mPanelFlags & (Info::kClosed | Info::kOpening)) == Info::kClosed) {
      ++watch.closedFrames;
      if (drawn(*sprite)) ++watch.nameLeftStanding;
    }
    // Only the frame a planet's panel is caught on is rasterised.
    qelGpuSetPixelsSkipped(!(watch.stable == 3 && map->mSelectIndex != watch.lastPlanet));
    if (watch.stable != 4 || map->mSelectIndex == watch.lastPlanet) return;
    watch.lastPlanet = map->mSelectIndex;
    const std::string name = "map_planet_" + std::to_string(map->mSelectIndex);
    ++watch.pictured;
    // The demo speaks Japanese; planet B is unknown until its area is visited.
    EXPECT_EQ(std::string(sprite->mText.c_str()), map->mSelectIndex == 0 ? "惑星A" : "未知の惑星") << name;
    const Box b = textBox(*sprite);
    EXPECT_TRUE(b.right > b.left && b.top > b.bottom) << name << ": the name has no box";
    EXPECT_TRUE(b.left >= kScreen.left && b.right <= kScreen.right && b.bottom >= kScreen.bottom && b.top <= kScreen.top)
        << name << " (frame " << frame << "): the name at x " << b.left << ".." << b.right << ", y " << b.bottom
        << ".." << b.top << " runs off the screen";
    QelGpuImage img;
    ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    const char* tmp = std::getenv("QEL_TEST_TMP");
    const std::string actualDir = tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
    EXPECT_EQ(qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/game/planet_map", actualDir, name, img.width, img.height,
                             img.pixels),
              "");
  };
  playGameReplay(log, setup);
  EXPECT_EQ(watch.pictured, 2) << "planet A at the start and planet B after the warp";
  EXPECT_GT(watch.closedFrames, 0) << "the ship flew off a planet";
  EXPECT_EQ(watch.nameLeftStanding, 0) << "the name went with the button panel's frame";
}

TEST(PlanetMapPicture, InfoOverPlanetAOpensTheDataWindowWithItsLegendBesideTheMapsKeys) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("planet-map-road.replay", log, &error)) << error;
  // The ship stands over planet A until it flies off at frame 2317: there
  // Info opens the window, which stands after its opening.
  constexpr uint32_t kInfo = 2300, kScreen = 2340;
  std::erase_if(log.changes, [](const QelReplayLog::Change& c) { return c.frame >= kInfo; });
  std::erase_if(log.checkpoints, [](const QelReplayLog::Checkpoint& c) { return c.frame >= kInfo; });
  log.changes.push_back({kInfo, {"BtnX"}});
  log.changes.push_back({kInfo + 1, {}});
  log.frames = kScreen + 1;
  log.screens = {{kScreen, "planet_map_info"}};
  static QelReplayLog sLog;
  sLog = log;
  static ScreenTour tour;
  static std::vector<std::string> seen;
  seen.clear();
  static bool infoOpen = false;
  infoOpen = false;
  GameReplaySetup setup;
  setup.name = "planet-map-info";
  setup.pixels = true;
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelGpuSetPixelsSkipped(true);
  };
  setup.finished = [](QelTestEngine&) { qelGpuSetPixelsSkipped(false); };
  // The demo speaks Japanese, in the window.
  static const QelReplayFrameWatch screens = screenWatch(sLog, kScreenSettings[1], tour, &seen);
  setup.watch = [](uint32_t frame) {
    if (frame == kScreen) {
      cSceneStageSelect* map = cSceneStageSelect::current();
      infoOpen = map && map->mInfoOpen;
    }
    screens(frame);
  };
  playGameReplay(sLog, setup);
  EXPECT_TRUE(infoOpen) << "Info opened the data window over planet A";
  EXPECT_EQ(seen, std::vector<std::string>{"planet_map_info"});
}

}  // namespace
