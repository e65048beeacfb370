// A replay of the spinner's fight in the demo dungeon's spinner hall, from
// boot on the demo data: a save whose first slot is the demo save's dungeon
// slot resumed in the corridor below the hall's boss doors is continued
// from the file select. The pilot walks up through the doors into the box:
// the fight walks him in, the doors close, the spinner appears and the
// battle begins. The pilot's main gun wins it, checked by the fight check:
// the spinner arcs onto its ellipse, circles it leg by leg and rests, takes
// the gun's shots and dies; the doors open again. The hash folds in the
// spinner's action, orbit angles, hit points and place. The fight is
// looked at as the player sees it: the spinner flashes white on the frame
// after a shot of his lands, and the boss gauge's life bar, once it has
// caught up with a hit, is as long on the screen as the hit points left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cMBsWorkA01* dungeonSpinner() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cMBsWorkA01* s = cMBsWorkA01::dtiCast(c.get())) return s;
  return nullptr;
}

void hashDungeonSpinner(QelStateHasher& h, void*) {
  if (cMBsWorkA01* s = dungeonSpinner()) {
    h.addValue(s->mActionHash);
    h.addValue(s->mOrbitAngle);
    h.addValue(s->mSweptAngle);
    h.addValue(s->mTravelledAngle);
    h.addValue(s->mEscapeAngle);
    h.addValue(s->getHp());
    h.addValue(s->mObjController.mPosition.x);
    h.addValue(s->mObjController.mPosition.y);
  }
}

// What the fight showed.
struct SpinnerHallWatch : ReplayWatch {
  void look() override {
    if (cEventBossState* state = bossEventState()) {
      if (state->mRecord.mCode == qeldemo::kSpinnerFight) {
        steps.insert(state->mStep);
        if (state->mRecord.mFlags & cEventBossRecord::Flags::kDefeated) defeated = true;
      }
      if (defeated && state->mStep == cEventBossState::kIdle) ended = true;
    }
    cMBsWorkA01* s = dungeonSpinner();
    if (s == nullptr) return;
    seen = true;
    home = s->home();
    actions.insert(s->mActionHash);
  }
  bool seen = false, defeated = false, ended = false;
  QelVec3 home;
  std::set<uint32_t> actions;
  std::set<int32_t> steps;
};

// How much of the spinner's sprite is near white: the share of its box's
// pixels whose every channel is above 200; -1 when it was not drawn.
float whiteShare(const ScreenShot& shot) {
  const ScreenShape* body = nullptr;
  for (const ScreenShape& s : shot.shapes)
    if (s.package == "Mbsa01_01.osb" && (!body || s.box.width() * s.box.height() > body->box.width() * body->box.height()))
      body = &s;
  if (!body) return -1.0f;
  size_t white = 0, count = 0;
  for (float y = body->box.bottom + 0.5f; y < body->box.top; y += 1.0f)
    for (float x = body->box.left + 0.5f; x < body->box.right; x += 1.0f) {
      bool inside = false;
      const uint32_t c = screenPixelAt(shot, x, y, &inside);
      if (!inside) continue;
      ++count;
      if ((c & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c >> 16 & 0xFF) > 200) ++white;
    }
  return count ? float(white) / float(count) : -1.0f;
}

// The fight pictured: a frame before the first hit, the frames after the
// first few hits that landed, and a few frames where the gauge had caught
// up with the hit points.
struct SpinnerLook {
  struct Gauge {
    float drawn, expected;
    int32_t hp;
  };
  float before = -1.0f;
  std::vector<float> hits;
  std::vector<Gauge> gauges;
  int32_t lastHp = -1, gaugedHp = -1;
  enum Kind { kNone, kBefore, kHit, kGauge } capturing = kNone;

