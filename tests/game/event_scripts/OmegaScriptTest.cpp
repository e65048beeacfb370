// The final area's scripts as a player meets them: the arrival from main
// with its auto-save, the skip of the rival's attack by the talk window's
// state, the meeting with Hobb for the first pilot, the final boss's
// talks once per save, the finale that refuses skips and goes on when the
// cut-in is gone, the second form's end mark, and the top view's talks.
#include <bit>
#include <cstring>

#include "game/event_scripts/cEvOmega_Side.h"
#include "game/event_scripts/cEvOmega_Top.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/record/HitParamData.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/actor/cPlWork.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// A boss in the enemies' group with the definition word given.
struct Boss : cEmWork {
  explicit Boss(uint32_t def) : cEmWork(0, 0, 0, 0, 0) {
    setType(kWorkKindBoss);
    setWorkDef(def);
  }
  // The finale's test reads these hit points: 100 at the start lets it tell a boss brought down to
  // 0 from one left alone.
  void loadHitParam(HitParamData& out) override { out.mHp = 100; }
};

// Runs the final area's scripts against recording works that stand in for the player and the named
// characters. A test boots a script, asks for an event by number, reads its pages and then looks
// at the logged commands and at the flags left behind.
class Omega : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Each label gets one page whose text is the label itself, so a list of pages read back is the
    // list of talks played, in order.
    addTalks(cEvOmega_Side::kTable,
             {"OMEGA-01-1", "OMEGA-01-2", "OMEGA-01-3", "OMEGA-01-4", "OMEGA-02", "OMEGA-03", "OMEGA-04-1",
              "OMEGA-04-2", "OMEGA-04-3", "OMEGA-04-4", "OMEGA-04-5", "OMEGA-04-6", "OMEGA-04-7", "OMEGA-04-8",
              "OMEGA-04-9", "OMEGA-05-1", "OMEGA-05-2", "OMEGA-05-3", "OMEGA-05-4", "OMEGA-06-1", "OMEGA-06-2",
              "OMEGA-07-1", "OMEGA-07-2", "OMEGA-08-1", "OMEGA-08-2", "OMEGA-08-3", "OMEGA-08-4", "OMEGA-08-5",
              "OMEGA-08-7", "OMEGA-08-8"});
    for (const char* stem : {"Demo26", "Demo28", "Demo29", "Demo30", "Demo32"})
      addPackage(std::string(stem) + ".osb", menutest::package({{stem, 10, {menutest::standing("picture", 0, 0, 10)}}}));
    addPackage("Demo04.osb", menutest::package({{"open", 10, {menutest::standing("picture", 0, 0, 10)}},
                                                {"close", 10, {menutest::standing("picture", 0, 0, 10)}}}));
    addPackage("Demo31.osb", menutest::package({{"dorran", 10, {menutest::standing("picture", 0, 0, 10)}}}));
    addPackage("Demo_Omelle.osb", menutest::package({{"Omelle", 10, {menutest::standing("picture", 0, 0, 10)}}}));
    player = new RecordingWork;
    game()->setPlayer(player.get());
  }
  void TearDown() override {
    // The game was handed a plain pointer, so it is cleared while the fixture still holds the
    // work.
    game()->setPlayer(nullptr);
    ScriptTest::TearDown();
  }
  // Reads to the end of the demo and answers bit 8 on the way: in a frame where it is set and bit
  // 12 is clear, bit 12 is set before the test's own callback runs. A test that runs several demos
  // in one boot clears bit 12 itself between them.
  Pages read(std::function<void()> each = [] {}) {
    return readPages([&] {
      if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
      each();
    });
  }
  // The demo finds a work by the hash of its name, and the list in the fixture keeps it alive. The
  // pointer returned is good until the list is cleared, so tests that loop call this again after
  // clearing.
  RecordingWork* work(const char* name) {
    works.emplace_back(new RecordingWork);
    demo->registWork(hashName(name), works.back().get());
    return works.back().get();
  }
  // Looks through the whole log and compares the command and its first value; the second value and
  // the order of messages are not checked. A log kept from an earlier run would therefore still
  // match.
  static bool got(const RecordingWork* w, int32_t command, uint32_t value) {
    for (const RecordingWork::Message& m : w->log)
      if (m.command == command && m.a == value) return true;
    return false;
  }
  // The skip key, which the controller only hears while skipping is on.
  void pressSkip() {
    // skip() sends the notice whether or not skipping is on, so tests use it to show that the
    // script itself refuses. This one goes through the controller's switch first.
    if (demo->mSkipAllowed) skip();
  }
  // Marks an event as viewed without playing it. Flag 68, for example, is bit 4 of word 2, since
  // 68 / 32 is 2 and 68 % 32 is 4.
  void seen(int32_t systemFlag) { game()->mSystemFlags[systemFlag / 32] |= 1u << (systemFlag % 32); }
  QelTSharedPointer<RecordingWork> player;
  std::vector<QelTSharedPointer<RecordingWork>> works;
};

