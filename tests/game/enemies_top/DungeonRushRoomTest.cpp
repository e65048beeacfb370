// The rush room of the demo's dungeon as its data folder holds it: the way
// from the passage through the hall into the room is open, and the room's
// area-A generator, placed by the dungeon's set, seals the room once the
// player is in, brings its table's three waves out of its gates at the
// room's marks, each wave after the last has gone, and opens the room again
// with the room's flag set; a replay plays the same from the hall on foot.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "game/actor/cActorMapProbes.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "game/gimmicks/cGnrtResData.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

using GmkWorkGnrt::cAreaA;

// Steps the stage scroll's animations once a frame, as a stage scene does:
// the doors' sequences play.
struct ScrollPump : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll()) scroll->updateFrame();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

class DungeonRushRoom : public EnemySceneTest {
 protected:
  DungeonRushRoom() { useOwnDataFolder(); }
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
    addPackage(qeldemo::kPortalPackage, qeldemo::playerEffectPackage(qeldemo::kPortalPackage));
    GmkWorkGnrt::clearTableRegistry();
    std::string error;
    ASSERT_TRUE(qeldemo::writeTopStageData(QelDataFolder::context(), &error)) << error;
    startStageScroll(qeldemo::topStageScroll());
    place(new ScrollPump, 0);
    getGameManager()->getDemo()->setScene(mScene.get());
  }
  void TearDown() override {
    GmkWorkGnrt::clearTableRegistry();
    EnemySceneTest::TearDown();
  }

 public:
  // The dungeon's first set with only the rush room's generator, and the
  // dungeon's marks.
  QelSetLayer* startRoom() {
    std::vector<qelsetdata::Set> sets = qeldemo::topStageSets();
    const auto other = [](uint32_t kind) { return kind != cAreaA::kSetKind; };
    std::erase_if(sets[0].kinds, other);
    std::erase_if(sets[0].entries, [&](const qelsetdata::Entry& e) { return other(e.kind); });
    QelSSetEng::getInstance()->registerSetKinds();
    const std::vector<uint8_t> bytes = qelsetdata::writeSetData({sets[0]}, qeldemo::topStageMarkers());
    QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(buf->data(), bytes.data(), bytes.size());
    mScene->context().mAreaHolder = new QelResSetData("area.stb");
    mScene->context().mAreaHolder->setData(buf);
    return QelSSceneContext::getInstance()->addSetLayer(32.0f, 32.0f, "Layer1");
  }
  static cAreaA* generator(QelSetLayer* layer) {
    for (const auto& [id, slot] : layer->slots())
      if (cAreaA* g = cAreaA::dtiCast(slot.work.get())) return g;
    return nullptr;
  }
  bool keysLocked() const { return mScene->playerKeyLockCount() > 0; }
  static bool open(float x, float y) { return (getMapTileCodeAt(QelVec3(x, y, 0)) & 0xff) != 16; }
};

TEST_F(DungeonRushRoom, TheWayFromThePassageThroughTheHallIntoTheRoomIsOpen) {
  const float y = qeldemo::kRushHallY;
  for (float x : {168.0f, 200.0f, qeldemo::kRushHallTriggerX, qeldemo::kRushHallSpawnerX, 424.0f, 476.0f, 624.0f})
    EXPECT_TRUE(open(x, y)) << x;
  EXPECT_TRUE(open(168, 500)) << "the passage runs up from the gunners' room";
  EXPECT_FALSE(open(424, 760)) << "the room's west wall beside the doorway";
  EXPECT_FALSE(open(624, 728)) << "its floor wall";
  for (const qeldemo::RushMark& m : qeldemo::kRushMarks) EXPECT_TRUE(open(m.x, m.y)) << m.name;
}

