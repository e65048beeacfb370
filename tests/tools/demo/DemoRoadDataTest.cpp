// What a player meets on the road through the demo game, checked on the
// written data: every file the road's stages load is written, every talk
// the area scripts and the receiver name has words in each of the demo's
// languages, and every stage the demo writes plays a tune the sound data
// holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/event_scripts/cEvCommon.h"
#include "game/events/cTextRes.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cItem00Info.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cSceneStage.h"
#include "tests/support/QelTestScratch.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/savefile/QelSaveFileTool.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoadLanguages[] = {"ja", "en"};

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

  // The talk table as the game reads it; null when it is not written.
  static cTextRes* table(const std::string& name) {
    static std::map<std::string, cTextRes::SPtr> loaded;
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second.get();
    cTextRes::SPtr res;
    const std::vector<uint8_t> bytes = stored("text", name);
    if (!bytes.empty()) {
      QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
      std::memcpy(buffer->data(), bytes.data(), bytes.size());
      res = new cTextRes;
      if (!res->setImage(buffer)) res = nullptr;
    }
    return loaded.emplace(name, std::move(res)).first->second.get();
  }

  // Why the label of the table has no words a player can read, empty when
  // it has: a page of words in every language, as many pages in each, and
  // no page that is only its tags or the label standing in for words.
  static std::string whyNoWords(const std::string& file, const std::string& label) {
    cTextRes* t = table(file);
    if (!t) return file + " is not written";
    int32_t pagesOf[2] = {0, 0};
    for (int l = 0; l < 2; ++l) {
      for (int32_t page = 0;; ++page) {
        const std::string text = t->getPageText(label.c_str(), kRoadLanguages[l], page).toStdString();
        if (text.empty()) break;
        const std::string words = std::regex_replace(text, std::regex("<[^>]*>|\\s"), "");
        if (words.empty() || words == label) return "page " + std::to_string(page) + " in " + kRoadLanguages[l] +
                                                       " holds no words: \"" + text + "\"";
        ++pagesOf[l];
      }
    }
    if (pagesOf[0] == 0 && pagesOf[1] == 0) return "not in " + file;
    if (pagesOf[0] != pagesOf[1])
      return std::to_string(pagesOf[0]) + " pages in ja, " + std::to_string(pagesOf[1]) + " in en";
    return "";
  }

  static std::string root;
};
std::string DemoRoadData::root;

// The stages the road from a new game passes through, with the player kinds
// that enter each (the first set's tank, its pilot on foot, on a top view).
struct RoadStage {
  uint32_t area;
  std::vector<int32_t> pilotBytes;
};
const RoadStage kRoadStages[] = {
    {0x1000002, {0, 1}}, {0x1010003, {2}}, {0x1000014, {0}},    {0x2000004, {0, 1}}, {0x2010005, {2}},
    {0x3000006, {0, 1}}, {0x3010007, {2}}, {0x500000a, {0}},    {0x5000022, {0}},    {0x5000023, {0}},
    {0x600000c, {0, 1}}, {0x601000d, {2}}, {0x700000e, {0}},
    // F-1, the second planet F, the guardian's stage, G-1 to G-4 and the
    // final area.
    {0x6000024, {0, 1}}, {0x600002a, {0, 1}}, {0x400002c, {0}},    {0x7000026, {0}},    {0x7000027, {0}},
    {0x7010028, {2}},    {0x7000029, {0}},    {0x8000010, {0, 1}},
};
// The guest's pilot set: her vehicle, her on foot and her top view, in the
// place of the first set's three kinds.
constexpr int32_t kGuestPilotBytes[] = {6, 7, 8};

// Fails for every file a stage of the area loads for the player kind and
// language that the data does not hold: its sprite packages (the pause
// sub-screen's pages and map among them), sound groups, maps and object set.
void expectStageFilesWritten(const std::string& root, uint32_t area, int32_t pilotByte, int32_t language) {
  const QelDataPathContext ctx = qeldatatool::folderContext(root);
  // Why the file is not there to load, empty when it is.
  auto missing = [&](const std::string& name, int mode) -> std::string {
    const std::string path = qelResolveDataPath(ctx, name, mode);
    if (path.empty()) return "cannot be resolved";
    return fs::exists(path) ? "" : "is not written";
  };
  cNameList sprites, groups, maps;
  cSceneStage::buildResourceList(area, pilotByte, language, sprites, groups);
  getPlanetMapFiles(static_cast<int32_t>(area >> 24), pilotByte / 3, maps);
  for (const std::string& entry : sprites)
    for (size_t from = 0, bar = 0; bar != std::string::npos; from = bar + 1) {
      bar = entry.find('|', from);
      const std::string file = entry.substr(from, bar == std::string::npos ? bar : bar - from);
      EXPECT_EQ(missing(file, kQelPathPlatform), "") << "sprite package " << file;
    }
  for (const std::string& group : groups) {
    const std::string file = cScene::makeSoundGroupPath(group) + ".bigrp";
    EXPECT_EQ(missing(file, kQelPathShared), "") << "sound group " << file;
  }
  for (const std::string& map : maps) EXPECT_EQ(missing(map, kQelPathShared), "") << "stage map " << map;
  // The guest's pilot set loads her own object set.
  const std::string set = cSceneStage::setFileName(area & 0xff, pilotByte / 3 == 2 ? 2 : 0);
  EXPECT_EQ(missing(set, kQelPathShared), "") << "object set " << set;
}

