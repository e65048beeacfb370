// The start-up logos as the player sees them, frame by frame: each comes in
// from white, stays, can be cut only after its first 30 frames, and goes out
// to white (the first) or black (the second); then the opening demo.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/app/QelProgramEnd.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/flow/cKeyConfig.h"
#include "game/scenes/cSceneLogo.h"
#include "tests/game/scenes/FrontEndTestEnv.h"

namespace {

using DM = cDataManager;
using Shown = std::pair<std::string, int>;

class LogoScene : public FrontEndTest {
 protected:
  // What one frame shows: the logo track on screen and the fade overlay.
  std::string picture() const {
    cScene* top = mMgr->topScene();
    std::string logo = showsTrack(top, "Boot01") ? "Boot01" : showsTrack(top, "Boot02") ? "Boot02" : "none";
    const QelObjParams& o = mMgr->fadeOverlay()->mParams;
    const float a = o.mVisible ? o.mLocalColor[3] : 0.0f;
    const bool white = o.mLocalAddColor[0] == 1.0f;
    const char* cover = a == 0.0f ? "clear" : a == 1.0f ? (white ? "white" : "black")
                                                        : (white ? "to/from white" : "to/from black");
    return logo + " " + cover;
  }
  // Boots with a calibrated save file of the language, then records the
  // pictures of the logo scene as runs of equal frames until the opening
  // demo is on top. `atFrame` may press keys before a frame of the logo.
  std::vector<Shown> logoRuns(uint8_t language, const std::function<void(int)>& atFrame = {}) {
    putSaveFile({{DM::kSetLanguage, language}, {DM::kSetCalibrated, 1}});
    boot();
    EXPECT_TRUE(runTo("cSceneLogo", 30));
    std::vector<Shown> runs;
    for (int f = 0; f < 600 && topName() == "cSceneLogo"; ++f) {
      if (atFrame) atFrame(f);
      frames(1);
      if (topName() != "cSceneLogo") break;
      const std::string p = picture();
      if (!runs.empty() && runs.back().first == p) ++runs.back().second;
      else runs.push_back({p, 1});
    }
    return runs;
  }
  // The runs from the first logo's appearance on; the frame it appears is
  // returned in `start` (counted as logoRuns counts).
  static std::vector<Shown> fromFirstLogo(std::vector<Shown> runs) {
    while (!runs.empty() && runs.front().first.rfind("Boot01", 0) != 0) runs.erase(runs.begin());
    return runs;
  }
  static int framesBeforeFirstLogo(const std::vector<Shown>& runs) {
    int n = 0;
    for (const Shown& r : runs) {
      if (r.first.rfind("Boot01", 0) == 0) break;
      n += r.second;
    }
    return n;
  }
};

// 16 frames in from white (the last one clear), 30 that cannot be cut, a hold
// of 60, 16 out to white, 20 white, the second logo the same but out to
// black, then the opening demo.
const std::vector<Shown> kFullTimeline = {
    {"Boot01 black", 1},  {"Boot01 to/from white", 15}, {"Boot01 clear", 91}, {"Boot01 to/from white", 15},
    {"Boot01 white", 1},  {"none white", 20},           {"Boot02 white", 1},  {"Boot02 to/from white", 15},
    {"Boot02 clear", 91}, {"Boot02 to/from black", 15}, {"Boot02 black", 1},  {"none black", 1},
};

TEST_F(LogoScene, BothLogosFollowTheirTimelineIntoTheOpeningDemo) {
  EXPECT_EQ(fromFirstLogo(logoRuns(0)), kFullTimeline);
  EXPECT_EQ(topName(), "cSceneOPDemo");
  EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneBoot", "cSceneLogo", "cSceneOPDemo"}));
}

TEST_F(LogoScene, MenuOrDecideCutTheHoldOnTheirFrameButNotTheFirst30) {
  // Frame of the first logo's appearance, found on a run without keys.
  const int start = framesBeforeFirstLogo(logoRuns(0));
  struct Case {
    const char* what;
    int32_t key;
    int from, to;  // presses on every other frame, relative to the first clear frame
    int clearFrames;
  };
  const Case cases[] = {
      {"Decide in the first 30 frames", kKeyDecide, 1, 30, 91},
      {"Decide on the hold's first frame", kKeyDecide, 31, 31, 32},
      {"Menu ten frames into the hold", kKeyMenu, 41, 41, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mMgr->popScenes(mMgr->count());
    const int firstClear = start + 16;
    const std::vector<Shown> runs = fromFirstLogo(logoRuns(0, [&](int f) {
      const int k = f - firstClear;
      mEngine->releaseKeys();
      if (k >= c.from && k <= c.to && (k - c.from) % 2 == 0) press(c.key);
    }));
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[2], Shown("Boot01 clear", c.clearFrames));
    EXPECT_EQ(runs[3], Shown("Boot01 to/from white", 15)) << "the fade-out starts on the frame of the press";
  }
}

TEST_F(LogoScene, TheFirstLogoFollowsTheLanguage) {
  for (uint8_t language : {uint8_t{1}, uint8_t{0}}) {
    mMgr->popScenes(mMgr->count());
    putSaveFile({{DM::kSetLanguage, language}, {DM::kSetCalibrated, 1}});
    boot();
    ASSERT_TRUE(runTo("cSceneLogo", 30));
    auto* logo = static_cast<cSceneLogo*>(mMgr->topScene());
    ASSERT_TRUE(mEngine->runUntil([&] { return logo->mLoadedOSB.size() == 2; }, 30, "both logos loaded"));
    EXPECT_EQ(logo->mLoadedOSB[0]->name(), language == 0 ? "Boot01.osb" : "Boot01_En.osb");
    EXPECT_EQ(logo->mLoadedOSB[1]->name(), "Boot02.osb");
  }
}

class LogoSceneWithoutFirstLogo : public LogoScene {
 protected:
  LogoSceneWithoutFirstLogo() { mFiles.erase("Boot01.osb"); }
};

// The game cannot start without its boot packages: the missing-data box names
// the file and the run ends with status 1, the logo never shown.
TEST_F(LogoSceneWithoutFirstLogo, TheMissingLogoEndsTheRunNamingIt) {
  putSaveFile({{DM::kSetLanguage, 0}, {DM::kSetCalibrated, 1}});
  boot();
  ::testing::internal::CaptureStderr();
  uint32_t ran = 0;
  while (ran < 120 && mEngine->stepFrames(1) == 1) ++ran;
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(ran, 120u) << "the run went on";
  EXPECT_EQ(qelProgramExitStatus(), 1);
  EXPECT_NE(said.find("Error: The data file Boot01.osb (" + qelResolveDataPath("Boot01.osb", kQelPathPlatform) +
                      ") could not be loaded"),
            std::string::npos)
      << said;
}

}  // namespace