TEST_F(DungeonRushRoom, TheRoomSealsRunsItsThreeWavesAndOpensWithItsFlagSet) {
  cTestPlayer* player = playerAt({300, qeldemo::kRushHallY, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  // The view follows the player, as in the game.
  mScene->getCamera()->mFollow[0] = player;
  QelSetLayer* layer = startRoom();
  ASSERT_NE(layer, nullptr);
  frames(60);
  EXPECT_FALSE(keysLocked()) << "the hall is outside the room";
  // In through the doorway: the set brings the generator out as the view
  // comes near, and it finds the player inside.
  player->setPosition(440, qeldemo::kRushHallY, 0);
  bool locked = false;
  cAreaA* g = nullptr;
  uint32_t n = 0;
  for (; n < 600 && !(g && g->mWalls[0]); ++n) {
    frames(1);
    if (!g) g = generator(layer);
    locked |= keysLocked();

  }
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mWorkDef, cAreaA::kSetKind);
  EXPECT_EQ(g->mEnemyMarkers.size(), 6u);
  EXPECT_EQ(g->mEnemyMarkers[2].x, 700.0f) << "RushA02";
  ASSERT_NE(g->mWalls[0].get(), nullptr) << "sealed";
  EXPECT_TRUE(locked) << "the player held while the doors close";
  EXPECT_EQ(getObjAdjustCodeAt(QelVec3(424, qeldemo::kRushHallY, 0), nullptr) & 0xff, 16u) << "the doorway is walled";
  ASSERT_NE(getGameManager()->mWarp, nullptr);
  EXPECT_EQ(getGameManager()->mWarp->mDoorsClosed, 1);
  // The player's guns: each enemy falls 40 frames after it came out.
  struct Seen {
    QelTWeakPointer<QelWorkBase> enemy;
    int32_t bornAt;
    int32_t kind;
  };
  std::vector<Seen> seen;
  for (n = 0; n < 3000 && g->mWalls[0]; ++n) {
    frames(1);
    for (const auto& e : g->mSpawned) {
      if (std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.enemy.get() == e.get(); })) continue;
      const int32_t kind = cEmWorkT01::dtiCast(e.get())   ? 1
                           : cEmWorkT04::dtiCast(e.get()) ? 4
                           : cEmWorkT08::dtiCast(e.get()) ? 8
                                                          : 0;
      seen.push_back({e, int32_t(n), kind});
    }
    for (Seen& s : seen)
      if (s.enemy && int32_t(n) - s.bornAt >= 40) s.enemy->setKill(true);
  }
  ASSERT_EQ(g->mWalls[0].get(), nullptr) << "opened again";
  std::vector<int32_t> kinds;
  for (const Seen& s : seen) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 1, 4, 4, 8, 8}));
  // Each wave comes out once the one before it has gone.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_GE(seen[2].bornAt, seen[1].bornAt + 40);
  EXPECT_GE(seen[4].bornAt, seen[3].bornAt + 40);
  EXPECT_TRUE(getGameManager()->isGameFlag(409));
  EXPECT_EQ(getGameManager()->mWarp->mDoorsClosed, 0);
  EXPECT_FALSE(keysLocked());
  EXPECT_EQ(getObjAdjustCodeAt(QelVec3(424, qeldemo::kRushHallY, 0), nullptr), 0u);
  // The table was read from the data folder as it is stored.
  std::vector<GmkWorkGnrt::cGnrtRow> rows;
  GmkWorkGnrt::appendTableRows(qeldemo::kGnrtAreaATable, 0, rows);
  EXPECT_EQ(rows.size(), 6u);
}

// The player on foot for the replay, walking 1.5 pixels a frame along the
// row while a direction is held.
struct Walker : cTestPlayer {
  Walker() : cTestPlayer(kPilot, 1, kViewTop) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      if (isKeyHold(kKeyMultiRight)) mObjController.mPosition.x += 1.5f;
      if (isKeyHold(kKeyMultiLeft)) mObjController.mPosition.x -= 1.5f;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

// The dungeon's rush room from the hall with the player on foot; the
// player's guns fell each enemy 40 frames after it comes out.
class AreaRushRun : public DungeonRushRoom {
 public:
  AreaRushRun() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    walker = place(new Walker, 5);
    walker->setPosition(300, qeldemo::kRushHallY, 0);
    getGameManager()->setPlayer(walker);
    mScene->getCamera()->mFollow[0] = walker;
    layer = startRoom();
    ASSERT_NE(layer, nullptr);
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    TearDown();
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    AreaRushRun* r = static_cast<AreaRushRun*>(user);
    h.addValue(r->walker->mObjController.mPosition.x);
    h.addValue(uint32_t(r->keysLocked()));
    h.addValue(uint32_t(getGameManager()->isGameFlag(409)));
    cAreaA* g = generator(r->layer);
    h.addValue(g != nullptr);
    if (!g) return;
    h.addValue(g->mActionHash);
    h.addValue(g->mCreating);
    h.addValue(uint32_t(g->mWalls[0].get() != nullptr));
    h.addValue(static_cast<uint32_t>(g->liveCount()));
    r->sealed |= g->mWalls[0].get() != nullptr;
    if (!r->opened && r->sealed && g->mWalls[0].get() == nullptr) {
      r->opened = true;
      r->openedAt = r->frame;
    }
    ++r->frame;
    for (const auto& link : g->mSpawned) {
      cWork* enemy = cWork::castFrom(link.get());
      if (!enemy) continue;
      auto it = std::find_if(r->born.begin(), r->born.end(), [&](const auto& b) { return b.first.get() == enemy; });
      if (it == r->born.end()) {
        r->born.push_back({link, r->frame});
        r->kinds.push_back(enemy->getDTI());
      } else if (r->frame - it->second >= 40) {
        enemy->setKill(true);
      }
      h.addValue(enemy->mObjController.mPosition.x);
      h.addValue(enemy->mObjController.mPosition.y);
      h.addValue(enemy->mActionHash);
    }
  }

  Walker* walker = nullptr;
  QelSetLayer* layer = nullptr;
  bool sealed = false, opened = false;
  int32_t openedAt = 0;
  int32_t frame = 0;
  std::vector<std::pair<QelTWeakPointer<QelWorkBase>, int32_t>> born;
  std::vector<const QelDTI*> kinds;
};

TEST(DungeonRushRoomReplay, TheRecordedLogPasses_TheRoomSealsRunsItsWavesAndOpens) {
  checkFixtureReplay<AreaRushRun>("dungeon-rush-room.replay", [](AreaRushRun& r) {
    EXPECT_TRUE(r.sealed);
    EXPECT_EQ(r.kinds.size(), 6u) << "two T01s, two T04s and two T08s came out";
    EXPECT_TRUE(getGameManager()->isGameFlag(409)) << "the room is marked cleared";
    EXPECT_TRUE(r.opened) << "open again";
    EXPECT_LT(r.openedAt, 1380) << "before the player turns back";
    EXPECT_LT(r.walker->mObjController.mPosition.x, 432.0f) << "the player walked back out";
  });
}

}  // namespace
