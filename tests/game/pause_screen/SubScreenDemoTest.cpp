// The pilot's sub-screen on the demo data: the program booted, a test scene
// in place of the logo, the sub-screen's packages read from the data
// folder. What a player reads stays inside the screen and inside its
// window, the page matches its picture in either language, and a scripted
// run (the focus ring, a pair switch, a binding moved and cleared, the key
// and extra items, closing) plays the same on every run, hashed every 60
// frames.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/actor/cWork.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cMiniMapManager.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapFrame.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/pause_screen/cHudWorkPauseMenuDorran.h"
#include "game/pause_screen/cHudWorkPlSub.h"
#include "game/pause_screen/cHudWorkVantorSub.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/support/ProgramPicture.h"
#include "game/scenes/cResMiniMapData.h"
#include "tests/game/support/SpriteArea.h"
#include "tools/mapb/QelMapbWriter.h"

namespace {

using spritearea::Area;
using spritearea::expectInside;

class DemoSubScene : public cScene {
  QEL_DECLARE_SCENE_DTI(DemoSubScene)
 public:
  using cScene::cScene;
};
QEL_DEFINE_SCENE_DTI(DemoSubScene, cScene)

class SubScreenDemo : public ProgramPictureTest {
 protected:
  static constexpr int32_t kLayer = 19;

  void SetUp() override {
    start(true);
    ASSERT_TRUE(startOnScene(&DemoSubScene::sDTI));
    mScene = manager()->topScene();
    ASSERT_TRUE(loadPackages({"Sub_Pl01_Dorran.osb", "Sub_Pl01_Dorran_En.osb", "Sub_Pl01_G-Vantor.osb",
                              "Sub_Pl01_G-Vantor_En.osb", "Sub_Pl01_Parts.osb", "Icon_Weapon.osb",
                              "GraphicText02.osb"},
                             "the sub-screen's packages"));
  }
  void TearDown() override {
    if (mHolder) mHolder->detach(true);
    mHolder.reset();
    ProgramPictureTest::TearDown();
  }

  cGameManager& game() const { return *mApp->getGameManager(); }
  // The record and flags of a pilot with a little of everything.
  void equip() {
    for (int32_t flag : {318, 356, 357, 363, 248, 249, 250, 287, 291, 296}) game().setGameFlag(flag, true);
    game().pilotGunLevel() = 4;
    game().pilotMainWeapon() = 2;
    game().pilotSubWeapon() = 1;
    game().pilotCounter() = 0;
    game().pilotSubWeaponAmmo(0) = 7;
    game().pilotSubWeaponAmmo(1) = 8;
    game().mGameRecord[56] = 0;
    game().mGameRecord[57] = 0;
  }
  // The host opened as the pause menu leaves it after its slide.
  cHudWorkPlSub* open() {
    if (mHolder) mHolder->detach(true);
    mHolder = new cHudWork;
    mHolder->attachToLayer(mScene, kLayer);
    cHudWorkPlSub* host = cHudWorkPlSub::create(mHolder.get());
    EXPECT_TRUE(mEngine->runUntil([&] { return host->mIsOpened != 0; }, 60, "the host's opening"));
    host->resetFocus();
    host->mIsActive = 1;
    stepFramesToPicture(20);
    return host;
  }
  static bool shown(const QelObjSeq* s) { return s && s->mParams.mVisible; }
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
  // The window's frame (its first node: the rim) and everything its rows
  // draw inside it.
  // The passengers' mark plays no track: `marks` false leaves it out.
  template <class Rows>
  void expectRowsInside(cHudWorkSubWinBase* w, Rows& rows, const std::string& what, bool marks = true) {
    const std::vector<Area> frame = spritearea::seqAreas(w->mFrameSeq.get());
    ASSERT_FALSE(frame.empty()) << what;
    expectInside(frame[0], spritearea::screenArea(), what + "'s frame");
    for (size_t i = 1; i < frame.size(); ++i) expectInside(frame[i], frame[0], what + "'s title");
    for (auto& [key, row] : rows)
      for (QelObjSeq* s : {row.mIconSeq.get(), row.mLabelSeq.get(), marks ? row.mMarkSeq.get() : nullptr})
        if (s && s->mParams.mVisible)
          expectInside(areaOf(s), frame[0], what + " row " + std::to_string(key));
  }

