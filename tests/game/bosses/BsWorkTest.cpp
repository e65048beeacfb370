// The boss base as the event state and the player meet it: the already-won
// check, the appearance handshake with hits off until the battle starts,
// and the standard death with its reports, white flash and defeated end.
#include <gtest/gtest.h>

#include "game/actor/cWorkFunctions.h"
#include "game/bosses/cBsWork.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tests/game/actor/ActActors.h"

namespace {

using Flags = cEventBossRecord::Flags;

// Its id is set per test: 2 stands for a fight already won, 11 is only looked up through the event
// state's hook.
struct TestBoss : cBsWork {
  explicit TestBoss(int32_t id = kNoFightId) : id(id) {}
  int32_t getBossId() override { return id; }
  int32_t id;
};

// A boss with a body sprite: one quad on the track "main".
struct SpriteBoss : cBsWork {
  static constexpr const char* kPackage = "Boss.osb";
  static qelosbwriter::Package package() {
    namespace w = qelosbwriter;
    w::Package p = w::whiteQuadPackage(16);
    w::Node body;
    body.name = "body";
    // Both keys hold the same cell with stepped interpolation, so the quad looks the same through
    // all 60 frames of the track.
    body.tracks = {{w::kCell, {{0, w::kStep, 0}, {60, w::kStep, 0}}}};
    p.tracks.push_back(w::Track{"main", 60, {body}});
    return p;
  }
  SpriteBoss() {
    cResourceDesc d;
    d.mOsbName = kPackage;
    // Must hash the same name that package() gives its track. The constructor asks for the
    // resource here, so a test adds the package before it creates the boss.
    d.mMainTrack = hashName("main");
    setupResource(d);
  }
};

class BsWorkTest : public ActTest {
 protected:
  // The scene manager runs in the tree, so its fades play out.
  void SetUp() override {
    ActTest::SetUp();
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
  }
  void TearDown() override {
    // Taken out of the task tree before the base class tears down, the reverse of the order in
    // SetUp.
    mManager->detach();
    ActTest::TearDown();
  }
  bool hitEnabled(cBsWork* b) const { return (b->mHitFlags & cHitWork::kHitEnable) != 0; }
  uint32_t flags() const { return states.boss.mFlags; }
  bool fading() {
    // A scene without an owner counts as not fading, so the loops below can ask in any frame.
    return mScene->mOwner && mScene->mOwner->isFading();
  }
  // A boss through its appearance, fighting with hits on.
  cBsWork* fightingBoss(cBsWork* b = new TestBoss) {
    // Both flags are set at once, so the handshake needs no event state to drive it. They are
    // or-ed in, which leaves other bits of the record as they were. The two frames let the boss
    // take them up.
    actor(b);
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    frames(2);
    return b;
  }
};

TEST_F(BsWorkTest, AppearanceHandshakeKeepsHitsOffUntilTheBattle) {
  // Held weakly, so the test can see whether the boss still exists without keeping it alive
  // itself.
  QelTWeakPointer<cBsWork> boss = actor(new cBsWork);
  EXPECT_EQ(boss->getBossId(), 39);
  EXPECT_EQ(boss->getType(), 2u);
  EXPECT_EQ(boss->mBossMarker, 1);
  frames(30);
  ASSERT_TRUE(boss);
  EXPECT_FALSE(hitEnabled(boss.get()));
  EXPECT_EQ(flags(), 0u) << "nothing reported before the event state lets the boss go";
  states.boss.mFlags |= Flags::kAppearanceGo;
  frames(1);
  EXPECT_TRUE(flags() & Flags::kAppearanceStarted);
  // The appearance has started but kBattleStarted is still clear, so these frames would show hits
  // switched on too early.
  frames(20);
  EXPECT_FALSE(hitEnabled(boss.get())) << "hits stay off until bit 32";
  states.boss.mFlags |= Flags::kBattleStarted;
  frames(1);
  EXPECT_TRUE(hitEnabled(boss.get()));
}

TEST_F(BsWorkTest, WithoutBossRecordWaitsForeverWithHitsOff) {
  // Without a record there is no flag that could let the boss go, so 200 frames must change
  // nothing.
  states.hasBoss = false;
  QelTWeakPointer<cBsWork> boss = actor(new TestBoss);
  frames(200);
  ASSERT_TRUE(boss);
  EXPECT_FALSE(hitEnabled(boss.get()));
}

TEST_F(BsWorkTest, FightAlreadyWonEndsAtFirstUpdateTouchingNoFlag) {
  const int32_t code = 2;
  // A negative value would mean that this code has no beaten flag to set, so the test stops before
  // using it as an index.
  ASSERT_GE(getBossBeatenFlag(code), 0);
  getGameManager()->setGameFlag(getBossBeatenFlag(code), true);
  ASSERT_FALSE(isBossAlive(code));
  // Both flags are set beforehand, so a boss that missed the already-won check would run its
  // appearance and add kAppearanceStarted. The exact comparison below would catch that.
  states.boss.mFlags = Flags::kAppearanceGo | Flags::kBattleStarted;
  TestBoss* raw = actor(new TestBoss(code));
  QelTWeakPointer<cBsWork> boss = raw;
  frames(1);
  // Right after the first update the boss may be gone or only marked for removal; both are
  // accepted. Two frames later it must be gone.
  EXPECT_TRUE(!boss || boss->isKill());
  if (boss) EXPECT_TRUE(boss->mWorkFlags & QelWorkBase::kWorkFlagDead);
  EXPECT_EQ(flags(), Flags::kAppearanceGo | Flags::kBattleStarted);
  frames(2);
  EXPECT_FALSE(boss);
}

TEST_F(BsWorkTest, DeathReportsFlashesWhiteAndEndsDefeated) {
  addPackage(SpriteBoss::kPackage, SpriteBoss::package());
  QelTWeakPointer<cBsWork> boss = fightingBoss(new SpriteBoss);
  ASSERT_NE(boss->mSeq.get(), nullptr);
  boss->startActionDieCommon();
  frames(1);
  EXPECT_TRUE(flags() & Flags::kDefeated) << "defeat is reported in the first frame of the death";
  EXPECT_FALSE(hitEnabled(boss.get()));
  // The die bomb starts at the front of the running action bucket: it runs
  // from the next frame, its effect from the one after.
  frames(2);
  ASSERT_FALSE(effects.battles.empty()) << "the death effect explodes over the boss";
  // Counts frames since the death was started, and 1 + 2 have already run. The limit of 400 ends
  // the loop if the fade never comes.
  int n = 3;
  while (!fading() && n < 400) {
    EXPECT_EQ(boss->mSeq.get()->mParams.mVisible, 1) << "the sprite shows until the flash, frame " << n;
    frames(1);
    ++n;
  }
  ASSERT_TRUE(fading());
  EXPECT_EQ(boss->mSeq.get()->mParams.mVisible, 0) << "the sprite vanishes the frame the white fade starts";
  EXPECT_GE(n, 180);
  EXPECT_EQ(effects.battles.back().kind, kBattleEffectBossDeathHuge);
  // The counter-chance effect stays off from the flash on.
  boss->mCounterTime = 50.0f;
  frames(1);
  EXPECT_EQ(boss->mCounterTime, 0.0f);
  while (!(flags() & Flags::kDeathEnded) && n < 800) {
    EXPECT_TRUE(boss);
    frames(1);
    ++n;
  }
  EXPECT_TRUE(flags() & Flags::kDeathEnded);
  EXPECT_FALSE(fading()) << "the death end comes only after the fade-in";
  // n was not reset after the first loop, so the sum of 364 frames is measured from the start of
  // the death.
  EXPECT_GE(n, 180 + 120 + 64);
  // In the frame that reports the end the boss still exists, already killed and flagged dead. It
  // is released within the next two frames.
  ASSERT_TRUE(boss);
  EXPECT_TRUE(boss->isKill());
  EXPECT_TRUE(boss->mWorkFlags & QelWorkBase::kWorkFlagDead);
  frames(2);
  EXPECT_FALSE(boss);
}

TEST_F(BsWorkTest, RoomBombNeitherFadesNorBlasts) {
  QelTWeakPointer<cBsWork> boss = fightingBoss();
  // The test keeps its own reference to the arguments, as it asks them for the end of the
  // coroutine in each turn of the loop.
  QelTask::QelCoArgs::SPtr args = new cBsWork::QelCoArgscoSubActionRoomBomb;
  boss->startCoroutine(&cBsWork::coSubActionRoomBomb, args.get(), 700);
  int n = 0;
  while (!args->isEnd() && n < 400) {
    EXPECT_FALSE(fading());
    frames(1);
    ++n;
  }
  EXPECT_TRUE(args->isEnd());
  EXPECT_GE(n, 300);
  // Checked first, because the loop over the explosions would pass on an empty list.
  ASSERT_FALSE(effects.battles.empty());
  for (const RecordingEffects::Battle& b : effects.battles) EXPECT_NE(b.kind, kBattleEffectBossDeathHuge);
  EXPECT_TRUE(boss);
}

TEST_F(BsWorkTest, AilmentRowsClothStopAndTheEventStateHook) {
  cBsWork::SPtr boss = new cBsWork;
  cBsWork::SPtr mid = new cMBsWork;
  cBsWork::SPtr e01 = new cMBsWorkE01;
  cBsWork::SPtr f01 = new cMBsWorkF01;
  // Plain pointers borrowed from the shared pointers above, which keep the works alive through the
  // loop.
  struct Case {
    cBsWork* work;
    int32_t ailmentClass;
  } cases[] = {{boss.get(), 2}, {mid.get(), 1}, {e01.get(), 2}, {f01.get(), 1}};
  // The class can't be told from being a mid boss: cMBsWorkE01 gives 2 like the plain boss, while
  // cMBsWork and cMBsWorkF01 give 1.
  for (const Case& c : cases) {
    EXPECT_EQ(c.work->getAilmentClass(), c.ailmentClass);
    EXPECT_FALSE(c.work->canStopCloth());
    EXPECT_EQ(c.work->getType(), 2u);
  }
  // The hook is a pointer that has to be set before it can be called.
  ASSERT_NE(cEventBossState::sBossIdOf, nullptr);
  TestBoss::SPtr eleven = new TestBoss(11);
  EXPECT_EQ(cEventBossState::sBossIdOf(eleven.get()), 11);
  cWork::SPtr plain = new cWork;
  // The hook also takes works that are no bosses and answers -1 for them.
  EXPECT_EQ(cEventBossState::sBossIdOf(plain.get()), -1);
}

}  // namespace
