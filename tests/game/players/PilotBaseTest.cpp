// The base of the characters on foot as the first character shows it on a
// test stage: placement after getting off, event steering, the hit filter,
// the coroutine layout and map reads at the map's edges.
#include <cmath>

#include "game/actor/cWorkKind.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/PilotFixture.h"

namespace {

using H = cPlSHumanBase;

class PilotBase : public PilotTest {};

TEST_F(PilotBase, GettingOffStartsAJumpInTheGetOffPoseAndLandsInItsLandingPose) {
  flatStage();
  // Placed 12 above the floor with the get-off argument and the left facing. The three checks
  // below run before any frame, so the jump speed, status and facing must come from the placement
  // itself.
  cPlSDorran* p = pilot<cPlSDorran>({100, 28, 0}, true, cActWork::kDirLeft);
  EXPECT_EQ(p->mSpeedY, 120.0f) << "the get-off jump";
  EXPECT_TRUE(p->hasStatus(H::kStatusGetOff));
  EXPECT_TRUE(p->isFacingLeft()) << "the vehicle's facing";
  frames(2);
  // Facing left is drawn by a negative x scale, which is set once frames run. That is why it is
  // checked here and not beside the facing flag above.
  EXPECT_LT(p->mObjController.mScale.x, 0.0f) << "mirrored to the left";
  EXPECT_EQ(p->getTrackIndex(), 18) << "GetOff";
  EXPECT_GT(pos(p).y, 28.0f) << "rising";
  // The status ends with the landing, so the loop stops in that frame. This matters for the timer
  // below, which has then lost exactly one of its 8 frames.
  for (int i = 0; i < 120 && p->hasStatus(H::kStatusGetOff); ++i) frames(1);
  EXPECT_EQ(pos(p).y, 16.0f);
  EXPECT_EQ(p->mLandTimer, 7.0f) << "8 frames of landing after getting off, one gone";
  frames(1);
  EXPECT_EQ(p->getTrackIndex(), 19) << "GetOff_Landing";
}

TEST_F(PilotBase, AnOrdinaryPlacementStartsStandingWithOneJump) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  // Read before the first frame, so these are the values the placement leaves and not the result
  // of an update.
  EXPECT_EQ(p->mJumpsLeft, 1);
  EXPECT_EQ(p->mFallStartY, -1.0f);
  frames(2);
  EXPECT_TRUE(p->isActionNamed("co_updateCommonAction"));
  EXPECT_EQ(p->mSubActionHash, hashName("co_attackNone"));
  EXPECT_EQ(p->getTrackIndex(), 0) << "Wait";
  EXPECT_EQ(p->getHp(), 8) << "from the record byte";
}

