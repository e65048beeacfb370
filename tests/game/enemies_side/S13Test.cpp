// The S13 hanger, its hanging bells, the bell bombers it sets free and its
// drill as a player meets them: the hanger patrols a ledge without walking
// off it, turns to a player behind it, lets its bombers go once per visit
// (or when it dies), and drills 180 pixels through walls; the bombers fan
// out to their points above the player and follow the player.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_side/cEmWorkS13.h"
#include "game/enemy_shots/cEshWorkEmS11.h"
#include "game/enemy_shots/cEshWorkEmS13.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideFliers.h"

namespace {

using S13BellBomber = EmWorkS13::cBellBomber;
using EmWorkS13::cHangedBellBomber;
using EmWorkS13::cHangerBell;
using EshWorkEmS13::cDrill;

// Also loads the Bell Bomber package, since the hanger's bombers fly free in these tests. Stages
// differ by test, so ground() must be called before anything is placed.
class S13Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS13Package, qeldemo::s13Package());
    addPackage(qeldemo::kBellBomberPackage, qeldemo::bellBomberPackage());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Two screens wide, the floor's top at y 16; `pitFrom` starts a pit in the
  // floor; the solid tiles given as (column, row from the bottom).
  void ground(int pitFrom = 52, const std::vector<std::pair<int, int>>& solid = {}) {
    // Rows run from the top, so row r from the bottom is index 14 - r: (10, 1) becomes
    // rows[13][10], x 160 to 176 and y 16 to 32. r must be 1 to 14, as the floor is appended after
    // the loop. A pit from column 16 ends the floor at x 256.
    std::vector<std::string> rows(14, std::string(52, '.'));
    for (const auto& [c, r] : solid) rows[static_cast<size_t>(14 - r)][static_cast<size_t>(c)] = '#';
    std::string floor(52, '#');
    for (int c = pitFrom; c < 52; ++c) floor[static_cast<size_t>(c)] = '.';
    rows.push_back(floor);
    stage(rows);
  }
  // `a` selects the behaviour: 0 tracks, 1 patrols and 2 has no state of its own. Direction and x
  // scale are set together, before the hanger joins its task, so the picture and the bell points
  // are mirrored from the first frame.
  cHangerBell* hanger(int32_t a, const QelVec3& at, int32_t facing = cActWork::kDirRight) {
    cHangerBell* h = cHangerBell::dtiCast(cHangerBell::createFromSet(at, 0, static_cast<uint8_t>(a), 0, 0, 0, 0));
    h->setDirection(facing);
    h->mObjController.mScale.x = facing == cActWork::kDirLeft ? -1.0f : 1.0f;
    place(h, 6);
    held.emplace_back(h);
    return h;
  }
  // Returns live works in the task's child order. Tests match bombers with bell points by index
  // and so depend on that order being the order of release.
  template <class T>
  std::vector<T*> inGroup(int group) {
    std::vector<T*> out;
    for (const auto& c : mScene->context().layerTask(group)->getChildren())
      if (T* t = T::dtiCast(c.get()))
        if (!t->isKill()) out.push_back(t);
    return out;
  }
  // `b` is the bomber's row: 0 to 2 have a point above the player, while other rows stay where
  // they are put. The position is set before place(), so the bomber is already there when it joins
  // its task.
  S13BellBomber* bomber(int32_t b, const QelVec3& at) {
    S13BellBomber* e = new S13BellBomber(0, b, 0, 0, 0);
    e->setPosition(at.x, at.y, at.z);
    place(e, 6);
    held.emplace_back(e);
    return e;
  }
  std::vector<cWork::SPtr> held;
};

// ---- the drill ----

