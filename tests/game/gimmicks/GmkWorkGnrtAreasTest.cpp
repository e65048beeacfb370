// The area rush rooms: which room a variant picks, their marks, flags, extra
// blocks and events, a cleared room waiting from its creation, and the room
// of area G sealing and opening with no enemies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cActorMapProbes.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "tests/game/events/EventTasks.h"
#include "tests/game/gimmicks/GnrtFixture.h"

namespace {

using namespace gnrttest;

class GnrtAreasTest : public GnrtTest {
 protected:
  // The scene and both event tasks must be registered before an area is placed, since the areas
  // start their events by these names. What the tasks are told ends up in log, which started()
  // reads.
  void SetUp() override {
    GnrtTest::SetUp();
    EvCmdSeq::cDemo* demo = game().getDemo();
    ASSERT_NE(demo, nullptr);
    demo->setScene(mScene.get());
    mainTask = new RecordingEvent(demo, &log, "main");
    commonTask = new RecordingEvent(demo, &log, "common", false);
    demo->registEvent(hashName("main"), mainTask.get());
    demo->registEvent(hashName("common"), commonTask.get());
  }
  // A set layer whose marks are the names given, at x 100, 101, ... in turn.
  void marks(const std::vector<std::string>& names) {
    qelsetdata::Set set{"main", {}, {}};
    std::vector<qelsetdata::Marker> list;
    // The x value encodes the place in the list, so a test can tell from a position alone which
    // name was looked up: index 2 gives 102.
    for (size_t i = 0; i < names.size(); ++i) list.push_back({names[i], float(100 + i), 50, 0});
    QelSSetEng::getInstance()->registerSetKinds();
    const std::vector<uint8_t> bytes = qelsetdata::writeSetData({set}, list);
    QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(buf->data(), bytes.data(), bytes.size());
    // The holder needs its data before the layer is added, because addSetLayer() looks for the set
    // called "main" in it.
    mScene->context().mAreaHolder = new QelResSetData("area.stb");
    mScene->context().mAreaHolder->setData(buf);
    ASSERT_NE(QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "main"), nullptr);
  }
  template <class T>
  T* area(int32_t variant, float x = 100, float y = 100) {
    // The position is set before the area is placed, so its first frame already runs with the room
    // in the right spot.
    T* g = new T(variant, 0, 0, 0);
    g->setPosition(x, y, 0);
    return place(g, 2);
  }
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 matches only at the start of the line, so this keeps the
    // main task's event lines and drops the rest.
    for (const std::string& line : log)
      if (line.rfind("main event", 0) == 0) out.push_back(line);
    return out;
  }
  std::vector<std::string> log;
  QelTSharedPointer<RecordingEvent> mainTask, commonTask;
};

