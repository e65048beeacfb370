// Area A's scripts as a player meets them: the side view's talks with their
// guards, flags and skips, event 9's ability, the exit steps when the map
// is left mid-demo, the top view's boss demos, and the side view's bob of
// the map's first two scroll layers.
#include <cmath>

#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/event_scripts/cEvA_Side.h"
#include "game/event_scripts/cEvA_Side_ShareParams.h"
#include "game/event_scripts/cEvA_Top.h"
#include "game/flow/cSaveBytes.h"
#include "game/gimmicks/cGmkBaseEventBossShareParams.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using AreaASide = ScriptTest;
using AreaATop = ScriptTest;

// Event 2 is requested three times: played through with its skip refused, held back by game flag
// 96, then played again with the skip accepted. Game flag 96 guards against a repeat, while system
// flag 1 records the complete run that makes skipping possible.
TEST_F(AreaASide, AnArrivalTalkPlaysOnceAndMayBeSkippedOnlyAfterOneCompleteRun) {
  cEvA_Side* area = boot(new cEvA_Side(demo));
  EXPECT_TRUE(request(2));
  frames(1);
  EXPECT_TRUE(game()->isGameFlag(96)) << "the guard flag is set before anything plays";
  EXPECT_TRUE(demoRunning());
  ASSERT_GE(untilTalk(), 0);
  skip();
  frames(2);
  EXPECT_TRUE(talking()) << "never completed: the skip is refused";
  ASSERT_TRUE(readToEnd());
  EXPECT_TRUE(game()->isSystemFlag(1));
  EXPECT_FALSE(area->isBusy()) << "talk-demo mode is left";
  EXPECT_EQ(seq->keyLockCount(), 0);
  EXPECT_FALSE(hasFlag(cTaskEvent::kDemoSwitch));

  // Requested again: the guard holds, nothing is queued.
  EXPECT_TRUE(request(2)) << "the coroutine starts and returns at once";
  frames(1);
  EXPECT_EQ(seq->commandCount(), 0u);
  EXPECT_FALSE(demoRunning()) << "its exit step ended the demo";
  // -1 means that no talk opened within the 60 frames.
  EXPECT_EQ(untilTalk(60), -1);

  // Once played to its end it may be skipped.
  game()->setGameFlag(96, false);
  // Clearing the guard is enough to play it again. System flag 1 stays set from the first run, so
  // this time the skip works.
  EXPECT_TRUE(request(2));
  ASSERT_GE(untilTalk(), 0);
  skip();
  frames(2);
  EXPECT_FALSE(talking());
  EXPECT_TRUE(seq->isEnd());
  ASSERT_TRUE(readToEnd(100));
}

TEST_F(AreaASide, ASkipDuringATalkEndsTheWholeBatchAndTheDemoStillCloses) {
  cEvA_Side* area = boot(new cEvA_Side(demo));
  // In these scripts an event's system flag is one below its number, so event 4 uses bit 3.
  // Setting it beforehand lets the very first run be skipped.
  game()->mSystemFlags[0] |= 1u << 3;  // event 4 has been seen to its end once
  EXPECT_TRUE(request(4));
  ASSERT_GE(untilTalk(), 0);
  frames(5);
  skip();
  frames(2);
  EXPECT_FALSE(talking());
  EXPECT_TRUE(seq->isEnd()) << "the three talks after the first went with it";
  EXPECT_EQ(untilTalk(300), -1);
  EXPECT_FALSE(demoRunning());
  EXPECT_FALSE(area->isBusy());
  EXPECT_EQ(seq->keyLockCount(), 0);
  EXPECT_TRUE(game()->isSystemFlag(3));
  EXPECT_TRUE(game()->isGameFlag(98));
}

