// Gimmick 25: slimes that warn and fire in step with their group while the
// player is in their room, are cleaned only by attacks of groups G and H
// and vanish once their whole group is clean, and the barrier that opens
// then; the snaps and turns of the four orientations and the share object
// under key 9.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/effects/cEffWork00.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/gimmicks/cGmkWork25.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"
#include "tools/demo/QelDemoShots.h"

namespace {

// A slime that records its sounds instead of playing them. The shot sound is kept apart with its
// frame number, which gives the tests the exact frame of each shot; other labels go to sounds.
struct SoundSlime : cGmkWork25Slime {
  using cGmkWork25Slime::cGmkWork25Slime;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override {
    if (label == kShotSound) shotAt.push_back(frame ? *frame : 0);
    else sounds.push_back(label);
  }
  // Points at the fixture's frame counter. While it is null shots are recorded as frame 0, so
  // slime() sets it before the slime is placed.
  const int* frame = nullptr;
  std::vector<int> shotAt;
  std::vector<uint32_t> sounds;
};

class GmkWork25Test : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    // A room of 26 by 15 tiles: floor, ceiling and a wall each side.
    setupMapCodeTable(false);
    // With tiles of 16 the room is 416 by 240 and its free space runs from 16 to 400 across and 16
    // to 224 up; the snapped positions expected further down come from these edges.
    std::vector<std::string> rows(15, "S" + std::string(24, '.') + "S");
    rows.front() = rows.back() = std::string(26, 'S');
    startStageScroll(qelscroll::terrainMap(rows, {{'S', 16}}));
    cameraAt(208, 120);
    player = actor(new TestPlayer);
    player->moveTo(208, 60);
    game().setPlayer(player);
  }
  void TearDown() override {
    // The game's player pointer and the held references are dropped before the base fixture tears
    // the scene down, so neither outlasts it. The map code table made in SetUp goes last.
    game().setPlayer(nullptr);
    held.clear();
    CellTest::TearDown();
    QelMapCodeManager::destroy();
  }
  SoundSlime* slime(int32_t orientation, int32_t group, float x, float y) {
    SoundSlime* s = new SoundSlime(orientation, group, 0, 0, 0);
    // The held reference keeps the slime readable after its kill, so tests can ask isKill and its
    // flags at any later time. The order of held is also the order in which the slimes and walls
    // were made.
    held.emplace_back(s);
    s->frame = &frame;
    s->setPosition(x, y, 0);
    place(static_cast<cGmkWork25Slime*>(s), 2);
    return s;
  }
  cGmkWork25Wall* wall(int32_t shape, int32_t group, float x, float y) {
    cGmkWork25Wall* w = new cGmkWork25Wall(shape, group, 0, 0, 0);
    held.emplace_back(w);
    w->setPosition(x, y, 0);
    place(w, 2);
    return w;
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      // The counter goes up before the step, so the first frame run is 1 and a shot gets the
      // number of the frame it happens in. Frames stepped in other ways, such as by runUntil, are
      // not counted.
      ++frame;
      step();
    }
  }
  static bool in(cWork* w, const char* action) { return w->mActionHash == hashName(action); }
  std::vector<cEshWork00*> shells() {
    std::vector<cEshWork00*> out;
    // Keeps just the children of layer 7 that are of the shell class. The pointers are not owned:
    // read them before the next step, which may end a shell.
    for (const auto& child : mScene->context().layerTask(7)->getChildren())
      if (cEshWork00* s = cEshWork00::dtiCast(child.get())) out.push_back(s);
    return out;
  }
  std::vector<cEffWork00*> purifyEffects() {
    std::vector<cEffWork00*> out;
    // Every effect of this class on layer 8 is returned, whoever made it, so leftovers of an
    // earlier case would be counted too.
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      if (cEffWork00* e = cEffWork00::dtiCast(child.get())) out.push_back(e);
    return out;
  }
  // A player-side attack of the type on the point, for one frame.
  void hitWith(cWork* target, uint32_t attackType) {
    // The position is copied before any frame runs. Each call moves the frame counter on by 2,
    // which matters to a test that expects exact shot frames.
    const QelVec3 at = target->mObjController.mPosition;
    shot(at.x, at.y + 8, 0, 12, attackType);
    run(2);
    endShots();
  }

  int frame = 0;
  TestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(GmkWork25Test, ALoneSlimeWaits120WarnsFor30FiresAndRests30) {
  SoundSlime* s = slime(cGmkWork25Slime::kFloor, 1, 100, 40);
  // Each action's change runs the next one in the same frame: the 120th
  // frame of the wait is the first of the warning.
  run(119);
  EXPECT_TRUE(in(s, "coActionStay"));
  run(1);
  EXPECT_TRUE(in(s, "coActionAttackReady")) << "frame " << frame;
  EXPECT_TRUE(s->has(cGmkWork25Slime::kWarned));
  // Frame 120 counts as the first of the 30 warning frames, so the last is 120 + 29 = 149, where
  // the shot falls. At 148 there must be none.
  run(28);
  EXPECT_TRUE(s->shotAt.empty());
  run(1);
  EXPECT_TRUE(in(s, "coActionAttackAfter"));
  ASSERT_EQ(s->shotAt, std::vector<int>{149});
  std::vector<cEshWork00*> fired = shells();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0]->mAdjustControl->mHitBox.mWidth, 8);
  EXPECT_EQ(fired[0]->mAdjustControl->mHitBox.mHeight, 8);
  EXPECT_EQ(fired[0]->mAdjustControl->mHitBox.mIgnoreBits, 0x10000);
  // The rest counts the frame of the shot as its first too: 149 + 29 = 178 is already the next
  // wait.
  run(29);
  EXPECT_TRUE(in(s, "coActionStay")) << "alone, its group's shot is done at once";
  EXPECT_TRUE(s->has(cGmkWork25Slime::kShotDone));
  // From 178 the wait ends at 178 + 119 = 297 and the warning at 297 + 29 = 326. A full cycle is
  // therefore 177 frames, not the 180 of the three times added up.
  run(148);
  EXPECT_EQ(s->shotAt, (std::vector<int>{149, 326}));
}

