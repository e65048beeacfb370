#pragma once
// Fixture: the graphics engine on the software device with a write buffer
// open, the scene-graph engine and scene context, the resource pool, a
// storage engine over a scratch data folder and a root task for loaders. Packages are described with the
// writers in tools/ and stored scrambled and compressed, as the game ships.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/task/QelTask.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include <gtest/gtest.h>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "tools/datafile/QelDataTool.h"

class ObjSeqTest : public ::testing::Test {
 protected:
  using G = QelSGraEng;

  void SetUp() override {
    QelSResPool::create();
    mGfx = QelSGraEng::create();
    QelSSceneGraphEng::create();
    QelSSceneContext::create();
    mGfx->queue().beginBuffer();
    const char* base = std::getenv("QEL_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    mDir = (std::filesystem::path(base ? base : "/tmp") / "objseq" /
            (std::string(info->name()) + "." + std::to_string(::getpid())))
               .string();
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    QelDataFolder::setDataRoot(mDir);
    QelSStorageEng::create();
    mRoot = new QelTask;
    QelResUpdater::setRootTask(mRoot.get());
  }
  void TearDown() override {
    QelResUpdater::setRootTask(nullptr);
    mRoot.reset();
    QelSStorageEng::destroy();
    QelSSceneContext::destroy();
    QelSSceneGraphEng::destroy();
    QelSGraEng::destroy();
    QelSResPool::destroy();
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }

  // Stores `raw` the way files of its extension are read.
  void putFile(const std::string& name, const qeldatatool::Bytes& raw) {
    const auto* kind = qeldatatool::findKind(name.substr(name.rfind('.') + 1));
    ASSERT_NE(kind, nullptr) << name;
    std::string error;
    ASSERT_TRUE(qeldatatool::writeDataFile(qeldatatool::folderContext(mDir), name, kind->mode, raw, kind->flags,
                                           kind->key, &error))
        << error;
  }

  // Runs loader frames until `done`, each frame waiting for the reads
  // queued before it.
  template <class F>
  void runLoaders(F done) {
    for (int frames = 0; !done() && frames < 100; ++frames) {
      QelTaskNode::updateTree(mRoot.get());
      qelWaitQueuedWork();
    }
  }

  // Executes what was recorded and opens a fresh buffer.
  void runFrame() {
    mGfx->submitCmdBuffer();
    mGfx->consumeCmdBuffer();
    mGfx->queue().beginBuffer();
  }

  QelSGraEng* mGfx = nullptr;
  std::string mDir;
  QelTask::SPtr mRoot;
};
