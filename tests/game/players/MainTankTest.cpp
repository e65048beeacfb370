// The main tank: its SP gauge with the fractions, the exhausted state and
// its palettes, doubled damage and the recharge, fall impacts by height,
// hovering, recovery items, the Revolver's rounds across getting off and
// boarding, and its body tracks.
#include <cmath>

#include "game/actor/cHitResultData.h"
#include "game/effects/cEffWorkMA.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/TankFixture.h"

namespace {

using B = cPlSMABase;
using T = cPlSMATerrun;

// sp() and hp() return references into the game record, so a test writes the gauge through them.
// The tank also keeps its SP as a float in mFractionalSp, so a test that sets one for later
// arithmetic sets the other to match.
class MainTank : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the stage would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    flatStage();
  }
  uint8_t& sp() { return game->mGameRecord[cGameManager::kRecGauge]; }
  uint8_t& hp() { return game->mGameRecord[cGameManager::kRecVehicleHp]; }
  // A stage 30 tiles tall with a floor at the bottom (its top at y 16) and a
  // ledge `tilesUp` tiles above it under the left eight columns.
  void ledge(int tilesUp) {
    std::vector<std::string> rows(30, std::string(26, '.'));
    rows.back() = std::string(26, '#');
    // Rows are listed from the top, 16 units each, with the floor in row 29. For tilesUp 6 the
    // ledge is row 23 and its top is at 16 + 6 * 16 = 112, a drop of 96. tilesUp has to be 1 to
    // 29, since 0 would overwrite part of the floor.
    rows[static_cast<size_t>(29 - tilesUp)] = std::string(8, '#') + std::string(18, '.');
    stage(rows);
  }
};

TEST_F(MainTank, TheLastSpEntersExhaustionWithItsPalettesDoublesDamageAndRechargesToFull) {
  T* t = tank({100, 16, 0});
  frames(2);
  sp() = 5;
  t->mFractionalSp = 5.0f;
  t->addSpAmount(-30);
  EXPECT_EQ(sp(), 0) << "spending clamps at 0";
  ASSERT_TRUE(t->isExhausted()) << "at once";
  EXPECT_EQ(t->mPaletteState, T::kPaletteCrashStart);
  // These 15 frames stop just short of the 16 the crash start palette lasts, and the 2 after them
  // pass it, so the pair brackets the change.
  frames(15);
  EXPECT_EQ(t->mPaletteState, T::kPaletteCrashStart);
  frames(2);
  EXPECT_EQ(t->mPaletteState, T::kPaletteCrash) << "SystemCrash 16 frames later";
  // Damage is doubled while exhausted.
  QelHitContact contact;
  cHitResultData r;
  r.mDamage = 3;
  t->scaleTakenDamage(contact, 1, r);
  EXPECT_EQ(r.mDamage, 6);
  // Twice 30000 is 60000, past the 32767 a signed 16-bit value holds. Plain doubling would wrap to
  // -5536 and turn the damage negative.
  r.mDamage = 30000;
  t->scaleTakenDamage(contact, 1, r);
  EXPECT_EQ(r.mDamage, INT16_MAX) << "no wrap of the damage";
  // One per cent every 6 frames: 100 SP in 600 frames, then the palette ends.
  const uint8_t before = sp();
  frames(60);
  // The recharge has been running since the gauge emptied, so the gain is measured from a reading
  // taken just before: 60 / 6 = 10.
  EXPECT_EQ(sp() - before, 10);
  EXPECT_TRUE(t->mActionNotice != nullptr);
  // With the frames already run this passes the 600 a full recharge takes, and leaves time for the
  // closing palette to play out before the last check.
  frames(600);
  EXPECT_EQ(sp(), 100);
  EXPECT_FALSE(t->isExhausted());
  r.mDamage = 3;
  t->scaleTakenDamage(contact, 1, r);
  EXPECT_EQ(r.mDamage, 3);
  EXPECT_EQ(t->mPaletteState, T::kPaletteWait) << "SystemCrash_End has played";
}

