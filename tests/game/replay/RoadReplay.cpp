#include "tests/game/replay/RoadReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/object/QelDTI.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/menus/cHudNewPlanet.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneStageSelect.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/replay/RoadScreens.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

bool playerShotOut(bool (*kind)(QelWorkBase*)) {
  cGameManager* game = getGameManager();
  cWorkGroup* shots = game ? game->getWorkGroup(cWorkGroup::kPlayerShots) : nullptr;
  bool out = false;
  if (shots) shots->forEach([&](QelWorkBase* work) { out = out || !kind || kind(work); });
  return out;
}

uint32_t topArea() {
  cApplication* app = getCurrentApplication();
  cSceneStage* stage = app ? cSceneStage::dtiCast(app->getSceneManager()->topScene()) : nullptr;
  return stage ? stage->mAreaCode : 0;
}

namespace {

// The save file with the setting's language and window; false when it
// cannot be read.
bool giveSetting(qelsave::Bytes& file, const ScreenSetting& setting) {
  qelsave::Bytes plain;
  std::string error;
  if (!qelsave::decodeSaveFile(file, plain, error)) return false;
  cDataManager image;
  qelsave::buildDefaultImage(image);
  if (!image.load(plain.data(), plain.size())) return false;
  const uint8_t language = setting.japanese ? 0 : 1, windowed = setting.fullScreen ? 0 : 1;
  if (image.setting(cDataManager::kSetLanguage, language) == language &&
      image.setting(cDataManager::kSetWindowed, windowed) == windowed &&
      image.setting(cDataManager::kSetWindowSize, 2) == 2)
    return true;
  qelsave::setSetting(image, cDataManager::kSetLanguage, language);
  qelsave::setSetting(image, cDataManager::kSetWindowed, windowed);
  qelsave::setSetting(image, cDataManager::kSetWindowSize, 2);
  file = qelsave::encodeSaveFile(image);
  return true;
}

// The setting a save file gives (English in the window without one).
const ScreenSetting& settingOf(const qelsave::Bytes& file) {
  qelsave::Bytes plain;
  std::string error;
  cDataManager image;
  qelsave::buildDefaultImage(image);
  if (file.empty() || !qelsave::decodeSaveFile(file, plain, error) || !image.load(plain.data(), plain.size()))
    return kScreenSettings[0];
  const bool japanese = image.setting(cDataManager::kSetLanguage, 1) == 0,
             fullScreen = image.setting(cDataManager::kSetWindowed, 1) == 0;
  for (const ScreenSetting& s : kScreenSettings)
    if (s.japanese == japanese && s.fullScreen == fullScreen) return s;
  return kScreenSettings[0];
}

// The screens of a leg: each frame its log names, and each its cue asks
// for, is drawn alone, captured and checked by the table's rules.
struct LegScreens {
  LegScreens(const RoadLeg& leg, const ScreenSetting& setting) : leg(leg), setting(setting) {}
  const RoadLeg& leg;
  const ScreenSetting& setting;
  std::vector<std::string> seen;
  std::string pending;
  size_t next = 0;
  // The screens the cues asked for, in order.
  std::vector<std::string> cued;
  bool wanted() const { return !leg.log.screens.empty() || !leg.screenCues.empty(); }
  void look(uint32_t frame) {
    if (!pending.empty()) {
      const ScreenShot shot = endScreenCapture(setting.japanese);
      const auto it = roadScreens().find(pending);
      if (it == roadScreens().end())
        ADD_FAILURE() << leg.name << " shows the screen " << pending << ", which the road's table of screens lacks";
      else
        checkScreen(pending, setting, shot, it->second.rules);
      seen.push_back(pending);
      pending.clear();
      qelGpuSetPixelsSkipped(true);
    }
    while (next < leg.log.screens.size() && leg.log.screens[next].frame <= frame) ++next;
    if (next < leg.log.screens.size() && leg.log.screens[next].frame == frame + 1) pending = leg.log.screens[next].name;
    for (const auto& cue : leg.screenCues) {
      if (!pending.empty()) break;
      if (!(pending = cue(frame)).empty()) cued.push_back(pending);
    }
    if (pending.empty()) return;
    qelGpuSetPixelsSkipped(false);
    beginScreenCapture();
  }
};

// Where a leg's screens stand, for writing its "screen" lines: with
// QEL_ROAD_SCOUT set, each leg prints the frames after which the top scene
// changes, a talk page or message stands, a boss fight's step changes, the
// map's panel opens or closes, or its new-planet notice comes or goes.
struct Scout {
  std::string scene;
  PageWatch pages;
  int32_t bossStep = -1;
  void look(const std::string& leg, uint32_t frame) {
    const std::string now = topSceneName();
    if (now != scene) std::printf("scout %s %u scene %s\n", leg.c_str(), frame, now.c_str());
    scene = now;
    if (const std::vector<Shown> shown = shownNow(); pages.stands(shown))
      std::printf("scout %s %u %s: %.60s\n", leg.c_str(), frame, shown.back().what.c_str(), textOf(shown.back()).c_str());
    const cEventBossState* boss = bossEventState();
    const int32_t step = boss ? int32_t(boss->mStep) : -1;
    if (step != bossStep) std::printf("scout %s %u boss step %d\n", leg.c_str(), frame, step);
    bossStep = step;
    cSceneStageSelect* map = cSceneStageSelect::current();
    cHudStageSelectBtnInfo* button = map ? map->mButtonInfo.get() : nullptr;
    const int32_t panel = button && (button->mPanelFlags & cHudStageSelectInfoBase::kOpen) ? map->mSelectIndex : -1;
    if (panel != mapPanel) std::printf("scout %s %u map panel %d\n", leg.c_str(), frame, panel);
    mapPanel = panel;
    const bool notice = liveOnLayers<cHudNewPlanet>() != nullptr;
    if (notice != newPlanet) std::printf("scout %s %u new-planet notice %s\n", leg.c_str(), frame, notice ? "on" : "off");
    newPlanet = notice;
  }
  int32_t mapPanel = -1;
  bool newPlanet = false;
};

// Each stage of the road as a player first sees it: once the stage has
// stood a second, no fade running, its frame is drawn and held to what
// every stage shows: no stand-in pattern, and each vehicle pad standing on
// its floor. Every stage is looked at once on the road.
struct RoadStageLook {
  static constexpr int32_t kSettleFrames = 60;
  std::set<uint32_t>& seen;
  std::string leg;
  uint32_t area = 0;
  int32_t settled = 0;
  bool looking = false, drawing = false;

