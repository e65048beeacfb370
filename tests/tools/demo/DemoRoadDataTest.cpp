// What a player hears on the road through the demo game, checked on the
// written data: every stage the demo writes plays a tune its sounds hold.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/scenes/cSceneStage.h"
#include "tests/support/QelTestScratch.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

class DemoRoadData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* base = std::getenv("QEL_TEST_TMP");
    const fs::path dir = fs::path(base ? base : "/tmp") / "demo" / "road-data";
    std::string error;
    ASSERT_TRUE(qelWriteSharedData("demo", &qeldemo::writeDemoData, dir.string(), &error)) << error;
    root = (dir / "DataHash").string();
  }

  // The stored bytes of a data file of the kind, empty when it is not there.
  static std::vector<uint8_t> stored(const char* kind, const std::string& name) {
    const qeldatatool::Kind* k = qeldatatool::findKind(kind);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!k || !qeldatatool::readDataFile(qeldatatool::folderContext(root), name, k->mode, k->flags, k->key, bytes,
                                         &error))
      bytes.clear();
    return bytes;
  }

  static std::string root;
};
std::string DemoRoadData::root;

// The sound engine on the written data, as the stage runs it.
class DemoRoadMusic : public DemoRoadData {
 protected:
  void SetUp() override {
    QelDataFolder::setDataRoot(setFolderFromSystemPath(root));
    singletons = std::make_unique<QelTestSingletons>(
        std::vector<std::string>{"QelSResPool", "QelSSoundEng", "QelSStorageEng"});
    task = new QelTask;
    QelResUpdater::setRootTask(task.get());
    QelSSoundEng::getInstance()->createXAudio2();
  }
  void TearDown() override {
    QelResUpdater::setRootTask(nullptr);
    task.reset();
    singletons.reset();
  }
  // The group loaded as a stage loads it; null when it is not written.
  QelTSharedPointer<QelResSoundData> loaded(const std::string& name) {
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    QelTSharedPointer<QelResSoundData> group = eng->loadGroup(name);
    for (int i = 0; i < 5000 && !group->ready() && !group->failed(); ++i) {
      QelTaskNode::updateTree(task.get());
      eng->updateFrame();
      qelWaitQueuedWork();
    }
    return group->ready() && !group->failed() ? group : nullptr;
  }

  std::unique_ptr<QelTestSingletons> singletons;
  QelTask::SPtr task;
};

TEST_F(DemoRoadMusic, EveryStageTheDemoWritesPlaysATuneItsSoundsHold) {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  std::set<uint32_t> onDemand;
  for (const qeldemo::DemoSound& cue : qeldemo::demoSounds())
    if (!qeldemo::demoSoundGroup(cue.key).empty()) onDemand.insert(cue.key);
  QelTSharedPointer<QelResSoundData> common = loaded(qeldemo::kCommonSoundGroup);
  ASSERT_TRUE(common);
  int32_t stages = 0;
  for (uint32_t area = 0; area < static_cast<uint32_t>(cSceneStage::kAreaCount); ++area) {
    const std::string set = cSceneStage::setFileName(area, 0);
    if (stored("stb", set).empty()) continue;
    ++stages;
    // The area's group by the letter of its set: "set_b_t00.stb" loads
    // area B's, the test stages area A's and the final area's its own.
    const char letter = set[4] == 't' ? 'A' : static_cast<char>(std::toupper(static_cast<unsigned char>(set[4])));
    QelTSharedPointer<QelResSoundData> group = loaded(std::string("Sounds/GROUP_TRV2_AREA_") + letter);
    const cScene::BGMPair music = cSceneStage::areaMusic(area);
    // A stage with no tune of its own plays the quiet tune of its view.
    const std::vector<uint32_t> tunes =
        music.first != -1 ? std::vector<uint32_t>{static_cast<uint32_t>(music.first)}
                          : std::vector<uint32_t>{0xab19d750u, 0x93785d2eu};
    for (uint32_t tune : tunes)
      EXPECT_TRUE(onDemand.count(tune) != 0 || eng->isCueRegistered(tune))
          << "area " << area << " (" << set << ") plays " << std::hex << tune << ", which no sound holds";
    group = nullptr;
    for (int i = 0; i < 3; ++i) {
      QelTaskNode::updateTree(task.get());
      eng->updateFrame();
    }
  }
  EXPECT_GT(stages, 20);
}

}  // namespace