TEST_F(GmkWork25Test, GroupMatesHoldFireUntilTheLastWarnsThenFireInStep) {
  SoundSlime* early = slime(cGmkWork25Slime::kFloor, 4, 100, 40);
  SoundSlime* other = slime(cGmkWork25Slime::kFloor, 5, 300, 40);  // another group
  // The late slime starts 50 frames behind, so its first warning comes at 50 + 120 = 170, well
  // after the early one was ready to fire at 149.
  run(50);
  SoundSlime* late = slime(cGmkWork25Slime::kCeiling, 4, 200, 200);
  run(120);
  EXPECT_TRUE(in(early, "coActionAttack")) << "waiting for its mate's first warning";
  EXPECT_TRUE(early->shotAt.empty());
  EXPECT_EQ(other->shotAt, std::vector<int>{149}) << "other groups keep their own time";
  run(1);
  EXPECT_TRUE(in(late, "coActionAttackReady"));
  // The late slime runs after the early one in each frame: its warning of
  // frame 170 is seen in 171.
  EXPECT_EQ(early->shotAt, std::vector<int>{171}) << "fires as its mate warns";
  // runUntil steps the engine without moving the frame counter, so the late slime's first shot is
  // stored with an old number. Only the second shots, both counted by run, are compared below.
  ASSERT_TRUE(mEngine->runUntil([&] { return !late->shotAt.empty(); }, 40, "the late slime fires"));
  // Both rest until both have shot, then cycle together.
  ASSERT_TRUE(mEngine->runUntil([&] { return in(early, "coActionStay"); }, 60, "the group rests"));
  EXPECT_TRUE(in(late, "coActionStay"));
  // From the start of the wait the next shot comes after about 148 frames and the one after that
  // about 177 later, so 200 frames hold exactly one more shot for each slime.
  for (int i = 0; i < 200; ++i) run(1);
  ASSERT_EQ(early->shotAt.size(), 2u);
  ASSERT_EQ(late->shotAt.size(), 2u);
  EXPECT_LE(std::abs(early->shotAt[1] - late->shotAt[1]), 1) << "in step (within their update order) from the second cycle";
}

TEST_F(GmkWork25Test, ASlimeOutsideThePlayersRoomCyclesWithoutFiring) {
  // A point outside the map takes the player out of the slime's room. The 400 frames that follow
  // cover the shots at 149 and 326 that a slime in the room would fire.
  game().updatePlayerRoom(QelVec3(-100, -100, 0));
  SoundSlime* s = slime(cGmkWork25Slime::kFloor, 1, 100, 40);
  run(400);
  EXPECT_TRUE(s->shotAt.empty());
  EXPECT_TRUE(shells().empty());
  // The shot counts as done even though no shell was made, so a slime that holds its fire still
  // completes its part of the group's cycle.
  EXPECT_TRUE(s->has(cGmkWork25Slime::kShotDone)) << "it went through its cycle";
}

