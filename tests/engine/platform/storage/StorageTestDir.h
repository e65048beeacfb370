#pragma once
// A fresh scratch folder per test (and per process, so repeated runs side by
// side do not meet), under the harness's temporary folder; removed again at
// the end of the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class StorageTestDir {
 public:
  explicit StorageTestDir(const char* tag) {
    const char* base = std::getenv("QEL_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    mPath = (std::filesystem::path(base ? base : "/tmp") / "storage" / tag /
             (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid())))
                .string();
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~StorageTestDir() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  StorageTestDir(const StorageTestDir&) = delete;
  StorageTestDir& operator=(const StorageTestDir&) = delete;
  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
};