TEST_F(Omega, TheArrivalStartsByItselfOnceAndAsksForOneAutoSave) {
  game()->mAutoSaveRequest = 0;
  boot(new cEvOmega_Side(demo));
  frames(1);
  EXPECT_EQ(demo->mRunningEvent, 65);
  EXPECT_EQ(read(), (Pages{"OMEGA-01-1", "OMEGA-01-2", "OMEGA-01-3", "OMEGA-01-4"}));
  EXPECT_TRUE(got(player.get(), 7, 1)) << "the pilot stands up";
  EXPECT_TRUE(game()->isSystemFlag(65));
  EXPECT_EQ(game()->mAutoSaveRequest, 1);

  // A later visit: main starts nothing and records no running event.
  demo->endEvents();
  // System flag 65 stays set from the first visit. The running event is put back to none by hand,
  // so a 65 left over from that visit cannot be taken for a new start.
  frames(2);
  demo->mRunningEvent = EvCmdSeq::cDemo::kNoEvent;
  boot(new cEvOmega_Side(demo));
  frames(3);
  EXPECT_EQ(demo->mRunningEvent, EvCmdSeq::cDemo::kNoEvent);
  EXPECT_FALSE(demoRunning());
}

TEST_F(Omega, ASkipOfTheRivalsAttackEndsWithThePilotBoardedAtTheMarkerAndTheRivalHidden) {
  struct Case {
    int32_t window;  // the talk window's state at the skip
  };
  for (const Case c : {Case{1}, Case{2}, Case{3}}) {
    SCOPED_TRACE(c.window);
    game()->setGameFlag(160, true);
    // The three runs share one game, so flag 163, the works and the player's log are put back
    // before each; otherwise a command logged in one run would satisfy the checks of the next.
    game()->setGameFlag(163, false);
    // A skip counts only once the event has been viewed, as the next test shows.
    seen(68);
    works.clear();
    player->log.clear();
    RecordingWork* sorrim = work("SORRIM");
    boot(new cEvOmega_Side(demo));
    ASSERT_TRUE(request(68));
    // The first talk is closed with Decide to see its closing state.
    int n = 0;
    // Steps until the window reaches the wanted state. States 1 and 2 come by themselves; for 3,
    // Decide is tapped on one frame in ten while the state is 2. The limit of 2000 turns a state
    // that does not come into a failure instead of a hang.
    for (; n < 2000 && seq->getTalkWindowValue() != c.window; ++n) {
      if (c.window == 3 && seq->getTalkWindowValue() == 2 && n % 10 == 5) tap(kDecide);
      else frames(1);
    }
    ASSERT_LT(n, 2000) << "the window state";
    skip();
    EXPECT_TRUE(demo->checkFlagBit(cEvOmega_Side::kSkipBit));
    // In state 2 the bit is there as soon as the notice returns. For states 1 and 3 it is checked
    // only after the demo has run out.
    if (c.window == 2) EXPECT_TRUE(demo->checkFlagBit(cEvOmega_Side::kBoardedBit)) << "placed at once";
    read();
    EXPECT_TRUE(demo->checkFlagBit(cEvOmega_Side::kBoardedBit));
    EXPECT_TRUE(got(sorrim, 5, 0)) << "hidden";
    ASSERT_FALSE(player->log.empty());
    // The last message is what matters: the placing has to come after whatever else the script
    // sent the pilot.
    EXPECT_EQ(player->log.back().command, 3);
    EXPECT_EQ(player->log.back().a, 0u) << "facing left";
    EXPECT_FALSE(got(player.get(), 7, 3)) << "the walk to Omelle was skipped";
    EXPECT_TRUE(game()->isSystemFlag(68));
    demo->endEvents();
    frames(2);
  }
}

