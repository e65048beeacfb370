// The second set's and the guest's pause menus on the demo data: both open
// headless on the demo's packages with their pages inside the screen and
// every row's help line in both languages, and a scripted run of each
// (slides, a choice, a binding, closing) plays the same on every run,
// hashed every 60 frames.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/pause_screen/cHudWorkGPibboSub.h"
#include "game/pause_screen/cHudWorkLismeSub.h"
#include "game/pause_screen/cHudWorkOmelleSub.h"
#include "game/pause_screen/cHudWorkPauseMenuLisme.h"
#include "game/pause_screen/cHudWorkPauseMenuSkarle.h"
#include "game/pause_screen/cHudWorkSkarleSub.h"
#include "game/pause_screen/lists/cHudWorkSubListGPibbo.h"
#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "tests/game/support/ProgramPicture.h"
#include "tests/game/support/SpriteArea.h"

namespace {

using spritearea::Area;
using spritearea::expectInside;

class DemoSet23Scene : public cScene {
  QEL_DECLARE_SCENE_DTI(DemoSet23Scene)
 public:
  using cScene::cScene;
};
QEL_DEFINE_SCENE_DTI(DemoSet23Scene, cScene)

struct Set23Press {
  uint32_t frame;
  int32_t key;
};

uint32_t set23Hash(uint32_t h, int32_t v) {
  for (int i = 0; i < 4; ++i) h = (h ^ ((uint32_t(v) >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}

class Set23Demo : public ProgramPictureTest {
 protected:
  static constexpr int32_t kLayer = 19;

  void SetUp() override {
    start(true);
    ASSERT_TRUE(startOnScene(&DemoSet23Scene::sDTI));
    mScene = manager()->topScene();
    // The guest's pages lie in the add-on data folder, as a guest game's
    // stage loads them.
    ASSERT_TRUE(loadPackages({"Sub_Pl02_Lisme.osb", "Sub_Pl02_Omelle.osb", "Addon:1:Sub_Pl03_Skalre.osb",
                              "Addon:1:Sub_Pl03_GiantPibbo.osb", "Sub_Pl02_Lisme_En.osb", "Sub_Pl02_Omelle_En.osb",
                              "Addon:1:Sub_Pl03_Skalre_En.osb", "Addon:1:Sub_Pl03_GiantPibbo_En.osb",
                              "Sub_Pl02_Parts.osb", "Addon:1:Sub_Pl03_Parts.osb", "Icon_Weapon.osb", "Item_Pl03.osb",
                              "GraphicText02.osb", "Sub_Map.osb", "parts.osb", "Sub_MapChip.osb"},
                             "the pause menus' packages"));
  }
  void TearDown() override {
    if (mHolder) mHolder->detach(true);
    mHolder.reset();
    if (mApp && mApp->getGameManager()) game().setGuestInfo(0);
    ProgramPictureTest::TearDown();
  }
  cGameManager& game() const { return *mApp->getGameManager(); }
  // Each run starts from an empty record, no flags and no guest.
  void fresh() {
    std::fill(std::begin(game().mGameRecord), std::end(game().mGameRecord), uint8_t(0));
    game().clearGameFlags();
    game().setGuestInfo(0);
  }
  template <class M>
  M* make(int32_t order, int32_t page) {
    if (mHolder) mHolder->detach(true);
    mHolder = new cHudWork;
    mHolder->attachToLayer(mScene, kLayer);
    auto* menu = static_cast<M*>(M::create(mHolder.get(), 0, order, page, 0));
    attachSubPanel(*mHolder, menu);
    EXPECT_TRUE(mEngine->runUntil([&] { return menu->mPilotSub->mIsOpened != 0; }, 90, "the pilot's page opens"));
    return menu;
  }
  static Area areaOf(QelObjSeq* seq) {
    Area all;
    for (const Area& a : spritearea::seqAreas(seq)) {
      all.left = std::min(all.left, a.left);
      all.right = std::max(all.right, a.right);
      all.bottom = std::min(all.bottom, a.bottom);
      all.top = std::max(all.top, a.top);
    }
    return all;
  }
  // Runs the script; a key of -1 ends the run's keys. Calls `sample` every
  // 60 frames.
  template <class F>
  void play(const std::vector<Set23Press>& script, uint32_t frames, F sample) {
    size_t next = 0;
    for (uint32_t f = 1; f <= frames; ++f) {
      if (next < script.size() && script[next].frame == f) {
        tap(script[next].key);
        ++next;
      } else {
        mEngine->stepFrames(1);
      }
      if (f % 60 == 0) sample();
    }
  }

  cScene* mScene = nullptr;
  cHudWork::SPtr mHolder;
};

TEST_F(Set23Demo, TheGuestsListsStayOnTheScreenAndEveryNewRowHasAHelpLine) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  game().setGuestInfo(6);
  for (int32_t flag : {326, 325, 427, 322, 429, 318, 321, 323, 320, 324, 248, 249}) game().setGameFlag(flag, true);
  auto* menu = make<cHudWorkPauseMenuSkarle>(0, 0);
  mEngine->stepFrames(20);
  cHudWorkSkarleSub* pilot = menu->mPilotSub.get();
  ASSERT_EQ(pilot->mSubList->mRowCount, 9);
  for (cHudWorkSubListBase* l : {static_cast<cHudWorkSubListBase*>(pilot->mMainList.get()),
                                 static_cast<cHudWorkSubListBase*>(pilot->mSubList.get()),
                                 static_cast<cHudWorkSubListBase*>(pilot->mCounterList.get()),
                                 static_cast<cHudWorkSubListBase*>(pilot->mMiscList.get()),
                                 static_cast<cHudWorkSubListBase*>(pilot->mKeyList.get())})
    for (int32_t i = 0; i < l->mRowCount; ++i) {
      expectInside(areaOf(l->mRows[i]->mTextSeq.get()), spritearea::screenArea(), "a guest row's text");
      if (l->mRows[i]->mIconSeq) expectInside(areaOf(l->mRows[i]->mIconSeq.get()), spritearea::screenArea(), "a guest row's icon");
    }
  expectInside(areaOf(pilot->mNameSeq.get()), spritearea::screenArea(), "the guest's name");
  EXPECT_TRUE(menu->mSlash->mSlashSeq && menu->mSlash->mSlashSeq->trackHash() == hashName("Slash"));

  cTextResUpdater::SPtr loader(new cTextResUpdater("txt_info.tb2", cTextResUpdater::kWaited));
  ASSERT_TRUE(mEngine->runUntil([&] { return loader->table() && loader->table()->image(); }, 60, "the help lines"));
  std::vector<const char*> labels;
  for (const auto& w : cHudWorkSubWinMaMain::kOmlLook.weapons)
    if (w.text) labels.push_back(w.text);
  for (const auto& w : cHudWorkSubWinMaSub::kOmlLook.weapons)
    if (w.text) labels.push_back(w.text);
  for (const auto& m : cHudWorkSubWinMaManeuver::kOmlLook.maneuvers)
    if (m.text) labels.push_back(m.text);
  for (const char* label : cHudWorkSubWinPassenger::kOmlLook.texts)
    if (label) labels.push_back(label);
  for (const auto& w : cHudWorkSubListSkarleWeaponSub::kWeapons) labels.push_back(w.item.label);
  for (const char* label : {"SKARLE_MAIN", "SKARLE_COUNTER", "SKARLE_EX1", "SKARLE_EX2", "SKARLE_CRUSHER",
                            "SKARLE_RETURN"})
    labels.push_back(label);
  for (const char* label : labels)
    for (const char* language : {"ja", "en"})
      EXPECT_GT(std::string(loader->table()->getText(label, language).c_str()).size(), 3u) << label << " " << language;
}

// The guest's page as the pause menu opens it: the page's frame on the
// screen, each list's box and title inside it, every row's text and icon
// inside its list's box, and the picture.
TEST_F(Set23Demo, TheGuestsPageKeepsEveryRowInsideItsListAndEveryListInsideThePage) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  game().setGuestInfo(6);
  for (int32_t flag : {326, 325, 427, 322, 429, 318, 321, 323, 320, 324, 248, 249}) game().setGameFlag(flag, true);
  auto* menu = make<cHudWorkPauseMenuSkarle>(0, 0);
  stepFramesToPicture(30);
  cHudWorkSkarleSub* pilot = menu->mPilotSub.get();
  const std::vector<Area> base = spritearea::seqAreas(pilot->mMenuSeq.get());
  ASSERT_FALSE(base.empty()) << "the page's frame is drawn";
  const Area page = base[0];
  expectInside(page, spritearea::screenArea(), "the guest's page");
  const std::pair<cHudWorkSubListBase*, const char*> lists[] = {
      {pilot->mMainList.get(), "the main weapon"}, {pilot->mSubList.get(), "the sub-weapons"},
      {pilot->mCounterList.get(), "the counter"},  {pilot->mMiscList.get(), "the extras"},
      {pilot->mKeyList.get(), "the keys"}};
  for (const auto& [list, what] : lists) {
    SCOPED_TRACE(what);
    // The list's title picture is its box: the rim and the title above it.
    const std::vector<Area> frame = spritearea::seqAreas(list->mIconSeq.get());
    ASSERT_FALSE(frame.empty()) << "the list's box is drawn";
    for (const Area& a : frame) expectInside(a, page, std::string(what) + "'s box and title");
    ASSERT_GT(list->mRowCount, 0);
    for (int32_t i = 0; i < list->mRowCount; ++i) {
      const auto& row = list->mRows[i];
      expectInside(areaOf(row->mTextSeq.get()), frame[0], std::string(what) + " row " + std::to_string(i));
      if (row->mIconSeq && row->mIconSeq->mParams.mVisible)
        expectInside(areaOf(row->mIconSeq.get()), frame[0], std::string(what) + " row " + std::to_string(i) + "'s icon");
    }
  }
  // The name plate stands in the title bar over the page.
  const std::vector<Area> top = spritearea::seqAreas(pilot->mTopSeq.get());
  ASSERT_FALSE(top.empty()) << "the title bar is drawn";
  expectInside(top[0], spritearea::screenArea(), "the title bar");
  expectInside(areaOf(pilot->mNameSeq.get()), top[0], "the guest's name");
  const std::string diff = matchGolden(capture(), "game/pause_screen", "guest_sub_screen");
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(Set23Demo, AScriptedRunOfEachMenuPlaysTheSameEveryTime) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  auto run = [&](std::vector<uint32_t>& hashes) {
    fresh();
    game().setGameFlag(cHudWorkPauseMenuLisme::kVehicleFlag, true);
    game().setGameFlag(306, true);
    auto* menu = make<cHudWorkPauseMenuLisme>(0, 0);
    // The pilot's page: to the counter, a binding, across to the tank's
    // page, a sub-weapon chosen and bound, closing.
    const std::vector<Set23Press> script = {{10, kSubKeyRight}, {30, kSubKeyShortcutL}, {50, kSubKeyNextPage},
                                       {100, kSubKeyRight}, {120, kSubKeyDown},    {130, kSubKeyDecide},
                                       {140, kSubKeyShortcutR}, {200, kSubKeyClose}};
    play(script, 300, [&] {
      uint32_t h = 2166136261u;
      h = set23Hash(h, menu->mPage);
      if (menu->mPilotSub) h = set23Hash(set23Hash(h, menu->mPilotSub->mFocusPanel), menu->mPilotSub->mShortCut->mEntries[0]);
      h = set23Hash(set23Hash(h, menu->mVehicleSub->mFocusPanel), menu->mVehicleSub->mSubWin->mCursor);
      for (uint32_t b : {27u, 28u, 43u, 48u, 62u, 63u}) h = set23Hash(h, game().recordByte(b));
      hashes.push_back(h);
    });
    EXPECT_EQ(menu->mFinished, 1);
    EXPECT_EQ(menu->mPage, 1);
    EXPECT_EQ(game().vehicle2SubWeapon(), 2) << "entered level with the main weapon, one down: the third";
    EXPECT_EQ(game().recordByte(63), 5) << "its code on ZR";
  };
  std::vector<uint32_t> first, second;
  run(first);
  run(second);
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(first, second);

  // The guest's menu.
  auto runGuest = [&](std::vector<uint32_t>& hashes) {
    fresh();
    game().setGuestInfo(6);
    cPlSkarleInformation* info = game().getGuestInfo();
    ASSERT_NE(info, nullptr);
    for (int32_t flag : {326, 325, 427, 309, 312}) game().setGameFlag(flag, true);
    auto* menu = make<cHudWorkPauseMenuSkarle>(0, 0);
    // The guest's page: down to the grid, across, a choice and a binding;
    // the tank's page: a main weapon and a binding; closing.
    const std::vector<Set23Press> script = {{10, kSubKeyDown}, {30, kSubKeyRight}, {40, kSubKeyDecide},
                                       {50, kSubKeyShortcutL}, {70, kSubKeyNextPage}, {120, kSubKeyDown},
                                       {130, kSubKeyDecide}, {140, kSubKeyShortcutR}, {200, kSubKeyClose}};
    play(script, 300, [&] {
      uint32_t h = 2166136261u;
      h = set23Hash(h, menu->mPage);
      h = set23Hash(set23Hash(h, menu->mPilotSub->mFocusPanel), menu->mPilotSub->mSubList->mCursor);
      h = set23Hash(set23Hash(h, menu->mVehicleSub->mFocusPanel), menu->mVehicleSub->mMainList->mCursor);
      h = set23Hash(set23Hash(h, info->mSideWeapon), info->mTopWeapon);
      for (uint8_t slot : info->mShortcut) h = set23Hash(h, slot);
      for (uint32_t b : {27u, 28u, 48u, 62u, 63u}) h = set23Hash(h, game().recordByte(b));
      hashes.push_back(h);
    });
    EXPECT_EQ(menu->mFinished, 1);
    EXPECT_EQ(info->mSideWeapon, 1) << "CantreTrigger in the side view";
    EXPECT_EQ(info->mShortcut[0], 2);
    EXPECT_EQ(game().vehicleMainWeapon(), 1) << "A-Cluster";
    EXPECT_EQ(game().recordByte(63), 2);
  };
  std::vector<uint32_t> guestFirst, guestSecond;
  runGuest(guestFirst);
  runGuest(guestSecond);
  EXPECT_EQ(guestFirst.size(), 5u);
  EXPECT_EQ(guestFirst, guestSecond);
}

}  // namespace
