/*
 * Steps cActWork actors frame by frame in a running scene and checks what they log, where they
 * stand and which effects they ask for. Actors go in through the ActTest fixture, frames()
 * advances them, and the fixture's recording doubles hold the effect calls for the checks. The hit
 * tests build on a receiver and an attacker whose boxes overlap, given two frames to meet; where a
 * test fights several times, it kills the old pair and runs a frame first, so that it cannot touch
 * the next one. Where a test looks at an actor that may have ended, it holds an SPtr to it.
 */
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustControlState.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "game/actor/cHitForceDamage.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"

namespace {

// An actor whose initialisation takes two frames and whose main loop logs
// every frame.
struct StagedActor : cActWork {
  explicit StagedActor(std::vector<std::string>* log) : log(log) {}
  bool coInitialize(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    log->push_back("init");
    // Splits initialisation in two: the second "init" and the return fall in the frame after the
    // first.
    QEL_CO_YIELD();
    log->push_back("init");
    QEL_CO_END();
  }
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    // Never returns, so the log gains one "main" for each frame the actor runs.
    for (;;) {
      log->push_back("main");
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Borrowed from the test, so it must outlive every frame in which the actor runs.
  std::vector<std::string>* log;
};

// The LogWork on layer 4 runs ahead of the actor on layer 5, so each "tick" marks the start of a
// frame.
TEST_F(ActTest, MainReachesItsMainLoopInTheFrameInitialisationReturns) {
  std::vector<std::string> log;
  place(new LogWork(&log, "tick"), 4);
  actor(new StagedActor(&log));
  frames(3);
  // Frame 1 gives tick, init; frame 2 gives tick, init, main, because the main loop starts without
  // waiting a frame; frame 3 gives tick, main.
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "init", "tick", "init", "main", "tick", "main"}));
}

// A control that logs the protocol calls and moves its work 2 units a frame.
struct ProtocolControl : cBaseWorkMoveControl {
  explicit ProtocolControl(std::vector<std::string>* log) : log(log) {}
  bool update(cWork* work) override {
    log->push_back("update");
    // Set anew in each update. A repeat replaces the running velocity instead of adding to it,
    // which is why x goes 2, 4 and not 2, 6.
    work->setTweenVelocity(0, 2.0f, QelObjController::kForever);
    return true;
  }
  bool isActive(cWork* work) override {
    // The flag update answered is stored; the move has been integrated.
    log->push_back(std::string("active ") + (mActive ? "1 " : "0 ") + std::to_string(int(work->mObjController.mPosition.x)));
    // This answer replaces the stored flag once the move is done, so mActive reads false between
    // frames although update returned true.
    return false;
  }
  std::vector<std::string>* log;
};

TEST_F(ActTest, TheAdjustCoroutineRunsTheMoveControlAroundTheMove) {
  std::vector<std::string> log;
  cActWork* a = actor();
  // The test keeps its own reference, so it can still read mActive after the frames and the object
  // outlives its release by the actor.
  ProtocolControl::SPtr control(new ProtocolControl(&log));
  a->setMoveControl(control.get());
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "active 1 2", "update", "active 1 4"}));
  EXPECT_FALSE(control->mActive);
  // Releasing it stops the position motions.
  a->setMoveControl(nullptr);
  EXPECT_EQ(a->getMoveControl(), nullptr);
  // Channel 0 was set to run forever, so it can be gone here only because the release stopped it.
  EXPECT_FALSE(a->hasTweenChannel(0));
}

// Replaces the actor's control from inside its own update, as terrain
// callbacks may; it must live until its update returned.
struct ReplacingControl : cBaseWorkMoveControl {
  ReplacingControl(std::vector<std::string>* log, cBaseWorkMoveControl* next) : log(log), next(next) {}
  ~ReplacingControl() override { log->push_back("destroyed"); }
  bool update(cWork* work) override {
    // From here on the actor refers to the replacement while this update is still running. The
    // next line reads the member log, which would be freed memory if the actor had dropped its
    // last reference at once.
    cActWork::dtiCast(work)->setMoveControl(next.get());
    log->push_back("update returns");
    return true;
  }
  std::vector<std::string>* log;
  // Owning pointer: it keeps the replacement alive until the actor has taken it, and the actor's
  // own reference carries it on once this control is destroyed.
  cBaseWorkMoveControl::SPtr next;
};

TEST_F(ActTest, AControlReplacedDuringItsUpdateLivesUntilTheUpdateReturns) {
  std::vector<std::string> log;
  cActWork* a = actor();
  ProtocolControl* next = new ProtocolControl(&log);
  a->setMoveControl(new ReplacingControl(&log, next));
  frames(1);
  // The replacement answers the after-move query of the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"update returns", "destroyed", "active 0 0"}));
  EXPECT_EQ(a->getMoveControl(), next);
}

