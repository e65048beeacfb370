// The planet map's panels on the demo data: the program booted, a test
// planet map in place of the first logo, the panels' packages and table
// read from the data folder. Each panel opens over its selection as the
// map scene drives it, and what a player reads stays inside the screen and
// inside its window: the area name on its plate, the planet's name and
// icons in the data window, the warp hole's name and destination, the
// notice and the warp demo.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cScene.h"
#include "game/menus/cHudNewPlanet.h"
#include "game/menus/cHudStageSelect.h"
#include "game/menus/cHudStageSelectDataInfo.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudStageSelectWarpInfo.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/StageSelectTestView.h"
#include "tests/game/support/ProgramPicture.h"
#include "tests/game/support/SpriteArea.h"

namespace {

using Info = cHudStageSelectInfoBase;

class DemoMapScene : public cScene, public stageselecttest::TestStageSelectView {
  QEL_DECLARE_SCENE_DTI(DemoMapScene)
 public:
  using cScene::cScene;
};
QEL_DEFINE_SCENE_DTI(DemoMapScene, cScene)

class StageSelectDemo : public ProgramPictureTest {
 protected:
  static constexpr int32_t kLayer = 19;

  void SetUp() override {
    start(true);
    ASSERT_TRUE(startOnScene(&DemoMapScene::sDTI));
    mMap = dynamic_cast<DemoMapScene*>(manager()->topScene());
    ASSERT_NE(mMap, nullptr);
    mTables.emplace_back(new cTextResUpdater("sys_stage_select.tb2", cTextResUpdater::kWaited));
    ASSERT_TRUE(loadPackages({"Planet_Select.osb", "Item.osb", "Item_Pl03.osb"}, "the panels' packages"));
    cGameManager* game = mApp->getGameManager();
    for (int32_t flag : {96, 107, 318, 254, 249}) game->setGameFlag(flag, true);
    game->mCosmosZone = 1;
  }
  void TearDown() override {
    for (cHudWork::SPtr& hud : mPanels) {
      if (hud) hud->detach(true);
      hud.reset();
    }
    mTables.clear();
    ProgramPictureTest::TearDown();
  }
  template <class W>
  W* attach(W* panel) {
    mPanels.emplace_back(panel);
    panel->attachToLayer(mMap, kLayer);
    return panel;
  }
  // Opens an info panel as the scene does and waits until it stands open.
  void openPanel(Info* panel) {
    panel->mPanelFlags |= Info::kOpenRequest;
    ASSERT_TRUE(mEngine->runUntil([&] { return (panel->mPanelFlags & Info::kOpen) != 0; }, 60, "the panel opening"));
    stepFramesToPicture(2);
  }
  // Opens the panel; its window lies inside the screen and its title
  // inside the window. The window's area.
  spritearea::Area openWindow(Info* panel, const std::string& what) {
    openPanel(panel);
    const spritearea::Area frame = frameOf(panel->window());
    EXPECT_FALSE(frame.empty()) << what;
    spritearea::expectInside(frame, spritearea::screenArea(), what);
    spritearea::expectInside(textOf(panel->text()), frame, what + "'s title");
    return frame;
  }
  void closePanel(Info* panel) {
    cHudStageSelectInfoBase::WPtr link(panel);
    panel->mPanelFlags |= Info::kCloseRequest;
    ASSERT_TRUE(mEngine->runUntil([&] { return (panel->mPanelFlags & Info::kClosed) != 0 || !link.get(); }, 60,
                                  "the panel closing"));
  }
  // The area of the window's frame node.
  static spritearea::Area frameOf(QelObjSeq* window) {
    QelObjSeq::QelNode* node = window ? window->findNode(hashName("frame"), true) : nullptr;
    return node && node->mSprite ? spritearea::spriteArea(*node->mSprite) : spritearea::Area();
  }
  static spritearea::Area textOf(cHudTextBase* text) {
    if (!text || !text->textSprite() || !text->textSprite()->sprite()) return spritearea::Area();
    return spritearea::spriteArea(*text->textSprite()->sprite()->sprite);
  }
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/menus", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }

  DemoMapScene* mMap = nullptr;
  std::vector<cTextResUpdater::SPtr> mTables;
  std::vector<cHudWork::SPtr> mPanels;
};

using spritearea::expectInside;
using spritearea::screenArea;

TEST_F(StageSelectDemo, TheAreaNameSitsOnItsPlateAndTheNoticesPlayOnScreen) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  auto* panel = attach(new cHudStageSelectAreaName(0, 0, 0, 0));
  mEngine->stepFrames(2);
  const spritearea::Area plate = frameOf(panel->mBaseSeq.get());
  ASSERT_FALSE(plate.empty());
  expectInside(plate, screenArea(), "the plate");
  for (int32_t zone : {1, 2, 3, 4, 5, 6, 7, 33}) {
    mApp->getGameManager()->mCosmosZone = zone;
    mEngine->stepFrames(1);
    const std::vector<spritearea::Area> name = spritearea::seqAreas(panel->mNameSeq.get());
    ASSERT_EQ(name.size(), 1u) << "zone " << zone;
    expectInside(name[0], plate, "the name of zone " + std::to_string(zone));
  }
  mApp->getGameManager()->mCosmosZone = 1;
  mEngine->stepFrames(1);
  EXPECT_EQ(panel->mNameSeq.get()->trackHash(), hashName("AREA_A"));

