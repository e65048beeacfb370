// The second form in its arena: its element cycle, its choice of action, the
// combination roll, its moves and shots, the tired damage, its death and a
// whole fight to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cHitControl.h"
#include "game/final_boss/BsWork07AlterEgo.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/final_boss/BsWork07Shells.h"
#include "game/final_boss/cSecondForm.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"
#include "tools/demo/QelDemoBs07Stage.h"

namespace {

using BsWork07::SecondForm::cNormalShell;
using BsWork07::SecondForm::cAlterEgo;
using BsWork07::cSecondForm;


// An arena with walls at tiles 4 and 40 (x 64..80 and 640..656).
std::vector<std::string> secondFormArena(int extraWall = -1) {
  std::vector<std::string> rows = bs07test::walledRows(4);
  for (size_t r = 9; r < rows.size(); ++r) {
    rows[r][40] = '#';
    if (extraWall >= 0) rows[r][static_cast<size_t>(extraWall)] = '#';
  }
  return rows;
}

class Bs07SecondFormTest : public Bs07SecondTest {
 protected:
  void SetUp() override { Bs07SecondTest::SetUp(); }
  cSecondForm* start(const QelVec3& at = QelVec3(400, 48, 0), int extraWall = -1) {
    stage(secondFormArena(extraWall));
    player = playerAt(QelVec3(200, 32, 0));
    cSecondForm* f = place(new cSecondForm(0, cBsWork07::kSecondForm, 0, 0), 6);
    f->setPosition(at.x, at.y, at.z);
    firstQueue = f->mElementQueue;
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    return f;
  }
  template <class A = QelTask::QelCoArgs>
  static void act(cSecondForm* f, bool (cSecondForm::*co)(QEL_CO_PARAMS), const char* name, A* args = nullptr) {
    f->stopCoroutines(cActWork::kActionPriority);
    f->stopCoroutines(384);
    f->mActionHash = hashName(name);
    f->startCoroutine(co, args, cActWork::kActionPriority);
  }
  void setHp(cSecondForm* f, int32_t hp) { f->charaHitControl()->mHp = hp; }
  std::vector<int32_t> firstQueue;
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07SecondFormTest, ItStandsOnTheFloorBetweenTheWallsAndItsFirstCycleHoldsTheFourColours) {
  cSecondForm* f = start();
  std::vector<int32_t> sorted = firstQueue;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4}));
  frames(3);
  EXPECT_FLOAT_EQ(f->mFloorY, bs07test::kFloorTop);
  EXPECT_NEAR(f->mLeftWallX, 80.0f, 0.01f);
  EXPECT_NEAR(f->mRightWallX, 640.0f, 0.01f);
  ASSERT_TRUE(f->mEffects[0] && f->mEffects[1]);
  EXPECT_GE(f->mShotsAllowed, 1);
  EXPECT_LE(f->mShotsAllowed, 4);
}

TEST_F(Bs07SecondFormTest, TheWeightsFollowTheDistanceBandsAndTheElement) {
  using W = std::array<int32_t, 4>;
  EXPECT_EQ(cSecondForm::baseWeights(64.0f, cSecondForm::kNormal), (W{5000, 0, 3000, 2000}));
  EXPECT_EQ(cSecondForm::baseWeights(64.5f, cSecondForm::kNormal), (W{2500, 2500, 4000, 1000}));
  EXPECT_EQ(cSecondForm::baseWeights(128.0f, cSecondForm::kRed), (W{2500, 2500, 7000, 1000}));
  EXPECT_EQ(cSecondForm::baseWeights(129.0f, cSecondForm::kGreen), (W{0, 4500, 3500, 5000}));
  EXPECT_EQ(cSecondForm::baseWeights(129.0f, cSecondForm::kTired), (W{0, 4500, 3500, 2000}));
}

TEST_F(Bs07SecondFormTest, TheNextActionNeverRepeatsAKindAndNeverWarpsAtCloseRange) {
  cSecondForm* f = start(QelVec3(240, 48, 0));
  frames(2);
  for (int i = 0; i < 300; ++i) {
    const int32_t before = f->mLastAction;
    f->selectNextAction();
    EXPECT_NE(f->mLastAction, before);
    EXPECT_NE(f->mLastAction, int32_t(cSecondForm::kWarp)) << "the player is 40 px away";
  }
}