// A jump must not look like movement: the position, the placed position and the last position
// agree after the frame, and the delta stays 0.
TEST_F(ActTest, PlacingAndEventPositionsLeaveNoMovementDelta) {
  cActWork* a = actor();
  a->setPosition(40.0f, 30.0f, 2.0f);
  frames(1);
  EXPECT_EQ(a->mObjController.mPosition.x, 40.0f);
  EXPECT_EQ(a->mObjController.mPosition.y, 30.0f);
  EXPECT_EQ(a->mPlacedPos.x, 40.0f);
  EXPECT_EQ(a->mLastPos.y, 30.0f);
  EXPECT_EQ(a->mObjController.mMoveDelta.x, 0.0f);

  struct Case {
    int32_t command;
    float a, b;
    float x, y;
  };
  // Command 0 takes x from the first word, 1 takes y from the second and 2 takes both; 99 marks
  // the word that must be ignored. The cases build on each other, since one actor runs through
  // them all: x is still 7 in the second row because the first row set it.
  const Case cases[] = {{0, 7.0f, 99.0f, 7.0f, 30.0f}, {1, 99.0f, -5.0f, 7.0f, -5.0f}, {2, 11.0f, 12.0f, 11.0f, 12.0f}};
  for (const Case& c : cases) {
    // The words carry the bits of a float, not a converted integer: 7.0f travels as 0x40E00000.
    a->onEventCommand(c.command, std::bit_cast<uint32_t>(c.a), std::bit_cast<uint32_t>(c.b));
    frames(1);
    EXPECT_EQ(a->mObjController.mPosition.x, c.x) << c.command;
    EXPECT_EQ(a->mObjController.mPosition.y, c.y) << c.command;
    EXPECT_EQ(a->mObjController.mPosition.z, 2.0f) << c.command;
    EXPECT_EQ(a->mObjController.mMoveDelta.x, 0.0f) << c.command;
    EXPECT_EQ(a->mObjController.mMoveDelta.y, 0.0f) << c.command;
  }
}


// A terrain state that moves freely and notes the mirror flag of each step.
struct MirrorProbe : QelAdjustControlState {
  QEL_DECLARE_DTI(MirrorProbe)
 public:
  // Answers kFly whatever the terrain says, as endStep does, so this probe stays the state in
  // charge for each step.
  int32_t chooseState(QelAdjustControl&, const QelVec3&, const QelVec3&, bool, bool) override {
    return QelAdjustControl::kFly;
  }
  void step(QelAdjustControlResult& out, QelAdjustControl&, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool, bool, bool) override {
    mirrors.push_back(mirrorX);
    // Takes the whole movement without testing for walls, so the position shows exactly what the
    // velocity asked for.
    out.position = position + movement;
  }
  int32_t endStep(QelAdjustControl&, const QelAdjustControlResult&) override { return QelAdjustControl::kFly; }
  // Static because registerState is given the type and not an object, which leaves the test no
  // instance to read from.
  static std::vector<bool> mirrors;
};
std::vector<bool> MirrorProbe::mirrors;
QEL_DEFINE_DTI(MirrorProbe, QelAdjustControlState)

TEST_F(ActTest, TheTerrainStepIsMirroredWhileFacingLeft) {
  cActWork* a = actor();
  a->setTerrainHitBox(4, 0, 8, 8, 0);
  ASSERT_TRUE(a->mAdjustControl->registerState(QelAdjustControl::kFly, MirrorProbe::staticDTI(), true));
  // The list is shared by all instances and outlives the test, so entries of an earlier run would
  // spoil the comparison.
  MirrorProbe::mirrors.clear();
  a->setTweenVelocity(0, 1.0f, QelObjController::kForever);
  frames(1);
  a->setDirection(cActWork::kDirLeft);
  frames(1);
  a->setDirection(cActWork::kDirRight);
  frames(1);
  // One step a frame, each with the facing set just before that frame.
  EXPECT_EQ(MirrorProbe::mirrors, (std::vector<bool>{false, true, false}));
  // Three steps of 1 unit each end at 3: the mirror flag of the second step does not turn the
  // movement round.
  EXPECT_EQ(a->mObjController.mPosition.x, 3.0f);
}

