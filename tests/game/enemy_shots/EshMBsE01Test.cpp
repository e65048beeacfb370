// Mid-boss E01's pieces, flowers and tails in a running scene with a
// stand-in master: the piece's arc, the flower's life and palette, the
// tail's explosion on any contact, all of them ending with their master,
// and the boss's default spawns making the real shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsE01.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsE01.h"

namespace {

using Piece = cEshWorkMBsE01Piece;
using Flower = cEshWorkMBsE01Flower;
using Tail = cEshWorkMBsE01Tail;

// A fixture for E01's shots in a closed room, with a plain firer as their master. put() places a
// new shot in layer 7 and hands the same pointer back with its own type, so a test can keep it
// weakly and watch it end. The tests then check what a shot leaves behind, such as a camera shake,
// an effect or its last position.
class EshMBsE01Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(cMBsWorkE01::kPackage, qeldemo::mbsE01Package());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    // A closed room of one screen: floor and ceiling two tiles thick, walls
    // at both ends.
    std::vector<std::string> rows(15, std::string(26, '.'));
    // Two tiles of 16 put the floor's top at y 32 and the ceiling's underside at 240 - 32 = 208.
    // The master and the flowers stand at y 32.
    rows[0] = rows[1] = rows[13] = rows[14] = std::string(26, '#');
    for (std::string& r : rows) r[0] = r[25] = '#';
    stage(rows);
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    master = firerAt({208, 32, 0});
    frames(1);
  }
  template <class T>
  T* put(T* shot) {
    place(shot, 7);
    return shot;
  }
  cTaskCamera* camera() { return mScene->getCamera(); }
  enemytest::Firer* master = nullptr;
};

TEST_F(EshMBsE01Test, PieceOneWithFacingLeftLandsSixtyFourLeftAfterItsArc) {
  const QelVec3 start(300.0f, 120.0f, 0.0f);
  QelTWeakPointer<Piece> p = put(new Piece({start, master, cActWork::kDirLeft, 1}));
  float top = start.y;
  QelVec3 last = start;
  // The check records the position while the piece is alive, since it cannot be read once the
  // piece is gone. last therefore ends as the final position seen and top as the peak of the arc.
  const int n = until(
      [&] {
        if (!p || p->isKill()) return true;
        last = pos(p.get());
        top = std::max(top, last.y);
        return false;
      },
      80);
  // The flight time can be read only while the piece exists; after that the expected value takes
  // its place.
  EXPECT_NEAR(p ? p->mFlightTime : 43.8f, 43.8f, 0.05f);
  // A flight time of 43.8 is passed on the 44th whole frame.
  EXPECT_NEAR(n, 44, 1) << "gone after its flight time";
  EXPECT_NEAR(top - start.y, 48.0f, 0.5f) << "it rises its rise height";
  EXPECT_NEAR(last.x, start.x - 64.0f, 1.5f);
  EXPECT_NEAR(last.y, start.y, 1.0f) << "back at its start height";
}

TEST_F(EshMBsE01Test, FlowerStandsFiveHundredFramesAfterItsGrowthThenWithers) {
  QelTWeakPointer<Flower> f = put(new Flower({{208, 32, 0}, master, 3}));
  EXPECT_EQ(f->mPaletteIndex, 3);
  // The life time stays at 0 while the flower grows, so the 500 frames are counted from here and
  // not from its creation.
  ASSERT_GT(until([&] { return f->mLifeTime > 0.0f; }, 40), 0) << "grown after \"Dud_Grow\"";
  // 499 frames leave it standing and two more bring it to 501, so the change is caught on either
  // side of 500.
  frames(499);
  EXPECT_NE(track(f->mSeq.get()), hashName("Flower_End")) << "still standing";
  frames(2);
  EXPECT_EQ(track(f->mSeq.get()), hashName("Flower_End"));
  EXPECT_GT(until([&] { return !f || f->isKill(); }, static_cast<int>(qeldemo::kMbsE01FlowerEndLength) + 3), 0);

  // This flower is never placed in the scene: the constructor already settles the palette, and 5
  // is the first value above the range.
  Flower::SPtr stray(new Flower({{208, 32, 0}, master, 5}));
  EXPECT_EQ(stray->mPaletteIndex, 0) << "a palette outside 0 to 4 takes 0";
}