  cScene* mScene = nullptr;
  cHudWork::SPtr mHolder;
};

// In each language the page reads its own package ("_En" for English), and
// its words stay inside their windows.
TEST_F(SubScreenDemo, WhatThePageShowsStaysInsideItsWindowsAndTheScreen) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  equip();
  for (const auto& [language, golden] : {std::pair{0, "pilot_sub_screen"}, std::pair{1, "pilot_sub_screen_english"}}) {
    SCOPED_TRACE(golden);
    mApp->setLanguage(language);
    cHudWorkPlSub* host = open();
    expectRowsInside(host->mMainWin.get(), host->mMainWin->mRows, "the main weapons");
    expectRowsInside(host->mSubWin.get(), host->mSubWin->mRows, "the sub-weapons");
    for (auto& [id, e] : host->mSubWin->mRows)
      if (e.mIsShown)
        for (const auto& digit : e.mCountSeqs)
          expectInside(areaOf(digit.get()), spritearea::seqAreas(host->mSubWin->mFrameSeq.get())[0],
                       "sub-weapon " + std::to_string(id) + "'s ammunition");
    expectRowsInside(host->mCounterWin.get(), host->mCounterWin->mRows, "the counters");
    expectRowsInside(host->mKeyWin.get(), host->mKeyWin->mRows, "the key items");
    expectRowsInside(host->mExtraWin.get(), host->mExtraWin->mRows, "the extra items");
    for (QelObjSeq* s : {host->mShortCut->mFrameSeq.get(), host->mShortCut->mButtonZLSeq.get(),
                         host->mShortCut->mButtonZRSeq.get(), host->mNameSeq.get(), host->mMonitor->mBaseSeq.get()})
      expectInside(areaOf(s), spritearea::screenArea(), "the page's parts");
    // Nothing but the help line's strip lies under the windows.
    for (cHudWorkSubWinBase* w : {static_cast<cHudWorkSubWinBase*>(host->mMainWin.get()),
                                  static_cast<cHudWorkSubWinBase*>(host->mKeyWin.get())})
      EXPECT_GE(spritearea::seqAreas(w->mFrameSeq.get())[0].bottom, -100.0f);
    const std::string diff = matchGolden(capture(), "game/pause_screen", golden);
    EXPECT_TRUE(diff.empty()) << diff;
  }
}