// Every stage of the road as the first pilot set meets it, or as the
// guest's set meets it in the place of the first set's kinds.
void expectRoadFilesWritten(const std::string& root, bool guest) {
  for (const RoadStage& stage : kRoadStages)
    for (int32_t pilotByte : stage.pilotBytes)
      for (int32_t language : {0, 1}) {
        const int32_t kind = guest ? kGuestPilotBytes[pilotByte] : pilotByte;
        SCOPED_TRACE(testing::Message() << "area " << std::hex << stage.area << std::dec << ", player kind " << kind
                                        << ", language " << language);
        expectStageFilesWritten(root, stage.area, kind, language);
      }
}

TEST_F(DemoRoadData, EveryFileTheRoadsStagesLoadIsWritten) { expectRoadFilesWritten(root, false); }

// The guest's new game goes the road the first pilot set goes: each of its
// stages has the files her pilot set loads there, her own object set among
// them.
TEST_F(DemoRoadData, EveryFileTheGuestLoadsOnTheRoadIsWritten) { expectRoadFilesWritten(root, true); }

// Her giant is her ship on the planet map: its package comes from the
// add-on folder.
TEST_F(DemoRoadData, TheGuestsShipOnThePlanetMapIsWritten) {
  std::vector<std::string> ship;
  cPlSpaceShip::appendResourceList(ship, 2);
  ASSERT_FALSE(ship.empty());
  for (const std::string& file : ship) {
    const std::string path = qelResolveDataPath(qeldatatool::folderContext(root), file, kQelPathPlatform);
    EXPECT_TRUE(!path.empty() && fs::exists(path)) << file;
  }
}

// Both pilot sets' end scenes of the giant wait for its drop and set the
// pilot down at (10584, 1952): each set of area B's side stage holds one
// boss drop, standing on that spot.
TEST_F(DemoRoadData, EachPilotSetOfTheGiantsStageLeavesItsDropWhereTheEndSceneSetsThePilotDown) {
  for (const char* file : {"set_b_s00.stb", "set_skarle_b_s00.stb"}) {
    const std::vector<uint8_t> bytes = stored("stb", file);
    ASSERT_FALSE(bytes.empty()) << file;
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    QelResSetData data(file);
    data.setData(buffer);
    std::vector<QelSetEntry> drops;
    for (int32_t s = 0; s < data.setCount(); ++s) {
      const QelSetRecord set = data.set(s);
      for (uint32_t i = 0; i < set.entryCount; ++i) {
        const QelSetEntry e = data.entry(set, i);
        if ((e.kind == 0x70000 || e.kind == 0x70001) && (e.c & 0xF0) != 0) drops.push_back(e);
      }
    }
    ASSERT_EQ(drops.size(), 1u) << file;
    EXPECT_EQ(drops[0].x, 10584.0f) << file;
    EXPECT_NEAR(drops[0].y, 1952.0f, 8.0f) << file;
  }
}

// The file select's demo save: each used slot's stage, as the slot's pilot
// set meets it (the second set's and the guest's pause pages and map
// included), has every file it loads.
TEST_F(DemoRoadData, EveryFileTheDemoSlotsStagesLoadIsWritten) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  int32_t used = 0;
  for (int32_t slot = 0; slot < cDataManager::kSlotCount; ++slot) {
    const cSaveBlock summary = data.slotBlock(slot, cDataManager::kSummary);
    const cSaveBlock resume = data.slotBlock(slot, cDataManager::kResume);
    ASSERT_TRUE(summary && resume && resume.size >= cGameManager::kResArea + 4u) << "slot " << slot;
    if (summary.data[0] == 0) continue;
    ++used;
    uint32_t area = 0;
    std::memcpy(&area, resume.data + cGameManager::kResArea, 4);
    const int32_t pilotByte = resume.data[cGameManager::kRecPlayerKind];
    for (int32_t language : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "slot " << slot << ", area " << std::hex << area << std::dec
                                      << ", player kind " << pilotByte << ", language " << language);
      expectStageFilesWritten(root, area, pilotByte, language);
    }
  }
  EXPECT_GE(used, 18) << "the file select's two pages";
}

