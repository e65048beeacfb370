// Boss 04's shots as a player meets them, fired by a stand-in head over a
// floor whose top is y 16, with the arena's right wall at x 800.
#include <cmath>
#include <numbers>
#include <vector>

#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWorkBs04.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBossShots.h"

namespace {

// Steps a small scene frame by frame and checks where boss 04's shots are, which animation track
// they play and what they do to the player. The fixture builds the stage and one idle head, and a
// shot made through it takes that head as master unless the test passes another. The head's
// action, angle and empty flag are plain fields, so a test steers a shot by setting them before
// making it, and ends a charge or a beam by changing them between frames. Head and shots stay
// referenced in one list, so they can still be read after they are killed.
constexpr float kWall = 800.0f;

// The head as its shots read it: its action, angle and display-sort value.
struct Head : cEmWork, cEshBs04Head {
  // Yields forever, so the head neither acts nor ends by itself and changes only when a test
  // writes its fields.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  int32_t getHeadAction() override { return action; }
  float getHeadAngle() override { return angle; }
  float getDispSortValue() override { return 0.0f; }
  bool isHpEmpty() override { return empty; }
  // Zero is none of the actions the shots wait on; tests write it to make the head let go.
  int32_t action = 0;
  float angle = 0.0f;
  bool empty = false;
};

// A player that notes the contacts that knock it up.
struct Held : cTestPlayer {
  void enterSpecialState(const QelHitContact& contact) override { contacts.push_back(&contact); }
  // Addresses, not copies: they may be compared with a contact the test still owns, but not read
  // through once that contact may be gone.
  std::vector<const QelHitContact*> contacts;
};

class EshBs04Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs04Package, qeldemo::bs04ShotPackage());
    std::vector<std::string> rows(14, std::string(60, '.'));
    // Cells are 16 wide, so column 50 begins at x 800, the value of kWall.
    for (std::string& r : rows) r[50] = '#';
    // Added last, the solid row is the lowest one, and its one cell of height puts the floor's top
    // at y 16.
    rows.push_back(std::string(60, '#'));
    stage(rows);
    head = place(new Head, 6);
    head->setPosition(300, 150, 0);
    held.emplace_back(head);
  }
  void TearDown() override {
    // The references go before the base class takes the scene down.
    held.clear();
    EnemySceneTest::TearDown();
  }
  cEshWorkBs04* shot(int32_t kind, int32_t b, const QelVec3& at, const QelVec3& target = {}, cWork* master = nullptr) {
    cEshWorkBs04* s = cEshWorkBs04::create(master ? master : head, kind, b, at, target, 0);
    held.emplace_back(s);
    return s;
  }
  static bool plays(const cEshWorkBs04* s, const char* name) { return track(s->mSeq.get()) == hashName(name); }
  // Filters the live shots by their first creation argument. Callers index the result and take its
  // back as the last one laid, so they rely on live() listing shots in order of creation.
  std::vector<cEshWorkBs04*> ofKind(int32_t kind) {
    std::vector<cEshWorkBs04*> out;
    for (cEshWorkBs04* s : live<cEshWorkBs04>(7))
      if (s->mCreateArgs[0] == kind) out.push_back(s);
    return out;
  }
  Head* head = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(EshBs04Test, TheEnergyBallChargesWhileTheHeadDoes) {
  struct Case {
    int32_t b;
    int leaveAt;  // the frame the head leaves its charge; 0 never
    bool headless;
    int release;
  };
  // With the head charging throughout, b 0 releases after 90 frames and b 2 after 190. A head that
  // leaves its charge at frame 40 releases the ball there, and a master that is not a boss 04 head
  // gives no charge at all, so the ball flies after one frame.
  for (const Case c : {Case{0, 0, false, 90}, Case{2, 0, false, 190}, Case{2, 40, false, 40}, Case{0, 0, true, 1}}) {
    SCOPED_TRACE(c.release);
    // Set again for each case, because the third one leaves the action at 0.
    head->action = cEshBs04Head::kActionCharge;
    enemytest::Firer* plain = firerAt({300, 150, 0});
    held.emplace_back(plain);
    cEshWorkBs04* s = shot(cEshWorkBs04::kEnergy, c.b, {300, 150, 0}, {}, c.headless ? plain : nullptr);
    int n = 0;
    QelVec3 charging;
    // The position is stored before each step, so after the loop it is the last one before the
    // release. The cap of 300 turns a ball that never leaves into a failed count instead of an
    // endless loop.
    while (!plays(s, "Energy_Bullet") && n < 300) {
      charging = pos(s);
      // n is already 1 on the first pass, so a leaveAt of 0 never matches.
      if (++n == c.leaveAt) head->action = 0;
      frames(1);
    }
    EXPECT_NEAR(n, c.release, 1);
    if (!c.headless) {
      EXPECT_FLOAT_EQ(charging.x, 300.0f - 18.0f) << "held in the mouth until then";
      EXPECT_FLOAT_EQ(charging.y, 150.0f - 20.0f);
    }
  }
}

