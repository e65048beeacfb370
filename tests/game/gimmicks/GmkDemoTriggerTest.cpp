// The demo trigger and the endless spawner on an idle stage whose events the
// tests start: the trigger's strict rectangle, firing on each entry once the
// events are started, and the spawner's camera area, its live limit, its
// paused count and its spawn points off the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkDemoTrigger.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tests/game/support/IdleStage.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

using GmkDemoTrigger::cGmkDemoTrigger;

// Runs the trigger and the spawner against a player and a camera that the tests move by hand. Two
// recording tasks, "main" and "common", write what they are asked into one shared log, and
// started() picks the main task's lines out of it. Both tasks are registered before the stage is
// told that its events are started, because the trigger waits for that. The spawner tests build on
// the same fixture and read the spawner's count and the enemy group, with held T02s standing in
// for live enemies.
class DemoTriggerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    stage = startScene<cIdleStage>();
    frames(1);
    EvCmdSeq::cDemo* demo = getGameManager()->getDemo();
    ASSERT_NE(demo, nullptr);
    mainTask = new RecordingEvent(demo, &log, "main");
    commonTask = new RecordingEvent(demo, &log, "common", false);
    demo->registEvent(hashName("main"), mainTask.get());
    demo->registEvent(hashName("common"), commonTask.get());
    // Set by hand; a test that needs the events not yet started clears it again before it places
    // its trigger.
    stage->mEventsBooted = true;
    player = place(new TestPlayer, 5);
    getGameManager()->setPlayer(player);
  }
  void TearDown() override {
    getGameManager()->setPlayer(nullptr);
    GameTest::TearDown();
  }
  cGmkDemoTrigger* trigger(int32_t event, int32_t width, int32_t height, float x = 200, float y = 100) {
    // The second argument packs both sizes in tiles, the width above the low eight bits: 4 by 2
    // gives 4 << 8 | 2 = 1026. The height must stay below 256 or it would run into the width.
    cGmkDemoTrigger* t = new cGmkDemoTrigger(event, width << 8 | height, 0, 0);
    t->setPosition(x, y, 0);
    return place(t, 2);
  }
  // The events started, in order, as "main" heard them.
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    // A firing writes a line for each of the two tasks, so counting the whole log would count it
    // twice.
    for (const std::string& line : log)
      if (line.rfind("main event", 0) == 0) out.push_back(line);
    return out;
  }
  void setCamera(float x, float y) { stage->getCamera()->mPosition = QelVec3(x, y, 0); }

  cIdleStage* stage = nullptr;
  std::vector<std::string> log;
  QelTSharedPointer<RecordingEvent> mainTask, commonTask;
  TestPlayer* player = nullptr;
};

TEST_F(DemoTriggerTest, FiresOnEachEntryIntoItsStrictRectangle) {
  // 4 by 2 tiles around (200, 100): x within 168 to 232, y within 84 to 116,
  // the edges outside.
  trigger(7, 4, 2);
  player->moveTo(0, 0);
  frames(3);
  EXPECT_TRUE(started().empty());
  // One pixel inside both far edges, 232 and 116.
  player->moveTo(231, 115);
  frames(5);
  EXPECT_EQ(started(), std::vector<std::string>{"main event 7"}) << "standing inside fires once";
  EXPECT_EQ(log.back(), "common event 7") << "then the common task is asked";
  // Standing on the edge counts as having left, which readies the trigger for the next entry.
  player->moveTo(232, 100);
  frames(2);
  EXPECT_EQ(started().size(), 1u) << "the right edge is outside";
  // One pixel inside the two near edges, 168 and 84.
  player->moveTo(169, 85);
  frames(2);
  EXPECT_EQ(started().size(), 2u) << "coming back fires again";
  player->moveTo(200, 116);
  frames(2);
  player->moveTo(200, 100);
  frames(2);
  EXPECT_EQ(started().size(), 3u);
}

TEST_F(DemoTriggerTest, ARectangleWithoutWidthOrHeightNeverFires) {
  // With no width the rectangle runs from x = 200 to x = 200, and as its edges are outside, not
  // even its centre lies within.
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << " by " << h);
    log.clear();
    cGmkDemoTrigger* t = trigger(3, w, h);
    player->moveTo(200, 100);
    frames(3);
    player->moveTo(0, 0);
    frames(1);
    player->moveTo(200, 100);
    frames(3);
    EXPECT_TRUE(started().empty());
    // The trigger is removed before the next pair is tried, so each case has only its own in the
    // scene.
    t->setKill(true);
    frames(1);
  }
}

