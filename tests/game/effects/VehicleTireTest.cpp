// The parked vehicle and the tyre control: boarding refused while buried or
// half off the screen in a boss battle, the idle countdown, the wheels'
// tracks and rolling frames, the hover dust's sound rhythm, the spin and the
// second vehicle's boost.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEventNotices.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/effects/cEffWorkMA.h"
#include "game/effects/cMATireControl.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSMABase.h"
#include "game/effects/cEffPilotReads.h"
#include "tests/game/effects/EffectsTestEnv.h"
#include "tests/game/effects/StandInRecords.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoTank.h"

namespace {

// A vehicle that only feeds its tyres: its flags, hit points and tilt are
// the test's; it notes the sounds it is asked to play.
struct StandInVehicle : cPlSMABase {
  // Runs the tyres and nothing else, so the state flags a test sets stay as they are. The tyres
  // need their setup before the first frame, as the first step already updates them.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      tires->update(this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  bool isHpEmpty() override { return empty; }
  float getSpinValue() override { return tilt; }
  // Records the request before passing it on, so count() gives the number of times a sound was
  // asked for, even with no sound data loaded.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    sounds.push_back(label);
    cPlSMABase::playSound(out, label, group, delay, priority);
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label;
    return n;
  }
  // Made together with the vehicle, so setup() can be called on it before any frame has run.
  cMATireControl::SPtr tires{new cMATireControl};
  bool empty = false;
  float tilt = 0.0f;
  std::vector<uint32_t> sounds;
};

// The second pilot's vehicle as its tyres read it: its move state is the
// test's.
struct StandInOmelle : StandInVehicle, cOmelleRead {
  // Reports the record registered under the second vehicle's name; without it the object would
  // pass for a plain cPlSMABase and its cOmelleRead answers would not be looked for.
  const QelDTI* getDTI() const override { return &gStandInOmelleRecord; }
  uint8_t omelleAim() override { return 0; }
  QelObjSeq* omelleBody() override { return body.get(); }
  uint32_t omellePaletteGroup() override { return 0; }
  int32_t omelleMoveState() override { return moveState; }
  int32_t moveState = 0;
  cObjSeq body;
};

// Offers the boss record alone and answers null for the rest. It hands out a pointer to its own
// member, so a flag set by the test shows at the next read, without a frame in between.
struct BossLink : cEventStateLink {
  cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo&) override { return nullptr; }
  int32_t* warpKind(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventBossRecord* bossState(EvCmdSeq::cDemo&) override { return &boss; }
  cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventBossRecord boss;
};

// An empty holder gives 0, which lets a test compare against 0 to say that no sprite is there.
uint32_t trackOf(const cObjSeq& s) { return s.get() ? s.get()->trackHash() : 0; }

class VehicleTireTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    addPackage(qeldemo::kTankBodyPackage, qeldemo::tankBodyPackage());
    addPackage(qeldemo::kTankTirePackage, qeldemo::tankTirePackage());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    setupMapCodeTable(false);
  }
  void TearDown() override {
    // The link a test sets is a local of that test and is already destroyed here, so the global
    // pointer is cleared before the rest of the teardown can read it.
    setEventStateLink(nullptr);
    EffectTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // A stage of 26 by 15 tiles: the bottom row ground, and a block of the
  // code around tile column 10, rows 5 and 6 from the bottom.
  void stage(uint32_t blockCode) {
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows[14] = std::string(26, '#');
    // The strings run from top to bottom, so index 9 is row 14 - 9 = 5 from the bottom and index 8
    // is row 6. With tiles of 16 the block covers x 160 to 192 and y 80 to 112.
    rows[9][10] = rows[9][11] = rows[8][10] = rows[8][11] = 'b';
    mScroll = startStageScroll(qelscroll::terrainMap(rows, {{'#', 0x10}, {'b', blockCode}}));
  }
  QelScroll* mScroll = nullptr;
  cEffWorkMA* park(const QelVec3& at, float waitDelay = 20.0f) {
    cEffWorkMA* v = cEffWorkMA::create(nullptr, 0, waitDelay);
    v->setPosition(at.x, at.y, at.z);
    return v;
  }
  // The default height of 16 is the top of the ground row. The setup comes before the return
  // because the vehicle's first frame already updates the tyres.
  StandInVehicle* vehicle(const QelVec3& at = {100, 16, 0}) {
    StandInVehicle* v = actorAt(at, new StandInVehicle);
    v->tires->setup(v, 0, 20);
    return v;
  }
};