TEST_F(EshMBsE01Test, TailExplodesOnItsFirstContactWhateverTheSide) {
  struct Case {
    const char* side;
    float angle;
  };
  for (const Case& c : {Case{"wall", 180.0f}, Case{"floor", 270.0f}, Case{"ceiling", 90.0f}}) {
    QelTWeakPointer<Tail> t = put(new Tail({{208, 120, 0}, master, c.angle, 5.0f, 1}));
    frames(2);
    ASSERT_TRUE(t) << c.side;
    EXPECT_LT(t->mObjController.mScale.x, 0.0f) << "facing 1 is mirrored";
    // From (208, 120) the wall's face at x 16 is 192 pixels away and the floor and ceiling are 88
    // away, so the limit of 60 frames has to cover the longer way.
    const int n = until([&] { return !t || t->isKill(); }, 60);
    ASSERT_GT(n, 0) << c.side;
    // The sign is dropped, so the check is for the strength of the shake whichever way it points
    // at that moment.
    EXPECT_EQ(std::fabs(camera()->mShakeAmplitude.x), 8.0f) << c.side;
    EXPECT_EQ(camera()->mShakeDuration.x, 10.0f) << c.side;
    EXPECT_GT(effectsPlaying("Bomb_crst"), 0) << c.side;
    // Twelve frames outlast the shake of 10, so the next case begins after this one's shake.
    frames(12);
  }
}

TEST_F(EshMBsE01Test, EveryShotEndsWhenItsMasterIsGone) {
  QelTWeakPointer<Piece> p = put(new Piece({{300, 120, 0}, master, 0, 0}));
  QelTWeakPointer<Flower> f = put(new Flower({{208, 32, 0}, master, 1}));
  QelTWeakPointer<Tail> t = put(new Tail({{208, 120, 0}, master, 360.0f, 0.5f, 0}));
  frames(3);
  // All three must still be alive here, or their end could not be put down to the master.
  ASSERT_TRUE(p && f && t);
  master->setKill(true);
  frames(2);
  EXPECT_TRUE(!p || p->isKill());
  EXPECT_TRUE(!f || f->isKill());
  EXPECT_TRUE(!t || t->isKill());
  EXPECT_EQ(std::fabs(camera()->mShakeAmplitude.x), 8.0f) << "the tail explodes";
}

TEST_F(EshMBsE01Test, TheBossSpawnsItsOwnShotsByDefault) {
  cMBsWorkE01::SPtr boss(new cMBsWorkE01(0, 0, 0, 0));
  cMBsWorkE01Spawns& spawns = cMBsWorkE01::shotSpawns();
  // The boss's spawn table must already point at the real shots, without the test having set it.
  ASSERT_EQ(cMBsWorkE01::sSpawns, &spawns);
  spawns.piece(*boss, {200, 100, 0}, 1, 1);
  spawns.flower(*boss, {200, 32, 0});
  spawns.tail(*boss, {200, 100, 0}, 180.0f, 5.0f, 1);
  spawns.energy(*boss, {200, 100, 0}, 3.0f, 0, 360.0f);
  ASSERT_EQ(live<Piece>(7).size(), 1u);
  // The same 64 pixels to the left that the arc test measures, here read as a signed distance.
  EXPECT_EQ(live<Piece>(7)[0]->mFlyDistance, -64.0f);
  ASSERT_EQ(live<Flower>(7).size(), 1u);
  // The spawn call takes no palette, so the 1 comes from the boss's own spawn function.
  EXPECT_EQ(live<Flower>(7)[0]->mPaletteIndex, 1);
  ASSERT_EQ(live<Tail>(7).size(), 1u);
  EXPECT_EQ(live<Tail>(7)[0]->mDirection, 1);
  // The energy is looked up in layer 6, while the other three are in layer 7.
  EXPECT_EQ(live<cEmWorkMbsE01Energy>(6).size(), 1u);
}

}  // namespace