TEST_F(S13Test, TheDrillFlies180PixelsIn60FramesThroughAWallThenVanishesHarmlessly) {
  ground(52, {{10, 1}, {10, 2}, {10, 3}});  // a wall from x 160 to 176
  for (const int32_t facing : {cActWork::kDirRight, cActWork::kDirLeft}) {
    const float sign = facing == cActWork::kDirLeft ? -1.0f : 1.0f;
    // Starts 60 before x 168, inside the wall, and must end 120 beyond it. Facing right that is
    // 108 to 288, facing left 228 to 48: 180 pixels, or 3 a frame.
    cDrill* d = new cDrill({168 - 60 * sign, 40, 0}, facing, 0);
    place(d, cDrill::kTaskGroup);
    held.emplace_back(d);
    EXPECT_EQ(d->mObjController.mScale.x, sign);
    EXPECT_EQ(track(d->mSeq.get()), hashName("DrillShall"));
    // One frame short of the full flight, to show that the drill can still hit right up to its
    // end.
    frames(59);
    EXPECT_NE(d->mHitFlags & cHitWork::kHitEnable, 0u) << "damaging in flight";
    frames(1);
    EXPECT_NEAR(pos(d).x, 168 + 120 * sign, 0.01f) << "through the wall";
    frames(1);
    EXPECT_EQ(d->mActionHash, hashName("coActionDisappear"));
    EXPECT_EQ(d->mHitFlags & cHitWork::kHitEnable, 0u) << "harmless while vanishing";
    // The position is kept to show that the drill stands still while its vanishing plays out.
    const QelVec3 at = pos(d);
    ASSERT_GT(until([&] { return d->isKill(); }, 30), 0);
    EXPECT_EQ(pos(d), at);
  }
}

TEST_F(S13Test, ADrillThatStrikesThePlayerFliesOn) {
  ground();
  cTestPlayer* p = playerAt({150, 16, 0});
  QelVec3 c;
  p->getCenterPos(c);
  // Starts 30 short of the player's centre. Twenty frames at 3 pixels take it 60 on, to 30 past
  // the centre, so the hit neither stops nor slows it.
  cDrill* d = new cDrill({c.x - 30, c.y, 0}, cActWork::kDirRight, 0);
  place(d, cDrill::kTaskGroup);
  held.emplace_back(d);
  frames(20);
  EXPECT_FALSE(d->isKill());
  EXPECT_NEAR(pos(d).x, c.x + 30, 0.01f);
  EXPECT_FALSE(d->checkDestroyOnHit(p, 1));
}

// ---- the free bell bombers ----

TEST_F(S13Test, TheTrioEndsUp64AbovethePlayerAtMinus56Plus8AndPlus56) {
  ground();
  cTestPlayer* p = playerAt({200, 16, 0});
  QelVec3 c;
  p->getCenterPos(c);
  // One shared start point, so where they end up depends on the row alone.
  S13BellBomber* trio[3] = {bomber(0, {200, 60, 0}), bomber(1, {200, 60, 0}), bomber(2, {200, 60, 0})};
  // The middle one faces left and is still expected at +8, so the offsets are not mirrored by
  // facing.
  trio[1]->setDirection(cActWork::kDirLeft);
  frames(1);
  EXPECT_EQ(trio[0]->mActionHash, hashName("coStateAppear"));
  // The appearance: the two waits skip 60 and 30 frames, each resuming a frame later.
  EXPECT_EQ(until([&] { return trio[0]->mActionHash == hashName("coStateTrack"); }, 100), 60 + 30 + 2);
  // At 12 pixels per six frames this is enough for 240 pixels, more than the trio has to cover.
  frames(120);
  const float dx[3] = {-56, 8, 56};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(pos(trio[i]).x, c.x + dx[i], 0.5f) << "bomber " << i;
    EXPECT_NEAR(pos(trio[i]).y, c.y + 64, 0.5f) << "bomber " << i;
  }
}

TEST_F(S13Test, ABomberCoversAtMost12PixelsPerSixFrameStepAndOneOutsideTheTrioStays) {
  ground();
  playerAt({400, 16, 0});
  // More than 240 pixels from its point beside the player, so the five steps measured, 60 pixels
  // in total, are full ones and none is cut short by arriving.
  S13BellBomber* far = bomber(0, {100, 150, 0});
  S13BellBomber* stray = bomber(5, {150, 150, 0});
  QelVec3 last = pos(far);
  // The condition also records the position on each frame before tracking starts, so `last` ends
  // up as the point the first step leaves from.
  ASSERT_GT(until([&] {
              if (far->mActionHash == hashName("coStateTrack")) return true;
              last = pos(far);
              return false;
            }, 100),
            0);
  // The frame that ended the wait was the first of the step; these five complete the six.
  frames(5);
  for (int step = 0; step < 5; ++step) {
    const float moved = std::hypot(pos(far).x - last.x, pos(far).y - last.y);
    EXPECT_NEAR(moved, 12.0f, 0.05f) << "step " << step;
    last = pos(far);
    frames(6);
  }
  EXPECT_EQ(pos(stray), QelVec3(150, 150, 0)) << "no appearance path and its own point as its target";
  EXPECT_EQ(stray->getTrackTarget(), pos(stray));
}

