// The S14 mimic as a player meets it: disguised it is out of every
// collision and never targeted; a player in its reveal area (or a hit)
// unmasks it for good; then the HP form drifts through water and trails
// bubbles, the SP form hops away from the player, and the retry-point form
// rises and fires its beam, waiting for the beam to end each time.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkS14.h"
#include "game/enemy_shots/cEshWorkEmS14.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// Water of map-code kind 15, open and solid.
constexpr uint32_t kWater = 0x08000000u;
// Both bits are set, so the tile counts as water and still stops a body.
constexpr uint32_t kSolidWater = 0x08000000u | enemytest::kSolid;
constexpr float kS14Floor = 16.0f;

// An S14 that notes its sounds and can be set moving in a given direction.
struct S14 : cEmWorkS14 {
  explicit S14(int32_t form) : cEmWorkS14(form, 0, 0, 0, 0) {}
  // Notes the label of each call and hands back a null sound, so count() tells how often a sound
  // was asked for.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  // Starts the HP move action in a direction the test picks, so that chooseHpMoveDir() has no say
  // in the first move. Direction 0 is up.
  void move(int32_t dir) { changeAction(&cEmWorkS14::coActionHpMove, "coActionHpMove", new QelCoArgscoActionHpMove(dir)); }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  // Compares hashes of names, so a misspelt action name simply never matches, and a check that
  // expects false would pass with it.
  bool in(const char* action) const { return mActionHash == hashName(action); }
  std::vector<uint32_t> sounds;
};

class S14Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS14Package, qeldemo::s14Package());
    addPackage(qeldemo::kS14RetryPackage, qeldemo::s14RetryPackage());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // '#' solid, 'w' water, 'W' solid water, one string per tile row, top first.
  void waterStage(const std::vector<std::string>& rows) {
    // A character with no entry here, such as '.', stands for open air. The last string is the row
    // whose underside is at y 0.
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'w', kWater}, {'W', kSolidWater}}));
  }
  // Position and facing are set before the S14 enters the scene, so its first frame already sees
  // them. The reference in held keeps the object readable after setKill().
  S14* s14(int32_t form, float x, float y, int32_t facing = cActWork::kDirRight) {
    S14* s = new S14(form);
    s->setPosition(x, y, 0);
    emside::faceTo(*s, facing);
    place(s, 6);
    held.emplace_back(s);
    return s;
  }
  // Puts an attacker on the target's centre for a single frame and then kills it, so one call
  // cannot go on hitting in later frames.
  void strike(cWork* target, float power = 1.0f) {
    QelVec3 c;
    target->getCenterPos(c);
    HitActor* a = place(new HitActor(nullptr, "A", 0, c.x, c.y), 5);
    a->setAttacks({attackOf(power)});
    a->attack(0, 0, 8, 0);
    frames(1);
    a->setKill(true);
  }
  std::vector<cWork::SPtr> held;
};

TEST_F(S14Test, EachFormUnmasksForAPlayerInsideItsRevealAreaAndNotOnePixelOutside) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  struct Case {
    int32_t form, facing;
    float dx, dy;  // the player's centre from the S14's position
    bool reveals;
  };
  // Form 0 reaches 40 each way. Form 1 reaches 56 sideways and from 0 to 64 up, so a centre 1
  // below it reveals nothing. Form 2 looks ahead: its area is centred 48 in front, 96 wide to each
  // side and from 0 to 96 up. Facing left that runs from -48 - 96 = -144 to -48 + 96 = 48, which
  // is why -144 reveals and 49 does not.
  const Case cases[] = {
      {0, 0, 40, 0, true},    {0, 0, 41, 0, false},   {0, 0, -40, 40, true},  {0, 0, 0, 41, false},
      {1, 0, 56, 0, true},    {1, 0, -56, 64, true},  {1, 0, 0, -1, false},   {1, 0, 57, 32, false},
      {1, 0, 0, 65, false},   {2, 1, -48, 48, true},  {2, 1, -144, 96, true}, {2, 1, -48, 97, false},
      {2, 1, 49, 48, false},  {2, 0, 48, 48, true},   {2, 0, 145, 48, false},
  };
  for (const Case& c : cases) {
    // It turns to the player at its start: the player comes from that side.
    const QelVec3 at(200, 100, 0);
    // 190 sideways and 130 up lies beyond the farthest reach in the table (145 ahead is already
    // outside, as is 97 up), so the two settling frames cannot unmask it.
    playerCentreAt(p, at.x + (c.facing == cActWork::kDirLeft ? -190.0f : 190.0f), at.y + 130);
    S14* s = s14(c.form, at.x, at.y, c.facing);
    frames(2);
    ASSERT_EQ(s->mDirection, c.facing);
    EXPECT_TRUE(s->isUntargetable());
    playerCentreAt(p, at.x + c.dx, at.y + c.dy);
    frames(1);
    const std::string what = std::to_string(c.form) + " at " + std::to_string(c.dx) + "," + std::to_string(c.dy);
    EXPECT_EQ(!s->in("coActionFakeStay"), c.reveals) << what;
    EXPECT_EQ(s->isUntargetable(), !c.reveals) << what;
    s->setKill(true);
    frames(1);
  }
}

