// The second pilot's dimension special move: its timer, gauge and refill,
// its restart and its end by a demo, the seconds shown, the dimension tiles
// of its one area, the top-view stun, and the paw prints and their sound.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitControl.h"
#include "game/effects/cEffLismeUnchainDDF.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/effects/EffectsTestEnv.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

// A pilot that runs the move's control every frame, in either view.
struct Pilot : cActWork {
  // The control has no frame step of its own here: its timer, gauge and refill advance only
  // through this call, once per frame.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      control->update(this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Answers from a member, so the helper can choose the view after the pilot has been created.
  int32_t getViewType() override { return view; }
  cEffLismeUnchainDDFControl::SPtr control{new cEffLismeUnchainDDFControl};
  int32_t view = kViewSide;
};

// An enemy whose stun lasts 90 frames.
struct Enemy : cEmWork {
  float getStunTime() override { return 90.0f; }
  // This value is expected back as the cool-down of the stun, next to the stun time.
  float getStunParam() override { return 30.0f; }
};

class DimensionMoveTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    addPackage(qeldemo::kLismeEffectPackage, qeldemo::playerEffectPackage(qeldemo::kLismeEffectPackage));
    qelscroll::Map map = qelscroll::basicMap(1, 1);
    map.commandLists.push_back({1, {qelscroll::selectLayer(0)}});
    // The three sequences differ only in their names, since the tests ask no more than which of
    // them is playing.
    for (const char* name : {"Dimension", "Dimension_Out", "Dimension_In"})
      map.sequences.push_back({hashName(name), 0, 1, 0, {{1, 4}}});
    mScroll = startStageScroll(map);
    // Started by hand as the state the stage is in before any move. The move has to replace it and
    // later bring it back.
    mScroll->startSequence(hashName("Dimension"));
  }
  // A full gauge pays for several starts at 20 points each, so a test that needs a short gauge
  // lowers it itself.
  Pilot* pilot(int32_t view = cActWork::kViewSide) {
    Pilot* p = actorAt({100, 60, 0}, new Pilot);
    p->view = view;
    p->control->mGauge = 100.0f;
    return p;
  }
  bool playing(const char* name) const { return mScroll->isSequencePlaying(hashName(name)); }
  QelScroll* mScroll = nullptr;
};

TEST_F(DimensionMoveTest, AStartWhileActiveFadesTheOldEffectAndRestartsWithTwentyMorePoints) {
  Pilot* p = pilot();
  frames(1);
  p->control->start(p);
  // Held by a shared pointer because the control drops this effect for a new one at the second
  // start, and the test still has to watch it fade.
  cEffLismeUnchainDDF::SPtr first(p->control->mEffect.get());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getParent(), group(cEffLismeUnchainDDF::kSceneLayer));
  frames(100);
  EXPECT_FLOAT_EQ(p->control->mTimer, 500.0f);
  p->control->start(p);
  EXPECT_TRUE(first->mEndRequest);
  EXPECT_NE(p->control->mEffect.get(), first.get());
  EXPECT_FLOAT_EQ(p->control->mTimer, 600.0f);
  // Two starts at 20 points each leave 100 - 20 - 20 = 60, and the timer above is back at its full
  // 600 instead of adding to the 500 that were left.
  EXPECT_FLOAT_EQ(p->control->mGauge, 60.0f);
  // The old one fades over 20 frames of alpha, then goes.
  frames(19);
  EXPECT_FALSE(ended(first.get()));
  frames(4);
  EXPECT_TRUE(ended(first.get()));
}

TEST_F(DimensionMoveTest, ADemoTakingControlEndsTheMoveInTheSameFrame) {
  Pilot* p = pilot();
  frames(1);
  p->control->start(p);
  cEffLismeUnchainDDF::SPtr effect(p->control->mEffect.get());
  frames(10);
  // The flag is raised by hand in place of a running demo. One frame is enough for the control to
  // notice it, end the effect and clear the timer.
  getGameManager()->getDemo()->mControlledWorkFlag = 1;
  frames(1);
  EXPECT_TRUE(effect->mEndRequest);
  EXPECT_FALSE(p->control->isActive());
  EXPECT_EQ(p->control->mTimer, 0.0f);
  // Put back, since the demo object belongs to the game manager and not to this pilot.
  getGameManager()->getDemo()->mControlledWorkFlag = 0;
}

TEST_F(DimensionMoveTest, TheMoveLastsSixHundredFramesAndTheSecondsShownRoundUp) {
  struct Case {
    float timer;
    uint8_t seconds;
  };
  Pilot* p = pilot();
  // The seconds are the timer divided by 60 and rounded up: 541 / 60 is a little over 9 and shows
  // 10, while 540 shows exactly 9. The expected value belongs to the timer as it was set, before
  // any countdown in that frame.
  for (const Case c : {Case{600, 10}, Case{541, 10}, Case{540, 9}, Case{1, 1}, Case{0, 0}}) {
    p->control->mTimer = c.timer;
    frames(1);
    EXPECT_EQ(getGameManager()->mSpecialSeconds, c.seconds) << c.timer;
  }
  p->control->mTimer = 0.0f;
  p->control->start(p);
  frames(599);
  EXPECT_TRUE(p->control->isActive());
  frames(1);
  EXPECT_FALSE(p->control->isActive());
}

