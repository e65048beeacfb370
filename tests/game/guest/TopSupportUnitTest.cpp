// The top-view support unit driven by the top-view guest: the urn's turn
// and its mirrored directions, the robot's own tracks, the Cantra mode's
// screen-wide stun, the RingBlade's reach and step and the light mode's
// flight of the bits.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshModeCantraStunHit.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"

namespace {

using Info = cPlSkarleInformation;
using Top = cEffSkarle_WarUrn_Top_Control;
using G = cPlTSkarle;

// An enemy that keeps what the hits it took did.
class cStunTarget : public toptest::cTestEnemy {
 public:
  cStunTarget() : cTestEnemy(10) {}
  // The base class handles the hit first, so the values kept here are what stands in the result
  // after it ran. Only the last hit's damage and reaction remain, while the count adds up over the
  // whole test.
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override {
    cTestEnemy::onDamage(contact, fresh, result, killed);
    ++hits;
    damage = result.mDamage;
    reaction = result.mReaction;
  }
  int hits = 0;
  // Minus one means not struck yet, which keeps an enemy that was missed apart from one that was
  // stunned for a damage of 0.
  int32_t damage = -1, reaction = -1;
};

// Gives each test a room and the guest's art packages, but no guest: a test that needs one calls
// guest(), and the last test does without.
class TopUnit : public TopPilotTest {
 protected:
  void SetUp() override {
    TopPilotTest::SetUp();
    addPackage(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(8);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
    room();
  }
  // Does by hand what the game needs to know a player: the game, the guest information and the
  // players' work group are each told of the guest before it lands. The three frames at the end
  // let the landing run before a test looks at it.
  G* guest(const QelVec3& at, float direction = 0.0f) {
    G* p = place(new G, 4);
    game->setPlayer(p);
    game->setPlayerKind(8);
    game->setGuestInfoPlayer(p);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo landing;
    landing.position = at;
    landing.direction = direction;
    p->findLandingPos(landing);
    frames(3);
    return p;
  }
  // Goes straight through the support unit, so it may only be called on a guest that has landed
  // through guest().
  Top::cMoveController_Top_PibBo* pibbo(G* p) { return p->mSupportUnit->asTopPibBo(); }
  // The kind and the definition are set before the enemy's first frame. The stun test varies just
  // these two to learn which works are struck and which are passed over.
  cStunTarget* target(const QelVec3& at, uint32_t kind = kWorkKindEnemy, uint32_t def = 0) {
    cStunTarget* e = place(new cStunTarget, 6);
    e->setType(kind);
    e->mWorkDef = def;
    e->setPosition(at.x, at.y, at.z);
    return e;
  }
  // Looks through the children of layer 5 and leaves out shots already marked for removal, so a
  // finished shot that still hangs in the list is not counted.
  std::vector<cPshModeCantraStunHit*> stunHits() {
    std::vector<cPshModeCantraStunHit*> out;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (cPshModeCantraStunHit* s = cPshModeCantraStunHit::dtiCast(n.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  Info* info = nullptr;
};

}  // namespace

TEST_F(TopUnit, DirectionTablesMirrorTwoFourAndSevenAndTheRobotHasAllEight) {
  struct Case {
    int32_t dir;
    bool mirrored;
    const char* urn;
    const char* bit;
    const char* move;
  };
  // Directions 2, 4 and 7 borrow the urn and bit tracks of 0, 3 and 5 and flip them, while the
  // robot has a track of its own for each. The last row is a direction outside 0 to 7, which gets
  // the answers of direction 0.
  const Case cases[] = {
      {0, false, "Pot_RingBlade_LeftDown", "Bit_LeftDown", "PibBo_Move_LeftDown"},
      {1, false, "Pot_RingBlade_Down", "Bit_Down", "PibBo_Move_Down"},
      {2, true, "Pot_RingBlade_LeftDown", "Bit_LeftDown", "PibBo_Move_RightDown"},
      {3, false, "Pot_RingBlade_Left", "Bit_Left", "PibBo_Move_Left"},
      {4, true, "Pot_RingBlade_Left", "Bit_Left", "PibBo_Move_Right"},
      {5, false, "Pot_RingBlade_LeftUp", "Bit_LeftUp", "PibBo_Move_LeftUp"},
      {6, false, "Pot_RingBlade_Up", "Bit_Up", "PibBo_Move_UP"},
      {7, true, "Pot_RingBlade_LeftUp", "Bit_LeftUp", "PibBo_Move_RightUP"},
      {9, false, "Pot_RingBlade_LeftDown", "Bit_LeftDown", "PibBo_Move_LeftDown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Top::isMirrored(c.dir), c.mirrored) << c.dir;
    EXPECT_EQ(Top::urnTrack(Top::kRingBlade, c.dir), hashName(c.urn)) << c.dir;
    EXPECT_EQ(Top::bitTrack(c.dir), hashName(c.bit)) << c.dir;
    EXPECT_EQ(Top::robotTrack(2, c.dir), hashName(c.move)) << c.dir;
  }
  EXPECT_EQ(Top::urnTrack(Top::kCantra, 6), hashName("Pot_FlintNova_Up")) << "the Cantra weapon shows FlintNova's urn";
  EXPECT_EQ(Top::urnPalette(Top::kCantra), hashName("Pot_CantraTrigger"));
}

TEST_F(TopUnit, TheUrnTurnsSixDegreesAnUpdateSoAReversalTakesThirty) {
  G* p = guest(tile(12, 7));
  ASSERT_EQ(p->mFacingDir, 6) << "a landing of direction 0 faces up";
  // At 6 degrees an update a half turn, the longest there is, takes 30 frames, so 40 are enough
  // for the heading to settle from wherever it began.
  frames(40);
  EXPECT_NEAR(pibbo(p)->mHeading, 90.0f, 0.01f);
  // The key is down for a single frame. The facing flips at once, and the heading goes on turning
  // toward it after the release.
  hold(25, true);
  frames(1);
  hold(25, false);
  std::vector<float> headings;
  for (int i = 0; i < 32; ++i) {
    frames(1);
    headings.push_back(pibbo(p)->mHeading);
  }
  for (size_t i = 1; i < headings.size(); ++i) {
    float step = std::fabs(headings[i] - headings[i - 1]);
    // The heading wraps at 360, so a turn from 3 to 357 first reads as 354 and is brought back to
    // its true 6 degrees.
    if (step > 180.0f) step = 360.0f - step;
    EXPECT_LE(step, 6.0f + 1e-3f) << i;
  }
  // If no heading comes near 270, the search gives 32, the size of the list, and the check below
  // fails. The frame with the key down is not recorded, so the 30th update lands at index 28, or
  // at 29 if the turn begins a frame later.
  const int reached = int(std::find_if(headings.begin(), headings.end(),
                                       [](float h) { return std::fabs(h - 270.0f) < 0.01f; }) -
                          headings.begin());
  EXPECT_NEAR(reached, 29, 1) << "180 degrees at 6 a frame";
  // The facing is written directly, without a key, and the frames after it let the urn finish its
  // turn before the shown direction is read.
  p->mFacingDir = 4;
  frames(40);
  EXPECT_EQ(pibbo(p)->mShownDir, 4);
  EXPECT_EQ(p->mSupportUnit->mInfo->mPibBo->mScale.x, -1.0f) << "right draws the left track mirrored";
}

TEST_F(TopUnit, TheCantraModeBecomesTheRobotUnmirroredAndStunsTheScreenOnce) {
  G* p = guest(tile(12, 7));
  p->mFacingDir = 4;
  frames(40);
  info->gauge(Info::kCantraGauge) = 100.0f;
  // The stun covers the screen, so the targets are placed around the camera and not around the
  // guest. That keeps them inside it wherever the room's camera stands.
  QelVec3 camera;
  getCameraPos(camera);
  cStunTarget* weak = target(camera + QelVec3(-150, 60, 0));
  cStunTarget* strong = target(camera + QelVec3(150, -60, 0));
  // The reaction table starts at kFirstReactionType, so the slot for type 30 is 30 minus that.
  // Only this enemy answers with reaction 4; the weak one keeps its defaults.
  strong->charaHitControl()->mReactions[30 - cHitControlChara::kFirstReactionType] = 4;
  cStunTarget* boss = target(camera + QelVec3(0, 80, 0), kWorkKindBoss);
  // 0x501 is 1281, the middle one of the three spared definitions.
  cStunTarget* spared = target(camera + QelVec3(60, 0, 0), kWorkKindEnemy, 0x501);
  cStunTarget* gimmick = target(camera + QelVec3(-60, 0, 0), kWorkKindGimmick);
  frames(1);
  pibbo(p)->mMode = 1;
  frames(1);
  ASSERT_EQ(stunHits().size(), 1u) << "made on the mode's first frame";
  frames(3);
  EXPECT_TRUE(stunHits().empty()) << "gone after its frame";
  // The stun counts as a hit on all three but takes nothing from their 10 points. The weak enemy
  // is struck as well; only its reaction differs.
  for (cStunTarget* e : {weak, strong, boss}) {
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(e->damage, 0);
    EXPECT_EQ(e->getHp(), 10);
  }
  EXPECT_NE(weak->reaction, 4) << "reactions below 4 are not stunned";
  EXPECT_EQ(strong->reaction, 4);
  EXPECT_EQ(spared->hits, 0) << "definitions 1280 to 1282 are never touched";
  EXPECT_EQ(gimmick->hits, 0);
  EXPECT_EQ(p->mSupportUnit->mInfo->mPibBo->mScale.x, 1.0f) << "the robot is never mirrored";
  frames(30);
  EXPECT_EQ(pibbo(p)->mModeState, 3);
  EXPECT_EQ(pibbo(p)->mTransformed, 1);
  // The mode again after it ended: a new stun.
  pibbo(p)->mMode = 0;
  // The robot has to change back before the mode is set again, since the second stun belongs to a
  // new start of the mode.
  frames(60);
  EXPECT_EQ(pibbo(p)->mTransformed, 0);
  pibbo(p)->mMode = 1;
  frames(2);
  EXPECT_EQ(weak->hits, 2);
}

TEST_F(TopUnit, TheRingReachesAtMostNinetySixTowardATargetAtEightAFrame) {
  const QelVec3 c(100, 100, 0);
  struct Case {
    QelVec3 target;
    QelVec3 base;
  };
  // From (100, 100) a target 300 to the right is cut to 96, giving 196, and one 50 away is reached
  // exactly. One 400 above gives 100 - 96 = 4, and a target that is not a number leaves the ring
  // at the centre.
  for (const Case& k : {Case{{400, 100, 0}, {196, 100, 0}}, Case{{150, 100, 0}, {150, 100, 0}},
                        Case{{100, -300, 0}, {100, 4, 0}}, Case{{NAN, 0, 0}, {100, 100, 0}}}) {
    const QelVec3 b = Top::cMoveController_RingBlade_Top::reachToward(c, &k.target);
    EXPECT_NEAR(b.x, k.base.x, 1e-3f);
    EXPECT_NEAR(b.y, k.base.y, 1e-3f);
  }
  G* p = guest(tile(6, 7), 0.5f);
  toptest::cTestEnemy* e = enemy(tile(20, 7), 10);
  frames(1);
  p->mLockOn->lockTarget(e, 300.0f);
  info->mTopWeapon = Top::kRingBlade;
  p->mSupportUnit->requestRingBlade(p);
  ASSERT_TRUE(p->mSupportUnit->isRingBladeFiring(p));
  QelVec3 centre;
  // Taken once before the loop, so the distances below hold only while the guest stands still.
  p->getCenterPos(centre);
  QelVec3 last = p->mSupportUnit->getRingBladePos();
  float farthest = 0.0f;
  // 96 pixels at 8 a frame take 12 frames, so 20 show both the way out and that the ring goes no
  // farther.
  for (int i = 0; i < 20; ++i) {
    frames(1);
    const QelVec3 b = p->mSupportUnit->getRingBladePos();
    EXPECT_LE(std::hypot(b.x - last.x, b.y - last.y), 8.0f + 1e-3f) << i;
    farthest = std::max(farthest, std::hypot(b.x - centre.x, b.y - centre.y));
    last = b;
  }
  EXPECT_NEAR(farthest, 96.0f, 0.5f);
  info->mTopWeapon = Top::kFlintNova;
  frames(2);
  EXPECT_FALSE(p->mSupportUnit->isRingBladeFiring(p)) << "a weapon change ends the ring";
  EXPECT_EQ(p->mSupportUnit->getRingBladePos().x, 0.0f);
}

TEST_F(TopUnit, InTheLightModeTheBitsStopThirtyTwoPixelsBeyondTheScreen) {
  G* p = guest(tile(12, 7));
  frames(10);
  p->mSupportUnit->startLightPibBo(p);
  frames(90);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  ASSERT_NE(scenes, nullptr);
  std::vector<QelVec3> stopped;
  for (int i = 0; i < Top::kBitCount; ++i) {
    const QelVec3 b = p->mSupportUnit->getBitPos(i);
    const float out = scenes->getOffScreenDistance(b);
    // The stop is a band and not a single value: a bit may pass the 32 pixel mark by less than 40
    // before it halts.
    EXPECT_GE(out, 32.0f) << i;
    EXPECT_LT(out, 32.0f + 40.0f) << i;
    stopped.push_back(b);
  }
  frames(10);
  // Compared exactly, so even a slow drift after the stop would show.
  for (int i = 0; i < Top::kBitCount; ++i) EXPECT_EQ(p->mSupportUnit->getBitPos(i).x, stopped[i].x) << i;
  EXPECT_GE(pibbo(p)->mLightState, 3) << "the light is hidden";
  p->mSupportUnit->endLightPibBo(p);
  frames(2);
  EXPECT_EQ(pibbo(p)->mLight, 0);
}

TEST_F(TopUnit, AStunWhoseEndIsHeldUpStrikesNoMoreThanItsOneFrame) {
  QelVec3 camera;
  getCameraPos(camera);
  cStunTarget* e = target(camera + QelVec3(40, 20, 0));
  frames(1);
  // Spawned without a guest or a mode, so nothing but the shot itself can limit how often it
  // strikes.
  cPshModeCantraStunHit* hit = cPshModeCantraStunHit::spawn();
  ASSERT_NE(hit, nullptr);
  frames(1);
  EXPECT_EQ(e->hits, 1);
  // As if the scene paused or the pilot died before the shot's second
  // frame: its main step never ends it.
  hit->stopCoroutines(cActWork::kMainPriority);
  frames(5);
  EXPECT_EQ(e->hits, 1) << "the screen's rectangle was handed over once";
  EXPECT_TRUE(hit->mStunRects.mAttackRects.empty());
  // With its main step stopped the shot cannot end itself, so the test removes it.
  hit->setKill(true);
}