TEST_F(Omega, TheRivalsAttackCannotBeSkippedBeforeItsFirstViewing) {
  game()->setGameFlag(160, true);
  work("SORRIM");
  boot(new cEvOmega_Side(demo));
  ASSERT_TRUE(request(68));
  // The notice goes out in each frame that shows a talk, yet nine pages come through, as many as
  // there are OMEGA-04 labels. System flag 68 is left clear here, unlike in the test above.
  const Pages pages = read([&] {
    if (talking()) skip();
  });
  EXPECT_EQ(pages.size(), 9u);
  EXPECT_FALSE(demo->checkFlagBit(cEvOmega_Side::kSkipBit));
  EXPECT_TRUE(demo->checkFlagBit(cEvOmega_Side::kBoardedBit));
}

TEST_F(Omega, MeetingHobbAsTheFirstPilotTakesTheShortBranchAndOpensTheGate) {
  game()->setGameFlag(160, true);
  RecordingWork* hobb = work("NPC Hobb");
  boot(new cEvOmega_Side(demo));
  ASSERT_TRUE(request(69));
  EXPECT_EQ(read(), (Pages{"OMEGA-05-1", "OMEGA-05-2", "OMEGA-05-3", "OMEGA-05-4"}));
  EXPECT_TRUE(got(hobb, 5, 0));
  EXPECT_TRUE(got(player.get(), 7, 0));
  EXPECT_FALSE(got(player.get(), 7, 2)) << "no walk to Hobb";
  EXPECT_TRUE(game()->isGameFlag(261));
  EXPECT_TRUE(game()->isSystemFlag(69));
  EXPECT_FALSE(request(69));
}

TEST_F(Omega, TheFinalBossesTalksPlayOncePerSave) {
  game()->setGameFlag(160, true);
  RecordingWork* boss = work(cEvOmega_Side::kFirstFormName);
  boot(new cEvOmega_Side(demo));
  ASSERT_TRUE(request(71));
  EXPECT_EQ(read(), (Pages{"OMEGA-07-1", "OMEGA-07-2"}));
  EXPECT_TRUE(got(boss, 7, 0)) << "the first form wakes";
  // The talk has been played in this save, so a second request is turned down even within the same
  // visit.
  EXPECT_FALSE(request(71));
  struct Case {
    int32_t boss, event;
    Pages first;
  };
  for (const Case& c : {Case{18, 70, {"OMEGA-06-1", "OMEGA-06-2"}}, Case{19, 72, {"OMEGA-08-8"}}}) {
    SCOPED_TRACE(c.boss);
    // The second run is the same save again: no page is shown, but the boss's bit, the event
    // number and bit 9 must still come, so the fight can start without the talk. Bits 9 and 12 are
    // cleared first so that a value from the run before does not count.
    for (int run = 0; run < 2; ++run) {
      demo->setFlagBit(9, false);
      demo->setFlagBit(12, false);
      demo->startBossStartDemo(c.boss);
      EXPECT_TRUE(demo->checkFlagBit(c.boss));
      EXPECT_EQ(demo->mRunningEvent, c.event);
      EXPECT_EQ(read(), run == 0 ? c.first : Pages{});
      EXPECT_TRUE(demo->checkFlagBit(9));
    }
    EXPECT_TRUE(game()->isSystemFlag(c.event));
  }
}

