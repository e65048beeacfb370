// The enemy-rush generator as a player meets it: the room seals when the
// player enters (walk, doors, warning, walls), the rows come out of gates
// one by one with their delays, and the room opens again; the boss-06 rush
// and the common spawner run without doors and start over.
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cScene.h"
#include "game/hud/cHudBossWarning.h"
#include "tests/game/gimmicks/GnrtFixture.h"

namespace {

using namespace gnrttest;

// Tests write the group table first, then place a generator and step frames until a named phase or
// enemy count turns up. until() takes a condition and an optional frame limit, and the tests
// compare its result with 0, which stands for the condition never having come true.
class GmkWorkGnrtTest : public GnrtTest {
 protected:
  // What boss 06 writes to order a rush.
  static void order(cGmkWorkGnrtBs06& g, int32_t group) {
    // A rush needs both flags raised. The request is taken down once the rush is running, while
    // the active flag stays up until the rush has ended or been stopped, so a caller can tell
    // "accepted" from "over".
    g.mRushGroup = group;
    g.mRushRequest = g.mRushActive = true;
  }
  void SetUp() override {
    GnrtTest::SetUp();
    setUpRoom();
    game().getDemo()->setScene(mScene.get());
    frames(1);
  }
  // A non-sealing room of the group with its table loaded, running its
  // generation phase.
  TestRoom* generating(int32_t group, std::vector<QelVec3> marks = {{10, 20, 0}}) {
    // The seal flag and the marks are changed before until() steps a frame, so the generator's
    // first phase already works with them.
    TestRoom* r = room(group);
    r->seal = false;
    r->marks = std::move(marks);
    // The list holds a strong pointer, so the raw pointer handed back stays valid for the whole
    // test even if the generator ends itself.
    rooms.push_back(r);
    EXPECT_GT(until([&] { return inPhase(r, "coActionGenerate"); }), 0u);
    return r;
  }
  // Work that is not hit work, or whose adjust control has no body, counts as not solid, and so
  // does a body that exists but is not linked. A hit work passed in must already have its adjust
  // control.
  static bool solid(const QelWorkBase* work) {
    const cHitWork* w = dynamic_cast<const cHitWork*>(work);
    QelObjAdjust::SPtr body = w ? w->mAdjustControl->getObjAdjust() : nullptr;
    return body && body->isLinked();
  }
  std::vector<cGmkWorkGnrtBase::SPtr> rooms;
};

// With the sound engine, so the music the room swaps can be seen.
class GnrtMusicTest : public GmkWorkGnrtTest {
 protected:
  // The names are set in the constructor because gtest builds the fixture before it calls SetUp(),
  // where the engine is started.
  GnrtMusicTest() { mExtraSingletons = {"QelSSoundEng", "QelSStorageEng"}; }
};

TEST_F(GnrtMusicTest, ASealedRoomWalksThePlayerClosesTheDoorsWarnsAndWallsItselfIn) {
  writeGroups({{0, {row(kSmall, Delay::frames(-1.0f))}}});
  // A known cue plays beforehand, so the rush's music can be told from it and its return checked
  // at the end.
  mApp->playBGM(0x1234, 0x8000);
  // The size word holds the width in its high half and the height in its low half, both in steps
  // of 16: 20 * 16 = 320 and 10 * 16 = 160.
  TestRoom* r = room(0, 100, 100, (20 << 16) | 10);  // 320 by 160
  // From the player at (140, 100) the first mark is 100 away and the other two are both about 14.1
  // away, so the tie is settled by list order and y 110 wins over y 90.
  r->playerMarks = {{40, 100, 0}, {150, 110, 0}, {150, 90, 0}};
  player->setPosition(140, 100, 0);
  frames(1);
  // Inside at creation: the check phase's first frame triggers.
  EXPECT_TRUE(inPhase(r, "coActionCloseDoor"));
  // The closing phase does its first work one frame after it is entered: keys locked, switch
  // thrown and the walk event sent, all before the doors move.
  frames(1);
  EXPECT_TRUE(keysLocked());
  EXPECT_TRUE(switchOn());
  ASSERT_EQ(player->events.size(), 1u);
  EXPECT_EQ(player->events[0].mType, cPlEventData::kWalkTo);
  EXPECT_EQ(player->events[0].mPosition.y, 110) << "the nearest mark, the first of two at one distance";
  EXPECT_FALSE(game().mWarp->mDoorsClosed);
  QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
  ASSERT_GT(until([&] { return scroll->isSequencePlaying(hashName("BossDoor_Close")); }), 0u);
  // The room has noted the playing music as the same pair given to playBGM() by the time the doors
  // move. The cue half is what comes back when the room reopens.
  EXPECT_EQ(r->mSavedBgm, std::make_pair(0x1234, 0x8000));
  // The frame on which the sequence was first seen playing counts as its first, so this step
  // reaches the second, still silent, and the next one the third.
  frames(1);
  EXPECT_TRUE(r->sounds.empty());
  frames(1);
  EXPECT_EQ(r->sounds, std::vector<uint32_t>{cGmkWorkGnrtBase::kDoorSound}) << "on the door sequence's third frame";
  // The warning comes after the doors, and the walls only after it.
  QelTWeakPointer<cHudBossWarning> warning;
  // The warning is looked up among the children of its scene layer and kept in a weak pointer, so
  // that the later check can see it gone without touching a freed object.
  ASSERT_GT(until([&] {
              for (const auto& t : mScene->context().layerTask(cHudBossWarning::kSceneLayer)->getChildren())
                if (cHudBossWarning* w = cHudBossWarning::castFrom(t.get())) warning = w;
              return warning.get() != nullptr;
            }),
            0u);
  EXPECT_EQ(warning->warningIndex(), 26);
  EXPECT_FALSE(scroll->isSequencePlaying(hashName("BossDoor_Close")));
  EXPECT_FALSE(r->mWalls[0]);
  ASSERT_GT(until([&] { return static_cast<bool>(r->mWalls[0]); }), 0u);
  EXPECT_FALSE(warning.get()) << "the walls wait for the warning to end";
  EXPECT_TRUE(game().mWarp->mDoorsClosed);
  EXPECT_EQ(mApp->mBgmCue, int32_t(cGmkWorkGnrtBase::kRushBgm));
  // Keys and switch are given back as soon as the walls stand. The closed-doors flag and the rush
  // music last longer, until the room opens again.
  EXPECT_FALSE(keysLocked());
  EXPECT_FALSE(switchOn());
  // The walls: left, lower, right, upper, 16 thick just outside the room.
  const float expect[4][2] = {{100 - 168, 100}, {100, 100 - 88}, {100 + 168, 100}, {100, 100 + 88}};
  // Half the room plus half a wall gives the offsets: 160 + 8 = 168 across and 80 + 8 = 88 up and
  // down, so the inner face of a wall lies on the room's edge.
  for (int i = 0; i < 4; ++i) {
    cWork* wall = cWork::castFrom(r->mWalls[i].get());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mObjController.mPosition.x, expect[i][0]) << i;
    EXPECT_EQ(wall->mObjController.mPosition.y, expect[i][1]) << i;
    EXPECT_TRUE(solid(wall)) << i;
  }
  ASSERT_GT(until([&] { return alive() == 1; }), 0u);
  EXPECT_FALSE(r->canDespawn());
  // The wave's end (a negative delay) lets the doors open.
  createdEnemies()[0]->setKill(true);
  // The table's single row has a negative delay, so the death of its one enemy ends both the wave
  // and the generation.
  ASSERT_GT(until([&] { return inPhase(r, "coActionOpenDoor"); }), 0u);
  EXPECT_EQ(r->finished, 1);
  ASSERT_GT(until([&] { return !r->mWalls[0]; }, 200), 0u);
  EXPECT_FALSE(game().mWarp->mDoorsClosed);
  EXPECT_FALSE(keysLocked());
  EXPECT_EQ(mApp->mBgmCue, 0x1234);
  // An area room never rearms: it stays opened.
  frames(30);
  // The player still stands inside the room here, so a generator that rearmed would have been
  // triggered again within these frames.
  EXPECT_TRUE(inPhase(r, "coActionOpenDoor"));
  EXPECT_TRUE(r->canDespawn());
}

