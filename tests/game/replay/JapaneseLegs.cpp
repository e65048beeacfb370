// qel_japanese_legs: writes the Japanese log of a road leg from its English
// log. A Japanese player walks the same road as the English one, but for the
// talks: a talk's page types its words out one character every few frames
// and turns on Decide, and how many pages a talk has and how long each takes
// follows its words. Most talks hold the world still meanwhile (their demo
// pause); some let it play on.
//
// The tool plays the English log in English on the leg's start save and
// notes, frame by frame, whether a talk runs, which page it shows, when the
// page key (Decide, and what the key configuration gives Decide's keyboard
// key too) is pressed and the game's state (its flags, records, players,
// enemies, scenes and camera: no frame counter, no input). Then it plays the
// leg in Japanese on the same save, making the log as it goes:
// - outside talks it holds what the English log held at the matching frame;
// - in a talk that holds the world still it holds the same but the page
//   keys, and presses Decide as a reader does: once as a page begins, to
//   show its words at once, and once more to turn it, in the frame the
//   English reader turned the same page (on a page the English talk lacks,
//   once its words have stood). A talk of as many pages in both languages so
//   ends where the English one ended, and what plays on the screen beside it
//   (a map's panel opening, a save's notice) has come as far;
// - in a talk the world plays on through, where Decide's key moves the
//   player too, it keeps the English inputs;
// - where the talk ends, the English log's inputs follow from the English
//   talk's end on.
// Each talk must begin where the English one began, and every frame must
// show the English run's state at the same point of the leg (in a talk, at
// the same frame of the English talk while that runs): the tool fails,
// naming the frame, where they part. The log's "screen" lines are carried
// over: a screen outside talks to its matching frame, a screen on a talk's
// page to the English screen's frame where the same page's words stand
// there, else to the frame before that page turns (the talk's last, where
// it has fewer).
//
// Build it in the test preset and run it from the build folder:
//   cmake --build --preset test --target qel_japanese_legs
//   build/test/tests/game/replay/qel_japanese_legs --log road-02-area-a-dungeon.replay
//     --save /tmp/legs/en-01.save --ja-save /tmp/legs/ja-01.save --full-screen
//     --out tests/replays/road-ja-02-area-a-dungeon.replay
//
//   --log NAME      the English log under tests/replays
//   --save FILE     the leg's start save (the road test keeps each leg's with
//                   QEL_ROAD_SAVES=FOLDER); none: a first start
//   --ja-save FILE  the Japanese run's start save instead (the save the
//                   Japanese leg before left); the English run keeps --save
//   --full-screen   plays on a 1920 x 1080 display, else in the window
//   --out FILE      where the Japanese log is written; its hash lines are
//                   left for scripts/record-replays
//   --keep-save F   writes the save the Japanese run left there, for the
//                   next leg's --ja-save
//   --keep-english-save F  the save the English run left, for its --save
//   --until FRAME   carries the English log's first FRAME frames over, no
//                   more: a fork that stops after its last screen (FRAME
//                   must not fall in a talk)
//
// scripts/derive-japanese-legs runs it for the Japanese legs the road plays.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelStateHash.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/actor/cWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cGameStateHash.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/HudWorkTalk.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/game/replay/TalkPages.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr const char* kDecide = "Decide";
// A page whose words have stood this long waits for its turn (the talk
// takes no key for 6 frames once the words stand).
constexpr int kStandsFrames = 8;

struct Options {
  std::string log, save, jaSave, out, keepSave, keepEnglishSave;
  bool fullScreen = false;
  // The English frames carried over; 0 for all.
  uint32_t until = 0;
};

bool talkRuns() {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  HudWorkTalk::cHudWorkTalk* talk = demo ? demo->getTalk() : nullptr;
  return talk && talk->mBusy;
}

uint64_t worldState() {
  QelStateHasher h;
  if (cApplication* app = getCurrentApplication()) hashGameState(h, *app);
  return h.value();
}

// The words the talk's windows show, each window's named.
std::string pageWords() {
  std::string now;
  for (const Shown& s : shownNow())
    if (s.what.rfind("talk", 0) == 0) now += s.what + ":" + textOf(s) + "|";
  return now;
}

bool hasWords(const std::string& page) {
  for (size_t at = page.find(':'); at != std::string::npos; at = page.find(':', at + 1))
    if (at + 1 < page.size() && page[at + 1] != '|') return true;
  return false;
}

// The words each of the talk's windows shows, by window.
std::map<std::string, std::string> windowWords() {
  std::map<std::string, std::string> now;
  for (const Shown& s : shownNow())
    if (s.what.rfind("talk", 0) == 0) now[s.what] = textOf(s);
  return now;
}