TEST_F(Bs07SecondFormTest, TheCombinationIsForcedAtTwoThirdsOnceAndNeverTwiceInARow) {
  cSecondForm* f = start();
  frames(2);
  const int32_t max = f->getHpMax();
  ASSERT_GT(max, 3);
  int32_t hp = max;
  while (int32_t(float(hp) / float(max) * 10000.0f) > 6666) --hp;
  setHp(f, max);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(f->rollCombinationAttack()) << "full hit points";
  setHp(f, hp);
  ASSERT_EQ(int32_t(f->getHpRate() * 10000.0f), 6666);
  EXPECT_TRUE(f->rollCombinationAttack()) << "the first decision at two thirds";
  EXPECT_FALSE(f->rollCombinationAttack()) << "never two in a row";
  int successes = 0;
  for (int i = 0; i < 400; ++i)
    if (f->rollCombinationAttack()) {
      ++successes;
      EXPECT_FALSE(f->rollCombinationAttack());
    }
  EXPECT_GT(successes, 20);
  EXPECT_LT(successes, 150);
}

TEST_F(Bs07SecondFormTest, OnlyTheTiredEndOfTheCombinationTakesTypeSixteenFiveFold) {
  cSecondForm* f = start();
  frames(2);
  EXPECT_EQ(cSecondForm::tiredDamage(7000), 32767);
  struct Case {
    const char* action;
    int32_t element;
    uint32_t type;
    int16_t expected;
  };
  QelHitContact contact{};
  for (const Case& k : {Case{"coActionCombinationAttackEnd", cSecondForm::kTired, 16, 15},
                        Case{"coActionCombinationAttackEnd", cSecondForm::kTired, 15, 3},
                        Case{"coActionCombinationAttackEnd", cSecondForm::kRed, 16, 3},
                        Case{"coActionStay", cSecondForm::kTired, 16, 3}}) {
    f->mActionHash = h(k.action);
    f->mElement = k.element;
    cHitResultData r;
    r.mAttack.mAttackType = k.type;
    r.mDamage = 3;
    f->filterTakenDamage(contact, r);
    EXPECT_EQ(r.mDamage, k.expected) << k.action << " " << k.element << " " << k.type;
  }
}

TEST_F(Bs07SecondFormTest, AWarpTowardAWallTenPixelsBehindThePlayerLandsTwoPixelsInFrontOfIt) {
  // A wall at tile 10 (x 160..176); the player's centre 10 px right of it.
  cSecondForm* f = start(QelVec3(400, 48, 0), 10);
  playerCentreAt(player, 186.0f, 40.0f);
  player->setDirection(0);
  frames(2);
  QelVec3 c;
  player->getCenterPos(c);
  act(f, &cSecondForm::coActionWarpMove, "coActionWarpMove");
  ASSERT_GT(until([&] { return f->isPlaying(cSecondForm::kWarpIn); }, 60), 0);
  EXPECT_NEAR(pos(f).x, c.x + 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pos(f).y, f->mFloorY);
  ASSERT_GT(until([&] { return f->mActionHash == h("coActionStay"); }, 60), 0);
}

