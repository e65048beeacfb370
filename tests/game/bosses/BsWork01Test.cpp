// The first boss as the player meets it on its arena screen: the volley of
// horde shells from the home point, the counter that cancels it, the web
// run with its spiders, the retreat while too many minions or shells live,
// hits only near the screen, and the base death with its white flash.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs01Body.h"

namespace {

using Flags = cEventBossRecord::Flags;

class BsWork01Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kBs01Package, qeldemo::bs01Package());
    // Fifteen rows of 26 identical cells with no special ones, so no terrain stands in the way of
    // the boss or its shells.
    std::vector<std::string> rows(15, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {}));
    // The manager runs under the root task, so the white fade that the death test waits for goes
    // forward with the frames.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    // Fight flags go to the recorder in this fixture, where the tests can set and read them
    // without a running event state.
    setEventStateLink(&states);
    // The view on the arena screen.
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    // The frames let the camera take up the new position before it is read. Each home, lift and
    // shell position below is reckoned from this value.
    frames(2);
    getCameraPos(camera);
    home = camera + QelVec3(0.0f, 30.0f, 0.0f);
  }
  void TearDown() override {
    // The link points at a member of this fixture, so it must be cleared before the fixture is
    // destroyed.
    setEventStateLink(nullptr);
    mManager->detach();
    EnemySceneTest::TearDown();
  }
  // The boss at its home point, its battle started.
  cBsWork01* boss(int32_t variant = 0) {
    cBsWork01* b = place(new cBsWork01(variant, 0, 0, 0), 6);
    b->setPosition(home.x, home.y, home.z);
    // The reference keeps the boss readable after it is killed. A test that checks its release has
    // to empty this list first.
    held.push_back(b);
    return b;
  }
  // Kept apart from boss(), so a test can fill the shell and minion links before the boss makes
  // its first move.
  void startBattle() { states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted; }
  template <class W>
  std::vector<W*> live(int layer) {
    std::vector<W*> out;
    // Children of other types fail the cast and killed ones are skipped, so the sizes of these
    // lists can be compared with the boss's own counts.
    for (const auto& c : mScene->context().layerTask(layer)->getChildren())
      if (W* w = W::dtiCast(c.get()))
        if (!w->isKill()) out.push_back(w);
    return out;
  }
  std::vector<cEmBs01_03*> hordeShells() { return live<cEmBs01_03>(7); }
  std::vector<cEmBs01*> spiders() { return live<cEmBs01>(6); }
  static bool acting(cBsWork01* b, const char* action) { return b->mActionHash == hashName(action); }
  static bool hittable(cBsWork01* b) { return (b->mHitFlags & cHitWork::kHitEnable) != 0; }
  // Live horde shells owned by nobody, filling the boss's links.
  void fillShells(cBsWork01* b, int n) {
    for (int i = 0; i < n; ++i) {
      cEmBs01_03::cCreateInfo info;
      // The shells stand 10 pixels apart from 150 left of the view's centre, so a row of 20 ends
      // 40 to the right of it.
      info.position = camera + QelVec3(-150.0f + 10.0f * i, -90.0f, 0.0f);
      b->registerShell(cEmBs01_03::create(info));
    }
  }

  RecordingEventStates states;
  QelVec3 camera, home;
  std::vector<cBsWork01::SPtr> held;
};

TEST_F(BsWork01Test, FightIdSetKindAndHitLabel) {
  // These bosses are never placed in the scene, so the smart pointers alone own them.
  cBsWork01::SPtr first = new cBsWork01(0, 0, 0, 0);
  cBsWork01::SPtr second = new cBsWork01(1, 0, 0, 0);
  EXPECT_EQ(first->getBossId(), 0);
  EXPECT_EQ(second->getBossId(), 29);
  EXPECT_EQ(first->getType(), 2u);
  EXPECT_EQ(first->mWorkDef, 1u);
  EXPECT_STREQ(first->getHitParamLabel(), "BS01_01");
  EXPECT_EQ(first->getViewType(), cActWork::kViewTop);
  // The set kind carries 2 in its upper half and 1 in its lower half, the same numbers that
  // getType() and mWorkDef give. The 1 after it is the parameter that selects fight 29.
  QelWorkBase::SPtr placed = cBsWork01::createFromSet(home, 0x20001, 1, 0, 0, 0, 0);
  cBsWork01* fromSet = cBsWork01::dtiCast(placed.get());
  ASSERT_NE(fromSet, nullptr);
  EXPECT_EQ(fromSet->getBossId(), 29) << "the first creation integer is the set entry's parameter";
  EXPECT_EQ(fromSet->homePoint(), home);
}

