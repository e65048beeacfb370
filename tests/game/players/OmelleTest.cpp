// The second pilot set's vehicle: the spark tackle, the mid-air jump, its
// two shot sets, the gauge's regeneration and what the landed effects read
// of it.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffSMAOmelleControl.h"
#include "game/flow/cKeyConfig.h"
#include "game/player_shots/cPshSideShotMaker.h"
#include "game/player_shots/cPshWorkS07.h"
#include "game/player_shots/cPshWorkS08.h"
#include "game/players/cPlSMAOmelle.h"
#include "tests/game/players/TankFixture.h"
#include "tools/demo/QelDemoOmelle.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

// Stands in for the shots of the two sets: a plain work per shot, on the
// shots' layer, that lives until the test ends it.
struct RecordingShots : cPshSideShotMaker {
  QelWorkBase::SPtr makeShot(int32_t kind, cWork*) override {
    kinds.push_back(kind);
    cWork* shot = new cWork;
    layer->addChild(shot);
    shots.push_back(shot);
    return QelWorkBase::SPtr(shot);
  }
  int made(int32_t kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }
  QelTaskNode* layer = nullptr;
  std::vector<int32_t> kinds;
  std::vector<QelTWeakPointer<cWork>> shots;
};

bool doing(cWork* w, const char* action) { return w->mActionHash == hashName(action); }

}  // namespace

class OmelleTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    addPackage(qeldemo::kOmelleBodyPackage, qeldemo::omelleBodyPackage());
    addPackage(qeldemo::kOmelleEffectPackage, qeldemo::playerEffectPackage(qeldemo::kOmelleEffectPackage));
    shots.layer = mScene->context().layerTask(5);
    setSideShotMaker(&shots);
    game->mGameRecord[cGameManager::kRecGauge] = 8;
  }
  void TearDown() override {
    setSideShotMaker(nullptr);
    TankTest::TearDown();
  }
  cPlSMAOmelle* omelle(const QelVec3& at, float direction = 1.0f) {
    cPlSMAOmelle* v = place(new cPlSMAOmelle, 4);
    v->mCreateArgs[0] = cPlSMABase::kPlaceOnGround;
    game->setPlayer(v);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(v);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.direction = direction;
    v->findLandingPos(info);
    return v;
  }
  uint8_t gauge() const { return game->mGameRecord[cGameManager::kRecGauge]; }
  void selectSub(uint8_t type) { game->mGameRecord[cGameManager::kRecVehicle2SubWeapon] = type; }
  RecordingShots shots;
};

TEST_F(OmelleTest, ATackleIntoAWallBouncesBack) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  for (int r = 8; r < 14; ++r) rows[r][2] = '#';
  rows.push_back(std::string(26, '#'));
  stage(rows);
  selectSub(cPshWorkS08Control::kSpark);
  cPlSMAOmelle* v = omelle(QelVec3(80.0f, 16.0f, 0.0f), -1.0f);
  frames(30);
  tap(kKeyAttack2);
  ASSERT_TRUE(doing(v, "co_updateSparkTackle"));
  EXPECT_EQ(v->mSpeedX, -300.0f);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kSpark), 1);
  EXPECT_EQ(gauge(), 7);
  EXPECT_EQ(v->mHitFlags & cHitWork::kHitEnable, 0u);
  for (int i = 0; i < 20 && !(v->mSpeedX > 0.0f); ++i) frames(1);
  ASSERT_GT(v->mSpeedX, 0.0f) << "bounced off the wall";
  EXPECT_LE(v->mSpeedX, 150.0f);
  EXPECT_GT(v->mSpeedY, 0.0f);
  for (int i = 0; i < 20 && doing(v, "co_updateSparkTackle"); ++i) frames(1);
  EXPECT_TRUE(doing(v, "co_updateCommonAction"));
  EXPECT_FALSE(v->hasState(cPlSMABase::kStateBurnSpark));
  EXPECT_NE(v->mHitFlags & cHitWork::kHitEnable, 0u);
  // A struck tackle (the water bind sets the byte) bounces the same way.
  frames(30);
  tap(kKeyAttack2);
  ASSERT_TRUE(doing(v, "co_updateSparkTackle"));
  v->mTackleStruck = 1;
  frames(1);
  EXPECT_GT(v->mSpeedX, 0.0f);
}

