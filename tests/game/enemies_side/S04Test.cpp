/*
 * Plays the S04 enemy and its shells against a placed player and checks timers, movement, volleys
 * and sounds. Rec wraps a work class and notes the sound labels it asks for, so a test can count
 * hops, signs and shots without hearing them. Enemies are placed in group 6 and held by the test,
 * while the shells they fire are looked up live in group 7. The frame limits add up the waits an
 * attack goes through, so changed timings in the enemy show up here.
 */
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemies_side/cEmWorkS04.h"
#include "game/enemies_side/cEmWorkS04Shell.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// A work of the class that notes the sounds it plays.
template <class E>
struct Rec : E {
  using E::E;
  // Notes the label and hands back an empty handle, so nothing is really played and the work must
  // cope with having no sound object.
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  std::vector<uint32_t> sounds;
};
using S04 = Rec<cEmWorkS04>;

constexpr float kS04Floor = 16.0f;

}  // namespace

class S04Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS04Package, qeldemo::s04Package());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  S04* s04(int32_t type, float x, float y) {
    S04* e = place(new S04(type, 0, 0, 0, 0), 6);
    e->setPosition(x, y, 0);
    held.emplace_back(e);
    return e;
  }
  std::vector<cEmWorkS04Shell*> s04Shells() { return live<cEmWorkS04Shell>(7); }
  std::vector<cEmWork::SPtr> held;
};

TEST_F(S04Test, ATypeOfThreeOrMoreHasNoActionTheGroundTracksAndTheAirLabel) {
  openStage();
  playerAt({200, kS04Floor, 0});
  for (int32_t type : {3, 7}) {
    S04* e = s04(type, 100, 100);
    // Longer than either attacking type needs for its first shells in the tests below (142 and 190
    // frames), so silence here means no attack at all.
    frames(300);
    // Types from 3 upward are folded into 3, so 7 reads back as 3 too.
    EXPECT_EQ(e->mParams->mType, 3);
    EXPECT_EQ(e->mActionHash, 0u) << type;
    EXPECT_EQ(e->mParams->mSeqCtrl.mTrackHash, hashName("Ground_Wait"));
    EXPECT_STREQ(e->getHitParamLabel(), "EMV04_01");
    EXPECT_TRUE(s04Shells().empty());
    EXPECT_EQ(e->count(cEmWorkS04::kSignSound), 0);
    e->setKill(true);
    frames(1);
  }
  EXPECT_STREQ(s04(0, 60, kS04Floor)->getHitParamLabel(), "EMV04_02");
}

TEST_F(S04Test, ATargetThreeHundredAwayHoldsTheAttackTimerAtThirty) {
  openStage();
  playerAt({390, kS04Floor, 0});
  // The gap is 390 - 40 = 350, beyond the far distance of 300, and the timer is checked on every
  // frame so that even a short dip below 30 fails.
  S04* e = s04(cEmWorkS04::kGround, 40, kS04Floor);
  for (int n = 0; n < 200; ++n) {
    frames(1);
    ASSERT_GE(e->mParams->mAttackTimer, 30.0f) << n;
  }
  EXPECT_EQ(e->count(cEmWorkS04::kSignSound), 0);
  EXPECT_EQ(e->mParams->mFarDistance, 300.0f);
}

TEST_F(S04Test, AnAirS04FarAboveTheTargetKeepsSinkingAndNeverHops) {
  openStage();
  playerAt({100, kS04Floor, 0});
  S04* e = s04(cEmWorkS04::kAir, 110, 210);
  float last = 210.0f;
  for (int n = 0; n < 100; ++n) {
    frames(1);
    ASSERT_LE(pos(e).y, last + 1e-4f);
    last = pos(e).y;
  }
  EXPECT_EQ(e->count(cEmWorkS04::kHopSound), 0);
  EXPECT_LT(last, 210.0f - 10.0f) << "sinking at most 0.4 a frame";
  // A hundred frames at 0.4 sink it by 40 at most, so it must end between 170 and 200.
  EXPECT_GE(last, 210.0f - 40.0f);
}

TEST_F(S04Test, AnAirS04PressedAgainstACeilingNeverHops) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Eleven solid rows leave three open ones above the floor: 3 * 16 = 48, from y 16 to 64.
  for (int r = 0; r < 11; ++r) rows[static_cast<size_t>(r)] = std::string(26, '#');
  rows.push_back(std::string(26, '#'));
  stage(rows);  // open from y 16 to 64
  playerAt({300, kS04Floor, 0});
  S04* e = s04(cEmWorkS04::kAir, 110, 44);
  for (int n = 0; n < 300; ++n) {
    // Pushed up faster than it sinks, so the ceiling stops it every frame.
    e->mObjController.mPosition.y += 3.0f;
    frames(1);
    // Asserted on each frame, because one frame without the ceiling contact would make the missing
    // hops prove nothing.
    ASSERT_NE(e->mAdjustControl->mResult.flags & 0x08u, 0u) << n;
  }
  EXPECT_EQ(e->count(cEmWorkS04::kHopSound), 0);
  EXPECT_GT(e->count(cEmWorkS04::kShotSound), 0) << "it still attacks";
}

