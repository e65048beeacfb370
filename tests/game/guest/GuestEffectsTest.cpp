// The guest's effects as they play: which track each one-shot kind picks by
// the facing of the nearest player, the sounds only an owner can play, and
// the followers that track their works and end with them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/actor/cLineObjSeq.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

// The index is the forward key, so the order is fixed: key 0 is LeftDown, 3 is Left, 4 is Right
// and 7 is RightUp. With key 4 the tests expect kind 5 to play "ShotFire_Top_Right". Reordering
// the names would change both the package built from them and the expected hashes, and no longer
// match what the effects pick.
constexpr const char* kDirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};

// The names that go into the stand-alone effect package: first the tracks without a direction set,
// then the four sets that have one track for each forward key.
std::vector<std::string> effectTracks() {
  std::vector<std::string> t = {
      "Dead_Top",          "PhotonLaser_Normal_Hit_Side", "PhotonLaser_Normal_Hit_Top", "PhotonLaser_Lock_Hit_Side",
      "PhotonLaser_Lock_Hit_Top", "ShotFire_Side",     "DashSonic_side_Right",        "DashSonic_side_RightUp",
      "DashSonic_side_RightDown", "HookVertex_Hit",    "RingBlade_Hit",               "KissOfCantra_Normal_Hit",
      "KissOfCantra_Charge_Hit",  "Fumiro_Side_Feather", "Fumiro_Top_Feather",        "TwinRuin_Ht",
      "KissOfCantra_Charging_Ring_In", "KissOfCantra_Charging_Ring_Out", "HookVertex_Thread",
      "HookVertex_Marker_In", "HookVertex_Marker_Loop", "HookVertex_Marker_Out", "SilkPike_M_Open",
      "SilkPike_M_Cut", "ModeCantra_Side_In", "ModeCantra_Side", "LockMarker_Side", "PhotonLaser_Lock_Shell"};
  for (const char* dir : kDirs) {
    for (const char* set : {"ShotFire_Top_", "DashSonic_Top_", "KissOfCantra_Charge_ShockWave_"})
      t.push_back(std::string(set) + dir);
    // This set spells its last name "RighUp", and the direction test expects the same spelling for
    // kind 20 with key 7. The two places have to change together.
    t.push_back(std::string("KissOfCantra_Normal_ShockWave_") + (std::string(dir) == "RightUp" ? "RighUp" : dir));
  }
  return t;
}

// A pilot facing a stored direction, recording the sounds it plays.
class cFacingPilot : public cTestPlayer {
 public:
  // The pilot is built for the top view, and its key can be changed later through the public
  // field, so one pilot can face all eight ways in a single test.
  explicit cFacingPilot(int32_t key) : cTestPlayer(kPilot, 8, kViewTop), key(key) {}
  int32_t getForwardKey() override { return key; }
  // The label and delay are noted before the call goes on to the base, so a request counts
  // whatever the base does with it. Both lists grow together: sounds[i] and delays[i] belong to
  // the same request.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    sounds.push_back(label);
    delays.push_back(delay);
    cTestPlayer::playSound(out, label, group, delay, priority);
  }
  int32_t key;
  std::vector<uint32_t> sounds;
  std::vector<float> delays;
};

// Gives each test the effect package and the guest's body package, both added after the scene
// exists and before any effect is created.
class GuestEffects : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    // The 10 given here is the track length the waits below rely on: 12 frames are enough for a
    // one-shot to end, and 14 for an in track to give way to the next one. A longer track would
    // need longer waits.
    addPackage(cEffSkarleSimple::kFile, movingPackage(effectTracks(), 10));
    addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
  }
  // Also registers the pilot as the game's player, because the direction kinds read the facing of
  // a player and not only of the owner. A test that needs the case without a player must run that
  // part before calling this.
  cFacingPilot* pilot(int32_t key) {
    cFacingPilot* p = place(new cFacingPilot(key), 5);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
    return p;
  }
  // Gives 0 when there is no effect or no sequence yet, so an effect that failed to start shows up
  // as a wrong hash instead of a null access.
  static uint32_t played(cEffWork00* e) { return e && e->seq() ? e->seq()->trackHash() : 0; }
};