// Counts a talk's pages from the words it shows: a page begins where a
// window's words are not its last words with more typed onto them.
struct PageCounter {
  std::map<std::string, std::string> last;
  int32_t page = -1;
  // Whether a page began.
  bool look(const std::map<std::string, std::string>& now) {
    bool begun = false;
    for (const auto& [window, words] : now) {
      if (words.empty()) continue;
      const std::string& before = last[window];
      if (before.empty() || words.size() < before.size() || words.compare(0, before.size(), before) != 0)
        begun = true;
    }
    for (auto& [window, words] : last) words.clear();
    for (const auto& [window, words] : now) last[window] = words;
    if (begun) ++page;
    return begun;
  }
};

// One frame of the English run.
struct Seen {
  bool talk = false;
  int32_t page = -1;
  uint64_t state = 0;
  // Whether Decide's meaning (the talk's page key) was pressed anew.
  bool decide = false;
  // Whether the talk's words changed in the frame (not to none).
  bool wordsMoved = false;
  // The keys held that turn a talk's pages.
  std::vector<std::string> pageKeys;
  float x = 0, y = 0;
};

// Whether a logical key's press, through the keyboard key a replay presses
// for it, is a press of Decide too.
bool turnsPages(const std::string& name) {
  const cApplication* app = getCurrentApplication();
  if (app == nullptr) return false;
  const cKeyConfig& keyboard = app->mKeyConfig.mKeyboard;
  const int32_t decide = HudWorkTalk::cHudWorkTalk::kKeyDecide;
  for (int32_t key = 0; key < kLogicalKeyCount; ++key) {
    if (name != kLogicalKeyNames[key] || keyboard.mCount[key] == 0) continue;
    for (int32_t i = 0; i < keyboard.mCount[decide] && i < kKeyCodesPerKey; ++i)
      if (keyboard.mCodes[decide][i] == keyboard.mCodes[key][0]) return true;
  }
  return false;
}

// Where the player stands, for naming where the runs part.
std::pair<float, float> playerAt() {
  cGameManager* game = getGameManager();
  cWork* player = game ? game->getPlayer() : nullptr;
  return player ? std::pair{player->mObjController.mPosition.x, player->mObjController.mPosition.y} : std::pair{0.0f, 0.0f};
}

std::vector<std::vector<std::string>> heldByFrame(const QelReplayLog& log) {
  std::vector<std::vector<std::string>> held(log.frames);
  std::vector<std::string> now;
  size_t next = 0;
  for (uint32_t f = 0; f < log.frames; ++f) {
    if (next < log.changes.size() && log.changes[next].frame == f) now = log.changes[next++].held;
    held[f] = now;
  }
  return held;
}

const ScreenSetting& settingFor(bool japanese, bool fullScreen) {
  for (const ScreenSetting& s : kScreenSettings)
    if (s.japanese == japanese && s.fullScreen == fullScreen) return s;
  return kScreenSettings[0];
}