TEST_F(GmkWorkGnrtTest, WithNoPlayerMarkThePlayerIsSentEventTwoAndAwaitedOnTheGround) {
  writeGroups({{0, {}}});
  // Keeping the player in the air holds the wait open, so the 30 silent frames below show a real
  // wait and not just a slow start.
  player->grounded = false;
  TestRoom* r = room();
  frames(3);
  ASSERT_EQ(player->events.size(), 1u);
  EXPECT_EQ(player->events[0].mType, 2);
  EXPECT_EQ(player->events[0].mPosition.x, 0);
  frames(30);
  QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
  EXPECT_FALSE(scroll->isSequencePlaying(hashName("BossDoor_Close"))) << "waits for the landing";
  player->grounded = true;
  EXPECT_GT(until([&] { return scroll->isSequencePlaying(hashName("BossDoor_Close")); }), 0u);
  // A table of no rows: the doors still close and open.
  EXPECT_GT(until([&] { return inPhase(r, "coActionOpenDoor"); }), 0u);
}

TEST_F(GmkWorkGnrtTest, ADoorSequenceEndingBeforeItsThirdFrameNeverStartsTheDoorSound) {
  // Both door names get a sequence too short to reach the frame on which the sound starts. The
  // room must go on when the sequence ends; waiting for the third frame would leave it sealed for
  // good.
  qelscroll::Map map = qelscroll::basicMap(1, 1);
  for (const char* name : {"BossDoor_Close", "BossDoor_Open"})
    map.sequences.push_back({hashName(name), 0, 1, 0x8000, {{0, 1}}});
  startStageScroll(map);
  writeGroups({{0, {}}});
  TestRoom* r = room();
  // The phase alone would already match on the opening phase's first frame, before its sequence
  // had a chance to sound. Waiting for the trigger shows that the phase has run through.
  ASSERT_GT(until([&] { return inPhase(r, "coActionOpenDoor") && r->isWaitingForTrigger(); }), 0u);
  EXPECT_TRUE(r->sounds.empty()) << "neither door sequence reached its third frame";
  EXPECT_FALSE(game().mWarp->mDoorsClosed);
}