TEST_F(BsWork01Test, OnScreenVolleyFiresEightFannedShellsWithoutAJump) {
  cBsWork01* b = boss();
  startBattle();
  int firedAt = -1;
  // Stops at the first frame with a shell, so the positions below are read while the shells are at
  // most one step from their start.
  for (int n = 1; n <= 120 && firedAt < 0; ++n) {
    frames(1);
    EXPECT_EQ(pos(b), home) << "no jump from on screen, frame " << n;
    if (!hordeShells().empty()) firedAt = n;
  }
  // 10 frames of wait, then the 40-frame omen.
  EXPECT_GE(firedAt, 50);
  // The two waits add up to 50 frames. The three extra allow for the frames spent passing from one
  // action to the next.
  EXPECT_LE(firedAt, 53);
  const std::vector<cEmBs01_03*> shells = hordeShells();
  ASSERT_EQ(shells.size(), 8u);
  EXPECT_EQ(b->countShells(), 8);
  // Each from 16 above the boss, first flying in its angle of the fan.
  for (size_t i = 0; i < shells.size(); ++i) {
    const QelVec3 d = pos(shells[i]) - (home + QelVec3(0.0f, 16.0f, 0.0f));
    EXPECT_LE(d.length(), 1.01f) << i;
    float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    // atan2 gives -180 to 180 while the fan's angles run up from 0, so -10 becomes 350. Values
    // just under zero are left alone, or a shell flying at 0 degrees could read as 359.9 through
    // rounding.
    if (angle < -0.5f) angle += 360.0f;
    EXPECT_NEAR(angle, cBsWork01::kHordeAngles[i], 2.0f) << i;
  }
  EXPECT_EQ(track(b->mSeq.get()), hashName("Shell_Attack01_firing"));
  // Counted from the frame of the volley. If the wait never comes within 80 frames, until gives -1
  // and the check below fails.
  const int waitAt = until([&] { return acting(b, "coActionWait"); }, 40 + 40);
  EXPECT_GE(waitAt, 40 + static_cast<int>(qeldemo::kBs01ReturnLength)) << "the return track plays out first";
}

TEST_F(BsWork01Test, VolleyBegunOffScreenDropsOntoTheHomePointFirst) {
  cBsWork01* b = boss();
  // Parked below the view, as after a web run; the home point stays.
  b->setControllerPosition(camera + QelVec3(0.0f, -400.0f, 0.0f));
  startBattle();
  frames(2);
  // The boss's own position is at home from the start of the drop, and only the sprite's offset
  // carries the height. Code that reads the position therefore sees it as landed already.
  EXPECT_EQ(pos(b), home) << "placed at home at once, high above it";
  EXPECT_EQ(track(b->mSeq.get()), hashName("jump_Down"));
  // The offset starts at 320 and falls by 12 a frame, so after the first few frames it is still
  // above 280.
  EXPECT_GT(b->mSeqMatControl->mOffset.y, 280.0f);
  const int landed = until([&] { return track(b->mSeq.get()) == hashName("jump_Landing"); }, 60);
  EXPECT_GE(landed, 25);
  // 320 divided by 12 is 26.7, so the landing comes in about 27 frames.
  EXPECT_LE(landed, 28) << "320 pixels at 12 a frame";
  EXPECT_EQ(b->mSeqMatControl->mOffset.y, 0.0f);
  EXPECT_TRUE(hittable(b));
  // Then the 40-frame pause, the 10-frame wait and the omen before the volley.
  const int fired = until([&] { return !hordeShells().empty(); }, 120);
  // The pause, the wait and the omen make 40 + 10 + 40 = 90 frames.
  EXPECT_GE(fired, 89);
  EXPECT_LE(fired, 92);
}

