#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/enemies_top/cEmWorkT13.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemies_top/EaterFixture.h"
#include "tests/game/support/AreaSetData.h"

namespace {

using RecT13 = eatertest::SoundNoter<cEmWorkT13>;

// A corridor room: walls round the screen (x 16 to 400, y 16 to 224 open).
std::vector<std::string> room() {
  std::vector<std::string> rows(15, "#" + std::string(24, '.') + "#");
  rows.front() = rows.back() = std::string(26, '#');
  return rows;
}

class T13Test : public EaterSceneTest {
 protected:
  RecT13* t13(const QelVec3& at, int32_t side = 0, int32_t area = 0, int32_t variant = 0) {
    RecT13* e = place(new RecT13(side, area, variant, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    held.emplace_back(e);
    return e;
  }
  void markers(const std::vector<qelsetdata::Marker>& list) {
    mScene->context().mAreaHolder = areaSetData({qelsetdata::Set{"Layer1", {}, {}}}, list);
  }
  static bool in(const cEmWorkT13* e, const char* action) { return e->mActionHash == hashName(action); }
  // Steps until the enemy has shown itself and chases.
  bool wake(RecT13* e, eatertest::KeyPlayer* p, float tripY) {
    p->setPosition(p->mObjController.mPosition.x, tripY + 8.0f + 4.0f, 0);
    frames(1);
    p->setPosition(p->mObjController.mPosition.x, tripY + 8.0f - 4.0f, 0);
    return until([&] { return in(e, "coActionMove"); }, 60) > 0;
  }
};

TEST_F(T13Test, TheTripLineNeedsAStepStrictlyPastItAndReadsThePlayersYLessEight) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0);  // the line at y 116, wall to wall
  eatertest::KeyPlayer* p = keyPlayer({200, 150, 0});
  frames(2);
  EXPECT_EQ(e->mOwnLine.mA, QelVec3(8, 116, 0)) << "the left end in the first wall tile, 8-pixel steps from 200";
  EXPECT_EQ(e->mOwnLine.mB, QelVec3(400, 116, 0));
  struct Step {
    float playerY;
    bool crossed;
  };
  // y - 8 on the line is 124; stepping onto it is no crossing, the step past is.
  for (const Step& s : {Step{130, false}, Step{124, false}, Step{124, false}, Step{123.5f, true}}) {
    p->setPosition(200, s.playerY, 0);
    frames(1);
    ASSERT_EQ(e->mOwnLineCrossed != 0 || !in(e, "coActionStay"), s.crossed) << "player at y " << s.playerY;
  }
  EXPECT_EQ(track(e->mSeq.get()), hashName("Appear"));
  EXPECT_EQ(e->count(cEmWorkT13::kAppearSound), 1);
  EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u) << "it shows itself";
}

TEST_F(T13Test, TheOwnLineLiesOnTheSideItsFirstValueNames) {
  topStage(room());
  struct Case {
    int32_t side;
    QelVec3 a, b;
  };
  const Case cases[] = {{0, {8, 176, 0}, {400, 176, 0}},
                        {1, {8, 64, 0}, {400, 64, 0}},
                        {2, {144, 8, 0}, {144, 224, 0}},
                        {3, {256, 8, 0}, {256, 224, 0}},
                        {4, {0, 0, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    RecT13* e = t13({200, 120, 0}, c.side);
    frames(1);
    EXPECT_EQ(e->mOwnLine.mA, c.a) << "side " << c.side;
    EXPECT_EQ(e->mOwnLine.mB, c.b) << "side " << c.side;
    e->setKill(true);
    frames(1);
  }
}

TEST_F(T13Test, AreaThreeReadsItsEightMarkersAndAHorizontalOneWins) {
  topStage(room());
  markers({{"EMH13V30", 100, 100}, {"EMH13H30", 300, 60}, {"EMH13V32", 120, 150}, {"EMH13V34", 60, 60},
           {"EMH13H23", 60, 60}, {"EMH13V3", 60, 60}});
  RecT13* e = t13({200, 120, 0}, 0, 3);
  frames(1);
  EXPECT_EQ(e->mAreaLineValid[0], 1);
  EXPECT_EQ(e->mAreaLineValid[1], 0);
  EXPECT_EQ(e->mAreaLineValid[2], 1);
  EXPECT_EQ(e->mAreaLineValid[3], 0) << "index 4, area 2 and the bare base are never read";
  EXPECT_TRUE(e->mAreaLines[0].isHorizontal()) << "the horizontal marker replaces the vertical one";
  EXPECT_EQ(e->mAreaLines[0].mA, QelVec3(12, 60, 0));
  EXPECT_EQ(e->mAreaLines[0].mB, QelVec3(404, 60, 0));
  EXPECT_EQ(e->mAreaLines[2].mA, QelVec3(120, 14, 0));
  EXPECT_EQ(e->mAreaLines[2].mB, QelVec3(120, 230, 0));
}

TEST_F(T13Test, WithoutMarkersNoAreaLineIsTested) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0, 7);
  frames(1);
  for (uint8_t v : e->mAreaLineValid) EXPECT_EQ(v, 0);
}

