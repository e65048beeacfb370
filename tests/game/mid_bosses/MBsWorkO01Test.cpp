// Mid-boss O01 in a side-view room with a water pool: the placement rules
// of both fights, the battle set-up (bodies, water line, row pool, floor
// manager), the shared life and the appearance, the bodies' bounces,
// splashes, pattern, splits and deaths, and the second floor's markers,
// layouts, riding and cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cWorkDTI.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork18.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/demo/QelDemoMbsO01.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/demo/QelDemoTank.h"

namespace {

using namespace MBsWorkO01;
using Flags = cEventBossRecord::Flags;

// kWater is the attribute that room() gives the 'w' tiles. The heights follow from tiles 16 units
// wide: two floor rows end at 32, and three rows of water on them end at 32 + 48 = 80, so a change
// to room()'s defaults must change these two as well.
constexpr uint32_t kWater = 0x08000000u;
constexpr float kMBsWorkO01Floor = 32.0f, kWaterLine = 80.0f;
// The middle of a room 640 units wide, at a height between the floor at 32 and the water line at
// 80, so a manager placed here starts under water.
constexpr float kHomeX = 320.0f, kHomeY = 40.0f;
// The first two flags record a win over boss 13 or 14, and the third opens the rematch. The
// placement table below shows how they combine.
constexpr int32_t kBeaten13 = 30, kBeaten14 = 31, kRematchFlag = 305;

// A generator stuck on one value. It shows that the draw functions finish and keep their rules
// even when the random source offers nothing but 0.
uint32_t zero() { return 0; }

// Fixture shared by the tests of both fights. Its helpers take a manager step by step through a
// fight (placed, bodies made, battle begun), so that a test can start from the stage it needs.
class MBsWorkO01Test : public EnemySceneTest {
 protected:
  // The packages and the room have to be there before a test places a manager, because its set-up
  // probes the map for the water line. Linking `states` lets a test play the event's part: it
  // raises flags in states.boss and reads back those the boss sets.
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsO01Package, qeldemo::mbsO01Package());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    room();
    setEventStateLink(&states);
    player = playerAt({100.0f, kMBsWorkO01Floor, 0});
    frames(1);
  }
  // Undoes things in the reverse sense of SetUp: the held works go while the scene still exists,
  // and the link to `states` is cut before that member is destroyed. The game flags are reset so
  // that a win recorded by one test can't turn away the manager of the next.
  void TearDown() override {
    held.clear();
    setEventStateLink(nullptr);
    if (cGameManager* g = getGameManager())
      for (int32_t f : {kBeaten13, kBeaten14, kRematchFlag}) g->setGameFlag(f, false);
    EnemySceneTest::TearDown();
  }
  // A room 40 tiles wide: walls at both ends, a floor two tiles thick and
  // three rows of water on it; `waterRows` 0 leaves the pool out.
  void room(int waterRows = 3, int height = 15) {
    // Rows run from the top of the map down, so the floor is the last two strings and the water
    // grows upwards from the third last. With 15 rows and 3 of water, rows 13 and 14 are solid and
    // rows 12, 11 and 10 hold water.
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(40, '.'));
    for (std::string& r : rows) r[0] = r[39] = '#';
    rows[rows.size() - 1] = rows[rows.size() - 2] = std::string(40, '#');
    for (int k = 0; k < waterRows; ++k) {
      std::string& r = rows[rows.size() - 3 - static_cast<size_t>(k)];
      // Columns 0 and 39 are left out so that the pool doesn't overwrite the walls.
      for (size_t x = 1; x < 39; ++x) r[x] = 'w';
    }
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'w', kWater}}));
  }
  // Call this before the floor manager is set up, since that is when the markers are read. An
  // entry gives the name, x, y and direction; for a piece the direction is the way it faces, for
  // an item it selects the type.
  void markers(const std::vector<qelsetdata::Marker>& list) {
    mScene->context().mAreaHolder = areaSetData({qelsetdata::Set{"main", {}, {}}}, list);
    QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "main");
  }
  void flags(std::initializer_list<int32_t> on) {
    for (int32_t f : on) getGameManager()->setGameFlag(f, true);
  }
  // The position is set before any frame runs, so the manager's set-up already sees it. The entry
  // in `held` keeps the returned raw pointer usable, even after the work has been ended.
  cManager* manager(int32_t variant = 0, float x = kHomeX, float y = kHomeY) {
    cManager* m = place(new cManager(variant, 0, 0, 0), 6);
    m->setPosition(x, y, 0);
    held.emplace_back(m);
    return m;
  }
  // A manager through its battle set-up.
  cManager* setUpFight(int32_t variant = 0) {
    // Both lists are counted because a body moves from the waiting list to the active one when it
    // joins the fight; the sum stays at seven wherever each body is.
    cManager* m = manager(variant);
    EXPECT_TRUE(mEngine->runUntil([&] { return m->mWaitingBodies.size() + m->mActiveBodies.size() == 7; }, 10,
                                  "the bodies are made"));
    return m;
  }
  // A manager whose battle has begun: the large body bounces.
  cManager* fighting(int32_t variant = 0) {
    cManager* m = setUpFight(variant);
    // Both flags are raised together, so the appearance doesn't stop to wait for the battle start.
    // The large body is the first to become active, which is why tests find it at index 0.
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    EXPECT_TRUE(mEngine->runUntil([&] { return !m->mActiveBodies.empty() && bouncing(m->mActiveBodies[0].get()); },
                                  60, "the large body bounces"));
    return m;
  }
  static bool bouncing(const cWork* w) { return w->mActionHash == hashName("coActionBound"); }
  // Size types are 0 for the large body, 1 for a middle one and 2 for a small one.
  static int sizesOf(const cManager::BodyList& list, int32_t size) {
    int n = 0;
    for (const cBase::SPtr& b : list) n += b->getSizeType() == size ? 1 : 0;
    return n;
  }
  // The life has to be emptied as well as the action started: the manager's life is the sum over
  // its bodies, and the last-body check also looks at their life. The split or death then plays
  // out over later frames, so callers wait for mDeathDone or for the lists to grow.
  void killBody(cBase* b) {
    b->setHp(0);
    b->startActionDieCommon();
  }
  std::vector<cEffect*> splitEffects() { return live<cEffect>(8); }

  RecordingEventStates states;
  cTestPlayer* player = nullptr;
  // References that keep works made by the helpers alive for as long as a test reads them.
  std::vector<cWork::SPtr> held;
};