TEST_F(PilotBase, EventRecordsSteerWalksByModeKindAndTarget) {
  flatStage();
  struct Case {
    const char* what;
    int32_t mode;
    int32_t kind;
    float target;
    float xAfter;     // after 3 frames
    bool controlled;  // still event-controlled after 3 frames
  };
  // Each row is a record that must not leave the pilot walking. A target at x 0 counts as no
  // target, although it is 100 away, while 101.5 is near enough to be taken at once: the pilot is
  // put on it exactly.
  for (const Case c : {Case{"mode 0 changes nothing", 0, 0, 200, 100, false},
                       Case{"mode 2 ends at once", 2, 0, 200, 100, false},
                       Case{"kind 4 never walks", 1, 4, 200, 100, false},
                       Case{"kind 0 to x 0 ends at once", 1, 0, 0, 100, false},
                       Case{"1.5 away arrives and snaps", 1, 0, 101.5f, 101.5f, false}}) {
    SCOPED_TRACE(c.what);
    cPlSDorran* p = dorran({100, 16, 0});
    frames(2);
    // The pilot is given a speed before the record arrives, so the record meets a moving pilot. It
    // is cleared again below, or the leftover speed could shift the position that xAfter is
    // compared with.
    p->mSpeedX = 30.0f;
    cPlEventData data;
    data.mType = c.mode;
    data.mKind = c.kind;
    data.mPosition = QelVec3(c.target, 16, 0);
    p->setEventData(data);
    // Only mode 0 is checked at once. The other modes may take control for a moment, so they are
    // judged after the three frames.
    if (c.mode == 0) EXPECT_FALSE(p->isEventControlled());
    p->mSpeedX = 0.0f;
    frames(3);
    EXPECT_FLOAT_EQ(pos(p).x, c.xAfter);
    EXPECT_EQ(p->isEventControlled(), c.controlled);
    EXPECT_EQ(p->mSpeedX, 0.0f);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(PilotBase, AnEventWalkArrivesOnItsTargetAndWaitsWhileTheViewChangesRooms) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  frames(2);
  cPlEventData data;
  data.mType = H::kEventWalk;
  data.mPosition = QelVec3(160, 16, 0);
  p->setEventData(data);
  cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  // The room scroll is imitated by the camera's flag alone. While it is set the walk is paused but
  // not dropped, so clearing it lets the same record carry on toward x 160.
  camera->mRoomMove = true;
  frames(10);
  EXPECT_EQ(pos(p).x, 100.0f) << "no progress during the room scroll";
  EXPECT_TRUE(p->hasStatus(H::kStatusWalkPaused));
  EXPECT_TRUE(p->isEventControlled()) << "the target is kept";
  camera->mRoomMove = false;
  frames(5);
  EXPECT_GT(pos(p).x, 100.0f);
  EXPECT_EQ(p->getTrackIndex(), 1) << "walking";
  // Waits for the walk to end by itself, within 120 frames. The position is then compared exactly,
  // since arrival places the pilot on the target instead of stopping near it.
  for (int i = 0; i < 120 && p->isEventControlled(); ++i) frames(1);
  EXPECT_FALSE(p->isEventControlled());
  EXPECT_EQ(pos(p).x, 160.0f) << "snapped onto the target";
  EXPECT_FALSE(p->hasStatus(H::kStatusNoGravity | H::kStatusAdjustFree));
}

// A hit work of a node type whose hits always reach their target.
struct Attacker : cHitWork {
  explicit Attacker(int32_t type, uint32_t def = 0) {
    setType(type);
    setWorkDef(def);
  }
};
// The first character refusing damage from other works.
struct Unhurtable : cPlSDorran {
  // With this refusing all damage, a work that is still accepted in the table below must have been
  // let through by its type or definition.
  bool isDamageAccepted() override { return false; }
};

TEST_F(PilotBase, TheHitFilterAcceptsPlayersShotsAndItemsWhateverTheDamageRule) {
  flatStage();
  struct Case {
    int32_t type;
    uint32_t def;
    bool accepted;
  };
  cPlSDorran* p = pilot<Unhurtable>({100, 16, 0});
  frames(2);
  QelHitContact contact;
  // Enemies, enemy shots and ordinary gimmicks follow the damage rule and are refused here. A
  // gimmick whose definition is 2048 is the exception and is accepted like the players, their
  // shots and items.
  for (const Case c : {Case{kWorkKindPlayer, 0, true}, Case{kWorkKindPlayerShot, 0, true}, Case{kWorkKindItem, 0, true},
                       Case{kWorkKindEnemy, 0, false}, Case{kWorkKindGimmick, 0, false},
                       Case{kWorkKindGimmick, 2048, true}, Case{kWorkKindEnemyShot, 0, false}}) {
    SCOPED_TRACE(c.type);
    Attacker a(c.type, c.def);
    EXPECT_EQ(p->canBeHitBy(&a, contact), c.accepted);
  }
  // The same kind of work was accepted in the first row, so this shows that the pilot's own hit
  // switch is stronger than the exceptions.
  p->mHitFlags &= ~cHitWork::kHitEnable;
  Attacker player(kWorkKindPlayer);
  EXPECT_FALSE(p->canBeHitBy(&player, contact)) << "hit switch off";
}

TEST_F(PilotBase, MapReadsBeyondTheMapsEdgesAreEmpty) {
  // The whole map is ground: only the reads outside it are empty.
  stage(std::vector<std::string>(4, std::string(4, '#')));
  cPlSDorran* p = dorran({30, 30, 0});
  // The map is 4 by 4 tiles of 16, so it covers 0 up to but not including 64. A solid read inside
  // shows that the zeros below come from the edges and not from an unloaded map.
  EXPECT_EQ(p->mapCodeAt(30, 30), pilottest::kSolid);
  // The points test the first unit outside each edge. -0.5 must not be cut to tile 0, 64 is
  // already the fifth tile, and huge values or NaN must not become a tile index.
  for (const QelVec3 at : {QelVec3(-1, 30, 0), QelVec3(30, -0.5f, 0), QelVec3(64, 30, 0), QelVec3(30, 64, 0),
                           QelVec3(-1e9f, 1e9f, 0), QelVec3(NAN, 30, 0)})
    EXPECT_EQ(p->mapCodeAt(at.x, at.y), 0u) << at.x << ", " << at.y;
}

// Pausing one priority bucket stops just its part of the pilot: the action
// (the walk's speed), the attack input, the terrain step, the body track
// or the timers.
TEST_F(PilotBase, EachPriorityRunsItsOwnPartOfThePilot) {
  flatStage();
  struct Case {
    uint32_t key;
    bool moves, fires, tracks, times;
  };
  // In each row exactly one column is false. The action and the terrain step both stop the
  // movement: one supplies the speed, the other applies it to the position.
  for (const Case c : {Case{H::kKeyAction, false, true, true, true}, Case{H::kKeyAttackInput, true, false, true, true},
                       Case{H::kKeyAdjust, false, true, true, true}, Case{H::kKeySeq, true, true, false, true},
                       Case{H::kKeyPostProc, true, true, true, false}}) {
    SCOPED_TRACE(c.key);
    cPlSDorran* p = dorran({100, 16, 0});
    frames(2);
    ASSERT_EQ(p->mTracks.mCurrentTrack, 0);
    // Given a known value so that the timers' part has something to count down. It stays at 5 only
    // if that part is paused.
    p->mLadderBlockTimer = 5.0f;
    p->setPriorityPaused(c.key, true);
    // Walking and firing are asked for together, so one run exercises all the parts and each pause
    // can be seen to stop its own and spare the others.
    hold(kKeyMultiRight, true);
    tap(kKeyAttack1);
    frames(4);
    hold(kKeyMultiRight, false);
    EXPECT_EQ(pos(p).x != 100.0f, c.moves);
    EXPECT_EQ(p->mShotCount > 0, c.fires);
    EXPECT_EQ(p->mTracks.mCurrentTrack != 0, c.tracks);
    EXPECT_EQ(p->mLadderBlockTimer < 5.0f, c.times);
    p->setKill(true);
    frames(1);
  }
}

// A first character whose time step is frozen, as a pause or slow motion
// gives it.
struct Frozen : cPlSDorran {
  // The step starts at 0 and the test later sets it to 1/60, so one pilot can be frozen first and
  // then set running.
  float getMoveSpeed() override { return step; }
  float step = 0.0f;
};

TEST_F(PilotBase, AFrozenTimeStepAndBrokenSpeedsMoveNothingToANonFiniteValue) {
  flatStage();
  Frozen* p = pilot<Frozen>({100, 16, 0});
  frames(2);
  const QelVec3 at = pos(p);
  hold(kKeyMultiRight, true);
  frames(10);
  hold(kKeyMultiRight, false);
  EXPECT_EQ(pos(p), at) << "no step, no move";
  // An event walk of no length.
  cPlEventData walk;
  walk.mType = H::kEventWalk;
  // The target is the pilot's own position, so distance and time step are both zero. A speed
  // worked out as one over the other would be 0 / 0, which is NaN.
  walk.mPosition = at;
  p->setEventData(walk);
  frames(3);
  EXPECT_TRUE(std::isfinite(p->mSpeedX));
  // Time runs again before the broken speeds are set, since with a step of zero they would not be
  // put to use in the usual way.
  p->step = 1.0f / 60.0f;
  p->mSpeedX = std::nanf("");
  p->mSpeedY = INFINITY;
  frames(3);
  EXPECT_TRUE(std::isfinite(pos(p).x) && std::isfinite(pos(p).y));
  EXPECT_TRUE(std::isfinite(p->mSpeedX) && std::isfinite(p->mSpeedY));
  // Finite is not enough: the pilot must also stay within one tile, 16 units, of where it stood.
  EXPECT_LT(std::fabs(pos(p).x - at.x), 16.0f);
}

}  // namespace
