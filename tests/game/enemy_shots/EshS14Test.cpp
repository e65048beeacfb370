// The S14's beam as a player meets it: it winds up, holds while its owner
// lives and it stays near the screen (901 frames at most), hits for 3, and
// always winds down before it goes; its hum is heard only while its origin
// is within the view's far side.
#include <vector>

#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWorkEmS14.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// Hands back a null sound and notes the label instead, so an empty list proves that the beam never
// asked for its hum.
struct Beam : cEshWorkEmS14 {
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  std::vector<uint32_t> sounds;
};

class EshS14Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS14RetryPackage, qeldemo::s14RetryPackage());
    openStage();
  }
  // The held references go first, so that no beam is kept alive by them while the base fixture
  // takes the scene down.
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Builds the recording subclass by hand, with position, facing and owner set before place() puts
  // it into the scene. The reference kept in held lets a test go on reading a beam that has
  // already been killed. A null owner is accepted, and such a beam never reaches its loop track.
  Beam* beam(cWork* owner, float x, float y, int32_t facing = cActWork::kDirRight) {
    Beam* b = new Beam;
    b->setPosition(x, y, 0);
    emside::faceTo(*b, facing);
    b->mOwner = owner;
    place(b, cEshWorkEmS14::kTaskGroup);
    held.emplace_back(b);
    return b;
  }
  static bool plays(const cEshWorkEmS14* b, const char* name) { return track(b->mSeq.get()) == hashName(name); }
  std::vector<cWork::SPtr> held;
};

TEST_F(EshS14Test, CreateLinksTheOwnerAndFacesTheBeam) {
  enemytest::Firer* f = firerAt({100, 40, 0});
  cEshWorkEmS14::SPtr b(cEshWorkEmS14::create(f, cActWork::kDirLeft, 90, 50, 0));
  EXPECT_EQ(b->mOwner.lock().get(), f);
  EXPECT_TRUE(b->isFacingLeft());
  EXPECT_LT(b->mObjController.mScale.x, 0.0f);
  // The beam starts at the x passed in, 90, and not at its firer's 100.
  EXPECT_EQ(pos(b.get()).x, 90.0f);
  EXPECT_EQ(b->mWorkDef, cEshWorkEmS14::kWorkDef);
  EXPECT_STREQ(b->getHitParamLabel(), "DUMMY");
}

TEST_F(EshS14Test, TheBeamEndsWithItsOwnerMidBeamAndStillWindsDown) {
  enemytest::Firer* f = firerAt({100, 40, 0});
  Beam* b = beam(f, 120, 60);
  // Waiting for the loop track first makes the owner's death fall in the middle of the beam and
  // not in its wind-up.
  ASSERT_GT(until([&] { return plays(b, "Laser_Loop"); }, 30), 0);
  frames(20);
  f->setKill(true);
  frames(1);
  EXPECT_TRUE(plays(b, "Laser_Out"));
  EXPECT_FALSE(b->isKill());
  // The count has to exceed 1: a beam that vanished on the very next frame would have skipped its
  // wind-down.
  ASSERT_GT(until([&] { return b->isKill(); }, 30), 1) << "after its wind-down";
}

TEST_F(EshS14Test, WithoutAnOwnerTheBeamPhaseEndsOnItsFirstFrame) {
  Beam* b = beam(nullptr, 120, 60);
  bool looped = false;
  // Stepped by hand because the loop track must be looked for on every frame up to the wind-down;
  // one frame of it would fail the test.
  while (!b->isKill() && !plays(b, "Laser_Out")) {
    frames(1);
    looped = looped || plays(b, "Laser_Loop");
  }
  EXPECT_FALSE(looped);
  EXPECT_TRUE(b->sounds.empty());
}

TEST_F(EshS14Test, LeavingTheScreensNeighbourhoodEndsTheBeam) {
  enemytest::Firer* f = firerAt({100, 40, 0});
  Beam* b = beam(f, 120, 60);
  ASSERT_GT(until([&] { return plays(b, "Laser_Loop"); }, 30), 0);
  // The owner is still alive here, so distance is what ends the beam.
  b->setPosition(5000, 60, 0);
  frames(1);
  EXPECT_TRUE(plays(b, "Laser_Out"));
}

TEST_F(EshS14Test, TheBeamPhaseLasts901FramesAtMostAndHumsOnlyWithItsOriginInReach) {
  frames(60);  // the camera settles on the stage
  QelVec3 camera;
  getCameraPos(camera);
  enemytest::Firer* f = firerAt({100, 40, 0});
  // 224 and 225 straddle the limit of the hum: facing right, a beam is heard 224 pixels right of
  // the camera and silent one pixel further.
  Beam* near = beam(f, camera.x + 224, 60);
  Beam* far = beam(f, camera.x + 225, 60);
  Beam* behind = beam(f, camera.x + 225, 90, cActWork::kDirLeft);
  ASSERT_GT(until([&] { return plays(near, "Laser_Loop"); }, 30), 0);
  // Counting starts once the loop track has already been seen, so a phase of 901 frames may read
  // as 900.
  const int loop = until([&] { return !plays(near, "Laser_Loop"); }, 1000);
  EXPECT_GE(loop, 900);
  EXPECT_LE(loop, 901);
  EXPECT_FALSE(near->sounds.empty());
  EXPECT_TRUE(far->sounds.empty()) << "its origin lies past the view's far side";
  EXPECT_FALSE(behind->sounds.empty()) << "facing left its far side is the other one";
  for (uint32_t s : near->sounds) EXPECT_EQ(s, cEshWorkEmS14::kLoopSound);
  QelVec3 now;
  getCameraPos(now);
  // The three beams were placed from one camera reading, so the result means something only if the
  // camera has not moved since.
  EXPECT_EQ(now.x, camera.x);
}

TEST_F(EshS14Test, TheBeamHitsThePlayerForThree) {
  cTestPlayer* p = playerAt({200, 16, 0});
  enemytest::Firer* f = firerAt({60, 16, 0});
  QelVec3 c;
  p->getCenterPos(c);
  // Copied as a number before the beam exists, since the player's own value changes with the hit.
  const int32_t hp = *p->getHpRef();
  beam(f, 100, c.y);
  frames(60);
  // Sixty frames cost 3 points in total, so staying in the beam is not charged again on every
  // frame.
  EXPECT_EQ(p->getHp(), hp - 3);
}

}  // namespace