TEST_F(BsWork01Test, CounterHitInTheOmenCancelsTheVolley) {
  cBsWork01* b = boss();
  startBattle();
  ASSERT_GT(until([&] { return track(b->mSeq.get()) == hashName("Shell_Attack01_omen"); }, 30), 0);
  // The counter time starts at 45 and has run for one frame when the omen is first seen.
  EXPECT_FLOAT_EQ(b->mCounterTime, 45.0f - 1.0f) << "the counter chance shows";
  // Half of the 40-frame omen has passed, so the volley is still to come when the counter lands.
  frames(20);
  // A counter attack lands: the frame's damage record holds group F.
  b->mDamageInfo = new cEmWork::cEmDamageCommonInfo;
  // The boss reads this record in its next update, so it stands in for a real counter hit and
  // needs no attacker.
  b->mDamageInfo->mAttackBitsEx = cEmWork::cEmDamageCommonInfo::kGroupF;
  frames(1);
  EXPECT_TRUE(acting(b, "coActionWait"));
  EXPECT_EQ(track(b->mSeq.get()), hashName("Wait"));
  // With the frame above, 59 frames of the wait have gone by. Three more take it past 60.
  frames(58);
  EXPECT_TRUE(acting(b, "coActionWait")) << "the full 60-frame wait";
  EXPECT_TRUE(hordeShells().empty()) << "no shells";
  frames(3);
  EXPECT_FALSE(acting(b, "coActionWait"));
}

TEST_F(BsWork01Test, TooManyShellsSendTheBossOffScreenUntilTheyFall) {
  cBsWork01* b = boss();
  // The links are filled before the battle starts, so the eight of the first volley bring the
  // count to exactly 16, the number that keeps the boss away.
  fillShells(b, 8);
  startBattle();
  // The first volley makes 16; the wait then leaves the screen.
  ASSERT_GT(until([&] { return acting(b, "coActionOutScreenWait"); }, 300), 0);
  EXPECT_EQ(b->countShells(), 16);
  ASSERT_GT(until([&] { return !b->isNearScreen(); }, 60), 0);
  EXPECT_FALSE(hittable(b));
  frames(120);
  EXPECT_TRUE(acting(b, "coActionOutScreenWait")) << "stays away while 16 live";
  EXPECT_EQ(pos(b), b->liftPoint());
  // One shell less leaves 15, which is already enough to bring the boss back. The two frames give
  // it time to notice.
  hordeShells().front()->setKill(true);
  frames(2);
  EXPECT_FALSE(acting(b, "coActionOutScreenWait"));
  // Whatever comes next begins off screen: a drop onto home or a new lift.
  frames(60);
  EXPECT_TRUE(track(b->mSeq.get()) == hashName("jump_Down") || track(b->mSeq.get()) == hashName("jump_Landing") ||
              track(b->mSeq.get()) == hashName("jump_Up") || acting(b, "coActionStream"));
}

TEST_F(BsWork01Test, EightMinionsAlsoKeepTheBossAway) {
  cBsWork01* b = boss();
  // The first volley adds only eight shells, half of what keeps the boss away, so it is the eight
  // minions that hold it off.
  for (int i = 0; i < 8; ++i) {
    cEmBs01::cCreateInfo info;
    info.end0 = info.end1 = info.landing = camera + QelVec3(-180.0f + 40.0f * i, -100.0f, 0.0f);
    info.bossDropped = 0;
    ASSERT_TRUE(b->registerMinion(cEmBs01::create(info)));
  }
  startBattle();
  ASSERT_GT(until([&] { return acting(b, "coActionOutScreenWait"); }, 300), 0);
  frames(60);
  EXPECT_TRUE(acting(b, "coActionOutScreenWait"));
  // Seven minions are left, one under the limit.
  spiders().front()->setKill(true);
  frames(2);
  EXPECT_FALSE(acting(b, "coActionOutScreenWait"));
}