TEST_F(MainTank, SpAmountsAndPercentsKeepTheFractionAndTheByteTogetherAndClamp) {
  T* t = tank({100, 16, 0});
  frames(1);
  struct Step {
    bool percent;
    int32_t value;
    int32_t byte;
  };
  sp() = 50;
  t->mFractionalSp = 50.0f;
  // The steps build on each other, so their order matters. Percents are of the full gauge of 100,
  // not of what is left: 10 per cent takes 57 to 67. Then 0 + 300 stops at 100, and the final -1
  // gives 99 because no excess was kept.
  for (const Step s : {Step{false, 7, 57}, Step{true, 10, 67}, Step{false, -20, 47}, Step{true, -100, 0},
                       Step{false, 300, 100}, Step{true, 50, 100}, Step{false, -1, 99}}) {
    if (s.percent) t->addSpPercent(s.value);
    else t->addSpAmount(s.value);
    EXPECT_EQ(sp(), s.byte) << (s.percent ? "percent " : "amount ") << s.value;
    EXPECT_EQ(t->mFractionalSp, static_cast<float>(s.byte)) << s.value;
  }
  // Recovery items: hit points by 1 and 4, SP by 10 and 40.
  hp() = 3;
  t->setHp(3, 8);
  t->applyRecovery(0);
  EXPECT_EQ(t->getHp(), 4);
  t->applyRecovery(1);
  EXPECT_EQ(t->getHp(), 8) << "clamped at the maximum";
  sp() = 10;
  t->mFractionalSp = 10.0f;
  t->applyRecovery(2);
  EXPECT_EQ(sp(), 20);
  t->applyRecovery(3);
  EXPECT_EQ(sp(), 60);
  t->applyRecovery(7);
  EXPECT_EQ(sp(), 60) << "other kinds do nothing";
  // The record byte is written by the tank's update, not by applyRecovery, so a frame has to run
  // before it is read.
  frames(1);
  EXPECT_EQ(hp(), 8) << "the record byte follows the hit points";
}

TEST_F(MainTank, AHitGivesFifteenSpAndParticles) {
  T* t = tank({100, 16, 0});
  frames(2);
  sp() = 10;
  t->mFractionalSp = 10.0f;
  // Cleared after the settling frames so that the count holds only the particles of this hit.
  effects.particles.clear();
  t->onDamageReceived();
  EXPECT_EQ(sp(), 25);
  EXPECT_EQ(effects.particles.size(), 16u);
  for (const QelVec3& p : effects.particles) {
    EXPECT_GE(p.x, 100.0f);
    EXPECT_LT(p.x, 108.0f);
    EXPECT_GE(p.y, 16.0f);
    EXPECT_LT(p.y, 19.0f);
  }
}

TEST_F(MainTank, FallImpactsGrowWithTheHeightAndAHoverStartCapsThemAtOne) {
  // An sp of -1 means that the gauge is not checked for that case. The same 208 drop appears
  // twice, giving level 2 when falling freely and level 1 after a hover.
  struct Case {
    const char* what;
    int ledgeTiles;
    bool hover;
    int level;
    int sp;
    size_t particles;
  };
  game->setGameFlag(B::kFlagHover, true);
  for (const Case& c : {Case{"a 96 drop", 6, false, 0, 0, 0}, Case{"a 128 drop", 8, false, 1, 10, 16},
                        Case{"a 208 drop", 13, false, 2, 25, 24}, Case{"a 256 drop", 16, false, 3, 100, 30},
                        Case{"a 208 drop after a hover start", 13, true, 1, -1, 16}}) {
    SCOPED_TRACE(c.what);
    ledge(c.ledgeTiles);
    // The hover flag stays on for the whole table, so the ability byte alone decides which case
    // can hover.
    game->mGameRecord[cGameManager::kRecAbility] = c.hover ? B::kAbilityHover : 0;
    const float top = 16.0f + 16.0f * c.ledgeTiles;
    T* t = tank({100, top, 0});
    sp() = 0;
    frames(2);
    // Hovering needs SP, and spends it: that case only counts the level.
    sp() = c.hover ? 50 : 0;
    t->mFractionalSp = 0.0f;
    // An exhausted tank gains one SP every 6 frames, which would be added to what the impact
    // gives. With the state cleared and the gauge at 0, the final reading is the impact's own
    // gain.
    t->mStateFlags &= ~B::kStateSpExhausted;
    effects.particles.clear();
    hold(kKeyMultiRight, true);
    // Drives right until the tank has left the ledge and is 4 units below its top. The frame limit
    // keeps a tank that never gets there from hanging the test.
    for (int f = 0; f < 200 && (t->isGrounded() || t->mObjController.mPosition.y > top - 4); ++f) frames(1);
    hold(kKeyMultiRight, false);
    if (c.hover) {
      hold(kKeyJump, true);
      frames(2);
      EXPECT_TRUE(t->isHovering());
      // The key is let go after the hover has started, so the tank falls the rest of the way and
      // still lands with an impact.
      hold(kKeyJump, false);
    }
    for (int f = 0; f < 300 && !t->isGrounded(); ++f) frames(1);
    ASSERT_TRUE(t->isGrounded());
    EXPECT_EQ(t->mObjController.mPosition.y, 16.0f);
    EXPECT_EQ(t->mActionNotice->mNoticeKind, c.level);
    if (c.sp >= 0) EXPECT_EQ(sp(), c.sp);
    EXPECT_EQ(effects.particles.size(), c.particles);
    // The tank is ended and a frame run before the next case replaces the stage.
    t->setKill(true);
    frames(1);
  }
}