TEST_F(AreaASide, EventNineNeedsItsFourFlagsAndAddsTheTanksAbilityBit) {
  boot(new cEvA_Side(demo));
  struct Case {
    const char* what;
    std::vector<int32_t> set;
    bool plays;
  };
  // The first row meets the conditions: 1, 307 and 102 set, 103 clear. Each later row breaks
  // exactly one of them.
  const Case cases[] = {
      {"after the boss", {1, 307, 102}, true},
      {"flag 307 clear", {1, 102}, false},
      {"flag 1 clear", {307, 102}, false},
      {"flag 102 clear", {1, 307}, false},
      {"already played", {1, 307, 102, 103}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one game, so flags left by the row before have to be cleared first.
    for (int32_t f : {1, 102, 103, 307}) game()->setGameFlag(f, false);
    for (int32_t f : c.set) game()->setGameFlag(f, true);
    // System flag 8 must start clear as well, or a row that does not play would inherit it from
    // the first.
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    // A new game's bit 0 and another bit the event must keep.
    cSaveBytes::put32(game()->mGameRecord + cGameManager::kRecAbility, 0x9);
    EXPECT_TRUE(request(9));
    if (c.plays) {
      ASSERT_GE(untilTalk(400), 0) << "after the fade out, the wait and the fade in";
      ASSERT_TRUE(readToEnd());
    } else {
      EXPECT_EQ(untilTalk(200), -1);
    }
    // The record starts with bits 0 and 3, which is 0x9. The event adds bit 2, so 0x9 becomes 0xD
    // and the bits already there survive.
    EXPECT_EQ(cSaveBytes::get32(game()->mGameRecord + cGameManager::kRecAbility), c.plays ? 0xDu : 0x9u);
    EXPECT_EQ(game()->isSystemFlag(8), c.plays);
    // Flag 103 is set at the end if the event played or if the row set it itself. The one row with
    // four flags is the one that includes 103.
    EXPECT_EQ(game()->isGameFlag(103), c.plays || c.set.size() == 4);
    EXPECT_FALSE(demoRunning());
  }
}

TEST_F(AreaASide, LeavingTheMapMidDemoRunsTheExitSteps) {
  boot(new cEvA_Side(demo));
  EXPECT_TRUE(request(2));
  ASSERT_GE(untilTalk(), 0);
  // Ends the events while a talk is still open, so the script cannot reach its normal end and the
  // demo has to be closed by its exit steps.
  demo->endEvents();
  frames(2);
  EXPECT_FALSE(demoRunning());

  // A boss demo ended early still lets the boss state go on.
  boot(new cEvA_Top(demo));
  demo->startBossStartDemo(0);
  frames(2);
  ASSERT_TRUE(demoRunning());
  demo->endEvents();
  frames(2);
  // Bit 9 reports the end of a start demo and bit 11 that of an end demo. Both must be raised even
  // when the demo is cut short.
  EXPECT_TRUE(demo->checkFlagBit(9));
  EXPECT_FALSE(demoRunning());
  boot(new cEvA_Top(demo));
  demo->startBossEndDemo(0);
  frames(2);
  demo->endEvents();
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(11));

  // With the controller gone as well, the steps do nothing.
  boot(new cEvA_Top(demo));
  demo->startBossStartDemo(0);
  frames(2);
  // The controller is removed while the demo is still running. There is nothing left to query
  // afterwards, so the test passes by getting through the next frames.
  game()->dropDemo();
  frames(2);
}

TEST_F(AreaATop, BossZeroTalksBeforeItsFightOnceAndAfterItWithItsItem) {
  boot(new cEvA_Top(demo));
  demo->startBossStartDemo(0);
  // Boss 0 has bit 16 and boss 1 has bit 17. The start demo sets the bit and the end demo clears
  // it.
  EXPECT_TRUE(demo->checkFlagBit(16));
  EXPECT_EQ(demo->mRunningEvent, 7);
  ASSERT_GE(untilTalk(), 0);
  EXPECT_FALSE(demo->checkFlagBit(8)) << "the boss appears after the talk";
  EXPECT_EQ(mScene->getBGM(), (std::pair<int32_t, int32_t>(int32_t(cEvA_Top::kBossBGM), 0x8000)));
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        // The condition also drives the talk: it presses decide on each check while a talk is
        // open, so the script can move on to the boss's turn at bit 8.
        if (talking()) tap(kDecide);
        return demo->checkFlagBit(8);
      },
      2000, "the boss's turn"));
  // No boss is present, so the test sets bit 12 in its place and then expects the demo to reach
  // its end at bit 9.
  demo->setFlagBit(12, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 200, "the start demo's end"));
  EXPECT_TRUE(game()->isGameFlag(101));
  EXPECT_TRUE(game()->isSystemFlag(6));

  // A second fight: only the appearance.
  demo->startBossStartDemo(0);
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(8));
  EXPECT_FALSE(talking());
  demo->setFlagBit(12, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "the second start demo's end"));

  demo->startBossEndDemo(0);
  EXPECT_FALSE(demo->checkFlagBit(16));
  EXPECT_EQ(demo->mRunningEvent, 8);
  ASSERT_GE(untilTalk(), 0) << "no boss drop: the item demo ends at once and the talk follows";
  EXPECT_EQ(mScene->getBGM(), (std::pair<int32_t, int32_t>(int32_t(cEvA_Top::kBossEndBGM), 0x8000)));
  ASSERT_TRUE(readToEnd());
  EXPECT_TRUE(demo->checkFlagBit(11));
  // Event 9 of the side view asks for both of these flags, so losing either one here would keep
  // that event from playing.
  for (int32_t f : {102, 307}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
  EXPECT_TRUE(game()->isSystemFlag(7));
}

// Boss 1 has no talk of its own in this area: both demos run without one, and the closing tune is
// compared with cTaskEvent's constant, not with the one boss 0 uses.
TEST_F(AreaATop, TheMidBossUsesTheBaseDemosUnderItsOwnBit) {
  boot(new cEvA_Top(demo));
  demo->startBossStartDemo(1);
  EXPECT_TRUE(demo->checkFlagBit(17));
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(8));
  demo->setFlagBit(12, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "the start demo's end"));
  demo->startBossEndDemo(1);
  EXPECT_FALSE(demo->checkFlagBit(17));
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(11); }, 100, "the item-drop end demo"));
  // The tune starts some frames after bit 11, so checking it at once would be too early.
  frames(10);
  EXPECT_EQ(mScene->getBGM(), (std::pair<int32_t, int32_t>(int32_t(cTaskEvent::kBossEndBGM), 0x8000)))
      << "the boss-end tune, after its delay";
  EXPECT_FALSE(talking());
}