TEST_F(Bs07SecondFormTest, EachElementShotMakesItsShellsWhereTheTablesSay) {
  cSecondForm* f = start();
  frames(2);
  // The form stands still: only the calls below make shells.
  f->stopCoroutines(cActWork::kActionPriority);
  f->stopCoroutines(384);
  f->mActionHash = 0;
  f->setDirection(1);
  struct Case {
    bool air;
    int32_t element;
    bool strong;
    int count;
    float mx, my;  // the muzzle, forward and up
    std::array<int32_t, 3> ints;
  };
  const std::vector<Case> cases = {
      {false, cSecondForm::kNormal, true, 1, 12, 20, {0, 2, 1}},
      {false, cSecondForm::kRed, false, 1, 12, 20, {0, 0, 0}},
      {false, cSecondForm::kRed, true, 1, 0, 0, {0, 1, 0}},
      {false, cSecondForm::kGreen, false, 1, 12, 20, {0, 0, 0}},
      {false, cSecondForm::kBlue, false, 1, 12, 20, {0, 0, 0}},
      {false, cSecondForm::kBlue, true, 4, -2, 38, {0, 1, 0}},
      {false, cSecondForm::kYellow, false, 1, 12, 20, {0, 0, 0}},
      {true, cSecondForm::kNormal, false, 1, 4, 24, {0, 2, 0}},
      {true, cSecondForm::kRed, false, 1, 4, 24, {1, 0, 0}},
      {true, cSecondForm::kGreen, false, 1, 12, 18, {1, 0, 0}},
      {true, cSecondForm::kGreen, true, 2, -3, 4, {1, 1, 0}},
      {true, cSecondForm::kBlue, false, 1, 4, 24, {0, 0, 0}},
      {true, cSecondForm::kYellow, true, 1, 4, 24, {1, 1, 0}},
  };
  for (const Case& k : cases) {
    std::vector<cActWork*> made;
    for (const auto& c : mScene->context().layerTask(kShots)->getChildren())
      if (cActWork* w = cActWork::dtiCast(c.get())) w->setKill(true);
    frames(1);
    const QelVec3 at = pos(f);
    f->fireShells(k.air, k.element, k.strong, 2, 200.0f);
    for (const auto& c : mScene->context().layerTask(kShots)->getChildren())
      if (cActWork* w = cActWork::dtiCast(c.get()); w != nullptr && !w->isKill()) made.push_back(w);
    const std::string what = std::string(k.air ? "air " : "ground ") + std::to_string(k.element) + (k.strong ? " strong" : "");
    ASSERT_EQ(int(made.size()), k.count) << what;
    for (cActWork* w : made) {
      const float y = k.element == cSecondForm::kRed && k.strong && !k.air ? f->mFloorY : at.y + k.my;
      EXPECT_NEAR(w->mPlacedPos.x, at.x - k.mx, 1e-3f) << what;
      EXPECT_NEAR(w->mPlacedPos.y, y, 1e-3f) << what;
      for (size_t i = 0; i < 3; ++i) EXPECT_EQ(w->mCreateArgs[i], k.ints[i]) << what << " int " << i;
    }
  }
}

TEST_F(Bs07SecondFormTest, ComboStepsNearAWallTakeTheOtherSide) {
  cSecondForm* f = start();
  frames(2);
  // The red step with the player 40 px from the right wall: the up-right
  // point lies beyond it, so the up-left one is taken.
  playerCentreAt(player, f->mRightWallX - 40.0f, 40.0f);
  QelVec3 p;
  f->getTargetPlayerPos(p, true);
  f->setDirection(0);
  for (int i = 0; i < 10; ++i) {
    QelVec3 at;
    int32_t facing = -1;
    f->getComboRedPosition(at, facing);
    EXPECT_NEAR(at.x, p.x - 96.0f / std::sqrt(2.0f) - 4.0f, 1e-3f);
    EXPECT_NEAR(at.y, p.y + 96.0f / std::sqrt(2.0f) - 24.0f, 1e-3f);
    EXPECT_EQ(facing, 0) << "facing the player";
  }
  // The normal step with a wall less than 192 px behind the player, who
  // faces right: the form stands 192 px in front of it.
  playerCentreAt(player, f->mLeftWallX + 100.0f, 40.0f);
  player->setDirection(0);
  QelVec3 c;
  player->getCenterPos(c);
  act(f, &cSecondForm::coCombinationAttackNormal, "coActionCombinationAttack");
  frames(1);
  EXPECT_NEAR(pos(f).x, c.x + 192.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pos(f).y, f->mFloorY);
  EXPECT_EQ(f->mDirection, 1) << "turned to the player";
}

