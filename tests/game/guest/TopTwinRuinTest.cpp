// TwinRuin played as a player plays it: the gauge and the target it needs,
// the frozen then slowed world, the strikes and their chain, each enemy
// struck once and from alternating sides, the failures that spend nothing,
// and the pilot given back whole however the strike ends.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cOwnerLink.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cEffTwinRuinAfterImage.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshSkarleT03Control.h"
#include "game/scenes/cSlowManager.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/objseq/QelOsbWriter.h"

namespace {

using RuinControl = cPshSkarleT03Control;
using Ruin = cPshSkarleT03TwinRuin;
using RuinUnit = cEffSkarle_WarUrn_Top_Control;
constexpr int32_t kRuinKey = 29;

// An enemy of the enemy class with a body to hit and a counter window the
// test opens.
class cRuinTarget : public cEmWork {
 public:
  explicit cRuinTarget(int16_t hp) : cEmWork(0, 0, 0, 0, 0), mStartHp(hp) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cRuinTarget::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  void applyHitParam() override { useCharaHitControl(mStartHp); }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
  int16_t mStartHp;
};

class TopTwinRuin : public TopPilotTest {
 protected:
  void SetUp() override {
    TopPilotTest::SetUp();
    addPackage(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(8);
    info = cPlSkarleInformation::getInstance();
    ASSERT_NE(info, nullptr);
    room();
    guest = place(new cPlTSkarle, 4);
    game->setPlayer(guest);
    game->setPlayerKind(8);
    game->setGuestInfoPlayer(guest);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(guest);
    cPlWork::cLandingInfo landing;
    landing.position = tile(6, 7);
    guest->findLandingPos(landing);
    frames(6);
  }
  // The window opens once the enemy has run its first frame, which closes
  // every window.
  cRuinTarget* target(const QelVec3& at, float window, int16_t hp = 500) {
    cRuinTarget* e = place(new cRuinTarget(hp), 6);
    e->setPosition(at.x, at.y, at.z);
    frames(1);
    e->mCounterTime = window;
    return e;
  }
  void press() {
    hold(kRuinKey, true);
    frames(1);
    hold(kRuinKey, false);
  }
  // Presses the key, then runs until the action is over (at most the limit).
  int runStrike(int limit = 400) {
    press();
    return until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, limit);
  }
  Ruin* shot() const { return guest->mTwinRuin->getShot(); }
  bool lightOn() const {
    const RuinUnit::cMoveController_Top_PibBo* pibbo = guest->mSupportUnit->asTopPibBo();
    return pibbo != nullptr && pibbo->mLight != 0;
  }
  // Frames until a strike shot lives, and keeps it weakly.
  Ruin* waitForShot(QelTWeakPointer<Ruin>& keep) {
    until([&] { return shot() != nullptr; }, 120);
    keep = shot();
    return keep.get();
  }
  cPlSkarleInformation* info = nullptr;
  cPlTSkarle* guest = nullptr;
};

}  // namespace

TEST_F(TopTwinRuin, TheKeyNeedsSeventyInTheGaugeAndAnEnemyInItsWindow) {
  struct Case {
    float gauge;
    float window;
    bool starts;
  };
  const Case cases[] = {{69.9f, 600.0f, false}, {70.0f, 0.0f, false}, {70.0f, 600.0f, true}, {100.0f, 600.0f, true}};
  for (const Case& c : cases) {
    cRuinTarget* e = target(tile(16, 7), c.window);
    frames(1);
    info->mTopGauge = c.gauge;
    press();
    EXPECT_EQ(guest->mActionState == cPlTSkarle::kTwinRuin, c.starts) << c.gauge << " window " << c.window;
    if (c.starts) {
      // Paid once when the strike shot is made (the gauge refills after).
      until([&] { return guest->mTwinRuin->getShot() != nullptr; }, 120);
      EXPECT_NEAR(info->mTopGauge, c.gauge - 70.0f, 1e-4f) << c.gauge;
    }
    const int took = until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, 400);
    if (!c.starts) EXPECT_NEAR(info->mTopGauge, c.gauge, 1e-4f) << c.gauge;
    if (c.starts) {
      EXPECT_GT(took, 0);
      EXPECT_LT(e->getHp(), 500) << "the damage object hurt the enemy";
      EXPECT_EQ(e->mCounterTime, 0.0f) << "the strike closes the window";
    }
    e->setKill(true);
    frames(2);
  }
}