TEST_F(ActTest, FacingFlipsTheScaleOnlyWhenLinked) {
  cActWork* a = actor();
  // A size other than 1 shows that flipping keeps the magnitude and changes just the sign.
  a->mObjController.mScale.x = 2.0f;
  // Unlinked: facing changes leave the scale alone.
  a->setDirection(cActWork::kDirLeft);
  a->setDirection(cActWork::kDirRight);
  EXPECT_EQ(a->mObjController.mScale.x, 2.0f);
  // Linking while facing left turns the scale to the facing's sign.
  a->setDirection(cActWork::kDirLeft);
  a->setLinkFlipScale(true);
  EXPECT_EQ(a->mObjController.mScale.x, -2.0f);
  // Every change negates it once; a repeated facing does not.
  const std::pair<int32_t, float> steps[] = {{1, -2.0f}, {0, 2.0f}, {0, 2.0f}, {1, -2.0f}};
  for (auto [dir, scale] : steps) {
    a->setDirection(dir);
    EXPECT_EQ(a->mObjController.mScale.x, scale) << dir;
    EXPECT_EQ(a->mDirection, dir);
  }
  // Linking again while facing right takes the absolute value.
  a->setDirection(cActWork::kDirRight);
  // A negative scale while facing right is out of step with the facing. Linking goes by the facing
  // and not by the old sign, so -3 becomes 3.
  a->mObjController.mScale.x = -3.0f;
  a->setLinkFlipScale(true);
  EXPECT_EQ(a->mObjController.mScale.x, 3.0f);
}

TEST_F(ActTest, TheScriptSetterLinksTheFlipThroughTheMethodTable) {
  cActWork* a = actor();
  a->setDirection(cActWork::kDirLeft);
  const QelKVRTypeInfo* type = a->getKVRTypeInfo();
  ASSERT_EQ(std::string(type->getName()), "cActWork");
  // registerMembers changes the type object, hence the cast; it runs before the lookups by name
  // below.
  const_cast<QelKVRTypeInfo*>(type)->registerMembers();
  const QelKVRMethodDesc* m = type->findMethod(hashName("setLinkFlipScale"), nullptr);
  ASSERT_NE(m, nullptr);
  uint8_t on = 1;
  // The argument holds the address of on, so that variable has to live until the call is over.
  QelKVRValue arg{&kvr::gBool, 1, 0, &on, true};
  m->func(a, nullptr, &arg);
  // The instance method hands back the object itself.
  const QelKVRMethodDesc* instance = type->findMethod(hashName("getKVRInstance"), nullptr);
  ASSERT_NE(instance, nullptr);
  void* self = nullptr;
  // The result comes back through the second parameter, which is why this call passes a slot where
  // the setter above got null.
  instance->func(a, &self, nullptr);
  EXPECT_EQ(self, a);
  EXPECT_TRUE(a->mLinkFlipScale);
  // The default scale of 1 took the sign of the facing at the moment of linking, as with a direct
  // call.
  EXPECT_EQ(a->mObjController.mScale.x, -1.0f);
}

TEST_F(ActTest, EventCommandsTurnAndEndTheActorAndIgnoreTheRest) {
  struct Case {
    int32_t command;
    uint32_t a;
    int32_t direction;
    bool ends;
  };
  // For command 3 the word 1 turns right and any other tried (0, 2, 0xffffffff) turns left. This
  // is the reverse of the stored facing, where right is 0 and left is 1. A direction of -1 means
  // that the facing must stay as it was.
  const Case cases[] = {{3, 1, cActWork::kDirRight, false}, {3, 0, cActWork::kDirLeft, false},
                        {3, 2, cActWork::kDirLeft, false},  {3, 0xffffffffu, cActWork::kDirLeft, false},
                        {4, 0, -1, true},                   {8, 0, -1, true},
                        {5, 1, -1, false},                  {6, 1, -1, false},
                        {7, 1, -1, false},                  {9, 1, -1, false},
                        {-1, 1, -1, false}};
  for (const Case& c : cases) {
    cActWork::SPtr a(actor());
    a->setPosition(5.0f, 6.0f, 0.0f);
    // Starts from the opposite of the expected facing, so a turn that did not happen cannot pass
    // by chance.
    a->mDirection = c.direction == cActWork::kDirRight ? cActWork::kDirLeft : cActWork::kDirRight;
    const int32_t before = a->mDirection;
    // The last word is 1.0f in bits. A command that wrongly took it as a coordinate would move y
    // from 6 to 1 and fail the position checks below.
    a->onEventCommand(c.command, c.a, 0x3f800000u);
    frames(1);
    if (c.direction >= 0)
      EXPECT_EQ(a->mDirection, c.direction) << c.command << " " << c.a;
    else
      EXPECT_EQ(a->mDirection, before) << c.command;
    // An actor that has ended has left the work tree, so a null parent stands for the end; the
    // SPtr keeps the object readable.
    EXPECT_EQ(a->getParent() == nullptr, c.ends) << c.command;
    EXPECT_EQ(a->mObjController.mPosition.x, 5.0f) << c.command;
    EXPECT_EQ(a->mObjController.mPosition.y, 6.0f) << c.command;
    a->setKill(true);
    frames(1);
  }
}

struct ActWorkTopActor : cActWork {
  int32_t getViewType() override { return kViewTop; }
};