// Runs every direction kind through all eight keys, then the fixed kinds. The name is put together
// the way the package was: kind 17 with key 4 gives "DashSonic_Top_" plus "Right".
TEST_F(GuestEffects, EachKindPlaysItsTrackAndTheDirectionSetsFollowTheForwardKey) {
  const struct {
    int32_t kind;
    const char* prefix;
  } sets[] = {{5, "ShotFire_Top_"},
              {17, "DashSonic_Top_"},
              {20, "KissOfCantra_Normal_ShockWave_"},
              {21, "KissOfCantra_Charge_ShockWave_"}};
  cFacingPilot* p = pilot(0);
  for (int32_t key = 0; key < 8; ++key) {
    // The key is set before the effects are created, since each new effect has to see the facing
    // of this round.
    p->key = key;
    for (const auto& set : sets) {
      std::string name = std::string(set.prefix) + kDirs[key];
      if (set.kind == 20 && key == 7) name = "KissOfCantra_Normal_ShockWave_RighUp";
      cEffSkarleSimple::SPtr e(cEffSkarleSimple::create(p, set.kind, QelVec3()));
      // The effect needs one frame before its sequence reports a track.
      frames(1);
      EXPECT_EQ(played(e.get()), hashName(name.c_str())) << "kind " << set.kind << " key " << key;
    }
  }
  const struct {
    int32_t kind;
    // The last two rows lie outside the range of kinds on either side, 24 above and -1 below, and
    // both must fall back to "Dead_Top".
    const char* track;
  } plain[] = {{1, "PhotonLaser_Normal_Hit_Side"}, {7, "DashSonic_side_Right"}, {16, "TwinRuin_Ht"},
               {19, "KissOfCantra_Charging_Ring_Out"}, {22, "Eff_RiftSprint_End"}, {23, "Eff_Hovering_End"},
               {24, "Dead_Top"}, {-1, "Dead_Top"}};
  for (const auto& c : plain) {
    cEffSkarleSimple::SPtr e(cEffSkarleSimple::create(p, c.kind, QelVec3()));
    frames(1);
    EXPECT_EQ(played(e.get()), hashName(c.track)) << "kind " << c.kind;
  }
}

// No frame runs between a create call and its check, so the sound has to be requested during
// creation itself. The delay is part of the request: 42 for kind 0 and none for kind 16.
TEST_F(GuestEffects, OnlyKindsZeroAndSixteenSoundAndNeverWithoutAnOwner) {
  cFacingPilot* p = pilot(4);
  cEffSkarleSimple::create(p, 24, QelVec3());
  EXPECT_TRUE(p->sounds.empty()) << "above 23: the dead track without its sound";
  cEffSkarleSimple::create(p, 0, QelVec3());
  ASSERT_EQ(p->sounds.size(), 1u);
  EXPECT_EQ(p->sounds[0], 0x4b19cbb8u);
  EXPECT_EQ(p->delays[0], 42.0f);
  cEffSkarleSimple::create(p, 16, QelVec3());
  ASSERT_EQ(p->sounds.size(), 2u);
  EXPECT_EQ(p->sounds[1], 0xfa51f408u);
  EXPECT_EQ(p->delays[1], 0.0f);
  // The pilot is still the registered player here, yet its count stays at 2. The sound goes
  // through the owner passed to create, and a nearby player does not stand in for a null one.
  cEffSkarleSimple::SPtr silent(cEffSkarleSimple::create(nullptr, 0, QelVec3()));
  cEffSkarleSimple::SPtr twin(cEffSkarleSimple::create(nullptr, 16, QelVec3()));
  frames(1);
  EXPECT_EQ(played(silent.get()), hashName("Dead_Top")) << "without an owner it plays without the sound";
  EXPECT_EQ(p->sounds.size(), 2u);
}

// The first effect must be created and stepped before the pilot exists, as pilot() registers a
// player and would end the case being tested. Without a player the result is the name for key 0.
TEST_F(GuestEffects, WithNoPlayerTheTopShotFirePointsLeftDownAndTheSideFireMirrorsToTheLeft) {
  cEffSkarleSimple::SPtr e(cEffSkarleSimple::create(nullptr, 5, QelVec3()));
  frames(1);
  EXPECT_EQ(played(e.get()), hashName("ShotFire_Top_LeftDown"));
  cFacingPilot* p = pilot(3);
  cEffSkarleSimple::SPtr left(cEffSkarleSimple::create(p, 6, QelVec3()));
  // Turning the pilot after the first effect was made must leave that effect alone. The scales are
  // read before any frame runs, so each one comes from the key at creation: 3 gives -1, 4 gives 1.
  p->key = 4;
  cEffSkarleSimple::SPtr right(cEffSkarleSimple::create(p, 6, QelVec3()));
  EXPECT_EQ(left->mMatControl->mScale.x, -1.0f);
  EXPECT_EQ(right->mMatControl->mScale.x, 1.0f);
  frames(12);
  EXPECT_TRUE(left->isKill()) << "a one-shot ends once its track has played";
}