// ---- placement ----

TEST_F(MBsWorkO01Test, EachPlacementFightsOrLeavesAndSpendsItsEntryByTheBeatenAndRematchFlags) {
  // `fights` means the manager is still running after its first frames. `spent` means it also
  // marked its placement entry as dead; a manager that leaves without that mark, such as a rematch
  // whose conditions aren't met yet, has not used up its entry.
  struct Case {
    int32_t variant;
    std::vector<int32_t> flags;
    bool fights, spent;
  };
  // Variant 0 fights until boss 13 is beaten, then spends its entry. Any other variant in the
  // table needs both the win over 13 and the rematch flag, and spends its entry once 14 is beaten
  // as well. Having just one of the two conditions isn't enough, hence the separate rows for each.
  const Case cases[] = {
      {0, {}, true, false},
      {0, {kBeaten13}, false, true},
      {1, {}, false, false},
      {1, {kBeaten13}, false, false},
      {1, {kRematchFlag}, false, false},
      {1, {kBeaten13, kRematchFlag}, true, false},
      {1, {kBeaten13, kRematchFlag, kBeaten14}, false, true},
      {5, {kBeaten13, kRematchFlag}, true, false},  // above 1 counts as the rematch
  };
  for (const Case& c : cases) {
    // The flags outlive a manager, so each row starts by clearing what the row before it set.
    for (int32_t f : {kBeaten13, kBeaten14, kRematchFlag}) getGameManager()->setGameFlag(f, false);
    for (int32_t f : c.flags) getGameManager()->setGameFlag(f, true);
    cManager* m = manager(c.variant);
    frames(3);
    const std::string what = "variant " + std::to_string(c.variant) + ", " + std::to_string(c.flags.size()) + " flags";
    EXPECT_EQ(!m->isKill(), c.fights) << what;
    EXPECT_EQ((m->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0, c.spent) << what;
    EXPECT_EQ(m->getBossId(), c.variant == 0 ? 13 : 14) << what;
    EXPECT_EQ(m->canDespawn(), c.variant != 0) << what;
    // The old manager is ended and given a frame to go before its reference is dropped, so the
    // next row doesn't run beside it.
    m->setKill(true);
    frames(1);
    held.clear();
  }
}

// ---- battle set-up ----

TEST_F(MBsWorkO01Test, TheSetUpMakesSevenWaitingBodiesTheFloorManagerAndFourDistinctSmallRows) {
  cManager* m = setUpFight();
  ASSERT_EQ(m->mWaitingBodies.size(), 7u);
  // One large, two middle and four small bodies, in the order in which they later join the fight.
  const int32_t order[7] = {0, 1, 1, 2, 2, 2, 2};
  for (size_t i = 0; i < 7; ++i) {
    cBase* b = m->mWaitingBodies[i].get();
    EXPECT_EQ(b->getSizeType(), order[i]) << "body " << i;
    EXPECT_EQ(b->mManager.get(), m);
    // The manager hands its own water line to the bodies, and below to the floor manager, so the
    // splashes and the floor work with the same height.
    EXPECT_FLOAT_EQ(b->mWaterLineY, kWaterLine) << "body " << i;
    EXPECT_EQ(b->mHitActive, 0) << "body " << i;
    EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u) << "body " << i;
    // Just the large body can be seen at this point, and even it can't hit or be hit yet; the
    // others stay hidden until a split brings them in.
    EXPECT_EQ(b->mVisible, i == 0 ? 1 : 0) << "body " << i;
  }
  // The large body rests its rectangle's bottom on the floor.
  EXPECT_FLOAT_EQ(m->mWaitingBodies[0]->mObjController.mPosition.y, kMBsWorkO01Floor + 4.0f + 28.0f);
  ASSERT_TRUE(m->mFloorManager);
  EXPECT_FLOAT_EQ(m->mFloorManager->mWaterLineY, kWaterLine);
  EXPECT_EQ(m->mFloorManager->mCreateArgs[0], 0);
  // One bounce row for each small body, drawn ahead of the fight from the six rows of that size.
  // Distinct rows keep two small bodies from following the same arc.
  ASSERT_EQ(m->mSmallRowPool.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_GE(m->mSmallRowPool[i], 0);
    EXPECT_LT(m->mSmallRowPool[i], 6);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(m->mSmallRowPool[i], m->mSmallRowPool[j]);
  }
  EXPECT_FALSE(m->isTargetable()) << "the guest never aims at the manager";
  EXPECT_EQ(m->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(MBsWorkO01Test, TheWaterLineClimbsTheClassFifteenTilesAndStopsAtTheMapTop) {
  // `line` is the height findWaterLine() should return for a manager at (x, y) in a room with that
  // many rows of water.
  struct Case {
    int waterRows, height;
    float x, y, line;
    const char* what;
  };
  // The first two rows start from the floor found below the manager: the climb through three water
  // tiles gives 32 + 3 * 16 = 80, and with no water the result stays at 32. From y 200 the floor
  // is 168 units down, beyond the probe, so the manager's own height comes back. Thirteen rows of
  // water reach 32 + 208 = 240, the top of a map of 15 tiles.
  const Case cases[] = {
      {3, 15, kHomeX, kHomeY, kWaterLine, "three rows of water over the floor"},
      {0, 15, kHomeX, kHomeY, kMBsWorkO01Floor, "no water: the probe's height, unsnapped"},
      {0, 15, kHomeX, 200.0f, 200.0f, "nothing below: the manager's own height"},
      {13, 15, kHomeX, kHomeY, 240.0f, "water up to the map's top"},
  };
  for (const Case& c : cases) {
    room(c.waterRows, c.height);
    // The manager is never placed in the scene: the search needs just its position and the current
    // map, so no frame has to run.
    cManager::SPtr m(new cManager(0, 0, 0, 0));
    m->setPosition(c.x, c.y, 0);
    EXPECT_FLOAT_EQ(m->findWaterLine(), c.line) << c.what;
  }
}

TEST_F(MBsWorkO01Test, DistinctDrawsEndWithAGeneratorThatRepeatsItself) {
  // With a source that gives nothing but 0, drawing again on a duplicate would loop for ever.
  // Moving on to the next free value ends instead, and yields 0, 1, 2, 3.
  EXPECT_EQ(cManager::drawDistinct(4, 6, &zero), (std::vector<int32_t>{0, 1, 2, 3}));
  // The counter is static because a lambda that captures nothing can be passed as a plain
  // function. Its initialiser runs once per process, so the reset below is what gives a repeated
  // run the same sequence.
  static uint32_t n = 0;
  n = 0;
  // Yields 5, 11, 5, 11 and so on. Reduced to a range of 4 these are 1 and 3, which are already
  // distinct, so both are kept in the order drawn.
  const auto counting = []() -> uint32_t { return 5 + 6 * (n++ % 2); };
  EXPECT_EQ(cManager::drawDistinct(2, 4, counting), (std::vector<int32_t>{1, 3}));
  // These are the last two groups drawn. After 0, 0 a third 0 is replaced by 1; after 0, 2 a drawn
  // 0 doesn't make a run of three and stands.
  const int32_t same[2] = {0, 0};
  EXPECT_EQ(c2ndFloorManager::drawGroup(same, &zero), 1) << "never a third time running";
  const int32_t mixed[2] = {0, 2};
  EXPECT_EQ(c2ndFloorManager::drawGroup(mixed, &zero), 0);
}

// ---- life and appearance ----

TEST_F(MBsWorkO01Test, TheLifeIsTheSevenBodiesSumAndOnlyTheLastBodyEndsTheFight) {
  cManager* m = fighting();
  frames(2);
  // 300 + 480 + 600 = 1380. The six bodies still waiting are part of the sum from the start, so
  // the life doesn't jump when a split brings them in.
  EXPECT_EQ(m->getHpMax(), 300 + 2 * 240 + 4 * 150);
  EXPECT_EQ(m->getHp(), m->getHpMax());
  cBase* large = m->mActiveBodies[0].get();
  killBody(large);
  ASSERT_TRUE(mEngine->runUntil([&] { return large->mDeathDone != 0; }, 120, "the large body splits"));
  frames(2);
  EXPECT_EQ(m->getHp(), 2 * 240 + 4 * 150);
  EXPECT_FALSE(m->isHpEmpty());
  EXPECT_EQ(states.boss.mFlags & Flags::kDefeated, 0u);
  // Cutting the survivors to one point each makes the sum a head count. The large body is skipped
  // in the second loop because it stays in the active list after its death, and a new point there
  // would count as life again.
  for (const cBase::SPtr& b : m->mWaitingBodies) b->setHp(1);
  for (const cBase::SPtr& b : m->mActiveBodies)
    if (b.get() != large) b->setHp(1);
  frames(2);
  EXPECT_EQ(m->getHp(), 6) << "waiting bodies count too";
  // The loop walks the active list itself. That works because killBody() just starts a death; the
  // children are added to the list in later frames, not during the walk.
  const auto killLiving = [&](int32_t size) {
    for (const cBase::SPtr& b : m->mActiveBodies)
      if (b->getSizeType() == size) killBody(b.get());
  };
  killLiving(1);
  // Dead parents stay in the list, so the full count is 1 large + 2 middle + 4 small = 7.
  ASSERT_TRUE(mEngine->runUntil([&] { return m->mActiveBodies.size() == 7; }, 120, "the middle bodies split"));
  frames(2);
  EXPECT_EQ(m->getHp(), 4);
  EXPECT_EQ(states.boss.mFlags & Flags::kDefeated, 0u) << "four small bodies live";
  killLiving(2);
  // Two separate moments: the defeat is reported soon after the total life is gone, while the end
  // of the death has to wait for the slowest body to finish its own.
  ASSERT_TRUE(mEngine->runUntil([&] { return (states.boss.mFlags & Flags::kDefeated) != 0; }, 10, "defeated"));
  ASSERT_TRUE(mEngine->runUntil([&] { return (states.boss.mFlags & Flags::kDeathEnded) != 0; }, 300,
                                "the death ends once every body's death has"));
  for (const cBase::SPtr& b : m->mActiveBodies) EXPECT_NE(b->mDeathDone, 0);
}

// Runs the hand-over between the event, the manager and the floor manager one flag at a time,
// unlike fighting(), which raises both flags together.
TEST_F(MBsWorkO01Test, TheAppearanceWaitsForTheFloorAndItsLowestPieceThenSendsThatPieceOut) {
  // The piece at height 96 has to be chosen over the one at 120, although its marker comes second.
  markers({{"MBS_O01_2ND_FLOOR_FIRST_MATCH_22_P0_0", 200, 120, 1},
           {"MBS_O01_2ND_FLOOR_FIRST_MATCH_5_P1_0", 100, 96, -1}});
  cManager* m = setUpFight();
  ASSERT_TRUE(m->mFloorManager);
  states.boss.mFlags |= Flags::kAppearanceGo;
  frames(3);
  ASSERT_TRUE(m->mFloorManager->mLowestPiece);
  cGmkWork97* lowest = m->mFloorManager->mLowestPiece.get();
  EXPECT_FLOAT_EQ(lowest->mObjController.mPosition.y, 96.0f);
  EXPECT_EQ(lowest->mBodyReady, 1);
  ASSERT_TRUE(mEngine->runUntil([&] { return (states.boss.mFlags & Flags::kAppearanceStarted) != 0; }, 10,
                                "the appearance starts once the floor is set up"));
  // The piece is shown by hand here, so that the battle start has something to send away.
  lowest->mShown = 1;
  EXPECT_FALSE(bouncing(m->mActiveBodies[0].get())) << "nothing moves before the battle";
  // Up on the floor the cycle waits, so only the battle start moves the piece.
  player->setPosition(100.0f, 200.0f, 0);
  states.boss.mFlags |= Flags::kBattleStarted;
  frames(2);
  EXPECT_EQ(lowest->mShown, 0);
  EXPECT_TRUE(bouncing(m->mActiveBodies[0].get()));
  EXPECT_EQ(m->mFloorManager->mActionHash, hashName("coActionActive"));
}

TEST_F(MBsWorkO01Test, TheManagersEndEndsTheFloorManagerAndEveryBody) {
  cManager* m = setUpFight();
  // The copies keep the bodies and the floor manager readable after their owner has let them go.
  std::vector<cWork::SPtr> parts(m->mWaitingBodies.begin(), m->mWaitingBodies.end());
  parts.emplace_back(m->mFloorManager.get());
  m->setKill(true);
  // The fixture's reference has to go too, or it would keep the manager alive and the bodies'
  // links to it would still lead somewhere.
  held.clear();
  frames(2);
  for (const cWork::SPtr& p : parts) EXPECT_TRUE(p->isKill());
  // The cast gives null for the floor manager, which isn't a body, so just the seven bodies are
  // asked.
  for (const cWork::SPtr& p : parts)
    if (cBase* b = cBase::dtiCast(p.get())) EXPECT_FALSE(b->lockManager()) << "the link is empty";
}

// ---- the bodies ----

TEST_F(MBsWorkO01Test, TheBounceRowsGiveLaunchSpeedTimeAndHorizontalSpeed) {
  struct Case {
    int32_t size, row;
    float height, distance;
  };
  // A size, one of its rows, and the height and distance that row should hold.
  const Case cases[] = {{0, 0, 176, 80}, {1, 1, 160, 32}, {1, 3, 192, 80}, {2, 2, 96, 128}, {2, 5, 176, 64}};
  for (const Case& c : cases) {
    const cBase::Bound& b = cBase::sizeInfo(c.size).rows[c.row];
    EXPECT_EQ(b.height, c.height) << "size " << c.size << " row " << c.row;
    EXPECT_EQ(b.distance, c.distance) << "size " << c.size << " row " << c.row;
    const cBase::BoundSpeeds v = cBase::boundSpeeds(b.height, b.distance, cBase::kGravity);
    // A launch at vy rises to vy * vy / (2 * g), so the wanted height fixes vy, the time up and
    // down follows as 2 * vy / g, and the distance is spread over that time. For height 176 and
    // distance 80 with g 0.375: vy = sqrt(132) = 11.489, about 61.3 frames, and vx = 1.306.
    const float vy = std::sqrt(2.0f * 0.375f * c.height), t = 2.0f * vy / 0.375f;
    EXPECT_FLOAT_EQ(v.vy, vy);
    EXPECT_FLOAT_EQ(v.time, t);
    EXPECT_FLOAT_EQ(v.vx, c.distance / t);
  }
  const cBase::BoundSpeeds large = cBase::boundSpeeds(176, 80, cBase::kGravity);
  EXPECT_NEAR(large.vy, 11.489f, 0.001f);
  EXPECT_NEAR(large.vx, 1.306f, 0.001f);
  EXPECT_EQ(cBase::sizeInfo(0).rowCount, 1);
  EXPECT_EQ(cBase::sizeInfo(1).rowCount, 4);
  EXPECT_EQ(cBase::sizeInfo(2).rowCount, 6);
}

TEST_F(MBsWorkO01Test, TheLargeBodySplitsIntoTheMiddleBodiesEitherSideWithABurst) {
  cManager* m = fighting();
  // A bounce of the large body takes about 61 frames, so 30 frames bring it close to its apex,
  // well clear of the floor. A body that went on falling after the hit would then miss the height
  // check below.
  frames(30);
  cBase* large = m->mActiveBodies[0].get();
  const QelVec3 at = large->mObjController.mPosition;
  killBody(large);
  frames(1);
  EXPECT_EQ(large->getCurrentTrack(), hashName("Large_Split_Start"));
  ASSERT_TRUE(mEngine->runUntil([&] { return large->mDeathDone != 0; }, 60, "the split ends"));
  ASSERT_EQ(m->mActiveBodies.size(), 3u);
  EXPECT_EQ(sizesOf(m->mWaitingBodies, 1), 0);
  const QelVec3 stop = large->mObjController.mPosition;
  EXPECT_NEAR(stop.y, at.y, 30.0f) << "the bounce stopped where the large body was hit";
  // The split adds the body going right first and the one going left second, behind the large body
  // that stays at index 0.
  cBase* right = m->mActiveBodies[1].get();
  cBase* left = m->mActiveBodies[2].get();
  EXPECT_EQ(right->mBoundDir, 1.0f);
  EXPECT_EQ(left->mBoundDir, -1.0f);
  // Both rows come from the four of the middle size and must differ, so the two bodies don't
  // mirror each other.
  EXPECT_NE(right->mBoundRow, left->mBoundRow);
  for (cBase* b : {right, left}) {
    EXPECT_GE(b->mBoundRow, 0);
    EXPECT_LT(b->mBoundRow, 4);
    EXPECT_TRUE(bouncing(b));
    EXPECT_EQ(b->mVisible, 1);
    EXPECT_NE(b->mHitFlags & cHitWork::kHitEnable, 0u);
    EXPECT_LT(b->getTweenVelocity(1), 0.01f) << "a middle body falls first";
  }
  EXPECT_EQ(large->mHitActive, 0);
  EXPECT_EQ(large->mHitFlags & cHitWork::kHitEnable, 0u);
  // Two bursts, one for each child; the first one's argument 0 is the size type of the body that
  // split.
  std::vector<cEffect*> bursts = splitEffects();
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0]->mCreateArgs[0], 0);
  EXPECT_GT(right->mObjController.mPosition.x, left->mObjController.mPosition.x);
}