TEST_F(OmelleTest, ATackleIntoNothingDashesTenFramesThenSlows) {
  flatStage();
  selectSub(cPshWorkS08Control::kSpark);
  cPlSMAOmelle* v = omelle(QelVec3(40.0f, 16.0f, 0.0f));
  frames(30);
  hold(kKeyAttack2, true);
  frames(1);
  hold(kKeyAttack2, false);
  ASSERT_TRUE(doing(v, "co_updateSparkTackle"));
  int dashing = 0, slowing = 0;
  float last = v->mSpeedX;
  while (doing(v, "co_updateSparkTackle") && dashing + slowing < 60) {
    (v->mSpeedX == 300.0f ? dashing : slowing) += 1;
    last = v->mSpeedX;
    frames(1);
  }
  EXPECT_EQ(dashing, 10);
  // 15 a frame off from 300: it ends on reaching 120, the first speed below
  // the normal 135.
  EXPECT_EQ(last, 120.0f);
  EXPECT_EQ(slowing, 12);
  // No second spark while the first one's flag holds in the air; on the
  // ground it is free again.
  EXPECT_EQ(v->subShots()->mSparkActive, 0);
}

TEST_F(OmelleTest, OneMidAirJumpPerAirborneTimeForAGaugePoint) {
  // A ledge 64 high over the left half.
  std::vector<std::string> rows(14, std::string(26, '.'));
  for (int r = 10; r < 14; ++r) rows[r] = std::string(12, '#') + std::string(14, '.');
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cPlSMAOmelle* v = omelle(QelVec3(120.0f, 80.0f, 0.0f));
  frames(20);
  hold(kKeyMultiRight, true);
  for (int i = 0; i < 60 && v->isGrounded(); ++i) frames(1);
  hold(kKeyMultiRight, false);
  ASSERT_FALSE(v->isGrounded()) << "drove off the ledge";
  frames(1);
  EXPECT_EQ(v->mJumpState, cPlSMABase::kJumpFall);
  tap(kKeyJump);
  EXPECT_EQ(gauge(), 7);
  EXPECT_GT(v->mSpeedY, 200.0f);
  for (int i = 0; i < 10; ++i) frames(1);
  tap(kKeyJump);
  EXPECT_EQ(gauge(), 7) << "one per airborne time";
  for (int i = 0; i < 120 && !v->isGrounded(); ++i) frames(1);
  ASSERT_TRUE(v->isGrounded());
  // Without a gauge point the jump in the air does nothing.
  game->mGameRecord[cGameManager::kRecGauge] = 0;
  v->mRegenDelay = 1000.0f;
  tap(kKeyJump);
  for (int i = 0; i < 40 && v->mSpeedY > 0.0f; ++i) frames(1);
  tap(kKeyJump);
  EXPECT_LE(v->mSpeedY, 0.0f);
}

TEST_F(OmelleTest, AFourthCrusherIsRefusedWhileThreeAreAlive) {
  flatStage();
  cPlSMAOmelle* v = omelle(QelVec3(100.0f, 16.0f, 0.0f));
  frames(30);
  for (int i = 0; i < 4; ++i) tap(kKeyAttack1);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kCrusher), 3);
  EXPECT_EQ(v->mainShots()->mCount->count(), 3u);
  shots.shots.front()->setKill(true);
  frames(2);
  tap(kKeyAttack1);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kCrusher), 4);
}

TEST_F(OmelleTest, MissileVolleysAndBindingShotsCostAGaugePoint) {
  flatStage();
  cPlSMAOmelle* v = omelle(QelVec3(100.0f, 16.0f, 0.0f));
  selectSub(cPshWorkS08Control::kMissile);
  frames(30);
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kMissile), 3);
  EXPECT_EQ(gauge(), 7);
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kMissile), 3) << "the volley is still alive";
  selectSub(cPshWorkS08Control::kBind);
  frames(1);
  for (int i = 0; i < 4; ++i) tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kBind), 3);
  EXPECT_EQ(gauge(), 4);
  (void)v;
}