TEST_F(S04Test, AStraightShellAimedAtItsOwnSpawnPointFliesStraightDown) {
  openStage();
  cTestPlayer* p = playerAt({100, kS04Floor, 0});
  // Puts the target exactly on the spawn point, so the aim has zero length and gives no direction.
  // The shell must then fall back to straight down at speed 3.
  playerCentreAt(p, 150, 120);
  cEmWorkS04::cShellSpawn spawn{nullptr, 0, {150, 120, 0}, 0.0f};
  cEmWorkS04Shell::SPtr shell(createS04Shell(spawn));
  ASSERT_TRUE(shell);
  frames(3);
  EXPECT_NEAR(pos(shell.get()).x, 150.0f, 1e-3f);
  EXPECT_LT(pos(shell.get()).y, 120.0f - 5.0f);
  EXPECT_NEAR(shell->getTweenVelocity(QelObjController::kPosY), -3.0f, 1e-3f);
}

TEST_F(S04Test, TheRingsShellsReleaseTogetherWithOneSoundAndSilentlyWithoutTheirManager) {
  openStage();
  playerAt({300, kS04Floor, 0});
  for (bool managed : {true, false}) {
    QelTSharedPointer<Rec<cEshWorkEmS04ShellManager>> manager(place(new Rec<cEshWorkEmS04ShellManager>(0, 0, 0, 0), 7));
    std::vector<cEmWorkS04Shell::SPtr> ring;
    for (int i = 0; i < 5; ++i)
      ring.emplace_back(createS04Shell({manager.get(), 1, {150, 120, 0}, 10.0f + 72.0f * i}));
    if (!managed) {
      // The kill, the dropped reference and one frame are all needed before the shells' links are
      // empty. The ring must then release by its own timing.
      manager->setKill(true);
      manager = nullptr;
      frames(1);
      EXPECT_FALSE(ring[0]->mManager) << "the manager ended and its link emptied";
    }
    int releasedAt = -1;
    for (int n = 1; n <= 140 && releasedAt < 0; ++n) {
      frames(1);
      int released = 0;
      // Summed over the five shells on the first frame that has a release, so a ring that lets go
      // one by one gives less than 5.
      for (const auto& s : ring) released += s->mReleased;
      if (released > 0) {
        EXPECT_EQ(released, 5) << "all on one frame";
        releasedAt = n;
      }
    }
    ASSERT_GT(releasedAt, 100) << managed;
    EXPECT_LT(releasedAt, 130) << managed;
    for (const auto& s : ring) EXPECT_NEAR(s->mRadius, 50.0f, 1e-4f);
    if (managed) EXPECT_EQ(manager->count(cEshWorkEmS04ShellManager::kReleaseSound), 1);
    frames(30);
    for (const auto& s : ring) {
      // Release happens at radius 50, so more than 60 after thirty frames shows movement away from
      // the centre rather than further circling.
      const QelVec3 d = pos(s.get()) - s->centre();
      EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 60.0f) << "flying outward";
    }
    // The shells of this round are cleared so that they are not still flying in the next.
    for (const auto& s : ring) s->setKill(true);
    frames(1);
  }
}

TEST_F(S04Test, TheGroundTypeFiresARingOfFiveAfterItsFirstDelay) {
  openStage();
  playerAt({200, kS04Floor, 0});
  S04* e = s04(cEmWorkS04::kGround, 120, kS04Floor);
  ASSERT_GT(until([&] { return s04Shells().size() == 5; }, 80 + 62), 0);
  EXPECT_EQ(e->count(cEmWorkS04::kSignSound), 1);
  EXPECT_EQ(e->count(cEmWorkS04::kShotSound), 1);
  std::set<int> angles;
  // Angles are rounded to whole degrees before they enter the set, so five entries mean that no
  // two shells share a direction.
  for (cEmWorkS04Shell* s : s04Shells()) angles.insert(static_cast<int>(std::lround(s->mAngle)));
  EXPECT_EQ(angles.size(), 5u);
}

TEST_F(S04Test, TheAirTypeFiresTenAimedShellsSixFramesApart) {
  openStage();
  playerAt({200, kS04Floor, 0});
  S04* e = s04(cEmWorkS04::kAir, 120, 120);
  ASSERT_GT(until([&] { return !s04Shells().empty(); }, 120 + 70), 0);
  // The first shell is already out, and nine more at six frames apart take 9 * 6 = 54 frames.
  frames(54);
  EXPECT_EQ(s04Shells().size(), 10u);
  EXPECT_EQ(e->count(cEmWorkS04::kShotSound), 10);
  EXPECT_EQ(e->count(cEmWorkS04::kVolleySound), 1);
}