TEST_F(GmkWork25Test, OnlyGroupsGAndHCleanAndACleanSlimeWaitsForItsGroup) {
  SoundSlime* a = slime(cGmkWork25Slime::kFloor, 2, 100, 40);
  SoundSlime* b = slime(cGmkWork25Slime::kFloor, 2, 300, 40);
  cGmkWork25Wall* barrier = wall(cGmkWork25Wall::kUpright, 2, 200, 100);
  run(2);
  EXPECT_TRUE(barrier->isSolid());
  // 35 and 40 are the numbers just below the two that clean, 36 and 41, so a range that starts one
  // too early is caught.
  for (uint32_t type : {0u, 5u, 35u, 40u}) {
    hitWith(a, type);
    EXPECT_FALSE(a->has(cGmkWork25Slime::kCleaned)) << "type " << type;
  }
  EXPECT_TRUE(a->isTargetable());
  hitWith(a, 36);
  EXPECT_TRUE(a->has(cGmkWork25Slime::kCleaned));
  EXPECT_TRUE(in(a, "coActionClean"));
  EXPECT_FALSE(a->isTargetable()) << "a clean slime cannot be locked on";
  // The list holds this one label, so the four rejected hits made no sound and the cleaning sound
  // was played once.
  EXPECT_EQ(a->sounds, std::vector<uint32_t>{cGmkWork25Slime::kCleanedSound});
  // Longer than a whole firing cycle of 177 frames, to show that a clean slime is held by its mate
  // and not by a timer.
  run(200);
  EXPECT_FALSE(a->isKill()) << "it stays until its group is clean";
  EXPECT_TRUE(barrier->isSolid());
  EXPECT_TRUE(effects.seqInfos.empty());
  hitWith(b, 41);
  EXPECT_TRUE(b->has(cGmkWork25Slime::kCleaned));
  // The hit on the last slime takes two frames; this one lets the group and the barrier react to
  // all being clean.
  run(1);
  EXPECT_EQ(effects.seqInfos.size(), 2u) << "both purify";
  EXPECT_FALSE(barrier->isSolid()) << "the barrier opens with them";
  ASSERT_TRUE(mEngine->runUntil([&] { return a->isKill() && b->isKill(); }, 200, "the slimes vanish"));
}

TEST_F(GmkWork25Test, TheBarriersEffectsSitAlongItsAxisAndItEnds) {
  // The two effects lie the same distance either side of the barrier's centre. An upright one
  // rests at 16 + 40 = 56, which gives 56 - 40 = 16 and 56 + 40 = 96; a lying one at x 200 gives
  // 200 - 48 = 152 and 200 + 48 = 248. The unknown shape 7 acts as upright.
  struct Case {
    int32_t shape;
    QelVec3 first, second;
    const char* vanish;
  };
  // Without a share object in the scene a barrier opens at once; the
  // upright one snaps down onto the floor below first (top 16, y + 40).
  const Case cases[] = {{cGmkWork25Wall::kUpright, {200, 16, 0}, {200, 96, 0}, "Barrier_Extinction"},
                        {cGmkWork25Wall::kLying, {152, 120, 0}, {248, 120, 0}, "Barrier_side_Extinction"},
                        {7, {200, 16, 0}, {200, 96, 0}, "Barrier_Extinction"}};
  for (const Case& c : cases) {
    cGmkWork25Wall* w = wall(c.shape, 1, 200, c.shape == cGmkWork25Wall::kLying ? 120.0f : 100.0f);
    run(2);
    ASSERT_TRUE(in(w, "coActionUnLock")) << c.shape;
    EXPECT_EQ(w->mSeq.get()->trackHash(), hashName(c.vanish)) << c.shape;
    EXPECT_FALSE(w->isSolid()) << c.shape;
    std::vector<cEffWork00*> fx = purifyEffects();
    ASSERT_EQ(fx.size(), 2u) << c.shape;
    EXPECT_EQ(fx[0]->mObjController.mPosition, c.first) << c.shape;
    EXPECT_EQ(fx[1]->mObjController.mPosition, c.second) << c.shape;
    ASSERT_TRUE(mEngine->runUntil([&] { return w->isKill(); }, 120, "the barrier ends")) << c.shape;
    // The effects must be gone before the next case, since purifyEffects counts all on the layer
    // and each case expects exactly two.
    run(2);
    EXPECT_TRUE(purifyEffects().empty()) << c.shape;
  }
}

TEST_F(GmkWork25Test, ABarrierWithoutSlimesInAGroupThatHasAShareObjectNeverOpens) {
  // This slime is here for the share object alone. Group 2 has no slimes, and an empty group does
  // not count as clean, unlike a scene with no share object, where the barrier opens at once.
  slime(cGmkWork25Slime::kFloor, 1, 100, 40);
  cGmkWork25Wall* w = wall(cGmkWork25Wall::kUpright, 2, 200, 100);
  run(300);
  EXPECT_TRUE(in(w, "coActionLock"));
  EXPECT_TRUE(w->isSolid());
}