TEST_F(S14Test, DisguisedItIsNotHitDoesNotHurtAndOnceHitItUnmasks) {
  openStage();
  playerAt({380, 200, 0});
  S14* s = s14(cEmWorkS14::kSpForm, 200, kS14Floor);
  frames(2);
  // Something of the player's side lies on its body and strikes it.
  std::vector<std::string> log;
  // The body shares the disguised S14's place, and a hit it took would be written to log. An empty
  // log after 30 frames shows that touching the disguise does no damage.
  HitActor* body = place(new HitActor(&log, "B", 0, 200, kS14Floor + 9), 5);
  body->defend(0, 0, 16);
  const int32_t own = s->getHp();
  strike(s);
  frames(30);
  EXPECT_TRUE(log.empty()) << "its body hurts nothing";
  EXPECT_EQ(s->getHp(), own) << "the attack passed through";
  EXPECT_TRUE(s->in("coActionFakeStay"));
  body->setKill(true);
  // A hit that lands (the disguise forced off) unmasks it.
  s->mDamaged = 1;
  // The flag is set by hand because a strike passes through a disguised S14. One frame must be
  // enough for it to leave the disguise.
  frames(1);
  EXPECT_TRUE(s->in("coActionSpEndFake"));
  EXPECT_FALSE(s->isUntargetable());
}

TEST_F(S14Test, AnHpFormWithoutOpenWaterAroundItGoesUpAndStopsAfterOneFrameOfMotion) {
  openStage();
  playerAt({380, 200, 0});
  S14* s = s14(cEmWorkS14::kHpForm, 200, 100);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->chooseHpMoveDir(), 0);
  frames(1);
  const float y = pos(s).y;
  s->move(0);
  frames(3);
  EXPECT_NEAR(pos(s).y, y + 1.0f, 0.01f) << "one frame of motion up";
  EXPECT_FALSE(s->hasTweenChannel(QelObjController::kPosY));
  EXPECT_EQ(s->count(cEmWorkS14::kHpMoveSound), 1);
  // until() returns the number of frames it ran. Part of the rest has already passed within the
  // three frames above, so a rest of 40 may be seen as 38.
  const int rest = until([&] { return s->count(cEmWorkS14::kHpMoveSound) == 2; }, 60);
  EXPECT_GE(rest, 38);
  EXPECT_LE(rest, 41) << "40 frames of rest, then it chooses again";
}

TEST_F(S14Test, AnHpFormStopsAtAWallAtOnceAndBrakesOver120FramesBeforeTheWaterEnds) {
  // Water 10 tiles high; the upper case has a ceiling of solid water.
  for (const bool wall : {true, false}) {
    std::vector<std::string> rows(4, std::string(26, wall ? 'W' : '.'));
    for (int r = 0; r < 10; ++r) rows.push_back(std::string(26, 'w'));
    rows.push_back(std::string(26, '#'));
    waterStage(rows);
    playerAt({380, 230, 0});
    S14* s = s14(cEmWorkS14::kHpForm, 200, 20);
    frames(1);
    s->move(0);
    // Ten water rows of 16 pixels stand on the floor row: 16 + 10 * 16 = 176.
    const float top = 176.0f;  // the water's top
    int moving = 0;
    int braking = -1;
    float yAtBrake = 0.0f;
    // The move's tween may not exist yet in the first two frames, so n < 2 keeps the loop going.
    // After that a missing channel means the S14 has come to rest. The limit of 300 ends a move
    // that never stops.
    for (int n = 0; n < 300 && (s->hasTweenChannel(QelObjController::kPosY) || n < 2); ++n) {
      frames(1);
      ++moving;
      if (braking < 0 && s->hasTweenChannel(QelObjController::kPosY) &&
          s->getTweenVelocity(QelObjController::kPosY) < 0.999f) {
        braking = moving;
        yAtBrake = pos(s).y;
      }
    }
    const float boxTop = pos(s).y + cEmWorkS14::kHpHeight;
    if (wall) {
      EXPECT_EQ(braking, -1) << "no braking into a wall";
      EXPECT_NEAR(boxTop, top, 1.5f) << "its box against the ceiling";
    } else {
      ASSERT_GT(braking, 0);
      // An even slowdown from 1 pixel a frame to rest over 120 frames covers 120 / 2 = 60 pixels.
      // Seeing the end 60 ahead therefore leaves just enough room to stop below the surface.
      EXPECT_NEAR(yAtBrake + cEmWorkS14::kHpHeight + 60.0f, top, 2.0f) << "it saw the end 60 ahead";
      EXPECT_GE(moving - braking, 100);
      EXPECT_LE(moving - braking, 121) << "120 frames at most";
      EXPECT_LE(boxTop, top + 0.5f) << "at rest still in the water";
      EXPECT_GT(boxTop, top - 4.0f);
    }
    s->setKill(true);
    frames(1);
  }
}

