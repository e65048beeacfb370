// The demo data folder as the engine reads it: hashed names lying flat, the
// bank, the common sound group whose title music loops and whose menu
// sounds sound and end, and the sound table whose cues load on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/bosses/cBsWork.h"
#include "game/enemies_side/cEmWorkS04.h"
#include "game/enemies_side/cEmWorkS12.h"
#include "game/enemies_side/cEmWorkS15.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/enemies_top/cEmWorkT11.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventWarpState.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/mid_bosses/cMBsWorkA02.h"
#include "game/player_shots/cPshWorkT01Splasher.h"
#include "port/audio/QelAudioMixer.h"
#include "tests/support/QelTestScratch.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoEvents.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

class DemoData : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QEL_TEST_TMP");
    dir = fs::path(base ? base : "/tmp") / "demo" / "data";
    fs::remove_all(dir);
    // The demo data every process of this program shares, written once;
    // the folder's own test writes a copy of its own to see what the
    // writers stored.
    std::string error;
    ASSERT_TRUE(qelWriteSharedData("demo", &qeldemo::writeDemoData, dir.string(), &error)) << error;
    QelDataFolder::setDataRoot(setFolderFromSystemPath((dir / "DataHash").string()));
    singletons = std::make_unique<QelTestSingletons>(
        std::vector<std::string>{"QelSResPool", "QelSSoundEng", "QelSStorageEng"});
    root = new QelTask;
    QelResUpdater::setRootTask(root.get());
  }
  void TearDown() override {
    QelResUpdater::setRootTask(nullptr);
    root.reset();
    singletons.reset();
  }

  // One frame's sound steps as the application runs them.
  void frame(QelSSoundEng* eng) {
    QelTaskNode::updateTree(root.get());
    eng->updateFrame();
  }
  template <class F>
  bool runUntil(QelSSoundEng* eng, F done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      frame(eng);
      qelWaitQueuedWork();
    }
    return done();
  }
  static float peak(const std::vector<float>& v, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to && i < v.size(); ++i) p = std::max(p, std::abs(v[i]));
    return p;
  }

  fs::path dir;
  std::unique_ptr<QelTestSingletons> singletons;
  QelTask::SPtr root;
};

TEST(DemoDataFolder, FilesAreHashedAndLieFlat) {
  const fs::path own = fs::path(qelTestScratchFolder("demo-written"));
  std::string error;
  ASSERT_TRUE(qeldemo::writeDemoData(own.string(), &error)) << error;
  auto hashed = [](const std::string& n) {
    return n.size() == 32 && n.find_first_not_of("0123456789abcdef") == std::string::npos;
  };
  const fs::path data = fs::weakly_canonical(own / "DataHash");
  std::set<fs::path> onDisk;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    onDisk.insert(fs::weakly_canonical(e.path()));
    EXPECT_TRUE(hashed(e.path().filename().string())) << e.path();
    EXPECT_EQ(e.path().parent_path(), own / "DataHash") << "data files lie flat";
  }
  // What the writers stored under this folder is what lies there: two
  // logical names never share a hashed file, and nothing else is left.
  // The guest's add-on packages and sound groups lie in the add-on folder.
  std::set<fs::path> written;
  for (const std::string& path : qeldatatool::writtenDataPaths()) {
    const fs::path p = fs::weakly_canonical(path);
    if (p.parent_path() == data) written.insert(p);
  }
  EXPECT_GT(written.size(), 400u) << "every writer ran";
  EXPECT_EQ(onDisk, written);
}

TEST_F(DemoData, TheTitleMusicLoopsAndTheMenuSoundsEnd) {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  eng->createXAudio2();
  QelTSharedPointer<QelResSoundData> common = eng->loadGroup(qeldemo::kCommonSoundGroup);
  ASSERT_TRUE(runUntil(eng, [&] { return common->ready(); }));
  ASSERT_FALSE(common->failed());
  for (uint32_t key : {qeldemo::kTitleMusicCue, qeldemo::kDecideSoundCue, qeldemo::kCursorSoundCue})
    EXPECT_TRUE(eng->isCueRegistered(key)) << std::hex << key;

  // The music keeps sounding past its 8 s length.
  QelSSoundEng::QelPlayerSPtr music = eng->play(0x8000, qeldemo::kTitleMusicCue, 1.0f, 1.0f, nullptr);
  ASSERT_TRUE(runUntil(eng, [&] { return music->impl()->voice() != nullptr; }));
  const uint32_t rate = eng->mixer()->sampleRate();
  std::vector<float> out(size_t(rate) * 10 * 2);
  eng->mixer()->render(out.data(), rate * 10);
  EXPECT_GT(peak(out, 0, rate * 2), 0.02f);
  EXPECT_GT(peak(out, rate * 17, rate * 20), 0.02f) << "still playing in the second pass of the loop";
  music->stopWithFade(0);
  music = nullptr;
  for (int i = 0; i < 3; ++i) frame(eng);

  for (uint32_t key : {qeldemo::kDecideSoundCue, qeldemo::kCursorSoundCue}) {
    QelSSoundEng::QelPlayerSPtr sound = eng->play(0x8002, key, 1.0f, 1.0f, nullptr);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(runUntil(eng, [&] { return sound->impl()->voice() != nullptr; }));
    std::vector<float> shortOut(size_t(rate) / 10 * 2);
    eng->mixer()->render(shortOut.data(), rate / 10);
    EXPECT_GT(peak(shortOut, 0, shortOut.size()), 0.02f) << std::hex << key;
    std::vector<float> rest(size_t(rate) * 2);
    eng->mixer()->render(rest.data(), rate);
    EXPECT_TRUE(runUntil(eng, [&] { return !sound->isPlaying(); })) << std::hex << key;
  }
}

