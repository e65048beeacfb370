// The third vehicle's own shots as it fires them: crushers along its aim
// (an ended one still counted until the vehicle's prune), the missile
// salvo's drift mirrored with the facing, binding shells, the spark riding
// the vehicle, and nothing fired or started without a gauge point.
#include <cmath>
#include <vector>

#include "game/flow/cKeyConfig.h"
#include "game/player_shots/cPshWorkS07.h"
#include "game/player_shots/cPshWorkS08.h"
#include "game/players/cPlSMAOmelle.h"
#include "tests/game/players/TankFixture.h"
#include "tools/demo/QelDemoOmelle.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

// Unlike OmelleTest, this fixture installs no recording shot maker. The vehicle's real shots are
// created, and the tests look them up in the scene.
class OmelleShots : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    if (HasFatalFailure()) return;
    addPackage(qeldemo::kOmelleBodyPackage, qeldemo::omelleBodyPackage());
    addPackage(qeldemo::kOmelleEffectPackage, qeldemo::playerEffectPackage(qeldemo::kOmelleEffectPackage));
    game->mGameRecord[cGameManager::kRecGauge] = 8;
    flatStage();
  }
  // Places the vehicle on its layer and registers it both as the player and in the players' work
  // group. The 30 frames let it land and settle, so a test can press fire keys at once.
  cPlSMAOmelle* omelle(float direction = 1.0f) {
    cPlSMAOmelle* v = place(new cPlSMAOmelle, 4);
    v->mCreateArgs[0] = cPlSMABase::kPlaceOnGround;
    game->setPlayer(v);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(v);
    cPlWork::cLandingInfo info;
    info.position = QelVec3(200.0f, 16.0f, 0.0f);
    info.direction = direction;
    v->findLandingPos(info);
    frames(30);
    return v;
  }
  // Gathers the shots of one type from layer 5, leaving out those already ended. An ended shot is
  // missing here at once, while the vehicle's own count may still include it.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> out;
    for (const auto& c : mScene->context().layerTask(5)->getChildren())
      if (T* s = T::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  void selectSub(uint8_t type) { game->mGameRecord[cGameManager::kRecVehicle2SubWeapon] = type; }
};

TEST_F(OmelleShots, CrushersFlyAlongTheAimAndAnEndedOneCountsUntilThePrune) {
  cPlSMAOmelle* v = omelle();
  for (int i = 0; i < 4; ++i) tap(kKeyAttack1);
  std::vector<cPshWorkS07Crusher*> crushers = live<cPshWorkS07Crusher>();
  ASSERT_EQ(crushers.size(), 3u) << "a fourth is refused";
  const float x0 = pos(crushers[0]).x;
  frames(2);
  // Two frames at 5.5 make 11 units.
  EXPECT_NEAR(pos(crushers[0]).x - x0, 11.0f, 0.5f) << "5.5 a frame to the right";
  crushers[0]->setKill(true);
  // fire is called directly because tap would run frames, and the prune could then free the place
  // before the check.
  EXPECT_FALSE(v->mainShots()->fire(v)) << "counted until the vehicle's prune";
  frames(2);
  tap(kKeyAttack1);
  // Two survivors and the new one.
  EXPECT_EQ(live<cPshWorkS07Crusher>().size(), 3u) << "after it the place is free";
}

TEST_F(OmelleShots, TheSalvosDriftIsMirroredFacingLeft) {
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    cPlSMAOmelle* v = omelle(facing);
    selectSub(cPshWorkS08Control::kMissile);
    frames(1);
    tap(kKeyAttack2);
    std::vector<cPshWorkS08Missile*> salvo = live<cPshWorkS08Missile>();
    ASSERT_EQ(salvo.size(), 3u);
    tap(kKeyAttack2);
    EXPECT_EQ(live<cPshWorkS08Missile>().size(), 3u) << "one salvo at a time";
    // Drifting one pixel a frame across the line of fire, the side ones
    // move 10 pixels from the straight one in 10 frames.
    const float up0 = pos(salvo[1]).y - pos(salvo[0]).y, down0 = pos(salvo[2]).y - pos(salvo[0]).y;
    frames(10);
    EXPECT_NEAR(pos(salvo[1]).y - pos(salvo[0]).y - up0, 10.0f * facing, 0.5f);
    EXPECT_NEAR(pos(salvo[2]).y - pos(salvo[0]).y - down0, -10.0f * facing, 0.5f);
    // Multiplying by the facing makes ahead positive on both sides.
    EXPECT_GT((pos(salvo[0]).x - pos(v).x) * facing, 0.0f) << "ahead of the vehicle";
    v->setKill(true);
    // The salvo is ended too, or live could still find its three missiles when the other facing
    // fires.
    for (cPshWorkS08Missile* m : salvo) m->setKill(true);
    frames(2);
  }
}

TEST_F(OmelleShots, WithoutAGaugePointNothingFiresAndNoSparkStarts) {
  cPlSMAOmelle* v = omelle();
  game->mGameRecord[cGameManager::kRecGauge] = 0;
  for (uint8_t type : {uint8_t(cPshWorkS08Control::kMissile), uint8_t(cPshWorkS08Control::kBind)}) {
    selectSub(type);
    frames(1);
    tap(kKeyAttack2);
  }
  EXPECT_TRUE(live<cPshWorkS08Missile>().empty());
  EXPECT_TRUE(live<cPshWorkS08W_Bind>().empty());
  // The gauge stays at 0: a refused shot must not wrap the unsigned byte to 255.
  EXPECT_EQ(game->mGameRecord[cGameManager::kRecGauge], 0);
  EXPECT_FALSE(v->subShots()->canStartSpark(v));
}

TEST_F(OmelleShots, TheSparkRidesTheTackleAndEndsWithIt) {
  cPlSMAOmelle* v = omelle();
  selectSub(cPshWorkS08Control::kSpark);
  frames(1);
  tap(kKeyAttack2);
  QelWorkBase* spark = v->subShots()->mSpark.get();
  ASSERT_NE(cPshWorkS08Spark::dtiCast(spark), nullptr);
  EXPECT_EQ(spark->getParent(), v) << "in the vehicle's task";
  // Well past the tackle, which OmelleTest measures at 10 frames of dash and 12 of slowing when
  // nothing is hit.
  frames(60);
  EXPECT_EQ(v->subShots()->mSpark.get(), nullptr) << "the tackle's end ended it";
}

// Entries 3, 4 and 5 map to weapons 0, 1 and 2, and the other entries from 0 to 7 give 3. A plain
// TEST is enough, as the function needs no stage or vehicle.
TEST(OmelleShotIndex, ShortcutEntriesPickTheSubWeapon) {
  const int32_t expected[8] = {3, 3, 3, 0, 1, 2, 3, 3};
  for (int32_t entry = 0; entry < 8; ++entry) EXPECT_EQ(getS08WeaponIndex(entry), expected[entry]) << entry;
}

}  // namespace