TEST_F(MBsWorkO01Test, AMiddleBodySplitsIntoTwoSmallOnesAndNoneOnceThePoolIsEmpty) {
  cManager* m = fighting();
  killBody(m->mActiveBodies[0].get());
  ASSERT_TRUE(mEngine->runUntil([&] { return m->mActiveBodies.size() == 3; }, 60, "the large body splits"));
  // Copied before the split, because splitting takes rows from the front of the pool: the first
  // two go to the new small bodies and the last two remain.
  const std::vector<int32_t> pool = m->mSmallRowPool;
  cBase* first = m->mActiveBodies[1].get();
  killBody(first);
  ASSERT_TRUE(mEngine->runUntil([&] { return first->mDeathDone != 0; }, 60, "the middle body splits"));
  ASSERT_EQ(sizesOf(m->mActiveBodies, 2), 2);
  EXPECT_EQ(m->mActiveBodies[3]->mBoundRow, pool[0]);
  EXPECT_EQ(m->mActiveBodies[4]->mBoundRow, pool[1]);
  EXPECT_EQ(m->mSmallRowPool, (std::vector<int32_t>{pool[2], pool[3]}));
  // Emptying the pool by hand shows that the rows, not the waiting bodies, limit a split: two
  // small bodies are still waiting, yet the second middle body dies without calling them in.
  m->mSmallRowPool.clear();
  cBase* second = m->mActiveBodies[2].get();
  killBody(second);
  ASSERT_TRUE(mEngine->runUntil([&] { return second->mDeathDone != 0; }, 60, "the second middle body dies"));
  EXPECT_EQ(sizesOf(m->mActiveBodies, 2), 2) << "no rows, no small bodies";
  EXPECT_EQ(sizesOf(m->mWaitingBodies, 2), 2);
}