TEST_F(MainTank, TheRevolverRoundsSurviveGettingOffAndBoarding) {
  game->mGameRecord[cGameManager::kRecVehicleMainWeapon] = 2;
  T* t = tank({100, 16, 0});
  // Getting off ends this tank, so a strong reference keeps the object alive for the isKill check
  // below.
  T::SPtr keep(t);
  frames(2);
  t->mRevolverRoundsLeft = 3;
  frames(1);
  EXPECT_EQ(game->mGameRecord[cGameManager::kRecVehicleMainWeapon2Ammo], 3);
  tap(kKeyRide);
  ASSERT_TRUE(t->isKill());
  frames(2);
  // The first tank has been ended by now. The three rounds come back through the record byte
  // checked above.
  enterVehicle(getPlayer());
  T* again = T::dtiCast(getPlayer());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->mRevolverRoundsLeft, 3);
  // Without the Revolver equipped the cylinder is full again.
  game->mGameRecord[cGameManager::kRecVehicleMainWeapon] = 0;
  frames(1);
  EXPECT_EQ(again->mRevolverRoundsLeft, 6);
  EXPECT_EQ(game->mGameRecord[cGameManager::kRecVehicleMainWeapon2Ammo], 6);
  // A byte from a save past the cylinder is read as a full one.
  game->mGameRecord[cGameManager::kRecVehicleMainWeapon2Ammo] = 200;
  T* fromSave = tank({200, 16, 0});
  EXPECT_EQ(fromSave->mRevolverRoundsLeft, 6);
}

TEST_F(MainTank, HoveringThrustsUpToItsCapAndSpendsTwoSpEveryFewFrames) {
  game->setGameFlag(B::kFlagHover, true);
  game->mGameRecord[cGameManager::kRecAbility] = B::kAbilityHover;
  T* t = tank({100, 16, 0});
  frames(2);
  sp() = 50;
  t->mFractionalSp = 50.0f;
  hold(kKeyJump, true);
  // The first press is an ordinary jump. Hovering starts on a second press in the air, so the key
  // is released for a frame and pressed again.
  frames(12);
  hold(kKeyJump, false);
  frames(1);
  hold(kKeyJump, true);
  frames(1);
  ASSERT_TRUE(t->isHovering());
  frames(30);
  EXPECT_LE(t->mSpeedY, 118.0f);
  EXPECT_LT(sp(), 50) << "hovering spends SP";
  // SP is taken two at a time, so whatever was spent from 50 must be even.
  EXPECT_EQ((50 - sp()) % 2, 0);
  hold(kKeyJump, false);
  frames(1);
  EXPECT_FALSE(t->isHovering()) << "letting go ends it";
}

TEST_F(MainTank, TheBodyPlaysTheTrackTheActionStepAsksFor) {
  T* t = tank({100, 16, 0});
  frames(2);
  EXPECT_EQ(t->getSeqIndex(), 0);
  EXPECT_EQ(t->getSeqHash(), hashName("Wait_00"));
  hold(kKeyMultiLeft, true);
  frames(1);
  hold(kKeyMultiLeft, false);
  EXPECT_EQ(t->getSeqHash(), hashName("Turnaround_00")) << "a turn plays the turnaround";
  EXPECT_TRUE(t->isFacingLeft());
  EXPECT_LT(t->mObjController.mScale.x, 0.0f) << "mirrored";
  // Long enough for the turnaround to finish, after which the body returns to the wait track
  // without further input.
  frames(12);
  EXPECT_EQ(t->getSeqHash(), hashName("Wait_00")) << "after the turnaround, the wait";
  t->hideSprite();
  EXPECT_EQ(t->body()->mParams.mVisible, 0);
}

}  // namespace