TEST_F(T13Test, CrossingsWhileHiddenAreForgottenWhenItShowsItself) {
  topStage(room());
  markers({{"EMH13V00", 300, 120}});
  RecT13* e = t13({200, 60, 0}, 0, 0);
  eatertest::KeyPlayer* p = keyPlayer({320, 150, 0});
  frames(2);
  p->setPosition(280, 150, 0);  // over the area line while it waits
  frames(1);
  EXPECT_EQ(e->mAreaLineCrossed, 1);
  ASSERT_TRUE(wake(e, p, 116));
  EXPECT_EQ(e->mAreaLineCrossed, 0);
  frames(5);
  EXPECT_TRUE(in(e, "coActionMove")) << "it chases instead of leaving";
}

TEST_F(T13Test, GuardedOnlyTypes17To19HurtAndAHurtStandsTheChaseStill) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0);
  eatertest::KeyPlayer* p = keyPlayer({200, 200, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 116));
  p->setPosition(200, 210, 0);
  const int32_t hp = e->getHp();
  EXPECT_FALSE(e->isTargetableEx());
  EXPECT_FALSE(e->isLockOnTarget());
  for (uint32_t type : {1u, 30u, 16u, 20u}) {
    strike(e, type);
    EXPECT_EQ(e->getHp(), hp) << "type " << type;
  }
  EXPECT_EQ(e->mStopTimer, 0.0f);
  int32_t last = hp;
  for (uint32_t type : {17u, 18u, 19u}) {
    frames(2);
    strike(e, type);
    EXPECT_LT(e->getHp(), last) << "type " << type;
    last = e->getHp();
    EXPECT_GT(e->mStopTimer, 55.0f) << "type " << type << ": 60 frames of standing still";
  }
  const QelVec3 at = pos(e);
  frames(5);
  EXPECT_EQ(pos(e), at);
}

TEST_F(T13Test, WithinStrikeRangeTheSignStartsAtOnceEvenWhileStandingStill) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0);
  eatertest::KeyPlayer* p = keyPlayer({200, 200, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 116));
  e->mStopTimer = 60.0f;
  p->setPosition(pos(e).x + 30, pos(e).y, 0);
  frames(1);
  EXPECT_TRUE(in(e, "coActionAttackSign") || in(e, "coActionAttack"));
}

TEST_F(T13Test, TheStrikeOpensItShakesTheCameraAndKillingItThenShowsThreeLargeExplosions) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0);
  eatertest::KeyPlayer* p = keyPlayer({200, 200, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 116));
  p->setPosition(pos(e).x + 40, pos(e).y + 10, 0);
  ASSERT_GT(until([&] { return in(e, "coActionAttack"); }, 30), 0);
  EXPECT_EQ(e->count(cEmWorkT13::kSignSound), 1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Attack_Sign"));
  ASSERT_GT(until([&] { return e->mGuarded == 0; }, 40), 0);
  cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(std::fabs(camera->mShakeAmplitude.x), 4.0f);
  EXPECT_EQ(camera->mShakeDuration.x, 10.0f);
  EXPECT_TRUE(e->isTargetableEx());
  EXPECT_EQ(track(e->mSeq.get()), hashName("Attack"));
  for (int i = 0; i < 10 && !e->isHpEmpty(); ++i) strike(e, 1, 10.0f);
  frames(1);
  EXPECT_EQ(effectsPlaying("Death_L"), 3);
  EXPECT_EQ(effectsPlaying("Death_M"), 0);
  EXPECT_TRUE(e->isKill());
}

TEST_F(T13Test, KilledWhileGuardedItShowsOneMediumExplosion) {
  topStage(room());
  RecT13* e = t13({200, 60, 0}, 0);
  eatertest::KeyPlayer* p = keyPlayer({200, 200, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 116));
  for (int i = 0; i < 10 && !e->isHpEmpty(); ++i) strike(e, 17, 10.0f);
  frames(1);
  EXPECT_EQ(effectsPlaying("Death_M"), 1);
  EXPECT_EQ(effectsPlaying("Death_L"), 0);
}

