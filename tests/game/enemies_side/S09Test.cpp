/*
 * Runs the S09 and its barrier frame by frame on a walled stage and checks what starts a charge,
 * what ends it and which hits get through. A recording subclass keeps the sounds and hit
 * decisions, and the fixture places it, reads its animation track and strikes it or its barrier
 * with one-frame attackers. The S09 makes its barrier during its first frame, so tests step at
 * least one frame before asking for it. Later the S09 notices a lost barrier on its own next
 * frame, so a step also follows each removal. Sight is the exception: it is worked out directly
 * from positions, with no frames run.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "game/actor/cEmWorkHooks.h"
#include "game/enemies_side/cEmWorkS09.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

// An S09 that notes its sounds and what it decides for each attack type.
struct RecS09 : cEmWorkS09 {
  // Keeps the label and hands back an empty sound without calling the base, so nothing is played
  // and callers get a null handle.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  // The real decision is returned unchanged; it is only noted beside the attack type read from the
  // contact. An empty list therefore means that no contact got as far as being judged.
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override {
    const bool accepted = cEmWorkS09::canBeHitBy(attacker, contact);
    decisions.emplace_back(getContactRectAttr(contact), accepted);
    return accepted;
  }
  std::vector<uint32_t> sounds;
  std::vector<std::pair<uint32_t, bool>> decisions;
};

// The floor's top is y 16; the S09's box (16 high, from its bottom) stands
// on it with its position at y 24.
constexpr float kGround = 24.0f;

class S09Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    openStage({4, 20});  // walls from x 64 to 80 and 320 to 336
    // Only 8 pixels from an S09 at x 200, well inside the 192 either side that sight allows, so
    // the camera matters only where a test moves it.
    mScene->getCamera()->mPosition = QelVec3(208, 120, 0);
  }
  RecS09* s09At(float x, float y = kGround) {
    RecS09* s = place(new RecS09, 6);
    s->setPosition(x, y, 0);
    held.push_back(s);
    return s;
  }
  // The track is finer than the action: Barrier_Rush_Sign, Barrier_Rush and Barrier_Rush_Back are
  // all stages of one charge, and the names without "Barrier_" are shown once the barrier is gone.
  static uint32_t shown(const cEmWork* e) { return track(e->mSeq.get()); }
  static bool is(const cEmWork* e, const char* name) { return shown(e) == hashName(name); }
  // An attacker of the player's side over the work's centre with one
  // rectangle of the type; it ends after the frame in which it hit.
  void strike(cWork* target, uint32_t type, float power = 1.0f) {
    // The attacker is put on the target's centre, which the S09 and its barrier share, so striking
    // either one can touch both.
    QelVec3 c;
    target->getCenterPos(c);
    HitAttackData record = attackOf(power);
    record.mAttackType = type;
    HitActor* a = place(new HitActor(nullptr, "A", 0, c.x, c.y), 5);
    a->setAttacks({record});
    a->attack(0, 0, 8, 0);
    frames(1);
    a->setKill(true);
  }
  std::vector<cEmWorkS09::SPtr> held;
};

TEST_F(S09Test, ItStartsHiddenInsideABarrierThatMirrorsItEveryFrame) {
  playerAt({250, kGround + 40, 0});  // off the lane: it waits
  RecS09* s = s09At(200);
  EXPECT_EQ(s->mWorkDef, cEmWorkS09::kWorkDef);
  EXPECT_STREQ(s->getHitParamLabel(), "EMV09_01");
  frames(1);
  cEmWorkS09Barrier* barrier = s->liveBarrier();
  ASSERT_NE(barrier, nullptr);
  // The barrier hangs in the layer beside the S09 and not under it, so its removal with the S09
  // has to be seen to separately.
  EXPECT_EQ(barrier->getParent(), mScene->context().layerTask(6));
  EXPECT_STREQ(barrier->getHitParamLabel(), "EMV09_02");
  EXPECT_EQ(s->mSeq.get()->mParams.mVisible, 0) << "the barrier's copy is what the player sees";
  for (int i = 0; i < 30; ++i) {
    frames(1);
    ASSERT_EQ(shown(barrier), shown(s)) << "frame " << i;
    // The same track is not enough: the play time must match too, or the visible copy would lag
    // behind the hidden S09.
    ASSERT_EQ(barrier->mSeq.get()->player()->mTime, s->mSeq.get()->player()->mTime) << "frame " << i;
    ASSERT_EQ(pos(barrier), pos(s)) << "frame " << i;
  }
  EXPECT_TRUE(is(s, "Barrier_Wait"));
  s->setKill(true);
  frames(2);
  EXPECT_EQ(s->mBarrier.get(), nullptr) << "the barrier goes with its S09";
}

TEST_F(S09Test, TheLaneIsSixteenPixelsEitherSideUpToTheWallInsideTheCameraWindow) {
  RecS09* s = s09At(200);
  cTestPlayer* player = playerAt({250, kGround, 0});
  struct Case {
    float px, py, cameraX;
    bool sight;
    const char* why;
  };
  // With the S09 at x 200, each limit is tried at its last inside value and just past it. The
  // lane's 16 is inclusive, and so is the camera's 192: 200 + 192 = 392 is seen and 393 is not.
  const Case cases[] = {{250, kGround + 16, 208, true, "16 above: inside"},
                        {250, kGround - 16, 208, true, "16 below: inside"},
                        {250, kGround + 17, 208, false, "17 above: outside"},
                        {300, kGround, 208, true, "before the wall at 320"},
                        {330, kGround, 208, false, "beyond the wall"},
                        {120, kGround, 208, true, "to the left, before the wall at 80"},
                        {200, kGround, 208, true, "at its own x: counts as left"},
                        {250, kGround, 392, true, "camera 192 to the right"},
                        {250, kGround, 393, false, "camera 193 to the right"},
                        {250, kGround, 8, true, "camera 192 to the left"},
                        {250, kGround, 7, false, "camera 193 to the left"}};
  for (const Case& c : cases) {
    player->setPosition(c.px, c.py, 0);
    mScene->getCamera()->mPosition.x = c.cameraX;
    EXPECT_EQ(s->isPlayerInSight(), c.sight) << c.why;
  }
}

TEST_F(S09Test, WithoutAWallTheLaneRunsTheWholeProbeFromItsStart) {
  // A stage wider than the probe, with no walls: the S09 far from x 0.
  std::vector<std::string> rows(14, std::string(120, '.'));
  rows.push_back(std::string(120, '#'));
  stage(rows);
  RecS09* s = s09At(1200);
  cTestPlayer* player = playerAt({1500, kGround, 0});
  mScene->getCamera()->mPosition.x = 1200;
  EXPECT_TRUE(s->isPlayerInSight()) << "832 pixels from x 1224";
  // The rightward probe starts 24 pixels ahead of the S09, at 1224, and reaches 832 further to
  // 2056, so 2057 is the first x outside it.
  player->setPosition(1224 + 832 + 1, kGround, 0);
  EXPECT_FALSE(s->isPlayerInSight());
  player->setPosition(1000, kGround, 0);
  EXPECT_TRUE(s->isPlayerInSight()) << "and to the left";
}

TEST_F(S09Test, AChargeRunsToAWallRecoilsTurnsRunsBackAndRestsSixteenFrames) {
  cTestPlayer* player = playerAt({260, kGround, 0});
  RecS09* s = s09At(200);
  frames(1);
  EXPECT_TRUE(is(s, "Barrier_Rush_Sign"));
  ASSERT_EQ(s->sounds, std::vector<uint32_t>{cEmWorkS09::kRushSound});
  EXPECT_FALSE(s->isFacingLeft());
  ASSERT_GT(until([&] { return is(s, "Barrier_Rush"); }, 30), 20);
  const float x = pos(s).x;
  frames(1);
  EXPECT_NEAR(pos(s).x - x, 3.0f, 0.01f);
  ASSERT_GT(until([&] { return is(s, "Barrier_Rush_Back"); }, 60), 0);
  // The wall's face is at x 320, so the position stops 16 to 20 pixels short of it. A step of 3
  // pixels a frame need not land on one exact x, hence the range.
  EXPECT_GE(pos(s).x, 300.0f);
  EXPECT_LE(pos(s).x, 304.0f) << "its right edge on the wall";
  // The turn comes after the recoil, so while the recoil plays the flag still belongs to the first
  // leg.
  EXPECT_EQ(s->mRushTurned, 0);
  ASSERT_GT(until([&] { return is(s, "Barrier_Rush_Sign"); }, 30), 0);
  EXPECT_TRUE(s->isFacingLeft()) << "turned round";
  EXPECT_LT(s->mObjController.mScale.x, 0.0f);
  EXPECT_EQ(s->mRushTurned, 1);
  EXPECT_EQ(s->sounds.size(), 2u);
  // Sight is asked for only when a charge starts: once turned, the S09 runs the second leg to its
  // wall even with the player 40 above the lane.
  player->setPosition(260, kGround + 40, 0);  // the return leg needs no sight
  ASSERT_GT(until([&] { return is(s, "Barrier_Rush_Back"); }, 120), 0);
  EXPECT_LE(pos(s).x, 100.0f);
  EXPECT_EQ(s->mRushDone, 1);
  ASSERT_GT(until([&] { return s->mActionHash == hashName("coActionStay"); }, 30), 0);
  EXPECT_FALSE(s->isFacingLeft());
  // Back in the lane, the player would set off a charge at once, so the frames counted next are
  // the rest alone.
  player->setPosition(200, kGround, 0);
  const int restart = until([&] { return s->mActionHash == hashName("coActionRush"); }, 30);
  EXPECT_GE(restart, 16) << "a 16-frame rest";
  EXPECT_LE(restart, 17);
  EXPECT_EQ(s->mRushTurned, 0) << "a fresh charge";
}

TEST_F(S09Test, LosingTheBarrierWhileWaitingPlaysTheBreakAndShowsTheS09) {
  playerAt({250, kGround + 40, 0});
  RecS09* s = s09At(200);
  frames(2);
  // Removes the barrier without a hit, so the break must follow from its absence and not from any
  // damage.
  s->liveBarrier()->requestRemove();
  frames(1);
  EXPECT_TRUE(is(s, "Barrier_Break"));
  EXPECT_EQ(s->sounds, std::vector<uint32_t>{cEmWorkS09::kBreakSound});
  EXPECT_EQ(s->mSeq.get()->mParams.mVisible, 1);
  ASSERT_GT(until([&] { return is(s, "Wait"); }, 30), 15);
  EXPECT_EQ(s->mActionHash, hashName("coActionStay"));
}

TEST_F(S09Test, ABreakDuringAChargeWaitsThirtyFramesThenGoesOnByTheLegItBrokeOn) {
  struct Case {
    const char* when;
    int legs;         // walls struck before the break
    bool recoiling;   // broken during the recoil after them
    const char* next;  // the action after the pause
    bool continued;
  };
  // Broken on the first leg, the charge starts afresh; on the return leg it carries on as the
  // second leg; after the second wall nothing is left to run, so the S09 goes back to waiting.
  const Case cases[] = {{"first leg", 0, false, "coActionRush", false},
                        {"return leg", 1, false, "coActionRush", true},
                        {"after the return leg's wall", 2, true, "coActionStay", false}};
  for (const Case& c : cases) {
    cTestPlayer* player = playerAt({260, kGround, 0});
    RecS09* s = s09At(200);
    int walls = 0;
    // Step to the point of the break.
    for (int n = 0; n < 400; ++n) {
      // Taken before the step so that a wall is counted once, on the frame the recoil track first
      // appears, and not on every frame it stays on show.
      const bool back = is(s, "Barrier_Rush_Back");
      frames(1);
      if (!back && is(s, "Barrier_Rush_Back")) ++walls;
      if (c.recoiling ? walls == c.legs && is(s, "Barrier_Rush_Back")
                      : walls == c.legs && is(s, "Barrier_Rush") && s->mRushTurned == (c.legs == 1 ? 1 : 0))
        break;
    }
    ASSERT_EQ(walls, c.legs) << c.when;
    const bool facedLeft = s->isFacingLeft();
    // Now to the left of it, or (after both walls) off the lane, so a rest
    // shows as a rest.
    player->setPosition(120, c.legs == 2 ? kGround + 40 : kGround, 0);
    s->liveBarrier()->requestRemove();
    frames(1);
    EXPECT_TRUE(is(s, "Barrier_Rush_Break")) << c.when;
    const float stopped = pos(s).x;
    ASSERT_GT(until([&] { return is(s, "Wait"); }, 30), 0) << c.when;
    EXPECT_EQ(pos(s).x, stopped) << c.when << ": the charge stopped";
    // The pause is counted from the end of the break animation, where the bare Wait track begins,
    // while the action is still coActionBreak.
    const int pause = until([&] { return s->mActionHash != hashName("coActionBreak"); }, 40);
    EXPECT_GE(pause, 30) << c.when;
    EXPECT_LE(pause, 31) << c.when;
    EXPECT_EQ(s->mActionHash, hashName(c.next)) << c.when;
    // Made a std::string so that the text is compared; two plain char pointers would compare
    // addresses.
    if (c.next == std::string("coActionRush")) {
      EXPECT_TRUE(is(s, "Rush_Sign")) << c.when;
      // In both rush cases the S09 ends up facing left, toward the player at 120, so this flag is
      // what tells a continued charge from a fresh one.
      EXPECT_EQ(s->mRushTurned, c.continued ? 1 : 0) << c.when;
      if (c.continued)
        EXPECT_EQ(s->isFacingLeft(), facedLeft) << c.when << ": the same facing";
      else
        EXPECT_TRUE(s->isFacingLeft()) << c.when << ": faces the player anew";
    }
    s->setKill(true);
    player->setKill(true);
    frames(2);
  }
}

TEST_F(S09Test, APlayerOnFootBreaksTheBarrierWithAnyDamagingHit) {
  playerAt({250, kGround + 40, 0});
  RecS09* s = s09At(200);
  frames(2);
  // A counted reference keeps the barrier readable after the S09 has let go of it.
  cEmWorkS09Barrier::SPtr barrier = s->liveBarrier();
  strike(barrier.get(), 7);
  EXPECT_TRUE(barrier->isKill());
  frames(1);
  EXPECT_TRUE(is(s, "Barrier_Break"));
}

TEST_F(S09Test, WithAVehicleTheBarrierWearsDownAndTypeTenDestroysBoth) {
  // The player's form decides how the barrier takes a hit: the type 7 that breaks it at once for a
  // player on foot only takes hit points here.
  playerAt({250, kGround + 40, 0}, cTestPlayer::kVehicle);
  RecS09* s = s09At(200);
  frames(2);
  cEmWorkS09Barrier::SPtr barrier = s->liveBarrier();
  const int32_t hp = barrier->getHp();
  // Leaves room for the strike of power 3 to wound the barrier without using it up.
  ASSERT_GT(hp, 5);
  strike(barrier.get(), 7, 3.0f);
  EXPECT_LT(barrier->getHp(), hp);
  EXPECT_FALSE(barrier->isKill());
  frames(1);
  EXPECT_TRUE(is(s, "Barrier_Wait")) << "the barrier holds";
  // Power 1 could not wear the barrier out, so it is the type that destroys it. The blow lands on
  // the barrier, yet the S09 also loses all its hit points and is told to die.
  strike(barrier.get(), cEmWorkS09::kBreakerType, 1.0f);
  frames(2);
  EXPECT_EQ(s->mDieRequest, 1);
  EXPECT_EQ(s->getHp(), 0);
  EXPECT_EQ(s->mActionHash, hashName("coActionDieCommon"));
  EXPECT_EQ(s->liveBarrier(), nullptr);
}

TEST_F(S09Test, WhileTheBarrierLivesOnlyTypes39And46ReachTheS09) {
  // Types 39 and 46 would hold the S09 in a water block, through which the
  // later types reach it: here the stops make nothing and end at once.
  setEmWorkHooks(nullptr);
  // A vehicle, because on foot the first type 7 would break the barrier and the later types would
  // meet a bare S09.
  playerAt({250, kGround + 40, 0}, cTestPlayer::kVehicle);
  RecS09* s = s09At(200);
  frames(2);
  // Type 10 comes last since it ends both the barrier and the S09, leaving nothing for a later
  // type to strike.
  for (uint32_t type : {7u, 39u, 46u, 10u}) {
    // Emptied for each type so that front() is the first decision about this strike and not one
    // left from the last.
    s->decisions.clear();
    strike(s, type);
    ASSERT_FALSE(s->decisions.empty()) << "type " << type;
    EXPECT_EQ(s->decisions.front().second, type == 39 || type == 46) << "type " << type;
  }
  // Type 10 also struck the barrier and destroyed both; on a stop block it
  // reaches the S09 itself.
  RecS09* blocked = s09At(150);
  frames(2);
  // Set by hand in place of a real stop. The barrier of this second S09 is still alive, so the
  // flag alone makes the difference from the type 10 refused above.
  blocked->mStopBlockActive = 1;
  strike(blocked, 10);
  ASSERT_FALSE(blocked->decisions.empty());
  EXPECT_TRUE(blocked->decisions.front().second) << "type 10 on a stop block";
}

}  // namespace