TEST_F(TopTwinRuin, AStrikeHidesThePilotSlowsTheWorldAndGivesThePilotBack) {
  cScene* scene = getCurrentScene();
  ASSERT_NE(scene, nullptr);
  cRuinTarget* e = target(tile(18, 9), 600.0f);
  frames(1);
  info->mTopGauge = 100.0f;
  press();
  ASSERT_EQ(guest->mActionState, cPlTSkarle::kTwinRuin);
  ASSERT_EQ(guest->mActionStep, 0);
  frames(1);
  // While the unit takes off the world stands still, but for the pilot's,
  // the shots' and the effects' channels.
  const float* rates = scene->getSlowManager()->mChannelRates;
  for (int ch : {0, 3, 4, 5, 7}) EXPECT_EQ(rates[ch], 0.0f) << "channel " << ch;
  for (int ch : {1, 2, 6}) EXPECT_EQ(rates[ch], 1.0f) << "channel " << ch;
  EXPECT_TRUE(lightOn());
  QelTWeakPointer<Ruin> strike;
  ASSERT_NE(waitForShot(strike), nullptr);
  frames(2);
  EXPECT_EQ(guest->mActionStep, 3);
  EXPECT_FALSE(guest->isBodyVisible());
  EXPECT_FALSE(guest->isOnDamageFloor());
  for (int ch : {0, 3, 4, 5, 7}) EXPECT_NEAR(rates[ch], 0.1f, 1e-5f) << "channel " << ch;
  // The shadow follows the strike shot's x at the target's height.
  ASSERT_NE(strike.get(), nullptr);
  EXPECT_NE(strike->mShadow.get(), nullptr);
  EXPECT_EQ(strike->mHitList.size(), 1u);
  EXPECT_GT(until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, 400), 0);
  EXPECT_EQ(strike.get(), nullptr);
  EXPECT_TRUE(guest->isBodyVisible());
  EXPECT_FALSE(lightOn());
  EXPECT_LT(e->getHp(), 500);
}

TEST_F(TopTwinRuin, TappingTheKeyChainsAStrikeOnTheNextEnemyForOnePayment) {
  cRuinTarget* first = target(tile(12, 7), 600.0f);
  cRuinTarget* second = target(tile(20, 4), 600.0f);
  info->mTopGauge = 100.0f;
  press();
  QelTWeakPointer<Ruin> strike;
  ASSERT_NE(waitForShot(strike), nullptr);
  const float paid = info->mTopGauge;
  EXPECT_NEAR(paid, 30.0f, 1e-4f);
  // Tapped every fourth frame until the strike is over: the second enemy
  // is struck; a third request finds nobody left and ends the strikes.
  float lowest = paid;
  size_t struck = 0;
  for (int f = 0; f < 400 && strike.get() != nullptr; ++f) {
    hold(kRuinKey, f % 4 == 0);
    struck = strike->mHitList.size();
    frames(1);
    lowest = std::fmin(lowest, info->mTopGauge);
  }
  hold(kRuinKey, false);
  frames(1);
  EXPECT_EQ(strike.get(), nullptr);
  EXPECT_EQ(struck, 2u);
  EXPECT_NEAR(lowest, paid, 1e-4f) << "the chain costs nothing more";
  EXPECT_LT(first->getHp(), 500);
  EXPECT_LT(second->getHp(), 500);
  EXPECT_NE(guest->mActionState, cPlTSkarle::kTwinRuin);
}

TEST_F(TopTwinRuin, TheStrikeRecordsItsSidesAndDropsARequestMadeBeforeAStrikeStarts) {
  target(tile(16, 7), 600.0f);
  target(tile(20, 4), 600.0f);
  target(tile(10, 2), 600.0f);
  frames(1);
  info->mTopGauge = 100.0f;
  press();
  QelTWeakPointer<Ruin> strike;
  ASSERT_NE(waitForShot(strike), nullptr);
  // Asked during the take-off: cleared when the first strike starts.
  strike->mChainRequest = 1;
  until([&] { return strike.get() == nullptr || !strike->mStrikeSides.empty(); }, 100);
  ASSERT_NE(strike.get(), nullptr);
  EXPECT_EQ(strike->mChainRequest, 0);
  // Asked during the first and the second strikes: three strikes, one on
  // each enemy, sides alternating.
  for (int f = 0; f < 600 && strike.get() != nullptr; ++f) {
    if (strike->mStrikeSides.size() < 3) strike->mChainRequest = 1;
    const std::vector<uint8_t> sides = strike->mStrikeSides;
    const size_t struck = strike->mHitList.size();
    frames(1);
    if (strike.get() == nullptr) {
      EXPECT_EQ(sides, (std::vector<uint8_t>{0, 1, 0}));
      EXPECT_EQ(struck, 3u);
    }
  }
  EXPECT_EQ(strike.get(), nullptr);
}

