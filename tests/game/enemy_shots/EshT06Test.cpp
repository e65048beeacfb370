/*
 * Checks a shell that spirals outward round its mCentre: how long and how far it travels, how
 * several shells keep their spacing, and what holds or ends it. The stage is solid throughout, so
 * these flights also show that terrain does not stop it. Tests create shells through spinner(),
 * step frames and compare position, phase and track. A shell that runs its course goes on circling
 * during its end track, while a touched one stays where it was hit.
 */
#include <cmath>
#include <vector>

#include "game/enemy_shots/cEshWorkT06.h"
#include "game/flow/cPauseBaseState.h"
#include "game/scenes/cScenePauseManager.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

class EshT06Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    // Solid all over: the spinner passes through terrain.
    std::vector<std::string> rows(15, std::string(26, '#'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
  }
  cEshWorkT06* spinner(const QelVec3& at, float phase) {
    cEshWorkT06* s = cEshWorkT06::create(at, phase);
    // The extra reference keeps the shell readable after its kill.
    held.emplace_back(s);
    return s;
  }
  static float radius(const cEshWorkT06* s) { return (s->mObjController.mPosition - s->mCentre).length(); }
  std::vector<cEshWorkT06::SPtr> held;
};

TEST_F(EshT06Test, AShellThatHitsNothingEndsAfter73FramesAt72Pixels) {
  cEshWorkT06* s = spinner({200, 120, 0}, 0.0f);
  ASSERT_NE(s, nullptr);
  int ended = until([&] { return (s->mStateFlags & cEshWorkT06::kEndRequested) != 0; }, 200);
  EXPECT_EQ(ended, 73);
  EXPECT_NEAR(radius(s), 72.0f, 1e-3f);
  // The end request comes first; the end action and its track are looked for one frame later.
  frames(1);
  EXPECT_EQ(s->mActionHash, hashName("coActionEnd"));
  EXPECT_EQ(track(s->mSeq.get()), hashName("Shell_Through_S_End"));
  const QelVec3 at = pos(s);
  frames(1);
  EXPECT_NE(pos(s), at) << "it circles on while the end track plays";
  ASSERT_GT(until([&] { return s->isKill(); }, 60), 0);
}

TEST_F(EshT06Test, ThreeShellsStay120DegreesApartOnOneSpiral) {
  std::vector<cEshWorkT06*> fan;
  for (float phase : {0.0f, 120.0f, 240.0f}) fan.push_back(spinner({200, 120, 0}, phase));
  frames(3);
  // Phase 0 starts straight up and turns toward +x.
  const QelVec3 d = pos(fan[0]) - fan[0]->mCentre;
  EXPECT_GT(d.x, 0.0f);
  EXPECT_GT(d.y, 0.0f);
  for (int n = 1; n <= 40; ++n) {
    frames(1);
    for (cEshWorkT06* s : fan) ASSERT_NEAR(radius(s), radius(fan[0]), 1e-3f) << "frame " << n;
    for (int i = 1; i < 3; ++i) {
      // Adding 720 keeps the value positive, because fmod takes the sign of its first argument.
      // Phases 10 and 250 give -240 + 720 = 480, and so 120.
      const float d = std::fmod(fan[i]->mPhase - fan[0]->mPhase + 720.0f, 360.0f);
      ASSERT_NEAR(d, 120.0f * static_cast<float>(i), 1e-3f) << "frame " << n << ", shell " << i;
    }
  }
}

TEST_F(EshT06Test, ThePauseStackHoldsTheSpiral) {
  cEshWorkT06* s = spinner({200, 120, 0}, 0.0f);
  frames(5);
  const QelVec3 at = pos(s);
  const float phase = s->mPhase;
  cScenePauseManager* pauses = mScene->getPauseManager();
  ASSERT_NE(pauses, nullptr);
  // A state that stops no layer: only the stack's being non-empty holds it.
  cPauseBaseState::SPtr state(new cPauseBaseState);
  state->mActive = true;
  pauses->pushPause(state.get());
  frames(5);
  EXPECT_EQ(pos(s), at);
  EXPECT_EQ(s->mPhase, phase);
  // The state is not popped: once inactive it no longer holds the shell, which has moved again two
  // frames later.
  state->mActive = false;
  frames(2);
  EXPECT_NE(pos(s), at);
}

TEST_F(EshT06Test, ATouchStopsItWhereItIsAndPlaysTheEnd) {
  cEshWorkT06* s = spinner({200, 120, 0}, 90.0f);
  frames(10);
  EXPECT_FALSE(s->checkDestroyOnHit(nullptr, 1)) << "the hit itself does not remove it";
  const QelVec3 at = pos(s);
  frames(3);
  EXPECT_EQ(pos(s), at);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Shell_Through_S_End"));
  ASSERT_GT(until([&] { return s->isKill(); }, 60), 0);
}

}  // namespace
