// The second boss in its arena: its place queries, the walk and the attack
// it picks, the rocks and shots it makes, the footholds that ride on it, the
// phase limit with its retreat, doors and healing, the fight resumed from
// the game manager's record, and the death that ends the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cSideTerrainMoveControl.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/bosses/boss02/cGmkWorkBs02ObjAdj.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshWorkBs02.h"
#include "game/enemy_shots/cEshWorkS03.h"
#include "game/events/cEventBossState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs02Body.h"

namespace {

using Flags = cEventBossRecord::Flags;
// Height of the ground the player and the bosses are placed on. It has to agree with the single
// solid row that SetUp lays down, or positions checked against it would be off.
constexpr float kFloor = 16.0f;
// The second encounter's arena, 4576 to 5408, and its middle.
constexpr float kMiddle = 4992.0f;

struct Shot {
  int32_t kind;
  QelVec3 position, vector;
};
// Kept at namespace level because the shot maker is a plain function pointer and can carry no
// state of its own. It collects calls from every boss alive in a test, so a test that compares two
// bosses clears it in between.
std::vector<Shot> gShots;
// What the bomb shot is while a test holds it: a plain work it can end.
cWork::SPtr gBomb;

// Used as the boss's shot maker. It notes the call and creates nothing, so most shots give back
// null. For the bomb it hands out a borrowed pointer to gBomb, which stays owned by the test and
// may itself be null.
cWork* recordShot(cBsWork02*, int32_t kind, const QelVec3& position, const QelVec3& vector) {
  gShots.push_back({kind, position, vector});
  return kind == cBsWork02::kShotBomb ? gBomb.get() : nullptr;
}

int countShots(int32_t kind) {
  int n = 0;
  for (const Shot& s : gShots) n += s.kind == kind;
  return n;
}

// A player shot (work kind 3) or an enemy (kind 1) to be hit by.
struct Attacker : enemytest::Firer {
  explicit Attacker(uint32_t kind) { setType(kind); }
};

class BsWork02Test : public EnemySceneTest {
 protected:
  // Each test starts with no share record, no warp gates and no recorded shots. A record left by
  // an earlier test would make the next boss resume a fight instead of starting one.
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs02Package, qeldemo::bs02Package());
    // One solid row with its top at kFloor means tiles of 16, so 360 columns span 5760 units and
    // reach past the arena's right bound at 5408.
    std::vector<std::string> rows(29, std::string(360, '.'));
    rows.push_back(std::string(360, '#'));
    stage(rows);
    // The scene manager runs, so its white fades end.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    setEventStateLink(&states);
    gShots.clear();
    // This pointer is static and outlives the fixture, which is why TearDown has to put the real
    // maker back.
    cBsWork02::sShotMaker = &recordShot;
    game()->eraseShareInfo(cGameManager::kBsWork02ShareKey);
    game()->mWarp->resetAll();
    // On foot unless a test says otherwise.
    game()->mGameRecord[cGameManager::kRecPlayerKind] = 1;
    player = playerAt({kMiddle - 300.0f, kFloor, 0});
  }
  void TearDown() override {
    // Undoes the static and global changes before the base class takes the scene down. The event
    // state link must go too, since it points at a member of this fixture.
    cBsWork02::sShotMaker = realShots;
    gBomb = nullptr;
    held.clear();
    setEventStateLink(nullptr);
    if (cGameManager* g = game()) g->eraseShareInfo(cGameManager::kBsWork02ShareKey);
    mManager->detach();
    EnemySceneTest::TearDown();
  }
  static cGameManager* game() { return getGameManager(); }
  // A boss of the second encounter (always enabled, no 180-frame wait).
  cBsWork02* boss(float x = kMiddle, int32_t encounter = 1) {
    cBsWork02* b = place(new cBsWork02(encounter, 0, 0, 0), 6);
    b->setPosition(x, kFloor, 0);
    // The strong reference keeps the boss object readable after setKill, even once the scene has
    // dropped it.
    held.push_back(b);
    return b;
  }
  void startBattle() { states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted; }
  // A boss in its fight, with `maximum` hit points.
  cBsWork02* fighting(int16_t maximum = 100, float x = kMiddle) {
    // The order matters: the boss is placed, the battle flags let it start, and after three frames
    // the test's own hit points are set, so its maximum is the one the later hits work against.
    cBsWork02* b = boss(x);
    startBattle();
    frames(3);
    b->useCharaHitControl(maximum);
    return b;
  }
  // A hit of the amount from a work of the kind, through the hit pipeline.
  void hit(cBsWork02* b, int16_t damage, uint32_t kind = kWorkKindPlayerShot) {
    // A new attacker is made for each hit and kept in attackers, because the contact only borrows
    // a pointer to its hit parameters.
    Attacker* a = place(new Attacker(kind), 7);
    attackers.push_back(a);
    QelHitContact c;
    c.mOther.mParams = a->mHitParams.get();
    cHitResultData r;
    r.mDamage = damage;
    b->receiveHit(c, 1, r);
  }
  std::vector<cGmkWorkBs02ObjAdj*> platforms() { return live<cGmkWorkBs02ObjAdj>(2); }
  static bool acting(cBsWork02* b, const char* action) { return b->mActionHash == hashName(action); }
  // Passing the type lets the manager make the record when there is none, so a test can fill it in
  // before any boss exists. With a null type, as the death test uses, the call is a pure lookup.
  cBsWork02GameShareInfo* record() {
    return cBsWork02GameShareInfo::dtiCast(
        game()->getShareInfo(cGameManager::kBsWork02ShareKey, &cBsWork02GameShareInfo::sDTI));
  }

  RecordingEventStates states;
  // Read while the fixture is constructed, which is before SetUp swaps the maker, so it holds the
  // real one.
  cBsWork02::ShotMaker realShots = cBsWork02::sShotMaker;
  cTestPlayer* player = nullptr;
  std::vector<cBsWork02::SPtr> held;
  std::vector<cWork::SPtr> attackers;
};