// Every quoted string of the sources that matches the pattern.
std::set<std::string> quotedInScripts(const std::regex& pattern) {
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(QEL_SOURCE_DIR "/game/event_scripts")) {
    if (e.path().extension() != ".cpp") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), pattern), end; it != end; ++it) found.insert((*it)[1].str());
  }
  return found;
}

TEST_F(DemoRoadData, EveryReceiverTalkOfTheTableHasWordsInEachLanguage) {
  int32_t records = 0;
  for (int32_t n = cEvCommon::kFirstRecvTalk; n <= cEvCommon::kLastRecvTalk; ++n) {
    cEvCommon::QelCoArgsRecvTalk talk;
    if (!cEvCommon::findRecvTalk(n, talk)) continue;
    ++records;
    EXPECT_EQ(whyNoWords(talk.mFile, talk.mLabel), "") << "receiver talk " << n << ": " << talk.mLabel;
  }
  EXPECT_GT(records, 50);
}

TEST_F(DemoRoadData, EveryTalkTheAreaScriptsNameHasWordsInEachLanguage) {
  // Labels are capitals and digits in dashed groups with a number in them,
  // such as "C-04", "RCV-F-03" or "OP-01-2"; a run's prefix such as
  // "RCV-BS" is no label of its own.
  std::set<std::string> labels;
  for (const std::string& l : quotedInScripts(std::regex("\"([A-Z]+(?:[-_][A-Z0-9]+)+)\"")))
    if (l.find_first_of("0123456789") != std::string::npos) labels.insert(l);
  std::set<std::string> files = quotedInScripts(std::regex("\"([a-z_]+\\.tb2)\""));
  for (const char* own : {"demo_op.tb2", "demo_end_bad.tb2", "demo_end_true.tb2"}) files.insert(own);
  ASSERT_GT(labels.size(), 100u);
  for (const std::string& f : files) EXPECT_NE(table(f), nullptr) << f << " is named but not written";
  for (const std::string& label : labels) {
    std::string why = "in no table the scripts name";
    for (const std::string& f : files) {
      const std::string w = whyNoWords(f, label);
      if (w.empty()) {
        why.clear();
        break;
      }
      if (w.rfind("not in", 0) != 0 && w.find("is not written") == std::string::npos) why = f + ": " + w;
    }
    EXPECT_EQ(why, "") << label;
  }
}

// The sound engine on the written data, as the stage runs it.
TEST_F(DemoRoadData, EveryItemTheWrittenSetsPlaceShowsAMessageWithWords) {
  int32_t withMessage = 0;
  std::set<std::string> seen;
  for (uint32_t area = 0; area < static_cast<uint32_t>(cSceneStage::kAreaCount); ++area)
    for (int32_t variant = 0; variant < 16; ++variant) {
      const std::string file = cSceneStage::setFileName(area, variant);
      if (!seen.insert(file).second) continue;
      const std::vector<uint8_t> bytes = stored("stb", file);
      if (bytes.empty()) continue;
      // The guest's sets (variant 2) place the guest's items under the
      // plain item kind too.
      const bool guestSet = variant == 2;
      QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
      std::memcpy(buffer->data(), bytes.data(), bytes.size());
      QelResSetData data(file);
      data.setData(buffer);
      for (int32_t s = 0; s < data.setCount(); ++s) {
        const QelSetRecord set = data.set(s);
        for (uint32_t i = 0; i < set.entryCount; ++i) {
          const QelSetEntry e = data.entry(set, i);
          if (e.kind != 0x70000 && e.kind != 0x70001) continue;
          cItem00Info* info = e.kind == 0x70001 || guestSet ? cItem00Info::guest() : cItem00Info::normal();
          if (info->getRecord(e.param, 0)->mMessage != 1) continue;
          ++withMessage;
          const std::string label = info->getLabel(e.param, e.a);
          EXPECT_EQ(whyNoWords("txt_item_get.tb2", label), "")
              << file << ": the item of type " << int(e.param) << ", kind " << e.a << " shows " << label;
        }
      }
    }
  EXPECT_GT(withMessage, 0) << "no written set places an item with a message";
}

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