  void after(uint32_t frame) {
    if (drawing) {
      drawing = false;
      qelGpuSetPixelsSkipped(true);
      check(frame);
      return;
    }
    const uint32_t now = topArea();
    if (now != area) {
      area = now;
      settled = 0;
      looking = now != 0 && seen.insert(now).second;
    }
    if (!looking) return;
    cApplication* app = getCurrentApplication();
    if (app == nullptr || app->getSceneManager()->isFading()) {
      settled = 0;
      return;
    }
    if (++settled < kSettleFrames) return;
    looking = false;
    drawing = true;
    qelGpuSetPixelsSkipped(false);
  }

  void check(uint32_t frame) const {
    char what[96];
    std::snprintf(what, sizeof what, "%s, stage 0x%x at frame %u", leg.c_str(), area, frame);
    QelGpuImage image;
    QelSGraEng* gfx = QelSGraEng::getInstance();
    ASSERT_TRUE(gfx && gfx->device().mDevice && qelGpuSucceeded(gfx->device().mDevice->capture(nullptr, image)))
        << what << ": the frame was not captured";
    EXPECT_EQ(findCheckerboard(image), "") << what << ": a stand-in checkerboard is drawn";
    cWorkGroup* gimmicks = getGameManager() ? getGameManager()->getWorkGroup(cWorkGroup::kGimmicks) : nullptr;
    if (gimmicks == nullptr) return;
    gimmicks->forEach([&](QelWorkBase* work) {
      cGmkWork17Base* pad = cGmkWork17Base::dtiCast(work);
      if (pad == nullptr || pad->getViewType() != 0) return;
      QelVec3 at;
      pad->getPosition(at);
      const uint32_t under = pad->getMapCodeAt({at.x, at.y - 1.0f, 0}), over = pad->getMapCodeAt({at.x, at.y + 1.0f, 0});
      EXPECT_TRUE((under & 0xFF) != 0 && (over & 0xFF) == 0)
          << what << ": the pad at x " << at.x << ", y " << at.y << " stands on no floor (map code under it 0x"
          << std::hex << under << ", over it 0x" << over << std::dec << ")";
    });
  }
};

// The works a leg must meet: each frame, the children of the scene's
// layers are held to the classes not seen yet.
struct CreationSeer : ReplayWatch {
  explicit CreationSeer(const std::vector<std::string>& names) : names(names), seen(names.size(), false) {
    for (const std::string& name : names) types.push_back(QelDTI::findByName(name.c_str()));
  }
  void look() override {
    if (std::find(seen.begin(), seen.end(), false) == seen.end()) return;
    QelSSceneContext* contexts = QelSSceneContext::getInstance();
    QelSceneContext* context = contexts != nullptr ? contexts->current() : nullptr;
    if (context == nullptr) return;
    for (int32_t layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      for (const auto& child : context->layerTask(layer)->getChildren()) {
        QelWorkBase* work = dynamic_cast<QelWorkBase*>(child.get());
        if (work == nullptr) continue;
        for (size_t i = 0; i < types.size(); ++i)
          if (!seen[i] && types[i] != nullptr && types[i]->isBaseOf(work->getDTI())) seen[i] = true;
      }
  }
  void expectSeen(const std::string& leg) const {
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_NE(types[i], nullptr) << leg << ": no class is named " << names[i];
      EXPECT_TRUE(seen[i]) << leg << ": no " << names[i] << " was created";
    }
  }
  std::vector<std::string> names;
  std::vector<const QelDTI*> types;
  std::vector<bool> seen;
};

std::vector<RoadLegRun> playLegs(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave,
                                 std::set<uint32_t>& seen);

}  // namespace

