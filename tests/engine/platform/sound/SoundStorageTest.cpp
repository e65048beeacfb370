// The bank and group files read from a data folder through the storage engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tests/engine/platform/sound/SoundFixture.h"
#include "tools/datafile/QelDataTool.h"

namespace {

TEST(SoundStorage, BankAndOnDemandGroupComeFromTheDataFolder) {
  const char* base = std::getenv("QEL_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "sound" / "storage";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  QelDataFolder::setDataRoot(dir.string());
  QelDataPathContext ctx = qeldatatool::folderContext(dir.string());
  ctx.patchSwitch = QelDataFolder::context().patchSwitch;

  QelBytes bank = qelScrambleSoundBank(qelWriteSoundBank({{0x5000, 2}}));
  ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(ctx, "Sounds/TRV2.bisar", 3), bank, nullptr));
  QelSoundGroupWriter w;
  struct Access : SoundFixture { using SoundFixture::constantCue; void TestBody() override {} };
  QelPcmCueSpec cue = Access::constantCue(0x0000ABCD, 0, 0, 800, 1000, true);
  w.addPcm(cue);
  ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(ctx, "Sounds/0000abcd.bigrp", 3), w.finish(), nullptr));

  QelSStorageEng::create();
  QelSSoundEng::QelOptions o;
  o.pullMode = true;
  o.startSequencer = false;
  QelSSoundEng* eng = QelSSoundEng::create(o);
  eng->createXAudio2();
  ASSERT_EQ(eng->bankGroups().count(0x5000), 1u);
  EXPECT_EQ(eng->bankGroups().at(0x5000).record.limit, 2);

  QelSSoundEng::QelPlayerSPtr p = eng->play(0x8001, 0xABCD, 1.0f, 1.0f, nullptr);
  for (int i = 0; i < 2000 && p->impl()->voice() == nullptr; ++i) {
    {
      std::lock_guard<std::recursive_mutex> lock(eng->playerLock());
      eng->updatePlayers();
      eng->pruneGroups();
    }
    {
      std::lock_guard<std::recursive_mutex> lock(eng->cueLock());
      eng->releaseQueuedGroups();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(p->impl()->voice(), nullptr);
  std::vector<float> out(2);
  eng->mixer()->render(out.data(), 1);
  EXPECT_NEAR(out[0], 1000 * 0.8421f / 32768, 1e-6f);
  p = nullptr;
  QelSSoundEng::destroy();
  QelSStorageEng::destroy();
}

}  // namespace