TEST_F(DemoTriggerTest, WaitsForTheEventsToStartThenFiresInThatFrame) {
  stage->mEventsBooted = false;
  player->moveTo(200, 100);
  trigger(5, 2, 2);
  frames(10);
  EXPECT_TRUE(started().empty()) << "inside, but the events are not started";
  // The player has been inside all along, so the first check after the start counts as an entry.
  stage->mEventsBooted = true;
  frames(1);
  EXPECT_EQ(started(), std::vector<std::string>{"main event 5"});
  frames(5);
  EXPECT_EQ(started().size(), 1u);
}

class EndlessSpawnerTest : public DemoTriggerTest {
 protected:
  void SetUp() override {
    DemoTriggerTest::SetUp();
    // The camera stands where spawner() places its spawner by default, so the count runs unless a
    // test moves one of them.
    setCamera(208, 120);
  }
  cGmkEndlessPopEmT02* spawner(int32_t group, float x = 208, float y = 120) {
    cGmkEndlessPopEmT02* s = new cGmkEndlessPopEmT02(group, 0, 0, 0);
    s->setPosition(x, y, 0);
    return place(s, 2);
  }
  // T02s that are not run, only counted: they join the enemy group when made.
  cEmWorkT02* heldT02(int32_t a, int32_t b) {
    // The list owns these T02s, so dropping one from it is how a test lets an enemy die.
    held.push_back(new cEmWorkT02(a, b, 0, 0));
    return held.back().get();
  }
  static std::vector<cEmWorkT02*> liveT02s() {
    std::vector<cEmWork*> list;
    // The group holds enemies of other kinds too, and may hold killed ones, so both are filtered
    // out.
    getWorkGroup(cWorkGroup::kEnemies)->getEmWorkList(list);
    std::vector<cEmWorkT02*> out;
    for (cEmWork* e : list)
      if (cEmWorkT02* t = cEmWorkT02::dtiCast(e); t && !t->isKill()) out.push_back(t);
    return out;
  }
  std::vector<cEmWorkT02::SPtr> held;
};