// Nothing here is placed in a scene or run for a frame: the ids, bounds and enabling come from the
// create arguments alone. The value 7 shows that two different tests are applied to the first
// integer, non-zero for the bounds and exactly 1 for enabling.
TEST_F(BsWork02Test, EncounterTablesAndIdentity) {
  cBsWork02::SPtr first = new cBsWork02(0, 0, 0, 0);
  cBsWork02::SPtr second = new cBsWork02(1, 0, 0, 0);
  cBsWork02::SPtr odd = new cBsWork02(7, 0, 0, 0);
  EXPECT_EQ(first->getBossId(), 10);
  EXPECT_EQ(second->getBossId(), 26);
  EXPECT_EQ(first->mWorkDef, 2u);
  EXPECT_EQ(first->getType(), 2u);
  EXPECT_STREQ(first->getHitParamLabel(), "BS02_01");
  EXPECT_EQ(first->leftBound(), 10400.0f);
  EXPECT_EQ(first->rightBound(), 11232.0f);
  EXPECT_EQ(second->leftBound(), 4576.0f);
  EXPECT_EQ(odd->rightBound(), 5408.0f) << "any non-zero first integer is the second encounter";
  EXPECT_FALSE(first->isEncounterEnabled());
  EXPECT_TRUE(second->isEncounterEnabled());
  EXPECT_FALSE(odd->isEncounterEnabled()) << "only 1 enables without game flag 6";
  QelWorkBase::SPtr placed = cBsWork02::createFromSet({kMiddle, kFloor, 0}, 0x20002, 1, 0, 0, 0, 0);
  ASSERT_NE(cBsWork02::dtiCast(placed.get()), nullptr);
  EXPECT_EQ(cBsWork02::dtiCast(placed.get())->getBossId(), 26);
  // The boss event state reads the action state as the mode.
  second->mActionState = cBsWork02::kStateDead;
  ASSERT_NE(cEventBossState::sBossModeOf, nullptr);
  EXPECT_EQ(cEventBossState::sBossModeOf(second.get()), 11);
}