TEST_F(Omega, TheFinaleRefusesSkipsWaitsForTheCutInAndGoesOnWhenItIsGone) {
  game()->setGameFlag(160, true);
  // With the event already viewed, a refused skip cannot be put down to a first viewing.
  seen(72);
  for (bool cutInLives : {true, false}) {
    SCOPED_TRACE(cutInLives);
    works.clear();
    RecordingWork* boss = work(cEvOmega_Side::kFirstFormName);
    // The finale ends the first form (definition word 1280) and no other.
    QelTSharedPointer<Boss> other(new Boss(4)), first(new Boss(cEvOmega_Side::kFirstFormDef));
    for (Boss* b : {other.get(), first.get()}) {
      b->attachToLayer(6, nullptr);
      game()->getWorkGroup(cWorkGroup::kEnemies)->add(b);
    }
    frames(1);
    ASSERT_GT(first->getHp(), 0);
    // The run with a living cut-in leaves both bits set; the next must not find them.
    for (int32_t bit : {20, 21}) demo->setFlagBit(bit, false);
    boot(new cEvOmega_Side(demo));
    ASSERT_TRUE(request(72));
    // The demo makes the cut-in's work; it stands in for the charge and
    // shot steps, or is taken away before them.
    int phase = 0, idle = 0;
    bool cutInSeen = false;
    const Pages pages = read([&] {
      if (talking()) pressSkip();
      QelWorkBase* cutIn = demo->findWork(hashName(cEvOmega_Side::kCutInName));
      cutInSeen = cutInSeen || cutIn;
      // Counts frames in a row with the command sequence at its end, and starts again at 0 when a
      // new batch runs. Three such frames with the cut-in present mean the script is waiting on
      // it. A living cut-in then gets bit 20, and after three more idle frames bit 21; otherwise
      // it is killed at the first wait. Both ways end at phase 2.
      idle = seq->isEnd() ? idle + 1 : 0;
      if (idle < 3 || !cutIn) return;
      if (!cutInLives && phase == 0) {
        cutIn->setKill(true);
        phase = 2;
      } else if (cutInLives && phase < 2) {
        demo->setFlagBit(phase == 0 ? 20 : 21, true);
        ++phase;
        idle = 0;
      }
    });
    EXPECT_EQ(pages, (Pages{"OMEGA-08-1", "OMEGA-08-2", "OMEGA-08-3", "OMEGA-08-4", "OMEGA-08-5", "OMEGA-08-7"}))
        << "every batch runs with skipping off";
    EXPECT_TRUE(cutInSeen) << "made under \"AxelBlastDemo\"";
    EXPECT_EQ(phase, 2);
    EXPECT_TRUE(got(boss, 7, 1)) << "the first form's second demo switch";
    EXPECT_EQ(demo->findWork(hashName(cEvOmega_Side::kCutInName)), nullptr) << "removed";
    EXPECT_FALSE(demoRunning());
    EXPECT_EQ(first->getHp(), 0);
    EXPECT_EQ(first->mActionHash, hashName("coActionDieCommon"));
    EXPECT_GT(other->getHp(), 0);
    EXPECT_NE(other->mActionHash, hashName("coActionDieCommon"));
    // Both bosses leave the enemies' group before the next run adds two new ones.
    for (Boss* b : {other.get(), first.get()}) b->setKill(true);
    demo->endEvents();
    frames(2);
  }
}

// The first form's fall asks for the finale, and then the trigger in the
// room its end demo sets the pilot down in asks again: only the first
// request of a visit plays it.
TEST_F(Omega, TheFinalePlaysOncePerVisit) {
  game()->setGameFlag(160, true);
  // System flags are not reset between visits, and still the second visit's first request is
  // accepted: what refuses a repeat lasts for the visit, not for the save.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    boot(new cEvOmega_Side(demo));
    EXPECT_TRUE(request(72)) << "the visit's first request plays it";
    frames(2);
    EXPECT_TRUE(demoRunning());
    EXPECT_FALSE(request(72)) << "asked again in the same visit";
    demo->endEvents();
    frames(2);
  }
}