// The thread's strip is stretched by distance over 64 and placed at the midpoint. From x 10 to x
// 74 the distance is 64, which gives scale 1 and centre (10 + 74) / 2 = 42.
TEST_F(GuestEffects, TheThreadSpansItsTwoPointsAndEndsOnItsFlag) {
  cEffSkarle_HookVertex_Thread::SPtr t(cEffSkarle_HookVertex_Thread::create());
  t->mStart = QelVec3(10, 20, 0);
  // With equal ends there is no direction to take from the two points. The scale must come out as
  // exactly 0, and the position must still be the shared point.
  t->mEnd = QelVec3(10, 20, 0);
  frames(1);
  ASSERT_NE(t->mSeq.get(), nullptr);
  EXPECT_EQ(t->mSeq.get()->mParams.mLocalMatrix[0], 0.0f) << "coinciding points: scale 0";
  EXPECT_EQ(t->mObjController.mPosition, QelVec3(10, 20, 0));
  // Only the end point is moved and nothing is restarted, so the thread has to read its points
  // again on each frame.
  t->mEnd = QelVec3(74, 20, 0);
  frames(1);
  EXPECT_FLOAT_EQ(t->mSeq.get()->mParams.mLocalMatrix[0], 1.0f) << "64 pixels at scale 1";
  EXPECT_EQ(t->mObjController.mPosition, QelVec3(42, 20, 0)) << "centred between the points";
  t->mFinish = 1;
  frames(2);
  EXPECT_TRUE(t->isKill());
}

// The target dies while the in track is still playing. The marker notes the end at once in mFinish
// but lets that track run out, then goes to the out track without staying in its loop.
TEST_F(GuestEffects, AMarkerWhoseTargetDiesPlaysItsOutTrackAfterItsInTrackAndGoes) {
  cTestPlayer* target = player(cTestPlayer::kPilot, QelVec3(50, 60, 0));
  frames(1);
  cEffSkarle_HookVertex_Marker::SPtr m(cEffSkarle_HookVertex_Marker::create(target));
  frames(2);
  QelVec3 aim;
  target->getTargetPos(aim);
  EXPECT_EQ(m->mObjController.mPosition, aim) << "on the target";
  EXPECT_EQ(m->mSeq.get()->trackHash(), hashName("HookVertex_Marker_In"));
  target->setKill(true);
  frames(2);
  EXPECT_EQ(m->mFinish, 1) << "the target gone";
  // About 14 frames have passed since creation, more than the 10 of the in track. The following 15
  // cover the whole out track and the removal.
  frames(10);
  EXPECT_EQ(m->mSeq.get() ? m->mSeq.get()->trackHash() : 0, hashName("HookVertex_Marker_Out"));
  frames(15);
  EXPECT_TRUE(m->isKill());
}

// Two pieces of cloth start from the same work, and the second argument selects between them: 0
// struggles for 80 units, 1 is cut and lives 14 fast plus 20 slow units.
TEST_F(GuestEffects, TheStrugglingClothDriftsFor80UnitsAndTheCutPiecesDriftAFifthAFrame) {
  cTestPlayer* stop = player(cTestPlayer::kPilot, QelVec3(100, 0, 0));
  frames(1);
  cEffSkarle_SilkPike_Cloth::SPtr struggle(
      cEffSkarle_SilkPike_Cloth::createAtClothStop(stop, 0, 1, QelVec3(-1.0f, 0.2f, 0.0f)));
  cEffSkarle_SilkPike_Cloth::SPtr cut(cEffSkarle_SilkPike_Cloth::createAtClothStop(stop, 1, 1, QelVec3()));
  QelVec3 centre;
  stop->getCenterPos(centre);
  EXPECT_EQ(struggle->mObjController.mPosition, centre);
  frames(2);
  EXPECT_EQ(struggle->mPieces[0].get()->trackHash(), hashName("SilkPike_M_Open"));
  EXPECT_EQ(cut->mPieces[3].get()->trackHash(), hashName("SilkPike_M_Cut"));
  EXPECT_LT(struggle->mOffsets[0].x, 0.0f) << "drifting the way it was pushed";
  // Together with the 2 frames before, this makes 16, so the fast phase of 14 is over and the next
  // ten frames hold only the slow drift: 10 times 0.2 is 2 pixels.
  frames(14);
  const QelVec3 afterFast = cut->mOffsets[0];
  frames(10);
  const QelVec3 d = cut->mOffsets[0] - afterFast;
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 2.0f, 1e-3) << "ten frames at 0.2";
  // 38 frames have now run, past the 34 of the cut cloth and well short of the 80 of the
  // struggling one.
  frames(12);
  EXPECT_TRUE(cut->isKill()) << "14 and 20 frames";
  EXPECT_FALSE(struggle->isKill());
  frames(50);
  EXPECT_TRUE(struggle->isKill()) << "80 frame units";
  // 79 steps of 0.6 make 47.4 pixels, with one step of tolerance. The push (-1, 0.2) is about 1.02
  // long, which would give some 48.3 if it scaled the speed, so the check also shows that only its
  // direction counts.
  EXPECT_NEAR(std::sqrt(struggle->mOffsets[0].x * struggle->mOffsets[0].x +
                        struggle->mOffsets[0].y * struggle->mOffsets[0].y),
              0.6f * 79.0f, 0.6f);
}