// A body of its own, without a manager.
template <class B>
B* loneBody(MBsWorkO01Test* t, std::vector<cWork::SPtr>& held, int32_t variant, float x, float y) {
  (void)t;
  // The water line normally comes from the manager, so a body without one has to be given it here.
  // The caller still has to place the body in the scene.
  B* b = new B(variant, 0, 0, 0);
  held.emplace_back(b);
  b->setPosition(x, y, 0);
  b->mWaterLineY = kWaterLine;
  return b;
}

TEST_F(MBsWorkO01Test, ABodyTurnsAtAWallKeepingItsApexAndSplashesOncePerDip) {
  // With distance 80 over 64 frames the body moves 1.25 units a frame. From x 560 it needs about
  // 34 frames to touch the wall at 624 with its half width of 21, so it turns in the middle of its
  // first bounce.
  cMiddle* b = place(loneBody<cMiddle>(this, held, 0, 560.0f, 57.0f), 6);
  b->mBoundRow = 3;  // H 192, D 80
  frames(2);
  b->startBound();
  float apex = 0.0f, maxX = 0.0f;
  bool turned = false;
  // `splashes` counts changes from no splash to some, `most` the largest number alive at once, and
  // `before` the number in the previous frame.
  int splashes = 0, most = 0, before = 0;
  float splashY = 0.0f;
  for (int f = 0; f < 400; ++f) {
    frames(1);
    const QelVec3 p = b->mObjController.mPosition;
    apex = std::max(apex, p.y);
    maxX = std::max(maxX, p.x);
    turned |= b->getTweenVelocity(0) < 0.0f;
    int now = 0;
    for (cEffWork00* e : live<cEffWork00>(8))
      if (e->seq() && e->seq()->trackHash() == hashName("Submergence_S_MA")) {
        ++now;
        splashY = e->mObjController.mPosition.y;
      }
    // A splash lasts 16 frames, a bounce 64: each new one starts from none.
    splashes += before == 0 && now > 0 ? 1 : 0;
    most = std::max(most, now);
    before = now;
  }
  EXPECT_TRUE(turned) << "the wall at x 624 turns it";
  // The centre can't come nearer to the wall than the half width of 21, with one unit allowed for
  // the step of a frame.
  EXPECT_LE(maxX, 624.0f - 21.0f + 1.0f);
  EXPECT_NEAR(apex, 57.0f + 192.0f, 8.0f) << "the apex stays its row's";
  // One bounce in 64 frames from the floor: one splash each, none more
  // while it stays under.
  EXPECT_EQ(splashes, 7);
  EXPECT_EQ(most, 1);
  EXPECT_FLOAT_EQ(splashY, kWaterLine);
}