std::set<uint32_t> sStagesLooked;

std::vector<RoadLegRun> playRoad(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave) {
  sStagesLooked.clear();
  return playLegs(legs, firstSave, sStagesLooked);
}

const std::set<uint32_t>& roadStagesLooked() { return sStagesLooked; }

namespace {

std::vector<RoadLegRun> playLegs(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave,
                                 std::set<uint32_t>& seen) {
  std::vector<RoadLegRun> runs;
  qelsave::Bytes carried = firstSave;
  for (const RoadLeg& leg : legs) {
    GameReplaySetup setup;
    setup.name = "road";
    const ScreenSetting& setting = leg.setting ? *leg.setting : settingOf(carried);
    // A first start takes the system's language.
    struct Locale {
      explicit Locale(const ScreenSetting* setting) : set(setting != nullptr) {
        if (set) setenv("LANG", setting->japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
      }
      ~Locale() {
        if (set) unsetenv("LANG");
      }
      bool set;
    } locale(leg.setting);
    if (leg.setting && !carried.empty()) {
      EXPECT_TRUE(giveSetting(carried, setting)) << leg.name << ": the save the road carries";
    }
    if (setting.fullScreen) setup.displayModes = {{1920, 1080, 60, QelGpuFormat::X8R8G8B8}};
    // Only the frames of its screens are drawn.
    LegScreens screens(leg, setting);
    setup.pixels = screens.wanted();
    setup.sceneOnSkippedFrames = false;
    Scout scout;
    const bool scouting = std::getenv("QEL_ROAD_SCOUT") != nullptr;
    RoadStageLook look{seen, leg.name};
    setup.watch = [&leg, &screens, &scout, &look, scouting](uint32_t frame) {
      if (scouting) scout.look(leg.name, frame);
      if (leg.watch) leg.watch(frame);
      look.after(frame);
      if (screens.wanted()) screens.look(frame);
      // The stage's look draws its frame whatever the screens skip.
      if (look.drawing) qelGpuSetPixelsSkipped(false);
    };
    QelTSharedPointer<ReplayWatch> helper;
    QelTSharedPointer<RoadFight> fight;
    QelTSharedPointer<CreationSeer> creations;
    setup.started = [&carried, &leg, &helper, &fight, &creations, &screens](QelTestEngine&) {
      if (screens.wanted()) qelGpuSetPixelsSkipped(true);
      if (!leg.creates.empty()) {
        creations = new CreationSeer(leg.creates);
        attachReplayWatch(creations.get());
      }
      if (leg.helper) {
        helper = leg.helper();
        attachReplayWatch(helper.get());
      }
      if (!leg.fights.empty()) {
        fight = new RoadFight(leg.name, leg.fights);
        attachReplayWatch(fight.get());
      }
      if (carried.empty()) return;
      // For a fight search on a leg's start save (qel_fight_search --save):
      // with QEL_ROAD_SAVES naming a folder, each leg's save is kept there
      // as <leg>.save.
      if (const char* keep = std::getenv("QEL_ROAD_SAVES"); keep != nullptr && *keep != '\0')
        qelsave::writeFile((std::filesystem::path(keep) / (leg.name + ".save")).string(), carried);
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path(), ec);
      EXPECT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), carried)) << "the save the road carries";
    };
    setup.finished = [&carried, &leg, &helper, &fight, &creations, &screens](QelTestEngine&) {
      if (screens.wanted()) {
        QelSceneGraph::setDrawWatch(nullptr, nullptr);
        qelGpuSetPixelsSkipped(false);
      }
      if (helper) helper->detach();
      if (fight) fight->detach();
      if (creations) {
        creations->detach();
        if (!leg.stopOnceParted) creations->expectSeen(leg.name);
      }
      // No file is a save too: the next leg then starts as this one did.
      carried.clear();
      if (std::filesystem::exists(cTaskBackup::filePath())) {
        EXPECT_TRUE(qelsave::readFile(cTaskBackup::filePath(), carried)) << leg.name << ": the save cannot be read";
      }
      if (leg.finished) leg.finished();
      // A leg expected to part from its log is checked by nothing at its end.
      if (fight && !leg.stopOnceParted) fight->expectWon();
    };
    if (leg.stopOnceParted) setup.stopOnceParted = &leg.log.checkpoints;
    RoadLegRun run;
    run.name = leg.name;
    run.played = playGameReplay(leg.log, setup);
    run.screens = screens.seen;
    if (!leg.stopOnceParted) {
      // Every screen its log names was reached, in order.
      std::vector<std::string> named, reached;
      for (const QelReplayLog::Screen& s : leg.log.screens) named.push_back(s.name);
      for (const std::string& s : screens.seen)
        if (std::find(named.begin(), named.end(), s) != named.end()) reached.push_back(s);
      EXPECT_EQ(reached, named) << leg.name << " (" << setting.name << "): the screens reached";
      EXPECT_EQ(screens.cued.size(), leg.screenCues.size())
          << leg.name << ": the screens its cues wait for did not all come (came: " << testing::PrintToString(screens.cued)
          << ")";
    }
    const ::testing::AssertionResult match = qelReplayCheckpointsMatch(leg.log.checkpoints, run.played);
    if (!match) run.mismatch = leg.name + ": " + match.message();
    runs.push_back(std::move(run));
    if (leg.sideTrip.empty()) continue;
    std::vector<RoadLegRun> side = playLegs(leg.sideTrip, carried, seen);
    runs.insert(runs.end(), std::make_move_iterator(side.begin()), std::make_move_iterator(side.end()));
  }
  return runs;
}

}  // namespace

std::vector<const RoadLeg*> roadInPlayOrder(const std::vector<RoadLeg>& legs) {
  std::vector<const RoadLeg*> order;
  for (const RoadLeg& leg : legs) {
    order.push_back(&leg);
    const std::vector<const RoadLeg*> side = roadInPlayOrder(leg.sideTrip);
    order.insert(order.end(), side.begin(), side.end());
  }
  return order;
}

bool recordedRoad(const std::vector<RoadLeg>& legs, const std::vector<RoadLegRun>& runs) {
  if (qelReplayRecording()) {
    const std::vector<const RoadLeg*> played = roadInPlayOrder(legs);
    for (size_t i = 0; i < played.size() && i < runs.size(); ++i) {
      std::ofstream out(gameReplayPath(played[i]->name));
      out << played[i]->log.withCheckpoints(runs[i].played);
      EXPECT_TRUE(out.good()) << "cannot write " << played[i]->name;
    }
    return true;
  }
  for (const RoadLegRun& run : runs)
    if (!run.mismatch.empty()) ADD_FAILURE() << run.mismatch;
  return false;
}
