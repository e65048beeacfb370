// The receiver call: which talk each group, view and progress leads to,
// the hint lists with their positions (one past its list is skipped), the
// Omega alternation, and the task's life: one frame when nothing starts,
// until the talk's sequence has run otherwise.
#include "game/event_scripts/EvCmdSeqRecvTalk.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using EvCmdSeq::cRecvTalk;

// Most tests here ask only for the number of the talk that would be chosen, without playing it;
// the last one runs the task itself.
class RecvTalk : public ScriptTest {
 protected:
  // The choice with exactly these flags and demo bits, the player at `at`.
  int32_t choose(uint32_t area, std::initializer_list<int32_t> flags, std::initializer_list<int32_t> bits,
                 QelVec3 at = {}) {
    // Game flags and demo bits are wiped first, so a case depends on just what it lists. The hint
    // positions are not touched: a test may set them before calling this, and they carry over to
    // its later calls.
    std::memset(game()->mGameFlags, 0, sizeof game()->mGameFlags);
    for (int32_t f : flags) game()->setGameFlag(f, true);
    demo->mDemoFlags = 0;
    for (int32_t b : bits) demo->setFlagBit(b, true);
    game()->mAreaCode = area;
    player->setControllerPosition(at);
    game()->setPlayer(player.get());
    // A fresh task for each choice. The alternation test keeps one task instead, since it compares
    // answers that follow one another.
    cRecvTalk task(game());
    return task.selectEventNo();
  }
  void TearDown() override {
    game()->setPlayer(nullptr);
    ScriptTest::TearDown();
  }
  QelTSharedPointer<RecordingWork> player{new RecordingWork};
};

TEST_F(RecvTalk, EachGroupViewAndFlagLeadsToItsTalk) {
  struct Case {
    const char* what;
    uint32_t area;
    std::initializer_list<int32_t> flags, bits;
    QelVec3 at;
    int32_t event;
  };
  // In these codes the top byte is the group, the next one is 1 for the top view, and the low byte
  // is the area's number: 0x400001d is group 4, D, area 29.
  constexpr uint32_t aSide = 0x1000002, aTop = 0x1010003, bSide = 0x2000004, bTop = 0x2010005, cSide = 0x3000006,
                     cTop = 0x3010007, dMid = 0x4000008, eSide = 0x500000a, fSide = 0x600000c,
                     fTop = 0x601002b, gMid = 0x7000028, omega = 0x8000010;
  // A talk's heard flag is its number plus 98, so 173 means talk 75 was heard and 75 gives way to
  // 76. Flags 192, 215 and 218 together mark the side view's default 94 and the first entries of
  // both side lists as heard, which leaves 96. Flags such as 110, 121 and 164 are progress
  // instead. The two B rows at x 1248 and 1247 show that the rectangle's left edge belongs to it.
  const Case cases[] = {
      {"A: first call", aSide, {}, {}, {}, 75},
      {"A: second call", aSide, {173}, {}, {}, 76},
      {"A: both heard, side default", aSide, {173, 174}, {}, {}, 94},
      {"A top, boss fight", aTop, {173, 174}, {16}, {}, 127},
      {"A top, mid-boss fight", aTop, {}, {17}, {}, 128},
      {"A side ignores the top's bits", aSide, {173, 174, 192, 215, 218}, {16}, {}, 96},
      {"A middle, boss", 0x1000012, {192, 215, 218}, {15}, {}, 129},
      {"B side, boss", bSide, {}, {15}, {}, 132},
      {"B top, bits 15 16 17", bTop, {}, {15}, {}, 130},
      {"B top bit 16", bTop, {}, {16}, {}, 131},
      {"B top bit 17", bTop, {}, {17}, {}, 132},
      {"B first", bTop, {}, {}, {}, 77},
      {"B inside the rectangle", bTop, {175, 110}, {}, {1248, 6960, 0}, 78},
      {"B outside it: top default", bTop, {175, 110}, {}, {1247, 6960, 0}, 95},
      {"B heard", bTop, {175, 110, 176}, {}, {1300, 6500, 0}, 95},
      {"C side boss", cSide, {}, {15}, {}, 135},
      {"C top boss", cTop, {}, {15}, {}, 134},
      {"C first", cSide, {}, {}, {}, 79},
      {"C first, heard elsewhere", cSide, {177}, {}, {}, 97},
      {"C second", cSide, {121}, {}, {}, 80},
      {"C after the boss", cSide, {121, 122, 123}, {}, {}, 81},
      {"C middle 27", 0x300001b, {192, 215, 218}, {16}, {}, 128},
      {"D guardian", 0x400002c, {}, {15}, {}, 136},
      {"D guardian talk", 0x400002c, {}, {}, {}, 82},
      {"D guardian heard: nothing, then the default", 0x400002c, {180, 192, 215, 218}, {}, {}, 96},
      {"D 29 bit 18", 0x400001d, {}, {18}, {}, 129},
      {"D 30 bit 15", 0x400001e, {}, {15}, {}, 137},
      {"D other", dMid, {}, {}, {}, 83},
      {"E side bit 16", eSide, {}, {16}, {}, 138},
      {"E first", eSide, {}, {}, {}, 84},
      {"E near", eSide, {182}, {17}, {}, 85},
      {"E 35 bit 15", 0x5000023, {}, {15}, {}, 140},
      {"F side boss", fSide, {}, {15}, {}, 141},
      {"F crack", fSide, {143}, {16}, {}, 88},
      {"F inside a region", fSide, {}, {}, {1000, 1000, 0}, 86},
      {"F inside, heard: nothing", fSide, {184, 192, 215, 218}, {}, {1000, 1000, 0}, 96},
      {"F outside", fSide, {}, {}, {100, 100, 0}, 87},
      {"F top bit 18", fTop, {}, {18}, {}, 142},
      {"G 40 bit 18", gMid, {}, {18}, {}, 144},
      {"G 39 bit 17", 0x7000027, {}, {17}, {}, 140},
      {"G all", gMid, {}, {}, {}, 89},
      {"Omega bit 18", omega, {}, {18}, {}, 147},
      {"Omega bit 17", omega, {}, {17}, {}, 146},
      {"Omega first", omega, {}, {}, {}, 90},
      {"Omega second", omega, {188}, {}, {}, 91},
      {"Omega late", omega, {188, 189, 164}, {}, {}, 93},
      {"Omega otherwise", omega, {188, 189}, {}, {}, 92},
      {"demo map: the view default", 0x900002f, {}, {}, {}, 94},
      {"group 0 top", 0x10005, {}, {}, {}, 95},
      {"side list 1", 0x900002f, {192}, {}, {}, 117},
      {"side list 2", 0x900002f, {192, 215}, {}, {}, 120},
      {"top list 1", 0x9010005, {193}, {}, {}, 98},
      {"top list 3 before 2", 0x9010005, {193, 196}, {}, {}, 114},
      {"top list 2", 0x9010005, {193, 196, 212}, {}, {}, 106},
      {"all heard", 0x9010005, {193, 196, 212, 204}, {}, {}, 96},
      {"all heard, 194", 0x9010005, {193, 196, 212, 204, 194}, {}, {}, 97},
  };
  for (const Case& c : cases) EXPECT_EQ(choose(c.area, c.flags, c.bits, c.at), c.event) << c.what;
}

