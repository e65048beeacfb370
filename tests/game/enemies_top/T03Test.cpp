#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/enemies_top/cEmWorkT03.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWorkEmT03.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

struct Shot {
  int frame;
  float x;
  float angle;
};

// A T03 that notes the sounds it plays.
struct LoudT03 : cEmWorkT03 {
  LoudT03() : cEmWorkT03(0, 1, 0, 0) {}
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    sounds.push_back({label, group});
    out = nullptr;
  }
  std::vector<enemytest::Sound> sounds;
};

class T03Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT03Package, qeldemo::t03Package());
    std::vector<std::string> rows(15, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
  }
  // A T03 in the enemies' group; `hold` keeps it for the test.
  cEmWorkT03* t03(const QelVec3& at, int32_t a, int32_t b, int32_t c = 0, bool hold = true) {
    cEmWorkT03* e = place(new cEmWorkT03(a, b, c, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    if (hold) held.push_back(cEmWorkT03::SPtr(e));
    return e;
  }
  cTestPlayer* player(const QelVec3& at) { return playerAt(at, cTestPlayer::kPilot, cActWork::kViewTop); }
  // The live T03s and wall pieces of the scene.
  std::vector<cEmWorkT03*> turrets() { return live<cEmWorkT03>(6); }
  std::vector<cGmkWorkEmT03*> walls() { return live<cGmkWorkEmT03>(2); }
  template <class W>
  std::vector<W*> live(int group) {
    std::vector<W*> out;
    for (const auto& c : mScene->context().layerTask(group)->getChildren())
      if (W* w = W::dtiCast(c.get()))
        if (!w->isKill()) out.push_back(w);
    return out;
  }
  // Steps the frames and notes every new shell: the frame (from 1), where it
  // left and its heading.
  std::vector<Shot> shots(int n) {
    std::vector<Shot> out;
    for (int f = 1; f <= n; ++f) {
      frames(1);
      for (cEshWork00* s : shells()) {
        if (!seen.insert(s->hitSerial()).second) continue;
        auto* move = cBaseAngleMoveControl::dtiCast(s->getMoveControl());
        out.push_back({f, pos(s).x, move != nullptr ? move->mAngle : -1.0f});
      }
    }
    return out;
  }
  static void kill(cEmWorkT03* e) {
    e->setHp(0);
    e->startActionDieCommon();
  }
  std::vector<cEmWorkT03::SPtr> held;
  std::set<uint64_t> seen;
};

// ---- the cadence ----

TEST_F(T03Test, ALoneTurretFiresEveryCycleWithoutDelay) {
  // A negative count from the set data stands alone as well.
  for (int32_t b : {0, 1, -3}) {
    cEmWorkT03* e = t03({200, 160, 0}, 0, b);
    cTestPlayer* p = player({200, 40, 0});
    const std::vector<Shot> s = shots(400);
    EXPECT_EQ(turrets().size(), 1u) << "b " << b << ": no members";
    ASSERT_GE(s.size(), 2u) << "b " << b;
    // Its first frame, the pause of 120 frames and one, a frame for the
    // action to take the request, the sign's 30, then the shot.
    EXPECT_EQ(s[0].frame, 1 + 120 + 1 + 1 + 30) << "b " << b;
    // The attack track, and the next cycle begins at once.
    EXPECT_EQ(s[1].frame - s[0].frame, 151 + static_cast<int>(qeldemo::kT03AttackLength) + 2) << "b " << b;
    EXPECT_EQ(s[0].x, 200.0f);
    EXPECT_FLOAT_EQ(s[0].angle, 270.0f) << "down, toward the player below";
    e->setKill(true);
    p->setKill(true);
    frames(2);
    held.clear();
  }
}

TEST_F(T03Test, TheShellFliesStraightThroughWalls) {
  std::vector<std::string> rows(15, std::string(26, '.'));
  rows[9] = std::string(26, '#');  // a wall from y 80 to 96
  startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
  LoudT03* e = place(new LoudT03, 6);
  e->setPosition(200, 160, 0);
  held.push_back(cEmWorkT03::SPtr(e));
  player({200, 20, 0});
  ASSERT_EQ(shots(160).size(), 1u);
  ASSERT_EQ(e->sounds.size(), 1u);
  EXPECT_EQ(e->sounds[0].label, 0xE16814B3u);
  EXPECT_EQ(e->sounds[0].group, 0x8001u);
  EXPECT_EQ(effectsPlaying("MuzzleFlash"), 0) << "no muzzle flash";
  cEshWork00* s = shells().front();
  EXPECT_EQ(s->mSeqHash, hashName("Shell_Through_S"));
  auto* move = cBaseAngleMoveControl::dtiCast(s->getMoveControl());
  ASSERT_NE(move, nullptr);
  EXPECT_NEAR(move->mSpeed, 3.0f, 1e-4f);
  ASSERT_GT(until([&] { return s->isKill() || pos(s).y < 60.0f; }, 60), 0);
  EXPECT_FALSE(s->isKill()) << "through the wall";
  EXPECT_EQ(pos(s).x, 200.0f);
}

TEST_F(T03Test, ARowOfThreeFiresFromTheEndNearerThePlayer) {
  struct Case {
    float playerX;
    float order[3];  // the x of the first, second and third shot
  };
  // The leader at 100, its members at 132 and 164; the middle is 132.
  for (const Case& c : {Case{60, {100, 132, 164}}, Case{132, {100, 132, 164}}, Case{300, {164, 132, 100}}}) {
    cEmWorkT03* leader = t03({100, 160, 0}, 0, 3, 0, false);
    cTestPlayer* p = player({c.playerX, 40, 0});
    const std::vector<Shot> s = shots(200);
    EXPECT_EQ(turrets().size(), 3u) << "members spawn no members";
    ASSERT_EQ(s.size(), 3u) << "player at " << c.playerX;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s[i].x, c.order[i]) << "player at " << c.playerX << ", shot " << i;
      EXPECT_EQ(s[i].frame - s[0].frame, 15 * i) << "player at " << c.playerX << ", shot " << i;
    }
    leader->setKill(true);
    p->setKill(true);
    frames(2);
    EXPECT_TRUE(turrets().empty()) << "the row goes with its leader";
  }
}