  // The new-planet banner and the warp demo play over it.
  cHudNewPlanet::SPtr notice = cHudNewPlanet::create(cHudNewPlanet::kNotice);
  mPanels.emplace_back(notice.get());
  mEngine->stepFrames(30);
  for (const spritearea::Area& a : spritearea::seqAreas(notice->seq())) expectInside(a, screenArea(), "the banner");
  ASSERT_TRUE(mEngine->runUntil([&] { return (notice->mFlags & cHudNewPlanet::kDone) != 0; }, 120, "the notice"));
  notice->mFlags |= cHudNewPlanet::kFinish;
  cHudNewPlanet::SPtr warp = cHudNewPlanet::create(cHudNewPlanet::kWarpDemo);
  mPanels.emplace_back(warp.get());
  mEngine->stepFrames(2);
  warp->mFlags |= cHudNewPlanet::kShow | cHudNewPlanet::kPlay;
  ASSERT_TRUE(mEngine->runUntil([&] { return (warp->mFlags & cHudNewPlanet::kDone) != 0; }, 150, "the warp demo"));
  warp->mFlags |= cHudNewPlanet::kReturn;
  mEngine->stepFrames(3);
  EXPECT_FALSE(warp->seq()->mParams.mVisible);
}

TEST_F(StageSelectDemo, TheButtonWindowNamesPlanetAAndAWarpHole) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  auto* panel = attach(new cHudStageSelectBtnInfo(0, 0, 0, 0));
  mMap->kind = cStageSelectView::kLargePlanet;
  mMap->planet = 0;
  mEngine->stepFrames(1);
  openPanel(panel);
  const spritearea::Area frame = frameOf(panel->window());
  ASSERT_FALSE(frame.empty());
  expectInside(frame, screenArea(), "the button window");
  EXPECT_EQ(std::string(panel->nameText()->textSprite()->mText.c_str()), "惑星A");
  const spritearea::Area name = textOf(panel->nameText());
  ASSERT_FALSE(name.empty()) << "the name draws nothing";
  expectInside(name, frame, "the planet's name");
  expectPicture("stage_select_button_planet_a");
  closePanel(panel);
  mMap->kind = cStageSelectView::kWarpHole;
  mMap->warp = 0;
  openPanel(panel);
  EXPECT_EQ(std::string(panel->nameText()->textSprite()->mText.c_str()), "ワープホール");
  expectInside(textOf(panel->nameText()), frameOf(panel->window()), "the warp hole's name");
}

TEST_F(StageSelectDemo, TheDataWindowsShowTheirItemsInside) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  mMap->kind = cStageSelectView::kLargePlanet;
  mMap->planet = 0;
  auto* panel = attach(new cHudStageSelectDataInfo(0, 0, 0, 0));
  const spritearea::Area frame = openWindow(panel, "the data window");
  EXPECT_EQ(panel->mBaseIcons.size(), 5u);
  EXPECT_EQ(panel->mGotIcons.size(), 2u) << "318 and 254 are picked up";
  size_t drawn = 0;
  for (const HudPartsMap* map : {&panel->mBaseIcons, &panel->mGotIcons, &panel->mBrackets})
    for (const auto& [key, part] : *map)
      for (const spritearea::Area& a : spritearea::seqAreas(static_cast<cHudWorkPartsObjSeq*>(part.get())->seq())) {
        expectInside(a, frame, "part " + std::to_string(key));
        ++drawn;
      }
  EXPECT_EQ(drawn, panel->mBaseIcons.size() + panel->mGotIcons.size() + panel->mBrackets.size());
  expectPicture("stage_select_data_planet_a");
  closePanel(panel);

  // A medium planet's window, and the guest's with its own icons.
  mMap->kind = cStageSelectView::kMediumPlanet;
  mMap->planet = 15;
  auto* medium = attach(new cHudStageSelectDataInfo(1, 0, 0, 0));
  openPanel(medium);
  EXPECT_EQ(medium->mBaseIcons.size(), 3u);
  for (const auto& [key, part] : medium->mBaseIcons)
    for (const spritearea::Area& a : spritearea::seqAreas(static_cast<cHudWorkPartsObjSeq*>(part.get())->seq()))
      expectInside(a, frameOf(medium->window()), "medium slot " + std::to_string(key));
  closePanel(medium);
  mApp->getGameManager()->setPlayerKind(6);
  mMap->kind = cStageSelectView::kLargePlanet;
  mMap->planet = 3;
  auto* guest = attach(new cHudStageSelectDataInfo(0, 0, 0, 0));
  openPanel(guest);
  EXPECT_EQ(guest->mBaseIcons.size(), 8u) << "five in the first group with the guest's own, three maps";
  for (const auto& [key, part] : guest->mBaseIcons) {
    const auto* seq = static_cast<cHudWorkPartsObjSeq*>(part.get())->seq();
    EXPECT_NE(seq->player(), nullptr) << "guest slot " << key << " has its track";
  }
}

TEST_F(StageSelectDemo, TheWarpWindowNamesHoleZerosDestination) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  mMap->kind = cStageSelectView::kWarpHole;
  mMap->warp = 0;
  auto* panel = attach(new cHudStageSelectWarpInfo(0, 0, 0, 0));
  const spritearea::Area frame = openWindow(panel, "the warp window");
  EXPECT_EQ(panel->areaSeq()->trackHash(), hashName("AREA_B"));
  const std::vector<spritearea::Area> area = spritearea::seqAreas(panel->areaSeq());
  ASSERT_EQ(area.size(), 1u);
  expectInside(area[0], frame, "the destination");
  expectPicture("stage_select_warp_hole_0");
  closePanel(panel);
  mMap->warp = 2;
  mMap->open = false;
  auto* locked = attach(new cHudStageSelectWarpInfo(0, 0, 0, 0));
  openPanel(locked);
  EXPECT_EQ(locked->window()->trackHash(), hashName("Lock_Window"));
  EXPECT_TRUE(spritearea::seqAreas(locked->areaSeq()).empty()) << "no destination for a locked hole";
}

}  // namespace