TEST_F(ActTest, ForwardVectorsFollowTheViewAndTheFacing) {
  cActWork* side = actor();
  ActWorkTopActor* top = actor(new ActWorkTopActor);
  QelVec3 v;
  side->getForwardVec(v);
  EXPECT_EQ(v.x, 1.0f);
  side->setDirection(cActWork::kDirLeft);
  side->getForwardVec(v);
  EXPECT_EQ(v.x, -1.0f);
  // In the top view, left and right stand for the vertical axis: facing left gives (0, -1) where a
  // side view actor gives x -1.
  top->setDirection(cActWork::kDirLeft);
  top->getForwardVec(v);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, -1.0f);
}

TEST_F(ActTest, TopViewActorsTakeTheTopViewGroundWhenTheyStart) {
  cActWork* side = actor();
  ActWorkTopActor* top = actor(new ActWorkTopActor);
  // Asked for before the actor's first frame, and the state is installed at once, which gives the
  // pointer to compare with after main has run.
  top->setTerrainMode(QelAdjustControl::kGround);
  QelAdjustControlState* installed = top->mAdjustControl->getState(QelAdjustControl::kGround);
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->getDTI(), cTRV2TopAdjustControlGround::staticDTI());
  frames(1);
  // Re-applied by main with the same word; the installed state is kept.
  EXPECT_EQ(top->mAdjustControl->getState(QelAdjustControl::kGround), installed);
  EXPECT_EQ(top->mAdjustControl->mNextState, QelAdjustControl::kGround);
  QelAdjustControlState* sideGround = side->mAdjustControl->getState(QelAdjustControl::kGround);
  // The side view actor was never given a terrain mode here, so having no ground state at all is
  // as good as having another type.
  EXPECT_TRUE(sideGround == nullptr || sideGround->getDTI() != cTRV2TopAdjustControlGround::staticDTI());
}

TEST_F(ActTest, SetLayersThreeAndFourKeepTheActorOnRoomChanges) {
  // Names are compared by hash, so case matters: "layer3" is not "Layer3" and stays removable, as
  // does an empty name.
  const std::pair<const char*, int32_t> cases[] = {{"Layer3", 0}, {"Layer4", 0}, {"Layer1", 1}, {"Layer2", 1},
                                                   {"Layer5", 1}, {"layer3", 1}, {"", 1}};
  for (auto [layer, enabled] : cases) {
    cActWork::SPtr a(new cActWork);
    QelSetPlacement placement{};
    placement.setName = hashName(layer);
    a->applySetParams(placement);
    EXPECT_EQ(a->mRoomRemoveEnable, enabled) << layer;
  }
}

