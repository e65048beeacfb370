// The loading sign as a player watches it, on the two waits that show it:
// from boot, the demo save's dungeon file is continued from the file select
// (its stage has no take-off), and once the pilot has arrived his life is
// emptied, as the retry test of the dungeon pilot does, so that the stage
// is entered again as a retry. On each wait the sign is made within the
// frames the stage's start gives it (its one-frame fade and the sign's two
// files, one read a frame), and captures of its first frames on the
// software device show its words and both tyres in the screen's
// bottom-right corner, the tyres turning from one capture to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/players/cPlTDorran.h"
#include "game/scenes/cSceneStage.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMenus.h"

namespace {

cSceneStage* topStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// Whether the top stage shows the loading sign.
bool signShown() {
  cSceneStage* stage = topStage();
  if (!stage) return false;
  for (const auto& child : stage->getChildren())
    if (auto* seq = dynamic_cast<QelObjSeq*>(child.get());
        seq && seq->resource() && seq->resource()->nameHash() == hashName(cSceneSub::kIndicatorPackage))
      return true;
  return false;
}

// The sign's first frames captured, counted from the one that made it:
// half a turn of the tyres' quarter apart.
constexpr uint32_t kCaptured[] = {1, 1 + uint32_t(qeldemo::kTyreTurnFrames) / 2};

// One wait watched frame by frame from the stage's first frame on top.
struct SignLook {
  const cSceneStage* stage = nullptr;
  int32_t frames = 0, made = -1;
  bool capturing = false;
  std::vector<ScreenShot> shots;

  void after() {
    if (capturing) {
      shots.push_back(endScreenCapture(false));
      qelGpuSetPixelsSkipped(true);
      capturing = false;
    }
    cSceneStage* now = topStage();
    if (now == nullptr || (stage != nullptr && now != stage)) return;
    stage = now;
    ++frames;
    if (made < 0 && signShown()) made = frames;
    if (made < 0) return;
    for (uint32_t at : kCaptured)
      if (frames + 1 == made + int32_t(at)) {
        qelGpuSetPixelsSkipped(false);
        beginScreenCapture();
        capturing = true;
      }
  }
};

// The screen's bottom-right quarter, where the sign stands.
constexpr ScreenBox kCorner = {0.0f, 208.0f, -120.0f, 0.0f};

// The boxes of the tyres on the shot: the sprites in the corner no larger
// than a tyre turned (the tyres are the words' node sub-sequences, drawn
// under no package of their own).
std::vector<ScreenBox> tyresOn(const ScreenShot& shot) {
  std::vector<ScreenBox> boxes;
  for (const ScreenShape& s : shot.shapes)
    if ((s.package.empty() || s.package == cSceneSub::kTyrePackage) && s.box.inside(kCorner) &&
        s.box.width() <= 16.0f && s.box.height() <= 16.0f)
      boxes.push_back(s.box);
  return boxes;
}

// The boxes of the sign's words on the shot.
std::vector<ScreenBox> words(const ScreenShot& shot) {
  std::vector<ScreenBox> boxes;
  for (const ScreenText& t : shot.texts)
    if (t.picture && t.text == "ロード中... / Now Loading...") boxes.push_back(t.box);
  return boxes;
}

// The shot's pixels inside a box.
std::vector<uint32_t> pixelsIn(const ScreenShot& shot, const ScreenBox& box) {
  std::vector<uint32_t> out;
  for (float y = box.bottom + 0.5f; y < box.top; y += 1.0f)
    for (float x = box.left + 0.5f; x < box.right; x += 1.0f) {
      const int px = int(shot.originX + (x + 208.0f) * shot.scale), py = int(shot.originY + (120.0f - y) * shot.scale);
      if (px >= 0 && py >= 0 && px < int(shot.image.width) && py < int(shot.image.height))
        out.push_back(shot.image.pixels[size_t(py) * shot.image.width + size_t(px)]);
    }
  return out;
}

// The wait's checks: the sign made early, drawn in the corner with both
// tyres, and the tyres turning.
void expectTurningSign(const SignLook& look, const char* wait) {
  SCOPED_TRACE(wait);
  ASSERT_GT(look.made, 0) << "no loading sign";
  // The stage fades in for a frame and reads the sign's two files first.
  EXPECT_LE(look.made, 5) << "the sign came " << look.made << " frames into the wait";
  ASSERT_EQ(look.shots.size(), std::size(kCaptured));
  std::vector<std::vector<uint32_t>> tyres;
  for (size_t i = 0; i < look.shots.size(); ++i) {
    const ScreenShot& shot = look.shots[i];
    const std::vector<ScreenBox> sign = words(shot);
    const std::vector<ScreenBox> wheels = tyresOn(shot);
    ASSERT_EQ(sign.size(), 1u) << "the sign's words on its frame " << kCaptured[i];
    ASSERT_EQ(wheels.size(), 2u) << "the sign's tyres on its frame " << kCaptured[i];
    EXPECT_TRUE(sign[0].inside(kCorner)) << sign[0].describe() << " outside the bottom-right corner";
    // Both captures are read through the first one's box.
    const ScreenShot& first = look.shots[0];
    tyres.push_back(pixelsIn(shot, tyresOn(first)[0]));
  }
  EXPECT_TRUE(tyres[1] != tyres[0]) << "the tyres stood still from the sign's frame " << kCaptured[0] << " to "
                                    << kCaptured[1];
}

TEST(LoadingSignPicture, TheSignsTyresTurnOnTheContinueAndTheRetry) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("dungeon-slot-continue.replay", log, &error)) << error;
  log.checkpoints.clear();
  // To the pilot's arrival.
  log.frames = std::min(log.frames, 1328u);
  static SignLook continued, retried;
  continued = retried = SignLook{};
  GameReplaySetup setup;
  setup.name = "loading-sign-picture";
  setup.started = &writeDemoSave;
  setup.watch = [](uint32_t) { continued.after(); };
  setup.finished = [](QelTestEngine& engine) {
    cGameManager* game = getCurrentApplication()->getGameManager();
    cPlTDorran* pilot = game ? cPlTDorran::dtiCast(game->getPlayer()) : nullptr;
    cSceneStage* stage = topStage();
    ASSERT_NE(pilot, nullptr) << "the pilot has arrived";
    ASSERT_NE(stage, nullptr);
    pilot->setHp(0, pilot->getHpMax());
    const QelTWeakPointer<cScene> before(stage);
    ASSERT_TRUE(engine.runUntil([&] { return before.get() == nullptr; }, 900, "the stage's end after the death"));
    for (int i = 0; i < 300 && retried.shots.size() < std::size(kCaptured); ++i) {
      engine.stepFrames(1);
      retried.after();
    }
    ASSERT_NE(topStage(), nullptr);
    EXPECT_EQ(topStage()->mEntryMode, cSceneStage::kExitRetry) << "entered as a retry";
    qelGpuSetPixelsSkipped(false);
  };
  playGameReplay(log, setup);
  expectTurningSign(continued, "continuing the dungeon's file");
  expectTurningSign(retried, "the retry after the pilot's death");
}

}  // namespace
