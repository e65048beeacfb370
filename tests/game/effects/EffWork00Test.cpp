// The generic sequence effect, the player's status marks and the sequence
// effects the actor framework spawns through the installed spawners.
#include <string>

#include "engine/core/text/QelHashName.h"
#include "game/effects/cEffPlayer.h"
#include "game/effects/cEffWork00.h"
#include "game/actor/cWorkKind.h"
#include "tests/game/effects/EffectsTestEnv.h"

namespace {

using Info = cEffWork00::cCreateInfo;

// Tests step the scene with frames() and read the effect between steps. An ending shows in three
// successive frames: the end request, the kill flag, then removal from the task tree. Tests that
// read an effect after its removal hold it in an SPtr, since the tree's own hold is gone by then.
class EffWork00Test : public EffectTest {
 protected:
  // A record of "Battle.osb" playing `track` once, owned by `master`,
  // master check off unless asked.
  static Info record(cWork* master, const char* track = "Guard") {
    Info info;
    info.mMaster = master;
    info.mFile = "Battle.osb";
    info.mTrack = hashName(track);
    // The check is on in a default record, so it must be cleared here. Otherwise a record made
    // with a null master would end in its first frame instead of playing its track.
    info.mMasterCheck = false;
    return info;
  }
  // Frames until the effect sets its kill flag (at most `limit`).
  int framesUntilKill(cEffWork00* e, int limit = 100) {
    // The flag is tested before each step, so an effect already killed gives 0. One that never
    // ends gives `limit`, the same number as a kill on exactly that frame, so expected counts must
    // stay below it. The count stops at the kill flag, one frame before the effect leaves the
    // tree.
    int n = 0;
    while (!e->isKill() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(EffWork00Test, ADefaultRecordWithoutAMasterHangsInGroup8AndEndsInItsFirstFrame) {
  cEffWork00::SPtr e(cEffWork00::create(Info()));
  EXPECT_EQ(e->getParent(), group(8));
  // The task tree and the parameter tree are linked separately, so both parents are checked.
  EXPECT_EQ(e->QelObjParams::mParent, &group(8)->mParams);
  EXPECT_EQ(e->mLayerIndex, 8);
  EXPECT_EQ(e->getType(), kWorkKindEffect);
  EXPECT_EQ(e->mWorkDef, 0u);
  // With no master to find, the three single frames show the three steps of an ending one by one.
  // The handle `e` keeps the object readable after the last.
  frames(1);
  EXPECT_TRUE(e->isEndRequested()) << "master check finds no master in its first run";
  frames(1);
  EXPECT_TRUE(e->isKill());
  frames(1);
  EXPECT_TRUE(ended(e.get()));
}

// For a 10-frame track the request comes in frame 11 and the kill flag in frame 12.
TEST_F(EffWork00Test, AOneShotEndsTheFrameAfterItsTrackAndARestartRestartsTheWait) {
  cActWork* owner = actorAt({100, 100, 0});
  cEffWork00::SPtr once(cEffWork00::create(record(owner)));
  // The track is played in the effect's first frame and runs 10 frames; the
  // frame after the last the request is set, the next the kill flag.
  for (int f = 1; f <= 10; ++f) {
    frames(1);
    EXPECT_FALSE(once->isEndRequested()) << "frame " << f;
  }
  frames(1);
  EXPECT_TRUE(once->isEndRequested());
  EXPECT_FALSE(once->isKill());
  frames(1);
  EXPECT_TRUE(once->isKill());

  cEffWork00::SPtr restarted(cEffWork00::create(record(owner)));
  frames(6);
  // Six frames into the first track, its own wait would bring the kill flag after 6 more. The
  // restart discards that wait, so the count is 12: ten frames of the new track, one for the
  // request and one for the flag.
  restarted->setSeqPlayEnd(hashName("Smoke"), false);
  EXPECT_EQ(framesUntilKill(restarted.get()), 12) << "ten frames of the new track from its restart";
  EXPECT_EQ(restarted->seq()->trackHash(), hashName("Smoke"));
}

TEST_F(EffWork00Test, ALoopWithMasterCheckEndsTheFrameAfterTheMastersKillFlagWhileTheMasterLives) {
  // The handle keeps the master object alive after its kill. The effect can still reach it, so
  // what ends the loop here is the kill flag and not a lost master.
  cActWork::SPtr master(actorAt({50, 60, 0}));
  Info info = record(master.get());
  info.mMasterCheck = true;
  info.mLoop = true;
  cEffWork00::SPtr e(cEffWork00::create(info));
  // Thirty frames are three lengths of the 10-frame track, so an effect that didn't loop would be
  // long gone.
  frames(30);
  EXPECT_FALSE(e->isEndRequested()) << "a loop outlives its track";
  master->setKill(true);
  frames(1);
  EXPECT_TRUE(e->isEndRequested());
  frames(1);
  EXPECT_TRUE(e->isKill());
  // A count of 1 also shows that the effect, still held by `e`, keeps no counted reference to its
  // master.
  EXPECT_EQ(master->refCount(), 1) << "only the test keeps the master: it was never destroyed";
}

TEST_F(EffWork00Test, FollowingWithoutCheckKeepsTheLastPositionOnceTheMasterIsGone) {
  // Held only by a raw pointer on purpose: the kill then really destroys the master, which a
  // handle would prevent. The pointer must not be used after the frames that follow the kill.
  cActWork* master = actorAt({10, 20, 0});
  Info info = record(master);
  info.mFollowMaster = true;
  // Looping keeps the effect from ending with its 10-frame track, which would hide whether losing
  // the master ends it.
  info.mLoop = true;
  cEffWork00::SPtr e(cEffWork00::create(info));
  for (int i = 1; i <= 5; ++i) {
    // The move is made before the frame and seen by the effect in that same frame, so following
    // has no lag. The last pass leaves the master at x = 15, the position expected once it is
    // gone.
    master->setPosition(10.0f + i, 20.0f, 0.0f);
    frames(1);
    EXPECT_EQ(e->mObjController.mPosition, QelVec3(10.0f + i, 20.0f, 0.0f)) << "frame " << i;
  }
  master->setKill(true);
  frames(3);
  ASSERT_EQ(e->master(), nullptr) << "the master is destroyed";
  frames(20);
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(15.0f, 20.0f, 0.0f));
  EXPECT_FALSE(e->isEndRequested());
  EXPECT_FALSE(ended(e.get()));
  EXPECT_EQ(e->seq()->trackHash(), hashName("Guard"));
}

// The sound starts inside create(), so it is counted before a frame has run.
TEST_F(EffWork00Test, TheStartSoundPlaysOnlyWithALabelAndAGroup) {
  constexpr uint32_t kLabel = 0xD60F5BEE;
  struct Case {
    const char* what;
    uint32_t label, group;
    int slot2;
  };
  for (const Case& c : {Case{"label and group", kLabel, 0x8002, 1}, Case{"neither", 0xFFFFFFFF, 0xFFFFFFFF, 0},
                        Case{"a label without a group", kLabel, 0xFFFFFFFF, 0}}) {
    Info info = record(nullptr);
    info.mPosition = QelVec3(100, 100, 0);
    info.mSoundLabel = c.label;
    info.mSoundGroup = c.group;
    cEffWork00::SPtr e(cEffWork00::create(info));
    // The first count looks in slot 2 alone, the second in all slots. Equal results mean that the
    // sound plays there once and nowhere else.
    EXPECT_EQ(playing(kLabel, 2), c.slot2) << c.what;
    EXPECT_EQ(playing(kLabel), c.slot2) << c.what << ": nowhere else either";
    // The cue lasts 2 frames, so four let it run out and the next case starts from silence.
    frames(4);
  }
}

TEST_F(EffWork00Test, AttachingHangsTheEffectInItsMasterAndWithoutAMasterInTheGroup) {
  cActWork* master = actorAt({40, 40, 0});
  master->setContextWord(0x55);
  Info info = record(master);
  info.mAttachToMaster = true;
  // Group 12 has no influence while there is a master to attach to; it matters only in the second
  // half of the test.
  info.mGroupIndex = 12;
  cEffWork00* attached = cEffWork00::create(info);
  EXPECT_EQ(attached->getParent(), master);
  EXPECT_EQ(attached->QelObjParams::mParent, static_cast<QelObjParams*>(master));
  EXPECT_EQ(attached->mLayerIndex, master->mLayerIndex);
  EXPECT_EQ(attached->getContextWord(), 0x55u);

  // Only the master is cleared. The attach flag stays set, so this covers the fallback and not a
  // plain unattached record.
  info.mMaster = nullptr;
  cEffWork00* unowned = cEffWork00::create(info);
  EXPECT_EQ(unowned->getParent(), group(12)) << "nothing to attach to: the record's group";
  EXPECT_EQ(unowned->mLayerIndex, 12);
}

TEST_F(EffWork00Test, AnEffectFacingLeftIsMirroredFromTheStart) {
  cActWork* owner = actorAt({40, 40, 0});
  owner->setDirection(cActWork::kDirLeft);
  cSeqEffectInfo info;
  info.mOwner = owner;
  info.mFile = "Battle.osb";
  info.mSequence = hashName("Purify_S");
  info.mFollow = cSeqEffectInfo::kFollowFacing;
  auto* left = cEffWork00::dtiCast(actEffects().createSeqEffect(info));
  ASSERT_NE(left, nullptr);
  // No frame has run yet, so the mirroring must come from creation. A negative x scale is what
  // flips the picture.
  EXPECT_LT(left->mObjController.mScale.x, 0.0f);
  // The owner still faces left; only the follow bits change. The effect facing right therefore
  // shows that the owner's direction is ignored without the facing bit.
  info.mFollow = 0;
  auto* plain = cEffWork00::dtiCast(actEffects().createSeqEffect(info));
  EXPECT_GT(plain->mObjController.mScale.x, 0.0f) << "without the facing bit it faces right";
  plain->setDirection(cActWork::kDirLeft);
  EXPECT_LT(plain->mObjController.mScale.x, 0.0f) << "turning flips it";
}

TEST_F(EffWork00Test, PlayerMarksComeFromTheCharactersPackageWithTheKindsTrackTurnedByTheAngle) {
  struct Case {
    uint32_t kind, workDef;
    const char* file;
  };
  // For a player, words 6 and 8 choose the second package, while 0 and 9 give the default. An
  // enemy and a null work get the default name too, so the caller always has a name to load.
  const Case cases[] = {{kWorkKindPlayer, 0, "Pl01_Effect.osb"},          {kWorkKindPlayer, 6, "Pl_GiantPibbo_Effect.osb"},
                        {kWorkKindPlayer, 8, "Pl_GiantPibbo_Effect.osb"}, {kWorkKindPlayer, 9, "Pl01_Effect.osb"},
                        {kWorkKindEnemy, 7, "Pl01_Effect.osb"}};
  for (const Case& c : cases) {
    cWork::SPtr w(new cWork);
    w->setType(c.kind);
    w->setWorkDef(c.workDef);
    EXPECT_STREQ(getPlayerEffectOsbName(w.get()), c.file) << "kind " << c.kind << ", word " << c.workDef;
  }
  EXPECT_STREQ(getPlayerEffectOsbName(nullptr), "Pl01_Effect.osb");

  // The package must be registered under the name the lookup returns before the mark is created.
  // The battle package serves because it holds the mark's track, Poison_S_Hu.
  addPackage("Pl01_Effect.osb", efftest::battlePackage());
  cActWork* player = actorAt({30, 30, 0});
  player->setType(kWorkKindPlayer);
  cEffPlayer* mark = cEffPlayer::create(player, cEffPlayer::kPoisonPilot, 90.0f, {31, 32, 0});
  EXPECT_EQ(mark->mWorkDef, cEffPlayer::kWorkDef);
  EXPECT_EQ(mark->mCreateArgs[0], cEffPlayer::kPoisonPilot);
  EXPECT_EQ(mark->seq()->trackHash(), 0u) << "a one-shot plays its track from its first frame";
  frames(1);
  EXPECT_EQ(mark->seq()->trackHash(), hashName("Poison_S_Hu"));
  EXPECT_EQ(mark->mObjController.mPosition, QelVec3(31, 32, 0));
  // Turned a quarter: the sequence's x axis points up.
  const QelMatrix& m = mark->seq()->mParams.mLocalMatrix;
  // At 90 degrees the x axis (1, 0) turns to (cos, sin) = (0, 1). The tolerance absorbs the
  // rounding of the float cosine, which needn't be exactly zero.
  EXPECT_NEAR(m[0], 0.0f, 1e-6f);
  EXPECT_NEAR(m[1], 1.0f, 1e-6f);
  EXPECT_EQ(cEffPlayer::kindTrack(7), hashName("Smoke"));
  player->setKill(true);
  // Four frames have now run, well inside the 10-frame track, so an end request here could only
  // come from the player's death.
  frames(3);
  EXPECT_FALSE(mark->isEndRequested()) << "a mark outlives its player";
}

// The sequence effects of the actor framework: cSeqEffectInfo becomes a
// looping cEffWork00 with master check.
TEST_F(EffWork00Test, SequenceEffectsLoopUntilFinishedAndStopFollowingWhenDetached) {
  cActWork* owner = actorAt({70, 80, 0});
  cSeqEffectInfo info;
  info.mOwner = owner;
  info.mFile = "Battle.osb";
  info.mSequence = hashName("Purify_S");
  info.mTaskGroup = 5;
  info.mUserWord = 0x77;
  info.mFollow = cSeqEffectInfo::kFollowPosition;
  // The handle keeps the effect readable after finishEffect() has ended it.
  QelWorkBase::SPtr base(actEffects().createSeqEffect(info));
  auto* e = cEffWork00::dtiCast(base.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getParent(), group(5));
  EXPECT_EQ(e->getContextWord(), 0x77u);
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(70, 80, 0)) << "it starts on its owner";
  frames(30);
  EXPECT_FALSE(e->isEndRequested()) << "looping past its track";
  owner->setPosition(75, 80, 0);
  frames(1);
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(75, 80, 0));
  actEffects().detachEffect(e);
  owner->setPosition(90, 80, 0);
  frames(2);
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(75, 80, 0)) << "detached: it stays";
  actEffects().finishEffect(e);
  // One frame is enough for the kill flag, where a track that runs out needs one frame for the
  // request and another for the flag.
  frames(1);
  EXPECT_TRUE(e->isKill());
}

