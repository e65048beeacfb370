// The base of the top-view pilots on foot as the second pilot shows it in a
// test room: eight-direction walking and its key rules, the direction lock,
// pits, covers and the way back, floors, terrain kinds, scripts, landing
// facings and the hit-point byte.
#include <cmath>

#include "tests/game/players/TopPilotFixture.h"

namespace {

using TopH = cPlTHumanBase;

// Each test draws a room of tiles, puts a pilot in it, holds logical keys or sets state, steps
// whole frames and then reads her fields or the hit-point record. The order matters: the room
// comes before the pilot, and a key changed between two frames() calls takes effect in the next
// step. Tests that loop over cases kill the pilot and run one frame, so the next case starts
// without her.
class TopPilotBase : public TopPilotTest {};

// A pilot whose guard the test switches.
class cGuardingLisme : public cPlTLisme {
 public:
  bool isGuardActive() override { return guard; }
  bool guard = false;
};

TEST_F(TopPilotBase, KeysGiveTheEightDirectionsDownAndLeftWinning) {
  room();
  struct Case {
    const char* what;
    std::vector<int32_t> keys;
    int32_t dir;
    QelVec3 step;  // per frame, before the rate
  };
  // A diagonal keeps the walking speed: each axis gets 1.3 / sqrt(2), about 0.919, so ten frames
  // move her about 9.19 along both x and y, against 13 on a straight walk.
  const float d = 1.3f / std::sqrt(2.0f);
  const Case cases[] = {
      {"down", {25}, 1, {0, -1.3f, 0}},           {"up", {24}, 6, {0, 1.3f, 0}},
      {"left", {22}, 3, {-1.3f, 0, 0}},           {"right", {23}, 4, {1.3f, 0, 0}},
      {"down-left", {25, 22}, 0, {-d, -d, 0}},    {"up-right", {24, 23}, 7, {d, d, 0}},
      {"up and down move down", {24, 25}, 1, {0, -1.3f, 0}},
      {"left and right move left", {22, 23}, 3, {-1.3f, 0, 0}},
      {"all four: down-left", {22, 23, 24, 25}, 0, {-d, -d, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cPlTLisme* p = lisme(tile(12, 7));
    frames(2);
    for (int32_t k : c.keys) hold(k, true);
    // These frames get the walk going before the start position is taken, so the ten measured
    // frames are full steps.
    frames(2);
    const QelVec3 before = pos(p);
    frames(10);
    // No frame runs between this release and the checks, so they still see the walk of the tenth
    // frame; the two frames after them bring her to a stand.
    for (int32_t k : c.keys) hold(k, false);
    EXPECT_EQ(p->mMoveDir, c.dir);
    EXPECT_EQ(p->mFacingDir, c.dir);
    EXPECT_EQ(p->mActionState, TopH::kWalk);
    EXPECT_NEAR(pos(p).x - before.x, c.step.x * 10, 1e-3f);
    EXPECT_NEAR(pos(p).y - before.y, c.step.y * 10, 1e-3f);
    frames(2);
    EXPECT_EQ(p->mMoveDir, TopH::kNoDir);
    EXPECT_EQ(p->mActionState, TopH::kStand);
    EXPECT_EQ(p->mFacingDir, c.dir) << "standing keeps the facing";
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopPilotBase, KeyThirtyOneLocksTheFacingWhileWalking) {
  room();
  // The value -0.5 lands her facing left (3), unlike key 24's up (6), so a locked facing can be
  // told from a turned one.
  cPlTLisme* p = lisme(tile(12, 7), -0.5f);
  frames(2);
  EXPECT_EQ(p->mFacingDir, 3);
  hold(31, true);
  hold(24, true);
  frames(5);
  EXPECT_EQ(p->mMoveDir, 6);
  EXPECT_EQ(p->mFacingDir, 3) << "locked";
  EXPECT_GT(pos(p).y, tile(12, 7).y);
  hold(31, false);
  frames(2);
  EXPECT_EQ(p->mFacingDir, 6) << "released: the movement turns her";
  hold(24, false);
}

TEST_F(TopPilotBase, LandingFacesByTheEntrysDirectionValue) {
  room();
  struct Case {
    float v;
    int32_t facing;
  };
  // Values of -2 and 2 face down and up, smaller ones go left or right by their sign, and 0 faces
  // up. The facing is read before any frame runs, so findLandingPos itself must set it.
  for (const Case& c : {Case{-2.0f, 1}, Case{2.0f, 6}, Case{-1.0f, 3}, Case{-0.5f, 3}, Case{0.5f, 4}, Case{1.0f, 4},
                        Case{0.0f, 6}}) {
    cPlTLisme* p = lisme(tile(12, 7), c.v);
    EXPECT_EQ(p->mFacingDir, c.facing) << c.v;
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopPilotBase, WallsStopHerAndTheHitPointsReachTheRecordEveryFrame) {
  room({{{14, 7}, '#'}});
  cPlTLisme* p = lisme(tile(12, 7));
  frames(2);
  hold(23, true);
  // Forty free frames would carry her 52 units, from x 200 to 252. The wall tile spans 224 to 240,
  // so an end between 208 and 224 shows that she walked and was stopped.
  frames(40);
  hold(23, false);
  EXPECT_LT(pos(p).x, tile(14, 7).x - 8.0f) << "the wall's left side";
  EXPECT_GT(pos(p).x, tile(12, 7).x + 8.0f);
  p->setHp(5);
  frames(1);
  EXPECT_EQ(hp(), 5);
  // Cutting 300 to eight bits would give 44, so reading 8 tells a clamp from a plain cut.
  p->setHp(300);
  frames(1);
  EXPECT_EQ(hp(), 8) << "clamped to the maximum by the character control";
}

TEST_F(TopPilotBase, TwoPitCornersStartNoFallFourDoUnlessOneIsCovered) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::pair<int, int>, char>> tiles;
    bool falls;
  };
  // Tile (12, 7) spans x 192..208 and y 112..128: the points 6 from its
  // centre stay inside it; a pit column at 13 takes the right two.
  const Case cases[] = {
      {"two corners", {{{13, 7}, 'p'}}, false},
      {"four corners", {{{12, 7}, 'p'}}, true},
      {"four corners, one covered", {{{12, 7}, 'c'}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    room(c.tiles);
    QelVec3 at = tile(12, 7);
    // Moving x from 200 to 208 puts her points at 202 and 214, and the pit begins at 208, so the
    // right two are over it. The covered case has the letter 'c' and stays centred.
    if (!c.falls && c.tiles.size() == 1 && c.tiles[0].second == 'p') at.x += 8.0f;  // on the edge
    cPlTLisme* p = lisme(at);
    frames(3);
    EXPECT_EQ(p->mActionState == TopH::kFalling, c.falls);
    EXPECT_EQ(p->hasInput(TopH::kOverPit), c.falls);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopPilotBase, AFallReturnsToTheSafeSpotForOneFloorDamageAfterFourAndThirtyFrames) {
  room({{{14, 7}, 'p'}, {{15, 7}, 'p'}});
  cPlTLisme* p = lisme(tile(12, 7));
  frames(2);
  const QelVec3 start = pos(p);
  hold(23, true);
  // All four points must be over the pit, which starts at x 224: she has to get from 200 to about
  // 230, some 24 frames at 1.3. A fall that never starts gives -1, hence the check of n.
  const int n = until([&] { return p->mActionState == TopH::kFalling; }, 60);
  hold(23, false);
  ASSERT_GT(n, 0);
  const QelVec3 safe = p->mSafePos;
  EXPECT_GT(safe.x, start.x) << "the last spot clear of the pit";
  EXPECT_LT(safe.x, tile(14, 7).x - 8.0f);
  EXPECT_EQ(p->mHitFlags & cHitWork::kHitEnable, 0u) << "no hits while falling";
  EXPECT_EQ(p->getBodySeqHash(), cPlTLisme::bodyTrack("Fall", 4));
  frames(4);
  EXPECT_EQ(p->mActionStep, 1);
  EXPECT_EQ(p->bodySeq()->mParams.mVisible, 0) << "hidden after 4 frames";
  // This makes 4 + 29 = 33 frames of falling, one short of the 34 after which the damage is due.
  frames(29);
  EXPECT_EQ(hp(), 8) << "not yet";
  ASSERT_GT(until([&] { return hp() == 7; }, 4), 0) << "one floor damage";
  EXPECT_EQ(pos(p), safe);
  frames(2);
  EXPECT_TRUE(p->isActionNamed("coActionNormal"));
  EXPECT_NE(p->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(p->bodySeq()->mParams.mVisible, 1);
}

TEST_F(TopPilotBase, DeathWinsOverAPitInTheSameFrame) {
  room({{{12, 7}, 'p'}});
  game->mGameRecord[cGameManager::kRecPilotHp] = 0;
  cPlTLisme* p = lisme(tile(12, 7));
  frames(3);
  EXPECT_TRUE(p->isActionNamed("coActionDead"));
  EXPECT_FALSE(p->mActionState == TopH::kFalling);
  frames(30);
  EXPECT_EQ(p->mActionState, TopH::kDead);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Death"));
}

TEST_F(TopPilotBase, DamageFloorsHurtUnlessTheGuardOrItsLingerHolds) {
  room({{{12, 6}, 'd'}, {{12, 7}, 'd'}, {{12, 8}, 'd'}});
  // Placed by hand because lisme() creates a plain cPlTLisme, whose guard can't be switched from
  // here.
  cGuardingLisme* p = place(new cGuardingLisme, 4);
  game->setPlayer(p);
  cPlWork::cLandingInfo info;
  info.position = tile(12, 7);
  p->findLandingPos(info);
  // The guard must be up before the first frame, since she already stands on a damage floor.
  p->guard = true;
  frames(10);
  EXPECT_EQ(hp(), 8) << "the guard keeps the floor off";
  EXPECT_EQ(p->mGuardLinger, 6.0f) << "and the linger full";
  p->guard = false;
  const int n = until([&] { return hp() < 8; }, 20);
  EXPECT_GE(n, 6) << "the linger runs out first";
  EXPECT_LE(n, 8);
  frames(30);
  EXPECT_EQ(hp(), 7) << "then the hit's invincibility";
}

TEST_F(TopPilotBase, SlowingTerrainsSlowAndTheFirstLowersTheBody) {
  struct Case {
    char tile;
    int32_t kind;
    float bodyY;
  };
  for (const Case& c : {Case{'a', 1, -4.0f}, Case{'b', 2, 0.0f}, Case{'.', 0, 0.0f}}) {
    SCOPED_TRACE(c.tile);
    std::vector<std::pair<std::pair<int, int>, char>> tiles;
    // The strip covers x 128 to 288. Twelve frames at full speed move her at most 15.6 from x 168,
    // so she never leaves the terrain being measured.
    for (int x = 8; x < 18; ++x) tiles.push_back({{x, 7}, c.tile});
    room(tiles);
    cPlTLisme* p = lisme(tile(10, 7));
    frames(2);
    EXPECT_EQ(p->mTerrainKind, c.kind);
    hold(23, true);
    frames(2);
    const float x0 = pos(p).x;
    frames(10);
    hold(23, false);
    // Ten frames cover 13 units on plain floor and 13 * 0.6 = 7.8 on either slowing terrain.
    EXPECT_NEAR(pos(p).x - x0, 13.0f * (c.kind != 0 ? 0.6f : 1.0f), 1e-3f);
    EXPECT_EQ(p->getBodyOffset().y, c.bodyY);
    EXPECT_EQ(p->mTerrainEffSeq.get()->mParams.mVisible, c.kind != 0 ? 1 : 0);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopPilotBase, SlidingFloorsAccelerateAndCoast) {
  std::vector<std::pair<std::pair<int, int>, char>> tiles;
  for (int x = 4; x < 22; ++x)
    for (int y = 5; y < 10; ++y) tiles.push_back({{x, y}, 's'});
  room(tiles);
  cPlTLisme* p = lisme(tile(8, 7));
  frames(2);
  hold(23, true);
  frames(5);
  // Five frames at 0.05 give 0.25, far below the 1.3 of a normal walk, so the speed builds up
  // instead of starting full.
  EXPECT_NEAR(p->getTweenVelocity(QelObjController::kPosX), 0.25f, 1e-4f) << "0.05 a frame";
  hold(23, false);
  frames(2);
  EXPECT_GT(p->getTweenVelocity(QelObjController::kPosX), 0.1f) << "coasting";
}

TEST_F(TopPilotBase, ScriptsWalkStopAndTurnThenHoldTenFrames) {
  room({{{16, 7}, 'p'}, {{16, 8}, 'p'}, {{17, 7}, 'p'}, {{17, 8}, 'p'}});
  cPlTLisme* p = lisme(tile(10, 7));
  frames(2);
  cPlEventData data;
  data.mType = 0;
  p->setEventData(data);
  EXPECT_FALSE(p->hasEventData()) << "mode 0 is ignored";

  data.mType = cPlTEventData::kTurn;
  // This vector points at about 130 degrees; the nearest of the eight directions is up-left at
  // 135, index 5.
  data.mVector = QelVec3(-1, 1.2f, 0);
  p->setEventData(data);
  EXPECT_TRUE(p->isEventControlled());
  // One frame makes the turn and ends the steering, but the event data stays for the hold, so the
  // two queries differ from here on.
  frames(1);
  EXPECT_EQ(p->mFacingDir, 5);
  EXPECT_FALSE(p->isEventControlled()) << "held, not steered";
  EXPECT_TRUE(p->hasEventData());
  hold(25, true);
  frames(9);
  EXPECT_TRUE(p->hasEventData()) << "keys do nothing while held";
  EXPECT_EQ(p->mFacingDir, 5);
  frames(2);
  EXPECT_FALSE(p->hasEventData()) << "released 10 frames later";
  frames(2);
  EXPECT_EQ(p->mFacingDir, 1);
  hold(25, false);
  frames(2);

  // A vector without a direction leaves the facing.
  data.mVector = QelVec3(0, 0, 0);
  p->setEventData(data);
  frames(2);
  EXPECT_EQ(p->mFacingDir, 1);
  // Lets the ten-frame hold of the last turn run out before the walk is given.
  frames(12);

  // A walk toward a pit stops short of it.
  data.mType = cPlTEventData::kWalk;
  // The target at x 328 lies beyond the pit, which spans 256 to 288, so reaching it would mean
  // crossing the pit.
  data.mPosition = tile(20, 7);
  p->setEventData(data);
  ASSERT_GT(until([&] { return !p->isEventControlled(); }, 200), 0);
  EXPECT_GE(pos(p).x, tile(16, 7).x - 8.0f - 6.0f) << "at the pit's edge";
  // The pit's edge is at x 256. Her right points reach it at x 250, and her left ones would at
  // 262, where she would fall; the limit of 260.7 stays one 1.3 step short of that.
  EXPECT_LT(pos(p).x, tile(16, 7).x - 8.0f + 6.0f - 1.3f) << "her two right points over it, no more";
  EXPECT_EQ(p->mActionState, TopH::kStand);
  EXPECT_NE(p->mActionState, TopH::kFalling);
}

TEST_F(TopPilotBase, AnEnemysAttackHurtsHerThroughHerBodyShapeAndStartsTheEnergyGuardsRecharge) {
  room();
  cPlTLisme* p = lisme(tile(12, 7));
  p->mEnergyGuard = new cPlTopEnergyGuardControl;
  frames(2);
  EXPECT_TRUE(p->isEnergyGuardReady());
  // The flag is set while the guard is still ready, to show that the flag alone doesn't make it
  // count as empty.
  getGameManager()->setGameFlag(317, true);
  EXPECT_FALSE(p->isEnergyGuardEmpty()) << "ready: not empty";
  getGameManager()->setGameFlag(317, false);
  // The enemy is put right on her, so its attack rectangle keeps overlapping her and the later
  // check of unchanged hit points depends on her invincibility.
  toptest::cTestEnemy* e = enemy(pos(p), 50, true);
  frames(2);
  EXPECT_LT(hp(), 8) << "the body's defence rectangle of \"Atari_DefNormal\" was hit";
  const int32_t after = hp();
  EXPECT_GT(p->mInvincibleTime, 0.0f);
  EXPECT_FALSE(p->isEnergyGuardReady());
  EXPECT_GT(p->mEnergyGuard->mTimer, 236.0f) << "240 frames from the hit";
  // What the pause sub-screen's guard frame asks: recharging, and owned.
  EXPECT_FALSE(p->isEnergyGuardEmpty()) << "game flag 317 clear";
  getGameManager()->setGameFlag(317, true);
  EXPECT_TRUE(p->isEnergyGuardEmpty());
  frames(30);
  EXPECT_EQ(hp(), after) << "invincible for a while";
  // The 31 is the 30 frames just run plus about one since the hit; the tolerance of 1.5 allows for
  // the exact frame on which the hit landed.
  EXPECT_NEAR(p->mEnergyGuard->mTimer, 240.0f - 31.0f, 1.5f) << "counting down";
  e->setKill(true);
  frames(1);
  getGameManager()->setGameFlag(317, false);
}

}  // namespace