TEST_F(MBsWorkO01Test, TheSmallPatternCyclesFiveStagesRestingFiftyFramesAfterEachWait) {
  cSmall* b = place(loneBody<cSmall>(this, held, 0, 320.0f, 200.0f), 6);
  frames(2);
  b->startBound();
  // Pairs of the frame and the track that began on it. Starting `last` at 0 makes the very first
  // track count as a change too.
  std::vector<std::pair<int, uint32_t>> changes;
  uint32_t last = 0;
  for (int f = 0; f < 260; ++f) {
    const uint32_t now = b->getCurrentTrack();
    if (now != last) changes.push_back({f, now});
    last = now;
    frames(1);
  }
  // Stage C has no blink: its wait leads straight back to A, which makes five stages and puts
  // A_Wait at index 5.
  const char* order[] = {"Small_A_Wait", "Small_A_Blink", "Small_B_Wait", "Small_B_Blink", "Small_C_Wait",
                         "Small_A_Wait"};
  ASSERT_GE(changes.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(changes[i].second, hashName(order[i])) << "stage " << i;
  // A wait stage lasts its track plus the rest after it, while a blink has no rest. The checks
  // allow one frame either way for when the change is seen.
  const int wait = static_cast<int>(qeldemo::kMbsO01WaitLength + cBase::kRestFrames);
  const int blink = static_cast<int>(qeldemo::kMbsO01BlinkLength);
  EXPECT_NEAR(changes[1].first - changes[0].first, wait, 1);
  EXPECT_NEAR(changes[2].first - changes[1].first, blink, 1);
  EXPECT_NEAR(changes[5].first - changes[4].first, wait, 1) << "C_Wait rests, then the cycle starts again";
}

TEST_F(MBsWorkO01Test, AFirstMatchSmallBodyFallsToTheGroundBeforeItsLastTrack) {
  // It starts at height 200, far above the ground, so the first death track has a fall to cover.
  cSmall* b = place(loneBody<cSmall>(this, held, 0, 320.0f, 200.0f), 6);
  frames(2);
  b->setHp(0);
  b->startActionDieCommon();
  frames(1);
  EXPECT_EQ(b->getCurrentTrack(), hashName("Small_Dead_Start"));
  ASSERT_TRUE(mEngine->runUntil([&] { return b->getCurrentTrack() == hashName("Small_Dead"); }, 300, "dead"));
  EXPECT_TRUE(b->isGrounded());
  // The centre comes to rest at 32 + 2 + 14 = 48. The death isn't done on landing; the last track
  // has to play first.
  EXPECT_NEAR(b->mObjController.mPosition.y, kMBsWorkO01Floor + 2.0f + 14.0f, 1.0f);
  EXPECT_EQ(b->mDeathDone, 0);
  ASSERT_TRUE(mEngine->runUntil([&] { return b->mDeathDone != 0; }, 60, "the death ends"));
}

TEST_F(MBsWorkO01Test, ABodyThatOutlivesItsManagerSplitsIntoNothing) {
  cLarge* large = place(loneBody<cLarge>(this, held, 0, 200.0f, 200.0f), 6);
  cMiddle* middle = place(loneBody<cMiddle>(this, held, 0, 400.0f, 200.0f), 6);
  frames(2);
  // The casts give both pointers the same type, which the braced list needs.
  for (cBase* b : {static_cast<cBase*>(large), static_cast<cBase*>(middle)}) {
    b->setHp(0);
    b->startActionDieCommon();
  }
  ASSERT_TRUE(mEngine->runUntil([&] { return large->mDeathDone && middle->mDeathDone; }, 120, "both deaths end"));
  EXPECT_TRUE(splitEffects().empty()) << "no children, no bursts";
  // Even without children the bodies must stop taking and dealing hits when the death ends.
  EXPECT_EQ(large->mHitActive, 0);
  EXPECT_EQ(middle->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(MBsWorkO01Test, InTheRematchOnlyTheLastSmallBodyIsTheLastBody) {
  // Set before the manager is made, as a rematch placement leaves at once without both flags.
  flags({kBeaten13, kRematchFlag});
  cManager* m = fighting(1);
  // The last waiting body ends up last in the active list too, since the loop below activates from
  // the front. Index 3 is then the first small body, a different one from `small`.
  cSmall* small = cSmall::dtiCast(m->mWaitingBodies.back().get());
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(small->isLastBody()) << "bodies still wait";
  while (!m->mWaitingBodies.empty()) m->activate(m->mWaitingBodies.front().get());
  for (const cBase::SPtr& b : m->mActiveBodies) b->setHp(0);
  m->mActiveBodies[3]->setHp(5);
  EXPECT_FALSE(small->isLastBody()) << "another body lives";
  m->mActiveBodies[3]->setHp(0);
  EXPECT_TRUE(small->isLastBody());
  // Without a manager there are no other bodies to compare with, and the answer is false, not
  // true.
  cSmall lone(1, 0, 0, 0);
  EXPECT_FALSE(lone.isLastBody()) << "no manager";
}

// ---- the second floor ----

TEST_F(MBsWorkO01Test, MarkerNamesAndItemTypes) {
  // The variant alone selects the first-match or rematch prefix, so neither work has to be placed.
  // A full name is the prefix, "_P" with the group, then "_" with the index: group 1 and index 12
  // end in "_P1_12".
  c2ndFloorManager first(0, 0, 0, 0), rematch(1, 0, 0, 0);
  EXPECT_EQ(c2ndFloorManager::makeMarkerName(first.piecePrefix(2), 0, 0), "MBS_O01_2ND_FLOOR_FIRST_MATCH_22_P0_0");
  EXPECT_EQ(c2ndFloorManager::makeMarkerName(rematch.piecePrefix(1), 2, 0), "MBS_O01_2ND_FLOOR_REMATCH_5_P2_0");
  EXPECT_EQ(c2ndFloorManager::makeMarkerName(first.piecePrefix(0), 1, 12), "MBS_O01_2ND_FLOOR_FIRST_MATCH_2_P1_12");
  EXPECT_EQ(c2ndFloorManager::makeMarkerName(rematch.set18Prefix(), 1, 3), "MBS_O01_SET18_REMATCH_P1_3");
  EXPECT_EQ(c2ndFloorManager::makeMarkerName(first.itemPrefix(), 0, 1), "MBS_O01_ITEM_FIRST_MATCH_S0_P0_1");
  // A direction of -1 or 1 gives type 0 or 1, and 2 with either sign gives 255. Other values fall
  // back to 0.
  const std::pair<float, uint32_t> items[] = {{-1.0f, 0}, {1.0f, 1}, {2.0f, 255}, {-2.0f, 255}, {0.0f, 0}, {3.0f, 0}};
  for (const auto& [direction, type] : items)
    EXPECT_EQ(c2ndFloorManager::itemTypeFromDirection(direction), type) << "direction " << direction;
}

// Tests the floor manager on its own, without the boss manager. The player joins the players'
// group because that is where a piece looks for its rider; the base set-up has to run first, as it
// makes the player.
class MBsWorkO01FloorTest : public MBsWorkO01Test {
 protected:
  void SetUp() override {
    MBsWorkO01Test::SetUp();
    if (cWorkGroup* players = getWorkGroup(cWorkGroup::kPlayers)) players->add(player);
  }
  // Supplies by hand the position and water line that the boss manager would give. The two frames
  // complete the set-up, so markers must be in place before this call, while pieces added with
  // createPlatform() come after it.
  c2ndFloorManager* floorManager(int32_t variant = 0) {
    c2ndFloorManager* f = place(new c2ndFloorManager(variant, 0, 0, 0), 2);
    f->setControllerPosition(QelVec3(kHomeX, kHomeY, 0));
    f->mWaterLineY = kWaterLine;
    held.emplace_back(f);
    frames(2);
    return f;
  }
  // The group is the piece's second creation argument; -1 marks a piece that belongs to every
  // layout.
  static int32_t groupOf(const cGmkWork97::SPtr& p) { return p->mCreateArgs[1]; }
  // Hidden pieces don't count, so this is true when the shown ones have finished coming in, and
  // also when there are none.
  bool allIn(c2ndFloorManager* f) {
    for (const cGmkWork97::SPtr& p : f->mPlatforms)
      if (p->mShown && !p->isSolid()) return false;
    return true;
  }
  // The player stands on the piece's body, or on nothing; the piece asks
  // the players' group who rides it.
  void ride(cGmkWork97* p, bool on) {
    player->mAdjustControl->setTrack(on ? p->mAdjustControl.get() : nullptr, QelAdjustControl::kAttachTop);
  }
};

TEST_F(MBsWorkO01FloorTest, SetUpReadsThePieceSetAndItemMarkersOfItsFightInOrder) {
  // An index gap ends a group: the "5" piece of group 1 starts at index 1 and is never reached. A
  // missing group doesn't end the search, as both the pieces and the SET18 markers of group 2 are
  // still found.
  markers({{"MBS_O01_2ND_FLOOR_FIRST_MATCH_22_P0_0", 200, 160, 1},
           {"MBS_O01_2ND_FLOOR_FIRST_MATCH_22_P0_1", 200, 100, -1},
           {"MBS_O01_2ND_FLOOR_FIRST_MATCH_5_P1_1", 100, 90, 1},  // no index 0: the group has none
           {"MBS_O01_2ND_FLOOR_FIRST_MATCH_5_P2_0", 300, 130, 1},
           {"MBS_O01_2ND_FLOOR_FIRST_MATCH_2_P1_0", 400, 100, -1},
           {"MBS_O01_2ND_FLOOR_REMATCH_22_P0_0", 50, 50, 1},  // the other fight's
           {"MBS_O01_SET18_FIRST_MATCH_P0_0", 180, 180, 0},
           {"MBS_O01_SET18_FIRST_MATCH_P2_0", 300, 150, 0},
           {"MBS_O01_ITEM_FIRST_MATCH_S0_P0_0", 210, 180, -1},
           {"MBS_O01_ITEM_FIRST_MATCH_S0_P0_1", 220, 180, 1},
           {"MBS_O01_ITEM_FIRST_MATCH_S0_P1_0", 230, 180, 2},
           {"MBS_O01_ITEM_FIRST_MATCH_S0_P1_1", 240, 180, -2}});
  c2ndFloorManager* f = floorManager();
  ASSERT_EQ(f->mReady, 1);
  EXPECT_FLOAT_EQ(f->mFloorLineY, kMBsWorkO01Floor);
  ASSERT_EQ(f->mPlatforms.size(), 4u);
  // Lowest first; the two at 100 keep the order they were made in.
  const float ys[] = {100, 100, 130, 160};
  // The expected kind and group of each piece in sorted order; kinds 0, 1 and 2 stand for the "2",
  // "5" and "22" in the marker names.
  const int32_t kinds[] = {2, 0, 1, 2}, groups[] = {0, 1, 2, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(f->mPlatforms[i]->mObjController.mPosition.y, ys[i]) << "piece " << i;
    EXPECT_EQ(f->mPlatforms[i]->sizeType(), kinds[i]) << "piece " << i;
    EXPECT_EQ(groupOf(f->mPlatforms[i]), groups[i]) << "piece " << i;
    EXPECT_EQ(f->mPlatforms[i]->mShown, 0) << "piece " << i;
  }
  EXPECT_TRUE(f->mPlatforms[0]->isFacingLeft());
  EXPECT_FALSE(f->mPlatforms[3]->isFacingLeft());
  EXPECT_EQ(f->mLowestPiece, f->mPlatforms[0]);
  ASSERT_EQ(f->mSet18Markers.size(), 2u);
  EXPECT_EQ(f->mSet18Markers[1].group, 2);
  ASSERT_EQ(f->mItemMarkers.size(), 4u);
  // The types for the directions -1, 1, 2 and -2, in marker order.
  const int32_t types[] = {0, 1, 255, 255};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f->mItemMarkers[i].itemType, types[i]) << "item " << i;
}

TEST_F(MBsWorkO01FloorTest, WithoutMarkersTheFloorIsEmptyReadyAndEveryFillIsComplete) {
  c2ndFloorManager* f = floorManager();
  EXPECT_EQ(f->mReady, 1);
  EXPECT_TRUE(f->mPlatforms.empty());
  EXPECT_FALSE(f->mLowestPiece);
  // An empty layout has to count as complete, or a cycle waiting for it would never move on.
  EXPECT_TRUE(f->isLayoutComplete());
}

TEST_F(MBsWorkO01FloorTest, RidingAPieceSendsOnlyLowerPiecesAndItemsAway) {
  c2ndFloorManager* f = floorManager();
  // One piece below the ridden one, one level with it and one above. The level piece must stay, so
  // the comparison of heights is strict. The items at 70 and 190 test the same rule on either side
  // of 120.
  cGmkWork97* low = f->createPlatform(0, 0, QelVec3(100, 60, 0), false);
  cGmkWork97* ridden = f->createPlatform(1, 0, QelVec3(200, 120, 0), false);
  cGmkWork97* level = f->createPlatform(0, 0, QelVec3(320, 120, 0), false);
  cGmkWork97* top = f->createPlatform(2, 0, QelVec3(300, 180, 0), false);
  cWork::SPtr lowItem(spawnItemAt(QelVec3(100, 70, 0), 0, false));
  cWork::SPtr highItem(spawnItemAt(QelVec3(300, 190, 0), 1, false));
  ASSERT_TRUE(lowItem && highItem);
  f->mFloorItems = {lowItem.get(), highItem.get()};
  f->activateGroup(0);
  ASSERT_TRUE(mEngine->runUntil([&] { return allIn(f); }, 60, "the pieces come in"));
  ride(ridden, true);
  frames(2);
  EXPECT_EQ(low->mShown, 0);
  // A piece that was sent away is still recorded as having arrived.
  EXPECT_TRUE(f->hasArrived(low));
  for (cGmkWork97* p : {ridden, level, top}) EXPECT_EQ(p->mShown, 1);
  EXPECT_TRUE(lowItem->isKill());
  EXPECT_FALSE(highItem->isKill());
  // Brought back by hand to see whether a second landing on the same piece would send it away
  // again. The frame without a rider lets the piece notice that the player has left.
  low->mShown = 1;
  ride(ridden, false);
  frames(1);
  ride(ridden, true);
  frames(1);
  EXPECT_EQ(low->mShown, 1) << "only the first landing since it came in";
}

TEST_F(MBsWorkO01FloorTest, AShownPieceThatCameInBeforeItsOwnerAndAnEndedPieceCountAsInPlace) {
  c2ndFloorManager* f = floorManager();
  // It comes in without an owner, so no floor manager could note its arrival. The fill check
  // therefore has to accept a shown piece that is already solid.
  cGmkWork97::SPtr early(new cGmkWork97(1, -1, 0, 0, 0));
  early->setPosition(100, 100, 0);
  early->mShown = 1;
  place(early.get(), 2);
  ASSERT_TRUE(mEngine->runUntil([&] { return early->isSolid(); }, 60, "it comes in alone"));
  early->mOwner = f;
  f->mPlatforms.push_back(early);
  // This one is shown but not solid yet, which holds the layout back. Once it has ended it can't
  // come in any more, so it must stop holding the layout up.
  cGmkWork97* gone = f->createPlatform(0, 0, QelVec3(200, 100, 0), false);
  gone->mShown = 1;
  EXPECT_FALSE(f->isLayoutComplete());
  gone->setKill(true);
  EXPECT_TRUE(f->isLayoutComplete());
}

TEST_F(MBsWorkO01FloorTest, ACycleFillsItsLayoutAndEndsWhenThePlayerClimbsAndComesBackDown) {
  c2ndFloorManager* f = floorManager();
  // One piece for every layout at index 0, then one each for groups 0, 1 and 2. The draw is
  // random, so the test finds out below which group was chosen and checks against that.
  for (int32_t g = -1; g < 3; ++g) f->createPlatform(1, g, QelVec3(60.0f + 80.0f * float(g + 1), 120, 0), false);
  // The last value of each marker is its group. The item of group 2 has type 255, which yields no
  // item, and so the expected count below depends on the group drawn.
  f->mSet18Markers = {{100, kMBsWorkO01Floor, 0, 0}, {200, kMBsWorkO01Floor, 0, 1}, {300, kMBsWorkO01Floor, 0, 2}};
  f->mItemMarkers = {{110, 140, 0, 0, 0}, {210, 140, 0, 1, 1}, {310, 140, 0, 255, 2}};
  f->startActionActive();
  frames(1);
  // Starts at -2 because -1 is a real group, that of the pieces in every layout.
  int32_t group = -2;
  for (const cGmkWork97::SPtr& p : f->mPlatforms)
    if (p->mShown && groupOf(p) >= 0) group = groupOf(p);
  ASSERT_GE(group, 0);
  for (const cGmkWork97::SPtr& p : f->mPlatforms)
    EXPECT_EQ(p->mShown, groupOf(p) == group || groupOf(p) == -1 ? 1 : 0) << "group " << groupOf(p);
  EXPECT_TRUE(f->mSet18Works.empty()) << "nothing tops the layout before it is in";
  ASSERT_TRUE(mEngine->runUntil([&] { return !f->mSet18Works.empty(); }, 60, "the layout fill"));
  EXPECT_EQ(f->mSet18Works.size(), 1u);
  EXPECT_EQ(f->mFloorItems.size(), group == 2 ? 0u : 1u);
  // A weak pointer, since the block may be gone by the time it is looked at; the list lets go of
  // it as soon as the cycle ends.
  QelTWeakPointer<cGmkWork18> block = f->mSet18Works[0];
  player->setPosition(100, 200, 0);
  frames(5);
  EXPECT_EQ(f->mPlatforms[0]->mShown, 1) << "staying up changes nothing";
  // The player stood on the floor from the start without ending the cycle. It takes a climb
  // followed by a return, which is why the test goes up first.
  player->setPosition(100, kMBsWorkO01Floor, 0);
  frames(1);
  for (const cGmkWork97::SPtr& p : f->mPlatforms) EXPECT_EQ(p->mShown, 0);
  EXPECT_TRUE(f->mSet18Works.empty());
  if (block) EXPECT_EQ(block->mActionHash, hashName("coActionVanish"));
  // Together with the frame above this makes 30 with the pieces away.
  frames(29);
  EXPECT_EQ(f->mPlatforms[0]->mShown, 0) << "30 frames before the next layout";
  ASSERT_TRUE(mEngine->runUntil([&] { return f->mPlatforms[0]->mShown == 1; }, 3, "the next layout"));
}

TEST_F(MBsWorkO01FloorTest, APlayerWhoStaysUpStillSeesTheLayoutChangeAfter3600Frames) {
  c2ndFloorManager* f = floorManager();
  cGmkWork97* every = f->createPlatform(1, -1, QelVec3(100, 120, 0), false);
  f->startActionActive();
  frames(2);
  ASSERT_EQ(every->mShown, 1);
  player->setPosition(100, 140, 0);
  // Stops a little short of 3600 to show that the layout doesn't change early; the wait below then
  // allows 20 frames to cross the limit.
  frames(3590);
  EXPECT_EQ(every->mShown, 1);
  ASSERT_TRUE(mEngine->runUntil([&] { return every->mShown == 0; }, 20, "the cycle's end"));
}

TEST_F(MBsWorkO01FloorTest, AfterTheDeathOnlyThePiecesOfEveryLayoutReturnOnceThePlayerIsDown) {
  c2ndFloorManager* f = floorManager();
  cGmkWork97* every = f->createPlatform(1, -1, QelVec3(100, 120, 0), false);
  cGmkWork97* grouped = f->createPlatform(1, 0, QelVec3(200, 120, 0), false);
  // Shown by hand, as though the fight had ended in the middle of a layout.
  grouped->mShown = 1;
  player->setPosition(100, 140, 0);
  // The grouped piece is sent away at once, but the piece of every layout waits until the player
  // is down, so that it doesn't appear around a player who is still up there.
  f->startActionAfterDead();
  frames(3);
  EXPECT_EQ(grouped->mShown, 0);
  EXPECT_EQ(every->mShown, 0) << "the player is still up";
  player->setPosition(100, kMBsWorkO01Floor, 0);
  frames(2);
  EXPECT_EQ(every->mShown, 1);
  EXPECT_EQ(grouped->mShown, 0);
}

}  // namespace