TEST_F(RecvTalk, HintPositionsPickTheEntryAndOnePastTheListSkipsIt) {
  // The first side list runs from 117 to 119, so position 2 picks 119. Its heard flag is 217, and
  // with that set the choice moves on to the second list, at 120.
  game()->mRecvHintIndex[cGameManager::kHintSide1] = 2;
  EXPECT_EQ(choose(0x900002f, {192}, {}), 119);
  EXPECT_EQ(choose(0x900002f, {192, 217}, {}), 120);
  // Position 3 is just past the three entries of the first list, and 200 is far past the second.
  // Neither may be used to read an entry.
  game()->mRecvHintIndex[cGameManager::kHintSide1] = 3;
  game()->mRecvHintIndex[cGameManager::kHintSide2] = 200;
  EXPECT_EQ(choose(0x900002f, {192}, {}), 96) << "both lists past their ends count as heard";
  // The first top list has eight entries, 98 to 105, so position 8 is one past it and the third
  // list's 114 comes next, ahead of the second's 106.
  game()->mRecvHintIndex[cGameManager::kHintTop1] = 8;
  EXPECT_EQ(choose(0x9010005, {193}, {}), 114);
  game()->startNewGame();
  for (uint8_t i : game()->mRecvHintIndex) EXPECT_EQ(i, 0) << "a new game starts them at 0";
}

TEST_F(RecvTalk, OmegasLateCallAlternatesTwoTalks) {
  game()->mAreaCode = 0x8000010;
  demo->mDemoFlags = 0;
  // Bit 19 selects the alternating pair. The third answer being 148 again shows that the choice
  // goes back and forth and does not stop at 149.
  demo->setFlagBit(19, true);
  cRecvTalk task(game());
  EXPECT_EQ(task.selectEventNo(), 148);
  EXPECT_EQ(task.selectEventNo(), 149);
  EXPECT_EQ(task.selectEventNo(), 148);
}

TEST_F(RecvTalk, TheTaskEndsAtOnceWithNothingToPlayAndAfterTheTalkOtherwise) {
  // A script that answers nothing: the task's first frame is its last.
  boot(new cTaskEvent(demo));
  // boot also registers the common script, which can answer this area's call, as the second half
  // shows. Ending the events first leaves nothing to start.
  demo->endEvents();
  frames(1);
  game()->mAreaCode = 0x900002f;
  cRecvTalk::SPtr idle = cRecvTalk::create(game());
  frames(1);
  EXPECT_TRUE(idle->isKill()) << "ended in its first frame";
  EXPECT_EQ(idle->liveThreads(), 0);

  // With the common script the talk plays, and the task lives until it has.
  addTalks("demo_receiver.tb2", {"RCV_COMMON01"});
  boot(new cTaskEvent(demo));
  game()->beginRecvTalk();
  cRecvTalk::SPtr task = cRecvTalk::create(game());
  // The area is still the demo map with nothing heard, so the call leads to the view's default,
  // talk 94.
  ASSERT_GE(untilTalk(300), 0);
  EXPECT_FALSE(task->isKill()) << "alive while the talk plays";
  // The two flags come at different times: this one is already set while the talk is on screen,
  // but system flag 94 is checked only after the demo has closed.
  EXPECT_TRUE(game()->isGameFlag(94 + 98)) << "its heard flag";
  // Decide is tapped in any frame that shows a talk, and the wait ends when the task is killed,
  // not when the page goes away.
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        if (talking()) tap(kDecide);
        return task->isKill();
      },
      2000, "the talk's end"));
  EXPECT_TRUE(seq->isEnd()) << "ended once the talk's sequence has run";
  // The task ends with the talk's sequence, which is before the demo has finished closing, so some
  // frames are left for the flag to be set.
  frames(20);
  EXPECT_TRUE(game()->isSystemFlag(94)) << "set after the talk demo's close";
  game()->endRecvTalk();
}

}  // namespace