TEST_F(DemoData, EveryCueOfTheSoundTableLoadsOnDemandSoundsAndLoopsOnlyWhereMarked) {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  eng->createXAudio2();
  const uint32_t rate = eng->mixer()->sampleRate();
  for (const qeldemo::DemoSound& cue : qeldemo::demoSounds()) {
    SCOPED_TRACE(::testing::Message() << std::hex << cue.key);
    ASSERT_FALSE(eng->isCueRegistered(cue.key));
    QelSSoundEng::QelPlayerSPtr sound = eng->play(0x8001, cue.key, 1.0f, 1.0f, nullptr);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(runUntil(eng, [&] { return sound->impl()->voice() != nullptr; })) << "loaded from its own file";
    std::vector<float> start(size_t(rate) / 20 * 2);
    eng->mixer()->render(start.data(), rate / 20);
    const bool silent = std::all_of(cue.pcm.begin(), cue.pcm.end(), [](int16_t v) { return v == 0; });
    if (!silent) EXPECT_GT(peak(start, 0, start.size()), 0.02f);
    std::vector<float> rest(size_t(rate) * 3 * 2);
    eng->mixer()->render(rest.data(), rate * 3);
    for (int i = 0; i < 3; ++i) frame(eng);
    if (cue.loop) {
      EXPECT_TRUE(sound->isPlaying()) << "a loop goes on until it is stopped";
      EXPECT_GT(peak(rest, rest.size() - rate / 5, rest.size()), 0.02f);
      sound->stopWithFade(0);
    }
    EXPECT_TRUE(runUntil(eng, [&] { return !sound->isPlaying(); }));
    sound = nullptr;
    for (int i = 0; i < 3; ++i) frame(eng);
  }
}

TEST(DemoSounds, TheTableHoldsEachSoundOnceApartFromTheLoadedGroupsAndLoopsTheHeldOnes) {
  std::set<uint32_t> keys;
  std::map<uint32_t, bool> loops;
  for (const qeldemo::DemoSound& cue : qeldemo::demoSounds()) {
    EXPECT_TRUE(keys.insert(cue.key).second) << std::hex << cue.key << " twice";
    loops[cue.key] = cue.loop;
    // Short and mono at the demo's rate: a few seconds at most, tunes included.
    EXPECT_LE(cue.pcm.size(), size_t(qeldemo::kSampleRate) * 2) << std::hex << cue.key;
  }
  for (uint32_t grouped : {qeldemo::kTitleMusicCue, qeldemo::kOpeningMusicCue, qeldemo::kDecideSoundCue,
                           qeldemo::kCursorSoundCue, qeldemo::kAreaMusicCue, qeldemo::kTakeOffMusicCue,
                           qeldemo::kOmegaArrivalMusic})
    EXPECT_EQ(keys.count(grouped), 0u) << std::hex << grouped << " is already in a loaded group";
  // Sounds the game holds and stops loop; those it fires and forgets end.
  using Gnrt = GmkWorkGnrt::cGmkWorkGnrtBase;
  const std::pair<uint32_t, bool> kHeld[] = {
      {cPshWorkT01Splasher::kLoopSound, true}, {cPshWorkT01Splasher::kStopSound, false},
      {cEmWorkT02::kMoveSound, true},          {cEmWorkT02::kShotSound, false},
      {Gnrt::kDoorSound, true},                {Gnrt::kGateSound, false},
      {cEffBs01Yarn::kCrackleSound, true},     {cBsWork::kDefeatSound, false},
      {cHudBossCockpit::kFillSound, true},     {cEventWarpState::kWarpSound, false},
      {cEventBossState::kDoorSound, false},    {Gnrt::kRushBgm, true},
      {cEmWorkT11::kLoopSound, true},          {cEmWorkS04::kShotSound, false},
      {cEmWorkS15::kGroupLoopSound, true},     {cEmWorkS12::kSplitSound, false},
      {cBsWork02::kRailChargeSound, true},     {cBsWork02::kFootstepSound, false},
      {cMBsWorkA02::kLoopSound, true},         {cMBsWorkA02::kMissileSound, false},
      {cBsWork05::kRumbleSound, true},         {cBsWork05::kRoarSound, false},
  };
  for (const auto& [key, loop] : kHeld) {
    ASSERT_EQ(loops.count(key), 1u) << std::hex << key;
    EXPECT_EQ(loops[key], loop) << std::hex << key;
  }
}

}  // namespace

// The dungeon's map page has its rooms: the start's screen in the lower
// left corner, open upward through the gap into the gunners' room, walled
// on the map's edge; screens of rock stay empty.
TEST(DemoDungeonMap, TheMapPageHasARoomForEveryScreenTheDungeonWalks) {
  const qelmapb::Map m = qeldemo::topStageMiniMap();
  ASSERT_EQ(m.cellWords.size(), size_t{m.width} * m.height);
  const uint32_t start = m.cellWords[size_t{m.height - 1} * m.width];
  EXPECT_EQ(start >> 24, 1u) << "the start's screen is a room of the first floor";
  EXPECT_EQ(start & 0xFu, 0u) << "walled on the map's left edge";
  EXPECT_EQ((start >> 8) & 0xFu, 1u) << "open upward into the gunners' room";
  size_t rooms = 0;
  for (uint32_t w : m.cellWords) rooms += (w >> 24) != 0;
  EXPECT_GT(rooms, 8u) << "the first rooms, the gunners' rooms, the passage and the boss's room";
  EXPECT_LT(rooms, m.cellWords.size()) << "rock is no room";
}
