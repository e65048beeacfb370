// Mid-boss D02 in an open top-view room round its home point: the track
// sets by facing and the phase kept across a turn, the attack selector, the
// arena, the moves between the home row's slots, the ray at 40 % in the
// second encounter, the counters and the stop, and its shots: the halo's
// bounds, the reflector's catches and shells, the dummy body, the rays and
// the salvo, the extra teleports and a reflector that caught nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkD02Shots.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsD02.h"

namespace {

using Flags = cEventBossRecord::Flags;
using D02 = cMBsWorkD02;
using Seq = cMBsWorkD02Base::cMbsD02SeqCtrl;

class MBsWorkD02Test : public EnemySceneTest {
 protected:
  // The event link is set before a boss is made, as the boss takes its go-ahead from it. No cell
  // of the map is '#', so nothing solid stands near the home row.
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsD02Package, qeldemo::mbsD02Package());
    addPackage(qeldemo::kMbsD02MarkPackage, qeldemo::mbsD02MarkPackage());
    std::vector<std::string> rows(60, std::string(80, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    setEventStateLink(&states);
    frames(1);
    home = QelVec3(640.0f, 480.0f, 0.0f);
    player = playerAt(home + QelVec3(0.0f, -120.0f, 0.0f), cTestPlayer::kPilot, cActWork::kViewTop);
    frames(2);
  }
  // Bosses and attackers are let go before the link and the scene, so no reference outlives what
  // it belongs to.
  void TearDown() override {
    held.clear();
    attackers.clear();
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // The boss gets no go-ahead, so it stays before its appearance. That suits tests which call its
  // methods directly or give the flags one by one.
  D02* placed(int32_t encounter = 0) {
    D02* b = place(new D02(encounter, 0, 0, 0), 6);
    b->setPosition(home.x, home.y, home.z);
    held.push_back(b);
    return b;
  }
  // A boss past its appearance, in its first stay.
  D02* fighting(int32_t encounter = 0) {
    // Both go-aheads are set at once, but the appearance still plays in full; the first stay is
    // the sign that it is over.
    D02* b = placed(encounter);
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    EXPECT_GT(until([&] { return b->params().mAction == D02::kActStay; }, 600), 0) << "the appearance ended";
    return b;
  }
  // Each attacker is stored, because the contact taken from it is used after this method returns.
  KindAttacker* attacker(uint32_t type) {
    KindAttacker* a = place(new KindAttacker(type), 5);
    attackers.push_back(a);
    return a;
  }
  // Goes straight to the damage hook without any overlap. The type matters here: 33, 34 and 35 are
  // the kinds the counter windows listen for.
  void hit(D02* b, uint32_t type, int16_t damage) {
    cHitResultData r;
    r.mDamage = damage;
    b->receiveHit(attacker(type)->contact(), 1, r);
  }
  template <class T>
  int count(int32_t group) {
    return static_cast<int>(live<T>(group).size());
  }

  RecordingEventStates states;
  QelVec3 home;
  cTestPlayer* player = nullptr;
  std::vector<D02::SPtr> held;
  std::vector<cWork::SPtr> attackers;
};

// The fight's steps wait for the boss to tell its appearance has started:
// it tells once its descent, landing and rising are over, and its hits come
// on only when the battle starts.
TEST_F(MBsWorkD02Test, TheAppearanceIsAnnouncedAfterTheDescentAndTheHitsWaitForTheBattle) {
  D02* b = placed();
  // Thirty frames without the go-ahead show that the boss waits for the flag and does not run on a
  // timer.
  frames(30);
  EXPECT_EQ(states.boss.mFlags & Flags::kAppearanceStarted, 0u) << "nothing before the appearance may go";
  states.boss.mFlags |= Flags::kAppearanceGo;
  const int told = until([&] { return (states.boss.mFlags & Flags::kAppearanceStarted) != 0; }, 600);
  ASSERT_GT(told, 100) << "told after the descent, landing and rising";
  // The appearance is over by now, so only the missing battle flag can still be holding the hits
  // back.
  frames(30);
  EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u) << "no hits before the battle";
  states.boss.mFlags |= Flags::kBattleStarted;
  EXPECT_GT(until([&] { return b->params().mAction == D02::kActStay; }, 60), 0);
  EXPECT_NE(b->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(MBsWorkD02Test, TrackSetsFollowTheFacingAndATurnKeepsThePhase) {
  struct Case {
    int32_t id;
    float facing;
    const char* track;
  };
  // The cases sit on both sides of the borders. Set 24 has four directions and turns at 45
  // degrees, between 44 and 46; set 30 has eight and turns at 22.5, between 22 and 23. At 200 it
  // is still nearest to 180 and gives the front track.
  for (const Case& c : {Case{24, 0, "Move_U"}, Case{24, 44, "Move_U"}, Case{24, 46, "Move_R"},
                        Case{24, 180, "Stay"}, Case{24, 300, "Move_L"}, Case{30, 22, "Move_U"},
                        Case{30, 23, "Move_RU"}, Case{30, 200, "Move_F"}, Case{31, 250, "Dash_Smoke_Right"},
                        Case{25, 180, "TeleportAttack_Front"}, Case{12, 90, "Effect_Superion"}})
    EXPECT_EQ(Seq::getTrackHash(c.id, c.facing), hashName(c.track)) << c.id << " at " << c.facing;
  EXPECT_EQ(Seq::getTrackHash(3, 0), 0x8E163A0Fu);
  // An id without a track gives 0, not the hash of some other track.
  EXPECT_EQ(Seq::getTrackHash(40, 0), 0u);

  D02* b = placed();
  // The track needs to have run for a while, since at time 0 a kept phase and a restart would look
  // the same.
  frames(15);
  Seq& seq = b->params().mSeqCtrl;
  ASSERT_NE(seq.mPlayer.get(), nullptr);
  EXPECT_EQ(seq.mCurHash, hashName("Move_U")) << "facing 0 before the appearance";
  const float before = seq.mPlayer->mTime;
  ASSERT_GT(before, 0.0f);
  // The new direction's track takes over the old one's time, so the movement goes on where it was
  // and does not jump to its first frame.
  seq.update(90.0f);
  EXPECT_EQ(seq.mCurHash, hashName("Move_R"));
  EXPECT_FLOAT_EQ(seq.mPlayer->mTime, before) << "the turn keeps the phase";
  // A restart would show as a different player object, so comparing the pointer is enough.
  QelObjSeq::QelPlayer* p = seq.mPlayer.get();
  seq.request(D02::kSetStay);
  seq.update(90.0f);
  EXPECT_EQ(seq.mPlayer.get(), p) << "the playing track is not restarted";
}

TEST_F(MBsWorkD02Test, TheWhipComesFirstAndNoAttackThreeTimesRunning) {
  D02* b = placed();
  frames(2);
  // The appearance is skipped in this test, so the flag is set by hand.
  b->params().mFlags[0] |= 0x08;  // battle on
  b->params().mAction = D02::kActMove;
  ASSERT_TRUE(b->selectAttack());
  EXPECT_EQ(b->params().mAction, D02::kActWhip);
  int run = 1, last = D02::kActWhip;
  for (int n = 0; n < 300; ++n) {
    // selectAttack() writes its choice into mAction, so the action is put back to the move before
    // each draw.
    b->params().mAction = D02::kActMove;
    ASSERT_TRUE(b->selectAttack());
    const int a = b->params().mAction;
    // This range check relies on the attack values lying together, from the whip up to the
    // reflector.
    EXPECT_GE(a, D02::kActWhip);
    EXPECT_LE(a, D02::kActReflector);
    // Whip, whip, halo gives runs of 1, 2 and 1; a third whip would give 3 and fail. The count
    // starts at 1 for the whip already drawn.
    run = a == last ? run + 1 : 1;
    last = a;
    EXPECT_LE(run, 2) << "draw " << n;
  }
  EXPECT_EQ(b->getBossId(), 3);
  EXPECT_EQ(placed(1)->getBossId(), 27);
}

TEST_F(MBsWorkD02Test, ArenaIsShiftedFromTheHomePointAndWidenedByTheMargin) {
  D02* b = placed();
  frames(2);
  struct Case {
    QelVec3 in;
    float margin;
    QelVec3 want;
    bool outside;
  };
  // Without a margin the cases give x from -184 to 200 and y from -168 to 152 about the home
  // point, so the arena's middle lies at (8, -8). A margin moves each side outwards: 10 turns -184
  // into -194, and 48 turns -168 into -216.
  for (const Case& c : {Case{{0, 0, 5}, 0, {0, 0, 5}, false}, Case{{300, 0, 0}, 0, {200, 0, 0}, true},
                        Case{{-300, 0, 0}, 10, {-194, 0, 0}, true}, Case{{0, 200, 0}, 0, {0, 152, 0}, true},
                        Case{{0, -200, 0}, 48, {0, -200, 0}, false}, Case{{0, -300, 0}, 48, {0, -216, 0}, true}}) {
    QelVec3 out;
    // The point is written even when nothing was clamped, and z passes through unchanged, as the
    // first case shows with its 5.
    EXPECT_EQ(b->clampToArena(home + c.in, c.margin, &out), c.outside) << c.in.x << "," << c.in.y;
    EXPECT_NEAR((out - (home + c.want)).length(), 0.0f, 1e-3f) << c.in.x << "," << c.in.y;
  }
}

TEST_F(MBsWorkD02Test, MovesGoToAnotherSlotOfTheHomeRow) {
  D02* b = fighting();
  QelVec3 at = pos(b);
  for (int n = 0; n < 8; ++n) {
    ASSERT_TRUE(b->changeAction(D02::kActMove));
    ASSERT_GT(until([&] { return b->params().mAction == D02::kActStay; }, 400), 0) << "move " << n;
    const QelVec3 now = pos(b);
    // Slots lie 128 pixels apart, so an offset of -128 gives -1 and one of 64 gives 0.5, which
    // fails.
    const float slot = (now.x - home.x) / 128.0f;
    EXPECT_NEAR(slot, std::round(slot), 1e-3f) << "move " << n;
    EXPECT_NEAR(now.y, home.y, 1e-3f);
    // Neighbouring slots are 128 apart, so anything under 48 means the boss stayed in its slot.
    EXPECT_GT((now - at).length(), 48.0f) << "move " << n;
    at = now;
    b->params().mAction = D02::kActStay;
  }
}

TEST_F(MBsWorkD02Test, TheSecondEncounterTurnsToTheRayAtFortyPercentAndNotAbove) {
  struct Case {
    int32_t encounter;
    float rate;
    int32_t next;
  };
  // The limit itself counts as reached: 0.40 starts the ray and 0.41 does not. The first encounter
  // never turns to it, even at 0.2.
  for (const Case& c : {Case{1, 0.40f, D02::kActRay}, Case{1, 0.41f, D02::kActStay}, Case{0, 0.2f, D02::kActStay}}) {
    SCOPED_TRACE(testing::Message() << "encounter " << c.encounter << " rate " << c.rate);
    D02* b = fighting(c.encounter);
    // Rounded, not cut off, because 0.40 has no exact binary form and the product may fall just
    // beside the wanted number of points.
    b->setHp(static_cast<int32_t>(std::lround(b->getHpMax() * c.rate)));
    ASSERT_TRUE(b->changeAction(D02::kActMove));
    ASSERT_GT(until([&] { return b->params().mAction != D02::kActMove; }, 400), 0);
    EXPECT_EQ(b->params().mAction, c.next);
    if (c.next == D02::kActRay) EXPECT_NEAR((pos(b) - home).length(), 0.0f, 1e-3f) << "the ray starts at home";
    b->setKill(true);
    held.clear();
    frames(2);
  }
}

TEST_F(MBsWorkD02Test, CountersGiveTheStrongReactionAndTheRayCounterEndsTheRays) {
  D02* b = fighting(1);
  // The window is opened by hand, so the result depends on the attacker's kind alone and not on
  // the timing of an attack.
  b->setFlag(D02::kCounterWindow33);
  cHitResultData r;
  b->makeHitResult(attacker(33)->contact(), 1, r);
  EXPECT_EQ(r.mReaction, D02::kCounterReaction);
  // A fresh result, so that the reaction written for kind 33 cannot be taken for an answer to kind
  // 34.
  cHitResultData other;
  b->makeHitResult(attacker(34)->contact(), 1, other);
  EXPECT_NE(other.mReaction, D02::kCounterReaction) << "a window opens for its own kind only";
  // During the ray a kind-35 hit deals 30 however strong, and its counter
  // ends the ray phase.
  b->params().mAction = D02::kActRay;
  b->setFlag(D02::kCounterWindow35);
  b->setFlag(D02::kRayActive);
  const int32_t hp = b->getHp();
  hit(b, 35, 200);
  EXPECT_EQ(hp - b->getHp(), D02::kRayCounterDamage);
  EXPECT_FALSE(b->flag(D02::kRayEnabled));
}

TEST_F(MBsWorkD02Test, AStopReturnsToTheStayDuringTheRayAndToTheMoveOtherwise) {
  for (bool ray : {true, false}) {
    SCOPED_TRACE(ray ? "during the ray" : "at another time");
    D02* b = fighting();
    if (ray) b->setFlag(D02::kRayActive);
    // The stop takes its length from this stun time, so it is set before startStop().
    b->charaHitControl()->mStun.mTime = 20.0f;
    b->startStop();
    frames(2);
    EXPECT_EQ(b->params().mAction, D02::kActNone);
    ASSERT_GT(until([&] { return b->params().mAction != D02::kActNone; }, 200), 0);
    EXPECT_EQ(b->params().mAction, ray ? D02::kActStay : D02::kActMove);
    // The flag has to be gone after the stop, or the next stop outside the ray would also lead
    // back to the stay.
    EXPECT_FALSE(b->flag(D02::kRayActive));
    b->setKill(true);
    held.clear();
    frames(2);
  }
}

TEST_F(MBsWorkD02Test, AHaloOffTheWidenedArenaVanishesAndTheAttackCloses) {
  D02* b = fighting();
  // The attack is opened from the move, and the return to the move is what the last wait takes as
  // its close.
  b->params().mAction = D02::kActMove;
  ASSERT_TRUE(b->changeAction(D02::kActHalo));
  ASSERT_GT(until([&] { return b->params().mShotLink.get() != nullptr; }, 60), 0);
  // The link can hold any shot; the cast gives null for another type, and the assert stops the
  // test there.
  cEshWorkMBsD02SperionHalo::SPtr halo = cEshWorkMBsD02SperionHalo::dtiCast(b->params().mShotLink.get());
  ASSERT_TRUE(halo);
  // Far from any path back to the boss: it flies straight out.
  halo->mDir = QelVec3(1.0f, 0.0f, 0.0f);
  halo->mSpeed = 1200.0f;
  ASSERT_GT(until([&] { return halo->isKill(); }, 120), 0);
  // The arena ends 200 pixels right of home, and a margin of 64 makes that 264. The 20 pixels are
  // slack for the fast flight.
  EXPECT_GT(pos(halo.get()).x, home.x + 264.0f - 20.0f);
  ASSERT_GT(until([&] { return b->params().mAction == D02::kActMove; }, 200), 0) << "the attack closed";
}

TEST_F(MBsWorkD02Test, TheReflectorCatchesThirtyAndItsShellsFlyOnlyAfterAFlick) {
  D02* b = fighting();
  cEshWorkMBsD02VectorReflector::SPtr r = cEshWorkMBsD02VectorReflector::create(b);
  // Five more catches than fit. Those past the limit must be dropped without raising the count,
  // and so without a shell of their own.
  for (int n = 0; n < 35; ++n) r->catchAt(pos(r.get()) + QelVec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(r->mCaughtCount, cEshWorkMBsD02VectorReflector::kMaxCatches);
  frames(2);
  EXPECT_EQ(count<cEshWorkMBsD02VRShell>(7), 30);
  // Ended without the flick: the orbiting shells vanish.
  r->mEndRequest = 1;
  ASSERT_GT(until([&] { return r->isKill(); }, 60), 0);
  frames(2);
  EXPECT_EQ(count<cEshWorkMBsD02VRShell>(7), 0);
  // A flying shell made outside the arena's 48-pixel margin flies until it
  // has entered, and lives 900 frames at most.
  cEshWorkMBsD02VRShell::cCreateInfo info;
  info.master = b;
  info.kind = cEshWorkMBsD02VRShell::kShot;
  // With the 48-pixel margin the left side lies at -184 - 48 = -232, so a shell starting at -400
  // has 168 pixels to go. Being outside must not end it before it has been inside once.
  info.position = home + QelVec3(-400.0f, -140.0f, 0.0f);
  info.speed = 60.0f;
  // The player stands at the shell's own y, so the line between them runs straight along x and
  // through the arena.
  player->setPosition(home.x, home.y - 140.0f, 0.0f);
  cEshWorkMBsD02VRShell::SPtr shell = cEshWorkMBsD02VRShell::create(info);
  frames(60);
  EXPECT_FALSE(shell->isKill()) << "outside but not yet entered";
  EXPECT_FALSE(shell->mEntered);
  ASSERT_GT(until([&] { return shell->mEntered; }, 600), 0);
  // At rest in the arena it can neither leave nor arrive, so only its lifetime is left to end it,
  // on exactly the 900th frame.
  info.position = home;
  info.speed = 0.0f;
  cEshWorkMBsD02VRShell::SPtr still = cEshWorkMBsD02VRShell::create(info);
  EXPECT_EQ(until([&] { return still->isKill(); }, 1000), 900);
}

TEST_F(MBsWorkD02Test, TheDummyBodyCountsKind33AsAHitButNotAsAnotherKind) {
  D02* b = fighting();
  cEshWorkMBsD02DummyBody::SPtr body = cEshWorkMBsD02DummyBody::create(b);
  body->noteHit(attacker(33)->contact());
  EXPECT_EQ(body->mHit, 1);
  EXPECT_EQ(body->mHitByOther, 0);
  body->noteHit(attacker(30)->contact());
  EXPECT_EQ(body->mHitByOther, 1);
  // The marks last a single frame, so whoever acts on a hit has to read them before the body's
  // next update.
  frames(1);
  EXPECT_EQ(body->mHit, 0) << "cleared every frame";
  // After the update the body sits 6 pixels from the boss in y, so it follows the boss and has no
  // path of its own.
  EXPECT_NEAR((pos(body.get()) - (pos(b) - QelVec3(0.0f, 6.0f, 0.0f))).length(), 0.0f, 1e-3f);
}

TEST_F(MBsWorkD02Test, RaysOfDelayZeroAndThreeLandThreeFramesApartAndASalvoIsThirtySixRays) {
  D02* b = fighting();
  std::vector<cEshWorkMBsD02RemoteRay::SPtr> rays;
  // The two rays differ in nothing but their delay, so the gap between their landings is the delay
  // itself.
  for (float delay : {0.0f, 3.0f}) {
    cEshWorkMBsD02RemoteRay::cCreateInfo info;
    info.master = b;
    info.source = home + QelVec3(0.0f, 384.0f, 0.0f);
    info.target = home;
    info.delay = delay;
    rays.push_back(cEshWorkMBsD02RemoteRay::create(info));
  }
  int landed[2] = {-1, -1};
  for (int n = 1; n <= 80; ++n) {
    frames(1);
    // Only the first frame on which a ray has landed is kept; -1 stands for not yet.
    for (int i = 0; i < 2; ++i)
      if (landed[i] < 0 && rays[i]->mLanded) landed[i] = n;
  }
  ASSERT_GT(landed[0], 0);
  EXPECT_EQ(landed[1] - landed[0], 3);
  EXPECT_TRUE(b->flag(D02::kBurnVertical) || b->flag(D02::kBurnHorizontal)) << "the landing left a mark";
  // Time for the two single rays to go, as the count below takes in every living ray.
  frames(100);
  // The salvo: 36 rays from the spawner's first pair to its last within 36 frames.
  b->params().mRayAngle = 90.0f;
  b->startCoroutine(&D02::coSubRemoteRayRay, nullptr, cActWork::kActionPriority);
  frames(20);
  std::set<cEshWorkMBsD02RemoteRay*> seen;
  int first = -1, lastNew = -1;
  for (int n = 1; n <= 60; ++n) {
    frames(1);
    for (cEshWorkMBsD02RemoteRay* ray : live<cEshWorkMBsD02RemoteRay>(7))
      if (seen.insert(ray).second) {
        if (first < 0) first = n;
        lastNew = n;
      }
  }
  EXPECT_EQ(seen.size(), 36u);
  // Rays first seen on frame 1 and last on frame 36 give 35, the largest difference allowed.
  EXPECT_LT(lastNew - first, 36);
  EXPECT_TRUE(b->flag(D02::kRaysDone));
}

TEST_F(MBsWorkD02Test, OnlyTheSecondEncounterTeleportsAgainWhenItsDummyBodyIsHit) {
  for (int32_t encounter : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "encounter " << encounter);
    D02* b = fighting(encounter);
    b->params().mAction = D02::kActMove;
    ASSERT_TRUE(b->changeAction(D02::kActWhip));
    int teleports = 0;
    bool moving = false;
    ASSERT_GT(until(
                  [&] {
                    if (b->params().mAction == D02::kActMove) return true;
                    // The body clears this mark every frame, so it is set again on each one to
                    // look like a hit whenever the boss checks.
                    for (cEshWorkMBsD02DummyBody* body : live<cEshWorkMBsD02DummyBody>(7)) body->mHit = 1;
                    const bool now = b->flag(D02::kMoving);
                    // Only the change from still to moving counts, so a teleport lasting many
                    // frames is one.
                    if (now && !moving) ++teleports;
                    moving = now;
                    return false;
                  },
                  1200),
              0);
    // The first encounter teleports once however often the body is hit. The second adds three
    // more, and even constant hits do not take it past four.
    EXPECT_EQ(teleports, encounter == 0 ? 1 : 4);
    b->setKill(true);
    held.clear();
    frames(3);
  }
}

TEST_F(MBsWorkD02Test, AReflectorThatCaughtNothingEndsWithoutItsFlick) {
  D02* b = fighting();
  b->params().mAction = D02::kActMove;
  ASSERT_TRUE(b->changeAction(D02::kActReflector));
  bool flicked = false;
  ASSERT_GT(until(
                [&] {
                  // Any one of three signs counts as a flick. They are looked at on every frame
                  // and remembered, because each may be gone again by the end of the attack.
                  flicked = flicked || b->flag(D02::kReleaseShells) || b->flag(D02::kCounterWindow34) ||
                            b->params().mSeqCtrl.mCurId == D02::kTrackShieldFlickFront;
                  return b->params().mAction == D02::kActMove;
                },
                600),
            0);
  EXPECT_FALSE(flicked);
}

TEST_F(MBsWorkD02Test, ASecondEncounterRunsItsAttacksAndTheRaysToTheDeath) {
  D02* b = fighting(1);
  std::set<int32_t> seen;
  int n = 0;
  const int frames = until(
      [&] {
        // The action is noted before any hit of this frame, so kActRay is in the set by the time
        // the hits may go on.
        seen.insert(b->params().mAction);
        // Steady hits of a 22nd of its life, held back once the ray phase is
        // reached until a salvo ran.
        if (++n % 40 == 0 && (b->getHpRate() > 0.40f || seen.count(D02::kActRay) != 0))
          hit(b, 30, int16_t(std::max(1, b->getHpMax() / 22)));
        return (states.boss.mFlags & Flags::kDeathEnded) != 0;
      },
      12000);
  ASSERT_GT(frames, 0) << "actions seen " << seen.size();
  for (int32_t a : {D02::kActStay, D02::kActMove, D02::kActWhip, D02::kActRay})
    EXPECT_EQ(seen.count(a), 1u) << "action " << a;
  // The whip opens every fight, so seeing it alone would not show that the selector moves on.
  EXPECT_GE(seen.count(D02::kActHalo) + seen.count(D02::kActReflector), 1u) << "more than the whip";
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
}

}  // namespace

namespace {
// Kept outside the test because the hook's lambda captures nothing and could not reach a local
// variable.
int gCombatCalls = 0;
}  // namespace

TEST_F(MBsWorkD02Test, TheTopViewGuestsCounterIsFedEveryFrameAndItsHitStrikesTheBossForTen) {
  // The hook is static and shared by all bosses, so it is put back at the end. The checks here are
  // all EXPECT, which do not leave the test early, so the restoring line is reached.
  const D02::CombatModeHook installed = D02::sCombatModeCantra;
  D02::sCombatModeCantra = [](cPlWork*, cWork*) { ++gCombatCalls; };
  gCombatCalls = 0;
  D02* b = fighting();
  frames(5);
  EXPECT_EQ(gCombatCalls, 0) << "only the top-view guest is asked";
  // Only the player's work definition changes between the two waits, so the calls that follow come
  // from that alone.
  player->mWorkDef = D02::kGuestTopWorkDef;
  frames(5);
  EXPECT_EQ(gCombatCalls, 5);
  const int32_t before = b->getHp();
  b->spawnModeDiveDamageHit();
  frames(3);
  EXPECT_EQ(b->getHp(), before - 10);
  // A hit that lived on would strike again, so the loss of exactly 10 and the empty count belong
  // together.
  EXPECT_EQ(count<cEshMBS_D02DamageHit_ModeDive>(6), 0) << "one frame's hit";
  D02::sCombatModeCantra = installed;
}