TEST_F(Bs07SecondFormTest, ASlideStopsAtAWallAndTurnsWhenThePlayerPassesUnder) {
  cSecondForm* f = start(QelVec3(120, 48, 0));
  frames(2);
  playerCentreAt(player, 320.0f, 40.0f);
  bool stopped = false;
  for (int run = 0; run < 8 && !stopped; ++run) {
    f->setControllerPosition(QelVec3(120, bs07test::kFloorTop, 0));
    f->setDirection(0);
    f->mLastAction = cSecondForm::kSlide;  // what picking the slide records: no slide follows
    act(f, &cSecondForm::coActionSlideMove, "coActionSlideMove");
    frames(1);
    if (f->getTweenVelocity(0) > 0.0f) {  // toward the player: it slides its 32 frames
      ASSERT_GT(until([&] { return f->mActionHash != h("coActionSlideMove"); }, 40), 0);
      continue;
    }
    const int n = until([&] { return f->mActionHash != h("coActionSlideMove"); }, 40);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 16) << "stopped by the left wall, not by the end of its motion";
    EXPECT_GE(pos(f).x, 80.0f);
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  // Sliding toward the player: once it is passed the form turns, moving on.
  f->setControllerPosition(QelVec3(300, bs07test::kFloorTop, 0));
  playerCentreAt(player, 250.0f, 40.0f);
  f->setDirection(1);
  bool turned = false;
  for (int run = 0; run < 8 && !turned; ++run) {
    f->mLastAction = cSecondForm::kSlide;
    act(f, &cSecondForm::coActionSlideMove, "coActionSlideMove");
    frames(1);
    if (f->getTweenVelocity(0) >= 0.0f) continue;  // it slid back, away from the player
    const uint32_t before = f->getCurrentTrack();
    ASSERT_GT(until([&] { return f->isPlaying(cSecondForm::kMoveTurn); }, 32), 0);
    EXPECT_LT(f->getTweenVelocity(0), 0.0f) << "the motion runs on through the turn";
    ASSERT_GT(until([&] { return !f->isPlaying(cSecondForm::kMoveTurn); }, 30), 0);
    EXPECT_EQ(f->mDirection, 0);
    EXPECT_NE(f->getCurrentTrack(), before) << "front and back swap";
    turned = true;
  }
  EXPECT_TRUE(turned);
}

TEST_F(Bs07SecondFormTest, TheAirAimStaysForwardAndDown) {
  struct Case {
    float angle;
    int32_t facing;
    float expected;
  };
  for (const Case& k : {Case{90, 0, 315}, Case{90, 1, 190}, Case{330, 0, 330}, Case{200, 1, 200}, Case{10, 0, 315},
                        Case{270, 0, 315}, Case{270, 1, 225}})
    EXPECT_FLOAT_EQ(cSecondForm::clampAirAim(k.angle, k.facing), k.expected) << k.angle << " " << k.facing;
  cSecondForm* f = start();
  frames(2);
  f->setDirection(0);
  const QelVec3 m = f->muzzle(4, 24);
  playerCentreAt(player, m.x, m.y);
  EXPECT_FLOAT_EQ(f->airAimAngle(), 315.0f) << "the player at the muzzle: the muzzle's direction, clamped";
}

TEST_F(Bs07SecondFormTest, AStrongNormalVolleyChargesTwentyFramesAndShootsFiveFramesApart) {
  cSecondForm* f = start();
  frames(2);
  f->mElement = cSecondForm::kNormal;
  act(f, &cSecondForm::coActionGroundShot, "coActionGroundShot", new cSecondForm::QelCoArgsStrong(true));
  ASSERT_GT(until([&] { return f->mEffects[0]->currentTrack() == h("charge_eff"); }, 30), 0);
  const int charge = until([&] { return f->mEffects[0]->mActionHash == 0; }, 40);
  EXPECT_NEAR(charge, 20, 1);
  std::vector<int> shots;
  std::set<cNormalShell*> seen;
  for (int n = 0; n < 40; ++n) {
    for (cNormalShell* s : live<cNormalShell>(kShots))
      if (seen.insert(s).second) shots.push_back(n);
    frames(1);
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[1] - shots[0], 5) << "the shot track is shorter than five frames";
  EXPECT_EQ(shots[2] - shots[1], 5);
  int charged = 0;
  for (cNormalShell* s : seen) charged += s->isCharged() ? 1 : 0;
  EXPECT_EQ(charged, 1);
}