TEST_F(SubScreenDemo, ThePauseMenuShowsThePilotsPageWithItsPageButtonsInTheLowerCorners) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  ASSERT_TRUE(loadPackages({"Sub_Map.osb", "parts.osb", "Sub_MapChip.osb"}, "the map page's packages"));
  equip();
  mHolder = new cHudWork;
  mHolder->attachToLayer(mScene, kLayer);
  // The dungeon's order: the pilot's page in the middle; a slide brings it
  // from the vehicle's page on the left.
  auto* menu = static_cast<cHudWorkPauseMenuDorran*>(cHudWorkPauseMenuDorran::create(mHolder.get(), 1, 1, 0, 0));
  attachSubPanel(*mHolder, menu);
  ASSERT_TRUE(mEngine->runUntil([&] { return menu->mPilotSub->mIsOpened != 0; }, 60, "the pilot's host opens"));
  tap(kSubKeyNextPage);
  stepFramesToPicture(40);
  ASSERT_EQ(menu->mPage, 1);
  EXPECT_EQ(menu->mPilotSub->mIsActive, 1);
  EXPECT_EQ(menu->mPilotSub->mObjController.mPosition.x, 0.0f);
  const Area left = areaOf(menu->mButtonL.get()), right = areaOf(menu->mButtonR.get());
  expectInside(left, spritearea::screenArea(), "the left page button");
  expectInside(right, spritearea::screenArea(), "the right page button");
  EXPECT_LT(left.right, -180.0f) << "at the left side";
  EXPECT_GT(right.left, 180.0f) << "at the right side";
  // Below the windows of the page's sides.
  for (cHudWorkSubWinBase* w : {static_cast<cHudWorkSubWinBase*>(menu->mPilotSub->mMainWin.get())})
    EXPECT_LT(left.top, spritearea::seqAreas(w->mFrameSeq.get())[0].bottom);
  EXPECT_LT(right.top, areaOf(menu->mPilotSub->mMonitor->mBaseSeq.get()).bottom);
  EXPECT_TRUE(menu->mButtonL->mParams.mVisible && menu->mButtonR->mParams.mVisible);
  const std::string diff = matchGolden(capture(), "game/pause_screen", "pause_menu_pilot_page");
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(SubScreenDemo, TheTanksPageAndTheHelpStripStayInsideTheirWindowsAndTheScreen) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  ASSERT_TRUE(loadPackages({"Sub_Map.osb", "parts.osb", "Sub_MapChip.osb"}, "the map page's packages"));
  cTextResUpdater::SPtr help(new cTextResUpdater("txt_info.tb2", cTextResUpdater::kWaited));
  ASSERT_TRUE(mEngine->runUntil([&] { return help->table() && help->table()->image(); }, 60, "the help lines"));
  // Every weapon, maneuver and passenger listed, two maneuvers on.
  for (int32_t flag : {347, 348, 349, 350, 351, 352, 353, 354, 345, 346}) game().setGameFlag(flag, true);
  game().vehicleMainWeapon() = 1;
  game().vehicleSubWeapon() = 2;
  game().mGameRecord[48] = 0x5;
  for (const int32_t language : {int32_t(cApplication::kLanguageEnglish), 0}) {
    SCOPED_TRACE(language);
    mApp->setLanguage(language);
    if (mHolder) mHolder->detach(true);
    mHolder = new cHudWork;
    mHolder->attachToLayer(mScene, kLayer);
    // The first stage's order: the tank's page first, opened on it.
    auto* menu = static_cast<cHudWorkPauseMenuDorran*>(cHudWorkPauseMenuDorran::create(mHolder.get(), 0, 1, 0, 0));
    attachSubPanel(*mHolder, menu);
    ASSERT_TRUE(mEngine->runUntil([&] { return menu->mPilotSub->mIsOpened != 0; }, 60, "the hosts open"));
    stepFramesToPicture(20);
    cHudWorkVantorSub* tank = menu->mVehicleSub.get();
    ASSERT_EQ(menu->hostOn(0), tank);
    EXPECT_EQ(tank->mIsActive, 1);
    expectRowsInside(tank->mMainWin.get(), tank->mMainWin->mRows, "the tank's main weapons");
    expectRowsInside(tank->mSubWin.get(), tank->mSubWin->mRows, "the tank's sub-weapons");
    expectRowsInside(tank->mManeuverWin.get(), tank->mManeuverWin->mRows, "the maneuvers");
    expectRowsInside(tank->mPassengerWin.get(), tank->mPassengerWin->mRows, "the passengers", false);
    EXPECT_EQ(tank->mSubWin->mRowCount, 7);
    EXPECT_EQ(tank->mManeuverWin->mRowCount, 4);
    const Area maneuvers = spritearea::seqAreas(tank->mManeuverWin->mFrameSeq.get())[0];
    for (auto& [m, row] : tank->mManeuverWin->mRows)
      if (shown(row.mSwitchSeq.get()))
        expectInside(areaOf(row.mSwitchSeq.get()), maneuvers, "maneuver " + std::to_string(m) + "'s switch");
    for (QelObjSeq* s : {tank->mShortCut->mButtonZLSeq.get(), tank->mShortCut->mButtonZRSeq.get(),
                         tank->mNameSeq.get(), tank->mMonitor->mBaseSeq.get(), tank->mMonitor->mPictureSeq.get()})
      expectInside(areaOf(s), spritearea::screenArea(), "the tank page's parts");
    // The strip shows the help line of the row under the cursor, standing
    // inside the strip while it waits to scroll.
    cHudWorkSubTextWin* strip = menu->mTextWin.get();
    EXPECT_STREQ(strip->mLabel.c_str(), "GVANTOR_SUB_CRUSHER");
    const Area bottom = areaOf(strip->mBottomSeq.get());
    expectInside(bottom, spritearea::screenArea(), "the help strip");
    for (cHudWorkSubWinBase* w : {static_cast<cHudWorkSubWinBase*>(tank->mPassengerWin.get()),
                                  static_cast<cHudWorkSubWinBase*>(tank->mMainWin.get())})
      EXPECT_GT(spritearea::seqAreas(w->mFrameSeq.get())[0].bottom, bottom.top) << "the windows stand above the strip";
    auto lineArea = [&] {
      cTextSprite* line = strip->mText->textSprite();
      return line && line->sprite() && line->sprite()->sprite ? spritearea::spriteArea(*line->sprite()->sprite)
                                                               : Area();
    };
    ASSERT_FALSE(lineArea().empty()) << "the help line draws nothing";
    expectInside(lineArea(), bottom, "the help line");
    if (language == 0) {
      const std::string diff = matchGolden(capture(), "game/pause_screen", "vantor_sub_screen");
      EXPECT_TRUE(diff.empty()) << diff;
    }
    // Every row's line starts inside the strip, the longest too.
    std::vector<const char*> labels;
    for (const auto& w : cHudWorkSubWinMaMain::kMaLook.weapons) labels.push_back(w.text);
    for (const auto& w : cHudWorkSubWinMaSub::kMaLook.weapons) labels.push_back(w.text);
    for (const auto& m : cHudWorkSubWinMaManeuver::kMaLook.maneuvers) labels.push_back(m.text);
    for (const char* label : cHudWorkSubWinPassenger::kMaLook.texts) labels.push_back(label);
    for (const char* label : labels) {
      strip->setText(label);
      expectInside(lineArea(), bottom, std::string("the help line of ") + label);
    }
    if (language != 0) continue;
    // Scrolled half out of the strip on the left, the line draws nothing
    // beyond the strip's end: that band of the picture is the same as with
    // the line hidden.
    strip->setText(labels.front());
    stepFramesToPicture(uint32_t(cHudWorkSubTextWin::kStandFrames) + 40);
    ASSERT_LT(lineArea().left, bottom.left - 16) << "the line runs out of the strip";
    ASSERT_GT(lineArea().right, bottom.left + 16);
    const QelGpuImage scrolled = capture();
    strip->mText->QelObjParams::mVisible = 0;
    stepFramesToPicture(1);
    const QelGpuImage hidden = capture();
    strip->mText->QelObjParams::mVisible = 1;
    ASSERT_EQ(scrolled.width, hidden.width);
    const float scale = std::min(scrolled.width / 416.0f, scrolled.height / 240.0f);
    const float ox = (scrolled.width - 416.0f * scale) / 2, oy = (scrolled.height - 240.0f * scale) / 2;
    const int32_t x1 = int32_t(ox + (bottom.left + 208.0f) * scale) - 1;
    const int32_t y0 = int32_t(oy + (120.0f - bottom.top) * scale), y1 = int32_t(oy + (120.0f - bottom.bottom) * scale);
    int differing = 0;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, int32_t(scrolled.height)); ++y)
      for (int32_t x = 0; x < x1; ++x) {
        const size_t i = size_t(y) * scrolled.width + size_t(x);
        if (scrolled.pixels[i] != hidden.pixels[i]) ++differing;
      }
    EXPECT_EQ(differing, 0) << "pixels of the help line left of its strip";
  }
}