TEST_F(EshBs04Test, TheMouthTurnsWithTheHead) {
  head->action = cEshBs04Head::kActionCharge;
  head->angle = 90.0f;
  cEshWorkBs04* s = shot(cEshWorkBs04::kEnergy, 0, {300, 150, 0});
  frames(3);
  // The mouth's offset (-18, -20) turned by 90 degrees becomes (20, -18), which puts the ball at
  // (320, 132).
  EXPECT_NEAR(pos(s).x, 300.0f + 20.0f, 1e-3f);
  EXPECT_NEAR(pos(s).y, 150.0f - 18.0f, 1e-3f);
}

TEST_F(EshBs04Test, TheEnergyBallIsAimedNoFurtherRoundThan120AndMinus100Degrees) {
  struct Case {
    float px, py;
    float degrees;
  };
  // Seen from (300, 150), the first player is straight right at 0 degrees and is pulled to 120,
  // the second straight down at -90 and is pulled to -100, and the third straight left at 180,
  // inside the allowed arc, so its angle stays.
  for (const Case c : {Case{380, 150, 120}, Case{300, 40, -100}, Case{100, 150, 180}}) {
    cTestPlayer* p = playerAt({0, 0, 0});
    playerCentreAt(p, c.px, c.py);
    // The head's action is still 0, so there is no charge to wait for and two frames are enough to
    // read the flight velocity.
    cEshWorkBs04* s = shot(cEshWorkBs04::kEnergy, 0, {300, 150, 0});
    frames(2);
    const float rad = c.degrees * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), 5.0f * std::cos(rad), 1e-3f) << c.degrees;
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosY), 5.0f * std::sin(rad), 1e-3f) << c.degrees;
  }
}

TEST_F(EshBs04Test, TheFireballArcsOntoItsTargetAndBecomesAPillar) {
  struct Case {
    int32_t b;
    QelVec3 target;
    float firstRise;  // y gained over the first 5 pixels leftward
    bool landsAtOnce;
  };
  const float tan60 = std::sqrt(3.0f);
  // Pattern 2 leaves level and falls with the square of the distance: -134 / 100² * 5² is -0.335
  // after 5 pixels. Pattern 0 climbs instead. The last two targets are not to the left of the
  // start, one beyond it and one at the same x, so there is no arc to fly and the shot lands in
  // its first frame.
  for (const Case c : {Case{2, {200, 16, 0}, (16.0f - 150.0f) / 10000.0f * 25.0f, false},
                       Case{0, {200, 16, 0}, 0.0f, false}, Case{0, {400, 16, 0}, 0, true},
                       Case{1, {300, 16, 0}, 0, true}}) {
    SCOPED_TRACE(c.target.x);
    cEshWorkBs04* s = shot(cEshWorkBs04::kFire, c.b, {300, 150, 0}, c.target);
    frames(1);
    if (c.landsAtOnce) {
      EXPECT_EQ(pos(s).x, c.target.x);
      EXPECT_EQ(pos(s).y, c.target.y);
      EXPECT_TRUE(plays(s, "Fire_Pillar_N_in"));
      continue;
    }
    frames(1);
    const QelVec3 at = pos(s);
    EXPECT_FLOAT_EQ(at.x, 295.0f);
    // For pattern 0 the straight 60 degree line would gain 8.66 in 5 pixels; the curve already
    // takes off about 0.77, leaving 7.89, just over the 7.79 that the factor 0.9 demands.
    if (c.b == 2) EXPECT_NEAR(at.y - 150.0f, c.firstRise, 1e-3f) << "it leaves level";
    else EXPECT_GT(at.y - 150.0f, 5.0f * tan60 * 0.9f) << "it leaves rising at 60 degrees";
    // The 100 pixels at 5 a frame take 20 frames, so a limit of 40 leaves ample room.
    ASSERT_GT(until([&] { return plays(s, "Fire_Pillar_N_in"); }, 40), 0);
    EXPECT_EQ(pos(s).x, 200.0f);
    EXPECT_EQ(pos(s).y, 16.0f);
  }
}