TEST_F(BsWork02Test, FootholdHeadAndDoorPositionsFollowThePartNodes) {
  cBsWork02* b = boss();
  frames(2);
  // Taken after the two frames, so that it is the position the part nodes were last worked out
  // from.
  const QelVec3 at = pos(b);
  // Head: its node plus body2 plus body1; torso: body1 plus body2; each plus
  // its foothold node in the part's sub-sequence.
  EXPECT_EQ(b->getFootholdPos(0), at + QelVec3(70, 20 + 40 + 48 + 20, 0));
  // The torso foothold adds 48 and 40 for the two body nodes and 8 for its own, which makes 96
  // above the boss. The arms and legs below take no body offset.
  EXPECT_EQ(b->getFootholdPos(1), at + QelVec3(-24, 48 + 40 + 8, 0));
  EXPECT_EQ(b->getFootholdPos(2), at + QelVec3(-80 - 38, 60 + 4, 0));
  EXPECT_EQ(b->getFootholdPos(4), at + QelVec3(-40, 20 + 12, 0)) << "the leg's foothold node is \"Asihiba_leg_r\"";
  EXPECT_EQ(b->getDoorPos(2), b->getFootholdPos(2) + QelVec3(-16, 0, 0));
  EXPECT_EQ(b->getDoorPos(3), b->getFootholdPos(3) + QelVec3(4, 0, 0));
  EXPECT_EQ(b->getHeadPos(), at + QelVec3(0, 424 + 20 + 40 + 48, 0));
  EXPECT_EQ(b->getFootholdPos(6), at) << "no such part";
  EXPECT_EQ(b->getFootholdPos(-1), at);
}

TEST_F(BsWork02Test, APackageWithoutTheTorsoAddsNoTorsoOffset) {
  // Must come before the boss is made, because it replaces the package that SetUp registered under
  // the same name.
  addPackage(qeldemo::kBs02Package, qeldemo::bs02Package(false));
  cBsWork02* b = boss();
  frames(2);
  // Compared with the full package the 40 and 48 of the body nodes drop out, so the head's
  // foothold falls from 128 to 40 above the boss.
  EXPECT_EQ(b->getFootholdPos(0), pos(b) + QelVec3(70, 20 + 20, 0));
  EXPECT_EQ(b->getHeadPos(), pos(b) + QelVec3(0, 424 + 20, 0));
  EXPECT_EQ(b->getFootholdPos(1), pos(b)) << "the missing part node gives the boss position";
}

TEST_F(BsWork02Test, WalkStepsFromThePlantedFootAndKeepsFacingAtTheExactTurnDistance) {
  // Facing right exactly where x + 32 == right bound - 256: no turn.
  const float edge = 5408.0f - 256.0f - 32.0f;
  // The start is 5120, so the point 32 ahead is 5152, exactly 256 short of the bound at 5408.
  // Equality must not turn the boss; only going past it does.
  cBsWork02* b = fighting(100, edge);
  b->setDirection(cActWork::kDirRight);
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateMove; }, 120), 0);
  EXPECT_EQ(b->mDirection, cActWork::kDirRight);
  EXPECT_NE(track(b->mSeq.get()), hashName("Change_lr"));
  // Walking right: every step carries the boss one step length, then the
  // edge test ends the walk after the first.
  const float start = pos(b).x;
  // Each footfall raises the second encounter's grey dust.
  bool dust = false;
  ASSERT_GT(until(
                [&] {
                  // Looked for on every frame of the walk, because the dust may be gone by the
                  // time the walk ends. The cast passes over children that are not sequences.
                  for (const auto& c : b->getChildren())
                    if (const QelObjSeq* seq = dynamic_cast<const QelObjSeq*>(c.get()))
                      dust |= seq->trackHash() == hashName("Ef_sunakemuri_gray");
                  return b->mActionState != cBsWork02::kStateMove;
                },
                400),
            0);
  EXPECT_TRUE(dust);
  EXPECT_FLOAT_EQ(pos(b).x, start + qeldemo::kBs02Step);
  EXPECT_EQ(pos(b).x, std::trunc(pos(b).x)) << "whole pixels";

  // One pixel further it turns around first.
  cBsWork02* c = fighting(100, kMiddle - 200.0f);
  c->setDirection(cActWork::kDirLeft);
  // This puts the boss at 4863, so the point 32 ahead to the left is 4831, one less than the 4832
  // where turning begins.
  c->setControllerPosition({4576.0f + 256.0f + 32.0f - 1.0f, kFloor, 0});
  ASSERT_GT(until([&] { return c->mActionState == cBsWork02::kStateMove; }, 120), 0);
  frames(2);
  EXPECT_EQ(track(c->mSeq.get()), hashName("Change_rl"));
  // The direction changes only in the course of the turning animation, so it is waited for rather
  // than checked along with the track.
  ASSERT_GT(until([&] { return c->mDirection == cActWork::kDirRight; }, 60), 0);
}