TEST_F(EffWork00Test, AnAttachedSequenceEffectSwitchesItsTrackAndGoesWithItsOwner) {
  cActWork* owner = actorAt({70, 80, 0});
  cSeqEffectInfo info;
  info.mOwner = owner;
  info.mFile = "Battle.osb";
  info.mSequence = hashName("Attack_Sign_S");
  info.mFollow = cSeqEffectInfo::kAttachToOwner;
  auto* e = cEffWork00::dtiCast(actEffects().createSeqEffect(info));
  // Weak: a handle would keep the effect, and its transform hanging from
  // the owner, past the owner.
  QelTWeakPointer<QelWorkBase> link(e);
  EXPECT_EQ(e->getParent(), owner);
  // The position is relative to the parent. Copying the owner's position here as well would apply
  // it twice.
  EXPECT_EQ(e->mObjController.mPosition, QelVec3()) << "an offset from its owner";
  // The track is already set before the first frame, unlike a one-shot's, which reads 0 until
  // then.
  EXPECT_EQ(emWorkHooks().effectTrack(e), hashName("Attack_Sign_S"));
  emWorkHooks().playEffectTrack(e, hashName("Attack_Sign_M"));
  // Twenty-five frames run past the 10-frame track twice, so the new track must have kept the
  // looping of the old one.
  frames(25);
  EXPECT_EQ(emWorkHooks().effectTrack(e), hashName("Attack_Sign_M"));
  EXPECT_FALSE(e->isEndRequested());
  owner->setKill(true);
  frames(1);
  EXPECT_EQ(link.get(), nullptr) << "it went with its owner's subtree";
  EXPECT_EQ(emWorkHooks().effectTrack(nullptr), 0u);
}

}  // namespace