TEST_F(DimensionMoveTest, TheGaugeRefillsFromZeroInTwoThousandFramesAfterItsDelay) {
  Pilot* p = pilot();
  frames(1);
  // Just enough for one start, so the gauge is empty when the move ends and the refill is measured
  // from zero.
  p->control->mGauge = 20.0f;
  p->control->start(p);
  frames(1);
  p->control->end();
  EXPECT_EQ(p->control->mGauge, 0.0f);
  // Set to 180 in the move's last frame and counted down in the same frame.
  EXPECT_EQ(p->control->mRefillDelay, 179.0f);
  frames(179);
  EXPECT_EQ(p->control->mGauge, 0.0f) << "held by the delay";
  // Half of the 2000 frames gives half of the gauge, which is 0.05 points a frame. The tolerance
  // takes up the rounding of so many small additions.
  frames(1000);
  EXPECT_NEAR(p->control->mGauge, 50.0f, 0.1f);
  EXPECT_EQ(p->control->mRefillDelay, 0.0f);
  EXPECT_EQ(getGameManager()->mSpecialGauge, static_cast<uint8_t>(p->control->mGauge));
  // Together that is 2010 frames of refill, ten more than needed, so the exact 100 also shows that
  // the gauge stops at its top.
  frames(1010);
  EXPECT_EQ(p->control->mGauge, 100.0f);
}

TEST_F(DimensionMoveTest, OnlyTheDimensionAreaSwitchesItsTileSequences) {
  for (const uint32_t area : {0x1000002u, cEffLismeUnchainDDFControl::kDimensionArea}) {
    SCOPED_TRACE(area);
    const bool dimension = area == cEffLismeUnchainDDFControl::kDimensionArea;
    getGameManager()->mAreaCode = area;
    Pilot* p = pilot();
    frames(1);
    p->control->start(p);
    frames(1);
    // Outside the dimension area the stage's own sequence plays on untouched. Inside it the start
    // changes to the leaving sequence, and the end changes to the returning one.
    EXPECT_EQ(playing("Dimension"), !dimension);
    EXPECT_EQ(playing("Dimension_Out"), dimension);
    p->control->end();
    frames(1);
    EXPECT_EQ(playing("Dimension_In"), dimension);
    // After these frames the returning sequence has given way to the normal one. In the other area
    // nothing ever changed, so the same three checks hold for both.
    frames(3);
    EXPECT_TRUE(playing("Dimension"));
    EXPECT_FALSE(playing("Dimension_In"));
    EXPECT_FALSE(playing("Dimension_Out"));
    p->setKill(true);
    frames(1);
  }
}

TEST_F(DimensionMoveTest, OnlyATopViewStartStunsTheEnemiesShowingTheirSign) {
  for (const int32_t view : {cActWork::kViewSide, cActWork::kViewTop}) {
    SCOPED_TRACE(view);
    Enemy* enemy = place(new Enemy, 5);
    frames(1);
    ASSERT_NE(enemy->charaHitControl(), nullptr);
    enemy->charaHitControl()->mHpMax = enemy->charaHitControl()->mHp = 10;
    getGameManager()->getWorkGroup(cWorkGroup::kEnemies)->add(enemy);
    Pilot* p = pilot(view);
    frames(1);
    // Set directly before the start, with no frame in between. The 5 left in the side view and the
    // full 90 and 30 of the stun are therefore read before any countdown can touch them.
    enemy->mAttackSignTime = 5.0f;
    p->control->start(p);
    cHitControlChara* c = enemy->charaHitControl();
    ASSERT_NE(c, nullptr);
    if (view == cActWork::kViewSide) {
      EXPECT_EQ(enemy->mAttackSignTime, 5.0f);
      EXPECT_EQ(c->mStun.mTime, 0.0f);
      EXPECT_EQ(enemy->mStopActive, 0);
    } else {
      EXPECT_EQ(enemy->mAttackSignTime, 0.0f);
      EXPECT_EQ(enemy->mCounterTime, 10.0f);
      EXPECT_EQ(c->mStun.mTime, 90.0f);
      EXPECT_EQ(c->mStun.mCoolDown, 30.0f);
      EXPECT_EQ(enemy->mStopActive, 1);
    }
    p->control->end();
    enemy->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(DimensionMoveTest, PawPrintsLieAtLeast64ApartAndSoundsDueTogetherPlayOnce) {
  Pilot* p = pilot();
  frames(1);
  p->control->start(p);
  cEffLismeUnchainDDF::SPtr effect(p->control->mEffect.get());
  frames(1);
  EXPECT_EQ(effect->mPawSounds, 1) << "all four fell due in the first frame";
  // 591 frames in all, which stays inside the move's 600, so the effect is still laying prints.
  frames(590);
  ASSERT_GE(effect->mPawXs.size(), 4u);
  // Only prints that follow each other are compared. Two that are further apart in the list may
  // lie close together.
  for (size_t i = 1; i < effect->mPawXs.size(); ++i)
    EXPECT_GE(std::fabs(effect->mPawXs[i] - effect->mPawXs[i - 1]), 64.0f) << "print " << i;
}

}  // namespace