TEST_F(BsWork02Test, AWalkTakesOneToThreeStepsFarFromTheBounds) {
  // The number of steps can differ from walk to walk, so several walks are tried, in both
  // directions. Each boss is killed and given a frame to leave before the next is placed.
  for (int run = 0; run < 4; ++run) {
    cBsWork02* b = fighting(100, kMiddle);
    b->setDirection(run % 2 ? cActWork::kDirLeft : cActWork::kDirRight);
    const float start = pos(b).x;
    ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateMove; }, 120), 0);
    ASSERT_GT(until([&] { return b->mActionState != cBsWork02::kStateMove; }, 700), 0);
    // Distance over step length must come out whole: a walk that stopped in the middle of a step
    // would give a fraction here.
    const float steps = std::fabs(pos(b).x - start) / qeldemo::kBs02Step;
    EXPECT_EQ(steps, std::trunc(steps));
    EXPECT_GE(steps, 1.0f);
    EXPECT_LE(steps, 3.0f);
    b->setKill(true);
    frames(1);
  }
}

TEST_F(BsWork02Test, TheHeightToTheNearestPlayerPicksTheAttack) {
  struct Case {
    float dy;
    uint32_t state;
  };
  // The four heights sit on both sides of the two borders: up to 96 gives the bomb, 97 to 208 the
  // spike, and 209 or more the rail gun.
  for (const Case& c : {Case{96, cBsWork02::kStateBomb}, Case{97, cBsWork02::kStateSpike},
                        Case{208, cBsWork02::kStateSpike}, Case{209, cBsWork02::kStateRailGun}}) {
    cBsWork02* b = fighting();
    // The height compared is that of the player's centre, so the centre is placed and not the
    // feet.
    playerCentreAt(player, kMiddle - 300.0f, kFloor + c.dy);
    b->startAttackByDistance();
    ASSERT_GT(until([&] { return b->mActionState == c.state; }, 200), 0) << c.dy;
    b->setKill(true);
    frames(1);
  }
}

TEST_F(BsWork02Test, TheBombHoldsUntilItsShotEndsAndNoShotEndsTheWaitAtOnce) {
  // Set before the attack starts, because the recorder hands out whatever gBomb holds at the
  // moment of firing. It is not placed in the scene, so nothing but the test ends it.
  gBomb = new enemytest::Firer;
  cBsWork02* b = fighting();
  b->startAttackByDistance();
  ASSERT_GT(until([&] { return countShots(cBsWork02::kShotBomb) == 1; }, 300), 0);
  EXPECT_EQ(gShots.back().position, QelVec3(pos(b).x, pos(b).y + 128, 0));
  frames(100);
  EXPECT_EQ(b->mActionState, cBsWork02::kStateBomb) << "held while the bomb lives";
  EXPECT_EQ(track(b->mSeq.get()), hashName("ShitBomb_loop_l"));
  gBomb->setKill(true);
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 60), 0) << "above half: the 60-frame wait";

  // With this empty the recorder returns null for the bomb, and the boss has no work to wait for.
  gBomb = nullptr;
  cBsWork02* c = fighting();
  c->startAttackByDistance();
  ASSERT_GT(until([&] { return acting(c, "coActionWait"); }, 300), 0) << "no shot: no hold";
}

TEST_F(BsWork02Test, TheRealBombShotHoldsTheBossUntilItBursts) {
  // Puts back the maker that SetUp replaced, so a real shot enters the scene and its own life
  // decides how long the boss holds.
  cBsWork02::sShotMaker = realShots;
  cBsWork02* b = fighting();
  b->startAttackByDistance();
  ASSERT_GT(until([&] { return !live<cEshWorkBs02>(7).empty(); }, 300), 0);
  EXPECT_EQ(live<cEshWorkBs02>(7).front()->mCreateArgs[0], cEshWorkBs02::kBomb);
  EXPECT_EQ(b->mActionState, cBsWork02::kStateBomb);
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 600), 0);
  // Zero is accepted here, unlike in the other waits, as the shot may already be gone when the
  // boss begins to wait.
  EXPECT_GT(until([&] { return live<cEshWorkBs02>(7).empty(); }, 600), -1);
}