TEST_F(SubScreenDemo, EveryRowHasAHelpLineInBothLanguages) {
  cTextResUpdater::SPtr loader(new cTextResUpdater("txt_info.tb2", cTextResUpdater::kWaited));
  ASSERT_TRUE(mEngine->runUntil([&] { return loader->table() && loader->table()->image(); }, 60, "the help lines"));
  std::vector<const char*> labels;
  for (const auto& row : cHudWorkSubWinMainWeaponVer2::kRows) labels.push_back(row.text);
  for (const auto& entry : cHudWorkSubWinSubWeapon::SubWeaponEntryTable) labels.push_back(entry.text);
  for (const auto& counter : cHudWorkSubWinCounter::kCounterTable) labels.push_back(counter.text);
  for (const auto& item : cHudWorkSubWinKey::kItemTable) labels.push_back(item.text);
  for (const auto& item : cHudWorkSubWinExtra::kItemTable) labels.push_back(item.text);
  for (const char* label : {"LISME_SUB_I-HIX", "LISME_SUB_UNCHAIN", "LISME_SUB_KEY13"}) labels.push_back(label);
  EXPECT_EQ(labels.size(), 34u);
  for (const auto& w : cHudWorkSubWinMaMain::kMaLook.weapons) labels.push_back(w.text);
  for (const auto& w : cHudWorkSubWinMaSub::kMaLook.weapons) labels.push_back(w.text);
  for (const auto& m : cHudWorkSubWinMaManeuver::kMaLook.maneuvers) labels.push_back(m.text);
  for (const char* label : cHudWorkSubWinPassenger::kMaLook.texts) labels.push_back(label);
  for (const char* label : labels)
    for (const char* language : {"ja", "en"})
      EXPECT_GT(std::string(loader->table()->getText(label, language).c_str()).size(), 3u) << label << " " << language;
}