// The area reaches 208 pixels to each side and 120 up and down. Around (1000, 1000) the corners
// (1208, 1120) and (792, 880) are still in, while 1209 and 879 lie one pixel beyond.
TEST_F(EndlessSpawnerTest, CountsOnlyWhileTheCameraIsInItsAreaBoundsIncluded) {
  cGmkEndlessPopEmT02* s = spawner(0, 1000, 1000);
  struct Case {
    float x, y;
    bool inside;
  };
  for (Case c : {Case{1208, 1120, true}, Case{792, 880, true}, Case{1209, 1000, false}, Case{1000, 879, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    setCamera(c.x, c.y);
    EXPECT_EQ(s->isCameraInArea(), c.inside);
  }
  setCamera(0, 0);
  // Nearly twice the longest interval of 210 frames, so a running count would have led to a spawn.
  frames(400);
  EXPECT_EQ(s->mElapsed, 0.0f);
  EXPECT_TRUE(liveT02s().empty());
}

TEST_F(EndlessSpawnerTest, SpawnsAT02OfItsGroupJustOffTheScreen) {
  startStageScroll(qelscroll::basicMap(1, 1));
  cGmkEndlessPopEmT02* s = spawner(4);
  uint32_t frame = 0;
  while (liveT02s().empty() && frame < 300) {
    // The camera is set again before each frame, since the spawn points below are worked out from
    // (208, 120).
    setCamera(208, 120);
    frames(1);
    ++frame;
  }
  ASSERT_EQ(liveT02s().size(), 1u);
  // The interval is one of 150, 180 and 210 frames.
  EXPECT_TRUE(frame >= 150 && frame <= 212) << frame;
  cEmWorkT02* t = liveT02s()[0];
  EXPECT_EQ(t->mCreateArgs[0], 4);
  // The second value 1 is what makes the T02 count toward the spawner's own limit.
  EXPECT_EQ(t->mCreateArgs[1], 1);
  EXPECT_EQ(t->mCreateArgs[2], 0);
  EXPECT_EQ(t->mWorkDef, cEmWorkT02::kWorkDef);
  const QelVec3 at = t->mObjController.mPosition;
  bool onASpawnPoint = false;
  for (const QelVec3& off : cGmkEndlessPopEmT02::kSpawnOffsets)
    onASpawnPoint |= std::hypot(at.x - (208 + off.x), at.y - (120 + off.y)) <= cEmWorkT02::kStrongSpeed;
  EXPECT_TRUE(onASpawnPoint) << "within its first step of a spawn point: " << at.x << ", " << at.y;
  EXPECT_LT(s->mElapsed, 2.0f) << "the count starts over";
}

TEST_F(EndlessSpawnerTest, OnlyItsOwnGroupsSecondValueOneT02sCountTowardTheLimit) {
  cGmkEndlessPopEmT02* s = spawner(2);
  struct Case {
    int32_t a, b;
    bool counts;
  };
  for (Case c : {Case{2, 1, true}, Case{2, 0, false}, Case{3, 1, false}, Case{2, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    // Each case starts with two T02s that count and adds its own as the third: (2, 1) reaches the
    // limit, while another second value or another group leaves the number at two.
    held.clear();
    heldT02(2, 1);
    heldT02(2, 1);
    EXPECT_FALSE(s->isLimitReached());
    heldT02(c.a, c.b);
    EXPECT_EQ(s->isLimitReached(), c.counts);
  }
}

TEST_F(EndlessSpawnerTest, ThreeLiveEnemiesPauseTheCountWhichGoesOnWhenOneDies) {
  cGmkEndlessPopEmT02* s = spawner(1);
  // Shorter than the shortest interval of 150 frames, so no enemy of the spawner's own joins the
  // three made below.
  frames(100);
  const float before = s->mElapsed;
  EXPECT_GT(before, 90.0f);
  for (int i = 0; i < 3; ++i) heldT02(1, 1);
  frames(200);
  EXPECT_EQ(s->mElapsed, before) << "paused, not reset";
  // Two are left, which is below the limit.
  held.pop_back();
  frames(10);
  // The count grows by one a frame, and at about 110 it is still short of an interval, so no
  // restart blurs the comparison.
  EXPECT_EQ(s->mElapsed, before + 10.0f);
}

TEST_F(EndlessSpawnerTest, WithEveryCheckPointSolidTheIntervalPassesWithoutASpawn) {
  // A screen of solid tiles (code 16).
  startStageScroll(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, '#')), {{'#', 16}}));
  // The solid map is 26 by 15 tiles, 416 by 240 pixels, and the camera at (208, 120) looks at its
  // middle.
  cGmkEndlessPopEmT02* s = spawner(0);
  float peak = 0.0f;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    // The count falls back when an interval ends, so its highest value is kept to show that a
    // whole interval did pass.
    peak = std::max(peak, s->mElapsed);
  }
  EXPECT_TRUE(liveT02s().empty());
  EXPECT_GE(peak, 149.0f);
  // At least 149 of the 300 frames went into the first interval, so fewer than 151 can be left; a
  // count that never restarted would be near 300.
  EXPECT_LT(s->mElapsed, 300.0f - 149.0f) << "the interval was consumed and the count started over";
}

TEST_F(EndlessSpawnerTest, ItsSetKindsMakeTheTriggerAndTheSpawner) {
  QelSSetEng::getInstance()->registerSetKinds();
  // The integers after the kind code go to the constructor: 9 is the event and 3 << 8 | 2 = 770
  // unpacks to 3 by 2 tiles. The work def is the kind's low part, 0x1D = 29 here and 0xE0 = 224
  // for the spawner.
  QelWorkBase::SPtr t(QelSSetEng::findSetKind(6, 0x1D).create(QelVec3(10, 20, 0), 0x6001D, 9, 3 << 8 | 2, 0, 0, 0));
  cGmkDemoTrigger* trig = static_cast<cGmkDemoTrigger*>(t.get());
  ASSERT_NE(trig, nullptr);
  EXPECT_EQ(trig->eventNumber(), 9);
  EXPECT_EQ(trig->widthTiles(), 3);
  EXPECT_EQ(trig->heightTiles(), 2);
  EXPECT_EQ(trig->mWorkDef, 29u);
  EXPECT_EQ(trig->mObjController.mPosition.x, 10.0f);
  QelWorkBase::SPtr p(QelSSetEng::findSetKind(6, 0xE0).create(QelVec3(30, 40, 0), 0x600E0, 5, 0, 0, 0, 0));
  cGmkEndlessPopEmT02* pop = cGmkEndlessPopEmT02::dtiCast(p.get());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->mCreateArgs[0], 5);
  EXPECT_EQ(pop->mWorkDef, 224u);
  EXPECT_EQ(pop->mObjController.mPosition.y, 40.0f);
}

}  // namespace