TEST_F(T03Test, TheShotGoesTowardThePlayersVerticalSide) {
  struct Case {
    QelVec3 offset;  // the player from the turret's centre
    bool down[5];    // variants 0 to 4
  };
  const Case cases[] = {
      {{40, 0, 0}, {false, true, false, true, true}},     // level and to the side
      {{-40, 30, 0}, {false, true, false, true, true}},   // within 32 up and down
      {{-40, -32, 0}, {false, true, false, true, true}},  // the edge of the band
      {{10, 20, 0}, {false, false, false, false, false}}, // within 16 across: above
      {{10, -20, 0}, {true, true, true, true, true}},     // within 16 across: below
      {{0, 0, 0}, {false, false, false, false, false}},   // level: up
      {{40, -40, 0}, {true, true, true, true, true}},     // out of the band, below
      {{40, 40, 0}, {false, false, false, false, false}},
  };
  cTestPlayer* p = player({0, 0, 0});
  for (int32_t a = 0; a < 5; ++a) {
    cEmWorkT03* e = t03({100 + 40.0f * a, 160, 0}, a, 1);
    QelVec3 centre;
    e->getCenterPos(centre);
    for (const Case& c : cases) {
      p->setPosition(centre.x + c.offset.x, centre.y + c.offset.y, 0);
      EXPECT_EQ(e->isPlayerBelow(), c.down[a]) << "variant " << a << ", offset " << c.offset.x << ", " << c.offset.y;
    }
  }
  // The choice shows in the attack track and the heading.
  for (const auto& [a, name, angle] : {std::tuple{1, "Front_Attack", 270.0f}, std::tuple{0, "Back_Attack", 90.0f}}) {
    cEmWorkT03* e = t03({200, 100, 0}, a, 1);
    QelVec3 centre;
    e->getCenterPos(centre);
    p->setPosition(centre.x + 60, centre.y, 0);
    const std::vector<Shot> s = shots(160);
    ASSERT_FALSE(s.empty()) << name;
    EXPECT_FLOAT_EQ(s.back().angle, angle) << name;
    EXPECT_EQ(track(e->mSeq.get()), hashName(name));
    e->setKill(true);
    frames(1);
  }
}

TEST_F(T03Test, WhileItWaitsItBlinksAndOpensItsEyeAgain) {
  cEmWorkT03* e = t03({200, 160, 0}, 0, 1);
  player({200, 40, 0});
  // The blink comes within 108 frames of the wait's start.
  ASSERT_GT(until([&] { return e->getCurrentTrack() == hashName("Wait_Blink"); }, 112), 0);
  const int open = until([&] { return e->getCurrentTrack() == hashName("Wait"); }, 20);
  EXPECT_GT(open, 0);
  EXPECT_LE(open, static_cast<int>(qeldemo::kT03BlinkLength) + 2);
}

// ---- deaths and removal ----