// A key held for one frame at a frame of the run.
struct Press {
  uint32_t frame;
  int32_t key;  // -1: the pause menu's end request
};

uint32_t mixHash(uint32_t h, int32_t v) {
  for (int i = 0; i < 4; ++i) h = (h ^ ((uint32_t(v) >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}

TEST_F(SubScreenDemo, AScriptedRunPlaysTheSameEveryTime) {
  const Press script[] = {
      {10, kSubKeyRight},  {30, kSubKeyRight},     {50, kSubKeyRight},     // the ring: sub, counters, main
      {70, kSubKeyRight},  {90, kSubKeyDown},      {100, kSubKeyDecide},   // the pair line: Search to Torch
      {120, kSubKeyShortcutL}, {130, kSubKeyShortcutR}, {140, kSubKeyShortcutR},  // bind, move, clear
      {160, kSubKeyDown},  {180, kSubKeyRight},    {200, kSubKeyRight},    // key items, their right cell, extras
      {220, kSubKeyLeft},  {250, -1},
  };
  auto run = [&](std::vector<uint32_t>& hashes) {
    equip();
    cHudWorkPlSub* host = open();
    size_t next = 0;
    for (uint32_t f = 1; f <= 360; ++f) {
      if (next < std::size(script) && script[next].frame == f) {
        if (script[next].key < 0)
          host->mEndRequest = 1;
        else
          tap(script[next].key);
        ++next;
      } else {
        mEngine->stepFrames(1);
      }
      if (f == 135) EXPECT_EQ(game().recordByte(57), 11) << "the binding moved to ZR";
      if (f % 60 != 0) continue;
      uint32_t h = 2166136261u;
      for (int32_t v : {host->mFocusPanel, int32_t(host->mMainWin->mCursor), int32_t(host->mSubWin->mCursor),
                        int32_t(host->mCounterWin->mCursor), int32_t(host->mKeyWin->mCursor),
                        int32_t(host->mKeyWin->mColumn), int32_t(host->mExtraWin->mCursor)})
        h = mixHash(h, v);
      for (uint32_t b : {40u, 41u, 42u, 56u, 57u}) h = mixHash(h, game().recordByte(b));
      hashes.push_back(h);
    }
    EXPECT_EQ(game().pilotSubWeapon(), 2) << "the pair switched to the torch";
    EXPECT_EQ(game().recordByte(56), 0);
    EXPECT_EQ(game().recordByte(57), 0) << "moved, then cleared";
    EXPECT_EQ(host->mFocusPanel, cHudWorkPlSub::kKey);
    EXPECT_EQ(host->mKeyWin->mColumn, 1) << "entered from the right";
    EXPECT_EQ(host->mEndRequest, 0) << "closed";
    EXPECT_EQ(host->mMainWin->mEndRequest, 0);
  };
  std::vector<uint32_t> first, second;
  // The run is checked by its state alone: the devices skip the pixels.
  qelGpuSetPixelsSkipped(true);
  run(first);
  run(second);
  qelGpuSetPixelsSkipped(false);
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// The map page's rooms on the demo art: a map larger than the window, every
// room visited, the pilot in its lower right room with a door, a warp point
// and an item, scrolled as far as the window lets that room go.
TEST_F(SubScreenDemo, TheMapPagesRoomsStayInsideItsFrameWithTheMarkerAndIconsInsideTheirRoom) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  ASSERT_TRUE(loadPackages({"Sub_Map.osb", "Sub_MapChip.osb"}, "the map page's packages"));
  const uint32_t areaCode = 0x1000002, width = 30, height = 14, column = 29, row = 13;
  qelmapb::Map m;
  m.width = width;
  m.height = height;
  for (uint32_t i = 0; i < width * height; ++i) {
    m.cellWords.push_back(qelmapb::cellWord(1, 1, 1, 1, 0, 1));
    m.cellValues.push_back(i % 11);
  }
  const qelmapb::Bytes bytes = qelmapb::write(m);
  QelSharedBuffer::SPtr buffer(new QelSharedBuffer(int32_t(bytes.size())));
  std::memcpy(buffer->data(), bytes.data(), bytes.size());
  cResMiniMapData::SPtr data(new cResMiniMapData(getMapFileName(areaCode & 0xff)));
  ASSERT_TRUE(data->setData(buffer)) << data->refusal();
  uint8_t* record = game().getAreaMapData(areaCode & 0xff);
  std::memset(record, 0xff, (width * height + 7) / 8);
  cWork::SPtr pilot(new cWork(0, 0, 0, 0));
  pilot->setControllerPosition(QelVec3(416.0f * float(column) + 100, 240.0f * float(height - 1 - row) + 100, 0));
  game().setPlayer(pilot.get());
  cMiniMapManager::SPtr manager(new cMiniMapManager);
  manager->setMap(getMapFileHash(areaCode), reinterpret_cast<uint32_t*>(record));

  mHolder = new cHudWork;
  mHolder->attachToLayer(mScene, kLayer);
  auto* frame = new cHudMiniMapFrame(0, 0, kLayer, kLayer);
  auto* view = new cHudMiniMapView(0, 0, 0, 0);
  for (cHudWork* w : {static_cast<cHudWork*>(frame), static_cast<cHudWork*>(view)}) {
    mHolder->addChild(w);
    w->QelObjParams::mParent = mHolder.get();
  }
  view->setup(areaCode, manager.get(), 0, 0, kLayer, true);
  for (uint32_t kind : {0u, 4u, 9u}) view->addIcon(manager.get(), int32_t(column), int32_t(row), kind, 0, 0, 0);
  view->computeExtents(manager.get(), 0);
  view->centerOnRooms();
  ASSERT_GT(view->warpCount(), 0u);
  view->selectWarp(0);
  view->keepInView(view->getWarpCursorPos());
  // The frame opens, then the rooms take the pilot's place as the screen
  // refreshes them each frame.
  mEngine->stepFrames(20);
  view->setPlayerPos(pilot->mObjController.mPosition);
  view->refreshRooms(manager.get(), true, false, 0, true);
  stepFramesToPicture(1);

  const std::vector<Area> frameAreas = spritearea::seqAreas(frame->frame());
  ASSERT_FALSE(frameAreas.empty());
  const Area window = frameAreas[0];
  expectInside(window, spritearea::screenArea(), "the map frame");
  int shownRooms = 0;
  for (const auto& [index, r] : view->rooms()) {
    if (!shown(r.base.get())) continue;
    ++shownRooms;
    const Area room = areaOf(r.base.get());
    expectInside(room, window, "room " + std::to_string(index));
  }
  EXPECT_GT(shownRooms, 200) << "the window full of rooms";

  const auto& playerRoom = view->rooms().at(row * width + column);
  const Area room = areaOf(playerRoom.base.get());
  ASSERT_TRUE(shown(view->marker()));
  expectInside(areaOf(view->marker()), room, "the player marker");
  for (const auto& icon : playerRoom.icons)
    if (icon) expectInside(areaOf(icon->sprite()), room, "an icon of the player's room");
  ASSERT_TRUE(shown(view->warpCursor()));
  const Area ring = areaOf(view->warpCursor());
  EXPECT_NEAR((ring.left + ring.right) / 2, (room.left + room.right) / 2, 1.0f) << "the warp cursor's middle";
  EXPECT_NEAR((ring.bottom + ring.top) / 2, (room.bottom + room.top) / 2, 1.0f) << "the warp cursor's middle";
  const std::string diff = matchGolden(capture(), "game/pause_screen", "map_page_rooms");
  EXPECT_TRUE(diff.empty()) << diff;
  game().setPlayer(nullptr);
}

// The area plate on the demo art, its shoulder marks shown as the map
// page shows them when the area has other maps to switch to: each mark
// stands on the plate beside the name, clear of it, for the widest names.
TEST_F(SubScreenDemo, TheAreaPlatesShoulderMarksStandOnThePlateClearOfTheAreasName) {
  skipPixels();
  ASSERT_TRUE(loadPackages({"Sub_Map.osb"}, "the map page's package"));
  mHolder = new cHudWork;
  mHolder->attachToLayer(mScene, kLayer);
  auto* area = new cHudMiniMap::cHudMiniMapArea(0, 0, 0, 0);
  mHolder->addChild(area);
  area->QelObjParams::mParent = mHolder.get();
  const std::pair<uint32_t, uint32_t> maps[] = {{0x1000002, 1}, {0x2010005, 3}, {0x300001a, 1}, {0x8000010, 1}};
  for (const auto& [map, floor] : maps) {
    SCOPED_TRACE(testing::Message() << "map 0x" << std::hex << map);
    area->setMap(map, kLayer);
    area->setAreaName(map, floor);
    stepFramesToPicture(1);
    ASSERT_TRUE(shown(area->markZL()) && shown(area->markZR()));
    const std::vector<Area> plates = spritearea::seqAreas(area->plate());
    ASSERT_FALSE(plates.empty());
    Area name = areaOf(area->name());
    for (QelObjSeq* part : area->name()->subSequences()) {
      const Area a = areaOf(part);
      name.left = std::min(name.left, a.left);
      name.right = std::max(name.right, a.right);
    }
    ASSERT_FALSE(name.empty());
    expectInside(name, plates[0], "the area's name");
    const Area left = areaOf(area->markZL()), right = areaOf(area->markZR());
    expectInside(left, plates[0], "the left shoulder mark");
    expectInside(right, plates[0], "the right shoulder mark");
    EXPECT_LT(left.right, name.left) << "the left mark clear of the name";
    EXPECT_GT(right.left, name.right) << "the right mark clear of the name";
  }
}

}  // namespace
