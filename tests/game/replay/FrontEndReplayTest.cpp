// Replays of the front end, from boot on the demo data: each log drives the
// program through one behaviour and its recorded state hashes must come back;
// each also checks where the behaviour ends. Besides, the replays themselves:
// two runs agree, a changed line shows at the next checkpoint, logical keys
// are pressed through the live key configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneTitle.h"
#include "port/input/QelPortKeys.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/SaveChecks.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoFrontEnd.h"

namespace {

std::vector<std::string> stack() {
  std::vector<std::string> names;
  if (cApplication* app = getCurrentApplication())
    if (cSceneManager* scenes = app->getSceneManager())
      for (const cSceneManager::Record& r : scenes->records()) names.push_back(r.type->getName());
  return names;
}

const std::vector<std::string> kAtTheTitle = {"cSceneBoot", "cSceneLogo", "cSceneTitle"};

void expectTitleWithMusic(QelTestEngine&) {
  EXPECT_EQ(stack(), kAtTheTitle);
  cApplication* app = getCurrentApplication();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->isBGMPlaying());
  EXPECT_EQ(app->mBgmCue, static_cast<int32_t>(qeldemo::kTitleMusicCue));
}

struct Behaviour {
  const char* log;
  void (*finished)(QelTestEngine&);
  // The system locale of the first start (LANG), none by default.
  const char* locale = nullptr;
  // A scene that saves the settings: the save file as it stood when the
  // scene came up and at the end differs in these blocks alone.
  const char* savingScene = nullptr;
  std::vector<std::string> changed = {};
};
void PrintTo(const Behaviour& b, std::ostream* out) { *out << b.log; }

const Behaviour kBehaviours[] = {
    // Calibration, both logos and the opening played out, the title.
    {"first-run.replay", &expectTitleWithMusic, nullptr, "cSceneCalibration", {"settings"}},
    // The title left idle gives way to the opening, which Start cuts short:
    // the title again, on a stack no higher than before.
    {"idle-return.replay", &expectTitleWithMusic},
    // Both logos cut, the opening cut, Options chosen, Cancel back to the
    // title with its cursor on the first entry.
    {"logo-skips-title-choice.replay",
     [](QelTestEngine& engine) {
       expectTitleWithMusic(engine);
       auto* title = static_cast<cSceneTitle*>(getCurrentApplication()->getSceneManager()->topScene());
       ASSERT_NE(title, nullptr);
       EXPECT_EQ(title->mCursor, 0);
     }},
    // The four keys at the title: the boot again, which now finds the
    // calibrated save file and goes to the logo, with the music stopped.
    {"soft-reset.replay",
     [](QelTestEngine&) {
       EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneBoot", "cSceneLogo"}));
       EXPECT_FALSE(getCurrentApplication()->isBGMPlaying());
     }},
    // The cursor walked down and back, Game Start chosen: the file select
    // over the title, the cursor still on the first entry.
    {"title-game-start.replay",
     [](QelTestEngine&) {
       EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneBoot", "cSceneLogo", "cSceneTitle", "cSceneFileSelect"}));
     }},
    // On a system whose locale is Japanese, the first start is Japanese;
    // Options: English and the second window size chosen, the list left:
    // both applied and saved, and the title built again in English.
    {"options-language.replay",
     [](QelTestEngine& engine) {
       expectTitleWithMusic(engine);
       cApplication* app = getCurrentApplication();
       EXPECT_EQ(app->getLanguage(), cApplication::kLanguageEnglish);
       const cSaveBlock settings = app->getDataManager()->systemBlock(cDataManager::kSettings);
       EXPECT_EQ(settings.data[cDataManager::kSetLanguage], 1);
       EXPECT_EQ(settings.data[cDataManager::kSetWindowSize], 1);
       EXPECT_EQ(qelDisplayMode().requestedWidth, 832);
       auto* title = static_cast<cSceneTitle*>(app->getSceneManager()->topScene());
       ASSERT_NE(title, nullptr);
       ASSERT_FALSE(title->mLoadedOSB.empty());
       EXPECT_EQ(title->mLoadedOSB.front()->name(), "Title_En.osb");
     },
     // The system part goes with the settings: the flag the opening set.
     "ja_JP.UTF-8", "cSceneOption", {"settings", "system flags"}},
    // The last entry reached by going up from the first, chosen: the program
    // ends in the frame the log names.
    {"quit.replay", [](QelTestEngine& engine) { EXPECT_FALSE(engine.running()); }},
};

class FrontEndReplay : public ::testing::TestWithParam<Behaviour> {};

TEST_P(FrontEndReplay, TheRecordedLogPasses) {
  static Behaviour behaviour;
  static cDataManager before;
  static bool seen;
  behaviour = GetParam();
  seen = false;
  GameReplaySetup setup;
  setup.name = "front-end-replay";
  setup.finished = [](QelTestEngine& engine) {
    behaviour.finished(engine);
    if (!behaviour.savingScene) return;
    cDataManager after;
    ASSERT_TRUE(seen && readSaveFileImage(after)) << "no save file around " << behaviour.savingScene;
    EXPECT_EQ(imageDifferences(before, after), behaviour.changed);
  };
  if (behaviour.savingScene)
    setup.watch = [](uint32_t) {
      if (!seen && topSceneName() == behaviour.savingScene) seen = readSaveFileImage(before);
    };
  if (behaviour.locale) setenv("LANG", behaviour.locale, 1);
  checkGameReplay(behaviour.log, setup);
  unsetenv("LANG");
}

