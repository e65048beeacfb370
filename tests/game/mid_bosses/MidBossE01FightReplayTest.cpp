// A replay of mid-boss E01's fight in the demo's room, with the boss and the
// room's water switch its set data places there and the fight's steps
// played by a small stand-in of the boss event state. The player stands by
// the switch below the screen's centre, so the spiral's dives come down on
// it: the boss back-jumps, dashes in normal mode, dives in spiral mode
// (striking the switch, whose flag makes the flowers bloom), dives onto the
// switch in switch mode and fires from the air in foot mode; once it has
// been through every mode and a bloom has ended (a hit of 250 points
// landing every 600 frames of the battle), the killing hit lands and
// the boss falls, explodes and ends. The hash folds in the boss event
// record's bits and the boss's action, mode, flags, hit points and place.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvE_Side.h"
#include "engine/core/text/QelHashName.h"
#include "game/enemy_shots/cEshWorkMBsE01.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork23.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoMbsE01.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/demo/QelDemoPlantPuzzle.h"

namespace {

using E01FightFlags = cEventBossRecord::Flags;
using E01Fight = cMBsWorkE01;

// The event state's part and the test's: the appearance and the battle, the
// camera held on the room's screen, then the killing hit once every mode
// and a whole bloom have been seen.
struct E01FightSteps : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    hold();
    QEL_CO_WAIT(30);
    record->mFlags |= E01FightFlags::kAppearanceGo;
    while (!(record->mFlags & E01FightFlags::kAppearanceStarted)) {
      hold();
      QEL_CO_YIELD();
    }
    record->mFlags |= E01FightFlags::kBattleStarted;
    while (boss && !(modes.size() == 4 && bloomEnded && boss->mMode == E01Fight::kModeNormal && boss->mNextMode == -1)) {
      hold();
      look();
      QEL_CO_YIELD();
    }
    if (E01Fight* b = boss.get()) blow(*b, b->getHpMax() + 10);
    for (;;) {
      hold();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // A hit of the player's taking `damage` hit points.
  void blow(E01Fight& b, int32_t damage) {
    if (!attacker) attacker = new KindAttacker(0);
    QelHitContact c = static_cast<KindAttacker*>(attacker.get())->contact();
    cHitResultData r;
    r.mDamage = static_cast<int16_t>(damage);
    b.receiveHit(c, 1, r);
  }
  void hold() {
    if (camera == nullptr) return;
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    camera->mPosition = QelVec3(qeldemo::kMbsE01SwitchX, qeldemo::kMbsE01ViewY, 0.0f);
  }
  void look() {
    E01Fight* b = boss.get();
    if (b == nullptr) return;
    if (++battleFrames % kChipEvery == 0) blow(*b, kChip);
    modes.insert(b->mMode);
    if (b->mMode == E01Fight::kModeSpiral && (b->mFlags & E01Fight::kFlagSwitchHit) != 0) spiralStrike = true;
    if (cGmkWork23* s = water.get(); s != nullptr && s->mActionHash == hashName("coActionTurnOn")) pressed = true;
    if ((b->mFlags & E01Fight::kFlagBloom) != 0) blooming = true;
    if (blooming && (b->mFlags & E01Fight::kFlagBloom) == 0) bloomEnded = true;
  }
  cEventBossRecord* record = nullptr;
  cTaskCamera* camera = nullptr;
  QelTWeakPointer<E01Fight> boss;
  QelTWeakPointer<cGmkWork23> water;
  cHitWork::SPtr attacker;
  std::set<int32_t> modes;
  int battleFrames = 0;
  static constexpr int kChipEvery = 600, kChip = 250;
  bool spiralStrike = false, pressed = false, blooming = false, bloomEnded = false;
};

class E01FightRoom : public EnemySceneTest {
 public:
  E01FightRoom() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(E01Fight::kPackage, qeldemo::mbsE01Package());
    addPackage("Set23_01.osb", qeldemo::floorSwitchPackage());
    setEventStateLink(&states);
    states.boss.mCode = E01Fight::kBossId;
    startStageScroll(qeldemo::mbsE01ArenaScroll());
    playerAt(QelVec3(qeldemo::kMbsE01SwitchX - 8.0f, qeldemo::kMbsE01GroundY, 0.0f));
    steps = place(new E01FightSteps, 0);
    steps->record = &states.boss;
    steps->camera = mScene->getCamera();
    steps->hold();
    const std::vector<qelsetdata::Set> sets = qeldemo::mbsE01ArenaSets();
    for (const qelsetdata::Entry& e : sets[0].entries) {
      const QelVec3 at(e.x, e.y, 0);
      if (e.kind == E01Fight::kSetKind)
        steps->boss = place(static_cast<E01Fight*>(E01Fight::createFromSet(at, e.kind, e.param, e.a, e.b, e.c, 0)), 6);
      if (e.kind == 0x60010)
        steps->water = place(static_cast<cGmkWork23*>(cGmkWork23::createFromSet(at, e.kind, e.param, e.a, e.b, e.c, 0)), 2);
    }
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    if (cGameManager* g = getGameManager()) g->setGameFlag(E01Fight::kSwitchFlag, false);
    setEventStateLink(nullptr);
    TearDown();
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    E01FightRoom* r = static_cast<E01FightRoom*>(user);
    h.addValue(r->states.boss.mFlags);
    E01Fight* b = r->steps != nullptr ? r->steps->boss.get() : nullptr;
    h.addValue(b != nullptr);
    if (b == nullptr) return;
    h.addValue(b->mActionHash);
    h.addValue(b->mMode);
    h.addValue(b->mFlags);
    h.addValue(b->getHp());
    h.addValue(b->mObjController.mPosition.x);
    h.addValue(b->mObjController.mPosition.y);
  }