TEST_F(TopTwinRuin, FailuresSpendNothingAndEndTheLightMode) {
  // The target dies during the take-off.
  cRuinTarget* e = target(tile(16, 7), 600.0f);
  frames(1);
  info->mTopGauge = 80.0f;
  press();
  ASSERT_EQ(guest->mActionState, cPlTSkarle::kTwinRuin);
  e->setKill(true);
  EXPECT_GT(until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, 200), 0);
  EXPECT_NEAR(info->mTopGauge, 80.0f, 1e-4f);
  EXPECT_FALSE(lightOn());
  EXPECT_EQ(shot(), nullptr);
  frames(2);
  // The launch refused: the gauge fell below 70 during the take-off.
  target(tile(16, 7), 600.0f);
  frames(1);
  press();
  ASSERT_EQ(guest->mActionState, cPlTSkarle::kTwinRuin);
  info->mTopGauge = 60.0f;
  EXPECT_GT(until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, 200), 0);
  EXPECT_NEAR(info->mTopGauge, 60.0f, 1e-4f);
  EXPECT_FALSE(lightOn());
  EXPECT_TRUE(guest->isBodyVisible());
}

TEST_F(TopTwinRuin, ATargetThatDiesBeforeTheImpactGetsTheHitEffectButNoDamageObject) {
  cRuinTarget* e = target(tile(16, 7), 600.0f);
  frames(1);
  info->mTopGauge = 100.0f;
  press();
  QelTWeakPointer<Ruin> strike;
  ASSERT_NE(waitForShot(strike), nullptr);
  until([&] { return strike.get() == nullptr || !strike->mStrikeSides.empty(); }, 100);
  ASSERT_NE(strike.get(), nullptr);
  e->setHp(0);
  e->setKill(true);
  until([&] { return strike.get() == nullptr || !strike->mStrikeAtari.empty(); }, 100);
  ASSERT_NE(strike.get(), nullptr);
  EXPECT_EQ(strike->mStrikeAtari, (std::vector<uint8_t>{0}));
  EXPECT_GT(until([&] { return guest->mActionState != cPlTSkarle::kTwinRuin; }, 400), 0);
}

TEST_F(TopTwinRuin, ThePilotsDeathMidStrikeStillEndsTheLightMode) {
  target(tile(16, 7), 600.0f);
  frames(1);
  info->mTopGauge = 100.0f;
  press();
  QelTWeakPointer<Ruin> strike;
  ASSERT_NE(waitForShot(strike), nullptr);
  frames(3);
  ASSERT_TRUE(lightOn() || guest->mActionStep == 3);
  guest->changeAction(static_cast<cPlTHumanBase::Coroutine>(&cPlTSkarle::coActionDead), "coActionDead");
  frames(1);
  EXPECT_NE(guest->mActionState, cPlTSkarle::kTwinRuin);
  EXPECT_FALSE(lightOn());
}

TEST_F(TopTwinRuin, TheSearchTakesTheNearestEnemyThatMayBeCountered) {
  const QelVec3 from = tile(6, 7);
  cRuinTarget* closed = target(tile(7, 7), 0.0f);
  cRuinTarget* marked = target(tile(8, 7), 600.0f);
  marked->mStatusFlags |= 0x10;
  cRuinTarget* held = target(tile(9, 7), 600.0f);
  held->mStopClothActive = 1;
  cRuinTarget* far = target(tile(14, 7), 600.0f);
  cRuinTarget* near = target(tile(12, 7), 600.0f);
  target(tile(60, 7), 600.0f);  // off the screen
  frames(1);
  EXPECT_EQ(RuinControl::findTarget(from), near);
  const std::vector<QelTWeakPointer<cWork>> struck = {QelTWeakPointer<cWork>(near)};
  EXPECT_EQ(RuinControl::findTarget(from, &struck), far);
  near->mCounterTime = 0.0f;
  far->mCounterTime = 0.0f;
  EXPECT_EQ(RuinControl::findTarget(from), nullptr);
  (void)closed;
}

TEST_F(TopTwinRuin, TheImagesTakeOffConvergeAndComeDownOnTheirEasings) {
  // Take-off: 300 along the angle at the end, a quarter of it halfway.
  const QelVec3 s(100.0f, 50.0f, 0.0f);
  const QelVec3 end = Ruin::takeOffPoint(s, 30.0f, 10.0f);
  EXPECT_NEAR(end.x, 100.0f + 300.0f * std::cos(30.0f * 3.1415927f / 180.0f), 1e-3f);
  EXPECT_NEAR(end.y, 50.0f + 150.0f, 1e-3f);
  EXPECT_NEAR(Ruin::takeOffPoint(s, 150.0f, 5.0f).y, 50.0f + 150.0f * 0.25f, 1e-3f);
  // Strike starts: the pilot image from the right, then from the left.
  EXPECT_EQ(Ruin::strikeStartX(200.0f, true, false), 616.0f);
  EXPECT_EQ(Ruin::strikeStartX(200.0f, false, false), -216.0f);
  EXPECT_EQ(Ruin::strikeStartX(200.0f, true, true), -216.0f);
  // Ease-out in, ease-in out; halfway in is three quarters of the way.
  EXPECT_NEAR(Ruin::approachX(616.0f, 200.0f, 5.0f), 616.0f - 416.0f * 0.75f, 1e-3f);
  EXPECT_EQ(Ruin::approachX(616.0f, 200.0f, 12.0f), 200.0f);
  EXPECT_NEAR(Ruin::departX(200.0f, -216.0f, 5.0f), 200.0f - 416.0f * 0.25f, 1e-3f);
  EXPECT_EQ(Ruin::descentLift(0.0f), 300.0f);
  EXPECT_EQ(Ruin::descentLift(20.0f), 0.0f);
  EXPECT_NEAR(Ruin::descentLift(10.0f), 75.0f, 1e-3f);
}