TEST_F(GmkWorkGnrtTest, AZeroDelayOpensTheNextGateInTheSameFrameAtItsOwnMark) {
  // The last argument of a row is its mark index. The delay belongs to the step after a row: the
  // two zeros let the next row follow at once, and the final -1 holds back nothing but the end of
  // the generation.
  writeGroups({{1, {row(kSmall, Delay::frames(0), 0), row(kMedium, Delay::frames(0), 1), row(kLarge, Delay::frames(-1), 9)}}});
  TestRoom* r = generating(1, {{10, 20, 0}, {30, 40, 0}});
  frames(1);
  EXPECT_EQ(r->mCreating, 3u) << "three gates at once";
  // A gate counts in mCreating from the moment it opens, while its enemy exists only some frames
  // later, so the enemies have to be waited for.
  ASSERT_GT(until([&] { return createdEnemies().size() == 3; }), 0u);
  // Marks by index, past the end the first; each enemy's centre on its mark.
  const float at[3][2] = {{10, 20}, {30, 40}, {10, 20}};
  for (int i = 0; i < 3; ++i) {
    TestEnemy* e = createdEnemies()[i].get();
    EXPECT_EQ(e->mObjController.mPosition.x, at[i][0]) << i;
    // An enemy's position lies 8 below its centre, so a mark at y 20 puts the enemy at y 12.
    EXPECT_EQ(e->mObjController.mPosition.y, at[i][1] - 8) << i;
    // A single release of 0 is what a normal arrival leaves behind; stopping a rush adds a 1 after
    // it.
    EXPECT_EQ(e->releases, std::vector<int32_t>{0}) << i;
  }
  EXPECT_EQ(createdEnemies()[0]->number, kSmall);
}