TEST_F(VehicleTireTest, AVehicleBuriedInPlainSolidCellsCannotBeBoardedAndHoldsUntilTheCellChanges) {
  struct Case {
    uint32_t code;
    bool buried;
  };
  // Both codes fill the same block, so the cell's code alone decides: 0x10 buries the vehicle and
  // 0x11 does not. The checks after the continue concern being held and freed, so they run for
  // 0x10 alone.
  for (const Case c : {Case{0x10, true}, Case{0x11, false}}) {
    SCOPED_TRACE(c.code);
    stage(c.code);
    // Inside the block at columns 10-11, rows 5-6 (y 80 to 112).
    cEffWorkMA::SPtr v(park({176, 88, 0}));
    frames(3);
    // Asks the cell test directly and then reads the flag the vehicle keeps from its own frames;
    // the two must agree.
    EXPECT_EQ(v->checkCellAttr(), c.buried);
    EXPECT_EQ(v->mStuck, c.buried);
    if (!c.buried) continue;
    frames(20);
    EXPECT_FLOAT_EQ(v->mObjController.mPosition.y, 88.0f) << "a buried vehicle does not fall";
    // Clears the four cells around the vehicle. It has to notice the change by itself, since
    // nothing else tells it that it is free.
    for (int32_t col : {10, 11})
      for (int32_t row : {5, 6}) mScroll->setTile(0, col, row, 0);
    frames(60);
    EXPECT_FALSE(v->mStuck);
    EXPECT_LT(v->mObjController.mPosition.y, 88.0f) << "freed, it falls";
    v->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleTireTest, InABossBattleAVehicleHalfOffTheScreenCannotBeBoarded) {
  stage(0);
  BossLink link;
  setEventStateLink(&link);
  // The link's functions take the demo by reference, so without a demo the boss record could not
  // be asked for and the later checks would prove nothing.
  ASSERT_NE(getGameManager()->getDemo(), nullptr);
  cEffWorkMA::SPtr edge(park({0, 16, 0}));
  cEffWorkMA::SPtr inside(park({0, 16, 0}));
  frames(2);
  // The box of 18 sticks out 6 past the view's right edge.
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Walks right one unit at a time to the last x that is still on the screen, so the test does not
  // depend on the view's size. The limit of 4096 keeps the loop finite.
  float right = 0.0f;
  while (scenes->getOffScreenDistance({right + 1.0f, 16.0f, 0.0f}) <= 0.0f && right < 4096.0f) right += 1.0f;
  // Half of the 18 wide box is 9, so a centre 3 inside the edge puts its right side at -3 + 9 = 6
  // beyond it. The other vehicle is 100 inside and serves as the control.
  edge->setPosition(right - 3.0f, 16, 0);
  inside->setPosition(right - 100.0f, 16, 0);
  EXPECT_TRUE(edge->isInScreen()) << "outside a boss battle the test passes";
  // No frame runs between the two checks of the edge vehicle, so the boss flag is the one thing
  // that differs between them.
  link.boss.mFlags |= cEventBossRecord::kBattleStarted;
  EXPECT_FALSE(edge->isInScreen());
  EXPECT_TRUE(inside->isInScreen());
}

TEST_F(VehicleTireTest, TheIdleTrackComesAfterAPositiveWaitDelayOnly) {
  stage(0);
  cEffWorkMA::SPtr waiting(park({50, 16, 0}, 20.0f));
  cEffWorkMA::SPtr none(park({150, 16, 0}, 0.0f));
  cEffWorkMA::SPtr negative(park({250, 16, 0}, -3.0f));
  // With a delay of 20 the track is still GetOff after 19 frames and Wait_00 after 21. The
  // vehicles with 0 and -3 keep GetOff through all 51 frames.
  frames(19);
  EXPECT_EQ(waiting->mBodySeq.get()->trackHash(), hashName("GetOff"));
  frames(2);
  EXPECT_EQ(waiting->mBodySeq.get()->trackHash(), hashName("Wait_00"));
  frames(30);
  EXPECT_EQ(none->mBodySeq.get()->trackHash(), hashName("GetOff"));
  EXPECT_EQ(negative->mBodySeq.get()->trackHash(), hashName("GetOff"));
}

TEST_F(VehicleTireTest, TheParkedVehicleRecordsItselfAndRollsItsWheelsToTheStoredDistance) {
  stage(0);
  struct Case {
    float distance;
    float frameA, frameB;
  };
  // The numbers fit one frame per 10 units in a cycle of four, with wheel 1 a frame ahead: 25
  // gives 2 and 3, while 35 gives 3 and then 4, which wraps to 0.
  for (const Case c : {Case{25.0f, 2, 3}, Case{35.0f, 3, 0}}) {
    cEffWorkMA::SPtr v(park({60, 16, 0}));
    v->mWheelDistance = c.distance;
    frames(2);
    const cMATireControl& t = *v->mTireControl;
    ASSERT_EQ(trackOf(t.mWheels[0]), hashName("Rolling"));
    EXPECT_FLOAT_EQ(t.mWheels[0].get()->player()->mTime, c.frameA) << c.distance;
    EXPECT_FLOAT_EQ(t.mWheels[1].get()->player()->mTime, c.frameB) << c.distance;
    QelVec3 parked;
    // The position is read from the game manager and not from the vehicle, which proves that the
    // vehicle reported itself there.
    getGameManager()->getParkedVehiclePos(parked);
    EXPECT_FLOAT_EQ(parked.x, 60.0f);
    v->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleTireTest, ACrashedParkedVehicleStartsItsCrashPaletteOnceNotEveryFrame) {
  stage(0);
  cEffWorkMA::SPtr v(park({60, 16, 0}));
  v->mSystemCrash = true;
  frames(30);
  // Starting the palette again in each of the 30 frames would either pile up players or hold the
  // animation at its start; the count rules out the piling up.
  EXPECT_EQ(v->mTireControl->mPalette.get()->paletteAnimes().size(), 1u);
}

TEST_F(VehicleTireTest, EachMotionStateGivesItsWheelTracksAndEmptyHitPointsShowTheIdleOnes) {
  stage(0);
  struct Case {
    uint32_t flags;
    bool empty;
    const char* front0;
    const char* front1;
  };
  // Facing right: the front side's wheel 1 dives, wheel 0 stays idle.
  const Case cases[] = {
      {cPlSMABase::kStateHover, false, "Hovering_Start", "Hovering_Start"},
      {cPlSMABase::kStateSwim, false, "Rolling", "Dive_Start"},
      {cPlSMABase::kStateSpiral, false, "Spiral_Start", "Spiral_Start"},
      {cPlSMABase::kStateWallCling, false, "Rolling", "Rolling"},
      {cPlSMABase::kStateHover | cPlSMABase::kStateSpiral, true, "Rolling", "Rolling"},
  };
  // A new vehicle for each case, with its flags set before its first frame, so no end track of an
  // earlier state can mix in. The last case has two motion flags set, yet empty hit points
  // override both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front1);
    StandInVehicle* v = vehicle();
    v->mStateFlags = c.flags;
    v->empty = c.empty;
    frames(2);
    EXPECT_EQ(trackOf(v->tires->mWheels[0]), hashName(c.front0));
    EXPECT_EQ(trackOf(v->tires->mWheels[1]), hashName(c.front1));
    // Wheel 2 is the mudguard and keeps its track whatever the motion state.
    EXPECT_EQ(trackOf(v->tires->mWheels[2]), hashName("Mudguard"));
    v->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleTireTest, HoverDustSoundsInTheFirstFrameAndThenEveryTenAndEndsWithItsTrack) {
  stage(0);
  StandInVehicle* v = vehicle();
  v->mStateFlags = cPlSMABase::kStateHover;
  frames(1);
  EXPECT_EQ(v->count(cMATireControl::kDustSound), 1);
  ASSERT_NE(v->tires->mDust[0].get(), nullptr);
  // The sounds fall in frames 1, 11, 21 and 31: one after 10 frames, two after 11 and four after
  // 31.
  frames(9);
  EXPECT_EQ(v->count(cMATireControl::kDustSound), 1);
  frames(1);
  EXPECT_EQ(v->count(cMATireControl::kDustSound), 2);
  frames(20);
  EXPECT_EQ(v->count(cMATireControl::kDustSound), 4);
  EXPECT_EQ(trackOf(v->tires->mWheels[0]), hashName("Hovering")) << "the start track has played out";
  v->mStateFlags = 0;
  frames(1);
  EXPECT_EQ(trackOf(v->tires->mDust[0]), hashName("Hover_End"));
  EXPECT_EQ(trackOf(v->tires->mWheels[0]), hashName("Hovering_End"));
  // The hover ends in frame 32 and this runs on to frame 44, past frame 41 where the next sound
  // would have been due. The unchanged count of 4 shows that the rhythm stopped with the hover.
  frames(12);
  EXPECT_EQ(v->tires->mDust[0].get(), nullptr) << "dropped once its end track played out";
  EXPECT_EQ(v->count(cMATireControl::kDustSound), 4);
}

TEST_F(VehicleTireTest, ASpinTiltsTheWheelsTowardMinus45AndItsSpeedStaysWithin20) {
  stage(0);
  StandInVehicle* v = vehicle();
  v->mStateFlags = cPlSMABase::kStateSpiral;
  v->tilt = -1.0f;
  float largest = 0.0f;
  for (int f = 0; f < 40; ++f) {
    frames(1);
    // Keeps the highest speed of the whole run. Comparing it for equality with the limit shows
    // both that the limit is reached and that it is not passed.
    largest = std::max(largest, std::fabs(v->tires->mSpinSpeed));
  }
  // The target is kept as a positive angle: -45 + 360 = 315.
  EXPECT_FLOAT_EQ(v->tires->mSpinTarget, 315.0f);
  EXPECT_FLOAT_EQ(largest, cMATireControl::kMaxSpinSpeed);
  EXPECT_EQ(trackOf(v->tires->mWheels[0]), hashName("Spiral_Naname"));
  // The wheel's sprite is turned by -45 degrees: its matrix's x axis.
  const QelMatrix& m = v->tires->mWheels[0].get()->mParams.mLocalMatrix;
  EXPECT_NEAR(std::atan2(m[1], m[0]) * 180.0 / 3.14159265, -45.0, 0.01);
  // Ending the spin clears the speed in the very next frame instead of letting it run down, while
  // the wheel plays its end track.
  v->mStateFlags = 0;
  frames(1);
  EXPECT_EQ(v->tires->mSpinSpeed, 0.0f);
  EXPECT_EQ(trackOf(v->tires->mWheels[0]), hashName("Spiral_End"));
}

TEST_F(VehicleTireTest, ADiveRunsItsJetAndSoundAndStopsBothWhenItEnds) {
  stage(0);
  StandInVehicle* v = vehicle();
  v->mStateFlags = cPlSMABase::kStateSwim;
  frames(2);
  ASSERT_NE(v->tires->mDiveJet.get(), nullptr);
  // No sound data here: the control asks again each frame its sound is not
  // heard.
  EXPECT_GE(v->count(cMATireControl::kDiveSound), 1);
  v->mStateFlags = 0;
  frames(1);
  // Counted after the frame that ends the dive, so a last request in that frame would not matter.
  // Three more frames must then add none.
  const int asked = v->count(cMATireControl::kDiveSound);
  frames(3);
  EXPECT_EQ(v->tires->mDiveJet.get(), nullptr);
  EXPECT_EQ(v->count(cMATireControl::kDiveSound), asked);
}

TEST_F(VehicleTireTest, AParkedVehicleOfAnUnknownTypeIsTheMainTank) {
  stage(0);
  // Type 7 has no vehicle of its own and falls back to type 0. The loaded resource shows that the
  // fallback also chose the body's file, not just the number.
  cEffWorkMA::SPtr v(cEffWorkMA::create(nullptr, 7, 1.0f));
  EXPECT_EQ(v->mTireControl->mType, 0);
  ASSERT_NE(v->mBodySeq.get(), nullptr);
  EXPECT_NE(v->mBodySeq.get()->resource(), nullptr);
}

TEST_F(VehicleTireTest, TheSecondVehicleBoostsWithFlamesAndOneSoundInStates4And5UnlessSinking) {
  stage(0);
  addPackage(qeldemo::kOmelleEffectPackage, qeldemo::playerEffectPackage(qeldemo::kOmelleEffectPackage));
  struct Case {
    int32_t state;
    float vy;
    bool boosts;
  };
  // State 5 appears twice with opposite vertical speeds: rising at 2 it boosts, sinking at -2 it
  // does not. State 3 shows that being in the air is not enough.
  const Case cases[] = {{4, 0.0f, true}, {5, 2.0f, true}, {5, -2.0f, false}, {3, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    StandInOmelle* v = actorAt({100, 100, 0}, new StandInOmelle);
    v->tires->setup(v, 1, 20);
    // Moving for a frame first, so the vehicle reads its move delta.
    if (c.vy != 0.0f) v->setTweenVelocity(QelObjController::kPosY, c.vy, QelObjController::kForever);
    frames(1);
    v->moveState = c.state;
    frames(3);
    for (const cObjSeq& b : v->tires->mBoosters)
      EXPECT_EQ(trackOf(b), c.boosts ? hashName("W.Booster") : 0u);
    // Three frames with two boosters could give up to six requests; a single one shows that the
    // sound is tied to the start of the boost.
    EXPECT_EQ(v->count(cMATireControl::kBoostSound), c.boosts ? 1 : 0) << "one sound for the pair, not a frame";
    if (c.boosts) {
      v->moveState = 0;
      frames(1);
      EXPECT_EQ(trackOf(v->tires->mBoosters[0]), hashName("W.Booster_End"));
      frames(60);
      EXPECT_EQ(v->tires->mBoosters[0].get(), nullptr) << "dropped once its end track played out";
    }
    v->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleTireTest, TheSecondVehicleWheelsShareItsBodyPalette) {
  stage(0);
  // The tank's wheels stand in for the second vehicle's.
  addPackage("Pl_Omelle_01.osb", qeldemo::tankTirePackage());
  StandInOmelle* v = actorAt({100, 100, 0}, new StandInOmelle);
  // The body is loaded before the setup, so omelleBody() has a sprite to offer when the wheels
  // look for a texture set to share.
  v->body.load(qeldemo::kTankBodyPackage, v, 22);
  ASSERT_NE(v->body.get(), nullptr);
  v->tires->setup(v, 1, 20);
  frames(1);
  for (const cObjSeq& w : v->tires->mWheels) {
    ASSERT_NE(w.get(), nullptr);
    // Compares the pointers, so wheels with an equal copy of the textures would fail: a palette
    // change on the body has to reach them through the same set.
    EXPECT_EQ(w.get()->textureSet(), v->body.get()->textureSet());
  }
}

}  // namespace
