// The text-table loader on a data folder the tools write: background and
// waited loads, sharing by file name, missing and damaged files, and a
// scene's list loader, all frame-exact.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

// The fixture writes two good tables and two damaged files before the tests create loaders on them
// and poll the resource until it is ready. Both good tables use the label HELLO with different
// English texts, so the text read back tells which file was loaded. Tables are found by the hash
// of the file name without its folders, and that shared lookup is what lets a second loader reuse
// a table and a scene's list be checked from outside.
qeltexttable::Source greeting(const std::string& text) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  s.sections.push_back(qeltexttable::section("HELLO", s.languages, {{"", {"konnichiwa", text}}}));
  return s;
}

class TextLoad : public GameTest {
 protected:
  // Both members are set in the constructor, which gtest runs before SetUp, so they are in place
  // when the base fixture starts.
  TextLoad() {
    mExtraSingletons = {"QelSStorageEng"};
    mWriteData = [](const std::string& folder, std::string* error) {
      const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
      const qeldatatool::Kind* text = qeldatatool::findKind("text");
      // The chain stops at the first file that cannot be written and returns false.
      return qeltexttable::writeTable(ctx, "Text/talk.tb2", greeting("Hello"), error) &&
             qeltexttable::writeTable(ctx, "menu.tb2", greeting("Menu"), error) &&
             // Decodes as a text file but holds no table.
             qeldatatool::writeDataFile(ctx, "notatable.tb2", text->mode, {1, 2, 3, 4, 5, 6, 7, 8}, text->flags,
                                        text->key, error) &&
             // Not even a compressed block.
             qeldatatool::writeDataFile(ctx, "garbage.tb2", text->mode, {9, 9, 9}, 0, nullptr, error);
    };
  }
  // A null table and a table without the label both read as "", so the damaged-file test asserts
  // the table pointer before it compares the text.
  static QelString hello(cTextRes* t) { return t ? t->getText("HELLO", "en") : QelString(); }
};

}  // namespace

TEST_F(TextLoad, ABackgroundLoadIsReadyAFewFramesLater) {
  cTextResUpdater::SPtr loader(new cTextResUpdater("Text/talk.tb2", cTextResUpdater::kBackground));
  ASSERT_NE(loader->resource(), nullptr);
  // No frame has run since the constructor, so a background load cannot be finished yet.
  EXPECT_FALSE(loader->resource()->isReady());
  EXPECT_STREQ(loader->resource()->name().c_str(), "talk.tb2") << "filed under the name without folders";
  ASSERT_TRUE(mEngine->runUntil([&] { return loader->resource()->isReady(); }, 10, "table ready"));
  EXPECT_FALSE(loader->failed());
  EXPECT_STREQ(hello(loader->table()).c_str(), "Hello");
  EXPECT_EQ(cTextRes::find(hashName("talk.tb2")), loader->table());
}

TEST_F(TextLoad, AWaitedLoadIsDoneWhenTheConstructorReturns) {
  // An unchanged frame number shows that the wait happened inside the constructor without stepping
  // the engine.
  const uint32_t before = mEngine->frame();
  cTextResUpdater::SPtr loader(new cTextResUpdater("menu.tb2", cTextResUpdater::kWaited));
  EXPECT_EQ(mEngine->frame(), before);
  ASSERT_TRUE(loader->resource()->isReady());
  EXPECT_STREQ(hello(loader->table()).c_str(), "Menu");
}

TEST_F(TextLoad, ASecondLoadOfTheFileNameSharesTheTableAndReadsNothing) {
  cTextResUpdater::SPtr first(new cTextResUpdater("Text/talk.tb2", cTextResUpdater::kWaited));
  // No file "Elsewhere/talk.tb2" exists: the name alone finds the table.
  for (cTextResUpdater::LoadMode mode : {cTextResUpdater::kWaited, cTextResUpdater::kBackground}) {
    // Dropped at the end of each pass, while `first` keeps the table alive for the next mode to
    // find.
    cTextResUpdater::SPtr second(new cTextResUpdater("Elsewhere/talk.tb2", mode));
    EXPECT_EQ(second->resource(), first->resource());
    EXPECT_EQ(second->getParent(), nullptr) << "the sharing loader is not started";
    EXPECT_FALSE(second->failed());
  }
}

TEST_F(TextLoad, MissingAndDamagedFilesGiveAReadyEmptyTable) {
  // Three different failures: no file, a file that decodes to something other than a table, and
  // one that does not decode at all. All must end ready, so that code waiting on isReady does not
  // hang.
  for (const char* name : {"absent.tb2", "notatable.tb2", "garbage.tb2"}) {
    for (cTextResUpdater::LoadMode mode : {cTextResUpdater::kWaited, cTextResUpdater::kBackground}) {
      const std::string what = std::string(name) + (mode == cTextResUpdater::kWaited ? " waited" : " background");
      cTextResUpdater::SPtr loader(new cTextResUpdater(name, mode));
      ASSERT_TRUE(mEngine->runUntil([&] { return loader->resource()->isReady(); }, 10, what.c_str()));
      EXPECT_TRUE(loader->failed()) << what;
      ASSERT_NE(loader->table(), nullptr) << what;
      EXPECT_EQ(loader->table()->image(), nullptr) << what;
      EXPECT_STREQ(hello(loader->table()).c_str(), "") << what;
      // Released before the frame below, so the name is free again. If the table were still filed
      // when the next mode runs, that loader would share it and read nothing.
      loader.reset();
      frames(1);  // the finished loader leaves the tree and drops the resource
    }
  }
}

namespace {
// The flag is set only after the called list load has finished, so it tells the test that
// sceneInit got past the load.
struct ListScene : cScene {
  using cScene::cScene;
  bool sceneInit(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    // The bar splits one entry into several names, so these two entries ask for three tables.
    QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({"Text/talk.tb2|menu.tb2", "absent.tb2"}));
    loaded = true;
    QEL_CO_END();
  }
  bool loaded = false;
};
}  // namespace

TEST_F(TextLoad, AScenesListLoadsEveryPieceAndKeepsTheTables) {
  ListScene* scene = startScene<ListScene>();
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->loaded; }, 30, "list loaded"));
  ASSERT_EQ(scene->mLoadedTB2.size(), 3u) << "two pieces of the first entry and the missing table";
  EXPECT_STREQ(hello(cTextRes::find(hashName("talk.tb2"))).c_str(), "Hello");
  EXPECT_STREQ(hello(cTextRes::find(hashName("menu.tb2"))).c_str(), "Menu");
  // The extra frames give tables that nobody holds time to go away; these stay because the scene
  // holds them in mLoadedTB2.
  frames(2);
  EXPECT_NE(cTextRes::find(hashName("menu.tb2")), nullptr) << "the scene keeps its tables";
}