TEST_F(S14Test, TheRevealedHpFormTrailsABubbleEvery30FramesThatRisesInWaterOnly) {
  std::vector<std::string> rows(4, std::string(26, '.'));
  for (int r = 0; r < 10; ++r) rows.push_back(std::string(26, 'w'));
  rows.push_back(std::string(26, '#'));
  waterStage(rows);
  cTestPlayer* p = playerAt({380, 230, 0});
  S14* s = s14(cEmWorkS14::kHpForm, 200, 20);
  playerCentreAt(p, 230, 30);
  ASSERT_GT(until([&] { return s->getCurrentTrack() == hashName("HP_Move"); }, 60), 0);
  EXPECT_EQ(s->count(cEmWorkS14::kHpRevealSound), 1);
  using Bubble = cEmWorkS14::cEffWorkS14Bubble;
  const int first = until([&] { return !live<Bubble>(cEmWorkS14::kBubbleGroup).empty(); }, 60);
  EXPECT_GE(first, 30);
  EXPECT_LE(first, 31);
  // The count reaches two only if the first bubble is still rising. 30 frames at 2 a frame lift it
  // 60 pixels, which is short of the surface.
  const int second = until([&] { return live<Bubble>(cEmWorkS14::kBubbleGroup).size() == 2; }, 60);
  EXPECT_GE(second, 30);
  EXPECT_LE(second, 31);
  // One in the open air goes on its first frame; one deep in water rises
  // 2 a frame until it reaches the surface.
  Bubble* dry = Bubble::createAt({100, 200, 0});
  dry->attachToLayer(cEmWorkS14::kBubbleGroup, nullptr);
  Bubble* wet = Bubble::createAt({60, 20, 0});
  wet->attachToLayer(cEmWorkS14::kBubbleGroup, nullptr);
  held.emplace_back(dry);
  held.emplace_back(wet);
  frames(1);
  EXPECT_TRUE(dry->isKill());
  EXPECT_FALSE(wet->isKill());
  // From y 20 to the surface at 176 is 156 pixels, about 78 frames at 2 a frame. A life under 300
  // shows that the surface ended it and not its time limit.
  const int life = until([&] { return wet->isKill(); }, 400);
  EXPECT_NEAR(pos(wet).y, 176.0f, 3.0f);
  EXPECT_LT(life, 300);
}

TEST_F(S14Test, ABubbleThatStaysInWaterVanishesAfter300Frames) {
  // Sixty rows of water put the surface at 16 + 960 = 976. In 300 frames the bubble climbs 600
  // pixels, from 20 to 620, so it cannot leave the water before its time is up.
  std::vector<std::string> rows(60, std::string(26, 'w'));
  rows.push_back(std::string(26, '#'));
  waterStage(rows);
  playerAt({380, 230, 0});
  auto* b = cEmWorkS14::cEffWorkS14Bubble::createAt({60, 20, 0});
  b->attachToLayer(cEmWorkS14::kBubbleGroup, nullptr);
  held.emplace_back(b);
  const int life = until([&] { return b->isKill(); }, 400);
  EXPECT_GE(life, 300);
  EXPECT_LE(life, 302);
  EXPECT_NEAR(pos(b).y, 20.0f + 2.0f * static_cast<float>(life), 4.0f);
}