TEST_F(BsWork02Test, AtExactlyHalfTheRailGunFiresTwiceAndAVehicleGetsTheGust) {
  game()->mGameRecord[cGameManager::kRecPlayerKind] = 0;
  cBsWork02* b = fighting(100);
  // 50 of 100 is exactly half and already counts as the low range, giving two rail shots. The
  // second boss, at 51, fires one.
  b->setHp(50);
  // A height of 300 is above the 208 border, so the choice by distance falls on the rail gun.
  playerCentreAt(player, kMiddle - 300.0f, kFloor + 300.0f);
  b->startAttackByDistance();
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateWind; }, 600), 0);
  ASSERT_EQ(countShots(cBsWork02::kShotRail), 2);
  EXPECT_EQ(gShots[0].position, pos(b) + QelVec3(41, 313, 0)) << "facing right";
  QelVec3 target;
  // For a rail shot the recorded vector is a point to aim at, the player's centre, and not a
  // direction.
  player->getCenterPos(target);
  EXPECT_EQ(gShots[0].vector, target);

  gShots.clear();
  cBsWork02* c = fighting(100);
  c->setHp(51);
  c->startAttackByDistance();
  ASSERT_GT(until([&] { return acting(c, "coActionWait"); }, 600), 0);
  EXPECT_EQ(countShots(cBsWork02::kShotRail), 1);
}

TEST_F(BsWork02Test, TheGustLeavesTheFootholdsFollowingButNotSolidFor180Frames) {
  game()->mGameRecord[cGameManager::kRecPlayerKind] = 0;
  cBsWork02* b = fighting(100);
  // One foothold for each part index from 0 to 5, which is why index 6 counts as no such part
  // elsewhere.
  ASSERT_EQ(platforms().size(), 6u);
  for (cGmkWorkBs02ObjAdj* p : platforms()) EXPECT_TRUE(p->isSolid());
  b->setHp(10);
  playerCentreAt(player, kMiddle - 300.0f, kFloor + 300.0f);
  b->startAttackByDistance();
  ASSERT_GT(until([&] { return b->mWind == 1; }, 900), 0);
  // Gives the footholds time to see the gust and switch off. These frames come out of the 180, so
  // the count below may end a little short, from 176 up.
  frames(2);
  int off = 0;
  // The limit of 400 makes a gust that does not end fail the test instead of hanging it.
  for (; off < 400 && b->mWind == 1; ++off) {
    for (cGmkWorkBs02ObjAdj* p : platforms()) {
      ASSERT_FALSE(p->isSolid());
      // The footholds must keep tracking their parts while they are not solid, or they would be
      // out of place when they turn solid again.
      EXPECT_LE((pos(p) - b->getFootholdPos(p->part())).length(), 1.0f);
    }
    frames(1);
  }
  EXPECT_GE(off, 176);
  EXPECT_LE(off, 180);
  frames(2);
  for (cGmkWorkBs02ObjAdj* p : platforms()) EXPECT_TRUE(p->isSolid());
  EXPECT_EQ(b->mActionState, cBsWork02::kStateWind) << "the out animation plays";
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 60), 0);
}

TEST_F(BsWork02Test, TenRocksStepBy96FromBeyondTheFarEdge) {
  cBsWork02* b = fighting(100, kMiddle - 100.0f);
  b->mDirection = cActWork::kDirLeft;
  // Ends whatever action the boss had begun at this priority, so that the rock action alone drives
  // it.
  b->stopCoroutines(cActWork::kActionPriority);
  b->startCoroutine(&cBsWork02::coActionRockShell, new cBsWork02::QelCoArgsAction, cActWork::kActionPriority);
  frames(2);
  // These are the rock shots passed to the shot maker. The ten falling rocks are separate works,
  // found in the scene below.
  ASSERT_EQ(countShots(cBsWork02::kShotRock), 6);
  EXPECT_EQ(gShots[4].position, pos(b) + QelVec3(-92, 448, 0));
  std::vector<cEmWorkBs02*> seen;
  std::vector<float> xs;
  // Running one frame at a time catches each rock in the first frame it exists, before it has
  // fallen far. The list is filtered by type, since the boss shares it.
  for (int n = 0; n < 120 + 10 * 31 && seen.size() < 10; ++n) {
    frames(1);
    for (cEmWorkBs02* r : live<cEmWorkBs02>(6))
      if (std::find(seen.begin(), seen.end(), r) == seen.end()) {
        seen.push_back(r);
        xs.push_back(pos(r).x);
        EXPECT_NEAR(pos(r).y, kFloor + 640.0f, 8.0f) << "dropped from 640 above";
        EXPECT_EQ(r->mCreateArgs[0], 0) << "boss in the left half";
      }
  }
  ASSERT_EQ(seen.size(), 10u);
  // The boss stands left of the middle, so the far edge is the right one. Rock 0 appears at 5536,
  // rock 1 at 5440 and rock 9 at 4672.
  for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], 5408.0f + 128.0f - 96.0f * k, 3.0f) << k;
}