TEST_F(Bs07SecondFormTest, TheStrongYellowAirShotHasNoRecoilAndTheStrongGreenOneRecoilsUp) {
  cSecondForm* f = start();
  frames(2);
  for (int32_t element : {cSecondForm::kYellow, cSecondForm::kGreen}) {
    f->mElement = element;
    act(f, &cSecondForm::coActionAirShot, "coActionAirShot", new cSecondForm::QelCoArgsStrong(true));
    ASSERT_GT(until([&] { return f->mActionHash != h("coActionAirShot"); }, 80), 0);
    const float x = pos(f).x;
    float top = pos(f).y;
    const uint32_t shot = cSecondForm::getTrackHash(element == cSecondForm::kYellow ? cSecondForm::kShockwaveRound
                                                                                     : cSecondForm::kDownShotAir);
    ASSERT_GT(until([&] { return f->getCurrentTrack() == shot; }, 80), 0);
    const float y0 = pos(f).y;
    frames(8);
    top = std::max(top, pos(f).y);
    EXPECT_NEAR(pos(f).x, x, 1e-3f);
    if (element == cSecondForm::kYellow) EXPECT_NEAR(pos(f).y, y0, 1e-3f) << "no recoil";
    else EXPECT_GT(pos(f).y, y0 + 5.0f) << "straight up";
    ASSERT_GT(until([&] { return f->mActionHash == h("coActionStay"); }, 200), 0) << "it falls and lands";
    EXPECT_NEAR(pos(f).y, bs07test::kFloorTop, 0.5f);
  }
}