// Boots the game on the save in the setting (a first start without one)
// and plays the log with the watch after each frame; the save the run left,
// empty without one.
qelsave::Bytes play(const QelReplayLog& log, const std::string& saveFile, const ScreenSetting& setting,
                    const QelReplayFrameWatch& watch) {
  qelsave::Bytes save;
  if (!saveFile.empty() && !qelsave::readFile(saveFile, save)) {
    std::fprintf(stderr, "cannot read %s\n", saveFile.c_str());
    std::exit(2);
  }
  if (!save.empty() && !giveRoadSetting(save, setting)) {
    std::fprintf(stderr, "%s is no save file\n", saveFile.c_str());
    std::exit(2);
  }
  setenv("LANG", setting.japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
  GameReplaySetup setup;
  setup.name = "road";
  if (setting.fullScreen) setup.displayModes = {{1920, 1080, 60, QelGpuFormat::X8R8G8B8}};
  setup.watch = watch;
  qelsave::Bytes left;
  setup.started = [&save](QelTestEngine&) {
    if (save.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path(), ec);
    qelsave::writeFile(cTaskBackup::filePath(), save);
  };
  setup.finished = [&left](QelTestEngine&) {
    if (std::filesystem::exists(cTaskBackup::filePath())) qelsave::readFile(cTaskBackup::filePath(), left);
  };
  playGameReplay(log, setup);
  unsetenv("LANG");
  return left;
}

int derive(const Options& o) {
  QelReplayLog english;
  std::string error;
  if (!readGameReplay(o.log, english, &error)) {
    std::fprintf(stderr, "%s: %s\n", o.log.c_str(), error.c_str());
    return 2;
  }
  if (english.ends || english.padCount() > 0) {
    std::fprintf(stderr, "%s: a log that quits or holds pads is not carried over\n", o.log.c_str());
    return 2;
  }
  if (o.until > 0 && o.until < english.frames) {
    english.frames = o.until;
    std::erase_if(english.changes, [&](const QelReplayLog::Change& c) { return c.frame >= o.until; });
    std::erase_if(english.screens, [&](const QelReplayLog::Screen& s) { return s.frame >= o.until; });
  }
  const std::vector<std::vector<std::string>> held = heldByFrame(english);
  // The English run.
  std::vector<Seen> seen(english.frames);
  {
    PageCounter pages;
    const qelsave::Bytes englishLeft = play(english, o.save, settingFor(false, o.fullScreen), [&](uint32_t f) {
      Seen& s = seen[f];
      s.talk = talkRuns();
      if (!s.talk) pages = {};
      else pages.look(windowWords());
      s.page = pages.page;
      s.state = worldState();
      std::tie(s.x, s.y) = playerAt();
      cApplication* app = getCurrentApplication();
      s.decide = app && app->isKeyTrigger(HudWorkTalk::cHudWorkTalk::kKeyDecide);
      static std::string lastWords;
      const std::string words = pageWords();
      s.wordsMoved = words != lastWords && hasWords(words);
      lastWords = words;
      if (s.talk)
        for (const std::string& key : held[f])
          if (turnsPages(key)) s.pageKeys.push_back(key);
    });
    if (!o.keepEnglishSave.empty() && !qelsave::writeFile(o.keepEnglishSave, englishLeft)) {
      std::fprintf(stderr, "cannot write %s\n", o.keepEnglishSave.c_str());
      return 2;
    }
  }
  // The keys that turn a talk's pages (Decide, and what the key
  // configuration gives Decide's keyboard key too): in a talk the Japanese
  // reader presses Decide alone.
  std::set<std::string> pageKeys = {kDecide};
  for (uint32_t f = 0; f < english.frames; ++f)
    for (const std::string& key : seen[f].pageKeys) pageKeys.insert(key);
  // The screens by English frame.
  std::map<uint32_t, std::vector<std::string>> screens;
  for (const QelReplayLog::Screen& s : english.screens) screens[s.frame].push_back(s.name);

  // The Japanese run, its log made as it plays.
  QelReplayLog japanese;
  japanese.frames = english.frames * 4 + 60 * 60 * 10;
  std::vector<std::string> holding = english.changes.empty() || english.changes[0].frame != 0
                                         ? std::vector<std::string>{}
                                         : english.changes[0].held;
  japanese.changes.push_back({0, holding});
  std::vector<QelReplayLog::Screen> jaScreens;
  int64_t offset = 0;
  bool inTalk = false, onTheMove = false;
  uint32_t talkFrom = 0, talkTo = 0, talkIndex = 0, jaTalkFrom = 0;
  // The English talk's screens still to place, by the page they show.
  struct TalkScreen {
    uint32_t at;  // from the talk's start
    int32_t page;
    std::string name;
  };
  std::vector<TalkScreen> talkScreens;
  std::optional<uint32_t> lastTurn;
  std::vector<int32_t> englishTurns;
  PageCounter pages;
  std::string words;
  int stands = 0;
  uint32_t pressedAt = 0;
  bool skipNext = false;
  std::string failure;
  auto fail = [&](uint32_t j, const std::string& what) {
    if (failure.empty()) {
      failure = "Japanese frame " + std::to_string(j) + ": " + what;
      japanese.frames = j + 1;
    }
  };
  // A talk's screen goes to the English screen's frame where the same page
  // stands there, else to the frame before its page turns.
  const auto placeTalkScreens = [&](int32_t page, uint32_t j, bool turning) {
    for (auto it = talkScreens.begin(); it != talkScreens.end();)
      if (it->page == page && (turning || it->at == j - jaTalkFrom)) {
        jaScreens.push_back({j, it->name});
        it = talkScreens.erase(it);
      } else {
        ++it;
      }
  };
  const qelsave::Bytes left = play(japanese, o.jaSave.empty() ? o.save : o.jaSave, settingFor(true, o.fullScreen),
                                   [&](uint32_t j) {
    if (!failure.empty()) return;
    const bool talk = talkRuns();
    std::vector<std::string> next;
    if (!inTalk && !talk) {
      const int64_t e = int64_t(j) - offset;
      if (seen[e].state != worldState()) {
        char where[160];
        std::snprintf(where, sizeof where, " (the player at %.2f, %.2f in English, %.2f, %.2f in Japanese)", seen[e].x,
                      seen[e].y, playerAt().first, playerAt().second);
        return fail(j, "the state differs from the English run's at frame " + std::to_string(e) + where);
      }
      if (auto it = screens.find(uint32_t(e)); it != screens.end())
        for (const std::string& name : it->second) jaScreens.push_back({j, name});
      if (e + 1 == int64_t(english.frames)) {
        japanese.frames = j + 1;
        return;
      }
      next = held[e + 1];
    } else {
      if (!inTalk) {
        // A talk begins: it must be the English run's next.
        const int64_t e = int64_t(j) - offset;
        if (e < 0 || e >= int64_t(english.frames) || !seen[e].talk || (e > 0 && seen[e - 1].talk))
          return fail(j, "a talk began where the English run had none (its frame " + std::to_string(e) + ")");
        inTalk = true;
        jaTalkFrom = j;
        talkFrom = uint32_t(e);
        talkTo = talkFrom;
        while (talkTo + 1 < english.frames && seen[talkTo + 1].talk) ++talkTo;
        if (talkTo + 1 >= english.frames) return fail(j, "the English log ends in a talk");
        talkScreens.clear();
        for (uint32_t f = talkFrom; f <= talkTo; ++f)
          if (auto it = screens.find(f); it != screens.end())
            for (const std::string& name : it->second) talkScreens.push_back({f - talkFrom, seen[f].page, name});
        // When the English reader turned each page, from the talk's start:
        // the page key's first press once the page's words had stood for the
        // talk's lock (a press before shows the words at once, or goes
        // unheard); -1 for none.
        englishTurns.clear();
        {
          std::vector<uint32_t> stood;
          for (uint32_t f = talkFrom; f <= talkTo; ++f) {
            if (seen[f].page < 0) continue;
            if (size_t(seen[f].page) >= stood.size()) stood.resize(seen[f].page + 1, f);
            if (seen[f].wordsMoved) stood[seen[f].page] = f;
          }
          englishTurns.assign(stood.size(), -1);
          for (uint32_t f = talkFrom; f <= talkTo; ++f) {
            const int32_t p = seen[f].page;
            if (p >= 0 && seen[f].decide && englishTurns[p] < 0 &&
                f >= stood[p] + uint32_t(HudWorkTalk::cHudWorkTalk::kPageLockFrames))
              englishTurns[p] = int32_t(f - talkFrom);
          }
        }
        onTheMove = false;
        for (uint32_t f = talkFrom; f <= talkTo; ++f) onTheMove = onTheMove || seen[f].state != seen[talkFrom].state;
        pages = {};
        words.clear();
        stands = 0;
        lastTurn.reset();
        ++talkIndex;
      }
      if (!talk) {
        // The talk is over: the English log goes on from its talk's end.
        inTalk = false;
        if (!talkScreens.empty() && lastTurn)
          for (const TalkScreen& t : talkScreens) jaScreens.push_back({*lastTurn, t.name});
        talkScreens.clear();
        const uint32_t after = talkTo + 1;
        offset = int64_t(j) - int64_t(after);
        std::printf("talk %u: English frames %u to %u, Japanese %u to %u, %d pages\n", talkIndex, talkFrom, talkTo,
                    jaTalkFrom, j - 1, pages.page + 1);
        if (seen[after].state != worldState())
          return fail(j, "after the talk the state differs from the English run's at frame " + std::to_string(after));
        if (after + 1 >= english.frames) {
          japanese.frames = j + 1;
          return;
        }
        next = held[after + 1];
      } else {
        // While the English talk runs, its state is the English run's at the
        // same frame of the talk: still, or (a talk the world plays on
        // through) moved by the same keys.
        const uint32_t e = talkFrom + (j - jaTalkFrom);
        if (e <= talkTo && seen[e].state != worldState())
          return fail(j, "in the talk the state differs from the English run's at frame " + std::to_string(e));
        // The English keys but those that turn pages, held as at the same
        // frame of the English talk (at its last past its end). In a talk the
        // world plays on through, Decide's key moves the player as well: the
        // reader presses it only where the English reader did.
        for (const std::string& key : held[std::min(e + 1, talkTo)])
          if (pageKeys.count(key) == 0 || onTheMove) next.push_back(key);
        if (onTheMove) {
          if (next != holding) {
            japanese.changes.push_back({j + 1, next});
            holding = next;
          }
          return;
        }
        // Decide as a reader presses it: once as a page begins, to show its
        // words at once, and once more to turn it, when the English reader
        // turned it (or, on a page the English talk lacks, once its words
        // have stood).
        const std::string now = pageWords();
        stands = now == words ? stands + 1 : 0;
        words = now;
        // A press is a new one only after a frame without Decide.
        const bool released = std::find(holding.begin(), holding.end(), kDecide) == holding.end();
        bool press = false;
        if (pages.look(windowWords())) skipNext = true;
        if (!released) {
        } else if (skipNext) {
          press = true;
          skipNext = false;
        } else if (hasWords(now) && pages.page >= 0 &&
                   ((size_t(pages.page) < englishTurns.size() && englishTurns[pages.page] >= 0)
                        ? int64_t(j + 1 - jaTalkFrom) == englishTurns[pages.page] ||
                              (int64_t(j + 1 - jaTalkFrom) > englishTurns[pages.page] && stands >= kStandsFrames &&
                               j >= pressedAt + kStandsFrames)
                        : stands >= kStandsFrames && j >= pressedAt + kStandsFrames)) {
          press = true;
          lastTurn = j;
          placeTalkScreens(pages.page, j, true);
        }
        if (!press && stands >= PageWatch::kStableFrames && hasWords(now)) placeTalkScreens(pages.page, j, false);
        if (press) {
          next.push_back(kDecide);
          pressedAt = j;
        }
      }
    }
    if (next != holding) {
      japanese.changes.push_back({j + 1, next});
      holding = next;
    }
  });
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", o.log.c_str(), failure.c_str());
    return 1;
  }
  // The log: the English log's opening comments, then the frames, the
  // inputs and the screens.
  std::ostringstream text;
  for (const std::string& line : english.lines) {
    if (line.empty() || line[0] != '#') break;
    text << line << "\n";
  }
  text << "# In Japanese: its talks read as a Japanese reader reads them, the rest\n"
       << "# as the English log plays it (written by qel_japanese_legs).\n";
  if (o.until > 0)
    text << "# It stops after its last screen, where the English log reaches frame " << english.frames << ".\n";
  text << "frames " << japanese.frames << "\n";
  for (const QelReplayLog::Change& c : japanese.changes) {
    if (c.frame >= japanese.frames) break;
    text << c.frame;
    for (const std::string& k : c.held) text << " " << k;
    text << "\n";
  }
  std::stable_sort(jaScreens.begin(), jaScreens.end(),
                   [](const QelReplayLog::Screen& a, const QelReplayLog::Screen& b) { return a.frame < b.frame; });
  for (const QelReplayLog::Screen& s : jaScreens) text << "screen " << s.frame << " " << s.name << "\n";
  std::ofstream out(o.out);
  out << text.str();
  if (!out.good()) {
    std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
    return 2;
  }
  if (!o.keepSave.empty() && !qelsave::writeFile(o.keepSave, left)) {
    std::fprintf(stderr, "cannot write %s\n", o.keepSave.c_str());
    return 2;
  }
  std::printf("%s: %u frames in English, %u in Japanese, %u talks\n", o.out.c_str(), english.frames, japanese.frames,
              talkIndex);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Its runs' folders lie in a folder of this process's own, so that runs
  // side by side keep apart.
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("qel-japanese-legs-" + std::to_string(long(getpid())))).string();
  std::error_code ec;
  std::filesystem::create_directories(scratch, ec);
  setenv("QEL_TEST_TMP", scratch.c_str(), 1);
  struct Removed {
    ~Removed() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
  } removed{scratch};
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--log") o.log = value();
    else if (a == "--save") o.save = value();
    else if (a == "--ja-save") o.jaSave = value();
    else if (a == "--out") o.out = value();
    else if (a == "--keep-save") o.keepSave = value();
    else if (a == "--keep-english-save") o.keepEnglishSave = value();
    else if (a == "--full-screen") o.fullScreen = true;
    else if (a == "--until") {
      const std::string n = value();
      char* end = nullptr;
      const unsigned long frames = std::strtoul(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || frames == 0 || frames > 0xffffffffUL) {
        std::fprintf(stderr, "--until needs a frame count, not %s\n", n.c_str());
        return 2;
      }
      o.until = uint32_t(frames);
    }
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.log.empty() || o.out.empty()) {
    std::fprintf(stderr, "usage: qel_japanese_legs --log NAME [--save FILE] [--ja-save FILE] [--full-screen] "
                         "--out FILE [--keep-save FILE] [--keep-english-save FILE] [--until FRAME]\n");
    return 2;
  }
  const int rc = derive(o);
  if (::testing::UnitTest::GetInstance()->failed_test_count() > 0 || ::testing::Test::HasFailure()) return 1;
  return rc;
}