TEST_F(BsWork02Test, ThePlayerShotByteIsSetOnlyByPlayerShotsAndClearedEachFrame) {
  // With 1000 hit points a phase is 200 wide, so hits of 1 cannot reach a limit and start a
  // retreat.
  cBsWork02* b = fighting(1000);
  hit(b, 1, kWorkKindEnemy);
  EXPECT_EQ(b->mHitByPlayerShot, 0);
  hit(b, 1);
  EXPECT_EQ(b->mHitByPlayerShot, 1);
  frames(1);
  EXPECT_EQ(b->mHitByPlayerShot, 0);
}

TEST_F(BsWork02Test, APhaseLimitStopsTheBossOpensTheDoorsAndHealingBackRestartsThePhase) {
  cBsWork02* b = fighting(100);
  // A fifth of 100 is 20, so the first limit is 80. The hit would leave 70 and is cut short at 80.
  hit(b, 30);
  EXPECT_EQ(b->getHp(), 80) << "the hit leaves exactly the limit";
  EXPECT_EQ(b->mPhaseFlags, cBsWork02::kPhaseLimit);
  frames(1);
  EXPECT_NE(b->mPhaseFlags & cBsWork02::kPhaseRetreat, 0u) << "the retreat starts on the next frame";
  EXPECT_TRUE(acting(b, "coActionDoorOpen"));
  hit(b, 5);
  EXPECT_EQ(b->getHp(), 80) << "no lower during the retreat";
  ASSERT_GT(until([&] { return (b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0; }, 400), 0);
  EXPECT_EQ(b->mActionState, cBsWork02::kStateDoorOpen);
  // The gates are read one frame after the flag is seen, when the boss has given the door
  // positions to the warp record.
  frames(1);
  cWarpInfo* warp = game()->mWarp.get();
  for (int door = 0; door < 4; ++door) EXPECT_EQ(warp->mGates[door], b->getDoorPos(door)) << door;
  // Heals one point a frame back to the phase start, then closes.
  ASSERT_GT(until([&] { return (b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) == 0; }, 60), 0);
  EXPECT_EQ(b->getHp(), 100);
  frames(1);
  for (int door = 0; door < 4; ++door) EXPECT_EQ(warp->mGates[door], QelVec3()) << door;
  ASSERT_GT(until([&] { return acting(b, "coActionWait") || acting(b, "coActionMove"); }, 200), 0);
  EXPECT_EQ(b->mPhaseFlags, 0u);
  // Healing to 100 does not use the phase up: the limit is 80 again, and 81 stays just above it.
  hit(b, 19);
  EXPECT_EQ(b->getHp(), 81) << "the same phase: its fifth again";
  EXPECT_EQ(b->mPhaseFlags, 0u);
}

TEST_F(BsWork02Test, AboveFewerThanFiveHitPointsTheRegenerationEndsAtOnce) {
  // In whole numbers a fifth of 4 is 0, so the limit equals the maximum. The hit of 1 takes
  // nothing away but still triggers the retreat, and healing has nothing to restore.
  cBsWork02* b = fighting(4);
  hit(b, 1);
  EXPECT_EQ(b->getHp(), 4) << "the first limit is the maximum";
  ASSERT_GT(until([&] { return acting(b, "coActionDoorOpen"); }, 2), 0);
  ASSERT_GT(until([&] { return track(b->mSeq.get()) == hashName("Startup_l"); }, 400), 0);
  EXPECT_EQ(b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen, 0u);
}

TEST_F(BsWork02Test, ThePlayerAtTwoOpenDoorsRecordsTheHigherOne) {
  cBsWork02* b = fighting(100);
  hit(b, 30);
  ASSERT_GT(until([&] { return (b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0; }, 400), 0);
  // The head's door and the left arm's lie 40 apart across and 64 up.
  const QelVec3 d0 = b->getDoorPos(0), d3 = b->getDoorPos(3);
  ASSERT_LE(std::fabs(d0.x - d3.x), 64.0f);
  ASSERT_LE(std::fabs(d0.y - d3.y), 64.0f);
  // 9 is no door index, so the 0 expected next can only come from the boss writing it.
  record()->mDoorEntered = 9;
  playerCentreAt(player, d0.x, d0.y);
  frames(1);
  EXPECT_EQ(record()->mDoorEntered, 0);
  // The midpoint is 20 across and 32 in height from both doors, within reach of each. Standing on
  // door 0 left door 3 the full 40 and 64 away, out of reach.
  playerCentreAt(player, (d0.x + d3.x) / 2, (d0.y + d3.y) / 2);
  frames(1);
  EXPECT_EQ(record()->mDoorEntered, 3) << "the last door in index order wins";
  playerCentreAt(player, d0.x - 200, d0.y);
  frames(1);
  EXPECT_EQ(record()->mDoorEntered, 3) << "kept when at no door";
}

TEST_F(BsWork02Test, AnOpenDoorIsADungeonGateForThePilotOnFootAndNoneForAVehicle) {
  cBsWork02* b = fighting(100);
  hit(b, 30);
  ASSERT_GT(until([&] { return (b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0; }, 400), 0);
  frames(1);
  cWarpInfo* warp = game()->mWarp.get();
  // The last argument follows the player kind record, 1 on foot and 0 in the vehicle. Only the
  // pilot on foot is offered the boss's gate.
  warp->findNearestAt(b->getDoorPos(1), 16, 16, 1);
  EXPECT_EQ(warp->mNearest[cWarpInfo::kDungeon], warp->mBossCursor);
  EXPECT_EQ(warp->mFoundGate, b->getDoorPos(1));
  warp->findNearestAt(b->getDoorPos(1), 16, 16, 0);
  EXPECT_EQ(warp->mNearest[cWarpInfo::kDungeon], -1) << "the tank cannot go in";
}

TEST_F(BsWork02Test, AResumedFightIsOnePhaseOnAndBreaksTheUsedDoor) {
  // The record is filled in before the boss exists, because the boss takes its position, facing,
  // phase and doors from it when it starts.
  cBsWork02GameShareInfo* info = record();
  info->mPosition[0] = kMiddle + 64.0f;
  info->mPosition[1] = kFloor;
  info->mFacing = 1;
  info->mPhasesDone = 0;
  info->mBrokenDoors = 1u << 0;
  info->mDoorEntered = 2;
  // No battle flags are set here, unlike in fighting: the record alone carries the boss into its
  // fight.
  cBsWork02* b = boss();
  frames(2);
  EXPECT_EQ(pos(b).x, kMiddle + 64.0f);
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft);
  EXPECT_EQ(info->mPhasesDone, 1);
  // A phase is a fifth of the table's hit points.
  const int32_t full = b->getHpMax();
  EXPECT_EQ(b->getHp(), full * 4 / 5);
  EXPECT_EQ(b->mActionState, cBsWork02::kStateDoorClose);
  // Door 0 was broken before and door 2 is the one just used, so the mask goes from 1 to 5. The
  // two show different tracks, which tells an old break from a new one.
  EXPECT_EQ(info->mBrokenDoors, (1u << 0) | (1u << 2));
  EXPECT_EQ(b->mDoorSprites[0].get()->mParams.mVisible, 1);
  EXPECT_EQ(track(b->mDoorSprites[0].get()), hashName("Doorbroken2"));
  EXPECT_EQ(track(b->mDoorSprites[2].get()), hashName("Doorbroken1"));
  EXPECT_EQ(b->mDoorSprites[1].get()->mParams.mVisible, 0);
  EXPECT_NE(game()->mWarp->mFlags & cWarpInfo::kFlagMarked, 0u);
  EXPECT_EQ(game()->mWarp->mEntry6Flag, 0) << "only a fresh fight sets it";
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateWait || b->mActionState == cBsWork02::kStateMove; },
                  200),
            0);
  // The next retreat opens only the doors not broken.
  hit(b, full);
  // The hit is as large as the full maximum, yet it can take only one phase: from four fifths down
  // to three.
  EXPECT_EQ(b->getHp(), full * 3 / 5) << "the hit stops at the next limit";
  ASSERT_GT(until([&] { return (b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0; }, 400), 0);
  frames(1);
  EXPECT_EQ(game()->mWarp->mGates[0], QelVec3());
  EXPECT_EQ(game()->mWarp->mGates[2], QelVec3());
  EXPECT_EQ(game()->mWarp->mGates[1], b->getDoorPos(1));
}