TEST_F(T13Test, AnAttackPointOnItselfEndsTheApproachAtOnce) {
  topStage(room());
  RecT13* e = t13({200, 120, 0}, 1);  // the line at y 64, far from any wall
  eatertest::KeyPlayer* p = keyPlayer({200, 100, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 64));
  p->setPosition(pos(e).x, pos(e).y, 0);
  ASSERT_GT(until([&] { return in(e, "coActionAttack"); }, 5), 0);
  for (int channel : {0, 1}) EXPECT_TRUE(std::isfinite(e->getTweenVelocity(channel)));
  EXPECT_TRUE(std::isfinite(pos(e).x) && std::isfinite(pos(e).y));
}

TEST_F(T13Test, AWallSendsItUnderTheFloorAndItSurfacesInOpenFloorBeyond) {
  // A wall across the room between the enemy and the player.
  std::vector<std::string> rows = room();
  for (int r = 1; r < 14; ++r) rows[static_cast<size_t>(r)][12] = '#';
  topStage(rows);
  RecT13* e = t13({100, 120, 0}, 3);  // the line at x 156
  eatertest::KeyPlayer* p = keyPlayer({150, 120, 0});
  frames(2);
  p->setPosition(160, 120, 0);
  ASSERT_GT(until([&] { return in(e, "coActionMove"); }, 60), 0);
  p->setPosition(330, 120, 0);
  ASSERT_GT(until([&] { return in(e, "coActionHideMove"); }, 120), 0);
  EXPECT_EQ(e->count(cEmWorkT13::kSinkSound), 1);
  ASSERT_GT(until([&] { return in(e, "coActionMove"); }, 300), 0);
  EXPECT_GT(pos(e).x, 208.0f + 27.0f) << "surfaced with its body clear of the wall";
  EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(T13Test, LeavingWhileHiddenSinksSilentlyBackToItsPost) {
  std::vector<std::string> rows = room();
  for (int r = 1; r < 14; ++r) rows[static_cast<size_t>(r)][12] = '#';
  topStage(rows);
  markers({{"EMH13V00", 280, 120}});
  RecT13* e = t13({100, 120, 0}, 3, 0);
  eatertest::KeyPlayer* p = keyPlayer({150, 120, 0});
  frames(2);
  p->setPosition(160, 120, 0);
  ASSERT_GT(until([&] { return in(e, "coActionMove"); }, 60), 0);
  p->setPosition(260, 120, 0);
  ASSERT_GT(until([&] { return in(e, "coActionHideMove") && (e->mHitFlags & cHitWork::kHitEnable) == 0; }, 120), 0);
  const int sinks = e->count(cEmWorkT13::kSinkSound);
  p->setPosition(300, 120, 0);  // over the area line
  // Sunk already, "Leaving" is the current track and has played out: the
  // way back takes no time.
  ASSERT_GT(until([&] { return in(e, "coActionStay"); }, 5), 0);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Leaving"));
  EXPECT_EQ(e->count(cEmWorkT13::kSinkSound), sinks) << "no sinking sound while hidden";
  EXPECT_EQ(pos(e), QelVec3(100, 120, 0)) << "back at its post";
}

}  // namespace

namespace {

TEST_F(T13Test, ATripLineCrossingWhileItGoesBackToItsPostIsForgotten) {
  topStage(room());
  markers({{"EMH13V00", 300, 120}});
  RecT13* e = t13({200, 60, 0}, 0, 0);
  eatertest::KeyPlayer* p = keyPlayer({330, 150, 0});
  frames(2);
  ASSERT_TRUE(wake(e, p, 116));
  p->setPosition(290, 120, 0);  // over the area line
  ASSERT_GT(until([&] { return in(e, "coActionLeave"); }, 5), 0);
  p->setPosition(290, 130, 0);  // back over the trip line while it sinks
  frames(1);
  EXPECT_EQ(e->mOwnLineCrossed, 1);
  ASSERT_GT(until([&] { return in(e, "coActionStay"); }, 60), 0);
  frames(60);
  EXPECT_TRUE(in(e, "coActionStay")) << "it stays hidden at its post";
  EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(e->count(cEmWorkT13::kAppearSound), 1);
}

}  // namespace