TEST_F(ActTest, DyingReleasesTheControlAndEndsForGood) {
  struct Dying : cActWork {
    // Starts the death at action priority, in place of whatever the actor was doing, so that the
    // test can trigger it from outside.
    void die() { startCoroutine(&cActWork::coActionDieCommon, nullptr, kActionPriority); }
  };
  Dying* a = actor(new Dying);
  cActWork::SPtr hold(a);
  cBaseWorkMoveControl::SPtr control(new cBaseWorkMoveControl);
  a->setMoveControl(control.get());
  a->setTweenVelocity(1, 3.0f, QelObjController::kForever);
  a->setTweenVelocity(5, 3.0f, QelObjController::kForever);
  a->die();
  frames(1);
  EXPECT_EQ(a->getMoveControl(), nullptr);
  EXPECT_FALSE(a->hasTweenChannel(1));
  // The death stops the position motion on channel 1 but leaves channel 5 running, so motions
  // outside the position can play on.
  EXPECT_TRUE(a->hasTweenChannel(5));
  // The dead flag is up after the first frame of the death; the actor is gone from the tree after
  // the second.
  EXPECT_NE(a->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  frames(1);
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(ActTest, KillingEmptiesTheHitPoints) {
  cActWork* a = actor();
  a->useCharaHitControl(20);
  cHitLastHit last;
  a->onKilled(last);
  // Emptied from 20 without any damage being dealt; the maximum is left alone.
  EXPECT_EQ(a->getHp(), 0);
  EXPECT_EQ(a->getHpMax(), 20);
}

TEST_F(ActTest, TheGameManagerForgetsARegisteredActorWhenItGoes) {
  cGameManager* gm = getGameManager();
  ASSERT_NE(gm, nullptr);
  cActWork* a = actor();
  // Registering does not set this key. The actor's end uses it to find the entry to erase, so it
  // must match the number registered below.
  a->mManagerKey = 77;
  gm->registerActWork(77, a);
  cActWork* b = actor();
  gm->registerActWork(78, b);  // key -1: not erased by b's end
  a->setKill(true);
  b->setKill(true);
  frames(1);
  EXPECT_EQ(gm->findActWork(77), nullptr);
  // The entry for 78 outlived its actor, so the test removes it by hand; otherwise the manager
  // would keep an entry for a work that is gone.
  gm->unregisterActWork(78);
}

TEST_F(ActTest, ActorsRegisterWithTheDemoControllerByName) {
  cActWork* a = actor();
  a->registerDemoName("Guard01");
  cGameManager* gm = getGameManager();
  ASSERT_NE(gm, nullptr);
  // The controller is asked by the hash of the name, not by the text.
  EXPECT_EQ(gm->getDemo()->findWork(hashName("Guard01")), a);
}

// An actor that takes part in the hit pass with its own rectangles.
struct HitActorAct : HitRects<cActWork> {
  // The point goes both to the hit rectangles and to the actor's position, so the two start out
  // together.
  HitActorAct(uint32_t group, float x, float y, int32_t view = kViewSide) : HitRects<cActWork>(group, x, y), view(view) {
    setPosition(x, y, 0.0f);
  }
  int32_t getViewType() override { return view; }
  // Stores a copy, because the result is handed over by reference and is read after the frames
  // have run.
  void onHitResolved(cHitResultData& r) override { results.push_back(r); }
  int32_t view;
  std::vector<cHitResultData> results;
};

class ActHitTest : public ActTest {
 protected:
  // A receiver at the origin with a 16-pixel box (guarding when asked) and
  // an attacker at (x, y) whose 16-pixel attack carries the record.
  void fight(const HitAttackData& record, float x, float y, uint32_t attackerFlags, uint32_t receiverFlags,
             int32_t view = cActWork::kViewSide, bool guard = false) {
    // Overwrites both pointers. A caller that fights again must kill the old pair first, or it
    // stays on the layer and can hit the new one.
    receiver = actor(new HitActorAct(1, 0.0f, 0.0f, view));
    receiver->useCharaHitControl(100);
    receiver->defend(0, 0, 16, 0, guard ? HitRectAttr::kGuard : 0);
    // Written whole rather than added, so 0 also clears bits a new actor may start with.
    receiver->mStatusFlags = receiverFlags;
    attacker = actor(new HitActorAct(0, x, y));
    attacker->setAttacks({record});
    attacker->attack(0, 0, 16, 0);
    attacker->mStatusFlags = attackerFlags;
    frames(2);
  }
  HitActorAct* receiver = nullptr;
  HitActorAct* attacker = nullptr;
};

HitAttackData attackWith(uint32_t effect, uint32_t type = 0) {
  HitAttackData d = attackOf(1.0f);
  d.mEffect = effect;
  d.mAttackType = type;
  return d;
}

// A lasting contact hits once. An actor that forgets its hit history (its
// partners and its minimum count) hits the same partner again.
TEST_F(ActHitTest, ClearingTheHitHistoryLetsTheSamePartnerBeHitAgain) {
  // Strength 2 against 100 points: one hit leaves 98, a second 96, so the points count the hits.
  fight(attackOf(2.0f), 4.0f, 0.0f, 0, 0);
  frames(2);
  EXPECT_EQ(receiver->getHp(), 98) << "one hit over four frames of contact";
  EXPECT_FALSE(attacker->mHitParams->mPartners.empty());
  // With a minimum count above the partner's count no contact would be a
  // first one: the clearing resets it.
  attacker->mHitParams->mMinCount = 5;
  attacker->clearHitHistory();
  EXPECT_TRUE(attacker->mHitParams->mPartners.empty());
  EXPECT_EQ(attacker->mHitParams->mMinCount, 0u);
  frames(1);
  EXPECT_EQ(receiver->getHp(), 96) << "the forgotten partner is hit again";
  frames(2);
  EXPECT_EQ(receiver->getHp(), 96) << "and remembered from then on";
}

TEST_F(ActHitTest, HitSparksObeyTheSparkBitsOfBothSides) {
  struct Case {
    uint32_t attackerFlags, receiverFlags;
    bool spark;
  };
  // The last row gives each side the bit meant for the other role, and the spark still appears: a
  // bit counts only in its own role.
  const Case cases[] = {{0, 0, true},
                        {cActWork::kStatusNoSparkAsAttacker, 0, false},
                        {0, cActWork::kStatusNoSparkAsTarget, false},
                        {cActWork::kStatusNoSparkAsTarget, cActWork::kStatusNoSparkAsAttacker, true}};
  for (const Case& c : cases) {
    effects.battles.clear();
    // The receiver's box spans x -8 to 8 and the attacker's 4 to 20. They share 4 to 8, whose
    // middle is the 6 expected below.
    fight(attackWith(0), 12.0f, 0.0f, c.attackerFlags, c.receiverFlags);
    ASSERT_FALSE(receiver->results.empty());
    if (c.spark) {
      ASSERT_EQ(effects.battles.size(), 1u) << c.attackerFlags << " " << c.receiverFlags;
      const RecordingEffects::Battle& b = effects.battles[0];
      EXPECT_EQ(b.kind, kBattleEffectDamage);
      EXPECT_EQ(b.owner, receiver);
      EXPECT_EQ(b.layer, 23);
      EXPECT_EQ(b.sound, 1);
      EXPECT_EQ(b.angle, 0.0f);
      // The centre of the overlap of the two boxes.
      EXPECT_EQ(b.position.x, 6.0f);
      EXPECT_EQ(b.position.y, 0.0f);
    } else {
      EXPECT_TRUE(effects.battles.empty()) << c.attackerFlags << " " << c.receiverFlags;
    }
    receiver->setKill(true);
    attacker->setKill(true);
    frames(1);
  }
}

TEST_F(ActHitTest, TopViewActorsTurnTheSparkOfEffectWordOne) {
  struct Case {
    int32_t view;
    uint32_t effect;
    float x, y;
    int32_t kind;
    float angle;
  };
  // The angle points from the actor to the contact, counter-clockwise from +x: an attacker 12
  // above makes the contact at (0, 6), so 90; one 12 to the left makes it at (-6, 0), so 180. The
  // turned kind needs both the top view and effect word 1; either one missing gives the plain
  // spark at 0.
  const Case cases[] = {{cActWork::kViewTop, 1, 0.0f, 12.0f, kBattleEffectDamageTurned, 90.0f},
                        {cActWork::kViewTop, 1, -12.0f, 0.0f, kBattleEffectDamageTurned, 180.0f},
                        {cActWork::kViewTop, 0, 0.0f, 12.0f, kBattleEffectDamage, 0.0f},
                        {cActWork::kViewSide, 1, 0.0f, 12.0f, kBattleEffectDamage, 0.0f},
                        // A contact at the actor's centre is not turned (and gives no NaN).
                        {cActWork::kViewTop, 1, 0.0f, 0.0f, kBattleEffectDamageTurned, 0.0f}};
  for (const Case& c : cases) {
    effects.battles.clear();
    fight(attackWith(c.effect), c.x, c.y, 0, 0, c.view);
    ASSERT_EQ(effects.battles.size(), 1u);
    EXPECT_EQ(effects.battles[0].kind, c.kind) << c.view << " " << c.effect;
    EXPECT_NEAR(effects.battles[0].angle, c.angle, 1e-4f) << c.x << " " << c.y;
    receiver->setKill(true);
    attacker->setKill(true);
    frames(1);
  }
}

TEST_F(ActHitTest, GuardSparksObeyTheSparkBitsOfBothSides) {
  const std::pair<uint32_t, uint32_t> silent[] = {{cActWork::kStatusNoSparkAsAttacker, 0},
                                                  {0, cActWork::kStatusNoSparkAsTarget}};
  fight(attackWith(0), 12.0f, 0.0f, 0, 0, cActWork::kViewSide, true);
  ASSERT_EQ(effects.battles.size(), 1u);
  EXPECT_EQ(effects.battles[0].kind, kBattleEffectGuard);
  EXPECT_EQ(effects.battles[0].position.x, 6.0f);
  // A guarded hit costs no points but still shows its spark, at the same place as an unguarded
  // one.
  EXPECT_EQ(receiver->getHp(), 100);
  // The first pass clears away the pair of the fight above, later passes that of the pass before.
  for (auto [a, r] : silent) {
    receiver->setKill(true);
    attacker->setKill(true);
    frames(1);
    effects.battles.clear();
    fight(attackWith(0), 12.0f, 0.0f, a, r, cActWork::kViewSide, true);
    EXPECT_TRUE(effects.battles.empty()) << a << " " << r;
  }
}

TEST_F(ActHitTest, SparksLandAtTheContactInTheMapWhereverTheCameraStands) {
  // Far from the map's origin, with the camera moved over the fight: the
  // sparks are placed where the boxes overlap on the map, not on screen.
  cTaskCamera* camera = mScene->getCamera();
  camera->mScriptMode = true;
  camera->setPosition(QelVec3(2000.0f, 1000.0f, 0.0f), false);
  frames(1);
  QelVec3 at;
  getCameraPos(at);
  // Without a moved camera, map and screen positions could agree and the checks below would prove
  // nothing.
  ASSERT_GT(at.x, 1000.0f) << "the camera moved";
  for (const bool guard : {false, true}) {
    SCOPED_TRACE(guard ? "guard" : "hit");
    effects.battles.clear();
    // Set up by hand because fight() keeps the receiver at the origin. The boxes span x 1992 to
    // 2008 and 2004 to 2020, so the contact lies at 2006.
    receiver = actor(new HitActorAct(1, 2000.0f, 1000.0f));
    receiver->useCharaHitControl(100);
    receiver->defend(0, 0, 16, 0, guard ? HitRectAttr::kGuard : 0);
    attacker = actor(new HitActorAct(0, 2012.0f, 1000.0f));
    attacker->setAttacks({attackWith(0)});
    attacker->attack(0, 0, 16, 0);
    frames(2);
    ASSERT_EQ(effects.battles.size(), 1u);
    EXPECT_EQ(effects.battles[0].kind, guard ? kBattleEffectGuard : kBattleEffectDamage);
    EXPECT_EQ(effects.battles[0].position.x, 2006.0f);
    EXPECT_EQ(effects.battles[0].position.y, 1000.0f);
    receiver->setKill(true);
    attacker->setKill(true);
    frames(1);
  }
}

TEST_F(ActHitTest, AttackType52AlwaysStuns) {
  // Both fights use the same kind of receiver and hit control, so the attack type alone accounts
  // for the different reactions.
  fight(attackWith(0, cActWork::kAttackTypeStun), 12.0f, 0.0f, 0, 0);
  ASSERT_FALSE(receiver->results.empty());
  EXPECT_EQ(receiver->results[0].mReaction, cActWork::kReactionStun);
  receiver->setKill(true);
  attacker->setKill(true);
  frames(1);
  // Another type asks the hit control, whose reactions are all 0 here.
  fight(attackWith(0, 51), 12.0f, 0.0f, 0, 0);
  ASSERT_FALSE(receiver->results.empty());
  EXPECT_EQ(receiver->results[0].mReaction, 0);
}

TEST_F(ActHitTest, ForcedHitsOfEffectWordTwoPlayTheDamageEffectAtTheCentre) {
  receiver = actor(new HitActorAct(1, 30.0f, 40.0f));
  receiver->useCharaHitControl(1000);
  receiver->defend(0, 0, 16);
  ASSERT_NE(getForceDamageSource(), nullptr);
  // A new actor runs from the next frame on, so one frame passes before the forced hit is applied.
  frames(1);
  applyForceDamage(receiver, cHitForceDamage::kGuestLaser);  // effect word 2
  frames(1);
  ASSERT_EQ(effects.battles.size(), 1u);
  EXPECT_EQ(effects.battles[0].kind, kBattleEffectDamage);
  EXPECT_EQ(effects.battles[0].owner, receiver);
  EXPECT_EQ(effects.battles[0].position.x, 30.0f);
  EXPECT_EQ(effects.battles[0].position.y, 40.0f);
  // Emptied so that the next check sees the second forced hit alone.
  effects.battles.clear();
  applyForceDamage(receiver, cHitForceDamage::kLight);  // effect word 0
  frames(1);
  EXPECT_TRUE(effects.battles.empty());
}

TEST_F(ActHitTest, TheTouchingActorDecidesWhetherATriggerTouchesIt) {
  struct Trigger : HitActorAct {
    Trigger() : HitActorAct(0, 12.0f, 0.0f) {}
    void onTriggerTouched(const QelHitContact&, uint8_t) override { ++touched; }
    int touched = 0;
  };
  struct Toucher : HitActorAct {
    explicit Toucher(bool accepts) : HitActorAct(1, 0.0f, 0.0f), accepts(accepts) {}
    bool acceptsTriggerFrom(const QelHitContact&, cHitWork* trigger) override {
      // Noted before the answer is given, so the test can tell a refused trigger from one that
      // never asked.
      from = trigger;
      return accepts;
    }
    bool accepts;
    cHitWork* from = nullptr;
  };
  for (bool accepts : {true, false}) {
    Toucher* r = actor(new Toucher(accepts));
    r->useCharaHitControl(100);
    r->defend(0, 0, 16);
    Trigger* t = actor(new Trigger);
    // Strength 0 with the trigger flag: the contact is a touch to be reported, not a blow.
    t->setAttacks({attackOf(0.0f, HitAttackData::kTrigger)});
    t->attack(0, 0, 16, 0);
    frames(2);
    // A touch may be reported in more than one frame, so the test asks whether it happened and not
    // how often.
    EXPECT_EQ(t->touched > 0, accepts);
    EXPECT_EQ(r->from, t);
    r->setKill(true);
    t->setKill(true);
    frames(1);
  }
}

// An actor that runs the purification death from its first frame.
struct Purified : cActWork {
  explicit Purified(int32_t view = kViewSide) : view(view) {
    // Started in the constructor, before the actor is placed, so the death already runs in the
    // first frame.
    startCoroutine(&cActWork::coActionDiePurification, nullptr, kActionPriority);
  }
  int32_t getViewType() override { return view; }
  void onPurifyStart() override { log.push_back("start"); }
  void onPurifyEnd() override { log.push_back("end"); }
  int32_t view;
  std::vector<std::string> log;
};

TEST_F(ActTest, PurificationWhitensFadesAndEnds) {
  Purified* a = actor(new Purified);
  cActWork::SPtr hold(a);
  frames(1);
  EXPECT_EQ(a->log, (std::vector<std::string>{"start"}));
  ASSERT_EQ(effects.seqInfos.size(), 1u);
  const cSeqEffectInfo& info = effects.seqInfos[0];
  EXPECT_EQ(info.mOwner, a);
  EXPECT_STREQ(info.mFile, "Battle.osb");
  EXPECT_EQ(info.mSequence, hashName("Purify_S"));
  EXPECT_NE(info.mFollow, 0u);
  // The added colour grows by 1/30 a frame: 1/30 after one frame, 15/30 after fifteen, 1 after
  // thirty.
  EXPECT_NEAR(a->mObjController.mAddColor[0], 1.0f / 30.0f, 1e-6f);
  frames(14);
  EXPECT_NEAR(a->mObjController.mAddColor[1], 0.5f, 1e-5f);
  // The whitening leaves the fourth component alone; the fade works on mColor[3] instead.
  EXPECT_EQ(a->mObjController.mAddColor[3], 0.0f);
  frames(15);
  // Thirty units: fully white, the effect plays on by itself.
  EXPECT_EQ(a->mObjController.mAddColor[2], 1.0f);
  EXPECT_EQ(a->log, (std::vector<std::string>{"start", "end"}));
  ASSERT_EQ(effects.detached.size(), 1u);
  EXPECT_EQ(effects.detached[0], effects.seqEffects[0].get());
  // The alpha falls by 0.05 a unit, from that frame on, to 0.
  EXPECT_NEAR(a->mObjController.mColor[3], 0.95f, 1e-6f);
  // Frame 39: ten steps of 0.05 since white, so 1 - 0.5 = 0.5.
  frames(9);
  EXPECT_NEAR(a->mObjController.mColor[3], 0.5f, 1e-5f);
  // Frame 50. The alpha reaches 0 at frame 49, so the extra step shows that it stops there and
  // does not go negative.
  frames(11);
  EXPECT_EQ(a->mObjController.mColor[3], 0.0f);
  // Sixty units after whitening the effect is told to finish and the actor ends.
  frames(39);
  // Frame 89, one short of the end: the actor is invisible by now but still in the tree.
  EXPECT_NE(a->getParent(), nullptr);
  EXPECT_TRUE(effects.finished.empty());
  frames(1);
  ASSERT_EQ(effects.finished.size(), 1u);
  // The finish call came in frame 90; the actor leaves the tree in the frame after it.
  frames(1);
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(ActTest, TopViewPurificationPlaysTheTopTrackAndToleratesNoEffect) {
  Purified* top = actor(new Purified(cActWork::kViewTop));
  cActWork::SPtr hold(top);
  frames(1);
  ASSERT_EQ(effects.seqInfos.size(), 1u);
  EXPECT_EQ(effects.seqInfos[0].mSequence, hashName("Purify_T"));
  // Without an effects library nothing is spawned, and the death still ends.
  setActEffects(nullptr);
  // The first actor is still dying when the effects are withdrawn, so its remaining frames run
  // without them too.
  Purified* bare = actor(new Purified);
  cActWork::SPtr holdBare(bare);
  // One frame more than the 91 that the death takes with an effect, so a missing effect must not
  // hold it up.
  frames(92);
  EXPECT_EQ(bare->getParent(), nullptr);
}

TEST_F(ActTest, BossDeadRemovalEndsInItsFirstRunThatSeesTheDefeat) {
  // The boss notes the defeat from its action at frame 3; the waiter runs
  // later in the same frame (after it on the layer) and so ends at once.
  struct Boss : cActWork {
    bool coMain(QEL_CO_PARAMS) override {
      // The counter is declared through this macro and read as L.runs, so its value carries over
      // the yields.
      QEL_CO_LOCALS(int runs = 0;);
      QEL_CO_BEGIN();
      // Yields in frames 1 and 2, so the notice below falls in frame 3.
      for (L.runs = 0; L.runs < 2; ++L.runs) QEL_CO_YIELD();
      notifyBossDefeated();
      EXPECT_TRUE(isBossDefeated());
      // The boss stays in the scene after its notice, so the waiter's end comes from the noted
      // defeat and not from the boss leaving.
      for (;;) QEL_CO_YIELD();
      QEL_CO_END();
    }
  };
  // Placed before the waiter so that it runs first. The other way round, the waiter would have
  // passed its check in frame 3 already and see the defeat a frame later.
  actor(new Boss);
  cActWork* waiter = actor();
  cActWork::SPtr hold(waiter);
  waiter->startBossDeadRemove();
  frames(2);
  EXPECT_FALSE(waiter->isKill());
  frames(1);
  EXPECT_TRUE(waiter->isKill());
}

}  // namespace