TEST_F(GnrtAreasTest, EachVariantPicksItsRoomAndOthersPlayGroupZeroBare) {
  struct Case {
    cAreaRoomGnrt* g;
    const char* table;
    int32_t group, flag;
  };
  // Variants past an area's last room, such as C 3, D 4 and F 3, fall back to group 0 with no
  // room, written as flag -1. Area A differs: variant 3 still gets its room and flag 409. Area G
  // has neither a table nor a room.
  const Case cases[] = {
      {new cAreaA(3, 0, 0, 0), "gnrt_tbl_A.gtb", 0, 409},     {new cAreaB(0, 0, 0, 0), "gnrt_tbl_B.gtb", 0, 410},
      {new cAreaC(2, 0, 0, 0), "gnrt_tbl_C.gtb", 2, 413},     {new cAreaC(3, 0, 0, 0), "gnrt_tbl_C.gtb", 0, -1},
      {new cAreaD(3, 0, 0, 0), "gnrt_tbl_D.gtb", 3, 417},     {new cAreaD(4, 0, 0, 0), "gnrt_tbl_D.gtb", 0, -1},
      {new cAreaE(1, 0, 0, 0), "gnrt_tbl_E.gtb", 1, 419},     {new cAreaF(2, 0, 0, 0), "gnrt_tbl_F.gtb", 2, 424},
      {new cAreaF(3, 0, 0, 0), "gnrt_tbl_F.gtb", 0, -1},      {new cAreaOmega(0, 0, 0, 0), "gnrt_tbl_OMEGA.gtb", 0, 425},
      {new cAreaG(0, 0, 0, 0), nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    // Takes ownership of the object made in the table. The loop uses only EXPECT checks, so a
    // failed one does not leave later cases without an owner.
    cGmkWorkGnrtBase::SPtr hold(c.g);
    SCOPED_TRACE(testing::Message() << c.g->getDTI()->getName() << " variant " << c.g->mCreateArgs[0]);
    if (c.table) EXPECT_STREQ(c.g->getTableName(), c.table);
    else EXPECT_EQ(c.g->getTableName(), nullptr);
    EXPECT_EQ(c.g->getGroupId(), c.group);
    EXPECT_EQ(c.g->room() ? c.g->room()->clearedFlag : -1, c.flag);
    if (c.flag < 0) {
      c.g->registerMarkers();
      EXPECT_TRUE(c.g->mEnemyMarkers.empty());
      EXPECT_TRUE(c.g->mPlayerMarkers.empty());
      // The flag set here belongs to area A's room. An area without a room has no flag of its own,
      // so it must not count as cleared whatever other flags are set.
      game().setGameFlag(409, true);
      EXPECT_FALSE(c.g->isCleared());
    }
  }
}

TEST_F(GnrtAreasTest, MarksAreTheSetLayersNamedPositionsEnemiesFirstInOrder) {
  // The names are shuffled on purpose. RushE21 to RushE24 stand at indices 2, 4, 5 and 1, which
  // gives 102, 104, 105 and 101, so the result must follow the room's order and not the layer's.
  // RushE20 is present but not part of this room, and its 106 must not appear.
  marks({"RushPL03", "RushE24", "RushE21", "RushPL02", "RushE22", "RushE23", "RushE20", "RushPL04"});
  cAreaE* g = area<cAreaE>(2);
  g->registerMarkers();
  std::vector<float> enemies, players;
  for (const QelVec3& m : g->mEnemyMarkers) enemies.push_back(m.x);
  for (const QelVec3& m : g->mPlayerMarkers) players.push_back(m.x);
  EXPECT_EQ(enemies, (std::vector<float>{102, 104, 105, 101})) << "RushE21 to RushE24";
  EXPECT_EQ(players, (std::vector<float>{103, 100, 107})) << "RushPL02 to RushPL04";
  // A name the layer lacks gives the origin.
  cAreaA* a = area<cAreaA>(0);
  // The layer holds no marks for this area, yet the list still has six entries. A missing mark
  // keeps its slot, so the later indices do not shift.
  a->registerMarkers();
  ASSERT_EQ(a->mEnemyMarkers.size(), 6u);
  EXPECT_EQ(a->mEnemyMarkers[5].x, 0.0f);
}

TEST_F(GnrtAreasTest, RoomBlocksStandWhereListedWithTheirCategory) {
  struct Probe {
    float x, y;
  };
  // Rooms D 0 to 2 also block (7072, 784) and (7488, 784); room E 0's
  // blocks carry the category flag.
  for (int32_t v : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "D variant " << v);
    cAreaD* d = area<cAreaD>(v);
    // Called directly, so no player or event is needed to seal the room. The frame after it lets
    // the new blocks register their bodies before the map is probed.
    d->createRoomBlocks();
    frames(1);
    EXPECT_EQ(d->mBlocks.size(), 3u);
    for (Probe p : {Probe{7072, 784}, Probe{7488, 784}, Probe{9984, 792}})
      EXPECT_EQ(getObjAdjustCodeAt(QelVec3(p.x, p.y + 20, 0), nullptr), cGmkWorkObjAdjust::kCategory);
    d->removeBlocks();
    // Removal also needs a frame before the probe reads 0 again, and the next variant must not
    // find blocks left by this one.
    frames(1);
    EXPECT_EQ(getObjAdjustCodeAt(QelVec3(7072, 784, 0), nullptr), 0u);
  }
  cAreaE* e = area<cAreaE>(0);
  e->createRoomBlocks();
  frames(1);
  // The probes lie 180 to either side of 3040, so these blocks have to be tall and not just a
  // single cell.
  EXPECT_EQ(getObjAdjustCodeAt(QelVec3(2496, 3040 + 180, 0), nullptr), cGmkWorkObjAdjust::kCategoryFlagged);
  EXPECT_EQ(getObjAdjustCodeAt(QelVec3(2912, 3040 - 180, 0), nullptr), cGmkWorkObjAdjust::kCategoryFlagged);
  // Room 1 of the same area uses the plain category, so the flag belongs to the room and not to
  // the area.
  cAreaE* e1 = area<cAreaE>(1);
  e1->createRoomBlocks();
  frames(1);
  EXPECT_EQ(getObjAdjustCodeAt(QelVec3(1664, 5640, 0), nullptr), cGmkWorkObjAdjust::kCategory);
}