TEST_F(TopTwinRuin, AGhostAppearsEachFrameUnitAndAllGoWithTheirTrail) {
  cObjSeq source;
  source.load(cPlTSkarle::kBodyFile, guest, 20);
  source.play(hashName("Right_Dash"));
  QelTWeakPointer<cEffTwinRuinAfterImage> trail =
      cEffTwinRuinAfterImage::create(tile(10, 7), cPlTSkarle::kBodyFile, source.get());
  frames(12);
  ASSERT_NE(trail.get(), nullptr);
  // One a frame, each showing for 8: the seven before this frame's, which
  // loads on its first step in the next.
  EXPECT_EQ(trail->liveGhosts(), 7);
  const std::vector<QelTWeakPointer<QelObjSeq>> ghosts = trail->mGhosts;
  trail->mEnd = 1;
  frames(2);
  EXPECT_EQ(trail.get(), nullptr);
  for (const QelTWeakPointer<QelObjSeq>& g : ghosts) EXPECT_EQ(g.get(), nullptr) << "a ghost outlived its trail";
}

// A ghost draws its root added onto what lies behind it; the rest of its
// nodes keep the file's blends, and the image it copies keeps its own.
TEST_F(TopTwinRuin, AGhostsRootNodeDrawsAddedAndNothingElseChangesItsBlend) {
  namespace w = qelosbwriter;
  w::Package probe = qeldemo::picture({"main"}, 8, 8, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
  w::Node root, body;
  root.name = "Root";
  root.tracks = {{w::kPosX, {{0, w::kStep, 0.0f}, {1, w::kStep, 0.0f}}}};
  body.name = "body";
  body.parent = "Root";
  body.colorBlend = 2;
  body.tracks = {{w::kCell, {{0, w::kStep, 0.0f}, {1, w::kStep, 0.0f}}}};
  probe.tracks.push_back({"Right_Dash", 1, {root, body}});
  addPackage("RuinGhostProbe.osb", probe);
  cObjSeq source;
  source.load("RuinGhostProbe.osb", guest, 20);
  source.play(hashName("Right_Dash"));
  QelTWeakPointer<cEffTwinRuinAfterImage> trail =
      cEffTwinRuinAfterImage::create(tile(10, 7), "RuinGhostProbe.osb", source.get());
  frames(3);
  ASSERT_NE(trail.get(), nullptr);
  ASSERT_FALSE(trail->mGhosts.empty());
  QelObjSeq* ghost = trail->mGhosts.front().get();
  ASSERT_NE(ghost, nullptr);
  const auto blendOf = [](QelObjSeq* seq, const char* node) {
    QelObjSeq::QelNode* n = seq->findNode(hashName(node));
    return n != nullptr && n->mSprite ? n->mSprite->mState.colorBlend : -1;
  };
  EXPECT_EQ(ghost->trackHash(), hashName("Right_Dash"));
  EXPECT_EQ(blendOf(ghost, "Root"), cEffTwinRuinAfterImage::kGhostDrawMode);
  EXPECT_EQ(blendOf(ghost, "body"), 2);
  EXPECT_EQ(blendOf(source.get(), "Root"), 1);
  trail->mEnd = 1;
  frames(2);
}

TEST_F(TopTwinRuin, AWorkLinkedToAnOwnerHangsInItsChildListUntilTheLinkIsCleared) {
  cRuinTarget* owner = target(tile(10, 7), 0.0f);
  cEffSkarleModeCantra* aura = cEffSkarleModeCantra::create(guest, true);
  linkToOwner(aura, owner);
  EXPECT_EQ(aura->getParent(), owner);
  linkToOwner(owner, aura);  // would close a loop: refused
  EXPECT_EQ(aura->getParent(), owner);
  linkToOwner(aura, nullptr);
  EXPECT_NE(aura->getParent(), owner);
  EXPECT_NE(aura->getParent(), nullptr);
}