TEST_F(S13Test, AVolleyWithItsShellPosInTilesStillTakesItsSixSteps) {
  // The release point, 12 under the bomber, lies in the tiles.
  ground(52, {{6, 5}, {7, 5}});
  playerAt({300, 16, 0});
  S13BellBomber* b = bomber(7, {104, 100, 0});  // row 7: it stays put
  ASSERT_GT(until([&] { return b->mActionHash == hashName("coStateTrack"); }, 100), 0);
  EXPECT_EQ(track(b->mSeq.get()), hashName("Attack_Shot")) << "the first volley starts with the tracking";
  // Five skipped frames before the first release, then five waits of ten.
  frames(5 + 5 * 11);
  EXPECT_EQ(track(b->mSeq.get()), hashName("Attack_Shot"));
  frames(1);
  EXPECT_EQ(track(b->mSeq.get()), hashName("Attack_Back")) << "after the sixth release";
  // The volley ran its full length although no shell was created.
  EXPECT_TRUE(inGroup<EshWorkEmS11::cShell>(7).empty());
}

// ---- the hanger ----

TEST_F(S13Test, APatrollingHangerTurnsAtTheLedgeAndNeverWalksOff) {
  ground(16);  // the floor ends at x 256
  playerAt({40, 200, 0});
  cHangerBell* h = hanger(1, {150, 16, 0});
  frames(2);
  ASSERT_NE(h->mHangedGroup.get(), nullptr);
  EXPECT_EQ(h->mHangedGroup->getParent(), h) << "a child task of the hanger";
  EXPECT_EQ(h->mActionHash, hashName("coStatePatrol"));
  // Updated inside the wait, so it holds the largest x reached up to and including the frame of
  // the turn, not just the last position.
  float furthest = 0;
  ASSERT_GT(until([&] {
              furthest = std::max(furthest, pos(h).x);
              return h->isFacingLeft();
            }, 200),
            0);
  // 256 - 24 = 232, with one pixel allowed for the last step.
  EXPECT_LE(furthest, 256.0f - 24.0f + 1.0f) << "stopped where the floor 24 ahead ends";
  EXPECT_NEAR(pos(h).y, 16.0f, 0.5f);
  const float x = pos(h).x;
  frames(20);
  EXPECT_LT(pos(h).x, x - 15.0f) << "walking back";
  EXPECT_EQ(track(h->mHangedGroup->mSeq.get()), hashName("3BB_Move")) << "the bells follow the body";
}