TEST_F(BsWork01Test, ShellsAndMinionsBeyondTheLinksAreMadeButNotCounted) {
  cBsWork01* b = boss();
  // With 20 of the 24 links taken, the volley of eight finds room for four. The other four fly all
  // the same but are missing from countShells().
  fillShells(b, 20);
  startBattle();
  ASSERT_GT(until([&] { return hordeShells().size() > 20; }, 120), 0);
  EXPECT_EQ(hordeShells().size(), 28u) << "all eight of the volley are made";
  EXPECT_EQ(b->countShells(), 24) << "only four found a free link";
  // There are twelve links, so the thirteenth minion is refused. A caller can tell from the false
  // result that it will not be counted.
  for (int i = 0; i < 13; ++i) {
    cEmBs01::cCreateInfo info;
    info.end0 = info.end1 = info.landing = camera;
    info.bossDropped = 0;
    EXPECT_EQ(b->registerMinion(cEmBs01::create(info)), i < 12) << "minion " << i + 1;
  }
  EXPECT_EQ(b->countMinions(), 12);
  // A dead link is free again.
  spiders().front()->setKill(true);
  // The boss notices a dead minion by itself, with no call to free the link. The count falls to 11
  // and the next registration succeeds.
  frames(2);
  EXPECT_EQ(b->countMinions(), 11);
  cEmBs01::cCreateInfo info;
  info.bossDropped = 0;
  EXPECT_TRUE(b->registerMinion(cEmBs01::create(info)));
}

TEST_F(BsWork01Test, HittableOnlyWithin128PixelsOfTheScreen) {
  cBsWork01* b = boss();
  startBattle();
  // Three frames here and one for each of the five cases make eight, so all the checks fall within
  // the first 10-frame wait and no attack moves the boss meanwhile.
  frames(3);
  struct Case {
    float beyondRightEdge;
    bool hittable;
  } cases[] = {{-50.0f, true}, {100.0f, true}, {128.0f, true}, {140.0f, false}, {400.0f, false}};
  for (const Case& c : cases) {
    // The view reaches 208 pixels to each side of its centre. The case of 128 lies exactly on the
    // limit and still counts as near.
    b->setControllerPosition(QelVec3(camera.x + 208.0f + c.beyondRightEdge, home.y, home.z));
    // The hit flag is renewed in the boss's update, so it must run once after each move.
    frames(1);
    EXPECT_EQ(hittable(b), c.hittable) << c.beyondRightEdge;
    EXPECT_EQ(b->isNearScreen(), c.hittable) << c.beyondRightEdge;
  }
}