TEST_F(GmkWorkGnrtTest, AShortLastDelayEndsGenerationWhileItsGateOpensAndThatEnemyNeverComes) {
  writeGroups({{0, {row(kSmall, Delay::frames(2))}}});
  TestRoom* r = generating(0);
  // The limit of 10 frames matters: it shows that the generation ends on the row's delay of 2 and
  // does not sit out the gate.
  ASSERT_GT(until([&] { return inPhase(r, "coActionOpenDoor"); }, 10), 0u);
  // A stopped gate must still leave the count, because a negative delay waits for mCreating to
  // come down to 0.
  EXPECT_EQ(r->mCreating, 0u) << "the stopped gate counts itself out";
  frames(60);
  EXPECT_TRUE(createdEnemies().empty());
}

TEST_F(GmkWorkGnrtTest, ANegativeDelayWaitsForEveryGateAndEnemyAndAnIntegerMinusOneDoesNot) {
  // Rows one and two form the first wave, as the 0 lets row two follow at once and its -1.0f then
  // waits. Rows three and four form the second: the integer -1 has all bits set, which read as a
  // float is NaN, and NaN < 0 is false, so row four follows without a wait.
  writeGroups({{0,
                {row(kSmall, Delay::frames(0)), row(kSmall, Delay::frames(-1.0f)), row(kMedium, Delay::integer(-1)),
                 row(kMedium, Delay::frames(-1.0f))}}});
  TestRoom* r = generating(0);
  ASSERT_GT(until([&] { return createdEnemies().size() == 2; }), 0u);
  frames(60);
  EXPECT_EQ(createdEnemies().size(), 2u) << "the third row waits for the wave";
  EXPECT_EQ(r->mCreating, 0u);
  createdEnemies()[0]->setKill(true);
  // An enemy that has left the screen must count as gone too, or a wave could wait for it without
  // end.
  createdEnemies()[1]->nearScreen = false;  // removed for being off screen
  ASSERT_GT(until([&] { return r->mCreating > 0; }), 0u);
  EXPECT_EQ(r->mCreating, 2u) << "the integer -1 (a NaN pattern) waits for nothing";
  // The list keeps an empty entry for an enemy that is gone, so indexes 2 and 3 below still name
  // the second wave.
  EXPECT_FALSE(createdEnemies()[1]) << "the generator ended the enemy off screen";
  ASSERT_GT(until([&] { return createdEnemies().size() == 4; }), 0u);
  EXPECT_TRUE(inPhase(r, "coActionGenerate")) << "the last row waits for its wave";
  createdEnemies()[2]->setKill(true);
  createdEnemies()[3]->setKill(true);
  EXPECT_GT(until([&] { return inPhase(r, "coActionOpenDoor"); }), 0u);
}

TEST_F(GmkWorkGnrtTest, ARowNamingNoEnemyKindStillPlaysItsGateToTheEnd) {
  // 999 makes no enemy, so the first row's -1 has just its gate to wait for. The second row's
  // enemy appearing proves that this wait ended.
  writeGroups({{0, {row(999, Delay::frames(-1)), row(kSmall, Delay::frames(-1))}}});
  TestRoom* r = generating(0);
  frames(1);
  EXPECT_EQ(r->mCreating, 1u);
  ASSERT_GT(until([&] { return !createdEnemies().empty(); }), 0u);
  EXPECT_EQ(createdEnemies()[0]->number, kSmall) << "the wave of the first row was its gate alone";
}

TEST_F(GmkWorkGnrtTest, GateSizesFollowTheEnemyAndItsValues) {
  struct Case {
    int32_t enemy, int0, int1, size;
  };
  // Kinds 2, 276, 20 and 265 appear twice because one of their values decides the size: for kind 2
  // an int1 of 1 gives 2 and 16 gives 1, for kind 276 an int0 of 1 gives 2 and 0 gives 0. Kinds 1
  // and 257 show the fallback of 0, the latter with values that change nothing.
  for (const Case c : {Case{3, 0, 0, 2}, Case{8, 0, 0, 2}, Case{275, 0, 0, 2}, Case{2, 0, 1, 2}, Case{2, 0, 16, 1},
                       Case{276, 1, 0, 2}, Case{276, 0, 0, 0}, Case{4, 0, 0, 1}, Case{264, 0, 0, 1},
                       Case{277, 0, 0, 1}, Case{20, 2, 0, 1}, Case{20, 1, 0, 0}, Case{265, 0, 0, 1},
                       Case{265, 0, 1, 0}, Case{1, 0, 0, 0}, Case{257, 5, 5, 0}})
    EXPECT_EQ(cGmkWorkGnrtBase::getGateSize(c.enemy, c.int0, c.int1), c.size) << c.enemy << " " << c.int0 << " " << c.int1;
}