TEST_F(GmkWork25Test, AShareObjectOfAnotherClassUnderKeyNineCountsAsNone) {
  // Puts an object of another class under the slimes' key. It has to come before the first slime,
  // or the slime's own object would be there already.
  ASSERT_NE(mScene->getShareParams(cGmkWork17_01ShareParams::staticDTI(), cGmkWork25ShareParams::kShareKey), nullptr);
  SoundSlime* a = slime(cGmkWork25Slime::kFloor, 3, 100, 40);
  slime(cGmkWork25Slime::kFloor, 3, 300, 40);
  cGmkWork25Wall* w = wall(cGmkWork25Wall::kUpright, 3, 200, 100);
  run(160);
  EXPECT_EQ(a->shotAt, std::vector<int>{149}) << "each slime alone";
  EXPECT_FALSE(in(w, "coActionLock")) << "the barrier opened at once";
}

TEST_F(GmkWork25Test, EachOrientationSnapsTurnsAndFaces) {
  // Each box reaches from the surface into the room: its offset is half its signed size, so the
  // ceiling slime has height -24 and offset -12. Orientation 9 neither snaps nor changes its box.
  struct Case {
    int32_t orientation;
    QelVec3 from, snapped;
    int32_t box[4];
  };
  // The terrain boxes as the controller keeps them: the centre's offset.
  const Case cases[] = {{cGmkWork25Slime::kCeiling, {100, 200, 0}, {100, 224, 0}, {0, -12, 16, -24}},
                        {cGmkWork25Slime::kFloor, {100, 40, 0}, {100, 16, 0}, {0, 12, 16, 24}},
                        {cGmkWork25Slime::kWallLeft, {40, 100, 0}, {16, 100, 0}, {12, 0, 24, 16}},
                        {cGmkWork25Slime::kWallRight, {380, 100, 0}, {400, 100, 0}, {-12, 0, -24, 16}},
                        {9, {200, 100, 0}, {200, 100, 0}, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    // Adding 10 to the orientation gives each slime a group of its own, so none waits for another.
    SoundSlime* s = slime(c.orientation, 10 + c.orientation, c.from.x, c.from.y);
    // Copied before the first frame, as that frame is the one that replaces the box.
    const QelAdjustHitBox before = s->mAdjustControl->mHitBox;
    run(1);
    // A ceiling or right wall is met at the last point before its tile.
    EXPECT_NEAR(s->mObjController.mPosition.x, c.snapped.x, 0.01f) << c.orientation;
    EXPECT_NEAR(s->mObjController.mPosition.y, c.snapped.y, 0.01f) << c.orientation;
    EXPECT_EQ(s->mPlacedPos, s->mObjController.mPosition) << "the base position too: " << c.orientation;
    const QelAdjustHitBox& box = s->mAdjustControl->mHitBox;
    if (c.orientation <= 3) {
      EXPECT_EQ(box.mOffsetX, c.box[0]) << c.orientation;
      EXPECT_EQ(box.mOffsetY, c.box[1]) << c.orientation;
      EXPECT_EQ(box.mWidth, c.box[2]) << c.orientation;
      EXPECT_EQ(box.mHeight, c.box[3]) << c.orientation;
    } else {
      EXPECT_EQ(box.mWidth, before.mWidth) << "the default box stays";
      EXPECT_EQ(box.mHeight, before.mHeight);
    }
    EXPECT_EQ(s->mSeq.get()->layer(), cGmkWork25Slime::kSortLayer) << "Y-sorted on layer 18: " << c.orientation;
  }
  // The facing rules against a target left of and below each slime.
  player->moveTo(60, 40);
  run(2);
  std::vector<bool> left;
  // The results follow the order of the cases: ceiling, floor, left wall, right wall, orientation
  // 9. For the same target on their left the ceiling and floor slimes give opposite answers.
  for (const cWork::SPtr& w : held) left.push_back(static_cast<cActWork*>(w.get())->isFacingLeft());
  EXPECT_EQ(left, (std::vector<bool>{true, false, true, false, false}));
  // Out of range it is never turned: its sprite stands as the floor slime's.
  const QelMatrix& unturned = static_cast<SoundSlime*>(held[4].get())->mSeq.get()->mParams.mLocalMatrix;
  const QelMatrix& floor = static_cast<SoundSlime*>(held[1].get())->mSeq.get()->mParams.mLocalMatrix;
  const QelMatrix& wall = static_cast<SoundSlime*>(held[2].get())->mSeq.get()->mParams.mLocalMatrix;
  // Elements 0, 1, 4 and 5 are the part of the matrix that a turn in the plane changes; a quarter
  // turn shows as 1 in element 1.
  for (int i : {0, 1, 4, 5}) EXPECT_EQ(unturned[i], floor[i]) << i;
  EXPECT_NEAR(wall[1], 1.0f, 1e-6f) << "the wall slime facing down is turned by 90 degrees";
}

}  // namespace
