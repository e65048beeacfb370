/*
 * Follows a shell across an open top-view screen, where it flies at 3 pixels a frame until a wall,
 * a target, a second gimmick or the screen's edge ends it. openTop() lays the floor, shell() and
 * gimmick() add the actors, and the tests step frames and read the track, the x velocity and the
 * kTouched flag. An intact gimmick turns the shell toward the player once. Tests that loop over
 * cases reuse one scene, so they kill their works and step a frame before the next case.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemy_shots/cEshWorkT07.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

using enemytest::Deflector;

// Here sin is 1 and cos is 0, so the shell moves along +x; the negated angle sends it along -x.
constexpr float kRight = 1.5707964f;  // radians, direction (sin a, cos a)

class EshT07Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
  }
  // One top-view screen of open floor, with the columns given solid.
  void openTop(const std::vector<int>& wallColumns = {}) {
    // A tile is 16 pixels wide, so 26 columns span x 0 to 416 and column 16 covers 256 to 272.
    std::vector<std::string> rows(15, std::string(26, '.'));
    for (std::string& r : rows)
      for (int c : wallColumns) r[static_cast<size_t>(c)] = '#';
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
  }
  cEshWorkT07* shell(const QelVec3& at, float angle, bool reversed = false) {
    cEshWorkT07* s = cEshWorkT07::create(at, angle, reversed);
    held.emplace_back(s);
    return s;
  }
  QelTSharedPointer<Deflector> gimmick(const QelVec3& at, int32_t state) {
    return QelTSharedPointer<Deflector>(place(new Deflector(at, state), 6));
  }
  static bool ending(const cEshWorkT07* s) { return track(s->mSeq.get()) == hashName("Shell_S_End"); }
  // Taken from the running tween and not from positions, so a turn shows as a change of sign and a
  // stop as exactly 0.
  static float vx(const cEshWorkT07* s) { return s->getTweenVelocity(QelObjController::kPosX); }
  std::vector<cEshWorkT07::SPtr> held;
};

TEST_F(EshT07Test, ItFliesStraightAt3EndsAtAWallAndGoesAfterItsEndTrack) {
  openTop({16});  // a wall from x 256 to 272
  cEshWorkT07* s = shell({200, 100, 0}, kRight);
  EXPECT_EQ(s->getParent(), mScene->context().layerTask(cEshWorkT07::kTaskGroup));
  EXPECT_EQ(s->getViewType(), cActWork::kViewSide);
  frames(1);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Shell_S"));
  // One frame at speed 3 takes it from 200 to 203.
  EXPECT_NEAR(pos(s).x, 203.0f, 1e-3f);
  EXPECT_NEAR(pos(s).y, 100.0f, 1e-3f);
  ASSERT_GT(until([&] { return ending(s); }, 30), 0);
  EXPECT_LT(pos(s).x, 256.0f) << "stopped by the wall";
  // The wall's face is at 256, so the shell has to stop within 12 pixels of it.
  EXPECT_GT(pos(s).x, 244.0f);
  EXPECT_EQ(s->mActionHash, hashName("coActionEnd"));
  EXPECT_EQ(vx(s), 0.0f) << "its motion stopped";
  const float stopped = pos(s).x;
  ASSERT_GT(until([&] { return s->isKill(); }, 40), 0);
  EXPECT_EQ(pos(s).x, stopped) << "the end animation plays in place";
}

TEST_F(EshT07Test, AnIntactGimmickTurnsItOnceTowardThePlayerAndABrokenOneLetsItThrough) {
  struct Case {
    const char* what;
    int32_t state;
    bool turns;
  };
  for (const Case& c : {Case{"intact", cGmkWork15::kOn, true}, Case{"broken", cGmkWork15::kBroken, false}}) {
    openTop();
    // The player stands far to the left of the shell, so a turn toward him must make the x
    // velocity negative.
    playerAt({30, 100, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
    QelTSharedPointer<Deflector> far = gimmick({240, 100, 0}, c.state);
    // A second intact gimmick on the way back.
    QelTSharedPointer<Deflector> near = gimmick({120, 100, 0}, cGmkWork15::kOn);
    cEshWorkT07* s = shell({200, 100, 0}, kRight);
    if (c.turns) {
      ASSERT_GT(until([&] { return vx(s) < 0.0f; }, 30), 0) << c.what;
      EXPECT_NEAR(vx(s), -3.0f, 1e-3f) << "toward the player at 3";
      EXPECT_FALSE(ending(s)) << "still flying";
      ASSERT_GT(until([&] { return ending(s); }, 60), 0);
      // The second gimmick stands at x 120 and the shell comes from the right, so ending between
      // 128 and 140 means it stopped on the near side.
      EXPECT_GT(pos(s).x, 128.0f) << "the second gimmick ends it: no second turn";
      EXPECT_LT(pos(s).x, 140.0f);
    } else {
      frames(20);
      EXPECT_GT(pos(s).x, 250.0f) << c.what << ": through the open barrier";
      EXPECT_FALSE(ending(s));
      EXPECT_GE(vx(s), 0.0f) << "never turned";
    }
    // Without this the first case's gimmicks would still stand in the second case's path. The
    // frame lets the kills take effect before held lets go of the shells.
    for (const cEshWorkT07::SPtr& h : held) h->setKill(true);
    far->setKill(true);
    near->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(EshT07Test, TouchingATargetEndsItAtOnceEvenAfterATurn) {
  struct Case {
    const char* what;
    float playerX;
    bool gimmickAhead;
  };
  // At 300 the player is straight ahead of the shell's start at 200. At 120 he is behind it and
  // can be reached only after the gimmick at 240 has turned it.
  for (const Case& c : {Case{"straight on", 300, false}, Case{"after the turn", 120, true}}) {
    openTop();
    cTestPlayer* p = playerAt({c.playerX, 92, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
    QelTSharedPointer<Deflector> g;
    if (c.gimmickAhead) g = gimmick({240, 100, 0}, cGmkWork15::kOn);
    cEshWorkT07* s = shell({200, 100, 0}, kRight);
    ASSERT_GT(until([&] { return (s->mStateFlags & cEshWorkT07::kTouched) != 0; }, 80), 0) << c.what;
    // The touch sets the flag; the end track is checked one frame later.
    frames(1);
    EXPECT_TRUE(ending(s)) << c.what;
    EXPECT_LT(std::fabs(pos(s).x - c.playerX), 20.0f) << c.what << ": at the player";
    s->setKill(true);
    p->setKill(true);
    if (g) g->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(EshT07Test, ReversedItFliesTheOtherWayAndLeavingTheScreenEndsIt) {
  openTop();
  // The angle alone would give sin -1, a velocity of -3; the reversed flag turns it into +3.
  cEshWorkT07* s = shell({300, 100, 0}, -kRight, true);
  frames(2);
  EXPECT_NEAR(vx(s), 3.0f, 1e-4f) << "left reversed is right";
  const int gone = until([&] { return s->isKill() || ending(s); }, 200);
  ASSERT_GT(gone, 0);
  EXPECT_GT(pos(s).x, 416.0f) << "beyond the screen";
  EXPECT_EQ(s->mStateFlags & cEshWorkT07::kTouched, 0u) << "without touching anything";
}

}  // namespace
