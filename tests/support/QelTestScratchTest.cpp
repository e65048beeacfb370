#include "tests/support/QelTestScratch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int sWrites = 0;

bool writeOneFile(const std::string& folder, std::string* error) {
  ++sWrites;
  std::ofstream out(folder + "/data.txt");
  out << "written by " << ::getpid();
  if (!out && error) *error = "cannot write";
  return static_cast<bool>(out);
}

bool refuse(const std::string&, std::string* error) {
  if (error) *error = "refused";
  return false;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A writer that fails writes nothing shared: a later writer of the name
// still runs and its folder is the one shared.
TEST(TestScratch, ASharedFolderIsWrittenOnceForEveryProcessOfTheProgram) {
  const std::string name = "scratch-test-" + std::to_string(::getpid());
  std::string error;
  EXPECT_FALSE(qelWriteSharedData(name + "-refused", &refuse, qelTestScratchFolder("refused"), &error));
  EXPECT_EQ(error, "refused");

  // Another process of this program writes it first ...
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string e;
    ::_exit(qelWriteSharedData(name, &writeOneFile, qelTestScratchFolder("child"), &e) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // ... so this one copies its folder and never runs its own writer.
  const std::string first = qelTestScratchFolder("first"), second = qelTestScratchFolder("second");
  sWrites = 0;
  ASSERT_TRUE(qelWriteSharedData(name, &writeOneFile, first, &error)) << error;
  ASSERT_TRUE(qelWriteSharedData(name, &writeOneFile, second, &error)) << error;
  EXPECT_EQ(sWrites, 0);
  EXPECT_EQ(readAll(first + "/data.txt"), "written by " + std::to_string(child));
  EXPECT_EQ(readAll(second + "/data.txt"), readAll(first + "/data.txt"));

  // A copy is the test's own: changing it leaves the shared folder alone.
  std::ofstream(first + "/data.txt") << "changed";
  const std::string third = qelTestScratchFolder("third");
  ASSERT_TRUE(qelWriteSharedData(name, &writeOneFile, third, &error)) << error;
  EXPECT_EQ(readAll(third + "/data.txt"), "written by " + std::to_string(child));

  // The shared folders of this test go with it.
  const std::filesystem::path base = std::filesystem::path(qelTestScratchRoot()).parent_path();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(base, ec))
    if (e.path().filename().string().rfind("shared-" + name, 0) == 0) std::filesystem::remove_all(e.path(), ec);
}

// Under ctest the run's folder is copied as it stands: no writer runs, and a
// name the run did not write falls back to the program's own shared folder.
TEST(TestScratch, TheRunsSharedFolderIsCopiedWithoutWriting) {
  const std::string name = "scratch-run-" + std::to_string(::getpid());
  const std::string run = qelTestScratchFolder("run");
  std::filesystem::create_directories(run + "/" + name);
  std::ofstream(run + "/" + name + "/data.txt") << "written by the run";
  const char* before = std::getenv("QEL_SHARED_DATA");
  const std::string saved = before ? before : "";
  ::setenv("QEL_SHARED_DATA", run.c_str(), 1);
  std::string error;
  sWrites = 0;
  const std::string copy = qelTestScratchFolder("run-copy");
  EXPECT_TRUE(qelWriteSharedData(name, &writeOneFile, copy, &error)) << error;
  EXPECT_EQ(sWrites, 0);
  EXPECT_EQ(readAll(copy + "/data.txt"), "written by the run");
  EXPECT_FALSE(qelWriteSharedData(name + "-absent", &refuse, qelTestScratchFolder("absent"), &error));
  EXPECT_EQ(error, "refused");
  if (before) ::setenv("QEL_SHARED_DATA", saved.c_str(), 1);
  else ::unsetenv("QEL_SHARED_DATA");
}

}  // namespace