TEST_F(S14Test, TheSpFormsFirstHopGoesAwayFromThePlayerAndStraightAboveSendsItLeft) {
  struct Case {
    float dx, dy;
    float sign;  // the hop's direction
  };
  // All three spots lie inside the SP form's reveal area, 56 sideways and 64 up: the highest is 9
  // + 40 = 49 above its feet. With dx 0 the player is on neither side, and the hop goes left.
  for (const Case c : {Case{-40, 10, 1.0f}, Case{40, 10, -1.0f}, Case{0, 40, -1.0f}}) {
    openStage();
    cTestPlayer* p = playerAt({380, 200, 0});
    S14* s = s14(cEmWorkS14::kSpForm, 200, kS14Floor);
    frames(2);
    playerCentreAt(p, 200 + c.dx, kS14Floor + 9 + c.dy);
    ASSERT_GT(until([&] { return s->count(cEmWorkS14::kSpHopSound) == 1; }, 80), 0);
    const float x = pos(s).x;
    ASSERT_GT(until([&] { return s->count(cEmWorkS14::kSpLandSound) == 1; }, 200), 0) << c.dx;
    EXPECT_GT((pos(s).x - x) * c.sign, 20.0f) << c.dx << "," << c.dy;
    EXPECT_NEAR(pos(s).y, kS14Floor, 0.5f);
    s->setKill(true);
    frames(1);
  }
}

TEST_F(S14Test, TheRetryPointWaitsForItsBeamBeforeAttackOutAndDiesWithFourEffectsRaisedOrOneAtRest) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  S14* s = s14(cEmWorkS14::kRetryForm, 100, kS14Floor);
  // 50 ahead and 48 up is inside the retry-point form's area, so this both unmasks it and sets off
  // the attack.
  playerCentreAt(p, 150, kS14Floor + 48);
  ASSERT_GT(until([&] { return s->in("coActionRetryPointAttack"); }, 200), 0);
  EXPECT_EQ(s->count(cEmWorkS14::kAttackInSound), 1);
  EXPECT_EQ(s->mCenterOffset.y, 36.0f);
  std::vector<cEshWorkEmS14*> beams = live<cEshWorkEmS14>(cEmWorkS14::kBeamGroup);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(pos(beams[0]).x, 164.0f);
  EXPECT_EQ(pos(beams[0]).y, kS14Floor + 48);
  frames(60);
  EXPECT_EQ(s->getCurrentTrack(), hashName("Attack_Loop")) << "the beam still runs";
  beams[0]->setKill(true);
  frames(2);
  EXPECT_EQ(s->getCurrentTrack(), hashName("Attack_Out"));
  EXPECT_EQ(s->count(cEmWorkS14::kAttackOutSound), 1);
  ASSERT_GT(until([&] { return s->getCurrentTrack() == hashName("Wait"); }, 60), 0);
  EXPECT_EQ(s->mCenterOffset.y, 0.0f);
  // It dies at rest (one effect), and a second one dies raised (four).
  s->startActionDieCommon();
  frames(1);
  EXPECT_EQ(effectsPlaying("Death_M"), 1);
  S14* raised = s14(cEmWorkS14::kRetryForm, 260, kS14Floor, cActWork::kDirLeft);
  playerCentreAt(p, 210, kS14Floor + 48);
  ASSERT_GT(until([&] { return raised->in("coActionRetryPointAttack"); }, 200), 0);
  frames(5);
  // Effects of the first death may still be playing, so the check below counts the increase.
  const int before = effectsPlaying("Death_M");
  raised->startActionDieCommon();
  frames(1);
  EXPECT_EQ(effectsPlaying("Death_M") - before, 4);
}

TEST_F(S14Test, AnUnknownFormIsAnInertS14ThatCanBeHitAndTheSetKindMakesEachForm) {
  openStage();
  cTestPlayer* p = playerAt({380, 200, 0});
  S14* s = s14(7, 200, kS14Floor);
  // 10 ahead and 5 up is inside the reveal area of each of the three known forms, so staying in
  // HP_Wait shows that form 7 has no disguise to drop.
  playerCentreAt(p, 210, kS14Floor + 5);
  frames(20);
  EXPECT_FALSE(s->isUntargetable());
  EXPECT_STREQ(s->getHitParamLabel(), "EMV14_01");
  EXPECT_EQ(s->getCurrentTrack(), hashName("HP_Wait")) << "the HP form's body, never unmasking";
  const int32_t hp = s->getHp();
  strike(s);
  frames(1);
  EXPECT_LT(s->getHp(), hp);
  const char* labels[3] = {"EMV14_01", "EMV14_02", "EMV14_03"};
  for (uint8_t form = 0; form < 3; ++form) {
    cEmWorkS14* e = cEmWorkS14::dtiCast(cEmWorkS14::createFromSet({120, 40, 0}, 0, form, 0, 0, 0, 0));
    ASSERT_NE(e, nullptr);
    held.emplace_back(e);
    EXPECT_EQ(e->form(), form);
    EXPECT_EQ(pos(e).x, 120.0f);
    EXPECT_STREQ(e->getHitParamLabel(), labels[form]);
    EXPECT_EQ(e->mWorkDef, cEmWorkS14::kWorkDef);
  }
}

}  // namespace
