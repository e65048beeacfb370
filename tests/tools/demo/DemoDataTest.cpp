// The demo data folder as the engine reads it: hashed names, the sprite
// through the storage engine, the bank and both sound groups through the
// sound engine, and cues that actually sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tools/demo/QelDemoContent.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "port/audio/QelAudioMixer.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

class DemoData : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QEL_TEST_TMP");
    dir = fs::path(base ? base : "/tmp") / "demo" / "data";
    fs::remove_all(dir);
    std::string error;
    ASSERT_TRUE(qeldemo::writeDemoData(dir.string(), &error)) << error;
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

  QelSSoundEng* startSound() {
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    eng->createXAudio2();
    return eng;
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

TEST_F(DemoData, FilesAreHashedAndTheSpriteInflatesThroughTheStorageEngine) {
  auto hashed = [](const std::string& n) {
    return n.size() == 32 && n.find_first_not_of("0123456789abcdef") == std::string::npos;
  };
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir / "DataHash")) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_TRUE(hashed(e.path().filename().string())) << e.path();
    EXPECT_EQ(e.path().parent_path(), dir / "DataHash") << "data files lie flat";
  }
  // Bank, two groups, sprite, stage map; the front end's nine packages, its
  // sound group and the font.
  EXPECT_EQ(files, 16);

  // The sprite is a package: its one texture holds the texels.
  QelSStorageEng::QelReader::SPtr r = QelSStorageEng::getInstance()->requestRead(
      qeldemo::kSpritePathMode, qeldemo::kSpriteFile, kQelReadScrambled | kQelReadCompressed, kQelKeySpritePackage);
  if (!r->isFinished()) qelWaitQueuedWork();
  ASSERT_TRUE(r->isFinished());
  ASSERT_FALSE(r->isFailed()) << int(r->error());
  qelosb::Layout layout;
  std::string reason;
  ASSERT_TRUE(qelosb::parsePackage(r->data()->data(), uint64_t(r->data()->size()), layout, reason)) << reason;
  const std::vector<uint32_t> texels = qeldemo::spriteTexels();
  ASSERT_EQ(layout.textures.size(), 1u);
  const qelosb::Texture& t = layout.textures[0];
  EXPECT_EQ(t.width, qeldemo::kSpriteSize);
  ASSERT_EQ(size_t(t.size), texels.size() * 4);
  std::vector<uint32_t> read(texels.size());
  std::memcpy(read.data(), r->data()->data() + t.offset, read.size() * 4);
  EXPECT_EQ(read, texels);
  // Transparent outside the disc, the solid colour at the centre.
  EXPECT_EQ(texels[0] >> 24, 0u);
  EXPECT_EQ(texels[16 * qeldemo::kSpriteSize + 16], qeldemo::kSpriteCentre);
}

TEST_F(DemoData, BankAndGroupsRegisterTheirCuesAndTheCuesSound) {
  QelSSoundEng* eng = startSound();
  ASSERT_EQ(eng->bankGroups().count(qeldemo::kEffectsBankGroup), 1u) << "the bank unscrambled";
  EXPECT_EQ(eng->bankGroups().at(qeldemo::kEffectsBankGroup).record.limit, qeldemo::kEffectsLimit);

  QelTSharedPointer<QelResSoundData> effects = eng->loadGroup(qeldemo::kEffectsGroup);
  ASSERT_TRUE(runUntil(eng, [&] { return effects->ready(); }));
  ASSERT_FALSE(effects->failed());
  for (uint32_t key : {qeldemo::kToneCues[0], qeldemo::kToneCues[1], qeldemo::kToneCues[2], qeldemo::kNoiseCue,
                       qeldemo::kInstrumentBankCue, qeldemo::kSongCue})
    EXPECT_TRUE(eng->isCueRegistered(key)) << std::hex << key;
  EXPECT_FALSE(eng->isCueRegistered(qeldemo::kMusicCue)) << "the music comes on demand";

  // The music group is fetched under the cue's key; the loop keeps sounding
  // past its 4 s length.
  QelSSoundEng::QelPlayerSPtr music = eng->play(0x8000, qeldemo::kMusicCue, 1.0f, 1.0f, nullptr);
  ASSERT_TRUE(runUntil(eng, [&] { return music->impl()->voice() != nullptr; }));
  const uint32_t rate = eng->mixer()->sampleRate();
  std::vector<float> out(size_t(rate) * 5 * 2);
  eng->mixer()->render(out.data(), rate * 5);
  EXPECT_GT(peak(out, 0, rate * 2), 0.05f);
  EXPECT_GT(peak(out, rate * 9, rate * 10), 0.05f) << "still playing in the second pass of the loop";
  frame(eng);
  EXPECT_TRUE(music->isPlaying());
  music->stopWithFade(0);
  EXPECT_FALSE(music->isPlaying());
  music = nullptr;
  for (int i = 0; i < 3; ++i) frame(eng);
  eng->mixer()->render(out.data(), rate / 10);
  ASSERT_EQ(peak(out, 0, rate / 5), 0.0f) << "the music went on after its stop";

  // A tone sounds, then ends on its own.
  QelSSoundEng::QelPlayerSPtr tone = eng->play(0x8001, qeldemo::kToneCues[1], 1.0f, 1.0f, nullptr);
  ASSERT_NE(tone->impl()->voice(), nullptr);
  std::vector<float> shortOut(size_t(rate) * 2);
  eng->mixer()->render(shortOut.data(), rate / 10);
  EXPECT_GT(peak(shortOut, 0, rate / 5), 0.05f);
  eng->mixer()->render(shortOut.data(), rate);
  EXPECT_TRUE(runUntil(eng, [&] { return !tone->isPlaying(); }));
  tone = nullptr;

  // The song plays its notes through the instrument bank and starts over at
  // its loop marker (it ends at 1.75 s).
  QelSSoundEng::QelPlayerSPtr song = eng->play(0x8002, qeldemo::kSongCue, 1.0f, 1.0f, nullptr);
  ASSERT_TRUE(song);
  std::vector<float> step(size_t(rate) / 20 * 2);
  float early = 0, late = 0;
  for (int i = 0; i < 50; ++i) {  // 2.5 s in 50 ms steps
    QelSoundMIDIPlayer::getInstance()->sequencerStep(0.05);
    frame(eng);
    eng->mixer()->render(step.data(), rate / 20);
    const float p = peak(step, 0, step.size());
    // The first pass's last note is over by 1.5 s: 1.8 s to 2.3 s is the second pass.
    if (i < 10) early = std::max(early, p);
    if (i >= 36 && i < 46) late = std::max(late, p);
  }
  EXPECT_GT(early, 0.02f);
  EXPECT_GT(late, 0.02f) << "nothing sounded after the loop marker";
  song = nullptr;
  effects = nullptr;
}

}  // namespace
