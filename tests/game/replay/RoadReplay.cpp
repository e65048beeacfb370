#include "tests/game/replay/RoadReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/object/QelDTI.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cTalkText.h"
#include "game/menus/cHudNewPlanet.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/players/cPlTHumanBase.h"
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

bool giveRoadSetting(std::vector<uint8_t>& file, const ScreenSetting& setting) {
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

namespace {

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

// Where a leg's screens stand, for writing its "screen" lines: with
// QEL_ROAD_SCOUT set, each leg prints the frames after which the top scene
// changes, a talk page or message stands, a boss fight's step changes, the
// map's panel opens or closes, or its new-planet notice comes or goes; and
// the frame each screen is captured in.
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

// The faces' packages of the pilot sets' own portraits (the first pilot's,
// the second's); null for a set without one.
const char* pilotFaces(int32_t pilotSet) {
  return pilotSet == 0 ? "Face01_" : pilotSet == 1 ? "Face02_" : nullptr;
}

// A top-view player stands on the map's floor, which its tiles draw: the
// pixels just beside and below the player's drawn body are not all black.
// True when they are (a room whose floor draws nothing).
bool floorUndrawnAroundTopViewPlayer(const ScreenShot& shot) {
  const cPlTHumanBase* player = dynamic_cast<const cPlTHumanBase*>(liveOnLayers<cPlWork>());
  cApplication* app = getCurrentApplication();
  if (shot.image.width == 0 || player == nullptr || app == nullptr || app->getSceneManager()->isFading()) return false;
  ScreenBox body{1e9f, -1e9f, 1e9f, -1e9f};
  for (const ScreenShape& s : shot.shapes)
    if (s.sequence != nullptr && s.sequence == player->bodySeq()) {
      body.left = std::min(body.left, s.box.left);
      body.right = std::max(body.right, s.box.right);
      body.bottom = std::min(body.bottom, s.box.bottom);
      body.top = std::max(body.top, s.box.top);
    }
  if (body.left > body.right) return false;
  constexpr float kAside = 6.0f;
  const float feet = body.bottom + 2.0f, middle = (body.left + body.right) / 2;
  int32_t looked = 0;
  for (const auto& [x, y] : {std::pair{body.left - kAside, feet}, std::pair{body.right + kAside, feet},
                             std::pair{middle, body.bottom - kAside}, std::pair{body.left - kAside, body.bottom - kAside},
                             std::pair{body.right + kAside, body.bottom - kAside}}) {
    bool inside = false;
    const uint32_t c = screenPixelAt(shot, x, y, &inside);
    if (!inside) continue;
    if ((c & 0xFFFFFFu) != 0) return false;
    ++looked;
  }
  return looked > 0;
}

// A top-view stage's view stays on its map: each corner of the view lies
// on a tile that a shown layer draws, so the camera has not followed the
// player past the room's walls into undrawn black. The corner that lies
// off the drawn map, as "north-east (555, 248)", or "" when all four are on
// it (or the picture is of no top-view stage in play).
std::string topViewCornerOffTheMap() {
  const cPlTHumanBase* player = dynamic_cast<const cPlTHumanBase*>(liveOnLayers<cPlWork>());
  cApplication* app = getCurrentApplication();
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  const QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
  if (player == nullptr || app == nullptr || app->getSceneManager()->isFading() || scroll == nullptr) return "";
  const float w = float(scroll->tileWidth()), h = float(scroll->tileHeight());
  if (w <= 0.0f || h <= 0.0f) return "";
  float view[4];
  getCameraViewRect(view);
  const auto drawn = [&](float x, float y) {
    for (uint32_t i = 0; i < scroll->layerCount(); ++i) {
      const QelScroll::QelLayer* layer = scroll->layer(i);
      if (layer == nullptr || !layer->mVisible) continue;
      // The layer's own position of the world point, as its chip draws it.
      const float lx = x + layer->mScrolled.x - scroll->viewPoint().x, ly = y + layer->mScrolled.y - scroll->viewPoint().y;
      if (lx < 0.0f || ly < 0.0f) continue;
      const uint32_t column = uint32_t(lx / w), row = uint32_t(ly / h);
      if (column >= layer->columns() || row >= layer->rows()) continue;
      if (!scroll->isClearTile(layer->tile(column, row))) return true;
    }
    return false;
  };
  constexpr float kInset = 1.0f;
  for (const auto& [name, x, y] :
       {std::tuple{"south-west", view[0] + kInset, view[1] + kInset}, std::tuple{"south-east", view[2] - kInset, view[1] + kInset},
        std::tuple{"north-west", view[0] + kInset, view[3] - kInset}, std::tuple{"north-east", view[2] - kInset, view[3] - kInset}})
    if (!drawn(x, y)) {
      char where[64];
      std::snprintf(where, sizeof(where), "%s (%.0f, %.0f)", name, x, y);
      return where;
    }
  return "";
}

// What every picture of the road holds to: no stand-in checkerboard, each
// side-view vehicle pad standing on its floor, a top-view player's floor
// drawn round it and the view's corners on its map's drawn tiles, and each
// talk's portrait the speaker's: the page's own
// portrait is drawn in its window, the pilot's page (the lower window)
// shows the pilot's face and the other window's never does, and no portrait
// stands beside a closed window.
void checkRoadPicture(const std::string& where, const ScreenShot& shot) {
  EXPECT_EQ(findCheckerboard(shot.image), "") << where << ": a stand-in checkerboard is drawn";
  EXPECT_FALSE(floorUndrawnAroundTopViewPlayer(shot))
      << where << ": the top-view stage draws nothing round the player (area 0x" << std::hex << topArea() << std::dec
      << ")";
  EXPECT_EQ(topViewCornerOffTheMap(), "")
      << where << ": the top-view stage's view reaches past its map's drawn tiles (area 0x" << std::hex << topArea()
      << std::dec << ")";
  cGameManager* game = getGameManager();
  if (cWorkGroup* gimmicks = game ? game->getWorkGroup(cWorkGroup::kGimmicks) : nullptr)
    gimmicks->forEach([&](QelWorkBase* work) {
      cGmkWork17Base* pad = cGmkWork17Base::dtiCast(work);
      if (pad == nullptr || pad->getViewType() != 0) return;
      QelVec3 at;
      pad->getPosition(at);
      const uint32_t under = pad->getMapCodeAt({at.x, at.y - 1.0f, 0}), over = pad->getMapCodeAt({at.x, at.y + 1.0f, 0});
      EXPECT_TRUE((under & 0xFF) != 0 && (over & 0xFF) == 0)
          << where << ": the pad at x " << at.x << ", y " << at.y << " stands on no floor (map code under it 0x"
          << std::hex << under << ", over it 0x" << over << std::dec << ")";
    });
  using namespace HudWorkTalk;
  std::set<const void*> shownFaces;
  const char* own = game ? pilotFaces(game->pilotSet()) : nullptr;
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts ? contexts->current() : nullptr;
  for (int32_t layer = 0; context && layer < QelSceneContext::kLayerCount; ++layer)
    for (const auto& child : context->layerTask(layer)->getChildren()) {
      const cHudWorkTalk* talk = dynamic_cast<const cHudWorkTalk*>(child.get());
      if (talk == nullptr || talk->isKill()) continue;
      for (int32_t slot : {int32_t(cHudWorkTalk::kMain), int32_t(cHudWorkTalk::kSub)}) {
        const cTalkWindow* window = talk->window(slot);
        const cTalkFace* face = talk->face(slot);
        if (window == nullptr || face == nullptr || face->portrait() == nullptr || face->mState != cTalkFace::kOpen)
          continue;
        const char* package = face->faceType() > 0 && face->faceType() < kFaceCount ? kTalkFaces[face->faceType()].package : "";
        const char* speaker = slot == cHudWorkTalk::kMain ? "the pilot's" : "the other speaker's";
        EXPECT_EQ(window->mState, cTalkWindow::kOpen) << where << ": the portrait " << package << " stands by a closed window";
        const bool drawn = std::any_of(shot.shapes.begin(), shot.shapes.end(), [&](const ScreenShape& s) {
          return s.sequence == face->portrait() && s.package == package;
        });
        EXPECT_TRUE(drawn) << where << ": " << speaker << " portrait " << package << " is not drawn";
        shownFaces.insert(face->portrait());
        if (own == nullptr) continue;
        const bool pilots = std::string(package).rfind(own, 0) == 0;
        EXPECT_EQ(pilots, slot == cHudWorkTalk::kMain)
            << where << ": " << speaker << " page shows the portrait " << package << " (the pilot's are " << own << "*)";
      }
    }
  for (const ScreenShape& s : shot.shapes)
    if (s.package.rfind("Face", 0) == 0 && s.owner.find("cTalkFace") != std::string::npos)
      EXPECT_TRUE(shownFaces.count(s.sequence)) << where << ": the portrait " << s.package << " is drawn with no page";
}

// The pictures a leg draws and what is held to them. The screens its log
// names and its cues ask for, and each stage as a player first sees it (a
// second into play, once the stage has made its player, no fade running:
// every stage is looked at once on the road), rasterise and are held to the
// road's picture checks and, the screens and the stages a road pictures, to
// their goldens. After each hit the player lands on a fighter the boss
// gauge shows, the next frame's draw commands are walked (no pixels) and
// the life bar read as the frame drew it: no shorter than the hit points
// left and, unless the fighter won hit points back, no longer than after
// the hit before; the first frame after a hit
// in which the bar has caught up with the hit points draws it as long as
// they are; and on a frame that rasterises its gold runs as far as it was
// drawn.
struct RoadLook {
  static constexpr int32_t kSettleFrames = 60;
  // How far a length read may stand off the one it is held to: its ends'
  // pixels.
  static constexpr float kBarSlack = 1.5f;
  RoadLook(const RoadLeg& leg, const ScreenSetting& setting, std::set<uint32_t>& stagesSeen, const char* stagePictures)
      : leg(leg), setting(setting), stagesSeen(stagesSeen), stagePictures(stagePictures) {}
  const RoadLeg& leg;
  const ScreenSetting& setting;
  // The screens captured and checked, in order, and the ones the cues asked
  // for.
  std::vector<std::string> seen, cued;
  // The fight check of the leg, or null.
  RoadFight* fight = nullptr;

  bool wanted() const { return !leg.log.screens.empty() || !leg.screenCues.empty(); }

  void after(uint32_t frame) {
    if (capturing) take(frame);
    while (next < leg.log.screens.size() && leg.log.screens[next].frame <= frame) ++next;
    if (next < leg.log.screens.size() && leg.log.screens[next].frame == frame + 1) pending = leg.log.screens[next].name;
    for (const auto& cue : leg.screenCues) {
      if (!pending.empty()) break;
      if (!(pending = cue(frame)).empty()) cued.push_back(pending);
    }
    stageWaits();
    gaugeWaits();
    if (pending.empty() && !stagePending && !gaugePending && !caughtUpPending) return;
    capturing = true;
    picture = !pending.empty() || stagePending;
    // A reading of the gauge alone needs the frame's draw commands, not its
    // pixels.
    if (picture) qelGpuSetPixelsSkipped(false);
    sceneSkipped = qelSceneSkippedWithPixels();
    if (!picture) qelSetSceneSkippedWithPixels(false);
    beginScreenCapture();
  }

 private:
  void take(uint32_t frame) {
    capturing = false;
    // A frame walked for the gauge alone reads the gauge alone.
    cHudBossCockpit* gauge = shownGauge();
    const ScreenShot shot = picture ? endScreenCapture(setting.japanese)
                                    : endSequenceCapture(gauge ? gauge->seq(cHudBossCockpit::kLifeBar) : nullptr, false);
    qelGpuSetPixelsSkipped(true);
    qelSetSceneSkippedWithPixels(sceneSkipped);
    if (!pending.empty()) {
      const auto it = roadScreens().find(pending);
      if (it == roadScreens().end())
        ADD_FAILURE() << leg.name << " shows the screen " << pending << ", which the road's table of screens lacks";
      else
        checkScreen(pending, setting, shot, it->second.rules);
      checkRoadPicture(leg.name + ", " + pending, shot);
      if (std::getenv("QEL_ROAD_SCOUT") != nullptr)
        std::printf("scout %s %u captured %s\n", leg.name.c_str(), frame, pending.c_str());
      seen.push_back(pending);
      pending.clear();
    }
    if (stagePending) {
      stagePending = false;
      char name[64], what[96];
      std::snprintf(what, sizeof what, "%s, stage 0x%x at frame %u", leg.name.c_str(), area, frame);
      if (stagePictures != nullptr) {
        std::snprintf(name, sizeof name, "%s%x", stagePictures, area);
        const auto it = roadScreens().find(name);
        if (it == roadScreens().end())
          ADD_FAILURE() << what << ": the road's table of screens has no " << name << " for the stage's start";
        else
          checkScreen(name, setting, shot, it->second.rules);
        seen.push_back(name);
      }
      checkRoadPicture(what, shot);
    }
    if (gaugePending || caughtUpPending) readGauge(frame, shot);
    gaugePending = caughtUpPending = false;
  }

  void stageWaits() {
    const uint32_t now = topArea();
    if (now != area) {
      area = now;
      settled = 0;
      looking = now != 0 && stagesSeen.count(now) == 0;
    }
    if (!looking) return;
    // Play begins once the stage has made its player: a landing's descent
    // comes before.
    cApplication* app = getCurrentApplication();
    if (app == nullptr || app->getSceneManager()->isFading() || liveOnLayers<cPlWork>() == nullptr) {
      settled = 0;
      return;
    }
    if (++settled < kSettleFrames) return;
    // A stage left before it was looked at is looked at when next entered.
    looking = false;
    stagesSeen.insert(area);
    stagePending = true;
  }

  // The gauge of a fighter of the leg: its boss, the fighter's body, with
  // the gauge in and its bar shown; null otherwise.
  cHudBossCockpit* shownGauge() const {
    cHudBossCockpit::SPtr gauge = cHudBossCockpit::getCurrent();
    cHitWork* boss = gauge ? gauge->boss() : nullptr;
    QelObjSeq* bar = gauge ? gauge->seq(cHudBossCockpit::kLifeBar) : nullptr;
    if (boss == nullptr || bar == nullptr || !bar->mParams.mVisible || !(gauge->mFlags & cHudBossCockpit::kFlagAppeared))
      return nullptr;
    for (const RoadFighter& f : leg.fights)
      if (f.gauge && f.body && f.body(boss)) return gauge.get();
    return nullptr;
  }

  void gaugeWaits() {
    if (fight == nullptr) return;
    int32_t lost = 0;
    for (size_t f = 0; f < leg.fights.size(); ++f) lost += fight->lost(f);
    cHudBossCockpit* gauge = shownGauge();
    if (lost != lostSeen) {
      lostSeen = lost;
      behind = true;
      gaugePending = gauge != nullptr;
      return;
    }
    // Caught up with the hit points since the last hit: the next frame
    // shows them, unless it brings a hit.
    if (!behind || gauge == nullptr) return;
    const float target = gauge->boss()->getHpRate() * cHudBossCockpit::kFullWidth;
    if (std::fabs(gauge->seq(cHudBossCockpit::kLifeBar)->mParams.mLocalMatrix[0] - target) >= 0.5f) return;
    behind = false;
    caughtUpPending = true;
    caughtUpHp = gauge->boss()->getHp();
  }

  void readGauge(uint32_t frame, const ScreenShot& shot) {
    cHudBossCockpit* gauge = shownGauge();
    if (gauge == nullptr) return;
    cHitWork* boss = gauge->boss();
    const QelObjSeq* bar = gauge->seq(cHudBossCockpit::kLifeBar);
    const float target = boss->getHpRate() * cHudBossCockpit::kFullWidth;
    char where[160];
    std::snprintf(where, sizeof where, "%s, frame %u: the boss gauge of %s at %d of %d hit points", leg.name.c_str(),
                  frame, boss->getDTI()->getName(), int(boss->getHp()), int(boss->getHpMax()));
    // The bar as the frame drew it: its sprites' span.
    ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
    for (const ScreenShape& s : shot.shapes)
      if (s.sequence == bar) {
        box.left = std::min(box.left, s.box.left);
        box.right = std::max(box.right, s.box.right);
      }
    const float drawn = box.left <= box.right ? box.width() : 0.0f;
    // A new boss, or one that won hit points back (a refill), starts the
    // bar afresh.
    if (boss != barBoss || boss->getHp() > barHp) lastDrawn = -1.0f;
    barBoss = boss;
    barHp = boss->getHp();
    if (gaugePending) {
      EXPECT_GE(drawn, target - kBarSlack) << where << ": its life bar is drawn " << drawn
                                           << " long, shorter than the hit points left (" << target << ")";
      if (lastDrawn >= 0.0f) {
        EXPECT_LE(drawn, lastDrawn + kBarSlack) << where << ": its life bar is drawn " << drawn
                                                << " long, longer than after the hit before (" << lastDrawn << ")";
      }
      lastDrawn = drawn;
    }
    // A hit in the frame drawn leaves the bar a step behind: not read.
    if (caughtUpPending && boss->getHp() == caughtUpHp) {
      EXPECT_NEAR(drawn, target, kBarSlack) << where << ": its life bar is drawn " << drawn
                                            << " long once caught up with the hit points";
    }
    // On a picture its gold runs as far as the bar was drawn. Over sprites
    // of the world the gauge is half transparent, its gold mixed with what
    // lies under it: not read.
    if (shot.image.width == 0 || bar->mParams.mLocalColor[3] < 0.99f) return;
    EXPECT_NEAR(drawnLifeBarLength(shot, bar), drawn, kBarSlack)
        << where << ": its life bar's gold runs other than the " << drawn << " the frame drew it";
  }

  size_t next = 0;
  std::string pending;
  bool capturing = false, picture = false, sceneSkipped = false, stagePending = false, gaugePending = false,
       caughtUpPending = false;
  std::set<uint32_t>& stagesSeen;
  const char* stagePictures;
  uint32_t area = 0;
  int32_t settled = 0;
  bool looking = false;
  int32_t lostSeen = 0, caughtUpHp = -1, barHp = 0;
  bool behind = false;
  const cHitWork* barBoss = nullptr;
  float lastDrawn = -1.0f;

 public:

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

struct RoadPlay {
  std::set<uint32_t>& stagesSeen;
  const char* stagePictures;
};
std::vector<RoadLegRun> playLegs(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave, RoadPlay& play);

}  // namespace

std::set<uint32_t> sStagesLooked;

std::vector<RoadLegRun> playRoad(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave,
                                 const char* stagePictures) {
  sStagesLooked.clear();
  RoadPlay play{sStagesLooked, stagePictures};
  return playLegs(legs, firstSave, play);
}

const std::set<uint32_t>& roadStagesLooked() { return sStagesLooked; }

namespace {

std::vector<RoadLegRun> playLegs(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave, RoadPlay& play) {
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
      EXPECT_TRUE(giveRoadSetting(carried, setting)) << leg.name << ": the save the road carries";
    }
    if (setting.fullScreen) setup.displayModes = {{1920, 1080, 60, QelGpuFormat::X8R8G8B8}};
    // Only the frames of its pictures are drawn.
    RoadLook screens(leg, setting, play.stagesSeen, play.stagePictures);
    setup.pixels = screens.wanted();
    setup.sceneOnSkippedFrames = false;
    Scout scout;
    const bool scouting = std::getenv("QEL_ROAD_SCOUT") != nullptr;
    setup.watch = [&leg, &screens, &scout, scouting](uint32_t frame) {
      if (scouting) scout.look(leg.name, frame);
      if (leg.watch) leg.watch(frame);
      screens.after(frame);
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
        screens.fight = fight.get();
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
      screens.fight = nullptr;
      if (fight) fight->detach();
      if (creations) {
        creations->detach();
        if (!leg.stopOnceParted && !leg.cutShort) creations->expectSeen(leg.name);
      }
      // No file is a save too: the next leg then starts as this one did.
      carried.clear();
      if (std::filesystem::exists(cTaskBackup::filePath())) {
        EXPECT_TRUE(qelsave::readFile(cTaskBackup::filePath(), carried)) << leg.name << ": the save cannot be read";
      }
      if (leg.cutShort) return;
      if (leg.finished) leg.finished();
      // A leg expected to part from its log is checked by nothing at its end.
      if (fight && !leg.stopOnceParted) fight->expectWon();
    };
    if (leg.stopOnceParted) setup.stopOnceParted = &leg.log.checkpoints;
    RoadLegRun run;
    run.name = leg.name;
    // Every file the leg's screens ask for is there: a run that logs one it
    // cannot load fails by the file's name. What it logs is passed on.
    ::testing::internal::CaptureStderr();
    run.played = playGameReplay(leg.log, setup);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    std::fputs(logged.c_str(), stderr);
    for (const std::string& line : failedLoadLines(logged)) ADD_FAILURE() << leg.name << ": " << line;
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
    for (const RoadLeg& fork : leg.forks) {
      // A fork looks at no stage for the road: its leg does.
      std::set<uint32_t> stagesSeen = play.stagesSeen;
      RoadPlay forkPlay{stagesSeen, nullptr};
      std::vector<RoadLegRun> forked = playLegs({fork}, carried, forkPlay);
      runs.insert(runs.end(), std::make_move_iterator(forked.begin()), std::make_move_iterator(forked.end()));
    }
    if (leg.sideTrip.empty()) continue;
    std::vector<RoadLegRun> side = playLegs(leg.sideTrip, carried, play);
    runs.insert(runs.end(), std::make_move_iterator(side.begin()), std::make_move_iterator(side.end()));
  }
  return runs;
}

}  // namespace

std::vector<const RoadLeg*> roadInPlayOrder(const std::vector<RoadLeg>& legs) {
  std::vector<const RoadLeg*> order;
  for (const RoadLeg& leg : legs) {
    order.push_back(&leg);
    for (const RoadLeg& fork : leg.forks) order.push_back(&fork);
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