TEST_F(BsWork02Test, ADoorNumberPastTheFourBreaksAndShowsNothing) {
  cBsWork02GameShareInfo* info = record();
  info->mPosition[0] = kMiddle;
  info->mPosition[1] = kFloor;
  // Only 0 to 3 are doors. Shifting a mask bit by 200 would be undefined in C++, so the number has
  // to be range checked before it is used.
  info->mDoorEntered = 200;
  cBsWork02* b = boss();
  frames(2);
  EXPECT_EQ(info->mBrokenDoors, 0u);
  for (cObjSeq& door : b->mDoorSprites) EXPECT_EQ(door.get()->mParams.mVisible, 0);
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateWait || b->mActionState == cBsWork02::kStateMove; },
                  200),
            0);
}

TEST_F(BsWork02Test, TheDeathEndsTheFightAndLeavesTheCorpse) {
  cBsWork02* b = fighting(100);
  // Cleared after the fight has begun, so the 1 found at the end comes from the death and not from
  // the start.
  game()->mWarp->mEntry6Flag = 0;
  // With four phases done the next limit is 0. Otherwise the hit of 100 would be stopped at 80 and
  // the boss could not die.
  record()->mPhasesDone = 4;
  ASSERT_NE(game()->mWarp->mFlags & cWarpInfo::kFlagMarked, 0u);
  hit(b, 100);
  EXPECT_EQ(b->getHp(), 0);
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateDying; }, 2), 0);
  ASSERT_GT(until([&] { return b->mActionState == cBsWork02::kStateDead; }, 600), 0);
  ASSERT_GT(until([&] { return acting(b, "coActionDeadAfter"); }, 200), 0);
  EXPECT_EQ(game()->mWarp->mFlags & cWarpInfo::kFlagMarked, 0u);
  EXPECT_EQ(game()->mWarp->mEntry6Flag, 1);
  // The null type matters: asking with the type would make a new record and hide that the old one
  // was erased.
  EXPECT_EQ(game()->getShareInfo(cGameManager::kBsWork02ShareKey, nullptr), nullptr) << "key 1 erased";
  EXPECT_EQ(pos(b).y, kFloor) << "back at its placement height";
  EXPECT_EQ(track(b->mSeq.get()), hashName("Death2"));
  EXPECT_EQ(cEventBossState::sBossModeOf(b), cEventBossState::kBoss02HiddenMode);
  frames(5);
  EXPECT_TRUE(platforms().empty()) << "the footholds end with the boss";
  EXPECT_FALSE(b->isKill()) << "the corpse stays";
}

