#pragma once
// Fixture of the item tests: the gimmick fixture with the two item packages
// (a track for every record the tests show, each cell carrying the pickup
// rectangle), an item that records its sounds, and area codes of both views.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/gimmicks/cItem00Info.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/menus/cHudMessageWindow.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace itemtest {

// Side view of area group 1, top view of area group 2 map 22 (a counted map).
constexpr uint32_t kSideArea = 0x1000002, kTopArea = 0x2010016;

inline qelosbwriter::Package itemPackage(const std::vector<std::string>& tracks) {
  namespace w = qelosbwriter;
  w::Package p;
  p.cells.push_back(w::quadCell(16, 16));
  // The pickup rectangle: attack list, index 0.
  p.cellRects = {{{{0, 0, 16, 16, 0}}, {}}};
  for (const std::string& name : tracks) {
    w::Node body;
    body.name = "body";
    body.tracks = {{w::kCell, {{0, w::kStep, 0}, {30, w::kStep, 0}}}};
    p.tracks.push_back({name, 30, {body}});
  }
  return p;
}

}  // namespace itemtest

// An item that notes the sounds it plays.
struct SoundItem : cItmWork00 {
  using cItmWork00::cItmWork00;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class ItemTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    const std::vector<std::string> tracks = {"Life_S", "Life_L", "Life_S_T", "LifeUp", "Map", "Map02", "Key01", "Key02",
                                             "SEARCH", "Quest_Zudrel", "RinBlade"};
    addPackage("Item.osb", itemtest::itemPackage(tracks));
    addPackage("Item_Pl03.osb", itemtest::itemPackage(tracks));
    game().mAreaCode = itemtest::kSideArea;
  }
  void TearDown() override {
    cItem00Info::select(0);
    game().mMultilayerFlag.clear();
    GmkTest::TearDown();
  }
  // An item placed as the spawner places it, with a recording sound.
  SoundItem* item(int32_t type, int32_t kind = 0, int32_t mode = 0, QelVec3 at = {100, 40, 0}) {
    SoundItem* i = new SoundItem(type, kind, 0, mode);
    held.push_back(i);
    i->setup(at, true);
    i->attachToLayer(cItmWork00::kSceneLayer, nullptr);
    return i;
  }
  // Ends the open message window as a key would.
  void closeMessageWindow() {
    for (const auto& child : mScene->context().layerTask(cHudMessageWindow::kSceneLayer)->getChildren())
      if (cHudMessageWindow* w = cHudMessageWindow::castFrom(child.get())) w->setKill(true);
  }
  static bool visible(cItmWork00* i) { return i->mSeq.get() && i->mSeq.get()->mParams.mVisible != 0; }
  bool flag(int32_t f) { return game().isGameFlag(f); }
  std::vector<cItmWork00::SPtr> held;
};
