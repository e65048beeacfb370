/*
 * Drives QelObjectFileReader against small JSON files in a temporary folder and checks the status
 * it ends with and what reaches the target object. run() alternates step() with a wait for queued
 * work, so a read done in the background is seen by the following step. The last test hands text
 * straight to the static applyText(), with no file involved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/resource/QelObjectFileReader.h"
#include "engine/platform/storage/QelDataFolder.h"

namespace {

struct Target : QelObject {
  int32_t mHp = 0;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &mHp));
  }
};

std::string tempPath(const char* name) {
  const char* dir = std::getenv("QEL_TEST_TMP");
  std::filesystem::path p = dir ? dir : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(p);
  return (p / name).string();
}

void writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Steps the reader once per "frame" until it finishes; returns the frames taken.
int run(QelObjectFileReader& reader) {
  // Starts at 1 because the loop condition has already made the first step(): a reader that
  // finishes at once reports 1, as the unreadable files below do. The bound of 10000 ends the loop
  // for a reader that does not finish.
  int frames = 1;
  while (!reader.step()) {
    qelWaitQueuedWork();
    if (++frames > 10000) break;
  }
  return frames;
}

TEST(ObjectFileReader, ReadsDecodesAndApplies) {
  const std::string path = tempPath("h3_object_file.json");
  // A partial document: the syntax error at the end does not stop the apply.
  writeFile(path, "{\"Objects\":[{\"Propertys\":{\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":\"42\"}]}}}]} trailing");
  Target t;
  QelObjectFileReader reader(&t, path, kQelPathAbsolute);
  run(reader);
  EXPECT_EQ(reader.status(), QelObjectFileReader::kLoaded);
  EXPECT_EQ(t.mHp, 42);
  std::remove(path.c_str());
}

TEST(ObjectFileReader, MissingOrEmptyFileIsUnreadable) {
  const std::string empty = tempPath("h3_empty.json");
  writeFile(empty, "");
  for (const std::string& path : {tempPath("h3_no_such_file.json"), empty}) {
    Target t;
    // A start value other than 0 shows that a failed read leaves the target as it was instead of
    // resetting it.
    t.mHp = 3;
    QelObjectFileReader reader(&t, path, kQelPathAbsolute);
    EXPECT_EQ(run(reader), 1) << path;
    EXPECT_EQ(reader.status(), QelObjectFileReader::kUnreadable) << path;
    EXPECT_EQ(t.mHp, 3) << path;
  }
  std::remove(empty.c_str());
}

TEST(ObjectFileReader, ApplyTextFromMemory) {
  Target t;
  EXPECT_FALSE(QelObjectFileReader::applyText(
      &t, "{\"Objects\":[{\"Propertys\":{\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":\"9\"}]}}}]", "name"));
  EXPECT_EQ(t.mHp, 9) << "the unclosed root object still holds the completed Objects array";
}

}  // namespace
