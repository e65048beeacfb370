/*
 * Tests a gun that rests, opens and then fires, either in bursts aimed at the player or as a
 * sprinkler in random directions, and only while it is on the screen. The fixture counts frames in
 * a clock that step() advances, and a recording subclass stamps each sound with it, so firing
 * times can be compared to the frame. Moving the gun to a far x and back is how the tests take it
 * off the screen. The palette, the shells that pass walls, the eye and shells that cannot be made
 * are checked on the same stage.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

// A T08 that notes the frames it plays its firing sound on.
struct RecT08 : cEmWorkT08 {
  // The clock is the fixture's own counter, shared by pointer, so several guns in one test stamp
  // their shots on the same time scale.
  RecT08(int32_t a, int32_t b, const int* clock) : cEmWorkT08(a, b, 0, 0), clock(clock) {}
  // The label is not looked at, so the list is a list of shots only as long as the gun plays no
  // other sound.
  void playSound(SoundSPtr& out, uint32_t, uint32_t, float, int32_t) override {
    shots.push_back(*clock);
    out = nullptr;
  }
  const int* clock;
  std::vector<int> shots;
};

// Far to the right of the stage, whose 26 columns of 16 pixels end at x 416.
constexpr float kFar = 2000.0f;

class T08Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
  }
  // One screen of open floor; the rows given ('#' solid) from the top.
  void topStage(std::vector<std::string> rows = {}) {
    // Missing rows are filled with open floor from below, and a list of more than 15 rows would be
    // cut.
    rows.resize(15, std::string(26, '.'));
    stage(rows);
  }
  RecT08* t08(const QelVec3& at, int32_t a = cEmWorkT08::kBurst, int32_t b = 0) {
    RecT08* e = place(new RecT08(a, b, &clock), 6);
    e->setPosition(at.x, at.y, at.z);
    held.push_back(cEmWorkT08::SPtr(e));
    return e;
  }
  cTestPlayer* player(const QelVec3& at) { return playerAt(at, cTestPlayer::kPilot, cActWork::kViewTop); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so a shot fired in that frame carries its number. A direct
      // call to frames() would leave the clock behind.
      ++clock;
      frames(1);
    }
  }
  template <class F>
  int stepUntil(F&& done, int limit) {
    // The condition is tested after each step, so at least one frame runs even if it already
    // holds. The result is the number of frames stepped, from 1 up, or -1 at the limit, which is
    // why the callers check for more than 0.
    for (int n = 1; n <= limit; ++n) {
      step();
      if (done()) return n;
    }
    return -1;
  }
  static bool attacking(const cEmWorkT08* e) { return e->mActionHash == hashName("coActionAttack"); }
  static bool resting(const cEmWorkT08* e) { return e->mActionHash == hashName("coActionWait"); }
  // The palette animation the body shows: the one colour of the demo's
  // palette animation, read back as its index.
  static int palette(cEmWorkT08* e) {
    QelObjSeq* s = e->mSeq.get();
    if (s == nullptr || s->paletteAnimes().empty() || s->paletteAnimes().back()->palette() == nullptr) return -1;
    uint32_t c;
    // The colours of the demo palettes run upwards from one base value, so the difference is the
    // index of the animation.
    std::memcpy(&c, s->paletteAnimes().back()->palette(), 4);
    return static_cast<int>(c - qeldemo::kT08PaletteColour);
  }
  static int paletteIndex(const char* label) {
    for (int i = 0; i < static_cast<int>(std::size(qeldemo::kT08Palettes)); ++i)
      if (std::strcmp(qeldemo::kT08Palettes[i], label) == 0) return i;
    // Differs from the -1 that palette() gives for a missing animation, so an unknown label and a
    // missing palette can never compare equal.
    return -2;
  }
  int clock = 0;
  std::vector<cEmWorkT08::SPtr> held;
};

TEST_F(T08Test, OffTheScreenItNeverFiresAndOnItAttacksAfterItsRest) {
  topStage();
  player({200, 200, 0});
  RecT08* e = t08({kFar, 100, 0});
  step(400);
  EXPECT_TRUE(e->shots.empty());
  EXPECT_TRUE(resting(e));
  EXPECT_EQ(e->mOnScreen, 0);
  // Back on the screen it opens at once (its first rest is long over) and
  // fires 30 frames later.
  e->setPosition(200, 60, 0);
  const int opened = stepUntil([&] { return attacking(e); }, 5);
  EXPECT_GT(opened, 0);
  EXPECT_LE(opened, 2);
  EXPECT_EQ(e->getCurrentTrack(), hashName("Attack"));
  ASSERT_GT(stepUntil([&] { return !e->shots.empty(); }, 40), 0);
  EXPECT_NEAR(e->shots[0] - (400 + opened), 30, 1) << "the opening takes 30 frames";

  // Placed on the screen, the first shot comes after the rest of 30 and the
  // opening of 30.
  RecT08* onScreen = t08({100, 60, 0});
  const int start = clock;
  ASSERT_GT(stepUntil([&] { return !onScreen->shots.empty(); }, 100), 0);
  // The rest of 30, the opening of 30 and one frame to start make 61.
  EXPECT_NEAR(onScreen->shots[0] - start, 61, 2);
}

TEST_F(T08Test, AFullBurstFires22AimedShellsElevenFramesApart) {
  topStage();
  cTestPlayer* p = player({300, 210, 0});
  RecT08* e = t08({100, 40, 0});
  ASSERT_GT(stepUntil([&] { return !e->shots.empty(); }, 100), 0);
  {
    std::vector<cEshWork00*> s = shells();
    ASSERT_EQ(s.size(), 1u);
    auto* move = cBaseAngleMoveControl::dtiCast(s[0]->getMoveControl());
    ASSERT_NE(move, nullptr);
    EXPECT_NEAR(move->mSpeed, 12.0f, 1e-4f);
    // From the muzzle 28 above the position, one step along the aim.
    const QelVec3 muzzle(100, 68, 0), to = pos(p);
    // Taken from the muzzle, not from the gun's position. To (300, 210) the muzzle at (100, 68)
    // gives atan(142 / 200), about 35.4 degrees, while the position at y 40 would give about 40.4,
    // well outside the tolerance of 1 below.
    const float aim = std::atan2(to.y - muzzle.y, to.x - muzzle.x);
    EXPECT_NEAR(move->mAngle, aim * 180.0f / 3.14159265f, 1.0f);
    EXPECT_NEAR(pos(s[0]).x, muzzle.x + 12.0f * std::cos(aim), 0.2f);
    EXPECT_NEAR(pos(s[0]).y, muzzle.y + 12.0f * std::sin(aim), 0.2f);
    EXPECT_EQ(s[0]->mSeqHash, hashName("Shell_S"));
  }
  step(260);
  const int first = e->shots.front();
  // The firing part of a burst lasts 240 frames. Shell 22 leaves 21 * 11 = 231 frames after the
  // first, and another would need frame 242.
  ASSERT_EQ(e->shots.size(), 22u);
  for (size_t i = 0; i < e->shots.size(); ++i) EXPECT_EQ(e->shots[i] - first, static_cast<int>(11 * i)) << i;
  EXPECT_TRUE(resting(e)) << "the 20-frame pause is over";
  // The rest of 180 frames and the opening of 30 come before the next burst.
  ASSERT_GT(stepUntil([&] { return e->shots.size() > 22; }, 500), 0);
  EXPECT_NEAR(e->shots[22] - first, 240 + 20 + 180 + 30, 3);
}

TEST_F(T08Test, LeavingTheScreenEndsABurstEarly) {
  topStage();
  player({200, 200, 0});
  RecT08* e = t08({100, 40, 0});
  ASSERT_GT(stepUntil([&] { return e->shots.size() == 3; }, 200), 0);
  e->setPosition(kFar, 40, 0);
  // The third shell leaves 22 frames into the burst, so without the early end more than 200 frames
  // of firing would still lie ahead, far over this limit.
  ASSERT_GT(stepUntil([&] { return resting(e); }, 30), 0) << "the burst ends with its 20-frame pause";
  // Longer than the rest of 180 and the opening of 30 together, so a gun that ignored the screen
  // would have fired again by now.
  step(300);
  EXPECT_EQ(e->shots.size(), 3u);
}

TEST_F(T08Test, ASprinklerFiresEveryFiveFramesUntilItLeavesTheScreen) {
  topStage();
  player({200, 200, 0});
  RecT08* e = t08({200, 40, 0}, cEmWorkT08::kSprinkle);
  ASSERT_GT(stepUntil([&] { return !e->shots.empty(); }, 100), 0);
  EXPECT_EQ(effectsPlaying("MuzzleFlash"), 0) << "no flash on the first shell";
  std::vector<float> angles;
  for (cEshWork00* s : shells())
    if (auto* move = cBaseAngleMoveControl::dtiCast(s->getMoveControl())) {
      EXPECT_NEAR(move->mSpeed, 6.0f, 1e-4f);
      angles.push_back(move->mAngle);
    }
  step(5);
  EXPECT_EQ(effectsPlaying("MuzzleFlash"), 1) << "a flash on the second";
  // With the 5 frames above this makes 600 since the first shell: 600 / 5 = 120 gaps, so 121
  // shells.
  step(595);
  const int first = e->shots.front();
  ASSERT_EQ(e->shots.size(), 121u) << "600 frames without a pause";
  for (size_t i = 0; i < e->shots.size(); ++i) EXPECT_EQ(e->shots[i] - first, static_cast<int>(5 * i)) << i;
  EXPECT_TRUE(attacking(e));
  for (cEshWork00* s : shells())
    if (auto* move = cBaseAngleMoveControl::dtiCast(s->getMoveControl())) angles.push_back(move->mAngle);
  ASSERT_GT(angles.size(), 4u);
  float spread = 0.0f;
  for (float a : angles) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
    spread = std::fmax(spread, std::fabs(a - angles[0]));
  }
  EXPECT_GT(spread, 30.0f) << "directions at random";
  // Off the screen it stops at once and rests 180 frames before it opens
  // again, back on the screen.
  e->setPosition(kFar, 40, 0);
  step(2);
  const size_t fired = e->shots.size();
  EXPECT_TRUE(resting(e));
  step(100);
  e->setPosition(200, 40, 0);
  const int reopen = stepUntil([&] { return attacking(e); }, 200);
  // Some 100 frames of the 180-frame rest have passed off the screen, so about 80 are left. The
  // rest keeps running there, and only the opening waits for the screen.
  EXPECT_NEAR(reopen, 80, 3);
  EXPECT_EQ(e->shots.size(), fired);
}

TEST_F(T08Test, ThePaletteFollowsTheAttackByTheFirstValue) {
  // The value 2 is the mixed case: it wears the burst's palettes but fires at the sprinkler's
  // interval of 5.
  struct Case {
    int32_t a;
    const char *rest, *attack, *damage;
    bool sprinkles;
  };
  const Case cases[] = {
      {0, "Burst_Wait", "Burst_Attack", "Burst_Damage", false},
      {1, "Sprinkle_Wait", "Sprinkle_Attack", "Sprinkle_Damege", true},
      {2, "Burst_Wait", "Burst_Attack", "Burst_Damage", true},
  };
  topStage();
  player({200, 200, 0});
  for (const Case& c : cases) {
    RecT08* e = t08({200, 40, 0}, c.a);
    EXPECT_EQ(e->mPaletteLabels[1], hashName(c.damage)) << c.a;
    ASSERT_GT(stepUntil([&] { return e->shots.size() >= 3; }, 200), 0) << c.a;
    EXPECT_EQ(palette(e), paletteIndex(c.attack)) << c.a;
    const int gap = e->shots[2] - e->shots[1];
    EXPECT_EQ(gap, c.sprinkles ? 5 : 11) << c.a;
    // On the screen a sprinkler does not stop by itself, so it has to be moved off before it will
    // rest. A burst reaches its rest without help.
    if (c.sprinkles) e->setPosition(kFar, 40, 0);
    ASSERT_GT(stepUntil([&] { return resting(e); }, 300), 0) << c.a;
    // The rest palette is looked at one frame after the action has changed.
    step(1);
    EXPECT_EQ(palette(e), paletteIndex(c.rest)) << c.a;
    e->setKill(true);
    step(1);
  }
}

TEST_F(T08Test, TheThroughVariantsShellsPassWalls) {
  // A wall across the screen between the gun and the player.
  std::vector<std::string> rows(15, std::string(26, '.'));
  // Row 7 is the middle one, y 112 to 128. The gun fires from below towards the player at y 210,
  // so a shell seen above y 140 must have come through the wall.
  rows[7] = std::string(26, '#');
  topStage(rows);
  player({200, 210, 0});
  struct Case {
    int32_t b;
    const char* wait;
    const char* shell;
    bool passes;
  };
  for (const Case& c : {Case{0, "Wait", "Shell_S", false}, Case{0x21, "Through_Wait", "Shell_Through_S", true}}) {
    RecT08* e = t08({200, 20, 0}, cEmWorkT08::kBurst, c.b);
    step(1);
    EXPECT_EQ(e->getCurrentTrack(), hashName(c.wait)) << c.b;
    bool beyond = false;
    ASSERT_GT(stepUntil([&] { return e->shots.size() >= 4; }, 200), 0) << c.b;
    for (int i = 0; i < 20; ++i) {
      for (cEshWork00* s : shells()) {
        EXPECT_EQ(s->mSeqHash, hashName(c.shell)) << c.b;
        beyond = beyond || pos(s).y > 140.0f;
      }
      step(1);
    }
    EXPECT_EQ(beyond, c.passes) << c.b;
    e->setKill(true);
    // At 12 pixels a frame 40 frames carry a shell 480 pixels, twice the height of the stage.
    // Leftover shells would fail the next case, which checks the track of each live one.
    step(40);
  }
}

TEST_F(T08Test, TheEyeFollowsThePlayerOnTheScreenAndDriftsOffIt) {
  topStage();
  cTestPlayer* p = player({300, 200, 0});
  RecT08* e = t08({200, 40, 0});
  step(2);
  const auto expected = [&] {
    const QelVec3 d = pos(p) - pos(e);
    float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    return a < 0 ? a + 360.0f : a;
  };
  EXPECT_NEAR(e->eyeAngle(), expected(), 0.5f);
  p->setPosition(60, 50, 0);
  step(1);
  EXPECT_NEAR(e->eyeAngle(), expected(), 0.5f) << "no turning delay on the screen";
  {
    // The eye moves on a flat ellipse, 2.5 wide and 1.5 high, and each offset is rounded down to a
    // whole pixel. With the player now at (60, 50) the direction is about (-1, 0.07), so x goes
    // from -2.49 to -3 and y from 0.11 to 0.
    const QelVec3 d = rotateVectorZDeg(QelVec3(1, 0, 0), e->eyeAngle());
    const float* m = e->mEyeSeq.get()->mParams.mLocalMatrix.values();
    EXPECT_EQ(m[12], std::floor(2.5f * d.x));
    EXPECT_EQ(m[13], std::floor(1.5f * d.y));
  }
  e->setPosition(kFar, 40, 0);
  float last = e->eyeAngle();
  float travelled = 0.0f;
  for (int i = 0; i < 600; ++i) {
    step(1);
    float d = std::fabs(e->eyeAngle() - last);
    // Takes the shorter way round, so a step from 359 to 5 counts as 6 and not as 354.
    if (d > 180.0f) d = 360.0f - d;
    ASSERT_LE(d, 16.0f + 1e-3f) << "frame " << i;
    travelled += d;
    last = e->eyeAngle();
  }
  EXPECT_GT(travelled, 16.0f) << "it wanders";
}

TEST_F(T08Test, AShellThatCannotBeMadeIsNotFiredAndTheAttackRunsOn) {
  topStage();
  player({200, 200, 0});
  // These hooks take the place of the working spawners, so no shell comes into being. The object
  // is static because its address is handed over and must stay good after the test function
  // returns.
  static cEmWorkHooks none;
  setEmWorkHooks(&none);
  RecT08* e = t08({200, 40, 0});
  ASSERT_GT(stepUntil([&] { return attacking(e); }, 60), 0);
  const int burst = stepUntil([&] { return resting(e); }, 400);
  // The opening of 30, the firing time of 240 and the pause of 20 pass just as they do when the
  // shells are made.
  EXPECT_NEAR(burst, 30 + 240 + 20, 3) << "the burst takes its full time";
  EXPECT_TRUE(shells().empty());
  EXPECT_GT(stepUntil([&] { return attacking(e); }, 200), 0) << "and it attacks again";
  e->setKill(true);
  step(1);
  installEffectSpawners();
}

}  // namespace