TEST_F(Omega, TheSecondFormsEndMarksTheLastFightAndTheFirstFormsEndChangesNoMissingPlayer) {
  boot(new cEvOmega_Side(demo));
  game()->setGameFlag(160, true);
  demo->startBossEndDemo(cEvOmega_Side::kFirstFormId);
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(11));
  EXPECT_EQ(game()->getPlayer(), player.get()) << "no player of the game's kinds: nothing changes";
  EXPECT_FALSE(demo->checkFlagBit(2));
  // Both forms' ends set bit 11, so it is cleared to show that the second one sets it too. Bit 2
  // comes from the second form alone.
  demo->setFlagBit(11, false);
  demo->startBossEndDemo(cEvOmega_Side::kSecondFormId);
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(2));
  EXPECT_TRUE(demo->checkFlagBit(11));
}

TEST_F(Omega, TheTopViewsTalkPlaysOnceAndBossFivesRematchTalksOnlyTheFirstTime) {
  boot(new cEvOmega_Top(demo));
  ASSERT_TRUE(request(66));
  EXPECT_EQ(read(), (Pages{"OMEGA-02"}));
  EXPECT_TRUE(game()->isSystemFlag(66));
  EXPECT_FALSE(request(66));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    demo->setFlagBit(11, false);
    demo->startBossEndDemo(cEvOmega_Top::kBossId);
    EXPECT_EQ(demo->mRunningEvent, 67);
    EXPECT_EQ(read([&] {
      if (talking()) skip();
    }),
              run == 0 ? Pages{"OMEGA-03"} : Pages{})
        << "a skip before one full viewing is refused";
    EXPECT_TRUE(demo->checkFlagBit(11));
  }
  EXPECT_TRUE(game()->isGameFlag(306));
  EXPECT_TRUE(game()->isSystemFlag(67));
  // The first value is too large for a signed 32-bit literal, so the cast keeps its bits and gives
  // the negative number the field holds.
  EXPECT_EQ(demo->mRestoreBGM, (std::pair<int32_t, int32_t>(int32_t(0xd082d2c9u), 0x8000)));
}

}  // namespace

namespace {

TEST_F(Omega, TheFirstFormsEndPutsTheTankAtTheChangePointWithFullHitPointsAndTheCamera) {
  // The end demo changes only a player of the game's kinds, so the recording work makes way for a
  // real one that takes over control.
  game()->setPlayer(nullptr);
  cPlWork::SPtr pilot = createPlayerOfKind(1, 0, 0);
  ASSERT_TRUE(pilot);
  takeOver(*game(), *pilot, 1);
  frames(1);
  boot(new cEvOmega_Side(demo));
  game()->setGameFlag(160, true);
  demo->startBossEndDemo(cEvOmega_Side::kFirstFormId);
  frames(1);
  EXPECT_TRUE(demo->checkFlagBit(11));
  cPlWork* now = getPlayer();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, pilot.get());
  EXPECT_TRUE(pilot->isKill()) << "the old player ends";
  EXPECT_EQ(now->mWorkDef & 0xff, 0u) << "character 0, form 0";
  EXPECT_EQ(now->getHp(), now->getHpMax()) << "full hit points";
  // One frame has passed since the camera was placed. Its x is still exact, while its y may have
  // moved a little after the player, hence the tolerance of 8.
  EXPECT_EQ(mScene->getCamera()->mPosition.x, cEvOmega_Side::kChangePoint.x);
  EXPECT_NEAR(mScene->getCamera()->mPosition.y, cEvOmega_Side::kChangePoint.y, 8.0f) << "placed there, then following";
  // The new player is ended and the fixture's own work put back, so the teardown finds the state
  // it expects.
  now->setKill(true);
  game()->setPlayer(player.get());
}

}  // namespace
