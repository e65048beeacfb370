/*
 * Checks how a data name and a mode become a path on disk, and how files are opened, sized and
 * replaced through such paths. The resolver tests mostly fill a path context by hand and need no
 * files, while the data root and QelFile tests work in a scratch folder. Data root and start names
 * are static state of QelDataFolder, so a test sets the root before it resolves a name without a
 * context.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelFile.h"
#include "tests/engine/platform/storage/StorageTestDir.h"

namespace {
// Resolving only builds strings from these folders, so none of them has to exist.
QelDataPathContext context(bool patch) {
  QelDataPathContext ctx;
  ctx.programFolder = "/prog";
  ctx.dataRoot = "/prog/DataHash";
  ctx.platformName = "Win";
  ctx.patchSwitch = patch;
  ctx.writableFolder = "/home/p/.local/share/M/prog";
  return ctx;
}
}  // namespace

// Modes 2 and 3 put a hash in place of the name, 1 joins the name to the program folder, 0 returns
// it as it is and 4 joins it to the writable folder; modes 5 and -1 give an empty path. An Addon:
// name goes to a numbered folder beside the data root, reached through a ".." that stays in the
// path. A Patch: name hashes differently with the switch on and off.
TEST(QelDataFolder, ResolvesEachPathMode) {
  const struct {
    const char* name;
    int mode;
    bool patch;
    const char* path;
  } cases[] = {
      {"set_Space.stb", 3, true, "/prog/DataHash/5593ef2450a3a3d9a21706918eb51c37"},
      {"Planet_Select.osb", 2, true, "/prog/DataHash/ae542f72b3422acb190dcf15717462d9"},
      {"", 3, true, "/prog/DataHash/d41d8cd98f00b204e9800998ecf8427e"},
      {"Addon:1:Pl_Skarle_02.osb", 2, true,
       "/prog/DataHash/../DataAddonHash/1/d285d0759cd5d5669aa420d5252c1675"},
      {"Patch:x.stb", 3, true, "/prog/DataHash/08b63155e9e2651927f6776e944fb2dd"},
      {"Patch:x.stb", 3, false, "/prog/DataHash/28ee5294416060302794ad7668550859"},
      {"SystemData.bin", 1, true, "/prog/SystemData.bin"},
      {"/D/dir/f.bin", 0, true, "/D/dir/f.bin"},
      {"SystemData.bin", 4, true, "/home/p/.local/share/M/prog/SystemData.bin"},
      {"a.stb", 5, true, ""},
      {"a.stb", -1, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qelResolveDataPath(context(c.patch), c.name, c.mode), c.path) << c.name << " mode " << c.mode;
  // Without a writable folder nothing resolves there (no file lands in the
  // current folder instead).
  QelDataPathContext none = context(false);
  none.writableFolder.clear();
  EXPECT_EQ(qelResolveDataPath(none, "SystemData.bin", 4), "");
}

// The middle field becomes a folder name, so path steps, a slash, an empty field or a letter after
// the digit give an empty path, as does a name with no third field.
TEST(QelDataFolder, RefusesAddonNamesThatWouldLeaveTheDataFolders) {
  for (const char* name : {"Addon:../../etc:f.osb", "Addon::f.osb", "Addon:1", "Addon:1a:f.osb", "Addon:/1:f.osb"})
    EXPECT_EQ(qelResolveDataPath(context(true), name, 2), "") << name;
  // Fields after the name are ignored, as the name is the third field.
  EXPECT_EQ(qelResolveDataPath(context(true), "Addon:12:f.osb:extra", 3),
            qelResolveDataPath(context(true), "Addon:12:f.osb", 3));
}

// The file name starts after the last slash or colon and the folder keeps that separator, so
// folder plus file gives the path again. The extension follows the last dot: it is empty for
// "file.", but the whole name when there is no dot, as with "plain".
TEST(QelDataFolder, PathFunctions) {
  const struct {
    const char* path;
    const char* file;
    const char* ext;
    const char* folder;
  } cases[] = {
      {"a/b/c.osb", "c.osb", "osb", "a/b/"},
      {"Addon:1:x.osb", "x.osb", "osb", "Addon:1:"},
      {"plain", "plain", "plain", ""},
      {"dir.x/file.", "file.", "", "dir.x/"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extractFileName(c.path), c.file) << c.path;
    EXPECT_EQ(extractFileExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(extractFolderPath(c.path), c.folder) << c.path;
  }
}

TEST(QelDataFolder, StoredRootFormIsTheIdentityHere) {
  for (const char* p : {"/home/u/game", "/C/Games/X", "C:/f.bin", "rel/dir"}) {
    EXPECT_EQ(setFolderFromSystemPath(p), p);
    EXPECT_EQ(qelSystemPathFromStoredRoot(p), p);
  }
}

TEST(QelDataFolder, DataRootPrefersTheCurrentFolder) {
  namespace fs = std::filesystem;
  const StorageTestDir scratch("folder");
  const std::string& dir = scratch.path();
  const std::string cur = dir + "/cur", exe = dir + "/exe";
  fs::create_directories(cur);
  fs::create_directories(exe + "/DataHash");
  QelDataFolder::setStartNames("Data", "Win");
  EXPECT_EQ(chooseDataRoot(cur, exe), exe + "/DataHash");
  // The program's folder is used whether or not it holds the data.
  EXPECT_EQ(chooseDataRoot(cur, dir + "/none"), dir + "/none/DataHash");
  fs::create_directories(cur + "/DataHash");
  EXPECT_EQ(chooseDataRoot(cur, exe), cur + "/DataHash");
  // The folder name follows the configured data folder name.
  QelDataFolder::setStartNames("Game", "Win");
  // cur holds DataHash but no GameHash, so the choice falls back to the program's folder.
  EXPECT_EQ(chooseDataRoot(cur, exe), exe + "/GameHash");
  // The names are static, so they are put back for tests that run later in this process.
  QelDataFolder::setStartNames("Data", "Win");
}

TEST(QelFile, OpensResolvedPathsAndReportsSize) {
  const StorageTestDir scratch("file");
  const std::string& dir = scratch.path();
  QelDataFolder::setDataRoot(dir);
  const std::string path = qelResolveDataPath("a.stb", 3);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite("12345", 1, 5, f);
  std::fclose(f);

  QelTSharedPointer<QelFile> read(new QelFile("a.stb", 3, QelFile::kOpenRead));
  ASSERT_NE(read->stream(), nullptr);
  EXPECT_EQ(read->getSize(), 5);
  QelTSharedPointer<QelFile> missing(new QelFile("b.stb", 3, QelFile::kOpenRead));
  EXPECT_EQ(missing->stream(), nullptr);
  EXPECT_EQ(missing->getSize(), 0);
  // Open kind 2 resolves without opening anything.
  QelTSharedPointer<QelFile> none(new QelFile("a.stb", 3, 2));
  EXPECT_EQ(none->stream(), nullptr);
  EXPECT_EQ(none->path(), path);
}

TEST(QelFile, WriteReplacesTheFileOnlyOnCommit) {
  const StorageTestDir scratch("write");
  const std::string& dir = scratch.path();
  QelDataFolder::setDataRoot(dir);
  const std::string path = dir + "/t.bin";
  {
    QelTSharedPointer<QelFile> w(new QelFile(path, 0, QelFile::kOpenWrite));
    ASSERT_NE(w->stream(), nullptr);
    std::fwrite("old", 1, 3, w->stream());
    // Without this call the written bytes are dropped with the handle, as the next block shows.
    ASSERT_TRUE(w->commitWrite());
  }
  {
    // A write abandoned half way leaves the old file whole and no temporary.
    QelTSharedPointer<QelFile> w(new QelFile(path, 0, QelFile::kOpenWrite));
    std::fwrite("new-but-cut", 1, 11, w->stream());
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  // Zero-filled and longer than either text, so the bytes read end as a string and a wrongly kept
  // second write would show up.
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
  std::fclose(f);
  EXPECT_STREQ(buf, "old");
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}