TEST_F(GmkWorkGnrtTest, AGeneratorWaitsInItsClosingPhaseWhileItsTableIsRead) {
  writeGroups({{0, {row(kSmall, Delay::frames(0))}}});
  // A reader that cannot end yet: the test holds it.
  requestTableLoad(kTable);
  QelTask::SPtr reader(getTable(kTable)->mReader.get());
  // With its kill mark withdrawn and itself taken out of the task tree, the reader is neither
  // ended nor run by the scene. The load then stays open for as long as this pointer holds it.
  reader->setKill(false);
  reader->detach();
  TestRoom* r = room();
  r->seal = false;
  frames(40);
  EXPECT_TRUE(inPhase(r, "coActionCloseDoor"));
  // Letting go of the last reference destroys the reader, and the table counts as loaded from that
  // moment, as the next line checks without stepping a frame.
  reader = nullptr;
  EXPECT_TRUE(isTableLoaded(kTable));
  EXPECT_GT(until([&] { return !inPhase(r, "coActionCloseDoor"); }), 0u);
}

TEST_F(GmkWorkGnrtTest, TwoGeneratorsNamingOneTableStartOneReader) {
  writeGroups({{0, {}}});
  TestRoom* a = room();
  TestRoom* b = room();
  a->seal = b->seal = false;
  frames(1);
  size_t readers = 0;
  // Readers run as tasks on layer 0, so counting them by type there shows whether the second
  // request joined the load already under way.
  for (const auto& t : mScene->context().layerTask(0)->getChildren())
    readers += dynamic_cast<cGnrtResData::cGnrtResReader*>(t.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(readers, 1u);
  // A group of 0 rows: the generation ends at once.
  EXPECT_GT(until([&] { return inPhase(a, "coActionOpenDoor") && inPhase(b, "coActionOpenDoor"); }), 0u);
  EXPECT_EQ(a->finished, 1);
}

TEST_F(GmkWorkGnrtTest, ANegativeMarkIndexDrawsAMarkAndNoMarksGiveTheOrigin) {
  writeGroups({{0, {row(kSmall, Delay::frames(-1), -1)}}});
  // With index -1 the mark is drawn at random, so the test can just check that x is one of the
  // three.
  generating(0, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  ASSERT_GT(until([&] { return createdEnemies().size() == 1; }), 0u);
  const float x = createdEnemies()[0]->mObjController.mPosition.x;
  EXPECT_TRUE(x == 10 || x == 20 || x == 30) << x;
  // A second generator runs beside the first, whose enemy is still alive, which is why the new
  // enemy is found at index 1.
  generating(0, {});
  ASSERT_GT(until([&] { return createdEnemies().size() == 2; }), 0u);
  EXPECT_EQ(createdEnemies()[1]->mObjController.mPosition.x, 0);
}

TEST_F(GmkWorkGnrtTest, AnEndedGeneratorHandsBackItsKeysSwitchAndWarpFlagAndEndsItsEnemies) {
  writeGroups({{0, {row(kSmall, Delay::frames(-1))}}});
  {
    // The scope ends this pointer before the frames in which the killed room may be freed. The
    // room dies in the middle of sealing, so keys and switch must be handed back by its ending and
    // not by a later phase.
    TestRoom* r = room();
    ASSERT_GT(until([&] { return keysLocked(); }), 0u);
    EXPECT_FALSE(r->canDespawn()) << "no despawn while it seals";
    r->setKill(true);
  }
  frames(2);
  EXPECT_FALSE(keysLocked());
  EXPECT_FALSE(switchOn());
  TestRoom* r = room();
  ASSERT_GT(until([&] { return alive() == 1; }), 0u);
  EXPECT_TRUE(game().mWarp->mDoorsClosed);
  // A weak pointer, since the wall is to be destroyed along with its generator and is asked about
  // afterwards.
  QelTWeakPointer<QelWorkBase> wall = r->mWalls[0];
  r->setKill(true);
  frames(2);
  EXPECT_FALSE(game().mWarp->mDoorsClosed);
  EXPECT_EQ(alive(), 0u);
  EXPECT_FALSE(wall.get());
}

TEST_F(GmkWorkGnrtTest, TheBoss06RushPlaysEachOrderedGroupAtItsMarksAndStopsOnRequest) {
  qelsetdata::Set set{"main", {}, {}};
  std::vector<qelsetdata::Marker> markers;
  // Marker i lies at x 100 + i, so an enemy's x tells which marker it used: 113 is marker 13 and
  // 103 is marker 3.
  for (int i = 0; i < 14; ++i) markers.push_back({"Bs06GenePos" + std::to_string(i), float(100 + i), 50, 0});
  QelSSetEng::getInstance()->registerSetKinds();
  {
    const std::vector<uint8_t> bytes = qelsetdata::writeSetData({set}, markers);
    QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(buf->data(), bytes.data(), bytes.size());
    // The area data has to be filled in before the set layer is added, because the layer is looked
    // up by name in it.
    mScene->context().mAreaHolder = new QelResSetData("area.stb");
    mScene->context().mAreaHolder->setData(buf);
    ASSERT_NE(QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "main"), nullptr);
  }
  // The third row stands behind a wave that is still alive when the rush is stopped, so its enemy
  // must never appear.
  writeGroups({{2, {row(kSmall, Delay::frames(0), 13), row(kSmall, Delay::frames(-1), 3), row(kSmall, Delay::frames(0))}},
               {3, {row(kMedium, Delay::frames(-1))}}},
              cGmkWorkGnrtBs06::kTableName);
  cGmkWorkGnrtBs06::SPtr g = cGmkWorkGnrtBs06::create({0, 0, 0});
  place(g.get(), 6);  // where boss 06 puts it
  // Without an order the generator stays in its check phase, with the markers already gathered.
  frames(30);
  EXPECT_TRUE(inPhase(g.get(), "coActionCheck"));
  ASSERT_EQ(g->mEnemyMarkers.size(), 14u);
  EXPECT_EQ(g->mEnemyMarkers[13].x, 113);
  order(*g, 2);
  ASSERT_GT(until([&] { return createdEnemies().size() == 2; }), 0u);
  EXPECT_FALSE(g->mRushRequest);
  EXPECT_TRUE(g->mRushActive);
  EXPECT_FALSE(keysLocked()) << "no doors";
  EXPECT_EQ(createdEnemies()[0]->mObjController.mPosition.x, 113);
  EXPECT_EQ(createdEnemies()[1]->mObjController.mPosition.x, 103);
  // Stopped: every enemy vanishes without a drop, the last row is dropped.
  g->stopRush();
  // The stop takes effect inside the call: the second release, with 1, is recorded before another
  // frame runs.
  EXPECT_EQ(createdEnemies()[0]->releases, (std::vector<int32_t>{0, 1}));
  ASSERT_GT(until([&] { return !g->mRushActive; }), 0u);
  frames(60);
  EXPECT_EQ(createdEnemies().size(), 2u);
  EXPECT_TRUE(inPhase(g.get(), "coActionCheck")) << "ready for the next order";
  order(*g, 3);
  ASSERT_GT(until([&] { return createdEnemies().size() == 3; }), 0u);
  EXPECT_EQ(createdEnemies()[2]->number, kMedium);
  g->setKill(true);
}

class GnrtCommonTest : public GmkWorkGnrtTest {
 protected:
  cGmkWorkGnrtCommon* spawner(uint8_t group, int32_t limit, uint32_t interval) {
    // The interval is taken unsigned so a test can pass all ones, and is cast here because set
    // data carries signed values.
    QelWorkBase* w = cGmkWorkGnrtCommon::createFromSet({100, 100, 0}, cGmkWorkGnrtCommon::kSetKind, group, 0, limit,
                                                       static_cast<int32_t>(interval), 0);
    return place(static_cast<cGmkWorkGnrtCommon*>(w), 2);
  }
};

TEST_F(GnrtCommonTest, GatesStillOpeningAreNotCountedAgainstTheLimit) {
  // A rush room would wait after such a row, its delay being negative. The spawner opens gates by
  // its interval instead, 5 frames apart here.
  std::vector<qelgtb::Row> rows(12, row(kSmall, Delay::frames(-1)));
  writeGroups({{0, rows}}, cGmkWorkGnrtCommon::kTableName);
  cGmkWorkGnrtCommon* g = spawner(0, 3, 5);
  EXPECT_EQ(g->mWorkDef, cGmkWorkGnrtCommon::kSetKind);
  ASSERT_GT(until([&] { return g->mCreating >= 5; }), 0u);
  EXPECT_TRUE(createdEnemies().empty()) << "five gates open before the first enemy exists";
  // The limit of 3 looks at living enemies alone. Eight gates had been started by the time the
  // third enemy stood, and those under way still deliver, so 8 of the 12 rows come through.
  ASSERT_GT(until([&] { return alive() == 8; }), 0u);
  EXPECT_EQ(g->mEnemyMarkers.size(), 1u);
  EXPECT_EQ(createdEnemies()[0]->mObjController.mPosition.x, 100) << "at its own position";
  frames(120);
  EXPECT_EQ(createdEnemies().size(), 8u) << "then the limit holds the rest back";
}

TEST_F(GnrtCommonTest, TheLimitHoldsBackNewGatesUntilAnEnemyDies) {
  std::vector<qelgtb::Row> rows(5, row(kSmall, Delay::frames(-1)));
  writeGroups({{1, rows}}, cGmkWorkGnrtCommon::kTableName);
  // At 30 frames apart no fourth gate is started before the third enemy lives, so the count stops
  // exactly at the limit.
  cGmkWorkGnrtCommon* g = spawner(1, 3, 30);
  ASSERT_GT(until([&] { return alive() == 3; }), 0u);
  frames(120);
  EXPECT_EQ(createdEnemies().size(), 3u);
  createdEnemies()[1]->setKill(true);
  ASSERT_GT(until([&] { return createdEnemies().size() == 4; }), 0u);
  EXPECT_EQ(g->liveCount(), 3u);
}

TEST_F(GnrtCommonTest, AnIntervalOfAllOnesWaitsForEachDeathAndTheSpawnerStartsOver) {
  writeGroups({{50, {row(kSmall, Delay::frames(0))}}}, cGmkWorkGnrtCommon::kTableName);
  // The first value, 21, selects group 50, and a limit of 0 falls back to 8.
  cGmkWorkGnrtCommon* g = spawner(21, 0, 0xFFFFFFFFu);
  EXPECT_EQ(g->getGroupId(), 50);
  EXPECT_EQ(g->getMaxAlive(), 8u);
  ASSERT_GT(until([&] { return createdEnemies().size() == 1; }), 0u);
  frames(120);
  EXPECT_EQ(createdEnemies().size(), 1u);
  createdEnemies()[0]->setKill(true);
  // Rows used up: it rearms and, with the player inside, plays them again.
  ASSERT_GT(until([&] { return createdEnemies().size() == 2; }), 0u);
  EXPECT_EQ(g->mEnemyMarkers.size(), 1u) << "its mark is added once";
  // Outside, it waits at its check phase.
  player->setPosition(1000, 1000, 0);
  // The player is moved out before this kill, because with the player inside the spawner would
  // rearm and play its row again.
  createdEnemies()[1]->setKill(true);
  ASSERT_GT(until([&] { return inPhase(g, "coActionCheck"); }), 0u);
  frames(120);
  EXPECT_EQ(createdEnemies().size(), 2u);
  EXPECT_TRUE(g->canDespawn());
}

TEST_F(GnrtCommonTest, GroupsRunFromZeroToTwentyThenFromFifty) {
  // Above 20 the group is the value plus 29: 21 + 29 = 50 and 100 + 29 = 129.
  for (const auto& [int0, group] : {std::pair{0, 0}, {20, 20}, {21, 50}, {100, 129}}) {
    cGmkWorkGnrtCommon::SPtr g(new cGmkWorkGnrtCommon(int0, 0, 0, 0));
    EXPECT_EQ(g->getGroupId(), group) << int0;
  }
}

}  // namespace