// A map of `layers` layers of one screen each.
qelscroll::Map layeredMap(int layers) {
  qelscroll::Map m = qelscroll::basicMap(1, 1);
  while (int(m.layers.size()) < layers) m.layers.push_back(m.layers[0]);
  // The loop can only add copies of the first layer; this cuts the list back if the basic map
  // already has more layers than asked for.
  m.layers.resize(layers);
  return m;
}

class AreaASideBob : public ScriptTest {
 protected:
  cEvA_Side_ShareParams* share() const {
    // The cast passes null through, so this stays null until the area's script has made its
    // parameters.
    return cEvA_Side_ShareParams::dtiCast(mScene->getShareParams(nullptr, cEvA_Side_ShareParams::kShareKey));
  }
  // The layer's height as the update sets it for the phase.
  static float bobbed(float phase) { return std::floor(std::sin(phase) * 1.2f - 1.2f + 0.5f); }
};

TEST_F(AreaASideBob, TheFirstTwoLayersBobInCounterPhaseOnAreaASideViewOnly) {
  game()->mAreaCode = cEvA_Side::kAreaCode;
  QelScroll* scroll = startStageScroll(layeredMap(3));
  ASSERT_EQ(scroll->layerCount(), 3u);
  boot(new cEvA_Side(demo));
  ASSERT_TRUE(mEngine->runUntil([&] { return share() != nullptr; }, 5, "the shared parameters"));
  // One step of 0.03 from phase 0. For the first layer that gives sin 0.03 * 1.2 - 1.2 + 0.5,
  // about -0.66, which floor takes to -1.
  EXPECT_FLOAT_EQ(share()->mPhase, 0.03f) << "one update so far";
  EXPECT_EQ(scroll->layer(0)->mOffset.y, -1.0f);
  EXPECT_EQ(scroll->layer(1)->mOffset.y, bobbed(180.03f));
  frames(50);
  const float phase = share()->mPhase;
  EXPECT_EQ(scroll->layer(0)->mOffset.y, bobbed(phase));
  EXPECT_EQ(scroll->layer(1)->mOffset.y, bobbed(phase + 180.0f));
  EXPECT_EQ(scroll->layer(2)->mOffset.y, 0.0f) << "a third layer stays";
  // sin * 1.2 - 1.2 runs from -2.4 to 0, so an offset is never positive.
  for (float y : {share()->mLayer0Offset.y, share()->mLayer1Offset.y}) {
    EXPECT_LE(y, 0.0f);
    EXPECT_GE(y, -2.4f);
  }

  // Elsewhere the phase stops and the layers keep their places.
  game()->mAreaCode = 0x1010003;
  frames(1);
  // Read after one frame in the other area, so the next 30 frames must leave both values exactly
  // as they are.
  const float held = share()->mPhase;
  const float layer0 = scroll->layer(0)->mOffset.y;
  frames(30);
  EXPECT_EQ(share()->mPhase, held);
  EXPECT_EQ(scroll->layer(0)->mOffset.y, layer0);
}

// Goes through three states in one run: another area, where no parameters appear; the right area
// without a scroll, where the phase advances with nothing to move; and a scroll with a single
// layer.
TEST_F(AreaASideBob, OneLayerNoScrollOrAnotherAreaMoveNothingElse) {
  // Elsewhere the shared parameters are not even made.
  game()->mAreaCode = 0x1010003;
  boot(new cEvA_Side(demo));
  frames(5);
  EXPECT_EQ(share(), nullptr);

  // Without a scroll the phase still runs.
  game()->mAreaCode = cEvA_Side::kAreaCode;
  frames(5);
  ASSERT_NE(share(), nullptr);
  EXPECT_GT(share()->mPhase, 0.0f);

  // The scroll arrives after the parameters exist and has no second layer, so the update has to
  // pick it up late and move layer 0 alone.
  QelScroll* scroll = startStageScroll(layeredMap(1));
  ASSERT_EQ(scroll->layerCount(), 1u);
  frames(40);
  EXPECT_EQ(scroll->layer(0)->mOffset.y, bobbed(share()->mPhase));
}

TEST(AreaASideShareParams, TheCastTakesOnlyItsOwnClass) {
  cEvA_Side_ShareParams::SPtr own(new cEvA_Side_ShareParams);
  EXPECT_EQ(cEvA_Side_ShareParams::dtiCast(own.get()), own.get());
  EXPECT_EQ(own->mAmplitude, 1.2f);
  EXPECT_EQ(own->mSpeed, 0.03f);
  // Another kind of shared parameters, used to show that the cast goes by class and returns null
  // for a mismatch.
  cGmkBaseEventBossShareParams::SPtr other(new cGmkBaseEventBossShareParams);
  EXPECT_EQ(cEvA_Side_ShareParams::dtiCast(other.get()), nullptr);
  EXPECT_EQ(cEvA_Side_ShareParams::dtiCast(nullptr), nullptr);
}

}  // namespace