TEST_F(EshBs04Test, GravityBallsDriftUntilTheirPatternEndsThem) {
  head->action = cEshBs04Head::kActionGravity;
  cEshWorkBs04* lone = shot(cEshWorkBs04::kGravity, 0, {300, 100, 0});
  cEshWorkBs04* seeker = shot(cEshWorkBs04::kGravity, 3, {300, 100, 0});
  frames(1);
  // Places the balls by hand. isGravityDone() is asked again with no frame in between, so it must
  // judge from the positions of that moment. Here lone is at x 260, short of its end at 256, and
  // seeker at 300 is 40 away from it, outside its reach of 32.
  lone->setControllerPosition({kWall - 540, 100, 0});
  seeker->setControllerPosition({kWall - 500, 100, 0});
  EXPECT_FALSE(lone->isGravityDone()) << "another ball near does not end pattern 0";
  EXPECT_FALSE(seeker->isGravityDone());
  // Now at x 290, 30 from the other ball.
  seeker->setControllerPosition({kWall - 540 + 30, 100, 0});
  EXPECT_TRUE(seeker->isGravityDone()) << "pattern 3 ends within 32 of another ball";
  lone->setControllerPosition({kWall - 545, 100, 0});
  EXPECT_TRUE(lone->isGravityDone()) << "544 left of the arena's right wall";
  // Pattern 1 ends on the other side, once it is at x 592 or beyond: 591 is not enough.
  cEshWorkBs04* right = shot(cEshWorkBs04::kGravity, 1, {kWall - 209, 100, 0});
  EXPECT_FALSE(right->isGravityDone());
  right->setControllerPosition({kWall - 208, 100, 0});
  EXPECT_TRUE(right->isGravityDone());
}

TEST_F(EshBs04Test, TheBeamIsLaidInWholeSegmentsAndAShortLastOne) {
  head->action = cEshBs04Head::kActionGravity;
  struct Case {
    float length;
    size_t segments;
    float lastScale, pullBack;
  };
  // Segments are 31 long. A length of 62 takes two full ones; 70 leaves 8 over, so a third is
  // scaled to 8/31 and its centre drawn back by half the missing 23, which is 11.5.
  for (const Case c : {Case{62, 2, 1.0f, 0.0f}, Case{70, 3, 8.0f / 31.0f, 11.5f}}) {
    SCOPED_TRACE(c.length);
    // Pattern 7 neither drifts nor ends.
    cEshWorkBs04* ball = shot(cEshWorkBs04::kGravity, 7, {300 - 24 + c.length, 150 - 12, 0});
    frames(2);
    std::vector<cEshWorkBs04*> beam = ofKind(cEshWorkBs04::kBeam);
    ASSERT_EQ(beam.size(), c.segments);
    const cEshWorkBs04* last = beam.back();
    const float expected = 276.0f + 31.0f * float(c.segments - 1) + 16.0f - c.pullBack;
    EXPECT_NEAR(pos(last).x, expected, 1e-3f);
    EXPECT_NEAR(last->mSeqMatControl->mScale.x, c.lastScale, 1e-5f);
    EXPECT_NEAR(pos(beam[0]).x, 276.0f + 16.0f, 1e-3f);
    EXPECT_TRUE(plays(beam[0], "Gravity_Line"));
    // The head lets go: the beam and its segments end.
    head->action = 0;
    frames(2);
    EXPECT_TRUE(ofKind(cEshWorkBs04::kBeam).empty());
    ball->setKill(true);
    frames(1);
    head->action = cEshBs04Head::kActionGravity;
  }
}

TEST_F(EshBs04Test, ABeamSegmentKnocksThePlayerUpWithItsContact) {
  Held* p = place(new Held, 5);
  p->setPosition(100, 16, 0);
  getGameManager()->setPlayer(p);
  cEshWorkBs04* segment = shot(cEshWorkBs04::kBeam, 0, {200, 40, 0});
  cEshWorkBs04* ball = shot(cEshWorkBs04::kEnergy, 0, {200, 40, 0});
  const QelHitContact contact;
  // Calls the contact hook directly, with no collision needed; the same contact object must reach
  // the player.
  segment->isTriggerContact(contact);
  ball->isTriggerContact(contact);
  ASSERT_EQ(p->contacts.size(), 1u) << "only the beam's segments";
  EXPECT_EQ(p->contacts[0], &contact);
}

TEST_F(EshBs04Test, AGravityBeamThroughThePlayerHoldsIt) {
  Held* p = place(new Held, 5);
  p->setPosition(200, 16, 0);
  getGameManager()->setPlayer(p);
  head->action = cEshBs04Head::kActionGravity;
  // The beam runs level from x 100 to 400, first over the player's head, then through it.
  head->setPosition(124, 72, 0);
  cEshWorkBs04* ball = shot(cEshWorkBs04::kGravity, 7, {400, 60, 0});
  frames(10);
  EXPECT_TRUE(p->contacts.empty());
  head->setPosition(124, 32, 0);
  ball->setControllerPosition({400, 20, 0});
  frames(10);
  EXPECT_FALSE(p->contacts.empty());
  EXPECT_EQ(p->getHp(), 8) << "the beam holds, it does not hurt";
}