TEST_F(BsWork01Test, WebRunDropsASpiderOnEveryStrandAndOrdersThemToFire) {
  cBsWork01* b = boss();
  startBattle();
  frames(2);
  // The action under way is stopped before the web run is started at the same priority, so the
  // test does not depend on which attack the boss would choose.
  b->stopCoroutines(cActWork::kActionPriority);
  b->startCoroutine(&cBsWork01::coActionStream, new cBsWork01::QelCoArgscoActionStream, cActWork::kActionPriority);
  // The lift: 12 frames, then 27 to leave the screen.
  ASSERT_GT(until([&] { return !live<cEffBs01Yarn>(8).empty(); }, 60), 0);
  EXPECT_EQ(pos(b), b->liftPoint());
  cEffBs01Yarn* web = live<cEffBs01Yarn>(8).front();
  // The web ends with the attack, so the last check goes through this weak link and not through
  // the raw pointer.
  QelTWeakPointer<cEffBs01Yarn> webLink = web;
  // Every strand run in its stored order, from 160 before its start to 160
  // past its end: the boss appears at each run's start and, before the next
  // appears, has reached that run's end.
  std::vector<QelVec3> starts, ends;
  QelVec3 last = pos(b);
  for (int n = 0; n < 400 && spiders().empty(); ++n) {
    frames(1);
    const QelVec3 p = pos(b);
    // A run moves the boss by at most about 12 pixels a frame, so a jump of more than 16 means it
    // has been placed at the start of another run.
    if ((p - last).length() > 16.0f) {
      // The first jump comes from the lift point and closes no run. Five starts therefore give
      // four ends, one for each strand.
      if (!starts.empty()) ends.push_back(last);
      starts.push_back(p);
      // The sprite is on layer 23 during the four runs only. By the time the spiders have come
      // down it is back on 18.
      if (starts.size() <= 4) EXPECT_EQ(b->mSeq.get()->layer(), 23);
    }
    last = p;
  }
  ASSERT_EQ(starts.size(), 5u) << "four runs, then the park below the view";
  for (int i = 0; i < 4; ++i) {
    const cEffBs01Yarn::cStrand s = web->getStrand(i);
    const QelVec3 from = s.start - s.direction * 160.0f, to = s.end + s.direction * 160.0f;
    // The boss may already have made its first 12-pixel step when the start is noted, so that much
    // is allowed. The end is noted where the run stopped and has to match within a pixel.
    EXPECT_LT((starts[i] - from).length(), 12.01f) << "strand " << i;
    EXPECT_LT((ends[i] - to).length(), 1.01f) << "strand " << i;
  }
  EXPECT_LT((starts[4] - (camera + QelVec3(0.0f, 320.0f, 0.0f))).length(), 0.01f);
  ASSERT_GT(until([&] { return spiders().size() == 4; }, 100), 0);
  EXPECT_EQ(b->countMinions(), 4);
  EXPECT_EQ(b->mSeq.get()->layer(), 18);
  // The sprite must be upright again after the strands, or it would stay tilted through the next
  // attack.
  EXPECT_EQ(b->mSeqMatControl->mAngle, 0.0f);
  ASSERT_GT(until([&] { return track(b->mSeq.get()) == hashName("Shell_Attack02_omen"); }, 200), 0);
  EXPECT_EQ(pos(b), home);
  ASSERT_GT(until([&] { return track(b->mSeq.get()) == hashName("Shell_Attack02_firing"); }, 100), 0);
  for (cEmBs01* s : spiders()) EXPECT_EQ(s->mFireOrder, 1);
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 60), 0);
  frames(2);
  // Either outcome will do: the web has been freed, or it is killed and waiting to be removed.
  EXPECT_FALSE(webLink && !webLink->isKill()) << "the web ends with the attack";
}

TEST_F(BsWork01Test, DeathHidesSpriteAndShadowWhenTheWhiteFadeStarts) {
  cBsWork01* b = boss();
  startBattle();
  frames(5);
  ASSERT_TRUE(b->mShadow);
  // The shadow's sprite is reached through the hook and checked for null, because the loop below
  // reads it in every frame.
  QelObjSeq* shadow = emWorkHooks().shadowSeq(b->mShadow.lock().get());
  ASSERT_NE(shadow, nullptr);
  b->startActionDieCommon();
  frames(1);
  EXPECT_TRUE(states.boss.mFlags & Flags::kDefeated);
  EXPECT_EQ(track(b->mSeq.get()), hashName("Death"));
  const auto fading = [&] { return mManager->isFading(); };
  int n = 0;
  // Both sprites are checked before each frame is run, so hiding either one a single frame too
  // early fails. The limit of 400 stops the loop if the fade never starts.
  while (!fading() && n < 400) {
    EXPECT_EQ(b->mSeq.get()->mParams.mVisible, 1) << n;
    EXPECT_EQ(shadow->mParams.mVisible, 1) << "the shadow shows until the flash, frame " << n;
    frames(1);
    ++n;
  }
  // Tells a fade that has begun from a loop that merely ran out of frames.
  ASSERT_TRUE(fading());
  EXPECT_EQ(b->mSeq.get()->mParams.mVisible, 0);
  EXPECT_EQ(shadow->mParams.mVisible, 0) << "the shadow vanishes the frame the white fade starts";
  QelTWeakPointer<cBsWork01> link = b;
  // The fixture's own reference has to go, or the boss would stay alive and the weak link could
  // never become empty.
  held.clear();
  ASSERT_GT(until([&] { return (states.boss.mFlags & Flags::kDeathEnded) != 0; }, 400), 0);
  // A few frames after the death is reported, the scene too has let go of the boss and nothing
  // else still holds it.
  frames(3);
  EXPECT_FALSE(link);
}

}  // namespace