TEST_F(S13Test, ATrackingHangerTurnsToAPlayerBehindFirstAndReleasesItsBombersOncePerVisit) {
  ground();
  cTestPlayer* p = playerAt({250, 66, 0});  // ahead and higher: the near box only
  cHangerBell* h = hanger(0, {100, 16, 0});
  frames(1);
  EXPECT_EQ(h->mActionHash, hashName("coStateTrack"));
  std::vector<QelVec3> points;
  // -1 stands for no release yet. The points are taken on the first frame that has bombers.
  int released = -1;
  // Runs on to 400 after the release, so a second one would show as more than three bombers in the
  // count below.
  for (int f = 1; f <= 400; ++f) {
    frames(1);
    const auto bombers = inGroup<S13BellBomber>(6);
    if (released < 0 && !bombers.empty()) {
      released = f;
      for (S13BellBomber* b : bombers) points.push_back(b->mPlacedPos);
    }
  }
  ASSERT_GT(released, 0);
  EXPECT_GE(released, 120) << "120 frames of tracking first";
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(inGroup<S13BellBomber>(6).size(), 3u) << "one release per visit";
  // Either form of removal is accepted: the pointer cleared, or the group still referenced but
  // killed.
  EXPECT_TRUE(!h->mHangedGroup || h->mHangedGroup->isKill()) << "the bells are gone with the release";
  // A difference between two bombers, because the hanger's own x at the release is not recorded
  // and cancels out.
  EXPECT_NEAR(points[1].x - points[0].x, qeldemo::kS13BellPos[1][0] - qeldemo::kS13BellPos[0][0], 0.01f);
  // The turn: the player steps behind it.
  cHangerBell* t = hanger(0, {600, 16, 0});
  p->setPosition(700, 66, 0);
  frames(2);
  ASSERT_EQ(t->mActionHash, hashName("coStateTrack"));
  p->setPosition(560, 66, 0);
  // The sum is 48 frames; the facing changes only at the end of the turnaround, not when the
  // player is first seen.
  const int turned = until([&] { return t->isFacingLeft(); }, 100);
  EXPECT_EQ(turned, 1 + 30 + 1 + 16) << "seen, 30 frames skipped, and the turnaround's 16 from the frame it starts";
}

TEST_F(S13Test, KillingTheHangerSetsItsBombersFreeAtTheirBellPoints) {
  ground();
  playerAt({40, 200, 0});
  cHangerBell* h = hanger(2, {200, 16, 0}, cActWork::kDirLeft);
  frames(3);
  const QelVec3 at = pos(h);
  cHitLastHit hit;
  // Called directly with no frame stepped afterwards, so the bombers are checked at the points
  // where they were created.
  h->onKilled(hit);
  const auto bombers = inGroup<S13BellBomber>(6);
  ASSERT_EQ(bombers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The hanger faces left, so the x offset of each bell is subtracted while its height is added
    // as it is.
    EXPECT_NEAR(bombers[static_cast<size_t>(i)]->mPlacedPos.x, at.x - qeldemo::kS13BellPos[i][0], 0.01f) << i;
    EXPECT_NEAR(bombers[static_cast<size_t>(i)]->mPlacedPos.y, at.y + qeldemo::kS13BellPos[i][1], 0.01f) << i;
    // The second creation argument is the bomber's row, which later decides its place above the
    // player.
    EXPECT_EQ(bombers[static_cast<size_t>(i)]->mCreateArgs[1], i);
  }
  // The hanger has let go of its bells by the time the call returns, so a later release has
  // nothing left to free.
  EXPECT_EQ(h->mHangedGroup.get(), nullptr);
}

TEST_F(S13Test, AHangerWithoutAStateOnlyFallsAndTheNamedCreationsBuildWhatTheyShould) {
  ground();
  cTestPlayer* p = playerAt({250, 66, 0});
  cHangerBell* h = hanger(2, {100, 100, 0});
  frames(4);
  EXPECT_LT(pos(h).y, 100.0f) << "falling";
  ASSERT_GT(until([&] { return h->isGrounded(); }, 60), 0);
  // Close ahead of the hanger and near its height. The 200 frames that follow outlast the 120
  // frames of tracking that come before a release, so one would have been seen.
  p->setPosition(150, 20, 0);
  frames(200);
  // Compared exactly: without a state the hanger may not move sideways at all.
  EXPECT_EQ(pos(h).x, 100.0f);
  EXPECT_NEAR(pos(h).y, 16.0f, 0.5f);
  EXPECT_TRUE(inGroup<S13BellBomber>(6).empty());
  EXPECT_TRUE(inGroup<cDrill>(7).empty());
  // Creation by name with arguments also builds the bells, whereas the default constructor below
  // leaves both the bells and the sequence null.
  cWork::SPtr named(createWorkByName("EmWorkS13::cHangerBell", 1, 0, 0, 0));
  ASSERT_TRUE(named);
  EXPECT_NE(cHangerBell::dtiCast(named.get())->mHangedGroup.get(), nullptr);
  QelTSharedPointer<cHangerBell> bare(new cHangerBell);
  EXPECT_EQ(bare->mHangedGroup.get(), nullptr);
  EXPECT_EQ(bare->mSeq.get(), nullptr);
}

}  // namespace
