#pragma once
// Fixture of the stage scene: the front-end fixture with a data folder that
// holds the first area's object sets (normal, hard and the third set's, each
// naming its own scroll map, with start markers and the four set layers),
// their scroll maps, the area's stage map and a set whose scroll map is
// damaged. The maps have a floor under the start markers, where the tank
// (kind 0) lands from its appearance; the test player stands in for the
// first pilot on foot (1) and the guest's vehicle (6).
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace stagetest {

// Stands in for the class of one player kind.
struct KindRecord : cWorkDTI {
  KindRecord(const char* name, uint8_t kind)
      : cWorkDTI(name, &cPlWork::sDTI, static_cast<uint32_t>(sizeof(cTestPlayer)), 0, 0), kind(kind) {}
  QelObjectBase* create() const override {
    return new cTestPlayer(kind % 3 == 0 ? cTestPlayer::kVehicle : cTestPlayer::kPilot, kind);
  }
  uint8_t kind;
};

inline bool writeStageData(const std::string& folder, std::string* error) {
  const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  auto sets = [] {
    std::vector<qelsetdata::Set> s;
    for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) s.push_back({name, {}, {}});
    return s;
  };
  const std::vector<qelsetdata::Marker> markers = {{"Start0", 120.0f, 64.0f, -1}, {"Start1", 300.0f, 80.0f, 1}};
  struct SetFile {
    const char* name;
    const char* scroll;
  };
  const SetFile files[] = {{"set_a_s00.stb", "Area_A_Side.scb"},
                           {"set_a_s00_hard.stb", "Area_A_Side_Hard.scb"},
                           {"set_skarle_a_s00.stb", "Area_A_Side_Skarle.scb"},
                           {"set_test_s.stb", "Damaged.scb"}};
  for (const SetFile& f : files)
    if (!qeldatatool::writeDataFile(ctx, f.name, stb->mode, qelsetdata::writeSetData(sets(), markers, f.scroll),
                                    stb->flags, stb->key, error))
      return false;
  std::vector<std::string> rows(7, std::string(32, '.'));
  rows.push_back(std::string(32, '#'));
  const qelscroll::Bytes map = qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}}));
  for (const char* name : {"Area_A_Side.scb", "Area_A_Side_Hard.scb", "Area_A_Side_Skarle.scb"})
    if (!qeldatatool::writeDataFile(ctx, name, scb->mode, map, scb->flags, scb->key, error)) return false;
  qelscroll::Bytes damaged = map;
  damaged.resize(8);
  if (!qeldatatool::writeDataFile(ctx, "Damaged.scb", scb->mode, damaged, scb->flags, scb->key, error)) return false;
  qelmapb::Map stageMap;
  stageMap.width = 2;
  return qelmapb::writeMap(ctx, "Area_A_Side.mapb", stageMap, error);
}

}  // namespace stagetest

class StageTest : public FrontEndTest {
 protected:
  StageTest() {
    auto frontEnd = mWriteData;
    mWriteData = [frontEnd](const std::string& folder, std::string* error) {
      return frontEnd(folder, error) && stagetest::writeStageData(folder, error);
    };
    mFiles["Descent_Cloud_A.osb"] = {"Descent_BG"};
    mFiles["Descent_BG_A.osb"] = {"Planet"};
    mFiles["Descent_Star.osb"] = {"Star"};
    mFiles["Descent_G-Vantor.osb"] = {"G-Vantor"};
    mFiles["GraphicText01.osb"] = {"NOW_LOADING", "NOW_SAVING", "SAVED"};
  }
  void SetUp() override {
    FrontEndTest::SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    game = mApp->getGameManager();
  }
  void TearDown() override {
    cSceneStage::setHooks({});
    FrontEndTest::TearDown();
  }

  // Starts the stage in the area with the entry mode over an empty stack.
  cSceneStage* enter(uint32_t area, int32_t mode) {
    cSceneStageParams::SPtr p(new cSceneStageParams);
    p->mAreaCode = static_cast<int32_t>(area);
    p->mEntryMode = mode;
    mMgr->changeScene("cSceneStage", p.get(), 0);
    auto* stage = dynamic_cast<cSceneStage*>(mMgr->topScene());
    EXPECT_NE(stage, nullptr);
    return stage;
  }
  // Steps until the stage runs (its screen check has started).
  bool runUntilPlaying(cSceneStage* stage, uint32_t maxFrames = 1200) {
    return mEngine->runUntil([&] { return stage->mRunning; }, maxFrames,
                             "the stage runs");
  }
  // The scene's sequences of the package.
  static std::vector<QelObjSeq*> sequences(cScene* scene, const char* package) {
    std::vector<QelObjSeq*> out;
    for (const auto& child : scene->getChildren())
      if (auto* seq = dynamic_cast<QelObjSeq*>(child.get());
          seq && seq->resource() && seq->resource()->nameHash() == hashName(package))
        out.push_back(seq);
    return out;
  }
  EvCmdSeq::cDemo* demo() { return game->getDemo(); }

  cGameManager* game = nullptr;
};
