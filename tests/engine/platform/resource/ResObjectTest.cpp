/*
 * Runs a resource loader as a task, frame by frame, over files written to a scratch folder, and
 * checks the resource, its payload and the loader's status afterwards. Each test writes its file
 * with put(), builds a resource around a payload and hands a loader for it to load(), which steps
 * the task tree until the resource reports ready. Ready does not mean success: an unreadable file
 * ends in ready too, so the status has to be read as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/resource/QelResObject.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "tests/support/QelTestSingletons.h"

namespace {

struct Payload : QelObject {
  int32_t mHp = 1;
  // The name given here must match the key under "Propertys" in the JSON text, since that is how
  // the 12 in the file reaches this field.
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &mHp));
  }
};

class ResObject : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QEL_TEST_TMP");
    mDir = (std::filesystem::path(base ? base : "/tmp") / "resobject").string();
    std::filesystem::create_directories(mDir);
    mSingletons = std::make_unique<QelTestSingletons>(std::vector<std::string>{"QelSResPool", "QelSStorageEng"});
    mRoot = new QelTask;
  }
  void TearDown() override {
    // The task tree goes first, so tasks still attached to it are released while the singletons
    // exist.
    mRoot.reset();
    mSingletons.reset();
  }
  std::string put(const char* name, const std::string& bytes) {
    std::string path = (std::filesystem::path(mDir) / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  // Attaches the loader and runs frames until the resource is ready.
  int load(QelResUpdaterObject* loader) {
    mRoot->addChild(loader);
    int frames = 0;
    // The cap of 10000 frames turns a loader that never finishes into a failed isReady() check in
    // the caller instead of a hang.
    while (!loader->resource()->isReady() && frames < 10000) {
      QelTaskNode::updateTree(mRoot.get());
      ++frames;
      qelWaitQueuedWork();
    }
    return frames;
  }
  std::string mDir;
  std::unique_ptr<QelTestSingletons> mSingletons;
  QelTask::SPtr mRoot;
};

TEST_F(ResObject, JsonFormFillsThePayload) {
  const std::string path = put("hp.json", "{\"Objects\":[{\"Propertys\":{\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":\"12\"}]}}}]}");
  Payload* payload = new Payload();
  QelResObject::SPtr res(new QelResObject("hp.json", payload));
  EXPECT_FALSE(res->isReady());
  // Holding the loader here keeps its status readable after it has left the task tree.
  QelResUpdaterObject::SPtr loader(new QelResUpdaterObject(path, res.get(), kQelPathAbsolute, true));
  load(loader.get());
  ASSERT_TRUE(res->isReady());
  EXPECT_EQ(loader->status(), QelResUpdater::kStatusLoaded);
  EXPECT_EQ(payload->mHp, 12);
  EXPECT_TRUE(mRoot->getChildren().empty()) << "the loader ends";
}

TEST_F(ResObject, UnreadableFileStillMarksReady) {
  const std::string empty = put("empty.json", "");
  // Three combinations run: the empty and the missing file as JSON, and the missing file as
  // binary.
  for (bool json : {true, false}) {
    for (const std::string& path : {empty, mDir + "/missing.json"}) {
      if (!json && path == empty) continue;  // an empty file reads fine in the binary form
      Payload* payload = new Payload();
      QelResObject::SPtr res(new QelResObject("x", payload));
      QelResUpdaterObject::SPtr loader(new QelResUpdaterObject(path, res.get(), kQelPathAbsolute, json));
      load(loader.get());
      EXPECT_TRUE(res->isReady()) << path << " json " << json;
      EXPECT_EQ(loader->status(), QelResUpdater::kStatusUnreadable) << path << " json " << json;
      EXPECT_EQ(payload->mHp, 1);
    }
  }
}

TEST_F(ResObject, BinaryFormIsReadAndDropped) {
  // The same text as in the JSON test, so the last loader argument alone makes the difference:
  // with true the payload becomes 12, with false it stays at 1 although the status is still
  // loaded.
  const std::string path = put("hp.bin", "{\"Objects\":[{\"Propertys\":{\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":\"12\"}]}}}]}");
  Payload* payload = new Payload();
  QelResObject::SPtr res(new QelResObject("hp.bin", payload));
  QelResUpdaterObject::SPtr loader(new QelResUpdaterObject(path, res.get(), kQelPathAbsolute, false));
  load(loader.get());
  ASSERT_TRUE(res->isReady());
  EXPECT_EQ(loader->status(), QelResUpdater::kStatusLoaded);
  EXPECT_EQ(payload->mHp, 1) << "the binary form is not decoded";
}

}  // namespace
