// A replay over a test planet map on the demo's panel packages: a scripted
// map moves the selection from nothing to large planet A, medium planet
// B-2, the open warp hole 0 and the locked hole 2 and back to nothing,
// opening the button panel over each and, on each, the planet's data panel
// or the hole's panel by the scene protocol: the button panel closed first,
// the panel made, opened at once, closed, and waited for until it has ended.
// The hash takes both panels' state bits, the selection and the data
// panel's live parts.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelStateHash.h"
#include "game/actor/cWorkFunctions.h"
#include "game/menus/cHudStageSelectDataInfo.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudStageSelectWarpInfo.h"
#include "tests/game/menus/StageSelectTestEnv.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoGimmicks.h"
#include "tools/demo/QelDemoPlanetSelect.h"

namespace {

using Info = cHudStageSelectInfoBase;
using View = cStageSelectView;

// The map's side of the protocol, one selection after another.
struct MapDriver : cWork {
  struct Stop {
    uint8_t kind;
    int32_t planet, warp;
    bool open;
  };
  static constexpr Stop kStops[] = {{View::kLargePlanet, 0, -1, true},
                                    {View::kMediumPlanet, 4, -1, true},
                                    {View::kWarpHole, 0, 0, true},
                                    {View::kWarpHole, 0, 2, false}};

  bool main(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(size_t stop = 0;);
    QEL_CO_BEGIN();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
    for (L.stop = 0; L.stop < std::size(kStops); ++L.stop) {
      select(kStops[L.stop]);
      while (!(button->mPanelFlags & Info::kOpen)) QEL_CO_YIELD();
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
      // Info: the button panel makes way for the data or warp panel.
      button->mPanelFlags |= Info::kCloseRequest;
      while (!(button->mPanelFlags & Info::kClosed)) QEL_CO_YIELD();
      openInfo();
      while (!(panel.get() && (panel.get()->mPanelFlags & Info::kOpen))) QEL_CO_YIELD();
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
      panel.get()->mPanelFlags |= Info::kCloseRequest;
      while (panel.get()) QEL_CO_YIELD();
      step = int32_t(L.stop) + 1;
    }
    map->kind = View::kNothing;
    step = 99;
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  void select(const Stop& s) {
    map->kind = s.kind;
    map->planet = s.planet;
    map->warp = s.warp;
    map->open = s.open;
    button->mPanelFlags |= Info::kOpenRequest;
  }
  void openInfo() {
    Info* info = nullptr;
    if (map->kind == View::kLargePlanet) info = new cHudStageSelectDataInfo(0, 0, 0, 0);
    else if (map->kind == View::kMediumPlanet) info = new cHudStageSelectDataInfo(1, 0, 0, 0);
    else info = new cHudStageSelectWarpInfo(0, 0, 0, 0);
    info->attachToLayer(::getCurrentScene(), Info::kSceneLayer);
    info->mPanelFlags |= Info::kOpenRequest;
    panel = info;
  }

  stageselecttest::TestStageSelectScene* map = nullptr;
  QelTSharedPointer<cHudStageSelectBtnInfo> button;
  cHudStageSelectInfoBase::WPtr panel;
  int32_t step = 0;
};

class ReplayStageSelect : public StageSelectTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void SetUp() override {
    StageSelectTest::SetUp();
    // The demo's own packages over the fixture's.
    qelosbwriter::Package planets;
    std::string error;
    ASSERT_TRUE(qeldemo::planetSelectPackage(planets, &error)) << error;
    addPackage("Planet_Select.osb", planets);
    for (const auto& [name, package] : qeldemo::gimmickPackages())
      if (name == "Item.osb" || name == "Item_Pl03.osb") addPackage(name, package);
    addTable("sys_stage_select.tb2", qeldemo::stageSelectTable());
  }
  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    for (int32_t flag : {96, 266, 307, 254}) setFlag(flag);
    driver = new MapDriver;
    driver->map = mMap;
    driver->button = new cHudStageSelectBtnInfo(0, 0, 0, 0);
    open(driver->button.get());
    place(driver.get(), 1);
    qelAddStateHashField(&hashPanels, this);
  }
  void end() {
    qelRemoveStateHashField(&hashPanels, this);
    if (driver) driver->button->detach(true);
    driver.reset();
    TearDown();
  }
  static void hashPanels(QelStateHasher& h, void* user) {
    const MapDriver* d = static_cast<ReplayStageSelect*>(user)->driver.get();
    h.addValue(d->step);
    h.addValue(uint32_t(d->map->kind));
    h.addValue(d->button->mPanelFlags);
    const Info* panel = d->panel.get();
    h.addValue(panel ? panel->mPanelFlags : 0xffffffffu);
    const auto* data = dynamic_cast<const cHudStageSelectDataInfo*>(panel);
    h.addValue(uint32_t(data ? data->mBaseIcons.size() + data->mGotIcons.size() + data->mBrackets.size() : 0));
  }

  QelTSharedPointer<MapDriver> driver;
};

TEST(StageSelectReplay, TheSelectionOpensAndClosesEachPanel) {
  checkFixtureReplay<ReplayStageSelect>("stage-select-panels.replay", [](ReplayStageSelect& s) {
    EXPECT_EQ(s.driver->step, 99) << "every stop was visited";
    EXPECT_EQ(s.driver->panel.get(), nullptr);
    EXPECT_TRUE(s.driver->button->mPanelFlags & Info::kClosed);
  });
}

}  // namespace