  void after() {
    cMBsWorkA01* s = dungeonSpinner();
    cHudBossCockpit::SPtr gauge = cHudBossCockpit::getCurrent();
    const bool shown = s && gauge && gauge->boss() == s && (gauge->mFlags & cHudBossCockpit::kFlagAppeared);
    QelObjSeq* bar = gauge ? gauge->seq(cHudBossCockpit::kLifeBar) : nullptr;
    const int32_t hp = s ? s->getHp() : -1;
    if (capturing != kNone) {
      const ScreenShot shot = endScreenCapture(false);
      qelGpuSetPixelsSkipped(true);
      if (capturing == kBefore) before = whiteShare(shot);
      if (capturing == kHit) hits.push_back(whiteShare(shot));
      // A hit in the captured frame leaves the bar a step behind: not read.
      if (capturing == kGauge && s && bar && hp == lastHp)
        gauges.push_back({drawnLifeBarLength(shot, bar), s->getHpRate() * cHudBossCockpit::kFullWidth, hp});
      capturing = kNone;
    }
    const bool hit = s && lastHp >= 0 && hp < lastHp;
    lastHp = hp;
    if (!shown || bar == nullptr) return;
    const float target = s->getHpRate() * cHudBossCockpit::kFullWidth;
    if (before < 0.0f && hp == s->getHpMax() && s->mDamageBlink && s->mDamageBlink->mBlinkLevel == 0)
      capturing = kBefore;
    else if (hit && hits.size() < 3) capturing = kHit;
    else if (hp > 0 && hp != gaugedHp && gauges.size() < 3 && hp < s->getHpMax() &&
             std::fabs(bar->mParams.mLocalMatrix[0] - target) < 0.5f) {
      capturing = kGauge;
      gaugedHp = hp;
    }
    if (capturing == kNone) return;
    qelGpuSetPixelsSkipped(false);
    beginScreenCapture();
  }
};

TEST(DungeonSpinnerReplay, TheRecordedLogPasses_ThePilotFightsTheSpinnerBehindItsBossDoors) {
  QelTSharedPointer<SpinnerHallWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-spinner-hall";
  SpinnerLook look;
  setup.watch = [&look](uint32_t) { look.after(); };
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoDungeonSlot);
    const float below[2] = {qeldemo::kSpinnerDoorX, qeldemo::kSpinnerMarkerY};
    qelsave::setResume(data, 0, qelsave::kDemoDungeonArea, below);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new SpinnerHallWatch;
    attachReplayWatch(watch.get());
    qelAddStateHashField(&hashDungeonSpinner, nullptr);
  };
  setup.finished = [&watch, &look](QelTestEngine&) {
    qelRemoveStateHashField(&hashDungeonSpinner, nullptr);
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), qelsave::kDemoDungeonArea) << "the dungeon's map";
    ASSERT_TRUE(watch->seen) << "the hall's set made the spinner";
    EXPECT_FLOAT_EQ(watch->home.x, qeldemo::kSpinnerHomeX);
    EXPECT_FLOAT_EQ(watch->home.y, qeldemo::kSpinnerHomeY);
    for (int32_t step : {cEventBossState::kWalkIn, cEventBossState::kDoorsClose, cEventBossState::kBattle,
                         cEventBossState::kDoorsOpen})
      EXPECT_TRUE(watch->steps.count(step)) << "the fight's step " << step;
    for (const char* a : {"coActionInitMove", "coSubActionMove", "coActionWait"})
      EXPECT_TRUE(watch->actions.count(hashName(a))) << a;
    EXPECT_TRUE(watch->defeated) << "the spinner was beaten";
    EXPECT_TRUE(watch->ended) << "the fight ran to its end";
    EXPECT_EQ(dungeonSpinner(), nullptr) << "the spinner ended as defeated";
    EXPECT_TRUE(game->isGameFlag(cEventBossState::row(qeldemo::kSpinnerFight).beatenFlag)) << "its beaten flag";
    ASSERT_GE(look.before, 0.0f) << "the spinner was pictured before the first hit";
    ASSERT_EQ(look.hits.size(), 3u) << "the spinner was pictured after three hits";
    for (float white : look.hits)
      EXPECT_GT(white, look.before + 0.1f) << "a hit flashed the spinner white: " << white << " of it white, "
                                           << look.before << " before the first hit";
    ASSERT_EQ(look.gauges.size(), 3u) << "the gauge was pictured caught up with three hit points";
    for (const SpinnerLook::Gauge& g : look.gauges)
      EXPECT_NEAR(g.drawn, g.expected, 1.5f) << "the life bar drawn at " << g.hp << " hit points";
  };
  armFights(setup, "dungeon-spinner-hall.replay", {{"the spinner", isWork<cMBsWorkA01>}});
  checkGameReplay("dungeon-spinner-hall.replay", setup);
}

}  // namespace