TEST_F(BsWork02Test, PlatformsEndWithoutOwnerAndWhenTheOwnerEnds) {
  cGmkWorkBs02ObjAdj* orphan = place(new cGmkWorkBs02ObjAdj(), 2);
  // Keeps the orphan alive after the scene lets it go, so that its kill flag and position can
  // still be read.
  cGmkWorkBs02ObjAdj::SPtr kept = orphan;
  frames(2);
  EXPECT_TRUE(orphan->isKill());
  EXPECT_EQ(pos(orphan), QelVec3());
  cBsWork02* b = fighting(100);
  ASSERT_EQ(platforms().size(), 6u);
  b->setKill(true);
  frames(2);
  EXPECT_TRUE(platforms().empty());
}

TEST_F(BsWork02Test, DeletingACrawlerOfAnyClassEmptiesItsWeakLinks) {
  // Both links have the base type, but the second watches an object of a derived class. When the
  // inner block ends, the strong pointers go, and both links must read as empty.
  QelTWeakPointer<cSideTerrainMoveControl> base, shot;
  {
    cSideTerrainMoveControl::SPtr a = new cSideTerrainMoveControl;
    QelTSharedPointer<cEshS03MoveControl> b = new cEshS03MoveControl;
    base = a;
    shot = b.get();
    EXPECT_TRUE(base && shot);
  }
  EXPECT_FALSE(base);
  EXPECT_FALSE(shot);
}

}  // namespace