TEST_F(GnrtAreasTest, AClearedRoomSetsItsFlagAgainResendsItsEndEventAndWaits) {
  setUpRoom();
  struct Case {
    int32_t variant, flag;
    const char* event;
  };
  for (Case c : {Case{0, 411, "main event 151"}, Case{1, 412, nullptr}, Case{2, 413, "main event 152"}}) {
    SCOPED_TRACE(testing::Message() << "C variant " << c.variant);
    // started() reads the whole log, so events of the previous variant would otherwise be counted
    // again.
    log.clear();
    // The flag has to be set before the area is made, as the test is about a room that finds
    // itself already cleared at its creation.
    game().setGameFlag(c.flag, true);
    cAreaC* g = area<cAreaC>(c.variant);
    frames(60);
    EXPECT_TRUE(game().isGameFlag(c.flag));
    EXPECT_EQ(started(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    EXPECT_TRUE(inPhase(g, "coActionCheck")) << "the player inside never triggers it";
    EXPECT_FALSE(keysLocked());
    // The area is ended and given a frame to go, so that the next variant runs alone in the room.
    g->setKill(true);
    frames(1);
  }
}

TEST_F(GnrtAreasTest, RoomCZeroStartsItsEventWithTheWavesAndDoesNotWalkThePlayer) {
  setUpRoom();
  // The table is written before the area is placed, so the area finds it. One small enemy in group
  // 0 makes a single wave whose end the test controls.
  writeGroups({{0, {row(kSmall, Delay::frames(-1))}}}, "gnrt_tbl_C.gtb");
  cAreaC* g = area<cAreaC>(0);
  // until() is expected to give a count above 0 once the condition holds, so a room that never
  // gets this far stops the test here.
  ASSERT_GT(until([&] { return inPhase(g, "coActionGenerate"); }, 800), 0u);
  EXPECT_EQ(started(), std::vector<std::string>{"main event 150"});
  ASSERT_FALSE(player->events.empty());
  EXPECT_EQ(player->events[0].mType, 2) << "no player mark: told to stand";
  for (const cPlEventData& e : player->events) EXPECT_NE(e.mType, cPlEventData::kWalkTo);
  ASSERT_GT(until([&] { return alive() == 1; }), 0u);
  // Killing the only enemy finishes the wave. The room then sets flag 411 and sends event 151, the
  // same event a cleared room 0 sends again when it is created.
  createdEnemies()[0]->setKill(true);
  ASSERT_GT(until([&] { return inPhase(g, "coActionOpenDoor"); }), 0u);
  EXPECT_TRUE(game().isGameFlag(411));
  EXPECT_EQ(started(), (std::vector<std::string>{"main event 150", "main event 151"}));
}

TEST_F(GnrtAreasTest, AreaGSealsAndOpensWithNoEnemies) {
  setUpRoom();
  cAreaG* g = area<cAreaG>(0);
  // The order matters: the keys are locked first, then the walls stand, then they go. Each wait
  // starts from the state the one before it reached, so a skipped step makes the test fail.
  ASSERT_GT(until([&] { return keysLocked(); }), 0u);
  ASSERT_GT(until([&] { return g->mWalls[0].get() != nullptr; }, 800), 0u) << "sealed";
  ASSERT_GT(until([&] { return g->mWalls[0].get() == nullptr; }, 800), 0u) << "opened";
  EXPECT_TRUE(createdEnemies().empty());
  EXPECT_FALSE(keysLocked());
  EXPECT_FALSE(switchOn());
  // The extra frames give the area time to start over with the player still inside. It has to stay
  // in its last phase.
  frames(120);
  EXPECT_TRUE(inPhase(g, "coActionOpenDoor")) << "it runs once";
}

TEST_F(GnrtAreasTest, SetKindsMakeEachAreaWithItsKindAsDefinition) {
  QelSSetEng::getInstance()->registerSetKinds();
  for (uint32_t kind = 0x600E1; kind <= 0x600E8; ++kind) {
    SCOPED_TRACE(testing::Message() << std::hex << kind);
    // The kind is split for the lookup: 0x600E1 is searched as group 6 and number 0xE1. The whole
    // value comes back later as mWorkDef.
    const QelSetKindRecord record = QelSSetEng::findSetKind(6, kind & 0xffff);
    EXPECT_EQ(record.margin, 32.0f);
    EXPECT_EQ(record.layer, 2u);
    // The values given to create() must survive the trip: the position, the variant 2 as first
    // argument, and the packed room size that getRoomRect() reads.
    QelWorkBase::SPtr w(record.create(QelVec3(5, 6, 0), kind, 2, 0x00100008, 0, 0, 0));
    cAreaRoomGnrt* g = cAreaRoomGnrt::dtiCast(w.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mWorkDef, kind);
    EXPECT_EQ(g->mCreateArgs[0], 2);
    EXPECT_EQ(g->getRoomRect().width, 256.0f);
    EXPECT_EQ(g->mObjController.mPosition.x, 5.0f);
  }
}

}  // namespace