std::string behaviourName(const ::testing::TestParamInfo<Behaviour>& info) {
  std::string name = info.param.log;
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Logs, FrontEndReplay, ::testing::ValuesIn(kBehaviours), behaviourName);

QelReplayLog loadLog(const std::string& name) {
  QelReplayLog log;
  std::string error;
  std::ifstream f(gameReplayPath(name));
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_TRUE(parseGameReplay(log, text.str(), &error)) << error;
  return log;
}

TEST(FrontEndReplayRuns, TwoRunsGiveTheSameHashAtEveryCheckpoint) {
  const QelReplayLog log = loadLog("quit.replay");
  const std::vector<QelReplayLog::Checkpoint> first = playGameReplay(log);
  const std::vector<QelReplayLog::Checkpoint> second = playGameReplay(log);
  ASSERT_EQ(first.size(), log.endFrame / kQelReplayCheckpointFrames);
  EXPECT_TRUE(qelReplayCheckpointsMatch(first, second));
}

TEST(FrontEndReplayRuns, AChangedInputLineIsReportedAtTheFirstCheckpointAfterIt) {
  const QelReplayLog log = loadLog("logo-skips-title-choice.replay");
  ASSERT_FALSE(log.checkpoints.empty());
  // The same log without the Cancel that leaves the options.
  std::string text;
  for (const std::string& line : log.lines) text += (line.rfind("580 ", 0) == 0 ? "580" : line) + "\n";
  QelReplayLog changed;
  std::string error;
  ASSERT_TRUE(parseGameReplay(changed, text, &error)) << error;
  const ::testing::AssertionResult r = qelReplayCheckpointsMatch(log.checkpoints, playGameReplay(changed));
  ASSERT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("first differs at frame 600"), std::string::npos) << r.message();
}

TEST(FrontEndReplayRuns, LogsNameLogicalKeysOnlyWithTheGamesNames) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"frames 10\n5 Decide MultiUp Pad0.Start Return\n", ""},
      {"frames 10\n5 Right\n3 Left\n", "line 3: frames must increase"},
      {"frames 10\n0 Banana\n", "line 2: unknown key Banana"},
      {"frames 10\n0 decide\n", "line 2: unknown key decide"},
      {"frames 10\nends 10\n0\n5 Decide\n", "line 2: \"ends\" names a frame beyond the last"},
      {"frames 10\nscreen 4 title\nscreen 8 options\n", ""},
      {"frames 10\nscreen 4\n", "line 2: \"screen\" takes a frame and a name"},
      {"frames 10\nscreen 4 title\nscreen 4 options\n", "line 3: screens must follow one another"},
      {"frames 10\nscreen 10 title\n0\n", "line 2: a screen stands beyond the last frame"},
  };
  for (const Case& c : cases) {
    QelReplayLog log;
    std::string error;
    EXPECT_EQ(parseGameReplay(log, c.text, &error), c.error[0] == '\0') << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  QelReplayLog plain;
  std::string error;
  EXPECT_FALSE(plain.parse("frames 10\n5 Decide\n", &error)) << "without the game's names";
  EXPECT_EQ(error, "line 2: unknown key Decide");
}

// A resolver whose answer changes while a key is held, as a key
// configuration rebuilt under a held key would.
int sDecideKey = qelvk::kSpace;
int movingResolver(const std::string& name) { return name == "Decide" || name == "Jump" ? sDecideKey : -1; }

TEST(FrontEndReplayRuns, AHeldLogicalKeyIsReleasedThroughTheKeyItWasPressedWith) {
  QelTestEngineSetup setup;
  setup.name = "replay-keys";
  QelTestEngine engine(setup);
  ASSERT_TRUE(engine.start());
  qelSetReplayKeyResolver(&movingResolver);
  sDecideKey = qelvk::kSpace;
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(log.parse("frames 8\n0 Decide Jump\n2 Decide\n4\n", &error)) << error;
  // Watch the keyboard through the state hash each frame.
  struct Watch {
    std::vector<bool> space, enter;
  } watch;
  auto hashFn = [](QelStateHasher&, void* user) {
    auto* w = static_cast<Watch*>(user);
    sDecideKey = qelvk::kReturn;  // the configuration changes after the first frame
    w->space.push_back((qelPortGetAsyncKeyState(qelvk::kSpace) & 0x8000) != 0);
    w->enter.push_back((qelPortGetAsyncKeyState(qelvk::kReturn) & 0x8000) != 0);
  };
  qelAddStateHashField(hashFn, &watch);
  qelPlayReplay(engine, log, &error);
  qelRemoveStateHashField(hashFn, &watch);
  qelSetReplayKeyResolver(nullptr);
  EXPECT_EQ(error, "");
  // Decide and Jump share Space: letting Jump go keeps it down; letting
  // Decide go releases Space although Decide now stands for Return.
  EXPECT_EQ(watch.space, (std::vector<bool>{true, true, true, true, false, false, false, false}));
  EXPECT_EQ(watch.enter, std::vector<bool>(8, false));
}

}  // namespace