  RecordingEventStates states;
  E01FightSteps* steps = nullptr;
};

TEST(MidBossE01FightReplay, TheRecordedLogPasses_EveryModeTheSwitchStrikeAndTheDeath) {
  checkFixtureReplay<E01FightRoom>("mid-boss-e01-fight.replay", [](E01FightRoom& r) {
    const E01FightSteps& s = *r.steps;
    EXPECT_EQ(s.modes, (std::set<int32_t>{E01Fight::kModeNormal, E01Fight::kModeSpiral, E01Fight::kModeOnSwitch,
                                          E01Fight::kModeFoot}));
    EXPECT_TRUE(s.spiralStrike) << "a spiral dive struck the switch";
    EXPECT_TRUE(s.pressed) << "the room's switch went down";
    EXPECT_TRUE(s.bloomEnded) << "a bloom ran to its end";
    EXPECT_FALSE(getGameManager()->isGameFlag(E01Fight::kSwitchFlag)) << "the bloom's end cleared the flag";
    const uint32_t f = r.states.boss.mFlags;
    EXPECT_TRUE((f & E01FightFlags::kDefeated) && (f & E01FightFlags::kDeathEnded)) << f;
    EXPECT_FALSE(s.boss) << "the boss ended as defeated";
  });
}

// The room lies on area E's side map where the area's script looks for it: the view the script
// marks as the place near the creature, and floor under the two spots its
// first win's end demo stands the pilot (2648) and the creature (2760) on
// at 1712, open air above them.
TEST(MidBossE01Room, ItLiesWhereTheAreaScriptsNearPointAndEndDemoLookForIt) {
  E01FightRoom r;
  r.begin();
  QelScroll* scroll = QelSScrollEng::getInstance() ? QelSScrollEng::getInstance()->stageScroll() : nullptr;
  ASSERT_NE(scroll, nullptr);
  constexpr float kEndDemoFloor = 1712.0f;
  const int32_t floorRow = int32_t(kEndDemoFloor / 16.0f) - 1;
  for (float x : {2648.0f, 2760.0f}) {
    const int32_t column = int32_t(x / 16.0f);
    EXPECT_EQ(scroll->getTile(0, column, floorRow), qeldemo::arena::kSolid) << x;
    for (int32_t row = floorRow + 1; row < floorRow + 8; ++row)
      EXPECT_EQ(scroll->getTile(0, column, row), qeldemo::arena::kOpen) << x << " " << row;
  }
  const std::vector<qelsetdata::Set> sets = qeldemo::mbsE01ArenaSets();
  bool framed = false;
  for (const qelsetdata::Entry& e : sets[0].entries)
    if (e.kind == 0x600FC) {
      framed = true;
      EXPECT_EQ(e.x, cEvE_Side::kNearX);
      EXPECT_EQ(e.y, cEvE_Side::kNearY);
    }
  EXPECT_TRUE(framed) << "the fight's camera frame";
  // The pair of doors inside the map joins the landing floor and the room:
  // each stands in open air on a floor.
  int32_t doors = 0;
  for (const qelsetdata::Marker& m : qeldemo::mbsE01ArenaMarkers()) {
    if (m.name != "Inner0" && m.name != "Inner1") continue;
    ++doors;
    const int32_t column = int32_t(m.x / 16.0f), row = int32_t(m.y / 16.0f);
    EXPECT_EQ(scroll->getTile(0, column, row - 1), qeldemo::arena::kSolid) << m.name;
    EXPECT_EQ(scroll->getTile(0, column, row), qeldemo::arena::kOpen) << m.name;
    const bool inRoom = m.x > qeldemo::kMbsE01HallX && m.y > qeldemo::kMbsE01HallY;
    EXPECT_EQ(inRoom, m.name == "Inner1") << m.name;
  }
  EXPECT_EQ(doors, 2);
  r.end();
}

}  // namespace