TEST_F(T03Test, AKilledLeaderStaysAsAHiddenCoordinatorUntilItsLastMemberDies) {
  cEmWorkT03* leader = t03({100, 160, 0}, 2, 3);
  player({60, 40, 0});
  frames(2);
  ASSERT_EQ(turrets().size(), 3u);
  ASSERT_EQ(walls().size(), 14u);
  cEmWorkT03::SPtr first = leader->mChildren[0].lock(), second = leader->mChildren[1].lock();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(shots(200).size(), 3u) << "a cycle of the whole row";
  kill(leader);
  frames(2);
  EXPECT_FALSE(leader->isKill()) << "it stays";
  EXPECT_FALSE(leader->isShown());
  EXPECT_EQ(leader->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  EXPECT_GT(effectsPlaying("Death_M"), 0) << "with its explosion";
  // The members keep their cadence; the hidden leader takes no place.
  const std::vector<Shot> s = shots(200);
  for (const Shot& shot : s) EXPECT_NE(shot.x, 100.0f) << "a hidden leader fires nothing";
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[0].x, 132.0f);
  EXPECT_EQ(s[1].x, 164.0f);
  EXPECT_EQ(s[1].frame - s[0].frame, 15) << "no gap for the dead leader";
  EXPECT_EQ(walls().size(), 14u) << "the walls stay";
  // Through its hidden attacks it cannot be countered.
  for (int f = 0; f < 200; ++f) {
    frames(1);
    ASSERT_EQ(leader->mCounterTime, 0.0f) << "frame " << f;
  }
  kill(first.get());
  frames(3);
  EXPECT_FALSE(leader->isKill());
  EXPECT_EQ(walls().size(), 14u);
  kill(second.get());
  ASSERT_GT(until([&] { return leader->isKill(); }, 3), 0) << "the coordinator goes with the row";
  EXPECT_NE(leader->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  frames(2);
  EXPECT_TRUE(walls().empty()) << "and the walls burst";
}

TEST_F(T03Test, WithNoSceneToTakeThemNoShellOrMemberIsMade) {
  LoudT03* e = place(new LoudT03, 6);
  e->setPosition(200, 160, 0);
  held.push_back(cEmWorkT03::SPtr(e));
  player({200, 40, 0});
  frames(2);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes->current();
  const size_t listed = getWorkGroup(cWorkGroup::kEnemyShots)->members().size();
  scenes->setCurrent(nullptr);
  e->fireShell();
  cEmWorkT03* member = e->spawnChild({232, 160, 0});
  scenes->setCurrent(current);
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(getWorkGroup(cWorkGroup::kEnemyShots)->members().size(), listed) << "no shell is made";
  EXPECT_EQ(e->sounds.size(), 1u) << "the shot sounds";
  frames(1);
  EXPECT_TRUE(shells().empty()) << "but no shell flies";
  EXPECT_EQ(turrets().size(), 1u);
  // The attack runs on: the next shell comes in its cycle.
  EXPECT_FALSE(shots(160).empty());
}

TEST_F(T03Test, ALeaderWithoutLivingMembersFiresAloneAndDiesOutright) {
  // A member that could not be made leaves an empty link; it counts as dead.
  cEmWorkT03* leader = t03({100, 160, 0}, 0, 3);
  frames(1);
  for (const QelTWeakPointer<cEmWorkT03>& link : leader->mChildren) link->setKill(true);
  leader->mChildren.push_back(QelTWeakPointer<cEmWorkT03>());
  player({300, 40, 0});
  const std::vector<Shot> s = shots(340);
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[0].x, 100.0f);
  EXPECT_EQ(s[1].frame - s[0].frame, 151 + static_cast<int>(qeldemo::kT03AttackLength) + 2)
      << "the cadence of a lone turret: its delay is 0";
  EXPECT_TRUE(leader->areChildrenGone());
  kill(leader);
  ASSERT_GT(until([&] { return leader->isKill(); }, 3), 0);
  EXPECT_NE(leader->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
}

TEST_F(T03Test, ALeaderRemovedWithoutDyingEndsItsMembersAndWalls) {
  cEmWorkT03* leader = t03({100, 160, 0}, 3, 3, 0, false);
  frames(2);
  std::vector<cEmWorkT03::SPtr> members;
  for (const QelTWeakPointer<cEmWorkT03>& link : leader->mChildren) members.push_back(link.lock());
  ASSERT_EQ(members.size(), 2u);
  ASSERT_EQ(walls().size(), 14u);
  // As when its stage section is unloaded.
  leader->setKill(true);
  frames(2);
  for (const cEmWorkT03::SPtr& m : members) {
    EXPECT_TRUE(m->isKill());
    EXPECT_EQ(m->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "ended, not defeated";
  }
  EXPECT_TRUE(walls().empty());
  EXPECT_GT(effectsPlaying("Death_M"), 0) << "the walls burst";
}

// ---- the walls ----

TEST_F(T03Test, AWallVariantLeaderRaisesAUAroundItsRow) {
  struct Case {
    int32_t a, b;
    float rightX, rowY;
    size_t pieces;
  };
  // The leader at (200, 160): columns from x - 24 and y - 8 up, 16 apart.
  const Case cases[] = {{2, 3, 288, 200, 14},  // the row closes the top at y + 40
                        {3, 3, 288, 136, 14},  // or the bottom at y - 24
                        {4, 1, 224, 136, 10},
                        {2, 0, 224, 200, 10},   // no count: walls as for 1
                        {2, -2, 224, 200, 10}}; // a negative one the same
  for (const Case& c : cases) {
    cEmWorkT03* leader = t03({200, 160, 0}, c.a, c.b);
    frames(2);
    const std::vector<cGmkWorkEmT03*> w = walls();
    ASSERT_EQ(w.size(), c.pieces) << "a " << c.a << ", b " << c.b;
    std::multiset<std::pair<float, float>> at;
    for (cGmkWorkEmT03* piece : w) {
      at.insert({pos(piece).x, pos(piece).y});
      EXPECT_EQ(piece->mOwner.get(), leader);
      EXPECT_TRUE(isSolidShape(getObjAdjustCodeAt(pos(piece) + QelVec3(0, 8, 0)))) << "a solid body over its cell";
      EXPECT_EQ(track(piece->mSeq.get()), hashName("_Wall"));
    }
    std::multiset<std::pair<float, float>> want;
    for (int r = 0; r < 3; ++r) {
      want.insert({176, 152 + 16.0f * r});
      want.insert({c.rightX, 152 + 16.0f * r});
    }
    for (float x = 176; x <= c.rightX; x += 16) want.insert({x, c.rowY});
    EXPECT_EQ(at, want) << "a " << c.a << ", b " << c.b;
    leader->setKill(true);
    held.clear();
    frames(2);
    ASSERT_TRUE(walls().empty());
    EXPECT_FALSE(isSolidShape(getObjAdjustCodeAt(QelVec3(176, 160, 0)))) << "the bodies go with the walls";
  }
  t03({200, 160, 0}, 1, 3);
  frames(1);
  EXPECT_TRUE(walls().empty()) << "the plain variants raise none";
}

TEST_F(T03Test, ARowCountFromDamagedDataStopsAtTheLongestRow) {
  // A count near the integer's top, as a damaged table or set entry gives.
  cEmWorkT03* leader = t03({200, 160, 0}, 2, 0x7fffff00);
  frames(2);
  EXPECT_EQ(leader->mChildren.size(), size_t(cEmWorkT03::kMaxRowLength - 1));
  EXPECT_EQ(turrets().size(), size_t(cEmWorkT03::kMaxRowLength));
  EXPECT_EQ(walls().size(), size_t(3 + 3 + 2 * cEmWorkT03::kMaxRowLength + 2));
}

// ---- set data ----

TEST_F(T03Test, SetRowsPlaceRowsAndWallsInATopViewMap) {
  // The entry's parameter byte is the variant, its first value the count.
  qelsetdata::Set set{"Layer1", {0x10103}, {}};
  set.entries = {{0x10103, 40, 160, 0, 0, 1, 0},
                 {0x10103, 120, 160, 0, 0, 3},
                 {0x10103, 240, 60, 0, 2, 3},
                 {0x10103, 240, 180, 0, 3, 3}};
  QelSSetEng::getInstance()->registerSetKinds();
  mScene->context().mAreaHolder = areaSetData({set});
  ASSERT_NE(QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "Layer1"), nullptr);
  player({200, 20, 0});
  frames(6);
  int leaders = 0, members = 0;
  for (cEmWorkT03* t : turrets()) (t->isMember() ? members : leaders) += 1;
  EXPECT_EQ(leaders, 4);
  EXPECT_EQ(members, 6);
  EXPECT_EQ(walls().size(), 28u) << "two U of 14";
  // The set's fifth value goes on to every member and wall piece.
  const uint32_t fifth = turrets().front()->getContextWord();
  for (cEmWorkT03* t : turrets()) EXPECT_EQ(t->getContextWord(), fifth);
  for (cGmkWorkEmT03* w : walls()) EXPECT_EQ(w->getContextWord(), fifth);
  EXPECT_FALSE(shots(160).empty()) << "and they fire";
}

}  // namespace