TEST_F(EshBs04Test, PillarsGrowOutwardEvery30Frames) {
  cEshWorkBs04* small = shot(cEshWorkBs04::kPillarLeft, cEshWorkBs04::kSmall, {400, 16, 0});
  const int first = until([&] { return ofKind(cEshWorkBs04::kPillarLeft).size() == 2; }, 60);
  // About 30 frames pass between one pillar and the next, while the distance grows: 48 to the
  // left, from 400 to 352, then 72 more to 280.
  EXPECT_NEAR(first, 31, 1);
  EXPECT_EQ(pos(ofKind(cEshWorkBs04::kPillarLeft)[1]).x, 352.0f);
  const int second = until([&] { return ofKind(cEshWorkBs04::kPillarLeft).size() == 3; }, 60);
  EXPECT_NEAR(second, 31, 1);
  EXPECT_EQ(pos(ofKind(cEshWorkBs04::kPillarLeft)[2]).x, 280.0f);
  EXPECT_TRUE(plays(small, "Fire_Pillar_S_loop"));
  // Four more intervals, long enough for a fourth pillar to show if there were one.
  frames(120);
  EXPECT_EQ(ofKind(cEshWorkBs04::kPillarLeft).size(), 3u) << "the large one leads to none";
}

TEST_F(EshBs04Test, TheSpecialAttackDragsItsBeamDashesAndLandsInPillars) {
  head->action = cEshBs04Head::kActionSpecial;
  cTestPlayer* p = playerAt({0, 0, 0});
  playerCentreAt(p, 400, 100);
  cEshWorkBs04* s = shot(cEshWorkBs04::kSpecial, 0, {600, 150, 0});
  frames(5);
  EXPECT_FALSE(ofKind(cEshWorkBs04::kBeam).empty()) << "the head holds it by a beam";
  const int arrive = until([&] { return s->mArrived != 0; }, 200);
  ASSERT_GT(arrive, 0);
  // The drag ends at the first position at or past x 304. The slack of 4 is the most it may
  // overshoot in its last step.
  EXPECT_LE(pos(s).x, kWall - 496.0f);
  EXPECT_GE(pos(s).x, kWall - 496.0f - 4.0f);
  frames(1);
  EXPECT_TRUE(ofKind(cEshWorkBs04::kBeam).empty()) << "the beam goes on arrival";
  const int land = until([&] { return !ofKind(cEshWorkBs04::kPillarLeft).empty(); }, 900);
  // These must be fatal on failure, because the lines below index lists that would otherwise be
  // empty.
  ASSERT_GT(land, 60);
  const cEshWorkBs04* left = ofKind(cEshWorkBs04::kPillarLeft)[0];
  ASSERT_EQ(ofKind(cEshWorkBs04::kPillarRight).size(), 1u);
  const cEshWorkBs04* right = ofKind(cEshWorkBs04::kPillarRight)[0];
  EXPECT_EQ(left->mCreateArgs[1], cEshWorkBs04::kSmall);
  EXPECT_FLOAT_EQ(pos(right).x - pos(left).x, 80.0f);
  EXPECT_FLOAT_EQ(pos(left).y, 16.0f);
  // The attack itself turns into the middle pillar, between the small ones that start off to
  // either side.
  EXPECT_TRUE(plays(s, "Fire_Pillar_M_in"));
}

TEST_F(EshBs04Test, TheMastersEndOrLastHitPointEndsItsShots) {
  head->action = cEshBs04Head::kActionGravity;
  cEshWorkBs04* pillar = shot(cEshWorkBs04::kPillarRight, cEshWorkBs04::kSmall, {400, 16, 0});
  cEshWorkBs04* ball = shot(cEshWorkBs04::kGravity, 7, {400, 138, 0});
  frames(5);
  std::vector<cEshWorkBs04*> beam = ofKind(cEshWorkBs04::kBeam);
  ASSERT_FALSE(beam.empty());
  // One frame after the hit points run out the pillar and the ball are removed outright, while the
  // beam's segments stay to play their closing track.
  head->empty = true;
  frames(1);
  EXPECT_TRUE(pillar->isKill());
  EXPECT_TRUE(ball->isKill());
  for (cEshWorkBs04* s : ofKind(cEshWorkBs04::kBeam)) EXPECT_TRUE(plays(s, "Gravity_Line_Extinction"));
}

}  // namespace