TEST_F(GuestEffects, TheAuraAndTheLockOnMarkerEndWithTheWorksTheyFollow) {
  getGameManager()->setPlayerKind(7);
  cTestPlayer* owner = player(cTestPlayer::kPilot, QelVec3(30, 0, 0));
  // The target is a separate work from the owner, so that each can be killed alone and show which
  // follower depends on it.
  cTestPlayer* target = place(new cTestPlayer, 5);
  frames(1);
  cEffSkarleModeCantra::SPtr aura(cEffSkarleModeCantra::create(owner, false));
  cEffSkarleLockOn::SPtr lock(cEffSkarleLockOn::create(owner, target));
  frames(2);
  EXPECT_EQ(aura->mSeq.get()->trackHash(), hashName("ModeCantra_Side_In"));
  EXPECT_EQ(lock->mSeq.get()->trackHash(), hashName("LockMarker_Side"));
  // 14 frames since creation, enough for the in track of 10 to end and the steady track to take
  // over.
  frames(12);
  EXPECT_EQ(aura->mSeq.get()->trackHash(), hashName("ModeCantra_Side")) << "after its in track";
  // The target goes first: the lock marker must end while the aura stays, as the aura follows only
  // the owner.
  target->setKill(true);
  frames(2);
  EXPECT_TRUE(lock->isKill()) << "the target gone";
  EXPECT_FALSE(aura->isKill());
  owner->setKill(true);
  frames(2);
  EXPECT_TRUE(aura->isKill()) << "the owner gone";
}

// The demo's package, whose lock-on shell track has the line's "Root" strip.
class GuestLockOnLine : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
  }
};

// Both ends lie at y 0, so a control point above y 119 can only come from the bend of 90 degrees.
// After the first 2 frames the alpha is already below 1, and 25 more bring the total to 27, one
// past the line's life.
TEST_F(GuestLockOnLine, ItSweepsTowardItsTargetAndFadesOutIn26Frames) {
  cEffSkarle_LockOnWork_Line::SPtr line(cEffSkarle_LockOnWork_Line::create(QelVec3(0, 0, 0), QelVec3(200, 0, 0), 90.0f));
  frames(2);
  ASSERT_NE(line->mLine->mNode, nullptr);
  EXPECT_EQ(line->mLine->mNode->mTrail.size(), cEffSkarle_LockOnWork_Line::kPoints);
  EXPECT_GT(line->mControl.y, 119.0f) << "bent a quarter turn";
  EXPECT_LT(line->mLine->mColor[3], 1.0f);
  // Index 0 of the trail is the leading end, the one that must reach x 200.
  const QelObjSeq::TrailPoint& head = line->mLine->mNode->mTrail[0];
  EXPECT_NEAR(head.pos[0], 200.0f, 0.01f) << "the head is on the target";
  frames(25);
  EXPECT_TRUE(line->isKill());
}

// The ripple is driven by calling update by hand, so no frames are needed until the end. Its flag
// selects between moving and staying, except on the first call with a player, which starts
// "Water_Move" even though the flag is false.
TEST_F(GuestEffects, TheWaterRippleStartsMovingAndSwitchesTrackOnlyOnAChange) {
  addPackage("Pl_Skarle_01.osb", movingPackage({"Water_Move", "Water_Stay"}, 10));
  cFacingPilot* p = pilot(0);
  p->mObjController.mPosition = QelVec3(40, 8, 0);
  cEffSkarleWaterFloor::SPtr ripple(cEffSkarleWaterFloor::create(p));
  // A null player must not use up that first call: mStarted stays 0, so the next call still counts
  // as the start.
  ripple->update(nullptr, false);
  EXPECT_EQ(ripple->mStarted, 0) << "nothing without a player";
  ripple->update(p, false);
  ASSERT_NE(ripple->mSeq.get(), nullptr);
  EXPECT_EQ(ripple->mSeq.get()->trackHash(), hashName("Water_Move")) << "the first call moves";
  EXPECT_EQ(ripple->mObjController.mPosition, QelVec3(40, 8, 0));
  ripple->update(p, false);
  EXPECT_EQ(ripple->mSeq.get()->trackHash(), hashName("Water_Stay"));
  // The sequence's player object serves as the mark of a restart. If the pointer is unchanged
  // after another call with the same flag, the track kept running.
  const QelObjSeq::QelPlayer* staying = ripple->mSeq.get()->player();
  ripple->update(p, false);
  EXPECT_EQ(ripple->mSeq.get()->player(), staying) << "the same track is not restarted";
  ripple->mFinish = 1;
  frames(2);
  EXPECT_TRUE(ripple->isKill());
}

}  // namespace