// The vehicle fires what the second set's cockpit selects, whatever the
// tank's own selection holds.
TEST_F(OmelleTest, ItsSubWeaponIsTheSecondSetsSelectionNotTheTanks) {
  flatStage();
  game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = cPshWorkS08Control::kBind;
  selectSub(cPshWorkS08Control::kMissile);
  omelle(QelVec3(100.0f, 16.0f, 0.0f));
  frames(30);
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kMissile), 3);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kBind), 0);
  game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = cPshWorkS08Control::kMissile;
  selectSub(cPshWorkS08Control::kBind);
  frames(1);
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kBind), 1);
}

// The sub key keeps the vehicles' rule: nothing fires while the spark runs.
TEST_F(OmelleTest, NoSubWeaponFiresDuringTheSparkTackle) {
  flatStage();
  selectSub(cPshWorkS08Control::kSpark);
  cPlSMAOmelle* v = omelle(QelVec3(40.0f, 16.0f, 0.0f));
  frames(30);
  tap(kKeyAttack2);
  ASSERT_TRUE(doing(v, "co_updateSparkTackle"));
  selectSub(cPshWorkS08Control::kBind);
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kBind), 0) << "blocked during the spark";
  for (int i = 0; i < 60 && doing(v, "co_updateSparkTackle"); ++i) frames(1);
  ASSERT_TRUE(doing(v, "co_updateCommonAction"));
  tap(kKeyAttack2);
  EXPECT_EQ(shots.made(cPshSideShotMaker::kBind), 1);
}

TEST_F(OmelleTest, SpendingAPointRestartsTheRegenerationPause) {
  flatStage();
  cPlSMAOmelle* v = omelle(QelVec3(100.0f, 16.0f, 0.0f));
  game->mGameRecord[cGameManager::kRecGauge] = 5;
  frames(2);
  v->mRegenAccum = 0.0f;
  v->addSpAmount(-1);
  EXPECT_EQ(gauge(), 4);
  EXPECT_EQ(v->mRegenDelay, 180.0f);
  frames(100);
  v->addSpAmount(-1);
  EXPECT_EQ(v->mRegenDelay, 180.0f);
  frames(179);
  EXPECT_EQ(gauge(), 3);
  EXPECT_EQ(v->mRegenAccum, 0.0f);
  // Then one point per 100 frames.
  frames(102);
  EXPECT_EQ(gauge(), 4);
  // The gauge byte never leaves 0 to 8.
  v->addSpAmount(-20);
  EXPECT_EQ(gauge(), 0);
  v->addSpAmount(30);
  EXPECT_EQ(gauge(), 8);
}

TEST_F(OmelleTest, TheLandedEffectsFindTheVehicle) {
  // Water under the vehicle is where its charge aura shows.
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows[13] = std::string(26, 'w');
  rows.push_back(std::string(26, '#'));
  stage(rows);
  game->mGameRecord[cGameManager::kRecGauge] = 3;
  cPlSMAOmelle* v = omelle(QelVec3(100.0f, 16.0f, 0.0f));
  ASSERT_EQ(omelleOf(v), static_cast<cOmelleRead*>(v));
  frames(5);
  cEffSMAOmelleControl* effects = v->effects();
  EXPECT_NE(effects->mAura.get(), nullptr) << "the aura reads the vehicle";
  EXPECT_EQ(effects->mPaletteAnime, hashName("Wait"));
  ASSERT_NE(v->body(), nullptr);
  EXPECT_FALSE(v->body()->paletteAnimes().empty());
  // While it charges the pause is cut short and points come ten times as
  // fast.
  v->addSpAmount(-1);
  frames(2);
  EXPECT_EQ(v->mRegenDelay, 0.0f);
  frames(12);
  EXPECT_GE(gauge(), 3);
}

TEST_F(OmelleTest, TheBlinkOverlaySwitchesItsPaletteAnimation) {
  flatStage();
  cPlSMAOmelle* v = omelle(QelVec3(100.0f, 16.0f, 0.0f));
  frames(1);
  ASSERT_TRUE(v->mDamageBlink);
  EXPECT_EQ(v->mDamageBlink->mPaletteGroup, hashName("Pl_Omelle_01.osp"));
  ASSERT_NE(v->mDamageBlink->playPaletteAnime(hashName("Damage")), nullptr);
  ASSERT_NE(v->mDamageBlink->playPaletteAnime(hashName("SystemCrash")), nullptr);
  EXPECT_EQ(v->mDamageBlink->mSeq.get()->paletteAnimes().size(), 1u);
}