TEST_F(Bs07SecondFormTest, ItsDeathEndsItsShellsAndAlterEgosAndWaitsForBothBombRuns) {
  cSecondForm* f = start();
  frames(2);
  cNormalShell* shot = new cNormalShell(0, 0, 0, 0);
  shot->mAngle = 90.0f;
  spawn(shot, QelVec3(300, 100, 0), kShots);
  f->mElement = cSecondForm::kRed;
  f->spawnAlterEgo(QelVec3(300, 100, 0), 0);
  frames(3);
  const QelTWeakPointer<cSecondForm> form(f);
  setHp(f, 0);
  f->startActionDieCommon();
  frames(2);
  EXPECT_EQ(shot->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(shot->mActionHash, h("coActionDestroy"));
  EXPECT_EQ(f->mAlterEgos.front()->mActionHash, h("coActionDestroy"));
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_EQ(states.boss.mFlags & Flags::kDeathEnded, 0u) << "the bombs run first";
  ASSERT_GT(until([&] { return !form || form->isKill(); }, 1200), 0);
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

TEST_F(Bs07SecondFormTest, AFightRunsThroughEveryActionAndTheCombinationToItsEnd) {
  cSecondForm* f = start();
  const QelTWeakPointer<cSecondForm> form(f);
  std::set<uint32_t> seen;
  int32_t before = -1, comboStart = -1;
  std::vector<int32_t> combo;  // the elements shown through the first combination attack
  bool comboDone = false, blueChecked = false;
  int tiredFrames = 0;
  for (int n = 0; n < 9000 && form && !form->isKill(); ++n) {
    frames(1);
    if (!form) break;
    cSecondForm* g = form.get();
    seen.insert(g->mActionHash);
    const bool inCombo = g->mActionHash == h("coActionCombinationAttack") ||
                         g->mActionHash == h("coActionCombinationAttackEnd");
    if (inCombo && !comboDone) {
      if (comboStart < 0) comboStart = before;
      if (combo.empty() || combo.back() != g->mElement) combo.push_back(g->mElement);
      if (g->mElement == cSecondForm::kTired) ++tiredFrames;
      if (g->mInCombination && g->mElement == cSecondForm::kBlue && g->mAlterEgos.size() == 3 && !blueChecked) {
        std::vector<float> heights;
        for (const auto& e : g->mAlterEgos) {
          heights.push_back(e->mPlacedPos.y - g->mFloorY);
          EXPECT_TRUE(std::fabs(e->mPlacedPos.x - (g->mLeftWallX + 72.0f)) < 0.01f ||
                      std::fabs(e->mPlacedPos.x - (g->mRightWallX - 72.0f)) < 0.01f);
        }
        std::sort(heights.begin(), heights.end());
        EXPECT_EQ(heights, (std::vector<float>{112, 160, 208}));
        blueChecked = true;
      }
    } else if (comboStart >= 0) {
      comboDone = true;
    }
    before = g->mElement;
    // The player's hits, between the combination attacks.
    if (n % 120 == 119 && g->getHp() > 0 && !g->mInCombination) {
      setHp(g, std::max(0, g->getHp() - g->getHpMax() / 12));
      if (g->getHp() == 0) g->startActionDieCommon();
    }
  }
  EXPECT_TRUE(!form || form->isKill()) << "the fight ends";
  for (const char* a : {"coActionSlideMove", "coActionWarpMove", "coActionChangeElement", "coActionCombinationAttack",
                        "coActionCombinationAttackEnd"})
    EXPECT_EQ(seen.count(h(a)), 1u) << a;
  ASSERT_GE(comboStart, 0);
  std::vector<int32_t> expected = {0, 1, 0, 2, 4};
  if (comboStart != cSecondForm::kBlue) expected.insert(expected.begin(), cSecondForm::kBlue);
  for (int32_t e : {3, 0, 1, 0, 2, 4, 5}) expected.push_back(e);
  expected.push_back(comboStart);
  EXPECT_EQ(combo, expected) << "roll call, the six steps, tired, and back";
  EXPECT_TRUE(blueChecked);
  EXPECT_GE(tiredFrames, 220);
  EXPECT_LE(tiredFrames, 240);
}

}  // namespace

namespace {

// The demo's second arena: its set entry makes the form between the
// arena's walls, and the form is fought to its end there, its background
// colours playing on the stage's first scroll layer.
class Bs07SecondArenaTest : public Bs07SecondTest {
 protected:
  void SetUp() override {
    Bs07SecondTest::SetUp();
    installGameSetKinds();
    // The stage's scroll runs in the tree, so its sequences play out.
    scroll = startStageScroll(qeldemo::bs07StageScroll());
    QelSApplication::getInstance()->rootTask()->addChild(scroll);
    player = playerAt(QelVec3(qeldemo::kBs07SecondWalkInX, qeldemo::kBs07Floor + 8.0f, 0));
  }
  void TearDown() override {
    if (scroll) scroll->detach();
    Bs07SecondTest::TearDown();
  }
  cSecondForm* placeForm() {
    for (const qelsetdata::Set& set : qeldemo::bs07StageSets())
      for (const qelsetdata::Entry& e : set.entries) {
        if (e.kind != cBsWork07::kSecondFormKind) continue;
        const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
        EXPECT_EQ(r.create, &createBsWork07FromSet);
        QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
        place(cWork::castFrom(w), static_cast<int>(r.layer));
        return cSecondForm::dtiCast(w);
      }
    return nullptr;
  }
  QelScroll* scroll = nullptr;
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07SecondArenaTest, TheArenasFormIsFoughtToItsEndUnderItsChangingColours) {
  cSecondForm* f = placeForm();
  ASSERT_NE(f, nullptr);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  const QelTWeakPointer<cSecondForm> form(f);
  frames(3);
  EXPECT_FLOAT_EQ(f->mFloorY, qeldemo::kBs07Floor);
  EXPECT_NEAR(f->mLeftWallX, qeldemo::kBs07SecondLeft, 0.01f);
  EXPECT_NEAR(f->mRightWallX, qeldemo::kBs07SecondRight, 0.01f);
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  ASSERT_NE(scrolls, nullptr);
  std::set<uint32_t> colours;
  bool combination = false;
  for (int n = 0; n < 9000 && form && !form->isKill(); ++n) {
    frames(1);
    if (!form) break;
    cSecondForm* g = form.get();
    combination = combination || g->mActionHash == h("coActionCombinationAttack");
    if (QelScroll* scroll = scrolls->stageScroll())
      for (uint32_t e = 0; e < 6; ++e)
        for (uint32_t seq : {cSecondForm::getBgSequenceHash(e), cSecondForm::getBgFadeInHash(e)})
          if (seq != 0 && scroll->isSequencePlaying(seq)) colours.insert(seq);
    if (n % 120 == 119 && g->getHp() > 0 && !g->mInCombination) {
      g->charaHitControl()->mHp = std::max(0, g->getHp() - g->getHpMax() / 10);
      if (g->getHp() == 0) g->startActionDieCommon();
    }
  }
  EXPECT_TRUE(!form || form->isKill()) << "the fight ends";
  EXPECT_TRUE(combination);
  EXPECT_GE(colours.size(), 4u) << "fades and colours of several elements played";
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

}  // namespace
